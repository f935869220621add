/*
 * Tests the writer of text tables and the parser that fills it from a text source. Entries are
 * collected by Add, laid out by Build into a directory, row indexes and texts, and put on disk by
 * Write. The first refused entry marks the writer for good: Build and Write then answer with that
 * status and give no table. The expected offsets are worked out by hand from the layout, so a
 * change of the format shows up here first.
 */
#include "base/files/TextTableWriter.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <cstdint>
#include <string>

#include "base/strings/ByteCoding.h"
#include "base/files/FileRoles.h"
#include "platform/Path.h"
#include "support/ScratchDir.h"

namespace text_table_writer_test {

std::string Bytes(const CBlockDyn& block) {
  return std::string(reinterpret_cast<const char*>(block.GetData()), block.GetLength());
}

// A refused build is reported but does not end the test; the caller's own comparisons still run.
std::string BuildBytes(CTextTableWriter& writer) {
  CBlockDyn bytes;
  EXPECT_EQ(writer.Build(bytes), kTextTableOk);
  return Bytes(bytes);
}

// Checks the range first, so a table that is too short gives a test failure and a 0 instead of a
// read past the end.
uint32_t UInt16At(const std::string& bytes, size_t at) {
  if (at + 2 > bytes.size()) {
    ADD_FAILURE() << "no 16-bit value at " << at;
    return 0;
  }
  return GetUInt16Unchecked(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

TEST(TextTableWriterTest, LaysOutDirectoryRowIndexAndTextsLittleEndian) {
  CTextTableWriter writer;
  // Added in reverse row order, to show that the layout follows row numbers and not the order of
  // adding.
  ASSERT_EQ(writer.Add(9, 1, "BC"), kTextTableOk);
  ASSERT_EQ(writer.Add(9, 0, "A"), kTextTableOk);

  // The length is given because of the zero bytes: 10 + 10 for the records, 4 for the row index
  // and 5 for the texts make 29.
  const std::string expected(
      "\x00\x09\x14\x00\x00\x00\x02\x00\x00\x00"  // column 9, block at 20, R = 2
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"  // end of the directory
      "\x00\x00\x02\x00"                          // row 0 at 0, row 1 at 2
      "A\0BC\0",
      29);
  EXPECT_EQ(BuildBytes(writer), expected);
}

TEST(TextTableWriterTest, RowsAColumnLacksPointAtTheMissingTextAnswer) {
  CTextTableWriter writer;
  ASSERT_EQ(writer.Add(10, 0, "x"), kTextTableOk);
  ASSERT_EQ(writer.Add(9, 2, "last"), kTextTableOk);
  // Column 9 uses row 2, so the count is 3 for the whole table, though column 10 holds only row 0.
  EXPECT_EQ(writer.GetRowCount(), 3u);

  const std::string bytes = BuildBytes(writer);
  // Three records; column 9 first although it was added second.
  ASSERT_EQ(static_cast<uint8_t>(bytes[1]), 9);
  ASSERT_EQ(static_cast<uint8_t>(bytes[11]), 10);
  EXPECT_EQ(bytes[21], 0);
  // Every column record carries R = 3, whatever rows the column holds.
  EXPECT_EQ(UInt16At(bytes, 6), 3u);
  EXPECT_EQ(UInt16At(bytes, 16), 3u);

  const uint32_t block9 = UInt16At(bytes, 2);
  // Two column records and the end record take 30 bytes, and the first block follows at once.
  EXPECT_EQ(block9, 30u);
  EXPECT_EQ(UInt16At(bytes, 4), 0u);  // high half of the 32-bit offset
  EXPECT_EQ(UInt16At(bytes, block9), 0u);
  EXPECT_EQ(UInt16At(bytes, block9 + 2), 0u);
  // Rows 0 and 1 share the "***" at text offset 0; "last" starts behind it and its zero, at 4.
  EXPECT_EQ(UInt16At(bytes, block9 + 4), 4u);
  EXPECT_EQ(bytes.substr(block9 + 6, 9), std::string("***\0last\0", 9));

  const uint32_t block10 = UInt16At(bytes, 12);
  // Column 9's block is 6 bytes of row index and 9 of texts, so column 10 starts at 45. Its block
  // has a "***" of its own.
  EXPECT_EQ(block10, block9 + 6 + 9);
  EXPECT_EQ(UInt16At(bytes, block10), 4u);  // row 0 behind the "***"
  EXPECT_EQ(UInt16At(bytes, block10 + 2), 0u);
  EXPECT_EQ(bytes.substr(block10 + 6), std::string("***\0x\0", 6));
}

TEST(TextTableWriterTest, EmptyWriterGivesTheEndRecordAlone) {
  CTextTableWriter writer;
  EXPECT_EQ(BuildBytes(writer), std::string(10, '\0'));
}

TEST(TextTableWriterTest, TextsLongerThan255BytesAreWrittenWhole) {
  CTextTableWriter writer;
  const std::string longText(600, 'q');
  ASSERT_EQ(writer.Add(3, 0, longText.c_str()), kTextTableOk);
  const std::string bytes = BuildBytes(writer);
  // Two records, an index of one row, and 600 letters with their zero. The cut to 255 bytes is
  // made when reading, not here.
  ASSERT_EQ(bytes.size(), 20u + 2u + 601u);
  EXPECT_EQ(bytes.substr(22, 600), longText);
  EXPECT_EQ(bytes.back(), '\0');
}

TEST(TextTableWriterTest, RefusesWhatTheFormatCannotHold) {
  struct SCase {
    uint32_t column;
    uint32_t row;
    CRefString text;
    int32_t status;
  };
  // The column is one byte and 0 is taken by the end record, which leaves 1 to 255. The row count
  // must fit 16 bits: row 65,534 makes it 65,535, one more row would overflow. A zero byte would
  // end the text early.
  const SCase cases[] = {
      {0, 1, "a", kTextTableBadColumn},
      {256, 1, "a", kTextTableBadColumn},
      {70000, 1, "a", kTextTableBadColumn},
      {1, 65535, "a", kTextTableBadRow},
      {1, 1, CRefString::FromBytes("a\0b", 3), kTextTableBadText},
      {255, 65534, "fits", kTextTableOk},
  };
  for (const SCase& c : cases) {
    CTextTableWriter writer;
    EXPECT_EQ(writer.Add(c.column, c.row, c.text), c.status) << c.column << " " << c.row;
    EXPECT_EQ(writer.GetEntryCount(), c.status == kTextTableOk ? 1u : 0u);
    CBlockDyn bytes;
    // Build repeats the status of the refused Add, and its output stays empty.
    EXPECT_EQ(writer.Build(bytes), c.status);
    EXPECT_EQ(bytes.IsEmpty(), c.status != kTextTableOk);
  }
}

TEST(TextTableWriterTest, FirstRefusalStaysAndSameCellTwiceIsRefused) {
  CTextTableWriter writer;
  ASSERT_EQ(writer.Add(9, 4, "one"), kTextTableOk);
  EXPECT_EQ(writer.Add(9, 4, "two"), kTextTableDuplicate);
  EXPECT_EQ(writer.Add(0, 4, "three"), kTextTableBadColumn);
  // A good entry is still accepted after a refusal, but this does not clear the writer's status.
  EXPECT_EQ(writer.Add(9, 5, "four"), kTextTableOk);
  EXPECT_EQ(writer.GetStatus(), kTextTableDuplicate);
  // The refused duplicate does not overwrite the first text.
  EXPECT_EQ(Text(writer.GetEntry(0).text), "one");
  CBlockDyn bytes;
  EXPECT_EQ(writer.Build(bytes), kTextTableDuplicate);
}

TEST(TextTableWriterTest, TextsMustStartWithin65535BytesOfTheRowIndex) {
  // Row 0 holds 65,534 bytes and its zero: row 1 starts at exactly 65,535.
  const std::string big(65534, 'b');
  CTextTableWriter fits;
  ASSERT_EQ(fits.Add(1, 0, big.c_str()), kTextTableOk);
  ASSERT_EQ(fits.Add(1, 1, "end"), kTextTableOk);
  const std::string bytes = BuildBytes(fits);
  // The row index starts at 20, so row 1's offset is at 22. It holds the largest value 16 bits can
  // carry.
  EXPECT_EQ(UInt16At(bytes, 20 + 2), 65535u);

  CTextTableWriter tooFar;
  // One more byte moves row 1 to 65,536, which no longer fits. Add cannot see this yet, so the
  // refusal comes from Build.
  ASSERT_EQ(tooFar.Add(1, 0, (big + "b").c_str()), kTextTableOk);
  ASSERT_EQ(tooFar.Add(1, 1, "end"), kTextTableOk);
  CBlockDyn refused;
  EXPECT_EQ(tooFar.Build(refused), kTextTableTooLarge);
  EXPECT_TRUE(refused.IsEmpty());
}

TEST(TextTableWriterTest, DataBlocksMustStartBelow65536) {
  const std::string big(70000, 'b');
  // The last column may run on: only block starts and text starts count.
  CTextTableWriter bigLast;
  ASSERT_EQ(bigLast.Add(1, 0, "small"), kTextTableOk);
  // Column 2 starts at 30 + 2 + 6 = 38, well below the limit, and nothing starts behind its long
  // text.
  ASSERT_EQ(bigLast.Add(2, 0, big.c_str()), kTextTableOk);
  CBlockDyn bytes;
  EXPECT_EQ(bigLast.Build(bytes), kTextTableOk);

  CTextTableWriter bigFirst;
  // Now column 2 would start at 30 + 2 + 70,001 = 70,033, so the same two texts are refused in
  // this order.
  ASSERT_EQ(bigFirst.Add(1, 0, big.c_str()), kTextTableOk);
  ASSERT_EQ(bigFirst.Add(2, 0, "small"), kTextTableOk);
  EXPECT_EQ(bigFirst.Build(bytes), kTextTableTooLarge);
}

TEST(TextTableWriterTest, ManyColumnsAndRowsAreWritten) {
  CTextTableWriter writer;
  for (uint32_t column = 1; column <= 40; ++column) {
    // The rows are 0, 7, 14 and so on up to 49, which makes the row count 50 and leaves gaps in
    // each column.
    for (uint32_t row = 0; row < 50; row += 7) {
      const std::string text = std::to_string(column) + "/" + std::to_string(row);
      ASSERT_EQ(writer.Add(column, row, text.c_str()), kTextTableOk);
    }
  }
  const std::string bytes = BuildBytes(writer);
  // Spot-check the last column's last text through the directory.
  const size_t record = 39 * 10;
  ASSERT_EQ(static_cast<uint8_t>(bytes[record + 1]), 40);
  const uint32_t block = UInt16At(bytes, record + 2);
  const uint32_t rows = UInt16At(bytes, record + 6);
  ASSERT_EQ(rows, 50u);
  // Skips the row index of 2 bytes per row, then adds the offset stored for row 49.
  const uint32_t at = block + 2 * rows + UInt16At(bytes, block + 2 * 49);
  EXPECT_EQ(std::string(bytes.c_str() + at), "40/49");
}

class TextTableWriterFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_TRUE(InitDirectories(CRefString(FromNativePath(scratch_.PathText()).c_str())));
  }
  // Undoes InitDirectories, so that the next test can set up its own scratch directory.
  void TearDown() override { ReleaseFileLayer(); }

  CScratchDir scratch_;
};

TEST_F(TextTableWriterFileTest, WriteCreatesTheFileByRole) {
  CTextTableWriter writer;
  ASSERT_EQ(writer.Add(9, 390, "Rule header expected"), kTextTableOk);
  ASSERT_EQ(writer.Write(kRoleProgram, "VXWIN.MNU"), kTextTableOk);
  // Building again after Write gives the same bytes: neither call uses up the entries.
  EXPECT_EQ(scratch_.ReadFile("VXWIN.MNU"), BuildBytes(writer));
}

TEST_F(TextTableWriterFileTest, RefusedTableCreatesNoFile) {
  CTextTableWriter writer;
  ASSERT_EQ(writer.Add(9, 1, "a"), kTextTableOk);
  ASSERT_EQ(writer.Add(9, 1, "b"), kTextTableDuplicate);
  EXPECT_EQ(writer.Write(kRoleProgram, "VXWIN.MNU"), kTextTableDuplicate);
  // The status is checked before the file is created, so a refused table leaves nothing behind.
  EXPECT_FALSE(scratch_.Exists("VXWIN.MNU"));
}

TEST_F(TextTableWriterFileTest, UncreatableFileIsReported) {
  CTextTableWriter writer;
  ASSERT_EQ(writer.Add(9, 1, "a"), kTextTableOk);
  EXPECT_EQ(writer.Write(kRoleProgram, "no-such-dir/VXWIN.MNU"), kTextTableCreateFailed);
}

TEST(TextTableSourceTest, ParsesEntriesAndKeepsTextsExactly) {
  // Covers a byte order mark, comment and blank lines, both separators, CR LF and a last line
  // without line end. One separator ends each number, and further blanks belong to the text. A '#'
  // starts a comment only as the first character of a line.
  const std::string source =
      "\xEF\xBB\xBF# comment line\n"
      "\n"
      "   \t \n"
      "9 390 Rule header expected\n"
      "9\t391\t  two leading blanks, a tab\there \r\n"
      "10 0 caf\xC3\xA9 \xE2\x82\xAC\n"
      "10 1\n"
      "#9 392 not an entry\n"
      "12 7 #not a comment";
  CTextTableWriter writer;
  // Starts at a wrong value, so the 0 checked below proves that the parser sets it on success.
  uint32_t badLine = 99;
  ASSERT_EQ(ParseTextTableSource(source, writer, badLine), kTextTableOk);
  EXPECT_EQ(badLine, 0u);
  ASSERT_EQ(writer.GetEntryCount(), 5u);

  struct SExpected {
    uint16_t column;
    uint16_t row;
    std::string text;
  };
  const SExpected expected[] = {
      {9, 390, "Rule header expected"},
      {9, 391, "  two leading blanks, a tab\there "},
      {10, 0, "caf\xE9 \x80"},
      {10, 1, ""},
      {12, 7, "#not a comment"},
  };
  for (uint32_t i = 0; i < 5; ++i) {
    const STextTableEntry& entry = writer.GetEntry(i);
    EXPECT_EQ(entry.column, expected[i].column) << i;
    EXPECT_EQ(entry.row, expected[i].row) << i;
    EXPECT_EQ(Text(entry.text), expected[i].text) << i;
  }
}

TEST(TextTableSourceTest, StopsAtTheFirstBadLineWithItsNumber) {
  struct SCase {
    const char* line;
    int32_t status;
  };
  // Numbers are plain digits, so a sign or a letter makes the line bad. A number too long for its
  // type counts as out of range and must not wrap round to a valid column.
  const SCase cases[] = {
      {"9", kTextTableBadLine},
      {"9 ", kTextTableBadLine},
      {"x 1 text", kTextTableBadLine},
      {" 9 1 text", kTextTableBadLine},
      {"9  1 two separators", kTextTableBadLine},
      {"9 1x text", kTextTableBadLine},
      {"9 -1 text", kTextTableBadLine},
      {"0 1 text", kTextTableBadColumn},
      {"256 1 text", kTextTableBadColumn},
      {"99999999999999 1 text", kTextTableBadColumn},
      {"9 65535 text", kTextTableBadRow},
      {"9 1 arrow \xE2\x86\x92", kTextTableNotWin1252},
      {"9 1 broken \xC3", kTextTableNotWin1252},
      {"9 2 again", kTextTableDuplicate},
  };
  for (const SCase& c : cases) {
    CTextTableWriter writer;
    uint32_t badLine = 0;
    const std::string source = std::string("# head\n9 2 first\n") + c.line + "\n9 3 after\n";
    EXPECT_EQ(ParseTextTableSource(source, writer, badLine), c.status) << c.line;
    EXPECT_EQ(badLine, 3u) << c.line;
    // Nothing after the bad line was taken.
    EXPECT_EQ(writer.GetEntryCount(), 1u) << c.line;
  }
}

}  // namespace text_table_writer_test
