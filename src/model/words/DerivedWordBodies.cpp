/*
 * Gives a word three richer bodies on top of the plain reading list: one that also carries
 * analysis texts and integer pairs, one that can single out a reading and answer for it, and one
 * whose whole readings can be copied, removed or replaced. The selection is a handle of its own
 * beside the list; while its entry text is non-empty, questions about text and category go to it,
 * otherwise they fall back to the list. Clearing runs from the derived class down through its
 * bases, so texts, pairs and selection go together with the readings.
 */
#include "model/words/DerivedWordBodies.h"

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"

// ---------------------------------------------------------------------------
// CAnalysedWordBody

CAnalysedWordBody::CAnalysedWordBody(const CAnalysedWordBody& other)
    : CWordBody(other), analysisText_(other.analysisText_), analysisText2_(other.analysisText2_) {
  // An empty list is not assigned, so the new list simply stays as its default constructor left
  // it.
  if (!other.pairs_.IsEmpty()) pairs_.Assign(other.pairs_);
}

CAnalysedWordBody::~CAnalysedWordBody() = default;

// A copy whose pair list ended in an error that this word's list does not have is deleted and null
// is returned, so a caller does not get a word with pairs missing.
CWordBodyBase* CAnalysedWordBody::Clone() const {
  return CheckedAnalysedClone(NewWordObject<CAnalysedWordBody>(*this));
}

void CAnalysedWordBody::ClearReadings() {
  CWordBody::ClearReadings();
  analysisText_.Empty();
  analysisText2_.Empty();
  pairs_.Clear();
}

bool CAnalysedWordBody::OnlyFirstReadingCategorised() const {
  for (uint8_t i = 1; i < GetReadingCount(); ++i) {
    if (GetReadingCategory(i, true) != kPosUnknown) return false;
  }
  return true;
}

PairStoreFailed CAnalysedWordBody::SetPair(uint32_t index, int32_t first, int32_t second) {
  pairs_.SetAt(index, first, second);
  // The result has the opposite sense of the bool that SetAt gives: true means the pair list
  // reports an error.
  return pairs_.GetStatus() != 0;
}

PairStoreFailed CAnalysedWordBody::AppendPair(int32_t first, int32_t second) {
  pairs_.Append(first, second);
  return pairs_.GetStatus() != 0;
}

// ---------------------------------------------------------------------------
// CResolvedWordBody

CResolvedWordBody::CResolvedWordBody(int32_t language, int32_t otherLanguage)
    : CAnalysedWordBody(language, otherLanguage) {
  ClearReadings();
}

CResolvedWordBody::CResolvedWordBody(const CResolvedWordBody& other)
    : CAnalysedWordBody(other), selected_(other.selected_) {}

CResolvedWordBody::~CResolvedWordBody() = default;

CWordBodyBase* CResolvedWordBody::Clone() const {
  return CheckedAnalysedClone(NewWordObject<CResolvedWordBody>(*this));
}

void CResolvedWordBody::ClearReadings() {
  CAnalysedWordBody::ClearReadings();
  // The selection keeps its own hold on a reading body. Without this release the word would go on
  // answering for a reading that is no longer in its list.
  selected_.ReleaseBody();
}

bool CResolvedWordBody::HasCategory(uint8_t code) const {
  if (HasSelection()) return selected_.GetCategory() == code;
  return CAnalysedWordBody::HasCategory(code);
}

CRefString CResolvedWordBody::GetEntryText() const {
  if (HasSelection()) return GetSelectedEntryText();
  return CAnalysedWordBody::GetEntryText();
}

CRefString CResolvedWordBody::GetSelectedEntryText() const {
  return HasSelection() ? selected_.GetEntryText() : CRefString();
}

CRefString CResolvedWordBody::GetReadingMatchText(uint8_t index) const {
  return GetReadingString(index);
}

void CResolvedWordBody::SetReadingState(uint8_t index, uint8_t state) {
  if (!HasReading(index)) return;
  // State 0 skips the comparison, so clearing a state works on the selected reading too. The base
  // version unshares the list's reading before writing, so the selection's own body is not
  // altered.
  if (state != 0 && GetReading(index).Equals(selected_)) return;
  CAnalysedWordBody::SetReadingState(index, state);
}

uint8_t CResolvedWordBody::GetCommonCategory() const {
  if (HasSelection()) return selected_.GetCategory();
  // With no readings this is 0, and so is the result. Codes 1, 11, 1 give 1, but 11, 1 gives 0,
  // because a phrase in first place makes 11 the common code.
  const uint8_t common = GetReadingCategory(0, true);
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    const uint8_t category = GetReadingCategory(i, true);
    if (category != kPosPhrase && category != common) return 0;
  }
  return common;
}

CAttributeSet CResolvedWordBody::GetSelectedAttributes() const {
  Touch();
  return selected_.GetAttributes();
}

CRefString CResolvedWordBody::GetSelectedReadingString() const {
  Touch();
  return selected_.GetExtraText();
}

bool CResolvedWordBody::IsSuffixReading(uint8_t index) const {
  return GetReading(index).GetFeatureSpecs().Contains("Suffix");
}

bool CResolvedWordBody::SelectByCategory(uint8_t code) {
  const bool german = GetLanguage() == kLanguageGerman;
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    // A German suffix reading is settled in this branch whatever its category code says: it is
    // either selected for the suffix code or passed over.
    if (german && IsSuffixReading(i)) {
      if (code != kPosSuffix) continue;
      SelectReading(i);
      return true;
    }
    // A German reading without the suffix feature must not match the suffix code through its
    // category alone.
    if (german && code == kPosSuffix) continue;
    if (!IsPhraseReading(i) && GetReadingCategory(i, false) == code) {
      SelectReading(i);
      return true;
    }
  }
  return false;
}

void CResolvedWordBody::SelectReading(uint8_t index) {
  const CEntryInfoHandle& reading = GetReading(index);
  // Compares body pointers, so choosing the reading already selected costs no assignment.
  if (reading.GetBody() == selected_.GetBody()) return;
  selected_ = reading;
}

bool CResolvedWordBody::SelectReadingByText(const CRefString& text) {
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    if (GetReadingMatchText(i).Compare(text, 0) == kCompareEqual) {
      SelectReading(i);
      return true;
    }
  }
  return false;
}

bool CResolvedWordBody::SelectReadingByTextAndCategory(const CRefString& text, uint8_t code) {
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    // Phrases count as 11 here, so a phrase reading is not found under its own word category.
    if (GetReadingCategory(i, true) == code &&
        GetReadingMatchText(i).Compare(text, 0) == kCompareEqual) {
      SelectReading(i);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// CEntryWordBody

CEntryWordBody::CEntryWordBody(int32_t language, int32_t otherLanguage)
    : CWordBody(language, otherLanguage) {
  ResetReadings();
}

CEntryWordBody::~CEntryWordBody() = default;

CWordBodyBase* CEntryWordBody::Clone() const {
  return CheckedClone(NewWordObject<CEntryWordBody>(*this));
}

void CEntryWordBody::RemoveReadingAt(uint8_t index) {
  if (index >= GetReadingCount()) return;
  readings_.RemoveAt(index);
}

void CEntryWordBody::SetExReadingDefaults(uint8_t index) {
  if (!HasReading(index)) return;
  CEntryInfoExHandle reading;
  // The first setter gives the handle its extended body.
  reading.SetRecordFlag(CEntryInfoBodyEx::kDefaultRecordFlag);
  // Still null means that no body could be made; leaving now keeps the old reading in place.
  if (reading.IsNull()) return;
  reading.SetRecordFlag2(CEntryInfoBodyEx::kDefaultRecordFlag2);
  reading.SetRecordValue2(0);
  reading.SetRecordValue(0);
  reading.SetRecordText(CRefString());
  // Stored last, so the list goes straight from the old reading to the finished new one.
  StoreReading(index, reading);
}
