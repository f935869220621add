/*
 * Answers questions about the process and its surroundings through POSIX calls, turning what the
 * system returns into the engine's 1252 text and turning 1252 arguments into native spelling on
 * the way in. The temporary and configuration directories are worked out from environment
 * variables read through PlatformGetEnv. No state is kept here, so each call asks the system anew.
 */
#include "platform/Environment.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/Path.h"

namespace {

void AppendSlash(std::string& directory) {
  if (directory.empty() || (directory.back() != '/' && directory.back() != '\\')) {
    directory += '/';
  }
}

}  // namespace

bool PlatformGetEnv(const char* name, std::string& value) {
  value.clear();
  if (name == nullptr) return false;
  const char* raw = getenv(name);
  if (raw == nullptr) return false;
  value = FromNativePath(raw);
  return true;
}

bool PlatformSetEnv(const char* name, const char* value) {
  if (name == nullptr || *name == '\0') return false;
  if (value == nullptr) return unsetenv(name) == 0;
  return setenv(name, NativeSpelling(value).c_str(), 1) == 0;
}

std::string PlatformModulePath() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::string();
    // readlink cuts a long path silently and adds no terminating zero. A length equal to the
    // buffer's size is therefore not accepted as complete.
    if (static_cast<size_t>(length) < buffer.size()) {
      return FromNativePath(std::string(buffer.data(), static_cast<size_t>(length)));
    }
    buffer.resize(buffer.size() * 2);  // the path may have been cut: try a larger buffer
  }
}

std::string PlatformShortPath(const std::string& path) { return path; }

bool PlatformGetCurrentDirectory(std::string& directory) {
  directory.clear();
  std::vector<char> buffer(PATH_MAX);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means only that the buffer is too small; any other error, such as a deleted current
    // directory, ends the attempt.
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
  directory = FromNativePath(buffer.data());
  AppendSlash(directory);
  return true;
}

std::string PlatformTempDirectory() {
  static const char* const kVariables[] = {"TEMP", "TMP", "TMPDIR"};
  std::string directory;
  for (const char* name : kVariables) {
    if (PlatformGetEnv(name, directory) && !directory.empty()) {
      AppendSlash(directory);
      return directory;
    }
  }
  return "/tmp/";
}

std::string PlatformUserConfigDirectory() {
  std::string directory;
  // A relative value is passed over as if unset, and HOME is tried next.
  if (PlatformGetEnv("XDG_CONFIG_HOME", directory) && !directory.empty() && directory[0] == '/') {
    AppendSlash(directory);
    return directory;
  }
  if (!PlatformGetEnv("HOME", directory) || directory.empty() || directory[0] != '/') {
    return std::string();
  }
  AppendSlash(directory);
  return directory + ".config/";
}

bool PlatformMakeDirectories(const std::string& directory) {
  const std::string path = NativeSpelling(directory);
  if (path.empty()) return false;
  // Each prefix that ends before a separator, then the whole path.
  for (size_t i = 1; i <= path.size(); ++i) {
    // For "a/b/c" the prefixes made are "a", "a/b" and "a/b/c". Starting at 1 keeps a leading '/'
    // from yielding an empty prefix.
    if (i < path.size() && path[i] != '/') continue;
    const std::string prefix = path.substr(0, i);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir reports when a plain file has the name, so the end result is checked
  // to be a directory.
  struct stat facts {};
  return stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

uint64_t PlatformPeakResidentBytes() {
  struct rusage usage {};
  if (getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss < 0) return 0;
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // Linux counts kilobytes
}
