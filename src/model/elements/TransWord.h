// CTransWord: the alternative translations of one word position, with one
// excluded flag and one score per alternative, the selected alternative and
// the resolved flag; and the arrays the translation structure is built of
// (CTransWordArray, CPairRefArray, CFlagArray).
//
// CTransWord is a copy-on-write handle {status; body or null}: copies share
// the body (one count increment), and every operation that changes the word
// first gives the handle a private body (MakeUnique), creating an empty one
// when there is none. Reads never create or unshare a body; a word without
// a body answers false, 0, the empty value or the empty handle. Cloning a
// body shares the alternatives element by element; an element is copied
// only when it is itself changed.
//
// Rule code narrows a word step by step: it tests the alternatives, excludes
// the ones that fail (KeepPassing) or pass (DropPassing), raises scores,
// applies changes to the live ones, and finally lets ChooseAlternative pick
// one. Excluded alternatives stay in the list; nothing here removes one. The
// object path's Trans index says which alternatives an operation reaches
// (0 the live ones, -1 the first live, -2 the last live, -3 the live ones of
// the path's part of speech, n > 0 alternative n counted from 1); its side
// and CPair index are passed on to the elements.
//
// Statuses: the handle's status becomes 3000 when a body cannot be made (it
// is then left without a body and the change does nothing). A body whose
// array could not grow gets status 3000 (the arrays report into it); a body
// whose status is not 0 answers false or empty to the tests and reads and
// ignores the narrowing operations. Nothing is thrown.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/TaggedValue.h"
#include "model/elements/PairRef.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/ReadingHandles.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"

class CParseArchive;     // model/elements/ParseArchive.h
class CWordAnalyserRef;  // model/elements/WordAnalyserRef.h
class CTransWordBody;

// Where word bodies are allocated (new bodies and clones), for the
// allocation seam.
inline constexpr CAllocationSite kTransWordBodyAllocations{"translation word bodies"};

// The selected index of a word with no selected alternative.
inline constexpr int32_t kTransWordNoSelection = 0xFFFF;

// The containers (CTransWordArray follows CTransWord). Reads past the end
// answer the type's static empty item: an empty word, an empty reference, a
// zero flag. SetSize(n) makes a block of exactly n items keeping the first
// min(capacity, n).

// The alternatives of a word; copies share the elements.
class CPairRefArray : public CGrowableArray<CPairRef> {
 public:
  bool SetSize(uint32_t n) { return ResizeExactly(n); }
};
// One byte per alternative: 0 live, 1 excluded.
class CFlagArray : public CGrowableArray<uint8_t> {
 public:
  bool SetSize(uint32_t n) { return ResizeExactly(n); }
};

class CTransWord {
 public:
  // Handle basics. Copies share the body and carry the status along.
  CTransWord() = default;
  CTransWord(const CTransWord& other);
  CTransWord& operator=(const CTransWord& other) {
    Assign(other);
    return *this;
  }
  ~CTransWord() { Release(); }
  // Nothing when both share one body; otherwise shares the other's body and
  // takes its status.
  void Assign(const CTransWord& other);
  // Drops this handle's share; the body dies with its last handle.
  void Release();
  // An unshared body (a new empty one when there was none); null, with
  // status 3000, when memory ran out.
  CTransWordBody* MakeUnique();

  int32_t GetStatus() const { return status_; }
  bool IsNull() const { return body_ == nullptr; }
  // The body, for identity checks and the archive; null without one.
  const CTransWordBody* GetBody() const { return body_; }

  // The alternatives and their state, as stored. Indexes count from 0; past
  // the end: the empty reference, not excluded, score 0.
  uint32_t GetCount() const;
  const CPairRef& GetAlternative(uint32_t index) const;
  bool IsExcluded(uint32_t index) const;
  int32_t GetScore(uint32_t index) const;
  // kTransWordNoSelection when nothing is selected (or without a body).
  int32_t GetSelected() const;
  bool IsResolved() const;

  // Building. SetSinglePair replaces the whole word by one new pair;
  // AddAlternative appends one (live, score 0). Adding a second alternative
  // clears the selection; a word whose only alternative is a compound has
  // it selected.
  void SetSinglePair(const CRefString& sourceText, uint8_t category, int32_t flag,
                     const CRefString& targetText, int32_t sourceLanguage,
                     int32_t targetLanguage);
  // The alternative is taken by value: a builder hands its new pairing
  // over, and one of the word's own alternatives is copied before the
  // word's arrays can move.
  void AddAlternative(CPairRef alternative);
  // Room for `count` alternatives in all, so that a builder that knows how
  // many it will add grows the word's arrays once. Makes a private body (a
  // new empty one when there was none); changes no alternative. False when
  // memory ran out (status 3000 on the handle or the body).
  bool ReserveAlternatives(uint32_t count);

  // Tests. TestOp: every reached live alternative passes; TestOpEx: some
  // reached live alternative passes.
  bool TestOp(const CObjectPath& path, const CReadingOp& op) const;
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const;

  // Narrowing. The word never loses its last live alternative through
  // KeepPassing, DropPassing or ApplyOp; a single survivor is selected.
  void KeepPassing(const CObjectPath& path, const CReadingOp& op);
  void DropPassing(const CObjectPath& path, const CReadingOp& op);
  void ApplyOp(const CObjectPath& path, const CReadingOp& op);
  // Narrows the word to the reached alternatives that pass the test: when
  // at least one reached live alternative passes, the reached ones that
  // fail are excluded and a single live survivor is selected; otherwise
  // nothing changes. Unlike KeepPassing it leaves the survivors' compound
  // positions alone, and it does nothing while an alternative is selected.
  // A headword test (ReadingOpEntryText) reaches compound alternatives
  // only: a pair's reading is the dictionary entry it was found under, a
  // compound's head reading is only a part of the word.
  void ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op);
  // Gives the word a body of its own and every alternative an element of
  // its own, down through the positions of compound alternatives. The few
  // element operations that change a shared element in place (resolving
  // targets, appending to a compound) then reach only this word, never the
  // words it was copied from, such as the analyser's cached look-ups. The
  // readings stay shared until written (they are copy-on-write). When
  // memory runs out the handle's status becomes 3000 and the alternatives
  // not yet copied stay shared.
  void ExpandAll();
  // Raises the score of every reached live alternative that passes the test
  // to `score` where it is lower (signed comparison). Nothing while an
  // alternative is selected.
  void RaiseScore(const CObjectPath& path, const CReadingOp& op, int32_t score);
  // Selects the best-scored live alternative. The first time, it also
  // excludes the alternatives that do not fit the best one's part of speech
  // and attributes and resolves the targets of the rest; the best one is
  // always kept alive.
  void ChooseAlternative(const CObjectPath& path, const CWordAnalyserRef& analyser);

  // Slots, readings and features of the reached alternatives.
  CTaggedValue GetSlotValue(const CObjectPath& path, int32_t slot) const;
  void SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value);
  // The same as SetSlotValue for each slot in turn, the alternatives a
  // write copies copied once for all of them. The slots must not be ones
  // that decide which alternatives the path reaches.
  void SetSlotValues(const CObjectPath& path, const int32_t* slots, const CTaggedValue* values,
                     uint32_t count);
  CTransInfoHandle GetInfoHandle(const CObjectPath& path) const;
  // The source side of alternative `alternative` (from 1), as GetInfoHandle
  // reads it: the empty handle for one that is not live or not there.
  CTransInfoHandle GetSourceReading(int32_t alternative) const;
  CTaggedValue GetFeatureValue(const CObjectPath& path, int32_t category,
                               const CRefString& name) const;
  CRefString GetCompoundPrefix() const;
  CRefString GetFormNames(const CObjectPath& path) const;
  int32_t GetAlternativeCount(const CObjectPath& path) const;
  // True when a selected or live alternative of this word matches one of
  // the other word (CPairRef::Matches with codes a and b).
  bool MatchesAny(const CTransWord& other, int32_t a, int32_t b) const;
  void SetTargetEntryText(const CObjectPath& path, const CRefString& text,
                          const CWordAnalyserRef& analyser);
  void SetFeatureVectors(const CObjectPath& path, const CFeatureVector& features,
                         const CFeatureVector& agreement, const CFeatureVector& person);
  void AddEntryTextsTo(const CObjectPath& path, CStringList& list) const;
  // Exchanges source and target of every alternative, excluded or not.
  void SwapSides();
  // "Word(" + the selected alternative, or "Unknown(" + the best live one +
  // ", " + its score + ")", + ")".
  CRefString Format() const;
  // The position count of alternative 0; 0 without alternatives.
  int32_t GetCompoundLength() const;

 private:
  // The archive reader gives a word its stored status and a new body.
  friend bool ReadTransWord(CParseArchive& archive, CTransWord& word);

  // The body a changing operation works on, or null when none could be
  // made or its status is not 0.
  CTransWordBody* WritableBody();
  // KeepPassing (keep) and DropPassing.
  void Narrow(const CObjectPath& path, const CReadingOp& op, bool keep);
  // ExpandAll; false when memory ran out.
  [[nodiscard]] bool Expand();

  int32_t status_ = 0;
  CTransWordBody* body_ = nullptr;
};

// Copies share the word bodies.
class CTransWordArray : public CGrowableArray<CTransWord> {
 public:
  bool SetSize(uint32_t n) { return ResizeExactly(n); }
};

// The shared body of a CTransWord. The three arrays always have the same
// count. Owned by its handles through the reference count; not copyable
// except through Clone.
class CTransWordBody {
 public:
  // Empty: no alternatives, nothing selected, not resolved, count 1.
  CTransWordBody();
  ~CTransWordBody();
  CTransWordBody(const CTransWordBody&) = delete;
  CTransWordBody& operator=(const CTransWordBody&) = delete;

  // A new empty body (count 1); null when memory ran out.
  static CTransWordBody* Create();
  // A private copy with count 1 sharing the elements; null when memory ran
  // out.
  CTransWordBody* Clone() const;

  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }
  int32_t GetRefCount() const { return refCount_; }
  void AddRef() { ++refCount_; }
  // Answers the count left; the caller deletes the body at 0.
  int32_t DropRef() { return --refCount_; }

  uint32_t GetCount() const { return alternatives_.GetCount(); }
  bool IsLive(uint32_t index) const {
    return index < GetCount() && excluded_.GetAt(index) == 0;
  }
  int32_t GetSelected() const { return selected_; }
  bool HasSelection() const { return selected_ != kTransWordNoSelection; }
  int32_t GetResolved() const { return resolved_; }
  int32_t GetCompoundLength() const;

  // The stored members, for the archive and the handle.
  const CPairRefArray& Alternatives() const { return alternatives_; }
  const CFlagArray& Excluded() const { return excluded_; }
  const CIntArray& Scores() const { return scores_; }
  CPairRefArray& AlternativesRef() { return alternatives_; }
  CFlagArray& ExcludedRef() { return excluded_; }
  CIntArray& ScoresRef() { return scores_; }
  // REQUIRES: selected < GetCount(), or kTransWordNoSelection.
  void SetSelected(int32_t selected) { selected_ = selected; }
  void SetResolved(int32_t resolved) { resolved_ = resolved; }

 private:
  friend class CTransWord;

  int32_t status_ = 0;
  int32_t refCount_ = 1;
  CPairRefArray alternatives_;
  CFlagArray excluded_;
  CIntArray scores_;
  int32_t selected_ = kTransWordNoSelection;
  int32_t resolved_ = 0;
};
