/*
 * Checks how a parse value changes its kind as tests are joined to it, and how a compile context
 * keeps its rule list and turns optional nodes into separate rules. The value tests build patterns
 * from GroupNode tuples and compare them as short strings of operand numbers. The rule tests
 * follow one path: MarkOptional flags a pattern, its condition goes into an intermediate rule, the
 * rule into a context, and ExpandOptionalNodes rewrites the list. The flags have to be set before
 * the rule receives the condition. The last test walks a condition one tuple at a time.
 */
#include "compiler/context/CompileContext.h"
#include "compiler/context/ConditionIterator.h"
#include "compiler/context/ParseValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/rules/CompilerStatus.h"
#include "model/rules/image/OpcodeTable.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace compile_context_test {

using Value = compiler::CParseValue;

// The steps sit in a local vector so that FromSteps gets one contiguous array. The count is
// narrowed to a byte, so a list may hold at most 255 steps.
CPatternPath Path(std::initializer_list<uint8_t> steps) {
  const std::vector<uint8_t> bytes(steps);
  return CPatternPath::FromSteps(bytes.data(), static_cast<uint8_t>(bytes.size()));
}

CTuple Kind(int16_t kind, const CPatternPath& path = CPatternPath()) {
  CTuple tuple;
  tuple.SetOpcode(kOpGroupNode);
  tuple.SetPathA(path);
  tuple.SetOperandA(kind);
  return tuple;
}

// "{100 101} {102}": each set's node kinds; "@" marks a flagged test.
std::string Describe(const CCondition& condition) {
  // A condition without sets gives an empty string, while a set without tests still shows as {}.
  std::string text;
  for (uint32_t i = 0; i < condition.Count(); ++i) {
    const CTupleSet set = condition.Get(i);
    text += i == 0 ? "{" : " {";
    for (uint32_t j = 0; j < set.Count(); ++j) {
      if (j != 0) text += ' ';
      text += std::to_string(set.Get(j).GetOperandA());
      if (set.Get(j).GetFlag() != 0) text += '@';
    }
    text += '}';
  }
  return text;
}

std::string Describe(const CTupleSet& set) {
  CCondition condition;
  condition.AppendSet(set);
  return Describe(condition);
}

class CompileContextTest : public ::testing::Test {
 protected:
  void TearDown() override { CAllocationFailures::Arm(kCompilerAllocations, 0); }
};

TEST_F(CompileContextTest, ValuesConvertByKind) {
  EXPECT_EQ(Value(CRefString("12")).GetInteger(), 12);
  EXPECT_EQ(Value(Kind(100)).GetInteger(), 0);
  EXPECT_EQ(Value().GetInteger(), 0);
  EXPECT_EQ(Text(Value(-4).ToString()), "-4");
  CObjectPath path;
  path.side = 1;
  // An object path has no tagged form and comes out as an empty tagged value, although the value
  // itself still gives the path back.
  EXPECT_EQ(Value(path).ToTaggedValue().GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(Value(path).GetObjectPath().Equals(path));
  EXPECT_EQ(Value(7).ToTaggedValue().GetNumber(), 7);
  EXPECT_EQ(Text(Value(CRefString("s")).ToTaggedValue().GetText()), "s");
}

TEST_F(CompileContextTest, SymbolTableValuesKeepKindTextAndNumber) {
  // The leading :: names the CParseValue at global scope, not the compiler::CParseValue behind
  // Value, so these lines test the conversion.
  const Value integer{::CParseValue(1050)};
  EXPECT_EQ(integer.GetType(), Value::kTypeInteger);
  EXPECT_EQ(integer.GetInteger(), 1050);
  const Value text{::CParseValue(CRefString("Noun"))};
  EXPECT_EQ(text.GetType(), Value::kTypeString);
  EXPECT_EQ(Text(text.ToString()), "Noun");
  EXPECT_EQ(Value(::CParseValue()).GetType(), Value::kTypeNone);
}

TEST_F(CompileContextTest, MergeObjectPathAppendsStepsAndReplacesSetFields) {
  CObjectPath first;
  first.treePath.AddStep(kStepParent, 0, 0);
  first.part = 1;
  first.side = 1;
  CObjectPath second;
  second.treePath.AddStep(kStepChildNumber, 0, 2);
  second.transIndex = -2;
  // Tree steps add up, 1 + 1 = 2, while a single field is replaced only where the second path sets
  // it: part and side stay 1 and transIndex becomes -2.
  Value value(first);
  value.MergeObjectPath(Value(second));
  const CObjectPath merged = value.GetObjectPath();
  EXPECT_EQ(merged.treePath.GetStepCount(), 2u);
  EXPECT_EQ(merged.part, 1);
  EXPECT_EQ(merged.side, 1);
  EXPECT_EQ(merged.transIndex, -2);
  // With no path on either side the merge still turns the value into an object path, an empty one,
  // and the number 3 is lost.
  Value number(3);
  number.MergeObjectPath(Value(7));
  EXPECT_EQ(number.GetType(), Value::kTypeObjectPath);
  EXPECT_TRUE(number.GetObjectPath().IsEmpty());
}

TEST_F(CompileContextTest, ConjunctionKeepsTheSimplestForm) {
  Value value(Kind(100));
  value.AndTuple(Kind(101));
  EXPECT_EQ(value.GetType(), Value::kTypeSet);
  value.And(Value(Kind(102)));
  EXPECT_EQ(Describe(value.AsSet()), "{100 101 102}");
  CCondition two;
  two.AppendSet(Value(Kind(1)).AsSet());
  two.AppendSet(Value(Kind(2)).AsSet());
  // Joining a condition multiplies the sets: one set of three tests with two sets of one test
  // gives two sets of four, so the value can no longer be a plain set.
  value.AndCondition(two);
  EXPECT_EQ(value.GetType(), Value::kTypeCondition);
  EXPECT_EQ(Describe(value.AsCondition()), "{100 101 102 1} {100 101 102 2}");

  Value none;
  none.AndTuple(Kind(5));
  EXPECT_EQ(none.GetType(), Value::kTypeSet);
  // A number ignores AndTuple and stays an integer, yet AndSet replaces it with the set.
  Value integer(9);
  integer.AndTuple(Kind(5));
  EXPECT_EQ(integer.GetType(), Value::kTypeInteger);
  integer.AndSet(none.AsSet());
  EXPECT_EQ(integer.GetType(), Value::kTypeSet);

  Value condition(two);
  condition.AndSet(none.AsSet());
  EXPECT_EQ(Describe(condition.AsCondition()), "{1 5} {2 5}");
  condition.AndTuple(Kind(6));
  EXPECT_EQ(Describe(condition.AsCondition()), "{1 5 6} {2 5 6}");
}

TEST_F(CompileContextTest, DisjunctionOfTwoTestsIsAConditionOfTwoSets) {
  Value value(Kind(100));
  value.Or(Value(Kind(101)));
  EXPECT_EQ(value.GetType(), Value::kTypeCondition);
  EXPECT_EQ(Describe(value.AsCondition()), "{100} {101}");
}

TEST_F(CompileContextTest, MarkOptionalFlagsTheTestsAtThePath) {
  Value value(Kind(100, Path({1, 2})));
  // The single tuple becomes a set of one, although its test is unchanged apart from the flag. The
  // string below has no tests and keeps its type.
  value.MarkOptional(Path({1, 2}), 1);
  EXPECT_EQ(value.GetType(), Value::kTypeSet);
  EXPECT_EQ(Describe(value.AsSet()), "{100@}");
  Value text(CRefString("x"));
  text.MarkOptional(Path({1}), 1);
  EXPECT_EQ(text.GetType(), Value::kTypeString);
}

TEST_F(CompileContextTest, AFailedConditionShowsInTheValuesStatus) {
  Value value(Kind(1));
  CCondition many;
  // Or leaves 1 + 200 = 201 sets, and the conjunction with 200 more would need 201 * 200 = 40200,
  // past the 32000 sets a condition holds. The value reports the failure of the condition inside
  // it.
  for (int i = 0; i < 200; ++i) many.AppendSet(Value(Kind(static_cast<int16_t>(i))).AsSet());
  value.Or(Value(many));
  value.AndCondition(many);
  EXPECT_EQ(value.GetStatus(), kStatusTooMany);
}

TEST_F(CompileContextTest, RulesAreAddedAndInsertedInOrder) {
  CCompileContext context;
  CIntermediateRule rule;
  rule.SetTag(5);
  // AddRule returns the tag of the rule it stored, which tells success from the 0 of a refused
  // rule.
  EXPECT_EQ(context.AddRule(rule), 5);
  rule.SetTag(6);
  context.AddRule(rule);
  rule.SetTag(7);
  context.InsertRuleAfter(0, rule);
  context.InsertRuleAfter(3, rule);  // past the count: nothing
  ASSERT_EQ(context.GetRuleCount(), 3u);
  EXPECT_EQ(context.GetRule(0).GetTag(), 5);
  EXPECT_EQ(context.GetRule(1).GetTag(), 7);
  EXPECT_EQ(context.GetRule(2).GetTag(), 6);
  // Reading past the end gives a rule with tag 0 instead of failing.
  EXPECT_EQ(context.GetRule(3).GetTag(), 0);

  CCompileContext empty;
  // An empty list has no rule 0 to insert behind, but index 0 is accepted there and the rule
  // becomes the first.
  empty.InsertRuleAfter(0, rule);
  EXPECT_EQ(empty.GetRuleCount(), 1u);
}

TEST_F(CompileContextTest, The32001stRuleIsRefused) {
  CRecordingMessageHook hook;
  CCompileContext context;
  CIntermediateRule rule;
  rule.SetTag(1);
  for (int i = 0; i < 32000; ++i) ASSERT_EQ(context.AddRule(rule), 1);
  EXPECT_EQ(context.GetStatus(), 0);
  // Going over the limit of 32000 empties the whole list and sets the status. The context stays
  // failed: a further AddRule returns 0 too, although the list is empty again.
  EXPECT_EQ(context.AddRule(rule), 0);
  EXPECT_EQ(context.GetStatus(), kStatusTooMany);
  EXPECT_EQ(context.GetRuleCount(), 0u);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Too many rules in intermediate"});
  EXPECT_EQ(context.AddRule(rule), 0);
}

TEST_F(CompileContextTest, OneOptionalNodeGivesTwoRulesWithTheNodeFirst) {
  Value pattern(Kind(100, Path({1})));
  pattern.AndTuple(Kind(101, Path({2})));
  pattern.AndTuple(Kind(102, Path({3})));
  pattern.MarkOptional(Path({2}), 1);
  CIntermediateRule rule;
  rule.SetCondition(pattern.AsCondition());
  CTuple move;
  move.SetOpcode(kOpMoveNode);
  move.SetPathA(Path({3}));
  CTupleSet actions;
  actions.Append(move);
  rule.SetActions(actions);
  CCompileContext context;
  context.AddRule(rule);
  // The rule with the node comes first, then the one without it. Dropping node 2 moves node 3 down
  // to 2, in the tests and in the actions alike, or the move would name a node that is gone.
  context.ExpandOptionalNodes();
  ASSERT_EQ(context.GetRuleCount(), 2u);
  EXPECT_EQ(Describe(context.GetRule(0).GetCondition()), "{100 101 102}");
  EXPECT_EQ(Describe(context.GetRule(1).GetCondition()), "{100 102}");
  EXPECT_EQ(Text(context.GetRule(1).GetCondition().Get(0).Get(1).GetPathA().Format()), "2");
  EXPECT_EQ(Text(context.GetRule(1).GetActions().Get(0).GetPathA().Format()), "2");
  EXPECT_EQ(Text(context.GetRule(0).GetActions().Get(0).GetPathA().Format()), "3");
}

TEST_F(CompileContextTest, TwoOptionalNodesGiveFourRulesInOrder) {
  Value pattern(Kind(100, Path({1})));
  pattern.AndTuple(Kind(101, Path({2})));
  pattern.AndTuple(Kind(102, Path({3})));
  pattern.MarkOptional(Path({1}), 1);
  pattern.MarkOptional(Path({3}), 1);
  CIntermediateRule rule;
  rule.SetCondition(pattern.AsCondition());
  CCompileContext context;
  context.AddRule(rule);
  // The first flagged node varies slowest: both nodes, node 1 alone, node 3 alone, neither. Test
  // 101 is not optional and stays in all four.
  context.ExpandOptionalNodes();
  ASSERT_EQ(context.GetRuleCount(), 4u);
  EXPECT_EQ(Describe(context.GetRule(0).GetCondition()), "{100 101 102}");
  EXPECT_EQ(Describe(context.GetRule(1).GetCondition()), "{100 101}");
  EXPECT_EQ(Describe(context.GetRule(2).GetCondition()), "{101 102}");
  EXPECT_EQ(Describe(context.GetRule(3).GetCondition()), "{101}");
}

TEST_F(CompileContextTest, TenOptionalNodesGiveTwoToTheTenRules) {
  Value pattern(Kind(0, Path({1})));
  for (uint8_t node = 2; node <= 10; ++node) pattern.AndTuple(Kind(node, Path({node})));
  for (uint8_t node = 1; node <= 10; ++node) pattern.MarkOptional(Path({node}), 1);
  CIntermediateRule rule;
  rule.SetCondition(pattern.AsCondition());
  CCompileContext context;
  context.AddRule(rule);
  context.ExpandOptionalNodes();
  EXPECT_EQ(context.GetRuleCount(), 1024u);
  EXPECT_EQ(context.GetStatus(), 0);
  // The last rule drops all ten nodes but keeps its one set, now without tests.
  EXPECT_EQ(context.GetRule(1023).GetCondition().Get(0).Count(), 0u);
  CPatternPath flagged;
  for (uint32_t i = 0; i < context.GetRuleCount(); ++i) {
    EXPECT_FALSE(context.GetRule(i).GetCondition().FindFlagged(flagged));
  }
}

TEST_F(CompileContextTest, FifteenOptionalNodesPassTheRuleCeilingAndEmptyTheList) {
  CRecordingMessageHook hook;
  Value pattern(Kind(0, Path({1})));
  for (uint8_t node = 2; node <= 15; ++node) pattern.AndTuple(Kind(node, Path({node})));
  for (uint8_t node = 1; node <= 15; ++node) pattern.MarkOptional(Path({node}), 1);
  CIntermediateRule rule;
  rule.SetCondition(pattern.AsCondition());
  CCompileContext context;
  context.AddRule(rule);
  // Each optional node doubles the rules, so 15 of them ask for 2^15 = 32768, more than 32000. No
  // part of the expansion is kept.
  context.ExpandOptionalNodes();
  EXPECT_EQ(context.GetStatus(), kStatusTooMany);
  EXPECT_EQ(context.GetRuleCount(), 0u);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Too many rules in intermediate"});
}

TEST_F(CompileContextTest, TheIteratorWalksEveryTestSkippingEmptySets) {
  CCondition condition;
  CTupleSet ab;
  ab.Append(Kind(1));
  ab.Append(Kind(2));
  CTupleSet c;
  c.Append(Kind(3));
  condition.AppendSet(ab);
  condition.AppendSet(CTupleSet());
  condition.AppendSet(c);
  CConditionIterator iterator{Value(condition)};
  std::vector<int> seen;
  CTuple tuple;
  while (iterator.Next(tuple)) seen.push_back(tuple.GetOperandA());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // At the end Next also clears the tuple it was given, and it returns false again until Reset
  // starts over from the first test.
  EXPECT_FALSE(tuple.HasBody());
  EXPECT_FALSE(iterator.Next(tuple));
  iterator.Reset();
  ASSERT_TRUE(iterator.Next(tuple));
  EXPECT_EQ(tuple.GetOperandA(), 1);

  CConditionIterator single{Value(Kind(9))};
  ASSERT_TRUE(single.Next(tuple));
  EXPECT_EQ(tuple.GetOperandA(), 9);
  EXPECT_FALSE(single.Next(tuple));
  CConditionIterator none{Value(4)};
  EXPECT_FALSE(none.Next(tuple));
}

}  // namespace compile_context_test
