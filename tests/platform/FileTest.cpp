/*
 * Runs the handle-based file calls against real files in a scratch directory and compares the
 * results with what is then on disk. Names are built from the fixture's root in the engine's
 * spelling and go through PlatformOpenFile, whose handle the read, write, seek and close calls
 * take. A refused open returns -1 and leaves its reason in PlatformLastFileStatus, so the status
 * is read right after the open it belongs to. The handle limit is state outside the fixture, so it
 * has to be reset between tests.
 */
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Path.h"
#include "support/ScratchDir.h"

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    root_ = FromNativePath(scratch_.PathText());
  }
  // Runs even when an ASSERT ends the test body early, so a lowered limit cannot make the opens of
  // a later test fail.
  void TearDown() override { PlatformSetHandleLimitForTests(kNoHandleLimit); }

  // Joins without a separator, which works because the root already ends in a slash.
  std::string Name(const std::string& leaf) const { return root_ + leaf; }

  CScratchDir scratch_;
  std::string root_;
};

TEST_F(FileTest, WritesReadsAndSeeksAbsolutely) {
  const int32_t h = PlatformOpenFile(Name("a.bin"), kFileRead | kFileWrite | kFileCreate);
  ASSERT_GE(h, 0);
  ASSERT_TRUE(PlatformWriteFile(h, "0123456789", 10));
  EXPECT_EQ(PlatformTellFile(h), 10);
  // Positions count from the start of the file: from 3, a read of four bytes gets "3456" and
  // leaves the position at 7.
  ASSERT_TRUE(PlatformSeekFile(h, 3));
  char buffer[8] = {};
  uint32_t got = 0;
  ASSERT_TRUE(PlatformReadFile(h, buffer, 4, got));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  EXPECT_EQ(PlatformFileSize(h), 10);
  EXPECT_EQ(PlatformTellFile(h), 7) << "taking the size must not move the position";
  EXPECT_TRUE(PlatformCloseFile(h));
  EXPECT_EQ(scratch_.ReadFile("a.bin"), "0123456789");
}

TEST_F(FileTest, ReadingAtTheEndSucceedsWithNothing) {
  ASSERT_TRUE(scratch_.WriteFile("short", "ab"));
  const int32_t h = PlatformOpenFile(Name("short"), kFileRead);
  ASSERT_GE(h, 0);
  char buffer[8];
  uint32_t got = 0;
  EXPECT_TRUE(PlatformReadFile(h, buffer, 8, got));
  EXPECT_EQ(got, 2u);
  // Reaching the end is not an error. The first read asks for 8 and gets 2; this one succeeds with
  // a count of 0, so a reading loop must stop on the count, not on the result.
  EXPECT_TRUE(PlatformReadFile(h, buffer, 8, got));
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(PlatformSeekFile(h, -1));
  PlatformCloseFile(h);
}

TEST_F(FileTest, SeekingPastTheEndLetsAWriteFillTheGapWithZeros) {
  const int32_t h = PlatformOpenFile(Name("gap"), kFileWrite | kFileCreate);
  ASSERT_GE(h, 0);
  ASSERT_TRUE(PlatformSeekFile(h, 3));
  ASSERT_TRUE(PlatformWriteFile(h, "z", 1));
  PlatformCloseFile(h);
  // The explicit length of 4 is needed: without it the string would end at the first zero byte and
  // be empty.
  EXPECT_EQ(scratch_.ReadFile("gap"), std::string("\0\0\0z", 4));
}

TEST_F(FileTest, CreateTruncatesAnExistingFile) {
  ASSERT_TRUE(scratch_.WriteFile("t.txt", "old contents"));
  const int32_t h = PlatformOpenFile(Name("t.txt"), kFileWrite | kFileCreate);
  ASSERT_GE(h, 0);
  // The size is 0 before anything is written, so the old bytes go at the open itself.
  EXPECT_EQ(PlatformFileSize(h), 0);
  PlatformCloseFile(h);
}

TEST_F(FileTest, OpeningFailuresSayWhy) {
  EXPECT_EQ(PlatformOpenFile(Name("missing"), kFileRead), -1);
  EXPECT_EQ(PlatformLastFileStatus(), kFileNotFound);
  // Creating makes the file but not the folders above it, so a missing folder is reported as not
  // found.
  EXPECT_EQ(PlatformOpenFile(Name("no\\dir\\new"), kFileWrite | kFileCreate), -1);
  EXPECT_EQ(PlatformLastFileStatus(), kFileNotFound);
  ASSERT_TRUE(scratch_.MakeDirectory("folder"));
  // The name does exist here, so the status has to differ from that of a missing file.
  EXPECT_EQ(PlatformOpenFile(Name("folder"), kFileRead), -1);
  EXPECT_EQ(PlatformLastFileStatus(), kFileAccessDenied);
}

TEST_F(FileTest, NamesAreFoundWhateverTheirCase) {
  ASSERT_TRUE(scratch_.WriteFile("Upper.DAT", "u"));
  const int32_t h = PlatformOpenFile(Name("upper.dat"), kFileRead);
  ASSERT_GE(h, 0);
  char c = 0;
  uint32_t got = 0;
  EXPECT_TRUE(PlatformReadFile(h, &c, 1, got));
  EXPECT_EQ(c, 'u');
  PlatformCloseFile(h);
}

TEST_F(FileTest, ShareModesRefuseAsWindowsSharingDoes) {
  ASSERT_TRUE(scratch_.WriteFile("s.dat", "data"));
  // Both opens must carry kFileShare to live side by side. The access bits do not decide it: two
  // plain readers refuse each other, while a shared reader and a shared writer get along in either
  // order.
  const struct {
    uint32_t first;
    uint32_t second;
    bool secondOpens;
  } cases[] = {
      {kFileRead, kFileRead, false},
      {kFileRead, kFileRead | kFileShare, false},
      {kFileRead | kFileShare, kFileRead, false},
      {kFileRead | kFileShare, kFileRead | kFileWrite | kFileShare, true},
      {kFileRead | kFileWrite | kFileShare, kFileRead | kFileShare, true},
  };
  for (const auto& c : cases) {
    const int32_t first = PlatformOpenFile(Name("s.dat"), c.first);
    ASSERT_GE(first, 0);
    const int32_t second = PlatformOpenFile(Name("s.dat"), c.second);
    EXPECT_EQ(second >= 0, c.secondOpens) << c.first << " then " << c.second;
    if (second >= 0) {
      PlatformCloseFile(second);
    } else {
      EXPECT_EQ(PlatformLastFileStatus(), kFileSharingViolation);
    }
    // Without this close, the handle would still be open when the next row makes its own first
    // open.
    PlatformCloseFile(first);
  }
  // Closing the first open lifts the refusal.
  const int32_t again = PlatformOpenFile(Name("s.dat"), kFileRead);
  EXPECT_GE(again, 0);
  PlatformCloseFile(again);
}

TEST_F(FileTest, RefusedCreateLeavesTheContentsAlone) {
  ASSERT_TRUE(scratch_.WriteFile("keep.dat", "precious"));
  const int32_t holder = PlatformOpenFile(Name("keep.dat"), kFileRead);
  ASSERT_GE(holder, 0);
  // Creating truncates, so the sharing check has to come before the truncation. In the other order
  // the call would return -1 with the contents already lost.
  EXPECT_EQ(PlatformOpenFile(Name("keep.dat"), kFileWrite | kFileCreate | kFileShare), -1);
  EXPECT_EQ(PlatformLastFileStatus(), kFileSharingViolation);
  PlatformCloseFile(holder);
  EXPECT_EQ(scratch_.ReadFile("keep.dat"), "precious");
}

TEST_F(FileTest, HandleLimitRefusesOpensAsIfNoHandleWereFree) {
  ASSERT_TRUE(scratch_.WriteFile("one", "1"));
  ASSERT_TRUE(scratch_.WriteFile("two", "2"));
  // Handles that are already open count towards the limit, so it is set relative to them: with 2
  // open, a limit of 3 leaves room for one more.
  PlatformSetHandleLimitForTests(PlatformOpenHandleCount() + 1);
  const int32_t first = PlatformOpenFile(Name("one"), kFileRead | kFileShare);
  ASSERT_GE(first, 0);
  // A different file, opened shared, so the refusal cannot come from a sharing conflict.
  EXPECT_EQ(PlatformOpenFile(Name("two"), kFileRead | kFileShare), -1);
  EXPECT_EQ(PlatformLastFileStatus(), kFileNoHandle);
  PlatformCloseFile(first);
  const int32_t second = PlatformOpenFile(Name("two"), kFileRead | kFileShare);
  EXPECT_GE(second, 0);
  PlatformCloseFile(second);
}

TEST_F(FileTest, ExistenceAndDeletionByName) {
  ASSERT_TRUE(scratch_.WriteFile("Gone.txt", "g"));
  ASSERT_TRUE(scratch_.MakeDirectory("dir"));
  EXPECT_TRUE(PlatformFileExists(Name("GONE.TXT")));
  // Only files count as existing here; a directory of that name answers false, and the delete
  // below refuses it too.
  EXPECT_FALSE(PlatformFileExists(Name("dir")));
  EXPECT_FALSE(PlatformFileExists(Name("never.txt")));
  EXPECT_TRUE(PlatformDeleteFile(Name("gone.TXT")));
  EXPECT_FALSE(scratch_.Exists("Gone.txt"));
  EXPECT_FALSE(PlatformDeleteFile(Name("gone.txt")));
  EXPECT_FALSE(PlatformDeleteFile(Name("dir")));
}

}  // namespace
