/*
 * Exercises the compiler's condition and action tuples, the sets that hold them and the table that
 * numbers pattern nodes. A tuple is an opcode with node paths, operands and a value index; its
 * body is allocated on the first write and shared between copies until one of them changes. A set
 * derives implied tests, renumbers paths when a node is removed, and turns to a lasting error
 * state when it grows too large. Strings and object paths live in a constant pool, so a tuple that
 * uses them can be formatted only with that pool.
 */
#include "compiler/conditions/PatternPathTable.h"
#include "compiler/conditions/Tuple.h"
#include "compiler/conditions/TupleSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/rules/CompilerStatus.h"
#include "model/rules/image/OpcodeTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace tuple_test {

CPatternPath Path(std::initializer_list<uint8_t> steps) {
  const std::vector<uint8_t> bytes(steps);
  return CPatternPath::FromSteps(bytes.data(), static_cast<uint8_t>(bytes.size()));
}

// Builds a tuple with path A set. Path B keeps its default, and operands or a value left out are
// 0.
CTuple Make(uint8_t opcode, const CPatternPath& path, int16_t a = 0, int16_t b = 0, uint16_t value = 0) {
  CTuple tuple;
  tuple.SetOpcode(opcode);
  tuple.SetPathA(path);
  tuple.SetOperandA(a);
  tuple.SetOperandB(b);
  tuple.SetValueIndex(value);
  return tuple;
}

// Lists path A of each tuple in set order, so one comparison checks which tuples are left and how
// they were renumbered.
std::vector<std::string> Paths(const CTupleSet& set) {
  std::vector<std::string> paths;
  for (uint32_t i = 0; i < set.Count(); ++i) paths.push_back(Text(set.Get(i).GetPathA().Format()));
  return paths;
}

class TupleTest : public ::testing::Test {
 protected:
  // Disarms the failure counter, which is shared, so a failure armed by one test cannot strike in
  // the next.
  void TearDown() override { CAllocationFailures::Arm(kCompilerAllocations, 0); }
};

TEST_F(TupleTest, NewTupleNamesNoNodeAndReadsZeroWithoutABody) {
  const CTuple empty;
  EXPECT_FALSE(empty.HasBody());
  EXPECT_EQ(Text(empty.GetPathA().Format()), "1");
  EXPECT_EQ(empty.GetOpcode(), 0);
  CTuple tuple;
  // The first setter creates the body. Path A then reads as 1 followed by 255s, which names no
  // node, whereas a tuple without a body reads as path 1.
  tuple.SetOpcode(kOpHasAttr);
  EXPECT_EQ(Text(tuple.GetPathA().Format()), "1.255.255.255.255.255.255.255");
  EXPECT_EQ(Text(tuple.GetPathB().Format()), "1");
}

TEST_F(TupleTest, ChangingACopyLeavesTheOriginal) {
  const CTuple original = Make(kOpGroupNode, Path({1}), 100);
  CTuple copy = original;
  EXPECT_TRUE(copy.SharesBodyWith(original));
  // Writing to a shared body gives the copy one of its own first, so the original keeps its
  // opcode.
  copy.SetOpcode(kOpPunctNode);
  EXPECT_EQ(original.GetOpcode(), kOpGroupNode);
  EXPECT_EQ(copy.GetOpcode(), kOpPunctNode);
  EXPECT_FALSE(copy.SharesBodyWith(original));
}

TEST_F(TupleTest, FailedAllocationLeavesNoBodyAndStatus3000) {
  CTuple tuple;
  // Arms the very next compiler allocation to fail, which is the one SetOpcode makes for the body.
  CAllocationFailures::Arm(kCompilerAllocations, 1);
  tuple.SetOpcode(kOpHasAttr);
  EXPECT_FALSE(tuple.HasBody());
  EXPECT_EQ(tuple.GetStatus(), kStatusOutOfMemory);
}

TEST_F(TupleTest, NegateSwapsTestsWithTheirOppositesOnly) {
  struct SCase {
    uint8_t opcode;
    uint8_t negated;
  };
  // Only tests have an opposite. Actions and jumps come through unchanged, and so do 30 and 0.
  const SCase cases[] = {{kOpHasAttr, kOpNotHasAttr}, {kOpNotHasAttr, kOpHasAttr}, {kOpSetAttr, kOpSetAttr},
                         {kOpJump, kOpJump},           {30, 30},                     {0, 0}};
  for (const SCase& c : cases) {
    CTuple tuple = Make(c.opcode, Path({1}));
    tuple.Negate();
    EXPECT_EQ(tuple.GetOpcode(), c.negated) << int(c.opcode);
  }
}

TEST_F(TupleTest, EqualTuplesHashAlikeAndTheFlagCounts) {
  const CTuple a = Make(kOpIsAttr, Path({1, 2}), 144, 1, 3);
  const CTuple b = Make(kOpIsAttr, Path({1, 2}), 144, 1, 3);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.Hash(), b.Hash());
  CTuple flagged = b;
  flagged.SetFlag(1);
  EXPECT_TRUE(a.NotEquals(flagged));
  // The flag counts for equality but not for the hash. Equal tuples still hash alike, and setting
  // a flag leaves the hash as it was.
  EXPECT_EQ(a.Hash(), flagged.Hash());
  EXPECT_NE(a.Hash(), Make(kOpIsAttr, Path({1, 3}), 144, 1, 3).Hash());
  // A tuple without a body equals only another one without a body.
  EXPECT_FALSE(a.Equals(CTuple()));
  EXPECT_TRUE(CTuple().Equals(CTuple()));
}

TEST_F(TupleTest, ExpandImpliedOfACategoryTestAddsTheHasAttrAndTheWordNode) {
  CTupleSet set;
  const CTuple isAttr = Make(kOpIsAttr, Path({1}), 144, 1);
  // Being category 144 with value 1 implies having it, and also that the node is a word, node kind
  // 50. The given test stays first and the implied ones follow.
  set.ExpandImplied(isAttr);
  ASSERT_EQ(set.Count(), 3u);
  EXPECT_TRUE(set.Get(0).Equals(isAttr));
  EXPECT_EQ(set.Get(1).GetOpcode(), kOpHasAttr);
  EXPECT_EQ(set.Get(1).GetOperandA(), 144);
  EXPECT_EQ(set.Get(2).GetOpcode(), kOpGroupNode);
  EXPECT_EQ(set.Get(2).GetOperandA(), 50);
  EXPECT_EQ(set.Get(2).GetOperandB(), 0);
}

TEST_F(TupleTest, ExpandImpliedOfOtherTests) {
  CTupleSet set;
  set.ExpandImplied(Make(kOpPunctNode, Path({2}), 46));
  ASSERT_EQ(set.Count(), 2u);
  EXPECT_EQ(set.Get(1).GetOpcode(), kOpGroupNode);
  // A punctuation test implies node kind 52, where a category test implies 50.
  EXPECT_EQ(set.Get(1).GetOperandA(), 52);

  set.ExpandImplied(Make(kOpNotHasAttr, Path({1}), 144, 1));
  // The count is 2 and not 4, because ExpandImplied replaces what the set held before.
  ASSERT_EQ(set.Count(), 2u);
  // Negation turns the implication round: a node that does not have the category cannot be it.
  EXPECT_EQ(set.Get(1).GetOpcode(), kOpNotIsAttr);

  // A feature test with an object path implies its category test, and no
  // word node: the path leads away from the node.
  CTuple feature = Make(kOpHasAttr, Path({1}), 145, 3, 7);
  feature.SetObjectPathIndex(1);
  set.ExpandImplied(feature);
  ASSERT_EQ(set.Count(), 2u);
  EXPECT_EQ(set.Get(1).GetOperandA(), 144);
  // The implied category test does not take over value index 7, which belongs to the feature test
  // alone.
  EXPECT_EQ(set.Get(1).GetValueIndex(), 0);

  set.ExpandImplied(Make(kOpChildCount, Path({1}), 2));
  // A child count implies nothing further, so the set holds just the test itself.
  EXPECT_EQ(set.Count(), 1u);
}

// Two tuples contradict each other when no single node could satisfy both.
TEST_F(TupleTest, ContradictionsOnOneNode) {
  struct SCase {
    const char* what;
    CTuple t;
    CTuple u;
    bool contradicts;
  };
  // Different paths never clash here, as the second case shows. The word and the punctuation mark
  // clash although their opcodes differ, since they imply node kinds 50 and 52. Two SetAttr
  // actions with different values are no contradiction, because they change a node and do not test
  // it.
  const SCase cases[] = {
      {"two node kinds", Make(kOpGroupNode, Path({1}), 100), Make(kOpGroupNode, Path({1}), 101), true},
      {"two node kinds on two nodes", Make(kOpGroupNode, Path({1}), 100), Make(kOpGroupNode, Path({2}), 101), false},
      {"one node kind", Make(kOpGroupNode, Path({1}), 100), Make(kOpGroupNode, Path({1}), 100), false},
      {"category against category", Make(kOpIsAttr, Path({1}), 144, 1), Make(kOpHasAttr, Path({1}), 144, 2), true},
      {"a test and its opposite", Make(kOpHasAttr, Path({1}), 145, 1, 4), Make(kOpNotHasAttr, Path({1}), 145, 1, 4), true},
      {"a word against a punctuation mark", Make(kOpIsAttr, Path({1}), 144, 1), Make(kOpPunctNode, Path({1}), 46), true},
      {"two child counts", Make(kOpChildCount, Path({1}), 2), Make(kOpChildCount, Path({1}), 3), true},
      {"a global and another value", Make(kOpGlobalEqual, Path({1}), 3, 0, 1), Make(kOpGlobalEqual, Path({1}), 3, 0, 2), true},
      {"actions", Make(kOpSetAttr, Path({1}), 144, 1), Make(kOpSetAttr, Path({1}), 144, 2), false},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.t.Contradicts(c.u), c.contradicts) << c.what;
  EXPECT_FALSE(CTuple().Contradicts(Make(kOpGroupNode, Path({1}), 100)));
}

TEST_F(TupleTest, RemoveNodeDropsItsTestsAndMovesLaterSiblingsUp) {
  CTupleSet set;
  set.Append(Make(kOpGroupNode, Path({1, 1}), 100));
  set.Append(Make(kOpGroupNode, Path({1, 2}), 101));
  set.Append(Make(kOpGroupNode, Path({1, 3}), 102));
  set.Append(Make(kOpGroupNode, Path({1, 3, 1}), 103));
  set.Append(Make(kOpChildCount, Path({1}), 3));
  set.Append(Make(kOpGroupNode, Path({2}), 104));
  // 1.2 goes, 1.3 becomes 1.2 and takes 1.3.1 along as 1.2.1, while 1.1 and the separate tree 2
  // stay as they are.
  set.RemoveNode(Path({1, 2}));
  EXPECT_EQ(Paths(set), (std::vector<std::string>{"1.1", "1.2", "1.2.1", "1", "2"}));
  // Operand 102 proves that this is the former 1.3 and not the removed node.
  EXPECT_EQ(set.Get(1).GetOperandA(), 102);
  // The parent's child count follows the removal, from 3 to 2.
  EXPECT_EQ(set.Get(3).GetOperandA(), 2);
}

TEST_F(TupleTest, RemoveNodeDropsTheNodesBelowItAndKeepsTuplesNamingNoNode) {
  CTupleSet set;
  set.Append(Make(kOpGroupNode, Path({1, 1}), 100));
  set.Append(Make(kOpGroupNode, Path({1, 1, 2}), 101));
  // Its path is never set, so it names no node. It must be neither dropped nor renumbered.
  CTuple action;
  action.SetOpcode(kOpSetAttr);
  set.Append(action);
  set.Append(Make(kOpGroupNode, Path({1, 2}), 102));
  // 1.1.2 lies below the removed node and goes with it; 1.2 moves up to 1.1.
  set.RemoveNode(Path({1, 1}));
  EXPECT_EQ(Paths(set), (std::vector<std::string>{"1.255.255.255.255.255.255.255", "1.1"}));
}

TEST_F(TupleTest, RemoveNodeDropsTheActionsOfAMovedNodeThroughTheEndOfItsOptionalPart) {
  CTupleSet actions;
  actions.Append(Make(kOpAddGroup, Path({1}), 100));
  actions.Append(Make(kOpMoveNode, Path({1, 2})));
  actions.Append(Make(kOpSetAttr, Path({1, 1})));
  actions.Append(Make(kOpEndOfOptional, Path({1, 1})));
  actions.Append(Make(kOpMoveNode, Path({1, 3})));
  // The move of 1.2 goes, and with it everything up to and including the EndOfOptional, although
  // those two tuples name 1.1. The move of 1.3 comes after that mark, so it stays and becomes 1.2.
  actions.RemoveNode(Path({1, 2}));
  ASSERT_EQ(actions.Count(), 2u);
  EXPECT_EQ(actions.Get(0).GetOpcode(), kOpAddGroup);
  EXPECT_EQ(actions.Get(1).GetOpcode(), kOpMoveNode);
  EXPECT_EQ(Text(actions.Get(1).GetPathA().Format()), "1.2");
}

TEST_F(TupleTest, The48001stTupleIsRefused) {
  CRecordingMessageHook hook;
  CTupleSet set;
  const CTuple tuple = Make(kOpGroupNode, Path({1}), 100);
  for (int i = 0; i < 48000; ++i) set.Append(tuple);
  EXPECT_EQ(set.Count(), 48000u);
  EXPECT_EQ(set.GetStatus(), 0);
  EXPECT_TRUE(hook.Messages().empty());
  // One tuple past the limit does not just fail to go in: the set is emptied, its status is set
  // and a message is sent.
  set.Append(tuple);
  EXPECT_EQ(set.Count(), 0u);
  EXPECT_EQ(set.GetStatus(), kStatusTooMany);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Too many tuples"});
  set.Append(tuple);  // a failed set stays failed and empty
  EXPECT_EQ(set.Count(), 0u);
  EXPECT_EQ(set.GetStatus(), kStatusTooMany);
}

TEST_F(TupleTest, SetOperations) {
  const CTuple a = Make(kOpGroupNode, Path({1}), 100);
  const CTuple b = Make(kOpGroupNode, Path({2}), 101);
  CTupleSet ab;
  ab.Append(a);
  ab.AddUnique(b);
  // a is already in the set, so the count stays at 2.
  ab.AddUnique(a);
  EXPECT_EQ(ab.Count(), 2u);
  CTupleSet onlyB;
  onlyB.Append(b);
  EXPECT_TRUE(onlyB.IsSubsetOf(ab));
  EXPECT_FALSE(ab.IsSubsetOf(onlyB));
  // The empty set is a subset of any set, but a set with a tuple in it is no subset of the empty
  // one.
  EXPECT_TRUE(CTupleSet().IsSubsetOf(onlyB));
  EXPECT_FALSE(onlyB.IsSubsetOf(CTupleSet()));
  CTupleSet copy = ab;
  // The copy now holds a twice, while the set it came from must still have b at index 1.
  copy.Set(1, a);
  EXPECT_FALSE(copy.EqualsInOrder(ab));
  EXPECT_TRUE(ab.Get(1).Equals(b));
  // The hash is the plain sum of the tuples' hashes, so their order does not count. The cast lets
  // the sum wrap as the set's own does.
  EXPECT_EQ(ab.Hash(), static_cast<int32_t>(a.Hash() + b.Hash()));
  // The set is appended to itself, so only the two tuples present at the start may be copied,
  // giving 4.
  ab.AppendAll(ab);
  EXPECT_EQ(ab.Count(), 4u);
  // Valid indexes are 0 to 3. Index 4 returns a tuple without a body and leaves the bad-index
  // status in the set.
  EXPECT_FALSE(ab.Get(4).HasBody());
  EXPECT_EQ(ab.GetStatus(), kStatusBadIndex);
}

TEST_F(TupleTest, FlagsAreSetAndFoundByPath) {
  CTupleSet set;
  set.Append(Make(kOpGroupNode, Path({1}), 100));
  set.Append(Make(kOpGroupNode, Path({2}), 100));
  set.Append(Make(kOpChildCount, Path({2}), 1));
  CPatternPath found;
  EXPECT_FALSE(set.FindFlagged(found));
  // Marks both tuples at path 2, those at indexes 1 and 2, and not the one at path 1.
  set.SetFlagAt(Path({2}), 1);
  ASSERT_TRUE(set.FindFlagged(found));
  EXPECT_EQ(Text(found.Format()), "2");
  EXPECT_EQ(set.Get(0).GetFlag(), 0);
  EXPECT_EQ(set.Get(2).GetFlag(), 1);
}

TEST_F(TupleTest, FormatGivesTheListingText) {
  // The tuples store only indexes into this pool, so Format has to be given the same one.
  CConstantPool pool;
  CObjectPath target;
  // Side 1 is printed as the prefix Target. before the test.
  target.side = 1;
  CTuple hasText = Make(kOpHasAttr, Path({1}), 147, 3);
  hasText.SetObjectPath(pool, target);
  hasText.SetValue(pool, CTaggedValue(CRefString("go")));
  CTuple stringTest = Make(kOpStringAttrEqual, Path({1}), 4, 0);
  stringTest.SetValue(pool, CTaggedValue(CRefString("x")));
  // For this opcode operand B is the pool index of the key, which Format turns back into the text.
  stringTest.SetOperandB(static_cast<int16_t>(pool.AddValue(CTaggedValue(CRefString("key")))));
  CTuple agrees = Make(kOpAgreesWith, Path({1}));
  agrees.SetPathB(Path({1, 2}));
  struct SCase {
    CTuple tuple;
    std::string text;
  };
  // The abbreviation comes from the part-of-speech table, so the expected text follows that table.
  const std::string verb = Text(GetPartOfSpeechAbbreviation(3));
  const SCase cases[] = {
      {hasText, "Target.HasAttr " + verb + ":\"go\""},
      {Make(kOpGroupNode, Path({1}), 100), "GroupNode NounPhrase"},
      {agrees, "AgreesWith 1.2"},
      {stringTest, ".StringAttrEqual(4, key) == x"},
      {Make(kOpAddAuxNode, Path({1, 3}), 2), "AddAuxNode2(1.3)"},
      {Make(kOpAddAuxNode, Path({1, 3}), 1), "AddAuxNode(1.3)"},
      {Make(kOpCallKeyedRules, Path({1}), 6), "CallKeyedRules(6)"},
      {Make(kOpReturn, Path({1})), "Return"},
  };
  for (const SCase& c : cases) EXPECT_EQ(Text(c.tuple.Format(pool)), c.text);
}

TEST_F(TupleTest, PathTableNumbersNodesInPathOrder) {
  CPatternPathTable table;
  // An empty table answers 0 and not kNotFound.
  EXPECT_EQ(table.IndexOf(Path({1})), 0u);
  table.Add(Path({1, 2}), 7);
  table.Add(Path({1, 1}), 8);
  // 1.2 is already there, so the count stays at 2 and its first tag, 7, is kept.
  table.Add(Path({1, 2}), 9);
  EXPECT_EQ(table.Count(), 2u);
  // 1.1 was added second but sorts first, so it has number 0.
  EXPECT_EQ(table.IndexOf(Path({1, 1})), 0u);
  EXPECT_EQ(table.IndexOf(Path({1, 2})), 1u);
  EXPECT_EQ(table.IndexOf(Path({1, 3})), CPatternPathTable::kNotFound);
  EXPECT_EQ(table.GetTag(Path({1, 2})), 7);
  // A missing path reads as tag 0, the same as a path added with tag 0; Contains tells the two
  // apart.
  EXPECT_EQ(table.GetTag(Path({4})), 0);
  EXPECT_TRUE(table.Contains(Path({1, 1})));
}

TEST_F(TupleTest, PathTableFindsEveryPathOfALargerTable) {
  CPatternPathTable table;
  std::vector<CPatternPath> paths;
  for (uint8_t a = 1; a <= 5; ++a) {
    // The second step runs from 6 down to 1 and the parent comes after its children, so the paths
    // go in out of order. 5 times 7 makes 35 in all.
    for (uint8_t b = 1; b <= 6; ++b) paths.push_back(Path({a, static_cast<uint8_t>(7 - b)}));
    paths.push_back(Path({a}));
  }
  for (const CPatternPath& path : paths) table.Add(path, 0);
  // GetPath reads by position, so the order has to be settled before neighbours are compared.
  table.Sort();
  for (uint32_t i = 1; i < table.Count(); ++i) EXPECT_TRUE(table.GetPath(i - 1).LessOrEqual(table.GetPath(i)));
  for (const CPatternPath& path : paths) {
    const uint32_t index = table.IndexOf(path);
    // Stops the test here, because kNotFound must not be used as an index on the next line.
    ASSERT_NE(index, CPatternPathTable::kNotFound) << Text(path.Format());
    EXPECT_TRUE(table.GetPath(index).Equals(path));
  }
  // 3.9 would lie between existing paths and 0 before the first, so the search must fail both
  // within the table and at its edge.
  EXPECT_EQ(table.IndexOf(Path({3, 9})), CPatternPathTable::kNotFound);
  EXPECT_EQ(table.IndexOf(Path({0})), CPatternPathTable::kNotFound);
}

}  // namespace tuple_test
