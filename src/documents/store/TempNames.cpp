#include "documents/store/TempNames.h"

#include <cstdint>
#include <string>

#include "base/files/FileRoles.h"
#include "platform/DirectorySearch.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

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

// The link in a private directory that names the file tied to it.
constexpr const char* kTieName = "tied";

// Removes the file the directory's tie names, when its name holds the
// process's id as a tied file's name does.
void RemoveTiedFile(const std::string& directory, uint32_t process) {
  std::string tied;
  if (!PlatformReadSymbolicLink(directory + kTieName, tied) || tied.empty() || tied.front() != '/') return;
  const std::string leaf = tied.substr(tied.rfind('/') + 1);
  const std::string mark = std::to_string(process) + "-";
  const size_t at = leaf.find(mark);
  const bool owned = at != std::string::npos && (at == 0 || leaf[at - 1] < '0' || leaf[at - 1] > '9');
  if (owned && PlatformPathFacts(tied).kind == kPathFile) (void)PlatformRemoveFile(tied);
}

// Removes the private directories (and the files in them, and the files
// tied to them) of processes that no longer run.
void ClearAbandonedDirectories(const std::string& nativeParent) {
  std::string parent = nativeParent;
  if (parent.empty()) return;
  if (parent.back() != '/') parent += '/';
  CDirectorySearch search;
  std::string name;
  for (bool found = search.Start(FromNativePath(parent) + kDirectoryPrefix + "*", name); found;
       found = search.Next(name)) {
    const uint32_t process = ProcessOfDirectory(name);
    if (process == 0 || PlatformProcessRuns(process)) continue;
    const std::string directory = parent + NativeSpelling(name) + "/";
    if (PlatformPathFacts(directory).kind != kPathDirectory) continue;
    RemoveTiedFile(directory, process);
    CDirectorySearch files;
    std::string file;
    for (bool more = files.Start(FromNativePath(directory) + "*", file); more; more = files.Next(file)) {
      (void)PlatformRemoveFile(directory + NativeSpelling(file));
    }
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
  return CRefString(FromNativePath(made).c_str());
}

void RemovePrivateTempDirectory(const CRefString& directory) {
  if (directory.IsEmpty()) return;
  (void)PlatformRemoveEmptyDirectory(ToNativePath(std::string(directory.GetText(), directory.GetLength())));
}

bool TieToPrivateTempDirectory(const CRefString& directory, const std::string& nativeFile) {
  if (directory.IsEmpty() || nativeFile.empty() || nativeFile.front() != '/') return false;
  const std::string link = ToNativePath(std::string(directory.GetText(), directory.GetLength())) + kTieName;
  (void)PlatformRemoveFile(link);
  return PlatformMakeSymbolicLink(nativeFile, link);
}

void UntieFromPrivateTempDirectory(const CRefString& directory) {
  if (directory.IsEmpty()) return;
  (void)PlatformRemoveFile(ToNativePath(std::string(directory.GetText(), directory.GetLength())) + kTieName);
}
