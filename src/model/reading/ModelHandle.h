// Copy-on-write reading handles: the abstract handle CModelHandle and the
// abstract body interface CInfoBody that every reading body answers.
//
// A handle is a value: {status; body or null}. Copies share the body (one
// count increment); the first change through a handle whose body is shared
// gives that handle a private copy (MakeUnique). Getters never create or
// unshare a body, and an empty handle answers fixed defaults (the empty
// string, 0, 999 for a language, -1 for an index, state 1, "NULL" as display
// text). Three operations deliberately act on a shared body in place, so
// that every handle sharing it sees the change: SetExtraText2, SetIndex and
// CodedTextsRef.
//
// Failures: when a body cannot be allocated (creation or copy on write) the
// handle's status becomes 3000 and the handle is left without a body; the
// status stays set, and copies carry it along. Nothing is ever thrown.
//
// The reference operations (TextRef ... CategoryRef, CodedTextsRef) owe the
// caller a writable object even when there is none to give (no body could
// be made, or the body class has no such member). They then hand out a
// scratch object that is reset to its empty value at every hand-out: a
// write into it never reaches a later reader. Such a reference is only good
// until the next hand-out of the same type.
//
// The virtual operations of both classes are declared in the order of their
// operation tables; keep that order when adding to them.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "base/core/AllocationFailure.h"
#include "base/core/NeverDestroyed.h"
#include "base/strings/RefString.h"
#include "base/core/Status.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/SlotTable.h"
#include "model/reading/BodyRecycler.h"
#include "model/reading/EntryContainers.h"

class CReadingOp;
class CWordInfoBody;

// Where reading bodies are allocated (creation, Clone, and the member-value
// constructors of the handle classes), for the allocation seam.
inline constexpr CAllocationSite kReadingBodyAllocations{"reading bodies"};

namespace reading_detail {
// A writable stand-in of type T, rebuilt empty at every call. Used where a
// reference operation has no real object to hand out.
template <typename T>
T& ResetScratch() {
  static CNeverDestroyed<T> scratch;
  std::destroy_at(&scratch.Get());
  std::construct_at(&scratch.Get());
  return scratch.Get();
}
}  // namespace reading_detail

// Allocates a reading body, honouring the test seam; null when memory runs
// out. Every body class allocates its bodies (and clones) through this.
template <typename Body, typename... Args>
Body* NewBody(Args&&... args) {
  if (ShouldFailAllocation(kReadingBodyAllocations)) return nullptr;
  return new (std::nothrow) Body(std::forward<Args>(args)...);
}

// The body interface. Every operation has the answer of a body that lacks
// the member it serves; the body classes replace the ones they hold. Bodies
// live in recycled blocks (BodyRecycler.h).
class CInfoBody : public CRecycledBlocks {
 public:
  CInfoBody& operator=(const CInfoBody&) = delete;

  // Reference count and status, managed by the handles.
  int32_t GetRefCount() const { return refCount_; }
  void AddRef() { ++refCount_; }
  // Answers the count left; the caller deletes the body at 0.
  int32_t DropRef() { return --refCount_; }
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }

  // Operation table, in order.
  // A private copy with reference count 1 and this body's status; null when
  // memory runs out.
  virtual CInfoBody* Clone() const;
  virtual ~CInfoBody();
  virtual CRefString& TextRef();
  virtual CRefString& EntryTextRef();
  virtual uint8_t& MarkRef();
  virtual CAttributeSet& AttributesRef();
  virtual CFeatureSpecSet& FeatureSpecsRef();
  virtual CSlotTable& SlotTableRef();
  virtual CFeatureVector& AgreementFeaturesRef();
  virtual CFeatureVector& PersonFeaturesRef();
  virtual CFeatureVector& FeaturesRef();
  virtual uint8_t& CategoryRef();
  virtual bool TestOp(const CReadingOp& op) const;
  virtual bool ApplyOp(const CReadingOp& op);
  // `other` may be null: the other reading has no body.
  virtual void AssignFrom(const CRefString& text, CInfoBody* other, uint8_t flag,
                          int32_t language);
  virtual CRefString GetEmptyText() const;
  virtual CRefString GetDisplayText() const;
  virtual int32_t GetLanguage() const;
  virtual void SetLiteral(const CRefString& text, uint8_t category, int32_t flag,
                          int32_t language);
  virtual void AddEntryTextTo(CStringList& list) const;
  virtual uint8_t GetState() const;
  virtual CRefString GetExtraText() const;
  virtual CRefString GetExtraText2() const;
  virtual void SetExtraText2(const CRefString& text);
  virtual uint8_t GetExtraFlag() const;
  virtual CFeatureSpecSet CopyFeatureSpecs() const;
  virtual CIntList GetNumberList() const;
  virtual CRefString GetString2() const;
  virtual int32_t GetIndex() const;
  virtual void SetIndex(int32_t index);
  virtual CCodedTextArray& CodedTextsRef();
  virtual CRefString GetPhraseKey() const;
  virtual void SetState(uint8_t state);
  virtual char GetRecordFlag() const;
  virtual char GetRecordFlag2() const;
  virtual int32_t GetRecordValue2() const;
  virtual CRefString GetRecordText() const;
  virtual int32_t GetRecordValue() const;
  virtual void SetExtraFlag(uint8_t flag);
  virtual void SetRecordFlag(char flag);
  virtual void SetRecordFlag2(char flag);
  virtual void SetRecordValue2(int32_t value);
  virtual void SetRecordText(const CRefString& text);
  virtual void SetRecordValue(int32_t value);
  virtual CRefString GetFormNames() const;
  // The analysed forms for reading only; null for a body without them.
  virtual const CCodedTextArray* FindCodedTexts() const;
  // Whether the phrase key is not empty, answered without copying it.
  virtual bool HasPhraseKey() const;
  // The body as a plain reading, for comparing members directly; null for
  // a body that is none.
  virtual const CWordInfoBody* FindWordInfo() const;

 protected:
  CInfoBody() = default;
  // The copy a Clone starts from: same status, a fresh reference count.
  CInfoBody(const CInfoBody& other) : status_(other.status_) {}

 private:
  int32_t status_ = 0;
  int32_t refCount_ = 1;
};

// The abstract handle. The concrete classes (ReadingHandles.h) supply the
// body factory and are the ones to copy and assign.
class CModelHandle {
 public:
  // Operation table, in order. Readings are dropped by the hundred
  // thousand: the common case (a shared body) stays inline.
  virtual ~CModelHandle() {
    if (body_ != nullptr && body_->DropRef() == 0) DestroyBody(body_);
  }
  virtual bool IsNull() const { return body_ == nullptr; }
  // The class's body factory: a new default body with count 1, or no body
  // when memory runs out (MakeUnique records the failure).
  virtual void CreateBody() = 0;
  // Drops this handle's reference; the body dies with its last one. The
  // status stays.
  virtual void ReleaseBody();
  // Gives the handle an unshared body (creating one when there is none) and
  // answers it; null, with status 3000, when allocation failed.
  virtual CInfoBody* MakeUnique();

  // Reads; never unshare, never create a body.
  virtual CRefString GetText() const;
  virtual CRefString GetEntryText() const;
  virtual uint8_t GetMark() const;
  virtual CAttributeSet GetAttributes() const;
  virtual CFeatureSpecSet GetFeatureSpecs() const;
  virtual CSlotTable GetSlotTable() const;
  virtual CFeatureVector GetAgreementFeatures() const;
  virtual CFeatureVector GetPersonFeatures() const;
  virtual CFeatureVector GetFeatures() const;
  virtual uint8_t GetCategory() const;

  // Unshares, then takes the members the body class takes from `other` (an
  // empty other counts as an empty reading).
  virtual void AssignFrom(const CRefString& text, const CModelHandle& other, uint8_t flag,
                          int32_t language);
  virtual bool TestOp(const CReadingOp& op) const;
  // Unshares first; false when no body could be made.
  virtual bool ApplyOp(const CReadingOp& op);

  // Unshare (creating a body when there is none), then a reference into the
  // now private body, or a reset scratch object when no body could be made.
  virtual CRefString& TextRef();
  virtual CRefString& EntryTextRef();
  virtual uint8_t& MarkRef();
  virtual CAttributeSet& AttributesRef();
  virtual CFeatureSpecSet& FeatureSpecsRef();
  virtual CSlotTable& SlotTableRef();
  virtual CFeatureVector& AgreementFeaturesRef();
  virtual CFeatureVector& PersonFeaturesRef();
  virtual CFeatureVector& FeaturesRef();
  virtual uint8_t& CategoryRef();

  // Always the empty string; the body is never asked.
  virtual CRefString GetEmptyText() const;
  // "NULL" without a body.
  virtual CRefString GetDisplayText() const;
  // 999 without a body.
  virtual int32_t GetLanguage() const;
  virtual void SetLiteral(const CRefString& text, uint8_t category, int32_t flag,
                          int32_t language);
  virtual void AddEntryTextTo(CStringList& list) const;
  // 1 (excluded) without a body.
  virtual uint8_t GetState() const;
  virtual CRefString GetExtraText() const;
  virtual CRefString GetExtraText2() const;
  // In place: every handle sharing the body sees the new text. Nothing
  // without a body.
  virtual void SetExtraText2(const CRefString& text);
  virtual uint8_t GetExtraFlag() const;
  virtual CFeatureSpecSet CopyFeatureSpecs() const;
  virtual CIntList GetNumberList() const;
  virtual CRefString GetString2() const;
  // -1 without a body.
  virtual int32_t GetIndex() const;
  // In place, as SetExtraText2.
  virtual void SetIndex(int32_t index);
  // In place: the shared body's coded texts; a reset scratch array without
  // a body.
  virtual CCodedTextArray& CodedTextsRef();
  virtual CRefString GetPhraseKey() const;
  virtual void SetState(uint8_t state);
  // ' ' without a body.
  virtual char GetRecordFlag() const;
  virtual char GetRecordFlag2() const;
  virtual int32_t GetRecordValue2() const;
  virtual CRefString GetRecordText() const;
  virtual int32_t GetRecordValue() const;
  virtual void SetExtraFlag(uint8_t flag);
  virtual void SetRecordFlag(char flag);
  virtual void SetRecordFlag2(char flag);
  virtual void SetRecordValue2(int32_t value);
  virtual void SetRecordText(const CRefString& text);
  virtual void SetRecordValue(int32_t value);

  // Assignment by private copy. Same handle: true when it has a body of
  // status 0. Otherwise the body is released; an other without a body
  // answers false; else status and a Clone of the other's body are taken
  // (status 3000 and no body when the Clone failed), and the answer is
  // whether the new body's status is 0. The other's body class is taken
  // over as it is.
  bool AssignClone(const CModelHandle& other);

  // The reading's feature specifications, for reading without the copy
  // GetFeatureSpecs makes; an empty set without a body or for a body class
  // that keeps none. REQUIRES: the reference is not used after the next
  // change of the reading or the next hand-out of any reading's empty set.
  const CFeatureSpecSet& PeekFeatureSpecs() const;

  // The reading's analysed forms, for reading; a static empty list without
  // a body or for a body class that keeps none. Good until the reading's
  // forms next change.
  const CCodedTextArray& GetFormCodes() const;

  int32_t GetStatus() const { return status_; }
  // The body, for identity and reference-count checks.
  const CInfoBody* GetBody() const { return body_; }

 protected:
  CModelHandle() = default;
  // Shares the other's body (count + 1) and copies its status. Readings are
  // copied into and out of reading lists all the time: inline.
  CModelHandle(const CModelHandle& other) : status_(other.status_), body_(other.body_) {
    if (body_ != nullptr) body_->AddRef();
  }
  // Takes the other's body and status; the other is left without a body
  // (its status stays). Lists that grow or close up move their readings
  // instead of counting each one up and down.
  CModelHandle(CModelHandle&& other) noexcept
      : status_(other.status_), body_(std::exchange(other.body_, nullptr)) {}
  // Takes the other's body (shared) and status; nothing but the status when
  // both already hold the same body.
  void ShareFrom(const CModelHandle& other) {
    status_ = other.status_;
    if (body_ == other.body_) return;
    // Take the new reference first: releasing ours could otherwise free a
    // body the other handle reaches only through us.
    CInfoBody* body = other.body_;
    if (body != nullptr) body->AddRef();
    DropBody(std::exchange(body_, body));
  }
  // Takes the other's body and status and leaves the other without a body;
  // the body held before is released.
  void TakeFrom(CModelHandle& other) {
    status_ = other.status_;
    if (&other == this) return;
    DropBody(std::exchange(body_, std::exchange(other.body_, nullptr)));
  }
  CModelHandle& operator=(const CModelHandle& other) {
    ShareFrom(other);
    return *this;
  }
  CModelHandle& operator=(CModelHandle&& other) noexcept {
    TakeFrom(other);
    return *this;
  }
  // Takes over a new body whose count is already 1 (null leaves it empty).
  void AdoptBody(CInfoBody* body);
  // AdoptBody for a body just made for this handle: null means memory ran
  // out, which the status then records as MakeUnique would.
  void AdoptMadeBody(CInfoBody* body) {
    AdoptBody(body);
    if (body == nullptr) status_ = kStatusOutOfMemory;
  }
  CInfoBody* Body() const { return body_; }
  // Another handle's body, for the body operations that read one reading
  // into another (AssignFrom).
  static CInfoBody* BodyOf(const CModelHandle& other) { return other.body_; }

 private:
  // Deletes a body whose last reference went; out of line, as it is rare.
  static void DestroyBody(CInfoBody* body);
  // Lets go of one reference to a body (null: nothing).
  static void DropBody(CInfoBody* body) {
    if (body != nullptr && body->DropRef() == 0) DestroyBody(body);
  }

  int32_t status_ = 0;
  CInfoBody* body_ = nullptr;
};
