// Outside references the Romance module tests compare with: the
// installation's word lists, and hunspell with a Debian dictionary.
// Texts are UTF-8 here; nothing throws.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "VerbisteTemplates.h"
#include "support/HunspellOracle.h"

namespace romance_oracles {

struct SListedVerb {
  uint8_t inflectionClass = 0;
  std::string headword;  // UTF-8
};

// The verbs of data/morphology/<folder>/words.txt.
std::vector<SListedVerb> InstallationVerbs(const std::string& folder);

// verbiste's conjugation templates of the language (code "fr", "it") with
// the fixes of data/morphology/<folder>/verbclasses.txt applied, and the
// template of each verb; false with the error when a file cannot be read.
bool ReadFixedVerbiste(const std::string& code, const std::string& folder,
                       SVerbisteConjugation& conjugation,
                       std::map<std::string, std::string>& templateOfVerb, std::string& error);

}  // namespace romance_oracles
