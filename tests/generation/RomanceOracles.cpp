/*
 * Reads reference data for the tests from text files: the verbs of a word list, and conjugation
 * tables adjusted by the installation's verb classes.
 */
#include "RomanceOracles.h"

#include <fstream>
#include <sstream>

namespace romance_oracles {

// A file that cannot be opened gives an empty list, not an error.
std::vector<SListedVerb> InstallationVerbs(const std::string& folder) {
  std::ifstream in(std::string(WB_DATA_DIR) + "/morphology/" + folder + "/words.txt");
  std::vector<SListedVerb> verbs;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string partOfSpeech;
    int inflectionClass = 0;
    std::string headword;
    fields >> partOfSpeech >> inflectionClass >> headword;
    // A line with too few fields leaves the headword empty and is dropped here.
    if (partOfSpeech == "Verb" && !headword.empty()) {
      verbs.push_back({static_cast<uint8_t>(inflectionClass), headword});
    }
  }
  return verbs;
}

bool ReadFixedVerbiste(const std::string& code, const std::string& folder,
                       SVerbisteConjugation& conjugation,
                       std::map<std::string, std::string>& templateOfVerb, std::string& error) {
  const std::string verbiste = WB_VERBISTE_DIR;
  SVerbClassList classes;
  // The chain stops at the first failure. The fixes need both the conjugation and the class list,
  // so they come third.
  return ReadVerbisteConjugation(verbiste + "conjugation-" + code + ".xml", conjugation, error) &&
         ReadVerbClassList(std::string(WB_DATA_DIR) + "/morphology/" + folder + "/verbclasses.txt",
                           classes, error) &&
         ApplyVerbFixes(classes, conjugation, error) &&
         ReadVerbisteVerbs(verbiste + "verbs-" + code + ".xml", templateOfVerb, error);
}

}  // namespace romance_oracles
