/*
 * Changes, compares and prints tree paths over a shared step list. Each change that adds steps
 * first checks for refusal and room, then calls MakeUnique, and only then writes, so neither a
 * failed change nor a successful one alters another handle's list.
 */
#include "model/rules/TreePath.h"

#include "base/core/Status.h"
#include "base/strings/StdString.h"

void CTreePath::Release() { body_.Release(); }

bool CTreePath::Equals(const CTreePath& other) const {
  if (body_ == other.body_) return true;
  if (body_ == nullptr || other.body_ == nullptr) return false;
  if (body_->count != other.body_->count) return false;
  for (uint32_t i = 0; i < body_->count; ++i) {
    const SStep& mine = body_->steps[i];
    const SStep& theirs = other.body_->steps[i];
    // All three fields count, even one that the step's kind does not use.
    if (mine.kind != theirs.kind || mine.nodeKind != theirs.nodeKind ||
        mine.childNumber != theirs.childNumber) {
      return false;
    }
  }
  return true;
}

bool CTreePath::MakeUnique() {
  const bool made = body_ == nullptr ? body_.MakeNew(kTreePathAllocations)
                                     : body_.MakeUnique(kTreePathAllocations);
  // Success does not clear an earlier 3000, so that status outlasts later changes that work.
  if (!made) status_ = kStatusOutOfMemory;
  return made;
}

void CTreePath::Refuse() {
  Release();
  status_ = kStatusTreePathTooLong;
}

uint32_t CTreePath::AddStep(int32_t kind, uint8_t nodeKind, uint8_t childNumber) {
  if (IsRefused() || GetStepCount() >= kMaxSteps) {
    Refuse();
    return kMaxSteps;
  }
  // This 0 is also the first step's index; only the status tells them apart.
  if (!MakeUnique()) return 0;
  const uint32_t index = body_->count++;
  body_->steps[index] = SStep{kind, nodeKind, childNumber};
  return index;
}

void CTreePath::PrependStep(int32_t kind, uint8_t nodeKind, uint8_t childNumber) {
  if (IsRefused() || GetStepCount() >= kMaxSteps) {
    Refuse();
    return;
  }
  if (!MakeUnique()) return;
  // Runs from the end so that each step is read before it is overwritten: A, B becomes A, A, B,
  // and slot 0 is then free.
  for (uint32_t i = body_->count; i > 0; --i) body_->steps[i] = body_->steps[i - 1];
  body_->steps[0] = SStep{kind, nodeKind, childNumber};
  ++body_->count;
}

void CTreePath::Append(const CTreePath& other) {
  // Read before anything changes: `other` may be this very path.
  const uint32_t added = other.GetStepCount();
  // Seven steps plus five fit; seven plus six are refused whole.
  if (IsRefused() || other.IsRefused() || GetStepCount() + added > kMaxSteps) {
    Refuse();
    return;
  }
  // Holding the other's list keeps its steps readable even when `other` is
  // this path and MakeUnique swaps the list away.
  const CTreePath source(other);
  if (!MakeUnique()) return;
  // The bound is the count read at the start, so a three-step path appended to itself stops at
  // six. With nothing to add, the source's list, which may be null, is not touched.
  for (uint32_t i = 0; i < added; ++i) {
    body_->steps[body_->count++] = source.body_->steps[i];
  }
}

CRefString CTreePath::Format() const {
  std::string text;
  AppendTo(text);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

void CTreePath::AppendTo(std::string& text) const {
  // Also keeps a path without a list away from the loop below.
  if (GetStepCount() == 0) return;
  text += "CurNode";
  for (uint32_t i = 0; i < body_->count; ++i) {
    const SStep& step = body_->steps[i];
    switch (step.kind) {
      case kStepChildNumber:
        text += '.';
        AppendDecimal(text, step.childNumber);
        break;
      case kStepChild:
        text += ".Child(";
        AppendDecimal(text, step.nodeKind);
        text += ')';
        break;
      case kStepParent:
        text += ".Parent";
        break;
      case kStepParentOfKind:
        text += ".Parent(";
        AppendDecimal(text, step.nodeKind);
        text += ')';
        break;
      default:
        // PChild steps and unknown kinds have no text.
        break;
    }
  }
}
