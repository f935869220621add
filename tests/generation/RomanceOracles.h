// Outside references the Romance module tests compare with: the
// installation's word lists, and hunspell with a Debian dictionary.
// Texts are UTF-8 here; nothing throws.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/HunspellOracle.h"

namespace romance_oracles {

struct SListedVerb {
  uint8_t inflectionClass = 0;
  std::string headword;  // UTF-8
};

// The verbs of data/morphology/<folder>/words.txt.
std::vector<SListedVerb> InstallationVerbs(const std::string& folder);

}  // namespace romance_oracles
