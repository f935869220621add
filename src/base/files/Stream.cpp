/*
 * Wraps platform file handles in stream objects that can lose their handle and get it back. Close
 * saves the file position, and EnsureOpen opens the file again by name and returns to that
 * position. Registered streams hang in one list behind g_openStreamAnchor; when an open fails for
 * want of a handle, OpenHandle has CloseIdleStream free one and tries again. Errors stick: the
 * first code stays, and file operations fail until TakeError clears it.
 */
#include "base/files/Stream.h"

#include <new>
#include <string>

#include "base/strings/StdString.h"
#include "platform/File.h"

namespace {

// A plain list item and not a stream, so a walk has to stop at it before casting.
CListItem* g_openStreamAnchor = nullptr;

}  // namespace

// CStreamBase

CStreamBase::CStreamBase() = default;

CStreamBase::CStreamBase(const CRefString& name, bool write, bool share, bool read)
    : share_(share), write_(write), read_(read), name_(name) {}

CStreamBase::~CStreamBase() = default;

bool CStreamBase::EnsureOpen() {
  open_ = true;
  return !HasError();
}

void CStreamBase::Close() { open_ = false; }

bool CStreamBase::Remove() {
  Close();
  return false;
}

bool CStreamBase::IsClosed() { return !open_; }

bool CStreamBase::Create() {
  SetError(kStreamOpenFailed);
  return false;
}

bool CStreamBase::Open() {
  SetError(kStreamOpenFailed);
  return false;
}

bool CStreamBase::IsWritable() { return write_; }

void CStreamBase::SetName(const CRefString& name, bool share) {
  name_ = name;
  share_ = share;
}

void CStreamBase::SetAccess(bool write, bool share, bool read) {
  write_ = write;
  share_ = share;
  read_ = read;
}

void CStreamBase::SetError(int32_t error) {
  // Later failures are often results of the first, so the first code is the one kept.
  if (error_ == kStreamOk) error_ = error;
}

int32_t CStreamBase::TakeError() {
  const int32_t error = error_;
  error_ = kStreamOk;
  return error;
}

// CWin32File

CWin32File::CWin32File() = default;

CWin32File::CWin32File(const CRefString& name, bool write, bool share, bool read)
    : CFileBase(name, write, share, read) {}

CWin32File::~CWin32File() { CWin32File::Close(); }

bool CWin32File::CreateHandle(const CRefString& name, bool read, bool write, bool share,
                              bool create) {
  // A handle still held is closed first; overwriting handle_ would leak it.
  if (handle_ >= 0) {
    PlatformCloseFile(handle_);
    handle_ = -1;
  }
  uint32_t flags = 0;
  if (read) flags |= kFileRead;
  if (write) flags |= kFileWrite;
  if (share) flags |= kFileShare;
  if (create) flags |= kFileCreate;
  handle_ = PlatformOpenFile(ToStdString(name), flags);
  return handle_ >= 0;
}

// Callers come here only while open_ is false, so CloseIdleStream, which skips closed streams,
// does not pick this one.
bool CWin32File::OpenHandle(bool create) {
  if (CreateHandle(name_, read_, write_, share_, create)) return true;
  // Only a want of handles is worth an idle stream: any other failure
  // would come back the same.
  if (PlatformLastFileStatus() == kFileNoHandle && CloseIdleStream() &&
      CreateHandle(name_, read_, write_, share_, create)) {
    return true;
  }
  SetError(kStreamOpenFailed);
  return false;
}

bool CWin32File::Open() {
  if (HasError()) return false;
  if (open_) return true;
  if (!OpenHandle(false)) return false;
  open_ = true;
  return true;
}

bool CWin32File::Create() {
  if (HasError()) return false;
  // A stream that is already open is left as it is: nothing is truncated.
  if (open_) return true;
  if (!OpenHandle(true)) return false;
  open_ = true;
  return true;
}

bool CWin32File::EnsureOpen() {
  if (HasError()) return false;
  if (open_) return true;
  // Opened without the create flag even if the file was first made by Create; otherwise reopening
  // would truncate what had been written.
  if (!OpenHandle(false)) return false;
  // Set before the seek, because Close does nothing while open_ is false and the new handle must
  // still be closed if the seek fails.
  open_ = true;
  if (!PlatformSeekFile(handle_, position_)) {
    SetError(kStreamSeekFailed);
    return false;
  }
  return true;
}

void CWin32File::Close() {
  if (!open_) return;
  // The position has to be read while the handle is open. If a stream is closed at 100, EnsureOpen
  // seeks back to 100; if the position cannot be read, the last saved one stays.
  const int32_t position = PlatformTellFile(handle_);
  if (position >= 0) position_ = position;
  PlatformCloseFile(handle_);
  handle_ = -1;
  open_ = false;
}

bool CWin32File::Remove() {
  Close();
  return PlatformDeleteFile(ToStdString(name_));
}

bool CWin32File::Seek(int32_t position) {
  if (!Ready()) return false;
  if (!PlatformSeekFile(handle_, position)) SetError(kStreamSeekFailed);
  return !HasError();
}

int32_t CWin32File::Tell() {
  if (!Ready()) return -1;
  const int32_t position = PlatformTellFile(handle_);
  if (position < 0) SetError(kStreamSeekFailed);
  return position;
}

int32_t CWin32File::GetSize() {
  // A failure also gives 0, so a caller tells it from an empty file by HasError, as
  // ReadWholeFileByRole does.
  if (!Ready()) return 0;
  const int32_t size = PlatformFileSize(handle_);
  if (size < 0) {
    SetError(kStreamSeekFailed);
    return 0;
  }
  return size;
}

bool CWin32File::Read(void* buffer, uint32_t count) {
  if (!Ready()) return false;
  if (count == 0) return true;
  uint32_t countRead = 0;
  // Only zero bytes count as a failure: if 40 of 100 bytes arrive, the answer is still true. A
  // caller that needs the count uses ReadSome, where a count of 0 is not an error in itself.
  if (!PlatformReadFile(handle_, buffer, count, countRead) || countRead == 0) {
    SetError(kStreamReadFailed);
  }
  return !HasError();
}

bool CWin32File::ReadSome(void* buffer, uint32_t count, uint32_t& countRead) {
  countRead = 0;
  if (!Ready()) return false;
  if (!PlatformReadFile(handle_, buffer, count, countRead)) SetError(kStreamReadFailed);
  return !HasError();
}

bool CWin32File::Write(const void* buffer, uint32_t count) {
  if (!Ready()) return false;
  if (!PlatformWriteFile(handle_, buffer, count)) SetError(kStreamWriteFailed);
  return !HasError();
}

// The open-stream list

bool MakeOpenStreamAnchor() {
  if (g_openStreamAnchor == nullptr) g_openStreamAnchor = new (std::nothrow) CListItem();
  return g_openStreamAnchor != nullptr;
}

void RegisterOpenStream(CStreamBase* stream) {
  if (stream == nullptr || !MakeOpenStreamAnchor()) return;
  // Unlinking first lets a stream be registered again: it moves to the front instead of being
  // linked twice.
  stream->Unlink();
  ListInsertAfter(g_openStreamAnchor, stream);
}

bool CloseIdleStream() {
  if (g_openStreamAnchor == nullptr) return false;
  // Runs from the back, where the streams registered or closed here longest ago stand, towards the
  // anchor.
  for (CListItem* item = ListLast(g_openStreamAnchor); item != nullptr && item != g_openStreamAnchor;
       item = item->GetPrevious()) {
    // Only streams are registered behind the anchor.
    CStreamBase* stream = static_cast<CStreamBase*>(item);
    if (stream->IsClosed() || !stream->CanCloseIdle()) continue;
    stream->Close();
    stream->Unlink();
    // Moves the closed stream to the front. From the order A, B, C, closing C gives C, A, B, so
    // the next call tries B first.
    ListInsertAfter(g_openStreamAnchor, stream);
    return true;
  }
  return false;
}
