/*
 * Serves named tables as in-memory files, going to the disk only when no usable copy is held. A
 * request first tries the program role and then the shared role; for each, the name is turned into
 * a native path, the path is checked on disk, and the stored bytes are compared with what the disk
 * reports. The result is a new file object with its own read position over bytes it shares with
 * the cache.
 */
#include "engine/caches/TableFileCache.h"

#include <cstring>
#include <map>
#include <new>
#include <utility>

#include "base/files/FileRoles.h"
#include "base/core/NeverDestroyed.h"
#include "base/files/OpenByRole.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

// --- CMemoryFile ---------------------------------------------------------------

CMemoryFile::CMemoryFile(const CRefString& name, std::shared_ptr<const std::string> bytes)
    : CReadOnlyFile(name), bytes_(std::move(bytes)) {
  // Bytes in memory need no opening step, so the file counts as open from construction.
  open_ = true;
}

CMemoryFile::~CMemoryFile() = default;

bool CMemoryFile::ReadSome(void* buffer, uint32_t count, uint32_t& countRead) {
  countRead = 0;
  if (HasError()) return false;
  const uint64_t size = bytes_->size();
  // This test comes before the one for a zero count, so even an empty read at the end fails and
  // sets the error.
  if (static_cast<uint64_t>(position_) >= size) {
    SetError(kStreamReadFailed);
    return false;
  }
  if (count == 0) return true;
  // A read that crosses the end is shortened and still succeeds: with 10 bytes, position 8 and
  // count 5, it copies 2 and reports 2. The next read then fails.
  const uint64_t left = size - static_cast<uint64_t>(position_);
  const auto wanted = static_cast<uint32_t>(count < left ? count : left);
  std::memcpy(buffer, bytes_->data() + position_, wanted);
  position_ += static_cast<int32_t>(wanted);
  countRead = wanted;
  return true;
}

// --- The cache -------------------------------------------------------------------

namespace {

struct STableFileCache {
  // By native path; the bytes as last read from disk.
  std::map<std::string, std::shared_ptr<const std::string>> files;
  uint32_t diskReads = 0;
};

STableFileCache& Cache() {
  static CNeverDestroyed<STableFileCache> cache;
  return cache.Get();
}

CFileBase* MakeMemoryFile(const CRefString& name, const std::shared_ptr<const std::string>& bytes) {
  return new (std::nothrow) CMemoryFile(name, bytes);
}

// The file of one role: a loose regular file through the cache, anything
// else (an archive member, or nothing) as the file layer gives it.
CFileBase* OpenFromRole(int role, const CRefString& name) {
  CRefString qualified = name;
  QualifyPath(role, qualified);
  const std::string native = ToNativePath(qualified.GetText());
  const SPathFacts facts = PlatformPathFacts(native);
  if (facts.kind != kPathFile) return OpenFileByRole(role, name);

  STableFileCache& cache = Cache();
  const auto found = cache.files.find(native);
  // An entry whose size differs from the disk falls through to a fresh read.
  if (found != cache.files.end() && found->second->size() == facts.size) {
    return MakeMemoryFile(qualified, found->second);
  }
  auto bytes = std::make_shared<std::string>();
  // A failed read stores and counts nothing; the file layer then decides the answer.
  if (!ReadWholeFileByRole(role, name, *bytes)) return OpenFileByRole(role, name);
  ++cache.diskReads;
  std::shared_ptr<const std::string> shared = std::move(bytes);
  // Assignment replaces an outdated entry, while files already handed out keep the old bytes
  // through their own share.
  cache.files[native] = shared;
  return MakeMemoryFile(qualified, shared);
}

}  // namespace

CFileBase* OpenCachedTableFile(const CRefString& name) {
  if (name.IsEmpty()) return nullptr;
  if (CFileBase* file = OpenFromRole(kRoleProgram, name)) return file;
  // Without a shared directory role 7 would name the current directory.
  if (GetSharedDirectory().IsEmpty()) return nullptr;
  return OpenFromRole(kRoleShared, name);
}

uint32_t GetTableFileDiskReads() { return Cache().diskReads; }

// The read counter is left alone, so it keeps counting across clears.
void ClearTableFileCache() { Cache().files.clear(); }
