#include "model/grammar/FeatureSpec.h"

#include <new>
#include <utility>

#include "base/Arrays.h"
#include "base/NeverDestroyed.h"

namespace {

// The characters [begin, end) of text without blanks at either end.
CRefString TrimmedRange(const CRefString& text, uint32_t begin, uint32_t end) {
  const char* p = text.GetText();
  while (begin < end && p[begin] == ' ') ++begin;
  while (end > begin && p[end - 1] == ' ') --end;
  return text.Mid(begin, end - begin);
}

// The index of the first `wanted` at or after `from`; the length when none.
uint32_t FindFrom(const CRefString& text, char wanted, uint32_t from) {
  const char* p = text.GetText();
  const uint32_t length = text.GetLength();
  while (from < length && p[from] != wanted) ++from;
  return from;
}

// Shares the base arrays' failure seam, so tests can make any block fail.
CFeatureSpec* AllocateSpecs(uint32_t n) {
  if (ShouldFailAllocation(kArrayBlockAllocations)) return nullptr;
  return new (std::nothrow) CFeatureSpec[n];
}

// A copy whose value array ran out of memory while the source's had not.
bool CopyFailed(const CTaggedValueArray& copy, const CTaggedValueArray& source) {
  return copy.GetStatus() != 0 && source.GetStatus() == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// CFeatureSpec

CFeatureSpec::CFeatureSpec(const CRefString& text) {
  const char* p = text.GetText();
  const uint32_t length = text.GetLength();
  // Blanks before the "+" are skipped, so " + Suffix = ung" names Suffix.
  uint32_t start = 0;
  uint32_t first = 0;
  while (first < length && p[first] == ' ') ++first;
  if (first < length && p[first] == '+') start = first + 1;

  const uint32_t equals = FindFrom(text, '=', start);
  if (equals == length) {
    name_ = text.Mid(start, length - start);
    return;
  }
  name_ = TrimmedRange(text, start, equals);
  uint32_t pieceStart = equals + 1;
  for (;;) {
    const uint32_t pieceEnd = FindFrom(text, ',', pieceStart);
    values_.AppendParsed(TrimmedRange(text, pieceStart, pieceEnd));
    if (pieceEnd == length) break;
    pieceStart = pieceEnd + 1;
  }
}

CRefString CFeatureSpec::Format() const {
  CRefString text = CRefString::CharConcat('+', name_);
  for (uint32_t i = 0; i < values_.GetCount(); ++i) {
    text.AppendChar(i == 0 ? '=' : ',');
    text.Append(values_.GetAt(i).GetText());
  }
  return text;
}

bool CFeatureSpec::Equals(const CFeatureSpec& other) const {
  return name_.Compare(other.name_, 0) == kCompareEqual && values_.Equals(other.values_);
}

const CFeatureSpec& CFeatureSpec::Empty() {
  static const CNeverDestroyed<CFeatureSpec> empty;
  return empty.Get();
}

// ---------------------------------------------------------------------------
// CFeatureSpecSet: text form

CFeatureSpecSet::CFeatureSpecSet(const CRefString& text) {
  const uint32_t length = text.GetLength();
  uint32_t p = 0;
  for (;;) {
    const uint32_t plus = FindFrom(text, '+', p);
    if (plus == length) break;
    if (plus != p) Append(CFeatureSpec(text.Mid(p, plus - p)));
    p = plus + 1;
  }
  if (p < length) Append(CFeatureSpec(text.Mid(p, length - p)));
}

CRefString CFeatureSpecSet::Format() const {
  CRefString text;
  for (uint32_t i = 0; i < count_; ++i) text.Append(items_[i].Format());
  return text;
}

// ---------------------------------------------------------------------------
// CFeatureSpecSet: storage

CFeatureSpecSet::CFeatureSpecSet(const CFeatureSpecSet& other) : sink_(other.sink_) {
  CopySpecsOf(other);
}

bool CFeatureSpecSet::Fail() {
  status_ = kStatusOutOfMemory;
  if (sink_ != nullptr) *sink_ = kStatusOutOfMemory;
  Clear();
  return false;
}

bool CFeatureSpecSet::Grow(uint32_t n) {
  // An index so large that n + 5 would wrap must not make a small block.
  if (n > UINT32_MAX - 5) return Fail();
  const uint32_t newCapacity = n + 5;
  CFeatureSpec* block = AllocateSpecs(newCapacity);
  if (block == nullptr) return Fail();
  for (uint32_t i = 0; i < count_; ++i) block[i] = std::move(items_[i]);
  delete[] items_;
  items_ = block;
  capacity_ = newCapacity;
  return true;
}

bool CFeatureSpecSet::SetSize(uint32_t n) {
  CFeatureSpec* block = nullptr;
  if (n > 0) {
    block = AllocateSpecs(n);
    if (block == nullptr) return Fail();
  }
  for (uint32_t i = 0; i < n && i < count_; ++i) block[i] = std::move(items_[i]);
  delete[] items_;
  items_ = block;
  count_ = capacity_ = n;
  return status_ == 0;
}

bool CFeatureSpecSet::Append(const CFeatureSpec& spec) {
  // Copied first: the feature spec to append may live in this set's own
  // block, which Reserve may replace.
  CFeatureSpec copy = spec;
  if (CopyFailed(copy.GetValues(), spec.GetValues())) return Fail();
  if (!Reserve(count_ + 1)) return false;
  items_[count_++] = std::move(copy);
  return true;
}

bool CFeatureSpecSet::SetAt(uint32_t index, const CFeatureSpec& spec) {
  CFeatureSpec copy = spec;
  if (CopyFailed(copy.GetValues(), spec.GetValues())) return Fail();
  if (!Reserve(index)) return false;
  items_[index] = std::move(copy);
  if (index >= count_) count_ = index + 1;
  return true;
}

void CFeatureSpecSet::RemoveAt(uint32_t index) {
  if (index >= count_) return;
  for (uint32_t i = index; i + 1 < count_; ++i) items_[i] = std::move(items_[i + 1]);
  --count_;
  items_[count_] = CFeatureSpec();
}

void CFeatureSpecSet::Clear() {
  delete[] items_;
  items_ = nullptr;
  count_ = capacity_ = 0;
}

void CFeatureSpecSet::CopySpecsOf(const CFeatureSpecSet& other) {
  for (uint32_t i = 0; i < other.count_; ++i) {
    if (!Append(other.items_[i])) return;
  }
  if (other.status_ != 0) status_ = other.status_;
}

void CFeatureSpecSet::Assign(const CFeatureSpecSet& other) {
  if (this == &other) return;
  Clear();
  CopySpecsOf(other);
}

// ---------------------------------------------------------------------------
// CFeatureSpecSet: lookups

int32_t CFeatureSpecSet::IndexOfName(const CRefString& name) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (items_[i].GetName().Compare(name, 0) == kCompareEqual) return static_cast<int32_t>(i);
  }
  return -1;
}

const CTaggedValueArray& CFeatureSpecSet::FindValues(const CRefString& name) const {
  const int32_t index = IndexOfName(name);
  return index < 0 ? CTaggedValueArray::EmptyArray() : items_[index].GetValues();
}

bool CFeatureSpecSet::Contains(const CRefString& name) const { return IndexOfName(name) >= 0; }

const CTaggedValue& CFeatureSpecSet::GetFirstValue(const CRefString& name) const {
  return FindValues(name).GetAt(0);
}

bool CFeatureSpecSet::SetValues(const CFeatureSpec& spec) {
  const int32_t index = IndexOfName(spec.GetName());
  if (index < 0) return false;
  CTaggedValueArray copy(spec.GetValues());
  if (CopyFailed(copy, spec.GetValues())) return Fail();
  items_[index].GetValues() = std::move(copy);
  return status_ == 0;
}

bool CFeatureSpecSet::ContainsSpec(const CFeatureSpec& spec) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (items_[i].Equals(spec)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// CFeatureSpecSet: set operations

bool CFeatureSpecSet::Equals(const CFeatureSpecSet& other) const {
  if (count_ != other.count_) return false;
  for (uint32_t i = 0; i < count_; ++i) {
    if (!other.ContainsSpec(items_[i])) return false;
  }
  return true;
}

void CFeatureSpecSet::IntersectWith(const CFeatureSpecSet& other) {
  if (this == &other) return;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count_; ++i) {
    if (!other.ContainsSpec(items_[i])) continue;
    if (kept != i) items_[kept] = std::move(items_[i]);
    ++kept;
  }
  for (uint32_t i = kept; i < count_; ++i) items_[i] = CFeatureSpec();
  count_ = kept;
}

void CFeatureSpecSet::UnionWith(const CFeatureSpecSet& other) {
  // A set already holds all of its own specifications.
  if (this == &other) return;
  if (!Reserve(count_ + other.count_)) return;
  for (uint32_t i = 0; i < other.count_; ++i) {
    if (!ContainsSpec(other.items_[i]) && !Append(other.items_[i])) return;
  }
}

void CFeatureSpecSet::Subtract(const CFeatureSpecSet& other) {
  if (this == &other) {
    Clear();
    return;
  }
  for (uint32_t j = 0; j < other.count_; ++j) {
    const CFeatureSpec& removed = other.items_[j];
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count_; ++i) {
      if (items_[i].Equals(removed)) continue;
      if (kept != i) items_[kept] = std::move(items_[i]);
      ++kept;
    }
    for (uint32_t i = kept; i < count_; ++i) items_[i] = CFeatureSpec();
    count_ = kept;
  }
}

void CFeatureSpecSet::Intersection(CFeatureSpecSet& out, const CFeatureSpecSet& other) const {
  CFeatureSpecSet result;
  result.Assign(*this);
  result.IntersectWith(other);
  out.Assign(result);
}

void CFeatureSpecSet::Union(CFeatureSpecSet& out, const CFeatureSpecSet& other) const {
  CFeatureSpecSet result;
  result.Assign(*this);
  result.UnionWith(other);
  out.Assign(result);
}

void CFeatureSpecSet::Difference(CFeatureSpecSet& out, const CFeatureSpecSet& other) const {
  CFeatureSpecSet result;
  result.Assign(*this);
  result.Subtract(other);
  out.Assign(result);
}
