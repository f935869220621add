// The layout of a flat dictionary file, shared by its reader
// (FlatDictionaryFile.h) and its writer (FlatDictionaryWriter.h), so that
// the two cannot drift apart. Every number is little-endian.
//
//   header (3164 bytes) | level 1: N entries of 14 bytes
//   | level 2: M blocks of N entries of 16 bytes
//   | level 3: front-coded key blocks of N entries, L bytes, from A
//   | records, from A + L
//
// Keys are at most 40 bytes, ordered by unsigned bytes, the shorter first
// when one is a prefix of the other. Index levels 1 and 2 hold the first
// key of the block they name cut to 11 bytes. Every block holds N entries;
// the entries after the last real one are filler whose keys are all 0xFF,
// so that they sort after every real key (which therefore never begins
// with 0xFF).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/strings/ByteCoding.h"

// The records flag: what the records of a file are.
enum EFlatRecordKind : uint8_t {
  // Companion-index records: their bytes up to and including the first
  // zero; a level-3 block starts with a 24-bit base that the 16-bit record
  // offsets of its entries are added to.
  kFlatCompanionRecords = 0,
  // Main-dictionary records: a length, then that many bytes in the nibble
  // code of the header's character table; 24-bit record offsets.
  kFlatEntryRecords = 1,
};

namespace flat_format {

// The header.
constexpr uint32_t kHeaderSize = 3164;
constexpr char kVersionText[] = "7.00 Dictionary";
constexpr uint32_t kVersionLength = sizeof kVersionText - 1;  // 15, counted
constexpr uint32_t kEntryCountOffset = 16;
constexpr uint32_t kDescriptionOffset = 20;
constexpr uint32_t kMaxDescriptionLength = 41;  // a counted string in 42 bytes
constexpr uint32_t kBlockSizeOffset = 124;
constexpr uint32_t kLevel2CountOffset = 126;
constexpr uint32_t kLevel3SizeOffset = 128;
constexpr uint32_t kCodeTableOffset = 134;
constexpr uint32_t kAbbreviationsOffset = 164;
constexpr uint32_t kAbbreviationsFieldSize = 3000;  // the list and its zero

// The index.
constexpr uint32_t kMaxBlockSize = 255;     // N, entries per block
constexpr uint32_t kMaxLevel2Blocks = 255;  // M; a level-1 entry names one in a byte
constexpr uint32_t kLevel1EntrySize = 14;
constexpr uint32_t kLevel2EntrySize = 16;
constexpr uint32_t kMaxIndexKeyLength = 11;  // counted in bytes 0 to 11
constexpr uint32_t kLevel1BlockNumberOffset = 12;
constexpr uint32_t kLevel2BlockOffsetOffset = 12;
constexpr uint32_t kMaxKeyLength = 40;
constexpr uint8_t kFillerByte = 0xFF;
// The key the first entry of a level-3 block shares its prefix with.
constexpr uint8_t kFirstPreviousKey = ' ';
constexpr uint32_t kCompanionBaseSize = 3;    // the 24-bit base
constexpr uint32_t kCompanionOffsetSize = 2;  // added to the base
constexpr uint32_t kEntryOffsetSize = 3;      // 24-bit
constexpr uint32_t kMaxEntryRecordOffset = 0xFFFFFF;
constexpr uint32_t kMaxCompanionBase = 0xFFFFFF;
constexpr uint32_t kMaxCompanionDelta = 0xFFFF;

// The records.
constexpr uint32_t kMaxRecordLength = 16384;  // after decoding
// A length below this takes one byte; a longer one two: the low 7 bits
// with bit 7 set, then the length shifted right by 7.
constexpr uint32_t kShortRecordLength = 128;

// The nibble code: a nibble below 15 is table character 0 to 14; 15 and a
// nibble b below 15 is table character 15 + b; 15, 15 and two nibbles h,
// l are the byte 16h + l. High nibble first; every record starts on a byte.
constexpr uint32_t kCodeTableSize = 30;
constexpr uint32_t kOneNibbleCodes = 15;
constexpr uint8_t kEscapeNibble = 15;

// The order of keys: byte order with the shorter key first when one is a
// prefix of the other; below 0, 0 or above 0.
inline int CompareKeys(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
  const uint32_t common = std::min(aLength, bLength);
  const int order = common == 0 ? 0 : std::memcmp(a, b, common);
  if (order != 0) return order;
  if (aLength == bLength) return 0;
  return aLength < bLength ? -1 : 1;
}

}  // namespace flat_format
