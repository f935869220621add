/*
 * Tests how the first line of engine.cfg becomes engine settings. The early tests call the
 * splitter directly with a word table of their own; the fixture tests write engine.cfg into a
 * scratch program directory, run Configure, and then compare the stored values, the directory
 * roles, directory Q and the messages reported on the way. Roles and directory Q are read through
 * free functions, outside the command line object, so the fixture sets its starting state before
 * each test. The program path has to be set before Configure, because engine.cfg is looked for
 * beside the program.
 */
#include "engine/configuration/EngineCommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "support/FileLayerTest.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace {

// Callers append a name directly, as in CurrentDirectory() + "dict/", so the text must already end
// in a separator. EXPECT_TRUE is used because the fatal ASSERT macros cannot stand in a function
// that returns a value.
std::string CurrentDirectory() {
  std::string directory;
  EXPECT_TRUE(PlatformGetCurrentDirectory(directory));
  return directory;
}

// Compared as part of one whole message text, so the order of the names and the ", " between them
// matter as much as the names.
const std::string kValidSwitches =
    "DEVELOP, ADVANCED, ZUNA, LOG, BACKGROUND, LOCALIZED, BTREE, LIVE, TIVORENZA, AUTOMATION, "
    "EMBEDDING";

TEST(EngineSwitchNamesTest, NamesFollowTheValueIndices) {
  EXPECT_STREQ(GetEngineSwitchName(kEngineDevelop), "DEVELOP");
  EXPECT_STREQ(GetEngineSwitchName(kEngineLocalized), "LOCALIZED");
  EXPECT_STREQ(GetEngineSwitchName(kEngineBtree), "BTREE");
  EXPECT_STREQ(GetEngineSwitchName(kEngineLive), "LIVE");
  EXPECT_STREQ(GetEngineSwitchName(kEngineEmbedding), "EMBEDDING");
  // The count is the first index past the table and must answer null. EXPECT_EQ is used since
  // there is no text to compare.
  EXPECT_EQ(GetEngineSwitchName(kEngineSwitchNameCount), nullptr);
}

TEST(EngineProgramDirectoryTest, DirectoryPartEndsInTheSeparatorItUses) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/opt/xyz/engine", "/opt/xyz/"},
      {"C:\\PROGRA~1\\XYZ\\LORIN.EXE", "C:\\PROGRA~1\\XYZ\\"},
      {"\"C:\\XYZ\\LORIN.EXE\"", "C:\\XYZ\\"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(GetEngineProgramDirectory(c.path)), c.expected) << c.path;
  }
}

TEST(EngineConfigLineTest, SplitsAtRunsOfBlanksOnly) {
  const struct {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"/btree live", {"/btree", "live"}},
      {"  -D    c:\\dict  ", {"-D", "c:\\dict"}},
      // A tab is part of a word; tabs around the line are not.
      {"/btree\tlive q", {"/btree\tlive", "q"}},
      {"\t-Q dir \t", {"-Q", "dir"}},
      // Quotes keep a word's blanks and are dropped.
      {"-Q \"/my dicts/\" live", {"-Q", "/my dicts/", "live"}},
      {"-Q \"\"", {"-Q", ""}},
      {"-Q \"/open quote", {"-Q", "/open quote"}},
  };
  for (const auto& c : cases) {
    CRefString words[kEngineWordTableSize];
    const int32_t count = CEngineCommandLine::SplitConfigLine(c.line.c_str(), words);
    // Slot 0 is counted but stays empty, and the words start at slot 1, so n words give n + 1:
    // "/btree live" gives 3. The assertion is fatal so that a wrong count does not lead on to
    // comparing unrelated slots.
    ASSERT_EQ(count, static_cast<int32_t>(c.words.size() + 1)) << c.line;
    EXPECT_EQ(Text(words[0]), "");
    for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(Text(words[i + 1]), c.words[i]);
  }
}

TEST(EngineConfigLineTest, WordsBeyondTheTableAreIgnored) {
  std::string line;
  for (int i = 1; i <= 30; ++i) line += "w" + std::to_string(i) + " ";
  // One slot more than the splitter may use: the guard behind the table shows whether a word was
  // written past its end.
  CRefString words[kEngineWordTableSize + 1];
  words[kEngineWordTableSize] = "guard";
  const int32_t count = CEngineCommandLine::SplitConfigLine(line.c_str(), words);
  // Thirty words would count as 31 with slot 0, but the count stops at the table size, so a caller
  // can use it as a loop bound. The last word kept is w18, in slot 18.
  EXPECT_EQ(count, static_cast<int32_t>(kEngineWordTableSize));
  EXPECT_EQ(Text(words[1]), "w1");
  EXPECT_EQ(Text(words[kEngineConfigWordLimit]), "w18");
  EXPECT_EQ(Text(words[kEngineWordTableSize]), "guard");
}

// The four leading blanks must go before the cut. If the line were cut first, they would use up
// four of the 255 characters and leave 248 of the long word instead of 252.
TEST(EngineConfigLineTest, LongLineIsCutAt255AfterTrimming) {
  const std::string word(300, 'x');
  CRefString words[kEngineWordTableSize];
  ASSERT_EQ(CEngineCommandLine::SplitConfigLine(("    /q " + word).c_str(), words), 3);
  EXPECT_EQ(Text(words[1]), "/q");
  // 255 characters: "/q", the blank, and 252 of the word.
  EXPECT_EQ(Text(words[2]), std::string(252, 'x'));
}

// Configure from an engine.cfg in a scratch program directory.
class EngineCommandLineTest : public CFileLayerTest {
 protected:
  // The base set-up runs first because Name and root_ depend on the scratch directory. Directory Q
  // outlives a single command line object, so it is emptied here; otherwise the stray word test
  // could see the value of an earlier test.
  void SetUp() override {
    CFileLayerTest::SetUp();
    SetDirectoryQ(CRefString());
    SetEngineProgramPath(Name("engine"));
  }
  // Undoes SetUp in reverse order, so the program path no longer names the scratch directory when
  // the base class tears down.
  void TearDown() override {
    SetEngineProgramPath(CRefString());
    CFileLayerTest::TearDown();
  }

  // Writes the first line and configures; answers Configure's result.
  bool ConfigureWith(const std::string& line) {
    // The second line consists of words that are no switches, so reading it would show up as
    // messages or a changed result. A failed write is reported without ending the helper, which
    // must return a value.
    EXPECT_TRUE(scratch_.WriteFile("engine.cfg", line + "\r\nsecond line is never read\r\n"));
    return commandLine_.Configure();
  }
  std::string Value(uint8_t index) const { return Text(commandLine_.GetValue(index)); }

  // GoogleTest builds a new fixture object for each test, so the message list and the values start
  // fresh. Command lines that a test makes itself report to this same hook.
  CRecordingMessageHook messages_;
  CEngineCommandLine commandLine_;
};

TEST_F(EngineCommandLineTest, MissingFileLeavesTheDefaults) {
  // A missing engine.cfg is no error: Configure answers true and the dictionary directory and the
  // data role fall back to the program directory.
  EXPECT_TRUE(commandLine_.Configure());
  EXPECT_EQ(Value(kEngineProgramDirectory), root_);
  EXPECT_EQ(Value(kEngineDictionaryDirectory), root_);
  EXPECT_EQ(Text(GetRoleDirectory(kRoleProgram)), root_);
  EXPECT_EQ(Text(GetRoleDirectory(kRoleData)), root_);
  // Directory Q is kept in upper case, unlike the values. The expected text goes through GetUpper
  // too, so both sides follow the same case rules.
  EXPECT_EQ(Text(GetDirectoryQ()), Text(CRefString(root_.c_str()).GetUpper()));
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_FALSE(commandLine_.TakeFailed());
}

TEST_F(EngineCommandLineTest, NamedSwitchesStoreTByTheirIndex) {
  const struct {
    std::string line;
    std::vector<uint8_t> set;
  } cases[] = {
      {"/btree live", {kEngineBtree, kEngineLive}},
      {"-Develop ZUNA /log", {kEngineDevelop, kEngineZuna, kEngineLog}},
      {"localized /EMBEDDING tivorenza", {kEngineLocalized, kEngineEmbedding, kEngineTivorenza}},
  };
  for (const auto& c : cases) {
    // A new object for each case, so that a "T" stored by the previous line cannot pass for one of
    // this line.
    CEngineCommandLine commandLine;
    ASSERT_TRUE(scratch_.WriteFile("engine.cfg", c.line + "\r\n"));
    EXPECT_TRUE(commandLine.Configure()) << c.line;
    // Walks over the whole index range, not just the named switches, so a switch stored under a
    // wrong index fails twice: once where it is missing and once where it appears.
    for (uint8_t i = 0; i < kEngineSwitchNameCount; ++i) {
      const bool expected = std::find(c.set.begin(), c.set.end(), i) != c.set.end();
      // The unary plus turns the uint8_t into an int; streamed as it is, it would print as a
      // character.
      EXPECT_EQ(Text(commandLine.GetValue(i)), expected ? "T" : "") << c.line << " value " << +i;
    }
  }
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(EngineCommandLineTest, LetterSwitchesSetTheDirectoryRoles) {
  // The paths go into the line unquoted, so the scratch directory's own path must not contain a
  // blank, which would split it into two words.
  const std::string data = root_ + "data";
  const std::string second = root_ + "second";
  const std::string dictionaries = root_ + "dict";
  // The letters work with '/', '-' or nothing in front.
  EXPECT_TRUE(ConfigureWith("/a " + data + " d " + second + " -Q " + dictionaries));
  // The data values stay as written, without a closing separator, while the dictionary value and
  // the roles get one: a value of ".../data" becomes the role ".../data/".
  EXPECT_EQ(Value(kEngineDataDirectory), data);
  EXPECT_EQ(Value(kEngineSecondDataDirectory), second);
  EXPECT_EQ(Value(kEngineDictionaryDirectory), dictionaries + "/");
  EXPECT_EQ(Text(GetRoleDirectory(kRoleProgram)), root_);
  EXPECT_EQ(Text(GetRoleDirectory(kRoleData)), data + "/");
  EXPECT_EQ(Text(GetRoleDirectory(kRoleSecondData)), second + "/");
  EXPECT_EQ(Text(GetDirectoryQ()), Text(CRefString((dictionaries + "/").c_str()).GetUpper()));
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(EngineCommandLineTest, FirstLineIsReadWhateverItsLineEnd) {
  // A directory with a blank in its name, as an editor on any system
  // leaves the file: no value may keep a line end.
  const std::string dictionaries = root_ + "my dicts/";
  // The blanks after the closing quote stand between the directory and the line end, so trimming
  // has to cope with both together.
  const std::string line = "  -Q \"" + dictionaries + "\"  ";
  for (const std::string ending : {"\n", "\r\n", "\nsecond\n", ""}) {
    CEngineCommandLine commandLine;
    ASSERT_TRUE(scratch_.WriteFile("engine.cfg", line + ending));
    EXPECT_TRUE(commandLine.Configure());
    // The directory already ends in '/', and the value must equal it exactly: no second separator
    // is added.
    EXPECT_EQ(Text(commandLine.GetValue(kEngineDictionaryDirectory)), dictionaries)
        << testing::PrintToString(ending);
  }
  EXPECT_TRUE(messages_.Messages().empty());
}

// The build writes a directory into engine.cfg as the system's bytes (a
// home folder in any letters): the engine finds that directory again. A
// line in Windows-1252 (no UTF-8) still spells its directory as it did.
TEST_F(EngineCommandLineTest, ADirectoryTheBuildWroteIsFoundWhateverItsLetters) {
  const struct {
    std::string written;  // below the scratch directory, as the file holds it
    std::string native;   // the directory on disk
  } cases[] = {
      {"\xC5\x81ukasz/j\xC3\xBCrgen", "\xC5\x81ukasz/j\xC3\xBCrgen"},
      {"\xD0\x94\xD0\xBE \xE6\x9D\xB1", "\xD0\x94\xD0\xBE \xE6\x9D\xB1"},
      {"j\xFCrgen", "j\xC3\xBCrgen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.native);
    ASSERT_TRUE(scratch_.MakeDirectory(c.native));
    CEngineCommandLine commandLine;
    ASSERT_TRUE(scratch_.WriteFile("engine.cfg", "-Q \"" + scratch_.PathText() + c.written + "\"\n"));
    EXPECT_TRUE(commandLine.Configure());
    const std::string value = Text(commandLine.GetValue(kEngineDictionaryDirectory));
    // The value may hold the name in other bytes than the disk does, so it is compared after
    // ToNativePath. In the last case the file has the single byte FC where the directory's name
    // has the two bytes C3 BC.
    EXPECT_EQ(ToNativePath(value), scratch_.PathText() + c.native + "/");
    // Directory Q is in upper case, yet it must lead back to the directory as it is spelled on
    // disk.
    EXPECT_EQ(ToNativePath(Text(GetDirectoryQ())), scratch_.PathText() + c.native + "/");
  }
  EXPECT_TRUE(messages_.Messages().empty());
}

// A drive letter makes the path absolute, so no current directory is put in front. The role's
// closing separator follows the path's own kind, here a backslash.
TEST_F(EngineCommandLineTest, DriveLetterPathsAreKeptAsGiven) {
  EXPECT_TRUE(ConfigureWith("-D c:\\Dict"));
  EXPECT_EQ(Value(kEngineSecondDataDirectory), "c:\\Dict");
  EXPECT_EQ(Text(GetRoleDirectory(kRoleSecondData)), "c:\\Dict\\");
}

// Directories that have no switch of their own follow the moved program directory, not the place
// where engine.cfg was found.
TEST_F(EngineCommandLineTest, SwitchPMovesTheProgramDirectory) {
  const std::string program = root_ + "elsewhere";
  EXPECT_TRUE(ConfigureWith("p " + program));
  EXPECT_EQ(Value(kEngineProgramDirectory), program);
  EXPECT_EQ(Value(kEngineDictionaryDirectory), program + "/");
  EXPECT_EQ(Text(GetRoleDirectory(kRoleProgram)), program + "/");
  EXPECT_EQ(Text(GetRoleDirectory(kRoleData)), program + "/");
}

// The base is the current directory of the process, not the program directory.
TEST_F(EngineCommandLineTest, RelativePathsAreMadeAbsolute) {
  EXPECT_TRUE(ConfigureWith("Q dict"));
  EXPECT_EQ(Value(kEngineDictionaryDirectory), CurrentDirectory() + "dict/");
}

TEST_F(EngineCommandLineTest, ImportSwitchTakesAPairCode) {
  // The switch takes two words, so "/in/texts" is used up as its value and not read as a switch
  // despite the leading slash. The pair code is stored in upper case.
  EXPECT_TRUE(ConfigureWith("/I /in/texts fs"));
  EXPECT_EQ(Value(kEngineImportPath), "/in/texts");
  EXPECT_EQ(Value(kEngineImportPair), "FS");
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(EngineCommandLineTest, ImportSwitchWithoutPairDefaultsToEnglishSpanish) {
  EXPECT_TRUE(ConfigureWith("/I /in/texts"));
  EXPECT_EQ(Value(kEngineImportPath), "/in/texts");
  EXPECT_EQ(Value(kEngineImportPair), "ES");
  EXPECT_EQ(messages_.Messages(),
            std::vector<std::string>{
                "Missing language-specifier for /I switch. Defaulting to English->Spanish..."});
}

TEST_F(EngineCommandLineTest, LetterWithoutValueIsReportedAndIgnored) {
  // Q is the last word, so nothing is left to be its value. This is reported, but Configure still
  // succeeds and the default stays.
  EXPECT_TRUE(ConfigureWith("Q"));
  EXPECT_EQ(messages_.Messages(), std::vector<std::string>{"Missing parameter for Q"});
  EXPECT_EQ(Value(kEngineDictionaryDirectory), root_);
}

TEST_F(EngineCommandLineTest, UnknownLetterIsReportedAndParsingGoesOn) {
  // An unknown letter takes no value with it: "live" after it is still read as a switch.
  EXPECT_TRUE(ConfigureWith("/z live"));
  EXPECT_EQ(messages_.Messages(), std::vector<std::string>{"Unrecognized parameter: Z"});
  EXPECT_EQ(Value(kEngineLive), "T");
}

TEST_F(EngineCommandLineTest, UnknownFirstWordIsKeptAsAPath) {
  EXPECT_TRUE(ConfigureWith("/xyz live"));
  EXPECT_EQ(messages_.Messages(),
            std::vector<std::string>{"Unrecognized command line switch: 'XYZ' !\n\nValid switches "
                                     "are: \n" +
                                     kValidSwitches});
  // The kept path is the word without its slash, in upper case and made absolute. Being the first
  // word is what makes the difference: further back, the same word stops the parsing.
  EXPECT_EQ(Value(kEngineFirstWordPath), CurrentDirectory() + "XYZ");
  EXPECT_EQ(Value(kEngineLive), "T");
}

TEST_F(EngineCommandLineTest, StrayWordStopsParsingBeforeTheRolesAreSet) {
  const std::string dictionaries = root_ + "dict";
  EXPECT_FALSE(ConfigureWith("-a " + root_ + "data /xyz q " + dictionaries + " live"));
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].rfind("Unrecognized command line switch: 'XYZ' !", 0), 0u);
  // Nothing after the stray word, and none of the directory set-up.
  EXPECT_EQ(Value(kEngineLive), "");
  EXPECT_EQ(Value(kEngineDictionaryDirectory), "");
  EXPECT_EQ(Value(kEngineFirstWordPath), "");
  // The -a switch came before the stray word, but the roles are set after parsing, so the data
  // role still answers the program directory.
  EXPECT_EQ(Text(GetRoleDirectory(kRoleData)), root_);
  EXPECT_EQ(Text(GetDirectoryQ()), "");
  // A stray word without '/' stops the parsing silently.
  messages_.Clear();
  CEngineCommandLine other;
  ASSERT_TRUE(scratch_.WriteFile("engine.cfg", "live stray btree\r\n"));
  EXPECT_FALSE(other.Configure());
  EXPECT_TRUE(messages_.Messages().empty());
  // Switches read before the stray word keep their values even though Configure answers false.
  EXPECT_EQ(Text(other.GetValue(kEngineLive)), "T");
  EXPECT_EQ(Text(other.GetValue(kEngineBtree)), "");
}

// The tab does not separate words, so the line is a single unknown first word and takes the path
// route, tab included.
TEST_F(EngineCommandLineTest, TabMakesOneUnknownWord) {
  EXPECT_TRUE(ConfigureWith("/btree\tlive"));
  EXPECT_EQ(Value(kEngineBtree), "");
  EXPECT_EQ(Value(kEngineLive), "");
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(Value(kEngineFirstWordPath), CurrentDirectory() + "BTREE\tLIVE");
}

TEST_F(EngineCommandLineTest, WordsAfterTheEighteenthAreIgnored) {
  // Seventeen switches, then /q as the eighteenth word: its directory is the
  // nineteenth word, which the table cannot hold, so /q has no value.
  std::string line;
  for (int i = 0; i < 17; ++i) line += "live ";
  line += "/q " + root_ + "dict btree";
  EXPECT_TRUE(ConfigureWith(line));
  EXPECT_EQ(messages_.Messages(), std::vector<std::string>{"Missing parameter for Q"});
  EXPECT_EQ(Value(kEngineDictionaryDirectory), root_);
  EXPECT_EQ(Value(kEngineBtree), "");
  EXPECT_EQ(Value(kEngineLive), "T");
}

TEST_F(EngineCommandLineTest, OverlongLineIsCutBeforeItIsSplit) {
  // The directory runs past character 255 of the line: what is left of it
  // is the value, and the word after it is gone.
  const std::string tail(400, 'd');
  const std::string line = "/q " + root_ + tail + " btree";
  EXPECT_TRUE(ConfigureWith(line));
  // Skips the three characters of "/q " and takes the rest up to the line limit, 252 characters.
  // The closing separator is added after the cut, so it does not count towards the limit.
  const std::string kept = line.substr(3, kEngineConfigLineLength - 3);
  EXPECT_EQ(Value(kEngineDictionaryDirectory), kept + "/");
  EXPECT_EQ(Value(kEngineBtree), "");
}

}  // namespace
