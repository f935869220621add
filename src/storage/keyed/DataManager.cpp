// Stores, file numbers, and opening, closing and creating files and members.
#include "storage/keyed/DataManager.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/strings/ByteCoding.h"
#include "base/core/NeverDestroyed.h"
#include "base/strings/StdString.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "storage/keyed/DataManagerInternal.h"

namespace {

// Room for the named databases of about 80 members.
constexpr unsigned kMaxNamedDatabases = 250;
constexpr unsigned kMaxReaders = 254;
// A writable file is mapped this large at least; the map is address space,
// not disk, and grows with the file.
constexpr size_t kInitialMapSize = size_t{64} << 20;
constexpr char kStoreLockSuffix[] = "-lock";  // LMDB's, for a file without a directory

void (*gDiskStepObserver)() = nullptr;

std::vector<SDmStore*>& Stores() {
  static CNeverDestroyed<std::vector<SDmStore*>> stores;
  return stores.Get();
}

int NotCreated(int kind) { return kind == kDmKindIndex ? kDmIndexNotCreated : kDmDataNotCreated; }

int OpenEnvironment(const std::string& path, unsigned flags, MDB_env*& env) {
  int result = mdb_env_create(&env);
  if (result != MDB_SUCCESS) {
    env = nullptr;
    return result;
  }
  mdb_env_set_maxdbs(env, kMaxNamedDatabases);
  mdb_env_set_maxreaders(env, kMaxReaders);
  if ((flags & MDB_RDONLY) == 0) mdb_env_set_mapsize(env, kInitialMapSize);
  // MDB_NOTLS: each data manager keeps a reader of its own, several in one thread.
  result = mdb_env_open(env, path.c_str(), flags | MDB_NOSUBDIR | MDB_NOTLS, 0666);
  if (result != MDB_SUCCESS) {
    mdb_env_close(env);
    env = nullptr;
  }
  return result;
}

MDB_val MarkerKey() {
  return MDB_val{sizeof kDmMarkerKey - 1, const_cast<char*>(kDmMarkerKey)};
}

// The file's kind from its marker: kDmOk, kDmNotOurs or kDmDamaged.
int ReadMarker(MDB_txn* txn, int& kind) {
  MDB_dbi main = 0;
  if (mdb_dbi_open(txn, nullptr, 0, &main) != MDB_SUCCESS) return kDmDamaged;
  MDB_val key = MarkerKey();
  MDB_val value;
  const int result = mdb_get(txn, main, &key, &value);
  if (result == MDB_NOTFOUND) return kDmNotOurs;  // a store, but another program's
  if (result != MDB_SUCCESS) return kDmDamaged;
  CByteReader reader(static_cast<const uint8_t*>(value.mv_data),
                     static_cast<uint32_t>(value.mv_size));
  uint8_t id[sizeof kDmFormatId];
  uint32_t version = 0;
  uint8_t stored = 0;
  if (value.mv_size != kDmMarkerLength || !reader.ReadBytes(id, sizeof id) ||
      std::memcmp(id, kDmFormatId, sizeof id) != 0 || !reader.ReadUInt32(version) ||
      version != kDmFormatVersion) {
    return kDmNotOurs;
  }
  if (!reader.ReadByte(stored) || stored < kDmKindSuperfile || stored > kDmKindIndex) {
    return kDmDamaged;
  }
  kind = stored;
  return kDmOk;
}

// Checks that the store is one of ours and reads its kind and catalog.
int ReadFileHeader(SDmStore& store) {
  MDB_txn* txn = nullptr;
  if (mdb_txn_begin(store.env, nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS) return kDmCannotOpen;
  int error = ReadMarker(txn, store.kind);
  if (error == kDmOk && mdb_dbi_open(txn, kDmCatalogName, 0, &store.catalog) != MDB_SUCCESS) {
    error = kDmDamaged;
  }
  // A read transaction's commit keeps the catalog's handle for the process.
  if (error != kDmOk) {
    mdb_txn_abort(txn);
  } else if (mdb_txn_commit(txn) != MDB_SUCCESS) {
    error = kDmCannotOpen;
  }
  return error;
}

// Whether the file holds every page its last commit names. A store cut
// short (copied in part, restored from a broken backup) opens, and its
// first read of a page past the end would kill the process.
bool HoldsItsPages(MDB_env* env, const std::string& path) {
  MDB_envinfo info;
  MDB_stat stat;
  if (mdb_env_info(env, &info) != MDB_SUCCESS || mdb_env_stat(env, &stat) != MDB_SUCCESS ||
      stat.ms_psize == 0) {
    return false;
  }
  const SPathFacts facts = PlatformPathFacts(path);
  return facts.kind == kPathFile && facts.size / stat.ms_psize > info.me_last_pgno;
}

// LMDB's lock file beside a store keeps the number of the store's last
// commit and its readers, under the store's name only; a store put under
// the name in place of another (a backup restored, a file synced over it,
// one made anew after a removal) would take on the lock state of the one
// before wherever another process still has that open, and read and write
// by the wrong commit. So every open settles, under the opening lock of our
// lock file, that the lock file was made for the file under the name: our
// lock file's head records the two files' identities, and a lock file made
// for another file is removed (the processes that have it open keep it with
// the file they opened) and made anew for this one.
constexpr uint8_t kLockOwnerMark[4] = {'W', 'B', 'L', 'O'};
constexpr uint32_t kLockOwnerLength = 4 + 4 * 8;
// LMDB's lock file for kMaxReaders readers: a 64-byte slot for each and two
// for its header. It is made with every block on the disk before LMDB maps
// it: a write into a mapped page the disk had no room for kills the process.
constexpr uint64_t kStoreLockFileBytes = uint64_t{64} * (kMaxReaders + 2);
// Opens take the opening lock for as long as an open lasts.
constexpr int kOpeningWaitMs = 10000;

class COpeningGuard {
 public:
  explicit COpeningGuard(const std::string& path) : path_(path) {
    // Read-only media keep no lock file of ours: nothing to settle there.
    guarded_ = locks_.Open(FromNativePath(path + kDmLockFileSuffix)) == kRangeLockOk &&
               locks_.LockWithin(kDmOpeningLockOffset, 1, kOpeningWaitMs) == kRangeLockOk;
  }
  COpeningGuard(const COpeningGuard&) = delete;
  COpeningGuard& operator=(const COpeningGuard&) = delete;

  // Before LMDB opens the store: the lock file beside it made for this
  // file. kDmOk, or kDmDiskFull when a new lock file found no room.
  int Settle() {
    if (!guarded_ || !PlatformFileIdentity(path_, data_)) return kDmOk;
    const std::string lockPath = path_ + kStoreLockSuffix;
    SFileIdentity lock;
    if (PlatformFileIdentity(lockPath, lock)) {
      SFileIdentity ownerData;
      SFileIdentity ownerLock;
      if (ReadOwner(ownerData, ownerLock) && ownerData == data_ && ownerLock == lock) {
        return kDmOk;
      }
      PlatformRemoveFile(lockPath);
    }
    // Where no lock file can be made here, LMDB fails or opens without one.
    return PlatformAllocateNewFile(lockPath, kStoreLockFileBytes) == kAllocateFileNoSpace
               ? kDmDiskFull
               : kDmOk;
  }

  // After LMDB opened the store: false when the file it opened is no longer
  // the one settled (another was put under the name meanwhile); else the
  // lock file is recorded as this file's.
  bool Record(MDB_env* env) {
    if (!guarded_) return true;
    mdb_filehandle_t descriptor = -1;
    SFileIdentity opened;
    if (mdb_env_get_fd(env, &descriptor) != MDB_SUCCESS ||
        !PlatformDescriptorIdentity(descriptor, opened)) {
      return true;
    }
    if (!(opened == data_)) return false;
    SFileIdentity lock;
    // Opened without a lock file (read-only media): nothing to record.
    if (!PlatformFileIdentity(path_ + kStoreLockSuffix, lock)) return true;
    uint8_t bytes[kLockOwnerLength];
    CByteWriter writer(bytes, sizeof bytes);
    writer.WriteBytes(kLockOwnerMark, sizeof kLockOwnerMark);
    for (const uint64_t part : {opened.device, opened.node, lock.device, lock.node}) {
      writer.WriteUInt32(static_cast<uint32_t>(part));
      writer.WriteUInt32(static_cast<uint32_t>(part >> 32));
    }
    // A record that could not be written makes the next open start anew.
    static_cast<void>(locks_.WriteHead(bytes, sizeof bytes));
    return true;
  }

 private:
  bool ReadOwner(SFileIdentity& data, SFileIdentity& lock) const {
    uint8_t bytes[kLockOwnerLength];
    if (!locks_.ReadHead(bytes, sizeof bytes)) return false;
    CByteReader reader(bytes, sizeof bytes);
    uint8_t mark[sizeof kLockOwnerMark];
    uint64_t parts[4] = {};
    if (!reader.ReadBytes(mark, sizeof mark) || std::memcmp(mark, kLockOwnerMark, sizeof mark) != 0) {
      return false;
    }
    for (uint64_t& part : parts) {
      uint32_t low = 0;
      uint32_t high = 0;
      if (!reader.ReadUInt32(low) || !reader.ReadUInt32(high)) return false;
      part = (static_cast<uint64_t>(high) << 32) | low;
    }
    data = SFileIdentity{parts[0], parts[1]};
    lock = SFileIdentity{parts[2], parts[3]};
    return true;
  }

  std::string path_;
  CRangeLockFile locks_;
  bool guarded_ = false;
  SFileIdentity data_;
};

// An error of LMDB's as the data manager's: the disk full, or `otherwise`.
int StoreError(int result, int otherwise) {
  return PlatformIsNoSpaceError(result) ? kDmDiskFull : otherwise;
}

// Opens the file's environment: read-write where the file allows it, else
// read-only, else (where the store's lock file can be neither made nor
// written, on read-only media) read-only without it. A store that lacks
// pages of its last commit is kDmDamaged and stays closed.
int OpenStoreEnvironment(const std::string& path, MDB_env*& env, bool& writable) {
  const bool lockFileWasThere = PlatformPathTaken(path + kStoreLockSuffix);
  static const unsigned kAttempts[] = {0, MDB_RDONLY, MDB_RDONLY | MDB_NOLOCK};
  int result = MDB_SUCCESS;
  // Once more when another file was put under the name while it opened.
  for (int round = 0; round < 2; ++round) {
    COpeningGuard guard(path);
    const int settled = guard.Settle();
    if (settled != kDmOk) return settled;
    for (const unsigned flags : kAttempts) {
      result = OpenEnvironment(path, flags, env);
      if (result == MDB_SUCCESS) {
        if (!HoldsItsPages(env, path)) {
          mdb_env_close(env);
          env = nullptr;
          return kDmDamaged;
        }
        if (!guard.Record(env)) {
          mdb_env_close(env);
          env = nullptr;
          result = EAGAIN;
          break;
        }
        writable = flags == 0;
        return kDmOk;
      }
      if (result == MDB_INVALID || result == MDB_VERSION_MISMATCH || result == ENOENT) break;
    }
    if (result != EAGAIN) break;
  }
  // A file this process may not read is there all the same: taking it for
  // a missing one would pass its entries over without a word.
  if (result == EACCES || result == EPERM) return kDmNoAccess;
  if (result != MDB_INVALID && result != MDB_VERSION_MISMATCH) return kDmCannotOpen;
  // A file that is no store keeps no lock file of the store beside it.
  if (!lockFileWasThere) PlatformRemoveFile(path + kStoreLockSuffix);
  return kDmNotOurs;
}

std::string MemberDatabaseName(char prefix, uint32_t id) {
  return prefix + std::to_string(id);
}

// Adds a member's catalog record and makes its named databases through
// `create`; kDmAlreadyExists (nothing changed) when the name is taken.
template <typename Create>
int AddMember(MDB_txn* txn, MDB_dbi catalog, const std::string& catalogKey, int kind,
              uint32_t keyLength, int keyType, Create create) {
  MDB_val key = DmValue(catalogKey);
  MDB_val value;
  int result = mdb_get(txn, catalog, &key, &value);
  if (result == MDB_SUCCESS) return kDmAlreadyExists;
  if (result != MDB_NOTFOUND) return DmChangeFailure(result);
  MDB_stat stat;
  result = mdb_stat(txn, catalog, &stat);
  if (result != MDB_SUCCESS) return DmChangeFailure(result);
  // Members are never removed, so the count makes a new id.
  SDmCatalogRecord record;
  record.kind = kind;
  record.keyType = keyType;
  record.keyLength = keyLength;
  record.id = static_cast<uint32_t>(stat.ms_entries + 1);
  record.nextAddress = 1;
  int error = kind == kDmKindIndex ? create(MemberDatabaseName('k', record.id))
                                   : create(MemberDatabaseName('d', record.id));
  if (error == kDmOk && kind == kDmKindData) error = create(MemberDatabaseName('r', record.id));
  if (error != kDmOk) return error;
  uint8_t bytes[kDmCatalogRecordLength];
  DmWriteCatalogRecord(record, bytes);
  MDB_val stored{sizeof bytes, bytes};
  result = mdb_put(txn, catalog, &key, &stored, MDB_NOOVERWRITE);
  return result == MDB_SUCCESS ? kDmOk : DmChangeFailure(result);
}

// Lays out a new, empty store: its marker, its catalog and, for a plain
// file, its one member.
int LayOutStore(MDB_env* env, int kind, uint32_t keyLength, int keyType) {
  MDB_txn* txn = nullptr;
  if (mdb_txn_begin(env, nullptr, 0, &txn) != MDB_SUCCESS) return kDmStoreFailed;
  uint8_t marker[kDmMarkerLength];
  CByteWriter writer(marker, sizeof marker);
  writer.WriteBytes(kDmFormatId, sizeof kDmFormatId);
  writer.WriteUInt32(kDmFormatVersion);
  writer.WriteByte(static_cast<uint8_t>(kind));
  MDB_dbi main = 0;
  MDB_dbi catalog = 0;
  MDB_val key = MarkerKey();
  MDB_val value{sizeof marker, marker};
  int error = mdb_dbi_open(txn, nullptr, 0, &main) == MDB_SUCCESS &&
                      mdb_put(txn, main, &key, &value, 0) == MDB_SUCCESS &&
                      mdb_dbi_open(txn, kDmCatalogName, MDB_CREATE, &catalog) == MDB_SUCCESS
                  ? kDmOk
                  : kDmStoreFailed;
  if (error == kDmOk && kind != kDmKindSuperfile) {
    error = AddMember(txn, catalog, DmCatalogKey(CRefString()), kind, keyLength, keyType,
                      [txn](const std::string& name) {
                        MDB_dbi dbi = 0;
                        return mdb_dbi_open(txn, name.c_str(), MDB_CREATE, &dbi) == MDB_SUCCESS
                                   ? kDmOk
                                   : kDmStoreFailed;
                      });
  }
  if (error != kDmOk) {
    mdb_txn_abort(txn);
    return error;
  }
  const int committed = mdb_txn_commit(txn);
  if (committed != MDB_SUCCESS) return StoreError(committed, kDmStoreFailed);
  DmNoteDiskStep();
  return kDmOk;
}

// Makes the file anew and lays it out: kDmOk, kDmAlreadyExists (when
// anything is there, even another process's file made at this moment), or
// the kind's not-created error.
int CreateStore(const std::string& path, int kind, uint32_t keyLength, int keyType) {
  const EAllocateFileStatus created = PlatformAllocateNewFile(path, 0);
  if (created == kAllocateFileExists) return kDmAlreadyExists;
  if (created == kAllocateFileNoSpace) return kDmDiskFull;
  if (created != kAllocateFileOk) return NotCreated(kind);
  DmNoteDiskStep();
  MDB_env* env = nullptr;
  int error = kDmOk;
  {
    // A lock file left beside the name belongs to a file removed before.
    COpeningGuard guard(path);
    error = guard.Settle();
    if (error == kDmOk) {
      const int opened = OpenEnvironment(path, 0, env);
      error = opened == MDB_SUCCESS ? kDmOk : StoreError(opened, NotCreated(kind));
    }
    if (error == kDmOk && !guard.Record(env)) error = NotCreated(kind);
  }
  if (error == kDmOk) {
    const int laid = LayOutStore(env, kind, keyLength, keyType);
    if (laid != kDmOk) error = laid == kDmDiskFull ? kDmDiskFull : NotCreated(kind);
  }
  if (env != nullptr) mdb_env_close(env);
  if (error != kDmOk) {
    PlatformRemoveFile(path);
    PlatformRemoveFile(path + kStoreLockSuffix);
  }
  return error;
}

}  // namespace

// ---------------------------------------------------------------------------
// The test seam.

void DmNoteDiskStep() {
  if (gDiskStepObserver != nullptr) gDiskStepObserver();
}

void CDataManager::SetDiskStepObserverForTests(void (*observer)()) {
  gDiskStepObserver = observer;
}

// ---------------------------------------------------------------------------
// Names.

bool DmCanonicalPath(const std::string& name, std::string& path) {
  const std::string native = ToNativePath(name);
  return !native.empty() && PlatformCanonicalPath(native, path);
}

// A tail with a path separator or a drive colon belongs to a plain file
// whose path happens to hold a '!'.
bool DmSplitMemberName(const CRefString& name, std::string& host, CRefString& member) {
  const std::string text = ToStdString(name);
  const size_t bang = text.rfind('!');
  if (bang == std::string::npos || bang == 0 || bang + 1 >= text.size()) return false;
  const std::string tail = text.substr(bang + 1);
  if (tail.find_first_of("/\\:") != std::string::npos) return false;
  host = text.substr(0, bang);
  member = CRefString::FromBytes(tail.data(), static_cast<uint32_t>(tail.size()));
  return true;
}

// ---------------------------------------------------------------------------
// Stores and the stored layout shared with the other source files.

int DmAttachStore(const std::string& path, SDmStore*& store) {
  // A store of the parent process, inherited through fork, is never used.
  const uint32_t processId = PlatformProcessId();
  for (SDmStore* open : Stores()) {
    if (open->path != path || open->processId != processId) continue;
    ++open->users;
    store = open;
    return kDmOk;
  }
  const SPathFacts facts = PlatformPathFacts(path);
  if (facts.kind == kPathMissing) return kDmCannotOpen;
  // Something else of the name (a directory, a device) is no store of
  // ours, and no room for one either.
  if (facts.kind != kPathFile) return kDmNotOurs;
  // The store would lay out an empty file as a new one.
  if (facts.size == 0) return kDmNotOurs;
  MDB_env* env = nullptr;
  bool writable = false;
  int error = OpenStoreEnvironment(path, env, writable);
  if (error != kDmOk) return error;
  SDmStore* created = new (std::nothrow) SDmStore;
  if (created == nullptr) {
    mdb_env_close(env);
    return kDmCannotOpen;
  }
  created->path = path;
  created->env = env;
  created->processId = processId;
  created->writable = writable;
  error = ReadFileHeader(*created);
  if (error != kDmOk) {
    mdb_env_close(env);
    delete created;
    return error;
  }
  // Readers that died without a word would keep old pages from reuse.
  int dead = 0;
  mdb_reader_check(env, &dead);
  created->users = 1;
  Stores().push_back(created);
  store = created;
  return kDmOk;
}

void DmDetachStore(SDmStore* store) {
  if (--store->users > 0) return;
  assert(store->writer == nullptr && store->activeReaders == 0);
  mdb_env_close(store->env);
  std::vector<SDmStore*>& stores = Stores();
  for (size_t i = 0; i < stores.size(); ++i) {
    if (stores[i] == store) {
      stores.erase(stores.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  delete store;
}

void DmAddressKey(uint32_t address, uint8_t (&bytes)[kDmAddressLength], MDB_val& key) {
  PutUInt32Unchecked(bytes, address);
  key.mv_size = kDmAddressLength;
  key.mv_data = bytes;
}

void DmWriteCatalogRecord(const SDmCatalogRecord& record,
                          uint8_t (&bytes)[kDmCatalogRecordLength]) {
  bytes[0] = static_cast<uint8_t>(record.kind);
  PutUInt16Unchecked(bytes + 1, static_cast<uint16_t>(record.keyType));
  PutUInt16Unchecked(bytes + 3, static_cast<uint16_t>(record.keyLength));
  PutUInt32Unchecked(bytes + 5, record.id);
  PutUInt32Unchecked(bytes + 9, record.nextAddress);
}

bool DmReadCatalogRecord(const MDB_val& stored, SDmCatalogRecord& record) {
  CByteReader reader(static_cast<const uint8_t*>(stored.mv_data),
                     static_cast<uint32_t>(stored.mv_size));
  uint8_t kind = 0;
  uint16_t keyType = 0;
  uint16_t keyLength = 0;
  if (stored.mv_size != kDmCatalogRecordLength || !reader.ReadByte(kind) ||
      !reader.ReadUInt16(keyType) || !reader.ReadUInt16(keyLength) ||
      !reader.ReadUInt32(record.id) || !reader.ReadUInt32(record.nextAddress)) {
    return false;
  }
  record.kind = kind;
  record.keyType = keyType;
  record.keyLength = keyLength;
  return true;
}

std::string DmCatalogKey(const CRefString& memberName) {
  std::string key = ToStdString(memberName.GetUpper());
  key += '\0';
  return key;
}

int DmOpenMemberHandles(SDmDatabase& database, SDmMember& member) {
  const char prefix = member.kind == kDmKindIndex ? 'k' : 'd';
  int error = DmOpenHandle(database, MemberDatabaseName(prefix, member.id), false, member.main);
  if (error == kDmOk && member.kind == kDmKindData) {
    error = DmOpenHandle(database, MemberDatabaseName('r', member.id), false, member.resources);
  }
  return error;
}

// ---------------------------------------------------------------------------
// Life, start-up and file numbers.

CDataManager::CDataManager() = default;

CDataManager::~CDataManager() {
  for (int i = 0; i < slotCount_; ++i) {
    if (slots_[i].database != nullptr) CloseSlot(i);
  }
  delete[] slots_;
  // Closing each key-lock file drops its locks.
  for (SDmKeyLockFile* file : keyLockFiles_) delete file;
}

CDataManager& CDataManager::ForProcess() {
  // Never destroyed: keyed files held by other static objects may still
  // close their files while the program ends.
  static CNeverDestroyed<CDataManager> instance;
  return instance.Get();
}

int CDataManager::Initialise(int indexBuffers, int files, int nodeSectors) {
  if (initialised_) return SetLastError(kDmAlreadyInitialised);
  if (indexBuffers <= 0 || nodeSectors <= 0 || files <= 0 || files > 32767) {
    return SetLastError(kDmNotInitialised);
  }
  slots_ = new (std::nothrow) SDmSlot[static_cast<size_t>(files)];
  if (slots_ == nullptr) return SetLastError(kDmNotInitialised);
  slotCount_ = files;
  initialised_ = true;
  return SetLastError(kDmOk);
}

int CDataManager::FreeFileNumber(int count) {
  if (!initialised_) {
    SetLastError(kDmNotInitialised);
    return -1;
  }
  if (count >= 1) {
    int run = 0;
    for (int i = 0; i < slotCount_; ++i) {
      run = slots_[i].database == nullptr ? run + 1 : 0;
      if (run == count) {
        SetLastError(kDmOk);
        return i - count + 1;
      }
    }
  }
  SetLastError(kDmNoFreeFileNumber);
  return -1;
}

int CDataManager::CheckNewNumber(int fileNumber) const {
  if (!initialised_) return kDmNotInitialised;
  if (fileNumber < 0 || fileNumber >= slotCount_) return kDmBadFileNumber;
  if (slots_[fileNumber].database != nullptr) return kDmFileNumberInUse;
  return kDmOk;
}

int CDataManager::CheckSlot(int fileNumber, SDmSlot*& slot) const {
  if (!initialised_) return kDmNotInitialised;
  if (fileNumber < 0 || fileNumber >= slotCount_) return kDmBadFileNumber;
  if (slots_[fileNumber].database == nullptr) return kDmFileNotOpen;
  // A member made by changes that were dropped is gone.
  if (slots_[fileNumber].member != nullptr && slots_[fileNumber].member->lost) {
    return kDmFileNotOpen;
  }
  slot = &slots_[fileNumber];
  return kDmOk;
}

int CDataManager::CheckMemberSlot(int fileNumber, int kind, SDmSlot*& slot) const {
  const int error = CheckSlot(fileNumber, slot);
  if (error != kDmOk) return error;
  if (slot->member == nullptr || slot->member->kind != kind) return kDmBadMode;
  return kDmOk;
}

int CDataManager::CheckWritableSlot(int fileNumber, int kind, SDmSlot*& slot) const {
  const int error = CheckMemberSlot(fileNumber, kind, slot);
  if (error != kDmOk) return error;
  if (!slot->readOnly) return kDmOk;
  // Opened for reading because the file may not be written: say so.
  return slot->database->store->writable ? kDmBadMode : kDmNotWritable;
}

// ---------------------------------------------------------------------------
// Views and members.

int CDataManager::AttachDatabase(const std::string& path, bool forWriting,
                                 SDmDatabase*& database) {
  for (SDmDatabase* open : databases_) {
    if (open->store->path != path) continue;
    if (forWriting && !(open->store->writable && open->lockFileOpen)) return kDmCannotOpen;
    ++open->openCount;
    database = open;
    return kDmOk;
  }
  SDmStore* store = nullptr;
  int error = DmAttachStore(path, store);
  if (error != kDmOk) return error;
  SDmDatabase* created = new (std::nothrow) SDmDatabase;
  if (created == nullptr) {
    DmDetachStore(store);
    return kDmCannotOpen;
  }
  created->store = store;
  created->lockFileOpen =
      created->locks.Open(FromNativePath(path + kDmLockFileSuffix)) == kRangeLockOk;
  // A file that cannot be written, or whose writers could not be kept
  // apart, opens for reading only.
  if (forWriting && !(store->writable && created->lockFileOpen)) {
    delete created;
    DmDetachStore(store);
    return kDmCannotOpen;
  }
  created->openCount = 1;
  databases_.push_back(created);
  database = created;
  return kDmOk;
}

void CDataManager::DetachDatabase(SDmDatabase* database) {
  if (--database->openCount > 0) return;
  if (database->writer != nullptr) {
    // Changes made under a lock that is still held elsewhere in the span
    // are kept rather than dropped with the view.
    DmEndWriteTransaction(*database, !spanAbandoned_);
  }
  if (database->inSpan) LeaveSpan(*database);
  for (size_t i = pendingReleases_.size(); i-- > 0;) {
    if (pendingReleases_[i].database == database) {
      pendingReleases_.erase(pendingReleases_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  DmCloseTransactions(*database);
  for (SDmMember* member : database->members) delete member;
  database->locks.Close();  // every lock of this view goes with it
  DmDetachStore(database->store);
  for (size_t i = 0; i < databases_.size(); ++i) {
    if (databases_[i] == database) {
      databases_.erase(databases_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  delete database;
}

int CDataManager::AttachMember(SDmDatabase& database, const CRefString& memberName,
                               SDmMember*& member) {
  const std::string catalogKey = DmCatalogKey(memberName);
  for (SDmMember* open : database.members) {
    if (open->catalogKey == catalogKey && !open->lost) {
      ++open->openCount;
      member = open;
      return kDmOk;
    }
  }
  SDmCatalogRecord record;
  {
    CDmReadView view(database);
    if (view.Txn() == nullptr) return kDmCannotOpen;
    MDB_val key = DmValue(catalogKey);
    MDB_val value;
    const int result = mdb_get(view.Txn(), database.store->catalog, &key, &value);
    if (result == MDB_NOTFOUND || result == MDB_BAD_VALSIZE) return kDmCannotOpen;
    if (result != MDB_SUCCESS || !DmReadCatalogRecord(value, record)) return kDmDamaged;
  }
  const bool keyLengthFits = record.keyLength >= 1 && record.keyLength <= kDmMaxKeyLength;
  if ((record.kind != kDmKindData && record.kind != kDmKindIndex) || record.id == 0 ||
      (record.kind == kDmKindIndex && !keyLengthFits)) {
    return kDmDamaged;
  }
  SDmMember* created = new (std::nothrow) SDmMember;
  if (created == nullptr) return kDmCannotOpen;
  created->id = record.id;
  created->kind = record.kind;
  created->keyLength = record.keyLength;
  created->catalogKey = catalogKey;
  const int error = DmOpenMemberHandles(database, *created);
  if (error != kDmOk) {
    delete created;
    return error;
  }
  created->openCount = 1;
  database.members.push_back(created);
  member = created;
  return kDmOk;
}

void CDataManager::DetachMember(SDmDatabase& database, SDmMember* member) {
  if (--member->openCount > 0) return;
  if (database.lockFileOpen && !member->recordLocks.empty()) {
    database.locks.Unlock(member->LockBase() + 1, 0xFFFFFFFFu);
  }
  if (member->readCursor != nullptr) mdb_cursor_close(member->readCursor);
  for (size_t i = 0; i < database.members.size(); ++i) {
    if (database.members[i] == member) {
      database.members.erase(database.members.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  delete member;
}

int CDataManager::FindHost(const std::string& hostPath, bool forWriting, int& hostNumber) const {
  bool readOnlyHost = false;
  bool plainFile = false;
  for (int i = 0; i < slotCount_; ++i) {
    const SDmSlot& slot = slots_[i];
    if (slot.database == nullptr || slot.database->store->path != hostPath) continue;
    if (slot.database->store->kind != kDmKindSuperfile) {
      plainFile = true;
    } else if (slot.member == nullptr) {
      if (!forWriting || !slot.readOnly) {
        hostNumber = i;
        return kDmOk;
      }
      readOnlyHost = true;
    }
  }
  if (readOnlyHost) return kDmCannotOpen;
  return plainFile ? kDmNotASuperfile : kDmSuperfileNotOpen;
}

// ---------------------------------------------------------------------------
// Opening and closing.

int CDataManager::OpenFile(int fileNumber, const CRefString& name, int mode) {
  int error = CheckNewNumber(fileNumber);
  if (error != kDmOk) return SetLastError(error);
  const int knownBits =
      kDmModeShared | kDmModePermanent | kDmModeReadOnly | kDmModeCheckLock | kDmModeSuperfile;
  const bool readOnly = (mode & kDmModeReadOnly) != 0;
  // Every read-write open is shared: exclusive opens are not offered.
  if ((mode & ~knownBits) != 0 || (!readOnly && (mode & kDmModeShared) == 0)) {
    return SetLastError(kDmBadMode);
  }
  const bool superfile = (mode & kDmModeSuperfile) != 0;
  std::string host;
  CRefString memberName;
  if (DmSplitMemberName(name, host, memberName)) {
    if (superfile) return SetLastError(kDmNotASuperfile);
    std::string hostPath;
    if (!DmCanonicalPath(host, hostPath)) return SetLastError(kDmSuperfileNotOpen);
    return SetLastError(OpenMember(fileNumber, hostPath, memberName, readOnly));
  }
  std::string path;
  if (!DmCanonicalPath(ToStdString(name), path)) return SetLastError(kDmCannotOpen);
  SDmDatabase* database = nullptr;
  error = AttachDatabase(path, !readOnly, database);
  if (error != kDmOk) return SetLastError(error);
  if ((database->store->kind == kDmKindSuperfile) != superfile) {
    DetachDatabase(database);
    return SetLastError(kDmNotASuperfile);
  }
  SDmMember* member = nullptr;
  if (!superfile) {
    error = AttachMember(*database, CRefString(), member);
    if (error != kDmOk) {
      DetachDatabase(database);
      // A plain file without its own member is damaged.
      return SetLastError(error == kDmCannotOpen ? kDmDamaged : error);
    }
  }
  SDmSlot& slot = slots_[fileNumber];
  slot.database = database;
  slot.member = member;
  slot.readOnly = readOnly;
  return SetLastError(kDmOk);
}

int CDataManager::OpenMember(int fileNumber, const std::string& hostPath,
                             const CRefString& memberName, bool readOnly) {
  int hostNumber = -1;
  int error = FindHost(hostPath, !readOnly, hostNumber);
  if (error != kDmOk) return error;
  SDmDatabase& database = *slots_[hostNumber].database;
  if (!readOnly && !(database.store->writable && database.lockFileOpen)) return kDmCannotOpen;
  SDmMember* member = nullptr;
  error = AttachMember(database, memberName, member);
  if (error != kDmOk) return error;
  ++database.openCount;
  SDmSlot& slot = slots_[fileNumber];
  slot.database = &database;
  slot.member = member;
  slot.readOnly = readOnly;
  slot.host = hostNumber;
  return kDmOk;
}

int CDataManager::CloseFile(int fileNumber, int mode) {
  if (!initialised_) return SetLastError(kDmNotInitialised);
  if (fileNumber < 0 || fileNumber >= slotCount_) return SetLastError(kDmBadFileNumber);
  if (slots_[fileNumber].database == nullptr) return SetLastError(kDmFileNotOpen);
  if (mode != 0) return SetLastError(kDmBadMode);
  if (slots_[fileNumber].member == nullptr) {
    for (int i = 0; i < slotCount_; ++i) {
      if (slots_[i].database != nullptr && slots_[i].host == fileNumber) CloseSlot(i);
    }
  }
  CloseSlot(fileNumber);
  return SetLastError(kDmOk);
}

void CDataManager::CloseSlot(int fileNumber) {
  SDmSlot& slot = slots_[fileNumber];
  if (slot.holdsFileLock) GiveFileLockBack(slot);
  SDmDatabase* database = slot.database;
  SDmMember* member = slot.member;
  slot = SDmSlot();
  if (member != nullptr) DetachMember(*database, member);
  DetachDatabase(database);
}

// ---------------------------------------------------------------------------
// Whole files.

int CDataManager::RenameClosedFile(const CRefString& from, const CRefString& to) {
  std::string fromPath;
  std::string toPath;
  if (!DmCanonicalPath(ToStdString(from), fromPath) || !DmCanonicalPath(ToStdString(to), toPath)) {
    return SetLastError(kDmCannotOpen);
  }
  for (const SDmDatabase* database : databases_) {
    if (database->store->path == fromPath || database->store->path == toPath) {
      return SetLastError(kDmFileNumberInUse);
    }
  }
  if (PlatformPathTaken(toPath)) return SetLastError(kDmAlreadyExists);
  if (!PlatformRenameFile(fromPath, toPath)) return SetLastError(kDmCannotOpen);
  DmNoteDiskStep();
  PlatformRemoveFile(fromPath + kStoreLockSuffix);
  PlatformRemoveFile(fromPath + kDmLockFileSuffix);
  return SetLastError(kDmOk);
}

int CDataManager::RemoveClosedFile(const CRefString& name) {
  std::string path;
  if (!DmCanonicalPath(ToStdString(name), path)) return SetLastError(kDmCannotOpen);
  for (const SDmDatabase* database : databases_) {
    if (database->store->path == path) return SetLastError(kDmFileNumberInUse);
  }
  if (!PlatformRemoveFile(path)) return SetLastError(kDmCannotOpen);
  PlatformRemoveFile(path + kStoreLockSuffix);
  return SetLastError(kDmOk);
}

namespace {

// Whether the store, open for reading in the transaction, holds no key of
// the index member nor of any other index: its marker, catalog or member
// missing, or indexes without keys.
bool HoldsNoIndexKey(MDB_txn* txn, const std::string& catalogKey) {
  MDB_dbi main = 0;
  if (mdb_dbi_open(txn, nullptr, 0, &main) != MDB_SUCCESS) return false;
  int kind = 0;
  const int marker = ReadMarker(txn, kind);
  if (marker == kDmNotOurs) {
    // Ours only when nothing at all was put in: another program's store
    // holds something.
    MDB_stat stat;
    return mdb_stat(txn, main, &stat) == MDB_SUCCESS && stat.ms_entries == 0;
  }
  if (marker != kDmOk || kind != kDmKindSuperfile) return false;
  MDB_dbi catalog = 0;
  if (mdb_dbi_open(txn, kDmCatalogName, 0, &catalog) != MDB_SUCCESS) return true;
  MDB_val key = DmValue(catalogKey);
  MDB_val value;
  const int found = mdb_get(txn, catalog, &key, &value);
  SDmCatalogRecord record;
  if (found == MDB_SUCCESS && (!DmReadCatalogRecord(value, record) || record.kind != kDmKindIndex)) {
    return false;
  }
  if (found != MDB_SUCCESS && found != MDB_NOTFOUND) return false;
  // Every index of the file, whatever its name: a set made under another
  // name and put here holds its keys in members of that name.
  MDB_cursor* cursor = nullptr;
  if (mdb_cursor_open(txn, catalog, &cursor) != MDB_SUCCESS) return false;
  bool empty = true;
  MDB_val name;
  int step = mdb_cursor_get(cursor, &name, &value, MDB_FIRST);
  for (; step == MDB_SUCCESS && empty; step = mdb_cursor_get(cursor, &name, &value, MDB_NEXT)) {
    if (!DmReadCatalogRecord(value, record)) {
      empty = false;
    } else if (record.kind == kDmKindIndex) {
      MDB_dbi keys = 0;
      MDB_stat stat;
      const std::string database = MemberDatabaseName('k', record.id);
      empty = mdb_dbi_open(txn, database.c_str(), 0, &keys) == MDB_SUCCESS &&
              mdb_stat(txn, keys, &stat) == MDB_SUCCESS && stat.ms_entries == 0;
    }
  }
  mdb_cursor_close(cursor);
  return empty && step == MDB_NOTFOUND;
}

}  // namespace

bool CDataManager::IsUnfinished(const CRefString& superfileName, const CRefString& indexMember) {
  std::string path;
  if (!DmCanonicalPath(ToStdString(superfileName), path)) return false;
  const SPathFacts facts = PlatformPathFacts(path);
  if (facts.kind != kPathFile) return false;
  const uint32_t processId = PlatformProcessId();
  for (const SDmStore* open : Stores()) {
    if (open->path == path && open->processId == processId) return false;
  }
  if (facts.size == 0) return true;
  MDB_env* env = nullptr;
  bool writable = false;
  if (OpenStoreEnvironment(path, env, writable) != kDmOk) return false;
  bool unfinished = false;
  MDB_txn* txn = nullptr;
  if (mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn) == MDB_SUCCESS) {
    unfinished = HoldsNoIndexKey(txn, DmCatalogKey(indexMember));
    mdb_txn_abort(txn);
  }
  mdb_env_close(env);
  return unfinished;
}

bool CDataManager::IsStillNamed(int fileNumber) {
  SDmSlot* slot = nullptr;
  const int error = CheckSlot(fileNumber, slot);
  if (error != kDmOk) {
    SetLastError(error);
    return false;
  }
  SetLastError(kDmOk);
  const SDmStore& store = *slot->database->store;
  mdb_filehandle_t descriptor = -1;
  return mdb_env_get_fd(store.env, &descriptor) == MDB_SUCCESS &&
         PlatformDescriptorIsPath(descriptor, store.path);
}

// ---------------------------------------------------------------------------
// Creating.

int CDataManager::CreateDataFile(int fileNumber, const CRefString& name, int recordLength,
                                 int extension, int mode) {
  const int error = CheckNewNumber(fileNumber);
  if (error != kDmOk) return SetLastError(error);
  const int knownBits = kDmModeShared | kDmModePermanent | kDmModeVariableLength |
                        kDmModeCheckLock | kDmModeSuperfile;
  const bool superfile = (mode & kDmModeSuperfile) != 0;
  // Records are of variable length only; a superfile holds no records itself.
  if (recordLength != 0 || extension != 0 || (mode & ~knownBits) != 0 ||
      (!superfile && (mode & kDmModeVariableLength) == 0)) {
    return SetLastError(kDmBadCreateParameters);
  }
  return SetLastError(
      CreateFile(fileNumber, name, superfile ? kDmKindSuperfile : kDmKindData, 0, 0));
}

int CDataManager::CreateIndexFile(int fileNumber, const CRefString& name, int keyLength,
                                  int keyType, int duplicates, int members, int extension,
                                  int mode) {
  const int error = CheckNewNumber(fileNumber);
  if (error != kDmOk) return SetLastError(error);
  if (keyLength < 1 || keyLength > static_cast<int>(kDmMaxKeyLength)) {
    return SetLastError(kDmBadKeyLength);
  }
  const int knownBits = kDmModeShared | kDmModePermanent | kDmModeCheckLock;
  if ((keyType != kDmKeyTypePlain && keyType != kDmKeyTypeCompanion) || duplicates != 0 ||
      members != 0 || extension != 0 || (mode & ~knownBits) != 0) {
    return SetLastError(kDmBadCreateParameters);
  }
  return SetLastError(
      CreateFile(fileNumber, name, kDmKindIndex, static_cast<uint32_t>(keyLength), keyType));
}

int CDataManager::CreateFile(int fileNumber, const CRefString& name, int kind,
                             uint32_t keyLength, int keyType) {
  std::string host;
  CRefString memberName;
  if (DmSplitMemberName(name, host, memberName)) {
    if (kind == kDmKindSuperfile) return kDmBadCreateParameters;
    std::string hostPath;
    if (!DmCanonicalPath(host, hostPath)) return kDmSuperfileNotOpen;
    return CreateMember(fileNumber, hostPath, memberName, kind, keyLength, keyType);
  }
  std::string path;
  if (!DmCanonicalPath(ToStdString(name), path)) return NotCreated(kind);
  int error = CreateStore(path, kind, keyLength, keyType);
  if (error != kDmOk) return error;
  SDmDatabase* database = nullptr;
  error = AttachDatabase(path, true, database);
  if (error != kDmOk) return NotCreated(kind);
  SDmMember* member = nullptr;
  if (kind != kDmKindSuperfile) {
    error = AttachMember(*database, CRefString(), member);
    if (error != kDmOk) {
      DetachDatabase(database);
      return NotCreated(kind);
    }
  }
  SDmSlot& slot = slots_[fileNumber];
  slot.database = database;
  slot.member = member;
  return kDmOk;
}

int CDataManager::CreateMember(int fileNumber, const std::string& hostPath,
                               const CRefString& memberName, int kind, uint32_t keyLength,
                               int keyType) {
  int hostNumber = -1;
  int error = FindHost(hostPath, true, hostNumber);
  if (error == kDmCannotOpen) return NotCreated(kind);
  if (error != kDmOk) return error;
  SDmDatabase& database = *slots_[hostNumber].database;
  const std::string catalogKey = DmCatalogKey(memberName);
  if (!database.store->writable || catalogKey.size() > kDmMaxStoreKeyLength) {
    return NotCreated(kind);
  }
  const MDB_dbi catalog = database.store->catalog;
  error = RunChange(database, [&](MDB_txn* txn) {
    return AddMember(txn, catalog, catalogKey, kind, keyLength, keyType,
                     [&database](const std::string& name) {
                       MDB_dbi dbi = 0;
                       return DmOpenHandle(database, name, true, dbi);
                     });
  });
  if (error == kDmAlreadyExists || error == kDmWriteFailed || error == kDmDiskFull) return error;
  if (error != kDmOk) return NotCreated(kind);
  SDmMember* member = nullptr;
  if (AttachMember(database, memberName, member) != kDmOk) return NotCreated(kind);
  ++database.openCount;
  SDmSlot& slot = slots_[fileNumber];
  slot.database = &database;
  slot.member = member;
  slot.host = hostNumber;
  return kDmOk;
}
