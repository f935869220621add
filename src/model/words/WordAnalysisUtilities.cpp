/*
 * Estimates syllables by counting the places where a vowel is followed by a non-vowel, and turns
 * option bits into a part of speech with a gender, using a table whose order decides which bit
 * wins.
 */
#include "model/words/WordAnalysisUtilities.h"

#include "base/strings/CharTables.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

constexpr uint32_t kMasculine = 0x800;
constexpr uint32_t kFeminine = 0x1000;
constexpr uint32_t kNeuter = 0x2000;

struct SOptionBit {
  uint32_t bit;
  uint8_t partOfSpeech;
  uint32_t attributes;
};

// In the order the bits are tested.
constexpr SOptionBit kOptionBits[] = {
    {0x1, kPosNoun, kMasculine}, {0x2, kPosNoun, kFeminine}, {0x4, kPosNoun, kNeuter},
    {0x8, kPosAdjective, 0},     {0x10, kPosAdverb, 0},
};

}  // namespace

uint8_t CountVowelGroups(const CRefString& word) {
  uint32_t count = 0;
  const uint32_t length = word.GetLength();
  // Written as i + 1 < length because length - 1 would wrap round for an empty word.
  for (uint32_t i = 0; i + 1 < length; ++i) {
    const auto c = static_cast<uint8_t>(word.GetAt(i));
    const auto next = static_cast<uint8_t>(word.GetAt(i + 1));
    if (CharInfoTable[c].vowel != 0 && CharInfoTable[next].vowel == 0) ++count;
  }
  return static_cast<uint8_t>(count < 255 ? count : 255);
}

void OptionBitsToAttributes(bool capitalised, uint8_t& partOfSpeech, CAttributeSet& attributes) {
  const uint32_t mask = attributes.GetMask();
  for (const SOptionBit& option : kOptionBits) {
    // With mask 0x6 the second row wins: a noun with attributes 0x1000, and bit 0x4 is not looked
    // at.
    if ((mask & option.bit) == 0) continue;
    partOfSpeech = option.partOfSpeech;
    attributes = CAttributeSet(option.attributes);
    return;
  }
  partOfSpeech = capitalised ? kPosNoun : kPosAdjective;
  attributes = CAttributeSet(capitalised ? kMasculine : 0);
}
