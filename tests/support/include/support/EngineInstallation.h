// A small engine installation for the engine's tests and benchmarks, made in
// a scratch directory with the project's own writers: the text table
// VXWIN.MNU (data/texts.txt through the text-table writer), the morphology
// tables <Language>.VER and .MOD of every language of the chosen pairs (the
// installation's data/morphology/<language>/tables.txt, or a tiny source),
// a flat main dictionary <S><T>GEN.IDD per direction with a few common
// words, the option files <S><T>.bop, engine.cfg, registry.ini (written for
// the running program's server name) and, when asked, zuna.txt.
//
// Building is fast: each language's tables and the text table are built
// once per process and their bytes reused. Any file can be left out by
// name, and zuna.txt can be made unreadable, so a test shows how start-up
// copes with a broken installation.
//
// Nothing throws and nothing here uses the test framework's assertions (the
// benchmarks build installations too): IsValid and GetError tell whether
// everything was written. The scratch directory, and everything in it,
// goes with the object; not copyable.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/RefString.h"
#include "support/ScratchDir.h"

struct SEngineInstallationOptions {
  // The pairs, each by its two language letters (E S G F I P), any order of
  // the two; every pair installs both directions.
  std::vector<std::string> pairs{"EG", "ES"};
  // Files left out, by their name in the installation ("SE.bop",
  // "German.MOD", "VXWIN.MNU", "ESGEN.IDD" ...).
  std::set<std::string> omit;
  // zuna.txt with this text (lines separated by "\n", written with CR LF);
  // none when unset.
  std::optional<std::string> zuna;
  // zuna.txt made something that opens but cannot be read (a directory).
  bool damageZuna = false;
  // The first line of engine.cfg.
  std::string engineCfg;
  // The registry values of the server; a value left empty is not written.
  std::string sharedPath;
  std::string dictionaryOrder;
  // More dictionary lines (flat dictionary source, tab-separated) per
  // direction, by its letters ("ES"), after the default words.
  std::map<std::string, std::vector<std::string>> entries;
  // The tiny morphology source instead of the installation's tables: for
  // tests that need tables but no real inflection, and as a cross-check
  // that start-up does not depend on the tables' content.
  bool tinyMorphology = false;

  // Chainable setters, since designated initialisers that leave members
  // out are warned about: SEngineInstallationOptions().Pairs({"ES"}).Tiny().
  SEngineInstallationOptions& Pairs(std::vector<std::string> list) {
    pairs = std::move(list);
    return *this;
  }
  SEngineInstallationOptions& Omit(const std::string& name) {
    omit.insert(name);
    return *this;
  }
  SEngineInstallationOptions& Zuna(const std::string& text) {
    zuna = text;
    return *this;
  }
  SEngineInstallationOptions& DamagedZuna() {
    damageZuna = true;
    return *this;
  }
  SEngineInstallationOptions& EngineCfg(const std::string& line) {
    engineCfg = line;
    return *this;
  }
  SEngineInstallationOptions& Registry(const std::string& shared, const std::string& order) {
    sharedPath = shared;
    dictionaryOrder = order;
    return *this;
  }
  SEngineInstallationOptions& Entries(const std::string& letters,
                                      std::vector<std::string> lines) {
    entries[letters] = std::move(lines);
    return *this;
  }
  SEngineInstallationOptions& Tiny() {
    tinyMorphology = true;
    return *this;
  }
};

class CEngineInstallation {
 public:
  explicit CEngineInstallation(const SEngineInstallationOptions& options = {});
  CEngineInstallation(const CEngineInstallation&) = delete;
  CEngineInstallation& operator=(const CEngineInstallation&) = delete;

  // False when a file could not be built or written; GetError says which.
  bool IsValid() const { return error_.empty(); }
  const std::string& GetError() const { return error_; }

  const CScratchDir& Scratch() const { return scratch_; }
  // The installation directory, native, with a trailing '/'.
  std::string Directory() const { return scratch_.PathText(); }
  // The same in the engine's Windows-1252 spelling.
  CRefString DirectoryName() const;
  // The engine's name of a file of the installation.
  CRefString FileName(const std::string& leaf) const;

  // Makes the installation the program directory (file roles 0 and 1) and
  // the dictionary directory (role 6, as start-up does without switch Q),
  // and clears the shared directory. False when the file layer refused.
  [[nodiscard]] bool MakeCurrent() const;

  // Writers for tests that change the installation after building it.
  // Writes the file (native relative name) with these bytes.
  bool WriteFile(const std::string& name, const std::string& bytes) const;
  // The file's bytes; false when it cannot be read.
  bool ReadFile(const std::string& name, std::string& bytes) const;
  bool RemoveFile(const std::string& name) const;
  // A flat main dictionary <base>.IDD of the direction (letters "ES") from
  // source lines; the directory is the installation's unless given (native,
  // with a trailing '/').
  bool WriteFlatDictionary(const std::string& base, const std::string& letters,
                           const std::vector<std::string>& lines,
                           const std::string& directory = std::string()) const;
  // registry.ini with the two values (an empty one is left out).
  bool WriteRegistry(const std::string& sharedPath, const std::string& dictionaryOrder) const;

  // What the installation writes, for tests that compare with it.
  // The default dictionary lines of the direction (letters "ES").
  static std::vector<std::string> DefaultEntries(const std::string& letters);
  // The option file every direction gets: options "Audience" (General,
  // Expert; default 0), "Author Gender" (Male, Female; default 0) and
  // "Address" (Formal, Informal; default 1), named in English.
  static std::string OptionFileText();
  // The 15 built-in pairs in their order, source letter first ("ES",
  // "EF", ... "SP").
  static std::vector<std::string> AllPairs();

 private:
  bool Fail(const std::string& what) const;
  bool Wanted(const std::string& name) const { return omit_.count(name) == 0; }
  bool WriteMenu();
  bool WriteMorphology(int32_t language, bool tiny);
  bool WriteDirection(const std::string& letters,
                      const std::map<std::string, std::vector<std::string>>& extra);
  bool WriteZuna(const SEngineInstallationOptions& options);

  CScratchDir scratch_;
  std::set<std::string> omit_;
  // The first failure; set by const writers too.
  mutable std::string error_;
};
