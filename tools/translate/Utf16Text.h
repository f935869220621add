// Text in UTF-16 behind its byte-order mark, as an editor saves "Unicode"
// text, to and from the UTF-8 the program works in. Nothing here fails: a
// half of a pair without its partner, and an odd byte at the end, become
// the byte FF, which no UTF-8 holds, so that the reading of the line
// reports them as it reports bytes that are not UTF-8 (and writes U+FFFD);
// bytes of the UTF-8 side that are not UTF-8 become U+FFFD.
#pragma once

#include <string>
#include <string_view>

enum class EUtf16Order { kNone, kLittleEndian, kBigEndian };

// The byte order the text's first two bytes mark; kNone without a mark.
EUtf16Order Utf16OrderOfMark(std::string_view bytes);

// UTF-16 code units in the byte order (without a mark) as UTF-8, with FF
// for each unit or byte that is no UTF-16.
std::string Utf16ToUtf8(std::string_view bytes, EUtf16Order order);
// UTF-8 as UTF-16 code units in the byte order (without a mark).
// REQUIRES: order is not kNone.
std::string Utf8ToUtf16(std::string_view utf8, EUtf16Order order);
