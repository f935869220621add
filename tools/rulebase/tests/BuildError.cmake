# Builds a good rule base, then builds a broken source over it: the tool
# must fail, print the expected "file:line: message", and leave the output
# folder exactly as it was.
#   cmake -DTOOL=<rulebase> -DGOOD=<folder> -DBROKEN=<folder>[|<folder>...] -DWORK=<scratch>
#         -DEXPECT=<regex> [-DTEXTS=<VXWIN.MNU>] -P BuildError.cmake
set(texts_arguments "")
if(DEFINED TEXTS)
  set(texts_arguments --texts "${TEXTS}")
endif()
string(REPLACE "|" ";" broken "${BROKEN}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")
execute_process(COMMAND "${TOOL}" build ${texts_arguments} "${GOOD}" "${WORK}/out/XXGEN" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the good build failed (${rc}): ${out}${err}")
endif()
file(GLOB before RELATIVE "${WORK}/out" "${WORK}/out/*")
set(before_bytes "")
foreach(name IN LISTS before)
  file(SHA256 "${WORK}/out/${name}" sum)
  list(APPEND before_bytes "${name}:${sum}")
endforeach()
execute_process(COMMAND "${TOOL}" build ${texts_arguments} ${broken} "${WORK}/out/XXGEN" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the broken build answered ${rc}: ${out}${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "expected \"${EXPECT}\", got: ${out}${err}")
endif()
file(GLOB after RELATIVE "${WORK}/out" "${WORK}/out/*")
set(after_bytes "")
foreach(name IN LISTS after)
  file(SHA256 "${WORK}/out/${name}" sum)
  list(APPEND after_bytes "${name}:${sum}")
endforeach()
if(NOT before_bytes STREQUAL after_bytes)
  message(FATAL_ERROR "the failed build changed the output: [${before_bytes}] became [${after_bytes}]")
endif()
# A failed build into a folder with no rule base leaves no file there.
file(MAKE_DIRECTORY "${WORK}/empty")
execute_process(COMMAND "${TOOL}" build ${broken} "${WORK}/empty/XXGEN" RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_QUIET)
file(GLOB left "${WORK}/empty/*")
if(NOT rc EQUAL 1 OR left)
  message(FATAL_ERROR "a failed build answered ${rc} and left [${left}]")
endif()
