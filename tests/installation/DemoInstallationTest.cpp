// The demo installation as the engine sees it: an engine started from
// build/demo loads every language pair and lists all 30 directions, every
// main dictionary opens, the option files offer the options the
// translation pass reads, named in the six interface languages, and common
// words are read first as the frequent words they mostly are. Skipped,
// with the reason, while the installation is incomplete.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "base/files/FileRoles.h"
#include "base/strings/RefString.h"
#include "base/files/TextTableFile.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/options/OptionSet.h"
#include "engine/TranslationEngine.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "support/RecordingMessageHook.h"
#include "platform/Text.h"
#include "support/RefStringText.h"

namespace {

constexpr char kLetters[] = "ESGFIP";

// The files every direction needs; the first one missing, or empty.
std::string FirstMissingFile() {
  const std::filesystem::path demo(WB_DEMO_DIR);
  for (const char* name : {"VXWIN.MNU", "zuna.txt", "engine.cfg", "registry.ini"}) {
    if (!std::filesystem::exists(demo / name)) return name;
  }
  for (const char s : std::string(kLetters)) {
    for (const char t : std::string(kLetters)) {
      if (s == t) continue;
      const std::string letters{s, t};
      for (const std::string& name : {letters + "GEN.IDD", letters + ".bop"}) {
        if (!std::filesystem::exists(demo / name)) return name;
      }
    }
  }
  return std::string();
}

class DemoInstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = FirstMissingFile();
    if (!missing.empty()) {
      GTEST_SKIP() << "the demo installation is not built (" << WB_DEMO_DIR << missing
                   << " is missing): build the target demo";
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

  CRecordingMessageHook messages_;
  std::unique_ptr<CTranslationEngine> engine_;
};

TEST_F(DemoInstallationTest, TheEngineStartedFromTheDemoListsThirtyDirections) {
  // The program is taken to live in the installation, as the workbench does.
  SetEngineProgramPath(CRefString(WB_DEMO_DIR "workbench"));
  engine_ = std::make_unique<CTranslationEngine>();
  engine_->Initialize(CWideString());
  ASSERT_EQ(engine_->GetDirectionCount(), 30) << testing::PrintToString(messages_.Messages());
  std::set<std::pair<int32_t, int32_t>> directions;
  for (int32_t d = 0; d < engine_->GetDirectionCount(); ++d) {
    directions.emplace(engine_->GetDirectionSource(d), engine_->GetDirectionTarget(d));
  }
  for (const char s : std::string(kLetters)) {
    for (const char t : std::string(kLetters)) {
      if (s == t) continue;
      const int32_t source = LanguageIdToLangId(LanguageIdFromLetter(s));
      const int32_t target = LanguageIdToLangId(LanguageIdFromLetter(t));
      EXPECT_EQ(directions.count({source, target}), 1u) << s << t;
    }
  }
}

TEST_F(DemoInstallationTest, EveryMainDictionaryOpensWithItsCoreWords) {
  // A word of each source language that its core dictionary holds.
  const std::pair<char, const char*> coreWords[] = {{'E', "THE"}, {'S', "DE"},   {'G', "ZU"},
                                                    {'F', "L'"},  {'I', "GLIW"}, {'P', "EM"}};
  for (const auto& [s, key] : coreWords) {
    for (const char t : std::string(kLetters)) {
      if (s == t) continue;
      const std::string base = std::string(WB_DEMO_DIR) + s + t + "GEN";
      const int32_t source = LanguageIdFromLetter(s);
      const int32_t target = LanguageIdFromLetter(t);
      CDict700Table table(source, target, CRefString(base.c_str()));
      ASSERT_EQ(table.TakeStatus(), 0) << base;
      CEntryWordHandle entry = NewEntryWord(source, target);
      EXPECT_TRUE(table.FindEntry(key, entry)) << base << " " << key;
      EXPECT_GT(table.GetEntryCount(), 0) << base;
    }
  }
}

TEST_F(DemoInstallationTest, OptionFilesOfferTheOptionsOfTheTranslationPass) {
  for (const char s : std::string(kLetters)) {
    for (const char t : std::string(kLetters)) {
      if (s == t) continue;
      const std::string name = std::string{s, t} + ".bop";
      const COptionSetRef options{CRefString(name.c_str())};
      ASSERT_EQ(options.GetStatus(), 0) << name;
      ASSERT_EQ(options.GetOptionCount(), 4) << name;
      for (const char* option : {"Author Gender", "Audience", "Address", "Unfound Word Marker"}) {
        const int32_t index = options.FindOption(option, kLanguageEnglish);
        ASSERT_GE(index, 0) << name << " " << option;
        EXPECT_GT(options.GetValueCount(index), 0) << name << " " << option;
        // Named in each interface language, not by falling back to English.
        std::set<std::string> names;
        for (int32_t language = kLanguageEnglish; language <= kLanguagePortuguese; ++language) {
          names.insert(Text(options.GetOptionName(index, language)));
        }
        EXPECT_GE(names.size(), 5u) << name << " " << option;
      }
      const int32_t marker = options.FindOption("Unfound Word Marker", kLanguageEnglish);
      EXPECT_EQ(Text(options.GetValueName(marker, 0, kLanguageEnglish)), "None") << name;
      EXPECT_EQ(Text(options.GetValueName(marker, 1, kLanguageEnglish)), "*") << name;
      EXPECT_EQ(Text(options.GetValueName(marker, 2, kLanguageEnglish)), "[]") << name;
    }
  }
}

// A common word and the lemma its first reading must have: the frequent
// word, not an accidental form of a rare one, nor nothing.
struct SCommonWord {
  char source;
  const char* word;   // UTF-8
  const char* lemma;  // UTF-8
};

constexpr SCommonWord kCommonWords[] = {
    // A form of an auxiliary before a rare verb's regular form.
    {'I', "sono", "essere"},
    // The old spelling with ß.
    {'G', "muß", "müssen"},
    // Plurals and forms of the word lists' classes.
    {'G', "Wölfe", "Wolf"},
    {'G', "Wände", "Wand"},
    {'G', "Dächer", "Dach"},
    {'S', "suele", "soler"},
    // A form of an adjective or noun before another headword's verb form.
    {'S', "llena", "lleno"},
    {'S', "limpia", "limpio"},
    {'I', "ultimi", "ultimo"},
};

TEST_F(DemoInstallationTest, CommonWordsAreReadFirstAsTheFrequentWord) {
  if (!WB_FREEDICT_IMPORTED) {
    GTEST_SKIP() << "the FreeDict import did not run in this build (WB_IMPORT_FREEDICT=OFF): "
                    "the rare words these readings compete with are not there";
  }
  SetEngineProgramPath(CRefString(WB_DEMO_DIR "workbench"));
  engine_ = std::make_unique<CTranslationEngine>();
  engine_->Initialize(CWideString());
  for (const SCommonWord& c : kCommonWords) {
    const int32_t source = LanguageIdToLangId(LanguageIdFromLetter(c.source));
    const int32_t target = LanguageIdToLangId(LanguageIdFromLetter(c.source == 'E' ? 'G' : 'E'));
    const int32_t session = engine_->OpenSession();
    ASSERT_GE(session, 0);
    engine_->SetSessionDirection(session, engine_->FindDirection(source, target));
    const CTransWordArray words = engine_->AnalyseToken(
        session, CWideString::FromText(Utf8ToWin1252(c.word).c_str()));
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0) << c.word;
    ASSERT_GE(words.GetCount(), 1u) << c.word;
    ASSERT_GE(words.GetAt(0).GetCount(), 1u) << c.word;
    const CRefString lemma = words.GetAt(0).GetSourceReading(1).GetEntryText();
    EXPECT_EQ(Win1252ToUtf8(Text(lemma)), c.lemma) << c.word;
    engine_->CloseSession(session);
  }
}

}  // namespace
