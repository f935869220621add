// The tree cursor's positions and moves, pattern paths, detaching and the
// pre-order walk.
#include "model/tree/TreeCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "support/RefStringText.h"

namespace tree_cursor_test {

CObjectRef Node(const char* name) { return MakeStringNode(name); }

// An empty handle prints as "-", so "-@0" in an expected string means that the cursor has no node
// at all.
std::string Name(const CObjectRef& node) { return node.IsEmpty() ? "-" : Text(node.GetText()); }

// The cursor as "name@position" (the anchor node in every position).
std::string Where(const CTreeCursor& cursor) {
  // GetAnchor is used because GetCurrentNode answers with an empty handle outside position 0.
  // Position 0 is on the anchor, 1 is in front of the anchor's child list, and 2 is behind an
  // anchor that is a last child.
  return Name(cursor.GetAnchor()) + "@" + std::to_string(cursor.GetPosition());
}

// A pattern path of steps, shaped as the compiled ones are.
struct SSteps {
  std::vector<uint8_t> steps;
  const uint8_t* GetSteps() const { return steps.data(); }
  // The length is narrowed to eight bits, so a path of 256 steps would report 0; the paths here
  // have three steps at most.
  uint8_t GetLength() const { return static_cast<uint8_t>(steps.size()); }
};

// root: a, b (b1, b2 (b21)), c
class TreeCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeParseTree();
    for (const char* name : {"a", "b", "c"}) root_.AppendChild(Node(name));
    // Children count from 1, so GetChild(2) is b. The subtree is then built through the handle,
    // which refers to the node in the tree and not to a copy.
    const CObjectRef b = root_.GetChild(2);
    b.AppendChild(Node("b1"));
    b.AppendChild(Node("b2"));
    b.GetChild(2).AppendChild(Node("b21"));
  }
  // Each character of the path is one 1-based child number: "21" goes from the root to b and then
  // to b1, and "" is the root itself. A child number above 9 can't be written this way.
  CObjectRef Find(const char* path) const {
    CObjectRef node = root_;
    for (const char* p = path; *p != '\0'; ++p) node = node.GetChild(static_cast<uint32_t>(*p - '0'));
    return node;
  }

  CObjectRef root_;
};

TEST_F(TreeCursorTest, OpeningPlacesTheCursorByItsArguments) {
  // Given a start node, the cursor opens in front of that node's children and not on the node, so
  // there is no current node yet.
  const CTreeCursor onNode(root_, Find("2"));
  EXPECT_EQ(Where(onNode), "b@1");
  EXPECT_TRUE(onNode.GetCurrentNode().IsEmpty());
  // With an empty start node the cursor opens on the first child of the scope.
  const CTreeCursor onScope(root_, CObjectRef());
  EXPECT_EQ(Where(onScope), "a@0");
  EXPECT_EQ(Name(onScope.GetCurrentNode()), "a");
  // A scope without children has no first child to stand on, so the cursor falls back to the place
  // before its empty list. That is a valid opening and the status stays 0.
  const CTreeCursor onLeaf(Find("1"), CObjectRef());
  EXPECT_EQ(Where(onLeaf), "a@1");
  EXPECT_EQ(onLeaf.GetStatus(), 0);
  const CTreeCursor noScope(CObjectRef(), Find("1"));
  EXPECT_EQ(noScope.GetStatus(), kCursorStatusMisused);
}

// Each case brings a cursor to a start node and position, makes one move and compares the
// resulting place. The three start positions need different preparations, because MoveTo alone
// gives position 0.
TEST_F(TreeCursorTest, MovesChangeNodeAndPositionAsListed) {
  enum Move { kDown, kUp, kForward, kBack };
  const struct {
    const char* start;  // node path from the root
    int32_t position;
    Move move;
    const char* expected;
  } cases[] = {
      {"1", 1, kForward, "a@1"},    // a leaf's empty list: nothing
      {"1", 1, kUp, "a@0"},         // onto the leaf
      {"2", 1, kForward, "b1@0"},   // onto the first child
      {"3", 0, kForward, "c@2"},    // past the last child
      {"3", 2, kForward, "c@2"},    // nothing more
      {"3", 2, kBack, "c@0"},       // back onto it
      {"21", 0, kBack, "b@1"},      // first child: before the parent's list
      {"2", 1, kBack, "b@1"},       // nothing more
      {"22", 2, kUp, "b@2"},        // after the parent
      {"22", 0, kUp, "b@0"},
      {"2", 0, kDown, "b1@0"},
      {"22", 2, kDown, "b21@0"},
      {"1", 0, kDown, "a@1"},       // no children: before its list
      {"2", 0, kForward, "c@0"},
      {"3", 0, kBack, "b@0"},
      {"", 0, kUp, "-@0"},          // the root has no parent
  };
  for (const auto& c : cases) {
    CTreeCursor cursor(root_, CObjectRef());
    cursor.MoveTo(Find(c.start));
    if (c.position == 1) {
      // Position 1 is reached by opening a new cursor on the node, as the constructor places it
      // before the child list.
      cursor = CTreeCursor(root_, Find(c.start));
    } else if (c.position == 2) {
      // From a last child, such as c or b2, one step forward ends behind it. From any other child
      // the step would land on the next sibling at position 0, which the assertion catches.
      cursor.StepForward();
      // Only a last child reaches position 2 with one step.
      ASSERT_EQ(cursor.GetPosition(), 2) << c.start;
    }
    switch (c.move) {
      case kDown: cursor.Down(); break;
      case kUp: cursor.Up(); break;
      case kForward: cursor.StepForward(); break;
      case kBack: cursor.StepBack(); break;
    }
    EXPECT_EQ(Where(cursor), c.expected) << c.start << "@" << c.position << " move " << c.move;
  }
}

// At position 1 there is no current node to go down from. The cursor must stay where it was and
// record the misuse in its status.
TEST_F(TreeCursorTest, DownBeforeAListIsAMisuseThatMovesNothing) {
  CTreeCursor cursor(root_, Find("2"));
  cursor.Down();
  EXPECT_EQ(cursor.GetStatus(), kCursorStatusMisused);
  EXPECT_EQ(Where(cursor), "b@1");
  // The step itself is a valid one, from before the list of b onto b1, yet the earlier misuse
  // remains readable afterwards.
  cursor.StepForward();
  EXPECT_EQ(cursor.GetStatus(), kCursorStatusMisused);  // nothing resets it
}

TEST_F(TreeCursorTest, InsertingPutsTheNodeAtThePositionAndMovesOntoIt) {
  CTreeCursor before(root_, Find("1"));
  // The cursor stands before the empty list of a, so the new node becomes the first child of a,
  // found at path "11".
  before.InsertNode(Node("new"));
  EXPECT_EQ(Where(before), "new@0");
  EXPECT_EQ(Name(Find("11")), "new");
  EXPECT_EQ(Find("1").GetInternalRefCount(), 1);

  CTreeCursor after(root_, CObjectRef());
  after.MoveTo(Find("3"));
  // The step puts the cursor behind c, the last child, so that the insertion appends a fourth
  // child to the root.
  after.StepForward();
  after.InsertNode(Node("last"));
  EXPECT_EQ(Where(after), "last@0");
  EXPECT_EQ(Name(Find("4")), "last");

  // Inserting an empty handle changes nothing, and the cursor stays on the node inserted before.
  after.InsertNode(CObjectRef());
  EXPECT_EQ(Where(after), "last@0");
}

// The first step counts along the siblings with the current node as 1, and each later step counts
// children from 1. From a, {2, 2, 1} goes to b, then b2, then b21. A first step of 0 also gives
// the current node, and a step past the end gives an empty handle.
TEST_F(TreeCursorTest, PatternPathsCountFromTheCurrentNode) {
  CTreeCursor cursor(root_, CObjectRef());
  const struct {
    std::vector<uint8_t> steps;
    const char* expected;
  } cases[] = {
      {{1}, "a"}, {{0}, "a"}, {{3}, "c"}, {{4}, "-"}, {{2, 2}, "b2"}, {{2, 2, 1}, "b21"},
      {{1, 1}, "-"},  // a has no children
      {{2, 3}, "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Name(cursor.ResolvePatternPath(SSteps{c.steps})), c.expected) << c.steps.size();
  }
  // The same numbers now mean other nodes, since counting starts at b: 2 is c, and 3 is already
  // past the last child.
  cursor.MoveTo(Find("2"));
  EXPECT_EQ(Name(cursor.ResolvePatternPath(SSteps{{2}})), "c");
  EXPECT_EQ(Name(cursor.ResolvePatternPath(SSteps{{3}})), "-");
  // The first step goes from b onto c and the second one behind c. No node is current there, so
  // even a path of {1} resolves to nothing.
  cursor.StepForward();
  cursor.StepForward();
  EXPECT_EQ(cursor.GetPosition(), 2);
  EXPECT_TRUE(cursor.ResolvePatternPath(SSteps{{1}}).IsEmpty());
}

TEST_F(TreeCursorTest, DetachingTheCurrentFirstChildLeavesRoomForTheNext) {
  CTreeCursor cursor(root_, CObjectRef());
  cursor.MoveTo(Find("21"));
  // The path {1} names the current node itself. As b1 has no earlier sibling to step back to, the
  // cursor moves to the place before the list of b.
  const CObjectRef detached = cursor.DetachAt(SSteps{{1}});
  EXPECT_EQ(Name(detached), "b1");
  EXPECT_TRUE(detached.GetParent().IsEmpty());
  EXPECT_EQ(Where(cursor), "b@1");
  EXPECT_EQ(Find("2").GetInternalRefCount(), 1);
  // Because the cursor was left before the list, the new node takes the place of b1 and b2 stays
  // second.
  cursor.InsertNode(Node("in"));
  EXPECT_EQ(Name(Find("21")), "in");
  EXPECT_EQ(Name(Find("22")), "b2");
  EXPECT_EQ(Where(cursor), "in@0");
}

TEST_F(TreeCursorTest, DetachingALaterCurrentNodeStepsBackToItsSibling) {
  CTreeCursor cursor(root_, CObjectRef());
  cursor.MoveTo(Find("3"));
  // Here the detached node has an earlier sibling, so the cursor lands on b and not before the
  // list of the root.
  const CObjectRef detached = cursor.DetachAt(SSteps{{1}});
  EXPECT_EQ(Name(detached), "c");
  EXPECT_EQ(Where(cursor), "b@0");
  // Another node of the path leaves the cursor where it is.
  const CObjectRef child = cursor.DetachAt(SSteps{{1, 2}});
  EXPECT_EQ(Name(child), "b2");
  EXPECT_EQ(Where(cursor), "b@0");
  // Counting five siblings from b runs past the end: nothing is detached and the result is empty.
  EXPECT_TRUE(cursor.DetachAt(SSteps{{5}}).IsEmpty());
}

// Rewind puts the cursor on a, and NextPreorder moves before the caller reads a node. A plain
// while loop therefore starts with b; a caller that needs the first child must read it between
// Rewind and the loop.
TEST_F(TreeCursorTest, ThePreorderWalkPassesTheFirstChildAndStopsAtTheEnd) {
  CTreeCursor cursor(root_, CObjectRef());
  cursor.Rewind();
  std::vector<std::string> visited;
  while (cursor.NextPreorder()) visited.push_back(Name(cursor.GetCurrentNode()));
  EXPECT_EQ(visited, (std::vector<std::string>{"b", "b1", "b2", "b21", "c"}));
  cursor.Rewind();
  EXPECT_EQ(Where(cursor), "a@0");
  EXPECT_TRUE(cursor.NextPreorder());
  EXPECT_EQ(Where(cursor), "b@0");
}

TEST_F(TreeCursorTest, ThePreorderStepFromBeforeAnEmptyListLandsOnTheNode) {
  // The list of a is empty, so the walk has no child to enter and steps onto a itself.
  CTreeCursor cursor(root_, Find("1"));
  EXPECT_TRUE(cursor.NextPreorder());
  EXPECT_EQ(Where(cursor), "a@0");
  CTreeCursor after(root_, CObjectRef());
  after.MoveTo(Find("22"));
  // From behind b2 the walk goes up onto b, not on to c, so a walk started there meets the parent
  // of the finished list first.
  after.StepForward();
  EXPECT_TRUE(after.NextPreorder());
  EXPECT_EQ(Where(after), "b@0");
  after.MoveTo(Find("3"));
  // Behind c the enclosing list is that of the scope, so there is no node left to land on and the
  // walk ends.
  after.StepForward();
  EXPECT_FALSE(after.NextPreorder());
}

TEST_F(TreeCursorTest, ACursorKeepsADetachedNodeAlive) {
  CTreeCursor cursor(root_, CObjectRef());
  cursor.MoveTo(Find("3"));
  const CTreeCursor copy = cursor;
  // The node is unlinked through a separate handle, without telling either cursor. Both keep their
  // own reference, so c outlives its place in the tree.
  Find("3").Unlink();
  EXPECT_EQ(Name(copy.GetCurrentNode()), "c");
  EXPECT_EQ(copy.GetCurrentNode().GetRefCount(), 3);  // two cursors and this handle
}

}  // namespace tree_cursor_test
