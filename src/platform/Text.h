// Conversion between the engine's 8-bit Windows-1252 text and the UTF-8 the
// operating system speaks. Used only at the boundary (names of files,
// environment values, directory listings).
//
// Promises: every 1252 byte has a UTF-8 form, and the codes 1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) travel as U+0081 etc., so the
// way there and back is lossless for any byte string. A UTF-8 character with
// no 1252 code, and any malformed UTF-8 sequence, becomes '?'.
#pragma once

#include <string>

std::string Win1252ToUtf8(const std::string& text);
std::string Utf8ToWin1252(const std::string& text);

// True when the text is well-formed UTF-8 (ASCII is).
bool IsWellFormedUtf8(const std::string& text);

// True when the UTF-8 text converts to 1252 and back unchanged, that is, when
// a 1252 name can spell it.
bool IsWin1252Representable(const std::string& utf8);

// Case folding of 1252 text as the Windows file system sees names: ASCII and
// the accented and special letters of 1252 fold to lower case.
char FoldWin1252Case(char character);
bool EqualsIgnoringCase1252(const std::string& left, const std::string& right);
