/*
 * Parses, formats and combines feature specifications, each a name with a list of values, as in
 * "+Suffix=ung,heit". A set cuts its text at each '+' and gives the pieces to the CFeatureSpec
 * constructor, which cuts at the first '=' and then at the commas. Sets share a counted block:
 * Assign only takes another hold on it, and methods that write to items first call Reserve,
 * MakeWritable or Rehouse to have a block of their own. When memory runs out, Fail records the
 * status, passes it to the sink if there is one, and clears the set.
 */
#include "model/grammar/FeatureSpec.h"

#include <cstring>
#include <new>
#include <utility>

#include "base/containers/Arrays.h"
#include "base/core/NeverDestroyed.h"

namespace {

// The characters [begin, end) of text without blanks at either end.
CRefString TrimmedRange(const CRefString& text, uint32_t begin, uint32_t end) {
  const char* p = text.GetText();
  while (begin < end && p[begin] == ' ') ++begin;
  while (end > begin && p[end - 1] == ' ') --end;
  // For a range of blanks only, begin has reached end and the result is empty.
  return text.Mid(begin, end - begin);
}

// The index of the first `wanted` at or after `from`; the length when none.
uint32_t FindFrom(const CRefString& text, char wanted, uint32_t from) {
  const char* p = text.GetText();
  const uint32_t length = text.GetLength();
  while (from < length && p[from] != wanted) ++from;
  return from;
}

// A copy whose value array ran out of memory while the source's had not.
bool CopyFailed(const CTaggedValueArray& copy, const CTaggedValueArray& source) {
  // An error the source already had is not a failed copy; counting it as one would make the
  // callers clear the whole set.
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
    // Without '=' the name is taken untrimmed: "+ Suffix" gives a name that starts with a blank,
    // while "+ Suffix = ung" gives "Suffix".
    name_ = text.Mid(start, length - start);
    return;
  }
  name_ = TrimmedRange(text, start, equals);
  uint32_t pieceStart = equals + 1;
  // The end is tested after the append, so the last piece is stored too. Empty pieces count: "+A="
  // appends one empty piece and "+A=x,,y" appends three pieces.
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
  // Made on the first call and never destroyed, so the reference stays valid even for code that
  // runs while the process ends.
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
    // Empty pieces are skipped, so a leading or doubled '+' adds nothing. For "+A+B" the '+' at 0
    // is passed over, the one at 2 yields "A", and "B" is left for the append after the loop.
    if (plus != p) Append(CFeatureSpec(text.Mid(p, plus - p)));
    p = plus + 1;
  }
  if (p < length) Append(CFeatureSpec(text.Mid(p, length - p)));
}

CRefString CFeatureSpecSet::Format() const {
  CRefString text;
  for (uint32_t i = 0; i < GetCount(); ++i) text.Append(Items()[i].Format());
  return text;
}

// ---------------------------------------------------------------------------
// CFeatureSpecSet: storage

bool CFeatureSpecSet::Fail() {
  status_ = kStatusOutOfMemory;
  if (sink_ != nullptr) *sink_ = kStatusOutOfMemory;
  Clear();
  return false;
}

// Moves the set to a new block with the given number of slots, keeping the first `kept`
// specifications. `kept` must exceed neither the old count nor the new capacity; when it is 0
// there may be no old block, and none is read.
bool CFeatureSpecSet::Rehouse(uint32_t capacity, uint32_t kept) {
  // The block asks the base arrays' failure seam once, as an array's block
  // does, so that tests can make any block fail.
  if (ShouldFailAllocation(kArrayBlockAllocations)) return Fail();
  // The handle owns the block from here on, so each early return below releases it.
  TCountedHandle<SSpecBlock> block(new (std::nothrow) SSpecBlock());
  if (block == nullptr) return Fail();
  block->items = new (std::nothrow) CFeatureSpec[capacity];
  if (block->items == nullptr) return Fail();
  block->capacity = capacity;
  // A block nobody else holds gives its specifications up; a shared one
  // keeps them for its other holders.
  const bool shared = specs_.IsShared();
  for (uint32_t i = 0; i < kept; ++i) {
    CFeatureSpec& from = specs_->items[i];
    if (!shared) {
      // Moving has no failure exit, so the old block is never left half emptied by an early
      // return; only the copying branch can fail, and it leaves its source intact.
      block->items[i] = std::move(from);
      continue;
    }
    block->items[i] = from;
    if (CopyFailed(block->items[i].GetValues(), from.GetValues())) return Fail();
  }
  block->count = kept;
  specs_ = std::move(block);
  return true;
}

bool CFeatureSpecSet::Grow(uint32_t n) {
  const uint32_t capacity = GetCapacity();
  // Unsharing keeps the room; growing makes room for index n plus 5. An
  // index so large that n + 5 would wrap must not make a small block.
  if (n < capacity) return Rehouse(capacity, GetCount());
  if (n > UINT32_MAX - 5) return Fail();
  // For n = 6 this gives 11 slots: index 6 and four spare ones behind it.
  return Rehouse(n + 5, GetCount());
}

bool CFeatureSpecSet::SetSize(uint32_t n) {
  if (n == 0) {
    Clear();
    return status_ == 0;
  }
  const uint32_t count = GetCount();
  // Takes a new block of exactly n slots even if the old one has room. Going from 8 to 3 keeps the
  // first three; going from 3 to 8 adds five default specifications.
  if (!Rehouse(n, n < count ? n : count)) return false;
  specs_->count = n;
  return status_ == 0;
}

bool CFeatureSpecSet::Append(const CFeatureSpec& spec) {
  // Copied first: the feature spec to append may live in this set's own
  // block, which Reserve may replace.
  CFeatureSpec copy = spec;
  if (CopyFailed(copy.GetValues(), spec.GetValues())) return Fail();
  if (!Reserve(GetCount() + 1)) return false;
  specs_->items[specs_->count++] = std::move(copy);
  return true;
}

bool CFeatureSpecSet::SetAt(uint32_t index, const CFeatureSpec& spec) {
  CFeatureSpec copy = spec;
  if (CopyFailed(copy.GetValues(), spec.GetValues())) return Fail();
  if (!Reserve(index)) return false;
  specs_->items[index] = std::move(copy);
  // Writing past the end extends the set: with two specifications, SetAt(4, spec) makes the count
  // 5 and brings slots 2 and 3 into use as they are. That is why the removing methods reset the
  // slots they vacate.
  if (index >= specs_->count) specs_->count = index + 1;
  return true;
}

void CFeatureSpecSet::RemoveAt(uint32_t index) {
  if (index >= GetCount() || !MakeWritable()) return;
  // Fetched only after MakeWritable, which may have put a new block in place.
  CFeatureSpec* items = specs_->items;
  uint32_t& count = specs_->count;
  for (uint32_t i = index; i + 1 < count; ++i) items[i] = std::move(items[i + 1]);
  --count;
  items[count] = CFeatureSpec();
}

void CFeatureSpecSet::Assign(const CFeatureSpecSet& other) {
  if (this == &other) return;
  specs_ = other.specs_;
  // A good status in the other set does not wipe out an error already recorded here.
  if (other.status_ != 0) status_ = other.status_;
}

// ---------------------------------------------------------------------------
// CFeatureSpecSet: lookups

int32_t CFeatureSpecSet::IndexOfName(const CRefString& name) const {
  for (uint32_t i = 0; i < GetCount(); ++i) {
    if (Items()[i].GetName().Compare(name, 0) == kCompareEqual) return static_cast<int32_t>(i);
  }
  return -1;
}

const CTaggedValueArray& CFeatureSpecSet::FindValues(const CRefString& name) const {
  const int32_t index = IndexOfName(name);
  // A found array lies inside this set's block, so the reference must not be kept across a change
  // to the set.
  return index < 0 ? CTaggedValueArray::EmptyArray() : Items()[index].GetValues();
}

bool CFeatureSpecSet::Contains(const CRefString& name) const { return IndexOfName(name) >= 0; }

const CTaggedValue& CFeatureSpecSet::GetFirstValue(const CRefString& name) const {
  return FindValues(name).GetAt(0);
}

bool CFeatureSpecSet::SetValues(const CFeatureSpec& spec) {
  const int32_t index = IndexOfName(spec.GetName());
  if (index < 0) return false;
  // Copied before MakeWritable, since spec may live in the very block that call can replace. The
  // index stays good because unsharing keeps the order.
  CTaggedValueArray copy(spec.GetValues());
  if (CopyFailed(copy, spec.GetValues())) return Fail();
  if (!MakeWritable()) return false;
  specs_->items[index].GetValues() = std::move(copy);
  return status_ == 0;
}

bool CFeatureSpecSet::ContainsSpec(const CFeatureSpec& spec) const {
  for (uint32_t i = 0; i < GetCount(); ++i) {
    if (Items()[i].Equals(spec)) return true;
  }
  return false;
}

namespace {
bool SameBytes(const CRefString& a, const CRefString& b) {
  const uint32_t length = a.GetLength();
  // The lengths are compared first, so memcmp never reads past the shorter text, and zero bytes
  // inside a text count as well.
  return length == b.GetLength() && std::memcmp(a.GetText(), b.GetText(), length) == 0;
}

bool IdenticalValues(const CTaggedValueArray& a, const CTaggedValueArray& b) {
  if (a.GetCount() != b.GetCount() || a.GetStatus() != b.GetStatus()) return false;
  for (uint32_t i = 0; i < a.GetCount(); ++i) {
    const CTaggedValue& x = a.GetAt(i);
    const CTaggedValue& y = b.GetAt(i);
    // Compares what is stored, not how it reads, so two values with the same text but different
    // types are not identical.
    if (x.GetType() != y.GetType() || x.GetStatus() != y.GetStatus() ||
        x.GetStoredNumber() != y.GetStoredNumber() ||
        !SameBytes(x.GetStoredText(), y.GetStoredText())) {
      return false;
    }
  }
  return true;
}
}  // namespace

bool CFeatureSpecSet::IsIdenticalTo(const CFeatureSpecSet& other) const {
  if (status_ != other.status_ || GetCount() != other.GetCount()) return false;
  // A shared block proves the contents equal, but the status belongs to each set and not to the
  // block, so it has to be compared before this shortcut.
  if (specs_ == other.specs_) return true;
  for (uint32_t i = 0; i < GetCount(); ++i) {
    const CFeatureSpec& mine = Items()[i];
    const CFeatureSpec& theirs = other.Items()[i];
    if (!SameBytes(mine.GetName(), theirs.GetName()) ||
        !IdenticalValues(mine.GetValues(), theirs.GetValues())) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// CFeatureSpecSet: set operations

bool CFeatureSpecSet::Equals(const CFeatureSpecSet& other) const {
  if (GetCount() != other.GetCount()) return false;
  for (uint32_t i = 0; i < GetCount(); ++i) {
    // Position does not matter here, unlike in IsIdenticalTo: {A, B} equals {B, A}.
    if (!other.ContainsSpec(Items()[i])) return false;
  }
  return true;
}

void CFeatureSpecSet::IntersectWith(const CFeatureSpecSet& other) {
  // A set (or a copy sharing its block) holds all of its own specifications.
  if (this == &other || specs_ == other.specs_ || !MakeWritable()) return;
  CFeatureSpec* items = specs_ != nullptr ? specs_->items : nullptr;
  const uint32_t count = GetCount();
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!other.ContainsSpec(items[i])) continue;
    // Closes the gaps in place. With B dropped from A, B, C, the C moves to slot 1, kept ends at 2
    // and slot 2 is reset below. The test avoids moving an item onto itself.
    if (kept != i) items[kept] = std::move(items[i]);
    ++kept;
  }
  for (uint32_t i = kept; i < count; ++i) items[i] = CFeatureSpec();
  if (specs_ != nullptr) specs_->count = kept;
}

void CFeatureSpecSet::UnionWith(const CFeatureSpecSet& other) {
  if (this == &other || specs_ == other.specs_) return;
  const uint32_t added = other.GetCount();
  // Makes room for the case that nothing is repeated, so the appends below need no further growth.
  if (!Reserve(GetCount() + added)) return;
  for (uint32_t i = 0; i < added; ++i) {
    // Looks in the growing set, so a specification that occurs twice in the other set is added
    // once at most.
    if (!ContainsSpec(other.Items()[i]) && !Append(other.Items()[i])) return;
  }
}

void CFeatureSpecSet::Subtract(const CFeatureSpecSet& other) {
  // Equal contents leave nothing over. Subtracting a set from itself must also stay out of the
  // loop below, which would read the list while moving its items.
  if (this == &other || specs_ == other.specs_) {
    Clear();
    return;
  }
  if (IsEmpty() || !MakeWritable()) return;
  CFeatureSpec* items = specs_->items;
  for (uint32_t j = 0; j < other.GetCount(); ++j) {
    const CFeatureSpec& removed = other.Items()[j];
    const uint32_t count = specs_->count;
    uint32_t kept = 0;
    // Each pass drops every copy equal to the one removed specification and closes the gaps before
    // the next pass starts.
    for (uint32_t i = 0; i < count; ++i) {
      if (items[i].Equals(removed)) continue;
      if (kept != i) items[kept] = std::move(items[i]);
      ++kept;
    }
    for (uint32_t i = kept; i < count; ++i) items[i] = CFeatureSpec();
    specs_->count = kept;
  }
}

void CFeatureSpecSet::Intersection(CFeatureSpecSet& out, const CFeatureSpecSet& other) const {
  // The work is done in a local set and `out` is written last, so `out` may be this set or
  // `other`.
  CFeatureSpecSet result;
  result.Assign(*this);
  result.IntersectWith(other);
  out.Assign(result);
}

void CFeatureSpecSet::Union(CFeatureSpecSet& out, const CFeatureSpecSet& other) const {
  CFeatureSpecSet result;
  result.Assign(*this);
  // This set's specifications keep their order, and the new ones follow in the other set's order.
  result.UnionWith(other);
  out.Assign(result);
}

void CFeatureSpecSet::Difference(CFeatureSpecSet& out, const CFeatureSpecSet& other) const {
  CFeatureSpecSet result;
  result.Assign(*this);
  // The local set starts out sharing this set's block; Subtract makes its own copy before changing
  // items, so this set keeps its contents.
  result.Subtract(other);
  out.Assign(result);
}
