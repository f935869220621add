#include "platform/Path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/ScratchDir.h"

namespace {

class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_TRUE(scratch_.WriteFile("Data/Sub/File.TXT", "x"));
    root_ = FromNativePath(scratch_.PathText());
  }

  CScratchDir scratch_;
  std::string root_;  // 1252, ends in '/'
};

TEST_F(PathTest, ResolvesEachComponentWhateverItsCase) {
  const struct {
    std::string request;  // below the scratch directory, 1252
    std::string native;   // expected, below the scratch directory
  } cases[] = {
      {"Data/Sub/File.TXT", "Data/Sub/File.TXT"},
      {"DATA\\sub\\file.txt", "Data/Sub/File.TXT"},
      {"data/SUB", "Data/Sub"},
      {"data\\NEW.TXT", "Data/NEW.TXT"},            // new file in an existing directory
      {"nothere\\data\\x.txt", "nothere/data/x.txt"},  // nothing below a missing part
      {"DATA\\Missing\\FILE.TXT", "Data/Missing/FILE.TXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToNativePath(root_ + c.request), scratch_.PathText() + c.native) << c.request;
  }
}

TEST_F(PathTest, DropsTheDrivePrefix) {
  EXPECT_EQ(ToNativePath("C:" + root_ + "data\\sub"), scratch_.PathText() + "Data/Sub");
  EXPECT_EQ(ToNativePath("c:relative\\name"), "relative/name");
}

TEST_F(PathTest, Win1252NamesMatchTheirUtf8SpellingOnDisk) {
  ASSERT_TRUE(scratch_.WriteFile("M\xC3\xBCller.txt", "y"));
  EXPECT_EQ(ToNativePath(root_ + "M\xDCLLER.TXT"), scratch_.PathText() + "M\xC3\xBCller.txt");
  EXPECT_EQ(ToNativePath(root_ + "\xE9t\xE9.txt"), scratch_.PathText() + "\xC3\xA9t\xC3\xA9.txt");
}

TEST_F(PathTest, ExactSpellingWinsOverOtherCases) {
  ASSERT_TRUE(scratch_.WriteFile("abc", "1"));
  ASSERT_TRUE(scratch_.WriteFile("ABC", "2"));
  EXPECT_EQ(ToNativePath(root_ + "abc"), scratch_.PathText() + "abc");
  EXPECT_EQ(ToNativePath(root_ + "ABC"), scratch_.PathText() + "ABC");
  // Neither spelling is exact: the smallest in byte order, every time.
  EXPECT_EQ(ToNativePath(root_ + "Abc"), scratch_.PathText() + "ABC");
}

TEST_F(PathTest, RenamedFilesAndFoldersAreFoundAgain) {
  // Listings and resolved folders are kept between requests; a change on
  // disk must still show, even in a folder that had long been unchanged.
  namespace fs = std::filesystem;
  ASSERT_TRUE(scratch_.WriteFile("Data/Other.txt", "o"));
  const fs::path data = fs::path(scratch_.PathText()) / "Data";
  fs::last_write_time(data, fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(ToNativePath(root_ + "DATA/OTHER.TXT"), scratch_.PathText() + "Data/Other.txt");
  EXPECT_EQ(ToNativePath(root_ + "DATA/GONE.TXT"), scratch_.PathText() + "Data/GONE.TXT");

  fs::rename(data / "Other.txt", data / "oTHER.txt");
  EXPECT_EQ(ToNativePath(root_ + "DATA/OTHER.TXT"), scratch_.PathText() + "Data/oTHER.txt");
  fs::rename(data, fs::path(scratch_.PathText()) / "DaTa");
  EXPECT_EQ(ToNativePath(root_ + "DATA/OTHER.TXT"), scratch_.PathText() + "DaTa/oTHER.txt");
}

TEST(PathConversionTest, NativePathsComeBackAs1252) {
  EXPECT_EQ(FromNativePath("dir/M\xC3\xBCller"), "dir/M\xFCller");
  EXPECT_EQ(ToNativePath(""), "");
}

}  // namespace
