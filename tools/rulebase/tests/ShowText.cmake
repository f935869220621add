# Shows a rule set of a built rule base in its source form: the output must
# equal the expected file byte for byte, or, with ABSENT, the rule base
# must not hold the rule set.
#   cmake -DTOOL=<rulebase> -DRULE_BASE=<rule base> -DRULE_SET=<name>
#         (-DEXPECTED=<file> | -DABSENT=1) -P ShowText.cmake
execute_process(COMMAND "${TOOL}" show "${RULE_BASE}" "${RULE_SET}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(ABSENT)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${RULE_BASE} holds ${RULE_SET}: ${out}")
  endif()
  return()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "show (${rc}) printed: ${out}${err}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "${RULE_SET} of ${RULE_BASE} reads:\n${out}\nexpected:\n${expected}")
endif()
