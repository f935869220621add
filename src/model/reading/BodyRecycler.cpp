/*
 * Keeps released small memory blocks for reuse in per-thread lists, one per size class, and leaves
 * other sizes to the general allocator. Both allocating functions try the calling thread's list
 * first, and Release puts blocks back until the list is full. Blocks carry no record of their
 * size, so Release must get a size of the same class as the one allocated.
 */
#include "model/reading/BodyRecycler.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WB_POISON_BLOCK(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define WB_UNPOISON_BLOCK(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define WB_POISON_BLOCK(block, size) static_cast<void>(0)
#define WB_UNPOISON_BLOCK(block, size) static_cast<void>(0)
#endif

namespace body_recycler {
namespace {

// kLargestRecycled must be a multiple of kGranule, or the largest sizes would get a class past the
// last list.
constexpr std::size_t kClasses = kLargestRecycled / kGranule;

// REQUIRES: 0 < size <= kLargestRecycled.
std::size_t ClassOf(std::size_t size) { return (size - 1) / kGranule; }
// The upper size of a class: kGranule + 1 bytes fall in class 1, whose blocks have 2 * kGranule
// bytes.
std::size_t BlockSizeOf(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

// The link lies in the waiting block's own first bytes, so keeping a block needs no further
// memory.
struct SWaitingBlock {
  SWaitingBlock* next;
};

class CWaitingLists {
 public:
  CWaitingLists() = default;
  CWaitingLists(const CWaitingLists&) = delete;
  CWaitingLists& operator=(const CWaitingLists&) = delete;
  ~CWaitingLists();

  // A waiting block of the class, or null.
  void* Take(std::size_t sizeClass) {
    SWaitingBlock* block = heads_[sizeClass];
    if (block == nullptr) return nullptr;
    // Must come before block->next is read, since Keep poisoned the link too.
    WB_UNPOISON_BLOCK(block, BlockSizeOf(sizeClass));
    heads_[sizeClass] = block->next;
    --counts_[sizeClass];
    return block;
  }
  // False when the class's list is full.
  bool Keep(void* memory, std::size_t sizeClass) {
    // The limit is in bytes per class, so lists of larger blocks hold fewer of them.
    if (counts_[sizeClass] >= kMaxKeptBytes / BlockSizeOf(sizeClass)) return false;
    auto* block = static_cast<SWaitingBlock*>(memory);
    block->next = heads_[sizeClass];
    heads_[sizeClass] = block;
    ++counts_[sizeClass];
    WB_POISON_BLOCK(block, BlockSizeOf(sizeClass));
    return true;
  }
  std::size_t Count(std::size_t sizeClass) const { return counts_[sizeClass]; }

 private:
  SWaitingBlock* heads_[kClasses] = {};
  uint32_t counts_[kClasses] = {};
};

thread_local CWaitingLists tWaiting;
// Set when this thread's lists are gone: bodies released by later
// destructors of the thread go to the general allocator.
thread_local constinit bool tWaitingGone = false;

CWaitingLists::~CWaitingLists() {
  // The flag has no destructor, so it stays readable after the lists are gone.
  tWaitingGone = true;
  for (std::size_t sizeClass = 0; sizeClass < kClasses; ++sizeClass) {
    while (void* block = Take(sizeClass)) ::operator delete(block);
  }
}

bool IsRecycled(std::size_t size) { return size != 0 && size <= kLargestRecycled; }

}  // namespace

void* Allocate(std::size_t size) noexcept {
  if (!IsRecycled(size)) return ::operator new(size, std::nothrow);
  const std::size_t sizeClass = ClassOf(size);
  if (!tWaitingGone) {
    if (void* block = tWaiting.Take(sizeClass)) return block;
  }
  // The full class size, not the requested one, because the block may later serve any size of its
  // class.
  return ::operator new(BlockSizeOf(sizeClass), std::nothrow);
}

void* AllocateOrThrow(std::size_t size) {
  if (!IsRecycled(size)) return ::operator new(size);
  const std::size_t sizeClass = ClassOf(size);
  if (!tWaitingGone) {
    if (void* block = tWaiting.Take(sizeClass)) return block;
  }
  return ::operator new(BlockSizeOf(sizeClass));
}

void Release(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (IsRecycled(size) && !tWaitingGone && tWaiting.Keep(block, ClassOf(size))) return;
  ::operator delete(block);
}

std::size_t CountWaiting(std::size_t size) noexcept {
  if (!IsRecycled(size) || tWaitingGone) return 0;
  return tWaiting.Count(ClassOf(size));
}

}  // namespace body_recycler

#undef WB_POISON_BLOCK
#undef WB_UNPOISON_BLOCK
