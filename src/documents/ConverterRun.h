// RunMdfConverter: one run of the document converter library, which the
// documents load from the program directory by its full path (never through
// the system's library search) and unload again after the call.
//
// The converter's entry takes each path whole as a zero-terminated string;
// a path the system itself could not open (empty, or longer than its own
// limit) is refused before the library is even loaded, because a cut path
// would name another file.
#pragma once

#include <cstdint>
#include <string>

#include "base/strings/RefString.h"

// The converter library's file name in the program directory.
inline constexpr const char* kConverterLibraryName = "libmdfconvert.so";

enum : int32_t {
  kConverterNotLoaded = 563,         // the library is not there or cannot be loaded
  kConverterNoEntry = 564,           // the library has no MDFConvert
  kConverterPathTooLong = 565,       // a path cannot be passed whole
  kConverterTargetUnwritable = 566,  // no file can be made beside the target
  kConverterDiskFull = 567,          // a file could not be written: its disk is full
  kConverterTargetLoop = 568,        // the target is a loop of symbolic links
  kConverterTargetNotPermitted = 569,  // the target is a file the process may not write
};

// The converter's own result for an output whose disk is full; the run
// answers kConverterDiskFull for it, as for every full disk of the
// document's files.
inline constexpr int32_t kConverterResultNoSpace = 10;

// The native spelling of an engine path as the converter receives it;
// false when it is empty or longer than the system takes.
[[nodiscard]] bool ConverterPath(const CRefString& path, std::string& native);

// Converts `from` into `to`: 0, the converter's own non-zero result, or one
// of the results above.
int32_t RunMdfConverter(const CRefString& from, const CRefString& to);
