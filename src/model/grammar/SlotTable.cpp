/*
 * Implements the slot table's two storage forms and the moves between them. Writes fill the kept
 * entries first; when a new slot finds none free, MakeUnique moves them into a body, and later
 * writes go through the body's Store. Format and Parse turn the table into counted-field pairs and
 * back. A failed allocation is recorded in the table's status, which Release does not reset.
 */
#include "model/grammar/SlotTable.h"

#include <cstring>
#include <new>

#include "base/core/Status.h"

void CSlotTable::Assign(const CSlotTable& other) {
  const bool bothEmpty = IsNull() && other.IsNull();
  // Two tables without a body also have equal handles, though their kept values may differ, so
  // equal null handles count as the same only when both tables are empty.
  if (this == &other || (body_ == other.body_ && (body_ != nullptr || bothEmpty))) return;
  body_ = other.body_;
  for (uint32_t k = 0; k < kKeptValues; ++k) {
    keptIndex_[k] = other.keptIndex_[k];
    kept_[k] = other.kept_[k];
  }
  status_ = other.status_;
}

CSlotTable::SSlotBody* CSlotTable::SSlotBody::Clone() const {
  if (ShouldFailAllocation(kSlotTableAllocations)) return nullptr;
  auto* copy = new (std::nothrow) SSlotBody;
  if (copy == nullptr) return nullptr;
  copy->status = status;
  std::memcpy(copy->where, where, sizeof where);
  copy->stored = stored;
  for (uint32_t i = 0; i < kInlineValues; ++i) copy->first[i] = first[i];
  // An unused overflow list stays without a block.
  if (more.GetCount() != 0 || more.GetStatus() != 0) {
    copy->more = more;
    // The overflow copy can fail by itself; a body with missing values must not be handed out, so
    // the whole copy is given up.
    if (copy->more.GetStatus() != 0 || copy->more.GetCount() != more.GetCount()) {
      delete copy;
      return nullptr;
    }
  }
  return copy;
}

bool CSlotTable::SSlotBody::Store(int32_t index, const CTaggedValue& value) {
  if (where[index] != 0) {
    // Positions are stored plus one. The fifth slot written gets where = 5, so position 4, which
    // is entry 0 of the overflow list.
    const uint32_t position = where[index] - 1u;
    if (position < kInlineValues) {
      first[position] = value;
    } else {
      more.ItemAt(position - kInlineValues) = value;
    }
    return true;
  }
  if (stored < kInlineValues) {
    first[stored] = value;
  } else if (!more.Add(value)) {
    return false;
  }
  // Counted only after the value is in place, so a failed Add leaves the slot marked as never
  // written.
  ++stored;
  where[index] = stored;
  return true;
}

bool CSlotTable::MakeUnique() {
  if (body_ != nullptr) {
    if (body_.MakeUnique(kSlotTableAllocations)) return true;
    status_ = kStatusOutOfMemory;
    return false;
  }
  if (!body_.MakeNew(kSlotTableAllocations)) {
    DropKept();
    status_ = kStatusOutOfMemory;
    return false;
  }
  // The first values of a new body live in the body itself: they are
  // stored without an allocation.
  for (uint32_t k = 0; k < kKeptValues && keptIndex_[k] >= 0; ++k) {
    static_cast<void>(body_->Store(keptIndex_[k], kept_[k]));
  }
  // Once a body exists, reads look only there, so the kept entries are emptied after the move.
  DropKept();
  return true;
}

void CSlotTable::SetSlot(int32_t index, const CTaggedValue& value) {
  if (!IsSlotNumber(index)) return;
  if (body_ == nullptr) {
    for (uint32_t k = 0; k < kKeptValues; ++k) {
      // Entries fill from the front, so a free one proves the slot is not kept further on. With
      // slots 5, 9 and 12 kept, writing 9 replaces the second entry, and writing 20 falls through
      // to a body.
      if (keptIndex_[k] < 0 || keptIndex_[k] == index) {
        keptIndex_[k] = static_cast<int8_t>(index);
        kept_[k] = value;
        return;
      }
    }
  }
  if (!MakeUnique()) return;
  if (!body_->Store(index, value)) status_ = kStatusOutOfMemory;
}

CRefString CSlotTable::Format() const {
  CRefString text;
  if (IsNull()) return text;
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const CTaggedValue* found = Find(i);
    if (found == nullptr) continue;
    const CTaggedValue& value = *found;
    if (value.GetType() == CTaggedValue::kTypeEmpty) continue;
    // A skipped zero reads back as an empty slot, whose number is still 0.
    if (value.GetType() == CTaggedValue::kTypeInteger && value.GetNumber() == 0) continue;
    text.AppendCountedField(CRefString::FromUnsigned(static_cast<uint32_t>(i), 0, 0, ' '));
    text.AppendCountedField(value.Format());
  }
  return text;
}

void CSlotTable::Parse(const CRefString& text) {
  Release();
  if (text.IsEmpty() || !MakeUnique()) return;
  CRefString rest(text);
  while (rest.HasCountedField()) {
    uint32_t number = 0;
    // "0" reads as 0 but answers false; the number itself is what counts.
    rest.TakeCountedField().GetUnsigned(number, 0);
    CTaggedValue value;
    // The value field is taken even when the number is out of range, so the next pair starts at
    // the right field.
    value.Parse(rest.TakeCountedField());
    if (number < static_cast<uint32_t>(kSlotCount) &&
        !body_->Store(static_cast<int32_t>(number), value)) {
      status_ = kStatusOutOfMemory;
    }
  }
}
