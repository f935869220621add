#include "model/reading/EntryContainers.h"

#include <new>

void CCodedTextArray::Union(const CCodedTextArray& a, const CCodedTextArray& b,
                            CCodedTextArray& out) {
  // Built aside first, so that out may be one of the inputs.
  CCodedTextArray merged;
  const uint32_t countA = a.GetCount();
  const uint32_t countB = b.GetCount();
  bool ok = merged.Reserve(countA + countB);
  for (uint32_t i = 0; ok && i < countA; ++i) ok = merged.SetAt(i, a.GetAt(i));
  for (uint32_t i = 0; ok && i < countB; ++i) ok = merged.SetAt(countA + i, b.GetAt(i));
  // A half-built union is worse than none: the caller sees the status.
  if (!ok) merged.RemoveAll();
  out.Assign(merged);
}

// --- CStringList ---

CStringList& CStringList::operator=(const CStringList& other) {
  if (this != &other) {
    Clear();
    unique_ = other.unique_;
    CopyFrom(other);
  }
  return *this;
}

void CStringList::Clear() {
  delete[] items_;
  items_ = nullptr;
  count_ = capacity_ = 0;
}

void CStringList::Add(const CRefString& text) {
  if (unique_ && Contains(text)) return;
  if (!Reserve(count_ + 1)) return;
  items_[count_++] = text;
}

bool CStringList::Contains(const CRefString& text) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (items_[i].Compare(text, 0) == kCompareEqual) return true;
  }
  return false;
}

bool CStringList::Grow(uint32_t n) {
  // The list has no status to report with: running out of memory empties it.
  CRefString* block = nullptr;
  if (n <= UINT32_MAX - 5 && !ShouldFailAllocation(kArrayBlockAllocations)) {
    block = new (std::nothrow) CRefString[n + 5];
  }
  if (block == nullptr) {
    Clear();
    return false;
  }
  for (uint32_t i = 0; i < count_; ++i) block[i] = items_[i];
  delete[] items_;
  items_ = block;
  capacity_ = n + 5;
  return true;
}

void CStringList::CopyFrom(const CStringList& other) {
  if (other.count_ == 0 || !Reserve(other.count_)) return;
  for (uint32_t i = 0; i < other.count_; ++i) items_[i] = other.items_[i];
  count_ = other.count_;
}
