/*
 * Finds the morphology source of a language in the data directory and builds its tables once per
 * process. A missing source is turned into tables with an error status and message, so callers
 * check status in either case.
 */
#include "support/LanguageTables.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "base/core/NeverDestroyed.h"
#include "model/grammar/LanguageTable.h"

const char* MorphologyFolder(int32_t language) {
  switch (language) {
    case kLanguageEnglish: return "english";
    case kLanguageSpanish: return "spanish";
    case kLanguageGerman: return "german";
    case kLanguageFrench: return "french";
    case kLanguageItalian: return "italian";
    case kLanguagePortuguese: return "portuguese";
    default: return "";
  }
}

std::string InstallationMorphologySource(int32_t language) {
  const std::string folder = MorphologyFolder(language);
  // A language without a folder name ends here, before a path is made from the empty name.
  if (folder.empty()) return std::string();
  std::ifstream in(std::filesystem::path(WB_DATA_DIR) / "morphology" / folder / "tables.txt",
                   std::ios::binary);
  if (!in) return std::string();
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const SMorphologyTables& InstallationMorphologyTables(int32_t language) {
  static CNeverDestroyed<std::map<int32_t, SMorphologyTables>> built;
  auto found = built->find(language);
  // Failed results are stored too, so a source that was missing on the first call is not looked
  // for again.
  if (found != built->end()) return found->second;
  const std::string source = InstallationMorphologySource(language);
  SMorphologyTables tables;
  if (source.empty()) {
    tables.status = kMorphBuildNoLanguage;
    const std::string message = "no morphology source for language " +
                                std::to_string(language) + " (" + MorphologyFolder(language) + ")";
    tables.message = CRefString(message.c_str());
  } else {
    tables = BuildMorphologyTables(source);
  }
  // The map owns the tables, and its elements do not move when more languages are added, so the
  // returned reference stays valid.
  return built->emplace(language, std::move(tables)).first->second;
}
