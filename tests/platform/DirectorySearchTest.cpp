/*
 * Checks wildcard matching on plain strings, then directory searches over a small tree made on
 * disk anew for each test. The tests append a pattern to the tree's path in the engine's spelling
 * and pull the matching names out one at a time with Start and Next. The search object keeps its
 * position between calls, so Start has to come before Next, and a call that finds nothing more is
 * expected to empty the name.
 */
#include "platform/DirectorySearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Path.h"
#include "support/ScratchDir.h"

namespace {

// A star may stand for no characters ("*.lex" takes ".lex"), a question mark needs exactly one
// ("a?c" refuses "ac"), and "*.*" also takes a name without a dot. \xC4 and \xE4 are one letter in
// its two cases in Windows-1252, so case folding has to reach beyond ASCII.
TEST(WildcardTest, MatchesStarsAndQuestionMarksIgnoringCase) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.lex", "A.LEX", true},        {"*.lex", "a.lexx", false},
      {"*.lex", ".lex", true},         {"?.txt", "ab.txt", false},
      {"a?c", "ABC", true},            {"a?c", "ac", false},
      {"*.*", "noextension", true},    {"a*b*c", "aXbYbZc", true},
      {"a*b", "ab", true},             {"*a", "bbb", false},
      {"*", "anything", true},         {"\xC4*", "\xE4x", true},
      {"data.txt", "DATA.TXT", true},  {"data.txt", "data.txt2", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

class DirectorySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_TRUE(scratch_.WriteFile("B.lex", ""));
    ASSERT_TRUE(scratch_.WriteFile("a.LEX", ""));
    ASSERT_TRUE(scratch_.WriteFile("c.txt", ""));
    ASSERT_TRUE(scratch_.MakeDirectory("d.lex"));
    ASSERT_TRUE(scratch_.WriteFile("Sub/x.txt", ""));
    // Patterns are appended with nothing between, so this text has to end in a separator.
    root_ = FromNativePath(scratch_.PathText());
  }

  std::vector<std::string> All(CDirectorySearch& search, const std::string& pattern) {
    std::vector<std::string> names;
    std::string name;
    for (bool more = search.Start(pattern, name); more; more = search.Next(name)) {
      names.push_back(name);
    }
    EXPECT_TRUE(name.empty());
    return names;
  }

  CScratchDir scratch_;
  std::string root_;
};

TEST_F(DirectorySearchTest, ListsMatchingNamesWithoutDirectoryInStableOrder) {
  CDirectorySearch search;
  // Plain byte order would put "B.lex" (0x42) before "a.LEX" (0x61), so the order expected here
  // ignores case. The directory d.lex counts as a match too.
  const std::vector<std::string> expected = {"a.LEX", "B.lex", "d.lex"};
  EXPECT_EQ(All(search, root_ + "*.lex"), expected);
  std::string name = "stale";
  EXPECT_FALSE(search.Next(name)) << "past the last match";
  EXPECT_TRUE(name.empty());
}

TEST_F(DirectorySearchTest, NeverListsDotEntries) {
  CDirectorySearch search;
  const std::vector<std::string> expected = {"a.LEX", "B.lex", "c.txt", "d.lex", "Sub"};
  EXPECT_EQ(All(search, root_ + "*"), expected);
}

TEST_F(DirectorySearchTest, EndAndRestart) {
  CDirectorySearch search;
  std::string name;
  ASSERT_TRUE(search.Start(root_ + "*.lex", name));
  EXPECT_EQ(name, "a.LEX");
  ASSERT_TRUE(search.Next(name));
  EXPECT_EQ(name, "B.lex");
  // A new search starts from the beginning.
  ASSERT_TRUE(search.Start(root_ + "*.lex", name));
  EXPECT_EQ(name, "a.LEX");
  search.End();
  EXPECT_FALSE(search.IsRunning());
  EXPECT_FALSE(search.Next(name));
  EXPECT_TRUE(name.empty());
}

TEST_F(DirectorySearchTest, ResolvesTheDirectoryPartWhateverItsCase) {
  CDirectorySearch search;
  std::string name;
  ASSERT_TRUE(search.Start(root_ + "SUB\\*.TXT", name));
  EXPECT_EQ(name, "x.txt");
}

TEST_F(DirectorySearchTest, NoMatchLeavesNoSearchRunning) {
  CDirectorySearch search;
  std::string name = "stale";
  EXPECT_FALSE(search.Start(root_ + "*.none", name));
  EXPECT_TRUE(name.empty());
  EXPECT_FALSE(search.IsRunning());
  EXPECT_FALSE(search.Start(root_ + "nodir\\*", name));
}

TEST_F(DirectorySearchTest, NamesComeBackIn1252) {
  // The name on disk is UTF-8, where \xC3\xBC is one letter; the pattern holds its capital \xDC
  // and the answer its small form \xFC, both single bytes in 1252.
  ASSERT_TRUE(scratch_.WriteFile("M\xC3\xBCller.dic", ""));
  CDirectorySearch search;
  std::string name;
  ASSERT_TRUE(search.Start(root_ + "m\xDCLLER.*", name));
  EXPECT_EQ(name, "M\xFCller.dic");
}

}  // namespace
