/*
 * Supplies the fallback answers of a reading body and the handle that shares such bodies by
 * reference count. A call on the handle is forwarded to its body; with no body, the handle answers
 * a fixed default itself, so callers need no null check. Most operations that change something go
 * through MakeUnique first, which creates or copies the body as needed, while plain reads and a
 * few in-place setters use the body as it stands. A body class overrides only the operations whose
 * members it holds, and the rest fall back to the neutral answers here. Allocation failure shows
 * up in the handle's status, not in the setters' results.
 */
#include "model/reading/ModelHandle.h"

#include "base/core/NeverDestroyed.h"
#include "model/grammar/LanguageTable.h"

using reading_detail::ResetScratch;

// ---------------------------------------------------------------------------
// CInfoBody: the answers of a body that lacks the member.

CInfoBody* CInfoBody::Clone() const { return nullptr; }
CInfoBody::~CInfoBody() = default;
// There is one scratch object per type, so on a body without these members TextRef and
// EntryTextRef give the same string. Taking the second reference resets what was written through
// the first.
CRefString& CInfoBody::TextRef() { return ResetScratch<CRefString>(); }
CRefString& CInfoBody::EntryTextRef() { return ResetScratch<CRefString>(); }
uint8_t& CInfoBody::MarkRef() { return ResetScratch<uint8_t>(); }
CAttributeSet& CInfoBody::AttributesRef() { return ResetScratch<CAttributeSet>(); }
CFeatureSpecSet& CInfoBody::FeatureSpecsRef() { return ResetScratch<CFeatureSpecSet>(); }
CSlotTable& CInfoBody::SlotTableRef() { return ResetScratch<CSlotTable>(); }
// The three vector operations share one scratch vector in the same way, so use one reference
// before asking for the next.
CFeatureVector& CInfoBody::AgreementFeaturesRef() { return ResetScratch<CFeatureVector>(); }
CFeatureVector& CInfoBody::PersonFeaturesRef() { return ResetScratch<CFeatureVector>(); }
CFeatureVector& CInfoBody::FeaturesRef() { return ResetScratch<CFeatureVector>(); }
uint8_t& CInfoBody::CategoryRef() { return ResetScratch<uint8_t>(); }
// False means both that a test failed and that the body has no support for operations; callers
// can't tell the two apart.
bool CInfoBody::TestOp(const CReadingOp&) const { return false; }
bool CInfoBody::ApplyOp(const CReadingOp&) { return false; }
void CInfoBody::AssignFrom(const CRefString&, CInfoBody*, uint8_t, int32_t) {}
CRefString CInfoBody::GetEmptyText() const { return CRefString(); }
CRefString CInfoBody::GetDisplayText() const { return CRefString(); }
int32_t CInfoBody::GetLanguage() const { return kLanguageNone; }
void CInfoBody::SetLiteral(const CRefString&, uint8_t, int32_t, int32_t) {}
void CInfoBody::AddEntryTextTo(CStringList&) const {}
// A body without a state answers 0, while a handle without a body answers 1, so the two cases stay
// distinct.
uint8_t CInfoBody::GetState() const { return 0; }
CRefString CInfoBody::GetExtraText() const { return CRefString(); }
CRefString CInfoBody::GetExtraText2() const { return CRefString(); }
void CInfoBody::SetExtraText2(const CRefString&) {}
uint8_t CInfoBody::GetExtraFlag() const { return 0; }
// Independent of FeatureSpecsRef: a body class that overrides only that one still answers an empty
// set here.
CFeatureSpecSet CInfoBody::CopyFeatureSpecs() const { return CFeatureSpecSet(); }
CIntList CInfoBody::GetNumberList() const { return CIntList(); }
CRefString CInfoBody::GetString2() const { return CRefString(); }
int32_t CInfoBody::GetIndex() const { return -1; }
void CInfoBody::SetIndex(int32_t) {}
CCodedTextArray& CInfoBody::CodedTextsRef() { return ResetScratch<CCodedTextArray>(); }
const CCodedTextArray* CInfoBody::FindCodedTexts() const { return nullptr; }
// Goes through the virtual GetPhraseKey, so a body class that overrides only the key still gets a
// matching answer, at the cost of building the string.
bool CInfoBody::HasPhraseKey() const { return !GetPhraseKey().IsEmpty(); }
const CWordInfoBody* CInfoBody::FindWordInfo() const { return nullptr; }
CRefString CInfoBody::GetPhraseKey() const { return CRefString(); }
void CInfoBody::SetState(uint8_t) {}
char CInfoBody::GetRecordFlag() const { return ' '; }
char CInfoBody::GetRecordFlag2() const { return ' '; }
int32_t CInfoBody::GetRecordValue2() const { return 0; }
CRefString CInfoBody::GetRecordText() const { return CRefString(); }
int32_t CInfoBody::GetRecordValue() const { return 0; }
void CInfoBody::SetExtraFlag(uint8_t) {}
void CInfoBody::SetRecordFlag(char) {}
void CInfoBody::SetRecordFlag2(char) {}
void CInfoBody::SetRecordValue2(int32_t) {}
void CInfoBody::SetRecordText(const CRefString&) {}
void CInfoBody::SetRecordValue(int32_t) {}
CRefString CInfoBody::GetFormNames() const { return CRefString(); }

// ---------------------------------------------------------------------------
// CModelHandle: lifetime and copy on write.

void CModelHandle::DestroyBody(CInfoBody* body) { delete body; }

// Only the holder that brings the count to 0 deletes the body. The pointer is cleared in either
// case, so a second call does nothing.
void CModelHandle::ReleaseBody() {
  if (body_ == nullptr) return;
  if (body_->DropRef() == 0) DestroyBody(body_);
  body_ = nullptr;
}

// Three cases: no body, so one is created; count 1, so the body is used as it is; a higher count,
// so it is cloned. With three handles on one body, the caller ends up on a clone of count 1 and
// the old body stays at 2.
CInfoBody* CModelHandle::MakeUnique() {
  if (body_ == nullptr) {
    CreateBody();
    // CreateBody reports failure only by leaving the body null, so the status is set here.
    if (body_ == nullptr) status_ = kStatusOutOfMemory;
    return body_;
  }
  if (body_->GetRefCount() == 1) return body_;
  // The count is at least 2 at this point, so the DropRef below can't reach 0 and needs no delete.
  // The clone is made first, while this handle's reference still counts.
  CInfoBody* copy = body_->Clone();
  // The old body keeps its other holders either way; this handle lets go.
  body_->DropRef();
  // After a failed Clone the handle is empty: it has already let go of the old body and no longer
  // reads the old values.
  body_ = copy;
  if (body_ == nullptr) status_ = kStatusOutOfMemory;
  return body_;
}

// Adds no reference, so the caller's count of 1 becomes this handle's. The body must not be the
// one already held, because ReleaseBody runs first and could delete it.
void CModelHandle::AdoptBody(CInfoBody* body) {
  ReleaseBody();
  body_ = body;
}

bool CModelHandle::AssignClone(const CModelHandle& other) {
  // Without this test ReleaseBody would drop the very body that is to be cloned. Two different
  // handles on one body are fine: the count goes from 2 to 1 and the other handle keeps it alive
  // for the Clone.
  if (&other == this) return body_ != nullptr && body_->GetStatus() == 0;
  ReleaseBody();
  // This handle ends up empty too, but keeps its own earlier status, as the other's is copied only
  // below.
  if (other.body_ == nullptr) return false;
  status_ = other.status_;
  body_ = other.body_->Clone();
  if (body_ == nullptr) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  // This is the body's own status, which is separate from the handle status copied above.
  return body_->GetStatus() == 0;
}

// ---------------------------------------------------------------------------
// Reads.

CRefString CModelHandle::GetText() const { return body_ ? body_->TextRef() : CRefString(); }
// Reads through the body's reference operation and copies the result out, without MakeUnique. A
// body class without the member yields a freshly reset scratch value, so the answer is empty here
// too.
CRefString CModelHandle::GetEntryText() const {
  return body_ ? body_->EntryTextRef() : CRefString();
}
uint8_t CModelHandle::GetMark() const { return body_ ? body_->MarkRef() : 0; }
CAttributeSet CModelHandle::GetAttributes() const {
  return body_ ? body_->AttributesRef() : CAttributeSet();
}
CFeatureSpecSet CModelHandle::GetFeatureSpecs() const {
  return body_ ? body_->FeatureSpecsRef() : CFeatureSpecSet();
}
CSlotTable CModelHandle::GetSlotTable() const {
  return body_ ? body_->SlotTableRef() : CSlotTable();
}
CFeatureVector CModelHandle::GetAgreementFeatures() const {
  return body_ ? body_->AgreementFeaturesRef() : CFeatureVector();
}
CFeatureVector CModelHandle::GetPersonFeatures() const {
  return body_ ? body_->PersonFeaturesRef() : CFeatureVector();
}
CFeatureVector CModelHandle::GetFeatures() const {
  return body_ ? body_->FeaturesRef() : CFeatureVector();
}
uint8_t CModelHandle::GetCategory() const { return body_ ? body_->CategoryRef() : 0; }

// ---------------------------------------------------------------------------
// Changes that unshare first.

void CModelHandle::AssignFrom(const CRefString& text, const CModelHandle& other, uint8_t flag,
                              int32_t language) {
  // Hold the other's body across MakeUnique, so that a reading assigned
  // from itself is read from the old body while the copy is written.
  CInfoBody* from = other.body_;
  // For a reading assigned from itself with count 1, this raises the count to 2, so MakeUnique
  // clones instead of handing back the same body. The old body drops to 1 there and to 0 at the
  // end, where it is deleted.
  if (from != nullptr) from->AddRef();
  if (CInfoBody* body = MakeUnique()) body->AssignFrom(text, from, flag, language);
  // Runs even when MakeUnique failed, since the extra reference has to be given back in either
  // case.
  if (from != nullptr && from->DropRef() == 0) delete from;
}

bool CModelHandle::TestOp(const CReadingOp& op) const {
  return body_ != nullptr && body_->TestOp(op);
}

// Unsharing comes before the body decides on the operation, so even a false answer can leave the
// handle with a new or private body.
bool CModelHandle::ApplyOp(const CReadingOp& op) {
  CInfoBody* body = MakeUnique();
  return body != nullptr && body->ApplyOp(op);
}

// The body is private only at the moment of hand-out. If the handle is copied afterwards, both
// share the body again and a write through the old reference shows in both, so finish writing
// before copying.
CRefString& CModelHandle::TextRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->TextRef() : ResetScratch<CRefString>();
}
CRefString& CModelHandle::EntryTextRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->EntryTextRef() : ResetScratch<CRefString>();
}
uint8_t& CModelHandle::MarkRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->MarkRef() : ResetScratch<uint8_t>();
}
CAttributeSet& CModelHandle::AttributesRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->AttributesRef() : ResetScratch<CAttributeSet>();
}
CFeatureSpecSet& CModelHandle::FeatureSpecsRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->FeatureSpecsRef() : ResetScratch<CFeatureSpecSet>();
}
CSlotTable& CModelHandle::SlotTableRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->SlotTableRef() : ResetScratch<CSlotTable>();
}
CFeatureVector& CModelHandle::AgreementFeaturesRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->AgreementFeaturesRef() : ResetScratch<CFeatureVector>();
}
CFeatureVector& CModelHandle::PersonFeaturesRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->PersonFeaturesRef() : ResetScratch<CFeatureVector>();
}
CFeatureVector& CModelHandle::FeaturesRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->FeaturesRef() : ResetScratch<CFeatureVector>();
}
// Creates a body in an empty handle even if the caller only looks at the value; GetCategory reads
// without that effect.
uint8_t& CModelHandle::CategoryRef() {
  CInfoBody* body = MakeUnique();
  return body ? body->CategoryRef() : ResetScratch<uint8_t>();
}

// ---------------------------------------------------------------------------
// The rest of the operation table.

CRefString CModelHandle::GetEmptyText() const { return CRefString(); }
// The "NULL" comes from the handle alone; a body without a display text answers the empty string.
CRefString CModelHandle::GetDisplayText() const {
  return body_ ? body_->GetDisplayText() : CRefString("NULL");
}
int32_t CModelHandle::GetLanguage() const {
  return body_ ? body_->GetLanguage() : kLanguageNone;
}
void CModelHandle::SetLiteral(const CRefString& text, uint8_t category, int32_t flag,
                              int32_t language) {
  if (CInfoBody* body = MakeUnique()) body->SetLiteral(text, category, flag, language);
}
void CModelHandle::AddEntryTextTo(CStringList& list) const {
  if (body_) body_->AddEntryTextTo(list);
}
uint8_t CModelHandle::GetState() const { return body_ ? body_->GetState() : 1; }
CRefString CModelHandle::GetExtraText() const {
  return body_ ? body_->GetExtraText() : CRefString();
}
CRefString CModelHandle::GetExtraText2() const {
  return body_ ? body_->GetExtraText2() : CRefString();
}
// Calling MakeUnique here would hide the new text from the other holders, and would give an empty
// handle a body. As it stands the count doesn't change.
void CModelHandle::SetExtraText2(const CRefString& text) {
  if (body_) body_->SetExtraText2(text);
}
uint8_t CModelHandle::GetExtraFlag() const { return body_ ? body_->GetExtraFlag() : 0; }
CFeatureSpecSet CModelHandle::CopyFeatureSpecs() const {
  return body_ ? body_->CopyFeatureSpecs() : CFeatureSpecSet();
}
CIntList CModelHandle::GetNumberList() const {
  return body_ ? body_->GetNumberList() : CIntList();
}
CRefString CModelHandle::GetString2() const {
  return body_ ? body_->GetString2() : CRefString();
}
int32_t CModelHandle::GetIndex() const { return body_ ? body_->GetIndex() : -1; }
void CModelHandle::SetIndex(int32_t index) {
  if (body_) body_->SetIndex(index);
}
CCodedTextArray& CModelHandle::CodedTextsRef() {
  return body_ ? body_->CodedTextsRef() : ResetScratch<CCodedTextArray>();
}
const CFeatureSpecSet& CModelHandle::PeekFeatureSpecs() const {
  // Serves only a handle without a body. A body class without the member hands out the scratch set
  // instead, which the next hand-out of that type rebuilds.
  static const CNeverDestroyed<CFeatureSpecSet> empty;
  // The same member GetFeatureSpecs copies; the body is only read.
  return body_ ? body_->FeatureSpecsRef() : empty.Get();
}
const CCodedTextArray& CModelHandle::GetFormCodes() const {
  static const CNeverDestroyed<CCodedTextArray> empty;
  // FindCodedTexts answers null for a missing member where CodedTextsRef would give the scratch
  // array, so the fallback is the static list, which later hand-outs don't reset.
  const CCodedTextArray* forms = body_ ? body_->FindCodedTexts() : nullptr;
  return forms != nullptr ? *forms : empty.Get();
}
CRefString CModelHandle::GetPhraseKey() const {
  return body_ ? body_->GetPhraseKey() : CRefString();
}
// Unlike SetIndex, this unshares, so other holders keep their state. An empty handle gains a body.
void CModelHandle::SetState(uint8_t state) {
  if (CInfoBody* body = MakeUnique()) body->SetState(state);
}
char CModelHandle::GetRecordFlag() const { return body_ ? body_->GetRecordFlag() : ' '; }
char CModelHandle::GetRecordFlag2() const { return body_ ? body_->GetRecordFlag2() : ' '; }
int32_t CModelHandle::GetRecordValue2() const { return body_ ? body_->GetRecordValue2() : 0; }
CRefString CModelHandle::GetRecordText() const {
  return body_ ? body_->GetRecordText() : CRefString();
}
int32_t CModelHandle::GetRecordValue() const { return body_ ? body_->GetRecordValue() : 0; }
void CModelHandle::SetExtraFlag(uint8_t flag) {
  if (CInfoBody* body = MakeUnique()) body->SetExtraFlag(flag);
}
void CModelHandle::SetRecordFlag(char flag) {
  if (CInfoBody* body = MakeUnique()) body->SetRecordFlag(flag);
}
void CModelHandle::SetRecordFlag2(char flag) {
  if (CInfoBody* body = MakeUnique()) body->SetRecordFlag2(flag);
}
void CModelHandle::SetRecordValue2(int32_t value) {
  if (CInfoBody* body = MakeUnique()) body->SetRecordValue2(value);
}
void CModelHandle::SetRecordText(const CRefString& text) {
  if (CInfoBody* body = MakeUnique()) body->SetRecordText(text);
}
// As with the setters above, the value is dropped silently when no body could be made; GetStatus
// is how the caller finds out.
void CModelHandle::SetRecordValue(int32_t value) {
  if (CInfoBody* body = MakeUnique()) body->SetRecordValue(value);
}
