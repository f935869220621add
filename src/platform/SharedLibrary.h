// Loading a shared library at run time, by its full path only: a bare or
// relative name is refused, so the system's library search (the current
// directory, LD_LIBRARY_PATH) never picks the file. Nothing throws; every
// call answers null or false on failure.
#pragma once

#include <string>

// The library's handle, or null when the path is not absolute or the
// library cannot be loaded.
void* PlatformLoadLibrary(const std::string& nativePath);
// The address of an exported symbol, or null.
void* PlatformFindSymbol(void* library, const char* name);
// Unloads a handle PlatformLoadLibrary gave; null is ignored.
void PlatformFreeLibrary(void* library);
