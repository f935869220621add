#include "model/grammar/SlotTable.h"

#include <cstring>
#include <new>

#include "base/Status.h"

void CSlotTable::Assign(const CSlotTable& other) {
  if (body_ == other.body_) return;
  body_ = other.body_;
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
    if (copy->more.GetStatus() != 0 || copy->more.GetCount() != more.GetCount()) {
      delete copy;
      return nullptr;
    }
  }
  return copy;
}

bool CSlotTable::SSlotBody::Store(int32_t index, const CTaggedValue& value) {
  if (where[index] != 0) {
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
  ++stored;
  where[index] = stored;
  return true;
}

bool CSlotTable::MakeUnique() {
  const bool made = body_ == nullptr ? body_.MakeNew(kSlotTableAllocations)
                                     : body_.MakeUnique(kSlotTableAllocations);
  if (!made) status_ = kStatusOutOfMemory;
  return made;
}

void CSlotTable::SetSlot(int32_t index, const CTaggedValue& value) {
  if (!IsSlotNumber(index) || !MakeUnique()) return;
  if (!body_->Store(index, value)) status_ = kStatusOutOfMemory;
}

CRefString CSlotTable::Format() const {
  CRefString text;
  if (body_ == nullptr) return text;
  for (int32_t i = 0; i < kSlotCount; ++i) {
    if (!IsWritten(i)) continue;
    const CTaggedValue& value = body_->ValueAt(i);
    if (value.GetType() == CTaggedValue::kTypeEmpty) continue;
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
    value.Parse(rest.TakeCountedField());
    if (number < static_cast<uint32_t>(kSlotCount) &&
        !body_->Store(static_cast<int32_t>(number), value)) {
      status_ = kStatusOutOfMemory;
    }
  }
}
