#include "base/files/TextTableWriter.h"

#include <cstring>

#include "base/strings/ByteCoding.h"
#include "base/strings/CharTables.h"
#include "base/files/OpenByRole.h"
#include "base/files/Stream.h"
#include "platform/Text.h"

namespace {

// Data blocks start, and texts lie behind their row index, within 16 bits.
constexpr uint64_t kMaxOffset16 = 0xFFFF;
// Positions in the file are 32-bit signed for every reader.
constexpr uint64_t kMaxFileSize = 0x7FFFFFFF;
// What a row that a column lacks points at: the format cannot mark a text
// as missing, so it holds the answer GetTableText gives for one.
constexpr char kMissingText[] = "***";
constexpr uint32_t kMissingTextSize = sizeof(kMissingText);  // with its zero byte

// One column's place in the file, worked out before anything is written.
struct SColumnPlan {
  uint16_t column = 0;
  uint32_t firstEntry = 0;  // index into the sorted entries
  uint32_t entryCount = 0;
  uint32_t blockStart = 0;
  bool needsMissingText = false;  // some row has no text of its own
};

}  // namespace

const char* DescribeTextTableStatus(int32_t status) {
  switch (status) {
    case kTextTableOk: return "no error";
    case kTextTableBadColumn: return "column must be 1 to 255";
    case kTextTableBadRow: return "row must be 0 to 65534";
    case kTextTableBadText: return "text holds a zero byte";
    case kTextTableDuplicate: return "the same column and row are given twice";
    case kTextTableTooLarge: return "the texts do not fit the file's 16-bit offsets";
    case kTextTableCreateFailed: return "the file could not be created";
    case kTextTableWriteFailed: return "writing the file failed";
    case kTextTableNotWin1252: return "text holds a character that Windows-1252 lacks";
    case kTextTableBadLine: return "expected a column, a row and a text";
    case kTextTableNoMemory: return "out of memory";
    default: return "unknown error";
  }
}

int32_t CTextTableWriter::Fail(int32_t status) {
  if (status_ == kTextTableOk) status_ = status;
  return status;
}

uint32_t CTextTableWriter::FindPlace(uint16_t column, uint16_t row, bool& found) const {
  const uint32_t key = (static_cast<uint32_t>(column) << 16) | row;
  uint32_t low = 0;
  uint32_t high = entries_.GetCount();
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const STextTableEntry& entry = entries_.GetAt(middle);
    const uint32_t middleKey = (static_cast<uint32_t>(entry.column) << 16) | entry.row;
    if (middleKey < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const STextTableEntry& at = entries_.GetAt(low);
  found = low < entries_.GetCount() && at.column == column && at.row == row;
  return low;
}

int32_t CTextTableWriter::Add(uint32_t column, uint32_t row, const CRefString& text) {
  if (column == 0 || column > kTextTableMaxColumn) return Fail(kTextTableBadColumn);
  if (row > kTextTableMaxRow) return Fail(kTextTableBadRow);
  // CRefString keeps zero bytes when made from bytes; the file cannot.
  if (std::memchr(text.GetText(), 0, text.GetLength()) != nullptr) {
    return Fail(kTextTableBadText);
  }
  bool found = false;
  const uint32_t place =
      FindPlace(static_cast<uint16_t>(column), static_cast<uint16_t>(row), found);
  if (found) return Fail(kTextTableDuplicate);
  STextTableEntry entry;
  entry.column = static_cast<uint16_t>(column);
  entry.row = static_cast<uint16_t>(row);
  entry.text = text;
  if (!entries_.InsertAt(place, entry)) return Fail(kTextTableNoMemory);
  return kTextTableOk;
}

uint32_t CTextTableWriter::GetRowCount() const {
  uint32_t rows = 0;
  for (const STextTableEntry& entry : entries_) {
    if (entry.row + 1u > rows) rows = entry.row + 1u;
  }
  return rows;
}

int32_t CTextTableWriter::Build(CBlockDyn& bytes) {
  bytes.Release();
  if (status_ != kTextTableOk) return status_;

  const uint32_t rowCount = GetRowCount();
  CGrowableArray<SColumnPlan> plans;
  for (uint32_t i = 0; i < entries_.GetCount(); ++i) {
    const STextTableEntry& entry = entries_.GetAt(i);
    if (plans.IsEmpty() || plans.GetAt(plans.GetCount() - 1).column != entry.column) {
      SColumnPlan plan;
      plan.column = entry.column;
      plan.firstEntry = i;
      if (!plans.Add(plan)) return Fail(kTextTableNoMemory);
    }
    ++plans.ItemAt(plans.GetCount() - 1).entryCount;
  }

  // Lay the blocks out and check every offset before anything is written.
  uint64_t position = static_cast<uint64_t>(plans.GetCount() + 1) * kTextTableRecordSize;
  for (uint32_t c = 0; c < plans.GetCount(); ++c) {
    SColumnPlan& plan = plans.ItemAt(c);
    if (position > kMaxOffset16) return Fail(kTextTableTooLarge);
    plan.blockStart = static_cast<uint32_t>(position);
    plan.needsMissingText = plan.entryCount < rowCount;
    uint64_t textOffset = plan.needsMissingText ? kMissingTextSize : 0;
    for (uint32_t i = 0; i < plan.entryCount; ++i) {
      if (textOffset > kMaxOffset16) return Fail(kTextTableTooLarge);
      textOffset += entries_.GetAt(plan.firstEntry + i).text.GetLength() + 1u;
    }
    position += 2ull * rowCount + textOffset;
    if (position > kMaxFileSize) return Fail(kTextTableTooLarge);
  }

  // At least the end record is there, so the block is never empty.
  bytes.SetLength(static_cast<uint32_t>(position));
  uint8_t* out = bytes.GetWritableData();
  std::memset(out, 0, static_cast<size_t>(position));

  // Directory; the zeroed end record is already in place.
  for (uint32_t c = 0; c < plans.GetCount(); ++c) {
    const SColumnPlan& plan = plans.GetAt(c);
    uint8_t* record = out + c * kTextTableRecordSize;
    record[1] = static_cast<uint8_t>(plan.column);
    PutUInt32Unchecked(record + 2, plan.blockStart);
    PutUInt16Unchecked(record + 6, static_cast<uint16_t>(rowCount));
    // The extra value at record + 8 stays 0.
  }

  // Blocks. Rows without a text keep offset 0, where the missing-text
  // answer stands whenever some row lacks a text.
  for (uint32_t c = 0; c < plans.GetCount(); ++c) {
    const SColumnPlan& plan = plans.GetAt(c);
    uint8_t* index = out + plan.blockStart;
    uint8_t* texts = index + 2u * rowCount;
    uint32_t textOffset = 0;
    if (plan.needsMissingText) {
      std::memcpy(texts, kMissingText, kMissingTextSize);
      textOffset = kMissingTextSize;
    }
    for (uint32_t i = 0; i < plan.entryCount; ++i) {
      const STextTableEntry& entry = entries_.GetAt(plan.firstEntry + i);
      PutUInt16Unchecked(index + 2u * entry.row, static_cast<uint16_t>(textOffset));
      std::memcpy(texts + textOffset, entry.text.GetText(), entry.text.GetLength());
      textOffset += entry.text.GetLength() + 1u;  // the zero byte is already there
    }
  }
  return kTextTableOk;
}

int32_t CTextTableWriter::Write(int role, const CRefString& name) {
  CBlockDyn bytes;
  const int32_t status = Build(bytes);
  if (status != kTextTableOk) return status;
  CWin32File* file = CreateFileByRole(role, name, 0);
  if (file == nullptr) return Fail(kTextTableCreateFailed);
  const bool written = file->Write(bytes.GetData(), bytes.GetLength());
  delete file;
  return written ? kTextTableOk : Fail(kTextTableWriteFailed);
}

namespace {

bool IsFieldSeparator(char character) { return character == ' ' || character == '\t'; }

// Reads a decimal number at position; false when there is no digit. Values
// beyond every limit are held at a value the writer refuses.
bool TakeNumber(const std::string& line, size_t& position, uint32_t& value) {
  if (position >= line.size() || !IsAsciiDigit(line[position])) return false;
  value = 0;
  while (position < line.size() && IsAsciiDigit(line[position])) {
    if (value < 0x10000000u) value = value * 10 + static_cast<uint32_t>(line[position] - '0');
    ++position;
  }
  return true;
}

// One line without its line end. Answers the status; an ignored line is Ok.
int32_t ParseLine(const std::string& line, CTextTableWriter& writer) {
  if (line.empty() || line[0] == '#') return kTextTableOk;
  if (line.find_first_not_of(" \t") == std::string::npos) return kTextTableOk;

  size_t position = 0;
  uint32_t column = 0;
  uint32_t row = 0;
  if (!TakeNumber(line, position, column)) return kTextTableBadLine;
  if (position >= line.size() || !IsFieldSeparator(line[position])) return kTextTableBadLine;
  ++position;
  if (!TakeNumber(line, position, row)) return kTextTableBadLine;
  // The text may be empty: "9 390" and "9 390 " both give it.
  if (position < line.size()) {
    if (!IsFieldSeparator(line[position])) return kTextTableBadLine;
    ++position;
  }
  const std::string text = line.substr(position);
  if (!IsWin1252Representable(text)) return kTextTableNotWin1252;
  const std::string converted = Utf8ToWin1252(text);
  return writer.Add(column, row,
                    CRefString::FromBytes(converted.data(), static_cast<uint32_t>(converted.size())));
}

}  // namespace

int32_t ParseTextTableSource(const std::string& utf8Source, CTextTableWriter& writer,
                             uint32_t& badLine) {
  badLine = 0;
  size_t start = 0;
  // A byte-order mark in front of the first line is no part of it.
  if (utf8Source.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  uint32_t lineNumber = 0;
  while (start < utf8Source.size()) {
    size_t end = utf8Source.find('\n', start);
    if (end == std::string::npos) end = utf8Source.size();
    ++lineNumber;
    std::string line = utf8Source.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const int32_t status = ParseLine(line, writer);
    if (status != kTextTableOk) {
      badLine = lineNumber;
      return status;
    }
    start = end + 1;
  }
  return kTextTableOk;
}
