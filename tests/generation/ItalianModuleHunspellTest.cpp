// The Italian forms that are not finite verb forms, as the module builds
// them for the installation's words, are words hunspell's it_IT dictionary
// accepts: the gerunds and agreeing past participles, the compound and
// progressive groups, the clitics attached to infinitives, gerunds and
// imperatives ("vederlo", "dammi", "dirglielo"), and the agreeing forms of
// the nouns, adjectives and other declined words. Skipped where hunspell
// or the dictionary is not installed.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "RomanceFixtures.h"
#include "RomanceOracles.h"
#include "generation/ItalianModule.h"
#include "generation/RomanceModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "platform/Text.h"

namespace italian_module_hunspell_test {

// A declined word of the installation's list.
struct SDeclined {
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  std::string headword;  // UTF-8
};

std::vector<SDeclined> DeclinedWords() {
  std::ifstream in(std::string(WB_DATA_DIR) + "/morphology/italian/words.txt");
  std::vector<SDeclined> words;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    int inflectionClass = 0;
    std::string headword;
    fields >> name >> inflectionClass >> headword;
    uint8_t partOfSpeech = kPosUnknown;
    if (name == "Noun") partOfSpeech = kPosNoun;
    if (name == "Adj.") partOfSpeech = kPosAdjective;
    if (name == "Art.") partOfSpeech = kPosArticle;
    if (name == "Pron") partOfSpeech = kPosPronoun;
    if (name == "Dem.") partOfSpeech = kPosDemonstrative;
    if (name == "PAdj") partOfSpeech = kPosPossessiveAdjective;
    if (name == "Qnt.") partOfSpeech = kPosQuantifier;
    if (partOfSpeech == kPosUnknown || headword.empty()) continue;
    words.push_back({partOfSpeech, static_cast<uint8_t>(inflectionClass), headword});
  }
  return words;
}

class ItalianModuleHunspellTest : public romance_fixtures::CRomanceModuleTest {
 protected:
  void SetUp() override {
    CRomanceModuleTest::SetUp();
    MakeModule(kLanguageItalian, MakeItalianModule);
  }

  // The words of the verb group of `lemma` with the attribute values.
  void CollectGroup(const std::string& lemma, uint8_t inflectionClass,
                    romance_fixtures::SAttributes attributes) {
    const CObjectRef node = AddWord(lemma, kPosVerb, inflectionClass, attributes);
    Collect(Group(node));
  }

  void Collect(const std::string& text) {
    std::istringstream parts(text);
    for (std::string word; parts >> word;) {
      if (word != "|") words_.insert(Win1252ToUtf8(word));
    }
  }

  std::set<std::string> words_;
};

TEST_F(ItalianModuleHunspellTest, EveryOtherFormIsAnItalianWord) {
  const std::string scratch = scratch_.PathText() + "words.txt";
  if (!HunspellHasDictionary("it_IT", "casa", scratch)) {
    GTEST_SKIP() << "hunspell with the it_IT dictionary is not installed";
  }
  std::vector<int32_t> agreements;
  for (const int32_t gender : {int32_t{0}, int32_t{kValueGenFeminine}}) {
    for (const int32_t number : {int32_t{0}, int32_t{kValueNumPlural}}) {
      agreements.push_back(NumberOf(AddWord("", kPosNoun, 0,
                                            {{kSlotGender, gender}, {kSlotNumber, number}})));
    }
  }
  const int32_t lo =
      NumberOf(AddWord("", kPosPersonalPronoun, 0, {{kSlotCase, kValueCaseAccusative}}));
  const int32_t mi =
      NumberOf(AddWord("", kPosPersonalPronoun, 0,
                       {{kSlotCase, kValueCaseDative}, {kSlotPerson, kValueFirstPerson}}));
  const int32_t gli =
      NumberOf(AddWord("", kPosPersonalPronoun, 0, {{kSlotCase, kValueCaseDative}}));
  const int32_t you =
      NumberOf(AddWord("", kPosPersonalPronoun, 0, {{kSlotPerson, kValueSecondPerson}}));

  const auto verbs = romance_oracles::InstallationVerbs("italian");
  ASSERT_GT(verbs.size(), 100u);
  for (const auto& verb : verbs) {
    const std::string lemma = Utf8ToWin1252(verb.headword);
    const uint8_t c = verb.inflectionClass;
    for (const int32_t agreement : agreements) {
      CollectGroup(lemma, c, {{kSlotTense, kValueTnsPastParticiple}, {kSlotAgreeWith, agreement}});
      CollectGroup(lemma, c, {{kSlotPerfect, kValueTrue}, {kSlotVerbSubject, agreement}});
    }
    CollectGroup(lemma, c, {{kSlotTense, kValueTnsGerund}});
    CollectGroup(lemma, c, {{kSlotProgressive, kValueTrue}});
    CollectGroup(lemma, c, {{kSlotTense, kValueTnsInfinitive}, {kSlotDOPron, lo}});
    CollectGroup(lemma, c, {{kSlotTense, kValueTnsInfinitive}, {kSlotIDOPron, gli},
                            {kSlotDOPron, lo}});
    CollectGroup(lemma, c, {{kSlotTense, kValueTnsGerund}, {kSlotIDOPron, mi}});
    CollectGroup(lemma, c, {{kSlotModal, kValueModalCan}, {kSlotDOPron, lo}});
    // it_IT lists the clitics of an imperative for some verbs only (it has
    // "dammi" and "parlami" but lacks the correct "capiscilo"): the -are
    // verbs and "dire" are checked, the short forms that double among them.
    if (verb.headword.ends_with("are") || verb.headword == "dire") {
      CollectGroup(lemma, c, {{kSlotMood, kValueMoodImperative}, {kSlotVerbSubject, you},
                              {kSlotIDOPron, mi}});
      CollectGroup(lemma, c, {{kSlotMood, kValueMoodImperative}, {kSlotVerbSubject, you},
                              {kSlotDOPron, lo}});
    }
  }
  for (const SDeclined& word : DeclinedWords()) {
    for (const int32_t agreement : agreements) {
      const CObjectRef node = AddWord(Utf8ToWin1252(word.headword), word.partOfSpeech,
                                      word.inflectionClass, {{kSlotAgreeWith, agreement}});
      InflectWord(node);
      Collect(Attr(node, kSlotTargetWord));
    }
  }
  ASSERT_GT(words_.size(), 1000u);

  std::set<std::string> rejected;
  ASSERT_TRUE(RejectedByHunspell("it_IT", words_, scratch, rejected));
  std::string list;
  for (const std::string& word : rejected) list += " " + word;
  EXPECT_TRUE(rejected.empty()) << rejected.size() << " of " << words_.size()
                                << " forms rejected:" << list;
}

}  // namespace italian_module_hunspell_test
