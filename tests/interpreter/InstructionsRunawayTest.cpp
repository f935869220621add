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
    EXPECT_TRUE(root.GetTopNode(instructions::kMaxRegisteredNodes + 1).IsEmpty());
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
