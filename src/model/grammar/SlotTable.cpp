#include "model/grammar/SlotTable.h"

#include <new>

#include "base/Status.h"

namespace slottable_detail {
namespace {
constinit CFailureInjector gInjector;
}  // namespace

void InjectAllocationFailures(int count) { gInjector.Inject(count); }
}  // namespace slottable_detail

CSlotTable::CSlotTable(const CSlotTable& other) : status_(other.status_), body_(other.body_) {
  if (body_ != nullptr) ++body_->refCount;
}

void CSlotTable::Assign(const CSlotTable& other) {
  if (body_ == other.body_) return;
  if (other.body_ != nullptr) ++other.body_->refCount;
  Release();
  body_ = other.body_;
  status_ = other.status_;
}

void CSlotTable::Release() {
  if (body_ == nullptr) return;
  if (--body_->refCount <= 0) delete body_;
  body_ = nullptr;
}

CSlotTable::SSlotBody* CSlotTable::AllocateBody(const SSlotBody* source) {
  SSlotBody* body = slottable_detail::gInjector.Take() ? nullptr : new (std::nothrow) SSlotBody;
  if (body == nullptr) {
    status_ = kStatusOutOfMemory;
    return nullptr;
  }
  if (source != nullptr) {
    body->status = source->status;
    for (int32_t i = 0; i < kSlotCount; ++i) body->slots[i] = source->slots[i];
  }
  return body;
}

bool CSlotTable::MakeUnique() {
  if (body_ != nullptr && body_->refCount <= 1) return true;
  SSlotBody* body = AllocateBody(body_);
  Release();
  body_ = body;
  return body_ != nullptr;
}

void CSlotTable::SetSlot(int32_t index, const CTaggedValue& value) {
  if (!IsSlotNumber(index) || !MakeUnique()) return;
  body_->slots[index] = value;
}

CRefString CSlotTable::Format() const {
  CRefString text;
  if (body_ == nullptr) return text;
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const CTaggedValue& value = body_->slots[i];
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
    if (number < static_cast<uint32_t>(kSlotCount)) body_->slots[number] = value;
  }
}
