// Records, resources, keys and key searches.
#include <cstring>

#include "storage/keyed/DataManager.h"
#include "storage/keyed/DataManagerInternal.h"

namespace {

constexpr uint32_t kResourceNameOffset = 8;  // after the type and the resource number

// The resource's name: the NUL-terminated text from byte 8, which must end
// inside the record.
bool ResourceName(const void* record, uint32_t length, const char*& name, uint32_t& nameLength) {
  if (record == nullptr || length <= kResourceNameOffset) return false;
  const char* bytes = static_cast<const char*>(record);
  const void* end = std::memchr(bytes + kResourceNameOffset, '\0', length - kResourceNameOffset);
  if (end == nullptr) return false;
  name = bytes + kResourceNameOffset;
  nameLength = static_cast<uint32_t>(static_cast<const char*>(end) - name);
  return true;
}

// The key text cut to the key length and padded with blanks.
// REQUIRES: padded has room for keyLength (at most kDmMaxKeyLength) bytes.
void PadKey(const char* key, uint32_t length, uint32_t keyLength, char* padded) {
  const uint32_t copied = key == nullptr ? 0 : (length < keyLength ? length : keyLength);
  if (copied > 0) std::memcpy(padded, key, copied);
  std::memset(padded + copied, ' ', keyLength - copied);
}

int WriteError(int result) {
  return (result & 0xFF) == SQLITE_READONLY ? kDmBadMode : kDmWriteFailed;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records.

uint32_t CDataManager::RecordLength(int dataFile, uint32_t address) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return FailWith(error);
  if (address == 0) return FailWith(kDmZeroAddress);
  sqlite3_stmt* statement = DmMemberStatement(*slot->database, *slot->member, kDmRecordLength);
  if (statement == nullptr) return FailWith(kDmReadFailed);
  CDmStatementUse use(statement);
  sqlite3_bind_int64(statement, 1, address);
  const int result = sqlite3_step(statement);
  if (result == SQLITE_DONE) return FailWith(kDmRecordGone);
  if (result != SQLITE_ROW) return FailWith(kDmReadFailed);
  lastError_ = kDmOk;
  return static_cast<uint32_t>(sqlite3_column_int64(statement, 0));
}

int CDataManager::ReadRecord(int dataFile, uint32_t address, void* buffer, uint32_t bufferSize) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return Fail(error);
  if (address == 0) return Fail(kDmZeroAddress);
  sqlite3_stmt* statement = DmMemberStatement(*slot->database, *slot->member, kDmRecordRead);
  if (statement == nullptr) return Fail(kDmReadFailed);
  CDmStatementUse use(statement);
  sqlite3_bind_int64(statement, 1, address);
  const int result = sqlite3_step(statement);
  if (result == SQLITE_DONE) return Fail(kDmRecordGone);
  if (result != SQLITE_ROW) return Fail(kDmReadFailed);
  const void* bytes = sqlite3_column_blob(statement, 0);
  const uint32_t length = static_cast<uint32_t>(sqlite3_column_bytes(statement, 0));
  if (length > bufferSize || (length > 0 && buffer == nullptr)) return Fail(kDmBufferTooSmall);
  if (length > 0) std::memcpy(buffer, bytes, length);
  return Fail(kDmOk);
}

uint32_t CDataManager::NewRecordSpace(int dataFile, uint32_t length) {
  SDmSlot* slot = nullptr;
  int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return FailWith(error);
  if (slot->readOnly) return FailWith(kDmBadMode);
  SDmDatabase& database = *slot->database;
  SDmMember& member = *slot->member;
  sqlite3_stmt* next = DmMemberStatement(database, member, kDmNextAddress);
  sqlite3_stmt* insert = DmMemberStatement(database, member, kDmRecordInsert);
  if (next == nullptr || insert == nullptr) return FailWith(kDmWriteFailed);
  error = StartChange(database);
  if (error != kDmOk) return FailWith(error);
  uint32_t address = 0;
  {
    CDmStatementUse use(next);
    const int result = sqlite3_step(next);
    if (result == SQLITE_ROW) {
      address = static_cast<uint32_t>(sqlite3_column_int64(next, 0));
      // RETURNING hands the row out before the statement is done.
      if (sqlite3_step(next) != SQLITE_DONE) error = kDmWriteFailed;
    } else {
      error = result == SQLITE_DONE ? kDmFileFull : WriteError(result);
    }
  }
  if (error == kDmOk) {
    CDmStatementUse use(insert);
    sqlite3_bind_int64(insert, 1, address);
    sqlite3_bind_int64(insert, 2, length);
    const int result = sqlite3_step(insert);
    if (result != SQLITE_DONE) error = WriteError(result);
  }
  error = FinishChange(database, error);
  if (error != kDmOk) return FailWith(error);
  lastError_ = kDmOk;
  return address;
}

int CDataManager::WriteRecord(int dataFile, uint32_t address, const void* bytes,
                              uint32_t length) {
  SDmSlot* slot = nullptr;
  int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return Fail(error);
  if (slot->readOnly) return Fail(kDmBadMode);
  if (address == 0 || (bytes == nullptr && length > 0)) return Fail(kDmBadWriteAddress);
  SDmDatabase& database = *slot->database;
  sqlite3_stmt* write = DmMemberStatement(database, *slot->member, kDmRecordWrite);
  if (write == nullptr) return Fail(kDmWriteFailed);
  error = StartChange(database);
  if (error != kDmOk) return Fail(error);
  {
    CDmStatementUse use(write);
    sqlite3_bind_int64(write, 1, address);
    const int result =
        DmBindBlob(write, 2, bytes, length) == SQLITE_OK ? sqlite3_step(write) : SQLITE_TOOBIG;
    if (result != SQLITE_DONE) {
      error = WriteError(result);
    } else if (sqlite3_changes(database.db) == 0) {
      error = kDmRecordGone;
    }
  }
  return Fail(FinishChange(database, error));
}

int CDataManager::ReleaseRecordSpace(int dataFile, uint32_t address) {
  SDmSlot* slot = nullptr;
  int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return Fail(error);
  if (slot->readOnly) return Fail(kDmBadMode);
  if (address == 0) return Fail(kDmBadWriteAddress);
  SDmDatabase& database = *slot->database;
  SDmMember& member = *slot->member;
  sqlite3_stmt* remove = DmMemberStatement(database, member, kDmRecordDelete);
  if (remove == nullptr) return Fail(kDmWriteFailed);
  error = StartChange(database);
  if (error != kDmOk) return Fail(error);
  {
    CDmStatementUse use(remove);
    sqlite3_bind_int64(remove, 1, address);
    const int result = sqlite3_step(remove);
    if (result != SQLITE_DONE) {
      error = WriteError(result);
    } else if (sqlite3_changes(database.db) == 0) {
      error = kDmRecordAlreadyReleased;
    }
  }
  error = FinishChange(database, error);
  if (error != kDmOk) return Fail(error);
  // The address is never handed out again, so its lock has nothing left to guard.
  return Fail(FreeRecordLock(database, member, address));
}

// ---------------------------------------------------------------------------
// Resources.

int CDataManager::AddResource(int dataFile, const void* record, uint32_t length) {
  return StoreResource(dataFile, record, length, false);
}

int CDataManager::UpdateResource(int dataFile, const void* record, uint32_t length) {
  return StoreResource(dataFile, record, length, true);
}

int CDataManager::StoreResource(int dataFile, const void* record, uint32_t length, bool replace) {
  SDmSlot* slot = nullptr;
  int error = CheckSlot(dataFile, slot);
  if (error != kDmOk) return Fail(error);
  if (slot->member == nullptr || slot->member->kind != kDmKindData) {
    return Fail(kDmResourcesNotKept);
  }
  if (slot->readOnly) return Fail(kDmBadMode);
  const char* name = nullptr;
  uint32_t nameLength = 0;
  if (length > kDmMaxResourceLength || !ResourceName(record, length, name, nameLength)) {
    return Fail(kDmBadResourceRecord);
  }
  SDmDatabase& database = *slot->database;
  sqlite3_stmt* statement =
      DmMemberStatement(database, *slot->member, replace ? kDmResourceUpdate : kDmResourceInsert);
  if (statement == nullptr) return Fail(kDmWriteFailed);
  error = StartChange(database);
  if (error != kDmOk) return Fail(error);
  {
    CDmStatementUse use(statement);
    DmBindBlob(statement, 1, name, nameLength);
    DmBindBlob(statement, 2, record, length);
    const int result = sqlite3_step(statement);
    if (!replace && (result & 0xFF) == SQLITE_CONSTRAINT) {
      error = kDmResourceExists;
    } else if (result != SQLITE_DONE) {
      error = WriteError(result);
    } else if (replace && sqlite3_changes(database.db) == 0) {
      error = kDmResourceNotFound;
    }
  }
  return Fail(FinishChange(database, error));
}

uint32_t CDataManager::ReadResource(int dataFile, const void* request, uint32_t requestLength,
                                    void* buffer, uint32_t bufferSize, int mode) {
  SDmSlot* slot = nullptr;
  const int error = CheckSlot(dataFile, slot);
  if (error != kDmOk) return FailWith(error);
  if (slot->member == nullptr || slot->member->kind != kDmKindData) {
    return FailWith(kDmResourcesNotKept);
  }
  if (mode != kDmReadResourceByName) return FailWith(kDmBadResourceMode);
  const char* name = nullptr;
  uint32_t nameLength = 0;
  if (!ResourceName(request, requestLength, name, nameLength)) {
    return FailWith(kDmBadResourceRecord);
  }
  sqlite3_stmt* read = DmMemberStatement(*slot->database, *slot->member, kDmResourceRead);
  if (read == nullptr) return FailWith(kDmReadFailed);
  CDmStatementUse use(read);
  DmBindBlob(read, 1, name, nameLength);
  const int result = sqlite3_step(read);
  if (result == SQLITE_DONE) return FailWith(kDmResourceNotFound);
  if (result != SQLITE_ROW) return FailWith(kDmReadFailed);
  const void* bytes = sqlite3_column_blob(read, 0);
  const uint32_t length = static_cast<uint32_t>(sqlite3_column_bytes(read, 0));
  // Nothing is copied unless all of it fits.
  if (length == 0 || length > bufferSize || buffer == nullptr) {
    return FailWith(length == 0 ? kDmReadFailed : kDmResourceBufferTooSmall);
  }
  std::memcpy(buffer, bytes, length);
  lastError_ = kDmOk;
  return length;
}

// ---------------------------------------------------------------------------
// Keys.

int CDataManager::AddKey(int indexFile, const char* key, uint32_t keyLength, uint32_t address,
                         int mode) {
  SDmSlot* slot = nullptr;
  int error = CheckMemberSlot(indexFile, kDmKindIndex, slot);
  if (error != kDmOk) return Fail(error);
  if (slot->readOnly || mode != 0) return Fail(kDmBadMode);
  if (address == 0) return Fail(kDmBadKeyAddress);
  SDmDatabase& database = *slot->database;
  SDmMember& member = *slot->member;
  sqlite3_stmt* insert = DmMemberStatement(database, member, kDmKeyInsert);
  sqlite3_stmt* count = DmMemberStatement(database, member, kDmKeyCountAdd);
  if (insert == nullptr || count == nullptr) return Fail(kDmWriteFailed);
  char padded[kDmMaxKeyLength];
  PadKey(key, keyLength, member.keyLength, padded);
  error = StartChange(database);
  if (error != kDmOk) return Fail(error);
  {
    CDmStatementUse use(insert);
    DmBindBlob(insert, 1, padded, member.keyLength);
    sqlite3_bind_int64(insert, 2, address);
    const int result = sqlite3_step(insert);
    if ((result & 0xFF) == SQLITE_CONSTRAINT) {
      error = kDmKeyExists;
    } else if (result != SQLITE_DONE) {
      error = WriteError(result);
    }
  }
  if (error == kDmOk) {
    CDmStatementUse use(count);
    sqlite3_bind_int(count, 1, 1);
    const int result = sqlite3_step(count);
    if (result != SQLITE_DONE) error = WriteError(result);
  }
  return Fail(FinishChange(database, error));
}

int CDataManager::DeleteKey(int indexFile, const char* key, uint32_t keyLength,
                            uint32_t address) {
  SDmSlot* slot = nullptr;
  int error = CheckMemberSlot(indexFile, kDmKindIndex, slot);
  if (error != kDmOk) return Fail(error);
  if (slot->readOnly) return Fail(kDmBadMode);
  SDmDatabase& database = *slot->database;
  SDmMember& member = *slot->member;
  sqlite3_stmt* find = DmMemberStatement(database, member, kDmKeyAddress);
  sqlite3_stmt* remove = DmMemberStatement(database, member, kDmKeyDelete);
  sqlite3_stmt* count = DmMemberStatement(database, member, kDmKeyCountAdd);
  if (find == nullptr || remove == nullptr || count == nullptr) return Fail(kDmWriteFailed);
  char padded[kDmMaxKeyLength];
  PadKey(key, keyLength, member.keyLength, padded);
  error = StartChange(database);
  if (error != kDmOk) return Fail(error);
  {
    CDmStatementUse use(find);
    DmBindBlob(find, 1, padded, member.keyLength);
    const int result = sqlite3_step(find);
    if (result == SQLITE_DONE) {
      error = kDmKeyNotFound;
    } else if (result != SQLITE_ROW) {
      error = WriteError(result);
    } else if (static_cast<uint32_t>(sqlite3_column_int64(find, 0)) != address) {
      error = kDmKeyAddressMismatch;
    }
  }
  if (error == kDmOk) {
    CDmStatementUse use(remove);
    DmBindBlob(remove, 1, padded, member.keyLength);
    const int result = sqlite3_step(remove);
    if (result != SQLITE_DONE) error = WriteError(result);
  }
  if (error == kDmOk) {
    CDmStatementUse use(count);
    sqlite3_bind_int(count, 1, -1);
    const int result = sqlite3_step(count);
    if (result != SQLITE_DONE) error = WriteError(result);
  }
  return Fail(FinishChange(database, error));
}

int32_t CDataManager::KeyCount(int indexFile) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(indexFile, kDmKindIndex, slot);
  if (error != kDmOk) {
    Fail(error);
    return -1;
  }
  sqlite3_stmt* statement = DmMemberStatement(*slot->database, *slot->member, kDmKeyCountRead);
  if (statement == nullptr) {
    Fail(kDmReadFailed);
    return -1;
  }
  CDmStatementUse use(statement);
  const int result = sqlite3_step(statement);
  const int64_t count = result == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  if (count < 0 || count > INT32_MAX) {
    Fail(kDmReadFailed);
    return -1;
  }
  Fail(kDmOk);
  return static_cast<int32_t>(count);
}

// ---------------------------------------------------------------------------
// Searches.

namespace {

// Copies the found row's key and answers its address; 0 with *error set
// when the stored key is not of the index's length (a damaged index).
uint32_t TakeFoundKey(sqlite3_stmt* statement, uint32_t keyLength, char* found, int& error) {
  const void* key = sqlite3_column_blob(statement, 0);
  if (static_cast<uint32_t>(sqlite3_column_bytes(statement, 0)) != keyLength || key == nullptr) {
    error = kDmReadFailed;
    return 0;
  }
  std::memcpy(found, key, keyLength);
  error = kDmOk;
  return static_cast<uint32_t>(sqlite3_column_int64(statement, 1));
}

}  // namespace

uint32_t CDataManager::FindKey(int indexFile, EFind find, const char* target,
                               uint32_t targetLength, char* found, uint32_t foundCapacity) {
  SDmSlot* slot = nullptr;
  int error = CheckMemberSlot(indexFile, kDmKindIndex, slot);
  if (error != kDmOk) return FailWith(error);
  SDmMember& member = *slot->member;
  if (found == nullptr || foundCapacity < member.keyLength) return FailWith(kDmBufferTooSmall);
  sqlite3_stmt* statement =
      DmMemberStatement(*slot->database, member, static_cast<EDmStatement>(find));
  if (statement == nullptr) return FailWith(kDmReadFailed);
  // The padded key is bound without a copy, so it outlives the use.
  char padded[kDmMaxKeyLength];
  CDmStatementUse use(statement);
  if (find != kFindFirst && find != kFindLast) {
    PadKey(target, targetLength, member.keyLength, padded);
    DmBindBlob(statement, 1, padded, member.keyLength);
  }
  const int result = sqlite3_step(statement);
  if (result == SQLITE_DONE) return FailWith(kDmOk);
  if (result != SQLITE_ROW) return FailWith(kDmReadFailed);
  const uint32_t address = TakeFoundKey(statement, member.keyLength, found, error);
  lastError_ = error;
  return address;
}

uint32_t CDataManager::KeyAtPercentage(int indexFile, int percent, char* found,
                                       uint32_t foundCapacity) {
  const int32_t count = KeyCount(indexFile);
  if (count < 0) return 0;  // KeyCount told why
  SDmSlot* slot = nullptr;
  CheckSlot(indexFile, slot);
  SDmMember& member = *slot->member;
  if (found == nullptr || foundCapacity < member.keyLength) return FailWith(kDmBufferTooSmall);
  if (count == 0 || percent < 0 || percent > 100) return FailWith(kDmOk);
  int64_t offset = static_cast<int64_t>(percent) * count / 100;
  if (offset >= count) offset = count - 1;
  sqlite3_stmt* statement = DmMemberStatement(*slot->database, member, kDmKeyAtOffset);
  if (statement == nullptr) return FailWith(kDmReadFailed);
  CDmStatementUse use(statement);
  sqlite3_bind_int64(statement, 1, offset);
  const int result = sqlite3_step(statement);
  if (result == SQLITE_DONE) return FailWith(kDmOk);
  if (result != SQLITE_ROW) return FailWith(kDmReadFailed);
  int error = kDmOk;
  const uint32_t address = TakeFoundKey(statement, member.keyLength, found, error);
  lastError_ = error;
  return address;
}

uint32_t CDataManager::FindEqualKey(int indexFile, const char* target, uint32_t targetLength,
                                    char* found, uint32_t foundCapacity) {
  return FindKey(indexFile, kFindEqual, target, targetLength, found, foundCapacity);
}

uint32_t CDataManager::FindLastKeyNotAbove(int indexFile, const char* target,
                                           uint32_t targetLength, char* found,
                                           uint32_t foundCapacity) {
  return FindKey(indexFile, kFindNotAbove, target, targetLength, found, foundCapacity);
}

uint32_t CDataManager::FindFirstKeyNotBelow(int indexFile, const char* target,
                                            uint32_t targetLength, char* found,
                                            uint32_t foundCapacity) {
  return FindKey(indexFile, kFindNotBelow, target, targetLength, found, foundCapacity);
}

uint32_t CDataManager::FindFirstKeyAbove(int indexFile, const char* target,
                                         uint32_t targetLength, char* found,
                                         uint32_t foundCapacity) {
  return FindKey(indexFile, kFindAbove, target, targetLength, found, foundCapacity);
}

uint32_t CDataManager::FindLastKeyBelow(int indexFile, const char* target, uint32_t targetLength,
                                        char* found, uint32_t foundCapacity) {
  return FindKey(indexFile, kFindBelow, target, targetLength, found, foundCapacity);
}

uint32_t CDataManager::FindFirstKey(int indexFile, char* found, uint32_t foundCapacity) {
  return FindKey(indexFile, kFindFirst, nullptr, 0, found, foundCapacity);
}

uint32_t CDataManager::FindLastKey(int indexFile, char* found, uint32_t foundCapacity) {
  return FindKey(indexFile, kFindLast, nullptr, 0, found, foundCapacity);
}
