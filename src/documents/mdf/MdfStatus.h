// Status values of the MDF reading and writing units. 0 is success; every
// object keeps the first failure it met and never overwrites it.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"

enum : int32_t {
  kMdfStatusNoFile = 3,         // a sink's file could not be created
  kMdfStatusOutOfRoom = 501,    // memory, or a count past the unit's bound
  kMdfStatusNoSource = 504,     // the MDF text could not be opened
  kMdfStatusMalformed = 520,    // markup that does not follow the element syntax
  kMdfStatusUnwritable = 521,   // a value whose text form cannot hold it
  kMdfStatusWriteFailed = 522,  // a sink wrote fewer bytes than it was given
  kMdfStatusTempFile = 568,     // a temporary file could not be created
};

// The seam every MDF element and element-list body is allocated through.
inline constexpr CAllocationSite kMdfAllocations{"MDF element bodies"};
