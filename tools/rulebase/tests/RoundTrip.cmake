# Builds a rule base from its source folders, dumps it, and checks that the
# dump holds exactly the expected files, byte for byte (the source's own
# when it is one folder), that a stored body disassembles, and (with
# LISTING) that a rule set's listing compiles with the text table given.
#   cmake -DTOOL=<rulebase> -DSOURCE=<folder>[|<folder>...] [-DEXPECTED=<folder>]
#         -DWORK=<scratch folder> -DRULE_SET=<name> -DEXPECT=<regex of its disassembly>
#         [-DTEXTS=<VXWIN.MNU>] [-DLISTING=<rule set> -DEXPECT_LISTING=<regex>]
#         -P RoundTrip.cmake
set(texts_arguments "")
if(DEFINED TEXTS)
  set(texts_arguments --texts "${TEXTS}")
endif()
string(REPLACE "|" ";" sources "${SOURCE}")
if(NOT DEFINED EXPECTED)
  set(EXPECTED "${SOURCE}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TOOL}" build ${texts_arguments} ${sources} "${WORK}/XXGEN" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "build failed (${rc}): ${out}${err}")
endif()
execute_process(COMMAND "${TOOL}" dump "${WORK}/XXGEN" "${WORK}/dump" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dump failed (${rc}): ${out}${err}")
endif()
file(GLOB expected_files RELATIVE "${EXPECTED}" "${EXPECTED}/*")
file(GLOB dumped_files RELATIVE "${WORK}/dump" "${WORK}/dump/*")
list(SORT expected_files)
list(SORT dumped_files)
if(NOT expected_files STREQUAL dumped_files)
  message(FATAL_ERROR "the dump holds [${dumped_files}], expected [${expected_files}]")
endif()
foreach(name IN LISTS expected_files)
  file(READ "${EXPECTED}/${name}" expected HEX)
  file(READ "${WORK}/dump/${name}" actual HEX)
  if(NOT expected STREQUAL actual)
    message(FATAL_ERROR "${name} differs after the round trip")
  endif()
endforeach()
execute_process(COMMAND "${TOOL}" show "${WORK}/XXGEN" "${RULE_SET}" --disassemble RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "show --disassemble (${rc}) printed: ${out}${err}")
endif()
if(DEFINED LISTING)
  set(RULE_BASE "${WORK}/XXGEN")
  set(RULE_SET "${LISTING}")
  set(EXPECT "${EXPECT_LISTING}")
  include("${CMAKE_CURRENT_LIST_DIR}/ShowListing.cmake")
endif()
