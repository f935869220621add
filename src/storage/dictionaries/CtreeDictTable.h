// CCtreeDictTable: a dictionary in a keyed-file set, the table of every
// main, user and customization dictionary kept in keyed files. It answers
// the table interface (DictionaryTable.h) from one set (base.CDS with the
// members base.CDD and base.CDI, or those two files), with a companion
// index of word forms (SecondaryIndexStore.h) and, when the set asks for
// one, a journal of changes (DictJournal.h). Records are those of
// CDictRecordStore, under keys made from the headword folded to plain
// letters in the first language and upper-cased.
//
// The set carries four header records: "version" (exactly the banner
// below, or the set does not open: TBL_BAD_VERSION), "journal" ("1" turns
// the journal on), "abbr" (the keys of the headwords ending in '.', joined
// with '|') and "desc" (a description).
//
// Construction modes: 0 opens an existing dictionary, looking in the
// program directory when it is not where the base name says; 2 opens a
// user dictionary that may not exist yet (status 0, nothing open, the
// first write creates it); 3 creates a new one (TBL_FILE_ALREADY_EXISTS
// when it exists). The outcome is the table's status, which the owner
// takes: a file under the set's name that does not open (damaged, or one
// this process may not read: TBL_CANT_OPEN) is a failure in every mode,
// and opening never changes it. Only in mode 2 is an empty file no
// failure: it holds no edit, so the table stands as before a user
// dictionary's first write (status 0, nothing open), and that write makes
// the set anew in its place (TakeMadeAnew tells). A table whose set is not
// open finds nothing, with status 0.
//
// Every read moves the set's one current position; a cursor has no
// position of its own. Entries of the frequent-words file (base.frq, one
// headword a line) are cached at construction and answered from memory;
// whatever this process writes or deletes must be dropped from the cache
// with ForgetCachedEntry, which the edit operations call.
//
// Edits (WriteEntry, DeleteEntry and the editor's GetEntryForEdit to
// ReleaseEntry) run as one change: the set's file lock is held from the first
// read to the last write, so the entry, the companion index and "abbr" (all
// in the set's superfile) are committed in one transaction when the lock is
// given back, and a process killed in between leaves all of them as they
// were. The journal, a file of its own, commits at the same release; a
// process that dies between the two commits leaves at most an extra journal
// record. An entry fetched for editing stays record-locked against other
// processes (TBL_DATA_ALREADY_LOCKED) until it is stored and released,
// deleted or abandoned.
//
// The fetch for editing also locks the headword's key, whether or not the
// set holds it or exists yet, so that two processes cannot both add one new
// headword. The key lock stays through ReplaceReadings and goes with
// ReplaceReadingsAndRelease, ReleaseEntry or the table; AddReadings and
// DeleteHeadword hold it for their own run when the caller did not. Every
// one of them answers TBL_DATA_ALREADY_LOCKED while another process holds
// the key.
//
// Lookups take no file lock: they read the set as last committed (and this
// process's own edit in progress), so no other process's change, however
// long, keeps them waiting or makes them miss.
//
// A user set that does not exist yet is created by the first write, whole:
// made under another name and renamed into place, so that no process ever
// opens it half made; deleting from it answers TBL_RECNOTFOUND. A table
// made before another process created its set opens it when it next looks
// (CatchUpWithSet). A set that opens is never removed, however empty.
//
// Every change takes the set's file lock, waiting a bounded moment while
// another process commits (a record lock held elsewhere is refused at
// once), and then makes sure that the file it has open is still the one
// under the set's name: when another file was put there, or the set was
// removed, the table opens (or makes) the set there now and writes to it.
//
// Owns its keyed file, companion store and journal; not copyable. Cursors
// point at their table and must not outlive it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"
#include "storage/dictionaries/DictJournal.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/DictionaryTable.h"
#include "storage/dictionaries/FrequentEntryCache.h"
#include "storage/dictionaries/SecondaryIndexStore.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "storage/keyed/DataManager.h"
#include "storage/keyed/FileResource.h"

// How a table comes to its set.
enum ECtreeDictMode : int32_t {
  kCtreeDictOpen = 0,         // an existing dictionary
  kCtreeDictOpenOrLater = 2,  // a user dictionary, created by its first write
  kCtreeDictCreate = 3,       // a new dictionary
};

class CCtreeDictTable : public CDictionaryTable {
 public:
  // The "version" header record every set carries.
  static constexpr const char* kVersionBanner = "Veltranis Dictionary Ver. CT1.01";
  // The value of "journal" that turns the journal on; anything else leaves
  // it off.
  static constexpr const char* kJournalOn = "1";

  // `baseName`: the complete path of the set without extension. The
  // description is written as "desc" when the set is created. The sets are
  // opened on the data manager given (a test's second process has its
  // own); the journal always uses the program's.
  CCtreeDictTable(int32_t firstLanguage, int32_t secondLanguage, const CRefString& baseName,
                  int32_t mode, const CRefString& description,
                  CDataManager& dataManager = CtreeDataManager());
  ~CCtreeDictTable() override;

  // (Re)opens the set under the base name with its companion store and
  // journal, and loads the abbreviations and the entry count. The outcome
  // is the status; false only when the keyed file could not be allocated.
  bool Open(const CRefString& baseName);

  // Table operations of the interface, in slot order.
  bool IsWritable() const override;
  bool FindEntry(const CRefString& key, CWordHandle& entry) override;
  bool FindNearest(const CRefString& key, CWordHandle& entry) override;
  bool FindLongestPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry) override;
  bool ContainsKey(const CRefString& key) override;
  // Absent for certain only while the table is not open.
  bool MayHoldKey(CKeyProbe& probe) override;
  // A table that is not open holds no key; an open one must be asked.
  bool ListKeyFilters(CKeyFilterList& filters) override;
  void LookForNewFiles() override { CatchUpWithSet(false); }
  bool TakeMadeAnew() override;
  bool StepEntry(int32_t direction, uint8_t categoryFilter, CWordHandle& entry) override;
  std::unique_ptr<CDictionaryCursor> CreateCursor() override;
  const CWordSet& GetAbbreviations() const override { return AbbreviationsRef(); }
  // Asked of the set each time.
  int32_t GetEntryCount() const override;
  int32_t GetCurrentOrdinal() const override;
  // The whole 40-byte key at that share of the index, blanks included;
  // empty with TBL_RECNOTFOUND when there is none.
  CRefString GetKeyAtPosition(int32_t position) override;
  void GetInfo(CDictionaryInfo& info) const override;
  bool CollectInfo(CDictionaryInfoArray& list) const override;
  bool LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) override;
  bool HasSecondaryIndex() const override;
  bool WriteEntry(const CWordHandle& entry) override;
  bool DeleteEntry(const CRefString& key) override;
  bool HasHeadword(int32_t index, const CRefString& headword) override;
  void GetEntry(CDictionaryEntry& entry, int32_t index, const CRefString& headword) override;
  void GetEntryForEdit(CDictionaryEntry& entry, int32_t index,
                       const CRefString& headword) override;
  int32_t AddReadings(int32_t index, const CRefString& headword, const CDictionaryEntry& entry,
                      const CCodedTextArray& formsToIndex) override;
  int32_t ReplaceReadings(int32_t index, const CRefString& headword,
                          const CDictionaryEntry& entry, const CCodedTextArray& formsToIndex,
                          const CCodedTextArray& formsToUnindex) override;
  int32_t ReplaceReadingsAndRelease(int32_t index, const CRefString& headword,
                                    const CDictionaryEntry& entry,
                                    const CCodedTextArray& formsToIndex,
                                    const CCodedTextArray& formsToUnindex) override;
  int32_t DeleteHeadword(int32_t index, const CRefString& headword,
                         const CCodedTextArray& formsToUnindex) override;
  // Frees the record and key locks this table holds on the headword's key,
  // without the file lock: no other process keeps them.
  int32_t ReleaseEntry(int32_t index, const CRefString& headword) override;
  // ReleaseEntry for an entry this table's own writer put under its locks
  // (an overlay's placeholder): a record of the key that still shows no
  // reading is removed first. The locks go even when the removal fails
  // (the file lock stayed with another process: TBL_DATA_ALREADY_LOCKED),
  // and that failure is the answer.
  int32_t ReleaseEntryDroppingEmptyRecord(const CRefString& headword);
  // The mode is not looked at.
  CRefString FindNextHeadword(int32_t mode, const CRefString& text) override;
  CRefString FindPreviousHeadword(int32_t mode, const CRefString& text) override;
  CRefString GetNextHeadword(const CRefString& text) override;
  CRefString GetPreviousHeadword(const CRefString& text) override;
  bool ContainsWord(const CRefString& word, uint8_t& inMain) override;
  CRefString FindNearestKey(const CRefString& word, uint8_t& inMain) override;
  CRefString FindNextKey(const CRefString& word, uint8_t& inMain) override;
  CRefString FindPreviousKey(const CRefString& word, uint8_t& inMain) override;

  // The companion index's key after the word; false without a companion.
  bool LookUpNextSecondaryIndex(const CRefString& word, CRefString& nextKey);
  // The cursor's lock: record-locks the entry's key and reads it; true when
  // it has readings. The lock stays even when it has none.
  [[nodiscard]] bool LockEntry(CWordHandle& entry);
  // Frees the current record's lock (every record lock of the set when
  // that fails). Neither clears the status first.
  void UnlockEntry();

  // The table's own operations, after the interface's. Unlike the slots
  // above they do not clear the status first. Each reads into the entry;
  // false at either end of the set (status 0) or on failure.
  // From the current position one entry on or back, stepping over records
  // that decode into no readings.
  virtual bool NextEntry(CWordHandle& entry);
  virtual bool PreviousEntry(CWordHandle& entry);
  // The entry at the key, else the one before it, else the first.
  virtual bool SeekEntry(const CRefString& key, CWordHandle& entry);
  // The entry the last read of the set decoded.
  virtual bool ReadCurrentEntry(CWordHandle& entry);

  // Drops the key's cached entry: every write or delete of the key by this
  // process calls it, so the cache never answers an entry older than the
  // set.
  void ForgetCachedEntry(const CRefString& key) { cache_.Forget(key); }

  // A user set that was not there when the table was made may have been
  // made since by another process: it is opened as soon as it is there.
  // Every edit asks (`now`); a lookup asks at most every kLookAgainMs, so
  // a table without its set stays cheap to ask. Answers whether the set is
  // open. Another mode's table, or one whose set is open, answers at once.
  bool CatchUpWithSet(bool now);
  static constexpr int kLookAgainMs = 250;

  // Test seam: called when a maker of the set first finds another process
  // making it, before it waits for that one.
  static void SetMakerWaitObserverForTests(void (*observer)());

  // Inspection.
  const CRefString& GetBaseName() const { return baseName_; }
  bool IsSetOpen() const { return keyed_ != nullptr && keyed_->IsOpen(); }
  const CFrequentEntryCache& GetCache() const { return cache_; }
  bool HasJournal() const { return journal_ != nullptr; }
  const CSecondaryIndexStore* GetSecondaryIndexStore() const { return companion_.get(); }
  CCtreeKeyedFile* GetKeyedFile() const { return keyed_.get(); }

 private:
  // The header records of a set of this table.
  CFileResourceList MakeHeaderRecords() const;
  CRefString Name(const char* extension) const;
  // The companion store of the open set: a member of its superfile when it
  // has one, else the files base.CID and base.CII beside the set.
  void OpenCompanion(bool create);
  // Construction step for the mode, on the status the first open left.
  void ApplyMode(int32_t mode);
  void CreateSet();
  // Makes the set whole (its header records and companion index included)
  // under a name of its own and renames it into place, one maker at a
  // time: a maker killed on the way leaves nothing under the set's name. A
  // file there that does not open as a set and holds no entry (what makers
  // of older versions left, an empty file) is made anew; a set that opens
  // is never touched. 0, TBL_FILE_ALREADY_EXISTS when a set (or a file
  // that holds entries) is there, or the failure's code. Opens nothing.
  int32_t MakeSetWhole();
  int32_t MakeSetWhileLocked();
  // Under the making's lock: the file under the set's name, which does not
  // open as a set and holds no entry, is removed. False when it is not
  // such a file. The table's own views are opened again.
  bool ClearUnfinishedSet();
  void LoadFrequentEntries();
  // The base name lies in the shared directory, which is not the
  // dictionary directory (role 6). Exact comparisons: letter case counts.
  static bool IsInSharedDirectory(const CRefString& baseName);
  // ReadCurrentEntry, answering true only for an entry with readings; a
  // failure's code goes into the status.
  bool TakeCurrentEntry(CWordHandle& entry);
  // A key found in the cache: the entry shares it, its coded texts emptied.
  bool AnswerFromCache(const CRefString& key, CWordHandle& entry);
  // The readings of the shortest keys, which the walk of
  // FindLongestPrefix does not reach: looked up by key.
  bool FindShortPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry);
  // The keyed file's status becomes the table's; `ignored` (a "nothing
  // there" code) becomes 0. Answers whether no failure is left.
  bool TakeKeyedStatus(int32_t ignored);
  // Moves the entry one record in the direction (> 0 forward).
  bool Step(int32_t direction, CWordHandle& entry);
  // A new entry word of the table's languages.
  CEntryWordHandle NewEntry() const;
  CRefString KeyOf(const CRefString& headword) const;

  // Edits (CtreeDictTableEdits.cpp).
  // Opens or creates a missing set, and the companion index with it;
  // false with the status set when that failed.
  bool PrepareSet();
  // WriteEntry under the key given (an entry without readings has none of
  // its own).
  bool StoreEntry(const CWordHandle& entry, const CRefString& key);
  // The set's file lock and the companion's; 0 or the refusal's code (the
  // main lock is given back when the companion's is refused).
  int32_t TakeFileLocks();
  // The set's file lock for a change (see the header): waits out another
  // process's commit, and at the outermost level opens the set under the
  // base name again when the file open here is no longer the one there.
  // 0 or the refusal's code; the status is left alone.
  int32_t LockSetForChange();
  // Gives both back; a code of theirs becomes the status when there is no
  // failure yet. Answers the status, taken.
  int32_t ReleaseFileLocks();
  // Record-locks the key's record and reads it into the entry; true when it
  // has readings. Not found is no failure; a lock held elsewhere gives 35.
  bool FindAndLockEntry(const CRefString& key, CWordHandle& entry);
  // Under the file lock: ContainsKey, then UnlockEntry. The status the
  // operation had before is kept.
  void ReleaseIfPresent(const CRefString& key);
  // The record lock of the key's record, then the key's lock; a failure of
  // either becomes the status unless one is there already.
  void FreeLocksOf(const CRefString& key);

  // Key locks (CtreeDictTableEdits.cpp), on the data manager's key locks of
  // the set's data file.
  // The data file the key locks go by: the set's data member as it is
  // open, or as the first write will create it.
  CRefString KeyLockName() const;
  // Takes the key's lock; false with the status set (TBL_DATA_ALREADY_LOCKED
  // when another process holds it). `wasHeld` tells whether this table's
  // data manager held it already.
  [[nodiscard]] bool TakeKeyLock(const CRefString& key, bool& wasHeld);
  // Frees the key's lock; the status the operation had before is kept.
  void FreeKeyLock(const CRefString& key);
  // Removes the readings of exactly the headword.
  static void RemoveHeadwordReadings(CWordHandle& entry, const CRefString& headword);
  // The records become readings before the entry's other readings, in the
  // order given.
  bool PlaceRecords(CWordHandle& entry, const CDictionaryEntry& records);
  void AddToSecondaryIndex(const CRefString& headword, const CCodedTextArray& forms);
  void RemoveFromSecondaryIndex(const CRefString& headword, const CCodedTextArray& forms);
  // Adds the key to (or removes it from) the abbreviations and rewrites
  // "abbr"; a refused rewrite sets the status.
  void NoteAbbreviation(const CRefString& key, bool present);
  // The body of ReplaceReadings and ReplaceReadingsAndRelease, inside the
  // file locks: takes the key's lock and keeps it, unless this call took
  // it and then failed.
  void ReplaceLocked(const CRefString& headword, const CRefString& key,
                     const CDictionaryEntry& entry, const CCodedTextArray& formsToIndex,
                     const CCodedTextArray& formsToUnindex);
  // ReplaceLocked once the key is locked.
  void ReplaceUnderKeyLock(const CRefString& headword, const CRefString& key,
                           const CDictionaryEntry& entry, const CCodedTextArray& formsToIndex,
                           const CCodedTextArray& formsToUnindex);

  // Headword lists and key searches (CtreeDictTableHeadwords.cpp).
  // One record on from the text's key (back when direction < 1) into the
  // entry: its key, or empty at the end or on failure.
  CRefString StepFromKey(const CRefString& text, int32_t direction, CWordHandle& entry);
  CRefString FindNeighbourHeadword(const CRefString& text, int32_t direction);
  // One side of FindNextKey / FindPreviousKey: the key after (or before)
  // the search key in the file; false when the operation must end.
  bool NeighbourKey(CKeyedFile& file, const CRefString& key, bool next, CRefString& found);
  CRefString FindNeighbourKey(const CRefString& word, bool next, uint8_t& inMain);
  // The companion's keyed file when the store exists and is open.
  CCtreeKeyedFile* CompanionFile() const;

  CDataManager& dm_;
  int32_t mode_;
  // When a lookup last looked for a set that was not there.
  std::chrono::steady_clock::time_point lastLook_;
  // The record store outlives the keyed file, which keeps a pointer to it.
  CDictRecordStore records_;
  std::unique_ptr<CCtreeKeyedFile> keyed_;
  std::unique_ptr<CSecondaryIndexStore> companion_;
  std::unique_ptr<CDictJournalStore> journal_;
  CRefString baseName_;
  CFrequentEntryCache cache_;
  // The prefix search walks back through it; the cache is loaded through it.
  CEntryWordHandle scratch_;
  CRefString description_;
  // The keys this table locked, freed when it goes.
  std::vector<CRefString> keyLocks_;
  // A making of the set cleared a file that held nothing (TakeMadeAnew).
  bool madeAnew_ = false;
};

// The cursor of a keyed-file table: every step is the table's own, from
// the table's one position. GetKind answers 2.
class CCtreeDictTableCursor : public CDictionaryCursor {
 public:
  // REQUIRES: the table outlives the cursor. Without a table every step
  // answers false.
  explicit CCtreeDictTableCursor(CCtreeDictTable* table)
      : atEnd_(table == nullptr), table_(table) {}
  ~CCtreeDictTableCursor() override;

  bool SeekEntry(CWordHandle& entry, const CRefString& key) override;
  bool NextEntry(CWordHandle& entry) override;
  bool PreviousEntry(CWordHandle& entry) override;
  // Reads the current entry again; true even when nothing could be read,
  // leaving the entry empty.
  bool ReadCurrentEntry(CWordHandle& entry) override;
  bool LockCurrent(CWordHandle& entry) override;
  void UnlockCurrent() override;
  int32_t GetKind() const override { return 2; }

  bool IsAtEnd() const { return atEnd_; }

 private:
  bool atEnd_;
  CCtreeDictTable* table_;
};
