/*
 * Lets several handles share one record about a word and splits it off before a change, so the
 * other holders keep the old contents. A setter writes its field when MakeUnique succeeds, while
 * FeatureWord reads through the shared record. A failed split is kept in the handle's status_,
 * which later successful setters leave alone, so one check after a run of setters shows it.
 */
#include "model/sentence/WordLink.h"

#include <cassert>
#include <new>

#include "base/core/Status.h"

namespace {

CWordLink* NewLink() {
  if (ShouldFailAllocation(kWordLinkAllocations)) return nullptr;
  return new (std::nothrow) CWordLink;
}

}  // namespace

// The copy constructor is deleted, so this list is what carries the contents over: a field added
// to the record must be added here too, or copies would hold its default.
CWordLink* CWordLink::Clone() const {
  CWordLink* copy = NewLink();
  if (copy == nullptr) return nullptr;
  copy->status_ = status_;
  copy->word_ = word_;
  copy->textA_ = textA_;
  copy->textB_ = textB_;
  copy->textC_ = textC_;
  copy->partOfSpeech_ = partOfSpeech_;
  copy->sourcePosition_ = sourcePosition_;
  copy->targetPosition_ = targetPosition_;
  for (uint32_t i = 0; i < kFeatureCount; ++i) copy->features_[i] = features_[i];
  copy->flags_ = flags_;
  return copy;
}

void CWordLinkRef::Assign(const CWordLinkRef& other) {
  link_ = other.link_;
  status_ = other.status_;
}

void CWordLinkRef::Release() { link_.Release(); }

bool CWordLinkRef::MakeUnique() {
  // Without a body, a new empty one serves as the private copy.
  const bool made = link_ == nullptr ? link_.MakeNew(kWordLinkAllocations)
                                     : link_.MakeUnique(kWordLinkAllocations);
  if (!made) status_ = kStatusOutOfMemory;
  return made;
}

void CWordLinkRef::SetWord(const CRefString& text) {
  if (MakeUnique()) link_->word_ = text;
}

void CWordLinkRef::SetTextA(const CRefString& text) {
  if (MakeUnique()) link_->textA_ = text;
}

void CWordLinkRef::SetTextB(const CRefString& text) {
  if (MakeUnique()) link_->textB_ = text;
}

void CWordLinkRef::SetTextC(const CRefString& text) {
  if (MakeUnique()) link_->textC_ = text;
}

void CWordLinkRef::SetPartOfSpeech(uint8_t code) {
  if (MakeUnique()) link_->partOfSpeech_ = code;
}

void CWordLinkRef::SetSourcePosition(int32_t position) {
  if (MakeUnique()) link_->sourcePosition_ = position;
}

void CWordLinkRef::SetTargetPosition(int32_t position) {
  if (MakeUnique()) link_->targetPosition_ = position;
}

uint32_t CWordLinkRef::FeatureWord(uint32_t n) const {
  assert(n >= 1 && n <= CWordLink::kFeatureCount);
  return link_ != nullptr ? link_->features_[n - 1] : 0;
}

void CWordLinkRef::SetFeature(uint32_t n, uint32_t value, bool set) {
  assert(n >= 1 && n <= CWordLink::kFeatureCount);
  // SetFeature(3, 5, true) stores 0x8005 in features_[2], so FeatureValue(3) answers 5 and
  // IsFeatureSet(3) true. With set false it stores 5, which also takes off an earlier mark.
  if (MakeUnique()) link_->features_[n - 1] = set ? (value | CWordLink::kSetMark) : value;
}

void CWordLinkRef::SetFlag(uint32_t bit, bool on) {
  if (!MakeUnique()) return;
  if (on) {
    link_->flags_ |= 1u << bit;
  } else {
    link_->flags_ &= ~(1u << bit);
  }
}
