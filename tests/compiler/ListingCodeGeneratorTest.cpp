/*
 * Checks the code generator through the listing it writes and the instructions it produces.
 * CompileListed compiles a rule text with a listing file attached and returns both results. Rules
 * makes rule sets of a chosen size, so tests can steer how entries are split into blocks and push
 * the code over its limit. The tests then look for fixed phrases in the listing and for opcodes
 * and jump targets in the code.
 */
#include "compiler/codegen/ListingCodeGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RuleCompileHelpers.h"
#include "support/ScratchDir.h"

namespace listing_code_generator_test {

using rule_compile_helpers::CInstruction;
using rule_compile_helpers::CompileText;
using rule_compile_helpers::SCompiled;
using rule_compile_helpers::StartsWith;

// A compile with a listing, and the listing's text.
struct SListed {
  SCompiled compiled;
  std::string listing;
};

SListed CompileListed(int32_t kind, const std::string& text) {
  CScratchDir scratch;
  SListed listed;
  const std::string path = scratch.FilePathText("listing.txt");
  {
    // The inner scope destroys the stream before the file is read back, so nothing is still
    // waiting to be written.
    std::unique_ptr<CTextStream> stream(CreateTextStreamByRole(1, CRefString(path.c_str()), 't', 0));
    EXPECT_NE(stream, nullptr);
    listed.compiled = CompileText(kind, text, 1, stream.get());
  }
  // The text is copied out here because the scratch directory object lives only as long as this
  // function.
  listed.listing = scratch.ReadFile("listing.txt");
  return listed;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search goes on one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string Rules(int count, const std::string& production = "<1>") {
  std::string text;
  // Each rule tests Word against its own number, so no two conditions in the set are equal.
  for (int i = 0; i < count; ++i) text += "<Word == " + std::to_string(i) + "> ==> " + production + ";\n";
  return text;
}

// The operand is a little-endian 16-bit offset counted from the start of the code, so it compares
// directly with OffsetOf.
uint32_t Target(const CInstruction& jump) { return jump[1] | (jump[2] << 8u); }

TEST(ListingCodeGeneratorTest, OneRuleIsOneDecision) {
  const SListed listed = CompileListed(12, "<Word == 1> ==> <1>;");
  ASSERT_EQ(listed.compiled.error, "");
  const auto& code = listed.compiled.code;
  // The test, then the jump to the false branch.
  ASSERT_GE(code.size(), 8u);
  EXPECT_EQ(code[0][0], 176);
  EXPECT_EQ(code[1][0], kOpPushConstant);
  EXPECT_EQ(code[2][0], 203);
  EXPECT_EQ(code[3][0], kOpJumpIfFalse);
  // The true branch: the rule is proven and goes to its production.
  EXPECT_EQ(code[4], (CInstruction{211, 0, 0}));
  EXPECT_EQ(code[5][0], kOpJumpIfTrue);
  // The first SetNodeRack marks where the production starts. The search can run off the end, so
  // the index is checked before it is used.
  size_t production = 0;
  while (production < code.size() && code[production][0] != kOpSetNodeRack) ++production;
  ASSERT_LT(production, code.size());
  EXPECT_EQ(Target(code[5]), listed.compiled.OffsetOf(production));
  EXPECT_NE(listed.listing.find(") then goto PatternBranch_100\r\n"), std::string::npos) << listed.listing;
  EXPECT_NE(listed.listing.find("PatternBranch_101:\r\n"), std::string::npos);
  EXPECT_NE(listed.listing.find("    Successful rule:0\r\n"), std::string::npos);
  EXPECT_NE(listed.listing.find("Rule #0\r\n    Pattern #0\r\n        1."), std::string::npos);
}

TEST(ListingCodeGeneratorTest, FortyEntriesMakeBlocksOf32And8) {
  const SListed listed = CompileListed(12, Rules(40));
  ASSERT_EQ(listed.compiled.error, "");
  EXPECT_NE(listed.listing.find("Finished Block from 0 to 32\r\n"), std::string::npos);
  // The second block holds the eight rules 32 to 39, but the listing prints its nominal end, 64.
  EXPECT_NE(listed.listing.find("Finished Block from 32 to 64\r\n"), std::string::npos);
  EXPECT_EQ(Count(listed.listing, "Finished Block"), 2u);
}

TEST(ListingCodeGeneratorTest, RightReduceJumpsStraightToAProvenRulesProduction) {
  const SListed reduce = CompileListed(13, Rules(3));
  ASSERT_EQ(reduce.compiled.error, "");
  // 211 is PushRuleAllowed. Kind 13 goes to the production without it, while kind 12 compiles the
  // same rules with it.
  EXPECT_FALSE(reduce.compiled.HasOpcode(211));
  const SListed depth = CompileListed(12, Rules(3));
  EXPECT_TRUE(depth.compiled.HasOpcode(211));
}

TEST(ListingCodeGeneratorTest, RepeatedSubBlocksAreCompiledOnceAndJumpedTo) {
  // Whether Word == 1 or Tense == 2 fails, what remains to be tested is the second rule alone. The
  // same sub-block thus comes up twice, and the second time a jump is enough.
  const SListed listed =
      CompileListed(12, "<Word == 1 && Tense == 2> ==> <1>;\n<Number == 3 && Mood == 4> ==> <1>;");
  ASSERT_EQ(listed.compiled.error, "");
  EXPECT_NE(listed.listing.find("Jump to PatternBranch_"), std::string::npos) << listed.listing;
}

TEST(ListingCodeGeneratorTest, AFailingTryIsRepeatedWithHalvedBlocks) {
  // The productions alone pass 32,000 bytes, so every try fails.
  std::string production = "<1";
  // Forty productions with 100 assignments each make 4,000 assignments. Smaller blocks do not
  // shrink them, so halving cannot help.
  for (int i = 0; i < 100; ++i) production += " Tense = 1";
  const SListed listed = CompileListed(12, Rules(40, production + ">"));
  EXPECT_TRUE(StartsWith(listed.compiled.error, "The rule set's code passes its limit of 32,000 bytes"))
      << listed.compiled.error;
  for (const int size : {32, 16, 8, 4, 2, 1}) {
    EXPECT_NE(listed.listing.find("Finished Block from 0 to " + std::to_string(size) + "\r\n"), std::string::npos)
        << size;
  }
  // One failure is logged for each of the sizes 32, 16, 8, 4, 2 and 1, the last included. Only
  // then does the compile give up.
  EXPECT_EQ(Count(listed.listing, "Failure!!!   restarting"), 6u);
  EXPECT_NE(listed.listing.find("Failed Completely!!!\r\n"), std::string::npos);
}

TEST(ListingCodeGeneratorTest, LongConditionsDoNotExhaustTheStack) {
  std::string text;
  for (int rule = 0; rule < 32; ++rule) {
    text += "<Word == " + std::to_string(rule);
    // The numbers differ between rules, 0 to 5 for rule 0 and 100 to 105 for rule 1, so no Tense
    // test is shared.
    for (int test = 0; test < 6; ++test) text += " && Tense == " + std::to_string(rule * 100 + test);
    text += "> ==> <1>;\n";
  }
  const SListed listed = CompileListed(12, text);
  // Whether the code fits or not, the compile ends with an answer.
  if (listed.compiled.error.empty()) {
    EXPECT_FALSE(listed.compiled.code.empty());
  } else {
    EXPECT_TRUE(StartsWith(listed.compiled.error, "The rule set's code passes its limit of 32,000 bytes"))
      << listed.compiled.error;
  }
  // The size is left out of the phrase because the number of halvings is not fixed here.
  EXPECT_NE(listed.listing.find("Finished Block from 0 to"), std::string::npos);
}

// Labels are numbered within one compile: a second compile of the text
// writes the listing and the image the first did.
TEST(ListingCodeGeneratorTest, CompilingATextAgainGivesTheSameListingAndImage) {
  const std::string text = Rules(40) + "<Word == 1 || Tense == 2> [Word == 3] ==> <1> [2];\n" +
                           "<Word == 4> <Number == 5> ==> <2> <1>;\n";
  const SListed first = CompileListed(12, text);
  ASSERT_EQ(first.compiled.error, "");
  const SListed second = CompileListed(12, text);
  EXPECT_EQ(second.listing, first.listing);
  EXPECT_EQ(second.compiled.code, first.compiled.code);
}

TEST(ListingCodeGeneratorTest, BlockTextsNameEachRuleOncePerRun) {
  CPatternBlock block;
  EXPECT_EQ(Text(block.Text()), "{}");
  // Empty tuple sets will do, since the text is made from the rule numbers. The two neighbouring
  // entries of rule 3 are named once.
  for (const uint16_t rule : {3, 3, 5}) block.entries.emplace_back(CTupleSet(), rule);
  EXPECT_EQ(Text(block.Text()), "{3, 5}");
}

}  // namespace listing_code_generator_test
