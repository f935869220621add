// Path operations of CRefString. The system's texts keep Windows habits
// ('\' separators, drive prefixes) while the files live on POSIX, so both
// '\' and '/' separate directories here.
#include <string>

#include "base/strings/RefString.h"
#include "platform/Environment.h"

namespace {

bool IsDirectorySeparator(char c) { return c == '\\' || c == '/'; }
bool IsPathSeparator(char c) { return IsDirectorySeparator(c) || c == ':'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Index of the last path separator ('\', '/' or ':'), or -1.
int64_t LastPathSeparator(const CRefString& path) {
  const char* text = path.GetText();
  for (int64_t i = static_cast<int64_t>(path.GetLength()) - 1; i >= 0; --i) {
    if (IsPathSeparator(text[i])) return i;
  }
  return -1;
}

// Index of the dot that starts the extension: the last '.' behind the last
// directory separator (a drive colon does not stop the search), or -1.
int64_t ExtensionDot(const CRefString& path) {
  const char* text = path.GetText();
  for (int64_t i = static_cast<int64_t>(path.GetLength()) - 1; i >= 0; --i) {
    if (text[i] == '.') return i;
    if (IsDirectorySeparator(text[i])) return -1;
  }
  return -1;
}

}  // namespace

void CRefString::AppendBackslash() {
  const uint32_t count = GetLength();
  if (count == 0 || IsDirectorySeparator(GetAt(count - 1))) return;
  AppendChar('\\');
}

CRefString CRefString::GetFileName() const {
  const int64_t separator = LastPathSeparator(*this);
  if (separator < 0) return *this;
  const auto start = static_cast<uint32_t>(separator + 1);
  return Mid(start, GetLength() - start);
}

CRefString CRefString::GetDirectory() const {
  const int64_t separator = LastPathSeparator(*this);
  if (separator < 0) return CRefString();
  return Mid(0, static_cast<uint32_t>(separator));
}

CRefString CRefString::GetExtension() const {
  const int64_t dot = ExtensionDot(*this);
  if (dot < 0) return CRefString();
  const auto start = static_cast<uint32_t>(dot + 1);
  return Mid(start, GetLength() - start);
}

CRefString CRefString::ChangeExtension(const CRefString& extension) const {
  const int64_t dot = ExtensionDot(*this);
  CRefString result = dot < 0 ? *this : Mid(0, static_cast<uint32_t>(dot));
  result.AppendChar('.');
  result.Append(extension);
  return result;
}

CRefString CRefString::MakeAbsolutePath() const {
  const char* text = GetText();
  const bool rooted = IsDirectorySeparator(text[0]);
  const bool drive = IsAsciiLetter(text[0]) && text[1] == ':';
  if (rooted || drive) return *this;
  std::string directory;
  if (!PlatformGetCurrentDirectory(directory)) return CRefString();
  CRefString result = FromBytes(directory.data(), static_cast<uint32_t>(directory.size()));
  result.Append(*this);
  return result;
}
