// The layer the Romance modules share: the verb-group word list and its
// capacity, the verb-form grid, the feature operations over a module's
// table and the pronoun lookup from a node's target side.
#include <gtest/gtest.h>

#include <string>

#include "RomanceFixtures.h"
#include "generation/FrenchModule.h"
#include "generation/RomanceModule.h"
#include "generation/SpanishModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordHandle.h"
#include "support/RefStringText.h"

namespace romance_module_test {

// Positions count from 1. "hablar" becomes haber, hablar after PushFront, and Insert then gives
// haber, "", hablar: the first word stays put and the rest move back by one.
TEST(RomanceVerbGroup, InsertOpensPositionTwoAndStopsAtTheCapacity) {
  CVerbGroup words("hablar");
  ASSERT_TRUE(words.PushFront("haber"));
  EXPECT_EQ(words.Count(), 2);
  EXPECT_EQ(words.At(1), "haber");
  EXPECT_EQ(words.At(2), "hablar");
  ASSERT_TRUE(words.Insert());
  EXPECT_EQ(words.At(2), "");
  EXPECT_EQ(words.At(3), "hablar");
  while (words.Count() < CVerbGroup::kCapacity) ASSERT_TRUE(words.PushFront("w"));
  // A full list refuses, and nothing moves: the last word stays the verb.
  EXPECT_FALSE(words.Insert());
  // The refusal must leave the list untouched, so the count, the last word and the first word are
  // each checked after it.
  EXPECT_FALSE(words.PushFront("no"));
  EXPECT_EQ(words.Count(), CVerbGroup::kCapacity);
  EXPECT_EQ(words.At(CVerbGroup::kCapacity), "hablar");
  EXPECT_EQ(words.At(1), "w");
}

// After the two pushes the list is "ir", "  ", " a ". The argument of Join is the position to
// start from: 1 gives "ir a" with a single space where the blank word was, 2 starts at the blank
// word and gives "a", and 4 lies past the end and gives an empty text.
TEST(RomanceVerbGroup, JoinTrimsEachWordAndSkipsEmptyOnes) {
  CVerbGroup words(" a ");
  ASSERT_TRUE(words.PushFront("  "));
  ASSERT_TRUE(words.PushFront("ir"));
  EXPECT_EQ(words.Join(1), "ir a");
  EXPECT_EQ(words.Join(2), "a");
  EXPECT_EQ(words.Join(4), "");
}

TEST(RomanceVerbForms, MoodTenseAndPersonChooseTheCell) {
  // The defaults describe a form without agreement, so a case names gender and number only where
  // agreement matters.
  const auto form = [](int32_t tense, int32_t mood, int32_t person, bool agree = false,
                       int32_t gender = 1, int32_t number = 1) {
    SVerbForm f;
    f.tense = tense;
    f.mood = mood;
    f.personNumber = person;
    f.agree = agree;
    f.gender = gender;
    f.number = number;
    return f;
  };
  // Each row pairs a form with the expected group and the form number inside it. Under the
  // indicative the tense picks the group, while the subjunctive and imperative moods lead to
  // groups of their own. For the participle without agreement the form is 2 whatever the gender
  // and number; with agreement, gender 1 and number 2 give 4, and gender 2 and number 2 give 5.
  // The negative imperative moves person 2 to form 1 but leaves person 5 at 5. The infinitive has
  // no cell, hence 0 and 0.
  const struct {
    SVerbForm form;
    bool adjectiveGroup;
    int group;
    int number;
  } cases[] = {
      {form(kTensePresent, kMoodIndicative, 1), false, 2, 1},
      {form(0, kMoodNone, 0), false, 2, 3},  // tense 0 and person 0 count as 1 and 3
      {form(kTensePreterite, kMoodIndicative, 6), false, 3, 6},
      {form(kTensePast, kMoodIndicative, 2), false, 3, 2},
      {form(kTenseImperfect, kMoodNone, 4), false, 4, 4},
      {form(kTenseFuture, kMoodIndicative, 5), false, 5, 5},
      {form(kTenseConditional, kMoodIndicative, 3), false, 6, 3},
      {form(kTensePresent, kMoodSubjunctive, 3), false, 7, 3},
      {form(kTenseImperfect, kMoodSubjunctive, 3), false, 8, 3},
      {form(kTensePresent, kMoodImperative, 2), false, 9, 2},
      {form(kTensePresent, kMoodImperative, 0), false, 9, 0},  // no form 0 is made up
      {form(kTensePresent, kMoodNegativeImperative, 2), false, 9, 1},
      {form(kTensePresent, kMoodNegativeImperative, 5), false, 9, 5},
      {form(kTenseGerund, kMoodIndicative, 3), false, 1, 1},
      {form(kTensePastParticiple, kMoodIndicative, 3), false, 1, 2},
      {form(kTensePastParticiple, kMoodIndicative, 3, true, 2, 2), false, 1, 5},
      {form(kTensePastParticiple, kMoodIndicative, 3, true, 1, 2), false, 1, 4},
      {form(kTensePastParticiple, kMoodIndicative, 3, false, 2, 2), false, 1, 2},
      {form(kTenseAdjFromPresPart, kMoodIndicative, 3), true, 10, 3},
      {form(kTenseAdjFromPresPart, kMoodIndicative, 3), false, 1, 3},
      {form(kTensePresent, 5, 4), false, 1, 4},
      {form(kTenseInfinitive, kMoodIndicative, 3), false, 0, 0},
  };
  // The index in the message identifies the failing row, since the loop carries on after a
  // mismatch.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const SFormSlot slot = RomanceVerbFormSlot(cases[i].form, cases[i].adjectiveGroup);
    EXPECT_EQ(slot.group, cases[i].group) << "case " << i;
    EXPECT_EQ(slot.form, cases[i].number) << "case " << i;
  }
  // The flag decides whether the adjective tense survives: with true it is kept, with false it
  // falls back to the present, as the unknown value 1000 does. For moods, the flag turns the
  // imperative into its negative counterpart.
  EXPECT_EQ(RomanceTenseCode(kValueTnsAdjFromPresPart, true), kTenseAdjFromPresPart);
  EXPECT_EQ(RomanceTenseCode(kValueTnsAdjFromPresPart, false), kTensePresent);
  EXPECT_EQ(RomanceTenseCode(1000, false), kTensePresent);
  EXPECT_EQ(RomanceMoodCode(kValueMoodImperative, true), kMoodNegativeImperative);
  EXPECT_EQ(RomanceMoodCode(1, false), kMoodNone);
}

// Makes a verb entry whose feature vector has just one byte set, so a test result can be traced to
// that byte.
CEntryInfoHandle VerbWith(uint8_t byte, uint8_t value) {
  CFeatureVector features;
  features.SetByte(byte, value);
  return MakeEntryInfoHandle("hablar", kPosVerb, 1, features, CAttributeSet(), "", "", "");
}

class RomanceFeatureTest : public romance_fixtures::CRomanceModuleTest {};

// Which bit is set matters, not just which byte: in byte 1 the values 0x20 and 0x01 are marked and
// 0x02 is not. Bytes 2 and 10 are filled with 0xFF to show that none of their bits marks a
// reading.
TEST_F(RomanceFeatureTest, MarkedFeaturesAreTheImperativeTheInfinitiveAndTheGerund) {
  MakeModule(kLanguageSpanish, MakeSpanishModule);
  const struct {
    uint8_t byte;
    uint8_t value;
    bool marked;
  } cases[] = {
      {9, 0x04, true},    // an imperative form
      {1, 0x20, true},    // the infinitive
      {1, 0x01, true},    // the gerund
      {1, 0x02, false},   // a participle
      {2, 0xFF, false},   // the present
      {10, 0xFF, false},  // the past subjunctive in -se
  };
  for (const auto& c : cases) {
    CResolvedWordHandle word;
    word.AppendReading(VerbWith(c.byte, c.value));
    EXPECT_EQ(module_->HasMarkedFeature(word), c.marked) << int(c.byte) << "/" << int(c.value);
  }
  // Key 19 finds the bit in byte 10 for a verb. The same reading is not found under key 99, nor
  // when key 19 is asked for a noun.
  CResolvedWordHandle subjunctive;
  subjunctive.AppendReading(VerbWith(10, 0x01));
  EXPECT_TRUE(module_->HasFeature(subjunctive, kPosVerb, 19));
  EXPECT_FALSE(module_->HasFeature(subjunctive, kPosVerb, 99));
  EXPECT_FALSE(module_->HasFeature(subjunctive, kPosNoun, 19));
}

// One reading holds both the present (key 16) and the imperative (key 17), so narrowing has
// something to remove. The word is changed in place, which makes the order matter: key 99 is tried
// first, while key 16 is still there to prove that nothing was lost. Setting 17 then drops 16. The
// return value is true in both cases, so it does not tell whether anything was narrowed.
TEST_F(RomanceFeatureTest, SetFeatureNarrowsTheVerbReadingsAndAnswersTrue) {
  MakeModule(kLanguageSpanish, MakeSpanishModule);
  CFeatureVector features;
  features.SetByte(2, 0xFF);  // the present
  features.SetByte(9, 0xFF);  // the imperative
  CResolvedWordHandle word;
  word.AppendReading(
      MakeEntryInfoHandle("hablar", kPosVerb, 1, features, CAttributeSet(), "", "", ""));
  ASSERT_TRUE(module_->HasFeature(word, kPosVerb, 16));
  // A key without rows narrows nothing.
  EXPECT_TRUE(module_->SetFeature(word, kPosVerb, 99));
  EXPECT_TRUE(module_->HasFeature(word, kPosVerb, 16));
  EXPECT_TRUE(module_->SetFeature(word, kPosVerb, 17));
  EXPECT_FALSE(module_->HasFeature(word, kPosVerb, 16));
  EXPECT_TRUE(module_->HasFeature(word, kPosVerb, 17));
}

// Uses the same byte and value that the Spanish module finds under key 19; with the French module
// the lookup fails. The labels show that the verb's form 1 is named by a model verb, while the
// possessive adjective gets a general heading.
TEST_F(RomanceFeatureTest, TheFrenchSubjunctiveHasNoGroupTen) {
  MakeModule(kLanguageFrench, MakeFrenchModule);
  CResolvedWordHandle word;
  word.AppendReading(VerbWith(10, 0x01));
  EXPECT_FALSE(module_->HasFeature(word, kPosVerb, 19));
  EXPECT_EQ(Text(module_->GetFormLabel(kPosVerb, 1)), "parler");
  EXPECT_EQ(Text(module_->GetFormLabel(kPosPossessiveAdjective, 1)), "Forms");
}

TEST_F(RomanceFeatureTest, PronounsAreReadFromTheTargetSide) {
  MakeModule(kLanguageSpanish, MakeSpanishModule);
  // The cast is unchecked and relies on MakeModule having been given MakeSpanishModule just above.
  auto* spanish = static_cast<CSpanishModule*>(module_);
  // The lemma is empty, so "la" and "le" can only come from the gender and case attributes.
  const CObjectRef her =
      AddWord("", kPosPersonalPronoun, 0,
              {{kSlotGender, kValueGenFeminine}, {kSlotCase, kValueCaseAccusative}});
  EXPECT_EQ(spanish->GetPronounForm(her), "la");
  // The same node is rewritten between lookups, so each answer must follow its current case. A
  // case without a pronoun here, like the genitive, gives an empty text, and so does an empty
  // reference.
  module_nodes::WriteNumber(her, kSlotCase, kValueCaseDative);
  EXPECT_EQ(spanish->GetPronounForm(her), "le");
  module_nodes::WriteNumber(her, kSlotCase, kValueCaseGenitive);
  EXPECT_EQ(spanish->GetPronounForm(her), "");
  EXPECT_EQ(spanish->GetPronounForm(CObjectRef()), "");
}

}  // namespace romance_module_test
