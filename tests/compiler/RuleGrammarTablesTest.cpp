/*
 * Pins the parser's generated tables to known numbers, so that a regenerated table with other
 * state or production numbers is noticed. Two helpers cut one state's entries out of the flat
 * arrays: the items that define the state, and its actions by token. The tests combine these with
 * the default actions, which apply when no listed token matches, and with the length and left side
 * of the productions.
 */
#include "compiler/syntax/RuleGrammarTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/rules/TokenClasses.h"

namespace rule_grammar_tables_test {

using CKernel = std::vector<std::pair<int, int>>;

// A state's items run from its own start index up to the start of the next state, so the last
// state needs one more start entry behind it. Each pair is a production and the number of its
// symbols already read.
CKernel KernelOf(int32_t state) {
  CKernel kernel;
  for (uint16_t i = rule_grammar::kKernelStart[state]; i < rule_grammar::kKernelStart[state + 1]; ++i) {
    kernel.emplace_back(rule_grammar::kKernelItems[i].production, rule_grammar::kKernelItems[i].dot);
  }
  return kernel;
}

// Uses the same start-index scheme as KernelOf. A positive action is a shift; a negative one
// reduces by the production of that number, so -71 reduces by 71.
std::vector<std::pair<int, int>> ActionsOf(int32_t state) {
  std::vector<std::pair<int, int>> actions;
  for (uint16_t i = rule_grammar::kActionStart[state]; i < rule_grammar::kActionStart[state + 1]; ++i) {
    actions.emplace_back(rule_grammar::kActions[i].token, rule_grammar::kActions[i].action);
  }
  return actions;
}

// The state numbers are what the syntax-error texts are chosen by.
TEST(RuleGrammarTablesTest, NumberTheStatesAsTheErrorTextsExpect) {
  EXPECT_EQ(rule_grammar::kStateCount, 356);
  const std::pair<int32_t, CKernel> cases[] = {
      {0, {{0, 0}}},
      {1, {{0, 1}}},
      {2, {{1, 1}}},
      {3, {{1, 2}, {3, 1}}},
      {4, {{3, 2}}},
      {5, {{5, 1}}},
      {100, {{60, 2}}},
      {117, {{70, 2}, {71, 2}}},
      {153, {{54, 1}, {54, 3}, {55, 1}}},
      {154, {{54, 1}, {55, 1}, {55, 3}}},
      {200, {{49, 3}}},
      {300, {{92, 3}}},
      {355, {{156, 10}}},
  };
  // The vectors are compared whole, so the order of the items counts too.
  for (const auto& [state, kernel] : cases) EXPECT_EQ(KernelOf(state), kernel) << state;
}

TEST(RuleGrammarTablesTest, HalveTheStatesIntoReducingAndFailingOnes) {
  int withoutCompleted = 0;
  for (int32_t s = 0; s < rule_grammar::kStateCount; ++s) {
    // A state with a completed production reduces by default.
    if (rule_grammar::kDefaultActions[s] <= 0) ++withoutCompleted;
  }
  // The remaining 356 - 168 = 188 states have a positive default, the production to reduce by.
  EXPECT_EQ(withoutCompleted, 168);
  EXPECT_EQ(rule_grammar::kDefaultActions[1], rule_grammar::kDefaultAccept);
}

TEST(RuleGrammarTablesTest, LookAtTheTokenOnlyWhereTheGrammarNeedsIt) {
  // State 117 reduces a node reference before NodeType and PunctType, and
  // an empty Trans selector before anything else.
  const std::vector<std::pair<int, int>> state117 = ActionsOf(117);
  // 84 is not among the state's items, 70 and 71: an empty production is complete before anything
  // is read, so it never shows up in a kernel.
  EXPECT_EQ(rule_grammar::kDefaultActions[117], 84);
  EXPECT_NE(std::find(state117.begin(), state117.end(), std::make_pair(int{kTokNodeType}, -71)),
            state117.end());
  EXPECT_NE(std::find(state117.begin(), state117.end(), std::make_pair(int{kTokPunctType}, -71)),
            state117.end());
  // "&&" then "||": shift; "&&" after "&&": reduce. Nothing shifts after "||".
  const std::vector<std::pair<int, int>> state153 = ActionsOf(153);
  ASSERT_EQ(state153.size(), 1u);
  EXPECT_EQ(state153[0].first, kTokOr);
  EXPECT_EQ(rule_grammar::kDefaultActions[153], 54);
  EXPECT_TRUE(ActionsOf(154).empty());
  EXPECT_EQ(rule_grammar::kDefaultActions[154], 55);
  // Only state 117 chooses its reduction by the token.
  for (int32_t s = 0; s < rule_grammar::kStateCount; ++s) {
    // Everywhere else a listed action must be a shift, leaving reductions to the default.
    if (s == 117) continue;
    for (const auto& [token, action] : ActionsOf(s)) EXPECT_GT(action, 0) << s << " " << token;
  }
}

TEST(RuleGrammarTablesTest, HoldEveryProductionWithItsLength) {
  EXPECT_EQ(rule_grammar::kProductionCount, 170);
  // The length is the number of symbols a reduction takes off the stack, 0 for an empty
  // production. It agrees with the kernels above: state 355 holds production 156 at position 10,
  // its full length.
  const std::pair<int, int> lengths[] = {{0, 2}, {1, 2}, {2, 0}, {8, 7}, {24, 10}, {117, 9},
                                         {156, 10}, {169, 1}};
  for (const auto& [production, length] : lengths) {
    EXPECT_EQ(rule_grammar::kProductions[production].length, length) << production;
  }
  EXPECT_STREQ(rule_grammar::kNonterminalNames[rule_grammar::kProductions[1].lhs], "RuleSource");
  EXPECT_STREQ(rule_grammar::kNonterminalNames[rule_grammar::kProductions[169].lhs], "SimpleValue");
}

}  // namespace rule_grammar_tables_test
