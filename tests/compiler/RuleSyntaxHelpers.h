// Helpers of the compiler's syntax tests: scanning a text to a readable
// token list, and grammar actions that record the reductions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/syntax/RuleParser.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/RuleSymbolTable.h"
#include "model/rules/TokenClasses.h"
#include "support/RefStringText.h"

// Scans the raw text (not wrapped, not escaped) to its end: one word per
// token, the class name without "Tok", with "=value" for numbers, strings
// and identifiers. The line counter after the end goes to `lines`.
inline std::string ScanToText(const std::string& text, int32_t* lines = nullptr) {
  CRuleSymbolTable::RegisterKeywords();
  const CRuleSymbolScope scope;
  SetRuleSourceText(CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size())));
  ResetRuleScanner();
  RuleCompileErrorText() = CRefString();
  std::string out;
  for (int guard = 0; guard < 100000; ++guard) {
    const int32_t token = ScanRuleToken();
    if (token == kTokEndOfInput) break;
    if (!out.empty()) out += ' ';
    out += GetTokenClassName(token) + 3;
    if (token == kTokConstant || token == kTokString || token == kTokIdentifier) {
      out += "=" + Text(RuleTokenValue().ToString());
    }
  }
  if (lines != nullptr) *lines = RuleScannerLine();
  SetRuleSourceText(CRefString());
  return out;
}

// Records the productions reduced, and builds a condition's grouping as a
// text: a test "Word == c" reads c, "x && y" reads (x&y), "x || y" (x|y).
class CTracingActions : public CRuleGrammarActions {
 public:
  CTracingActions() { previous_ = SetRuleGrammarActions(this); }
  ~CTracingActions() override { SetRuleGrammarActions(previous_); }
  CTracingActions(const CTracingActions&) = delete;
  CTracingActions& operator=(const CTracingActions&) = delete;

  int32_t Reduce(int32_t production, compiler::CParseValue* values, compiler::CParseValue& result,
                 int32_t) override {
    trace.push_back(production);
    const auto text = [&](int i) { return Text(values[i].ToString()); };
    switch (production) {
      case 98: result = compiler::CParseValue(CRefString(text(2).c_str())); break;
      case 54: result = compiler::CParseValue(CRefString(("(" + text(0) + "&" + text(2) + ")").c_str())); break;
      case 55: result = compiler::CParseValue(CRefString(("(" + text(0) + "|" + text(2) + ")").c_str())); break;
      case 57:
      case 60: result = values[1]; break;
      case 52: grouping = text(1); break;
      default: break;
    }
    return 0;
  }

  std::vector<int32_t> trace;
  std::string grouping;  // of the last node test

 private:
  CRuleGrammarActions* previous_;
};
