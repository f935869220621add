// What the data manager's source files share: the open databases, members
// and file-number slots, the stored layout, and the prepared statements.
//
// Stored layout of every database: the application id kDmApplicationId and
// user version kDmFormatVersion in the SQLite header; dm_file holds the
// file's kind (superfile, data or index); dm_catalog lists its members (a
// plain data or index file is one member with the empty name) with their
// key length, key type, key count and next record address. A data member n
// keeps its records in table d<n> and its resources in r<n>; an index
// member keeps its keys in k<n>. Nothing outside the data manager includes
// this header.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/RangeLock.h"
#include "storage/keyed/DataManager.h"

constexpr int32_t kDmApplicationId = 0x57424B46;  // "WBKF"
constexpr int32_t kDmFormatVersion = 1;

enum EDmFileKind : int { kDmKindSuperfile = 1, kDmKindData = 2, kDmKindIndex = 3 };

// Statements kept prepared for each open member.
enum EDmStatement : int {
  kDmRecordLength,
  kDmRecordRead,
  kDmRecordInsert,
  kDmRecordWrite,
  kDmRecordDelete,
  kDmNextAddress,
  kDmResourceInsert,
  kDmResourceUpdate,
  kDmResourceRead,
  kDmKeyInsert,
  kDmKeyAddress,
  kDmKeyDelete,
  kDmKeyCountRead,
  kDmKeyCountAdd,
  kDmFindEqual,
  kDmFindNotAbove,
  kDmFindNotBelow,
  kDmFindAbove,
  kDmFindBelow,
  kDmFindFirst,
  kDmFindLast,
  kDmKeyAtOffset,
  kDmMemberStatementCount
};

// Statements kept prepared for each open database.
enum EDmDatabaseStatement : int {
  kDmBegin,
  kDmCommit,
  kDmRollback,
  kDmSavepoint,
  kDmRelease,
  kDmRollbackToSavepoint,
  kDmFindMember,
  kDmDatabaseStatementCount
};

struct SDmMember {
  int64_t id = 0;
  int kind = 0;
  uint32_t keyLength = 0;
  std::string folded;       // the catalog's spelling of the name
  int openCount = 0;        // slots open on it
  int fileLockHolders = 0;  // slots holding its file lock
  std::set<uint32_t> recordLocks;
  sqlite3_stmt* statements[kDmMemberStatementCount] = {};

  // Its ranges on the lock file: the file lock at the base, the record at
  // base + address (addresses are never 0).
  uint64_t LockBase() const { return static_cast<uint64_t>(id) << 32; }
};

struct SDmDatabase {
  std::string path;  // canonical native path: what opens of one file share
  sqlite3* db = nullptr;
  int kind = 0;
  bool writable = false;
  CRangeLockFile locks;
  bool lockFileOpen = false;
  int openCount = 0;    // slots open on it
  bool inSpan = false;  // holds a transaction of the current lock span
  std::vector<SDmMember*> members;
  sqlite3_stmt* statements[kDmDatabaseStatementCount] = {};
};

struct SDmSlot {
  SDmDatabase* database = nullptr;  // none: the number is free
  SDmMember* member = nullptr;      // none for a superfile
  bool readOnly = false;
  bool holdsFileLock = false;
  int host = -1;  // the superfile number a member was opened through
};

enum CDataManager::EFind : int {
  kFindEqual = kDmFindEqual,
  kFindNotAbove = kDmFindNotAbove,
  kFindNotBelow = kDmFindNotBelow,
  kFindAbove = kDmFindAbove,
  kFindBelow = kDmFindBelow,
  kFindFirst = kDmFindFirst,
  kFindLast = kDmFindLast,
};

// Resets a statement and drops its bindings when the use ends, so that no
// read snapshot outlives the call.
class CDmStatementUse {
 public:
  explicit CDmStatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~CDmStatementUse() {
    if (statement_ == nullptr) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  CDmStatementUse(const CDmStatementUse&) = delete;
  CDmStatementUse& operator=(const CDmStatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// The member's prepared statement, prepared on first use; nullptr when it
// cannot be prepared (its table is missing, say).
sqlite3_stmt* DmMemberStatement(SDmDatabase& database, SDmMember& member, EDmStatement which);
void DmFinalizeMember(SDmMember& member);
// Prepares the database's own statements; false when one fails.
bool DmPrepareDatabase(SDmDatabase& database);
void DmFinalizeDatabase(SDmDatabase& database);
// Steps a statement without result rows once and resets it.
int DmStepOnce(sqlite3_stmt* statement);
// Binds bytes as a blob, an empty one included (a null pointer would bind NULL).
int DmBindBlob(sqlite3_stmt* statement, int index, const void* bytes, uint32_t length);
// True for the answers of a database that another connection keeps busy.
inline bool DmIsBusy(int result) {
  const int primary = result & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
