// morphbuilder: writes a language's morphology tables from their readable
// source.
//
//   morphbuilder <source.txt> <output .VER> [<output .MOD>]
//
// The source is UTF-8 (format in README.md beside this file); its texts are
// converted to Windows-1252. A bad line, a text Windows-1252 cannot spell,
// or tables the file formats cannot hold are reported through the message
// hook (standard error here), naming the line and the class and row
// concerned, and the exit code is not zero; no output file is written then.
#include <cstdint>
#include <string>

#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"
#include "base/files/OpenByRole.h"
#include "base/strings/RefString.h"
#include "base/files/Stream.h"
#include "morphology/MorphologyTableBuilder.h"
#include "platform/Path.h"

namespace {

enum : int { kExitOk = 0, kExitBadSource = 1, kExitUsage = 2, kExitFile = 3 };

void Report(const CRefString& text) {
  CallMessageHook(CRefString::TextConcat("morphbuilder: ", text).GetText());
}

}  // namespace

int main(int argc, char** argv) {
  SetMessageHook(WriteMessageToStandardError);
  if (argc != 3 && argc != 4) {
    Report("usage: morphbuilder <source.txt> <output .VER> [<output .MOD>]");
    return kExitUsage;
  }
  const CRefString sourceName(FromNativePath(argv[1]).c_str());
  const CRefString verName(FromNativePath(argv[2]).c_str());
  const CRefString modName(argc == 4 ? FromNativePath(argv[3]).c_str() : "");

  std::string source;
  if (!ReadWholeFileByRole(kRoleAsGiven, sourceName, source)) {
    Report(CRefString::TextConcat("cannot read ", sourceName));
    return kExitFile;
  }

  SMorphologyTables tables = BuildMorphologyTables(source);
  if (tables.status != kMorphBuildOk) {
    // A line that could not be read is named; a refusal of the laid-out
    // tables names its class and row in the message.
    const CRefString where =
        tables.badLine != 0 ? ":" + CRefString::FromUnsigned(tables.badLine, 0, 0, ' ') : "";
    Report(sourceName + where + ": " + tables.message);
    return kExitBadSource;
  }
  if (WriteMorphologyTables(tables, kRoleAsGiven, verName, modName) != kMorphBuildOk) {
    Report(sourceName + ": " + tables.message);
    return kExitFile;
  }
  return kExitOk;
}
