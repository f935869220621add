// CFlatDictionaryWriter: makes a flat dictionary file (a main dictionary
// "IDD" or a companion index "IID") in exactly the layout that
// CFlatDictionaryFile reads (FlatDictionaryFormat.h). Entries are given in
// key order with their record bytes, or, for a main dictionary, as entry
// words that a CDict700RecordStore encodes; Build lays out the header, the
// three index levels, the front-coded key blocks and the records, and
// Write puts the image in a file.
//
// What it promises: the blocks hold N entries each (N chosen as the
// smallest that can address the entries, at least 16, unless set), the
// entries after the last are filler with all-0xFF keys that point at the
// last record, and a main dictionary's records are nibble-coded with a
// table of the 30 bytes most frequent in its records (ties to the smaller
// byte), the record's final zero coded in one nibble. An empty dictionary
// gets one filler block and one filler record (an entry without readings,
// or a single zero byte).
//
// What it refuses, with a status and a message that names the entry by
// number and key (Windows-1252 text, for the caller to show):
//   43 TBL_BAD_WRITE_PARAMETERS: an empty key, one over 40 bytes or one
//      beginning with 0xFF (the filler byte); a record that is empty, over
//      16384 bytes, does not end in a zero byte or (companion index) holds
//      a zero byte before its end; an entry its record store cannot encode;
//      a description over 41 bytes, an abbreviation list over 2999 bytes or
//      holding a zero byte; a block size above 255.
//   45 TBL_BAD_ADDKEY_PARAMETERS: a key that sorts before the one before it.
//   44 TBL_KEY_ALREADY_EXISTS: a key equal to the one before it, unless
//      equal keys are allowed (the reader treats them as one place).
//   46 TBL_INDEX_FULL: more entries than N cubed (N at most 255), record
//      offsets past 24 bits, a companion block whose records span more than
//      64 KB, or a file past 2 GB.
//   8 TBL_CANT_CREATE, 29 TBL_WRITE_ERROR: the file.
// The first refusal sticks: later calls do nothing and answer false.
//
// Holds every entry in memory until it is destroyed. Not copyable.
#pragma once

#include <cstdint>
#include <vector>

#include "base/strings/BlockDyn.h"
#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"
#include "storage/records/DictRecordStore.h"
#include "storage/flat/FlatDictionaryFormat.h"

class CFlatDictionaryWriter {
 public:
  // The smallest block size the writer chooses by itself: smaller blocks
  // front-code keys worse and gain nothing in speed.
  static constexpr uint32_t kMinChosenBlockSize = 16;

  explicit CFlatDictionaryWriter(EFlatRecordKind kind);
  CFlatDictionaryWriter(const CFlatDictionaryWriter&) = delete;
  CFlatDictionaryWriter& operator=(const CFlatDictionaryWriter&) = delete;

  // Settings; each answers false (status set) for a value the file cannot
  // hold.
  [[nodiscard]] bool SetDescription(const CRefString& description);
  // '|'-separated headwords.
  [[nodiscard]] bool SetAbbreviations(const CRefString& abbreviations);
  // N; 0 lets Build choose.
  [[nodiscard]] bool SetBlockSize(uint32_t blockSize);
  void SetAllowEqualKeys(bool allow) { allowEqualKeys_ = allow; }

  // The next entry: its key and its record bytes (copied).
  [[nodiscard]] bool Add(const CRefString& key, const uint8_t* record, uint32_t length);
  // A main dictionary's entry: the store encodes the entry word's record
  // and makes its key. The store's status is taken.
  [[nodiscard]] bool AddEntry(CDict700RecordStore& store, const CEntryWordHandle& entry);

  // The whole file image.
  [[nodiscard]] bool Build(CBlockDyn& image);
  // Builds and writes the file (created or truncated) by directory role.
  [[nodiscard]] bool Write(int role, const CRefString& name);

  int32_t GetStatus() const { return status_; }
  // The refusal in words; empty while the status is 0.
  const CRefString& GetMessage() const { return message_; }
  uint32_t GetEntryCount() const { return static_cast<uint32_t>(entries_.size()); }
  // N as the last Build chose it.
  uint32_t GetBuiltBlockSize() const { return builtBlockSize_; }

 private:
  struct SEntry {
    uint32_t keyOffset;
    uint32_t keyLength;
    uint32_t recordOffset;
    uint32_t recordLength;
  };
  // A key as bytes.
  struct SKey {
    const uint8_t* data;
    uint32_t length;
  };

  bool Refuse(int32_t status, const CRefString& message);
  // "entry <number> "<key>": " for messages about the entry to come.
  CRefString NameNext(const CRefString& key) const;
  SKey KeyOf(uint32_t index) const;
  [[nodiscard]] bool CheckRecord(const CRefString& key, const uint8_t* record, uint32_t length);

  // Build, step by step, into the image bytes.
  [[nodiscard]] bool ChooseBlockSize(uint32_t& blockSize);
  void BuildCodeTable(uint8_t* table) const;
  [[nodiscard]] bool BuildRecords(const uint8_t* table, std::vector<uint8_t>& area,
                                  std::vector<uint32_t>& offsets);
  [[nodiscard]] bool BuildKeyBlocks(uint32_t blockSize, const std::vector<uint32_t>& offsets,
                                    std::vector<uint8_t>& area,
                                    std::vector<uint32_t>& blockOffsets);
  void WriteHeader(uint8_t* out, uint32_t blockSize, uint32_t level2Blocks, uint32_t level3Size,
                   const uint8_t* table) const;
  void WriteIndexKey(uint8_t* out, uint32_t block, uint32_t blockSize) const;

  EFlatRecordKind kind_;
  int32_t status_ = 0;
  CRefString message_;
  CRefString description_;
  CRefString abbreviations_;
  uint32_t blockSize_ = 0;
  uint32_t builtBlockSize_ = 0;
  bool allowEqualKeys_ = false;
  std::vector<SEntry> entries_;
  std::vector<uint8_t> keys_;
  std::vector<uint8_t> records_;
};
