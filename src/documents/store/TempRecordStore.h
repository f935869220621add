// CTempRecordStore: records kept outside memory in two temporary files - a
// data file holding the records back to back and an index file of 8-byte
// entries (chain 16-bit, length 16-bit, position 32-bit, little-endian)
// kept in memory one 64-entry window at a time. Records are appended whole
// to one of kTempStoreChains chains and read back in pieces of any size.
//
// The files live in a directory the store makes for itself inside the
// temporary directory; they are created exclusively and removed, with the
// directory, by the destructor. A record longer than 65,535 bytes is kept
// as consecutive records of its chain, so readers that stream a chain see
// every byte. Refusals: a chain number outside 0..31 (false, no change), a
// record past kTempStoreMaxRecords entries or past a 2 GB data file
// (status kMdfStatusOutOfRoom). Once the store has a status every
// operation answers false or 0 and changes nothing. Owns files: no copies.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"

class CWin32File;

inline constexpr uint32_t kTempStoreChains = 32;
inline constexpr uint32_t kTempStoreMaxRecords = 65535;
inline constexpr uint32_t kTempStoreMaxRecordLength = 65535;

// The index file: entries in windows of 64, one read cursor per chain.
class CTempBlockFile {
 public:
  struct SEntry {
    uint16_t chain = 0;
    uint16_t length = 0;
    uint32_t position = 0;
  };

  explicit CTempBlockFile(const CRefString& directory);
  ~CTempBlockFile();
  CTempBlockFile(const CTempBlockFile&) = delete;
  CTempBlockFile& operator=(const CTempBlockFile&) = delete;

  int32_t GetStatus() const { return status_; }
  uint32_t GetCount() const { return count_; }
  const CRefString& GetFileName() const { return name_; }

  // REQUIRES: chain below kTempStoreChains, count below kTempStoreMaxRecords.
  bool Append(const SEntry& entry);
  bool Get(uint32_t n, SEntry& entry);
  // Positions the chain at its first record; false when it has none.
  bool Rewind(uint16_t chain);
  // Moves the chain to its next record; false at the end.
  bool SeekNext(uint16_t chain);
  // The entry at the chain's cursor; false when the chain has run out.
  bool Current(uint16_t chain, SEntry& entry);

 private:
  bool Load(uint32_t first);
  bool WriteBack();
  void TakeFileError();

  int32_t status_ = 0;
  CRefString name_;
  std::unique_ptr<CWin32File> file_;
  uint8_t window_[512] = {};
  uint32_t first_ = 0;
  uint32_t count_ = 0;
  bool modified_ = false;
  uint32_t cursor_[kTempStoreChains] = {};
};

class CTempRecordStore {
 public:
  CTempRecordStore();
  ~CTempRecordStore();
  CTempRecordStore(const CTempRecordStore&) = delete;
  CTempRecordStore& operator=(const CTempRecordStore&) = delete;

  int32_t GetStatus() const { return status_; }
  const CRefString& GetDirectory() const { return directory_; }
  const CRefString& GetDataFileName() const { return dataName_; }
  const CRefString& GetIndexFileName() const;

  // The next chain number (counting on past the last usable one, which
  // Write and Rewind then refuse).
  uint16_t NewChain() { return chainCount_++; }
  [[nodiscard]] bool Write(uint16_t chain, uint32_t length, const void* bytes);
  bool Rewind(uint16_t chain);
  // Copies up to `maximum` unread bytes of the current record (no
  // terminator); false when the chain has no current record.
  [[nodiscard]] bool Read(uint16_t chain, void* buffer, uint32_t maximum);
  uint32_t Remaining(uint16_t chain);
  bool Advance(uint16_t chain, uint32_t n);

 private:
  bool WriteOne(uint16_t chain, uint32_t length, const uint8_t* bytes);
  void TakeFileError();

  int32_t status_ = 0;
  CRefString directory_;
  std::unique_ptr<CTempBlockFile> index_;
  uint16_t chainCount_ = 0;
  uint32_t dataSize_ = 0;
  uint32_t readOffset_[kTempStoreChains] = {};
  CRefString dataName_;
  std::unique_ptr<CWin32File> data_;
};
