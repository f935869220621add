// CTreePath: the route from the node a rule is looking at (the current node,
// "CurNode" in rule text) to another node of the parse tree, as a short list
// of steps: child number n, the first child of node kind n, the parent, and
// so on. Rule code holds such addresses instead of pointers into the tree.
//
// A copy-on-write value: copies share one reference-counted step list, and
// every change first makes the list private, so a path another handle shares
// never changes under it. Copying and comparing never allocate. The empty
// path (no list) means the current node itself.
//
// A path holds at most 12 steps. A step that would make a thirteenth is
// refused, never dropped: dropping it would leave a path that quietly
// addresses a different node. A refused path is emptied, its status becomes
// 3050 (kStatusTreePathTooLong), and it refuses every later change until it
// is assigned from another path. When a step list cannot be allocated the
// status becomes 3000 (kStatusOutOfMemory) and the path is left empty; a
// later refusal turns that 3000 into 3050, the stronger of the two, since
// from then on the path refuses every change.
//
// Text form: "" for a path without steps; otherwise "CurNode" followed by
// ".n" (child number), ".Child(n)", ".Parent", ".Parent(n)"; `PChild` steps
// and unknown kinds print nothing.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/AllocationFailure.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "base/core/Status.h"

// The status of a path that was refused a step past the twelfth: the
// system's "ceiling passed" code.
enum : int32_t { kStatusTreePathTooLong = kStatusTooMany };

// The step kinds.
enum : int32_t {
  kStepChildNumber = 1,   // the n-th child, counted from 1 (child number n)
  kStepChild = 2,         // `Child(n)`: the first child of node kind n
  kStepParent = 3,        // `Parent`
  kStepParentOfKind = 4,  // `Parent(n)`: the parent, unless its kind is 55
  kStepPChild = 5,        // `PChild(n)`: a child of kind n, here or down the group links
};

// Where step lists are allocated, for the allocation seam.
inline constexpr CAllocationSite kTreePathAllocations{"tree-path step lists"};

class CTreePath {
 public:
  static constexpr uint32_t kMaxSteps = 12;

  // Construction, sharing, release.
  CTreePath() = default;
  // Shares the body and copies the status.
  CTreePath(const CTreePath& other) = default;
  CTreePath& operator=(const CTreePath& other) {
    Assign(other);
    return *this;
  }
  // Shares the other's body and copies its status, also when both already
  // share one body (two empty paths, one refused and one not).
  void Assign(const CTreePath& other) {
    status_ = other.status_;
    if (body_ == other.body_) return;
    body_ = other.body_;
  }
  // Drops this handle's reference (the list dies with its last one); the
  // path becomes empty. The status stays.
  void Release();

  // 0, 3000 (a list could not be allocated) or 3050 (refused a step past
  // the twelfth).
  int32_t GetStatus() const { return status_; }
  // A path built by MakeUnique or a change has a body even with no steps;
  // the empty path has none. Equals tells the two apart.
  bool HasBody() const { return body_ != nullptr; }
  // True when both handles point to one step list (not for two empty paths).
  bool SharesBodyWith(const CTreePath& other) const {
    return body_ != nullptr && body_ == other.body_;
  }

  // Reading steps. Past the count, or without a body, every read answers 0.
  uint32_t GetStepCount() const { return body_ != nullptr ? body_->count : 0; }
  int32_t GetStepKind(uint32_t i) const { return IsStep(i) ? body_->steps[i].kind : 0; }
  // The node kind of step i (the n of `Child`, `Parent(n)`, `PChild`).
  uint8_t GetStepArg(uint32_t i) const { return IsStep(i) ? body_->steps[i].nodeKind : 0; }
  // The child number of step i (the n of a child-number step).
  uint8_t GetStepArg2(uint32_t i) const { return IsStep(i) ? body_->steps[i].childNumber : 0; }

  // True when both share one body (two empty paths included); false when
  // only one has a body; otherwise true when the counts and every step's
  // kind, node kind and child number agree. Statuses are not compared.
  bool Equals(const CTreePath& other) const;

  // Gives the path a list of its own: a copy of a shared one (steps, count
  // and the list's status), a new empty list when there was none. False,
  // with status 3000 and no body, when the allocation failed; the shared
  // list it left keeps its other references.
  bool MakeUnique();

  // Appends a step and answers its index (0 for the first). With 12 steps
  // already held, or on a path already refused, the path is refused (emptied,
  // status 3050) and the answer is 12. When no list could be made nothing
  // is added and the answer is 0 (status 3000).
  uint32_t AddStep(int32_t kind, uint8_t nodeKind, uint8_t childNumber);
  // Stores a step first and moves the others up one place. With 12 steps
  // already held, or on a path already refused, the path is refused as in
  // AddStep.
  void PrependStep(int32_t kind, uint8_t nodeKind, uint8_t childNumber);
  // Appends the other path's steps in order (the other may be this path).
  // The path gets a body even when both are empty. When the steps would not
  // all fit, or the other path was itself refused, nothing is appended and
  // this path is refused: a route cut short would lead somewhere else.
  void Append(const CTreePath& other);

  // Empties the path and marks it refused (status 3050): it then reaches
  // nothing, and every later change is refused too. For routes that do not
  // fit a path.
  void Refuse();
  bool IsRefused() const { return status_ == kStatusTreePathTooLong; }

  // "CurNode.2.Parent.Child(7)"; the empty string for a path without steps.
  CRefString Format() const;
  // The same text appended to `text`.
  void AppendTo(std::string& text) const;

 private:
  struct SStep {
    int32_t kind = 0;
    uint8_t nodeKind = 0;
    uint8_t childNumber = 0;
  };
  // The shared step list: the steps live inline, so copying a path never
  // allocates.
  struct SStepList : CCountedBody {
    SStepList() = default;
    // A copy takes the status and only the steps in use.
    SStepList(const SStepList& source)
        : CCountedBody(source), status(source.status), count(source.count) {
      for (uint32_t i = 0; i < source.count && i < kMaxSteps; ++i) steps[i] = source.steps[i];
    }
    SStepList& operator=(const SStepList&) = delete;

    int32_t status = 0;  // carried into clones
    SStep steps[kMaxSteps];
    uint32_t count = 0;
  };

  // The count never passes kMaxSteps; saying so lets the compiler see the bound.
  bool IsStep(uint32_t i) const { return body_ != nullptr && i < body_->count && i < kMaxSteps; }
  int32_t status_ = 0;
  TCountedHandle<SStepList> body_;
};
