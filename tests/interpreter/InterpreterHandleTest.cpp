// The counted handle on a machine, and what the rule debugger reads from a
// paused run: the status text, the current and the tested node.
#include <gtest/gtest.h>

#include "model/rules/TreePath.h"
#include "support/MachineFixtures.h"

namespace interpreter_handle_test {

using namespace machine_fixtures;

TEST(InterpreterHandleTest, HandleWithoutMachineAnswersEmptyAndKeepsNoBreakName) {
  const CRuleInterpreterHandle empty;
  empty.SetSessionText("main");
  EXPECT_EQ(Text(empty.GetSessionText()), "");
  CImageRuleBase rules;
  EXPECT_FALSE(empty.RunRuleset({}, &rules, "main", MakeTree({"a"}), false));
  // A second empty handle sees nothing of what the first was told.
  const CRuleInterpreterHandle other;
  EXPECT_EQ(Text(other.GetSessionText()), "");
}

TEST(InterpreterHandleTest, HandleRunsItsMachineAndSharesTheBreakName) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Op(kOpRuleSucceed).Return();
  rules.Put(main, "main");
  CSentenceContextRef context;
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  const CRuleInterpreterHandle handle = MakeRuleInterpreterHandle(
      CRuleMachine::kRunNormal, CWordAnalyserRef(), CWordAnalyserRef(), &context, &cache, &second, {});
  ASSERT_FALSE(handle.IsNull());
  const CRuleInterpreterHandle copy = handle;
  copy.SetSessionText("sub");
  EXPECT_EQ(Text(handle.GetSessionText()), "sub");
  EXPECT_TRUE(handle.RunRuleset({}, &rules, "main", MakeTree({"a"}), true));
  EXPECT_EQ(Text(copy.GetStatusText()), "Finished");
}

// Paused on a test whose pattern path is 1.2 from the working node c (the
// last child): the tested node is c's second child.
TEST(InterpreterHandleTest, PausedRunShowsItsRulesetNodesAndStack) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Op(kOpBeginRule).Word(4).PushInt(7).PushInt(1).Op(kOpHasAttr).Byte(2).Byte(1).Byte(2);
  main.Word(0).Word(0).Word(0).Byte(0).Return();
  rules.Put(main, "main");
  SRun run(CRuleMachine::kRunStepping);
  const CObjectRef root = MakeTree({"a", "b", "c(c1,c2)"});
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", root, false));
  EXPECT_EQ(Text(run.machine->GetStatusText()).rfind("Ruleset: main        Rule #0\n", 0), 0u);
  for (int step = 0; step < 3; ++step) ASSERT_EQ(run.machine->Continue(1), CRuleMachine::kPaused);
  EXPECT_EQ(Text(run.machine->GetStatusText()).substr(0, 54),
            "Ruleset: main        Rule #4          Stack: 1 (True)\n");
  EXPECT_NE(Text(run.machine->GetStatusText()).find("      7"), std::string::npos);
  EXPECT_EQ(Text(run.machine->GetCurrentNodePath().Format()), Text(root.GetPathTo(root.GetChild(3)).Format()));
  EXPECT_EQ(Text(run.machine->GetTestedNodePath().Format()),
            Text(root.GetPathTo(root.GetChild(3).GetChild(2)).Format()));
}

TEST(InterpreterHandleTest, TestedNodeIsEmptyBeforeAJumpAndAfterTheRun) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Jump(kOpJump, 3).Return();
  rules.Put(main, "main");
  SRun run(CRuleMachine::kRunStepping);
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", MakeTree({"a"}), false));
  EXPECT_EQ(run.machine->GetTestedNodePath().GetStepCount(), 0u);
  while (run.machine->Continue(1) == CRuleMachine::kPaused) {
  }
  EXPECT_EQ(run.machine->GetRunState(), 2);
  EXPECT_EQ(run.machine->GetTestedNodePath().GetStepCount(), 0u);
  EXPECT_EQ(Text(run.machine->GetStatusText()), "Finished");
}

}  // namespace interpreter_handle_test
