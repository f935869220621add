// Key locks between real processes: a key is locked whether or not a record
// has it and whether or not its file exists yet, so two processes cannot
// both add one new headword. Each child makes a data manager of its own
// after the fork and ends with _exit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dictionaries/DictionaryFixtures.h"
#include "platform/Path.h"
#include "storage/TableStatus.h"
#include "storage/keyed/DataManager.h"
#include "support/ChildOutcome.h"
#include "support/ScratchDir.h"

namespace key_lock_process_test {

using namespace dict_fixtures;

using Strings = std::vector<std::string>;

enum : char { kLocked = 'L', kGo = 'G', kReleased = 'R', kEnd = 'E' };
enum : int { kFetchFailed = 20, kStoreFailed = 21 };

int LockKeyText(CDataManager& dm, const CRefString& file, int mode, const std::string& key) {
  return dm.LockKey(file, mode, key.data(), static_cast<uint32_t>(key.size()));
}

// ---- The data manager -------------------------------------------------------------

class KeyLockProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_EQ(dm_.Initialise(30, 1000, 4), kDmOk);
    root_ = FromNativePath(scratch_.PathText());
  }

  CRefString Name(const std::string& leaf) const { return CRefString((root_ + leaf).c_str()); }

  CScratchDir scratch_;
  CDataManager dm_;
  std::string root_;
};

TEST_F(KeyLockProcessTest, AKeyOfAFileNotMadeYetIsHeldAgainstAnotherProcessUntilFreed) {
  const CRefString member = Name("words.sup!words.dat");
  CChildProcess child;
  ASSERT_TRUE(child.Start([member](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    if (LockKeyText(dm, member, kDmLockRecordExclusive, "NEUWORT") != kDmOk) {
      return kChildStepFailed;
    }
    parent.Send(kLocked);
    char go = 0;
    if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
    if (LockKeyText(dm, member, kDmFreeRecordLock, "NEUWORT") != kDmOk) return kChildStepFailed;
    if (dm.HoldsKeyLock(member, "NEUWORT", 7)) return kChildStepFailed;
    parent.Send(kReleased);
    return parent.Receive(go, kParentWaitMs) ? kChildDone : kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, kLocked);
  EXPECT_EQ(LockKeyText(dm_, member, kDmLockRecordExclusive, "NEUWORT"), kDmLockHeldElsewhere);
  EXPECT_EQ(LockKeyText(dm_, member, kDmLockRecordExclusive, "NEUWORT   "), kDmLockHeldElsewhere)
      << "trailing blanks make no other key";
  EXPECT_FALSE(dm_.HoldsKeyLock(member, "NEUWORT", 7));
  EXPECT_EQ(LockKeyText(dm_, member, kDmLockRecordExclusive, "ANDERES"), kDmOk);
  EXPECT_EQ(LockKeyText(dm_, Name("words.sup!other.dat"), kDmLockRecordExclusive, "NEUWORT"),
            kDmOk)
      << "another member's key of the same text";
  ASSERT_TRUE(child.Send(kGo));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, kReleased);
  EXPECT_EQ(LockKeyText(dm_, member, kDmLockRecordExclusive, "NEUWORT"), kDmOk);
  EXPECT_TRUE(dm_.HoldsKeyLock(member, "NEUWORT", 7));
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
}

// The key lock taken before the file existed is the one a process meets
// once the file is there and open; record locks and key locks of other
// keys pass each other.
TEST_F(KeyLockProcessTest, AKeyLockMeetsTheSameKeyOnceTheFileIsMadeAndPassesRecordLocks) {
  const CRefString data = Name("pair.dat");
  CChildProcess child;
  ASSERT_TRUE(child.Start([data](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    if (LockKeyText(dm, data, kDmLockRecordExclusive, "HAUS") != kDmOk) return kChildStepFailed;
    parent.Send(kLocked);
    char go = 0;
    if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
    // Now the parent has made the file: a record lock beside the key lock.
    if (dm.OpenFile(0, data, kDmOpenShared) != kDmOk ||
        dm.LockRecord(0, kDmLockRecordExclusive, 1) != kDmOk) {
      return kChildStepFailed;
    }
    parent.Send(kLocked);
    return parent.Receive(go, kParentWaitMs) ? kChildDone : kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(dm_.CreateDataFile(0, data, 0, 0, kDmCreateDataMode), kDmOk);
  const uint32_t address = dm_.NewRecordSpace(0, 4);
  ASSERT_EQ(address, 1u);
  EXPECT_EQ(LockKeyText(dm_, data, kDmLockRecordExclusive, "HAUS"), kDmLockHeldElsewhere);
  ASSERT_TRUE(child.Send(kGo));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 1), kDmLockHeldElsewhere);
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 2), kDmOk);
  EXPECT_EQ(LockKeyText(dm_, data, kDmLockRecordExclusive, "ZUG"), kDmOk);
  EXPECT_EQ(dm_.LockFile(0, 0), kDmOk) << "neither kind of lock takes the file lock";
  EXPECT_EQ(dm_.UnlockFile(0, 0), kDmOk);
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
  EXPECT_EQ(LockKeyText(dm_, data, kDmLockRecordExclusive, "HAUS"), kDmOk);
}

TEST_F(KeyLockProcessTest, AKilledProcessLosesItsKeyLocks) {
  const CRefString data = Name("gone.dat");
  CChildProcess child;
  ASSERT_TRUE(child.Start([data](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    if (LockKeyText(dm, data, kDmLockRecordExclusive, "HAUS") != kDmOk) return kChildStepFailed;
    parent.Send(kLocked);
    char ignored = 0;
    parent.Receive(ignored, kParentWaitMs);  // killed before anything comes
    return kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  EXPECT_EQ(LockKeyText(dm_, data, kDmLockRecordExclusive, "HAUS"), kDmLockHeldElsewhere);
  ASSERT_TRUE(child.Kill());
  EXPECT_EQ(LockKeyText(dm_, data, kDmLockRecordExclusive, "HAUS"), kDmOk);
}

// Two data managers of one process stand for two processes here: their
// lock files are opened apart, and such locks refuse each other.
TEST_F(KeyLockProcessTest, FreeingAllFreesOneMembersKeysAndLeavesTheOthers) {
  const CRefString first = Name("set.sup!first");
  const CRefString second = Name("set.sup!second");
  ASSERT_EQ(LockKeyText(dm_, first, kDmLockRecordExclusive, "A"), kDmOk);
  ASSERT_EQ(LockKeyText(dm_, first, kDmLockRecordExclusive, "B"), kDmOk);
  ASSERT_EQ(LockKeyText(dm_, first, kDmLockRecordExclusive, "B"), kDmOk) << "taken again";
  ASSERT_EQ(LockKeyText(dm_, second, kDmLockRecordExclusive, "A"), kDmOk);
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, 1000, 4), kDmOk);
  ASSERT_EQ(dm_.LockKey(first, kDmFreeAllRecordLocks, nullptr, 0), kDmOk);
  EXPECT_EQ(LockKeyText(other, first, kDmLockRecordExclusive, "A"), kDmOk);
  EXPECT_EQ(LockKeyText(other, first, kDmLockRecordExclusive, "B"), kDmOk);
  EXPECT_EQ(LockKeyText(other, second, kDmLockRecordExclusive, "A"), kDmLockHeldElsewhere);
}

TEST_F(KeyLockProcessTest, BadRequestsAreRefusedWithTheirError) {
  struct SCase {
    int mode;
    const char* key;
    uint32_t length;
    int expected;
  };
  const std::string tooLong(kDmMaxKeyLength + 1, 'K');
  const SCase cases[] = {
      {kDmLockRecordExclusive, "", 0, kDmBadKeyLength},
      {kDmLockRecordExclusive, "   ", 3, kDmBadKeyLength},
      {kDmLockRecordExclusive, nullptr, 0, kDmBadKeyLength},
      {kDmLockRecordExclusive, tooLong.c_str(), kDmMaxKeyLength + 1, kDmBadKeyLength},
      {7, "HAUS", 4, kDmBadMode},
      {kDmFreeRecordLock, "HAUS", 4, kDmOk},  // not held: nothing to free
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(dm_.LockKey(Name("bad.dat"), c.mode, c.key, c.length), c.expected)
        << "mode " << c.mode << " length " << c.length;
    EXPECT_EQ(dm_.LastError(), c.expected);
  }
  CDataManager idle;
  EXPECT_EQ(idle.LockKey(Name("bad.dat"), kDmLockRecordExclusive, "HAUS", 4), kDmNotInitialised);
}

// ---- The dictionary table -------------------------------------------------------------

class DictionaryKeyLockProcessTest : public CDictionaryTest {
 protected:
  // The child's own view of a user dictionary that may not exist yet.
  static std::unique_ptr<CCtreeDictTable> ChildTable(CDataManager& dm, const CRefString& name) {
    return std::make_unique<CCtreeDictTable>(kLanguageGerman, kLanguageEnglish, name,
                                             kCtreeDictOpenOrLater, "", dm);
  }

  Strings StoredRecords(const char* headword) {
    auto table = Keyed("GEUSER", kCtreeDictOpen);
    CDictionaryEntry entry;
    table->GetEntry(entry, 0, headword);
    return RecordsOf(entry);
  }
};

// Neither process's user dictionary exists: the first fetch for editing
// holds the new headword, and the other process can neither fetch nor
// store nor add it until the first stores and releases.
TEST_F(DictionaryKeyLockProcessTest, ANewHeadwordFetchedInOneProcessIsRefusedInTheOther) {
  const CRefString name = Name("GEUSER");
  CChildProcess child;
  ASSERT_TRUE(child.Start([name](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    auto table = ChildTable(dm, name);
    CDictionaryEntry entry;
    table->GetEntryForEdit(entry, 0, "Neuwort");
    if (table->TakeStatus() != 0 || entry.GetReadings().GetCount() != 0) return kFetchFailed;
    channel.Send(kLocked);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return kChildNoGo;
    const CCodedTextArray none;
    if (table->ReplaceReadingsAndRelease(0, "Neuwort", EditorEntry("Neuwort", {"first"}), none,
                                         none) != 0) {
      return kStoreFailed;
    }
    channel.Send(kReleased);
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "child ended with " << ChildExitCode(child);
  ASSERT_EQ(signal, kLocked);

  auto table = ChildTable(dm_, name);
  ASSERT_EQ(table->TakeStatus(), 0);
  CDictionaryEntry entry;
  table->GetEntryForEdit(entry, 0, "Neuwort");
  EXPECT_EQ(table->TakeStatus(), TBL_DATA_ALREADY_LOCKED);
  table->GetEntryForEdit(entry, 0, "NEUWORT");
  EXPECT_EQ(table->TakeStatus(), TBL_DATA_ALREADY_LOCKED) << "the key, not the spelling, is held";
  const CCodedTextArray none;
  EXPECT_EQ(table->ReplaceReadings(0, "Neuwort", EditorEntry("Neuwort", {"second"}), none, none),
            TBL_DATA_ALREADY_LOCKED);
  EXPECT_EQ(table->AddReadings(0, "Neuwort", EditorEntry("Neuwort", {"second"}), none),
            TBL_DATA_ALREADY_LOCKED);
  // Another new headword is free, and this process's store holds it.
  table->GetEntryForEdit(entry, 0, "Anders");
  EXPECT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(table->ReplaceReadingsAndRelease(0, "Anders", EditorEntry("Anders", {"other"}), none,
                                             none),
            0);

  ASSERT_TRUE(child.Send(kGo));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "child ended with " << ChildExitCode(child);
  ASSERT_EQ(signal, kReleased);
  EXPECT_EQ(StoredRecords("Neuwort"), (Strings{"Neuwort=first"})) << "the refused stores wrote nothing";
  table->GetEntryForEdit(entry, 0, "Neuwort");
  EXPECT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(RecordsOf(entry), (Strings{"Neuwort=first"}));
  EXPECT_EQ(table->ReleaseEntry(0, "Neuwort"), 0);
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
}

// The lock of a new headword outlives its first store (the editor goes on
// editing it) and goes with the release, or with the table.
TEST_F(DictionaryKeyLockProcessTest, TheKeyLockLastsThroughTheStoreUntilReleaseOrTheTableGoes) {
  const CRefString name = Name("GEUSER");
  auto table = ChildTable(dm_, name);
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, kPoolSize, 4), kDmOk);
  auto rival = ChildTable(other, name);
  const CCodedTextArray none;
  CDictionaryEntry entry;

  table->GetEntryForEdit(entry, 0, "Neuwort");
  ASSERT_EQ(table->TakeStatus(), 0);
  ASSERT_EQ(table->ReplaceReadings(0, "Neuwort", EditorEntry("Neuwort", {"first"}), none, none),
            0);
  rival->GetEntryForEdit(entry, 0, "Neuwort");
  EXPECT_EQ(rival->TakeStatus(), TBL_DATA_ALREADY_LOCKED);
  EXPECT_EQ(table->ReleaseEntry(0, "Neuwort"), 0);
  rival->GetEntryForEdit(entry, 0, "Neuwort");
  EXPECT_EQ(rival->TakeStatus(), 0);
  EXPECT_EQ(rival->ReleaseEntry(0, "Neuwort"), 0);

  // A fetch that is never released holds until its table goes.
  table->GetEntryForEdit(entry, 0, "Zweites");
  ASSERT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(rival->AddReadings(0, "Zweites", EditorEntry("Zweites", {"x"}), none),
            TBL_DATA_ALREADY_LOCKED);
  table.reset();
  EXPECT_EQ(rival->AddReadings(0, "Zweites", EditorEntry("Zweites", {"x"}), none), 0);
  // The addition held the key only for its own run.
  auto again = ChildTable(dm_, name);
  again->GetEntryForEdit(entry, 0, "Zweites");
  EXPECT_EQ(again->TakeStatus(), 0);
  EXPECT_EQ(RecordsOf(entry), (Strings{"Zweites=x"}));
  EXPECT_EQ(again->ReleaseEntry(0, "Zweites"), 0);
}

}  // namespace key_lock_process_test
