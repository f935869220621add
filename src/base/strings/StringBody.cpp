#include "base/strings/StringBody.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "base/strings/BlockDyn.h"
#include "base/strings/ReservePool.h"
#include "base/core/Status.h"

namespace {

constexpr uint32_t kSmallCapacity = 28;
constexpr uint32_t kMediumCapacity = 124;
constexpr uint32_t kGranule = 128;

// All allocator state is constant-initialised: a static string built in any
// translation unit, in any order, finds it ready.
constinit CBodyFrontEnd gStringFrontEnd;
constinit CBodyFrontEnd gBlockFrontEnd;
constinit SBody* gFreeSmall = nullptr;
constinit SBody* gFreeMedium = nullptr;
constinit int gMemoryUsers = 0;
constinit bool gStarted = false;
// After the exit clean-up, late releases go straight back to the heap so
// that nothing is parked on a list nobody will empty again.
constinit bool gEnded = false;

// The link to the next listed body sits in the body's first content word,
// which is only 4-byte aligned: it is copied, never dereferenced in place.
SBody* NextListed(const SBody* body) {
  SBody* next = nullptr;
  std::memcpy(&next, body->Content(), sizeof next);
  return next;
}

void SetNextListed(SBody* body, SBody* next) {
  std::memcpy(body->Content(), &next, sizeof next);
}

SBody*& FreeListFor(uint32_t capacity) {
  return capacity == kSmallCapacity ? gFreeSmall : gFreeMedium;
}

SBody* PopListed(SBody*& head) {
  SBody* body = head;
  if (body == nullptr) return nullptr;
  head = NextListed(body);
  body->refCount = 1;
  return body;
}

void PushListed(SBody*& head, SBody* body) {
  SetNextListed(body, head);
  head = body;
}

SBody* HeapAllocBody(uint32_t capacity) {
  if (ShouldFailAllocation(kBodyHeapAllocations)) return nullptr;
  void* block = ::operator new(static_cast<size_t>(capacity) + SBody::kHeaderSize, std::nothrow);
  return static_cast<SBody*>(block);
}

void HeapFreeBody(SBody* body) { ::operator delete(static_cast<void*>(body)); }

SBody* InitBody(void* block, uint32_t capacity) {
  auto* body = static_cast<SBody*>(block);
  body->refCount = 1;
  body->capacity = capacity;
  return body;
}

}  // namespace

uint32_t BodyCapacityFor(uint32_t request) {
  if (request <= kSmallCapacity) return kSmallCapacity;
  if (request <= kMediumCapacity) return kMediumCapacity;
  const uint64_t rounded = (static_cast<uint64_t>(request) + kGranule - 1) / kGranule * kGranule;
  // The whole block (header included) must be expressible in 32 bits.
  if (rounded + SBody::kHeaderSize > UINT32_MAX) return 0;
  return static_cast<uint32_t>(rounded);
}

SBody* CBodyFrontEnd::Alloc(uint32_t request) {
  if (request <= kSmallCapacity) {
    if (SBody* body = PopListed(gFreeSmall)) return body;
  } else if (request <= kMediumCapacity) {
    if (SBody* body = PopListed(gFreeMedium)) return body;
  }
  const uint32_t capacity = BodyCapacityFor(request);
  if (capacity == 0) CBlockDyn::ReportError(0);
  if (!reserveMode_) {
    if (SBody* body = HeapAllocBody(capacity)) return InitBody(body, capacity);
  }
  return AllocFallback(capacity);
}

SBody* CBodyFrontEnd::AllocFallback(uint32_t capacity) {
  reserveMode_ = true;
  void* block = TheReservePool().Allocate(capacity + SBody::kHeaderSize);
  if (block == nullptr) CBlockDyn::ReportError(0);
  return InitBody(block, capacity);
}

// A body released once more than it was taken has already gone back to a
// free list or the heap; freeing it again would hand one block out twice.
// Stop at the bad call, while its stack still shows who made it.
[[noreturn]] void StopOnReleaseOfFreeBody() {
  std::fputs("fatal: a string body was released after its last reference was gone\n", stderr);
  std::abort();
}

void CBodyFrontEnd::Release(SBody* body) {
  if (body == nullptr) return;
  if (body->refCount == 0) StopOnReleaseOfFreeBody();
  if (body->refCount > 1) {
    --body->refCount;
    return;
  }
  body->refCount = 0;
  CReservePool& pool = TheReservePool();
  // A pool body goes back to the pool whatever the flag says: handing it to
  // a free list or to the heap would corrupt both.
  if (pool.Contains(body)) {
    pool.Free(body);
    if (reserveMode_ && pool.IsEmpty()) reserveMode_ = false;
    return;
  }
  if (!gEnded && (body->capacity == kSmallCapacity || body->capacity == kMediumCapacity)) {
    PushListed(FreeListFor(body->capacity), body);
    return;
  }
  HeapFreeBody(body);
}

void CBodyFrontEnd::MakeUnique(SBody*& handle, uint32_t capacity) {
  SBody* old = handle;
  if (old == nullptr) {
    handle = Alloc(capacity);
    handle->length = 0;
    return;
  }
  if (old->refCount <= 1 && old->capacity >= capacity) return;
  SBody* fresh = Alloc(capacity > old->capacity ? capacity : old->capacity);
  std::memcpy(fresh->Content(), old->Content(), old->capacity);
  fresh->length = old->length;
  handle = fresh;
  Release(old);
}

CBodyFrontEnd& StringFrontEnd() { return gStringFrontEnd; }
CBodyFrontEnd& BlockFrontEnd() { return gBlockFrontEnd; }

SBody* AllocStringBody(uint32_t request) { return gStringFrontEnd.Alloc(request); }
void ReleaseStringBody(SBody* body) { gStringFrontEnd.Release(body); }
void MakeStringBodyUnique(SBody*& handle, uint32_t capacity) {
  gStringFrontEnd.MakeUnique(handle, capacity);
}

void FreeBlockPools() {
  for (SBody** head : {&gFreeSmall, &gFreeMedium}) {
    while (SBody* body = *head) {
      *head = NextListed(body);
      HeapFreeBody(body);
    }
  }
}

size_t CountFreeBodies(uint32_t capacity) {
  if (capacity != kSmallCapacity && capacity != kMediumCapacity) return 0;
  size_t count = 0;
  for (const SBody* body = FreeListFor(capacity); body != nullptr; body = NextListed(body)) ++count;
  return count;
}

void StartBodyMemory() {
  if (gStarted) return;
  gStarted = true;
  InitBlockDyn();
}

void EndBodyMemory() {
  if (gEnded) return;
  gEnded = true;
  EndBlockDyn();
  FreeBlockPools();
  // A pool still in use means some body outlives us; keeping the arena
  // (reachable through the pool) is safer than pulling it from under it.
  CReservePool& pool = TheReservePool();
  if (pool.IsEmpty()) pool.Destroy();
}

SBodyMemoryCounter::SBodyMemoryCounter() {
  if (gMemoryUsers++ == 0) StartBodyMemory();
}

SBodyMemoryCounter::~SBodyMemoryCounter() {
  if (--gMemoryUsers == 0) EndBodyMemory();
}
