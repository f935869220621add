#include "compiler/driver/RuleCompiler.h"

#include <gtest/gtest.h>

#include <string>

#include "RuleCompileHelpers.h"
#include "compiler/context/CompileState.h"
#include "model/rules/CompilerStatus.h"

namespace rule_compiler_test {

using rule_compile_helpers::CompileText;
using rule_compile_helpers::SCompiled;
using rule_compile_helpers::StartsWith;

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
  for (uint16_t i = 1; i <= code.GetPool().GetValueCount(); ++i) {
    found = found || Text(code.GetPool().GetValue(i).GetText()) == "a~b\xE9";
  }
  EXPECT_TRUE(found);
}

TEST(RuleCompilerTest, TheKindPicksTheProcedureHeader) {
  const std::pair<int32_t, uint8_t> kinds[] = {{10, 10}, {11, 10}, {16, 16}, {99, 10}};
  for (const auto& [kind, stored] : kinds) {
    const SCompiled compiled = CompileText(kind, "Helper();\nCallKeyedRules(3);");
    ASSERT_EQ(compiled.error, "") << kind;
    EXPECT_EQ(compiled.kind, stored) << kind;
    ASSERT_EQ(compiled.code.size(), 3u);
    EXPECT_EQ(compiled.code[1], (rule_compile_helpers::CInstruction{kOpCallKeyedRules, 3, 0}));
  }
  for (const int32_t kind : {12, 13, 14, 15}) {
    const SCompiled compiled = CompileText(kind, "");
    ASSERT_EQ(compiled.error, "") << kind;
    EXPECT_EQ(compiled.kind, kind);
  }
}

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
  CAllocationFailures::Arm(kCompilerAllocations, 0);
  EXPECT_EQ(compiled.error, "Out of Memory");
  EXPECT_EQ(compiled.line, 0);
  EXPECT_EQ(compiled.image.GetLength(), 0u);
}

TEST(RuleCompilerTest, CodePastTheCeilingIsAnErrorOfTheProcedure) {
  std::string text;
  for (int i = 0; i < 1200; ++i) text += "<Word == 1> ==> <1 Tense = 1>;\n";
  const SCompiled compiled = CompileText(12, text);
  EXPECT_TRUE(StartsWith(compiled.error, "Error building compiled image")) << compiled.error;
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
    EXPECT_FALSE(compiled.code.empty()) << text;
  }
}

}  // namespace rule_compiler_test
