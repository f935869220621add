/*
 * Expands one list of named opcodes into two 256-entry tables at compile time, and uses the second
 * to measure instructions in byte code. BuildTable puts each row's description at its opcode.
 * BuildLayouts then turns those descriptions into short operand texts and lets a row's own text
 * replace the derived one. GetInstructionLayout hands out these texts, and GetInstructionSize
 * walks one of them against the code bytes, which is how CObjectCode steps from one instruction to
 * the next. A row whose flags or text disagree with the bytes really written would therefore put
 * every later offset of such a walk out of step.
 */
#include "model/rules/image/OpcodeTable.h"

#include <array>

#include "model/rules/image/PatternPath.h"

namespace {

// One row of the list. The explicit layout is for opcodes whose flags do not give their bytes: the
// flags of AddAuxNode yield one 16-bit operand, "W", while its text says two single bytes, "BB".
struct SNamedOpcode {
  uint8_t code;
  OpcodeInfo info;
  const char* layout;  // nullptr: derived from the table's operand flags
};

constexpr uint8_t T = kOpClassTest;
constexpr uint8_t J = kOpClassJump;
constexpr uint8_t A = kOpClassAction;

// {code, {name, class, negated, opposite, path, object path, A, value, B, extra}, layout}
constexpr SNamedOpcode kNamedOpcodes[] = {
    {17, {"HasAttr", T, 0, 49, 1, 1, 5, 1, 2, 0}, nullptr},
    {18, {"IsAttr", T, 0, 50, 1, 1, 5, 1, 2, 0}, nullptr},
    {19, {"SetAttr", A, 0, 0, 0, 1, 5, 1, 2, 0}, nullptr},
    {20, {"ExcludeAttr", A, 0, 0, 0, 1, 5, 1, 2, 0}, nullptr},
    {21, {"SubtractAttr", A, 0, 0, 0, 1, 5, 1, 2, 0}, nullptr},
    {22, {"GroupNode", T, 0, 54, 1, 1, 3, 0, 0, 0}, nullptr},
    {23, {"PunctNode", T, 0, 55, 1, 1, 8, 0, 0, 0}, nullptr},
    {24, {"GlobalEqual", T, 0, 56, 0, 0, 9, 1, 0, 0}, nullptr},
    {25, {"ChildCount", T, 0, 57, 1, 0, 4, 0, 0, 0}, nullptr},
    {26, {"SynthEquals", T, 0, 58, 1, 1, 6, 0, 0, 0}, nullptr},
    {27, {"AgreesWith", T, 0, 59, 0, 0, 0, 0, 0, 0}, "PPWW"},
    {28, {"IsParticleOf", T, 0, 60, 0, 0, 0, 0, 0, 0}, "PP"},
    {29, {"StringAttrEqual", T, 0, 61, 1, 1, 1, 1, 1, 0}, nullptr},
    {30, {"HasAttr", T, 0, 0, 0, 0, 0, 0, 0, 0}, "P"},
    {31, {"HasAttr", T, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {49, {"NotHasAttr", T, 1, 17, 1, 1, 5, 1, 2, 0}, nullptr},
    {50, {"NotIsAttr", T, 1, 18, 1, 1, 5, 1, 2, 0}, nullptr},
    {54, {"NotGroupNode", T, 1, 22, 1, 1, 3, 0, 0, 0}, nullptr},
    {55, {"NotPunctNode", T, 1, 23, 1, 1, 8, 0, 0, 0}, nullptr},
    {56, {"NotGlobalEqual", T, 1, 24, 0, 0, 9, 1, 0, 0}, nullptr},
    {57, {"NotChildCount", T, 1, 25, 1, 0, 4, 0, 0, 0}, nullptr},
    {58, {"NotSynthEquals", T, 1, 26, 1, 1, 6, 0, 0, 0}, nullptr},
    {59, {"NotAgreesWith", T, 1, 27, 0, 0, 0, 0, 0, 0}, "PPWW"},
    {60, {"NotIsParticleOf", T, 1, 28, 0, 0, 0, 0, 0, 0}, "PP"},
    {61, {"NotStringAttrEqual", T, 1, 29, 1, 1, 1, 1, 1, 0}, nullptr},
    {96, {"Make", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {97, {"AddObj", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {98, {"PushCValue", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {99, {"MatchVerb", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {100, {"ChangeVerb", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {101, {"Particle", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {102, {"Obj", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {103, {"RemoveReferenced", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {104, {"FinishFrameRule", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {105, {"DeleteObject", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {106, {"InitFrame", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {107, {"DeleteParticle", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {108, {"MatchParticleObject", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {109, {"AddParticle", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {110, {"Adv", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {111, {"MakeAdverb", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {112, {"GotoVerb", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {176, {"PushSynthAttr", A, 0, 0, 1, 1, 6, 0, 0, 0}, nullptr},
    {177, {"PushStringAttr", A, 0, 0, 0, 0, 0, 0, 0, 0}, "PWWW"},
    {178, {"AddGroup", A, 0, 0, 0, 0, 3, 0, 0, 0}, nullptr},
    {179, {"AddTargetWord", A, 0, 0, 0, 0, 2, 0, 0, 0}, nullptr},
    {180, {"AddSourceWord", A, 0, 0, 0, 0, 2, 0, 0, 0}, nullptr},
    {181, {"AddPunctuation", A, 0, 0, 0, 0, 8, 0, 0, 0}, nullptr},
    {182, {"MoveNode", A, 0, 0, 0, 0, 0, 0, 0, 0}, "B"},
    {183, {"SetGlobal", A, 0, 0, 0, 0, 9, 0, 0, 0}, nullptr},
    {184, {"SetSynthAttr", A, 0, 0, 0, 1, 6, 0, 0, 0}, nullptr},
    {185, {"PushConstant", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {186, {"PushGlobal", A, 0, 0, 0, 0, 9, 0, 0, 0}, nullptr},
    {187, {"DescendInto", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {188, {"AscendToParent", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {189, {"Jump", J, 0, 0, 0, 0, 0, 0, 0, 0}, "W"},
    {190, {"JumpIfTrue", J, 0, 0, 0, 0, 0, 0, 0, 0}, "W"},
    {191, {"JumpIfFalse", J, 0, 0, 0, 0, 0, 0, 0, 0}, "W"},
    {192, {"SetNodeRack", A, 0, 0, 0, 0, 0, 0, 0, 0}, "PB"},
    {193, {"Return", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {194, {"Call", A, 0, 0, 0, 0, 0, 1, 0, 0}, nullptr},
    {195, {"RuleSucceed", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {196, {"AddReference", A, 0, 0, 0, 0, 0, 0, 0, 0}, "B"},
    {197, {"SetPrimaryRef", A, 0, 0, 0, 0, 0, 0, 0, 0}, "B"},
    {198, {"RemoveParentRef", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {199, {"RemoveRef", A, 0, 0, 0, 0, 0, 0, 0, 0}, "B"},
    {200, {"MoveAllGroup", A, 0, 0, 0, 0, 0, 0, 0, 0}, "B"},
    {201, {"RemoveAllRef", A, 0, 0, 0, 0, 0, 0, 0, 0}, "BB"},
    {202, {"DefAllGroup", A, 0, 0, 0, 0, 0, 0, 0, 0}, "PB"},
    {203, {"CompareEqual", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {204, {"GuessAttr", A, 0, 0, 0, 1, 5, 1, 2, 1}, nullptr},
    {205, {"Disambiguate", A, 0, 0, 0, 0, 0, 0, 0, 0}, "W"},
    {206, {"Delete", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {207, {"EndOfOptional", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {208, {"PushProdSynth", A, 0, 0, 0, 1, 6, 0, 0, 0}, "BWW"},
    {209, {"SetNodeRefAttr", A, 0, 0, 0, 0, 0, 0, 0, 0}, "BWW"},
    {210, {"CallIntrinsic", A, 0, 0, 0, 0, 11, 0, 0, 0}, nullptr},
    {211, {"PushRuleAllowed", A, 0, 0, 0, 0, 4, 0, 0, 0}, nullptr},
    {212, {"AddStringNode", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    {213, {"AddAuxNode", A, 0, 0, 0, 0, 10, 0, 0, 0}, "BB"},
    {214, {"CallKeyedRules", A, 0, 0, 0, 0, 0, 0, 0, 0}, "W"},
    {215, {"CD_ChangeWord", A, 0, 0, 0, 1, 0, 0, 0, 0}, nullptr},
    {216, {"CD_CombineParticle", A, 0, 0, 0, 1, 0, 0, 0, 0}, nullptr},
    {217, {"BeginRule", A, 0, 0, 0, 0, 1, 0, 0, 0}, nullptr},
    {218, {"CompareNotEqual", A, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
};

constexpr std::array<OpcodeInfo, 256> BuildTable() {
  std::array<OpcodeInfo, 256> table{};
  // Fill before the rows are copied in, so that a code without a row still has a name to print and
  // not a null pointer.
  for (OpcodeInfo& info : table) info = OpcodeInfo{"Unknown", kOpClassTest, 0, 0, 0, 0, 0, 0, 0, 0};
  for (const SNamedOpcode& entry : kNamedOpcodes) table[entry.code] = entry.info;
  return table;
}

// The layout an opcode's table flags describe: path, object path, A,
// value, B, extra, in that order. At most 6 operands and a terminator.
struct SLayoutText {
  // Zeroed, so a derived text of up to six letters is already terminated.
  char text[8] = {};
};

constexpr std::array<SLayoutText, 256> BuildLayouts() {
  std::array<SLayoutText, 256> layouts{};
  constexpr std::array<OpcodeInfo, 256> table = BuildTable();
  // An int counter, because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    const OpcodeInfo& info = table[code];
    int n = 0;
    char* out = layouts[code].text;
    // The order of these lines is the operand order in the code. HasAttr (17) has a path, an
    // object path, A, a value and B, which gives "PWWWW"; SetAttr (19) lacks the path and gives
    // "WWWW".
    if (info.hasPath) out[n++] = 'P';
    if (info.hasObjectPath) out[n++] = 'W';
    // Any non-zero kind counts, kOperandHidden too: a number that listings leave out still takes
    // its two bytes.
    if (info.operandA) out[n++] = 'W';
    if (info.hasValue) out[n++] = 'W';
    if (info.operandB) out[n++] = 'W';
    if (info.hasExtra) out[n++] = 'W';
  }
  // Runs after the derived texts are in place, since it overwrites them. An explicit layout may
  // have seven letters at most, or no room is left for the terminator.
  for (const SNamedOpcode& entry : kNamedOpcodes) {
    if (entry.layout == nullptr) continue;
    char* out = layouts[entry.code].text;
    int n = 0;
    for (; entry.layout[n] != '\0'; ++n) out[n] = entry.layout[n];
    // Clears the rest, so that a longer derived text could not leave letters behind the explicit
    // one.
    for (; n < 8; ++n) out[n] = '\0';
  }
  return layouts;
}

constexpr std::array<OpcodeInfo, 256> kTable = BuildTable();
constexpr std::array<SLayoutText, 256> kLayouts = BuildLayouts();

}  // namespace

// Constant initialization puts the table in place before any dynamic initializer runs, so static
// objects elsewhere may read it while they are constructed.
constinit const std::array<OpcodeInfo, 256> OpcodeTable = kTable;

// The pointer leads into a static table: it stays valid for the whole run and the caller must not
// free it. Every uint8_t value is a valid index.
const char* GetInstructionLayout(uint8_t opcode) { return kLayouts[opcode].text; }

// Adds up the operand widths letter by letter. For HasAttr ("PWWWW") at position 10 with a path of
// 2 steps, `at` goes from 11 to 14 past the path and to 22 past the four words, so the size is 12
// and the code must be at least 22 bytes long.
bool GetInstructionSize(const uint8_t* code, uint32_t length, uint32_t position, uint32_t& size) {
  // Set again only on success, so each failing return leaves 0.
  size = 0;
  if (position >= length) return false;
  uint32_t at = position + 1;
  for (const char* operand = GetInstructionLayout(code[position]); *operand != '\0'; ++operand) {
    // For a 'P' this one byte is the path's length byte; its steps are added below.
    uint32_t bytes = *operand == 'W' ? 2 : 1;
    if (*operand == 'P') {
      // The length byte is read before the general check further down, so it needs its own.
      if (at >= length) return false;
      const uint8_t steps = code[at];
      // The limit also bounds the size: two full paths and two words ("PPWW") come to 1 + 49 + 49
      // + 4 = 103 bytes, which fits the single byte in which BuildInstructionClasses keeps it.
      if (steps > CPatternPath::kMaxSteps) return false;
      bytes += steps;
    }
    // `at` does not exceed `length` here, so the subtraction cannot wrap, whereas at + bytes could
    // for a huge offset. An operand ending exactly at the code's end is accepted.
    if (length - at < bytes) return false;
    at += bytes;
  }
  // At least 1, for the opcode itself, so a loop that advances by the size makes progress.
  size = at - position;
  return true;
}
