# Builds one rule base from two source folders and checks that its dump
# is exactly the expected composed source: the second folder's rule set
# replaces the first's of the same name, groups and keyed rules add up.
#   cmake -DTOOL=<rulebase> -DPARTS=<folder|folder|...> -DEXPECTED=<folder>
#         -DWORK=<scratch folder> [-DTEXTS=<VXWIN.MNU>] -P Compose.cmake
set(texts_arguments "")
string(REPLACE "|" ";" parts "${PARTS}")
if(DEFINED TEXTS)
  set(texts_arguments --texts "${TEXTS}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TOOL}" build ${texts_arguments} ${parts} "${WORK}/XXGEN" RESULT_VARIABLE rc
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
  file(READ "${EXPECTED}/${name}" expected)
  file(READ "${WORK}/dump/${name}" actual)
  if(NOT expected STREQUAL actual)
    message(FATAL_ERROR "${name} reads:\n${actual}\nexpected:\n${expected}")
  endif()
endforeach()
