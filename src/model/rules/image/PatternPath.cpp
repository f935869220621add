/*
 * Builds, compares, edits and prints a step path held inline in a value. FromSteps can fill all 48
 * slots, while Append stops growing a path at 8. LessOrEqual orders steps as numbers, so 2 comes
 * before 10, unlike an order of the printed texts.
 */
#include "model/rules/image/PatternPath.h"

#include <cassert>
#include <cstring>

CPatternPath CPatternPath::FromSteps(const uint8_t* steps, uint8_t count) {
  assert(count <= kMaxSteps);
  CPatternPath path;
  // Where assert is compiled out, this clamp keeps the memcpy inside the 48-byte array.
  if (count > kMaxSteps) count = kMaxSteps;
  if (count != 0) std::memcpy(path.steps_, steps, count);
  path.length_ = count;
  return path;
}

bool CPatternPath::Equals(const CPatternPath& other) const {
  return length_ == other.length_ && std::memcmp(steps_, other.steps_, length_) == 0;
}

bool CPatternPath::LessOrEqual(const CPatternPath& other) const {
  const uint8_t common = length_ < other.length_ ? length_ : other.length_;
  for (uint8_t i = 0; i < common; ++i) {
    if (steps_[i] != other.steps_[i]) return steps_[i] < other.steps_[i];
  }
  return length_ <= other.length_;
}

uint8_t CPatternPath::Append(uint8_t step) {
  const uint8_t before = length_;
  if (length_ < kMaxAppendLength) steps_[length_++] = step;
  return before;
}

void CPatternPath::RemoveLast() {
  if (length_ > 1) --length_;
}

bool CPatternPath::IncrementLast() {
  if (length_ == 0 || steps_[length_ - 1] == 255) return false;
  ++steps_[length_ - 1];
  return true;
}

void CPatternPath::SetSingle(uint8_t step) {
  steps_[0] = step;
  length_ = 1;
}

CRefString CPatternPath::Format() const {
  std::string text;
  AppendTo(text);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

void CPatternPath::AppendTo(std::string& text) const {
  for (uint8_t i = 0; i < length_; ++i) {
    if (i != 0) text += '.';
    const uint8_t step = steps_[i];
    if (step >= 100) text += static_cast<char>('0' + step / 100);
    // The test is on the whole step, not on the tens digit, so an inner zero is kept: 207 gives 2,
    // then 20 % 10 = 0, then 7.
    if (step >= 10) text += static_cast<char>('0' + step / 10 % 10);
    text += static_cast<char>('0' + step % 10);
  }
}
