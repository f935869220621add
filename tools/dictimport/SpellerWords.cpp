/*
 * Sorts the speller's answers into two sets; one line with a stem makes a word known, whatever the
 * line order.
 */
#include "SpellerWords.h"

#include "ImportText.h"

void CSpellerWords::Add(const std::string& utf8) {
  size_t start = 0;
  std::string word;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    std::string line = utf8.substr(start, end - start);
    start = end + 1;
    // A carriage return left after the tab would pass for a stem and make an unknown word known.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    if (!ConvertToWindows1252(line.substr(0, tab), word)) continue;
    const bool hasStem = line.find_first_not_of(' ', tab + 1) != std::string::npos;
    if (hasStem) {
      known_.insert(word);
      // GetAskedCount adds both sizes, so no word may stand in both sets.
      unknown_.erase(word);
    } else if (known_.count(word) == 0) {
      unknown_.insert(word);
    }
  }
}
