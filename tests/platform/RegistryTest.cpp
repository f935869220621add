/*
 * Checks how PlatformReadRegistryDefault finds the default value of a key in an ini-style settings
 * file. A table of cases drives one parameterized test, which writes the case's text to a scratch
 * file and compares both status and value. The separate tests cover what the table cannot: a
 * missing file, a file name in another case, and a key naming a folder outside Windows-1252. In
 * the failures tested, the output string comes back empty.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Path.h"
#include "support/ScratchDir.h"

namespace {

// The limit is exclusive: a value of 255 bytes fits and one of 256 is too long. It applies after
// conversion to Windows-1252, so 255 accented letters, 510 bytes in UTF-8, still fit.
constexpr uint32_t kCapacity = 256;
const char* const kKey = "LXAPI\\Servers\\C:/PROGRA~1/XYZ/tivorenza\\SharedPath";

struct SSettingsCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char* name;
  std::string file;
  ERegistryStatus status;
  std::string value;
};

class RegistryTest : public ::testing::TestWithParam<SSettingsCase> {
 protected:
  CScratchDir dir_;
};

TEST_P(RegistryTest, ReadsTheDefaultValueOfTheKey) {
  const SSettingsCase& c = GetParam();
  ASSERT_TRUE(dir_.WriteFile("registry.ini", c.file));
  // Starts non-empty, so a read that leaves the output untouched is noticed even where an empty
  // value is expected.
  std::string value = "left over";
  EXPECT_EQ(PlatformReadRegistryDefault(dir_.FilePathText("registry.ini"), kKey, kCapacity, value),
            c.status);
  EXPECT_EQ(value, c.value);
}

// Needed for text of more than one byte, such as a UTF-8 letter; the string constructor repeats
// only a single char.
std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

const std::string kSection = std::string("[") + kKey + "]\n";

// The first section that matches the key decides, even without a default value: a later section of
// the same name is not consulted, and the status is kRegistryNoValue, not kRegistryNoKey. Blanks
// around a value are dropped unless quotes enclose them, so "@=x y " gives "x y" and a quoted " x
// " keeps both blanks. Keys ignore case but tell slashes from backslashes.
INSTANTIATE_TEST_SUITE_P(
    Files, RegistryTest,
    ::testing::Values(
        SSettingsCase{"Plain", kSection + "@=C:\\SHARED\\\n", kRegistryOk, "C:\\SHARED\\"},
        SSettingsCase{"CrLfAndBlanksAround", "  " + std::string("[") + kKey + "]\t\r\n  @=x y \r\n",
                      kRegistryOk, "x y"},
        SSettingsCase{"QuotesKeepBlanks", kSection + "@=\" x \"\n", kRegistryOk, " x "},
        SSettingsCase{"EmptyValue", kSection + "@=\n", kRegistryOk, ""},
        SSettingsCase{"KeyComparesWithoutCase",
                      "[lxapi\\servers\\c:/progra~1/xyz/TIVORENZA\\sharedpath]\n@=v\n",
                      kRegistryOk, "v"},
        SSettingsCase{"SlashesAreNotBackslashes",
                      "[LXAPI/Servers/C:/PROGRA~1/XYZ/tivorenza/SharedPath]\n@=v\n",
                      kRegistryNoKey, ""},
        SSettingsCase{"NamedValuesAndCommentsAreSkipped",
                      kSection + "; note\n# note\nName=n\n@=v\n", kRegistryOk, "v"},
        SSettingsCase{"FirstSectionDecides", kSection + "Name=n\n" + kSection + "@=second\n",
                      kRegistryNoValue, ""},
        SSettingsCase{"FirstDefaultValueDecides", kSection + "@=first\n@=second\n", kRegistryOk,
                      "first"},
        SSettingsCase{"ValueOfAnotherKeyIsNotTaken",
                      "[LXAPI\\Servers\\other\\SharedPath]\n@=v\n" + kSection, kRegistryNoValue,
                      ""},
        SSettingsCase{"MissingKey", "[Other]\n@=v\n", kRegistryNoKey, ""},
        SSettingsCase{"EmptyFile", "", kRegistryNoKey, ""},
        SSettingsCase{"Utf8BecomesWindows1252", "\xEF\xBB\xBF" + kSection + "@=Caf\xC3\xA9\n",
                      kRegistryOk, "Caf\xE9"},
        SSettingsCase{"LongestValueThatFits", kSection + "@=" + std::string(255, 'a') + "\n",
                      kRegistryOk, std::string(255, 'a')},
        SSettingsCase{"ValueOf256BytesIsRefused", kSection + "@=" + std::string(256, 'a') + "\n",
                      kRegistryTooLong, ""},
        SSettingsCase{"LimitCountsWindows1252Bytes", kSection + "@=" + Repeat("\xC3\xA9", 255) + "\n",
                      kRegistryOk, std::string(255, '\xE9')}),
    [](const ::testing::TestParamInfo<SSettingsCase>& info) { return info.param.name; });

// An installation in a folder named in letters Windows-1252 lacks: the
// key the build wrote with the folder's bytes is the one the engine asks
// for in its spelling of them.
TEST(RegistryFileTest, AKeyNamingAFolderOutside1252IsFound) {
  CScratchDir dir;
  const std::string folder = "/home/\xC5\x81ukasz/\xD0\x94\xD0\xBE/";
  ASSERT_TRUE(dir.WriteFile("registry.ini", "[LXAPI\\Servers\\" + folder + "tivorenza\\SharedPath]\n@=v\n"));
  // The file holds the folder's UTF-8 bytes, the key their escaped spelling: C5 81 in the file is
  // 0x81 "C5" 0x81 "81" here. They match only if the reader converts the file's text by the same
  // rule as FromNativePath.
  const std::string key = "LXAPI\\Servers\\" + FromNativePath(folder) + "tivorenza\\SharedPath";
  std::string value;
  EXPECT_EQ(PlatformReadRegistryDefault(dir.FilePathText("registry.ini"), key, kCapacity, value), kRegistryOk);
  EXPECT_EQ(value, "v");
}

TEST(RegistryFileTest, MissingFileReadsNothing) {
  CScratchDir dir;
  std::string value = "left over";
  // A missing file has a status of its own, unlike an empty file, which reports a missing key.
  EXPECT_EQ(PlatformReadRegistryDefault(dir.FilePathText("registry.ini"), kKey, kCapacity, value),
            kRegistryNoFile);
  EXPECT_EQ(value, "");
}

TEST(RegistryFileTest, SettingsFileNameIsFoundWithoutRegardToCase) {
  CScratchDir dir;
  // The disk has other capitals than the name asked for below, so on a case-sensitive file system
  // a plain open would miss it.
  ASSERT_TRUE(dir.WriteFile("Registry.INI", kSection + "@=v\n"));
  std::string value;
  EXPECT_EQ(PlatformReadRegistryDefault(dir.FilePathText("registry.ini"), kKey, kCapacity, value),
            kRegistryOk);
  EXPECT_EQ(value, "v");
}

}  // namespace
