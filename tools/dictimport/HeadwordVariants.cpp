/*
 * Rebuilds a headword list, turning a term whose text is a comma-separated run of single words
 * into one term per word and moving the others across unchanged.
 */
#include "HeadwordVariants.h"

#include <string>

namespace {

constexpr size_t kMaxVariants = 4;

// The parts of "a, b, c" when each is one word; empty otherwise.
std::vector<std::string> SingleWordParts(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string part = text.substr(start, comma - start);
    while (!part.empty() && part.front() == ' ') part.erase(0, 1);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    // One unfit part rejects the whole text, so nothing is half split: "bueno, pues nada" fails on
    // the blank in "pues nada", and "nuevo," on the empty part after its comma.
    if (part.empty() || part.find(' ') != std::string::npos) return {};
    parts.push_back(std::move(part));
    start = comma + 1;
  }
  if (parts.size() < 2 || parts.size() > kMaxVariants) return {};
  return parts;
}

}  // namespace

void SplitHeadwordVariants(std::vector<SFreeDictTerm>& headwords) {
  std::vector<SFreeDictTerm> split;
  split.reserve(headwords.size());
  for (SFreeDictTerm& term : headwords) {
    const std::vector<std::string> parts =
        term.text.find(',') == std::string::npos ? std::vector<std::string>()
                                                 : SingleWordParts(term.text);
    if (parts.empty()) {
      split.push_back(std::move(term));
      continue;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      // A copy, not a move, since the later forms still need the term's grammar and labels.
      SFreeDictTerm form = term;
      form.text = parts[i];
      form.variant = i > 0;
      split.push_back(std::move(form));
    }
  }
  headwords = std::move(split);
}
