// CRuleCompileActions: the meaning of the rule language. Installed on the
// parser's hooks (RuleParser.h) for the length of a compile, it turns
// every test and action into a tuple, combines tests into conditions,
// numbers the nodes of a tree rule's pattern by position (1, 1.2, ...),
// checks that a rule's production names each pattern node exactly once,
// collects each rule in the context of the compile state it was made for
// and, when a procedure is finished, has its code built and made the
// state's code object (CompileState.h).
//
// Errors end the parse (result 1) with the parser's error report set: the
// text, the flag and the scanner's line. Besides the language's own checks
// every limit a value could silently pass is refused with a text that
// names it: pattern and node paths of more than 8 steps, CurNode paths of
// more than 12 steps, more than 255 nodes under one parent or 254 in one
// rule, node and step numbers outside 1 to 255, numbers too large for their
// 16-bit operands, more than 64 {ALL} markers or descent levels, and a
// value, context or pool that failed (too many tests, alternatives, rules
// or constants, or no memory). A rule text holds one procedure: a second
// procedure head is an error at its line.
//
// One object per compile, holding the pattern bookkeeping; the state must
// outlive it. One thread.
#pragma once

#include <cstdint>

#include "compiler/conditions/PatternPathTable.h"
#include "compiler/context/CompileContext.h"
#include "compiler/context/CompileState.h"
#include "compiler/context/ParseValue.h"
#include "compiler/syntax/RuleParser.h"

class CRuleCompileActions : public CRuleGrammarActions {
 public:
  static constexpr uint32_t kMaxRecords = 64;

  explicit CRuleCompileActions(CCompileState& state) : state_(state) {}
  CRuleCompileActions(const CRuleCompileActions&) = delete;
  CRuleCompileActions& operator=(const CRuleCompileActions&) = delete;

  int32_t Reduce(int32_t production, compiler::CParseValue* values, compiler::CParseValue& result,
                 int32_t state) override;

  // The production's check that every node a new group takes in (the
  // AddReference and SetPrimaryRef tests of `nodeAction`) is moved by the
  // actions below it. False with the error reported.
  bool CheckChildNodeReference(const compiler::CParseValue& nodeAction,
                               const compiler::CParseValue& actions);

 private:
  struct SRecordEntry {
    CPatternPath path;
    uint8_t flag = 0;  // {ALL}: used; descent: a new node
  };

  int32_t ReduceProcedure(int32_t production, compiler::CParseValue* values,
                          compiler::CParseValue& result, int32_t state);
  int32_t ReducePattern(int32_t production, compiler::CParseValue* values,
                        compiler::CParseValue& result, int32_t state);
  int32_t ReduceTest(int32_t production, compiler::CParseValue* values, compiler::CParseValue& result,
                     int32_t state);
  int32_t ReduceAttrTest(int32_t production, compiler::CParseValue* values, compiler::CParseValue& result,
                         int32_t state);
  int32_t ReduceObjectReference(int32_t production, compiler::CParseValue* values,
                                compiler::CParseValue& result);
  int32_t ReduceProduction(int32_t production, compiler::CParseValue* values,
                           compiler::CParseValue& result, int32_t state);
  int32_t ReduceNodeAction(int32_t production, compiler::CParseValue* values,
                           compiler::CParseValue& result, int32_t state);
  int32_t ReduceObjectAction(int32_t production, compiler::CParseValue* values,
                             compiler::CParseValue& result, int32_t state);
  int32_t ReduceFrame(int32_t production, compiler::CParseValue* values, compiler::CParseValue& result);

  int32_t CountProcedureHead();
  int32_t StartRule();
  int32_t FinishRule(compiler::CParseValue* values, int32_t state);
  // A rule of the pattern and actions, starting on `line`, into the
  // procedure being compiled; a failure of either (a limit or memory) ends
  // the parse at this line.
  int32_t AddRuleToContext(const CCondition& pattern, const CTupleSet& actions, int32_t line);
  int32_t FinishProcedure(int32_t production, compiler::CParseValue* values, int32_t state);
  // Ends the parse with the ceiling the procedure's code passed, at the
  // line of the rule that passed it, with that rule's count of
  // alternatives.
  int32_t ReportCodeLimit(const CCompileContext& context);
  int32_t ActionNode(const compiler::CParseValue& nodePath, compiler::CParseValue& result,
                     int32_t state);
  int32_t AllNode(const compiler::CParseValue& nodePath, compiler::CParseValue& result, int32_t state);
  // Whether an open descent level was opened on `path` (not on a new node).
  bool DescentHolds(const CPatternPath& path) const;
  int32_t NextSibling();

  // Tuple operands that go into the constant pool of the procedure being
  // compiled. REQUIRES: the state has a context.
  CConstantPool& Pool() const { return state_.GetContext()->GetPool(); }
  void SetObjectPathOf(CTuple& tuple, const compiler::CParseValue& value) const {
    tuple.SetObjectPath(Pool(), value.GetObjectPath());
  }
  void SetValueOf(CTuple& tuple, const compiler::CParseValue& value) const {
    tuple.SetValue(Pool(), value.ToTaggedValue());
  }

  CCompileState& state_;
  // The pattern bookkeeping of the tree rule being parsed.
  CPatternPath current_;
  int32_t childCount_ = 0;
  // The last sibling step could not go past 255: a further node is refused.
  bool siblingOverflow_ = false;
  CPatternPathTable nodes_;
  SRecordEntry all_[kMaxRecords];
  uint32_t allCount_ = 0;
  SRecordEntry descent_[kMaxRecords];
  uint32_t depth_ = 0;
  CPatternPath lastReferenced_;
  uint8_t newNodePending_ = 0;
  // Procedure heads seen in this parse.
  uint32_t procedureHeads_ = 0;
  // The scanner's line when the rule being parsed began.
  int32_t ruleLine_ = 0;
};
