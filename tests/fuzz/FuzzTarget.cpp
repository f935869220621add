/*
 * Keeps the process-wide list of fuzz targets and the scratch environment they share, and packs
 * several texts into one input and back. Targets add themselves while statics are initialised; the
 * list is copied and sorted when a program asks for it. The environment chooses its directory
 * once, silences messages and points the directory roles there. Resetting the roles and removing
 * the directory both release the file layer first.
 */
#include "FuzzTarget.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "base/strings/StringBody.h"
#include "platform/Path.h"

namespace {

// A function-local static exists from the first call, so a target registering from another file's
// initialiser finds the list ready, whatever order the files are initialised in.
std::vector<SFuzzTarget>& Targets() {
  static CNeverDestroyed<std::vector<SFuzzTarget>> targets;
  return targets.Get();
}

// Fuzzed readers complain a great deal; nobody is there to read it.
void DropMessage(const char*) {}

std::filesystem::path MakeScratchDirectory() {
  if (const char* given = std::getenv("WB_FUZZ_SCRATCH"); given != nullptr && *given != '\0') {
    std::error_code error;
    std::filesystem::create_directories(given, error);
    return given;
  }
  std::random_device random;
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path path = base / ("wb-fuzz-" + std::to_string(random()));
    // An existing directory makes this answer false, so a name already taken leads to another draw
    // instead of a shared directory.
    if (std::filesystem::create_directory(path, error)) return path;
  }
  return base;
}

}  // namespace

bool RegisterFuzzTarget(const char* name, FuzzTargetFn run) {
  Targets().push_back(SFuzzTarget{name, run});
  return true;
}

void FinishFuzzInput() { FreeBlockPools(); }

std::vector<SFuzzTarget> RegisteredFuzzTargets() {
  std::vector<SFuzzTarget> targets = Targets();
  // Initialisation order across files is unspecified; sorting gives a fixed order, which the
  // replay test compares with its sorted seed folders.
  std::sort(targets.begin(), targets.end(), [](const SFuzzTarget& a, const SFuzzTarget& b) {
    return std::strcmp(a.name, b.name) < 0;
  });
  return targets;
}

CFuzzEnvironment::CFuzzEnvironment() {
  nativeDirectory_ = MakeScratchDirectory().string();
  // Leaf names are appended without a separator, so "/tmp/x" has to become "/tmp/x/".
  if (nativeDirectory_.empty() || nativeDirectory_.back() != '/') nativeDirectory_ += '/';
  programDirectory_ = FromNativePath(nativeDirectory_);
  SetMessageHook(&DropMessage);
  ResetRoles();
}

CFuzzEnvironment& FuzzEnvironment() {
  static CNeverDestroyed<CFuzzEnvironment> environment;
  return environment.Get();
}

void CFuzzEnvironment::ResetRoles() const {
  ReleaseFileLayer();
  [[maybe_unused]] const bool initialised = InitDirectories(CRefString(programDirectory_.c_str()));
  SetDirectoryD(CRefString());
  SetDirectoryQ(CRefString());
  SetSharedDirectory(CRefString(programDirectory_.c_str()));
}

void CFuzzEnvironment::RemoveDirectory() const {
  ReleaseFileLayer();
  std::error_code error;
  std::filesystem::remove_all(nativeDirectory_, error);
}

bool CFuzzEnvironment::WriteFile(const std::string& leaf, const uint8_t* data, size_t size) const {
  // Truncating keeps the tail of a longer earlier input out of a shorter one.
  std::ofstream out(nativeDirectory_ + leaf, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

void CFuzzEnvironment::RemoveFile(const std::string& leaf) const {
  std::error_code error;
  std::filesystem::remove(nativeDirectory_ + leaf, error);
}

CRefString CFuzzEnvironment::Name(const std::string& leaf) const {
  return CRefString((programDirectory_ + leaf).c_str());
}

// Gives exactly the asked number of parts, at least one, however short the input. With two parts,
// the bytes 02 00 61 62 63 give "ab" and "c".
std::vector<std::string> SplitFuzzInput(const uint8_t* data, size_t size, uint32_t parts) {
  std::vector<std::string> result;
  size_t position = 0;
  for (uint32_t part = 0; part + 1 < parts; ++part) {
    size_t length = 0;
    if (size - position >= 2) {
      length = data[position] | (static_cast<size_t>(data[position + 1]) << 8);
      position += 2;
    } else {
      // A lone byte cannot hold a length, so it is dropped and the remaining parts are empty.
      position = size;
    }
    // Keeps position within size, on which the unsigned subtractions here rely.
    length = std::min(length, size - position);
    result.emplace_back(reinterpret_cast<const char*>(data + position), length);
    position += length;
  }
  result.emplace_back(reinterpret_cast<const char*>(data + position), size - position);
  return result;
}

std::string JoinFuzzInput(const std::vector<std::string>& parts) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i + 1 < parts.size()) {
      // Two bytes hold at most 65535, so a longer part is cut, except the last, which has no
      // length. A length of 300 is written as 2C 01.
      const size_t length = std::min<size_t>(parts[i].size(), 0xFFFF);
      joined += static_cast<char>(length & 0xFF);
      joined += static_cast<char>(length >> 8);
      joined.append(parts[i], 0, length);
    } else {
      joined += parts[i];
    }
  }
  return joined;
}
