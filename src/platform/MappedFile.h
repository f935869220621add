// A read-only memory map of a whole file, so that a reader of a large file
// that never changes (the flat dictionaries) can reach any byte of it
// without a system call, and the pages it never touches are never read.
//
// The map is taken from a handle of File.h and outlives that handle: the
// caller may close it right after mapping. The bytes are the file as it
// stood; a file truncated by another program while it is mapped makes the
// lost pages fault on access, so only files that are replaced (never
// rewritten in place) should be mapped. Owns the mapping; not copyable.
#pragma once

#include <cstdint>

class CMappedFile {
 public:
  CMappedFile() = default;
  ~CMappedFile() { Unmap(); }
  CMappedFile(const CMappedFile&) = delete;
  CMappedFile& operator=(const CMappedFile&) = delete;

  // Maps every byte of the open file behind the handle, read-only. False
  // (and nothing mapped) when the handle is bad, the file is empty, larger
  // than 2 GB (the file layer's positions are 32-bit), or cannot be
  // mapped. A map held before is released first.
  // REQUIRES: the handle came from PlatformOpenFile with read access.
  [[nodiscard]] bool MapHandle(int32_t handle);
  // Releases the map; nothing when none is held.
  void Unmap();

  bool IsMapped() const { return data_ != nullptr; }
  // The mapped bytes (null when nothing is mapped) and their count.
  const uint8_t* GetData() const { return data_; }
  uint32_t GetSize() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
};
