// Edits seen from two processes: an entry fetched for editing in one
// process cannot be edited in the other until it is released, and an
// editor killed in the middle of an edit frees its locks and leaves the
// entry, the companion index and the abbreviations as they were. Each
// child makes a data manager of its own after the fork and ends with
// _exit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DictionaryFixtures.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/OverlayTable.h"
#include "support/ChildOutcome.h"

namespace dictionary_edit_process_test {

using namespace dict_fixtures;

using Strings = std::vector<std::string>;

// Signals that keep the processes in step: the child sends kLocked, kReleased and kWritten, the
// parent kGo and kEnd.
enum : char { kLocked = 'L', kGo = 'G', kReleased = 'R', kEnd = 'E', kWritten = 'W' };
// The child reports a failed step by its return value, since a failed expectation in a forked
// process would not reach the parent's test.
enum : int { kFetchFailed = 20, kReleaseFailed = 21, kEditFailed = 22 };

class DictionaryEditProcessTest : public CDictionaryTest {
 protected:
  void SetUp() override {
    CDictionaryTest::SetUp();
    // The returned table is dropped at once, so the parent has no dictionary table open when the
    // child is forked.
    KeyedWith("GEUSER", {{"Haus", kPosNoun, "house"}, {"Zug", kPosNoun, "train"}});
  }

  // The child's own view of the dictionary.
  static std::unique_ptr<CCtreeDictTable> ChildTable(CDataManager& dm, const CRefString& name) {
    // The table works through the caller's data manager for as long as it lives, so the child must
    // declare dm before the table.
    return std::make_unique<CCtreeDictTable>(kLanguageGerman, kLanguageEnglish, name,
                                             kCtreeDictOpen, "", dm);
  }

  // Looks up by key, such as HAUS, where the edit calls take the headword Haus. An entry not
  // stored gives an empty list.
  Strings Stored(CCtreeDictTable& table, const char* key) {
    CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
    table.FindEntry(key, entry);
    return ReadingsOf(entry);
  }
};

TEST_F(DictionaryEditProcessTest, AnEntryFetchedForEditingIsLockedUntilReleased) {
  const CRefString name = Name("GEUSER");
  CChildProcess child;
  ASSERT_TRUE(child.Start([name](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    auto table = ChildTable(dm, name);
    CDictionaryEntry entry;
    table->GetEntryForEdit(entry, 0, "Haus");
    // Exactly one reading, the house from SetUp, shows that the child has fetched the stored entry
    // and not an empty one.
    if (table->TakeStatus() != 0 || entry.GetReadings().GetCount() != 1) return kFetchFailed;
    channel.Send(kLocked);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return kChildNoGo;
    if (table->ReleaseEntry(0, "Haus") != 0) return kReleaseFailed;
    channel.Send(kReleased);
    // The child outlives its release, so the parent's later fetch succeeds because of ReleaseEntry
    // and not because the locks went with the process.
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, kLocked);

  auto table = Keyed("GEUSER", kCtreeDictOpen);
  ASSERT_EQ(table->TakeStatus(), 0);
  CDictionaryEntry entry;
  table->GetEntryForEdit(entry, 0, "Haus");
  // A refused fetch hands out no readings; only the status tells a locked entry from an absent
  // one.
  EXPECT_EQ(entry.GetReadings().GetCount(), 0u);
  EXPECT_EQ(table->TakeStatus(), TBL_DATA_ALREADY_LOCKED);
  const CCodedTextArray none;
  EXPECT_EQ(table->ReplaceReadingsAndRelease(0, "Haus", EditorEntry("Haus", {"home"}), none, none),
            TBL_DATA_ALREADY_LOCKED);
  EXPECT_EQ(table->DeleteHeadword(0, "Haus", none), TBL_DATA_ALREADY_LOCKED);
  // Another entry of the same set is free.
  table->GetEntryForEdit(entry, 0, "Zug");
  EXPECT_EQ(RecordsOf(entry), (Strings{"Zug=train"}));
  EXPECT_EQ(table->ReleaseEntry(0, "Zug"), 0);

  ASSERT_TRUE(child.Send(kGo));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, kReleased);
  table->GetEntryForEdit(entry, 0, "Haus");
  EXPECT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(RecordsOf(entry), (Strings{"Haus=house"}));
  // This stores the readings and also gives up the lock taken by the fetch, so no ReleaseEntry
  // follows.
  EXPECT_EQ(table->ReplaceReadingsAndRelease(0, "Haus", EditorEntry("Haus", {"home"}), none, none),
            0);
  EXPECT_EQ(Stored(*table, "HAUS"), (Strings{"Haus=home"}));
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
}

TEST_F(DictionaryEditProcessTest, AKilledEditorFreesTheEntryAndLeavesItAsItWas) {
  const CRefString name = Name("GEUSER");
  CChildProcess child;
  ASSERT_TRUE(child.Start([name](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    auto table = ChildTable(dm, name);
    CDictionaryEntry entry;
    table->GetEntryForEdit(entry, 0, "Haus");
    if (table->TakeStatus() != 0 || entry.GetReadings().GetCount() != 1) return kFetchFailed;
    // The edit runs to its last write; the process dies before the
    // outermost file lock, and with it the commit, is given back.
    if (!table->GetKeyedFile()->LockFile()) return kEditFailed;
    const CCodedTextArray none;
    // The two edits touch everything checked after the kill: the entry, the companion index
    // through HAEUSER and the abbreviations through usw. Both run inside the file lock taken
    // above, so their success is not yet a commit.
    if (table->ReplaceReadings(0, "Haus", EditorEntry("Haus", {"home", "dwelling"}),
                               Forms({"HAEUSER"}), none) != 0 ||
        table->AddReadings(0, "usw.", EditorEntry("usw.", {"etc."}), none) != 0) {
      return kEditFailed;
    }
    channel.Send(kWritten);
    char signal = 0;
    // The parent sends nothing here. The wait keeps the file lock held until the kill arrives; if
    // it never does, the child ends with kChildNoGo.
    channel.Receive(signal, kParentWaitMs);
    return kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, kWritten);
  ASSERT_TRUE(child.Kill());

  // Opened only after the kill, so it sees what the dead process left in the files.
  auto table = Keyed("GEUSER", kCtreeDictOpen);
  ASSERT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(Stored(*table, "HAUS"), (Strings{"Haus=house"}));
  EXPECT_FALSE(table->ContainsKey("USW."));
  EXPECT_FALSE(table->GetAbbreviations().Contains("USW."));
  CCodedTextArray forms;
  EXPECT_FALSE(table->LookUpSecondaryIndex("HAEUSER", forms));
  // Haus and Zug from SetUp; a surviving usw. would make it 3.
  EXPECT_EQ(table->GetEntryCount(), 2);
  CDictionaryEntry entry;
  // The entry's own lock must have gone with the process too, or Haus would be intact but closed
  // to editing.
  table->GetEntryForEdit(entry, 0, "Haus");
  EXPECT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(RecordsOf(entry), (Strings{"Haus=house"}));
  EXPECT_EQ(table->ReleaseEntry(0, "Haus"), 0);
}

TEST_F(DictionaryEditProcessTest, AMainOnlyEntryBeingEditedThroughAnOverlayIsLockedForOthers) {
  // Bank is in the flat main dictionary alone. Its lock is held through a placeholder under BANK
  // in the user dictionary, so it is GEUSER, shared by both overlays, that makes the second fetch
  // fail.
  WriteFlatDictionary(Name("GEGEN.IDD"), {{"Bank", kPosNoun, "bench"}});
  const CRefString mainName = Name("GEGEN");
  const CRefString userName = Name("GEUSER");
  CChildProcess child;
  ASSERT_TRUE(child.Start([mainName, userName](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    CDict700Table main(kLanguageGerman, kLanguageEnglish, mainName);
    auto user = ChildTable(dm, userName);
    // The overlay gets plain pointers, so main and user are declared first and outlive it.
    COverlayTable overlay(&main, user.get());
    CDictionaryEntry entry;
    overlay.GetEntryForEdit(entry, 0, "Bank");
    if (overlay.TakeStatus() != 0 || entry.GetEntryStatus() != kEntryOriginMainOnly) {
      return kFetchFailed;
    }
    channel.Send(kLocked);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return kChildNoGo;
    if (overlay.ReleaseEntry(0, "Bank") != 0) return kReleaseFailed;
    channel.Send(kReleased);
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, kLocked);

  // The parent builds the same pair from tables of its own, so only the files link it to the
  // child.
  CDict700Table main(kLanguageGerman, kLanguageEnglish, mainName);
  auto user = Keyed("GEUSER", kCtreeDictOpen);
  COverlayTable overlay(&main, user.get());
  CDictionaryEntry entry;
  overlay.GetEntryForEdit(entry, 0, "Bank");
  EXPECT_EQ(entry.GetReadings().GetCount(), 0u);
  EXPECT_EQ(overlay.TakeStatus(), TBL_DATA_ALREADY_LOCKED);

  ASSERT_TRUE(child.Send(kGo));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, kReleased);
  // The released placeholder is gone: the entry is the main one again.
  EXPECT_FALSE(user->ContainsKey("BANK"));
  // The parent now goes through the same cycle itself: it fetches an entry of the main dictionary
  // and gives it up unedited.
  overlay.GetEntryForEdit(entry, 0, "Bank");
  EXPECT_EQ(overlay.TakeStatus(), 0);
  EXPECT_EQ(RecordsOf(entry), (Strings{"Bank=bench"}));
  EXPECT_EQ(overlay.ReleaseEntry(0, "Bank"), 0);
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
}

}  // namespace dictionary_edit_process_test
