// The parse-tree archive: a byte stream to which the translation structure
// (elements, reading handles, word positions and the values they carry) is
// written and from which it is read back by the same calls in the same
// order. There is no header, no version and no checksum.
//
// Byte form: every number goes through base/ByteCoding.h, a 32-bit value
// as 4 bytes least significant first, a byte as one byte; a string is its
// 32-bit length (no terminator) followed by its characters. Nothing is
// ever copied as a struct. The records are listed with their functions
// below and in model/elements/TransWordArchive.h.
//
// One object serves both directions: writes append at the end, reads take
// bytes from the read position (0 for a new archive; Rewind starts again).
// When the status is set it stays: reads answer false and writes do nothing.
//
// Reading trusts nothing it reads. Every read is bounded by the bytes left;
// a read that would pass them reads nothing and sets kArchiveStatusDamaged.
// Three limits keep a crafted stream from costing more than its own size:
// - a count read from the stream announces items that each need a least
//   number of bytes; those bytes must be in the input and are held back for
//   them until each item is begun (CArchiveItems), so the counts of nested
//   arrays are checked against the bytes that are really still free, and
//   every item slot that is sized stands on input bytes of its own;
// - the memory a read sizes is claimed against an allowance proportional to
//   the archive's size (Claim);
// - elements nest at most kArchiveMaxNesting deep (CArchiveNesting), so the
//   recursion of the readers and writers has a fixed bound.
// Each refusal sets kArchiveStatusDamaged. When memory runs out the status
// becomes 3000 (kStatusOutOfMemory).
//
// The value functions answer whether the archive's status is still 0; a
// value read from a damaged archive holds whatever was read before the
// damage was found (never more), and a reading, word or element that broke
// off is not handed out. Status words that the model cannot take back (the
// status of a bit set, a slot table, a value array, a feature-spec set and
// of a reading handle: they only ever record a failed allocation, and no
// interface sets them) are written as the value has them and are read and
// checked but not restored.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/strings/ByteCoding.h"
#include "base/strings/RefString.h"
#include "base/core/Status.h"

enum : int32_t {
  // The stream ended early, holds a count, kind or size that cannot be
  // right, nests too deep or would need more memory than its size allows.
  kArchiveStatusDamaged = 1,
};

// How deep elements may nest in one read or write (an element in a word
// position of a compound that is itself an element, and so on). Real
// trees stay far below; a deeper stream is refused, and so is writing a
// deeper structure, which could not be read back.
inline constexpr int32_t kArchiveMaxNesting = 256;

// The memory reading may size: a fixed allowance plus so much per byte of
// the archive. No record claims more than 24 bytes for each of its stored
// bytes (an array of empty alternatives comes nearest), so a sound archive
// never comes near the allowance.
inline constexpr uint64_t kArchiveAllowanceBase = 64 * 1024;
inline constexpr uint64_t kArchiveAllowancePerByte = 64;

// Least number of bytes one stored item takes, for the count checks.
enum : uint32_t {
  kArchiveMinPairRefBytes = 1,         // the kind byte
  kArchiveMinTransWordBytes = 5,       // the body byte and the status
  kArchiveMinFlagBytes = 1,
  kArchiveMinScoreBytes = 4,
  kArchiveMinTaggedValueBytes = 13,    // type, status, empty text, number
  kArchiveMinFeatureSpecBytes = 12,    // empty name, count and status
};

// Where the buffers of every archive are allocated, for the allocation seam.
inline constexpr CAllocationSite kArchiveBufferAllocations{"parse archive buffers"};

class CParseArchive {
 public:
  // An empty archive, ready for writing.
  CParseArchive() = default;
  // An archive over a copy of the bytes, ready for reading. Status 3000
  // (and no bytes) when the copy cannot be allocated.
  CParseArchive(const uint8_t* bytes, uint32_t count);
  // Owns its buffer.
  CParseArchive(const CParseArchive&) = delete;
  CParseArchive& operator=(const CParseArchive&) = delete;
  ~CParseArchive();

  // Writing, at the end. False (nothing written) once the status is set.
  bool WriteByte(uint8_t value);
  bool WriteInt32(int32_t value);
  bool WriteUInt32(uint32_t value);
  // Length (32-bit, without terminator), then the characters.
  bool WriteString(const CRefString& text);
  bool WriteBytes(const uint8_t* bytes, uint32_t count);

  // Reading, at the read position. False, with the value left as it was,
  // when the status is set or the bytes are not free (GetFreeBytes).
  // The numbers are read in place when their bytes are free; the checked
  // path sets the status when they are not.
  [[nodiscard]] bool ReadByte(uint8_t& value) {
    const uint8_t* at = TakeFree(1);
    if (at == nullptr) return ReadBytes(&value, 1);
    value = *at;
    return true;
  }
  [[nodiscard]] bool ReadInt32(int32_t& value) {
    const uint8_t* at = TakeFree(4);
    if (at == nullptr) at = TakeBytes(4);
    if (at == nullptr) return false;
    value = GetInt32Unchecked(at);
    return true;
  }
  [[nodiscard]] bool ReadUInt32(uint32_t& value) {
    const uint8_t* at = TakeFree(4);
    if (at == nullptr) at = TakeBytes(4);
    if (at == nullptr) return false;
    value = GetUInt32Unchecked(at);
    return true;
  }
  // Length 0 gives the null string; the characters are claimed (Claim).
  [[nodiscard]] bool ReadString(CRefString& text);
  [[nodiscard]] bool ReadBytes(uint8_t* bytes, uint32_t count);
  // The next `count` bytes in place, good until the next write; null when
  // they are not free.
  [[nodiscard]] const uint8_t* TakeBytes(uint32_t count);
  // The next `count` free bytes in place without taking them; null when
  // they are not free (nothing is marked).
  [[nodiscard]] const uint8_t* PeekBytes(uint32_t count) const {
    return status_ == 0 && count <= GetFreeBytes() && bytes_ != nullptr ? bytes_ + position_
                                                                         : nullptr;
  }

  // A count just read from the stream, whose items each take at least
  // `minItemBytes` bytes: true when that many items fit into the free
  // bytes; else status kArchiveStatusDamaged and false. CArchiveItems
  // checks and then holds the bytes back; this only checks.
  [[nodiscard]] bool CheckCount(uint32_t count, uint32_t minItemBytes);

  // Memory a read is about to size, in bytes: true while the reads of this
  // archive have claimed no more than the allowance for its size; else
  // status kArchiveStatusDamaged and false.
  [[nodiscard]] bool Claim(uint64_t bytes);
  uint64_t GetClaimedBytes() const { return claimed_; }

  // Reading starts again at the first byte; the status and the claims are
  // kept.
  void Rewind() { position_ = 0; }
  uint32_t GetBytesLeft() const { return size_ - position_; }
  // The bytes left that are not held back for announced items.
  uint32_t GetFreeBytes() const { return GetBytesLeft() - held_; }
  uint32_t GetPosition() const { return position_; }
  uint32_t GetSize() const { return size_; }
  // The bytes written or given; null while there are none.
  const uint8_t* GetBytes() const { return bytes_; }

  int32_t GetStatus() const { return status_; }
  bool IsOk() const { return status_ == 0; }
  // Records a failure found by a reader (a bad kind byte); a set status is
  // never replaced.
  void SetFailure(int32_t status) {
    if (status_ == 0) status_ = status;
  }

 private:
  friend class CArchiveItems;
  friend class CArchiveNesting;

  // Room for `count` more bytes at the end; false, with status 3000, when
  // the buffer cannot grow.
  bool Reserve(uint32_t count) {
    if (count <= capacity_ - size_) return true;
    return Grow(count);
  }
  bool Grow(uint32_t count);
  // The next `count` bytes, taken, when they are free and the status is 0;
  // null (nothing taken or marked) otherwise.
  const uint8_t* TakeFree(uint32_t count) {
    const uint8_t* at = PeekBytes(count);
    if (at != nullptr) position_ += count;
    return at;
  }
  // True when `count` free bytes can be read; else marks the archive
  // damaged.
  bool Take(uint32_t count);

  int32_t status_ = 0;
  uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
  uint32_t position_ = 0;
  // Bytes left that belong to announced items not yet begun; never more
  // than the bytes left.
  uint32_t held_ = 0;
  uint64_t claimed_ = 0;
  int32_t nesting_ = 0;
};

// The items of one count read from the stream. Announce checks the count
// against the free bytes and holds back the least bytes of every item;
// BeginItem gives one item's share back just before that item is read, so
// the item's own reads (and the counts nested in it) see exactly the bytes
// the later items do not need. The destructor gives back what is left.
class CArchiveItems {
 public:
  CArchiveItems(CParseArchive& archive, uint32_t minItemBytes)
      : archive_(archive), minItemBytes_(minItemBytes == 0 ? 1 : minItemBytes) {}
  CArchiveItems(const CArchiveItems&) = delete;
  CArchiveItems& operator=(const CArchiveItems&) = delete;
  ~CArchiveItems();

  // False, holding nothing and marking the archive damaged, when the items
  // cannot fit. REQUIRES: called once.
  [[nodiscard]] bool Announce(uint32_t count);
  // REQUIRES: fewer items begun than announced.
  void BeginItem();

 private:
  CParseArchive& archive_;
  const uint32_t minItemBytes_;
  uint32_t pending_ = 0;
};

// One level of element nesting, for as long as it lives. Past
// kArchiveMaxNesting the archive is marked damaged and IsAccepted is false.
class CArchiveNesting {
 public:
  explicit CArchiveNesting(CParseArchive& archive);
  CArchiveNesting(const CArchiveNesting&) = delete;
  CArchiveNesting& operator=(const CArchiveNesting&) = delete;
  ~CArchiveNesting() { --archive_.nesting_; }

  [[nodiscard]] bool IsAccepted() const { return archive_.nesting_ <= kArchiveMaxNesting; }

 private:
  CParseArchive& archive_;
};

class CBitSet;
class CTaggedValue;
class CTaggedValueArray;
class CSlotTable;
class CFeatureSpec;
class CFeatureSpecSet;

// --- Values ---
// Every reader first clears or releases what the value held.

// A bit set: status; bit count; a byte 1 when it has storage (0 without);
// with storage, its byte count, its bit count and the bytes. Storage whose
// sizes disagree with the bit count, and a bit count above
// kArchiveMaxBitSetBits, are damage.
inline constexpr uint32_t kArchiveMaxBitSetBits = 8 * 4096;
[[nodiscard]] bool ReadBitSet(CParseArchive& archive, CBitSet& bits);
bool WriteBitSet(CParseArchive& archive, const CBitSet& bits);

// A tagged value: type byte (0 to 4, else damage); status; text; number.
// Both members are stored and restored whatever the type.
[[nodiscard]] bool ReadTaggedValue(CParseArchive& archive, CTaggedValue& value);
bool WriteTaggedValue(CParseArchive& archive, const CTaggedValue& value);

// A tagged-value array: count; status; the values.
[[nodiscard]] bool ReadTaggedValueArray(CParseArchive& archive, CTaggedValueArray& values);
bool WriteTaggedValueArray(CParseArchive& archive, const CTaggedValueArray& values);

// A slot table: a byte 1 when it has a body (0 without); status; with a
// body, the body's status and the 67 slots from slot 0.
[[nodiscard]] bool ReadSlotTable(CParseArchive& archive, CSlotTable& table);
bool WriteSlotTable(CParseArchive& archive, const CSlotTable& table);

// A feature spec: name; tagged-value array. A set: count; status; specs.
[[nodiscard]] bool ReadFeatureSpec(CParseArchive& archive, CFeatureSpec& spec);
bool WriteFeatureSpec(CParseArchive& archive, const CFeatureSpec& spec);
[[nodiscard]] bool ReadFeatureSpecSet(CParseArchive& archive, CFeatureSpecSet& specs);
bool WriteFeatureSpecSet(CParseArchive& archive, const CFeatureSpecSet& specs);

// --- Elements ---

class CTransElement;
class CPair;
class CCompound;
class CPairRef;
class CTransInfoHandle;

// The base fields of every element: its status. Reading also sets the
// element's reference count to 1.
[[nodiscard]] bool ReadTransElementBase(CParseArchive& archive, CTransElement& element);
bool WriteTransElementBase(CParseArchive& archive, const CTransElement& element);

// A pair: the base fields, the source handle, the target handle.
[[nodiscard]] bool ReadPairElement(CParseArchive& archive, CPair& pair);
bool WritePairElement(CParseArchive& archive, const CPair& pair);

// A reading handle: a byte 1 when it has a body (0 without), the handle's
// status, then with a body the reading:
//   status; text; entry text; part-of-speech byte; mark byte; attribute
//   set (bit set); feature-spec set; main features (bit set); string 2;
//   index (-1 unset); language; slot table; agreement features (bit set);
//   person features (bit set).
// Reading an empty handle leaves it without a body. A reading is given to
// the handle only when it was read completely; its body is the handle's
// own kind, and carries the stored body status.
[[nodiscard]] bool ReadInfoHandle(CParseArchive& archive, CTransInfoHandle& handle);
bool WriteInfoHandle(CParseArchive& archive, const CTransInfoHandle& handle);

// A compound: the base fields, the type as one byte, the positions (a word
// array), the source count, the target count.
[[nodiscard]] bool ReadCompoundElement(CParseArchive& archive, CCompound& compound);
bool WriteCompoundElement(CParseArchive& archive, const CCompound& compound);

// One alternative: a kind byte (0 no element, 1 pair, 2 compound), then the
// element's own Write. Reading releases the old element first; kind 0
// leaves the reference empty; any other kind makes no element and marks the
// archive damaged. An element that cannot be allocated leaves the reference
// empty with status 3000 on the reference and on the archive. Each element
// is one level of nesting (CArchiveNesting).
[[nodiscard]] bool ReadPairRef(CParseArchive& archive, CPairRef& ref);
bool WritePairRef(CParseArchive& archive, const CPairRef& ref);
