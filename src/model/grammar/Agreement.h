// Agreement and person vectors: a reading's form vector folded into two
// small normalised vectors, so that rules can compare words for number,
// gender and case, and for person, without knowing how each language lays
// out its forms.
//
// The folding itself is reached through CFeatureVector (MakeAgreementVector,
// MakePersonVector, SetEnglishVerbForms, see ByteVector.h); each rewrites the
// vector in place and keeps its size. Language 999, and any code but 1000 to
// 1005, changes nothing. Nothing here sets a status beyond the vector's own
// allocation status (3000).
//
// Agreement vector layout (byte 1 unless said otherwise):
//   English: 0x1 singular, 0x2 plural.
//   Spanish, French, Italian, Portuguese: 0x1 masculine singular,
//     0x2 feminine singular, 0x4 masculine plural, 0x8 feminine plural.
//   German: byte 1 masculine singular, 2 feminine singular, 3 neuter
//     singular, 4 plural; in each 0x1 nominative, 0x2 accusative, 0x4 dative,
//     0x8 genitive (higher bits of a noun's bytes are carried along).
// Person vector layout (every language): 0x1 first singular, 0x2 second
//   singular, 0x4 third singular, 0x8 first plural, 0x10 second plural,
//   0x20 third plural.
//
// A personal pronoun of a language other than English whose attributes name
// no person agrees with all three persons (as English pronouns do).
#pragma once

#include <cstdint>

#include "model/grammar/ByteVector.h"

// The attribute bits the folding consults, by part of speech.
constexpr uint32_t kPronounPluralMask = 0x10;
constexpr uint32_t kPersonalPluralMask = 0x1;
constexpr uint32_t kPersonalFirstMask = 0x2;
constexpr uint32_t kPersonalSecondMask = 0x4;
constexpr uint32_t kPersonalThirdMask = 0x8;
constexpr uint32_t kPersonalFeminineMask = 0x20;
constexpr uint32_t kPersonalMasculineMask = 0x80;
constexpr uint32_t kTitleMasculineMask = 0x1;
constexpr uint32_t kTitleFeminineMask = 0x2;

// A new 25-byte form vector in which every form of the part of speech is
// set, in the layout of that language; empty for a language or part of
// speech without forms.
CFeatureVector MakeAnyFormVector(int32_t language, int32_t partOfSpeech);
