/*
 * Byte ranges are locked through fcntl on the descriptor that Open stores in handle_ and the other
 * calls use. Lock and Unlock differ only in the request type they hand to SetLock, which checks
 * the range and turns errno into a status. LockWithin repeats Lock with pauses until a monotonic
 * deadline. ReadHead and WriteHead transfer at offset 0 by position, so calls share no file
 * position. Until Open succeeds, the lock calls answer kRangeLockNotOpen and the head calls false.
 */
#include "platform/RangeLock.h"

#include <errno.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

#include "platform/Path.h"

namespace {

constexpr uint64_t kLargestOffset = static_cast<uint64_t>(INT64_MAX);

// Subtracting from the limit, instead of adding offset and length, keeps the check from wrapping:
// offset 2^63 - 2 with length 1 passes, offset 2^63 - 1 with length 1 does not. Length 0 is
// refused because fcntl takes it to mean everything up to the end of the file, however far that
// grows.
bool IsValidRange(uint64_t offset, uint64_t length) {
  return length > 0 && length <= kLargestOffset && offset <= kLargestOffset - length;
}

// Open-file-description locks: owned by this descriptor's open, so they
// conflict between opens of one process and survive no close or death.
ERangeLockStatus SetLock(int handle, short type, uint64_t offset, uint64_t length) {
  if (handle < 0) return kRangeLockNotOpen;
  if (!IsValidRange(offset, length)) return kRangeLockFailed;
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = static_cast<off_t>(offset);
  request.l_len = static_cast<off_t>(length);
  request.l_pid = 0;  // required by F_OFD_SETLK
  int result;
  do {
    result = fcntl(handle, F_OFD_SETLK, &request);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return kRangeLockOk;
  // POSIX allows either errno for a conflicting lock, so both mean that another holder has the
  // range.
  return (errno == EAGAIN || errno == EACCES) ? kRangeLockHeld : kRangeLockFailed;
}

// The monotonic clock does not jump when the system time is set, so a deadline built on it keeps
// its length.
int64_t MonotonicMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(int64_t ms) {
  struct timespec pause {};
  pause.tv_sec = static_cast<time_t>(ms / 1000);
  pause.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  // An interrupted nanosleep writes the time still left into its second argument, so the next
  // round sleeps only the remainder.
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace

ERangeLockStatus CRangeLockFile::Open(const std::string& name) {
  // The old file goes first, so a failed Open leaves the object closed and its former locks
  // dropped.
  Close();
  const std::string native = ToNativePath(name);
  if (native.empty()) return kRangeLockNotFound;
  int handle;
  do {
    // Without O_TRUNC an existing file keeps its contents, the record at its head included.
    // O_CLOEXEC keeps a program started by exec from inheriting this open, which would hold the
    // locks on after Close.
    handle = open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR:
        return kRangeLockNotFound;
      case EACCES:
      case EPERM:
      case EROFS:
      case EISDIR:
        return kRangeLockAccessDenied;
      default:
        return kRangeLockFailed;
    }
  }
  handle_ = handle;
  return kRangeLockOk;
}

void CRangeLockFile::Close() {
  if (handle_ < 0) return;
  // Closing the only descriptor of this open drops all of its locks.
  close(handle_);
  handle_ = -1;
}

ERangeLockStatus CRangeLockFile::Lock(uint64_t offset, uint64_t length) {
  return SetLock(handle_, F_WRLCK, offset, length);
}

ERangeLockStatus CRangeLockFile::Unlock(uint64_t offset, uint64_t length) {
  return SetLock(handle_, F_UNLCK, offset, length);
}

ERangeLockStatus CRangeLockFile::LockWithin(uint64_t offset, uint64_t length, int timeoutMs) {
  ERangeLockStatus status = Lock(offset, length);
  if (status != kRangeLockHeld || timeoutMs <= 0) return status;
  // Open-file-description locks offer no bounded wait, so the range is
  // asked for again after pauses that grow up to 8 ms.
  const int64_t deadline = MonotonicMs() + timeoutMs;
  int64_t pause = 1;
  while (status == kRangeLockHeld) {
    const int64_t left = deadline - MonotonicMs();
    if (left <= 0) break;
    // The pause is cut to the time left, and one more attempt follows it. With timeoutMs 10 the
    // pauses are about 1, 2, 4 and 3 ms.
    SleepMs(pause < left ? pause : left);
    if (pause < 8) pause *= 2;
    status = Lock(offset, length);
  }
  return status;
}

bool CRangeLockFile::ReadHead(void* bytes, uint32_t length) const {
  if (handle_ < 0 || bytes == nullptr) return false;
  ssize_t got;
  do {
    got = pread(handle_, bytes, length, 0);
  } while (got < 0 && errno == EINTR);
  // A short read counts as failure, though the buffer may already be partly filled.
  return got == static_cast<ssize_t>(length);
}

bool CRangeLockFile::WriteHead(const void* bytes, uint32_t length) {
  if (handle_ < 0 || bytes == nullptr) return false;
  ssize_t written;
  do {
    written = pwrite(handle_, bytes, length, 0);
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(length);
}
