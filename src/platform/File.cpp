/*
 * Wraps POSIX descriptors as the engine's file handles, the handle being the descriptor itself. An
 * open passes through a fixed order of steps: handle limit, open, directory test, lock,
 * truncation; only when all have succeeded is the handle counted and returned. The reading,
 * writing and positioning calls work directly on the descriptor and report through their return
 * values, leaving the shared open status alone. Each successful open must be paired with one
 * PlatformCloseFile, which releases the lock and lowers the count.
 */
#include "platform/File.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/Path.h"

namespace {

EFileStatus g_lastStatus = kFileOk;
// Raised only at the end of a successful open and lowered by PlatformCloseFile; the handle limit
// is tested against it.
int g_openHandles = 0;
int g_handleLimit = kNoHandleLimit;

EFileStatus StatusOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kFileNotFound;
    case EMFILE:
    case ENFILE:
      return kFileNoHandle;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return kFileAccessDenied;
    // This is how a non-blocking flock reports that another open holds a conflicting lock.
    case EWOULDBLOCK:
      return kFileSharingViolation;
    default:
      return kFileFailed;
  }
}

int32_t FailOpen(EFileStatus status) {
  g_lastStatus = status;
  return -1;
}

int OpenFlagsFor(uint32_t flags) {
  int result = O_CLOEXEC;
  if ((flags & kFileWrite) != 0) {
    result |= (flags & kFileRead) != 0 ? O_RDWR : O_WRONLY;
  } else {
    result |= O_RDONLY;
  }
  // Truncation waits until the lock is held, so a refused create destroys
  // nothing.
  if ((flags & kFileCreate) != 0) result |= O_CREAT;
  return result;
}

}  // namespace

int32_t PlatformOpenFile(const std::string& name, uint32_t flags) {
  if (g_handleLimit >= 0 && g_openHandles >= g_handleLimit) return FailOpen(kFileNoHandle);
  const std::string native = ToNativePath(name);
  if (native.empty()) return FailOpen(kFileNotFound);

  int fd;
  do {
    fd = open(native.c_str(), OpenFlagsFor(flags), 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FailOpen(StatusOfErrno(errno));

  struct stat info;
  // The system lets a directory be opened for reading, so it has to be refused here rather than by
  // open.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return FailOpen(kFileAccessDenied);
  }
  const int lock = ((flags & kFileShare) != 0 ? LOCK_SH : LOCK_EX) | LOCK_NB;
  if (flock(fd, lock) != 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    close(fd);
    return FailOpen(error == EWOULDBLOCK ? kFileSharingViolation : StatusOfErrno(error));
  }
  // The lock is held by now, so no other open through this layer is using the contents that are
  // cut away.
  if ((flags & kFileCreate) != 0 && ftruncate(fd, 0) != 0) {
    const int error = errno;
    close(fd);
    return FailOpen(StatusOfErrno(error));
  }
  ++g_openHandles;
  g_lastStatus = kFileOk;
  return fd;
}

EFileStatus PlatformLastFileStatus() { return g_lastStatus; }

bool PlatformCloseFile(int32_t handle) {
  if (handle < 0) return false;
  // The lock goes with the descriptor; the handle is gone even when close
  // reports an error.
  const bool closed = close(handle) == 0 || errno == EINTR;
  --g_openHandles;
  return closed;
}

bool PlatformReadFile(int32_t handle, void* buffer, uint32_t count, uint32_t& countRead) {
  countRead = 0;
  if (handle < 0 || (buffer == nullptr && count > 0)) return false;
  char* out = static_cast<char*>(buffer);
  // One read may deliver less than asked for. If 100 bytes are wanted and 60 come, the next turn
  // asks for 40 at offset 60.
  while (countRead < count) {
    const ssize_t got = read(handle, out + countRead, count - countRead);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Zero bytes means the end of the file: the call still succeeds, and countRead below count
    // tells the caller so.
    if (got == 0) break;
    countRead += static_cast<uint32_t>(got);
  }
  return true;
}

bool PlatformWriteFile(int32_t handle, const void* buffer, uint32_t count) {
  if (handle < 0 || (buffer == nullptr && count > 0)) return false;
  const char* in = static_cast<const char*>(buffer);
  uint32_t written = 0;
  while (written < count) {
    const ssize_t put = write(handle, in + written, count - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without this, a write that makes no progress would repeat forever.
    if (put == 0) return false;
    written += static_cast<uint32_t>(put);
  }
  return true;
}

bool PlatformSeekFile(int32_t handle, int32_t position) {
  if (handle < 0 || position < 0) return false;
  return lseek(handle, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position);
}

int32_t PlatformTellFile(int32_t handle) {
  if (handle < 0) return -1;
  const off_t position = lseek(handle, 0, SEEK_CUR);
  // Handles can stand beyond what int32_t holds; such a position is reported as -1 rather than cut
  // to a wrong number.
  if (position < 0 || position > INT32_MAX) return -1;
  return static_cast<int32_t>(position);
}

int32_t PlatformFileSize(int32_t handle) {
  if (handle < 0) return -1;
  struct stat info;
  if (fstat(handle, &info) != 0 || info.st_size > INT32_MAX) return -1;
  return static_cast<int32_t>(info.st_size);
}

bool PlatformDeleteFile(const std::string& name) {
  const std::string native = ToNativePath(name);
  return !native.empty() && unlink(native.c_str()) == 0;
}

bool PlatformFileExists(const std::string& name) {
  const std::string native = ToNativePath(name);
  struct stat info;
  return !native.empty() && stat(native.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void PlatformSetHandleLimitForTests(int limit) {
  // Every negative limit is stored as the same "off" value.
  g_handleLimit = limit < 0 ? kNoHandleLimit : limit;
}

int PlatformOpenHandleCount() { return g_openHandles; }
