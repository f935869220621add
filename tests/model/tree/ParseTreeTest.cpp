// The tree root, its registry and globals, the markers, the tree dump, the
// depth limit of tree edits and the freeing of deep and long trees.
#include "model/tree/ParseTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/core/AllocationFailure.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/tree/GroupNode.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace parse_tree_test {

// A node whose dump line is String("text").
CObjectRef Word(const char* text) { return MakeStringNode(text); }

// A word node that counts its destruction.
class CCountedNode : public CParseNode {
 public:
  explicit CCountedNode(int* destroyed) : destroyed_(destroyed) {}
  ~CCountedNode() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

// A chain of `levels` nodes below `top`, each the only child of the one
// before; answers the deepest.
CObjectRef Chain(const CObjectRef& top, int32_t levels, int* destroyed) {
  CObjectRef at = top;
  for (int32_t i = 0; i < levels; ++i) {
    const CObjectRef child(new CCountedNode(destroyed));
    at.PrependChild(child);
    if (!at.GetFirstChild().IsSame(child)) return CObjectRef();
    at = child;
  }
  return at;
}

TEST(ParseTreeTest, GetChildTakesZeroAndOneForTheFirstAndIsEmptyPastTheEnd) {
  const CObjectRef root = MakeParseTree();
  root.AppendChild(Word("a"));
  root.AppendChild(Word("b"));
  const struct {
    uint32_t n;
    const char* expected;
  } cases[] = {{0, "String(\"a\")"}, {1, "String(\"a\")"}, {2, "String(\"b\")"}, {3, ""}, {0xFFFFFFFF, ""}};
  for (const auto& c : cases) EXPECT_EQ(Text(root.GetChild(c.n).Format()), c.expected) << c.n;
}

TEST(ParseTreeTest, GlobalsHoldThirtyTwoValuesAndIgnoreTheRest) {
  const CObjectRef root = MakeParseTree();
  root.SetGlobalVariable(0, CTaggedValue(CRefString("?")));
  root.SetGlobalVariable(31, CTaggedValue(1008));
  root.SetGlobalVariable(32, CTaggedValue(5));
  EXPECT_EQ(Text(root.GetGlobalVariable(0).GetText()), "?");
  EXPECT_EQ(root.GetGlobalVariable(31).GetNumber(), 1008);
  EXPECT_EQ(root.GetGlobalVariable(32).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(root.GetGlobalVariable(static_cast<uint32_t>(-1)).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(root.GetGlobalVariable(5).GetType(), CTaggedValue::kTypeEmpty);
}

TEST(ParseTreeTest, RegistryPositionsCountFromOneAndRepeatForARegisteredNode) {
  const CObjectRef root = MakeParseTree();
  const CObjectRef a = Word("a");
  const CObjectRef b = Word("b");
  EXPECT_EQ(root.AddTopNode(a), 1);
  EXPECT_EQ(root.AddTopNode(b), 2);
  EXPECT_EQ(root.AddTopNode(a), 3);
  EXPECT_TRUE(root.GetTopNode(0).IsEmpty());
  EXPECT_TRUE(root.GetTopNode(1).IsSame(a));
  EXPECT_TRUE(root.GetTopNode(3).IsSame(a));
  EXPECT_TRUE(root.GetTopNode(4).IsEmpty());
  EXPECT_EQ(a.GetRefCount(), 3);  // this handle and two registry places
}

TEST(ParseTreeTest, RegisteringInALoopGrowsTheBlockGeometrically) {
  CParseTree tree;
  const CObjectRef node = Word("x");
  uint32_t growths = 0;
  uint32_t capacity = 0;
  for (int32_t i = 1; i <= 100000; ++i) {
    ASSERT_EQ(tree.AddTopNode(node), i);
    if (tree.GetRegistry().GetCapacity() != capacity) {
      ++growths;
      capacity = tree.GetRegistry().GetCapacity();
    }
  }
  // Growing by half again needs a few dozen blocks for 100,000 entries,
  // where growing by a fixed step would need thousands.
  EXPECT_LT(growths, 40u);
}

TEST(ParseTreeTest, ARegistryThatCannotGrowKeepsItsNodesAndAnswersZero) {
  const CObjectRef root = MakeParseTree();
  const CObjectRef a = Word("a");
  int32_t position = 0;
  uint32_t count = 0;
  // Fill up to the first growth past the first block.
  for (;;) {
    const uint32_t capacity = static_cast<const CParseTree*>(root.GetObject())->GetRegistry().GetCapacity();
    if (count != 0 && count == capacity) break;
    position = root.AddTopNode(a);
    ++count;
  }
  ASSERT_EQ(position, static_cast<int32_t>(count));
  {
    CAllocationFailureScope failing(kTreeRegistryAllocations, 1);
    EXPECT_EQ(root.AddTopNode(Word("b")), 0);
  }
  const auto* tree = static_cast<const CParseTree*>(root.GetObject());
  EXPECT_EQ(tree->GetRegistry().GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(tree->GetRegistry().GetCount(), count);
  EXPECT_TRUE(root.GetTopNode(count).IsSame(a));
  // Later registrations take the position after the kept ones.
  EXPECT_EQ(root.AddTopNode(a), static_cast<int32_t>(count + 1));
}

TEST(ParseTreeTest, MarkersAreStartOrEndByTheirFlag) {
  const struct {
    int32_t flag;
    int32_t kind;
    const char* text;
  } cases[] = {{1, kNodeKindStart, "START"}, {7, kNodeKindStart, "START"}, {0, kNodeKindEnd, "END"}};
  for (const auto& c : cases) {
    const CObjectRef marker = MakeMarkerNode(c.flag);
    EXPECT_EQ(marker.GetNodeType(), c.kind);
    EXPECT_EQ(marker.GetClassId(), kClassIdMarker);
    EXPECT_EQ(Text(marker.Format()), c.text);
  }
}

TEST(ParseTreeTest, TheDumpIndentsEachLevelAndClosesIt) {
  const CObjectRef root = MakeParseTree();
  root.AppendChild(Word("one"));
  const CObjectRef second = Word("two");
  root.AppendChild(second);
  second.AppendChild(Word("three"));
  EXPECT_EQ(Text(root.Format()),
            "Tree\n"
            "    /\n"
            "    String(\"one\")\n"
            "    String(\"two\")\n"
            "        /\n"
            "        String(\"three\")\n"
            "        \\\n"
            "    \\");
}

TEST(ParseTreeTest, TheDumpOfAnEmptyRootOpensAndClosesOneLevel) {
  EXPECT_EQ(Text(MakeParseTree().Format()), "Tree\n    /\n    \\");
}

TEST(ParseTreeTest, TheDumpOfADeepTreeNeedsNoNesting) {
  // The text grows with the square of the depth (each line is indented),
  // so a moderately deep tree shows it.
  constexpr int32_t kDepth = 200;
  int destroyed = 0;
  const CObjectRef root = MakeParseTree();
  ASSERT_FALSE(Chain(root, kDepth, &destroyed).IsEmpty());
  const std::string dump = Text(root.Format());
  // Every level opens and closes once.
  size_t opens = 0;
  for (size_t at = dump.find('/'); at != std::string::npos; at = dump.find('/', at + 1)) ++opens;
  EXPECT_EQ(opens, static_cast<size_t>(kDepth));
  EXPECT_EQ(dump.substr(dump.size() - 5), "    \\");
}

TEST(ParseTreeTest, ElementOpsReachWordsBelowAGroupButNotItsReferents) {
  // The word node ends the walk, so only the walk itself can be observed:
  // a group's children are visited, the nodes it refers to are not.
  struct CListening : public CParseNode {
    explicit CListening(int* calls) : calls_(calls) {}
    void ApplyElementOp(int32_t, int32_t) override { ++*calls_; }
    int* calls_;
  };
  int belowCalls = 0;
  int referentCalls = 0;
  const CObjectRef referent(new CListening(&referentCalls));
  const CObjectRef group = MakeGroupNode(100, referent);
  group.AppendChild(CObjectRef(new CListening(&belowCalls)));
  group.AppendChild(CObjectRef(new CListening(&belowCalls)));
  group.ApplyElementOp(1, 2);
  EXPECT_EQ(belowCalls, 2);
  EXPECT_EQ(referentCalls, 0);
}

TEST(ParseTreeTest, ReleasingTheLastOutsideHandleFreesEveryNode) {
  int destroyed = 0;
  {
    CObjectRef root(new CCountedNode(&destroyed));
    CObjectRef middle(new CCountedNode(&destroyed));
    root.AppendChild(middle);
    for (int i = 0; i < 3; ++i) middle.AppendChild(CObjectRef(new CCountedNode(&destroyed)));
    middle.Release();  // now held only by the tree
  }
  EXPECT_EQ(destroyed, 5);
}

TEST(ParseTreeTest, ALongSiblingChainIsFreedWithoutNesting) {
  int destroyed = 0;
  {
    const CObjectRef root(new CCountedNode(&destroyed));
    for (int i = 0; i < 200000; ++i) root.PrependChild(CObjectRef(new CCountedNode(&destroyed)));
  }
  EXPECT_EQ(destroyed, 200001);
}

// ---- The depth limit ----

TEST(ParseTreeTest, ATreeAtTheDepthLimitIsFreedWhole) {
  int destroyed = 0;
  {
    const CObjectRef root(new CCountedNode(&destroyed));
    ASSERT_FALSE(Chain(root, kMaxTreeDepth, &destroyed).IsEmpty());
  }
  EXPECT_EQ(destroyed, kMaxTreeDepth + 1);
}

TEST(ParseTreeTest, AnInsertionPastTheDepthLimitIsRefusedLikeACycle) {
  int destroyed = 0;
  const CObjectRef root(new CCountedNode(&destroyed));
  const CObjectRef deepest = Chain(root, kMaxTreeDepth, &destroyed);
  ASSERT_FALSE(deepest.IsEmpty());
  EXPECT_EQ(CObjectRef::CountAncestors(deepest), kMaxTreeDepth);

  const CObjectRef extra(new CCountedNode(&destroyed));
  deepest.PrependChild(extra);
  deepest.AppendChild(extra);
  EXPECT_TRUE(deepest.GetFirstChild().IsEmpty());
  // A sibling at the deepest level still fits.
  deepest.InsertAfter(extra);
  EXPECT_TRUE(deepest.GetNextSibling().IsSame(extra));

  // A subtree two levels high fits only where two levels are left.
  const CObjectRef pair(new CCountedNode(&destroyed));
  pair.AppendChild(CObjectRef(new CCountedNode(&destroyed)));
  deepest.InsertAfter(pair);
  EXPECT_TRUE(pair.GetParent().IsEmpty());
  const CObjectRef higher = deepest.GetParent();
  higher.InsertAfter(pair);
  EXPECT_TRUE(pair.GetParent().IsSame(higher.GetParent()));
  EXPECT_EQ(CObjectRef::CountAncestors(pair.GetFirstChild()), kMaxTreeDepth);
}

// The limit counts the levels a node really has: a subtree moved deeper
// takes its new levels along, and one cut loose from a deep tree leaves the
// old levels behind.
TEST(ParseTreeTest, TheDepthLimitFollowsSubtreesThatMove) {
  int destroyed = 0;
  const int32_t kUpper = 600;
  const CObjectRef root(new CCountedNode(&destroyed));
  const CObjectRef upper = Chain(root, kUpper, &destroyed);
  const CObjectRef moved(new CCountedNode(&destroyed));
  const CObjectRef movedBottom = Chain(moved, 300, &destroyed);
  ASSERT_FALSE(upper.IsEmpty());
  ASSERT_FALSE(movedBottom.IsEmpty());
  upper.AppendChild(moved);
  ASSERT_TRUE(moved.GetParent().IsSame(upper));
  const int32_t room = kMaxTreeDepth - CObjectRef::CountAncestors(movedBottom);
  EXPECT_EQ(room, kMaxTreeDepth - kUpper - 301);
  const CObjectRef bottom = Chain(movedBottom, room, &destroyed);
  ASSERT_FALSE(bottom.IsEmpty());
  bottom.AppendChild(CObjectRef(new CCountedNode(&destroyed)));
  EXPECT_TRUE(bottom.GetFirstChild().IsEmpty());

  // Cut loose, the moved part is a tree of its own with room below again.
  moved.DetachFromTree();
  EXPECT_EQ(CObjectRef::CountAncestors(bottom), kMaxTreeDepth - kUpper - 1);
  ASSERT_FALSE(Chain(bottom, kUpper + 1, &destroyed).IsEmpty());
  EXPECT_TRUE(Chain(bottom, kUpper + 2, &destroyed).IsEmpty());
}

TEST(ParseTreeTest, AnInsertionThatWouldMakeACycleIsRefused) {
  int destroyed = 0;
  const CObjectRef top(new CCountedNode(&destroyed));
  const CObjectRef child(new CCountedNode(&destroyed));
  top.AppendChild(child);
  child.AppendChild(top);
  child.PrependChild(child);
  EXPECT_TRUE(child.GetFirstChild().IsEmpty());
  EXPECT_TRUE(top.GetParent().IsEmpty());
  EXPECT_EQ(top.GetInternalRefCount(), 1);
}

}  // namespace parse_tree_test
