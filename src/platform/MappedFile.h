// A read-only memory image of a whole file, so that a reader of a large
// file that never changes (the flat dictionaries) can reach any byte of it
// through one pointer, and the parts it never touches are never read.
//
// Two ways to hold the image:
//   - MapHandle maps the file. Every byte is readable at once; the kernel
//     reads the pages in as they are touched, but maps a window of about
//     16 pages around every page touched, so scattered reads of a few
//     keys and records make most of a file resident.
//   - MapHandleOnDemand reserves private memory the size of the file and
//     reads pages into it when Prepare asks for them, one page where one
//     is needed, so the resident set grows by the pages the reader really
//     reads. A byte is readable only inside a range prepared since it was
//     last released; any other byte of the image reads as some value but
//     never faults.
// Both outlive the handle they came from: the caller may close it right
// after. The bytes are the file as it stood when read; a file truncated
// by another program while it is held makes mapped pages fault and pages
// read on demand fail, so only files that are replaced (never rewritten in
// place) should be held. A map holds the open file, and with it the
// handle's share lock (File.h), until it is released; an image read on
// demand reads through an open of its own, which takes no lock.
//
// Owns the image; not copyable.
#pragma once

#include <cstdint>
#include <memory>

class CMappedFile {
 public:
  CMappedFile() = default;
  ~CMappedFile() { Unmap(); }
  CMappedFile(const CMappedFile&) = delete;
  CMappedFile& operator=(const CMappedFile&) = delete;

  // Holding the image. Each answers false (and holds nothing) when the
  // handle is bad, the file is empty, larger than 2 GB (the file layer's
  // positions are 32-bit), or cannot be mapped or reopened. An image held
  // before is released first.
  // REQUIRES: the handle came from PlatformOpenFile with read access.
  [[nodiscard]] bool MapHandle(int32_t handle);
  [[nodiscard]] bool MapHandleOnDemand(int32_t handle);
  // Releases the image; nothing when none is held.
  void Unmap();

  bool IsMapped() const { return data_ != nullptr; }
  bool IsOnDemand() const { return pages_ != nullptr; }
  // The image (null when nothing is held) and its size.
  const uint8_t* GetData() const { return data_; }
  uint32_t GetSize() const { return size_; }

  // Makes the bytes [offset, offset + length) readable: true at once for a
  // mapped file, otherwise after reading the pages of the range that are
  // not held yet. False when the range passes the end of the image or the
  // file cannot be read; the range is then not readable.
  [[nodiscard]] bool Prepare(uint32_t offset, uint32_t length) {
    if (pages_ == nullptr) return true;
    if (length == 0) return offset <= size_;
    if (offset > size_ || length > size_ - offset) return false;
    const uint32_t first = offset >> pageShift_;
    const uint32_t last = (offset + length - 1) >> pageShift_;
    for (uint32_t page = first; page <= last; ++page) {
      if ((pages_[page / 64] >> (page % 64) & 1) == 0) return ReadPages(page, last);
    }
    return true;
  }
  // Lets the kernel take back the whole pages inside the range, so they
  // no longer count to the process: a mapped file's pages come back from
  // the file when touched; pages read on demand must be prepared again
  // first. The bytes of partly covered pages stay as they are.
  void Release(uint32_t offset, uint32_t length);

 private:
  // Reads the pages from first to last that are not held yet.
  [[nodiscard]] bool ReadPages(uint32_t first, uint32_t last);

  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  size_t mappedSize_ = 0;  // the length of the map or the reservation
  // On demand: the file reopened for reading, and one bit per page that
  // holds the file's bytes.
  int descriptor_ = -1;
  uint32_t pageShift_ = 12;
  std::unique_ptr<uint64_t[]> pages_;
};
