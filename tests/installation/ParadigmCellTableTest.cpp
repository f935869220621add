// The expected-cells table the paradigm check reads from an oracle: the
// cells it keeps, and the lines it refuses with their numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CellTable.h"

namespace paradigm_cell_table_test {

using paradigm_check::ParseCellTable;
using paradigm_check::SExpectedCell;

TEST(ParadigmCellTableTest, CellsKeepTheirNamesFormsAndLines) {
  std::vector<SExpectedCell> cells;
  std::string error;
  // Only tabs separate the fields, so the commas and blanks in the fourth field of the "caer" line
  // survive; the bars in the last field separate alternative forms.
  ASSERT_TRUE(ParseCellTable("# written by an oracle\n"
                             "caer\tVerb\tPreterite\t\xC3\xA9l, ella, usted\tcay\xC3\xB3\n"
                             "\n"
                             "amigo\tNoun\tGender and number\tFeminine plural\tamigas\r\n"
                             "dar\tVerb\t*\t*\tdoy|das|da\n",
                             cells, error))
      << error;
  // Stops the test on a wrong count, since the checks below index the vector directly.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].lemma, "caer");
  EXPECT_EQ(cells[0].inflectionName, "\xC3\xA9l, ella, usted");
  EXPECT_EQ(cells[0].forms, std::vector<std::string>{"cay\xC3\xB3"});
  EXPECT_EQ(cells[0].line, 2u);
  EXPECT_FALSE(cells[0].IsWildcard());
  // A CR LF line end is no part of the last form.
  EXPECT_EQ(cells[1].forms, std::vector<std::string>{"amigas"});
  EXPECT_EQ(cells[1].line, 4u);
  // Both name fields of the "dar" line are "*"; the next test shows that a single "*" beside a
  // real name is refused.
  EXPECT_TRUE(cells[2].IsWildcard());
  EXPECT_EQ(cells[2].forms, (std::vector<std::string>{"doy", "das", "da"}));
}

TEST(ParadigmCellTableTest, ABrokenLineIsRefusedWithItsNumber) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"caer\tVerb\tPresent\tyo\n", "5 fields"},
      {"caer\tVerb\tPresent\tyo\tcaigo\textra\n", "5 fields"},
      {"caer\t\tPresent\tyo\tcaigo\n", "empty field"},
      {"caer\tVerb\tPresent\tyo\tcaigo||cae\n", "empty form"},
      {"caer\tVerb\tPresent\tyo\tcaigo|\n", "empty form"},
      {"caer\tVerb\t*\tyo\tcaigo\n", "\"*\""},
  };
  for (const auto& c : cases) {
    std::vector<SExpectedCell> cells;
    std::string error;
    EXPECT_FALSE(ParseCellTable(std::string("dar\tVerb\tPresent\tyo\tdoy\n") + c.line, cells, error))
        << c.line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(cells.size(), 1u) << "the line before the fault is kept";
  }
}

}  // namespace paradigm_cell_table_test
