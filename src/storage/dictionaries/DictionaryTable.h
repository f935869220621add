// Dictionary tables: the one interface through which every dictionary is
// reached (a keyed-file dictionary, a flat main dictionary, a user
// dictionary over a main one, a direction's chain), and the cursor that
// walks a table in key order.
//
// A table keeps the last error as a TBL code (storage/dictionaries/
// TableStatus.h) in its status word; 0 means none. An operation that fails
// stores its code and answers false, an empty text, an empty entry or the
// code itself (the editing slots). A lookup that finds nothing is no
// failure and leaves the status alone. Callers read the code after each
// request with TakeStatus, which also clears it.
//
// Keys: a headword folded to plain letters in the table's first language
// and upper-cased (CWordHandle::GetEntryKey of a word whose first reading
// is the headword). FindEntry, FindNearest, FindLongestPrefix and
// ContainsKey take the key in that form; the later operations take a
// headword or a word and make the key themselves.
//
// The virtual operations keep a fixed order (the destructor first);
// implementations add their own operations after the last of them. The
// base answers of every operation that is not pure never fail and change
// nothing.
//
// Tables own their files and their abbreviation set and cannot be copied;
// cursors likewise.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "base/containers/WordSet.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/EntryRecord.h"
#include "model/words/WordHandle.h"
#include "model/EngineRecords.h"
#include "storage/LookUpGeneration.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/KeyFilterList.h"
#include "storage/dictionaries/KeyProbe.h"

class CDictionaryCursor;

// Origin marks of an entry handed to the editor (CDictionaryEntry's entry
// status). Single tables leave the mark as the entry was constructed.
enum DictionaryEntryOrigin : int32_t {
  kEntryOriginNone = 0,
  kEntryOriginUserOnly = 1,
  kEntryOriginUserOverMain = 2,
  kEntryOriginMainOnly = 3,
};

class CDictionaryTable {
 public:
  // Releases the abbreviation set; derived tables release what
  // they opened.
  virtual ~CDictionaryTable();
  CDictionaryTable(const CDictionaryTable&) = delete;
  CDictionaryTable& operator=(const CDictionaryTable&) = delete;

  // The status protocol. A table that has failed is asked in every
  // look-up (a chain's key filters do not answer for it): a change of the
  // status moves the look-up generation.
  virtual void SetStatus(int32_t code) {
    if (code != status_) lookup_generation::Advance();
    status_ = code;
  }
  virtual bool HasFailed() const { return status_ != 0; }
  // Answers the status and clears it.
  virtual int32_t TakeStatus() {
    const int32_t code = status_;
    if (code != 0) {
      status_ = 0;
      lookup_generation::Advance();
    }
    return code;
  }
  virtual int32_t GetStatus() const { return status_; }

  // Whether entries can be written here, and into the
  // user dictionary of a chain (a single table answers true).
  virtual bool IsWritable() const { return writable_ != 0; }
  virtual bool IsUserTableWritable() const { return true; }

  // Entry lookups by key into the caller's word.
  // True when an entry with exactly this key exists; its readings are then
  // the entry's. The base empties the entry, sets its analysis text to the
  // key, and asks ContainsKey, then FindNearest.
  virtual bool FindEntry(const CRefString& key, CWordHandle& entry);
  // Reads the entry nearest to the key; answers whether one was read.
  virtual bool FindNearest(const CRefString& key, CWordHandle& entry) = 0;
  // The longest headword key that begins the text: its length in
  // characters goes to `length` and its readings to the entry.
  virtual bool FindLongestPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry) = 0;
  // Whether an entry with the key exists; nothing is read.
  virtual bool ContainsKey(const CRefString& key) = 0;
  // False only when the table holds no entry with the probe's key for
  // certain, told without reading, decoding or building one; the table is
  // then left as a FindEntry that missed leaves it. True when it may
  // (FindEntry tells). What a table works out of the key for its filter it
  // may keep in the probe for the next table asked. The base always
  // answers true.
  virtual bool MayHoldKey(CKeyProbe& probe);
  // From the entry's own headword to the next entry (direction > 0) or
  // the previous one, skipping entries whose first reading's part of
  // speech differs from a non-zero filter.
  virtual bool StepEntry(int32_t direction, uint8_t categoryFilter, CWordHandle& entry) = 0;

  // The companion index of word forms.
  virtual bool LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms);
  virtual bool HasSecondaryIndex() const { return false; }

  // Members (only a chain has them).
  virtual bool SetMemberOrder(const CDictionaryOrder& order);
  virtual CDictionaryTable* GetMainTable() { return nullptr; }
  virtual CDictionaryTable* GetUserTable() { return nullptr; }

  // Kept free; no table gives them an effect.
  virtual void Reserved17() {}
  virtual void Reserved18() {}
  virtual bool Reserved19() { return false; }
  virtual void Reserved20() {}

  // Store the whole entry under its key; remove the entry
  // with the key. Both answer whether they succeeded.
  virtual bool WriteEntry(const CWordHandle& entry);
  virtual bool DeleteEntry(const CRefString& key);

  // Kept free.
  virtual bool Reserved23() { return false; }
  virtual bool Reserved24() { return true; }
  virtual int32_t Reserved25() { return 0; }

  // A new cursor over the table; null when the table cannot give
  // one.
  virtual std::unique_ptr<CDictionaryCursor> CreateCursor();

  // The headwords that end in '.'. A table without a set of its
  // own answers an empty set that every such table shares.
  virtual const CWordSet& GetAbbreviations() const;

  // Size and positional access for scroll bars.
  virtual int32_t GetEntryCount() const { return entryCount_; }
  virtual int32_t GetCurrentOrdinal() const { return 0; }
  virtual CRefString GetKeyAtPosition(int32_t position);

  // Member lookups (only a chain has members).
  virtual int32_t GetMemberCount() const { return 0; }
  // The index of the member with the name; -1 when none.
  virtual int32_t FindMember(const CRefString& name) const;
  virtual CRefString GetMemberName(int32_t index) const;

  // Dictionary information for the engine's list.
  // Fills the record; the base leaves it empty (texts empty, numbers and
  // flags 0).
  virtual void GetInfo(CDictionaryInfo& info) const;
  // Appends the table's records; the base appends nothing and answers
  // false.
  virtual bool CollectInfo(CDictionaryInfoArray& list) const;

  // The entry editor's requests. `index` names a member of
  // a chain; other tables ignore it. `headword` is the headword as written
  // (not its key). The base finds nothing, stores nothing and answers 0.
  // Whether a reading of exactly this headword exists.
  virtual bool HasHeadword(int32_t index, const CRefString& headword);
  // The readings of exactly this headword as records; the base gives an
  // empty entry (CDictionaryEntry::Clear: no records, every field 0).
  virtual void GetEntry(CDictionaryEntry& entry, int32_t index, const CRefString& headword);
  // As GetEntry, and the entry stays locked against other processes until
  // ReplaceReadingsAndRelease or ReleaseEntry.
  virtual void GetEntryForEdit(CDictionaryEntry& entry, int32_t index, const CRefString& headword);
  // The stores, the deletion and the release answer a TBL code, 0 for success.
  // The form lists name the word forms to add to or remove from the companion
  // index.
  virtual int32_t AddReadings(int32_t index, const CRefString& headword,
                              const CDictionaryEntry& entry, const CCodedTextArray& formsToIndex);
  // Replaces the headword's readings; the lock stays.
  virtual int32_t ReplaceReadings(int32_t index, const CRefString& headword,
                                  const CDictionaryEntry& entry,
                                  const CCodedTextArray& formsToIndex,
                                  const CCodedTextArray& formsToUnindex);
  // Replaces the headword's readings and gives the lock back.
  virtual int32_t ReplaceReadingsAndRelease(int32_t index, const CRefString& headword,
                                            const CDictionaryEntry& entry,
                                            const CCodedTextArray& formsToIndex,
                                            const CCodedTextArray& formsToUnindex);
  virtual int32_t DeleteHeadword(int32_t index, const CRefString& headword,
                                 const CCodedTextArray& formsToUnindex);
  // Gives the lock of GetEntryForEdit back without storing.
  virtual int32_t ReleaseEntry(int32_t index, const CRefString& headword);

  // The headword list. The headword that follows or precedes the text; the empty
  // text when there is none. A chain reads `indexOrMode` of FindNextHeadword and
  // FindPreviousHeadword as the member index.
  virtual CRefString FindNextHeadword(int32_t indexOrMode, const CRefString& text);
  virtual CRefString FindPreviousHeadword(int32_t indexOrMode, const CRefString& text);
  virtual CRefString GetNextHeadword(const CRefString& text);
  virtual CRefString GetPreviousHeadword(const CRefString& text);

  // Key searches over the entries and the companion index together. `inMain`
  // becomes 1 when the key came from the entries, 0 when it came from the
  // companion index; the base leaves it alone.
  // Whether the word's key exists.
  virtual bool ContainsWord(const CRefString& word, uint8_t& inMain);
  // The word's key when present, else the nearest key; empty when none.
  virtual CRefString FindNearestKey(const CRefString& word, uint8_t& inMain);
  virtual CRefString FindNextKey(const CRefString& word, uint8_t& inMain);
  virtual CRefString FindPreviousKey(const CRefString& word, uint8_t& inMain);

  // FindEntry of the probe's key after MayHoldKey answered true for the
  // probe: a table may take its reading of the key from the probe instead
  // of reading the key again. Answers and leaves the table and the entry
  // exactly as FindEntry does; the base asks FindEntry.
  virtual bool FindProbedEntry(CKeyProbe& probe, CWordHandle& entry);
  // Adds the key filters that MayHoldKey answers from and answers true,
  // when MayHoldKey, asked now about a key already in stored form, would
  // answer false exactly for the keys none of them may hold, and would
  // leave the table, its status included, as this call leaves it, but for
  // its search position and where it tells its last look-up was answered.
  // False when the table must be asked (the base always answers false);
  // the list may then hold some of its filters. The answer holds until the
  // look-up generation moves.
  virtual bool ListKeyFilters(CKeyFilterList& filters);
  // False only when the table holds no key that begins with the word key
  // (a key as ContainsKey takes it) followed by a blank: no multi-word key
  // begins with the word, and a search for one may be spared. Reads,
  // moves and fails nothing. The base always answers true.
  virtual bool MayBeginMultiWordKey(const CRefString& wordKey);
  // A table whose files were not there when it was made (a user dictionary
  // nobody had written) looks whether another process has made them since,
  // at most every moment or so, and opens them when they are there, which
  // moves the look-up generation. Cheap when there is nothing to look for;
  // the base has nothing to look for.
  virtual void LookForNewFiles() {}
  // Whether a write since the last ask found the user dictionary's file
  // holding nothing (an empty file) and made the dictionary anew: true
  // once, then false until it happens again. The base never makes one.
  virtual bool TakeMadeAnew() { return false; }

  // Non-virtual: languages, location and state flags.
  int32_t GetFirstLanguage() const { return firstLanguage_; }
  int32_t GetSecondLanguage() const { return secondLanguage_; }
  // Set when the table's files lie in the installation's shared directory.
  void SetShared(bool shared) { shared_ = shared ? 1 : 0; }
  bool IsShared() const { return shared_ != 0; }
  // A chain without a dictionary order skips members that are not active.
  void SetActive(bool active) {
    if (IsActive() != active) lookup_generation::Advance();
    active_ = active ? 1 : 0;
  }
  bool IsActive() const { return active_ != 0; }
  void SetEntryCount(int32_t count) { entryCount_ = count; }

 protected:
  // Status 0, entry count 0, writable, active, not shared, and an empty
  // abbreviation set built for the first language.
  CDictionaryTable(int32_t firstLanguage, int32_t secondLanguage);

  // A read-only table clears the flag that IsWritable reads.
  void SetWritable(bool writable) { writable_ = writable ? 1 : 0; }
  // Hands an entry to the caller's word as every table's look-ups do: an
  // entry word shares the entry's body and status; any other word (an
  // analysed word, which keeps its own analysis text) gets the readings
  // into a body of its own.
  static void HandOverEntry(const CEntryWordHandle& source, CWordHandle& entry);
  // The table's own abbreviation set, for implementations to fill and to
  // answer from GetAbbreviations.
  CWordSet& AbbreviationsRef() { return abbreviations_; }
  const CWordSet& AbbreviationsRef() const { return abbreviations_; }

 private:
  int32_t status_ = 0;
  uint8_t writable_ = 1;
  int32_t entryCount_ = 0;
  uint8_t shared_ = 0;
  uint8_t active_ = 1;
  int32_t firstLanguage_;
  int32_t secondLanguage_;
  CWordSet abbreviations_;
};

// A position in a table, moved one entry at a time. The status is 0 while
// the cursor is usable; a derived cursor stores 1 when it could not be set
// up, or the TBL code of a failed step.
class CDictionaryCursor {
 public:
  virtual ~CDictionaryCursor();
  CDictionaryCursor(const CDictionaryCursor&) = delete;
  CDictionaryCursor& operator=(const CDictionaryCursor&) = delete;

  // Moves to the key, or to the entry nearest to it as the
  // table's FindNearest would, and reads that entry.
  virtual bool SeekEntry(CWordHandle& entry, const CRefString& key) = 0;
  // Move one entry and read it.
  virtual bool NextEntry(CWordHandle& entry) = 0;
  virtual bool PreviousEntry(CWordHandle& entry) = 0;
  // Reads the current entry again.
  virtual bool ReadCurrentEntry(CWordHandle& entry) = 0;

  // Seeks the key and answers whether the entry reached has
  // exactly that key; when it has another, the entry is emptied.
  virtual bool FindEntry(CWordHandle& entry, const CRefString& key);

  // The next or previous entry that a user dictionary
  // holds; in a single table every entry counts.
  virtual bool NextUserEntry(CWordHandle& entry) { return NextEntry(entry); }
  virtual bool PreviousUserEntry(CWordHandle& entry) { return PreviousEntry(entry); }

  // Lock the current entry against other processes, and
  // give the lock back. The base has nothing to lock.
  virtual bool LockCurrent(CWordHandle& entry);
  virtual void UnlockCurrent() {}

  // Where the current entry comes from (0 the main dictionary or
  // a single table, 1 a user dictionary alone, 2 a user entry over a main
  // one). The base answers 0.
  virtual int32_t GetKind() const { return 0; }

  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }

 protected:
  CDictionaryCursor() = default;

 private:
  int32_t status_ = 0;
};
