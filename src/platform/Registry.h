// Registry values of the installation. The engine reads a few values that a
// Windows installation keeps under HKEY_CLASSES_ROOT; here they live in a
// settings file of the installation, `registry.ini` in the program
// directory, and this unit is the one reader of that file.
//
// The file is UTF-8 text, one item per line, spaces and tabs around a line
// ignored:
//   [LXAPI\Servers\C:/PROGRA~1/XYZ/tivorenza\SharedPath]   a key, its path
//                                                           written in full
//   @=C:\SHARED\                                            its default value
//   ; or #                                                  a comment line
// A key path compares without regard to case, as the registry's do; nothing
// else about it is changed ('\' and '/' stay different characters). The
// default value is the rest of its line, in Windows-1252, exactly as written
// (two enclosing double quotes are dropped, so a value may keep blanks at
// its ends). The first section with the key's path decides; its first "@="
// line is the value. Named values ("name=...") and other lines are ignored.
//
// Values are handed to callers that give a buffer of a fixed size, as the
// registry's readers do: a value that does not fit with its terminating zero
// is refused, never cut. Nothing is reported to the user; the status says
// why a value was not read.
#pragma once

#include <cstdint>
#include <string>

enum ERegistryStatus : int {
  kRegistryOk = 0,
  kRegistryNoFile = 1,    // the settings file cannot be opened or read
  kRegistryNoKey = 2,     // no section with that key path
  kRegistryNoValue = 3,   // the key has no default value
  kRegistryTooLong = 4,   // the value and its terminating zero exceed the capacity
};

// The name of the settings file inside the program directory.
inline constexpr const char* kRegistrySettingsFileName = "registry.ini";

// Reads the default value of the key from the settings file (a name in the
// engine's spelling, see Path.h). `capacity` counts bytes with the
// terminating zero: a value of capacity bytes or more is refused. On any
// status but kRegistryOk the value is empty.
[[nodiscard]] ERegistryStatus PlatformReadRegistryDefault(const std::string& settingsFile,
                                                          const std::string& keyPath,
                                                          uint32_t capacity, std::string& value);
