// The rule language's parser: an LALR(1) shift-reduce loop over the
// generated tables (RuleGrammarTables.h), pulling tokens from the scanner
// (RuleScanner.h) and handing every reduction to the grammar actions.
//
// The loop never recurses and never grows its stacks: 200 states and 200
// values at most, the value stack allocated once for the process. A state
// with explicit actions reads a look-ahead token; any other reduces by its
// default (or fails) without one. A syntax error ends the parse (result
// 1): the error flag is set, the error line is the scanner's line at that
// moment, and unless the compile already has a message the error text
// becomes "syntax error: " and the state's message (GetCompilerMessageText).
// More than 200 states give "pcyacc internal stack overflow: " and the
// state's message instead. The first message of a compile is the one kept.
//
// One parser for the process; not re-entrant; one thread.
#pragma once

#include <cstdint>

#include "compiler/context/ParseValue.h"

// The most states (and values) the stacks hold.
constexpr int32_t kRuleParserStackDepth = 200;

// The grammar actions the parser runs at each reduction. The parser itself
// clears the error state at production 2 (the first reduction of every
// parse) before the action runs.
class CRuleGrammarActions {
 public:
  virtual ~CRuleGrammarActions() = default;
  // Runs production `production`'s action. `values` holds the values of
  // its right side ($1 is values[0]); `result` is the left side's value,
  // already a copy of $1 (empty for an empty right side); `state` is the
  // state the parse has just entered by the reduction, the one an error
  // report names. Answers 0 to go on, anything else ends the parse with
  // that result.
  virtual int32_t Reduce(int32_t production, compiler::CParseValue* values,
                         compiler::CParseValue& result, int32_t state) = 0;
};

// The actions the next parses run (null: none, only the parse itself).
// Answers the actions it replaces. The caller keeps them alive.
CRuleGrammarActions* SetRuleGrammarActions(CRuleGrammarActions* actions);

// Parses the token stream of one wrapped rule text. REQUIRES: the scanner
// was reset for this text. Answers 0 when the text is accepted, 1 after a
// syntax error or a stack overflow, or the result an action ended it with.
int32_t ParseRuleSource();

// The parse's error report, read by the compile: the flag (0 or 1) and the
// scanner's line when the error was found. The error text is
// RuleCompileErrorText (RuleScanner.h).
uint8_t& RuleParseErrorFlag();
uint32_t& RuleParseErrorLine();
// The state in which the last error was reported (0 before any).
int32_t RuleParseErrorState();

// Records an error found in `state` the way the parser does: the text only
// when the compile has none yet, then the flag and the scanner's line.
void ReportRuleParseError(const char* prefix, int32_t state);
