#include "documents/store/TempNames.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/core/NeverDestroyed.h"
#include "base/files/FileRoles.h"
#include "platform/DirectorySearch.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/RangeLock.h"

namespace {

constexpr int kCandidates = 2000;

CRefString Candidate(const CRefString& base, int k) {
  std::string name(base.GetText(), base.GetLength());
  name += std::to_string(k % 1000);
  name += k < 1000 ? ".$$$" : ".$$1";
  return CRefString(name.c_str());
}

std::string Native(const CRefString& name) {
  CRefString qualified = name;
  QualifyPath(kRoleTemporary, qualified);
  return ToNativePath(std::string(qualified.GetText(), qualified.GetLength()));
}

// A private directory is "mdf<process>-" and six characters: one whose
// process no longer runs was left by a run that was killed.
constexpr const char* kDirectoryPrefix = "mdf";

// The process id of a private directory's name; 0 for another name.
uint32_t ProcessOfDirectory(const std::string& name) {
  const size_t digits = name.find('-');
  if (name.compare(0, 3, kDirectoryPrefix) != 0 || digits == std::string::npos || digits <= 3 ||
      digits > 13 || name.size() != digits + 7 || name.find_first_not_of("0123456789", 3) != digits) {
    return 0;
  }
  const uint64_t process = std::stoull(name.substr(3, digits - 3));
  return process <= UINT32_MAX ? static_cast<uint32_t>(process) : 0;
}

// The file in a private directory whose lock its process holds for as
// long as the directory is in use: the lock goes with the process however
// it ends, so a directory whose lock can be taken is one a run left.
constexpr const char* kHeldName = "held";

// The locks of this process's private directories, by directory.
struct SHeldDirectories {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<CRangeLockFile>> locks;
};
CNeverDestroyed<SHeldDirectories> gHeld;

void HoldDirectory(const std::string& nativeDirectory) {
  auto lock = std::make_unique<CRangeLockFile>();
  if (lock->Open(FromNativePath(nativeDirectory + kHeldName)) != kRangeLockOk || lock->Lock(0, 1) != kRangeLockOk) {
    // Without its lock the directory is no record a later process would
    // clear: it stays should the process be killed.
    (void)PlatformRemoveFile(nativeDirectory + kHeldName);
    return;
  }
  const std::lock_guard<std::mutex> guard(gHeld->mutex);
  gHeld->locks[nativeDirectory] = std::move(lock);
}

void ReleaseDirectory(const std::string& nativeDirectory) {
  std::unique_ptr<CRangeLockFile> lock;
  {
    const std::lock_guard<std::mutex> guard(gHeld->mutex);
    const auto found = gHeld->locks.find(nativeDirectory);
    if (found == gHeld->locks.end()) return;
    lock = std::move(found->second);
    gHeld->locks.erase(found);
  }
  // The file goes first: a process that looks in between finds no lock
  // file and takes the directory for in use while this process runs.
  (void)PlatformRemoveFile(nativeDirectory + kHeldName);
  lock.reset();
}

// Whether the private directory was left by a run that ended: it holds
// its lock file, and the lock is free (and then taken into `lock`, so that
// no other process clears it at the same time). A directory without the
// file is no record of this program's and stays.
bool IsAbandoned(const std::string& directory, CRangeLockFile& lock) {
  if (PlatformPathFacts(directory + kHeldName).kind != kPathFile) return false;
  return lock.Open(FromNativePath(directory + kHeldName)) == kRangeLockOk && lock.Lock(0, 1) == kRangeLockOk;
}

// The links in a private directory that record the file tied to it: its
// path, and its identity when it was tied (PlatformFileIdentity).
constexpr const char* kTieName = "tied";
constexpr const char* kTieIdentityName = "tied-file";

// Removes the file the directory's tie names, when it is still the file
// that was tied, unchanged, and its name holds the
// process's id as a tied file's name does: a file that was put under that
// name later, by whomever, stays.
void RemoveTiedFile(const std::string& directory, uint32_t process) {
  std::string tied;
  std::string identity;
  std::string now;
  if (!PlatformReadSymbolicLink(directory + kTieName, tied) || tied.empty() || tied.front() != '/' ||
      !PlatformReadSymbolicLink(directory + kTieIdentityName, identity) || !PlatformFileIdentity(tied, now) ||
      now != identity) {
    return;
  }
  const std::string leaf = tied.substr(tied.rfind('/') + 1);
  const std::string mark = std::to_string(process) + "-";
  const size_t at = leaf.find(mark);
  const bool owned = at != std::string::npos && (at == 0 || leaf[at - 1] < '0' || leaf[at - 1] > '9');
  if (owned) (void)PlatformRemoveFile(tied);
}

// Removes the private directories (and the files in them, and the files
// tied to them) of runs that ended: only a directory of this user's that
// no one else may enter, named as a private directory is and holding the
// lock file of one, is a record this program made.
void ClearAbandonedDirectories(const std::string& nativeParent) {
  std::string parent = nativeParent;
  if (parent.empty()) return;
  if (parent.back() != '/') parent += '/';
  CDirectorySearch search;
  std::string name;
  for (bool found = search.Start(FromNativePath(parent) + kDirectoryPrefix + "*", name); found;
       found = search.Next(name)) {
    const uint32_t process = ProcessOfDirectory(name);
    if (process == 0 || process == PlatformProcessId()) continue;
    const std::string directory = parent + NativeSpelling(name) + "/";
    if (!PlatformDirectoryIsPrivate(directory)) continue;
    CRangeLockFile lock;
    if (!IsAbandoned(directory, lock)) continue;
    RemoveTiedFile(directory, process);
    CDirectorySearch files;
    std::string file;
    for (bool more = files.Start(FromNativePath(directory) + "*", file); more; more = files.Next(file)) {
      (void)PlatformRemoveFile(directory + NativeSpelling(file));
    }
    lock.Close();
    (void)PlatformRemoveEmptyDirectory(directory);
  }
}

}  // namespace

CRefString MakeFreeTempFileName(const CRefString& base) {
  for (int k = 0; k < kCandidates; ++k) {
    CRefString name = Candidate(base, k);
    if (!FileExistsByRole(kRoleTemporary, name)) return name;
  }
  return "xxxxyyyy.zzz";
}

bool CreateFreeTempFile(const CRefString& base, CRefString& name) {
  for (int k = 0; k < kCandidates; ++k) {
    CRefString candidate = Candidate(base, k);
    switch (PlatformCreateNewFile(Native(candidate))) {
      case kCreateFileOk:
        name = candidate;
        QualifyPath(kRoleTemporary, name);
        return true;
      case kCreateFileExists:
        continue;
      case kCreateFileFailed:
        break;
    }
    break;
  }
  name = CRefString();
  return false;
}

CRefString MakePrivateTempDirectory() {
  std::string made;
  const CRefString parent = GetRoleDirectory(kRoleTemporary);
  const std::string native = ToNativePath(std::string(parent.GetText(), parent.GetLength()));
  // Once a process: what killed runs left in this temporary directory.
  static const bool cleared = (ClearAbandonedDirectories(native), true);
  (void)cleared;
  const std::string prefix = kDirectoryPrefix + std::to_string(PlatformProcessId()) + "-";
  if (!PlatformMakePrivateDirectory(native, prefix, made)) return CRefString();
  HoldDirectory(made);
  return CRefString(FromNativePath(made).c_str());
}

void RemovePrivateTempDirectory(const CRefString& directory) {
  if (directory.IsEmpty()) return;
  const std::string native = ToNativePath(std::string(directory.GetText(), directory.GetLength()));
  ReleaseDirectory(native);
  (void)PlatformRemoveEmptyDirectory(native);
}

bool TieToPrivateTempDirectory(const CRefString& directory, const std::string& nativeFile) {
  UntieFromPrivateTempDirectory(directory);
  std::string identity;
  if (directory.IsEmpty() || nativeFile.empty() || nativeFile.front() != '/' ||
      !PlatformFileIdentity(nativeFile, identity)) {
    return false;
  }
  const std::string native = ToNativePath(std::string(directory.GetText(), directory.GetLength()));
  // The identity first: a tie is whole once its path is there.
  return PlatformMakeSymbolicLink(identity, native + kTieIdentityName) &&
         PlatformMakeSymbolicLink(nativeFile, native + kTieName);
}

void UntieFromPrivateTempDirectory(const CRefString& directory) {
  if (directory.IsEmpty()) return;
  const std::string native = ToNativePath(std::string(directory.GetText(), directory.GetLength()));
  (void)PlatformRemoveFile(native + kTieName);
  (void)PlatformRemoveFile(native + kTieIdentityName);
}
