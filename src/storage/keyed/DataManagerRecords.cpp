// Records, resources, keys and key searches.
#include <cassert>
#include <cstring>

#include "base/strings/ByteCoding.h"
#include "storage/keyed/DataManager.h"
#include "storage/keyed/DataManagerInternal.h"

namespace {

constexpr uint32_t kResourceNameOffset = 8;  // after the type and the resource number

// The resource's name: the NUL-terminated text from byte 8, which must end
// inside the record.
bool ResourceName(const void* record, uint32_t length, const char*& name, uint32_t& nameLength) {
  // At least nine bytes are needed: eight ahead of the name and one for its NUL. A nine-byte
  // record can hold the empty name, while eight bytes or fewer fail before memchr is given a
  // length that would wrap around.
  if (record == nullptr || length <= kResourceNameOffset) return false;
  const char* bytes = static_cast<const char*>(record);
  const void* end = std::memchr(bytes + kResourceNameOffset, '\0', length - kResourceNameOffset);
  if (end == nullptr) return false;
  name = bytes + kResourceNameOffset;
  // The length leaves out the NUL. With "abc" and its NUL in bytes 8 to 11 of a 12-byte record,
  // `name` points at byte 8 and nameLength is 3. The name is not copied, so it lives as long as
  // the caller's record.
  nameLength = static_cast<uint32_t>(static_cast<const char*>(end) - name);
  return nameLength <= kDmMaxResourceNameLength;
}

// The key the resource is stored under: its name and the NUL behind it,
// so that the empty name is a key too.
MDB_val ResourceKey(const char* name, uint32_t nameLength) {
  return MDB_val{nameLength + 1, const_cast<char*>(name)};
}

// The key text cut to the key length and padded with blanks.
// REQUIRES: padded has room for keyLength (at most kDmMaxKeyLength) bytes.
MDB_val PadKey(const char* key, uint32_t length, uint32_t keyLength, char* padded) {
  assert(keyLength <= kDmMaxKeyLength);
  // With a key length of 5, "AB" becomes "AB" and three blanks, and "ABCDEFG" becomes "ABCDE".
  // Texts that differ only behind the cut, or only in trailing blanks, therefore name the same
  // key. A null key gives blanks throughout.
  const uint32_t copied = key == nullptr ? 0 : (length < keyLength ? length : keyLength);
  if (copied > 0) std::memcpy(padded, key, copied);
  std::memset(padded + copied, ' ', keyLength - copied);
  return MDB_val{keyLength, padded};
}

// A stored key's record address; false when the value is no address (a
// damaged index).
bool StoredAddress(const MDB_val& value, uint32_t& address) {
  // The size is checked first because the unchecked read that follows takes its bytes without
  // looking at the length. On false, `address` keeps the value it had.
  if (value.mv_size != kDmAddressLength) return false;
  address = GetUInt32Unchecked(static_cast<const uint8_t*>(value.mv_data));
  return true;
}

// Hands out the member's next record address and stores zero-filled space
// under it.
int AddRecordSpace(MDB_txn* txn, MDB_dbi catalog, const SDmMember& member, uint32_t length,
                   uint32_t& address) {
  MDB_val key = DmValue(member.catalogKey);
  MDB_val value;
  int result = mdb_get(txn, catalog, &key, &value);
  if (result != MDB_SUCCESS) return DmChangeFailure(result);
  SDmCatalogRecord record;
  if (!DmReadCatalogRecord(value, record)) return kDmStoreFailed;
  // A next address of 0 marks a member that has used up its addresses; 0 is also what the callers
  // take for "no address", so it can't be handed out.
  if (record.nextAddress == 0) return kDmFileFull;
  address = record.nextAddress;
  // UINT32_MAX is still handed out, as the last address. Adding 1 to it would wrap, so the 0 that
  // means "full" is stored explicitly.
  record.nextAddress = address == UINT32_MAX ? 0 : address + 1;
  uint8_t bytes[kDmCatalogRecordLength];
  DmWriteCatalogRecord(record, bytes);
  MDB_val stored{sizeof bytes, bytes};
  // The raised counter and the new record are written in the same transaction, so they are
  // committed or dropped together.
  result = mdb_put(txn, catalog, &key, &stored, 0);
  if (result != MDB_SUCCESS) return DmChangeFailure(result);
  uint8_t addressBytes[kDmAddressLength];
  MDB_val recordKey;
  DmAddressKey(address, addressBytes, recordKey);
  MDB_val space{length, nullptr};
  // An address is never handed out twice, so a record there means damage.
  result = mdb_put(txn, member.main, &recordKey, &space, MDB_RESERVE | MDB_NOOVERWRITE);
  if (result == MDB_KEYEXIST) return kDmStoreFailed;
  if (result != MDB_SUCCESS) return DmChangeFailure(result);
  // MDB_RESERVE hands back space inside the store without filling it. It must be written here,
  // before the next update in this transaction, because the pointer is not valid after that.
  if (length > 0) std::memset(space.mv_data, 0, length);
  return kDmOk;
}

// Replaces the bytes of a living record.
int ReplaceRecord(MDB_txn* txn, MDB_dbi records, uint32_t address, const void* bytes,
                  uint32_t length) {
  uint8_t addressBytes[kDmAddressLength];
  MDB_val key;
  DmAddressKey(address, addressBytes, key);
  MDB_val old;
  // mdb_put alone would create a missing record. Looking it up first turns a write to a released
  // or unknown address into kDmRecordGone. The old bytes are not used, so the new length may
  // differ from the old one.
  int result = mdb_get(txn, records, &key, &old);
  if (result == MDB_NOTFOUND) return kDmRecordGone;
  if (result != MDB_SUCCESS) return DmChangeFailure(result);
  // The store copies the bytes; an empty record still needs a pointer.
  static const char kNothing = 0;
  MDB_val value{length, const_cast<void*>(length == 0 ? &kNothing : bytes)};
  result = mdb_put(txn, records, &key, &value, 0);
  return result == MDB_SUCCESS ? kDmOk : DmChangeFailure(result);
}

// The snapshot a kept copy must come from to answer a call: the file's
// last commit; 0 (no copy answers) while this data manager has a change of
// its own open on the file.
size_t CurrentSnapshot(const SDmDatabase& database) {
  // An open change is not in the last commit, so a copy that matches that commit could hide the
  // caller's own writes. Returning 0 sends reads to the store instead.
  if (database.writer != nullptr) return 0;
  MDB_envinfo info;
  // LMDB raises the last transaction id with each commit that changes something, also one made by
  // another process. Copies thus go stale by comparison, and the writing methods need not clear
  // them. If the id can't be read, 0 switches the copies off for this call.
  return mdb_env_info(database.store->env, &info) == MDB_SUCCESS ? info.me_last_txnid : 0;
}

// The snapshot a view reads in, for the copies made from it; 0 for a
// writer's view, whose changes are not committed.
size_t ViewSnapshot(const CDmReadView& view) {
  return view.IsReader() ? mdb_txn_id(view.Txn()) : 0;
}

// The snapshot is tested against 0 first because 0 also marks an empty cache. Without that test, a
// call with no usable snapshot would match a copy that was never filled or has been discarded.
bool HoldsRecord(const SDmReadCache& cache, size_t snapshot, uint32_t address) {
  return snapshot != 0 && cache.recordSnapshot == snapshot && cache.recordAddress == address;
}

// Keeps a copy of a small record that a view read.
void KeepRecord(SDmReadCache& cache, const CDmReadView& view, uint32_t address,
                const MDB_val& value) {
  // The mark is cleared first and set last, so the old mark never stands beside new bytes. A
  // record too large to keep also leaves the cache marked as empty.
  cache.recordSnapshot = 0;
  if (value.mv_size > kDmMaxCachedRecord) return;
  // The value points into the store's memory and is valid only while the view's transaction lasts,
  // so the bytes themselves are kept.
  cache.record.assign(static_cast<const char*>(value.mv_data), value.mv_size);
  cache.recordAddress = address;
  cache.recordSnapshot = ViewSnapshot(view);
}

// Copies a record into the caller's buffer; nothing unless all of it fits.
int CopyRecord(const void* bytes, size_t length, void* buffer, uint32_t bufferSize) {
  // An empty record fits any buffer, even a null one with size 0. Otherwise a null buffer counts
  // as too small, whatever size is given with it.
  if (length > bufferSize || (length > 0 && buffer == nullptr)) return kDmBufferTooSmall;
  if (length > 0) std::memcpy(buffer, bytes, length);
  return kDmOk;
}

// Reads the record at the address from the store, keeps a copy when it is
// small, and with `copy` copies it into the buffer: kDmOk, kDmRecordGone,
// kDmReadFailed or kDmBufferTooSmall; its length in `length`.
int ReadRecordOf(SDmDatabase& database, SDmMember& member, uint32_t address, bool copy,
                 void* buffer, uint32_t bufferSize, size_t& length) {
  // The view must stay open to the end of the function, since `value` points into its snapshot
  // until the bytes are copied.
  CDmReadView view(database);
  if (view.Txn() == nullptr) return kDmReadFailed;
  uint8_t addressBytes[kDmAddressLength];
  MDB_val key;
  DmAddressKey(address, addressBytes, key);
  MDB_val value;
  const int result = mdb_get(view.Txn(), member.main, &key, &value);
  if (result == MDB_NOTFOUND) return kDmRecordGone;
  // Lengths leave the class as uint32_t, so a larger value is refused here rather than cut short
  // by the callers' casts.
  if (result != MDB_SUCCESS || value.mv_size > UINT32_MAX) return kDmReadFailed;
  length = value.mv_size;
  // The copy is kept before the caller's buffer is checked. After kDmBufferTooSmall, a second try
  // with a larger buffer can then be answered from the cache.
  KeepRecord(member.cache, view, address, value);
  return copy ? CopyRecord(value.mv_data, value.mv_size, buffer, bufferSize) : kDmOk;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records.

uint32_t CDataManager::RecordLength(int dataFile, uint32_t address) {
  // A return of 0 is either an empty record or a failure, and lastError_ tells them apart: it is
  // kDmOk for the empty record.
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return ZeroWithLastError(error);
  if (address == 0) return ZeroWithLastError(kDmZeroAddress);
  SDmMember& member = *slot->member;
  if (HoldsRecord(member.cache, CurrentSnapshot(*slot->database), address)) {
    lastError_ = kDmOk;
    return static_cast<uint32_t>(member.cache.record.size());
  }
  size_t length = 0;
  // Asking for the length still lets ReadRecordOf keep a small record, so that a ReadRecord that
  // follows finds it in the cache if no commit came between.
  const int answer = ReadRecordOf(*slot->database, member, address, false, nullptr, 0, length);
  if (answer != kDmOk) return ZeroWithLastError(answer);
  lastError_ = kDmOk;
  return static_cast<uint32_t>(length);
}

int CDataManager::ReadRecord(int dataFile, uint32_t address, void* buffer, uint32_t bufferSize) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return SetLastError(error);
  if (address == 0) return SetLastError(kDmZeroAddress);
  SDmMember& member = *slot->member;
  // A record is mostly read right after its length was asked for.
  if (HoldsRecord(member.cache, CurrentSnapshot(*slot->database), address)) {
    const std::string& kept = member.cache.record;
    return SetLastError(CopyRecord(kept.data(), kept.size(), buffer, bufferSize));
  }
  size_t length = 0;
  return SetLastError(
      ReadRecordOf(*slot->database, member, address, true, buffer, bufferSize, length));
}

// Returns the address of `length` zero bytes, to be filled later through WriteRecord. On failure
// it returns 0, which is never a record's address, and sets the last error.
uint32_t CDataManager::NewRecordSpace(int dataFile, uint32_t length) {
  SDmSlot* slot = nullptr;
  const int error = CheckWritableSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return ZeroWithLastError(error);
  SDmDatabase& database = *slot->database;
  const SDmMember& member = *slot->member;
  uint32_t address = 0;
  // AddRecordSpace sets `address` before its last steps can fail, so the address counts only when
  // RunChange reports kDmOk.
  const int answer = RunChange(database, [&](MDB_txn* txn) {
    return AddRecordSpace(txn, database.store->catalog, member, length, address);
  });
  if (answer != kDmOk) return ZeroWithLastError(answer);
  lastError_ = kDmOk;
  return address;
}

// Replaces the whole record, not a part of it: writing 10 bytes over a record of 50 leaves a
// record of 10. A null pointer is accepted when the length is 0, which empties the record but
// keeps its address.
int CDataManager::WriteRecord(int dataFile, uint32_t address, const void* bytes,
                              uint32_t length) {
  SDmSlot* slot = nullptr;
  const int error = CheckWritableSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return SetLastError(error);
  if (address == 0 || (bytes == nullptr && length > 0)) return SetLastError(kDmBadWriteAddress);
  const MDB_dbi records = slot->member->main;
  return SetLastError(RunChange(*slot->database, [&](MDB_txn* txn) {
    return ReplaceRecord(txn, records, address, bytes, length);
  }));
}

int CDataManager::ReleaseRecordSpace(int dataFile, uint32_t address) {
  SDmSlot* slot = nullptr;
  int error = CheckWritableSlot(dataFile, kDmKindData, slot);
  if (error != kDmOk) return SetLastError(error);
  if (address == 0) return SetLastError(kDmBadWriteAddress);
  SDmDatabase& database = *slot->database;
  SDmMember& member = *slot->member;
  error = RunChange(database, [&](MDB_txn* txn) {
    uint8_t addressBytes[kDmAddressLength];
    MDB_val key;
    DmAddressKey(address, addressBytes, key);
    const int result = mdb_del(txn, member.main, &key, nullptr);
    // All returns of the lambda must have one type, so the error constant is cast to the int that
    // the other return gives.
    if (result == MDB_NOTFOUND) return static_cast<int>(kDmRecordAlreadyReleased);
    return result == MDB_SUCCESS ? kDmOk : DmChangeFailure(result);
  });
  // The lock is given up only after the record was deleted. If the change fails, the record is
  // still there and its lock must stay.
  if (error != kDmOk) return SetLastError(error);
  // The address is never handed out again, so its lock has nothing left to guard.
  return SetLastError(FreeRecordLock(database, member, address));
}

// ---------------------------------------------------------------------------
// Resources.

int CDataManager::AddResource(int dataFile, const void* record, uint32_t length) {
  // Fails with kDmResourceExists when the name is taken; the stored resource then stays as it was.
  return StoreResource(dataFile, record, length, false);
}

// The counterpart of AddResource: the name must be stored already, otherwise the call fails with
// kDmResourceNotFound and adds nothing.
int CDataManager::UpdateResource(int dataFile, const void* record, uint32_t length) {
  return StoreResource(dataFile, record, length, true);
}

// Stores the whole record, including the eight bytes ahead of the name, under the name alone. Two
// records with the same name therefore collide even if those eight bytes differ.
int CDataManager::StoreResource(int dataFile, const void* record, uint32_t length, bool replace) {
  SDmSlot* slot = nullptr;
  const int error = CheckSlot(dataFile, slot);
  if (error != kDmOk) return SetLastError(error);
  // The plain CheckSlot is used so that an index, or a slot without a member, gets the error meant
  // for resources. The read-only test has to follow by hand.
  if (slot->member == nullptr || slot->member->kind != kDmKindData) {
    return SetLastError(kDmResourcesNotKept);
  }
  if (slot->readOnly) return SetLastError(kDmBadMode);
  const char* name = nullptr;
  uint32_t nameLength = 0;
  if (length > kDmMaxResourceLength || !ResourceName(record, length, name, nameLength)) {
    return SetLastError(kDmBadResourceRecord);
  }
  const MDB_dbi resources = slot->member->resources;
  return SetLastError(RunChange(*slot->database, [&](MDB_txn* txn) {
    MDB_val key = ResourceKey(name, nameLength);
    MDB_val value{length, const_cast<void*>(record)};
    // mdb_put without flags would add a missing resource, so an update looks for the name first.
    // An add needs no lookup, as MDB_NOOVERWRITE refuses an existing name in the same step.
    if (replace) {
      MDB_val old;
      const int found = mdb_get(txn, resources, &key, &old);
      if (found == MDB_NOTFOUND) return static_cast<int>(kDmResourceNotFound);
      if (found != MDB_SUCCESS) return DmChangeFailure(found);
    }
    const int result = mdb_put(txn, resources, &key, &value, replace ? 0 : MDB_NOOVERWRITE);
    if (result == MDB_KEYEXIST) return static_cast<int>(kDmResourceExists);
    return result == MDB_SUCCESS ? kDmOk : DmChangeFailure(result);
  }));
}

// The request is laid out like a stored resource: its name starts at byte 8, and the eight bytes
// ahead of it are ignored. Returns the number of bytes copied, or 0 with the last error set; a
// buffer that is too small is not told the size it needs.
uint32_t CDataManager::ReadResource(int dataFile, const void* request, uint32_t requestLength,
                                    void* buffer, uint32_t bufferSize, int mode) {
  SDmSlot* slot = nullptr;
  const int error = CheckSlot(dataFile, slot);
  if (error != kDmOk) return ZeroWithLastError(error);
  if (slot->member == nullptr || slot->member->kind != kDmKindData) {
    return ZeroWithLastError(kDmResourcesNotKept);
  }
  if (mode != kDmReadResourceByName) return ZeroWithLastError(kDmBadResourceMode);
  const char* name = nullptr;
  uint32_t nameLength = 0;
  if (!ResourceName(request, requestLength, name, nameLength)) {
    return ZeroWithLastError(kDmBadResourceRecord);
  }
  CDmReadView view(*slot->database);
  if (view.Txn() == nullptr) return ZeroWithLastError(kDmReadFailed);
  MDB_val key = ResourceKey(name, nameLength);
  MDB_val value;
  const int result = mdb_get(view.Txn(), slot->member->resources, &key, &value);
  if (result == MDB_NOTFOUND) return ZeroWithLastError(kDmResourceNotFound);
  if (result != MDB_SUCCESS) return ZeroWithLastError(kDmReadFailed);
  // Nothing is copied unless all of it fits.
  if (value.mv_size == 0 || value.mv_size > bufferSize || buffer == nullptr) {
    // StoreResource accepts no record shorter than nine bytes, so an empty value can't have come
    // from it and is reported as a failed read, not as a matter of the buffer.
    return ZeroWithLastError(value.mv_size == 0 ? kDmReadFailed : kDmResourceBufferTooSmall);
  }
  std::memcpy(buffer, value.mv_data, value.mv_size);
  lastError_ = kDmOk;
  return static_cast<uint32_t>(value.mv_size);
}

// ---------------------------------------------------------------------------
// Keys.

int CDataManager::AddKey(int indexFile, const char* key, uint32_t keyLength, uint32_t address,
                         int mode) {
  SDmSlot* slot = nullptr;
  const int error = CheckWritableSlot(indexFile, kDmKindIndex, slot);
  if (error != kDmOk) return SetLastError(error);
  if (mode != 0) return SetLastError(kDmBadMode);
  // Searches return address 0 for "nothing found", so a key stored with 0 could not be told from a
  // missing one.
  if (address == 0) return SetLastError(kDmBadKeyAddress);
  const SDmMember& member = *slot->member;
  char padded[kDmMaxKeyLength];
  MDB_val stored = PadKey(key, keyLength, member.keyLength, padded);
  return SetLastError(RunChange(*slot->database, [&](MDB_txn* txn) {
    uint8_t addressBytes[kDmAddressLength];
    MDB_val value;
    DmAddressKey(address, addressBytes, value);
    // Each padded key occurs once in an index. Adding it again fails with kDmKeyExists, even with
    // the same address, and the stored address is not changed.
    const int result = mdb_put(txn, member.main, &stored, &value, MDB_NOOVERWRITE);
    if (result == MDB_KEYEXIST) return static_cast<int>(kDmKeyExists);
    return result == MDB_SUCCESS ? kDmOk : DmChangeFailure(result);
  }));
}

// The caller must name the address the key is stored with. If the key now leads to another record,
// or its value is no valid address, it stays and the call gives kDmKeyAddressMismatch.
int CDataManager::DeleteKey(int indexFile, const char* key, uint32_t keyLength,
                            uint32_t address) {
  SDmSlot* slot = nullptr;
  const int error = CheckWritableSlot(indexFile, kDmKindIndex, slot);
  if (error != kDmOk) return SetLastError(error);
  const SDmMember& member = *slot->member;
  char padded[kDmMaxKeyLength];
  MDB_val stored = PadKey(key, keyLength, member.keyLength, padded);
  return SetLastError(RunChange(*slot->database, [&](MDB_txn* txn) {
    MDB_val value;
    int result = mdb_get(txn, member.main, &stored, &value);
    if (result == MDB_NOTFOUND) return static_cast<int>(kDmKeyNotFound);
    if (result != MDB_SUCCESS) return DmChangeFailure(result);
    uint32_t keyed = 0;
    if (!StoredAddress(value, keyed) || keyed != address) {
      return static_cast<int>(kDmKeyAddressMismatch);
    }
    result = mdb_del(txn, member.main, &stored, nullptr);
    return result == MDB_SUCCESS ? kDmOk : DmChangeFailure(result);
  }));
}

// Returns -1 on failure, because 0 is the true count of an empty index.
int32_t CDataManager::KeyCount(int indexFile) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(indexFile, kDmKindIndex, slot);
  if (error != kDmOk) {
    SetLastError(error);
    return -1;
  }
  SDmReadCache& cache = slot->member->cache;
  const size_t snapshot = CurrentSnapshot(*slot->database);
  // While this data manager has a change open, the snapshot is 0 and the keys are counted anew on
  // each call, so its own added and deleted keys show up.
  if (snapshot == 0 || cache.countSnapshot != snapshot) {
    CDmReadView view(*slot->database);
    MDB_stat stat;
    if (view.Txn() == nullptr || mdb_stat(view.Txn(), slot->member->main, &stat) != MDB_SUCCESS ||
        stat.ms_entries > INT32_MAX) {
      SetLastError(kDmReadFailed);
      return -1;
    }
    cache.count = static_cast<int32_t>(stat.ms_entries);
    // The mark comes from the view that was counted, not from `snapshot` above: another process
    // may have committed between the two, and the count belongs to the view's state.
    cache.countSnapshot = ViewSnapshot(view);
  }
  SetLastError(kDmOk);
  return cache.count;
}

// ---------------------------------------------------------------------------
// Searches.

namespace {

bool SameKey(const MDB_val& a, const MDB_val& b) {
  return a.mv_size == b.mv_size && std::memcmp(a.mv_data, b.mv_data, a.mv_size) == 0;
}

// Places the cursor on the key the search asks for. `key` holds the target
// and comes back as the key found.
int PositionCursor(MDB_cursor* cursor, EDmSearch search, MDB_val& key, MDB_val& value) {
  // Take the keys B, D and F. For target D, "not below" and "not above" give D, "above" gives F
  // and "below" gives B. For E, "above" and "not below" give F, the other two D. For G, the first
  // two find nothing and the other two give F.
  if (search == kDmSearchFirst) return mdb_cursor_get(cursor, &key, &value, MDB_FIRST);
  if (search == kDmSearchLast) return mdb_cursor_get(cursor, &key, &value, MDB_LAST);
  // The cursor calls make `key` point at the stored key, so the target is set aside for the
  // comparisons. Its bytes lie in the caller's buffer and are not touched.
  const MDB_val target = key;
  // MDB_SET_RANGE goes to the first key equal to or greater than the target; the other searches
  // are at most one step away from there.
  int result = mdb_cursor_get(cursor, &key, &value, MDB_SET_RANGE);
  if (search == kDmSearchNotBelow) return result;
  if (search == kDmSearchAbove) {
    if (result == MDB_SUCCESS && SameKey(key, target)) {
      result = mdb_cursor_get(cursor, &key, &value, MDB_NEXT);
    }
    return result;
  }
  // Not above, or below: the key before the first one not below, unless
  // "not above" found the target itself.
  if (result == MDB_NOTFOUND) return mdb_cursor_get(cursor, &key, &value, MDB_LAST);
  if (result != MDB_SUCCESS || (search == kDmSearchNotAbove && SameKey(key, target))) {
    return result;
  }
  // When the cursor stands on the first key, MDB_PREV gives MDB_NOTFOUND, which is the right
  // answer: no key lies before the target.
  return mdb_cursor_get(cursor, &key, &value, MDB_PREV);
}

// Copies the key a search found and takes its address: kDmOk (address 0
// when nothing was found) or kDmReadFailed.
int TakeFound(int result, const MDB_val& key, const MDB_val& value, uint32_t keyLength,
              char* found, uint32_t& address) {
  address = 0;
  if (result == MDB_NOTFOUND) return kDmOk;
  // The key size must match before the copy, since FindKey has made sure of just keyLength bytes
  // in `found`. A stored address of 0 is refused because the caller would read it as "nothing
  // found".
  if (result != MDB_SUCCESS || key.mv_size != keyLength || !StoredAddress(value, address) ||
      address == 0) {
    return kDmReadFailed;
  }
  std::memcpy(found, key.mv_data, keyLength);
  return kDmOk;
}

// Keeps the key the cursor is on and those that follow it, up to
// kDmWindowKeys of them.
void FillWindow(SDmMember& member, MDB_cursor* cursor, MDB_val key, MDB_val value,
                size_t snapshot) {
  SDmReadCache& cache = member.cache;
  const uint32_t length = member.keyLength;
  // The keys lie end to end, each `length` bytes long: with a length of 4, the key at place 2
  // starts at byte 8.
  cache.windowKeys.resize(static_cast<size_t>(kDmWindowKeys) * length);
  uint32_t count = 0;
  uint32_t address = 0;
  while (key.mv_size == length && StoredAddress(value, address)) {
    std::memcpy(&cache.windowKeys[static_cast<size_t>(count) * length], key.mv_data, length);
    cache.windowAddresses[count++] = address;
    // The count is tested first, so that a full window ends the loop without moving the cursor
    // once more. The end of the index and a read error both end the window early; a later search
    // goes to the store and meets the error itself.
    if (count == kDmWindowKeys || mdb_cursor_get(cursor, &key, &value, MDB_NEXT) != MDB_SUCCESS) {
      break;
    }
  }
  cache.windowCount = count;
  cache.windowAt = 0;
  // Place 0 is the key just returned to the caller. A window with that key alone has no next step
  // to give, so it is marked as unusable.
  cache.windowSnapshot = count > 1 ? snapshot : 0;
}

// The key after `target` from the kept window, when the target is the key
// the window answered last and the file reads as it did.
bool StepInWindow(SDmMember& member, size_t snapshot, const char* target, char* found,
                  uint32_t& address) {
  SDmReadCache& cache = member.cache;
  // Suppose the window holds A, B and C and A was answered last. Target A gives B, and target B
  // gives C. For target C, no key is left (2 + 1 is not below 3), so the search goes to the store,
  // where SearchIndex can fill a new window from the key after C.
  if (snapshot == 0 || cache.windowSnapshot != snapshot ||
      cache.windowAt + 1 >= cache.windowCount) {
    return false;
  }
  const uint32_t length = member.keyLength;
  const char* at = &cache.windowKeys[static_cast<size_t>(cache.windowAt) * length];
  // Only the key answered last is compared. A search from any other place fails here and goes to
  // the store, while the window stays as it is.
  if (std::memcmp(at, target, length) != 0) return false;
  ++cache.windowAt;
  std::memcpy(found, at + length, length);
  address = cache.windowAddresses[cache.windowAt];
  return true;
}

// Searches the index in a read view and copies the key found. A search for
// the key above the one found last walks the index, so the keys that follow
// are kept for the next steps.
int SearchIndex(SDmDatabase& database, SDmMember& member, EDmSearch search, MDB_val key,
                char* found, uint32_t& address) {
  CDmReadView view(database);
  if (view.Txn() == nullptr) return kDmReadFailed;
  MDB_val value;
  if (search == kDmSearchEqual) {
    const int result = mdb_get(view.Txn(), member.main, &key, &value);
    return TakeFound(result, key, value, member.keyLength, found, address);
  }
  const CDmCursor cursor(view, member);
  if (cursor.Get() == nullptr) return kDmReadFailed;
  const std::string& last = member.cache.lastFound;
  // A window costs extra reads, so a single "above" search does not fill one. If a search returned
  // A, asking for the key above A counts as walking: it returns B and keeps the keys from B on,
  // and the next steps come from the window.
  const bool walking = search == kDmSearchAbove && last.size() == key.mv_size &&
                       std::memcmp(last.data(), key.mv_data, key.mv_size) == 0;
  const int result = PositionCursor(cursor.Get(), search, key, value);
  const int error = TakeFound(result, key, value, member.keyLength, found, address);
  // A writer's view has snapshot 0, so a window filled from it could never be used.
  if (error == kDmOk && address != 0 && walking && view.IsReader()) {
    FillWindow(member, cursor.Get(), key, value, ViewSnapshot(view));
  }
  return error;
}

}  // namespace

// Common path of the named searches below. Returns the address and writes keyLength bytes to
// `found`, without a NUL. When no key fits, it returns 0 with the last error kDmOk and leaves
// `found` untouched; on failure it returns 0 with an error.
uint32_t CDataManager::FindKey(int indexFile, EFind find, const char* target,
                               uint32_t targetLength, char* found, uint32_t foundCapacity) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(indexFile, kDmKindIndex, slot);
  if (error != kDmOk) return ZeroWithLastError(error);
  SDmMember& member = *slot->member;
  if (found == nullptr || foundCapacity < member.keyLength) {
    return ZeroWithLastError(kDmBufferTooSmall);
  }
  char padded[kDmMaxKeyLength];
  // The target is copied into `padded` before `found` is written, so a caller may pass one buffer
  // for both and walk the index in place.
  const MDB_val key = PadKey(target, targetLength, member.keyLength, padded);
  uint32_t address = 0;
  const bool stepped =
      find == kFindAbove &&
      StepInWindow(member, CurrentSnapshot(*slot->database), padded, found, address);
  if (!stepped) {
    const int answer =
        SearchIndex(*slot->database, member, static_cast<EDmSearch>(find), key, found, address);
    if (answer != kDmOk) return ZeroWithLastError(answer);
  }
  // Remembered for steps from the window too, so that the search after the window's last key is
  // still recognised as walking and fills the next window.
  std::string& last = member.cache.lastFound;
  if (address != 0) {
    last.assign(found, member.keyLength);
  } else {
    last.clear();
  }
  lastError_ = kDmOk;
  return address;
}

uint32_t CDataManager::KeyAtPercentage(int indexFile, int percent, char* found,
                                       uint32_t foundCapacity) {
  SDmSlot* slot = nullptr;
  const int error = CheckMemberSlot(indexFile, kDmKindIndex, slot);
  if (error != kDmOk) return ZeroWithLastError(error);
  SDmMember& member = *slot->member;
  if (found == nullptr || foundCapacity < member.keyLength) {
    return ZeroWithLastError(kDmBufferTooSmall);
  }
  // The count and the walk use the same view, so a commit by another process can't change the
  // number of keys between them.
  CDmReadView view(*slot->database);
  MDB_stat stat;
  if (view.Txn() == nullptr || mdb_stat(view.Txn(), member.main, &stat) != MDB_SUCCESS) {
    return ZeroWithLastError(kDmReadFailed);
  }
  const size_t count = stat.ms_entries;
  // An empty index or a percentage outside 0 to 100 is answered with 0 and kDmOk, like a search
  // that finds nothing. It also keeps count - 1 below from wrapping.
  if (count == 0 || percent < 0 || percent > 100) return ZeroWithLastError(kDmOk);
  // With 7 keys, 50 percent gives 350 / 100 = 3, the middle key. 100 percent gives 7, one past the
  // end, and is moved back to 6, the last key.
  size_t place = static_cast<size_t>(percent) * count / 100;
  if (place >= count) place = count - 1;
  const CDmCursor cursor(view, member);
  if (cursor.Get() == nullptr) return ZeroWithLastError(kDmReadFailed);
  // The store counts no places, so the cursor walks from the nearer end.
  const bool fromFirst = place <= (count - 1) / 2;
  // With 7 keys, place 3 is reached in 3 steps from the first key. Place 5 lies in the far half
  // and takes 7 - 1 - 5 = 1 step back from the last.
  size_t steps = fromFirst ? place : count - 1 - place;
  MDB_val key;
  MDB_val value;
  int result = mdb_cursor_get(cursor.Get(), &key, &value, fromFirst ? MDB_FIRST : MDB_LAST);
  for (; result == MDB_SUCCESS && steps > 0; --steps) {
    result = mdb_cursor_get(cursor.Get(), &key, &value, fromFirst ? MDB_NEXT : MDB_PREV);
  }
  uint32_t address = 0;
  // The place is below the count from the same view, so running out of keys on the way is a read
  // failure here, not an empty answer.
  if (result != MDB_SUCCESS || key.mv_size != member.keyLength || !StoredAddress(value, address)) {
    return ZeroWithLastError(kDmReadFailed);
  }
  std::memcpy(found, key.mv_data, member.keyLength);
  lastError_ = kDmOk;
  return address;
}

uint32_t CDataManager::FindEqualKey(int indexFile, const char* target, uint32_t targetLength,
                                    char* found, uint32_t foundCapacity) {
  // The target is padded like a stored key, so it may be passed without its trailing blanks.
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
  // The one search that can be answered from the kept window. Passing back the key found last is
  // what makes repeated calls a walk.
  return FindKey(indexFile, kFindAbove, target, targetLength, found, foundCapacity);
}

uint32_t CDataManager::FindLastKeyBelow(int indexFile, const char* target, uint32_t targetLength,
                                        char* found, uint32_t foundCapacity) {
  // Stepping downwards has no window: each call opens a view and places a cursor.
  return FindKey(indexFile, kFindBelow, target, targetLength, found, foundCapacity);
}

uint32_t CDataManager::FindFirstKey(int indexFile, char* found, uint32_t foundCapacity) {
  // The null target is padded to blanks, which PositionCursor does not look at for the first or
  // last key. The key found is remembered, so a FindFirstKeyAbove from it already counts as
  // walking.
  return FindKey(indexFile, kFindFirst, nullptr, 0, found, foundCapacity);
}

uint32_t CDataManager::FindLastKey(int indexFile, char* found, uint32_t foundCapacity) {
  return FindKey(indexFile, kFindLast, nullptr, 0, found, foundCapacity);
}
