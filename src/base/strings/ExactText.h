// Exact text comparison for names, keys and table texts: byte for byte,
// case and accents counting, without the collation the string class's
// comparisons apply.
#pragma once

#include <cstring>

#include "base/strings/RefString.h"

inline bool SameText(const CRefString& a, const CRefString& b) {
  return a.GetLength() == b.GetLength() &&
         std::memcmp(a.GetText(), b.GetText(), a.GetLength()) == 0;
}

inline bool SameText(const CRefString& a, const char* text) {
  const size_t length = std::strlen(text);
  return a.GetLength() == length && std::memcmp(a.GetText(), text, length) == 0;
}
