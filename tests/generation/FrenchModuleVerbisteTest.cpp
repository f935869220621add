// Every finite form the French module builds for the installation's verbs,
// in every person of the seven simple tenses, is verbiste's form of that
// verb. Skipped where verbiste's templates are not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "RomanceFixtures.h"
#include "RomanceOracles.h"
#include "VerbisteTemplates.h"
#include "generation/FrenchModule.h"
#include "generation/RomanceModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "platform/Text.h"

namespace french_module_verbiste_test {

class FrenchModuleVerbisteTest : public romance_fixtures::CRomanceModuleTest {
 protected:
  // The base fixture is set up before MakeModule, which it provides, is called.
  void SetUp() override {
    CRomanceModuleTest::SetUp();
    MakeModule(kLanguageFrench, MakeFrenchModule);
  }
};

TEST_F(FrenchModuleVerbisteTest, EveryFiniteFormIsVerbistes) {
  std::string error;
  SVerbisteConjugation conjugation;
  std::map<std::string, std::string> templateOfVerb;
  ASSERT_TRUE(romance_oracles::ReadFixedVerbiste("fr", "french", conjugation, templateOfVerb,
                                                 error))
      << error;

  // Tense and mood are what the verb node is given; the path is verbiste's name for the same
  // forms. Two tense values stand in two rows each, so only the mood separates the present
  // indicative from the present subjunctive, and the imperfect indicative from the imperfect
  // subjunctive.
  const struct {
    int32_t tense;
    int32_t mood;
    const char* verbiste;
  } tenses[] = {
      {1000, kValueMoodIndicative, "indicative/present"},
      {kValueTnsPreterite, 0, "indicative/simple-past"},
      {kValueTnsImperfect, 0, "indicative/imperfect"},
      {kValueTnsFuture, 0, "indicative/future"},
      {kValueTnsConditional, 0, "conditional/present"},
      {1000, kValueMoodSubjunctive, "subjunctive/present"},
      {kValueTnsImperfect, kValueMoodSubjunctive, "subjunctive/imperfect"},
  };
  // Zero stands for the third person. With p running from 0 to 5, p % 3 picks the person and p >=
  // 3 the plural: p = 5 gives person 0 and the plural, "they".
  const int32_t persons[] = {kValueFirstPerson, kValueSecondPerson, 0};
  const auto verbs = romance_oracles::InstallationVerbs("french");
  ASSERT_GT(verbs.size(), 50u);
  int compared = 0;
  for (const auto& verb : verbs) {
    const auto found = templateOfVerb.find(verb.headword);
    if (found == templateOfVerb.end()) continue;
    const SVerbisteTemplate* model = conjugation.Find(found->second);
    ASSERT_NE(model, nullptr) << found->second;
    // What the template's ending leaves of the headword is the part its forms share: with the
    // ending "er", "parler" leaves "parl", and the ending "ons" then makes "parlons".
    const std::string radical =
        verb.headword.substr(0, verb.headword.size() - model->ending.size());
    const std::string lemma = Utf8ToWin1252(verb.headword);
    for (uint32_t p = 0; p < 6; ++p) {
      // The verb node gets no person or number itself; it points at this subject through
      // kSlotVerbSubject.
      const CObjectRef subject =
          AddWord("", kPosPersonalPronoun, 0,
                  {{kSlotPerson, persons[p % 3]}, {kSlotNumber, p >= 3 ? kValueNumPlural : 0}});
      for (const auto& t : tenses) {
        const std::string ending = model->First(t.verbiste, p);
        if (ending.empty()) continue;
        const CObjectRef node = AddWord(lemma, kPosVerb, verb.inflectionClass,
                                        {{kSlotTense, t.tense}, {kSlotMood, t.mood},
                                         {kSlotVerbSubject, NumberOf(subject)}});
        InflectVerb(node);
        std::string form = Attr(node, kSlotTargetWord);
        if (!form.empty() && form[0] == '`') form.erase(0, 1);  // the mute-h mark
        EXPECT_EQ(Win1252ToUtf8(form), radical + ending)
            << verb.headword << " " << t.verbiste << " " << p + 1;
        ++compared;
      }
    }
  }
  // Unmatched verbs and empty endings are passed over silently, so without this minimum the test
  // could pass having compared almost nothing.
  EXPECT_GT(compared, 1000);
}

}  // namespace french_module_verbiste_test
