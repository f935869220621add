// Rule sets that never stop on their own: each must end with status 500
// (the instruction limit or the call depth) or 5, and every instruction on
// the way must stay bounded in the memory it takes.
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
       [](CCode& c) { c.PushStr("the").PushStr("man").Op(kOpAddObj).Int(kSxDirect); }, 500},
      {"calling itself", [](CCode& c) { c.Op(kOpCall).Str("main"); }, 500},
      {"a tree grown deep",
       [](CCode& c) { c.Op(kOpAddGroup).Word(kFrameNounPhrase).Op(kOpDescendInto); }, 500},
      {"moving a node down into itself",
       [](CCode& c) {
         c.Op(kOpAddGroup).Word(kFrameNounPhrase).Op(kOpDescendInto);
         c.Op(kOpSetNodeRack).Path({}).Byte(1).Op(kOpMoveNode).Byte(1);
       },
       500},
      {"text doubling by combining",
       [](CCode& c) {
         c.Op(kOpPushSynthAttr).Path({}).NoObject().Word(kFrameAttrWord);
         c.Op(kOpCDCombineParticle).NoObject();
       },
       500},
      {"text doubling by storing",
       [](CCode& c) {
         c.Op(kOpPushSynthAttr).Path({}).NoObject().Word(kFrameAttrWord);
         c.Op(kOpCDCombineParticle).NoObject();
         c.Op(kOpPushSynthAttr).Path({}).NoObject().Word(kFrameAttrWord);
         c.Op(kOpSetSynthAttr).NoObject().Word(kFrameAttrWord);
       },
       500},
      {"string nodes in a flat loop",
       [](CCode& c) { c.PushStr("x").Op(kOpAddStringNode); }, 500},
      {"punctuation in a flat loop", [](CCode& c) { c.Op(kOpAddPunctuation).Word(2); }, 500},
      {"auxiliary nodes in a flat loop",
       [](CCode& c) { c.Op(kOpAddAuxNode).Byte(0).Byte(1); }, 500},
      {"groups in a flat loop",
       [](CCode& c) { c.Op(kOpAddGroup).Word(kFrameNounPhrase); }, 500},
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
    root.AppendChild(Group(kFrameNounPhrase, {word}));
    EXPECT_EQ(run.Run(main, root), c.status);
    EXPECT_LE(word.GetSlotValueAt(CObjectPath(), kFrameAttrWord).GetText().GetLength(),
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

}  // namespace instructions_runaway_test
