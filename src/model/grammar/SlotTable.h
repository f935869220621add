// CSlotTable: the 67 numbered tagged values (slots 0 to 66) of a reading,
// which rule code reads and writes.
//
// A copy-on-write value: copies share one reference-counted body and every
// change first makes it private. A table without a body has 67 empty slots,
// and reads never create one. A body remembers which slots were ever
// written, so a read of any other slot answers the empty value without
// touching the slot itself: a reading holds few of its 67 values, and the
// untouched ones stay out of the cache. Slot numbers come from compiled rule code, so
// a number outside 0 to 66 is not trusted: it reads as the empty value and
// a write to it changes nothing. When a body cannot be allocated the status
// becomes 3000 (kStatusOutOfMemory) and the table is left without a body;
// the status stays set.
//
// Text form: for each slot in order, skipping empty slots and integer slots
// holding 0, a counted field with the slot number in decimal and a counted
// field with the value's text form.
#pragma once

#include <cstdint>

#include "base/AllocationFailure.h"
#include "base/Arrays.h"
#include "base/CountedHandle.h"
#include "base/RefString.h"
#include "model/grammar/TaggedValue.h"

// Where slot-table bodies are allocated, for the allocation seam.
inline constexpr CAllocationSite kSlotTableAllocations{"slot-table bodies"};

class CSlotTable {
 public:
  static constexpr int32_t kSlotCount = 67;

  CSlotTable() = default;
  // Shares the body and copies the status.
  CSlotTable(const CSlotTable& other) = default;
  CSlotTable& operator=(const CSlotTable& other) {
    Assign(other);
    return *this;
  }

  // Shares the other's body and copies its status; nothing at all when both
  // already share one body (or are the same table).
  void Assign(const CSlotTable& other);

  int32_t GetStatus() const { return status_; }
  bool IsNull() const { return body_ == nullptr; }

  // A copy of the slot; the empty value without a body or for a number
  // outside 0 to 66.
  CTaggedValue GetSlot(int32_t index) const {
    return IsWritten(index) ? body_->ValueAt(index) : CTaggedValue();
  }
  // The slot itself, for reading without a copy; the shared empty value
  // where GetSlot answers the empty value. REQUIRES: the reference is not
  // used after this table (or any table sharing its body) is written to or
  // released.
  const CTaggedValue& PeekSlot(int32_t index) const {
    return IsWritten(index) ? body_->ValueAt(index) : CTaggedValue::Empty();
  }
  // MakeUnique, then stores a copy of the value. A number outside 0 to 66,
  // or a body that cannot be made, changes nothing.
  void SetSlot(int32_t index, const CTaggedValue& value);

  // Gives the table a body of its own: a copy of a shared one, 67 empty
  // slots when there was none. False, with status 3000 and no body, when
  // the allocation failed.
  bool MakeUnique();
  // Drops this table's reference; the body dies with its last reference.
  void Release() { body_.Release(); }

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

  bool IsWritten(int32_t index) const {
    return body_ != nullptr && IsSlotNumber(index) && body_->where[index] != 0;
  }

  int32_t status_ = 0;
  TCountedHandle<SSlotBody> body_;
};
