// The rule compiler's status codes and its allocation test seam.
//
// 0 fine; 1 a malformed compiled image; 3000 out of memory; 3001 a
// malformed object-path constant; 3002 an index beyond a list (or an
// undefined jump label); 3050 a ceiling passed. Statuses stay set once set.
#pragma once

#include <cstdint>

#include "base/core/Status.h"

enum : int32_t {
  kStatusMalformedImage = 1,
  kStatusBadObjectPathItem = 3001,
  kStatusBadIndex = 3002,
};

// The capacity to allocate for `request` items: half as much again and a
// little more, so that a list filled one item at a time is copied a
// logarithmic number of times, never past `limit`.
constexpr uint32_t GrowCapacity(uint32_t request, uint32_t limit) {
  const uint64_t grown = static_cast<uint64_t>(request) + request / 2 + 8;
  return grown > limit ? (request > limit ? request : limit) : static_cast<uint32_t>(grown);
}

// The compiler's arrays, bodies and buffers, for the allocation seam.
inline constexpr CAllocationSite kCompilerAllocations{"rule compiler lists and buffers"};
