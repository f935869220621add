// Replays every fuzz target over its corpus: the seeds our writers make and
// the inputs that once broke a reader (regressions/<target>/*.hex). CI runs
// no fuzzing; it keeps what fuzzing found from coming back. A crash or a
// sanitizer report ends the program, and ctest counts that as a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzTarget.h"
#include "SeedCorpus.h"

namespace fuzz_replay_test {

// The corpus root in the scratch directory, written once per run.
const std::filesystem::path& SeedRoot(bool& written) {
  static const std::filesystem::path root =
      std::filesystem::path(FuzzEnvironment().NativeDirectory()) / "corpus";
  static const bool ok = WriteSeedCorpus(root, WB_DATA_DIR);
  written = ok;
  return root;
}

// A regression input: hex digits, blanks and line ends between them, '#'
// to the end of a line a comment.
bool ReadHexInput(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  std::string digits;
  while (std::getline(in, line)) {
    for (const char c : line.substr(0, line.find('#'))) {
      if (std::isxdigit(static_cast<unsigned char>(c))) {
        digits += c;
      } else if (!std::isspace(static_cast<unsigned char>(c))) {
        return false;
      }
    }
  }
  if (digits.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < digits.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  }
  return true;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string TargetName(const ::testing::TestParamInfo<SFuzzTarget>& info) {
  return info.param.name;
}

class FuzzReplayTest : public ::testing::TestWithParam<SFuzzTarget> {};

// Removes the scratch directory after the last test.
class CScratchCleanup : public ::testing::Environment {
 public:
  void TearDown() override { FuzzEnvironment().RemoveDirectory(); }
};

[[maybe_unused]] ::testing::Environment* const kCleanup =
    ::testing::AddGlobalTestEnvironment(new CScratchCleanup);

TEST(FuzzCorpusTest, EveryTargetHasSeedsAndEverySeedFolderATarget) {
  bool written = false;
  const std::filesystem::path& root = SeedRoot(written);
  ASSERT_TRUE(written);
  std::vector<std::string> folders;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
    folders.push_back(entry.path().filename().string());
  }
  std::sort(folders.begin(), folders.end());
  std::vector<std::string> targets;
  for (const SFuzzTarget& target : RegisteredFuzzTargets()) targets.push_back(target.name);
  EXPECT_EQ(folders, targets);
}

TEST(FuzzCorpusTest, InputsAreSplitIntoThePartsTheyWereJoinedFrom) {
  const std::vector<std::string> parts = {"index\n", std::string("\0\x1F\x8B", 3), "rest"};
  const std::string joined = JoinFuzzInput(parts);
  EXPECT_EQ(SplitFuzzInput(reinterpret_cast<const uint8_t*>(joined.data()), joined.size(), 3), parts);
  // A length past the input takes what is there; missing parts are empty.
  const std::string cut = joined.substr(0, 4);
  EXPECT_EQ(SplitFuzzInput(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), 3),
            (std::vector<std::string>{"in", "", ""}));
}

TEST_P(FuzzReplayTest, ReadsEveryInputOfItsCorpus) {
  const SFuzzTarget& target = GetParam();
  bool written = false;
  const std::filesystem::path seeds = SeedRoot(written) / target.name;
  ASSERT_TRUE(written);
  const std::vector<std::filesystem::path> seedFiles = FilesIn(seeds);
  // Beside the edge inputs, at least one seed a writer made.
  ASSERT_GE(seedFiles.size(), 2u) << target.name;
  for (const std::filesystem::path& path : seedFiles) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  const std::filesystem::path regressions =
      std::filesystem::path(WB_FUZZ_REGRESSIONS_DIR) / target.name;
  for (const std::filesystem::path& path : FilesIn(regressions)) {
    SCOPED_TRACE(path.filename().string());
    std::string bytes;
    ASSERT_TRUE(ReadHexInput(path, bytes)) << "not hex";
    EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(RegisteredFuzzTargets()),
                         TargetName);

}  // namespace fuzz_replay_test
