// Rule sets that never stop on their own: each must end with status 500
// (the instruction limit, the call depth or one of the run's budgets of
// insertions, new nodes, moved nodes and word changes) or 5, and every
// instruction on the way must stay bounded in the memory and time it takes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "InstructionFixtures.h"
#include "VerbFrameTestClauses.h"
#include "interpreter/machine/Instructions.h"
#include "support/RecordingMessageHook.h"

namespace instructions_runaway_test {

using namespace instruction_fixtures;
using namespace verb_frame_test;

// Nodes in the tree under `root` and the most parent steps below it,
// walked along the links so that a deep tree cannot exhaust the stack.
struct STreeSize {
  uint32_t nodes = 0;
  int32_t height = 0;
};

STreeSize MeasureTree(const CObjectRef& root) {
  STreeSize size;
  CObjectRef at = root;
  int32_t depth = 0;
  for (;;) {
    ++size.nodes;
    if (depth > size.height) size.height = depth;
    if (!at.GetFirstChild().IsEmpty()) {
      at = at.GetFirstChild();
      ++depth;
      continue;
    }
    while (!at.IsSame(root) && at.GetNextSibling().IsEmpty()) {
      at = at.GetParent();
      --depth;
    }
    if (at.IsSame(root)) return size;
    at = at.GetNextSibling();
  }
}

struct SRunaway {
  const char* what;
  std::function<void(CCode&)> body;  // the loop body; a jump back follows
  int32_t status;
};

TEST(InstructionsRunawayTest, RunawayRuleSetsStopWithinTheLimits) {
  const SRunaway cases[] = {
      {"registering nodes in a loop",
       [](CCode& c) { c.Op(kOpSetNodeRefAttr).Byte(0).NoObject().Word(5); }, 500},
      {"adding objects without a verb frame",
       [](CCode& c) { c.PushStr("the").PushStr("man").Op(kOpAddObj).Int(kValueSxDirect); }, 500},
      {"calling itself", [](CCode& c) { c.Op(kOpCall).Str("main"); }, 500},
      {"a tree grown deep",
       [](CCode& c) { c.Op(kOpAddGroup).Word(kNodeKindNounPhrase).Op(kOpDescendInto); }, 500},
      {"moving a node down into itself",
       [](CCode& c) {
         c.Op(kOpAddGroup).Word(kNodeKindNounPhrase).Op(kOpDescendInto);
         c.Op(kOpSetNodeRack).Path({}).Byte(1).Op(kOpMoveNode).Byte(1);
       },
       500},
      {"text doubling by combining",
       [](CCode& c) {
         c.Op(kOpPushSynthAttr).Path({}).NoObject().Word(kSlotWord);
         c.Op(kOpCDCombineParticle).NoObject();
       },
       500},
      {"text doubling by storing",
       [](CCode& c) {
         c.Op(kOpPushSynthAttr).Path({}).NoObject().Word(kSlotWord);
         c.Op(kOpCDCombineParticle).NoObject();
         c.Op(kOpPushSynthAttr).Path({}).NoObject().Word(kSlotWord);
         c.Op(kOpSetSynthAttr).NoObject().Word(kSlotWord);
       },
       500},
      {"string nodes in a flat loop",
       [](CCode& c) { c.PushStr("x").Op(kOpAddStringNode); }, 500},
      {"punctuation in a flat loop", [](CCode& c) { c.Op(kOpAddPunctuation).Word(2); }, 500},
      {"auxiliary nodes in a flat loop",
       [](CCode& c) { c.Op(kOpAddAuxNode).Byte(0).Byte(1); }, 500},
      {"groups in a flat loop",
       [](CCode& c) { c.Op(kOpAddGroup).Word(kNodeKindNounPhrase); }, 500},
  };
  for (const SRunaway& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingMessageHook messages;
    CCode main;
    main.Op(kOpSetNodeRack).Path({}).Byte(0).Op(kOpMoveNode).Byte(0);
    main.Op(kOpDescendInto);  // onto the word
    const uint16_t loop = main.Here();
    c.body(main);
    main.Op(kOpJump).Word(loop);
    SMachine run;
    CObjectRef root = MakeParseTree();
    const CObjectRef word = Word("dog");
    root.AppendChild(Group(kNodeKindNounPhrase, {word}));
    EXPECT_EQ(run.Run(main, root), c.status);
    EXPECT_LE(word.GetSlotValueAt(CObjectPath(), kSlotWord).GetText().GetLength(),
              instructions::kMaxBuiltText);
    EXPECT_TRUE(
        root.GetTopNode(instructions::kMaxRegisteredNodes + CRuleMachine::kMaxNewNodes + 1).IsEmpty());
    const STreeSize size = MeasureTree(root);
    EXPECT_LE(size.nodes, CRuleMachine::kMaxNewNodes + 3u);
    EXPECT_LE(size.height, kMaxTreeDepth);
    if (std::string(c.what) == "registering nodes in a loop") {
      EXPECT_FALSE(root.GetTopNode(instructions::kMaxRegisteredNodes).IsEmpty());
    }
  }
}

// Keyed rules whose body calls the keyed rules of their own stage again.
TEST(InstructionsRunawayTest, KeyedRulesCallingKeyedRulesStopAtTheDepthLimit) {
  CRecordingMessageHook messages;
  CCode keyed(kProcedureKeyedRule, "again");
  keyed.Op(kOpCallKeyedRules).Word(5).Return();
  CCode main;
  main.Op(kOpCallKeyedRules).Word(5).Return();
  SMachine run;
  run.rules.Put("again", keyed.Build());
  run.rules.AddKeyed("dog", "again", 5);
  CObjectRef root = MakeParseTree();
  root.AppendChild(Word("dog"));
  EXPECT_EQ(run.Run(main, root), 500);
}


// A chain of string nodes as deep as the tree may be, its leaf at
// kMaxTreeDepth; answers the leaf.
CObjectRef AppendFullDepthChain(const CObjectRef& root) {
  CObjectRef chain = MakeStringNode("deep");
  root.AppendChild(chain);
  for (int32_t depth = 2; depth <= kMaxTreeDepth; ++depth) {
    const CObjectRef next = MakeStringNode("deep");
    chain.AppendChild(next);
    chain = next;
  }
  return chain;
}

// A rule that only moves, at the bottom of a tree of full depth: every move
// is refused after a walk of the whole depth, and the insertion budget ends
// the run.
TEST(InstructionsRunawayTest, RefusedMovesAtFullDepthStopAtTheInsertionBudget) {
  CRecordingMessageHook messages;
  CObjectRef root = MakeParseTree();
  const CObjectRef leaf = AppendFullDepthChain(root);
  const CObjectRef pair = MakeStringNode("p");
  pair.AppendChild(MakeStringNode("q"));
  root.AppendChild(pair);
  CCode main;
  // Rack p(q), walk down to the leaf and try to put p after it, for ever.
  main.Op(kOpSetNodeRack).Path({}).Byte(1).Op(kOpAscendToParent).Op(kOpDescendInto);
  for (int32_t depth = 1; depth < kMaxTreeDepth; ++depth) main.Op(kOpDescendInto);
  const uint16_t loop = main.Here();
  main.Op(kOpMoveNode).Byte(1).Op(kOpJump).Word(loop);
  SMachine run;
  EXPECT_EQ(run.Run(main, root), 500);
  EXPECT_GE(run.machine->GetInstructionCount(), static_cast<int32_t>(CRuleMachine::kMaxTreeInsertions));
  EXPECT_LT(run.machine->GetInstructionCount(), 3 * static_cast<int32_t>(CRuleMachine::kMaxTreeInsertions));
  EXPECT_TRUE(pair.GetParent().IsEmpty());
  EXPECT_TRUE(leaf.GetFirstChild().IsEmpty());
  EXPECT_EQ(MeasureTree(root).height, kMaxTreeDepth);
}

// One wide subtree moved to and fro: each move takes its whole size along,
// and the budget of moved nodes ends the run long before the insertion
// budget would.
TEST(InstructionsRunawayTest, AWideSubtreeMovedToAndFroStopsAtTheMovedNodesBudget) {
  constexpr uint32_t kWidth = 4000;
  CRecordingMessageHook messages;
  CObjectRef root = MakeParseTree();
  root.AppendChild(MakeStringNode("a"));
  const CObjectRef wide = MakeStringNode("w");
  for (uint32_t i = 0; i < kWidth; ++i) wide.AppendChild(MakeStringNode("c"));
  root.AppendChild(wide);
  CCode main;
  // Rack w, then a; put a back first, then w after a and a after w, for
  // ever.
  main.Op(kOpSetNodeRack).Path({}).Byte(0).Op(kOpSetNodeRack).Path({}).Byte(1);
  main.Op(kOpMoveNode).Byte(1);
  const uint16_t loop = main.Here();
  main.Op(kOpMoveNode).Byte(0).Op(kOpMoveNode).Byte(1).Op(kOpJump).Word(loop);
  SMachine run;
  EXPECT_EQ(run.Run(main, root), 500);
  const int32_t moves = static_cast<int32_t>(CRuleMachine::kMaxMovedNodes / (kWidth + 1));
  EXPECT_LE(run.machine->GetInstructionCount(), 3 * (moves + 10));
  EXPECT_EQ(wide.GetInternalRefCount(), static_cast<int32_t>(kWidth));
  EXPECT_EQ(messages.Messages(),
            std::vector<std::string>{"Engine could not finish translation of sentence"});
}

// Verb-frame rules that build nodes in a loop: each change charges the most
// nodes it can build, so the new-node budget ends the run after at most a
// few thousand changes, and the clause never holds more new nodes than the
// budget.
TEST(InstructionsRunawayTest, VerbFrameChangesInALoopStopAtTheNewNodeBudget) {
  const SRunaway cases[] = {
      {"adding objects",
       [](CCode& c) { c.PushStr("the").PushStr("man").Op(kOpAddObj).Int(kValueSxIndirect); }, 500},
      {"adding prepositional objects",
       [](CCode& c) { c.PushStr("the").PushStr("man").Op(kOpAddObj).Str("to"); }, 500},
      {"adding particles", [](CCode& c) { c.Op(kOpAddParticle).Str("up"); }, 500},
      {"making an object prepositional and plain again",
       [](CCode& c) {
         c.PushInt(kValueSxDirect).Op(kOpMake).Str("zu");
         c.PushInt(kValueSxDirect).Op(kOpMake).Int(kValueSxDirect);
       },
       500},
  };
  for (const SRunaway& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordingMessageHook messages;
    CCode main;
    main.Op(kOpInitFrame);
    const uint16_t loop = main.Here();
    c.body(main);
    main.Op(kOpJump).Word(loop);
    SMachine run(Analyser(kLanguageEnglish), Analyser(kLanguageGerman));
    CObjectRef root = MakeParseTree();
    const CObjectRef phrase =
        Group(kNodeKindVerbPhrase, {VerbBar("gave"), Obj(kValueSxDirect, NounPhrase("him"))});
    root.AppendChild(Group(kNodeKindStatement, {Obj(kValueSxSubject, NounPhrase("he")), phrase}));
    const uint32_t clauseNodes = MeasureTree(root).nodes;
    EXPECT_EQ(run.Run(main, root), c.status);
    // Every pass of a loop builds at least one node and runs at most 8
    // instructions.
    EXPECT_LE(run.machine->GetInstructionCount(), static_cast<int32_t>(8 * CRuleMachine::kMaxNewNodes));
    EXPECT_LE(MeasureTree(root).nodes, clauseNodes + CRuleMachine::kMaxNewNodes);
  }
}

}  // namespace instructions_runaway_test
