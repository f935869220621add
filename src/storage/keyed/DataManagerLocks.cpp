// Record, file and key locks, the read views and write transactions that
// calls run in, the handles of named databases, and the growing map.
#include <new>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "storage/keyed/DataManager.h"
#include "storage/keyed/DataManagerInternal.h"

namespace {

int LockError(ERangeLockStatus status) {
  return status == kRangeLockHeld ? kDmLockHeldElsewhere : kDmLockFailed;
}

// Every record address of a member, past its file-lock byte.
constexpr uint64_t kRecordRangeLength = 0xFFFFFFFFu;

// Changes to the map need every transaction of the process on the store
// ended: LMDB moves the map, and with it every page a transaction sees.
bool CanRemap(const SDmStore& store) {
  return store.writer == nullptr && store.activeReaders == 0;
}

// Takes on the map size another process gave the file.
bool AdoptMapSize(SDmStore& store) {
  return CanRemap(store) && mdb_env_set_mapsize(store.env, 0) == MDB_SUCCESS;
}

bool IsKnownHandle(const SDmStore& store, MDB_dbi dbi) {
  for (const SDmHandle& handle : store.handles) {
    if (handle.dbi == dbi) return true;
  }
  return false;
}

// Handles a dropped write transaction made are gone: members that exist
// without it open theirs again, the others are lost.
void ReopenMembers(SDmDatabase& database) {
  const SDmStore& store = *database.store;
  for (SDmMember* member : database.members) {
    if (member->lost) continue;
    if (IsKnownHandle(store, member->main) &&
        (member->kind != kDmKindData || IsKnownHandle(store, member->resources))) {
      continue;
    }
    if (member->readCursor != nullptr) {
      mdb_cursor_close(member->readCursor);
      member->readCursor = nullptr;
    }
    if (DmOpenMemberHandles(database, *member) != kDmOk) member->lost = true;
  }
}

// The handles the view's write transaction made become the process's when
// it committed, and are gone when it did not.
void SettleHandles(SDmDatabase& database, bool kept) {
  std::vector<SDmHandle>& handles = database.store->handles;
  bool dropped = false;
  for (size_t i = handles.size(); i-- > 0;) {
    if (handles[i].pendingOwner != &database) continue;
    if (kept) {
      handles[i].pendingOwner = nullptr;
    } else {
      handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(i));
      dropped = true;
    }
  }
  if (dropped) ReopenMembers(database);
}

}  // namespace

// ---------------------------------------------------------------------------
// Views, handles and the map.

MDB_txn* DmRenewReaderSlowly(SDmDatabase& database) {
  SDmStore& store = *database.store;
  const int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int result = database.reader == nullptr
                           ? mdb_txn_begin(store.env, nullptr, MDB_RDONLY, &database.reader)
                           : mdb_txn_renew(database.reader);
    if (result == MDB_SUCCESS) return database.reader;
    if (result == MDB_MAP_RESIZED) {
      if (!AdoptMapSize(store)) return nullptr;
    } else if (result == MDB_READERS_FULL) {
      // Slots of readers that died may be taken back.
      int dead = 0;
      if (mdb_reader_check(store.env, &dead) != MDB_SUCCESS || dead == 0) return nullptr;
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

int DmOpenHandle(SDmDatabase& database, const std::string& name, bool create, MDB_dbi& dbi) {
  SDmStore& store = *database.store;
  for (const SDmHandle& handle : store.handles) {
    if (handle.name != name) continue;
    if (handle.pendingOwner != nullptr && handle.pendingOwner != &database) return kDmCannotOpen;
    dbi = handle.dbi;
    return kDmOk;
  }
  // A write transaction sees only the handles that were there when it
  // began, and while it holds handles of its own, no other transaction of
  // the process may make one: so the view's writer makes the handle, and
  // without one it is made only while nobody in the process writes the file.
  int result = MDB_SUCCESS;
  if (database.writer != nullptr) {
    result = mdb_dbi_open(database.writer, name.c_str(), create ? MDB_CREATE : 0, &dbi);
    if (result == MDB_NOTFOUND && !create) return kDmDamaged;
    if (result != MDB_SUCCESS) return create ? DmChangeFailure(result) : kDmCannotOpen;
    store.handles.push_back(SDmHandle{name, dbi, &database});
    return kDmOk;
  }
  if (create) return kDmStoreFailed;
  if (store.writer != nullptr) return kDmCannotOpen;
  MDB_txn* txn = nullptr;
  if (mdb_txn_begin(store.env, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS) return kDmCannotOpen;
  result = mdb_dbi_open(txn, name.c_str(), 0, &dbi);
  if (result != MDB_SUCCESS) {
    mdb_txn_abort(txn);
    return result == MDB_NOTFOUND ? kDmDamaged : kDmCannotOpen;
  }
  // A read transaction's commit keeps the handle for the process.
  if (mdb_txn_commit(txn) != MDB_SUCCESS) return kDmCannotOpen;
  store.handles.push_back(SDmHandle{name, dbi, nullptr});
  return kDmOk;
}

int DmChangeFailure(int result) {
  if (result == MDB_MAP_FULL) return kDmStoreFull;
  return PlatformIsNoSpaceError(result) ? kDmStoreNoSpace : kDmStoreFailed;
}

int DmEndWriteTransaction(SDmDatabase& database, bool commit) {
  SDmStore& store = *database.store;
  MDB_txn* txn = database.writer;
  database.writer = nullptr;
  database.writerChanges = 0;
  store.writer = nullptr;
  // A failed commit frees the transaction too.
  int result = MDB_SUCCESS;
  if (commit) {
    result = mdb_txn_commit(txn);
    if (result == MDB_SUCCESS) DmNoteDiskStep();
  } else {
    mdb_txn_abort(txn);
  }
  SettleHandles(database, commit && result == MDB_SUCCESS);
  database.locks.Unlock(kDmWriterLockOffset, 1);
  if (result == MDB_SUCCESS) return kDmOk;
  return PlatformIsNoSpaceError(result) ? kDmDiskFull : kDmWriteFailed;
}

void DmCloseTransactions(SDmDatabase& database) {
  for (SDmMember* member : database.members) {
    if (member->readCursor != nullptr) mdb_cursor_close(member->readCursor);
    member->readCursor = nullptr;
  }
  if (database.writer != nullptr) DmEndWriteTransaction(database, false);
  if (database.reader != nullptr) mdb_txn_abort(database.reader);
  database.reader = nullptr;
}

bool DmGrowMap(SDmStore& store, bool force) {
  if (!store.writable || !CanRemap(store)) return false;
  MDB_envinfo info;
  MDB_stat stat;
  if (mdb_env_info(store.env, &info) != MDB_SUCCESS ||
      mdb_env_stat(store.env, &stat) != MDB_SUCCESS) {
    return false;
  }
  const size_t used = (info.me_last_pgno + 1) * static_cast<size_t>(stat.ms_psize);
  // Half the map kept free leaves room for a large transaction; a full map
  // fails a change and may lose the transaction it belongs to.
  if (!force && used <= info.me_mapsize / 2) return true;
  size_t size = info.me_mapsize * 2;
  if (size < used * 4) size = used * 4;
  return mdb_env_set_mapsize(store.env, size) == MDB_SUCCESS;
}

// ---------------------------------------------------------------------------
// Changes and spans.
//
// While any file lock is held, each file that a change touches gets one
// write transaction (the span's) at its first change, kept until the last
// file lock goes. Outside the span each change is a transaction of its own.
// A writer holds the lock file's writer range for as long as its transaction
// is open: LMDB lets one transaction write a file at a time and would make
// the others wait without end, where a change here waits only the busy
// timeout.

int CDataManager::StartChange(SDmDatabase& database) {
  SDmStore& store = *database.store;
  if (!store.writable) return kDmNotWritable;
  if (!database.lockFileOpen) return kDmBadMode;
  if (database.writer != nullptr) return kDmOk;
  if (database.locks.LockWithin(kDmWriterLockOffset, 1, busyTimeoutMs_) != kRangeLockOk) {
    return kDmWriteFailed;
  }
  DmGrowMap(store, false);
  int result = mdb_txn_begin(store.env, nullptr, 0, &database.writer);
  if (result == MDB_MAP_RESIZED && AdoptMapSize(store)) {
    result = mdb_txn_begin(store.env, nullptr, 0, &database.writer);
  }
  if (result != MDB_SUCCESS) {
    database.writer = nullptr;
    database.locks.Unlock(kDmWriterLockOffset, 1);
    return kDmWriteFailed;
  }
  store.writer = &database;
  database.writerChanges = 0;
  if (fileLocksHeld_ > 0) {
    database.inSpan = true;
    spanDatabases_.push_back(&database);
  }
  return kDmOk;
}

int CDataManager::FinishChange(SDmDatabase& database, int result) {
  if (result == kDmOk) {
    ++database.writerChanges;
    if (database.inSpan) return kDmOk;
    return DmEndWriteTransaction(database, true);
  }
  if (result > 0) {
    // Refused before anything changed.
    if (!database.inSpan) DmEndWriteTransaction(database, false);
    return result;
  }
  // The store failed the change: its transaction is lost, with whatever
  // the span had changed in this file before.
  DmEndWriteTransaction(database, false);
  if (database.inSpan) LeaveSpan(database);
  return result == kDmStoreNoSpace ? kDmDiskFull : kDmWriteFailed;
}

void CDataManager::LeaveSpan(SDmDatabase& database) {
  database.inSpan = false;
  for (size_t i = 0; i < spanDatabases_.size(); ++i) {
    if (spanDatabases_[i] == &database) {
      spanDatabases_.erase(spanDatabases_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

int CDataManager::EndSpan() {
  int error = kDmOk;
  for (SDmDatabase* database : spanDatabases_) {
    database->inSpan = false;
    if (database->writer == nullptr) continue;
    const bool commit = !spanAbandoned_ && database->writerChanges > 0;
    const int ended = DmEndWriteTransaction(*database, commit);
    if (error == kDmOk) error = ended;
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
        pendingReleases_.erase(pendingReleases_.begin() + static_cast<std::ptrdiff_t>(i));
        stillHeld = true;
        break;
      }
    }
    if (!stillHeld && database.lockFileOpen) {
      const ERangeLockStatus status = database.locks.Lock(member.LockBase(), 1);
      if (status != kRangeLockOk) return LockError(status);
      CatchUpWithLastCommit(database);
    }
  }
  ++member.fileLockHolders;
  slot.holdsFileLock = true;
  ++fileLocksHeld_;
  return kDmOk;
}

void CDataManager::CatchUpWithLastCommit(SDmDatabase& database) {
  SDmStore& store = *database.store;
  // A write transaction of this view already reads the latest commit.
  if (!store.writable || database.writer != nullptr) return;
  MDB_envinfo info;
  if (mdb_env_info(store.env, &info) != MDB_SUCCESS) return;
  size_t seen = 0;
  {
    const CDmReadView view(database);
    if (view.Txn() == nullptr || !view.IsReader()) return;
    seen = mdb_txn_id(view.Txn());
  }
  // The file's newest commit is the one readers read: nothing to take in.
  if (info.me_last_txnid <= seen) return;
  // A writer's start announces the newest commit; nothing is written.
  if (StartChange(database) != kDmOk) return;
  DmEndWriteTransaction(database, false);
  if (database.inSpan) LeaveSpan(database);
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
  if (error != kDmOk) return SetLastError(error);
  if (mode != 0) return SetLastError(kDmBadMode);
  if (slot->holdsFileLock) return SetLastError(kDmOk);
  return SetLastError(TakeFileLock(*slot));
}

int CDataManager::UnlockFile(int mode, int dataFile) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return SetLastError(error);
  if (mode != kDmKeepChanges && mode != kDmDiscardChanges) return SetLastError(kDmBadMode);
  if (!slot->holdsFileLock) return SetLastError(kDmLockNotHeld);
  if (mode == kDmDiscardChanges) spanAbandoned_ = true;
  return SetLastError(GiveFileLockBack(*slot));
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
  if (error != kDmOk) return SetLastError(error);
  SDmDatabase& database = *slot->database;
  SDmMember& member = *slot->member;
  switch (mode) {
    case kDmLockRecordExclusive: {
      // Address 0 would be the file lock's byte.
      if (address == 0) return SetLastError(kDmZeroAddress);
      if (member.recordLocks.count(address) != 0) return SetLastError(kDmOk);
      if (database.lockFileOpen) {
        const ERangeLockStatus status = database.locks.Lock(member.LockBase() + address, 1);
        if (status != kRangeLockOk) return SetLastError(LockError(status));
      }
      member.recordLocks.insert(address);
      return SetLastError(kDmOk);
    }
    case kDmFreeRecordLock:
      return SetLastError(FreeRecordLock(database, member, address));
    case kDmFreeAllRecordLocks:
      member.recordLocks.clear();
      if (database.lockFileOpen &&
          database.locks.Unlock(member.LockBase() + 1, kRecordRangeLength) != kRangeLockOk) {
        return SetLastError(kDmLockFailed);
      }
      return SetLastError(kDmOk);
    default:
      return SetLastError(kDmBadMode);
  }
}

// ---------------------------------------------------------------------------
// Key locks.

namespace {

// FNV-1a over the member's catalog key and the key: stable across
// processes, builds and runs, which a lock shared between processes needs.
// Keys whose hashes meet share a range: the second holder is told "held"
// although its key is free, a rare refusal; two holders of one key cannot
// happen.
uint64_t KeyLockOffset(const std::string& member, const std::string& key) {
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](const std::string& bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
  };
  mix(member);
  mix(key);
  return kDmKeyLockBase + (hash & kDmKeyLockMask);
}

// The key as an index keeps it: without its trailing blanks.
std::string KeptKey(const char* key, uint32_t keyLength) {
  while (keyLength > 0 && key[keyLength - 1] == ' ') --keyLength;
  return std::string(key, keyLength);
}

bool HoldsKey(const SDmKeyLockFile& file, const std::string& member, const std::string& key) {
  for (const SDmKeyLock& lock : file.held) {
    if (lock.member == member && lock.key == key) return true;
  }
  return false;
}

bool HoldsOffset(const SDmKeyLockFile& file, uint64_t offset) {
  for (const SDmKeyLock& lock : file.held) {
    if (lock.offset == offset) return true;
  }
  return false;
}

}  // namespace

bool CDataManager::KeyLockTarget(const CRefString& dataFileName, std::string& hostPath,
                                 std::string& member) const {
  std::string host;
  CRefString memberName;
  if (!DmSplitMemberName(dataFileName, host, memberName)) {
    host = std::string(dataFileName.GetText(), dataFileName.GetLength());
    memberName = CRefString();
  }
  member = DmCatalogKey(memberName);
  for (const auto& [name, path] : keyLockHosts_) {
    if (name != host) continue;
    hostPath = path;
    return true;
  }
  if (!DmCanonicalPath(host, hostPath)) return false;
  // A relative name means another file once the working directory
  // changes: only names from the root are kept.
  if (!host.empty() && (host[0] == '/' || host[0] == '\\')) {
    keyLockHosts_.emplace_back(host, hostPath);
  }
  return true;
}

SDmKeyLockFile* CDataManager::KeyLockFileOf(const std::string& hostPath) {
  for (SDmKeyLockFile* file : keyLockFiles_) {
    if (file->path != hostPath) continue;
    // A lock file that could not be made before (its directory was not
    // there yet) is tried again while no lock depends on the old answer.
    if (!file->lockFileOpen && file->held.empty()) {
      file->lockFileOpen =
          file->locks.Open(FromNativePath(hostPath + kDmLockFileSuffix)) == kRangeLockOk;
    }
    return file;
  }
  SDmKeyLockFile* created = new (std::nothrow) SDmKeyLockFile;
  if (created == nullptr) return nullptr;
  created->path = hostPath;
  // A lock file that cannot be made (read-only media) leaves the locks to
  // this data manager, as for the views' record locks.
  created->lockFileOpen =
      created->locks.Open(FromNativePath(hostPath + kDmLockFileSuffix)) == kRangeLockOk;
  keyLockFiles_.push_back(created);
  return created;
}

int CDataManager::TakeKeyLock(SDmKeyLockFile& file, const std::string& member,
                              const std::string& key) {
  if (HoldsKey(file, member, key)) return kDmOk;
  const uint64_t offset = KeyLockOffset(member, key);
  if (file.lockFileOpen && !HoldsOffset(file, offset)) {
    const ERangeLockStatus status = file.locks.Lock(offset, 1);
    if (status != kRangeLockOk) return LockError(status);
  }
  file.held.push_back(SDmKeyLock{member, key, offset});
  return kDmOk;
}

int CDataManager::FreeKeyLocks(SDmKeyLockFile& file, const std::string& member,
                               const std::string* key) {
  int error = kDmOk;
  std::vector<SDmKeyLock>& held = file.held;
  for (size_t i = held.size(); i-- > 0;) {
    if (held[i].member != member || (key != nullptr && held[i].key != *key)) continue;
    const uint64_t offset = held[i].offset;
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
    // A range that another held key shares by its hash stays taken.
    if (!file.lockFileOpen || HoldsOffset(file, offset)) continue;
    if (file.locks.Unlock(offset, 1) != kRangeLockOk) error = kDmLockFailed;
  }
  return error;
}

int CDataManager::LockKey(const CRefString& dataFileName, int mode, const char* key,
                          uint32_t keyLength) {
  if (!initialised_) return SetLastError(kDmNotInitialised);
  if (mode != kDmLockRecordExclusive && mode != kDmFreeRecordLock &&
      mode != kDmFreeAllRecordLocks) {
    return SetLastError(kDmBadMode);
  }
  std::string kept;
  if (mode != kDmFreeAllRecordLocks) {
    if (key == nullptr) return SetLastError(kDmBadKeyLength);
    kept = KeptKey(key, keyLength);
    if (kept.empty() || kept.size() > kDmMaxKeyLength) return SetLastError(kDmBadKeyLength);
  }
  std::string hostPath;
  std::string member;
  if (!KeyLockTarget(dataFileName, hostPath, member)) return SetLastError(kDmCannotOpen);
  SDmKeyLockFile* file = KeyLockFileOf(hostPath);
  if (file == nullptr) return SetLastError(kDmLockFailed);
  switch (mode) {
    case kDmLockRecordExclusive:
      return SetLastError(TakeKeyLock(*file, member, kept));
    case kDmFreeRecordLock:
      return SetLastError(FreeKeyLocks(*file, member, &kept));
    default:
      return SetLastError(FreeKeyLocks(*file, member, nullptr));
  }
}

bool CDataManager::HoldsKeyLock(const CRefString& dataFileName, const char* key,
                                uint32_t keyLength) const {
  std::string hostPath;
  std::string member;
  if (key == nullptr || !KeyLockTarget(dataFileName, hostPath, member)) return false;
  const std::string kept = KeptKey(key, keyLength);
  for (const SDmKeyLockFile* file : keyLockFiles_) {
    if (file->path == hostPath) return HoldsKey(*file, member, kept);
  }
  return false;
}
