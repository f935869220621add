// The process environment as the engine sees it: environment variables, the
// program's own path, the current directory and the temporary directory,
// all handed out as the engine's Windows-1252 text: a value is spelled as
// FromNativePath spells a path (Path.h), so that a path the system gave
// finds its way back to the same bytes.
//
// Directories come back ending in a separator ('/' added unless the text
// already ends in '/' or '\'). Nothing here changes state except
// PlatformSetEnv, which exists for start-up code and tests.
#pragma once

#include <cstdint>
#include <string>

// The variable's value in 1252; false (value emptied) when it is not set.
bool PlatformGetEnv(const char* name, std::string& value);
// Sets the variable to the 1252 value; a null value removes the variable.
bool PlatformSetEnv(const char* name, const char* value);

// The full path of the running program (empty when it cannot be learned).
std::string PlatformModulePath();
// The short form of a path. Names have one spelling here: the path itself.
std::string PlatformShortPath(const std::string& path);

// The current directory with a trailing '/'; false (directory emptied) when
// it cannot be learned.
bool PlatformGetCurrentDirectory(std::string& directory);

// The directory for temporary files: "TEMP", else "TMP", else "TMPDIR",
// else "/tmp"; a variable set to the empty text counts as not set.
std::string PlatformTempDirectory();

// The user's configuration directory: $XDG_CONFIG_HOME when it holds an
// absolute path, else $HOME/.config; with a trailing '/'. Empty when neither
// is known. Nothing is created.
std::string PlatformUserConfigDirectory();
// Creates the directory (1252 path) and any missing parents, new ones
// readable by the user only; true when it exists afterwards.
bool PlatformMakeDirectories(const std::string& directory);

// The largest resident memory this process has held so far, in bytes (0
// when the system does not say). It never goes down, so a program measures
// a smaller task before a larger one.
uint64_t PlatformPeakResidentBytes();
