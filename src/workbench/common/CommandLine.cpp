/*
 * Turns the program's arguments into indexed values and then into directory roles. Both Parse
 * forms end in the same loop, which hands a position to ParseArgument until the arguments run out
 * or a stray word stops it. Each call moves the position past what it used, so the loop always
 * advances. The finished object is published through one global pointer, which the developer-mode
 * query reads.
 */
#include "workbench/common/CommandLine.h"

#include <cassert>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"
#include "engine/configuration/EngineCommandLine.h"
#include "platform/Path.h"
#include "workbench/common/Messages.h"
#include "workbench/common/StringIds.h"

namespace {

// Position = value index. The blank entries keep the positions of values
// that have no switch; no argument can match them, as a one-character
// argument is always taken for a letter option.
constexpr const char* kSwitchNames[kCommandSwitchNameCount] = {
    "DEVELOP", "ADVANCED", "LOG", "BACKGROUND", "LOCALIZED", " ",
    " ",       " ",        " ",   "NOGLOBE",    "INHOUSE",   "",
};

const CCommandLine* g_commandLine = nullptr;

void SendMessage(const CRefString& text) { CallMessageHook(text.GetText()); }

}  // namespace

const char* GetCommandSwitchName(uint32_t index) {
  return index < kCommandSwitchNameCount ? kSwitchNames[index] : "";
}

CRefString GetCommandSwitchList() {
  CRefString list;
  // The walk ends at the empty last entry. The blank entries hold a space, not an empty text, so
  // they do not end it early and the names after them are still reached.
  for (uint32_t i = 0; kSwitchNames[i][0] != '\0'; ++i) {
    if (i != 0) list.AppendText(", ");
    list.AppendText(kSwitchNames[i]);
  }
  return list;
}

CCommandLine::~CCommandLine() = default;

bool CCommandLine::Parse(int32_t count, const CRefString* arguments) {
  assert(arguments != nullptr && count >= 1);
  // Skipped once a program directory is known, so parsing another command line does not set the
  // roles up again. A failure here raises the flag, but the arguments are still parsed.
  if (GetProgramDirectory().IsEmpty()) {
    const CRefString directory = GetEngineProgramDirectory(arguments[0]);
    (void)SetValue(kCommandProgramDirectory, directory);
    if (!InitDirectories(directory)) SetFailed(true);
  }
  int32_t position = 1;
  while (position < count) {
    if (!ParseArgument(count, arguments, position)) return false;
  }
  // Applied only after the loop has finished, so a stray word returns before either role changes.
  if (HasValue(kCommandData)) SetDirectoryA(GetValue(kCommandData));
  if (HasValue(kCommandSecondData)) SetDirectoryD(GetValue(kCommandSecondData));
  return true;
}

bool CCommandLine::Parse(int argc, const char* const* argv) {
  if (argc < 1 || argv == nullptr) {
    // One empty argument stands in for the program path, which meets the other form's demand for
    // at least one entry.
    const CRefString none[1];
    return Parse(1, none);
  }
  std::vector<CRefString> arguments;
  arguments.reserve(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    // Arguments are paths and switches: a path keeps the system's bytes.
    const std::string text = FromNativePath(argv[i] != nullptr ? argv[i] : "");
    arguments.push_back(CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size())));
  }
  return Parse(static_cast<int32_t>(arguments.size()), arguments.data());
}

bool CCommandLine::ParseArgument(int32_t count, const CRefString* arguments, int32_t& position) {
  assert(arguments != nullptr && position >= 0 && position < count);
  const bool first = position == 1;
  CRefString word = arguments[position++];
  const bool slash = word.GetAt(0) == '/';
  word.MakeUpper();
  if (word.GetAt(0) == '-' || word.GetAt(0) == '/') word.Delete(0, 1);

  if (word.GetLength() == 1) {
    const char letter = word.GetAt(0);
    // The position already points behind the letter, so reaching count means that no value
    // follows. The problem is reported and true returned, and the caller's loop then ends
    // normally.
    if (position >= count) {
      SendMessage(GetResString(kStrOptionWithoutValue) + letter);
      return true;
    }
    switch (letter) {
      case 'A':
        (void)SetValue(kCommandData, arguments[position++].MakeAbsolutePath());
        break;
      case 'D':
        (void)SetValue(kCommandSecondData, arguments[position++].MakeAbsolutePath());
        break;
      case 'P':
        (void)SetValue(kCommandProgramDirectory, arguments[position++].MakeAbsolutePath());
        break;
      case 'I':
        (void)SetValue(kCommandImportPath, arguments[position++].MakeAbsolutePath());
        // The pair code is a second, optional value: "I", "lexicon", "es" uses three arguments and
        // stores "ES", while a line ending after the path reports the gap and falls back.
        if (position < count) {
          (void)SetValue(kCommandImportPair, arguments[position++].GetUpper());
        } else {
          ShowMessage(kStrPairCodeMissing);
          (void)SetValue(kCommandImportPair, "ES");
        }
        break;
      case 'Q':
        // Accepted for the engine's sake; it takes no value here.
        break;
      default:
        SendMessage(GetResString(kStrUnknownParameter) + letter);
        break;
    }
    return true;
  }

  // The table position doubles as the value index: "-log" becomes "LOG", matches entry 2 and sets
  // value 2. Reordering the names would therefore change which value a switch sets.
  for (uint32_t i = 0; kSwitchNames[i][0] != '\0'; ++i) {
    if (word == kSwitchNames[i]) {
      (void)SetValue(static_cast<uint8_t>(i), "T");
      return true;
    }
  }

  if (slash) {
    SendMessage(GetResString(kStrUnknownParameter) + word + " !\n" + GetCommandSwitchList());
  }
  // Only argument 1 may be a plain word; an unmatched word at a later position returns false and
  // ends the parse.
  if (first) {
    (void)SetValue(kCommandFirstWord, word.MakeAbsolutePath());
    return true;
  }
  return false;
}

void SetWorkbenchCommandLine(const CCommandLine* commandLine) { g_commandLine = commandLine; }

const CCommandLine* GetWorkbenchCommandLine() { return g_commandLine; }

bool IsDeveloperMode() { return g_commandLine != nullptr && g_commandLine->IsDeveloperMode(); }
