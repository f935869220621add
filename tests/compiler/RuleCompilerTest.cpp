/*
 * Compiles whole rule texts and checks what comes back: an image whose stored kind, value pool and
 * instructions can be read, or an error text with a line and an empty image. Most tests go through
 * CompileText, which also walks the image's code into a list of instructions. One test calls
 * CompileRuleText with a state of its own, to see what that state holds from one compile to the
 * next. The ceiling tests generate their texts, because it is the size of the compiled code that
 * has to pass the limit.
 */
#include "compiler/driver/RuleCompiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuleCompileHelpers.h"
#include "support/RecordingMessageHook.h"
#include "compiler/context/CompileState.h"
#include "model/rules/CompilerStatus.h"

namespace rule_compiler_test {

using rule_compile_helpers::CompileText;
using rule_compile_helpers::SCompiled;
using rule_compile_helpers::StartsWith;

// The three texts are an empty one, one that does not parse and a valid rule, so equal results
// show that the text plays no part for this kind. The images are compared as strings built with an
// explicit length, so a zero byte inside them does not end the comparison early.
TEST(RuleCompilerTest, KeyedRulesGetTheFixedImageWhateverTheirText) {
  const CBlockDyn keyed = MakeKeyedRuleImage();
  for (const char* text : {"", "this does not parse {{{", "<Word == 1> ==> <1>;"}) {
    const SCompiled compiled = CompileText(kProcedureKeyedRule, text);
    EXPECT_EQ(compiled.error, "") << text;
    EXPECT_EQ(compiled.line, 0);
    ASSERT_EQ(compiled.image.GetLength(), 16u) << text;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(compiled.image.GetData()), 16),
              std::string(reinterpret_cast<const char*>(keyed.GetData()), keyed.GetLength()))
        << text;
  }
}

// Lines count from 0, so the expected number equals the newlines before the fault: none in the
// first text, two before the stray ";" of the second, three before the rule that names a node 2
// its pattern lacks. The wrapper put around the text must not shift this count.
TEST(RuleCompilerTest, ErrorLinesCountInTheUsersText) {
  const std::pair<const char*, int32_t> cases[] = {
      {"<Word == 1> ;", 0},
      {"<Word == 1>\n==> <1>;\n;", 2},
      {"\n\n\n<Word == 1> ==> <2>;", 3},
  };
  for (const auto& [text, line] : cases) {
    const SCompiled compiled = CompileText(12, text);
    EXPECT_NE(compiled.error, "") << text;
    EXPECT_EQ(compiled.line, line) << text;
    EXPECT_EQ(compiled.image.GetLength(), 0u) << text;
  }
}

TEST(RuleCompilerTest, StringsKeepTildesAndAccentedLetters) {
  const SCompiled compiled = CompileText(12, "<Word == \"a~b\xE9\"> ==> <1>;");
  ASSERT_EQ(compiled.error, "");
  CObjectCode code;
  ASSERT_TRUE(code.ReadImage(compiled.image));
  bool found = false;
  // Pool values are numbered from 1, so the loop runs up to and including the count.
  for (uint16_t i = 1; i <= code.GetPool().GetValueCount(); ++i) {
    found = found || Text(code.GetPool().GetValue(i).GetText()) == "a~b\xE9";
  }
  EXPECT_TRUE(found);
}

// 120 letters must come back whole from the pool, while 130 must be refused. That pins one count
// per letter: were \xE9 counted twice, the 120 would come to 240 and be refused as well.
TEST(RuleCompilerTest, AStringOfAccentedLettersIsAsLongAsOneOfPlainLetters) {
  const std::string letters(120, '\xE9');
  const SCompiled compiled = CompileText(12, "<Word == \"" + letters + "\"> ==> <1>;");
  ASSERT_EQ(compiled.error, "");
  CObjectCode code;
  ASSERT_TRUE(code.ReadImage(compiled.image));
  bool found = false;
  for (uint16_t i = 1; i <= code.GetPool().GetValueCount(); ++i) {
    found = found || Text(code.GetPool().GetValue(i).GetText()) == letters;
  }
  EXPECT_TRUE(found);
  EXPECT_NE(CompileText(12, "<Word == \"" + letters + std::string(10, '\xE9') + "\"> ==> <1>;").error, "");
}

TEST(RuleCompilerTest, TheKindPicksTheProcedureHeader) {
  // Each pair is the kind asked for and the kind stored in the image. 11 and the unlisted 99 both
  // end up as 10, while 16 keeps its own number.
  const std::pair<int32_t, uint8_t> kinds[] = {{10, 10}, {11, 10}, {16, 16}, {99, 10}};
  for (const auto& [kind, stored] : kinds) {
    const SCompiled compiled = CompileText(kind, "Helper();\nCallKeyedRules(3);");
    ASSERT_EQ(compiled.error, "") << kind;
    EXPECT_EQ(compiled.kind, stored) << kind;
    ASSERT_EQ(compiled.code.size(), 3u);
    // The rule number takes two operand bytes, low byte first, so 3 is stored as 3, 0.
    EXPECT_EQ(compiled.code[1], (rule_compile_helpers::CInstruction{kOpCallKeyedRules, 3, 0}));
  }
  // These kinds accept an empty text and store their own number unchanged.
  for (const int32_t kind : {12, 13, 14, 15}) {
    const SCompiled compiled = CompileText(kind, "");
    ASSERT_EQ(compiled.error, "") << kind;
    EXPECT_EQ(compiled.kind, kind);
  }
}

// One state serves three compiles in a row. Each success leaves its own code object behind, seen
// by the kind going from 12 to 10, and the failure at the end must leave neither code nor context,
// so a caller cannot pick up the result of the earlier success.
TEST(RuleCompilerTest, EachCompileReplacesTheCodeObjectOfItsState) {
  CCompileState state;
  const auto compile = [&state](int32_t kind, const char* text) {
    CRefString error;
    int32_t line = 0;
    (void)CompileRuleText(state, rule_compile_helpers::Bytes(text), kind, error, line);
    return Text(error);
  };
  ASSERT_EQ(compile(12, "<Word == 1> ==> <1>;"), "");
  ASSERT_NE(state.GetCode(), nullptr);
  EXPECT_EQ(state.GetCode()->GetKind(), 12);
  ASSERT_EQ(compile(10, "Helper();"), "");
  ASSERT_NE(state.GetCode(), nullptr);
  EXPECT_EQ(state.GetCode()->GetKind(), 10);
  EXPECT_NE(compile(12, "<Word == 1> ;"), "");
  EXPECT_EQ(state.GetCode(), nullptr);
  EXPECT_EQ(state.GetContext(), nullptr);
}

TEST(RuleCompilerTest, NoMemoryForTheContextIsReportedWithoutALine) {
  CAllocationFailures::Arm(kCompilerAllocations, 1);
  const SCompiled compiled = CompileText(12, "<Word == 1> ==> <1>;");
  // Reset before the checks, so that the armed failure does not reach the compiles of later tests.
  CAllocationFailures::Arm(kCompilerAllocations, 0);
  EXPECT_EQ(compiled.error, "Out of Memory");
  EXPECT_EQ(compiled.line, 0);
  EXPECT_EQ(compiled.image.GetLength(), 0u);
}

// No single rule is large here; the sum is. 1,200 rules pass 32,000 bytes once they average 27
// bytes of code each. Only the start of the message is compared.
TEST(RuleCompilerTest, CodePastTheCeilingIsAnErrorOfTheProcedure) {
  std::string text;
  for (int i = 0; i < 1200; ++i) text += "<Word == 1> ==> <1 Tense = 1>;\n";
  const SCompiled compiled = CompileText(12, text);
  EXPECT_TRUE(StartsWith(compiled.error, "The rule set's code passes its limit of 32,000 bytes of compiled code"))
      << compiled.error;
  EXPECT_EQ(compiled.image.GetLength(), 0u);
}

TEST(RuleCompilerTest, EveryImageOfAValidTextDisassemblesToItsLength) {
  const std::pair<int32_t, const char*> texts[] = {
      {12, "<Word == \"a\"> / <NodeType NounPhrase> {ALL} \\ ==> <1 Tense = TNS_Present> <1.1> {1.2};"},
      {13, "[CurNode.Parent.1. Trans[First].CPair[2].Target. HasAttr NonGrammatical] <Word == 1> ==> "
           "if { IsQuestion == 1 } <2> else { [1] };"},
      {14, "<As Nominal AgreesWith 2 As Verbal> <IsParticleOf 1> ==> AddGroup(NounPhrase, 1, 2) "
           "/ <1 Word = Node(2).Tense> <2 VerbSubject = Node(1)> \\ AddTargetWord(\"x\", NonGrammatical);"},
      {15, "\"run\" Obj(1, IsQuestion != 0) Particle(\"up\") ==> \"ran\" AddObj(1, \"a\", \"b\") Make(1, 2) "
           "Delete(3) VerbAction(InflectVerb());"},
      {16, "A();"},
  };
  for (const auto& [kind, text] : texts) {
    const SCompiled compiled = CompileText(kind, text);
    EXPECT_EQ(compiled.error, "") << text;
    // CompileText leaves the code empty when the image cannot be read or when the instruction
    // sizes do not add up to the code's length, so a non-empty list proves that the walk ended
    // exactly at the end.
    EXPECT_FALSE(compiled.code.empty()) << text;
  }
}

// (Word == "w0" || Word == "w1" ...) over `count` words, as a word list of
// a rule base's source is written out.
std::string WordTest(int count, const char* prefix) {
  std::string test = "(";
  // The separator goes before each word but the first: WordTest(2, "c") gives (Word == "c0" ||
  // Word == "c1").
  for (int i = 0; i < count; ++i) test += std::string(i > 0 ? " || " : "") + "Word == \"" + prefix + std::to_string(i) + "\"";
  return test + ")";
}

// Code past the image's 32,000 bytes is reported with that limit at the line
// of the rule whose code passed it (not at the procedure's end), with the
// count of alternatives the rule's pattern is compiled for: a rule's
// optional nodes make several rules of it, which count together. Rules
// before it compile as they are; no other limit is reported after it.
TEST(RuleCompilerTest, CodePastTheCeilingIsReportedAtTheRuleThatPassesIt) {
  const std::string small = "<Word == \"x\"> ==> <1>;\n";
  // Two nodes with 40 words each combine to 40 * 40 = 1,600 alternatives; the pair below gives 100
  // * 100 = 10,000.
  const std::string two = "<" + WordTest(40, "a") + "> <" + WordTest(40, "b") + ">";
  const std::string hundred = "<" + WordTest(100, "a") + "> <" + WordTest(100, "b") + ">";
  const struct {
    std::string text;
    int32_t line;
    const char* alternatives;
  } cases[] = {
      {small + "\n" + two + "\n==> <1> <2>;\n" + small, 2, "its 1,600 alternatives"},
      {small + two + " [" + WordTest(2, "c") + "] ==> <1> <2> [3];\n", 1, "its 6,400 alternatives"},
      {hundred + " ==> <1> <2>;\n" + small, 0, "its 10,000 alternatives"},
  };
  for (const auto& c : cases) {
    CRecordingMessageHook hook;
    const SCompiled compiled = CompileText(12, c.text);
    EXPECT_TRUE(StartsWith(compiled.error, "The rule set's code passes its limit of 32,000 bytes of compiled "
                                           "code, the most one rule set's stored image holds, at the rule "
                                           "of this line: its pattern is compiled once for each of "))
        << compiled.error;
    // The number is looked up separately because the prefix above stops just before it.
    EXPECT_NE(compiled.error.find(c.alternatives), std::string::npos) << compiled.error;
    EXPECT_EQ(compiled.line, c.line) << compiled.error;
    EXPECT_EQ(compiled.image.GetLength(), 0u);
    EXPECT_EQ(hook.Messages(), std::vector<std::string>{});
  }
  // The same rule alone fits.
  EXPECT_EQ(CompileText(12, "<" + WordTest(40, "a") + "> <Word == \"b\"> ==> <1> <2>;").error, "");
}

}  // namespace rule_compiler_test
