/*
 * Checks which grammatical forms a packed feature vector holds for a language and part of speech,
 * and how those forms are cleared and printed. Cases set a few bytes through Vector, fetch a
 * grammar with GetLanguageGrammar and compare its answers with values written out by hand. A form
 * is found by matching the masks of its table entries against bytes of the vector, so the numbers
 * in the cases are byte positions and bits. Agreement and person queries use 16-byte vectors and
 * tables of their own. The last tests walk the tables themselves, which catches malformed entries
 * that no single case covers.
 */
#include "model/grammar/LanguageGrammar.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "support/RefStringText.h"

namespace language_grammar_test {

using Bytes = std::initializer_list<std::pair<uint32_t, uint8_t>>;

// A 25-byte form vector with the given bytes set.
CFeatureVector Vector(Bytes bytes) {
  // An empty list never reaches SetByte, so the result is then a default vector without a body,
  // not 25 zero bytes. The row with {} in the form name test relies on this.
  CFeatureVector vector;
  for (const auto& [pos, value] : bytes) vector.SetByte(pos, value);
  return vector;
}

// The result takes its length from the vector, so comparing it with an expected list checks the
// size as well as the content: 25 bytes for a form vector, 16 for an agreement vector.
std::vector<uint8_t> BytesOf(const CFeatureVector& vector) {
  std::vector<uint8_t> bytes(vector.GetByteCount());
  for (uint32_t pos = 0; pos < bytes.size(); ++pos) bytes[pos] = vector.GetByte(pos);
  return bytes;
}

// Upper bound, inclusive, of the loops that try form codes from 0 upwards, and the limit for the
// codes stored in table entries. It has to remain the highest form code, or the forms above it go
// untested.
constexpr int32_t kLastFormCode = kFormDiminutive;

// Asked during the static initialisation of this file, whatever the order
// in which the files of the program are initialised.
const bool gAnsweredDuringStaticInit =
    GetLanguageGrammar(kLanguageGerman).GetLanguage() == kLanguageGerman &&
    GetLanguageGrammar(kLanguageEnglish).HasForm(kPosNoun, kFormNominative, CFeatureVector()) &&
    !GetLanguageGrammar(kLanguageEnglish).GetFormTable(kPosVerb).empty();

// The queries ran before main, when no test could report a failure. Their combined result was kept
// in the flag and is only reported here.
TEST(LanguageGrammarTest, GrammarsAreValidDuringStaticInitialisation) {
  EXPECT_TRUE(gAnsweredDuringStaticInit);
}

// The order is not numeric: Italian (1004) stands before French (1003), and the fallback 999 comes
// last. It also differs from the row order of the language table, so an index into one must not be
// used for the other.
TEST(LanguageGrammarTest, GrammarsAreBuiltInTheirFixedOrder) {
  std::vector<int32_t> languages;
  for (const CLanguageGrammar& grammar : InitLanguageGrammars()) languages.push_back(grammar.GetLanguage());
  EXPECT_EQ(languages, (std::vector<int32_t>{1000, 1001, 1002, 1004, 1003, 1005, 999}));
}

// Codes outside 1000 to 1005 must not fail.
TEST(LanguageGrammarTest, EachCodeReachesItsGrammarAndOtherCodesReach999) {
  for (int32_t language : {1000, 1001, 1002, 1003, 1004, 1005})
    EXPECT_EQ(GetLanguageGrammar(language).GetLanguage(), language);
  // Addresses are compared, not language codes, so every unknown code has to yield the very same
  // fallback object, not a second grammar that also reports 999.
  for (int32_t language : {999, 0, -1, 998, 1006, 2000})
    EXPECT_EQ(&GetLanguageGrammar(language), &GetLanguageGrammar(999)) << language;
}

// One bit can carry several forms: 0x4 in byte 1 is singular, possessive and genitive at once, but
// not plural. Nominative and dative hold even for a vector without a body, so they say nothing
// about the bits that are set.
TEST(LanguageGrammarTest, EnglishSingularPossessiveNoun) {
  const CLanguageGrammar& english = GetLanguageGrammar(kLanguageEnglish);
  const CFeatureVector vector = Vector({{1, 0x4}});
  EXPECT_TRUE(english.HasForm(kPosNoun, kFormSingular, vector));
  EXPECT_TRUE(english.HasForm(kPosNoun, kFormPossessive, vector));
  EXPECT_TRUE(english.HasForm(kPosNoun, kFormGenitive, vector));
  EXPECT_FALSE(english.HasForm(kPosNoun, kFormPlural, vector));
  EXPECT_TRUE(english.HasForm(kPosNoun, kFormNominative, vector));
  EXPECT_TRUE(english.HasForm(kPosNoun, kFormNominative, CFeatureVector()));
  EXPECT_TRUE(english.HasForm(kPosNoun, kFormDative, CFeatureVector()));
}

// Number and person are kept apart. All four low bits of byte 1 give no person form, and bit 0x8
// of byte 0 gives third plural without making the noun plural.
TEST(LanguageGrammarTest, EnglishNounPersonIsTestedOnByteZero) {
  const CLanguageGrammar& english = GetLanguageGrammar(kLanguageEnglish);
  const CFeatureVector number = Vector({{1, 0xF}});
  EXPECT_FALSE(english.HasForm(kPosNoun, kFormThirdSingular, number));
  EXPECT_FALSE(english.HasForm(kPosNoun, kFormThirdPlural, number));
  const CFeatureVector person = Vector({{0, 0x8}});
  EXPECT_FALSE(english.HasForm(kPosNoun, kFormThirdSingular, person));
  EXPECT_TRUE(english.HasForm(kPosNoun, kFormThirdPlural, person));
  EXPECT_FALSE(english.HasForm(kPosNoun, kFormPlural, person));
}

// In German adjectives the byte position fixes gender, number, degree and declension type
// together, while the bit inside the byte fixes the case. Byte 13 is the masculine singular of the
// strong comparative and 0x4 is the dative, so a single bit must answer six forms and deny all
// those that name another gender, degree, type or case.
TEST(LanguageGrammarTest, GermanComparativeStrongMasculineAdjectiveDative) {
  const CLanguageGrammar& german = GetLanguageGrammar(kLanguageGerman);
  const CFeatureVector vector = Vector({{13, 0x4}});
  for (int32_t form : {kFormMasculineMorph, kFormSingular, kFormComparative, kFormStrongMorph,
                       kFormDative, kFormThirdSingular})
    EXPECT_TRUE(german.HasForm(kPosAdjective, form, vector)) << form;
  for (int32_t form : {kFormFeminineMorph, kFormNeuterMorph, kFormPlural, kFormThirdPlural,
                       kFormNoComparison, kFormSuperlative, kFormWeakMorph, kFormNominative,
                       kFormAccusative, kFormGenitive, kFormNotDeclined})
    EXPECT_FALSE(german.HasForm(kPosAdjective, form, vector)) << form;
  // The declension forms live in bytes 1 to 8 only.
  for (int32_t form = kFormMasculineNominative; form <= kFormPluralGenitive; ++form)
    EXPECT_FALSE(german.HasForm(kPosAdjective, form, vector)) << form;
}

// Every German table with declension forms: gender g and case c of a byte
// of that gender are the form 44 + 4g + c and no other declension form.
TEST(LanguageGrammarTest, GermanDeclensionFormsSitAtTheirGenderBytes) {
  // The gender index runs masculine, feminine, neuter, plural, and the case bits run nominative
  // 0x1, accusative 0x2, dative 0x4, genitive 0x8.
  struct Case {
    int32_t partOfSpeech;
    uint32_t genderBytes[4][2];  // two bytes per gender, 0 where only one
  };
  // Nouns differ from the other rows: their singular genders sit at the odd bytes 1, 3 and 5, with
  // plural forms at even bytes such as 2 and 6. Adjectives and quantifiers repeat the four genders
  // in bytes 5 to 8.
  const Case cases[] = {
      {kPosNoun, {{1, 0}, {3, 0}, {5, 0}, {2, 6}}},
      {kPosAdjective, {{1, 5}, {2, 6}, {3, 7}, {4, 8}}},
      {kPosQuantifier, {{1, 5}, {2, 6}, {3, 7}, {4, 8}}},
      {kPosPronoun, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {kPosDemonstrative, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {kPosArticle, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {kPosRelative, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {kPosPossessiveAdjective, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
  };
  const CLanguageGrammar& german = GetLanguageGrammar(kLanguageGerman);
  for (const Case& c : cases) {
    for (int gender = 0; gender < 4; ++gender) {
      for (uint32_t pos : c.genderBytes[gender]) {
        // Zero marks an unused slot in genderBytes. It can serve as the marker because no
        // declension form is listed at byte 0.
        if (pos == 0) continue;
        for (int grammaticalCase = 0; grammaticalCase < 4; ++grammaticalCase) {
          const CFeatureVector vector = Vector({{pos, static_cast<uint8_t>(1u << grammaticalCase)}});
          // For example, gender 1 and case 2 give 44 + 4 + 2 = 50, the feminine dative. For a noun
          // that is value 0x4 in byte 3.
          const int32_t expected = kFormMasculineNominative + gender * 4 + grammaticalCase;
          // All sixteen declension forms are asked for each single bit, so a mask that is too wide
          // fails here just as a missing one does.
          for (int32_t form = kFormMasculineNominative; form <= kFormPluralGenitive; ++form)
            EXPECT_EQ(german.HasForm(c.partOfSpeech, form, vector), form == expected)
                << "part of speech " << c.partOfSpeech << ", byte " << pos << ", form " << form;
        }
      }
    }
  }
}

// Single bytes against single forms, where the tables differ in detail.
TEST(LanguageGrammarTest, FormsLiveWhereTheirLanguageKeepsThem) {
  // One row sets one byte and asks for one form. The other bytes stay zero, so a positive answer
  // comes either from that byte or from an entry that does not depend on the vector.
  struct Case {
    int32_t language;
    int32_t partOfSpeech;
    uint32_t pos;
    uint8_t value;
    int32_t form;
    bool present;
  };
  // Rows often come in groups that share a byte and differ in the form or the language, which pins
  // down both what a bit means and what it does not. Rows with value 0x0 show forms that are
  // present although no bit is set, such as the neuter of a German verb. Rows with 0xFF and false
  // show that no bit of that byte counts for the form, such as byte 0 for the nominative of a
  // German noun.
  const Case cases[] = {
      // English verbs: byte 1 non-finite forms, bytes 2 and 3 present and preterite.
      {1000, kPosVerb, 1, 0x4, kFormGerund, true},
      {1000, kPosVerb, 1, 0x4, kFormPresentPart, true},
      {1000, kPosVerb, 1, 0x2, kFormPastPart, true},
      {1000, kPosVerb, 3, 0x4, kFormThirdSingular, true},
      {1000, kPosVerb, 4, 0x4, kFormThirdSingular, false},
      {1000, kPosVerb, 3, 0x1, kFormPresent, false},
      {1000, kPosVerb, 0, 0xFF, kFormInfinitive, false},
      {1000, kPosQuantifier, 1, 0x4, kFormFraction, true},
      {1000, kPosQuantifier, 1, 0x1, kFormThirdSingular, true},
      {1000, kPosPersonalPronoun, 1, 0x8, kFormReflexivePro, true},
      {1000, kPosPersonalPronoun, 1, 0x8, kFormDative, true},
      {1000, kPosPersonalPronoun, 1, 0x2, kFormNominative, false},
      {1000, kPosAdverb, 1, 0x1, kFormNoComparison, true},
      // Romance nominal tables.
      {1001, kPosNoun, 2, 0x1, kFormDiminutive, true},
      {1001, kPosNoun, 2, 0x4, kFormMasculineMorph, true},
      {1003, kPosArticle, 1, 0x10, kFormSingular, true},
      {1003, kPosArticle, 1, 0x10, kFormMasculineMorph, true},
      {1003, kPosArticle, 1, 0x10, kFormFeminineMorph, false},
      {1004, kPosDemonstrative, 2, 0x3, kFormSingular, false},
      {1004, kPosDemonstrative, 2, 0x3, kFormThirdSingular, true},
      {1004, kPosPronoun, 1, 0xA, kFormFeminineMorph, true},
      {1005, kPosAdjective, 2, 0x80, kFormSuperlative, true},
      {1005, kPosQuantifier, 2, 0x3, kFormSingular, false},
      {1001, kPosPersonalPronoun, 2, 0x10, kFormDirectPro, true},
      {1001, kPosPersonalPronoun, 2, 0x10, kFormObjectPro, true},
      {1001, kPosPersonalPronoun, 2, 0x20, kFormReflexivePro, false},
      {1001, kPosPersonalPronoun, 1, 0x8, kFormObjectPrepPro, true},
      {1001, kPosPersonalPronoun, 1, 0x0, kFormSecondPlural, true},
      {1001, kPosPersonalPronoun, 1, 0x0, kFormThirdPlural, false},
      // Romance verbs: the persons of the imperative (byte 9) and beyond.
      {1001, kPosVerb, 9, 0x1, kFormSecondSingular, true},
      {1001, kPosVerb, 9, 0x1, kFormFirstSingular, false},
      {1001, kPosVerb, 9, 0x8, kFormFirstPlural, true},
      {1001, kPosVerb, 9, 0x20, kFormThirdPlural, false},
      {1001, kPosVerb, 10, 0x1, kFormPastSubj, true},
      {1004, kPosVerb, 10, 0x1, kFormPastSubj, false},
      {1003, kPosVerb, 10, 0x2, kFormSecondSingular, true},
      {1003, kPosVerb, 10, 0x8, kFormFirstPlural, true},
      {1003, kPosVerb, 10, 0x10, kFormSecondPlural, false},
      {1004, kPosVerb, 10, 0x2, kFormSecondSingular, false},
      {1005, kPosVerb, 9, 0x1, kFormFirstSingular, false},
      {1005, kPosVerb, 11, 0x1, kFormFirstSingular, true},
      {1005, kPosVerb, 12, 0x1, kFormSecondSingular, true},
      {1005, kPosVerb, 12, 0x20, kFormInflected, true},
      {1005, kPosVerb, 9, 0x20, kFormInflected, false},
      {1005, kPosVerb, 13, 0x4, kFormFeminineParticiple, true},
      {1005, kPosVerb, 13, 0x4, kFormPastPart, true},
      {1005, kPosVerb, 13, 0x4, kFormFeminineMorph, false},
      {1001, kPosVerb, 1, 0x20, kFormSingular, true},
      {1001, kPosVerb, 1, 0x20, kFormMasculineMorph, true},
      {1001, kPosVerb, 1, 0x1, kFormGerund, true},
      {1001, kPosVerb, 4, 0xFF, kFormImperfect, true},
      {1001, kPosVerb, 8, 0xFF, kFormImperfect, true},
      // German.
      {1002, kPosNoun, 2, 0x8, kFormPossessive, true},
      {1002, kPosNoun, 3, 0x8, kFormPossessive, false},
      {1002, kPosNoun, 6, 0x20, kFormDative, true},
      {1002, kPosNoun, 6, 0x10, kFormGenitive, true},
      {1002, kPosNoun, 6, 0x10, kFormNotDeclined, true},
      {1002, kPosNoun, 0, 0xFF, kFormNominative, false},
      {1002, kPosNoun, 4, 0x1, kFormFeminineMorph, true},
      {1002, kPosNoun, 4, 0x1, kFormThirdPlural, true},
      {1002, kPosVerb, 4, 0x1, kFormPastTense, true},
      {1002, kPosVerb, 4, 0x1, kFormSubjunctive, true},
      {1002, kPosVerb, 5, 0x1, kFormSubjunctive, false},
      {1002, kPosVerb, 9, 0x1, kFormInflected, false},
      {1002, kPosVerb, 0, 0x0, kFormNeuterMorph, true},
      {1002, kPosAdjective, 24, 0x1, kFormSuperlative, true},
      {1002, kPosAdjective, 24, 0x1, kFormPlural, true},
      {1002, kPosAdjective, 20, 0x1, kFormWeakMorph, true},
      {1002, kPosAdverb, 1, 0x1, kFormNoComparison, false},
      {1002, kPosPersonalPronoun, 24, 0x4, kFormObjectPro, true},
      {1002, kPosPersonalPronoun, 3, 0x2, kFormObjectPro, true},
      {1002, kPosPersonalPronoun, 3, 0x8, kFormObjectPrepPro, true},
      {1002, kPosPersonalPronoun, 0, 0x0, kFormThirdPlural, false},
      {1002, kPosQuantifier, 8, 0x1, kFormPlural, true},
      {1002, kPosQuantifier, 9, 0xFF, kFormPlural, false},
  };
  for (const Case& c : cases) {
    const CFeatureVector vector = Vector({{c.pos, c.value}});
    // The value is cast to int for the message, because a uint8_t would be printed as a character.
    EXPECT_EQ(GetLanguageGrammar(c.language).HasForm(c.partOfSpeech, c.form, vector), c.present)
        << "language " << c.language << ", part of speech " << c.partOfSpeech << ", byte " << c.pos
        << " = " << int(c.value) << ", form " << c.form;
  }
}

// Comparing data() shows that the languages use the same storage, not merely equal entries. An
// edit to a nominal entry for Spanish therefore changes French, Italian and Portuguese too.
TEST(LanguageGrammarTest, RomanceLanguagesShareTheirNominalTables) {
  for (int32_t language : {1003, 1004, 1005}) {
    for (int32_t part : {kPosNoun, kPosArticle, kPosPersonalPronoun, kPosDemonstrative,
                         kPosPronoun, kPosAdjective, kPosQuantifier})
      EXPECT_EQ(GetLanguageGrammar(language).GetFormTable(part).data(),
                GetLanguageGrammar(1001).GetFormTable(part).data())
          << language << " " << part;
  }
  // Verb tables are not shared between French and Spanish, because their tense bytes differ: byte
  // 10, for instance, holds the past subjunctive in Spanish and persons of another form in French.
  EXPECT_NE(GetLanguageGrammar(1003).GetFormTable(kPosVerb).data(),
            GetLanguageGrammar(1001).GetFormTable(kPosVerb).data());
}

// English adjectives do not inflect for number, so plural is answered by an entry that never looks
// at the vector.
TEST(LanguageGrammarTest, AlwaysEntriesIgnoreTheVectorAndAreNeverCleared) {
  const CLanguageGrammar& english = GetLanguageGrammar(kLanguageEnglish);
  CFeatureVector vector = Vector({{1, 0x2}});  // comparative
  EXPECT_TRUE(english.HasForm(kPosAdjective, kFormPlural, vector));
  EXPECT_TRUE(english.HasForm(kPosAdjective, kFormPlural, CFeatureVector()));
  // ClearForm reports whether the vector is empty afterwards, not whether it changed anything.
  // Here the comparative bit remains, so the answer is false, and clearing must not take that bit
  // away as a side effect.
  EXPECT_FALSE(english.ClearForm(kPosAdjective, kFormPlural, vector));
  EXPECT_EQ(vector.GetByte(1), 0x2);
  EXPECT_TRUE(english.HasForm(kPosAdjective, kFormPlural, vector));
}

// The German noun dative is marked by 0x04 or 0x20, together 0x24, in any byte from 1 onwards.
// Byte 0 is left out of the search, so the same bits there mean nothing. The value 0x1B holds the
// other four of the low six bits and must not match.
TEST(LanguageGrammarTest, AnyByteEntriesLookFromByteOneToTheEnd) {
  const CLanguageGrammar& german = GetLanguageGrammar(kLanguageGerman);
  EXPECT_FALSE(german.HasForm(kPosNoun, kFormDative, Vector({{0, 0x24}})));
  EXPECT_TRUE(german.HasForm(kPosNoun, kFormDative, Vector({{1, 0x04}})));
  EXPECT_TRUE(german.HasForm(kPosNoun, kFormDative, Vector({{24, 0x20}})));
  EXPECT_FALSE(german.HasForm(kPosNoun, kFormDative, Vector({{24, 0x1B}})));

  // The constructor with one argument fills all 25 bytes. Clearing turns 0x3F into 0x3F & ~0x24 =
  // 0x1B everywhere except in byte 0, which must keep its value.
  CFeatureVector vector(0x3F);
  EXPECT_FALSE(german.ClearForm(kPosNoun, kFormDative, vector));
  std::vector<uint8_t> expected(25, 0x1B);
  expected[0] = 0x3F;
  EXPECT_EQ(BytesOf(vector), expected);
}

// The search has to stop at the length of the vector in hand. Position 15 is the last byte of an
// agreement vector, so this fails if the scan ends too early.
TEST(LanguageGrammarTest, AnyByteEntriesReachTheEndOfASixteenByteVector) {
  const CLanguageGrammar& german = GetLanguageGrammar(kLanguageGerman);
  // The constructor with three arguments makes the 16-byte agreement vector.
  CFeatureVector vector(0, 0, 0);
  vector.SetByte(15, 0x8);
  EXPECT_TRUE(german.HasAgreementForm(kFormGenitive, vector));
  german.ClearAgreementForm(kFormGenitive, vector);
  EXPECT_TRUE(vector.IsEmpty());
}

// Comparative is a property of the byte position alone, so its mask covers whole bytes: 9 to 16
// drop to 0x00 whatever cases they held, and their neighbours 8 and 17 stay at 0xFF.
TEST(LanguageGrammarTest, ClearingGermanComparativeEmptiesBytesNineToSixteen) {
  const CLanguageGrammar& german = GetLanguageGrammar(kLanguageGerman);
  CFeatureVector vector(0xFF);
  EXPECT_FALSE(german.ClearForm(kPosAdjective, kFormComparative, vector));
  for (uint32_t pos = 0; pos < 25; ++pos)
    EXPECT_EQ(vector.GetByte(pos), pos >= 9 && pos <= 16 ? 0x00 : 0xFF) << pos;

  // Bit 0x80 is none of the four case bits, yet it has to go as well. Nothing is left in the
  // vector, so ClearForm now returns true.
  CFeatureVector comparativeOnly = Vector({{9, 0x1}, {13, 0x80}, {16, 0x7}});
  EXPECT_TRUE(german.ClearForm(kPosAdjective, kFormComparative, comparativeOnly));
  EXPECT_TRUE(comparativeOnly.IsEmpty());
}

// A form can own several entries with different masks, and clearing has to go through all of them.
// Stopping at the first match would leave bits behind that HasForm still finds.
TEST(LanguageGrammarTest, ClearFormClearsEveryEntryOfTheForm) {
  // Spanish second singular: mask 0x2 in bytes 2 to 8, mask 0x3 in byte 9.
  const CLanguageGrammar& spanish = GetLanguageGrammar(kLanguageSpanish);
  CFeatureVector vector(0xFF);
  EXPECT_FALSE(spanish.ClearForm(kPosVerb, kFormSecondSingular, vector));
  for (uint32_t pos = 0; pos < 25; ++pos) {
    // 0xFF without mask 0x2 is 0xFD, and without mask 0x3 it is 0xFC.
    const uint8_t expected = pos >= 2 && pos <= 8 ? 0xFD : pos == 9 ? 0xFC : 0xFF;
    EXPECT_EQ(vector.GetByte(pos), expected) << pos;
  }
  EXPECT_FALSE(spanish.HasForm(kPosVerb, kFormSecondSingular, vector));
}

// A default vector has no body. Clearing has to notice that there is nothing to remove before it
// writes, and it still returns true because the vector counts as empty.
TEST(LanguageGrammarTest, ClearingAnAbsentFormMakesNoBody) {
  CFeatureVector vector;
  EXPECT_TRUE(GetLanguageGrammar(kLanguageGerman).ClearForm(kPosAdjective, kFormDative, vector));
  EXPECT_TRUE(vector.IsNull());
}

// A part of speech without a table and a code that names no part of speech at all, negative or too
// large, must give the same answers. The vector has every bit set, so any table reached by mistake
// would be likely to show itself.
TEST(LanguageGrammarTest, PartsOfSpeechWithoutATableAnswerFalse) {
  const CFeatureVector full(0xFF);
  for (const CLanguageGrammar& grammar : InitLanguageGrammars()) {
    // A braced list needs a single element type for deduction, hence the casts beside the plain
    // integers.
    for (int32_t part : {int32_t(kPosPreposition), int32_t(kPosConjunction), int32_t(kPosUnknown),
                         -1, 32, 200}) {
      for (int32_t form = 0; form <= kLastFormCode; ++form)
        EXPECT_FALSE(grammar.HasForm(part, form, full)) << grammar.GetLanguage() << " " << part;
      EXPECT_TRUE(grammar.GetFormNames(part, full).IsEmpty());
      CFeatureVector empty;
      // The answer is false even though the vector is empty. This differs from a part of speech
      // that has a table, where clearing an empty vector returns true, so callers cannot read
      // false as proof that forms remain.
      EXPECT_FALSE(grammar.ClearForm(part, kFormSingular, empty));
      CFeatureVector kept(0x11);
      EXPECT_FALSE(grammar.ClearForm(part, kFormSingular, kept));
      EXPECT_EQ(BytesOf(kept), std::vector<uint8_t>(25, 0x11));
    }
  }
  // Romance languages have no adverb table, English none for pronouns.
  EXPECT_FALSE(GetLanguageGrammar(1001).HasForm(kPosAdverb, kFormComparative, full));
  EXPECT_FALSE(GetLanguageGrammar(1000).HasForm(kPosPronoun, kFormNominative, full));
  EXPECT_FALSE(GetLanguageGrammar(1000).HasForm(kPosRelative, kFormNominative, full));
}

// The fallback grammar has no entries of the kind that ignore the vector either, so unlike English
// it denies forms such as the nominative of a noun. Clearing must leave all 16 agreement bytes as
// they were.
TEST(LanguageGrammarTest, Language999AnswersFalseToEveryTest) {
  const CLanguageGrammar& none = GetLanguageGrammar(999);
  const CFeatureVector full(0xFF);
  CFeatureVector agreement(0xFF, 0xFF, 0xFF);
  for (int32_t part = 0; part < CLanguageGrammar::kPartOfSpeechSlots; ++part) {
    for (int32_t form = 0; form <= kLastFormCode; ++form)
      EXPECT_FALSE(none.HasForm(part, form, full)) << part << " " << form;
    EXPECT_TRUE(none.GetFormNames(part, full).IsEmpty());
  }
  for (int32_t form = 0; form <= kLastFormCode; ++form) {
    EXPECT_FALSE(none.HasAgreementForm(form, agreement)) << form;
    none.ClearAgreementForm(form, agreement);
  }
  EXPECT_EQ(BytesOf(agreement), std::vector<uint8_t>(16, 0xFF));
}

// English and the Romance languages keep agreement in the bits of byte 1: English uses 0x1 for
// singular and 0x2 for plural, while Spanish 0x4 is masculine plural. German uses one byte per
// gender, in the order masculine, feminine, neuter, plural, with the case as the bit, so 0x4 in
// byte 2 is feminine, singular and dative at once.
TEST(LanguageGrammarTest, AgreementTablesFollowEachLanguagesLayout) {
  struct Case {
    int32_t language;
    uint32_t pos;
    uint8_t value;
    int32_t form;
    bool present;
  };
  const Case cases[] = {
      {1000, 1, 0x1, kFormSingular, true},
      {1000, 1, 0x1, kFormPlural, false},
      {1000, 1, 0x2, kFormPlural, true},
      {1000, 1, 0x2, kFormMasculineMorph, false},
      {1001, 1, 0x4, kFormPlural, true},
      {1001, 1, 0x4, kFormMasculineMorph, true},
      {1001, 1, 0x4, kFormFeminineMorph, false},
      {1003, 1, 0x2, kFormSingular, true},
      {1005, 1, 0x2, kFormFeminineMorph, true},
      {1004, 2, 0x1, kFormSingular, false},
      {1002, 2, 0x4, kFormFeminineDative, true},
      {1002, 2, 0x4, kFormDative, true},
      {1002, 2, 0x4, kFormFeminineMorph, true},
      {1002, 2, 0x4, kFormSingular, true},
      {1002, 2, 0x4, kFormMasculineDative, false},
      {1002, 4, 0x8, kFormPluralGenitive, true},
      {1002, 4, 0x8, kFormPlural, true},
      {1002, 4, 0x8, kFormSingular, false},
      {1002, 3, 0x1, kFormNeuterNominative, true},
  };
  for (const Case& c : cases) {
    // The vector is built anew for each row, so bits of an earlier row cannot make a later form
    // appear.
    CFeatureVector vector(0, 0, 0);
    vector.SetByte(c.pos, c.value);
    EXPECT_EQ(GetLanguageGrammar(c.language).HasAgreementForm(c.form, vector), c.present)
        << c.language << ", byte " << c.pos << " = " << int(c.value) << ", form " << c.form;
  }
}

// The dative is bit 0x4 in each of the four gender bytes, so 0x0F becomes 0x0B. Singular then
// covers the remaining case bits of the singular genders, which empties bytes 1 and 3, while byte
// 4 is the plural and keeps 0x0B.
TEST(LanguageGrammarTest, ClearAgreementFormClearsItsMaskInEveryEntry) {
  CFeatureVector vector(0, 0, 0);
  for (uint32_t pos = 1; pos <= 4; ++pos) vector.SetByte(pos, 0x0F);
  GetLanguageGrammar(kLanguageGerman).ClearAgreementForm(kFormDative, vector);
  for (uint32_t pos = 1; pos <= 4; ++pos) EXPECT_EQ(vector.GetByte(pos), 0x0B) << pos;
  GetLanguageGrammar(kLanguageGerman).ClearAgreementForm(kFormSingular, vector);
  EXPECT_EQ(vector.GetByte(1), 0);
  EXPECT_EQ(vector.GetByte(3), 0);
  EXPECT_EQ(vector.GetByte(4), 0x0B);
}

// The loop includes the fallback grammar 999, which has no agreement forms but still answers for
// persons, because the person table belongs to no single language.
TEST(LanguageGrammarTest, PersonTableServesEveryLanguage) {
  // The order matters: the form at index n belongs to bit n, from 0x01 for first singular to 0x20
  // for third plural.
  const int32_t forms[] = {kFormFirstSingular, kFormSecondSingular, kFormThirdSingular,
                           kFormFirstPlural,   kFormSecondPlural,   kFormThirdPlural};
  for (const CLanguageGrammar& grammar : InitLanguageGrammars()) {
    for (int bit = 0; bit < 6; ++bit) {
      // The second constructor argument ends up in byte 1, the byte that holds the persons.
      CFeatureVector vector(0, static_cast<uint8_t>(1u << bit), 0);
      for (int other = 0; other < 6; ++other)
        EXPECT_EQ(grammar.HasPersonForm(forms[other], vector), other == bit)
            << grammar.GetLanguage() << " bit " << bit << " form " << forms[other];
    }
    CFeatureVector all(0, 0x3F, 0);
    // Second plural is bit 0x10, so 0x3F becomes 0x2F. Number alone is not in the person table, so
    // singular is denied although singular persons are still set.
    grammar.ClearPersonForm(kFormSecondPlural, all);
    EXPECT_EQ(all.GetByte(1), 0x2F);
    EXPECT_FALSE(grammar.HasPersonForm(kFormSingular, all));
  }
}

// Names follow the order of the name rows, not the order of the bytes: Spanish byte 2 prints
// Present before byte 1 prints Infinitive. A present form without a name row is silently left out.
TEST(LanguageGrammarTest, FormNamesListThePresentFormsInTableOrder) {
  struct Case {
    int32_t language;
    int32_t partOfSpeech;
    // An initializer_list only refers to its array. That array lives as long as cases because the
    // member is initialised within the braces of the aggregate; assigning a braced list to it
    // later would leave it dangling.
    Bytes bytes;
    const char* expected;
  };
  // One bit may print two names, as 0x1 in byte 8 of the Italian verb does, and several bytes may
  // share one name. English 0x4 in verb byte 1 is both gerund and present participle for HasForm,
  // but only Gerund has a name.
  const Case cases[] = {
      {1001, kPosVerb, {{2, 0x4}, {1, 0x20}}, "Present, Infinitive"},
      {1000, kPosNoun, {{1, 0x4}}, "Singular, Possessive"},
      {1000, kPosNoun, {{1, 0xF}}, "Singular, Plural, Possessive"},
      {1000, kPosNoun, {{0, 0xF}}, ""},
      {1000, kPosNoun, {}, ""},
      {1000, kPosDemonstrative, {{1, 0x2}}, "Plural"},
      {1000, kPosDemonstrative, {{1, 0x3}}, "Singular, Plural"},
      {1000, kPosArticle, {{1, 0x1}}, "Singular"},
      {1000, kPosQuantifier, {{1, 0x6}}, "Plural"},
      {1000, kPosAdjective, {{1, 0x7}}, "Comparative, Superlative"},
      {1000, kPosAdverb, {{1, 0x4}}, "Superlative"},
      {1000, kPosVerb, {{1, 0x4}}, "Gerund"},
      {1000, kPosVerb, {{1, 0x7}, {2, 0x3B}, {3, 0x3F}},
       "Present, Preterite, Past Participle, Gerund, Infinitive"},
      {1000, kPosPersonalPronoun, {{1, 0xFF}}, ""},  // no names for PPro
      {1001, kPosNoun, {{1, 0x2}}, "Singular, Feminine"},
      {1001, kPosDemonstrative, {{1, 0x4}}, "Plural, Masculine"},
      {1001, kPosPronoun, {{1, 0x4}}, ""},  // the Dem. table, but no names
      {1004, kPosArticle, {{2, 0x10}}, "Singular, Masculine"},
      {1001, kPosVerb, {{10, 0x1}}, "Past Subjunctive"},
      {1004, kPosVerb, {{8, 0x1}}, "Imperfect, Past Subjunctive"},
      {1004, kPosVerb, {{10, 0x1}}, ""},
      {1001, kPosVerb, {{1, 0x1}}, "Gerund"},
      {1003, kPosVerb, {{1, 0x1E}}, "Past Participle"},
      {1003, kPosVerb, {{10, 0x4}, {9, 0x1}}, "Imperative, AdjFromPresPart"},
      {1005, kPosVerb, {{13, 0x2}}, "Past Participle"},
      {1005, kPosVerb, {{10, 0x1}, {11, 0x1}, {12, 0x1}},
       "Pluperfect, Future Subjunctive, Personal Infinitive"},
      {1005, kPosVerb, {{2, 1}, {3, 1}, {5, 1}, {6, 1}, {7, 1}},
       "Present, Preterite, Future, Conditional, Present Subjunctive"},
      {1002, kPosNoun, {{1, 0x1}, {6, 0x4}}, "MasculineNominative, PluralDative"},
      {1002, kPosNoun, {{4, 0x8}, {3, 0x2}}, "FeminineAccusative, PluralGenitive"},
      {1002, kPosAdjective, {{5, 0x8}}, "MasculineGenitive"},
      {1002, kPosAdjective, {{13, 0x8}}, ""},
      {1002, kPosPossessiveAdjective, {{3, 0x4}}, "NeuterDative"},
      {1002, kPosRelative, {{3, 0x3}}, "NeuterNominative, NeuterAccusative"},
      {1002, kPosPronoun, {{2, 0x8}}, "FeminineGenitive"},
      {1002, kPosPersonalPronoun, {{1, 0xFF}}, ""},
      {1002, kPosAdverb, {{1, 0x6}}, "Comparative, Superlative"},
      {1002, kPosVerb, {{1, 0x4}}, "Present Participle"},
      {1002, kPosVerb, {{4, 0x1}}, "PastTense, Past Subjunctive"},
      {1002, kPosVerb, {{7, 0x1}, {8, 0x1}}, "AdjFromPresPart, AdjFromPastPart"},
      {1002, kPosVerb, {{5, 0x1}, {6, 0x1}, {1, 0x3}},
       "PastTense, Imperfect, Imperative, Past Participle, Infinitive"},
      {999, kPosNoun, {{1, 0xFF}}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(GetLanguageGrammar(c.language).GetFormNames(c.partOfSpeech, Vector(c.bytes))),
              c.expected)
        << "language " << c.language << ", part of speech " << c.partOfSpeech;
  }
}

// Each printed name must be a form its table knows, or it could never show.
TEST(LanguageGrammarTest, EveryNamedFormHasAnEntry) {
  for (const CLanguageGrammar& grammar : InitLanguageGrammars()) {
    for (int32_t part = 0; part < CLanguageGrammar::kPartOfSpeechSlots; ++part) {
      const FormTable table = grammar.GetFormTable(part);
      // The check runs in one direction only. A table may hold forms that have no name, as the
      // personal pronouns do.
      for (const SFormName& row : grammar.GetFormNameRows(part)) {
        bool found = false;
        for (const SFormEntry& entry : table) found = found || entry.form == row.form;
        EXPECT_TRUE(found) << grammar.GetLanguage() << " " << part << " " << row.name;
      }
    }
  }
}

TEST(LanguageGrammarTest, EntriesNameKnownFormsAndBytesOfAFormVector) {
  // Language and part of speech are passed only to label failures. The agreement table is reported
  // as part -1, and the person table as language 0 and part -2.
  const auto check = [](int32_t language, int32_t part, FormTable table) {
    for (const SFormEntry& entry : table) {
      EXPECT_LE(entry.form, kLastFormCode) << language << " " << part;
      // A zero mask could never match a bit.
      EXPECT_NE(entry.mask, 0) << language << " " << part << " form " << int(entry.form);
      // These two values are markers, not sets of byte positions, so the range checks below do not
      // apply to them.
      const bool special = entry.bytes == SFormEntry::kAlways || entry.bytes == SFormEntry::kAnyByte;
      if (!special) {
        // For ordinary entries, bytes is a bit set in which bit n selects byte n of the vector. An
        // empty set could never match, and a bit at kFormBytes or above would point past the end
        // of a form vector.
        EXPECT_NE(entry.bytes, 0u) << language << " " << part << " form " << int(entry.form);
        EXPECT_EQ(entry.bytes >> CFeatureVector::kFormBytes, 0u)
            << language << " " << part << " form " << int(entry.form);
      }
    }
  };
  for (const CLanguageGrammar& grammar : InitLanguageGrammars()) {
    for (int32_t part = 0; part < CLanguageGrammar::kPartOfSpeechSlots; ++part)
      check(grammar.GetLanguage(), part, grammar.GetFormTable(part));
    check(grammar.GetLanguage(), -1, grammar.GetAgreementTable());
  }
  // The person table is static and shared, so one check outside the loop is enough.
  check(0, -2, CLanguageGrammar::GetPersonTable());
}

}  // namespace language_grammar_test
