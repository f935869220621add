/*
 * Checks the mapping from a state number to a row of the text table, and the message read from
 * that row. The first tests look at states and rows without loading a table. The last one builds a
 * table from the source text, writes it to a scratch file and loads it into the shared table,
 * which has to happen before messages are asked for.
 */
#include "compiler/syntax/CompilerMessages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "base/strings/BlockDyn.h"
#include "base/files/TextTableFile.h"
#include "base/files/TextTableWriter.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace compiler_messages_test {

TEST(CompilerMessagesTest, EveryRowServesItsOwnStates) {
  std::set<int32_t> rows;
  for (int32_t state = 1; state <= 351; ++state) {
    const int32_t row = GetCompilerMessageRow(state);
    if (state >= 348 && state <= 350) {
      EXPECT_EQ(row, 0) << state;
      continue;
    }
    EXPECT_GE(row, kFirstCompilerMessageRow) << state;
    EXPECT_LE(row, kLastCompilerMessageRow) << state;
    rows.insert(row);
  }
  // The set drops repeats: the 348 states that have a row share 81 rows.
  EXPECT_EQ(rows.size(), 81u);
  // The rows do not rise with the states: 238 has 445, and 239 goes back to 394, the row of state
  // 11.
  const std::pair<int32_t, int32_t> cases[] = {
      {1, 390},   {10, 390},  {11, 394},  {29, 392},  {117, 426}, {153, 428}, {154, 428},
      {204, 459}, {281, 469}, {323, 470}, {351, 467}, {346, 467}, {239, 394}, {238, 445},
  };
  for (const auto& [state, row] : cases) EXPECT_EQ(GetCompilerMessageRow(state), row) << state;
}

TEST(CompilerMessagesTest, StatesWithoutARowHaveTheEmptyText) {
  for (int32_t state : {0, 348, 349, 350, 352, 355, 1000, -1}) {
    EXPECT_EQ(GetCompilerMessageRow(state), 0) << state;
    EXPECT_EQ(Text(GetCompilerMessageText(state)), "") << state;
  }
}

class CompilerMessagesTableTest : public CFileLayerTest {
 protected:
  // The table is shared, so it is closed here, or its texts would stay for the next test.
  void TearDown() override {
    TheTextTable().Close();
    CFileLayerTest::TearDown();
  }
};

TEST_F(CompilerMessagesTableTest, TextsComeFromColumnNineOfTheTextTable) {
  std::ifstream in(std::string(WB_DATA_DIR) + "/texts.txt", std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CTextTableWriter writer;
  uint32_t badLine = 0;
  ASSERT_EQ(ParseTextTableSource(source, writer, badLine), kTextTableOk);
  CBlockDyn bytes;
  ASSERT_EQ(writer.Build(bytes), kTextTableOk);
  // The length is passed along because the built table is binary and may contain zero bytes.
  ASSERT_TRUE(scratch_.WriteFile(
      "VXWIN.MNU", std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetLength())));
  ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
  EXPECT_EQ(Text(GetCompilerMessageText(1)), "Unexpected text after the end of the procedure");
  EXPECT_EQ(Text(GetCompilerMessageText(29)), Text(GetTableText(392, 9)));
  for (int32_t state = 1; state <= 351; ++state) {
    const std::string text = Text(GetCompilerMessageText(state));
    if (GetCompilerMessageRow(state) != 0) {
      EXPECT_NE(text, "***") << state;
    }
  }
  EXPECT_EQ(Text(GetCompilerMessageText(349)), "");
}

}  // namespace compiler_messages_test
