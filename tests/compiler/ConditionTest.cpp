/*
 * Checks how conditions are joined, negated and edited, where a condition is a list of alternative
 * sets and a set holds when all its tests do. Small helpers build conditions from nested lists and
 * turn the result into a string, so the order of sets and tests is compared along with their
 * content. The later tests drive conditions into their limits and into a failed allocation, where
 * a condition that fails itself ends up empty with a status.
 */
#include "compiler/conditions/Condition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/rules/CompilerStatus.h"
#include "model/rules/image/OpcodeTable.h"
#include "support/RecordingMessageHook.h"

namespace condition_test {

// Tests told apart by their node kind: a test "n" is GroupNode n on node 1,
// "not n" its opposite.
CTuple Kind(int16_t kind) {
  CTuple tuple;
  tuple.SetOpcode(kOpGroupNode);
  tuple.SetPathA(CPatternPath());
  tuple.SetOperandA(kind);
  return tuple;
}

CTuple Not(int16_t kind) {
  // Negate changes the opcode and not the operand, which is why Describe can mark the test by its
  // opcode and still print the kind.
  CTuple tuple = Kind(kind);
  tuple.Negate();
  return tuple;
}

CTupleSet Set(const std::vector<CTuple>& tuples) {
  CTupleSet set;
  for (const CTuple& tuple : tuples) set.Append(tuple);
  return set;
}

CCondition Condition(const std::vector<std::vector<CTuple>>& sets) {
  CCondition condition;
  // An empty inner list becomes a set without tests, which still counts as a set.
  for (const std::vector<CTuple>& set : sets) condition.AppendSet(Set(set));
  return condition;
}

// "{100 101} {!100}": each set's tests by node kind, negated ones with '!'.
std::string Describe(const CCondition& condition) {
  std::string text;
  for (uint32_t i = 0; i < condition.Count(); ++i) {
    const CTupleSet set = condition.Get(i);
    text += i == 0 ? "{" : " {";
    for (uint32_t j = 0; j < set.Count(); ++j) {
      const CTuple tuple = set.Get(j);
      if (j != 0) text += ' ';
      if (tuple.GetOpcode() == kOpNotGroupNode) text += '!';
      text += std::to_string(tuple.GetOperandA());
    }
    text += '}';
  }
  return text;
}

class ConditionTest : public ::testing::Test {
 protected:
  // The allocation failure test leaves its setting armed, so it is switched off here for the next
  // test.
  void TearDown() override { CAllocationFailures::Arm(kCompilerAllocations, 0); }
};

const int16_t a = 100;
const int16_t b = 101;
const int16_t c = 102;

TEST_F(ConditionTest, ConjunctionIsTheCrossProductInOrder) {
  CCondition condition = Condition({{Kind(a)}});
  condition.AndCondition(Condition({{Kind(b)}, {Kind(c)}}));
  EXPECT_EQ(Describe(condition), "{100 101} {100 102}");

  CCondition empty;
  // A condition without sets is neutral on either side: it takes over the other operand, or leaves
  // it unchanged.
  empty.AndCondition(Condition({{Kind(b)}, {Kind(c)}}));
  EXPECT_EQ(Describe(empty), "{101} {102}");
  empty.AndCondition(CCondition());
  EXPECT_EQ(Describe(empty), "{101} {102}");

  CCondition twice = Condition({{Kind(a)}, {Kind(b)}});
  // Here the argument is the object being changed, so both operands must be read before the old
  // sets go. 2 * 2 sets give 4, repeats included.
  twice.AndCondition(twice);
  EXPECT_EQ(Describe(twice), "{100 100} {100 101} {101 100} {101 101}");
}

TEST_F(ConditionTest, AndTupleAndOr) {
  CCondition condition;
  condition.AndTuple(Kind(a));
  EXPECT_EQ(Describe(condition), "{100}");
  condition.OrCondition(Condition({{Kind(b)}}));
  condition.AndTuple(Kind(c));
  EXPECT_EQ(Describe(condition), "{100 102} {101 102}");
}

TEST_F(ConditionTest, ACopyIsNotChangedByTheOriginal) {
  CCondition original = Condition({{Kind(a)}});
  const CCondition copy = original;
  original.AndTuple(Kind(b));
  EXPECT_EQ(Describe(copy), "{100}");
  EXPECT_EQ(Describe(original), "{100 101}");
}

TEST_F(ConditionTest, NegationByDeMorgan) {
  struct SCase {
    CCondition condition;
    std::string negated;
  };
  // Negation amounts to picking one opposite test from each set. For {100 101} {100 102} the
  // choices are !100 !100, !100 !102, !101 !100 and !101 !102; those with !100 are covered by
  // {!100} alone, so two sets remain. A set without tests offers nothing to pick, so no set comes
  // out.
  const SCase cases[] = {
      {Condition({{Kind(a), Kind(b)}}), "{!100} {!101}"},
      {Condition({{Kind(a)}, {Kind(b)}}), "{!100 !101}"},
      {Condition({{Kind(a), Kind(b)}, {Kind(a), Kind(c)}}), "{!100} {!101 !102}"},
      {Condition({{Kind(a)}, {}}), ""},
      {Condition({{Not(a)}}), "{100}"},
      {CCondition(), ""},
  };
  for (const SCase& c : cases) {
    CCondition condition = c.condition;
    condition.Negate();
    EXPECT_EQ(Describe(condition), c.negated);
    EXPECT_EQ(condition.GetStatus(), 0);
  }
}

TEST_F(ConditionTest, NegationKeepsActionsAndTestsWithoutOpposite) {
  CTuple action;
  action.SetOpcode(kOpSetAttr);
  CTuple noOpposite;
  noOpposite.SetOpcode(30);
  CCondition condition = Condition({{action, noOpposite}});
  // Neither tuple has an opposite, so both stay as they are, but the one set still splits into
  // two.
  condition.Negate();
  ASSERT_EQ(condition.Count(), 2u);
  EXPECT_TRUE(condition.Get(0).Get(0).Equals(action));
  EXPECT_TRUE(condition.Get(1).Get(0).Equals(noOpposite));
}

TEST_F(ConditionTest, The32001stSetIsRefused) {
  CRecordingMessageHook hook;
  CCondition condition;
  const CTupleSet set = Set({Kind(a)});
  for (int i = 0; i < 32000; ++i) condition.AppendSet(set);
  EXPECT_EQ(condition.Count(), 32000u);
  EXPECT_EQ(condition.GetStatus(), 0);
  condition.AppendSet(set);
  EXPECT_EQ(condition.Count(), 0u);
  EXPECT_EQ(condition.GetStatus(), kStatusTooMany);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Too many tuple sets"});
  // On a fresh empty condition AndTuple would give one set; after the failure it gives none.
  condition.AndTuple(Kind(b));  // stays failed
  EXPECT_EQ(condition.Count(), 0u);
}

TEST_F(ConditionTest, AConjunctionPastTheCeilingIsRefusedBeforeItIsBuilt) {
  CRecordingMessageHook hook;
  CCondition left;
  CCondition right;
  for (int i = 0; i < 200; ++i) {
    left.AppendSet(Set({Kind(static_cast<int16_t>(i))}));
    right.AppendSet(Set({Kind(static_cast<int16_t>(1000 + i))}));
  }
  CCondition fits = left;
  fits.AndCondition(Condition({{Kind(a)}, {Kind(b)}}));
  EXPECT_EQ(fits.Count(), 400u);
  // 200 * 200 = 40000 sets is over 32000, while the 200 * 2 = 400 above fits.
  left.AndCondition(right);
  EXPECT_EQ(left.Count(), 0u);
  EXPECT_EQ(left.GetStatus(), kStatusTooMany);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Too many tuple sets"});
}

TEST_F(ConditionTest, ANegationPastTheCeilingIsRefusedAtOnce) {
  CRecordingMessageHook hook;
  // 40 disjuncts of two tests: 2^40 choices.
  CCondition condition;
  // The kinds 0 to 79 are all different, so no choice covers another and the count cannot shrink.
  for (int16_t i = 0; i < 40; ++i) condition.AppendSet(Set({Kind(i), Kind(static_cast<int16_t>(i + 40))}));
  condition.Negate();
  EXPECT_EQ(condition.Count(), 0u);
  EXPECT_EQ(condition.GetStatus(), kStatusTooMany);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Too many tuple sets"});
}

TEST_F(ConditionTest, AFailedSetShowsInTheConditionsStatus) {
  CCondition condition = Condition({{Kind(a)}});
  CTupleSet set = condition.Get(0);
  for (int i = 0; i < 48000; ++i) set.Append(Kind(b));
  // The set fails by its own size, and the condition reports that status but keeps its count of 1.
  condition.SetAt(0, set);
  EXPECT_EQ(condition.GetStatus(), kStatusTooMany);
  EXPECT_EQ(condition.Count(), 1u);
}

TEST_F(ConditionTest, FailedAllocationEmptiesTheConditionWithStatus3000) {
  CCondition condition = Condition({{Kind(a)}, {Kind(b)}});
  CAllocationFailures::Arm(kCompilerAllocations, 1);
  condition.Negate();
  EXPECT_EQ(condition.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(condition.Count(), 0u);
}

TEST_F(ConditionTest, FlagsAndNodeRemovalReachEverySet) {
  CTuple second = Kind(b);
  second.SetPathA(CPatternPath::FromSteps(std::vector<uint8_t>{1, 2}.data(), 2));
  CCondition condition = Condition({{Kind(a)}, {Kind(a), second}});
  CPatternPath found;
  EXPECT_FALSE(condition.FindFlagged(found));
  condition.SetFlagAt(second.GetPathA(), 1);
  ASSERT_TRUE(condition.FindFlagged(found));
  EXPECT_TRUE(found.Equals(second.GetPathA()));
  // The second set loses its test on 1.2 and then equals the first, and both stay: removal does
  // not merge equal sets.
  condition.RemoveNode(second.GetPathA());
  EXPECT_EQ(Describe(condition), "{100} {100}");
}

}  // namespace condition_test
