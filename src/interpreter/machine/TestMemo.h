// CTestMemo: the answers of the reading tests and attribute reads a rule
// set has already asked about the node under its anchor.
//
// A rule set's rules test the same things of one node again and again:
// every rule that wants a verb asks HasAttr Verb anew, and each disjunct of
// a rule's condition repeats the tests the disjuncts share. Such an
// instruction reads the tree and changes nothing, so while no instruction
// that may change the tree, the cursors or the frame has run since, the
// same instruction bytes (opcode, pattern path and constant indexes) in the
// same procedure give the same answer. The machine forgets everything at
// every instruction that is not a pure test, read, push, compare or jump,
// and whenever a run is entered or resumed (kPureOpcodes says which).
//
// Byte-identical instructions of a procedure share a number, their class
// (CObjectCode::GetInstructionClasses); the memo keeps one answer (or read
// value) per class with the generation it was stored in, so that
// forgetting is a counter's step. The memo only ever saves work: where there is no room, nothing is
// remembered.
#pragma once

#include <cstdint>
#include <new>

#include "model/grammar/TaggedValue.h"
#include "model/rules/image/OpcodeTable.h"

class CTestMemo {
 public:
  CTestMemo() = default;
  CTestMemo(const CTestMemo&) = delete;
  CTestMemo& operator=(const CTestMemo&) = delete;
  ~CTestMemo() {
    delete[] marks_;
    delete[] values_;
  }

  // Every entry forgotten at once.
  void Forget() {
    if (++generation_ == kGenerations) {
      for (uint32_t i = 0; i < capacity_; ++i) marks_[i] = 0;
      generation_ = 1;
    }
  }
  // A test's answer stored for the instruction class (0: none): true with
  // it in `answer`.
  bool FindAnswer(uint16_t instructionClass, bool& answer) const {
    if (instructionClass >= capacity_ || (marks_[instructionClass] >> 1) != generation_) {
      return false;
    }
    answer = (marks_[instructionClass] & 1) != 0;
    return true;
  }
  // A read's value stored for the instruction class, if any.
  const CTaggedValue* FindValue(uint16_t instructionClass) const {
    return instructionClass < capacity_ && (marks_[instructionClass] >> 1) == generation_
               ? &values_[instructionClass]
               : nullptr;
  }
  // Remember while there is room; the class count is the running code's,
  // so that the table grows once per larger procedure. Class 0 is never
  // stored.
  void StoreAnswer(uint16_t instructionClass, uint32_t classCount, bool answer) {
    if (!Reaches(instructionClass, classCount)) return;
    marks_[instructionClass] = generation_ << 1 | (answer ? 1u : 0u);
  }
  void StoreValue(uint16_t instructionClass, uint32_t classCount, const CTaggedValue& value) {
    if (!Reaches(instructionClass, classCount)) return;
    marks_[instructionClass] = generation_ << 1;
    values_[instructionClass] = value;
  }

 private:
  // Generations fit beside the answer bit.
  static constexpr uint32_t kGenerations = 1u << 31;

  bool Reaches(uint16_t instructionClass, uint32_t classCount) {
    return instructionClass != 0 && (instructionClass < capacity_ || Grow(classCount));
  }
  bool Grow(uint32_t count) {
    uint32_t* const marks = new (std::nothrow) uint32_t[count]();
    CTaggedValue* const values = new (std::nothrow) CTaggedValue[count];
    if (marks == nullptr || values == nullptr) {
      delete[] marks;
      delete[] values;
      return false;
    }
    delete[] marks_;
    delete[] values_;
    marks_ = marks;
    values_ = values;
    capacity_ = count;
    return true;
  }

  uint32_t generation_ = 1;
  uint32_t capacity_ = 0;
  // Per class: the generation of the stored answer or value, shifted left,
  // and a test's answer in bit 0. Small, for the tests' sake: a rule set
  // asks thousands of them.
  uint32_t* marks_ = nullptr;
  CTaggedValue* values_ = nullptr;
};
