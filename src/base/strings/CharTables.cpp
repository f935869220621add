// The character tables are computed by constexpr functions from a few short
// descriptions and then spelled out entry by entry, so that every table is
// constant-initialised: other files may use them from their own static
// initialisers, whatever the order in which the linker runs those.
#include "base/strings/CharTables.h"

#include <array>
#include <cstddef>

namespace {

using ByteTable = std::array<uint8_t, 256>;

// Case pairs of Windows-1252: a-z, à-þ (without ÷) and the three pairs of the
// 0x80 row (š/Š, œ/Œ, ÿ/Ÿ). Ž/ž, ß and µ have no partner.
constexpr int UpperPartnerOf(int c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0x9A) return 0x8A;
  if (c == 0x9C) return 0x8C;
  if (c == 0xFF) return 0x9F;
  return -1;
}

constexpr ByteTable BuildUpperCase() {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) {
    const int upper = UpperPartnerOf(c);
    table[c] = static_cast<uint8_t>(upper < 0 ? c : upper);
  }
  return table;
}

constexpr ByteTable BuildLowerCase() {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
  for (int c = 0; c < 256; ++c) {
    const int upper = UpperPartnerOf(c);
    if (upper >= 0) table[upper] = static_cast<uint8_t>(c);
  }
  return table;
}

constexpr ByteTable kUpper = BuildUpperCase();
constexpr ByteTable kLower = BuildLowerCase();

// One run of consecutive letters that share a base letter and flags; the
// marks string gives the mark of each code of the run in turn.
struct SLetterRun {
  uint8_t first;
  char base;
  const char* marks;
  uint8_t upper;
  uint8_t vowel;
};

// Š, š, Ž, ž, × and ÷ are deliberately absent: they stay plain rows.
// Ø counts as a vowel, ø does not, and Þ/þ take D/d as their base letter.
constexpr SLetterRun kLetterRuns[] = {
    {0x8C, 'O', "e", 1, 1},      {0x9C, 'o', "e", 0, 1},      {0x9F, 'Y', "\"", 1, 0},
    {0xC0, 'A', "`/^~\"o", 1, 1}, {0xC6, 'A', "e", 1, 1},      {0xC7, 'C', ",", 1, 0},
    {0xC8, 'E', "`/^\"", 1, 1},  {0xCC, 'I', "`/^\"", 1, 1},  {0xD0, 'D', "-", 1, 0},
    {0xD1, 'N', "~", 1, 0},      {0xD2, 'O', "`/^~\"", 1, 1}, {0xD8, 'O', "|", 1, 1},
    {0xD9, 'U', "`/^\"", 1, 1},  {0xDD, 'Y', "/", 1, 0},      {0xDE, 'D', "|", 1, 0},
    {0xDF, 's', "s", 0, 0},      {0xE0, 'a', "`/^~\"o", 0, 1}, {0xE6, 'a', "e", 0, 1},
    {0xE7, 'c', ",", 0, 0},      {0xE8, 'e', "`/^\"", 0, 1},  {0xEC, 'i', "`/^\"", 0, 1},
    {0xF0, 'd', "-", 0, 0},      {0xF1, 'n', "~", 0, 0},      {0xF2, 'o', "`/^~\"", 0, 1},
    {0xF8, 'o', "|", 0, 0},      {0xF9, 'u', "`/^\"", 0, 1},  {0xFD, 'y', "/", 0, 0},
    {0xFE, 'd', "|", 0, 0},      {0xFF, 'y', "\"", 0, 0},
};

constexpr bool IsPlainVowel(int c) {
  switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case 'a': case 'e': case 'i': case 'o': case 'u':
      return true;
    default:
      return false;
  }
}

constexpr std::array<SCharInfo, 256> BuildCharInfo() {
  std::array<SCharInfo, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<uint8_t>(c);
    table[c] = {code, code, ' ', static_cast<uint8_t>(c >= 'A' && c <= 'Z'),
                static_cast<uint8_t>(IsPlainVowel(c))};
  }
  for (const SLetterRun& run : kLetterRuns) {
    for (int i = 0; run.marks[i] != '\0'; ++i) {
      const int c = run.first + i;
      table[c] = {static_cast<uint8_t>(c), static_cast<uint8_t>(run.base),
                  static_cast<uint8_t>(run.marks[i]), run.upper, run.vowel};
    }
  }
  return table;
}

constexpr std::array<SCharInfo, 256> kInfo = BuildCharInfo();

// The letters in sort order: each plain letter, its accented forms and
// ligatures, then the same for its capital (a á à â ã ä å A Á À Â Ã Ä Å æ Æ
// b B ...). Codes 0x00-0x40 come before them and every other code after
// them in ascending order, which puts × and ÷ just before ÿ at the end.
constexpr uint8_t kLetterSequence[] = {
    0x61, 0xE1, 0xE0, 0xE2, 0xE3, 0xE4, 0xE5, 0x41, 0xC1, 0xC0, 0xC2, 0xC3, 0xC4, 0xC5,
    0xE6, 0xC6,                                                  // a A æ Æ
    0x62, 0x42,                                                  // b
    0x63, 0x43, 0xE7, 0xC7,                                      // c ç
    0x64, 0x44, 0xFE, 0xDE, 0xF0, 0xD0,                          // d þ ð
    0x65, 0xE9, 0xE8, 0xEA, 0xEB, 0x45, 0xC9, 0xC8, 0xCA, 0xCB,  // e
    0x66, 0x46, 0x67, 0x47, 0x68, 0x48,                          // f g h
    0x69, 0xED, 0xEC, 0xEE, 0xEF, 0x49, 0xCD, 0xCC, 0xCE, 0xCF,  // i
    0x6A, 0x4A, 0x6B, 0x4B, 0x6C, 0x4C, 0x6D, 0x4D,              // j k l m
    0x6E, 0x4E, 0xF1, 0xD1,                                      // n ñ
    0x6F, 0xF3, 0xF2, 0xF4, 0xF5, 0xF6, 0x4F, 0xD3, 0xD2, 0xD4, 0xD5, 0xD6,
    0xF8, 0xD8, 0x9C, 0x8C,                                      // o ø œ
    0x70, 0x50, 0x71, 0x51, 0x72, 0x52,                          // p q r
    0x73, 0xDF, 0x53,                                            // s ß S
    0x74, 0x54,                                                  // t
    0x75, 0xFA, 0xF9, 0xFB, 0xFC, 0x55, 0xDA, 0xD9, 0xDB, 0xDC,  // u
    0x76, 0x56, 0x77, 0x57, 0x78, 0x58,                          // v w x
    0x79, 0xFD, 0x59, 0xDD,                                      // y ý
    0x7A, 0x5A,                                                  // z
};

constexpr ByteTable BuildCollationOrder() {
  ByteTable order{};
  bool placed[256] = {};
  std::size_t next = 0;
  for (int c = 0; c <= 0x40; ++c) {
    order[next++] = static_cast<uint8_t>(c);
    placed[c] = true;
  }
  for (uint8_t c : kLetterSequence) {
    order[next++] = c;
    placed[c] = true;
  }
  for (int c = 0; c < 256; ++c) {
    if (!placed[c]) order[next++] = static_cast<uint8_t>(c);
  }
  return order;
}

constexpr ByteTable kOrder = BuildCollationOrder();

constexpr bool IsPermutation(const ByteTable& order) {
  bool seen[256] = {};
  for (uint8_t c : order) {
    if (seen[c]) return false;
    seen[c] = true;
  }
  return true;
}
static_assert(IsPermutation(kOrder), "every code must have exactly one place in the sort order");

constexpr ByteTable BuildCollationWeights() {
  ByteTable weights{};
  for (int position = 0; position < 256; ++position) {
    weights[kOrder[position]] = static_cast<uint8_t>(position);
  }
  return weights;
}

constexpr ByteTable kWeights = BuildCollationWeights();

constexpr uint8_t UpperAt(int c) { return kUpper[c]; }
constexpr uint8_t LowerAt(int c) { return kLower[c]; }
constexpr SCharInfo InfoAt(int c) { return kInfo[c]; }
constexpr uint8_t OrderAt(int c) { return kOrder[c]; }
constexpr uint8_t WeightAt(int c) { return kWeights[c]; }

}  // namespace

// The exported tables are plain arrays; these macros write out all 256
// initialisers so that they stay constant expressions.
#define WB_EXPAND4(F, n) F(n), F(n + 1), F(n + 2), F(n + 3)
#define WB_EXPAND16(F, n) WB_EXPAND4(F, n), WB_EXPAND4(F, n + 4), WB_EXPAND4(F, n + 8), WB_EXPAND4(F, n + 12)
#define WB_EXPAND64(F, n) \
  WB_EXPAND16(F, n), WB_EXPAND16(F, n + 16), WB_EXPAND16(F, n + 32), WB_EXPAND16(F, n + 48)
#define WB_EXPAND256(F) WB_EXPAND64(F, 0), WB_EXPAND64(F, 64), WB_EXPAND64(F, 128), WB_EXPAND64(F, 192)

constinit const uint8_t UpperCaseTable[256] = {WB_EXPAND256(UpperAt)};
constinit const uint8_t LowerCaseTable[256] = {WB_EXPAND256(LowerAt)};
constinit const SCharInfo CharInfoTable[256] = {WB_EXPAND256(InfoAt)};
constinit const uint8_t CollationOrder[256] = {WB_EXPAND256(OrderAt)};
constinit const uint8_t CollationWeights[256] = {WB_EXPAND256(WeightAt)};

#undef WB_EXPAND256
#undef WB_EXPAND64
#undef WB_EXPAND16
#undef WB_EXPAND4

void InitCharacterTables() {}
