#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/File.h"
#include "platform/MappedFile.h"
#include "platform/Path.h"
#include "support/ScratchDir.h"

namespace {

class MappedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    root_ = FromNativePath(scratch_.PathText());
  }

  int32_t OpenForReading(const std::string& leaf) {
    return PlatformOpenFile(root_ + leaf, kFileRead | kFileShare);
  }
  // Opens the file, holds its image (mapped, or read on demand) and closes
  // the handle again, as the dictionaries do.
  ::testing::AssertionResult Hold(const std::string& leaf, CMappedFile& map, bool onDemand) {
    const int32_t handle = OpenForReading(leaf);
    if (handle < 0) return ::testing::AssertionFailure() << leaf << " does not open";
    const bool held = onDemand ? map.MapHandleOnDemand(handle) : map.MapHandle(handle);
    const bool closed = PlatformCloseFile(handle);
    if (!held) return ::testing::AssertionFailure() << leaf << " is not held";
    if (!closed) return ::testing::AssertionFailure() << leaf << " does not close";
    return ::testing::AssertionSuccess();
  }
  static std::string Contents(const CMappedFile& map) {
    return std::string(reinterpret_cast<const char*>(map.GetData()), map.GetSize());
  }

  CScratchDir scratch_;
  std::string root_;
};

namespace mapped_file_test {
// Bytes that differ from page to page and within a page, none of them 0
// (a page that was never read holds zeros).
std::string PatternBytes(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(1 + (i * 13 + (i >> 12)) % 255);
  return bytes;
}

bool SameBytes(const CMappedFile& map, const std::string& bytes, uint32_t offset,
               uint32_t length) {
  return std::memcmp(map.GetData() + offset, bytes.data() + offset, length) == 0;
}
}  // namespace mapped_file_test

TEST_F(MappedFileTest, MapsEveryByteAndOutlivesItsHandle) {
  std::string bytes(70000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 8));
  ASSERT_TRUE(scratch_.WriteFile("big.bin", bytes));
  CMappedFile map;
  ASSERT_TRUE(Hold("big.bin", map, false));
  ASSERT_TRUE(map.IsMapped());
  EXPECT_EQ(Contents(map), bytes);
}

TEST_F(MappedFileTest, AnEmptyFileOrABadHandleMapsNothing) {
  ASSERT_TRUE(scratch_.WriteFile("empty", ""));
  const int32_t handle = OpenForReading("empty");
  ASSERT_GE(handle, 0);
  CMappedFile map;
  EXPECT_FALSE(map.MapHandle(handle));
  EXPECT_FALSE(map.IsMapped());
  EXPECT_EQ(map.GetData(), nullptr);
  EXPECT_EQ(map.GetSize(), 0u);
  ASSERT_TRUE(PlatformCloseFile(handle));
  EXPECT_FALSE(map.MapHandle(-1));
}

TEST_F(MappedFileTest, MappingAgainReleasesTheFirstMap) {
  ASSERT_TRUE(scratch_.WriteFile("a", "first"));
  ASSERT_TRUE(scratch_.WriteFile("b", "second file"));
  CMappedFile map;
  for (const char* leaf : {"a", "b"}) {
    ASSERT_TRUE(Hold(leaf, map, false));
  }
  EXPECT_EQ(Contents(map), "second file");
  map.Unmap();
  EXPECT_FALSE(map.IsMapped());
  map.Unmap();  // nothing held: nothing happens
}

TEST_F(MappedFileTest, OnDemandPreparedRangesHoldTheFilesBytes) {
  using namespace mapped_file_test;
  const std::string bytes = PatternBytes(50000);
  ASSERT_TRUE(scratch_.WriteFile("demand.bin", bytes));
  CMappedFile map;
  ASSERT_TRUE(Hold("demand.bin", map, true));
  ASSERT_TRUE(map.IsOnDemand());
  ASSERT_EQ(map.GetSize(), bytes.size());
  // A range inside a page, one across a page boundary, the file's tail,
  // and one that ends where an earlier one began.
  const struct {
    uint32_t offset;
    uint32_t length;
  } ranges[] = {{100, 20}, {4090, 20}, {49990, 10}, {30000, 9000}, {20000, 10001}};
  for (const auto& range : ranges) {
    ASSERT_TRUE(map.Prepare(range.offset, range.length)) << range.offset;
    EXPECT_TRUE(SameBytes(map, bytes, range.offset, range.length)) << range.offset;
  }
  ASSERT_TRUE(map.Prepare(0, map.GetSize()));
  EXPECT_EQ(Contents(map), bytes);
}

TEST_F(MappedFileTest, OnDemandRangesPastTheEndAreRefused) {
  ASSERT_TRUE(scratch_.WriteFile("short.bin", "0123456789"));
  CMappedFile map;
  ASSERT_TRUE(Hold("short.bin", map, true));
  EXPECT_TRUE(map.Prepare(10, 0));
  EXPECT_FALSE(map.Prepare(11, 0));
  EXPECT_FALSE(map.Prepare(5, 6));
  EXPECT_FALSE(map.Prepare(5, UINT32_MAX));
  ASSERT_TRUE(map.Prepare(5, 5));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.GetData()) + 5, 5), "56789");
}

// A released page must be read again before it is trusted: were it still
// counted as held, the bytes read after Prepare would be the zeros the
// kernel put in its place.
TEST_F(MappedFileTest, ReleasedPagesAreReadAgainWhenPrepared) {
  using namespace mapped_file_test;
  const std::string bytes = PatternBytes(40000);
  ASSERT_TRUE(scratch_.WriteFile("again.bin", bytes));
  for (const bool onDemand : {true, false}) {
    CMappedFile map;
    ASSERT_TRUE(Hold("again.bin", map, onDemand));
    ASSERT_TRUE(map.Prepare(0, map.GetSize()));
    map.Release(5000, 30000);
    map.Release(39000, 5000);  // past the end: up to the end
    ASSERT_TRUE(map.Prepare(0, map.GetSize()));
    EXPECT_EQ(Contents(map), bytes) << (onDemand ? "on demand" : "mapped");
  }
}

// A map holds the open file and with it the handle's share lock; an image
// read on demand reads through an open of its own, which takes no lock.
TEST_F(MappedFileTest, AnImageReadOnDemandKeepsNoShareLock) {
  ASSERT_TRUE(scratch_.WriteFile("locked.bin", "bytes"));
  const int32_t handle = OpenForReading("locked.bin");
  ASSERT_GE(handle, 0);
  CMappedFile map;
  ASSERT_TRUE(map.MapHandleOnDemand(handle));
  // An open that shares nothing is refused while a shared open lives.
  EXPECT_LT(PlatformOpenFile(root_ + "locked.bin", kFileRead), 0);
  ASSERT_TRUE(PlatformCloseFile(handle));
  const int32_t alone = PlatformOpenFile(root_ + "locked.bin", kFileRead);
  ASSERT_GE(alone, 0);
  ASSERT_TRUE(PlatformCloseFile(alone));
  ASSERT_TRUE(map.Prepare(0, 5));
  EXPECT_EQ(Contents(map), "bytes");
}

}  // namespace
