// UTF-8 read and written a character at a time, for the program's text on
// its way between the outside encodings and the engine's. Nothing here
// fails: what is not UTF-8 reads as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8_codec {

constexpr uint32_t kReplacement = 0xFFFD;

// The UTF-8 character at `at` (REQUIRES: at < text.size()): its code point
// and its length. A malformed sequence gives U+FFFD, `valid` false, and the
// length of its longest part that could have begun a character (at least
// one byte), so that the next byte is read anew.
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& codePoint, bool& valid);

// Appends the code point's UTF-8 bytes. REQUIRES: codePoint <= 0x10FFFF.
void AppendUtf8(uint32_t codePoint, std::string& out);

}  // namespace utf8_codec
