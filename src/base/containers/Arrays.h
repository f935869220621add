// Growable arrays: one scheme for every item type.
//
// Fields {status; items; count; capacity; status sink}. An array grows when a
// requested index reaches its capacity, to that index plus 5 slots (so six
// Adds to a new array make blocks of 6 and then 11), or plus half the index
// once that is more, so that filling an array item by item stays linear. When memory runs out the
// status (and the owner's sink, when set) becomes 3000, the operation that
// needed the room does nothing and answers false, and the stored items are
// kept. The status stays 3000: the first growth after a failure is carried
// out but still answered false (its item is not stored); later requests that
// fit the new block succeed. Reads past the end answer a const reference to
// the type's static empty item, which no caller can write through.
//
// Not thread-safe. Arrays are values: copying copies the items (strings
// share their bodies); moving hands the block over.
#pragma once

#include <cassert>
#include <cstdint>
#include <new>
#include <utility>

#include "base/core/AllocationFailure.h"
#include "base/core/NeverDestroyed.h"
#include "base/strings/RefString.h"
#include "base/core/Status.h"


// Where item blocks are allocated, for the allocation seam.
inline constexpr CAllocationSite kArrayBlockAllocations{"array item blocks"};

template <typename T>
class CGrowableArray {
 public:
  CGrowableArray() = default;
  // As Assign on an empty array; the status sink is taken over too.
  CGrowableArray(const CGrowableArray& other) : sink_(other.sink_) { Assign(other); }
  CGrowableArray& operator=(const CGrowableArray& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  // Moving hands the block over instead of copying the items, so that an
  // array returned or assigned by value allocates nothing. The status
  // travels as a copy's would; the other is left empty with its status.
  CGrowableArray(CGrowableArray&& other) noexcept
      : status_(other.status_),
        items_(std::exchange(other.items_, nullptr)),
        count_(std::exchange(other.count_, 0u)),
        capacity_(std::exchange(other.capacity_, 0u)),
        sink_(other.sink_) {}
  CGrowableArray& operator=(CGrowableArray&& other) noexcept {
    if (this == &other) return *this;
    RemoveAll();
    items_ = std::exchange(other.items_, nullptr);
    count_ = std::exchange(other.count_, 0u);
    capacity_ = std::exchange(other.capacity_, 0u);
    if (other.status_ != 0) status_ = other.status_;
    return *this;
  }
  ~CGrowableArray() { RemoveAll(); }

  // Makes room for an item at index n; answers whether the status is 0.
  bool Reserve(uint32_t n) {
    if (items_ && n < capacity_) return true;
    return Grow(n);
  }
  // The item is taken by value: it may be one of this array's own items,
  // which a growth would free before the store.
  bool Add(T item) {
    if (!Reserve(count_ + 1)) return false;
    items_[count_++] = std::move(item);
    return true;
  }
  // An index above the count changes nothing and answers false.
  bool InsertAt(uint32_t index, T item) {
    if (index > count_ || !Reserve(count_ + 1)) return false;
    for (uint32_t i = count_; i > index; --i) items_[i] = std::move(items_[i - 1]);
    items_[index] = std::move(item);
    ++count_;
    return true;
  }
  // Empty items up to a count of n (none when the count is already n or
  // more): one growth, where Add in a loop would move the items again and
  // again.
  bool ExtendTo(uint32_t n) {
    if (n <= count_) return true;
    if (!Reserve(n - 1)) return false;
    count_ = n;
    return true;
  }
  bool SetAtGrow(uint32_t index, T item) {
    if (!Reserve(index)) return false;
    items_[index] = std::move(item);
    if (count_ <= index) count_ = index + 1;
    return true;
  }
  void RemoveAt(uint32_t index) {
    if (index >= count_) return;
    for (uint32_t i = index; i + 1 < count_; ++i) items_[i] = std::move(items_[i + 1]);
    --count_;
    items_[count_] = T();
  }
  // The item, or the static empty item when index is not below the count.
  const T& GetAt(uint32_t index) const { return index < count_ ? items_[index] : EmptyItem(); }
  const T& operator[](uint32_t index) const { return GetAt(index); }
  // REQUIRES: index < GetCount().
  T& ItemAt(uint32_t index) {
    assert(index < GetCount());
    return items_[index];
  }
  // Empties the items from index n on and drops them from the count; the
  // block stays, so that an array filled again and again grows once.
  void Truncate(uint32_t n) {
    for (uint32_t i = n; i < count_; ++i) items_[i] = T();
    if (n < count_) count_ = n;
  }
  // Destroys the items and frees the block; the status is left as it is.
  void RemoveAll() {
    delete[] items_;
    items_ = nullptr;
    count_ = capacity_ = 0;
  }
  // Copies the other's items (strings share their bodies). A failure of the
  // other spreads to this array; success never clears a failure of this one.
  void Assign(const CGrowableArray& other) {
    if (this == &other) return;
    RemoveAll();
    Reserve(other.count_);
    // Judged by the block, not Reserve's answer: after an earlier failure
    // Reserve answers false even for a block it did make.
    if (items_ == nullptr || capacity_ <= other.count_) return;
    for (uint32_t i = 0; i < other.count_; ++i) items_[i] = other.items_[i];
    count_ = other.count_;
    if (other.status_ != 0) status_ = other.status_;
  }

  uint32_t GetCount() const { return count_; }
  uint32_t GetSize() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }
  int32_t GetStatus() const { return status_; }
  void SetStatusSink(int32_t* sink) { sink_ = sink; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + count_; }

  static const T& EmptyItem() {
    static const CNeverDestroyed<T> empty;
    return empty.Get();
  }

 protected:
  // Reports a request the array will not meet the way a failed allocation
  // is reported: status (and sink) 3000; answers false. Arrays that keep a
  // ceiling of their own refuse through it, so callers see one failure.
  bool Fail() {
    status_ = kStatusOutOfMemory;
    if (sink_) *sink_ = kStatusOutOfMemory;
    return false;
  }
  // Reallocates to exactly n items (none for 0), keeping the first
  // min(capacity, n); count = capacity = n. On failure the items are kept.
  bool ResizeExactly(uint32_t n) {
    T* block = nullptr;
    if (n > 0) {
      block = Allocate(n);
      if (!block) return Fail();
    }
    for (uint32_t i = 0; i < n && i < capacity_; ++i) block[i] = items_[i];
    delete[] items_;
    items_ = block;
    count_ = capacity_ = n;
    return true;
  }

 private:
  static T* Allocate(uint32_t n) {
    if (ShouldFailAllocation(kArrayBlockAllocations)) return nullptr;
    return new (std::nothrow) T[n]();
  }
  // Slow path of Reserve: a block of n + max(5, n / 2) items holding the
  // old ones. Items between the count and the capacity are always empty, so
  // moving the counted ones is enough.
  bool Grow(uint32_t n) {
    const uint32_t spare = n / 2 > 5 ? n / 2 : 5;
    // An index so large that the block size would wrap must not make a
    // small block.
    if (n > UINT32_MAX - spare) return Fail();
    const uint32_t newCapacity = n + spare;
    T* block = Allocate(newCapacity);
    if (!block) return Fail();
    for (uint32_t i = 0; i < count_; ++i) block[i] = std::move(items_[i]);
    delete[] items_;
    items_ = block;
    capacity_ = newCapacity;
    return status_ == 0;
  }

  int32_t status_ = 0;
  T* items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  int32_t* sink_ = nullptr;
};

class CStreamBase;

class CUIntArray : public CGrowableArray<uint32_t> {};
class CDWordArray : public CGrowableArray<uint32_t> {};
class CIntArray : public CGrowableArray<int32_t> {
 public:
  // Exactly n items; items behind the copied ones are zero. On failure the
  // items are kept and the status (and sink) read 3000.
  bool SetSize(uint32_t n) { return ResizeExactly(n); }
};
class CRefStringArray : public CGrowableArray<CRefString> {
 public:
  const CRefString& ElementAt(uint32_t index) const { return GetAt(index); }
};
// Pointer arrays never delete what they point at.
class CPtrArray : public CGrowableArray<void*> {};
class CStreamPtrArray : public CGrowableArray<CStreamBase*> {};
