# Shows a rule set's listing: the tool must answer 0 and print the
# expected listing, with no syntax error in it.
#   cmake -DTOOL=<rulebase> -DRULE_BASE=<rule base> -DRULE_SET=<name> -DEXPECT=<regex>
#         [-DTEXTS=<VXWIN.MNU>] -P ShowListing.cmake
set(texts_arguments "")
if(DEFINED TEXTS)
  set(texts_arguments --texts "${TEXTS}")
endif()
execute_process(COMMAND "${TOOL}" show "${RULE_BASE}" "${RULE_SET}" --listing ${texts_arguments}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "syntax error" OR NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "show --listing (${rc}) printed: ${out}${err}")
endif()
