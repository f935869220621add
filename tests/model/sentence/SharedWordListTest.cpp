/*
 * Checks a list of text pairs whose copies share one counted body until one of them is changed,
 * and the growing pair array that is tested beside it. Most tests start from the same three pairs,
 * copy or assign the list, and compare body pointers and reference counts to see which handles
 * still share. The out-of-memory tests arm a failure that stays armed beyond the handles under
 * test, so the fixture disarms it after each test.
 */
#include "model/sentence/SharedWordList.h"

#include <gtest/gtest.h>

#include "base/containers/Arrays.h"
#include "base/core/Status.h"
#include "support/RefStringText.h"

namespace {

class SharedWordListTest : public ::testing::Test {
 protected:
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

CSharedWordList ThreeWords() {
  CSharedWordList list;
  list.AppendPair("Das", "<b>");
  list.AppendPair("Haus", "");
  list.AppendPair(".", "</b>");
  return list;
}

TEST_F(SharedWordListTest, ANewListIsEmptyAndMakesItsBodyOnTheFirstChange) {
  CSharedWordList list;
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(Text(list.GetDefaultInfo()), "");
  EXPECT_EQ(list.GetBody(), nullptr);
  list.SetDefaultInfo("<p>");
  ASSERT_NE(list.GetBody(), nullptr);
  EXPECT_EQ(Text(list.GetDefaultInfo()), "<p>");
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(SharedWordListTest, ReadsPastTheEndGiveEmptyTextsAndSetEntryThereChangesNothing) {
  CSharedWordList list = ThreeWords();
  EXPECT_EQ(Text(list.GetText(1)), "Haus");
  EXPECT_EQ(Text(list.GetInfo(2)), "</b>");
  EXPECT_EQ(Text(list.GetText(5)), "");
  EXPECT_EQ(Text(list.GetInfo(3)), "");
  // Index 3 equals the count and is the first one outside. Neither call may lengthen the list,
  // unlike SetAt of the pair array below, which does.
  list.SetEntry(5, "x", "y");
  list.SetEntry(3, "x", "y");
  EXPECT_EQ(list.GetCount(), 3u);
  list.SetEntry(1, "Dach", "<i>");
  EXPECT_EQ(Text(list.GetText(1)), "Dach");
  EXPECT_EQ(Text(list.GetInfo(1)), "<i>");
}

TEST_F(SharedWordListTest, ChangingACopyLeavesTheOtherAlone) {
  const CSharedWordList original = ThreeWords();
  CSharedWordList copy = original;
  EXPECT_EQ(copy.GetBody(), original.GetBody());
  EXPECT_EQ(original.GetRefCount(), 2);
  copy.AppendPair("!", "");
  copy.SetDefaultInfo("d");
  EXPECT_NE(copy.GetBody(), original.GetBody());
  EXPECT_EQ(original.GetCount(), 3u);
  EXPECT_EQ(copy.GetCount(), 4u);
  EXPECT_EQ(Text(original.GetDefaultInfo()), "");
  // The copy's first change gave it a body of its own and dropped its reference to the shared one:
  // 2 becomes 1.
  EXPECT_EQ(original.GetRefCount(), 1);
  // The copy's texts share their bodies with the original's.
  EXPECT_EQ(copy.GetText(1).GetBody(), original.GetText(1).GetBody());
}

TEST_F(SharedWordListTest, AssignSharesTheBodyAndReleasesTheOldOne) {
  CSharedWordList first = ThreeWords();
  CSharedWordList second;
  second.AppendPair("a", "");
  second.Assign(first);
  EXPECT_EQ(second.GetBody(), first.GetBody());
  EXPECT_EQ(first.GetRefCount(), 2);
  // Self-assignment must neither add nor drop a reference.
  second.Assign(second);
  EXPECT_EQ(first.GetRefCount(), 2);
  second.ReleaseBody();
  EXPECT_EQ(second.GetCount(), 0u);
  EXPECT_EQ(first.GetRefCount(), 1);
}

TEST_F(SharedWordListTest, AFailedGrowthKeepsThePairsAndSetsTheStatus) {
  CStringPairArray pairs;
  int32_t sink = 0;
  pairs.SetStatusSink(&sink);
  // An append grows the block while one slot is still free: 5 pairs in a capacity of 6 already
  // force an allocation.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(pairs.Append(CStringPair("w", "i")));
  ASSERT_EQ(pairs.GetCapacity(), 6u);  // the next append must grow the block
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(pairs.Append(CStringPair("x", "")));
  EXPECT_EQ(pairs.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(sink, kStatusOutOfMemory);
  EXPECT_EQ(pairs.GetCount(), 5u);
  EXPECT_EQ(Text(pairs.GetAt(4).GetFirst()), "w");
}

TEST_F(SharedWordListTest, ReserveZeroMakesABlockOfFivePairs) {
  CStringPairArray pairs;
  EXPECT_TRUE(pairs.Reserve(0));
  EXPECT_EQ(pairs.GetCapacity(), 5u);
  EXPECT_EQ(pairs.GetCount(), 0u);
  // Setting index 7 makes the count 7 + 1 = 8, and the skipped places below it read as empty
  // pairs.
  EXPECT_TRUE(pairs.SetAt(7, CStringPair("a", "b")));
  EXPECT_EQ(pairs.GetCount(), 8u);
  EXPECT_EQ(Text(pairs.GetAt(3).GetFirst()), "");
}

TEST_F(SharedWordListTest, ADetachWithoutMemoryLeavesTheHandleEmptyWithStatus) {
  const CSharedWordList original = ThreeWords();
  CSharedWordList copy = original;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // The append first needs a body of its own. When that fails the handle has already let go of the
  // shared one, so the copy loses its three pairs too.
  EXPECT_FALSE(copy.AppendPair("!", ""));
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(copy.GetBody(), nullptr);
  EXPECT_EQ(copy.GetCount(), 0u);
  // The original lost the copy's reference and nothing else.
  EXPECT_EQ(original.GetRefCount(), 1);
  EXPECT_EQ(original.GetCount(), 3u);
}

}  // namespace
