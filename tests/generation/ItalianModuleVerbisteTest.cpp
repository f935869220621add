// Every finite form the Italian module builds for the installation's verbs
// (the auxiliaries and modal verbs among them), in every person of the
// seven simple tenses and of the imperative, is verbiste's form of that
// verb. Skipped where verbiste's templates are not installed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RomanceFixtures.h"
#include "RomanceOracles.h"
#include "VerbisteTemplates.h"
#include "generation/ItalianModule.h"
#include "generation/RomanceModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "platform/Text.h"

namespace italian_module_verbiste_test {

class ItalianModuleVerbisteTest : public romance_fixtures::CRomanceModuleTest {
 protected:
  void SetUp() override {
    CRomanceModuleTest::SetUp();
    MakeModule(kLanguageItalian, MakeItalianModule);
  }

  // The verb group's words of the verb in one tense, mood and person
  // (0 to 5: io, tu, lui, noi, voi, loro).
  std::string Conjugate(const std::string& lemma, uint8_t inflectionClass, int32_t tense,
                        int32_t mood, uint32_t person) {
    static constexpr int32_t kPersons[] = {kValueFirstPerson, kValueSecondPerson, 0};
    const CObjectRef subject =
        AddWord("", kPosPersonalPronoun, 0,
                {{kSlotPerson, kPersons[person % 3]},
                 {kSlotNumber, person >= 3 ? kValueNumPlural : 0}});
    const CObjectRef node = AddWord(lemma, kPosVerb, inflectionClass,
                                    {{kSlotTense, tense}, {kSlotMood, mood},
                                     {kSlotVerbSubject, NumberOf(subject)}});
    return Group(node);
  }
};

TEST_F(ItalianModuleVerbisteTest, EveryFiniteFormIsVerbistes) {
  std::string error;
  SVerbisteConjugation conjugation;
  std::map<std::string, std::string> templateOfVerb;
  ASSERT_TRUE(romance_oracles::ReadFixedVerbiste("it", "italian", conjugation, templateOfVerb,
                                                 error))
      << error;

  const struct {
    int32_t tense;
    int32_t mood;
    const char* verbiste;
  } tenses[] = {
      {1000, kValueMoodIndicative, "indicative/present"},
      {kValueTnsPreterite, 0, "indicative/simple-past"},
      {kValueTnsPastTense, kValueMoodIndicative, "indicative/simple-past"},
      {kValueTnsImperfect, 0, "indicative/imperfect"},
      {kValueTnsFuture, 0, "indicative/future"},
      {kValueTnsConditional, 0, "conditional/present"},
      {1000, kValueMoodSubjunctive, "subjunctive/present"},
      {kValueTnsImperfect, kValueMoodSubjunctive, "subjunctive/imperfect"},
  };
  const auto verbs = romance_oracles::InstallationVerbs("italian");
  ASSERT_GT(verbs.size(), 100u);
  int compared = 0;
  for (const auto& verb : verbs) {
    const auto found = templateOfVerb.find(verb.headword);
    ASSERT_NE(found, templateOfVerb.end()) << verb.headword;
    const SVerbisteTemplate* model = conjugation.Find(found->second);
    ASSERT_NE(model, nullptr) << found->second;
    const std::string radical =
        verb.headword.substr(0, verb.headword.size() - model->ending.size());
    const std::string lemma = Utf8ToWin1252(verb.headword);
    for (uint32_t p = 0; p < 6; ++p) {
      for (const auto& t : tenses) {
        const std::string ending = model->First(t.verbiste, p);
        if (ending.empty()) continue;
        EXPECT_EQ(Win1252ToUtf8(Conjugate(lemma, verb.inflectionClass, t.tense, t.mood, p)),
                  " | " + radical + ending)
            << verb.headword << " " << t.verbiste << " " << p + 1;
        ++compared;
      }
      // The affirmative imperative: tu, Lei, noi, voi, Loro.
      if (p == 0) continue;
      const std::string ending = model->First("imperative/imperative-present", p - 1);
      if (ending.empty()) continue;
      EXPECT_EQ(Win1252ToUtf8(
                    Conjugate(lemma, verb.inflectionClass, 1000, kValueMoodImperative, p)),
                " | " + radical + ending)
          << verb.headword << " imperative " << p + 1;
      ++compared;
    }
  }
  EXPECT_GT(compared, 5000);
}

}  // namespace italian_module_verbiste_test
