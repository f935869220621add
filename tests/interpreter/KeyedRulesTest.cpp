// Keyed rules pushed by CallKeyedRules: the order they run in, names listed
// twice, the side whose entry texts are keys, missing procedures, and the
// frames left when the calling procedure fails afterwards.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/elements/TransWord.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/tree/WordNode.h"
#include "support/MachineFixtures.h"
#include "support/RecordingMessageHook.h"

namespace keyed_rules_test {

using namespace machine_fixtures;

// Builds a parse tree whose root has one noun node for each source and target pair, in the given
// order. Both texts matter, because a keyed list is found under one or the other depending on the
// stage, and the last pair becomes the node the rules work on.
CObjectRef Sentence(const std::vector<std::pair<const char*, const char*>>& words) {
  CObjectRef root = MakeParseTree();
  for (const auto& [source, target] : words) {
    CTransWord word;
    word.SetSinglePair(source, kPosNoun, 0, target, kLanguageEnglish, kLanguageSpanish);
    root.AppendChild(MakeWordNode(word));
  }
  return root;
}

// main: CallKeyedRules of the stage, record, return.
void PutMain(CImageRuleBase& rules, int16_t stage) {
  CAssembler main(kProcedurePlain, "main");
  main.Op(kOpCallKeyedRules).Word(static_cast<uint16_t>(stage)).Op(kRecordOp).Return();
  rules.Put(main, "main");
}

// Stores a keyed rule that records its node and returns. Its entry in Visits starts with the
// rule's name and a colon, while main's own entry has no prefix, which is how the cases tell who
// ran and when.
void PutKeyed(CImageRuleBase& rules, const char* name) {
  CAssembler keyed(kProcedureKeyedRule, name);
  keyed.Op(kRecordOp).Return();
  rules.Put(keyed, name);
}

struct SKeyedCase {
  const char* what;
  int16_t stage;
  std::vector<std::pair<const char*, const char*>> words;
  std::vector<std::tuple<const char*, const char*, int32_t>> lists;  // key, name, stage
  std::vector<std::string> expected;  // with "@" for the last word's text
};

TEST(KeyedRulesTest, KeyedRulesRunInReverseOrderOfTheirLists) {
  // With A and B listed under "house" at stage 5, A's frame is pushed first and B's lies on top,
  // so B runs, then A, then main's own record. In the second case "home" also lists C, but for
  // stage 6, so the call for stage 5 leaves it out.
  const SKeyedCase cases[] = {
      {"A then B run B first", 5, {{"house", "casa"}},
       {{"house", "A", 5}, {"house", "B", 5}}, {"B:@", "A:@", "@"}},
      {"a name listed under two keys runs once", 5, {{"house", "casa"}, {"home", "hogar"}},
       {{"house", "A", 5}, {"home", "A", 5}, {"home", "C", 6}}, {"A:@", "@"}},
      {"the final stage keys on target texts", 4, {{"house", "casa"}},
       {{"house", "S", 4}, {"casa", "T", 4}}, {"T:@", "@"}},
      {"other stages key on source texts", 5, {{"house", "casa"}},
       {{"house", "S", 5}, {"casa", "T", 5}}, {"S:@", "@"}},
      {"no key found pushes nothing", 5, {{"house", "casa"}}, {{"tree", "A", 5}}, {"@"}},
  };
  for (const SKeyedCase& c : cases) {
    SCOPED_TRACE(c.what);
    CRecorder recorder;
    CImageRuleBase rules;
    PutMain(rules, c.stage);
    for (const auto& [key, name, stage] : c.lists) {
      rules.AddKeyed(key, name, stage);
      PutKeyed(rules, name);
    }
    const CObjectRef root = Sentence(c.words);
    // Main and the keyed rules alike work on the root's last child, so in the two-word case the
    // node is the one of "home", although A is listed under "house" as well.
    const std::string last = NodeName(root.GetLastChild());
    SRun run(recorder);
    ASSERT_TRUE(run.machine->Begin({}, &rules, "main", root, false));
    EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
    EXPECT_EQ(run.machine->GetStatus(), 0);
    std::vector<std::string> expected;
    // Each expected item must hold an '@': without one, find returns npos and replace throws
    // out_of_range.
    for (std::string item : c.expected) expected.push_back(item.replace(item.find('@'), 1, last));
    EXPECT_EQ(Visits(), expected);
  }
}

// The keyed frame has returned (and is gone) when main's next instruction
// turns out to be undefined: the slot must name main, not the freed frame.
TEST(KeyedRulesTest, UndefinedOpcodeAfterAReturnedKeyedRuleFreesEachFrameOnce) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Op(kOpCallKeyedRules).Word(5).Op(16).Return();
  rules.Put(main, "main");
  CAssembler keyed(kProcedureKeyedRule, "K");
  keyed.Return();
  rules.Put(keyed, "K");
  rules.AddKeyed("house", "K", 5);
  SRun run;
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", Sentence({{"house", "casa"}}), false));
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(run.machine->GetStatus(), 5);
  EXPECT_EQ(Text(run.machine->GetCurrentRulesetName()), "main");
  // Destroys the machine while the rule base is still alive, so a second release of K's frame
  // would happen here, inside the test body.
  run.machine.reset();
}

TEST(KeyedRulesTest, MissingKeyedProcedureFailsTheRunAfterTheOthersArePushed) {
  CRecordingMessageHook messages;
  CImageRuleBase rules;
  PutMain(rules, 5);
  // "missing" is listed ahead of A, so its failure comes before A's push. A is still the innermost
  // frame at the end, which shows that the pushing went on after the error.
  rules.AddKeyed("house", "missing", 5);
  rules.AddKeyed("house", "A", 5);
  PutKeyed(rules, "A");
  SRun run;
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", Sentence({{"house", "casa"}}), false));
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(run.machine->GetStatus(), 5001);
  EXPECT_EQ(Text(run.machine->GetCurrentRulesetName()), "A");
  EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Ruleset not found: missing"});
}

TEST(KeyedRulesTest, KeyedRulesThatCallKeyedRulesStopAtTheDepthLimit) {
  CRecordingMessageHook messages;
  CImageRuleBase rules;
  PutMain(rules, 5);
  CAssembler keyed(kProcedureKeyedRule, "K");
  // K's first instruction asks for the same stage again and pushes another K, so no K reaches its
  // Return and the chain grows until the limit ends the run with 500.
  keyed.Op(kOpCallKeyedRules).Word(5).Return();
  rules.Put(keyed, "K");
  rules.AddKeyed("house", "K", 5);
  SRun run;
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", Sentence({{"house", "casa"}}), false));
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(run.machine->GetStatus(), 500);
  EXPECT_EQ(messages.Messages(),
            std::vector<std::string>{"Engine could not finish translation of sentence"});
}

}  // namespace keyed_rules_test
