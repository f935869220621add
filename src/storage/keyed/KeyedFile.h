// CKeyedFile: the storage unit under every dictionary and rule base. One
// set of files holds variable-length records, each under one key, and a
// list of header resources; the set is bound for life to one record codec,
// which is also the set's current record.
//
// This is the abstract interface with its 27 virtual operations in slot
// order, and the rules that every implementation shares:
// - Keys are fixed fields of 40 bytes (CKeyField): a key text is cut after
//   its 40th byte and padded with blanks; keys order by unsigned bytes,
//   never through a locale or a multi-byte encoding. Callers see a key with
//   its leading and trailing blanks removed.
// - Positioning (the finds and GetKeyAtPosition) runs on the index
//   searches an implementation supplies, and walks from a key buffer that
//   survives between calls.
// - The file lock nests: only the outermost LockFile and UnlockFile reach
//   the implementation. A refused lock always answers false.
// - Every operation reports through one status word holding a TBL code;
//   callers take it (read it and reset it to 0) after each call. Finds,
//   reads, writes, deletes and GetKeyAtPosition clear it first; the lock
//   operations do not.
//
// A keyed file owns its files, so copying is deleted. The codec is not
// owned: it lives in the file's owner and outlives the file.
#pragma once

#include <compare>
#include <cstdint>
#include <cstring>

#include "base/strings/RefString.h"
#include "storage/LookUpGeneration.h"
#include "storage/keyed/FileResource.h"
#include "storage/keyed/RecordCodec.h"

// A key as the index holds it: exactly 40 bytes, blank-padded, with a NUL
// behind them. A value; ordered by unsigned byte comparison.
class CKeyField {
 public:
  static constexpr uint32_t kWidth = 40;

  // All blanks: the key of the empty text.
  CKeyField() { Set(CRefString()); }
  explicit CKeyField(const CRefString& text) { Set(text); }

  // The first 40 bytes of the text, blanks behind them.
  void Set(const CRefString& text);
  // REQUIRES: bytes points at kWidth readable bytes.
  void SetBytes(const uint8_t* bytes) { std::memcpy(bytes_, bytes, kWidth); }

  // kWidth bytes followed by a NUL.
  const uint8_t* GetBytes() const { return bytes_; }
  // The whole field as text, blanks included.
  CRefString ToText() const;
  // The field without leading and trailing blanks.
  CRefString ToTrimmedText() const;

  // Unsigned byte order (memcmp compares bytes as unsigned char).
  friend std::strong_ordering operator<=>(const CKeyField& left, const CKeyField& right) {
    const int order = std::memcmp(left.bytes_, right.bytes_, kWidth);
    return order < 0 ? std::strong_ordering::less
                     : order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }
  friend bool operator==(const CKeyField& left, const CKeyField& right) {
    return std::memcmp(left.bytes_, right.bytes_, kWidth) == 0;
  }

 private:
  uint8_t bytes_[kWidth + 1];
};

// A text without its leading and trailing blanks.
CRefString TrimBlanks(const CRefString& text);

// The index searches an implementation answers.
enum class EKeySearch {
  kEqual,          // the key equal to the target
  kLastNotAbove,   // the last key not above the target
  kFirstNotBelow,  // the first key not below the target
  kFirstAbove,     // the first key above the target
  kLastBelow,      // the last key below the target
  kFirst,          // the lowest key (no target)
  kLast,           // the highest key (no target)
};

class CKeyedFile {
 public:
  // REQUIRES: codec outlives the file. The resources are copied into the
  // file's own list; a copy that runs out of memory leaves status 15.
  explicit CKeyedFile(CRecordCodec* codec,
                      const CFileResourceList& resources = CFileResourceList::Empty());
  CKeyedFile(const CKeyedFile&) = delete;
  CKeyedFile& operator=(const CKeyedFile&) = delete;

  // Virtual operations, in slot order.
  // 0: an implementation closes an open set in its own destructor.
  virtual ~CKeyedFile();
  // 1: serves nothing; answers the empty text.
  virtual CRefString ReservedText();
  // 2: the number of keys in the index.
  virtual int32_t GetRecordCount() = 0;
  // 3, 4: the name under which the set was opened.
  virtual void SetFileName(const CRefString& name);
  virtual CRefString GetFileName();
  // 5: takes the file lock, nested. False when the lock is refused, with
  // the refusal's code in the status (replacing a pending one: the caller
  // stops because of this refusal).
  virtual bool LockFile();
  // The file lock for a read: as LockFile, but while another data manager
  // (another process) holds the lock for a request of its own, it waits up
  // to kReadLockWaitMs and tries again. Every reader holds the lock only
  // for one request, so processes that read at the same moment meet on
  // it: a refusal there means "a moment later", never "not found". Not in
  // the slot table.
  bool LockFileForReading() { return LockFileWithin(kReadLockWaitMs); }
  static constexpr int kReadLockWaitMs = 2000;
  // The file lock for a change: as LockFileForReading, with the same bound.
  // Another process holds the file lock only while it commits a change, so
  // a change that meets it goes on once that commit is in; record locks,
  // which an editor holds for as long as it edits, are not waited for.
  bool LockFileForChange() { return LockFileWithin(kReadLockWaitMs); }
  // LockFile, tried again while another data manager holds the lock, for
  // at most timeoutMs.
  bool LockFileWithin(int timeoutMs);
  // 6: leaves one nesting level; frees the lock at the outermost level.
  // Unlocking at depth 0 reports 34 unless a status is pending.
  virtual void UnlockFile();
  // 7: creates the set and writes every header resource of the list.
  virtual bool Create(const CRefString& superfileName, const CRefString& dataName,
                      const CRefString& indexName, bool keyTypeFlag) = 0;
  // 8: reads the record at the current position into the codec and decodes
  // it; the current key becomes the codec's key.
  virtual void ReadCurrent() = 0;
  // 9: reads the current record again and takes a record lock on it.
  virtual void LockRecord() = 0;
  // 10: frees the lock on the current record (every record lock of the
  // data file when that fails).
  virtual void UnlockRecord() = 0;
  // 11: serves nothing; does nothing.
  virtual void ReservedAction();
  // 12: under the file lock, stores the codec's value under the codec's
  // key, replacing a record of that key.
  virtual void WriteRecord() = 0;
  // 13: under the file lock, deletes the record at the current position
  // and the codec's key.
  virtual void DeleteRecord() = 0;
  // 14: serves nothing; answers 0.
  virtual int32_t ReservedCount();
  // 15: positions at the last key not above the text; when every key is
  // above it, at the first key. None at all: 2, position kept.
  virtual void FindAtOrBefore(const CRefString& text);
  // 16: positions at the key equal to the text. None: 3, position 0.
  virtual void FindExact(const CRefString& text);
  // 17: the first key above the key buffer. None: 2, buffer restored.
  virtual void FindNext();
  // 18: the last key below the key buffer. None: 4, buffer restored.
  virtual void FindPrevious();
  // 19, 20: the lowest or highest key. An empty index: 3, position 0.
  virtual void FindFirst();
  virtual void FindLast();
  // 21: serves nothing; answers 0.
  virtual int32_t ReservedNumber();
  // 22: the whole 40-byte key at position × 100 / record count percent of
  // the index, blanks included. None, no keys, or a place outside 0 to
  // 100 percent: 3 and the empty text. Moves neither the position, the
  // current key nor the key buffer.
  virtual CRefString GetKeyAtPosition(int32_t position);
  // 23, 24: serve nothing; answer false.
  virtual bool ReservedTest(int32_t first, int32_t second);
  virtual bool ReservedFlag();
  // 25: the set could only be opened for reading.
  virtual bool IsReadOnly() const;
  // 26: rewrites one header resource in the file; base: false.
  virtual bool UpdateResource(CFileResource resource);

  // Status: the TBL code of the last operation.
  int32_t GetStatus() const { return status_; }
  // Answers the status and resets it to 0.
  int32_t TakeStatus() {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }

  // The value of the first resource of that type, or the absent text.
  CRefString FindResourceValue(int32_t type) const;
  const CFileResourceList& GetResources() const { return resources_; }

  bool IsOpen() const { return open_; }
  // Address of the current record; 0 means none.
  uint32_t GetCurrentPosition() const { return position_; }
  // Key of the current record, without leading and trailing blanks.
  const CRefString& GetCurrentKey() const { return currentKey_; }
  int32_t GetLockDepth() const { return lockDepth_; }
  // The raw answer of the implementation's last call to its store.
  int32_t GetLastAnswer() const { return lastAnswer_; }

 protected:
  // What an implementation supplies to the shared rules.
  // Searches the index; answers the record address of the key found, which
  // is copied to `found`, or 0 when there is none. kFirst and kLast ignore
  // the target.
  virtual uint32_t SearchIndex(EKeySearch search, const CKeyField& target, CKeyField& found) = 0;
  // The key at that percentage (0 to 100) of the index's keys; its record
  // address, or 0 when there is none.
  virtual uint32_t FindKeyAtPercentage(int32_t percentage, CKeyField& found) = 0;
  // Takes or frees the data file's lock: 0 when done, otherwise the TBL
  // code of the refusal (35 held elsewhere, 33 internal, 34 not held).
  virtual int32_t AcquireFileLock() = 0;
  virtual int32_t ReleaseFileLock() = 0;

  // Status setters: SetStatus overwrites; Fail keeps a pending failure.
  void SetStatus(int32_t status) { status_ = status; }
  void Fail(int32_t status) {
    if (status_ == 0) status_ = status;
  }

  CRecordCodec* GetCodec() const { return codec_; }
  CFileResourceList& Resources() { return resources_; }
  void SetOpen(bool open) {
    // Whether a set is open decides whether its table has to be asked.
    if (open != open_) lookup_generation::Advance();
    open_ = open;
  }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  void SetLastAnswer(int32_t answer) { lastAnswer_ = answer; }
  // Resets the lock depth when an implementation closes its files.
  void ResetLockDepth() { lockDepth_ = 0; }
  void SetCurrentPosition(uint32_t position) { position_ = position; }
  // Stores the key without its leading and trailing blanks.
  void SetCurrentKey(const CRefString& key) { currentKey_ = TrimBlanks(key); }
  // The key of the last search, write or delete; walks start from it.
  const CKeyField& GetKeyBuffer() const { return keyBuffer_; }
  void SetKeyBuffer(const CRefString& text) { keyBuffer_.Set(text); }
  void SetKeyField(const CKeyField& key) { keyBuffer_ = key; }

 private:
  // One step of FindNext or FindPrevious: the search from the key buffer,
  // with `notFound` when it finds nothing.
  void Walk(EKeySearch search, int32_t notFound);
  // FindFirst or FindLast.
  void FindEnd(EKeySearch search);
  // Makes the found key current at the address.
  void TakeFound(uint32_t address, const CKeyField& found);

  int32_t status_ = 0;
  uint32_t position_ = 0;
  CRefString currentKey_;
  CRecordCodec* codec_;
  CRefString fileName_;
  bool open_ = false;
  int32_t lockDepth_ = 0;
  int32_t lastAnswer_ = 0;
  bool readOnly_ = false;
  CFileResourceList resources_;
  CKeyField keyBuffer_;
};
