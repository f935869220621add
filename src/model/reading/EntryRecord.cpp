/*
 * Implements copy-on-write for entry records, and copying and clearing of the entry that holds
 * them. A setter asks MakeUnique for a body that only its handle holds and writes to that; when
 * none can be had, the change is dropped and the status tells of it. Bodies are made in one place,
 * whether new or cloned, so both meet the same failure seam.
 */
#include "model/reading/EntryRecord.h"

#include <new>

#include "base/core/Status.h"

namespace {
CEntryRecordBody* AllocateBody() {
  if (ShouldFailAllocation(kEntryRecordAllocations)) return nullptr;
  return new (std::nothrow) CEntryRecordBody();
}
}  // namespace

// --- CEntryRecordBody ---

CEntryRecordBody* CEntryRecordBody::Clone() const {
  // The copy keeps the count of 1 it was born with; copying the source's count would make it look
  // shared and outlive its last holder.
  CEntryRecordBody* copy = AllocateBody();
  if (copy == nullptr) return nullptr;
  copy->attributes_.Assign(attributes_);
  copy->reserved_ = reserved_;
  copy->text_ = text_;
  copy->category_ = category_;
  copy->mark_ = mark_;
  copy->string1_ = string1_;
  copy->string2_ = string2_;
  copy->string3_ = string3_;
  copy->flag_ = flag_;
  copy->string4_ = string4_;
  copy->number_ = number_;
  return copy;
}

// The reference count is left alone because the handles holding this body still exist.
void CEntryRecordBody::Reset() {
  reserved_ = 0;
  text_.Empty();
  category_ = 0;
  mark_ = 0;
  attributes_.Clear();
  string1_.Empty();
  string2_.Empty();
  string3_.Empty();
  flag_ = kEmptyFlag;
  string4_.Empty();
  number_ = 0;
}

// --- CEntryRecord ---

void CEntryRecord::CopyFrom(const CEntryRecord& other) {
  if (this == &other) return;
  // The new reference is taken before the old one is dropped: if both handles share a body with
  // count 2, it goes to 3 and back to 2.
  if (other.body_ != nullptr) other.body_->AddRef();
  ReleaseBody();
  body_ = other.body_;
  status_ = other.status_;
}

// Reached when there is no body or when others share it.
CEntryRecordBody* CEntryRecord::MakeUniqueSlow() {
  if (body_ == nullptr) {
    body_ = AllocateBody();
    if (body_ == nullptr) status_ = kStatusOutOfMemory;
    return body_;
  }
  // Cloning comes first because it reads the shared body. With three holders, the clone starts at
  // 1 and the original falls to 2. If cloning fails, this handle has lost its values, and a later
  // successful setter starts from an empty body.
  CEntryRecordBody* copy = body_->Clone();
  // The shared body loses this holder either way.
  ReleaseBody();
  if (copy == nullptr) {
    status_ = kStatusOutOfMemory;
    return nullptr;
  }
  body_ = copy;
  return body_;
}

void CEntryRecord::Reset() {
  if (CEntryRecordBody* body = MakeUnique()) body->Reset();
}

void CEntryRecord::SetText(const CRefString& text) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetText(text);
}

void CEntryRecord::SetString1(const CRefString& text) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetString1(text);
}

void CEntryRecord::SetString2(const CRefString& text) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetString2(text);
}

void CEntryRecord::SetString3(const CRefString& text) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetString3(text);
}

void CEntryRecord::SetString4(const CRefString& text) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetString4(text);
}

void CEntryRecord::SetAttributes(const CFeatureSpecSet& attributes) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetAttributes(attributes);
}

// On a handle without a body this also creates one, so the mark then reads 0 instead of 255.
void CEntryRecord::SetCategory(uint8_t category) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetCategory(category);
}

void CEntryRecord::SetMark(uint8_t mark) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetMark(mark);
}

void CEntryRecord::SetFlag(uint8_t flag) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetFlag(flag);
}

void CEntryRecord::SetNumber(int32_t number) {
  if (CEntryRecordBody* body = MakeUnique()) body->SetNumber(number);
}

// --- CDictionaryEntry ---

void CDictionaryEntry::Assign(const CDictionaryEntry& other) {
  if (this == &other) return;
  // Copied before the readings, so that a shortage while copying them can still overwrite it with
  // 3000.
  status_ = other.status_;
  firstLanguageId_ = other.firstLanguageId_;
  secondLanguageId_ = other.secondLanguageId_;
  entryStatus_ = other.entryStatus_;
  extraValue_ = other.extraValue_;
  readings_.Assign(other.readings_);
}

void CDictionaryEntry::Clear() {
  status_ = 0;
  firstLanguageId_ = 0;
  secondLanguageId_ = 0;
  entryStatus_ = 0;
  extraValue_ = 0;
  readings_.RemoveAll();
}
