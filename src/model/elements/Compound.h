// CCompound: an alternative made of a sequence of word positions, each with
// its own alternatives (CTransWord), that together stand for one word
// position of the sentence. It answers the element operations by passing
// them to one of its positions: the one the object path's CPair index
// names, or its head (the last position for types 1, 2 and 4, the first for
// type 3).
//
// Owned through CPairRef (PairRef.h) like every element; Clone makes a new
// compound whose positions share their word bodies. A compound whose
// status is not 0 answers empty or default values and ignores
// SetSlotValue. Nothing is thrown.
#pragma once

#include <cstdint>

#include "model/elements/PairRef.h"
#include "model/elements/TransElement.h"
#include "model/elements/TransWord.h"

// Compound types.
enum : int32_t {
  kCompoundNew = 0,
  kCompoundAppended = 1,     // built by AppendCompound; head last
  kCompoundType2 = 2,        // only read back: head last, slots and readings not reached
  kCompoundHeadFirst = 3,    // only read back
  kCompoundFixedTarget = 4,  // after SetFixedTargetWord; head last
};

class CCompound : public CTransElement {
 public:
  // Type 0, no positions, both counts 0.
  CCompound() = default;
  ~CCompound() override;

  CTransElement* Clone() const override;
  bool Read(CParseArchive& archive) override;
  bool Write(CParseArchive& archive) const override;
  int32_t GetKind() const override { return kElementKindCompound; }
  bool IsCompound() const override { return true; }
  int32_t GetPositionCount() const override;
  bool TestOp(const CObjectPath& path, const CReadingOp& op) const override;
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const override;
  void KeepPassing(const CObjectPath& path, const CReadingOp& op) override;
  void DropPassing(const CObjectPath& path, const CReadingOp& op) override;
  // The head's change; always false.
  bool ApplyOp(const CObjectPath& path, const CReadingOp& op) override;
  CRefString GetText() const override { return CRefString(); }
  // "Compound(" + every position's text, with nothing between + ")".
  CRefString Format() const override;
  CTaggedValue GetSlotValue(const CObjectPath& path, int32_t slot) const override;
  void SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) override;
  CTransInfoHandle GetSideHandle(const CObjectPath& path) const override;
  // Type 1 only: the target texts of every position but the last, each
  // with its leading and trailing words, each followed by "-".
  CRefString GetCompoundPrefix() const override;
  CTaggedValue GetFeatureValue(const CObjectPath& path, int32_t category,
                               const CRefString& name) const override;
  // Every position chooses its alternative on the target side.
  void ResolveTarget(const CWordAnalyserRef& analyser) override;
  void SetLiteral(const CRefString&, uint8_t, int32_t, const CRefString&, int32_t,
                  int32_t) override {}
  uint8_t GetCategory(const CObjectPath& path) const override;
  CFeatureVector GetAgreementFeatures(const CObjectPath& path) const override;
  CFeatureVector GetPersonFeatures(const CObjectPath& path) const override;
  // Appends a copy of the word (shared body); type 1; both counts become
  // the number of positions.
  void AppendCompound(const CTransWord& word) override;
  void SwapSides() override {}
  void SetTargetEntryText(const CObjectPath&, const CRefString&,
                          const CWordAnalyserRef&) override {}
  void SetFeatureVectors(const CObjectPath& path, const CFeatureVector& main,
                         const CFeatureVector& agreement, const CFeatureVector& person) override;
  void AddEntryTextTo(const CObjectPath&, CStringList&) const override {}
  // Type 4; the head's target gets the text as slot 1 and True as slot 9.
  void SetFixedTargetWord(const CRefString& text) override;
  bool Matches(const CPairRef& other, int32_t category, int32_t otherCategory) const override;
  CRefString GetFormNames(const CObjectPath& path) const override;
  int32_t GetAlternativeCount(const CObjectPath& path) const override;

  // Members, for the archive and the tests.
  int32_t GetType() const { return type_; }
  void SetType(int32_t type) { type_ = type; }
  int32_t GetSourceCount() const { return sourceCount_; }
  void SetSourceCount(int32_t count) { sourceCount_ = count; }
  int32_t GetTargetCount() const { return targetCount_; }
  void SetTargetCount(int32_t count) { targetCount_ = count; }
  const CTransWordArray& GetPositions() const { return positions_; }
  CTransWordArray& PositionsRef() { return positions_; }

 private:
  // The word at position n; the static empty word past the end.
  const CTransWord& WordAt(int32_t n) const;
  int32_t LastPosition() const;
  bool HasHeadReading() const;
  // The position TestOp and TestOpEx use; -1 when the answer is false.
  int32_t TestPosition(const CObjectPath& path) const;
  // The position KeepPassing and DropPassing use; -1 for nothing.
  int32_t NarrowPosition(const CObjectPath& path) const;
  // The position GetSideHandle and GetAlternativeCount use; -1 without
  // positions.
  int32_t SidePosition(const CObjectPath& path) const;

  int32_t type_ = kCompoundNew;
  CTransWordArray positions_;
  int32_t sourceCount_ = 0;
  int32_t targetCount_ = 0;
};
