/*
 * Holds inflection tables as a fixed header plus separately allocated byte blocks, and checks that
 * what they contain is consistent. ReadInflectionCounts takes signed entry counts from the header,
 * and GetBlockByteSize turns a count into the exact byte size its block must have. The image's
 * getters read version and part-of-speech fields straight from the header bytes, giving zero or
 * empty text for an index or length out of range. CheckInflectionTables then follows the
 * references from class bases to groups, groups to rows, rows to stems and endings, and those to
 * the text pool, refusing the image at the first one that points outside its target.
 */
#include "morphology/InflectionTableImage.h"

#include <cassert>
#include <cstring>
#include <new>

#include "base/strings/ByteCoding.h"

// --- CTableBlock -----------------------------------------------------------

bool CTableBlock::Allocate(uint32_t capacity) {
  // The old data goes first, so a failed allocation leaves the block empty rather than with its
  // former contents. On success the bytes are zeroed and the size stays 0 until SetSize is called.
  Free();
  // Never a zero-byte allocation: an empty block still counts as allocated.
  data_ = new (std::nothrow) uint8_t[capacity == 0 ? 1 : capacity]();
  if (data_ == nullptr) return false;
  capacity_ = capacity;
  return true;
}

void CTableBlock::Free() {
  delete[] data_;
  data_ = nullptr;
  capacity_ = size_ = 0;
}

// The size is the used part of the capacity. Debug builds stop on a size that is too large; with
// asserts off it is clamped, so 20 asked of a block of 16 gives 16.
void CTableBlock::SetSize(uint32_t size) {
  assert(size <= capacity_);
  size_ = size <= capacity_ ? size : capacity_;
}

// --- Counts and block sizes -------------------------------------------------

SInflectionCounts ReadInflectionCounts(const uint8_t* header, uint32_t size) {
  assert(header != nullptr && size >= kVerHeaderSize);
  // Repeats the assert's condition for builds where asserts are compiled out, because the reads
  // below do no bounds checks of their own.
  if (header == nullptr || size < kVerHeaderSize) return SInflectionCounts();
  auto at = [header](uint32_t offset) {
    // Going through int16_t keeps the sign: stored 0xFFFF becomes -1, not 65535, which lets
    // AreCountsValid refuse it.
    return static_cast<int32_t>(static_cast<int16_t>(GetUInt16Unchecked(header + offset)));
  };
  SInflectionCounts counts;
  counts.classEntries = at(kVerClassEntriesOffset);
  counts.groupEntries = at(kVerGroupEntriesOffset);
  counts.rows = at(kVerRowCountOffset);
  counts.stemEntries = at(kVerStemEntriesOffset);
  counts.endingEntries = at(kVerEndingEntriesOffset);
  counts.poolBytes = at(kVerPoolBytesOffset);
  counts.spare = at(kVerSpareCountOffset);
  counts.endingRules = at(kVerEndingRulesOffset);
  return counts;
}

// The spare count is left out on purpose of the test's result: a negative one does not make the
// counts invalid.
bool AreCountsValid(const SInflectionCounts& counts) {
  return counts.classEntries >= 0 && counts.groupEntries >= 0 && counts.rows >= 0 &&
         counts.stemEntries >= 0 && counts.endingEntries >= 0 && counts.poolBytes >= 0 &&
         counts.endingRules >= 0;
}

uint32_t GetBlockByteSize(const SInflectionCounts& counts, ETableBlock block) {
  auto size = [](int32_t count, uint32_t entrySize) {
    // A negative count gives 0 bytes; cast directly to unsigned it would become a huge size.
    return count > 0 ? static_cast<uint32_t>(count) * entrySize : 0u;
  };
  switch (block) {
    case kBlockClassBases: return size(counts.classEntries, kClassBaseEntrySize);
    case kBlockGroups: return size(counts.groupEntries, kGroupEntrySize);
    case kBlockRows: return size(counts.rows, kRowEntrySize);
    case kBlockStems: return size(counts.stemEntries, kStemEntrySize);
    case kBlockEndingSources: return size(counts.endingEntries, kEndingSourceSize);
    case kBlockPool: return size(counts.poolBytes, 1);
    case kBlockEndingRules: return size(counts.endingRules, kEndingRuleSize);
    case kBlockCount: break;
  }
  return 0;
}

// Slack is extra to GetBlockByteSize, and CheckBlockSizes compares against the size without it, so
// a block's reported size must not include these bytes.
uint32_t GetBlockSlack(ETableBlock block) {
  switch (block) {
    case kBlockGroups: return 48;
    case kBlockEndingSources:
    case kBlockPool: return 16;
    default: return 0;
  }
}

// --- CInflectionTableImage --------------------------------------------------

CInflectionTableImage::CInflectionTableImage() {
  std::memset(header_, 0, sizeof header_);
}

namespace {

// Does no range check; callers keep partOfSpeech below kVerPartOfSpeechCount, or the offset would
// run past the records.
uint32_t PartOfSpeechRecord(uint8_t partOfSpeech) {
  return kVerPartOfSpeechOffset + kVerPartOfSpeechRecordSize * partOfSpeech;
}

}  // namespace

CRefString CInflectionTableImage::GetVersion() const {
  const uint32_t length = header_[0];
  // The first byte is the text's length. One above the maximum yields empty text instead of a read
  // beyond the field.
  if (length > kVerVersionMaxLength) return CRefString();
  return CRefString::FromBytes(reinterpret_cast<const char*>(header_ + 1), length);
}

uint16_t CInflectionTableImage::GetClassBase(uint8_t partOfSpeech) const {
  if (partOfSpeech >= kVerPartOfSpeechCount) return 0;
  return GetUInt16Unchecked(header_ + PartOfSpeechRecord(partOfSpeech));
}

uint16_t CInflectionTableImage::GetClassCount(uint8_t partOfSpeech) const {
  if (partOfSpeech >= kVerPartOfSpeechCount) return 0;
  return GetUInt16Unchecked(header_ + PartOfSpeechRecord(partOfSpeech) + kVerClassCountOffset);
}

CRefString CInflectionTableImage::GetClassNames(uint8_t partOfSpeech) const {
  if (partOfSpeech >= kVerPartOfSpeechCount) return CRefString();
  const uint8_t* field = header_ + PartOfSpeechRecord(partOfSpeech) + kVerClassNamesOffset;
  const uint32_t length = field[0];
  if (length > kVerClassNamesMaxLength) return CRefString();
  return CRefString::FromBytes(reinterpret_cast<const char*>(field + 1), length);
}

// Header, counts, blocks and vectors are reset together, since counts left over from an earlier
// table would no longer describe the freed blocks.
void CInflectionTableImage::Clear() {
  std::memset(header_, 0, sizeof header_);
  counts_ = SInflectionCounts();
  for (CTableBlock& block : blocks_) block.Free();
  vectors_.Clear();
}

// --- CheckInflectionTables --------------------------------------------------

namespace {

// Entry numbers are 1-based: with a count of 5, 1 to 5 pass while 0 and 6 fail.
bool IsNumberIn(uint16_t value, int32_t count) {
  return value >= 1 && static_cast<int32_t>(value) <= count;
}

// 0 and 0xFFFF name nothing; any other value must number an entry.
bool IsReferenceOrNone(uint16_t value, int32_t count) {
  return value == 0 || value == kNoEntry || IsNumberIn(value, count);
}

bool IsPoolReferenceInside(uint16_t reference, int32_t poolBytes) {
  // The end may coincide with the pool's end: offset 10 with length 4 needs at least 14 pool
  // bytes. The cast relies on poolBytes having been found non-negative by CheckBlockSizes.
  return PoolTextOffset(reference) + PoolTextLength(reference) <= static_cast<uint32_t>(poolBytes);
}

bool CheckHeaderTexts(const CInflectionTableImage& image) {
  if (image.GetHeader()[0] > kVerVersionMaxLength) return false;
  for (uint8_t pos = 0; pos < kVerPartOfSpeechCount; ++pos) {
    const uint8_t* record = image.GetHeader() + PartOfSpeechRecord(pos);
    if (record[kVerClassNamesOffset] > kVerClassNamesMaxLength) return false;
    if (GetUInt16Unchecked(record + kVerClassCountOffset) > 254) return false;
  }
  return true;
}

bool CheckBlockSizes(const CInflectionTableImage& image) {
  const SInflectionCounts& counts = image.Counts();
  if (!AreCountsValid(counts)) return false;
  for (uint32_t b = 0; b < kBlockCount; ++b) {
    const auto block = static_cast<ETableBlock>(b);
    // Sizes must match exactly; a block that is too long is refused just like one that is too
    // short.
    if (image.Block(block).GetSize() != GetBlockByteSize(counts, block)) return false;
  }
  return true;
}

bool CheckClassesAndGroups(const CInflectionTableImage& image) {
  const SInflectionCounts& counts = image.Counts();
  const CTableBlock& bases = image.Block(kBlockClassBases);
  for (int32_t k = 0; k < counts.classEntries; ++k) {
    // Read as signed, so stored values from 0x8000 up turn negative and are refused. A base equal
    // to the group count is still accepted, unlike a larger one.
    const auto base = static_cast<int16_t>(bases.ReadUInt16(2u * k, 0xFFFF));
    if (base < 0 || base > counts.groupEntries) return false;
  }
  const CTableBlock& groups = image.Block(kBlockGroups);
  for (int32_t i = 0; i < counts.groupEntries; ++i) {
    const uint16_t row = groups.ReadUInt16(2u * i, kNoEntry);
    if (row != kGroupHasNoRow && row != kGroupHasNoForms && !IsNumberIn(row, counts.rows)) {
      return false;
    }
  }
  return true;
}

bool CheckRows(const CInflectionTableImage& image) {
  const SInflectionCounts& counts = image.Counts();
  const CTableBlock& rows = image.Block(kBlockRows);
  for (int32_t r = 0; r < counts.rows; ++r) {
    const uint32_t at = kRowEntrySize * static_cast<uint32_t>(r);
    if (!IsReferenceOrNone(rows.ReadUInt16(at, 1), counts.stemEntries)) return false;
    // Value 0 of a row is its stem reference, values 1 to 6 are ending references, each two bytes
    // wide; value 3, for instance, lies 6 bytes into the row.
    for (uint32_t v = 1; v <= 6; ++v) {
      if (!IsReferenceOrNone(rows.ReadUInt16(at + 2 * v, 1), counts.endingEntries)) return false;
    }
    // The fallback numbers another row of this same block, or none. Only its range is checked, not
    // whether following fallbacks comes to an end.
    const uint16_t fallback = rows.ReadUInt16(at + 2 * kRowFallbackValue, 1);
    if (!IsReferenceOrNone(fallback, counts.rows)) return false;
  }
  return true;
}

bool CheckTexts(const CInflectionTableImage& image) {
  const SInflectionCounts& counts = image.Counts();
  const CTableBlock& stems = image.Block(kBlockStems);
  for (int32_t j = 0; j < counts.stemEntries; ++j) {
    if (!IsPoolReferenceInside(stems.ReadUInt16(2u * j, 0xFFFF), counts.poolBytes)) return false;
  }
  const CTableBlock& endings = image.Block(kBlockEndingSources);
  for (int32_t m = 0; m < counts.endingEntries; ++m) {
    const uint32_t at = kEndingSourceSize * static_cast<uint32_t>(m);
    // This stem number is a single byte, and 0 passes as well as 1 up to the stem count.
    if (endings.ReadByte(at + 1, 0xFF) > counts.stemEntries) return false;
    if (!IsPoolReferenceInside(endings.ReadUInt16(at + 2, 0xFFFF), counts.poolBytes)) return false;
  }
  const CTableBlock& rules = image.Block(kBlockEndingRules);
  for (int32_t h = 0; h < counts.endingRules; ++h) {
    // Each rule starts with a length byte, which is held to the maximum text length.
    if (rules.ReadByte(kEndingRuleSize * static_cast<uint32_t>(h), 0xFF) >
        kEndingRuleTextMaxLength) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The order matters: the block sizes are matched to the counts before the later checks use those
// counts as loop limits and index the blocks with them. The first failure ends the check.
bool CheckInflectionTables(const CInflectionTableImage& image) {
  return CheckHeaderTexts(image) && CheckBlockSizes(image) && CheckClassesAndGroups(image) &&
         CheckRows(image) && CheckTexts(image);
}
