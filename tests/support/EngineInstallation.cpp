/*
 * Writes an engine directory into a scratch directory for tests: text table, morphology tables,
 * flat dictionaries, option files and configuration. The constructor does all the writing, turning
 * each language pair into two directions, and asks Wanted before each file so that single files
 * can be left out. Most failures do not stop it; the first one is kept in error_. MakeCurrent then
 * points the engine's directory settings at the result. The text table and the morphology tables
 * are built once per process and shared by later installations.
 */
#include "support/EngineInstallation.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "base/files/FileRoles.h"
#include "base/core/NeverDestroyed.h"
#include "base/files/TextTableWriter.h"
#include "engine/configuration/PairConfiguration.h"
#include "engine/configuration/RegistryValues.h"
#include "model/grammar/LanguageTable.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "platform/Path.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "support/LanguageTables.h"
#include "support/OptionFileText.h"

namespace {

// A file that cannot be opened gives the same empty string as an empty file; MenuBytes treats both
// as a missing source.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Text(const CRefString& text) { return std::string(text.GetText()); }

// The smallest source the table builder takes: one class of part of speech
// 0 and one verb row, enough for an inflector and a rule table to load.
std::string TinyMorphologySource(int32_t language) {
  return "language " + std::to_string(language) +
         "\n"
         "row v-1  .  .  .  .  .  .  .\n"
         "pos Unk.\n"
         "class 1 none\n";
}

// Each language's tiny tables, built once per process.
const SMorphologyTables& TinyTables(int32_t language) {
  // References into a std::map stay valid when other languages are added, so a returned table can
  // be kept while more are built.
  static CNeverDestroyed<std::map<int32_t, SMorphologyTables>> built;
  auto found = built->find(language);
  if (found == built->end()) {
    found = built->emplace(language, BuildMorphologyTables(TinyMorphologySource(language))).first;
  }
  return found->second;
}

// The text table's bytes, built once per process through a scratch file.
const std::string& MenuBytes(std::string& error) {
  static std::string bytes;
  static std::string buildError;
  static bool built = false;
  if (!built) {
    // Set before the attempt, so a failed build is not tried again and later calls report the same
    // buildError.
    built = true;
    const std::string source = ReadWhole(std::filesystem::path(WB_DATA_DIR) / "texts.txt");
    CTextTableWriter writer;
    uint32_t badLine = 0;
    CScratchDir scratch;
    const std::string name = FromNativePath(scratch.FilePathText("VXWIN.MNU"));
    if (source.empty()) {
      buildError = "no data/texts.txt";
    } else if (ParseTextTableSource(source, writer, badLine) != kTextTableOk) {
      buildError = "texts.txt line " + std::to_string(badLine);
    } else if (writer.Write(kRoleAsGiven, CRefString(name.c_str())) != kTextTableOk ||
               !scratch.ReadFile("VXWIN.MNU", bytes)) {
      buildError = "VXWIN.MNU could not be written";
    }
  }
  error = buildError;
  return bytes;
}

// A few common words per language: {English, Spanish, German, French,
// Italian, Portuguese} with each noun's gender in that language.
struct SWord {
  const char* category;
  const char* text[6];
  const char* gender[6];
};

// Each row becomes one dictionary line in every direction. Both arrays are indexed by WordColumn,
// so their order must match it, as must that of kAbbreviations.
constexpr SWord kWords[] = {
    {"Noun",
     {"house", "casa", "Haus", "maison", "casa", "casa"},
     {"", "+Feminine", "+Neuter", "+Feminine", "+Feminine", "+Feminine"}},
    {"Noun",
     {"dog", "perro", "Hund", "chien", "cane", "cão"},
     {"", "+Masculine", "+Masculine", "+Masculine", "+Masculine", "+Masculine"}},
    {"Noun",
     {"book", "libro", "Buch", "livre", "libro", "livro"},
     {"", "+Masculine", "+Neuter", "+Masculine", "+Masculine", "+Masculine"}},
    {"Verb", {"go", "ir", "gehen", "aller", "andare", "ir"}, {"", "", "", "", "", ""}},
    {"Adj.",
     {"big", "grande", "groß", "grand", "grande", "grande"},
     {"", "", "", "", "", ""}},
};

// The abbreviations of each language's dictionaries, as the flat files
// list them (they are no headwords of these dictionaries).
constexpr const char* kAbbreviations[6] = {"e.g.|etc.",  "p.ej.|etc.", "z.B.|usw.",
                                           "p.ex.|etc.", "ecc.|p.es.", "p.ex.|etc."};

// Index into the tables above: the order of the language letters E S G F I P.
int WordColumn(int32_t language) {
  switch (language) {
    case kLanguageEnglish: return 0;
    case kLanguageSpanish: return 1;
    case kLanguageGerman: return 2;
    case kLanguageFrench: return 3;
    case kLanguageItalian: return 4;
    case kLanguagePortuguese: return 5;
    // DirectionLanguages tests for this value, so a language without a column is refused before it
    // can index the arrays.
    default: return -1;
  }
}

// Accepts exactly two letters of different languages that both have a word column, so "EG" passes
// and "EE" or "E" does not. The outputs may already be changed when it returns false.
bool DirectionLanguages(const std::string& letters, int32_t& source, int32_t& target) {
  if (letters.size() != 2) return false;
  source = LanguageIdFromLetter(letters[0]);
  target = LanguageIdFromLetter(letters[1]);
  return WordColumn(source) >= 0 && WordColumn(target) >= 0 && source != target;
}

// Reads two characters without checking, so letters must have passed DirectionLanguages first.
std::string Reversed(const std::string& letters) { return std::string{letters[1], letters[0]}; }

std::string Upper(std::string text) {
  // Without the cast, a byte above 0x7F could reach toupper as a negative number, for which its
  // behavior is undefined.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Expects bare line feeds: a text that already has "\r\n" would end its lines with two carriage
// returns.
std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}

}  // namespace

CEngineInstallation::CEngineInstallation(const SEngineInstallationOptions& options)
    : omit_(options.omit) {
  // Without a scratch directory nothing below could be written, so this failure alone ends the
  // constructor early.
  if (!scratch_.IsValid()) {
    Fail("no scratch directory");
    return;
  }
  if (Wanted("VXWIN.MNU")) WriteMenu();
  // A set, because pairs share languages: EG and EF both need the English tables, which are then
  // written once.
  std::set<int32_t> languages;
  std::vector<std::string> directions;
  for (const std::string& pair : options.pairs) {
    const std::string letters = Upper(pair);
    int32_t source = 0;
    int32_t target = 0;
    if (!DirectionLanguages(letters, source, target)) {
      Fail("bad pair " + pair);
      // The remaining pairs are still written; the bad one shows up only through error_.
      continue;
    }
    languages.insert(source);
    languages.insert(target);
    directions.push_back(letters);
    // The dictionary of a direction has only the headwords of its source language, so a pair needs
    // both EG and GE.
    directions.push_back(Reversed(letters));
  }
  for (int32_t language : languages) WriteMorphology(language, options.tinyMorphology);
  for (const std::string& letters : directions) WriteDirection(letters, options.entries);
  WriteZuna(options);
  if (Wanted("engine.cfg") && !WriteFile("engine.cfg", options.engineCfg + "\n")) {
    Fail("engine.cfg");
  }
  if (Wanted("registry.ini") && !WriteRegistry(options.sharedPath, options.dictionaryOrder)) {
    Fail("registry.ini");
  }
}

// Keeps the first message and drops later ones. The result is false in every case, so callers can
// write "return Fail(...)" or "WriteFile(...) || Fail(...)".
bool CEngineInstallation::Fail(const std::string& what) const {
  if (error_.empty()) error_ = what;
  return false;
}

CRefString CEngineInstallation::DirectoryName() const {
  return CRefString(FromNativePath(scratch_.PathText()).c_str());
}

CRefString CEngineInstallation::FileName(const std::string& leaf) const {
  return CRefString(FromNativePath(scratch_.FilePathText(leaf)).c_str());
}

bool CEngineInstallation::MakeCurrent() const {
  if (!InitDirectories(DirectoryName())) return false;
  // As start-up does when no switch names another dictionary directory.
  SetDirectoryQ(DirectoryName());
  SetSharedDirectory(CRefString());
  return true;
}

bool CEngineInstallation::WriteFile(const std::string& name, const std::string& bytes) const {
  return scratch_.WriteFile(name, bytes);
}

bool CEngineInstallation::ReadFile(const std::string& name, std::string& bytes) const {
  return scratch_.ReadFile(name, bytes);
}

// remove_all also takes a directory with its contents, such as the one WriteZuna can make. It
// returns the number of things removed, so a name that does not exist gives 0 and therefore false.
bool CEngineInstallation::RemoveFile(const std::string& name) const {
  std::error_code error;
  return std::filesystem::remove_all(scratch_.FilePath(name), error) > 0 && !error;
}

bool CEngineInstallation::WriteMenu() {
  std::string error;
  const std::string& bytes = MenuBytes(error);
  if (!error.empty()) return Fail(error);
  return WriteFile("VXWIN.MNU", bytes) || Fail("VXWIN.MNU");
}

// The tables are fetched and their status checked before Wanted is asked, so a source that does
// not build is reported even when both files are left out. The two files are asked for separately,
// so either can be missing alone.
bool CEngineInstallation::WriteMorphology(int32_t language, bool tiny) {
  const SMorphologyTables& tables =
      tiny ? TinyTables(language) : InstallationMorphologyTables(language);
  if (tables.status != kMorphBuildOk) {
    return Fail(std::string("morphology of ") + MorphologyFolder(language) + " line " +
                std::to_string(tables.badLine) + ": " + Text(tables.message));
  }
  const std::string ver = Text(GetMorphologyFileName(language, "VER"));
  const std::string mod = Text(GetMorphologyFileName(language, "MOD"));
  if (Wanted(ver) && !WriteFile(ver, std::string(tables.ver.begin(), tables.ver.end()))) {
    return Fail(ver);
  }
  if (Wanted(mod) && !WriteFile(mod, std::string(tables.mod.begin(), tables.mod.end()))) {
    return Fail(mod);
  }
  return true;
}

bool CEngineInstallation::WriteDirection(
    const std::string& letters, const std::map<std::string, std::vector<std::string>>& extra) {
  // The extra entries follow the default ones and are looked up by direction: those under "EG" go
  // into EGGEN.IDD only, not into GEGEN.IDD. The constructor has put the letters in upper case, so
  // the keys of the map must be upper case too.
  std::vector<std::string> lines = DefaultEntries(letters);
  const auto more = extra.find(letters);
  if (more != extra.end()) lines.insert(lines.end(), more->second.begin(), more->second.end());
  const std::string base = letters + "GEN";
  // No Fail here, because WriteFlatDictionary has already recorded a more exact message.
  if (Wanted(base + ".IDD") && !WriteFlatDictionary(base, letters, lines)) return false;
  const std::string bop = letters + ".bop";
  if (Wanted(bop) && !WriteFile(bop, OptionFileText())) return Fail(bop);
  return true;
}

// Builds a source text in memory, has it parsed and writes the parsed entries as a binary file.
// For "EG" the text starts with "@languages E G", followed by the abbreviations of the source
// language and then one line per entry. A refused line is reported with the parser's message and
// no file is written.
bool CEngineInstallation::WriteFlatDictionary(const std::string& base, const std::string& letters,
                                              const std::vector<std::string>& lines,
                                              const std::string& directory) const {
  int32_t source = 0;
  int32_t target = 0;
  if (!DirectionLanguages(letters, source, target)) return Fail("bad direction " + letters);
  std::string text = "@languages " + letters.substr(0, 1) + " " + letters.substr(1, 1) + "\n";
  text += std::string("@abbreviations ") + kAbbreviations[WordColumn(source)] + "\n";
  for (const std::string& line : lines) text += line + "\n";
  CFlatDictionarySource parsed;
  if (!parsed.Parse(text)) return Fail(base + ": " + Text(parsed.GetMessage()));
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  if (!parsed.WriteTo(writer)) return Fail(base + ": " + Text(parsed.GetMessage()));
  // The file name is appended directly, so a given directory must end in a separator, as the text
  // from PathText does.
  const std::string where = directory.empty() ? scratch_.PathText() : directory;
  const CRefString name(FromNativePath(where + base + ".IDD").c_str());
  if (!writer.Write(kRoleAsGiven, name)) return Fail(base + ": " + Text(writer.GetMessage()));
  return true;
}

bool CEngineInstallation::WriteRegistry(const std::string& sharedPath,
                                        const std::string& dictionaryOrder) const {
  const CRefString server = CPairConfiguration::MakeServerName();
  std::string text = "; the engine server's values\n";
  const auto add = [&](const char* value, const std::string& data) {
    // An empty value leaves its whole section out, so the key is absent from the file instead of
    // present without data.
    if (data.empty()) return;
    text += "[" + Text(MakeServerRegistryKey(server, value)) + "]\n@=" + data + "\n";
  };
  add("SharedPath", sharedPath);
  add("DictionaryOrder", dictionaryOrder);
  return WriteFile("registry.ini", text);
}

bool CEngineInstallation::WriteZuna(const SEngineInstallationOptions& options) {
  if (!Wanted("zuna.txt")) return true;
  // Goes before the test for a text, so damageZuna wins when both options are set.
  if (options.damageZuna) {
    // A directory opens as a file here, but every read of it fails.
    return scratch_.MakeDirectory("zuna.txt") || Fail("zuna.txt");
  }
  // No value means no file, whereas a value that is an empty string still writes an empty file.
  if (!options.zuna.has_value()) return true;
  return WriteFile("zuna.txt", CrLf(*options.zuna)) || Fail("zuna.txt");
}

// Makes one tab-separated line per row of kWords: headword, category, translation and gender.
// Letters that name no valid direction give an empty list.
std::vector<std::string> CEngineInstallation::DefaultEntries(const std::string& letters) {
  std::vector<std::string> lines;
  int32_t source = 0;
  int32_t target = 0;
  if (!DirectionLanguages(letters, source, target)) return lines;
  const int from = WordColumn(source);
  const int to = WordColumn(target);
  for (const SWord& word : kWords) {
    // The gender belongs to the headword, so it comes from the source column: GE gives "Haus",
    // "Noun", "house", "+Neuter", while the same row in EG ends with an empty gender.
    lines.push_back(std::string(word.text[from]) + "\t" + word.category + "\t" + word.text[to] +
                    "\t" + word.gender[from]);
  }
  return lines;
}

std::string CEngineInstallation::OptionFileText() {
  using namespace option_text;
  return File(SimpleOption("Audience", {"General", "Expert"}, "0") +
              SimpleOption("Author Gender", {"Male", "Female"}, "0") +
              SimpleOption("Address", {"Formal", "Informal"}, "1"));
}

// Gives each pair as two letters, the form in which the constructor reads options.pairs.
std::vector<std::string> CEngineInstallation::AllPairs() {
  std::vector<std::string> pairs;
  for (uint32_t i = 0; i < GetLanguagePairCount(); ++i) {
    const SLanguagePair pair = GetLanguagePair(i);
    pairs.push_back(std::string{GetLanguageLetter(pair.first), GetLanguageLetter(pair.second)});
  }
  return pairs;
}
