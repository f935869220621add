// The engine over a user dictionary that another process holds: a release
// that cannot tidy away its placeholder says so through the session status
// and still frees the entry, and a translation reads the user's committed
// entries while the other process keeps the dictionary's file lock over a
// change of its own. The child is forked before this process's engine
// starts: a forked child shares the open lock files of its parent's data
// manager, and with them the parent's locks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "compiler/driver/RuleTextCompilerService.h"
#include "engine/TranslationEngine.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/rules/CtreeRuleBase.h"
#include "support/ChildOutcome.h"
#include "support/EditorEntries.h"
#include "support/InstalledEngineTest.h"
#include "support/RefStringText.h"

namespace user_dictionary_engine_process_test {

using Strings = std::vector<std::string>;

constexpr int32_t kEnglish = 9;
constexpr int32_t kGerman = 7;
// GEN under USER: the member edits go to.
constexpr int32_t kMemberMain = 0;

enum : char { kGo = 'G', kHeld = 'H', kEnd = 'E' };
enum : int { kStillLocked = 20, kChangeFailed = 21 };

CWideString Wide(const char* text) { return CWideString::FromText(text); }
std::string Narrow(const CWideString& text) { return Text(CRefString::FromWide(text)); }

CDictionaryEntry EditorEntry(const char* headword, const Strings& translations) {
  return MakeEditorEntry(kEnglish, kGerman, headword, translations, kPosNoun);
}

int32_t OpenSession(CTranslationEngine& engine) {
  const int32_t session = engine.OpenSession();
  engine.SetSessionDirection(session, engine.FindDirection(kEnglish, kGerman));
  return session;
}

// In a child process, once the parent says go: the direction's user
// dictionary opened as another process opens it, its file lock held;
// null, with the child's exit code in `failure`, where that fails.
std::unique_ptr<CCtreeDictTable> LockedUserTable(const CChildChannel& channel, CDataManager& dm,
                                                 int32_t source, int32_t target, const char* name,
                                                 int& failure) {
  char signal = 0;
  failure = kChildNoGo;
  if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return nullptr;
  failure = kChildSetupFailed;
  if (dm.Initialise(30, 1000, 4) != kDmOk) return nullptr;
  auto user = std::make_unique<CCtreeDictTable>(
      source, target, CRefString::ConcatText(GetDirectoryQ(), name), kCtreeDictOpen, "", dm);
  if (user->TakeStatus() != 0 || !user->GetKeyedFile()->LockFile()) return nullptr;
  return user;
}

class UserDictionaryEngineProcessTest : public CInstalledEngineTest {
 protected:
  void Install() {
    CInstalledEngineTest::Install(
        SEngineInstallationOptions().Pairs({"EG"}).Entries("EG", {"quark\tNoun\tQuark\t"}));
  }
};

TEST_F(UserDictionaryEngineProcessTest, AReleaseThatMeetsAHeldFileLockSaysSoAndFreesTheEntry) {
  ASSERT_NO_FATAL_FAILURE(Install());
  CChildProcess child;
  ASSERT_TRUE(child.Start([](const CChildChannel& channel) -> int {
    CDataManager dm;
    int failure = 0;
    auto user = LockedUserTable(channel, dm, kLanguageEnglish, kLanguageGerman, "EGUSER", failure);
    if (user == nullptr) return failure;
    channel.Send(kHeld);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return kChildNoGo;
    // The entry the other engine released is free for this process.
    CDictionaryEntry entry;
    user->GetEntryForEdit(entry, 0, "quark");
    if (user->TakeStatus() != 0 || user->ReleaseEntry(0, "quark") != 0) return kStillLocked;
    user->GetKeyedFile()->UnlockFile();
    return kChildDone;
  }));

  ASSERT_NO_FATAL_FAILURE(StartEngine());
  const int32_t session = OpenSession(*engine_);
  // A main dictionary's word opened for editing: its placeholder and locks
  // stand in the user dictionary.
  const CDictionaryEntry fetched = engine_->GetEntryForEdit(session, kMemberMain, Wide("quark"));
  ASSERT_EQ(engine_->TakeSessionStatus(session), 0);
  ASSERT_EQ(RecordTexts(fetched), Strings{"quark=Quark"});

  ASSERT_TRUE(child.Send(kGo));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "the child ended with "
                                                   << ChildExitCode(child);
  ASSERT_EQ(signal, kHeld);
  EXPECT_EQ(engine_->ReleaseEntry(session, kMemberMain, Wide("quark")), TBL_DATA_ALREADY_LOCKED);
  EXPECT_EQ(engine_->TakeSessionStatus(session), TBL_DATA_ALREADY_LOCKED)
      << "the editor reports the session status";
  ASSERT_TRUE(child.Send(kGo));
  EXPECT_EQ(ChildExitCode(child), kChildDone) << "the entry stayed locked";
}

// English to Spanish, translated word by word by a general rule base
// that only inflects each word.
class UserDictionaryTranslationProcessTest : public CInstalledEngineTest {
 protected:
  void Install() {
    SEngineInstallationOptions options;
    options.pairs = {"ES"};
    options.entries["ES"] = {"house\tNoun\tcasa"};
    ASSERT_NO_FATAL_FAILURE(CInstalledEngineTest::Install(options));
    // The rule language names parts of speech as the text table does.
    ASSERT_TRUE(TheTextTable().Load(installation_->FileName("VXWIN.MNU")));
    CRuleTextCompilerService compiler;
    {
      CCtreeRuleBase general(installation_->FileName("ESGEN"), kLanguageEnglish,
                             kLanguageSpanish, &compiler);
      ASSERT_EQ(general.AddRuleGroup("sentence", ""), 0);
      const std::vector<std::pair<const char*, const char*>> ruleSets = {
          {"main", "Inflect();\n"},
          {"Inflect", "<NodeType WordNode> ==> <1 InflectWord()>;\n"},
      };
      int32_t kind = 10;
      for (const auto& [name, text] : ruleSets) {
        ASSERT_EQ(general.WriteRuleSet("sentence", name, text, kind), 0) << name;
        ASSERT_EQ(general.CompileRuleSet(name, false), 0) << name;
        kind = 12;
      }
      ASSERT_EQ(general.SetModifiable(false), 0);
    }
    TheTextTable().Close();
  }

  int32_t OpenSpanishSession() {
    const int32_t session = engine_->OpenSession();
    engine_->SetSessionDirection(session,
                                 engine_->FindDirection(LanguageIdToLangId(kLanguageEnglish),
                                                        LanguageIdToLangId(kLanguageSpanish)));
    return session;
  }

  static CDictionaryEntry SpanishEntry(const char* headword, const Strings& translations) {
    return MakeEditorEntry(LanguageIdToLangId(kLanguageEnglish),
                           LanguageIdToLangId(kLanguageSpanish), headword, translations,
                           kPosNoun);
  }
};

TEST_F(UserDictionaryTranslationProcessTest, ATranslationReadsTheCommittedUserEntryWhileTheFileIsHeld) {
  ASSERT_NO_FATAL_FAILURE(Install());
  CChildProcess child;
  ASSERT_TRUE(child.Start([](const CChildChannel& channel) -> int {
    CDataManager dm;
    int failure = 0;
    auto user = LockedUserTable(channel, dm, kLanguageEnglish, kLanguageSpanish, "ESUSER", failure);
    if (user == nullptr) return failure;
    // A change of its own, under the file lock and never committed.
    const CCodedTextArray none;
    if (user->ReplaceReadings(0, "house", SpanishEntry("house", {"choza"}), none, none) != 0) {
      return kChangeFailed;
    }
    channel.Send(kHeld);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }));

  ASSERT_NO_FATAL_FAILURE(StartEngine());
  int32_t session = OpenSpanishSession();
  const std::string before = Narrow(engine_->TranslateText(session, Wide("house")));
  // The editor's store: fetched, stored and released.
  static_cast<void>(engine_->GetEntryForEdit(session, kMemberMain, Wide("house")));
  ASSERT_EQ(engine_->TakeSessionStatus(session), 0);
  ASSERT_EQ(engine_->StoreEntry(session, kMemberMain, Wide("house"),
                                SpanishEntry("house", {"hogar"})),
            0);
  ASSERT_EQ(engine_->ReleaseEntry(session, kMemberMain, Wide("house")), 0);
  const std::string committed = Narrow(engine_->TranslateText(session, Wide("house")));
  ASSERT_NE(committed, before) << "the user's entry changes the translation";
  ASSERT_NE(committed.find("hogar"), std::string::npos) << committed;

  ASSERT_TRUE(child.Send(kGo));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "the child ended with "
                                                   << ChildExitCode(child);
  ASSERT_EQ(signal, kHeld);
  // A translation started now, with nothing cached, reads the user
  // dictionary while the other process holds it.
  engine_.reset();
  ASSERT_NO_FATAL_FAILURE(StartEngine());
  session = OpenSpanishSession();
  EXPECT_EQ(Narrow(engine_->TranslateText(session, Wide("house"))), committed);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
}

}  // namespace user_dictionary_engine_process_test
