/*
 * Implements compounds, rows of words that act as one element, and the counted reference through
 * which elements are shared. A compound picks a position from its type and the path, or simply
 * takes the last one, and passes the question or change on to the word there. The reference
 * forwards to its element, a pair or a compound, and reading calls answer a default when it holds
 * none. Copies of a reference share the element; changing calls go through MakeUnique first,
 * except ResolveTarget and AppendCompound, which work on the element in place, and SetLiteral,
 * which replaces it.
 */
#include "model/elements/Compound.h"

#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"
#include "model/elements/ParseArchive.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryContainers.h"

namespace compound {

// Part-of-speech codes that Matches takes as "any".
constexpr int32_t kAnyAgreement = 64;
// Besides accepting any category, the two codes choose what CPairRef::Matches compares: 64 the
// agreement features, 65 the person features. One against the other gives no match.
constexpr int32_t kAnyPerson = 65;

// kCompoundType2 is listed here but not in HasReadableHead: tests find a position in it, while
// GetSlotValue answers an empty value and GetCategory the noun default.
bool HeadIsLast(int32_t type) {
  return type == kCompoundAppended || type == kCompoundType2 || type == kCompoundFixedTarget;
}

// The types whose head has a reading of its own to read and write.
bool HasReadableHead(int32_t type) {
  return type == kCompoundAppended || type == kCompoundHeadFirst || type == kCompoundFixedTarget;
}

void Trim(CRefString& text) {
  text.TrimLeft(' ');
  text.TrimRight(' ');
}

}  // namespace compound

// --- The compound ---

CCompound::~CCompound() = default;

// LastPosition is -1 for a compound without positions. The check keeps that from being cast to a
// huge index and answers an empty word instead.
const CTransWord& CCompound::WordAt(int32_t n) const {
  if (n < 0) return CTransWordArray::EmptyItem();
  return positions_.GetAt(static_cast<uint32_t>(n));
}

int32_t CCompound::GetPositionCount() const {
  return static_cast<int32_t>(positions_.GetCount());
}

int32_t CCompound::LastPosition() const { return GetPositionCount() - 1; }

// The count test is what lets callers pass LastPosition to ItemAt without a check of their own.
bool CCompound::HasHeadReading() const {
  return compound::HasReadableHead(type_) && GetPositionCount() > 0;
}

// Turns the path's index, which counts from 1, into a position from 0. On a side of 3 positions,
// index 2 gives 1, and 5, being out of range, falls back to 0. Without an index the answer is the
// last position, or 0 for a head-first compound. -1 means that no test is possible: an unknown
// type, or a numbered index without a known side.
int32_t CCompound::TestPosition(const CObjectPath& path) const {
  const int32_t c = path.pairIndex;
  const bool sideKnown = path.side == kPathSideSource || path.side == kPathSideTarget;
  int32_t sideLast = 0;
  if (path.side == kPathSideSource && sourceCount_ > 0) sideLast = sourceCount_ - 1;
  if (path.side == kPathSideTarget && targetCount_ > 0) sideLast = targetCount_ - 1;
  const int32_t sideCount = path.side == kPathSideSource ? sourceCount_ : targetCount_;

  if (compound::HeadIsLast(type_)) {
    if (c == kPathIndexNone || c == kPathIndexLast) return sideLast;
  } else if (type_ == kCompoundHeadFirst) {
    if (c == kPathIndexNone) return 0;
    if (c == kPathIndexLast) return sideLast;
  } else {
    return -1;
  }
  if (c == kPathIndexFirst) return 0;
  if (!sideKnown) return -1;
  return (c > 0 && c <= sideCount) ? c - 1 : 0;
}

// Stricter than TestPosition, because its callers change the word: on a side of 3 positions index
// 2 gives 1, but 4 gives -1 and nothing is narrowed. The type test relies on the compound type
// constants lying in one unbroken range.
int32_t CCompound::NarrowPosition(const CObjectPath& path) const {
  if (type_ < kCompoundAppended || type_ > kCompoundFixedTarget) return -1;
  const int32_t c = path.pairIndex;
  const int32_t count = path.side == kPathSideSource ? sourceCount_ : targetCount_;
  // The head is the last position of the side, as for the tests.
  if (c == kPathIndexNone || c == kPathIndexLast) return count > 0 ? count - 1 : 0;
  if (c == kPathIndexFirst) return 0;
  if (c > 0 && c <= count) return c - 1;
  return -1;
}

// Counts over all positions, not those of one side, and holds a number past the end at the last
// one: with 4 positions, 2 gives 1 and 9 gives 3.
int32_t CCompound::SidePosition(const CObjectPath& path) const {
  const int32_t c = path.pairIndex;
  const int32_t last = LastPosition();
  if (c == kPathIndexFirst) return 0;
  if (c > 0) return c <= GetPositionCount() ? c - 1 : last;
  return last;
}

CTransElement* CCompound::Clone() const {
  CCompound* copy = NewElement<CCompound>();
  if (copy == nullptr) return nullptr;
  copy->positions_.Assign(positions_);
  // Assign takes over the status of the source, so an error counts as a failed copy only when the
  // source had none.
  if (copy->positions_.GetStatus() != 0 && positions_.GetStatus() == 0) {
    delete copy;
    return nullptr;
  }
  copy->type_ = type_;
  copy->sourceCount_ = sourceCount_;
  copy->targetCount_ = targetCount_;
  copy->SetStatus(GetStatus());
  return copy;
}

bool CCompound::Read(CParseArchive& archive) { return ReadCompoundElement(archive, *this); }

bool CCompound::Write(CParseArchive& archive) const {
  return WriteCompoundElement(archive, *this);
}

bool CCompound::TestOp(const CObjectPath& path, const CReadingOp& op) const {
  const int32_t n = TestPosition(path);
  return n >= 0 && WordAt(n).TestOp(path, op);
}

bool CCompound::TestOpEx(const CObjectPath& path, const CReadingOp& op) const {
  const int32_t n = TestPosition(path);
  return n >= 0 && WordAt(n).TestOpEx(path, op);
}

void CCompound::KeepPassing(const CObjectPath& path, const CReadingOp& op) {
  const int32_t n = NarrowPosition(path);
  // NarrowPosition answers 0 even for a side without positions, so the upper bound must be tested
  // before ItemAt.
  if (n >= 0 && n < GetPositionCount()) positions_.ItemAt(n).KeepPassing(path, op);
}

void CCompound::DropPassing(const CObjectPath& path, const CReadingOp& op) {
  const int32_t n = NarrowPosition(path);
  if (n >= 0 && n < GetPositionCount()) positions_.ItemAt(n).DropPassing(path, op);
}

// The path's index does not choose the position here; the last one gets the operation. The answer
// is false whatever the word answers, so it does not tell whether something changed.
bool CCompound::ApplyOp(const CObjectPath& path, const CReadingOp& op) {
  if (GetPositionCount() > 0) positions_.ItemAt(LastPosition()).ApplyOp(path, op);
  return false;
}

CRefString CCompound::Format() const {
  CRefString text("Compound(");
  for (uint32_t i = 0; i < positions_.GetCount(); ++i) text += positions_.GetAt(i).Format();
  text += ')';
  return text;
}

CTaggedValue CCompound::GetSlotValue(const CObjectPath& path, int32_t slot) const {
  if (GetStatus() != 0 || !HasHeadReading()) return CTaggedValue();
  return WordAt(LastPosition()).GetSlotValue(path, slot);
}

void CCompound::SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) {
  if (GetStatus() != 0 || !HasHeadReading()) return;
  positions_.ItemAt(LastPosition()).SetSlotValue(path, slot, value);
}

CTransInfoHandle CCompound::GetSideHandle(const CObjectPath& path) const {
  if (GetStatus() != 0 || !HasHeadReading()) return CTransInfoHandle();
  return WordAt(SidePosition(path)).GetInfoHandle(path);
}

// Joins the target texts of all positions but the last, each followed by '-': three words A, B and
// C give "A-B-", a single word gives an empty prefix. SetFixedTargetWord changes the type, so from
// then on the prefix is empty until AppendCompound sets the type again.
CRefString CCompound::GetCompoundPrefix() const {
  CRefString prefix;
  if (type_ != kCompoundAppended || GetStatus() != 0 || GetPositionCount() == 0) return prefix;
  const CObjectPath target = TargetSidePath();
  for (int32_t i = 0; i < LastPosition(); ++i) {
    const CTransInfoHandle reading = WordAt(i).GetInfoHandle(target);
    const CSlotTable slots = reading.GetSlotTable();
    CRefString part;
    const CTaggedValue leading = slots.GetSlot(kSlotPrecedingWords);
    if (leading.GetType() == CTaggedValue::kTypeText) {
      part += leading.GetText();
      part += ' ';
    }
    part += reading.GetEntryText();
    const CTaggedValue trailing = slots.GetSlot(kSlotTrailingWords);
    if (trailing.GetType() == CTaggedValue::kTypeText) {
      part += ' ';
      part += trailing.GetText();
    }
    // When the entry text is empty, the blank put next to the leading or trailing words would
    // otherwise stay in front of the hyphen or at the start.
    compound::Trim(part);
    prefix += part;
    prefix += '-';
  }
  return prefix;
}

CTaggedValue CCompound::GetFeatureValue(const CObjectPath& path, int32_t category,
                                        const CRefString& name) const {
  if (GetPositionCount() == 0) return CTaggedValue();
  return WordAt(LastPosition()).GetFeatureValue(path, category, name);
}

void CCompound::ResolveTarget(const CWordAnalyserRef& analyser) {
  if (GetStatus() != 0) return;
  const CObjectPath target = TargetSidePath();
  for (uint32_t i = 0; i < positions_.GetCount(); ++i) {
    positions_.ItemAt(i).ChooseAlternative(target, analyser);
  }
}

// A compound in error or without a readable head counts as a noun, whereas a reference without an
// element answers 0.
uint8_t CCompound::GetCategory(const CObjectPath& path) const {
  if (GetStatus() != 0 || !HasHeadReading()) return kPosNoun;
  return WordAt(LastPosition()).GetInfoHandle(path).GetCategory();
}

CFeatureVector CCompound::GetAgreementFeatures(const CObjectPath& path) const {
  if (GetStatus() != 0 || !HasHeadReading()) return GetZeroFeatureVector();
  return WordAt(LastPosition()).GetInfoHandle(path).GetAgreementFeatures();
}

CFeatureVector CCompound::GetPersonFeatures(const CObjectPath& path) const {
  if (GetStatus() != 0 || !HasHeadReading()) return GetZeroFeatureVector();
  return WordAt(LastPosition()).GetInfoHandle(path).GetPersonFeatures();
}

// The type and counts change only after the word is stored, so a failed append leaves them as they
// were. Both sides get the full number of positions: after a third word both counts are 3.
void CCompound::AppendCompound(const CTransWord& word) {
  if (!positions_.Add(word)) {
    SetStatus(kStatusOutOfMemory);
    return;
  }
  type_ = kCompoundAppended;
  sourceCount_ = targetCount_ = GetPositionCount();
}

void CCompound::SetFeatureVectors(const CObjectPath& path, const CFeatureVector& main,
                                  const CFeatureVector& agreement,
                                  const CFeatureVector& person) {
  if (GetPositionCount() == 0) return;
  positions_.ItemAt(LastPosition()).SetFeatureVectors(path, main, agreement, person);
}

// The type has to be set first: SetSlotValue does nothing for a type without a readable head. On a
// compound without positions only the type changes.
void CCompound::SetFixedTargetWord(const CRefString& text) {
  type_ = kCompoundFixedTarget;
  const CObjectPath target = TargetSidePath();
  SetSlotValue(target, kSlotTargetWord, CTaggedValue(text));
  SetSlotValue(target, kSlotMorphologyDone, CTaggedValue(kValueTrue));
}

bool CCompound::Matches(const CPairRef& other, int32_t category, int32_t otherCategory) const {
  if (GetPositionCount() == 0) return false;
  CTransWord single;
  single.AddAlternative(other);
  return WordAt(LastPosition()).MatchesAny(single, category, otherCategory);
}

CRefString CCompound::GetFormNames(const CObjectPath& path) const {
  if (!HasHeadReading()) return CRefString();
  return WordAt(LastPosition()).GetFormNames(path);
}

int32_t CCompound::GetAlternativeCount(const CObjectPath& path) const {
  const int32_t c = path.pairIndex;
  if (c < kPathIndexLast) return 0;
  // Unlike the side handle, a numbered position past the end counts nothing.
  const int32_t n = c > 0 ? c - 1 : SidePosition(path);
  return WordAt(n).GetAlternativeCount(path);
}

// --- The counted reference ---

CPairRef::CPairRef(const CPairRef& other) : CTransElement(), element_(other.element_) {
  SetStatus(other.GetStatus());
  if (element_ != nullptr) element_->AddRef();
}

CPairRef& CPairRef::operator=(CPairRef&& other) noexcept {
  if (this != &other) {
    ReleaseElement();
    element_ = other.element_;
    other.element_ = nullptr;
    SetStatus(other.GetStatus());
  }
  return *this;
}

CPairRef::CPairRef(const CTransInfoHandle& source, const CTransInfoHandle& target) {
  CPair* pair = NewElement<CPair>(source, target);
  // A pair that was built but reports an error is treated like a failed allocation, which leaves
  // the reference empty. Deleting null is harmless.
  if (pair == nullptr || pair->GetStatus() != 0) {
    delete pair;
    SetStatus(kStatusOutOfMemory);
    return;
  }
  pair->SetRefCount(1);
  element_ = pair;
}

void CPairRef::Assign(const CPairRef& other) {
  // Also covers self-assignment, where releasing first could delete the element before AddRef
  // reaches it.
  if (element_ == other.element_) return;
  ReleaseElement();
  element_ = other.element_;
  if (element_ != nullptr) element_->AddRef();
  SetStatus(other.GetStatus());
}

void CPairRef::ReleaseElement() {
  if (element_ == nullptr) return;
  if (element_->DropRef() <= 0) delete element_;
  element_ = nullptr;
}

// Gives an element that only this reference holds. An empty reference gets a new empty pair, a
// sole owner keeps its element, and a shared one is cloned: with a count of 3 the original drops
// to 2 and the copy starts at 1. If cloning fails, this reference ends up empty with the
// out-of-memory status, so callers must test for null.
CTransElement* CPairRef::MakeUnique() {
  if (element_ == nullptr) {
    CPair* pair = NewElement<CPair>();
    if (pair == nullptr) {
      SetStatus(kStatusOutOfMemory);
      return nullptr;
    }
    pair->SetRefCount(1);
    element_ = pair;
    return element_;
  }
  if (element_->GetRefCount() <= 1) return element_;
  CTransElement* copy = element_->Clone();
  // The shared element keeps its other references either way.
  ReleaseElement();
  if (copy == nullptr) {
    SetStatus(kStatusOutOfMemory);
    return nullptr;
  }
  copy->SetRefCount(1);
  element_ = copy;
  return element_;
}

// Takes over a reference the caller already holds, so nothing is added to the count; the element
// must arrive with one counted for this holder.
void CPairRef::AdoptElement(CTransElement* element) {
  if (element == element_) return;
  ReleaseElement();
  element_ = element;
}

const CPairRef& CPairRef::Empty() {
  static const CNeverDestroyed<CPairRef> empty;
  return empty.Get();
}

bool CPairRef::IsCompound() const { return element_ != nullptr && element_->IsCompound(); }

int32_t CPairRef::GetPositionCount() const {
  return element_ != nullptr ? element_->GetPositionCount() : 0;
}

bool CPairRef::TestOp(const CObjectPath& path, const CReadingOp& op) const {
  return element_ != nullptr && element_->TestOp(path, op);
}

bool CPairRef::TestOpEx(const CObjectPath& path, const CReadingOp& op) const {
  return element_ != nullptr && element_->TestOpEx(path, op);
}

void CPairRef::KeepPassing(const CObjectPath& path, const CReadingOp& op) {
  if (CTransElement* element = MakeUnique()) element->KeepPassing(path, op);
}

void CPairRef::DropPassing(const CObjectPath& path, const CReadingOp& op) {
  if (CTransElement* element = MakeUnique()) element->DropPassing(path, op);
}

bool CPairRef::ApplyOp(const CObjectPath& path, const CReadingOp& op) {
  CTransElement* element = MakeUnique();
  return element != nullptr && element->ApplyOp(path, op);
}

CRefString CPairRef::GetText() const {
  return element_ != nullptr ? element_->GetText() : CRefString();
}

CRefString CPairRef::Format() const {
  return element_ != nullptr ? element_->Format() : CRefString();
}

CTaggedValue CPairRef::GetSlotValue(const CObjectPath& path, int32_t slot) const {
  return element_ != nullptr ? element_->GetSlotValue(path, slot) : CTaggedValue();
}

void CPairRef::SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) {
  if (CTransElement* element = MakeUnique()) element->SetSlotValue(path, slot, value);
}

CTransInfoHandle CPairRef::GetSideHandle(const CObjectPath& path) const {
  return element_ != nullptr ? element_->GetSideHandle(path) : CTransInfoHandle();
}

CRefString CPairRef::GetCompoundPrefix() const {
  return element_ != nullptr ? element_->GetCompoundPrefix() : CRefString();
}

CTaggedValue CPairRef::GetFeatureValue(const CObjectPath& path, int32_t category,
                                       const CRefString& name) const {
  return element_ != nullptr ? element_->GetFeatureValue(path, category, name) : CTaggedValue();
}

// No copy is made, so the chosen alternatives show in every reference that shares the element.
void CPairRef::ResolveTarget(const CWordAnalyserRef& analyser) {
  if (element_ != nullptr) element_->ResolveTarget(analyser);
}

// Builds a new pair instead of using MakeUnique, since nothing of the old element is kept and a
// compound must give way to a pair. The texts must not refer to strings inside the held element,
// which is released before they are read.
void CPairRef::SetLiteral(const CRefString& sourceText, uint8_t category, int32_t flag,
                          const CRefString& targetText, int32_t sourceLanguage,
                          int32_t targetLanguage) {
  ReleaseElement();
  CPair* pair = NewElement<CPair>();
  if (pair == nullptr) {
    SetStatus(kStatusOutOfMemory);
    return;
  }
  pair->SetRefCount(1);
  element_ = pair;
  pair->SetLiteral(sourceText, category, flag, targetText, sourceLanguage, targetLanguage);
}

uint8_t CPairRef::GetCategory(const CObjectPath& path) const {
  return element_ != nullptr ? element_->GetCategory(path) : 0;
}

CFeatureVector CPairRef::GetAgreementFeatures(const CObjectPath& path) const {
  return element_ != nullptr ? element_->GetAgreementFeatures(path) : GetZeroFeatureVector();
}

CFeatureVector CPairRef::GetPersonFeatures(const CObjectPath& path) const {
  return element_ != nullptr ? element_->GetPersonFeatures(path) : GetZeroFeatureVector();
}

// An empty reference becomes a compound holding this one word. A compound grows in place, seen by
// all references that share it. A pair is left unchanged: the word is not added, and only the
// message hook tells of it.
void CPairRef::AppendCompound(const CTransWord& word) {
  if (element_ != nullptr) {
    if (element_->IsCompound()) {
      element_->AppendCompound(word);
    } else {
      CallMessageHook("AppendCompound called on a non-compound type.");
    }
    return;
  }
  CCompound* compound = NewElement<CCompound>();
  if (compound == nullptr) {
    SetStatus(kStatusOutOfMemory);
    return;
  }
  compound->SetRefCount(1);
  element_ = compound;
  // If storing the word fails, the status is set on the compound, not on this reference.
  compound->AppendCompound(word);
}

void CPairRef::SwapSides() {
  if (CTransElement* element = MakeUnique()) element->SwapSides();
}

void CPairRef::SetTargetEntryText(const CObjectPath& path, const CRefString& text,
                                  const CWordAnalyserRef& analyser) {
  if (CTransElement* element = MakeUnique()) element->SetTargetEntryText(path, text, analyser);
}

void CPairRef::SetFeatureVectors(const CObjectPath& path, const CFeatureVector& main,
                                 const CFeatureVector& agreement, const CFeatureVector& person) {
  if (CTransElement* element = MakeUnique()) {
    element->SetFeatureVectors(path, main, agreement, person);
  }
}

void CPairRef::AddEntryTextTo(const CObjectPath& path, CStringList& list) const {
  if (element_ != nullptr) element_->AddEntryTextTo(path, list);
}

// The copy matters for a compound, because its type changes along with its slots and other holders
// must keep theirs.
void CPairRef::SetFixedTargetWord(const CRefString& text) {
  if (CTransElement* element = MakeUnique()) element->SetFixedTargetWord(text);
}

bool CPairRef::Matches(const CPairRef& other, int32_t category, int32_t otherCategory) const {
  if (element_ == nullptr || other.element_ == nullptr) return false;
  if (element_->IsCompound()) return element_->Matches(other, category, otherCategory);
  if (other.element_->IsCompound()) {
    // The categories trade places with the elements, so each stays with its own side. The choice
    // of features below comes out the same in either order.
    return other.element_->Matches(*this, otherCategory, category);
  }
  const CObjectPath source;
  const auto isAny = [](int32_t code) {
    return code == compound::kAnyAgreement || code == compound::kAnyPerson;
  };
  if (!isAny(otherCategory) && other.element_->GetCategory(source) != otherCategory) return false;
  if (!isAny(category) && element_->GetCategory(source) != category) return false;

  // The pair of codes picks the features to compare. Two ordinary categories such as 1 and 2 use
  // agreement, but 3 on either side turns this to person unless the other code is 64. So 3 with 1
  // compares person, 3 with 64 agreement, and 1 with 65 person.
  bool agreement = false;
  if (category == compound::kAnyAgreement) {
    if (otherCategory == compound::kAnyPerson) return false;
    agreement = true;
  } else if (category == compound::kAnyPerson) {
    if (otherCategory == compound::kAnyAgreement) return false;
    agreement = false;
  } else if (category == 3 || otherCategory == 3) {
    agreement = otherCategory == compound::kAnyAgreement;
  } else {
    agreement = otherCategory != compound::kAnyPerson;
  }
  CFeatureVector mine = agreement ? element_->GetAgreementFeatures(source)
                                  : element_->GetPersonFeatures(source);
  const CFeatureVector theirs = agreement ? other.element_->GetAgreementFeatures(source)
                                          : other.element_->GetPersonFeatures(source);
  // Works on a local copy, so the element keeps its features. One common feature is enough for a
  // match, and a zero vector on either side matches nothing.
  mine.IntersectWith(theirs);
  return !mine.IsEmpty();
}

CRefString CPairRef::GetFormNames(const CObjectPath& path) const {
  return element_ != nullptr ? element_->GetFormNames(path) : CRefString();
}

int32_t CPairRef::GetAlternativeCount(const CObjectPath& path) const {
  return element_ != nullptr ? element_->GetAlternativeCount(path) : 0;
}
