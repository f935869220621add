// Helpers shared by the grammar actions' files: opcodes and grammar
// values they name, error reports, and tuple building. A keyword whose
// table value is 0 takes its token class as its grammar value.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/context/ParseValue.h"
#include "compiler/syntax/RuleParser.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/CompilerStatus.h"
#include "model/rules/TokenClasses.h"
#include "model/rules/image/OpcodeTable.h"

namespace rule_actions {

constexpr int32_t kMaxOperand = 32767;

// Ends the parse with the text and the state's message (unless the compile
// already has a message), at the scanner's line.
inline int32_t Report(const CRefString& text, int32_t state) {
  ReportRuleParseError(text.GetText(), state);
  return 1;
}

// Ends the parse with exactly this text, replacing any earlier one.
inline int32_t ReportAtOnce(const CRefString& text) {
  RuleCompileErrorText() = text;
  RuleParseErrorFlag() = 1;
  RuleParseErrorLine() = static_cast<uint32_t>(RuleScannerLine());
  return 1;
}

inline CRefString WithPath(const char* text, const CPatternPath& path) {
  CRefString message(text);
  message.Append(path.Format());
  return message;
}

inline CRefString WithNumber(const char* text, int64_t number) {
  return CRefString((std::string(text) + std::to_string(number)).c_str());
}

// What a failed value, context or pool ran into.
inline CRefString LimitText(int32_t status) {
  if (status == kStatusOutOfMemory) return "Out of memory";
  if (status == kStatusTooMany) {
    return "Too many tests, actions, alternatives, rules or constants (a rule's list holds 48,000 "
           "tuples, a condition 32,000 alternatives, a procedure 32,000 rules and 65,535 constants "
           "of each kind)";
  }
  return WithNumber("Compile failed with status ", status);
}

inline CTuple NewTuple(uint8_t opcode) {
  CTuple tuple;
  tuple.SetOpcode(opcode);
  return tuple;
}

// The pattern node a NodePath value names.
inline CPatternPath NodeOf(const compiler::CParseValue& value) { return value.AsTuple().GetPathA(); }

inline compiler::CParseValue SetOf(const CTuple& first, const CTuple& second) {
  compiler::CParseValue value(first);
  value.AndTuple(second);
  return value;
}

inline bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

inline int16_t Operand(int32_t value) { return static_cast<int16_t>(value); }

}  // namespace rule_actions
