// What the machine remembers of its tests: byte-identical instructions
// share a class, a remembered answer never outlives a change of the tree,
// and the jumps a test carries out itself count and stop as the machine's
// own loop would.
#include <gtest/gtest.h>

#include <string>

#include "InstructionFixtures.h"

namespace test_memo_test {

using namespace instruction_fixtures;

// The top level's texts and children, as "a b c(c1 c2)".
std::string Names(const CObjectRef& node) {
  std::string text;
  for (CObjectRef child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    if (!text.empty()) text += " ";
    text += Text(child.GetText());
    if (!child.GetFirstChild().IsEmpty()) text += "(" + Names(child) + ")";
  }
  return text;
}

TEST(TestMemoTest, ByteIdenticalInstructionsShareAClassAndAChangedCodeIsWalkedAgain) {
  const uint8_t bytes[] = {
      kOpGroupNode, 1, 1, 0, 0, 56, 0,  // 0: 1.GroupNode(String)
      kOpJumpIfFalse, 0, 0,             // 7
      kOpGroupNode, 1, 1, 0, 0, 56, 0,  // 10: the same test again
      kOpGroupNode, 1, 2, 0, 0, 56, 0,  // 17: another node
      kOpReturn,                        // 24
  };
  CObjectCode code;
  ASSERT_TRUE(code.AppendCode(bytes, sizeof bytes));
  const uint16_t* classes = code.GetInstructionClasses();
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(classes[0], classes[10]);
  EXPECT_NE(classes[0], classes[17]);
  EXPECT_NE(classes[0], classes[7]);
  EXPECT_NE(classes[24], 0);
  EXPECT_EQ(classes[1], 0) << "an operand byte starts no instruction";
  EXPECT_EQ(code.GetInstructionClassCount(), 5u);

  // An opcode whose operands pass the end: nothing from there on.
  const uint8_t cut[] = {kOpGroupNode, 1};
  ASSERT_TRUE(code.AppendCode(cut, sizeof cut));
  classes = code.GetInstructionClasses();
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(classes[0], classes[10]);
  EXPECT_EQ(classes[25], 0);
}

// Two disjuncts of one rule that share their first test, as the compiler
// writes them, then a second rule: "a" fails or passes, "b" and "c" are
// the disjuncts' own tests.
struct SDisjuncts {
  CCode code;
  uint16_t firstA = 0;
  uint16_t firstB = 0;
  uint16_t secondC = 0;
  uint16_t nextRule = 0;
};

void Test(CCode& code, uint8_t step) {
  code.Op(kOpGroupNode).Path({1, step}).NoObject().Word(kNodeKindString);
}

void WriteDisjuncts(SDisjuncts& d, bool joinInside) {
  CCode& c = d.code;
  c.Op(kOpBeginRule).Word(0);
  d.firstA = c.Here();
  Test(c, 1);
  const uint16_t fail1 = c.JumpForward(kOpJumpIfFalse);
  d.firstB = c.Here();
  Test(c, 2);
  const uint16_t fail2 = c.JumpForward(kOpJumpIfFalse);
  const uint16_t produce1 = c.JumpForward(kOpJump);
  c.Patch(fail1, c.Here());
  c.Patch(fail2, c.Here());
  Test(c, 1);
  const uint16_t fail3 = c.JumpForward(kOpJumpIfFalse);
  d.secondC = c.Here();
  Test(c, 3);
  const uint16_t fail4 = c.JumpForward(kOpJumpIfFalse);
  // A jump to the first disjunct's "b": whether "a" passed is unknown there.
  c.Patch(produce1, joinInside ? d.firstB : c.Here());
  c.PushStr("x").Op(kOpAddStringNode);
  c.Patch(fail3, c.Here());
  c.Patch(fail4, c.Here());
  d.nextRule = c.Here();
  c.Op(kOpBeginRule).Word(1).Return();
}

TEST(TestMemoTest, AFailureSkipsTheDisjunctsThatRepeatWhatItSettled) {
  SDisjuncts plain;
  WriteDisjuncts(plain, false);
  CObjectCode code;
  const CBlockDyn image = plain.code.Build();
  ASSERT_TRUE(code.ReadImage(image));
  const uint16_t* failures = code.GetFailureTargets();
  ASSERT_NE(failures, nullptr);
  // "a" false: the second disjunct asks "a" again and fails the same way;
  // the next rule's mark is passed over, and its number taken.
  EXPECT_EQ(failures[plain.firstA], plain.nextRule + 3);
  EXPECT_EQ(code.GetFailureRules()[plain.firstA], 2);
  // "b" false after "a" passed: the second disjunct goes on at "c".
  EXPECT_EQ(failures[plain.firstB], plain.secondC);
  EXPECT_EQ(code.GetFailureRules()[plain.firstB], 0);
  // "c" fails to the next rule, past its mark.
  EXPECT_EQ(failures[plain.secondC], plain.nextRule + 3);

  SDisjuncts joined;
  WriteDisjuncts(joined, true);
  CObjectCode joinedCode;
  const CBlockDyn joinedImage = joined.code.Build();
  ASSERT_TRUE(joinedCode.ReadImage(joinedImage));
  failures = joinedCode.GetFailureTargets();
  ASSERT_NE(failures, nullptr);
  EXPECT_EQ(failures[joined.firstA], joined.nextRule + 3);
  // A jump leads to "b": its failure leaves "a" to be asked again.
  EXPECT_EQ(failures[joined.firstB], 0);
}

// c(c1 c2 c3) with the working cursor on c: 1.3 is c3 until it is moved.
TEST(TestMemoTest, ATestAskedAgainAfterTheTreeChangedAnswersAnew) {
  CCode main;
  const auto c3IsAString = [&] { main.Op(kOpGroupNode).Path({1, 3}).NoObject().Word(kNodeKindString); };
  c3IsAString();
  const uint16_t noC3 = main.JumpForward(kOpJumpIfFalse);
  // Asked again at once: the same answer, from the memo.
  c3IsAString();
  const uint16_t lost = main.JumpForward(kOpJumpIfFalse);
  main.Op(kOpSetNodeRack).Path({1, 3}).Byte(0).Op(kOpMoveNode).Byte(0);
  // c3 has left c: the same instruction must now answer false.
  c3IsAString();
  const uint16_t fresh = main.JumpForward(kOpJumpIfFalse);
  main.PushStr("stale").Op(kOpAddStringNode).Return();
  main.Patch(fresh, main.Here());
  main.PushStr("fresh").Op(kOpAddStringNode).Return();
  main.Patch(noC3, main.Here());
  main.Patch(lost, main.Here());
  main.PushStr("wrong").Op(kOpAddStringNode).Return();

  SMachine run;
  const CObjectRef root = machine_fixtures::MakeTree({"a", "b", "c(c1,c2,c3)"});
  EXPECT_EQ(run.Run(main, root), 0);
  EXPECT_EQ(Names(root), "a b c(c1 c2) c3 fresh");
}

// The same code under the machine's own table (memo and fused jumps) and
// under a copy of it (neither): the same tree, status and instruction count.
TEST(TestMemoTest, RememberedAnswersAndFusedJumpsCountAsTheInstructionsTheyStandFor) {
  const auto build = [](CCode& main) {
    for (int round = 0; round < 3; ++round) {
      main.Op(kOpBeginRule).Word(round);
      main.Op(kOpGroupNode).Path({1, 1}).NoObject().Word(kNodeKindString);
      const uint16_t next = main.JumpForward(kOpJumpIfFalse);
      main.Op(kOpGlobalEqual).Word(3).Word(0);
      const uint16_t skip = main.JumpForward(kOpJumpIfFalse);
      main.Op(kOpPunctNode).Path({1, 2}).NoObject().Word(2);
      main.Patch(skip, main.Here());
      main.Op(kOpNotGroupNode).Path({1, 2}).NoObject().Word(kNodeKindString);
      main.Patch(next, main.Here());
      main.PushStr("x").Op(kOpAddStringNode);
    }
    main.Return();
  };
  int32_t counts[2] = {};
  std::string trees[2];
  for (const bool ownTable : {true, false}) {
    CCode main;
    build(main);
    const CInstructionHandlerTable copy = DefaultInstructionHandlers();
    SMachine run(CWordAnalyserRef(), CWordAnalyserRef(),
                 ownTable ? DefaultInstructionHandlers() : copy);
    const CObjectRef root = machine_fixtures::MakeTree({"a", "b", "c(c1,c2)"});
    EXPECT_EQ(run.Run(main, root), 0);
    counts[ownTable] = run.machine->GetInstructionCount();
    trees[ownTable] = Names(root);
  }
  EXPECT_EQ(counts[0], counts[1]);
  EXPECT_EQ(trees[0], trees[1]);
  EXPECT_GE(counts[1], 20);
}

// A test and its jump that loop on themselves run inside the test's
// handler: the run still stops at the instruction limit, with status 500.
TEST(TestMemoTest, ALoopOfRememberedTestsStopsAtTheInstructionLimit) {
  CCode main;
  const uint16_t loop = main.Here();
  main.Op(kOpGroupNode).Path({1, 1}).NoObject().Word(kNodeKindPunct);
  main.Op(kOpJumpIfFalse).Word(loop);
  main.Return();
  SMachine run;
  EXPECT_EQ(run.Run(main, machine_fixtures::MakeTree({"a", "c(c1)"})), kRuleStatusRunaway);
  EXPECT_EQ(run.machine->GetInstructionCount(), CRuleMachine::kInstructionLimit);
}

}  // namespace test_memo_test
