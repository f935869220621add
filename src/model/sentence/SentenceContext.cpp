/*
 * Keeps one sentence's state in two layers: the handle decides which body may be written, and the
 * body manages its memories, maps and link block. A write through the handle runs MakeUnique first
 * and reaches the body only if that succeeded, so other handles go on seeing the old values. Link
 * writes also pass through ReserveWordLinks before touching links_, because it may replace or drop
 * the block.
 */
#include "model/sentence/SentenceContext.h"

#include <new>

#include "base/core/Status.h"

namespace {
CSentenceContext* NewContext() {
  if (ShouldFailAllocation(kSentenceContextAllocations)) return nullptr;
  return new (std::nothrow) CSentenceContext;
}

CWordLinkRef* NewBlock(uint32_t n) {
  if (ShouldFailAllocation(kLinkBlockAllocations)) return nullptr;
  return new (std::nothrow) CWordLinkRef[n];
}
}  // namespace

CSentenceContext::~CSentenceContext() { delete[] links_; }

CSentenceContext* CSentenceContext::Clone() const {
  CSentenceContext* copy = NewContext();
  if (copy == nullptr) return nullptr;
  if (links_ != nullptr) {
    // A copy that gets no room for the links is deleted here, so the caller receives null instead
    // of a context that has lost them.
    if (!copy->ReserveWordLinks(count_)) {
      delete copy;
      return nullptr;
    }
    for (uint32_t i = 0; i < count_; ++i) copy->links_[i] = links_[i];
    copy->count_ = count_;
  }
  copy->memoryA_ = memoryA_;
  copy->memoryB_ = memoryB_;
  copy->sourceMap_.Assign(sourceMap_);
  copy->targetMap_.Assign(targetMap_);
  copy->status_ = status_;
  return copy;
}

bool CSentenceContext::ReserveWordLinks(uint32_t n) {
  // The spare handles make this the common exit when links are set in order: a first call with n =
  // 1 gives capacity 5, enough for indexes 0 to 4.
  if (links_ != nullptr && n <= capacity_) return true;
  // Kept below the ceiling of the block size, so that n + 4 cannot wrap.
  CWordLinkRef* const block = n <= UINT32_MAX / 2 ? NewBlock(n + kSpareLinks) : nullptr;
  if (block == nullptr) {
    // The links go: a context must not answer links it could not keep.
    delete[] links_;
    links_ = nullptr;
    capacity_ = 0;
    status_ = kStatusOutOfMemory;
    return false;
  }
  if (links_ != nullptr) {
    // count_ can exceed capacity_, since a dropped block keeps the count. With count_ 10, setting
    // index 2 then allocates 7 handles and leaves the count at 10, so the next growth may copy
    // only 7.
    for (uint32_t i = 0; i < count_ && i < capacity_; ++i) block[i] = links_[i];
    delete[] links_;
  }
  links_ = block;
  capacity_ = n + kSpareLinks;
  return true;
}

void CSentenceContext::SetWordLink(uint32_t index, const CWordLinkRef& link) {
  // For UINT32_MAX, index + 1 would wrap to 0 and pass as a request for no room at all.
  if (index == UINT32_MAX || !ReserveWordLinks(index + 1)) return;
  links_[index] = link;
  if (index >= count_) count_ = index + 1;
}

CWordLinkRef CSentenceContext::GetWordLink(uint32_t index) const {
  if (links_ == nullptr || index >= count_ || index >= capacity_) return CWordLinkRef();
  return links_[index];
}

void CSentenceContextRef::Assign(const CSentenceContextRef& other) {
  context_ = other.context_;
  status_ = other.status_;
}

void CSentenceContextRef::Release() { context_.Release(); }

bool CSentenceContextRef::MakeUnique() {
  // Without a body, a new empty one serves as the private copy.
  const bool made = context_ == nullptr ? context_.MakeNew(kSentenceContextAllocations)
                                        : context_.MakeUnique(kSentenceContextAllocations);
  if (!made) status_ = kStatusOutOfMemory;
  return made;
}

CReferentMemoryRef CSentenceContextRef::GetReferentMemoryA() const {
  return context_ != nullptr ? context_->memoryA_ : CReferentMemoryRef();
}

CReferentMemoryRef CSentenceContextRef::GetReferentMemoryB() const {
  return context_ != nullptr ? context_->memoryB_ : CReferentMemoryRef();
}

CWordLinkRef CSentenceContextRef::GetWordLink(uint32_t index) const {
  return context_ != nullptr ? context_->GetWordLink(index) : CWordLinkRef();
}

CTokenSourceMap CSentenceContextRef::GetTargetTokenMap() const {
  return context_ != nullptr ? context_->targetMap_ : CTokenSourceMap();
}

CTokenSourceMap CSentenceContextRef::GetSourceTokenMap() const {
  return context_ != nullptr ? context_->sourceMap_ : CTokenSourceMap();
}

void CSentenceContextRef::SetWordLink(uint32_t index, const CWordLinkRef& link) {
  // MakeUnique may exchange the body, so context_ is followed only afterwards; on failure there is
  // no body to write to. The setters below keep the same order.
  if (MakeUnique()) context_->SetWordLink(index, link);
}

void CSentenceContextRef::SetSourceTokenMap(const CTokenSourceMap& map) {
  if (MakeUnique()) context_->sourceMap_.Assign(map);
}

void CSentenceContextRef::SetTargetTokenMap(const CTokenSourceMap& map) {
  if (MakeUnique()) context_->targetMap_.Assign(map);
}

void CSentenceContextRef::SetReferentMemoryA(const CReferentMemoryRef& memory) {
  if (MakeUnique()) context_->memoryA_ = memory;
}

void CSentenceContextRef::SetReferentMemoryB(const CReferentMemoryRef& memory) {
  if (MakeUnique()) context_->memoryB_ = memory;
}
