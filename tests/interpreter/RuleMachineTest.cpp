// The bytecode machine over hand-assembled procedures: what each procedure
// kind visits, how rule guards restart a body, the single-rule result, the
// instruction limit and the progress callback, stepping, calls and the
// refusal of every kind of bad code.
#include "interpreter/machine/RuleMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MachineFixtures.h"
#include "support/RecordingMessageHook.h"

namespace rule_machine_test {

using namespace machine_fixtures;

// Joins the entries with single spaces, so that a whole order of visits is compared, and printed
// on failure, as one string.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// A body that records its node and returns.
CBlockDyn RecordAndReturn(uint8_t kind, const char* name) {
  // For the kinds that walk, Return ends the pass on one node and the machine runs the body again
  // on the next. One record in the body therefore gives one entry for each node visited.
  CAssembler code(kind, name);
  code.Op(kRecordOp).Return();
  return code.Build();
}

struct SKindCase {
  const char* what;
  uint8_t kind;
  // "b(b1,b2)" is a node b with the children b1 and b2.
  std::vector<std::string> tree;
  const char* visits;
};

TEST(RuleMachineTest, EachProcedureKindVisitsItsNodesInOrder) {
  // The tree with children under b separates the two traversals: the depth traversal goes down
  // into b before it reaches c, giving "a b b1 b2 c", while the top traversal passes from b
  // straight to c.
  const SKindCase cases[] = {
      {"a plain procedure works on the last child once", kProcedurePlain, {"a", "b", "c"}, "c"},
      {"a keyed rule as a plain procedure", kProcedureKeyedRule, {"a", "b", "c"}, "c"},
      {"depth traversal in pre-order", kProcedureDepthTraverse, {"a", "b(b1,b2)", "c"},
       "a b b1 b2 c"},
      {"right reduce from the last child to the first", kProcedureRightReduce, {"a", "b", "c"},
       "c b a"},
      {"top traversal along the siblings only", kProcedureTopTraverse, {"a", "b(b1,b2)", "c"},
       "a b c"},
      {"a verb-frame procedure walks as a depth traversal", kProcedureVerbFrame, {"a", "b(b1)"},
       "a b b1"},
      {"a reduce set walks as right reduce", kProcedureReduceSet, {"a", "b"}, "b a"},
      {"a root without children: one pass on no node", kProcedureDepthTraverse, {}, "-"},
  };
  for (const SKindCase& c : cases) {
    SCOPED_TRACE(c.what);
    CRecorder recorder;
    CImageRuleBase rules;
    rules.Put("main", RecordAndReturn(c.kind, "main"));
    SRun run(recorder);
    ASSERT_TRUE(run.machine->Begin({}, &rules, "main", MakeTree(c.tree), false));
    EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
    EXPECT_EQ(run.machine->GetStatus(), 0);
    EXPECT_EQ(Joined(Visits()), c.visits);
  }
}

TEST(RuleMachineTest, MainThatReturnsEndsTheRunCleanly) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  // The comparison is true, so the jump back to 0 is not taken. Were it false, the code would loop
  // from the start until the instruction limit and end with status 500 instead of 0.
  main.PushInt(3).PushInt(3).Op(kOpCompareEqual).Jump(kOpJumpIfFalse, 0).Return();
  rules.Put(main, "main");
  SRun run;
  // False is the answer of a run that finished normally without the single-rule flag; errors are
  // told by the status and not by this result.
  EXPECT_FALSE(run.machine->RunRuleset({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(run.machine->GetStatus(), 0);
  EXPECT_EQ(run.machine->GetRunState(), 3);
  EXPECT_EQ(Text(run.machine->GetStatusText()), "Finished");
}

// Rules 1 to 3 each record; rule 2 succeeds. After the success the body
// restarts on the same node with rule 3 as the first allowed one.
TEST(RuleMachineTest, RuleSucceedRestartsTheBodyAfterTheRuleThatSucceeded) {
  CRecorder recorder;
  CImageRuleBase rules;
  CAssembler walk(kProcedureTopTraverse, "main");
  uint16_t skip = 0;
  for (uint16_t rule = 1; rule <= 3; ++rule) {
    // The jump taken when a rule is not allowed is aimed at the guard of the next rule, whose
    // address is known just now. The jump of rule 3 is patched after the loop and lands on Return.
    if (rule > 1) walk.Patch(skip, walk.Here());
    walk.Op(kOpPushRuleAllowed).Word(rule);
    skip = walk.JumpForward(kOpJumpIfFalse);
    walk.Op(kRecordOp);
    if (rule == 2) walk.Op(kOpRuleSucceed);
  }
  walk.Patch(skip, walk.Here());
  walk.Return();
  rules.Put(walk, "main");
  SRun run(recorder);
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", MakeTree({"a", "b"}), false));
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
  // On a, rules 1 and 2 record and rule 2 succeeds. The second pass skips both, records 3 and
  // returns. The walk then goes on to b with rule 1 allowed again, so the same three entries
  // repeat there.
  EXPECT_EQ(Joined(Visits()), "1a 2a 3a 1b 2b 3b");
}

TEST(RuleMachineTest, ReduceSetRunsItsRightReduceOnceOnItsOwnNode) {
  CRecorder recorder;
  CImageRuleBase rules;
  CAssembler set(kProcedureReduceSet, "main");
  set.Op(kRecordOp).Call("reduce").Return();
  rules.Put(set, "main");
  // Succeeds the first time only: the reduce set then starts over.
  CAssembler reduce(kProcedureRightReduce, "reduce");
  // The operation kOnceOp pushes a true value on its first run and a false one afterwards, so the
  // second pass jumps over RuleSucceed to Return.
  reduce.Op(kRecordOp).Op(kOnceOp);
  const uint16_t skip = reduce.JumpForward(kOpJumpIfFalse);
  reduce.Op(kOpRuleSucceed);
  reduce.Patch(skip, reduce.Here());
  reduce.Return();
  rules.Put(reduce, "reduce");
  SRun run(recorder);
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", MakeTree({"a", "b"}), false));
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(run.machine->GetStatus(), 0);
  // The set records b and calls reduce, whose success starts the set over on b, which gives "b
  // reduce:b" twice. The set then moves to a. No reduce:a stands right after a reduce:b, so the
  // called right reduce did not walk on by itself but stayed on the set's node.
  EXPECT_EQ(Joined(Visits()), "b reduce:b b reduce:b a reduce:a");
}

TEST(RuleMachineTest, SingleRuleFlagMakesTheFirstSuccessTheRunsResult) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Call("sub").Return();
  rules.Put(main, "main");
  CAssembler sub(kProcedureDepthTraverse, "sub");
  // The guard is what ends the normal run: after the success rule 1 is no longer allowed, so the
  // restarted body jumps to Return. Without it each restart would succeed again.
  sub.Op(kOpPushRuleAllowed).Word(1);
  const uint16_t skip = sub.JumpForward(kOpJumpIfFalse);
  sub.Op(kOpRuleSucceed);
  sub.Patch(skip, sub.Here());
  sub.Return();
  rules.Put(sub, "sub");
  SRun single;
  // The success happens in sub, not in main, and still becomes the result of the whole run.
  EXPECT_TRUE(single.machine->RunRuleset({}, &rules, "main", MakeTree({"a"}), true));
  EXPECT_EQ(single.machine->GetStatus(), 0);
  EXPECT_EQ(single.machine->GetRunState(), 3);
  // Without the flag the same success restarts the traversal instead.
  SRun normal;
  EXPECT_FALSE(normal.machine->RunRuleset({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(normal.machine->GetStatus(), 0);
  EXPECT_EQ(normal.machine->GetRunState(), 3);
}

struct SProgress {
  // Set once the machine exists and before it runs, since NoteProgress reads the count through it.
  CRuleMachine* machine = nullptr;
  std::vector<int32_t> counts;
};

void NoteProgress(void* argument) {
  // The argument is the SProgress whose address was given together with the callback.
  auto* progress = static_cast<SProgress*>(argument);
  progress->counts.push_back(progress->machine->GetInstructionCount());
}

TEST(RuleMachineTest, RunawayLoopStopsAtTheInstructionLimitWithProgressCalls) {
  CRecordingMessageHook messages;
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  // The jump goes to itself, so each round is one instruction and the final count must equal the
  // limit exactly.
  main.Jump(kOpJump, 0);
  rules.Put(main, "main");
  SProgress progress;
  // The callback needs the address of progress when the machine is built, and progress needs the
  // machine, so the pointer is filled in afterwards.
  SRun run(CRuleMachine::kRunNormal, SProgressCallback{&NoteProgress, &progress});
  progress.machine = run.machine.get();
  EXPECT_FALSE(run.machine->RunRuleset({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(run.machine->GetStatus(), 500);
  EXPECT_EQ(run.machine->GetInstructionCount(), 20000000);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0], "Engine could not finish translation of sentence");
  // Checked with ASSERT because the four lines below index the vector.
  ASSERT_GE(progress.counts.size(), 4u);
  EXPECT_EQ(progress.counts[0], 512);
  EXPECT_EQ(progress.counts[1], 2048);
  EXPECT_EQ(progress.counts[2], 2560);
  EXPECT_EQ(progress.counts[3], 4096);
  // Two calls in every 2048 instructions, and 20,000,000 = 9765 * 2048 +
  // 1280, whose rest holds one more (at 512).
  EXPECT_EQ(progress.counts.size(), 9765u * 2 + 1);
}

TEST(RuleMachineTest, SteppingRunsOneInstructionPerContinue) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.PushInt(1).PushInt(1).Op(kOpCompareEqual).Jump(kOpJumpIfFalse, 0).Return();
  rules.Put(main, "main");
  SRun stepping(CRuleMachine::kRunStepping);
  ASSERT_TRUE(stepping.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix.
  // The text already names main before the first instruction has run.
  EXPECT_EQ(Text(stepping.machine->GetStatusText()).rfind("Ruleset: main        Rule #0\n", 0), 0u);
  // An instruction that pushes a value takes 3 bytes, an opcode and a 2-byte index, and so does a
  // jump; the comparison takes 1. The addresses after each step are therefore 3, 6, 7 and 10, and
  // the fifth step runs the Return at 10.
  const uint32_t pcs[] = {3, 6, 7, 10};
  for (const uint32_t pc : pcs) {
    // Each pc is the next instruction's: exactly one ran.
    EXPECT_EQ(stepping.machine->Continue(1), CRuleMachine::kPaused);
    EXPECT_EQ(stepping.machine->GetCurrentFrame()->pc, pc);
  }
  EXPECT_EQ(stepping.machine->Continue(1), CRuleMachine::kEnded);
  // A normal run ignores the step mode.
  SRun normal;
  ASSERT_TRUE(normal.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(normal.machine->Continue(1), CRuleMachine::kEnded);
  EXPECT_EQ(normal.machine->GetInstructionCount(), 5);
}

// Mode 2 pauses when the traversal's body restarts; mode 3 only when the
// traversal has ended and its caller goes on.
TEST(RuleMachineTest, StepModesTwoAndThreePauseAtRestartsAndReturns) {
  CRecorder recorder;
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Call("walk").Return();
  rules.Put(main, "main");
  CAssembler walk(kProcedureTopTraverse, "walk");
  walk.Op(kRecordOp).Return();
  rules.Put(walk, "walk");
  SRun run(recorder, CRuleMachine::kRunStepping);
  const CObjectRef root = MakeTree({"a", "b", "c"});
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", root, false));
  // The one instruction run here is main's Call, so the pause falls inside walk before it has
  // recorded anything.
  ASSERT_EQ(run.machine->Continue(1), CRuleMachine::kPaused);
  EXPECT_EQ(Text(run.machine->GetCurrentRulesetName()), "walk");
  ASSERT_EQ(run.machine->Continue(2), CRuleMachine::kPaused);
  EXPECT_EQ(Joined(Visits()), "walk:a");
  // The body has returned on a and is about to start on b, the root's second child, so the current
  // path is already that of b.
  EXPECT_EQ(Text(run.machine->GetCurrentNodePath().Format()), Text(root.GetPathTo(root.GetChild(2)).Format()));
  // The restart on c does not pause in this mode: both b and c are recorded before main is current
  // again.
  ASSERT_EQ(run.machine->Continue(3), CRuleMachine::kPaused);
  EXPECT_EQ(Joined(Visits()), "walk:a walk:b walk:c");
  EXPECT_EQ(Text(run.machine->GetCurrentRulesetName()), "main");
  // main has no caller to go on, so its return ends the run instead of pausing.
  EXPECT_EQ(run.machine->Continue(3), CRuleMachine::kEnded);
}

TEST(RuleMachineTest, BreakRulesetPausesAtTheCalledProceduresEntry) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  // The push takes bytes 0 to 2 and the jump bytes 3 to 5, so target 6 is the Call. The call is
  // reached whether or not the jump is taken.
  main.PushInt(1).Op(kOpJumpIfTrue).Word(6).Call("sub").Return();
  rules.Put(main, "main");
  CAssembler sub(kProcedurePlain, "sub");
  sub.PushInt(0).Op(kOpJumpIfTrue).Word(0).Return();
  rules.Put(sub, "sub");
  SRun run(CRuleMachine::kRunStepping);
  // Names the procedure to stop at, and is set before Begin.
  run.machine->SetSessionText("sub");
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  // Mode 0 does not step, so the pause comes from the name alone. At pc 0 no instruction of sub
  // has run yet.
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kPaused);
  EXPECT_EQ(Text(run.machine->GetCurrentRulesetName()), "sub");
  EXPECT_EQ(run.machine->GetCurrentFrame()->pc, 0u);
}

TEST(RuleMachineTest, MissingProceduresAreNamedAndEndTheRun) {
  CRecordingMessageHook messages;
  CImageRuleBase rules;
  SRun begin;
  // Begin opens main's frame itself and so fails at once when main is absent. A missing callee is
  // noticed when the Call runs, which is why the second Begin succeeds and the error appears in
  // Continue.
  EXPECT_FALSE(begin.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(begin.machine->GetStatus(), 5001);
  CAssembler main(kProcedurePlain, "main");
  main.Call("missing").Return();
  rules.Put(main, "main");
  SRun call;
  ASSERT_TRUE(call.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(call.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(call.machine->GetStatus(), 5001);
  EXPECT_EQ(messages.Messages(),
            (std::vector<std::string>{"Ruleset not found: main", "Ruleset not found: missing"}));
}

TEST(RuleMachineTest, BadBeginArgumentsAndASecondBeginAreRefused) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Return();
  rules.Put(main, "main");
  // Each refusal gets a machine of its own, so a status of 10 cannot be left over from the case
  // before.
  SRun noRules;
  EXPECT_FALSE(noRules.machine->Begin({}, nullptr, "main", MakeTree({"a"}), false));
  EXPECT_EQ(noRules.machine->GetStatus(), 10);
  SRun noName;
  EXPECT_FALSE(noName.machine->Begin({}, &rules, "", MakeTree({"a"}), false));
  EXPECT_EQ(noName.machine->GetStatus(), 10);
  SRun noRoot;
  EXPECT_FALSE(noRoot.machine->Begin({}, &rules, "main", CObjectRef(), false));
  EXPECT_EQ(noRoot.machine->GetStatus(), 10);
  SRun twice;
  ASSERT_TRUE(twice.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  // The arguments are the same valid ones as in the first call, so the refusal is due to the
  // machine having begun already.
  EXPECT_FALSE(twice.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(twice.machine->GetStatus(), 10);
}

TEST(RuleMachineTest, UnreadableImageIsRefusedAndNotCached) {
  CRecordingMessageHook messages;
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Return();
  const CBlockDyn image = main.Build();
  // The image lacks its last byte. The procedure is thus present in the rule base but cannot be
  // read, and Begin ends with the same status as for a missing one.
  rules.Put("main", CBlockDyn::FromBytes(image.GetData(), image.GetLength() - 1));
  SRun run;
  EXPECT_FALSE(run.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(run.machine->GetStatus(), 5001);
  // A failed load must leave no entry behind, or a later frame could be given it instead of
  // fetching again.
  EXPECT_EQ(run.cache.GetCount(), 0u);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].find("main"), std::string::npos);
}

TEST(RuleMachineTest, SelfCallingProcedureStopsAtTheDepthLimit) {
  CRecordingMessageHook messages;
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  // Each Call opens another frame of main before its Return is reached, so the chain just grows.
  // Status and message are those of the instruction limit; the depth check below shows which limit
  // was met.
  main.Call("main").Return();
  rules.Put(main, "main");
  SRun run;
  EXPECT_FALSE(run.machine->RunRuleset({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(run.machine->GetStatus(), 500);
  EXPECT_EQ(run.machine->GetCurrentFrame()->GetDepth(), CRuleMachine::kMaxCallDepth);
  EXPECT_EQ(messages.Messages(),
            std::vector<std::string>{"Engine could not finish translation of sentence"});
}

// Each case is the whole code of main; every one must stop with status 5
// and leave nothing for the sanitizers to find.
struct SBadCodeCase {
  const char* what;
  std::vector<uint8_t> code;
};

int32_t ReadPathAndRack(CMachineRegisters& registers) {
  // Reads the two operands and does nothing with them, so a case that uses this handler depends on
  // the operand checks alone. The path comes first, and if it is refused the rack number is not
  // read.
  CPatternPath path;
  uint8_t rack = 0;
  return registers.ReadPatternPath(path) && registers.ReadRack(rack) ? kGoOn
                                                                     : registers.BadCode();
}

// The machine's handlers with ReadPathAndRack standing in for kPathOp.
constexpr uint8_t kPathOp = 176;
CInstructionHandlerTable PathAndRackHandlers() {
  // A copy, so the replaced entry does not reach the table the other tests use.
  CInstructionHandlerTable handlers = DefaultInstructionHandlers();
  handlers[kPathOp] = &ReadPathAndRack;
  return handlers;
}

TEST(RuleMachineTest, BadCodeStopsTheRunWithStatusFive) {
  const CInstructionHandlerTable handlers = PathAndRackHandlers();
  // Just the length is wrong here: 49 steps are announced and present, followed by rack number 0
  // and a Return, so the limit of 48 is what must stop it.
  std::vector<uint8_t> longPath = {kPathOp, 49};
  longPath.insert(longPath.end(), 49, 1);
  longPath.push_back(0);
  longPath.push_back(kOpReturn);
  // The operand cases differ in where reading fails. "pattern path past the end" announces 5 steps
  // and has 2, whereas "rack number above 31" has an empty path, which is accepted, so that 32 is
  // the value refused.
  const SBadCodeCase cases[] = {
      {"undefined opcode", {16, kOpReturn}},
      {"named opcode without a handler", {kOpSynthEquals, kOpReturn}},
      {"opcode above the table", {230, kOpReturn}},
      {"jump target past the end", {kOpJump, 200, 0}},
      {"operand cut off by the end", {kOpPushConstant, 1}},
      {"value index beyond the pool", {kOpPushConstant, 9, 0, kOpReturn}},
      {"compare on an empty stack", {kOpCompareEqual, kOpReturn}},
      {"conditional jump on an empty stack", {kOpJumpIfFalse, 0, 0, kOpReturn}},
      {"six pushes", {kOpPushConstant, 0, 0, kOpPushConstant, 0, 0, kOpPushConstant, 0, 0,
                      kOpPushConstant, 0, 0, kOpPushConstant, 0, 0, kOpPushConstant, 0, 0,
                      kOpReturn}},
      {"running off the end of the code", {kOpPushConstant, 0, 0}},
      {"pattern path above 48 steps", longPath},
      {"pattern path past the end", {kPathOp, 5, 1, 1}},
      {"rack number above 31", {kPathOp, 0, 32, kOpReturn}},
  };
  for (const SBadCodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    CImageRuleBase rules;
    CAssembler main(kProcedurePlain, "main");
    // The bytes are written one by one and no Return is added, so a case can end in the middle of
    // an instruction.
    for (const uint8_t byte : c.code) main.Byte(byte);
    rules.Put(main, "main");
    SRun run(CRuleMachine::kRunNormal, {}, handlers);
    // Begin accepts the code; what is wrong with it shows when the instruction is run.
    ASSERT_TRUE(run.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
    EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
    EXPECT_EQ(run.machine->GetStatus(), 5);
    // The text tells that the run is over, not that it went well; that is told by the status.
    EXPECT_EQ(Text(run.machine->GetStatusText()), "Finished");
  }
}

// The slot names the innermost frame after every exit, bad code included,
// so that the machine's owner frees the whole chain, each frame once.
TEST(RuleMachineTest, BadCodeInACalledProcedureLeavesTheWholeChainToFree) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Call("sub").Return();
  rules.Put(main, "main");
  CAssembler sub(kProcedureTopTraverse, "sub");
  sub.Call("leaf").Return();
  rules.Put(sub, "sub");
  CAssembler leaf(kProcedurePlain, "leaf");
  // Opcode 16 lies below the range that has handlers. At that moment main, sub and leaf are all
  // waiting to return, so the chain holds three frames and leaf has depth 3.
  leaf.Op(16).Return();
  rules.Put(leaf, "leaf");
  SRun run;
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", MakeTree({"a", "b"}), false));
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(run.machine->GetStatus(), 5);
  EXPECT_EQ(Text(run.machine->GetCurrentRulesetName()), "leaf");
  EXPECT_EQ(run.machine->GetCurrentFrame()->GetDepth(), 3u);
}

TEST(RuleMachineTest, RackNumberThirtyOneAndAFullPathAreAccepted) {
  const CInstructionHandlerTable handlers = PathAndRackHandlers();
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  // 48 steps and rack number 31 are the largest values accepted; 49 and 32 are refused among the
  // bad codes. The handler must also leave the pc exactly behind the 31, or a byte other than
  // Return would be run next.
  main.Op(kPathOp).Byte(48);
  for (int i = 0; i < 48; ++i) main.Byte(1);
  main.Byte(31).Return();
  rules.Put(main, "main");
  SRun run(CRuleMachine::kRunNormal, {}, handlers);
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(run.machine->GetStatus(), 0);
}

TEST(RuleMachineTest, OnlyOpcodesOfTheInstructionRangeHaveHandlers) {
  const CInstructionHandlerTable& handlers = DefaultInstructionHandlers();
  for (int opcode = 0; opcode < 256; ++opcode) {
    // Opcodes 17 to 218 are skipped and not required to have a handler, since some named ones,
    // such as kOpSynthEquals, have none.
    if (opcode >= 17 && opcode <= 218) continue;
    EXPECT_EQ(handlers[opcode], nullptr) << opcode;
  }
}

}  // namespace rule_machine_test
