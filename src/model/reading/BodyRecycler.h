// A per-thread recycler of the blocks that counted bodies live in.
//
// Analysing a word makes and drops reading bodies by the thousand, of a few
// sizes, over and over; the general allocator spends hundreds of
// instructions on each such pair. A block given back here waits on its
// thread's list for its size class (sizes rounded up to kGranule bytes) and
// is handed to the next request of that class on the same thread. Requests
// of more than kLargestRecycled bytes, blocks beyond what a list keeps
// (kMaxKeptBytes per class: enough for the bodies of a whole cache emptied
// at once, while bounding what a thread can pin), and releases during or
// after the thread's exit go straight to the general allocator. A block may
// be given back on another thread than the one that took it. A thread's
// waiting blocks are freed when it ends.
//
// Under AddressSanitizer a waiting block is poisoned, so that a use of a
// body after its death is still reported.
//
// Nothing here throws: Allocate answers null when memory runs out (only the
// plain new expression's form passes the general allocator's failure on).
#pragma once

#include <cstddef>
#include <new>

namespace body_recycler {

inline constexpr std::size_t kGranule = 32;
inline constexpr std::size_t kLargestRecycled = 512;
inline constexpr std::size_t kMaxKeptBytes = 1024 * 1024;

// A block of at least `size` bytes, aligned as the general allocator
// aligns; null when memory runs out.
void* Allocate(std::size_t size) noexcept;
// The same for the plain new expression, which has no null to answer: the
// general allocator's own failure (std::bad_alloc) comes through.
void* AllocateOrThrow(std::size_t size);
// Gives back a block. REQUIRES: it came from Allocate with the same size
// (or null, which is ignored).
void Release(void* block, std::size_t size) noexcept;

// How many blocks of the size's class wait on this thread's list, for
// tests.
std::size_t CountWaiting(std::size_t size) noexcept;

}  // namespace body_recycler

// A counted body class derives from this to take its blocks from the
// recycler. Its objects are deleted through a virtual destructor, so that
// the size given back is the size taken. The system makes them with
// new (std::nothrow); tests may use the plain form.
class CRecycledBlocks {
 public:
  static void* operator new(std::size_t size) { return body_recycler::AllocateOrThrow(size); }
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return body_recycler::Allocate(size);
  }
  static void operator delete(void* block, std::size_t size) noexcept {
    body_recycler::Release(block, size);
  }
};
