// TCountedArray<Item>: the counted body behind the condition algebra's
// lists (a tuple set's tuples, a condition's sets): a growable array of
// values with the list's sticky status, shared through TCountedHandle.
//
// Every allocation asks the compiler's seam first, so an armed
// CAllocationFailures makes it fail. Clone copies the items into a body of
// exactly their count and carries the status along; it answers null when
// either the body or its items cannot be allocated.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "base/containers/CountedHandle.h"
#include "model/rules/CompilerStatus.h"

template <typename Item>
struct TCountedArray : CCountedBody {
  TCountedArray() = default;
  TCountedArray(const TCountedArray&) = delete;
  TCountedArray& operator=(const TCountedArray&) = delete;
  ~TCountedArray() { delete[] items; }

  TCountedArray* Clone() const {
    if (ShouldFailAllocation(kCompilerAllocations)) return nullptr;
    auto* copy = new (std::nothrow) TCountedArray;
    if (copy == nullptr || count == 0) return FinishClone(copy);
    copy->items = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) Item[count];
    if (copy->items == nullptr) {
      delete copy;
      return nullptr;
    }
    for (uint16_t i = 0; i < count; ++i) copy->items[i] = items[i];
    copy->count = copy->capacity = count;
    return FinishClone(copy);
  }

  // Room for `room` items, the held ones moved over; false (nothing
  // changed) when the new array cannot be allocated.
  bool Grow(uint32_t room) {
    Item* grown = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) Item[room];
    if (grown == nullptr) return false;
    for (uint16_t i = 0; i < count; ++i) grown[i] = std::move(items[i]);
    delete[] items;
    items = grown;
    capacity = static_cast<uint16_t>(room);
    return true;
  }

  // Drops every item; the first failure is the one kept.
  void Clear(int32_t failure) {
    delete[] items;
    items = nullptr;
    count = capacity = 0;
    if (status == 0) status = failure;
  }

  int32_t status = 0;
  Item* items = nullptr;
  uint16_t count = 0;
  uint16_t capacity = 0;

 private:
  TCountedArray* FinishClone(TCountedArray* copy) const {
    if (copy != nullptr) copy->status = status;
    return copy;
  }
};
