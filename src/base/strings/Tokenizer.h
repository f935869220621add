// Cutting a CRefString at delimiter characters.
//
// CStringPair is a value holding two strings; GetField treats the first as a
// text and the second as its set of delimiter characters and picks one field.
// CTokenizer hands out the tokens of a text one after the other. Both are
// copy-on-write values through their strings; nothing here can fail.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

class CStringPair {
 public:
  CStringPair() = default;
  CStringPair(const CRefString& first, const CRefString& second)
      : first_(first), second_(second) {}

  // Copies both strings; assigning a pair to itself changes nothing.
  void Assign(const CStringPair& other) {
    if (this != &other) *this = other;
  }

  const CRefString& GetFirst() const { return first_; }
  const CRefString& GetSecond() const { return second_; }
  void SetFirst(const CRefString& text) { first_ = text; }
  void SetSecond(const CRefString& text) { second_ = text; }

  // The n-th field (from 1) of the first string, a field being a maximal run
  // of characters that are not in the second string: runs of delimiters
  // count as one separator and leading delimiters are skipped. Fewer than n
  // fields, or n below 1: the empty string and false.
  bool GetField(CRefString& field, int32_t n) const;

 private:
  CRefString first_;
  CRefString second_;
};

// Hands out the characters between delimiters, one token per call. The
// position is as wide as any string's length, so texts of every length are
// walked to their end.
class CTokenizer {
 public:
  CTokenizer() = default;
  CTokenizer(const CRefString& text, const CRefString& delimiters) { Assign(text, delimiters); }

  // Sets both strings and starts at position 0.
  void Assign(const CRefString& text, const CRefString& delimiters);

  // At or past the end: empty token, false. Otherwise the characters from
  // the position up to the next delimiter (or the end); the position moves
  // one past that delimiter. Two delimiters in a row give an empty token.
  bool NextToken(CRefString& token);

  // The character at the position when it is a delimiter, otherwise (also
  // at the end) a blank.
  char GetDelimiter() const;

  uint32_t GetPosition() const { return position_; }

 private:
  CRefString text_;
  CRefString delimiters_;
  uint32_t position_ = 0;
};
