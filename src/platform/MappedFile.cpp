#include "platform/MappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>

namespace {
// Positions in the file layer are 32-bit signed.
constexpr uint64_t kLargestMappedFile = INT32_MAX;
}  // namespace

bool CMappedFile::MapHandle(int32_t handle) {
  Unmap();
  if (handle < 0) return false;
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_size <= 0 || static_cast<uint64_t>(info.st_size) > kLargestMappedFile) return false;
  const auto size = static_cast<size_t>(info.st_size);
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, handle, 0);
  if (mapped == MAP_FAILED) return false;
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
