// CDict700Table: the dictionary table over a flat main dictionary, the
// read-only file pair base.IDD (entries) and base.IID (companion index of
// word forms). It answers lookups, neighbours and the headword list from
// the flat file, decodes entries through a CDict700RecordStore, and refuses
// every edit with -1.
//
// Statuses: a file that does not open leaves status 3 after construction
// (the table then finds nothing and adds no abbreviations). FindNearest,
// FindLongestPrefix, ContainsKey and GetKeyAtPosition move the flat file's
// code (1 or 6 for a damaged block, 27 for a damaged record) into the
// table's status; the other operations leave it in the file for the next
// of those four.
//
// FindLongestPrefix answers as the keyed-file table does: beside the flat
// file's walk, which stops four characters below the text, the text's
// first three, two and one characters are looked up directly, so that an
// elided article ("L'") is found before a longer key that lies between it
// and the text.
//
// Owns its files; not copyable. Cursors point at their table and keep a
// position of their own.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"
#include "storage/dictionaries/DecodedEntryCache.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/DictionaryTable.h"
#include "storage/dictionaries/SecondaryIndexStore.h"
#include "storage/flat/FlatDictionaryFile.h"

class CDict700Table : public CDictionaryTable {
 public:
  // `baseName`: the path of the pair without extension.
  CDict700Table(int32_t firstLanguage, int32_t secondLanguage, const CRefString& baseName);
  ~CDict700Table() override;

  // Table operations of the interface, in slot order.
  // As the base finds an entry, with the entry's key kept beside its
  // decoding instead of being made again on every hit.
  bool FindEntry(const CRefString& key, CWordHandle& entry) override;
  bool FindNearest(const CRefString& key, CWordHandle& entry) override;
  bool FindLongestPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry) override;
  bool ContainsKey(const CRefString& key) override;
  // Absent for certain when the file's key filter says so. The probe's
  // reading of the key is taken when a table of this language left it,
  // else made and left there.
  bool MayHoldKey(CKeyProbe& probe) override;
  bool StepEntry(int32_t direction, uint8_t categoryFilter, CWordHandle& entry) override;
  bool LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) override;
  bool HasSecondaryIndex() const override;
  std::unique_ptr<CDictionaryCursor> CreateCursor() override;
  const CWordSet& GetAbbreviations() const override { return AbbreviationsRef(); }
  int32_t GetEntryCount() const override;
  int32_t GetCurrentOrdinal() const override;
  CRefString GetKeyAtPosition(int32_t position) override;
  void GetInfo(CDictionaryInfo& info) const override;
  bool CollectInfo(CDictionaryInfoArray& list) const override;
  bool HasHeadword(int32_t index, const CRefString& headword) override;
  void GetEntry(CDictionaryEntry& entry, int32_t index, const CRefString& headword) override;
  // The same as GetEntry: nothing here can be edited, so nothing is locked.
  void GetEntryForEdit(CDictionaryEntry& entry, int32_t index, const CRefString& headword) override;
  // The edits answer -1 and change nothing.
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
  // The mode is not looked at.
  CRefString FindNextHeadword(int32_t mode, const CRefString& text) override;
  CRefString FindPreviousHeadword(int32_t mode, const CRefString& text) override;
  CRefString GetNextHeadword(const CRefString& text) override;
  CRefString GetPreviousHeadword(const CRefString& text) override;
  bool ContainsWord(const CRefString& word, uint8_t& inMain) override;
  CRefString FindNearestKey(const CRefString& word, uint8_t& inMain) override;
  CRefString FindNextKey(const CRefString& word, uint8_t& inMain) override;
  CRefString FindPreviousKey(const CRefString& word, uint8_t& inMain) override;
  // As FindEntry, the key's stored form and hash taken from the probe when
  // a table of this language left them there.
  bool FindProbedEntry(CKeyProbe& probe, CWordHandle& entry) override;
  // The file's key filter once it is made.
  bool ListKeyFilters(CKeyFilterList& filters) override;
  // Answered from the file's filter of first words once it is made.
  bool MayBeginMultiWordKey(const CRefString& wordKey) override;

  // Inspection, and the cursor's access.
  CFlatDictionaryFile* GetFlatFile() const { return file_.get(); }
  const CRefString& GetBaseName() const { return baseName_; }
  // The entry the last read decoded.
  void ShareDecodedEntry(CWordHandle& entry) const;

 private:
  // The flat file's status becomes the table's (and is cleared there).
  void TakeFileStatus();
  CEntryWordHandle NewEntry() const;
  // FindEntry once ContainsKey has answered `contained`.
  bool FindContainedEntry(bool contained, const CRefString& key, CWordHandle& entry);
  // Whether the text is a key already (its own key).
  bool IsOwnKey(const CRefString& text) const;
  CRefString KeyOf(const CRefString& text) const;
  // Leaves this table's reading of the key in the probe.
  void ReadProbe(CKeyProbe& probe) const;
  // keptInKeys_[c]: the key of the one character c is c itself.
  void FindCharactersKeptInKeys();
  // The shortest prefixes, which the flat file's walk may not reach.
  bool FindShortPrefix(const CRefString& text, uint8_t longer, uint8_t& length, CWordHandle& entry);
  // FindNearest, handing out the ordinal read.
  bool ReadNearest(const CRefString& key, CWordHandle& entry, uint32_t& ordinal);
  // The entry at the ordinal: the one decoded before, else read (and kept
  // for the next time). False when the read fails; the file's status is
  // left for the caller to take.
  [[nodiscard]] bool EntryAt(uint32_t ordinal, CEntryWordHandle& word);
  // The entry of the key after (direction > 0) or before the text's key.
  bool ReadNeighbourEntry(const CRefString& text, int32_t direction, CWordHandle& entry);
  CRefString FindNeighbourHeadword(const CRefString& text, int32_t direction);
  CRefString FindNeighbourKey(const CRefString& word, bool next, uint8_t& inMain);

  // The record store outlives the flat file, which keeps a pointer to it.
  CDict700RecordStore records_;
  std::unique_ptr<CFlatDictionaryFile> file_;
  std::unique_ptr<CSecondaryIndexStore> companion_;
  // The file never changes while the table is open.
  CDecodedEntryCache decoded_;
  CRefString baseName_;
  bool keptInKeys_[256] = {};
};

// The flat table's cursor: a position of its own in the flat file.
class CDict700TableCursor : public CDictionaryCursor {
 public:
  // REQUIRES: the table outlives the cursor. Without a table the status
  // is 1.
  explicit CDict700TableCursor(CDict700Table* table);
  ~CDict700TableCursor() override;

  bool SeekEntry(CWordHandle& entry, const CRefString& key) override;
  bool NextEntry(CWordHandle& entry) override;
  bool PreviousEntry(CWordHandle& entry) override;
  bool ReadCurrentEntry(CWordHandle& entry) override;

 private:
  // After a read: the entry shares the decoded entry, or the failure's code
  // becomes the cursor's status.
  bool Finish(bool read, CWordHandle& entry);

  CDict700Table* table_;
  SFlatPosition position_;
};
