// The rule compiler's status codes and its allocation test seam.
//
// 0 fine; 1 a malformed compiled image; 3000 out of memory; 3001 a
// malformed object-path constant; 3002 an index beyond a list (or an
// undefined jump label); 3050 a ceiling passed. Statuses stay set once set.
#pragma once

#include <cstdint>

#include "base/Status.h"

enum : int32_t {
  kStatusMalformedImage = 1,
  kStatusBadObjectPathItem = 3001,
  kStatusBadIndex = 3002,
};

namespace compiler_detail {
// Test seam: the next `count` allocations of the compiler's arrays, bodies
// and buffers fail (0 turns it off).
void InjectAllocationFailures(int count);
// True when this allocation is to fail.
bool TakeInjectedFailure();
}  // namespace compiler_detail
