/*
 * Keeps a group's referents and its own attribute values, and picks between them by path.part.
 * Changes to referents go through ForPart, which hands an action to place 0 or to each place in
 * order; tests combine the referents' answers, and attribute reads fall back on place 0. A
 * referent that is itself a group comes back into this code through its own set, so CReferentStep
 * counts the nesting per thread across all these calls. A failed allocation in MakeExtras sets
 * status_, which nothing here resets.
 */
#include "model/tree/NodeRefSet.h"

#include <new>
#include <utility>

#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"

namespace {

// One step along a referent for as long as it lives. A group that reads
// through its primary referent, which is a group reading through its own,
// nests once per group; past kMaxReferentDepth the step is refused.
class CReferentStep {
 public:
  // Counts the step even when it is refused, so that the destructor's decrement balances it. With
  // 2048 steps open on this thread, the next raises depth_ to 2049 and IsAllowed answers false.
  CReferentStep() { ++depth_; }
  ~CReferentStep() { --depth_; }
  CReferentStep(const CReferentStep&) = delete;
  CReferentStep& operator=(const CReferentStep&) = delete;
  bool IsAllowed() const { return depth_ <= kMaxReferentDepth; }

 private:
  static thread_local int32_t depth_;
};

thread_local int32_t CReferentStep::depth_ = 0;

}  // namespace

CNodeRefSet::CNodeRefSet(const CObjectRef& primary) : primary_(primary) {}

bool CNodeRefSet::SValues::IsBlank() const {
  return source.IsNull() && source.GetStatus() == 0 && target.IsNull() &&
         target.GetStatus() == 0 && sourceMask.IsNull() &&
         sourceMask.GetBitCount() == CSlotTable::kSlotCount && sourceMask.GetStatus() == 0 &&
         targetMask.IsNull() && targetMask.GetBitCount() == CSlotTable::kSlotCount &&
         targetMask.GetStatus() == 0;
}

// The blank block is shared by all groups without one of their own, so it is for reading; stores
// go through MakeValues.
const CNodeRefSet::SValues& CNodeRefSet::GetValues() const {
  static const CNeverDestroyed<SValues> blank;
  return extras_ != nullptr ? extras_->values : blank.Get();
}

CNodeRefSet::SExtras* CNodeRefSet::MakeExtras() {
  if (extras_ != nullptr) return extras_;
  if (!ShouldFailAllocation(kGroupValueAllocations)) extras_ = new (std::nothrow) SExtras;
  if (extras_ == nullptr) status_ = kStatusOutOfMemory;
  return extras_;
}

CNodeRefSet::SValues* CNodeRefSet::MakeValues() {
  SExtras* extras = MakeExtras();
  return extras != nullptr ? &extras->values : nullptr;
}

const CObjectRef& CNodeRefSet::GetAt(uint32_t i) const {
  static const CNeverDestroyed<CObjectRef> empty;
  return i < count_ ? Place(i) : empty.Get();
}

void CNodeRefSet::Add(const CObjectRef& node) {
  if (count_ >= kPlaces || node.IsEmpty()) return;
  // The block must exist before count_ grows: Place(i) past 0 uses extras_ without a test, so a
  // raised count without a block would dereference null. At count 0 the node goes into primary_
  // and needs none.
  if (count_ > 0 && MakeExtras() == nullptr) return;
  Place(count_++) = node;
}

void CNodeRefSet::Remove(const CObjectRef& node) {
  if (node.IsEmpty()) return;
  // The count stays, so the next referent does not move up and become the primary.
  if (count_ > 0 && Place(0).IsSame(node)) Place(0).Release();
  uint32_t i = 1;
  while (i < count_) {
    if (!Place(i).IsSame(node)) {
      ++i;
      continue;
    }
    // The handle leaves the set before it is released: releasing it may
    // free nodes whose destruction reaches this set's group again.
    CObjectRef removed = std::move(Place(i));
    // After a removal i stays put, because the next handle has moved into its place. Removing B
    // from A, B, B, C gives A, B, C and then A, C with count 2.
    for (uint32_t j = i; j + 1 < count_; ++j) Place(j) = std::move(Place(j + 1));
    --count_;
  }
}

void CNodeRefSet::SetPrimary(const CObjectRef& node) {
  Place(0) = node;
  if (count_ == 0) count_ = 1;
}

void CNodeRefSet::DropAll() {
  // Each handle is moved out before it is released, so a destructor that comes back to this group
  // no longer finds the node in that place. The primary is released last, when dropped goes out of
  // scope.
  CObjectRef dropped = std::move(primary_);
  if (extras_ == nullptr) return;
  for (CObjectRef& place : extras_->more) {
    CObjectRef droppedMore = std::move(place);
  }
}

template <typename Action>
void CNodeRefSet::ForPart(const CObjectPath& path, Action action) const {
  // The step stays open until the actions have returned, so groups reached inside them add to the
  // same depth.
  const CReferentStep step;
  if (!step.IsAllowed() || count_ == 0) return;
  if (path.part == kPathPartPrimary) {
    action(Place(0));
  } else if (path.part == kPathPartReferents) {
    for (uint32_t i = 0; i < count_; ++i) action(Place(i));
  }
}

bool CNodeRefSet::TestOp(const CObjectPath& path, const CReadingOp& op) const {
  const CReferentStep step;
  if (!step.IsAllowed() || count_ == 0) return false;
  if (path.part == kPathPartPrimary) return Place(0).TestOpAt(path, op);
  if (path.part != kPathPartReferents) return false;
  // The first referent that fails settles the answer, and the places after it are not asked.
  for (uint32_t i = 0; i < count_; ++i) {
    if (!Place(i).TestOpAt(path, op)) return false;
  }
  return true;
}

bool CNodeRefSet::TestOpEx(const CObjectPath& path, const CReadingOp& op) const {
  const CReferentStep step;
  if (!step.IsAllowed() || count_ == 0) return false;
  if (path.part == kPathPartPrimary) return Place(0).TestOpExAt(path, op);
  if (path.part != kPathPartReferents) return false;
  for (uint32_t i = 0; i < count_; ++i) {
    if (!Place(i).TestOpExAt(path, op)) return false;
  }
  return true;
}

bool CNodeRefSet::Matches(const CObjectRef& other, int32_t first, int32_t second) const {
  const CReferentStep step;
  if (!step.IsAllowed()) return false;
  // Empty places are skipped rather than failed, and this flag keeps a set without a single node
  // from matching merely because nothing disagreed.
  bool any = false;
  for (uint32_t i = 0; i < count_; ++i) {
    if (Place(i).IsEmpty()) continue;
    if (!Place(i).Matches(other, first, second)) return false;
    any = true;
  }
  return any;
}

bool CNodeRefSet::CompareSlotValues(const CObjectRef& other, int32_t first, int32_t second) const {
  const CReferentStep step;
  if (!step.IsAllowed()) return false;
  bool any = false;
  for (uint32_t i = 0; i < count_; ++i) {
    if (Place(i).IsEmpty()) continue;
    if (!Place(i).CompareSlotValues(other, first, second)) return false;
    any = true;
  }
  return any;
}

void CNodeRefSet::ApplyTextOp(const CObjectPath& path, const CRefString& text,
                              const CWordAnalyserRef& source,
                              const CWordAnalyserRef& target) const {
  ForPart(path, [&](const CObjectRef& node) { node.ApplyTextOp(path, text, source, target); });
}

void CNodeRefSet::ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op) const {
  ForPart(path, [&](const CObjectRef& node) { node.ApplyCompoundOpAt(path, op); });
}

void CNodeRefSet::ApplyCompoundOp2(const CObjectPath& path, const CReadingOp& op) const {
  ForPart(path, [&](const CObjectRef& node) { node.ApplyCompoundOp2At(path, op); });
}

void CNodeRefSet::ApplyOp(const CObjectPath& path, const CReadingOp& op) const {
  ForPart(path, [&](const CObjectRef& node) { node.ApplyOpAt(path, op); });
}

void CNodeRefSet::TestKindOp(const CObjectPath& path, const CReadingOp& op, int32_t value) const {
  ForPart(path, [&](const CObjectRef& node) { node.TestKindOpAt(path, op, value); });
}

void CNodeRefSet::ChooseAlternative(const CObjectPath& path,
                                    const CWordAnalyserRef& analyser) const {
  ForPart(path, [&](const CObjectRef& node) { node.ChooseAlternativeAt(path, analyser); });
}

void CNodeRefSet::SetOnPath(const CObjectPath& path, const CRefString& text,
                            const CWordAnalyserRef& analyser) const {
  ForPart(path, [&](const CObjectRef& node) { node.SetOnPath(path, text, analyser); });
}

CTaggedValue CNodeRefSet::GetSlotValue(const CObjectPath& path, int32_t attribute) const {
  if (!CSlotTable::IsSlotNumber(attribute)) return CTaggedValue();
  const auto bit = static_cast<uint32_t>(attribute);
  // The mask bit, not the value, decides whether the group answers for itself. Any side but
  // kPathSideSource means target. This comes before the depth check, so an own value is found at
  // any depth.
  if (path.part == kPathPartNode && extras_ != nullptr) {
    const SValues& values = extras_->values;
    const bool target = path.side != kPathSideSource;
    if ((target ? values.targetMask : values.sourceMask).TestBit(bit)) {
      return (target ? values.target : values.source).GetSlot(attribute);
    }
  }
  // Paths with another part arrive here too and read place 0 alone, even for Referents.
  const CReferentStep step;
  if (!step.IsAllowed() || count_ == 0) return CTaggedValue();
  return Place(0).GetSlotValueAt(path, attribute);
}

void CNodeRefSet::SetSlotValue(const CObjectPath& path, int32_t attribute,
                               const CTaggedValue& value) {
  if (!CSlotTable::IsSlotNumber(attribute)) return;
  if (path.part == kPathPartNode) {
    SValues* values = MakeValues();
    if (values == nullptr) return;
    const bool target = path.side != kPathSideSource;
    CBitSet& mask = target ? values->targetMask : values->sourceMask;
    // The bit is set whatever the value is, so storing an empty value hides the primary referent's
    // value from later reads.
    mask.SetBit(static_cast<uint32_t>(attribute), true);
    (target ? values->target : values->source).SetSlot(attribute, value);
    return;
  }
  ForPart(path, [&](const CObjectRef& node) { node.SetSlotValueAt(path, attribute, value); });
}

CTaggedValue CNodeRefSet::QueryValue(const CObjectPath& path, int32_t kind,
                                     const CRefString& value) const {
  // Place 0 is asked whatever path.part says; the part is not tested here.
  const CReferentStep step;
  if (!step.IsAllowed() || count_ == 0) return CTaggedValue();
  return Place(0).QueryValueAt(path, kind, value);
}

namespace {

void AppendAddress(CRefString& text, const CObjectRef& node) {
  const CRefString address = node.FormatTreeAddress();
  if (address.IsEmpty()) {
    text.AppendText("Out");
  } else {
    text += address;
  }
}

}  // namespace

CRefString CNodeRefSet::Format() const {
  CRefString text("{");
  // Place 0 is written even when empty, so the first entry is the primary: an empty place 0
  // followed by a node without an address gives {NONE, Out}.
  if (count_ == 0 || Place(0).IsEmpty()) {
    text.AppendText("NONE");
  } else {
    AppendAddress(text, Place(0));
  }
  for (uint32_t i = 1; i < count_; ++i) {
    if (Place(i).IsEmpty()) continue;
    text.AppendText(", ");
    AppendAddress(text, Place(i));
  }
  text.AppendChar('}');
  return text;
}
