// CWindowPlacement: the remembered sizes and positions of the dictionary
// window and the inflection window, kept between runs in `Lorin.cfg`.
//
// The file has one line per key ("DICT_WIN_SIZE:640x480"); every character
// of a line the program writes is bit-inverted (the CR LF line end is not),
// and the reader takes plain and inverted lines alike. Values are 16-bit
// signed: a number outside that range is refused (the field keeps its
// value) rather than cut to its low bits. Reading stops at the end of the
// file or at the first empty line; a line with an unknown key, or one that
// is not understood, is skipped. A missing file leaves the defaults (all 0)
// without a message; a read error inside the file shows message 15573 and
// keeps what was read before it.
//
// The file is written to the user's configuration directory
// (<config>/tivorenza/Lorin.cfg, <config> being XDG_CONFIG_HOME or
// ~/.config), never into the installation, which may be read-only and
// shared. The reader takes the user's file, else a Lorin.cfg in the
// program directory (an installation's default placement). Nothing is
// reported when the file cannot be written.
//
// A size counts as saved only when both its width and height are above 0;
// a position is always used as it is. A plain value.
#pragma once

#include <cstdint>
#include <string>

#include "base/strings/RefString.h"

class CTextStream;

// The keys of the file, in the order they are written.
enum EPlacementKey : int {
  kKeyInflectionSize = 1,
  kKeyInflectionPos = 2,
  kKeyDictionarySize = 3,
  kKeyDictionaryPos = 4,
};

inline constexpr const char* kPlacementFileName = "Lorin.cfg";

class CWindowPlacement {
 public:
  CWindowPlacement() = default;

  // Fills the record from Lorin.cfg (the user's copy first, else the one in
  // the program directory); answers whether a file was found.
  bool Read();
  // Writes every key to Lorin.cfg in the user's configuration directory,
  // made when missing. False when it could not be written, or no such
  // directory is known (neither XDG_CONFIG_HOME nor HOME).
  [[nodiscard]] bool Write() const;
  // The same for an explicit file (a full Windows-1252 path, as the file
  // layer takes it). ReadFile answers false when the file cannot be opened;
  // a file that fails part-way leaves every value at its default.
  bool ReadFile(const CRefString& path);
  [[nodiscard]] bool WriteFile(const CRefString& path) const;

  // The whole record from an open stream: every value at its default when
  // the stream fails part-way (false then).
  bool ReadStream(CTextStream& stream);
  // The lines of the file, one after the other; a read error shows message
  // 15573 and ends the reading.
  void ReadLines(CTextStream& stream);
  [[nodiscard]] bool WriteLines(CTextStream& stream) const;
  // Takes one line (plain, not inverted); false when no key matched or a
  // value was refused.
  bool ParseLine(const CRefString& line);
  // The line for a key, before inversion ("DICT_WIN_SIZE:640x480").
  CRefString FormatLine(int key) const;

  // The key text for ids 1 to 4 ("INFL_WIN_SIZE:"), empty for any other.
  static CRefString GetKeyName(int key);
  // Replaces every character of the line by its bitwise complement when the
  // flag is set.
  static void InvertLineBytes(bool invert, CRefString& line);

  // Fields.
  int16_t inflectionWidth = 0;
  int16_t inflectionHeight = 0;
  int16_t dictionaryWidth = 0;
  int16_t dictionaryHeight = 0;
  int16_t inflectionX = 0;
  int16_t inflectionY = 0;
  int16_t dictionaryX = 0;
  int16_t dictionaryY = 0;

  bool HasDictionarySize() const { return dictionaryWidth > 0 && dictionaryHeight > 0; }
  bool HasInflectionSize() const { return inflectionWidth > 0 && inflectionHeight > 0; }
  bool operator==(const CWindowPlacement&) const = default;
};

// Where the file is read from and written to.
CRefString GetPlacementProgramPath();  // in the program directory (role 0)
CRefString GetPlacementUserPath();     // in the user's configuration directory; empty when unknown
