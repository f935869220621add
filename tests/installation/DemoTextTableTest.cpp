// The demo installation's text table names the grammar in both interface
// languages the workbench runs in. The workbench keeps attributes by their
// internal names and shows them in the session's interface language: it
// finds an attribute's place in the engine's list under one language and
// reads the name at that place under the other, with English standing for
// the internal names. So every English attribute text must be the internal
// name, every German one must exist and be unique within its list, and
// every part of speech named in English must be named in German too.
// Skipped, with the reason, while the installation is not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/strings/RefString.h"
#include "base/files/TextTableFile.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace {

constexpr int32_t kEnglishColumn = 9;
constexpr int32_t kGermanColumn = 7;
// What the text table answers for a row its column lacks.
constexpr char kMissingText[] = "***";

bool IsNamed(const std::string& text) { return !text.empty() && text != kMissingText; }

class DemoTextTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path demo(WB_DEMO_DIR);
    for (const char* name : {"VXWIN.MNU", "engine.cfg", "registry.ini"}) {
      if (!std::filesystem::exists(demo / name)) {
        GTEST_SKIP() << "the demo installation is not built (" << WB_DEMO_DIR << name
                     << " is missing): build the target demo";
      }
    }
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    SetDirectoryQ(CRefString(WB_DEMO_DIR));
    SetSharedDirectory(CRefString());
  }
  void TearDown() override {
    engine_.reset();
    SetEngineProgramPath(CRefString());
    TheTextTable().Close();
    ReleaseFileLayer();
  }

  // An engine started from the installation, as the workbench starts it.
  void StartEngine() {
    SetEngineProgramPath(CRefString(WB_DEMO_DIR "workbench"));
    engine_ = std::make_unique<CTranslationEngine>();
    engine_->Initialize(CWideString());
    ASSERT_GT(engine_->GetDirectionCount(), 0) << testing::PrintToString(messages_.Messages());
  }

  int32_t OpenDirection(int32_t direction) {
    const int32_t session = engine_->OpenSession();
    EXPECT_GE(session, 0);
    if (session >= 0) engine_->SetSessionDirection(session, direction);
    return session;
  }

  // The display names the engine lists for the part of speech in `langId`.
  std::vector<std::string> AttributeNames(int32_t session, uint8_t partOfSpeech, int32_t langId) {
    engine_->SetSessionUiLanguage(session, langId);
    std::vector<std::string> names;
    const int32_t count = engine_->GetAttributeCount(session, partOfSpeech);
    for (int32_t i = 0; i < count; ++i) {
      names.push_back(Text(engine_->GetAttributeInfo(session, partOfSpeech, i).displayName));
    }
    return names;
  }

  CRecordingMessageHook messages_;
  std::unique_ptr<CTranslationEngine> engine_;
};

TEST_F(DemoTextTableTest, EveryAttributeTextIsItsInternalNameInEnglishAndHasAGermanName) {
  ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
  uint32_t named = 0;
  for (uint32_t i = 1; i <= kLastListedAttributeRow; ++i) {
    const CAttributeInfo& row = GetAttributeInfo(i);
    if (row.textId == 0) continue;  // never listed, so never named
    ++named;
    EXPECT_EQ(Text(GetTableText(row.textId, kEnglishColumn)), Text(row.name))
        << "text row " << row.textId;
    EXPECT_TRUE(IsNamed(Text(GetTableText(row.textId, kGermanColumn))))
        << Text(row.name) << ", text row " << row.textId;
  }
  EXPECT_GT(named, 100u);
}

TEST_F(DemoTextTableTest, EveryPartOfSpeechNamedInEnglishIsNamedInGerman) {
  ASSERT_NO_FATAL_FAILURE(StartEngine());
  const int32_t session = OpenDirection(0);
  ASSERT_GE(session, 0);
  uint32_t named = 0;
  for (uint8_t code = kPosNoun; code <= kPosNote; ++code) {
    engine_->SetSessionUiLanguage(session, kEnglishColumn);
    const CStringPair english = engine_->GetPartOfSpeechName(session, code);
    if (!IsNamed(Text(english.GetFirst()))) continue;
    ++named;
    engine_->SetSessionUiLanguage(session, kGermanColumn);
    const CStringPair german = engine_->GetPartOfSpeechName(session, code);
    EXPECT_TRUE(IsNamed(Text(german.GetFirst()))) << Text(english.GetFirst());
    EXPECT_TRUE(IsNamed(Text(german.GetSecond()))) << Text(english.GetFirst());
  }
  EXPECT_EQ(named, 21u);

  // The inflection window's list, from code 0 on, is German throughout.
  engine_->SetSessionUiLanguage(session, 0x0407);
  const CRefStringArray list = engine_->GetPartOfSpeechNames(session);
  ASSERT_EQ(list.GetCount(), 21u);
  for (uint32_t code = 0; code < list.GetCount(); ++code) {
    EXPECT_TRUE(IsNamed(Text(list.GetAt(code)))) << code;
  }
  EXPECT_EQ(Text(list.GetAt(kPosNoun)), "Substantiv");
  EXPECT_EQ(Text(list.GetAt(kPosPreposition)), "Pr\xE4position");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// The workbench's two translations, as the attribute dialog makes them, in
// every direction and for every part of speech: a German name leads to one
// place in the list, and the English name at that place is an internal name
// of the part of speech.
TEST_F(DemoTextTableTest, GermanAttributeNamesLeadBackToInternalNamesInEveryDirection) {
  ASSERT_NO_FATAL_FAILURE(StartEngine());
  uint32_t checked = 0;
  for (int32_t direction = 0; direction < engine_->GetDirectionCount(); ++direction) {
    const int32_t session = OpenDirection(direction);
    ASSERT_GE(session, 0);
    for (uint8_t code = kPosNoun; code <= kPosNote; ++code) {
      const std::vector<std::string> english = AttributeNames(session, code, kEnglishColumn);
      const std::vector<std::string> german = AttributeNames(session, code, kGermanColumn);
      ASSERT_EQ(english.size(), german.size()) << direction << " " << int(code);
      for (size_t i = 0; i < english.size(); ++i) {
        ++checked;
        const std::string where = std::to_string(direction) + "/" + std::to_string(code) + ": ";
        EXPECT_NE(FindAttributeMask(CRefString(english[i].c_str()), code), 0u)
            << where << english[i] << " is no internal name";
        ASSERT_TRUE(IsNamed(german[i])) << where << english[i];
        size_t first = 0;
        while (german[first] != german[i]) ++first;
        EXPECT_EQ(first, i) << where << german[i] << " names " << english[first] << " and "
                            << english[i];
      }
    }
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0) << direction;
    engine_->CloseSession(session);
  }
  EXPECT_GT(checked, 0u);
}

}  // namespace
