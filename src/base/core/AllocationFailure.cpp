/*
 * Decides, under one mutex, which allocations fail on demand. Arming fills one of a fixed set of
 * slots and raises gActiveArmings; while that count is nonzero, ShouldFailAllocation comes here
 * and each slot covering the site counts the request. A slot first uses up its skips, then its
 * failures, and freeing it lowers the count again. The count only decides whether the lock is
 * worth taking, so relaxed order is enough; slot contents are touched under the mutex.
 */
#include "base/core/AllocationFailure.h"

#include <mutex>

#include "base/core/NeverDestroyed.h"

namespace allocation_failure_detail {

constinit std::atomic<int32_t> gActiveArmings{0};

namespace {

struct SArming {
  bool inUse = false;
  bool counting = false;
  const CAllocationSite* site = nullptr;
  int skip = 0;
  int remaining = 0;
  int asked = 0;
  int failed = 0;
};

struct SArmings {
  std::mutex mutex;
  SArming slots[CAllocationFailures::kMaxArmings];
};

// Tests may arm while another thread allocates, so the slots live behind a
// lock; the lock is taken only while something is armed.
constinit CNeverDestroyed<SArmings> gArmings;

SArming* FindSlot(SArmings& armings, const CAllocationSite* site) {
  for (SArming& slot : armings.slots) {
    // Null matches only the arming made for every site, not any arming. The inUse test is needed
    // because a free slot's site is null too.
    if (slot.inUse && slot.site == site) return &slot;
  }
  return nullptr;
}

// The caller holds the lock and passes a slot in use; freeing a free one would push the count too
// low.
void FreeSlot(SArming& slot) {
  slot = SArming();
  gActiveArmings.fetch_sub(1, std::memory_order_relaxed);
}

// Counts one allocation against the arming; true when it is to fail.
bool Count(SArming& slot) {
  ++slot.asked;
  if (slot.skip > 0) {
    --slot.skip;
    return false;
  }
  // Reached with nothing remaining only by a counting arming, which goes on raising asked.
  if (slot.remaining <= 0) return false;
  --slot.remaining;
  ++slot.failed;
  // With skip 1 and count 2, the first request passes, the second and third fail, and the third
  // frees the slot, so GetFailed then reads 0.
  if (slot.remaining == 0 && !slot.counting) FreeSlot(slot);
  return true;
}

}  // namespace

bool ShouldFailSlow(const CAllocationSite& site) {
  SArmings& armings = gArmings.Get();
  const std::lock_guard<std::mutex> lock(armings.mutex);
  bool fail = false;
  // Every covering arming counts the allocation, even once one has said
  // fail, so that each keeps its own place.
  for (SArming& slot : armings.slots) {
    // Count stands left of || so that short-circuiting cannot skip it.
    if (slot.inUse && (slot.site == nullptr || slot.site == &site)) fail = Count(slot) || fail;
  }
  return fail;
}

}  // namespace allocation_failure_detail

using allocation_failure_detail::gActiveArmings;
using allocation_failure_detail::gArmings;
using allocation_failure_detail::SArming;
using allocation_failure_detail::SArmings;

bool CAllocationFailures::ArmSlot(const CAllocationSite* site, int count, int skip, bool counting) {
  SArmings& armings = gArmings.Get();
  const std::lock_guard<std::mutex> lock(armings.mutex);
  SArming* slot = allocation_failure_detail::FindSlot(armings, site);
  if (count <= 0 && !counting) {
    if (slot != nullptr) allocation_failure_detail::FreeSlot(*slot);
    return true;
  }
  // Re-arming a site reuses its slot without raising the count, so it succeeds even when all slots
  // are taken.
  if (slot == nullptr) {
    for (SArming& free : armings.slots) {
      if (!free.inUse) {
        slot = &free;
        gActiveArmings.fetch_add(1, std::memory_order_relaxed);
        break;
      }
    }
    if (slot == nullptr) return false;
  }
  *slot = SArming{true, counting, site, skip > 0 ? skip : 0, count > 0 ? count : 0, 0, 0};
  return true;
}

void CAllocationFailures::Disarm(const CAllocationSite* site) {
  SArmings& armings = gArmings.Get();
  const std::lock_guard<std::mutex> lock(armings.mutex);
  SArming* slot = allocation_failure_detail::FindSlot(armings, site);
  if (slot != nullptr) allocation_failure_detail::FreeSlot(*slot);
}

void CAllocationFailures::DisarmAll() {
  SArmings& armings = gArmings.Get();
  const std::lock_guard<std::mutex> lock(armings.mutex);
  for (SArming& slot : armings.slots) {
    if (slot.inUse) allocation_failure_detail::FreeSlot(slot);
  }
}

int CAllocationFailures::GetAsked(const CAllocationSite* site) {
  SArmings& armings = gArmings.Get();
  const std::lock_guard<std::mutex> lock(armings.mutex);
  const SArming* slot = allocation_failure_detail::FindSlot(armings, site);
  return slot != nullptr ? slot->asked : 0;
}

int CAllocationFailures::GetFailed(const CAllocationSite* site) {
  SArmings& armings = gArmings.Get();
  const std::lock_guard<std::mutex> lock(armings.mutex);
  const SArming* slot = allocation_failure_detail::FindSlot(armings, site);
  return slot != nullptr ? slot->failed : 0;
}
