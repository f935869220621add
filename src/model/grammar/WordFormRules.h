// Small per-language word-form rules shared by the word analyser, the
// dictionaries' word-ending rules, the translation elements, the number
// nodes of the parse tree and the output assembly: which noun endings make a
// Romance noun feminine, how ordinal numbers and clock times are written, how
// reflexive verbs are marked, where a German separable verb prefix ends, and
// the Spanish opening exclamation and question marks.
//
// Free functions over CRefString (8-bit Windows-1252 text) and the 16-byte
// agreement and person vectors (see Agreement.h for their layouts). Every
// comparison is exact and case-sensitive. Nothing here fails or sets a
// status; a language a rule does not know leaves its arguments alone.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

class CFeatureVector;

// Characters of a text.
// The character n places before the last one (n = 0: the last); the first
// character when n reaches past the start; 0 for an empty text.
char CharFromEnd(const CRefString& text, uint32_t n);
// Every character is '0' to '9'; true for an empty text.
bool IsAllDigits(const CRefString& text);

// Whether a noun's ending marks it feminine in that language (Spanish,
// French, Italian, Portuguese and German have such endings; English never
// answers true). An empty word is never feminine.
bool HasFeminineEnding(const CRefString& word, int32_t language);
// Whether a noun's ending marks it neuter: German diminutives and the
// neuter suffixes (-chen, -lein, -ment, -tum, -nis, -um); no other
// language answers true.
bool HasNeuterEnding(const CRefString& word, int32_t language);

// Numbers written in digits. ORs the agreement bits of the number into the
// agreement vectors `a` and `b` and its person bits into `person`, and
// recognises ordinals (English 21st, French 2e, Portuguese 3º: the ending is
// cut off `number`) and Portuguese clock times (14h30 becomes 14:30). Each
// flag is set to true when recognised and otherwise left as it was.
void SetOrdinalFeatures(CFeatureVector& a, CFeatureVector& person, CFeatureVector& b,
                        CRefString& number, int32_t language, bool& isOrdinal, bool& isClockTime);
// A literal (a word taken over unchanged) agrees with every gender, number
// and case in the third person.
void MakeLiteralAgreement(CFeatureVector& a, CFeatureVector& person, CFeatureVector& b,
                          int32_t language);

// Reflexive verbs.
// The length of the reflexive prefix a verb entry text begins with: "se "
// (French, Portuguese) gives 3, "sich " (German) 5, anything else 0. A French
// text beginning with "s'" is first rewritten in place to "se " and the rest.
int32_t GetReflexivePrefixLength(int32_t language, CRefString& text);
// Removes the reflexive marking in place (Spanish lavarse -> lavar, Italian
// lavarsi -> lavare, German "sich " and French "se " in front, Portuguese
// "-se" behind or "se " in front); false, text unchanged, when the text has
// none or the language marks none.
bool StripReflexiveForm(int32_t language, CRefString& text);

// Spanish only: when the sentence ends with '!' or '?', puts the inverted
// mark (0xA1 or 0xBF) at the start of the output text.
void AddSpanishOpeningMark(int32_t language, const CRefString& sentence, CRefString& output);

// German separable verb prefixes. The prefix the word begins with, chosen
// from the list of its lower-cased first letter; the empty string when none
// fits. With `after` empty the first fitting prefix is answered; with a
// prefix answered before, the search goes on behind it (so a caller can try
// every prefix that fits); an `after` that is no prefix of that list ends
// the search. Within a list longer prefixes stand before the shorter ones
// they begin with.
CRefString FindSeparablePrefix(const CRefString& word, const CRefString& after);
