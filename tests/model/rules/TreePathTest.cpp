/*
 * Exercises a path of at most twelve steps whose copies share one step list until one of them
 * changes. MakePath and NumberedPath build paths through AddStep, and ExpectSteps reads them back
 * through StepsOf, so contents are compared through the public accessors. Two failures run through
 * the tests: a route that would pass twelve steps, and an allocation that fails. Both leave the
 * changed path with a status and without a body, while other holders of the list keep theirs.
 */
#include "model/rules/TreePath.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/Status.h"

namespace {

// One step as plain values in AddStep's argument order, so {kStepChild, 7, 0} reads like the call.
// Both arguments are bytes and hold 0 to 255; the kind is signed, which lets a test pass -1 as an
// unknown kind.
struct SStepFields {
  int32_t kind;
  uint8_t nodeKind;
  uint8_t childNumber;
};

// The result of AddStep is ignored, so more than twelve steps would give a refused, empty path
// instead of a failure here. With no steps the path comes back without a body.
CTreePath MakePath(const std::vector<SStepFields>& steps) {
  CTreePath path;
  for (const SStepFields& step : steps) path.AddStep(step.kind, step.nodeKind, step.childNumber);
  return path;
}

// A path of `count` child-number steps numbered 1, 2, 3, ...
CTreePath NumberedPath(uint32_t count) {
  CTreePath path;
  for (uint32_t i = 0; i < count; ++i) {
    // Each number is the step's index plus one, so a test can tell from the number alone where a
    // step came from. The cast loses nothing for the counts used here, which are twelve at most.
    path.AddStep(kStepChildNumber, 0, static_cast<uint8_t>(i + 1));
  }
  return path;
}

// Reading stops at the step count, because reads past it answer 0 and would look like real steps.
std::vector<SStepFields> StepsOf(const CTreePath& path) {
  std::vector<SStepFields> steps;
  for (uint32_t i = 0; i < path.GetStepCount(); ++i) {
    steps.push_back({path.GetStepKind(i), path.GetStepArg(i), path.GetStepArg2(i)});
  }
  return steps;
}

void ExpectSteps(const CTreePath& path, const std::vector<SStepFields>& expected) {
  const std::vector<SStepFields> actual = StepsOf(path);
  // ASSERT leaves this helper before the loop can index past the shorter vector. It does not end
  // the calling test, which goes on with its next check.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].kind, expected[i].kind) << "step " << i;
    EXPECT_EQ(actual[i].nodeKind, expected[i].nodeKind) << "step " << i;
    EXPECT_EQ(actual[i].childNumber, expected[i].childNumber) << "step " << i;
  }
}

class TreePathTest : public ::testing::Test {
 protected:
  // A test can end, or stop at an ASSERT, with a failure still armed. Left armed, it would strike
  // an allocation in a later test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(TreePathTest, EmptyPathHasNoBodyAndReadsZeroes) {
  const CTreePath path;
  EXPECT_FALSE(path.HasBody());
  EXPECT_EQ(path.GetStatus(), 0);
  EXPECT_EQ(path.GetStepCount(), 0u);
  // Index 0 is already at the count here, so the getters have to answer without a list to read.
  EXPECT_EQ(path.GetStepKind(0), 0);
  EXPECT_EQ(path.GetStepArg(0), 0);
  EXPECT_EQ(path.GetStepArg2(0), 0);
  EXPECT_EQ(Text(path.Format()), "");
}

TEST_F(TreePathTest, AddStepAnswersIndexesAndKeepsEachStepsArguments) {
  CTreePath path;
  EXPECT_EQ(path.AddStep(kStepChildNumber, 0, 2), 0u);
  EXPECT_EQ(path.AddStep(kStepChild, 7, 0), 1u);
  // 255 is the largest value a byte argument can hold. Both arguments are kept as given, even for
  // a kind whose text shows neither.
  EXPECT_EQ(path.AddStep(kStepPChild, 255, 9), 2u);
  ExpectSteps(path, {{kStepChildNumber, 0, 2}, {kStepChild, 7, 0}, {kStepPChild, 255, 9}});
  // Reads at or past the count answer 0, whatever the list holds beyond.
  EXPECT_EQ(path.GetStepKind(3), 0);
  EXPECT_EQ(path.GetStepArg(3), 0);
  EXPECT_EQ(path.GetStepArg2(3), 0);
  EXPECT_EQ(path.GetStepKind(100), 0);
  EXPECT_EQ(path.GetStatus(), 0);
}

TEST_F(TreePathTest, CopiesShareTheStepListAndAChangeUnsharesIt) {
  CTreePath original = MakePath({{kStepParent, 0, 0}, {kStepChildNumber, 0, 3}});
  CTreePath copy(original);
  CTreePath assigned;
  // Assigned after its declaration, so this runs operator= and not the copy constructor.
  assigned = original;
  EXPECT_TRUE(copy.SharesBodyWith(original));
  EXPECT_TRUE(assigned.SharesBodyWith(original));

  // Three paths hold the list at this point. The change gives copy a list of its own, and the new
  // step gets index 2, behind the two steps carried over.
  EXPECT_EQ(copy.AddStep(kStepChild, 4, 0), 2u);
  EXPECT_FALSE(copy.SharesBodyWith(original));
  EXPECT_TRUE(assigned.SharesBodyWith(original));
  ExpectSteps(original, {{kStepParent, 0, 0}, {kStepChildNumber, 0, 3}});
  ExpectSteps(copy, {{kStepParent, 0, 0}, {kStepChildNumber, 0, 3}, {kStepChild, 4, 0}});

  // Prepending moves the steps already held, so doing it in the shared list would alter original
  // as well.
  assigned.PrependStep(kStepParent, 0, 0);
  EXPECT_FALSE(assigned.SharesBodyWith(original));
  ExpectSteps(original, {{kStepParent, 0, 0}, {kStepChildNumber, 0, 3}});
  ExpectSteps(assigned, {{kStepParent, 0, 0}, {kStepParent, 0, 0}, {kStepChildNumber, 0, 3}});
}

TEST_F(TreePathTest, AnUnsharedListIsChangedWithoutAllocating) {
  CTreePath path = MakePath({{kStepParent, 0, 0}});
  {
    // The copy makes the list shared for a moment, and its destructor gives that hold back. If the
    // hold stayed, the changes below would need a new list and meet the armed failure.
    const CTreePath passing(path);
  }
  // The only holder again: changes go to the list in place, so an
  // allocation failure cannot touch them.
  CAllocationFailures::Arm(kTreePathAllocations, 1);
  EXPECT_TRUE(path.MakeUnique());
  EXPECT_EQ(path.AddStep(kStepChild, 1, 0), 1u);
  path.PrependStep(kStepParent, 0, 0);
  EXPECT_EQ(path.GetStatus(), 0);
  ExpectSteps(path, {{kStepParent, 0, 0}, {kStepParent, 0, 0}, {kStepChild, 1, 0}});
}

TEST_F(TreePathTest, AssignReleasesTheOldListAndCopiesTheStatus) {
  CTreePath refused = NumberedPath(CTreePath::kMaxSteps);
  refused.AddStep(kStepParent, 0, 0);
  ASSERT_EQ(refused.GetStatus(), kStatusTreePathTooLong);

  CTreePath target = MakePath({{kStepParent, 0, 0}});
  // The status travels with the assignment: target loses its own step and counts as refused,
  // although it never overflowed itself.
  target = refused;
  EXPECT_EQ(target.GetStatus(), kStatusTreePathTooLong);
  EXPECT_EQ(target.GetStepCount(), 0u);

  const CTreePath good = MakePath({{kStepChild, 3, 0}});
  target.Assign(good);
  EXPECT_EQ(target.GetStatus(), 0);
  EXPECT_TRUE(target.SharesBodyWith(good));

  // Assigning a path to itself, or to a sharer, changes nothing.
  target.Assign(target);
  target = good;
  EXPECT_TRUE(target.SharesBodyWith(good));
  ExpectSteps(target, {{kStepChild, 3, 0}});
}

TEST_F(TreePathTest, AssigningAFreshEmptyPathToARefusedOneClearsTheRefusal) {
  // A refused path holds no steps, like a fresh one; reusing it for a new
  // route must not carry the old refusal along.
  CTreePath reused = NumberedPath(CTreePath::kMaxSteps);
  reused.AddStep(kStepParent, 0, 0);
  ASSERT_TRUE(reused.IsRefused());
  reused = CTreePath();
  EXPECT_FALSE(reused.IsRefused());
  // Index 0 shows that the path takes steps again; a refused path would answer kMaxSteps.
  EXPECT_EQ(reused.AddStep(kStepParent, 0, 0), 0u);
  EXPECT_EQ(reused.GetStatus(), 0);
}

TEST_F(TreePathTest, MakeUniqueGivesAnEmptyPathABodyWithoutSteps) {
  CTreePath path;
  // A list is made even though there are no steps to copy. Having a body and having steps are
  // therefore separate facts, and Equals tells them apart.
  ASSERT_TRUE(path.MakeUnique());
  EXPECT_TRUE(path.HasBody());
  EXPECT_EQ(path.GetStepCount(), 0u);
  EXPECT_EQ(Text(path.Format()), "");
}

TEST_F(TreePathTest, EqualsComparesBodiesThenSteps) {
  CTreePath withBody;
  ASSERT_TRUE(withBody.MakeUnique());
  CTreePath otherWithBody;
  ASSERT_TRUE(otherWithBody.MakeUnique());
  const CTreePath base = MakePath({{kStepChildNumber, 0, 2}, {kStepChild, 7, 0}});
  const CTreePath shared(base);

  struct SCase {
    const char* name;
    CTreePath left;
    CTreePath right;
    bool equal;
  };
  // base and shared hold one list, while each MakePath call builds another, so equality is checked
  // both for a shared list and for equal contents. The unequal cases differ from base in one
  // respect each: the kind, one argument, or the number of steps.
  const SCase cases[] = {
      {"two empty paths", CTreePath(), CTreePath(), true},
      {"empty and a body without steps", CTreePath(), withBody, false},
      {"two bodies without steps", withBody, otherWithBody, true},
      {"one shared list", base, shared, true},
      {"same steps in two lists", base, MakePath({{kStepChildNumber, 0, 2}, {kStepChild, 7, 0}}),
       true},
      {"different kind", base, MakePath({{kStepChildNumber, 0, 2}, {kStepParentOfKind, 7, 0}}),
       false},
      {"different node kind", base, MakePath({{kStepChildNumber, 0, 2}, {kStepChild, 8, 0}}),
       false},
      {"different child number", base, MakePath({{kStepChildNumber, 0, 3}, {kStepChild, 7, 0}}),
       false},
      {"a prefix", base, MakePath({{kStepChildNumber, 0, 2}}), false},
      {"a longer path", base,
       MakePath({{kStepChildNumber, 0, 2}, {kStepChild, 7, 0}, {kStepParent, 0, 0}}), false},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(c.left.Equals(c.right), c.equal) << c.name;
    // The swapped order matters for unequal lengths: a comparison bounded by the left count alone
    // would find one step equal to the first of two, and miss the difference.
    EXPECT_EQ(c.right.Equals(c.left), c.equal) << c.name << " (reversed)";
  }
}

TEST_F(TreePathTest, TwelveStepsFit) {
  CTreePath path;
  for (uint32_t i = 0; i < CTreePath::kMaxSteps; ++i) {
    // AddStep answers the index the step received, so the largest answer for an accepted step is
    // 11. That leaves 12, kMaxSteps, free to mean a refusal.
    EXPECT_EQ(path.AddStep(kStepChildNumber, 0, static_cast<uint8_t>(i + 1)), i);
  }
  EXPECT_EQ(path.GetStepCount(), CTreePath::kMaxSteps);
  EXPECT_EQ(path.GetStepArg2(11), 12);
  EXPECT_EQ(path.GetStatus(), 0);
  EXPECT_EQ(Text(path.Format()), "CurNode.1.2.3.4.5.6.7.8.9.10.11.12");
}

// A path that cannot hold the route it was asked for must not quietly
// become a shorter route to a different node: it is emptied and marked.
TEST_F(TreePathTest, AThirteenthStepRefusesThePath) {
  CTreePath path = NumberedPath(CTreePath::kMaxSteps);
  const CTreePath sharer(path);

  // The path is shared here, so emptying it may only give up its own hold and must not clear the
  // list.
  EXPECT_EQ(path.AddStep(kStepParent, 0, 0), CTreePath::kMaxSteps);
  EXPECT_EQ(path.GetStatus(), kStatusTreePathTooLong);
  EXPECT_EQ(path.GetStepCount(), 0u);
  EXPECT_FALSE(path.HasBody());
  EXPECT_EQ(Text(path.Format()), "");
  // The list it shared is untouched for its other holder.
  EXPECT_EQ(sharer.GetStepCount(), CTreePath::kMaxSteps);
  EXPECT_EQ(sharer.GetStatus(), 0);
}

TEST_F(TreePathTest, ARefusedPathRefusesEveryLaterChange) {
  CTreePath path = NumberedPath(CTreePath::kMaxSteps);
  path.AddStep(kStepParent, 0, 0);
  ASSERT_EQ(path.GetStatus(), kStatusTreePathTooLong);

  // The path counts no steps, so by number alone this one would fit. Taking it would start a route
  // that lacks the twelve steps before it, which is why the refusal stays.
  EXPECT_EQ(path.AddStep(kStepParent, 0, 0), CTreePath::kMaxSteps);
  path.PrependStep(kStepChild, 2, 0);
  path.Append(MakePath({{kStepChildNumber, 0, 1}}));
  EXPECT_EQ(path.GetStepCount(), 0u);
  EXPECT_EQ(path.GetStatus(), kStatusTreePathTooLong);
}

TEST_F(TreePathTest, PrependStepPutsTheStepFirst) {
  CTreePath empty;
  // A path without a body gets its first list from PrependStep just as it would from AddStep.
  empty.PrependStep(kStepParent, 0, 0);
  ExpectSteps(empty, {{kStepParent, 0, 0}});

  CTreePath path = MakePath({{kStepChildNumber, 0, 2}, {kStepChild, 7, 0}});
  path.PrependStep(kStepParentOfKind, 55, 0);
  ExpectSteps(path, {{kStepParentOfKind, 55, 0}, {kStepChildNumber, 0, 2}, {kStepChild, 7, 0}});
  EXPECT_EQ(Text(path.Format()), "CurNode.Parent(55).2.Child(7)");
}

TEST_F(TreePathTest, PrependingToAFullPathRefusesIt) {
  CTreePath path = NumberedPath(CTreePath::kMaxSteps);
  const CTreePath sharer(path);
  // The path is both full and shared, so the refusal has to come without moving any of the twelve
  // steps that sharer still reads.
  path.PrependStep(kStepParent, 0, 0);
  EXPECT_EQ(path.GetStatus(), kStatusTreePathTooLong);
  EXPECT_EQ(path.GetStepCount(), 0u);
  ExpectSteps(sharer, StepsOf(NumberedPath(CTreePath::kMaxSteps)));
}

TEST_F(TreePathTest, AppendAddsTheOtherStepsInOrder) {
  CTreePath path = MakePath({{kStepParent, 0, 0}});
  const CTreePath tail = MakePath({{kStepChildNumber, 0, 4}, {kStepChild, 9, 0}});
  path.Append(tail);
  ExpectSteps(path, {{kStepParent, 0, 0}, {kStepChildNumber, 0, 4}, {kStepChild, 9, 0}});
  ExpectSteps(tail, {{kStepChildNumber, 0, 4}, {kStepChild, 9, 0}});
}

TEST_F(TreePathTest, AppendingEmptyToEmptyGivesABodyWithoutSteps) {
  CTreePath path;
  // Append gives the path a body even when there is nothing to copy, and that alone makes it
  // unequal to a fresh path.
  path.Append(CTreePath());
  EXPECT_TRUE(path.HasBody());
  EXPECT_EQ(path.GetStepCount(), 0u);
  EXPECT_FALSE(path.Equals(CTreePath()));
}

TEST_F(TreePathTest, AppendingAPathToItselfDoublesItsSteps) {
  CTreePath path = MakePath({{kStepParent, 0, 0}, {kStepChildNumber, 0, 5}});
  const CTreePath sharer(path);
  // Source and target are one object, so the step count grows while steps are copied. Just the two
  // steps held at the start may be added; a loop bounded by the growing count would run on to the
  // limit. The sharer makes the path change lists in the same call.
  path.Append(path);
  ExpectSteps(path, {{kStepParent, 0, 0},
                     {kStepChildNumber, 0, 5},
                     {kStepParent, 0, 0},
                     {kStepChildNumber, 0, 5}});
  ExpectSteps(sharer, {{kStepParent, 0, 0}, {kStepChildNumber, 0, 5}});

  // Unshared as well.
  CTreePath alone = MakePath({{kStepChild, 3, 0}});
  // With no other holder, the list being read is also the one being written.
  alone.Append(alone);
  ExpectSteps(alone, {{kStepChild, 3, 0}, {kStepChild, 3, 0}});
}

TEST_F(TreePathTest, AppendFillingExactlyTwelveStepsIsKept) {
  CTreePath path = NumberedPath(5);
  path.Append(NumberedPath(7));
  EXPECT_EQ(path.GetStatus(), 0);
  ASSERT_EQ(path.GetStepCount(), CTreePath::kMaxSteps);
  // Five and seven steps make exactly twelve. Index 4 is the last of the path's own steps, index 5
  // the first appended one with number 1, and index 11 the seventh appended one.
  EXPECT_EQ(path.GetStepArg2(4), 5);
  EXPECT_EQ(path.GetStepArg2(5), 1);
  EXPECT_EQ(path.GetStepArg2(11), 7);
}

TEST_F(TreePathTest, AppendThatWouldPassTwelveStepsRefusesInsteadOfCutting) {
  struct SCase {
    uint32_t held;
    uint32_t appended;
  };
  // The first four pairs add up to 13, the smallest sum that is refused, and the last to 24. With
  // 6 and 7, six of the appended steps would still fit, yet the path is emptied rather than filled
  // up.
  const SCase cases[] = {{6, 7}, {11, 2}, {12, 1}, {1, 12}, {12, 12}};
  for (const SCase& c : cases) {
    CTreePath path = NumberedPath(c.held);
    const CTreePath sharer(path);
    const CTreePath tail = NumberedPath(c.appended);
    path.Append(tail);
    EXPECT_EQ(path.GetStatus(), kStatusTreePathTooLong) << c.held << "+" << c.appended;
    EXPECT_EQ(path.GetStepCount(), 0u) << c.held << "+" << c.appended;
    EXPECT_EQ(sharer.GetStepCount(), c.held);
    EXPECT_EQ(tail.GetStepCount(), c.appended);
  }
}

TEST_F(TreePathTest, AppendingARefusedPathRefusesThisOne) {
  CTreePath refused = NumberedPath(CTreePath::kMaxSteps);
  refused.AddStep(kStepParent, 0, 0);
  CTreePath path = MakePath({{kStepParent, 0, 0}});
  // The refused path holds no steps, so the sum of the counts is 1 and would fit. The refusal has
  // to be taken from the other path's status.
  path.Append(refused);
  EXPECT_EQ(path.GetStatus(), kStatusTreePathTooLong);
  EXPECT_EQ(path.GetStepCount(), 0u);
}

TEST_F(TreePathTest, FailedUnsharingLeavesAnEmptyPathAndTheSharedListIntact) {
  CTreePath path = MakePath({{kStepParent, 0, 0}});
  const CTreePath sharer(path);
  CAllocationFailures::Arm(kTreePathAllocations, 1);
  // The answer 0 is also the index of a first step that was added, so only the status tells this
  // failure from success.
  EXPECT_EQ(path.AddStep(kStepChild, 1, 0), 0u);
  EXPECT_EQ(path.GetStatus(), kStatusOutOfMemory);
  EXPECT_FALSE(path.HasBody());
  ExpectSteps(sharer, {{kStepParent, 0, 0}});
  EXPECT_EQ(sharer.GetStatus(), 0);
}

TEST_F(TreePathTest, FailedFirstAllocationAddsNothing) {
  struct SCase {
    const char* name;
    // Lambdas without captures convert to this plain function pointer. They share one signature,
    // though only Append uses the tail.
    void (*change)(CTreePath& path, const CTreePath& tail);
  };
  const SCase cases[] = {
      {"MakeUnique", [](CTreePath& p, const CTreePath&) { EXPECT_FALSE(p.MakeUnique()); }},
      {"AddStep",
       [](CTreePath& p, const CTreePath&) { EXPECT_EQ(p.AddStep(kStepParent, 0, 0), 0u); }},
      {"PrependStep", [](CTreePath& p, const CTreePath&) { p.PrependStep(kStepParent, 0, 0); }},
      {"Append", [](CTreePath& p, const CTreePath& tail) { p.Append(tail); }},
  };
  const CTreePath tail = NumberedPath(2);
  for (const SCase& c : cases) {
    CTreePath path;
    // Armed in each round after tail has been built, so the failure strikes the change under test
    // and not the preparation.
    CAllocationFailures::Arm(kTreePathAllocations, 1);
    c.change(path, tail);
    CAllocationFailures::Arm(kTreePathAllocations, 0);
    EXPECT_EQ(path.GetStatus(), kStatusOutOfMemory) << c.name;
    EXPECT_FALSE(path.HasBody()) << c.name;
    EXPECT_EQ(path.GetStepCount(), 0u) << c.name;
  }
  EXPECT_EQ(tail.GetStepCount(), 2u);
}

TEST_F(TreePathTest, FormatWritesEveryStepKind) {
  struct SCase {
    std::vector<SStepFields> steps;
    const char* text;
  };
  // The text opens with CurNode as soon as the path has a step, and each printed step brings its
  // own dot. A kind that prints nothing therefore leaves no gap: Parent, PChild and number 4 give
  // CurNode.Parent.4.
  const SCase cases[] = {
      {{}, ""},
      {{{kStepChildNumber, 0, 2}, {kStepParent, 0, 0}, {kStepChild, 7, 0}},
       "CurNode.2.Parent.Child(7)"},
      {{{kStepChildNumber, 0, 1}}, "CurNode.1"},
      {{{kStepChildNumber, 0, 0}}, "CurNode.0"},
      {{{kStepChildNumber, 0, 255}}, "CurNode.255"},
      {{{kStepChild, 0, 0}}, "CurNode.Child(0)"},
      {{{kStepChild, 120, 0}}, "CurNode.Child(120)"},
      {{{kStepParent, 0, 0}}, "CurNode.Parent"},
      {{{kStepParentOfKind, 55, 0}}, "CurNode.Parent(55)"},
      // Only the argument a kind uses is written.
      {{{kStepChildNumber, 9, 3}, {kStepChild, 8, 4}, {kStepParent, 6, 6}},
       "CurNode.3.Child(8).Parent"},
      // PChild and unknown kinds print nothing, but the path still has steps.
      {{{kStepPChild, 12, 0}}, "CurNode"},
      {{{kStepParent, 0, 0}, {kStepPChild, 12, 0}, {kStepChildNumber, 0, 4}}, "CurNode.Parent.4"},
      {{{0, 1, 1}, {6, 1, 1}, {-1, 1, 1}}, "CurNode"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Text(MakePath(c.steps).Format()), c.text);
  }
}

}  // namespace
