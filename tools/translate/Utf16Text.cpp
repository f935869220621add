#include "Utf16Text.h"

#include <cstdint>

namespace utf16_text {

constexpr uint32_t kReplacement = 0xFFFD;

void AppendUtf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void AppendUnit(uint32_t unit, EUtf16Order order, std::string& out) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += order == EUtf16Order::kBigEndian ? high : low;
  out += order == EUtf16Order::kBigEndian ? low : high;
}

// The code point of the UTF-8 sequence at `at` and its length; U+FFFD
// for one byte that starts no well-formed sequence.
uint32_t DecodeAt(std::string_view text, size_t at, size_t& length) {
  const auto first = static_cast<uint8_t>(text[at]);
  length = 1;
  if (first < 0x80) return first;
  size_t more = 0;
  uint32_t code = 0;
  uint32_t least = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    more = 1;
    code = first & 0x1F;
    least = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    more = 2;
    code = first & 0x0F;
    least = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    more = 3;
    code = first & 0x07;
    least = 0x10000;
  } else {
    return kReplacement;
  }
  if (at + more >= text.size()) return kReplacement;
  for (size_t k = 1; k <= more; ++k) {
    const auto next = static_cast<uint8_t>(text[at + k]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
  length = more + 1;
  return code;
}

}  // namespace utf16_text

EUtf16Order Utf16OrderOfMark(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return EUtf16Order::kLittleEndian;
  if (bytes.starts_with("\xFE\xFF")) return EUtf16Order::kBigEndian;
  return EUtf16Order::kNone;
}

std::string Utf16ToUtf8(std::string_view bytes, EUtf16Order order) {
  std::string out;
  uint32_t high = 0;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const auto first = static_cast<uint8_t>(bytes[at]);
    const auto second = static_cast<uint8_t>(bytes[at + 1]);
    const uint32_t unit = order == EUtf16Order::kBigEndian ? (first << 8 | second) : (second << 8 | first);
    if (unit >= 0xDC00 && unit <= 0xDFFF && high != 0) {
      utf16_text::AppendUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
      high = 0;
      continue;
    }
    if (high != 0) utf16_text::AppendUtf8(utf16_text::kReplacement, out);
    high = 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
    } else {
      utf16_text::AppendUtf8(unit >= 0xDC00 && unit <= 0xDFFF ? utf16_text::kReplacement : unit, out);
    }
  }
  if (high != 0 || bytes.size() % 2 != 0) utf16_text::AppendUtf8(utf16_text::kReplacement, out);
  return out;
}

std::string Utf8ToUtf16(std::string_view utf8, EUtf16Order order) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    size_t length = 1;
    const uint32_t code = utf16_text::DecodeAt(utf8, at, length);
    at += length;
    if (code >= 0x10000) {
      utf16_text::AppendUnit(0xD800 + ((code - 0x10000) >> 10), order, out);
      utf16_text::AppendUnit(0xDC00 + ((code - 0x10000) & 0x3FF), order, out);
    } else {
      utf16_text::AppendUnit(code, order, out);
    }
  }
  return out;
}
