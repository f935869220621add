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
// (CObjectCode::GetInstructionClasses); the memo keeps one answer per class
// with the generation it was stored in, so that forgetting is a counter's
// step. The memo only ever saves work: where there is no room, nothing is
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
    delete[] stamps_;
    delete[] values_;
  }

  // Every entry forgotten at once.
  void Forget() {
    if (++generation_ == 0) {
      for (uint32_t i = 0; i < capacity_; ++i) stamps_[i] = 0;
      generation_ = 1;
    }
  }
  // The answer stored for the instruction class (0: none), if any.
  const CTaggedValue* Find(uint16_t instructionClass) const {
    return instructionClass != 0 && instructionClass < capacity_ &&
                   stamps_[instructionClass] == generation_
               ? &values_[instructionClass]
               : nullptr;
  }
  // Remembers the answer while there is room; the class count is the
  // running code's, so that the table grows once per larger procedure.
  void Store(uint16_t instructionClass, uint32_t classCount, const CTaggedValue& value) {
    if (instructionClass == 0 || (instructionClass >= capacity_ && !Grow(classCount))) return;
    stamps_[instructionClass] = generation_;
    values_[instructionClass] = value;
  }

 private:
  bool Grow(uint32_t count) {
    uint32_t* const stamps = new (std::nothrow) uint32_t[count]();
    CTaggedValue* const values = new (std::nothrow) CTaggedValue[count];
    if (stamps == nullptr || values == nullptr) {
      delete[] stamps;
      delete[] values;
      return false;
    }
    delete[] stamps_;
    delete[] values_;
    stamps_ = stamps;
    values_ = values;
    capacity_ = count;
    return true;
  }

  uint32_t generation_ = 1;
  uint32_t capacity_ = 0;
  uint32_t* stamps_ = nullptr;
  CTaggedValue* values_ = nullptr;
};
