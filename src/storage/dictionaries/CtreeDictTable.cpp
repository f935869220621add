#include "storage/dictionaries/CtreeDictTable.h"

#include <chrono>
#include <compare>
#include <memory>
#include <new>
#include <thread>

#include "base/files/FileRoles.h"
#include "base/files/TextStream.h"
#include "base/strings/StdString.h"
#include "model/grammar/LanguageTable.h"
#include "model/reading/EntryReadings.h"
#include "model/words/DerivedWordBodies.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "storage/TableStatus.h"
#include "storage/keyed/KeyedFile.h"

namespace ctree_dict_table {

// Test seam: called when a maker first finds another one making the set.
void (*gMakerWaitObserver)() = nullptr;

}  // namespace ctree_dict_table

namespace {

// The characters of a text that FindLongestPrefix walks back to at most:
// keys below the text's first four characters cannot begin the text unless
// they are shorter than four, and those are looked up directly.
constexpr uint32_t kPrefixWalkLimit = 4;

// The making of a set: the key whose lock one maker holds at a time, how
// long another waits for it, and the name the set is made under.
constexpr char kMakingKey[] = "\x01";
constexpr int kMakingWaitMs = 5000;
constexpr char kMakingSuffix[] = "-new";

// Keys in the order of the index: 40-byte blank-padded fields by unsigned
// bytes. The text compare of strings orders by letters and would disagree
// with the index about punctuation, so it is not used to place keys.
std::strong_ordering CompareKeys(const CRefString& left, const CRefString& right) {
  return CKeyField(left) <=> CKeyField(right);
}

// The key is not empty and the text begins with it.
bool BeginsWithKey(const CRefString& text, const CRefString& key) {
  const uint32_t length = key.GetLength();
  return length != 0 && length <= text.GetLength() &&
         text.Mid(0, length).Compare(key, 0) == kCompareEqual;
}

CRefString Concat(const CRefString& left, const char* right) {
  return CRefString::ConcatText(left, right);
}

// A regular file of no bytes is under the name.
bool IsEmptyFile(const CRefString& name) {
  const SPathFacts facts = PlatformPathFacts(ToNativePath(ToStdString(name)));
  return facts.kind == kPathFile && facts.size == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction, opening and life.

CCtreeDictTable::CCtreeDictTable(int32_t firstLanguage, int32_t secondLanguage,
                                 const CRefString& baseName, int32_t mode,
                                 const CRefString& description, CDataManager& dataManager)
    : CDictionaryTable(firstLanguage, secondLanguage),
      dm_(dataManager),
      mode_(mode),
      records_(firstLanguage, secondLanguage),
      baseName_(baseName),
      scratch_(NewEntry()),
      description_(description) {
  SetShared(IsInSharedDirectory(baseName));
  if (scratch_.IsNull() || records_.GetStatus() != 0) {
    // Memory ran out: the table stays without a set.
    SetStatus(TBL_MEMORY);
    return;
  }
  Open(baseName);
  ApplyMode(mode);
  if (keyed_ != nullptr) keyed_->TakeStatus();
  // A new set has nothing to cache.
  if (mode != kCtreeDictCreate && IsSetOpen()) LoadFrequentEntries();
}

CCtreeDictTable::~CCtreeDictTable() {
  // Key locks belong to the data manager, which outlives the table: what
  // this table took goes with it, as a record lock goes with its file.
  const CRefString name = KeyLockName();
  for (const CRefString& key : keyLocks_) {
    static_cast<void>(dm_.LockKey(name, kDmFreeRecordLock, key.GetText(), key.GetLength()));
  }
}

bool CCtreeDictTable::IsInSharedDirectory(const CRefString& baseName) {
  const CRefString shared = GetSharedDirectory();
  if (shared.IsEmpty() || shared == GetDirectoryQ()) return false;
  // The shared directory ends in its separator, '\' or '/'.
  const CRefString directory =
      CRefString::ConcatChar(baseName.GetDirectory(), shared.GetAt(shared.GetLength() - 1));
  return directory == shared;
}

CEntryWordHandle CCtreeDictTable::NewEntry() const {
  return NewEntryWord(GetFirstLanguage(), GetSecondLanguage());
}

CRefString CCtreeDictTable::Name(const char* extension) const {
  return Concat(baseName_, extension);
}

CFileResourceList CCtreeDictTable::MakeHeaderRecords() const {
  CFileResourceList list;
  list.Append(CFileResource(kResourceTypeVersion, "version", kVersionBanner, true));
  list.Append(CFileResource(kResourceTypeJournal, "journal", CRefString(), false));
  list.Append(CFileResource(kResourceTypeAbbreviations, "abbr", CRefString(), false));
  list.Append(CFileResource(kResourceTypeDescription, "desc", description_, false));
  return list;
}

bool CCtreeDictTable::Open(const CRefString& baseName) {
  const CFileResourceList headers = MakeHeaderRecords();
  baseName_ = baseName;
  // Everything of the old set goes before the new one opens, the companion
  // (a member of the set's superfile) before the set that closes it.
  journal_.reset();
  companion_.reset();
  keyed_.reset();
  keyed_.reset(new (std::nothrow) CCtreeKeyedFile(dm_, Name(".CDS"), Name(".CDD"), Name(".CDI"),
                                                  &records_, headers));
  if (keyed_ == nullptr) {
    SetStatus(TBL_MEMORY);
    return false;
  }
  if (keyed_->GetStatus() == 0 && keyed_->IsOpen()) {
    OpenCompanion(false);
    if (keyed_->FindResourceValue(kResourceTypeJournal) == kJournalOn) {
      journal_.reset(new (std::nothrow)
                         CDictJournalStore(baseName_, GetFirstLanguage(), GetSecondLanguage()));
      // A journal that does not open leaves the dictionary without one.
      if (journal_ != nullptr && journal_->GetStatus() != 0) journal_.reset();
    }
    AbbreviationsRef().Clear();
    AbbreviationsRef().AddList(keyed_->FindResourceValue(kResourceTypeAbbreviations));
  }
  SetStatus(keyed_->TakeStatus());
  if (GetStatus() == 0) SetEntryCount(keyed_->GetRecordCount());
  return true;
}

bool CCtreeDictTable::CatchUpWithSet(bool now) {
  if (IsSetOpen() || mode_ != kCtreeDictOpenOrLater || keyed_ == nullptr) return IsSetOpen();
  const auto moment = std::chrono::steady_clock::now();
  if (!now && moment - lastLook_ < std::chrono::milliseconds(kLookAgainMs)) return false;
  lastLook_ = moment;
  // One look at the name before the whole open: the set is made under
  // another name and renamed into place whole, so a set there is complete.
  if (!PlatformPathTaken(ToNativePath(ToStdString(Name(".CDS"))))) return false;
  const int32_t before = GetStatus();
  Open(baseName_);
  // What cannot be opened yet counts as not there, as before the look.
  SetStatus(before);
  return IsSetOpen();
}

void CCtreeDictTable::OpenCompanion(bool create) {
  const int superfile = keyed_->GetSuperfileNumber();
  const int32_t language = GetFirstLanguage();
  CSecondaryIndexStore* store = nullptr;
  if (superfile >= 0) {
    CRefString member = Name(".CDS!");
    member.Append(baseName_.GetFileName());
    store = new (std::nothrow) CSecondaryIndexStore(superfile, member, language, create, dm_);
  } else if (create) {
    // Files of their own beside the set, named by the whole path: a bare
    // name would land in whatever directory the process stands in.
    store = new (std::nothrow) CSecondaryIndexStore(-1, baseName_, language, true, dm_);
  } else {
    store = new (std::nothrow) CSecondaryIndexStore(baseName_, language, dm_);
  }
  companion_.reset(store);
}

void CCtreeDictTable::ApplyMode(int32_t mode) {
  // Opening changes nothing on disk: a file under the set's name that does
  // not open (empty, damaged, unreadable) is the table's failure, for the
  // owner to report. Only making a set clears such a file, under the
  // making's lock (MakeSetWhole). An empty file holds no edit of the user's:
  // for a user dictionary it counts as none, and the first write makes
  // the set in its place.
  const bool missing = GetStatus() == TBL_FILE_NOT_FOUND ||
                       (mode == kCtreeDictOpenOrLater && GetStatus() != 0 && keyed_ != nullptr &&
                        IsEmptyFile(Name(".CDS")));
  if (mode == kCtreeDictCreate) {
    // A set that opened exists; one that did not may be what a maker left.
    if (missing || (GetStatus() != 0 && keyed_ != nullptr)) {
      CreateSet();
    } else {
      SetStatus(TBL_FILE_ALREADY_EXISTS);
    }
    return;
  }
  if (!missing) return;
  if (mode == kCtreeDictOpenOrLater) {
    SetStatus(0);
    return;
  }
  if (mode != kCtreeDictOpen) return;
  // A main dictionary named with a directory where it is not: the one the
  // installation ships in the program directory.
  const CRefString programDirectory = GetProgramDirectory();
  if (programDirectory.IsEmpty()) return;
  Open(CRefString::Concat(programDirectory, baseName_.GetFileName()));
}

void CCtreeDictTable::CreateSet() {
  const int32_t code = MakeSetWhole();
  if (code != 0) {
    SetStatus(code);
    return;
  }
  Open(baseName_);
}

void CCtreeDictTable::SetMakerWaitObserverForTests(void (*observer)()) {
  ctree_dict_table::gMakerWaitObserver = observer;
}

int32_t CCtreeDictTable::MakeSetWhole() {
  // The lock of a key no headword has (keys are letters) stands for the
  // making: another maker waits for this one and then finds the set there.
  const CRefString lockName = KeyLockName();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMakingWaitMs);
  for (bool waited = false;; waited = true) {
    const int answer = dm_.LockKey(lockName, kDmLockRecordExclusive, kMakingKey, 1);
    if (answer == kDmOk) break;
    if (answer != kDmLockHeldElsewhere || std::chrono::steady_clock::now() >= deadline) {
      return answer == kDmLockHeldElsewhere ? TBL_DATA_ALREADY_LOCKED : TBL_INTERNAL_LOCK_ERROR;
    }
    if (!waited && ctree_dict_table::gMakerWaitObserver != nullptr) {
      ctree_dict_table::gMakerWaitObserver();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const int32_t code = MakeSetWhileLocked();
  static_cast<void>(dm_.LockKey(lockName, kDmFreeRecordLock, kMakingKey, 1));
  return code;
}

bool CCtreeDictTable::TakeMadeAnew() {
  const bool madeAnew = madeAnew_;
  madeAnew_ = false;
  return madeAnew;
}

int32_t CCtreeDictTable::MakeSetWhileLocked() {
  const CRefString setName = Name(".CDS");
  const bool taken = PlatformPathTaken(ToNativePath(ToStdString(setName)));
  if (taken && !ClearUnfinishedSet()) return TBL_FILE_ALREADY_EXISTS;
  const CRefString made = CRefString::ConcatText(setName, kMakingSuffix);
  // Whatever a maker killed on the way left there goes first.
  static_cast<void>(dm_.RemoveClosedFile(made));
  int32_t code = 0;
  {
    CCtreeKeyedFile set(dm_, made, Name(".CDD"), Name(".CDI"), &records_, MakeHeaderRecords());
    set.TakeStatus();
    set.Create(made, Name(".CDD"), Name(".CDI"), false);
    code = set.TakeStatus();
    if (code == 0) {
      CRefString member = CRefString::ConcatChar(made, '!');
      member.Append(baseName_.GetFileName());
      CSecondaryIndexStore companion(set.GetSuperfileNumber(), member, GetFirstLanguage(), true,
                                     dm_);
      code = companion.TakeStatus();
    }
  }
  if (code == 0) code = MapCreateError(dm_.RenameClosedFile(made, setName));
  if (code != 0) static_cast<void>(dm_.RemoveClosedFile(made));
  // What was cleared held no entry; the user hears that it was made anew.
  if (code == 0 && taken) madeAnew_ = true;
  return code;
}

bool CCtreeDictTable::ClearUnfinishedSet() {
  const CRefString setName = Name(".CDS");
  if (IsSetOpen()) return false;
  // This table's own views go first: nothing of the file may stay open.
  journal_.reset();
  companion_.reset();
  keyed_.reset();
  bool whole = false;
  {
    // A set that opens is whole, however empty: it was made in full before
    // it was renamed into place, and another process may be writing to it.
    const CCtreeKeyedFile set(dm_, setName, Name(".CDD"), Name(".CDI"), &records_,
                              MakeHeaderRecords());
    whole = set.IsOpen();
  }
  const bool cleared = !whole && dm_.IsUnfinished(setName, Name(".CDI").GetFileName()) &&
                       dm_.RemoveClosedFile(setName) == kDmOk;
  Open(baseName_);
  return cleared;
}

void CCtreeDictTable::LoadFrequentEntries() {
  const std::unique_ptr<CTextStream> stream(
      OpenTextStreamByRole(kRoleProgram, baseName_.ChangeExtension("frq"), 't'));
  if (stream == nullptr) return;
  CRefString line;
  for (;;) {
    stream->ReadLine(line);
    if (stream->HasError()) return;
    const uint32_t length = line.GetLength();
    if (length != 0 && line.GetAt(length - 1) == '\t') line.DropRight(1);
    line.TrimRight(' ');
    line.TrimLeft(' ');
    const CRefString key = MakeDictionaryKey(line, GetFirstLanguage());
    if (!key.IsEmpty() && !cache_.Contains(key) && FindEntry(key, scratch_)) {
      cache_.Add(key, scratch_);
    }
    // A headword the dictionary does not hold is no failure of the table.
    TakeStatus();
    if (stream->IsAtEnd()) return;
  }
}

// ---------------------------------------------------------------------------
// Status helpers and reading the current record.

bool CCtreeDictTable::TakeKeyedStatus(int32_t notFound) {
  const int32_t code = keyed_->TakeStatus();
  if (code == 0) return true;
  if (code != notFound) SetStatus(code);
  return false;
}

bool CCtreeDictTable::ReadCurrentEntry(CWordHandle& entry) {
  HandOverEntry(records_.GetEntryWord(), entry);
  return entry.GetStatus() == 0;
}

bool CCtreeDictTable::TakeCurrentEntry(CWordHandle& entry) {
  if (ReadCurrentEntry(entry) && entry.GetReadingCount() != 0) return true;
  if (entry.GetStatus() != 0) SetStatus(entry.GetStatus());
  return false;
}

bool CCtreeDictTable::AnswerFromCache(const CRefString& key, CWordHandle& entry) {
  CEntryWordHandle cached;
  if (!cache_.Find(key, cached)) return false;
  // Forms a caller collected on an earlier answer do not belong to this one.
  for (uint8_t i = 0; i < cached.GetReadingCount(); ++i) {
    CEntryInfoHandle reading = cached.GetReading(i);
    CCodedTextArray& forms = reading.CodedTextsRef();
    if (!forms.IsEmpty()) forms.Clear();
  }
  HandOverEntry(cached, entry);
  return true;
}

// ---------------------------------------------------------------------------
// Lookups.

bool CCtreeDictTable::FindEntry(const CRefString& key, CWordHandle& entry) {
  SetStatus(0);
  if (CatchUpWithSet(false)) {
    if (AnswerFromCache(key, entry)) return true;
    keyed_->SearchAndRead([&] { keyed_->FindExact(key); });
    if (TakeKeyedStatus(TBL_RECNOTFOUND)) return TakeCurrentEntry(entry);
  }
  // Emptied only here: a found entry replaces the readings anyway, and
  // emptying a shared entry first would copy it for nothing.
  entry.ClearReadings();
  return false;
}

bool CCtreeDictTable::SeekEntry(const CRefString& key, CWordHandle& entry) {
  entry.ClearReadings();
  if (!CatchUpWithSet(false)) return false;
  keyed_->SearchAndRead([&] { keyed_->FindAtOrBefore(key); });
  if (!TakeKeyedStatus(TBL_ENDOFTABLE)) return false;
  return TakeCurrentEntry(entry);
}

bool CCtreeDictTable::FindNearest(const CRefString& key, CWordHandle& entry) {
  SetStatus(0);
  if (!IsSetOpen()) return false;
  // A failed search answers false like an empty table; the status tells
  // them apart.
  return SeekEntry(key, entry);
}

bool CCtreeDictTable::ContainsKey(const CRefString& key) {
  SetStatus(0);
  if (!CatchUpWithSet(false)) return false;
  keyed_->FindExact(key);
  return TakeKeyedStatus(TBL_RECNOTFOUND);
}

bool CCtreeDictTable::MayHoldKey(CKeyProbe&) {
  if (IsSetOpen()) return true;
  // What FindEntry does before it misses on a table that is not open.
  SetStatus(0);
  return false;
}

bool CCtreeDictTable::ListKeyFilters(CKeyFilterList&) {
  // A user set made later by another process is found by LookForNewFiles,
  // whose open moves the look-up generation.
  if (IsSetOpen()) return false;
  // What MayHoldKey does to a table that is not open, done once here.
  SetStatus(0);
  return true;
}

bool CCtreeDictTable::Step(int32_t direction, CWordHandle& entry) {
  const bool forward = direction > 0;
  entry.ClearReadings();
  do {
    if (!IsSetOpen()) return false;
    keyed_->SearchAndRead([&] {
      if (forward) {
        keyed_->FindNext();
      } else {
        keyed_->FindPrevious();
      }
    });
    if (!TakeKeyedStatus(forward ? TBL_ENDOFTABLE : TBL_STARTOFTABLE)) return false;
    if (!ReadCurrentEntry(entry)) {
      SetStatus(entry.GetStatus());
      return false;
    }
    // A record whose readings were all deleted is stepped over.
  } while (entry.GetReadingCount() == 0);
  return true;
}

bool CCtreeDictTable::NextEntry(CWordHandle& entry) { return Step(1, entry); }

bool CCtreeDictTable::PreviousEntry(CWordHandle& entry) { return Step(-1, entry); }

bool CCtreeDictTable::FindLongestPrefix(const CRefString& text, uint8_t& length,
                                        CWordHandle& entry) {
  SetStatus(0);
  length = 0;
  if (!SeekEntry(text, entry)) return false;
  SetStatus(0);
  const CRefString limit = text.Mid(0, kPrefixWalkLimit);
  CRefString candidate = keyed_->GetCurrentKey();
  bool stepped = false;
  while (!BeginsWithKey(text, candidate)) {
    if (CompareKeys(limit, candidate) > 0) return FindShortPrefix(text, length, entry);
    if (!PreviousEntry(scratch_)) {
      entry.ClearReadings();
      return false;
    }
    candidate = keyed_->GetCurrentKey();
    stepped = true;
  }
  if (stepped) HandOverEntry(scratch_, entry);
  length = static_cast<uint8_t>(candidate.GetLength());
  return entry.GetReadingCount() != 0;
}

bool CCtreeDictTable::FindShortPrefix(const CRefString& text, uint8_t& length,
                                      CWordHandle& entry) {
  entry.ClearReadings();
  const uint32_t textLength = text.GetLength();
  uint32_t prefix = textLength < kPrefixWalkLimit ? textLength : kPrefixWalkLimit;
  // Prefixes as long as the limit were the walk's; shorter ones lie below
  // keys the walk stopped at ("L'" below "L'AB" when the text is
  // "L'AMOUR"), and there are at most three of them.
  while (prefix > 1) {
    --prefix;
    if (FindEntry(text.Mid(0, prefix), entry)) {
      length = static_cast<uint8_t>(prefix);
      return true;
    }
    if (HasFailed()) return false;
  }
  return false;
}

bool CCtreeDictTable::StepEntry(int32_t direction, uint8_t categoryFilter, CWordHandle& entry) {
  SetStatus(0);
  if (!CatchUpWithSet(false)) return false;
  CRefString start = entry.GetAnalysisText();
  if (start.IsEmpty()) start = entry.GetReadingEntryText(0);
  const CRefString key = MakeDictionaryKey(start, GetFirstLanguage());
  keyed_->FindAtOrBefore(key);
  bool read = false;
  if (keyed_->TakeStatus() == 0) {
    const std::strong_ordering order = CompareKeys(keyed_->GetCurrentKey(), key);
    // The search lands at or before the key, or on the first key when all
    // lie above it: a key on the side of the step is already the answer.
    if (direction > 0 ? order > 0 : order < 0) {
      // A record that cannot be read fails the step: answering the entry
      // as it came in would repeat the same step for ever.
      keyed_->ReadCurrent();
      if (!TakeKeyedStatus(0) || !ReadCurrentEntry(entry)) {
        if (entry.GetStatus() != 0) SetStatus(entry.GetStatus());
        return false;
      }
      read = entry.GetReadingCount() != 0;
    }
  }
  if (!read && !Step(direction, entry)) return false;
  while (categoryFilter != 0 && entry.GetReadingCategory(0, true) != categoryFilter) {
    if (!Step(direction, entry)) return false;
  }
  entry.SetAnalysisText(entry.GetReadingEntryText(0));
  return true;
}

bool CCtreeDictTable::HasHeadword(int32_t, const CRefString& headword) {
  SetStatus(0);
  CEntryWordHandle found = NewEntry();
  if (!FindEntry(MakeDictionaryKey(headword, GetFirstLanguage()), found)) return false;
  for (uint8_t i = 0; i < found.GetReadingCount(); ++i) {
    if (found.GetReading(i).GetEntryText() == headword) return true;
  }
  return false;
}

void CCtreeDictTable::GetEntry(CDictionaryEntry& entry, int32_t, const CRefString& headword) {
  SetStatus(0);
  CatchUpWithSet(true);
  entry = CDictionaryEntry(LanguageIdToLangId(GetFirstLanguage()),
                           LanguageIdToLangId(GetSecondLanguage()));
  CEntryWordHandle found = NewEntry();
  if (!FindEntry(MakeDictionaryKey(headword, GetFirstLanguage()), found)) return;
  // Only the readings of exactly this headword, in the record's order.
  for (uint8_t i = 0; i < found.GetReadingCount(); ++i) {
    const CEntryInfoHandle& reading = found.GetReading(i);
    if (found.GetReadingState(i) != 0 || !(reading.GetEntryText() == headword)) continue;
    CEntryRecord record;
    CopyReadingToRecord(reading, record);
    entry.GetReadings().Append(record);
  }
}

CRefString CCtreeDictTable::GetKeyAtPosition(int32_t position) {
  SetStatus(0);
  if (!IsSetOpen()) return CRefString();
  const CRefString key = keyed_->GetKeyAtPosition(position);
  SetStatus(keyed_->TakeStatus());
  return key;
}

std::unique_ptr<CDictionaryCursor> CCtreeDictTable::CreateCursor() {
  return std::unique_ptr<CDictionaryCursor>(new (std::nothrow) CCtreeDictTableCursor(this));
}

// ---------------------------------------------------------------------------
// Size, flags and information.

bool CCtreeDictTable::IsWritable() const { return keyed_ == nullptr || !keyed_->IsReadOnly(); }

int32_t CCtreeDictTable::GetEntryCount() const {
  return keyed_ != nullptr ? keyed_->GetRecordCount() : 0;
}

int32_t CCtreeDictTable::GetCurrentOrdinal() const {
  return keyed_ != nullptr ? keyed_->ReservedNumber() : 0;
}

void CCtreeDictTable::GetInfo(CDictionaryInfo& info) const {
  // The file name after the two letters of the language pair.
  const CRefString name = baseName_.GetFileName().Mid(2, 0xFFFF);
  const CRefString description =
      keyed_ != nullptr ? keyed_->FindResourceValue(kResourceTypeDescription) : description_;
  const bool journalOn =
      keyed_ != nullptr && keyed_->FindResourceValue(kResourceTypeJournal) == kJournalOn;
  info = CDictionaryInfo(name, description, LanguageIdToLangId(GetFirstLanguage()),
                         LanguageIdToLangId(GetSecondLanguage()), IsWritable() ? 1 : 0,
                         journalOn ? 1 : 0, IsShared() ? 1 : 0, IsActive() ? 1 : 0);
}

bool CCtreeDictTable::CollectInfo(CDictionaryInfoArray& list) const {
  CDictionaryInfo info;
  GetInfo(info);
  list.Append(info);
  return true;
}

// ---------------------------------------------------------------------------
// The cursor.

CCtreeDictTableCursor::~CCtreeDictTableCursor() = default;

bool CCtreeDictTableCursor::SeekEntry(CWordHandle& entry, const CRefString& key) {
  return table_ != nullptr && table_->SeekEntry(key, entry);
}

bool CCtreeDictTableCursor::NextEntry(CWordHandle& entry) {
  return table_ != nullptr && table_->NextEntry(entry);
}

bool CCtreeDictTableCursor::PreviousEntry(CWordHandle& entry) {
  return table_ != nullptr && table_->PreviousEntry(entry);
}

bool CCtreeDictTableCursor::ReadCurrentEntry(CWordHandle& entry) {
  if (table_ == nullptr) return false;
  entry.ResetReadings();
  table_->ReadCurrentEntry(entry);
  return true;
}
