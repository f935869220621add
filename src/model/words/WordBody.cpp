/*
 * Keeps a word's readings as a list of copy-on-write handles and provides the questions,
 * narrowing, merging and edits on it. The base class answers with neutral defaults, so a caller
 * may put an operation to a body that does not support it. Copied words share reading bodies; the
 * setters for one member go through WritableReading, which unshares the body first, while
 * appending and replacing go through StoreReading, which keeps the ceiling and reports the list's
 * status. Narrowing copies the kept readings towards the front and then cuts the tail, and merging
 * reserves room once before it appends.
 */
#include "model/words/WordBody.h"

#include "base/strings/LangString.h"
#include "base/core/NeverDestroyed.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"

// ---------------------------------------------------------------------------
// CWordBodyBase: the answers of a word that lacks what an operation serves.

CWordBodyBase::~CWordBodyBase() = default;
CWordBodyBase* CWordBodyBase::Clone() const { return nullptr; }
void CWordBodyBase::ClampReadingIndex(uint8_t&) const {}
void CWordBodyBase::CheckReadingIndex(uint8_t&) const {}
void CWordBodyBase::ClearReadings() {}
bool CWordBodyBase::HasAtReading() const { return false; }
bool CWordBodyBase::IsAtReading(uint8_t) const { return false; }
bool CWordBodyBase::HasCategory(uint8_t) const { return false; }
bool CWordBodyBase::IsEnglish() const { return false; }
int32_t CWordBodyBase::GetLanguage() const { return kLanguageNone; }
int32_t CWordBodyBase::GetOtherLanguage() const { return kLanguageNone; }
void CWordBodyBase::RemoveExcludedReadings() {}
bool CWordBodyBase::KeepCategory(uint8_t) { return false; }
bool CWordBodyBase::KeepReadingsWithAttributes(uint8_t, const CAttributeSet&) { return false; }
bool CWordBodyBase::MergeReadings(const CWordBodyBase&) { return false; }
bool CWordBodyBase::MergeReadingsIfNew(const CWordBodyBase&) { return false; }
void CWordBodyBase::ResetToText(const CRefString&) {}
bool CWordBodyBase::AppendReading(const CEntryInfoHandle&) { return false; }
bool CWordBodyBase::SetReading(uint8_t, const CEntryInfoHandle&) { return false; }
bool CWordBodyBase::CopyReadingFrom(uint8_t, const CWordBodyBase&, uint8_t) { return false; }
bool CWordBodyBase::SetReadingCount(uint8_t) { return false; }
uint8_t CWordBodyBase::GetReadingCount() const { return 0; }
CRefString CWordBodyBase::GetEntryText() const { return CRefString(); }
CRefString CWordBodyBase::GetEntryKey() const { return CRefString(); }
CRefString CWordBodyBase::GetSelectedEntryText() const { return CRefString(); }
CRefString CWordBodyBase::GetReadingEntryText(uint8_t) const { return CRefString(); }
uint8_t CWordBodyBase::FindCategory(uint8_t) const { return 0; }
uint8_t CWordBodyBase::FindFirstNonPhraseReading() const { return 0; }
// Returned by reference, so the empty reading has to be an object that outlives the call.
const CEntryInfoHandle& CWordBodyBase::GetReading(uint8_t) const { return GetEmptyEntryReading(); }
CRefString CWordBodyBase::GetReadingMatchText(uint8_t) const { return CRefString(); }
void CWordBodyBase::SetReadingText(uint8_t, const CRefString&) {}
void CWordBodyBase::SetReadingCategory(uint8_t, uint8_t) {}
void CWordBodyBase::SetReadingMark(uint8_t, uint8_t) {}
void CWordBodyBase::SetReadingFeatures(uint8_t, const CFeatureVector&) {}
void CWordBodyBase::SetReadingFeatureByte(uint8_t, uint8_t, uint8_t) {}
void CWordBodyBase::SetReadingAttributes(uint8_t, const CAttributeSet&) {}
void CWordBodyBase::SetReadingString(uint8_t, const CRefString&) {}
void CWordBodyBase::SetReadingState(uint8_t, uint8_t) {}
uint8_t CWordBodyBase::GetReadingCategory(uint8_t, bool) const { return 0; }
uint8_t CWordBodyBase::GetReadingMark(uint8_t) const { return 0; }
CFeatureVector CWordBodyBase::GetReadingFeatures(uint8_t) const { return CFeatureVector(); }
uint8_t CWordBodyBase::GetReadingFeatureByte(uint8_t, uint8_t) const { return 0; }
CAttributeSet CWordBodyBase::GetReadingAttributes(uint8_t) const { return CAttributeSet(); }
CRefString CWordBodyBase::GetReadingString(uint8_t) const { return CRefString(); }
uint8_t CWordBodyBase::GetReadingState(uint8_t) const { return 0; }
bool CWordBodyBase::IsPhraseReading(uint8_t) const { return false; }
bool CWordBodyBase::ReadingMatchesAttributes(uint8_t, const CAttributeSet&) const { return false; }
uint8_t CWordBodyBase::GetCommonCategory() const { return 0; }
CAttributeSet CWordBodyBase::GetSelectedAttributes() const { return CAttributeSet(); }
CRefString CWordBodyBase::GetSelectedReadingString() const { return CRefString(); }
bool CWordBodyBase::OnlyFirstReadingCategorised() const { return false; }
void CWordBodyBase::SetAnalysisText(const CRefString&) {}
CRefString CWordBodyBase::GetAnalysisText() const { return CRefString(); }
void CWordBodyBase::SetAnalysisText2(const CRefString&) {}
bool CWordBodyBase::HasAnalysisText2() const { return false; }
CRefString CWordBodyBase::GetAnalysisText2() const { return CRefString(); }
int32_t CWordBodyBase::GetPairCount() const { return 0; }
SIntPair CWordBodyBase::GetPair(uint32_t) const { return SIntPair(); }
// False means no failure here, since PairStoreFailed is true on failure; the pair itself is not
// kept.
PairStoreFailed CWordBodyBase::SetPair(uint32_t, int32_t, int32_t) { return false; }
PairStoreFailed CWordBodyBase::AppendPair(int32_t, int32_t) { return false; }
bool CWordBodyBase::SelectByCategory(uint8_t) { return false; }
void CWordBodyBase::SelectReading(uint8_t) {}
bool CWordBodyBase::SelectReadingByText(const CRefString&) { return false; }
bool CWordBodyBase::SelectReadingByTextAndCategory(const CRefString&, uint8_t) { return false; }
CEntryInfoHandle CWordBodyBase::GetSelectedReading() const { return CEntryInfoHandle(); }
bool CWordBodyBase::HasSelection() const { return false; }
bool CWordBodyBase::QueryExtra() const { return false; }
void CWordBodyBase::ResetReadings() {}
void CWordBodyBase::CopyReadingsFrom(const CWordBodyBase&) {}
void CWordBodyBase::CopyReadingsTo(CWordBodyBase&) const {}
void CWordBodyBase::RemoveReadingAt(uint8_t) {}
void CWordBodyBase::SetExReadingDefaults(uint8_t) {}
int32_t CWordBodyBase::QueryExtraCount() const { return 0; }
bool CWordBodyBase::AssignReadingsFrom(const CWordBodyBase&) { return false; }
bool CWordBodyBase::ReserveReadings(uint8_t) { return false; }
// Null sends MergeReadings down its general path, which reads the other word through virtual
// calls.
const CWordBody* CWordBodyBase::FindPlainWord() const { return nullptr; }

// ---------------------------------------------------------------------------
// CWordBody: lifetime and list helpers.

const CWordBody& CWordBody::Empty() {
  // Built on the first call and then shared by all callers; it is not destroyed at program exit,
  // so references to it stay valid during shutdown.
  static const CNeverDestroyed<CWordBody> empty;
  return empty.Get();
}

CWordBody::CWordBody(const CWordBody& other)
    : CWordBodyBase(other), language_(other.language_), otherLanguage_(other.otherLanguage_) {
  // Copies handles, not reading bodies: both words share each body until one of them changes it
  // through a setter.
  if (!other.readings_.IsEmpty()) readings_.Assign(other.readings_);
}

CWordBody::~CWordBody() = default;

CWordBodyBase* CWordBody::Clone() const { return CheckedClone(NewWordObject<CWordBody>(*this)); }

// The gate for changes to a single reading. Null stands for an index past the end as well as for a
// body that could not be made private, so a setter that gets null leaves the reading alone.
// Writing to a reading without passing here would change it in other words that share its body.
CEntryInfoHandle* CWordBody::WritableReading(uint8_t index) {
  if (!HasReading(index)) return nullptr;
  CEntryInfoHandle& reading = readings_.ItemAt(index);
  return reading.MakeUnique() != nullptr ? &reading : nullptr;
}

bool CWordBody::StoreReading(uint32_t index, const CEntryInfoHandle& reading) {
  // The ceiling is checked before the list can grow. An index equal to the count appends, and a
  // larger one below the ceiling makes the list grow up to it.
  if (index >= kMaxReadings) return readings_.Refuse();
  readings_.SetAt(index, reading);
  return readings_.GetStatus() == 0;
}

// Cuts from the end, so the readings that stay do not have to move. A count at or above the
// present one changes nothing, except that 0 always clears.
void CWordBody::TruncateReadings(uint32_t count) {
  if (count == 0) {
    readings_.Clear();
    return;
  }
  while (readings_.GetCount() > count) readings_.RemoveAt(readings_.GetCount() - 1);
}

// Requires to <= from. The handle is copied and the source place keeps its own, so a caller must
// truncate afterwards: to keep readings 0 and 2 of three, 2 is copied to place 1 and the list is
// cut to two.
void CWordBody::MoveReadingDown(uint32_t from, uint32_t to) {
  if (from != to) readings_.ItemAt(to) = readings_.GetAt(from);
}

bool CWordBody::AssignReadingsFrom(const CWordBodyBase& source) {
  // Without this test the Clear below would empty the source as well.
  if (&source == this) return readings_.GetStatus() == 0;
  // Gather first: the source may share reading bodies with this list, and
  // its count is 8-bit, so the copy stays within the ceiling.
  const uint8_t count = source.GetReadingCount();
  // The old readings go before room is made, so a failure leaves this word without them.
  readings_.Clear();
  // A count of 0 must not reach the subtraction, which is unsigned and would wrap to a huge
  // number.
  if (count != 0 && !readings_.Reserve(count - 1u)) return false;
  for (uint8_t i = 0; i < count; ++i) readings_.SetAt(i, source.GetReading(i));
  return readings_.GetStatus() == 0;
}

// ---------------------------------------------------------------------------
// Questions about the readings.

bool CWordBody::HasAtReading() const {
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    if (IsAtReading(i)) return true;
  }
  return false;
}

bool CWordBody::IsAtReading(uint8_t index) const {
  return IsCrossReferenceReading(GetReading(index));
}

bool CWordBody::HasCategory(uint8_t code) const {
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    const CEntryInfoHandle& reading = GetReading(i);
    // The :: picks the free function; without it the member of the same name, which takes an
    // index, would be found. Phrase readings are passed over, so unlike FindCategory this does not
    // find them under code 11. The state is not looked at, so excluded readings count too.
    if (!::IsPhraseReading(reading) && reading.GetCategory() == code) return true;
  }
  return false;
}

bool CWordBody::IsEnglish() const { return language_ == kLanguageEnglish; }

CRefString CWordBody::GetEntryKey() const {
  if (readings_.IsEmpty()) return CRefString();
  // Reads the first reading directly rather than through the virtual GetEntryText, so a selection
  // in a derived body does not affect the key.
  CLangString key(GetReading(0).GetEntryText(), language_);
  key.FoldToPlainLetters();
  CRefString text = key.GetText();
  text.MakeUpper();
  return text;
}

CRefString CWordBody::GetReadingEntryText(uint8_t index) const {
  return HasReading(index) ? GetReading(index).GetEntryText() : CRefString();
}

uint8_t CWordBody::FindCategory(uint8_t code) const {
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    // Phrase readings show up as 11, so asking for kPosPhrase finds the first of them, and asking
    // for a word category skips them.
    if (GetReadingCategory(i, true) == code) return i;
  }
  return kNoReading;
}

uint8_t CWordBody::FindFirstNonPhraseReading() const {
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    if (!IsPhraseReading(i)) return i;
  }
  return kNoReading;
}

uint8_t CWordBody::GetReadingCategory(uint8_t index, bool phrasesAs11) const {
  if (!HasReading(index)) return 0;
  // Asked for every reading again and again: the body is read directly,
  // as the reading's own GetCategory and IsPhraseReading would read it.
  const CInfoBody* body = GetReading(index).GetBody();
  if (body == nullptr) return 0;
  // The phrase test has to come before the word info: a phrase reading may carry a word category
  // as well, and that one is answered only when phrasesAs11 is false.
  if (phrasesAs11 && body->HasPhraseKey()) return kPosPhrase;
  const CWordInfoBody* info = body->FindWordInfo();
  return info != nullptr ? info->Category() : 0;
}

uint8_t CWordBody::GetReadingMark(uint8_t index) const {
  return HasReading(index) ? GetReading(index).GetMark() : 0;
}

CFeatureVector CWordBody::GetReadingFeatures(uint8_t index) const {
  return HasReading(index) ? GetReading(index).GetFeatures() : CFeatureVector();
}

uint8_t CWordBody::GetReadingFeatureByte(uint8_t index, uint8_t byteNumber) const {
  return HasReading(index) ? GetReading(index).GetFeatures().GetByte(byteNumber) : 0;
}

CAttributeSet CWordBody::GetReadingAttributes(uint8_t index) const {
  return HasReading(index) ? GetReading(index).GetAttributes() : CAttributeSet();
}

CRefString CWordBody::GetReadingString(uint8_t index) const {
  return HasReading(index) ? GetReading(index).GetExtraText() : CRefString();
}

uint8_t CWordBody::GetReadingState(uint8_t index) const {
  return HasReading(index) ? GetReading(index).GetState() : 0;
}

bool CWordBody::IsPhraseReading(uint8_t index) const {
  return HasReading(index) && ::IsPhraseReading(GetReading(index));
}

bool CWordBody::ReadingMatchesAttributes(uint8_t index, const CAttributeSet& attributes) const {
  if (!HasReading(index)) return false;
  // The full mask means no restriction. It needs its own test because a reading with an empty
  // attribute set has no bit in common with any mask.
  if (attributes.GetMask() == 0xFFFFFFFFu) return true;
  return GetReading(index).GetAttributes().Intersects(attributes);
}

// ---------------------------------------------------------------------------
// Narrowing and merging.

void CWordBody::RemoveExcludedReadings() {
  // The write position never passes the read position, so a reading is examined before its place
  // can be overwritten. With the middle one of three excluded, reading 2 goes to place 1 and the
  // count becomes 2.
  uint32_t kept = 0;
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    if (GetReadingState(i) == kReadingExcluded) continue;
    MoveReadingDown(i, kept++);
  }
  TruncateReadings(kept);
}

bool CWordBody::KeepCategory(uint8_t code) {
  // A first pass without changes: if no ordinary reading has the code, whatever its state, the
  // list is left as it was.
  bool found = false;
  for (uint8_t i = 0; i < GetReadingCount() && !found; ++i) {
    found = !IsPhraseReading(i) && GetReadingCategory(i, true) == code;
  }
  if (!found) return false;

  uint32_t kept = 0;
  bool liveOfCode = false;
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    // Any non-zero state drops the reading here, while RemoveExcludedReadings drops only
    // kReadingExcluded.
    if (GetReadingState(i) != 0) continue;
    const uint8_t category = GetReadingCategory(i, true);
    // Live phrase readings stay beside those of the code. For code 1, a live 1, a live 4, a phrase
    // and an excluded 1 leave the first and the phrase, and the result is true.
    if (category != kPosPhrase && category != code) continue;
    // Asked again with false to see a phrase's own category; the call above reported it as 11 and
    // hid this value.
    if (GetReadingCategory(i, false) == kNoReading) continue;
    if (category == code) liveOfCode = true;
    MoveReadingDown(i, kept++);
  }
  // Cut even when nothing of the code is left live: otherwise the moved
  // readings would stand twice in the list.
  TruncateReadings(kept);
  // False can therefore come with a shortened list: when the only readings of the code had a
  // non-zero state, just the live phrases remain.
  return liveOfCode;
}

bool CWordBody::KeepReadingsWithAttributes(uint8_t code, const CAttributeSet& attributes) {
  // An empty set from the caller means any attributes, so it becomes the full mask that
  // ReadingMatchesAttributes accepts outright.
  const CAttributeSet wanted = attributes.GetMask() == 0 ? CAttributeSet(0xFFFFFFFFu) : attributes;
  uint32_t kept = 0;
  for (uint8_t i = 0; i < GetReadingCount(); ++i) {
    // The separate phrase test matters for code 11: phrase readings are reported with that code
    // and would otherwise be kept. States are not checked here.
    if (GetReadingCategory(i, true) != code || IsPhraseReading(i) ||
        !ReadingMatchesAttributes(i, wanted)) {
      continue;
    }
    MoveReadingDown(i, kept++);
  }
  // Nothing has been moved when nothing was kept, so the list is still whole and the caller can go
  // on with it.
  if (kept == 0) return false;
  TruncateReadings(kept);
  return true;
}

bool CWordBody::MergeReadings(const CWordBodyBase& other) {
  // A plain word's list is read in place, without a virtual call per
  // reading; a word merged into itself takes the general way, which reads
  // the list it grows by index.
  const CWordBody* plain = other.FindPlainWord();
  if (plain == nullptr || plain == this) return MergeReadingsOf(other);
  const CReadingList& theirs = plain->readings_;
  const uint8_t otherCount = plain->GetReadingCount();
  bool reserved = false;
  for (uint8_t i = 0; i < otherCount; ++i) {
    const CEntryInfoHandle& reading = theirs.GetAt(i);
    if (reading.GetState() != 0) continue;
    // Mid(1, ...) drops the first character of the extra text. If the rest is "go" and this word
    // already has a reading with entry text "go", the cross-reference adds nothing and is skipped.
    // Readings appended earlier in this loop count too, so the order of the other list matters.
    if (IsCrossReferenceReading(reading) && HasEntryText(reading.GetExtraText().Mid(1, 0xFFFF))) {
      continue;
    }
    // Put off until a reading really has to be added, so a merge that skips everything allocates
    // nothing. If the first two of five are skipped, room is asked for the remaining three.
    if (!reserved) {
      ReserveForMerge(otherCount - i);
      reserved = true;
    }
    // A failure ends the merge, but the readings appended before it stay in the list.
    if (!StoreReading(readings_.GetCount(), reading)) return false;
  }
  return true;
}

// The same merge through the virtual interface. It must skip the same readings as the direct loop
// in MergeReadings, so a change to the conditions belongs in both.
bool CWordBody::MergeReadingsOf(const CWordBodyBase& other) {
  // Counted once: merging a word into itself must not chase its own
  // appends. For any other word the count does not change on the way.
  const uint8_t otherCount = other.GetReadingCount();
  bool reserved = false;
  for (uint8_t i = 0; i < otherCount; ++i) {
    if (other.IsAtReading(i) && HasEntryText(other.GetReadingString(i).Mid(1, 0xFFFF))) continue;
    if (other.GetReadingState(i) != 0) continue;
    if (!reserved) {
      ReserveForMerge(otherCount - i);
      reserved = true;
    }
    // Storing at the current count appends; the count is read afresh for each reading because the
    // list grows.
    if (!CopyReadingFrom(GetReadingCount(), other, i)) return false;
  }
  return true;
}

bool CWordBody::HasEntryText(const CRefString& text) const {
  for (uint8_t j = 0; j < GetReadingCount(); ++j) {
    if (GetReadingEntryText(j).Compare(text, 0) == kCompareEqual) return true;
  }
  return false;
}

void CWordBody::ReserveForMerge(uint32_t coming) {
  // Room for every reading that may still come, taken at the first append;
  // a failure shows in the list's status and fails the append.
  const uint32_t most = GetReadingCount() + coming;
  // Limited before the cast to eight bits: 200 readings with 100 to come make 300, which would
  // otherwise turn into 44.
  const auto room = static_cast<uint8_t>(most < kMaxReadings ? most : kMaxReadings);
  static_cast<void>(ReserveReadings(room));
}

namespace {
// The text of the first coded text of a reading; empty when it has none.
CRefString FirstCodedText(const CEntryInfoHandle& reading) {
  // A copy shares the body; the coded texts are reached in place, so
  // nothing is unshared or created.
  CEntryInfoHandle view(reading);
  // Returned by value, so the text outlives the local handle.
  return view.CodedTextsRef().GetAt(0).text;
}
}  // namespace

// Only the other word's first reading decides. When some reading here has both the same entry text
// and the same first coded text, the whole merge is skipped, including the other word's later
// readings.
bool CWordBody::MergeReadingsIfNew(const CWordBodyBase& other) {
  const CRefString entryText = other.GetReadingEntryText(0);
  const CRefString codedText = FirstCodedText(other.GetReading(0));
  for (uint8_t j = 0; j < GetReadingCount(); ++j) {
    if (GetReadingEntryText(j).Compare(entryText, 0) == kCompareEqual &&
        FirstCodedText(GetReading(j)).Compare(codedText, 0) == kCompareEqual) {
      // True means that nothing failed, not that something was added.
      return true;
    }
  }
  return MergeReadings(other);
}

void CWordBody::ResetToText(const CRefString& text) {
  // Cleared first so that the new reading lands at index 0. The append's result is not passed on:
  // if it fails, the word is left without readings and the list's status tells of it.
  readings_.Clear();
  AppendReading(MakeEntryInfoHandle(text, 0, 255, GetZeroFeatureVector(), CAttributeSet(), text,
                                    CRefString(), CRefString()));
}

// ---------------------------------------------------------------------------
// Storing whole readings.

bool CWordBody::AppendReading(const CEntryInfoHandle& reading) {
  return StoreReading(readings_.GetCount(), reading);
}

// Replaces the whole handle, so other words that share the old body are not touched. An index past
// the end makes the list grow.
bool CWordBody::SetReading(uint8_t index, const CEntryInfoHandle& reading) {
  return StoreReading(index, reading);
}

// Both words share the reading's body afterwards; a later setter on either one separates them.
bool CWordBody::CopyReadingFrom(uint8_t index, const CWordBodyBase& other, uint8_t otherIndex) {
  return StoreReading(index, other.GetReading(otherIndex));
}

bool CWordBody::SetReadingCount(uint8_t count) {
  // Only grows the list; a smaller count removes nothing. Going from 2 to 5 stores an empty
  // reading at index 4. The subtraction cannot wrap, because count is above the present count and
  // so at least 1.
  if (GetReadingCount() < count) return StoreReading(count - 1u, CEntryInfoHandle());
  return readings_.GetStatus() == 0;
}

// ---------------------------------------------------------------------------
// Changing members of one reading. Each makes the reading private first, so
// other words that share it keep theirs.

void CWordBody::SetReadingText(uint8_t index, const CRefString& text) {
  // The pointer is null for a bad index or when memory runs out, and the change is then dropped
  // without a report; the setters below work the same way.
  if (CEntryInfoHandle* reading = WritableReading(index)) reading->TextRef() = text;
}

void CWordBody::SetReadingCategory(uint8_t index, uint8_t code) {
  if (CEntryInfoHandle* reading = WritableReading(index)) reading->CategoryRef() = code;
}

void CWordBody::SetReadingMark(uint8_t index, uint8_t mark) {
  if (CEntryInfoHandle* reading = WritableReading(index)) reading->MarkRef() = mark;
}

void CWordBody::SetReadingFeatures(uint8_t index, const CFeatureVector& features) {
  if (CEntryInfoHandle* reading = WritableReading(index)) reading->FeaturesRef() = features;
}

void CWordBody::SetReadingFeatureByte(uint8_t index, uint8_t byteNumber, uint8_t value) {
  if (CEntryInfoHandle* reading = WritableReading(index)) {
    // Changes one byte in place and leaves the other features of the reading as they were.
    reading->FeaturesRef().SetByte(byteNumber, value);
  }
}

void CWordBody::SetReadingAttributes(uint8_t index, const CAttributeSet& attributes) {
  if (CEntryInfoHandle* reading = WritableReading(index)) reading->AttributesRef() = attributes;
}

void CWordBody::SetReadingString(uint8_t index, const CRefString& text) {
  CEntryInfoHandle* reading = WritableReading(index);
  // Past this point the body is already private to this word, so the second MakeUnique serves to
  // reach the body itself, not to separate it again.
  if (reading == nullptr) return;
  // The reading interface has no setter for the extra text; the body of an
  // entry reading does. A CEntryInfoHandle only ever holds an entry body.
  static_cast<CEntryInfoBody*>(reading->MakeUnique())->SetExtraText(text);
}

void CWordBody::SetReadingState(uint8_t index, uint8_t state) {
  // CResolvedWordBody puts its own check in front of this to protect the selected reading, and
  // then relies on the unsharing done here.
  if (CEntryInfoHandle* reading = WritableReading(index)) reading->SetState(state);
}
