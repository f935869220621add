#include "storage/flat/FlatDictionaryFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "base/strings/ByteCoding.h"
#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"
#include "base/files/OpenByRole.h"
#include "base/files/Stream.h"
#include "storage/LookUpGeneration.h"
#include "storage/TableStatus.h"
#include "storage/flat/FlatKeyHash.h"

using namespace flat_format;

namespace {

// Where an index key stands against a search key: below it and no prefix
// of it, a prefix of it (shorter, so below it, but the block's first key,
// of which the index key is only the start, may not be), or not below it.
enum class EIndexOrder { kBelow, kPrefix, kNotBelow };

EIndexOrder CompareIndexKey(const uint8_t* index, uint32_t indexLength, const uint8_t* key,
                            uint32_t keyLength) {
  const uint32_t common = std::min(indexLength, keyLength);
  for (uint32_t i = 0; i < common; ++i) {
    if (index[i] != key[i]) return index[i] < key[i] ? EIndexOrder::kBelow : EIndexOrder::kNotBelow;
  }
  return indexLength < keyLength ? EIndexOrder::kPrefix : EIndexOrder::kNotBelow;
}

bool StartsWith(const uint8_t* text, uint32_t textLength, const uint8_t* prefix,
                uint32_t prefixLength) {
  return prefixLength <= textLength &&
         (prefixLength == 0 || std::memcmp(text, prefix, prefixLength) == 0);
}

const uint8_t* Bytes(const CRefString& text) {
  return reinterpret_cast<const uint8_t*>(text.GetText());
}

CRefString TextOf(const uint8_t* bytes, uint32_t length) {
  return CRefString::FromBytes(reinterpret_cast<const char*>(bytes), length);
}

// Reads the record stream one nibble at a time, high nibble first, never
// past its end.
class CNibbleReader {
 public:
  CNibbleReader(const uint8_t* data, const uint8_t* end) : data_(data), end_(end) {}

  bool Next(uint8_t& nibble) {
    if (data_ == end_) return false;
    if (high_) {
      nibble = static_cast<uint8_t>(*data_ >> 4);
    } else {
      nibble = static_cast<uint8_t>(*data_++ & 0x0F);
    }
    high_ = !high_;
    return true;
  }

  // Two table characters from the next byte when it starts on a byte and
  // holds no escape nibble, the common case; false (nothing read)
  // otherwise.
  bool NextPlainPair(const uint8_t* table, uint8_t* characters) {
    if (!high_ || data_ == end_) return false;
    const uint8_t high = static_cast<uint8_t>(*data_ >> 4);
    const uint8_t low = static_cast<uint8_t>(*data_ & 0x0F);
    if (high == kEscapeNibble || low == kEscapeNibble) return false;
    characters[0] = table[high];
    characters[1] = table[low];
    ++data_;
    return true;
  }

  // One character of the code; false when the stream ends inside it.
  bool NextCharacter(const uint8_t* table, uint8_t& character) {
    uint8_t nibble = 0;
    if (!Next(nibble)) return false;
    if (nibble != kEscapeNibble) {
      character = table[nibble];
      return true;
    }
    if (!Next(nibble)) return false;
    if (nibble != kEscapeNibble) {
      character = table[kOneNibbleCodes + nibble];
      return true;
    }
    uint8_t high = 0;
    uint8_t low = 0;
    if (!Next(high) || !Next(low)) return false;
    character = static_cast<uint8_t>(high << 4 | low);
    return true;
  }

 private:
  const uint8_t* data_;
  const uint8_t* end_;
  bool high_ = true;
};

}  // namespace

// ---------------------------------------------------------------------------
// Opening.

CFlatDictionaryFile::CFlatDictionaryFile(const CRefString& fileName, CRecordCodec* store,
                                         EFlatRecordKind kind)
    : fileName_(fileName), kind_(kind), store_(store) {
  OpenByName();
}

CFlatDictionaryFile::CFlatDictionaryFile(const CBlockDyn& image, const CRefString& name,
                                         CRecordCodec* store, EFlatRecordKind kind)
    : fileName_(name), kind_(kind), store_(store), image_(image) {
  data_ = image_.GetData();
  size_ = image_.GetLength();
  OpenImage();
}

CFlatDictionaryFile::~CFlatDictionaryFile() = default;

void CFlatDictionaryFile::OpenByName() {
  CFileBase* file = OpenFileByRole(kRoleProgram, fileName_);
  if (file == nullptr) {
    FailOpen(kStatusCannotOpen, EOpenMessage::kNone);
    return;
  }
  // A file of its own is read a page at a time as look-ups need its pages
  // (or mapped whole where that cannot be); an archive member (no handle)
  // or a file that cannot be mapped is read into memory once.
  bool read = false;
  if (map_.MapHandleOnDemand(file->GetHandle()) || map_.MapHandle(file->GetHandle())) {
    data_ = map_.GetData();
    size_ = map_.GetSize();
    read = true;
  } else {
    const int32_t size = file->GetSize();
    if (size >= 0) {
      image_.SetLength(static_cast<uint32_t>(size));
      uint32_t countRead = 0;
      read = size == 0 ||
             (file->ReadSome(image_.GetWritableData(), static_cast<uint32_t>(size), countRead) &&
              countRead == static_cast<uint32_t>(size));
      data_ = image_.GetData();
      size_ = image_.GetLength();
    }
  }
  delete file;
  if (!read) {
    FailOpen(kStatusCannotOpen, EOpenMessage::kErrorReading);
    return;
  }
  OpenImage();
}

void CFlatDictionaryFile::OpenImage() {
  if (size_ < kHeaderSize || !map_.Prepare(0, kHeaderSize)) {
    FailOpen(kStatusCannotOpen, EOpenMessage::kErrorReading);
    return;
  }
  if (data_[0] != kVersionLength || std::memcmp(data_ + 1, kVersionText, kVersionLength) != 0) {
    FailOpen(kStatusCannotOpen, EOpenMessage::kWrongVersion);
    return;
  }
  entryCount_ = GetUInt32Unchecked(data_ + kEntryCountOffset);
  blockSize_ = GetUInt16Unchecked(data_ + kBlockSizeOffset);
  level2Blocks_ = GetUInt16Unchecked(data_ + kLevel2CountOffset);
  level3Size_ = GetUInt32Unchecked(data_ + kLevel3SizeOffset);
  const uint8_t descriptionLength = data_[kDescriptionOffset];

  const uint64_t n = blockSize_;
  const uint64_t level2Start = kHeaderSize + kLevel1EntrySize * n;
  const uint64_t level3Start = level2Start + kLevel2EntrySize * n * level2Blocks_;
  const uint64_t recordStart = level3Start + level3Size_;
  // N = 0 would divide by zero, and neither N nor M may pass the byte
  // that numbers a block; the entries must fit the index, and the index
  // and key blocks the file.
  const bool fits = n >= 1 && n <= kMaxBlockSize && level2Blocks_ <= kMaxLevel2Blocks &&
                    (entryCount_ == 0 || level2Blocks_ >= 1) && entryCount_ <= n * n * n &&
                    recordStart <= size_ && descriptionLength <= kMaxDescriptionLength;
  if (!fits) {
    FailOpen(TBL_CORRUPT_FILE, EOpenMessage::kDamaged);
    return;
  }
  level2Start_ = static_cast<uint32_t>(level2Start);
  level3Start_ = static_cast<uint32_t>(level3Start);
  recordStart_ = static_cast<uint32_t>(recordStart);
  // Both index levels are read by every search: they are held from here.
  if (!map_.Prepare(kHeaderSize, level3Start_ - kHeaderSize)) {
    FailOpen(kStatusCannotOpen, EOpenMessage::kErrorReading);
    return;
  }
  if (!CheckIndex()) {
    FailOpen(TBL_CORRUPT_FILE, EOpenMessage::kDamaged);
    return;
  }

  description_ = TextOf(data_ + kDescriptionOffset + 1, descriptionLength);
  const uint8_t* abbreviations = data_ + kAbbreviationsOffset;
  const void* end = std::memchr(abbreviations, 0, kAbbreviationsFieldSize);
  abbreviations_ = TextOf(
      abbreviations, end == nullptr
                         ? kAbbreviationsFieldSize
                         : static_cast<uint32_t>(static_cast<const uint8_t*>(end) - abbreviations));
  std::memcpy(codeTable_, data_ + kCodeTableOffset, kCodeTableSize);

  block_.reset(new (std::nothrow) SDecodedBlock);
  if (block_ == nullptr) {
    FailOpen(kStatusCannotOpen, EOpenMessage::kNone);
    return;
  }
  open_ = true;
}

// Every index entry that names real entries must name a level-2 block that
// exists and a key block that starts inside the key area, with index keys
// that fit their field. Filler entries are never read.
bool CFlatDictionaryFile::CheckIndex() {
  const uint32_t level1Count = Level1Count();
  const uint32_t level3Blocks = (entryCount_ + blockSize_ - 1) / blockSize_;
  for (uint32_t i1 = 0; i1 < level1Count; ++i1) {
    const uint8_t* entry = Level1Entry(i1);
    if (entry[0] > kMaxIndexKeyLength || entry[kLevel1BlockNumberOffset] >= level2Blocks_) {
      return false;
    }
    const uint32_t used = std::min(blockSize_, level3Blocks - i1 * blockSize_);
    for (uint32_t i2 = 0; i2 < used; ++i2) {
      const uint8_t* entry2 = Level2Entry(i1, i2);
      if (entry2[0] > kMaxIndexKeyLength ||
          GetUInt32Unchecked(entry2 + kLevel2BlockOffsetOffset) >= level3Size_) {
        return false;
      }
    }
  }
  return true;
}

void CFlatDictionaryFile::FailOpen(int32_t status, EOpenMessage message) {
  Fail(status);
  switch (message) {
    case EOpenMessage::kNone:
      break;
    case EOpenMessage::kErrorReading:
      CallMessageHook(CRefString::TextConcat("Error reading ", fileName_).GetText());
      break;
    case EOpenMessage::kWrongVersion:
      CallMessageHook(CRefString::ConcatText(fileName_, " is wrong version").GetText());
      break;
    case EOpenMessage::kDamaged:
      CallMessageHook(CRefString::ConcatText(fileName_, " is damaged").GetText());
      break;
  }
  // A file that did not open holds nothing.
  open_ = false;
  entryCount_ = 0;
  blockSize_ = 0;
  level2Blocks_ = 0;
  level3Size_ = 0;
  description_.SetNull();
  abbreviations_.SetNull();
}

// ---------------------------------------------------------------------------
// The index.

uint32_t CFlatDictionaryFile::Level1Count() const {
  const uint64_t perLevel1 = static_cast<uint64_t>(blockSize_) * blockSize_;
  return static_cast<uint32_t>((entryCount_ + perLevel1 - 1) / perLevel1);
}

uint32_t CFlatDictionaryFile::BlockEntryCount(uint32_t block) const {
  return std::min(blockSize_, entryCount_ - block * blockSize_);
}

const uint8_t* CFlatDictionaryFile::Level1Entry(uint32_t i1) const {
  return data_ + kHeaderSize + kLevel1EntrySize * i1;
}

const uint8_t* CFlatDictionaryFile::Level2Entry(uint32_t i1, uint32_t i2) const {
  const uint32_t level2Block = Level1Entry(i1)[kLevel1BlockNumberOffset];
  return data_ + level2Start_ + kLevel2EntrySize * (level2Block * blockSize_ + i2);
}

uint32_t CFlatDictionaryFile::Level3Offset(uint32_t block) const {
  return GetUInt32Unchecked(Level2Entry(block / blockSize_, block % blockSize_) +
                            kLevel2BlockOffsetOffset);
}

CFlatDictionaryFile::SKeyView CFlatDictionaryFile::IndexKey(const uint8_t* entry) {
  return SKeyView{entry + 1, entry[0]};
}

bool CFlatDictionaryFile::FindBlockBefore(const SKeyView& key, uint32_t level, uint32_t i1,
                                          uint32_t count, uint32_t& found) {
  // The first block whose first key is not less than the key; the answer
  // is the block before it. The index keys are cut to 11 bytes, so when
  // one is a prefix of the key only the block's real first key can tell.
  uint32_t low = 0;
  uint32_t high = count;
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    const uint8_t* entry = level == 1 ? Level1Entry(middle) : Level2Entry(i1, middle);
    const SKeyView indexKey = IndexKey(entry);
    const EIndexOrder order = CompareIndexKey(indexKey.data, indexKey.length, key.data, key.length);
    bool less = order != EIndexOrder::kNotBelow;
    if (order == EIndexOrder::kPrefix) {
      uint8_t first[kMaxKeyLength];
      uint32_t firstLength = 0;
      const uint32_t block = level == 1 ? middle * blockSize_ : i1 * blockSize_ + middle;
      if (!ReadFirstKey(block, first, firstLength)) return false;
      less = CompareKeys(first, firstLength, key.data, key.length) < 0;
    }
    if (less) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  found = low == 0 ? 0 : low - 1;
  return true;
}

bool CFlatDictionaryFile::ReadFirstKey(uint32_t block, uint8_t* key, uint32_t& length) {
  const uint32_t offset = Level3Offset(block);
  const uint32_t headSize = kCompanionBaseSize + 2 + kMaxKeyLength;
  if (!Reach(level3Start_ + offset, std::min(headSize, level3Size_ - offset))) return false;
  CByteReader reader(data_ + level3Start_ + offset, level3Size_ - offset);
  if (kind_ == kFlatCompanionRecords && !reader.Skip(kCompanionBaseSize)) {
    Fail(kStatusReadFailed);
    return false;
  }
  uint8_t keyLength = 0;
  uint8_t shared = 0;
  if (!reader.ReadByte(keyLength) || !reader.ReadByte(shared)) {
    Fail(kStatusReadFailed);
    return false;
  }
  const uint32_t kept = std::min(shared, keyLength);
  if (keyLength == 0 || keyLength > kMaxKeyLength || kept > 1) {
    Fail(kStatusBadKeyBlock);
    return false;
  }
  if (kept == 1) key[0] = kFirstPreviousKey;
  if (!reader.ReadBytes(key + kept, keyLength - kept)) {
    Fail(kStatusReadFailed);
    return false;
  }
  length = keyLength;
  return true;
}

// ---------------------------------------------------------------------------
// Key blocks.

bool CFlatDictionaryFile::LoadBlock(uint32_t block) {
  if (block != blockNumber_) {
    blockNumber_ = block;
    blockFailure_ = 0;
    decodedCount_ = 0;
    const uint32_t offset = Level3Offset(block);
    blockReader_ = CByteReader(data_ + level3Start_ + offset, level3Size_ - offset);
    blockBase_ = 0;
    // As far as a block of N entries of the longest keys can reach.
    const uint32_t largest =
        kCompanionBaseSize + blockSize_ * (2 + kMaxKeyLength + kEntryOffsetSize);
    if (!map_.Prepare(level3Start_ + offset, std::min(largest, level3Size_ - offset))) {
      blockFailure_ = kStatusReadFailed;
    } else if (kind_ == kFlatCompanionRecords) {
      uint16_t low = 0;
      uint8_t high = 0;
      if (!blockReader_.ReadUInt16(low) || !blockReader_.ReadByte(high)) {
        blockFailure_ = kStatusReadFailed;
      }
      blockBase_ = low | static_cast<uint32_t>(high) << 16;
    }
  }
  if (blockFailure_ == 0) return true;
  Fail(blockFailure_);
  return false;
}

bool CFlatDictionaryFile::DecodeUpTo(uint32_t index) {
  while (decodedCount_ <= index) {
    blockFailure_ = DecodeNextEntry();
    if (blockFailure_ != 0) {
      Fail(blockFailure_);
      return false;
    }
  }
  return true;
}

// Entries are decoded in order, each from the key before it, and only as
// far as they are asked for: a search stops at the first key not below
// its own.
int32_t CFlatDictionaryFile::DecodeNextEntry() {
  // The key the first entry shares its prefix with: a blank.
  static constexpr uint8_t kFirstPrevious[kMaxKeyLength] = {kFirstPreviousKey};
  const uint32_t index = decodedCount_;
  const uint8_t* previous = index == 0 ? kFirstPrevious : block_->keys[index - 1];
  const uint32_t previousLength = index == 0 ? 1 : block_->keyLengths[index - 1];
  const uint8_t* head = blockReader_.Take(2);
  if (head == nullptr) return kStatusReadFailed;
  const uint32_t keyLength = head[0];
  const uint32_t kept = std::min<uint32_t>(head[1], keyLength);
  if (keyLength == 0 || keyLength > kMaxKeyLength || kept > previousLength) {
    return kStatusBadKeyBlock;
  }
  // The key's own characters and the record offset behind them, taken at
  // once.
  const uint32_t offsetSize = kind_ == kFlatEntryRecords ? kEntryOffsetSize : kCompanionOffsetSize;
  const uint8_t* rest = blockReader_.Take(keyLength - kept + offsetSize);
  if (rest == nullptr) return kStatusReadFailed;
  const uint8_t* offset = rest + (keyLength - kept);
  const uint32_t low = GetUInt16Unchecked(offset);
  // The whole previous key, then the key's own characters over its tail:
  // fixed sizes, which the compiler copies inline. The bytes behind the key
  // are never read as part of it.
  uint8_t* key = block_->keys[index];
  std::memcpy(key, previous, kMaxKeyLength);
  if (blockReader_.GetRemaining() >= kMaxKeyLength) {
    std::memcpy(key + kept, rest, kMaxKeyLength);  // rest and the bytes after it
  } else {
    for (uint32_t i = kept; i < keyLength; ++i) key[i] = rest[i - kept];
  }
  block_->keyLengths[index] = static_cast<uint8_t>(keyLength);
  block_->sharedLengths[index] = static_cast<uint8_t>(kept);
  block_->recordOffsets[index] = kind_ == kFlatCompanionRecords
                                     ? blockBase_ + low
                                     : low | static_cast<uint32_t>(offset[2]) << 16;
  ++decodedCount_;
  return 0;
}

bool CFlatDictionaryFile::KeyAt(uint32_t ordinal, SKeyView& key) {
  if (!open_ || ordinal >= entryCount_) return false;
  const uint32_t index = ordinal % blockSize_;
  if (!LoadBlock(ordinal / blockSize_) || !DecodeUpTo(index)) return false;
  key = SKeyView{block_->keys[index], block_->keyLengths[index]};
  return true;
}

bool CFlatDictionaryFile::CopyKeyAt(uint32_t ordinal, uint8_t* out, uint32_t& length) {
  SKeyView key;
  if (!KeyAt(ordinal, key)) return false;
  std::memcpy(out, key.data, key.length);
  length = key.length;
  return true;
}

// ---------------------------------------------------------------------------
// Searching.

bool CFlatDictionaryFile::Search(const SKeyView& key, uint32_t& ordinal) {
  if (!open_ || entryCount_ == 0) return false;
  // The image never changes, so a search lands where the same search did,
  // unless its block is the held one and has since been found damaged: a
  // search then fails on it.
  const bool failedSince = blockFailure_ != 0 && blockNumber_ == lastSearchBlock_;
  if (key.length == lastSearchLength_ && !failedSince &&
      (key.length == 0 || std::memcmp(key.data, lastSearchKey_, key.length) == 0)) {
    ordinal = lastSearchOrdinal_;
    return true;
  }
  if (!SearchIndex(key, ordinal)) return false;
  if (key.length <= kMaxKeyLength) {
    if (key.length != 0) std::memcpy(lastSearchKey_, key.data, key.length);
    lastSearchLength_ = key.length;
    lastSearchOrdinal_ = ordinal;
    lastSearchBlock_ = blockNumber_;
  }
  return true;
}

bool CFlatDictionaryFile::SearchIndex(const SKeyView& key, uint32_t& ordinal) {
  uint32_t i1 = 0;
  if (!FindBlockBefore(key, 1, 0, Level1Count(), i1)) return false;
  const uint32_t level3Blocks = (entryCount_ + blockSize_ - 1) / blockSize_;
  const uint32_t level2Count = std::min(blockSize_, level3Blocks - i1 * blockSize_);
  uint32_t i2 = 0;
  if (!FindBlockBefore(key, 2, i1, level2Count, i2)) return false;
  const uint32_t block = i1 * blockSize_ + i2;
  if (!LoadBlock(block)) return false;

  // The first key of the block that is not less than the key: the keys
  // are front-coded, so they are decoded in order until it comes. Each key
  // less than the key leaves how many bytes it agrees with it in; the next
  // key agrees as far as it shares bytes with that one, so the comparison
  // starts there.
  const uint32_t count = BlockEntryCount(block);
  const uint32_t first = block * blockSize_;
  uint32_t matched = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!DecodeUpTo(i)) return false;
    const uint8_t* candidate = block_->keys[i];
    const uint32_t length = block_->keyLengths[i];
    uint32_t at = i == 0 ? 0 : std::min<uint32_t>(matched, block_->sharedLengths[i]);
    while (at < length && at < key.length && candidate[at] == key.data[at]) ++at;
    matched = at;
    const bool less = at < length && at < key.length ? candidate[at] < key.data[at]
                                                     : length < key.length;
    if (!less) {
      const bool equal = at == length && at == key.length;
      ordinal = first + (equal || i == 0 ? i : i - 1);
      return true;
    }
  }
  // Every key of the block is less: the key may open the next block.
  ordinal = first + count - 1;
  if (first + count < entryCount_) {
    uint8_t next[kMaxKeyLength];
    uint32_t nextLength = 0;
    if (!ReadFirstKey(block + 1, next, nextLength)) return false;
    if (CompareKeys(next, nextLength, key.data, key.length) == 0) ordinal = first + count;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The key filter.

uint64_t CFlatDictionaryFile::HashKey(const uint8_t* data, uint32_t length) {
  return flat_key_hash::Of(data, length);
}

void CFlatDictionaryFile::SetBitsOfHash(uint64_t* bits, uint64_t bitCount, uint64_t hash) {
  CFlatKeyFilter::ForEachBitOfHash(hash, bitCount, [bits](uint64_t bit) {
    bits[bit / 64] |= uint64_t{1} << (bit % 64);
    return true;
  });
}

bool CFlatDictionaryFile::MayBeginMultiWordKey(const CRefString& word) const {
  if (filter_ != EFilterState::kMade || status_ != 0) return true;
  for (uint32_t i = 0; i < word.GetLength(); ++i) {
    if (word.GetAt(i) == ' ') return true;
  }
  const CFlatKeyFilter firstWords(firstWordBits_.get(), firstWordBitCount_);
  return firstWords.MayHold(HashKey(word));
}

bool CFlatDictionaryFile::MayHoldKey(uint64_t hash) const {
  return CFlatKeyFilter(filterBits_.get(), filterBitCount_).MayHold(hash);
}

// Reads every key block once, as a search would decode it, without
// disturbing the held block. A file with a damaged block gets no filter:
// every look-up must meet the damage where a search would, so nothing is
// failed here.
bool CFlatDictionaryFile::MakeKeyFilter() {
  if (!open_ || entryCount_ == 0 || blockFailure_ != 0) return false;
  const uint64_t bitCount = static_cast<uint64_t>(entryCount_) * kFilterBitsPerKey;
  const uint64_t words = (bitCount + 63) / 64;
  const uint64_t firstWordBitCount = static_cast<uint64_t>(entryCount_) * kFirstWordBitsPerKey;
  filterBits_.reset(new (std::nothrow) uint64_t[words]());
  firstWordBits_.reset(new (std::nothrow) uint64_t[(firstWordBitCount + 63) / 64]());
  if (filterBits_ == nullptr || firstWordBits_ == nullptr) {
    filterBits_.reset();
    firstWordBits_.reset();
    return false;
  }
  filterBitCount_ = bitCount;
  firstWordBitCount_ = firstWordBitCount;
  const uint32_t blocks = (entryCount_ + blockSize_ - 1) / blockSize_;
  bool whole = true;
  for (uint32_t block = 0; block < blocks && whole; ++block) whole = AddBlockToFilter(block);
  // From here a search reads only the key block it needs: the others need
  // not stay in memory.
  map_.Release(level3Start_, level3Size_);
  blockNumber_ = kNoBlock;
  if (!whole) {
    filterBits_.reset();
    filterBitCount_ = 0;
    firstWordBits_.reset();
    firstWordBitCount_ = 0;
    // Damage seen is damage seen: the memo of answers stops here too.
    failureSeen_ = true;
  }
  return whole;
}

// The checks are DecodeNextEntry's: a block it would fail on fails here.
bool CFlatDictionaryFile::AddBlockToFilter(uint32_t block) {
  const uint32_t offset = Level3Offset(block);
  const uint32_t available = level3Size_ - offset;
  const uint32_t largest = kCompanionBaseSize + blockSize_ * (2 + kMaxKeyLength + kEntryOffsetSize);
  if (!map_.Prepare(level3Start_ + offset, std::min(largest, available))) return false;
  CByteReader reader(data_ + level3Start_ + offset, available);
  if (kind_ == kFlatCompanionRecords && !reader.Skip(kCompanionBaseSize)) return false;
  const uint32_t offsetSize = kind_ == kFlatEntryRecords ? kEntryOffsetSize : kCompanionOffsetSize;
  // The hash state after each length of the key before; the first key
  // shares its beginning with a blank.
  uint64_t states[kMaxKeyLength + 1];
  states[0] = flat_key_hash::kStart;
  states[1] = flat_key_hash::Step(flat_key_hash::kStart, kFirstPreviousKey);
  uint32_t previousLength = 1;
  // Where the key before has its first blank (kNoBlank: none); the first
  // key shares its beginning with a blank.
  static_assert(kFirstPreviousKey == ' ');
  constexpr uint32_t kNoBlank = kMaxKeyLength + 1;
  uint32_t previousBlank = 0;
  const uint32_t count = BlockEntryCount(block);
  // Held apart from the object: the bits written cannot change them.
  uint64_t* const bits = filterBits_.get();
  const uint64_t bitCount = filterBitCount_;
  uint64_t* const firstWordBits = firstWordBits_.get();
  const uint64_t firstWordBitCount = firstWordBitCount_;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* head = reader.Take(2);
    if (head == nullptr) return false;
    const uint32_t keyLength = head[0];
    const uint32_t kept = std::min<uint32_t>(head[1], keyLength);
    if (keyLength == 0 || keyLength > kMaxKeyLength || kept > previousLength) return false;
    const uint8_t* own = reader.Take(keyLength - kept + offsetSize);
    if (own == nullptr) return false;
    for (uint32_t at = kept; at < keyLength; ++at) {
      states[at + 1] = flat_key_hash::Step(states[at], own[at - kept]);
    }
    previousLength = keyLength;
    uint32_t blank = previousBlank < kept ? previousBlank : kNoBlank;
    for (uint32_t at = kept; at < keyLength && blank == kNoBlank; ++at) {
      if (own[at - kept] == ' ') blank = at;
    }
    previousBlank = blank;
    SetBitsOfHash(bits, bitCount, flat_key_hash::Finish(states[keyLength]));
    if (blank != kNoBlank) {
      SetBitsOfHash(firstWordBits, firstWordBitCount, flat_key_hash::Finish(states[blank]));
    }
  }
  return true;
}

void CFlatDictionaryFile::SettlePosition() {
  if (!searchPending_) return;
  searchPending_ = false;
  uint32_t ordinal = 0;
  // Every block decoded when the filter was made, so the search holds.
  if (Search(SKeyView{Bytes(pendingKey_), pendingKey_.GetLength()}, ordinal)) current_ = ordinal;
  pendingKey_.SetNull();
}

bool CFlatDictionaryFile::FirstOfRun(uint32_t ordinal, const SKeyView& key, uint32_t& first,
                                     uint8_t* before, uint32_t& beforeLength) {
  beforeLength = 0;
  while (ordinal > 0) {
    SKeyView previous;
    if (!KeyAt(ordinal - 1, previous)) return false;
    if (CompareKeys(previous.data, previous.length, key.data, key.length) != 0) {
      std::memcpy(before, previous.data, previous.length);
      beforeLength = previous.length;
      break;
    }
    --ordinal;
  }
  first = ordinal;
  return true;
}

bool CFlatDictionaryFile::FindExact(const CRefString& key, uint64_t hash) {
  const SKeyView wanted{Bytes(key), key.GetLength()};
  if (filter_ == EFilterState::kNotMade) {
    // The filter reads every key once, which pays only for a file that is
    // searched often: a short session (one sentence per direction) never
    // builds it and never reads the whole file.
    if (unfilteredLookups_ < entryCount_ / kKeysPerUnfilteredLookup) {
      ++unfilteredLookups_;
    } else {
      filter_ = MakeKeyFilter() ? EFilterState::kMade : EFilterState::kUnavailable;
      // A chain that keeps its members' filters takes this one too.
      if (filter_ == EFilterState::kMade) lookup_generation::Advance();
    }
  }
  // One hash serves the filter and the memo.
  if (IsAbsentForCertain(key, hash)) return false;
  return FindUnfilteredKey(wanted, hash);
}

bool CFlatDictionaryFile::FindUnfilteredKey(const SKeyView& wanted, uint64_t hash) {
  SExactAnswer* set = failureSeen_ || !open_ ? nullptr : ExactAnswerSet(hash);
  if (const SExactAnswer* answer = set != nullptr ? TakeExactAnswer(set, wanted) : nullptr) {
    // What the search would have left behind for a repeated search.
    if (wanted.length != 0) std::memcpy(lastSearchKey_, wanted.data, wanted.length);
    lastSearchLength_ = wanted.length;
    lastSearchOrdinal_ = answer->ordinal;
    lastSearchBlock_ = answer->block;
    SetCurrent(answer->ordinal);
    return answer->found;
  }
  uint32_t ordinal = 0;
  if (!Search(wanted, ordinal)) return false;
  SetCurrent(ordinal);
  SKeyView found;
  if (!KeyAt(ordinal, found)) return false;
  const bool equal = CompareKeys(found.data, found.length, wanted.data, wanted.length) == 0;
  if (set != nullptr && !failureSeen_ && wanted.length <= kMaxKeyLength &&
      lastSearchLength_ == wanted.length) {
    // The set's older answer goes; the recent one moves behind the new.
    set[1] = set[0];
    SExactAnswer& answer = set[0];
    if (wanted.length != 0) std::memcpy(answer.key, wanted.data, wanted.length);
    answer.length = wanted.length;
    answer.ordinal = ordinal;
    answer.block = lastSearchBlock_;
    answer.found = equal;
  }
  return equal;
}

CFlatDictionaryFile::SExactAnswer* CFlatDictionaryFile::ExactAnswerSet(uint64_t hash) {
  if (exactAnswerAsks_ < kAsksBeforeManySlots) ++exactAnswerAsks_;
  const uint32_t slots =
      exactAnswerAsks_ < kAsksBeforeManySlots ? kFewExactAnswerSlots : kManyExactAnswerSlots;
  if (slots != exactAnswerSlots_) GrowExactAnswers(slots);
  if (!exactAnswers_) return nullptr;
  return ExactAnswerSetOf(hash);
}

CFlatDictionaryFile::SExactAnswer* CFlatDictionaryFile::ExactAnswerSetOf(uint64_t hash) const {
  const uint32_t sets = exactAnswerSlots_ / kExactAnswerWays;
  return &exactAnswers_[hash % sets * kExactAnswerWays];
}

void CFlatDictionaryFile::GrowExactAnswers(uint32_t slots) {
  std::unique_ptr<SExactAnswer[]> answers(new (std::nothrow) SExactAnswer[slots]);
  if (!answers) return;
  for (uint32_t i = 0; i < slots; ++i) answers[i].length = kNoSearch;
  std::unique_ptr<SExactAnswer[]> held = std::move(exactAnswers_);
  const uint32_t heldSlots = exactAnswerSlots_;
  exactAnswers_ = std::move(answers);
  exactAnswerSlots_ = slots;
  // The answers found so far stay, the older of each set first so that
  // the more recent one stays in front where two meet again.
  for (uint32_t way = kExactAnswerWays; way > 0; --way) {
    for (uint32_t set = 0; set < heldSlots; set += kExactAnswerWays) {
      const SExactAnswer& answer = held[set + way - 1];
      if (answer.length == kNoSearch) continue;
      SExactAnswer* place = ExactAnswerSetOf(HashKey(answer.key, answer.length));
      place[1] = place[0];
      place[0] = answer;
    }
  }
}

CFlatDictionaryFile::SExactAnswer* CFlatDictionaryFile::TakeExactAnswer(SExactAnswer* set,
                                                                        const SKeyView& key) {
  const auto holds = [&key](const SExactAnswer& answer) {
    return answer.length == key.length &&
           (key.length == 0 || std::memcmp(answer.key, key.data, key.length) == 0);
  };
  if (holds(set[0])) return &set[0];
  if (!holds(set[1])) return nullptr;
  std::swap(set[0], set[1]);
  return &set[0];
}

bool CFlatDictionaryFile::IsAbsentForCertain(const CRefString& key, uint64_t hash) {
  if (filter_ != EFilterState::kMade || MayHoldKey(hash)) return false;
  // Where the search would land is found when asked.
  pendingKey_ = key;
  searchPending_ = true;
  return true;
}

bool CFlatDictionaryFile::ReadEntry(const CRefString& key) {
  uint32_t ordinal = 0;
  return SeekEntry(key, ordinal) && ReadRecord(ordinal);
}

bool CFlatDictionaryFile::SeekEntry(const CRefString& key, uint32_t& ordinal) {
  if (!Search(SKeyView{Bytes(key), key.GetLength()}, ordinal)) return false;
  SetCurrent(ordinal);
  return true;
}

CRefString CFlatDictionaryFile::FindNextKey(const CRefString& text) {
  const SKeyView wanted{Bytes(text), text.GetLength()};
  uint32_t ordinal = 0;
  if (!Search(wanted, ordinal)) return CRefString();
  SetCurrent(ordinal);
  // The search position is the key itself, the last key before it or the
  // first key; equal keys after it are passed over.
  for (; ordinal < entryCount_; ++ordinal) {
    SKeyView key;
    if (!KeyAt(ordinal, key)) return CRefString();
    if (CompareKeys(key.data, key.length, wanted.data, wanted.length) > 0) {
      return TextOf(key.data, key.length);
    }
  }
  return CRefString();
}

CRefString CFlatDictionaryFile::FindPreviousKey(const CRefString& text) {
  const SKeyView wanted{Bytes(text), text.GetLength()};
  uint32_t ordinal = 0;
  if (!Search(wanted, ordinal)) return CRefString();
  SetCurrent(ordinal);
  for (uint32_t step = ordinal + 1; step > 0; --step) {
    SKeyView key;
    if (!KeyAt(step - 1, key)) return CRefString();
    if (CompareKeys(key.data, key.length, wanted.data, wanted.length) < 0) {
      return TextOf(key.data, key.length);
    }
  }
  return CRefString();
}

bool CFlatDictionaryFile::FindLongestPrefix(const CRefString& text, uint8_t& length) {
  uint32_t ordinal = 0;
  uint8_t found = 0;
  if (!SeekLongestPrefix(text, found, ordinal) || !ReadRecord(ordinal)) return false;
  length = found;
  return true;
}

bool CFlatDictionaryFile::SeekLongestPrefix(const CRefString& text, uint8_t& length,
                                            uint32_t& ordinal) {
  const SKeyView wanted{Bytes(text), text.GetLength()};
  const CRefString limit = text.Left(kPrefixWalkLimit);
  if (filter_ != EFilterState::kMade || wanted.length <= kPrefixWalkLimit) {
    return WalkToLongestPrefix(wanted, wanted, limit, length, ordinal);
  }
  // Every key between a prefix of the text and the text begins with that
  // prefix, so the walk back from the text passes no key it stops at
  // before it reaches the longest prefix of four characters or more: the
  // filter finds that prefix, longest first, without the walk. Only
  // without one does the walk go on, from the first four characters,
  // which every key it would have passed on the way begins with.
  const uint32_t longest = std::min<uint32_t>(wanted.length, kMaxKeyLength);
  uint64_t states[kMaxKeyLength + 1];
  states[0] = flat_key_hash::kStart;
  for (uint32_t at = 0; at < longest; ++at) {
    states[at + 1] = flat_key_hash::Step(states[at], wanted.data[at]);
  }
  for (uint32_t prefix = longest; prefix >= kPrefixWalkLimit; --prefix) {
    const uint64_t hash = flat_key_hash::Finish(states[prefix]);
    if (!MayHoldKey(hash)) continue;
    if (FindUnfilteredKey(SKeyView{wanted.data, prefix}, hash)) {
      ordinal = current_;
      length = static_cast<uint8_t>(prefix);
      return true;
    }
    if (status_ != 0) return false;
  }
  return WalkToLongestPrefix(wanted, SKeyView{wanted.data, kPrefixWalkLimit}, limit, length,
                             ordinal);
}

bool CFlatDictionaryFile::WalkToLongestPrefix(const SKeyView& wanted, const SKeyView& from,
                                              const CRefString& limit, uint8_t& length,
                                              uint32_t& ordinal) {
  if (!Search(from, ordinal)) return false;
  // The key as a counted text, so that it is compared where it lies.
  uint8_t counted[1 + kMaxKeyLength];
  uint8_t* key = counted + 1;
  uint32_t keyLength = 0;
  if (!CopyKeyAt(ordinal, key, keyLength)) return false;
  while (true) {
    // The walk goes on with the key before the run, read while the run's
    // beginning was sought.
    uint8_t before[kMaxKeyLength];
    uint32_t beforeLength = 0;
    if (!FirstOfRun(ordinal, SKeyView{key, keyLength}, ordinal, before, beforeLength)) {
      return false;
    }
    SetCurrent(ordinal);
    if (StartsWith(wanted.data, wanted.length, key, keyLength)) {
      length = static_cast<uint8_t>(keyLength);
      return true;
    }
    // Every key before this one sorts before the first four characters:
    // none of them is a prefix of four or more characters. A key that
    // begins with those characters never sorts before them, so only the
    // others are compared.
    counted[0] = static_cast<uint8_t>(keyLength);
    const bool beginsWithLimit =
        limit.GetLength() != 0 && StartsWith(key, keyLength, Bytes(limit), limit.GetLength());
    if (!beginsWithLimit && limit.ComparePascal(counted, 0) == kCompareGreater) return false;
    if (ordinal == 0) return false;
    --ordinal;
    std::memcpy(key, before, beforeLength);
    keyLength = beforeLength;
  }
}

// ---------------------------------------------------------------------------
// Positions.

uint32_t CFlatDictionaryFile::OrdinalOf(const SFlatPosition& position) const {
  return (position.level1 * blockSize_ + position.level2) * blockSize_ + position.level3;
}

SFlatPosition CFlatDictionaryFile::PositionOf(uint32_t ordinal) const {
  if (blockSize_ == 0) return SFlatPosition{};
  return SFlatPosition{static_cast<uint8_t>(ordinal / blockSize_ / blockSize_),
                       static_cast<uint8_t>(ordinal / blockSize_ % blockSize_),
                       static_cast<uint8_t>(ordinal % blockSize_)};
}

bool CFlatDictionaryFile::ReadAt(const SFlatPosition& position) {
  if (!open_ || position.level1 >= blockSize_ || position.level2 >= blockSize_ ||
      position.level3 >= blockSize_) {
    return false;
  }
  const uint32_t ordinal = OrdinalOf(position);
  if (ordinal >= entryCount_) return false;
  SetCurrent(ordinal);
  return ReadRecord(ordinal);
}

// A walk goes from entry to entry: equal keys are each visited once, so a
// walk always leaves a run of them.
bool CFlatDictionaryFile::ReadNext(SFlatPosition& position) {
  if (IsAtEnd(position)) return false;
  position = PositionOf(OrdinalOf(position) + 1);
  return ReadAt(position);
}

bool CFlatDictionaryFile::ReadPrevious(SFlatPosition& position) {
  if (IsAtStart(position)) return false;
  position = PositionOf(OrdinalOf(position) - 1);
  return ReadAt(position);
}

bool CFlatDictionaryFile::IsAtStart(SFlatPosition& position) const {
  if (!open_ || entryCount_ == 0) return true;
  const bool named =
      position.level1 < blockSize_ && position.level2 < blockSize_ && position.level3 < blockSize_;
  if (!named || OrdinalOf(position) >= entryCount_) position = PositionOf(entryCount_ - 1);
  return OrdinalOf(position) == 0;
}

bool CFlatDictionaryFile::IsAtEnd(SFlatPosition& position) const {
  if (!open_ || entryCount_ == 0) return true;
  const bool named =
      position.level1 < blockSize_ && position.level2 < blockSize_ && position.level3 < blockSize_;
  if (!named || OrdinalOf(position) >= entryCount_) position = PositionOf(entryCount_ - 1);
  return OrdinalOf(position) == entryCount_ - 1;
}

CRefString CFlatDictionaryFile::GetKeyAt(uint32_t ordinal) {
  SKeyView key;
  if (!KeyAt(ordinal, key)) return CRefString();
  return TextOf(key.data, key.length);
}

// ---------------------------------------------------------------------------
// Records.

bool CFlatDictionaryFile::DecodeRecord(uint32_t ordinal, uint8_t* out, uint32_t& length) {
  // No pointer into the record area outlives a record: each is copied out.
  if (++recordsSinceRelease_ > kRecordsBetweenReleases) {
    map_.Release(recordStart_, size_ - recordStart_);
    recordsSinceRelease_ = 1;
  }
  const uint32_t index = ordinal % blockSize_;
  if (!LoadBlock(ordinal / blockSize_) || !DecodeUpTo(index)) return false;
  const uint64_t start = static_cast<uint64_t>(recordStart_) + block_->recordOffsets[index];
  if (start >= size_) {
    Fail(kStatusReadFailed);
    return false;
  }
  const uint8_t* in = data_ + start;
  const uint32_t available = size_ - static_cast<uint32_t>(start);

  if (kind_ == kFlatCompanionRecords) {
    // Short records are the rule: their zero is looked for in the first
    // bytes before the rest is read.
    static constexpr uint32_t kShortCompanionRecord = 256;
    const uint32_t limit = std::min(available, kMaxRecordLength);
    const uint32_t first = std::min(limit, kShortCompanionRecord);
    if (!Reach(static_cast<uint32_t>(start), first)) return false;
    const void* end = std::memchr(in, 0, first);
    if (end == nullptr && first < limit) {
      if (!Reach(static_cast<uint32_t>(start), limit)) return false;
      end = std::memchr(in, 0, limit);
    }
    if (end == nullptr) {
      Fail(limit == kMaxRecordLength ? TBL_CORRUPT_FILE : kStatusReadFailed);
      return false;
    }
    length = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - in) + 1;
    std::memcpy(out, in, length);
    return true;
  }

  if (!Reach(static_cast<uint32_t>(start), std::min<uint32_t>(available, 2))) return false;
  CByteReader reader(in, available);
  uint8_t first = 0;
  uint8_t second = 0;
  if (!reader.ReadByte(first) || (first >= kShortRecordLength && !reader.ReadByte(second))) {
    Fail(kStatusReadFailed);
    return false;
  }
  const uint32_t count = first < kShortRecordLength ? first
                                                    : (first & (kShortRecordLength - 1)) |
                                                          static_cast<uint32_t>(second) << 7;
  if (count == 0 || count > kMaxRecordLength) {
    Fail(TBL_CORRUPT_FILE);
    return false;
  }
  // A character takes at most four nibbles.
  if (!Reach(static_cast<uint32_t>(start),
             std::min<uint32_t>(available, reader.GetPosition() + 2 * count))) {
    return false;
  }
  // The last character is always the record's zero byte, whatever the
  // code says, so it need not be decoded.
  CNibbleReader nibbles(in + reader.GetPosition(), in + available);
  uint32_t i = 0;
  while (i + 1 < count) {
    if (i + 2 < count && nibbles.NextPlainPair(codeTable_, out + i)) {
      i += 2;
    } else if (nibbles.NextCharacter(codeTable_, out[i])) {
      ++i;
    } else {
      Fail(kStatusReadFailed);
      return false;
    }
  }
  out[count - 1] = 0;
  length = count;
  return true;
}

bool CFlatDictionaryFile::Reach(uint32_t offset, uint32_t length) {
  if (map_.Prepare(offset, length)) return true;
  Fail(kStatusReadFailed);
  return false;
}

uint8_t* CFlatDictionaryFile::ScratchBuffer() {
  if (scratch_ == nullptr) scratch_.reset(new (std::nothrow) uint8_t[kMaxRecordLength + 1]);
  return scratch_.get();
}

bool CFlatDictionaryFile::ReadRecord(uint32_t ordinal) {
  if (store_ == nullptr) {
    uint8_t* out = ScratchBuffer();
    uint32_t length = 0;
    if (out == nullptr) {
      Fail(TBL_MEMORY);
      return false;
    }
    return DecodeRecord(ordinal, out, length);
  }
  uint8_t* out = store_->Reserve(kMaxRecordLength);
  if (out == nullptr) {
    const int32_t failure = store_->TakeStatus();
    Fail(failure != 0 ? failure : TBL_MEMORY);
    return false;
  }
  store_->Clear();
  uint32_t length = 0;
  SKeyView key;
  if (!DecodeRecord(ordinal, out, length) || !KeyAt(ordinal, key)) return false;
  store_->SetKey(TextOf(key.data, key.length));
  if (!store_->Decode(length)) {
    // The store's failure becomes the file's, so the owner sees it where
    // it looks and the store is free for the next record.
    const int32_t failure = store_->TakeStatus();
    Fail(failure != 0 ? failure : TBL_CORRUPT_FILE);
    return false;
  }
  return true;
}

bool CFlatDictionaryFile::FindRecordBytes(const CRefString& key, CBlockDyn& bytes) {
  return FindExact(key) && ReadRecordBytesAt(PositionOf(current_), bytes);
}

bool CFlatDictionaryFile::ReadRecordBytesAt(const SFlatPosition& position, CBlockDyn& bytes) {
  if (!open_ || position.level1 >= blockSize_ || position.level2 >= blockSize_ ||
      position.level3 >= blockSize_) {
    return false;
  }
  const uint32_t ordinal = OrdinalOf(position);
  if (ordinal >= entryCount_) return false;
  SetCurrent(ordinal);
  uint8_t* out = ScratchBuffer();
  if (out == nullptr) {
    Fail(TBL_MEMORY);
    return false;
  }
  uint32_t length = 0;
  if (!DecodeRecord(ordinal, out, length)) return false;
  bytes = CBlockDyn::FromBytes(out, length);
  return true;
}
