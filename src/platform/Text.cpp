/*
 * Text is converted between Windows-1252 and UTF-8 one character at a time by way of code points,
 * and 1252 names are compared without regard to case. CodePointOf and AppendUtf8 serve the way
 * out, DecodeUtf8 and ByteOf the way back. The check for well-formed text uses the same decoder as
 * the conversion, so the two agree on what is malformed. The functions keep no state between
 * calls.
 */
#include "platform/Text.h"

#include <cstdint>

namespace {

// Code points of the bytes 0x80-0x9F; the five undefined codes map to the
// C1 control of the same number so that no byte is lost.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

uint32_t CodePointOf(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

// The 1252 byte of a code point, or '?' when 1252 has none.
char ByteOf(uint32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<char>(codePoint);
  }
  // Code points 0x80 to 0x9F are looked up here too: U+0081 is in the table and gives byte 0x81,
  // while U+0080 is not and gives '?'.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Three bytes are the longest form needed, because every code point CodePointOf gives is below
// 0x10000. Byte 0x80 becomes U+20AC and is written as E2 82 AC.
void AppendUtf8(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Decodes one UTF-8 character at text[i]; answers the number of bytes it
// took (at least 1) and sets ok false for a malformed sequence.
size_t DecodeUtf8(const std::string& text, size_t i, uint32_t& codePoint, bool& ok) {
  const uint8_t lead = static_cast<uint8_t>(text[i]);
  ok = true;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  size_t extra = 0;
  // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes
  // to 0, which is below 0x80, and is malformed.
  uint32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    codePoint = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    codePoint = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    codePoint = lead & 0x07;
    minimum = 0x10000;
  } else {
    ok = false;
    return 1;
  }
  for (size_t k = 1; k <= extra; ++k) {
    if (i + k >= text.size() || (static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) {
      ok = false;
      // Only the bytes before the offending one are consumed, so that one is decoded afresh as a
      // possible lead. E2 followed by 'A' thus converts to '?' and 'A', and the 'A' is not
      // swallowed.
      return k;
    }
    codePoint = (codePoint << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
  }
  // The sequence is complete here, so even a refused value takes all its bytes and yields a single
  // '?'.
  if (codePoint < minimum || codePoint > 0x10FFFF) ok = false;
  return extra + 1;
}

}  // namespace

std::string Win1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, CodePointOf(static_cast<uint8_t>(c)));
  return out;
}

std::string Utf8ToWin1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t codePoint = 0;
    bool ok = true;
    i += DecodeUtf8(text, i, codePoint, ok);
    out += ok ? ByteOf(codePoint) : '?';
  }
  return out;
}

bool IsWellFormedUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    uint32_t codePoint = 0;
    bool ok = true;
    i += DecodeUtf8(text, i, codePoint, ok);
    if (!ok) return false;
  }
  return true;
}

bool IsWin1252Representable(const std::string& utf8) {
  // A character without a 1252 code, or a malformed sequence, comes back as '?' and so differs
  // from the input; a genuine '?' comes back equal.
  return Win1252ToUtf8(Utf8ToWin1252(utf8)) == utf8;
}

char FoldWin1252Case(char character) {
  const uint8_t c = static_cast<uint8_t>(character);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 0x20);
  // In this block each capital lies 0x20 below its small letter. 0xD7 is the multiplication sign
  // and has no case; folding it would make it equal to the division sign 0xF7.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 0x20);
  switch (c) {
    case 0x8A: return static_cast<char>(0x9A);  // S caron
    case 0x8C: return static_cast<char>(0x9C);  // OE
    case 0x8E: return static_cast<char>(0x9E);  // Z caron
    case 0x9F: return static_cast<char>(0xFF);  // Y diaeresis
    default: return character;
  }
}

bool EqualsIgnoringCase1252(const std::string& left, const std::string& right) {
  // Folding maps one byte to one byte, so texts of different length cannot match.
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (FoldWin1252Case(left[i]) != FoldWin1252Case(right[i])) return false;
  }
  return true;
}
