/*
 * Walks a condition with a set index and a tuple index that persist between calls.
 */
#include "compiler/context/ConditionIterator.h"

bool CConditionIterator::Next(CTuple& tuple) {
  tuple = CTuple();
  if (setIndex_ >= condition_.Count()) return false;
  CTupleSet set = condition_.Get(setIndex_);
  tupleIndex_ = tupleIndex_ == kBeforeFirst ? 0 : static_cast<uint16_t>(tupleIndex_ + 1);
  // A loop, not a single test, so that several empty sets in a row are passed.
  while (tupleIndex_ >= set.Count()) {
    if (++setIndex_ >= condition_.Count()) return false;
    set = condition_.Get(setIndex_);
    tupleIndex_ = 0;
  }
  tuple = set.Get(tupleIndex_);
  return true;
}
