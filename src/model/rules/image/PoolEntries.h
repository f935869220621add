// CPoolEntries<T>: one array of a constant pool: entries 1..n (entry 0 is
// never used, so that index 0 can mean "no constant"), with a hash index so
// that finding the first equal entry does not scan the whole array.
//
// Owns its storage; copying is explicit (CopyFrom). Growth allocates half
// as much again as requested and never throws: a failed allocation answers
// false and leaves the array empty, and the owner sets its status.
// Traits supplies `static uint32_t Hash(const T&)` and
// `static bool Equals(const T&, const T&)`; equal entries must hash alike.
#pragma once

#include <cstdint>
#include <new>

#include "model/rules/CompilerStatus.h"

template <typename T, typename Traits>
class CPoolEntries {
 public:
  // Entries 1..65535 are addressable by a 16-bit index.
  static constexpr uint32_t kMaxEntries = 65535;

  CPoolEntries() = default;
  CPoolEntries(const CPoolEntries&) = delete;
  CPoolEntries& operator=(const CPoolEntries&) = delete;
  ~CPoolEntries() { Clear(); }

  // The number of constants held (not counting entry 0).
  uint32_t Size() const { return count_ == 0 ? 0 : count_ - 1; }
  // The array's count: 0 while empty, n + 1 while it holds n constants.
  uint32_t Count() const { return count_; }
  // Entry i; REQUIRES: 1 <= i < Count().
  const T& At(uint32_t i) const { return items_[i]; }

  // The first index whose entry equals the value, or 0.
  uint32_t Find(const T& value) const {
    if (slotCount_ == 0) return 0;
    uint32_t best = 0;
    for (uint32_t slot = Traits::Hash(value) & (slotCount_ - 1);; slot = (slot + 1) & (slotCount_ - 1)) {
      const uint32_t index = slots_[slot];
      if (index == 0) return best;
      if ((best == 0 || index < best) && Traits::Equals(items_[index], value)) best = index;
    }
  }

  // Stores the value as a new entry and answers its index; 0 when the
  // storage could not be had (the array is then empty).
  uint32_t Add(const T& value) {
    const uint32_t index = count_ == 0 ? 1 : count_;
    if (!Reserve(index + 1)) return 0;
    items_[index] = value;
    count_ = index + 1;
    IndexSlot(index);
    return index;
  }

  // Makes room for `entries` entries (entry 0 included) and sets the count
  // to it, for a reader that fills them in order with Set. False when the
  // storage could not be had.
  bool Resize(uint32_t entries) {
    Clear();
    if (entries == 0) return true;
    if (!Reserve(entries)) return false;
    count_ = entries;
    return true;
  }
  // REQUIRES: 1 <= i < Count(); every entry set before the next Find.
  void Set(uint32_t i, const T& value) { items_[i] = value; }
  // Indexes every entry after a run of Set calls.
  bool Reindex() {
    if (BuildSlots(count_)) return true;
    Clear();
    return false;
  }

  // Copies the other's entries; false (and empty) when storage failed.
  bool CopyFrom(const CPoolEntries& other) {
    if (this == &other) return true;
    if (!Resize(other.count_)) return false;
    for (uint32_t i = 1; i < other.count_; ++i) items_[i] = other.items_[i];
    return Reindex();
  }

  void Clear() {
    delete[] items_;
    delete[] slots_;
    items_ = nullptr;
    slots_ = nullptr;
    count_ = capacity_ = slotCount_ = 0;
  }

 private:
  bool Reserve(uint32_t entries) {
    if (items_ != nullptr && entries <= capacity_) return true;
    const uint32_t capacity = GrowCapacity(entries, kMaxEntries + 1);
    T* items = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) T[capacity];
    if (items == nullptr) {
      Clear();
      return false;
    }
    for (uint32_t i = 1; i < count_; ++i) items[i] = items_[i];
    delete[] items_;
    items_ = items;
    capacity_ = capacity;
    // The hash index always has at least twice the room of the entries.
    if (slotCount_ < 2 * capacity && !BuildSlots(capacity)) {
      Clear();
      return false;
    }
    return true;
  }

  bool BuildSlots(uint32_t entries) {
    uint32_t slots = 16;
    while (slots < 2 * entries) slots *= 2;
    uint32_t* table = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) uint32_t[slots]();
    if (table == nullptr) return false;
    delete[] slots_;
    slots_ = table;
    slotCount_ = slots;
    for (uint32_t i = 1; i < count_; ++i) IndexSlot(i);
    return true;
  }

  // REQUIRES: the index table has a free slot.
  void IndexSlot(uint32_t index) {
    uint32_t slot = Traits::Hash(items_[index]) & (slotCount_ - 1);
    while (slots_[slot] != 0 && slots_[slot] != index) slot = (slot + 1) & (slotCount_ - 1);
    slots_[slot] = index;
  }

  T* items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  uint32_t* slots_ = nullptr;  // entry indexes by hash; 0 marks a free slot
  uint32_t slotCount_ = 0;     // a power of two, or 0
};
