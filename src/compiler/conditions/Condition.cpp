/*
 * Holds a condition as a list of alternative test sets: the tests in a set must hold together, and
 * one set is enough. And, Or and Negate rewrite the list so that it keeps this form. Copies share
 * one body until a change calls MakeUnique, so the operations save the old sets with a plain copy
 * and then rebuild their own list. Failures stay in the status, and the operations that build sets
 * refuse to go on after one.
 */
#include "compiler/conditions/Condition.h"

#include <new>

#include "base/core/MessageHook.h"
#include "model/rules/CompilerStatus.h"

// Must succeed before body_ is written, or other copies would see the change. A failure is noted
// in the object itself, as there may be no body to hold it.
bool CCondition::MakeUnique() {
  const bool unique = body_ == nullptr ? body_.MakeNew(kCompilerAllocations) : body_.MakeUnique(kCompilerAllocations);
  if (!unique) status_ = kStatusOutOfMemory;
  return unique;
}

int32_t CCondition::GetStatus() const {
  if (status_ != 0) return status_;
  if (body_ == nullptr) return 0;
  if (body_->status != 0) return body_->status;
  // A failed set makes the whole condition count as failed, though the body's own status is still
  // 0.
  for (uint16_t i = 0; i < body_->count; ++i) {
    if (const int32_t status = body_->items[i].GetStatus(); status != 0) return status;
  }
  return 0;
}

void CCondition::Fail(int32_t status) {
  // Detaches first, so that copies sharing the body keep their sets.
  if (!MakeUnique()) return;
  if (status == kStatusTooMany && body_->status == 0) CallMessageHook("Too many tuple sets");
  body_->Clear(status);
}

// After true, body_ is unshared and has room for count sets, so callers write to items directly.
// It detaches even when the capacity already suffices.
bool CCondition::Reserve(uint32_t count) {
  if (!MakeUnique() || body_->status != 0) return false;
  if (count <= body_->capacity) return true;
  if (count > kMaxSets) {
    Fail(kStatusTooMany);
    return false;
  }
  if (body_->Grow(GrowCapacity(count, kMaxSets))) return true;
  Fail(kStatusOutOfMemory);
  return false;
}

CTupleSet CCondition::Get(uint32_t index) const { return index < Count() ? body_->items[index] : CTupleSet(); }

void CCondition::SetAt(uint32_t index, const CTupleSet& set) {
  // An index equal to the count appends; a larger one is ignored, so no gaps arise.
  if (index == Count()) {
    AppendSet(set);
  } else if (index < Count() && MakeUnique()) {
    body_->items[index] = set;
  }
}

void CCondition::AppendSet(const CTupleSet& set) {
  const CTupleSet copy = set;  // the set may be one of this condition's
  if (Reserve(Count() + 1u)) body_->items[body_->count++] = copy;
}

void CCondition::AndTuple(const CTuple& tuple) {
  if (GetStatus() != 0) return;
  // An empty condition does not restrict anything, so the tuple becomes its first set.
  if (Count() == 0) {
    CTupleSet set;
    set.Append(tuple);
    AppendSet(set);
    return;
  }
  if (!MakeUnique()) return;
  // Distributes over the alternatives: (A or B) and C becomes (A and C) or (B and C).
  for (uint16_t i = 0; i < body_->count; ++i) body_->items[i].Append(tuple);
}

void CCondition::AndCondition(const CCondition& other) {
  const CCondition right = other;  // `other` may be this condition
  if (right.Count() == 0 || GetStatus() != 0) return;
  if (Count() == 0) {
    if (!Reserve(right.Count())) return;
    for (uint32_t i = 0; i < right.Count(); ++i) body_->items[body_->count++] = right.body_->items[i];
    return;
  }
  // The product is known before any of it is built: refuse at once rather
  // than fill 32,000 sets and drop them.
  if (static_cast<uint64_t>(Count()) * right.Count() > kMaxSets) {
    Fail(kStatusTooMany);
    return;
  }
  // Keeps the old sets readable while this list is emptied and refilled. {A}, {B} combined with
  // {C}, {D} gives {A, C}, {A, D}, {B, C}, {B, D}.
  const CCondition left = *this;
  if (!MakeUnique()) return;
  body_->count = 0;
  for (uint32_t i = 0; i < left.Count(); ++i) {
    for (uint32_t j = 0; j < right.Count(); ++j) {
      CTupleSet set = left.body_->items[i];
      set.AppendAll(right.body_->items[j]);
      AppendSet(set);
    }
  }
}

void CCondition::OrCondition(const CCondition& other) {
  const CCondition right = other;
  if (right.Count() == 0 || GetStatus() != 0) return;
  // Reserving the total up front lets the loop write without further checks, and on failure
  // nothing is half added.
  if (!Reserve(Count() + right.Count())) return;
  for (uint32_t i = 0; i < right.Count(); ++i) body_->items[body_->count++] = right.body_->items[i];
}

// Negating an "or" of "and" sets takes one negated test from each set per result: not ((A and B)
// or C) becomes (not A and not C) or (not B and not C).
void CCondition::Negate() {
  const uint32_t n = Count();
  if (n == 0 || GetStatus() != 0) return;
  const CCondition sets = *this;
  // Every choice of one test per set is visited: the product bounds the
  // work, and a product past the ceiling is refused before it starts.
  uint64_t product = 1;
  for (uint32_t k = 0; k < n && product != 0; ++k) {
    // Checked after each factor, so the product is within kMaxSets before the next multiplication
    // and cannot overflow 64 bits.
    product *= sets.body_->items[k].Count();
    if (product > kMaxSets) {
      Fail(kStatusTooMany);
      return;
    }
  }
  if (!MakeUnique()) return;
  body_->count = 0;
  if (product == 0) return;
  uint32_t* counters = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) uint32_t[n]();
  if (counters == nullptr) {
    Fail(kStatusOutOfMemory);
    return;
  }
  // A failed append ends the loop through its condition rather than a return, so counters is still
  // freed below.
  for (uint64_t step = 0; step < product && GetStatus() == 0; ++step) {
    CTupleSet conjunction;
    for (uint32_t k = 0; k < n; ++k) {
      CTuple test = sets.body_->items[k].Get(counters[k]);
      test.Negate();
      conjunction.AddUnique(test);
    }
    bool subsumed = conjunction.Count() == 0;
    // A set that contains an earlier one is stricter and adds nothing. For (A and B) or A, the
    // first choice gives {not A}, so {not B, not A} is dropped. Earlier sets are not removed when
    // a smaller one follows.
    for (uint16_t i = 0; i < body_->count && !subsumed; ++i) subsumed = body_->items[i].IsSubsetOf(conjunction);
    if (!subsumed) AppendSet(conjunction);
    // The next choice: the last counter runs fastest.
    for (uint32_t k = n; k-- > 0;) {
      // With 2 and 3 tests the counters run 0 0, 0 1, 0 2, 1 0, 1 1, 1 2. A counter that reaches
      // its set's size returns to 0 and carries to the one before it.
      if (++counters[k] < sets.body_->items[k].Count()) break;
      counters[k] = 0;
    }
  }
  delete[] counters;
}

void CCondition::SetFlagAt(const CPatternPath& path, uint8_t flag) {
  if (Count() == 0 || !MakeUnique()) return;
  for (uint16_t i = 0; i < body_->count; ++i) body_->items[i].SetFlagAt(path, flag);
}

bool CCondition::FindFlagged(CPatternPath& path) const {
  for (uint32_t i = 0; i < Count(); ++i) {
    // The search stops at the first set, in list order, that reports a flagged node.
    if (body_->items[i].FindFlagged(path)) return true;
  }
  return false;
}

void CCondition::RemoveNode(const CPatternPath& path) {
  if (Count() == 0 || !MakeUnique()) return;
  // The sets are edited in place and their number stays the same.
  for (uint16_t i = 0; i < body_->count; ++i) body_->items[i].RemoveNode(path);
}
