// CPairRef: what the alternatives list of a word position holds: a counted
// reference to a heap element (a CPair or a CCompound), answering every
// element operation by passing it on.
//
// A copy-on-write value: copies share the element (its reference count + 1)
// and copy the status; the operations that change an element make it
// private first (MakeUnique), so an alternative never changes another that
// shared it. Three operations deliberately reach a shared element in place,
// so that every reference to it sees the change: ResolveTarget,
// AppendCompound on a compound and AddEntryTextTo.
//
// Without an element the reads answer defaults (false, 0, the empty string
// or value, an empty reading, the zero vector) and the changing operations
// first make a new empty CPair. When memory runs out the status becomes
// 3000 and the reference is left without an element.
//
// This header needs only the element interface, so the word positions
// (TransWord.h) can include it; the compound (Compound.h) needs the word
// positions in turn and is included where compounds are built or read.
#pragma once

#include <cstdint>

#include "model/elements/TransElement.h"

class CPairRef : public CTransElement {
 public:
  // Status 0, no element.
  CPairRef() = default;
  // Shares the other's element and copies its status.
  CPairRef(const CPairRef& other);
  CPairRef(CPairRef&& other) noexcept : element_(other.element_) {
    SetStatus(other.GetStatus());
    other.element_ = nullptr;
  }
  CPairRef& operator=(const CPairRef& other) {
    Assign(other);
    return *this;
  }
  CPairRef& operator=(CPairRef&& other) noexcept;
  // A new CPair sharing both readings, reference count 1; status 3000 (no
  // element) when memory runs out or the new pair's status is not 0.
  CPairRef(const CTransInfoHandle& source, const CTransInfoHandle& target);
  ~CPairRef() override { ReleaseElement(); }

  // Nothing when both refer to one element; otherwise releases its own,
  // shares the other's and copies the status.
  void Assign(const CPairRef& other);
  // Count - 1; the element is destroyed at 0; no element afterwards.
  void ReleaseElement();
  // Gives this reference an element of its own: one with count 1 stays, a
  // shared one is cloned, none makes a new empty CPair. Null, with status
  // 3000 and no element, when memory runs out (a shared element keeps its
  // other references).
  CTransElement* MakeUnique();
  // Releases the element and takes over `element`, whose count the caller
  // has already set (null leaves the reference empty).
  void AdoptElement(CTransElement* element);

  bool IsNull() const { return element_ == nullptr; }
  // The element, for reading and identity checks.
  const CTransElement* GetElement() const { return element_; }

  // The element operations, passed on.
  // Null: references are not elements of their own.
  CTransElement* Clone() const override { return nullptr; }
  bool IsCompound() const override;
  int32_t GetPositionCount() const override;
  bool TestOp(const CObjectPath& path, const CReadingOp& op) const override;
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const override;
  const CInfoBody* GetTestedBody(const CObjectPath& path) const override {
    return element_ != nullptr ? element_->GetTestedBody(path) : nullptr;
  }
  void KeepPassing(const CObjectPath& path, const CReadingOp& op) override;
  void DropPassing(const CObjectPath& path, const CReadingOp& op) override;
  bool ApplyOp(const CObjectPath& path, const CReadingOp& op) override;
  CRefString GetText() const override;
  CRefString Format() const override;
  CTaggedValue GetSlotValue(const CObjectPath& path, int32_t slot) const override;
  void SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) override;
  CTransInfoHandle GetSideHandle(const CObjectPath& path) const override;
  CRefString GetCompoundPrefix() const override;
  CTaggedValue GetFeatureValue(const CObjectPath& path, int32_t category,
                               const CRefString& name) const override;
  // In place: every reference sharing the element sees the result.
  void ResolveTarget(const CWordAnalyserRef& analyser) override;
  // Releases the element and makes a new CPair (count 1) for the call;
  // without memory no element.
  void SetLiteral(const CRefString& sourceText, uint8_t category, int32_t flag,
                  const CRefString& targetText, int32_t sourceLanguage,
                  int32_t targetLanguage) override;
  uint8_t GetCategory(const CObjectPath& path) const override;
  CFeatureVector GetAgreementFeatures(const CObjectPath& path) const override;
  CFeatureVector GetPersonFeatures(const CObjectPath& path) const override;
  // A compound: passed on in place. A pair: reports "AppendCompound called
  // on a non-compound type." and changes nothing. None: a new compound of
  // the one word (status 3000 when memory runs out).
  void AppendCompound(const CTransWord& word) override;
  void SwapSides() override;
  void SetTargetEntryText(const CObjectPath& path, const CRefString& text,
                          const CWordAnalyserRef& analyser) override;
  void SetFeatureVectors(const CObjectPath& path, const CFeatureVector& main,
                         const CFeatureVector& agreement, const CFeatureVector& person) override;
  void AddEntryTextTo(const CObjectPath& path, CStringList& list) const override;
  void SetFixedTargetWord(const CRefString& text) override;
  // False when either has no element; a compound on either side decides;
  // two pairs compare the agreement or person vectors of their sources.
  bool Matches(const CPairRef& other, int32_t category, int32_t otherCategory) const override;
  CRefString GetFormNames(const CObjectPath& path) const override;
  int32_t GetAlternativeCount(const CObjectPath& path) const override;

  // The shared empty reference, handed out for reads past the end of an
  // alternatives list.
  static const CPairRef& Empty();

 private:
  CTransElement* element_ = nullptr;
};
