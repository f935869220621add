// The data manager between real processes: each child makes a data manager
// of its own after the fork and ends with _exit.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Path.h"
#include "storage/keyed/DataManager.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

// The index is created with this key length, and the buffers that receive a found key have the
// same size.
constexpr uint32_t kKeyLength = 40;
// Limits each wait on the other side, so a partner that died or hangs makes the test fail instead
// of blocking the run.
constexpr int kWaitMs = 10000;

// Child exit codes that say where it stopped.
enum : int { kChildDone = 0, kChildSetupFailed = 10, kChildNoGo = 11, kChildStepFailed = 12 };

// Creates a data file and an index file in a scratch directory and keeps both open in the parent's
// data manager. A test starts a child that opens the same pair by path. Where both sides work at
// once, they take turns by sending single characters, so each check runs while the other side is
// in a known state.
class DataManagerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    // The steps stop at the first failure. A child must leave the fixture's dm_ alone and go
    // through its own data manager, since locks are to be tested between two processes.
    return dm.Initialise(30, 1000, 4) == kDmOk &&
           dm.OpenFile(0, CRefString((root + "shared.dat").c_str()), kDmOpenShared) == kDmOk &&
           dm.OpenFile(1, CRefString((root + "shared.idx").c_str()), kDmOpenShared) == kDmOk;
  }

  void ExpectChildEnds(CChildProcess& child) {
    // Starts at a value that is none of the child's exit codes. The ASSERT below leaves just this
    // helper, not the test that called it.
    int code = -1;
    ASSERT_TRUE(child.Wait(kWaitMs, code));
    EXPECT_EQ(code, kChildDone);
  }

  // Declared before dm_ and so destroyed after it: the data manager goes first, while the
  // directory of its files is still there.
  CScratchDir scratch_;
  CDataManager dm_;
  std::string root_;
};

TEST_F(DataManagerProcessTest, ARecordLockedInAnotherProcessAnswers42) {
  CChildProcess child;
  // A local copy, so that the lambda captures the text itself and not the fixture.
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    if (dm.LockRecord(0, kDmLockRecordExclusive, 12) != kDmOk) return kChildStepFailed;
    // Sent once the lock is held. The parent waits for it, otherwise its own attempt could come
    // first and succeed.
    parent.Send('L');
    char go = 0;
    if (!parent.Receive(go, kWaitMs)) return kChildNoGo;
    if (dm.LockRecord(0, kDmFreeRecordLock, 12) != kDmOk) return kChildStepFailed;
    parent.Send('U');
    // Stays alive until the parent has locked record 12. That lock therefore succeeds because of
    // the explicit release above, not because the process ended.
    return parent.Receive(go, kWaitMs) ? kChildDone : kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kWaitMs));
  ASSERT_EQ(signal, 'L');
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 12), kDmLockHeldElsewhere);
  // The lock covers a single record: 12 is refused while its neighbour 13 is granted.
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 13), kDmOk);
  EXPECT_EQ(dm_.LockFile(0, 0), kDmOk) << "another process's record lock leaves the file lock";
  EXPECT_EQ(dm_.UnlockFile(0, 0), kDmOk);
  ASSERT_TRUE(child.Send('g'));
  ASSERT_TRUE(child.Receive(signal, kWaitMs));
  ASSERT_EQ(signal, 'U');
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 12), kDmOk);
  ASSERT_TRUE(child.Send('g'));
  ExpectChildEnds(child);
}

TEST_F(DataManagerProcessTest, AFileLockHeldInAnotherProcessAnswers42) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    // This time the child takes the lock of the whole file and no record lock.
    if (dm.LockFile(0, 0) != kDmOk) return kChildStepFailed;
    parent.Send('L');
    char go = 0;
    if (!parent.Receive(go, kWaitMs)) return kChildNoGo;
    if (dm.UnlockFile(0, 0) != kDmOk) return kChildStepFailed;
    parent.Send('U');
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kWaitMs));
  EXPECT_EQ(dm_.LockFile(0, 0), kDmLockHeldElsewhere);
  // The reverse of the test before: a file lock held elsewhere does not stop a record lock. Code
  // that needs both kinds of protection has to take both locks.
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 1), kDmOk);
  ASSERT_TRUE(child.Send('g'));
  ASSERT_TRUE(child.Receive(signal, kWaitMs));
  EXPECT_EQ(dm_.LockFile(0, 0), kDmOk);
  EXPECT_EQ(dm_.UnlockFile(0, 0), kDmOk);
  ExpectChildEnds(child);
}

TEST_F(DataManagerProcessTest, LocksOfAKilledProcessVanish) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    // Takes both kinds of lock, as each has to be shown to vanish with the process.
    if (dm.LockFile(0, 0) != kDmOk || dm.LockRecord(0, kDmLockRecordExclusive, 5) != kDmOk) {
      return kChildStepFailed;
    }
    // An uncommitted change dies with the process too.
    if (dm.AddKey(1, "GHOST", 5, 5, 0) != kDmOk) return kChildStepFailed;
    // By now both locks are held and the key is added but not committed, which is the state the
    // kill has to hit.
    parent.Send('L');
    char ignored = 0;
    parent.Receive(ignored, kWaitMs);  // killed before anything comes
    return kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kWaitMs));
  ASSERT_EQ(signal, 'L');
  // Shows that the locks are really in force before the kill; without this the successes after it
  // would prove nothing.
  EXPECT_EQ(dm_.LockFile(0, 0), kDmLockHeldElsewhere);
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 5), kDmLockHeldElsewhere);
  ASSERT_TRUE(child.Kill());
  // The child never released anything, so only its end can have freed these locks.
  EXPECT_EQ(dm_.LockFile(0, 0), kDmOk);
  EXPECT_EQ(dm_.LockRecord(0, kDmLockRecordExclusive, 5), kDmOk);
  // GHOST was added under a file lock that was never released, so it was never committed and does
  // not count.
  EXPECT_EQ(dm_.KeyCount(1), 0);
  // Runs under the file lock taken above. The unlock that follows commits it, and the count goes
  // from 0 to 1.
  EXPECT_EQ(dm_.AddKey(1, "ALIVE", 5, 6, 0), kDmOk) << "the database is writable again";
  EXPECT_EQ(dm_.UnlockFile(0, 0), kDmOk);
  EXPECT_EQ(dm_.KeyCount(1), 1);
}

// The order is: the parent locks and adds, 'a', the child finds nothing, '1', the parent unlocks,
// 'b', the child finds the key, '2'. Each character holds back the next step, so neither lookup
// can slip to the wrong side of the commit.
TEST_F(DataManagerProcessTest, AnotherProcessSeesChangesOnlyOnceCommitted) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    char found[kKeyLength];
    char go = 0;
    if (!parent.Receive(go, kWaitMs)) return kChildNoGo;
    // The parent holds its change under the file lock: not visible yet.
    if (dm.FindEqualKey(1, "HAUS", 4, found, kKeyLength) != 0) return kChildStepFailed;
    parent.Send('1');
    if (!parent.Receive(go, kWaitMs)) return kChildNoGo;
    // A lookup answers the number stored with the key, here the 77 the parent passed to AddKey, or
    // 0 when there is no such key.
    if (dm.FindEqualKey(1, "HAUS", 4, found, kKeyLength) != 77) return kChildStepFailed;
    if (dm.KeyCount(1) != 1) return kChildStepFailed;
    parent.Send('2');
    return kChildDone;
  }));
  // The lock is taken on file 0 while the key goes into file 1: changes to the index, too, stay
  // uncommitted until the data file is unlocked.
  ASSERT_EQ(dm_.LockFile(0, 0), kDmOk);
  ASSERT_EQ(dm_.AddKey(1, "HAUS", 4, 77, 0), kDmOk);
  ASSERT_TRUE(child.Send('a'));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kWaitMs));
  EXPECT_EQ(signal, '1');
  ASSERT_EQ(dm_.UnlockFile(0, 0), kDmOk);
  ASSERT_TRUE(child.Send('b'));
  ASSERT_TRUE(child.Receive(signal, kWaitMs));
  EXPECT_EQ(signal, '2');
  ExpectChildEnds(child);
}

TEST_F(DataManagerProcessTest, AWriteBlockedByAnotherProcessAnswers37) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (!OpenShared(dm, root)) return kChildSetupFailed;
    // The new record space under the file lock leaves a write open in the data file until the
    // unlock. An address of 0 means that no space was given.
    if (dm.LockFile(0, 0) != kDmOk || dm.NewRecordSpace(0, 8) == 0) return kChildStepFailed;
    parent.Send('W');
    char go = 0;
    if (!parent.Receive(go, kWaitMs)) return kChildNoGo;
    return dm.UnlockFile(0, 0) == kDmOk ? kChildDone : kChildStepFailed;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kWaitMs));
  // A second data manager in the parent, so that the short busy timeout applies to it alone and
  // the fixture's dm_ keeps its own.
  CDataManager impatient;
  ASSERT_EQ(impatient.Initialise(30, 1000, 4), kDmOk);
  impatient.SetBusyTimeoutForTests(100);
  ASSERT_EQ(impatient.OpenFile(0, Name("shared.dat"), kDmOpenShared), kDmOk);
  ASSERT_EQ(impatient.OpenFile(1, Name("shared.idx"), kDmOpenShared), kDmOk);
  // The failure shows as address 0; the reason has to be fetched with LastError before another
  // call is made.
  EXPECT_EQ(impatient.NewRecordSpace(0, 3), 0u);
  EXPECT_EQ(impatient.LastError(), kDmWriteFailed);
  EXPECT_EQ(impatient.AddKey(1, "OTHER FILE", 10, 3, 0), kDmOk)
      << "the index is a database of its own, which nobody is writing";
  ASSERT_TRUE(child.Send('g'));
  // Has to come before the last attempt: the child unlocks before it exits, so once it has ended
  // the write is no longer blocked.
  ExpectChildEnds(child);
  EXPECT_NE(impatient.NewRecordSpace(0, 3), 0u);
}

TEST_F(DataManagerProcessTest, AReadWriteOpenOfAWriteProtectedFileFailsAndAReadOnlyOpenWorks) {
  const uint32_t address = dm_.NewRecordSpace(0, 4);
  ASSERT_NE(address, 0u);
  ASSERT_EQ(dm_.WriteRecord(0, address, "Haus", 4), kDmOk);
  ASSERT_EQ(dm_.AddKey(1, "HAUS", 4, address, 0), kDmOk);
  // Both files are closed before their lock files are removed and their permissions changed,
  // because permission bits are checked when a file is opened and not on one already open.
  ASSERT_EQ(dm_.CloseFile(0, 0), kDmOk);
  ASSERT_EQ(dm_.CloseFile(1, 0), kDmOk);
  namespace fs = std::filesystem;
  // Anyone may make files in the directory (the lock files are made anew);
  // nobody may write the set.
  fs::remove(scratch_.FilePath("shared.dat-lock"));
  fs::remove(scratch_.FilePath("shared.idx-lock"));
  // The child may run as a user who does not own the directory and still has to make the lock
  // files in it.
  fs::permissions(scratch_.Path(), fs::perms::all);
  fs::permissions(scratch_.FilePath("shared.dat"), fs::perms::owner_read | fs::perms::group_read |
                                                       fs::perms::others_read);
  fs::permissions(scratch_.FilePath("shared.idx"), fs::perms::owner_read | fs::perms::group_read |
                                                       fs::perms::others_read);

  // Begins at 20 to stay clear of the shared child codes, which end at 12, so an exit code names
  // one reason.
  enum : int { kNoUser = 20, kReadWriteOpened = 21, kReadOnlyFailed = 22, kLookupFailed = 23 };
  const std::string root = root_;
  CChildProcess child;
  ASSERT_TRUE(child.Start([root, address](const CChildChannel&) -> int {
    // Permission bits do not stop root, so root becomes an ordinary user.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return kNoUser;
    // Made after the change of user, so that the opens below run with the ordinary user's rights.
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    const CRefString data((root + "shared.dat").c_str());
    const CRefString index((root + "shared.idx").c_str());
    // The refused open leaves number 0 free, and the read-only open that follows uses it again.
    if (dm.OpenFile(0, data, kDmOpenShared) != kDmCannotOpen) return kReadWriteOpened;
    if (dm.OpenFile(0, data, kDmOpenReadOnly) != kDmOk) return kReadOnlyFailed;
    if (dm.OpenFile(1, index, kDmOpenShared) != kDmCannotOpen) return kReadWriteOpened;
    if (dm.OpenFile(1, index, kDmOpenReadOnly) != kDmOk) return kReadOnlyFailed;
    // The file is already open read-only as number 0; that must not let a shared open under
    // another number through.
    if (dm.OpenFile(2, data, kDmOpenShared) != kDmCannotOpen) return kReadWriteOpened;
    char found[kKeyLength];
    // Zeroed and longer than the 5 bytes asked for, so the text made from the 4-byte record ends
    // inside the buffer.
    char bytes[8] = {};
    if (dm.FindEqualKey(1, "HAUS", 4, found, kKeyLength) != address ||
        dm.ReadRecord(0, address, bytes, 5) != kDmOk || std::string(bytes) != "Haus") {
      return kLookupFailed;
    }
    return kChildDone;
  }));
  // Waits here instead of calling ExpectChildEnds, because one of the exit codes means skip and
  // not failure.
  int code = -1;
  ASSERT_TRUE(child.Wait(kWaitMs, code));
  if (code == kNoUser) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(code, kChildDone);
}

// Makes the directory a read-only medium for this process alone: a private
// mount namespace in which the directory is bound onto itself read-only.
// False where the system does not allow it.
bool MakeReadOnlyMedium(const std::string& directory) {
  // Has to come first: the mounts below would otherwise change what other processes see. It needs
  // privileges that a test run may lack.
  if (unshare(CLONE_NEWNS) != 0) return false;
  // A new namespace can still pass its mounts on to the one it was copied from. Marking the whole
  // tree private stops that.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  // A bind mount ignores the read-only flag when it is first made, so a second call sets it. It
  // applies to this mount and not to the file system below, which the parent can still write.
  return mount(nullptr, directory.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) ==
         0;
}

TEST_F(DataManagerProcessTest, ASetOnReadOnlyMediaOpensReadOnlyAndReads) {
  const uint32_t address = dm_.NewRecordSpace(0, 4);
  ASSERT_NE(address, 0u);
  ASSERT_EQ(dm_.WriteRecord(0, address, "Haus", 4), kDmOk);
  ASSERT_EQ(dm_.AddKey(1, "HAUS", 4, address, 0), kDmOk);
  ASSERT_EQ(dm_.CloseFile(0, 0), kDmOk);
  ASSERT_EQ(dm_.CloseFile(1, 0), kDmOk);
  // Checked in the parent, as the child cannot write to the directory and so could not fold in a
  // log that was left behind.
  ASSERT_FALSE(scratch_.Exists("shared.dat-wal")) << "the last close folds the log in";

  enum : int {
    kNoMedium = 20,
    kReadWriteOpened = 21,
    kReadOnlyFailed = 22,
    kLookupFailed = 23,
    kChangeAllowed = 24,
    kLockRefused = 25,
  };
  const std::string directory = scratch_.Path().string();
  const std::string root = root_;
  CChildProcess child;
  ASSERT_TRUE(child.Start([directory, root, address](const CChildChannel&) -> int {
    // Called in the child, since the change lasts as long as the process and would otherwise reach
    // the tests that follow.
    if (!MakeReadOnlyMedium(directory)) return kNoMedium;
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    const CRefString data((root + "shared.dat").c_str());
    const CRefString index((root + "shared.idx").c_str());
    if (dm.OpenFile(0, data, kDmOpenShared) != kDmCannotOpen) return kReadWriteOpened;
    if (dm.OpenFile(0, data, kDmOpenReadOnly) != kDmOk) return kReadOnlyFailed;
    if (dm.OpenFile(1, index, kDmOpenReadOnly) != kDmOk) return kReadOnlyFailed;
    char found[kKeyLength];
    if (dm.FindEqualKey(1, "HAUS", 4, found, kKeyLength) != address) return kLookupFailed;
    char bytes[8] = {};
    // The length is the 4 bytes written by the parent, although the read asks for 5.
    if (dm.RecordLength(0, address) != 4 || dm.ReadRecord(0, address, bytes, 5) != kDmOk ||
        std::string(bytes) != "Haus") {
      return kLookupFailed;
    }
    // Nobody can write the medium, so locks are this process's affair.
    if (dm.LockFile(0, 0) != kDmOk || dm.UnlockFile(0, 0) != kDmOk) return kLockRefused;
    // Even straight after a lock was granted, a change is refused: the lock gives no right to
    // write.
    if (dm.NewRecordSpace(0, 1) != 0) return kChangeAllowed;
    return kChildDone;
  }));
  int code = -1;
  ASSERT_TRUE(child.Wait(kWaitMs, code));
  if (code == kNoMedium) GTEST_SKIP() << "this system does not let a test mount a read-only medium";
  EXPECT_EQ(code, kChildDone);
}

}  // namespace
