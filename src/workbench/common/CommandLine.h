// CCommandLine: the workbench's own command line, read once at start-up.
//
// Values are kept by index (ECommandValue). The named switches store "T"
// at the position of their name in the switch-name table; the letter
// options store the absolute form of the argument that follows them. The
// letter options have value indexes of their own, after the table, so that
// a named switch never turns into a directory: only A and D set directory
// roles (1 and 2), and only from a path the user gave after the letter.
//
// The only value the windows consult afterwards is the developer switch
// (value 0). The application publishes its command line with
// SetWorkbenchCommandLine; any workbench code asks IsDeveloperMode. Tests
// set a command line of their own (CCommandLineScope) and put the previous
// one back.
//
// Problems go to the program's message hook (string texts 15582, 15583 and
// 15584); parsing stops at a stray word, the directory roles are then left
// as they were. Owns its values: copying is deleted (by the base).
#pragma once

#include <cstdint>

#include "base/files/CommandLineBase.h"
#include "base/strings/RefString.h"

enum ECommandValue : uint8_t {
  // The named switches, at their table positions.
  kCommandDevelop = 0,
  kCommandAdvanced = 1,
  kCommandLog = 2,
  kCommandBackground = 3,
  kCommandLocalized = 4,
  // 5 to 8 are blank table entries that no argument matches.
  kCommandNoGlobe = 9,
  kCommandInHouse = 10,
  // The letter options and the first plain word.
  kCommandProgramDirectory = 12,  // P, or the program path's directory
  kCommandSecondData = 13,        // D: directory role 2
  kCommandData = 14,              // A: directory role 1
  kCommandImportPath = 15,        // I: the path
  kCommandImportPair = 16,        // I: the pair code, upper-cased ("ES" when missing)
  kCommandFirstWord = 17,         // a first argument that is no switch, upper-cased
};

// The switch-name table: kCommandSwitchNameCount entries, the last one empty
// (it ends every walk over the table).
inline constexpr uint32_t kCommandSwitchNameCount = 12;
// The name at that table position; "" for the end marker and beyond.
const char* GetCommandSwitchName(uint32_t index);
// The names from position 0 up to the end marker joined by ", ", as the
// unknown-switch message lists them (the blank entries included).
CRefString GetCommandSwitchList();

class CCommandLine : public CCommandLineBase {
 public:
  CCommandLine() = default;
  ~CCommandLine() override;

  // Parses arguments 1 to count - 1 (argument 0 is the program's path).
  // When the program directory (role 0) is still empty, first sets up the
  // directory roles from the directory of argument 0 (the failure flag is
  // set when that fails). After a complete parse, value kCommandData becomes
  // directory role 1 and kCommandSecondData role 2. False when a stray word
  // stopped the parsing (the roles are then not touched).
  // REQUIRES: arguments holds count entries, count >= 1.
  [[nodiscard]] bool Parse(int32_t count, const CRefString* arguments);
  // The same for the process's own vector (UTF-8, turned into
  // Windows-1252 here).
  [[nodiscard]] bool Parse(int argc, const char* const* argv);

  // Handles the argument at `position` and the ones it consumes, moving the
  // position past them; false for a stray word (not the first argument, no
  // switch).
  // REQUIRES: 0 <= position < count.
  bool ParseArgument(int32_t count, const CRefString* arguments, int32_t& position) override;

  bool IsDeveloperMode() const { return HasValue(kCommandDevelop); }
};

// The command line the running workbench consults (null: none, which reads
// as "no switch given"). The caller keeps the object alive while it is set.
void SetWorkbenchCommandLine(const CCommandLine* commandLine);
const CCommandLine* GetWorkbenchCommandLine();
// True when the workbench's command line carries the developer switch.
bool IsDeveloperMode();

// Sets a command line for the lifetime of the scope and puts the previous
// one back; for tests and for code that parses a line of its own.
class CCommandLineScope {
 public:
  explicit CCommandLineScope(const CCommandLine* commandLine)
      : previous_(GetWorkbenchCommandLine()) {
    SetWorkbenchCommandLine(commandLine);
  }
  ~CCommandLineScope() { SetWorkbenchCommandLine(previous_); }
  CCommandLineScope(const CCommandLineScope&) = delete;
  CCommandLineScope& operator=(const CCommandLineScope&) = delete;

 private:
  const CCommandLine* previous_;
};

// A command line whose developer switch is on or off, for tests and tools
// that need the expert behaviour without parsing arguments.
class CDeveloperModeScope {
 public:
  explicit CDeveloperModeScope(bool on) : scope_(&line_) {
    if (on) (void)line_.SetValue(kCommandDevelop, "T");
  }

 private:
  CCommandLine line_;
  CCommandLineScope scope_;
};
