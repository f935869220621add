/*
 * Tests the reader of text tables, which finds a text by row and column. Loading takes in only the
 * directory; a lookup asks the cache, then reads the column's row index if another column is
 * loaded, then the text itself. Well-formed files come from the table writer, while odd or damaged
 * ones are put together byte by byte. Some tests use the fixture's own table, others the shared
 * one behind GetTableText, which answers "***" where the table itself answers false.
 */
#include "base/files/TextTableFile.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/strings/ByteCoding.h"
#include "base/files/FileRoles.h"
#include "base/files/LexArchive.h"
#include "base/files/TextTableWriter.h"
#include "platform/Path.h"
#include "support/LexArchiveWriter.h"
#include "support/ScratchDir.h"

namespace {

// Builds files by hand for the layouts the writer never produces.
class CRawFile {
 public:
  // Like the other builder methods it returns the object itself, so that a file can be written as
  // one chain in byte order.
  CRawFile& U8(uint32_t value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
  }
  CRawFile& U16(uint32_t value) {
    uint8_t bytes[2];
    PutUInt16Unchecked(bytes, static_cast<uint16_t>(value));
    return Raw(bytes, sizeof bytes);
  }
  CRawFile& U32(uint32_t value) {
    uint8_t bytes[4];
    PutUInt32Unchecked(bytes, value);
    return Raw(bytes, sizeof bytes);
  }
  // A directory record: {0; column; offset; row count; extra}.
  CRawFile& Record(uint32_t column, uint32_t offset, uint32_t rowCount, uint32_t extra = 0) {
    // Makes 10 bytes: 1 + 1 + 4 + 2 + 2. Two columns and the end record therefore take 30 bytes,
    // and the first data block can start at offset 30.
    return U8(0).U8(column).U32(offset).U16(rowCount).U16(extra);
  }
  CRawFile& Text(const std::string& text) {
    bytes_ += text;
    // The closing zero belongs to the stored text and counts when offsets are worked out by hand.
    bytes_.push_back('\0');
    return *this;
  }
  CRawFile& PadTo(size_t size) {
    // Zero bytes fill the gap. A size below the present one would cut bytes off, so pass offsets
    // in rising order.
    bytes_.resize(size, '\0');
    return *this;
  }
  size_t Size() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }

 private:
  CRawFile& Raw(const uint8_t* bytes, size_t count) {
    bytes_.append(reinterpret_cast<const char*>(bytes), count);
    return *this;
  }

  std::string bytes_;
};

// Column comes first here, as in the writer's Add, while lookups take the row first.
struct SCell {
  uint32_t column;
  uint32_t row;
  std::string text;
};

class TextTableFileTest : public ::testing::Test {
 protected:
  // The scratch directory plays the program directory and "shared" below it the shared one. Both
  // paths are turned from native form into the program's own before use.
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_TRUE(scratch_.MakeDirectory("shared"));
    ASSERT_TRUE(InitDirectories(CRefString(FromNativePath(scratch_.PathText()).c_str())));
    SetSharedDirectory(CRefString(FromNativePath(scratch_.FilePathText("shared")).c_str()));
  }
  // Tables are closed before the file layer they read through is released. The shared table
  // outlives a test, so it must be emptied here or the next test would find it loaded.
  void TearDown() override {
    table_.Close();
    TheTextTable().Close();
    ReleaseFileLayer();
  }

  static std::string BuildTable(const std::initializer_list<SCell>& cells) {
    CTextTableWriter writer;
    for (const SCell& cell : cells) {
      EXPECT_EQ(writer.Add(cell.column, cell.row, cell.text.c_str()), kTextTableOk);
    }
    CBlockDyn bytes;
    EXPECT_EQ(writer.Build(bytes), kTextTableOk);
    // Built with an explicit length because the table is full of zero bytes.
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetLength());
  }
  void WriteTable(const std::string& relativeName, const std::initializer_list<SCell>& cells) {
    ASSERT_TRUE(scratch_.WriteFile(relativeName, BuildTable(cells)));
  }

  std::string Lookup(int32_t row, int32_t column) {
    CRefString text;
    if (!table_.GetText(row, column, text)) return "<none>";
    return Text(text);
  }

  CScratchDir scratch_;
  CTextTableFile table_;
};

TEST_F(TextTableFileTest, WrittenTextsComeBackByRowAndColumn) {
  WriteTable("VXWIN.MNU", {{9, 390, "Rule header expected"},
                           {9, 391, "Statement expected"},
                           {10, 0, "caf\xE9"},
                           {200, 5, ""}});
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  // The highest row used in any column is 391, and rows count from 0, so the table has 392.
  EXPECT_EQ(table_.GetRowCount(), 392);

  // Rows must lie in 0 to 391. The last case asks for column 65,545, which would turn into column
  // 9 if it were cut to 16 bits.
  struct SCase {
    int32_t row;
    int32_t column;
    const char* expected;
  } const cases[] = {
      {390, 9, "Rule header expected"},
      {391, 9, "Statement expected"},
      {0, 10, "caf\xE9"},
      {5, 200, ""},
      {0, 9, "***"},  // a row the column lacks
      {391, 11, "<none>"},  // a column the table lacks
      {392, 9, "<none>"},
      {-1, 9, "<none>"},
      {390, 0, "<none>"},
      {390, -9, "<none>"},
      {390, 9 + 65536, "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Lookup(c.row, c.column), c.expected) << c.row << "," << c.column;
}

TEST_F(TextTableFileTest, RowCountThreeAnswersStarsForRowThree) {
  WriteTable("VXWIN.MNU", {{9, 0, "zero"}, {9, 2, "two"}, {10, 1, "one"}});
  ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
  EXPECT_EQ(TheTextTable().GetRowCount(), 3);
  EXPECT_EQ(Text(GetTableText(2, 9)), "two");
  // Row 3 is the first one not below the row count. The table's own lookup answers false there,
  // and GetTableText turns that into stars.
  EXPECT_EQ(Text(GetTableText(3, 9)), "***");
  EXPECT_EQ(Text(GetTableText(3, 10)), "***");
  EXPECT_EQ(Text(GetTableText(1, 10)), "one");
}

TEST_F(TextTableFileTest, SwitchingColumnsRereadsTheRowIndexButNotCachedTexts) {
  WriteTable("VXWIN.MNU", {{9, 0, "nine-0"}, {9, 1, "nine-1"}, {10, 0, "ten-0"}, {10, 1, "ten-1"}});
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  // Loading reads too, so the steps are measured from the count reached after it.
  uint32_t reads = table_.GetReadCount();

  struct SStep {
    int32_t row;
    int32_t column;
    const char* expected;
    uint32_t newReads;  // row index and text, text alone, or nothing
  } const steps[] = {
      {0, 9, "nine-0", 2},  {0, 10, "ten-0", 2}, {0, 9, "nine-0", 0},  {1, 9, "nine-1", 2},
      {1, 10, "ten-1", 2}, {1, 10, "ten-1", 0}, {0, 10, "ten-0", 0}, {1, 9, "nine-1", 0},
  };
  for (const SStep& step : steps) {
    EXPECT_EQ(Lookup(step.row, step.column), step.expected);
    EXPECT_EQ(table_.GetReadCount() - reads, step.newReads) << step.row << "," << step.column;
    reads = table_.GetReadCount();
  }
  // The last step asked for column 9 but was served from the cache, so column 10 stays loaded.
  EXPECT_EQ(table_.GetLoadedColumn(), 10);
}

TEST_F(TextTableFileTest, SameCellTwiceReadsTheFileOnce) {
  WriteTable("VXWIN.MNU", {{9, 0, "alpha"}, {9, 1, "gamma"}});
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(Lookup(0, 9), "alpha");
  // Same layout, other letters: only what was not cached shows the change.
  WriteTable("VXWIN.MNU", {{9, 0, "omega"}, {9, 1, "delta"}});
  EXPECT_EQ(Lookup(0, 9), "alpha");
  EXPECT_EQ(Lookup(1, 9), "delta");
}

TEST_F(TextTableFileTest, TextLongerThan255BytesIsCutTo255) {
  const std::string longText = std::string(255, 'a') + "tail beyond the limit";
  WriteTable("VXWIN.MNU", {{4, 0, longText}, {4, 1, "next"}});
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(Lookup(0, 4), std::string(255, 'a'));
  // Cutting the first text does not shift the second, which is found through its own offset in the
  // row index.
  EXPECT_EQ(Lookup(1, 4), "next");
}

TEST_F(TextTableFileTest, FirstNonZeroRowCountOfTheDirectoryIsR) {
  CRawFile file;
  const uint32_t block9 = 30;
  // Column 9's block takes 120 rows of 2 bytes, 240 in all, and then "nine" with its zero, 5
  // bytes, so the next block starts at 275.
  const uint32_t block10 = block9 + 240 + 5;
  // The counts are 0, 120 and 7: the 0 is passed over, 120 is taken, and the 7 in the end record
  // no longer matters.
  file.Record(9, block9, 0).Record(10, block10, 120).Record(0, 0, 7);
  file.PadTo(block9 + 240).Text("nine");
  file.PadTo(block10 + 240).Text("ten");
  ASSERT_TRUE(scratch_.WriteFile("VXWIN.MNU", file.Bytes()));

  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(table_.GetRowCount(), 120);
  // Every row of the zeroed indexes points at the column's first text.
  EXPECT_EQ(Lookup(119, 9), "nine");
  EXPECT_EQ(Lookup(119, 10), "ten");
  EXPECT_EQ(Lookup(120, 10), "<none>");
  // The end record closes the directory and is not listed as a column.
  ASSERT_EQ(table_.GetColumns().GetCount(), 2u);
  EXPECT_EQ(table_.GetColumns().GetAt(1).column, 10);
  EXPECT_EQ(table_.GetColumns().GetAt(1).offset, block10);
}

TEST_F(TextTableFileTest, LastDescriptorOfAColumnAndItsExtraValueAreKept) {
  CRawFile file;
  // Two records name column 9. Both stay in the column list, but lookups use the later one, whose
  // block is at 50.
  file.Record(9, 40, 1, 0x1234).Record(9, 50, 1, 0xBEEF).Record(0, 0, 0);
  file.PadTo(40).U16(0).Text("old").PadTo(50).U16(0).Text("new");
  ASSERT_TRUE(scratch_.WriteFile("VXWIN.MNU", file.Bytes()));
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(Lookup(0, 9), "new");
  EXPECT_EQ(table_.GetColumns().GetAt(0).extra, 0x1234);
  EXPECT_EQ(table_.GetColumns().GetAt(1).extra, 0xBEEF);
}

TEST_F(TextTableFileTest, ColumnWithOffsetZeroHasNoTexts) {
  CRawFile file;
  // Offset 0 would lead into the directory itself, so it means that the column has no data block.
  // The text behind the directory is not reached by any record.
  file.Record(9, 0, 1).Record(0, 0, 0).U16(0).Text("never");
  ASSERT_TRUE(scratch_.WriteFile("VXWIN.MNU", file.Bytes()));
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(Lookup(0, 9), "<none>");
}

TEST_F(TextTableFileTest, DataBlockBeyond65536IsReadAtItsFullOffset) {
  // The writer refuses block starts from 65,536 on, so this file is made by hand. The low 16 bits
  // of 70,000 are 4,464, where the decoy goes.
  const uint32_t far = 70000;
  CRawFile file;
  file.Record(9, far, 1).Record(0, 0, 0);
  // A decoy where the offset's low 16 bits would lead.
  file.PadTo(far % 65536).U16(0).Text("wrapped");
  file.PadTo(far).U16(0).Text("far away");
  ASSERT_TRUE(scratch_.WriteFile("VXWIN.MNU", file.Bytes()));

  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(table_.GetColumns().GetAt(0).offset, far);
  EXPECT_EQ(Lookup(0, 9), "far away");
}

TEST_F(TextTableFileTest, TextAtTheEndOfALooseFileIsFoundAndLaterLookupsWork) {
  WriteTable("VXWIN.MNU", {{9, 0, "first"}, {9, 1, "x"}, {10, 0, "the very end"}});
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  // The last text is asked for first: running into the end of the file here must not spoil the
  // lookups that follow.
  EXPECT_EQ(Lookup(0, 10), "the very end");
  EXPECT_EQ(Lookup(1, 9), "x");
  EXPECT_EQ(Lookup(0, 9), "first");
}

TEST_F(TextTableFileTest, TextAtTheEndOfAnArchiveMemberIsFoundAndLaterLookupsWork) {
  CLexArchiveWriter archive;
  archive.AddMember("VXWIN.MNU",
                    BuildTable({{9, 0, "first"}, {9, 1, "x"}, {10, 0, "member end"}}));
  // Data behind the member: a read running past the member's end would
  // fail there rather than at the end of the archive file.
  archive.AddMember("OTHER.DAT", std::string(300, 'z'));
  ASSERT_TRUE(archive.WriteTo(scratch_, "TEXTS.LEX"));
  ASSERT_TRUE(LoadLexArchive("TEXTS.LEX"));
  // Without a loose file of that name, the load below can succeed only through the archive.
  ASSERT_FALSE(scratch_.Exists("VXWIN.MNU"));

  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(Lookup(0, 10), "member end");
  EXPECT_EQ(Lookup(1, 9), "x");
  EXPECT_EQ(Lookup(0, 9), "first");
}

TEST_F(TextTableFileTest, TextOffsetPastTheEndFailsAloneWithoutStoppingLaterLookups) {
  CRawFile file;
  file.Record(9, 20, 3).Record(0, 0, 0);
  // Text offsets count from behind the row index, at 20 + 3 * 2 = 26. Row 0 points to 26 + 32,767
  // in a file of 34 bytes, row 1 to "ok!" at 26 and row 2 to "end" at 30.
  file.U16(0x7FFF).U16(0).U16(4).Text("ok!").Text("end");
  ASSERT_TRUE(scratch_.WriteFile("VXWIN.MNU", file.Bytes()));
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(Lookup(0, 9), "<none>");
  EXPECT_EQ(Lookup(1, 9), "ok!");
  EXPECT_EQ(Lookup(2, 9), "end");
}

TEST_F(TextTableFileTest, CutRowIndexAnswersFalseAndLoadsNoColumn) {
  CRawFile file;
  // A row count of 100 calls for 200 bytes of row index, but only 4 follow the directory. Load
  // still succeeds, as it does not look at row indexes.
  file.Record(9, 20, 100).Record(0, 0, 0).U16(0).U16(0);
  ASSERT_TRUE(scratch_.WriteFile("VXWIN.MNU", file.Bytes()));
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(Lookup(0, 9), "<none>");
  // Column 0 means that none is loaded, so a later lookup cannot use a half-read index.
  EXPECT_EQ(table_.GetLoadedColumn(), 0);
}

TEST_F(TextTableFileTest, ProgramDirectoryComesBeforeTheSharedDirectory) {
  WriteTable("shared/VXWIN.MNU", {{9, 0, "shared"}});
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(Lookup(0, 9), "shared");

  WriteTable("VXWIN.MNU", {{9, 0, "program"}});
  // Loading again searches the directories afresh and drops the cached texts; otherwise cell (0,
  // 9) would still answer "shared".
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  EXPECT_EQ(Lookup(0, 9), "program");
}

TEST_F(TextTableFileTest, MissingOrBrokenFileLoadsNothing) {
  CRawFile oneRecord;
  oneRecord.Record(9, 30, 1);
  const std::string withoutEnd = oneRecord.Bytes();
  struct SCase {
    const char* name;
    bool present;
    std::string bytes;
  } const cases[] = {
      {"missing", false, ""},
      {"empty", true, ""},
      {"record cut short", true, withoutEnd + std::string(5, '\0')},
      {"no end record", true, withoutEnd},
  };
  for (const SCase& c : cases) {
    // Start from a loaded table: a failed Load must not leave it standing.
    WriteTable("OLD.MNU", {{9, 0, "old"}});
    ASSERT_TRUE(TheTextTable().Load("OLD.MNU"));
    ASSERT_EQ(Text(GetTableText(0, 9)), "old");
    if (c.present) {
      ASSERT_TRUE(scratch_.WriteFile("VXWIN.MNU", c.bytes));
    } else {
      ASSERT_FALSE(scratch_.Exists("VXWIN.MNU"));
    }

    EXPECT_FALSE(TheTextTable().Load("VXWIN.MNU")) << c.name;
    EXPECT_FALSE(TheTextTable().IsLoaded()) << c.name;
    EXPECT_EQ(TheTextTable().GetRowCount(), 0) << c.name;
    EXPECT_EQ(Text(GetTableText(0, 9)), "***") << c.name;
    // The name of the last file asked for is kept even though its load failed.
    EXPECT_EQ(Text(TheTextTable().GetFileName()), "VXWIN.MNU") << c.name;
  }
}

TEST_F(TextTableFileTest, CacheKeepsKeysSortedAndReplacesTexts) {
  // Column 1, row 9: this gives the table 10 rows, so the rows cached below are all in range.
  WriteTable("VXWIN.MNU", {{1, 9, "nine"}});
  ASSERT_TRUE(table_.Load("VXWIN.MNU"));
  const struct {
    int32_t row;
    int32_t column;
    const char* text;
  } cells[] = {{5, 3, "a"}, {1, 3, "b"}, {9, 2, "c"}, {0, 4, "d"}, {9, 3, "e"}, {0, 1, "f"}};
  for (const auto& cell : cells) table_.AddToCache(cell.row, cell.column, cell.text);
  // Replaces the text of an existing key. It is the only cell with row 1, which the check in the
  // loop relies on.
  table_.AddToCache(1, 3, "b2");

  CRefString text;
  for (const auto& cell : cells) {
    ASSERT_TRUE(table_.FindCached(cell.row, cell.column, text));
    EXPECT_EQ(Text(text), cell.row == 1 ? "b2" : cell.text);
  }
  // Row 2 falls between the cached rows 1 and 5 of column 3, so the search must not settle for a
  // neighbour.
  EXPECT_FALSE(table_.FindCached(2, 3, text));
  EXPECT_FALSE(table_.FindCached(10, 3, text));  // not below R

  // A lookup asks the cache first: no read, even for a column the file lacks.
  const uint32_t reads = table_.GetReadCount();
  EXPECT_EQ(Lookup(1, 3), "b2");
  EXPECT_EQ(table_.GetReadCount(), reads);
}

}  // namespace
