// The reserve pool: one arena of 0x8000 bytes with a first-fit sub-allocator,
// made at start-up so that work can be saved after the heap has failed.
//
// The arena is tiled by blocks, each with a 12-byte header {size including
// the header (32-bit); offset of the preceding block, 0xFFFF for the first
// (32-bit); free flag (byte)}, written byte by byte in little-endian order.
// A block handed out is always split off a larger free one (never handed out
// whole); freed blocks merge with free neighbours. Allocate answers null when
// no block fits; nothing here reports to the user.
//
// Not thread-safe. Owns its arena: copying is deleted.
#pragma once

#include <cstdint>

class CReservePool {
 public:
  static constexpr uint32_t kDefaultSize = 0x8000;
  static constexpr uint32_t kBlockHeader = 12;
  // Offsets are 32-bit fields but 0xFFFF marks "no previous block", so an
  // arena must stay below that size.
  static constexpr uint32_t kMaxSize = 0xFFFF;

  constexpr CReservePool() = default;
  ~CReservePool();
  CReservePool(const CReservePool&) = delete;
  CReservePool& operator=(const CReservePool&) = delete;

  // Allocates the arena as one free block (an earlier arena is given back);
  // false when the heap refuses it or the size is not between
  // kBlockHeader + 1 and kMaxSize.
  bool Init(uint32_t size);
  // Gives the arena back; the pool answers null until the next Init.
  void Destroy();
  bool IsInitialised() const { return arena_ != nullptr; }

  // Content address of a new block of need + 12 bytes, or null.
  void* Allocate(uint32_t need);
  // REQUIRES: address came from Allocate of this pool and is not yet freed.
  // Addresses outside the arena are ignored.
  void Free(void* address);
  bool Contains(const void* address) const;
  // True when every block of the arena is free (also for a pool without
  // an arena).
  bool IsEmpty() const;

  uint32_t GetSize() const { return size_; }
  // Blocks in use, for tests and diagnostics.
  uint32_t CountUsedBlocks() const;

 private:
  uint32_t BlockSize(uint32_t offset) const;
  uint32_t BlockPrevious(uint32_t offset) const;
  bool BlockIsFree(uint32_t offset) const;
  void SetBlock(uint32_t offset, uint32_t size, uint32_t previous, bool isFree);
  void SetBlockSize(uint32_t offset, uint32_t size);
  void SetBlockPrevious(uint32_t offset, uint32_t previous);
  void SetBlockFree(uint32_t offset, bool isFree);

  unsigned char* arena_ = nullptr;
  uint32_t size_ = 0;
};

// The program's one pool, shared by both body front ends. Usable from any
// static initialiser (it is constant-initialised; its arena is made by
// InitBlockDyn and given back at program exit).
CReservePool& TheReservePool();
