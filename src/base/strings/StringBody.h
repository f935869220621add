// Pooled, reference-counted bodies shared by CRefString and CBlockDyn.
//
// A body is one block of capacity + 12 bytes: a 12-byte header followed by
// the content. Capacity classes: requests up to 28 bytes get 28, up to 124
// get 124, larger ones are rounded up to a multiple of 128 (0 gets 28).
// Released bodies of capacity 28 and 124 go on two LIFO free lists shared by
// both front ends (the link lives in the first content word). When the heap
// refuses a body, that front end switches silently to the 0x8000-byte
// reserve pool until no pool block is in use again; a body taken from the
// pool always goes back to the pool. If the pool cannot serve either, the
// program ends through CBlockDyn::ReportError(0): allocation never answers
// null.
//
// The allocator's state is constant-initialised and so usable from any
// static initialiser; the pool, the shared zero block and every body parked
// on the free lists are given back at program exit.
//
// Not thread-safe: one thread uses all of this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/core/AllocationFailure.h"

struct SBody {
  int32_t refCount;   // 1 when made; given back when it drops from 1 to 0
  uint32_t capacity;  // content bytes available
  uint32_t length;    // strings: characters + terminator; blocks: bytes

  char* Content() { return reinterpret_cast<char*>(this) + kHeaderSize; }
  const char* Content() const { return reinterpret_cast<const char*>(this) + kHeaderSize; }

  static constexpr uint32_t kHeaderSize = 12;
};
static_assert(sizeof(SBody) == SBody::kHeaderSize);

// The capacity class of a request of n content bytes. Requests too large to
// be represented answer 0 (no body can be made for them).
uint32_t BodyCapacityFor(uint32_t request);

// One allocator front end: the string front end and the byte-block front end
// have the same rules, each with its own reserve-mode flag.
class CBodyFrontEnd {
 public:
  constexpr CBodyFrontEnd() = default;
  CBodyFrontEnd(const CBodyFrontEnd&) = delete;
  CBodyFrontEnd& operator=(const CBodyFrontEnd&) = delete;

  // A body of the request's capacity class, reference count 1, length unset.
  // Never null: exhausted memory ends the program.
  SBody* Alloc(uint32_t request);
  // Drops one reference; a null body is ignored.
  void Release(SBody* body);
  // After the call *handle is unshared, holds at least `capacity` content
  // bytes and keeps the old content and length. A null handle gets a new
  // body of length 0.
  void MakeUnique(SBody*& handle, uint32_t capacity);

  bool InReserveMode() const { return reserveMode_; }

 private:
  SBody* AllocFallback(uint32_t capacity);
  bool reserveMode_ = false;
};

CBodyFrontEnd& StringFrontEnd();
CBodyFrontEnd& BlockFrontEnd();

// The string front end under the names its callers use.
SBody* AllocStringBody(uint32_t request);
void ReleaseStringBody(SBody* body);
void MakeStringBodyUnique(SBody*& handle, uint32_t capacity);

// Gives every body held on the two free lists back to the heap.
void FreeBlockPools();
// How many bodies the free list of that capacity (28 or 124) holds; 0 for
// any other capacity. For tests and diagnostics.
size_t CountFreeBodies(uint32_t capacity);

// Where bodies are asked of the heap, for the allocation seam: a failure
// there acts as an exhausted heap.
inline constexpr CAllocationSite kBodyHeapAllocations{"string and block bodies"};

// Start-up and exit of the allocator, run by the counter below in the
// first and last translation unit that includes this header, so that it
// brackets every static string and block of the program. Both are
// idempotent. Start-up makes the reserve pool and the shared zero block;
// exit gives back the zero block, the free lists and (when unused) the pool.
void StartBodyMemory();
void EndBodyMemory();

struct SBodyMemoryCounter {
  SBodyMemoryCounter();
  ~SBodyMemoryCounter();
  SBodyMemoryCounter(const SBodyMemoryCounter&) = delete;
  SBodyMemoryCounter& operator=(const SBodyMemoryCounter&) = delete;
};
[[maybe_unused]] static const SBodyMemoryCounter gBodyMemoryCounter;
