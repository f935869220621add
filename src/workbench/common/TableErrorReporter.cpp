#include "workbench/common/TableErrorReporter.h"

#include <string>

#include "base/files/FileRoles.h"
#include "platform/Path.h"
#include "workbench/common/CommandLine.h"
#include "workbench/common/Messages.h"
#include "workbench/common/StringIds.h"

namespace {

CRefString KindText(int32_t fileKind) {
  if (fileKind == kTableKindDictionary) return GetResString(kStrKindDictionary);
  if (fileKind == kTableKindRuleSet || fileKind == kTableFileRuleSet) {
    return GetResString(kStrKindRuleSet);
  }
  return CRefString();
}

// The "unknown error" heading with the code less the data-manager offset.
CRefString UnknownCodeText(int32_t code) {
  return GetResString(kStrDatabaseErrorUnknown) +
         CRefString::FromLong(code - kDataManagerErrorOffset, 0, 0, ' ');
}

bool HasName(int32_t code) { return code >= kFirstTableStatus && code <= kLastNamedTableStatus; }

// The folder the tables of the kind write to, as the file system spells it
// (the dictionary directory is kept upper-cased): the user dictionaries'
// folder, or the installation's for the rule bases.
CRefString FolderOf(int32_t fileKind) {
  const CRefString folder = fileKind == kTableKindDictionary ? GetDirectoryQ() : GetProgramDirectory();
  if (folder.IsEmpty()) return folder;
  std::string shown = FromNativePath(ToNativePath(folder.GetText()));
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return CRefString(shown.c_str());
}

}  // namespace

CRefString FormatTableError(int32_t fileKind, int32_t code, bool developer) {
  if (!IsReportedTableStatus(code)) return CRefString();
  const CRefString kind = KindText(fileKind);
  CRefString message;
  if (developer) {
    message = GetResString(kStrDatabaseErrorNamed);
    ReplacePlaceholder(message, '%', kind);
    if (HasName(code)) {
      message.AppendText(GetTableStatusName(code));
    } else {
      // The unknown heading's own placeholder stays: the named heading has
      // already said what failed.
      message.Append(UnknownCodeText(code));
    }
    return message;
  }
  message = code >= -1 && code <= kDataManagerErrorOffset ? GetResString(kStrDatabaseError)
                                                          : UnknownCodeText(code);
  ReplacePlaceholder(message, '%', kind);
  const int32_t text = GetTableStatusMessageId(code);
  if (text == kTableMessageNone) return message;
  CRefString explanation = GetResString(static_cast<EStringId>(text));
  // The user makes room where the tables write: the message names it.
  if (code == kTableStatusDiskFull) ReplacePlaceholder(explanation, '%', FolderOf(fileKind));
  message.Append(explanation);
  return message;
}

CRefString FormatTableError(int32_t fileKind, int32_t code) {
  return FormatTableError(fileKind, code, IsDeveloperMode());
}

void ShowTableError(int32_t fileKind, int32_t code) {
  const CRefString message = FormatTableError(fileKind, code);
  if (!message.IsEmpty()) ShowErrorText(message);
}

TableErrorReportFn InstallTableErrorReporter() { return SetTableErrorReportHook(&ShowTableError); }

void UninstallTableErrorReporter() {
  const TableErrorReportFn current = SetTableErrorReportHook(nullptr);
  if (current != &ShowTableError) (void)SetTableErrorReportHook(current);
}
