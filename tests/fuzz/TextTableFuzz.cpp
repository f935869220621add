// The program's text table (VXWIN.MNU), loaded by name; then texts are
// looked up by row and column, each twice (the second from the cache), as
// every window's labels are.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "base/files/TextTableFile.h"

namespace text_table_fuzz {

namespace {

constexpr const char* kFileName = "FUZZ.MNU";

}  // namespace

WB_FUZZ_TARGET(TextTable) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kFileName, data, size)) return 0;
  uint32_t sum = 0;
  {
    CTextTableFile table;
    if (table.Load(kFileName)) {
      const CTextColumnArray& columns = table.GetColumns();
      const int32_t rows = table.GetRowCount();
      for (uint32_t c = 0; c < columns.GetCount() && c < 16; ++c) {
        const int32_t column = columns.GetAt(c).column;
        for (int32_t row = -1; row <= rows && row < 128; ++row) {
          for (int pass = 0; pass < 2; ++pass) {
            CRefString text;
            if (table.GetText(row, column, text)) {
              FuzzCheck(text.GetLength() <= CTextTableFile::kMaxTextLength,
                        "a text is cut to its longest");
              sum += TouchText(text);
            }
          }
        }
      }
      CRefString text;
      sum += static_cast<uint32_t>(table.GetText(0, 70000, text));
    }
    table.Close();
  }
  environment.RemoveFile(kFileName);
  KeepResult(sum);
  return 0;
}

}  // namespace text_table_fuzz
