// CTupleSet: an ordered list of tuples: a conjunction of tests (one
// disjunct of a rule's condition) or a rule's sequence of actions. Besides
// the list operations it builds the closure of the tests one test implies
// (ExpandImplied) and takes a pattern node out of every tuple
// (RemoveNode), which the expansion of optional nodes needs.
//
// A copy-on-write handle over a counted CTupleArray: copies share the
// array, every change first makes it unique (a clone shares the tuples'
// bodies). The empty set has no array. A set asked to hold more than 48,000
// tuples reports "Too many tuples", is emptied and keeps status 3050; a
// failed allocation empties it with status 3000. A failed set stays empty
// and refuses further additions, so its status cannot be lost by carrying
// on. GetStatus answers the handle's status or its array's.
#pragma once

#include <cstdint>

#include "compiler/conditions/CountedArray.h"
#include "compiler/conditions/Tuple.h"

using CTupleArray = TCountedArray<CTuple>;

class CTupleSet {
 public:
  static constexpr uint32_t kMaxTuples = 48000;

  // Construction and sharing: a copy shares the array and the status.
  CTupleSet() = default;
  CTupleSet(const CTupleSet& other) = default;
  CTupleSet(CTupleSet&& other) noexcept = default;
  CTupleSet& operator=(const CTupleSet& other) {
    Assign(other);
    return *this;
  }
  CTupleSet& operator=(CTupleSet&& other) noexcept = default;
  ~CTupleSet() = default;
  // Nothing when both already share the array.
  void Assign(const CTupleSet& other) {
    if (this == &other || SharesBodyWith(other)) return;
    body_ = other.body_;
    status_ = other.status_;
  }
  void Release() { body_.Release(); }
  // An array of its own; false with status 3000 (and no array) when it
  // could not be allocated.
  bool MakeUnique();

  int32_t GetStatus() const { return status_ != 0 ? status_ : (body_ != nullptr ? body_->status : 0); }
  bool SharesBodyWith(const CTupleSet& other) const { return body_ != nullptr && body_ == other.body_; }

  uint32_t Count() const { return body_ != nullptr ? body_->count : 0; }
  // A copy of tuple i; the empty tuple without an array, and also (with
  // status 3002 on this handle) for an index at or past the count.
  CTuple Get(uint32_t index) const;
  // Replaces tuple i when i is below the count.
  void Set(uint32_t index, const CTuple& tuple);

  void Append(const CTuple& tuple);
  // The other set's tuples in order (the other may be this set).
  void AppendAll(const CTupleSet& other);
  // Appends unless an equal tuple is held.
  void AddUnique(const CTuple& tuple);
  bool Contains(const CTuple& tuple) const;

  // Every tuple equals one of the other's; the empty set is a subset of
  // every set, a non-empty one of no empty set.
  bool IsSubsetOf(const CTupleSet& other) const;
  // The same count and tuple i equal to tuple i throughout.
  bool EqualsInOrder(const CTupleSet& other) const;
  // The sum of the tuples' hashes.
  int32_t Hash() const;

  // Sets the flag of every tuple whose path A is `path`.
  void SetFlagAt(const CPatternPath& path, uint8_t flag);
  // The path A of the first flagged tuple; false when none is flagged.
  bool FindFlagged(CPatternPath& path) const;

  // The set becomes the closure of the tests `tuple` implies, the tuple
  // first: an IsAttr of a category implies the HasAttr; a feature, text or
  // morphology test implies the category test; a test of a word's reading
  // without an object path implies a word node; a PunctNode implies a group
  // node of the punctuation kind; a NotHasAttr implies the NotIsAttr.
  void ExpandImplied(const CTuple& tuple);

  // Takes the pattern node at `path` out of every tuple: its tuples and
  // those of the nodes below it go (and after a MoveNode of it, every
  // action through the next EndOfOptional), later siblings and their
  // subtrees move up one place, and a ChildCount of its parent counts one
  // less. Tuples that name no node (a step of 255) stay as they are.
  void RemoveNode(const CPatternPath& path);

 private:
  // Room for `count` tuples; false (the set emptied, status set) when the
  // set has failed, passes 48,000 or memory runs out.
  bool Reserve(uint32_t count);

  mutable int32_t status_ = 0;  // a read past the count marks the handle
  TCountedHandle<CTupleArray> body_;
};
