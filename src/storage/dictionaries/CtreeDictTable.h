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
// takes. A table whose set is not open finds nothing, with status 0.
//
// Every read moves the set's one current position; a cursor has no
// position of its own. Entries of the frequent-words file (base.frq, one
// headword a line) are cached at construction and answered from memory;
// whatever this process writes or deletes must be dropped from the cache
// with ForgetCachedEntry, which the edit operations call.
//
// Still to come with the edits and the headword lists: slots 12, 13, 21,
// 22 and 38 to 51 keep the answers of the interface's base (nothing found,
// nothing stored, 0), the cursor's lock slots those of the cursor's base,
// and the table's own slots 52, 57 and 58 (the companion's next key, the
// entry lock and unlock) are not declared yet.
//
// Owns its keyed file, companion store and journal; not copyable. Cursors
// point at their table and must not outlive it.
#pragma once

#include <cstdint>
#include <memory>

#include "base/RefString.h"
#include "model/words/WordHandle.h"
#include "storage/dictionaries/DictJournal.h"
#include "storage/dictionaries/DictRecordStore.h"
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
  bool HasHeadword(int32_t index, const CRefString& headword) override;
  void GetEntry(CDictionaryEntry& entry, int32_t index, const CRefString& headword) override;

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

  CDataManager& dm_;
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
  int32_t GetKind() const override { return 2; }

  bool IsAtEnd() const { return atEnd_; }

 private:
  bool atEnd_;
  CCtreeDictTable* table_;
};
