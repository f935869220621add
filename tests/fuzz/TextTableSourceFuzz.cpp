// The readable source of the text table, as the build tool reads it. A
// source it takes is laid out as a table file, and the program's reader
// must find every text in it again.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "base/strings/BlockDyn.h"
#include "base/files/TextTableFile.h"
#include "base/files/TextTableWriter.h"

namespace text_table_source_fuzz {

namespace {

constexpr const char* kFileName = "FUZZSRC.MNU";

}  // namespace

WB_FUZZ_TARGET(TextTableSource) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  CTextTableWriter writer;
  uint32_t badLine = 0;
  uint32_t sum = 0;
  CBlockDyn bytes;
  if (ParseTextTableSource(source, writer, badLine) == 0 && writer.Build(bytes) == 0) {
    const CFuzzEnvironment& environment = FuzzEnvironment();
    if (environment.WriteFile(kFileName, bytes.GetData(), bytes.GetLength())) {
      CTextTableFile table;
      FuzzCheck(table.Load(kFileName), "the reader loads the table the writer built");
      for (uint32_t i = 0; i < writer.GetEntryCount() && i < 256; ++i) {
        const STextTableEntry& entry = writer.GetEntry(i);
        CRefString text;
        FuzzCheck(table.GetText(entry.row, entry.column, text), "every text written is found");
        sum += TouchText(text);
      }
      table.Close();
    }
    environment.RemoveFile(kFileName);
  }
  KeepResult(sum + badLine);
  return 0;
}

}  // namespace text_table_source_fuzz
