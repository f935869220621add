// Translation elements: the alternatives of a word position. CTransElement
// is the one interface (33 operations, declared in the order of the
// operation table) through which an alternative is tested, narrowed,
// changed, printed and stored; CPair is the element for one dictionary
// pairing of a source reading with a target reading. The compound and the
// counted reference that the alternatives actually hold are in
// Compound.h and PairRef.h.
//
// Elements live on the heap and are shared through CPairRef, which keeps
// the count in the element and deletes it at 0; never copied by value
// (Clone makes a new element). A pair's readings are copy-on-write handles:
// a cloned pair shares their bodies.
//
// Every operation takes an object path whose side member names the reading:
// 0 the source, anything else the target, except SetFeatureVectors,
// AddEntryTextTo and GetFormNames, which take the target only for side 1.
//
// Statuses: 0, or 3000 after an allocation failed (copied by Clone).
// Allocation failures inside the readings follow the reading handles
// (status 3000 on the handle). Nothing is thrown.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "base/core/AllocationFailure.h"
#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"

class CParseArchive;
class CPairRef;
class CInfoBody;
class CReadingOp;
class CStringList;
class CTransWord;
class CWordAnalyserRef;

// Where elements are allocated (NewElement), for the allocation seam.
inline constexpr CAllocationSite kElementAllocations{"translation elements"};

// Allocates an element, honouring the test seam; null when memory runs out.
// Every new pair and compound is made through this.
template <typename Element, typename... Args>
Element* NewElement(Args&&... args) {
  if (ShouldFailAllocation(kElementAllocations)) return nullptr;
  return new (std::nothrow) Element(std::forward<Args>(args)...);
}

// Kind codes: what GetKind answers and the archive stores in front of an
// element.
enum : int32_t {
  kElementKindNone = 0,
  kElementKindPair = 1,
  kElementKindCompound = 2,
};

class CTransElement : public CRecycledBlocks {
 public:
  CTransElement(const CTransElement&) = delete;
  CTransElement& operator=(const CTransElement&) = delete;

  int32_t GetStatus() const { return status_; }
  // Set by the operations that fail (3000) and by the archive reader,
  // which restores the stored status.
  void SetStatus(int32_t status) { status_ = status; }
  int32_t GetRefCount() const { return refCount_; }
  void SetRefCount(int32_t count) { refCount_ = count; }
  void AddRef() { ++refCount_; }
  // Answers the count left; the caller deletes the element at 0.
  int32_t DropRef() { return --refCount_; }

  // Operation table, in order.
  // A new element sharing this one's readings and positions, with this
  // status; its reference count is the caller's to set. Null when memory
  // runs out.
  virtual CTransElement* Clone() const = 0;
  // The archive form (the base: the status alone; reading sets the
  // reference count to 1). Answer whether the archive is still sound.
  virtual bool Read(CParseArchive& archive);
  virtual bool Write(CParseArchive& archive) const;
  virtual int32_t GetKind() const { return kElementKindNone; }
  virtual ~CTransElement();
  virtual bool IsCompound() const = 0;
  virtual int32_t GetPositionCount() const = 0;
  // Tests of the addressed reading.
  virtual bool TestOp(const CObjectPath& path, const CReadingOp& op) const = 0;
  virtual bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const = 0;
  // The reading body whose answer (CInfoBody::TestOp) both tests of the
  // path are, when they depend on that body alone (a pair's side); null
  // otherwise. Alternatives made from one reading share its body, so a word
  // asks it once, and asks it directly.
  virtual const CInfoBody* GetTestedBody(const CObjectPath&) const { return nullptr; }
  // Narrowing inside compound positions.
  virtual void KeepPassing(const CObjectPath& path, const CReadingOp& op) = 0;
  virtual void DropPassing(const CObjectPath& path, const CReadingOp& op) = 0;
  // True when the change left the reading without forms.
  virtual bool ApplyOp(const CObjectPath& path, const CReadingOp& op) = 0;
  virtual CRefString GetText() const = 0;
  virtual CRefString Format() const = 0;
  // Slot n of the addressed reading's slot table.
  virtual CTaggedValue GetSlotValue(const CObjectPath& path, int32_t slot) const = 0;
  virtual void SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) = 0;
  // A copy of the addressed reading (shares the body).
  virtual CTransInfoHandle GetSideHandle(const CObjectPath& path) const = 0;
  // Empty in the base.
  virtual CRefString GetCompoundPrefix() const;
  // The first value of the addressed reading's feature spec `name`.
  virtual CTaggedValue GetFeatureValue(const CObjectPath& path, int32_t category,
                                       const CRefString& name) const = 0;
  // Looks the target up in the target language.
  virtual void ResolveTarget(const CWordAnalyserRef& analyser) = 0;
  // Makes both readings literal readings of the texts.
  virtual void SetLiteral(const CRefString& sourceText, uint8_t category, int32_t flag,
                          const CRefString& targetText, int32_t sourceLanguage,
                          int32_t targetLanguage) = 0;
  virtual uint8_t GetCategory(const CObjectPath& path) const = 0;
  virtual CFeatureVector GetAgreementFeatures(const CObjectPath& path) const = 0;
  virtual CFeatureVector GetPersonFeatures(const CObjectPath& path) const = 0;
  // The base reports "AppendCompound called on base class!" and
  // changes nothing.
  virtual void AppendCompound(const CTransWord& word);
  virtual void SwapSides() = 0;
  virtual void SetTargetEntryText(const CObjectPath& path, const CRefString& text,
                                  const CWordAnalyserRef& analyser) = 0;
  virtual void SetFeatureVectors(const CObjectPath& path, const CFeatureVector& main,
                                 const CFeatureVector& agreement,
                                 const CFeatureVector& person) = 0;
  // Nothing in the base.
  virtual void AddEntryTextTo(const CObjectPath& path, CStringList& list) const;
  virtual void SetFixedTargetWord(const CRefString& text);
  // Whether this alternative agrees with another (a and b are the
  // parts of speech asked of the two source readings; 64 and 65 stand for
  // any). False in the base.
  virtual bool Matches(const CPairRef& other, int32_t category, int32_t otherCategory) const;
  virtual CRefString GetFormNames(const CObjectPath& path) const = 0;
  // 1 in the base.
  virtual int32_t GetAlternativeCount(const CObjectPath& path) const;

 protected:
  // Status 0, reference count 0: the creator sets the count.
  CTransElement() = default;

 private:
  int32_t status_ = 0;
  int32_t refCount_ = 0;
};

class CPair : public CTransElement {
 public:
  // Status 0, two empty readings.
  CPair() = default;
  // Shares both readings' bodies (their statuses copied).
  CPair(const CTransInfoHandle& source, const CTransInfoHandle& target)
      : source_(source), target_(target) {}
  ~CPair() override;

  CTransElement* Clone() const override;
  bool Read(CParseArchive& archive) override;
  bool Write(CParseArchive& archive) const override;
  int32_t GetKind() const override { return kElementKindPair; }
  bool IsCompound() const override { return false; }
  int32_t GetPositionCount() const override { return 0; }
  bool TestOp(const CObjectPath& path, const CReadingOp& op) const override;
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const override;
  const CInfoBody* GetTestedBody(const CObjectPath& path) const override {
    return Side(path).GetBody();
  }
  // Pairs have no positions to narrow.
  void KeepPassing(const CObjectPath&, const CReadingOp&) override {}
  void DropPassing(const CObjectPath&, const CReadingOp&) override {}
  bool ApplyOp(const CObjectPath& path, const CReadingOp& op) override;
  CRefString GetText() const override { return CRefString(); }
  // "(" source display text ", " target display text ")"; an empty reading
  // prints "NULL".
  CRefString Format() const override;
  CTaggedValue GetSlotValue(const CObjectPath& path, int32_t slot) const override;
  // Unshares the addressed reading first.
  void SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) override;
  CTransInfoHandle GetSideHandle(const CObjectPath& path) const override { return Side(path); }
  // The category is not used.
  CTaggedValue GetFeatureValue(const CObjectPath& path, int32_t category,
                               const CRefString& name) const override;
  void ResolveTarget(const CWordAnalyserRef& analyser) override;
  // An empty target text takes the source text.
  void SetLiteral(const CRefString& sourceText, uint8_t category, int32_t flag,
                  const CRefString& targetText, int32_t sourceLanguage,
                  int32_t targetLanguage) override;
  uint8_t GetCategory(const CObjectPath& path) const override;
  CFeatureVector GetAgreementFeatures(const CObjectPath& path) const override;
  CFeatureVector GetPersonFeatures(const CObjectPath& path) const override;
  // The two readings trade bodies and statuses.
  void SwapSides() override;
  // The target's entry text becomes the text, its slots 40 and 57 empty
  // texts, then ResolveTarget. The path is not used.
  void SetTargetEntryText(const CObjectPath& path, const CRefString& text,
                          const CWordAnalyserRef& analyser) override;
  void SetFeatureVectors(const CObjectPath& path, const CFeatureVector& main,
                         const CFeatureVector& agreement, const CFeatureVector& person) override;
  void AddEntryTextTo(const CObjectPath& path, CStringList& list) const override;
  CRefString GetFormNames(const CObjectPath& path) const override;

  const CTransInfoHandle& GetSource() const { return source_; }
  const CTransInfoHandle& GetTarget() const { return target_; }
  // Writable readings, for the archive reader and the builders of pairs.
  CTransInfoHandle& SourceRef() { return source_; }
  CTransInfoHandle& TargetRef() { return target_; }
  // The reading the path names, as SetSlotValue addresses it.
  const CTransInfoHandle& GetSide(const CObjectPath& path) const { return Side(path); }
  // The reading the path names shares `reading`'s body and takes its status.
  void ShareSide(const CObjectPath& path, const CTransInfoHandle& reading) {
    Side(path) = reading;
  }

 private:
  // The reading the side names: any side but 0 is the target.
  const CTransInfoHandle& Side(const CObjectPath& path) const {
    return path.side != kPathSideSource ? target_ : source_;
  }
  CTransInfoHandle& Side(const CObjectPath& path) {
    return path.side != kPathSideSource ? target_ : source_;
  }
  // For the three operations that take the target only for side 1.
  const CTransInfoHandle& StrictSide(const CObjectPath& path) const {
    return path.side == kPathSideTarget ? target_ : source_;
  }
  CTransInfoHandle& StrictSide(const CObjectPath& path) {
    return path.side == kPathSideTarget ? target_ : source_;
  }

  CTransInfoHandle source_;
  CTransInfoHandle target_;
};
