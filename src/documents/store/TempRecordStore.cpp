/*
 * Writing puts a record's bytes at the end of the data file, in pieces if it is long, and then
 * appends an entry for each piece to the index. Reading uses a cursor per chain in the index and a
 * byte offset per chain in the store: Rewind sets both to the start, Read copies without moving
 * them, and Advance moves them. Appending puts the chain's cursor behind the new entry, so a chain
 * must be rewound before it is read back. The first error stays in the status.
 */
#include "documents/store/TempRecordStore.h"

#include <cstring>
#include <string>

#include "base/strings/ByteCoding.h"
#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "base/files/Stream.h"
#include "documents/mdf/MdfStatus.h"
#include "documents/store/TempNames.h"

namespace {

constexpr uint32_t kEntrySize = 8;
constexpr uint32_t kWindowEntries = 64;
// Positions are passed to Seek as int32_t, so the data may not grow past what that type can hold.
constexpr uint32_t kMaxDataSize = 0x7FFFFFFF;

// Creates the next free "SIDX" file in the directory and opens it.
CWin32File* CreateTempFile(const CRefString& directory, CRefString& name, int32_t& status) {
  CRefString base = CRefString::ConcatText(directory, "SIDX");
  // Both files use this base, and the second gets the next free number, such as SIDX1.$$$ after
  // SIDX0.$$$.
  if (directory.IsEmpty() || !CreateFreeTempFile(base, name)) {
    status = kMdfStatusTempFile;
    return nullptr;
  }
  // The file exists by now, so name stays set even when opening fails and the destructor still
  // deletes it.
  CWin32File* file = OpenFileForUpdateByRole(kRoleTemporary, name);
  if (file == nullptr) status = kMdfStatusTempFile;
  else if (file->HasError()) status = file->GetError();
  return file;
}

void RemoveCreated(std::unique_ptr<CWin32File>& file, const CRefString& name) {
  file.reset();
  if (!name.IsEmpty()) (void)DeleteFileByRole(kRoleTemporary, name);
}

}  // namespace

CTempBlockFile::CTempBlockFile(const CRefString& directory) {
  file_.reset(CreateTempFile(directory, name_, status_));
}

CTempBlockFile::~CTempBlockFile() { RemoveCreated(file_, name_); }

void CTempBlockFile::TakeFileError() {
  if (status_ == 0 && file_ != nullptr && file_->HasError()) status_ = file_->GetError();
}

bool CTempBlockFile::WriteBack() {
  if (!modified_) return true;
  // A window near the end is only partly filled: with first_ 64 and count_ 100 this writes 36
  // entries, 288 bytes, at byte 512.
  const uint32_t entries = count_ - first_ < kWindowEntries ? count_ - first_ : kWindowEntries;
  if (!file_->Seek(static_cast<int32_t>(first_ * kEntrySize)) ||
      !file_->Write(window_, entries * kEntrySize)) {
    TakeFileError();
    return false;
  }
  modified_ = false;
  return true;
}

bool CTempBlockFile::Load(uint32_t first) {
  if (status_ != 0 || !WriteBack()) return false;
  // Near the end of the file the read may give fewer than 512 bytes; the rest is then zero, not
  // left over from the old window.
  std::memset(window_, 0, sizeof window_);
  uint32_t got = 0;
  if (!file_->Seek(static_cast<int32_t>(first * kEntrySize)) ||
      !file_->ReadSome(window_, sizeof window_, got)) {
    TakeFileError();
    return false;
  }
  first_ = first;
  return true;
}

bool CTempBlockFile::Append(const SEntry& entry) {
  if (status_ != 0 || entry.chain >= kTempStoreChains || count_ >= kTempStoreMaxRecords) return false;
  if (count_ < first_ || count_ >= first_ + kWindowEntries) {
    if (!Load(count_)) return false;
  }
  uint8_t* slot = window_ + (count_ - first_) * kEntrySize;
  PutUInt16Unchecked(slot, entry.chain);
  PutUInt16Unchecked(slot + 2, entry.length);
  PutUInt32Unchecked(slot + 4, entry.position);
  modified_ = true;
  ++count_;
  cursor_[entry.chain] = count_;
  return true;
}

bool CTempBlockFile::Get(uint32_t n, SEntry& entry) {
  if (status_ != 0 || n >= count_) return false;
  // A window starts at the entry asked for, not at a multiple of 64: a miss on entry 10 loads 10
  // to 73. Entries not yet written back are answered from the window.
  if (n < first_ || n >= first_ + kWindowEntries) {
    if (!Load(n)) return false;
  }
  const uint8_t* slot = window_ + (n - first_) * kEntrySize;
  entry.chain = GetUInt16Unchecked(slot);
  entry.length = GetUInt16Unchecked(slot + 2);
  entry.position = GetUInt32Unchecked(slot + 4);
  return true;
}

bool CTempBlockFile::Rewind(uint16_t chain) {
  if (chain >= kTempStoreChains) return false;
  cursor_[chain] = 0;
  SEntry entry;
  // SeekNext starts with the entry after the cursor, so entry 0 has to be tested here.
  if (Get(0, entry) && entry.chain == chain) return true;
  return SeekNext(chain);
}

bool CTempBlockFile::SeekNext(uint16_t chain) {
  if (chain >= kTempStoreChains || cursor_[chain] >= count_) return false;
  SEntry entry;
  while (++cursor_[chain] < count_) {
    if (!Get(cursor_[chain], entry)) return false;
    if (entry.chain == chain) return true;
  }
  return true;
}

bool CTempBlockFile::Current(uint16_t chain, SEntry& entry) {
  // A chain never rewound has its cursor on entry 0, which may be another
  // chain's record: only an entry of this chain is current.
  return chain < kTempStoreChains && cursor_[chain] < count_ && Get(cursor_[chain], entry) &&
         entry.chain == chain;
}

CTempRecordStore::CTempRecordStore() : directory_(MakePrivateTempDirectory()) {
  index_ = std::make_unique<CTempBlockFile>(directory_);
  status_ = index_->GetStatus();
  if (status_ == 0) data_.reset(CreateTempFile(directory_, dataName_, status_));
  if (status_ == 0 && directory_.IsEmpty()) status_ = kMdfStatusTempFile;
}

// Both files have to be gone before their directory is removed.
CTempRecordStore::~CTempRecordStore() {
  index_.reset();
  RemoveCreated(data_, dataName_);
  RemovePrivateTempDirectory(directory_);
}

const CRefString& CTempRecordStore::GetIndexFileName() const { return index_->GetFileName(); }

void CTempRecordStore::TakeFileError() {
  if (status_ == 0 && data_ != nullptr && data_->HasError()) status_ = data_->GetError();
  if (status_ == 0 && index_->GetStatus() != 0) status_ = index_->GetStatus();
}

bool CTempRecordStore::WriteOne(uint16_t chain, uint32_t length, const uint8_t* bytes) {
  if (index_->GetCount() >= kTempStoreMaxRecords) {
    status_ = kMdfStatusOutOfRoom;
    return false;
  }
  // The data goes first: an entry is only written for bytes that are there.
  if (!data_->Seek(static_cast<int32_t>(dataSize_)) || !data_->Write(bytes, length)) {
    TakeFileError();
    if (status_ == 0) status_ = kMdfStatusWriteFailed;
    return false;
  }
  const CTempBlockFile::SEntry entry{chain, static_cast<uint16_t>(length), dataSize_};
  if (!index_->Append(entry)) {
    TakeFileError();
    if (status_ == 0) status_ = kMdfStatusOutOfRoom;
    return false;
  }
  dataSize_ += length;
  return true;
}

bool CTempRecordStore::Write(uint16_t chain, uint32_t length, const void* bytes) {
  if (status_ != 0 || data_ == nullptr || bytes == nullptr || length == 0 ||
      chain >= kTempStoreChains) {
    return false;
  }
  // Room for the whole record is checked before its first piece is written, so a refusal leaves no
  // part of it. The first test also keeps the rounding sum in range. 150,000 bytes need 3 entries:
  // 65,535, 65,535 and 18,930.
  if (length > kMaxDataSize - dataSize_ ||
      index_->GetCount() + (length + kTempStoreMaxRecordLength - 1) / kTempStoreMaxRecordLength >
          kTempStoreMaxRecords) {
    status_ = kMdfStatusOutOfRoom;
    return false;
  }
  const uint8_t* at = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    const uint32_t piece = length < kTempStoreMaxRecordLength ? length : kTempStoreMaxRecordLength;
    if (!WriteOne(chain, piece, at)) return false;
    at += piece;
    length -= piece;
  }
  return true;
}

// True does not mean that there is a record: for a chain without any, Read then answers false and
// Remaining 0.
bool CTempRecordStore::Rewind(uint16_t chain) {
  if (status_ != 0 || chain >= kTempStoreChains) return false;
  readOffset_[chain] = 0;
  (void)index_->Rewind(chain);
  return true;
}

uint32_t CTempRecordStore::Remaining(uint16_t chain) {
  CTempBlockFile::SEntry entry;
  if (status_ != 0 || !index_->Current(chain, entry)) return 0;
  return entry.length > readOffset_[chain] ? entry.length - readOffset_[chain] : 0;
}

bool CTempRecordStore::Read(uint16_t chain, void* buffer, uint32_t maximum) {
  CTempBlockFile::SEntry entry;
  if (status_ != 0 || !index_->Current(chain, entry)) {
    TakeFileError();
    return false;
  }
  // The offset stays below the length because Advance leaves a record once it is used up. With
  // length 10, offset 4 and maximum 20, 6 bytes are copied; the caller learns the count from
  // Remaining.
  uint32_t n = entry.length - readOffset_[chain];
  if (n > maximum) n = maximum;
  if (n == 0) return true;
  if (!data_->Seek(static_cast<int32_t>(entry.position + readOffset_[chain])) ||
      !data_->Read(buffer, n)) {
    TakeFileError();
    return false;
  }
  return true;
}

bool CTempRecordStore::Advance(uint16_t chain, uint32_t n) {
  if (status_ != 0 || chain >= kTempStoreChains) return false;
  // Zero, or at least what is left, means the next record, and an excess is not carried over. With
  // 6 bytes left, 5 stays in the record and 6 leaves it.
  if (n != 0 && n < Remaining(chain)) {
    readOffset_[chain] += n;
    return true;
  }
  readOffset_[chain] = 0;
  return index_->SeekNext(chain);
}
