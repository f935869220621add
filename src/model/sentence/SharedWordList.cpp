#include "model/sentence/SharedWordList.h"

#include <new>

#include "base/Status.h"

namespace {

const CRefString& EmptyText() {
  static const CRefString empty;
  return empty;
}

}  // namespace

void CWordListBody::SetPair(uint32_t index, const CRefString& text, const CRefString& info) {
  if (index < pairs_.GetCount()) pairs_.SetAt(index, CStringPair(text, info));
}

CSharedWordList::CSharedWordList(const CSharedWordList& other)
    : status_(other.status_), body_(other.body_) {
  if (body_ != nullptr) ++body_->refCount;
}

void CSharedWordList::Assign(const CSharedWordList& other) {
  if (body_ != other.body_) {
    if (other.body_ != nullptr) ++other.body_->refCount;
    ReleaseBody();
    body_ = other.body_;
  }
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
  return Detach() && body_->AppendPair(text, info);
}

void CSharedWordList::SetEntry(uint32_t index, const CRefString& text, const CRefString& info) {
  if (Detach()) body_->SetPair(index, text, info);
}

void CSharedWordList::SetDefaultInfo(const CRefString& text) {
  if (Detach()) body_->SetDefaultInfo(text);
}

bool CSharedWordList::Detach() {
  if (body_ != nullptr && body_->refCount == 1) return true;
  CWordListBody* fresh = new (std::nothrow) CWordListBody;
  if (fresh != nullptr && body_ != nullptr) {
    fresh->pairs_.Assign(body_->pairs_);
    fresh->defaultInfo_ = body_->defaultInfo_;
    // A copy short of pairs would silently lose words.
    if (fresh->pairs_.GetCount() != body_->pairs_.GetCount()) {
      delete fresh;
      fresh = nullptr;
    }
  }
  ReleaseBody();
  if (fresh == nullptr) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  fresh->refCount = 1;
  body_ = fresh;
  return true;
}

void CSharedWordList::ReleaseBody() {
  CWordListBody* body = body_;
  body_ = nullptr;
  if (body != nullptr && --body->refCount == 0) delete body;
}
