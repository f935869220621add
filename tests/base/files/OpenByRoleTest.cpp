/*
 * Checks how files are opened by a role and a name, and whether a loose file on disk or an archive
 * member is handed out. OpenFileByRole tries the disk first and then the mounted archives of the
 * same directory, in the order they were mounted; OpenFileInAnyArchive goes on to archives of
 * other directories. Opening for update and creating deal with disk files alone. The tests tell
 * the two kinds apart by GetHandle(), which is -1 for a member. The returned pointers are owned by
 * the caller, and a last test covers their closing and reopening when handles run out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/files/FileRoles.h"
#include "base/files/LexArchive.h"
#include "base/files/OpenByRole.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/LexArchiveWriter.h"
#include "support/FileLayerTest.h"

namespace {

// MountArchive() uses fatal checks, but these leave only the helper; the calling test goes on and
// fails at its own checks.
class OpenByRoleTest : public CFileLayerTest {
 protected:
  // An archive holding DATA.TXT, written under that relative name and
  // mounted by its full name.
  void MountArchive(const std::string& leaf, const std::string& memberBytes) {
    CLexArchiveWriter writer;
    // Comes before DATA.TXT so that the lookup has to pass an entry that does not match.
    writer.AddMember("OTHER.TXT", "other");
    writer.AddMember("DATA.TXT", memberBytes);
    ASSERT_TRUE(writer.WriteTo(scratch_, leaf));
    ASSERT_TRUE(LoadLexArchive(Name(leaf)));
  }

  // Everything the file holds from its position on.
  static std::string Rest(CFileBase& file) {
    std::string bytes;
    char piece[64];
    uint32_t countRead = 0;
    // Both ways of ending are needed: a disk file answers true with a count of 0 at its end, while
    // a member answers false and sets a read error. After Rest() a member therefore carries that
    // error and takes no further calls.
    while (file.ReadSome(piece, sizeof piece, countRead) && countRead > 0)
      bytes.append(piece, countRead);
    return bytes;
  }

};

TEST_F(OpenByRoleTest, MemberOfAnArchiveInTheSameDirectoryIsFoundWhenNoLooseFileExists) {
  MountArchive("DATA.LEX", "from the archive");
  std::unique_ptr<CFileBase> file(OpenFileByRole(kRoleProgram, CRefString("DATA.TXT")));
  ASSERT_NE(file, nullptr);
  // A member has no handle of its own, so -1 shows that the archive served the request.
  EXPECT_EQ(file->GetHandle(), -1);
  EXPECT_EQ(Rest(*file), "from the archive");
}

TEST_F(OpenByRoleTest, WholeFilesAreReadFromDiskOrArchiveAndMissingOnesRefused) {
  // The length 12 is 6 for "member", 1 for the zero byte and 5 for "bytes"; the zero must survive
  // the whole-file read.
  MountArchive("DATA.LEX", std::string("member\0bytes", 12));
  ASSERT_TRUE(scratch_.WriteFile("LOOSE.TXT", "loose file"));
  ASSERT_TRUE(scratch_.WriteFile("EMPTY.TXT", ""));
  struct Case {
    const char* name;
    bool found;
    std::string bytes;
  };
  const Case cases[] = {
      {"LOOSE.TXT", true, "loose file"},
      {"DATA.TXT", true, std::string("member\0bytes", 12)},
      {"EMPTY.TXT", true, ""},
      {"MISSING.TXT", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand to show that old contents are replaced, and that a missing file empties
    // the string. An empty file and a missing one then differ only in the result.
    std::string bytes = "stale";
    EXPECT_EQ(ReadWholeFileByRole(kRoleProgram, CRefString(c.name), bytes), c.found);
    EXPECT_EQ(bytes, c.bytes);
  }
}

// DATA.TXT exists in both places, so a handle of 0 or more and the bytes "loose" each prove that
// the disk was asked first.
TEST_F(OpenByRoleTest, LooseFileIsPreferredOverAMember) {
  MountArchive("DATA.LEX", "from the archive");
  ASSERT_TRUE(scratch_.WriteFile("DATA.TXT", "loose"));
  for (auto open : {&OpenFileByRole, &OpenFileInAnyArchive}) {
    std::unique_ptr<CFileBase> file(open(kRoleProgram, CRefString("DATA.TXT")));
    ASSERT_NE(file, nullptr);
    EXPECT_GE(file->GetHandle(), 0);
    EXPECT_EQ(Rest(*file), "loose");
  }
}

// The archive lies in sub/ while the program role points to the root, so OpenFileByRole does not
// consider it. Asked for sub/DATA.TXT it does, though no such loose file exists.
TEST_F(OpenByRoleTest, ArchiveOfAnotherDirectoryIsSearchedOnlyByOpenFileInAnyArchive) {
  MountArchive("sub/ELSEWHERE.LEX", "elsewhere");
  EXPECT_EQ(OpenFileByRole(kRoleProgram, CRefString("DATA.TXT")), nullptr);
  std::unique_ptr<CFileBase> file(OpenFileInAnyArchive(kRoleProgram, CRefString("DATA.TXT")));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Rest(*file), "elsewhere");
  // In its own directory OpenFileByRole finds it too.
  std::unique_ptr<CFileBase> inside(OpenFileByRole(kRoleAsGiven, Name("sub/DATA.TXT")));
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(Rest(*inside), "elsewhere");
}

// An archive is chosen by comparing directories, so a name written with backslashes must still
// match the one mounted with slashes. The second spelling changes only the case of the file name.
TEST_F(OpenByRoleTest, DirectoriesMatchWhateverTheSeparatorAndCase) {
  MountArchive("DATA.LEX", "member");
  std::string backslashed = root_;
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  const std::string spellings[] = {backslashed + "DATA.TXT", root_ + "data.txt"};
  std::unique_ptr<CFileBase> file(OpenFileByRole(kRoleAsGiven, CRefString(spellings[0].c_str())));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Rest(*file), "member");
  std::unique_ptr<CFileBase> lower(OpenFileByRole(kRoleAsGiven, CRefString(spellings[1].c_str())));
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(Rest(*lower), "member");
}

// Both archives hold DATA.TXT in the same directory, so the order of mounting alone decides.
TEST_F(OpenByRoleTest, FirstMountedArchiveThatHoldsTheNameWins) {
  MountArchive("ONE.LEX", "from one");
  MountArchive("TWO.LEX", "from two");
  std::unique_ptr<CFileBase> file(OpenFileByRole(kRoleProgram, CRefString("DATA.TXT")));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Rest(*file), "from one");
}

TEST_F(OpenByRoleTest, NameFoundNowhereAnswersNull) {
  MountArchive("DATA.LEX", "member");
  EXPECT_EQ(OpenFileByRole(kRoleProgram, CRefString("MISSING.TXT")), nullptr);
  EXPECT_EQ(OpenFileInAnyArchive(kRoleProgram, CRefString("MISSING.TXT")), nullptr);
  // For the update call a missing file is not created; that is left to CreateFileByRole.
  EXPECT_EQ(OpenFileForUpdateByRole(kRoleProgram, CRefString("MISSING.TXT")), nullptr);
  EXPECT_EQ(OpenFileByRole(kRoleProgram, CRefString()), nullptr);
  // Writing never looks into archives.
  EXPECT_EQ(OpenFileForUpdateByRole(kRoleProgram, CRefString("DATA.TXT")), nullptr);
}

// OpenFileByRole opens loose files for reading only: the write fails with its own error and the
// file on disk stays as it was.
TEST_F(OpenByRoleTest, LooseFileForReadingRefusesWrites) {
  ASSERT_TRUE(scratch_.WriteFile("READ.TXT", "fixed"));
  std::unique_ptr<CFileBase> file(OpenFileByRole(kRoleProgram, CRefString("READ.TXT")));
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->Write("x", 1));
  EXPECT_EQ(file->GetError(), kStreamWriteFailed);
  // Closes the file before its contents are checked on disk.
  file.reset();
  EXPECT_EQ(scratch_.ReadFile("READ.TXT"), "fixed");
}

// OpenFileInAnyArchive opens a loose file writable, unlike OpenFileByRole. Writing "XY" at
// position 2 replaces "cd" in "abcdef", and "Z" at position 0 replaces "a"; the rest stays, so
// neither call truncates.
TEST_F(OpenByRoleTest, LooseFilesForUpdateAreWritable) {
  ASSERT_TRUE(scratch_.WriteFile("ANY.TXT", "abcdef"));
  ASSERT_TRUE(scratch_.WriteFile("UPDATE.TXT", "abcdef"));
  {
    std::unique_ptr<CFileBase> any(OpenFileInAnyArchive(kRoleProgram, CRefString("ANY.TXT")));
    ASSERT_NE(any, nullptr);
    ASSERT_TRUE(any->Seek(2));
    EXPECT_TRUE(any->Write("XY", 2));
    std::unique_ptr<CWin32File> update(
        OpenFileForUpdateByRole(kRoleData, CRefString("UPDATE.TXT")));
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->Write("Z", 1));
  }
  EXPECT_EQ(scratch_.ReadFile("ANY.TXT"), "abXYef");
  EXPECT_EQ(scratch_.ReadFile("UPDATE.TXT"), "Zbcdef");
}

// The same call serves both names: OLD.TXT loses its contents and NEW.TXT comes into being. Either
// way the size is 0 before the first write.
TEST_F(OpenByRoleTest, CreateTruncatesOrMakesTheFile) {
  ASSERT_TRUE(scratch_.WriteFile("OLD.TXT", "old contents"));
  for (const char* leaf : {"OLD.TXT", "NEW.TXT"}) {
    SCOPED_TRACE(leaf);
    {
      std::unique_ptr<CWin32File> file(CreateFileByRole(kRoleProgram, CRefString(leaf), 0));
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(file->GetSize(), 0);
      EXPECT_TRUE(file->Write("fresh", 5));
    }
    EXPECT_EQ(scratch_.ReadFile(leaf), "fresh");
  }
  // Directories are not made along the way, so a name in a missing one gives null.
  EXPECT_EQ(CreateFileByRole(kRoleProgram, CRefString("nodir/NEW.TXT"), 0), nullptr);
}

// Files handed out by role take part in the idle closing without the caller registering them.
TEST_F(OpenByRoleTest, HandedOutFilesAreClosedIdleAndReopenWhereTheyWere) {
  ASSERT_TRUE(scratch_.WriteFile("FIRST.TXT", "0123456789"));
  ASSERT_TRUE(scratch_.WriteFile("SECOND.TXT", "second"));
  MountArchive("DATA.LEX", "member bytes");
  std::unique_ptr<CFileBase> member(OpenFileByRole(kRoleProgram, CRefString("DATA.TXT")));
  std::unique_ptr<CFileBase> first(OpenFileByRole(kRoleProgram, CRefString("FIRST.TXT")));
  ASSERT_NE(member, nullptr);
  ASSERT_NE(first, nullptr);
  char bytes[4] = {};
  // Moves the position to 4, which the reopened file must find again at the end.
  ASSERT_TRUE(first->Read(bytes, 4));

  // No handle left: the next open closes the loose file, never the member.
  PlatformSetHandleLimitForTests(PlatformOpenHandleCount());
  // Needs a handle when none is free, so the loose file opened before has to give up its own.
  std::unique_ptr<CFileBase> second(OpenFileByRole(kRoleProgram, CRefString("SECOND.TXT")));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->IsClosed());
  EXPECT_FALSE(member->IsClosed());
  EXPECT_EQ(Rest(*member), "member bytes");

  // Gives a handle back before the first file, closed until now, has to reopen for reading.
  second.reset();
  // Four bytes were read before the closing, so the rest starts at "4"; the caller needs no Seek()
  // of its own.
  EXPECT_EQ(Rest(*first), "456789");
}

}  // namespace
