/*
 * Checks the listing that Disassemble prints for a compiled procedure. One test builds a rule
 * image by hand, reads it into a CObjectCode and compares the listing line by line. The other
 * gives code that ends inside an instruction and checks the closing message. The result also tells
 * how many instructions were decoded and whether the walk reached the end of the code.
 */
#include "compiler/image/Disassembler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/RefStringText.h"

namespace disassembler_test {

// A line break at the very end of the text adds no empty line, so back() is the last line printed.
std::vector<std::string> Lines(const CRefString& text) {
  std::vector<std::string> lines;
  std::istringstream in(Text(text));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A rule as the code generator lays it out, with the operands the opcode
// table does not describe: jump targets, node slots, a second path.
const std::vector<uint8_t> kRule = {
    217, 0, 0,                          // BeginRule 0
    25, 2, 1, 2, 3, 0,                  // 1.2.ChildCount(3)
    191, 27, 0,                         // JumpIfFalse
    27, 1, 1, 1, 2, 2, 0, 3, 0,         // AgreesWith: two paths, A, B
    211, 0, 0,                          // PushRuleAllowed 0
    192, 2, 1, 2, 0,                    // SetNodeRack 1.2 into slot 0
    182, 0,                             // MoveNode 0
    208, 0, 1, 0, 2, 0,                 // PushProdSynth slot 0, object path 1, Tense
    185, 1, 0,                          // PushConstant 1
    201, 0, 0,                          // RemoveAllRef
    195,                                // RuleSucceed
    193,                                // Return
};

CBlockDyn BuildRuleImage() {
  CObjectCode code;
  code.SetKind(12);
  code.SetName("phrase");
  CObjectPath path;
  path.side = 1;
  // The path and the value both get index 1 in their own tables, which is what PushProdSynth and
  // PushConstant in kRule refer to.
  code.GetPool().AddObjectPath(path);
  code.GetPool().AddValue(CTaggedValue(CRefString("go")));
  EXPECT_TRUE(code.AppendCode(kRule.data(), static_cast<uint32_t>(kRule.size())));
  return code.BuildImage();
}

TEST(DisassemblerTest, AnImageReadsBackAsTheInstructionsItHolds) {
  CObjectCode code;
  ASSERT_TRUE(code.ReadImage(BuildRuleImage()));
  const SDisassembly listing = Disassemble(code);
  EXPECT_TRUE(listing.complete);
  EXPECT_EQ(listing.instructions, 12u);
  // The bytes column shows at most seven bytes and then "..", as for AgreesWith, whose nine bytes
  // run from 000C up to 0015. Operands such as MoveNode's slot appear in the bytes but not in the
  // text.
  const std::vector<std::string> expected = {
      "name: phrase",
      "kind: 12",
      "entry offset: 0",
      "object paths: 1",
      "  1 Target",
      "values: 1",
      "  1 sgo",
      "code bytes: 45",
      "0000  D9 00 00                 BeginRule()",
      "0003  19 02 01 02 03 00        1.2.ChildCount(3)",
      "0009  BF 1B 00                 JumpIfFalse",
      "000C  1B 01 01 01 02 02 00 ..  AgreesWith",
      "0015  D3 00 00                 PushRuleAllowed(0)",
      "0018  C0 02 01 02 00           SetNodeRack",
      "001D  B6 00                    MoveNode",
      "001F  D0 00 01 00 02 00        Target.PushProdSynth(Tense)",
      "0025  B9 01 00                 PushConstant(go)",
      "0028  C9 00 00                 RemoveAllRef",
      "002B  C3                       RuleSucceed",
      "002C  C1                       Return",
  };
  EXPECT_EQ(Lines(listing.text), expected);
}

TEST(DisassemblerTest, AWalkThatRunsPastTheEndSaysWhere) {
  CObjectCode code;
  // 193 is a whole instruction. The 25 at offset 1 announces three path steps but two follow, so
  // one instruction is counted and the walk stops at 1.
  const uint8_t cut[] = {193, 25, 3, 1, 2};
  ASSERT_TRUE(code.AppendCode(cut, sizeof cut));
  const SDisassembly listing = Disassemble(code);
  EXPECT_FALSE(listing.complete);
  EXPECT_EQ(listing.instructions, 1u);
  EXPECT_EQ(Lines(listing.text).back(), "walk stops at offset 1: the instruction runs past the code's end");
}

}  // namespace disassembler_test
