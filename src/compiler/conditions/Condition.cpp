#include "compiler/conditions/Condition.h"

#include <new>

#include "base/MessageHook.h"
#include "compiler/CompilerStatus.h"

void CCondition::Assign(const CCondition& other) {
  if (this == &other || (body_ != nullptr && body_ == other.body_)) return;
  if (other.body_ != nullptr) ++other.body_->refCount;
  Release();
  body_ = other.body_;
  status_ = other.status_;
}

void CCondition::Release() {
  if (body_ != nullptr && --body_->refCount <= 0) delete body_;
  body_ = nullptr;
}

bool CCondition::MakeUnique() {
  if (body_ != nullptr && body_->refCount < 2) return true;
  CTupleSetArray* body = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) CTupleSetArray;
  if (body != nullptr && body_ != nullptr && body_->count != 0) {
    body->sets = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) CTupleSet[body_->count];
    if (body->sets == nullptr) {
      delete body;
      body = nullptr;
    } else {
      for (uint16_t i = 0; i < body_->count; ++i) body->sets[i] = body_->sets[i];
      body->count = body->capacity = body_->count;
    }
  }
  if (body != nullptr && body_ != nullptr) body->status = body_->status;
  Release();
  if (body == nullptr) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  body_ = body;
  return true;
}

int32_t CCondition::GetStatus() const {
  if (status_ != 0) return status_;
  if (body_ == nullptr) return 0;
  if (body_->status != 0) return body_->status;
  for (uint16_t i = 0; i < body_->count; ++i) {
    if (const int32_t status = body_->sets[i].GetStatus(); status != 0) return status;
  }
  return 0;
}

void CCondition::Fail(int32_t status) {
  if (!MakeUnique()) return;
  if (status == kStatusTooMany && body_->status == 0) CallMessageHook("Too many tuple sets");
  delete[] body_->sets;
  body_->sets = nullptr;
  body_->count = body_->capacity = 0;
  if (body_->status == 0) body_->status = status;
}

bool CCondition::Reserve(uint32_t count) {
  if (!MakeUnique() || body_->status != 0) return false;
  if (count <= body_->capacity) return true;
  if (count > kMaxSets) {
    Fail(kStatusTooMany);
    return false;
  }
  const uint32_t capacity = GrowCapacity(count, kMaxSets);
  CTupleSet* sets = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) CTupleSet[capacity];
  if (sets == nullptr) {
    Fail(kStatusOutOfMemory);
    return false;
  }
  for (uint16_t i = 0; i < body_->count; ++i) sets[i] = static_cast<CTupleSet&&>(body_->sets[i]);
  delete[] body_->sets;
  body_->sets = sets;
  body_->capacity = static_cast<uint16_t>(capacity);
  return true;
}

CTupleSet CCondition::Get(uint32_t index) const { return index < Count() ? body_->sets[index] : CTupleSet(); }

void CCondition::SetAt(uint32_t index, const CTupleSet& set) {
  if (index == Count()) {
    AppendSet(set);
  } else if (index < Count() && MakeUnique()) {
    body_->sets[index] = set;
  }
}

void CCondition::AppendSet(const CTupleSet& set) {
  const CTupleSet copy = set;  // the set may be one of this condition's
  if (Reserve(Count() + 1u)) body_->sets[body_->count++] = copy;
}

void CCondition::AndTuple(const CTuple& tuple) {
  if (GetStatus() != 0) return;
  if (Count() == 0) {
    CTupleSet set;
    set.Append(tuple);
    AppendSet(set);
    return;
  }
  if (!MakeUnique()) return;
  for (uint16_t i = 0; i < body_->count; ++i) body_->sets[i].Append(tuple);
}

void CCondition::AndCondition(const CCondition& other) {
  const CCondition right = other;  // `other` may be this condition
  if (right.Count() == 0 || GetStatus() != 0) return;
  if (Count() == 0) {
    if (!Reserve(right.Count())) return;
    for (uint32_t i = 0; i < right.Count(); ++i) body_->sets[body_->count++] = right.body_->sets[i];
    return;
  }
  // The product is known before any of it is built: refuse at once rather
  // than fill 32,000 sets and drop them.
  if (static_cast<uint64_t>(Count()) * right.Count() > kMaxSets) {
    Fail(kStatusTooMany);
    return;
  }
  const CCondition left = *this;
  if (!MakeUnique()) return;
  body_->count = 0;
  for (uint32_t i = 0; i < left.Count(); ++i) {
    for (uint32_t j = 0; j < right.Count(); ++j) {
      CTupleSet set = left.body_->sets[i];
      set.AppendAll(right.body_->sets[j]);
      AppendSet(set);
    }
  }
}

void CCondition::OrCondition(const CCondition& other) {
  const CCondition right = other;
  if (right.Count() == 0 || GetStatus() != 0) return;
  if (!Reserve(Count() + right.Count())) return;
  for (uint32_t i = 0; i < right.Count(); ++i) body_->sets[body_->count++] = right.body_->sets[i];
}

void CCondition::Negate() {
  const uint32_t n = Count();
  if (n == 0 || GetStatus() != 0) return;
  const CCondition sets = *this;
  // Every choice of one test per set is visited: the product bounds the
  // work, and a product past the ceiling is refused before it starts.
  uint64_t product = 1;
  for (uint32_t k = 0; k < n && product != 0; ++k) {
    product *= sets.body_->sets[k].Count();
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
  for (uint64_t step = 0; step < product && GetStatus() == 0; ++step) {
    CTupleSet conjunction;
    for (uint32_t k = 0; k < n; ++k) {
      CTuple test = sets.body_->sets[k].Get(counters[k]);
      test.Negate();
      conjunction.AddUnique(test);
    }
    bool subsumed = conjunction.Count() == 0;
    for (uint16_t i = 0; i < body_->count && !subsumed; ++i) subsumed = body_->sets[i].IsSubsetOf(conjunction);
    if (!subsumed) AppendSet(conjunction);
    // The next choice: the last counter runs fastest.
    for (uint32_t k = n; k-- > 0;) {
      if (++counters[k] < sets.body_->sets[k].Count()) break;
      counters[k] = 0;
    }
  }
  delete[] counters;
}

void CCondition::SetFlagAt(const CPatternPath& path, uint8_t flag) {
  if (Count() == 0 || !MakeUnique()) return;
  for (uint16_t i = 0; i < body_->count; ++i) body_->sets[i].SetFlagAt(path, flag);
}

bool CCondition::FindFlagged(CPatternPath& path) const {
  for (uint32_t i = 0; i < Count(); ++i) {
    if (body_->sets[i].FindFlagged(path)) return true;
  }
  return false;
}

void CCondition::RemoveNode(const CPatternPath& path) {
  if (Count() == 0 || !MakeUnique()) return;
  for (uint16_t i = 0; i < body_->count; ++i) body_->sets[i].RemoveNode(path);
}
