/*
 * Checks how a server's settings are read from registry.ini and how its key path is formed. The
 * first tests call the name helpers directly. The fixture's tests write a section for one server
 * and value into the scratch directory, then read it through ReadServerRegistryValue. The section
 * spells the server with forward slashes while the reader is given backslashes, so a successful
 * read depends on the conversion. WriteSettings must therefore run before any read that expects a
 * value.
 */
#include "engine/configuration/RegistryValues.h"

#include <gtest/gtest.h>

#include <string>

#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace registry_values_test {

std::string Narrow(const CWideString& wide) { return Text(CRefString::FromWide(wide)); }

TEST(RegistryServerNameTest, BackslashesBecomeForwardSlashes) {
  const struct {
    std::string server;
    std::string expected;
  } cases[] = {
      {"C:\\PROGRA~1\\XYZ\\tivorenza", "C:/PROGRA~1/XYZ/tivorenza"},
      {"/opt/xyz/tivorenza", "/opt/xyz/tivorenza"},
      {"\\\\", "//"},
      {std::string(255, '\\'), std::string(255, '/')},
      // Longer than 255 characters: refused, never cut.
      {std::string(256, 'a'), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(ToRegistryServerName(c.server.c_str())), c.expected) << c.server.size();
  }
}

TEST(RegistryServerNameTest, KeyPathKeepsBackslashesAroundTheServerName) {
  // Only the server part is converted. The backslashes that remain separate the key levels, so the
  // server name stays a single level.
  EXPECT_EQ(Text(MakeServerRegistryKey("C:\\PROGRA~1\\XYZ\\tivorenza", "SharedPath")),
            "LXAPI\\Servers\\C:/PROGRA~1/XYZ/tivorenza\\SharedPath");
  // A refused server name empties the whole key, rather than leaving a path with a blank level in
  // it.
  EXPECT_EQ(Text(MakeServerRegistryKey(std::string(256, 'a').c_str(), "SharedPath")), "");
}

// The installation: the scratch directory is the program directory, and
// its registry.ini names the server of that directory.
class RegistryValuesTest : public CFileLayerTest {
 protected:
  // The server name the configuration uses: the program directory, a
  // backslash and "tivorenza".
  std::string ServerText() const { return root_.substr(0, root_.size() - 1) + "\\tivorenza"; }
  CWideString Server() const { return CRefString(ServerText().c_str()).ToWide(); }
  // The value name is the last level of the section, and the value itself is stored under "@". A
  // failed ASSERT_TRUE here ends only this helper, not the calling test.
  void WriteSettings(const std::string& valueName, const std::string& value) {
    std::string server = ServerText();
    for (char& c : server) {
      if (c == '\\') c = '/';
    }
    ASSERT_TRUE(scratch_.WriteFile(
        "registry.ini", "[LXAPI\\Servers\\" + server + "\\" + valueName + "]\r\n@=" + value + "\r\n"));
  }
};

TEST_F(RegistryValuesTest, ReadsTheValueOfTheInstallationsServer) {
  WriteSettings("SharedPath", "C:\\SHARED\\");
  EXPECT_EQ(Narrow(ReadServerRegistryValue(Server(), CWideString::FromText("SharedPath"))),
            "C:\\SHARED\\");
  EXPECT_EQ(Narrow(ReadServerRegistryValue(Server(), CWideString::FromText("DictionaryOrder"))),
            "");
}

TEST_F(RegistryValuesTest, ValueOf256BytesOrMoreReadsAsEmpty) {
  // The lengths straddle the limit: 255 characters come back whole, while 256 give an empty string
  // and not the first 255.
  for (const size_t length : {254u, 255u, 256u, 300u}) {
    WriteSettings("DictionaryOrder", std::string(length, 'x'));
    const std::string value =
        Narrow(ReadServerRegistryValue(Server(), CWideString::FromText("DictionaryOrder")));
    EXPECT_EQ(value.size(), length < 256 ? length : 0u) << length;
  }
}

TEST_F(RegistryValuesTest, MissingSettingsOrKeyReadsAsEmpty) {
  const CWideString name = CWideString::FromText("SharedPath");
  // Nothing has been written yet, so this read has no settings to find. The later read has
  // settings, but for another server.
  EXPECT_EQ(Narrow(ReadServerRegistryValue(Server(), name)), "");
  WriteSettings("SharedPath", "x");
  EXPECT_EQ(Narrow(ReadServerRegistryValue(CWideString::FromText("C:\\OTHER\\tivorenza"), name)),
            "");
}

TEST_F(RegistryValuesTest, WideCharactersOfTheNamesAreNarrowedToDots) {
  WriteSettings("Shared.Path", "narrowed");
  // 0x2022 does not fit in one byte and becomes a dot, which is why the section above is named
  // "Shared.Path".
  const char16_t wideName[] = {u'S', u'h', u'a', u'r', u'e', u'd', 0x2022, u'P', u'a', u't', u'h', 0};
  EXPECT_EQ(Narrow(ReadServerRegistryValue(Server(), CWideString::FromWideText(wideName))),
            "narrowed");
}

TEST_F(RegistryValuesTest, OverlongServerNameIsRefused) {
  const std::string server(300, 'a');
  // The section is named after the first 255 characters, so a reader that cut the name would
  // return "cut".
  ASSERT_TRUE(scratch_.WriteFile("registry.ini", "[LXAPI\\Servers\\" + server.substr(0, 255) +
                                                     "\\SharedPath]\r\n@=cut\r\n"));
  EXPECT_EQ(Narrow(ReadServerRegistryValue(CRefString(server.c_str()).ToWide(),
                                           CWideString::FromText("SharedPath"))),
            "");
}

}  // namespace registry_values_test
