// The attribute table's fixed rows, at compile time: the one place where a
// lexical attribute's bit is written. The attribute table is built from
// them, and the rule language's lexical-attribute keywords take their bits
// from them by name (AttributeBit), so that a keyword and a row cannot give
// one attribute two bits.
#pragma once

#include <cstdint>

#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"

// Holds the attribute rows as literal data and turns names into bit numbers during compilation.
// AttributeBit takes the first row whose part of speech and name both match, checks that its mask
// is a single bit and has BitIndex number it; UnlistedAttributeBit makes the opposite check, that
// no row of the part of speech has the bit. Both searches start at row 1 and stop before
// kAttributeClosingRow, so the placeholder and the empty row cannot match. BuildAttributeTable
// copies the same rows by index, so their order here is the order in which the run-time lookups
// and listings meet them.
struct SAttributeRow {
  // Not unique, even within one part of speech: ForceSubj fills rows 48 to 50, one for each source
  // language. A search by name stops at the first of them, so repeated rows of one part of speech
  // must carry the same mask.
  const char* name;
  // Two rows of one part of speech may share a bit: among nouns 0x4000000 is both AspiratedH
  // (source language 12) and StressedA (source language 10). A mask therefore cannot be turned
  // back into a single name, and FormatAttributeNames prints both.
  uint32_t mask;
  uint8_t partOfSpeech;
  // With 0 the row stays out of ListApplicableAttributes but is still found by name, as for the
  // noun rows 21 to 24 (Masculine, Feminine, Neuter, BothGenders).
  int32_t textId;
  // Holds one language at most, so an attribute that applies to several source languages needs a
  // row for each: Preverbal takes rows 91 to 95 for 10, 9, 12, 16 and 22.
  int32_t sourceLanguage;
  // Tested apart from the source language, and both must admit the pair. The rows use only 0 and
  // -1 here, and -1 only together with a source language of -1.
  int32_t targetLanguage;
  // Passed through to the listing as 1 or 0; no search or filter reads it.
  bool flag;
};

// The second byte is 0 in every row, so it is not spelled out here.
inline constexpr SAttributeRow kAttributeRows[kAttributeRowCount] = {
    {"<Unused>", 0x1, kPosUnknown, 55, 0, 0, false},  // 0
    {"Animate", 0x1, kPosNoun, 55, 0, 0, false},  // 1
    {"AspiratedH", 0x4000000, kPosNoun, 77, 12, 0, false},  // 2
    {"City", 0x200000, kPosNoun, 71, 0, 0, true},  // 3
    {"Country", 0x400000, kPosNoun, 73, 0, 0, true},  // 4
    {"Day", 0x20000, kPosNoun, 70, 0, 0, true},  // 5
    {"Family", 0x2, kPosNoun, 57, 0, 0, true},  // 6
    {"Human", 0x4000, kPosNoun, 56, 0, 0, true},  // 7
    {"Language", 0x40000000, kPosNoun, 81, 0, 0, false},  // 8
    {"Literal", 0x2000000, kPosNoun, 75, 0, 0, false},  // 9
    {"Mass", 0x8, kPosNoun, 67, 0, 0, false},  // 10
    {"Material", 0x20, kPosNoun, 82, 0, 0, false},  // 11
    {"Month", 0x10000, kPosNoun, 69, -1, -1, true},  // 12
    {"Nationality", 0x8000000, kPosNoun, 59, 0, 0, true},  // 13
    {"Occupation", 0x80000, kPosNoun, 58, 0, 0, true},  // 14
    {"Place", 0x40, kPosNoun, 72, 0, 0, false},  // 15
    {"Plural", 0x8000, kPosNoun, 64, -1, -1, false},  // 16
    {"Proper", 0x100000, kPosNoun, 60, 0, 0, false},  // 17
    {"StressedA", 0x4000000, kPosNoun, 76, 10, 0, false},  // 18
    {"Time", 0x40000, kPosNoun, 68, 0, 0, false},  // 19
    {"Unit", 0x80000000, kPosNoun, 78, 0, 0, false},  // 20
    {"Masculine", 0x800, kPosNoun, 0, 0, 0, false},  // 21
    {"Feminine", 0x1000, kPosNoun, 0, 0, 0, false},  // 22
    {"Neuter", 0x2000, kPosNoun, 0, 0, 0, false},  // 23
    {"BothGenders", 0x1000000, kPosNoun, 0, 0, 0, false},  // 24
    {"Affirmative", 0x100, kPosPronoun, 91, -1, -1, false},  // 25
    {"Feminine", 0x2, kPosPronoun, 84, -1, -1, false},  // 26
    {"Human", 0x40, kPosPronoun, 89, 0, 0, false},  // 27
    {"Masculine", 0x4, kPosPronoun, 85, -1, -1, false},  // 28
    {"Negative", 0x80, kPosPronoun, 90, -1, -1, false},  // 29
    {"Neuter", 0x8, kPosPronoun, 86, -1, -1, false},  // 30
    {"Plural", 0x10, kPosPronoun, 87, 0, 0, false},  // 31
    {"Familiar", 0x40, kPosPersonalPronoun, 98, 0, 0, false},  // 32
    {"Feminine", 0x20, kPosPersonalPronoun, 93, 0, 0, false},  // 33
    {"First", 0x2, kPosPersonalPronoun, 95, 0, 0, false},  // 34
    {"Masculine", 0x80, kPosPersonalPronoun, 94, 0, 0, false},  // 35
    {"Plural", 0x1, kPosPersonalPronoun, 92, 0, 0, false},  // 36
    {"Second", 0x4, kPosPersonalPronoun, 96, 0, 0, false},  // 37
    {"Third", 0x8, kPosPersonalPronoun, 97, 0, 0, false},  // 38
    {"Intransitive", 0x2000, kPosVerb, 128, 0, 0, false},  // 39
    {"TakesDO", 0x10000, kPosVerb, 120, 0, 0, false},  // 40
    {"TakesIDO", 0x8000000, kPosVerb, 115, 0, 0, false},  // 41
    {"AspiratedH", 0x200, kPosVerb, 132, 12, 0, false},  // 42
    {"Auxiliary", 0x1000, kPosVerb, 127, -1, -1, false},  // 43
    {"FollowedByGerund", 0x80000000, kPosVerb, 107, 0, 0, true},  // 44
    {"FollowedByInf", 0x10000000, kPosVerb, 106, 0, 0, true},  // 45
    {"ForceDative", 0x20, kPosVerb, 129, -1, -1, false},  // 46
    {"ForceDative", 0x20, kPosVerb, 129, -1, -1, false},  // 47
    {"ForceSubj", 0x4000, kPosVerb, 102, 10, 0, false},  // 48
    {"ForceSubj", 0x4000, kPosVerb, 102, 12, 0, false},  // 49
    {"ForceSubj", 0x4000, kPosVerb, 102, 16, 0, false},  // 50
    {"ForceThat", 0x4, kPosVerb, 101, 9, 0, false},  // 51
    {"HumanDirObj", 0x200000, kPosVerb, 114, -1, -1, false},  // 52
    {"IDONoDOReq", 0x2000000, kPosVerb, 119, -1, -1, true},  // 53
    {"IDONoPrepDelete", 0x4000000, kPosVerb, 121, -1, -1, true},  // 54
    {"IDOUseFor", 0x800000, kPosVerb, 117, -1, -1, true},  // 55
    {"IDOUseOf", 0x1000000, kPosVerb, 118, -1, -1, true},  // 56
    {"IDOUseTo", 0x400000, kPosVerb, 116, -1, -1, true},  // 57
    {"Impersonal", 0x2, kPosVerb, 99, 0, 0, false},  // 58
    {"Linking", 0x8000, kPosVerb, 103, -1, -1, false},  // 59
    {"Modal", 0x800, kPosVerb, 126, -1, -1, true},  // 60
    {"NoAdjForm", 0x80000, kPosVerb, 112, -1, -1, false},  // 61
    {"NoCompoundPast", 0x40000, kPosVerb, 111, -1, -1, false},  // 62
    {"NoImperative", 0x20000, kPosVerb, 110, -1, -1, false},  // 63
    {"NonHumanDirObj", 0x100000, kPosVerb, 113, -1, -1, false},  // 64
    {"NoReorder", 0x10, kPosVerb, 105, -1, -1, false},  // 65
    {"ObjectIsVerb", 0x8, kPosVerb, 122, -1, -1, false},  // 66
    {"PastIsImperfect", 0x40000000, kPosVerb, 108, -1, -1, false},  // 67
    {"PastIsPreterite", 0x20000000, kPosVerb, 109, -1, -1, false},  // 68
    {"ReflexiveVerb", 0x80, kPosVerb, 124, 10, 0, false},  // 69
    {"ReflexiveVerb", 0x80, kPosVerb, 124, 12, 0, false},  // 70
    {"ReflexiveVerb", 0x80, kPosVerb, 124, 16, 0, false},  // 71
    {"ReflexiveVerb", 0x80, kPosVerb, 124, 7, 0, false},  // 72
    {"ReflexiveVerb", 0x80, kPosVerb, 124, 22, 0, false},  // 73
    {"Reversible", 0x1, kPosVerb, 100, 0, 0, false},  // 74
    {"SecondAux", 0x400, kPosVerb, 125, 0, 0, false},  // 75
    {"Separable", 0x40, kPosVerb, 123, -1, -1, false},  // 76
    {"ForceGE", 0x200, kPosVerb, 131, -1, -1, false},  // 77
    {"SupressGE", 0x100, kPosVerb, 130, -1, -1, false},  // 78
    {"AspiratedH", 0x100, kPosAdjective, 138, 12, 0, false},  // 79
    {"BeforeNoun", 0x80, kPosAdjective, 137, 10, 0, false},  // 80
    {"BeforeNoun", 0x80, kPosAdjective, 137, 12, 0, false},  // 81
    {"BeforeNoun", 0x80, kPosAdjective, 137, 16, 0, false},  // 82
    {"BeforeNoun", 0x80, kPosAdjective, 137, 22, 0, false},  // 83
    {"Nationality", 0x400, kPosAdjective, 139, 0, 0, false},  // 84
    {"Cardinal", 0x1, kPosQuantifier, 160, 0, 0, false},  // 85
    {"Ordinal", 0x2, kPosQuantifier, 159, 0, 0, false},  // 86
    {"Continuous", 0x20, kPosAdverb, 148, 0, 0, true},  // 87
    {"Intensifying", 0x2, kPosAdverb, 144, 0, 0, true},  // 88
    {"Locative", 0x80, kPosAdverb, 150, 0, 0, false},  // 89
    {"Manner", 0x1, kPosAdverb, 143, 0, 0, false},  // 90
    {"Preverbal", 0x40, kPosAdverb, 149, 10, 0, false},  // 91
    {"Preverbal", 0x40, kPosAdverb, 149, 9, 0, false},  // 92
    {"Preverbal", 0x40, kPosAdverb, 149, 12, 0, false},  // 93
    {"Preverbal", 0x40, kPosAdverb, 149, 16, 0, false},  // 94
    {"Preverbal", 0x40, kPosAdverb, 149, 22, 0, false},  // 95
    {"SentenceAdverb", 0x8, kPosAdverb, 146, 0, 0, false},  // 96
    {"Time", 0x10, kPosAdverb, 147, 0, 0, false},  // 97
    {"TakesDative", 0x1, kPosPreposition, 151, 7, 0, false},  // 98
    {"TakesAccusative", 0x2, kPosPreposition, 152, 7, 0, false},  // 99
    {"TakesGenitive", 0x4, kPosPreposition, 153, 7, 0, false},  // 100
    {"Definite", 0x1, kPosArticle, 154, 0, 0, false},  // 101
    {"Indefinite", 0x2, kPosArticle, 155, 0, 0, false},  // 102
    {"Feminine", 0x2, kPosTitle, 62, 0, 0, false},  // 103
    {"Masculine", 0x1, kPosTitle, 61, 0, 0, false},  // 104
    {"Coordinating", 0x1, kPosConjunction, 156, 0, 0, false},  // 105
    {"Joining", 0x4, kPosConjunction, 158, 0, 0, false},  // 106
    {"Subordinating", 0x2, kPosConjunction, 157, 0, 0, false},  // 107
    {"Adjective", 0x8, kPosSuffix, 164, -1, -1, false},  // 108
    {"Adverb", 0x10, kPosSuffix, 165, -1, -1, false},  // 109
    {"Noun-Feminine", 0x2, kPosSuffix, 162, -1, -1, false},  // 110
    {"Noun-Masculine", 0x1, kPosSuffix, 161, -1, -1, false},  // 111
    {"Noun-Neuter", 0x4, kPosSuffix, 163, -1, -1, false},  // 112
    {"", 0x0, kPosUnknown, 0, 0, 0, false},  // 113
};

namespace attribute_rows {

// Compares byte by byte because the comparison has to run in constant evaluation. The loop ends at
// the first difference or at the end of a, and the last comparison tells the two apart: "Time"
// against "Times" stops at '\0' against 's' and is false, while equal names stop with both at
// '\0'. No end test for b is needed, since a non-zero *a equal to *b shows that b has not ended.
// Neither pointer may be null.
constexpr bool SameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

constexpr int32_t BitIndex(uint32_t mask) {
  // Counts the zero bits below the lowest set bit, so 0x4000 gives 14. A mask of 0 would give 32
  // and a mask of several bits its lowest one; AttributeBit excludes both before calling. The
  // index < 32 test comes first because shifting a 32-bit value by 32 is undefined.
  int32_t index = 0;
  while (index < 32 && (mask & (1u << index)) == 0) ++index;
  return index;
}

}  // namespace attribute_rows

// The bit number of the row of that part of speech and name, from row 1 on.
// Used in constant expressions only: a name the table lacks for that part
// of speech, or a row whose mask is not one bit, stops the compile.
consteval int32_t AttributeBit(uint8_t partOfSpeech, const char* name) {
  for (uint32_t i = 1; i < kAttributeClosingRow; ++i) {
    const SAttributeRow& row = kAttributeRows[i];
    // The name alone does not settle the bit: Feminine is 0x1000 for a noun (bit 12), 0x2 for a
    // pronoun (bit 1) and 0x20 for a personal pronoun (bit 5).
    if (row.partOfSpeech != partOfSpeech || !attribute_rows::SameName(row.name, name)) continue;
    // Subtracting 1 and masking clears the lowest set bit, which leaves 0 for a single bit: 0x80 &
    // 0x7F is 0, but 0x82 & 0x81 is 0x80. A mask of 0 would pass that test too, hence the separate
    // check. A throw that is reached cannot be part of a constant expression, and that is what
    // stops the compile.
    if (row.mask == 0 || (row.mask & (row.mask - 1)) != 0) throw "the row's mask is not one bit";
    return attribute_rows::BitIndex(row.mask);
  }
  throw "no attribute of that name for that part of speech";
}

// A bit the rule language names although no row of that part of speech
// lists it. Used in constant expressions only: a bit a row already holds
// must be taken from that row by name instead, so the compile stops.
consteval int32_t UnlistedAttributeBit(uint8_t partOfSpeech, int32_t bit) {
  for (uint32_t i = 1; i < kAttributeClosingRow; ++i) {
    const SAttributeRow& row = kAttributeRows[i];
    // For a noun, bit 3 is refused because Mass holds 0x8, while bit 4 (0x10) is in no noun row
    // and passes. The bit must lie between 0 and 31: once a row of the part of speech is met, any
    // other shift count is not a constant expression and stops the compile too.
    if (row.partOfSpeech == partOfSpeech && row.mask == (1u << bit)) {
      throw "a row lists that bit: take it from the row by name";
    }
  }
  return bit;
}
