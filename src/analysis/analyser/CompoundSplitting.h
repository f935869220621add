// Compound splitting: the record that describes one part of a word cut into
// parts (a reading group), and the small rules the split uses that need no
// dictionary. The split itself is CSourceWordAnalyser::SplitAtPosition
// (CompoundSplitting.cpp).
//
// A reading group is an 8-byte record kept in a word's integer pairs: bytes
// 0 to 3 in the pair's first value, bytes 4 to 7 in its second, each value
// least significant byte first. Every field is one byte, so a part that
// starts or ends past character 255 of its word, a translation text longer
// than 255 characters, or more than 255 readings cannot be described: the
// split refuses such a word with status 3050 (kStatusTooMany) instead of
// letting a position wrap.
//
// Pure functions on values; nothing here sets a status.
#pragma once

#include <cstdint>

#include "base/strings/LangString.h"
#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"

// One part of a cut word.
struct SReadingGroup {
  uint8_t start = 0;              // 0: where the part begins in the word as written
  uint8_t length = 0;             // 1: its length in the word
  uint8_t translationStart = 0;   // 2: where its translation begins in the compound's
  uint8_t translationLength = 0;  // 3: ... and how long it is
  uint8_t firstReading = 0;       // 4: index of the part's first reading in the word
  uint8_t readingCount = 0;       // 5: number of the part's readings
  uint8_t firstReadingCopy = 0;   // 6: the same as byte 4
  uint8_t reserved = 0;           // 7: 0

  static SReadingGroup FromPair(const SIntPair& pair);
  SIntPair ToPair() const;
};

// Whether a count or position can stand in one byte of the record.
inline bool FitsGroupByte(uint32_t value) { return value <= 0xFF; }

// For a word that contains '-': the part of the rest up to its first '-'
// (the whole rest when it has none) becomes the handle's one reading of
// unknown part of speech (ResetToText) and `length` its length. False, with
// length 0 and the handle untouched, for a word without '-' or an empty
// part.
bool AcceptHyphenPart(const CLangString& word, const CRefString& rest, uint32_t& length,
                      CWordHandle& handle);

// A headword written with capitals past its first letter ("AG", "McJob")
// found inside a folded rest is suspect, unless the rest spells it as an
// abbreviation followed by '-' ("US-PRAESIDENT"). The part is folded to
// plain letters in the language and upper-cased in place either way, so
// the caller compares that form afterwards.
bool IsSuspectCapitalPart(CRefString& part, const CRefString& rest, int32_t language);

// The stem of each reading that is live and no phrase reading (its extra
// text 2, else its first analysed form, else its entry text), in order:
// the first stem the text begins with, else the first non-empty stem, else
// empty.
CRefString FindReadingStemPrefix(const CWordHandle& handle, const CRefString& text);

// Whether a German rest may still hold a part: not "E" plus one letter, and
// at least one vowel when it has four characters or fewer (the empty rest
// has none).
bool CanHoldGermanPart(const CRefString& foldedRest);

// The run of ASCII digits that begins the text (empty when none).
CRefString LeadingDigits(const CRefString& text);
