#include "RomanceOracles.h"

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

}  // namespace romance_oracles
