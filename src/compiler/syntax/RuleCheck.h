// Checks one rule text the way a compile reads it, without building code:
// wraps it as a procedure of the given kind, escapes it, scans and parses
// it with whatever grammar actions are installed (RuleParser.h), and
// reports the first error with its line in the user's text.
//
// The symbol table's keywords are registered on the first check; the
// names a check enters are dropped when it ends. One check at a time.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

struct SRuleCheck {
  int32_t result = 0;   // the parser's answer
  bool failed = false;  // an error was found (the result or the error flag)
  // Line of the error in the user's text, counted from 0 (0 also for the
  // wrapper's own lines); 0 without an error.
  int32_t line = 0;
  CRefString message;  // the error text; empty without an error
};

SRuleCheck CheckRuleText(int32_t kind, const CRefString& text);
