// The single-byte code pages a document may declare beside UTF-8: the
// Windows ones (1250 to 1258 and 874), ISO-8859 and KOI8-R and KOI8-U. A
// page maps its bytes 0x80 to 0xFF to Unicode; a byte a page leaves open
// stands for the C1 control of its value (below 0xA0, as browsers read
// it) or for a private-use character (U+F700 plus the byte), so that
// every byte reads as a character of its own and writes back as itself.
// Pages are named by their Windows code page numbers (28592 for
// ISO-8859-2, 20866 for KOI8-R), which is what a document's MDF keeps.
#pragma once

#include <cstdint>
#include <string_view>

namespace mdfconv {

struct SCodePage {
  int32_t number;
  uint16_t high[128];  // the characters of the bytes 0x80 to 0xFF
};

inline constexpr int32_t kWindows1252 = 1252;
// The page of a document whose bytes are all ASCII and that declares a
// page not known here: it has no character beyond ASCII.
inline constexpr int32_t kAsciiOnly = 20127;

const SCodePage& Windows1252Page();

// The page of a Windows code page number; null for one not known here.
const SCodePage* CodePageNumbered(int32_t number);

// The page an HTML charset label names (any case, blanks around it
// ignored), as browsers read the label: ASCII and ISO-8859-1 are
// Windows-1252, ISO-8859-9 is Windows-1254, UTF-16 (in a page that is
// read as text already) is UTF-8. Null for UTF-8 (`utf8` set) and for a
// label not known here.
const SCodePage* CodePageLabelled(std::string_view label, bool& utf8);

// The page of an RTF font's character set (\fcharsetN); null for the
// default set (1), the symbol sets and the sets of several bytes a
// character, which have no page here.
const SCodePage* CodePageOfCharset(int32_t charset);

// The RTF character set of a page (\fcharsetN), the reverse of the above;
// -1 for a page no character set names.
int32_t CharsetOfCodePage(int32_t number);

inline uint32_t PageToUnicode(const SCodePage& page, uint8_t byte) {
  return byte < 0x80 ? byte : page.high[byte - 0x80];
}

// The page's byte for the character; -1 for one the page lacks.
int UnicodeToPage(const SCodePage& page, uint32_t code);

}  // namespace mdfconv
