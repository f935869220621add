/*
 * Exercises the token source map: a list of span entries, a list of strings that entries refer to
 * by index, and a status that a failure sets. Several tests start from one sample of three entries
 * and one string, then copy, assign, clear or extend it. Shortage of memory is provoked by an
 * injected allocation failure, which is set outside the map and therefore has to be reset after a
 * test.
 */
#include "model/sentence/TokenSourceMap.h"

#include <gtest/gtest.h>

#include "base/Arrays.h"
#include "base/Status.h"
#include "support/RefStringText.h"

namespace {

class TokenSourceMapTest : public ::testing::Test {
 protected:
  // A failure that a test armed but did not use up would otherwise stay armed for the next test.
  void TearDown() override { array_detail::InjectAllocationFailures(0); }
};

SSpanEntry Entry(int32_t word, uint32_t piece, uint32_t whole, uint8_t start, uint8_t length) {
  SSpanEntry entry;
  entry.wordIndex = word;
  entry.pieceText = piece;
  entry.wholeText = whole;
  entry.start = start;
  entry.length = length;
  return entry;
}

void ExpectEntry(const SSpanEntry& entry, const SSpanEntry& expected) {
  EXPECT_EQ(entry.wordIndex, expected.wordIndex);
  EXPECT_EQ(entry.pieceText, expected.pieceText);
  EXPECT_EQ(entry.wholeText, expected.wholeText);
  EXPECT_EQ(entry.start, expected.start);
  EXPECT_EQ(entry.length, expected.length);
}

// Two words, the second cut into two pieces with a replacement text.
CTokenSourceMap SampleMap() {
  CTokenSourceMap map;
  uint32_t index = 0;
  // The first string of a new map gets index 0, and the second entry below passes that index on as
  // its piece text.
  map.AppendString("del", index);
  map.AppendEntry(Entry(0, SSpanEntry::kNoText, SSpanEntry::kNoText, 0, 4));
  map.AppendEntry(Entry(1, index, SSpanEntry::kNoText, 0, 2));
  map.AppendEntry(Entry(1, SSpanEntry::kNoText, SSpanEntry::kNoText, 2, 1));
  return map;
}

TEST_F(TokenSourceMapTest, ANewMapIsEmptyAndAnswersDefaultsPastTheEnd) {
  const CTokenSourceMap map;
  EXPECT_EQ(map.GetStatus(), 0);
  EXPECT_EQ(map.GetEntryCount(), 0u);
  EXPECT_EQ(map.GetStringCount(), 0u);
  ExpectEntry(map.GetEntry(3), SSpanEntry());
  EXPECT_EQ(map.GetEntry(0).pieceText, SSpanEntry::kNoText);
  EXPECT_EQ(Text(map.GetString(0)), "");
}

TEST_F(TokenSourceMapTest, ACopyHoldsTheEntriesStringsAndStatus) {
  CTokenSourceMap original = SampleMap();
  original.SetFailure(CTokenSourceMap::kStatusUnknownWord);
  const CTokenSourceMap copy(original);
  EXPECT_EQ(copy.GetStatus(), CTokenSourceMap::kStatusUnknownWord);
  ASSERT_EQ(copy.GetEntryCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) ExpectEntry(copy.GetEntry(i), original.GetEntry(i));
  ASSERT_EQ(copy.GetStringCount(), 1u);
  EXPECT_EQ(Text(copy.GetString(0)), "del");
  // The copy shares the string's body, not the map.
  EXPECT_EQ(copy.GetString(0).GetBody(), original.GetString(0).GetBody());
}

TEST_F(TokenSourceMapTest, CopiesChangeIndependently) {
  CTokenSourceMap original = SampleMap();
  CTokenSourceMap copy;
  copy.Assign(original);
  // Index 0 is taken by "del" from the sample, so "x" must come back as 1.
  uint32_t index = 0;
  copy.AppendString("x", index);
  copy.AppendEntry(Entry(2, index, index, 0, 1));
  original.Clear();
  EXPECT_EQ(original.GetEntryCount(), 0u);
  EXPECT_EQ(copy.GetEntryCount(), 4u);
  EXPECT_EQ(copy.GetStringCount(), 2u);
  EXPECT_EQ(index, 1u);
}

TEST_F(TokenSourceMapTest, AssignReplacesEverythingAndToleratesItself) {
  CTokenSourceMap target;
  uint32_t index = 0;
  target.AppendString("old", index);
  target.AppendEntry(Entry(5, 0, 0, 1, 1));
  target.SetFailure(CTokenSourceMap::kStatusUnknownWord);
  const CTokenSourceMap source = SampleMap();
  target.Assign(source);
  // The status is replaced along with the lists, so the failure set on the target above is gone.
  EXPECT_EQ(target.GetStatus(), 0);
  ASSERT_EQ(target.GetEntryCount(), 3u);
  ExpectEntry(target.GetEntry(1), source.GetEntry(1));
  EXPECT_EQ(Text(target.GetString(0)), "del");

  // Goes through a reference because compilers can warn about a plain self-assignment.
  const CTokenSourceMap& alias = target;
  target = alias;
  EXPECT_EQ(target.GetEntryCount(), 3u);
  EXPECT_EQ(target.GetStringCount(), 1u);
}

TEST_F(TokenSourceMapTest, ACopyThatRunsOutOfMemoryIsMarked) {
  const CTokenSourceMap source = SampleMap();
  // Armed after the source is built, or building the sample would use up the failure.
  array_detail::InjectAllocationFailures(1);
  const CTokenSourceMap copy(source);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  // The copy may be partial, so a reader has to check the status before relying on the entries.
  EXPECT_LT(copy.GetEntryCount(), source.GetEntryCount());
}

TEST_F(TokenSourceMapTest, AnAppendThatRunsOutOfMemoryStoresNothingAndIsMarked) {
  CTokenSourceMap map;
  array_detail::InjectAllocationFailures(1);
  EXPECT_FALSE(map.AppendEntry(Entry(0, 0, 0, 0, 1)));
  EXPECT_EQ(map.GetEntryCount(), 0u);
  EXPECT_EQ(map.GetStatus(), kStatusOutOfMemory);
  // A value that no append here would give, so the check below shows that a failed AppendString
  // leaves the index untouched.
  uint32_t index = 99;
  array_detail::InjectAllocationFailures(1);
  EXPECT_FALSE(map.AppendString("x", index));
  EXPECT_EQ(index, 99u);
  // Later appends that find room do not clear the failure.
  map.AppendEntry(Entry(0, 0, 0, 0, 1));
  map.AppendEntry(Entry(0, 0, 0, 0, 1));
  EXPECT_GT(map.GetEntryCount(), 0u);
  EXPECT_EQ(map.GetStatus(), kStatusOutOfMemory);
}

}  // namespace
