/*
 * Checks how the user's configuration directory is derived from two environment variables and how
 * missing directories are made. The variables belong to the whole test process, so guard objects
 * put them back before later tests run. The directory tests work inside a scratch directory and
 * leave the environment alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Environment.h"
#include "support/ScratchDir.h"

namespace {

// Keeps a variable's value and puts it back at the end of the test.
class CKeptVariable {
 public:
  explicit CKeptVariable(const char* name) : name_(name) { wasSet_ = PlatformGetEnv(name, value_); }
  ~CKeptVariable() { (void)PlatformSetEnv(name_, wasSet_ ? value_.c_str() : nullptr); }
  CKeptVariable(const CKeptVariable&) = delete;
  CKeptVariable& operator=(const CKeptVariable&) = delete;

 private:
  const char* name_;
  std::string value_;
  // Tells a variable that was unset from one that was empty, so the destructor removes the first
  // and sets the second back to an empty text.
  bool wasSet_ = false;
};

struct SConfigCase {
  const char* xdg;   // null: unset
  const char* home;  // null: unset
  const char* expected;
};

TEST(UserConfigDirectoryTest, FollowsXdgThenHome) {
  // Made before the loop: an ASSERT that fails returns from the test at once, and the destructors
  // still restore both variables.
  const CKeptVariable keptXdg("XDG_CONFIG_HOME");
  const CKeptVariable keptHome("HOME");
  const SConfigCase cases[] = {
      {"/cfg/here", "/home/u", "/cfg/here/"},
      {"/cfg/here/", "/home/u", "/cfg/here/"},
      {nullptr, "/home/u", "/home/u/.config/"},
      {"", "/home/u/", "/home/u/.config/"},
      {"relative/cfg", "/home/u", "/home/u/.config/"},  // a relative XDG value is ignored
      {nullptr, nullptr, ""},
      {nullptr, "not/absolute", ""},
  };
  for (const SConfigCase& c : cases) {
    // A null removes the variable, so no value from the row before shows through.
    ASSERT_TRUE(PlatformSetEnv("XDG_CONFIG_HOME", c.xdg));
    ASSERT_TRUE(PlatformSetEnv("HOME", c.home));
    EXPECT_EQ(PlatformUserConfigDirectory(), c.expected)
        << "XDG " << (c.xdg ? c.xdg : "(unset)") << ", HOME " << (c.home ? c.home : "(unset)");
  }
}

TEST(UserConfigDirectoryTest, MakeDirectoriesCreatesMissingParents) {
  CScratchDir scratch;
  ASSERT_TRUE(scratch.IsValid());
  const std::string deep = scratch.PathText() + "a/b/c/";
  EXPECT_TRUE(PlatformMakeDirectories(deep));
  EXPECT_TRUE(std::filesystem::is_directory(scratch.FilePath("a/b/c")));
  EXPECT_TRUE(PlatformMakeDirectories(deep));  // existing: still true
  // New directories are the user's own.
  const auto permissions = std::filesystem::status(scratch.FilePath("a/b")).permissions();
  EXPECT_EQ(permissions & std::filesystem::perms::group_write, std::filesystem::perms::none);
}

TEST(UserConfigDirectoryTest, MakeDirectoriesFailsBelowAFile) {
  CScratchDir scratch;
  ASSERT_TRUE(scratch.IsValid());
  ASSERT_TRUE(scratch.WriteFile("plain", "x"));
  // A regular file stands where the parent directory would have to be.
  EXPECT_FALSE(PlatformMakeDirectories(scratch.PathText() + "plain/sub/"));
  EXPECT_FALSE(PlatformMakeDirectories(""));
}

}  // namespace
