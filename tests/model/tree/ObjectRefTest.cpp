/*
 * Tests the counted node reference against fake nodes: how counts rise and fall, how tree edits
 * keep parent, sibling and child links in step, how paths are built and followed, and how
 * operations are passed on to a node. A typical test builds a small tree, edits it through
 * references and reads back child names, counts or the calls a fake recorded. The fixture compares
 * the number of living fakes before and after each test, so references kept in fixture members
 * must be released before the base TearDown runs. Group references count as outside references, so
 * circles made of them must be broken by hand.
 */
#include "model/tree/ObjectRef.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "FakeParseNodes.h"
#include "model/rules/TreePath.h"
#include "model/tree/ParseNode.h"
#include "support/RefStringText.h"

namespace {

// Every test checks that the nodes it made are all freed by its end, so a
// miscounted reference shows up as a failure here as well as under the
// leak checker.
class ObjectRefTest : public ::testing::Test {
 protected:
  // The fakes' counters are global and run on from test to test, so the starting number is kept
  // instead of expecting zero; a leak in one test is then not blamed on the next. The count of
  // group reference calls is reset because past its cap the fake groups answer empty.
  void SetUp() override {
    alive_ = gFakeNodeCounts.Alive();
    CFakeGroupNode::GroupRefsCalls() = 0;
  }
  // Runs after the test body's local references are gone but while fixture members still exist. A
  // derived fixture must therefore release its members first and call this last.
  void TearDown() override { EXPECT_EQ(gFakeNodeCounts.Alive(), alive_) << "nodes leaked"; }

 private:
  int alive_ = 0;
};

constexpr int32_t kGroupKind = kNodeKindGroup;

// The kind is only a number here: the result is a plain CFakeNode even with the default group
// kind. It has no group reference and must not be given to AsGroup.
CObjectRef Node(const char* name, int32_t kind = kGroupKind) { return MakeFake<CFakeNode>(kind, name); }

// Neither cast is checked. They hold only for nodes made by MakeFake with the matching class, and
// the pointer is good only while some reference keeps the node.
CFakeWordNode* AsWord(const CObjectRef& node) { return static_cast<CFakeWordNode*>(node.GetObject()); }
CFakeGroupNode* AsGroup(const CObjectRef& node) { return static_cast<CFakeGroupNode*>(node.GetObject()); }

// Far more nodes than any test builds under one parent or in one line of
// descent: the helpers below stop there, so that links run in a circle
// fail a test instead of hanging it.
constexpr int kWalkLimit = 200000;

// The names of the node's children in chain order, joined with ','.
std::string ChildNames(const CObjectRef& parent) {
  std::string names;
  int steps = 0;
  for (CObjectRef child = parent.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    // The dots make the text differ from any expected list, so a circle shows up as a failed
    // comparison.
    if (++steps > kWalkLimit) return names + "...";
    if (!names.empty()) names += ',';
    names += Text(child.GetText());
  }
  return names;
}

// The links of the whole tree below `node` agree with each other: the
// internal count is the number of children, every child names the node as
// its parent, the previous links mirror the next links.
::testing::AssertionResult TreeIsConsistent(const CObjectRef& node, int depth = 0) {
  // The sibling limit below does not catch a circle that runs downwards, so the depth is limited
  // too. The trees checked here are far shallower than 1000.
  if (depth > 1000) return ::testing::AssertionFailure() << "the tree runs in a circle";
  int32_t children = 0;
  // Starts empty, which also demands that the first child has no previous sibling.
  CObjectRef previous;
  for (CObjectRef child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    if (++children > kWalkLimit) return ::testing::AssertionFailure() << "the children run in a circle";
    if (!child.GetParent().IsSame(node)) {
      return ::testing::AssertionFailure() << Text(child.GetText()) << " has the wrong parent";
    }
    if (!child.GetPreviousSibling().IsSame(previous)) {
      return ::testing::AssertionFailure() << Text(child.GetText()) << " has the wrong previous link";
    }
    ::testing::AssertionResult below = TreeIsConsistent(child, depth + 1);
    // The first fault found further down is handed up unchanged, so the message names the node
    // where the links disagree.
    if (!below) return below;
    previous = child;
  }
  // The count is compared after the walk, so a child that was linked in without being counted, or
  // counted without being linked, is found here.
  if (children != node.GetInternalRefCount()) {
    return ::testing::AssertionFailure() << Text(node.GetText()) << " counts "
                                         << node.GetInternalRefCount() << " children, has " << children;
  }
  return ::testing::AssertionSuccess();
}

// A parent with the named children, appended in order.
CObjectRef Family(const char* parentName, std::initializer_list<const char*> childNames) {
  // Each child is held by a temporary reference that ends with its statement. Afterwards the tree
  // alone keeps the children, while the caller holds one outside reference to the parent.
  CObjectRef parent = Node(parentName);
  for (const char* name : childNames) parent.AppendChild(Node(name));
  return parent;
}

// ---- Life of a reference ----------------------------------------------

TEST_F(ObjectRefTest, CopiesShareTheNodeAndTheLastOneFreesIt) {
  // Remembered because the counter includes nodes destroyed by earlier tests; only the difference
  // says something about this one.
  const int before = gFakeNodeCounts.destroyed;
  {
    CObjectRef first = Node("a");
    EXPECT_EQ(first.GetRefCount(), 1);
    {
      CObjectRef second = first;
      EXPECT_TRUE(second.IsSame(first));
      EXPECT_EQ(first.GetRefCount(), 2);
    }
    EXPECT_EQ(first.GetRefCount(), 1);
    EXPECT_EQ(gFakeNodeCounts.destroyed, before);
  }
  EXPECT_EQ(gFakeNodeCounts.destroyed, before + 1);
}

TEST_F(ObjectRefTest, AssignTakesKeyAndNodeButSameNodeChangesNothing) {
  CObjectRef a = Node("a");
  CObjectRef b = Node("b");
  b.SetKey(7);
  CObjectRef holder = a;
  holder.SetKey(3);

  // Assign replaces both parts of the reference. The holder gives up its count on "a", which falls
  // to 1, and adds one to "b", which rises to 2.
  holder.Assign(b);
  EXPECT_TRUE(holder.IsSame(b));
  EXPECT_EQ(holder.GetKey(), 7);
  EXPECT_EQ(a.GetRefCount(), 1);
  EXPECT_EQ(b.GetRefCount(), 2);

  // Same node, other key: nothing happens, not even to the key.
  CObjectRef sameNode = b;
  sameNode.SetKey(9);
  holder.Assign(sameNode);
  EXPECT_EQ(holder.GetKey(), 7);
  // The three are b, holder and sameNode. The second Assign neither added a count nor lost one.
  EXPECT_EQ(b.GetRefCount(), 3);
}

TEST_F(ObjectRefTest, AttachKeepsTheKeyAndReleaseEmptiesButKeepsIt) {
  CObjectRef ref;
  ref.SetKey(5);
  // The raw pointer is not counted. Attach makes the reference its only holder, so the pointer
  // must not be used after the Release below.
  CFakeNode* node = new CFakeNode(kGroupKind, "a");
  ref.Attach(node);
  EXPECT_EQ(ref.GetObject(), node);
  EXPECT_EQ(ref.GetKey(), 5);
  EXPECT_EQ(node->GetRefCount(), 1);

  // The count is 1 at this point. Giving up the old node before taking the new one would free the
  // very node being attached.
  ref.Attach(node);  // the same node again keeps it alive
  EXPECT_EQ(node->GetRefCount(), 1);

  ref.Release();
  EXPECT_TRUE(ref.IsEmpty());
  EXPECT_EQ(ref.GetKey(), 5);
}

TEST_F(ObjectRefTest, IsSameIgnoresKeysAndTwoEmptyReferencesAreTheSame) {
  CObjectRef a = Node("a");
  CObjectRef copy = a;
  copy.SetKey(42);
  EXPECT_TRUE(a.IsSame(copy));
  // Two references without a node are the same whatever else they hold, so callers can compare
  // links without first asking whether they are empty.
  EXPECT_TRUE(CObjectRef().IsSame(CObjectRef()));
  EXPECT_FALSE(a.IsSame(CObjectRef()));
  EXPECT_FALSE(a.IsSame(Node("b")));
}

TEST_F(ObjectRefTest, MovingHandsTheCountOver) {
  CObjectRef a = Node("a");
  // The count stays at 1, because the node changes hands instead of gaining a second holder. The
  // second move must also give up "b"; if it did not, the fixture's count would show a leak.
  CObjectRef moved = std::move(a);
  EXPECT_EQ(moved.GetRefCount(), 1);
  CObjectRef target = Node("b");
  target = std::move(moved);
  EXPECT_EQ(target.GetRefCount(), 1);
  EXPECT_EQ(Text(target.GetText()), "a");
}

TEST_F(ObjectRefTest, AssigningFromAReferenceHeldInsideTheOldNodeKeepsTheNewNode) {
  // The group is held only by `ref`; assigning its own group reference to
  // `ref` frees the group, which must not take the new node with it.
  CObjectRef ref = MakeFake<CFakeGroupNode>(kGroupKind, "group");
  AsGroup(ref)->SetGroupRef(Node("inner"));
  // The right side is a reference stored inside the node that the left side is about to free. The
  // new node has to be counted before the old one is let go, or "inner" would go down with its
  // group. At the end ref alone holds it.
  ref = AsGroup(ref)->GroupRef();
  EXPECT_EQ(Text(ref.GetText()), "inner");
  EXPECT_EQ(ref.GetRefCount(), 1);
}

TEST_F(ObjectRefTest, ANodeWithOneOutsideReferenceAndTwoChildrenCountsThree) {
  CObjectRef parent = Family("p", {"a", "b"});
  // The total count includes the children: 1 for the local reference plus 2 for the children gives
  // 3. The internal count is the children's share alone.
  EXPECT_EQ(parent.GetRefCount(), 3);
  EXPECT_EQ(parent.GetInternalRefCount(), 2);
  EXPECT_TRUE(TreeIsConsistent(parent));
}

TEST_F(ObjectRefTest, ReleasingTheLastOutsideReferenceFreesTheNodeAndItsChildren) {
  const int before = gFakeNodeCounts.destroyed;
  CObjectRef parent = Family("p", {"a", "b", "c"});
  EXPECT_EQ(gFakeNodeCounts.destroyed, before);
  // The count is 1 outside and 3 internal. Once the outside one goes, only the node's own children
  // are left holding it, so the parent and all three are freed, 4 nodes in all.
  parent.Release();
  EXPECT_EQ(gFakeNodeCounts.destroyed, before + 4);
}

TEST_F(ObjectRefTest, ReleasingADeepTreeFreesEveryNode) {
  const int before = gFakeNodeCounts.destroyed;
  CObjectRef top = Node("top");
  CObjectRef level = top;
  // Each round hangs three children under the current node and goes down into the middle one, so
  // the branch that continues has a sibling on both sides. That gives 50 times 3 nodes and the
  // top, 151 in all.
  for (int depth = 0; depth < 50; ++depth) {
    level.AppendChild(Node("left"));
    level.AppendChild(Node("mid"));
    level.AppendChild(Node("right"));
    level = level.GetChild(2);
  }
  // This still points at the lowest middle node. Kept, it would be an outside reference and that
  // node would outlive the tree.
  level.Release();
  EXPECT_TRUE(TreeIsConsistent(top));
  top.Release();
  EXPECT_EQ(gFakeNodeCounts.destroyed, before + 1 + 150);
}

TEST_F(ObjectRefTest, ReleasingAParentOfManyChildrenFreesThemWithoutDeepRecursion) {
  const int before = gFakeNodeCounts.destroyed;
  CObjectRef parent = Node("p");
  parent.AppendChild(Node("c"));
  CObjectRef last = parent.GetFirstChild();
  // Inserting after the child already at hand means the loop itself never has to look for the end
  // of a chain that grows to 100000.
  for (int i = 1; i < 100000; ++i) {
    CObjectRef next = Node("c");
    last.InsertAfter(next);
    last = next;
  }
  // Without this the last child would survive its parent and the final number would be one short.
  // If freeing a child freed its next sibling from within, the release below would go 100000 calls
  // deep.
  last.Release();
  EXPECT_EQ(parent.GetInternalRefCount(), 100000);
  parent.Release();
  EXPECT_EQ(gFakeNodeCounts.destroyed, before + 100001);
}

TEST_F(ObjectRefTest, AChildHeldOutsideOutlivesItsParentAndIsCutLoose) {
  const int before = gFakeNodeCounts.destroyed;
  CObjectRef parent = Family("p", {"a", "b", "c"});
  // An outside reference to one child. The parent, "a" and "c" are freed, 3 nodes, and only "b"
  // stays.
  CObjectRef middle = parent.GetChild(2);
  parent.Release();
  EXPECT_EQ(gFakeNodeCounts.destroyed, before + 3);
  EXPECT_EQ(Text(middle.GetText()), "b");
  // All three links must be cleared, since the nodes they led to are gone. The count of 1 shows
  // that no link still counts on "b" either.
  EXPECT_TRUE(middle.GetParent().IsEmpty());
  EXPECT_TRUE(middle.GetPreviousSibling().IsEmpty());
  EXPECT_TRUE(middle.GetNextSibling().IsEmpty());
  EXPECT_EQ(middle.GetRefCount(), 1);
}

TEST_F(ObjectRefTest, DroppingAReferenceToAChildLeavesItInTheTree) {
  CObjectRef parent = Family("p", {"a", "b"});
  {
    CObjectRef child = parent.GetChild(1);
    EXPECT_EQ(child.GetRefCount(), 3);  // parent's first-child link, b's previous link, this one
  }
  EXPECT_EQ(ChildNames(parent), "a,b");
}

// ---- Navigation -------------------------------------------------------

TEST_F(ObjectRefTest, ChildrenAreCountedFromOneAndZeroAlsoGivesTheFirst) {
  CObjectRef parent = Family("p", {"a", "b", "c"});
  // 0 and 1 both give the first child here. Steps in a tree path are stricter: there child number
  // 0 reaches no node.
  EXPECT_EQ(Text(parent.GetChild(0).GetText()), "a");
  EXPECT_EQ(Text(parent.GetChild(1).GetText()), "a");
  EXPECT_EQ(Text(parent.GetChild(3).GetText()), "c");
  EXPECT_TRUE(parent.GetChild(4).IsEmpty());
  EXPECT_EQ(Text(parent.GetLastChild().GetText()), "c");
  EXPECT_TRUE(parent.GetChild(1).GetLastChild().IsEmpty());
  EXPECT_EQ(parent.GetChild(2).GetChildIndex(), 2);
  // A node without a parent has index 0, which cannot be mistaken for a child, since those start
  // at 1.
  EXPECT_EQ(parent.GetChildIndex(), 0);
}

TEST_F(ObjectRefTest, SetToNextSiblingOfStepsAlongTheChain) {
  CObjectRef parent = Family("p", {"a", "b"});
  CObjectRef cursor;
  cursor.SetToNextSiblingOf(parent.GetFirstChild());
  EXPECT_EQ(Text(cursor.GetText()), "b");
  // The reference is its own argument, so the next sibling must be fetched before the old node is
  // given up. "b" is the last child, and the cursor ends up empty.
  cursor.SetToNextSiblingOf(cursor);
  EXPECT_TRUE(cursor.IsEmpty());
  cursor.SetToNextSiblingOf(CObjectRef());
  EXPECT_TRUE(cursor.IsEmpty());
}

TEST_F(ObjectRefTest, RootAncestorsAndTreeAddress) {
  // top -> {x, y -> {m, n, o -> {deep}}}
  CObjectRef top = Family("top", {"x", "y"});
  CObjectRef y = top.GetChild(2);
  y.AppendChild(Node("m"));
  y.AppendChild(Node("n"));
  y.AppendChild(Node("o"));
  CObjectRef o = y.GetChild(3);
  o.AppendChild(Node("deep"));
  CObjectRef deep = o.GetFirstChild();

  EXPECT_TRUE(deep.GetRoot().IsSame(top));
  EXPECT_TRUE(top.GetRoot().IsSame(top));
  // The node itself is not counted: above "deep" are o, y and top.
  EXPECT_EQ(CObjectRef::CountAncestors(deep), 3);
  EXPECT_EQ(CObjectRef::CountAncestors(top), 0);
  EXPECT_EQ(CObjectRef::CountAncestors(CObjectRef()), 0);

  // One number for each step down from the root: y is child 2 of top and o is child 3 of y. The
  // root adds no number, so its own address is empty text, the same as for an empty reference.
  EXPECT_EQ(Text(o.FormatTreeAddress()), "2.3");
  EXPECT_EQ(Text(deep.FormatTreeAddress()), "2.3.1");
  EXPECT_EQ(Text(y.FormatTreeAddress()), "2");
  EXPECT_EQ(Text(top.FormatTreeAddress()), "");
  EXPECT_EQ(Text(CObjectRef().FormatTreeAddress()), "");
}

// ---- Tree edits -------------------------------------------------------

TEST_F(ObjectRefTest, UnlinkingAMiddleChildJoinsItsNeighboursAndKeepsItsOwnChildren) {
  CObjectRef parent = Family("p", {"a", "b", "c"});
  CObjectRef b = parent.GetChild(2);
  b.AppendChild(Node("b1"));
  // The local reference keeps b alive once the tree has let go of it. Only its links to parent and
  // siblings are cut; b1 moves along with it.
  b.Unlink();
  EXPECT_EQ(ChildNames(parent), "a,c");
  EXPECT_EQ(parent.GetInternalRefCount(), 2);
  // The joint has to be right in both directions: "c", now child 2, must name "a" as its previous
  // sibling.
  EXPECT_TRUE(parent.GetChild(2).GetPreviousSibling().IsSame(parent.GetChild(1)));
  EXPECT_TRUE(b.GetParent().IsEmpty());
  EXPECT_TRUE(b.GetPreviousSibling().IsEmpty());
  EXPECT_TRUE(b.GetNextSibling().IsEmpty());
  EXPECT_EQ(ChildNames(b), "b1");
  EXPECT_TRUE(TreeIsConsistent(parent));
  EXPECT_TRUE(TreeIsConsistent(b));
}

TEST_F(ObjectRefTest, UnlinkingTheFirstOrLastChildMovesTheEnds) {
  CObjectRef parent = Family("p", {"a", "b", "c"});
  // The temporary is the last holder once the links are cut, so the child is freed at the end of
  // this statement. The parent's first-child link must already point to "b" by then.
  parent.GetFirstChild().Unlink();
  EXPECT_EQ(ChildNames(parent), "b,c");
  EXPECT_TRUE(parent.GetFirstChild().GetPreviousSibling().IsEmpty());
  parent.GetLastChild().Unlink();
  EXPECT_EQ(ChildNames(parent), "b");
  parent.GetFirstChild().Unlink();
  EXPECT_EQ(ChildNames(parent), "");
  EXPECT_EQ(parent.GetInternalRefCount(), 0);
  // With all three children gone, their share of the count is gone too, and only the local
  // reference is left.
  EXPECT_EQ(parent.GetRefCount(), 1);
}

TEST_F(ObjectRefTest, UnlinkingANodeWithoutParentDoesNothing) {
  CObjectRef lone = Family("lone", {"a"});
  lone.Unlink();
  CObjectRef().Unlink();
  EXPECT_EQ(ChildNames(lone), "a");
  EXPECT_TRUE(TreeIsConsistent(lone));
}

TEST_F(ObjectRefTest, InsertBeforeTheFirstChildMakesANewFirstChild) {
  CObjectRef parent = Family("p", {"a", "b"});
  // Placing a node before the first child also has to change the parent's first-child link, not
  // only the links between siblings.
  parent.GetFirstChild().InsertBefore(Node("x"));
  EXPECT_EQ(ChildNames(parent), "x,a,b");
  // After the first insert the children are x, a, b, so child 3 is "b" and the new node lands in
  // the middle.
  parent.GetChild(3).InsertBefore(Node("y"));
  EXPECT_EQ(ChildNames(parent), "x,a,y,b");
  EXPECT_EQ(parent.GetInternalRefCount(), 4);
  EXPECT_TRUE(TreeIsConsistent(parent));
}

TEST_F(ObjectRefTest, InsertAfterLinksInTheMiddleAndAtTheEnd) {
  CObjectRef parent = Family("p", {"a", "b"});
  parent.GetFirstChild().InsertAfter(Node("x"));
  // The last child has no next sibling to mend, unlike the insert in the middle above.
  parent.GetLastChild().InsertAfter(Node("z"));
  EXPECT_EQ(ChildNames(parent), "a,x,b,z");
  EXPECT_TRUE(TreeIsConsistent(parent));
}

TEST_F(ObjectRefTest, InsertingANodeFromAnotherParentMovesIt) {
  CObjectRef from = Family("from", {"a", "b"});
  CObjectRef to = Family("to", {"c"});
  // The node must leave its old chain before it joins the new one. Both trees are checked, because
  // a node linked in twice would leave the internal count of "from" one too high.
  to.GetFirstChild().InsertAfter(from.GetFirstChild());
  EXPECT_EQ(ChildNames(from), "b");
  EXPECT_EQ(ChildNames(to), "c,a");
  EXPECT_TRUE(TreeIsConsistent(from));
  EXPECT_TRUE(TreeIsConsistent(to));
}

TEST_F(ObjectRefTest, InsertingBesideANodeWithoutParentOnlyDetaches) {
  CObjectRef parent = Family("p", {"a", "b"});
  CObjectRef lone = Node("lone");
  CObjectRef a = parent.GetFirstChild();
  // A node without a parent has no row of children to join, so "a" loses its old place and gets no
  // new one.
  lone.InsertAfter(a);
  EXPECT_EQ(ChildNames(parent), "b");
  EXPECT_TRUE(a.GetParent().IsEmpty());
  EXPECT_TRUE(lone.GetNextSibling().IsEmpty());
  // "b" is held by nothing but the tree and this temporary, so taking it out also frees it.
  lone.InsertBefore(parent.GetFirstChild());
  EXPECT_EQ(ChildNames(parent), "");
  EXPECT_EQ(parent.GetInternalRefCount(), 0);
}

TEST_F(ObjectRefTest, AppendingToANodeWithoutChildrenGivesExactlyOneChild) {
  CObjectRef parent = Node("p");
  CObjectRef child = Node("c");
  // The case where the parent's first-child link is empty beforehand: the new node becomes first
  // and last at once and must not be linked to itself.
  parent.AppendChild(child);
  EXPECT_EQ(ChildNames(parent), "c");
  EXPECT_EQ(parent.GetInternalRefCount(), 1);
  EXPECT_TRUE(child.GetPreviousSibling().IsEmpty());
  EXPECT_TRUE(child.GetNextSibling().IsEmpty());
  EXPECT_TRUE(child.GetParent().IsSame(parent));
}

TEST_F(ObjectRefTest, PrependAndAppendPlaceAtTheEndsAndMoveExistingChildren) {
  CObjectRef parent = Family("p", {"a", "b", "c"});
  parent.PrependChild(Node("x"));
  EXPECT_EQ(ChildNames(parent), "x,a,b,c");
  // Child 2 of x,a,b,c is "a". It is taken out first and then put at the end, giving x,b,c,a; the
  // next call brings it back to the front.
  parent.AppendChild(parent.GetChild(2));
  EXPECT_EQ(ChildNames(parent), "x,b,c,a");
  parent.PrependChild(parent.GetLastChild());
  EXPECT_EQ(ChildNames(parent), "a,x,b,c");
  // Already at the end (or the start): nothing moves.
  parent.AppendChild(parent.GetLastChild());
  parent.PrependChild(parent.GetFirstChild());
  EXPECT_EQ(ChildNames(parent), "a,x,b,c");
  EXPECT_TRUE(TreeIsConsistent(parent));
}

TEST_F(ObjectRefTest, EditsThatWouldMakeANodeItsOwnAncestorAreIgnored) {
  CObjectRef top = Family("top", {"a", "b"});
  CObjectRef a = top.GetFirstChild();
  a.AppendChild(Node("a1"));
  CObjectRef a1 = a.GetFirstChild();
  // Checked after each edit: once a circle were made, the next edit might
  // never return.
  auto unchanged = [&]() {
    // Looks at each of the three levels, as a circle could start at any of them. It also demands
    // that the node stays where it was: a refused edit must not leave it detached.
    return top.GetParent().IsEmpty() && ChildNames(top) == "a,b" && ChildNames(a) == "a1" &&
           ChildNames(a1).empty() && TreeIsConsistent(top);
  };

  // The six edits cover the ways to a circle: an ancestor two levels up, the parent, the node
  // itself, and the same through sibling inserts, where the moved node would end up below itself
  // or beside itself.
  a1.AppendChild(top);
  ASSERT_TRUE(unchanged()) << "a1.AppendChild(top)";
  a1.PrependChild(a);
  ASSERT_TRUE(unchanged()) << "a1.PrependChild(a)";
  a1.AppendChild(a1);
  ASSERT_TRUE(unchanged()) << "a1.AppendChild(a1)";
  a1.InsertAfter(a);
  ASSERT_TRUE(unchanged()) << "a1.InsertAfter(a)";
  a.InsertBefore(top);
  ASSERT_TRUE(unchanged()) << "a.InsertBefore(top)";
  a.InsertAfter(a);
  ASSERT_TRUE(unchanged()) << "a.InsertAfter(a)";
}

TEST_F(ObjectRefTest, EditsWithAnEmptyReferenceDoNothing) {
  CObjectRef parent = Family("p", {"a"});
  const CObjectRef empty;
  parent.AppendChild(empty);
  parent.PrependChild(empty);
  parent.GetFirstChild().InsertAfter(empty);
  parent.GetFirstChild().InsertBefore(empty);
  empty.AppendChild(parent);
  // Unlike a node without a parent, an empty reference does not even detach: "a" keeps its place.
  empty.InsertAfter(parent.GetFirstChild());
  empty.DetachFromTree();
  EXPECT_EQ(ChildNames(parent), "a");
  EXPECT_TRUE(TreeIsConsistent(parent));
}

TEST_F(ObjectRefTest, DetachingTellsEveryFormerAncestorLowestFirst) {
  // outer -> inner -> {word}; both groups refer to the word.
  CObjectRef outer = MakeFake<CFakeGroupNode>(kGroupKind, "outer");
  CObjectRef inner = MakeFake<CFakeGroupNode>(kGroupKind + 1, "inner");
  CObjectRef word = MakeFake<CFakeWordNode>("word");
  outer.AppendChild(inner);
  inner.AppendChild(word);
  // Each group now holds a counted reference to the word, two counts that the tree links know
  // nothing of.
  AsGroup(outer)->SetGroupRef(word);
  AsGroup(inner)->SetGroupRef(word);

  // Goes further than Unlink: the groups above are also told, and these fakes then drop their
  // reference to the word. The way up must be known before the parent link is cut.
  word.DetachFromTree();

  EXPECT_EQ(ChildNames(inner), "");
  EXPECT_EQ(AsGroup(inner)->Related(), std::vector<std::string>{"word"});
  EXPECT_EQ(AsGroup(outer)->Related(), std::vector<std::string>{"word"});
  // The two numbers come from one counter shared by all fake groups and running on between tests,
  // so only their order can be checked.
  EXPECT_LT(AsGroup(inner)->RelatedOrder(), AsGroup(outer)->RelatedOrder());
  EXPECT_TRUE(AsGroup(outer)->GroupRef().IsEmpty());
  EXPECT_TRUE(AsGroup(inner)->GroupRef().IsEmpty());
  // The tree links and both group references are gone, leaving the local reference.
  EXPECT_EQ(word.GetRefCount(), 1);
}

// ---- Paths ------------------------------------------------------------

// root(55) -> top -> {a(60), g(100) -> {w(50)}, b(60)}
class ObjectRefPathTest : public ObjectRefTest {
 protected:
  void SetUp() override {
    ObjectRefTest::SetUp();
    root_ = MakeFake<CFakeRoot>();
    top_ = Node("top", 70);
    root_.AppendChild(top_);
    top_.AppendChild(Node("a", 60));
    top_.AppendChild(Node("g", 100));
    top_.AppendChild(Node("b", 60));
    // "w" has the kind of a word but is a plain CFakeNode, which is enough for paths, since they
    // look only at kinds and links.
    top_.GetChild(2).AppendChild(Node("w", kNodeKindWord));
  }
  void TearDown() override {
    // Both members must be emptied before the base counts the living nodes; top_ alone would keep
    // the lower part of the tree alive.
    root_.Release();
    top_.Release();
    ObjectRefTest::TearDown();
  }

  // Each step is given as its kind, a node kind and a child number. The last two are cut to 8
  // bits, and a step uses only what it needs, so the others are 0.
  static CTreePath Path(std::initializer_list<std::array<int, 3>> steps) {
    CTreePath path;
    for (const auto& step : steps) {
      path.AddStep(step[0], static_cast<uint8_t>(step[1]), static_cast<uint8_t>(step[2]));
    }
    return path;
  }
  static std::string NameAt(const CObjectRef& from, const CTreePath& path) {
    const CObjectRef node = from.ResolvePath(path);
    // The marker keeps "no node" apart from a node whose name is empty.
    return node.IsEmpty() ? "<none>" : Text(node.GetText());
  }

  CObjectRef root_;
  CObjectRef top_;
};

TEST_F(ObjectRefPathTest, ResolvingEachStepKind) {
  const CObjectRef a = top_.GetFirstChild();
  const CObjectRef w = top_.GetChild(2).GetFirstChild();
  struct Case {
    const char* from;
    CObjectRef start;
    CTreePath path;
    const char* expected;
  };
  // A path without steps gives the start itself, while child number 0 or one past the end gives
  // nothing. kStepParentOfKind with 33 goes from w to g, whose kind is 100, so the number is not
  // simply matched against the kind. It also refuses the root, which kStepParent does reach. Once
  // a step finds no node, later steps cannot bring one back: the parent of the root is empty, and
  // so is its child 1.
  const Case cases[] = {
      {"top", top_, Path({}), "top"},
      {"top", top_, Path({{kStepChildNumber, 0, 3}}), "b"},
      {"top", top_, Path({{kStepChildNumber, 0, 4}}), "<none>"},
      {"top", top_, Path({{kStepChildNumber, 0, 0}}), "<none>"},
      {"top", top_, Path({{kStepChild, 60, 0}}), "a"},
      {"top", top_, Path({{kStepChild, 100, 0}, {kStepChild, kNodeKindWord, 0}}), "w"},
      {"top", top_, Path({{kStepChild, 99, 0}}), "<none>"},
      {"a", a, Path({{kStepParent, 0, 0}, {kStepChildNumber, 0, 2}}), "g"},
      {"w", w, Path({{kStepParentOfKind, 33, 0}}), "g"},
      {"w", w, Path({{kStepParentOfKind, 0, 0}, {kStepParentOfKind, 0, 0}}), "top"},
      {"a", a, Path({{kStepParentOfKind, 0, 0}}), "top"},
      {"top", top_, Path({{kStepParentOfKind, 0, 0}}), "<none>"},  // the parent is the root
      {"top", top_, Path({{kStepParent, 0, 0}}), "root"},
      {"root", root_, Path({{kStepParent, 0, 0}, {kStepChildNumber, 0, 1}}), "<none>"},
      {"a", a, Path({{kStepPChild, 50, 0}}), "<none>"},
      {"g", top_.GetChild(2), Path({{kStepPChild, 50, 0}}), "w"},
      {"a", a, Path({{9, 0, 0}, {kStepParent, 0, 0}}), "top"},  // unknown kinds are passed over
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameAt(c.start, c.path), c.expected) << "from " << c.from << ": " << Text(c.path.Format());
  }
}

TEST_F(ObjectRefPathTest, APathWithAStatusReachesNoNode) {
  CTreePath refused;
  // A path holds 12 steps, and the thirteenth turns it into a refused path with none. A path with
  // no steps normally means the start node, so following one has to look at the status first or it
  // would wrongly answer top.
  for (int i = 0; i < 13; ++i) refused.AddStep(kStepParent, 0, 0);
  ASSERT_EQ(refused.GetStatus(), kStatusTreePathTooLong);
  ASSERT_EQ(refused.GetStepCount(), 0u);
  EXPECT_TRUE(top_.ResolvePath(refused).IsEmpty());
}

TEST_F(ObjectRefTest, PChildFollowsGroupReferencesUntilAChildOfTheKindTurnsUp) {
  // g1 -> (group ref) g2 -> g3, and only g3 has a child of kind 61.
  CObjectRef g1 = MakeFake<CFakeGroupNode>(kGroupKind, "g1");
  CObjectRef g2 = MakeFake<CFakeGroupNode>(kGroupKind, "g2");
  CObjectRef g3 = MakeFake<CFakeGroupNode>(kGroupKind, "g3");
  g1.AppendChild(Node("x", 60));
  g2.AppendChild(Node("y", 60));
  g3.AppendChild(Node("y", 60));
  g3.AppendChild(Node("z", 61));
  AsGroup(g1)->SetGroupRef(g2);
  AsGroup(g2)->SetGroupRef(g3);
  CTreePath path;
  path.AddStep(kStepPChild, 61, 0);
  // g1 has only a child of kind 60 and so has g2; the walk follows the references to g3 and finds
  // "z" there.
  EXPECT_EQ(Text(g1.ResolvePath(path).GetText()), "z");
  CTreePath nearer;
  nearer.AddStep(kStepPChild, 60, 0);
  EXPECT_EQ(Text(g2.ResolvePath(nearer).GetText()), "y");
  CTreePath missing;
  missing.AddStep(kStepPChild, 62, 0);
  // None of the groups has a child of kind 62. The walk ends at g3, whose own group reference is
  // empty.
  EXPECT_TRUE(g1.ResolvePath(missing).IsEmpty());
}

TEST_F(ObjectRefTest, PChildStopsOnACircleOfGroupReferences) {
  std::vector<CObjectRef> groups;
  for (int i = 0; i < 5; ++i) groups.push_back(MakeFake<CFakeGroupNode>(kGroupKind, "g"));
  // g0 -> g1 -> g2 -> g3 -> g4 -> g2: a tail, then a circle of three.
  for (int i = 0; i < 4; ++i) AsGroup(groups[i])->SetGroupRef(groups[i + 1]);
  AsGroup(groups[4])->SetGroupRef(groups[2]);
  CObjectRef self = MakeFake<CFakeGroupNode>(kGroupKind, "self");
  AsGroup(self)->SetGroupRef(self);

  CTreePath path;
  path.AddStep(kStepPChild, 61, 0);
  // Reset so that the limit below covers just the three walks that follow.
  CFakeGroupNode::GroupRefsCalls() = 0;
  // The three starts differ: g0 comes into the circle from a tail and never meets itself again, g3
  // is inside the circle, and the last group refers to itself. A check that only looks for the
  // starting node would miss the first.
  EXPECT_TRUE(groups[0].ResolvePath(path).IsEmpty());
  EXPECT_TRUE(groups[3].ResolvePath(path).IsEmpty());
  EXPECT_TRUE(self.ResolvePath(path).IsEmpty());
  // Each walk stops after going round its circle a few times at most.
  EXPECT_LT(CFakeGroupNode::GroupRefsCalls(), 50);

  // A match inside the circle is still found.
  groups[3].AppendChild(Node("found", 61));
  EXPECT_EQ(Text(groups[0].ResolvePath(path).GetText()), "found");

  // The group references are outside references: break the circles.
  for (CObjectRef& group : groups) AsGroup(group)->SetGroupRef(CObjectRef());
  AsGroup(self)->SetGroupRef(CObjectRef());
}

TEST_F(ObjectRefPathTest, PathsBetweenNodesClimbToTheCommonAncestorAndDescendByNumber) {
  top_.AppendChild(Node("c", 60));  // a, g, b, c
  const CObjectRef a = top_.GetChild(1);
  const CObjectRef g = top_.GetChild(2);
  const CObjectRef c = top_.GetChild(4);
  const CObjectRef w = g.GetFirstChild();
  struct Case {
    const char* name;
    CObjectRef from;
    CObjectRef to;
    const char* text;
  };
  // Routes climb only as far as the nearest node above both ends. For the cousin, w goes up to g
  // and on to top, then takes child 1. From the root, w is child 1 (top), child 2 (g), child 1.
  const Case cases[] = {
      {"second to fourth sibling", g, c, "CurNode.Parent.4"},
      {"down two levels", top_, w, "CurNode.2.1"},
      {"up two levels", w, top_, "CurNode.Parent.Parent"},
      {"cousin", w, a, "CurNode.Parent.Parent.1"},
      {"from the root", root_, w, "CurNode.1.2.1"},
  };
  for (const Case& test : cases) {
    const CTreePath path = test.from.GetPathTo(test.to);
    EXPECT_EQ(Text(path.Format()), test.text) << test.name;
    EXPECT_EQ(path.GetStatus(), 0) << test.name;
    // Following the path must lead back to the target, which ties the building of paths to their
    // resolving.
    EXPECT_TRUE(test.from.ResolvePath(path).IsSame(test.to)) << test.name;
  }
}

TEST_F(ObjectRefPathTest, PathToTheSameNodeOrAnEmptyOneIsEmpty) {
  // No steps and status 0 is how "already there" looks. An empty reference on either side gives no
  // steps as well, so a caller that has to tell these apart must check the references.
  const CTreePath same = top_.GetPathTo(top_);
  EXPECT_EQ(same.GetStepCount(), 0u);
  EXPECT_EQ(same.GetStatus(), 0);
  EXPECT_EQ(top_.GetPathTo(CObjectRef()).GetStepCount(), 0u);
  EXPECT_EQ(CObjectRef().GetPathTo(top_).GetStepCount(), 0u);
}

TEST_F(ObjectRefPathTest, PathBetweenTwoTreesLeadsNowhere) {
  CObjectRef other = Family("other", {"o1"});
  const CObjectRef w = top_.GetChild(2).GetFirstChild();
  // The two nodes have no ancestor in common, yet the status is 0 and the path has steps. The
  // mismatch shows only when the path is followed: it ends at no node.
  const CTreePath path = w.GetPathTo(other.GetFirstChild());
  EXPECT_EQ(path.GetStatus(), 0);
  EXPECT_GT(path.GetStepCount(), 0u);
  EXPECT_TRUE(w.ResolvePath(path).IsEmpty());
}

TEST_F(ObjectRefTest, ARouteLongerThanAPathHoldsGivesARefusedPath) {
  // A chain 14 deep: from the bottom to the top is 13 parent steps.
  CObjectRef top = Node("n");
  CObjectRef bottom = top;
  for (int depth = 0; depth < 13; ++depth) {
    bottom.AppendChild(Node("n"));
    bottom = bottom.GetFirstChild();
  }
  CObjectRef twelveUp = bottom;
  for (int i = 0; i < 12; ++i) twelveUp = twelveUp.GetParent();
  // A side branch two levels down: from the bottom it is 12 steps up and 1
  // down.
  CObjectRef side = Node("side");
  // Top's first child already has the chain below it, so this becomes its second child.
  top.GetFirstChild().AppendChild(side);

  // The longest route that still fits: exactly 12 steps.
  const CTreePath fits = bottom.GetPathTo(twelveUp);
  EXPECT_EQ(fits.GetStepCount(), 12u);
  EXPECT_TRUE(bottom.ResolvePath(fits).IsSame(twelveUp));

  struct Case {
    const char* name;
    CObjectRef from;
    CObjectRef to;
  };
  // Each route is one step too long, made up in a different way: 13 up, 13 down, and 12 up with 1
  // down. A limit checked only on the climb or only on the descent would let one of them through.
  const Case cases[] = {
      {"up", bottom, top},
      {"down", top, bottom},
      {"up and down", bottom, side},
  };
  for (const Case& c : cases) {
    const CTreePath path = c.from.GetPathTo(c.to);
    // A route that does not fit is refused as a whole. A shortened path would lead to a wrong node
    // without any sign of it.
    EXPECT_EQ(path.GetStepCount(), 0u) << c.name;
    EXPECT_EQ(path.GetStatus(), kStatusTreePathTooLong) << c.name;
    EXPECT_TRUE(c.from.ResolvePath(path).IsEmpty()) << c.name;
  }
}

TEST_F(ObjectRefTest, ARouteThroughAChildNumberAbove255GivesARefusedPath) {
  CObjectRef parent = Node("p");
  parent.AppendChild(Node("c"));
  CObjectRef last = parent.GetFirstChild();
  for (int i = 1; i < 300; ++i) {
    CObjectRef next = Node("c");
    last.InsertAfter(next);
    last = next;
  }
  // A step keeps its child number in 8 bits, so 255 is the last that fits; 256 would be cut to 0.
  // It is refused with the same status as a route with too many steps.
  const CTreePath to255 = parent.GetPathTo(parent.GetChild(255));
  EXPECT_EQ(Text(to255.Format()), "CurNode.255");
  const CTreePath to256 = parent.GetPathTo(parent.GetChild(256));
  EXPECT_EQ(to256.GetStatus(), kStatusTreePathTooLong);
  EXPECT_TRUE(parent.ResolvePath(to256).IsEmpty());
}

// ---- Node operations --------------------------------------------------

TEST_F(ObjectRefTest, EveryOperationOnAnEmptyReferenceAnswersItsDefault) {
  const CObjectRef empty;
  // A recording node as the argument: its list of calls must still be empty at the end, which
  // shows that no operation was passed to it in place of the missing node.
  const CObjectRef other = MakeFake<CFakeWordNode>("w");
  CObjectPath path;
  const CReadingOp op(ReadingOpCategory, 1, CTaggedValue());
  EXPECT_EQ(empty.GetInternalRefCount(), 0);
  EXPECT_TRUE(empty.GetParent().IsEmpty());
  EXPECT_TRUE(empty.GetPreviousSibling().IsEmpty());
  EXPECT_TRUE(empty.GetNextSibling().IsEmpty());
  EXPECT_TRUE(empty.GetFirstChild().IsEmpty());
  EXPECT_TRUE(empty.GetLastChild().IsEmpty());
  EXPECT_TRUE(empty.GetChild(1).IsEmpty());
  EXPECT_TRUE(empty.GetRoot().IsEmpty());
  EXPECT_EQ(empty.GetChildIndex(), 0);
  EXPECT_TRUE(empty.ResolvePath(CTreePath()).IsEmpty());
  EXPECT_EQ(empty.GetNodeType(), 0);
  EXPECT_EQ(empty.GetPunctuationType(), 0);
  EXPECT_EQ(Text(empty.GetText()), "");
  EXPECT_TRUE(empty.GetLinkedNode().IsEmpty());
  EXPECT_FALSE(empty.Matches(other, 1, 2));
  EXPECT_FALSE(empty.TestNode(other, CWordAnalyserRef()));
  EXPECT_TRUE(empty.GetGroupRefs().IsEmpty());
  EXPECT_EQ(Text(empty.GetFirstLiveValue()), "");
  EXPECT_EQ(Text(empty.Format()), "");
  EXPECT_EQ(empty.AddTopNode(other), 0);
  EXPECT_TRUE(empty.GetTopNode(1).IsEmpty());
  const CTaggedValue global = empty.GetGlobalVariable(0);
  EXPECT_EQ(global.GetType(), CTaggedValue::kTypeEmpty);
  // The number inside the empty value is checked as well, so that it does not hold leftover
  // contents.
  EXPECT_EQ(global.GetStoredNumber(), 0);
  EXPECT_TRUE(empty.GetTransWord().IsNull());
  EXPECT_FALSE(empty.TestOpAt(path, op));
  EXPECT_FALSE(empty.TestOpExAt(path, op));
  EXPECT_EQ(empty.GetSlotValueAt(path, 3).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(empty.QueryValueAt(path, 1, "2").GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(empty.GetInfoHandleAt(path).IsNull());
  // Two calls because this attribute is compared in its own way, while others go to the node's own
  // comparison. Both ways must cope with an empty reference.
  EXPECT_FALSE(empty.CompareSlotValues(other, kSlotIsFromPhrase, 0));
  EXPECT_FALSE(empty.CompareSlotValues(other, 5, 0));
  // The operations without an answer must simply do nothing.
  const CWordAnalyserRef none;
  empty.ApplyTextOp(path, "x", none, none);
  empty.SetGroupLink(other);
  empty.AddGroupRef(other);
  empty.SetRelatedNode(other);
  empty.SetGlobalVariable(0, CTaggedValue(5));
  empty.ApplyElementOp(1, 2);
  empty.SetSlotValueAt(path, 3, CTaggedValue(5));
  empty.ApplyCompoundOpAt(path, op);
  empty.ApplyCompoundOp2At(path, op);
  empty.ApplyOpAt(path, op);
  empty.TestKindOpAt(path, op, 2);
  empty.ChooseAlternativeAt(path, none);
  empty.ApplyTextOpWithSlotValue(path, "x", none, none);
  EXPECT_TRUE(AsWord(other)->Calls().empty());
}

TEST_F(ObjectRefTest, TheBaseNodeAnswersFalseZeroAndEmpty) {
  // The base class does not take part in the fakes' counting, so the fixture's leak check covers
  // only "other" in this test.
  const CObjectRef base(new CParseNode);
  const CObjectRef other = Node("o");
  CObjectPath path;
  const CReadingOp op(ReadingOpCategory, 1, CTaggedValue());
  EXPECT_EQ(base.GetNodeType(), 0);
  EXPECT_EQ(base.GetPunctuationType(), 0);
  EXPECT_EQ(Text(base.GetText()), "");
  EXPECT_FALSE(base.TestOpAt(path, op));
  EXPECT_FALSE(base.TestOpExAt(path, op));
  EXPECT_FALSE(base.Matches(other, 0, 0));
  EXPECT_FALSE(base.CompareSlotValues(other, 4, 0));
  EXPECT_FALSE(base.TestNode(other, CWordAnalyserRef()));
  EXPECT_TRUE(base.GetGroupRefs().IsEmpty());
  EXPECT_TRUE(base.GetLinkedNode().IsEmpty());
  EXPECT_EQ(base.AddTopNode(other), 0);
  EXPECT_TRUE(base.GetTopNode(1).IsEmpty());
  EXPECT_EQ(base.GetGlobalVariable(1).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(base.GetSlotValueAt(path, 1).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(base.QueryValueAt(path, 1, "1").GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(base.GetInfoHandleAt(path).IsNull());
  EXPECT_EQ(Text(base.GetFirstLiveValue()), "");
  EXPECT_EQ(Text(base.Format()), "");
  EXPECT_TRUE(base.GetTransWord().IsNull());
  EXPECT_EQ(other.GetRefCount(), 1);  // nothing kept a copy
}

TEST_F(ObjectRefTest, PlainOperationsReachTheNodeWithTheirArguments) {
  const CObjectRef word = MakeFake<CFakeWordNode>("w");
  // Has the same name as the first word, which is all the fake's Matches looks at; "s" is the one
  // that must not match.
  const CObjectRef twin = MakeFake<CFakeWordNode>("w");
  const CObjectRef stranger = MakeFake<CFakeWordNode>("s");
  CFakeWordNode* node = AsWord(word);
  node->SetPunctuationType(4);
  node->SetCompoundPrefix("pre");
  node->SetTestAnswer(true);
  node->SetLinkedNode(stranger);
  // Gives the word a body of its own. Without one, the comparison of bodies below could pass with
  // nothing on either side.
  node->Word().MakeUnique();

  EXPECT_EQ(word.GetNodeType(), kNodeKindWord);
  EXPECT_EQ(word.GetPunctuationType(), 4);
  EXPECT_EQ(Text(word.GetText()), "w");
  EXPECT_TRUE(word.GetLinkedNode().IsSame(stranger));
  EXPECT_TRUE(word.Matches(twin, 3, 4));
  EXPECT_FALSE(word.Matches(stranger, 5, 6));
  EXPECT_TRUE(word.TestNode(twin, CWordAnalyserRef()));
  EXPECT_EQ(Text(word.GetFirstLiveValue()), "pre");
  EXPECT_EQ(Text(word.Format()), "Word(w)");
  EXPECT_EQ(word.GetTransWord().GetBody(), node->Word().GetBody());
  word.ApplyElementOp(9, 10);
  word.ApplyTextOp(CObjectPath(), "t", CWordAnalyserRef(), CWordAnalyserRef());
  // An operation without a path is recorded with a default one, which prints as Source. In
  // TestNode, 50 is the kind of the twin and 999 the language an empty analyser reports.
  EXPECT_EQ(node->Calls(), (std::vector<std::string>{"Matches(Source,3,4)", "Matches(Source,5,6)",
                                                    "TestNode(Source,50,999)", "ApplyElementOp(Source,9,10)",
                                                    "ApplyTextOp(Source,t,999,999)"}));
  node->SetLinkedNode(CObjectRef());
}

TEST_F(ObjectRefTest, GroupAndRootOperationsReachTheirNodes) {
  const CObjectRef group = MakeFake<CFakeGroupNode>(kGroupKind, "g");
  group.SetGroupLink(Node("a"));
  group.AddGroupRef(Node("b"));
  group.AddGroupRef(Node("c"));
  EXPECT_EQ(AsGroup(group)->Links(), std::vector<std::string>{"a"});
  EXPECT_EQ(AsGroup(group)->Refs(), (std::vector<std::string>{"b", "c"}));

  const CObjectRef root = MakeFake<CFakeRoot>();
  const CObjectRef top = Node("top");
  // The answer is the number of the new top node, counted from 1, and the same number fetches it
  // again.
  EXPECT_EQ(root.AddTopNode(top), 1);
  EXPECT_EQ(root.AddTopNode(group), 2);
  EXPECT_TRUE(root.GetTopNode(2).IsSame(group));
  EXPECT_TRUE(root.GetTopNode(3).IsEmpty());
  root.SetGlobalVariable(31, CTaggedValue(77));
  // The root has variables 0 to 31. The write to 32 must be dropped and the read must answer
  // empty.
  root.SetGlobalVariable(32, CTaggedValue(78));
  EXPECT_EQ(root.GetGlobalVariable(31).GetNumber(), 77);
  EXPECT_EQ(root.GetGlobalVariable(32).GetType(), CTaggedValue::kTypeEmpty);
}

// root -> top -> {w1, w2}; operations at a path start at w1.
class ObjectRefAtPathTest : public ObjectRefTest {
 protected:
  void SetUp() override {
    ObjectRefTest::SetUp();
    top_ = Node("top");
    top_.AppendChild(MakeFake<CFakeWordNode>("w1"));
    top_.AppendChild(MakeFake<CFakeWordNode>("w2"));
    w1_ = top_.GetChild(1);
    w2_ = top_.GetChild(2);
    // Parent, child 2: from w1 to w2.
    toSecond_.treePath.AddStep(kStepParent, 0, 0);
    toSecond_.treePath.AddStep(kStepChildNumber, 0, 2);
    toSecond_.part = kPathPartPrimary;
    toSecond_.transIndex = 2;
    toSecond_.side = kPathSideTarget;
    // Starts as a copy so that both paths agree in everything after the tree steps; a difference
    // in results then comes from the steps alone.
    nowhere_ = toSecond_;
    nowhere_.treePath = CTreePath();
    nowhere_.treePath.AddStep(kStepChildNumber, 0, 1);
  }
  void TearDown() override {
    // Each of the three members holds nodes of its own accord, so all must be released before the
    // base looks for leaks.
    top_.Release();
    w1_.Release();
    w2_.Release();
    ObjectRefTest::TearDown();
  }

  CObjectRef top_;
  CObjectRef w1_;
  CObjectRef w2_;
  CObjectPath toSecond_;
  CObjectPath nowhere_;  // w1 has no children
};

TEST_F(ObjectRefAtPathTest, OperationsAtAPathReachTheAddressedNodeWithTheRestOfThePath) {
  const CReadingOp op(ReadingOpAttribute, 3, CTaggedValue());
  AsWord(w2_)->SetTestAnswer(true);
  // Gives the second word's reading a body, so that equal bodies below mean the same reading and
  // not two empty ones.
  AsWord(w2_)->Reading().MakeUnique();

  EXPECT_TRUE(w1_.TestOpAt(toSecond_, op));
  EXPECT_TRUE(w1_.TestOpExAt(toSecond_, op));
  w1_.SetSlotValueAt(toSecond_, 12, CTaggedValue(CRefString("v")));
  EXPECT_EQ(Text(w1_.GetSlotValueAt(toSecond_, 12).GetText()), "v");
  // The fake answers kind times 1000 plus the number in the text: 4 * 1000 + 5 = 4005, which shows
  // that both arguments arrived.
  EXPECT_EQ(w1_.QueryValueAt(toSecond_, 4, "5").GetNumber(), 4005);
  EXPECT_EQ(w1_.GetInfoHandleAt(toSecond_).GetBody(), AsWord(w2_)->Reading().GetBody());
  // The categories 6, 7 and 8 differ so that a mix-up between the three similar operations shows
  // in the record.
  w1_.ApplyCompoundOpAt(toSecond_, CReadingOp(ReadingOpCategory, 6, CTaggedValue()));
  w1_.ApplyCompoundOp2At(toSecond_, CReadingOp(ReadingOpCategory, 7, CTaggedValue()));
  w1_.ApplyOpAt(toSecond_, CReadingOp(ReadingOpCategory, 8, CTaggedValue()));
  w1_.TestKindOpAt(toSecond_, CReadingOp(ReadingOpForm, 9, CTaggedValue()), 10);
  w1_.ChooseAlternativeAt(toSecond_, CWordAnalyserRef());

  // What the node gets is the path without its tree steps: part, translation index and side are
  // kept, and the text no longer begins with CurNode.
  const std::string rest = "Primary.Trans[2].Target";
  EXPECT_EQ(AsWord(w2_)->Calls(),
            (std::vector<std::string>{
                "TestOp(" + rest + ",145,3)", "TestOpEx(" + rest + ",145,3)", "SetSlotValue(" + rest + ",12)",
                "GetSlotValue(" + rest + ",12)", "QueryValue(" + rest + ",4,5)", "GetInfoHandle(" + rest + ")",
                "ApplyCompoundOp(" + rest + ",144,6)", "ApplyCompoundOp2(" + rest + ",144,7)",
                "ApplyOp(" + rest + ",144,8)", "TestKindOp(" + rest + ",151,10)",
                "ChooseAlternative(" + rest + ",999)"}));
  // The starting node serves only to find the addressed one and must see none of the calls.
  EXPECT_TRUE(AsWord(w1_)->Calls().empty());
  // The caller's path keeps its tree part.
  EXPECT_EQ(toSecond_.treePath.GetStepCount(), 2u);
}

// A path without tree steps addresses the node itself, with the rest of
// the path as given (also when its tree path has a body but no steps); a
// tree path refused for its length reaches no node even without steps.
TEST_F(ObjectRefAtPathTest, APathWithoutTreeStepsAddressesTheNodeItself) {
  CObjectPath here = toSecond_;
  here.treePath = CTreePath();
  // Copied before a body is made, so "here" keeps a tree path without one and the two forms can be
  // compared.
  CObjectPath emptied = here;
  ASSERT_TRUE(emptied.treePath.MakeUnique());
  ASSERT_EQ(emptied.treePath.GetStepCount(), 0u);
  AsWord(w1_)->Reading().MakeUnique();
  // Kept to show below that reaching the node directly leaves no reference behind.
  const int32_t references = w1_.GetRefCount();

  for (const CObjectPath* path : {&here, &emptied}) {
    w1_.SetSlotValueAt(*path, 12, CTaggedValue(CRefString("v")));
    EXPECT_EQ(Text(w1_.GetSlotValueAt(*path, 12).GetText()), "v");
    EXPECT_EQ(w1_.GetInfoHandleAt(*path).GetBody(), AsWord(w1_)->Reading().GetBody());
  }
  const std::string rest = "Primary.Trans[2].Target";
  const std::vector<std::string> once = {"SetSlotValue(" + rest + ",12)", "GetSlotValue(" + rest + ",12)",
                                         "GetInfoHandle(" + rest + ")"};
  std::vector<std::string> twice = once;
  // The loop runs the same three operations for both forms of the path, so the record must be the
  // same sequence two times over.
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(AsWord(w1_)->Calls(), twice);
  EXPECT_EQ(w1_.GetRefCount(), references);

  CObjectPath refused = here;
  refused.treePath.Refuse();
  ASSERT_NE(refused.treePath.GetStatus(), 0);
  ASSERT_EQ(refused.treePath.GetStepCount(), 0u);
  w1_.SetSlotValueAt(refused, 13, CTaggedValue(1));
  // Slot 12 holds "v" from the loop above, so an empty answer shows that the node was not read.
  // The unchanged record below shows the same for the write to slot 13.
  EXPECT_EQ(w1_.GetSlotValueAt(refused, 12).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(w1_.GetInfoHandleAt(refused).IsNull());
  EXPECT_EQ(AsWord(w1_)->Calls(), twice);
  EXPECT_TRUE(AsWord(w2_)->Calls().empty());

  const CObjectRef none;
  // An empty reference with a path that has no steps: there is no node to be "itself", so the
  // answers are again the defaults.
  none.SetSlotValueAt(here, 12, CTaggedValue(1));
  EXPECT_EQ(none.GetSlotValueAt(here, 12).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(none.GetInfoHandleAt(here).IsNull());
}

TEST_F(ObjectRefAtPathTest, OperationsAtAPathThatLeadsNowhereAnswerTheirDefaults) {
  const CReadingOp op(ReadingOpCategory, 1, CTaggedValue());
  // The starting node is set up to answer true and to hold 1 in slot 3. Falling back to it when
  // the path fails would therefore be seen in the answers, not only in the record.
  AsWord(w1_)->SetTestAnswer(true);
  AsWord(w1_)->SetSlot(3, CTaggedValue(1));
  EXPECT_FALSE(w1_.TestOpAt(nowhere_, op));
  EXPECT_FALSE(w1_.TestOpExAt(nowhere_, op));
  EXPECT_EQ(w1_.GetSlotValueAt(nowhere_, 3).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(w1_.QueryValueAt(nowhere_, 1, "2").GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(w1_.GetInfoHandleAt(nowhere_).IsNull());
  w1_.SetSlotValueAt(nowhere_, 3, CTaggedValue(2));
  w1_.ApplyCompoundOpAt(nowhere_, op);
  w1_.ApplyCompoundOp2At(nowhere_, op);
  w1_.ApplyOpAt(nowhere_, op);
  w1_.TestKindOpAt(nowhere_, op, 1);
  w1_.ChooseAlternativeAt(nowhere_, CWordAnalyserRef());
  EXPECT_TRUE(AsWord(w1_)->Calls().empty());
  EXPECT_TRUE(AsWord(w2_)->Calls().empty());
  EXPECT_EQ(AsWord(w1_)->Slot(3).GetNumber(), 1);
}

TEST_F(ObjectRefAtPathTest, ComparingPersonAndNumberNeedsTrueInTheSameSlotOnBoth) {
  const CTaggedValue yes(kValueTrue);
  // Simply a value other than True: being set is not enough to count.
  const CTaggedValue no(kValueTrue + 1);
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, CTaggedValue>> mine;
    std::vector<std::pair<int32_t, CTaggedValue>> theirs;
    bool expected;
  };
  // The slots that count are 34 to 39. In the third case 34 is True on both sides, and the extra
  // values in 35 and 36 do no harm. In the fifth, 33 and 40 agree but lie just outside the range.
  const Case cases[] = {
      {"both third singular", {{38, yes}}, {{38, yes}}, true},
      {"third singular against third plural", {{38, yes}}, {{39, yes}}, false},
      {"first singular among others", {{34, yes}, {35, no}}, {{34, yes}, {36, yes}}, true},
      {"not True on one side", {{36, no}}, {{36, yes}}, false},
      {"True outside the six slots", {{33, yes}, {40, yes}}, {{33, yes}, {40, yes}}, false},
      {"nothing set", {}, {}, false},
  };
  for (const Case& c : cases) {
    // The nodes are shared by all cases, so values from the case before must be wiped. The range
    // 30 to 44 covers each slot the cases use.
    for (int32_t slot = 30; slot < 45; ++slot) {
      AsWord(w1_)->SetSlot(slot, CTaggedValue());
      AsWord(w2_)->SetSlot(slot, CTaggedValue());
    }
    for (const auto& [slot, value] : c.mine) AsWord(w1_)->SetSlot(slot, value);
    for (const auto& [slot, value] : c.theirs) AsWord(w2_)->SetSlot(slot, value);
    EXPECT_EQ(w1_.CompareSlotValues(w2_, kSlotIsFromPhrase, 0), c.expected) << c.name;
  }
}

TEST_F(ObjectRefAtPathTest, ComparingAnyOtherAttributeIsTheNodesOwnComparison) {
  AsWord(w1_)->SetSlot(7, CTaggedValue(3));
  AsWord(w2_)->SetSlot(7, CTaggedValue(3));
  // The fake compares slot 7 of both nodes and only records the second number, so 42 is there to
  // show that it is passed on unchanged.
  EXPECT_TRUE(w1_.CompareSlotValues(w2_, 7, 42));
  AsWord(w2_)->SetSlot(7, CTaggedValue(4));
  EXPECT_FALSE(w1_.CompareSlotValues(w2_, 7, 43));
  EXPECT_EQ(AsWord(w1_)->Calls().front(), "CompareSlotValues(Source,7,42)");
}

TEST_F(ObjectRefAtPathTest, TextOpWithSlotValueAppendsTheAddressedWordAndAppliesHere) {
  // The text is stored on the second word only, so "house" in the result can have come from
  // nowhere but the addressed node.
  AsWord(w2_)->SetSlot(kSlotWord, CTaggedValue(CRefString("house")));
  w1_.ApplyTextOpWithSlotValue(toSecond_, "big ", CWordAnalyserRef(), CWordAnalyserRef());
  // Stops the test if the call did not arrive, as the next line reads the first entry.
  ASSERT_EQ(AsWord(w1_)->Calls().size(), 1u);
  // The path serves just to fetch the word. The operation itself goes to the starting node, and it
  // gets the whole path with its tree steps, unlike the operations at a path, which go to the
  // addressed node without them.
  EXPECT_EQ(AsWord(w1_)->Calls()[0],
            "ApplyTextOp(CurNode.Parent.2.Primary.Trans[2].Target,big house,999,999)");
}

}  // namespace
