/*
 * Compiles small rule lists into a code buffer and compares the bytes, instructions and labels
 * that come out. A test builds tuples, wraps them in an intermediate rule, adds that to a context
 * and lets the buffer compile it. Branches are first written against label names, and
 * ResolveBranches or BuildImage turns the names into offsets, so finished code is read only after
 * one of them has run. Other tests skip the rules and call the emit methods directly, to check
 * instruction layouts, size limits and a failed allocation.
 */
#include "compiler/codegen/CompiledCodeBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RuleCompileHelpers.h"
#include "model/rules/CompilerStatus.h"
#include "compiler/context/CompileContext.h"
#include "support/RecordingMessageHook.h"

namespace compiled_code_buffer_test {

using rule_compile_helpers::CInstruction;
using rule_compile_helpers::Instructions;

CTuple Tuple(uint8_t opcode, const CPatternPath& path, int16_t operandA = 0, int16_t operandB = 0) {
  CTuple tuple;
  tuple.SetOpcode(opcode);
  tuple.SetPathA(path);
  tuple.SetOperandA(operandA);
  tuple.SetOperandB(operandB);
  return tuple;
}

CPatternPath Path(std::initializer_list<uint8_t> steps) {
  const std::vector<uint8_t> held(steps);
  return CPatternPath::FromSteps(held.data(), static_cast<uint8_t>(held.size()));
}

// All tests go into one alternative, a single tuple set. Without tests the condition gets no set
// at all, which is not the same as one empty set.
CIntermediateRule Rule(const std::vector<CTuple>& tests, const std::vector<CTuple>& actions) {
  CTupleSet alternative;
  for (const CTuple& test : tests) alternative.Append(test);
  CCondition condition;
  if (!tests.empty()) condition.AppendSet(alternative);
  CTupleSet set;
  for (const CTuple& action : actions) set.Append(action);
  CIntermediateRule rule;
  rule.SetCondition(condition);
  rule.SetActions(set);
  return rule;
}

std::vector<uint8_t> Code(const CObjectCode& code) {
  return std::vector<uint8_t>(code.GetCode(), code.GetCode() + code.GetCodeLength());
}

std::vector<uint8_t> CompileTraversal(CCompileContext& context) {
  CCompiledCodeBuffer buffer;
  // Tuples may carry indexes into the context's value pool, so the buffer takes over that pool
  // before it compiles. Resolving comes after compiling, because only then are all the labels
  // defined.
  buffer.GetPool().Assign(context.GetPool());
  buffer.CompileRuleList(context);
  buffer.ResolveBranches();
  EXPECT_EQ(buffer.GetStatus(), 0);
  return Code(buffer);
}

TEST(CompiledCodeBufferTest, AProcedureWithoutRulesIsOneReturn) {
  CCompileContext context;
  EXPECT_EQ(CompileTraversal(context), std::vector<uint8_t>{kOpReturn});
}

TEST(CompiledCodeBufferTest, OneTestRuleHasTheFixedSkeletonWithResolvedOffsets) {
  CCompileContext context;
  context.AddRule(Rule({Tuple(kOpHasAttr, Path({1}), 144, 5)}, {}));
  // Branch operands are absolute offsets, low byte first: the JumpIfFalse at 14 holds 26, 0 and
  // lands on PatternFail at 26. When the pattern holds, the Jump at 23 carries control over
  // PatternFail to the production at 29. SetNodeRack there gives the one-step path 1 the node
  // number 0.
  const std::vector<uint8_t> expected = {
      217, 0, 0,                                // 0 BeginRule 0
      17, 1, 1, 0, 0, 144, 0, 0, 0, 5, 0,       // 3 1.HasAttr
      191, 26, 0,                               // 14 JumpIfFalse PatternFail
      211, 0, 0,                                // 17 PushRuleAllowed 0
      191, 34, 0,                               // 20 JumpIfFalse RuleDone
      189, 29, 0,                               // 23 Jump RuleProduction
      189, 34, 0,                               // 26 PatternFail: Jump RuleDone
      192, 1, 1, 0,                             // 29 RuleProduction: SetNodeRack 1 as 0
      195,                                      // 33 RuleSucceed
      193,                                      // 34 RuleDone: Return
  };
  EXPECT_EQ(CompileTraversal(context), expected);
}

// The labels a buffer defines for the context's rules, then its code.
struct SLabelledCode {
  std::vector<std::string> labels;
  std::vector<uint8_t> code;
};

SLabelledCode CompileLabelled(CCompileContext& context) {
  CCompiledCodeBuffer buffer;
  buffer.GetPool().Assign(context.GetPool());
  buffer.CompileRuleList(context);
  SLabelledCode compiled;
  // The names are collected before ResolveBranches, which works through them and leaves the branch
  // list empty.
  for (uint32_t i = 0; i < buffer.GetDefinitionCount(); ++i) compiled.labels.push_back(Text(buffer.GetDefinedLabel(i)));
  buffer.ResolveBranches();
  EXPECT_EQ(buffer.GetStatus(), 0);
  compiled.code = Code(buffer);
  return compiled;
}

TEST(CompiledCodeBufferTest, EachBufferNumbersItsOwnLabelsSoRecompilingRepeatsThem) {
  CCompileContext context;
  CTupleSet first;
  first.Append(Tuple(kOpHasAttr, Path({1}), 144, 5));
  CTupleSet second;
  second.Append(Tuple(kOpGroupNode, Path({1}), 100));
  CCondition condition;
  condition.AppendSet(first);
  condition.AppendSet(second);
  CIntermediateRule rule;
  rule.SetCondition(condition);
  context.AddRule(rule);
  // The same context is compiled twice, each time into a new buffer. A counter kept outside the
  // buffer would give the second run other names.
  const SLabelledCode once = CompileLabelled(context);
  // Each alternative took a label number of its own.
  const std::vector<std::string> expected = {"Rule_0", "PatternFail_0", "PatternFail_1", "RuleProduction_0",
                                             "RuleDone_0"};
  EXPECT_EQ(once.labels, expected);
  const SLabelledCode again = CompileLabelled(context);
  EXPECT_EQ(again.labels, once.labels);
  EXPECT_EQ(again.code, once.code);
}

// Each emit sequence breaks the layout of an instruction; the last
// instruction is checked when the image resolves the branches.
TEST(CompiledCodeBufferTest, AnInstructionEmittedAgainstItsLayoutFailsTheBuffer) {
  using Emit = std::function<void(CCompiledCodeBuffer&)>;
  // The cases rely on these layouts: MoveNode takes one byte, SetNodeRack a path and then a byte,
  // PushConstant a word, and Return nothing.
  const std::pair<const char*, Emit> cases[] = {
      {"an operand without an instruction",
       [](CCompiledCodeBuffer& b) { b.EmitByte(0); b.EmitOpcode(kOpReturn); }},
      {"a word where a byte belongs", [](CCompiledCodeBuffer& b) { b.EmitOpcode(kOpMoveNode); b.EmitWord(1); }},
      {"a byte where a path belongs",
       [](CCompiledCodeBuffer& b) { b.EmitOpcode(kOpSetNodeRack); b.EmitByte(0); b.EmitByte(0); }},
      {"an operand too many", [](CCompiledCodeBuffer& b) { b.EmitOpcode(kOpReturn); b.EmitByte(0); }},
      {"an operand missing before the next instruction",
       [](CCompiledCodeBuffer& b) { b.EmitOpcode(kOpPushConstant); b.EmitOpcode(kOpReturn); }},
      {"an instruction left short at the end", [](CCompiledCodeBuffer& b) { b.EmitOpcode(kOpPushConstant); }},
      {"a code without an instruction", [](CCompiledCodeBuffer& b) { b.EmitOpcode(16); }},
      {"a branch of an opcode that does not jump",
       [](CCompiledCodeBuffer& b) {
         // End is defined, so the opcode is the only thing wrong here; a missing label would fail
         // with kStatusBadIndex instead.
         b.EmitBranch(kOpPushConstant, "End");
         b.DefineLabel("End");
         b.EmitOpcode(kOpReturn);
       }},
  };
  for (const auto& [what, emit] : cases) {
    SCOPED_TRACE(what);
    CCompiledCodeBuffer buffer;
    emit(buffer);
    EXPECT_EQ(buffer.BuildImage().GetLength(), 0u);
    EXPECT_EQ(buffer.GetStatus(), kStatusMalformedImage);
  }
  // The same instructions in their layouts build.
  CCompiledCodeBuffer buffer;
  buffer.EmitOpcode(kOpMoveNode);
  buffer.EmitByte(0);
  buffer.EmitOpcode(kOpSetNodeRack);
  buffer.EmitPath(Path({1, 2}));
  buffer.EmitByte(0);
  buffer.EmitBranch(kOpJump, "End");
  buffer.DefineLabel("End");
  buffer.EmitOpcode(kOpPushConstant);
  buffer.EmitWord(0);
  buffer.EmitOpcode(kOpReturn);
  EXPECT_NE(buffer.BuildImage().GetLength(), 0u);
  EXPECT_EQ(buffer.GetStatus(), 0);
}

TEST(CompiledCodeBufferTest, NodesAreNumberedInPathOrderAndAnnouncedHighestFirst) {
  CCompileContext context;
  const CTuple move = Tuple(kOpMoveNode, Path({2}));
  // The tests name the nodes as 2, 1.1, 1, but the numbers follow path order: 1 gets 0, 1.1 gets 1
  // and 2 gets 2.
  context.AddRule(Rule({Tuple(kOpGroupNode, Path({2}), 100), Tuple(kOpGroupNode, Path({1, 1}), 100),
                        Tuple(kOpGroupNode, Path({1}), 100)},
                       {move}));
  CCompiledCodeBuffer buffer;
  buffer.CompileRuleList(context);
  buffer.ResolveBranches();
  std::vector<CInstruction> racks;
  CInstruction moveInstruction;
  for (const CInstruction& instruction : Instructions(buffer)) {
    if (instruction[0] == kOpSetNodeRack) racks.push_back(instruction);
    if (instruction[0] == kOpMoveNode) moveInstruction = instruction;
  }
  // Each row is the opcode, the number of steps, the steps and the node number: 192, 2, 1, 1, 1 is
  // path 1.1 as node 1. The move names its node by that number instead of the path.
  const std::vector<CInstruction> expected = {{192, 1, 2, 2}, {192, 2, 1, 1, 1}, {192, 1, 1, 0}};
  EXPECT_EQ(racks, expected);
  EXPECT_EQ(moveInstruction, (CInstruction{kOpMoveNode, 2}));
}

TEST(CompiledCodeBufferTest, ActionsOnlyTuplesWriteNothingAmongPatternTests) {
  CCompileContext context;
  // Both opcodes belong to actions, so as tests they leave no bytes. BeginRule fills offsets 0 to
  // 2, and the byte at 3 is already the next instruction.
  context.AddRule(Rule({Tuple(kOpSetAttr, Path({1}), 144, 5), Tuple(kOpDisambiguate, Path({1}))}, {}));
  const std::vector<uint8_t> code = CompileTraversal(context);
  // BeginRule is followed at once by the alternative's PushRuleAllowed.
  ASSERT_GT(code.size(), 4u);
  EXPECT_EQ(code[3], 211);
}

TEST(CompiledCodeBufferTest, RemoveAllRefOfAnUntestedNodeCarriesIndex255) {
  CCompileContext context;
  // No test mentions node 1.5, so it has no number, and 255 takes the place of one.
  CTuple remove = Tuple(201, Path({1, 5}), 1);
  context.AddRule(Rule({Tuple(kOpGroupNode, Path({1}), 100)}, {remove}));
  CCompiledCodeBuffer buffer;
  buffer.CompileRuleList(context);
  buffer.ResolveBranches();
  bool found = false;
  for (const CInstruction& instruction : Instructions(buffer)) {
    if (instruction[0] == 201) found = instruction == CInstruction{201, 255, 1};
  }
  EXPECT_TRUE(found);
}

TEST(CompiledCodeBufferTest, ARuleTestingMoreThan254NodesIsRefused) {
  for (const uint32_t nodes : {254u, 255u}) {
    CCompileContext context;
    std::vector<CTuple> tests;
    // Each test has a one-step path of its own, so the number of tests is the number of nodes.
    // Step 255 still fits a byte, which leaves the node count as the only limit that is crossed.
    for (uint32_t n = 1; n <= nodes; ++n) tests.push_back(Tuple(kOpGroupNode, Path({static_cast<uint8_t>(n)}), 100));
    context.AddRule(Rule(tests, {}));
    CCompiledCodeBuffer buffer;
    buffer.CompileRuleList(context);
    EXPECT_EQ(buffer.GetStatus(), nodes == 254 ? 0 : kStatusTooMany) << nodes;
  }
}

TEST(CompiledCodeBufferTest, VerbFramesMatchParticlesAndDirectObjectsTogether) {
  CCompileContext context;
  const uint16_t direct = context.GetPool().AddValue(CTaggedValue(1051));
  const uint16_t indirect = context.GetPool().AddValue(CTaggedValue(1052));
  const auto part = [](uint8_t opcode, uint16_t value) {
    CTuple tuple;
    tuple.SetOpcode(opcode);
    tuple.SetValueIndex(value);
    return tuple;
  };
  context.AddRule(Rule({part(99, direct), part(101, direct), part(102, direct), part(102, indirect)},
                       {part(100, direct)}));
  context.AddRule(Rule({part(99, direct), part(102, direct)}, {part(100, direct)}));
  CCompiledCodeBuffer buffer;
  buffer.GetPool().Assign(context.GetPool());
  // Unlike CompileRuleList, this call writes an opening check ahead of the rules, which the first
  // four instructions show.
  buffer.CompileProcedureBody(context);
  buffer.ResolveBranches();
  ASSERT_EQ(buffer.GetStatus(), 0);
  const std::vector<CInstruction> code = Instructions(buffer);
  ASSERT_GE(code.size(), 5u);
  // Only statements run frames: anything else returns at once.
  EXPECT_EQ(code[0], (CInstruction{22, 0, 0, 0, 107, 0}));
  EXPECT_EQ(code[1][0], kOpJumpIfTrue);
  EXPECT_EQ(code[2], CInstruction{kOpReturn});
  EXPECT_EQ(code[3], CInstruction{106});
  std::vector<uint8_t> opcodes;
  for (const CInstruction& instruction : code) opcodes.push_back(instruction[0]);
  // Only opcodes are listed. In the first frame the 102 for the direct value turns into 108 right
  // after the particle test 101, the 102 for the indirect value stays, and 107 comes before 100.
  // The second frame has no 101, so its 102 stays and there is no 107. Each test is followed by
  // 191, JumpIfFalse.
  const std::vector<uint8_t> expected = {
      22, 190, 193, 106,
      // The particle frame: its Obj SX_Direct matches with the particle,
      // the other Obj stays, and the particle goes first of all actions.
      99, 191, 101, 191, 108, 191, 102, 191, 211, 191, 189, 189, 103, 107, 100, 104, 193,
      // Without a particle nothing changes.
      99, 191, 102, 191, 211, 191, 189, 189, 103, 100, 104, 193,
      193,
  };
  EXPECT_EQ(opcodes, expected);
}

TEST(CompiledCodeBufferTest, AnUndefinedLabelKeepsTheListsAndFailsTheImage) {
  CCompiledCodeBuffer buffer;
  buffer.DefineLabel("There");
  buffer.EmitBranch(kOpJump, "Nowhere");
  // The branch cannot be patched, so no image is made, and both lists keep their entry.
  EXPECT_EQ(buffer.BuildImage().GetLength(), 0u);
  EXPECT_EQ(buffer.GetStatus(), kStatusBadIndex);
  EXPECT_EQ(buffer.GetBranchCount(), 1u);
  EXPECT_EQ(buffer.GetDefinitionCount(), 1u);
}

TEST(CompiledCodeBufferTest, ResolvingTwiceChangesNothingTheSecondTime) {
  CCompiledCodeBuffer buffer;
  buffer.EmitBranch(kOpJump, "End");
  buffer.DefineLabel("End");
  buffer.EmitOpcode(kOpReturn);
  buffer.ResolveBranches();
  // The jump takes three bytes, so End is at offset 3. The first pass empties the branch list, and
  // the second therefore finds nothing to patch.
  EXPECT_EQ(Code(buffer), (std::vector<uint8_t>{189, 3, 0, 193}));
  EXPECT_EQ(buffer.GetBranchCount(), 0u);
  buffer.ResolveBranches();
  EXPECT_EQ(buffer.GetStatus(), 0);
  EXPECT_EQ(Code(buffer), (std::vector<uint8_t>{189, 3, 0, 193}));
}

TEST(CompiledCodeBufferTest, ALabelListHolds32000Entries) {
  CRecordingMessageHook messages;
  CCompiledCodeBuffer buffer;
  for (uint32_t i = 0; i < 32000; ++i) buffer.DefineLabel(MakeLabel("L", i));
  EXPECT_EQ(buffer.GetStatus(), 0);
  EXPECT_EQ(buffer.GetDefinitionCount(), 32000u);
  // One entry over the limit drops the whole list and reports once.
  buffer.DefineLabel("OneTooMany");
  EXPECT_EQ(buffer.GetStatus(), kStatusTooMany);
  EXPECT_EQ(buffer.GetDefinitionCount(), 0u);
  EXPECT_EQ(messages.Messages(), std::vector<std::string>{"definition list too large"});
}

TEST(CompiledCodeBufferTest, CodePastTheCeilingFailsTheBuffer) {
  CCompiledCodeBuffer buffer;
  // Return is a single byte, so the loop fills the code to exactly kMaxCodeLength before the one
  // extra opcode fails.
  for (uint32_t i = 0; i < CObjectCode::kMaxCodeLength; ++i) buffer.EmitOpcode(kOpReturn);
  EXPECT_EQ(buffer.GetStatus(), 0);
  buffer.EmitOpcode(kOpReturn);
  EXPECT_EQ(buffer.GetStatus(), kStatusTooMany);
  EXPECT_EQ(buffer.BuildImage().GetLength(), 0u);
}

TEST(CompiledCodeBufferTest, AFailedListAllocationFailsTheBuffer) {
  CCompiledCodeBuffer buffer;
  // The code buffer comes first; the branch list fails.
  CAllocationFailures::Arm(kCompilerAllocations, 1, 1);
  // EmitBranch writes the opcode, then enters the branch in its list, and only after that writes
  // the two operand bytes; a failure in the middle leaves a length of 1.
  buffer.EmitBranch(kOpJump, "End");
  // Switched off by hand, since these tests have no fixture to do it at teardown.
  CAllocationFailures::Arm(kCompilerAllocations, 0);
  EXPECT_EQ(buffer.GetStatus(), kStatusOutOfMemory);
  // Only the opcode was written.
  EXPECT_EQ(buffer.GetCodeLength(), 1u);
}

}  // namespace compiled_code_buffer_test
