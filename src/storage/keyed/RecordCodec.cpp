/*
 * Keeps the buffer, record length and status that record codecs share, and frames each encode and
 * decode. An encode calls BeginEncode, writes its fields and ends with EndEncode; a failure in
 * either leaves a status pending and the record length 0. The virtual operations are neutral
 * defaults for derived codecs to override.
 */
#include "storage/keyed/RecordCodec.h"

#include <new>

CRecordCodec::~CRecordCodec() { delete[] buffer_; }

uint8_t* CRecordCodec::GetBuffer() { return nullptr; }

uint8_t* CRecordCodec::Reserve(uint32_t length) {
  // The null test matters for length 0: without a buffer the capacity is 0 too, and the length
  // test alone would answer null with no status.
  if (buffer_ != nullptr && capacity_ >= length) return buffer_;
  delete[] buffer_;
  buffer_ = nullptr;
  // One spare byte so that a record can always be read as a terminated text.
  const uint64_t bytes = static_cast<uint64_t>(length) + 1;
  if (!ShouldFailAllocation(kRecordBufferAllocations)) buffer_ = new (std::nothrow) uint8_t[bytes];
  if (buffer_ == nullptr) {
    // The old buffer is gone, so nothing larger than 0 bytes may be read.
    capacity_ = 0;
    Fail(TBL_MEMORY);
    return nullptr;
  }
  capacity_ = length;
  return buffer_;
}

void CRecordCodec::SetValue(const void*) {}
void CRecordCodec::GetValue(void*) {}
uint32_t CRecordCodec::GetRecordLength() const { return 0; }
void CRecordCodec::Clear() {}
void CRecordCodec::MakeKey(CRefString& key) { key.SetNull(); }
void CRecordCodec::SetKey(const CRefString&) {}
bool CRecordCodec::Decode(uint32_t) { return !HasFailed(); }
bool CRecordCodec::Encode() { return !HasFailed(); }

bool CRecordCodec::ReserveForEncode(uint32_t length) {
  if (HasFailed()) return false;
  return Reserve(length) != nullptr && !HasFailed();
}

bool CRecordCodec::BeginEncode(uint64_t length, CByteWriter& writer) {
  // Reset first, so a caller whose encode is refused holds no writer over an earlier buffer.
  writer = CByteWriter();
  if (length > UINT32_MAX) return RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
  recordLength_ = static_cast<uint32_t>(length);
  if (!ReserveForEncode(recordLength_)) {
    recordLength_ = 0;
    return false;
  }
  writer = CByteWriter(RecordBuffer(), recordLength_);
  return true;
}

bool CRecordCodec::EndEncode(const CByteWriter& writer) {
  // Unfilled bytes are refused as well as an overrun, since they would still hold whatever the
  // buffer had before.
  if (writer.IsFailed() || writer.GetRemaining() != 0) {
    return RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
  }
  return true;
}

bool CRecordCodec::RefuseEncode(int32_t status) {
  Fail(status);
  recordLength_ = 0;
  return false;
}

bool CRecordCodec::BeginDecode(uint32_t recordLength, CByteReader& reader) {
  if (RecordBuffer() == nullptr || recordLength > GetCapacity()) return FailDecode();
  reader = CByteReader(RecordBuffer(), recordLength);
  return true;
}
