# The Windows tree: Brassleaf.exe, the Windows test programs, run by ctest through Wine.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

add_library(brassleaf_portable STATIC ${BRASSLEAF_PORTABLE_SOURCES} ${CMAKE_SOURCE_DIR}/src/common/log_clock_win.cpp)
target_include_directories(brassleaf_portable PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(brassleaf_portable PUBLIC winmm)

# The pictures are drawn at build time by a committed script.
set(RESOURCE_IMAGE_DIR ${CMAKE_BINARY_DIR}/resources)
set(RESOURCE_IMAGES ${RESOURCE_IMAGE_DIR}/CheckIcon.ico ${RESOURCE_IMAGE_DIR}/IntroScr.bmp ${RESOURCE_IMAGE_DIR}/CopyRight.bmp)
add_custom_command(OUTPUT ${RESOURCE_IMAGES}
  COMMAND ${CMAKE_SOURCE_DIR}/src/resources/draw-resources.sh ${RESOURCE_IMAGE_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/draw-resources.sh
  COMMENT "Drawing the icon and bitmaps")
add_custom_target(brassleaf_images DEPENDS ${RESOURCE_IMAGES})
# The version resource's numbers and texts, from the project's version.
set(BRASSLEAF_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/src/resources/version.h.in ${BRASSLEAF_GENERATED_DIR}/resources/version.h @ONLY)
set(BRASSLEAF_RC ${CMAKE_SOURCE_DIR}/src/resources/brassleaf.rc)
set_source_files_properties(${BRASSLEAF_RC} PROPERTIES OBJECT_DEPENDS
  "${RESOURCE_IMAGES};${BRASSLEAF_GENERATED_DIR}/resources/version.h;${CMAKE_SOURCE_DIR}/src/resources/version_info.rc")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/resources/brassleaf_tool.rc PROPERTIES OBJECT_DEPENDS
  "${BRASSLEAF_GENERATED_DIR}/resources/version.h;${CMAKE_SOURCE_DIR}/src/resources/version_info.rc")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I ${RESOURCE_IMAGE_DIR} -I ${CMAKE_SOURCE_DIR}/src -I ${BRASSLEAF_GENERATED_DIR}")
add_library(brassleaf_resources OBJECT ${BRASSLEAF_RC})
add_dependencies(brassleaf_resources brassleaf_images)

# Everything of the program but its entry point and the log switch, so that the
# Windows tests link the real windows, dialogs and files.
file(GLOB BRASSLEAF_WIN_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/common/*.cpp
  ${CMAKE_SOURCE_DIR}/src/app/*.cpp
  ${CMAKE_SOURCE_DIR}/src/register/*.cpp
  ${CMAKE_SOURCE_DIR}/src/storage/*.cpp
  ${CMAKE_SOURCE_DIR}/src/dialogs/*.cpp
  ${CMAKE_SOURCE_DIR}/src/account/*.cpp
  ${CMAKE_SOURCE_DIR}/src/print/*.cpp)
list(REMOVE_ITEM BRASSLEAF_WIN_SOURCES
  ${CMAKE_SOURCE_DIR}/src/app/main.cpp
  ${CMAKE_SOURCE_DIR}/src/common/log.cpp
  ${CMAKE_SOURCE_DIR}/src/common/log_clock_win.cpp
  ${CMAKE_SOURCE_DIR}/src/common/log_clock_posix.cpp
  ${CMAKE_SOURCE_DIR}/src/app/log_switch.cpp)
add_library(brassleaf_win STATIC ${BRASSLEAF_WIN_SOURCES})
target_compile_definitions(brassleaf_win PUBLIC BRASSLEAF_VERSION_TEXT="${PROJECT_VERSION}")
target_link_libraries(brassleaf_win PUBLIC brassleaf_portable user32 gdi32 shell32 ole32 comdlg32 comctl32 uuid winspool winmm)

# The diagnostic log is built in only on request (it has no run-time switch).
option(BRASSLEAF_LOGGING "Build Brassleaf.exe with the diagnostic log switched on" OFF)
function(brassleaf_program name logging)
  add_executable(${name} WIN32 ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/log_switch.cpp
    $<TARGET_OBJECTS:brassleaf_resources>)
  target_compile_definitions(${name} PRIVATE BRASSLEAF_LOGGING_ON=${logging})
  target_link_libraries(${name} PRIVATE brassleaf_win)
endfunction()
if(BRASSLEAF_LOGGING)
  brassleaf_program(Brassleaf 1)
else()
  brassleaf_program(Brassleaf 0)
endif()
# The Wine folder's calc.exe, which starts the Linux desktop's calculator (./run puts it
# into the Wine folder; it never goes beside Brassleaf.exe).
add_executable(calc_bridge WIN32 ${CMAKE_SOURCE_DIR}/src/linux/calc_bridge.cpp)
# The Wine folder's "Brassleaf PDF" printer is added by this program (./run and the Debian
# package's launcher run it; it never goes beside Brassleaf.exe on Windows).
add_executable(pdf_printer ${CMAKE_SOURCE_DIR}/src/linux/pdf_printer.cpp)
target_include_directories(pdf_printer PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_options(pdf_printer PRIVATE -municode)
target_link_libraries(pdf_printer PRIVATE winspool)

# The tests also need a copy with the log built in.
brassleaf_program(BrassleafLogging 1)

# The register's speed in the real program (bench/run-win-bench.sh register_bench runs it).
add_executable(register_bench ${CMAKE_SOURCE_DIR}/bench/register_bench.cpp $<TARGET_OBJECTS:brassleaf_resources>)
target_link_libraries(register_bench PRIVATE brassleaf_win)
target_compile_options(register_bench PRIVATE -O2)

FetchContent_MakeAvailable(googletest)
include(GoogleTest)
add_subdirectory(tests)

# File > Import Bank File... in the real program (bench/run-win-bench.sh import_bench runs it).
add_executable(import_bench ${CMAKE_SOURCE_DIR}/bench/import_bench.cpp $<TARGET_OBJECTS:brassleaf_resources>)
target_link_libraries(import_bench PRIVATE brassleaf_win)
target_compile_options(import_bench PRIVATE -O2)

# Saving and opening account files against the platform's floor (bench/run-win-bench.sh storage_bench).
add_executable(storage_bench ${CMAKE_SOURCE_DIR}/bench/storage_bench.cpp)
target_link_libraries(storage_bench PRIVATE brassleaf_win psapi)
target_compile_options(storage_bench PRIVATE -O2)
