// A string's bytes as the std::string that the platform layer's calls
// take for names and paths: copied as they are, still Windows-1252 (the
// platform layer converts them). Also the appends that listings built in
// one std::string use instead of a string per piece.
#pragma once

#include <cstdint>
#include <string>

#include "base/strings/RefString.h"

inline std::string ToStdString(const CRefString& text) {
  return std::string(text.GetText(), text.GetLength());
}

// Appends the string's bytes as they are.
inline void AppendToStdString(std::string& out, const CRefString& text) {
  out.append(text.GetText(), text.GetLength());
}

// Appends the decimal form CRefString::FromLong gives: digits, a minus sign
// for a negative value.
inline void AppendDecimal(std::string& out, int64_t value) {
  char digits[20];
  char* const end = digits + sizeof digits;
  char* first = end;
  uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--first = '-';
  out.append(first, static_cast<size_t>(end - first));
}
