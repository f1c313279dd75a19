# One golden run of brassleaf-tool import: the tool (through Wine in the Windows tree)
# reads a bank file in a scratch folder and makes out.blf there; its report, exit status
# and messages must equal ID.out and the account file ID.blf (none when there is no such
# file), byte for byte.
#   cmake -DTOOL=... [-DEMULATOR=...] -DINPUT=file -DID=name -DEXPECTED=dir -DWORK=dir [-DARGS=a;b] [-DEXISTING=1]
#         -P golden_import.cmake
get_filename_component(name ${INPUT} NAME)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${INPUT} DESTINATION ${WORK})
if(EXISTING)
  # An account file already there is never replaced.
  file(WRITE ${WORK}/out.blf "an existing account")
endif()
execute_process(COMMAND ${EMULATOR} ${TOOL} import ${name} --new out.blf ${ARGS}
  WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
# The tool's own messages; Wine may add lines of its own on standard error.
string(REPLACE "\r\n" "\n" err "${err}")
string(REGEX MATCHALL "brassleaf-tool: [^\n]*\n" messages "${err}")
list(JOIN messages "" messages)
set(report "${out}status: ${status}\nmessages:\n${messages}")
string(REPLACE "\r\n" "\n" report "${report}")
file(READ ${EXPECTED}/${ID}.out expected)
if(NOT report STREQUAL expected)
  file(WRITE ${WORK}/report.out "${report}")
  message(FATAL_ERROR "the report differs from ${EXPECTED}/${ID}.out:\n${report}")
endif()
if(EXISTING)
  file(READ ${WORK}/out.blf kept)
  if(NOT kept STREQUAL "an existing account")
    message(FATAL_ERROR "the existing file was changed")
  endif()
elseif(EXISTS ${EXPECTED}/${ID}.blf)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/out.blf ${EXPECTED}/${ID}.blf RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "out.blf differs from ${EXPECTED}/${ID}.blf")
  endif()
elseif(EXISTS ${WORK}/out.blf)
  message(FATAL_ERROR "an account file was written where none was expected")
endif()
# Nothing but the bank file and the account is left in the folder: no temporary file.
file(GLOB left RELATIVE ${WORK} ${WORK}/*)
list(REMOVE_ITEM left ${name} out.blf)
if(left)
  message(FATAL_ERROR "files left behind: ${left}")
endif()
