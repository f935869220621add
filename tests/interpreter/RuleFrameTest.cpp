// Where a new frame's cursors stand by procedure kind, and the kinds a
// frame refuses.
#include "interpreter/machine/RuleFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/tree/ParseNode.h"
#include "support/MachineFixtures.h"
#include "support/RecordingMessageHook.h"

namespace rule_frame_test {

using namespace machine_fixtures;

// "node@position", the root shown as "root".
std::string Where(const CTreeCursor& cursor) {
  // Prints a cursor as text so that node and position are compared together. When the root has no
  // children, both cursors print "-" for the node and differ just in the position.
  const CObjectRef& node = cursor.GetAnchor();
  const std::string name = node.GetNodeType() == kNodeKindRoot ? "root" : NodeName(node);
  return name + "@" + std::to_string(cursor.GetPosition());
}

// The working and anchor texts are in the form that Where prints.
struct SPlacementCase {
  uint8_t kind;
  std::vector<std::string> tree;
  const char* working;
  const char* anchor;
};

TEST(RuleFrameTest, CursorsStartByProcedureKind) {
  // In the tree A B C, the plain, keyed and reduce kinds start at the last child C, with the
  // anchor on B, the sibling before it. The traversals and the verb frame start at A, which has no
  // sibling before it, so their anchor falls back to the root.
  const SPlacementCase cases[] = {
      {kProcedurePlain, {"A", "B", "C"}, "C@0", "B@0"},
      {kProcedureKeyedRule, {"A", "B", "C"}, "C@0", "B@0"},
      {kProcedureRightReduce, {"A", "B", "C"}, "C@0", "B@0"},
      {kProcedureReduceSet, {"A", "B", "C"}, "C@0", "B@0"},
      // Before A: the anchor stands before the root's first child.
      {kProcedureDepthTraverse, {"A", "B", "C"}, "A@0", "root@1"},
      {kProcedureTopTraverse, {"A", "B", "C"}, "A@0", "root@1"},
      {kProcedureVerbFrame, {"A", "B", "C"}, "A@0", "root@1"},
      {kProcedurePlain, {}, "-@0", "-@1"},
  };
  for (const SPlacementCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.tree.empty() ? " on a root without children" : ""));
    CImageRuleBase rules;
    CAssembler code(c.kind, "main");
    code.Return();
    rules.Put(code, "main");
    // The caches are new for each case. A cache key is made of the procedure's name and the two
    // languages, not of its kind, so a shared cache could hand one case the "main" of another.
    CCompiledProcedureCache cache;
    CSecondProcedureCache second;
    CRuleFrame frame(&rules, "main", nullptr, MakeTree(c.tree), &cache, &second);
    ASSERT_EQ(frame.GetStatus(), 0);
    EXPECT_EQ(Where(frame.Working()), c.working);
    EXPECT_EQ(Where(frame.Anchor()), c.anchor);
    EXPECT_EQ(frame.pc, 0u);
  }
}

TEST(RuleFrameTest, KindsOutsideTheRunOnesAreRefused) {
  for (const uint8_t kind : {uint8_t{11}, uint8_t{9}, uint8_t{18}}) {
    SCOPED_TRACE(kind);
    CRecordingMessageHook messages;
    CImageRuleBase rules;
    CAssembler code(kind, "main");
    code.Return();
    rules.Put(code, "main");
    CCompiledProcedureCache cache;
    CSecondProcedureCache second;
    const CRuleFrame frame(&rules, "main", nullptr, MakeTree({"a"}), &cache, &second);
    // The constructor has no result to return, so a refusal shows as status 1 on a frame that
    // exists all the same, along with exactly one message.
    EXPECT_EQ(frame.GetStatus(), 1);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"not supported yet!"});
  }
}

TEST(RuleFrameTest, StackAndGroupListRefuseWhatTheyCannotHold) {
  // Neither a rule base nor caches are given, because the test touches the stack, the group list
  // and the rack and runs no code.
  CRuleFrame frame(nullptr, "main", nullptr, MakeTree({"a"}), nullptr, nullptr);
  CTaggedValue value;
  EXPECT_FALSE(frame.Pop(value));
  for (uint32_t i = 0; i < CRuleFrame::kStackSize; ++i) EXPECT_TRUE(frame.Push(CTaggedValue(7)));
  // The refused 8 must leave no trace: the Pop after it still gives a 7.
  EXPECT_FALSE(frame.Push(CTaggedValue(8)));
  ASSERT_TRUE(frame.Pop(value));
  EXPECT_EQ(value.GetNumber(), 7);
  const CObjectRef node = MakeStringNode("n");
  // The same node is added each time, so the list accepts duplicates and the size is its one limit
  // here.
  for (uint32_t i = 0; i < CRuleFrame::kGroupSize; ++i) EXPECT_TRUE(frame.AddGroupEntry(node));
  EXPECT_FALSE(frame.AddGroupEntry(node));
  EXPECT_EQ(frame.GetGroupCount(), CRuleFrame::kGroupSize);
  EXPECT_TRUE(frame.GroupAt(31).IsSame(node));
  ASSERT_NE(frame.RackAt(31), nullptr);
  *frame.RackAt(31) = node;
  // Clearing the rack empties its slots and leaves the group list as it is, although both hold the
  // same node.
  frame.ClearRack();
  EXPECT_TRUE(frame.RackAt(31)->IsEmpty());
  EXPECT_TRUE(frame.GroupAt(0).IsSame(node));
}

}  // namespace rule_frame_test
