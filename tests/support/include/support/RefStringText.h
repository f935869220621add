// Test helpers for CRefString: its characters as a std::string, so that
// expectations read as plain text and failures print the text.
#pragma once

#include <ostream>
#include <string>

#include "base/strings/RefString.h"

inline std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

// GoogleTest prints a CRefString by its text.
inline void PrintTo(const CRefString& text, std::ostream* out) { *out << '"' << Text(text) << '"'; }
