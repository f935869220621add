// CRecordCodec: the base of every record codec. A codec turns one stored
// value into the bytes of one keyed-file record and back, supplies the
// record's index key, and is at the same time the current record of the
// keyed file it is bound to (the owner reads its value fields after a read
// and sets them before a write).
//
// The codec owns its record buffer, which grows only and is freed with the
// codec; the owner owns the codec (codecs are members of their owner and
// are handed to the keyed file by pointer), so copying is deleted.
//
// A derived codec measures its record and writes and reads its own fields;
// the base keeps the record length, reserves the buffer for the measured
// length and hands out a bounded writer over exactly that many bytes, or a
// bounded reader over the stored record (base/ByteCoding.h).
//
// Statuses (TBL codes): 15 (TBL_MEMORY) when the record buffer could not be
// reserved; 27 (TBL_CORRUPT_FILE) when a stored record ends before its
// fields do; 43 (TBL_BAD_WRITE_PARAMETERS) when a value does not fit its
// record. A status stays set until the owner takes it: a pending status
// is never overwritten by success, and while it is pending Encode writes
// nothing and answers false. Encode answers whether the buffer holds the
// whole record and Decode whether the value was read, so a keyed file
// checks one bool before it stores or uses any bytes.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/strings/ByteCoding.h"
#include "base/strings/RefString.h"
#include "base/core/Status.h"
#include "storage/TableStatus.h"

// Where codecs allocate their record buffers, for the allocation seam.
inline constexpr CAllocationSite kRecordBufferAllocations{"record buffers"};

class CRecordCodec {
 public:
  CRecordCodec() = default;
  CRecordCodec(const CRecordCodec&) = delete;
  CRecordCodec& operator=(const CRecordCodec&) = delete;

  // Virtual operations, in slot order.
  virtual ~CRecordCodec();
  // The record bytes; null in the base and before the first reservation.
  virtual uint8_t* GetBuffer();
  // Makes room for a record of `length` bytes (the buffer is one byte
  // longer) and answers the buffer; null, with status TBL_MEMORY and
  // capacity 0, when allocation failed. Old bytes are not kept when the
  // buffer has to grow.
  virtual uint8_t* Reserve(uint32_t length);
  // Take the value from, or hand it to, an outside object; unused by the
  // rule codecs, whose owner reaches their fields directly.
  virtual void SetValue(const void* value);
  virtual void GetValue(void* value);
  // Length in bytes of the record the last successful Encode built.
  virtual uint32_t GetRecordLength() const;
  // Drops the decoded value.
  virtual void Clear();
  // Index key of the current value.
  virtual void MakeKey(CRefString& key);
  virtual void SetKey(const CRefString& key);
  // Reads the value from the first `recordLength` bytes of the buffer and
  // never past them (nor past the reserved buffer). Answers false, with
  // status TBL_CORRUPT_FILE and the value as it was, when a count, length
  // or terminator runs past the record, or the buffer does not hold
  // `recordLength` bytes.
  // REQUIRES: the buffer holds the stored record (after Reserve).
  virtual bool Decode(uint32_t recordLength);
  // Builds the record of the current value in the buffer and sets the
  // record length. Answers false when the codec's status is nonzero after
  // reserving; the record length is then 0, so no write can take stale or
  // missing bytes for a record.
  virtual bool Encode();

  // Status, kept in one place for every codec.
  int32_t GetStatus() const { return status_; }
  bool HasFailed() const { return status_ != 0; }
  // Answers the status and resets it to 0.
  int32_t TakeStatus() {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }
  // Stores a failure; a pending failure is kept.
  void Fail(int32_t status) {
    if (status_ == 0) status_ = status;
  }

  // The longest record the buffer takes without growing (0 without one).
  uint32_t GetCapacity() const { return capacity_; }


 protected:
  // The buffer as the base manages it; derived codecs answer it from GetBuffer.
  uint8_t* RecordBuffer() const { return buffer_; }
  // Reserve through the virtual slot, then check the status: true when the
  // buffer can take `length` bytes.
  [[nodiscard]] bool ReserveForEncode(uint32_t length);

  // Encoding. BeginEncode stores the measured record length, reserves the
  // buffer and points the writer at exactly that many bytes; false (record
  // length 0) when nothing may be written: a status is pending, memory ran
  // out, or the length passes 32 bits (status TBL_BAD_WRITE_PARAMETERS).
  [[nodiscard]] bool BeginEncode(uint64_t length, CByteWriter& writer);
  // True when the writer filled the measured record exactly; otherwise the
  // record is refused with status TBL_BAD_WRITE_PARAMETERS.
  [[nodiscard]] bool EndEncode(const CByteWriter& writer);
  // Refuses a value its record cannot hold: stores the status (a pending
  // one is kept), sets the record length to 0 and answers false.
  bool RefuseEncode(int32_t status);
  // The length of the record the last successful Encode built.
  uint32_t EncodedLength() const { return recordLength_; }

  // Decoding. A reader over the first recordLength bytes of the buffer;
  // false with status TBL_CORRUPT_FILE when the buffer does not hold that
  // many bytes.
  [[nodiscard]] bool BeginDecode(uint32_t recordLength, CByteReader& reader);
  // Stores the status (a pending one is kept) and answers false.
  bool FailDecode(int32_t status = TBL_CORRUPT_FILE) {
    Fail(status);
    return false;
  }

 private:
  int32_t status_ = 0;
  uint8_t* buffer_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t recordLength_ = 0;
};
