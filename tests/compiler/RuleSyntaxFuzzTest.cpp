// Random and mutated rule texts through the scanner and the parser: every
// input ends with acceptance or with one error, its line inside the text,
// and nothing reads or writes past a buffer (the sanitizer builds check).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/core/MessageHook.h"
#include "compiler/syntax/RuleCheck.h"
#include "compiler/syntax/RuleParser.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/RuleSymbolTable.h"

namespace rule_syntax_fuzz_test {

// Well-formed texts for several rule kinds. Mutate starts from one of them, so that many inputs
// get deep into the grammar before they fail.
const char* const kSeeds[] = {
    "<Word == \"a\"> / <NodeType NounPhrase> {ALL} \\ ==> <1 Tense = TNS_Present> ;",
    "[CurNode.Parent.1. Trans[First].CPair[2].Target. HasAttr NonGrammatical] ==> "
    "if { IsQuestion == 1 } <1> else { [1 SetPrimary(2)] };",
    "<As Nominal AgreesWith 1.2 As Verbal> <IsParticleOf 2> ==> AddGroup(NounPhrase, 1, 2) "
    "/ AddPunct(Comma) \\ AddTargetWord(\"x\", NonGrammatical);",
    "\"run\" Obj(1, IsQuestion != 0) ==> \"ran\" AddObj(1, \"a\", \"b\") Make(1, 2) Delete(3);",
    "<!(Word == 1 || Tense == 2) && Value(NonGrammatical + \"x\") == 3> ==> <1 Mood = Node(2).Tense>;",
    "Helper();\nCallKeyedRules(3); // done\n/* block\n comment */",
    "<Primary. IsAttr NonGrammatical + Animate> ==> <1 Guess NonGrammatical 3 ChangeWord \"s~233\">;",
};

// Pieces that open or close something, stand at a limit or are refused, so that random sequences
// leave strings, comments and brackets open.
const char* const kFragments[] = {
    "==>", "&&", "||", "(", ")", "<", ">", "[", "]", "{", "}", "\"", "\\", "/", "/*", "*/", "//",
    "\n", ";", ",", ".", "~233", "RefAttr", "{ALL}", "Word", "==", "!=", "!", "1", "2147483648",
    "Node(", "CurNode.", "Trans[", "if {", "else {", "VERBFRAME", "Procedure", "#", " ",
};

int gMessages = 0;
// Takes the scanner's messages during the runs, where stray characters turn up in great numbers.
// The hook is a plain function, so its counter is a global.
void CountMessage(const char*) { ++gMessages; }

// Holds the random source and the message hook for both runs. GoogleTest builds a new fixture for
// each test, so each starts from the same seed whatever ran before it.
class RuleSyntaxFuzzTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The raw run opens its own symbol scope without registering keywords; entered here, before
    // that scope, they stay in the table for every text.
    CRuleSymbolTable::RegisterKeywords();
    previousHook_ = SetMessageHook(CountMessage);
  }
  void TearDown() override { SetMessageHook(previousHook_); }

  // Makes one to four random changes to the text, each working on the outcome of the one before.
  std::string Mutate(std::string text) {
    const int mutations = 1 + static_cast<int>(random_() % 4);
    for (int m = 0; m < mutations; ++m) {
      // The position may equal the length, which insert, erase and substr all accept as the end of
      // the text.
      const size_t at = text.empty() ? 0 : random_() % (text.size() + 1);
      switch (random_() % 6) {
        // Any byte may come, including zero and those from 128 up.
        case 0: text.insert(at, 1, static_cast<char>(random_() % 256)); break;
        case 1: text.erase(at, random_() % 8); break;
        case 2: text.insert(at, kFragments[random_() % std::size(kFragments)]); break;
        case 3: text.insert(at, text.substr(at, random_() % 40)); break;
        // Up to 299 equal characters, enough to pass both the 127-character token limit and the
        // nesting depth at which the parser's stack overflows.
        case 4: text.insert(at, std::string(random_() % 300, "(!a1 /"[random_() % 6])); break;
        default: text += kSeeds[random_() % std::size(kSeeds)]; break;
      }
    }
    return text;
  }

  // Joins 0 to 29 fragments, so the empty text is among the inputs.
  std::string Random() {
    std::string text;
    const int pieces = static_cast<int>(random_() % 30);
    for (int i = 0; i < pieces; ++i) text += kFragments[random_() % std::size(kFragments)];
    return text;
  }

  std::string Next(int i) {
    // Every fourth text is pure fragments; the others are changed seeds.
    if (i % 4 == 0) return Random();
    return Mutate(kSeeds[random_() % std::size(kSeeds)]);
  }

  // The fixed seed makes a failing text come back on the next run.
  std::mt19937 random_{20261215};
  MessageHookFn previousHook_ = nullptr;
};

int32_t CountLines(const std::string& text) {
  return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(RuleSyntaxFuzzTest, EveryCompiledTextEndsAcceptedOrWithOneLinedError) {
  const int32_t kinds[] = {10, 12, 13, 14, 15, 16};
  int accepted = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::string text = Next(i);
    const SRuleCheck check =
        CheckRuleText(kinds[i % 6], CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size())));
    if (!check.failed) {
      ++accepted;
      // Acceptance must leave no message behind, not even from an earlier text in the loop.
      ASSERT_EQ(check.message.GetLength(), 0u) << text;
      continue;
    }
    ASSERT_NE(check.message.GetLength(), 0u) << text;
    ASSERT_GE(check.line, 0) << text;
    // An error found at the end of the input stands on the wrapper's
    // closing lines, up to two past the user's last line.
    ASSERT_LE(check.line, CountLines(text) + 2) << text;
  }
  // The seeds and small changes of them do parse.
  EXPECT_GT(accepted, 1000);
}

TEST_F(RuleSyntaxFuzzTest, EveryRawByteStreamEndsAcceptedOrWithOneLinedError) {
  for (int i = 0; i < 100000; ++i) {
    std::string text = Next(i);
    // Half of the texts get a procedure header and braces, so that the parser reaches the body;
    // the rest arrive bare.
    if (i % 2 == 0) text = std::string("DepthTraverse X()\n{\n") + text + "\n}\n";
    // Drops the names of each text at the end of its turn, so the symbol table does not grow over
    // 100000 texts.
    const CRuleSymbolScope scope;
    // The source is set first, then the scanner is reset, and only then does the parser read.
    SetRuleSourceText(CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size())));
    ResetRuleScanner();
    const int32_t result = ParseRuleSource();
    if (result == 0) {
      ASSERT_EQ(RuleParseErrorFlag(), 0) << text;
      continue;
    }
    ASSERT_EQ(result, 1) << text;
    ASSERT_EQ(RuleParseErrorFlag(), 1) << text;
    ASSERT_NE(RuleCompileErrorText().GetLength(), 0u) << text;
    // This text is scanned without a wrapper, so the bound is its own number of line breaks, with
    // no allowance of two.
    ASSERT_LE(RuleParseErrorLine(), static_cast<uint32_t>(CountLines(text))) << text;
  }
  SetRuleSourceText(CRefString());
}

}  // namespace rule_syntax_fuzz_test
