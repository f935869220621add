#include "platform/MappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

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

void* MapOffHugeBoundary(int32_t handle, size_t size) {
  const long pageSize = sysconf(_SC_PAGESIZE);
  const uintptr_t page = pageSize > 0 ? static_cast<uintptr_t>(pageSize) : 4096;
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
}  // namespace

bool CMappedFile::MapHandle(int32_t handle) {
  Unmap();
  if (handle < 0) return false;
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_size <= 0 || static_cast<uint64_t>(info.st_size) > kLargestMappedFile) return false;
  const auto size = static_cast<size_t>(info.st_size);
  void* mapped = MapOffHugeBoundary(handle, size);
  if (mapped == nullptr) return false;
  data_ = static_cast<const uint8_t*>(mapped);
  size_ = static_cast<uint32_t>(size);
  return true;
}

void CMappedFile::Unmap() {
  if (data_ == nullptr) return;
  munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}
