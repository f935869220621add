// CMachineRegisters: the registers of one call of the bytecode machine,
// which instruction handlers read and change: the current frame, its code,
// the pc, the rule-number registers and the instruction count.
//
// Every operand read is checked against the end of the code and answers
// false when it would pass it; a handler then answers BadCode(), which
// stops the run with status 5. The machine only trusts what these readers
// hand out.
#pragma once

#include <cstdint>

#include "interpreter/machine/InstructionHandlers.h"
#include "interpreter/machine/RuleFrame.h"
#include "model/rules/image/PatternPath.h"

class CRuleMachine;

// A pattern-path operand at `position` of `length` code bytes: a length
// byte and its steps, at most 48 and all inside the code (length 0 is the
// one-step path 1). Moves the position past it; false, reading nothing
// outside the code, for a path the code cannot hold.
[[nodiscard]] bool ReadPatternPathAt(const uint8_t* code, uint32_t length, uint32_t& position,
                                     CPatternPath& path);

// What a handler answers: go on with the next instruction, or a result of
// the machine (1 paused, 2 succeeded, 3 ended).
inline constexpr int32_t kGoOn = 0;

class CMachineRegisters {
 public:
  CMachineRegisters(CRuleMachine& machine, CRuleFrame* frame) : machine_(machine) { Load(frame); }
  CMachineRegisters(const CMachineRegisters&) = delete;
  CMachineRegisters& operator=(const CMachineRegisters&) = delete;

  CRuleMachine& Machine() const { return machine_; }
  CRuleFrame& Frame() const { return *frame_; }
  CRuleFrame* FramePointer() const { return frame_; }

  // Makes the frame current: code and pc from it.
  void Load(CRuleFrame* frame) {
    frame_ = frame;
    const CObjectCode* const code = frame->GetCode();
    code_ = code != nullptr ? code->GetCode() : nullptr;
    length_ = code != nullptr ? code->GetCodeLength() : 0;
    classes_ = code != nullptr ? code->GetInstructionClasses() : nullptr;
    classCount_ = code != nullptr ? code->GetInstructionClassCount() : 0;
    failures_ = code != nullptr ? code->GetFailureTargets() : nullptr;
    failureRules_ = code != nullptr ? code->GetFailureRules() : nullptr;
    pc = frame->pc;
  }
  // Stores pc and the three registers into the current frame.
  void Save() const {
    frame_->pc = pc;
    frame_->savedFirstAllowedRule = firstAllowedRule;
    frame_->savedRuleNumber = ruleNumber;
    frame_->savedInstructionCount = instructionCount;
  }

  // Checked operand readers: false at or past the end of the code.
  [[nodiscard]] bool ReadByte(uint8_t& value) {
    if (pc >= length_) return false;
    value = code_[pc++];
    return true;
  }
  [[nodiscard]] bool ReadWord(uint16_t& value) {
    if (length_ < 2 || pc > length_ - 2) return false;
    value = static_cast<uint16_t>(code_[pc] | (code_[pc + 1] << 8));
    pc += 2;
    return true;
  }
  [[nodiscard]] bool ReadSigned(int32_t& value) {
    uint16_t word = 0;
    if (!ReadWord(word)) return false;
    value = static_cast<int16_t>(word);
    return true;
  }
  // A jump target must name a byte of the code.
  [[nodiscard]] bool ReadTarget(uint32_t& target) {
    uint16_t word = 0;
    if (!ReadWord(word) || word >= length_) return false;
    target = word;
    return true;
  }
  // A node-rack number, 0 to 31.
  [[nodiscard]] bool ReadRack(uint8_t& rack) {
    return ReadByte(rack) && rack < CRuleFrame::kRackSize;
  }
  // A rack number and the entry it names. Null for a bad number (status 5)
  // and when the frame's rack cannot be made (status 3000); either way the
  // handler answers RackFailure().
  CObjectRef* ReadRackEntry();
  int32_t RackFailure();
  // A pattern path (ReadPatternPathAt).
  [[nodiscard]] bool ReadPatternPath(CPatternPath& path) {
    return ReadPatternPathAt(code_, length_, pc, path);
  }
  // A pattern path read as ReadPatternPath does and resolved on the working
  // cursor straight from the code, for the instructions that only look at
  // the node it names (empty when it names none).
  [[nodiscard]] bool ReadPatternNode(CObjectRef& node) {
    static constexpr uint8_t kFirstStep = 1;
    if (pc >= length_) return false;
    const uint8_t steps = code_[pc];
    if (steps > CPatternPath::kMaxSteps || steps > length_ - pc - 1) return false;
    node = steps == 0 ? frame_->Working().ResolveSteps(&kFirstStep, 1)
                      : frame_->Working().ResolveSteps(code_ + pc + 1, steps);
    pc += 1u + steps;
    return true;
  }
  // A value of the constant pool; index 0 is the empty value, an index
  // beyond the pool is bad code. The pointer stays valid while the frame's
  // code lives.
  [[nodiscard]] bool ReadValueAt(const CTaggedValue*& value);
  [[nodiscard]] bool ReadValue(CTaggedValue& value) {
    const CTaggedValue* found = nullptr;
    if (!ReadValueAt(found)) return false;
    value = *found;
    return true;
  }

  // The value stack, checked.
  [[nodiscard]] bool Push(const CTaggedValue& value) { return frame_->Push(value); }
  [[nodiscard]] bool PushBool(bool value) { return frame_->Push(CTaggedValue(value ? 1 : 0)); }
  [[nodiscard]] bool Pop(CTaggedValue& value) { return frame_->Pop(value); }
  [[nodiscard]] bool PopStoredNumber(int32_t& number) { return frame_->PopStoredNumber(number); }

  // Stops the run: status 5, result 3.
  int32_t BadCode();
  // Counts `count` node insertions against the run's budget; false once it
  // is spent, and the handler then answers Runaway() before inserting.
  [[nodiscard]] bool ChargeInsertions(uint32_t count = 1);
  // ChargeInsertions for one insertion of `count` new nodes (a node, or a
  // small subtree built and inserted at once), which also count against the
  // run's budget of new nodes.
  [[nodiscard]] bool ChargeNewNodes(uint32_t count = 1);
  // Counts the `count` nodes of a subtree about to be moved against the
  // run's budget of moved nodes; false once it is spent, and the handler
  // then answers Runaway() before moving.
  [[nodiscard]] bool ChargeMovedNodes(uint32_t count);
  // What is left of that budget.
  uint32_t GetMovedNodesLeft() const;
  // Counts one new analysis of a word against the run's budget; false once
  // it is spent, and the handler then answers Runaway() before changing.
  [[nodiscard]] bool ChargeWordChange();
  // Stops the run: status 500, result 3.
  int32_t Runaway();

  // The class of the instruction whose opcode was just fetched: a number
  // byte-identical instructions of the code share; 0 for none.
  uint16_t FetchedClass() const { return classes_ != nullptr ? classes_[pc - 1] : 0; }
  uint32_t GetClassCount() const { return classCount_; }
  // Moves the pc past the operands of the instruction whose opcode was
  // just fetched: a pattern path and `fixed` bytes after it.
  // REQUIRES: an instruction of its class has been read whole.
  void SkipPathOperands(uint32_t fixed) { pc += 1u + code_[pc] + fixed; }
  // The answer of the test whose opcode was just fetched: where a
  // JumpIfFalse follows and fuseJumps allows, that jump is carried out at
  // once (counted as the instruction it is), a failure going on to the
  // test's failure target (CObjectCode::GetFailureTargets) when it has
  // one; otherwise the answer is pushed for the jump. `start` is the
  // test's offset: the pc before its opcode was fetched.
  int32_t Answer(bool answer, uint32_t start);
  // After a read whose value would be pushed: where a PushConstant and a
  // CompareEqual or CompareNotEqual follow and fuseJumps allows, compares
  // the value with the constant at once (both counted) and answers as
  // Answer does, with its result in `result`; false, with nothing done,
  // otherwise. `start` is the read's offset.
  bool CompareWithConstant(const CTaggedValue& value, uint32_t start, int32_t& result);
  bool AtEnd() const { return pc >= length_; }
  uint8_t FetchUnchecked() { return code_[pc++]; }  // REQUIRES: !AtEnd()

  uint32_t pc = 0;
  int32_t firstAllowedRule = 0;
  int32_t ruleNumber = 0;
  int32_t instructionCount = 0;
  // Whether a test may carry out the JumpIfFalse after it itself: not
  // while stepping, nor with a handler table of a test's own.
  bool fuseJumps = false;

 private:
  CRuleMachine& machine_;
  CRuleFrame* frame_ = nullptr;
  const uint8_t* code_ = nullptr;
  uint32_t length_ = 0;
  // Whether the next instruction may run inside a handler.
  bool MayRunInline() const;
  // After a fused jump: runs the memo-answered tests, rule marks and jumps
  // that follow; true with the answer of a test that a JumpIfFalse follows.
  bool RunRememberedSpine(bool& answer, uint32_t& start);
  bool RunRememberedCompare(bool& answer, uint32_t& start);
  // The constant of a PushConstant at `at` that a compare follows, with
  // whether the compare asks for equality; null when they are not there or
  // the constant is not in the pool.
  const CTaggedValue* ConstantCompareAt(uint32_t at, bool& equal) const;
  // MayRunInline for the next two instructions.
  bool MayRunTwoInline() const;

  const uint16_t* classes_ = nullptr;
  const uint16_t* failures_ = nullptr;
  const uint16_t* failureRules_ = nullptr;
  uint32_t classCount_ = 0;
  int32_t rackFailure_ = 0;
};
