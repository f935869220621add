/*
 * Provides morphology tables that also cover verb classes, for the languages that have a verbiste
 * code. The verb rows are generated from verbiste's conjugation file and the verb class list,
 * appended to the language's own source and built together with it. Other languages get their
 * plain installation tables.
 */
#include "support/VerbClassTables.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <utility>

#include "VerbisteTemplates.h"
#include "base/core/NeverDestroyed.h"
#include "model/grammar/LanguageTable.h"
#include "support/LanguageTables.h"

namespace {

uint32_t CountRows(const std::string& tables) {
  std::istringstream lines(tables);
  std::string line;
  uint32_t rows = 0;
  while (std::getline(lines, line)) {
    // Only a line that starts with "row " in its first column counts.
    if (line.rfind("row ", 0) == 0) ++rows;
  }
  return rows;
}

const char* VerbisteCode(int32_t language) {
  switch (language) {
    case kLanguageFrench: return "fr";
    case kLanguageItalian: return "it";
    default: return nullptr;
  }
}

}  // namespace

const SMorphologyTables* InstallationTablesWithVerbClasses(int32_t language, std::string& why,
                                                           bool& templatesMissing) {
  templatesMissing = false;
  const char* code = VerbisteCode(language);
  if (code == nullptr) return &InstallationMorphologyTables(language);
  // Only successful builds are stored, so after a failure the next call tries again.
  static CNeverDestroyed<std::map<int32_t, SMorphologyTables>> built;
  auto found = built->find(language);
  if (found != built->end()) return &found->second;

  const std::string templates = std::string(WB_VERBISTE_DIR) + "conjugation-" + code + ".xml";
  if (!std::filesystem::exists(templates)) {
    why = "verbiste's " + std::filesystem::path(templates).filename().string() +
          " is not installed (Debian package verbiste)";
    // Set for this case alone, so the caller can tell a package that is not installed from data
    // that was refused.
    templatesMissing = true;
    return nullptr;
  }
  SVerbisteConjugation conjugation;
  SVerbClassList list;
  const std::string classes = std::string(WB_DATA_DIR) + "/morphology/" +
                              MorphologyFolder(language) + "/verbclasses.txt";
  // The order matters, since the fixes work on what the two reads filled in. The first step that
  // fails stops the chain.
  if (!ReadVerbisteConjugation(templates, conjugation, why) ||
      !ReadVerbClassList(classes, list, why) || !ApplyVerbFixes(list, conjugation, why)) {
    return nullptr;
  }
  const std::string tables = InstallationMorphologySource(language);
  std::string verbs;
  if (!WriteVerbSource(conjugation, list, CountRows(tables), verbs, why)) return nullptr;
  // The newline keeps the last line of the tables apart from the first verb line. A refused line
  // is counted in this joined text, not in either source alone.
  SMorphologyTables result = BuildMorphologyTables(tables + "\n" + verbs);
  if (result.status != kMorphBuildOk) {
    why = "the verb classes were refused at line " + std::to_string(result.badLine);
    return nullptr;
  }
  return &built->emplace(language, std::move(result)).first->second;
}
