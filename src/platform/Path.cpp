#include "platform/Path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/Text.h"

namespace {

bool NativeExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Separators unified, drive prefix dropped; still 1252.
std::string WithPosixSeparators(const std::string& name) {
  std::string text = name;
  if (text.size() >= 2 && text[1] == ':' &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    text.erase(0, 2);
  }
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

// The entry of directory (native, "" for the current one) whose 1252
// spelling equals component (1252) whatever the case; empty when none.
std::string FindSpelling(const std::string& directory, const std::string& component) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::string();
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    const std::string native = entry->d_name;
    if (!IsWin1252Representable(native)) continue;
    if (!EqualsIgnoringCase1252(Utf8ToWin1252(native), component)) continue;
    if (best.empty() || native < best) best = native;
  }
  closedir(dir);
  return best;
}

}  // namespace

std::string ToNativePath(const std::string& name) {
  const std::string text = WithPosixSeparators(name);
  const std::string exact = Win1252ToUtf8(text);
  if (exact.empty() || NativeExists(exact)) return exact;

  const std::vector<std::string> parts = SplitComponents(text);
  std::string resolved;  // native prefix built so far
  bool searching = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) resolved += '/';
    const std::string& part = parts[i];
    const std::string written = Win1252ToUtf8(part);
    if (!searching || part.empty() || part == "." || part == "..") {
      resolved += written;
      continue;
    }
    const std::string& directory = resolved;  // ends in '/' unless it is the current one
    if (NativeExists(directory + written)) {
      resolved += written;
      continue;
    }
    const std::string spelling = FindSpelling(directory, part);
    if (spelling.empty()) {
      searching = false;  // nothing below a missing component can exist
      resolved += written;
    } else {
      resolved += spelling;
    }
  }
  return resolved;
}

std::string FromNativePath(const std::string& nativePath) { return Utf8ToWin1252(nativePath); }
