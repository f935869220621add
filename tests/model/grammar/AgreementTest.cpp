/*
 * Checks the agreement, person and English verb vectors folded from a word's form bytes, and the
 * any-form vectors, by comparing the resulting bytes. Byte lists go in through Forms, a folding
 * rewrites the vector in place, and Dump turns both the result and the expected bytes into text.
 * CheckAgreement and CheckPerson do this for tables of SFoldCase; tests with other inputs loop
 * over small case types of their own. Further tests ask finished vectors for named forms, which
 * ties the bit positions to their meaning. Each test builds its own vectors, so the order of the
 * tests does not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "model/grammar/Agreement.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "support/RefStringText.h"

namespace agreement_test {

using ByteList = std::vector<std::pair<uint32_t, uint8_t>>;

// A 25-byte form vector with the given bytes set.
CFeatureVector Forms(const ByteList& bytes) {
  // Bytes that are not listed keep what the default constructor gives them; the exact comparisons
  // below rely on that being zero.
  CFeatureVector vector;
  for (const auto& [pos, value] : bytes) vector.SetByte(pos, value);
  return vector;
}

// The non-zero bytes of a vector as "pos:value" pairs, so that a failure
// shows every byte that differs.
std::string Dump(const CFeatureVector& vector) {
  std::string text;
  // Starts at byte 0, although the foldings put their results in byte 1 and up, so that a leftover
  // in byte 0 shows as well.
  for (uint32_t pos = 0; pos < CFeatureVector::kFormBytes; ++pos) {
    const uint8_t value = vector.GetByte(pos);
    if (value == 0) continue;
    // Room enough for any position: a space, ten digits, the colon, two hex digits and the
    // terminator make 15.
    char item[16];
    std::snprintf(item, sizeof item, "%s%u:%02X", text.empty() ? "" : " ", pos, value);
    text += item;
  }
  return text;
}

// Expected bytes take the same way through a vector as the result, so the order within a list does
// not matter: {{1, 0x1}, {0, 0x1}} reads "0:01 1:01".
std::string Dump(const ByteList& bytes) { return Dump(Forms(bytes)); }

// One folding: language, part of speech, the form bytes going in, the
// attribute mask, and the bytes expected out.
struct SFoldCase {
  const char* name;
  int32_t language;
  int32_t partOfSpeech;
  ByteList input;
  // The meaning of a bit depends on the part of speech, so a row must use the masks that belong to
  // its own partOfSpeech.
  uint32_t attributes;
  ByteList expected;
};

// Since the whole vector is compared, a row also states which input bytes must be cleared. An
// empty expected list means that nothing may remain.
void CheckAgreement(const SFoldCase& c) {
  CFeatureVector vector = Forms(c.input);
  vector.MakeAgreementVector(c.language, c.partOfSpeech, CAttributeSet(c.attributes));
  EXPECT_EQ(Dump(vector), Dump(c.expected)) << c.name;
}

// Both ways of making a person vector: alone, and with the agreement
// vector of the same forms made beforehand.
void CheckPerson(const SFoldCase& c) {
  const CAttributeSet attributes(c.attributes);
  CFeatureVector vector = Forms(c.input);
  vector.MakePersonVector(c.language, c.partOfSpeech, attributes);
  EXPECT_EQ(Dump(vector), Dump(c.expected)) << c.name;

  // The agreement is made from a copy of its own because the folding overwrites its input, and the
  // person folding still needs the raw forms. A German verb shows why: its agreement is 0xF in
  // bytes 1 to 4, which no longer tells the persons held in its tense bytes.
  CFeatureVector agreement = Forms(c.input);
  agreement.MakeAgreementVector(c.language, c.partOfSpeech, attributes);
  CFeatureVector withAgreement = Forms(c.input);
  withAgreement.MakePersonVector(c.language, c.partOfSpeech, attributes, agreement);
  EXPECT_EQ(Dump(withAgreement), Dump(c.expected)) << c.name << " (agreement given)";
}

constexpr int32_t kEnglish = kLanguageEnglish;
constexpr int32_t kSpanish = kLanguageSpanish;
constexpr int32_t kGerman = kLanguageGerman;
constexpr int32_t kFrench = kLanguageFrench;
constexpr int32_t kItalian = kLanguageItalian;
constexpr int32_t kPortuguese = kLanguagePortuguese;

// Bits for personal pronouns only, joined with | in the rows. Plain pronouns and titles number
// theirs differently: the attribute table has Plural as 0x1 for a personal pronoun but as 0x10 for
// a pronoun.
constexpr uint32_t kFeminine = kPersonalFeminineMask;
constexpr uint32_t kMasculine = kPersonalMasculineMask;
constexpr uint32_t kPlural = kPersonalPluralMask;
constexpr uint32_t kFirst = kPersonalFirstMask;
constexpr uint32_t kSecond = kPersonalSecondMask;
constexpr uint32_t kThird = kPersonalThirdMask;

// ---------------------------------------------------------------------------
// Agreement vectors

TEST(AgreementTest, EnglishAgreementFoldsNumber) {
  // The result is byte 1 with 0x1 for singular and 0x2 for plural. A noun's possessive bits fall
  // onto their number, 0x4 to 0x1 and 0x8 to 0x2. Both kinds of pronoun take the number from the
  // attributes and ignore their form bytes, so a pronoun with byte 1 at 0x2 and no plural
  // attribute still gives 0x1. Words that do not change with number get 0x3, demonstratives and
  // articles stay as they are, and prepositions and adverbs are cleared.
  const SFoldCase cases[] = {
      {"plural possessive noun", kEnglish, kPosNoun, {{1, 0x8}}, 0, {{1, 0x2}}},
      {"singular possessive noun", kEnglish, kPosNoun, {{1, 0x4}}, 0, {{1, 0x1}}},
      {"noun of both numbers", kEnglish, kPosNoun, {{0, 0x5}, {1, 0x3}}, 0, {{1, 0x3}}},
      {"noun without forms", kEnglish, kPosNoun, {{2, 0x7}}, 0, {}},
      {"plural pronoun", kEnglish, kPosPronoun, {{1, 0x1}}, kPronounPluralMask, {{1, 0x2}}},
      {"pronoun", kEnglish, kPosPronoun, {{1, 0x2}}, 0, {{1, 0x1}}},
      {"verb", kEnglish, kPosVerb, {{1, 0x1}, {2, 0x3B}}, 0, {{1, 0x3}}},
      {"adjective", kEnglish, kPosAdjective, {}, 0, {{1, 0x3}}},
      {"possessive adjective", kEnglish, kPosPossessiveAdjective, {}, 0, {{1, 0x3}}},
      {"interrogative", kEnglish, kPosInterrogative, {}, 0, {{1, 0x3}}},
      {"title", kEnglish, kPosTitle, {{4, 0x1}}, 0, {{1, 0x3}}},
      {"plural personal pronoun", kEnglish, kPosPersonalPronoun, {{1, 0x8}}, kPlural, {{1, 0x2}}},
      {"personal pronoun", kEnglish, kPosPersonalPronoun, {{1, 0x8}}, kThird, {{1, 0x1}}},
      // Only byte 1 of a quantifier is narrowed; the fraction bit goes.
      {"quantifier", kEnglish, kPosQuantifier, {{1, 0x7}, {2, 0x9}}, 0, {{1, 0x3}, {2, 0x9}}},
      {"demonstrative",
       kEnglish,
       kPosDemonstrative,
       {{1, 0x2}, {3, 0x40}},
       0,
       {{1, 0x2}, {3, 0x40}}},
      {"article", kEnglish, kPosArticle, {{1, 0x1}, {0, 0x1}}, 0, {{1, 0x1}, {0, 0x1}}},
      {"preposition", kEnglish, kPosPreposition, {{1, 0x1}}, 0, {}},
      {"adverb", kEnglish, kPosAdverb, {{1, 0x2}}, 0, {}},
  };
  for (const SFoldCase& c : cases) CheckAgreement(c);
}

// The result is one byte of four bits: masculine singular 0x1, feminine singular 0x2, masculine
// plural 0x4, feminine plural 0x8. A feminine title of open number is therefore 0x2 | 0x8 = 0xA,
// and a plural pronoun without gender is 0x4 | 0x8 = 0xC.
TEST(AgreementTest, RomanceAgreementFoldsGenderAndNumber) {
  // Participle bits stand one place higher in a verb's byte 1 and are shifted down: 0x18 becomes
  // 0xC. Infinitive and gerund count as masculine singular, while a verb with finite forms alone
  // gives nothing. Nouns and adjectives join bytes 1 and 2, so the adjective with 0x12 and 0x8
  // gives 0x1 for the short form, 0x2 and 0x8, together 0xB.
  const SFoldCase cases[] = {
      {"singular participles", kSpanish, kPosVerb, {{1, 0x6}}, 0, {{1, 0x3}}},
      {"plural participles", kSpanish, kPosVerb, {{1, 0x18}, {2, 0x3F}}, 0, {{1, 0xC}}},
      {"infinitive", kSpanish, kPosVerb, {{1, 0x20}}, 0, {{1, 0x1}}},
      {"gerund", kItalian, kPosVerb, {{1, 0x1}}, 0, {{1, 0x1}}},
      {"finite verb", kSpanish, kPosVerb, {{2, 0x3F}}, 0, {}},
      {"noun", kFrench, kPosNoun, {{1, 0x1}, {2, 0x4}}, 0, {{1, 0x5}}},
      {"possessive adjective", kPortuguese, kPosPossessiveAdjective, {{2, 0xA}}, 0, {{1, 0xA}}},
      // 0x10 is the short masculine singular form (buen, gran).
      {"apocopated adjective", kSpanish, kPosAdjective, {{1, 0x10}}, 0, {{1, 0x1}}},
      {"adjective", kSpanish, kPosAdjective, {{1, 0x12}, {2, 0x8}}, 0, {{1, 0xB}}},
      {"article", kFrench, kPosArticle, {{2, 0x30}}, 0, {{1, 0x1}}},
      {"quantifier", kItalian, kPosQuantifier, {{1, 0xC}}, 0, {{1, 0xC}}},
      {"feminine plural",
       kSpanish,
       kPosPersonalPronoun,
       {{1, 0x1}},
       kFeminine | kPlural,
       {{1, 0x8}}},
      {"masculine", kSpanish, kPosPersonalPronoun, {}, kMasculine, {{1, 0x1}}},
      {"feminine wins over masculine",
       kSpanish,
       kPosPersonalPronoun,
       {},
       kFeminine | kMasculine,
       {{1, 0x2}}},
      {"no gender", kSpanish, kPosPersonalPronoun, {}, 0, {{1, 0x3}}},
      {"no gender plural", kPortuguese, kPosPersonalPronoun, {}, kPlural, {{1, 0xC}}},
      {"masculine title", kSpanish, kPosTitle, {}, kTitleMasculineMask, {{1, 0x5}}},
      {"feminine title", kFrench, kPosTitle, {}, kTitleFeminineMask, {{1, 0xA}}},
      {"title", kItalian, kPosTitle, {}, 0, {{1, 0xF}}},
      {"pronoun", kSpanish, kPosPronoun, {{1, 0x5}, {5, 0x7}}, 0, {{1, 0x5}, {5, 0x7}}},
      {"demonstrative", kFrench, kPosDemonstrative, {{1, 0x3}}, 0, {{1, 0x3}}},
      {"relative", kItalian, kPosRelative, {{2, 0x9}}, 0, {{2, 0x9}}},
      {"interrogative", kPortuguese, kPosInterrogative, {{1, 0x4}}, 0, {{1, 0x4}}},
      {"adverb", kSpanish, kPosAdverb, {{1, 0x4}}, 0, {}},
  };
  for (const SFoldCase& c : cases) CheckAgreement(c);
}

// Bytes 1 to 4 of the result are masculine, feminine, neuter and plural, and the bits within a
// byte are cases, such as 0x1 for the nominative and 0x4 for the dative.
TEST(AgreementTest, GermanAgreementFoldsGenderAndCase) {
  // Noun input comes in pairs of singular and plural bytes, one pair per gender. Singular bytes 1,
  // 3 and 5 go to 1, 2 and 3; plural bytes 2, 4 and 6 are joined in byte 4, here 0x2 | 0x4 | 0x8 =
  // 0xE. Bit 0x10 adds 0x8 and bit 0x20 adds 0x4, each staying set itself, so 0x10 gives 0x18.
  // Adjective and quantifier bytes repeat in groups of four: 1, 5, 13 and 21 meet in byte 1, 24
  // lands in 4 and 7 in 3. A personal pronoun reads byte 1 only, and plural outranks gender.
  const SFoldCase cases[] = {
      // 0x20 in a noun's byte stands for a dative form.
      {"masculine noun", kGerman, kPosNoun, {{1, 0x21}}, 0, {{1, 0x25}}},
      {"noun",
       kGerman,
       kPosNoun,
       {{1, 0x1}, {2, 0x2}, {3, 0x10}, {4, 0x4}, {5, 0x20}, {6, 0x8}},
       0,
       {{1, 0x1}, {2, 0x18}, {3, 0x24}, {4, 0xE}}},
      {"verb", kGerman, kPosVerb, {{2, 0x1}}, 0, {{1, 0xF}, {2, 0xF}, {3, 0xF}, {4, 0xF}}},
      {"adjective",
       kGerman,
       kPosAdjective,
       {{1, 0x1}, {5, 0x2}, {13, 0x4}, {21, 0x8}, {2, 0x10}, {24, 0x8}},
       0,
       {{1, 0xF}, {2, 0x10}, {4, 0x8}}},
      {"quantifier", kGerman, kPosQuantifier, {{7, 0x3}}, 0, {{3, 0x3}}},
      {"feminine personal pronoun",
       kGerman,
       kPosPersonalPronoun,
       {{1, 0xF}},
       kFeminine,
       {{2, 0x7}}},
      {"masculine personal pronoun",
       kGerman,
       kPosPersonalPronoun,
       {{1, 0x1}},
       kMasculine,
       {{1, 0x1}}},
      {"personal pronoun", kGerman, kPosPersonalPronoun, {{1, 0x2}}, 0, {{3, 0x2}}},
      {"plural personal pronoun",
       kGerman,
       kPosPersonalPronoun,
       {{1, 0x4}, {2, 0x1}},
       kFeminine | kPlural,
       {{4, 0x4}}},
      {"article", kGerman, kPosArticle, {{1, 0x1}, {4, 0x2}}, 0, {{1, 0x1}, {4, 0x2}}},
      {"title", kGerman, kPosTitle, {{2, 0x1}}, 0, {{2, 0x1}}},
      {"adverb", kGerman, kPosAdverb, {{1, 0x2}}, 0, {}},
  };
  for (const SFoldCase& c : cases) CheckAgreement(c);
}

TEST(AgreementTest, LanguagesWithoutAGrammarChangeNothing) {
  // A language without a grammar leaves the bytes as they were, unlike a known language with a
  // part of speech that has no agreement, which clears them. The second folding runs on what the
  // first one left, so the unchanged text at the end covers both.
  for (int32_t language : {int32_t{kLanguageNone}, int32_t{0}, int32_t{1006}}) {
    CFeatureVector vector = Forms({{1, 0x8}, {2, 0x3}});
    vector.MakeAgreementVector(language, kPosNoun, CAttributeSet(0));
    EXPECT_EQ(Dump(vector), "1:08 2:03") << language;
    vector.MakePersonVector(language, kPosNoun, CAttributeSet(0));
    EXPECT_EQ(Dump(vector), "1:08 2:03") << language;
  }
}

TEST(AgreementTest, FoldingLeavesOtherHoldersOfTheVectorAlone) {
  // Copies must behave as separate values however the bytes are held. Of the two forms, byte 1
  // stays and the 0x10 of byte 3 moves to byte 2 as 0x18; both are singular, so the person vector
  // is third singular, 0x04.
  const CFeatureVector original = Forms({{1, 0x1}, {3, 0x10}});
  CFeatureVector agreement(original);
  agreement.MakeAgreementVector(kGerman, kPosNoun, CAttributeSet(0));
  CFeatureVector person(original);
  person.MakePersonVector(kGerman, kPosNoun, CAttributeSet(0));
  EXPECT_EQ(Dump(agreement), "1:01 2:18");
  EXPECT_EQ(Dump(person), "1:04");
  // Read last, after both foldings, so that a write reaching the original from either copy would
  // show.
  EXPECT_EQ(Dump(original), "1:01 3:10");
}

TEST(AgreementTest, AgreementVectorsAnswerTheAgreementForms) {
  // Feminine plural folds to the single bit 0x8. That one bit has to answer both for its gender
  // and for its number, and for neither of their opposites.
  CFeatureVector spanish = Forms({});
  spanish.MakeAgreementVector(kSpanish, kPosPersonalPronoun, CAttributeSet(kFeminine | kPlural));
  EXPECT_TRUE(spanish.HasAgreementForm(kFormFeminineMorph, kSpanish));
  EXPECT_TRUE(spanish.HasAgreementForm(kFormPlural, kSpanish));
  EXPECT_FALSE(spanish.HasAgreementForm(kFormMasculineMorph, kSpanish));
  EXPECT_FALSE(spanish.HasAgreementForm(kFormSingular, kSpanish));

  // 0x21 folds to 0x25: 0x1 answers for the nominative and the added 0x4 for the dative. The
  // accusative bit 0x2 is not set, and byte 4 is zero, so there is no plural.
  CFeatureVector german = Forms({{1, 0x21}});
  german.MakeAgreementVector(kGerman, kPosNoun, CAttributeSet(0));
  EXPECT_TRUE(german.HasAgreementForm(kFormMasculineNominative, kGerman));
  EXPECT_TRUE(german.HasAgreementForm(kFormMasculineDative, kGerman));
  EXPECT_FALSE(german.HasAgreementForm(kFormMasculineAccusative, kGerman));
  EXPECT_FALSE(german.HasAgreementForm(kFormPlural, kGerman));
}

// ---------------------------------------------------------------------------
// Person vectors

TEST(AgreementTest, EnglishPersonVectors) {
  // Nouns and their companions are third person, so only their number counts: singular gives 0x4,
  // plural 0x20, both 0x24. Adjectives and quantifiers give 0x24 whichever number their own byte
  // shows. A verb joins the persons of its tense bytes, 0x3B | 0x4 = 0x3F. A personal pronoun
  // without a person stands for all three of its number, 0x07 or 0x38, and the first person wins
  // when the third is set too.
  const SFoldCase cases[] = {
      {"plural possessive noun", kEnglish, kPosNoun, {{1, 0x8}}, 0, {{1, 0x20}}},
      {"singular noun", kEnglish, kPosNoun, {{1, 0x1}}, 0, {{1, 0x4}}},
      {"noun of both numbers", kEnglish, kPosNoun, {{1, 0x3}}, 0, {{1, 0x24}}},
      {"demonstrative", kEnglish, kPosDemonstrative, {{1, 0x2}}, 0, {{1, 0x20}}},
      {"article", kEnglish, kPosArticle, {{1, 0x1}, {2, 0x1}}, 0, {{1, 0x4}}},
      {"plural pronoun", kEnglish, kPosPronoun, {}, kPronounPluralMask, {{1, 0x20}}},
      {"pronoun", kEnglish, kPosPronoun, {{1, 0x3}}, 0, {{1, 0x4}}},
      {"verb", kEnglish, kPosVerb, {{1, 0x1}, {2, 0x3B}, {3, 0x4}}, 0, {{1, 0x3F}}},
      {"adjective", kEnglish, kPosAdjective, {{1, 0x2}}, 0, {{1, 0x24}}},
      {"quantifier", kEnglish, kPosQuantifier, {{1, 0x1}}, 0, {{1, 0x24}}},
      {"plural second person", kEnglish, kPosPersonalPronoun, {}, kPlural | kSecond, {{1, 0x10}}},
      {"plural, no person", kEnglish, kPosPersonalPronoun, {}, kPlural, {{1, 0x38}}},
      {"no attributes", kEnglish, kPosPersonalPronoun, {{1, 0x1}}, 0, {{1, 0x07}}},
      {"first person", kEnglish, kPosPersonalPronoun, {}, kFirst | kThird, {{1, 0x01}}},
      {"plural third person", kEnglish, kPosPersonalPronoun, {}, kPlural | kThird, {{1, 0x20}}},
      {"conjunction", kEnglish, kPosConjunction, {{1, 0x1}}, 0, {}},
  };
  for (const SFoldCase& c : cases) CheckPerson(c);
}

TEST(AgreementTest, PersonVectorsOfTheOtherLanguages) {
  // The Spanish verb joins 0x1, 0x2 and 0x10 to 0x13, leaving out the 0x20 of byte 1, which holds
  // no persons. Nouns go through their agreement first: the French noun with 0x1 and 0x4 has both
  // numbers and gives 0x24. For a German noun an odd byte is singular and an even one plural;
  // German adjective byte 9 folds to the masculine singular byte and byte 20 to the plural one,
  // again 0x24.
  const SFoldCase cases[] = {
      // Bytes 2 to 10 of a verb are tenses; byte 11 is not read.
      {"verb",
       kSpanish,
       kPosVerb,
       {{1, 0x20}, {2, 0x1}, {9, 0x2}, {10, 0x10}, {11, 0x20}},
       0,
       {{1, 0x13}}},
      {"german verb", kGerman, kPosVerb, {{2, 0x4}, {8, 0x1}}, 0, {{1, 0x5}}},
      {"third plural",
       kSpanish,
       kPosPersonalPronoun,
       {},
       kFeminine | kThird | kPlural,
       {{1, 0x20}}},
      {"first singular", kFrench, kPosPersonalPronoun, {}, kFirst | kSecond, {{1, 0x1}}},
      {"second plural", kGerman, kPosPersonalPronoun, {}, kSecond | kPlural, {{1, 0x10}}},
      {"no person", kItalian, kPosPersonalPronoun, {}, 0, {{1, 0x7}}},
      {"no person plural", kPortuguese, kPosPersonalPronoun, {}, kPlural, {{1, 0x38}}},
      {"singular noun", kSpanish, kPosNoun, {{1, 0x1}}, 0, {{1, 0x4}}},
      {"plural noun", kSpanish, kPosNoun, {{2, 0x8}}, 0, {{1, 0x20}}},
      {"noun of both numbers", kFrench, kPosNoun, {{1, 0x1}, {2, 0x4}}, 0, {{1, 0x24}}},
      {"noun without forms", kSpanish, kPosNoun, {}, 0, {}},
      {"title", kPortuguese, kPosTitle, {}, 0, {{1, 0x24}}},
      {"adverb", kSpanish, kPosAdverb, {{1, 0x3}}, 0, {}},
      {"german singular noun", kGerman, kPosNoun, {{5, 0x1}}, 0, {{1, 0x4}}},
      {"german plural noun", kGerman, kPosNoun, {{2, 0x1}}, 0, {{1, 0x20}}},
      {"german article", kGerman, kPosArticle, {{4, 0x1}}, 0, {{1, 0x20}}},
      {"german adjective", kGerman, kPosAdjective, {{9, 0x2}, {20, 0x8}}, 0, {{1, 0x24}}},
      {"german plural pronoun", kGerman, kPosPersonalPronoun, {}, kThird | kPlural, {{1, 0x20}}},
  };
  for (const SFoldCase& c : cases) CheckPerson(c);
}

// The agreement handed in is the one read: it is not made again.
TEST(AgreementTest, PersonVectorsTakeTheNumberFromTheAgreementGiven) {
  // Taken by itself this noun would give 0x4, third singular. The agreements passed in say plural,
  // so 0x20 shows that the number came from them.
  const CFeatureVector singularNoun = Forms({{1, 0x1}});
  CFeatureVector plural;
  plural.SetByte(1, 0x8);
  CFeatureVector person = singularNoun;
  person.MakePersonVector(kSpanish, kPosNoun, CAttributeSet(0), plural);
  EXPECT_EQ(Dump(person), Dump({{1, 0x20}}));
  // The German plural has a byte of its own, byte 4, where any case bit is enough.
  CFeatureVector germanPlural(0, 0, 0);
  germanPlural.SetByte(4, 0x1);
  // The first call rewrote person to 0x20, so it is set back; otherwise the second check would
  // start from a plural.
  person = singularNoun;
  person.MakePersonVector(kGerman, kPosNoun, CAttributeSet(0), germanPlural);
  EXPECT_EQ(Dump(person), Dump({{1, 0x20}}));
}

TEST(AgreementTest, PersonVectorsAnswerThePersonForms) {
  // Third person plural is the single bit 0x20. Neither the same person in the singular, 0x4, nor
  // the same number in the first person, 0x8, may answer.
  CFeatureVector vector = Forms({});
  vector.MakePersonVector(kSpanish, kPosPersonalPronoun, CAttributeSet(kThird | kPlural));
  EXPECT_TRUE(vector.HasPersonForm(kFormThirdPlural, kSpanish));
  EXPECT_FALSE(vector.HasPersonForm(kFormThirdSingular, kSpanish));
  EXPECT_FALSE(vector.HasPersonForm(kFormFirstPlural, kSpanish));
}

// ---------------------------------------------------------------------------
// English verb forms

TEST(AgreementTest, FormsOfBeComeFromTheSurfaceForm) {
  // Byte 1 holds the forms without a person (infinitive 0x1, past participle 0x2, gerund 0x4),
  // byte 2 the present persons and byte 3 the past ones. "are" is 0x3A, all six persons less first
  // and third singular (0x3F - 0x1 - 0x4). The spelling must match exactly: a capital, a cut-off
  // word or a trailing space leaves no forms at all.
  struct Case {
    const char* surface;
    ByteList expected;
  };
  const Case cases[] = {
      {"be", {{1, 0x1}}},  {"am", {{2, 0x1}}},    {"is", {{2, 0x4}}},    {"are", {{2, 0x3A}}},
      {"was", {{3, 0x5}}}, {"were", {{3, 0x3A}}}, {"being", {{1, 0x4}}}, {"been", {{1, 0x2}}},
      {"Were", {}},        {"wer", {}},           {"is ", {}},           {"", {}},
  };
  for (const Case& c : cases) {
    // The old flags play no part for "be".
    CFeatureVector vector = Forms({{1, 0x1F}, {5, 0x3}});
    vector.SetEnglishVerbForms(CRefString("be"), CRefString(c.surface));
    EXPECT_EQ(Dump(vector), Dump(c.expected)) << c.surface;
  }
}

TEST(AgreementTest, WereIsEveryPastPersonButFirstAndThirdSingular) {
  // Both vectors start without any old flags, so whatever they answer comes from the spelling
  // alone.
  CFeatureVector were;
  were.SetEnglishVerbForms(CRefString("be"), CRefString("were"));
  CFeatureVector was;
  was.SetEnglishVerbForms(CRefString("be"), CRefString("was"));
  struct Case {
    int32_t form;
    bool inWere;
  };
  const Case cases[] = {
      {kFormFirstSingular, false}, {kFormSecondSingular, true}, {kFormThirdSingular, false},
      {kFormFirstPlural, true},    {kFormSecondPlural, true},   {kFormThirdPlural, true},
  };
  // "was" is 0x05 and "were" 0x3A. Together they make 0x3F without overlap, so each person belongs
  // to exactly one of them and the expectation for "was" is the negation.
  for (const Case& c : cases) {
    EXPECT_EQ(were.HasForm(kPosVerb, c.form, kEnglish), c.inWere) << c.form;
    EXPECT_EQ(was.HasForm(kPosVerb, c.form, kEnglish), !c.inWere) << c.form;
  }
  // The tense follows from which byte holds the persons: byte 3 is filled and byte 2 is empty.
  EXPECT_TRUE(were.HasForm(kPosVerb, kFormPreterite, kEnglish));
  EXPECT_FALSE(were.HasForm(kPosVerb, kFormPresent, kEnglish));
}

TEST(AgreementTest, OtherVerbsTranslateTheOldFlagByte) {
  // Flag 0x01 is the base form, which serves as infinitive and as present for every person but
  // third singular, 0x3F - 0x4 = 0x3B. Flag 0x02 supplies that person, 0x04 the past for all six,
  // 0x08 the past participle and 0x10 the gerund. With all five set, byte 2 becomes 0x3B | 0x4 =
  // 0x3F. The upper three bits translate to nothing.
  struct Case {
    uint8_t flags;
    ByteList expected;
  };
  const Case cases[] = {
      {0x01, {{1, 0x1}, {2, 0x3B}}},
      {0x02, {{2, 0x4}}},
      {0x04, {{3, 0x3F}}},
      {0x08, {{1, 0x2}}},
      {0x10, {{1, 0x4}}},
      {0x1F, {{1, 0x7}, {2, 0x3F}, {3, 0x3F}}},
      {0x00, {}},
      {0xE0, {}},
  };
  for (const Case& c : cases) {
    // Everything but the flags in byte 1 is dropped.
    CFeatureVector vector = Forms({{1, c.flags}, {0, 0x5}, {6, 0x9}});
    // The surface form stays "walked" for every row, yet the results differ: outside "be", the
    // flags decide and not the spelling.
    vector.SetEnglishVerbForms(CRefString("walk"), CRefString("walked"));
    EXPECT_EQ(Dump(vector), Dump(c.expected)) << int(c.flags);
  }
}

TEST(AgreementTest, OnlyTheExactLemmaBeIsSpecial) {
  // With the lemma "be", the surface "were" would give 3:3A. These near misses take the flag route
  // instead, where 0x4 fills the past for all persons, 3:3F.
  for (const char* lemma : {"Be", "be ", "bee", "b"}) {
    CFeatureVector vector = Forms({{1, 0x4}});
    vector.SetEnglishVerbForms(CRefString(lemma), CRefString("were"));
    EXPECT_EQ(Dump(vector), "3:3F") << lemma;
  }
}

// ---------------------------------------------------------------------------
// Any-form vectors

TEST(AgreementTest, AnyFormVectorsSetEveryFormByte) {
  // Here a whole byte is set to 0xFF, including bits that name no form, and the number of bytes
  // depends on language and part of speech. A German noun has six, a singular and a plural byte
  // for each gender. An English adverb or adjective has just the bit 0x1. Pairs without forms, and
  // an unknown language, give an empty vector.
  struct Case {
    int32_t language;
    int32_t partOfSpeech;
    ByteList expected;
  };
  const Case cases[] = {
      {kEnglish, kPosNoun, {{1, 0xFF}, {2, 0xFF}}},
      {kEnglish, kPosVerb, {{1, 0xFF}, {2, 0xFF}, {3, 0xFF}}},
      {kEnglish, kPosAdverb, {{1, 0x1}}},
      {kEnglish, kPosAdjective, {{1, 0x1}}},
      {kEnglish, kPosPersonalPronoun, {{1, 0xFF}}},
      {kEnglish, kPosPronoun, {}},
      {kGerman, kPosNoun, {{1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF}}},
      {kGerman, kPosRelative, {{1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}}},
      {kGerman,
       kPosAdjective,
       {{1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}, {8, 0xFF}}},
      {kGerman, kPosPersonalPronoun, {{1, 0xFF}}},
      {kGerman, kPosAdverb, {}},
      {kSpanish,
       kPosVerb,
       {{1, 0xFF},
        {2, 0xFF},
        {3, 0xFF},
        {4, 0xFF},
        {5, 0xFF},
        {6, 0xFF},
        {7, 0xFF},
        {8, 0xFF},
        {9, 0xFF}}},
      {kPortuguese, kPosArticle, {{1, 0xFF}}},
      {kFrench, kPosPronoun, {}},
      {kLanguageNone, kPosNoun, {}},
  };
  for (const Case& c : cases) {
    const CFeatureVector vector = MakeAnyFormVector(c.language, c.partOfSpeech);
    EXPECT_EQ(Dump(vector), Dump(c.expected)) << c.language << " " << c.partOfSpeech;
    // Dump skips zero bytes and so says nothing about length. Even an empty result must have the
    // full number of form bytes.
    EXPECT_EQ(vector.GetByteCount(), CFeatureVector::kFormBytes);
  }
}

TEST(AgreementTest, AnyFormVectorHasEveryNamedForm) {
  // Bits without a name add nothing to the text, so three full bytes read as five names; the
  // persons are not spelled out. The names come in a fixed order, number before gender for the
  // Spanish noun.
  const CFeatureVector english = MakeAnyFormVector(kEnglish, kPosVerb);
  EXPECT_EQ(Text(english.GetFormNames(kPosVerb, kEnglish)),
            "Present, Preterite, Past Participle, Gerund, Infinitive");
  const CFeatureVector spanish = MakeAnyFormVector(kSpanish, kPosNoun);
  EXPECT_EQ(Text(spanish.GetFormNames(kPosNoun, kSpanish)),
            "Singular, Plural, Masculine, Feminine");
}

}  // namespace agreement_test
