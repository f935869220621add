// The edits of CCtreeDictTable: whole entries, the editor's operations on
// the readings of one headword, record locks, the companion index and the
// abbreviation list kept in step.
//
// Every edit takes the set's file lock (and the companion's) first and
// gives it back last: the data manager commits what was changed under the
// outermost file lock in one transaction, so an edit is all or nothing,
// also when its process dies half-way.
#include <cstddef>
#include <cstring>
#include <new>

#include "model/grammar/LanguageTable.h"
#include "model/reading/EntryReadings.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/keyed/KeyedFile.h"

namespace {

// The headword ends in '.': its key belongs to the abbreviation list.
bool IsAbbreviation(const CRefString& headword) {
  const uint32_t length = headword.GetLength();
  return length != 0 && headword.GetAt(length - 1) == '.';
}

// Keeps the first failure of an operation: a later step that succeeds, or
// fails for a reason of its own, must not replace it.
class CStatusKeeper {
 public:
  explicit CStatusKeeper(CDictionaryTable& table) : table_(table), code_(table.GetStatus()) {}
  ~CStatusKeeper() {
    if (code_ != 0) table_.SetStatus(code_);
  }
  CStatusKeeper(const CStatusKeeper&) = delete;
  CStatusKeeper& operator=(const CStatusKeeper&) = delete;

 private:
  CDictionaryTable& table_;
  int32_t code_;
};

// How long the removal of a placeholder waits for another process's
// change to end.
constexpr int kDropWaitMs = 2000;

}  // namespace

CRefString CCtreeDictTable::KeyOf(const CRefString& headword) const {
  return MakeDictionaryKey(headword, GetFirstLanguage());
}

CCtreeKeyedFile* CCtreeDictTable::CompanionFile() const {
  if (companion_ == nullptr || !companion_->IsOpen()) return nullptr;
  return companion_->GetKeyedFile();
}

// ---------------------------------------------------------------------------
// Preparing the set and taking its locks.

bool CCtreeDictTable::PrepareSet() {
  if (IsSetOpen()) return true;
  Open(baseName_);
  if (keyed_ == nullptr) return false;
  if (!IsSetOpen()) {
    // Nothing there yet: a user dictionary's first write creates it, whole
    // or not at all. Another process may make it at the same moment; then
    // its set is the one written to.
    SetStatus(0);
    keyed_->TakeStatus();
    const int32_t code = MakeSetWhole();
    if (code != 0 && code != TBL_FILE_ALREADY_EXISTS) {
      SetStatus(code);
      return false;
    }
    Open(baseName_);
    if (keyed_ == nullptr) return false;
    if (!IsSetOpen()) {
      if (GetStatus() == 0) SetStatus(TBL_FILE_NOT_FOUND);
      return false;
    }
  }
  // A set made without its companion index gets one, in the dictionary's
  // superfile, which stays open when the old store goes.
  companion_.reset();
  OpenCompanion(true);
  const int32_t code = companion_ == nullptr ? TBL_MEMORY : companion_->TakeStatus();
  if (code != 0) SetStatus(code);
  return code == 0;
}

int32_t CCtreeDictTable::LockSetForChange() {
  // Once: a file put under the name again while this one reopened would be
  // another process's doing all over, and is left to the next change.
  for (bool reopened = false;; reopened = true) {
    if (!keyed_->LockFileForChange()) return keyed_->TakeStatus();
    if (reopened || !keyed_->IsOpen() || keyed_->GetLockDepth() > 1 ||
        dm_.IsStillNamed(keyed_->GetDataFileNumber())) {
      return 0;
    }
    // Whatever is written to a file no longer under the set's name is lost
    // with it: the set there now (made anew when there is none) is the one.
    keyed_->UnlockFile();
    keyed_->TakeStatus();
    const int32_t before = GetStatus();
    SetStatus(0);
    Open(baseName_);
    if (keyed_ == nullptr) return TBL_MEMORY;
    const bool ready = PrepareSet();
    const int32_t code = TakeStatus();
    SetStatus(before);
    if (!ready) return code != 0 ? code : TBL_FILE_NOT_FOUND;
  }
}

int32_t CCtreeDictTable::TakeFileLocks() {
  const int32_t refused = LockSetForChange();
  if (refused != 0) return refused;
  CCtreeKeyedFile* companion = CompanionFile();
  if (companion != nullptr && !companion->LockFileForChange()) {
    keyed_->UnlockFile();
    keyed_->TakeStatus();
    return companion->TakeStatus();
  }
  return 0;
}

int32_t CCtreeDictTable::ReleaseFileLocks() {
  CCtreeKeyedFile* companion = CompanionFile();
  // The companion first: the set's lock is the outermost, and giving it
  // back commits the whole edit.
  if (companion != nullptr) companion->UnlockFile();
  keyed_->UnlockFile();
  const int32_t mainCode = keyed_->TakeStatus();
  const int32_t companionCode = companion != nullptr ? companion->TakeStatus() : 0;
  if (!HasFailed()) SetStatus(mainCode != 0 ? mainCode : companionCode);
  return TakeStatus();
}

// ---------------------------------------------------------------------------
// Record locks.

bool CCtreeDictTable::FindAndLockEntry(const CRefString& key, CWordHandle& entry) {
  if (!IsSetOpen()) return false;
  if (entry.IsNull()) {
    SetStatus(TBL_RECNOTFOUND);
    return false;
  }
  if (keyed_->LockFileForChange()) {
    keyed_->FindExact(key);
    if (keyed_->GetStatus() == 0) keyed_->LockRecord();
    keyed_->UnlockFile();
  }
  if (!TakeKeyedStatus(TBL_RECNOTFOUND)) {
    entry.ClearReadings();
    return false;
  }
  return TakeCurrentEntry(entry);
}

bool CCtreeDictTable::LockEntry(CWordHandle& entry) {
  if (!IsSetOpen()) return false;
  const CRefString key = entry.GetEntryKey();
  if (keyed_->LockFileForChange()) {
    keyed_->FindExact(key);
    if (keyed_->GetStatus() == 0) keyed_->LockRecord();
    keyed_->UnlockFile();
  }
  if (!TakeKeyedStatus(0)) return false;
  return TakeCurrentEntry(entry);
}

void CCtreeDictTable::UnlockEntry() {
  if (!IsSetOpen()) return;
  // A record lock is this process's own and changes nothing in the file:
  // it is freed without the file lock, so that no other process's change
  // can keep it.
  keyed_->UnlockRecord();
  const int32_t code = keyed_->TakeStatus();
  if (!HasFailed()) SetStatus(code);
}

void CCtreeDictTable::ReleaseIfPresent(const CRefString& key) {
  const CStatusKeeper keeper(*this);
  if (!IsSetOpen() || !keyed_->LockFileForChange()) {
    keyed_->TakeStatus();
    return;
  }
  if (ContainsKey(key)) {
    UnlockEntry();
    // A write replaces the record, and the lock goes with the old one.
    if (GetStatus() == TBL_DATA_WASNT_LOCKED) SetStatus(0);
  }
  keyed_->UnlockFile();
  keyed_->TakeStatus();
}

// ---------------------------------------------------------------------------
// Key locks.
//
// A record lock needs a record, so it cannot keep two processes from adding
// the same new headword: both would find no record, and the later store
// would replace the earlier. The key lock stands for the key itself.

CRefString CCtreeDictTable::KeyLockName() const {
  // A set of two files of their own is never made here; a set that is not
  // there yet will be made as a superfile with these members.
  if (IsSetOpen() && keyed_->GetSuperfileNumber() < 0) return Name(".CDD");
  CRefString name = Name(".CDS");
  name.AppendChar('!');
  name.Append(Name(".CDD").GetFileName());
  return name;
}

bool CCtreeDictTable::TakeKeyLock(const CRefString& key, bool& wasHeld) {
  // The index keeps a key cut to its field: longer keys that share the
  // field are one key.
  const uint32_t length = key.GetLength() < CKeyField::kWidth ? key.GetLength() : CKeyField::kWidth;
  const CRefString name = KeyLockName();
  wasHeld = dm_.HoldsKeyLock(name, key.GetText(), length);
  if (wasHeld) return true;
  const int answer = dm_.LockKey(name, kDmLockRecordExclusive, key.GetText(), length);
  if (answer == kDmOk) {
    keyLocks_.push_back(key.Mid(0, length));
    return true;
  }
  // An empty key has nothing to keep apart.
  if (answer == kDmBadKeyLength) return true;
  SetStatus(answer == kDmLockHeldElsewhere ? TBL_DATA_ALREADY_LOCKED : TBL_INTERNAL_LOCK_ERROR);
  return false;
}

void CCtreeDictTable::FreeKeyLock(const CRefString& key) {
  const uint32_t length = key.GetLength() < CKeyField::kWidth ? key.GetLength() : CKeyField::kWidth;
  const CRefString kept = key.Mid(0, length);
  for (size_t i = 0; i < keyLocks_.size(); ++i) {
    if (keyLocks_[i].Compare(kept, 0) == kCompareEqual) {
      keyLocks_.erase(keyLocks_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  const int answer = dm_.LockKey(KeyLockName(), kDmFreeRecordLock, kept.GetText(), length);
  if (answer != kDmOk && answer != kDmBadKeyLength && !HasFailed()) {
    SetStatus(TBL_INTERNAL_LOCK_ERROR);
  }
}

// ---------------------------------------------------------------------------
// Whole entries.

bool CCtreeDictTable::WriteEntry(const CWordHandle& entry) {
  return StoreEntry(entry, entry.GetEntryKey());
}

bool CCtreeDictTable::StoreEntry(const CWordHandle& entry, const CRefString& key) {
  SetStatus(0);
  if (entry.IsNull() || key.IsEmpty()) {
    SetStatus(TBL_RECNOTFOUND);
    return false;
  }
  if (!PrepareSet()) return false;
  const int32_t refused = LockSetForChange();
  if (refused != 0) {
    SetStatus(refused);
    return false;
  }
  CEntryWordHandle stored = NewEntry();
  if (const auto* word = dynamic_cast<const CEntryWordHandle*>(&entry)) {
    stored = *word;
  } else {
    entry.CopyReadingsTo(stored);
  }
  ForgetCachedEntry(key);
  if (journal_ != nullptr) {
    CEntryWordHandle previous = NewEntry();
    if (FindEntry(key, previous)) journal_->AddEntry(previous);
    journal_->TakeStatus();
    SetStatus(0);
  }
  // An entry left without readings is stored under the key it had.
  records_.SetKey(key);
  records_.SetEntry(stored);
  keyed_->WriteRecord();
  keyed_->UnlockFile();
  if (!TakeKeyedStatus(0)) return false;
  const CRefString written = keyed_->GetCurrentKey();
  const uint32_t length = written.GetLength();
  if (length != 0 && written.GetAt(length - 1) == '.') NoteAbbreviation(written, true);
  return !HasFailed();
}

bool CCtreeDictTable::DeleteEntry(const CRefString& key) {
  SetStatus(0);
  if (!CatchUpWithSet(true)) return false;
  ForgetCachedEntry(key);
  const int32_t refused = LockSetForChange();
  if (refused == 0) {
    keyed_->FindExact(key);
    if (keyed_->GetStatus() == 0) keyed_->ReadCurrent();
    if (keyed_->GetStatus() == 0) {
      CRefString stored;
      records_.MakeKey(stored);
      if (stored.Compare(key, 0) == kCompareEqual) {
        if (journal_ != nullptr) {
          CEntryWordHandle previous = NewEntry();
          ReadCurrentEntry(previous);
          journal_->AddEntry(previous);
          journal_->TakeStatus();
        }
        keyed_->DeleteRecord();
      }
    }
    keyed_->UnlockFile();
  }
  const int32_t code = refused != 0 ? refused : keyed_->TakeStatus();
  if (code != 0) SetStatus(code);
  return !HasFailed();
}

void CCtreeDictTable::NoteAbbreviation(const CRefString& key, bool present) {
  if (present) {
    if (AbbreviationsRef().Contains(key)) return;
    AbbreviationsRef().Add(key);
  } else if (!AbbreviationsRef().Remove(key)) {
    return;
  }
  const CFileResource record(kResourceTypeAbbreviations, "abbr", AbbreviationsRef().ToString(),
                             false);
  // A list the set does not hold would come back wrong on the next open.
  if (!keyed_->UpdateResource(record)) {
    const int32_t code = keyed_->TakeStatus();
    if (!HasFailed()) SetStatus(code != 0 ? code : TBL_WRITE_ERROR);
  }
}

// ---------------------------------------------------------------------------
// The companion index.

namespace {

// Takes the forms of the first item's text off the list, as index entries
// of the headword.
CCodedTextArray TakeFormsOf(CCodedTextArray& pending, const CRefString& headword,
                            CRefString& form) {
  form = pending.GetAt(0).text;
  CCodedTextArray group;
  uint32_t i = 0;
  while (i < pending.GetCount()) {
    const CCodedText& item = pending.GetAt(i);
    if (item.text.Compare(form, 0) == kCompareEqual) {
      group.Append(CCodedText{item.code, item.formGroup, item.formNumber, headword});
      pending.RemoveAt(i);
    } else {
      ++i;
    }
  }
  return group;
}

}  // namespace

void CCtreeDictTable::AddToSecondaryIndex(const CRefString& headword,
                                          const CCodedTextArray& forms) {
  if (CompanionFile() == nullptr) return;
  CCodedTextArray pending = forms;
  while (!pending.IsEmpty() && !HasFailed()) {
    CRefString form;
    const CCodedTextArray group = TakeFormsOf(pending, headword, form);
    if (!companion_->AddForms(KeyOf(form), group)) SetStatus(companion_->TakeStatus());
  }
}

void CCtreeDictTable::RemoveFromSecondaryIndex(const CRefString& headword,
                                               const CCodedTextArray& forms) {
  if (CompanionFile() == nullptr) return;
  CCodedTextArray pending = forms;
  while (!pending.IsEmpty() && !HasFailed()) {
    CRefString form;
    const CCodedTextArray group = TakeFormsOf(pending, headword, form);
    if (!companion_->RemoveForms(KeyOf(form), group)) SetStatus(companion_->TakeStatus());
  }
}

// ---------------------------------------------------------------------------
// The editor's operations.

void CCtreeDictTable::RemoveHeadwordReadings(CWordHandle& entry, const CRefString& headword) {
  if (entry.GetReadingCount() == 0) return;
  entry.MakeUnique();
  for (uint8_t i = 0; i < entry.GetReadingCount(); ++i) {
    if (entry.GetReading(i).GetEntryText().Compare(headword, 0) == kCompareEqual) {
      entry.SetReadingState(i, 1);
    }
  }
  entry.RemoveExcludedReadings();
}

bool CCtreeDictTable::PlaceRecords(CWordHandle& entry, const CDictionaryEntry& records) {
  // The given records come first and keep the order they came in: the
  // headword's own readings and, from an overlay, the main dictionary's
  // readings of other headwords around them. Readings the record held of
  // other headwords follow.
  const CEntryRecordArray& list = records.GetReadings();
  uint8_t place = 0;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    const CEntryInfoExHandle reading = MakeReadingFromRecord(list.GetAt(i));
    if (reading.IsNull() || !entry.AppendReading(reading)) {
      SetStatus(TBL_MEMORY);
      return false;
    }
    // Move it from the end to its place.
    for (uint8_t j = static_cast<uint8_t>(entry.GetReadingCount() - 1); j > place; --j) {
      const CEntryInfoHandle before = entry.GetReading(static_cast<uint8_t>(j - 1));
      entry.SetReading(j, before);
    }
    entry.SetReading(place, reading);
    ++place;
  }
  return true;
}

void CCtreeDictTable::GetEntryForEdit(CDictionaryEntry& entry, int32_t,
                                      const CRefString& headword) {
  SetStatus(0);
  CatchUpWithSet(true);
  entry = CDictionaryEntry(LanguageIdToLangId(GetFirstLanguage()),
                           LanguageIdToLangId(GetSecondLanguage()));
  const CRefString key = KeyOf(headword);
  bool keyWasHeld = false;
  if (!TakeKeyLock(key, keyWasHeld)) return;
  CEntryWordHandle found = NewEntry();
  const bool locked = FindAndLockEntry(key, found);
  if (!locked) {
    if (HasFailed()) {
      if (!keyWasHeld) FreeKeyLock(key);
      return;
    }
    // A record without readings was locked all the same. The key's lock
    // stays: the headword is free to be added.
    ReleaseIfPresent(key);
    return;
  }
  for (uint8_t i = 0; i < found.GetReadingCount(); ++i) {
    const CEntryInfoHandle& reading = found.GetReading(i);
    if (found.GetReadingState(i) != 0 || !(reading.GetEntryText() == headword)) continue;
    CEntryRecord record;
    CopyReadingToRecord(reading, record);
    entry.GetReadings().Append(record);
  }
  if (entry.GetReadings().GetCount() == 0) ReleaseIfPresent(key);
}

int32_t CCtreeDictTable::AddReadings(int32_t, const CRefString& headword,
                                     const CDictionaryEntry& entry,
                                     const CCodedTextArray& formsToIndex) {
  SetStatus(0);
  const CRefString key = KeyOf(headword);
  if (!PrepareSet()) return TakeStatus();
  const int32_t refused = TakeFileLocks();
  if (refused != 0) return refused;
  bool keyWasHeld = false;
  if (!TakeKeyLock(key, keyWasHeld)) return ReleaseFileLocks();
  CEntryWordHandle stored = NewEntry();
  const bool found = FindAndLockEntry(key, stored);
  if (!HasFailed()) {
    const CEntryRecordArray& list = entry.GetReadings();
    for (uint32_t i = 0; i < list.GetCount() && !HasFailed(); ++i) {
      const CEntryInfoExHandle reading = MakeReadingFromRecord(list.GetAt(i));
      if (reading.IsNull() || !stored.AppendReading(reading)) SetStatus(TBL_MEMORY);
    }
    if (!HasFailed() && StoreEntry(stored, key)) AddToSecondaryIndex(headword, formsToIndex);
  }
  if (found) ReleaseIfPresent(key);
  if (!HasFailed() && IsAbbreviation(headword)) NoteAbbreviation(key, true);
  // An editor's lock on the key outlives the addition.
  if (!keyWasHeld) FreeKeyLock(key);
  return ReleaseFileLocks();
}

void CCtreeDictTable::ReplaceLocked(const CRefString& headword, const CRefString& key,
                                    const CDictionaryEntry& entry,
                                    const CCodedTextArray& formsToIndex,
                                    const CCodedTextArray& formsToUnindex) {
  // A store takes the key's lock, or finds it taken by its own fetch: it
  // never writes a headword another process holds, present or not.
  bool keyWasHeld = false;
  if (!TakeKeyLock(key, keyWasHeld)) return;
  ReplaceUnderKeyLock(headword, key, entry, formsToIndex, formsToUnindex);
  if (HasFailed() && !keyWasHeld) FreeKeyLock(key);
}

void CCtreeDictTable::ReplaceUnderKeyLock(const CRefString& headword, const CRefString& key,
                                          const CDictionaryEntry& entry,
                                          const CCodedTextArray& formsToIndex,
                                          const CCodedTextArray& formsToUnindex) {
  CEntryWordHandle stored = NewEntry();
  FindAndLockEntry(key, stored);
  if (HasFailed()) return;
  RemoveHeadwordReadings(stored, headword);
  if (!PlaceRecords(stored, entry)) return;
  if (!StoreEntry(stored, key)) return;
  if (IsAbbreviation(headword)) NoteAbbreviation(key, true);
  if (HasFailed()) return;
  RemoveFromSecondaryIndex(headword, formsToUnindex);
  AddToSecondaryIndex(headword, formsToIndex);
}

int32_t CCtreeDictTable::ReplaceReadings(int32_t, const CRefString& headword,
                                         const CDictionaryEntry& entry,
                                         const CCodedTextArray& formsToIndex,
                                         const CCodedTextArray& formsToUnindex) {
  SetStatus(0);
  const CRefString key = KeyOf(headword);
  if (!PrepareSet()) return TakeStatus();
  const int32_t refused = TakeFileLocks();
  if (refused != 0) return refused;
  ReplaceLocked(headword, key, entry, formsToIndex, formsToUnindex);
  if (!HasFailed()) {
    // The stored record is a new one: the editor keeps its lock on it.
    keyed_->FindExact(key);
    if (keyed_->GetStatus() == 0) keyed_->LockRecord();
    TakeKeyedStatus(0);
  }
  return ReleaseFileLocks();
}

int32_t CCtreeDictTable::ReplaceReadingsAndRelease(int32_t, const CRefString& headword,
                                                   const CDictionaryEntry& entry,
                                                   const CCodedTextArray& formsToIndex,
                                                   const CCodedTextArray& formsToUnindex) {
  SetStatus(0);
  const CRefString key = KeyOf(headword);
  if (!PrepareSet()) return TakeStatus();
  const int32_t refused = TakeFileLocks();
  if (refused != 0) return refused;
  ReplaceLocked(headword, key, entry, formsToIndex, formsToUnindex);
  // Released inside the edit: the lock goes with the commit, and a failed
  // write keeps its code as the answer.
  ReleaseIfPresent(key);
  FreeKeyLock(key);
  return ReleaseFileLocks();
}

int32_t CCtreeDictTable::DeleteHeadword(int32_t, const CRefString& headword,
                                        const CCodedTextArray& formsToUnindex) {
  SetStatus(0);
  // A user dictionary never written holds no headword to delete.
  if (!CatchUpWithSet(true)) return TBL_RECNOTFOUND;
  const CRefString key = KeyOf(headword);
  const int32_t refused = TakeFileLocks();
  if (refused != 0) return refused;
  bool keyWasHeld = false;
  if (!TakeKeyLock(key, keyWasHeld)) return ReleaseFileLocks();
  CEntryWordHandle stored = NewEntry();
  FindAndLockEntry(key, stored);
  if (!HasFailed()) {
    RemoveHeadwordReadings(stored, headword);
    if (stored.GetReadingCount() != 0) {
      if (StoreEntry(stored, key)) RemoveFromSecondaryIndex(headword, formsToUnindex);
      ReleaseIfPresent(key);
    } else if (DeleteEntry(key) && IsAbbreviation(headword)) {
      NoteAbbreviation(key, false);
    }
  }
  if (!keyWasHeld) FreeKeyLock(key);
  return ReleaseFileLocks();
}

int32_t CCtreeDictTable::ReleaseEntry(int32_t, const CRefString& headword) {
  SetStatus(0);
  CatchUpWithSet(true);
  const CRefString key = KeyOf(headword);
  FreeLocksOf(key);
  return TakeStatus();
}

int32_t CCtreeDictTable::ReleaseEntryDroppingEmptyRecord(const CRefString& headword) {
  SetStatus(0);
  const CRefString key = KeyOf(headword);
  if (CatchUpWithSet(true)) {
    // The record is still under this process's record and key locks, so
    // nobody else has stored under the key since it was written: a record
    // that shows no reading is the one this process put there. Removing it
    // is a change and waits a moment for the file lock.
    if (keyed_->LockFileWithin(kDropWaitMs)) {
      CEntryWordHandle found = NewEntry();
      if (!FindEntry(key, found) && !HasFailed() && ContainsKey(key)) DeleteEntry(key);
      keyed_->UnlockFile();
    }
    const int32_t code = keyed_->TakeStatus();
    if (!HasFailed()) SetStatus(code);
  }
  // Whatever became of the record, the locks go: they are this process's
  // own, and a failure above is still the answer.
  const int32_t failure = TakeStatus();
  FreeLocksOf(key);
  const int32_t released = TakeStatus();
  return failure != 0 ? failure : released;
}

void CCtreeDictTable::FreeLocksOf(const CRefString& key) {
  if (IsSetOpen()) {
    const CStatusKeeper keeper(*this);
    if (ContainsKey(key)) UnlockEntry();
  }
  // The key's lock goes after the record's: until then no other process
  // may take the headword.
  FreeKeyLock(key);
}

// ---------------------------------------------------------------------------
// The cursor's lock.

bool CCtreeDictTableCursor::LockCurrent(CWordHandle& entry) {
  return table_ != nullptr && table_->LockEntry(entry);
}

void CCtreeDictTableCursor::UnlockCurrent() {
  if (table_ != nullptr) table_->UnlockEntry();
}
