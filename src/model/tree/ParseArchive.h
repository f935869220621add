// The parse-tree archive: a byte stream to which the translation structure
// (elements, reading handles, word positions and their arrays) is written
// and from which it is read back in the same order.
//
// Byte form: a 32-bit value is 4 bytes, least significant first; a byte is
// one byte; a string is its 32-bit length followed by its bytes. Nothing is
// ever copied as a struct.
//
// One object serves both directions: writes append at the end, reads take
// bytes from the read position (0 for a new archive; Rewind starts again).
// Every read is bounded by the bytes left: a read that would pass the end
// reads nothing, answers false and sets status kArchiveStatusDamaged. A
// count read from the stream is checked against the bytes left before
// anything is sized to it (CheckCount), so a damaged count never allocates.
// When memory runs out the status becomes 3000 (kStatusOutOfMemory). Once
// the status is set it stays, reads answer false and writes do nothing.
//
// The archive functions below follow one rule: they answer whether the
// archive's status is still 0, and an object read from a damaged archive
// holds whatever was read before the damage was found (never more).
// The word and array functions (ReadTransWord, ReadTransWordArray,
// ReadPairRefArray, ReadFlagArray, ReadScoreArray and their writers) are
// declared with the word positions (model/elements/TransWordArchive.h).
#pragma once

#include <cstdint>

#include "base/RefString.h"
#include "base/Status.h"

enum : int32_t {
  // The stream ended early, or holds a count, kind or size that cannot be
  // right.
  kArchiveStatusDamaged = 1,
};

// Least number of bytes one stored item takes, for CheckCount.
enum : uint32_t {
  kArchiveMinPairRefBytes = 1,    // the kind byte
  kArchiveMinTransWordBytes = 5,  // the body byte and the status
  kArchiveMinFlagBytes = 1,
  kArchiveMinScoreBytes = 4,
};

namespace archive_detail {
// Test seam: the next `count` buffer allocations of any archive fail.
void InjectAllocationFailures(int count);
}  // namespace archive_detail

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
  // Length (32-bit), then the bytes.
  bool WriteString(const CRefString& text);
  bool WriteBytes(const uint8_t* bytes, uint32_t count);

  // Reading, at the read position. False, with the value left as it was,
  // when the status is set or the bytes are not there.
  bool ReadByte(uint8_t& value);
  bool ReadInt32(int32_t& value);
  bool ReadUInt32(uint32_t& value);
  bool ReadString(CRefString& text);
  bool ReadBytes(uint8_t* bytes, uint32_t count);

  // A count just read from the stream, whose items each take at least
  // `minItemBytes` bytes: true when that many items can still follow; else
  // status kArchiveStatusDamaged and false. Call it before sizing anything.
  bool CheckCount(uint32_t count, uint32_t minItemBytes);

  // Reading starts again at the first byte; the status is kept.
  void Rewind() { position_ = 0; }
  uint32_t GetBytesLeft() const { return size_ - position_; }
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
  // Room for `count` more bytes at the end; false, with status 3000, when
  // the buffer cannot grow.
  bool Reserve(uint32_t count) {
    if (count <= capacity_ - size_) return true;
    return Grow(count);
  }
  bool Grow(uint32_t count);
  // True when `count` bytes can be read; else marks the archive damaged.
  bool Take(uint32_t count);

  int32_t status_ = 0;
  uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
  uint32_t position_ = 0;
};

class CTransElement;
class CPair;
class CCompound;
class CPairRef;
class CTransInfoHandle;

// The base fields of every element: its status. Reading also sets the
// element's reference count to 1.
bool ReadTransElementBase(CParseArchive& archive, CTransElement& element);
bool WriteTransElementBase(CParseArchive& archive, const CTransElement& element);

// A pair: the base fields, the source handle, the target handle.
bool ReadPairElement(CParseArchive& archive, CPair& pair);
bool WritePairElement(CParseArchive& archive, const CPair& pair);

// A reading handle: a byte 1 when it has a body (0 without), the handle's
// status, then after a 1 the reading's members. Reading an empty handle
// leaves it without a body. The handle interface offers no way to set a
// status, so the stored one is read and checked but the handle keeps its
// own; a handle that failed for memory has no body, so nothing is lost.
bool ReadInfoHandle(CParseArchive& archive, CTransInfoHandle& handle);
bool WriteInfoHandle(CParseArchive& archive, const CTransInfoHandle& handle);

// A compound: the base fields, the type as one byte, the positions, the
// source count, the target count.
bool ReadCompoundElement(CParseArchive& archive, CCompound& compound);
bool WriteCompoundElement(CParseArchive& archive, const CCompound& compound);

// One alternative: a kind byte (0 no element, 1 pair, 2 compound), then the
// element's own Write. Reading releases the old element first; kind 0
// leaves the reference empty; any other kind makes no element and marks the
// archive damaged. An element that cannot be allocated leaves the reference
// empty with status 3000 on the reference and on the archive.
bool ReadPairRef(CParseArchive& archive, CPairRef& ref);
bool WritePairRef(CParseArchive& archive, const CPairRef& ref);
