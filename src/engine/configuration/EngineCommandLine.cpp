/*
 * Turns one line of configuration text into indexed values and then into the file layer's
 * directories. Configure finds the program directory, reads the line there, splits it into a word
 * table and hands the table to ParseArgument, which moves a shared position forward as it consumes
 * words. Directories are applied only after the whole line is parsed, because a switch may replace
 * the defaults they are built from. The program path can be overridden for the process, and must
 * be set before Configure runs to have an effect on it.
 */
#include "engine/configuration/EngineCommandLine.h"

#include <cassert>
#include <memory>
#include <string>

#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "base/files/TextStream.h"
#include "platform/Environment.h"
#include "platform/Path.h"

namespace {

// The index of a name is also the key its value is stored under, so this order must match values 0
// to 10 of EEngineValue.
constexpr const char* kSwitchNames[kEngineSwitchNameCount] = {
    "DEVELOP", "ADVANCED", "ZUNA",      "LOG",        "BACKGROUND", "LOCALIZED",
    "BTREE",   "LIVE",     "TIVORENZA", "AUTOMATION", "EMBEDDING",
};

// The program path a test or benchmark put in place of the real one.
constinit CNeverDestroyed<CRefString> g_programPathOverride;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Appends the separator the text already uses ('\' when it uses none),
// unless it is empty or ends in one.
void AppendSeparator(CRefString& directory) {
  const uint32_t length = directory.GetLength();
  // An empty text stays empty; adding a separator would turn "no directory" into a root path.
  if (length == 0 || IsSeparator(directory.GetAt(length - 1))) return;
  char separator = '\\';
  for (uint32_t i = 0; i < length; ++i) {
    // The last separator found wins: "C:/mt" becomes "C:/mt/", and a text without any gets '\'.
    if (IsSeparator(directory.GetAt(i))) separator = directory.GetAt(i);
  }
  directory.AppendChar(separator);
}

void SendMessage(const CRefString& text) { CallMessageHook(text.GetText()); }

CRefString ValidSwitchList() {
  CRefString list;
  for (uint32_t i = 0; i < kEngineSwitchNameCount; ++i) {
    if (i != 0) list.AppendText(", ");
    list.AppendText(kSwitchNames[i]);
  }
  return list;
}

// The first line of engine.cfg in the directory; false when the file
// cannot be opened.
bool ReadFirstConfigLine(const CRefString& directory, CRefString& line) {
  const std::unique_ptr<CTextStream> stream(
      OpenTextStreamByRole(kRoleInitialData, directory + kEngineConfigFileName, 't'));
  // The result tells only whether the file opened; an empty file also counts as read.
  if (stream == nullptr) return false;
  stream->ReadLine(line);
  stream->Close();
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A directory or file the line names, in the engine's spelling: the build
// writes the system's bytes there (a home folder in any letters).
CRefString PathWord(const CRefString& word) {
  const std::string spelled = FromWrittenPath(std::string(word.GetText(), word.GetLength()));
  return CRefString::FromBytes(spelled.data(), static_cast<uint32_t>(spelled.size()));
}

// The line without the blanks and tabs around it.
CRefString TrimBlanksAndTabs(const CRefString& line) {
  uint32_t first = 0;
  uint32_t end = line.GetLength();
  while (first < end && IsBlank(line.GetAt(first))) ++first;
  while (end > first && IsBlank(line.GetAt(end - 1))) --end;
  return line.Mid(first, end - first);
}

}  // namespace

const char* GetEngineSwitchName(uint32_t index) {
  return index < kEngineSwitchNameCount ? kSwitchNames[index] : nullptr;
}

CRefString GetEngineProgramPath() {
  // An empty override means that none is set.
  if (!g_programPathOverride.Get().IsEmpty()) return g_programPathOverride.Get();
  const std::string path = PlatformShortPath(PlatformModulePath());
  return CRefString::FromBytes(path.data(), static_cast<uint32_t>(path.size()));
}

void SetEngineProgramPath(const CRefString& path) { g_programPathOverride.Get() = path; }

CRefString GetEngineProgramDirectory(const CRefString& programPath) {
  CRefString directory = programPath.GetDirectory();
  directory.TrimLeft('"');
  directory.TrimRight('"');
  // Runs after the quotes are gone, since a closing quote would hide a separator already at the
  // end.
  AppendSeparator(directory);
  return directory;
}

CEngineCommandLine::~CEngineCommandLine() = default;

int32_t CEngineCommandLine::SplitConfigLine(const CRefString& line, CRefString* words) {
  assert(words != nullptr);
  // Trimming comes before the cut, so blanks in front do not use up the length limit.
  CRefString text = TrimBlanksAndTabs(line);
  if (text.GetLength() > kEngineConfigLineLength) text = text.Left(kEngineConfigLineLength);
  words[0].Empty();
  int32_t count = 1;
  uint32_t position = 0;
  const uint32_t length = text.GetLength();
  // The limit on count keeps the last write at entry 18, the end of the table. As an example, the
  // line /D "my data" LIVE gives entries 1 to 3 as /D, my data and LIVE, and the answer is 4.
  while (position < length && count < static_cast<int32_t>(kEngineWordTableSize)) {
    while (position < length && text.GetAt(position) == ' ') ++position;
    // The cut can leave blanks at the end of the text; stopping here avoids reading past it.
    if (position == length) break;
    // A word in double quotes runs to the closing quote, blanks and all,
    // so that a directory whose name holds a blank can be given; the
    // quotes are no part of it. An unclosed quote runs to the line's end.
    const bool quoted = text.GetAt(position) == '"';
    if (quoted) ++position;
    const char end = quoted ? '"' : ' ';
    uint32_t stop = position;
    while (stop < length && text.GetAt(stop) != end) ++stop;
    words[count++] = text.Mid(position, stop - position);
    // Steps over the closing quote, which would otherwise open a new quoted word on the next
    // round.
    position = quoted && stop < length ? stop + 1 : stop;
  }
  return count;
}

bool CEngineCommandLine::Configure() {
  const CRefString programDirectory = GetEngineProgramDirectory(GetEngineProgramPath());
  // Stored before parsing so that switch P can replace it.
  SetValue(kEngineProgramDirectory, programDirectory);

  CRefString line;
  if (ReadFirstConfigLine(programDirectory, line)) {
    CRefString words[kEngineWordTableSize];
    const int32_t count = SplitConfigLine(line, words);
    // Entry 0 is the placeholder, so parsing starts at 1. ParseArgument always advances the
    // position, which is what ends this loop.
    int32_t position = 1;
    while (position < count) {
      if (!ParseArgument(count, words, position)) return false;
    }
  }

  // Switch Q wins; without it the program directory is used, including one given by switch P.
  CRefString dictionaryDirectory = GetValue(kEngineDictionaryDirectory);
  if (dictionaryDirectory.IsEmpty()) dictionaryDirectory = GetValue(kEngineProgramDirectory);
  dictionaryDirectory = dictionaryDirectory.MakeAbsolutePath();
  AppendSeparator(dictionaryDirectory);
  SetValue(kEngineDictionaryDirectory, dictionaryDirectory);

  // Read back from the values, because switch P may have changed it since the start.
  const CRefString directory = GetValue(kEngineProgramDirectory);
  // A failure is recorded in the failed flag and reported, but the roles below are still set and
  // the answer is still true.
  if (!InitDirectories(directory)) {
    SetFailed(true);
    CallMessageHook("MT File System");
  }
  SetDirectoryA(directory);
  // Must follow the call above, so that switch A overrides the program directory.
  if (HasValue(kEngineDataDirectory)) SetDirectoryA(GetValue(kEngineDataDirectory));
  if (HasValue(kEngineSecondDataDirectory)) SetDirectoryD(GetValue(kEngineSecondDataDirectory));
  if (HasValue(kEngineDictionaryDirectory)) SetDirectoryQ(GetValue(kEngineDictionaryDirectory));
  return true;
}

bool CEngineCommandLine::ParseArgument(int32_t count, const CRefString* words,
                                       int32_t& position) {
  assert(words != nullptr && position >= 0 && position < count);
  // The position now points at the word after this one; the tests below rely on that.
  CRefString word = words[position++];
  const bool slash = word.GetAt(0) == '/';
  // Works on a copy: path parameters are taken from the table in their original spelling.
  word.MakeUpper();
  if (word.GetAt(0) == '-' || word.GetAt(0) == '/') word.Delete(0, 1);

  if (word.GetLength() == 1) {
    const char letter = word.GetAt(0);
    // Checked before the letter is looked at, so every one-letter word at the end of the line is
    // reported as lacking its parameter, known or not.
    if (position >= count) {
      SendMessage("Missing parameter for " + word);
      return true;
    }
    switch (letter) {
      case 'A':
      case 'D':
      case 'P':
      case 'Q': {
        const uint8_t key = letter == 'A'   ? kEngineDataDirectory
                            : letter == 'D' ? kEngineSecondDataDirectory
                            : letter == 'P' ? kEngineProgramDirectory
                                            : kEngineDictionaryDirectory;
        // For the words /D data at entries 1 and 2, this stores the absolute form of data under
        // value 12 and leaves the position at 3.
        SetValue(key, PathWord(words[position++]).MakeAbsolutePath());
        return true;
      }
      case 'I':
        SetValue(kEngineImportPath, PathWord(words[position++]).MakeAbsolutePath());
        // The word after the path is taken as the pair whatever it is, so "/I file de" stores
        // "DE".
        if (position < count) {
          SetValue(kEngineImportPair, words[position++].GetUpper());
        } else {
          CallMessageHook(
              "Missing language-specifier for /I switch. Defaulting to English->Spanish...");
          SetValue(kEngineImportPair, "ES");
        }
        return true;
      default:
        // Only the letter itself is consumed; the word after it is parsed next on its own.
        SendMessage("Unrecognized parameter: " + word);
        return true;
    }
  }

  for (uint32_t i = 0; i < kEngineSwitchNameCount; ++i) {
    // The leading sign and the letter case no longer matter here: LIVE, -live and /live all set
    // value 7.
    if (word == kSwitchNames[i]) {
      SetValue(static_cast<uint8_t>(i), "T");
      return true;
    }
  }

  if (slash) {
    SendMessage("Unrecognized command line switch: '" + word + "' !\n\nValid switches are: \n" +
                ValidSwitchList());
  }
  // The position has already moved on, so 2 means that this was entry 1, the first word of the
  // line.
  if (position == 2) {
    SetValue(kEngineFirstWordPath, word.MakeAbsolutePath());
    return true;
  }
  return false;
}
