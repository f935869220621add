/*
 * Checks that freed blocks are kept in per-thread lists by size class and handed out again, and
 * that readings built on them start clean. Allocate and Release must be given sizes of the same
 * class, since the size passed to Release selects the list. CountWaiting shows how many blocks a
 * list holds at the moment.
 */
#include "model/reading/BodyRecycler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "model/reading/ReadingHandles.h"
#include "support/RefStringText.h"

namespace body_recycler_test {

using body_recycler::Allocate;
using body_recycler::CountWaiting;
using body_recycler::Release;

TEST(BodyRecyclerTest, AReleasedBlockServesTheNextRequestOfItsClassOnly) {
  void* block = Allocate(100);
  ASSERT_NE(block, nullptr);
  Release(block, 100);
  // 100 and 120 bytes round up to the same class, 20 bytes to another.
  void* other = Allocate(20);
  // The request from the other class comes first, so a recycler that ignored classes would already
  // have given the block away.
  void* same = Allocate(120);
  EXPECT_EQ(same, block);
  EXPECT_NE(other, block);
  Release(same, 120);
  Release(other, 20);
}

TEST(BodyRecyclerTest, AListKeepsNoMoreThanItsShare) {
  constexpr std::size_t kSize = 64;
  constexpr std::size_t kShare = body_recycler::kMaxKeptBytes / kSize;
  std::vector<void*> blocks;
  // Asking for ten blocks more than the share drains whatever earlier tests left waiting. On
  // release, at least ten then find the list full and are not kept.
  for (std::size_t i = 0; i < kShare + 10; ++i) blocks.push_back(Allocate(kSize));
  const std::size_t before = CountWaiting(kSize);
  EXPECT_LT(before, kShare);
  for (void* block : blocks) Release(block, kSize);
  EXPECT_EQ(CountWaiting(kSize), kShare);
}

TEST(BodyRecyclerTest, LargeRequestsGoToTheGeneralAllocator) {
  constexpr std::size_t kLarge = body_recycler::kLargestRecycled + 1;
  void* block = Allocate(kLarge);
  ASSERT_NE(block, nullptr);
  // Writing the last byte touches the far end of the block, so a memory checker would notice one
  // that is too short.
  static_cast<unsigned char*>(block)[kLarge - 1] = 1;
  Release(block, kLarge);
  EXPECT_EQ(CountWaiting(kLarge), 0u);
}

TEST(BodyRecyclerTest, BlocksCrossThreadsAndAnEndingThreadFreesItsList) {
  void* fromWorker = nullptr;
  std::thread worker([&fromWorker] {
    std::vector<void*> blocks;
    // The blocks are held together before being released; releasing each at once would send a
    // single block round forty times.
    for (int i = 0; i < 40; ++i) blocks.push_back(Allocate(200));
    for (void* block : blocks) Release(block, 200);
    EXPECT_GE(CountWaiting(200), 40u);
    fromWorker = Allocate(200);
  });
  // Joining makes fromWorker readable here and lets the worker's list be torn down first.
  worker.join();
  ASSERT_NE(fromWorker, nullptr);
  // The worker's waiting blocks went with it (a leak check would see them
  // otherwise); its last block comes back to this thread's list.
  const std::size_t before = CountWaiting(200);
  Release(fromWorker, 200);
  EXPECT_EQ(CountWaiting(200), before + 1);
  EXPECT_EQ(Allocate(200), fromWorker);
  Release(fromWorker, 200);
}

TEST(BodyRecyclerTest, AReadingMadeInARecycledBlockStartsEmpty) {
  const void* first = nullptr;
  {
    CTransInfoHandle reading;
    reading.TextRef() = CRefString("old");
    reading.SlotTableRef().SetSlot(3, CTaggedValue(3));
    reading.FeaturesRef().SetByte(2, 0x40);
    reading.MarkRef() = 7;
    // The address is kept for comparison and is not dereferenced after the reading is gone.
    first = reading.GetBody();
  }
  CTransInfoHandle fresh;
  fresh.EntryTextRef() = CRefString("new");
  // The block of the dropped reading serves the new one, which holds
  // nothing of the old.
  EXPECT_EQ(fresh.GetBody(), first);
  EXPECT_EQ(Text(fresh.GetEntryText()), "new");
  EXPECT_TRUE(fresh.GetText().IsEmpty());
  EXPECT_TRUE(fresh.GetSlotTable().IsNull());
  EXPECT_EQ(fresh.GetFeatures().GetByte(2), 0);
  EXPECT_EQ(fresh.GetMark(), 0);
}

}  // namespace body_recycler_test
