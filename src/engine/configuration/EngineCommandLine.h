// CEngineCommandLine: the engine's switches. They are not taken from the
// process command line but from the first line of `engine.cfg` in the
// program directory; Configure reads that line, parses its words and sets
// the file layer's directory roles from what it found.
//
// Values are kept by index (the EEngineValue numbers below); a named switch
// stores "T", a one-letter switch stores the absolute form of the word that
// follows it, and a value never set reads as the empty string. The line is
// cut at kEngineConfigLineLength characters before it is split, and only its
// first kEngineConfigWordLimit words are parsed: further words are ignored.
// Problems go to the message hook; Configure answers false only when a stray
// word (one that is no switch and not the first word) stopped the parsing.
// Owns its values: copying is deleted (by the base).
#pragma once

#include <cstdint>

#include "base/files/CommandLineBase.h"
#include "base/strings/RefString.h"

// The value indices. 0 to 10 are the named switches, in the order of the
// switch-name table; the rest are directories and paths.
enum EEngineValue : uint8_t {
  kEngineDevelop = 0,
  kEngineAdvanced = 1,
  kEngineZuna = 2,
  kEngineLog = 3,
  kEngineBackground = 4,
  kEngineLocalized = 5,  // emptied again before the pair configuration is built
  kEngineBtree = 6,      // main dictionaries are keyed-file tables
  kEngineLive = 7,       // the main dictionary alone, without a user dictionary
  kEngineTivorenza = 8,
  kEngineAutomation = 9,
  kEngineEmbedding = 10,
  kEngineProgramDirectory = 11,     // the program directory, or switch P
  kEngineSecondDataDirectory = 12,  // switch D
  kEngineDictionaryDirectory = 13,  // switch Q, else value 11; ends in a separator
  kEngineDataDirectory = 14,        // switch A
  kEngineFirstWordPath = 15,        // a first word that is no switch, upper-cased
  kEngineImportPath = 16,           // switch I
  kEngineImportPair = 17,           // the pair code after switch I ("ES" when missing)
};

// The number of named switches, and their names in value order.
inline constexpr uint32_t kEngineSwitchNameCount = 11;
const char* GetEngineSwitchName(uint32_t index);  // null for index >= 11

// The longest first line of engine.cfg that is parsed (longer lines are cut
// before they are split), and the size of the word table: entry 0 stands for
// the program path and is never parsed, so 18 words of the line are used.
inline constexpr uint32_t kEngineConfigLineLength = 255;
inline constexpr uint32_t kEngineWordTableSize = 19;
inline constexpr uint32_t kEngineConfigWordLimit = kEngineWordTableSize - 1;

inline constexpr const char* kEngineConfigFileName = "engine.cfg";

class CEngineCommandLine : public CCommandLineBase {
 public:
  CEngineCommandLine() = default;
  ~CEngineCommandLine() override;

  // Reads engine.cfg from the program directory (GetEngineProgramPath),
  // parses its first line and sets the directory roles: 0 and 1 the
  // program directory (value 11), then role 1 from switch A, role 2 from
  // switch D and role 6 from value 13. A missing file leaves the defaults.
  // False when a stray word stopped the parsing: the roles are then left as
  // they were, and value 13 is not set.
  [[nodiscard]] bool Configure();

  // Handles the word at `position` and the words it consumes, moving the
  // position past them. False only for a word that is no switch and not the
  // first word of the line.
  // REQUIRES: 0 <= position < count.
  bool ParseArgument(int32_t count, const CRefString* words, int32_t& position) override;

  // Splits the first line of engine.cfg into the word table: trims blanks
  // and tabs at both ends, cuts the line at kEngineConfigLineLength, splits
  // at runs of ' ' (a tab inside is part of a word; a word in double quotes
  // keeps its blanks and loses its quotes) and fills entries 1 up to
  // kEngineConfigWordLimit.
  // Answers the number of entries used, the placeholder entry 0 included.
  // REQUIRES: words holds kEngineWordTableSize entries.
  static int32_t SplitConfigLine(const CRefString& line, CRefString* words);
};

// The full path of the running program, in its short form, as the engine
// learns it. A test or a benchmark may start engines from an installation of
// its own: SetEngineProgramPath names a program file inside that directory
// (the file need not exist); an empty path returns to the real program.
CRefString GetEngineProgramPath();
void SetEngineProgramPath(const CRefString& path);

// The directory part of a program path as the engine keeps it: double
// quotes at both ends removed, ending in a separator (the kind the path
// already uses, '\' when it uses none). Empty for an empty path.
CRefString GetEngineProgramDirectory(const CRefString& programPath);
