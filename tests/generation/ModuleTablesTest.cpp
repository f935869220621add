/*
 * Checks the table lookups the generation modules share, using small tables written here so that
 * each expected answer can be worked out by hand. Pronoun requests are matched against rows to
 * pick a form by case. Feature rows turn a part of speech and a key into bits of a feature vector,
 * which the tests then query, collect into a mask, or use to narrow a word's readings. The word
 * tests depend on order: readings are appended first, and selecting one afterwards changes which
 * readings a query or a narrowing considers. The modal rows at the end cover lookup by code, both
 * found and missing.
 */
#include "generation/ModuleTables.h"

#include <gtest/gtest.h>

#include <string>

#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "support/RefStringText.h"

namespace {

// A few rows in the manner of a Romance pronoun table.
constexpr CPronounForms kPronouns[] = {
    {0, 3, 0, 1, "I", "yo", "me", "me", "me", "m\xED"},
    {1, 2, 0, 2, "you", "t\xFA", "te", "te", "te", "ti"},
    {1, 1, 0, 2, "you", "usted", "lo", "le", "se", "usted"},
    {0, 3, 1, 3, "he", "\xE9l", "lo", "le", "se", "\xE9l"},
    {0, 3, 2, 3, "she", "ella", "la", "le", "se", "ella"},
    {0, 3, 1, 6, "they", "ellos", "los", "les", "se", "ellos"},
    {0, 3, 0, 3, "it", "", "lo", "le", "se", "ello"},
};

// The four middle arguments are plain integers of one type, so swapping two of them compiles
// silently; zero leaves an attribute unspecified.
SPronounRequest Request(int32_t person, int32_t number, int32_t gender, int32_t familiar,
                        int32_t caseCode) {
  SPronounRequest request;
  request.person = person;
  request.number = number;
  request.gender = gender;
  request.addressFamiliar = familiar;
  request.caseCode = caseCode;
  return request;
}

TEST(ModuleTables, PronounRowsAreChosenByPersonGenderAddressAndCase) {
  const struct {
    SPronounRequest request;
    bool useAddress;
    const char* expected;
  } cases[] = {
      {Request(kValueFirstPerson, 0, 0, 0, kValueCaseNominative), true, "yo"},
      {Request(kValueFirstPerson, 0, 0, 0, kValueCaseObjOfPrep), true, "m\xED"},
      {Request(kValueSecondPerson, 0, 0, kValueTrue, kValueCaseNominative), true, "t\xFA"},
      {Request(kValueSecondPerson, 0, 0, 0, kValueCaseNominative), true, "usted"},
      // Without the form of address the first second-person row answers.
      {Request(kValueSecondPerson, 0, 0, 0, kValueCaseNominative), false, "t\xFA"},
      {Request(0, 0, kValueGenFeminine, 0, kValueCaseAccusative), true, "la"},
      {Request(0, 0, 1043, 0, kValueCaseAccusative), true, "lo"},  // masculine
      {Request(0, kValueNumPlural, 0, 0, kValueCaseDative), true, "les"},
      {Request(0, 0, 0, 0, kValueCaseReflexive), true, "se"},
      // A case outside the five columns, and a row the table lacks.
      {Request(0, 0, 0, 0, 1037), true, ""},
      {Request(kValueFirstPerson, kValueNumPlural, 0, 0, kValueCaseNominative), true, ""},
  };
  for (const auto& c : cases) {
    // The plural dative request gives no gender, yet it reaches "les" in the only row numbered 6,
    // whose gender column is 1. First person plural would need a row numbered 4, so it yields
    // empty text.
    EXPECT_EQ(Text(FindPronounForm(kPronouns, c.request, c.useAddress)), c.expected)
        << c.expected;
  }
  // A plural adds three to the person, so second person gives 2 + 3 = 5. A code that is neither
  // first nor second person, such as 1049, counts as third.
  EXPECT_EQ(PronounPersonNumber(Request(kValueSecondPerson, kValueNumPlural, 0, 0, 0)), 5);
  EXPECT_EQ(PronounPersonNumber(Request(1049, 0, 0, 0, 0)), 3);
}

TEST(ModuleTables, APronounRequestReadsTheNodesAttributes) {
  // An empty node reference answers empty values: third person singular.
  const SPronounRequest request = SPronounRequest::FromNode(CObjectRef());
  EXPECT_EQ(request.person, 0);
  EXPECT_EQ(request.caseCode, 0);
  EXPECT_EQ(PronounPersonNumber(request), 3);
}

constexpr uint8_t kKeyFinite = 10;
constexpr uint8_t kKeyClitic = 17;
constexpr uint8_t kKeyAny = 20;
// Each row holds a part of speech, a key, a byte index and a bit mask. Rows sharing the first two
// describe one feature together, so kKeyFinite spans bytes 2 and 3.
constexpr CModuleFeatureRow kFeatures[] = {
    {kPosVerb, kKeyFinite, 2, 0x0F},
    {kPosVerb, kKeyFinite, 3, 0x01},
    {kPosVerb, kKeyClitic, 1, 0x02},
    {kPosNoun, kKeyAny, 255, 255},
};

// Only the given byte is set; the others stay zero, so a test's outcome depends on that one value.
CEntryInfoHandle ReadingWith(uint8_t partOfSpeech, uint8_t byte, uint8_t value) {
  CFeatureVector features;
  features.SetByte(byte, value);
  return MakeEntryInfoHandle("x", partOfSpeech, 1, features, CAttributeSet(), "", "", "");
}

TEST(ModuleTables, AFeatureHoldsWhenAnyOfItsRowsHolds) {
  CFeatureVector vector;
  vector.SetByte(3, 0x01);
  // Byte 2 is zero and fails the first row, but byte 3 meets the second, and one matching row is
  // enough.
  EXPECT_TRUE(VectorHasFeature(kFeatures, kPosVerb, kKeyFinite, vector));
  EXPECT_FALSE(VectorHasFeature(kFeatures, kPosVerb, kKeyClitic, vector));
  // A key no row names, and another part of speech.
  EXPECT_FALSE(VectorHasFeature(kFeatures, kPosVerb, 99, vector));
  EXPECT_FALSE(VectorHasFeature(kFeatures, kPosNoun, kKeyFinite, vector));
  // Every byte, every bit: any non-zero byte.
  CFeatureVector noun;
  EXPECT_FALSE(VectorHasFeature(kFeatures, kPosNoun, kKeyAny, noun));
  noun.SetByte(24, 0x80);
  EXPECT_TRUE(VectorHasFeature(kFeatures, kPosNoun, kKeyAny, noun));
}

TEST(ModuleTables, TheWordsFeatureComesFromItsSelectionOrElseAnyReading) {
  CResolvedWordHandle word;
  word.AppendReading(ReadingWith(kPosNoun, 2, 0x01));
  word.AppendReading(ReadingWith(kPosVerb, 2, 0x10));
  word.AppendReading(ReadingWith(kPosVerb, 2, 0x01));
  // With nothing selected, the third reading answers: 0x01 & 0x0F is non-zero. The noun has the
  // same bit but is the wrong part of speech.
  EXPECT_TRUE(WordHasFeature(kFeatures, word, kPosVerb, kKeyFinite));
  word.SelectReading(1);
  // The selected verb has 0x10, and 0x10 & 0x0F is 0; the third reading, which would match, is no
  // longer consulted.
  EXPECT_FALSE(WordHasFeature(kFeatures, word, kPosVerb, kKeyFinite));
  word.SelectReading(0);  // a noun is selected: no verb feature at all
  EXPECT_FALSE(WordHasFeature(kFeatures, word, kPosVerb, kKeyFinite));
}

TEST(ModuleTables, TheMaskOfAFeatureHoldsItsRowsBits) {
  const CFeatureVector mask = BuildFeatureMask(kFeatures, kPosVerb, kKeyFinite);
  EXPECT_EQ(mask.GetByte(2), 0x0F);
  EXPECT_EQ(mask.GetByte(3), 0x01);
  EXPECT_EQ(mask.GetByte(1), 0);
  const CFeatureVector every = BuildFeatureMask(kFeatures, kPosNoun, kKeyAny);
  for (uint32_t i = 0; i < CFeatureVector::kFormBytes; ++i) EXPECT_EQ(every.GetByte(i), 0xFF);
}

TEST(ModuleTables, NarrowingTouchesReadingsOfThePartOfSpeechOnly) {
  CResolvedWordHandle word;
  word.AppendReading(ReadingWith(kPosVerb, 2, 0xFF));
  word.AppendReading(ReadingWith(kPosNoun, 2, 0xFF));
  word.AppendReading(ReadingWith(kPosVerb, 2, 0x30));
  // Narrowing keeps the bits shared with the mask: 0xFF becomes 0x0F, while 0x30 becomes 0. A
  // reading left without any of the feature's bits stays in the word, and the call still returns
  // true.
  EXPECT_TRUE(NarrowToFeature(kFeatures, word, kPosVerb, kKeyFinite));
  EXPECT_EQ(word.GetReadingFeatureByte(0, 2), 0x0F);
  EXPECT_EQ(word.GetReadingFeatureByte(1, 2), 0xFF);
  EXPECT_EQ(word.GetReadingFeatureByte(2, 2), 0x00);
  // A feature the table does not describe changes nothing.
  EXPECT_FALSE(NarrowToFeature(kFeatures, word, kPosVerb, 99));
  EXPECT_EQ(word.GetReadingFeatureByte(1, 2), 0xFF);

  // With a selected reading of the part of speech, that one only.
  CResolvedWordHandle chosen;
  chosen.AppendReading(ReadingWith(kPosVerb, 1, 0xFF));
  chosen.AppendReading(ReadingWith(kPosVerb, 1, 0xFF));
  chosen.SelectReading(1);
  EXPECT_TRUE(NarrowToFeature(kFeatures, chosen, kPosVerb, kKeyClitic));
  EXPECT_EQ(chosen.GetReadingFeatureByte(0, 1), 0xFF);
  EXPECT_EQ(chosen.GetReadingFeatureByte(1, 1), 0x02);
  // The narrowed value must also show through the selected reading, not just through access by
  // index.
  EXPECT_EQ(chosen.GetSelectedReading().GetFeatures().GetByte(1), 0x02);
}

TEST(ModuleTables, ModalRowsGiveLemmaAndClass) {
  constexpr SModalRow kModals[] = {{1021, "haben", 89}, {1033, "wollen", 255}};
  EXPECT_EQ(Text(GetModalLemma(kModals, 1021)), "haben");
  EXPECT_EQ(GetModalClass(kModals, 1021), 89);
  // Class 255 is also what a missing code returns, so only the empty lemma tells an absent row
  // from this one.
  EXPECT_EQ(GetModalClass(kModals, 1033), 255);
  EXPECT_EQ(Text(GetModalLemma(kModals, 1020)), "");
  EXPECT_EQ(GetModalClass(kModals, 1020), 255);
}

}  // namespace
