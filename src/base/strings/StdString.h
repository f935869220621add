// A string's bytes as the std::string that the platform layer's calls
// take for names and paths: copied as they are, still Windows-1252 (the
// platform layer converts them).
#pragma once

#include <string>

#include "base/strings/RefString.h"

inline std::string ToStdString(const CRefString& text) {
  return std::string(text.GetText(), text.GetLength());
}
