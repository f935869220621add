// Fuzz targets: each file defines one target with WB_FUZZ_TARGET(Name) and a
// body that feeds the input bytes to one reader of outside bytes, the way
// the program reads them, and then uses the result as a caller would.
//
// Built for libFuzzer (WB_FUZZ_LIBFUZZER defined, one target per program),
// the macro opens LLVMFuzzerTestOneInput. Built for the replay test, it
// opens a function of the target's own name and registers it, so that every
// target lives in one program that runs them over their corpora.
//
// The environment every target may use (FuzzEnvironment): a scratch program
// directory that the file layer's roles 0, 1 and 7 name, and a message hook
// that drops every message. A target puts its input into a file of a name
// of its own and removes it before it returns, so that targets run one after
// the other in one process never see each other's files. One thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings/RefString.h"

using FuzzTargetFn = int (*)(const uint8_t* data, size_t size);

struct SFuzzTarget {
  const char* name;
  FuzzTargetFn run;
};

// Registration, for the replay program; answers true so that it can
// initialise a static.
bool RegisterFuzzTarget(const char* name, FuzzTargetFn run);
// Every registered target, in name order.
std::vector<SFuzzTarget> RegisteredFuzzTargets();

// Ends one input: gives the string bodies parked on the allocator's free
// lists back to the heap. Their links sit at an offset a leak checker does
// not scan, so libFuzzer's check after each input would take parked bodies
// for leaks.
void FinishFuzzInput();

#if defined(WB_FUZZ_LIBFUZZER)
#define WB_FUZZ_TARGET(Name)                                                      \
  static int WbFuzzRun##Name(const uint8_t* data, size_t size);                   \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {       \
    const int result = WbFuzzRun##Name(data, size);                               \
    FinishFuzzInput();                                                            \
    return result;                                                                \
  }                                                                               \
  static int WbFuzzRun##Name(const uint8_t* data, size_t size)
#else
#define WB_FUZZ_TARGET(Name)                                                      \
  static int WbFuzzRun##Name(const uint8_t* data, size_t size);                   \
  static int WbFuzz##Name(const uint8_t* data, size_t size) {                     \
    const int result = WbFuzzRun##Name(data, size);                               \
    FinishFuzzInput();                                                            \
    return result;                                                                \
  }                                                                               \
  [[maybe_unused]] static const bool kWbFuzzRegistered##Name =                    \
      RegisterFuzzTarget(#Name, &WbFuzz##Name);                                   \
  static int WbFuzzRun##Name(const uint8_t* data, size_t size)
#endif

// The scratch program directory and the file layer over it, made at the
// first call and kept for the life of the process.
class CFuzzEnvironment {
 public:
  // Makes the directory and sets the roles; FuzzEnvironment makes the one.
  CFuzzEnvironment();
  CFuzzEnvironment(const CFuzzEnvironment&) = delete;
  CFuzzEnvironment& operator=(const CFuzzEnvironment&) = delete;

  // The directory in the engine's spelling, ending in '/'.
  const std::string& ProgramDirectory() const { return programDirectory_; }
  // The same as a native path.
  const std::string& NativeDirectory() const { return nativeDirectory_; }

  // Writes the bytes as the whole file of that name in the program
  // directory; false when it cannot be written.
  bool WriteFile(const std::string& leaf, const uint8_t* data, size_t size) const;
  bool WriteFile(const std::string& leaf, std::string_view bytes) const {
    return WriteFile(leaf, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  void RemoveFile(const std::string& leaf) const;
  // The engine-side full name of a file in the program directory.
  CRefString Name(const std::string& leaf) const;

  // Puts the directory roles back as the environment set them, for targets
  // whose reader sets roles of its own.
  void ResetRoles() const;
  // Releases the file layer and removes the directory with everything in
  // it; for the programs' ends. REQUIRES: no target runs afterwards.
  void RemoveDirectory() const;

 private:
  std::string nativeDirectory_;
  std::string programDirectory_;
};

CFuzzEnvironment& FuzzEnvironment();

// Cuts an input into parts for readers that take more than one text: each
// part but the last is preceded by its length in two bytes, little-endian
// (a length past the input takes the rest).
std::vector<std::string> SplitFuzzInput(const uint8_t* data, size_t size, uint32_t parts);
// The parts joined so that SplitFuzzInput gives them back; the seeds use it.
std::string JoinFuzzInput(const std::vector<std::string>& parts);
