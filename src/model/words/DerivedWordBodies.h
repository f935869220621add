// The word bodies beyond the plain word (WordBody.h):
// - CAnalysedWordBody, a word of the source analysis: the texts the word
//   analyser worked on and a list of integer pairs the analysis records
//   with the word each time it merges a split piece into it;
// - CResolvedWordBody, an analysed word with one selected reading, for
//   which the word then answers (entry text, part of speech, attributes);
// - CEntryWordBody, the look-up result of the dictionary files, which can
//   replace, copy and remove whole readings.
// and CIntPairArray, the growable array of integer pairs.
//
// The bodies follow the rules of WordBody.h: Clone copies everything (the
// readings and the selected reading shared) and answers null when memory
// runs out; out-of-range reading indexes read defaults and change nothing.
// The pair list reports memory exhaustion through its status (3000) and
// keeps the pairs it had; SetPair and AppendPair answer true on FAILURE.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/words/WordBody.h"

// Integer pairs in the growable array scheme of base/Arrays.h. A value:
// copies copy the pairs. Reads past the end answer the shared zero pair.
class CIntPairArray : public CGrowableArray<SIntPair> {
 public:
  // Frees the block; the status stays.
  void Clear() { RemoveAll(); }
  // Stores the pair at the end; false (status 3000, nothing stored) when
  // no room could be made.
  bool Append(int32_t first, int32_t second) { return Add(SIntPair{first, second}); }
  // Stores the pair at index, the count growing to index + 1 when smaller;
  // the pairs skipped over are (0, 0).
  bool SetAt(uint32_t index, int32_t first, int32_t second) {
    return SetAtGrow(index, SIntPair{first, second});
  }
};

class CAnalysedWordBody : public CWordBody {
 public:
  // No readings, no pairs, empty texts, both languages 999.
  CAnalysedWordBody() = default;
  // What Clone builds on: the plain copy plus the pairs and both texts.
  CAnalysedWordBody(const CAnalysedWordBody& other);

  ~CAnalysedWordBody() override;
  CWordBodyBase* Clone() const override;
  // Also empties both texts and the pairs.
  void ClearReadings() override;
  // True when no reading from index 1 on has a part of speech (code 0,
  // phrases counted as 11); so true for zero or one reading.
  bool OnlyFirstReadingCategorised() const override;
  void SetAnalysisText(const CRefString& text) override { analysisText_ = text; }
  CRefString GetAnalysisText() const override { return analysisText_; }
  void SetAnalysisText2(const CRefString& text) override { analysisText2_ = text; }
  bool HasAnalysisText2() const override { return !analysisText2_.IsEmpty(); }
  CRefString GetAnalysisText2() const override { return analysisText2_; }
  int32_t GetPairCount() const override { return static_cast<int32_t>(pairs_.GetCount()); }
  // (0, 0) past the end.
  SIntPair GetPair(uint32_t index) const override { return pairs_.GetAt(index); }
  // True on FAILURE: the pair list's status is not 0 afterwards.
  PairStoreFailed SetPair(uint32_t index, int32_t first, int32_t second) override;
  PairStoreFailed AppendPair(int32_t first, int32_t second) override;

  const CIntPairArray& GetPairs() const { return pairs_; }

 protected:
  // With the language pair, for the resolved word.
  CAnalysedWordBody(int32_t language, int32_t otherLanguage)
      : CWordBody(language, otherLanguage) {}
  // As CWordBody::CheckedClone, for the pair list too.
  template <typename Body>
  Body* CheckedAnalysedClone(Body* copy) const {
    copy = CheckedClone(copy);
    if (copy != nullptr && copy->pairs_.GetStatus() != 0 && pairs_.GetStatus() == 0) {
      delete copy;
      return nullptr;
    }
    return copy;
  }

 private:
  CIntPairArray pairs_;
  CRefString analysisText_;
  CRefString analysisText2_;
};

class CResolvedWordBody : public CAnalysedWordBody {
 public:
  // No selection.
  CResolvedWordBody() = default;
  CResolvedWordBody(int32_t language, int32_t otherLanguage);
  // What Clone builds on: the analysed copy plus the selection (shared).
  CResolvedWordBody(const CResolvedWordBody& other);

  ~CResolvedWordBody() override;
  CWordBodyBase* Clone() const override;
  // Also drops the selection.
  void ClearReadings() override;
  // With a selection: the selected reading's code; otherwise as plain.
  bool HasCategory(uint8_t code) const override;
  // With a selection: the selected reading's entry text; otherwise that of
  // reading 0.
  CRefString GetEntryText() const override;
  CRefString GetSelectedEntryText() const override;
  // The extra text of reading i.
  CRefString GetReadingMatchText(uint8_t index) const override;
  // A non-zero state is not set on a reading equal to the selected one, so
  // the selection is never excluded; state 0 is always set.
  void SetReadingState(uint8_t index, uint8_t state) override;
  // With a selection its code; otherwise the code of reading 0 when every
  // reading has that code or is a phrase reading, else 0.
  uint8_t GetCommonCategory() const override;
  CAttributeSet GetSelectedAttributes() const override;
  CRefString GetSelectedReadingString() const override;
  // Selects the first reading that is not a phrase reading and has the
  // code. German words tell suffix readings ("Suffix" among the feature
  // specs) apart: code 16 selects the first of them, any other code passes
  // over them. False, the selection unchanged, when none qualifies.
  bool SelectByCategory(uint8_t code) override;
  // Selects reading i; an index past the end selects the empty reading,
  // which drops the selection.
  void SelectReading(uint8_t index) override;
  // The first reading whose match text equals the text exactly.
  bool SelectReadingByText(const CRefString& text) override;
  bool SelectReadingByTextAndCategory(const CRefString& text, uint8_t code) override;
  // A copy of the selected reading (shared body, same status).
  CEntryInfoHandle GetSelectedReading() const override { return selected_; }
  // The selected reading has a non-empty entry text.
  bool HasSelection() const override { return !selected_.GetEntryText().IsEmpty(); }

 private:
  bool IsSuffixReading(uint8_t index) const;

  CEntryInfoHandle selected_;
};

class CEntryWordBody : public CWordBody {
 public:
  CEntryWordBody() = default;
  CEntryWordBody(int32_t language, int32_t otherLanguage);
  CEntryWordBody(const CEntryWordBody& other) = default;

  ~CEntryWordBody() override;
  CWordBodyBase* Clone() const override;
  void ResetReadings() override { readings_.Clear(); }
  // This reading list becomes a copy of the other's (readings shared).
  void CopyReadingsFrom(const CWordBodyBase& other) override { AssignReadingsFrom(other); }
  // The other's reading list becomes a copy of this one's, in the other
  // body itself.
  void CopyReadingsTo(CWordBodyBase& other) const override { other.AssignReadingsFrom(*this); }
  // Later readings move down one place; an index past the end does nothing.
  void RemoveReadingAt(uint8_t index) override;
  // Reading i becomes a new extended entry reading with record flag '*',
  // record flag 2 '1', both record values 0 and an empty record text. An
  // index past the end, or no memory for the reading, changes nothing.
  void SetExReadingDefaults(uint8_t index) override;
};
