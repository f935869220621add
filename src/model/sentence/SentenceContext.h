// The sentence context: what one sentence's processing hands on. It holds
// the referent memory as it stood when the sentence began (A) and as the
// sentence's rules left it (B), the two token maps of the sentence (source
// side and translation side) and the word links of its words, indexed by
// word. The pass driver builds it; the interpreter, the output assembly and
// the engine's word joiner read and extend it.
//
// The links live in a block of handles that grows to the needed count plus
// four. When the block cannot grow the links are dropped (no block,
// capacity 0, status 3000; the count stays) and every link reads as an
// empty handle.
//
// CSentenceContext is a counted body reached through the copy-on-write
// handle CSentenceContextRef: copies share the context, every setter first
// makes it private (MakeUnique), getters never allocate and answer their
// defaults without a context. When memory runs out the handle's status
// becomes 3000, it is left without a context and the setter changes
// nothing. Nothing is thrown.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/containers/CountedHandle.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/sentence/WordLink.h"
#include "model/tree/ReferentMemory.h"

// Where contexts and their link blocks are allocated, for the allocation
// seam.
inline constexpr CAllocationSite kSentenceContextAllocations{"sentence contexts"};
inline constexpr CAllocationSite kLinkBlockAllocations{"sentence link blocks"};

class CSentenceContext : public CCountedBody {
 public:
  // Spare handles a grown link block gets beyond the needed count.
  static constexpr uint32_t kSpareLinks = 4;

  // Empty memories and maps, no block.
  CSentenceContext() = default;
  CSentenceContext(const CSentenceContext&) = delete;
  CSentenceContext& operator=(const CSentenceContext&) = delete;
  ~CSentenceContext();

  // A new context sharing this one's links (same indexes, same count) and
  // memories, with copies of the maps and the status; null when memory is
  // short for the context or its block.
  CSentenceContext* Clone() const;

  const CReferentMemoryRef& GetReferentMemoryA() const { return memoryA_; }
  const CReferentMemoryRef& GetReferentMemoryB() const { return memoryB_; }
  void SetReferentMemoryA(const CReferentMemoryRef& memory) { memoryA_ = memory; }
  void SetReferentMemoryB(const CReferentMemoryRef& memory) { memoryB_ = memory; }
  const CTokenSourceMap& GetSourceTokenMap() const { return sourceMap_; }
  const CTokenSourceMap& GetTargetTokenMap() const { return targetMap_; }
  void SetSourceTokenMap(const CTokenSourceMap& map) { sourceMap_.Assign(map); }
  void SetTargetTokenMap(const CTokenSourceMap& map) { targetMap_.Assign(map); }

  // Room for n links: nothing when the block holds n already; otherwise a
  // block of n + 4 handles with the links shared into it. Without memory
  // the links are dropped (see the file comment); false then.
  bool ReserveWordLinks(uint32_t n);
  // Shares the link's record (and status) at the index; the count becomes
  // index + 1 when the index was at or past it. Nothing when the block
  // cannot grow.
  void SetWordLink(uint32_t index, const CWordLinkRef& link);
  // A copy of the handle at the index; an empty handle at or past the
  // count or without a block.
  CWordLinkRef GetWordLink(uint32_t index) const;
  uint32_t GetWordLinkCount() const { return count_; }
  uint32_t GetWordLinkCapacity() const { return capacity_; }
  int32_t GetStatus() const { return status_; }

 private:
  friend class CSentenceContextRef;

  int32_t status_ = 0;
  CReferentMemoryRef memoryA_;
  CReferentMemoryRef memoryB_;
  CTokenSourceMap sourceMap_;
  CTokenSourceMap targetMap_;
  CWordLinkRef* links_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

class CSentenceContextRef {
 public:
  // Status 0, no context.
  CSentenceContextRef() = default;
  CSentenceContextRef(const CSentenceContextRef& other) = default;
  CSentenceContextRef& operator=(const CSentenceContextRef& other) {
    Assign(other);
    return *this;
  }

  // Shares the other's context and copies its status; nothing happens when
  // both already share one context.
  void Assign(const CSentenceContextRef& other);
  // Drops this handle's share; the context dies with its last one.
  void Release();
  // Makes the context private to this handle (a new empty one when there is
  // none). False, with status 3000 and no context, when memory runs out.
  bool MakeUnique();

  // Reads; defaults without a context.
  CReferentMemoryRef GetReferentMemoryA() const;
  CReferentMemoryRef GetReferentMemoryB() const;
  CWordLinkRef GetWordLink(uint32_t index) const;
  uint32_t GetWordLinkCount() const { return context_ != nullptr ? context_->count_ : 0; }
  CTokenSourceMap GetTargetTokenMap() const;
  CTokenSourceMap GetSourceTokenMap() const;

  // Writes (each makes the context private first).
  void SetWordLink(uint32_t index, const CWordLinkRef& link);
  void SetSourceTokenMap(const CTokenSourceMap& map);
  void SetTargetTokenMap(const CTokenSourceMap& map);
  void SetReferentMemoryA(const CReferentMemoryRef& memory);
  void SetReferentMemoryB(const CReferentMemoryRef& memory);

  // The context itself; null without one.
  const CSentenceContext* Get() const { return context_.Get(); }
  bool HasContext() const { return context_ != nullptr; }
  int32_t GetStatus() const { return status_; }
  int32_t GetRefCount() const { return context_.GetRefCount(); }

 private:
  int32_t status_ = 0;
  TCountedHandle<CSentenceContext> context_;
};
