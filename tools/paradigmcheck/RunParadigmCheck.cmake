# Writes a language's expected cells with its oracle and checks the
# installation's paradigms against them at the aim.
#   -DTOOL=<paradigmcheck> -DPYTHON=<python3> -DHUNSPELL=<hunspell>
#   -DHUNSPELL_DIR=<dir> -DVERBISTE_DIR=<dir> -DORACLE=<script>
#   -DLANGUAGE=<code> -DINSTALLATION=<dir> -DFREEDICT=<0|1> -DCELLS=<file>
#   -DAIM=<percent>
if(NOT FREEDICT)
  message("SKIPPED: the installation has no FreeDict import (WB_IMPORT_FREEDICT=OFF); "
          "the frequent lemmas are not in the core dictionaries")
  return()
endif()
if(NOT PYTHON OR NOT HUNSPELL)
  message("SKIPPED: python3 or hunspell is not installed")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "WB_HUNSPELL_DIR=${HUNSPELL_DIR}"
                        "WB_VERBISTE_DIR=${VERBISTE_DIR}" "${PYTHON}" "${ORACLE}" "${CELLS}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  # An oracle that cannot find its Debian data says so and stops.
  if(errors MATCHES "not installed|No such file")
    message("SKIPPED: the oracle's Debian data is missing:\n${errors}")
    return()
  endif()
  message(FATAL_ERROR "the oracle failed (${result}):\n${output}\n${errors}")
endif()
execute_process(COMMAND "${TOOL}" --installation "${INSTALLATION}" --language "${LANGUAGE}"
                        --cells "${CELLS}" --aim "${AIM}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "paradigmcheck exited with ${result}:\n${errors}")
endif()
