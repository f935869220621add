// A search of one directory for names that match a wildcard pattern, in the
// manner of the Windows find-first/find-next calls.
//
// The pattern is a 1252 name whose last component may hold '*' (any run of
// characters, also none) and '?' (exactly one character); "*.*" matches
// every name. Matching ignores case; the directory part is resolved as
// ToNativePath does. Names come back without their directory, spelled as
// FromNativePath spells them,
// files and directories alike, never "." or "..", in a stable order
// (case-folded, then byte order). The directory is read once when the search
// starts, so a search holds no handle while it runs. Owns its state; not
// copyable.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CDirectorySearch {
 public:
  CDirectorySearch() = default;
  CDirectorySearch(const CDirectorySearch&) = delete;
  CDirectorySearch& operator=(const CDirectorySearch&) = delete;

  // Ends a running search and starts a new one. The first match goes to
  // name; false (name empty, no search running) when nothing matches.
  bool Start(const std::string& pattern, std::string& name);
  // The next match; false (name empty) at the end or when no search runs.
  bool Next(std::string& name);
  void End();
  bool IsRunning() const { return running_; }

 private:
  std::vector<std::string> matches_;
  size_t next_ = 0;
  bool running_ = false;
};

// True when the 1252 name matches the 1252 wildcard pattern, ignoring case.
bool MatchesWildcard(const std::string& pattern, const std::string& name);
