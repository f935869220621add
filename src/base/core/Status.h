// Status values shared across the system.
//
// Objects keep an integer status: 0 fine, 3000 out of memory, 3050 too
// many (a ceiling passed). Allocations that must be able to fail in tests
// go through the one allocation seam (base/AllocationFailure.h).
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"

enum : int32_t {
  kStatusOutOfMemory = 3000,
  kStatusTooMany = 3050,  // a ceiling passed
};
