# Builds a rule base from a source folder, dumps it, and checks that the
# dump holds exactly the source's files, byte for byte, and that a stored
# body disassembles.
#   cmake -DTOOL=<rulebase> -DSOURCE=<folder> -DWORK=<scratch folder>
#         -DRULE_SET=<name> -DEXPECT=<regex of its disassembly> [-DTEXTS=<VXWIN.MNU>]
#         -P RoundTrip.cmake
set(texts_arguments "")
if(DEFINED TEXTS)
  set(texts_arguments --texts "${TEXTS}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TOOL}" build ${texts_arguments} "${SOURCE}" "${WORK}/XXGEN" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "build failed (${rc}): ${out}${err}")
endif()
execute_process(COMMAND "${TOOL}" dump "${WORK}/XXGEN" "${WORK}/dump" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dump failed (${rc}): ${out}${err}")
endif()
file(GLOB source_files RELATIVE "${SOURCE}" "${SOURCE}/*")
file(GLOB dumped_files RELATIVE "${WORK}/dump" "${WORK}/dump/*")
list(SORT source_files)
list(SORT dumped_files)
if(NOT source_files STREQUAL dumped_files)
  message(FATAL_ERROR "the dump holds [${dumped_files}], the source [${source_files}]")
endif()
foreach(name IN LISTS source_files)
  file(READ "${SOURCE}/${name}" expected HEX)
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
