#include "workbench/common/WindowPlacement.h"

#include <memory>
#include <string>

#include "base/files/FileRoles.h"
#include "base/files/TextStream.h"
#include "platform/Environment.h"
#include "workbench/common/Messages.h"
#include "workbench/common/StringIds.h"

namespace {

constexpr const char* kKeyNames[] = {"INFL_WIN_SIZE:", "INFL_WIN_POS:", "DICT_WIN_SIZE:",
                                     "DICT_WIN_POS:"};
constexpr int kFirstKey = kKeyInflectionSize;
constexpr int kLastKey = kKeyDictionaryPos;
// The file lives in a directory of the program's own, beside which the
// user's dictionaries live under the data directory of the same name.
constexpr const char* kUserSubdirectory = "tivorenza/";

// Skipped wherever they occur in a number: controls, blanks and every byte
// with the high bit set (so that an inverted line's bytes never count).
bool IsSkippedByte(uint8_t byte) { return (byte >= 0x01 && byte <= 0x20) || byte >= 0x80; }

// Reads a signed decimal number as the base library's decimal reader does
// (optional sign, digits, skipped bytes anywhere, any other byte ends it; no
// digits give 0), but refuses a value outside the 16-bit signed range
// instead of cutting it.
bool ReadInt16(const CRefString& text, int16_t& value) {
  uint32_t i = 0;
  const uint32_t length = text.GetLength();
  auto skip = [&] {
    while (i < length && IsSkippedByte(static_cast<uint8_t>(text.GetAt(i)))) ++i;
  };
  skip();
  bool negative = false;
  if (i < length && (text.GetAt(i) == '+' || text.GetAt(i) == '-')) {
    negative = text.GetAt(i) == '-';
    ++i;
  }
  int64_t magnitude = 0;
  for (;;) {
    skip();
    if (i >= length || text.GetAt(i) < '0' || text.GetAt(i) > '9') break;
    magnitude = magnitude * 10 + (text.GetAt(i) - '0');
    if (magnitude > 32768) return false;
    ++i;
  }
  const int64_t result = negative ? -magnitude : magnitude;
  if (result < INT16_MIN || result > INT16_MAX) return false;
  value = static_cast<int16_t>(result);
  return true;
}

// The two fields of each key, in key order.
struct SKeyFields {
  int16_t CWindowPlacement::*first;
  int16_t CWindowPlacement::*second;
};
constexpr SKeyFields kKeyFields[] = {
    {&CWindowPlacement::inflectionWidth, &CWindowPlacement::inflectionHeight},
    {&CWindowPlacement::inflectionX, &CWindowPlacement::inflectionY},
    {&CWindowPlacement::dictionaryWidth, &CWindowPlacement::dictionaryHeight},
    {&CWindowPlacement::dictionaryX, &CWindowPlacement::dictionaryY},
};

CRefString FromStd(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

CRefString CWindowPlacement::GetKeyName(int key) {
  if (key < kFirstKey || key > kLastKey) return CRefString();
  return CRefString(kKeyNames[key - kFirstKey]);
}

void CWindowPlacement::InvertLineBytes(bool invert, CRefString& line) {
  if (!invert || line.IsEmpty()) return;
  const uint32_t length = line.GetLength();
  CRefString inverted;
  inverted.Reserve(length);
  for (uint32_t i = 0; i < length; ++i) {
    inverted.AppendChar(static_cast<char>(~static_cast<uint8_t>(line.GetAt(i))));
  }
  line = inverted;
}

bool CWindowPlacement::ParseLine(const CRefString& line) {
  for (int key = kFirstKey; key <= kLastKey; ++key) {
    const CRefString name = GetKeyName(key);
    if (line.Left(name.GetLength()) != name) continue;
    const CRefString rest = line.Mid(name.GetLength(), 0xFFFF);
    uint16_t x = 0;
    const bool hasX = rest.FindChar('x', x, 0, 0);
    const CRefString first = rest.Left(x);
    const CRefString second = hasX ? rest.Mid(x + 1u, 0xFFFF) : CRefString();
    int16_t firstValue = 0;
    int16_t secondValue = 0;
    // Both values or neither: a half-taken size would place a window badly.
    if (!ReadInt16(first, firstValue) || !ReadInt16(second, secondValue)) return false;
    const SKeyFields& fields = kKeyFields[key - kFirstKey];
    this->*fields.first = firstValue;
    this->*fields.second = secondValue;
    return true;
  }
  return false;
}

CRefString CWindowPlacement::FormatLine(int key) const {
  if (key < kFirstKey || key > kLastKey) return CRefString();
  const SKeyFields& fields = kKeyFields[key - kFirstKey];
  return GetKeyName(key) + CRefString::FromLong(this->*fields.first, 0, 0, ' ') + "x" +
         CRefString::FromLong(this->*fields.second, 0, 0, ' ');
}

void CWindowPlacement::ReadLines(CTextStream& stream) {
  if (stream.IsAtEnd()) return;
  CRefString line = "anything";
  while (!line.IsEmpty()) {
    stream.ReadLine(line);
    if (stream.HasError()) {
      ShowErrorText(GetResString(kStrPlacementReadError) + kPlacementFileName + "'");
      return;
    }
    line.TrimLeft(' ');
    line.TrimRight(' ');
    // A line is understood in its plain or in its inverted form.
    if (!ParseLine(line)) {
      CRefString inverted = line;
      InvertLineBytes(true, inverted);
      (void)ParseLine(inverted);
    }
    if (stream.IsAtEnd()) return;
  }
}

bool CWindowPlacement::WriteLines(CTextStream& stream) const {
  for (int key = kFirstKey; key <= kLastKey; ++key) {
    CRefString line = FormatLine(key);
    InvertLineBytes(true, line);
    if (stream.WriteLine(line) < 0) return false;
  }
  return true;
}

bool CWindowPlacement::ReadFile(const CRefString& path) {
  const std::unique_ptr<CTextStream> stream(OpenTextStreamByRole(kRoleAsGiven, path, 't'));
  if (stream == nullptr) return false;
  (void)ReadStream(*stream);
  stream->Close();
  return true;
}

bool CWindowPlacement::ReadStream(CTextStream& stream) {
  // A file that cannot be read through leaves every value at its default:
  // half a placement is worse than none.
  CWindowPlacement read;
  read.ReadLines(stream);
  const bool failed = stream.HasError();
  *this = failed ? CWindowPlacement() : read;
  return !failed;
}

bool CWindowPlacement::WriteFile(const CRefString& path) const {
  const std::unique_ptr<CTextStream> stream(CreateTextStreamByRole(kRoleAsGiven, path, 't', 0));
  if (stream == nullptr || stream->HasError()) return false;
  const bool written = WriteLines(*stream);
  stream->Close();
  return written && !stream->HasError();
}

bool CWindowPlacement::Read() {
  const CRefString user = GetPlacementUserPath();
  if (!user.IsEmpty() && FileExistsByRole(kRoleAsGiven, user) && ReadFile(user)) return true;
  return ReadFile(GetPlacementProgramPath());
}

bool CWindowPlacement::Write() const {
  // Never into the installation: it may be read-only, and it may serve
  // other users, whose windows are placed otherwise.
  const CRefString user = GetPlacementUserPath();
  if (user.IsEmpty()) return false;
  if (!PlatformMakeDirectories(std::string(user.GetDirectory().GetText()))) return false;
  return WriteFile(user);
}

CRefString GetPlacementProgramPath() {
  CRefString path = kPlacementFileName;
  QualifyPath(kRoleProgram, path);
  return path;
}

CRefString GetPlacementUserPath() {
  const std::string directory = PlatformUserConfigDirectory();
  if (directory.empty()) return CRefString();
  return FromStd(directory + kUserSubdirectory + kPlacementFileName);
}
