// File numbers, opening, closing and creating files and members.
#include "storage/keyed/DataManager.h"

#include <cstdint>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/Path.h"
#include "storage/keyed/DataManagerInternal.h"

namespace {

// Member statements as text; "#" stands for the member's catalog id.
const char* const kMemberSql[kDmMemberStatementCount] = {
    "SELECT length(bytes) FROM d# WHERE address = ?1",
    "SELECT bytes FROM d# WHERE address = ?1",
    "INSERT INTO d#(address, bytes) VALUES(?1, zeroblob(?2))",
    "UPDATE d# SET bytes = ?2 WHERE address = ?1",
    "DELETE FROM d# WHERE address = ?1",
    "UPDATE dm_catalog SET next_address = next_address + 1 "
    "WHERE id = # AND next_address <= 4294967295 RETURNING next_address - 1",
    "INSERT INTO r#(name, record) VALUES(?1, ?2)",
    "UPDATE r# SET record = ?2 WHERE name = ?1",
    "SELECT record FROM r# WHERE name = ?1",
    "INSERT INTO k#(key, address) VALUES(?1, ?2)",
    "SELECT address FROM k# WHERE key = ?1",
    "DELETE FROM k# WHERE key = ?1",
    "SELECT key_count FROM dm_catalog WHERE id = #",
    "UPDATE dm_catalog SET key_count = key_count + ?1 WHERE id = #",
    "SELECT key, address FROM k# WHERE key = ?1",
    "SELECT key, address FROM k# WHERE key <= ?1 ORDER BY key DESC LIMIT 1",
    "SELECT key, address FROM k# WHERE key >= ?1 ORDER BY key LIMIT 1",
    "SELECT key, address FROM k# WHERE key > ?1 ORDER BY key LIMIT 1",
    "SELECT key, address FROM k# WHERE key < ?1 ORDER BY key DESC LIMIT 1",
    "SELECT key, address FROM k# ORDER BY key LIMIT 1",
    "SELECT key, address FROM k# ORDER BY key DESC LIMIT 1",
    "SELECT key, address FROM k# ORDER BY key LIMIT 1 OFFSET ?1",
};

const char* const kDatabaseSql[kDmDatabaseStatementCount] = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT dm_change",
    "RELEASE dm_change",
    "ROLLBACK TO dm_change",
    "SELECT id, kind, key_length FROM dm_catalog WHERE folded = ?1",
};

std::string ExpandSql(const char* sql, int64_t id) {
  const std::string number = std::to_string(id);
  std::string text;
  for (const char* p = sql; *p != '\0'; ++p) {
    if (*p == '#') {
      text += number;
    } else {
      text += *p;
    }
  }
  return text;
}

std::string TextOf(const CRefString& name) { return std::string(name.GetText(), name.GetLength()); }

// The name as the absolute, canonical native path that every open of the
// same file shares; false when it cannot be made.
bool CanonicalPath(const std::string& name, std::string& path) {
  const std::string native = ToNativePath(name);
  if (native.empty()) return false;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(native, error);
  if (error) return false;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  if (error) canonical = absolute.lexically_normal();
  path = canonical.string();
  return !path.empty();
}

// "S!m" names member m of superfile S. A tail with a path separator or a
// drive colon belongs to a plain file whose path happens to hold a '!'.
bool SplitMemberName(const CRefString& name, std::string& host, CRefString& member) {
  const std::string text = TextOf(name);
  const size_t bang = text.rfind('!');
  if (bang == std::string::npos || bang == 0 || bang + 1 >= text.size()) return false;
  const std::string tail = text.substr(bang + 1);
  if (tail.find_first_of("/\\:") != std::string::npos) return false;
  host = text.substr(0, bang);
  member = CRefString::FromBytes(tail.data(), static_cast<uint32_t>(tail.size()));
  return true;
}

std::string FoldedName(const CRefString& name) { return TextOf(name.GetUpper()); }

bool ExecSql(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One integer from the first row; the step's answer (SQLITE_ROW when found),
// or the prepare's failure.
int QueryInteger(sqlite3* db, const char* sql, int64_t& value) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (result != SQLITE_OK) return result;
  result = sqlite3_step(statement);
  if (result == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return result;
}

constexpr int kRetryOpen = -1;

// Checks that the database is one of ours and reads its kind: 0, kDmNotOurs,
// kDmDamaged, or kRetryOpen when the connection cannot read the file as it
// was opened (a WAL file on read-only media, say).
int ReadFileKind(sqlite3* db, int& kind) {
  int64_t value = 0;
  int result = QueryInteger(db, "PRAGMA application_id", value);
  switch (result & 0xFF) {
    case SQLITE_ROW:
      break;
    case SQLITE_NOTADB:
      return kDmNotOurs;
    case SQLITE_CORRUPT:
      return kDmDamaged;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
      return kRetryOpen;
    default:
      return kDmCannotOpen;
  }
  if (value != kDmApplicationId) return kDmNotOurs;
  result = QueryInteger(db, "PRAGMA user_version", value);
  if (result != SQLITE_ROW) return kDmDamaged;
  if (value != kDmFormatVersion) return kDmNotOurs;
  result = QueryInteger(db, "SELECT kind FROM dm_file", value);
  if (result != SQLITE_ROW) return (result & 0xFF) == SQLITE_IOERR ? kRetryOpen : kDmDamaged;
  if (value < kDmKindSuperfile || value > kDmKindIndex) return kDmDamaged;
  kind = static_cast<int>(value);
  return 0;
}

// A URI that opens the file without locks or a WAL index, for media that
// nobody can write.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    switch (c) {
      case '%':
        uri += "%25";
        break;
      case '?':
        uri += "%3f";
        break;
      case '#':
        uri += "%23";
        break;
      default:
        uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Adds the catalog row and the tables of a new member; kDmAlreadyExists
// when the name is taken. REQUIRES: a transaction is open on db.
int AddMemberRows(sqlite3* db, const CRefString& name, int kind, uint32_t keyLength, int keyType) {
  static const char kInsert[] =
      "INSERT INTO dm_catalog(folded, name, kind, key_length, key_type, key_count, next_address) "
      "VALUES(?1, ?2, ?3, ?4, ?5, 0, 1)";
  const int notCreated = kind == kDmKindIndex ? kDmIndexNotCreated : kDmDataNotCreated;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, kInsert, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return notCreated;
  }
  const std::string folded = FoldedName(name);
  DmBindBlob(statement, 1, folded.data(), static_cast<uint32_t>(folded.size()));
  DmBindBlob(statement, 2, name.GetText(), name.GetLength());
  sqlite3_bind_int(statement, 3, kind);
  sqlite3_bind_int64(statement, 4, keyLength);
  sqlite3_bind_int(statement, 5, keyType);
  const int result = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if ((result & 0xFF) == SQLITE_CONSTRAINT) return kDmAlreadyExists;
  if (DmIsBusy(result)) return kDmWriteFailed;
  if (result != SQLITE_DONE) return notCreated;
  const int64_t id = sqlite3_last_insert_rowid(db);
  const char* const tables =
      kind == kDmKindIndex
          ? "CREATE TABLE k#(key BLOB PRIMARY KEY, address INTEGER NOT NULL) WITHOUT ROWID"
          : "CREATE TABLE d#(address INTEGER PRIMARY KEY, bytes BLOB NOT NULL);"
            "CREATE TABLE r#(name BLOB PRIMARY KEY, record BLOB NOT NULL) WITHOUT ROWID";
  return ExecSql(db, ExpandSql(tables, id).c_str()) ? 0 : notCreated;
}

// Lays out a new, empty database. kDmAlreadyExists when another process
// made it first.
int LayOutDatabase(sqlite3* db, int kind, uint32_t keyLength, int keyType) {
  const int notCreated = kind == kDmKindIndex ? kDmIndexNotCreated : kDmDataNotCreated;
  if (!ExecSql(db, "PRAGMA journal_mode=WAL")) return notCreated;
  const int begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (begun != SQLITE_OK) return DmIsBusy(begun) ? kDmWriteFailed : notCreated;
  int64_t objects = 0;
  if (QueryInteger(db, "SELECT count(*) FROM sqlite_master", objects) != SQLITE_ROW) {
    ExecSql(db, "ROLLBACK");
    return notCreated;
  }
  if (objects != 0) {
    ExecSql(db, "ROLLBACK");
    return kDmAlreadyExists;
  }
  const std::string schema =
      "PRAGMA application_id = " + std::to_string(kDmApplicationId) +
      "; PRAGMA user_version = " + std::to_string(kDmFormatVersion) +
      "; CREATE TABLE dm_file(kind INTEGER NOT NULL)"
      "; INSERT INTO dm_file(kind) VALUES(" + std::to_string(kind) +
      "); CREATE TABLE dm_catalog(id INTEGER PRIMARY KEY, folded BLOB NOT NULL UNIQUE,"
      " name BLOB NOT NULL, kind INTEGER NOT NULL, key_length INTEGER NOT NULL,"
      " key_type INTEGER NOT NULL, key_count INTEGER NOT NULL, next_address INTEGER NOT NULL)";
  int error = ExecSql(db, schema.c_str()) ? 0 : notCreated;
  if (error == 0 && kind != kDmKindSuperfile) {
    error = AddMemberRows(db, CRefString(), kind, keyLength, keyType);
  }
  if (error == 0 && !ExecSql(db, "COMMIT")) error = notCreated;
  if (error != 0) ExecSql(db, "ROLLBACK");
  return error;
}

void RemoveDatabaseFiles(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::filesystem::remove(path + "-wal", ignored);
  std::filesystem::remove(path + "-shm", ignored);
  std::filesystem::remove(path + "-journal", ignored);
}

}  // namespace

// ---------------------------------------------------------------------------
// Statements shared with the other source files.

sqlite3_stmt* DmMemberStatement(SDmDatabase& database, SDmMember& member, EDmStatement which) {
  sqlite3_stmt*& statement = member.statements[which];
  if (statement != nullptr) return statement;
  const std::string sql = ExpandSql(kMemberSql[which], member.id);
  if (sqlite3_prepare_v3(database.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  return statement;
}

void DmFinalizeMember(SDmMember& member) {
  for (sqlite3_stmt*& statement : member.statements) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
}

bool DmPrepareDatabase(SDmDatabase& database) {
  for (int i = 0; i < kDmDatabaseStatementCount; ++i) {
    if (sqlite3_prepare_v3(database.db, kDatabaseSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                           &database.statements[i], nullptr) != SQLITE_OK) {
      return false;
    }
  }
  return true;
}

void DmFinalizeDatabase(SDmDatabase& database) {
  for (sqlite3_stmt*& statement : database.statements) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
}

int DmStepOnce(sqlite3_stmt* statement) {
  if (statement == nullptr) return SQLITE_MISUSE;
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  return result;
}

int DmBindBlob(sqlite3_stmt* statement, int index, const void* bytes, uint32_t length) {
  if (length > static_cast<uint32_t>(INT32_MAX)) return SQLITE_TOOBIG;
  if (length == 0 || bytes == nullptr) return sqlite3_bind_zeroblob(statement, index, 0);
  return sqlite3_bind_blob(statement, index, bytes, static_cast<int>(length), SQLITE_STATIC);
}

// ---------------------------------------------------------------------------
// Life, start-up and file numbers.

CDataManager::CDataManager() = default;

CDataManager::~CDataManager() {
  for (int i = 0; i < slotCount_; ++i) {
    if (slots_[i].database != nullptr) CloseSlot(i);
  }
  delete[] slots_;
}

CDataManager& CDataManager::ForProcess() {
  // Never destroyed: keyed files held by other static objects may still
  // close their files while the program ends.
  alignas(CDataManager) static unsigned char storage[sizeof(CDataManager)];
  static CDataManager* const instance = new (storage) CDataManager();
  return *instance;
}

int CDataManager::Initialise(int indexBuffers, int files, int nodeSectors) {
  if (initialised_) return Fail(kDmAlreadyInitialised);
  if (indexBuffers <= 0 || nodeSectors <= 0 || files <= 0 || files > 32767) {
    return Fail(kDmNotInitialised);
  }
  slots_ = new (std::nothrow) SDmSlot[static_cast<size_t>(files)];
  if (slots_ == nullptr) return Fail(kDmNotInitialised);
  slotCount_ = files;
  initialised_ = true;
  return Fail(kDmOk);
}

int CDataManager::FreeFileNumber(int count) {
  if (!initialised_) {
    Fail(kDmNotInitialised);
    return -1;
  }
  if (count >= 1) {
    int run = 0;
    for (int i = 0; i < slotCount_; ++i) {
      run = slots_[i].database == nullptr ? run + 1 : 0;
      if (run == count) {
        Fail(kDmOk);
        return i - count + 1;
      }
    }
  }
  Fail(kDmNoFreeFileNumber);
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
  slot = &slots_[fileNumber];
  return kDmOk;
}

int CDataManager::CheckMemberSlot(int fileNumber, int kind, SDmSlot*& slot) const {
  const int error = CheckSlot(fileNumber, slot);
  if (error != kDmOk) return error;
  if (slot->member == nullptr || slot->member->kind != kind) return kDmBadMode;
  return kDmOk;
}

// ---------------------------------------------------------------------------
// Databases and members.

int CDataManager::AttachDatabase(const std::string& path, bool forWriting,
                                 SDmDatabase*& database) {
  for (SDmDatabase* open : databases_) {
    if (open->path != path) continue;
    if (forWriting && !(open->writable && open->lockFileOpen)) return kDmCannotOpen;
    ++open->openCount;
    database = open;
    return kDmOk;
  }
  SDmDatabase* created = new (std::nothrow) SDmDatabase;
  if (created == nullptr) return kDmCannotOpen;
  created->path = path;
  int error = ConnectDatabase(path, *created);
  // SQLite falls back to reading quietly when the file refuses writing; a
  // read-write open must fail then, so that the caller asks again for reading.
  if (error == kDmOk && forWriting && !(created->writable && created->lockFileOpen)) {
    error = kDmCannotOpen;
  }
  if (error != kDmOk) {
    DmFinalizeDatabase(*created);
    sqlite3_close_v2(created->db);
    delete created;
    return error;
  }
  created->openCount = 1;
  databases_.push_back(created);
  database = created;
  return kDmOk;
}

int CDataManager::ConnectDatabase(const std::string& path, SDmDatabase& database) {
  std::error_code missing;
  if (!std::filesystem::is_regular_file(path, missing)) return kDmCannotOpen;
  // Read-write first; then reading; then, for media nobody can write (where
  // SQLite cannot make the WAL index), reading without locks.
  const int kAttempts = 3;
  int error = kDmCannotOpen;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    sqlite3* db = nullptr;
    const std::string name = attempt == 2 ? ImmutableUri(path) : path;
    const int flags = attempt == 0   ? SQLITE_OPEN_READWRITE
                      : attempt == 1 ? SQLITE_OPEN_READONLY
                                     : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      continue;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    int kind = 0;
    error = ReadFileKind(db, kind);
    if (error == kRetryOpen) {
      error = kDmCannotOpen;
      sqlite3_close_v2(db);
      continue;
    }
    if (error != kDmOk) {
      sqlite3_close_v2(db);
      return error;
    }
    database.db = db;
    database.kind = kind;
    database.writable = attempt == 0 && sqlite3_db_readonly(db, "main") == 0;
    break;
  }
  if (database.db == nullptr) return error;
  if (database.writable) ExecSql(database.db, "PRAGMA synchronous=NORMAL");
  database.lockFileOpen = database.locks.Open(FromNativePath(path + "-lock")) == kRangeLockOk;
  if (!DmPrepareDatabase(database)) return kDmDamaged;
  return kDmOk;
}

void CDataManager::DetachDatabase(SDmDatabase* database) {
  if (--database->openCount > 0) return;
  if (database->inSpan) {
    // Changes made under a lock that is still held elsewhere in the span
    // are kept rather than dropped with the connection.
    DmStepOnce(database->statements[spanAbandoned_ ? kDmRollback : kDmCommit]);
    LeaveSpan(*database);
  }
  for (size_t i = pendingReleases_.size(); i-- > 0;) {
    if (pendingReleases_[i].database == database) pendingReleases_.erase(pendingReleases_.begin() + i);
  }
  for (SDmMember* member : database->members) {
    DmFinalizeMember(*member);
    delete member;
  }
  DmFinalizeDatabase(*database);
  sqlite3_close_v2(database->db);
  database->locks.Close();  // every lock of this database goes with it
  for (size_t i = 0; i < databases_.size(); ++i) {
    if (databases_[i] == database) {
      databases_.erase(databases_.begin() + i);
      break;
    }
  }
  delete database;
}

int CDataManager::AttachMember(SDmDatabase& database, const CRefString& memberName,
                               SDmMember*& member) {
  const std::string folded = FoldedName(memberName);
  for (SDmMember* open : database.members) {
    if (open->folded == folded) {
      ++open->openCount;
      member = open;
      return kDmOk;
    }
  }
  sqlite3_stmt* find = database.statements[kDmFindMember];
  int64_t id = 0;
  int kind = 0;
  int64_t keyLength = 0;
  {
    CDmStatementUse use(find);
    DmBindBlob(find, 1, folded.data(), static_cast<uint32_t>(folded.size()));
    const int result = sqlite3_step(find);
    if (result == SQLITE_DONE) return kDmCannotOpen;
    if (result != SQLITE_ROW) return (result & 0xFF) == SQLITE_CORRUPT ? kDmDamaged : kDmCannotOpen;
    id = sqlite3_column_int64(find, 0);
    kind = sqlite3_column_int(find, 1);
    keyLength = sqlite3_column_int64(find, 2);
  }
  if ((kind != kDmKindData && kind != kDmKindIndex) ||
      (kind == kDmKindIndex && (keyLength < 1 || keyLength > kDmMaxKeyLength))) {
    return kDmDamaged;
  }
  SDmMember* created = new (std::nothrow) SDmMember;
  if (created == nullptr) return kDmCannotOpen;
  created->id = id;
  created->kind = kind;
  created->keyLength = static_cast<uint32_t>(keyLength);
  created->folded = folded;
  // A member whose tables are gone is damaged; preparing one statement tells.
  const EDmStatement probe = kind == kDmKindData ? kDmRecordLength : kDmKeyAddress;
  if (DmMemberStatement(database, *created, probe) == nullptr) {
    DmFinalizeMember(*created);
    delete created;
    return kDmDamaged;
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
  DmFinalizeMember(*member);
  for (size_t i = 0; i < database.members.size(); ++i) {
    if (database.members[i] == member) {
      database.members.erase(database.members.begin() + i);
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
    if (slot.database == nullptr || slot.database->path != hostPath) continue;
    if (slot.database->kind != kDmKindSuperfile) {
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
  if (error != kDmOk) return Fail(error);
  const int knownBits =
      kDmModeShared | kDmModePermanent | kDmModeReadOnly | kDmModeCheckLock | kDmModeSuperfile;
  const bool readOnly = (mode & kDmModeReadOnly) != 0;
  // Every read-write open is shared: exclusive opens are not offered.
  if ((mode & ~knownBits) != 0 || (!readOnly && (mode & kDmModeShared) == 0)) {
    return Fail(kDmBadMode);
  }
  const bool superfile = (mode & kDmModeSuperfile) != 0;
  std::string host;
  CRefString memberName;
  if (SplitMemberName(name, host, memberName)) {
    if (superfile) return Fail(kDmNotASuperfile);
    std::string hostPath;
    if (!CanonicalPath(host, hostPath)) return Fail(kDmSuperfileNotOpen);
    return Fail(OpenMember(fileNumber, hostPath, memberName, readOnly));
  }
  std::string path;
  if (!CanonicalPath(TextOf(name), path)) return Fail(kDmCannotOpen);
  SDmDatabase* database = nullptr;
  error = AttachDatabase(path, !readOnly, database);
  if (error != kDmOk) return Fail(error);
  if ((database->kind == kDmKindSuperfile) != superfile) {
    DetachDatabase(database);
    return Fail(kDmNotASuperfile);
  }
  SDmMember* member = nullptr;
  if (!superfile) {
    error = AttachMember(*database, CRefString(), member);
    if (error != kDmOk) {
      DetachDatabase(database);
      // A plain file without its own member is damaged.
      return Fail(error == kDmCannotOpen ? kDmDamaged : error);
    }
  }
  SDmSlot& slot = slots_[fileNumber];
  slot.database = database;
  slot.member = member;
  slot.readOnly = readOnly;
  return Fail(kDmOk);
}

int CDataManager::OpenMember(int fileNumber, const std::string& hostPath,
                             const CRefString& memberName, bool readOnly) {
  int hostNumber = -1;
  int error = FindHost(hostPath, !readOnly, hostNumber);
  if (error != kDmOk) return error;
  SDmDatabase& database = *slots_[hostNumber].database;
  if (!readOnly && !(database.writable && database.lockFileOpen)) return kDmCannotOpen;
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
  SDmSlot* slot = nullptr;
  const int error = CheckSlot(fileNumber, slot);
  if (error != kDmOk) return Fail(error);
  if (mode != 0) return Fail(kDmBadMode);
  if (slot->member == nullptr) {
    for (int i = 0; i < slotCount_; ++i) {
      if (slots_[i].database != nullptr && slots_[i].host == fileNumber) CloseSlot(i);
    }
  }
  CloseSlot(fileNumber);
  return Fail(kDmOk);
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
// Creating.

int CDataManager::CreateDataFile(int fileNumber, const CRefString& name, int recordLength,
                                 int extension, int mode) {
  const int error = CheckNewNumber(fileNumber);
  if (error != kDmOk) return Fail(error);
  const int knownBits = kDmModeShared | kDmModePermanent | kDmModeVariableLength |
                        kDmModeCheckLock | kDmModeSuperfile;
  const bool superfile = (mode & kDmModeSuperfile) != 0;
  // Records are of variable length only; a superfile holds no records itself.
  if (recordLength != 0 || extension != 0 || (mode & ~knownBits) != 0 ||
      (!superfile && (mode & kDmModeVariableLength) == 0)) {
    return Fail(kDmBadCreateParameters);
  }
  return Fail(CreateFile(fileNumber, name, superfile ? kDmKindSuperfile : kDmKindData, 0, 0));
}

int CDataManager::CreateIndexFile(int fileNumber, const CRefString& name, int keyLength,
                                  int keyType, int duplicates, int members, int extension,
                                  int mode) {
  const int error = CheckNewNumber(fileNumber);
  if (error != kDmOk) return Fail(error);
  if (keyLength < 1 || keyLength > static_cast<int>(kDmMaxKeyLength)) {
    return Fail(kDmBadKeyLength);
  }
  const int knownBits = kDmModeShared | kDmModePermanent | kDmModeCheckLock;
  if ((keyType != kDmKeyTypePlain && keyType != kDmKeyTypeCompanion) || duplicates != 0 ||
      members != 0 || extension != 0 || (mode & ~knownBits) != 0) {
    return Fail(kDmBadCreateParameters);
  }
  return Fail(CreateFile(fileNumber, name, kDmKindIndex, static_cast<uint32_t>(keyLength),
                         keyType));
}

int CDataManager::CreateFile(int fileNumber, const CRefString& name, int kind,
                             uint32_t keyLength, int keyType) {
  const int notCreated = kind == kDmKindIndex ? kDmIndexNotCreated : kDmDataNotCreated;
  std::string host;
  CRefString memberName;
  if (SplitMemberName(name, host, memberName)) {
    if (kind == kDmKindSuperfile) return kDmBadCreateParameters;
    std::string hostPath;
    if (!CanonicalPath(host, hostPath)) return kDmSuperfileNotOpen;
    return CreateMember(fileNumber, hostPath, memberName, kind, keyLength, keyType);
  }
  std::string path;
  if (!CanonicalPath(TextOf(name), path)) return notCreated;
  int error = CreateDatabase(path, kind, keyLength, keyType);
  if (error != kDmOk) return error;
  SDmDatabase* database = nullptr;
  error = AttachDatabase(path, true, database);
  if (error != kDmOk) return notCreated;
  SDmMember* member = nullptr;
  if (kind != kDmKindSuperfile) {
    error = AttachMember(*database, CRefString(), member);
    if (error != kDmOk) {
      DetachDatabase(database);
      return notCreated;
    }
  }
  SDmSlot& slot = slots_[fileNumber];
  slot.database = database;
  slot.member = member;
  return kDmOk;
}

int CDataManager::CreateDatabase(const std::string& path, int kind, uint32_t keyLength,
                                 int keyType) {
  const int notCreated = kind == kDmKindIndex ? kDmIndexNotCreated : kDmDataNotCreated;
  std::error_code ignored;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
    return kDmAlreadyExists;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close_v2(db);
    return notCreated;
  }
  sqlite3_busy_timeout(db, busyTimeoutMs_);
  const int error = LayOutDatabase(db, kind, keyLength, keyType);
  sqlite3_close_v2(db);
  // A file that another process made meanwhile is not ours to remove.
  if (error != kDmOk && error != kDmAlreadyExists) RemoveDatabaseFiles(path);
  return error;
}

int CDataManager::CreateMember(int fileNumber, const std::string& hostPath,
                               const CRefString& memberName, int kind, uint32_t keyLength,
                               int keyType) {
  const int notCreated = kind == kDmKindIndex ? kDmIndexNotCreated : kDmDataNotCreated;
  int hostNumber = -1;
  int error = FindHost(hostPath, true, hostNumber);
  if (error == kDmCannotOpen) return notCreated;
  if (error != kDmOk) return error;
  SDmDatabase& database = *slots_[hostNumber].database;
  if (!database.writable) return notCreated;
  error = StartChange(database);
  if (error != kDmOk) return error;
  error = FinishChange(database, AddMemberRows(database.db, memberName, kind, keyLength, keyType));
  if (error != kDmOk) return error;
  SDmMember* member = nullptr;
  error = AttachMember(database, memberName, member);
  if (error != kDmOk) return notCreated;
  ++database.openCount;
  SDmSlot& slot = slots_[fileNumber];
  slot.database = &database;
  slot.member = member;
  slot.host = hostNumber;
  return kDmOk;
}
