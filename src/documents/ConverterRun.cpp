/*
 * Turns both paths into native spelling, then loads the converter library, finds its entry and
 * calls it; a step that fails returns its own code at once.
 */
#include "documents/ConverterRun.h"

#include "base/files/FileRoles.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/SharedLibrary.h"

namespace {

using FConvert = int (*)(const char* in, const char* out);

}  // namespace

bool ConverterPath(const CRefString& path, std::string& native) {
  native = ToNativePath(std::string(path.GetText(), path.GetLength()));
  // The limit is measured on the native spelling, and a path exactly that long still passes.
  return !native.empty() && native.size() <= PlatformMaxPathLength();
}

int32_t RunMdfConverter(const CRefString& from, const CRefString& to) {
  std::string in;
  std::string out;
  if (!ConverterPath(from, in) || !ConverterPath(to, out)) return kConverterPathTooLong;
  const CRefString directory = GetProgramDirectory();
  const std::string library =
      ToNativePath(std::string(directory.GetText(), directory.GetLength()) + kConverterLibraryName);
  void* const handle = PlatformLoadLibrary(library);
  if (handle == nullptr) return kConverterNotLoaded;
  // The symbol carries no type, so FConvert must match the library's entry by hand.
  const auto convert = reinterpret_cast<FConvert>(PlatformFindSymbol(handle, "MDFConvert"));
  if (convert == nullptr) {
    PlatformFreeLibrary(handle);
    return kConverterNoEntry;
  }
  const int32_t result = convert(in.c_str(), out.c_str());
  PlatformFreeLibrary(handle);
  // A 10 becomes 567; other results, 0 included, pass unchanged.
  return result == kConverterResultNoSpace ? kConverterDiskFull : result;
}
