/*
 * Checks the address that a CObjectPath holds: a route through the tree, a part, a pair index, a
 * trans index with its part of speech, and a side. Format turns these into dotted text in that
 * order, Equals compares them, and IsEmpty asks whether they still have their defaults. The status
 * travels with copies but is no part of the address. Routes are shared between copies until one is
 * extended, and a route counts by its steps, not by whether it has a body. Formatting by part of
 * speech needs the name tables, which the fixture prepares for each test.
 */
#include "model/rules/ObjectPath.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <cstdint>

#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// The part-of-speech long names are filled at start-up from the text
// table; without one loaded, rows 0 to 21 still get their fixed names and
// the rest read "***".
class ObjectPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildPartOfSpeechAndAttributeTables();
    // Must follow the build, which sets up the rows that receive the names. Without it the
    // Trans[Verb] and Trans[Adverb] texts could not be relied on.
    SetPartOfSpeechNames(1);
  }
  // The tables outlive the fixture, so they are built again without the naming call, and later
  // tests in the same process do not inherit the names.
  void TearDown() override { BuildPartOfSpeechAndAttributeTables(); }
};

// Each call makes a separate list of steps, which lets the equality test compare equal routes that
// share nothing. The child number goes in the third argument and prints bare, so 2 gives
// "Parent.2"; a kStepChild step prints its second argument, as in "Child(5)".
CTreePath ParentThenChild(uint8_t childNumber) {
  CTreePath path;
  path.AddStep(kStepParent, 0, 0);
  path.AddStep(kStepChildNumber, 0, childNumber);
  return path;
}

TEST_F(ObjectPathTest, DefaultPathAddressesTheSourceOfTheCurrentNode) {
  const CObjectPath path;
  EXPECT_EQ(path.status, 0);
  EXPECT_EQ(path.treePath.GetStepCount(), 0u);
  EXPECT_FALSE(path.treePath.HasBody());
  EXPECT_EQ(path.part, kPathPartNode);
  EXPECT_EQ(path.side, kPathSideSource);
  EXPECT_EQ(path.pairIndex, kPathIndexNone);
  EXPECT_EQ(path.transIndex, kPathIndexNone);
  EXPECT_EQ(path.partOfSpeech, 0);
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(Text(path.Format()), "Source");
}

// Members are joined by dots, and one without a value leaves no gap. The row {true, 1, -2, 3, 0,
// 0} gives CurNode.Parent.2 for the tree, then Primary, CPair[Last], Trans[3] and, for side 0,
// Source.
TEST_F(ObjectPathTest, FormatWritesEachMemberInOrder) {
  struct SCase {
    bool withTree;  // the tree path Parent then child 2
    int32_t part;
    int32_t pairIndex;
    int32_t transIndex;
    uint8_t partOfSpeech;
    int32_t side;
    const char* text;
  };
  // Positive indexes print as numbers, -1 as First and -2 as Last, while 0 and unknown negative
  // values drop the member. -3 has a meaning for the trans index but none for the pair index. Side
  // 0 is Source and the other values tried, negative ones included, are Target. Unknown parts
  // print nothing.
  const SCase cases[] = {
      {false, 0, 0, 0, 0, 0, "Source"},
      {false, 0, 0, 0, 0, 1, "Target"},
      {false, 0, 0, 0, 0, -4, "Target"},
      {false, 0, 0, 0, 0, 77, "Target"},
      {false, 1, 0, 0, 0, 0, "Primary.Source"},
      {false, 2, 0, 0, 0, 0, "Referents.Source"},
      {false, 3, 0, 0, 0, 0, "Source"},
      {false, -1, 0, 0, 0, 0, "Source"},
      {false, 0, 1, 0, 0, 0, "CPair[1].Source"},
      {false, 0, 1234567, 0, 0, 0, "CPair[1234567].Source"},
      {false, 0, -1, 0, 0, 0, "CPair[First].Source"},
      {false, 0, -2, 0, 0, 0, "CPair[Last].Source"},
      {false, 0, -3, 0, 0, 0, "Source"},
      {false, 0, -100, 0, 0, 0, "Source"},
      {false, 0, 0, 3, 0, 1, "Trans[3].Target"},
      {false, 0, 0, 2147483647, 0, 0, "Trans[2147483647].Source"},
      {false, 0, 0, -1, 0, 0, "Trans[First].Source"},
      {false, 0, 0, -2, 0, 0, "Trans[Last].Source"},
      {false, 0, 0, -4, 0, 0, "Source"},
      {false, 0, 0, -3, kPosVerb, 1, "Trans[Verb].Target"},
      {false, 0, 0, -3, kPosUnknown, 0, "Trans[Unknown].Source"},
      {false, 0, 0, -3, kPosPossessiveAdjective, 0, "Trans[PossessiveAdjective].Source"},
      // Codes beyond the table name row 0.
      {false, 0, 0, -3, 24, 0, "Trans[Unknown].Source"},
      {false, 0, 0, -3, 255, 0, "Trans[Unknown].Source"},
      // The part-of-speech code counts only with Trans index -3.
      {false, 0, 0, 2, kPosVerb, 0, "Trans[2].Source"},
      {true, 0, 0, 0, 0, 0, "CurNode.Parent.2.Source"},
      {true, 1, -2, 3, 0, 0, "CurNode.Parent.2.Primary.CPair[Last].Trans[3].Source"},
      {true, 2, 4, -1, 0, 1, "CurNode.Parent.2.Referents.CPair[4].Trans[First].Target"},
      {true, 1, -1, -3, kPosNoun, 1, "CurNode.Parent.2.Primary.CPair[First].Trans[Noun].Target"},
  };
  for (const SCase& c : cases) {
    CObjectPath path;
    // Without this the path keeps its default route, which has no steps, and the text starts
    // without CurNode.
    if (c.withTree) path.treePath = ParentThenChild(2);
    path.part = c.part;
    path.pairIndex = c.pairIndex;
    path.transIndex = c.transIndex;
    path.partOfSpeech = c.partOfSpeech;
    path.side = c.side;
    EXPECT_EQ(Text(path.Format()), c.text);
  }
}

TEST_F(ObjectPathTest, FormatKeepsTheTreePathTextEvenWhenItsStepsPrintNothing) {
  CObjectPath path;
  path.treePath.AddStep(kStepParent, 0, 0);
  path.part = kPathPartPrimary;
  path.pairIndex = kPathIndexLast;
  path.transIndex = 3;
  EXPECT_EQ(Text(path.Format()), "CurNode.Parent.Primary.CPair[Last].Trans[3].Source");

  CObjectPath onlyPChild;
  // This step has no text of its own, yet CurNode is still written because the route has a step.
  onlyPChild.treePath.AddStep(kStepPChild, 12, 0);
  onlyPChild.side = kPathSideTarget;
  EXPECT_EQ(Text(onlyPChild.Format()), "CurNode.Target");

  // A tree path with a body and no steps prints nothing of its own.
  CObjectPath bodyWithoutSteps;
  // MakeUnique gives the route a body but no step, so CurNode must depend on the step count and
  // not on the body.
  ASSERT_TRUE(bodyWithoutSteps.treePath.MakeUnique());
  EXPECT_EQ(Text(bodyWithoutSteps.Format()), "Source");
}

TEST_F(ObjectPathTest, CopiesShareTheTreePathAndCopyEveryOtherMember) {
  CObjectPath original;
  original.status = 7;
  original.treePath = ParentThenChild(3);
  original.part = kPathPartReferents;
  original.side = kPathSideTarget;
  original.pairIndex = 2;
  original.transIndex = kPathTransByPartOfSpeech;
  original.partOfSpeech = kPosAdverb;

  // The copy constructor and the assignment below are separate routes to the same result, so both
  // are put through the same checks.
  CObjectPath copy(original);
  CObjectPath assigned;
  assigned = original;
  for (const CObjectPath* path : {&copy, &assigned}) {
    EXPECT_EQ(path->status, 7);
    // Copying does not duplicate the steps; both paths refer to one body until one of them is
    // written to.
    EXPECT_TRUE(path->treePath.SharesBodyWith(original.treePath));
    EXPECT_EQ(path->part, kPathPartReferents);
    EXPECT_EQ(path->side, kPathSideTarget);
    EXPECT_EQ(path->pairIndex, 2);
    EXPECT_EQ(path->transIndex, kPathTransByPartOfSpeech);
    EXPECT_EQ(path->partOfSpeech, kPosAdverb);
    EXPECT_TRUE(path->Equals(original));
  }

  // Extending the copy's route leaves the original's alone.
  assigned.treePath.AddStep(kStepChild, 5, 0);
  // AddStep gave the assigned path a body of its own before writing. If it had written to the
  // shared one, the original would print Child(5) as well.
  EXPECT_FALSE(assigned.treePath.SharesBodyWith(original.treePath));
  EXPECT_EQ(Text(original.Format()), "CurNode.Parent.3.Referents.CPair[2].Trans[Adverb].Target");
  EXPECT_EQ(Text(assigned.Format()),
            "CurNode.Parent.3.Child(5).Referents.CPair[2].Trans[Adverb].Target");
}

TEST_F(ObjectPathTest, EqualsComparesTheAddressButNotTheStatus) {
  CObjectPath base;
  base.treePath = ParentThenChild(2);
  base.part = kPathPartPrimary;
  base.side = kPathSideTarget;
  base.pairIndex = 1;
  base.transIndex = kPathTransByPartOfSpeech;
  base.partOfSpeech = kPosNoun;

  struct SCase {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers and a row can hold
    // its own change.
    void (*change)(CObjectPath&);
    bool equal;
  };
  const SCase cases[] = {
      {"unchanged", [](CObjectPath&) {}, true},
      {"status", [](CObjectPath& p) { p.status = 3000; }, true},
      {"same steps in another list", [](CObjectPath& p) { p.treePath = ParentThenChild(2); }, true},
      {"another child number", [](CObjectPath& p) { p.treePath = ParentThenChild(3); }, false},
      {"an extra step", [](CObjectPath& p) { p.treePath.AddStep(kStepParent, 0, 0); }, false},
      {"part", [](CObjectPath& p) { p.part = kPathPartReferents; }, false},
      {"side", [](CObjectPath& p) { p.side = kPathSideSource; }, false},
      {"pair index", [](CObjectPath& p) { p.pairIndex = kPathIndexLast; }, false},
      {"trans index", [](CObjectPath& p) { p.transIndex = kPathIndexFirst; }, false},
      {"part of speech", [](CObjectPath& p) { p.partOfSpeech = kPosVerb; }, false},
  };
  for (const SCase& c : cases) {
    // Starting from a copy of the base means that the row's single change is the one possible
    // cause of a difference.
    CObjectPath other(base);
    c.change(other);
    EXPECT_EQ(base.Equals(other), c.equal) << c.name;
    // Asked both ways round, because a comparison that looks at one side's members alone could
    // pass in one direction.
    EXPECT_EQ(other.Equals(base), c.equal) << c.name << " (reversed)";
  }
}

TEST_F(ObjectPathTest, PathsWithoutStepsAreEqualWhetherOrNotTheTreePathHasABody) {
  CObjectPath bare;
  CObjectPath withBody;
  ASSERT_TRUE(withBody.treePath.MakeUnique());
  EXPECT_TRUE(bare.Equals(withBody));
  EXPECT_TRUE(withBody.Equals(bare));
  // Having a body does not make a path non-empty either; IsEmpty goes by the steps, as Equals
  // does.
  EXPECT_TRUE(withBody.IsEmpty());
}

TEST_F(ObjectPathTest, AnyAddressMemberMakesThePathNonEmpty) {
  struct SCase {
    const char* name;
    void (*change)(CObjectPath&);
  };
  // Each row changes one member from its default. The part of speech counts even while no trans
  // index asks for it, so a path can be non-empty although Format would not print that member.
  const SCase cases[] = {
      {"a step", [](CObjectPath& p) { p.treePath.AddStep(kStepPChild, 3, 0); }},
      {"part", [](CObjectPath& p) { p.part = kPathPartPrimary; }},
      {"side", [](CObjectPath& p) { p.side = kPathSideTarget; }},
      {"pair index", [](CObjectPath& p) { p.pairIndex = kPathIndexFirst; }},
      {"trans index", [](CObjectPath& p) { p.transIndex = 1; }},
      {"part of speech", [](CObjectPath& p) { p.partOfSpeech = kPosNoun; }},
  };
  for (const SCase& c : cases) {
    CObjectPath path;
    c.change(path);
    EXPECT_FALSE(path.IsEmpty()) << c.name;
  }
  CObjectPath statusOnly;
  // A failure code on an otherwise default path leaves it empty, in line with Equals, which also
  // passes over the status.
  statusOnly.status = 3000;
  EXPECT_TRUE(statusOnly.IsEmpty());
}

}  // namespace
