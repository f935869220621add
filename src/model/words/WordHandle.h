// Word handles: the value through which the engine passes a word (an
// analysed source word, a dictionary look-up result, a temporary word of
// the analyser or the inflection engines). A handle is {status; body or
// null} over a reference-counted word body (WordBody.h,
// DerivedWordBodies.h).
//
// Copy-on-write values: copies share the body (one count increment); every
// operation that changes the word first makes the body private to this
// handle (MakeUnique), creating the class's default body when there is none.
// Two operations deliberately act on a shared body in place, so that every
// handle sharing it sees the change: RemoveExcludedReadings (this word's
// body) and CopyReadingsTo (the other word's body). Reads never create or
// unshare a body; an empty handle answers fixed defaults (999 for a
// language, 0 for counts and indexes, false, the empty string, empty sets,
// the zero vector, the shared empty reading).
//
// Where an operation takes another word, an other without a body counts as
// the empty word (no readings, languages 999); CopyReadingsTo gives such an
// other its class's default body first, as any change of a word would.
//
// Failures: when a body cannot be allocated (creation, copy on write,
// AssignFromWord) the status becomes 3000 and the handle is left without a
// body; the operation that needed it answers false or does nothing (and
// SetPair and AppendPair, whose true means failure, answer true). Copies
// carry the status along. Nothing is thrown.
//
// The static empty handles and the shared empty reading are handed out as
// const references: nobody can write through them.
//
// The virtual operations of CWordHandle are declared in the order of the
// operation table (0 the destructor to 77); keep that order when adding.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordBody.h"

// The abstract root of every word handle.
class CWordHandleRoot {
 public:
  virtual ~CWordHandleRoot();
  // A new heap handle of the same class sharing the body; null when memory
  // runs out.
  virtual CWordHandleRoot* Clone() const = 0;

 protected:
  CWordHandleRoot() = default;
  CWordHandleRoot(const CWordHandleRoot&) = default;
  CWordHandleRoot& operator=(const CWordHandleRoot&) = default;
};

class CWordHandle : public CWordHandleRoot {
 public:
  // Operation table, in order. The handle's own operations first.
  ~CWordHandle() override;
  CWordHandle* Clone() const override = 0;
  virtual bool IsNull() const { return body_ == nullptr; }
  // The class's factory: a new default body with count 1, or none when
  // memory runs out (MakeUnique records the failure).
  virtual void CreateBody() = 0;
  // Drops this handle's reference; the body dies with its last one. The
  // status stays.
  virtual void ReleaseBody();
  // Gives the handle an unshared body (creating one when there is none) and
  // answers it; null, with status 3000, when allocation failed.
  virtual CWordBodyBase* MakeUnique();

  // The body's operations. Without a body the reads answer the defaults
  // named in the file comment; the changes create the body first.
  virtual void Touch() const;
  virtual void ClampReadingIndex(uint8_t& index) const;
  virtual void CheckReadingIndex(uint8_t& index) const;
  virtual void ClearReadings();
  virtual bool HasAtReading() const;
  virtual bool IsAtReading(uint8_t index) const;
  virtual bool HasCategory(uint8_t code) const;
  virtual bool IsEnglish() const;
  virtual int32_t GetLanguage() const;
  virtual int32_t GetOtherLanguage() const;
  // In place: every handle sharing the body sees the readings go.
  virtual void RemoveExcludedReadings();
  virtual bool KeepCategory(uint8_t code);
  virtual bool KeepReadingsWithAttributes(uint8_t code, const CAttributeSet& attributes);
  virtual bool MergeReadings(const CWordHandle& other);
  virtual bool MergeReadingsIfNew(const CWordHandle& other);
  virtual void ResetToText(const CRefString& text);
  virtual bool AppendReading(const CEntryInfoHandle& reading);
  virtual bool SetReading(uint8_t index, const CEntryInfoHandle& reading);
  virtual bool CopyReadingFrom(uint8_t index, const CWordHandle& other, uint8_t otherIndex);
  virtual bool SetReadingCount(uint8_t count);
  virtual uint8_t GetReadingCount() const;
  virtual CRefString GetEntryText() const;
  virtual CRefString GetEntryKey() const;
  virtual CRefString GetSelectedEntryText() const;
  virtual CRefString GetReadingEntryText(uint8_t index) const;
  // 0 without a body; 255 for a word with a body and no such reading.
  virtual uint8_t FindCategory(uint8_t code) const;
  virtual uint8_t FindFirstNonPhraseReading() const;
  // Good until the word's readings next change.
  virtual const CEntryInfoHandle& GetReading(uint8_t index) const;
  virtual CRefString GetReadingMatchText(uint8_t index) const;
  virtual void SetReadingText(uint8_t index, const CRefString& text);
  virtual void SetReadingCategory(uint8_t index, uint8_t code);
  virtual void SetReadingMark(uint8_t index, uint8_t mark);
  virtual void SetReadingFeatures(uint8_t index, const CFeatureVector& features);
  virtual void SetReadingFeatureByte(uint8_t index, uint8_t byteNumber, uint8_t value);
  virtual void SetReadingAttributes(uint8_t index, const CAttributeSet& attributes);
  virtual void SetReadingString(uint8_t index, const CRefString& text);
  virtual void SetReadingState(uint8_t index, uint8_t state);
  virtual uint8_t GetReadingCategory(uint8_t index, bool phrasesAs11) const;
  virtual uint8_t GetReadingMark(uint8_t index) const;
  virtual CFeatureVector GetReadingFeatures(uint8_t index) const;
  virtual uint8_t GetReadingFeatureByte(uint8_t index, uint8_t byteNumber) const;
  virtual CAttributeSet GetReadingAttributes(uint8_t index) const;
  virtual CRefString GetReadingString(uint8_t index) const;
  virtual uint8_t GetReadingState(uint8_t index) const;
  virtual bool IsPhraseReading(uint8_t index) const;
  virtual bool ReadingMatchesAttributes(uint8_t index, const CAttributeSet& attributes) const;
  virtual uint8_t GetCommonCategory() const;
  virtual CAttributeSet GetSelectedAttributes() const;
  virtual CRefString GetSelectedReadingString() const;
  virtual bool OnlyFirstReadingCategorised() const;
  virtual void SetAnalysisText(const CRefString& text);
  virtual CRefString GetAnalysisText() const;
  virtual void SetAnalysisText2(const CRefString& text);
  virtual bool HasAnalysisText2() const;
  virtual CRefString GetAnalysisText2() const;
  virtual int32_t GetPairCount() const;
  virtual SIntPair GetPair(uint32_t index) const;
  // True on FAILURE (see PairStoreFailed), also when no body could be made.
  virtual PairStoreFailed SetPair(uint32_t index, int32_t first, int32_t second);
  virtual PairStoreFailed AppendPair(int32_t first, int32_t second);
  virtual bool SelectByCategory(uint8_t code);
  virtual void SelectReading(uint8_t index);
  virtual bool SelectReadingByText(const CRefString& text);
  virtual bool SelectReadingByTextAndCategory(const CRefString& text, uint8_t code);
  virtual CEntryInfoHandle GetSelectedReading() const;
  virtual bool HasSelection() const;
  virtual bool QueryExtra() const;
  virtual void ResetReadings();
  virtual void CopyReadingsFrom(const CWordHandle& other);
  // In place: writes into the other word's body (shared or not); this word
  // is not changed.
  virtual void CopyReadingsTo(CWordHandle& other) const;
  virtual void RemoveReadingAt(uint8_t index);
  virtual void SetExReadingDefaults(uint8_t index);
  virtual int32_t QueryExtraCount() const;

  // Appends the other word's readings, except those whose entry text and
  // first analysed form equal those of a reading the word already holds
  // (one other reading never hides another of the same call). False when
  // a reading could not be stored.
  bool AddWordReadings(const CWordHandle& other);
  // Makes the body private (creating one when there is none), then room
  // for `count` readings in all; the readings themselves do not change.
  // False when memory ran out or the body keeps no reading list.
  bool ReserveReadings(uint8_t count);

  int32_t GetStatus() const { return status_; }
  // The status, cleared: a caller that takes a failure over clears it here.
  int32_t TakeStatus() {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }
  // The body, for identity and reference-count checks.
  const CWordBodyBase* GetBody() const { return body_; }

 protected:
  CWordHandle() = default;
  // Shares the other's body (count + 1) and copies its status.
  CWordHandle(const CWordHandle& other);
  CWordHandle& operator=(const CWordHandle& other) {
    ShareFrom(other);
    return *this;
  }
  // Takes the other's body (shared) and status; only the status when both
  // already hold the same body.
  void ShareFrom(const CWordHandle& other);
  // Takes over a new body whose count is already 1 (null leaves it empty).
  void AdoptBody(CWordBodyBase* body);
  void SetStatus(int32_t status) { status_ = status; }
  // What an operation reads of another word: its body, or the empty word.
  static const CWordBodyBase& BodyOf(const CWordHandle& other) {
    if (other.body_ != nullptr) return *other.body_;
    return CWordBody::Empty();
  }

 private:
  int32_t status_ = 0;
  CWordBodyBase* body_ = nullptr;
};

// The plain word (body CWordBody): the temporary words of the analyser, the
// lemma finder and the inflection engines.
class CAnalysisWordHandle : public CWordHandle {
 public:
  CAnalysisWordHandle() = default;
  // A new empty word of the two languages (a dictionary look-up's word);
  // status 3000 and no body when the body cannot be allocated.
  CAnalysisWordHandle(int32_t language, int32_t otherLanguage);
  CAnalysisWordHandle(const CAnalysisWordHandle& other) = default;
  CAnalysisWordHandle& operator=(const CAnalysisWordHandle& other) {
    ShareFrom(other);
    return *this;
  }
  ~CAnalysisWordHandle() override;
  CAnalysisWordHandle* Clone() const override;
  void CreateBody() override;
};

// A word of the source analysis (body CAnalysedWordBody); the base of the
// resolved word.
class CAnalysedWordHandle : public CAnalysisWordHandle {
 public:
  CAnalysedWordHandle() = default;
  CAnalysedWordHandle(const CAnalysedWordHandle& other) = default;
  CAnalysedWordHandle& operator=(const CAnalysedWordHandle& other) {
    ShareFrom(other);
    return *this;
  }
  ~CAnalysedWordHandle() override;
  CAnalysedWordHandle* Clone() const override;
  void CreateBody() override;
  // Operation 78: the word holds at least one integer pair.
  virtual bool HasPairs() const { return GetPairCount() != 0; }
};

// A word with its readings narrowed down and one selected (body
// CResolvedWordBody).
class CResolvedWordHandle : public CAnalysedWordHandle {
 public:
  CResolvedWordHandle() = default;
  CResolvedWordHandle(const CResolvedWordHandle& other) = default;
  CResolvedWordHandle& operator=(const CResolvedWordHandle& other) {
    ShareFrom(other);
    return *this;
  }
  ~CResolvedWordHandle() override;
  CResolvedWordHandle* Clone() const override;
  void CreateBody() override;

  // Turns any word into a resolved one: a new body with the other word's
  // languages and readings (shared), no selection, and the other handle's
  // status. Without memory for the body the handle is left empty with
  // status 3000. The other may be this handle.
  void AssignFromWord(const CWordHandle& other);

  // The static empty resolved word.
  static const CResolvedWordHandle& Empty();
};

// A dictionary look-up result (body CEntryWordBody).
class CEntryWordHandle : public CAnalysisWordHandle {
 public:
  CEntryWordHandle() = default;
  CEntryWordHandle(const CEntryWordHandle& other) = default;
  CEntryWordHandle& operator=(const CEntryWordHandle& other) {
    ShareFrom(other);
    return *this;
  }
  ~CEntryWordHandle() override;
  CEntryWordHandle* Clone() const override;
  void CreateBody() override;

  // The static empty entry word; also what CEntryWordHandleArray reads past
  // its end.
  static const CEntryWordHandle& Empty();
};

// Entry words in the growable array scheme of base/Arrays.h: growth to the
// requested index plus 5; when memory runs out the status (and sink)
// becomes 3000, nothing is stored and the items already stored are kept.
// A value: copies share the words' bodies. Reads past the end answer
// CEntryWordHandle::Empty().
class CEntryWordHandleArray : public CGrowableArray<CEntryWordHandle> {
 public:
  // Destroys the items and frees the block; the status stays.
  void Clear() { RemoveAll(); }
  // Stores a copy sharing the word's body and status at the end.
  bool Append(const CEntryWordHandle& word) {
    return Add(word);
  }
};
