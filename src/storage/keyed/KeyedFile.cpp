/*
 * Turns key texts into fixed, blank-padded fields and keeps the cursor, nested lock and status
 * word that a set's implementation builds on. A find puts its text in the key buffer and hands a
 * copy to the implementation's SearchIndex; a hit goes through TakeFound, which moves position,
 * key buffer and current key together. Walks start from that buffer, so each find sets the
 * starting point of the next step. On a closed set the finds report a miss without calling
 * SearchIndex.
 */
#include "storage/keyed/KeyedFile.h"

#include <chrono>
#include <thread>

#include "storage/TableStatus.h"

void CKeyField::Set(const CRefString& text) {
  uint32_t length = text.GetLength();
  if (length > kWidth) length = kWidth;
  if (length != 0) std::memcpy(bytes_, text.GetText(), length);
  std::memset(bytes_ + length, ' ', kWidth - length);
  bytes_[kWidth] = 0;
}

CRefString CKeyField::ToText() const {
  return CRefString::FromBytes(reinterpret_cast<const char*>(bytes_), kWidth);
}

// Blanks inside the key stay. For an all-blank field begin runs up to 40, the second loop never
// starts, and the result has length 0.
CRefString CKeyField::ToTrimmedText() const {
  uint32_t begin = 0;
  uint32_t end = kWidth;
  while (begin < end && bytes_[begin] == ' ') ++begin;
  while (end > begin && bytes_[end - 1] == ' ') --end;
  return CRefString::FromBytes(reinterpret_cast<const char*>(bytes_ + begin), end - begin);
}

CRefString TrimBlanks(const CRefString& text) {
  CRefString trimmed(text);
  trimmed.TrimLeft(' ');
  trimmed.TrimRight(' ');
  return trimmed;
}

CKeyedFile::CKeyedFile(CRecordCodec* codec, const CFileResourceList& resources) : codec_(codec) {
  resources_.Assign(resources);
  if (resources_.GetStatus() != 0) status_ = TBL_MEMORY;
}

// The implementation's part is already destroyed here, so its ReleaseFileLock can no longer be
// reached; closing files and freeing locks must happen in the derived destructor.
CKeyedFile::~CKeyedFile() {
  // A set that goes while open closes as far as its table can tell.
  if (open_) lookup_generation::Advance();
}

CRefString CKeyedFile::ReservedText() { return CRefString(); }

void CKeyedFile::SetFileName(const CRefString& name) { fileName_ = name; }

CRefString CKeyedFile::GetFileName() { return fileName_; }

bool CKeyedFile::LockFile() {
  if (lockDepth_ > 0) {
    ++lockDepth_;
    return true;
  }
  const int32_t refusal = AcquireFileLock();
  if (refusal != 0) {
    // Even over a pending status: a caller that went on as if it held the
    // lock would write unguarded and later free a lock it never had.
    status_ = refusal;
    return false;
  }
  lockDepth_ = 1;
  return true;
}

bool CKeyedFile::LockFileWithin(int timeoutMs) {
  // The steady clock keeps the wait bounded even when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!LockFile()) {
    if (status_ != TBL_DATA_ALREADY_LOCKED || std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    // LockFile leaves the status alone when it succeeds, so without this reset a lock won on a
    // later try would still report the earlier refusal.
    status_ = 0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void CKeyedFile::UnlockFile() {
  if (lockDepth_ > 1) {
    --lockDepth_;
    return;
  }
  if (lockDepth_ <= 0) {
    Fail(TBL_DATA_WASNT_LOCKED);
    return;
  }
  // A refused release keeps the depth, so a later UnlockFile can retry. A
  // failure of the guarded work, pending already, is the one to report.
  const int32_t refusal = ReleaseFileLock();
  if (refusal != 0) {
    Fail(refusal);
    return;
  }
  lockDepth_ = 0;
}

void CKeyedFile::ReservedAction() {}

int32_t CKeyedFile::ReservedCount() { return 0; }

// The buffer takes the field untrimmed, because the next walk must compare against the key exactly
// as the index holds it.
void CKeyedFile::TakeFound(uint32_t address, const CKeyField& found) {
  position_ = address;
  keyBuffer_ = found;
  currentKey_ = found.ToTrimmedText();
}

void CKeyedFile::FindAtOrBefore(const CRefString& text) {
  status_ = 0;
  if (!open_) {
    status_ = TBL_ENDOFTABLE;
    return;
  }
  keyBuffer_.Set(text);
  const CKeyField target = keyBuffer_;
  CKeyField found;
  uint32_t address = SearchIndex(EKeySearch::kLastNotAbove, target, found);
  // With keys B and D, the text C lands on B in the first search; A has nothing at or below it, so
  // this second search also gives B.
  if (address == 0) address = SearchIndex(EKeySearch::kFirstNotBelow, target, found);
  if (address != 0) {
    TakeFound(address, found);
    return;
  }
  // Nothing at all: the position stays, and a walk starts from the text.
  currentKey_ = target.ToTrimmedText();
  status_ = TBL_ENDOFTABLE;
}

void CKeyedFile::FindExact(const CRefString& text) {
  status_ = 0;
  if (!open_) {
    status_ = TBL_RECNOTFOUND;
    return;
  }
  keyBuffer_.Set(text);
  const CKeyField target = keyBuffer_;
  CKeyField found;
  const uint32_t address = SearchIndex(EKeySearch::kEqual, target, found);
  if (address != 0) {
    TakeFound(address, found);
    return;
  }
  // The key buffer keeps the text sought, so a FindNext after the miss goes to the first key above
  // it.
  position_ = 0;
  currentKey_ = TrimBlanks(currentKey_);
  status_ = TBL_RECNOTFOUND;
}

void CKeyedFile::Walk(EKeySearch search, int32_t notFound) {
  status_ = 0;
  if (!open_) {
    status_ = notFound;
    return;
  }
  const CKeyField target = keyBuffer_;
  CKeyField found;
  const uint32_t address = SearchIndex(search, target, found);
  if (address != 0) {
    TakeFound(address, found);
    return;
  }
  // Position and current key are untouched by a miss. With keys B and D, a FindNext at D fails and
  // a following FindPrevious gives B.
  keyBuffer_ = target;
  status_ = notFound;
}

void CKeyedFile::FindNext() { Walk(EKeySearch::kFirstAbove, TBL_ENDOFTABLE); }

void CKeyedFile::FindPrevious() { Walk(EKeySearch::kLastBelow, TBL_STARTOFTABLE); }

void CKeyedFile::FindEnd(EKeySearch search) {
  status_ = 0;
  CKeyField found;
  const uint32_t address = open_ ? SearchIndex(search, keyBuffer_, found) : 0;
  if (address != 0) {
    TakeFound(address, found);
    return;
  }
  position_ = 0;
  status_ = TBL_RECNOTFOUND;
}

void CKeyedFile::FindFirst() { FindEnd(EKeySearch::kFirst); }

void CKeyedFile::FindLast() { FindEnd(EKeySearch::kLast); }

int32_t CKeyedFile::ReservedNumber() { return 0; }

CRefString CKeyedFile::GetKeyAtPosition(int32_t position) {
  status_ = 0;
  const int32_t count = open_ ? GetRecordCount() : 0;
  // A negative position is refused outright: truncating division would
  // turn a small one into 0 percent and answer the first key.
  if (count <= 0 || position < 0) {
    status_ = TBL_RECNOTFOUND;
    return CRefString();
  }
  // Widened to 64 bits because position times 100 can overflow 32. The division truncates: with
  // 1000 keys, positions 10 to 19 all become 1 percent.
  const int64_t percentage = static_cast<int64_t>(position) * 100 / count;
  CKeyField found;
  if (percentage > 100 ||
      FindKeyAtPercentage(static_cast<int32_t>(percentage), found) == 0) {
    status_ = TBL_RECNOTFOUND;
    return CRefString();
  }
  return found.ToText();
}

bool CKeyedFile::ReservedTest(int32_t, int32_t) { return false; }

bool CKeyedFile::ReservedFlag() { return false; }

bool CKeyedFile::IsReadOnly() const { return readOnly_; }

bool CKeyedFile::UpdateResource(CFileResource) { return false; }

CRefString CKeyedFile::FindResourceValue(int32_t type) const {
  uint32_t index = 0;
  // The journal and modifiable types share the number 66001, so the type alone cannot tell them
  // apart.
  if (!resources_.FindType(type, index)) return CRefString();
  return resources_.GetAt(index).value;
}
