// The server and the process's single engine. Whether the engine exists is
// a fact of the whole process, and other tests of this program make it, so
// the tests that depend on it run in a fresh copy of the program (a death
// test in the re-executing style) and report mismatches on standard error.
#include "engine/EngineServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/strings/RefString.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "model/grammar/LanguageTable.h"
#include "support/EngineInstallation.h"
#include "support/RefStringText.h"

namespace engine_server_test {

std::string Narrow(const CWideString& wide) { return Text(CRefString::FromWide(wide)); }

// The server's class identifier with the two varying digits (characters 7
// and 8 of the text, after the brace) moved on by `step`.
std::string ServerGuidPlus(int step) {
  std::string guid = Narrow(GetEngineServer()->GetServerGuid());
  const int value = std::stoi(guid.substr(7, 2), nullptr, 16) + step;
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02x", value);
  guid.replace(7, 2, digits);
  return guid;
}

// Collects mismatches in the child and ends it: exit code 0 when there
// were none, else 1 with every mismatch on standard error.
class CChildCheck {
 public:
  template <typename A, typename B>
  void Equal(const A& actual, const B& expected, const std::string& what) {
    if (actual == expected) return;
    failures_ += what + ": mismatch\n";
  }
  void Text(const CWideString& actual, const std::string& expected, const std::string& what) {
    const std::string narrow = Narrow(actual);
    if (narrow == expected) return;
    failures_ += what + ": got '" + narrow + "', expected '" + expected + "'\n";
  }
  [[noreturn]] void Finish() const {
    std::fputs(failures_.c_str(), stderr);
    std::fflush(stderr);
    std::exit(failures_.empty() ? 0 : 1);
  }

 private:
  std::string failures_;
};

// In a fresh process: before GetTranslationEngine, the server answers
// without the engine and does not make it.
[[noreturn]] void CheckServerWithoutEngine() {
  CChildCheck check;
  CEngineServer& server = *GetEngineServer();
  check.Equal(PeekTranslationEngine(), static_cast<CTranslationEngine*>(nullptr), "engine");
  check.Text(server.GetEngineName(9), "", "engine name");
  check.Text(server.GetCopyrightText(9), "", "copyright");
  check.Text(server.GetVersionText(), "", "version");
  check.Equal(server.GetInterfaceLevel(), 0, "level");
  check.Equal(server.GetDirectionCount(), 0, "direction count");
  check.Text(server.GetDirectionProgramName(0), "", "program name");
  check.Text(server.GetDirectionVersionedName(0), "", "versioned name");
  check.Text(server.GetDirectionGuid(0), "", "direction guid");
  check.Equal(server.GetDirectionSource(0), -1, "source");
  check.Equal(server.GetDirectionTarget(0), -1, "target");
  check.Text(server.GetDirectionTitle(0, 9), "", "title");
  check.Text(server.GetServerName(), "Tivorenza", "server name");
  // Asking the server never made the engine.
  check.Equal(PeekTranslationEngine(), static_cast<CTranslationEngine*>(nullptr),
              "engine made");
  check.Finish();
}

// In a fresh process: the engine made over an installation of
// English-German and English-Spanish.
[[noreturn]] void CheckServerOverTwoPairs() {
  CChildCheck check;
  SEngineInstallationOptions options;
  options.pairs = {"EG", "ES"};
  const CEngineInstallation installation(options);
  if (!installation.IsValid()) {
    std::fputs(installation.GetError().c_str(), stderr);
    std::exit(2);
  }
  SetEngineProgramPath(installation.FileName("engine"));
  CTranslationEngine* engine = GetTranslationEngine(CWideString());
  check.Equal(engine != nullptr, true, "engine made");
  check.Equal(GetTranslationEngine(CWideString()), engine, "same engine");
  check.Equal(PeekTranslationEngine(), engine, "peek");
  CEngineServer& server = *GetEngineServer();
  check.Text(server.GetEngineName(7), "Tivorenza", "engine name");
  check.Text(server.GetVersionText(), "2.0.0, VC5.0, 0, 0", "version");
  check.Equal(server.GetInterfaceLevel(), 2, "level");
  // English-Spanish, then English-German: forward, reverse each.
  check.Equal(server.GetDirectionCount(), 4, "direction count");
  const struct {
    int source;
    int target;
    const char* program;
    int guidStep;
  } directions[] = {
      {9, 10, "Tivorenza.English.Spanish", 1},
      {10, 9, "Tivorenza.Spanish.English", 2},
      {9, 7, "Tivorenza.English.German", 5},
      {7, 9, "Tivorenza.German.English", 6},
  };
  for (int d = 0; d < 4; ++d) {
    const std::string at = " of direction " + std::to_string(d);
    check.Equal(server.GetDirectionSource(d), directions[d].source, "source" + at);
    check.Equal(server.GetDirectionTarget(d), directions[d].target, "target" + at);
    check.Text(server.GetDirectionProgramName(d), directions[d].program, "program" + at);
    check.Text(server.GetDirectionVersionedName(d),
               std::string(directions[d].program) + ".1", "versioned" + at);
    check.Text(server.GetDirectionGuid(d), ServerGuidPlus(directions[d].guidStep),
               "guid" + at);
  }
  check.Text(server.GetDirectionTitle(3, 7), "Deutsch/Englisch", "German title");
  check.Text(server.GetDirectionTitle(0, 9), "English/Spanish", "English title");
  // An index at the direction count is bad.
  for (int bad : {-1, 4}) {
    const std::string at = " of bad index " + std::to_string(bad);
    check.Text(server.GetDirectionProgramName(bad), "", "program" + at);
    check.Text(server.GetDirectionVersionedName(bad), "", "versioned" + at);
    check.Text(server.GetDirectionGuid(bad), "", "guid" + at);
    check.Equal(server.GetDirectionSource(bad), -1, "source" + at);
    check.Text(server.GetDirectionTitle(bad, 9), "/", "title" + at);
  }
  check.Finish();
}

class EngineServerTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EngineServerTest, ServerNamesAndIdentifierNeedNoEngine) {
  CEngineServer& server = *GetEngineServer();
  EXPECT_EQ(Narrow(server.GetServerName()), "Tivorenza");
  EXPECT_EQ(Narrow(server.GetServerVersionedName()), "Tivorenza.1");
  const std::string guid = Narrow(server.GetServerGuid());
  ASSERT_EQ(guid.size(), 38u);
  EXPECT_EQ(guid.front(), '{');
  EXPECT_EQ(guid.back(), '}');
  for (size_t i : {9u, 14u, 19u, 24u}) EXPECT_EQ(guid[i], '-') << i;
  EXPECT_EQ(GetEngineServer(), &server);
}

TEST_F(EngineServerTest, WithoutEngineEveryEngineSlotAnswersEmpty) {
  EXPECT_EXIT(CheckServerWithoutEngine(), ::testing::ExitedWithCode(0), "");
}

TEST_F(EngineServerTest, ServerListsTheDirectionsOfTheEngine) {
  EXPECT_EXIT(CheckServerOverTwoPairs(), ::testing::ExitedWithCode(0), "");
}

}  // namespace engine_server_test
