// CCondition: a rule's condition in disjunctive normal form: a list of
// tuple sets, each a conjunction of tests; the condition holds when every
// test of at least one set holds. A condition with no sets stands for a
// rule without tests so far: conjoining anything to it gives the other
// operand.
//
// A copy-on-write handle over a counted CTupleSetArray; copies share the
// list, every change first makes it unique (a clone shares the sets'
// arrays). A condition asked to hold more than 32,000 sets reports "Too
// many tuple sets", is emptied and keeps status 3050; so is a conjunction
// or negation whose result could pass that many, before any of it is
// built. A failed allocation empties it with status 3000. A failed
// condition stays empty and refuses further changes. GetStatus also
// answers the failure of any set it holds, so that a set emptied by a
// ceiling is not taken for a conjunction that always holds.
#pragma once

#include <cstdint>

#include "compiler/conditions/CountedArray.h"
#include "compiler/conditions/TupleSet.h"

using CTupleSetArray = TCountedArray<CTupleSet>;

class CCondition {
 public:
  static constexpr uint32_t kMaxSets = 32000;

  // Construction and sharing.
  CCondition() = default;
  CCondition(const CCondition& other) = default;
  CCondition(CCondition&& other) noexcept = default;
  CCondition& operator=(const CCondition& other) {
    Assign(other);
    return *this;
  }
  CCondition& operator=(CCondition&& other) noexcept = default;
  ~CCondition() = default;
  // Nothing when both already share the list.
  void Assign(const CCondition& other) {
    if (this == &other || (body_ != nullptr && body_ == other.body_)) return;
    body_ = other.body_;
    status_ = other.status_;
  }
  void Release() { body_.Release(); }
  bool MakeUnique();

  // The handle's status, its list's, or the first failure of a set held.
  int32_t GetStatus() const;

  uint32_t Count() const { return body_ != nullptr ? body_->count : 0; }
  // A copy of set i; the empty set past the count.
  CTupleSet Get(uint32_t index) const;
  // Replaces set i below the count, appends at the count, else nothing.
  void SetAt(uint32_t index, const CTupleSet& set);
  // A new disjunct.
  void AppendSet(const CTupleSet& set);

  // Conjoins the test with every set; with no sets, {{tuple}}.
  void AndTuple(const CTuple& tuple);
  // The cross product: for each set c of this condition, for each set b of
  // the other, c's tests followed by b's. Nothing when the other has no
  // sets; a copy of it when this one has none.
  void AndCondition(const CCondition& other);
  // Appends the other's sets in order.
  void OrCondition(const CCondition& other);
  // The negation by De Morgan's laws: one conjunction of negated tests for
  // every choice of one test from each set (the last set's choice running
  // fastest), repeated tests written once, and a conjunction left out when
  // one already held is a subset of it. A condition holding an empty set
  // negates to no sets.
  void Negate();

  // On every set.
  void SetFlagAt(const CPatternPath& path, uint8_t flag);
  bool FindFlagged(CPatternPath& path) const;
  void RemoveNode(const CPatternPath& path);

 private:
  bool Reserve(uint32_t count);
  // Empties the sets and keeps the first failure; "too many" is reported.
  void Fail(int32_t status);

  int32_t status_ = 0;
  TCountedHandle<CTupleSetArray> body_;
};

// One rule of a procedure: its condition, the tuple set of its actions, a
// tag the compile context hands back when the rule is added, and the line
// of the compiled text the rule starts on (so that a limit its code passes
// is reported there). A value.
class CIntermediateRule {
 public:
  int32_t GetTag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }
  int32_t GetLine() const { return line_; }
  void SetLine(int32_t line) { line_ = line; }
  CCondition GetCondition() const { return condition_; }
  void SetCondition(const CCondition& condition) { condition_ = condition; }
  CTupleSet GetActions() const { return actions_; }
  void SetActions(const CTupleSet& actions) { actions_ = actions; }
  // The condition's status, or the actions'.
  int32_t GetStatus() const {
    return condition_.GetStatus() != 0 ? condition_.GetStatus() : actions_.GetStatus();
  }

 private:
  int32_t tag_ = 0;
  int32_t line_ = 0;
  CCondition condition_;
  CTupleSet actions_;
};
