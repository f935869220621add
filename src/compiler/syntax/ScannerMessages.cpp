/*
 * Records each message that reaches the process-wide hook, with its line in the user's text; the
 * static hook function finds the live object through one global pointer.
 */
#include "compiler/syntax/ScannerMessages.h"

#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"

namespace {

CScannerMessages* gCollecting = nullptr;

}  // namespace

CScannerMessages::CScannerMessages() : previous_(SetMessageHook(Collect)) { gCollecting = this; }

CScannerMessages::~CScannerMessages() {
  SetMessageHook(previous_);
  gCollecting = nullptr;
}

void CScannerMessages::Silence() { SetMessageHook(Drop); }

void CScannerMessages::Collect(const char* text) {
  if (gCollecting == nullptr) return;
  std::string message(text);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  const int32_t line = RuleScannerLine() - kRuleWrapperLines;
  gCollecting->messages_.push_back(SScannerMessage{line < 0 ? 0 : line, message});
}
