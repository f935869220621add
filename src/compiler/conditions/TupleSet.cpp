#include "compiler/conditions/TupleSet.h"

#include "base/core/MessageHook.h"
#include "model/rules/CompilerStatus.h"
#include "model/rules/image/OpcodeTable.h"

bool CTupleSet::MakeUnique() {
  const bool unique = body_ == nullptr ? body_.MakeNew(kCompilerAllocations) : body_.MakeUnique(kCompilerAllocations);
  if (!unique) status_ = kStatusOutOfMemory;
  return unique;
}

bool CTupleSet::Reserve(uint32_t count) {
  if (!MakeUnique()) return false;
  if (body_->status != 0) return false;
  if (count <= body_->capacity) return true;
  if (count > kMaxTuples) {
    CallMessageHook("Too many tuples");
    body_->Clear(kStatusTooMany);
    return false;
  }
  if (body_->Grow(GrowCapacity(count, kMaxTuples))) return true;
  body_->Clear(kStatusOutOfMemory);
  return false;
}

CTuple CTupleSet::Get(uint32_t index) const {
  if (body_ == nullptr) return CTuple();
  if (index >= body_->count) {
    if (status_ == 0) status_ = kStatusBadIndex;
    return CTuple();
  }
  return body_->items[index];
}

void CTupleSet::Set(uint32_t index, const CTuple& tuple) {
  if (index >= Count() || !MakeUnique()) return;
  body_->items[index] = tuple;
}

void CTupleSet::Append(const CTuple& tuple) {
  const CTuple copy = tuple;  // the tuple may live in this set's array
  if (!Reserve(Count() + 1)) return;
  body_->items[body_->count++] = copy;
}

void CTupleSet::AppendAll(const CTupleSet& other) {
  const CTupleSet source = other;  // holds the tuples while this array grows
  const uint32_t count = source.Count();
  if (count == 0 || !Reserve(Count() + count)) return;
  for (uint32_t i = 0; i < count; ++i) body_->items[body_->count++] = source.body_->items[i];
}

bool CTupleSet::Contains(const CTuple& tuple) const {
  for (uint32_t i = 0; i < Count(); ++i) {
    if (body_->items[i].Equals(tuple)) return true;
  }
  return false;
}

void CTupleSet::AddUnique(const CTuple& tuple) {
  if (!Contains(tuple)) Append(tuple);
}

bool CTupleSet::IsSubsetOf(const CTupleSet& other) const {
  for (uint32_t i = 0; i < Count(); ++i) {
    if (!other.Contains(body_->items[i])) return false;
  }
  return true;
}

bool CTupleSet::EqualsInOrder(const CTupleSet& other) const {
  if (Count() != other.Count()) return false;
  for (uint32_t i = 0; i < Count(); ++i) {
    if (!body_->items[i].Equals(other.body_->items[i])) return false;
  }
  return true;
}

int32_t CTupleSet::Hash() const {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < Count(); ++i) sum += body_->items[i].Hash();
  return static_cast<int32_t>(sum);
}

void CTupleSet::SetFlagAt(const CPatternPath& path, uint8_t flag) {
  for (uint32_t i = 0; i < Count(); ++i) {
    const CTuple& tuple = body_->items[i];
    if (!tuple.GetPathA().Equals(path) || tuple.GetFlag() == flag) continue;
    if (!MakeUnique()) return;
    body_->items[i].SetFlag(flag);
  }
}

bool CTupleSet::FindFlagged(CPatternPath& path) const {
  for (uint32_t i = 0; i < Count(); ++i) {
    if (body_->items[i].GetFlag() != 0) {
      path = body_->items[i].GetPathA();
      return true;
    }
  }
  return false;
}

namespace {

bool IsFeatureTest(int16_t operandA) {
  return operandA == ReadingOpAttribute || operandA == ReadingOpFeatureSpec || operandA == ReadingOpEntryText ||
         operandA == ReadingOpForm;
}

// The test with the value and operand C dropped and operand A the category
// test.
CTuple CategoryCopy(const CTuple& u) {
  CTuple copy = u;
  copy.SetValueIndex(0);
  copy.SetOperandC(0);
  copy.SetOperandA(ReadingOpCategory);
  return copy;
}

CTuple WithOpcode(const CTuple& u, uint8_t opcode) {
  CTuple copy = u;
  copy.SetOpcode(opcode);
  return copy;
}

CTuple WordNodeCopy(const CTuple& u) {
  CTuple copy = u;
  copy.SetOpcode(kOpGroupNode);
  copy.SetOperandA(kNodeKindWord);
  copy.SetValueIndex(0);
  copy.SetOperandB(0);
  copy.SetOperandC(0);
  return copy;
}

// The first `count` steps of both paths are equal, and `path` has at least
// that many.
bool SharesSteps(const CPatternPath& path, const CPatternPath& prefix, uint8_t count) {
  if (path.GetLength() < count) return false;
  for (uint8_t s = 0; s < count; ++s) {
    if (path.GetStep(s) != prefix.GetStep(s)) return false;
  }
  return true;
}

// A new tuple's path A, "1" followed by steps of 255, names no node of
// the pattern; no real node has a step of 255.
bool NamesNoNode(const CPatternPath& path) {
  for (uint8_t s = 0; s < path.GetLength(); ++s) {
    if (path.GetStep(s) == 255) return true;
  }
  return false;
}

}  // namespace

void CTupleSet::ExpandImplied(const CTuple& tuple) {
  const CTuple first = tuple;
  Release();
  Append(first);
  uint32_t before = 0;
  while (GetStatus() == 0 && Count() != before) {
    before = Count();
    for (uint32_t i = 0; i < Count() && GetStatus() == 0; ++i) {
      const CTuple u = body_->items[i];
      switch (u.GetOpcode()) {
        case kOpHasAttr:
          if (IsFeatureTest(u.GetOperandA())) AddUnique(CategoryCopy(u));
          if (u.GetObjectPathIndex() == 0) AddUnique(WordNodeCopy(u));
          break;
        case kOpIsAttr:
          if (u.GetOperandA() == ReadingOpCategory) AddUnique(WithOpcode(u, kOpHasAttr));
          if (IsFeatureTest(u.GetOperandA())) {
            AddUnique(CategoryCopy(u));
            AddUnique(WithOpcode(u, kOpHasAttr));
          }
          if (u.GetObjectPathIndex() == 0) AddUnique(WordNodeCopy(u));
          break;
        case kOpPunctNode: {
          CTuple group = WithOpcode(u, kOpGroupNode);
          group.SetOperandA(kNodeKindPunct);
          AddUnique(group);
          break;
        }
        case kOpNotHasAttr:
          AddUnique(WithOpcode(u, kOpNotIsAttr));
          break;
        default:
          break;
      }
    }
  }
}

void CTupleSet::RemoveNode(const CPatternPath& path) {
  const CTupleSet work = *this;  // shares the tuples; this set is rebuilt
  if (Count() == 0) return;
  if (!MakeUnique()) return;
  body_->count = 0;
  CPatternPath parent = path;
  parent.RemoveLast();
  const uint8_t depth = path.GetLength();
  bool skipping = false;
  for (uint32_t i = 0; i < work.Count() && GetStatus() == 0; ++i) {
    CTuple u = work.body_->items[i];
    if (skipping) {
      if (u.GetOpcode() == kOpEndOfOptional) skipping = false;
      continue;
    }
    const CPatternPath p = u.GetPathA();
    if (u.GetOpcode() == kOpChildCount && p.Equals(parent)) {
      u.SetOperandA(static_cast<int16_t>(u.GetOperandA() - 1));
    }
    // A tuple that names no node (a new tuple's path) is kept as it is.
    if (NamesNoNode(p)) {
      Append(u);
      continue;
    }
    // The node's own tuples go, and so do those of the nodes below it: an
    // absent node has no children to test or move.
    if (SharesSteps(p, path, depth)) {
      if (u.GetOpcode() == kOpMoveNode && p.Equals(path)) skipping = true;
      continue;
    }
    // A later sibling of the node, or a node below one, moves up one place.
    if (depth != 0 && depth <= p.GetLength() && !p.LessOrEqual(path) && SharesSteps(p, path, depth - 1)) {
      uint8_t steps[CPatternPath::kMaxSteps];
      for (uint8_t s = 0; s < p.GetLength(); ++s) steps[s] = p.GetStep(s);
      --steps[depth - 1];
      u.SetPathA(CPatternPath::FromSteps(steps, p.GetLength()));
    }
    Append(u);
  }
}
