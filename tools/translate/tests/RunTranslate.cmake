# Runs translate on an input file and checks its exit code, its standard
# error (a regular expression; a run that exits 0 must write none), the
# number of lines it wrote and, when given, a regular expression its
# standard output must match, one it must not match, or the whole output.
#   -DTOOL=<program> -DINPUT=<file> -DARGS=<arguments separated by |>
#   -DEXPECT_EXIT=<code> -DEXPECT_STDERR=<regex or empty>
#   [-DEXPECT_LINES=<count>] [-DEXPECT_STDOUT=<regex>] [-DREJECT_STDOUT=<regex>]
#   [-DEXPECT_OUTPUT=<file>]
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND "${TOOL}" ${arguments}
                INPUT_FILE "${INPUT}"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT "${result}" STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "exit ${result}, expected ${EXPECT_EXIT}\nstdout:\n${output}\nstderr:\n${errors}")
endif()
if(NOT EXPECT_EXIT EQUAL 0 AND errors STREQUAL "")
  message(FATAL_ERROR "a failure without a message on standard error")
endif()
if(EXPECT_EXIT EQUAL 0 AND NOT errors STREQUAL "")
  message(FATAL_ERROR "a clean run wrote to standard error:\n${errors}")
endif()
if(NOT "${EXPECT_STDERR}" STREQUAL "" AND NOT errors MATCHES "${EXPECT_STDERR}")
  message(FATAL_ERROR "standard error does not match \"${EXPECT_STDERR}\":\n${errors}")
endif()
if(DEFINED EXPECT_LINES)
  string(REGEX MATCHALL "\n" ends "${output}")
  list(LENGTH ends lines)
  if(NOT lines EQUAL EXPECT_LINES)
    message(FATAL_ERROR "${lines} lines written, expected ${EXPECT_LINES}:\n${output}")
  endif()
endif()
if(DEFINED EXPECT_STDOUT AND NOT output MATCHES "${EXPECT_STDOUT}")
  message(FATAL_ERROR "standard output does not match \"${EXPECT_STDOUT}\":\n${output}")
endif()
if(DEFINED REJECT_STDOUT AND output MATCHES "${REJECT_STDOUT}")
  message(FATAL_ERROR "standard output matches \"${REJECT_STDOUT}\" (${CMAKE_MATCH_0})")
endif()
if(DEFINED EXPECT_OUTPUT)
  file(READ "${EXPECT_OUTPUT}" expected)
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "standard output:\n${output}\nexpected:\n${expected}")
  endif()
endif()
