#include "storage/keyed/RecordCodec.h"

#include <cstring>
#include <new>

namespace {
constinit CFailureInjector gAllocationFailures;
}  // namespace

CFailureInjector& CRecordCodec::AllocationFailures() { return gAllocationFailures; }

CRecordCodec::~CRecordCodec() { delete[] buffer_; }

uint8_t* CRecordCodec::GetBuffer() { return nullptr; }

uint8_t* CRecordCodec::Reserve(uint32_t length) {
  if (buffer_ != nullptr && capacity_ >= length) return buffer_;
  delete[] buffer_;
  buffer_ = nullptr;
  // One spare byte so that a record can always be read as a terminated text.
  const uint64_t bytes = static_cast<uint64_t>(length) + 1;
  if (!gAllocationFailures.Take()) buffer_ = new (std::nothrow) uint8_t[bytes];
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

bool CRecordReader::ReadU16(uint16_t& value) {
  if (GetRemaining() < 2) return false;
  value = static_cast<uint16_t>(pos_[0] | (pos_[1] << 8));
  pos_ += 2;
  return true;
}

bool CRecordReader::ReadText(CRefString& text) {
  if (GetRemaining() == 0) return false;
  const void* nul = std::memchr(pos_, 0, GetRemaining());
  if (nul == nullptr) return false;
  const auto length = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - pos_);
  if (length == 0) {
    text.SetNull();
  } else {
    text = CRefString::FromBytes(reinterpret_cast<const char*>(pos_), length);
  }
  pos_ += length + 1;
  return true;
}

bool CRecordReader::ReadBytes(uint32_t count, CBlockDyn& block) {
  if (GetRemaining() < count) return false;
  if (count == 0) {
    block.Release();
  } else {
    block = CBlockDyn::FromBytes(pos_, count);
  }
  pos_ += count;
  return true;
}

uint32_t CRecordWriter::TextFieldLength(const CRefString& text) {
  const void* nul = std::memchr(text.GetText(), 0, text.GetLength());
  const uint32_t length =
      nul == nullptr ? text.GetLength()
                     : static_cast<uint32_t>(static_cast<const char*>(nul) - text.GetText());
  return length + 1;
}

void CRecordWriter::WriteText(const CRefString& text) {
  const uint32_t length = TextFieldLength(text) - 1;
  if (length != 0) std::memcpy(pos_, text.GetText(), length);
  pos_ += length;
  *pos_++ = 0;
}

void CRecordWriter::WriteBytes(const uint8_t* bytes, uint32_t count) {
  if (count != 0) std::memcpy(pos_, bytes, count);
  pos_ += count;
}
