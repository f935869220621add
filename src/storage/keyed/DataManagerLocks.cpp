// Record and file locks, and the transactions that changes run in.
#include "storage/keyed/DataManager.h"
#include "storage/keyed/DataManagerInternal.h"

namespace {

int LockError(ERangeLockStatus status) {
  return status == kRangeLockHeld ? kDmLockHeldElsewhere : kDmLockFailed;
}

// Every record address of a member, past its file-lock byte.
constexpr uint64_t kRecordRangeLength = 0xFFFFFFFFu;

}  // namespace

// ---------------------------------------------------------------------------
// Transactions.
//
// While any file lock is held, each database that a change touches gets one
// transaction (the span's) at its first change, and each change is a
// savepoint inside it, so a failed call leaves nothing behind. Outside the
// span each change is a transaction of its own. BEGIN IMMEDIATE takes the
// database's write lock at once, so a busy database makes the busy handler
// wait there instead of failing a later statement.

int CDataManager::StartChange(SDmDatabase& database) {
  if (!database.writable) return kDmBadMode;
  if (fileLocksHeld_ > 0 && !database.inSpan) {
    if (DmStepOnce(database.statements[kDmBegin]) != SQLITE_DONE) return kDmWriteFailed;
    database.inSpan = true;
    spanDatabases_.push_back(&database);
  }
  const EDmDatabaseStatement begin = database.inSpan ? kDmSavepoint : kDmBegin;
  return DmStepOnce(database.statements[begin]) == SQLITE_DONE ? kDmOk : kDmWriteFailed;
}

int CDataManager::FinishChange(SDmDatabase& database, int error) {
  const bool transactionOpen = sqlite3_get_autocommit(database.db) == 0;
  if (database.inSpan) {
    if (!transactionOpen) {
      // SQLite rolled the whole span back on a hard error: its earlier
      // changes are gone too.
      LeaveSpan(database);
      return error != kDmOk ? error : kDmWriteFailed;
    }
    if (error != kDmOk) DmStepOnce(database.statements[kDmRollbackToSavepoint]);
    DmStepOnce(database.statements[kDmRelease]);
    return error;
  }
  if (error != kDmOk) {
    if (transactionOpen) DmStepOnce(database.statements[kDmRollback]);
    return error;
  }
  if (DmStepOnce(database.statements[kDmCommit]) != SQLITE_DONE) {
    if (sqlite3_get_autocommit(database.db) == 0) DmStepOnce(database.statements[kDmRollback]);
    return kDmWriteFailed;
  }
  return kDmOk;
}

void CDataManager::LeaveSpan(SDmDatabase& database) {
  database.inSpan = false;
  for (size_t i = 0; i < spanDatabases_.size(); ++i) {
    if (spanDatabases_[i] == &database) {
      spanDatabases_.erase(spanDatabases_.begin() + i);
      return;
    }
  }
}

int CDataManager::EndSpan() {
  int error = kDmOk;
  for (SDmDatabase* database : spanDatabases_) {
    database->inSpan = false;
    if (sqlite3_get_autocommit(database->db) != 0) continue;
    if (spanAbandoned_) {
      DmStepOnce(database->statements[kDmRollback]);
    } else if (DmStepOnce(database->statements[kDmCommit]) != SQLITE_DONE) {
      if (sqlite3_get_autocommit(database->db) == 0) {
        DmStepOnce(database->statements[kDmRollback]);
      }
      error = kDmWriteFailed;
    }
  }
  spanDatabases_.clear();
  spanAbandoned_ = false;
  // Only now may other processes have the files: the changes are in.
  for (const SPendingRelease& pending : pendingReleases_) {
    if (pending.database->lockFileOpen) pending.database->locks.Unlock(pending.offset, 1);
  }
  pendingReleases_.clear();
  return error;
}

// ---------------------------------------------------------------------------
// File locks.

int CDataManager::TakeFileLock(SDmSlot& slot) {
  SDmDatabase& database = *slot.database;
  SDmMember& member = *slot.member;
  if (member.fileLockHolders == 0) {
    bool stillHeld = false;
    for (size_t i = 0; i < pendingReleases_.size(); ++i) {
      if (pendingReleases_[i].database == &database &&
          pendingReleases_[i].offset == member.LockBase()) {
        pendingReleases_.erase(pendingReleases_.begin() + i);
        stillHeld = true;
        break;
      }
    }
    if (!stillHeld && database.lockFileOpen) {
      const ERangeLockStatus status = database.locks.Lock(member.LockBase(), 1);
      if (status != kRangeLockOk) return LockError(status);
    }
  }
  ++member.fileLockHolders;
  slot.holdsFileLock = true;
  ++fileLocksHeld_;
  return kDmOk;
}

int CDataManager::GiveFileLockBack(SDmSlot& slot) {
  SDmDatabase& database = *slot.database;
  SDmMember& member = *slot.member;
  slot.holdsFileLock = false;
  --member.fileLockHolders;
  --fileLocksHeld_;
  const int error = fileLocksHeld_ == 0 ? EndSpan() : kDmOk;
  if (member.fileLockHolders == 0) {
    if (fileLocksHeld_ > 0) {
      pendingReleases_.push_back(SPendingRelease{&database, member.LockBase()});
    } else if (database.lockFileOpen) {
      database.locks.Unlock(member.LockBase(), 1);
    }
  }
  return error;
}

int CDataManager::LockFile(int mode, int dataFile) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return Fail(error);
  if (mode != 0) return Fail(kDmBadMode);
  if (slot->holdsFileLock) return Fail(kDmOk);
  return Fail(TakeFileLock(*slot));
}

int CDataManager::UnlockFile(int mode, int dataFile) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return Fail(error);
  if (mode != kDmKeepChanges && mode != kDmDiscardChanges) return Fail(kDmBadMode);
  if (!slot->holdsFileLock) return Fail(kDmLockNotHeld);
  if (mode == kDmDiscardChanges) spanAbandoned_ = true;
  return Fail(GiveFileLockBack(*slot));
}

// ---------------------------------------------------------------------------
// Record locks.

int CDataManager::FreeRecordLock(SDmDatabase& database, SDmMember& member, uint32_t address) {
  if (member.recordLocks.erase(address) == 0 || !database.lockFileOpen) return kDmOk;
  const ERangeLockStatus status = database.locks.Unlock(member.LockBase() + address, 1);
  return status == kRangeLockOk ? kDmOk : kDmLockFailed;
}

int CDataManager::LockRecord(int dataFile, int mode, uint32_t address) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return Fail(error);
  SDmDatabase& database = *slot->database;
  SDmMember& member = *slot->member;
  switch (mode) {
    case kDmLockRecordExclusive: {
      // Address 0 would be the file lock's byte.
      if (address == 0) return Fail(kDmZeroAddress);
      if (member.recordLocks.count(address) != 0) return Fail(kDmOk);
      if (database.lockFileOpen) {
        const ERangeLockStatus status = database.locks.Lock(member.LockBase() + address, 1);
        if (status != kRangeLockOk) return Fail(LockError(status));
      }
      member.recordLocks.insert(address);
      return Fail(kDmOk);
    }
    case kDmFreeRecordLock:
      return Fail(FreeRecordLock(database, member, address));
    case kDmFreeAllRecordLocks:
      member.recordLocks.clear();
      if (database.lockFileOpen &&
          database.locks.Unlock(member.LockBase() + 1, kRecordRangeLength) != kRangeLockOk) {
        return Fail(kDmLockFailed);
      }
      return Fail(kDmOk);
    default:
      return Fail(kDmBadMode);
  }
}
