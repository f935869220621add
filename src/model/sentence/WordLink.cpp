#include "model/sentence/WordLink.h"

#include <cassert>
#include <new>

#include "base/Status.h"

namespace word_link_detail {
namespace {
constinit CFailureInjector gInjector;
}  // namespace

void InjectAllocationFailures(int count) { gInjector.Inject(count); }
bool TakeInjectedFailure() { return gInjector.Take(); }
}  // namespace word_link_detail

namespace {

CWordLink* NewLink() {
  if (word_link_detail::TakeInjectedFailure()) return nullptr;
  return new (std::nothrow) CWordLink;
}

}  // namespace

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
  if (link_ != other.link_) {
    // The new share first: the other may be held only through this handle.
    if (other.link_ != nullptr) ++other.link_->refCount_;
    CWordLink* const incoming = other.link_;
    Release();
    link_ = incoming;
  }
  status_ = other.status_;
}

void CWordLinkRef::Release() {
  CWordLink* const link = link_;
  link_ = nullptr;
  if (link != nullptr && --link->refCount_ == 0) delete link;
}

bool CWordLinkRef::MakeUnique() {
  if (link_ != nullptr && link_->refCount_ == 1) return true;
  CWordLink* const fresh = link_ != nullptr ? link_->Clone() : NewLink();
  Release();
  if (fresh == nullptr) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  fresh->refCount_ = 1;
  link_ = fresh;
  return true;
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
  if (MakeUnique()) link_->features_[n - 1] = set ? (value | CWordLink::kSetMark) : value;
}

void CWordLinkRef::SetFlag2(bool on) {
  if (!MakeUnique()) return;
  if (on) {
    link_->flags_ |= 1u << 2;
  } else {
    link_->flags_ &= ~(1u << 2);
  }
}
