#include "compiler/context/ParseValue.h"

#include <gtest/gtest.h>

#include <string>

#include "model/rules/image/OpcodeTable.h"
#include "support/RefStringText.h"

namespace parse_value_test {

using Value = compiler::CParseValue;

// A value of each of the kinds the parser builds, to be overwritten.
Value Previous(int kind) {
  CTuple test;
  test.SetOpcode(kOpGroupNode);
  test.SetOperandA(100);
  switch (kind) {
    case 0: {
      Value path(CObjectPath{});
      CObjectPath steps;
      steps.treePath.AddStep(kStepParent, 0, 0);
      path.MergeObjectPath(Value(steps));
      return path;
    }
    case 1: return Value(test);
    case 2: {
      Value set(test);
      set.AndTuple(test);
      return set;
    }
    default: {
      Value condition(test);
      condition.Or(Value(test));
      return condition;
    }
  }
}

// Taking a symbol's value in place must leave nothing of what the value
// held before: it reads exactly as the value built from the symbol's.
TEST(ParseValueTest, ASymbolValueTakenInPlaceReadsAsOneBuiltFromIt) {
  const ::CParseValue symbols[] = {::CParseValue(), ::CParseValue(1050), ::CParseValue(CRefString("Tense")),
                                   ::CParseValue(CRefString("12"))};
  for (const ::CParseValue& symbol : symbols) {
    const Value built(symbol);
    for (int kind = 0; kind < 4; ++kind) {
      Value value = Previous(kind);
      ASSERT_NE(value.GetType(), built.GetType());
      value.AssignSymbolValue(symbol);
      EXPECT_EQ(value.GetType(), built.GetType());
      EXPECT_EQ(value.GetStatus(), built.GetStatus());
      EXPECT_EQ(value.GetInteger(), built.GetInteger());
      EXPECT_EQ(Text(value.ToString()), Text(built.ToString()));
      EXPECT_TRUE(value.GetObjectPath().Equals(built.GetObjectPath()));
      EXPECT_EQ(value.AsCondition().Count(), built.AsCondition().Count());
      // Made an object path again, it starts from the empty path.
      value.MergeObjectPath(Value());
      EXPECT_TRUE(value.GetObjectPath().IsEmpty());
    }
  }
}

}  // namespace parse_value_test
