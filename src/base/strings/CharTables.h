// The fixed 256-entry character tables of Windows-1252 text: case mapping,
// base letters and accent marks, case and vowel flags, the collation order
// and weights, and the code-page conversion tables between DOS (437),
// Windows ANSI (1252) and Macintosh (Mac OS Roman).
//
// Every table is complete at compile time, so it is valid during static
// initialisation of any other file.
#pragma once

#include <cstdint>

struct SCharInfo {
  uint8_t character;
  uint8_t base;   // the character without accent or mark
  uint8_t mark;   // ' ' none, '`' '/' '^' '~' '"' 'o' 'e' ',' '-' '|' 's'
  uint8_t upper;  // 1 for upper-case letters
  uint8_t vowel;  // 1 for vowels
};

extern const uint8_t UpperCaseTable[256];
extern const uint8_t LowerCaseTable[256];
extern const SCharInfo CharInfoTable[256];
// The codes in sort order, and each code's position in it.
extern const uint8_t CollationOrder[256];
extern const uint8_t CollationWeights[256];

inline uint8_t ToUpperChar(uint8_t c) { return UpperCaseTable[c]; }
inline uint8_t ToLowerChar(uint8_t c) { return LowerCaseTable[c]; }
inline uint8_t BaseLetter(uint8_t c) { return CharInfoTable[c].base; }
// The mode-0 primary key: the lower-case form of the base letter.
inline uint8_t PrimaryKey(uint8_t c) { return LowerCaseTable[CharInfoTable[c].base]; }
// '0' to '9': the digits of numbers in names, tables and markup.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

enum ECharSet : int { kCharSetDos = 0, kCharSetAnsi = 1, kCharSetMac = 2 };

// The conversion table for (from, to), or null when the sets are equal or
// either is not one of the three. Every table maps 0 to 0 and printable
// ASCII to itself; between ANSI and Macintosh it is the identity.
const uint8_t* CodePageTable(int from, int to);

// The Unicode character a byte of the set stands for; kNoUnicodeChar for a
// code the set leaves undefined (five codes of ANSI) or an unknown set.
inline constexpr char16_t kNoUnicodeChar = 0xFFFF;
char16_t CharSetToUnicode(int charSet, uint8_t byte);

// Start-up initialiser kept for callers that run it explicitly; the tables
// are already complete, so it changes nothing.
void InitCharacterTables();
