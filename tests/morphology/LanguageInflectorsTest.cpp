#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "MorphologyFixtures.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/LanguageInflectors.h"
#include "morphology/MorphologyText.h"

namespace language_inflectors_test {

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

class CFrenchTest : public CMorphologyTest {
 protected:
  void SetUp() override {
    CMorphologyTest::SetUp();
    Install(kFrenchSource, kLanguageFrench);
    dictionary_.AddEntry("aimer", kPosVerb, 1);
    dictionary_.AddEntry("trouver", kPosVerb, 1);
    engine_ = MakeEngine(kLanguageFrench, &dictionary_);
    ASSERT_EQ(engine_.GetStatus(), 0);
  }

  // The readings recognition gives the folded surface before its last,
  // derived step: the verb with every form whose folded spelling it is.
  CResolvedWordHandle MatchedVerb(const char* headword, const char* surface) {
    CResolvedWordHandle word;
    EXPECT_TRUE(dictionary_.FindEntry(FoldUpper(Cp(headword), kLanguageFrench), word));
    const CUIntArray anyEnding;
    EXPECT_TRUE(
        engine_.Get()->MatchReadingForms(Surface(surface, kLanguageFrench), anyEnding, word));
    return word;
  }

  CFakeDictionary dictionary_{kLanguageFrench, kLanguageEnglish};
  CInflectorRef engine_;
};

// The reading of the category, or 255.
uint8_t ReadingOf(const CWordHandle& word, uint8_t category) {
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) == 0 && word.GetReadingCategory(i, false) == category) return i;
  }
  return 255;
}

// The adjective made from participle form `participleForm` (2 to 5) whose
// text is `participle`: class 1, the adjective form as main feature and
// as its one form, the participle's text and the marks of its origin.
void ExpectDerivedAdjective(const CWordHandle& word, const char* headword, uint8_t participleForm,
                            const char* participle) {
  const uint8_t r = ReadingOf(word, kPosAdjective);
  ASSERT_NE(r, 255) << participle;
  const uint8_t adjectiveForm = static_cast<uint8_t>(participleForm - 1);
  EXPECT_EQ(Utf8(word.GetReadingEntryText(r)), headword);
  EXPECT_EQ(word.GetReadingMark(r), 1);
  EXPECT_EQ(word.GetReadingFeatureByte(r, 1), static_cast<uint8_t>(1u << (adjectiveForm - 1)))
      << participle;
  EXPECT_EQ(FormsOf(word, r),
            std::vector<std::string>{"1." + std::to_string(adjectiveForm) + ":" + participle});
  const CFeatureSpecSet specs = word.GetReading(r).GetFeatureSpecs();
  EXPECT_TRUE(specs.Contains("FrenAdjFromPastPart"));
  EXPECT_EQ(Text(specs.GetFirstValue("TPofS").GetText()), "Verb");
  EXPECT_EQ(Utf8(word.GetReading(r).GetText()), participle);
}

struct SDerivedCase {
  const char* surface;  // UTF-8
  std::vector<std::string> readings;
  std::vector<std::string> verbForms;  // of the verb reading, when there is one
  uint8_t participleForm;              // 0: no adjective
  const char* participle;
  const char* text;  // the caller's text afterwards: the adjective's headword
};

// Recognition receives folded spellings: AIME may be "aime" or "aimé".
// The verb reading keeps every form the surface is, its participle among
// them, so that after an auxiliary it is still the verb (il a aimé); the
// adjective made from the participle stands beside it.
TEST_F(CFrenchTest, AFoldedParticipleReadsAsTheVerbsParticipleAndAsAnAdjective) {
  const SDerivedCase cases[] = {
      {"aimée", {"aimer/3", "aimé/4"}, {"1.3:aimée"}, 3, "aimée", "aimé"},
      {"aimées", {"aimer/3", "aimé/4"}, {"1.5:aimées"}, 5, "aimées", "aimé"},
      {"aimé", {"aimer/3", "aimé/4"}, {"1.2:aimé", "2.1:aime", "2.3:aime"}, 2, "aimé", "aimé"},
      {"aimés", {"aimer/3", "aimé/4"}, {"1.4:aimés", "2.2:aimes"}, 4, "aimés", "aimé"},
      {"trouve",
       {"trouver/3", "trouvé/4"},
       {"1.2:trouvé", "2.1:trouve", "2.3:trouve"},
       2,
       "trouvé",
       "trouvé"},
  };
  for (const SDerivedCase& c : cases) {
    SCOPED_TRACE(c.surface);
    CLangString word = Surface(c.surface, kLanguageFrench);
    CResolvedWordHandle result;
    ASSERT_TRUE(engine_.Get()->RecogniseWord(word, result));
    EXPECT_EQ(LiveReadings(result), c.readings);
    if (!c.verbForms.empty()) {
      EXPECT_EQ(FormsOf(result, ReadingOf(result, kPosVerb)), c.verbForms);
    }
    ExpectDerivedAdjective(result, c.text, c.participleForm, c.participle);
    // The caller's text now holds the adjective's headword.
    EXPECT_EQ(Utf8(word.GetText()), c.text);
  }
}

// A surface that shows its accents tells the participle from the other
// forms: "trouve" is the verb alone, "trouvé" the verb's participle and
// the adjective.
TEST_F(CFrenchTest, ASurfaceWrittenWithItsAccentsDecidesBetweenVerbAndParticiple) {
  const SDerivedCase cases[] = {
      {"trouve", {"trouver/3"}, {"2.1:trouve", "2.3:trouve"}, 0, "", "trouve"},
      {"trouves", {"trouver/3"}, {"2.2:trouves"}, 0, "", "trouves"},
      {"trouvé", {"trouver/3", "trouvé/4"}, {"1.2:trouvé"}, 2, "trouvé", "trouvé"},
      {"TROUVÉ", {"trouver/3", "trouvé/4"}, {"1.2:trouvé"}, 2, "trouvé", "trouvé"},
      {"trouvée", {"trouver/3", "trouvé/4"}, {"1.3:trouvée"}, 3, "trouvée", "trouvé"},
      {"trouvés", {"trouver/3", "trouvé/4"}, {"1.4:trouvés"}, 4, "trouvés", "trouvé"},
      // No form is spelled so: the accents are taken as missing.
      {"trouvee", {"trouver/3", "trouvé/4"}, {"1.3:trouvée"}, 3, "trouvée", "trouvé"},
      // Plain capitals show no accents: every form.
      {"TROUVE",
       {"trouver/3", "trouvé/4"},
       {"1.2:trouvé", "2.1:trouve", "2.3:trouve"},
       2,
       "trouvé",
       "trouvé"},
  };
  for (const SDerivedCase& c : cases) {
    SCOPED_TRACE(c.surface);
    CResolvedWordHandle result = MatchedVerb("trouver", c.surface);
    CLangString word(Cp(c.surface), kLanguageFrench);
    bool ok = true;
    EXPECT_TRUE(engine_.Get()->AddDerivedEntries(word, result, ok));
    EXPECT_EQ(LiveReadings(result), c.readings);
    if (!c.verbForms.empty()) {
      EXPECT_EQ(FormsOf(result, ReadingOf(result, kPosVerb)), c.verbForms);
    }
    if (c.participleForm == 0) {
      EXPECT_EQ(ReadingOf(result, kPosAdjective), 255);
    } else {
      ExpectDerivedAdjective(result, c.text, c.participleForm, c.participle);
    }
    EXPECT_EQ(Utf8(word.GetText()), c.text);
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

}  // namespace language_inflectors_test
