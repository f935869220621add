/*
 * Checks how a string is taken apart and changed as a file path: splitting off name, directory and
 * extension, adding a backslash and making a path absolute. Most of it compares text only and
 * needs no file system. Relative paths depend on the process's current directory, so that test
 * uses a fixture which moves into a scratch directory and back again.
 */
#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/strings/RefString.h"
#include "support/ScratchDir.h"

namespace {

TEST(RefStringPathsTest, FileNameAndDirectorySplitAtTheLastSeparator) {
  struct SCase {
    const char* path;
    const char* fileName;
    const char* directory;
  };
  // Colon, backslash and slash all separate, and the last one belongs to neither part. "C:FILE"
  // gives "FILE" and "C", so the directory alone does not tell which separator stood there.
  const SCase cases[] = {
      {"C:\\DIR\\FILE.TXT", "FILE.TXT", "C:\\DIR"},
      {"C:FILE", "FILE", "C"},
      {"FILE", "FILE", ""},
      {"/usr/share/dict/words", "words", "/usr/share/dict"},
      {"dir/sub\\file", "file", "dir/sub"},
      {"\\FILE", "FILE", ""},
      {"/FILE", "FILE", ""},
      {"DIR\\", "", "DIR"},
      {"", "", ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Text(CRefString(c.path).GetFileName()), c.fileName) << c.path;
    EXPECT_EQ(Text(CRefString(c.path).GetDirectory()), c.directory) << c.path;
  }
}

TEST(RefStringPathsTest, ExtensionStandsBehindTheLastDirectorySeparator) {
  struct SCase {
    const char* path;
    const char* extension;
    const char* changed;  // with the extension "TXT"
  };
  const SCase cases[] = {
      {"NAME", "", "NAME.TXT"},
      {"NAME.DOC", "DOC", "NAME.TXT"},
      {"A.B\\FILE", "", "A.B\\FILE.TXT"},
      {"a.b/file", "", "a.b/file.TXT"},
      {"ARCHIVE.TAR.GZ", "GZ", "ARCHIVE.TAR.TXT"},
      {"NAME.", "", "NAME.TXT"},
      {"C:NAME.X", "X", "C:NAME.TXT"},
      {"A.B:FILE", "B:FILE", "A.TXT"},  // a drive colon does not stop the search
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Text(CRefString(c.path).GetExtension()), c.extension) << c.path;
    EXPECT_EQ(Text(CRefString(c.path).ChangeExtension("TXT")), c.changed) << c.path;
  }
}

TEST(RefStringPathsTest, AppendBackslashOnlyWhereNoSeparatorEndsTheText) {
  struct SCase {
    const char* path;
    const char* expected;
  };
  const SCase cases[] = {{"", ""}, {"DIR", "DIR\\"}, {"DIR\\", "DIR\\"}, {"dir/", "dir/"}};
  for (const SCase& c : cases) {
    CRefString path(c.path);
    path.AppendBackslash();
    EXPECT_EQ(Text(path), c.expected) << c.path;
  }
}

TEST(RefStringPathsTest, RootedAndDrivePathsStayAsTheyAre) {
  // A leading separator or a drive letter with a colon is enough to leave the path alone, even for
  // "c:relative", which names no root.
  for (const char* path : {"/usr/lib", "\\DIR\\FILE", "C:\\DIR", "c:relative", "Z:"}) {
    EXPECT_EQ(Text(CRefString(path).MakeAbsolutePath()), path);
  }
}

// Runs in a scratch directory and puts the old current directory back.
class CurrentDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    previous_ = std::filesystem::current_path();
    std::error_code error;
    std::filesystem::current_path(scratch_.Path(), error);
    ASSERT_FALSE(error);
  }
  void TearDown() override {
    // TearDown runs even when SetUp stopped early. previous_ may then still be empty, and the
    // error_code overload reports that failure instead of throwing.
    std::error_code error;
    std::filesystem::current_path(previous_, error);
  }

  CScratchDir scratch_;
  std::filesystem::path previous_;
};

TEST_F(CurrentDirectoryTest, RelativePathsGetTheCurrentDirectoryInFront) {
  // Read back after the switch, so the expected text has the spelling the system reports for the
  // directory.
  const std::string here = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(Text(CRefString("notes.txt").MakeAbsolutePath()), here + "notes.txt");
  EXPECT_EQ(Text(CRefString("sub\\notes.txt").MakeAbsolutePath()), here + "sub\\notes.txt");
  EXPECT_EQ(Text(CRefString().MakeAbsolutePath()), here);
}

}  // namespace
