// Status values shared across the system.
//
// Objects keep an integer status: 0 fine, 3000 out of memory, 3050 too
// many (a ceiling passed). Allocations that must be able to fail in tests
// go through the one allocation seam (base/AllocationFailure.h).
#pragma once

#include <cstdint>

#include "base/AllocationFailure.h"

enum : int32_t {
  kStatusOutOfMemory = 3000,
  kStatusTooMany = 3050,  // a ceiling passed
};

// An allocation site that arms itself, for a unit that offers its tests an
// "inject" function of its own: Inject arms the site in the one seam, Take
// asks it. New code declares a CAllocationSite and asks
// ShouldFailAllocation instead.
class CFailureInjector {
 public:
  constexpr CFailureInjector() = default;
  CFailureInjector(const CFailureInjector&) = delete;
  CFailureInjector& operator=(const CFailureInjector&) = delete;

  // The next `count` allocations asked about fail (0 turns it off).
  void Inject(int count) { CAllocationFailures::Arm(site_, count); }
  // True when this allocation is to fail.
  bool Take() { return ShouldFailAllocation(site_); }

 private:
  CAllocationSite site_{"injector"};
};
