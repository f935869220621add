/*
 * Checks the growable arrays of numbers, strings and pointers: how their blocks grow, what reads
 * past the count answer, and how failures are reported. CAllocationFailures makes a chosen block
 * request fail, after which a test looks at the items, at the array's own status and at the
 * owner's status variable set through SetStatusSink. A failure stays in the status through later
 * successes, RemoveAll and assignments. Failed growth keeps the items, whereas a failed Assign
 * leaves the target empty.
 */
#include "base/containers/Arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A failed ASSERT leaves a test early, perhaps with a failure still armed. TearDown runs even
// then, so the next test starts with working allocations.
class ArraysTest : public ::testing::Test {
 protected:
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

// Reads through GetCount and GetAt alone, so it also serves the derived array further down.
template <typename Array>
std::vector<uint32_t> Values(const Array& array) {
  std::vector<uint32_t> values;
  for (uint32_t i = 0; i < array.GetCount(); ++i) values.push_back(array.GetAt(i));
  return values;
}

// Copies into std::string, so the result holds no share of the string bodies.
std::vector<std::string> Texts(const CRefStringArray& array) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < array.GetCount(); ++i) texts.emplace_back(array.GetAt(i).GetText());
  return texts;
}

// The capacity is recorded after each add. A new block comes with the add that would fill the old
// one: the sixth item moves from 6 slots to 11, the eleventh from 11 to 16. Each size is the new
// count plus five, as in 6 + 5 = 11.
TEST_F(ArraysTest, SixAddsMakeBlocksOfSixThenEleven) {
  CUIntArray array;
  std::vector<uint32_t> capacities;
  for (uint32_t i = 0; i < 12; ++i) {
    ASSERT_TRUE(array.Add(i * 10));
    capacities.push_back(array.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{6, 6, 6, 6, 6, 11, 11, 11, 11, 11, 16, 16}));
  EXPECT_EQ(Values(array),
            (std::vector<uint32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}));
}

TEST_F(ArraysTest, FillingALargeArrayItemByItemGrowsByHalvesNotByFives) {
  CUIntArray array;
  uint32_t blocks = 0;
  uint32_t capacity = 0;
  for (uint32_t i = 0; i < 100000; ++i) {
    ASSERT_TRUE(array.Add(i));
    // A changed capacity stands for a new block, so this counts the allocations.
    if (array.GetCapacity() != capacity) {
      capacity = array.GetCapacity();
      ++blocks;
    }
  }
  // Growing by five would take 20,000 blocks and copy the items quadratically.
  EXPECT_LT(blocks, 40u);
  // The last growth happens at no more than 100,000 items, so half as much again plus the step of
  // five is the ceiling.
  EXPECT_LE(capacity, 150000u + 5u);
  EXPECT_EQ(array.GetAt(99999), 99999u);
}

// Addresses are compared, not just values: indexes 1 and 1000 must both answer the one shared
// object, not a temporary or a slot of the block.
TEST_F(ArraysTest, ReadingAtOrPastTheCountAnswersTheSharedEmptyItem) {
  CRefStringArray strings;
  strings.Add("x");
  EXPECT_EQ(&strings.GetAt(1), &CRefStringArray::EmptyItem());
  EXPECT_EQ(&strings.GetAt(1000), &CRefStringArray::EmptyItem());
  EXPECT_TRUE(strings.GetAt(1).IsEmpty());
  EXPECT_EQ(&strings.ElementAt(7), &CRefStringArray::EmptyItem());

  CUIntArray numbers;
  EXPECT_EQ(numbers.GetAt(0), 0u);
  EXPECT_EQ(&numbers.GetAt(0), &CUIntArray::EmptyItem());
  CPtrArray pointers;
  EXPECT_EQ(pointers.GetAt(3), nullptr);
}

// Index 10 gives a count of 11 and a capacity of 10 + 5 = 15. The ten slots before it were never
// stored to and must still read as empty strings, zeros or null pointers.
TEST_F(ArraysTest, SetAtGrowOnAnEmptyArrayLeavesTheGapEmpty) {
  CRefStringArray strings;
  ASSERT_TRUE(strings.SetAtGrow(10, "ten"));
  EXPECT_EQ(strings.GetCount(), 11u);
  EXPECT_EQ(strings.GetCapacity(), 15u);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_TRUE(strings.GetAt(i).IsEmpty()) << i;
  EXPECT_EQ(strings.GetAt(10), "ten");

  CUIntArray numbers;
  ASSERT_TRUE(numbers.SetAtGrow(10, 7));
  EXPECT_EQ(Values(numbers), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));

  CPtrArray pointers;
  int target = 0;
  ASSERT_TRUE(pointers.SetAtGrow(10, &target));
  EXPECT_EQ(pointers.GetAt(9), nullptr);
  EXPECT_EQ(pointers.GetAt(10), &target);
}

TEST_F(ArraysTest, SetAtGrowBelowTheCountReplacesWithoutGrowing) {
  CUIntArray numbers;
  numbers.Add(1);
  numbers.Add(2);
  numbers.Add(3);
  ASSERT_TRUE(numbers.SetAtGrow(1, 9));
  EXPECT_EQ(Values(numbers), (std::vector<uint32_t>{1, 9, 3}));
}

// An index equal to the count appends. One beyond it is refused and leaves the items as they were,
// since inserting there would open a gap; SetAtGrow is the call that fills gaps.
TEST_F(ArraysTest, InsertAtShiftsLaterItemsUp) {
  struct Case {
    uint32_t index;
    bool accepted;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {0, true, {9, 1, 2, 3}},
      {1, true, {1, 9, 2, 3}},
      {3, true, {1, 2, 3, 9}},
      {4, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    CUIntArray numbers;
    for (uint32_t v : {1u, 2u, 3u}) numbers.Add(v);
    EXPECT_EQ(numbers.InsertAt(c.index, 9), c.accepted) << "index " << c.index;
    EXPECT_EQ(Values(numbers), c.expected) << "index " << c.index;
  }
}

TEST_F(ArraysTest, RemoveAtMovesLaterItemsDown) {
  struct Case {
    uint32_t index;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {0, {2, 3, 4}},
      {1, {1, 3, 4}},
      {3, {1, 2, 3}},  // the last item: only the count drops
      {4, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    CUIntArray numbers;
    for (uint32_t v : {1u, 2u, 3u, 4u}) numbers.Add(v);
    numbers.RemoveAt(c.index);
    EXPECT_EQ(Values(numbers), c.expected) << "index " << c.index;
    // Removing gives no memory back: the block of six from the first add stays, even when the
    // index was past the end and nothing was removed.
    EXPECT_EQ(numbers.GetCapacity(), 6u);
  }
  CUIntArray empty;
  empty.RemoveAt(0);
  EXPECT_EQ(empty.GetCount(), 0u);
}

// Slots 2 and 3 held "c" and "d" before the removals. They lie inside the block, so ExtendTo needs
// no new memory for them, yet they must come back empty and not with their old texts.
TEST_F(ArraysTest, ExtendToAddsEmptyItemsEvenWhereItemsWereRemoved) {
  CRefStringArray strings;
  for (const char* text : {"a", "b", "c", "d"}) strings.Add(text);
  strings.RemoveAt(3);
  strings.RemoveAt(2);
  ASSERT_TRUE(strings.ExtendTo(6));
  EXPECT_EQ(Texts(strings), (std::vector<std::string>{"a", "b", "", "", "", ""}));
  ASSERT_TRUE(strings.ExtendTo(3));  // never shrinks
  EXPECT_EQ(strings.GetCount(), 6u);

  CUIntArray numbers;
  // Arms a single failure. The refused request must leave the count at 0, or reads would go to
  // slots that do not exist.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(numbers.ExtendTo(4001));
  EXPECT_EQ(numbers.GetCount(), 0u);
}

TEST_F(ArraysTest, RemovedStringsGiveUpTheirShareOfTheBody) {
  const CRefString text = CRefString::FromText("shared text");
  CRefStringArray strings;
  strings.Add("first");
  strings.Add(text);
  EXPECT_EQ(strings.GetAt(1).GetBody(), text.GetBody());
  // One share belongs to the local string and one to the array's item. RemoveAt has to give up the
  // second at once, although the slot itself stays in the block.
  EXPECT_EQ(text.GetBody()->refCount, 2);
  strings.RemoveAt(1);
  EXPECT_EQ(text.GetBody()->refCount, 1);
  strings.Add(text);
  strings.RemoveAll();
  EXPECT_EQ(text.GetBody()->refCount, 1);
  EXPECT_EQ(strings.GetCount(), 0u);
  // Unlike RemoveAt, RemoveAll also gives up the block.
  EXPECT_EQ(strings.GetCapacity(), 0u);
}

TEST_F(ArraysTest, AnOwnItemCanBeStoredWhileTheArrayGrows) {
  // Each array is full, so the store needs a new block, which frees the
  // block the item lives in.
  auto fullArray = [] {
    CRefStringArray strings;
    for (const char* text : {"a", "b", "c", "d", "e"}) strings.Add(text);
    return strings;
  };
  CRefStringArray added = fullArray();
  // Full means one free slot left: with five items in a block of six, the next add already needs a
  // new block.
  ASSERT_EQ(added.GetCapacity(), added.GetCount() + 1);
  added.Add(added.GetAt(0));
  EXPECT_EQ(Texts(added), (std::vector<std::string>{"a", "b", "c", "d", "e", "a"}));

  CRefStringArray inserted = fullArray();
  // The insert also shifts the items. If the argument were read after the shift, its old place
  // would hold "d" instead of "e".
  inserted.InsertAt(0, inserted.GetAt(4));
  EXPECT_EQ(Texts(inserted), (std::vector<std::string>{"e", "a", "b", "c", "d", "e"}));

  CRefStringArray grown = fullArray();
  grown.SetAtGrow(20, grown.GetAt(1));
  EXPECT_EQ(grown.GetCount(), 21u);
  EXPECT_EQ(Texts(grown)[20], "b");
}

TEST_F(ArraysTest, FailedGrowthKeepsTheItemsAndReportsThroughTheSink) {
  int32_t ownerStatus = 0;
  CRefStringArray strings;
  strings.SetStatusSink(&ownerStatus);
  // Five items fit the first block of six, so the failure armed below hits the sixth add.
  for (const char* text : {"a", "b", "c", "d", "e"}) ASSERT_TRUE(strings.Add(text));
  ASSERT_EQ(strings.GetCapacity(), 6u);

  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(strings.Add("f"));
  EXPECT_EQ(strings.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(ownerStatus, kStatusOutOfMemory);
  EXPECT_EQ(Texts(strings), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(strings.GetCapacity(), 6u);

  // The next growth is carried out but still answered false; its item is
  // not stored. Later requests within the new block succeed again.
  EXPECT_FALSE(strings.Add("f"));
  EXPECT_EQ(strings.GetCapacity(), 11u);
  EXPECT_EQ(strings.GetCount(), 5u);
  // The count is 5 and the block has 11 slots, so no growth is needed and the old failure does not
  // get in the way.
  EXPECT_TRUE(strings.Add("g"));
  EXPECT_EQ(Texts(strings), (std::vector<std::string>{"a", "b", "c", "d", "e", "g"}));
  EXPECT_EQ(strings.GetStatus(), kStatusOutOfMemory);
}

TEST_F(ArraysTest, FailedFirstBlockLeavesAnEmptyUsableArray) {
  CUIntArray numbers;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(numbers.SetAtGrow(3, 1));
  EXPECT_EQ(numbers.GetCount(), 0u);
  // The failed write must not leave a count that covers index 3; the read answers the shared empty
  // item.
  EXPECT_EQ(numbers.GetAt(3), 0u);
  EXPECT_EQ(numbers.GetStatus(), kStatusOutOfMemory);
}

// No failure is armed here, as the size itself is the problem. In 32 bits UINT32_MAX + 5 wraps
// round to 4, so an unchecked sum would ask for a tiny block and then write far outside it.
TEST_F(ArraysTest, AnIndexTooLargeToGrowToFailsWithoutWriting) {
  int32_t ownerStatus = 0;
  CUIntArray numbers;
  numbers.SetStatusSink(&ownerStatus);
  numbers.Add(5);
  EXPECT_FALSE(numbers.SetAtGrow(UINT32_MAX, 1));
  EXPECT_EQ(ownerStatus, kStatusOutOfMemory);
  EXPECT_EQ(Values(numbers), (std::vector<uint32_t>{5}));
}

// An array with a ceiling of its own, refusing through the base's report.
class CCappedArray : public CGrowableArray<uint32_t> {
 public:
  // At two items the block still has room, so the refusal comes from the ceiling alone. Fail
  // supplies the false answer and is expected to set the status and the sink as failed growth
  // does.
  bool AddBelowCeiling(uint32_t value) { return GetCount() < 2 ? Add(value) : Fail(); }
};

TEST_F(ArraysTest, ARefusalByADerivedArrayReadsLikeAFailedGrowth) {
  int32_t ownerStatus = 0;
  CCappedArray numbers;
  numbers.SetStatusSink(&ownerStatus);
  EXPECT_TRUE(numbers.AddBelowCeiling(1));
  EXPECT_TRUE(numbers.AddBelowCeiling(2));
  EXPECT_FALSE(numbers.AddBelowCeiling(3));
  EXPECT_EQ(numbers.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(ownerStatus, kStatusOutOfMemory);
  EXPECT_EQ(Values(numbers), (std::vector<uint32_t>{1, 2}));
}

// Emptying the array is no reset of the error: an owner that looks later must still learn that an
// item was lost.
TEST_F(ArraysTest, RemoveAllKeepsTheStatus) {
  CUIntArray numbers;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  numbers.Add(1);
  numbers.RemoveAll();
  EXPECT_EQ(numbers.GetStatus(), kStatusOutOfMemory);
}

TEST_F(ArraysTest, AssignSharesTheStringsAndReplacesTheItems) {
  CRefStringArray source;
  source.Add("one");
  source.Add("two");
  CRefStringArray target;
  target.Add("old");
  target.Add("older");
  target.Add("oldest");
  target.Assign(source);
  EXPECT_EQ(Texts(target), (std::vector<std::string>{"one", "two"}));
  // Equal body pointers show that the strings are shared, not copied byte by byte.
  EXPECT_EQ(target.GetAt(0).GetBody(), source.GetAt(0).GetBody());
  EXPECT_EQ(target.GetStatus(), 0);

  // Assigning an array to itself must not release its items before they are read.
  target.Assign(target);
  EXPECT_EQ(Texts(target), (std::vector<std::string>{"one", "two"}));

  target.Assign(CRefStringArray());
  EXPECT_EQ(target.GetCount(), 0u);
}

// The failed array still holds its one item. The copy must take over the failure with it, or an
// incomplete list would pass for a complete one.
TEST_F(ArraysTest, AssignCarriesTheOthersFailure) {
  CUIntArray failed;
  failed.Add(1);
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  failed.SetAtGrow(20, 2);
  ASSERT_EQ(failed.GetStatus(), kStatusOutOfMemory);
  CUIntArray copy;
  copy.Assign(failed);
  EXPECT_EQ(Values(copy), (std::vector<uint32_t>{1}));
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
}

// After a failure, growth answers false even when it is carried out. Assign must not stop at that
// answer: it copies the three items and leaves the old failure in the status.
TEST_F(ArraysTest, AssignIntoAnArrayThatOnceFailedStillCopies) {
  CUIntArray target;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  target.Add(1);
  ASSERT_EQ(target.GetStatus(), kStatusOutOfMemory);
  CUIntArray source;
  for (uint32_t v : {4u, 5u, 6u}) source.Add(v);
  target.Assign(source);
  EXPECT_EQ(Values(target), (std::vector<uint32_t>{4, 5, 6}));
  EXPECT_EQ(target.GetStatus(), kStatusOutOfMemory);
}

TEST_F(ArraysTest, FailedAssignLeavesTheTargetEmptyWithStatus) {
  int32_t ownerStatus = 0;
  CUIntArray source;
  source.Add(1);
  CUIntArray target;
  target.SetStatusSink(&ownerStatus);
  target.Add(9);
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  target.Assign(source);
  // The old item 9 is gone as well. A target that kept it could be taken for a copy of the source.
  EXPECT_EQ(target.GetCount(), 0u);
  EXPECT_EQ(target.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(ownerStatus, kStatusOutOfMemory);
}

// The copy reports to the same owner variable but has a status of its own, so its later failure
// reaches ownerStatus and leaves the source at 0.
TEST_F(ArraysTest, CopyConstructorTakesTheItemsAndTheSink) {
  int32_t ownerStatus = 0;
  CRefStringArray source;
  source.SetStatusSink(&ownerStatus);
  source.Add("kept");
  CRefStringArray copy(source);
  EXPECT_EQ(Texts(copy), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(copy.GetAt(0).GetBody(), source.GetAt(0).GetBody());
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  copy.SetAtGrow(30, "x");
  EXPECT_EQ(ownerStatus, kStatusOutOfMemory);
  EXPECT_EQ(source.GetStatus(), 0);
}

TEST_F(ArraysTest, MovingHandsTheBlockOverWithoutAnAllocation) {
  int32_t ownerStatus = 0;
  CRefStringArray source;
  source.SetStatusSink(&ownerStatus);
  source.Add("one");
  source.Add("two");
  // Kept only to compare addresses after the move.
  const CRefString* block = source.begin();
  // A copy would need a block now.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  CRefStringArray moved(std::move(source));
  EXPECT_EQ(moved.begin(), block);
  EXPECT_EQ(Texts(moved), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(moved.GetCapacity(), 6u);
  // Status 0 also shows that the move requested no block, since the armed failure would have been
  // recorded here.
  EXPECT_EQ(moved.GetStatus(), 0);
  // The array moved from must be empty and still readable, holding no pointer to the block it gave
  // away.
  EXPECT_EQ(source.GetCount(), 0u);
  EXPECT_EQ(source.GetCapacity(), 0u);
  EXPECT_TRUE(source.GetAt(0).IsEmpty());
  // The sink came along: the armed failure reaches the owner.
  moved.SetAtGrow(30, "x");
  EXPECT_EQ(ownerStatus, kStatusOutOfMemory);
}

// The items come from the source, while a failure on either side survives: first the source's
// failure reaches the target, then a healthy source does not clear it.
TEST_F(ArraysTest, MoveAssignmentReplacesTheItemsAndKeepsAFailureFromEitherSide) {
  CUIntArray target;
  target.Add(9);
  CUIntArray source;
  for (uint32_t v : {4u, 5u}) source.Add(v);
  target = std::move(source);
  EXPECT_EQ(Values(target), (std::vector<uint32_t>{4, 5}));
  EXPECT_EQ(source.GetCount(), 0u);
  EXPECT_EQ(target.GetStatus(), 0);

  CUIntArray failed;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  failed.Add(1);
  ASSERT_EQ(failed.GetStatus(), kStatusOutOfMemory);
  target = std::move(failed);
  EXPECT_EQ(target.GetCount(), 0u);
  EXPECT_EQ(target.GetStatus(), kStatusOutOfMemory);

  CUIntArray healthy;
  healthy.Add(6);
  target = std::move(healthy);
  EXPECT_EQ(Values(target), (std::vector<uint32_t>{6}));
  EXPECT_EQ(target.GetStatus(), kStatusOutOfMemory);
}

// SetSize adds no spare slots, unlike Add. Going down to 3 cuts off the items 4 and 5, so index 3
// then reads as 0; going back up to 5 keeps the first three.
TEST_F(ArraysTest, SetSizeMakesExactlyTheRequestedBlock) {
  CIntArray numbers;
  for (int32_t v : {1, 2, 3, 4, 5}) numbers.Add(v);
  ASSERT_TRUE(numbers.SetSize(3));
  EXPECT_EQ(numbers.GetCount(), 3u);
  EXPECT_EQ(numbers.GetCapacity(), 3u);
  EXPECT_EQ(numbers.GetAt(2), 3);
  EXPECT_EQ(numbers.GetAt(3), 0);

  ASSERT_TRUE(numbers.SetSize(5));
  EXPECT_EQ(numbers.GetCount(), 5u);
  EXPECT_EQ(numbers.GetAt(0), 1);
  EXPECT_EQ(numbers.GetAt(2), 3);
  numbers.ItemAt(4) = 44;
  EXPECT_EQ(numbers.GetAt(4), 44);

  // A full block grows on the next Add.
  ASSERT_TRUE(numbers.Add(6));
  // Five items filled the block of five, so the add makes one of 5 + 1 + 5 = 11 slots.
  EXPECT_EQ(numbers.GetCapacity(), 11u);
  EXPECT_EQ(numbers.GetAt(5), 6);

  ASSERT_TRUE(numbers.SetSize(0));
  EXPECT_EQ(numbers.GetCount(), 0u);
  EXPECT_EQ(numbers.GetCapacity(), 0u);
}

// The new block has to be obtained before the old one is given up, or the three items would be
// lost with the failed request.
TEST_F(ArraysTest, FailedSetSizeKeepsTheItems) {
  int32_t ownerStatus = 0;
  CIntArray numbers;
  numbers.SetStatusSink(&ownerStatus);
  for (int32_t v : {7, 8, 9}) numbers.Add(v);
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(numbers.SetSize(10));
  EXPECT_EQ(numbers.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(ownerStatus, kStatusOutOfMemory);
  EXPECT_EQ(numbers.GetCount(), 3u);
  EXPECT_EQ(numbers.GetAt(0), 7);
  EXPECT_EQ(numbers.GetAt(2), 9);
}

}  // namespace
