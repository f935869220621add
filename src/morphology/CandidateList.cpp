/*
 * Keeps a list of distinct texts by testing each new one against those already held. Add and
 * Contains both hand a fingerprint to Holds, which uses it to skip byte comparisons; Add then
 * stores it beside the new text.
 */
#include "morphology/CandidateList.h"

#include <cstring>

namespace {

bool SameBytes(const CRefString& a, const CRefString& b) {
  const uint32_t length = a.GetLength();
  return length == b.GetLength() && std::memcmp(a.GetText(), b.GetText(), length) == 0;
}

}  // namespace

uint64_t CCandidateList::FingerprintOf(const CRefString& text) {
  const uint32_t length = text.GetLength();
  const char* characters = text.GetText();
  if (length >= 8) {
    // The last eight bytes in one load, the length added in.
    uint64_t last = 0;
    std::memcpy(&last, characters + (length - 8), sizeof last);
    // For texts longer than eight bytes the earlier letters are left out, so equal numbers do not
    // prove equal texts and Holds still compares the bytes.
    return last + length;
  }
  uint64_t print = length;
  // The length ends up above the letters: "ab" gives 2, then 0x261, then 0x26162.
  for (uint32_t i = 0; i < length; ++i) print = print << 8 | static_cast<uint8_t>(characters[i]);
  return print;
}

bool CCandidateList::Holds(const CRefString& text, uint64_t print) const {
  const uint32_t count = texts_.GetCount();
  const uint32_t printed = count < kPrinted ? count : kPrinted;
  const CRefString* texts = texts_.begin();
  for (uint32_t i = 0; i < printed; ++i) {
    if (prints_[i] == print && SameBytes(texts[i], text)) return true;
  }
  for (uint32_t i = printed; i < count; ++i) {
    if (SameBytes(texts[i], text)) return true;
  }
  return false;
}

bool CCandidateList::Contains(const CRefString& text) const {
  return Holds(text, FingerprintOf(text));
}

bool CCandidateList::Add(const CRefString& text) {
  const uint64_t print = FingerprintOf(text);
  if (Holds(text, print)) return false;
  const uint32_t count = texts_.GetCount();
  if (!texts_.Add(text)) return false;
  // The count from before the append is the new text's index, which keeps prints_[i] paired with
  // texts[i].
  if (count < kPrinted) prints_[count] = print;
  return true;
}
