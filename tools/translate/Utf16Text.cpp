/*
 * Converts text between UTF-16 and UTF-8 one character at a time, leaving the UTF-8 bytes to
 * utf8_codec. No function here writes or strips a byte-order mark: the caller removes its two
 * bytes before decoding and puts them out itself.
 */
#include "Utf16Text.h"

#include <cstdint>

#include "Utf8Codec.h"

namespace utf16_text {

void AppendUnit(uint32_t unit, EUtf16Order order, std::string& out) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += order == EUtf16Order::kBigEndian ? high : low;
  out += order == EUtf16Order::kBigEndian ? low : high;
}

}  // namespace utf16_text

EUtf16Order Utf16OrderOfMark(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return EUtf16Order::kLittleEndian;
  if (bytes.starts_with("\xFE\xFF")) return EUtf16Order::kBigEndian;
  return EUtf16Order::kNone;
}

std::string Utf16ToUtf8(std::string_view bytes, EUtf16Order order) {
  // What is no UTF-16 becomes a byte no UTF-8 holds: the line's reading
  // reports it, as it reports bytes that are not UTF-8, and writes U+FFFD.
  constexpr char kNoUtf8 = '\xFF';
  std::string out;
  uint32_t high = 0;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const auto first = static_cast<uint8_t>(bytes[at]);
    const auto second = static_cast<uint8_t>(bytes[at + 1]);
    const uint32_t unit = order == EUtf16Order::kBigEndian ? (first << 8 | second) : (second << 8 | first);
    // high holds a first half waiting for its partner, 0 for none. D83D then DE00 gives 10000 +
    // F400 + 200 = 1F600.
    if (unit >= 0xDC00 && unit <= 0xDFFF && high != 0) {
      utf8_codec::AppendUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
      high = 0;
      continue;
    }
    // The waiting half found no partner: its FF goes out first, then this unit is read for itself,
    // so the character after a lone half is kept.
    if (high != 0) out += kNoUtf8;
    high = 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      out += kNoUtf8;
    } else {
      utf8_codec::AppendUtf8(unit, out);
    }
  }
  if (high != 0) out += kNoUtf8;
  if (bytes.size() % 2 != 0) out += kNoUtf8;
  return out;
}

std::string Utf8ToUtf16(std::string_view utf8, EUtf16Order order) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    uint32_t code = 0;
    bool valid = true;
    at += utf8_codec::DecodeUtf8(utf8, at, code, valid);
    if (code >= 0x10000) {
      // 1F600 less 10000 is F600: the upper ten bits, 3D, give D83D, the lower ten, 200, give
      // DE00.
      utf16_text::AppendUnit(0xD800 + ((code - 0x10000) >> 10), order, out);
      utf16_text::AppendUnit(0xDC00 + ((code - 0x10000) & 0x3FF), order, out);
    } else {
      utf16_text::AppendUnit(code, order, out);
    }
  }
  return out;
}
