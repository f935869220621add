// The handler table of the bytecode machine, the checked operand readers
// of its registers, and the value, jump and rule-number instructions every
// procedure uses.
#include <array>

#include "interpreter/machine/CoreInstructions.h"
#include "interpreter/machine/Instructions.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/rules/image/OpcodeTable.h"

namespace {

// Every opcode not named here or added by AddHandlers keeps the null of the empty initialiser,
// which the machine loop answers with BadCode. It must stay usable in a constant expression,
// AddHandlers included, because the table it builds is constant-initialised.
constexpr CInstructionHandlerTable MakeDefaultTable() {
  using namespace core_instructions;
  CInstructionHandlerTable table{};
  table[kOpCall] = Call;
  table[kOpReturn] = Return;
  table[kOpRuleSucceed] = RuleSucceed;
  table[kOpCallKeyedRules] = CallKeyedRules;
  table[kOpPushConstant] = PushConstant;
  table[kOpPushCValue] = PushConstant;
  table[kOpCompareEqual] = CompareEqual;
  table[kOpCompareNotEqual] = CompareNotEqual;
  table[kOpJump] = Jump;
  table[kOpJumpIfTrue] = JumpIfTrue;
  table[kOpJumpIfFalse] = JumpIfFalse;
  table[kOpPushRuleAllowed] = PushRuleAllowed;
  table[kOpBeginRule] = BeginRule;
  table[kOpCallIntrinsic] = CallIntrinsic;
  // DoNothing reads no operand, so the byte right after this opcode is fetched as the next opcode.
  table[kOpRemoveReferenced] = DoNothing;
  instructions::AddHandlers(table);
  return table;
}

// Constant-initialised, so it is complete before any code runs and is never
// destroyed.
constinit const CInstructionHandlerTable kHandlers = MakeDefaultTable();

}  // namespace

const CInstructionHandlerTable& DefaultInstructionHandlers() { return kHandlers; }

// The path is one count byte followed by that many step bytes. Position and path change only on
// success. With length 10 and position 7, a count of 2 just fits and moves position to 10; a count
// of 3 is refused.
bool ReadPatternPathAt(const uint8_t* code, uint32_t length, uint32_t& position,
                       CPatternPath& path) {
  if (position >= length) return false;
  const uint8_t steps = code[position];
  // The check above keeps position below length, so this subtraction cannot wrap.
  if (steps > CPatternPath::kMaxSteps || steps > length - position - 1) return false;
  path = steps == 0 ? CPatternPath() : CPatternPath::FromSteps(code + position + 1, steps);
  position += 1 + steps;
  return true;
}

bool CMachineRegisters::ReadValueAt(const CTaggedValue*& value) {
  uint16_t index = 0;
  if (!ReadWord(index)) return false;
  // Index 0 stands for the empty value and never reaches the pool; an index the pool does not know
  // gives null and so false.
  value = index == 0 ? &CTaggedValue::Empty() : frame_->GetCode()->GetPool().FindValue(index);
  return value != nullptr;
}

// The mask has bits 0 to 8 and bit 10. A count of 511 answers false, since 512 & 0x5FF is 0, while
// 1023 answers true, since 1024 keeps bit 10.
bool CMachineRegisters::MayRunInline() const {
  // As the machine's loop would: below the instruction limit, and not on
  // an instruction after which it calls the progress callback.
  return instructionCount < CRuleMachine::kInstructionLimit &&
         ((instructionCount + 1) & 0x5FF) != 0;
}

// Delivers a test's answer, where start is the code offset of that test. If a JumpIfFalse follows
// and may run here, it is taken directly and the boolean never touches the stack; otherwise the
// answer is pushed for the loop to go on with.
int32_t CMachineRegisters::Answer(bool answer, uint32_t start) {
  if (!fuseJumps) return PushBool(answer) ? kGoOn : BadCode();
  for (;;) {
    if (!MayRunInline() || length_ < 3 || pc > length_ - 3 || code_[pc] != kOpJumpIfFalse) {
      return PushBool(answer) ? kGoOn : BadCode();
    }
    const uint32_t target = static_cast<uint32_t>(code_[pc + 1] | (code_[pc + 2] << 8));
    // A target outside the code is left to the ordinary jump handler, even when the answer is true
    // and the jump would not be taken.
    if (target >= length_) return PushBool(answer) ? kGoOn : BadCode();
    ++instructionCount;
    if (answer) {
      pc += 3;
    } else {
      // A recorded failure offset leads further than the jump's own target; 0 means none is
      // recorded.
      const uint32_t skipTo = failures_ != nullptr ? failures_[start] : 0;
      pc = skipTo != 0 ? skipTo : target;
      // As the rule marks passed over would have set it.
      if (skipTo != 0 && failureRules_[start] != 0) {
        // Rule numbers are stored one higher so that 0 can mean no mark: a stored 5 sets rule 4.
        ruleNumber = static_cast<int16_t>(failureRules_[start] - 1);
      }
    }
    // True means another test was answered from the memo, with answer and start now describing it,
    // so the loop handles its jump in the same way.
    if (!RunRememberedSpine(answer, start)) return kGoOn;
  }
}

// Null means the bytes at this offset are not such a pair, or the pool lacks the constant. The
// operand is low byte first: 0x2C, 0x01 is index 300.
const CTaggedValue* CMachineRegisters::ConstantCompareAt(uint32_t at, bool& equal) const {
  // PushConstant (3 bytes), then the compare (1 byte).
  if (length_ < 4 || at > length_ - 4 || code_[at] != kOpPushConstant) return nullptr;
  const uint8_t compare = code_[at + 3];
  if (compare != kOpCompareEqual && compare != kOpCompareNotEqual) return nullptr;
  equal = compare == kOpCompareEqual;
  const uint16_t index = static_cast<uint16_t>(code_[at + 1] | (code_[at + 2] << 8));
  return index == 0 ? &CTaggedValue::Empty() : frame_->GetCode()->GetPool().FindValue(index);
}

// Both instructions must pass the test of MayRunInline: at a count of 510 the first would be
// number 511, but the second is 512, where the callback is due.
bool CMachineRegisters::MayRunTwoInline() const {
  return instructionCount + 1 < CRuleMachine::kInstructionLimit &&
         ((instructionCount + 1) & 0x5FF) != 0 && ((instructionCount + 2) & 0x5FF) != 0;
}

// False leaves pc, count and result untouched, so the caller can still push the value the ordinary
// way.
bool CMachineRegisters::CompareWithConstant(const CTaggedValue& value, uint32_t start,
                                            int32_t& result) {
  bool equal = false;
  const CTaggedValue* const constant = fuseJumps ? ConstantCompareAt(pc, equal) : nullptr;
  if (constant == nullptr || !MayRunTwoInline()) return false;
  instructionCount += 2;
  // Answer looks for the JumpIfFalse at pc, so pc must already be past the pair.
  pc += 4;
  result = Answer(constant->Equals(value) == equal, start);
  return true;
}

bool CMachineRegisters::RunRememberedSpine(bool& answer, uint32_t& start) {
  // The rules' failure paths are chains of tests the memo already answers,
  // with the rule-number marks and jumps between them: they run here
  // without a trip through the machine's loop. Anything else goes back to
  // it. True with the answer of a test whose JumpIfFalse is next.
  const CTestMemo& memo = machine_.TestMemoRef();
  // Each round raises the count, so even a jump back to itself leaves this loop. Marks and jumps
  // already run stay done when false is returned; pc then names the next instruction to execute.
  while (MayRunInline() && pc < length_) {
    const uint8_t opcode = code_[pc];
    if (opcode == kOpBeginRule || opcode == kOpJump) {
      if (length_ < 3 || pc > length_ - 3) return false;
      const uint32_t operand = static_cast<uint32_t>(code_[pc + 1] | (code_[pc + 2] << 8));
      if (opcode == kOpJump && operand >= length_) return false;
      ++instructionCount;
      if (opcode == kOpBeginRule) {
        ruleNumber = static_cast<int16_t>(operand);
        pc += 3;
      } else {
        pc = operand;
      }
      continue;
    }
    if (opcode == kOpPushSynthAttr) return RunRememberedCompare(answer, start);
    const SSelfContainedTest test = kSelfContainedTests[opcode];
    if (test.fixed == 0 || classes_ == nullptr) return false;
    bool known = false;
    if (!memo.FindAnswer(classes_[pc], known)) return false;
    // A class exists only for an instruction that lies whole in the code.
    ++instructionCount;
    start = pc;
    // Opcode, then the path's count byte and steps if it has one, then the fixed operands: a path
    // of 2 steps with 4 fixed bytes makes 1 + 3 + 4 = 8.
    pc += 1u + (test.withPath ? 1u + code_[pc + 1] : 0u) + test.fixed;
    answer = known;
    return true;
  }
  return false;
}

int32_t CMachineRegisters::BadCode() {
  machine_.SetStatus(kRuleStatusBadCode);
  return CRuleMachine::kEnded;
}

// Comparing with what is left avoids overflow in the sum. A refusal fills the counter, so a later
// smaller charge fails too, unless it is 0.
bool CMachineRegisters::ChargeInsertions(uint32_t count) {
  if (count > CRuleMachine::kMaxTreeInsertions - machine_.treeInsertions_) {
    machine_.treeInsertions_ = CRuleMachine::kMaxTreeInsertions;
    return false;
  }
  machine_.treeInsertions_ += count;
  return true;
}

bool CMachineRegisters::ChargeNewNodes(uint32_t count) {
  if (count > CRuleMachine::kMaxNewNodes - machine_.newNodes_) {
    machine_.newNodes_ = CRuleMachine::kMaxNewNodes;
    return false;
  }
  machine_.newNodes_ += count;
  // The insertion budget is charged its default amount, not count; if that is refused, the new
  // nodes stay charged.
  return ChargeInsertions();
}

bool CMachineRegisters::ChargeMovedNodes(uint32_t count) {
  if (count > GetMovedNodesLeft()) {
    machine_.movedNodes_ = CRuleMachine::kMaxMovedNodes;
    return false;
  }
  machine_.movedNodes_ += count;
  return true;
}

uint32_t CMachineRegisters::GetMovedNodesLeft() const {
  return CRuleMachine::kMaxMovedNodes - machine_.movedNodes_;
}

bool CMachineRegisters::ChargeWordChange() {
  if (machine_.wordChanges_ >= CRuleMachine::kMaxWordChanges) return false;
  ++machine_.wordChanges_;
  return true;
}

int32_t CMachineRegisters::Runaway() {
  machine_.StopRunaway();
  return CRuleMachine::kEnded;
}

// On null the caller ends its instruction with RackFailure, which reports the reason kept here:
// unreadable operand or no memory.
CObjectRef* CMachineRegisters::ReadRackEntry() {
  uint8_t rack = 0;
  if (!ReadRack(rack)) {
    rackFailure_ = kRuleStatusBadCode;
    return nullptr;
  }
  CObjectRef* const entry = frame_->RackAt(rack);
  if (entry == nullptr) rackFailure_ = kStatusOutOfMemory;
  return entry;
}

int32_t CMachineRegisters::RackFailure() {
  machine_.SetStatus(rackFailure_);
  return CRuleMachine::kEnded;
}

namespace core_instructions {

int32_t PushConstant(CMachineRegisters& r) {
  const CTaggedValue* value = nullptr;
  if (!r.ReadValueAt(value) || !r.Push(*value)) return r.BadCode();
  return kGoOn;
}

int32_t CompareEqual(CMachineRegisters& r) {
  CTaggedValue upper;
  CTaggedValue lower;
  if (!r.Pop(upper) || !r.Pop(lower) || !r.PushBool(upper.Equals(lower))) return r.BadCode();
  return kGoOn;
}

int32_t CompareNotEqual(CMachineRegisters& r) {
  CTaggedValue upper;
  CTaggedValue lower;
  if (!r.Pop(upper) || !r.Pop(lower) || !r.PushBool(!upper.Equals(lower))) return r.BadCode();
  return kGoOn;
}

// The target is an offset from the start of the code, not relative to the jump.
int32_t Jump(CMachineRegisters& r) {
  uint32_t target = 0;
  if (!r.ReadTarget(target)) return r.BadCode();
  r.pc = target;
  return kGoOn;
}

// Operand and condition are consumed whether or not the jump is taken, so both ways go on with the
// same stack.
int32_t JumpIfTrue(CMachineRegisters& r) {
  uint32_t target = 0;
  int32_t number = 0;
  if (!r.ReadTarget(target) || !r.PopStoredNumber(number)) return r.BadCode();
  if (number != 0) r.pc = target;
  return kGoOn;
}

int32_t JumpIfFalse(CMachineRegisters& r) {
  uint32_t target = 0;
  int32_t number = 0;
  if (!r.ReadTarget(target) || !r.PopStoredNumber(number)) return r.BadCode();
  if (number == 0) r.pc = target;
  return kGoOn;
}

int32_t PushRuleAllowed(CMachineRegisters& r) {
  int32_t rule = 0;
  if (!r.ReadSigned(rule)) return r.BadCode();
  // After rule 4 succeeds in a traversal, RuleSucceed sets the bound to 5 and restarts, so rules 0
  // to 4 are refused until Return resets it to 0. Compared unsigned, a negative rule number counts
  // as very large.
  const bool allowed = static_cast<uint32_t>(rule) >= static_cast<uint32_t>(r.firstAllowedRule);
  r.ruleNumber = rule;
  if (!r.PushBool(allowed)) return r.BadCode();
  return kGoOn;
}

int32_t BeginRule(CMachineRegisters& r) {
  int32_t rule = 0;
  if (!r.ReadSigned(rule)) return r.BadCode();
  // RuleSucceed derives the next allowed rule from this number.
  r.ruleNumber = rule;
  return kGoOn;
}

int32_t CallIntrinsic(CMachineRegisters& r) {
  int32_t number = 0;
  if (!r.ReadSigned(number)) return r.BadCode();
  r.Machine().CallIntrinsic(r.Frame().Working(), number);
  return kGoOn;
}

int32_t DoNothing(CMachineRegisters&) { return kGoOn; }

}  // namespace core_instructions

bool CMachineRegisters::RunRememberedCompare(bool& answer, uint32_t& start) {
  // A read the memo answers, compared with the constant after it: three
  // instructions in one step, or none.
  if (classes_ == nullptr) return false;
  const CTaggedValue* const known = machine_.TestMemoRef().FindValue(classes_[pc]);
  if (known == nullptr) return false;
  // A class exists only for an instruction that lies whole in the code.
  const uint32_t constantAt = pc + 1u + 1u + code_[pc + 1] + 4u;
  bool equal = false;
  const CTaggedValue* const constant = ConstantCompareAt(constantAt, equal);
  if (constant == nullptr || !MayRunInline()) return false;
  // Counts the read provisionally so that the next check covers the second and third instructions;
  // a refusal takes it back.
  ++instructionCount;
  if (!MayRunTwoInline()) {
    --instructionCount;
    return false;
  }
  instructionCount += 2;
  start = pc;
  pc = constantAt + 4;
  answer = constant->Equals(*known) == equal;
  return true;
}
