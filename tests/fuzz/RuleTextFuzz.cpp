// A rule text as the rule editor hands it to a compile: the first byte
// picks the procedure kind it is wrapped as, or (kind selector 6 and up)
// that the rest goes to the scanner and parser unwrapped, as a rule file's
// whole source does. Every text ends accepted or with one error, on a line
// of the text (or of the wrapper's closing lines).
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <algorithm>

#include "compiler/syntax/RuleCheck.h"
#include "compiler/syntax/RuleParser.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/RuleSymbolTable.h"

namespace rule_text_fuzz {

namespace {

constexpr int32_t kKinds[] = {10, 12, 13, 14, 15, 16};

int32_t CountLines(const uint8_t* data, size_t size) {
  return static_cast<int32_t>(std::count(data, data + size, static_cast<uint8_t>('\n')));
}

void CheckWrapped(int32_t kind, const uint8_t* text, size_t size) {
  const SRuleCheck check =
      CheckRuleText(kind, CRefString::FromBytes(reinterpret_cast<const char*>(text), static_cast<uint32_t>(size)));
  KeepResult(TouchText(check.message));
  if (!check.failed) {
    FuzzCheck(check.message.GetLength() == 0, "an accepted text has no error message");
    return;
  }
  FuzzCheck(check.message.GetLength() != 0, "a refused text says why");
  FuzzCheck(check.line >= 0 && check.line <= CountLines(text, size) + 2,
            "an error stands on a line of the text or of the wrapper's end");
}

void CheckSource(const uint8_t* text, size_t size) {
  {
    const CRuleSymbolScope scope;
    SetRuleSourceText(CRefString::FromBytes(reinterpret_cast<const char*>(text), static_cast<uint32_t>(size)));
    ResetRuleScanner();
    const int32_t result = ParseRuleSource();
    if (result == 0) {
      FuzzCheck(RuleParseErrorFlag() == 0, "an accepted source raises no error");
    } else {
      FuzzCheck(result == 1 && RuleParseErrorFlag() == 1, "a refused source raises the error");
      FuzzCheck(RuleCompileErrorText().GetLength() != 0, "a refused source says why");
      FuzzCheck(RuleParseErrorLine() <= static_cast<uint32_t>(CountLines(text, size)),
                "an error stands on a line of the source");
      KeepResult(TouchText(RuleCompileErrorText()));
    }
  }
  SetRuleSourceText(CRefString());
}

}  // namespace

WB_FUZZ_TARGET(RuleText) {
  static const bool registered = [] {
    (void)FuzzEnvironment();  // its hook drops the compiler's messages
    CRuleSymbolTable::RegisterKeywords();
    return true;
  }();
  KeepResult(registered ? 1 : 0);
  if (size == 0) return 0;
  const uint8_t selector = data[0] % 8;
  if (selector < std::size(kKinds)) {
    CheckWrapped(kKinds[selector], data + 1, size - 1);
  } else {
    CheckSource(data + 1, size - 1);
  }
  return 0;
}

}  // namespace rule_text_fuzz
