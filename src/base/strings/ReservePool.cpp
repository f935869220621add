/*
 * Serves memory from one fixed arena by walking its blocks from offset 0, each size leading to the
 * next header, so the sizes must add up to the arena size. Init has to succeed before Allocate can
 * give anything. Allocate cuts a used block from the front of a free one; Free joins it with its
 * free neighbours, so two free blocks do not stay side by side. Both must repair the back offset
 * of the block behind, through which Free finds the preceding block.
 */
#include "base/strings/ReservePool.h"

#include <new>

#include "base/strings/ByteCoding.h"

namespace {

// Cannot be a real offset, because Init keeps the arena size at or below 0xFFFF.
constexpr uint32_t kNoPrevious = 0xFFFF;

// The header fields, byte by byte, little-endian.
constexpr uint32_t kSizeField = 0;
constexpr uint32_t kPreviousField = 4;
constexpr uint32_t kFreeField = 8;
// A block that is split must leave a remainder that can hold the header
// fields (4 + 4 + 1 bytes); hence the "more than 20" rule below.
constexpr uint32_t kMinimumSurplus = 20;

// Never destroyed by the run time: the arena is given back explicitly at
// exit (see StringBody.cpp), after every static string has let go of it.
union UPoolHolder {
  constexpr UPoolHolder() : pool() {}
  ~UPoolHolder() {}
  CReservePool pool;
};
constinit UPoolHolder gPoolHolder;

}  // namespace

CReservePool& TheReservePool() { return gPoolHolder.pool; }

CReservePool::~CReservePool() { Destroy(); }

// Drops the earlier arena first, even when the new size is then refused, so addresses handed out
// before become invalid either way.
bool CReservePool::Init(uint32_t size) {
  Destroy();
  if (size <= kBlockHeader || size > kMaxSize) return false;
  arena_ = new (std::nothrow) unsigned char[size];
  if (arena_ == nullptr) return false;
  size_ = size;
  SetBlock(0, size, kNoPrevious, true);
  return true;
}

void CReservePool::Destroy() {
  delete[] arena_;
  arena_ = nullptr;
  size_ = 0;
}

uint32_t CReservePool::BlockSize(uint32_t offset) const {
  return GetUInt32Unchecked(arena_ + offset + kSizeField);
}
uint32_t CReservePool::BlockPrevious(uint32_t offset) const {
  return GetUInt32Unchecked(arena_ + offset + kPreviousField);
}
bool CReservePool::BlockIsFree(uint32_t offset) const {
  return arena_[offset + kFreeField] == 1;
}
void CReservePool::SetBlockSize(uint32_t offset, uint32_t size) {
  PutUInt32Unchecked(arena_ + offset + kSizeField, size);
}
void CReservePool::SetBlockPrevious(uint32_t offset, uint32_t previous) {
  PutUInt32Unchecked(arena_ + offset + kPreviousField, previous);
}
void CReservePool::SetBlockFree(uint32_t offset, bool isFree) {
  arena_[offset + kFreeField] = isFree ? 1 : 0;
}
void CReservePool::SetBlock(uint32_t offset, uint32_t size, uint32_t previous, bool isFree) {
  SetBlockSize(offset, size);
  SetBlockPrevious(offset, previous);
  SetBlockFree(offset, isFree);
}

// On a fresh arena of 32768 bytes a need of 100 takes 112: the used block is at 0, the free rest
// at 112 with size 32656, and the answer is arena_ + 12.
void* CReservePool::Allocate(uint32_t need) {
  if (arena_ == nullptr) return nullptr;
  const uint64_t taken = static_cast<uint64_t>(need) + kBlockHeader;
  uint32_t offset = 0;
  while (offset < size_) {
    const uint32_t size = BlockSize(offset);
    if (size == 0) return nullptr;  // a damaged arena must not loop for ever
    // A surplus above 20 leaves at least 9 bytes behind the new block, just enough for the header
    // fields. The sums are 64-bit so that a huge need cannot wrap to a small one.
    if (BlockIsFree(offset) && size >= taken && size > static_cast<uint64_t>(need) + kMinimumSurplus) {
      const uint32_t takenSize = static_cast<uint32_t>(taken);
      const uint32_t rest = offset + takenSize;
      SetBlock(offset, takenSize, BlockPrevious(offset), false);
      SetBlock(rest, size - takenSize, offset, true);
      const uint32_t after = offset + size;
      if (after < size_) SetBlockPrevious(after, rest);
      return arena_ + offset + kBlockHeader;
    }
    offset += size;
  }
  return nullptr;
}

void CReservePool::Free(void* address) {
  if (!Contains(address)) return;
  const auto* bytes = static_cast<unsigned char*>(address);
  // An address inside the first header would make the offset below wrap.
  if (bytes < arena_ + kBlockHeader) return;
  uint32_t offset = static_cast<uint32_t>(bytes - arena_) - kBlockHeader;
  SetBlockFree(offset, true);
  uint32_t size = BlockSize(offset);

  const uint32_t next = offset + size;
  if (next < size_ && BlockIsFree(next)) {
    size += BlockSize(next);
    SetBlockSize(offset, size);
  }
  const uint32_t previous = BlockPrevious(offset);
  // One merge on each side is enough, as free blocks are not left adjacent. The preceding block is
  // already marked free, so only its size changes.
  if (previous != kNoPrevious && BlockIsFree(previous)) {
    size += BlockSize(previous);
    offset = previous;
    SetBlockSize(offset, size);
  }
  // Done after both merges, when offset and size are final; otherwise the block behind would point
  // back at a header swallowed by the merge.
  const uint32_t after = offset + size;
  if (after < size_) SetBlockPrevious(after, offset);
}

bool CReservePool::Contains(const void* address) const {
  if (arena_ == nullptr || address == nullptr) return false;
  // Compare as integers: relational comparison of unrelated pointers is
  // unspecified.
  const auto a = reinterpret_cast<uintptr_t>(address);
  const auto start = reinterpret_cast<uintptr_t>(arena_);
  return a >= start && a < start + size_;
}

bool CReservePool::IsEmpty() const { return CountUsedBlocks() == 0; }

uint32_t CReservePool::CountUsedBlocks() const {
  if (arena_ == nullptr) return 0;
  uint32_t used = 0;
  uint32_t offset = 0;
  while (offset < size_) {
    const uint32_t size = BlockSize(offset);
    if (size == 0) break;
    if (!BlockIsFree(offset)) ++used;
    offset += size;
  }
  return used;
}
