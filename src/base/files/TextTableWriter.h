// The writer of the text table file (VXWIN.MNU), and the parser of its
// readable source.
//
// The file: a directory of 10-byte records {0; column; data offset (32-bit);
// row count R; extra value 0}, ended by a record of column 0; then, per
// column in ascending order, a data block of R 16-bit text offsets counted
// from the end of that index, followed by the column's texts, each ending in
// a zero byte. Every number is little-endian and written byte by byte.
//
// Promises: R is the largest row given plus 1, in every record; a row that a
// column lacks points at the text "***", the answer GetTableText gives for a
// missing text (the format has no mark for "no text"); texts longer than 255
// bytes are written whole (readers cut them).
// Refused, with a status and nothing written: a column of 0 or above 255
// (the directory holds it in one byte), a row above 65,534, a text holding a
// zero byte, the same (column, row) twice, and a table whose data block
// would start at or beyond 65,536 or whose text would lie more than 65,535
// bytes behind its row index. Statuses stay set once set: the first refusal
// is what Build and Write answer.
//
// The source format: UTF-8 text, one entry a line: column, row and text,
// each of the first two followed by a single blank or tab; the text is the
// rest of the line, kept exactly (blanks included; a line end of CR LF loses
// its CR). Blank lines and lines starting with '#' are ignored.
#pragma once

#include <cstdint>
#include <string>

#include "base/containers/Arrays.h"
#include "base/strings/BlockDyn.h"
#include "base/strings/RefString.h"

enum : int32_t {
  kTextTableOk = 0,
  kTextTableBadColumn = 1,     // column 0 or above 255
  kTextTableBadRow = 2,        // row above 65,534
  kTextTableBadText = 3,       // a text holding a zero byte
  kTextTableDuplicate = 4,     // the same (column, row) given twice
  kTextTableTooLarge = 5,      // past the file's 16-bit offsets
  kTextTableCreateFailed = 6,  // the file could not be created
  kTextTableWriteFailed = 7,   // writing the file failed
  kTextTableNotWin1252 = 8,    // a source text with a character 1252 lacks
  kTextTableBadLine = 9,       // a source line that is not column, row, text
  kTextTableNoMemory = 3000,
};

// The largest column number and row the file can hold.
constexpr uint32_t kTextTableMaxColumn = 255;
constexpr uint32_t kTextTableMaxRow = 65534;
// The size of one record of the file's directory.
constexpr uint32_t kTextTableRecordSize = 10;

// A short English description of a status, for the tool's messages.
const char* DescribeTextTableStatus(int32_t status);

// One text of the table.
struct STextTableEntry {
  uint16_t column = 0;
  uint16_t row = 0;
  CRefString text;  // Windows-1252
};

// Collects entries, then lays the file out. Owns its entries; not copyable.
class CTextTableWriter {
 public:
  CTextTableWriter() = default;
  CTextTableWriter(const CTextTableWriter&) = delete;
  CTextTableWriter& operator=(const CTextTableWriter&) = delete;

  // Adds the Windows-1252 text of (column, row). A refused entry is not
  // kept; the answer is the entry's own status (also kept as the writer's
  // status when it is the first failure).
  int32_t Add(uint32_t column, uint32_t row, const CRefString& text);

  // The whole file as bytes. Answers the status; bytes are left empty on
  // any failure.
  int32_t Build(CBlockDyn& bytes);
  // Builds, then creates the file by role (CreateFileByRole) and writes it.
  // Nothing is created when Build refuses.
  int32_t Write(int role, const CRefString& name);

  int32_t GetStatus() const { return status_; }
  uint32_t GetEntryCount() const { return entries_.GetCount(); }
  // The entries sorted by column, then row; an empty entry past the end.
  const STextTableEntry& GetEntry(uint32_t index) const { return entries_.GetAt(index); }
  // R as the file will hold it: the largest row given plus 1 (0 when empty).
  uint32_t GetRowCount() const;

 private:
  int32_t Fail(int32_t status);
  // The place of (column, row) in the sorted entries; found tells whether
  // an entry is already there.
  uint32_t FindPlace(uint16_t column, uint16_t row, bool& found) const;

  CGrowableArray<STextTableEntry> entries_;  // sorted by column, then row
  int32_t status_ = kTextTableOk;
};

// Parses the readable source (UTF-8) into the writer, converting each text
// to Windows-1252. Stops at the first bad line: the answer is its status
// and badLine its 1-based number (0 when all went well).
int32_t ParseTextTableSource(const std::string& utf8Source, CTextTableWriter& writer,
                             uint32_t& badLine);
