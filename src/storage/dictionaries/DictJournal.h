// The dictionary journal: a keyed-file set beside a dictionary into which
// the dictionary copies an entry each time it is about to replace or delete
// it. Written only; nothing reads it back.
//
// A journal record is the dictionary record of the entry (CDictRecordStore)
// under its own key: the entry's key text cut to 29 characters, then a
// 10-character stamp, the low 32 bits of the local time in 100-ns ticks
// (counted in whole milliseconds, in 64-bit integers), right-aligned and
// padded with blanks. Entries journalled in different milliseconds thus
// stand side by side; two of one key text within one millisecond (or a
// multiple of 2^28 milliseconds apart) share a key, and the later replaces
// the earlier.
//
// The set is base.CJS with the members base.CJS!base.CJD and
// base.CJS!base.CJI, or the plain files base.CJD and base.CJI when those
// exist; it has no header resources. A journal that does not exist yet is
// created, always as the superfile, by its first entry.
//
// Statuses (TBL codes, taken by the dictionary after construction and after
// each AddEntry): those of opening except 25 (no journal yet), of creating,
// of the file lock and of writing; 15 when the keyed file could not be
// allocated. The journal owns its keyed file and codec; not copyable.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/strings/RefString.h"
#include "base/core/Status.h"
#include "model/words/WordHandle.h"
#include "storage/records/DictRecordStore.h"
#include "storage/keyed/CtreeKeyedFile.h"

// The dictionary codec under a key the journal gives it: MakeKey answers
// the stored key text, whatever the entry.
class CJournalRecordStore : public CDictRecordStore {
 public:
  CJournalRecordStore(int32_t language, int32_t otherLanguage)
      : CDictRecordStore(language, otherLanguage) {}
  ~CJournalRecordStore() override;

  void MakeKey(CRefString& key) override { key = keyText_; }
  void SetKey(const CRefString& key) override { keyText_ = key; }

 private:
  CRefString keyText_;
};

// Where a journal store allocates its file, for the allocation seam.
inline constexpr CAllocationSite kJournalFileAllocations{"journal files"};

class CDictJournalStore {
 public:
  // Characters of the entry's key text a journal key keeps, and the width
  // of the stamp behind them.
  static constexpr uint32_t kKeyTextWidth = 29;
  static constexpr uint32_t kStampWidth = 10;

  // The local time in 100-ns ticks since 1601, in whole milliseconds.
  using LocalTimeSource = uint64_t (*)();

  // basePath: the dictionary's directory and base name, no extension.
  // Opens the journal when it exists.
  CDictJournalStore(const CRefString& basePath, int32_t language, int32_t otherLanguage);
  ~CDictJournalStore();
  CDictJournalStore(const CDictJournalStore&) = delete;
  CDictJournalStore& operator=(const CDictJournalStore&) = delete;

  // Writes one journal record of the entry (creating the journal first
  // when needed); true when it was written.
  bool AddEntry(const CEntryWordHandle& entry);

  int32_t GetStatus() const { return status_; }
  int32_t TakeStatus() {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }
  bool IsOpen() const { return file_ != nullptr && file_->IsOpen(); }

  // The key of a journal record: the key text's first 29 characters and the
  // stamp of that local time.
  static CRefString MakeJournalKey(const CRefString& keyText, uint64_t localFileTime);
  // The stamp: the low 32 bits of the tick count, from the journals' origin.
  static uint32_t MakeStamp(uint64_t localFileTime);

  // Test seams: the clock the stamps come from, and failures of the keyed
  // file's allocation.
  void SetClock(LocalTimeSource clock) { clock_ = clock; }

 private:
  CRefString Name(const char* extension) const;

  int32_t status_ = 0;
  CCtreeKeyedFile* file_ = nullptr;
  CJournalRecordStore codec_;
  CRefString basePath_;
  LocalTimeSource clock_;
};
