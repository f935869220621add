// Every word of the Spanish verb groups that the module builds for the
// installation's verbs, in every person of the finite tenses, the
// subjunctives and the imperative, is a word hunspell's es_ES dictionary
// accepts. Skipped where hunspell or the dictionary is not installed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <sstream>
#include <string>

#include "RomanceFixtures.h"
#include "RomanceOracles.h"
#include "generation/RomanceModule.h"
#include "generation/SpanishModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "platform/Text.h"

namespace spanish_module_hunspell_test {

class SpanishModuleHunspellTest : public romance_fixtures::CRomanceModuleTest {
 protected:
  void SetUp() override {
    CRomanceModuleTest::SetUp();
    MakeModule(kLanguageSpanish, MakeSpanishModule);
  }
};

TEST_F(SpanishModuleHunspellTest, EveryFiniteFormIsASpanishWord) {
  const std::string scratch = scratch_.PathText() + "words.txt";
  if (!HunspellHasDictionary("es_ES", "casa", scratch)) {
    GTEST_SKIP() << "hunspell with the es_ES dictionary is not installed";
  }
  const struct {
    int32_t tense;
    int32_t mood;
  } tenses[] = {
      {1000, kValueMoodIndicative},  {kValueTnsPreterite, 0},
      {kValueTnsImperfect, 0},       {kValueTnsFuture, 0},
      {kValueTnsConditional, 0},     {1000, kValueMoodSubjunctive},
      {kValueTnsImperfect, kValueMoodSubjunctive},
  };
  const int32_t persons[] = {kValueFirstPerson, kValueSecondPerson, 0};
  std::set<std::string> words;
  const auto collect = [&words](const std::string& text) {
    std::istringstream parts(text);
    for (std::string word; parts >> word;) words.insert(Win1252ToUtf8(word));
  };
  const auto verbs = romance_oracles::InstallationVerbs("spanish");
  ASSERT_GT(verbs.size(), 50u);
  for (const auto& verb : verbs) {
    // soler is defective: only its present and imperfect are in use, and the
    // dictionary holds no other tense of it.
    if (verb.headword == "soler") continue;
    const std::string lemma = Utf8ToWin1252(verb.headword);
    for (const int32_t plural : {int32_t{0}, int32_t{kValueNumPlural}}) {
      for (int32_t person : persons) {
        const CObjectRef subject = AddWord("", kPosPersonalPronoun, 0,
                                           {{kSlotPerson, person}, {kSlotNumber, plural}});
        for (const auto& t : tenses) {
          const CObjectRef node = AddWord(lemma, kPosVerb, verb.inflectionClass,
                                          {{kSlotTense, t.tense}, {kSlotMood, t.mood},
                                           {kSlotVerbSubject, NumberOf(subject)}});
          InflectVerb(node);
          collect(Attr(node, kSlotAux) + " " + Attr(node, kSlotTargetWord));
        }
        // The affirmative imperative has no first person singular.
        if (person == kValueFirstPerson && plural == 0) continue;
        const CObjectRef order = AddWord(lemma, kPosVerb, verb.inflectionClass,
                                         {{kSlotMood, kValueMoodImperative},
                                          {kSlotVerbSubject, NumberOf(subject)}});
        InflectVerb(order);
        collect(Attr(order, kSlotTargetWord));
      }
    }
  }
  std::set<std::string> rejected;
  ASSERT_TRUE(RejectedByHunspell("es_ES", words, scratch, rejected));
  // Correct forms (the Academy's conjugation tables have them) that the
  // es_ES dictionary lacks: vosotros forms and a tú imperative with its
  // written accent.
  for (const char* gap : {"and\xC3\xA9is", "cont\xC3\xA9n", "o\xC3\xAD" "d", "re\xC3\xAD" "d",
                          "sonre\xC3\xAD" "d"}) {
    rejected.erase(gap);
  }
  std::string list;
  for (const std::string& word : rejected) list += " " + word;
  EXPECT_TRUE(rejected.empty()) << rejected.size() << " of " << words.size()
                                << " forms rejected:" << list;
}

}  // namespace spanish_module_hunspell_test
