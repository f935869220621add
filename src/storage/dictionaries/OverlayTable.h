// COverlayTable: a user dictionary laid over a main dictionary, seen as
// one table. Lookups prefer the user dictionary: an entry it holds hides
// the main dictionary's entry of the same key. Neighbour searches take the
// nearer answer of the two, the user's on a tie. Every write goes to the
// user dictionary.
//
// Editing an entry that so far only the main dictionary holds: the fetch
// for editing stores a placeholder record under the key in the user
// dictionary and keeps that record locked for the whole edit (another
// process's fetch of the same key answers TBL_DATA_ALREADY_LOCKED); the
// editor sees the main readings (origin mark 3). The main dictionary is
// only read and never locked. Storing writes the edited readings, with the
// main entry's readings of other headwords of the key around them in
// headword order, into the user dictionary; releasing without storing
// removes the placeholder again, and nothing else: a release removes only
// a placeholder this overlay put there, while its locks still hold.
//
// A keyed user table is asked first and locks the key before anything is
// looked up, so that what the fetch reads of both tables stays true until
// the edit ends; a user dictionary another process made since this one
// last looked is opened at that moment.
//
// Fetching for editing a headword that neither table holds locks its key in
// the user dictionary (which need not exist yet), so that another process
// can neither fetch nor store it until it is stored and released.
//
// Statuses: the overlay's own and those of its two tables; HasFailed looks
// at all three and TakeStatus collects and clears them.
//
// Does not own its tables (both must outlive it); not copyable.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"
#include "storage/dictionaries/DictionaryTable.h"

class CCtreeDictTable;

class COverlayTable : public CDictionaryTable {
 public:
  // Where the last FindEntry, FindNearest or FindLongestPrefix took its
  // answer.
  enum EFoundIn : int32_t { kFoundNowhere = 0, kFoundInMain = 1, kFoundInUser = 2 };

  // Both tables are needed: when either is null the overlay keeps neither
  // and finds nothing.
  COverlayTable(CDictionaryTable* mainTable, CDictionaryTable* userTable);
  ~COverlayTable() override;

  // Empties the abbreviations and adds the main table's, then the user's.
  void RebuildAbbreviations();

  // Table operations of the interface, in slot order.
  bool HasFailed() const override;
  int32_t TakeStatus() override;
  int32_t GetStatus() const override;
  bool IsWritable() const override;
  bool FindEntry(const CRefString& key, CWordHandle& entry) override;
  bool FindNearest(const CRefString& key, CWordHandle& entry) override;
  bool FindLongestPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry) override;
  bool ContainsKey(const CRefString& key) override;
  // Absent when both tables say so.
  bool MayHoldKey(CKeyProbe& probe) override;
  bool StepEntry(int32_t direction, uint8_t categoryFilter, CWordHandle& entry) override;
  bool LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) override;
  bool HasSecondaryIndex() const override;
  bool WriteEntry(const CWordHandle& entry) override;
  bool DeleteEntry(const CRefString& key) override;
  std::unique_ptr<CDictionaryCursor> CreateCursor() override;
  const CWordSet& GetAbbreviations() const override { return AbbreviationsRef(); }
  int32_t GetEntryCount() const override;
  int32_t GetCurrentOrdinal() const override;
  CRefString GetKeyAtPosition(int32_t position) override;
  bool CollectInfo(CDictionaryInfoArray& list) const override;
  bool HasHeadword(int32_t index, const CRefString& headword) override;
  void GetEntry(CDictionaryEntry& entry, int32_t index, const CRefString& headword) override;
  void GetEntryForEdit(CDictionaryEntry& entry, int32_t index, const CRefString& headword) override;
  int32_t AddReadings(int32_t index, const CRefString& headword, const CDictionaryEntry& entry,
                      const CCodedTextArray& formsToIndex) override;
  int32_t ReplaceReadings(int32_t index, const CRefString& headword, const CDictionaryEntry& entry,
                          const CCodedTextArray& formsToIndex,
                          const CCodedTextArray& formsToUnindex) override;
  int32_t ReplaceReadingsAndRelease(int32_t index, const CRefString& headword,
                                    const CDictionaryEntry& entry,
                                    const CCodedTextArray& formsToIndex,
                                    const CCodedTextArray& formsToUnindex) override;
  int32_t DeleteHeadword(int32_t index, const CRefString& headword,
                         const CCodedTextArray& formsToUnindex) override;
  int32_t ReleaseEntry(int32_t index, const CRefString& headword) override;
  // The headword after (before) the text in either table, the user's on a
  // tie; `indexOrMode` is handed on.
  CRefString FindNextHeadword(int32_t indexOrMode, const CRefString& text) override;
  CRefString FindPreviousHeadword(int32_t indexOrMode, const CRefString& text) override;
  CRefString GetNextHeadword(const CRefString& text) override;
  CRefString GetPreviousHeadword(const CRefString& text) override;
  bool ContainsWord(const CRefString& word, uint8_t& inMain) override;
  CRefString FindNearestKey(const CRefString& word, uint8_t& inMain) override;
  CRefString FindNextKey(const CRefString& word, uint8_t& inMain) override;
  CRefString FindPreviousKey(const CRefString& word, uint8_t& inMain) override;
  // As FindEntry, each table asked with the probe.
  bool FindProbedEntry(CKeyProbe& probe, CWordHandle& entry) override;
  // The filters of both tables.
  bool ListKeyFilters(CKeyFilterList& filters) override;
  void LookForNewFiles() override;
  bool TakeMadeAnew() override;
  bool MayBeginMultiWordKey(const CRefString& wordKey) override;

  // Inspection.
  CDictionaryTable* GetMain() const { return main_; }
  CDictionaryTable* GetUser() const { return user_; }
  EFoundIn GetFoundIn() const { return foundIn_; }

 private:
  bool HasTables() const { return main_ != nullptr && user_ != nullptr; }
  CEntryWordHandle NewEntry() const;
  CRefString KeyOf(const CRefString& headword) const;
  // A table's code goes into the overlay's status.
  void TakeCodeOf(CDictionaryTable& table);
  // The nearer of the main answer M and the user answer U to the key.
  bool ChooseUser(const CRefString& key, const CRefString& mainKey, const CRefString& userKey,
                  CWordHandle& entry);
  // The main entry's readings of other headwords, placed around the
  // edited headword's records in headword order.
  void CarryMainReadings(const CRefString& headword, const CRefString& key,
                         CDictionaryEntry& entry);
  // Stores a placeholder under the key in the user table and locks it
  // there for the edit; false with the user's code when that failed.
  bool LockInUser(const CRefString& headword);
  // The answers of the two tables, the user's on a tie: `after` keeps the
  // smaller, else the greater.
  static CRefString Nearer(const CRefString& mainAnswer, const CRefString& userAnswer, bool after);

  // The user table, when it is a keyed one, with its dictionary caught up
  // with what other processes made.
  CCtreeDictTable* CaughtUpUser();
  // The key carried a placeholder of this overlay's; it no longer does.
  bool ForgetPlaceholder(const CRefString& key);

  CDictionaryTable* main_ = nullptr;
  CDictionaryTable* user_ = nullptr;
  EFoundIn foundIn_ = kFoundNowhere;
  // The keys under which this overlay stored a placeholder that is still
  // locked for an edit.
  std::vector<CRefString> placeholders_;
};

// The main dictionary over the user dictionary as one chain member. The
// overlay above only points at its two tables; this one owns them, so the
// chain that owns the member owns everything of it. The tables go before
// the overlay's own destructor runs, which never touches them.
class COwningOverlayTable final : public COverlayTable {
 public:
  COwningOverlayTable(std::unique_ptr<CDictionaryTable> mainTable,
                      std::unique_ptr<CDictionaryTable> userTable)
      : COverlayTable(mainTable.get(), userTable.get()),
        ownedMain_(std::move(mainTable)),
        ownedUser_(std::move(userTable)) {}
  ~COwningOverlayTable() override;

 private:
  std::unique_ptr<CDictionaryTable> ownedMain_;
  std::unique_ptr<CDictionaryTable> ownedUser_;
};

// Walks the overlay in key order: each key once, the user's entry where
// both tables hold it. GetKind: 0 a main entry, 2 a user entry whose key
// the main table also holds, 1 a user entry alone.
class COverlayTableCursor : public CDictionaryCursor {
 public:
  // REQUIRES: the overlay outlives the cursor. Status 1 when either side's
  // cursor cannot be had.
  explicit COverlayTableCursor(COverlayTable* overlay);
  ~COverlayTableCursor() override;

  bool SeekEntry(CWordHandle& entry, const CRefString& key) override;
  bool NextEntry(CWordHandle& entry) override;
  bool PreviousEntry(CWordHandle& entry) override;
  bool ReadCurrentEntry(CWordHandle& entry) override;
  bool NextUserEntry(CWordHandle& entry) override;
  bool PreviousUserEntry(CWordHandle& entry) override;
  int32_t GetKind() const override;

 private:
  enum ESide : int32_t { kUnplaced = 0, kMainSide = 1, kUserSide = 2 };
  // A side's read or step: its head becomes the entry's key, or empty when
  // it found nothing; false when the side cursor failed (its code becomes
  // ours).
  bool Take(bool read, CDictionaryCursor& side, CWordHandle& entry, CRefString& head);
  bool ReadSides(CWordHandle& entry);
  bool ReadChosen(CWordHandle& entry);
  // One step of the walk; `forward` or back.
  bool Walk(CWordHandle& entry, bool forward);
  bool WalkUser(CWordHandle& entry, bool forward);
  // The head lies after the other (forward) or before it.
  static bool Beyond(const CRefString& head, const CRefString& other, bool forward);

  COverlayTable* overlay_;
  ESide side_ = kUnplaced;
  std::unique_ptr<CDictionaryCursor> mainCursor_;
  CRefString mainHead_;
  std::unique_ptr<CDictionaryCursor> userCursor_;
  CRefString userHead_;
};
