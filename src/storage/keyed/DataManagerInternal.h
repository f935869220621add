// What the data manager's source files share: the stores (one LMDB
// environment per file, shared by the data managers of a process), each data
// manager's views of them, members and file-number slots, the stored layout,
// and the read views and changes every call runs in. Nothing outside the
// data manager includes this header.
//
// Stored layout of every file: the main database holds the marker
// kDmMarkerKey ("WBKF", the format version and the file's kind) and the
// named databases. "catalog" maps each member's upper-cased name plus a NUL
// to its catalog record (kind, key type, key length, id, next record
// address; a plain data or index file is one member with the empty name).
// Member n keeps its records in "d<n>" (keyed by the address, 4 bytes) and
// its resources in "r<n>" (keyed by the name plus a NUL) when it is a data
// member, its keys in "k<n>" (each key's value is its address, 4 bytes) when
// it is an index. Every number is little-endian through ByteCoding.h.
#pragma once

#include <lmdb.h>

#include <cassert>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/RangeLock.h"
#include "storage/keyed/DataManager.h"

constexpr char kDmMarkerKey[] = "wb-keyed-file";
constexpr uint8_t kDmFormatId[4] = {'W', 'B', 'K', 'F'};
constexpr uint32_t kDmFormatVersion = 1;
constexpr uint32_t kDmMarkerLength = 9;  // format id, version, kind
constexpr char kDmCatalogName[] = "catalog";
constexpr uint32_t kDmCatalogRecordLength = 13;
constexpr uint32_t kDmAddressLength = 4;
// The store takes keys of at most 511 bytes; a resource's key is its name
// and a NUL, a member's catalog key its folded name and a NUL.
constexpr uint32_t kDmMaxStoreKeyLength = 511;
constexpr uint32_t kDmMaxResourceNameLength = 500;
constexpr char kDmLockFileSuffix[] = "-dmlock";
// The lock file's range that an open of the store holds while it settles
// which lock state of the store's goes with the file under the name.
constexpr uint64_t kDmOpeningLockOffset = 1;
// The lock file's range that a change holds while it writes the file;
// member n's ranges begin at n << 32, and member ids begin at 1.
constexpr uint64_t kDmWriterLockOffset = 0;
// Key locks lie from 2^62 on, in 2^61 bytes: member ids stay far below 2^30
// (a file holds at most a few hundred named databases), so every record
// range (n << 32 up to (n + 1) << 32) ends below them.
constexpr uint64_t kDmKeyLockBase = uint64_t{1} << 62;
constexpr uint64_t kDmKeyLockMask = (uint64_t{1} << 61) - 1;

enum EDmFileKind : int { kDmKindSuperfile = 1, kDmKindData = 2, kDmKindIndex = 3 };

// What a change answers besides kDmOk and the refusals (which change
// nothing): the store failed and the write transaction is lost, or the map
// was full.
constexpr int kDmStoreFailed = -1;
constexpr int kDmStoreFull = -2;
constexpr int kDmStoreNoSpace = -3;  // failed and lost: the disk is full

// A named database of a store and the view whose open write transaction
// made its handle (nullptr once committed): LMDB's handles are shared by the
// whole process, but a handle a write transaction made is its own until it
// commits, and goes when it aborts.
struct SDmHandle {
  std::string name;
  MDB_dbi dbi = 0;
  SDmDatabase* pendingOwner = nullptr;
};

// One file's environment, shared by the data managers of the process that
// opened it. LMDB forbids a second environment on a file in one process.
struct SDmStore {
  std::string path;  // canonical native path: what opens of one file share
  MDB_env* env = nullptr;
  uint32_t processId = 0;  // a child process after fork never uses it
  int kind = 0;
  bool writable = false;
  int users = 0;               // views on it
  int activeReaders = 0;       // read views renewed now
  SDmDatabase* writer = nullptr;  // the view whose write transaction is open
  MDB_dbi catalog = 0;
  std::vector<SDmHandle> handles;
};

// What a data manager last read of a member, with the snapshot (the
// transaction id) it was read in. While no change has been committed to the
// file since, and the data manager has no change of its own open on it, the
// file reads the same, so the copy answers the next call without a read
// transaction: a record read right after its length, the key count, and a
// walk from key to next key.
constexpr uint32_t kDmWindowKeys = 32;
constexpr uint32_t kDmMaxCachedRecord = 4096;
struct SDmReadCache {
  size_t countSnapshot = 0;  // 0: nothing kept
  int32_t count = 0;
  size_t recordSnapshot = 0;
  uint32_t recordAddress = 0;
  std::string record;
  // Consecutive keys of the index from a key a search answered; `at` is
  // the one answered last.
  size_t windowSnapshot = 0;
  uint32_t windowCount = 0;
  uint32_t windowAt = 0;
  std::vector<char> windowKeys;  // windowCount keys of the key length
  uint32_t windowAddresses[kDmWindowKeys] = {};
  std::string lastFound;  // the key the last search answered
};

struct SDmMember {
  uint32_t id = 0;
  int kind = 0;
  uint32_t keyLength = 0;
  std::string catalogKey;   // the folded name and a NUL
  MDB_dbi main = 0;         // keys of an index, records of a data file
  MDB_dbi resources = 0;    // of a data file
  MDB_cursor* readCursor = nullptr;  // on main, renewed with the reader
  bool lost = false;        // made by a write transaction that was dropped
  int openCount = 0;        // slots open on it
  int fileLockHolders = 0;  // slots holding its file lock
  std::set<uint32_t> recordLocks;
  SDmReadCache cache;

  // Its ranges on the lock file: the file lock at the base, the record at
  // base + address (addresses are never 0).
  uint64_t LockBase() const { return static_cast<uint64_t>(id) << 32; }
};

// A data manager's view of one store.
struct SDmDatabase {
  SDmStore* store = nullptr;
  MDB_txn* reader = nullptr;  // reset between calls
  MDB_txn* writer = nullptr;  // this view's open write transaction
  int writerChanges = 0;      // changes the write transaction holds
  CRangeLockFile locks;
  bool lockFileOpen = false;
  int openCount = 0;    // slots open on it
  bool inSpan = false;  // its write transaction belongs to the current lock span
  std::vector<SDmMember*> members;
};

// One lock file's key locks in a data manager. The lock file is opened
// apart from any view of the file (which may not exist yet): the two opens
// of one process never meet, as key locks lie in a range that views never
// lock. `held` lists each key locked, with its member (the catalog key):
// a range two held keys share by their hash is freed only with the last.
struct SDmKeyLock {
  std::string member;
  std::string key;  // without trailing blanks
  uint64_t offset = 0;
};
struct SDmKeyLockFile {
  std::string path;  // canonical native path of the file (a superfile for members)
  CRangeLockFile locks;
  bool lockFileOpen = false;  // else the locks are this data manager's alone
  std::vector<SDmKeyLock> held;
};

struct SDmSlot {
  SDmDatabase* database = nullptr;  // none: the number is free
  SDmMember* member = nullptr;      // none for a superfile
  bool readOnly = false;
  bool holdsFileLock = false;
  int host = -1;  // the superfile number a member was opened through
};

// The key searches.
enum EDmSearch : int {
  kDmSearchEqual,
  kDmSearchNotAbove,
  kDmSearchNotBelow,
  kDmSearchAbove,
  kDmSearchBelow,
  kDmSearchFirst,
  kDmSearchLast,
};

enum CDataManager::EFind : int {
  kFindEqual = kDmSearchEqual,
  kFindNotAbove = kDmSearchNotAbove,
  kFindNotBelow = kDmSearchNotBelow,
  kFindAbove = kDmSearchAbove,
  kFindBelow = kDmSearchBelow,
  kFindFirst = kDmSearchFirst,
  kFindLast = kDmSearchLast,
};

// ---------------------------------------------------------------------------
// The test seam's observer (DataManager.cpp): called after each step that
// reached the disk.
void DmNoteDiskStep();

// ---------------------------------------------------------------------------
// Names (DataManager.cpp).

// The name as the absolute, canonical native path that every open of the
// same file shares; false when it cannot be made.
bool DmCanonicalPath(const std::string& name, std::string& path);
// "S!m" names member m of superfile S: true with the two parts; false for
// the name of a plain file.
bool DmSplitMemberName(const CRefString& name, std::string& host, CRefString& member);

// ---------------------------------------------------------------------------
// Stores (DataManager.cpp).

// The process's store of the file, opened when no data manager of this
// process has it open: kDmOk, kDmCannotOpen, kDmNotOurs or kDmDamaged.
int DmAttachStore(const std::string& path, SDmStore*& store);
void DmDetachStore(SDmStore* store);

// ---------------------------------------------------------------------------
// Views and transactions (DataManagerLocks.cpp).

// The handle of the named database, opened when the process has none
// (made when `create`, which needs the view's write transaction): kDmOk,
// kDmDamaged when it is missing, kDmCannotOpen when it cannot be opened now
// (another data manager of the process is writing the file), or a change
// failure when it could not be made.
int DmOpenHandle(SDmDatabase& database, const std::string& name, bool create, MDB_dbi& dbi);
// Opens the handles of the member's named databases (DataManager.cpp).
int DmOpenMemberHandles(SDmDatabase& database, SDmMember& member);
// Ends the view's write transaction and settles the handles it made:
// kDmOk, or when the commit failed (the changes are gone then) kDmDiskFull
// or kDmWriteFailed.
int DmEndWriteTransaction(SDmDatabase& database, bool commit);
// Aborts the view's transactions and closes its members' cursors.
void DmCloseTransactions(SDmDatabase& database);
// Grows the map when a write may need more room than it has left, or the
// whole map at once with `force`. Only when no transaction of this process
// is open on the store; false when it could not grow.
bool DmGrowMap(SDmStore& store, bool force);
// Renews the reader (or opens it) for a read view; nullptr on failure.
MDB_txn* DmRenewReaderSlowly(SDmDatabase& database);

// The transaction a call reads in: the view's open write transaction when
// there is one (so a writer sees its own changes), else its reader, renewed
// for the call and reset when the view ends, so no snapshot outlives it.
class CDmReadView {
 public:
  explicit CDmReadView(SDmDatabase& database) : database_(database) {
    if (database.writer != nullptr) {
      txn_ = database.writer;
      return;
    }
    // The common case costs no system call: the reader keeps its slot.
    if (database.reader != nullptr && mdb_txn_renew(database.reader) == MDB_SUCCESS) {
      txn_ = database.reader;
    } else {
      txn_ = DmRenewReaderSlowly(database);
    }
    renewed_ = txn_ != nullptr;
    if (renewed_) ++database.store->activeReaders;
  }
  ~CDmReadView() {
    if (!renewed_) return;
    mdb_txn_reset(txn_);
    --database_.store->activeReaders;
  }
  CDmReadView(const CDmReadView&) = delete;
  CDmReadView& operator=(const CDmReadView&) = delete;

  // nullptr when the file could not be read.
  MDB_txn* Txn() const { return txn_; }
  bool IsReader() const { return renewed_; }

 private:
  SDmDatabase& database_;
  MDB_txn* txn_ = nullptr;
  bool renewed_ = false;
};

// A cursor on a member's main database for one read view: the member's
// kept cursor renewed into the reader, or one of its own in a write
// transaction. nullptr when none could be had.
class CDmCursor {
 public:
  CDmCursor(const CDmReadView& view, SDmMember& member) {
    if (view.Txn() == nullptr) return;
    if (!view.IsReader()) {
      if (mdb_cursor_open(view.Txn(), member.main, &cursor_) != MDB_SUCCESS) cursor_ = nullptr;
      owned_ = cursor_ != nullptr;
      return;
    }
    const int result = member.readCursor == nullptr
                           ? mdb_cursor_open(view.Txn(), member.main, &member.readCursor)
                           : mdb_cursor_renew(view.Txn(), member.readCursor);
    if (result == MDB_SUCCESS) cursor_ = member.readCursor;
  }
  ~CDmCursor() {
    if (owned_) mdb_cursor_close(cursor_);
  }
  CDmCursor(const CDmCursor&) = delete;
  CDmCursor& operator=(const CDmCursor&) = delete;

  MDB_cursor* Get() const { return cursor_; }

 private:
  MDB_cursor* cursor_ = nullptr;
  bool owned_ = false;
};

// The store's answer to a change as a change's result: a lost transaction
// (or a full map, which may be grown and the change tried again; or a full
// disk).
int DmChangeFailure(int result);

// A record address as its 4-byte key (or an index's value), in bytes.
void DmAddressKey(uint32_t address, uint8_t (&bytes)[kDmAddressLength], MDB_val& key);

// The catalog record of a member, as stored.
struct SDmCatalogRecord {
  int kind = 0;
  int keyType = 0;
  uint32_t keyLength = 0;
  uint32_t id = 0;
  uint32_t nextAddress = 0;  // 0: every address has been handed out
};
void DmWriteCatalogRecord(const SDmCatalogRecord& record,
                          uint8_t (&bytes)[kDmCatalogRecordLength]);
// False when the stored bytes are no catalog record.
bool DmReadCatalogRecord(const MDB_val& stored, SDmCatalogRecord& record);
// The catalog key of a member name: the name upper-cased and a NUL.
std::string DmCatalogKey(const CRefString& memberName);
inline MDB_val DmValue(const std::string& bytes) {
  return MDB_val{bytes.size(), const_cast<char*>(bytes.data())};
}

// ---------------------------------------------------------------------------
// Changes.

template <typename Apply>
int CDataManager::RunChange(SDmDatabase& database, Apply apply) {
  // A change that finds the map full is tried once more in a grown map when
  // nothing else of its transaction would be lost.
  for (int attempt = 0;; ++attempt) {
    int error = StartChange(database);
    if (error != kDmOk) return error;
    const bool alone = database.writerChanges == 0;
    const int result = apply(database.writer);
    error = FinishChange(database, result);
    if (result != kDmStoreFull || !alone || attempt > 0) return error;
    if (!DmGrowMap(*database.store, true)) return error;
  }
}
