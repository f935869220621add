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
  copy->values = values;
  if (copy->values.GetStatus() != 0 || copy->values.GetCount() != values.GetCount()) {
    delete copy;
    return nullptr;
  }
  return copy;
}

bool CSlotTable::SSlotBody::Store(int32_t index, const CTaggedValue& value) {
  if (where[index] != 0) {
    values.ItemAt(where[index] - 1u) = value;
    return true;
  }
  if (!values.Add(value)) return false;
  where[index] = static_cast<uint8_t>(values.GetCount());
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
