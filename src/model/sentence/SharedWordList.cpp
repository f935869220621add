/*
 * Gives handles to one word list value semantics while they share a body. Each change goes through
 * Detach, which makes a missing body or separates a shared one, and only then edits the pairs or
 * the default info. Reads never detach and fall back to one shared empty text.
 */
#include "model/sentence/SharedWordList.h"

#include <new>

#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"

namespace {

// Where word-list bodies are allocated, for the allocation seam.
constexpr CAllocationSite kWordListAllocations{"shared word lists"};

const CRefString& EmptyText() {
  // The getters answer references, so the fallback must outlive the call; this object also stays
  // valid while other statics are being destroyed.
  static const CNeverDestroyed<CRefString> empty;
  return empty.Get();
}

}  // namespace

void CWordListBody::SetPair(uint32_t index, const CRefString& text, const CRefString& info) {
  // SetAt would grow the array for an index past the end, so the bound is tested here.
  if (index < pairs_.GetCount()) pairs_.SetAt(index, CStringPair(text, info));
}

CWordListBody* CWordListBody::Clone() const {
  if (ShouldFailAllocation(kWordListAllocations)) return nullptr;
  auto* copy = new (std::nothrow) CWordListBody;
  if (copy == nullptr) return nullptr;
  copy->pairs_.Assign(pairs_);
  copy->defaultInfo_ = defaultInfo_;
  if (copy->pairs_.GetCount() != pairs_.GetCount()) {
    delete copy;
    return nullptr;
  }
  return copy;
}

void CSharedWordList::Assign(const CSharedWordList& other) {
  body_ = other.body_;
  status_ = other.status_;
}

const CRefString& CSharedWordList::GetText(uint32_t index) const {
  return body_ != nullptr ? body_->GetText(index) : EmptyText();
}

const CRefString& CSharedWordList::GetInfo(uint32_t index) const {
  return body_ != nullptr ? body_->GetInfo(index) : EmptyText();
}

const CRefString& CSharedWordList::GetDefaultInfo() const {
  return body_ != nullptr ? body_->GetDefaultInfo() : EmptyText();
}

bool CSharedWordList::AppendPair(const CRefString& text, const CRefString& info) {
  // The && matters: after a failed Detach body_ is null and must not be followed.
  return Detach() && body_->AppendPair(text, info);
}

void CSharedWordList::SetEntry(uint32_t index, const CRefString& text, const CRefString& info) {
  if (Detach()) body_->SetPair(index, text, info);
}

void CSharedWordList::SetDefaultInfo(const CRefString& text) {
  if (Detach()) body_->SetDefaultInfo(text);
}

bool CSharedWordList::Detach() {
  const bool made = body_ == nullptr ? body_.MakeNew(kWordListAllocations)
                                     : body_.MakeUnique(kWordListAllocations);
  if (!made) status_ = kStatusOutOfMemory;
  return made;
}
