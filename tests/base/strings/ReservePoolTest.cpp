#include "base/strings/ReservePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace reserve_pool_test {

uint8_t* Bytes(void* address) { return static_cast<uint8_t*>(address); }

TEST(ReservePoolTest, FreshPoolIsOneFreeBlock) {
  CReservePool pool;
  ASSERT_TRUE(pool.Init(0x8000));
  EXPECT_TRUE(pool.IsEmpty());
  EXPECT_EQ(pool.CountUsedBlocks(), 0u);
  // The whole arena is one block: the largest possible request fits.
  void* whole = pool.Allocate(0x8000 - 21);
  EXPECT_NE(whole, nullptr);
  EXPECT_FALSE(pool.IsEmpty());
}

TEST(ReservePoolTest, InitRefusesSizesItCannotAddress) {
  CReservePool pool;
  EXPECT_FALSE(pool.Init(0));
  EXPECT_FALSE(pool.Init(CReservePool::kBlockHeader));
  EXPECT_FALSE(pool.Init(0x10000));
  EXPECT_EQ(pool.Allocate(1), nullptr);
  EXPECT_TRUE(pool.IsEmpty());
}

TEST(ReservePoolTest, BlocksAreCutFromTheFrontOneAfterAnother) {
  CReservePool pool;
  ASSERT_TRUE(pool.Init(0x8000));
  void* first = pool.Allocate(100);
  void* second = pool.Allocate(100);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each block is need + 12 bytes, content behind a 12-byte header.
  EXPECT_EQ(Bytes(second) - Bytes(first), 112);
  EXPECT_TRUE(pool.Contains(first));
  EXPECT_EQ(pool.CountUsedBlocks(), 2u);
}

TEST(ReservePoolTest, AFreedBlockIsReusedFirstFit) {
  CReservePool pool;
  ASSERT_TRUE(pool.Init(0x8000));
  void* first = pool.Allocate(100);
  void* second = pool.Allocate(100);
  pool.Free(first);
  EXPECT_EQ(pool.Allocate(50), first);  // 112 > 50 + 20: split, first fit
  EXPECT_EQ(pool.Allocate(10), Bytes(first) + 62);
  pool.Free(second);
}

TEST(ReservePoolTest, ABlockIsNeverHandedOutWhole) {
  struct SCase {
    uint32_t arena;
    uint32_t need;
    bool served;
  };
  // A block serves `need` only when its size exceeds need by more than 20.
  const SCase cases[] = {{100, 80, false}, {100, 79, true}, {200, 188, false}, {200, 179, true}};
  for (const SCase& c : cases) {
    CReservePool pool;
    ASSERT_TRUE(pool.Init(c.arena));
    EXPECT_EQ(pool.Allocate(c.need) != nullptr, c.served) << c.arena << "/" << c.need;
  }
}

TEST(ReservePoolTest, TheSmallestRemainderStillHoldsABlock) {
  CReservePool pool;
  ASSERT_TRUE(pool.Init(200));
  void* block = pool.Allocate(179);  // leaves a 9-byte free block
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(pool.Allocate(0), nullptr);
  pool.Free(block);
  EXPECT_TRUE(pool.IsEmpty());
  EXPECT_NE(pool.Allocate(179), nullptr);
}

TEST(ReservePoolTest, FreedNeighboursMergeInAnyOrder) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    CReservePool pool;
    ASSERT_TRUE(pool.Init(0x8000));
    void* blocks[3] = {pool.Allocate(1000), pool.Allocate(2000), pool.Allocate(3000)};
    for (int index : order) pool.Free(blocks[index]);
    EXPECT_TRUE(pool.IsEmpty());
    // Only one block spanning the whole arena can serve this.
    EXPECT_NE(pool.Allocate(0x8000 - 21), nullptr)
        << "order " << order[0] << order[1] << order[2];
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ReservePoolTest, MergedBlocksKeepTheChainConsistent) {
  CReservePool pool;
  ASSERT_TRUE(pool.Init(0x8000));
  void* a = pool.Allocate(100);
  void* b = pool.Allocate(100);
  void* c = pool.Allocate(100);
  void* d = pool.Allocate(100);
  pool.Free(b);
  pool.Free(c);  // merges with b; d must now name the merged block as previous
  pool.Free(d);  // merges into b+c through d's previous link
  EXPECT_EQ(pool.CountUsedBlocks(), 1u);
  EXPECT_EQ(pool.Allocate(300), b);  // b + c + d and the rest form one block
  pool.Free(a);
  EXPECT_EQ(pool.CountUsedBlocks(), 1u);
}

TEST(ReservePoolTest, AllocateAnswersNullWhenTheArenaIsFull) {
  CReservePool pool;
  ASSERT_TRUE(pool.Init(0x8000));
  uint32_t served = 0;
  while (pool.Allocate(1012) != nullptr) ++served;
  EXPECT_EQ(served, 31u);  // 32 blocks of 1024 would leave no free remainder
  EXPECT_EQ(pool.CountUsedBlocks(), served);
}

TEST(ReservePoolTest, ContainsOnlyAddressesOfTheArena) {
  CReservePool pool;
  ASSERT_TRUE(pool.Init(1000));
  void* block = pool.Allocate(10);
  int onStack = 0;
  EXPECT_TRUE(pool.Contains(block));
  EXPECT_TRUE(pool.Contains(Bytes(block) - CReservePool::kBlockHeader));
  EXPECT_FALSE(pool.Contains(Bytes(block) - CReservePool::kBlockHeader + 1000));
  EXPECT_FALSE(pool.Contains(&onStack));
  EXPECT_FALSE(pool.Contains(nullptr));
  pool.Free(&onStack);  // ignored: not ours
  EXPECT_EQ(pool.CountUsedBlocks(), 1u);
}

}  // namespace reserve_pool_test
