/*
 * Checks how window sizes and positions are saved to and read from a small options file. Write()
 * stores four inverted lines in the user's configuration directory; Read() takes that file first
 * and falls back to one in the program directory. ParseLine handles a single line, and ReadStream
 * allows a test to supply a stream that fails. The fixture redirects both directories into a
 * scratch folder through InitDirectories and XDG_CONFIG_HOME, so it must run before any path is
 * asked for, and it puts the old settings back afterwards.
 */
#include "workbench/common/WindowPlacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/TextStream.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "platform/Environment.h"
#include "platform/Path.h"
#include "support/ScratchDir.h"
#include "workbench/common/Messages.h"
#include "workbench/common/StringIds.h"

namespace window_placement_test {

// Flips every bit of each byte, so a second pass gives the original again. 'D' is 0x44 and becomes
// 0xBB.
std::string Invert(const std::string& text) {
  std::string inverted = text;
  for (char& c : inverted) c = static_cast<char>(~static_cast<unsigned char>(c));
  return inverted;
}

// A scratch program directory (role 0) and a scratch user configuration
// directory, so that no test touches the real ones.
class WindowPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    for (int role = 0; role < kRoleCount; ++role) saved_[role] = GetRoleDirectory(role);
    // Remembers whether the variable existed at all; TearDown removes it again if it did not,
    // instead of leaving it set to an empty text.
    hadXdg_ = PlatformGetEnv("XDG_CONFIG_HOME", xdg_);
    ASSERT_TRUE(scratch_.MakeDirectory("program"));
    ASSERT_TRUE(PlatformSetEnv("XDG_CONFIG_HOME", (Root() + "config").c_str()));
    UseProgramDirectory("program/");
  }
  void TearDown() override {
    (void)PlatformSetEnv("XDG_CONFIG_HOME", hadXdg_ ? xdg_.c_str() : nullptr);
    (void)InitDirectories(saved_[kRoleProgram]);
    SetDirectoryA(saved_[kRoleData]);
    SetDirectoryD(saved_[kRoleSecondData]);
  }

  // Callers append names directly, as in Root() + "config", so the text has to end in a separator.
  std::string Root() const { return FromNativePath(scratch_.PathText()); }
  void UseProgramDirectory(const std::string& relative) {
    ASSERT_TRUE(InitDirectories(CRefString((Root() + relative).c_str())));
  }
  // The file in the program directory, as lines of plain text.
  void WriteProgramFile(const std::string& bytes) {
    ASSERT_TRUE(scratch_.WriteFile("program/Lorin.cfg", bytes));
  }

  CScratchDir scratch_;
  CRefString saved_[kRoleCount];
  std::string xdg_;
  bool hadXdg_ = false;
};

// All eight values differ, so swapped fields would be noticed. The negative ones, down to the
// 16-bit minimum -32768, test the sign handling.
CWindowPlacement Sample() {
  CWindowPlacement placement;
  placement.inflectionWidth = 420;
  placement.inflectionHeight = 310;
  placement.inflectionX = -8;
  placement.inflectionY = 1200;
  placement.dictionaryWidth = 640;
  placement.dictionaryHeight = 480;
  placement.dictionaryX = -1920;
  placement.dictionaryY = -32768;
  return placement;
}

// Only the user's file exists in this test, so the values must have travelled through it.
TEST_F(WindowPlacementTest, WrittenFileReadsBackTheSameEightValues) {
  const CWindowPlacement written = Sample();
  ASSERT_TRUE(written.Write());
  CWindowPlacement read;
  EXPECT_TRUE(read.Read());
  EXPECT_EQ(read, written);
}

TEST_F(WindowPlacementTest, TheFileGoesToTheUsersConfigurationNeverIntoTheProgramDirectory) {
  // Where the configuration directory comes from: XDG_CONFIG_HOME, else
  // the home's .config.
  struct SCase {
    const char* xdg;   // relative to the scratch root; null: unset
    const char* home;  // the same
    const char* written;
  };
  const SCase cases[] = {
      {"config", "home", "config/tivorenza/Lorin.cfg"},
      {nullptr, "home", "home/.config/tivorenza/Lorin.cfg"},
  };
  std::string home;
  // The flag separates an unset HOME from an empty one when the variable is put back after the
  // loop.
  const bool hadHome = PlatformGetEnv("HOME", home);
  for (const SCase& c : cases) {
    // A null pointer unsets the variable, which forces the second row onto the path below HOME.
    ASSERT_TRUE(PlatformSetEnv("XDG_CONFIG_HOME",
                               c.xdg == nullptr ? nullptr : (Root() + c.xdg).c_str()));
    ASSERT_TRUE(PlatformSetEnv("HOME", (Root() + c.home).c_str()));
    const CWindowPlacement written = Sample();
    EXPECT_TRUE(written.Write()) << c.written;
    EXPECT_TRUE(scratch_.Exists(c.written)) << c.written;
    EXPECT_EQ(GetPlacementUserPath(), CRefString((Root() + c.written).c_str()));
    // The program directory is writable here, so its staying empty is a decision of Write() and
    // not the result of a failed attempt.
    EXPECT_FALSE(scratch_.Exists("program/Lorin.cfg")) << c.written;
    CWindowPlacement read;
    EXPECT_TRUE(read.Read()) << c.written;
    EXPECT_EQ(read, written) << c.written;
  }
  (void)PlatformSetEnv("HOME", hadHome ? home.c_str() : nullptr);
}

TEST_F(WindowPlacementTest, EveryLineIsStoredInvertedWithAPlainLineEnd) {
  ASSERT_TRUE(Sample().Write());
  // The inversion covers the key, the numbers and the 'x' but stops before the line end, so the
  // file still splits into lines. The first byte, 'I' or 0x49, is stored as 0xB6.
  const std::string expected = Invert("INFL_WIN_SIZE:420x310") + "\r\n" +
                               Invert("INFL_WIN_POS:-8x1200") + "\r\n" +
                               Invert("DICT_WIN_SIZE:640x480") + "\r\n" +
                               Invert("DICT_WIN_POS:-1920x-32768") + "\r\n";
  EXPECT_EQ(scratch_.ReadFile("config/tivorenza/Lorin.cfg"), expected);
}

TEST_F(WindowPlacementTest, PlainAndInvertedLinesAreBothUnderstood) {
  // The form is recognised line by line: an inverted line may stand between plain ones, and blanks
  // around a line do not count.
  WriteProgramFile("DICT_WIN_SIZE:800x600\r\n" + Invert("DICT_WIN_POS:30x40") + "\r\n" +
                   "  INFL_WIN_SIZE:300x200  \r\n");
  CWindowPlacement read;
  ASSERT_TRUE(read.Read());
  EXPECT_EQ(read.dictionaryWidth, 800);
  EXPECT_EQ(read.dictionaryHeight, 600);
  EXPECT_EQ(read.dictionaryX, 30);
  EXPECT_EQ(read.dictionaryY, 40);
  EXPECT_EQ(read.inflectionWidth, 300);
  EXPECT_EQ(read.inflectionHeight, 200);
  EXPECT_TRUE(read.HasDictionarySize());
}

// One line for ParseLine with the dictionary position expected afterwards; 99 is the value set
// beforehand and marks a field that was left alone.
struct SLineCase {
  const char* line;
  bool understood;
  int16_t first;   // dictionary x
  int16_t second;  // dictionary y
};

// The text after the key is split at the 'x'. In "12abcx5" the first number stops at 'a' and gives
// 12, and the second still starts after the 'x' and gives 5.
TEST_F(WindowPlacementTest, LinesGiveTheirValuesOrAreRefused) {
  const SLineCase cases[] = {
      {"DICT_WIN_POS:12x34", true, 12, 34},
      {"DICT_WIN_POS:-12x+34", true, -12, 34},
      {"DICT_WIN_POS:77", true, 77, 0},              // no "x": the second value is 0
      {"DICT_WIN_POS:1 2x3 4", true, 12, 34},        // blanks inside numbers are skipped
      {"DICT_WIN_POS:12abcx5", true, 12, 5},         // garbage ends the number
      {"DICT_WIN_POS:x", true, 0, 0},
      {"DICT_WIN_POS:-32768x32767", true, -32768, 32767},
      {"DICT_WIN_POS:32768x5", false, 99, 99},       // outside 16 bits: refused, not cut
      {"DICT_WIN_POS:5x-32769", false, 99, 99},
      {"DICT_WIN_POS:70000x480", false, 99, 99},
      {"DICT_WIN_POS:99999999999999999999x1", false, 99, 99},
      {"dict_win_pos:1x2", false, 99, 99},           // keys compare exactly
      {"WINDOW:1x2", false, 99, 99},
  };
  for (const SLineCase& c : cases) {
    CWindowPlacement placement;
    placement.dictionaryX = 99;
    placement.dictionaryY = 99;
    // A refused line changes neither field, even if one half is valid: "5x-32769" leaves 99 and 99
    // and does not store the 5.
    EXPECT_EQ(placement.ParseLine(c.line), c.understood) << c.line;
    EXPECT_EQ(placement.dictionaryX, c.first) << c.line;
    EXPECT_EQ(placement.dictionaryY, c.second) << c.line;
  }
}

TEST_F(WindowPlacementTest, ASizeWithoutWidthIsNotSaved) {
  WriteProgramFile("DICT_WIN_SIZE:0x480\r\nINFL_WIN_SIZE:300x-1\r\n");
  CWindowPlacement read;
  ASSERT_TRUE(read.Read());
  // The line is accepted and its height stored; it is the question for a saved size that requires
  // both numbers to be positive. 0x480 fails by its width, 300x-1 by its height.
  EXPECT_EQ(read.dictionaryHeight, 480);
  EXPECT_FALSE(read.HasDictionarySize());
  EXPECT_FALSE(read.HasInflectionSize());
}

TEST_F(WindowPlacementTest, AnEmptyLineEndsTheReading) {
  // The middle line consists of blanks and still counts as empty, so the size after it is not
  // reached and the width stays 0.
  WriteProgramFile("DICT_WIN_POS:5x6\r\n   \r\nDICT_WIN_SIZE:800x600\r\n");
  CWindowPlacement read;
  ASSERT_TRUE(read.Read());
  EXPECT_EQ(read.dictionaryX, 5);
  EXPECT_EQ(read.dictionaryWidth, 0);
}

TEST_F(WindowPlacementTest, AMissingFileLeavesTheValuesAndSaysNothing) {
  CMessBoxRecorder boxes;
  CWindowPlacement read = Sample();
  // With no file the answer is false and the earlier values remain, unlike after a read error,
  // which resets them.
  EXPECT_FALSE(read.Read());
  EXPECT_EQ(read, Sample());
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(WindowPlacementTest, ADamagedFileGivesTheDefaults) {
  // Binary rubbish: nothing in it is a line of the file.
  WriteProgramFile(std::string("\x01\x9F\xFE garbage \xB0\xB1\r\n\x7F\x80", 18));
  CWindowPlacement read;
  // Reading succeeds because the file could be opened and read; none of its lines is understood,
  // so the object keeps the values it was constructed with.
  ASSERT_TRUE(read.Read());
  EXPECT_EQ(read, CWindowPlacement());
}

TEST_F(WindowPlacementTest, AFileThatCannotBeOpenedIsTakenForAMissingOne) {
  // A directory under the file's name exists but cannot be read as a file.
  ASSERT_TRUE(scratch_.MakeDirectory("program/Lorin.cfg"));
  CMessBoxRecorder boxes;
  CWindowPlacement read;
  EXPECT_FALSE(read.Read());
  EXPECT_EQ(read, CWindowPlacement());
  EXPECT_TRUE(boxes.Boxes().empty());
}

// Gives its lines, then fails as a disk would.
class CFailingStream : public CTextStream {
 public:
  explicit CFailingStream(std::vector<std::string> lines)
      : CTextStream("Lorin.cfg", false, false, true), lines_(std::move(lines)) {}
  // The stream claims to have more, so the reader goes on until ReadLine reports the error.
  bool IsAtEnd() override { return false; }
  void ReadLine(CRefString& line) override {
    if (next_ < lines_.size()) {
      line = lines_[next_++].c_str();
      return;
    }
    // The line is emptied as the error is set, so a reader has to check the error to tell this
    // from an ordinary empty line.
    line.Empty();
    SetError(1);
  }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

TEST_F(WindowPlacementTest, AReadErrorGivesTheDefaultsAndAMessage) {
  CMessBoxRecorder boxes;
  // Two good lines, one plain and one inverted, come before the failure on the third call.
  CFailingStream stream({"DICT_WIN_SIZE:800x600", Invert("DICT_WIN_POS:3x4")});
  CWindowPlacement read = Sample();
  EXPECT_FALSE(read.ReadStream(stream));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(ToUtf8(boxes.Boxes()[0].text), "Fehler beim Lesen der Options-Datei 'Lorin.cfg'");
  // Neither the sample's values nor the 800x600 and 3x4 already read survive: a partly read file
  // counts for nothing.
  EXPECT_EQ(read, CWindowPlacement());
}

TEST_F(WindowPlacementTest, AReadOnlyProgramDirectoryKeepsItsDefaultUntilTheUserHasAFile) {
  // A program "directory" that is a file: nothing can be created in it.
  ASSERT_TRUE(scratch_.WriteFile("blocked", "x"));
  // Reading and writing still work here because the user's file lies in the configuration
  // directory and not below the blocked path.
  UseProgramDirectory("blocked/");
  const CWindowPlacement written = Sample();
  ASSERT_TRUE(written.Write());
  CWindowPlacement read;
  EXPECT_TRUE(read.Read());
  EXPECT_EQ(read, written);

  // The installation's own file is a default: the user's file wins over
  // it, and writing leaves it as it was.
  UseProgramDirectory("program/");
  const std::string installed = "DICT_WIN_SIZE:800x600\r\n";
  WriteProgramFile(installed);
  CWindowPlacement user;
  EXPECT_TRUE(user.Read());
  EXPECT_EQ(user, written);
  // With the user's file gone, the next Read() has to fall back to the installation's file and its
  // width of 800.
  ASSERT_TRUE(std::filesystem::remove(scratch_.FilePath("config/tivorenza/Lorin.cfg")));
  CWindowPlacement fallback;
  EXPECT_TRUE(fallback.Read());
  EXPECT_EQ(fallback.dictionaryWidth, 800);
  ASSERT_TRUE(Sample().Write());
  EXPECT_EQ(scratch_.ReadFile("program/Lorin.cfg"), installed);
}

TEST_F(WindowPlacementTest, NowhereToWriteAnswersFalse) {
  // A configuration directory below a file, and none at all: a writable
  // program directory is not written in its place.
  ASSERT_TRUE(scratch_.WriteFile("blocked", "x"));
  // "blocked" is a plain file, so no directory can be created below it.
  ASSERT_TRUE(PlatformSetEnv("XDG_CONFIG_HOME", (Root() + "blocked/config").c_str()));
  EXPECT_FALSE(Sample().Write());
  std::string home;
  const bool hadHome = PlatformGetEnv("HOME", home);
  ASSERT_TRUE(PlatformSetEnv("XDG_CONFIG_HOME", nullptr));
  ASSERT_TRUE(PlatformSetEnv("HOME", nullptr));
  // With neither variable set there is no user path, and Write() has to answer false instead of
  // choosing another place.
  EXPECT_TRUE(GetPlacementUserPath().IsEmpty());
  EXPECT_FALSE(Sample().Write());
  (void)PlatformSetEnv("HOME", hadHome ? home.c_str() : nullptr);
  EXPECT_FALSE(scratch_.Exists("program/Lorin.cfg"));
}

TEST_F(WindowPlacementTest, KeyNamesAndInversion) {
  EXPECT_STREQ(CWindowPlacement::GetKeyName(1).GetText(), "INFL_WIN_SIZE:");
  EXPECT_STREQ(CWindowPlacement::GetKeyName(2).GetText(), "INFL_WIN_POS:");
  EXPECT_STREQ(CWindowPlacement::GetKeyName(3).GetText(), "DICT_WIN_SIZE:");
  EXPECT_STREQ(CWindowPlacement::GetKeyName(4).GetText(), "DICT_WIN_POS:");
  // Keys are numbered from 1 to 4; the numbers on either side give an empty name.
  EXPECT_TRUE(CWindowPlacement::GetKeyName(0).IsEmpty());
  EXPECT_TRUE(CWindowPlacement::GetKeyName(5).IsEmpty());
  CRefString line = "D";
  CWindowPlacement::InvertLineBytes(true, line);
  EXPECT_EQ(static_cast<uint8_t>(line.GetAt(0)), 0xBB);
  // With false the call leaves the line alone, so the byte stays 0xBB from the call before instead
  // of turning back into 'D'.
  CWindowPlacement::InvertLineBytes(false, line);
  EXPECT_EQ(static_cast<uint8_t>(line.GetAt(0)), 0xBB);
  CRefString empty;
  CWindowPlacement::InvertLineBytes(true, empty);
  EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace window_placement_test
