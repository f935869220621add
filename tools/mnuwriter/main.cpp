// mnuwriter: writes the text table file from its readable source.
//
//   mnuwriter <source.txt> <output VXWIN.MNU>
//
// The source is UTF-8 (format in base/TextTableWriter.h); its texts are
// converted to Windows-1252. A bad line, a text that Windows-1252 cannot
// spell, or a table the file format cannot hold is reported on standard
// error with the line number where there is one, and the exit code is not
// zero; no output file is written then.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/FileRoles.h"
#include "base/MessageHook.h"
#include "base/OpenByRole.h"
#include "base/RefString.h"
#include "base/Stream.h"
#include "base/TextTableWriter.h"
#include "platform/Path.h"

namespace {

enum : int { kExitOk = 0, kExitBadSource = 1, kExitUsage = 2, kExitFile = 3 };

// The whole file through the system's file layer; false when it cannot be
// opened or read.
bool ReadWholeFile(const CRefString& name, std::string& bytes) {
  CFileBase* file = OpenFileByRole(kRoleAsGiven, name);
  if (file == nullptr) return false;
  bool ok = false;
  const int32_t size = file->GetSize();
  if (size >= 0) {
    bytes.assign(static_cast<size_t>(size), '\0');
    uint32_t countRead = 0;
    ok = size == 0 || (file->ReadSome(bytes.data(), static_cast<uint32_t>(size), countRead) &&
                       countRead == static_cast<uint32_t>(size));
  }
  delete file;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  SetMessageHook(WriteMessageToStandardError);
  if (argc != 3) {
    std::fprintf(stderr, "usage: mnuwriter <source.txt> <output VXWIN.MNU>\n");
    return kExitUsage;
  }
  const char* sourceArgument = argv[1];
  const char* outputArgument = argv[2];
  const CRefString sourceName(FromNativePath(sourceArgument).c_str());
  const CRefString outputName(FromNativePath(outputArgument).c_str());

  std::string source;
  if (!ReadWholeFile(sourceName, source)) {
    std::fprintf(stderr, "mnuwriter: cannot read %s\n", sourceArgument);
    return kExitFile;
  }

  CTextTableWriter writer;
  uint32_t badLine = 0;
  int32_t status = ParseTextTableSource(source, writer, badLine);
  if (status != kTextTableOk) {
    std::fprintf(stderr, "mnuwriter: %s:%u: %s\n", sourceArgument, static_cast<unsigned>(badLine),
                 DescribeTextTableStatus(status));
    return kExitBadSource;
  }

  status = writer.Write(kRoleAsGiven, outputName);
  if (status != kTextTableOk) {
    std::fprintf(stderr, "mnuwriter: %s: %s\n", outputArgument, DescribeTextTableStatus(status));
    return status == kTextTableTooLarge ? kExitBadSource : kExitFile;
  }
  return kExitOk;
}
