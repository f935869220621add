/*
 * Runs whole rule texts through the syntax check and compares the result, the message, the error
 * line and the order of the reductions. Check hands a kind and a text to CheckRuleText. The
 * parser's error state and flag are not part of the returned result, so a test reads them after
 * the check they belong to and before the next one. CTracingActions stands in for the grammar
 * actions while it lives, and CRecordingMessageHook gathers messages, so both are built before the
 * check they observe.
 */
#include "compiler/syntax/RuleParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuleSyntaxHelpers.h"
#include "compiler/syntax/CompilerMessages.h"
#include "compiler/syntax/RuleCheck.h"
#include "compiler/syntax/RuleGrammarTables.h"
#include "support/RecordingMessageHook.h"

namespace rule_parser_test {

// The state whose kernel is exactly these {production, dot} items; -1
// when none is.
int32_t StateWithKernel(const std::vector<std::pair<int, int>>& kernel) {
  for (int32_t s = 0; s < rule_grammar::kStateCount; ++s) {
    std::vector<std::pair<int, int>> items;
    // The items of state s run from kKernelStart[s] up to, but not including, kKernelStart[s + 1],
    // so the table needs one start entry past the last state.
    for (uint16_t i = rule_grammar::kKernelStart[s]; i < rule_grammar::kKernelStart[s + 1]; ++i) {
      items.emplace_back(rule_grammar::kKernelItems[i].production, rule_grammar::kKernelItems[i].dot);
    }
    // Vectors compare element by element, so the caller must list the items in the table's order,
    // and a state with one item more is no match.
    if (items == kernel) return s;
  }
  return -1;
}

SRuleCheck Check(int32_t kind, const std::string& text) {
  return CheckRuleText(kind, CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size())));
}

std::string SyntaxError(int32_t state) {
  return "syntax error: " + Text(GetCompilerMessageText(state));
}

TEST(RuleParserTest, AcceptsTheEmptyProcedureOfEveryKind) {
  // An empty text passes for 99 as well, a kind outside the run of 10 to 16.
  for (int32_t kind : {10, 11, 12, 13, 14, 15, 16, 99}) {
    const SRuleCheck check = Check(kind, "");
    EXPECT_EQ(check.result, 0) << kind;
    EXPECT_FALSE(check.failed) << kind;
    EXPECT_EQ(Text(check.message), "") << kind;
  }
}

TEST(RuleParserTest, AcceptsEachKindOfProcedure) {
  const std::pair<int32_t, const char*> cases[] = {
      {10, "Helper();\nCallKeyedRules(3);"},
      {12, "<Word == \"a\"> / <NodeType NounPhrase> {ALL} \\ ==> <1 Tense = TNS_Present> ;"},
      {13, "[CurNode.Parent.1. Trans[First].CPair[2].Target. HasAttr NonGrammatical] ==> "
           "if { IsQuestion == 1 } <1> else { [1 SetPrimary(2)] };"},
      {14, "<As Nominal AgreesWith 1.2 As Verbal> <IsParticleOf 2> ==> AddGroup(NounPhrase, 1, 2) "
           "/ AddPunct(Comma) \\ AddTargetWord(\"x\", NonGrammatical);"},
      {15, "\"run\" Obj(1, IsQuestion != 0) ==> \"ran\" AddObj(1, \"a\", \"b\") Make(1, 2) "
           "Delete(3) VerbAction(InflectVerb());"},
  };
  CRecordingMessageHook hook;
  for (const auto& [kind, text] : cases) {
    const SRuleCheck check = Check(kind, text);
    EXPECT_FALSE(check.failed) << text << ": " << Text(check.message) << " line " << check.line;
  }
}

// The precedence is the reverse of C's: a && b || c groups as (a&(b|c)), where C would read
// ((a&b)|c). Only parentheses make a group on the right, as the last case shows.
TEST(RuleParserTest, OrBindsTighterThanAndAndBothGroupFromTheLeft) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\" && Word == \"b\" || Word == \"c", "(a&(b|c))"},
      {"a\" || Word == \"b\" && Word == \"c", "((a|b)&c)"},
      {"a\" && Word == \"b\" && Word == \"c", "((a&b)&c)"},
      {"a\" || Word == \"b\" || Word == \"c", "((a|b)|c)"},
      {"a\" && (Word == \"b\" && Word == \"c\")", "(a&(b&c))"},
  };
  for (const auto& [condition, grouping] : cases) {
    // A new object for each case, since its constructor installs it and grouping keeps the text of
    // the last node test it saw.
    CTracingActions actions;
    // The case text starts inside the first quoted string, whose opening quote is added here.
    const SRuleCheck check = Check(12, std::string("<Word == \"") + condition + "\"> ==> <1>;");
    EXPECT_FALSE(check.failed) << condition << ": " << Text(check.message);
    EXPECT_EQ(actions.grouping, grouping) << condition;
  }
}

TEST(RuleParserTest, ReducesInTheOrderOfTheGrammar) {
  CTracingActions actions;
  // The trace means nothing when the parse fails, so the test stops here in that case. Reductions
  // run from the bottom up, which is why production 1, the whole source, comes last in the list.
  ASSERT_FALSE(Check(10, "A();").failed);
  // SourceStart, the empty lists, the statement, the procedure, the list.
  const std::vector<int32_t> expected = {2, 4, 31, 32, 30, 29, 6, 3, 1};
  EXPECT_EQ(actions.trace, expected);
}

// RefAttr is a registered keyword with a token class of its own, yet the parser accepts it in none
// of these places: as a test, an action, a whole text, a call name, or after a pattern or an
// action.
TEST(RuleParserTest, RefAttrIsASyntaxErrorWhereverItStands) {
  const std::pair<int32_t, const char*> cases[] = {
      {12, "<RefAttr> ==> <1>;"},          {12, "<Word == 1> ==> <1 RefAttr>;"},
      {12, "RefAttr"},                     {10, "RefAttr();"},
      {15, "\"a\" RefAttr(1) ==> \"b\";"}, {12, "<Word == 1> ==> <1> RefAttr;"},
  };
  for (const auto& [kind, text] : cases) {
    const SRuleCheck check = Check(kind, text);
    EXPECT_EQ(check.result, 1) << text;
    EXPECT_EQ(Text(check.message), SyntaxError(RuleParseErrorState())) << text;
    EXPECT_EQ(Text(check.message).rfind("syntax error: ", 0), 0u) << text;
  }
}

TEST(RuleParserTest, ReportsTheStateReachedByTheDefaultReduction) {
  // After the node test the parser reduces it to a pattern node without
  // looking, and only the pattern's state finds that ';' cannot follow.
  const SRuleCheck check = Check(12, "<Word == 1> ;");
  // The state is looked up by its kernel, so the test does not depend on how the tables number the
  // states.
  const int32_t patternState = StateWithKernel({{41, 2}, {43, 1}});
  // Rules out -1, the answer for a kernel that no state has, before the number is compared.
  ASSERT_GT(patternState, 0);
  EXPECT_EQ(RuleParseErrorState(), patternState);
  // This kernel has the dot after the first symbol of productions 45 to 48, the state before the
  // default reduction; the error must not be reported from there.
  EXPECT_NE(StateWithKernel({{45, 1}, {46, 1}, {47, 1}, {48, 1}}), patternState);
  EXPECT_EQ(Text(check.message), SyntaxError(patternState));
  EXPECT_EQ(RuleParseErrorFlag(), 1);
}

// Lines count from 0 and leave out the header lines that the wrapper puts before the text. In the
// last case the breaks after the line comment, inside the block comment and the two after == make
// 4.
TEST(RuleParserTest, CountsErrorLinesInTheUsersText) {
  const std::pair<const char*, int32_t> cases[] = {
      {"<Word == 1> ;", 0},
      {"<Word == 1>\n==> <1>;\n;", 2},
      {"// a comment\n/* two\nlines */ <Word ==\n\n 1> ==> <1>; )", 4},
  };
  for (const auto& [text, line] : cases) {
    const SRuleCheck check = Check(12, text);
    EXPECT_TRUE(check.failed) << text;
    EXPECT_EQ(check.line, line) << text;
  }
}

TEST(RuleParserTest, DeepNestingEndsWithTheStackOverflowText) {
  for (const std::string& open : {std::string(200, '('), std::string(200, '!')}) {
    // Each ( needs its partner, while ! has none. Both keep the stack growing, because nothing can
    // be reduced before the innermost test is read.
    const std::string close = open[0] == '(' ? std::string(200, ')') : "";
    const SRuleCheck check = Check(12, "<" + open + "Word == 1" + close + "> ==> <1>;");
    EXPECT_EQ(check.result, 1);
    EXPECT_EQ(Text(check.message).rfind("pcyacc internal stack overflow: ", 0), 0u)
        << Text(check.message);
  }
  // 150 levels still fit.
  EXPECT_FALSE(Check(12, "<" + std::string(150, '(') + "Word == 1" + std::string(150, ')') +
                                     "> ==> <1>;").failed);
}

TEST(RuleParserTest, TheFirstMessageOfACompileIsKept) {
  // The name has 130 characters, and the message keeps the first 128 of them. The scanner's text
  // stays in place although the parse fails after it.
  const SRuleCheck overflow = Check(12, "<" + std::string(130, 'a') + "> ==> <1>;");
  EXPECT_EQ(overflow.result, 1);
  EXPECT_EQ(Text(overflow.message),
            "pclex input buffer overflowed: more than 127 characters in one string, name or number: " +
                std::string(128, 'a'));
  // 4294967297 is 2^32 + 1 and would wrap to 1, a valid node number, in 32 bits; the message shows
  // that it is refused instead. One line break stands before it, so the line is 1.
  const SRuleCheck number = Check(12, "<Word == 1>\n==> <4294967297>;");
  EXPECT_EQ(Text(number.message), "number too large: 4294967297");
  EXPECT_EQ(number.line, 1);
  // A new compile starts without the old message.
  EXPECT_FALSE(Check(12, "").failed);
  EXPECT_EQ(Text(RuleCompileErrorText()), "");
}

TEST(RuleParserTest, StrayCharactersAreReportedAndSkipped) {
  CRecordingMessageHook hook;
  // The # is dropped between > and ==>, so the parser sees a complete rule and accepts it.
  EXPECT_FALSE(Check(12, "<Word == 1> # ==> <1>;").failed);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Error in lex\n"});
}

TEST(RuleParserTest, TracingNamesTheTracedProductions) {
  CRecordingMessageHook hook;
  RuleTraceSwitch() = 1;
  const bool failed = Check(12, "<Word == 1> ==> <1>;").failed;
  // The switch is global, so it is turned off before the first expectation, and later tests run
  // without tracing.
  RuleTraceSwitch() = 0;
  EXPECT_FALSE(failed);
  std::vector<std::string> reductions;
  for (const std::string& message : hook.Messages()) {
    // Tracing also reports each symbol recognized; rfind with position 0 matches only at the start
    // of a message, which leaves the reductions.
    if (message.rfind("recognizing symbol", 0) != 0) reductions.push_back(message);
  }
  const std::vector<std::string> expected = {"startRule\n", "Test--AttrTest\n",
                                             "UnaryTestExpression\n", "NodeTest\n",
                                             "RuleProcedure\n"};
  EXPECT_EQ(reductions, expected);
}

}  // namespace rule_parser_test
