// Status values shared across the system, and the test seam that makes
// allocations fail on demand.
//
// Objects keep an integer status: 0 fine, 3000 out of memory, 3050 too
// many (a ceiling passed). A unit that
// must survive a failed allocation keeps one CFailureInjector and asks it
// before each allocation, so that tests can make the next allocations fail.
#pragma once

#include <cstdint>

enum : int32_t {
  kStatusOutOfMemory = 3000,
  kStatusTooMany = 3050,  // a ceiling passed
};

class CFailureInjector {
 public:
  constexpr CFailureInjector() = default;
  CFailureInjector(const CFailureInjector&) = delete;
  CFailureInjector& operator=(const CFailureInjector&) = delete;

  // The next `count` allocations asked about fail (0 turns it off).
  void Inject(int count) { remaining_ = count > 0 ? count : 0; }
  // True when this allocation is to fail.
  bool Take() {
    if (remaining_ <= 0) return false;
    --remaining_;
    return true;
  }

 private:
  int remaining_ = 0;
};
