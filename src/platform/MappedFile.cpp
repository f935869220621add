#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

namespace {
// Positions in the file layer are 32-bit signed.
constexpr uint64_t kLargestMappedFile = INT32_MAX;
// The kernel may keep a file's page cache in 2 MB pieces and map a whole
// piece at once where the mapping is aligned to 2 MB, so touching one
// dictionary key would count 2 MB into the process's resident set. A map
// placed one page off that alignment is mapped page by page (and by the
// small fault-around window), as reads of scattered keys want. Null when
// the map cannot be made.
constexpr uintptr_t kHugeSize = uintptr_t{2} << 20;

uintptr_t PageSize() {
  const long pageSize = sysconf(_SC_PAGESIZE);
  return pageSize > 0 ? static_cast<uintptr_t>(pageSize) : 4096;
}

void* MapOffHugeBoundary(int32_t handle, size_t size) {
  const uintptr_t page = PageSize();
  const size_t reserved = size + kHugeSize + page;
  void* area =
      mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(area);
  const uintptr_t place = ((start + kHugeSize - 1) & ~(kHugeSize - 1)) + page;
  void* mapped =
      mmap(reinterpret_cast<void*>(place), size, PROT_READ, MAP_PRIVATE | MAP_FIXED, handle, 0);
  if (mapped == MAP_FAILED) {
    munmap(area, reserved);
    return nullptr;
  }
  // The reservation around the map goes back.
  const uintptr_t end = (place + size + page - 1) & ~(page - 1);
  if (place > start) munmap(area, place - start);
  if (start + reserved > end) munmap(reinterpret_cast<void*>(end), start + reserved - end);
  return mapped;
}

// The size of a regular file of a size the file layer can address; 0
// otherwise.
size_t MappableSize(int32_t handle) {
  if (handle < 0) return 0;
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  if (info.st_size <= 0 || static_cast<uint64_t>(info.st_size) > kLargestMappedFile) return 0;
  return static_cast<size_t>(info.st_size);
}

// A descriptor of its own for the file behind the handle. Opened afresh
// rather than duplicated: a duplicate would share the handle's share lock
// and keep it after the handle is closed. -1 when the file cannot be
// reopened.
int ReopenForReading(int32_t handle) {
  char name[64];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", static_cast<int>(handle));
  const int descriptor = open(name, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat original;
  struct stat reopened;
  if (fstat(handle, &original) != 0 || fstat(descriptor, &reopened) != 0 ||
      original.st_dev != reopened.st_dev || original.st_ino != reopened.st_ino) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

uint32_t ShiftOf(uintptr_t page) {
  uint32_t shift = 0;
  while ((uintptr_t{1} << shift) < page) ++shift;
  return shift;
}
}  // namespace

bool CMappedFile::MapHandle(int32_t handle) {
  Unmap();
  const size_t size = MappableSize(handle);
  if (size == 0) return false;
  void* mapped = MapOffHugeBoundary(handle, size);
  if (mapped == nullptr) return false;
  data_ = static_cast<const uint8_t*>(mapped);
  size_ = static_cast<uint32_t>(size);
  mappedSize_ = size;
  pageShift_ = ShiftOf(PageSize());
  return true;
}

bool CMappedFile::MapHandleOnDemand(int32_t handle) {
  Unmap();
  const size_t size = MappableSize(handle);
  if (size == 0) return false;
  const uintptr_t page = PageSize();
  const uint32_t shift = ShiftOf(page);
  const size_t pageCount = (size + page - 1) >> shift;
  std::unique_ptr<uint64_t[]> pages(new (std::nothrow) uint64_t[(pageCount + 63) / 64]());
  if (pages == nullptr) return false;
  const int descriptor = ReopenForReading(handle);
  if (descriptor < 0) return false;
  const size_t reserved = pageCount << shift;
  void* area = mmap(nullptr, reserved, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (area == MAP_FAILED) {
    close(descriptor);
    return false;
  }
  // Large pages would make one page read count many into the resident
  // set; a refusal only costs that.
  (void)madvise(area, reserved, MADV_NOHUGEPAGE);
  data_ = static_cast<const uint8_t*>(area);
  size_ = static_cast<uint32_t>(size);
  mappedSize_ = reserved;
  descriptor_ = descriptor;
  pageShift_ = shift;
  pages_ = std::move(pages);
  return true;
}

void CMappedFile::Unmap() {
  if (data_ == nullptr) return;
  munmap(const_cast<uint8_t*>(data_), mappedSize_);
  if (descriptor_ >= 0) close(descriptor_);
  data_ = nullptr;
  size_ = 0;
  mappedSize_ = 0;
  descriptor_ = -1;
  pages_.reset();
}

// Runs of missing pages are read with one call each.
bool CMappedFile::ReadPages(uint32_t first, uint32_t last) {
  const auto held = [this](uint32_t page) { return (pages_[page / 64] >> (page % 64) & 1) != 0; };
  uint32_t page = first;
  while (page <= last) {
    if (held(page)) {
      ++page;
      continue;
    }
    uint32_t end = page;
    while (end + 1 <= last && !held(end + 1)) ++end;
    const size_t start = static_cast<size_t>(page) << pageShift_;
    const size_t stop = std::min(static_cast<size_t>(end + 1) << pageShift_, size_t{size_});
    auto* out = const_cast<uint8_t*>(data_) + start;
    size_t done = 0;
    while (done < stop - start) {
      const ssize_t count =
          pread(descriptor_, out + done, stop - start - done, static_cast<off_t>(start + done));
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return false;
      done += static_cast<size_t>(count);
    }
    for (uint32_t p = page; p <= end; ++p) pages_[p / 64] |= uint64_t{1} << (p % 64);
    page = end + 1;
  }
  return true;
}

void CMappedFile::Release(uint32_t offset, uint32_t length) {
  if (data_ == nullptr || offset >= size_) return;
  if (length > size_ - offset) length = size_ - offset;
  const size_t page = size_t{1} << pageShift_;
  // Whole pages only; the last page of the image is whole up to its end.
  const size_t end = offset + size_t{length} == size_
                         ? (size_t{size_} + page - 1) & ~(page - 1)
                         : (offset + size_t{length}) & ~(page - 1);
  const size_t start = (size_t{offset} + page - 1) & ~(page - 1);
  if (start >= end) return;
  (void)madvise(const_cast<uint8_t*>(data_) + start, end - start, MADV_DONTNEED);
  if (pages_ == nullptr) return;
  for (size_t p = start >> pageShift_; p < end >> pageShift_; ++p) {
    pages_[p / 64] &= ~(uint64_t{1} << (p % 64));
  }
}
