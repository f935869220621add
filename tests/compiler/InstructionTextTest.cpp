/*
 * Checks the pieces that turn code bytes into readable instructions: pattern paths, the opcode
 * table, instruction sizes and the printed text. The table gives each opcode its name, class and
 * opposite. CCodeFixture wraps raw bytes in an object whose pool has known constants, so operands
 * that are pool indexes print predictably. Damaged code is covered too: sizes are refused, texts
 * stop early, and path reads fail without moving the position.
 */
#include "model/rules/image/ObjectCode.h"
#include "model/rules/image/OpcodeTable.h"
#include "model/rules/image/PatternPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/rules/CompilerStatus.h"
#include "model/grammar/PartOfSpeech.h"
#include "support/RefStringText.h"

namespace instruction_text_test {

// An empty list gives a path with no steps, unlike the default constructor, which starts with the
// single step 1.
CPatternPath Path(std::initializer_list<uint8_t> steps) {
  const std::vector<uint8_t> bytes(steps);
  return CPatternPath::FromSteps(bytes.data(), static_cast<uint8_t>(bytes.size()));
}

// An object holding `bytes` as its code, with a pool of one value (the
// integer 1050) and one object path (CurNode.Parent, target side).
class CCodeFixture : public CObjectCode {
 public:
  // The value and the path each get index 1, so an operand of 1, 0 names one or the other
  // depending on the opcode. EXPECT is used because gtest's ASSERT macros cannot be used in a
  // constructor.
  explicit CCodeFixture(const std::vector<uint8_t>& bytes) {
    GetPool().AddValue(CTaggedValue(1050));
    CObjectPath path;
    path.treePath.AddStep(kStepParent, 0, 0);
    path.side = 1;
    GetPool().AddObjectPath(path);
    EXPECT_TRUE(AppendCode(bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
};

TEST(PatternPathTest, NewPathIsOneAndFormatsItsSteps) {
  EXPECT_EQ(Text(CPatternPath().Format()), "1");
  EXPECT_EQ(Text(Path({1, 2, 3}).Format()), "1.2.3");
  EXPECT_EQ(Text(Path({}).Format()), "");
}

TEST(PatternPathTest, AppendStopsAtEightSteps) {
  CPatternPath path;
  // The path starts with one step, so seven appends fill its eight places. Append returns the new
  // length.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(path.Append(255), i + 1);
  EXPECT_EQ(Text(path.Format()), "1.255.255.255.255.255.255.255");
  // A ninth step is dropped, and the unchanged length 8 is returned.
  EXPECT_EQ(path.Append(4), 8);
  EXPECT_EQ(path.GetLength(), 8);
  EXPECT_EQ(Text(path.Format()), "1.255.255.255.255.255.255.255");
}

TEST(PatternPathTest, PathsOrderByStepsWithPrefixesFirst) {
  const CPatternPath a = Path({1, 2});
  const CPatternPath b = Path({1, 2, 1});
  const CPatternPath c = Path({1, 3});
  EXPECT_TRUE(a.LessOrEqual(b));
  EXPECT_FALSE(b.LessOrEqual(a));
  // The second step decides here, 2 against 3, before the lengths matter.
  EXPECT_TRUE(b.LessOrEqual(c));
  EXPECT_FALSE(c.LessOrEqual(b));
  EXPECT_TRUE(a.LessOrEqual(Path({1, 2})));
  EXPECT_TRUE(a.GreaterOrEqual(Path({1, 2})));
  // Read as a signed byte, 200 would be -56 and sort before 3.
  EXPECT_TRUE(Path({1, 200}).GreaterOrEqual(Path({1, 3})));  // steps compare unsigned
}

TEST(PatternPathTest, RemoveLastKeepsOneStepAndIncrementLastNeverWraps) {
  CPatternPath one;
  one.RemoveLast();
  EXPECT_EQ(Text(one.Format()), "1");
  CPatternPath path = Path({1, 254});
  EXPECT_TRUE(path.IncrementLast());
  EXPECT_EQ(Text(path.Format()), "1.255");
  // 255 is the largest step a byte holds, so the call returns false and leaves the path as it was.
  EXPECT_FALSE(path.IncrementLast());
  EXPECT_EQ(Text(path.Format()), "1.255");
}

TEST(OpcodeTableTest, OppositesArePairedBothWays) {
  // For these opcodes the negated form lies 32 higher: 17 pairs with 49, and its name is the same
  // with "Not" in front.
  const uint8_t tests[] = {17, 18, 22, 23, 24, 25, 26, 27, 28, 29};
  for (uint8_t test : tests) {
    const OpcodeInfo& info = OpcodeTable[test];
    EXPECT_EQ(info.opClass, kOpClassTest) << int(test);
    EXPECT_EQ(info.opposite, test + 32) << int(test);
    EXPECT_EQ(OpcodeTable[test + 32].opposite, test) << int(test);
    EXPECT_EQ(OpcodeTable[test + 32].negated, 1) << int(test);
    EXPECT_EQ(std::string(OpcodeTable[test + 32].name), std::string("Not") + info.name);
  }
  EXPECT_EQ(std::string(OpcodeTable[30].name), "HasAttr");
  EXPECT_EQ(std::string(OpcodeTable[31].name), "HasAttr");
  // An opposite of 0 means there is none.
  EXPECT_EQ(OpcodeTable[30].opposite, 0);
  EXPECT_EQ(OpcodeTable[189].opClass, kOpClassJump);
  EXPECT_EQ(OpcodeTable[193].opClass, kOpClassAction);
  EXPECT_EQ(std::string(OpcodeTable[0].name), "Unknown");
  EXPECT_EQ(OpcodeTable[204].hasExtra, 1);
  int named = 0;
  // Each comparison adds 1 or 0, so this counts the opcodes that have a name: 85 are expected.
  for (const OpcodeInfo& info : OpcodeTable) named += std::string(info.name) != "Unknown";
  EXPECT_EQ(named, 256 - 171);
}

TEST(OpcodeTableTest, InstructionSizesFollowTheGeneratorsLayout) {
  struct SCase {
    std::vector<uint8_t> code;
    uint32_t size;
  };
  // The size is the opcode byte plus its operands. In the first row that is 1 + 1 length byte + 2
  // steps + 4 words of 2 bytes = 12. A length byte of 0 has no step bytes behind it, which gives
  // 10 in the second row.
  const SCase cases[] = {
      {{17, 2, 1, 2, 0, 0, 0x90, 0, 0, 0, 1, 0}, 12},  // path of two steps, four words
      {{17, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 10},           // length byte 0: the path "1"
      {{27, 1, 1, 1, 2, 0, 0, 0, 0}, 9},               // two paths, A, B
      {{189, 7, 0}, 3},
      {{182, 4}, 2},
      {{192, 1, 3, 0}, 4},
      {{202, 0, 0}, 3},
      {{208, 1, 0, 0, 6, 0}, 6},
      {{177, 0, 0, 0, 9, 0, 1, 0}, 8},
      {{204, 0, 0, 144, 0, 0, 0, 1, 0, 2, 0}, 11},
      {{214, 5, 0}, 3},
      {{193}, 1},
      {{0}, 1},  // an unknown code describes no operands
  };
  for (const SCase& c : cases) {
    uint32_t size = 0;
    // The code length passed is exactly the instruction's size, so one that ends at the last byte
    // must be accepted.
    EXPECT_TRUE(GetInstructionSize(c.code.data(), static_cast<uint32_t>(c.code.size()), 0, size)) << int(c.code[0]);
    EXPECT_EQ(size, c.size) << int(c.code[0]);
  }
  const std::vector<uint8_t> cut = {17, 2, 1};
  // Starting at 99 shows that a failed call sets the size to 0 and does not leave the old number.
  uint32_t size = 99;
  EXPECT_FALSE(GetInstructionSize(cut.data(), 3, 0, size));
  EXPECT_EQ(size, 0u);
  const std::vector<uint8_t> tooLong = {25, 49};
  EXPECT_FALSE(GetInstructionSize(tooLong.data(), 2, 0, size));
}

TEST(InstructionTextTest, InstructionsPrintTheirOperands) {
  const uint8_t kNoun = 1;
  struct SCase {
    std::vector<uint8_t> code;
    std::string text;
  };
  const std::string noun = Text(GetPartOfSpeechName(kNoun));
  // Words are little-endian: 44, 1 is 300, printed as InflectWord, and FF FF prints as the signed
  // -1. Pool index 0 prints as nothing, as in "Call()". In the GroupNode row the path prints as
  // "2", object path 1 as "CurNode.Parent.Target", and the word 100 as NounPhrase. Jumps, MoveNode
  // and AgreesWith print just their names.
  const SCase cases[] = {
      {{25, 2, 1, 2, 3, 0}, "1.2.ChildCount(3)"},
      {{194, 0, 0}, "Call()"},
      {{194, 1, 0}, "Call(1050(Subjunctive))"},
      {{189, 9, 0}, "Jump"},
      {{190, 9, 0}, "JumpIfTrue"},
      {{191, 9, 0}, "JumpIfFalse"},
      {{0}, "Unknown"},
      {{193}, "Return"},
      {{217, 4, 0}, "BeginRule()"},
      {{17, 0, 0, 0, 144, 0, 1, 0, kNoun, 0}, "1.HasAttr(,1050(Subjunctive)," + noun + ")"},
      {{22, 1, 2, 1, 0, 100, 0}, "2.CurNode.Parent.Target.GroupNode(NounPhrase)"},
      {{182, 3}, "MoveNode"},
      {{27, 1, 1, 1, 2, 0, 0, 0, 0}, "AgreesWith"},
      {{210, 44, 1}, "CallIntrinsic(InflectWord)"},
      {{211, 0xFF, 0xFF}, "PushRuleAllowed(-1)"},
      {{208, 3, 1, 0, 2, 0}, "CurNode.Parent.Target.PushProdSynth(Tense)"},
      {{24, 3, 0, 0, 0}, "GlobalEqual(global variable,)"},
  };
  for (const SCase& c : cases) {
    const CCodeFixture code(c.code);
    EXPECT_EQ(Text(code.FormatInstruction(0)), c.text);
  }
}

TEST(InstructionTextTest, OperandsMissingAtTheCodeEndStopTheText) {
  struct SCase {
    std::vector<uint8_t> code;
    std::string text;
  };
  // The name is printed even if its operands are cut. A whole path still goes in front, but a cut
  // one is left out, and no parenthesis opens without its operand.
  const SCase cases[] = {
      {{25, 2, 1}, "ChildCount"},        // the path is cut
      {{25, 2, 1, 2, 3}, "1.2.ChildCount"},  // the count is cut
      {{194, 1}, "Call"},
      {{25, 60, 1, 2, 3, 0}, "ChildCount"},  // a path longer than 48 steps
  };
  for (const SCase& c : cases) {
    const CCodeFixture code(c.code);
    EXPECT_EQ(Text(code.FormatInstruction(0)), c.text);
  }
  const CCodeFixture code({193});
  // Offset 1 is the code's end, where no instruction starts, so the text is empty.
  EXPECT_EQ(Text(code.FormatInstruction(1)), "");
}

// A listing appends each text behind the bytes column: what the buffer
// already ends in ('.', '(' or ',') must not change how the instruction's
// own text is closed.
TEST(InstructionTextTest, AppendedTextIsTheInstructionTextBehindWhatTheBufferHeld) {
  const std::vector<std::vector<uint8_t>> codes = {
      {194, 0, 0}, {25, 2, 1}, {25, 2, 1, 2, 3}, {25, 0, 3, 0}, {0}, {22, 1, 2, 1, 0, 100, 0}, {193},
      {17, 0, 0, 0, 144, 0, 1, 0, 1, 0}, {208, 3, 1, 0, 2, 0}, {24, 3, 0, 0, 0},
  };
  for (const char* prefix : {"", "0000  C1 ", "x.", "Call(", "a,"}) {
    for (const std::vector<uint8_t>& bytes : codes) {
      const CCodeFixture code(bytes);
      std::string text = prefix;
      code.AppendInstructionText(0, text);
      // With the prefix "Call(" and the bytes 194, 0, 0 the result must be "Call(Call()".
      EXPECT_EQ(text, prefix + Text(code.FormatInstruction(0))) << "prefix " << prefix;
    }
  }
  const CCodeFixture code({193});
  std::string past = "kept";
  code.AppendInstructionText(1, past);
  EXPECT_EQ(past, "kept");
}

TEST(InstructionTextTest, ReadPatternPathReadsLengthAndStepsInsideTheCode) {
  CCodeFixture code({0, 2, 4, 5, 60, 1});
  uint32_t position = 0;
  // The path starts with another step, so the test sees that a read replaces what the path held.
  CPatternPath path = Path({9});
  ASSERT_TRUE(code.ReadPatternPath(position, path));
  EXPECT_EQ(Text(path.Format()), "1");
  EXPECT_EQ(position, 1u);
  ASSERT_TRUE(code.ReadPatternPath(position, path));
  EXPECT_EQ(Text(path.Format()), "4.5");
  // One length byte and two steps were read from position 1, so the next read starts at 4.
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(code.GetStatus(), 0);
  // 60 steps cannot be held: the image is damaged.
  EXPECT_FALSE(code.ReadPatternPath(position, path));
  // A failed read leaves the position on the bad length byte.
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(code.GetStatus(), kStatusMalformedImage);
}

TEST(InstructionTextTest, ReadPatternPathRefusesStepsPastTheEnd) {
  // The length byte asks for three steps and two bytes follow.
  CCodeFixture code({3, 1, 2});
  uint32_t position = 0;
  CPatternPath path;
  EXPECT_FALSE(code.ReadPatternPath(position, path));
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(code.GetStatus(), kStatusMalformedImage);
}

}  // namespace instruction_text_test
