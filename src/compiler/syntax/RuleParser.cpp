#include "compiler/syntax/RuleParser.h"

#include <utility>

#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "compiler/syntax/CompilerMessages.h"
#include "compiler/syntax/RuleGrammarTables.h"
#include "compiler/syntax/RuleScanner.h"
#include "model/rules/RuleSymbolTable.h"

namespace {

// Production 2 starts every parse by clearing the error state.
constexpr int32_t kProductionSourceStart = 2;

struct SParser {
  // One slot more than the states: the value of the state pushed next
  // waits above the top, also above a full stack (reported at the push).
  compiler::CParseValue values[kRuleParserStackDepth + 1];
  compiler::CParseValue leftValue;
  CRuleGrammarActions* actions = nullptr;
  uint8_t errorFlag = 0;
  uint32_t errorLine = 0;
  int32_t errorState = 0;
  // Read at every reduction: the switch itself, not a call to find it.
  const uint8_t& traceSwitch = RuleTraceSwitch();
};

SParser& Parser() {
  static CNeverDestroyed<SParser> parser;
  return parser.Get();
}

// The explicit action of the state for the token; 0 when it has none.
int32_t FindAction(int32_t state, int32_t token) {
  const uint16_t end = rule_grammar::kActionStart[state + 1];
  for (uint16_t i = rule_grammar::kActionStart[state]; i < end; ++i) {
    if (rule_grammar::kActions[i].token == token) return rule_grammar::kActions[i].action;
  }
  return 0;
}

int32_t FindGoto(int32_t state, int32_t nonterminal) {
  const uint16_t end = rule_grammar::kGotoStart[state + 1];
  for (uint16_t i = rule_grammar::kGotoStart[state]; i < end; ++i) {
    if (rule_grammar::kGotos[i].nonterminal == nonterminal) return rule_grammar::kGotos[i].state;
  }
  // The tables give a goto for every reduction they allow.
  return -1;
}

// The same answers as FindAction and FindGoto, from a row per state built
// once from the packed tables: the searches cost more than the parse.
// Tokens outside the row (no class the scanner makes) are still searched.
class CDenseTables {
 public:
  CDenseTables() {
    for (int32_t state = 0; state < rule_grammar::kStateCount; ++state) {
      actions_[state][0] = static_cast<int16_t>(FindAction(state, 0));
      for (int32_t token = kFirstTokenClass; token <= kLastTokenClass; ++token) {
        actions_[state][token - kFirstTokenClass + 1] = static_cast<int16_t>(FindAction(state, token));
      }
      for (int32_t nonterminal = 0; nonterminal < rule_grammar::kNonterminalCount; ++nonterminal) {
        gotos_[state][nonterminal] = static_cast<int16_t>(FindGoto(state, nonterminal));
      }
    }
  }
  CDenseTables(const CDenseTables&) = delete;
  CDenseTables& operator=(const CDenseTables&) = delete;

  int32_t Action(int32_t state, int32_t token) const {
    if (token == 0) return actions_[state][0];
    if (token < kFirstTokenClass || token > kLastTokenClass) return FindAction(state, token);
    return actions_[state][token - kFirstTokenClass + 1];
  }
  int32_t Goto(int32_t state, int32_t nonterminal) const {
    if (nonterminal < 0 || nonterminal >= rule_grammar::kNonterminalCount) return FindGoto(state, nonterminal);
    return gotos_[state][nonterminal];
  }

 private:
  // Column 0 is the end of input, then one per token class.
  int16_t actions_[rule_grammar::kStateCount][kLastTokenClass - kFirstTokenClass + 2];
  int16_t gotos_[rule_grammar::kStateCount][rule_grammar::kNonterminalCount];
};

const CDenseTables& DenseTables() {
  static const CNeverDestroyed<CDenseTables> tables;
  return tables.Get();
}

// What the trace switch shows for a production; null for most.
const char* TraceText(int32_t production) {
  switch (production) {
    case 34: return "RuleProcedure\n";
    case 42: return "startRule\n";
    case 52: return "NodeTest\n";
    case 57:
    case 58: return "UnaryTestExpression\n";
    case 60:
    case 153: return "Test--AttrTest\n";
    case 61: return "Test--GroupType\n";
    case 63: return "Test--GlobalVariableEqual\n";
    case 97:
    case 158: return "AttrTest\n";
    case 101: return "AttrParm--PofS\n";
    case 102: return "AttrParm--DictAttr\n";
    case 103: return "AttrParm--StringAttr\n";
    case 104: return "AttrParm--Headword\n";
    case 105: return "AttrParm--GeneralMorphQuery\n";
    case 106: return "AttrParm--PofSMorphQuery\n";
    case 107: return "AttrParm--CategoryQuery\n";
    case 108: return "AttrParm--SynthAttr\n";
    default: return nullptr;
  }
}

// Reduces by the production; answers the state entered, or -1 with the
// parse's result in `result` when the action (or a broken table) ends it.
// The value of the state entered is left in the slot above the new top:
// $1 is already there, so without actions nothing moves.
int32_t Reduce(SParser& parser, const CDenseTables& tables, int32_t production, int32_t& top,
               int32_t states[], int32_t& result) {
  const int32_t length = rule_grammar::kProductions[production].length;
  top -= length;
  compiler::CParseValue* rhs = &parser.values[top + 1];
  if (parser.actions != nullptr) {
    if (length > 0) {
      parser.leftValue = *rhs;
    } else {
      parser.leftValue.Clear();
    }
  } else if (length == 0) {
    rhs->Clear();
  }
  const int32_t state = tables.Goto(states[top], rule_grammar::kProductions[production].lhs);
  if (state < 0) {
    result = 1;
    return -1;
  }
  if (production == kProductionSourceStart) {
    parser.errorFlag = 0;
    parser.errorLine = 0;
    RuleCompileErrorText() = CRefString();
  }
  if (parser.traceSwitch != 0) {
    if (const char* text = TraceText(production)) CallMessageHook(text);
  }
  if (parser.actions != nullptr) {
    result = parser.actions->Reduce(production, rhs, parser.leftValue, state);
    if (result != 0) return -1;
    *rhs = std::move(parser.leftValue);
  }
  return state;
}

}  // namespace

CRuleGrammarActions* SetRuleGrammarActions(CRuleGrammarActions* actions) {
  return std::exchange(Parser().actions, actions);
}

uint8_t& RuleParseErrorFlag() { return Parser().errorFlag; }
uint32_t& RuleParseErrorLine() { return Parser().errorLine; }
int32_t RuleParseErrorState() { return Parser().errorState; }

void ReportRuleParseError(const char* prefix, int32_t state) {
  SParser& parser = Parser();
  CRefString& text = RuleCompileErrorText();
  if (text.IsEmpty()) {
    text = CRefString(prefix);
    text.AppendText(": ");
    text.Append(GetCompilerMessageText(state));
  }
  parser.errorFlag = 1;
  parser.errorState = state;
  parser.errorLine = static_cast<uint32_t>(RuleScannerLine());
}

int32_t ParseRuleSource() {
  SParser& parser = Parser();
  const CDenseTables& tables = DenseTables();
  const compiler::CParseValue& tokenValue = RuleTokenValue();
  int32_t states[kRuleParserStackDepth];
  int32_t top = -1;
  int32_t state = 0;
  int32_t token = -1;
  // The value of the state pushed next waits in the slot above the top.
  parser.values[0] = compiler::CParseValue();
  for (;;) {
    if (top + 1 >= kRuleParserStackDepth) {
      ReportRuleParseError("pcyacc internal stack overflow", state);
      return 1;
    }
    ++top;
    states[top] = state;
    int32_t action = 0;
    const int16_t fallback = rule_grammar::kDefaultActions[state];
    if (rule_grammar::kActionStart[state] != rule_grammar::kActionStart[state + 1] ||
        fallback == rule_grammar::kDefaultAccept) {
      if (token < 0) {
        token = ScanRuleToken();
        if (token < 0) token = 0;
      }
      action = tables.Action(state, token);
      if (action > 0) {
        token = -1;
        parser.values[top + 1] = tokenValue;
        state = action;
        continue;
      }
      if (action == 0 && fallback == rule_grammar::kDefaultAccept && token == 0) return 0;
    }
    const int32_t production = action < 0 ? -action : fallback;
    if (production <= 0) {
      // No state of this grammar shifts the error token, so recovery has
      // nothing to resume at: the first error ends the parse.
      ReportRuleParseError("syntax error", state);
      return 1;
    }
    int32_t result = 0;
    state = Reduce(parser, tables, production, top, states, result);
    if (state < 0) return result;
  }
}
