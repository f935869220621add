/*
 * Checks the mechanism that makes chosen allocations report failure. A test arms a site with a
 * number of failures and a number of requests to let through first, and Ask turns the answers into
 * a string to compare. Armings sit in a limited number of process-wide slots, so the fixture
 * clears them after each test. An arming made directly vanishes once used up, while one held by a
 * scope goes on counting until the scope ends.
 */
#include "base/core/AllocationFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace allocation_failure_test {

constexpr CAllocationSite kBlocks{"test blocks"};
constexpr CAllocationSite kNodes{"test nodes"};

// The outcome of `n` allocations at the site: 'x' failed, '.' succeeded.
std::string Ask(const CAllocationSite& site, int n) {
  std::string outcome;
  for (int i = 0; i < n; ++i) outcome += ShouldFailAllocation(site) ? 'x' : '.';
  return outcome;
}

class AllocationFailureTest : public ::testing::Test {
 protected:
  // Done here rather than in the test bodies, because a failed ASSERT leaves the body early and
  // would carry its arming into the next test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(AllocationFailureTest, NothingFailsWhileNothingIsArmed) {
  EXPECT_EQ(Ask(kBlocks, 5), ".....");
  EXPECT_EQ(CAllocationFailures::GetAsked(&kBlocks), 0);
}

TEST_F(AllocationFailureTest, AnArmingSkipsThenFailsItsCountThenEnds) {
  struct Case {
    int count;
    int skip;
    const char* outcome;
  };
  // With count 3 and skip 1 the first request passes, the next three fail and the last two pass:
  // ".xxx..". A count of zero or less fails nothing, yet Arm still answers true.
  const Case cases[] = {
      {1, 0, "x....."}, {2, 0, "xx...."}, {1, 2, "..x..."},
      {3, 1, ".xxx.."}, {0, 0, "......"}, {-4, 0, "......"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " after " + std::to_string(c.skip));
    ASSERT_TRUE(CAllocationFailures::Arm(kBlocks, c.count, c.skip));
    EXPECT_EQ(Ask(kBlocks, 6), c.outcome);
    // Used up, the arming is gone: the fast path answers again.
    EXPECT_EQ(CAllocationFailures::GetAsked(&kBlocks), 0);
  }
}

TEST_F(AllocationFailureTest, AnArmingCoversOnlyItsOwnSite) {
  ASSERT_TRUE(CAllocationFailures::Arm(kBlocks, 1));
  EXPECT_EQ(Ask(kNodes, 3), "...");
  EXPECT_EQ(Ask(kBlocks, 2), "x.");
}

TEST_F(AllocationFailureTest, ArmingASiteAgainReplacesItsArmingAndZeroDisarms) {
  ASSERT_TRUE(CAllocationFailures::Arm(kBlocks, 5));
  // Replaces the five failures instead of adding to them: one request passes, one fails, and
  // nothing is left over.
  ASSERT_TRUE(CAllocationFailures::Arm(kBlocks, 1, 1));
  EXPECT_EQ(Ask(kBlocks, 4), ".x..");
  ASSERT_TRUE(CAllocationFailures::Arm(kBlocks, 5));
  ASSERT_TRUE(CAllocationFailures::Arm(kBlocks, 0));
  EXPECT_EQ(Ask(kBlocks, 2), "..");
}

TEST_F(AllocationFailureTest, ArmingsOfSeveralSitesRunSideBySide) {
  ASSERT_TRUE(CAllocationFailures::Arm(kBlocks, 1, 1));
  ASSERT_TRUE(CAllocationFailures::Arm(kNodes, 2));
  // Each site keeps its own progress: blocks uses its skip, nodes fails, blocks fails, then nodes
  // fails once more and passes, giving ".xxx.".
  std::string outcome = Ask(kBlocks, 1);
  outcome += Ask(kNodes, 1);
  outcome += Ask(kBlocks, 1);
  outcome += Ask(kNodes, 2);
  EXPECT_EQ(outcome, ".xxx.");
}

TEST_F(AllocationFailureTest, AnArmingWithoutSiteCountsEveryAllocation) {
  // Both sites share the skip of 2. One request from each uses it up, so the third request fails,
  // whichever site it comes from.
  CAllocationFailureScope every(1, 2);
  std::string outcome = Ask(kBlocks, 1);
  outcome += Ask(kNodes, 1);
  outcome += Ask(kBlocks, 1);
  outcome += Ask(kNodes, 1);
  EXPECT_EQ(outcome, "..x.");
  EXPECT_EQ(every.GetAsked(), 4);
  EXPECT_EQ(every.GetFailed(), 1);
}

TEST_F(AllocationFailureTest, AScopeCountsPastItsFailuresAndDisarmsAtItsEnd) {
  {
    CAllocationFailureScope scope(kBlocks, 1, 1);
    ASSERT_TRUE(scope.IsArmed());
    EXPECT_EQ(Ask(kBlocks, 4), ".x..");
    EXPECT_EQ(scope.GetAsked(), 4);
    EXPECT_EQ(scope.GetFailed(), 1);
  }
  EXPECT_EQ(CAllocationFailures::GetAsked(&kBlocks), 0);
  {
    // Disarmed before its failure came: nothing fails afterwards.
    CAllocationFailureScope scope(kBlocks, 1, 5);
    EXPECT_EQ(Ask(kBlocks, 2), "..");
  }
  // Six requests reach past the five that were to be skipped, so an arming still alive would show
  // as an 'x'.
  EXPECT_EQ(Ask(kBlocks, 6), "......");
}

TEST_F(AllocationFailureTest, AScopeOfCountZeroOnlyCounts) {
  // Unlike Arm with 0, which removes an arming, a scope of count 0 stays in place as a plain
  // counter.
  CAllocationFailureScope scope(kNodes, 0);
  EXPECT_EQ(Ask(kNodes, 3), "...");
  EXPECT_EQ(scope.GetAsked(), 3);
  EXPECT_EQ(scope.GetFailed(), 0);
}

TEST_F(AllocationFailureTest, ArmingPastTheLastSlotIsRefusedAndLeavesTheOthers) {
  static const char* const kNames[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) > CAllocationFailures::kMaxArmings);
  // Sites are known by address, so they need a place that does not move.
  static const CAllocationSite kMany[] = {
      CAllocationSite(kNames[0]), CAllocationSite(kNames[1]), CAllocationSite(kNames[2]),
      CAllocationSite(kNames[3]), CAllocationSite(kNames[4]), CAllocationSite(kNames[5]),
      CAllocationSite(kNames[6]), CAllocationSite(kNames[7]), CAllocationSite(kNames[8])};
  for (int i = 0; i < CAllocationFailures::kMaxArmings; ++i) {
    ASSERT_TRUE(CAllocationFailures::Arm(kMany[i], 1));
  }
  // A refused site is simply not armed, so its next request succeeds, while the armings already
  // made keep their effect.
  EXPECT_FALSE(CAllocationFailures::Arm(kMany[CAllocationFailures::kMaxArmings], 1));
  EXPECT_EQ(Ask(kMany[CAllocationFailures::kMaxArmings], 1), ".");
  EXPECT_EQ(Ask(kMany[0], 1), "x");
  // The slot freed by the used-up arming takes the next one.
  EXPECT_TRUE(CAllocationFailures::Arm(kMany[CAllocationFailures::kMaxArmings], 1));
}

}  // namespace allocation_failure_test
