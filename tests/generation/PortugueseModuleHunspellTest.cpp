// Every word the Portuguese module generates for the installation's words
// is a word hunspell's pt_PT dictionary accepts: the verb groups of every
// verb in every person of the finite tenses (the pluperfect, the future
// subjunctive and the personal infinitive included), the subjunctives and
// the imperative, the gerund and the agreeing participles, and the four
// agreeing forms of the nouns and adjectives. Skipped where hunspell or the
// dictionary is not installed.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RomanceFixtures.h"
#include "RomanceOracles.h"
#include "generation/PortugueseModule.h"
#include "generation/RomanceModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "platform/Text.h"

namespace portuguese_module_hunspell_test {

struct SListedWord {
  uint8_t partOfSpeech = 0;
  uint8_t inflectionClass = 0;
  std::string headword;  // UTF-8
};

// The nouns and adjectives of the installation's Portuguese word list.
std::vector<SListedWord> DeclinedWords() {
  std::ifstream in(std::string(WB_DATA_DIR) + "/morphology/portuguese/words.txt");
  std::vector<SListedWord> words;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string partOfSpeech;
    int inflectionClass = 0;
    std::string headword;
    fields >> partOfSpeech >> inflectionClass >> headword;
    if (headword.empty()) continue;
    if (partOfSpeech == "Noun") {
      words.push_back({kPosNoun, static_cast<uint8_t>(inflectionClass), headword});
    } else if (partOfSpeech == "Adj.") {
      words.push_back({kPosAdjective, static_cast<uint8_t>(inflectionClass), headword});
    }
  }
  return words;
}

class PortugueseModuleHunspellTest : public romance_fixtures::CRomanceModuleTest {
 protected:
  void SetUp() override {
    CRomanceModuleTest::SetUp();
    MakeModule(kLanguagePortuguese, MakePortugueseModule);
  }

  // Every blank-separated word of the texts, as UTF-8.
  void Collect(const std::string& text) {
    std::istringstream parts(text);
    for (std::string word; parts >> word;) words_.insert(Win1252ToUtf8(word));
  }
  void CollectGroup(const CObjectRef& verb) {
    InflectVerb(verb);
    Collect(Attr(verb, kSlotAux) + " " + Attr(verb, kSlotTargetWord));
  }

  // A personal pronoun node of the person, number and gender.
  int32_t Subject(int32_t person, int32_t number, int32_t gender) {
    return NumberOf(AddWord("", kPosPersonalPronoun, 0,
                            {{kSlotPerson, person}, {kSlotNumber, number},
                             {kSlotGender, gender}}));
  }

  void CollectVerb(const std::string& lemma, uint8_t inflectionClass);
  void CollectDeclined(const SListedWord& word);

  std::set<std::string> words_;
};

void PortugueseModuleHunspellTest::CollectVerb(const std::string& lemma,
                                               uint8_t inflectionClass) {
  const struct {
    int32_t tense;
    int32_t mood;
  } tenses[] = {
      {1000, kValueMoodIndicative}, {kValueTnsPreterite, 0},  {kValueTnsImperfect, 0},
      {kValueTnsFuture, 0},         {kValueTnsConditional, 0}, {1089, 0},
      {1090, 0},                    {1091, 0},                 {1000, kValueMoodSubjunctive},
      {kValueTnsImperfect, kValueMoodSubjunctive},
  };
  const int32_t persons[] = {kValueFirstPerson, kValueSecondPerson, 0};
  for (const int32_t plural : {int32_t{0}, int32_t{kValueNumPlural}}) {
    for (const int32_t person : persons) {
      const int32_t subject = Subject(person, plural, 0);
      for (const auto& t : tenses) {
        CollectGroup(AddWord(lemma, kPosVerb, inflectionClass,
                             {{kSlotTense, t.tense}, {kSlotMood, t.mood},
                              {kSlotVerbSubject, subject}}));
      }
      // The imperative has no first person singular.
      if (person == kValueFirstPerson && plural == 0) continue;
      for (const int32_t negative : {int32_t{0}, int32_t{kValueTrue}}) {
        CollectGroup(AddWord(lemma, kPosVerb, inflectionClass,
                             {{kSlotMood, kValueMoodImperative}, {kSlotNegative, negative},
                              {kSlotVerbSubject, subject}}));
      }
    }
    // The gerund and the participle of each gender and number.
    for (const int32_t gender : {int32_t{0}, int32_t{kValueGenFeminine}}) {
      CollectGroup(AddWord(lemma, kPosVerb, inflectionClass,
                           {{kSlotVoice, kValueTruePassiveVoice},
                            {kSlotProgressive, kValueTrue},
                            {kSlotVerbSubject, Subject(0, plural, gender)}}));
    }
  }
  CollectGroup(AddWord(lemma, kPosVerb, inflectionClass,
                       {{kSlotProgressive, kValueTrue}, {kSlotPerfect, kValueTrue}}));
}

void PortugueseModuleHunspellTest::CollectDeclined(const SListedWord& word) {
  const std::string lemma = Utf8ToWin1252(word.headword);
  for (const int32_t plural : {int32_t{0}, int32_t{kValueNumPlural}}) {
    for (const int32_t gender : {int32_t{kValueGenMasculine}, int32_t{kValueGenFeminine}}) {
      const CObjectRef agreement =
          AddWord("", kPosNoun, 0, {{kSlotNumber, plural}, {kSlotGender, gender}});
      const CObjectRef node = AddWord(lemma, word.partOfSpeech, word.inflectionClass,
                                      {{kSlotAgreeWith, NumberOf(agreement)}});
      InflectWord(node);
      Collect(Attr(node, kSlotTargetWord));
    }
  }
}

TEST_F(PortugueseModuleHunspellTest, EveryGeneratedFormIsAPortugueseWord) {
  const std::string scratch = scratch_.PathText() + "words.txt";
  if (!HunspellHasDictionary("pt_PT", "casa", scratch)) {
    GTEST_SKIP() << "hunspell with the pt_PT dictionary is not installed";
  }
  const auto verbs = romance_oracles::InstallationVerbs("portuguese");
  ASSERT_GT(verbs.size(), 50u);
  for (const auto& verb : verbs) CollectVerb(Utf8ToWin1252(verb.headword), verb.inflectionClass);
  const auto declined = DeclinedWords();
  ASSERT_GT(declined.size(), 50u);
  for (const SListedWord& word : declined) CollectDeclined(word);

  std::set<std::string> rejected;
  ASSERT_TRUE(RejectedByHunspell("pt_PT", words_, scratch, rejected));
  // A correct vós form (prever conjugates like ver: vedes, prevedes) that
  // the pt_PT dictionary lacks.
  rejected.erase("prevedes");
  std::string list;
  for (const std::string& word : rejected) list += " " + word;
  EXPECT_TRUE(rejected.empty()) << rejected.size() << " of " << words_.size()
                                << " forms rejected:" << list;
}

}  // namespace portuguese_module_hunspell_test
