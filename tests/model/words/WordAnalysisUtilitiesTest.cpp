/*
 * Checks the helpers for word analysis: a vowel count, the translation of option bits into a part
 * of speech and attributes, and a collector of text and code pairs. The collector writes into a
 * list owned by the caller, so earlier items and the list's error status stay visible there.
 */
#include "model/words/WordAnalysisUtilities.h"

#include <gtest/gtest.h>

#include <string>

#include "base/containers/Arrays.h"
#include "base/core/Status.h"
#include "model/grammar/PartOfSpeech.h"
#include "support/RefStringText.h"

namespace {

TEST(WordAnalysisUtilities, CountsVowelsThatANonVowelFollows) {
  // In "banana" the first two vowels have an n after them and the last has nothing, giving 2. In
  // "Haus" the a is followed by another vowel, so just the u counts.
  const std::pair<const char*, int> cases[] = {
      {"", 0},         {"a", 0},      {"ai", 0},  // two vowels
      {"an", 1},       {"banana", 2},             // the final vowel is not counted
      {"rhythm", 0},                              // y is no vowel
      {"\xE9t\xE9", 1},                           // accented vowels are
      {"Haus", 1},     {"AUTO", 1},
  };
  for (const auto& [word, count] : cases) EXPECT_EQ(CountVowelGroups(word), count) << word;
  // Counts beyond a byte stop at 255.
  std::string long_word;
  // This gives 300 countable vowels. A plain byte would wrap to 44, so the count has to stop at
  // its limit.
  for (int i = 0; i < 300; ++i) long_word += "ab";
  EXPECT_EQ(CountVowelGroups(CRefString(long_word.c_str())), 255);
}

TEST(WordAnalysisUtilities, OptionBitsGiveOnePartOfSpeechAndGender) {
  const struct {
    uint32_t bits;
    bool capitalised;
    uint8_t partOfSpeech;
    uint32_t attributes;
  } cases[] = {
      {0x1, false, kPosNoun, 0x800},      {0x2, false, kPosNoun, 0x1000},
      {0x4, false, kPosNoun, 0x2000},     {0x8, false, kPosAdjective, 0},
      {0x10, false, kPosAdverb, 0},       {0x2 | 0x8, false, kPosNoun, 0x1000},
      {0x18, true, kPosAdjective, 0},     {0, true, kPosNoun, 0x800},
      {0, false, kPosAdjective, 0},       {0x20, false, kPosAdjective, 0},
  };
  // The lowest bit wins in mixed rows: 0x2 with 0x8 gives the noun and 0x1000. Capitalisation
  // matters when no bit is set.
  for (const auto& c : cases) {
    uint8_t partOfSpeech = 99;
    // The set is input and output at once: it brings in the option bits and leaves with the
    // attribute mask.
    CAttributeSet attributes(c.bits);
    OptionBitsToAttributes(c.capitalised, partOfSpeech, attributes);
    EXPECT_EQ(partOfSpeech, c.partOfSpeech) << c.bits;
    EXPECT_EQ(attributes.GetMask(), c.attributes) << c.bits;
  }
}

TEST(WordAnalysisUtilities, TheCollectorAppendsToItsListAndCountsEverything) {
  CStringBytePairArray items;
  items.Append(CStringBytePair{CRefString("before"), 1});
  CMatchCollector collector(items);
  const CRefString text("pattern");
  EXPECT_TRUE(collector.Add(text, 7));
  // The count includes "before", which was in the list before the collector.
  EXPECT_EQ(collector.GetCount(), 2u);
  EXPECT_EQ(Text(items.GetAt(1).text), "pattern");
  EXPECT_EQ(items.GetAt(1).code, 7);
  EXPECT_EQ(items.GetAt(1).text.GetBody(), text.GetBody());  // the text is shared
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  for (int i = 0; i < 5 && collector.GetCount() < 7; ++i) collector.Add(text, 8);
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  EXPECT_EQ(items.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(Text(items.GetAt(0).text), "before");  // kept
}

}  // namespace
