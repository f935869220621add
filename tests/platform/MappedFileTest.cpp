#include <gtest/gtest.h>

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
  static std::string Contents(const CMappedFile& map) {
    return std::string(reinterpret_cast<const char*>(map.GetData()), map.GetSize());
  }

  CScratchDir scratch_;
  std::string root_;
};

TEST_F(MappedFileTest, MapsEveryByteAndOutlivesItsHandle) {
  std::string bytes(70000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 8));
  ASSERT_TRUE(scratch_.WriteFile("big.bin", bytes));
  const int32_t handle = OpenForReading("big.bin");
  ASSERT_GE(handle, 0);
  CMappedFile map;
  ASSERT_TRUE(map.MapHandle(handle));
  ASSERT_TRUE(PlatformCloseFile(handle));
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
    const int32_t handle = OpenForReading(leaf);
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(map.MapHandle(handle));
    ASSERT_TRUE(PlatformCloseFile(handle));
  }
  EXPECT_EQ(Contents(map), "second file");
  map.Unmap();
  EXPECT_FALSE(map.IsMapped());
  map.Unmap();  // nothing held: nothing happens
}

}  // namespace
