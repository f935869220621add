/*
 * Start splits the pattern, reads the whole directory in one go, keeps the names that match and
 * sorts them; Next then hands that list out one name at a time. Because the results are a stored
 * list, files made or deleted after Start do not change them. Matching and sorting both work on
 * names already turned into 1252 text.
 */
#include "platform/DirectorySearch.h"

#include <dirent.h>

#include <algorithm>

#include "platform/Path.h"
#include "platform/Text.h"

namespace {

// Splits the pattern at its last separator: directory (with the separator,
// or empty for the current directory) and the wildcard component.
void SplitPattern(const std::string& pattern, std::string& directory, std::string& component) {
  size_t cut = pattern.find_last_of("\\/");
  // With no separator, a drive's colon ends the directory part: "C:*.txt" gives "C:" and "*.txt".
  if (cut == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  if (cut == std::string::npos) {
    directory.clear();
    component = pattern;
  } else {
    directory = pattern.substr(0, cut + 1);
    component = pattern.substr(cut + 1);
  }
}

bool FoldedLess(const std::string& left, const std::string& right) {
  const size_t common = std::min(left.size(), right.size());
  for (size_t i = 0; i < common; ++i) {
    const unsigned char a = static_cast<unsigned char>(FoldWin1252Case(left[i]));
    const unsigned char b = static_cast<unsigned char>(FoldWin1252Case(right[i]));
    if (a != b) return a < b;
  }
  // A name that is the start of another sorts first. Names equal but for case fall back to their
  // raw bytes, so the order never depends on what readdir delivers.
  if (left.size() != right.size()) return left.size() < right.size();
  return left < right;
}

}  // namespace

bool MatchesWildcard(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*") return true;
  // Greedy matching with one backtrack point: the last '*' seen.
  size_t p = 0;
  size_t n = 0;
  size_t starAt = std::string::npos;
  size_t resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldWin1252Case(pattern[p]) == FoldWin1252Case(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string::npos) {
      // The last '*' takes one more character and matching restarts behind it. With "*ab" and
      // "aab", 'b' fails against the second 'a', so the star takes the first 'a' and "ab" then
      // matches.
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool CDirectorySearch::Start(const std::string& pattern, std::string& name) {
  End();
  name.clear();
  std::string directory;
  std::string component;
  SplitPattern(pattern, directory, component);
  // A pattern that ends in a separator names no component to match.
  if (component.empty()) return false;

  // A bare pattern, or a drive alone, searches the current directory.
  const std::string nativeDirectory = ToNativePath(directory);
  DIR* dir = opendir(nativeDirectory.empty() ? "." : nativeDirectory.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) {
    const std::string native = entry->d_name;
    if (native == "." || native == "..") continue;
    const std::string text = FromNativePath(native);
    if (MatchesWildcard(component, text)) matches_.push_back(text);
  }
  closedir(dir);
  if (matches_.empty()) return false;
  std::sort(matches_.begin(), matches_.end(), FoldedLess);
  running_ = true;
  return Next(name);
}

bool CDirectorySearch::Next(std::string& name) {
  name.clear();
  if (!running_ || next_ >= matches_.size()) return false;
  name = matches_[next_++];
  return true;
}

void CDirectorySearch::End() {
  matches_.clear();
  next_ = 0;
  running_ = false;
}
