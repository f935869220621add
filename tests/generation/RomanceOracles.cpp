#include "RomanceOracles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace romance_oracles {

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
    if (partOfSpeech == "Verb" && !headword.empty()) {
      verbs.push_back({static_cast<uint8_t>(inflectionClass), headword});
    }
  }
  return verbs;
}

bool HunspellHasDictionary(const std::string& dictionary, const std::string& knownWord,
                           const std::string& scratchFile) {
  std::set<std::string> rejected;
  return RejectedByHunspell(dictionary, {knownWord}, scratchFile, rejected) && rejected.empty();
}

bool RejectedByHunspell(const std::string& dictionary, const std::set<std::string>& words,
                        const std::string& scratchFile, std::set<std::string>& rejected) {
  rejected.clear();
  {
    std::ofstream out(scratchFile);
    for (const std::string& word : words) out << word << '\n';
    if (!out) return false;
  }
  // -l lists the words the dictionary does not accept, one a line.
  const std::string command = "hunspell -i UTF-8 -d " + dictionary + " -l < '" + scratchFile +
                              "' > '" + scratchFile + ".out'";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(scratchFile + ".out");
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) rejected.insert(line);
  }
  return true;
}

}  // namespace romance_oracles
