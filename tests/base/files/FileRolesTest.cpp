/*
 * Checks file access by role, where a small number selects the directory put in front of a bare
 * file name. InitDirectories fills the directories from the program path and the environment,
 * setters replace single ones, and the existence, delete and size calls resolve names through
 * them. This state is process-wide, as are the archive hooks and the handle limit, so the fixture
 * sets the directories up over a scratch directory and undoes everything afterwards. Several tests
 * write a file in one letter case and look for it in another.
 */
#include "base/files/FileRoles.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <string>
#include <vector>

#include "base/files/Stream.h"
#include "platform/Environment.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/RecordingMessageHook.h"
#include "support/ScratchDir.h"

namespace {

// Keeps an environment variable and puts it back at the end of the test.
class CSavedVariable {
 public:
  explicit CSavedVariable(const char* name) : name_(name) { wasSet_ = PlatformGetEnv(name, value_); }
  // Null removes the variable, so one that was not set before the test is unset again rather than
  // left empty.
  ~CSavedVariable() { PlatformSetEnv(name_, wasSet_ ? value_.c_str() : nullptr); }
  CSavedVariable(const CSavedVariable&) = delete;
  CSavedVariable& operator=(const CSavedVariable&) = delete;

 private:
  const char* name_;
  std::string value_;
  bool wasSet_ = false;
};

// Keeps the names the archive hook was asked for, so that a test can check how often and in what
// form they arrive.
std::vector<std::string> g_archiveQueries;
bool FakeArchiveHolds(const CRefString& fileName) {
  g_archiveQueries.push_back(Text(fileName));
  return fileName == "MEMBER.DAT";
}

int g_archiveReleases = 0;
void CountArchiveRelease() { ++g_archiveReleases; }

class FileRolesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    program_ = FromNativePath(scratch_.PathText());
    // Has to come before InitDirectories, which reads the variable for the temporary role. The
    // tests only build names from this path and open nothing in it.
    PlatformSetEnv("TEMP", "/wb-temp");
    ASSERT_TRUE(InitDirectories(CRefString(program_.c_str())));
  }
  void TearDown() override {
    // The hooks go before ReleaseFileLayer, so that the release here does not call a test's
    // counter.
    SetArchiveMemberTest(nullptr);
    SetArchiveListRelease(nullptr);
    PlatformSetHandleLimitForTests(kNoHandleLimit);
    ReleaseFileLayer();
  }

  std::string Qualified(int role, const char* name) {
    CRefString text(name);
    QualifyPath(role, text);
    return Text(text);
  }

  // Members are destroyed after TearDown, so the environment is put back last and changes to it
  // stay within one test.
  CSavedVariable temp_{"TEMP"};
  CSavedVariable tmp_{"TMP"};
  CSavedVariable tmpdir_{"TMPDIR"};
  CScratchDir scratch_;
  std::string program_;  // 1252, ends in '/'
};

TEST_F(FileRolesTest, QualifyingPutsTheRoleDirectoryInFrontOfBareNamesOnly) {
  SetDirectoryQ(CRefString("/opt/dict"));
  // A name is bare only if it holds no colon, slash or backslash; the first five rows try this
  // with role 5. Roles -1 and 8, and a role whose directory is empty, leave the name as it is.
  // Role 6 shows its directory in upper case although it was set in lower case.
  const struct {
    int role;
    const char* name;
    std::string expected;
  } cases[] = {
      {5, "X.TMP", "/wb-temp/X.TMP"},
      {5, "C:X.TMP", "C:X.TMP"},
      {5, "SUB\\X.TMP", "SUB\\X.TMP"},
      {5, "sub/x.tmp", "sub/x.tmp"},
      {5, "/abs/x.tmp", "/abs/x.tmp"},
      {3, "X.TMP", "X.TMP"},
      {8, "X.TMP", "X.TMP"},
      {-1, "X.TMP", "X.TMP"},
      {0, "X.TMP", program_ + "X.TMP"},
      {1, "X.TMP", program_ + "X.TMP"},
      {2, "X.TMP", "X.TMP"},  // empty until set: relative to the current directory
      {6, "X.TMP", "/OPT/DICT/X.TMP"},
      {7, "X.TMP", "X.TMP"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Qualified(c.role, c.name), c.expected) << c.role << " " << c.name;
  }
}

TEST_F(FileRolesTest, StartUpKeepsTheFormerDataDirectoryAsRoleFour) {
  SetDirectoryA(CRefString("/data/a"));
  SetDirectoryD(CRefString("/data/d"));
  EXPECT_EQ(Text(GetRoleDirectory(kRoleData)), "/data/a/");
  EXPECT_EQ(Text(GetRoleDirectory(kRoleSecondData)), "/data/d/");
  // This second start-up moves the data directory to role 4 before the program directory takes its
  // place, so "/data/a/" is still to be found there. The second data directory is emptied and not
  // kept.
  ASSERT_TRUE(InitDirectories(CRefString("/prog")));
  EXPECT_EQ(Text(GetRoleDirectory(kRoleInitialData)), "/data/a/");
  EXPECT_EQ(Text(GetProgramDirectory()), "/prog/");
  EXPECT_EQ(Text(GetRoleDirectory(kRoleData)), "/prog/");
  EXPECT_EQ(Text(GetRoleDirectory(kRoleSecondData)), "");
  EXPECT_EQ(Text(GetRoleDirectory(kRoleAsGiven)), "");
}

TEST_F(FileRolesTest, TemporaryDirectoryComesFromTempThenTmpThenTmpdir) {
  // The later rows leave out one more variable each, so the next in line has to serve; with none
  // set the result is "/tmp/". "/t3/" already ends in a separator and gets no second one.
  const struct {
    const char* temp;
    const char* tmp;
    const char* tmpdir;
    const char* expected;
  } cases[] = {
      {"/t1", "/t2", "/t3", "/t1/"},
      {nullptr, "/t2", "/t3", "/t2/"},
      {nullptr, nullptr, "/t3/", "/t3/"},
      {nullptr, nullptr, nullptr, "/tmp/"},
  };
  for (const auto& c : cases) {
    PlatformSetEnv("TEMP", c.temp);
    PlatformSetEnv("TMP", c.tmp);
    PlatformSetEnv("TMPDIR", c.tmpdir);
    ASSERT_TRUE(InitDirectories(CRefString(program_.c_str())));
    EXPECT_EQ(Text(GetRoleDirectory(kRoleTemporary)), c.expected);
  }
}

TEST_F(FileRolesTest, DirectoriesGetTheSeparatorTheyAlreadyUse) {
  // The separator added follows the one in the path: "c:\shared" gets a backslash, "/srv/Shared" a
  // slash, and "data", which has neither, a backslash. A path that already ends in either is not
  // extended, and an empty one stays empty instead of turning into a root directory. The shared
  // and dictionary directories are also put in upper case, while the two data directories keep
  // their case.
  const struct {
    void (*set)(const CRefString&);
    int role;
    const char* given;
    const char* stored;
  } cases[] = {
      {SetSharedDirectory, kRoleShared, "c:\\shared", "C:\\SHARED\\"},
      {SetSharedDirectory, kRoleShared, "/srv/Shared", "/SRV/SHARED/"},
      {SetDirectoryQ, kRoleDictionary, "/q/dict/", "/Q/DICT/"},
      {SetDirectoryA, kRoleData, "/x/Data", "/x/Data/"},
      {SetDirectoryA, kRoleData, "/x/mixed\\", "/x/mixed\\"},
      {SetDirectoryA, kRoleData, "data", "data\\"},
      {SetDirectoryD, kRoleSecondData, "", ""},
  };
  for (const auto& c : cases) {
    c.set(CRefString(c.given));
    EXPECT_EQ(Text(GetRoleDirectory(c.role)), c.stored) << c.given;
  }
  EXPECT_EQ(Text(GetSharedDirectory()), "/SRV/SHARED/");
  EXPECT_EQ(Text(GetDirectoryQ()), "/Q/DICT/");
}

TEST_F(FileRolesTest, UpperCasedDirectoriesStillFindTheirFiles) {
  ASSERT_TRUE(scratch_.WriteFile("Shared/Words.txt", "w"));
  // The directory is stored in upper case, so the file is found only if the lookup ignores case in
  // the directory part as well as in the name.
  SetSharedDirectory(CRefString((program_ + "Shared").c_str()));
  EXPECT_TRUE(FileExistsByRole(kRoleShared, CRefString("WORDS.TXT")));
  EXPECT_EQ(GetFileSizeByRole(kRoleShared, CRefString("words.txt"), 0), 1);
}

TEST_F(FileRolesTest, ExistenceIsTestedOnDiskThenInArchivesForRoleZeroOnly) {
  ASSERT_TRUE(scratch_.WriteFile("DATA.TXT", "d"));
  SetArchiveMemberTest(FakeArchiveHolds);
  g_archiveQueries.clear();
  EXPECT_TRUE(FileExistsByRole(0, CRefString("DATA.TXT")));
  EXPECT_TRUE(FileExistsByRole(1, CRefString("data.txt")));
  EXPECT_TRUE(g_archiveQueries.empty()) << "a file on disk needs no archive";
  // An empty name is refused without asking the archives, which is why it is absent from the list
  // of queries below.
  EXPECT_FALSE(FileExistsByRole(0, CRefString("")));
  EXPECT_FALSE(FileExistsByRole(0, CRefString("NONE.TXT")));

  EXPECT_TRUE(FileExistsByRole(0, CRefString("MEMBER.DAT")));
  EXPECT_FALSE(FileExistsByRole(1, CRefString("MEMBER.DAT")));
  EXPECT_TRUE(FileExistsByRole(0, CRefString("SUB\\MEMBER.DAT")));
  // Four calls found no file on disk after the empty name was refused, but the one with role 1
  // does not ask the archives. "SUB\MEMBER.DAT" arrives without its directory, hence the same name
  // twice.
  const std::vector<std::string> asked = {"NONE.TXT", "MEMBER.DAT", "MEMBER.DAT"};
  EXPECT_EQ(g_archiveQueries, asked) << "the archives see the bare file name";
}

TEST_F(FileRolesTest, DeletingByRole) {
  ASSERT_TRUE(scratch_.WriteFile("old.tmp", "x"));
  EXPECT_TRUE(DeleteFileByRole(0, CRefString("OLD.TMP")));
  EXPECT_FALSE(scratch_.Exists("old.tmp"));
  EXPECT_FALSE(DeleteFileByRole(0, CRefString("OLD.TMP")));
  EXPECT_FALSE(DeleteFileByRole(0, CRefString("")));
}

TEST_F(FileRolesTest, SizeByRoleIsMinusOneWhenTheFileCannotBeOpened) {
  ASSERT_TRUE(scratch_.WriteFile("five", "12345"));
  EXPECT_EQ(GetFileSizeByRole(0, CRefString("five"), 0), 5);
  EXPECT_EQ(GetFileSizeByRole(0, CRefString("absent"), 0), -1);
  EXPECT_EQ(GetFileSizeByRole(0, CRefString(""), 0), -1);
  ASSERT_TRUE(scratch_.MakeDirectory("folder"));
  // A directory exists but cannot be opened as a file, so it gets the same answer as a missing
  // one.
  EXPECT_EQ(GetFileSizeByRole(0, CRefString("folder"), 0), -1);
}

TEST_F(FileRolesTest, SizeByRoleFreesAnIdleHandleWhenNoneIsLeft) {
  ASSERT_TRUE(scratch_.WriteFile("held", "h"));
  ASSERT_TRUE(scratch_.WriteFile("measured", "1234"));
  CWin32File held(CRefString((program_ + "held").c_str()), false, true, true);
  ASSERT_TRUE(held.Open());
  // Registration makes this stream known as one that may be closed when handles run short.
  RegisterOpenStream(&held);
  // The limit equals the number of handles open now, so the size call cannot open its file until
  // the held stream has given up its handle.
  PlatformSetHandleLimitForTests(PlatformOpenHandleCount());
  EXPECT_EQ(GetFileSizeByRole(0, CRefString("measured"), 0), 4);
  EXPECT_TRUE(held.IsClosed());
}

TEST_F(FileRolesTest, SearchRunsToItsEndAndStartsAgainFromTheBeginning) {
  for (const char* leaf : {"one.lex", "Two.LEX", "three.txt"}) {
    ASSERT_TRUE(scratch_.WriteFile(leaf, ""));
  }
  const CRefString pattern((program_ + "*.lex").c_str());
  CRefString name;
  ASSERT_TRUE(FindFirstFileName(pattern, 0, name));
  // The match and the expected order both ignore case: "Two.LEX" fits "*.lex" and comes second,
  // although 'T' sorts before 'o' by byte value.
  EXPECT_EQ(Text(name), "one.lex");
  ASSERT_TRUE(FindNextFileName(name));
  EXPECT_EQ(Text(name), "Two.LEX");
  EXPECT_FALSE(FindNextFileName(name));
  EXPECT_TRUE(name.IsEmpty());
  // A finished search stays finished: asking again neither restarts it nor brings back an old
  // name.
  EXPECT_FALSE(FindNextFileName(name));

  ASSERT_TRUE(FindFirstFileName(pattern, 0, name));
  EXPECT_EQ(Text(name), "one.lex");
  // Ends the search while "Two.LEX" is still to come, so the false answer below is due to this
  // call and not to a lack of matches.
  EndFindFile();
  EXPECT_FALSE(FindNextFileName(name));
  EXPECT_TRUE(name.IsEmpty());
  EndFindFile();  // nothing running: harmless

  EXPECT_FALSE(FindFirstFileName(CRefString((program_ + "*.none").c_str()), 0, name));
  EXPECT_TRUE(name.IsEmpty());
}

TEST_F(FileRolesTest, ReleaseEmptiesArchivesAndRoles) {
  SetArchiveListRelease(CountArchiveRelease);
  SetSharedDirectory(CRefString("/shared"));
  g_archiveReleases = 0;
  ReleaseFileLayer();
  EXPECT_EQ(g_archiveReleases, 1);
  for (int role = 0; role < kRoleCount; ++role) {
    EXPECT_TRUE(GetRoleDirectory(role).IsEmpty()) << role;
  }
}

TEST(FileRolesStartUpTest, StartUpReportsNothingAndAnswersTrue) {
  CRecordingMessageHook hook;
  EXPECT_TRUE(InitDirectories(CRefString("/prog")));
  EXPECT_TRUE(InitDirectories(CRefString("/prog2/")));
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(Text(GetProgramDirectory()), "/prog2/");
  // This test runs without the fixture, so it has to empty the directories itself.
  ReleaseFileLayer();
}

}  // namespace
