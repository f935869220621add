// Small text helpers of the morphology: exact (byte for byte) comparisons
// and searches, the folded spelling of recognition texts, and the cursor
// over ','-separated token lists that both pattern languages use.
//
// Everything compares exactly (case and accents count) and allocates only
// where it hands out a new text. Positions are plain unsigned indexes; a
// search that finds nothing answers -1.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/containers/Arrays.h"
#include "base/strings/ExactText.h"
#include "base/strings/RefString.h"

inline bool IsText(const CRefString& text, const char* literal) { return SameText(text, literal); }
inline bool EndsWithText(const CRefString& text, const CRefString& suffix) {
  const uint32_t length = text.GetLength();
  const uint32_t suffixLength = suffix.GetLength();
  return suffixLength <= length &&
         std::memcmp(text.GetText() + (length - suffixLength), suffix.GetText(), suffixLength) == 0;
}
inline bool EndsWithText(const CRefString& text, const char* literal) {
  const size_t length = std::strlen(literal);
  return text.GetLength() >= length &&
         std::memcmp(text.GetText() + (text.GetLength() - length), literal, length) == 0;
}
inline bool StartsWithText(const CRefString& text, const char* literal) {
  const size_t length = std::strlen(literal);
  return text.GetLength() >= length && std::memcmp(text.GetText(), literal, length) == 0;
}
// Whether the character is one of the set's (never its terminating zero).
inline bool IsCharIn(char c, const char* set) {
  return c != '\0' && std::strchr(set, c) != nullptr;
}

// The first position at or after `start` where the pattern occurs; -1 when
// it does not, or when the pattern is empty.
int32_t FindText(const CRefString& text, const CRefString& pattern, uint32_t start);
// The bytes of the text from `from` on as a set of 64 bits (a byte's low six
// bits choose its bit). A text FindText finds in another has no bit the
// other lacks; bytes that share a bit only make the test weaker.
uint64_t LetterMask(const CRefString& text, uint32_t from = 0);
int32_t FindText(const CRefString& text, const char* pattern, uint32_t start);

// The surface compared from its end with a recognition text in which '&'
// stands for a letter that repeats the one before it (the doubled "p" of
// "STOPPING"). A text longer than the surface never matches.
bool EndsWithDoubling(const CRefString& surface, const CRefString& text);

// The text folded to plain letters in the language, then upper-cased: the
// spelling of recognition texts and surface words (German "ä" as "AE").
CRefString FoldUpper(const CRefString& text, int32_t language);
// Whether FoldUpper(first + second, language) equals the folded text,
// found without making either string.
bool FoldsUpperTo(const CRefString& first, const CRefString& second, int32_t language,
                  const CRefString& folded);

// A character whose base letter, lower-cased, is one of a, e, i, o, u.
bool IsPlainVowel(char character);
// Whether the bytes are one letter or more (a-z, A-Z, or an accented
// letter of Windows-1252) and nothing else: no mark of a pattern language.
bool IsPlainLetters(const char* text, uint32_t length);
// The text with `removed` characters at `place` replaced by `inserted`
// (null: nothing inserted), made as one string; a place past the end
// appends, and the count is cut to what lies behind the place.
CRefString SplicedText(const CRefString& text, uint32_t place, uint32_t removed,
                       const CRefString* inserted);

// The fields of a ','-separated list, one per call, empty fields included;
// an empty list has no field at all.
class CFieldCursor {
 public:
  explicit CFieldCursor(const CRefString& text) : text_(text), done_(text.IsEmpty()) {}
  bool Next(CRefString& field);

 private:
  const CRefString& text_;
  uint32_t position_ = 0;
  bool done_;
};
