#include "platform/FileSystem.h"

#include <gtest/gtest.h>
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
  struct Case {
    const char* leaf;
    EPathKind kind;
    uint64_t size;
    bool taken;
  };
  const Case cases[] = {
      {"five.dat", kPathFile, 5, true},     {"dir", kPathDirectory, 0, true},
      {"to-five", kPathFile, 5, true},      {"dangling", kPathMissing, 0, true},
      {"nothing", kPathMissing, 0, false},
  };
  for (const Case& c : cases) {
    const std::string path = root_ + "/" + c.leaf;
    const SPathFacts facts = PlatformPathFacts(path);
    EXPECT_EQ(facts.kind, c.kind) << c.leaf;
    EXPECT_EQ(facts.size, c.size) << c.leaf;
    EXPECT_EQ(PlatformPathTaken(path), c.taken) << c.leaf;
  }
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
  EXPECT_FALSE(PlatformRemoveFile(root_ + "/old.dat"));
  EXPECT_FALSE(PlatformRemoveFile(root_ + "/dir")) << "directories are not files";
  EXPECT_TRUE(scratch_.Exists("dir"));
}

TEST_F(FileSystemTest, AForkedChildHasAProcessIdOfItsOwn) {
  const uint32_t parent = PlatformProcessId();
  EXPECT_EQ(parent, static_cast<uint32_t>(getpid()));
  CChildProcess child;
  ASSERT_TRUE(child.Start([parent](const CChildChannel&) -> int {
    return PlatformProcessId() != parent && PlatformProcessId() == static_cast<uint32_t>(getpid())
               ? 0
               : 1;
  }));
  int code = -1;
  ASSERT_TRUE(child.Wait(10000, code));
  EXPECT_EQ(code, 0);
}

}  // namespace
