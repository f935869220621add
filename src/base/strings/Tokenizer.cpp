/*
 * Cuts text at delimiters in two ways that share one linear membership test. GetField keeps no
 * state and rescans from the start on each call, while NextToken resumes at position_, which
 * Assign resets to 0. GetField collapses delimiter runs; NextToken does not.
 */
#include "base/strings/Tokenizer.h"

namespace {

// Delimiter sets are a handful of characters: a linear scan is the fastest.
bool IsDelimiter(char character, const char* delimiters, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (delimiters[i] == character) return true;
  return false;
}

}  // namespace

bool CStringPair::GetField(CRefString& field, int32_t n) const {
  field.Empty();
  if (n < 1) return false;
  const char* text = first_.GetText();
  const uint32_t length = first_.GetLength();
  const char* delimiters = second_.GetText();
  const uint32_t delimiterCount = second_.GetLength();

  uint32_t position = 0;
  for (int32_t fieldNumber = 1;; ++fieldNumber) {
    while (position < length && IsDelimiter(text[position], delimiters, delimiterCount))
      ++position;
    // Trailing delimiters make no field: for "a,b," and n = 3 the skip reaches length 4 and stops
    // here.
    if (position >= length) return false;
    const uint32_t start = position;
    while (position < length && !IsDelimiter(text[position], delimiters, delimiterCount))
      ++position;
    if (fieldNumber == n) {
      field = CRefString::FromBytes(text + start, position - start);
      return true;
    }
  }
}

void CTokenizer::Assign(const CRefString& text, const CRefString& delimiters) {
  text_ = text;
  delimiters_ = delimiters;
  position_ = 0;
}

bool CTokenizer::NextToken(CRefString& token) {
  token.Empty();
  const uint32_t length = text_.GetLength();
  if (position_ >= length) return false;
  const char* text = text_.GetText();
  const char* delimiters = delimiters_.GetText();
  const uint32_t delimiterCount = delimiters_.GetLength();

  uint32_t end = position_;
  while (end < length && !IsDelimiter(text[end], delimiters, delimiterCount)) ++end;
  token = CRefString::FromBytes(text + position_, end - position_);
  // Steps over exactly one delimiter, so "a,,b" gives "a", "" and "b" with positions 2, 3 and 4.
  // After "a," the position equals the length, so no empty token follows.
  position_ = end < length ? end + 1 : length;
  return true;
}

// A blank result is ambiguous when the delimiter set itself contains a blank.
char CTokenizer::GetDelimiter() const {
  if (position_ >= text_.GetLength()) return ' ';
  const char character = text_.GetText()[position_];
  return IsDelimiter(character, delimiters_.GetText(), delimiters_.GetLength()) ? character
                                                                                : ' ';
}
