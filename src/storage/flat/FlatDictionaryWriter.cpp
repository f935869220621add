/*
 * Collects keys with their records in key order and builds the bytes of a flat dictionary file
 * from them in memory. Add checks each pair and appends it to two byte pools, keys_ and records_,
 * while entries_ keeps the positions; AddEntry gets there by way of a record store. Build picks
 * the block size, codes the records, front-codes the key blocks with the record offsets and puts
 * the header and two index levels in front. Write stores that image in a file. The first refusal
 * stays in status_ and message_, and setters, additions and builds after it return false.
 */
#include "storage/flat/FlatDictionaryWriter.h"

#include <algorithm>
#include <cstring>

#include "base/strings/ByteCoding.h"
#include "base/files/OpenByRole.h"
#include "base/files/Stream.h"
#include "storage/TableStatus.h"

using namespace flat_format;

namespace {

// The most entries any block size can address: 255 cubed.
constexpr uint64_t kMaxEntries =
    static_cast<uint64_t>(kMaxBlockSize) * kMaxBlockSize * kMaxBlockSize;
// File positions are 32-bit signed.
constexpr uint64_t kMaxFileSize = INT32_MAX;
// As long as a key may be, so one array serves both the key blocks, which take all 40 bytes, and
// the index fields, which take 11.
constexpr uint8_t kFillerKey[kMaxKeyLength] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The record the filler entries of an empty file point at: a main
// dictionary entry without readings (length word 4, count 0, the final
// zero), or an empty companion record.
constexpr uint8_t kEmptyEntryRecord[] = {4, 0, 0, 0};
constexpr uint8_t kEmptyCompanionRecord[] = {0};

// The result never exceeds either length, so the tail that BuildKeyBlocks stores is at worst
// empty. "HOUSE" and "HOUSES" share 5.
uint32_t SharedPrefix(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
  uint32_t shared = 0;
  while (shared < aLength && shared < bLength && a[shared] == b[shared]) ++shared;
  return shared;
}

// The value is cut to 32 bits, which is enough for the entry numbers, lengths and limits printed
// here.
CRefString Decimal(uint64_t value) {
  return CRefString::FromUnsigned(static_cast<uint32_t>(value), 0, 0, ' ');
}

// Appends nibbles, high nibble first.
class CNibbleWriter {
 public:
  explicit CNibbleWriter(std::vector<uint8_t>& out) : out_(out) {}
  // Put(3) appends 0x30 and Put(10) then turns it into 0x3A. Nothing else may append to the vector
  // between the two halves, because the second goes into whatever byte is last. The nibble must be
  // below 16.
  void Put(uint8_t nibble) {
    if (high_) {
      out_.push_back(static_cast<uint8_t>(nibble << 4));
    } else {
      out_.back() = static_cast<uint8_t>(out_.back() | nibble);
    }
    high_ = !high_;
  }

 private:
  std::vector<uint8_t>& out_;
  // True when the next nibble opens a new byte.
  bool high_ = true;
};

// Appends one record in the nibble code: its length, then its characters;
// the last one, always the record's zero, as table character 0 (the reader
// puts a zero there whatever it reads). A half byte left at the end is 0.
// REQUIRES: 1 <= length <= the record limit; code[c] is c's table position,
// or kCodeTableSize for a byte the table lacks.
void AppendCoded(const uint8_t* record, uint32_t length, const uint8_t* code,
                 std::vector<uint8_t>& out) {
  if (length < kShortRecordLength) {
    out.push_back(static_cast<uint8_t>(length));
  } else {
    // The length counts the decoded bytes, the final zero included, not the nibbles. A length of
    // 300 gives 0xAC (300 & 127 = 44, plus 128) and then 2; the limit of 16384 gives 128 as second
    // byte, which still fits.
    out.push_back(static_cast<uint8_t>((length & (kShortRecordLength - 1)) | kShortRecordLength));
    out.push_back(static_cast<uint8_t>(length >> 7));
  }
  CNibbleWriter nibbles(out);
  // Stops before the final zero, which is written apart below.
  for (uint32_t i = 0; i + 1 < length; ++i) {
    const uint8_t position = code[record[i]];
    // Position 4 becomes the nibble 4, position 20 becomes 15 and 5, and a byte 0x41 outside the
    // table becomes 15, 15, 4 and 1.
    if (position < kOneNibbleCodes) {
      nibbles.Put(position);
    } else if (position < kCodeTableSize) {
      nibbles.Put(kEscapeNibble);
      // At most 29 - 15 = 14, so this second nibble is never 15 and cannot be taken for the start
      // of a raw byte.
      nibbles.Put(static_cast<uint8_t>(position - kOneNibbleCodes));
    } else {
      nibbles.Put(kEscapeNibble);
      nibbles.Put(kEscapeNibble);
      nibbles.Put(static_cast<uint8_t>(record[i] >> 4));
      nibbles.Put(static_cast<uint8_t>(record[i] & 0x0F));
    }
  }
  nibbles.Put(0);
}

}  // namespace

CFlatDictionaryWriter::CFlatDictionaryWriter(EFlatRecordKind kind) : kind_(kind) {}

// Keeps the first failure and ignores later ones, so the message tells what went wrong at the
// start. The false result lets callers return the call directly.
bool CFlatDictionaryWriter::Refuse(int32_t status, const CRefString& message) {
  if (status_ == 0) {
    status_ = status;
    message_ = message;
  }
  return false;
}

// Numbers the entry about to be added, counting from 1, so it has to be called before the entry is
// appended.
CRefString CFlatDictionaryWriter::NameNext(const CRefString& key) const {
  return "entry " + Decimal(entries_.size() + 1) + " \"" + key + "\": ";
}

// The result points into keys_ and is good until keys_ next grows. REQUIRES: index is below the
// number of entries.
CFlatDictionaryWriter::SKey CFlatDictionaryWriter::KeyOf(uint32_t index) const {
  const SEntry& entry = entries_[index];
  return SKey{keys_.data() + entry.keyOffset, entry.keyLength};
}

// ---------------------------------------------------------------------------
// Settings and entries.

bool CFlatDictionaryWriter::SetDescription(const CRefString& description) {
  if (status_ != 0) return false;
  if (description.GetLength() > kMaxDescriptionLength) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS,
                  "the description is longer than " + Decimal(kMaxDescriptionLength) + " bytes");
  }
  description_ = description;
  return true;
}

bool CFlatDictionaryWriter::SetAbbreviations(const CRefString& abbreviations) {
  if (status_ != 0) return false;
  const uint32_t length = abbreviations.GetLength();
  // Equality is refused too: 2999 bytes of text leave room for the zero that ends the field.
  if (length >= kAbbreviationsFieldSize) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS, "the abbreviation list is longer than " +
                                                Decimal(kAbbreviationsFieldSize - 1) + " bytes");
  }
  // The list ends at its first zero in the file, so one inside it would cut it short.
  if (std::memchr(abbreviations.GetText(), 0, length) != nullptr) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS, "the abbreviation list holds a zero byte");
  }
  abbreviations_ = abbreviations;
  return true;
}

bool CFlatDictionaryWriter::SetBlockSize(uint32_t blockSize) {
  if (status_ != 0) return false;
  // A size of 0 passes and leaves the choice to ChooseBlockSize.
  if (blockSize > kMaxBlockSize) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS,
                  "a block size of " + Decimal(blockSize) + " is above " + Decimal(kMaxBlockSize));
  }
  blockSize_ = blockSize;
  return true;
}

bool CFlatDictionaryWriter::CheckRecord(const CRefString& key, const uint8_t* record,
                                        uint32_t length) {
  // Tested first, because record[length - 1] below needs at least one byte.
  if (length == 0) return Refuse(TBL_BAD_WRITE_PARAMETERS, NameNext(key) + "the record is empty");
  if (length > kMaxRecordLength) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS, NameNext(key) + "the record of " + Decimal(length) +
                                                " bytes is longer than " +
                                                Decimal(kMaxRecordLength) + " bytes");
  }
  if (record[length - 1] != 0) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS,
                  NameNext(key) + "the record does not end in a zero byte");
  }
  // A companion record ends at its first zero byte.
  if (kind_ == kFlatCompanionRecords && std::memchr(record, 0, length - 1) != nullptr) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS,
                  NameNext(key) + "the record holds a zero byte before its end");
  }
  // Zeros inside a main-dictionary record are allowed, as its stored length marks its end.
  return true;
}

bool CFlatDictionaryWriter::Add(const CRefString& key, const uint8_t* record, uint32_t length) {
  // Every check is made before the three vectors change, so a refused entry leaves nothing behind
  // in them.
  if (status_ != 0) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(key.GetText());
  const uint32_t keyLength = key.GetLength();
  // Comes before the filler test, which reads the first byte of the key.
  if (keyLength == 0) return Refuse(TBL_BAD_WRITE_PARAMETERS, NameNext(key) + "the key is empty");
  if (keyLength > kMaxKeyLength) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS, NameNext(key) + "the key is longer than " +
                                                Decimal(kMaxKeyLength) + " characters");
  }
  if (bytes[0] == kFillerByte) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS,
                  NameNext(key) + "the key begins with the byte 0xFF, which marks filler entries");
  }
  // Comparing with the last entry is enough: as each addition passes this test, the whole list
  // stays sorted, as the front coding and the index need.
  if (!entries_.empty()) {
    const SKey previous = KeyOf(static_cast<uint32_t>(entries_.size() - 1));
    const int order = CompareKeys(bytes, keyLength, previous.data, previous.length);
    const CRefString previousText =
        CRefString::FromBytes(reinterpret_cast<const char*>(previous.data), previous.length);
    if (order < 0) {
      return Refuse(
          TBL_BAD_ADDKEY_PARAMETERS,
          NameNext(key) + "the key sorts before the key before it, \"" + previousText + "\"");
    }
    // Equal keys pass when allowEqualKeys_ is set; keys out of order are refused either way.
    if (order == 0 && !allowEqualKeys_) {
      return Refuse(TBL_KEY_ALREADY_EXISTS, NameNext(key) + "the key is given twice");
    }
  }
  if (!CheckRecord(key, record, length)) return false;
  if (entries_.size() >= kMaxEntries) {
    return Refuse(TBL_INDEX_FULL, NameNext(key) + "the index cannot address more than " +
                                      Decimal(kMaxEntries) + " entries");
  }
  // The pool sizes are read before the bytes go in, so they are the start positions. With "ABLE"
  // and "ABOUT" as first keys, their offsets are 0 and 4.
  entries_.push_back(SEntry{static_cast<uint32_t>(keys_.size()), keyLength,
                            static_cast<uint32_t>(records_.size()), length});
  keys_.insert(keys_.end(), bytes, bytes + keyLength);
  records_.insert(records_.end(), record, record + length);
  return true;
}

bool CFlatDictionaryWriter::AddEntry(CDict700RecordStore& store, const CEntryWordHandle& entry) {
  if (status_ != 0) return false;
  store.SetEntry(entry);
  // The key is made before the other checks so that their messages can name the entry.
  CRefString key;
  store.MakeKey(key);
  if (kind_ != kFlatEntryRecords) {
    return Refuse(TBL_BAD_WRITE_PARAMETERS,
                  NameNext(key) + "a companion index holds no dictionary entries");
  }
  if (!store.Encode()) {
    const int32_t failure = store.TakeStatus();
    if (failure == TBL_MEMORY) return Refuse(TBL_MEMORY, NameNext(key) + "out of memory");
    return Refuse(
        TBL_BAD_WRITE_PARAMETERS,
        NameNext(key) + "the entry cannot be coded: a text over 255 bytes or too many readings");
  }
  // Add copies the key and the record into the pools, so the caller may clear the store and use it
  // for the next entry.
  return Add(key, store.GetBuffer(), store.GetRecordLength());
}

// ---------------------------------------------------------------------------
// Building.

bool CFlatDictionaryWriter::ChooseBlockSize(uint32_t& blockSize) {
  const uint64_t count = entries_.size();
  // Three levels of N choices reach N cubed entries: 100 is enough for 1,000,000 entries, but not
  // for 1,000,001. The product is taken in 64 bits.
  const auto fits = [count](uint64_t n) { return n * n * n >= count; };
  // A size set by the caller is used or refused, but not replaced by a larger one.
  if (blockSize_ != 0) {
    blockSize = blockSize_;
    if (fits(blockSize)) return true;
    return Refuse(TBL_INDEX_FULL, Decimal(count) + " entries do not fit an index of blocks of " +
                                      Decimal(blockSize) + " entries");
  }
  blockSize = kMinChosenBlockSize;
  while (!fits(blockSize) && blockSize < kMaxBlockSize) ++blockSize;
  // Asked again because the loop also ends at the largest size, whether that fits or not.
  if (fits(blockSize)) return true;
  return Refuse(TBL_INDEX_FULL, Decimal(count) + " entries do not fit the index");
}

// The 30 bytes most frequent in the records (their final zeros, which are
// coded apart, not counted); bytes that never occur fill the rest in
// ascending order, so the table holds 30 different bytes.
void CFlatDictionaryWriter::BuildCodeTable(uint8_t* table) const {
  uint64_t counts[256] = {};
  for (const SEntry& entry : entries_) {
    const uint8_t* record = records_.data() + entry.recordOffset;
    // Leaves out the last byte of each record, just as AppendCoded does, so the counts match what
    // is really coded.
    for (uint32_t i = 0; i + 1 < entry.recordLength; ++i) ++counts[record[i]];
  }
  uint8_t order[256];
  for (uint32_t i = 0; i < 256; ++i) order[i] = static_cast<uint8_t>(i);
  // Position decides the cost: the first 15 bytes take one nibble each, the next 15 take two.
  // Stability on top of the ascending start lets the lower byte win a tie.
  std::stable_sort(order, order + 256,
                   [&counts](uint8_t a, uint8_t b) { return counts[a] > counts[b]; });
  std::memcpy(table, order, kCodeTableSize);
}

bool CFlatDictionaryWriter::BuildRecords(const uint8_t* table, std::vector<uint8_t>& area,
                                         std::vector<uint32_t>& offsets) {
  uint8_t code[256];
  // Presets every byte to "not in the table"; the loop below then enters the position of each byte
  // that is.
  std::memset(code, kCodeTableSize, sizeof code);
  // Runs backwards so that the lowest position wins if a byte stands in the table more than once.
  for (uint32_t i = kCodeTableSize; i > 0; --i) code[table[i - 1]] = static_cast<uint8_t>(i - 1);

  const auto append = [&](const uint8_t* record, uint32_t length) {
    if (kind_ == kFlatEntryRecords) {
      AppendCoded(record, length, code, area);
    } else {
      area.insert(area.end(), record, record + length);
    }
  };
  offsets.reserve(entries_.size() + 1);
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const SEntry& entry = entries_[i];
    // Tests where a record starts, not where it ends, so the last one may run past the limit.
    // Companion files have limits on base and distance instead, which BuildKeyBlocks checks.
    if (kind_ == kFlatEntryRecords && area.size() > kMaxEntryRecordOffset) {
      const SKey key = KeyOf(i);
      return Refuse(TBL_INDEX_FULL,
                    "entry " + Decimal(i + 1) + " \"" +
                        CRefString::FromBytes(reinterpret_cast<const char*>(key.data), key.length) +
                        "\": the records before it pass the 16 MB that record offsets reach");
    }
    offsets.push_back(static_cast<uint32_t>(area.size()));
    append(records_.data() + entry.recordOffset, entry.recordLength);
  }
  // Without entries there is still one record and one offset, because BuildKeyBlocks takes
  // offsets.back() and its filler entries need a record to point at.
  if (entries_.empty()) {
    offsets.push_back(0);
    if (kind_ == kFlatEntryRecords) {
      append(kEmptyEntryRecord, sizeof kEmptyEntryRecord);
    } else {
      append(kEmptyCompanionRecord, sizeof kEmptyCompanionRecord);
    }
  }
  return true;
}

// Level 3: blocks of N entries, each key front-coded against the one before
// it (the first against a blank), filler after the last entry.
bool CFlatDictionaryWriter::BuildKeyBlocks(uint32_t blockSize, const std::vector<uint32_t>& offsets,
                                           std::vector<uint8_t>& area,
                                           std::vector<uint32_t>& blockOffsets) {
  const uint32_t count = static_cast<uint32_t>(entries_.size());
  // Rounds up: 250 entries in blocks of 100 give (250 + 99) / 100 = 3. An empty file still gets
  // one block, all filler.
  const uint32_t blocks = std::max<uint32_t>(1, (count + blockSize - 1) / blockSize);
  // Filler shares the record of the last real entry. In a companion file its distance from the
  // base is therefore the same as that entry's, so filler cannot break the 64 KB limit by itself.
  const uint32_t fillerOffset = offsets.back();
  for (uint32_t block = 0; block < blocks; ++block) {
    blockOffsets.push_back(static_cast<uint32_t>(area.size()));
    const uint32_t first = block * blockSize;
    // Records lie in entry order, so the first offset of a block is its smallest and offset - base
    // below cannot go negative.
    const uint32_t base = first < count ? offsets[first] : fillerOffset;
    if (kind_ == kFlatCompanionRecords) {
      if (base > kMaxCompanionBase) {
        return Refuse(TBL_INDEX_FULL, "entry " + Decimal(first + 1) +
                                          ": the records before it pass the 16 MB that a block's "
                                          "base reaches");
      }
      uint8_t bytes[kCompanionBaseSize];
      PutUInt24Unchecked(bytes, base);
      area.insert(area.end(), bytes, bytes + kCompanionBaseSize);
    }
    static constexpr uint8_t kBlank[1] = {kFirstPreviousKey};
    // Each block starts again from the blank, so it can be decoded without the block before it.
    SKey previous{kBlank, 1};
    for (uint32_t i = first; i < first + blockSize; ++i) {
      const SKey key = i < count ? KeyOf(i) : SKey{kFillerKey, kMaxKeyLength};
      const uint32_t offset = i < count ? offsets[i] : fillerOffset;
      const uint32_t shared = SharedPrefix(previous.data, previous.length, key.data, key.length);
      // An entry is the key length, the shared length, the rest of the key and the record offset.
      // "HOUSES" after "HOUSE" is stored as 6, 5, "S". The first filler after a real key takes 40,
      // 0 and 40 bytes of 0xFF; the next takes 40, 40 and no key bytes.
      area.push_back(static_cast<uint8_t>(key.length));
      area.push_back(static_cast<uint8_t>(shared));
      area.insert(area.end(), key.data + shared, key.data + key.length);
      uint8_t bytes[kEntryOffsetSize];
      if (kind_ == kFlatEntryRecords) {
        PutUInt24Unchecked(bytes, offset);
        area.insert(area.end(), bytes, bytes + kEntryOffsetSize);
      } else {
        // The distance has 16 bits, so the record of the last entry may start at most 65535 bytes
        // after that of the first. Smaller blocks hold fewer records and so shorten the distance.
        if (offset - base > kMaxCompanionDelta) {
          return Refuse(TBL_INDEX_FULL, "entry " + Decimal(i + 1) +
                                            ": the records of its key block span more than 64 KB; "
                                            "choose a smaller block size");
        }
        PutUInt16Unchecked(bytes, static_cast<uint16_t>(offset - base));
        area.insert(area.end(), bytes, bytes + kCompanionOffsetSize);
      }
      previous = key;
    }
  }
  return true;
}

// The first key of a level-3 block, cut to the index field, or the filler.
// REQUIRES: out has room for an index key field (12 bytes).
void CFlatDictionaryWriter::WriteIndexKey(uint8_t* out, uint32_t block, uint32_t blockSize) const {
  const uint32_t first = block * blockSize;
  // A block number past the real blocks gives the filler key; Build passes such a number on
  // purpose for unused index entries.
  const SKey key = first < entries_.size() ? KeyOf(first) : SKey{kFillerKey, kMaxIndexKeyLength};
  // A key of 14 bytes is stored as its first 11 with a length of 11. Bytes after a shorter key
  // keep the zeros of the image.
  const uint32_t length = std::min(key.length, kMaxIndexKeyLength);
  out[0] = static_cast<uint8_t>(length);
  std::memcpy(out + 1, key.data, length);
}

// REQUIRES: out has room for the header and is zeroed.
void CFlatDictionaryWriter::WriteHeader(uint8_t* out, uint32_t blockSize, uint32_t level2Blocks,
                                        uint32_t level3Size, const uint8_t* table) const {
  out[0] = static_cast<uint8_t>(kVersionLength);
  std::memcpy(out + 1, kVersionText, kVersionLength);
  PutUInt32Unchecked(out + kEntryCountOffset, static_cast<uint32_t>(entries_.size()));
  // SetDescription has held the length to 41, so the count and the text stay inside their 42
  // bytes.
  out[kDescriptionOffset] = static_cast<uint8_t>(description_.GetLength());
  std::memcpy(out + kDescriptionOffset + 1, description_.GetText(), description_.GetLength());
  PutUInt16Unchecked(out + kBlockSizeOffset, static_cast<uint16_t>(blockSize));
  PutUInt16Unchecked(out + kLevel2CountOffset, static_cast<uint16_t>(level2Blocks));
  PutUInt32Unchecked(out + kLevel3SizeOffset, level3Size);
  std::memcpy(out + kCodeTableOffset, table, kCodeTableSize);
  // No zero is written after the list; the zeroed image supplies it, which is why SetAbbreviations
  // keeps one byte of the field free.
  std::memcpy(out + kAbbreviationsOffset, abbreviations_.GetText(), abbreviations_.GetLength());
}

bool CFlatDictionaryWriter::Build(CBlockDyn& image) {
  if (status_ != 0) return false;
  uint32_t blockSize = 0;
  if (!ChooseBlockSize(blockSize)) return false;
  builtBlockSize_ = blockSize;
  const uint64_t perLevel2 = static_cast<uint64_t>(blockSize) * blockSize;
  // One level-2 block covers N squared entries: with N = 100, 25,000 entries need 3.
  // ChooseBlockSize has made sure that the result is at most N, so level 1 has room and the block
  // number fits in a byte.
  const auto level2Blocks =
      static_cast<uint32_t>(std::max<uint64_t>(1, (entries_.size() + perLevel2 - 1) / perLevel2));

  uint8_t table[kCodeTableSize] = {};
  if (kind_ == kFlatEntryRecords) BuildCodeTable(table);
  std::vector<uint8_t> recordArea;
  std::vector<uint32_t> offsets;
  // The records go first, because the key blocks store their offsets.
  if (!BuildRecords(table, recordArea, offsets)) return false;
  std::vector<uint8_t> keyArea;
  std::vector<uint32_t> blockOffsets;
  if (!BuildKeyBlocks(blockSize, offsets, keyArea, blockOffsets)) return false;

  // The parts follow one another without gaps. With N = 100 and 3 level-2 blocks, level 2 starts
  // at 3164 + 1400 = 4564 and level 3 at 4564 + 4800 = 9364.
  const uint64_t level1Start = kHeaderSize;
  const uint64_t level2Start = level1Start + static_cast<uint64_t>(kLevel1EntrySize) * blockSize;
  const uint64_t level3Start =
      level2Start + static_cast<uint64_t>(kLevel2EntrySize) * blockSize * level2Blocks;
  const uint64_t recordStart = level3Start + keyArea.size();
  const uint64_t size = recordStart + recordArea.size();
  // The sum is kept in 64 bits up to this test, so that the cast below cannot cut it.
  if (size > kMaxFileSize) {
    return Refuse(TBL_INDEX_FULL, "the file would be larger than 2 GB");
  }
  // The zero fill matters: the ends of short index keys, the unused header bytes and the zero
  // after the abbreviations are not written later.
  image = CBlockDyn::FromFill(0, static_cast<uint32_t>(size));
  uint8_t* out = image.GetWritableData();
  WriteHeader(out, blockSize, level2Blocks, static_cast<uint32_t>(keyArea.size()), table);

  // Level 1 names each level-2 block by its number; level 2 points at each
  // key block. Entries past the real ones are filler that names the last
  // real block, so that even a reader that lands on one reads good data.
  const auto blocks = static_cast<uint32_t>(blockOffsets.size());
  for (uint32_t i1 = 0; i1 < blockSize; ++i1) {
    uint8_t* entry = out + level1Start + kLevel1EntrySize * i1;
    const bool real = i1 < level2Blocks;
    // Level-2 block i1 begins with key block i1 * N, whose first key it takes: entry 2 with N =
    // 100 uses key block 200. For filler, the number of key blocks serves as a block past the end.
    WriteIndexKey(entry, real ? i1 * blockSize : blocks, blockSize);
    entry[kLevel1BlockNumberOffset] = static_cast<uint8_t>(real ? i1 : level2Blocks - 1);
  }
  // The level-2 blocks are written as one run. In the example of 25,000 entries that is 300 index
  // entries, of which 250 are real and the last 50 point at key block 249.
  for (uint32_t i = 0; i < level2Blocks * blockSize; ++i) {
    uint8_t* entry = out + level2Start + kLevel2EntrySize * i;
    const bool real = i < blocks;
    WriteIndexKey(entry, real ? i : blocks, blockSize);
    // The offset counts from the start of level 3, not from the start of the file.
    PutUInt32Unchecked(entry + kLevel2BlockOffsetOffset, blockOffsets[real ? i : blocks - 1]);
  }
  std::memcpy(out + level3Start, keyArea.data(), keyArea.size());
  std::memcpy(out + recordStart, recordArea.data(), recordArea.size());
  return true;
}

bool CFlatDictionaryWriter::Write(int role, const CRefString& name) {
  CBlockDyn image;
  // The image is complete before the file is created, so a refused build does not touch the disk.
  if (!Build(image)) return false;
  CWin32File* file = CreateFileByRole(role, name, 0);
  if (file == nullptr) return Refuse(TBL_CANT_CREATE, name + ": the file cannot be created");
  const bool written = file->Write(image.GetData(), image.GetLength());
  // The file object belongs to this method and is deleted before the result is looked at, so a
  // failed write releases it too.
  delete file;
  if (!written) return Refuse(TBL_WRITE_ERROR, name + ": the file cannot be written");
  return true;
}
