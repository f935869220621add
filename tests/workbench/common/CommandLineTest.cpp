/*
 * Checks how CCommandLine::Parse turns argument lists into stored values, messages and directory
 * roles. The main test runs a table of cases: Arguments() puts a program path in front of the
 * words, Parse works on the list, and the outcome is read back through GetValue, a recording
 * message hook and GetRoleDirectory. The directory roles are process-wide, so the fixture saves
 * them before a test and restores them afterwards. The remaining tests cover the default pair
 * code, a program directory derived from the program path, the character set of process arguments,
 * and the developer mode.
 */
#include "workbench/common/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "platform/Environment.h"
#include "support/RecordingMessageHook.h"
#include "workbench/common/Messages.h"
#include "workbench/common/StringIds.h"

namespace command_line_test {

// Keeps the file layer's directory roles and puts them back after a test.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int role = 0; role < kRoleCount; ++role) saved_[role] = GetRoleDirectory(role);
    // The table test expects Parse to leave an existing program directory alone, so there has to
    // be one; a fixed path stands in when none was set.
    if (saved_[kRoleProgram].IsEmpty()) {
      ASSERT_TRUE(InitDirectories("/wb-program/"));
    }
    programDirectory_ = GetRoleDirectory(kRoleProgram);
    ASSERT_TRUE(PlatformGetCurrentDirectory(cwd_));
  }
  void TearDown() override {
    (void)InitDirectories(saved_[kRoleProgram]);
    // These roles are restored after InitDirectories, so the saved values win over anything that
    // call does to them.
    SetDirectoryA(saved_[kRoleData]);
    SetDirectoryD(saved_[kRoleSecondData]);
    SetDirectoryQ(saved_[kRoleDictionary]);
    SetSharedDirectory(saved_[kRoleShared]);
  }

  // A value the parser made absolute: "@name" stands for the current
  // directory followed by the name.
  std::string Expand(const std::string& text) const {
    // No separator is inserted: with "/w/" as cwd_, "@MyData/" becomes "/w/MyData/". The empty
    // check comes first because text[0] is compared next.
    return !text.empty() && text[0] == '@' ? cwd_ + text.substr(1) : text;
  }

  CRefString saved_[kRoleCount];
  CRefString programDirectory_;
  std::string cwd_;
};

std::vector<CRefString> Arguments(const std::vector<std::string>& words) {
  // Element 0 is the program path, as in argv, so the count handed to Parse is the number of words
  // plus one.
  std::vector<CRefString> arguments{CRefString("/opt/lorin/lorin")};
  for (const std::string& word : words) arguments.emplace_back(word.c_str());
  return arguments;
}

std::string Text(EStringId id) { return GetResString(id).GetText(); }

// One row of the table. Value indexes that a row does not list are not checked, while the messages
// have to match completely, so an empty hookMessages means silence.
struct SCommandCase {
  std::vector<std::string> words;
  bool accepted;
  std::vector<std::pair<uint8_t, std::string>> values;  // index, value ("@" = current directory)
  std::vector<std::string> hookMessages;
  std::string role1;  // "" = unchanged
  std::string role2;  // "" = unchanged
};

// Acceptance and messages are independent results. "/xyz" alone is reported as unknown yet
// accepted and kept as the first word, while the same word after "/develop" is reported and
// refused. An option at the end of the list without its value is reported but still accepted.
TEST_F(CommandLineTest, ArgumentListsGiveTheirValuesMessagesAndDirectories) {
  const std::string unknown = Text(kStrUnknownParameter);
  const std::string missing = Text(kStrOptionWithoutValue);
  // The four blank entries between LOCALIZED and NOGLOBE belong to the expected text; the message
  // shows the list with its gaps.
  const std::string list = "DEVELOP, ADVANCED, LOG, BACKGROUND, LOCALIZED,  ,  ,  ,  , NOGLOBE, INHOUSE";
  const std::vector<SCommandCase> cases = {
      {{"/develop"}, true, {{kCommandDevelop, "T"}}, {}, "", ""},
      {{"-DEVELOP"}, true, {{kCommandDevelop, "T"}}, {}, "", ""},
      {{"develop"}, true, {{kCommandDevelop, "T"}}, {}, "", ""},
      {{"/Advanced", "/log", "/NOGLOBE", "-inhouse"},
       true,
       {{kCommandAdvanced, "T"}, {kCommandLog, "T"}, {kCommandNoGlobe, "T"}, {kCommandInHouse, "T"}},
       {},
       "",
       ""},
      // Named switches never turn into directories.
      {{"/BACKGROUND", "/LOCALIZED"},
       true,
       {{kCommandBackground, "T"}, {kCommandLocalized, "T"}, {kCommandSecondData, ""},
        {kCommandProgramDirectory, ""}},
       {},
       "",
       ""},
      {{"/LOCALIZED", "/d", "/data/second"},
       true,
       {{kCommandLocalized, "T"}, {kCommandSecondData, "/data/second"}},
       {},
       "",
       "/data/second/"},
      // Only the option is upper-cased; the directory keeps its case.
      {{"a", "MyData"}, true, {{kCommandData, "@MyData"}}, {}, "@MyData/", ""},
      {{"/P", "/x/Prog"}, true, {{kCommandProgramDirectory, "/x/Prog"}}, {}, "", ""},
      {{"/I", "/imp/words.txt", "ge"},
       true,
       {{kCommandImportPath, "/imp/words.txt"}, {kCommandImportPair, "GE"}},
       {},
       "",
       ""},
      {{"/Q", "notes.txt"}, false, {{kCommandFirstWord, ""}}, {}, "", ""},
      {{"q"}, true, {}, {missing + "Q"}, "", ""},
      {{"/a"}, true, {{kCommandData, ""}}, {missing + "A"}, "", ""},
      {{" ", "xx"}, false, {}, {unknown + " "}, "", ""},
      {{" "}, true, {}, {missing + " "}, "", ""},
      {{"/k", "xx"}, false, {}, {unknown + "K"}, "", ""},
      {{"notes.txt"}, true, {{kCommandFirstWord, "@NOTES.TXT"}}, {}, "", ""},
      {{"one", "two"}, false, {{kCommandFirstWord, "@ONE"}}, {}, "", ""},
      {{"/xyz"}, true, {{kCommandFirstWord, "@XYZ"}}, {unknown + "XYZ !\n" + list}, "", ""},
      {{"/develop", "/xyz"}, false, {{kCommandDevelop, "T"}}, {unknown + "XYZ !\n" + list}, "", ""},
      // A stray word stops the parsing before the directories are set.
      {{"a", "/data/one", "d", "/data/two", "one", "two"},
       false,
       {{kCommandData, "/data/one"}, {kCommandSecondData, "/data/two"}},
       {},
       "",
       ""},
      {{"a", "/data/one", "d", "/data/two"},
       true,
       {{kCommandData, "/data/one"}, {kCommandSecondData, "/data/two"}},
       {},
       "/data/one/",
       "/data/two/"},
  };
  for (const SCommandCase& c : cases) {
    std::string label;
    for (const std::string& word : c.words) label += "[" + word + "]";
    SCOPED_TRACE(label);
    // Marker directories, set anew for every row because the roles outlive the loop body. An empty
    // role1 or role2 is checked against them, which proves that Parse did not touch the role.
    SetDirectoryA("/before/a/");
    SetDirectoryD("/before/d/");
    const std::vector<CRefString> arguments = Arguments(c.words);
    // The hook must exist before Parse runs, and a new one per row keeps the messages of earlier
    // rows out of the comparison.
    CRecordingMessageHook hook;
    CCommandLine line;
    EXPECT_EQ(line.Parse(static_cast<int32_t>(arguments.size()), arguments.data()), c.accepted);
    for (const auto& [index, value] : c.values) {
      EXPECT_EQ(std::string(line.GetValue(index).GetText()), Expand(value)) << "value " << int(index);
    }
    EXPECT_EQ(hook.Messages(), c.hookMessages);
    // The role ends in a slash although the stored value does not: "/data/one" is kept as the
    // value and "/data/one/" becomes the directory.
    EXPECT_EQ(std::string(GetRoleDirectory(kRoleData).GetText()),
              c.role1.empty() ? "/before/a/" : Expand(c.role1));
    EXPECT_EQ(std::string(GetRoleDirectory(kRoleSecondData).GetText()),
              c.role2.empty() ? "/before/d/" : Expand(c.role2));
    EXPECT_FALSE(line.IsFailed());
    // The program directory was set up already: the parser leaves it.
    EXPECT_EQ(GetRoleDirectory(kRoleProgram), programDirectory_);
  }
}

// A missing pair code is no failure: Parse still answers true, keeps the path, fills in "ES" and
// shows one message box.
TEST_F(CommandLineTest, ImportWithoutPairCodeTellsTheUserAndTakesEs) {
  CMessBoxRecorder boxes;
  const std::vector<CRefString> arguments = Arguments({"/I", "/imp/words.txt"});
  CCommandLine line;
  EXPECT_TRUE(line.Parse(static_cast<int32_t>(arguments.size()), arguments.data()));
  EXPECT_STREQ(line.GetValue(kCommandImportPath).GetText(), "/imp/words.txt");
  EXPECT_STREQ(line.GetValue(kCommandImportPair).GetText(), "ES");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, GetResString(kStrPairCodeMissing));
}

TEST_F(CommandLineTest, UnknownParameterMessageHasItsGermanText) {
  // The text ends in a colon and a blank because the parameter follows it directly, as in unknown
  // + "K" in the table above.
  EXPECT_EQ(ToUtf8(GetResString(kStrUnknownParameter)), "Unbekannter Befehlszeilenparameter: ");
  EXPECT_EQ(ToUtf8(GetCommandSwitchList()),
            "DEVELOP, ADVANCED, LOG, BACKGROUND, LOCALIZED,  ,  ,  ,  , NOGLOBE, INHOUSE");
}

TEST_F(CommandLineTest, WithoutProgramDirectoryTheProgramPathSetsItUp) {
  // Undoes what SetUp ensured, so that Parse finds no program directory; TearDown brings the saved
  // one back.
  ASSERT_TRUE(InitDirectories(""));
  ASSERT_TRUE(GetProgramDirectory().IsEmpty());
  const std::vector<CRefString> arguments = Arguments({});
  CCommandLine line;
  EXPECT_TRUE(line.Parse(static_cast<int32_t>(arguments.size()), arguments.data()));
  // The last component of "/opt/lorin/lorin" is cut off and the slash kept, and the same text is
  // stored as the command line's value.
  EXPECT_STREQ(GetProgramDirectory().GetText(), "/opt/lorin/");
  EXPECT_STREQ(line.GetValue(kCommandProgramDirectory).GetText(), "/opt/lorin/");
  EXPECT_FALSE(line.TakeFailed());
}

TEST_F(CommandLineTest, ProcessArgumentsArriveAsWindows1252) {
  // This passes plain C strings instead of CRefString. The two UTF-8 bytes C3 A4 have to arrive as
  // the single byte E4.
  const char* argv[] = {"/opt/lorin/lorin", "/I", "/imp/\xC3\xA4rger.txt", "ge"};
  CCommandLine line;
  EXPECT_TRUE(line.Parse(4, argv));
  EXPECT_STREQ(line.GetValue(kCommandImportPath).GetText(), "/imp/\xE4rger.txt");
}

TEST_F(CommandLineTest, DeveloperModeFollowsThePublishedCommandLine) {
  EXPECT_FALSE(IsDeveloperMode());
  const std::vector<CRefString> arguments = Arguments({"/develop"});
  CCommandLine line;
  ASSERT_TRUE(line.Parse(static_cast<int32_t>(arguments.size()), arguments.data()));
  {
    // The scope holds a pointer to line, so line is declared outside the block and outlives it.
    const CCommandLineScope scope(&line);
    EXPECT_TRUE(IsDeveloperMode());
    {
      // An explicit mode takes precedence over the published command line, and its end brings the
      // command line's answer back.
      const CDeveloperModeScope off(false);
      EXPECT_FALSE(IsDeveloperMode());
    }
    EXPECT_TRUE(IsDeveloperMode());
  }
  EXPECT_FALSE(IsDeveloperMode());
  // The explicit mode also works with no command line published.
  const CDeveloperModeScope on(true);
  EXPECT_TRUE(IsDeveloperMode());
}

}  // namespace command_line_test
