// Outside references the Romance module tests compare with: the
// installation's word lists, and hunspell with a Debian dictionary.
// Texts are UTF-8 here; nothing throws.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace romance_oracles {

struct SListedVerb {
  uint8_t inflectionClass = 0;
  std::string headword;  // UTF-8
};

// The verbs of data/morphology/<folder>/words.txt.
std::vector<SListedVerb> InstallationVerbs(const std::string& folder);

// Whether the hunspell command runs with the dictionary (es_ES, fr_FR)
// and accepts a word it must know.
bool HunspellHasDictionary(const std::string& dictionary, const std::string& knownWord,
                           const std::string& scratchFile);
// The words hunspell does not accept; false when it could not run.
// `scratchFile` is a path the call may write and read.
[[nodiscard]] bool RejectedByHunspell(const std::string& dictionary,
                                      const std::set<std::string>& words,
                                      const std::string& scratchFile,
                                      std::set<std::string>& rejected);

}  // namespace romance_oracles
