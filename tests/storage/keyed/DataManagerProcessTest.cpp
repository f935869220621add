// The data manager between real processes: each child makes a data manager
// of its own after the fork and ends with _exit.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Path.h"
#include "storage/keyed/DataManager.h"
#include "support/ChildOutcome.h"
#include "support/ScratchDir.h"

namespace data_manager_process_test {

// Serves both as the key length of the shared index and as the size of the search buffers here; a
// search refuses a buffer that cannot take a whole padded key.
constexpr uint32_t kKeyLength = 40;

// Opens a child tries in turn, each with the answer it must get.
struct SOpenCase {
  // An open that is refused leaves its number free, so the next case may try the same number in
  // another mode.
  int number;
  const char* leaf;
  int mode;
  int expected;
};

// False at the first open that answers otherwise.
template <size_t N>
bool OpensAsExpected(CDataManager& dm, const std::string& root, const SOpenCase (&cases)[N]) {
  // The opens are not undone between cases: what one case opened is still open for the next, so
  // the order of a table is part of what it checks.
  for (const SOpenCase& c : cases) {
    // Root and leaf are joined as they stand, so root must already end in its separator.
    if (dm.OpenFile(c.number, CRefString((root + c.leaf).c_str()), c.mode) != c.expected) {
      return false;
    }
  }
  return true;
}

// The record keyed "HAUS" in the pair open on 0 and 1 reads "Haus".
bool FindsHaus(CDataManager& dm, uint32_t address) {
  char found[kKeyLength];
  // The record is four bytes long and has no terminator; the zeros here end the string after them,
  // so the comparison sees exactly "Haus".
  char bytes[8] = {};
  // The address comes first because a wrong lookup would make the checks of length and bytes
  // meaningless; the chain stops at the first miss.
  return dm.FindEqualKey(1, "HAUS", 4, found, kKeyLength) == address &&
         dm.RecordLength(0, address) == 4 && dm.ReadRecord(0, address, bytes, 5) == kDmOk &&
         std::string(bytes) == "Haus";
}

// The parent holds an empty pair open on numbers 0 and 1, and a child opens the same two files
// through a manager of its own. The two therefore meet only in the files and their locks, and a
// channel of single letters puts their steps in order.
class DataManagerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no child is started on a pair
    // that was not made.
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_EQ(dm_.Initialise(30, 1000, 4), kDmOk);
    root_ = FromNativePath(scratch_.PathText());
    ASSERT_EQ(dm_.CreateDataFile(0, Name("shared.dat"), 0, 0, kDmCreateDataMode), kDmOk);
    ASSERT_EQ(dm_.CreateIndexFile(1, Name("shared.idx"), kKeyLength, 0, 0, 0, 0,
                                  kDmCreateIndexMode),
              kDmOk);
  }

  CRefString Name(const std::string& leaf) const { return CRefString((root_ + leaf).c_str()); }

  // The child's data manager with the shared pair open on numbers 0 and 1.
  static bool OpenShared(CDataManager& dm, const std::string& root) {
    // Uses the parent's numbers, so a call on 0 or 1 means the same file on both sides. The chain
    // stops at the first refusal, and the child then reports only that its setup failed.
    return dm.Initialise(30, 1000, 4) == kDmOk &&
           dm.OpenFile(0, CRefString((root + "shared.dat").c_str()), kDmOpenShared) == kDmOk &&
           dm.OpenFile(1, CRefString((root + "shared.idx").c_str()), kDmOpenShared) == kDmOk;
  }

  // Stores "Haus" under the key HAUS and closes the pair; its address.
  uint32_t StoreHausAndClose() {
    // No file lock is held here, so each of these changes is committed on its own. The checks are
    // EXPECT because ASSERT returns without a value, which a function that answers an address
    // cannot do.
    const uint32_t address = dm_.NewRecordSpace(0, 4);
    EXPECT_NE(address, 0u);
    EXPECT_EQ(dm_.WriteRecord(0, address, "Haus", 4), kDmOk);
    EXPECT_EQ(dm_.AddKey(1, "HAUS", 4, address, 0), kDmOk);
    // Nothing may stay open in the parent: the callers go on to change the rights of the files or
    // to mount their directory anew.
    EXPECT_EQ(dm_.CloseFile(0, 0), kDmOk);
    EXPECT_EQ(dm_.CloseFile(1, 0), kDmOk);
    return address;
  }

  CScratchDir scratch_;
  // Declared after scratch_ and so destroyed before it: the files close before their directory
  // goes.
  CDataManager dm_;
  std::string root_;
};

// The letters fix the order: 'L' once the child holds the lock, 'g' once the parent has been
// refused, 'U' once the lock is free, and a last 'g' to let the child end.
TEST_F(DataManagerProcessTest, ARecordLockedInAnotherProcessAnswers42) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    // The data file is still empty: an address can be locked whether or not a record lives there.
    if (dm.LockRecord(0, kDmLockRecordExclusive, 12) != kDmOk) return kChildStepFailed;
    parent.Send('L');
    char go = 0;
    if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
    if (dm.LockRecord(0, kDmFreeRecordLock, 12) != kDmOk) return kChildStepFailed;
    parent.Send('U');
    // The child stays alive until the parent has taken the lock. Otherwise its exit could have
    // freed address 12, and the test would not show that kDmFreeRecordLock did.
    return parent.Receive(go, kParentWaitMs) ? kChildDone : kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, 'L');
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 12), kDmLockHeldElsewhere);
  // Address 13 is free while 12 is held, so the lock covers one address and not a range or the
  // file.
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 13), kDmOk);
  EXPECT_EQ(dm_.LockFile(0, 0), kDmOk) << "another process's record lock leaves the file lock";
  EXPECT_EQ(dm_.UnlockFile(0, 0), kDmOk);
  ASSERT_TRUE(child.Send('g'));
  // Without this wait the second try at address 12 could run before the child has freed it.
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, 'U');
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 12), kDmOk);
  ASSERT_TRUE(child.Send('g'));
  ExpectChildEnds(child);
}

// The counterpart of the record lock test: here the child holds the file lock, and the parent must
// still get a record lock in the same file.
TEST_F(DataManagerProcessTest, AFileLockHeldInAnotherProcessAnswers42) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    if (dm.LockFile(0, 0) != kDmOk) return kChildStepFailed;
    parent.Send('L');
    char go = 0;
    if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
    if (dm.UnlockFile(0, 0) != kDmOk) return kChildStepFailed;
    // Sent after the unlock, so the parent's next LockFile cannot meet a lock that is still held.
    parent.Send('U');
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  EXPECT_EQ(dm_.LockFile(0, 0), kDmLockHeldElsewhere);
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 1), kDmOk);
  ASSERT_TRUE(child.Send('g'));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  EXPECT_EQ(dm_.LockFile(0, 0), kDmOk);
  EXPECT_EQ(dm_.UnlockFile(0, 0), kDmOk);
  ExpectChildEnds(child);
}

// The child makes one change before it takes the file lock and one after, then dies with both
// locks held. The first change must survive; the second change and the locks must not.
TEST_F(DataManagerProcessTest, AKilledProcessLosesItsLocksAndOnlyItsUncommittedChanges) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    // No lock is held yet, so this key is committed when the call returns. Address 4 has no record
    // behind it; the index takes it all the same.
    if (dm.AddKey(1, "KEPT", 4, 4, 0) != kDmOk) return kChildStepFailed;
    if (dm.LockFile(0, 0) != kDmOk || dm.LockRecord(0, kDmLockRecordExclusive, 5) != kDmOk) {
      return kChildStepFailed;
    }
    // The change under the file lock is not committed when the end comes.
    if (dm.AddKey(1, "GHOST", 5, 5, 0) != kDmOk) return kChildStepFailed;
    parent.Send('L');
    char ignored = 0;
    // Keeps the child alive, its change open and its locks held, until the parent kills it.
    parent.Receive(ignored, kParentWaitMs);  // killed before anything comes
    return kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, 'L');
  // Both refusals show that the locks were really held before the kill; without them the successes
  // afterwards would prove nothing.
  EXPECT_EQ(dm_.LockFile(0, 0), kDmLockHeldElsewhere);
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 5), kDmLockHeldElsewhere);
  // The child is blocked in Receive and never reaches an UnlockFile, so the locks have to come
  // free without its help.
  ASSERT_TRUE(child.Kill());
  EXPECT_EQ(dm_.LockFile(0, 0), kDmOk);
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 5), kDmOk);
  char found[kKeyLength];
  // One key, KEPT: the count has to leave out GHOST just as the searches do.
  EXPECT_EQ(dm_.KeyCount(1), 1);
  EXPECT_EQ(dm_.FindEqualKey(1, "KEPT", 4, found, kKeyLength), 4u) << "committed before the end";
  EXPECT_EQ(dm_.FindEqualKey(1, "GHOST", 5, found, kKeyLength), 0u);
  EXPECT_EQ(dm_.AddKey(1, "ALIVE", 5, 6, 0), kDmOk) << "the file is writable again";
  EXPECT_EQ(dm_.UnlockFile(0, 0), kDmOk);
  // KEPT and ALIVE. The unlock in between committed ALIVE, which was added under the parent's new
  // file lock.
  EXPECT_EQ(dm_.KeyCount(1), 2);
}

// Here the parent writes and the child looks twice: after 'a', with the key added but the lock
// still held, and after 'b', with the lock given back.
TEST_F(DataManagerProcessTest, AnotherProcessSeesChangesOnlyOnceCommitted) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    char found[kKeyLength];
    char go = 0;
    // The child was started before the parent took its lock, so it has to wait here; an earlier
    // look would find nothing for the wrong reason.
    if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
    // The parent holds its change under the file lock: not visible yet.
    if (dm.FindEqualKey(1, "HAUS", 4, found, kKeyLength) != 0) return kChildStepFailed;
    parent.Send('1');
    if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
    // 77 is the address the parent stored with the key. The same manager that found nothing before
    // must find it now, without opening the file again.
    if (dm.FindEqualKey(1, "HAUS", 4, found, kKeyLength) != 77) return kChildStepFailed;
    if (dm.KeyCount(1) != 1) return kChildStepFailed;
    parent.Send('2');
    return kChildDone;
  }));
  ASSERT_EQ(dm_.LockFile(0, 0), kDmOk);
  ASSERT_EQ(dm_.AddKey(1, "HAUS", 4, 77, 0), kDmOk);
  ASSERT_TRUE(child.Send('a'));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  EXPECT_EQ(signal, '1');
  // Unlocking with 0 keeps the changes; this is the moment of the commit, so 'b' must not be sent
  // earlier.
  ASSERT_EQ(dm_.UnlockFile(0, 0), kDmOk);
  ASSERT_TRUE(child.Send('b'));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  EXPECT_EQ(signal, '2');
  ExpectChildEnds(child);
}

// A writer in the child holds the data file in mid-change. The parent must still read the
// committed record, fail to write to that file, and succeed in writing to the index.
TEST_F(DataManagerProcessTest, AWriteBlockedByAnotherProcessAnswers37AndReadsGoOn) {
  const uint32_t before = dm_.NewRecordSpace(0, 4);
  ASSERT_NE(before, 0u);
  ASSERT_EQ(dm_.WriteRecord(0, before, "Haus", 4), kDmOk);
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    // The data file stays in the middle of a change.
    if (dm.LockFile(0, 0) != kDmOk || dm.NewRecordSpace(0, 8) == 0) return kChildStepFailed;
    // Sent only when the change is under way, so the parent's write is sure to meet it.
    parent.Send('W');
    char go = 0;
    if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
    return dm.UnlockFile(0, 0) == kDmOk ? kChildDone : kChildStepFailed;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  char bytes[8] = {};
  EXPECT_EQ(dm_.ReadRecord(0, before, bytes, sizeof bytes), kDmOk) << "readers never wait";
  EXPECT_EQ(std::string(bytes), "Haus");
  // A second manager gets the short timeout, so the refusal comes soon.
  CDataManager impatient;
  ASSERT_EQ(impatient.Initialise(30, 1000, 4), kDmOk);
  impatient.SetBusyTimeoutForTests(100);
  ASSERT_EQ(impatient.OpenFile(0, Name("shared.dat"), kDmOpenShared), kDmOk);
  ASSERT_EQ(impatient.OpenFile(1, Name("shared.idx"), kDmOpenShared), kDmOk);
  // 0 is never a record's address, so it means failure, and LastError tells which one.
  EXPECT_EQ(impatient.NewRecordSpace(0, 3), 0u);
  EXPECT_EQ(impatient.LastError(), kDmWriteFailed);
  EXPECT_EQ(impatient.AddKey(1, "OTHER FILE", 10, 3, 0), kDmOk)
      << "the index is a file of its own, which nobody is writing";
  ASSERT_TRUE(child.Send('g'));
  ExpectChildEnds(child);
  // The same call on the same manager now succeeds, since the child's unlock ended the write that
  // stood in its way.
  EXPECT_NE(impatient.NewRecordSpace(0, 3), 0u);
}

// The child ends its write while the parent's call is already waiting, so the call must succeed
// late and not fail.
TEST_F(DataManagerProcessTest, AChangeWaitsForAnotherProcessToFinishWriting) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    // The first address of an empty data file is 1, which is why the parent expects 2 for the
    // space it gets afterwards.
    if (dm.LockFile(0, 0) != kDmOk || dm.NewRecordSpace(0, 8) != 1) return kChildStepFailed;
    parent.Send('W');
    // Nothing comes: the write ends on its own while the parent waits.
    char never = 0;
    // Used as a pause: the parent sends nothing, so the call runs into its time limit with the
    // change still open.
    parent.Receive(never, 200);
    return dm.UnlockFile(0, 0) == kDmOk ? kChildDone : kChildStepFailed;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  EXPECT_EQ(dm_.NewRecordSpace(0, 3), 2u) << "after the child's address, within the busy timeout";
  EXPECT_EQ(dm_.LastError(), kDmOk);
  EXPECT_EQ(dm_.RecordLength(0, 1), 8u);
  ExpectChildEnds(child);
}

// The child opens and reads the small files first, then has to follow the parent's growth. The
// record of 66 << 20, or 69,206,016 bytes, is only reserved and never written, so it must read as
// zeros.
TEST_F(DataManagerProcessTest, AReaderFollowsAFileThatAnotherProcessGrewPastItsMap) {
  // Larger than the map a file starts with, so the writer grows it.
  constexpr uint32_t kBig = 66u << 20;
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    char found[kKeyLength];
    // An empty index answers address 0 with no error, so LastError is needed to tell this from a
    // failed read.
    if (dm.FindFirstKey(1, found, kKeyLength) != 0 || dm.LastError() != kDmOk) {
      return kChildStepFailed;
    }
    // Holds the parent back until the child has the files open at their first size; a child that
    // opened them after the growth would have nothing to follow.
    parent.Send('O');
    char go = 0;
    if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
    const uint32_t address = dm.FindEqualKey(1, "BIG", 3, found, kKeyLength);
    if (address == 0 || dm.RecordLength(0, address) != kBig) return kChildStepFailed;
    // Filled with 'x' so that the zeros compared below can only come from ReadRecord.
    std::string bytes(kBig, 'x');
    if (dm.ReadRecord(0, address, bytes.data(), kBig) != kDmOk) return kChildStepFailed;
    return bytes == std::string(kBig, '\0') ? kChildDone : kChildStepFailed;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  const uint32_t address = dm_.NewRecordSpace(0, kBig);
  ASSERT_NE(address, 0u) << dm_.LastError();
  ASSERT_EQ(dm_.AddKey(1, "BIG", 3, address, 0), kDmOk);
  ASSERT_TRUE(child.Send('g'));
  ExpectChildEnds(child);
}

// The child drops to an ordinary user, because the superuser can write a file whatever its
// permission bits say.
TEST_F(DataManagerProcessTest, AReadWriteOpenOfAWriteProtectedFileFailsAndAReadOnlyOpenWorks) {
  const uint32_t address = StoreHausAndClose();
  namespace fs = std::filesystem;
  // Anyone may make files in the directory (the store's lock files are made
  // anew); nobody may write the pair.
  fs::remove(scratch_.FilePath("shared.dat-lock"));
  fs::remove(scratch_.FilePath("shared.idx-lock"));
  fs::permissions(scratch_.Path(), fs::perms::all);
  // Mode 0444: everyone may read and nobody, the owner included, may write.
  const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(scratch_.FilePath("shared.dat"), readable);
  fs::permissions(scratch_.FilePath("shared.idx"), readable);

  // A code for each step, so that the parent's failure message shows where the child stopped.
  enum : int { kOpensWrong = 20, kLookupFailed = 21 };
  const std::string root = root_;
  CChildProcess child;
  ASSERT_TRUE(child.Start([root, address](const CChildChannel&) -> int {
    if (!RunAsOrdinaryUser()) return kChildNoUser;
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    // After each refused open the read-only one succeeds on the same number. The last case asks
    // for writing while the file is already open for reading on 0, and that must not lend it the
    // right to write.
    const SOpenCase opens[] = {
        {0, "shared.dat", kDmOpenShared, kDmCannotOpen},
        {0, "shared.dat", kDmOpenReadOnly, kDmOk},
        {1, "shared.idx", kDmOpenShared, kDmCannotOpen},
        {1, "shared.idx", kDmOpenReadOnly, kDmOk},
        {2, "shared.dat", kDmOpenShared, kDmCannotOpen},  // open here, for reading
    };
    if (!OpensAsExpected(dm, root, opens)) return kOpensWrong;
    if (!FindsHaus(dm, address)) return kLookupFailed;
    return kChildDone;
  }));
  const int code = ChildExitCode(child);
  // Lacking an ordinary user says nothing about the data manager, so the test is skipped and not
  // failed.
  if (code == kChildNoUser) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(code, kChildDone);
}

// Makes the directory a read-only medium for this process alone: a private
// mount namespace in which the directory is bound onto itself read-only.
// False where the system does not allow it.
bool MakeReadOnlyMedium(const std::string& directory) {
  // Mounts made after this stay in the child's own namespace. The call needs privileges, so a
  // refusal is an ordinary outcome.
  if (unshare(CLONE_NEWNS) != 0) return false;
  // A new namespace can still pass mounts on to the one it was copied from; marking the whole tree
  // private stops that.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  // A bind remount can only change an existing mount point, so the directory is first bound onto
  // itself.
  if (mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  // A second step is needed because the first bind ignores MS_RDONLY; only the remount makes it
  // take effect.
  return mount(nullptr, directory.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) ==
         0;
}

TEST_F(DataManagerProcessTest, ASetOnReadOnlyMediaOpensReadOnlyAndReads) {
  // The pair must be complete and closed before the child loses the right to write the directory.
  const uint32_t address = StoreHausAndClose();
  enum : int {
    kNoMedium = 20,
    kOpensWrong = 21,
    kLookupFailed = 22,
    kChangeAllowed = 23,
    kLockRefused = 24,
  };
  const std::string directory = scratch_.Path().string();
  const std::string root = root_;
  CChildProcess child;
  ASSERT_TRUE(child.Start([directory, root, address](const CChildChannel&) -> int {
    // Runs in the child, so the parent still sees a writable directory and can clear it away
    // afterwards.
    if (!MakeReadOnlyMedium(directory)) return kNoMedium;
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    // Unlike files that are merely write-protected, these lie where no lock file can be made
    // either, and the read-only opens must work without one.
    const SOpenCase opens[] = {
        {0, "shared.dat", kDmOpenShared, kDmCannotOpen},
        {0, "shared.dat", kDmOpenReadOnly, kDmOk},
        {1, "shared.idx", kDmOpenReadOnly, kDmOk},
    };
    if (!OpensAsExpected(dm, root, opens)) return kOpensWrong;
    if (!FindsHaus(dm, address)) return kLookupFailed;
    // Nobody can write the medium, so locks are this process's affair.
    if (dm.LockFile(0, 0) != kDmOk || dm.UnlockFile(0, 0) != kDmOk) return kLockRefused;
    // 0 is the refusal expected here; an address would mean that space was handed out on a medium
    // that cannot keep it.
    if (dm.NewRecordSpace(0, 1) != 0) return kChangeAllowed;
    return kChildDone;
  }));
  const int code = ChildExitCode(child);
  if (code == kNoMedium) GTEST_SKIP() << "this system does not let a test mount a read-only medium";
  EXPECT_EQ(code, kChildDone);
}

}  // namespace data_manager_process_test
