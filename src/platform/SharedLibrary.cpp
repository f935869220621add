#include "platform/SharedLibrary.h"

#include <dlfcn.h>

void* PlatformLoadLibrary(const std::string& nativePath) {
  if (nativePath.empty() || nativePath[0] != '/') return nullptr;
  // Local symbols: a library's own copies of anything never interpose on
  // the program's.
  return dlopen(nativePath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* PlatformFindSymbol(void* library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return dlsym(library, name);
}

void PlatformFreeLibrary(void* library) {
  if (library != nullptr) (void)dlclose(library);
}
