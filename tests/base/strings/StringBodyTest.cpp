/*
 * Checks how reference-counted string bodies are sized, handed out, shared and given back, also
 * when the heap fails. A request is rounded up to a capacity class and served from a free list,
 * the heap or the reserve pool; the last release sends a small heap body to its list and a pool
 * body back to the pool. Lists and pool outlive the single test, so tests that need exact counts
 * call FreeBlockPools first.
 */
#include "base/strings/StringBody.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/core/MessageHook.h"
#include "base/strings/ReservePool.h"

namespace {

bool InPool(const SBody* body) { return TheReservePool().Contains(body); }

// Up to 28 bytes gives 28 and up to 124 gives 124; larger requests are rounded up to a multiple of
// 128, so 125 becomes 128, 129 becomes 256 and 257 becomes 384.
TEST(StringBodyTest, RequestsGetTheirCapacityClass) {
  struct SCase {
    uint32_t request;
    uint32_t capacity;
  };
  const SCase cases[] = {{0, 28},    {1, 28},    {28, 28},   {29, 124},  {124, 124},
                         {125, 128}, {128, 128}, {129, 256}, {256, 256}, {257, 384}};
  for (const SCase& c : cases) {
    EXPECT_EQ(BodyCapacityFor(c.request), c.capacity) << "request " << c.request;
    for (CBodyFrontEnd* frontEnd : {&StringFrontEnd(), &BlockFrontEnd()}) {
      SBody* body = frontEnd->Alloc(c.request);
      EXPECT_EQ(body->capacity, c.capacity) << "request " << c.request;
      EXPECT_EQ(body->refCount, 1);
      frontEnd->Release(body);
    }
  }
}

// Rounding 0xFFFFFFFF up to a multiple of 128 would give 2^32, which no longer fits, so the answer
// is 0 instead of a wrapped size. 0xFFFFFF00 is already a multiple and comes back unchanged.
TEST(StringBodyTest, RequestsTooLargeForThirtyTwoBitsHaveNoCapacityClass) {
  EXPECT_EQ(BodyCapacityFor(0xFFFFFFFFu), 0u);
  EXPECT_EQ(BodyCapacityFor(0xFFFFFF00u), 0xFFFFFF00u);
}

TEST(StringBodyTest, ReleasedSmallBodiesComeBackInReverseOrder) {
  // 10 and 100 fall into the 28 and 124 classes, so both free lists are shown to work last in,
  // first out.
  for (uint32_t request : {10u, 100u}) {
    SBody* first = AllocStringBody(request);
    SBody* second = AllocStringBody(request);
    ReleaseStringBody(first);
    ReleaseStringBody(second);
    EXPECT_EQ(AllocStringBody(request), second) << "request " << request;
    EXPECT_EQ(AllocStringBody(request), first) << "request " << request;
    ReleaseStringBody(first);
    ReleaseStringBody(second);
  }
}

TEST(StringBodyTest, BothFrontEndsShareTheFreeLists) {
  // Requests of 20 and 5 share class 28, so the block front end takes the very body the string
  // front end just released, with its count set back to 1.
  SBody* body = AllocStringBody(20);
  ReleaseStringBody(body);
  SBody* block = BlockFrontEnd().Alloc(5);
  EXPECT_EQ(block, body);
  EXPECT_EQ(block->capacity, 28u);
  EXPECT_EQ(block->refCount, 1);
  BlockFrontEnd().Release(block);
}

TEST(StringBodyTest, BodiesOf128BytesOrMoreAreNeverListed) {
  // Bodies left listed by earlier tests would spoil the exact counts below.
  FreeBlockPools();
  for (uint32_t request : {125u, 128u, 1000u}) {
    ReleaseStringBody(AllocStringBody(request));
  }
  EXPECT_EQ(CountFreeBodies(28), 0u);
  EXPECT_EQ(CountFreeBodies(124), 0u);
  ReleaseStringBody(AllocStringBody(28));
  ReleaseStringBody(AllocStringBody(124));
  EXPECT_EQ(CountFreeBodies(28), 1u);
  EXPECT_EQ(CountFreeBodies(124), 1u);
}

TEST(StringBodyTest, SharedBodyIsOnlyReleasedByItsLastHolder) {
  FreeBlockPools();
  SBody* body = AllocStringBody(10);
  // Raising the count by hand stands for a second holder; the first release just lowers it to 1.
  ++body->refCount;
  ReleaseStringBody(body);
  EXPECT_EQ(body->refCount, 1);
  EXPECT_EQ(CountFreeBodies(28), 0u);
  ReleaseStringBody(body);
  EXPECT_EQ(CountFreeBodies(28), 1u);
  ReleaseStringBody(nullptr);  // ignored
  EXPECT_EQ(CountFreeBodies(28), 1u);
}

TEST(StringBodyTest, FreeBlockPoolsEmptiesBothLists) {
  std::vector<SBody*> bodies;
  for (int i = 0; i < 3; ++i) {
    bodies.push_back(AllocStringBody(10));
    bodies.push_back(AllocStringBody(100));
  }
  for (SBody* body : bodies) ReleaseStringBody(body);
  // At least 3, not exactly 3: the lists were not emptied first and may hold more from earlier
  // tests.
  EXPECT_GE(CountFreeBodies(28), 3u);
  EXPECT_GE(CountFreeBodies(124), 3u);
  FreeBlockPools();
  EXPECT_EQ(CountFreeBodies(28), 0u);
  EXPECT_EQ(CountFreeBodies(124), 0u);
}

// The stored length includes the terminating zero, so "abc" gives 4. The caller owns the one
// reference and must release the body.
SBody* BodyHolding(const char* text) {
  const auto length = static_cast<uint32_t>(std::strlen(text)) + 1;
  SBody* body = AllocStringBody(length);
  std::memcpy(body->Content(), text, length);
  body->length = length;
  return body;
}

TEST(StringBodyTest, MakeUniqueOnASharedBodyGivesOthersTheOldOne) {
  SBody* shared = AllocStringBody(100);
  std::memcpy(shared->Content(), "content", 8);
  shared->length = 8;
  // The test now owns two references to one body. MakeStringBodyUnique moves one of them to the
  // copy, so handle and shared are each released once.
  shared->refCount = 2;
  SBody* handle = shared;
  MakeStringBodyUnique(handle, 30);
  ASSERT_NE(handle, shared);
  EXPECT_EQ(handle->refCount, 1);
  EXPECT_EQ(handle->capacity, 124u);
  EXPECT_EQ(handle->length, 8u);
  EXPECT_STREQ(handle->Content(), "content");
  EXPECT_EQ(shared->refCount, 1);
  EXPECT_STREQ(shared->Content(), "content");
  ReleaseStringBody(handle);
  ReleaseStringBody(shared);
}

TEST(StringBodyTest, MakeUniqueKeepsAnUnsharedBodyThatIsLargeEnough) {
  SBody* body = BodyHolding("abc");
  SBody* handle = body;
  // 28 is the body's full capacity, so a request equal to the capacity still counts as fitting.
  MakeStringBodyUnique(handle, 28);
  EXPECT_EQ(handle, body);
  ReleaseStringBody(handle);
}

TEST(StringBodyTest, MakeUniqueGrowsAndKeepsContentAndLength) {
  SBody* handle = BodyHolding("grow me");
  MakeStringBodyUnique(handle, 200);
  EXPECT_EQ(handle->capacity, 256u);
  EXPECT_EQ(handle->length, 8u);
  EXPECT_STREQ(handle->Content(), "grow me");
  ReleaseStringBody(handle);
}

TEST(StringBodyTest, MakeUniqueOnNullMakesAnEmptyBody) {
  SBody* handle = nullptr;
  // The length stays 0, not 1: a body made from nothing counts no terminator.
  MakeStringBodyUnique(handle, 50);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->capacity, 124u);
  EXPECT_EQ(handle->length, 0u);
  EXPECT_EQ(handle->refCount, 1);
  ReleaseStringBody(handle);
}

// Every test here leaves the pool unused, both front ends in normal mode and
// no injected failures behind, whatever happened inside.
class ReserveModeTest : public ::testing::Test {
 protected:
  // A listed body would answer a small request before the heap is asked, and the armed failure
  // would not strike where the test expects it.
  void SetUp() override { FreeBlockPools(); }
  void TearDown() override {
    // A test that stops early may leave a failure armed, which would otherwise strike in the next
    // test.
    CAllocationFailures::Arm(kBodyHeapAllocations, 0);
    EXPECT_TRUE(TheReservePool().IsEmpty());
    EXPECT_FALSE(StringFrontEnd().InReserveMode());
    EXPECT_FALSE(BlockFrontEnd().InReserveMode());
  }
};

TEST_F(ReserveModeTest, HeapFailureSwitchesOnlyThatFrontEndToThePool) {
  // One failure is enough: 200 needs a 256-byte body, which has no free list, so the request
  // reaches the heap, fails there and is served by the pool.
  CAllocationFailures::Arm(kBodyHeapAllocations, 1);
  SBody* first = AllocStringBody(200);
  EXPECT_TRUE(InPool(first));
  EXPECT_EQ(first->capacity, 256u);
  EXPECT_EQ(first->refCount, 1);
  EXPECT_TRUE(StringFrontEnd().InReserveMode());
  EXPECT_FALSE(BlockFrontEnd().InReserveMode());

  // The other front end still goes to the heap.
  SBody* block = BlockFrontEnd().Alloc(200);
  EXPECT_FALSE(InPool(block));

  // The heap would answer now, but the string front end no longer asks it.
  SBody* second = AllocStringBody(300);
  SBody* small = AllocStringBody(10);
  EXPECT_TRUE(InPool(second));
  EXPECT_TRUE(InPool(small));

  ReleaseStringBody(first);
  ReleaseStringBody(small);
  EXPECT_TRUE(StringFrontEnd().InReserveMode());  // `second` still uses the pool
  ReleaseStringBody(second);
  EXPECT_FALSE(StringFrontEnd().InReserveMode());
  EXPECT_TRUE(TheReservePool().IsEmpty());

  SBody* afterwards = AllocStringBody(200);
  EXPECT_FALSE(InPool(afterwards));
  ReleaseStringBody(afterwards);
  BlockFrontEnd().Release(block);
}

TEST_F(ReserveModeTest, PoolBodiesGoBackToThePoolEvenAtListedCapacities) {
  CAllocationFailures::Arm(kBodyHeapAllocations, 1);
  SBody* small = AllocStringBody(28);
  SBody* medium = AllocStringBody(124);
  SBody* keeper = AllocStringBody(5);  // keeps the front end in reserve mode
  ASSERT_TRUE(InPool(small));
  ASSERT_TRUE(InPool(medium));
  ASSERT_TRUE(InPool(keeper));
  const uint32_t usedBefore = TheReservePool().CountUsedBlocks();
  ReleaseStringBody(small);
  ReleaseStringBody(medium);
  EXPECT_EQ(TheReservePool().CountUsedBlocks(), usedBefore - 2);
  EXPECT_EQ(CountFreeBodies(28), 0u);
  EXPECT_EQ(CountFreeBodies(124), 0u);
  ReleaseStringBody(keeper);
}

TEST_F(ReserveModeTest, FreeListsAreConsultedBeforeThePool) {
  SBody* listed = AllocStringBody(10);
  ReleaseStringBody(listed);
  CAllocationFailures::Arm(kBodyHeapAllocations, 1);
  // 500 bytes have no free list either, so this request meets the failure and starts reserve mode
  // while the listed body stays where it is.
  SBody* big = AllocStringBody(500);
  ASSERT_TRUE(StringFrontEnd().InReserveMode());
  SBody* small = AllocStringBody(10);
  EXPECT_EQ(small, listed);
  EXPECT_FALSE(InPool(small));
  // A heap body released in reserve mode still goes to its free list.
  ReleaseStringBody(small);
  EXPECT_EQ(CountFreeBodies(28), 1u);
  ReleaseStringBody(big);
}

TEST_F(ReserveModeTest, MakeUniqueInReserveModeCopiesIntoThePool) {
  SBody* handle = BodyHolding("kept text");
  SBody* other = handle;
  ++handle->refCount;
  // Armed after BodyHolding, so the original lives on the heap and just the copy has to come from
  // the pool.
  CAllocationFailures::Arm(kBodyHeapAllocations, 1);
  MakeStringBodyUnique(handle, 10);
  EXPECT_TRUE(InPool(handle));
  EXPECT_STREQ(handle->Content(), "kept text");
  EXPECT_EQ(handle->length, 10u);
  ReleaseStringBody(handle);
  ReleaseStringBody(other);
}

TEST(StringBodyDeathTest, ExhaustedPoolEndsTheProgramWithTheAllocationMessage) {
  // With the heap refusing, each 1000-byte request takes a body of 1024 bytes plus overhead, so
  // the 32768-byte pool runs out in fewer than 32 rounds. This happens in a child process, which
  // leaves the pool and the armed failures of the test program itself untouched.
  EXPECT_EXIT(
      {
        SetMessageHook(&WriteMessageToStandardError);
        CAllocationFailures::Arm(kBodyHeapAllocations, 1 << 30);
        for (;;) AllocStringBody(1000);
      },
      ::testing::ExitedWithCode(1), "ERROR in CBlockDyn object: \nmemory allocation failure");
}

TEST(StringBodyDeathTest, ReleasingABodyWhoseLastReferenceIsGoneStopsAtTheCall) {
  // A listed body stays readable after its release, so the second release
  // is caught before it could put the body on the free list twice.
  EXPECT_DEATH(
      {
        SBody* body = AllocStringBody(10);
        ReleaseStringBody(body);
        ReleaseStringBody(body);
      },
      "string body was released after its last reference was gone");
}

// No test here initialises the pool, so it has to be ready before the first request.
TEST(StringBodyTest, ReservePoolIsReadyAtStartUp) {
  EXPECT_TRUE(TheReservePool().IsInitialised());
  EXPECT_EQ(TheReservePool().GetSize(), 0x8000u);
}

}  // namespace
