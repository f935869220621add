// The program-wide text table: texts looked up by (row, column) in the file
// VXWIN.MNU, read lazily one text at a time and cached once read.
//
// The file (see TextTableWriter.h for its layout) is opened by role: role 0,
// else role 7, loose or as a member of a mounted archive. Only the row index
// of one column is held at a time; each text is read once, then served from
// the cache by binary search. A text is cut to 255 bytes and ends at its
// first zero byte.
//
// Promises: a lookup never reads past the end of the file (or archive
// member), so a text close to the end is found and a failed lookup leaves
// later ones working; data blocks are read at their full 32-bit offset.
// Nothing here reports to the user: a missing text answers false, and
// GetTableText "***". Owns its file: not copyable. One thread.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

class CFileBase;

// One column of the directory, in directory order.
struct STextColumn {
  uint16_t column = 0;
  uint32_t offset = 0;  // of the column's data block, from the start of the file
  uint16_t extra = 0;   // kept with the column; nothing uses it
};
class CTextColumnArray : public CGrowableArray<STextColumn> {};

class CTextTableFile {
 public:
  // The longest text a lookup answers, in bytes.
  static constexpr uint32_t kMaxTextLength = 255;

  CTextTableFile() = default;
  ~CTextTableFile() { Close(); }
  CTextTableFile(const CTextTableFile&) = delete;
  CTextTableFile& operator=(const CTextTableFile&) = delete;

  // Opens the file (role 0, else role 7) and reads its directory. False
  // when it cannot be opened or a directory record is incomplete; the table
  // is then empty and every lookup answers false. A table loaded before is
  // closed first and its cache emptied.
  bool Load(const CRefString& name);
  // The text of (row, column); true when found. Negative rows and columns,
  // rows not below the row count, and columns the directory lacks answer
  // false.
  bool GetText(int32_t row, int32_t column, CRefString& text);
  // Frees the row index and the file; the table is empty again.
  // REQUIRES (for a table read from an archive member): called before the
  // archives are released, since the member reads through its archive.
  void Close();

  // Reads exactly count bytes at the file's position; true when all came
  // and the file has no error. A failed read leaves no error behind, so
  // the next lookup tries afresh.
  bool ReadBytes(void* buffer, uint32_t count);

  // The cache. Keys are row + column * R, kept sorted; adding an existing
  // key replaces its text.
  bool FindCached(int32_t row, int32_t column, CRefString& text) const;
  void AddToCache(int32_t row, int32_t column, const CRefString& text);

  // What was loaded, for the configuration and for tests.
  bool IsLoaded() const { return file_ != nullptr; }
  const CRefString& GetFileName() const { return name_; }
  uint16_t GetRowCount() const { return rowCount_; }
  const CTextColumnArray& GetColumns() const { return columns_; }
  uint16_t GetLoadedColumn() const { return loadedColumn_; }
  // File reads since the last Load; shows that cached texts are not read.
  uint32_t GetReadCount() const { return readCount_; }

 private:
  // The data offset of the last descriptor of that column; 0 for none.
  uint32_t FindColumnOffset(uint16_t column) const;
  // Seeks; a position past 31 bits, or a failed seek, answers false and
  // leaves no error behind.
  bool SeekTo(uint64_t position);
  // Makes the column's row index the one in memory.
  bool LoadRowIndex(uint16_t column, uint32_t offset);
  // REQUIRES: row < rowCount_ and a row index is loaded.
  uint32_t RowOffset(uint32_t row) const;
  // Reads the text at the position, cut to 255 bytes and at the end of the
  // file; false when the position is not inside the file or reading fails.
  bool ReadTextAt(uint64_t position, CRefString& text);
  bool CacheKey(int32_t row, int32_t column, uint32_t& key) const;
  // The place of the key in the sorted keys; found says whether it is there.
  uint32_t FindKey(uint32_t key, bool& found) const;

  CFileBase* file_ = nullptr;
  CRefString name_;
  CTextColumnArray columns_;
  uint16_t loadedColumn_ = 0;
  uint16_t rowCount_ = 0;
  // The loaded column's row index as stored: R + 1 little-endian 16-bit
  // entries (the last one unused).
  uint8_t* rowIndex_ = nullptr;
  CDWordArray cacheKeys_;
  CRefStringArray cacheTexts_;
  uint32_t readCount_ = 0;
};

// The one table of the program; closed at program end.
CTextTableFile& TheTextTable();

// The text of (row, column) of the program's table, or "***" when it has
// none.
CRefString GetTableText(int32_t row, int32_t column);
