// Word bodies: the shared, reference-counted object behind a word handle
// (WordHandle.h). CWordBodyBase is the whole operation vocabulary of a word,
// each operation with the answer of a word that lacks what it serves;
// CWordBody is the plain word: a list of readings (CEntryInfoHandle, shared
// with whoever else holds them), the word's language and the other language
// of the translation direction.
//
// Bodies are never copied by assignment; Clone makes a private copy whose
// readings share their bodies. The handle does the reference counting.
//
// Reading indexes and counts are 8-bit: a word holds at most 255 readings.
// A store that would make a 256th reading is refused the way a failed
// allocation is: the reading list's status becomes 3000 and the operation
// answers false. Appends and stores answer whether the list's status is 0,
// so once the list has failed they keep answering false.
//
// The operations that read or change one member of a reading answer the
// default (0, false, the empty string, an empty set, the zero vector) for an
// index past the end and change nothing; only ClampReadingIndex and
// CheckReadingIndex themselves move such an index to 0, for callers that ask
// for it. The operations that store a whole reading (SetReading,
// CopyReadingFrom) grow the list instead. Readings are handed out as const
// references (the list's item, or a shared empty reading past the end):
// nobody writes through them.
//
// Nothing here throws; out of memory shows only as the list's status (and a
// null Clone).
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "base/core/AllocationFailure.h"
#include "base/strings/RefString.h"
#include "base/core/Status.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageTable.h"
#include "model/reading/ReadingHandles.h"

// A reading's state: live; excluded (RemoveExcludedReadings takes it out);
// or held back, a reading the word's spelling alone does not settle: it is
// no live reading, and stays with the word so that its neighbours in a
// sentence may still choose it.
enum : uint8_t { kReadingLive = 0, kReadingExcluded = 1, kReadingHeldBack = 2 };

// Where word bodies and word handles are allocated (creation, Clone), for
// the allocation seam.
inline constexpr CAllocationSite kWordAllocations{"word bodies and handles"};

// Allocates a word body or handle, honouring the test seam; null when memory
// runs out.
template <typename T, typename... Args>
T* NewWordObject(Args&&... args) {
  if (ShouldFailAllocation(kWordAllocations)) return nullptr;
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

// One integer pair of an analysed word.
struct SIntPair {
  int32_t first = 0;
  int32_t second = 0;
};

// SetPair and AppendPair answer true when they FAILED (the pair list's
// status is not 0 afterwards): the opposite sense of AppendReading, which
// the callers are written against.
using PairStoreFailed = bool;

// The abstract word body. The virtual operations are declared in the order
// of the operation table; keep that order when adding to them.
class CWordBody;

class CWordBodyBase : public CRecycledBlocks {
 public:
  static constexpr uint8_t kNoReading = 255;    // "none found" of the searches
  static constexpr uint8_t kMaxReadings = 255;  // the 8-bit ceiling

  CWordBodyBase& operator=(const CWordBodyBase&) = delete;

  // Reference count and status, managed by the handles. A new body starts
  // at count 1.
  int32_t GetRefCount() const { return refCount_; }
  void AddRef() { ++refCount_; }
  // Answers the count left; the caller deletes the body at 0.
  int32_t DropRef() { return --refCount_; }
  int32_t GetStatus() const { return status_; }

  // Operation table, in order.
  virtual ~CWordBodyBase();
  // A private copy with count 1 and this body's status; null when memory
  // runs out (and always for this abstract base).
  virtual CWordBodyBase* Clone() const;
  virtual void Touch() const = 0;
  // An index at or past the list's count becomes 0.
  virtual void ClampReadingIndex(uint8_t& index) const;
  // An index below GetReadingCount stays; any other is clamped.
  virtual void CheckReadingIndex(uint8_t& index) const;
  virtual void ClearReadings();
  virtual bool HasAtReading() const;
  // Reading i is a cross-reference reading ('@' first in its extra text).
  virtual bool IsAtReading(uint8_t index) const;
  // Some reading that is not a phrase reading has the code.
  virtual bool HasCategory(uint8_t code) const;
  virtual bool IsEnglish() const;
  virtual int32_t GetLanguage() const;
  virtual int32_t GetOtherLanguage() const;
  virtual void RemoveExcludedReadings();
  virtual bool KeepCategory(uint8_t code);
  virtual bool KeepReadingsWithAttributes(uint8_t code, const CAttributeSet& attributes);
  virtual bool MergeReadings(const CWordBodyBase& other);
  virtual bool MergeReadingsIfNew(const CWordBodyBase& other);
  virtual void ResetToText(const CRefString& text);
  virtual bool AppendReading(const CEntryInfoHandle& reading);
  virtual bool SetReading(uint8_t index, const CEntryInfoHandle& reading);
  virtual bool CopyReadingFrom(uint8_t index, const CWordBodyBase& other, uint8_t otherIndex);
  virtual bool SetReadingCount(uint8_t count);
  virtual uint8_t GetReadingCount() const;
  virtual CRefString GetEntryText() const;
  virtual CRefString GetEntryKey() const;
  virtual CRefString GetSelectedEntryText() const;
  virtual CRefString GetReadingEntryText(uint8_t index) const;
  virtual uint8_t FindCategory(uint8_t code) const;
  virtual uint8_t FindFirstNonPhraseReading() const;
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
  // The operations the derived bodies (DerivedWordBodies.h) answer.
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
  // True on FAILURE, see PairStoreFailed.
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
  virtual void CopyReadingsFrom(const CWordBodyBase& other);
  // Writes into the other body in place.
  virtual void CopyReadingsTo(CWordBodyBase& other) const;
  virtual void RemoveReadingAt(uint8_t index);
  virtual void SetExReadingDefaults(uint8_t index);
  virtual int32_t QueryExtraCount() const;

  // Not in the operation table: what CopyReadingsTo writes through. The
  // reading list becomes a copy of the source's (readings shared); false
  // when this body has no list or the copy ran out of memory.
  virtual bool AssignReadingsFrom(const CWordBodyBase& source);
  // Not in the operation table either: room for `count` readings in all, so
  // that a word filled reading by reading grows its list once. Changes no
  // reading; false when this body has no list (nothing to reserve) or memory
  // ran out (the list's status then reads 3000).
  virtual bool ReserveReadings(uint8_t count);
  // Not in the operation table: the body as a plain word, whose reading
  // list can be read in place; null for a body that is none.
  virtual const CWordBody* FindPlainWord() const;

 protected:
  CWordBodyBase() = default;
  // The copy a Clone starts from: same status, a fresh count.
  CWordBodyBase(const CWordBodyBase& other) : status_(other.status_) {}

 private:
  int32_t status_ = 0;
  int32_t refCount_ = 1;
};

// The plain word.
class CWordBody : public CWordBodyBase {
 public:
  // No readings, both languages 999 (none).
  CWordBody() = default;
  CWordBody(int32_t language, int32_t otherLanguage)
      : language_(language), otherLanguage_(otherLanguage) {}

  // The shared empty word: what an operation reads when the other word has
  // no body. Read-only.
  static const CWordBody& Empty();

  // The reading list, for inspection.
  const CEntryInfoHandleArray& GetReadings() const { return readings_; }

  // What Clone builds on: languages, status and the readings (shared). A
  // copy whose list ran out of memory reads 3000 in the list's status.
  CWordBody(const CWordBody& other);

  ~CWordBody() override;
  CWordBodyBase* Clone() const override;
  void Touch() const override {}
  void ClampReadingIndex(uint8_t& index) const override {
    if (index >= readings_.GetCount()) index = 0;
  }
  void CheckReadingIndex(uint8_t& index) const override {
    if (index >= GetReadingCount()) ClampReadingIndex(index);
  }
  void ClearReadings() override { readings_.Clear(); }
  bool HasAtReading() const override;
  bool IsAtReading(uint8_t index) const override;
  bool HasCategory(uint8_t code) const override;
  bool IsEnglish() const override;
  int32_t GetLanguage() const override { return language_; }
  int32_t GetOtherLanguage() const override { return otherLanguage_; }
  // Drops the readings whose state is not 0, keeping the order of the rest.
  void RemoveExcludedReadings() override;
  // When some reading that is not a phrase reading has the code, exactly
  // the qualifying readings stay, in order: the live ones (state 0) of the
  // code or phrase readings, never one of plain code 255. Answers whether a
  // live reading of the code is among them. Without a reading of the code:
  // false, nothing changed.
  bool KeepCategory(uint8_t code) override;
  // Keeps the readings of the code that are not phrase readings and share
  // an attribute with the set (an empty set matches every reading); false,
  // nothing changed, when none does.
  bool KeepReadingsWithAttributes(uint8_t code, const CAttributeSet& attributes) override;
  // Appends the other word's live readings, passing over a cross-reference
  // reading whose target entry text this word already has. False when an
  // append failed (the rest are not tried).
  bool MergeReadings(const CWordBodyBase& other) override;
  // True, nothing changed, when this word already has a reading with the
  // entry text and first coded text of the other's reading 0; otherwise
  // MergeReadings.
  bool MergeReadingsIfNew(const CWordBodyBase& other) override;
  // One live reading of the text: text, entry text and extra text, code 0,
  // mark 255.
  void ResetToText(const CRefString& text) override;
  bool AppendReading(const CEntryInfoHandle& reading) override;
  // Grows the list when the index is at or past the count (the readings
  // skipped over are empty).
  bool SetReading(uint8_t index, const CEntryInfoHandle& reading) override;
  // Stores the other word's reading (an empty one past its end).
  bool CopyReadingFrom(uint8_t index, const CWordBodyBase& other, uint8_t otherIndex) override;
  // Grows the list to the count with empty readings; never shrinks it.
  bool SetReadingCount(uint8_t count) override;
  uint8_t GetReadingCount() const override {
    return static_cast<uint8_t>(readings_.GetCount() & 0xFF);
  }
  CRefString GetEntryText() const override { return GetReading(0).GetEntryText(); }
  // Entry text of reading 0 in the word's language, folded to plain
  // letters and upper-cased.
  CRefString GetEntryKey() const override;
  CRefString GetReadingEntryText(uint8_t index) const override;
  uint8_t FindCategory(uint8_t code) const override;
  uint8_t FindFirstNonPhraseReading() const override;
  const CEntryInfoHandle& GetReading(uint8_t index) const override {
    return readings_.GetAt(index);
  }
  void SetReadingText(uint8_t index, const CRefString& text) override;
  void SetReadingCategory(uint8_t index, uint8_t code) override;
  void SetReadingMark(uint8_t index, uint8_t mark) override;
  void SetReadingFeatures(uint8_t index, const CFeatureVector& features) override;
  void SetReadingFeatureByte(uint8_t index, uint8_t byteNumber, uint8_t value) override;
  void SetReadingAttributes(uint8_t index, const CAttributeSet& attributes) override;
  // The extra text of reading i.
  void SetReadingString(uint8_t index, const CRefString& text) override;
  void SetReadingState(uint8_t index, uint8_t state) override;
  uint8_t GetReadingCategory(uint8_t index, bool phrasesAs11) const override;
  uint8_t GetReadingMark(uint8_t index) const override;
  CFeatureVector GetReadingFeatures(uint8_t index) const override;
  uint8_t GetReadingFeatureByte(uint8_t index, uint8_t byteNumber) const override;
  CAttributeSet GetReadingAttributes(uint8_t index) const override;
  CRefString GetReadingString(uint8_t index) const override;
  uint8_t GetReadingState(uint8_t index) const override;
  bool IsPhraseReading(uint8_t index) const override;
  // True for the all-ones set; otherwise whether the reading shares a bit
  // with the set.
  bool ReadingMatchesAttributes(uint8_t index, const CAttributeSet& attributes) const override;

  bool AssignReadingsFrom(const CWordBodyBase& source) override;
  const CWordBody* FindPlainWord() const override { return this; }
  bool ReserveReadings(uint8_t count) override {
    return count == 0 || readings_.Reserve(count - 1u);
  }

 protected:
  // Null, deleting `copy`, when the copy's reading list ran out of memory
  // on the way; otherwise `copy`.
  template <typename Body>
  Body* CheckedClone(Body* copy) const {
    if (copy != nullptr && copy->readings_.GetStatus() != 0 && readings_.GetStatus() == 0) {
      delete copy;
      return nullptr;
    }
    return copy;
  }

  bool HasReading(uint8_t index) const { return index < readings_.GetCount(); }
  // The reading at index made private to this word, ready to be changed;
  // null past the end or when no private copy could be made.
  CEntryInfoHandle* WritableReading(uint8_t index);
  // Stores a shared copy at index; refuses an index at the 8-bit ceiling.
  bool StoreReading(uint32_t index, const CEntryInfoHandle& reading);
  // MergeReadings for any word, asked reading by reading.
  bool MergeReadingsOf(const CWordBodyBase& other);
  // Some reading of this word has the entry text.
  bool HasEntryText(const CRefString& text) const;
  // Room for the readings held and `coming` more, within the ceiling.
  void ReserveForMerge(uint32_t coming);
  // Cuts the list to its first `count` readings; needs no memory.
  void TruncateReadings(uint32_t count);
  // Moves reading `from` down to `to` (shared), for the narrowing loops.
  void MoveReadingDown(uint32_t from, uint32_t to);

  // The reading list with its 8-bit ceiling.
  class CReadingList : public CEntryInfoHandleArray {
   public:
    bool Refuse() { return Fail(); }
  };

  CReadingList readings_;
  int32_t language_ = kLanguageNone;
  int32_t otherLanguage_ = kLanguageNone;
};
