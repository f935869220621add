/*
 * Forwards word operations to a reference-counted body that several handles can share. A read asks
 * the body directly, or answers a fixed default when body_ is null, so a handle without a body is
 * a valid word with no readings. A change such as SetReading first calls MakeUnique, which creates
 * a missing body through the class's own CreateBody or clones a shared one, and answers null when
 * memory runs out. The concrete handle classes near the end choose which body class that is.
 * AddWordReadings and AssignFromWord build on these operations to combine or convert whole words.
 */
#include "model/words/WordHandle.h"

#include "base/core/NeverDestroyed.h"
#include "model/reading/ReadingBodies.h"
#include "model/words/DerivedWordBodies.h"

CWordHandleRoot::~CWordHandleRoot() = default;

// ---------------------------------------------------------------------------
// CWordHandle: lifetime and copy on write.

CWordHandle::CWordHandle(const CWordHandle& other)
    : CWordHandleRoot(other), status_(other.status_), body_(other.body_) {
  // The copy shares the body, so it costs one count and no memory; the two words part only when
  // one of them is changed through MakeUnique.
  if (body_ != nullptr) body_->AddRef();
}

CWordHandle::~CWordHandle() { CWordHandle::ReleaseBody(); }

// Gives up this handle's one reference and deletes the body if that was the last. Setting body_ to
// null makes a second call do nothing, which the destructor and AdoptBody rely on. status_ is left
// as it was.
void CWordHandle::ReleaseBody() {
  if (body_ == nullptr) return;
  if (body_->DropRef() == 0) delete body_;
  body_ = nullptr;
}

// Answers a body that this handle alone holds, ready to be changed, or null when none could be
// made. A success does not reset status_, so an earlier failure stays visible there.
CWordBodyBase* CWordHandle::MakeUnique() {
  if (body_ == nullptr) {
    CreateBody();
    // CreateBody reports failure only by leaving body_ null; the status is recorded here for the
    // handle classes alike.
    if (body_ == nullptr) status_ = kStatusOutOfMemory;
    return body_;
  }
  // A count of 1 means no other handle can see the change, so the body is written without copying.
  // With a count of 2, the copy made below starts at 1 and the old body drops to 1.
  if (body_->GetRefCount() == 1) return body_;
  // The count is above 1 here, so the DropRef below cannot reach 0 and needs no delete.
  CWordBodyBase* copy = body_->Clone();
  // The old body keeps its other holders either way; this handle lets go.
  body_->DropRef();
  body_ = copy;
  // After a failed Clone the handle holds no body at all: later reads answer the defaults, and the
  // next change starts from a fresh default body.
  if (body_ == nullptr) status_ = kStatusOutOfMemory;
  return body_;
}

// Makes this handle a further holder of the other's body and takes over its status. The status is
// copied before the early return because two handles on one body can still differ in status.
void CWordHandle::ShareFrom(const CWordHandle& other) {
  status_ = other.status_;
  if (body_ == other.body_) return;
  // Take the new reference first: releasing ours could otherwise free a
  // body the other handle reaches only through us.
  CWordBodyBase* body = other.body_;
  if (body != nullptr) body->AddRef();
  ReleaseBody();
  body_ = body;
}

// Takes over the reference the caller holds and adds none: a new body already starts at count 1.
// Pass null to leave the handle empty. Never pass the body this handle already holds, since the
// release would drop the very reference being adopted.
void CWordHandle::AdoptBody(CWordBodyBase* body) {
  ReleaseBody();
  body_ = body;
}

// ---------------------------------------------------------------------------
// Forwarding. Reads ask the body when there is one; changes unshare first.

void CWordHandle::Touch() const {
  if (body_) body_->Touch();
}
// Without a body the index is left unchanged, whereas a plain word with an empty list would set it
// to 0.
void CWordHandle::ClampReadingIndex(uint8_t& index) const {
  if (body_) body_->ClampReadingIndex(index);
}
void CWordHandle::CheckReadingIndex(uint8_t& index) const {
  if (body_) body_->CheckReadingIndex(index);
}
// When the body is shared, the private copy is cleared and the other holders keep their readings.
void CWordHandle::ClearReadings() {
  if (CWordBodyBase* body = MakeUnique()) body->ClearReadings();
}
bool CWordHandle::HasAtReading() const { return body_ && body_->HasAtReading(); }
bool CWordHandle::IsAtReading(uint8_t index) const { return body_ && body_->IsAtReading(index); }
bool CWordHandle::HasCategory(uint8_t code) const { return body_ && body_->HasCategory(code); }
bool CWordHandle::IsEnglish() const { return body_ && body_->IsEnglish(); }
// A word without a body reads as kLanguageNone, the same answer a default CWordBody gives, so
// creating a body on the first change does not alter the language.
int32_t CWordHandle::GetLanguage() const {
  return body_ ? body_->GetLanguage() : kLanguageNone;
}
int32_t CWordHandle::GetOtherLanguage() const {
  return body_ ? body_->GetOtherLanguage() : kLanguageNone;
}
void CWordHandle::RemoveExcludedReadings() {
  if (body_) body_->RemoveExcludedReadings();
}
// The body is made private before the answer is known, so a call that answers false may still have
// cloned or created one. False also covers running out of memory.
bool CWordHandle::KeepCategory(uint8_t code) {
  CWordBodyBase* body = MakeUnique();
  return body && body->KeepCategory(code);
}
bool CWordHandle::KeepReadingsWithAttributes(uint8_t code, const CAttributeSet& attributes) {
  CWordBodyBase* body = MakeUnique();
  return body && body->KeepReadingsWithAttributes(code, attributes);
}
// The other word's body is looked up only after MakeUnique: when the two
// handles shared a body, this one now has its own copy.
bool CWordHandle::MergeReadings(const CWordHandle& other) {
  CWordBodyBase* body = MakeUnique();
  return body && body->MergeReadings(BodyOf(other));
}
bool CWordHandle::MergeReadingsIfNew(const CWordHandle& other) {
  CWordBodyBase* body = MakeUnique();
  return body && body->MergeReadingsIfNew(BodyOf(other));
}
void CWordHandle::ResetToText(const CRefString& text) {
  if (CWordBodyBase* body = MakeUnique()) body->ResetToText(text);
}
bool CWordHandle::ReserveReadings(uint8_t count) {
  CWordBodyBase* body = MakeUnique();
  return body != nullptr && body->ReserveReadings(count);
}
bool CWordHandle::AppendReading(const CEntryInfoHandle& reading) {
  CWordBodyBase* body = MakeUnique();
  return body && body->AppendReading(reading);
}
bool CWordHandle::SetReading(uint8_t index, const CEntryInfoHandle& reading) {
  CWordBodyBase* body = MakeUnique();
  return body && body->SetReading(index, reading);
}
// As in MergeReadings, MakeUnique comes before BodyOf. If both handles shared one body, the
// other's reference keeps the old body alive while its reading is copied.
bool CWordHandle::CopyReadingFrom(uint8_t index, const CWordHandle& other, uint8_t otherIndex) {
  CWordBodyBase* body = MakeUnique();
  return body && body->CopyReadingFrom(index, BodyOf(other), otherIndex);
}
bool CWordHandle::SetReadingCount(uint8_t count) {
  CWordBodyBase* body = MakeUnique();
  return body && body->SetReadingCount(count);
}
uint8_t CWordHandle::GetReadingCount() const { return body_ ? body_->GetReadingCount() : 0; }
CRefString CWordHandle::GetEntryText() const {
  return body_ ? body_->GetEntryText() : CRefString();
}
CRefString CWordHandle::GetEntryKey() const { return body_ ? body_->GetEntryKey() : CRefString(); }
CRefString CWordHandle::GetSelectedEntryText() const {
  return body_ ? body_->GetSelectedEntryText() : CRefString();
}
CRefString CWordHandle::GetReadingEntryText(uint8_t index) const {
  return body_ ? body_->GetReadingEntryText(index) : CRefString();
}
uint8_t CWordHandle::FindCategory(uint8_t code) const {
  return body_ ? body_->FindCategory(code) : 0;
}
uint8_t CWordHandle::FindFirstNonPhraseReading() const {
  return body_ ? body_->FindFirstNonPhraseReading() : 0;
}
// The reference can point into the body's own list. A change through this handle may move that
// list or release the body, so copy the reading before changing the word.
const CEntryInfoHandle& CWordHandle::GetReading(uint8_t index) const {
  return body_ ? body_->GetReading(index) : GetEmptyEntryReading();
}
CRefString CWordHandle::GetReadingMatchText(uint8_t index) const {
  return body_ ? body_->GetReadingMatchText(index) : CRefString();
}
// An index past the end changes no reading, yet by then the body has already been unshared or
// created. The SetReading... operations that follow work the same way.
void CWordHandle::SetReadingText(uint8_t index, const CRefString& text) {
  if (CWordBodyBase* body = MakeUnique()) body->SetReadingText(index, text);
}
void CWordHandle::SetReadingCategory(uint8_t index, uint8_t code) {
  if (CWordBodyBase* body = MakeUnique()) body->SetReadingCategory(index, code);
}
void CWordHandle::SetReadingMark(uint8_t index, uint8_t mark) {
  if (CWordBodyBase* body = MakeUnique()) body->SetReadingMark(index, mark);
}
void CWordHandle::SetReadingFeatures(uint8_t index, const CFeatureVector& features) {
  if (CWordBodyBase* body = MakeUnique()) body->SetReadingFeatures(index, features);
}
void CWordHandle::SetReadingFeatureByte(uint8_t index, uint8_t byteNumber, uint8_t value) {
  if (CWordBodyBase* body = MakeUnique()) body->SetReadingFeatureByte(index, byteNumber, value);
}
void CWordHandle::SetReadingAttributes(uint8_t index, const CAttributeSet& attributes) {
  if (CWordBodyBase* body = MakeUnique()) body->SetReadingAttributes(index, attributes);
}
void CWordHandle::SetReadingString(uint8_t index, const CRefString& text) {
  if (CWordBodyBase* body = MakeUnique()) body->SetReadingString(index, text);
}
void CWordHandle::SetReadingState(uint8_t index, uint8_t state) {
  if (CWordBodyBase* body = MakeUnique()) body->SetReadingState(index, state);
}
uint8_t CWordHandle::GetReadingCategory(uint8_t index, bool phrasesAs11) const {
  return body_ ? body_->GetReadingCategory(index, phrasesAs11) : 0;
}
uint8_t CWordHandle::GetReadingMark(uint8_t index) const {
  return body_ ? body_->GetReadingMark(index) : 0;
}
CFeatureVector CWordHandle::GetReadingFeatures(uint8_t index) const {
  return body_ ? body_->GetReadingFeatures(index) : CFeatureVector();
}
uint8_t CWordHandle::GetReadingFeatureByte(uint8_t index, uint8_t byteNumber) const {
  return body_ ? body_->GetReadingFeatureByte(index, byteNumber) : 0;
}
CAttributeSet CWordHandle::GetReadingAttributes(uint8_t index) const {
  return body_ ? body_->GetReadingAttributes(index) : CAttributeSet();
}
CRefString CWordHandle::GetReadingString(uint8_t index) const {
  return body_ ? body_->GetReadingString(index) : CRefString();
}
// The 0 given without a body equals kReadingLive, so it does not prove that a live reading exists;
// check the index against GetReadingCount first.
uint8_t CWordHandle::GetReadingState(uint8_t index) const {
  return body_ ? body_->GetReadingState(index) : 0;
}
bool CWordHandle::IsPhraseReading(uint8_t index) const {
  return body_ && body_->IsPhraseReading(index);
}
// Without a body the answer is false for every set, even the all-ones set that a plain word
// accepts.
bool CWordHandle::ReadingMatchesAttributes(uint8_t index, const CAttributeSet& attributes) const {
  return body_ && body_->ReadingMatchesAttributes(index, attributes);
}
uint8_t CWordHandle::GetCommonCategory() const { return body_ ? body_->GetCommonCategory() : 0; }
CAttributeSet CWordHandle::GetSelectedAttributes() const {
  return body_ ? body_->GetSelectedAttributes() : CAttributeSet();
}
CRefString CWordHandle::GetSelectedReadingString() const {
  return body_ ? body_->GetSelectedReadingString() : CRefString();
}
bool CWordHandle::OnlyFirstReadingCategorised() const {
  return body_ && body_->OnlyFirstReadingCategorised();
}
void CWordHandle::SetAnalysisText(const CRefString& text) {
  if (CWordBodyBase* body = MakeUnique()) body->SetAnalysisText(text);
}
CRefString CWordHandle::GetAnalysisText() const {
  return body_ ? body_->GetAnalysisText() : CRefString();
}
void CWordHandle::SetAnalysisText2(const CRefString& text) {
  if (CWordBodyBase* body = MakeUnique()) body->SetAnalysisText2(text);
}
bool CWordHandle::HasAnalysisText2() const { return body_ && body_->HasAnalysisText2(); }
CRefString CWordHandle::GetAnalysisText2() const {
  return body_ ? body_->GetAnalysisText2() : CRefString();
}
int32_t CWordHandle::GetPairCount() const { return body_ ? body_->GetPairCount() : 0; }
SIntPair CWordHandle::GetPair(uint32_t index) const {
  return body_ ? body_->GetPair(index) : SIntPair();
}
// Without a body the pair could not be stored: in these two operations'
// sense that is true.
PairStoreFailed CWordHandle::SetPair(uint32_t index, int32_t first, int32_t second) {
  CWordBodyBase* body = MakeUnique();
  return body == nullptr || body->SetPair(index, first, second);
}
PairStoreFailed CWordHandle::AppendPair(int32_t first, int32_t second) {
  CWordBodyBase* body = MakeUnique();
  return body == nullptr || body->AppendPair(first, second);
}
bool CWordHandle::SelectByCategory(uint8_t code) {
  CWordBodyBase* body = MakeUnique();
  return body && body->SelectByCategory(code);
}
// Selecting counts as a change: it works on this handle's private body, so a handle that shared
// the body before does not see the new selection.
void CWordHandle::SelectReading(uint8_t index) {
  if (CWordBodyBase* body = MakeUnique()) body->SelectReading(index);
}
bool CWordHandle::SelectReadingByText(const CRefString& text) {
  CWordBodyBase* body = MakeUnique();
  return body && body->SelectReadingByText(text);
}
bool CWordHandle::SelectReadingByTextAndCategory(const CRefString& text, uint8_t code) {
  CWordBodyBase* body = MakeUnique();
  return body && body->SelectReadingByTextAndCategory(text, code);
}
CEntryInfoHandle CWordHandle::GetSelectedReading() const {
  return body_ ? body_->GetSelectedReading() : CEntryInfoHandle();
}
bool CWordHandle::HasSelection() const { return body_ && body_->HasSelection(); }
bool CWordHandle::QueryExtra() const { return body_ && body_->QueryExtra(); }
void CWordHandle::ResetReadings() {
  if (CWordBodyBase* body = MakeUnique()) body->ResetReadings();
}
void CWordHandle::CopyReadingsFrom(const CWordHandle& other) {
  if (CWordBodyBase* body = MakeUnique()) body->CopyReadingsFrom(BodyOf(other));
}
void CWordHandle::CopyReadingsTo(CWordHandle& other) const {
  // A word without a body leaves the other word untouched; it does not empty it.
  if (body_ == nullptr) return;
  // An empty other gets its class's default body, as any change would give
  // it; a body it has is written in place, never unshared.
  if (other.body_ == nullptr && other.MakeUnique() == nullptr) return;
  body_->CopyReadingsTo(*other.body_);
}
void CWordHandle::RemoveReadingAt(uint8_t index) {
  if (CWordBodyBase* body = MakeUnique()) body->RemoveReadingAt(index);
}
void CWordHandle::SetExReadingDefaults(uint8_t index) {
  if (CWordBodyBase* body = MakeUnique()) body->SetExReadingDefaults(index);
}
int32_t CWordHandle::QueryExtraCount() const { return body_ ? body_->QueryExtraCount() : 0; }

namespace {

// Compares the first form only: readings that differ just in later forms count as the same. The
// numbers are compared first, so the text is looked at only when they all agree.
bool SameFirstForm(const CEntryInfoHandle& a, const CEntryInfoHandle& b) {
  const CCodedText& first = a.GetFormCodes().GetAt(0);
  const CCodedText& second = b.GetFormCodes().GetAt(0);
  return first.formGroup == second.formGroup && first.formNumber == second.formNumber &&
         first.code == second.code && first.text.Compare(second.text, 0) == kCompareEqual;
}

// The entry text of a reading, read in place: what GetEntryText copies.
// Every reading body is a plain reading; one without a body has none.
const CRefString& EntryTextOf(const CEntryInfoHandle& reading) {
  static const CNeverDestroyed<CRefString> none;
  const CInfoBody* body = reading.GetBody();
  const CWordInfoBody* info = body != nullptr ? body->FindWordInfo() : nullptr;
  return info != nullptr ? info->EntryText() : none.Get();
}

}  // namespace

// Appends the other word's readings that this word lacks, where entry text and first form together
// decide sameness. If this word holds A and the other holds A, B, B, then A is passed over and
// both Bs are added, giving A, B, B. When nothing is missing the answer is true and a shared body
// stays shared, because only the reserve and the append unshare.
bool CWordHandle::AddWordReadings(const CWordHandle& other) {
  // Only the readings held before the call are compared with: the other
  // word's own readings all count, even when two of them look alike.
  const uint8_t held = GetReadingCount();
  // Read once, so appending cannot lengthen the loop. It is at most 255, so the 8-bit i still
  // reaches it and stops.
  const uint8_t count = other.GetReadingCount();
  bool ok = true;
  bool reserved = false;
  for (uint8_t i = 0; i < count; ++i) {
    const CEntryInfoHandle& reading = other.GetReading(i);
    const CRefString& entryText = EntryTextOf(reading);
    bool present = false;
    for (uint8_t j = 0; j < held && !present; ++j) {
      const CEntryInfoHandle& mine = GetReading(j);
      const CRefString& mineText = EntryTextOf(mine);
      // Texts of different lengths never compare equal: the cheap test first.
      present = mineText.GetLength() == entryText.GetLength() &&
                mineText.Compare(entryText, 0) == kCompareEqual && SameFirstForm(mine, reading);
    }
    if (present) continue;
    // The other word may be this one: its reading is copied before the
    // list it lives in can move.
    const CEntryInfoHandle added(reading);
    if (!reserved) {
      // Room for every reading that may still come, made at the first
      // append; a failure shows in the list's status and fails the append.
      const uint32_t most = uint32_t{GetReadingCount()} + (count - i);
      static_cast<void>(ReserveReadings(static_cast<uint8_t>(most < 255 ? most : 255)));
      reserved = true;
    }
    // A failed append does not end the loop, but ok stays false whatever the later ones answer.
    if (!AppendReading(added)) ok = false;
  }
  return ok;
}

// ---------------------------------------------------------------------------
// The handle classes: their factories and clones.

CAnalysisWordHandle::CAnalysisWordHandle(int32_t language, int32_t otherLanguage) {
  CWordBody* body = NewWordObject<CWordBody>(language, otherLanguage);
  if (body == nullptr) SetStatus(kStatusOutOfMemory);
  AdoptBody(body);
}
CAnalysisWordHandle::~CAnalysisWordHandle() = default;
// Copies the handle, not the word: the clone shares the body until either side changes. Null when
// memory runs out.
CAnalysisWordHandle* CAnalysisWordHandle::Clone() const {
  return NewWordObject<CAnalysisWordHandle>(*this);
}
// A failed allocation adopts null, which MakeUnique then turns into the out-of-memory status.
void CAnalysisWordHandle::CreateBody() { AdoptBody(NewWordObject<CWordBody>()); }

CAnalysedWordHandle::~CAnalysedWordHandle() = default;
CAnalysedWordHandle* CAnalysedWordHandle::Clone() const {
  return NewWordObject<CAnalysedWordHandle>(*this);
}
void CAnalysedWordHandle::CreateBody() { AdoptBody(NewWordObject<CAnalysedWordBody>()); }

CResolvedWordHandle::~CResolvedWordHandle() = default;
CResolvedWordHandle* CResolvedWordHandle::Clone() const {
  return NewWordObject<CResolvedWordHandle>(*this);
}
void CResolvedWordHandle::CreateBody() { AdoptBody(NewWordObject<CResolvedWordBody>()); }

// Builds a new CResolvedWordBody whatever class of body the other word has. Only the languages,
// the readings in their order and the handle's status come over; a selection, analysis texts or
// pairs do not.
void CResolvedWordHandle::AssignFromWord(const CWordHandle& other) {
  const int32_t status = other.GetStatus();
  CResolvedWordBody* body =
      NewWordObject<CResolvedWordBody>(other.GetLanguage(), other.GetOtherLanguage());
  if (body != nullptr) {
    // Filled before this handle lets go of its body: the other may be this
    // handle, or share a body with it.
    const uint8_t count = other.GetReadingCount();
    // A failed reservation shows in the list's status, as a failed store
    // would.
    static_cast<void>(body->ReserveReadings(count));
    // Each index equals the count so far, so each store grows the list by one and leaves no empty
    // reading between. The source list is not touched, so the references from GetReading stay
    // valid.
    for (uint8_t i = 0; i < count; ++i) body->SetReading(i, other.GetReading(i));
  }
  // Runs for null too: when no body could be made, the old one is released and the word ends empty
  // with the out-of-memory status.
  AdoptBody(body);
  SetStatus(body != nullptr ? status : kStatusOutOfMemory);
}

const CResolvedWordHandle& CResolvedWordHandle::Empty() {
  // Made on the first call, so it can be used while other static objects are still being set up;
  // callers all get the same object.
  static const CNeverDestroyed<CResolvedWordHandle> empty;
  return empty.Get();
}

CEntryWordHandle::~CEntryWordHandle() = default;
CEntryWordHandle* CEntryWordHandle::Clone() const {
  return NewWordObject<CEntryWordHandle>(*this);
}
void CEntryWordHandle::CreateBody() { AdoptBody(NewWordObject<CEntryWordBody>()); }

// One object serves both the array's reads past its end and every other
// hand-out of the empty entry word.
const CEntryWordHandle& CEntryWordHandle::Empty() {
  return CGrowableArray<CEntryWordHandle>::EmptyItem();
}
