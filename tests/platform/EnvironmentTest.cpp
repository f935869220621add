/*
 * Checks how environment variables and the directories derived from them cross between the
 * system's UTF-8 and the engine's Windows-1252 spelling. The environment and the current directory
 * belong to the whole process, so the tests that change them put the old state back, the variables
 * through a guard object whose destructor also runs when an assertion leaves the test early.
 */
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/File.h"
#include "platform/Path.h"

namespace {

// Keeps a variable's value and puts it back at the end of the test.
class CSavedVariable {
 public:
  explicit CSavedVariable(const char* name) : name_(name) {
    wasSet_ = PlatformGetEnv(name, value_);
  }
  // A null value removes the variable, so one that was not set before ends up not set again rather
  // than empty.
  ~CSavedVariable() { PlatformSetEnv(name_, wasSet_ ? value_.c_str() : nullptr); }
  CSavedVariable(const CSavedVariable&) = delete;
  CSavedVariable& operator=(const CSavedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name has to outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::string value_;
  bool wasSet_ = false;
};

TEST(EnvironmentTest, TemporaryDirectoryTriesTempThenTmpThenTmpdir) {
  CSavedVariable temp("TEMP");
  CSavedVariable tmp("TMP");
  CSavedVariable tmpdir("TMPDIR");
  const struct {
    const char* temp;
    const char* tmp;
    const char* tmpdir;
    const char* expected;
  } cases[] = {
      {"/t1", "/t2", "/t3", "/t1/"},
      {nullptr, "/t2/", "/t3", "/t2/"},
      {nullptr, nullptr, "/t3", "/t3/"},
      {"", "/t2", nullptr, "/t2/"},  // set but empty counts as not set
      {"C:\\TEMP\\", nullptr, nullptr, "C:\\TEMP\\"},
      {nullptr, nullptr, nullptr, "/tmp/"},
  };
  for (const auto& c : cases) {
    // All three are set in each round, nulls included, so that no value from the round before can
    // decide the answer.
    PlatformSetEnv("TEMP", c.temp);
    PlatformSetEnv("TMP", c.tmp);
    PlatformSetEnv("TMPDIR", c.tmpdir);
    EXPECT_EQ(PlatformTempDirectory(), c.expected);
  }
}

// The directories the system names, in a folder whose name has letters
// outside Windows-1252: the engine's spelling leads back to the same bytes.
TEST(EnvironmentTest, DirectoriesNamedOutside1252ComeBackWhole) {
  CSavedVariable temp("TEMP");
  CSavedVariable tmp("TMP");
  CSavedVariable tmpdir("TMPDIR");
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  const std::filesystem::path folder = base / "\xC5\x81tmp \xD0\x94\xF0\x9F\x98\x80";
  std::filesystem::create_directories(folder);
  PlatformSetEnv("TEMP", nullptr);
  PlatformSetEnv("TMP", nullptr);
  // The folder's name is already in the system's UTF-8 bytes, so it is set directly;
  // PlatformSetEnv takes 1252 text, which cannot spell these letters.
  ASSERT_EQ(setenv("TMPDIR", folder.c_str(), 1), 0);
  EXPECT_EQ(ToNativePath(PlatformTempDirectory()), folder.string() + "/");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::string current;
  EXPECT_TRUE(PlatformGetCurrentDirectory(current));
  // The old directory is restored before the result is compared and before the folder, until now
  // the current directory, is removed.
  std::filesystem::current_path(before);
  // The system reports the current directory with links resolved, so the expectation is resolved
  // too.
  EXPECT_EQ(ToNativePath(current), std::filesystem::canonical(folder).string() + "/");
  std::filesystem::remove(folder);
}

TEST(EnvironmentTest, ValuesCrossTheBoundaryAs1252) {
  CSavedVariable saved("WB_ENVIRONMENT_TEST");
  ASSERT_TRUE(PlatformSetEnv("WB_ENVIRONMENT_TEST", "\xE9t\xE9"));
  const char* raw = std::getenv("WB_ENVIRONMENT_TEST");
  ASSERT_NE(raw, nullptr);
  EXPECT_STREQ(raw, "\xC3\xA9t\xC3\xA9") << "the system sees UTF-8";
  std::string value;
  EXPECT_TRUE(PlatformGetEnv("WB_ENVIRONMENT_TEST", value));
  EXPECT_EQ(value, "\xE9t\xE9");
  ASSERT_TRUE(PlatformSetEnv("WB_ENVIRONMENT_TEST", nullptr));
  // The old text shows that a failed read clears the output instead of leaving it alone.
  value = "stale";
  EXPECT_FALSE(PlatformGetEnv("WB_ENVIRONMENT_TEST", value));
  EXPECT_TRUE(value.empty());
}

TEST(EnvironmentTest, CurrentDirectoryEndsInASlash) {
  std::string directory;
  ASSERT_TRUE(PlatformGetCurrentDirectory(directory));
  EXPECT_EQ(directory, std::filesystem::current_path().string() + "/");
}

TEST(EnvironmentTest, ModulePathNamesTheRunningProgram) {
  const std::string path = PlatformModulePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(PlatformFileExists(path));
  std::error_code error;
  EXPECT_GT(std::filesystem::file_size(path, error), 0u);
  EXPECT_EQ(PlatformShortPath(path), path);
}

}  // namespace
