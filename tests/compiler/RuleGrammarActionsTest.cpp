/*
 * Compiles small rules and checks how a production may refer to the nodes of its pattern, which
 * instructions the references and actions become, and where the limits lie. A pattern numbers its
 * nodes from 1, with children as 1.1, 1.2; the production must then name them under the same
 * numbers and in the matching brackets. Accepted texts are judged by their instructions, whose
 * node operands count from 0, and refused ones by the start of the error text. Rejections in one
 * test often prove that an earlier check let the text through.
 */
#include "compiler/actions/RuleGrammarActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuleCompileHelpers.h"

namespace rule_grammar_actions_test {

using rule_compile_helpers::CInstruction;
using rule_compile_helpers::CompileText;
using rule_compile_helpers::SCompiled;
using rule_compile_helpers::StartsWith;

// The kind handed to CompileText by most cases here; 10 and 15 are used where the text is a plain
// procedure or a rule on a quoted word.
constexpr int32_t kDepth = 12;

std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// A production must name each required top-level node exactly once, so leaving out node 2,
// repeating node 1 and naming a node 3 that the pattern lacks are three separate errors. Nodes 1
// and 2 of the text are operands 0 and 1 of the move instructions.
TEST(RuleGrammarActionsTest, TopLevelNodesAreNumberedAndEachNamedOnce) {
  const SCompiled both = CompileText(kDepth, "<Word == 1> <Word == 2> ==> <1> <2>;");
  ASSERT_EQ(both.error, "");
  EXPECT_TRUE(both.Has({kOpMoveNode, 0}));
  EXPECT_TRUE(both.Has({kOpMoveNode, 1}));
  const SCompiled missing = CompileText(kDepth, "<Word == 1> <Word == 2> ==> <1>;");
  EXPECT_TRUE(StartsWith(missing.error, "Node missing in production: 2")) << missing.error;
  const SCompiled twice = CompileText(kDepth, "<Word == 1> <Word == 2> ==> <1> <1> <2>;");
  EXPECT_TRUE(StartsWith(twice.error, "Node appears twice in production: 1")) << twice.error;
  const SCompiled unknown = CompileText(kDepth, "<Word == 1> ==> <1> <3>;");
  EXPECT_EQ(unknown.error, "Node does not appear in pattern: 3");
  EXPECT_EQ(unknown.image.GetLength(), 0u);
}

// Listing two children also demands that there are exactly two, which takes an instruction of its
// own. With {ALL} the number of children is open, so that instruction must be absent. {ALL} takes
// the position after the last listed child: behind 1.1 it is 1.2, which the production has to name
// in braces, and {1.3} is refused.
TEST(RuleGrammarActionsTest, ListedChildrenAreCountedUnlessAllFollows) {
  const SCompiled counted = CompileText(kDepth, "<Word == 1> / <Word == 2> <Word == 3> \\ ==> <1> <1.1> <1.2>;");
  ASSERT_EQ(counted.error, "");
  EXPECT_TRUE(counted.Has({25, 1, 1, 2, 0}));  // 1.ChildCount(2)
  const SCompiled all = CompileText(kDepth, "<Word == 1> / <Word == 2> {ALL} \\ ==> <1> <1.1> {1.2};");
  ASSERT_EQ(all.error, "");
  EXPECT_FALSE(all.HasOpcode(25));
  EXPECT_TRUE(all.Has({202, 2, 1, 2, 0}));  // DefAllGroup of 1.2
  const SCompiled allMissing = CompileText(kDepth, "<Word == 1> / <Word == 2> {ALL} \\ ==> <1> <1.1>;");
  EXPECT_TRUE(StartsWith(allMissing.error, "{1.2} missing in production")) << allMissing.error;
  const SCompiled allElsewhere = CompileText(kDepth, "<Word == 1> / <Word == 2> {ALL} \\ ==> <1> <1.1> {1.3};");
  EXPECT_EQ(allElsewhere.error, "{ALL} does not exist in that position: 1.3");
}

// The brackets must agree in both directions: an optional node named as <2> and a required node
// named as [1] give the same error.
TEST(RuleGrammarActionsTest, OptionalNodesAreNamedInSquareBrackets) {
  const SCompiled angle = CompileText(kDepth, "<Word == 1> [Word == 2] ==> <1> <2>;");
  EXPECT_TRUE(StartsWith(angle.error, "Optional node mismatch")) << angle.error;
  const SCompiled square = CompileText(kDepth, "<Word == 1> [Word == 2] ==> <1> [2];");
  ASSERT_EQ(square.error, "");
  // One rule with the node and one without it.
  int rules = 0;
  for (const CInstruction& instruction : square.code) rules += instruction[0] == kOpBeginRule ? 1 : 0;
  EXPECT_EQ(rules, 2);
  const SCompiled required = CompileText(kDepth, "<Word == 1> ==> [1];");
  EXPECT_TRUE(StartsWith(required.error, "Optional node mismatch")) << required.error;
}

// The order in the production decides. Naming <1.1> before <1>, with no descent open, takes the
// child away from node 1, so a removal is built. Between "/" and "\" after <1> the child stays
// below its parent; opcodes 187 and 188 then appear and no removal may.
TEST(RuleGrammarActionsTest, AMovedChildLeavesItsParentUnlessADescentIsOpenOnIt) {
  const SCompiled outside = CompileText(kDepth, "<Word == 1> / <Word == 2> \\ ==> <1.1> <1>;");
  ASSERT_EQ(outside.error, "");
  EXPECT_TRUE(outside.Has({199, 0}));  // RemoveRef of node 1
  const SCompiled inside = CompileText(kDepth, "<Word == 1> / <Word == 2> \\ ==> <1> / <1.1> \\;");
  ASSERT_EQ(inside.error, "");
  EXPECT_FALSE(inside.HasOpcode(199));
  EXPECT_TRUE(inside.HasOpcode(187));
  EXPECT_TRUE(inside.HasOpcode(188));
}

TEST(RuleGrammarActionsTest, FormQueriesNameTheirClass) {
  const std::pair<const char*, uint8_t> classes[] = {{"Nominal", 1}, {"Verbal", 3}};
  for (const auto& [name, operandB] : classes) {
    const SCompiled compiled = CompileText(kDepth, std::string("<HasAttr ") + name + " : Plural> ==> <1>;");
    ASSERT_EQ(compiled.error, "") << name;
    // Without this flag the test would pass even if no HasAttr instruction had been built, as the
    // checks sit inside the loop.
    bool found = false;
    for (const CInstruction& instruction : compiled.code) {
      if (instruction[0] != kOpHasAttr) continue;
      found = true;
      EXPECT_EQ(instruction[5], 148) << name;
      // The class operand is the last byte but one: 1 for Nominal, 3 for Verbal.
      EXPECT_EQ(instruction[instruction.size() - 2], operandB) << name;
    }
    EXPECT_TRUE(found) << name;
  }
  const SCompiled phrasal = CompileText(kDepth, "<Word == 1>\n<HasAttr Phrasal : Plural> ==> <1> <2>;");
  EXPECT_TRUE(StartsWith(phrasal.error, "Expected 'Verbal'")) << phrasal.error;
  EXPECT_EQ(phrasal.line, 1);
  EXPECT_EQ(phrasal.image.GetLength(), 0u);
}

// Nodes named in either branch enter the same count, so <1> in both branches is a duplicate
// although the branches exclude each other. The same count lets nodes 1 and 2 pass as named in the
// second text, even though no move is built for them.
TEST(RuleGrammarActionsTest, AnIfElseBuildsNothingButItsNodesStillCount) {
  const SCompiled twice = CompileText(kDepth, "<Word == 1> ==> if { IsQuestion == 1 } <1> else { <1> };");
  EXPECT_TRUE(StartsWith(twice.error, "Node appears twice in production: 1")) << twice.error;
  const SCompiled apart =
      CompileText(kDepth, "<Word == 1> <Word == 2> <Word == 3> ==> if { IsQuestion == 1 } <1> else { <2> } <3>;");
  ASSERT_EQ(apart.error, "");
  // Only the move after the if-else is built.
  EXPECT_FALSE(apart.Has({kOpMoveNode, 0}));
  EXPECT_FALSE(apart.Has({kOpMoveNode, 1}));
  EXPECT_TRUE(apart.Has({kOpMoveNode, 2}));
}

// AddGroup lists nodes 1 and 2 as members, and both have to be named between its "/" and "\". In
// the second text <2> follows the "\", so it lies outside the group, and the error names it.
TEST(RuleGrammarActionsTest, GroupMembersMustBeMovedBelowTheGroup) {
  const SCompiled moved =
      CompileText(kDepth, "<Word == 1> <Word == 2> ==> AddGroup(NounPhrase, 1, 2) / <1> <2> \\;");
  ASSERT_EQ(moved.error, "");
  EXPECT_TRUE(moved.Has({197, 0}));
  EXPECT_TRUE(moved.Has({196, 1}));
  const SCompiled notMoved = CompileText(kDepth, "<Word == 1> <Word == 2> ==> AddGroup(NounPhrase, 1, 2) / <1> \\ <2>;");
  EXPECT_EQ(notMoved.error, "AddGroup/SetPrimary/AddSecondary references a node that is not a child node: 2");
}

TEST(RuleGrammarActionsTest, ATextHoldsExactlyTheWrappersProcedure) {
  const SCompiled second =
      CompileText(kDepth, "<Word == 1> ==> <1>;\n}\nLeftTraverse Mine()\n{\n<Word == 1> ==> <1>;");
  EXPECT_TRUE(StartsWith(second.error, "A rule text holds one procedure")) << second.error;
  EXPECT_EQ(second.line, 2);
  EXPECT_EQ(second.image.GetLength(), 0u);
  const SCompiled plain = CompileText(10, "A();\n}\nProcedure B()\n{\nC();");
  EXPECT_TRUE(StartsWith(plain.error, "A rule text holds one procedure")) << plain.error;
}

TEST(RuleGrammarActionsTest, EachLimitIsRefusedJustPastIt) {
  struct SCase {
    int32_t kind;
    std::string text;
    // The expected start of the error; when empty, the text must compile.
    std::string error;
  };
  // One node with seven more nested below it makes 8 levels, the deepest pattern allowed.
  const std::string deep = "<Word == 1>" + Repeat(" / <Word == 1>", 7);
  const std::string nodes254 = Repeat("<Word == 1> ", 254);
  // Limits are mostly tested in pairs, at the limit and one past it. Where the text at the limit
  // has another mistake, the later error proves that the limit was not hit: 8 levels fail only
  // because 1.1 is not named, 254 nodes only because node 2 is not. The path of nine steps is
  // reported with its first eight.
  const SCase cases[] = {
      {kDepth, deep + Repeat(" \\", 7) + " ==> <1>;", "Node missing in production: 1.1"},
      {kDepth, deep + " / <Word == 1>" + Repeat(" \\", 8) + " ==> <1>;", "Pattern nested deeper than 8 levels"},
      {kDepth, "<Word == 1> ==> <1.1.1.1.1.1.1.1.1>;", "Node path longer than 8 steps: 1.1.1.1.1.1.1.1"},
      {kDepth, "<CurNode." + Repeat("1.", 12) + " Word == 1> ==> <1>;", ""},
      {kDepth, "<CurNode." + Repeat("1.", 13) + " Word == 1> ==> <1>;", "CurNode path longer than 12 steps"},
      {kDepth, "<CurNode.256. Word == 1> ==> <1>;", "CurNode step outside 1 to 255: 256"},
      {kDepth, "<Word == 1> ==> <256>;", "Node number outside 1 to 255: 256"},
      {kDepth, "<Word == 1> ==> <1.0>;", "Node number outside 1 to 255: 0"},
      {10, "CallKeyedRules(32767);", ""},
      {10, "CallKeyedRules(32768);", "Keyed rule number outside 0 to 32767: 32768"},
      {kDepth, "<Word == 1> ==> <1 Guess NonGrammatical 40000>;", "Guess number outside 0 to 32767: 40000"},
      {kDepth, nodes254 + "==> <1>;", "Node missing in production: 2"},
      {kDepth, nodes254 + "<Word == 1> ==> <1>;", "More than 254 nodes in one rule's pattern"},
      {kDepth, Repeat("<Word == 1> / {ALL} \\ ", 65) + "==> <1>;", "More than 64 {ALL} markers in one rule"},
      {kDepth, "<Word == 1> ==> <1>" + Repeat(" AddPunct(Comma) /", 65) + Repeat(" \\", 65) + ";",
       "Actions nested deeper than 64 levels"},
  };
  for (const SCase& test : cases) {
    const SCompiled compiled = CompileText(test.kind, test.text);
    if (test.error.empty()) {
      EXPECT_EQ(compiled.error, "") << test.text;
      EXPECT_NE(compiled.image.GetLength(), 0u) << test.text;
    } else {
      // Failure output shows 80 characters of the text, as the generated ones run to thousands:
      // 254 nodes of 12 characters are 3,048.
      EXPECT_TRUE(StartsWith(compiled.error, test.error)) << test.text.substr(0, 80) << ": " << compiled.error;
      EXPECT_EQ(compiled.image.GetLength(), 0u) << test.text.substr(0, 80);
    }
  }
}

// The first ceiling is passed by multiplication: 14 repeated two-way tests and a final one make
// 2^15 = 32,768 alternatives, where 14 in all would give 16,384 and stay below. The second is
// passed by sheer length. In both cases the compile must end with an error and no image.
TEST(RuleGrammarActionsTest, ConditionsAndListsPastTheirCeilingsFailTheCompile) {
  // 2^15 alternatives pass the 32,000 a condition holds.
  const std::string alternatives = Repeat("(Word == 1 || Word == 2) && ", 14) + "(Word == 1 || Word == 2)";
  const SCompiled condition = CompileText(kDepth, "<" + alternatives + "> ==> <1>;");
  EXPECT_TRUE(StartsWith(condition.error, "The rule's pattern passes its limit of 32,000 alternatives"))
      << condition.error;
  EXPECT_EQ(condition.image.GetLength(), 0u);
  // 24,001 assignments are 48,002 actions in one list.
  const SCompiled actions = CompileText(kDepth, "<Word == 1> ==> <1" + Repeat(" Tense = 1", 24001) + ">;");
  EXPECT_TRUE(StartsWith(actions.error, "Too many")) << actions.error;
  EXPECT_EQ(actions.image.GetLength(), 0u);
}

// Drops the operands and keeps the first byte of each instruction, so that the order of the
// actions can be compared on its own.
std::vector<uint8_t> Opcodes(const SCompiled& compiled) {
  std::vector<uint8_t> opcodes;
  for (const CInstruction& instruction : compiled.code) opcodes.push_back(instruction[0]);
  return opcodes;
}

// Operands and order are checked apart: Has finds an instruction anywhere in the code, while the
// comparison of the last 14 opcodes fixes the sequence. Two-byte operands are stored low byte
// first, so intrinsic 300 appears as 44, 1, that is 44 + 1 * 256.
TEST(RuleGrammarActionsTest, NodeAndFrameActionsBecomeTheirInstructions) {
  const SCompiled node = CompileText(
      kDepth, "<Word == 1> <Word == 2> ==> <1 AgreeWith = Node(2).CurNode.1. VerbSubject IsQuestion = 3 "
              "InflectWord() ChangeWord \"x\"> AddAuxNode Node(2) <2 SetPrimary(1) Primary. SetAttr NonGrammatical>;");
  ASSERT_EQ(node.error, "");
  EXPECT_TRUE(node.Has({208, 1, 1, 0, 28, 0}));  // PushProdSynth node 2, CurNode.1, VerbSubject
  EXPECT_TRUE(node.Has({184, 0, 0, 29, 0}));     // SetSynthAttr AgreeWith
  EXPECT_TRUE(node.Has({183, 0, 0}));            // SetGlobal IsQuestion
  EXPECT_TRUE(node.Has({210, 44, 1}));           // CallIntrinsic 300
  EXPECT_TRUE(node.Has({213, 1, 1}));            // AddAuxNode on node 2
  EXPECT_TRUE(node.Has({197, 0}));               // SetPrimaryRef of node 1
  const std::vector<uint8_t> opcodes = Opcodes(node);
  // The pattern's tests come first in the code, so the actions are taken from its end.
  const std::vector<uint8_t> tail(opcodes.end() - 14, opcodes.end());
  const std::vector<uint8_t> expected = {182, 208, 184, 185, 183, 210, 185, 215, 213, 182, 197, 19, 195, 193};
  EXPECT_EQ(tail, expected);

  const SCompiled frame = CompileText(
      15, "\"run\" Obj(SX_Direct) ==> \"ran\" AddObj(1, \"a\", \"b\") Make(1, 2) Delete(3) AddParticle(4) "
          "VerbAction(InflectVerb());");
  ASSERT_EQ(frame.error, "");
  // The frame actions are compared by opcode alone, again as the last 14 instructions.
  const std::vector<uint8_t> frameOpcodes = Opcodes(frame);
  const std::vector<uint8_t> actions(frameOpcodes.end() - 14, frameOpcodes.end());
  const std::vector<uint8_t> expectedActions = {103, 100, 98, 98, 97, 98, 96, 105, 109, 112, 210, 104, 193, 193};
  EXPECT_EQ(actions, expectedActions);
}

}  // namespace rule_grammar_actions_test
