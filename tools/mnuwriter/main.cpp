// mnuwriter: writes the text table file from its readable source.
//
//   mnuwriter <source.txt> <output VXWIN.MNU>
//
// The source is UTF-8 (format in base/TextTableWriter.h); its texts are
// converted to Windows-1252. A bad line, a text that Windows-1252 cannot
// spell, or a table the file format cannot hold is reported through the
// message hook (standard error here) with the line number where there is
// one, and the exit code is not zero; no output file is written then.
#include <cstdint>
#include <string>

#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"
#include "base/files/OpenByRole.h"
#include "base/strings/RefString.h"
#include "base/files/Stream.h"
#include "base/files/TextTableWriter.h"
#include "platform/Path.h"

namespace {

enum : int { kExitOk = 0, kExitBadSource = 1, kExitUsage = 2, kExitFile = 3 };

// Reports through the message hook; names are the engine's 1252 spellings.
void Report(const CRefString& text) {
  CallMessageHook(CRefString::TextConcat("mnuwriter: ", text).GetText());
}

}  // namespace

int main(int argc, char** argv) {
  SetMessageHook(WriteMessageToStandardError);
  if (argc != 3) {
    Report("usage: mnuwriter <source.txt> <output VXWIN.MNU>");
    return kExitUsage;
  }
  const CRefString sourceName(FromNativePath(argv[1]).c_str());
  const CRefString outputName(FromNativePath(argv[2]).c_str());

  std::string source;
  if (!ReadWholeFileByRole(kRoleAsGiven, sourceName, source)) {
    Report(CRefString::TextConcat("cannot read ", sourceName));
    return kExitFile;
  }

  CTextTableWriter writer;
  uint32_t badLine = 0;
  int32_t status = ParseTextTableSource(source, writer, badLine);
  if (status != kTextTableOk) {
    Report(sourceName + ":" + CRefString::FromUnsigned(badLine, 0, 0, ' ') + ": " +
           DescribeTextTableStatus(status));
    return kExitBadSource;
  }

  status = writer.Write(kRoleAsGiven, outputName);
  if (status != kTextTableOk) {
    Report(outputName + ": " + DescribeTextTableStatus(status));
    return status == kTextTableTooLarge ? kExitBadSource : kExitFile;
  }
  return kExitOk;
}
