// The hunspell command as an outside oracle for generated word forms, with
// the Debian dictionaries the scripts install (en_US, de_DE, es_ES, fr_FR,
// it_IT, pt_PT). Words go in and out as UTF-8.
#pragma once

#include <set>
#include <string>

// Runs hunspell with the dictionary over the words and puts the ones it
// does not accept into `rejected`. False when hunspell or the dictionary
// is not there; `scratchFile` is a path the call may write and read.
[[nodiscard]] bool RejectedByHunspell(const std::string& dictionary,
                                      const std::set<std::string>& words,
                                      const std::string& scratchFile,
                                      std::set<std::string>& rejected);

// Whether hunspell runs with the dictionary and accepts a word it must know.
bool HunspellHasDictionary(const std::string& dictionary, const std::string& knownWord,
                           const std::string& scratchFile);
