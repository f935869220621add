// The inflection tables as a .VER file holds them (MorphologyFileFormat.h):
// the 3300-byte header exactly as read, the seven blocks, each in a buffer
// of its own with the size of its data, and the class feature vectors. The
// language-table provider's reader fills an image inside the inflector; the
// inflector converts it to its working form and frees what it no longer
// needs (Inflector.h).
//
// Every accessor here is bounded: an entry, offset or text that lies
// outside its block or header record reads as the caller's "missing" value
// or the empty text, never outside a buffer. CheckInflectionTables tells
// whether a filled image holds only indexes, offsets and lengths that point
// inside their tables; the reader refuses a file that fails it.
//
// An image owns its buffers and is not copyable. Nothing here reports to
// the user or keeps a status; Allocate answers false when memory is short.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/ByteCoding.h"
#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "morphology/MorphologyFileFormat.h"

// The blocks, in the order of the in-memory tables (the file holds them in
// the order class bases, groups, rows, stems, ending sources, pool, rules,
// which is the same).
enum ETableBlock : uint32_t {
  kBlockClassBases = 0,
  kBlockGroups,
  kBlockRows,
  kBlockStems,
  kBlockEndingSources,
  kBlockPool,
  kBlockEndingRules,
  kBlockCount,
};

// One owned buffer of bytes with the size of the data in it.
class CTableBlock {
 public:
  CTableBlock() = default;
  CTableBlock(const CTableBlock&) = delete;
  CTableBlock& operator=(const CTableBlock&) = delete;
  ~CTableBlock() { Free(); }

  // A new zero-filled buffer of `capacity` bytes (the old one freed), size
  // 0; false, with no buffer, when memory is short.
  [[nodiscard]] bool Allocate(uint32_t capacity);
  void Free();
  bool IsAllocated() const { return data_ != nullptr; }
  uint32_t GetCapacity() const { return capacity_; }
  uint32_t GetSize() const { return size_; }
  // REQUIRES: size <= GetCapacity().
  void SetSize(uint32_t size);
  uint8_t* GetData() { return data_; }
  const uint8_t* GetData() const { return data_; }

  // The byte or little-endian 16-bit value at `offset`; `missing` when it
  // does not lie wholly inside the size.
  uint8_t ReadByte(uint32_t offset, uint8_t missing) const {
    return offset < size_ ? data_[offset] : missing;
  }
  uint16_t ReadUInt16(uint32_t offset, uint16_t missing) const {
    if (offset >= size_ || size_ - offset < 2) return missing;
    return GetUInt16Unchecked(data_ + offset);
  }

 private:
  uint8_t* data_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t size_ = 0;
};

// The class feature vectors, one per global class number, in file order.
class CFeatureVectorArray : public CGrowableArray<CFeatureVector> {
 public:
  bool Append(const CFeatureVector& vector) { return Add(vector); }
  void Clear() { RemoveAll(); }
};

// The counts of the header, as signed 16-bit values widened.
struct SInflectionCounts {
  int32_t classEntries = 0;   // A
  int32_t groupEntries = 0;   // B
  int32_t rows = 0;           // C
  int32_t stemEntries = 0;    // D
  int32_t endingEntries = 0;  // E
  int32_t poolBytes = 0;      // F
  int32_t spare = 0;          // G: kept, no block
  int32_t endingRules = 0;    // H
};

// The counts stored at their header offsets.
// REQUIRES: header holds `size` bytes, at least kVerHeaderSize.
SInflectionCounts ReadInflectionCounts(const uint8_t* header, uint32_t size);
// False when any count that sizes a block is negative.
[[nodiscard]] bool AreCountsValid(const SInflectionCounts& counts);
// The byte size of a block for valid counts, and the room a reader adds
// behind it when it allocates the buffer.
uint32_t GetBlockByteSize(const SInflectionCounts& counts, ETableBlock block);
uint32_t GetBlockSlack(ETableBlock block);

// A pool reference: low 12 bits offset, high 4 bits length.
inline uint32_t PoolTextOffset(uint16_t reference) {
  return reference & 0x0FFFu;
}
inline uint32_t PoolTextLength(uint16_t reference) {
  return reference >> 12;
}

class CInflectionTableImage {
 public:
  CInflectionTableImage();
  CInflectionTableImage(const CInflectionTableImage&) = delete;
  CInflectionTableImage& operator=(const CInflectionTableImage&) = delete;

  uint8_t* GetHeader() { return header_; }
  const uint8_t* GetHeader() const { return header_; }
  SInflectionCounts& Counts() { return counts_; }
  const SInflectionCounts& Counts() const { return counts_; }
  CTableBlock& Block(ETableBlock block) { return blocks_[block]; }
  const CTableBlock& Block(ETableBlock block) const { return blocks_[block]; }
  CFeatureVectorArray& ClassVectors() { return vectors_; }
  const CFeatureVectorArray& ClassVectors() const { return vectors_; }

  // Header fields; a part of speech above 21 reads 0 and the empty text.
  CRefString GetVersion() const;
  uint16_t GetClassBase(uint8_t partOfSpeech) const;
  uint16_t GetClassCount(uint8_t partOfSpeech) const;
  CRefString GetClassNames(uint8_t partOfSpeech) const;

  // Frees every block and vector and zeroes the header and the counts.
  void Clear();

 private:
  uint8_t header_[kVerHeaderSize];
  SInflectionCounts counts_;
  CTableBlock blocks_[kBlockCount];
  CFeatureVectorArray vectors_;
};

// True when the header's texts fit their fields, every block holds exactly
// its counted entries, and every class base, group entry, row value, pool
// reference, stem number and rule-text length points inside its table.
[[nodiscard]] bool CheckInflectionTables(const CInflectionTableImage& image);
