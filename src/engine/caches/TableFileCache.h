// The read-once cache of the morphology table files: the bytes of each
// <Language>.VER and .MOD are read from disk the first time a pair asks for
// them and served from memory to every later inflector and rule table of
// the process, so a language's tables cost one read however many pairs it
// belongs to.
//
// Promises: the cache changes nothing a reader sees. A request looks the
// name up by role 0, then role 7, as the file layer does; a loose file is
// served from memory only while the file on disk is still a regular file of
// the cached size, and is read again (and the cache entry replaced) when it
// is not; a missing file is missing, whatever was cached for its name.
// Archive members are not cached (they are read through their archive).
//
// The cache lives for the whole process and is never destroyed; its bytes
// are shared, read-only, with the files it hands out. One thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/strings/RefString.h"
#include "base/files/ReadOnlyFile.h"

// A read-only file over bytes in memory (shared with the cache). Never
// closed idle: it holds no handle.
class CMemoryFile : public CReadOnlyFile {
 public:
  CMemoryFile(const CRefString& name, std::shared_ptr<const std::string> bytes);
  ~CMemoryFile() override;

  int32_t GetSize() override { return static_cast<int32_t>(bytes_->size()); }
  // Reads up to the end; a read that starts at or past the end reads
  // nothing and sets error 1.
  bool ReadSome(void* buffer, uint32_t count, uint32_t& countRead) override;

 private:
  std::shared_ptr<const std::string> bytes_;
};

// The table file of that name (role 0, else role 7 when the shared
// directory is set) as a file the caller owns and deletes; null when
// neither role holds it.
CFileBase* OpenCachedTableFile(const CRefString& name);

// How many table files were read from disk in this process (a test shows
// that a language's files are read once).
uint32_t GetTableFileDiskReads();
// Empties the cache; files handed out keep their bytes.
void ClearTableFileCache();
