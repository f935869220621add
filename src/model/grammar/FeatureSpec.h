// Feature specifications: a named feature of a reading with its list of
// tagged values ("TPofS", "Suffix", ...), and the set of them a reading
// carries, with the text form dictionaries store and the set operations
// rule code uses.
//
// Text form: "+" name, then "=" and the values' texts joined by "," when
// there are values (+Gender=1,m); a set is its specifications' texts
// concatenated (+A=1,2+B). Values are written WITHOUT quoting, and stored
// records depend on exactly this form: a value text holding "+", "," or "="
// does not read back as written, and a text of only digits reads back as an
// integer. Parsing never fails; odd input gives odd names or values.
//
// Both classes are values. A specification's copies copy the name (sharing
// its body) and the values. A set's copies share one block of
// specifications, and the first change through a set whose block is shared
// gives that set a copy of its own: readings copy their sets far more often
// than they change them. A set reports only memory exhaustion: status 3000,
// also written through its status sink, with the set emptied (a copy never
// fails; the first change of a shared set may). Reads past the end answer
// shared, read-only empty objects.
#pragma once

#include <cstdint>

#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "model/grammar/TaggedValue.h"

class CFeatureSpec {
 public:
  CFeatureSpec() = default;
  // Reads one specification: an optional leading "+" (blanks before it are
  // skipped); without "=", the rest is the name as it stands, blanks
  // included, and there are no values; with "=", the name is trimmed of
  // blanks and each ","-separated piece, trimmed, becomes a value (all
  // digits or empty: an integer; otherwise a text).
  explicit CFeatureSpec(const CRefString& text);
  CFeatureSpec(const CRefString& name, const CTaggedValueArray& values)
      : name_(name), values_(values) {}
  void Assign(const CFeatureSpec& other) { *this = other; }

  const CRefString& GetName() const { return name_; }
  void SetName(const CRefString& name) { name_ = name; }
  const CTaggedValueArray& GetValues() const { return values_; }
  CTaggedValueArray& GetValues() { return values_; }

  // "+Name" or "+Name=v1,v2,..." with the values' GetText, unquoted.
  CRefString Format() const;
  // Names equal exactly (case-sensitive) and the value arrays equal.
  bool Equals(const CFeatureSpec& other) const;

  // The shared empty specification.
  static const CFeatureSpec& Empty();

 private:
  CRefString name_;
  CTaggedValueArray values_;
};

class CFeatureSpecSet {
 public:
  CFeatureSpecSet() = default;
  // Splits the text at each "+" and reads every non-empty piece as one
  // specification (so "++A=1++B" is two of them).
  explicit CFeatureSpecSet(const CRefString& text);
  // The source's status and status sink; the specifications shared.
  CFeatureSpecSet(const CFeatureSpecSet& other)
      : status_(other.status_), specs_(other.specs_), sink_(other.sink_) {}
  CFeatureSpecSet& operator=(const CFeatureSpecSet& other) {
    Assign(other);
    return *this;
  }
  ~CFeatureSpecSet() { Clear(); }

  // The specifications' texts, concatenated in order.
  CRefString Format() const;

  // Storage, in the order added; duplicates allowed. Growth makes room for
  // the requested index plus 5; a set whose block is shared first takes a
  // copy of its own. A failed allocation empties the set, sets 3000 (also
  // through the sink) and answers false.
  bool Reserve(uint32_t n) {
    if (specs_ != nullptr && n < specs_->capacity && !specs_.IsShared()) return true;
    return Grow(n);
  }
  bool SetSize(uint32_t n);
  bool Append(const CFeatureSpec& spec);
  // Grows the count to index + 1 when needed.
  bool SetAt(uint32_t index, const CFeatureSpec& spec);
  const CFeatureSpec& GetAt(uint32_t index) const {
    return index < GetCount() ? specs_->items[index] : CFeatureSpec::Empty();
  }
  // Later specifications move down one place; an index at or past the count
  // does nothing.
  void RemoveAt(uint32_t index);
  // Drops this set's share of its block (the last share destroys the
  // specifications); the status is kept.
  void Clear() { specs_.Release(); }
  // Clear, then share the other's specifications; the status sink stays
  // this set's own, and a failure is never replaced by success.
  void Assign(const CFeatureSpecSet& other);

  uint32_t GetCount() const { return specs_ != nullptr ? specs_->count : 0; }
  uint32_t GetCapacity() const { return specs_ != nullptr ? specs_->capacity : 0; }
  bool IsEmpty() const { return GetCount() == 0; }
  int GetStatus() const { return status_; }
  void SetStatusSink(int* sink) { sink_ = sink; }
  int* GetStatusSink() const { return sink_; }

  // Lookups by name (exact comparison); the first match counts.
  // The values, or the shared empty array.
  const CTaggedValueArray& FindValues(const CRefString& name) const;
  bool Contains(const CRefString& name) const;
  // The first value, or the shared empty value.
  const CTaggedValue& GetFirstValue(const CRefString& name) const;
  // Gives the first specification of that name a copy of the given values;
  // false when there is none (nothing is added) or the status is set.
  bool SetValues(const CFeatureSpec& spec);
  bool ContainsSpec(const CFeatureSpec& spec) const;

  // The same status and the same specifications in the same order, every
  // name, value type, number and text identical as stored (texts byte for
  // byte); copies sharing one block answer at once. Stricter than Equals,
  // for telling whether two readings carry the very same specs.
  bool IsIdenticalTo(const CFeatureSpecSet& other) const;

  // Set operations.
  // NOT symmetric, and stored comparisons rely on it: true when the counts
  // are equal and every specification of THIS set has an equal one
  // somewhere in the other, order and multiplicity ignored. So {A=1, A=1}
  // equals {A=1, B}, but {A=1, B} does not equal {A=1, A=1}.
  bool Equals(const CFeatureSpecSet& other) const;
  // Keeps, in order, the specifications the other set contains.
  void IntersectWith(const CFeatureSpecSet& other);
  // Appends, in the other's order, each of its specifications not yet
  // present (tested against the growing set, so duplicates come once).
  void UnionWith(const CFeatureSpecSet& other);
  // Removes every specification equal to one of the other set.
  void Subtract(const CFeatureSpecSet& other);
  // out becomes this set with the operation applied; this set is unchanged.
  void Intersection(CFeatureSpecSet& out, const CFeatureSpecSet& other) const;
  void Union(CFeatureSpecSet& out, const CFeatureSpecSet& other) const;
  void Difference(CFeatureSpecSet& out, const CFeatureSpecSet& other) const;

 private:
  // The specifications of a set and of its copies: `capacity` of them, the
  // first `count` in use, the rest empty.
  struct SSpecBlock : CCountedBody {
    CFeatureSpec* items = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;

    SSpecBlock() = default;
    SSpecBlock(const SSpecBlock&) = delete;
    SSpecBlock& operator=(const SSpecBlock&) = delete;
    ~SSpecBlock() { delete[] items; }
  };

  // Slow path of Reserve: a block of this set's own with room for index n.
  bool Grow(uint32_t n);
  // Moves this set to a new block of `capacity` specifications holding its
  // first `kept` ones (moved out of an unshared block, copied from a shared
  // one); false (the set failed) when memory runs out.
  bool Rehouse(uint32_t capacity, uint32_t kept);
  // A block of this set's own before a change; false (the set failed)
  // when it cannot be made.
  bool MakeWritable() { return !specs_.IsShared() || Grow(0); }
  // Sets 3000 here and in the sink, empties the set, answers false.
  bool Fail();
  // The specifications in use, for loops; null without a block.
  const CFeatureSpec* Items() const { return specs_ != nullptr ? specs_->items : nullptr; }
  // -1 when no specification has that name.
  int32_t IndexOfName(const CRefString& name) const;

  int status_ = 0;
  TCountedHandle<SSpecBlock> specs_;
  int* sink_ = nullptr;
};
