// CSlotTable: the 67 numbered tagged values (slots 0 to 66) of a reading,
// which rule code reads and writes.
//
// A value. A table that holds at most three written slots keeps them in
// itself, so that making, copying and dropping the usual reading (its text
// and a mark or two) costs no allocation; from the fourth slot on the values
// live in a reference-counted body that copies share, and every change
// first makes it private. A table without a value has 67 empty slots, and reads never
// create a body. A body remembers which slots were ever written, so a read
// of any other slot answers the empty value without touching the slot
// itself: a reading holds few of its 67 values, and the untouched ones stay
// out of the cache. Slot numbers come from compiled rule code, so a number
// outside 0 to 66 is not trusted: it reads as the empty value and a write
// to it changes nothing. When a body cannot be allocated the status becomes
// 3000 (kStatusOutOfMemory) and the table is left empty; the status stays
// set.
//
// Text form: for each slot in order, skipping empty slots and integer slots
// holding 0, a counted field with the slot number in decimal and a counted
// field with the value's text form.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "model/grammar/TaggedValue.h"

// Where slot-table bodies are allocated, for the allocation seam.
inline constexpr CAllocationSite kSlotTableAllocations{"slot-table bodies"};

class CSlotTable {
 public:
  static constexpr int32_t kSlotCount = 67;

  CSlotTable() = default;
  // Copies the status and the value kept in the table; shares the body.
  CSlotTable(const CSlotTable& other) = default;
  CSlotTable& operator=(const CSlotTable& other) {
    Assign(other);
    return *this;
  }

  // Takes the other's values (sharing its body) and copies its status;
  // nothing at all when both already share one body, hold no value at all,
  // or are the same table.
  void Assign(const CSlotTable& other);

  int32_t GetStatus() const { return status_; }
  // No value written (and none kept since the last release).
  bool IsNull() const { return body_ == nullptr && keptIndex_[0] < 0; }

  // A copy of the slot; the empty value without a body or for a number
  // outside 0 to 66.
  CTaggedValue GetSlot(int32_t index) const {
    const CTaggedValue* value = Find(index);
    return value != nullptr ? *value : CTaggedValue();
  }
  // The slot itself, for reading without a copy; the shared empty value
  // where GetSlot answers the empty value. REQUIRES: the reference is not
  // used after this table (or any table sharing its body) is written to or
  // released.
  const CTaggedValue& PeekSlot(int32_t index) const {
    const CTaggedValue* value = Find(index);
    return value != nullptr ? *value : CTaggedValue::Empty();
  }
  // Stores a copy of the value: in the table itself while at most three slots
  // are written, otherwise in the table's own body (MakeUnique first). A
  // number outside 0 to 66 changes nothing; a body that cannot be made
  // leaves the table empty, with status 3000.
  void SetSlot(int32_t index, const CTaggedValue& value);

  // Gives the table a body of its own: a copy of a shared one, or one that
  // holds the table's kept values (67 empty slots when there were none).
  // False, with status 3000 and the table empty, when the allocation
  // failed.
  bool MakeUnique();
  // Drops the kept values and this table's reference to its body; the body
  // dies with its last reference.
  void Release() {
    body_.Release();
    DropKept();
  }

  // The text form; empty without a body.
  CRefString Format() const;
  // Release, then (for a non-empty text) a new body read from the text
  // form. Pairs whose slot number is 67 or more are read and dropped.
  void Parse(const CRefString& text);

  static bool IsSlotNumber(int32_t index) { return index >= 0 && index < kSlotCount; }

 private:
  // The written slots only: a reading holds a handful of its 67 values,
  // and a body is made or copied before every first write to a shared one,
  // so it must stay small. The first few values live in the body itself,
  // so that a reading's marks cost no block of their own; later ones go
  // into `more`. A copy is a new body with the same status and values.
  struct SSlotBody : CCountedBody {
    static constexpr uint32_t kInlineValues = 4;

    int32_t status = 0;
    // 1 + the position of the slot's value (positions below kInlineValues
    // are in `first`, the rest in `more`); 0 for a slot never written.
    uint8_t where[kSlotCount] = {};
    uint8_t stored = 0;  // values written, in both places
    CTaggedValue first[kInlineValues];
    CGrowableArray<CTaggedValue> more;

    SSlotBody() = default;
    SSlotBody(const SSlotBody&) = delete;
    SSlotBody& operator=(const SSlotBody&) = delete;
    // The copy, or null (through the allocation seam, or when memory ran
    // out for any part).
    SSlotBody* Clone() const;
    // REQUIRES: where[index] != 0.
    const CTaggedValue& ValueAt(int32_t index) const {
      const uint32_t position = where[index] - 1u;
      return position < kInlineValues ? first[position] : more.GetAt(position - kInlineValues);
    }
    // False when the value could not be stored.
    bool Store(int32_t index, const CTaggedValue& value);
  };

  // The slot's value, or null for a slot never written or a number outside
  // the table.
  const CTaggedValue* Find(int32_t index) const {
    if (!IsSlotNumber(index)) return nullptr;
    if (body_ != nullptr) return body_->where[index] != 0 ? &body_->ValueAt(index) : nullptr;
    for (uint32_t k = 0; k < kKeptValues; ++k) {
      if (keptIndex_[k] == index) return &kept_[k];
    }
    return nullptr;
  }
  void DropKept() {
    for (uint32_t k = 0; k < kKeptValues; ++k) {
      if (keptIndex_[k] < 0) return;
      keptIndex_[k] = -1;
      kept_[k] = CTaggedValue();
    }
  }

  // Values a table keeps without a body; no more than a new body holds in
  // itself, so that moving them into one needs no further block.
  static constexpr uint32_t kKeptValues = 3;
  static_assert(kKeptValues <= SSlotBody::kInlineValues);

  int32_t status_ = 0;
  // The slots of the values kept in the table itself, in the order first
  // written, -1 after the last; all -1 while the table has a body, which
  // then holds every value.
  int8_t keptIndex_[kKeptValues] = {-1, -1, -1};
  CTaggedValue kept_[kKeptValues];
  TCountedHandle<SSlotBody> body_;
};
