# The native tree: the portable core, its tests, benchmarks and fuzz targets.
if(BRASSLEAF_SANITIZE)
  set(BRASSLEAF_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
endif()

add_library(brassleaf_portable STATIC ${BRASSLEAF_PORTABLE_SOURCES} ${CMAKE_SOURCE_DIR}/src/common/log_clock_posix.cpp)
target_include_directories(brassleaf_portable PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(brassleaf_portable PRIVATE ${BRASSLEAF_SANITIZER_FLAGS})
target_link_options(brassleaf_portable INTERFACE ${BRASSLEAF_SANITIZER_FLAGS})

FetchContent_MakeAvailable(googletest)
include(GoogleTest)

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
if(UNIT_TEST_SOURCES)
  add_executable(unit_tests ${UNIT_TEST_SOURCES})
  target_compile_options(unit_tests PRIVATE ${BRASSLEAF_SANITIZER_FLAGS})
  target_link_libraries(unit_tests PRIVATE brassleaf_portable GTest::gtest_main)
  gtest_discover_tests(unit_tests TEST_PREFIX "native." DISCOVERY_TIMEOUT 60)
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt)
  add_subdirectory(bench)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/CMakeLists.txt)
  add_subdirectory(fuzz)
endif()

# The source folders include one another one way only (the README lists the order).
add_test(NAME native.include_layers COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-includes ${CMAKE_SOURCE_DIR}/src)
