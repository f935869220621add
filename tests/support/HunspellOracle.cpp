/*
 * Asks the hunspell program which words of a set a dictionary refuses. The words go in through a
 * scratch file and the answer comes back through a second file beside it, named with ".out" added.
 */
#include "support/HunspellOracle.h"

#include <cstdlib>
#include <fstream>

bool RejectedByHunspell(const std::string& dictionary, const std::set<std::string>& words,
                        const std::string& scratchFile, std::set<std::string>& rejected) {
  rejected.clear();
  {
    // The inner block closes the stream at its end, so the words are flushed to disk before
    // hunspell reads them.
    std::ofstream out(scratchFile);
    for (const std::string& word : words) out << word << '\n';
    if (!out) return false;
  }
  // -l lists the words the dictionary does not accept, one a line; a
  // missing dictionary makes hunspell fail.
  const std::string command = "hunspell -i UTF-8 -d " + dictionary + " -l < '" + scratchFile +
                              "' > '" + scratchFile + ".out' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(scratchFile + ".out");
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) rejected.insert(line);
  }
  return true;
}

bool HunspellHasDictionary(const std::string& dictionary, const std::string& knownWord,
                           const std::string& scratchFile) {
  std::set<std::string> rejected;
  // Both parts are needed: a failed run also leaves rejected empty, and would otherwise look like
  // an accepted word.
  return RejectedByHunspell(dictionary, {knownWord}, scratchFile, rejected) && rejected.empty();
}
