/*
 * Checks the file and process calls against the real system: the tests lay out files, links and
 * directories in a scratch directory and compare the platform's answers with what is known to be
 * there. Paths are built from the fixture's resolved root, because canonical results are compared
 * as text. Where a check needs another user, another standard error or another process id, it runs
 * in a child, so that the test program keeps its own. Such a child reports through its exit code,
 * which the parent waits for with a time limit and then compares.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    // The scratch directory itself may lie behind a link (a temporary
    // directory often does), so expectations start from its resolved path.
    root_ = std::filesystem::canonical(scratch_.Path()).string();
  }

  CScratchDir scratch_;
  std::string root_;
};

// Parts that exist are resolved through links, and the missing tail is worked out as text. For
// "/link/missing/deeper/../new.dat", link leads to real, missing is not there, and ".." takes
// deeper away again, which leaves "/real/missing/new.dat". Going up from "/" stays at "/".
TEST_F(FileSystemTest, CanonicalPathsResolveDotsLinksAndMissingTails) {
  ASSERT_TRUE(scratch_.MakeDirectory("real/inner"));
  ASSERT_TRUE(scratch_.WriteFile("real/inner/file.dat", "x"));
  std::filesystem::create_directory_symlink(root_ + "/real", root_ + "/link");
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {root_ + "/real/inner/file.dat", root_ + "/real/inner/file.dat"},
      {root_ + "//real/./inner/../inner/file.dat", root_ + "/real/inner/file.dat"},
      {root_ + "/link/inner/file.dat", root_ + "/real/inner/file.dat"},
      {root_ + "/link/inner/new.dat", root_ + "/real/inner/new.dat"},
      {root_ + "/link/missing/deeper/../new.dat", root_ + "/real/missing/new.dat"},
      {"/", "/"},
      {"/..", "/"},
  };
  for (const Case& c : cases) {
    std::string canonical;
    EXPECT_TRUE(PlatformCanonicalPath(c.path, canonical)) << c.path;
    EXPECT_EQ(canonical, c.expected) << c.path;
  }
  // The old text shows that a failed call empties the output.
  std::string canonical = "stale";
  EXPECT_FALSE(PlatformCanonicalPath("", canonical));
  EXPECT_EQ(canonical, "");
}

TEST_F(FileSystemTest, RelativePathsAreTakenFromTheCurrentDirectory) {
  ASSERT_TRUE(scratch_.WriteFile("here.dat", "x"));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(scratch_.Path());
  std::string found;
  std::string missing;
  const bool foundOk = PlatformCanonicalPath("here.dat", found);
  const bool missingOk = PlatformCanonicalPath("./sub/../later.dat", missing);
  // The answers are held in locals and the current directory is put back before anything is
  // checked, since it is shared by the whole program and later tests depend on it.
  std::filesystem::current_path(before);
  EXPECT_TRUE(foundOk);
  EXPECT_EQ(found, root_ + "/here.dat");
  EXPECT_TRUE(missingOk);
  EXPECT_EQ(missing, root_ + "/later.dat");
}

TEST_F(FileSystemTest, PathFactsTellWhatIsThere) {
  ASSERT_TRUE(scratch_.WriteFile("five.dat", "12345"));
  ASSERT_TRUE(scratch_.MakeDirectory("dir"));
  std::filesystem::create_symlink(root_ + "/five.dat", root_ + "/to-five");
  std::filesystem::create_symlink(root_ + "/gone.dat", root_ + "/dangling");
  // The two links name each other by relative targets, which are looked up from the directory
  // holding the link, so following either one never arrives anywhere.
  std::filesystem::create_symlink("loop-b", root_ + "/loop-a");
  std::filesystem::create_symlink("loop-a", root_ + "/loop-b");
  std::filesystem::create_symlink("self", root_ + "/self");
  struct Case {
    const char* leaf;
    EPathKind kind;
    uint64_t size;
    bool taken;
  };
  // The kind and size follow links, while "taken" asks about the name itself. So "dangling" is
  // missing as a file and still taken as a name, and the same goes for links that only lead round
  // in a loop. Size is 0 for whatever is not a file.
  const Case cases[] = {
      {"five.dat", kPathFile, 5, true},     {"dir", kPathDirectory, 0, true},
      {"to-five", kPathFile, 5, true},      {"dangling", kPathMissing, 0, true},
      {"nothing", kPathMissing, 0, false}, {"loop-a", kPathLinkLoop, 0, true},
      {"self", kPathLinkLoop, 0, true},
  };
  for (const Case& c : cases) {
    const std::string path = root_ + "/" + c.leaf;
    const SPathFacts facts = PlatformPathFacts(path);
    EXPECT_EQ(facts.kind, c.kind) << c.leaf;
    EXPECT_EQ(facts.size, c.size) << c.leaf;
    EXPECT_EQ(PlatformPathTaken(path), c.taken) << c.leaf;
  }
  // A device is neither a file nor a directory.
  EXPECT_EQ(PlatformPathFacts("/dev/null").kind, kPathOther);
}

TEST_F(FileSystemTest, ANewFileIsMadeOnlyWhereNothingIs) {
  const std::string path = root_ + "/new.dat";
  EXPECT_EQ(PlatformCreateNewFile(path), kCreateFileOk);
  EXPECT_EQ(PlatformPathFacts(path).kind, kPathFile);
  EXPECT_EQ(PlatformPathFacts(path).size, 0u);
  ASSERT_TRUE(scratch_.WriteFile("kept.dat", "keep me"));
  EXPECT_EQ(PlatformCreateNewFile(root_ + "/kept.dat"), kCreateFileExists);
  EXPECT_EQ(scratch_.ReadFile("kept.dat"), "keep me");
  // The link's target does not exist, so a plain create would follow the link and make target.dat.
  // The name itself is in use, and that alone has to decide the answer.
  std::filesystem::create_symlink(root_ + "/target.dat", root_ + "/dangling");
  EXPECT_EQ(PlatformCreateNewFile(root_ + "/dangling"), kCreateFileExists)
      << "a link is not followed to make its target";
  EXPECT_FALSE(scratch_.Exists("target.dat"));
  EXPECT_EQ(PlatformCreateNewFile(root_ + "/no/such/dir.dat"), kCreateFileFailed);
  EXPECT_EQ(PlatformCreateNewFile(""), kCreateFileFailed);
}

TEST_F(FileSystemTest, RemovingAnswersWhetherAFileWent) {
  ASSERT_TRUE(scratch_.WriteFile("old.dat", "x"));
  ASSERT_TRUE(scratch_.MakeDirectory("dir"));
  EXPECT_TRUE(PlatformRemoveFile(root_ + "/old.dat"));
  EXPECT_FALSE(scratch_.Exists("old.dat"));
  // The second removal finds nothing and has to say so, rather than count an absent file as
  // removed.
  EXPECT_FALSE(PlatformRemoveFile(root_ + "/old.dat"));
  EXPECT_FALSE(PlatformRemoveFile(root_ + "/dir")) << "directories are not files";
  EXPECT_TRUE(scratch_.Exists("dir"));
}

TEST_F(FileSystemTest, AForkedChildHasAProcessIdOfItsOwn) {
  const uint32_t parent = PlatformProcessId();
  EXPECT_EQ(parent, static_cast<uint32_t>(getpid()));
  CChildProcess child;
  // The parent's id is taken before the fork and copied into the child. A process id remembered
  // from before the fork would still equal it there, which the first comparison catches.
  ASSERT_TRUE(child.Start([parent](const CChildChannel&) -> int {
    return PlatformProcessId() != parent && PlatformProcessId() == static_cast<uint32_t>(getpid())
               ? 0
               : 1;
  }));
  int code = -1;
  ASSERT_TRUE(child.Wait(10000, code));
  EXPECT_EQ(code, 0);
}

TEST_F(FileSystemTest, AProcessRunsUntilItHasEnded) {
  EXPECT_TRUE(PlatformProcessRuns(PlatformProcessId()));
  // No process has id 0, but kill() takes 0 to mean the caller's own process group and would
  // succeed, so a probe built on it needs this case apart.
  EXPECT_FALSE(PlatformProcessRuns(0));
  // A child that has ended and been reaped runs no more.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit ends the child at once, without running the exit handlers or flushing the buffers it
  // inherited from the test program.
  if (child == 0) _exit(0);
  int status = 0;
  // Until it is waited for, an ended child stays behind as a zombie that still holds its id.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_FALSE(PlatformProcessRuns(static_cast<uint32_t>(child)));
}

TEST_F(FileSystemTest, OneFileIsKnownUnderEveryName) {
  ASSERT_TRUE(scratch_.WriteFile("a.txt", "aaa"));
  // The same bytes as a.txt in a file of its own: equal content must not make two files the same.
  ASSERT_TRUE(scratch_.WriteFile("b.txt", "aaa"));
  // The directory has to exist for "/sub/../a.txt" to lead anywhere.
  ASSERT_TRUE(scratch_.MakeDirectory("sub"));
  ASSERT_EQ(link((root_ + "/a.txt").c_str(), (root_ + "/hard.txt").c_str()), 0);
  ASSERT_TRUE(PlatformMakeSymbolicLink(root_ + "/a.txt", root_ + "/soft.txt"));
  const struct {
    std::string other;
    bool same;
  } cases[] = {
      {root_ + "/a.txt", true},        {root_ + "/sub/../a.txt", true}, {root_ + "/hard.txt", true},
      {root_ + "/soft.txt", true},     {root_ + "/b.txt", false},       {root_ + "/missing.txt", false},
      {std::string(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(PlatformSameFile(root_ + "/a.txt", c.other), c.same) << c.other;
  // A missing file is not even the same as itself, as there is no file to compare.
  EXPECT_FALSE(PlatformSameFile(root_ + "/missing.txt", root_ + "/missing.txt"));
}

TEST_F(FileSystemTest, CopyingIntoWritesThroughWhatIsThere) {
  ASSERT_TRUE(scratch_.WriteFile("from.txt", "the bytes"));
  // The old content is 22 bytes and the new one 9, so a copy that did not cut the target short
  // would leave 13 old bytes at its end.
  ASSERT_TRUE(scratch_.WriteFile("to.txt", "older and longer bytes"));
  ASSERT_TRUE(PlatformMakeSymbolicLink(root_ + "/to.txt", root_ + "/link.txt"));
  EXPECT_EQ(PlatformCopyInto(root_ + "/from.txt", root_ + "/link.txt"), kCopyOk);
  // The copy was given the link's name, and the bytes have to arrive in the file it points to.
  EXPECT_EQ(scratch_.ReadFile("to.txt"), "the bytes");
  EXPECT_EQ(PlatformPathFacts(root_ + "/link.txt").kind, kPathFile);
  EXPECT_EQ(PlatformCopyInto(root_ + "/from.txt", root_ + "/missing.txt"), kCopyFailed) << "never made";
  EXPECT_FALSE(scratch_.Exists("missing.txt"));
  EXPECT_EQ(PlatformCopyInto(root_ + "/none.txt", root_ + "/to.txt"), kCopyFailed);
  // A full device says so: the caller tells the user the disk is full.
  if (PlatformPathFacts("/dev/full").kind == kPathOther) {
    EXPECT_EQ(PlatformCopyInto(root_ + "/from.txt", "/dev/full"), kCopyNoSpace);
  }
}

// A file made to replace another takes its permissions and, where the
// process may give them (the superuser), its owner and group.
TEST_F(FileSystemTest, AReplacementKeepsTheReplacedFilesIdentity) {
  ASSERT_TRUE(scratch_.WriteFile("old.txt", "private"));
  ASSERT_TRUE(scratch_.WriteFile("new.txt", "replacement"));
  const std::string from = root_ + "/old.txt";
  const std::string to = root_ + "/new.txt";
  struct stat facts {};
  for (const mode_t mode : {0600, 0640, 0755, 0444}) {
    ASSERT_EQ(chmod(from.c_str(), mode), 0);
    // The target is reset to 0666 in each round, a mode not in the list, so a call that changed
    // nothing would be noticed.
    ASSERT_EQ(chmod(to.c_str(), 0666), 0);
    EXPECT_TRUE(PlatformKeepFileIdentity(from, to));
    ASSERT_EQ(stat(to.c_str(), &facts), 0);
    // The mask drops the file type bits from st_mode and keeps the permission bits.
    EXPECT_EQ(facts.st_mode & 07777, mode);
  }
  // Giving a file to another user takes the superuser's rights. The two ids are just numbers and
  // need no account behind them; they differ from each other so that a swap of owner and group
  // would show.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(from.c_str(), 4321, 8765), 0);
    EXPECT_TRUE(PlatformKeepFileIdentity(from, to));
    ASSERT_EQ(stat(to.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_uid, 4321u);
    EXPECT_EQ(facts.st_gid, 8765u);
  }
  EXPECT_FALSE(PlatformKeepFileIdentity(root_ + "/missing.txt", to));
  EXPECT_FALSE(PlatformKeepFileIdentity(root_, to)) << "a directory lends nothing";
}

TEST_F(FileSystemTest, RenamingReplacesWhatTheNewNameNamed) {
  ASSERT_TRUE(scratch_.WriteFile("part.dat", "new"));
  ASSERT_TRUE(scratch_.WriteFile("whole.dat", "old"));
  EXPECT_TRUE(PlatformRenameFile(root_ + "/part.dat", root_ + "/whole.dat"));
  EXPECT_FALSE(scratch_.Exists("part.dat"));
  EXPECT_EQ(scratch_.ReadFile("whole.dat"), "new");
  EXPECT_FALSE(PlatformRenameFile(root_ + "/part.dat", root_ + "/other.dat")) << "nothing to rename";
  EXPECT_FALSE(PlatformRenameFile(root_ + "/whole.dat", root_ + "/no/such/dir.dat"));
  // A rename that fails must leave the source under its old name with its content.
  EXPECT_EQ(scratch_.ReadFile("whole.dat"), "new");
  EXPECT_FALSE(PlatformRenameFile("", root_ + "/other.dat"));
  EXPECT_FALSE(PlatformRenameFile(root_ + "/whole.dat", ""));
}

TEST_F(FileSystemTest, ALinkIsMadeOnlyWhereNothingIs) {
  ASSERT_TRUE(scratch_.WriteFile("five.dat", "12345"));
  // The target comes first and the name of the new link second.
  EXPECT_TRUE(PlatformMakeSymbolicLink(root_ + "/five.dat", root_ + "/link.txt"));
  EXPECT_EQ(scratch_.ReadFile("link.txt"), "12345");
  EXPECT_EQ(PlatformPathFacts(root_ + "/link.txt").kind, kPathFile);
  EXPECT_FALSE(PlatformMakeSymbolicLink(root_ + "/other.dat", root_ + "/link.txt"));
  // The new name is the existing file itself; replacing it would lose the content and leave a link
  // to itself.
  EXPECT_FALSE(PlatformMakeSymbolicLink(root_ + "/five.dat", root_ + "/five.dat"));
  EXPECT_EQ(scratch_.ReadFile("five.dat"), "12345");
  EXPECT_FALSE(PlatformMakeSymbolicLink(root_ + "/five.dat", ""));
}

// A link's target reads back as it was written, whether it is there or
// not; a path that is no link reads as none.
TEST_F(FileSystemTest, ALinksTargetReadsAsWritten) {
  ASSERT_TRUE(scratch_.WriteFile("there.dat", "x"));
  const struct {
    const char* link;
    std::string target;  // empty: the path is no link
  } cases[] = {
      {"relative.lnk", "there.dat"},
      {"missing.lnk", "not/yet/there.dat"},
      {"absolute.lnk", root_ + "/there.dat"},
      {"there.dat", ""},
      {"nothing.lnk", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string path = root_ + "/" + c.link;
    if (!c.target.empty()) {
      // A row with an empty target makes no link: "there.dat" is then the plain file from above
      // and "nothing.lnk" is not there at all.
      ASSERT_TRUE(PlatformMakeSymbolicLink(c.target, path));
    }
    std::string target = "left over";
    EXPECT_EQ(PlatformReadSymbolicLink(path, target), !c.target.empty());
    // In the rows without a link this also shows that "left over" was cleared.
    EXPECT_EQ(target, c.target);
  }
  std::string target;
  EXPECT_FALSE(PlatformReadSymbolicLink("", target));
}

// A path exactly as long as the limit is opened; one byte more is not.
TEST_F(FileSystemTest, PathsGoUpToTheSystemsLimit) {
  const size_t limit = PlatformMaxPathLength();
  ASSERT_GE(limit, 255u);
  std::string path = root_;
  // Each turn adds 201 bytes, a slash and 200 letters, and the loop stops while there is still
  // room for a last name. With a limit of 4095 and a root of 30 bytes, 20 directories give 4050,
  // the slash makes 4051, and the file name takes the other 44. After at least one turn that name
  // has 11 to 211 bytes, below the usual 255 for a single name, so only the length of the whole
  // path is put to the test.
  while (path.size() + 1 + 200 + 1 + 10 < limit) {
    path += "/" + std::string(200, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(path));
  }
  path += "/";
  const std::string longest = path + std::string(limit - path.size(), 'f');
  ASSERT_EQ(longest.size(), limit);
  EXPECT_EQ(PlatformCreateNewFile(longest), kCreateFileOk);
  EXPECT_EQ(PlatformPathFacts(longest).kind, kPathFile);
  EXPECT_EQ(PlatformCreateNewFile(longest + "f"), kCreateFileFailed);
}

// Standard error is a terminal when it is one (a pseudo-terminal here),
// not when it goes to a file.
TEST_F(FileSystemTest, StandardErrorIsATerminalOnlyWhenItIsOne) {
  CChildProcess child;
  // The child gives itself a new standard error, so the test program keeps its own. Exit code 1
  // means that /dev/null could not be put in place or was taken for a terminal, 2 that no
  // pseudo-terminal could be set up, and 3 that one was not recognised.
  ASSERT_TRUE(child.Start([](const CChildChannel&) -> int {
    const int file = open("/dev/null", O_WRONLY);
    if (file < 0 || dup2(file, STDERR_FILENO) < 0 || PlatformStandardErrorIsTerminal()) return 1;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 2;
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the child.
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (terminal < 0 || dup2(terminal, STDERR_FILENO) < 0) return 2;
    return PlatformStandardErrorIsTerminal() ? 0 : 3;
  }));
  int code = -1;
  ASSERT_TRUE(child.Wait(10000, code));
  EXPECT_EQ(code, 0);
}

// A file's identity stays while the file keeps its name unchanged, and
// differs for a file made anew under the name, for a changed one and for
// what is no regular file (a link is not followed).
TEST_F(FileSystemTest, AFilesIdentityTellsItFromAnotherUnderItsName) {
  const std::string path = root_ + "/part.txt";
  ASSERT_TRUE(scratch_.WriteFile("part.txt", ""));
  std::string first;
  std::string again;
  ASSERT_TRUE(PlatformFileIdentity(path, first));
  ASSERT_TRUE(PlatformFileIdentity(path, again));
  EXPECT_EQ(again, first);
  ASSERT_TRUE(PlatformRemoveFile(path));
  // The file system may hand the new file the node number of the one just removed, so that number
  // alone would not tell the two apart.
  ASSERT_TRUE(scratch_.WriteFile("part.txt", "mine"));
  ASSERT_TRUE(PlatformFileIdentity(path, again));
  EXPECT_NE(again, first);
  // The earlier text belonged to the removed file, so a new starting point is needed before the
  // mode is changed.
  ASSERT_TRUE(PlatformFileIdentity(path, first));
  // A chmod leaves the content, the size and the modification time alone, but it moves the node's
  // change time even when the mode stays the same.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(PlatformFileIdentity(path, again));
  EXPECT_NE(again, first) << "a change of the node";
  std::filesystem::create_symlink(path, root_ + "/link.txt");
  EXPECT_FALSE(PlatformFileIdentity(root_ + "/link.txt", again));
  EXPECT_FALSE(PlatformFileIdentity(root_, again));
  EXPECT_FALSE(PlatformFileIdentity(root_ + "/missing.txt", again));
}

// A directory made private is the user's alone; one others may enter, a
// link to a private one and a file are not.
TEST_F(FileSystemTest, OnlyADirectoryNoOtherUserMayEnterIsPrivate) {
  std::string made;
  ASSERT_TRUE(PlatformMakePrivateDirectory(root_, "own", made));
  EXPECT_TRUE(PlatformDirectoryIsPrivate(made));
  // The link has to be tried while its target is still private. After the chmod below, the target
  // would be refused anyway and the answer would say nothing about links.
  std::filesystem::create_symlink(made, root_ + "/link");
  EXPECT_FALSE(PlatformDirectoryIsPrivate(root_ + "/link"));
  // 0750 lets the group read and enter, and that is enough to lose the privacy.
  ASSERT_EQ(chmod(made.c_str(), 0750), 0);
  EXPECT_FALSE(PlatformDirectoryIsPrivate(made));
  ASSERT_TRUE(scratch_.WriteFile("file", ""));
  EXPECT_FALSE(PlatformDirectoryIsPrivate(root_ + "/file"));
  EXPECT_FALSE(PlatformDirectoryIsPrivate(root_ + "/missing"));
}

// Whether a file may be written, as an ordinary user finds it: nothing
// there and the user's own writable file may, the user's read-only file
// and another user's (where the test runs as root and has one to give)
// may not.
TEST_F(FileSystemTest, WriteAccessSaysWhyAFileMayNotBeWritten) {
  const bool root = geteuid() == 0;
  ASSERT_TRUE(scratch_.WriteFile("own.txt", "x"));
  ASSERT_TRUE(scratch_.WriteFile("read-only.txt", "x"));
  ASSERT_TRUE(scratch_.WriteFile("theirs.txt", "x"));
  // The child may run as another user, who has to be able to enter the directory to reach the
  // files in it.
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(chmod((root_ + "/read-only.txt").c_str(), 0444), 0);
  // As root, two of the files go to the user the child turns into, and theirs.txt stays with root.
  // Without root all three belong to the user running the test, so there is no foreign file to
  // check.
  if (root) {
    for (const char* leaf : {"/own.txt", "/read-only.txt"}) {
      ASSERT_EQ(chown((root_ + leaf).c_str(), 65534, 65534), 0);
    }
  }
  const std::string base = root_;
  CChildProcess child;
  ASSERT_TRUE(child.Start([&](const CChildChannel&) -> int {
    // The group has to change first, because after setuid the process no longer has the right to
    // change it. Exit code 20 lies apart from the codes of the checks, so the parent can skip the
    // test when the switch is refused.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 20;
    if (PlatformWriteAccess(base + "/missing.txt") != kWriteAllowed) return 1;
    if (PlatformWriteAccess(base + "/own.txt") != kWriteAllowed) return 2;
    if (PlatformWriteAccess(base + "/read-only.txt") != kWriteReadOnly) return 3;
    // This uses the answer taken before the fork, since by now geteuid() no longer gives root.
    if (root && PlatformWriteAccess(base + "/theirs.txt") != kWriteOthersFile) return 4;
    return 0;
  }));
  int code = -1;
  ASSERT_TRUE(child.Wait(10000, code));
  if (code == 20) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(code, 0);
}

}  // namespace
