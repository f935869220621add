// Small operations on strings and words that source analysis and target
// generation share: storing one character, describing a word's capitals
// and accents, telling German apart, and expanding the Spanish
// abbreviations of "usted".
//
// Pure functions on values; nothing fails.
#pragma once

#include <cstdint>

#include "base/strings/LangString.h"
#include "base/strings/RefString.h"

// How a word uses capitals.
enum : uint8_t {
  kCaseNoCapital = 1,       // no capital letter
  kCaseOtherCapitals = 2,   // all capitals, or capitals past the first character
  kCaseCapitalInitial = 3,  // exactly one capital, the first character
};

// Makes the string's body unshared (a string without one gets an empty
// body), stores the character at the position when it is below the length
// and answers the character now there; a position at or past the end
// changes nothing and answers 0.
char SetCharAt(CRefString& text, uint32_t position, char character);

// The word's case class; whether any character carries an accent mark; and
// the accent pattern: one character per character of the word, a blank
// for one without a mark, '*' for a marked one in Italian, and the mark
// itself (the character table's: '/' acute, '`' grave, '^', '~', '"' ...)
// otherwise. For German a mark that folding writes as two letters (the
// umlauts, ß, æ, œ) stands twice, so the pattern lines up with the folded
// word ("Müller" gives " \"\"    ", seven characters).
void ClassifyWordCaseAndAccents(const CLangString& word, uint8_t& caseClass, bool& hasAccent,
                                CRefString& pattern);

// Whether ClassifyWordCaseAndAccents would give the text of the language
// exactly this accent pattern; answered without making the pattern.
bool HasAccentPattern(const CRefString& text, int32_t language, const CRefString& pattern);

// True exactly for German (1002).
bool IsGerman(int32_t language);

// For Spanish (1001) only: a word that is an abbreviation of "usted" (Ud,
// Vd) or "ustedes" (Uds, Vds), with or without its period, in any case, or
// "usted"/"ustedes" themselves in other capitals, becomes "usted" or
// "ustedes" in lower case. Every other word stays as it is; in particular
// "di", a form of "dar" and "decir", is never taken for an abbreviation.
void ExpandUstedAbbreviation(int32_t language, CRefString& word);
