// CPatternPath: the address of one node of the pattern a rule matches: the
// first step numbers a node at the top of the pattern, each further step a
// child of the node before, counting from 1. Instructions and tuples carry
// it; its text form is the steps joined by '.' ("1.2.3").
//
// A plain value of 48 step bytes and a length, copied byte for byte. Only
// the first `length` steps mean anything; the rest are never compared. A
// new path is the one-step path "1". Nothing here allocates or fails.
#pragma once

#include <cstdint>
#include <string>

#include "base/strings/RefString.h"

class CPatternPath {
 public:
  static constexpr uint32_t kMaxSteps = 48;
  // Append stops at this length: deeper pattern nodes are not addressed.
  static constexpr uint8_t kMaxAppendLength = 8;

  CPatternPath() { steps_[0] = 1; }
  CPatternPath(const CPatternPath&) = default;
  CPatternPath& operator=(const CPatternPath&) = default;
  void Assign(const CPatternPath& other) { *this = other; }

  // Construction from steps, for readers and tests. REQUIRES: count <= 48.
  static CPatternPath FromSteps(const uint8_t* steps, uint8_t count);

  uint8_t GetLength() const { return length_; }
  // Step i (0-based); 0 past the length.
  uint8_t GetStep(uint32_t i) const { return i < length_ ? steps_[i] : 0; }
  const uint8_t* GetSteps() const { return steps_; }

  // Equal lengths and equal first `length` steps.
  bool Equals(const CPatternPath& other) const;
  // Lexicographic order of the steps as unsigned bytes; a prefix is smaller
  // than the longer path; equal paths satisfy both.
  bool LessOrEqual(const CPatternPath& other) const;
  bool GreaterOrEqual(const CPatternPath& other) const { return other.LessOrEqual(*this); }

  // Stores the step after the last one while the length is below 8; at 8 or
  // more nothing happens. Answers the length before the call.
  uint8_t Append(uint8_t step);
  // Drops the last step while more than one is held.
  void RemoveLast();
  // Adds 1 to the last step. False, changing nothing, when the path has no
  // step or the last step is 255: a wrapped step would address a node
  // before the one meant.
  [[nodiscard]] bool IncrementLast();
  // The one-step path of that step.
  void SetSingle(uint8_t step);

  // "1.2.3"; the empty text for a path of length 0.
  CRefString Format() const;
  // The same text appended to `text`.
  void AppendTo(std::string& text) const;

 private:
  uint8_t steps_[kMaxSteps] = {};
  uint8_t length_ = 1;
};
