/*
 * Works on native paths, already in the system's spelling, and wraps the POSIX calls for
 * resolving, inspecting, copying, creating, renaming and removing files, and for a few facts about
 * processes. The functions share no state; each one refuses an empty path or gives it a fixed
 * answer, and most turn errno into a small status of their own. Whether a function uses stat or
 * lstat matters throughout: stat describes what a symbolic link leads to, lstat the link itself.
 * Files that must be new are created with O_EXCL, so that the test for an existing name and the
 * creation are one step.
 */
#include "platform/FileSystem.h"

#include <errno.h>
#include <signal.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Repeated, leading and trailing slashes yield no component: "/a//b/" gives "a" and "b".
std::vector<std::string> NonEmptyComponents(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// A relative path is put behind the current directory. The path must not be empty, which
// PlatformCanonicalPath checks before the call.
bool AbsolutePath(const std::string& path, std::string& absolute) {
  if (path[0] == '/') {
    absolute = path;
    return true;
  }
  char directory[PATH_MAX];
  if (getcwd(directory, sizeof directory) == nullptr) return false;
  absolute = std::string(directory) + "/" + path;
  return true;
}

// The system's resolution of the path, or false when some part is missing.
bool ResolvedPath(const std::string& path, std::string& resolved) {
  // Given a null buffer, realpath allocates the result itself, and it has to be released with
  // free.
  char* text = realpath(path.c_str(), nullptr);
  if (text == nullptr) return false;
  resolved = text;
  free(text);
  return true;
}

// Appends a component that is not there (yet), "." and ".." applied by text.
void AppendComponent(const std::string& part, std::string& path) {
  if (part == ".") return;
  if (part == "..") {
    // Removes the last component: "/a/b" becomes "/a". When the only slash is the leading one it
    // is kept, so "/a" becomes "/" and ".." at the root stays there.
    const size_t slash = path.rfind('/');
    path.erase(slash == 0 ? 1 : slash);
    return;
  }
  // Only the root already ends in a slash.
  if (path.back() != '/') path += '/';
  path += part;
}

}  // namespace

// Shortens the path from its end until realpath accepts what is left, then adds the rest by text.
// If "/tmp" exists, is no link and holds no "new", "/tmp/new/../x" shrinks to "/tmp"; adding
// "new", ".." and "x" gives "/tmp/x".
bool PlatformCanonicalPath(const std::string& nativePath, std::string& canonical) {
  canonical.clear();
  std::string absolute;
  if (nativePath.empty() || !AbsolutePath(nativePath, absolute)) return false;
  const std::vector<std::string> parts = NonEmptyComponents(absolute);
  // The longest leading part that exists is resolved by the system; the
  // rest is kept as written.
  size_t kept = parts.size();
  std::string base;
  for (;; --kept) {
    std::string prefix = "/";
    for (size_t i = 0; i < kept; ++i) prefix += (i == 0 ? "" : "/") + parts[i];
    if (ResolvedPath(prefix, base)) break;
    // With no component left the prefix was "/" itself. Stopping here also keeps the unsigned
    // count from being lowered below zero.
    if (kept == 0) {
      base = "/";
      break;
    }
  }
  for (size_t i = kept; i < parts.size(); ++i) AppendComponent(parts[i], base);
  canonical = base;
  return true;
}

SPathFacts PlatformPathFacts(const std::string& nativePath) {
  SPathFacts facts;
  struct stat info;
  if (nativePath.empty()) return facts;
  // stat follows links, so a link whose target is missing yields the untouched default facts, just
  // as a missing name does. Only a loop of links is told apart.
  if (stat(nativePath.c_str(), &info) != 0) {
    if (errno == ELOOP) facts.kind = kPathLinkLoop;
    return facts;
  }
  if (S_ISREG(info.st_mode)) {
    facts.kind = kPathFile;
    facts.size = static_cast<uint64_t>(info.st_size);
  } else {
    facts.kind = S_ISDIR(info.st_mode) ? kPathDirectory : kPathOther;
  }
  return facts;
}

bool PlatformPathTaken(const std::string& nativePath) {
  struct stat info;
  // lstat makes a dangling link count as taken: the name is in use although nothing can be opened
  // through it.
  return !nativePath.empty() && lstat(nativePath.c_str(), &info) == 0;
}

// Two names mean the same file when device and node number both agree; node numbers alone repeat
// from one device to another. Hard links and symbolic links to one file therefore compare equal.
bool PlatformSameFile(const std::string& firstNativePath, const std::string& secondNativePath) {
  struct stat first;
  struct stat second;
  return !firstNativePath.empty() && !secondNativePath.empty() && stat(firstNativePath.c_str(), &first) == 0 &&
         stat(secondNativePath.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Tells whether the name still leads to the file that was opened. It answers false once another
// file has been renamed over the path, although the descriptor stays usable.
bool PlatformDescriptorIsPath(int descriptor, const std::string& nativePath) {
  struct stat opened;
  struct stat named;
  return descriptor >= 0 && !nativePath.empty() && fstat(descriptor, &opened) == 0 &&
         stat(nativePath.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

namespace {

// Writes every byte; 0, or the errno of the write that failed.
int WriteAll(int handle, const char* bytes, size_t length) {
  // A write may take only part of the bytes, so the pointer and the remaining length move on by
  // what was taken.
  while (length > 0) {
    const ssize_t written = write(handle, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    // A write of nothing sets no errno; EIO stands in for it and ends the loop.
    if (written == 0) return EIO;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return 0;
}

// A user's exhausted quota counts as a full disk.
bool IsNoSpace(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace

// Replaces the contents of a file that must already exist, since the open does not create one.
// Writing into the existing file keeps its node, owner and mode, which a newly made file would not
// have. After a failure the target may be left empty or partly written.
ECopyStatus PlatformCopyInto(const std::string& fromNativePath, const std::string& toNativePath) {
  if (fromNativePath.empty() || toNativePath.empty()) return kCopyFailed;
  const int from = open(fromNativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return kCopyFailed;
  int to;
  do {
    to = open(toNativePath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } while (to < 0 && errno == EINTR);
  // When the target did not open, any error that does not mean a full disk will do: it skips the
  // loop and ends as kCopyFailed, after the source has been closed.
  int error = to >= 0 ? 0 : EBADF;
  char buffer[65536];
  while (error == 0) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // A failed read is noted as EIO, so that trouble with the source is never reported as lack
      // of space.
      if (got < 0) error = EIO;
      break;
    }
    error = WriteAll(to, buffer, static_cast<size_t>(got));
  }
  close(from);
  // A device reports a failed write only when it is closed, at times.
  if (to >= 0 && close(to) != 0 && error == 0) error = errno;
  if (error == 0) return kCopyOk;
  return IsNoSpace(error) ? kCopyNoSpace : kCopyFailed;
}

// Gives the second file the owner, group and mode of the first, a regular file. The owner comes
// before the mode because chown may clear the set-user-ID and set-group-ID bits, which the chmod
// then restores. A refused change of owner is tolerated; the result depends on the mode alone.
bool PlatformKeepFileIdentity(const std::string& fromNativePath, const std::string& toNativePath) {
  struct stat from;
  if (fromNativePath.empty() || toNativePath.empty() || stat(fromNativePath.c_str(), &from) != 0 ||
      !S_ISREG(from.st_mode)) {
    return false;
  }
  struct stat to;
  if (stat(toNativePath.c_str(), &to) != 0) return false;
  if ((to.st_uid != from.st_uid || to.st_gid != from.st_gid) &&
      chown(toNativePath.c_str(), from.st_uid, from.st_gid) != 0) {
    // Only the superuser gives a file away; the group alone may still be
    // one the process belongs to.
    (void)chown(toNativePath.c_str(), static_cast<uid_t>(-1), from.st_gid);
  }
  // The mask drops the file type from st_mode and keeps the permissions with the set-ID and sticky
  // bits.
  return chmod(toNativePath.c_str(), from.st_mode & 07777) == 0;
}

EWriteAccess PlatformWriteAccess(const std::string& nativePath) {
  // AT_EACCESS tests with the effective user and group, the ones a real open would use; plain
  // access would take the real ones.
  if (nativePath.empty() || faccessat(AT_FDCWD, nativePath.c_str(), W_OK, AT_EACCESS) == 0) return kWriteAllowed;
  const int reason = errno;
  if (reason == EROFS) return kWriteReadOnlyDisk;
  struct stat info;
  // Errors that are not about permission, a missing file among them, do not count as a write
  // refusal, so the answer stays kWriteAllowed.
  if ((reason != EACCES && reason != EPERM) || stat(nativePath.c_str(), &info) != 0) return kWriteAllowed;
  // An owner could change the mode of the file; for another user's file that way is closed, hence
  // two answers.
  return info.st_uid == geteuid() ? kWriteReadOnly : kWriteOthersFile;
}

// Builds a text "device:node:seconds.nanoseconds" for a regular file; a symbolic link is refused,
// not followed. The change time also moves when the same file is written to or its mode is
// changed, so equal texts mean an unchanged file, while different ones need not mean different
// files.
bool PlatformFileIdentity(const std::string& nativePath, std::string& identity) {
  identity.clear();
  struct stat info;
  if (nativePath.empty() || lstat(nativePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // A node freed may be given to the next file made on the device: the
  // time of the node's last change tells the two apart.
  identity = std::to_string(static_cast<uint64_t>(info.st_dev)) + ":" +
             std::to_string(static_cast<uint64_t>(info.st_ino)) + ":" +
             std::to_string(static_cast<int64_t>(info.st_ctim.tv_sec)) + "." +
             std::to_string(static_cast<int64_t>(info.st_ctim.tv_nsec));
  return true;
}

bool PlatformDirectoryIsPrivate(const std::string& nativePath) {
  // With a trailing slash lstat would follow a symbolic link to its directory, so the slashes go
  // first; the root keeps its only one.
  std::string path = nativePath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat info;
  return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

ECreateFileStatus PlatformCreateNewFile(const std::string& nativePath) {
  if (nativePath.empty()) return kCreateFileFailed;
  int handle;
  do {
    // O_EXCL also refuses a name held by a symbolic link, even a dangling one.
    handle = open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) return errno == EEXIST ? kCreateFileExists : kCreateFileFailed;
  close(handle);
  return kCreateFileOk;
}

EAllocateFileStatus PlatformAllocateNewFile(const std::string& nativePath, uint64_t size) {
  // The size must fit the signed off_t that posix_fallocate takes.
  if (nativePath.empty() || size > static_cast<uint64_t>(INT64_MAX)) return kAllocateFileFailed;
  int handle;
  do {
    handle = open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) {
    if (errno == EEXIST) return kAllocateFileExists;
    return IsNoSpace(errno) ? kAllocateFileNoSpace : kAllocateFileFailed;
  }
  int error = 0;
  // posix_fallocate rejects a length of zero, so an empty file needs no call. It returns its error
  // number and does not set errno, which is why the result itself is tested.
  if (size > 0) {
    do {
      error = posix_fallocate(handle, 0, static_cast<off_t>(size));
    } while (error == EINTR);
  }
  if (close(handle) != 0 && error == 0) error = errno;
  if (error == 0) return kAllocateFileOk;
  // The file was made by this call, so a failed allocation takes it away again and the name is
  // free for another try.
  unlink(nativePath.c_str());
  return IsNoSpace(error) ? kAllocateFileNoSpace : kAllocateFileFailed;
}

// Unlike the text form, this one follows links, accepts any kind of file and holds no time, so
// writing to the file leaves it unchanged.
bool PlatformFileIdentity(const std::string& nativePath, SFileIdentity& identity) {
  struct stat info;
  if (nativePath.empty() || stat(nativePath.c_str(), &info) != 0) return false;
  identity.device = static_cast<uint64_t>(info.st_dev);
  identity.node = static_cast<uint64_t>(info.st_ino);
  return true;
}

bool PlatformDescriptorIdentity(int descriptor, SFileIdentity& identity) {
  struct stat info;
  if (descriptor < 0 || fstat(descriptor, &info) != 0) return false;
  identity.device = static_cast<uint64_t>(info.st_dev);
  identity.node = static_cast<uint64_t>(info.st_ino);
  return true;
}

bool PlatformIsNoSpaceError(int error) { return IsNoSpace(error); }

bool PlatformRemoveFile(const std::string& nativePath) {
  return !nativePath.empty() && unlink(nativePath.c_str()) == 0;
}

// An existing file at the new name is replaced in one step. Names on different file systems make
// the rename fail; nothing is copied instead.
bool PlatformRenameFile(const std::string& fromNativePath, const std::string& toNativePath) {
  return !fromNativePath.empty() && !toNativePath.empty() &&
         rename(fromNativePath.c_str(), toNativePath.c_str()) == 0;
}

// The target is stored as written and need not exist; a relative one is later resolved from the
// link's own directory.
bool PlatformMakeSymbolicLink(const std::string& targetNativePath, const std::string& linkNativePath) {
  return !targetNativePath.empty() && !linkNativePath.empty() &&
         symlink(targetNativePath.c_str(), linkNativePath.c_str()) == 0;
}

bool PlatformReadSymbolicLink(const std::string& linkNativePath, std::string& target) {
  target.clear();
  struct stat info;
  if (linkNativePath.empty() || lstat(linkNativePath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
  char buffer[PATH_MAX];
  const ssize_t length = readlink(linkNativePath.c_str(), buffer, sizeof buffer);
  // readlink does not say when it cuts the text, so a completely filled buffer is refused as
  // possibly incomplete.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return false;
  target.assign(buffer, static_cast<size_t>(length));
  return true;
}

// PATH_MAX counts the terminating zero, which a string's length does not.
size_t PlatformMaxPathLength() { return PATH_MAX - 1; }

size_t PlatformMaxNameLength() { return NAME_MAX; }

bool PlatformMakePrivateDirectory(const std::string& nativeParent, const std::string& prefix,
                                  std::string& made) {
  made.clear();
  if (nativeParent.empty()) return false;
  std::string pattern = nativeParent;
  if (pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX";
  // mkdtemp writes the chosen name over the six X's, so it needs a writable, zero-terminated copy.
  // The directory it makes is open to its owner only.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return false;
  made = buffer.data();
  made += '/';
  return true;
}

bool PlatformRemoveEmptyDirectory(const std::string& nativePath) {
  return !nativePath.empty() && rmdir(nativePath.c_str()) == 0;
}

uint32_t PlatformProcessId() { return static_cast<uint32_t>(getpid()); }

bool PlatformProcessRuns(uint32_t processId) {
  // To kill, 0 means the caller's own process group, and a number above INT_MAX would turn
  // negative and also address a group.
  if (processId == 0 || processId > static_cast<uint32_t>(INT_MAX)) return false;
  // Signal 0 delivers nothing and only tests the process. An error other than ESRCH, such as EPERM
  // for another user's process, still means that it exists.
  return kill(static_cast<pid_t>(processId), 0) == 0 || errno != ESRCH;
}

bool PlatformStandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
