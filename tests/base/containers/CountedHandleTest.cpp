#include "base/containers/CountedHandle.h"

#include <gtest/gtest.h>

#include <utility>

namespace counted_handle_test {

constexpr CAllocationSite kTestBodies{"counted test bodies"};

// Counts the bodies alive, so that a test sees every delete.
int gAlive = 0;

struct SBody : CCountedBody {
  explicit SBody(int v = 0) : value(v) { ++gAlive; }
  SBody(const SBody& other) : CCountedBody(other), value(other.value) { ++gAlive; }
  SBody& operator=(const SBody&) = delete;
  ~SBody() { --gAlive; }
  int value;
};
using CHandle = TCountedHandle<SBody>;

// A body whose copy can fail part-way; its Clone says so with null.
struct SCloningBody : CCountedBody {
  SCloningBody() = default;
  SCloningBody* Clone() const {
    if (refuseClone) return nullptr;
    auto* copy = new (std::nothrow) SCloningBody;
    if (copy != nullptr) copy->clones = clones + 1;
    return copy;
  }
  bool refuseClone = false;
  int clones = 0;
};

class CountedHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { gAlive = 0; }
  void TearDown() override {
    CAllocationFailures::DisarmAll();
    EXPECT_EQ(gAlive, 0) << "a body outlived its handles";
  }
};

TEST_F(CountedHandleTest, CopiesShareOneBodyAndTheLastReleaseFreesItOnce) {
  CHandle first;
  ASSERT_TRUE(first.MakeNew(kTestBodies, 7));
  EXPECT_EQ(first.GetRefCount(), 1);
  {
    CHandle second(first);
    CHandle third;
    third = second;
    EXPECT_EQ(first.Get(), third.Get());
    EXPECT_EQ(first.GetRefCount(), 3);
    second.Release();
    EXPECT_TRUE(second.IsNull());
    EXPECT_EQ(first.GetRefCount(), 2);
  }
  EXPECT_EQ(first.GetRefCount(), 1);
  EXPECT_EQ(gAlive, 1);
  first.Release();
  EXPECT_EQ(gAlive, 0);
  first.Release();  // a second release of an empty handle does nothing
  EXPECT_EQ(gAlive, 0);
}

TEST_F(CountedHandleTest, SelfAssignmentAndAssigningTheSameBodyKeepTheBody) {
  CHandle only;
  ASSERT_TRUE(only.MakeNew(kTestBodies, 1));
  CHandle& alias = only;
  only = alias;
  ASSERT_FALSE(only.IsNull());
  EXPECT_EQ(only.GetRefCount(), 1);
  EXPECT_EQ(only->value, 1);
  CHandle other(only);
  only = other;
  EXPECT_EQ(only.GetRefCount(), 2);
  EXPECT_EQ(gAlive, 1);
}

TEST_F(CountedHandleTest, AssigningOverTheLastShareFreesTheOldBody) {
  CHandle a;
  CHandle b;
  ASSERT_TRUE(a.MakeNew(kTestBodies, 1));
  ASSERT_TRUE(b.MakeNew(kTestBodies, 2));
  a = b;
  EXPECT_EQ(gAlive, 1);
  EXPECT_EQ(a->value, 2);
  a = CHandle();
  EXPECT_TRUE(a.IsNull());
  EXPECT_EQ(b.GetRefCount(), 1);
}

TEST_F(CountedHandleTest, MovingStealsTheShareWithoutCounting) {
  CHandle source;
  ASSERT_TRUE(source.MakeNew(kTestBodies, 3));
  SBody* const body = source.Get();
  CHandle moved(std::move(source));
  EXPECT_EQ(moved.Get(), body);
  EXPECT_EQ(moved.GetRefCount(), 1);
  CHandle target;
  ASSERT_TRUE(target.MakeNew(kTestBodies, 4));
  target = std::move(moved);
  EXPECT_EQ(target.Get(), body);
  EXPECT_EQ(target.GetRefCount(), 1);
  EXPECT_EQ(gAlive, 1);
  CHandle& self = target;
  target = std::move(self);
  EXPECT_EQ(target.Get(), body);
}

TEST_F(CountedHandleTest, MakeUniqueCopiesOnlyASharedBody) {
  CHandle first;
  ASSERT_TRUE(first.MakeNew(kTestBodies, 5));
  SBody* const original = first.Get();
  ASSERT_TRUE(first.MakeUnique(kTestBodies));
  EXPECT_EQ(first.Get(), original);

  CHandle second(first);
  ASSERT_TRUE(second.MakeUnique(kTestBodies));
  EXPECT_NE(second.Get(), original);
  EXPECT_EQ(second->value, 5);
  EXPECT_EQ(first.GetRefCount(), 1);
  EXPECT_EQ(second.GetRefCount(), 1);
  second->value = 6;
  EXPECT_EQ(first->value, 5);

  CHandle empty;
  EXPECT_TRUE(empty.MakeUnique(kTestBodies));
  EXPECT_TRUE(empty.IsNull());
}

TEST_F(CountedHandleTest, AFailedAllocationLeavesNoBodyAndTheOtherSharersIntact) {
  CHandle fresh;
  ASSERT_TRUE(fresh.MakeNew(kTestBodies, 1));
  {
    CAllocationFailureScope fail(kTestBodies, 1);
    EXPECT_FALSE(fresh.MakeNew(kTestBodies, 2));
  }
  EXPECT_TRUE(fresh.IsNull());
  EXPECT_EQ(gAlive, 0);

  CHandle first;
  ASSERT_TRUE(first.MakeNew(kTestBodies, 8));
  CHandle second(first);
  {
    CAllocationFailureScope fail(kTestBodies, 1);
    EXPECT_FALSE(second.MakeUnique(kTestBodies));
    EXPECT_EQ(fail.GetFailed(), 1);
  }
  EXPECT_TRUE(second.IsNull());
  EXPECT_EQ(first.GetRefCount(), 1);
  EXPECT_EQ(first->value, 8);
}

TEST_F(CountedHandleTest, ABodyWithItsOwnCloneIsCopiedThroughIt) {
  TCountedHandle<SCloningBody> first;
  ASSERT_TRUE(first.MakeNew(kTestBodies));
  TCountedHandle<SCloningBody> second(first);
  ASSERT_TRUE(second.MakeUnique(kTestBodies));
  EXPECT_EQ(second->clones, 1);

  TCountedHandle<SCloningBody> third(second);
  second->refuseClone = true;
  EXPECT_FALSE(third.MakeUnique(kTestBodies));
  EXPECT_TRUE(third.IsNull());
  EXPECT_EQ(second.GetRefCount(), 1);
}

TEST_F(CountedHandleTest, ACopiedBodyStartsUnshared) {
  CHandle first;
  ASSERT_TRUE(first.MakeNew(kTestBodies, 9));
  CHandle second(first);
  const SBody copy(*first);
  EXPECT_EQ(copy.GetRefCount(), 0);
  EXPECT_EQ(first.GetRefCount(), 2);
}

}  // namespace counted_handle_test
