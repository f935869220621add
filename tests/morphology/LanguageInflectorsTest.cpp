#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/LanguageInflectors.h"
#include "morphology/MorphologyFixtures.h"

namespace {

// Engines without a provider: their tables are empty (status 3), and the
// language knowledge of the form counts is all there is.
std::unique_ptr<CInflector> Bare(int32_t language) {
  return std::unique_ptr<CInflector>(MakeInflector(nullptr, nullptr, language));
}

struct SCounts {
  int32_t language;
  uint8_t partOfSpeech;
  uint8_t group;
  uint8_t groups;
  uint8_t forms;
};

void PrintTo(const SCounts& c, std::ostream* out) {
  *out << c.language << " " << int(c.partOfSpeech) << " group " << int(c.group);
}

class CFormCountTest : public ::testing::TestWithParam<SCounts> {};

}  // namespace

TEST_P(CFormCountTest, AnswersTheLanguagesFormCounts) {
  const SCounts& c = GetParam();
  const std::unique_ptr<CInflector> engine = Bare(c.language);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->GetFormGroupCount(c.partOfSpeech), c.groups);
  EXPECT_EQ(engine->GetFormCount(c.partOfSpeech, c.group), c.forms);
}

INSTANTIATE_TEST_SUITE_P(Languages, CFormCountTest,
                         ::testing::Values(SCounts{kLanguageEnglish, kPosNoun, 1, 1, 4},
                                           SCounts{kLanguageEnglish, kPosVerb, 1, 1, 5},
                                           SCounts{kLanguageEnglish, kPosVerb, 7, 1, 5},
                                           SCounts{kLanguageEnglish, kPosPronoun, 1, 0, 3},
                                           SCounts{kLanguageSpanish, kPosVerb, 2, 10, 6},
                                           SCounts{kLanguageSpanish, kPosAdjective, 1, 2, 5},
                                           SCounts{kLanguageFrench, kPosVerb, 1, 10, 6},
                                           SCounts{kLanguageFrench, kPosArticle, 1, 2, 6},
                                           SCounts{kLanguageItalian, kPosVerb, 1, 9, 6},
                                           SCounts{kLanguageItalian, kPosPersonalPronoun, 1, 1, 6},
                                           SCounts{kLanguageGerman, kPosVerb, 1, 8, 3},
                                           SCounts{kLanguageGerman, kPosVerb, 2, 8, 6},
                                           SCounts{kLanguageGerman, kPosAdjective, 1, 24, 5},
                                           SCounts{kLanguageGerman, kPosSuffix, 1, 1, 4},
                                           SCounts{kLanguagePortuguese, kPosVerb, 1, 13, 6},
                                           SCounts{kLanguagePortuguese, kPosDemonstrative, 1, 0, 6},
                                           SCounts{kLanguageEnglish, kPosUnknown, 1, 0, 1},
                                           SCounts{kLanguageSpanish, kPosPhrase, 1, 0, 1},
                                           SCounts{kLanguageGerman, 23, 1, 0, 1},
                                           SCounts{kLanguageFrench, 200, 1, 0, 1}),
                         [](const ::testing::TestParamInfo<SCounts>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST(MakeInflector, GivesEachLanguageItsEngine) {
  EXPECT_NE(dynamic_cast<CEnglishInflector*>(Bare(kLanguageEnglish).get()), nullptr);
  EXPECT_NE(dynamic_cast<CSpanishInflector*>(Bare(kLanguageSpanish).get()), nullptr);
  EXPECT_NE(dynamic_cast<CGermanInflector*>(Bare(kLanguageGerman).get()), nullptr);
  EXPECT_NE(dynamic_cast<CFrenchInflector*>(Bare(kLanguageFrench).get()), nullptr);
  EXPECT_NE(dynamic_cast<CItalianInflector*>(Bare(kLanguageItalian).get()), nullptr);
  EXPECT_NE(dynamic_cast<CPortugueseInflector*>(Bare(kLanguagePortuguese).get()), nullptr);
  for (int32_t code : {999, 2000, 0}) {
    const std::unique_ptr<CInflector> engine = Bare(code);
    EXPECT_NE(dynamic_cast<CEnglishInflector*>(engine.get()), nullptr) << code;
    EXPECT_EQ(engine->GetLanguage(), kLanguageNone) << code;
    EXPECT_EQ(engine->GetFormCount(kPosVerb, 1), 5);
  }
  EXPECT_EQ(Bare(kLanguageSpanish)->GetStatus(), kInflectorTablesFailed);
}

TEST(SpanishInflector, AdjustStemAccentsTheSecondVowelFromTheEnd) {
  const std::unique_ptr<CInflector> spanish = Bare(kLanguageSpanish);
  const std::pair<const char*, const char*> cases[] = {
      {"hablando", "hablándolo"},
      {"sol", "sollo"},            // one vowel: nothing to accent, the rest still applied
      {"HABLANDO", "HABLANDOlo"},  // only lower-case vowels count
      {"", "lo"},
  };
  for (const auto& [form, expected] : cases) {
    CLangString text(Cp(form), kLanguageSpanish);
    CLangString stem("$", kLanguageSpanish);
    CLangString ending("`lo", kLanguageSpanish);
    spanish->AdjustStem(text, stem, ending);
    EXPECT_EQ(Utf8(text.GetText()), expected) << form;
  }
}

TEST(PortugueseInflector, AdjustStemLeavesTheFormAlone) {
  const std::unique_ptr<CInflector> portuguese = Bare(kLanguagePortuguese);
  CLangString text("falando", kLanguagePortuguese);
  CLangString stem("$", kLanguagePortuguese);
  CLangString ending("`lo", kLanguagePortuguese);
  portuguese->AdjustStem(text, stem, ending);
  EXPECT_EQ(Text(text.GetText()), "falando");
}

// --- French adjectives from past participles ---------------------------------------

namespace {

class CFrenchTest : public CMorphologyTest {
 protected:
  void SetUp() override {
    CMorphologyTest::SetUp();
    Install(kFrenchSource, kLanguageFrench);
    dictionary_.AddEntry("aimer", kPosVerb, 1);
    engine_ = MakeEngine(kLanguageFrench, &dictionary_);
    ASSERT_EQ(engine_.GetStatus(), 0);
  }

  CFakeDictionary dictionary_{kLanguageFrench, kLanguageEnglish};
  CInflectorRef engine_;
};

}  // namespace

TEST_F(CFrenchTest, APastParticipleAlsoReadsAsAnAdjective) {
  const struct {
    const char* surface;
    uint8_t adjectiveForm;
  } cases[] = {{"aimé", 1}, {"aimée", 2}, {"aimés", 3}, {"aimées", 4}};
  for (const auto& c : cases) {
    CLangString word = Surface(c.surface, kLanguageFrench);
    CResolvedWordHandle result;
    ASSERT_TRUE(engine_.Get()->RecogniseWord(word, result)) << c.surface;
    const uint8_t r = FirstLive(result);
    EXPECT_EQ(LiveReadings(result), std::vector<std::string>{"aimé/4"}) << c.surface;
    EXPECT_EQ(result.GetReadingMark(r), 1);
    EXPECT_EQ(result.GetReadingFeatureByte(r, 1), static_cast<uint8_t>(1u << (c.adjectiveForm - 1)))
        << c.surface;
    EXPECT_EQ(FormsOf(result, r),
              std::vector<std::string>{"1." + std::to_string(c.adjectiveForm) + ":" + c.surface});
    const CFeatureSpecSet specs = result.GetReading(r).GetFeatureSpecs();
    EXPECT_TRUE(specs.Contains("FrenAdjFromPastPart"));
    EXPECT_EQ(Text(specs.GetFirstValue("TPofS").GetText()), "Verb");
    EXPECT_EQ(Utf8(result.GetReading(r).GetText()), c.surface);
    // The caller's text now holds the adjective's headword.
    EXPECT_EQ(Utf8(word.GetText()), "aimé");
  }
}

TEST_F(CFrenchTest, OtherFormsAndWordsAlreadyReadAsAdjectivesGetNoDerivedReading) {
  CLangString present = Surface("aimons", kLanguageFrench);
  CResolvedWordHandle result;
  ASSERT_TRUE(engine_.Get()->RecogniseWord(present, result));
  EXPECT_EQ(LiveReadings(result), std::vector<std::string>{"aimer/3"});

  CResolvedWordHandle adjective;
  adjective.AppendReading(MakeEntryInfoHandle(Cp("aimées"), kPosAdjective, 1,
                                              GetZeroFeatureVector(), CAttributeSet(), "", "", ""));
  CLangString participle = Surface("aimées", kLanguageFrench);
  ASSERT_TRUE(engine_.Get()->RecogniseWord(participle, adjective));
  EXPECT_EQ(LiveReadings(adjective), (std::vector<std::string>{"aimées/4", "aimer/3"}));
}
