/*
 * Tests a counted handle to the record of one word, which holds two texts, two positions, a part
 * of speech, numbered features and three flags. Reading through an empty handle gives defaults and
 * makes no record; the first write makes one. A write through a handle that shares its record
 * first gives that handle a copy of its own, so the tests watch reference counts on both sides.
 * Some tests make the record's allocation fail and read the status left in the handle.
 */
#include "model/sentence/WordLink.h"

#include <gtest/gtest.h>

#include "base/core/Status.h"
#include "support/RefStringText.h"

namespace {

class WordLinkTest : public ::testing::Test {
 protected:
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(WordLinkTest, NewLinkAnswersNoPositionsNoFeaturesAndNoFlags) {
  CWordLinkRef link;
  link.SetWord("house");  // makes the record
  ASSERT_TRUE(link.HasLink());
  EXPECT_EQ(link.GetSourcePosition(), -1);
  EXPECT_EQ(link.GetTargetPosition(), -1);
  EXPECT_EQ(link.GetPartOfSpeech(), 0);
  EXPECT_EQ(link.GetFeature3(), 0u);
  EXPECT_FALSE(link.IsFeature3Set());
  EXPECT_FALSE(link.HasFlag0());
  EXPECT_FALSE(link.HasFlag1());
  EXPECT_FALSE(link.HasFlag2());
}

TEST_F(WordLinkTest, EmptyHandleAnswersDefaultsAndGettersAllocateNothing) {
  // Being const, the handle can only be read. The HasLink check after the getters shows that none
  // of them made a record.
  const CWordLinkRef link;
  EXPECT_EQ(Text(link.GetWord()), "");
  EXPECT_EQ(Text(link.GetTextB()), "");
  EXPECT_EQ(link.GetPartOfSpeech(), 0);
  EXPECT_EQ(link.GetSourcePosition(), -1);
  EXPECT_EQ(link.GetTargetPosition(), -1);
  EXPECT_EQ(link.GetFeature11(), 0u);
  EXPECT_FALSE(link.IsFeature12Set());
  EXPECT_FALSE(link.HasFlag2());
  // The getters answer the same for an empty handle as for a fresh record, so HasLink is what
  // tells the two apart.
  EXPECT_FALSE(link.HasLink());
  EXPECT_EQ(link.GetStatus(), 0);
}

TEST_F(WordLinkTest, FeatureKeepsItsValueAndTheSetMarkFollowsTheFlag) {
  CWordLinkRef link;
  link.SetFeature2(1016, true);
  EXPECT_EQ(link.GetFeature2(), 1016u);
  EXPECT_TRUE(link.IsFeature2Set());
  link.SetFeature2(1016, false);
  // Clearing the mark does not clear the value, so a caller has to ask IsFeature2Set and not
  // compare the value with 0.
  EXPECT_EQ(link.GetFeature2(), 1016u);
  EXPECT_FALSE(link.IsFeature2Set());
}

// Each accessor reaches its own feature word and no other.
TEST_F(WordLinkTest, EachFeatureAccessorReachesItsOwnWord) {
  // One row holds the member pointers of one feature, so that each setter can be checked against
  // the getters of all rows.
  struct SCase {
    void (CWordLinkRef::*set)(uint32_t, bool);
    uint32_t (CWordLinkRef::*get)() const;
    bool (CWordLinkRef::*isSet)() const;
  };
  const SCase cases[] = {
      {&CWordLinkRef::SetFeature1, &CWordLinkRef::GetFeature1, &CWordLinkRef::IsFeature1Set},
      {&CWordLinkRef::SetFeature2, &CWordLinkRef::GetFeature2, &CWordLinkRef::IsFeature2Set},
      {&CWordLinkRef::SetFeature3, &CWordLinkRef::GetFeature3, &CWordLinkRef::IsFeature3Set},
      {&CWordLinkRef::SetFeature4, &CWordLinkRef::GetFeature4, &CWordLinkRef::IsFeature4Set},
      {&CWordLinkRef::SetFeature5, &CWordLinkRef::GetFeature5, &CWordLinkRef::IsFeature5Set},
      {&CWordLinkRef::SetFeature6, &CWordLinkRef::GetFeature6, &CWordLinkRef::IsFeature6Set},
      {&CWordLinkRef::SetFeature7, &CWordLinkRef::GetFeature7, &CWordLinkRef::IsFeature7Set},
      {&CWordLinkRef::SetFeature8, &CWordLinkRef::GetFeature8, &CWordLinkRef::IsFeature8Set},
      {&CWordLinkRef::SetFeature10, &CWordLinkRef::GetFeature10, &CWordLinkRef::IsFeature10Set},
      {&CWordLinkRef::SetFeature11, &CWordLinkRef::GetFeature11, &CWordLinkRef::IsFeature11Set},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A fresh handle for each setter, so no value from an earlier row can hide a wrong one.
    CWordLinkRef link;
    (link.*cases[i].set)(1001 + static_cast<uint32_t>(i), true);
    for (size_t j = 0; j < std::size(cases); ++j) {
      // The value differs from row to row: with i = 2 SetFeature3 stores 1003, that row must read
      // 1003, and the others must still read 0.
      const uint32_t expected = i == j ? 1001 + static_cast<uint32_t>(i) : 0;
      EXPECT_EQ((link.*cases[j].get)(), expected) << "set " << i << ", read " << j;
      EXPECT_EQ((link.*cases[j].isSet)(), i == j) << "set " << i << ", read " << j;
    }
    EXPECT_FALSE(link.IsFeature12Set());
  }
  CWordLinkRef voice;
  // Feature 12 stands outside the table because only its setter and its mark are checked.
  voice.SetFeature12(7, true);
  EXPECT_TRUE(voice.IsFeature12Set());
  EXPECT_FALSE(voice.IsFeature11Set());
}

TEST_F(WordLinkTest, ValueBitsAboveFourteenAreStoredButGettersMaskThem) {
  CWordLinkRef link;
  // The value and the mark share one word, with the mark in bit 15. 0x8000 | 1035 therefore reads
  // back as 1035 and counts as set in spite of the false; callers have to keep values below
  // 0x8000.
  link.SetFeature4(0x8000 | 1035, false);
  // The value's own bit 15 reads as the set mark.
  EXPECT_EQ(link.GetFeature4(), 1035u);
  EXPECT_TRUE(link.IsFeature4Set());
}

TEST_F(WordLinkTest, EachFlagSetsAndClearsAlone) {
  CWordLinkRef link;
  link.SetFlag2(true);
  EXPECT_TRUE(link.HasFlag2());
  EXPECT_FALSE(link.HasFlag0());
  EXPECT_FALSE(link.HasFlag1());
  link.SetFlag0(true);
  link.SetFlag1(true);
  // Cleared while the other two are set, so a write that wiped the flags together would show in
  // the next lines.
  link.SetFlag2(false);
  EXPECT_FALSE(link.HasFlag2());
  EXPECT_TRUE(link.HasFlag0());
  EXPECT_TRUE(link.HasFlag1());
  link.SetFlag0(false);
  EXPECT_FALSE(link.HasFlag0());
  EXPECT_TRUE(link.HasFlag1());
}

TEST_F(WordLinkTest, WriteThroughOneCopyLeavesTheOtherUnchanged) {
  CWordLinkRef first;
  first.SetWord("house");
  // The fields set here get values unlike their defaults, so one left out when the record is
  // copied would be noticed below.
  first.SetTextB("#x");
  first.SetPartOfSpeech(3);
  first.SetSourcePosition(2);
  first.SetTargetPosition(4);
  first.SetFeature1(1001, true);
  first.SetFlag2(true);
  CWordLinkRef second(first);
  EXPECT_EQ(first.GetRefCount(), 2);

  // The record has two handles, so this write moves second to a copy of its own and each count
  // becomes 1.
  second.SetWord("home");
  EXPECT_EQ(Text(first.GetWord()), "house");
  EXPECT_EQ(Text(second.GetWord()), "home");
  EXPECT_EQ(first.GetRefCount(), 1);
  EXPECT_EQ(second.GetRefCount(), 1);
  // The copy took every other field along.
  EXPECT_EQ(Text(second.GetTextB()), "#x");
  EXPECT_EQ(second.GetPartOfSpeech(), 3);
  EXPECT_EQ(second.GetSourcePosition(), 2);
  EXPECT_EQ(second.GetTargetPosition(), 4);
  EXPECT_EQ(second.GetFeature1(), 1001u);
  EXPECT_TRUE(second.IsFeature1Set());
  EXPECT_TRUE(second.HasFlag2());
}

TEST_F(WordLinkTest, AssignSharesAndTheLastHandleFreesTheRecord) {
  CWordLinkRef first;
  first.SetWord("a");
  {
    CWordLinkRef second;
    second.SetWord("b");
    // The handle gives up its own record with "b" and joins the one of first, raising that count
    // to 2.
    second = first;
    EXPECT_EQ(first.GetRefCount(), 2);
    EXPECT_EQ(Text(second.GetWord()), "a");
    const auto& sameSecond = second;
    second = sameSecond;  // self-assignment changes nothing
    EXPECT_EQ(first.GetRefCount(), 2);
  }
  // The end of the block destroyed second, which gave its reference back.
  EXPECT_EQ(first.GetRefCount(), 1);
}

TEST_F(WordLinkTest, OutOfMemoryLeavesTheHandleWithoutRecordAndStatus3000) {
  CWordLinkRef empty;
  CAllocationFailures::Arm(kWordLinkAllocations, 1);
  // SetWord's result is not how the failure is learnt here: it shows in the status and in the
  // missing record.
  empty.SetWord("lost");
  EXPECT_FALSE(empty.HasLink());
  EXPECT_EQ(empty.GetStatus(), kStatusOutOfMemory);

  CWordLinkRef first;
  first.SetWord("kept");
  CWordLinkRef second(first);
  CAllocationFailures::Arm(kWordLinkAllocations, 1);
  // Writing to a shared record needs a new one. When that cannot be had, second also loses its
  // view of "kept" and does not fall back to the shared record.
  second.SetWord("lost");
  EXPECT_FALSE(second.HasLink());
  EXPECT_EQ(second.GetStatus(), kStatusOutOfMemory);
  // The other handle keeps the record, now alone.
  EXPECT_EQ(Text(first.GetWord()), "kept");
  EXPECT_EQ(first.GetRefCount(), 1);
}

}  // namespace
