// Keyed files between real processes: each child makes a data manager of
// its own after the fork, opens the set there and ends with _exit.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Path.h"
#include "storage/TableStatus.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "support/ChildOutcome.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"
#include "support/TextRecordCodec.h"

namespace {

// A set and its codec in one process.
struct SSetInProcess {
  // The codec goes to the file by address: the file takes key and value from it on a write and
  // fills it on a read. The constructor tries to open the set at once, so a set that does not
  // exist yet leaves a status behind instead of an open file.
  SSetInProcess(CDataManager& dm, const std::string& root, const char* base)
      : file(dm, Name(root, base, ".CDS"), Name(root, base, ".CDD"), Name(root, base, ".CDI"),
             &codec) {}
  static CRefString Name(const std::string& root, const char* base, const char* extension) {
    return CRefString((root + base + extension).c_str());
  }

  // Positions at the key and makes it the codec's key, as an editor does.
  bool Find(const char* key) {
    // The key goes into the codec as well because a delete compares the codec's key with the
    // record at the position.
    codec.SetKey(key);
    file.FindExact(key);
    return file.TakeStatus() == 0;
  }
  // Gives 0 or the status of the write; taking the status also clears it, so one refused write
  // does not show up in the next check.
  int32_t Put(const char* key, const char* value) {
    codec.SetKey(key);
    codec.value = value;
    file.WriteRecord();
    return file.TakeStatus();
  }
  std::string Get(const char* key) {
    if (!Find(key)) return "<none>";
    file.ReadCurrent();
    return file.TakeStatus() == 0 ? Text(codec.value) : "<unreadable>";
  }

  // Must stand before the file: members are built in this order and destroyed in reverse, so the
  // codec outlives the file that points to it.
  CTextRecordCodec codec;
  CCtreeKeyedFile file;
};

class CtreeKeyedFileProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_EQ(dm_.Initialise(30, 1000, 4), kDmOk);
    root_ = FromNativePath(scratch_.PathText());
    // This set lives only until the end of SetUp, so the parent has nothing of it open when a test
    // begins.
    SSetInProcess set(dm_, root_, "base");
    ASSERT_TRUE(set.file.Create(SSetInProcess::Name(root_, "base", ".CDS"),
                                SSetInProcess::Name(root_, "base", ".CDD"),
                                SSetInProcess::Name(root_, "base", ".CDI"), false));
    ASSERT_EQ(set.Put("HAUS", "house"), 0);
    ASSERT_EQ(set.Put("BAUM", "tree"), 0);
  }

  // Declared first and so destroyed last, after the data manager that works on files in it.
  CScratchDir scratch_;
  CDataManager dm_;
  std::string root_;
};

TEST_F(CtreeKeyedFileProcessTest, ARecordLockedByAnotherProcessGivesDataAlreadyLocked) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    SSetInProcess set(dm, root, "base");
    if (!set.file.IsOpen() || !set.Find("HAUS")) return kChildSetupFailed;
    set.file.LockRecord();
    if (set.file.TakeStatus() != 0) return kChildStepFailed;
    // The lock is held from before 'L' until after the first 'g', so each refusal the parent
    // checks in between meets it.
    parent.Send('L');
    char go = 0;
    if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
    set.file.UnlockRecord();
    if (set.file.TakeStatus() != 0) return kChildStepFailed;
    parent.Send('U');
    // The child stays alive after 'U' until a second 'g'. A process that ends loses its locks, so
    // without this wait the parent could not tell UnlockRecord from the exit.
    return parent.Receive(go, kParentWaitMs) ? kChildDone : kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, 'L');

  SSetInProcess set(dm_, root_, "base");
  ASSERT_TRUE(set.Find("HAUS"));
  set.file.LockRecord();
  EXPECT_EQ(set.file.TakeStatus(), TBL_DATA_ALREADY_LOCKED);
  EXPECT_EQ(set.file.GetLockedPosition(), 0u) << "a refused lock is never held";

  ASSERT_TRUE(set.Find("HAUS"));
  set.file.DeleteRecord();
  EXPECT_EQ(set.file.TakeStatus(), TBL_DATA_ALREADY_LOCKED);
  EXPECT_EQ(set.file.GetLockDepth(), 0) << "the file lock is given back";
  EXPECT_EQ(set.Put("HAUS", "home"), TBL_DATA_ALREADY_LOCKED);
  EXPECT_EQ(set.Get("HAUS"), "house") << "the locked record stays as it was";
  EXPECT_EQ(set.file.GetRecordCount(), 2);
  EXPECT_EQ(set.Put("BAUM", "Baum"), 0) << "another record of the set can be written";

  ASSERT_TRUE(child.Send('g'));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, 'U');
  ASSERT_TRUE(set.Find("HAUS"));
  set.file.LockRecord();
  EXPECT_EQ(set.file.TakeStatus(), 0);
  EXPECT_EQ(set.Put("HAUS", "home"), 0);
  EXPECT_EQ(set.Get("HAUS"), "home");
  ASSERT_TRUE(child.Send('g'));
  ExpectChildEnds(child);
}

TEST_F(CtreeKeyedFileProcessTest, ANestedFileLockIsHeldUntilTheOutermostUnlock) {
  SSetInProcess set(dm_, root_, "base");
  // Two locks make depth 2, so the child is refused at depths 2 and 1 and gets the lock at 0, in
  // three rounds.
  ASSERT_TRUE(set.file.LockFile());
  ASSERT_TRUE(set.file.LockFile());

  // The child tries the lock at each 't' and answers 'R' (refused, with
  // the refusal in the status and no depth) or 'T' (taken).
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    SSetInProcess other(dm, root, "base");
    if (!other.file.IsOpen()) return kChildSetupFailed;
    for (;;) {
      char go = 0;
      if (!parent.Receive(go, kParentWaitMs)) return kChildNoGo;
      // A pending status must not make a refused lock count as taken.
      other.file.FindExact("NONE");
      if (other.file.LockFile()) {
        other.file.UnlockFile();
        parent.Send('T');
        return kChildDone;
      }
      // The search for NONE left a record-not-found status; a correct refusal must show its own
      // code here and not that older one.
      if (other.file.TakeStatus() != TBL_DATA_ALREADY_LOCKED || other.file.GetLockDepth() != 0) {
        return kChildStepFailed;
      }
      parent.Send('R');
    }
  }));
  char answer = 0;
  ASSERT_TRUE(child.Send('t'));
  ASSERT_TRUE(child.Receive(answer, kChildWaitMs));
  EXPECT_EQ(answer, 'R') << "depth 2";
  set.file.UnlockFile();
  ASSERT_TRUE(child.Send('t'));
  ASSERT_TRUE(child.Receive(answer, kChildWaitMs));
  EXPECT_EQ(answer, 'R') << "depth 1";
  set.file.UnlockFile();
  EXPECT_EQ(set.file.GetStatus(), 0);
  ASSERT_TRUE(child.Send('t'));
  ASSERT_TRUE(child.Receive(answer, kChildWaitMs));
  EXPECT_EQ(answer, 'T') << "depth 0";
  ExpectChildEnds(child);
}

TEST_F(CtreeKeyedFileProcessTest, LocksVanishWhenTheHoldingProcessIsKilled) {
  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel& parent) -> int {
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    SSetInProcess set(dm, root, "base");
    if (!set.Find("HAUS")) return kChildSetupFailed;
    set.file.LockRecord();
    if (set.file.TakeStatus() != 0 || !set.file.LockFile()) return kChildStepFailed;
    parent.Send('L');
    char never = 0;
    // The parent sends no byte, so this only keeps the child alive until it is killed; if the wait
    // runs out, the child ends with kChildNoGo.
    parent.Receive(never, kParentWaitMs);
    return kChildNoGo;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs));
  ASSERT_EQ(signal, 'L');

  SSetInProcess set(dm_, root_, "base");
  // Shows the child's lock at work before the kill; otherwise the success after it would prove
  // nothing.
  EXPECT_FALSE(set.file.LockFile());
  EXPECT_EQ(set.file.TakeStatus(), TBL_DATA_ALREADY_LOCKED);
  ASSERT_TRUE(child.Kill());
  EXPECT_TRUE(set.file.LockFile());
  set.file.UnlockFile();
  ASSERT_TRUE(set.Find("HAUS"));
  set.file.LockRecord();
  EXPECT_EQ(set.file.TakeStatus(), 0);
}

TEST_F(CtreeKeyedFileProcessTest, AWriteProtectedSetOpensReadOnlyAndReads) {
  {
    // With an empty superfile name the set becomes two files of its own, which is why flat has two
    // leaves below and base just one. The block closes it before its files are protected.
    SSetInProcess flat(dm_, root_, "flat");
    ASSERT_TRUE(flat.file.Create(CRefString(), SSetInProcess::Name(root_, "flat", ".CDD"),
                                 SSetInProcess::Name(root_, "flat", ".CDI"), false));
    ASSERT_EQ(flat.Put("HAUS", "house"), 0);
  }
  namespace fs = std::filesystem;
  // Anyone may make files in the directory (the lock files are made anew);
  // nobody may write the sets.
  fs::permissions(scratch_.Path(), fs::perms::all);
  const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const char* leaf : {"base.CDS", "flat.CDD", "flat.CDI"}) {
    // The lock files so far were made by the user running the test. Removing one that is missing
    // is no error; remove just returns false.
    fs::remove(scratch_.FilePath(std::string(leaf) + "-lock"));
    fs::permissions(scratch_.FilePath(leaf), readable);
  }

  CChildProcess child;
  const std::string root = root_;
  ASSERT_TRUE(child.Start([root](const CChildChannel&) -> int {
    // Has to come before the set is opened: permission bits do not hold back root, so a test run
    // as root would find the files writable.
    if (!RunAsOrdinaryUser()) return kChildNoUser;
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    for (const char* base : {"base", "flat"}) {
      SSetInProcess set(dm, root, base);
      if (!set.file.IsOpen() || !set.file.IsReadOnly()) return kChildSetupFailed;
      if (set.Get("HAUS") != "house") return kChildStepFailed;
      // A write fails with a status and changes nothing.
      const int32_t count = set.file.GetRecordCount();
      if (set.Put("NEU", "new") == 0 || set.file.GetRecordCount() != count ||
          set.file.GetLockDepth() != 0) {
        return kChildStepFailed;
      }
    }
    return kChildDone;
  }));
  // The exit code is read here instead of through ExpectChildEnds, because a child without an
  // ordinary user must skip the test and not fail it.
  const int code = ChildExitCode(child);
  if (code == kChildNoUser) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(code, kChildDone);
}

}  // namespace
