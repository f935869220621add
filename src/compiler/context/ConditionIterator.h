// CConditionIterator: walks every test of a parse value's condition, set by
// set and within each set in order, skipping empty sets. It holds its own
// copy of the condition (a shared handle), so the value may change or go.
// Nothing here fails.
#pragma once

#include <cstdint>

#include "compiler/context/ParseValue.h"

class CConditionIterator {
 public:
  explicit CConditionIterator(compiler::CParseValue value) : condition_(value.AsCondition()) {}

  // The next test; false (and the empty tuple) when the walk is over.
  bool Next(CTuple& tuple);
  // Back before the first test.
  void Reset() {
    setIndex_ = 0;
    tupleIndex_ = kBeforeFirst;
  }

 private:
  static constexpr uint16_t kBeforeFirst = 0xFFFF;

  CCondition condition_;
  uint32_t setIndex_ = 0;
  uint16_t tupleIndex_ = kBeforeFirst;
};
