/*
 * Checks byte-range locks that CRangeLockFile takes on a lock file, first between two opens in one
 * process and then between two processes. A lock belongs to the open that took it, not to the
 * process, so two objects on the same name act as two rivals. A file must be open before it can be
 * locked, and its locks end with an unlock, a close or the death of the holding process. The
 * locked bytes need not exist: the lock file stays empty throughout.
 */
#include "platform/RangeLock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Path.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

// Bounds the waits on both sides of the two-process test, so a lost signal ends in a failure
// instead of a hang.
constexpr int kWaitMs = 10000;

class RangeLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    // Only the name is prepared; the first Open creates the file.
    name_ = FromNativePath(scratch_.PathText()) + "set.lck";
  }

  CScratchDir scratch_;
  std::string name_;
};

TEST_F(RangeLockTest, OpeningCreatesTheLockFileEmpty) {
  CRangeLockFile file;
  ASSERT_EQ(file.Open(name_), kRangeLockOk);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_TRUE(scratch_.Exists("set.lck"));
  ASSERT_EQ(file.Lock(100, 10), kRangeLockOk);
  EXPECT_EQ(scratch_.ReadFile("set.lck"), "") << "locking must not write the file";
}

TEST_F(RangeLockTest, OpeningInAMissingDirectoryFails) {
  CRangeLockFile file;
  EXPECT_EQ(file.Open(FromNativePath(scratch_.PathText()) + "nowhere/set.lck"), kRangeLockNotFound);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(RangeLockTest, TwoOpensRefuseOnlyOverlappingRanges) {
  struct Case {
    uint64_t offset;
    uint64_t length;
    ERangeLockStatus expected;
  };
  // The first open holds bytes 100 to 109.
  const Case cases[] = {
      {100, 10, kRangeLockHeld}, {109, 1, kRangeLockHeld}, {90, 11, kRangeLockHeld},
      {99, 1, kRangeLockOk},     {110, 5, kRangeLockOk},   {0, 100, kRangeLockOk},
  };
  // A range covers offset up to, but not including, offset plus length. So 90+11 ends on byte 100
  // and clashes, while 0+100 ends on byte 99 and 110+5 starts just behind the held bytes.
  for (const Case& c : cases) {
    // Both objects live for one row only. A holder that outlasted its row would refuse the next
    // row's Lock(100, 10).
    CRangeLockFile holder;
    CRangeLockFile other;
    ASSERT_EQ(holder.Open(name_), kRangeLockOk);
    ASSERT_EQ(other.Open(name_), kRangeLockOk);
    ASSERT_EQ(holder.Lock(100, 10), kRangeLockOk);
    EXPECT_EQ(other.Lock(c.offset, c.length), c.expected) << c.offset << "+" << c.length;
  }
}

TEST_F(RangeLockTest, AHolderMayLockItsRangeAgainAndUnlockingFreesIt) {
  CRangeLockFile holder;
  CRangeLockFile other;
  ASSERT_EQ(holder.Open(name_), kRangeLockOk);
  ASSERT_EQ(other.Open(name_), kRangeLockOk);
  ASSERT_EQ(holder.Lock(7, 1), kRangeLockOk);
  EXPECT_EQ(holder.Lock(7, 1), kRangeLockOk);
  EXPECT_EQ(other.Lock(7, 1), kRangeLockHeld);
  // One unlock frees the byte although it was locked twice: repeated locks by the same open are
  // not counted.
  EXPECT_EQ(holder.Unlock(7, 1), kRangeLockOk);
  EXPECT_EQ(other.Lock(7, 1), kRangeLockOk);
  EXPECT_EQ(holder.Lock(7, 1), kRangeLockHeld);
}

TEST_F(RangeLockTest, UnlockingBytesNotHeldIsNoFailureAndFreesNothingElse) {
  CRangeLockFile holder;
  CRangeLockFile other;
  ASSERT_EQ(holder.Open(name_), kRangeLockOk);
  ASSERT_EQ(other.Open(name_), kRangeLockOk);
  ASSERT_EQ(holder.Lock(50, 1), kRangeLockOk);
  EXPECT_EQ(other.Unlock(50, 1), kRangeLockOk);
  EXPECT_EQ(other.Lock(50, 1), kRangeLockHeld) << "another open's unlock must not free the lock";
}

TEST_F(RangeLockTest, UnlockingAWideRangeFreesEveryLockInsideIt) {
  CRangeLockFile holder;
  CRangeLockFile other;
  ASSERT_EQ(holder.Open(name_), kRangeLockOk);
  ASSERT_EQ(other.Open(name_), kRangeLockOk);
  ASSERT_EQ(holder.Lock(3, 1), kRangeLockOk);
  ASSERT_EQ(holder.Lock(1000, 1), kRangeLockOk);
  ASSERT_EQ(holder.Lock(5000, 1), kRangeLockOk);
  // Covers bytes 1 to 4096, so the locks on 3 and 1000 go and the one on 5000 stays. An unlock
  // need not match the lock calls it undoes.
  ASSERT_EQ(holder.Unlock(1, 4096), kRangeLockOk);
  EXPECT_EQ(other.Lock(3, 1), kRangeLockOk);
  EXPECT_EQ(other.Lock(1000, 1), kRangeLockOk);
  EXPECT_EQ(other.Lock(5000, 1), kRangeLockHeld) << "a lock outside the range stays";
}

TEST_F(RangeLockTest, ClosingDropsEveryLock) {
  CRangeLockFile holder;
  CRangeLockFile other;
  ASSERT_EQ(holder.Open(name_), kRangeLockOk);
  ASSERT_EQ(other.Open(name_), kRangeLockOk);
  ASSERT_EQ(holder.Lock(1, 1), kRangeLockOk);
  ASSERT_EQ(holder.Lock(2, 1), kRangeLockOk);
  holder.Close();
  EXPECT_FALSE(holder.IsOpen());
  // A single lock over bytes 1 and 2 succeeds only if both of the closed holder's locks are gone.
  EXPECT_EQ(other.Lock(1, 2), kRangeLockOk);
}

TEST_F(RangeLockTest, OffsetsFarBeyondFourGigabytesAreSeparateRanges) {
  CRangeLockFile holder;
  CRangeLockFile other;
  ASSERT_EQ(holder.Open(name_), kRangeLockOk);
  ASSERT_EQ(other.Open(name_), kRangeLockOk);
  // The low 32 bits of this offset are 7, so a shortened offset would land on byte 7 and clash
  // with the lock tried below.
  const uint64_t high = (uint64_t{12345} << 32) + 7;
  ASSERT_EQ(holder.Lock(high, 1), kRangeLockOk);
  EXPECT_EQ(other.Lock(7, 1), kRangeLockOk) << "offsets must not be cut to 32 bits";
  EXPECT_EQ(other.Lock(high, 1), kRangeLockHeld);
}

TEST_F(RangeLockTest, BadRangesAndClosedFilesAreRefused) {
  CRangeLockFile file;
  EXPECT_EQ(file.Lock(0, 1), kRangeLockNotOpen);
  EXPECT_EQ(file.Unlock(0, 1), kRangeLockNotOpen);
  ASSERT_EQ(file.Open(name_), kRangeLockOk);
  // An empty range is refused; in POSIX record locks a length of 0 would mean everything from the
  // offset onwards.
  EXPECT_EQ(file.Lock(0, 0), kRangeLockFailed);
  // Offset plus length may reach INT64_MAX but not pass it: this range goes one over, the next one
  // just fits.
  EXPECT_EQ(file.Lock(static_cast<uint64_t>(INT64_MAX), 1), kRangeLockFailed);
  EXPECT_EQ(file.Lock(static_cast<uint64_t>(INT64_MAX) - 1, 1), kRangeLockOk);
}

TEST_F(RangeLockTest, AnotherProcessIsRefusedUntilTheHolderIsKilled) {
  CChildProcess child;
  const std::string name = name_;
  ASSERT_TRUE(child.Start([name](const CChildChannel& parent) {
    CRangeLockFile file;
    if (file.Open(name) != kRangeLockOk || file.Lock(40, 1) != kRangeLockOk) return 1;
    // Sent only after the lock is held. Without this signal the test could try byte 40 before the
    // child has it.
    parent.Send('L');
    char ignored;
    // Waiting also keeps the file object alive; returning would close it, and the lock would end
    // without a kill.
    parent.Receive(ignored, kWaitMs);  // killed before anything comes
    return 2;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kWaitMs));
  ASSERT_EQ(signal, 'L');
  CRangeLockFile mine;
  ASSERT_EQ(mine.Open(name_), kRangeLockOk);
  EXPECT_EQ(mine.Lock(40, 1), kRangeLockHeld);
  EXPECT_EQ(mine.Lock(41, 1), kRangeLockOk);
  // The lock is tried just once afterwards, with no retry, so the child must be gone by the time
  // this returns.
  ASSERT_TRUE(child.Kill());
  EXPECT_EQ(mine.Lock(40, 1), kRangeLockOk) << "a dead holder's lock must vanish";
}

}  // namespace
