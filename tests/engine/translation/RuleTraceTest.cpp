// The rule trace's view of a tree, on a small hand-built one: every node
// in tree order at its depth, the marks of deleted, new and changed nodes,
// and node numbers named where the tree registered them.
#include "engine/translation/RuleTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace rule_trace_test {
namespace {

CObjectRef Word(const char* source, const char* target) {
  CTransWord word;
  word.SetSinglePair(source, kPosNoun, 0, target, kLanguageEnglish, kLanguageSpanish);
  return MakeWordNode(word);
}

// The text's lines, each without its line end.
std::vector<std::string> Lines(const CRefString& text) {
  std::vector<std::string> lines;
  std::string all = Text(text);
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\n', at);
    lines.push_back(all.substr(at, end - at));
    at = end == std::string::npos ? all.size() : end + 1;
  }
  return lines;
}

class RuleTraceTest : public ::testing::Test {
 protected:
  // START, a noun phrase of "the" and "house", a mark, END.
  void SetUp() override {
    root_ = MakeParseTree();
    root_.AppendChild(MakeMarkerNode(1));
    the_ = Word("the", "la");
    house_ = Word("house", "casa");
    phrase_ = MakeGroupNode(kNodeKindNounPhrase, house_);
    phrase_.AppendChild(the_);
    phrase_.AppendChild(house_);
    root_.AppendChild(phrase_);
    root_.AppendChild(MakePunctNode(CRefString(".")));
    root_.AppendChild(MakeMarkerNode(0));
  }

  CObjectRef root_;
  CObjectRef phrase_;
  CObjectRef the_;
  CObjectRef house_;
};

TEST_F(RuleTraceTest, ASnapshotHoldsEveryNodeInTreeOrderAtItsDepth) {
  const CTraceSnapshot snapshot = TakeTraceSnapshot(root_);
  ASSERT_EQ(snapshot.size(), 6u);
  const CObjectRef order[] = {root_.GetFirstChild(), phrase_, the_, house_,
                              phrase_.GetNextSibling(), root_.GetLastChild()};
  const int32_t depths[] = {0, 0, 1, 1, 0, 0};
  for (size_t i = 0; i < snapshot.size(); ++i) {
    EXPECT_TRUE(snapshot[i].node.IsSame(order[i])) << i;
    EXPECT_EQ(snapshot[i].depth, depths[i]) << i;
  }
  EXPECT_EQ(Text(snapshot[2].line).rfind("\"the\"  ", 0), 0u) << Text(snapshot[2].line);
  EXPECT_NE(Text(snapshot[2].line).find(" \"the\""), std::string::npos) << "the headword";
  EXPECT_NE(Text(snapshot[2].line).find(" > \"la\""), std::string::npos) << "the target's";
}

// A deleted node is marked before the call, a new one and a changed one
// after it; the rest stay unmarked, indented by their depth. A number the
// tree registered starts the node's line and names it where a value
// points to it.
TEST_F(RuleTraceTest, TheChangeMarksDeletedNewAndChangedNodes) {
  const CTraceSnapshot before = TakeTraceSnapshot(root_);
  the_.DetachFromTree();
  const CObjectRef big = Word("big", "grande");
  house_.InsertAfter(big);
  ASSERT_EQ(root_.AddTopNode(house_), 1);
  big.SetSlotValueAt(TargetSidePath(), kSlotAgreeWith, CTaggedValue(1));
  house_.SetSlotValueAt(TargetSidePath(), kSlotNumber, CTaggedValue(kValueNumPlural));

  const std::vector<std::string> lines = Lines(FormatTraceChange(before, TakeTraceSnapshot(root_)));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "  before:");
  EXPECT_EQ(lines[1], "      START");
  EXPECT_EQ(lines[3].substr(0, 13), "    -   \"the\"") << lines[3];
  EXPECT_EQ(lines[4].substr(0, 15), "        \"house\"") << lines[4];
  EXPECT_EQ(lines[7], "  after:");
  EXPECT_EQ(lines[10].substr(0, 18), "    ~   #1 \"house\"") << lines[10];
  EXPECT_NE(lines[10].find("Target.Number=NUM_Plural"), std::string::npos) << lines[10];
  EXPECT_EQ(lines[11].substr(0, 13), "    +   \"big\"") << lines[11];
  EXPECT_NE(lines[11].find("Target.AgreeWith=#1\"house\""), std::string::npos) << lines[11];
  EXPECT_EQ(lines[13], "      END");
}

}  // namespace
}  // namespace rule_trace_test
