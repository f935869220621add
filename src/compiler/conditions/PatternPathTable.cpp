/*
 * Collects distinct paths in one growable array and finds a path's position in sorted order.
 * Adding searches linearly and clears the sorted flag; the next IndexOf sorts the array, slots and
 * tags moving with their paths. A position is therefore settled only once the last path is added
 * and the table sorted.
 */
#include "compiler/conditions/PatternPathTable.h"

#include <algorithm>
#include <new>

#include "model/rules/CompilerStatus.h"

void CPatternPathTable::Clear() {
  delete[] entries_;
  entries_ = nullptr;
  count_ = capacity_ = 0;
  sorted_ = false;
}

void CPatternPathTable::Add(const CPatternPath& path, uint8_t tag) {
  for (uint32_t i = 0; i < count_; ++i) {
    if (entries_[i].path.Equals(path)) return;
  }
  if (count_ == capacity_) {
    const uint32_t capacity = GrowCapacity(count_ + 1, UINT32_MAX / sizeof(SEntry));
    SEntry* entries = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) SEntry[capacity];
    // A failed growth also drops the entries already held, so the status, not the count, tells a
    // caller what happened.
    if (entries == nullptr) {
      Clear();
      if (status_ == 0) status_ = kStatusOutOfMemory;
      return;
    }
    std::copy(entries_, entries_ + count_, entries);
    delete[] entries_;
    entries_ = entries;
    capacity_ = capacity;
  }
  entries_[count_++] = SEntry{path, 0, tag};
  sorted_ = false;
}

CPatternPath CPatternPathTable::GetPath(uint32_t index) const {
  return index < count_ ? entries_[index].path : CPatternPath();
}

void CPatternPathTable::SetSlot(uint32_t index, uint8_t slot) {
  if (index < count_) entries_[index].slot = slot;
}

uint8_t CPatternPathTable::GetSlot(uint32_t index) const { return index < count_ ? entries_[index].slot : 0; }

void CPatternPathTable::Sort() {
  // The paths are distinct, so the order is fixed by the paths alone.
  std::sort(entries_, entries_ + count_, [](const SEntry& a, const SEntry& b) {
    // LessOrEqual holds for equal paths, which std::sort does not accept as an ordering; asking
    // both ways gives a strict less-than.
    return a.path.LessOrEqual(b.path) && !b.path.LessOrEqual(a.path);
  });
  sorted_ = true;
}

uint32_t CPatternPathTable::IndexOf(const CPatternPath& path) {
  if (count_ == 0) return 0;
  if (!sorted_) Sort();
  uint32_t low = 0;
  uint32_t high = count_;  // the range is [low, high)
  while (high - low > 1) {
    // Rounds down, so middle + 1 stays below high: with three entries the first probe is 1, and a
    // greater path leaves [2, 3) for the closing Equals to decide.
    const uint32_t middle = low + (high - low - 1) / 2;
    const CPatternPath& probe = entries_[middle].path;
    const bool lessOrEqual = path.LessOrEqual(probe);
    if (lessOrEqual && path.GreaterOrEqual(probe)) return middle;
    if (lessOrEqual) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low < count_ && entries_[low].path.Equals(path) ? low : kNotFound;
}

// An empty table makes IndexOf answer 0, which would read as a hit on entry 0, so the count is
// tested first.
bool CPatternPathTable::Contains(const CPatternPath& path) { return count_ != 0 && IndexOf(path) != kNotFound; }

uint8_t CPatternPathTable::GetTag(const CPatternPath& path) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (entries_[i].path.Equals(path)) return entries_[i].tag;
  }
  return 0;
}
