/*
 * Joins a main table and a user table into one dictionary in which a user entry hides the whole
 * main entry of the same key. Lookups ask both tables and record in foundIn_ which one answered;
 * edits are stored in the user table only. An edit begins with GetEntryForEdit, which locks the
 * key in the user table, and ends with a store, a deletion or ReleaseEntry; placeholders_
 * remembers between these calls which keys received a temporary record. The cursor merges the two
 * tables' cursors by key and shows a key held by both once, from the user's side.
 */
#include "storage/dictionaries/OverlayTable.h"

#include <cstddef>
#include <new>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/HeadwordOrder.h"

namespace {

// The placeholder's reading: string 1 "*" marks a reading the keyed
// tables keep on disk but never show.
constexpr char kPlaceholderMark[] = "*";

}  // namespace

// ---------------------------------------------------------------------------
// Construction and status.

COverlayTable::COverlayTable(CDictionaryTable* mainTable, CDictionaryTable* userTable)
    : CDictionaryTable(mainTable != nullptr ? mainTable->GetFirstLanguage() : 0,
                       mainTable != nullptr ? mainTable->GetSecondLanguage() : 0) {
  // With one table absent neither pointer is set, so no operation works on half an overlay.
  if (mainTable == nullptr || userTable == nullptr) return;
  main_ = mainTable;
  user_ = userTable;
  RebuildAbbreviations();
}

COverlayTable::~COverlayTable() = default;

COwningOverlayTable::~COwningOverlayTable() = default;

// Runs at construction and again after each edit that answers 0, because the combined set is a
// copy and would otherwise miss what the edit changed in the user table.
void COverlayTable::RebuildAbbreviations() {
  AbbreviationsRef().Clear();
  if (!HasTables()) return;
  AbbreviationsRef().AddList(main_->GetAbbreviations().ToString());
  AbbreviationsRef().AddList(user_->GetAbbreviations().ToString());
}

bool COverlayTable::HasFailed() const {
  return CDictionaryTable::HasFailed() || (main_ != nullptr && main_->HasFailed()) ||
         (user_ != nullptr && user_->HasFailed());
}

// All three codes are taken before one is chosen, so that none is left behind to surface in a
// later operation. With own 0, main 3 and user 5 the answer is 3, and the 5 is dropped.
int32_t COverlayTable::TakeStatus() {
  const int32_t own = CDictionaryTable::TakeStatus();
  const int32_t mainCode = main_ != nullptr ? main_->TakeStatus() : 0;
  const int32_t userCode = user_ != nullptr ? user_->TakeStatus() : 0;
  if (own != 0) return own;
  return mainCode != 0 ? mainCode : userCode;
}

int32_t COverlayTable::GetStatus() const {
  const int32_t own = CDictionaryTable::GetStatus();
  if (own != 0) return own;
  const int32_t mainCode = main_ != nullptr ? main_->GetStatus() : 0;
  if (mainCode != 0) return mainCode;
  return user_ != nullptr ? user_->GetStatus() : 0;
}

// Moves a table's code into the overlay. A zero is not passed on, so it cannot wipe out a status
// the overlay already has.
void COverlayTable::TakeCodeOf(CDictionaryTable& table) {
  const int32_t code = table.TakeStatus();
  if (code != 0) SetStatus(code);
}

bool COverlayTable::IsWritable() const {
  return HasTables() && (main_->IsWritable() || user_->IsWritable());
}

CEntryWordHandle COverlayTable::NewEntry() const {
  return NewEntryWord(GetFirstLanguage(), GetSecondLanguage());
}

CRefString COverlayTable::KeyOf(const CRefString& headword) const {
  return MakeDictionaryKey(headword, GetFirstLanguage());
}

// ---------------------------------------------------------------------------
// Lookups.

bool COverlayTable::FindEntry(const CRefString& key, CWordHandle& entry) {
  foundIn_ = kFoundNowhere;
  if (!HasTables()) return false;
  // The user's table goes first: its entry replaces the main one as a whole, and readings of the
  // two are not mixed. Editing relies on this, which is why CarryMainReadings has to copy readings
  // across.
  if (user_->FindEntry(key, entry)) {
    foundIn_ = kFoundInUser;
    return true;
  }
  if (main_->FindEntry(key, entry)) {
    foundIn_ = kFoundInMain;
    return true;
  }
  return false;
}

bool COverlayTable::FindProbedEntry(CKeyProbe& probe, CWordHandle& entry) {
  foundIn_ = kFoundNowhere;
  if (!HasTables()) return false;
  // Same order as FindEntry. The probe is shared, so a reading of the key that one table leaves
  // there can serve the other when their languages agree.
  if (user_->FindProbedEntry(probe, entry)) {
    foundIn_ = kFoundInUser;
    return true;
  }
  if (main_->FindProbedEntry(probe, entry)) {
    foundIn_ = kFoundInMain;
    return true;
  }
  return false;
}

// Decides between the main answer and the user's answer to one nearest search; true means the
// user's. An empty key stands for no answer. For key CAT, main CAR and user CAS, the user's lies
// between the two and wins. For key CAT, main DOG and user CAR, neither test settles it, so the
// main answer stands unless the user also holds DOG; in that case the entry is refilled with the
// user's DOG.
bool COverlayTable::ChooseUser(const CRefString& key, const CRefString& mainKey,
                               const CRefString& userKey, CWordHandle& entry) {
  if (CompareBytes(mainKey, userKey) == 0 || CompareBytes(key, userKey) == 0 || mainKey.IsEmpty()) {
    return true;
  }
  if (CompareBytes(key, mainKey) == 0 || userKey.IsEmpty()) return false;
  const int32_t mainToUser = CompareBytes(mainKey, userKey);
  const int32_t keyToUser = CompareBytes(key, userKey);
  // U lies between the key and M: the nearer answer.
  if ((mainToUser > 0 && keyToUser < 0) || (mainToUser < 0 && keyToUser > 0)) return true;
  // The user may hold its own version of the main answer.
  return user_->FindEntry(mainKey, entry);
}

// Tries the user's exact entry, then the main table's nearest, and compares the two nearest
// answers only when neither table gave an exact hit. A failure pending in the overlay or either
// table stops the search at once, and a failure met on the way is moved into the overlay's status.
bool COverlayTable::FindNearest(const CRefString& key, CWordHandle& entry) {
  foundIn_ = kFoundNowhere;
  if (!HasTables() || HasFailed()) return false;
  if (user_->FindEntry(key, entry)) {
    foundIn_ = kFoundInUser;
    return true;
  }
  if (user_->HasFailed()) {
    TakeCodeOf(*user_);
    return false;
  }
  if (!main_->FindNearest(key, entry)) {
    if (main_->HasFailed()) TakeCodeOf(*main_);
    return false;
  }
  // The key is copied out now because the user's search below reuses the same entry.
  const CRefString mainKey = entry.GetEntryKey();
  if (CompareBytes(mainKey, key) == 0) {
    foundIn_ = kFoundInMain;
    return true;
  }
  CRefString userKey;
  if (user_->FindNearest(key, entry)) {
    userKey = entry.GetEntryKey();
  } else if (user_->HasFailed()) {
    TakeCodeOf(*user_);
    return false;
  }
  if (ChooseUser(key, mainKey, userKey, entry)) {
    foundIn_ = kFoundInUser;
    return true;
  }
  // The entry has since served the user's searches, so the main answer must be read again before
  // it is handed out.
  if (!main_->FindNearest(key, entry)) {
    if (main_->HasFailed()) {
      TakeCodeOf(*main_);
      return false;
    }
  }
  foundIn_ = kFoundInMain;
  return true;
}

// Both tables are asked and the longer prefix wins. With user 3 and main 4 the main entry is
// returned; with 4 and 4 the user's is. A length is set back to 0 when its table finds nothing, so
// the comparison does not depend on what a failed search wrote there.
bool COverlayTable::FindLongestPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry) {
  foundIn_ = kFoundNowhere;
  if (!HasTables()) return false;
  uint8_t userLength = 0;
  uint8_t mainLength = 0;
  if (!HasFailed() && !user_->FindLongestPrefix(text, userLength, entry)) {
    userLength = 0;
    if (user_->HasFailed()) TakeCodeOf(*user_);
  }
  if (!HasFailed() && !main_->FindLongestPrefix(text, mainLength, entry)) {
    mainLength = 0;
    if (main_->HasFailed()) TakeCodeOf(*main_);
  }
  if (HasFailed() || userLength + mainLength == 0) return false;
  // The main table was asked last, so the entry already holds its answer here. In the other branch
  // the user's answer has been overwritten or may have been, and is fetched again.
  if (userLength < mainLength) {
    foundIn_ = kFoundInMain;
    length = mainLength;
  } else {
    // A tie goes to the user's entry.
    if (!user_->FindLongestPrefix(text, userLength, entry)) {
      userLength = 0;
      if (user_->HasFailed()) TakeCodeOf(*user_);
    }
    foundIn_ = kFoundInUser;
    length = userLength;
  }
  return length != 0 && !HasFailed();
}

bool COverlayTable::ContainsKey(const CRefString& key) {
  if (!HasTables()) return false;
  if (main_->ContainsKey(key)) return true;
  // A main table that failed cannot vouch for the key's absence, so the search ends here. The code
  // stays in that table, where the overlay's HasFailed still sees it.
  if (main_->HasFailed()) return false;
  return user_->ContainsKey(key);
}

// Each table is asked as FindEntry asks it, the user's first; a table that
// answers absent is left as its own miss leaves it.
bool COverlayTable::MayHoldKey(CKeyProbe& probe) {
  if (HasTables() && (user_->MayHoldKey(probe) || main_->MayHoldKey(probe))) return true;
  // A caller may take this answer instead of calling FindEntry, so the reset that a miss makes
  // there is made here too.
  foundIn_ = kFoundNowhere;
  return false;
}

// True only when both tables have listed their filters; one table's filters alone could not prove
// a key absent from the pair. When the main table refuses, filters the user's table has already
// added remain in the list, so a false answer makes the list unusable for this overlay.
bool COverlayTable::ListKeyFilters(CKeyFilterList& filters) {
  if (CDictionaryTable::HasFailed()) return false;
  // Without its tables the overlay holds no key.
  if (!HasTables()) return true;
  return user_->ListKeyFilters(filters) && main_->ListKeyFilters(filters);
}

void COverlayTable::LookForNewFiles() {
  if (!HasTables()) return;
  user_->LookForNewFiles();
  main_->LookForNewFiles();
}

bool COverlayTable::TakeMadeAnew() {
  // Edits go to the user table only.
  return HasTables() && user_->TakeMadeAnew();
}

bool COverlayTable::MayBeginMultiWordKey(const CRefString& wordKey) {
  if (!HasTables()) return false;
  return main_->MayBeginMultiWordKey(wordKey) || user_->MayBeginMultiWordKey(wordKey);
}

// Steps through the main table alone, so entries found only in the user's table are not visited.
// Entry count, current ordinal and key at a position also come from the main table, which keeps
// the four consistent with each other.
bool COverlayTable::StepEntry(int32_t direction, uint8_t categoryFilter, CWordHandle& entry) {
  if (!HasTables()) return false;
  if (main_->StepEntry(direction, categoryFilter, entry)) return true;
  if (main_->HasFailed()) TakeCodeOf(*main_);
  return false;
}

// Either table may answer alone; when both do, their lists are merged. Each main form is checked
// against the user's forms only, since userCount is fixed before anything is appended, so repeats
// within the main list stay as they are.
bool COverlayTable::LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) {
  if (user_ != nullptr && user_->LookUpSecondaryIndex(word, forms)) {
    CCodedTextArray more;
    if (main_ != nullptr && main_->LookUpSecondaryIndex(word, more)) {
      // The user's forms come first; the main table adds what they lack.
      const uint32_t userCount = forms.GetCount();
      for (const CCodedText& item : more) {
        bool listed = false;
        for (uint32_t i = 0; i < userCount && !listed; ++i) {
          const CCodedText& held = forms.GetAt(i);
          // The code takes no part in the match: user form {0; 1; 2; "went"} suppresses main form
          // {5; 1; 2; "went"}, and the user's code is the one kept.
          listed = held.formGroup == item.formGroup && held.formNumber == item.formNumber &&
                   held.text.Compare(item.text, 0) == kCompareEqual;
        }
        if (!listed) forms.Append(item);
      }
    }
    return true;
  }
  return main_ != nullptr && main_->LookUpSecondaryIndex(word, forms);
}

bool COverlayTable::HasSecondaryIndex() const {
  return main_ == nullptr || main_->HasSecondaryIndex();
}

bool COverlayTable::WriteEntry(const CWordHandle& entry) {
  return user_ != nullptr && user_->WriteEntry(entry);
}

bool COverlayTable::DeleteEntry(const CRefString& key) {
  return user_ != nullptr && user_->DeleteEntry(key);
}

std::unique_ptr<CDictionaryCursor> COverlayTable::CreateCursor() {
  std::unique_ptr<CDictionaryCursor> cursor(new (std::nothrow) COverlayTableCursor(this));
  // A cursor whose construction left a status is destroyed, so callers need to test only for null.
  if (cursor != nullptr && cursor->GetStatus() != 0) cursor.reset();
  return cursor;
}

int32_t COverlayTable::GetEntryCount() const {
  return main_ != nullptr ? main_->GetEntryCount() : 0;
}

int32_t COverlayTable::GetCurrentOrdinal() const {
  return main_ != nullptr ? main_->GetCurrentOrdinal() : 0;
}

CRefString COverlayTable::GetKeyAtPosition(int32_t position) {
  return main_ != nullptr ? main_->GetKeyAtPosition(position) : CRefString();
}

bool COverlayTable::CollectInfo(CDictionaryInfoArray& list) const {
  if (main_ == nullptr) return true;
  CDictionaryInfo mainInfo;
  main_->GetInfo(mainInfo);
  // A user table that is absent or failed is left out, and the main dictionary is then described
  // with its own values, its own writable flag included.
  if (user_ == nullptr || user_->HasFailed()) {
    list.Append(mainInfo);
    return true;
  }
  CDictionaryInfo userInfo;
  user_->GetInfo(userInfo);
  // One dictionary: the main one's name, writable when the user's is.
  list.Append(CDictionaryInfo(mainInfo.GetName(), mainInfo.GetDescription(),
                              mainInfo.GetFirstLanguageId(), mainInfo.GetSecondLanguageId(),
                              userInfo.IsWritable(), mainInfo.IsJournalOn(), mainInfo.IsShared(),
                              mainInfo.IsActive()));
  return true;
}

// ---------------------------------------------------------------------------
// The editor's requests.

bool COverlayTable::HasHeadword(int32_t index, const CRefString& headword) {
  return HasTables() &&
         (main_->HasHeadword(index, headword) || user_->HasHeadword(index, headword));
}

// The entry is first reset to an empty one in the overlay's languages, which is what the caller
// gets when neither table has the key. Otherwise the table that FindEntry settled on fills it.
void COverlayTable::GetEntry(CDictionaryEntry& entry, int32_t index, const CRefString& headword) {
  entry = CDictionaryEntry(LanguageIdToLangId(GetFirstLanguage()),
                           LanguageIdToLangId(GetSecondLanguage()));
  CaughtUpUser();
  CEntryWordHandle found = NewEntry();
  const CRefString key = KeyOf(headword);
  if (!FindEntry(key, found)) return;
  if (foundIn_ == kFoundInMain) {
    main_->GetEntry(entry, index, headword);
    entry.SetEntryStatus(kEntryOriginMainOnly);
    return;
  }
  user_->GetEntry(entry, index, headword);
  CEntryWordHandle inMain = NewEntry();
  // This lookup serves only to tell a user entry that hides a main one from a user entry standing
  // alone. It uses a handle of its own and asks the main table directly, leaving foundIn_
  // unchanged.
  entry.SetEntryStatus(main_->FindEntry(key, inMain) ? kEntryOriginUserOverMain
                                                     : kEntryOriginUserOnly);
}

// Returns null when the user's table is not a keyed-file table. The editing methods use that to
// choose between handling locks on the table directly and going through the general interface.
CCtreeDictTable* COverlayTable::CaughtUpUser() {
  auto* keyed = dynamic_cast<CCtreeDictTable*>(user_);
  if (keyed != nullptr) keyed->CatchUpWithSet(true);
  return keyed;
}

// The list holds keys, not headwords, so callers must pass the result of KeyOf. The answer matters
// to ReleaseEntry: true means this overlay wrote a placeholder under the key.
bool COverlayTable::ForgetPlaceholder(const CRefString& key) {
  for (size_t i = 0; i < placeholders_.size(); ++i) {
    if (placeholders_[i].Compare(key, 0) == kCompareEqual) {
      placeholders_.erase(placeholders_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

// Gives a headword that only the main table holds a record in the user's table, so that there is
// something to lock while it is edited. The record has a single reading, marked so that lookups do
// not show it. False means the edit must not begin.
bool COverlayTable::LockInUser(const CRefString& headword) {
  CEntryWordHandle placeholder = NewEntry();
  const CEntryInfoHandle reading =
      MakeEntryInfoHandle(headword, kPosNoun, 0, GetZeroFeatureVector(), CAttributeSet(),
                          kPlaceholderMark, CRefString(), CRefString());
  if (reading.IsNull() || !placeholder.AppendReading(reading)) {
    SetStatus(TBL_MEMORY);
    return false;
  }
  auto* keyed = dynamic_cast<CCtreeDictTable*>(user_);
  // A keyed user table holds the key's lock since the fetch began: no
  // other process writes the key while the placeholder goes in.
  if (!user_->WriteEntry(placeholder) || user_->HasFailed()) {
    if (keyed != nullptr) {
      // The code of the failed write is set aside and put back, because releasing the lock works
      // on the same table and could replace the status the caller needs to see.
      const int32_t code = keyed->TakeStatus();
      static_cast<void>(keyed->ReleaseEntry(0, headword));
      keyed->SetStatus(code);
    }
    return false;
  }
  // Noted only after the write has succeeded, so a later release cannot remove a record this
  // overlay did not write. It is noted before the lock is taken, so the placeholder can still be
  // removed if locking fails.
  placeholders_.push_back(KeyOf(headword));
  if (keyed != nullptr) {
    // The placeholder shows no reading, so the user's own fetch for editing
    // would give its lock back at once: lock the record directly, and keep
    // it until the edit is stored or released.
    static_cast<void>(keyed->LockEntry(placeholder));
    return !keyed->HasFailed();
  }
  // A user table of another kind is locked through its ordinary fetch for editing. The fetched
  // entry is thrown away, because the caller reads the real one from the main table.
  CDictionaryEntry ignored;
  user_->GetEntryForEdit(ignored, 0, headword);
  return !user_->HasFailed();
}

// Fetches an entry and leaves its key locked in the user's table. There are three outcomes: the
// user's own entry; the main table's entry, guarded by a placeholder; or an empty entry for a
// headword that neither table holds. The caller must check the status, since a failed lock also
// returns without readings.
void COverlayTable::GetEntryForEdit(CDictionaryEntry& entry, int32_t index,
                                    const CRefString& headword) {
  entry = CDictionaryEntry(LanguageIdToLangId(GetFirstLanguage()),
                           LanguageIdToLangId(GetSecondLanguage()));
  if (!HasTables()) return;
  const CRefString key = KeyOf(headword);
  CEntryWordHandle inMain = NewEntry();
  auto* keyed = CaughtUpUser();
  if (keyed != nullptr) {
    // Locked first, looked up after: under the key's lock no other process
    // stores under the key until this edit ends.
    keyed->GetEntryForEdit(entry, index, headword);
    if (keyed->HasFailed()) return;
    // Readings here mean the user's table answered, and the main table is asked only for the
    // origin. Without readings the search goes on, as the headword may still be in the main table.
    if (entry.GetReadings().GetCount() != 0) {
      foundIn_ = kFoundInUser;
      entry.SetEntryStatus(main_->FindEntry(key, inMain) ? kEntryOriginUserOverMain
                                                         : kEntryOriginUserOnly);
      return;
    }
  }
  CEntryWordHandle found = NewEntry();
  if (!FindEntry(key, found)) {
    // A headword neither table holds: the user table, where it would be
    // added, locks its key.
    if (keyed == nullptr && !HasFailed()) user_->GetEntryForEdit(entry, index, headword);
    return;
  }
  if (foundIn_ == kFoundInMain) {
    // The lock comes before the read: if it cannot be had, the entry stays empty and the main
    // readings are not offered for editing.
    if (!LockInUser(headword)) return;
    // The main table is only read: the lock that guards the edit is the
    // user table's.
    main_->GetEntry(entry, index, headword);
    entry.SetEntryStatus(kEntryOriginMainOnly);
    return;
  }
  // A keyed table has already filled the entry and taken its lock above, so only other kinds are
  // fetched here.
  if (keyed == nullptr) {
    user_->GetEntryForEdit(entry, index, headword);
    if (user_->HasFailed()) return;
  }
  entry.SetEntryStatus(main_->FindEntry(key, inMain) ? kEntryOriginUserOverMain
                                                     : kEntryOriginUserOnly);
}

int32_t COverlayTable::AddReadings(int32_t index, const CRefString& headword,
                                   const CDictionaryEntry& entry,
                                   const CCodedTextArray& formsToIndex) {
  if (!HasTables()) return 0;
  CaughtUpUser();
  const int32_t result = user_->AddReadings(index, headword, entry, formsToIndex);
  // 0 is the answer for a stored edit; after any other the abbreviations are left as they were.
  if (result == 0) RebuildAbbreviations();
  return result;
}

// Once stored, the user's entry hides everything the main table has under that key, including
// other headwords that share it. Their readings are therefore added to the edited entry, or they
// would vanish from lookups. Nothing is added when the user's table already answers for the key,
// and a placeholder does not count as an answer because its reading is not shown.
void COverlayTable::CarryMainReadings(const CRefString& headword, const CRefString& key,
                                      CDictionaryEntry& entry) {
  CEntryWordHandle found = NewEntry();
  if (!FindEntry(key, found) || foundIn_ != kFoundInMain) return;
  CEntryRecordArray& records = entry.GetReadings();
  uint32_t before = 0;
  for (uint8_t i = 0; i < found.GetReadingCount(); ++i) {
    const CEntryInfoHandle& reading = found.GetReading(i);
    // Only readings in state 0 are carried over.
    if (found.GetReadingState(i) != 0) continue;
    const CRefString text = reading.GetEntryText();
    // The edited headword's own main readings are left out, since the caller's entry replaces
    // them.
    if (CompareBytes(text, headword) == 0) continue;
    CEntryRecord record;
    CopyReadingToRecord(reading, record);
    // Headwords before the edited one in byte order go ahead of its readings and the others
    // behind. With "march" edited and "March" in the main entry, 'M' is below 'm', so "March" is
    // inserted at 0. The counter keeps several such readings in the main table's order.
    if (CompareBytes(text, headword) < 0) {
      records.InsertAt(before++, record);
    } else {
      records.Append(record);
    }
  }
}

int32_t COverlayTable::ReplaceReadings(int32_t index, const CRefString& headword,
                                       const CDictionaryEntry& entry,
                                       const CCodedTextArray& formsToIndex,
                                       const CCodedTextArray& formsToUnindex) {
  if (!HasTables()) return 0;
  CaughtUpUser();
  // The caller's entry is const, so the main table's readings are added to a copy.
  CDictionaryEntry completed = entry;
  CarryMainReadings(headword, KeyOf(headword), completed);
  const int32_t result =
      user_->ReplaceReadings(index, headword, completed, formsToIndex, formsToUnindex);
  // After a failed store the key stays listed, so that a later ReleaseEntry can still remove the
  // placeholder.
  if (result == 0) {
    // The edited readings stand where the placeholder stood.
    ForgetPlaceholder(KeyOf(headword));
    RebuildAbbreviations();
  }
  return result;
}

int32_t COverlayTable::ReplaceReadingsAndRelease(int32_t index, const CRefString& headword,
                                                 const CDictionaryEntry& entry,
                                                 const CCodedTextArray& formsToIndex,
                                                 const CCodedTextArray& formsToUnindex) {
  if (!HasTables()) return 0;
  CaughtUpUser();
  CDictionaryEntry completed = entry;
  CarryMainReadings(headword, KeyOf(headword), completed);
  const int32_t result =
      user_->ReplaceReadingsAndRelease(index, headword, completed, formsToIndex, formsToUnindex);
  // The locks are given back whatever the store answered.
  ForgetPlaceholder(KeyOf(headword));
  if (result == 0) RebuildAbbreviations();
  return result;
}

// Deletes from the user's table only. If the main table has the key and nothing remains for it on
// the user's side, lookups show the main entry again.
int32_t COverlayTable::DeleteHeadword(int32_t index, const CRefString& headword,
                                      const CCodedTextArray& formsToUnindex) {
  if (!HasTables()) return 0;
  CaughtUpUser();
  const int32_t result = user_->DeleteHeadword(index, headword, formsToUnindex);
  if (result == 0) {
    ForgetPlaceholder(KeyOf(headword));
    RebuildAbbreviations();
  }
  return result;
}

int32_t COverlayTable::ReleaseEntry(int32_t index, const CRefString& headword) {
  if (!HasTables()) return 0;
  auto* keyed = CaughtUpUser();
  const CRefString key = KeyOf(headword);
  // Only a placeholder this overlay put there, and still holds locked, is
  // removed; whatever else the user dictionary holds under the key stays.
  if (!ForgetPlaceholder(key)) return user_->ReleaseEntry(index, headword);
  // The keyed table gives up the lock and drops the empty record in one call, so the separate
  // steps below are for other kinds of table.
  if (keyed != nullptr) return keyed->ReleaseEntryDroppingEmptyRecord(headword);
  const int32_t result = user_->ReleaseEntry(index, headword);
  // The release's status is kept aside, because the lookup and deletion that follow use the same
  // table and may change it.
  const int32_t code = user_->TakeStatus();
  CEntryWordHandle found = NewEntry();
  // The key is deleted only when the user's table shows no entry for it, so readings stored there
  // in the meantime survive.
  if (!user_->FindEntry(key, found)) user_->DeleteEntry(key);
  user_->SetStatus(code);
  return result;
}

// ---------------------------------------------------------------------------
// Headword lists and key searches.

CRefString COverlayTable::Nearer(const CRefString& mainAnswer, const CRefString& userAnswer,
                                 bool after) {
  // An empty answer means that this table has no neighbour, so the other's is returned; when both
  // are empty the result is empty.
  if (mainAnswer.IsEmpty()) return userAnswer;
  if (userAnswer.IsEmpty()) return mainAnswer;
  const int order = mainAnswer.Compare(userAnswer, 0);
  // Going forward the smaller headword is nearer, going back the larger. After B, with main D and
  // user C, C is returned. On a tie the user's answer is taken.
  const bool mainNearer = after ? order == kCompareLess : order == kCompareGreater;
  return mainNearer ? mainAnswer : userAnswer;
}

CRefString COverlayTable::FindNextHeadword(int32_t indexOrMode, const CRefString& text) {
  if (!HasTables()) return CRefString();
  return Nearer(main_->FindNextHeadword(indexOrMode, text),
                user_->FindNextHeadword(indexOrMode, text), true);
}

CRefString COverlayTable::FindPreviousHeadword(int32_t indexOrMode, const CRefString& text) {
  if (!HasTables()) return CRefString();
  return Nearer(main_->FindPreviousHeadword(indexOrMode, text),
                user_->FindPreviousHeadword(indexOrMode, text), false);
}

CRefString COverlayTable::GetNextHeadword(const CRefString& text) {
  if (!HasTables()) return CRefString();
  return Nearer(main_->GetNextHeadword(text), user_->GetNextHeadword(text), true);
}

CRefString COverlayTable::GetPreviousHeadword(const CRefString& text) {
  if (!HasTables()) return CRefString();
  return Nearer(main_->GetPreviousHeadword(text), user_->GetPreviousHeadword(text), false);
}

bool COverlayTable::ContainsWord(const CRefString& word, uint8_t& inMain) {
  return HasTables() && (main_->ContainsWord(word, inMain) || user_->ContainsWord(word, inMain));
}

// Prefers the word itself, then the key before it, and the key after it only when nothing
// precedes. With keys A and C, the word B gives A, while a word that sorts before A gives A as its
// successor.
CRefString COverlayTable::FindNearestKey(const CRefString& word, uint8_t& inMain) {
  if (ContainsWord(word, inMain)) return word;
  const CRefString previous = FindPreviousKey(word, inMain);
  return previous.IsEmpty() ? FindNextKey(word, inMain) : previous;
}

CRefString COverlayTable::FindNextKey(const CRefString& word, uint8_t& inMain) {
  if (!HasTables()) return CRefString();
  // Each table writes a flag of its own, so the table that loses cannot overwrite the flag
  // belonging to the key returned.
  uint8_t mainFlag = 0;
  uint8_t userFlag = 0;
  const CRefString mainKey = main_->FindNextKey(word, mainFlag);
  const CRefString userKey = user_->FindNextKey(word, userFlag);
  const bool takeMain =
      !mainKey.IsEmpty() && (userKey.IsEmpty() || mainKey.Compare(userKey, 0) == kCompareLess);
  inMain = takeMain ? mainFlag : userFlag;
  return takeMain ? mainKey : userKey;
}

CRefString COverlayTable::FindPreviousKey(const CRefString& word, uint8_t& inMain) {
  if (!HasTables()) return CRefString();
  uint8_t mainFlag = 0;
  uint8_t userFlag = 0;
  const CRefString mainKey = main_->FindPreviousKey(word, mainFlag);
  const CRefString userKey = user_->FindPreviousKey(word, userFlag);
  // The mirror of FindNextKey: the larger key is the nearer one, and equal keys go to the user's
  // table.
  const bool takeMain =
      !mainKey.IsEmpty() && (userKey.IsEmpty() || mainKey.Compare(userKey, 0) == kCompareGreater);
  inMain = takeMain ? mainFlag : userFlag;
  return takeMain ? mainKey : userKey;
}

// ---------------------------------------------------------------------------
// The cursor.

COverlayTableCursor::COverlayTableCursor(COverlayTable* overlay) : overlay_(overlay) {
  if (overlay_ != nullptr && overlay_->GetMain() != nullptr && overlay_->GetUser() != nullptr) {
    mainCursor_ = overlay_->GetMain()->CreateCursor();
    userCursor_ = overlay_->GetUser()->CreateCursor();
  }
  // Both cursors exist or neither does, which is why the moving methods test only mainCursor_.
  if (mainCursor_ == nullptr || userCursor_ == nullptr) {
    mainCursor_.reset();
    userCursor_.reset();
    SetStatus(1);
  }
}

COverlayTableCursor::~COverlayTableCursor() = default;

// Notes where one side stands after a read: its entry's key, or an empty head when there was
// nothing to read. The answer says whether the side is free of failure, not whether it read an
// entry, so running off the end still gives true.
bool COverlayTableCursor::Take(bool read, CDictionaryCursor& side, CWordHandle& entry,
                               CRefString& head) {
  head = read ? entry.GetEntryKey() : CRefString();
  if (!read && side.GetStatus() != 0) {
    SetStatus(side.GetStatus());
    return false;
  }
  return true;
}

// Refreshes both heads from the cursors' present positions. The two sides read through the same
// entry, so only the heads are meaningful afterwards; the entry must be filled again by
// ReadChosen.
bool COverlayTableCursor::ReadSides(CWordHandle& entry) {
  return Take(mainCursor_->ReadCurrentEntry(entry), *mainCursor_, entry, mainHead_) &&
         Take(userCursor_->ReadCurrentEntry(entry), *userCursor_, entry, userHead_);
}

bool COverlayTableCursor::ReadChosen(CWordHandle& entry) {
  CDictionaryCursor* side = side_ == kMainSide   ? mainCursor_.get()
                            : side_ == kUserSide ? userCursor_.get()
                                                 : nullptr;
  if (side == nullptr) return false;
  // The entry has been used as a buffer for both sides, so its readings are cleared before the
  // chosen side fills it.
  entry.ClearReadings();
  if (side->ReadCurrentEntry(entry)) return true;
  if (side->GetStatus() != 0) SetStatus(side->GetStatus());
  return false;
}

// Strict in both directions: an equal key is not beyond. Walk depends on this to pass over a key
// held by both sides.
bool COverlayTableCursor::Beyond(const CRefString& head, const CRefString& other, bool forward) {
  const int32_t order = CompareBytes(head, other);
  return forward ? order > 0 : order < 0;
}

// Places both cursors near the key and chooses a side by the same rules as ChooseUser. This has to
// succeed once before the cursor can walk, because it is what sets side_.
bool COverlayTableCursor::SeekEntry(CWordHandle& entry, const CRefString& key) {
  if (mainCursor_ == nullptr) return false;
  if (entry.IsNull()) {
    SetStatus(3);
    return false;
  }
  if (!Take(userCursor_->SeekEntry(entry, key), *userCursor_, entry, userHead_)) return false;
  if (!Take(mainCursor_->SeekEntry(entry, key), *mainCursor_, entry, mainHead_)) return false;
  if (mainHead_.IsEmpty() && userHead_.IsEmpty()) return false;
  const int32_t mainToUser = CompareBytes(mainHead_, userHead_);
  const int32_t keyToUser = CompareBytes(key, userHead_);
  bool user = false;
  if (mainToUser == 0 || keyToUser == 0 || mainHead_.IsEmpty()) {
    user = true;
  } else if (CompareBytes(key, mainHead_) == 0 || userHead_.IsEmpty()) {
    user = false;
  } else if ((mainToUser > 0 && keyToUser < 0) || (mainToUser < 0 && keyToUser > 0)) {
    user = true;
  } else {
    // The main head is the answer so far. The user's cursor seeks that same key, and if it lands
    // exactly there the user's version is shown instead.
    if (!Take(userCursor_->SeekEntry(entry, mainHead_), *userCursor_, entry, userHead_)) {
      return false;
    }
    user = CompareBytes(userHead_, mainHead_) == 0;
  }
  side_ = user ? kUserSide : kMainSide;
  return ReadChosen(entry);
}

// One step of a merge over two sorted lists. Main has B and D, user has C, and the cursor stands
// on B: C is already past B, so only the main side moves, to D; C is nearer than D and is shown.
// The next step moves the user's side off its end, and D follows.
bool COverlayTableCursor::Walk(CWordHandle& entry, bool forward) {
  if (mainCursor_ == nullptr) return false;
  if (entry.IsNull()) {
    SetStatus(3);
    return false;
  }
  if (side_ == kUnplaced || !ReadSides(entry)) return false;
  auto step = [&](CDictionaryCursor& side, CRefString& head) {
    const bool moved = forward ? side.NextEntry(entry) : side.PreviousEntry(entry);
    return Take(moved, side, entry, head);
  };
  CDictionaryCursor& leading = side_ == kMainSide ? *mainCursor_ : *userCursor_;
  CDictionaryCursor& trailing = side_ == kMainSide ? *userCursor_ : *mainCursor_;
  CRefString& leadingHead = side_ == kMainSide ? mainHead_ : userHead_;
  CRefString& trailingHead = side_ == kMainSide ? userHead_ : mainHead_;
  // The other side catches up past the current key, then this side moves.
  while (!leadingHead.IsEmpty() && !trailingHead.IsEmpty() &&
         !Beyond(trailingHead, leadingHead, forward)) {
    // This also handles a key held by both: the side not shown still stands on it and is moved off
    // here, so the key does not appear a second time.
    if (!step(trailing, trailingHead)) return false;
  }
  if (!step(leading, leadingHead)) return false;
  if (mainHead_.IsEmpty() && userHead_.IsEmpty()) return false;
  bool user = mainHead_.IsEmpty();
  if (!user && !userHead_.IsEmpty()) {
    // Equal heads are not beyond one another, so the user's side is chosen on a tie.
    user = !Beyond(userHead_, mainHead_, forward);
  }
  side_ = user ? kUserSide : kMainSide;
  return ReadChosen(entry);
}

bool COverlayTableCursor::NextEntry(CWordHandle& entry) { return Walk(entry, true); }

bool COverlayTableCursor::PreviousEntry(CWordHandle& entry) { return Walk(entry, false); }

bool COverlayTableCursor::ReadCurrentEntry(CWordHandle& entry) {
  if (entry.IsNull()) return false;
  return ReadChosen(entry);
}

// Moves to the neighbouring entry of the user's table, passing over main entries. From a main
// entry, the user's side advances only until it is past the current key, which may take no step;
// from a user entry it moves exactly once.
bool COverlayTableCursor::WalkUser(CWordHandle& entry, bool forward) {
  if (mainCursor_ == nullptr) return false;
  if (entry.IsNull()) {
    SetStatus(3);
    return false;
  }
  if (side_ == kUnplaced || !ReadSides(entry)) return false;
  // Kept so that the cursor can return to the last user entry when the walk runs off the end.
  const CRefString remembered = userHead_;
  auto stepUser = [&]() {
    const bool moved = forward ? userCursor_->NextEntry(entry) : userCursor_->PreviousEntry(entry);
    return Take(moved, *userCursor_, entry, userHead_);
  };
  if (side_ == kMainSide) {
    while (!mainHead_.IsEmpty() && !userHead_.IsEmpty() && !Beyond(userHead_, mainHead_, forward)) {
      if (!stepUser()) return false;
    }
  } else if (!stepUser()) {
    return false;
  }
  const bool further = !userHead_.IsEmpty();
  // Past the last user entry: back to it, or, with none, to a text that
  // sorts after every upper-cased key.
  CRefString target = further ? userHead_ : remembered;
  if (target.IsEmpty()) target = "a";
  // Only the user's side has moved so far, so the merged cursor is placed anew on the target key.
  const bool found = FindEntry(entry, target);
  // With no further user entry the answer is false, even though the cursor has been put back on an
  // entry.
  return further && found && side_ == kUserSide && ReadChosen(entry);
}

bool COverlayTableCursor::NextUserEntry(CWordHandle& entry) { return WalkUser(entry, true); }

bool COverlayTableCursor::PreviousUserEntry(CWordHandle& entry) { return WalkUser(entry, false); }

// 0 for an entry from the main side or an unplaced cursor, 1 for a user entry alone, 2 for a user
// entry that hides a main one. It compares the heads left by the last move, without reading either
// table.
int32_t COverlayTableCursor::GetKind() const {
  if (side_ != kUserSide) return 0;
  return CompareBytes(mainHead_, userHead_) == 0 ? 2 : 1;
}
