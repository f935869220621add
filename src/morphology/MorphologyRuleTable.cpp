#include "morphology/MorphologyRuleTable.h"

#include <cassert>
#include <new>

#include "base/Status.h"
#include "morphology/LanguageTableProvider.h"

CMorphologyRuleTable::CMorphologyRuleTable(CLanguageTableProvider* provider, int32_t language)
    : language_(language) {
  // A refused file leaves the table empty; the provider reports it.
  if (provider != nullptr && !provider->ReadMorphologyRecords(*this, language)) ClearRecords();
}

CMorphologyRuleTable::~CMorphologyRuleTable() = default;

const SMorphologyRule& CMorphologyRuleTable::GetRecord(uint32_t index) const {
  if (index >= static_cast<uint32_t>(recordCount_)) return CMorphologyRuleArray::EmptyItem();
  return records_.GetAt(index);
}

CRefString CMorphologyRuleTable::FindRecord(uint8_t partOfSpeech, uint8_t code) const {
  for (int32_t i = 0; i < recordCount_; ++i) {
    const SMorphologyRule& rule = records_.GetAt(static_cast<uint32_t>(i));
    if (rule.partOfSpeech == partOfSpeech && static_cast<uint8_t>(rule.code & 0xFF) == code) {
      return rule.text;
    }
  }
  return CRefString();
}

void CMorphologyRuleTable::SetRecords(int16_t count, int16_t bytes,
                                      const CMorphologyRuleArray& records) {
  assert(count >= 0 && static_cast<uint32_t>(count) <= records.GetCount());
  records_.Assign(records);
  // A copy cut short by memory exhaustion must not be read past its end.
  const bool complete = records_.GetCount() == records.GetCount();
  recordCount_ = complete && count >= 0 ? count : 0;
  recordBytes_ = complete ? bytes : 0;
}

void CMorphologyRuleTable::ClearRecords() {
  records_.Clear();
  recordCount_ = 0;
  recordBytes_ = 0;
}

// --- CMorphologyRuleTableRef -------------------------------------------------

CMorphologyRuleTableRef::CMorphologyRuleTableRef(CLanguageTableProvider* provider, int32_t language)
    : table_(new (std::nothrow) CMorphologyRuleTable(provider, language)) {
  if (table_ == nullptr) {
    status_ = kStatusOutOfMemory;
    return;
  }
  table_->AddRef();
  if (table_->GetStatus() != 0) {
    status_ = table_->GetStatus();
    table_->SetStatus(0);
  }
}

CMorphologyRuleTableRef::CMorphologyRuleTableRef(const CMorphologyRuleTableRef& other)
    : status_(other.status_), table_(other.table_) {
  if (table_ != nullptr) table_->AddRef();
}

CMorphologyRuleTableRef& CMorphologyRuleTableRef::operator=(const CMorphologyRuleTableRef& other) {
  if (table_ != other.table_) {
    if (other.table_ != nullptr) other.table_->AddRef();
    Release();
    table_ = other.table_;
  }
  status_ = other.status_;
  return *this;
}

CMorphologyRuleTableRef::~CMorphologyRuleTableRef() {
  Release();
}

void CMorphologyRuleTableRef::Release() {
  CMorphologyRuleTable* table = table_;
  table_ = nullptr;
  if (table != nullptr && table->DropRef() == 0) delete table;
}
