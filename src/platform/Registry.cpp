#include "platform/Registry.h"

#include <string_view>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace {

// The whole file; false when it cannot be opened or read in full.
bool ReadWholeFile(const std::string& name, std::string& bytes) {
  bytes.clear();
  const int32_t handle = PlatformOpenFile(name, kFileRead | kFileShare);
  if (handle < 0) return false;
  const int32_t size = PlatformFileSize(handle);
  bool ok = size >= 0;
  if (ok && size > 0) {
    bytes.resize(static_cast<size_t>(size));
    uint32_t countRead = 0;
    ok = PlatformReadFile(handle, bytes.data(), static_cast<uint32_t>(size), countRead) &&
         countRead == static_cast<uint32_t>(size);
  }
  const bool closed = PlatformCloseFile(handle);
  return ok && closed;
}

std::string_view Trim(std::string_view line) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  return line;
}

bool IsSection(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Two enclosing double quotes are not part of the value.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

// The default value of the first section named keyPath, in text (1252).
ERegistryStatus FindDefaultValue(std::string_view text, const std::string& keyPath,
                                 std::string& value) {
  bool keySeen = false;
  bool inKey = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (IsSection(line)) {
      // Only the first section with the path counts.
      if (keySeen) return kRegistryNoValue;
      inKey = EqualsIgnoringCase1252(std::string(line.substr(1, line.size() - 2)), keyPath);
      keySeen = inKey;
    } else if (inKey && line.size() >= 2 && line[0] == '@' && line[1] == '=') {
      value.assign(Unquote(line.substr(2)));
      return kRegistryOk;
    }
  }
  return keySeen ? kRegistryNoValue : kRegistryNoKey;
}

}  // namespace

ERegistryStatus PlatformReadRegistryDefault(const std::string& settingsFile,
                                            const std::string& keyPath, uint32_t capacity,
                                            std::string& value) {
  value.clear();
  std::string bytes;
  if (!ReadWholeFile(settingsFile, bytes)) return kRegistryNoFile;
  std::string_view utf8(bytes);
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    utf8.remove_prefix(kByteOrderMark.size());
  }
  // The keys name the program's directory: the engine's spelling of a path
  // (Path.h), which for text is the 1252 conversion.
  const std::string text = FromNativePath(std::string(utf8));
  const ERegistryStatus status = FindDefaultValue(text, keyPath, value);
  if (status != kRegistryOk) return status;
  // The value and its terminating zero must fit the caller's buffer.
  if (value.size() >= capacity) {
    value.clear();
    return kRegistryTooLong;
  }
  return kRegistryOk;
}
