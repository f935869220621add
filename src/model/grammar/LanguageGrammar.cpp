/*
 * Tests which grammatical forms a feature vector carries, clears them and prints their names,
 * driven by constant tables that map a form to byte positions and a mask. GetLanguageGrammar picks
 * a grammar by language code; the grammar picks a table by part of speech, and the helper
 * functions walk its rows, where several rows of one form are alternatives. Agreement vectors and
 * person vectors have tables of their own and need no part of speech. Printing runs the same test
 * over a second table of names. All of this is constexpr data, so nothing has to be initialised
 * before use.
 */
#include "model/grammar/LanguageGrammar.h"

#include <array>
#include <bit>
#include <cstddef>
#include <initializer_list>

#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// ---------------------------------------------------------------------------
// Building blocks of the tables. Each row of a table reads like the grammar
// notation: a form, the bytes it lives in, and its mask.

// The byte indexes listed.
template <typename... Index>
constexpr uint32_t Bytes(Index... index) {
  // Sets one bit per byte index: Bytes(1, 3, 5) is 0x2 | 0x8 | 0x20 = 0x2A. At least one index is
  // needed, since a fold over | has no value for an empty pack. The kAnyByte and kAlways flags are
  // tested in the same word, so an index must never land on their bits.
  return ((1u << index) | ...);
}

// Bytes first to last.
constexpr uint32_t Range(int first, int last) {
  // Both ends are included: Range(2, 3) is 0x4 | 0x8 = 0xC. If first is greater than last the set
  // is empty, and an entry built from it is never present.
  uint32_t set = 0;
  for (int index = first; index <= last; ++index) set |= 1u << index;
  return set;
}

// Each listed byte is tested against the mask on its own, and one hit is enough. The form code is
// stored in eight bits, so codes have to stay within 0 to 255; a larger one would be cut silently
// by the cast.
constexpr SFormEntry At(int32_t form, uint32_t bytes, uint8_t mask) {
  return SFormEntry{static_cast<uint8_t>(form), bytes, mask};
}

// For layouts where the same bit means the same thing in every byte, such as the German cases. The
// scan starts at byte 1, so a form kept in byte 0 needs At with an explicit index.
constexpr SFormEntry AnyByte(int32_t form, uint8_t mask) {
  return SFormEntry{static_cast<uint8_t>(form), SFormEntry::kAnyByte, mask};
}

// The form is present whatever the vector holds, even when it is empty, and clearing it changes
// nothing. The mask plays no part, because EntryPresent and ClearEntry both return before they
// read it.
constexpr SFormEntry Always(int32_t form) {
  return SFormEntry{static_cast<uint8_t>(form), SFormEntry::kAlways, 254};
}

// The length is part of the type, which lets Join add two lengths at compile time.
template <std::size_t N>
using Entries = std::array<SFormEntry, N>;

// The sixteen German declension forms: for each gender (masculine, feminine,
// neuter, plural) its bytes, with the cases nominative 0x1, accusative 0x2,
// dative 0x4 and genitive 0x8.
constexpr Entries<16> Declension(uint32_t masculine, uint32_t feminine, uint32_t neuter,
                                 uint32_t plural) {
  // The order must match the order of the form codes, because the loop below computes a code from
  // the position in this array.
  const uint32_t genders[4] = {masculine, feminine, neuter, plural};
  Entries<16> entries{};
  // Relies on the sixteen codes being consecutive from kFormMasculineNominative, four cases per
  // gender. Feminine dative is gender 1, case 2: element 6, code kFormMasculineNominative + 6,
  // mask 1 << 2 = 0x4, in the feminine bytes.
  for (int gender = 0; gender < 4; ++gender)
    for (int grammaticalCase = 0; grammaticalCase < 4; ++grammaticalCase)
      entries[static_cast<std::size_t>(gender * 4 + grammaticalCase)] =
          At(kFormMasculineNominative + gender * 4 + grammaticalCase, genders[gender],
             static_cast<uint8_t>(1u << grammaticalCase));
  // A gender given several bytes gets them all in each of its four rows, so a case bit in one of
  // those bytes is enough for the combined form.
  return entries;
}

// Concatenates at compile time and keeps the order, first before second. The order has no effect
// on form tests, which accept a hit in any row, but in name tables it is the print order.
template <typename T, std::size_t A, std::size_t B>
constexpr std::array<T, A + B> Join(const std::array<T, A>& first, const std::array<T, B>& second) {
  // Starts value-initialised, so T must be default constructible; both loops together then
  // overwrite all A + B elements.
  std::array<T, A + B> joined{};
  for (std::size_t i = 0; i < A; ++i) joined[i] = first[i];
  for (std::size_t i = 0; i < B; ++i) joined[A + i] = second[i];
  return joined;
}

// One row for MakeTables. FormTable accepts arrays of different lengths as a single type, so it
// refers to the rows and does not hold them; the arrays behind it must live as long as the
// grammars do.
struct SPartTable {
  int32_t partOfSpeech;
  FormTable table;
};

using GrammarTables = std::array<FormTable, CLanguageGrammar::kPartOfSpeechSlots>;

// The part of speech is the slot number, so GetFormTable can index directly instead of searching.
// Slots without a row keep an empty table, and if a part is listed twice the later row wins. A
// code outside the slots does not compile, because the tables are evaluated as constants.
constexpr GrammarTables MakeTables(std::initializer_list<SPartTable> parts) {
  GrammarTables tables{};
  for (const SPartTable& part : parts) tables[static_cast<std::size_t>(part.partOfSpeech)] = part.table;
  return tables;
}

// ---------------------------------------------------------------------------
// English (1000)

constexpr auto kEnglishNoun = std::to_array<SFormEntry>({
    At(kFormSingular, Bytes(1), 0x5),
    At(kFormPlural, Bytes(1), 0xA),
    At(kFormPossessive, Bytes(1), 0xC),
    At(kFormThirdSingular, Bytes(0), 0x5),
    At(kFormThirdPlural, Bytes(0), 0xA),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
    At(kFormGenitive, Bytes(1), 0xC),
});

// Number is one bit here, whereas the noun table gives 0x4 to both Singular and Possessive and 0x8
// to both Plural and Possessive. The third-person rows name byte 0 explicitly and read the same
// two bits there, so number in byte 1 and person in byte 0 can be cleared independently.
constexpr auto kEnglishArticle = std::to_array<SFormEntry>({
    At(kFormSingular, Bytes(1), 0x1),
    At(kFormPlural, Bytes(1), 0x2),
    At(kFormThirdSingular, Bytes(0), 0x1),
    At(kFormThirdPlural, Bytes(0), 0x2),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
});

// Roles and cases share bits: 0x1 is subject and nominative, 0x2 object and accusative, 0x8
// reflexive and dative. Clearing one of a pair therefore clears the other. The persons answer true
// for every pronoun, so this table cannot tell them apart; the person table below can, on a person
// vector.
constexpr auto kEnglishPersonalPronoun = std::to_array<SFormEntry>({
    At(kFormNominative, Bytes(1), 0x1),
    At(kFormSubjectPro, Bytes(1), 0x1),
    At(kFormObjectPro, Bytes(1), 0x2),
    At(kFormReflexivePro, Bytes(1), 0x8),
    At(kFormAccusative, Bytes(1), 0x2),
    At(kFormDative, Bytes(1), 0x8),
    Always(kFormFirstSingular),
    Always(kFormSecondSingular),
    Always(kFormThirdSingular),
    Always(kFormFirstPlural),
    Always(kFormSecondPlural),
    Always(kFormThirdPlural),
});

// Only the degree is stored. Number, case and third person are constant rows, so an agreement
// check on an English adjective succeeds on them, and clearing them leaves the vector as it was.
constexpr auto kEnglishAdjective = std::to_array<SFormEntry>({
    At(kFormNoComparison, Bytes(1), 0x1),
    At(kFormComparative, Bytes(1), 0x2),
    At(kFormSuperlative, Bytes(1), 0x4),
    Always(kFormPlural),
    Always(kFormSingular),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
    Always(kFormGenitive),
    Always(kFormThirdSingular),
    Always(kFormThirdPlural),
});

// The same three degree bits as the adjective but no constant rows: asking an adverb for number or
// case answers false, where an adjective answers true.
constexpr auto kEnglishAdverb = std::to_array<SFormEntry>({
    At(kFormNoComparison, Bytes(1), 0x1),
    At(kFormComparative, Bytes(1), 0x2),
    At(kFormSuperlative, Bytes(1), 0x4),
});

// Third person reads byte 1 here, not byte 0 as for nouns and articles, so clearing Singular also
// clears ThirdSingular. Fraction has a bit of its own: a byte 1 of 0x4 is a fraction and neither
// singular nor plural.
constexpr auto kEnglishQuantifier = std::to_array<SFormEntry>({
    At(kFormSingular, Bytes(1), 0x1),
    At(kFormPlural, Bytes(1), 0x2),
    At(kFormFraction, Bytes(1), 0x4),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
    At(kFormThirdSingular, Bytes(1), 0x1),
    At(kFormThirdPlural, Bytes(1), 0x2),
});

// The quantifier layout without the fraction bit. A byte 1 of 0x3 is singular and plural at once,
// and clearing Plural leaves 0x1, which is singular and third singular.
constexpr auto kEnglishDemonstrative = std::to_array<SFormEntry>({
    At(kFormSingular, Bytes(1), 0x1),
    At(kFormPlural, Bytes(1), 0x2),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
    At(kFormThirdSingular, Bytes(1), 0x1),
    At(kFormThirdPlural, Bytes(1), 0x2),
});

// Byte 1: infinitive, past participle, present participle (the -ing form,
// which serves as gerund too); byte 2: present, byte 3: preterite, one bit
// per person.
constexpr auto kEnglishVerb = std::to_array<SFormEntry>({
    At(kFormInfinitive, Bytes(1), 0x1),
    At(kFormFirstSingular, Range(2, 3), 0x1),
    At(kFormFirstPlural, Range(2, 3), 0x8),
    At(kFormSecondSingular, Range(2, 3), 0x2),
    At(kFormSecondPlural, Range(2, 3), 0x10),
    At(kFormThirdSingular, Range(2, 3), 0x4),
    At(kFormThirdPlural, Range(2, 3), 0x20),
    At(kFormPreterite, Bytes(3), 0xFF),
    At(kFormPastPart, Bytes(1), 0x2),
    At(kFormPresentPart, Bytes(1), 0x4),
    At(kFormPresent, Bytes(2), 0xFF),
    At(kFormGerund, Bytes(1), 0x4),
    Always(kFormPlural),
    Always(kFormSingular),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
});

// Parts of speech not listed, such as kPosPronoun, keep an empty table. HasForm then answers false
// for every form, and ClearForm answers false without touching the vector.
constexpr GrammarTables kEnglishTables = MakeTables({
    {kPosNoun, kEnglishNoun},
    {kPosArticle, kEnglishArticle},
    {kPosPersonalPronoun, kEnglishPersonalPronoun},
    {kPosAdjective, kEnglishAdjective},
    {kPosAdverb, kEnglishAdverb},
    {kPosQuantifier, kEnglishQuantifier},
    {kPosDemonstrative, kEnglishDemonstrative},
    {kPosVerb, kEnglishVerb},
});

// Has no constant rows: a case or gender asked of an English agreement vector answers false,
// although the noun table answers true for nominative, accusative and dative.
constexpr auto kEnglishAgreement = std::to_array<SFormEntry>({
    At(kFormSingular, Bytes(1), 0x1),
    At(kFormPlural, Bytes(1), 0x2),
});

// ---------------------------------------------------------------------------
// Spanish, French, Italian and Portuguese (1001, 1003, 1004, 1005): one set
// of nominal tables, a verb table each. Nominal byte 1 (and byte 2 where
// used): 0x1 masculine singular, 0x2 feminine singular, 0x4 masculine
// plural, 0x8 feminine plural.

constexpr auto kRomanceNoun = std::to_array<SFormEntry>({
    At(kFormSingular, Range(1, 2), 0x3),
    At(kFormPlural, Range(1, 2), 0xC),
    At(kFormMasculineMorph, Range(1, 2), 0x5),
    At(kFormFeminineMorph, Range(1, 2), 0xA),
    At(kFormThirdSingular, Range(1, 2), 0x3),
    At(kFormThirdPlural, Range(1, 2), 0xC),
    At(kFormDiminutive, Bytes(2), 0xFF),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
});

// Articles have one more bit than the other nominal tables: 0x10 is included in the singular mask
// 0x13 and the masculine mask 0x15. A byte of 0x10 is thus singular and masculine, but neither
// plural nor feminine. Clearing Singular or Masculine removes it as well.
constexpr auto kRomanceArticle = std::to_array<SFormEntry>({
    At(kFormSingular, Range(1, 2), 0x13),
    At(kFormPlural, Range(1, 2), 0xC),
    At(kFormMasculineMorph, Range(1, 2), 0x15),
    At(kFormFeminineMorph, Range(1, 2), 0xA),
    At(kFormThirdSingular, Range(1, 2), 0x13),
    At(kFormThirdPlural, Range(1, 2), 0xC),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
});

// Five persons are always present; there is no third-plural entry.
constexpr auto kRomancePersonalPronoun = std::to_array<SFormEntry>({
    At(kFormSubjectPro, Bytes(1), 0x1),
    At(kFormNominative, Bytes(1), 0x1),
    At(kFormDirectPro, Range(1, 2), 0x12),
    At(kFormIndirectPro, Range(1, 2), 0x4),
    At(kFormObjectPro, Range(1, 2), 0x16),
    At(kFormReflexivePro, Bytes(1), 0x20),
    At(kFormObjectPrepPro, Bytes(1), 0x8),
    At(kFormAccusative, Range(1, 2), 0x12),
    At(kFormDative, Range(1, 2), 0x4),
    Always(kFormFirstSingular),
    Always(kFormSecondSingular),
    Always(kFormThirdSingular),
    Always(kFormFirstPlural),
    Always(kFormSecondPlural),
});

// Serves the pronouns (Pron) as well.
constexpr auto kRomanceDemonstrative = std::to_array<SFormEntry>({
    At(kFormPlural, Bytes(1), 0xC),
    At(kFormSingular, Bytes(1), 0x3),
    At(kFormMasculineMorph, Bytes(1), 0x5),
    At(kFormFeminineMorph, Bytes(1), 0xA),
    At(kFormThirdSingular, Range(1, 2), 0x3),
    At(kFormThirdPlural, Range(1, 2), 0xC),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
});

// Byte 2 repeats the four gender and number bits for the superlative, and any bit in it makes the
// adjective superlative. A byte 2 of 0x8 is plural, feminine and superlative at once. Clearing
// Superlative empties the byte, while clearing Plural takes 0xC out of both bytes. The noun table
// treats the diminutive in the same way.
constexpr auto kRomanceAdjective = std::to_array<SFormEntry>({
    At(kFormPlural, Range(1, 2), 0xC),
    At(kFormSingular, Range(1, 2), 0x3),
    At(kFormMasculineMorph, Range(1, 2), 0x5),
    At(kFormFeminineMorph, Range(1, 2), 0xA),
    At(kFormThirdSingular, Range(1, 2), 0x3),
    At(kFormThirdPlural, Range(1, 2), 0xC),
    At(kFormSuperlative, Bytes(2), 0xFF),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
});

// Number and gender are two ways of pairing the same four bits, and each form is tested alone. A
// byte 1 of 0x9 (masculine singular and feminine plural) answers true for Singular, Plural,
// Masculine and Feminine, so true for both Singular and Feminine does not prove that feminine
// singular is there.
constexpr auto kRomanceQuantifier = std::to_array<SFormEntry>({
    At(kFormSingular, Bytes(1), 0x3),
    At(kFormPlural, Bytes(1), 0xC),
    At(kFormMasculineMorph, Bytes(1), 0x5),
    At(kFormFeminineMorph, Bytes(1), 0xA),
    At(kFormThirdSingular, Range(1, 2), 0x3),
    At(kFormThirdPlural, Range(1, 2), 0xC),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
});

// Romance verbs. Byte 1: infinitive 0x20, present participle and gerund
// 0x1, the four past participles 0x2 masculine singular, 0x4 feminine
// singular, 0x8 masculine plural, 0x10 feminine plural. Bytes 2 and up: one
// tense or mood each, one bit per person.
constexpr auto kSpanishVerb = std::to_array<SFormEntry>({
    At(kFormPastPart, Bytes(1), 0x1E),
    At(kFormPresentPart, Bytes(1), 0x1),
    At(kFormGerund, Bytes(1), 0x1),
    At(kFormInfinitive, Bytes(1), 0x20),
    At(kFormFirstSingular, Range(2, 8), 0x1),
    At(kFormFirstPlural, Range(2, 9), 0x8),
    At(kFormSecondSingular, Range(2, 8), 0x2),
    At(kFormSecondSingular, Bytes(9), 0x3),
    At(kFormSecondPlural, Range(2, 9), 0x10),
    At(kFormThirdSingular, Range(2, 8), 0x4),
    At(kFormThirdPlural, Range(2, 8), 0x20),
    At(kFormInflected, Range(2, 8), 0xFF),
    At(kFormPresent, Bytes(2), 0xFF),
    At(kFormPreterite, Bytes(3), 0xFF),
    At(kFormImperfect, Bytes(4, 8), 0xFF),
    At(kFormFuture, Bytes(5), 0xFF),
    At(kFormConditional, Bytes(6), 0xFF),
    At(kFormPresSubj, Bytes(7), 0xFF),
    At(kFormPastSubj, Bytes(8, 10), 0xFF),
    At(kFormImperative, Bytes(9), 0xFF),
    At(kFormPluralParticiple, Bytes(1), 0x18),
    At(kFormSingularParticiple, Bytes(1), 0x6),
    At(kFormMasculineParticiple, Bytes(1), 0xA),
    At(kFormFeminineParticiple, Bytes(1), 0x14),
    At(kFormPlural, Bytes(1), 0x18),
    At(kFormSingular, Bytes(1), 0x27),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
    At(kFormMasculineMorph, Bytes(1), 0x2B),
    At(kFormFeminineMorph, Bytes(1), 0x14),
});

// SecondSingular has two rows because the imperative byte 9 accepts two bits. A value of 0x1 there
// counts as second singular and not as first singular, whose bytes end at 8. Byte 10 holds the
// adjective made from the present participle; in the Spanish table the same byte belongs to the
// past subjunctive, so verb vectors cannot be read with another language's table.
constexpr auto kFrenchVerb = std::to_array<SFormEntry>({
    At(kFormPastPart, Bytes(1), 0x1E),
    At(kFormPresentPart, Bytes(1), 0x1),
    At(kFormGerund, Bytes(1), 0x1),
    At(kFormInfinitive, Bytes(1), 0x20),
    At(kFormFirstSingular, Range(2, 8), 0x1),
    At(kFormFirstPlural, Range(2, 10), 0x8),
    At(kFormSecondSingular, Range(2, 8) | Bytes(10), 0x2),
    At(kFormSecondSingular, Bytes(9), 0x3),
    At(kFormSecondPlural, Range(2, 9), 0x10),
    At(kFormThirdSingular, Range(2, 8) | Bytes(10), 0x4),
    At(kFormThirdPlural, Range(2, 8), 0x20),
    At(kFormInflected, Range(2, 8), 0xFF),
    At(kFormPresent, Bytes(2), 0xFF),
    At(kFormPreterite, Bytes(3), 0xFF),
    At(kFormImperfect, Bytes(4, 8), 0xFF),
    At(kFormFuture, Bytes(5), 0xFF),
    At(kFormConditional, Bytes(6), 0xFF),
    At(kFormPresSubj, Bytes(7), 0xFF),
    At(kFormPastSubj, Bytes(8), 0xFF),
    At(kFormImperative, Bytes(9), 0xFF),
    At(kFormAdjFromPresPart, Bytes(10), 0xFF),
    At(kFormPluralParticiple, Bytes(1), 0x18),
    At(kFormSingularParticiple, Bytes(1), 0x6),
    At(kFormMasculineParticiple, Bytes(1), 0xA),
    At(kFormFeminineParticiple, Bytes(1), 0x14),
    At(kFormPlural, Bytes(1), 0x18),
    At(kFormSingular, Bytes(1), 0x27),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
    At(kFormMasculineMorph, Bytes(1), 0x2B),
    At(kFormFeminineMorph, Bytes(1), 0x14),
});

// Uses bytes 1 to 9 only. Singular is 0x27 = 0x20 + 0x1 + 0x6, so infinitive and gerund count as
// singular beside the two singular participles; Masculine is 0x2B = 0x20 + 0x1 + 0xA on the same
// principle. Clearing either one therefore removes the infinitive too. Byte 8 answers to both
// Imperfect and PastSubj, and clearing one of them empties it for both.
constexpr auto kItalianVerb = std::to_array<SFormEntry>({
    At(kFormPastPart, Bytes(1), 0x1E),
    At(kFormPresentPart, Bytes(1), 0x1),
    At(kFormGerund, Bytes(1), 0x1),
    At(kFormInfinitive, Bytes(1), 0x20),
    At(kFormFirstSingular, Range(2, 8), 0x1),
    At(kFormFirstPlural, Range(2, 9), 0x8),
    At(kFormSecondSingular, Range(2, 8), 0x2),
    At(kFormSecondSingular, Bytes(9), 0x3),
    At(kFormSecondPlural, Range(2, 9), 0x10),
    At(kFormThirdSingular, Range(2, 8), 0x4),
    At(kFormThirdPlural, Range(2, 8), 0x20),
    At(kFormInflected, Range(2, 8), 0xFF),
    At(kFormPresent, Bytes(2), 0xFF),
    At(kFormPreterite, Bytes(3), 0xFF),
    At(kFormImperfect, Bytes(4, 8), 0xFF),
    At(kFormFuture, Bytes(5), 0xFF),
    At(kFormConditional, Bytes(6), 0xFF),
    At(kFormPresSubj, Bytes(7), 0xFF),
    At(kFormPastSubj, Bytes(8), 0xFF),
    At(kFormImperative, Bytes(9), 0xFF),
    At(kFormPluralParticiple, Bytes(1), 0x18),
    At(kFormSingularParticiple, Bytes(1), 0x6),
    At(kFormMasculineParticiple, Bytes(1), 0xA),
    At(kFormFeminineParticiple, Bytes(1), 0x14),
    At(kFormPlural, Bytes(1), 0x18),
    At(kFormSingular, Bytes(1), 0x27),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
    At(kFormMasculineMorph, Bytes(1), 0x2B),
    At(kFormFeminineMorph, Bytes(1), 0x14),
});

// Portuguese adds the pluperfect, the future subjunctive and the personal
// infinitive (bytes 10 to 12) and a second set of participles in byte 13.
constexpr auto kPortugueseVerb = std::to_array<SFormEntry>({
    At(kFormPastPart, Bytes(1, 13), 0x1E),
    At(kFormPresentPart, Bytes(1), 0x1),
    At(kFormGerund, Bytes(1), 0x1),
    At(kFormInfinitive, Bytes(1), 0x20),
    At(kFormFirstSingular, Range(2, 8) | Range(10, 12), 0x1),
    At(kFormFirstPlural, Range(2, 12), 0x8),
    At(kFormSecondSingular, Range(2, 8), 0x2),
    At(kFormSecondSingular, Range(9, 12), 0x3),
    At(kFormSecondPlural, Range(2, 12), 0x10),
    At(kFormThirdSingular, Range(2, 8) | Range(10, 12), 0x4),
    At(kFormThirdPlural, Range(2, 8) | Range(10, 12), 0x20),
    At(kFormInflected, Range(2, 8) | Range(10, 12), 0xFF),
    At(kFormPresent, Bytes(2), 0xFF),
    At(kFormPreterite, Bytes(3), 0xFF),
    At(kFormImperfect, Bytes(4, 8), 0xFF),
    At(kFormFuture, Bytes(5), 0xFF),
    At(kFormConditional, Bytes(6), 0xFF),
    At(kFormPresSubj, Bytes(7), 0xFF),
    At(kFormPastSubj, Bytes(8), 0xFF),
    At(kFormImperative, Bytes(9), 0xFF),
    At(kFormPluperfect, Bytes(10), 0xFF),
    At(kFormFutureSubj, Bytes(11), 0xFF),
    At(kFormPersInfinitive, Bytes(12), 0xFF),
    At(kFormPluralParticiple, Bytes(1, 13), 0x18),
    At(kFormSingularParticiple, Bytes(1, 13), 0x6),
    At(kFormMasculineParticiple, Bytes(1, 13), 0xA),
    At(kFormFeminineParticiple, Bytes(1, 13), 0x14),
    At(kFormPlural, Bytes(1), 0x18),
    At(kFormSingular, Bytes(1), 0x27),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
    At(kFormMasculineMorph, Bytes(1), 0x2B),
    At(kFormFeminineMorph, Bytes(1), 0x14),
});

// Only the verb table differs between the four languages, so an edit to any nominal table changes
// all of them. Pronouns and demonstratives share one table. Adverbs, relatives and possessive
// adjectives have no row and so no forms.
constexpr GrammarTables RomanceTables(FormTable verb) {
  return MakeTables({
      {kPosNoun, kRomanceNoun},
      {kPosArticle, kRomanceArticle},
      {kPosPersonalPronoun, kRomancePersonalPronoun},
      {kPosDemonstrative, kRomanceDemonstrative},
      {kPosPronoun, kRomanceDemonstrative},
      {kPosAdjective, kRomanceAdjective},
      {kPosQuantifier, kRomanceQuantifier},
      {kPosVerb, verb},
  });
}

// The grammars keep only the address of these arrays, taken with data(), so each needs static
// storage; a temporary result of RomanceTables would not do.
constexpr GrammarTables kSpanishTables = RomanceTables(kSpanishVerb);
// Differs from the other three only in the verb slot, as do the Italian and Portuguese tables
// below.
constexpr GrammarTables kFrenchTables = RomanceTables(kFrenchVerb);
constexpr GrammarTables kItalianTables = RomanceTables(kItalianVerb);
constexpr GrammarTables kPortugueseTables = RomanceTables(kPortugueseVerb);

// Reads byte 1 alone, with the nominal bits. A value of 0x5, masculine in either number, is
// singular, plural and masculine but not feminine; clearing Plural leaves 0x1, masculine singular.
constexpr auto kRomanceAgreement = std::to_array<SFormEntry>({
    At(kFormSingular, Bytes(1), 0x3),
    At(kFormPlural, Bytes(1), 0xC),
    At(kFormMasculineMorph, Bytes(1), 0x5),
    At(kFormFeminineMorph, Bytes(1), 0xA),
});

// ---------------------------------------------------------------------------
// German (1002). Declined words keep one byte per gender (and degree and
// strong or weak declension for adjectives), with the cases as bits:
// nominative 0x1, accusative 0x2, dative 0x4, genitive 0x8, undeclined 0x10.

constexpr auto kGermanNoun = Join(Declension(Bytes(1), Bytes(3), Bytes(5), Bytes(2, 4, 6)),
                                  std::to_array<SFormEntry>({
                                      At(kFormMasculineMorph, Range(1, 2), 0xFF),
                                      At(kFormFeminineMorph, Range(3, 4), 0xFF),
                                      At(kFormNeuterMorph, Range(5, 6), 0xFF),
                                      At(kFormSingular, Bytes(1, 3, 5), 0xFF),
                                      At(kFormPlural, Bytes(2, 4, 6), 0xFF),
                                      At(kFormPossessive, Range(1, 2), 0x8),
                                      AnyByte(kFormNominative, 0x1),
                                      AnyByte(kFormAccusative, 0x2),
                                      AnyByte(kFormDative, 0x24),
                                      AnyByte(kFormGenitive, 0x18),
                                      AnyByte(kFormNotDeclined, 0x10),
                                      At(kFormThirdSingular, Bytes(1, 3, 5), 0xFF),
                                      At(kFormThirdPlural, Bytes(2, 4, 6), 0xFF),
                                  }));

// Pron, Dem., Art., Rel. and PAdj all have these entries: masculine byte 1,
// feminine 2, neuter 3, plural 4.
constexpr auto kGermanDeterminer = Join(Declension(Bytes(1), Bytes(2), Bytes(3), Bytes(4)),
                                        std::to_array<SFormEntry>({
                                            AnyByte(kFormNominative, 0x1),
                                            AnyByte(kFormAccusative, 0x2),
                                            AnyByte(kFormDative, 0x4),
                                            AnyByte(kFormGenitive, 0x8),
                                            At(kFormMasculineMorph, Bytes(1), 0xFF),
                                            At(kFormFeminineMorph, Bytes(2), 0xFF),
                                            At(kFormNeuterMorph, Bytes(3), 0xFF),
                                            At(kFormSingular, Range(1, 3), 0xFF),
                                            At(kFormPlural, Bytes(4), 0xFF),
                                            At(kFormThirdSingular, Range(1, 3), 0xFF),
                                            At(kFormThirdPlural, Bytes(4), 0xFF),
                                        }));

// The tense groups overlap on purpose of lookup: byte 4 belongs to PastSubj, Subjunctive and
// PastTense alike. A byte 4 of 0x4 answers true for those three, for Inflected and for
// ThirdSingular, and clearing any of the three groups empties it. Unlike in the Romance tables,
// the imperative (byte 6) counts as inflected. PresentPart and Gerund are the same bit.
constexpr auto kGermanVerb = std::to_array<SFormEntry>({
    At(kFormInfinitive, Bytes(1), 0x1),
    At(kFormPastPart, Bytes(1), 0x2),
    At(kFormPresentPart, Bytes(1), 0x4),
    At(kFormGerund, Bytes(1), 0x4),
    At(kFormPastTense, Range(4, 5), 0xFF),
    At(kFormSubjunctive, Range(3, 4), 0xFF),
    At(kFormInflected, Range(2, 8), 0xFF),
    At(kFormPresent, Bytes(2), 0xFF),
    At(kFormPresSubj, Bytes(3), 0xFF),
    At(kFormPastSubj, Bytes(4), 0xFF),
    At(kFormImperfect, Bytes(5), 0xFF),
    At(kFormImperative, Bytes(6), 0xFF),
    At(kFormAdjFromPastPart, Bytes(7), 0xFF),
    At(kFormAdjFromPresPart, Bytes(8), 0xFF),
    At(kFormFirstSingular, Range(2, 8), 0x1),
    At(kFormFirstPlural, Range(2, 8), 0x8),
    At(kFormSecondSingular, Range(2, 8), 0x2),
    At(kFormSecondPlural, Range(2, 8), 0x10),
    At(kFormThirdSingular, Range(2, 8), 0x4),
    At(kFormThirdPlural, Range(2, 8), 0x20),
    Always(kFormPlural),
    Always(kFormSingular),
    Always(kFormNominative),
    Always(kFormAccusative),
    Always(kFormDative),
    Always(kFormGenitive),
    Always(kFormMasculineMorph),
    Always(kFormFeminineMorph),
    Always(kFormNeuterMorph),
});

// Bytes 1 to 8 positive, 9 to 16 comparative, 17 to 24 superlative; in each
// group of eight the first four weak, the last four strong; in each group of
// four masculine, feminine, neuter, plural.
constexpr uint32_t kAdjSingular = Range(1, 3) | Range(5, 7) | Range(9, 11) | Range(13, 15) |
                                  Range(17, 19) | Range(21, 23);
// The last byte of each group of four. Together with kAdjSingular this covers bytes 1 to 24 once
// each, 18 singular and 6 plural, so one byte never counts as both numbers.
constexpr uint32_t kAdjPlural = Bytes(4, 8, 12, 16, 20, 24);

// The byte number encodes degree, declension and gender, the bits encode the case. Byte 13 is 12
// places after the first: 12 / 8 = 1, comparative; the remainder 4 starts the strong half; 4 % 4 =
// 0, masculine. A value of 0x4 there is a dative. The sixteen combined forms read the positive
// degree only, bytes 1 to 8.
constexpr auto kGermanAdjective = Join(
    Declension(Bytes(1, 5), Bytes(2, 6), Bytes(3, 7), Bytes(4, 8)),
    std::to_array<SFormEntry>({
        At(kFormMasculineMorph, Bytes(1, 5, 9, 13, 17, 21), 0xFF),
        At(kFormFeminineMorph, Bytes(2, 6, 10, 14, 18, 22), 0xFF),
        At(kFormNeuterMorph, Bytes(3, 7, 11, 15, 19, 23), 0xFF),
        AnyByte(kFormNominative, 0x1),
        AnyByte(kFormAccusative, 0x2),
        AnyByte(kFormDative, 0x4),
        AnyByte(kFormGenitive, 0x8),
        AnyByte(kFormNotDeclined, 0x10),
        At(kFormSingular, kAdjSingular, 0xFF),
        At(kFormPlural, kAdjPlural, 0xFF),
        At(kFormNoComparison, Range(1, 8), 0xFF),
        At(kFormComparative, Range(9, 16), 0xFF),
        At(kFormSuperlative, Range(17, 24), 0xFF),
        At(kFormWeakMorph, Range(1, 4) | Range(9, 12) | Range(17, 20), 0xFF),
        At(kFormStrongMorph, Range(5, 8) | Range(13, 16) | Range(21, 24), 0xFF),
        At(kFormThirdSingular, kAdjSingular, 0xFF),
        At(kFormThirdPlural, kAdjPlural, 0xFF),
    }));

// Comparative and superlative use the same bits as in English, but there is no row for
// kFormNoComparison, so that question answers false for a German adverb.
constexpr auto kGermanAdverb = std::to_array<SFormEntry>({
    At(kFormComparative, Bytes(1), 0x2),
    At(kFormSuperlative, Bytes(1), 0x4),
});

// Roles are read from the case bits in whichever byte holds them. ObjectPro has two rows,
// accusative 0x2 and dative 0x4: either makes it present, and clearing it removes both cases from
// every byte after byte 0. Five persons are constant rows; ThirdPlural has none and answers false.
constexpr auto kGermanPersonalPronoun = std::to_array<SFormEntry>({
    AnyByte(kFormSubjectPro, 0x1),
    AnyByte(kFormObjectPro, 0x2),
    AnyByte(kFormObjectPro, 0x4),
    AnyByte(kFormDirectPro, 0x2),
    AnyByte(kFormIndirectPro, 0x4),
    AnyByte(kFormObjectPrepPro, 0x8),
    AnyByte(kFormNominative, 0x1),
    AnyByte(kFormAccusative, 0x2),
    AnyByte(kFormDative, 0x4),
    AnyByte(kFormGenitive, 0x8),
    AnyByte(kFormNotDeclined, 0x10),
    Always(kFormFirstSingular),
    Always(kFormSecondSingular),
    Always(kFormThirdSingular),
    Always(kFormFirstPlural),
    Always(kFormSecondPlural),
    Always(kFormMasculineMorph),
    Always(kFormFeminineMorph),
    Always(kFormNeuterMorph),
});

// Eight bytes in two groups of four, each group in the order masculine, feminine, neuter, plural,
// so every gender reads a pair such as 1 and 5. The mask 0xFF also accepts the undeclined bit: a
// byte 4 of 0x10 is plural and not declined, but has none of the four cases.
constexpr auto kGermanQuantifier = Join(
    Declension(Bytes(1, 5), Bytes(2, 6), Bytes(3, 7), Bytes(4, 8)),
    std::to_array<SFormEntry>({
        At(kFormMasculineMorph, Bytes(1, 5), 0xFF),
        At(kFormFeminineMorph, Bytes(2, 6), 0xFF),
        At(kFormNeuterMorph, Bytes(3, 7), 0xFF),
        At(kFormSingular, Range(1, 3) | Range(5, 7), 0xFF),
        At(kFormPlural, Bytes(4, 8), 0xFF),
        At(kFormThirdSingular, Range(1, 3) | Range(5, 7), 0xFF),
        At(kFormThirdPlural, Bytes(4, 8), 0xFF),
        AnyByte(kFormNominative, 0x1),
        AnyByte(kFormAccusative, 0x2),
        AnyByte(kFormDative, 0x4),
        AnyByte(kFormGenitive, 0x8),
        AnyByte(kFormNotDeclined, 0x10),
    }));

// Five parts of speech share kGermanDeterminer, so a change to that table reaches pronouns,
// demonstratives, articles, relatives and possessive adjectives together.
constexpr GrammarTables kGermanTables = MakeTables({
    {kPosNoun, kGermanNoun},
    {kPosPronoun, kGermanDeterminer},
    {kPosVerb, kGermanVerb},
    {kPosAdjective, kGermanAdjective},
    {kPosAdverb, kGermanAdverb},
    {kPosDemonstrative, kGermanDeterminer},
    {kPosArticle, kGermanDeterminer},
    {kPosRelative, kGermanDeterminer},
    {kPosPossessiveAdjective, kGermanDeterminer},
    {kPosPersonalPronoun, kGermanPersonalPronoun},
    {kPosQuantifier, kGermanQuantifier},
});

// The layout of the determiners: the byte gives the gender or plural, the bit gives the case. A
// byte 2 of 0x3 is feminine singular in nominative and accusative. Clearing Accusative takes 0x2
// out of every byte from 1 on and leaves the nominative reading, while clearing Feminine empties
// byte 2 whatever its cases.
constexpr auto kGermanAgreement = Join(std::to_array<SFormEntry>({
                                           At(kFormSingular, Range(1, 3), 0xFF),
                                           At(kFormPlural, Bytes(4), 0xFF),
                                           At(kFormMasculineMorph, Bytes(1), 0xFF),
                                           At(kFormFeminineMorph, Bytes(2), 0xFF),
                                           At(kFormNeuterMorph, Bytes(3), 0xFF),
                                           AnyByte(kFormNominative, 0x1),
                                           AnyByte(kFormAccusative, 0x2),
                                           AnyByte(kFormDative, 0x4),
                                           AnyByte(kFormGenitive, 0x8),
                                       }),
                                       Declension(Bytes(1), Bytes(2), Bytes(3), Bytes(4)));

// ---------------------------------------------------------------------------
// Person vectors, the same in every language: byte 1, one bit per person.

constexpr auto kPersonTable = std::to_array<SFormEntry>({
    At(kFormFirstSingular, Bytes(1), 0x1),
    At(kFormSecondSingular, Bytes(1), 0x2),
    At(kFormThirdSingular, Bytes(1), 0x4),
    At(kFormFirstPlural, Bytes(1), 0x8),
    At(kFormSecondPlural, Bytes(1), 0x10),
    At(kFormThirdPlural, Bytes(1), 0x20),
});

// Every slot is empty, so the grammar for no language finds no form under any part of speech and
// clears nothing by part of speech.
constexpr GrammarTables kNoTables{};

// ---------------------------------------------------------------------------
// The form-name table: the names under which the forms present are printed,
// one group per language and part of speech, each group in print order.

constexpr auto kEnglishNounNames = std::to_array<SFormName>({
    {kFormSingular, "Singular"},
    {kFormPlural, "Plural"},
    {kFormPossessive, "Possessive"},
});

// English Art., Qnt. and Dem. Two rows only: a second "Plural" row for Dem.
// would print a plural demonstrative's name twice.
constexpr auto kEnglishNumberNames = std::to_array<SFormName>({
    {kFormSingular, "Singular"},
    {kFormPlural, "Plural"},
});

// There is no row for the plain degree, so a word that is neither comparative nor superlative
// prints as empty text.
constexpr auto kComparisonNames = std::to_array<SFormName>({
    {kFormComparative, "Comparative"},
    {kFormSuperlative, "Superlative"},
});

// The -ing form prints as "Gerund" under code 21 (PresentPart); the English
// verb table gives 21 and 22 the same entry, so nothing is lost.
constexpr auto kEnglishVerbNames = std::to_array<SFormName>({
    {kFormPresent, "Present"},
    {kFormPreterite, "Preterite"},
    {kFormPastPart, "Past Participle"},
    {kFormPresentPart, "Gerund"},
    {kFormInfinitive, "Infinitive"},
});

// Number comes before gender: a noun whose byte 1 is 0x1 prints "Singular, Masculine". Names are
// tested one at a time, so 0x9 prints all four and does not show which number goes with which
// gender.
constexpr auto kRomanceNominalNames = std::to_array<SFormName>({
    {kFormSingular, "Singular"},
    {kFormPlural, "Plural"},
    {kFormMasculineMorph, "Masculine"},
    {kFormFeminineMorph, "Feminine"},
});

// Has no person rows, so persons are not printed. Only one of PresentPart and Gerund is listed,
// because the verb tables give them the same entry and the word would appear under two names. A
// bit in byte 8 prints both "Imperfect" and "Past Subjunctive".
constexpr auto kRomanceVerbNames = std::to_array<SFormName>({
    {kFormPresent, "Present"},
    {kFormPreterite, "Preterite"},
    {kFormImperfect, "Imperfect"},
    {kFormFuture, "Future"},
    {kFormConditional, "Conditional"},
    {kFormPresSubj, "Present Subjunctive"},
    {kFormPastSubj, "Past Subjunctive"},
    {kFormImperative, "Imperative"},
    {kFormPastPart, "Past Participle"},
    {kFormGerund, "Gerund"},
    {kFormInfinitive, "Infinitive"},
});

// The added row comes last in the printed text, after "Infinitive". Among the Romance verb tables
// only the French one has an entry for this form.
constexpr auto kFrenchVerbNames =
    Join(kRomanceVerbNames, std::to_array<SFormName>({{kFormAdjFromPresPart, "AdjFromPresPart"}}));

// Names for bytes 10 to 12 of the Portuguese verb table. They are kept out of the shared list
// because the other Romance tables have no entries for these forms and could never print them.
constexpr auto kPortugueseVerbNames = Join(kRomanceVerbNames, std::to_array<SFormName>({
                                                                  {kFormPluperfect, "Pluperfect"},
                                                                  {kFormFutureSubj, "Future Subjunctive"},
                                                                  {kFormPersInfinitive, "Personal Infinitive"},
                                                              }));

// Each name stands for one gender and case, so a byte with several cases prints several names: a
// noun whose byte 1 is 0x3 gives "MasculineNominative, MasculineAccusative". A word with only the
// undeclined bit 0x10 prints nothing.
constexpr auto kGermanDeclensionNames = std::to_array<SFormName>({
    {kFormMasculineNominative, "MasculineNominative"},
    {kFormMasculineAccusative, "MasculineAccusative"},
    {kFormMasculineDative, "MasculineDative"},
    {kFormMasculineGenitive, "MasculineGenitive"},
    {kFormFeminineNominative, "FeminineNominative"},
    {kFormFeminineAccusative, "FeminineAccusative"},
    {kFormFeminineDative, "FeminineDative"},
    {kFormFeminineGenitive, "FeminineGenitive"},
    {kFormNeuterNominative, "NeuterNominative"},
    {kFormNeuterAccusative, "NeuterAccusative"},
    {kFormNeuterDative, "NeuterDative"},
    {kFormNeuterGenitive, "NeuterGenitive"},
    {kFormPluralNominative, "PluralNominative"},
    {kFormPluralAccusative, "PluralAccusative"},
    {kFormPluralDative, "PluralDative"},
    {kFormPluralGenitive, "PluralGenitive"},
});

// "Present Participle" under code 22 (Gerund): the German verb table gives
// 21 and 22 the same entry.
constexpr auto kGermanVerbNames = std::to_array<SFormName>({
    {kFormPresent, "Present"},
    {kFormPastTense, "PastTense"},
    {kFormImperfect, "Imperfect"},
    {kFormPresSubj, "Present Subjunctive"},
    {kFormPastSubj, "Past Subjunctive"},
    {kFormImperative, "Imperative"},
    {kFormPastPart, "Past Participle"},
    {kFormGerund, "Present Participle"},
    {kFormInfinitive, "Infinitive"},
    {kFormAdjFromPresPart, "AdjFromPresPart"},
    {kFormAdjFromPastPart, "AdjFromPastPart"},
});

// Language and part of speech together are the key. The rows are a view of one of the static
// arrays above, so several groups can share the same names.
struct SFormNameGroup {
  int32_t language;
  int32_t partOfSpeech;
  std::span<const SFormName> rows;
};

// Searched from the top, and the first matching pair wins, so a second group for the same pair
// would never be reached. Personal pronouns have form tables but no group in any language, and
// neither do the Romance pronouns; their forms can be tested but print as empty text.
constexpr SFormNameGroup kFormNameGroups[] = {
    {kLanguageEnglish, kPosNoun, kEnglishNounNames},
    {kLanguageEnglish, kPosArticle, kEnglishNumberNames},
    {kLanguageEnglish, kPosAdverb, kComparisonNames},
    {kLanguageEnglish, kPosAdjective, kComparisonNames},
    {kLanguageEnglish, kPosQuantifier, kEnglishNumberNames},
    {kLanguageEnglish, kPosDemonstrative, kEnglishNumberNames},
    {kLanguageEnglish, kPosVerb, kEnglishVerbNames},

    {kLanguageSpanish, kPosNoun, kRomanceNominalNames},
    {kLanguageSpanish, kPosArticle, kRomanceNominalNames},
    {kLanguageSpanish, kPosAdjective, kRomanceNominalNames},
    {kLanguageSpanish, kPosQuantifier, kRomanceNominalNames},
    {kLanguageSpanish, kPosDemonstrative, kRomanceNominalNames},
    {kLanguageSpanish, kPosVerb, kRomanceVerbNames},

    {kLanguageFrench, kPosNoun, kRomanceNominalNames},
    {kLanguageFrench, kPosArticle, kRomanceNominalNames},
    {kLanguageFrench, kPosAdjective, kRomanceNominalNames},
    {kLanguageFrench, kPosQuantifier, kRomanceNominalNames},
    {kLanguageFrench, kPosDemonstrative, kRomanceNominalNames},
    {kLanguageFrench, kPosVerb, kFrenchVerbNames},

    {kLanguageItalian, kPosNoun, kRomanceNominalNames},
    {kLanguageItalian, kPosArticle, kRomanceNominalNames},
    {kLanguageItalian, kPosAdjective, kRomanceNominalNames},
    {kLanguageItalian, kPosQuantifier, kRomanceNominalNames},
    {kLanguageItalian, kPosDemonstrative, kRomanceNominalNames},
    {kLanguageItalian, kPosVerb, kRomanceVerbNames},

    {kLanguagePortuguese, kPosNoun, kRomanceNominalNames},
    {kLanguagePortuguese, kPosArticle, kRomanceNominalNames},
    {kLanguagePortuguese, kPosAdjective, kRomanceNominalNames},
    {kLanguagePortuguese, kPosQuantifier, kRomanceNominalNames},
    {kLanguagePortuguese, kPosDemonstrative, kRomanceNominalNames},
    {kLanguagePortuguese, kPosVerb, kPortugueseVerbNames},

    {kLanguageGerman, kPosNoun, kGermanDeclensionNames},
    {kLanguageGerman, kPosArticle, kGermanDeclensionNames},
    {kLanguageGerman, kPosAdjective, kGermanDeclensionNames},
    {kLanguageGerman, kPosQuantifier, kGermanDeclensionNames},
    {kLanguageGerman, kPosDemonstrative, kGermanDeclensionNames},
    {kLanguageGerman, kPosPossessiveAdjective, kGermanDeclensionNames},
    {kLanguageGerman, kPosPronoun, kGermanDeclensionNames},
    {kLanguageGerman, kPosRelative, kGermanDeclensionNames},
    {kLanguageGerman, kPosAdverb, kComparisonNames},
    {kLanguageGerman, kPosVerb, kGermanVerbNames},
};

// ---------------------------------------------------------------------------
// The seven grammars, in the order they are built.

constexpr CLanguageGrammar kGrammars[] = {
    CLanguageGrammar(kLanguageEnglish, kEnglishTables.data(), kEnglishAgreement),
    CLanguageGrammar(kLanguageSpanish, kSpanishTables.data(), kRomanceAgreement),
    CLanguageGrammar(kLanguageGerman, kGermanTables.data(), kGermanAgreement),
    CLanguageGrammar(kLanguageItalian, kItalianTables.data(), kRomanceAgreement),
    CLanguageGrammar(kLanguageFrench, kFrenchTables.data(), kRomanceAgreement),
    CLanguageGrammar(kLanguagePortuguese, kPortugueseTables.data(), kRomanceAgreement),
    CLanguageGrammar(kLanguageNone, kNoTables.data(), FormTable()),
};

// Position of the kLanguageNone grammar in kGrammars. It has to change if a grammar is inserted
// before that one, as do the indexes in GetLanguageGrammar.
constexpr std::size_t kNoLanguageIndex = 6;

// ---------------------------------------------------------------------------
// The tests themselves.

bool EntryPresent(const SFormEntry& entry, const CFeatureVector& vector) {
  // The flags must be looked at before the byte loop below, which would otherwise take a flag's
  // bit for a byte index.
  if ((entry.bytes & SFormEntry::kAlways) != 0) return true;
  if ((entry.bytes & SFormEntry::kAnyByte) != 0) {
    // Byte 0 is skipped, so a vector of size 0 or 1 has no form of this kind.
    for (uint32_t pos = 1; pos < vector.GetSize(); ++pos)
      if (vector.TestMask(pos, entry.mask)) return true;
    // Must not go on to the loop below, which expects a word with byte bits only.
    return false;
  }
  // Visits the listed bytes from the lowest up: countr_zero gives the index of the lowest set bit,
  // and bytes & (bytes - 1) removes that bit. 0x2A visits 1, 3 and 5. Positions are not compared
  // with the vector's size here; TestMask has to answer for those past the end.
  for (uint32_t bytes = entry.bytes; bytes != 0; bytes &= bytes - 1)
    if (vector.TestMask(static_cast<uint32_t>(std::countr_zero(bytes)), entry.mask)) return true;
  return false;
}

// Clears only bytes that hold a bit of the mask, so that clearing an absent
// form neither creates a body nor unshares one.
void ClearByte(CFeatureVector& vector, uint32_t pos, uint8_t mask) {
  // The operator ~ works on int, so the cast brings the result back to one byte: mask 0x5 becomes
  // 0xFA, which keeps every bit outside the mask.
  if (vector.TestMask(pos, mask)) vector.AndMask(pos, static_cast<uint8_t>(~mask));
}

// Counterpart of EntryPresent with the same three kinds of entry, except that it never stops at
// the first hit: each byte the entry covers has to lose the bits, or the form would still be
// present.
void ClearEntry(const SFormEntry& entry, CFeatureVector& vector) {
  // Nothing in the vector stands for such a form, so it still tests as present after being
  // cleared.
  if ((entry.bytes & SFormEntry::kAlways) != 0) return;
  if ((entry.bytes & SFormEntry::kAnyByte) != 0) {
    // Leaves byte 0 alone, as the test does.
    for (uint32_t pos = 1; pos < vector.GetByteCount(); ++pos) ClearByte(vector, pos, entry.mask);
    return;
  }
  for (uint32_t bytes = entry.bytes; bytes != 0; bytes &= bytes - 1)
    ClearByte(vector, static_cast<uint32_t>(std::countr_zero(bytes)), entry.mask);
}

// A form may have several rows with different masks, and any one of them is enough. A French verb
// is second singular through 0x2 in byte 2 or through 0x1 in byte 9. A form without a row is
// absent.
bool TableHasForm(FormTable table, int32_t form, const CFeatureVector& vector) {
  for (const SFormEntry& entry : table)
    if (entry.form == form && EntryPresent(entry, vector)) return true;
  return false;
}

// Goes through all rows of the form, since one left out would keep the form present. Other forms
// that share the cleared bits go too: clearing Gerund on an English verb also removes PresentPart.
void TableClearForm(FormTable table, int32_t form, CFeatureVector& vector) {
  for (const SFormEntry& entry : table)
    if (entry.form == form) ClearEntry(entry, vector);
}

}  // namespace

FormTable CLanguageGrammar::GetFormTable(int32_t partOfSpeech) const {
  // tables_ is a plain pointer and knows no length, so this check is what keeps a negative or too
  // large code from reading outside the slots. The empty table returned then behaves like a part
  // of speech without forms.
  if (partOfSpeech < 0 || partOfSpeech >= kPartOfSpeechSlots) return FormTable();
  return tables_[partOfSpeech];
}

// Does not depend on the grammar, so callers get the same rows whichever language they work with.
FormTable CLanguageGrammar::GetPersonTable() { return kPersonTable; }

std::span<const SFormName> CLanguageGrammar::GetFormNameRows(int32_t partOfSpeech) const {
  for (const SFormNameGroup& group : kFormNameGroups)
    if (group.language == language_ && group.partOfSpeech == partOfSpeech) return group.rows;
  // No names for this pair; GetFormNames then returns empty text.
  return {};
}

// False can mean that the bits are not set, that the part of speech has no row for the form, or
// that it has no table at all. The vector is not consulted in the last two cases.
bool CLanguageGrammar::HasForm(int32_t partOfSpeech, int32_t form,
                               const CFeatureVector& vector) const {
  return TableHasForm(GetFormTable(partOfSpeech), form, vector);
}

// The result tells whether the vector is empty afterwards, not whether anything was cleared. A
// form without a row, or with a constant row, leaves the vector alone, and the answer is then
// simply whether it was empty already.
bool CLanguageGrammar::ClearForm(int32_t partOfSpeech, int32_t form,
                                 CFeatureVector& vector) const {
  const FormTable table = GetFormTable(partOfSpeech);
  // Without a table the answer is false even for an empty vector, so true is only given for a part
  // of speech that has forms.
  if (table.empty()) return false;
  TableClearForm(table, form, vector);
  return vector.IsEmpty();
}

// Takes an agreement vector, whose bits are not those of a word's own vector. English singular is
// 0x1 here but 0x5 for a noun, so a noun byte of 0x4 would be missed.
bool CLanguageGrammar::HasAgreementForm(int32_t form, const CFeatureVector& vector) const {
  return TableHasForm(agreement_, form, vector);
}

// Returns nothing, unlike ClearForm; a caller that wants to know whether any agreement is left has
// to ask the vector.
void CLanguageGrammar::ClearAgreementForm(int32_t form, CFeatureVector& vector) const {
  TableClearForm(agreement_, form, vector);
}

// For person vectors only. In a verb's own vector byte 1 holds infinitive and participles, and an
// English infinitive, 0x1, would be taken for first singular; persons of a verb are asked through
// HasForm.
bool CLanguageGrammar::HasPersonForm(int32_t form, const CFeatureVector& vector) const {
  return TableHasForm(kPersonTable, form, vector);
}

// Each person has its own bit, so clearing one leaves the rest: 0x24 without ThirdPlural (0x20) is
// 0x4, third singular.
void CLanguageGrammar::ClearPersonForm(int32_t form, CFeatureVector& vector) const {
  TableClearForm(kPersonTable, form, vector);
}

CRefString CLanguageGrammar::GetFormNames(int32_t partOfSpeech,
                                          const CFeatureVector& vector) const {
  CRefString names;
  // Follows the order of the name rows, not of the form table. An English verb whose byte 1 is 0x6
  // gives "Past Participle, Gerund".
  for (const SFormName& row : GetFormNameRows(partOfSpeech)) {
    if (!HasForm(partOfSpeech, row.form, vector)) continue;
    names.AppendText(row.name);
    names.AppendText(", ");
  }
  // Removes the last separator, so the 2 must match the length of ", ". When no form was present
  // this runs on empty text and relies on DropRight accepting that.
  names.DropRight(2);
  return names;
}

const CLanguageGrammar& GetLanguageGrammar(int32_t language) {
  // The codes cannot be turned into indexes by subtraction, because kGrammars has Italian before
  // French: code 1003 is element 4 and code 1004 is element 3. The cases must follow that order.
  switch (language) {
    case kLanguageEnglish: return kGrammars[0];
    case kLanguageSpanish: return kGrammars[1];
    case kLanguageGerman: return kGrammars[2];
    case kLanguageItalian: return kGrammars[3];
    case kLanguageFrench: return kGrammars[4];
    case kLanguagePortuguese: return kGrammars[5];
    // Serves kLanguageNone and every unknown code, so the caller always gets a usable grammar, one
    // that reports no forms.
    default: return kGrammars[kNoLanguageIndex];
  }
}

// Builds nothing, since the grammars are compile-time constants; GetLanguageGrammar works without
// this call. The view includes the kLanguageNone grammar as its last element, which a loop over
// real languages has to skip.
std::span<const CLanguageGrammar> InitLanguageGrammars() { return kGrammars; }
