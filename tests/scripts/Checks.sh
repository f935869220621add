# The checks of the script tests: check <what> <got> <expected> counts a
# pass or prints the failure; checks_end prints the count and fails the
# test when a check failed. Sourced by the tests beside it.
failures=0
passed=0
check() {
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    echo "FAILED: $1: '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}
checks_end() {
  echo "$passed passed, $failures failed"
  [ "$failures" -eq 0 ]
}
