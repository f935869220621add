/*
 * Tests the directory that lists a server's language directions, using a fake server whose answers
 * reveal what was asked. Filters, minimum level and interface language are set on the directory;
 * reading the pair count or a pair then works from a list computed from the server and kept until
 * a setting changes. Names come from the server in the interface language. The directory is given
 * a plain pointer, so the tests declare the server first and it outlives the directory. The last
 * tests cover release and the interface language taken from the locale.
 */
#include "engine/EngineDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/EngineServer.h"
#include "platform/Environment.h"

namespace engine_directory_test {

// Keeps the low byte of each character, which is enough for the plain ASCII texts of the fake
// server.
std::string Narrow(const CWideString& text) {
  std::string out;
  for (const char16_t* c = text.GetBuffer(); *c != 0; ++c) out += static_cast<char>(*c);
  return out;
}

CWideString Wide(const std::string& text) { return CWideString::FromText(text.c_str()); }

// A server of chosen directions whose names show the language they were
// asked in.
class CFakeServer : public CEngineServerInterface {
 public:
  // The default level of 2 lies between the levels the filter test asks for, so a minimum of 2
  // still passes and 3 does not.
  explicit CFakeServer(std::vector<std::pair<int, int>> directions, int level = 2)
      : directions_(std::move(directions)), level_(level) {}

  // Counts instead of deleting, because the tests keep the server on the stack.
  void Release() override { ++releases; }
  CWideString GetEngineName(int ui) override { return Wide("engine/" + std::to_string(ui)); }
  CWideString GetCopyrightText(int ui) override { return Wide("rights/" + std::to_string(ui)); }
  CWideString GetVersionText() override { return Wide("1.0"); }
  int GetInterfaceLevel() override { return level_; }
  int GetDirectionCount() override {
    // The directory asks for the count when it computes its list, so this counter shows whether a
    // list was computed again.
    ++countQueries;
    return static_cast<int>(directions_.size());
  }
  CWideString GetDirectionProgramName(int) override { return CWideString(); }
  CWideString GetDirectionVersionedName(int) override { return CWideString(); }
  CWideString GetDirectionGuid(int) override { return CWideString(); }
  CWideString GetServerName() override { return CWideString(); }
  CWideString GetServerVersionedName() override { return CWideString(); }
  CWideString GetServerGuid() override { return CWideString(); }
  // at() throws on a bad index, so a directory that passes on a position outside the server's
  // range fails the test instead of reading stray memory.
  int GetDirectionSource(int d) override { return directions_.at(static_cast<size_t>(d)).first; }
  int GetDirectionTarget(int d) override { return directions_.at(static_cast<size_t>(d)).second; }
  // Holds the server's own direction number as well as the language: "2/7" is direction 2 asked in
  // language 7.
  CWideString GetDirectionTitle(int d, int ui) override {
    return Wide(std::to_string(d) + "/" + std::to_string(ui));
  }

  int releases = 0;
  int countQueries = 0;

 private:
  std::vector<std::pair<int, int>> directions_;
  int level_;
};

// Two pairs as the engine lists them: English-Spanish, English-German.
std::vector<std::pair<int, int>> TwoPairs() { return {{9, 10}, {10, 9}, {9, 7}, {7, 9}}; }

// Packs each pair into one number, source * 100 + target: English-Spanish (9, 10) gives 910 and
// its reverse 1009. This is unambiguous as long as targets stay below 100.
std::vector<int> Listed(CEngineDirectory& directory) {
  std::vector<int> sources;
  for (int i = 0; i < directory.GetPairCount(0); ++i) {
    sources.push_back(directory.GetPairSource(0, i) * 100 + directory.GetPairTarget(0, i));
  }
  return sources;
}

TEST(EngineDirectoryTest, AFreshDirectoryListsEveryDirectionOfTheServer) {
  CFakeServer server(TwoPairs());
  CEngineDirectory directory(&server);
  EXPECT_EQ(directory.GetMinimumLevel(), 1);
  EXPECT_EQ(directory.GetEngineCount(), 1);
  EXPECT_EQ(Listed(directory), (std::vector<int>{910, 1009, 907, 709}));
  EXPECT_EQ(Narrow(directory.GetEngineVersion(5)), "1.0") << "the engine argument is ignored";
  EXPECT_EQ(directory.GetEngineLevel(0), 2);
}

TEST(EngineDirectoryTest, FiltersKeepTheMatchingDirectionsInServerOrder) {
  struct SCase {
    int source;
    int target;
    int level;
    std::vector<int> listed;
  };
  // A filter of 0 lets any language through. Of a full language identifier the low ten bits count,
  // the primary language: 0x0409 gives 9 and 0x0C0A gives 10.
  const SCase cases[] = {
      {0x0409, 0, 1, {910, 907}},  // English (United States) is English
      {0, 0x0C0A, 1, {910}},       // Spanish (modern sort) is Spanish
      {7, 9, 1, {709}},
      {0x0410, 0, 1, {}},  // Italian: no such direction
      {0, 0, 2, {910, 1009, 907, 709}},
      {0, 0, 3, {}},  // above the server's level
      {9, 0, -5, {910, 907}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " " + std::to_string(c.target) + " " +
                 std::to_string(c.level));
    CFakeServer server(TwoPairs());
    CEngineDirectory directory(&server);
    directory.SetSourceFilter(c.source);
    directory.SetTargetFilter(c.target);
    directory.SetMinimumLevel(c.level);
    EXPECT_EQ(Listed(directory), c.listed);
    // The engine itself disappears from the count when no direction passes the filters.
    EXPECT_EQ(directory.GetEngineCount(), c.listed.empty() ? 0 : 1);
    directory.ResetFilter();
    EXPECT_EQ(directory.GetPairCount(0), 4) << "reset: level 1, no filters";
  }
}

TEST(EngineDirectoryTest, APositionOutsideTheListAnswersTheEmptyItem) {
  CFakeServer server(TwoPairs());
  CEngineDirectory directory(&server);
  // Leaves one of the server's four directions, so positions 1 and 2 exist on the server but not
  // in the list, and must not show through.
  directory.SetSourceFilter(10);
  ASSERT_EQ(directory.GetPairCount(0), 1);
  for (int i : {1, 2, 30, 1000, -1}) {
    EXPECT_EQ(directory.GetPairSource(0, i), 0) << i;
    EXPECT_EQ(directory.GetPairTarget(0, i), 0) << i;
    EXPECT_EQ(Narrow(directory.GetPairName(0, i)), "") << i;
  }
  EXPECT_EQ(directory.GetPairSource(0, 0), 10);
}

TEST(EngineDirectoryTest, AServerWithMoreThanThirtyDirectionsFillsTheListAndNoMore) {
  std::vector<std::pair<int, int>> many;
  // The targets run from 100 to 139, so a target tells its position: the last one listed, at
  // position 29, is 129.
  for (int d = 0; d < 40; ++d) many.emplace_back(9, 100 + d);
  CFakeServer server(many);
  CEngineDirectory directory(&server);
  ASSERT_EQ(directory.GetPairCount(0), 30);
  EXPECT_EQ(directory.GetPairTarget(0, 29), 129);
  EXPECT_EQ(directory.GetPairTarget(0, 30), 0);
  EXPECT_EQ(directory.GetSourceFilter(), 0) << "the fields behind the list are untouched";
  // The mask keeps the bits above the primary language. They must be zero, as an entry written
  // past the list could have changed this field.
  EXPECT_EQ(directory.GetUiLanguage() & ~0x3FF, 0);
}

TEST(EngineDirectoryTest, TheInterfaceLanguageNamesEverythingAndRecomputesTheList) {
  CFakeServer server(TwoPairs());
  CEngineDirectory directory(&server);
  directory.SetUiLanguage(0x0407);  // German (Germany)
  EXPECT_EQ(Narrow(directory.GetEngineName(0)), "engine/7");
  EXPECT_EQ(Narrow(directory.GetEngineCopyright(0)), "rights/7");
  EXPECT_EQ(Narrow(directory.GetPairName(0, 2)), "2/7");
  // Taken after GetPairName has already filled the list, so the next call should add no query.
  const int queries = server.countQueries;
  (void)directory.GetPairCount(0);
  EXPECT_EQ(server.countQueries, queries) << "a filled list is not computed again";
  directory.SetUiLanguage(12);
  EXPECT_EQ(Narrow(directory.GetPairName(0, 2)), "2/12");
  // Changing the language discards the list, and the next read computes it once, with a single
  // count query.
  EXPECT_EQ(server.countQueries, queries + 1);
}

TEST(EngineDirectoryTest, ReleaseReleasesTheServerAndEndsTheDirectory) {
  CFakeServer server(TwoPairs());
  // Made with new because Release ends the directory: the test does not delete it and must not use
  // it afterwards. The server's counter can still be read.
  auto* directory = new CEngineDirectory(&server);
  CEngineDirectoryInterface* face = directory;
  face->Release();
  EXPECT_EQ(server.releases, 1);
}

// Sets the locale variables for one test and puts them back after it.
class CLocaleVariables {
 public:
  CLocaleVariables() {
    for (const char* name : kNames) {
      std::string value;
      // Stores whether the variable was set along with its value, since an unset variable and an
      // empty one must be restored differently.
      saved_.emplace_back(PlatformGetEnv(name, value), value);
    }
  }
  ~CLocaleVariables() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      PlatformSetEnv(kNames[i], saved_[i].first ? saved_[i].second.c_str() : nullptr);
    }
  }
  void Set(const char* all, const char* messages, const char* lang) {
    PlatformSetEnv("LC_ALL", all);
    PlatformSetEnv("LC_MESSAGES", messages);
    PlatformSetEnv("LANG", lang);
  }

 private:
  // The destructor pairs names and saved values by index, so both must keep this order.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<bool, std::string>> saved_;
};

TEST(EngineDirectoryTest, TheDefaultInterfaceLanguageComesFromTheLocale) {
  struct SCase {
    const char* all;
    const char* messages;
    const char* lang;
    int langId;
  };
  // LC_ALL wins over LC_MESSAGES, and that over LANG. An empty LC_ALL is passed over, so the es_ES
  // case gives 10. The C locale, Japanese and no locale at all give English, 9.
  const SCase cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", 7}, {nullptr, nullptr, "pt_BR", 22},
      {"fr_FR", nullptr, "de_DE", 12},      {nullptr, "it_IT", "de_DE", 16},
      {"", nullptr, "es_ES", 10},           {nullptr, nullptr, "C", 9},
      {nullptr, nullptr, "ja_JP", 9},       {nullptr, nullptr, nullptr, 9},
  };
  // Declared outside the loop so that the original variables are saved before the first case and
  // put back after the last, even if an expectation fails.
  CLocaleVariables variables;
  for (const SCase& c : cases) {
    variables.Set(c.all, c.messages, c.lang);
    EXPECT_EQ(GetUserDefaultLanguageId(), c.langId) << (c.lang != nullptr ? c.lang : "none");
    CFakeServer server(TwoPairs());
    // No language is set on this directory, so it must have taken the default by itself.
    EXPECT_EQ(CEngineDirectory(&server).GetUiLanguage(), c.langId);
  }
}

}  // namespace engine_directory_test
