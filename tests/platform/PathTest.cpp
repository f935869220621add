#include "platform/Path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/DirectorySearch.h"
#include "platform/File.h"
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

// Every path the system gives comes back to the same bytes: what 1252 has
// is its 1252 byte, everything else the escape 0x81 and two hex digits.
TEST(PathConversionTest, EveryPathComesBackToItsOwnBytes) {
  const struct {
    const char* name;
    std::string native;
    std::string engine;
  } cases[] = {
      {"1252 letters and the euro", "/h/M\xC3\xBCller/\xE2\x82\xAC", "/h/M\xFCller/\x80"},
      {"Polish", "/home/\xC5\x81ukasz/demo", "/home/\x81" "C5\x81" "81ukasz/demo"},
      {"Cyrillic",
       "\xD0\x94\xD0\xBE/b.txt", "\x81" "D0\x81" "94\x81" "D0\x81" "BE/b.txt"},
      {"an emoji", "a\xF0\x9F\x98\x80", "a\x81" "F0\x81" "9F\x81" "98\x81" "80"},
      {"bytes that are no UTF-8", "x\xFF\xC3y", "x\x81" "FF\x81" "C3y"},
      {"an overlong slash", "a\xC0\xAF", "a\x81" "C0\x81" "AF"},
      {"the escape's own character", "\xC2\x81" "C5", "\x81" "C2\x81" "81C5"},
      {"an undefined code 1252 keeps", "\xC2\x8D", "\x8D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FromNativePath(c.native), c.engine);
    EXPECT_EQ(NativeSpelling(c.engine), c.native);
    EXPECT_EQ(ToNativePath(c.engine), c.native);
  }
  // Case folding does the escape no harm; a 0x81 without two hex digits is
  // 1252 text, as before.
  EXPECT_EQ(NativeSpelling("\x81" "c5\x81" "81"), "\xC5\x81");
  EXPECT_EQ(NativeSpelling("a\x81zz\x81"), "a\xC2\x81zz\xC2\x81");
}

// A folder whose name has letters outside Windows-1252: its files are
// found under the engine's spelling, whatever the case of the letters 1252
// has, listed by the directory search, opened, and made.
TEST_F(PathTest, AFolderNamedOutside1252IsFoundAndListed) {
  const std::string folder = "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B";  // Dokumenty
  const std::string file = "\xC5\x81\xC3\xB3" "d\xC5\xBA.txt";  // Lodz with its marks
  ASSERT_TRUE(scratch_.WriteFile(folder + "/" + file, "z"));
  const std::string engineFolder = FromNativePath(scratch_.PathText() + folder);
  const std::string engineFile = FromNativePath(file);
  EXPECT_EQ(ToNativePath(engineFolder + "/" + engineFile), scratch_.PathText() + folder + "/" + file);
  // "\xD3" is the capital of 1252's "\xF3"; TXT folds to txt.
  std::string shouted = engineFile;
  shouted.replace(shouted.find('\xF3'), 1, "\xD3");
  shouted.replace(shouted.size() - 3, 3, "TXT");
  EXPECT_EQ(ToNativePath(engineFolder + "\\" + shouted), scratch_.PathText() + folder + "/" + file);
  CDirectorySearch search;
  std::string found;
  ASSERT_TRUE(search.Start(engineFolder + "/*.txt", found));
  EXPECT_EQ(found, engineFile);
  const int32_t handle = PlatformOpenFile(engineFolder + "/" + engineFile, kFileRead);
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(PlatformCloseFile(handle));
  const int32_t made = PlatformOpenFile(engineFolder + "/" + FromNativePath("\xE6\x9D\xB1.txt"), kFileWrite | kFileCreate);
  ASSERT_GE(made, 0);
  EXPECT_TRUE(PlatformCloseFile(made));
  EXPECT_TRUE(scratch_.Exists(folder + "/\xE6\x9D\xB1.txt"));
}

}  // namespace
