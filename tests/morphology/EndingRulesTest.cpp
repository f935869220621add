/*
 * Checks how an inflector binding picks an inflection class from ending rules and how it fills
 * gaps in the readings of a word. Both halves install the same small rule table through the
 * morphology fixture, make an engine from it and assign that engine to a binding. The first half
 * asks the binding for the class of single words, one row per case. The second builds analysis
 * words out of noun and verb readings, lets the binding complete them in place, and reads genders
 * and classes back from the word.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "MorphologyFixtures.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/EndingRules.h"

namespace ending_rules_test {

// Gender masks are single bits, so they can be or-ed together to cut the gender out of a reading's
// attributes.
constexpr uint32_t kMasculine = 0x800;
constexpr uint32_t kFeminine = 0x1000;
constexpr uint32_t kNeuter = 0x2000;
constexpr uint32_t kProper = 0x100000;

// The first number is the length of the ending in letters, a placeholder such as @c counting as
// one (-@c@vd is 3) and a shape rule as 0; the second is the class given. The rule for -ij stands
// before the longer -abcdefghij on purpose, so that table order and length order disagree.
const char* const kRules = R"(pos Unk.
class 1 none
rule Noun  -@c@vd       3  2
rule Verb  !ir          2  5
rule Verb  >1           0  3
rule Adj.  >2S          0  4
rule Noun  F:-ung       3  6
rule Noun  M:-ung       3  7
rule Noun  -ij          2  11
rule Noun  -abcdefghij  10 9
rule Pron  F:-x         1  10
)";

struct SRuleCase {
  int32_t language;
  // Passed on without Cp, so an accented letter has to be written as its single byte.
  const char* word;
  uint8_t partOfSpeech;
  uint32_t attributes;
  uint8_t expected;
};

// Found by GoogleTest through the namespace of the type; the casts print the part of speech as a
// number, not as a character.
void PrintTo(const SRuleCase& c, std::ostream* out) {
  *out << c.word << " " << int(c.partOfSpeech) << " " << c.attributes;
}

class CEndingRuleTest : public CMorphologyTest, public ::testing::WithParamInterface<SRuleCase> {};

TEST_P(CEndingRuleTest, GivesTheClassOfTheFirstMatchingRule) {
  const SRuleCase& c = GetParam();
  // The name in the table text has to agree with the language it is installed for; a row in a
  // third language would be labelled Spanish here.
  const std::string language = c.language == kLanguageEnglish ? "English" : "Spanish";
  Install("language " + language + "\n" + kRules, c.language);
  CInflectorBinding binding;
  binding.Assign(MakeEngine(c.language));
  ASSERT_EQ(binding.GetStatus(), 0);
  // Counts the rule lines only, not the class line, so it changes with kRules.
  EXPECT_EQ(binding.GetRuleCount(), 9u);
  EXPECT_EQ(binding.MatchEndingRules(c.word, c.partOfSpeech, CAttributeSet(c.attributes)),
            c.expected);
}

// The rule >1 depends on the language: it takes stop in English and comer in Spanish, but neither
// the other way round. The literal for abéd is split because the d would otherwise be read as a
// further hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Rules, CEndingRuleTest,
    ::testing::Values(
        // '@v' takes any vowel, '@c' any consonant, the rest must be equal.
        SRuleCase{kLanguageEnglish, "abad", kPosNoun, 0, 2},
        SRuleCase{kLanguageEnglish, "abed", kPosNoun, 0, 2},
        SRuleCase{kLanguageEnglish,
                  "ab\xE9"
                  "d",
                  kPosNoun, 0, 2},  // abéd: accents aside
        SRuleCase{kLanguageEnglish, "abdd", kPosNoun, 0, kNoRuleClass},
        // "!" rules take the whole word only.
        SRuleCase{kLanguageEnglish, "ir", kPosVerb, 0, 5},
        SRuleCase{kLanguageEnglish, "salir", kPosVerb, 0, kNoRuleClass},
        // Word shapes: one-syllable English words ending in a vowel and a
        // consonant other than w, x, y.
        SRuleCase{kLanguageEnglish, "stop", kPosVerb, 0, 3},
        SRuleCase{kLanguageEnglish, "big", kPosVerb, 0, 3},
        SRuleCase{kLanguageEnglish, "show", kPosVerb, 0, kNoRuleClass},
        SRuleCase{kLanguageEnglish, "comer", kPosVerb, 0, kNoRuleClass},
        SRuleCase{kLanguageSpanish, "comer", kPosVerb, 0, 3},  // CVCVC is not English
        SRuleCase{kLanguageSpanish, "stop", kPosVerb, 0, kNoRuleClass},
        // Syllables.
        SRuleCase{kLanguageEnglish, "beautiful", kPosAdjective, 0, 4},
        SRuleCase{kLanguageEnglish, "big", kPosAdjective, 0, kNoRuleClass},
        // Attribute letters before the colon.
        SRuleCase{kLanguageEnglish, "Zeitung", kPosNoun, kFeminine, 6},
        SRuleCase{kLanguageEnglish, "Zeitung", kPosNoun, kMasculine, 7},
        SRuleCase{kLanguageEnglish, "Zeitung", kPosNoun, kNeuter, kNoRuleClass},
        SRuleCase{kLanguageEnglish, "x", kPosPronoun, 0x2, kNoRuleClass},  // no letters for Pron
        // Longer suffixes first, whatever the table order; long words are
        // looked at by their last 13 letters at most.
        SRuleCase{kLanguageEnglish, "klmnopqrstabcdefghij", kPosNoun, 0, 9},
        SRuleCase{kLanguageEnglish, "klmnopqrstuvwxyzghij", kPosNoun, 0, 11},
        SRuleCase{kLanguageEnglish, "", kPosNoun, 0, kNoRuleClass}),
    [](const ::testing::TestParamInfo<SRuleCase>& info) {
      // Named by index because words repeat, one is empty and one has a byte outside ASCII, none
      // of which a test name allows.
      return "Case" + std::to_string(info.index);
    });

TEST(InflectorBinding, AnEmptyBindingHasNoRules) {
  const CInflectorBinding binding;
  EXPECT_EQ(binding.MatchEndingRules("abad", kPosNoun, CAttributeSet()), kNoRuleClass);
  // The groups are eau, i and u: adjacent vowels count once.
  EXPECT_EQ(CountVowelGroups("beautiful"), 3);
  EXPECT_EQ(CountVowelGroups(""), 0);
}

// --- Noun genders and missing classes -----------------------------------------------

class CGenderTest : public CMorphologyTest {
 protected:
  // The binding stays Spanish in all the gender tests; what varies is the language given to the
  // word.
  void SetUp() override {
    CMorphologyTest::SetUp();
    Install(std::string("language Spanish\n") + kRules, kLanguageSpanish);
    binding_.Assign(MakeEngine(kLanguageSpanish));
  }

  // An inflection class of 0 stands for a missing one, to be filled in by the binding.
  static CEntryInfoHandle Noun(const char* text, uint8_t inflectionClass, uint32_t attributes) {
    return MakeEntryInfoHandle(Cp(text), kPosNoun, inflectionClass, GetZeroFeatureVector(),
                               CAttributeSet(attributes), "", "", "");
  }
  static uint32_t Gender(const CWordHandle& word, uint8_t reading) {
    // Drops other bits such as kProper, so that results compare equal to a bare gender.
    return word.GetReadingAttributes(reading).GetMask() & (kMasculine | kFeminine | kNeuter);
  }

  CInflectorBinding binding_;
};

TEST_F(CGenderTest, RomanceNounsGetAGenderFromTheirEnding) {
  CAnalysisWordHandle word(kLanguageSpanish, kLanguageEnglish);
  word.AppendReading(Noun("casa", 1, 0));
  word.AppendReading(Noun("Pedro", 1, kProper));
  word.AppendReading(Noun("libro", 1, 0));
  // The ending -o alone would make it masculine, as with libro.
  word.AppendReading(Noun("mano", 1, kFeminine));
  EXPECT_TRUE(binding_.GuessNounGenders(word));
  EXPECT_EQ(Gender(word, 0), kFeminine);
  EXPECT_EQ(Gender(word, 1), kMasculine);  // proper nouns are masculine
  EXPECT_EQ(Gender(word, 2), kMasculine);
  EXPECT_EQ(Gender(word, 3), kFeminine);  // a gender given stays
}

TEST_F(CGenderTest, GermanNounsBecomeMasculineOrFeminineNeverNeuter) {
  CAnalysisWordHandle word(kLanguageGerman, kLanguageEnglish);
  word.AppendReading(Noun("Haus", 1, 0));
  word.AppendReading(Noun("Zeitung", 1, 0));
  binding_.GuessNounGenders(word);
  for (uint8_t r = 0; r < 2; ++r) {
    // Either gender passes, but having none, neuter or both at once fails.
    EXPECT_TRUE(Gender(word, r) == kMasculine || Gender(word, r) == kFeminine) << int(r);
  }
}

TEST_F(CGenderTest, EnglishNounsKeepHavingNoGender) {
  CAnalysisWordHandle word(kLanguageEnglish, kLanguageSpanish);
  word.AppendReading(Noun("house", 1, 0));
  binding_.GuessNounGenders(word);
  EXPECT_EQ(Gender(word, 0), 0u);
}

// Genders are given on the nouns, so only the classes are left to fill. By the rules abad and abed
// would get class 2; that they get 3 shows that the reading before goes first.
TEST_F(CGenderTest, AMissingClassComesFromTheReadingBeforeOrTheRules) {
  CAnalysisWordHandle word(kLanguageSpanish, kLanguageEnglish);
  word.AppendReading(Noun("abad", 3, kMasculine));
  word.AppendReading(Noun("abad", 0, kMasculine));  // takes class 3 of the reading before
  word.AppendReading(Noun("abed", 0, kMasculine));  // the previous class again
  word.AppendReading(MakeEntryInfoHandle("abad", kPosVerb, 0, GetZeroFeatureVector(),
                                         CAttributeSet(), "", "",
                                         ""));  // a verb: the rules, which have none
  binding_.GuessNounGenders(word);
  EXPECT_EQ(word.GetReadingMark(1), 3);
  EXPECT_EQ(word.GetReadingMark(2), 3);
  EXPECT_EQ(word.GetReadingMark(3), kNoRuleClass);

  // With no reading before it, the same abed falls to the rules: b, e, d fits consonant, vowel, d.
  CAnalysisWordHandle single(kLanguageSpanish, kLanguageEnglish);
  single.AppendReading(Noun("abed", 0, kMasculine));
  binding_.GuessNounGenders(single);
  EXPECT_EQ(single.GetReadingMark(0), 2);  // "-@c@vd"
}

}  // namespace ending_rules_test
