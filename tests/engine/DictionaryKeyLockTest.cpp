// The engine's fetch for editing of a word that no dictionary holds yet, seen
// from a second engine in another process: the word's key is locked all the
// same, so the other engine's fetch and store are refused until the first
// stores and releases it, and then it reads what the first stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "support/ChildOutcome.h"
#include "support/EditorEntries.h"
#include "support/InstalledEngineTest.h"
#include "support/RefStringText.h"

namespace dictionary_key_lock_test {

using Strings = std::vector<std::string>;

constexpr int32_t kEnglish = 9;
constexpr int32_t kGerman = 7;
// GEN under USER: the member new words go to.
constexpr int32_t kMemberMain = 0;

CWideString Wide(const char* text) { return CWideString::FromText(text); }

// The editor's entry of an English headword.
CDictionaryEntry EditorEntry(const char* headword, const Strings& translations,
                             uint8_t category = kPosNoun) {
  return MakeEditorEntry(kEnglish, kGerman, headword, translations, category);
}

int32_t OpenSession(CTranslationEngine& engine) {
  const int32_t session = engine.OpenSession();
  engine.SetSessionDirection(session, engine.FindDirection(kEnglish, kGerman));
  return session;
}

class DictionaryKeyLockTest : public CInstalledEngineTest {
 protected:
  // English-German whose user dictionary nobody has written yet.
  void Install() {
    CInstalledEngineTest::Install(
        SEngineInstallationOptions().Pairs({"EG"}).Entries("EG", {"quark\tNoun\tQuark\t"}));
  }
};

// The child is forked before this process's engine starts: a forked child
// shares the open lock files of its parent's data manager, and with them
// the parent's locks.
TEST_F(DictionaryKeyLockTest, ANewWordFetchedForEditingIsLockedForAnotherProcesssEngine) {
  ASSERT_NO_FATAL_FAILURE(Install());
  enum : char { kGo = 'G', kRefused = 'F', kReleased = 'R', kEnd = 'E' };
  enum : int { kFetchNotRefused = 20, kStoreNotRefused = 21, kOtherWordLocked = 22,
               kNotRead = 23 };
  CChildProcess child;
  ASSERT_TRUE(child.Start([](const CChildChannel& channel) -> int {
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return kChildNoGo;
    CTranslationEngine second;
    second.Initialize(CWideString());
    const int32_t s = OpenSession(second);
    const CDictionaryEntry locked = second.GetEntryForEdit(s, kMemberMain, Wide("yak"));
    if (second.TakeSessionStatus(s) != TBL_DATA_ALREADY_LOCKED ||
        locked.GetReadings().GetCount() != 0) {
      return kFetchNotRefused;
    }
    if (second.StoreEntry(s, kMemberMain, Wide("yak"), EditorEntry("yak", {"Jak"})) !=
        TBL_DATA_ALREADY_LOCKED) {
      return kStoreNotRefused;
    }
    static_cast<void>(second.TakeSessionStatus(s));
    static_cast<void>(second.GetEntryForEdit(s, kMemberMain, Wide("gnu")));
    if (second.TakeSessionStatus(s) != 0) return kOtherWordLocked;
    if (second.ReleaseEntry(s, kMemberMain, Wide("gnu")) != 0) return kOtherWordLocked;
    channel.Send(kRefused);
    if (!channel.Receive(signal, kParentWaitMs) || signal != kReleased) return kChildNoGo;
    const CDictionaryEntry entry = second.GetEntryForEdit(s, kMemberMain, Wide("yak"));
    if (second.TakeSessionStatus(s) != 0 || RecordTexts(entry) != Strings{"yak=Yak"}) {
      return kNotRead;
    }
    if (second.ReleaseEntry(s, kMemberMain, Wide("yak")) != 0) return kNotRead;
    channel.Send(kEnd);
    return kChildDone;
  }));

  engine_ = std::make_unique<CTranslationEngine>();
  engine_->Initialize(CWideString());
  const int32_t session = OpenSession(*engine_);
  EXPECT_EQ(engine_->GetEntryForEdit(session, kMemberMain, Wide("yak")).GetReadings().GetCount(),
            0u);
  ASSERT_EQ(engine_->TakeSessionStatus(session), 0);
  ASSERT_TRUE(child.Send(kGo));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "the child ended with " << ChildExitCode(child);
  ASSERT_EQ(signal, kRefused);

  ASSERT_EQ(
      engine_->StoreEntry(session, kMemberMain, Wide("yak"), EditorEntry("yak", {"Yak"})), 0);
  EXPECT_EQ(engine_->ReleaseEntry(session, kMemberMain, Wide("yak")), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  ASSERT_TRUE(child.Send(kReleased));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "the child ended with " << ChildExitCode(child);
  EXPECT_EQ(signal, kEnd);
  ExpectChildEnds(child);
  EXPECT_EQ(RecordTexts(engine_->GetEntry(session, kMemberMain, Wide("yak"))), Strings{"yak=Yak"})
      << "the refused store wrote nothing";
}

}  // namespace dictionary_key_lock_test
