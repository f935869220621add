#include "model/elements/TransWord.h"

#include <new>
#include <utility>

#include "base/core/Status.h"
#include "model/elements/Compound.h"
#include "model/elements/WordAnalyserRef.h"

namespace {

// Only inside KeepPassing and DropPassing: more than one survivor so far.
constexpr int32_t kSeveralSurvivors = 0xFFFE;
// The score Format shows for a word whose alternatives are all excluded.
constexpr int32_t kNoScore = -32000;

// The alternatives a Trans index names when nothing is selected.
enum class Reach { kNone, kEveryLive, kFirstLive, kLastLive, kLiveOfCategory, kNumbered };

Reach ReachOf(int32_t transIndex) {
  if (transIndex > 0) return Reach::kNumbered;
  switch (transIndex) {
    case kPathIndexNone: return Reach::kEveryLive;
    case kPathIndexFirst: return Reach::kFirstLive;
    case kPathIndexLast: return Reach::kLastLive;
    case kPathTransByPartOfSpeech: return Reach::kLiveOfCategory;
    default: return Reach::kNone;
  }
}

// The alternative that a Trans index n > 0 names, counted from 0.
uint32_t Numbered(const CObjectPath& path) { return static_cast<uint32_t>(path.transIndex - 1); }

}  // namespace

// --- The body ---

CTransWordBody* CTransWordBody::Create() {
  if (ShouldFailAllocation(kTransWordBodyAllocations)) return nullptr;
  return new (std::nothrow) CTransWordBody();
}

CTransWordBody::CTransWordBody() {
  alternatives_.SetStatusSink(&status_);
  excluded_.SetStatusSink(&status_);
  scores_.SetStatusSink(&status_);
}

CTransWordBody::~CTransWordBody() = default;

CTransWordBody* CTransWordBody::Clone() const {
  CTransWordBody* copy = Create();
  if (copy == nullptr) return nullptr;
  copy->alternatives_.Assign(alternatives_);
  copy->excluded_.Assign(excluded_);
  copy->scores_.Assign(scores_);
  // A half-copied body would break the one-flag-and-score-per-alternative
  // rule: a copy that could not take every item counts as no copy.
  if (copy->alternatives_.GetCount() != GetCount() || copy->excluded_.GetCount() != GetCount() ||
      copy->scores_.GetCount() != GetCount()) {
    delete copy;
    return nullptr;
  }
  copy->status_ = status_;
  copy->selected_ = selected_;
  copy->resolved_ = resolved_;
  return copy;
}

int32_t CTransWordBody::GetCompoundLength() const {
  if (GetCount() == 0) return 0;
  return alternatives_.GetAt(0).GetPositionCount();
}

// --- The handle basics ---

CTransWord::CTransWord(const CTransWord& other) : status_(other.status_), body_(other.body_) {
  if (body_ != nullptr) body_->AddRef();
}

void CTransWord::Assign(const CTransWord& other) {
  if (body_ == other.body_) return;
  if (other.body_ != nullptr) other.body_->AddRef();
  Release();
  body_ = other.body_;
  status_ = other.status_;
}

void CTransWord::Release() {
  if (body_ == nullptr) return;
  if (body_->DropRef() == 0) delete body_;
  body_ = nullptr;
}

CTransWordBody* CTransWord::MakeUnique() {
  if (body_ != nullptr && body_->GetRefCount() == 1) return body_;
  CTransWordBody* fresh = body_ != nullptr ? body_->Clone() : CTransWordBody::Create();
  Release();
  if (fresh == nullptr) {
    status_ = kStatusOutOfMemory;
    return nullptr;
  }
  body_ = fresh;
  return body_;
}

CTransWordBody* CTransWord::WritableBody() {
  CTransWordBody* body = MakeUnique();
  return body != nullptr && body->GetStatus() == 0 ? body : nullptr;
}

// --- Reads of the stored state ---

uint32_t CTransWord::GetCount() const { return body_ != nullptr ? body_->GetCount() : 0; }

const CPairRef& CTransWord::GetAlternative(uint32_t index) const {
  return body_ != nullptr ? body_->Alternatives().GetAt(index) : CPairRefArray::EmptyItem();
}

bool CTransWord::IsExcluded(uint32_t index) const {
  return body_ != nullptr && body_->Excluded().GetAt(index) != 0;
}

int32_t CTransWord::GetScore(uint32_t index) const {
  return body_ != nullptr ? body_->Scores().GetAt(index) : 0;
}

int32_t CTransWord::GetSelected() const {
  return body_ != nullptr ? body_->GetSelected() : kTransWordNoSelection;
}

bool CTransWord::IsResolved() const { return body_ != nullptr && body_->GetResolved() != 0; }

int32_t CTransWord::GetCompoundLength() const {
  return body_ != nullptr ? body_->GetCompoundLength() : 0;
}

// --- Finding the alternatives an operation reaches ---

namespace {

const CPairRef& Alt(const CTransWordBody& body, uint32_t index) {
  return body.Alternatives().GetAt(index);
}
// REQUIRES: index < body.GetCount().
CPairRef& AltRef(CTransWordBody& body, uint32_t index) {
  return body.AlternativesRef().ItemAt(index);
}
// REQUIRES: index < body.GetCount().
void SetExcluded(CTransWordBody& body, uint32_t index, bool excluded) {
  body.ExcludedRef().ItemAt(index) = excluded ? 1 : 0;
}

// Whether the alternative's source reading has the part of speech.
bool IsOfCategory(const CPairRef& alternative, uint8_t category) {
  return alternative.TestOpEx(CObjectPath(),
                              CReadingOp(ReadingOpCategory, category, CTaggedValue()));
}

constexpr uint32_t kNone = UINT32_MAX;

uint32_t FirstLive(const CTransWordBody& body) {
  for (uint32_t i = 0; i < body.GetCount(); ++i) {
    if (body.IsLive(i)) return i;
  }
  return kNone;
}
uint32_t LastLive(const CTransWordBody& body) {
  for (uint32_t i = body.GetCount(); i > 0; --i) {
    if (body.IsLive(i - 1)) return i - 1;
  }
  return kNone;
}
uint32_t FirstLiveOfCategory(const CTransWordBody& body, uint8_t category) {
  for (uint32_t i = 0; i < body.GetCount(); ++i) {
    if (body.IsLive(i) && IsOfCategory(Alt(body, i), category)) return i;
  }
  return kNone;
}

// The live alternative with the highest score (the first of equal ones);
// kNone when no alternative is live. Any live score counts, however low.
uint32_t BestLive(const CTransWordBody& body) {
  uint32_t best = kNone;
  for (uint32_t i = 0; i < body.GetCount(); ++i) {
    if (!body.IsLive(i)) continue;
    if (best == kNone || body.Scores().GetAt(i) > body.Scores().GetAt(best)) best = i;
  }
  return best;
}

// With an alternative selected, a positive Trans index other than the
// selected one's names an alternative the word has ruled out. A compound
// as alternative 0 takes the Trans index for its own positions instead.
bool NamesUnselected(const CTransWordBody& body, const CObjectPath& path) {
  return path.transIndex > 0 && !Alt(body, 0).IsCompound() &&
         path.transIndex != body.GetSelected() + 1;
}

uint32_t Selected(const CTransWordBody& body) { return static_cast<uint32_t>(body.GetSelected()); }

// Whether alternative i is one of those a Trans index of 0 or -3 reaches.
bool ReachesAll(const CTransWordBody& body, const CObjectPath& path, uint32_t i) {
  if (!body.IsLive(i)) return false;
  return path.transIndex != kPathTransByPartOfSpeech ||
         IsOfCategory(Alt(body, i), path.partOfSpeech);
}

}  // namespace

// --- Building ---

void CTransWord::SetSinglePair(const CRefString& sourceText, uint8_t category, int32_t flag,
                               const CRefString& targetText, int32_t sourceLanguage,
                               int32_t targetLanguage) {
  Release();
  CTransWordBody* body = MakeUnique();
  if (body == nullptr) return;
  AddAlternative(CPairRef());
  if (body->GetCount() == 0) return;
  AltRef(*body, 0).SetLiteral(sourceText, category, flag, targetText, sourceLanguage,
                              targetLanguage);
  body->SetSelected(kTransWordNoSelection);
}

void CTransWord::AddAlternative(CPairRef alternative) {
  CTransWordBody* body = MakeUnique();
  if (body == nullptr) return;
  // Room in all three arrays first, so that a failure adds to none of them.
  const uint32_t count = body->GetCount();
  if (!body->AlternativesRef().Reserve(count + 1) || !body->ExcludedRef().Reserve(count + 1) ||
      !body->ScoresRef().Reserve(count + 1)) {
    return;
  }
  body->AlternativesRef().Add(std::move(alternative));
  body->ExcludedRef().Add(0);
  body->ScoresRef().Add(0);
  const bool singleCompound = body->GetCount() == 1 && Alt(*body, 0).IsCompound();
  body->SetSelected(singleCompound ? 0 : kTransWordNoSelection);
}

bool CTransWord::ReserveAlternatives(uint32_t count) {
  CTransWordBody* body = MakeUnique();
  if (body == nullptr) return false;
  return body->AlternativesRef().Reserve(count) && body->ExcludedRef().Reserve(count) &&
         body->ScoresRef().Reserve(count);
}

// --- Tests ---

bool CTransWord::TestOp(const CObjectPath& path, const CReadingOp& op) const {
  if (body_ == nullptr || body_->GetStatus() != 0) return false;
  const CTransWordBody& body = *body_;
  if (body.HasSelection()) {
    if (NamesUnselected(body, path)) return false;
    return Alt(body, Selected(body)).TestOp(path, op);
  }
  switch (ReachOf(path.transIndex)) {
    case Reach::kEveryLive: {
      if (body.GetCount() == 0) return false;
      const CInfoBody* passed = nullptr;
      for (uint32_t i = 0; i < body.GetCount(); ++i) {
        if (!body.IsLive(i)) continue;
        const CInfoBody* const tested = Alt(body, i).GetTestedBody(path);
        if (tested != nullptr && tested == passed) continue;
        if (!Alt(body, i).TestOp(path, op)) return false;
        passed = tested;
      }
      return true;
    }
    case Reach::kFirstLive:
    case Reach::kLastLive: {
      const uint32_t i =
          path.transIndex == kPathIndexFirst ? FirstLive(body) : LastLive(body);
      return i != kNone && Alt(body, i).TestOp(path, op);
    }
    case Reach::kLiveOfCategory: {
      bool any = false;
      const CInfoBody* passed = nullptr;
      for (uint32_t i = 0; i < body.GetCount(); ++i) {
        if (!ReachesAll(body, path, i)) continue;
        any = true;
        const CInfoBody* const tested = Alt(body, i).GetTestedBody(path);
        if (tested != nullptr && tested == passed) continue;
        if (!Alt(body, i).TestOp(path, op)) return false;
        passed = tested;
      }
      return any;
    }
    case Reach::kNumbered:
      return body.IsLive(Numbered(path)) && Alt(body, Numbered(path)).TestOp(path, op);
    case Reach::kNone:
      break;
  }
  return false;
}

bool CTransWord::TestOpEx(const CObjectPath& path, const CReadingOp& op) const {
  if (body_ == nullptr) return false;
  const CTransWordBody& body = *body_;
  if (body.HasSelection()) {
    if (NamesUnselected(body, path)) return false;
    return Alt(body, Selected(body)).TestOpEx(path, op);
  }
  switch (ReachOf(path.transIndex)) {
    case Reach::kEveryLive:
    case Reach::kLiveOfCategory: {
      // Alternatives made from one reading share its body: one answer.
      const CInfoBody* failed = nullptr;
      for (uint32_t i = 0; i < body.GetCount(); ++i) {
        if (!ReachesAll(body, path, i)) continue;
        const CInfoBody* const tested = Alt(body, i).GetTestedBody(path);
        if (tested == nullptr) {
          if (Alt(body, i).TestOpEx(path, op)) return true;
          continue;
        }
        // The pair's answer is its body's.
        if (tested == failed) continue;
        if (tested->TestOp(op)) return true;
        failed = tested;
      }
      return false;
    }
    case Reach::kFirstLive:
    case Reach::kLastLive: {
      const uint32_t i =
          path.transIndex == kPathIndexFirst ? FirstLive(body) : LastLive(body);
      return i != kNone && Alt(body, i).TestOpEx(path, op);
    }
    case Reach::kNumbered:
      return body.IsLive(Numbered(path)) && Alt(body, Numbered(path)).TestOpEx(path, op);
    case Reach::kNone:
      break;
  }
  return false;
}

// --- Narrowing ---

namespace {

// The element's own KeepPassing or DropPassing: it narrows compound
// positions and does nothing for a pair.
void PassOn(CPairRef& alternative, const CObjectPath& path, const CReadingOp& op, bool keep) {
  keep ? alternative.KeepPassing(path, op) : alternative.DropPassing(path, op);
}

// KeepPassing (keep = true) and DropPassing on a word with nothing
// selected: mark the reached alternatives that fail (keep) or pass (drop)
// the test, exclude the marked ones unless that would leave nothing live,
// pass the operation on to the survivors and select a single survivor.
void NarrowByTest(CTransWordBody& body, const CObjectPath& path, const CReadingOp& op, bool keep) {
  const uint32_t count = body.GetCount();
  // Marked is what the test would exclude.
  auto shouldMark = [&](uint32_t i) { return Alt(body, i).TestOp(path, op) != keep; };
  CFlagArray marks;
  if (!marks.SetSize(count)) {
    body.SetStatus(kStatusOutOfMemory);
    return;
  }
  bool anyMarked = false;
  switch (ReachOf(path.transIndex)) {
    case Reach::kEveryLive:
    case Reach::kLiveOfCategory:
      for (uint32_t i = 0; i < count; ++i) {
        if (ReachesAll(body, path, i) && shouldMark(i)) {
          marks.ItemAt(i) = 1;
          anyMarked = true;
        }
      }
      break;
    case Reach::kFirstLive:
      for (uint32_t i = 0; i < count && !anyMarked; ++i) {
        if (body.IsLive(i) && shouldMark(i)) {
          marks.ItemAt(i) = 1;
          anyMarked = true;
        }
      }
      break;
    case Reach::kLastLive:
      for (uint32_t i = count; i > 0 && !anyMarked; --i) {
        if (body.IsLive(i - 1) && shouldMark(i - 1)) {
          marks.ItemAt(i - 1) = 1;
          anyMarked = true;
        }
      }
      break;
    case Reach::kNumbered:
    case Reach::kNone:
      break;
  }
  if (!anyMarked) return;
  bool anySurvivor = false;
  for (uint32_t i = 0; i < count && !anySurvivor; ++i) {
    anySurvivor = marks.GetAt(i) == 0 && body.IsLive(i);
  }
  if (!anySurvivor) return;

  int32_t selected = kTransWordNoSelection;
  for (uint32_t i = 0; i < count; ++i) {
    if (marks.GetAt(i) != 0) {
      SetExcluded(body, i, true);
    } else if (body.IsLive(i)) {
      PassOn(AltRef(body, i), path, op, keep);
      selected = selected == kTransWordNoSelection ? static_cast<int32_t>(i) : kSeveralSurvivors;
    }
  }
  body.SetSelected(selected == kSeveralSurvivors ? kTransWordNoSelection : selected);
}

}  // namespace

void CTransWord::KeepPassing(const CObjectPath& path, const CReadingOp& op) {
  Narrow(path, op, true);
}

void CTransWord::DropPassing(const CObjectPath& path, const CReadingOp& op) {
  Narrow(path, op, false);
}

void CTransWord::Narrow(const CObjectPath& path, const CReadingOp& op, bool keep) {
  CTransWordBody* body = WritableBody();
  if (body == nullptr) return;
  if (body->HasSelection()) {
    if (!NamesUnselected(*body, path)) PassOn(AltRef(*body, Selected(*body)), path, op, keep);
    return;
  }
  if (ReachOf(path.transIndex) == Reach::kNumbered) {
    // A numbered alternative is narrowed inside, never excluded.
    if (Numbered(path) < body->GetCount()) PassOn(AltRef(*body, Numbered(path)), path, op, keep);
    return;
  }
  NarrowByTest(*body, path, op, keep);
}

void CTransWord::ApplyOp(const CObjectPath& path, const CReadingOp& op) {
  CTransWordBody* body = WritableBody();
  if (body == nullptr) return;
  const uint32_t count = body->GetCount();
  uint32_t lastApplied = kNone;
  auto apply = [&](uint32_t i) {
    // True: the change left the reading without forms.
    if (AltRef(*body, i).ApplyOp(path, op)) SetExcluded(*body, i, true);
    lastApplied = i;
  };
  if (body->HasSelection()) {
    if (NamesUnselected(*body, path)) return;
    apply(Selected(*body));
  } else {
    switch (ReachOf(path.transIndex)) {
      case Reach::kEveryLive:
      case Reach::kLiveOfCategory:
        for (uint32_t i = 0; i < count; ++i) {
          if (ReachesAll(*body, path, i)) apply(i);
        }
        break;
      case Reach::kFirstLive:
      case Reach::kLastLive: {
        const uint32_t i =
            path.transIndex == kPathIndexFirst ? FirstLive(*body) : LastLive(*body);
        if (i != kNone) apply(i);
        break;
      }
      case Reach::kNumbered:
        if (Numbered(path) < count) apply(Numbered(path));
        break;
      case Reach::kNone:
        break;
    }
  }
  // A word must keep one live alternative: revive the last one changed.
  if (count == 0 || FirstLive(*body) != kNone) return;
  const uint32_t revived = lastApplied != kNone ? lastApplied : 0;
  SetExcluded(*body, revived, false);
  body->SetSelected(static_cast<int32_t>(revived));
}

void CTransWord::RaiseScore(const CObjectPath& path, const CReadingOp& op, int32_t score) {
  CTransWordBody* body = WritableBody();
  if (body == nullptr || body->HasSelection()) return;
  const Reach reach = ReachOf(path.transIndex);
  if (reach != Reach::kEveryLive && reach != Reach::kLiveOfCategory) return;
  for (uint32_t i = 0; i < body->GetCount(); ++i) {
    if (!ReachesAll(*body, path, i) || !Alt(*body, i).TestOp(path, op)) continue;
    int32_t& current = body->ScoresRef().ItemAt(i);
    if (current < score) current = score;
  }
}

// --- Narrowing by a compound operation ---

namespace {

// Whether the operation tests the alternative at all: a headword test
// concerns compound alternatives only.
bool OpReaches(const CPairRef& alternative, const CReadingOp& op) {
  return op.GetKind() != ReadingOpEntryText || alternative.IsCompound();
}

// Whether the Trans index and the operation reach alternative i of a word
// with nothing selected (the first and last live ones are found before the
// operation's own filter).
bool ReachedBy(const CTransWordBody& body, const CObjectPath& path, const CReadingOp& op,
               uint32_t i) {
  bool reached = false;
  switch (ReachOf(path.transIndex)) {
    case Reach::kEveryLive:
    case Reach::kLiveOfCategory: reached = ReachesAll(body, path, i); break;
    case Reach::kFirstLive: reached = i == FirstLive(body); break;
    case Reach::kLastLive: reached = i == LastLive(body); break;
    case Reach::kNumbered: reached = i == Numbered(path) && body.IsLive(i); break;
    case Reach::kNone: break;
  }
  return reached && OpReaches(Alt(body, i), op);
}

}  // namespace

void CTransWord::ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op) {
  if (body_ == nullptr || body_->GetStatus() != 0 || body_->HasSelection()) return;
  // Decide on the shared body first: a word that does not change keeps
  // sharing it.
  bool anyPasses = false;
  bool anyFails = false;
  uint32_t live = 0;
  for (uint32_t i = 0; i < body_->GetCount(); ++i) {
    if (body_->IsLive(i)) ++live;
    if (!ReachedBy(*body_, path, op, i)) continue;
    if (Alt(*body_, i).TestOp(path, op)) {
      anyPasses = true;
    } else {
      anyFails = true;
    }
  }
  if (!anyPasses || (!anyFails && live != 1)) return;
  CTransWordBody* body = WritableBody();
  if (body == nullptr) return;
  // Unsharing copies the alternatives' references, so the tests answer as
  // above.
  int32_t survivor = kTransWordNoSelection;
  for (uint32_t i = 0; i < body->GetCount(); ++i) {
    if (ReachedBy(*body, path, op, i) && !Alt(*body, i).TestOp(path, op)) {
      SetExcluded(*body, i, true);
    } else if (body->IsLive(i)) {
      survivor = survivor == kTransWordNoSelection ? static_cast<int32_t>(i) : kSeveralSurvivors;
    }
  }
  if (survivor != kSeveralSurvivors) body->SetSelected(survivor);
}

// --- Private copies ---

void CTransWord::ExpandAll() {
  if (!Expand()) status_ = kStatusOutOfMemory;
}

bool CTransWord::Expand() {
  // A word without a body shares nothing.
  if (body_ == nullptr) return true;
  CTransWordBody* body = MakeUnique();
  if (body == nullptr) return false;
  for (uint32_t i = 0; i < body->GetCount(); ++i) {
    CPairRef& alternative = AltRef(*body, i);
    const CTransElement* element = alternative.GetElement();
    if (element == nullptr) continue;
    if (element->GetRefCount() > 1) {
      // Cloned here rather than through MakeUnique, which would leave the
      // alternative empty when the copy cannot be made.
      CTransElement* copy = element->Clone();
      if (copy == nullptr) return false;
      copy->SetRefCount(1);
      alternative.AdoptElement(copy);
    }
    auto* compound = dynamic_cast<CCompound*>(alternative.MakeUnique());
    if (compound == nullptr) continue;
    CTransWordArray& positions = compound->PositionsRef();
    for (uint32_t j = 0; j < positions.GetCount(); ++j) {
      if (!positions.ItemAt(j).Expand()) return false;
    }
  }
  return true;
}

// --- Choosing ---

namespace {

// The attribute bits that an alternative must share with the best one to
// stay, by the best one's part of speech.
uint32_t RequiredAttributeBits(uint8_t category) {
  switch (category) {
    case 1: return 0x100000;
    case 3: return 3;
    case 4: return 0x400;
    case 7: return 7;
    case 9: return 3;
    default: return 0;
  }
}

}  // namespace

void CTransWord::ChooseAlternative(const CObjectPath& path, const CWordAnalyserRef& analyser) {
  CTransWordBody* body = MakeUnique();
  if (body == nullptr) return;
  const uint32_t count = body->GetCount();
  // Nothing to choose from: a selection would name no alternative.
  if (count == 0) {
    body->SetResolved(1);
    return;
  }
  uint32_t best = body->HasSelection() ? Selected(*body) : BestLive(*body);
  if (best == kNone) best = 0;
  if (body->GetResolved() != 0) {
    body->SetSelected(static_cast<int32_t>(best));
    return;
  }
  const CTransInfoHandle bestReading = Alt(*body, best).GetSideHandle(path);
  const uint8_t category = bestReading.GetCategory();
  const uint32_t mask = RequiredAttributeBits(category) & bestReading.GetAttributes().GetMask();

  // Both part of speech and attributes are read on the path's side, so the
  // best alternative always fits itself; it is kept alive in any case.
  uint32_t counted = 0;
  for (uint32_t j = 0; j < count; ++j) {
    if (j != best && !body->IsLive(j)) continue;
    CPairRef& alternative = AltRef(*body, j);
    const bool fits = alternative.GetCategory(path) == category &&
                      (alternative.GetSideHandle(path).GetAttributes().GetMask() & mask) == mask;
    if (j == best || fits) {
      SetExcluded(*body, j, false);
      alternative.ResolveTarget(analyser);
      ++counted;
    } else {
      SetExcluded(*body, j, true);
    }
  }
  if (counted == 1) body->SetSelected(static_cast<int32_t>(best));
  body->SetResolved(1);
}

// --- Slots, readings and features ---

CTaggedValue CTransWord::GetSlotValue(const CObjectPath& path, int32_t slot) const {
  if (body_ == nullptr || body_->GetStatus() != 0) return CTaggedValue();
  const CTransWordBody& body = *body_;
  if (body.HasSelection()) {
    if (NamesUnselected(body, path)) return CTaggedValue();
    return Alt(body, Selected(body)).GetSlotValue(path, slot);
  }
  uint32_t i = kNone;
  switch (ReachOf(path.transIndex)) {
    case Reach::kEveryLive: i = FirstLive(body); break;
    case Reach::kLiveOfCategory: i = FirstLiveOfCategory(body, path.partOfSpeech); break;
    case Reach::kNumbered: i = body.IsLive(Numbered(path)) ? Numbered(path) : kNone; break;
    case Reach::kFirstLive:
    case Reach::kLastLive:
    case Reach::kNone: break;
  }
  return i != kNone ? Alt(body, i).GetSlotValue(path, slot) : CTaggedValue();
}

namespace {

// The reading of a pair alternative that the path names; null for a
// compound or an empty alternative.
const CTransInfoHandle* PairSide(const CPairRef& alternative, const CObjectPath& path) {
  const CTransElement* element = alternative.GetElement();
  if (element == nullptr || element->GetKind() != kElementKindPair) return nullptr;
  return &static_cast<const CPair*>(element)->GetSide(path);
}

// One write of one or more slots, in order, into several alternatives.
// Alternatives made from one reading share its body, and the same write
// into the same body makes the same reading every time: once the write has
// copied a shared body, the other alternatives that still hold that body
// take the copy's result instead of copying it again.
class CSharedSlotWrite {
 public:
  CSharedSlotWrite(const CObjectPath& path, const int32_t* slots, const CTaggedValue* values,
                   uint32_t count)
      : path_(path), slots_(slots), values_(values), count_(count) {}

  void WriteInto(CPairRef& alternative) {
    const CTransInfoHandle* side = PairSide(alternative, path_);
    const CInfoBody* before = side != nullptr ? side->GetBody() : nullptr;
    const int32_t status = side != nullptr ? side->GetStatus() : 0;
    if (before != nullptr && before == copiedFrom_ && status == copiedStatus_) {
      // The element is made private as the write would make it; a pair's
      // copy is a pair.
      if (CTransElement* element = alternative.MakeUnique()) {
        static_cast<CPair*>(element)->ShareSide(path_, copy_);
      }
      return;
    }
    for (uint32_t k = 0; k < count_; ++k) alternative.SetSlotValue(path_, slots_[k], values_[k]);
    side = PairSide(alternative, path_);
    if (before == nullptr || side == nullptr) return;
    const CInfoBody* after = side->GetBody();
    // Written in place (nobody else held the body), or the copy or the
    // write failed: the others then try for themselves.
    if (after == before || after == nullptr || side->GetStatus() != status ||
        side->GetSlotTable().GetStatus() != 0) {
      return;
    }
    copiedFrom_ = before;
    copiedStatus_ = status;
    copy_ = *side;
  }

 private:
  const CObjectPath& path_;
  const int32_t* slots_;
  const CTaggedValue* values_;
  uint32_t count_;
  // The shared body the last copying write started from, the reading's
  // status then, and the result. Only bodies made during this write can
  // take the address of one freed meanwhile, and those belong to
  // alternatives already written: an address match is the same body.
  const CInfoBody* copiedFrom_ = nullptr;
  int32_t copiedStatus_ = 0;
  CTransInfoHandle copy_;
};

}  // namespace

void CTransWord::SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) {
  SetSlotValues(path, &slot, &value, 1);
}

void CTransWord::SetSlotValues(const CObjectPath& path, const int32_t* slots,
                               const CTaggedValue* values, uint32_t count) {
  CTransWordBody* body = WritableBody();
  if (body == nullptr) return;
  CSharedSlotWrite write(path, slots, values, count);
  uint32_t done = kNone;
  if (body->HasSelection()) {
    if (NamesUnselected(*body, path)) return;
    done = Selected(*body);
    write.WriteInto(AltRef(*body, done));
  }
  // Every live alternative (of the path's part of speech for -3) takes the
  // value too, so that a later choice finds it whichever one wins.
  for (uint32_t i = 0; i < body->GetCount(); ++i) {
    if (i != done && ReachesAll(*body, path, i)) write.WriteInto(AltRef(*body, i));
  }
}

CTransInfoHandle CTransWord::GetSourceReading(int32_t alternative) const {
  if (alternative < 1) return CTransInfoHandle();
  CObjectPath path;
  path.side = kPathSideSource;
  path.transIndex = alternative;
  return GetInfoHandle(path);
}

CTransInfoHandle CTransWord::GetInfoHandle(const CObjectPath& path) const {
  if (body_ == nullptr || body_->GetStatus() != 0) return CTransInfoHandle();
  const CTransWordBody& body = *body_;
  if (body.HasSelection()) {
    if (NamesUnselected(body, path)) return CTransInfoHandle();
    return Alt(body, Selected(body)).GetSideHandle(path);
  }
  uint32_t i = FirstLive(body);
  if (path.transIndex == kPathTransByPartOfSpeech) {
    i = FirstLiveOfCategory(body, path.partOfSpeech);
  } else if (path.transIndex > 0) {
    i = body.IsLive(Numbered(path)) ? Numbered(path) : kNone;
  }
  return i != kNone ? Alt(body, i).GetSideHandle(path) : CTransInfoHandle();
}

CTaggedValue CTransWord::GetFeatureValue(const CObjectPath& path, int32_t category,
                                         const CRefString& name) const {
  if (body_ == nullptr || body_->GetStatus() != 0) return CTaggedValue();
  const CTransWordBody& body = *body_;
  const CReadingOp ofCategory(ReadingOpCategory, static_cast<uint8_t>(category), CTaggedValue());
  if (body.HasSelection()) {
    if (NamesUnselected(body, path)) return CTaggedValue();
    const CPairRef& selected = Alt(body, Selected(body));
    if (selected.TestOpEx(path, ofCategory)) return selected.GetFeatureValue(path, category, name);
  }
  for (uint32_t i = 0; i < body.GetCount(); ++i) {
    if (body.IsLive(i) && Alt(body, i).TestOpEx(path, ofCategory)) {
      return Alt(body, i).GetFeatureValue(path, category, name);
    }
  }
  return CTaggedValue();
}

CRefString CTransWord::GetCompoundPrefix() const {
  if (body_ == nullptr || body_->GetStatus() != 0) return CRefString();
  const uint32_t i = body_->HasSelection() ? Selected(*body_) : FirstLive(*body_);
  return i != kNone ? Alt(*body_, i).GetCompoundPrefix() : CRefString();
}

CRefString CTransWord::GetFormNames(const CObjectPath& path) const {
  if (body_ == nullptr) return CRefString();
  const CTransWordBody& body = *body_;
  if (path.transIndex != 0) {
    const bool inRange =
        path.transIndex >= 1 && static_cast<uint32_t>(path.transIndex) <= body.GetCount();
    return inRange ? Alt(body, Numbered(path)).GetFormNames(path) : CRefString();
  }
  const uint32_t i = body.HasSelection() ? Selected(body) : FirstLive(body);
  return i != kNone ? Alt(body, i).GetFormNames(path) : CRefString();
}

int32_t CTransWord::GetAlternativeCount(const CObjectPath& path) const {
  if (body_ == nullptr) return 0;
  if (body_->GetCount() == 1 && Alt(*body_, 0).IsCompound()) {
    return Alt(*body_, 0).GetAlternativeCount(path);
  }
  return static_cast<int32_t>(body_->GetCount());
}

bool CTransWord::MatchesAny(const CTransWord& other, int32_t a, int32_t b) const {
  auto usable = [](const CTransWord& word) {
    return word.body_ != nullptr && word.status_ == 0 && word.body_->GetStatus() == 0 &&
           word.body_->GetCount() > 0;
  };
  if (!usable(*this) || !usable(other)) return false;
  auto counts = [](const CTransWordBody& body, uint32_t i) {
    return body.IsLive(i) || (body.HasSelection() && Selected(body) == i);
  };
  for (uint32_t i = 0; i < body_->GetCount(); ++i) {
    if (!counts(*body_, i)) continue;
    for (uint32_t j = 0; j < other.body_->GetCount(); ++j) {
      if (counts(*other.body_, j) && Alt(*body_, i).Matches(Alt(*other.body_, j), a, b)) {
        return true;
      }
    }
  }
  return false;
}

void CTransWord::SetTargetEntryText(const CObjectPath& path, const CRefString& text,
                                    const CWordAnalyserRef& analyser) {
  CTransWordBody* body = MakeUnique();
  if (body == nullptr) return;
  if (body->HasSelection()) {
    if (!NamesUnselected(*body, path)) {
      AltRef(*body, Selected(*body)).SetTargetEntryText(path, text, analyser);
    }
    return;
  }
  for (uint32_t i = 0; i < body->GetCount(); ++i) {
    if (body->IsLive(i)) AltRef(*body, i).SetTargetEntryText(path, text, analyser);
  }
}

void CTransWord::SetFeatureVectors(const CObjectPath& path, const CFeatureVector& features,
                                   const CFeatureVector& agreement,
                                   const CFeatureVector& person) {
  CTransWordBody* body = MakeUnique();
  if (body == nullptr) return;
  auto set = [&](uint32_t i) {
    AltRef(*body, i).SetFeatureVectors(path, features, agreement, person);
  };
  if (body->HasSelection()) {
    if (!NamesUnselected(*body, path)) set(Selected(*body));
    return;
  }
  if (path.transIndex == kPathIndexNone) {
    for (uint32_t i = 0; i < body->GetCount(); ++i) {
      if (body->IsLive(i)) set(i);
    }
  } else if (path.transIndex > 0 && body->IsLive(Numbered(path))) {
    set(Numbered(path));
  }
}

void CTransWord::AddEntryTextsTo(const CObjectPath& path, CStringList& list) const {
  if (body_ == nullptr) return;
  const CTransWordBody& body = *body_;
  if (body.HasSelection()) {
    if (!NamesUnselected(body, path)) Alt(body, Selected(body)).AddEntryTextTo(path, list);
    return;
  }
  for (uint32_t i = 0; i < body.GetCount(); ++i) {
    if (body.IsLive(i)) Alt(body, i).AddEntryTextTo(path, list);
  }
}

void CTransWord::SwapSides() {
  CTransWordBody* body = MakeUnique();
  if (body == nullptr) return;
  for (uint32_t i = 0; i < body->GetCount(); ++i) AltRef(*body, i).SwapSides();
}

CRefString CTransWord::Format() const {
  CRefString text = CRefString::FromText("Word(");
  if (body_ != nullptr && body_->GetCount() > 0) {
    const CTransWordBody& body = *body_;
    if (body.HasSelection()) {
      text += Alt(body, Selected(body)).Format();
    } else {
      const uint32_t best = BestLive(body);
      const CPairRef& shown = Alt(body, best != kNone ? best : 0);
      const int32_t score = best != kNone ? body.Scores().GetAt(best) : kNoScore;
      text.AppendText("Unknown(");
      text += shown.Format();
      text.AppendText(", ");
      text += CRefString::FromLong(score, 0, 0, ' ');
      text.AppendChar(')');
    }
  }
  text.AppendChar(')');
  return text;
}
