/*
 * Serves texts by row and column from a table file that stays open between lookups. Load reads
 * fixed-size column records up to one with column 0, which leaves a row count and a list of column
 * offsets. GetText then looks in the cache, and on a miss loads the column's row index, seeks to
 * the text and caches it. One row index is held at a time, so lookups that alternate between
 * columns reread it whenever the cache misses.
 */
#include "base/files/TextTableFile.h"

#include <cassert>
#include <new>

#include "base/strings/ByteCoding.h"
#include "base/files/FileRoles.h"
#include "base/core/NeverDestroyed.h"
#include "base/files/OpenByRole.h"
#include "base/files/Stream.h"
#include "base/files/TextTableWriter.h"

namespace {

constexpr int64_t kMaxPosition = 0x7FFFFFFF;

}  // namespace

// The previous table is dropped before the new file is tried, so a failed load leaves an empty
// table in which GetText finds nothing.
bool CTextTableFile::Load(const CRefString& name) {
  Close();
  readCount_ = 0;
  name_ = name;
  file_ = OpenFileByRole(kRoleProgram, name);
  if (file_ == nullptr) file_ = OpenFileByRole(kRoleShared, name);
  if (file_ == nullptr) return false;

  uint32_t rowCount = 0;
  for (;;) {
    uint8_t record[kTextTableRecordSize];
    if (!ReadBytes(record, kTextTableRecordSize)) break;
    // The first nonzero count wins; the counts in later records are ignored.
    if (rowCount == 0) rowCount = GetUInt16Unchecked(record + 6);
    const uint8_t column = record[1];
    if (column == 0) {
      // R + 1 entries: the index is read whole, and one spare keeps a
      // table of R = 0 from asking for a block of nothing.
      rowIndex_ = new (std::nothrow) uint8_t[2 * (rowCount + 1)];
      if (rowIndex_ == nullptr) break;
      rowCount_ = static_cast<uint16_t>(rowCount);
      return true;
    }
    STextColumn descriptor;
    descriptor.column = column;
    descriptor.offset = GetUInt32Unchecked(record + 2);
    descriptor.extra = GetUInt16Unchecked(record + 8);
    if (!columns_.Add(descriptor)) break;
  }
  Close();
  return false;
}

void CTextTableFile::Close() {
  delete file_;
  file_ = nullptr;
  delete[] rowIndex_;
  rowIndex_ = nullptr;
  columns_.RemoveAll();
  loadedColumn_ = 0;
  rowCount_ = 0;
  cacheKeys_.RemoveAll();
  cacheTexts_.RemoveAll();
}

bool CTextTableFile::ReadBytes(void* buffer, uint32_t count) {
  if (file_ == nullptr) return false;
  ++readCount_;
  uint32_t countRead = 0;
  if (file_->ReadSome(buffer, count, countRead) && countRead == count) return true;
  // Taking the error clears it; left pending, it would make every later operation on this file do
  // nothing.
  file_->TakeError();
  return false;
}

bool CTextTableFile::SeekTo(uint64_t position) {
  if (file_ == nullptr || position > static_cast<uint64_t>(kMaxPosition)) return false;
  if (file_->Seek(static_cast<int32_t>(position))) return true;
  file_->TakeError();
  return false;
}

bool CTextTableFile::GetText(int32_t row, int32_t column, CRefString& text) {
  if (row < 0 || row >= rowCount_ || column <= 0 || column > 0xFFFF) return false;
  if (FindCached(row, column, text)) return true;
  const uint16_t columnNumber = static_cast<uint16_t>(column);
  const uint32_t offset = FindColumnOffset(columnNumber);
  if (offset == 0) return false;
  if (columnNumber != loadedColumn_ && !LoadRowIndex(columnNumber, offset)) return false;
  // The column's data is its row index, two bytes a row, followed by the texts. With offset 1000,
  // 50 rows and an index entry of 120, the text starts at 1000 + 100 + 120 = 1220.
  const uint64_t position =
      static_cast<uint64_t>(offset) + 2ull * rowCount_ + RowOffset(static_cast<uint32_t>(row));
  CRefString found;
  if (!ReadTextAt(position, found)) return false;
  AddToCache(row, column, found);
  text = found;
  return true;
}

uint32_t CTextTableFile::RowOffset(uint32_t row) const {
  assert(rowIndex_ != nullptr && row < rowCount_);
  return GetUInt16Unchecked(rowIndex_ + 2 * row);
}

// Searches backwards, so the last record of a repeated column counts. The answer 0 means not
// found.
uint32_t CTextTableFile::FindColumnOffset(uint16_t column) const {
  for (uint32_t i = columns_.GetCount(); i > 0; --i) {
    const STextColumn& descriptor = columns_.GetAt(i - 1);
    if (descriptor.column == column) return descriptor.offset;
  }
  return 0;
}

bool CTextTableFile::LoadRowIndex(uint16_t column, uint32_t offset) {
  // Whatever happens, the old index is no longer whole.
  loadedColumn_ = 0;
  if (!SeekTo(offset) || !ReadBytes(rowIndex_, 2u * rowCount_)) return false;
  loadedColumn_ = column;
  return true;
}

bool CTextTableFile::ReadTextAt(uint64_t position, CRefString& text) {
  const int32_t size = file_->GetSize();
  if (size < 0 || position >= static_cast<uint64_t>(size)) return false;
  // Only the bytes that exist: a text near the end of the file (or of an
  // archive member, which refuses short reads) must still be found.
  uint64_t count = static_cast<uint64_t>(size) - position;
  if (count > kMaxTextLength) count = kMaxTextLength;
  // Zero-filled and one byte longer than the longest read, so the text is terminated even when it
  // is cut off.
  char buffer[kMaxTextLength + 1] = {};
  if (!SeekTo(position) || !ReadBytes(buffer, static_cast<uint32_t>(count))) return false;
  text = CRefString::FromText(buffer);
  return true;
}

bool CTextTableFile::CacheKey(int32_t row, int32_t column, uint32_t& key) const {
  if (row < 0 || row >= rowCount_ || column <= 0 || column > 0xFFFF) return false;
  // Unique because row is below rowCount_: with 50 rows, row 3 of column 2 gives 103. The largest
  // key, 65534 + 65535 * 65535, still fits 32 bits.
  key = static_cast<uint32_t>(row) + static_cast<uint32_t>(column) * rowCount_;
  return true;
}

// Binary search for the first key not below the wanted one, which is also where a new key belongs.
// Among 53, 103 and 160, key 110 gives place 2, not found.
uint32_t CTextTableFile::FindKey(uint32_t key, bool& found) const {
  uint32_t low = 0;
  uint32_t high = cacheKeys_.GetCount();
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (cacheKeys_.GetAt(middle) < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  found = low < cacheKeys_.GetCount() && cacheKeys_.GetAt(low) == key;
  return low;
}

bool CTextTableFile::FindCached(int32_t row, int32_t column, CRefString& text) const {
  uint32_t key = 0;
  if (!CacheKey(row, column, key)) return false;
  bool found = false;
  const uint32_t place = FindKey(key, found);
  if (found) text = cacheTexts_.GetAt(place);
  return found;
}

void CTextTableFile::AddToCache(int32_t row, int32_t column, const CRefString& text) {
  uint32_t key = 0;
  if (!CacheKey(row, column, key)) return;
  bool found = false;
  const uint32_t place = FindKey(key, found);
  if (found) {
    cacheTexts_.ItemAt(place) = text;
    return;
  }
  // Without room the text is simply not cached: it is read again next time.
  if (!cacheKeys_.InsertAt(place, key)) return;
  // Keys and texts are matched by place, so a key without its text must go again.
  if (!cacheTexts_.InsertAt(place, text)) cacheKeys_.RemoveAt(place);
}

CTextTableFile& TheTextTable() {
  static CNeverDestroyed<CTextTableFile> table;
  return table.Get();
}

// Shows "***" for whatever GetText cannot deliver, be it a bad row, an unknown column or a failed
// read.
CRefString GetTableText(int32_t row, int32_t column) {
  CRefString text;
  if (TheTextTable().GetText(row, column, text)) return text;
  return CRefString("***");
}
