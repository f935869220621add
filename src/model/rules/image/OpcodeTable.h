// The instruction set of compiled rule code: OpcodeTable, one OpcodeInfo
// for each of the 256 opcode bytes, telling the opcode's name, whether it
// is a test, a jump or an action, its logically opposite test, and which
// operands it describes. Codes without an instruction are "Unknown" tests
// with no operands.
//
// The table's operand flags are what listings and the tuple algebra rely
// on; they do not describe every byte an instruction occupies (jump
// targets, node slots and a few operands the code generator adds). The full
// layout of each instruction, which a reader that walks code needs, is
// GetInstructionLayout below.
//
// Both tables are constant, built at compile time, and shared by the whole
// program; nothing here fails.
#pragma once

#include <array>
#include <cstdint>

// Opcode classes.
enum : uint8_t {
  kOpClassTest = 1,
  kOpClassJump = 2,
  kOpClassAction = 3,
};

// How a 16-bit operand A or B is meant, and how an instruction's text shows it.
enum : uint8_t {
  kOperandNone = 0,
  kOperandHidden = 1,          // a number listings do not show
  kOperandPartOfSpeech = 2,
  kOperandNodeKind = 3,
  kOperandNumber = 4,
  kOperandReadingOp = 5,       // 144 to 151, not shown
  kOperandAttribute = 6,
  kOperandKeyedRule = 7,
  kOperandPunctuation = 8,
  kOperandGlobalVariable = 9,
  kOperandAuxNode = 10,
  kOperandIntrinsic = 11,
};

// The opcodes the compiler itself names.
enum : uint8_t {
  kOpHasAttr = 17,
  kOpIsAttr = 18,
  kOpSetAttr = 19,
  kOpExcludeAttr = 20,
  kOpSubtractAttr = 21,
  kOpGroupNode = 22,
  kOpPunctNode = 23,
  kOpGlobalEqual = 24,
  kOpChildCount = 25,
  kOpSynthEquals = 26,
  kOpAgreesWith = 27,
  kOpIsParticleOf = 28,
  kOpStringAttrEqual = 29,
  kOpExistence = 30,
  kOpNotHasAttr = 49,
  kOpNotIsAttr = 50,
  kOpNotGroupNode = 54,
  kOpNotPunctNode = 55,
  kOpNotGlobalEqual = 56,
  kOpNotChildCount = 57,
  kOpNotSynthEquals = 58,
  kOpNotAgreesWith = 59,
  kOpNotIsParticleOf = 60,
  kOpNotStringAttrEqual = 61,
  kOpMake = 96,
  kOpAddObj = 97,
  kOpPushCValue = 98,
  kOpMatchVerb = 99,
  kOpChangeVerb = 100,
  kOpParticle = 101,
  kOpObj = 102,
  kOpRemoveReferenced = 103,
  kOpFinishFrameRule = 104,
  kOpDeleteObject = 105,
  kOpInitFrame = 106,
  kOpDeleteParticle = 107,
  kOpMatchParticleObject = 108,
  kOpAddParticle = 109,
  kOpAdv = 110,
  kOpMakeAdverb = 111,
  kOpGotoVerb = 112,
  kOpPushSynthAttr = 176,
  kOpPushStringAttr = 177,
  kOpAddGroup = 178,
  kOpAddTargetWord = 179,
  kOpAddSourceWord = 180,
  kOpAddPunctuation = 181,
  kOpMoveNode = 182,
  kOpSetGlobal = 183,
  kOpSetSynthAttr = 184,
  kOpPushConstant = 185,
  kOpPushGlobal = 186,
  kOpDescendInto = 187,
  kOpAscendToParent = 188,
  kOpJump = 189,
  kOpJumpIfTrue = 190,
  kOpJumpIfFalse = 191,
  kOpSetNodeRack = 192,
  kOpReturn = 193,
  kOpCall = 194,
  kOpRuleSucceed = 195,
  kOpAddReference = 196,
  kOpSetPrimaryRef = 197,
  kOpRemoveRef = 199,
  kOpMoveAllGroup = 200,
  kOpRemoveAllRef = 201,
  kOpDefAllGroup = 202,
  kOpCompareEqual = 203,
  kOpGuessAttr = 204,
  kOpDisambiguate = 205,
  kOpDelete = 206,
  kOpEndOfOptional = 207,
  kOpPushProdSynth = 208,
  kOpSetNodeRefAttr = 209,
  kOpCallIntrinsic = 210,
  kOpPushRuleAllowed = 211,
  kOpAddStringNode = 212,
  kOpAddAuxNode = 213,
  kOpCallKeyedRules = 214,
  kOpCDChangeWord = 215,
  kOpCDCombineParticle = 216,
  kOpBeginRule = 217,
  kOpCompareNotEqual = 218,
};

struct OpcodeInfo {
  const char* name;
  uint8_t opClass;
  uint8_t negated;        // 1 for the tests whose names begin with Not
  uint8_t opposite;       // the opposite test; 0 when there is none
  uint8_t hasPath;        // a pattern path follows the opcode
  uint8_t hasObjectPath;  // a 16-bit object-path index follows
  uint8_t operandA;       // operand kind of a 16-bit operand A, 0 for none
  uint8_t hasValue;       // a 16-bit value index follows
  uint8_t operandB;       // like operandA
  uint8_t hasExtra;       // one more 16-bit operand (GuessAttr only)
};

// Indexed by the opcode byte.
extern const std::array<OpcodeInfo, 256> OpcodeTable;

// The full layout of an instruction, as the code generator writes it and
// the interpreter reads it: the operands after the opcode byte, in order,
// each 'P' (a pattern path: a length byte L, then L step bytes), 'W' (16
// bits) or 'B' (one byte). An empty text for opcodes without operands and
// for codes without an instruction.
const char* GetInstructionLayout(uint8_t opcode);

// The bytes of the instruction at `position` in `code` of `length` bytes.
// False when the opcode or an operand lies at or past the end, or a path
// length byte is above 48 (a damaged image); `size` is then 0.
[[nodiscard]] bool GetInstructionSize(const uint8_t* code, uint32_t length, uint32_t position,
                                      uint32_t& size);

// The instructions that leave the tree, the cursors, the node racks and
// the frame as they are: the node and reading tests, the value reads and
// pushes, the compares, the jumps and the rule-number marks. Between two
// runs of a test with only these in between, its answer cannot change.
inline constexpr std::array<bool, 256> kPureOpcodes = [] {
  std::array<bool, 256> pure{};
  for (const uint8_t opcode :
       {kOpHasAttr, kOpNotHasAttr, kOpIsAttr, kOpNotIsAttr, kOpGroupNode, kOpNotGroupNode,
        kOpPunctNode, kOpNotPunctNode, kOpGlobalEqual, kOpNotGlobalEqual, kOpChildCount,
        kOpAgreesWith, kOpNotAgreesWith, kOpIsParticleOf, kOpNotIsParticleOf, kOpExistence,
        kOpPushGlobal, kOpPushSynthAttr, kOpPushStringAttr, kOpPushConstant, kOpPushCValue,
        kOpCompareEqual, kOpCompareNotEqual, kOpJump, kOpJumpIfTrue, kOpJumpIfFalse,
        kOpPushRuleAllowed, kOpBeginRule}) {
    pure[opcode] = true;
  }
  return pure;
}();

// The tests whose answer follows from their own bytes, the node they name
// and the run's globals, with the operand bytes after the opcode: a
// pattern path then `fixed` bytes (withPath), or `fixed` bytes in all.
// fixed is 0 for every other opcode.
struct SSelfContainedTest {
  bool withPath = false;
  uint8_t fixed = 0;
};
inline constexpr std::array<SSelfContainedTest, 256> kSelfContainedTests = [] {
  std::array<SSelfContainedTest, 256> tests{};
  for (const uint8_t opcode : {kOpHasAttr, kOpNotHasAttr, kOpIsAttr, kOpNotIsAttr}) {
    tests[opcode] = {true, 8};
  }
  for (const uint8_t opcode : {kOpGroupNode, kOpNotGroupNode, kOpPunctNode, kOpNotPunctNode}) {
    tests[opcode] = {true, 4};
  }
  tests[kOpGlobalEqual] = {false, 4};
  tests[kOpNotGlobalEqual] = {false, 4};
  return tests;
}();
