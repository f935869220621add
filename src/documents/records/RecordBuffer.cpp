/*
 * Keeps the upper end of a byte stack in window_, which holds positions windowStart_ up to
 * windowStart_ + fill_, and everything below it in a store where each byte sits at its own stack
 * position. A push appends at fill_, after Spill has written out a window that lacks the room. A
 * pop goes through PeekTop, which calls Refill to bring lower bytes back before the item is read.
 * Store failures reach status_, which pushes and pops test before they touch the window. The
 * file-backed subclass supplies the store and ties the file's life to its own.
 */
#include "documents/records/RecordBuffer.h"

#include <cstring>
#include <new>
#include <string>

#include "base/strings/ByteCoding.h"
#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "base/files/Stream.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

constexpr uint32_t kLengthSize = 4;
constexpr int kNameTries = 33;
// The file layer seeks with 32-bit positions.
constexpr int64_t kMaxFilePosition = 0x7FFFFFFF;
constexpr int32_t kSeekError = 4;

}  // namespace

CRecordBuffer::CRecordBuffer(uint32_t size) {
  const uint32_t wanted = size > kRecordBufferDefaultWindow ? size : kRecordBufferDefaultWindow;
  window_.reset(new (std::nothrow) uint8_t[wanted]);
  if (window_ == nullptr) {
    status_ = kRecordBufferNoRoom;
    return;
  }
  windowSize_ = wanted;
}

CRecordBuffer::~CRecordBuffer() = default;

// Only the positions return to zero: a set status and a widened window stay, and later spills
// write over the old bytes from position 0.
void CRecordBuffer::Reset() {
  windowStart_ = 0;
  fill_ = 0;
}

uint32_t CRecordBuffer::PushString(const CRefString& text) {
  return Push(reinterpret_cast<const uint8_t*>(text.GetText()), text.GetLength(), true);
}

uint32_t CRecordBuffer::PushBytes(const void* bytes, uint32_t count) {
  return Push(static_cast<const uint8_t*>(bytes), count, false);
}

uint32_t CRecordBuffer::Push(const uint8_t* payload, uint32_t count, bool terminate) {
  if (status_ != 0 || window_ == nullptr) return 0;
  // Summed in 64 bits so that a count near the 32-bit limit cannot wrap and pass the test below.
  // The string "abc" gives length 4 with its zero byte and size 8.
  const uint64_t length = uint64_t{count} + (terminate ? 1 : 0);
  const uint64_t size = length + kLengthSize;
  if (size > 0x7FFFFFFF) {
    SetStatus(kRecordBufferNoRoom);
    return 0;
  }
  // Spilling empties the whole window, so the new item lies in one piece at its start. With a
  // window of 49152 and fill_ at 40000, pushing 10000 bytes needs 50004: positions 0 to 39999 are
  // written out, windowStart_ becomes 40000 and fill_ ends at 10004.
  if (fill_ + size > windowSize_) Spill();
  if (size > windowSize_ && !Widen(static_cast<uint32_t>(size))) return 0;
  // A failed Spill leaves fill_ as it was, so without this test the copy could run past the end of
  // the window.
  if (status_ != 0) return 0;
  uint8_t* at = window_.get() + fill_;
  if (count != 0) std::memcpy(at, payload, count);
  if (terminate) at[count] = 0;
  PutUInt32Unchecked(at + length, static_cast<uint32_t>(length));
  fill_ += static_cast<uint32_t>(size);
  return static_cast<uint32_t>(size);
}

bool CRecordBuffer::PeekTop(uint32_t& length) {
  if (status_ != 0 || window_ == nullptr) return false;
  // Refill cuts at byte positions, not at item borders, so after some pops the window may hold
  // just one to three bytes of the next length.
  if (fill_ < kLengthSize) Refill();
  if (status_ != 0 || fill_ < kLengthSize) return false;
  length = GetUInt32Unchecked(window_.get() + fill_ - kLengthSize);
  const uint64_t size = uint64_t{length} + kLengthSize;
  if (size > fill_) {
    if (size > windowSize_ && !Widen(static_cast<uint32_t>(size))) return false;
    Refill();
    // A length that reaches below the stack's bottom is a damaged store.
    if (status_ == 0 && size > fill_) SetStatus(1);
  }
  return status_ == 0;
}

bool CRecordBuffer::PopString(CRefString& text) {
  text = CRefString();
  uint32_t length = 0;
  if (!PeekTop(length)) return false;
  // Once fill_ is lowered it is the offset of the payload. The bytes stay in place until the next
  // push or refill, so they can still be copied from there.
  fill_ -= length + kLengthSize;
  // The length counts the terminating zero byte.
  if (length > 1) text = CRefString::FromBytes(reinterpret_cast<const char*>(window_.get() + fill_), length - 1);
  return true;
}

bool CRecordBuffer::PopBytes(void* buffer, uint32_t capacity, uint32_t& length) {
  length = 0;
  if (!PeekTop(length)) return false;
  fill_ -= length + kLengthSize;
  // The item leaves the stack whole even when the buffer takes only part of it; a caller sees the
  // cut by comparing length with its capacity.
  const uint32_t copied = length < capacity ? length : capacity;
  if (copied != 0) std::memcpy(buffer, window_.get() + fill_, copied);
  return true;
}

void CRecordBuffer::Spill() {
  if (fill_ == 0) return;
  const int32_t result = WriteBlock(window_.get(), windowStart_, fill_);
  if (result != 0) {
    SetStatus(result);
    return;
  }
  windowStart_ += fill_;
  fill_ = 0;
}

void CRecordBuffer::Refill() {
  int64_t room = windowSize_ - fill_;
  if (room > windowStart_) room = windowStart_;
  if (room == 0) return;
  const uint32_t moved = static_cast<uint32_t>(room);
  // The kept bytes move up to make room below them, and the two ranges may overlap. With a window
  // of 49152, fill_ 2 and windowStart_ 60000, moved is 49150, the read starts at position 10850
  // and the window is full again.
  std::memmove(window_.get() + moved, window_.get(), fill_);
  const int32_t result = ReadBlock(window_.get(), windowStart_ - moved, moved);
  if (result != 0) {
    SetStatus(result);
    return;
  }
  windowStart_ -= moved;
  fill_ += moved;
}

bool CRecordBuffer::Widen(uint32_t size) {
  // The new window is allocated before the old one is let go, so a failure leaves the contents and
  // windowSize_ unchanged.
  std::unique_ptr<uint8_t[]> wider(new (std::nothrow) uint8_t[size]);
  if (wider == nullptr) {
    SetStatus(kRecordBufferNoRoom);
    return false;
  }
  if (fill_ != 0) std::memcpy(wider.get(), window_.get(), fill_);
  window_ = std::move(wider);
  windowSize_ = size;
  return true;
}

// ---- Temporary record files ---------------------------------------------

bool CreateTempRecordFile(const CRefString& directory, CRefString& name) {
  // One counter for the whole program, so that lists made one after
  // another take different names even in one directory.
  static int counter = 0;
  name = CRefString();
  if (directory.IsEmpty()) return false;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    if (++counter >= 9999) counter = 0;
    // Adding 10000 and dropping the first digit keeps the leading zeros: counter 7 gives "10007",
    // then "0007".
    const std::string digits = std::to_string(10000 + counter).substr(1);
    const CRefString candidate = CRefString::ConcatText(directory, ("TEMP" + digits + ".$$$").c_str());
    const std::string native = ToNativePath(std::string(candidate.GetText(), candidate.GetLength()));
    switch (PlatformCreateNewFile(native)) {
      case kCreateFileOk:
        name = candidate;
        return true;
      case kCreateFileExists:
        continue;
      case kCreateFileFailed:
        return false;
    }
  }
  return false;
}

CFileRecordBuffer::CFileRecordBuffer(uint32_t size, const CRefString& directory) : CRecordBuffer(size) {
  if (GetStatus() != 0) return;
  if (!CreateTempRecordFile(directory, name_)) {
    SetStatus(kRecordBufferNoRoom);
    return;
  }
  file_.reset(OpenFileForUpdateByRole(kRoleTemporary, name_));
  // name_ stays set when the open fails, so the destructor still removes the file just created.
  if (file_ == nullptr || file_->HasError()) SetStatus(kRecordBufferNoRoom);
}

CFileRecordBuffer::~CFileRecordBuffer() {
  // Closed before the removal, since some platforms refuse to remove a file that is open.
  file_.reset();
  if (!name_.IsEmpty()) (void)PlatformRemoveFile(ToNativePath(std::string(name_.GetText(), name_.GetLength())));
}

int32_t CFileRecordBuffer::FileError() {
  // A failed call whose stream reports no error still has to answer nonzero, or the caller would
  // take it for success.
  const int32_t error = file_->TakeError();
  return error != 0 ? error : kRecordBufferNoRoom;
}

int32_t CFileRecordBuffer::ReadBlock(uint8_t* window, int64_t position, uint32_t count) {
  if (file_ == nullptr) return kRecordBufferNoRoom;
  // The end of the block is tested, not just its start, so the cast in the seek below cannot
  // overflow.
  if (position + count > kMaxFilePosition) return kSeekError;
  uint32_t got = 0;
  if (!file_->Seek(static_cast<int32_t>(position)) || !file_->ReadSome(window, count, got)) return FileError();
  // The store holds every byte below the window: a short read means the
  // file lost some.
  return got == count ? 0 : 1;
}

int32_t CFileRecordBuffer::WriteBlock(const uint8_t* window, int64_t position, uint32_t count) {
  if (file_ == nullptr) return kRecordBufferNoRoom;
  if (position + count > kMaxFilePosition) return kSeekError;
  if (!file_->Seek(static_cast<int32_t>(position)) || !file_->Write(window, count)) return FileError();
  return 0;
}
