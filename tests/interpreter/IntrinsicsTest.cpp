// The built-in procedures: word-link features copied into a node, nouns
// remembered as referents, and antecedents found for pronouns and verbs;
// and the referent memory carried to the next sentence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analyser/AnalysisServices.h"
#include "model/elements/TransWord.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/WordNode.h"
#include "support/InertWordAnalyser.h"
#include "support/MachineFixtures.h"

namespace intrinsics_test {

using namespace machine_fixtures;

enum : int32_t {
  kTense = 2, kNumber = 3, kPerson = 13, kCase = 23, kGender = 24, kLink = 45, kHuman = 46,
  kAntecedentPerson = 47, kAntecedentNumber = 48, kAntecedentGender = 49, kAntecedentHuman = 50,
  kThird = 1049, kSingular = 1015, kPlural = 1016, kFeminine = 1042, kMasculine = 1043,
  kHumanValue = 1070,
};

CObjectPath Side(int32_t side, int32_t part = kPathPartNode) {
  CObjectPath path;
  path.side = side;
  path.part = part;
  return path;
}

int32_t Slot(const CObjectRef& node, int32_t side, int32_t slot) {
  return node.GetSlotValueAt(Side(side), slot).GetNumber();
}

void SetSlot(const CObjectRef& node, int32_t side, int32_t slot, int32_t value) {
  node.SetSlotValueAt(Side(side), slot, CTaggedValue(value));
}

CObjectRef Word(const char* text, uint8_t category) {
  CTransWord word;
  word.SetSinglePair(text, category, 0, text, kLanguageEnglish, kLanguageSpanish);
  return MakeWordNode(word);
}

// A noun with the same key on both sides: person, number, gender, human.
CObjectRef Noun(const char* text, int32_t number, int32_t gender) {
  const CObjectRef noun = Word(text, kPosNoun);
  for (const int32_t side : {kPathSideSource, kPathSideTarget}) {
    SetSlot(noun, side, kPerson, kThird);
    SetSlot(noun, side, kNumber, number);
    SetSlot(noun, side, kGender, gender);
    SetSlot(noun, side, kHuman, kHumanValue);
  }
  return noun;
}

std::vector<int32_t> Antecedent(const CObjectRef& node) {
  return {Slot(node, kPathSideTarget, kAntecedentPerson), Slot(node, kPathSideTarget, kAntecedentNumber),
          Slot(node, kPathSideTarget, kAntecedentGender), Slot(node, kPathSideTarget, kAntecedentHuman)};
}

class IntrinsicsTest : public ::testing::Test {
 protected:
  void Call(const CObjectRef& node, int32_t number) {
    CTreeCursor cursor(root_, CObjectRef());
    cursor.MoveTo(node);
    run_.machine->CallIntrinsic(cursor, number);
  }

  CObjectRef root_ = MakeParseTree();
  SRun run_;
};

TEST_F(IntrinsicsTest, ClassifyNpRemembersNounsOnly) {
  const CObjectRef verb = Word("runs", kPosVerb);
  Call(verb, 302);
  EXPECT_TRUE(run_.machine->GetReferentMemory().FindLatest(CReferentKey()).IsEmpty());
  const CObjectRef noun = Noun("woman", kSingular, kFeminine);
  Call(noun, 302);
  EXPECT_TRUE(run_.machine->GetReferentMemory().FindLatest(CReferentKey()).IsSame(noun));
}

TEST_F(IntrinsicsTest, CheckAntecedentFillsOnlyTheCodesThePronounLeavesOpen) {
  Call(Noun("women", kPlural, kFeminine), 302);
  const CObjectRef latest = Noun("man", kSingular, kMasculine);
  Call(latest, 302);
  // No code of its own: the most recent referent of any kind.
  const CObjectRef open = Word("it", 7);
  Call(open, 303);
  EXPECT_EQ(Antecedent(open), (std::vector<int32_t>{kThird, kSingular, kMasculine, kHumanValue}));
  // A plural pronoun finds the plural referent and keeps its own number.
  const CObjectRef they = Word("they", 7);
  SetSlot(they, kPathSideSource, kNumber, kPlural);
  Call(they, 303);
  EXPECT_EQ(Antecedent(they), (std::vector<int32_t>{kThird, kPlural, kFeminine, kHumanValue}));
  // A code without a referent is kept; the others stay 0.
  const CObjectRef neuter = Word("it", 7);
  SetSlot(neuter, kPathSideSource, kGender, 1044);
  Call(neuter, 303);
  EXPECT_EQ(Antecedent(neuter), (std::vector<int32_t>{0, 0, 1044, 0}));
}

TEST_F(IntrinsicsTest, CheckVerbAntecedentOverwritesOnlyWhenAFlaggedReferentExists) {
  Call(Noun("women", kPlural, kFeminine), 302);
  Call(Noun("man", kSingular, kMasculine), 302);
  // Flags all 0: the values of CheckAntecedent stay.
  const CObjectRef unflagged = Word("sleep", kPosVerb);
  Call(unflagged, 303);
  EXPECT_EQ(Antecedent(unflagged), (std::vector<int32_t>{kThird, kSingular, kMasculine, kHumanValue}));
  // Third plural flagged: the plural referent wins over the later singular.
  const CObjectRef flagged = Word("sleep", kPosVerb);
  SetSlot(flagged, kPathSideSource, 39, kValueTrue);
  Call(flagged, 304);
  EXPECT_EQ(Antecedent(flagged), (std::vector<int32_t>{kThird, kPlural, kFeminine, kHumanValue}));
}

// Attribute 45 is whatever rules set: only 1 to the number of links names
// a link; anything else copies nothing.
TEST_F(IntrinsicsTest, WordLinkFeaturesComeOnlyFromAnExistingLink) {
  CWordLinkRef link;
  link.SetFeature5(1002, true);
  link.SetFeature8(1035, true);
  run_.context.SetWordLink(0, link);
  struct {
    int32_t number;
    int32_t tense;
    int32_t grammaticalCase;
  } const cases[] = {{1, 1002, 1035}, {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {70000, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const CObjectRef node = Word("went", kPosVerb);
    SetSlot(node, kPathSideSource, kLink, c.number);
    Call(node, 300);
    const CObjectPath target = Side(kPathSideTarget, kPathPartPrimary);
    EXPECT_EQ(node.GetSlotValueAt(target, kTense).GetNumber(), c.tense);
    EXPECT_EQ(node.GetSlotValueAt(target, kCase).GetNumber(), c.grammaticalCase);
  }
}

// A target analyser that notes the inflection requests it receives.
class CInflectingAnalyser : public CInertWordAnalyser {
 public:
  explicit CInflectingAnalyser(std::vector<std::string>* log)
      : CInertWordAnalyser(kLanguageSpanish, kLanguageEnglish, nullptr), log_(log) {}
  void InflectWord(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* other) override {
    Note("word", node, context, other);
  }
  void InflectVerb(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* other) override {
    Note("verb", node, context, other);
  }
  uint8_t MatchEndingRuleTable(const CRefString&, uint8_t, const CAttributeSet&) const override {
    return 0;
  }

 private:
  void Note(const char* what, const CObjectRef& node, const CObjectRef& context,
            const CWordAnalyserRef* other) {
    log_->push_back(std::string(what) + " " + Text(node.GetSlotValueAt(CObjectPath(), 0).GetText()) +
                    (context.GetNodeType() == 55 ? " in root" : "") +
                    (other != nullptr ? " from " + std::to_string(other->GetLanguage()) : ""));
  }
  std::vector<std::string>* log_;
};

TEST(IntrinsicsRunTest, InflectionRequestsGoToTheTargetAnalyser) {
  std::vector<std::string> log;
  const CWordAnalyserRef target(new CInflectingAnalyser(&log));
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Op(kOpCallIntrinsic).Word(300).Op(kOpCallIntrinsic).Word(301).Op(kOpCallIntrinsic).Word(299);
  main.Return();
  rules.Put(main, "main");
  const CObjectRef root = MakeParseTree();
  root.AppendChild(Word("went", kPosVerb));
  CSentenceContextRef context;
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  CRuleMachine machine(CRuleMachine::kRunNormal, CWordAnalyserRef(), target, &context, &cache,
                       &second, {});
  EXPECT_FALSE(machine.RunRuleset({}, &rules, "main", root, false));
  EXPECT_EQ(machine.GetStatus(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"word went in root from 999", "verb went in root from 999"}));
}

// A run that ends cleanly hands its referents to the sentence context, so
// the next sentence's pronouns find them.
TEST(IntrinsicsRunTest, CleanRunCarriesItsReferentsToTheNextSentence) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Op(kOpCallIntrinsic).Word(302).Return();
  rules.Put(main, "main");
  const CObjectRef root = MakeParseTree();
  const CObjectRef noun = Noun("woman", kSingular, kFeminine);
  root.AppendChild(noun);
  SRun run;
  EXPECT_FALSE(run.machine->RunRuleset({}, &rules, "main", root, false));
  EXPECT_EQ(run.machine->GetStatus(), 0);
  EXPECT_TRUE(run.context.GetReferentMemoryA().FindLatest(CReferentKey()).IsSame(noun));
  // The next sentence's machine starts from that memory.
  const CRuleMachine next(CRuleMachine::kRunNormal, CWordAnalyserRef(), CWordAnalyserRef(),
                          &run.context, &run.cache, &run.second, {});
  EXPECT_TRUE(next.GetReferentMemory().FindLatest(CReferentKey()).IsSame(noun));
}

}  // namespace intrinsics_test
