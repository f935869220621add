/*
 * Runs the parser over one wrapped and escaped text inside a symbol scope of its own, then turns
 * the parser's global error state into an SRuleCheck.
 */
#include "compiler/syntax/RuleCheck.h"

#include "compiler/syntax/RuleParser.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/RuleSymbolTable.h"

SRuleCheck CheckRuleText(int32_t kind, const CRefString& text) {
  CRuleSymbolTable::RegisterKeywords();
  SRuleCheck check;
  {
    const CRuleSymbolScope scope;
    SetRuleSourceText(EscapeRuleText(WrapRuleText(kind, text)));
    ResetRuleScanner();
    check.result = ParseRuleSource();
  }
  // Release the feed's copy of the text.
  SetRuleSourceText(CRefString());
  if (check.result == 0 && RuleParseErrorFlag() == 0) return check;
  check.failed = true;
  if (RuleParseErrorFlag() == 0) {
    check.message = "Compile failed!";
    return check;
  }
  check.message = RuleCompileErrorText();
  // The subtraction is done in 64 bits, so an error on a wrapper line goes negative and becomes 0
  // instead of wrapping round.
  const auto line = static_cast<int64_t>(RuleParseErrorLine()) - kRuleWrapperLines;
  check.line = line < 0 ? 0 : static_cast<int32_t>(line);
  return check;
}
