/*
 * Reads one flat dictionary: an entry file (.IDD) and a companion index of word forms (.IID),
 * opened once in the constructor and never written. Most requests fold the text to a key, search
 * the file by it, and pick up the decoded entry from `records_`, into which the file decodes, or
 * from the `decoded_` cache kept by ordinal. The file keeps its own status, which the table
 * look-ups copy into the table's status before they judge the result. The file also has one
 * current position that searches move, so look-ups and walks depend on the order of calls; a
 * cursor therefore keeps a position of its own. Editing requests are refused.
 */
#include "storage/dictionaries/FlatDictTable.h"

#include <new>

#include "base/files/FileRoles.h"
#include "model/grammar/LanguageTable.h"
#include "model/reading/EntryReadings.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/HeadwordOrder.h"
#include "storage/flat/FlatKeyHash.h"

namespace {

// The shortest prefixes that the flat file's walk may miss: it stops at
// keys below the text's first four characters.
constexpr uint8_t kShortPrefixLimit = 3;

// The edits' answer: a flat dictionary is never changed.
constexpr int32_t kRefused = -1;

// The shared directory's last character is appended to the file's directory before comparing, so
// "C:\Dicts" matches a shared "C:\Dicts\". The empty test comes first because GetLength() - 1
// needs at least one character. When the shared directory is the same as GetDirectoryQ's, no
// dictionary counts as shared.
bool IsInSharedDirectory(const CRefString& baseName) {
  const CRefString shared = GetSharedDirectory();
  if (shared.IsEmpty() || shared == GetDirectoryQ()) return false;
  const CRefString directory =
      CRefString::ConcatChar(baseName.GetDirectory(), shared.GetAt(shared.GetLength() - 1));
  return directory == shared;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction.

CDict700Table::CDict700Table(int32_t firstLanguage, int32_t secondLanguage,
                             const CRefString& baseName)
    : CDictionaryTable(firstLanguage, secondLanguage),
      records_(firstLanguage, secondLanguage),
      baseName_(baseName) {
  SetWritable(false);
  SetShared(IsInSharedDirectory(baseName));
  // Must run before the first KeyOf, IsOwnKey or ReadProbe, which all read `keptInKeys_`.
  FindCharactersKeptInKeys();
  // The file gets the address of `records_` and decodes into it. ShareDecodedEntry, ReadNearest
  // and EntryAt fetch the entry from there after a read.
  file_.reset(new (std::nothrow) CFlatDictionaryFile(CRefString::ConcatText(baseName, ".IDD"),
                                                     &records_, kFlatEntryRecords));
  companion_.reset(new (std::nothrow) CSecondaryIndexStore(
      CSecondaryIndexStore::kFlatForm, CRefString::ConcatText(baseName, ".IID"), firstLanguage));
  // Only a missing entry file object fails the table. A null `companion_` is tolerated: each
  // method that uses the companion tests for it and goes on without it.
  if (file_ == nullptr) {
    SetStatus(CFlatDictionaryFile::kStatusCannotOpen);
    return;
  }
  // What went wrong while opening becomes the table's first status. The abbreviations are copied
  // only from a file that opened with status 0.
  SetStatus(file_->TakeStatus());
  if (GetStatus() == 0) AbbreviationsRef().AddList(file_->GetAbbreviations());
}

CDict700Table::~CDict700Table() = default;

CEntryWordHandle CDict700Table::NewEntry() const {
  return NewEntryWord(GetFirstLanguage(), GetSecondLanguage());
}

// An empty text is its own key, since the loop does not run and 0 equals 0. The bytes are read
// unsigned so that characters from 128 up index the upper half of `keptInKeys_` instead of
// becoming negative indexes.
bool CDict700Table::IsOwnKey(const CRefString& text) const {
  // Keys are made character by character, so a text of characters that
  // stay as they are is its own key; look-ups mostly pass keys already.
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.GetText());
  const uint32_t length = text.GetLength();
  uint32_t i = 0;
  while (i < length && keptInKeys_[bytes[i]]) ++i;
  return i == length;
}

// Works out once what MayHoldKey and FindProbedEntry need: whether the key is already in stored
// form, and the hash of its stored form. When a character is not kept, the hash from the pass is
// dropped and the folded key is hashed instead.
void CDict700Table::ReadProbe(CKeyProbe& probe) const {
  // IsOwnKey and the file's hash in one pass over the key.
  const CRefString& key = probe.GetKey();
  const auto* bytes = reinterpret_cast<const uint8_t*>(key.GetText());
  const uint32_t length = key.GetLength();
  bool own = true;
  const uint64_t state = flat_key_hash::StepKey(bytes, length, keptInKeys_, own);
  const uint64_t hash = own ? flat_key_hash::Finish(state)
                            : CFlatDictionaryFile::HashKey(KeyOf(key));
  // The reading is filed under the first language because the folding depends on that language
  // alone. Another table with the same first language can use it as it is.
  probe.KeepReading(GetFirstLanguage(), own, hash);
}

// Folding an existing key would only cost time, so a text that passes IsOwnKey is returned
// unchanged.
CRefString CDict700Table::KeyOf(const CRefString& text) const {
  return IsOwnKey(text) ? text : MakeDictionaryKey(text, GetFirstLanguage());
}

void CDict700Table::FindCharactersKeptInKeys() {
  for (uint32_t c = 0; c < 256; ++c) {
    const char character = static_cast<char>(c);
    const CRefString key =
        MakeDictionaryKey(CRefString::FromBytes(&character, 1), GetFirstLanguage());
    // A character is kept only if its key is that same single character. 'a' is upper-cased to 'A'
    // and so is not kept; a character that folds to nothing or to two letters fails the length
    // test.
    keptInKeys_[c] = key.GetLength() == 1 && key.GetAt(0) == character;
  }
}

// Moves the file's code into the table and clears it in the file. A 0 from the file also replaces
// an older code, so afterwards the status speaks for the latest file request, and HasFailed can be
// asked right after it.
void CDict700Table::TakeFileStatus() {
  if (file_ != nullptr) SetStatus(file_->TakeStatus());
}

// Hands over whatever was decoded last, so it belongs directly after a successful read. After a
// cache hit in `decoded_` nothing was decoded, and this would give the wrong entry.
void CDict700Table::ShareDecodedEntry(CWordHandle& entry) const {
  HandOverEntry(records_.GetEntryWord(), entry);
}

// ---------------------------------------------------------------------------
// Lookups.

bool CDict700Table::FindEntry(const CRefString& key, CWordHandle& entry) {
  // The word is reset before the search, so a miss leaves it without readings and with the key as
  // its analysis text.
  entry.ClearReadings();
  entry.SetAnalysisText(key);
  // ContainsKey reads no record: asking it first spares the read of a
  // neighbour when the key is missing.
  return FindContainedEntry(ContainsKey(key), key, entry);
}

bool CDict700Table::FindProbedEntry(CKeyProbe& probe, CWordHandle& entry) {
  const CRefString& key = probe.GetKey();
  // The short way searches for the key itself with the probe's hash. That holds only if the probe
  // was read for this language and the key needs no folding; otherwise FindEntry does the full
  // work.
  if (file_ == nullptr || !probe.IsReadFor(GetFirstLanguage()) || !probe.IsStoredAsItIs()) {
    return FindEntry(key, entry);
  }
  entry.ClearReadings();
  entry.SetAnalysisText(key);
  // ContainsKey of a key that is its own key, hashed once already.
  const bool found = file_->FindExact(key, probe.GetStoredHash());
  TakeFileStatus();
  return FindContainedEntry(found && !HasFailed(), key, entry);
}

// The second half of FindEntry and FindProbedEntry. The key is checked again after the read
// because ContainsKey searches for the folded form, while ReadNearest and the comparison take the
// key as it was passed.
bool CDict700Table::FindContainedEntry(bool contained, const CRefString& key,
                                       CWordHandle& entry) {
  if (!contained) return false;
  uint32_t ordinal = 0;
  if (!ReadNearest(key, entry, ordinal)) return false;
  // An entry word that shares the cached decoding has its key; any other
  // word makes its own.
  const CEntryWordHandle* cached = decoded_.Find(ordinal);
  // Equal bodies show that the word shares the cached decoding, so the key stored with that
  // decoding is the word's key and need not be made again.
  const CRefString* cachedKey = cached != nullptr && cached->GetBody() == entry.GetBody()
                                    ? decoded_.FindEntryKey(ordinal)
                                    : nullptr;
  const CRefString entryKey = cachedKey != nullptr ? *cachedKey : entry.GetEntryKey();
  // Identical bytes need no collating comparison.
  return CompareBytes(entryKey, key) == 0 || entryKey.Compare(key, 0) == kCompareEqual;
}

bool CDict700Table::FindNearest(const CRefString& key, CWordHandle& entry) {
  uint32_t ordinal = 0;
  return ReadNearest(key, entry, ordinal);
}

// Seeks first and learns the ordinal, then reads the record only if `decoded_` has no decoding for
// it. The seek runs even on a cache hit, so the file's position follows the look-up;
// CDict700TableCursor::SeekEntry relies on this. A failure leaves the entry untouched, and an
// entry without readings answers false.
bool CDict700Table::ReadNearest(const CRefString& key, CWordHandle& entry, uint32_t& ordinal) {
  if (file_ == nullptr) return false;
  bool read = file_->SeekEntry(key, ordinal);
  const CEntryWordHandle* cached = read ? decoded_.Find(ordinal) : nullptr;
  if (read && cached == nullptr) read = file_->ReadEntryAt(ordinal);
  // Taken after both the seek and the read, so an error in either one is seen by HasFailed below.
  TakeFileStatus();
  if (!read || HasFailed()) return false;
  if (cached != nullptr) {
    HandOverEntry(*cached, entry);
  } else {
    ShareDecodedEntry(entry);
    (void)decoded_.Store(ordinal, records_.GetEntryWord());
  }
  return entry.GetReadingCount() != 0;
}

// As ReadNearest's second half, but for a known ordinal and into a local word. The caller must
// have checked `file_` and must take the file's status itself.
bool CDict700Table::EntryAt(uint32_t ordinal, CEntryWordHandle& word) {
  if (const CEntryWordHandle* cached = decoded_.Find(ordinal)) {
    word = *cached;
    return true;
  }
  if (!file_->ReadEntryAt(ordinal)) return false;
  word = records_.GetEntryWord();
  (void)decoded_.Store(ordinal, word);
  return true;
}

bool CDict700Table::FindLongestPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry) {
  length = 0;
  if (file_ == nullptr) return false;
  uint8_t walked = 0;
  uint32_t ordinal = 0;
  CEntryWordHandle word;
  const bool found = file_->SeekLongestPrefix(text, walked, ordinal) && EntryAt(ordinal, word);
  TakeFileStatus();
  if (HasFailed()) return false;
  if (!found) walked = 0;
  // The walk's answer stands at once if it has 3 characters or more. With a walk of 1, the
  // prefixes of 3 and 2 characters are still tried; with 0, those of 3, 2 and 1. A longer short
  // prefix wins over the walk.
  const bool triedShort = walked < kShortPrefixLimit;
  if (triedShort && FindShortPrefix(text, walked, length, entry)) return true;
  // Zero means that neither the walk nor the short look-ups found anything. The status is asked
  // again because FindShortPrefix may have failed.
  if (walked == 0 || HasFailed()) return false;
  // The short lookups moved the position: search the walk's answer again,
  // and take the entry the search lands on.
  if (triedShort) {
    uint32_t landed = 0;
    // If the search lands on the walk's ordinal, `word` still holds that entry and no second read
    // is needed.
    const bool read = file_->SeekEntry(text.Mid(0, walked), landed) &&
                      (landed == ordinal || EntryAt(landed, word));
    if (!read) {
      TakeFileStatus();
      return false;
    }
  }
  HandOverEntry(word, entry);
  length = walked;
  return entry.GetReadingCount() != 0;
}

// Tries exact keys from the longest short prefix down and stops above `longer`, the length the
// walk already reached. For "AB" it begins at 2 instead of 3. An entry without readings does not
// count, and the next shorter prefix is tried; a file error ends the search.
bool CDict700Table::FindShortPrefix(const CRefString& text, uint8_t longer, uint8_t& length,
                                    CWordHandle& entry) {
  const uint32_t textLength = text.GetLength();
  uint8_t prefix =
      static_cast<uint8_t>(textLength < kShortPrefixLimit ? textLength : kShortPrefixLimit);
  for (; prefix > longer; --prefix) {
    const CRefString candidate = text.Mid(0, prefix);
    const bool present = file_->FindExact(candidate);
    uint32_t ordinal = 0;
    CEntryWordHandle word;
    if (present && file_->SeekEntry(candidate, ordinal) && EntryAt(ordinal, word)) {
      HandOverEntry(word, entry);
      if (entry.GetReadingCount() != 0) {
        length = prefix;
        return true;
      }
    }
    TakeFileStatus();
    if (HasFailed()) return false;
  }
  return false;
}

// A key that is already in stored form is searched for directly, without a folded copy. A hit
// counts only when the file reported no error.
bool CDict700Table::ContainsKey(const CRefString& key) {
  if (file_ == nullptr) return false;
  const bool found = IsOwnKey(key) ? file_->FindExact(key) : file_->FindExact(KeyOf(key));
  TakeFileStatus();
  return found && !HasFailed();
}

// As ContainsKey leaves the table for a key the filter refuses: FindEntry
// misses through it.
bool CDict700Table::MayHoldKey(CKeyProbe& probe) {
  if (file_ == nullptr) return false;
  if (!probe.IsReadFor(GetFirstLanguage())) ReadProbe(probe);
  const CRefString& key = probe.GetKey();
  // The probe's hash is that of the stored form, so the key passed with it must be the stored form
  // too; a key that needs folding is folded here again.
  const bool absent = probe.IsStoredAsItIs()
                          ? file_->IsAbsentForCertain(key, probe.GetStoredHash())
                          : file_->IsAbsentForCertain(MakeDictionaryKey(key, GetFirstLanguage()),
                                                      probe.GetStoredHash());
  // A possible key leaves the status alone, because the FindEntry that follows sets it. Only a
  // refusal takes the file's status, as a missed search would.
  if (!absent) return true;
  TakeFileStatus();
  return false;
}

bool CDict700Table::ListKeyFilters(CKeyFilterList& filters) {
  // A refusal by MayHoldKey replaces the status with the file's. Filters alone would not do that,
  // so a table with a status set must be asked itself.
  if (HasFailed()) return false;
  // Without a file MayHoldKey answers absent for every key.
  if (file_ == nullptr) return true;
  CFlatKeyFilter filter;
  // The first language and the kept characters go with the filter, since its answers hold only for
  // keys folded in this way.
  return file_->GetKeyFilter(filter) && filters.Add(filter, GetFirstLanguage(), keptInKeys_);
}

bool CDict700Table::MayBeginMultiWordKey(const CRefString& wordKey) {
  // A table that has failed is asked again where a search would meet it.
  if (HasFailed()) return true;
  return file_ != nullptr && file_->MayBeginMultiWordKey(KeyOf(wordKey));
}

// Starts from the word's analysis text, or from its first reading if that is empty, and needs that
// headword's key to exist in the file. Any direction below 1, 0 included, goes backwards.
bool CDict700Table::StepEntry(int32_t direction, uint8_t categoryFilter, CWordHandle& entry) {
  if (file_ == nullptr) return false;
  CRefString start = entry.GetAnalysisText();
  if (start.IsEmpty()) start = entry.GetReadingEntryText(0);
  if (!file_->FindExact(KeyOf(start))) return false;
  SFlatPosition position = file_->GetPosition();
  for (;;) {
    const bool read = direction < 1 ? file_->ReadPrevious(position) : file_->ReadNext(position);
    if (!read) return false;
    // Handed over before the filter is applied, because the category is read from the word. When
    // the walk ends without a match, the word therefore holds the last entry passed over.
    ShareDecodedEntry(entry);
    if (categoryFilter == 0 || entry.GetReadingCategory(0, true) == categoryFilter) {
      // The next StepEntry starts from the analysis text. Without this line a word that keeps its
      // own text would start from the old headword again.
      entry.SetAnalysisText(entry.GetReadingEntryText(0));
      return true;
    }
  }
}

bool CDict700Table::LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) {
  if (companion_ == nullptr) return false;
  CRefString key = KeyOf(word);
  const bool found = companion_->LookUp(key, forms);
  // The companion's code is taken and dropped, so trouble in the index reads as "no forms" and
  // does not mark the table as failed.
  companion_->TakeStatus();
  return found;
}

bool CDict700Table::HasSecondaryIndex() const {
  return companion_ != nullptr && companion_->GetFlatFile() != nullptr &&
         companion_->GetFlatFile()->GetEntryCount() != 0;
}

std::unique_ptr<CDictionaryCursor> CDict700Table::CreateCursor() {
  // The cursor keeps a plain pointer to this table, so the table must outlive it. A cursor that
  // reports a status from its constructor is dropped, and the caller gets null.
  std::unique_ptr<CDictionaryCursor> cursor(new (std::nothrow) CDict700TableCursor(this));
  if (cursor != nullptr && cursor->GetStatus() != 0) cursor.reset();
  return cursor;
}

// ---------------------------------------------------------------------------
// Size, positions and information.

int32_t CDict700Table::GetEntryCount() const {
  // Counted by the file; a number given to SetEntryCount has no effect on this answer.
  return file_ != nullptr ? static_cast<int32_t>(file_->GetEntryCount()) : 0;
}

int32_t CDict700Table::GetCurrentOrdinal() const {
  return file_ != nullptr ? static_cast<int32_t>(file_->GetOrdinal()) : 0;
}

CRefString CDict700Table::GetKeyAtPosition(int32_t position) {
  // Negative positions are turned away before the cast, which would make 4294967295 of -1.
  if (file_ == nullptr || position < 0) return CRefString();
  const CRefString key = file_->GetKeyAt(static_cast<uint32_t>(position));
  TakeFileStatus();
  return key;
}

void CDict700Table::GetInfo(CDictionaryInfo& info) const {
  const CRefString description = file_ != nullptr ? file_->GetDescription() : CRefString();
  // The listed name leaves out the first two characters of the file name: "XXMAIN" is listed as
  // "MAIN".
  info = CDictionaryInfo(
      baseName_.GetFileName().Mid(2, 0xFFFF), description, LanguageIdToLangId(GetFirstLanguage()),
      LanguageIdToLangId(GetSecondLanguage()), 0, 0, IsShared() ? 1 : 0, IsActive() ? 1 : 0);
}

bool CDict700Table::CollectInfo(CDictionaryInfoArray& list) const {
  CDictionaryInfo info;
  GetInfo(info);
  list.Append(info);
  return true;
}

// ---------------------------------------------------------------------------
// The editor's requests.

bool CDict700Table::HasHeadword(int32_t, const CRefString& headword) {
  CEntryWordHandle found = NewEntry();
  if (!FindEntry(KeyOf(headword), found)) return false;
  // One key can gather several spellings: "Polish" and "polish" are both upper-cased to POLISH.
  // Finding the key is therefore not enough, and each reading's own text is compared.
  for (uint8_t i = 0; i < found.GetReadingCount(); ++i) {
    if (found.GetReading(i).GetEntryText() == headword) return true;
  }
  return false;
}

void CDict700Table::GetEntry(CDictionaryEntry& entry, int32_t, const CRefString& headword) {
  // The entry is replaced before the search, so a headword that is missing gives the language pair
  // and no records.
  entry = CDictionaryEntry(LanguageIdToLangId(GetFirstLanguage()),
                           LanguageIdToLangId(GetSecondLanguage()));
  CEntryWordHandle found = NewEntry();
  if (!FindEntry(KeyOf(headword), found)) return;
  for (uint8_t i = 0; i < found.GetReadingCount(); ++i) {
    const CEntryInfoHandle& reading = found.GetReading(i);
    // Leaves out readings whose state is not 0 and those of other spellings under the same key.
    if (found.GetReadingState(i) != 0 || !(reading.GetEntryText() == headword)) continue;
    CEntryRecord record;
    CopyReadingToRecord(reading, record);
    entry.GetReadings().Append(record);
  }
}

void CDict700Table::GetEntryForEdit(CDictionaryEntry& entry, int32_t index,
                                    const CRefString& headword) {
  // Nothing is locked, since no request can change this dictionary.
  GetEntry(entry, index, headword);
}

// This and the three edits below override the base because its answer, 0, would report success for
// something that was not stored.
int32_t CDict700Table::AddReadings(int32_t, const CRefString&, const CDictionaryEntry&,
                                   const CCodedTextArray&) {
  return kRefused;
}

int32_t CDict700Table::ReplaceReadings(int32_t, const CRefString&, const CDictionaryEntry&,
                                       const CCodedTextArray&, const CCodedTextArray&) {
  return kRefused;
}

int32_t CDict700Table::ReplaceReadingsAndRelease(int32_t, const CRefString&,
                                                 const CDictionaryEntry&, const CCodedTextArray&,
                                                 const CCodedTextArray&) {
  return kRefused;
}

int32_t CDict700Table::DeleteHeadword(int32_t, const CRefString&, const CCodedTextArray&) {
  return kRefused;
}

// ---------------------------------------------------------------------------
// Headword lists.

bool CDict700Table::ReadNeighbourEntry(const CRefString& text, int32_t direction,
                                       CWordHandle& entry) {
  // The caller must have checked `file_`. An empty neighbour key means the end of the file in that
  // direction.
  const CRefString key = KeyOf(text);
  const CRefString neighbour =
      direction > 0 ? file_->FindNextKey(key) : file_->FindPreviousKey(key);
  if (neighbour.IsEmpty() || !file_->ReadEntry(neighbour)) return false;
  ShareDecodedEntry(entry);
  return true;
}

// Looks first among the readings under the text's own key, because several headwords can share it,
// and goes to the neighbouring entry only when none of them follows or precedes the text.
CRefString CDict700Table::FindNeighbourHeadword(const CRefString& text, int32_t direction) {
  if (file_ == nullptr) return CRefString();
  CEntryWordHandle found = NewEntry();
  FindEntry(KeyOf(text), found);
  const int32_t language = GetFirstLanguage();
  CRefString headword = direction > 0 ? FindHeadwordAfter(text, found, language)
                                      : FindHeadwordBefore(text, found, language);
  if (!headword.IsEmpty()) return headword;
  found.ClearReadings();
  if (!ReadNeighbourEntry(text, direction, found)) return CRefString();
  return direction > 0 ? FindHeadwordAfter(text, found, language)
                       : FindHeadwordBefore(text, found, language);
}

CRefString CDict700Table::FindNextHeadword(int32_t, const CRefString& text) {
  return FindNeighbourHeadword(text, 1);
}

CRefString CDict700Table::FindPreviousHeadword(int32_t, const CRefString& text) {
  return FindNeighbourHeadword(text, -1);
}

CRefString CDict700Table::GetNextHeadword(const CRefString& text) {
  return FindNextHeadword(0, text);
}

CRefString CDict700Table::GetPreviousHeadword(const CRefString& text) {
  return FindPreviousHeadword(0, text);
}

// ---------------------------------------------------------------------------
// Key searches over the file and its companion index.

bool CDict700Table::ContainsWord(const CRefString& word, uint8_t& inMain) {
  if (file_ == nullptr) return false;
  const CRefString key = KeyOf(word);
  // The entries are asked first, so a key held by both files reports 1. When neither has it,
  // `inMain` keeps the caller's value.
  if (file_->FindExact(key)) {
    inMain = 1;
    return true;
  }
  CFlatDictionaryFile* index = companion_ != nullptr ? companion_->GetFlatFile() : nullptr;
  if (index != nullptr && index->FindExact(key)) {
    inMain = 0;
    return true;
  }
  return false;
}

CRefString CDict700Table::FindNearestKey(const CRefString& word, uint8_t& inMain) {
  // The key before the word is preferred, and the one after it is asked only when nothing
  // precedes. Each call sets `inMain` anew, so the flag belongs to the key returned.
  const CRefString previous = FindPreviousKey(word, inMain);
  return previous.IsEmpty() ? FindNextKey(word, inMain) : previous;
}

CRefString CDict700Table::FindNeighbourKey(const CRefString& word, bool next, uint8_t& inMain) {
  inMain = 0;
  if (file_ == nullptr) return CRefString();
  const CRefString key = KeyOf(word);
  const CRefString main = next ? file_->FindNextKey(key) : file_->FindPreviousKey(key);
  CFlatDictionaryFile* index = companion_ != nullptr ? companion_->GetFlatFile() : nullptr;
  CRefString other;
  if (index != nullptr) other = next ? index->FindNextKey(key) : index->FindPreviousKey(key);
  // Picks whichever key lies closer to the word. Going forward with "D" in the entries and "C" in
  // the companion, the order is negative and "C" is returned with `inMain` 0; going back, the
  // greater key wins. Equal keys count as the entries' own, and an empty companion key is never
  // taken.
  const int32_t order = CompareBytes(other, main);
  const bool takeCompanion = !other.IsEmpty() && (main.IsEmpty() || (next ? order < 0 : order > 0));
  if (takeCompanion) return other;
  if (!main.IsEmpty()) inMain = 1;
  return main;
}

CRefString CDict700Table::FindNextKey(const CRefString& word, uint8_t& inMain) {
  return FindNeighbourKey(word, true, inMain);
}

CRefString CDict700Table::FindPreviousKey(const CRefString& word, uint8_t& inMain) {
  return FindNeighbourKey(word, false, inMain);
}

// ---------------------------------------------------------------------------
// The cursor.

CDict700TableCursor::CDict700TableCursor(CDict700Table* table) : table_(table) {
  if (table_ == nullptr || table_->GetFlatFile() == nullptr) {
    table_ = nullptr;
    SetStatus(1);
    return;
  }
  // A new cursor starts where the table's last search left the file. From then on it moves its own
  // copy, so look-ups in the table do not displace it.
  position_ = table_->GetFlatFile()->GetPosition();
}

CDict700TableCursor::~CDict700TableCursor() = default;

// Ends each step and re-read. On failure the file's code goes to the cursor instead of the table;
// if the file has none, the word's own status is used. Reaching the end with neither set answers
// false and leaves the cursor's status as it was.
bool CDict700TableCursor::Finish(bool read, CWordHandle& entry) {
  if (read) {
    table_->ShareDecodedEntry(entry);
    return true;
  }
  const int32_t fileCode = table_->GetFlatFile()->TakeStatus();
  if (fileCode != 0) {
    SetStatus(fileCode);
  } else if (entry.GetStatus() != 0) {
    SetStatus(entry.GetStatus());
  }
  return false;
}

bool CDict700TableCursor::SeekEntry(CWordHandle& entry, const CRefString& key) {
  if (table_ == nullptr) return false;
  if (entry.IsNull()) {
    SetStatus(3);
    return false;
  }
  if (!table_->FindNearest(key, entry)) {
    // The code moves from the table to the cursor: TakeStatus clears it, so a failed seek does not
    // leave the table marked as failed.
    if (table_->HasFailed()) SetStatus(table_->TakeStatus());
    return false;
  }
  // FindNearest always seeks in the file, even when the entry comes from the cache, so this is the
  // position of the entry just handed over.
  position_ = table_->GetFlatFile()->GetPosition();
  return true;
}

bool CDict700TableCursor::NextEntry(CWordHandle& entry) {
  if (table_ == nullptr) return false;
  if (entry.IsNull()) {
    SetStatus(3);
    return false;
  }
  return Finish(table_->GetFlatFile()->ReadNext(position_), entry);
}

bool CDict700TableCursor::PreviousEntry(CWordHandle& entry) {
  if (table_ == nullptr) return false;
  if (entry.IsNull()) {
    SetStatus(3);
    return false;
  }
  return Finish(table_->GetFlatFile()->ReadPrevious(position_), entry);
}

bool CDict700TableCursor::ReadCurrentEntry(CWordHandle& entry) {
  if (table_ == nullptr || entry.IsNull()) return false;
  // Emptied first, so that a failed read does not leave the old readings looking current.
  entry.ClearReadings();
  return Finish(table_->GetFlatFile()->ReadAt(position_), entry);
}
