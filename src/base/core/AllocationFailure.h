// The one test seam through which allocations fail on demand.
//
// Every unit that must survive a failed allocation names its allocations by
// a site (CAllocationSite, one per kind of allocation, declared beside the
// unit) and asks ShouldFailAllocation(site) before each one. Tests arm the
// process-wide injector: "at this site (or at every site), let `skip`
// allocations through, then fail the next `count`". An arming stays until
// its failures are used up or it is disarmed; a CAllocationFailureScope
// disarms its own arming when it ends, and also counts what its site asked.
//
// Zero cost while nothing is armed: the question is one relaxed atomic
// load. Arming and asking may happen on any thread; several armings may be
// active at once (at most kMaxArmings), and an allocation fails when any
// arming that covers its site says so. Nothing here allocates.
#pragma once

#include <atomic>
#include <cstdint>

// A kind of allocation, known by its address. Declare one per kind as
// `inline constexpr CAllocationSite kName{"what is allocated"};` in the
// unit's header, so that tests and the unit see the same object.
class CAllocationSite {
 public:
  constexpr explicit CAllocationSite(const char* name) : name_(name) {}
  CAllocationSite(const CAllocationSite&) = delete;
  CAllocationSite& operator=(const CAllocationSite&) = delete;

  const char* GetName() const { return name_; }

 private:
  const char* name_;
};

namespace allocation_failure_detail {
// How many armings are active; the fast path reads only this.
extern constinit std::atomic<int32_t> gActiveArmings;
bool ShouldFailSlow(const CAllocationSite& site);
}  // namespace allocation_failure_detail

// True when the allocation about to be made at the site is to fail.
inline bool ShouldFailAllocation(const CAllocationSite& site) {
  if (allocation_failure_detail::gActiveArmings.load(std::memory_order_relaxed) == 0) [[likely]] {
    return false;
  }
  return allocation_failure_detail::ShouldFailSlow(site);
}

// The armings, for tests. A site of null covers every site.
class CAllocationFailures {
 public:
  // Armings that may be active at once; arming past it is refused.
  static constexpr int kMaxArmings = 8;

  // Lets `skip` allocations at the site through, then fails the next
  // `count` (the (skip+1)th allocation from now is the first to fail); the
  // arming ends by itself once its failures are used up. A site armed
  // again replaces its earlier arming; a count of 0 or less disarms it.
  // False when every arming slot is taken.
  static bool Arm(const CAllocationSite* site, int count, int skip = 0) {
    return ArmSlot(site, count, skip, false);
  }
  static bool Arm(const CAllocationSite& site, int count, int skip = 0) {
    return ArmSlot(&site, count, skip, false);
  }
  // Removes the site's arming (null: the arming that covers every site).
  static void Disarm(const CAllocationSite* site);
  static void Disarm(const CAllocationSite& site) { Disarm(&site); }
  // Removes every arming.
  static void DisarmAll();
  // Allocations the site's arming has seen, and of those the ones made to
  // fail; 0 when the site is not armed.
  static int GetAsked(const CAllocationSite* site);
  static int GetFailed(const CAllocationSite* site);

 private:
  friend class CAllocationFailureScope;
  // A counting arming stays (and counts) after its failures are used up,
  // until it is disarmed.
  static bool ArmSlot(const CAllocationSite* site, int count, int skip, bool counting);
};

// Arms the site for the scope's lifetime (see CAllocationFailures::Arm),
// keeps counting its allocations after the failures are used up, and
// disarms it at the end. A count of 0 only counts.
class CAllocationFailureScope {
 public:
  CAllocationFailureScope(const CAllocationSite& site, int count, int skip = 0)
      : CAllocationFailureScope(&site, count, skip) {}
  // Every site.
  explicit CAllocationFailureScope(int count, int skip = 0)
      : CAllocationFailureScope(nullptr, count, skip) {}
  CAllocationFailureScope(const CAllocationFailureScope&) = delete;
  CAllocationFailureScope& operator=(const CAllocationFailureScope&) = delete;
  ~CAllocationFailureScope() { CAllocationFailures::Disarm(site_); }

  // False when the arming was refused (every slot taken).
  bool IsArmed() const { return armed_; }
  int GetAsked() const { return CAllocationFailures::GetAsked(site_); }
  int GetFailed() const { return CAllocationFailures::GetFailed(site_); }

 private:
  CAllocationFailureScope(const CAllocationSite* site, int count, int skip)
      : site_(site), armed_(CAllocationFailures::ArmSlot(site, count, skip, true)) {}

  const CAllocationSite* site_;
  bool armed_;
};
