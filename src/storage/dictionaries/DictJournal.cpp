#include "storage/dictionaries/DictJournal.h"

#include <new>

#include "platform/Clock.h"
#include "storage/TableStatus.h"

namespace {

// Stamps count from this many ticks after 1601, so that they are the ones
// journals have always carried.
constexpr uint64_t kStampOrigin = 1196026560;

}  // namespace

CJournalRecordStore::~CJournalRecordStore() { keyText_.SetNull(); }

CDictJournalStore::CDictJournalStore(const CRefString& basePath, int32_t language,
                                     int32_t otherLanguage)
    : codec_(language, otherLanguage), basePath_(basePath), clock_(&GetLocalFileTime) {
  if (!ShouldFailAllocation(kJournalFileAllocations)) {
    file_ = new (std::nothrow)
        CCtreeKeyedFile(Name(".CJS"), Name(".CJD"), Name(".CJI"), &codec_);
  }
  if (file_ == nullptr) return;
  status_ = file_->TakeStatus();
  // No journal yet: the first entry creates it.
  if (status_ == TBL_FILE_NOT_FOUND) status_ = 0;
}

CDictJournalStore::~CDictJournalStore() { delete file_; }

CRefString CDictJournalStore::Name(const char* extension) const {
  return CRefString::ConcatText(basePath_, extension);
}

uint32_t CDictJournalStore::MakeStamp(uint64_t localFileTime) {
  // Unsigned arithmetic wraps like the count it stands for; only the low
  // 32 bits are kept.
  return static_cast<uint32_t>((localFileTime - kStampOrigin) & 0xFFFFFFFFu);
}

CRefString CDictJournalStore::MakeJournalKey(const CRefString& keyText, uint64_t localFileTime) {
  const uint32_t length =
      keyText.GetLength() < kKeyTextWidth ? keyText.GetLength() : kKeyTextWidth;
  char key[kKeyTextWidth + kStampWidth];
  for (uint32_t i = 0; i < length; ++i) key[i] = keyText.GetAt(i);
  // The stamp in decimal, right-aligned in its field, blanks on the left.
  char* const stamp = key + length;
  uint32_t value = MakeStamp(localFileTime);
  for (uint32_t i = kStampWidth; i > 0; --i) {
    if (value == 0 && i != kStampWidth) {
      stamp[i - 1] = ' ';
      continue;
    }
    stamp[i - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return CRefString::FromBytes(key, length + kStampWidth);
}

bool CDictJournalStore::AddEntry(const CEntryWordHandle& entry) {
  codec_.SetValue(&entry);
  codec_.SetKey(MakeJournalKey(entry.GetEntryKey(), clock_()));
  status_ = 0;
  if (file_ == nullptr) {
    status_ = TBL_MEMORY;
    return false;
  }
  if (!file_->IsOpen()) {
    file_->Create(Name(".CJS"), Name(".CJD"), Name(".CJI"), false);
    status_ = file_->TakeStatus();
    if (status_ != 0) return false;
  }
  if (!file_->LockFileForChange()) {
    status_ = file_->TakeStatus();
    return false;
  }
  file_->WriteRecord();
  // The unlock commits the write, so only a clean unlock means it is kept.
  file_->UnlockFile();
  status_ = file_->TakeStatus();
  return status_ == 0;
}
