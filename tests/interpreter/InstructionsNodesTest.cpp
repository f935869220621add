// Navigation, deletion, new nodes, the node rack and the group list, run
// from hand-assembled code over small string trees.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "InstructionFixtures.h"
#include "VerbFrameTestClauses.h"

namespace instructions_nodes_test {

using namespace instruction_fixtures;

// Names of the subtree: a node's text (or kind when it has none), its
// children in parentheses; the top level joined by spaces.
std::string Names(const CObjectRef& node) {
  std::string text;
  for (CObjectRef child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    if (!text.empty()) text += " ";
    std::string name = Text(child.GetText());
    if (name.empty()) name = child.GetNodeType() >= kNodeKindGroup
                                 ? std::to_string(child.GetNodeType())
                                 : "''";
    text += name;
    if (!child.GetFirstChild().IsEmpty()) text += "(" + Names(child) + ")";
  }
  return text;
}

struct SCase {
  const char* what;
  std::function<void(CCode&)> code;
  const char* tree;
};

// Every case runs on a b c(c1,c2,c3) with the working cursor on c.
TEST(InstructionsNodesTest, EachInstructionChangesTheTreeAsItSays) {
  const SCase cases[] = {
      {"SetNodeRack then MoveNode twice",
       [](CCode& c) {
         c.Op(kOpSetNodeRack).Path({1, 2}).Byte(0).Op(kOpMoveNode).Byte(0);
         c.Op(kOpAscendToParent).Op(kOpDescendInto).Op(kOpMoveNode).Byte(0);
       },
       "a c2 b c(c1 c3)"},
      {"an empty rack entry moves nothing",
       [](CCode& c) { c.Op(kOpMoveNode).Byte(5); }, "a b c(c1 c2 c3)"},
      {"SetNodeRack of nothing leaves the tree",
       [](CCode& c) { c.Op(kOpSetNodeRack).Path({1, 4}).Byte(0).Op(kOpMoveNode).Byte(0); },
       "a b c(c1 c2 c3)"},
      {"DefAllGroup then MoveAllGroup in order",
       [](CCode& c) { c.Op(kOpDefAllGroup).Path({1, 1}).Byte(0).Op(kOpMoveAllGroup).Byte(0); },
       "a b c c1 c2 c3"},
      {"MoveNode into the node's own subtree is refused",
       [](CCode& c) {
         c.Op(kOpSetNodeRack).Path({}).Byte(0).Op(kOpMoveNode).Byte(0);
         c.Op(kOpDescendInto).Op(kOpMoveNode).Byte(0).PushStr("after").Op(kOpAddStringNode);
       },
       "a b c(c1 after c2 c3)"},
      {"MoveAllGroup before a node's first child",
       [](CCode& c) {
         c.Op(kOpAscendToParent).Op(kOpDescendInto);  // on a
         c.Op(kOpDefAllGroup).Path({2}).Byte(0);       // b, then c
         c.Op(kOpDescendInto).Op(kOpMoveAllGroup).Byte(0);
       },
       "a(b c(c1 c2 c3))"},
      {"Delete takes the current node and steps back",
       [](CCode& c) { c.Op(kOpDelete).PushStr("z").Op(kOpAddStringNode); }, "a b z"},
      {"AddPunctuation 2 and codes outside the table",
       [](CCode& c) {
         c.Op(kOpAddPunctuation).Word(2).Op(kOpAddPunctuation).Word(1000);
         c.Op(kOpAddPunctuation).Word(-1);
       },
       "a b c(c1 c2 c3) -- '' ''"},
      {"AddGroup of a kind",
       [](CCode& c) { c.Op(kOpAddGroup).Word(kNodeKindNounPhrase); },
       "a b c(c1 c2 c3) 100"},
      {"DescendInto then AddStringNode",
       [](CCode& c) { c.Op(kOpDescendInto).PushStr("x").Op(kOpAddStringNode); },
       "a b c(c1 x c2 c3)"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CCode main;
    c.code(main);
    main.Return();
    SMachine run;
    const CObjectRef root = machine_fixtures::MakeTree({"a", "b", "c(c1,c2,c3)"});
    EXPECT_EQ(run.Run(main, root), 0);
    EXPECT_EQ(Names(root), c.tree);
  }
}

// The group list holds 32 nodes: DefAllGroup stops detaching there and
// leaves the rest in the tree.
TEST(InstructionsNodesTest, DefAllGroupTakesAtMostThirtyTwoNodes) {
  CObjectRef root = MakeParseTree();
  const CObjectRef parent = MakeStringNode("p");
  for (int i = 1; i <= 40; ++i) parent.AppendChild(MakeStringNode(("c" + std::to_string(i)).c_str()));
  root.AppendChild(parent);
  CCode main;
  main.Op(kOpDefAllGroup).Path({1, 1}).Byte(0).Op(kOpMoveAllGroup).Byte(0).Return();
  SMachine run;
  EXPECT_EQ(run.Run(main, root), 0);
  std::string kept;
  for (int i = 33; i <= 40; ++i) kept += (kept.empty() ? "" : " ") + ("c" + std::to_string(i));
  std::string moved;
  for (int i = 1; i <= 32; ++i) moved += " c" + std::to_string(i);
  EXPECT_EQ(Names(root), "p(" + kept + ")" + moved);
}

// A move that would pass the depth limit is refused and the run goes on.
TEST(InstructionsNodesTest, MoveNodePastTheDepthLimitIsRefused) {
  CObjectRef root = MakeParseTree();
  CObjectRef chain = MakeStringNode("deep");
  root.AppendChild(chain);
  for (int32_t depth = 2; depth < kMaxTreeDepth; ++depth) {
    const CObjectRef next = MakeStringNode("deep");
    chain.AppendChild(next);
    chain = next;
  }
  const CObjectRef pair = MakeStringNode("p");
  pair.AppendChild(MakeStringNode("q"));
  chain.AppendChild(MakeStringNode("leaf"));
  root.AppendChild(pair);
  CProbe probe;
  CCode main;
  // Rack p(q), walk down to the deepest leaf and try to put p after it.
  main.Op(kOpSetNodeRack).Path({}).Byte(1).Op(kOpAscendToParent).Op(kOpDescendInto);
  for (int32_t depth = 1; depth < kMaxTreeDepth; ++depth) main.Op(kOpDescendInto);
  main.Op(kOpMoveNode).Byte(1).PushInt(1).Op(kProbeOp).Return();
  SMachine run(probe);
  EXPECT_EQ(run.Run(main, root), 0);
  EXPECT_EQ(Joined(Probed()), "1");
  EXPECT_TRUE(pair.GetParent().IsEmpty());
  EXPECT_EQ(chain.GetInternalRefCount(), 1);
}

TEST(InstructionsNodesTest, SetPrimaryRefMakesTheRackEntryTheGroupsPrimary) {
  CObjectRef root = MakeParseTree();
  const CObjectRef group = MakeGroupNode(kNodeKindNounPhrase, CObjectRef());
  const CObjectRef first = MakeStringNode("w1");
  const CObjectRef second = MakeStringNode("w2");
  group.AppendChild(first);
  group.AppendChild(second);
  root.AppendChild(group);
  CCode main;
  main.Op(kOpSetNodeRack).Path({1, 2}).Byte(3).Op(kOpDescendInto).Op(kOpMoveNode).Byte(3);
  main.Op(kOpAscendToParent).Op(kOpSetPrimaryRef).Byte(3).Return();
  SMachine run;
  EXPECT_EQ(run.Run(main, root), 0);
  EXPECT_EQ(Names(root), "100(w1 w2)");
  EXPECT_TRUE(group.GetGroupRefs().IsSame(second));
}

// The group's references as its text gives them: tree addresses, the
// primary first.
std::string References(const CObjectRef& group) {
  const std::string text = Text(group.Format());
  const auto at = text.find("ref=");
  return at == std::string::npos ? text : text.substr(at + 4);
}

// Each case runs on x y G(w1 w2) with the working cursor on G, whose
// references are w1 (primary), w2, x and y.
TEST(InstructionsNodesTest, ReferenceInstructionsAddAndRemoveTheGroupsReferences) {
  struct SRefCase {
    const char* what;
    std::function<void(CCode&)> code;
    const char* tree;
    const char* references;
  };
  const SRefCase cases[] = {
      {"the references as built", [](CCode&) {}, "x y G(w1 w2)", "{3.1, 3.2, 1, 2}"},
      {"AddReference adds the rack entry to the current group",
       [](CCode& c) {
         // Rack a new node z after w1, put it back, and add it from G.
         c.Op(kOpDescendInto).PushStr("z").Op(kOpAddStringNode);
         c.Op(kOpSetNodeRack).Path({}).Byte(2).Op(kOpMoveNode).Byte(2);
         c.Op(kOpAscendToParent).Op(kOpAddReference).Byte(2);
       },
       "x y G(w1 z w2)", "{3.1, 3.3, 1, 2, 3.2}"},
      {"AddReference on no node changes nothing",
       [](CCode& c) {
         // Racking G's first child leaves the cursor before G's children.
         c.Op(kOpDescendInto).Op(kOpSetNodeRack).Path({}).Byte(2);
         c.Op(kOpAddReference).Byte(2).Op(kOpMoveNode).Byte(2);
       },
       "x y G(w1 w2)", "{3.1, 3.2, 1, 2}"},
      {"AddReference on a node that is no group changes nothing",
       [](CCode& c) {
         c.Op(kOpDescendInto).PushStr("z").Op(kOpAddStringNode);
         c.Op(kOpSetNodeRack).Path({2}).Byte(2).Op(kOpAddReference).Byte(2).Op(kOpMoveNode).Byte(2);
       },
       "x y G(w1 z w2)", "{3.1, 3.3, 1, 2}"},
      {"RemoveRef: the racked group drops the current node",
       [](CCode& c) {
         // Racking G puts the cursor on y; G drops y and comes back.
         c.Op(kOpSetNodeRack).Path({}).Byte(4).Op(kOpRemoveRef).Byte(4).Op(kOpMoveNode).Byte(4);
       },
       "x y G(w1 w2)", "{3.1, 3.2, 1}"},
      {"RemoveRef of a node the group does not hold",
       [](CCode& c) {
         c.Op(kOpSetNodeRack).Path({}).Byte(4).PushStr("q").Op(kOpAddStringNode);
         c.Op(kOpRemoveRef).Byte(4).Op(kOpMoveNode).Byte(4);
       },
       "x y q G(w1 w2)", "{4.1, 4.2, 1, 2}"},
      {"RemoveAllRef: the racked group drops every node of the group list",
       [](CCode& c) {
         // Rack G; the group list takes y, then x; G drops both, and all
         // three come back in the order the list and rack give.
         c.Op(kOpSetNodeRack).Path({}).Byte(4).Op(kOpDefAllGroup).Path({}).Byte(0);
         c.Op(kOpRemoveAllRef).Byte(4).Byte(0).Op(kOpMoveAllGroup).Byte(0);
         c.Op(kOpMoveNode).Byte(4);
       },
       "y x G(w1 w2)", "{3.1, 3.2}"},
      {"RemoveAllRef with the primary in the list leaves place 0 empty",
       [](CCode& c) {
         c.Op(kOpSetNodeRack).Path({}).Byte(4).Op(kOpDefAllGroup).Path({}).Byte(0);
         c.Op(kOpMoveAllGroup).Byte(0).Op(kOpMoveNode).Byte(4);
         c.Op(kOpDefAllGroup).Path({1, 1}).Byte(0).Op(kOpRemoveAllRef).Byte(4).Byte(0);
         c.Op(kOpDescendInto).Op(kOpMoveAllGroup).Byte(0);
       },
       "y x G(w1 w2)", "{NONE, 2, 1}"},
  };
  for (const SRefCase& c : cases) {
    SCOPED_TRACE(c.what);
    CCode main;
    c.code(main);
    main.Return();
    SMachine run;
    const CObjectRef root = machine_fixtures::MakeTree({"x", "y"});
    const CObjectRef w1 = MakeStringNode("w1");
    const CObjectRef group = MakeGroupNode(kNodeKindNounPhrase, w1);
    group.AppendChild(w1);
    group.AppendChild(MakeStringNode("w2"));
    for (const CObjectRef& node : {group.GetLastChild(), root.GetFirstChild(), root.GetLastChild()}) {
      group.AddGroupRef(node);
    }
    root.AppendChild(group);
    EXPECT_EQ(run.Run(main, root), 0);
    std::string tree = Names(root);
    const std::string kind = std::to_string(kNodeKindNounPhrase);
    tree.replace(tree.find(kind), kind.size(), "G");
    EXPECT_EQ(tree, c.tree);
    EXPECT_EQ(References(group), c.references);
  }
}

TEST(InstructionsNodesTest, NewWordsComeFromTheAnalysers) {
  using verb_frame_test::Analyser;
  const CWordAnalyserRef source =
      Analyser(kLanguageEnglish, {{"dog", kPosNoun, "Hund"}, {"dog", kPosVerb, "jagen"}});
  const CWordAnalyserRef target = Analyser(kLanguageGerman, {{"Hund", kPosNoun, "dog"}});
  CCode main;
  main.PushStr("dog").Op(kOpAddSourceWord).Word(kPosNoun);
  main.PushStr("Hund").Op(kOpAddTargetWord).Word(kPosNoun).Return();
  SMachine run(source, target);
  const CObjectRef root = machine_fixtures::MakeTree({"a"});
  EXPECT_EQ(run.Run(main, root), 0);
  const CObjectRef added = root.GetFirstChild().GetNextSibling();
  ASSERT_FALSE(added.IsEmpty());
  EXPECT_EQ(added.GetNodeType(), kNodeKindWord);
  EXPECT_EQ(Text(added.GetSlotValueAt(CObjectPath(), kSlotWord).GetText()), "dog");
  const CObjectRef targetWord = added.GetNextSibling();
  ASSERT_FALSE(targetWord.IsEmpty());
  EXPECT_EQ(targetWord.GetNodeType(), kNodeKindWord);
}

}  // namespace instructions_nodes_test
