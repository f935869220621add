/*
 * Reads and writes single UTF-8 characters and keeps no state between calls; a caller walks a text
 * by adding each returned length to its position.
 */
#include "Utf8Codec.h"

namespace utf8_codec {

size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& codePoint, bool& valid) {
  const auto lead = static_cast<uint8_t>(text[at]);
  valid = true;
  codePoint = lead;
  if (lead < 0x80) return 1;
  size_t length = 0;
  // The range allowed for the next byte. Some leads narrow it for the second byte only, so E0 80
  // already stops there; the loop widens it again.
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong below
    if (lead == 0xED) high = 0x9F;  // surrogates above
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong below
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF above
  }
  // A lead that starts no character (80 to C1, F5 and up) leaves length 0, so the loop is skipped
  // and one byte is taken as malformed.
  size_t taken = 1;
  while (taken < length && at + taken < text.size()) {
    const auto next = static_cast<uint8_t>(text[at + taken]);
    // The byte that does not fit is not taken: E2 82 41 returns 2, and 41 is read next as a
    // letter.
    if (next < low || next > high) break;
    codePoint = (codePoint << 6) | (next & 0x3F);
    low = 0x80;
    high = 0xBF;
    ++taken;
  }
  if (length != 0 && taken == length) return length;
  valid = false;
  codePoint = kReplacement;
  return taken;
}

void AppendUtf8(uint32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    // 20AC, for example, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace utf8_codec
