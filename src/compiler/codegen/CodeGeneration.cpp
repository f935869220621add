// The generator's procedure shapes and the instruction layout of every
// tuple.
#include "compiler/codegen/CompiledCodeBuffer.h"
#include "compiler/context/CompileContext.h"
#include "model/rules/CompilerStatus.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/rules/image/OpcodeTable.h"

// The numbers are positions in the table that PrepareProduction fills and sorts, so they hold only
// for the rule it last ran for. An index of 255 or more is answered as 255.
uint8_t CCompiledCodeBuffer::NodeIndex(const CPatternPath& path) {
  const uint32_t index = nodes_.IndexOf(path);
  return index < kMaxRuleNodes + 1 ? static_cast<uint8_t>(index) : kNodeNotTested;
}

// --- Traversal procedures -----------------------------------------------------------

namespace {

bool IsGlobalTest(const CTuple& tuple) {
  return tuple.GetOpcode() == kOpGlobalEqual || tuple.GetOpcode() == kOpNotGlobalEqual;
}

}  // namespace

// Rules are laid out one after the other: a rule that does not apply jumps to its "RuleDone_"
// label, which stands right before the next rule's code. The loop ends at the first failure, and
// noting it straight after each rule ties the failure to the right index.
void CCompiledCodeBuffer::CompileRuleList(CCompileContext& context) {
  for (uint32_t i = 0; i < context.GetRuleCount() && GetStatus() == 0; ++i) {
    CompileRule(context.GetRule(i), i);
    NoteFailedRule(i);
  }
  EmitOpcode(kOpReturn);
}

// The pattern's code leaves in one of two ways: a matching alternative jumps to "RuleProduction_",
// and when the last alternative fails control falls through to the jump to "RuleDone_". A pattern
// without alternatives therefore never reaches its actions.
void CCompiledCodeBuffer::CompileRule(const CIntermediateRule& rule, uint32_t n) {
  EmitOpcode(kOpBeginRule);
  EmitWord(n);
  DefineLabel(MakeLabel("Rule_", n));
  CompilePattern(rule.GetCondition(), n);
  EmitBranch(kOpJump, MakeLabel("RuleDone_", n));
  DefineLabel(MakeLabel("RuleProduction_", n));
  // Must come before the actions, whose node operands are looked up in the table built here.
  PrepareProduction(rule.GetCondition(), rule.GetActions());
  CompileActions(rule.GetActions());
  EmitOpcode(kOpRuleSucceed);
  DefineLabel(MakeLabel("RuleDone_", n));
}

// Each alternative is a run of tests ending in a jump to the production; a failing test jumps to
// the alternative's own "PatternFail_" label, where the next alternative begins. An alternative
// without tests matches at once, subject to the rule-allowed check.
void CCompiledCodeBuffer::CompilePattern(const CCondition& pattern, uint32_t n) {
  const CRefString done = MakeLabel("RuleDone_", n);
  const CRefString production = MakeLabel("RuleProduction_", n);
  for (uint32_t a = 0; a < pattern.Count(); ++a) {
    const uint32_t k = patternFailCounter_;
    const CTupleSet alternative = pattern.Get(a);
    // The tests of the run's globals (the languages, the sentence kind)
    // come first: they do not depend on the node, so where one fails every
    // node fails the alternative at its first instruction. The order of a
    // conjunction's tests does not change its answer.
    for (const bool global : {true, false}) {
      for (uint32_t t = 0; t < alternative.Count(); ++t) {
        const CTuple tuple = alternative.Get(t);
        // The two passes keep the tuples' relative order within each group, and each tuple is
        // compiled in exactly one of them.
        if (IsGlobalTest(tuple) == global) CompileTuple(tuple, true, k, true);
      }
    }
    // Reached only when no test has jumped away. A rule that is not allowed goes straight to
    // "RuleDone_", skipping its remaining alternatives.
    EmitOpcode(kOpPushRuleAllowed);
    EmitWord(n);
    EmitBranch(kOpJumpIfFalse, done);
    EmitBranch(kOpJump, production);
    DefineLabel(MakeLabel("PatternFail_", k));
    // The counter runs on across rules: if rule 0 has two alternatives they take 0 and 1, and rule
    // 1 starts at 2. Restarting it per rule would repeat labels, and since branches reach the
    // first definition, later rules would jump back into earlier ones.
    patternFailCounter_ = k + 1;
  }
}

void CCompiledCodeBuffer::PrepareProduction(const CCondition& pattern, const CTupleSet& actions) {
  for (uint32_t i = 0; i < actions.Count(); ++i) {
    const CTuple action = actions.Get(i);
    if (action.GetOpcode() != kOpMoveAllGroup) continue;
    EmitOpcode(kOpDefAllGroup);
    EmitPath(action.GetPathA());
    // The same number 0 that CompileActionTuple writes after MoveAllGroup.
    EmitByte(0);
  }
  // Starts the numbering afresh for this rule. Path A of every tuple in every alternative is then
  // added, whichever alternative will match at run time.
  nodes_.Clear();
  for (uint32_t a = 0; a < pattern.Count(); ++a) {
    const CTupleSet alternative = pattern.Get(a);
    for (uint32_t t = 0; t < alternative.Count(); ++t) nodes_.Add(alternative.Get(t).GetPathA(), 0);
  }
  // Sorting moves entries, so it has to follow the last Add and precede any use of a position as a
  // node number.
  nodes_.Sort();
  if (nodes_.GetStatus() != 0) SetStatus(nodes_.GetStatus());
  if (nodes_.Count() > kMaxRuleNodes) {
    // A node number of 255 or more would wrap and name another node.
    PassLimit("254 nodes tested by one rule");
    return;
  }
  // Testing before decrementing lets the unsigned index stop after 0: three nodes give 2, 1, 0,
  // and an empty table emits nothing.
  for (uint32_t k = nodes_.Count(); k-- > 0;) {
    EmitOpcode(kOpSetNodeRack);
    EmitPath(nodes_.GetPath(k));
    EmitByte(k);
  }
}

void CCompiledCodeBuffer::CompileActions(const CTupleSet& actions) {
  // With inPattern false no fail jump is emitted, so the 0 is never used as a label number, and
  // tests that take the tuple's path through EmitTuplePath apply to the current node instead.
  for (uint32_t i = 0; i < actions.Count(); ++i) CompileTuple(actions.Get(i), false, 0, true);
}

// --- Verb frames and plain procedures -----------------------------------------------

void CCompiledCodeBuffer::CompileProcedureBody(CCompileContext& context) {
  // Frames apply to statements only: any other node returns at once.
  EmitOpcode(kOpGroupNode);
  // The operands follow the order CompileTestTuple uses for GroupNode: path, object path index,
  // operand A.
  EmitCurrentNodePath();
  EmitWord(0);
  EmitWord(107);
  EmitBranch(kOpJumpIfTrue, "SkipReturn");
  EmitOpcode(kOpReturn);
  DefineLabel("SkipReturn");
  EmitOpcode(kOpInitFrame);
  for (uint32_t i = 0; i < context.GetRuleCount() && GetStatus() == 0; ++i) {
    CompileFrameRule(context.GetRule(i), i);
    NoteFailedRule(i);
  }
  // Reached only when no frame rule matched, since each match returns by itself.
  EmitOpcode(kOpReturn);
}

// The rule is taken by value because RewriteParticleFrame replaces its actions and condition; the
// setters then work on this call's own object. The rewrite has to come first, as both parts are
// read from the rule afterwards.
void CCompiledCodeBuffer::CompileFrameRule(CIntermediateRule rule, uint32_t n) {
  RewriteParticleFrame(rule);
  DefineLabel(MakeLabel("Rule_", n));
  CompilePattern(rule.GetCondition(), n);
  EmitBranch(kOpJump, MakeLabel("RuleDone_", n));
  DefineLabel(MakeLabel("RuleProduction_", n));
  EmitOpcode(kOpRemoveReferenced);
  CompileActions(rule.GetActions());
  EmitOpcode(kOpFinishFrameRule);
  // The first frame that matches ends the procedure.
  EmitOpcode(kOpReturn);
  DefineLabel(MakeLabel("RuleDone_", n));
}

// When any alternative has a Particle tuple, puts DeleteParticle before the actions and turns
// direct-object Obj tuples into MatchParticleObject. For example, a pattern MatchVerb, Obj
// (direct), Particle with action Make becomes MatchVerb, MatchParticleObject, Particle with
// actions DeleteParticle, Make. Both object opcodes are emitted with the same operand, so only the
// opcode changes.
void CCompiledCodeBuffer::RewriteParticleFrame(CIntermediateRule& rule) {
  CCondition pattern = rule.GetCondition();
  bool hasParticle = false;
  // The whole pattern is searched before anything is changed, because the Obj may stand before the
  // Particle or in another alternative.
  for (uint32_t a = 0; a < pattern.Count() && !hasParticle; ++a) {
    const CTupleSet alternative = pattern.Get(a);
    for (uint32_t t = 0; t < alternative.Count(); ++t) {
      if (alternative.Get(t).GetOpcode() == kOpParticle) hasParticle = true;
    }
  }
  if (!hasParticle) return;
  CTuple deleteParticle;
  deleteParticle.SetOpcode(kOpDeleteParticle);
  CTupleSet actions;
  actions.Append(deleteParticle);
  actions.AppendAll(rule.GetActions());
  rule.SetActions(actions);
  for (uint32_t a = 0; a < pattern.Count(); ++a) {
    CTupleSet alternative = pattern.Get(a);
    bool changed = false;
    for (uint32_t t = 0; t < alternative.Count(); ++t) {
      CTuple part = alternative.Get(t);
      if (part.GetOpcode() != kOpObj) continue;
      const CTaggedValue value = part.GetValue(GetPool());
      if (value.GetNumber() != kValueSxDirect) continue;
      part.SetOpcode(kOpMatchParticleObject);
      alternative.Set(t, part);
      changed = true;
    }
    // The edits were made on local objects: the alternative goes back into the pattern here, and
    // the pattern into the rule below.
    if (changed) pattern.SetAt(a, alternative);
  }
  rule.SetCondition(pattern);
  // The rule object ends with CompileFrameRule, so a failure it holds must be carried to the
  // buffer now to stop generation.
  if (const int32_t failure = rule.GetStatus(); failure != 0) SetStatus(failure);
}

// No rule index is noted on this path, so GetFailedRule stays kNoRule even when the status is set.
void CCompiledCodeBuffer::CompileStatementList(const CTupleSet& statements) {
  CompileActions(statements);
  EmitOpcode(kOpReturn);
}

// --- One tuple ----------------------------------------------------------------------

void CCompiledCodeBuffer::CompileTuple(const CTuple& tuple, bool inPattern, uint32_t failNumber,
                                       bool withFailJump) {
  // True means the opcode was dealt with, even if nothing was emitted, so the tuple is not offered
  // to CompileActionTuple as well.
  if (CompileTestTuple(tuple, inPattern, failNumber, withFailJump)) return;
  CompileActionTuple(tuple, inPattern, failNumber, withFailJump);
}

void CCompiledCodeBuffer::EmitTuplePath(const CTuple& tuple, bool inPattern) {
  if (inPattern) {
    EmitPath(tuple.GetPathA());
  } else {
    EmitCurrentNodePath();
  }
}

void CCompiledCodeBuffer::EmitFailJump(bool inPattern, uint32_t failNumber, bool withFailJump) {
  if (inPattern && withFailJump) EmitBranch(kOpJumpIfFalse, MakeLabel("PatternFail_", failNumber));
}

// The tests of a node's attributes, kind, children and agreement; false
// for every other opcode.
bool CCompiledCodeBuffer::CompileTestTuple(const CTuple& tuple, bool inPattern, uint32_t failNumber,
                                           bool withFailJump) {
  const uint8_t opcode = tuple.GetOpcode();
  const auto path = [&] { EmitTuplePath(tuple, inPattern); };
  const auto fail = [&] { EmitFailJump(inPattern, failNumber, withFailJump); };
  // Keeps the low 16 bits, so a negative operand is stored in two's complement: -2 becomes 0xFFFE,
  // written as FE then FF.
  const auto word = [&](int32_t value) { EmitWord(static_cast<uint32_t>(value) & 0xFFFF); };
  switch (opcode) {
    case kOpHasAttr:
    case kOpIsAttr:
    case kOpNotHasAttr:
    case kOpNotIsAttr:
      EmitOpcode(opcode);
      path();
      // Operand order is fixed by the opcode's layout for path and word kinds, but swapping two
      // words would pass that check unnoticed, so keep the sequence.
      word(tuple.GetObjectPathIndex());
      word(tuple.GetOperandA());
      word(tuple.GetValueIndex());
      word(tuple.GetOperandB());
      fail();
      return true;
    case kOpSetAttr:
    case kOpExcludeAttr:
    case kOpSubtractAttr:
    case kOpGuessAttr:
      // An attribute change inside a pattern emits nothing but still counts as handled.
      if (inPattern) return true;
      EmitOpcode(opcode);
      word(tuple.GetObjectPathIndex());
      word(tuple.GetOperandA());
      word(tuple.GetValueIndex());
      word(tuple.GetOperandB());
      if (opcode == kOpGuessAttr) word(tuple.GetOperandC());
      return true;
    case kOpGroupNode:
    case kOpPunctNode:
    case kOpNotGroupNode:
    case kOpNotPunctNode:
      EmitOpcode(opcode);
      path();
      word(tuple.GetObjectPathIndex());
      word(tuple.GetOperandA());
      fail();
      return true;
    case kOpGlobalEqual:
    case kOpNotGlobalEqual:
      EmitOpcode(opcode);
      word(tuple.GetOperandA());
      word(tuple.GetValueIndex());
      fail();
      return true;
    case kOpChildCount:
    case kOpNotChildCount:
      EmitOpcode(opcode);
      path();
      word(tuple.GetOperandA());
      fail();
      return true;
    case kOpSynthEquals:
    case kOpNotSynthEquals:
      // The comparison is spelled out as instructions: push the attribute, push the constant,
      // compare. With object path index 0, operand A 5 and value index 9, the words are 0 and 5
      // after the path, then 9 after PushConstant, followed by the compare and one fail jump.
      EmitOpcode(kOpPushSynthAttr);
      path();
      word(tuple.GetObjectPathIndex());
      word(tuple.GetOperandA());
      EmitOpcode(kOpPushConstant);
      word(tuple.GetValueIndex());
      EmitOpcode(opcode == kOpSynthEquals ? kOpCompareEqual : kOpCompareNotEqual);
      fail();
      return true;
    case kOpAgreesWith:
    case kOpNotAgreesWith:
      EmitOpcode(opcode);
      // Both paths are written out even among actions, unlike the tests that fall back to the
      // current node there.
      EmitPath(tuple.GetPathA());
      EmitPath(tuple.GetPathB());
      word(tuple.GetOperandA());
      word(tuple.GetOperandB());
      fail();
      return true;
    case kOpIsParticleOf:
    case kOpNotIsParticleOf:
      EmitOpcode(opcode);
      EmitPath(tuple.GetPathA());
      EmitPath(tuple.GetPathB());
      fail();
      return true;
    case kOpStringAttrEqual:
    case kOpNotStringAttrEqual:
      EmitOpcode(kOpPushStringAttr);
      path();
      word(tuple.GetObjectPathIndex());
      word(tuple.GetOperandA());
      word(tuple.GetOperandB());
      EmitOpcode(kOpPushConstant);
      word(tuple.GetValueIndex());
      EmitOpcode(opcode == kOpStringAttrEqual ? kOpCompareEqual : kOpCompareNotEqual);
      fail();
      return true;
    default: return false;
  }
}

// Everything else: frame parts, pushes, node moves, jumps and actions.
void CCompiledCodeBuffer::CompileActionTuple(const CTuple& tuple, bool inPattern, uint32_t failNumber,
                                             bool withFailJump) {
  const uint8_t opcode = tuple.GetOpcode();
  const auto fail = [&] { EmitFailJump(inPattern, failNumber, withFailJump); };
  const auto word = [&](int32_t value) { EmitWord(static_cast<uint32_t>(value) & 0xFFFF); };
  switch (opcode) {
    case kOpMake:
    case kOpAddObj:
    case kOpPushCValue:
    case kOpChangeVerb:
    case kOpDeleteObject:
    case kOpAddParticle:
    case kOpMakeAdverb:
    case kOpPushConstant:
    case kOpCall:
      EmitOpcode(opcode);
      word(tuple.GetValueIndex());
      return;
    case kOpMatchVerb:
    case kOpParticle:
    case kOpObj:
    case kOpMatchParticleObject:
    case kOpAdv:
      EmitOpcode(opcode);
      word(tuple.GetValueIndex());
      fail();
      return;
    case kOpRemoveReferenced:
    case kOpFinishFrameRule:
    case kOpDeleteParticle:
    case kOpGotoVerb:
    case kOpDescendInto:
    case kOpAscendToParent:
    case kOpDelete:
    case kOpAddStringNode:
      EmitOpcode(opcode);
      return;
    case kOpPushSynthAttr:
      EmitOpcode(opcode);
      EmitCurrentNodePath();
      EmitWord(0);
      word(tuple.GetOperandA());
      return;
    case kOpPushStringAttr:
      EmitOpcode(opcode);
      EmitCurrentNodePath();
      EmitWord(0);
      word(tuple.GetOperandA());
      // Here the value index supplies the last word; the string test above takes operand B for it,
      // because its value index names the constant compared with.
      word(tuple.GetValueIndex());
      return;
    case kOpAddGroup:
    case kOpAddTargetWord:
    case kOpAddSourceWord:
    case kOpAddPunctuation:
    case kOpSetGlobal:
    case kOpPushGlobal:
    case kOpCallIntrinsic:
    case kOpCallKeyedRules:
      EmitOpcode(opcode);
      word(tuple.GetOperandA());
      return;
    case kOpMoveNode:
    case kOpAddReference:
    case kOpSetPrimaryRef:
    case kOpRemoveRef:
      EmitOpcode(opcode);
      // Writes 255 when the table has no entry for the path.
      EmitByte(NodeIndex(tuple.GetPathA()));
      return;
    case kOpSetSynthAttr:
      EmitOpcode(opcode);
      word(tuple.GetObjectPathIndex());
      word(tuple.GetOperandA());
      return;
    case kOpJump:
    case kOpJumpIfTrue:
    case kOpJumpIfFalse:
      // The label is a text from the pool, and no tuple defines labels here. It must match one
      // defined elsewhere in the procedure, or ResolveBranches sets 3002.
      EmitBranch(opcode, tuple.GetValue(GetPool()).GetText());
      return;
    case kOpMoveAllGroup:
      EmitOpcode(opcode);
      EmitByte(0);
      return;
    case kOpRemoveAllRef:
    case kOpAddAuxNode:
      EmitOpcode(opcode);
      EmitByte(NodeIndex(tuple.GetPathA()));
      // Only the low byte of operand A is kept: 300 would be written as 44.
      EmitByte(static_cast<uint32_t>(tuple.GetOperandA()) & 0xFF);
      return;
    case kOpDisambiguate:
    case kOpCDChangeWord:
    case kOpCDCombineParticle:
      // These are dropped silently inside a pattern, so they leave no trace in its code.
      if (inPattern) return;
      EmitOpcode(opcode);
      word(tuple.GetObjectPathIndex());
      return;
    case kOpPushProdSynth:
    case kOpSetNodeRefAttr:
      EmitOpcode(opcode);
      EmitByte(NodeIndex(tuple.GetPathA()));
      word(tuple.GetObjectPathIndex());
      word(tuple.GetOperandA());
      return;
    default:
      // Markers such as EndOfOptional and the generator's own instructions
      // have no tuple form.
      return;
  }
}
