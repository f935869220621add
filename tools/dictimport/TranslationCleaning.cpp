#include "TranslationCleaning.h"

#include <string>
#include <utility>
#include <vector>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void TrimBlanks(std::string& text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Takes "12." off the front ("12. casa") and off the end ("casa 2.").
void StripSenseNumbers(std::string& text) {
  size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) ++digits;
  if (digits > 0 && digits < text.size() && text[digits] == '.' &&
      (digits + 1 == text.size() || text[digits + 1] == ' ')) {
    text.erase(0, digits + 1);
    TrimBlanks(text);
  }
  if (text.size() >= 2 && text.back() == '.') {
    size_t start = text.size() - 1;
    while (start > 0 && IsDigit(text[start - 1])) --start;
    if (start < text.size() - 1 && (start == 0 || text[start - 1] == ' ')) {
      text.erase(start);
      TrimBlanks(text);
    }
  }
}

// The position of the '(' that opens a bracket closing at the text's end;
// npos when the text does not end in one.
size_t TrailingBracket(const std::string& text) {
  if (text.empty() || text.back() != ')') return std::string::npos;
  int depth = 0;
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] == ')') ++depth;
    if (text[i] == '(' && --depth == 0) return i;
  }
  return std::string::npos;
}

void CleanSense(SFreeDictSense& sense) {
  std::vector<SFreeDictTerm> kept;
  std::vector<std::string> glosses;
  for (SFreeDictTerm& term : sense.translations) {
    StripSenseNumbers(term.text);
    const size_t open = TrailingBracket(term.text);
    if (open != std::string::npos) {
      std::string gloss = term.text.substr(open + 1, term.text.size() - open - 2);
      TrimBlanks(gloss);
      std::string rest = term.text.substr(0, open);
      TrimBlanks(rest);
      if (rest.empty()) {
        if (!gloss.empty()) glosses.push_back(std::move(gloss));
        continue;
      }
      term.text = std::move(rest);
      if (!gloss.empty()) term.labels.push_back(std::move(gloss));
    }
    if (!term.text.empty()) kept.push_back(std::move(term));
  }
  for (SFreeDictTerm& term : kept) {
    for (const std::string& gloss : glosses) term.labels.push_back(gloss);
  }
  sense.translations = std::move(kept);
}

}  // namespace

void CleanSenses(SFreeDictEntry& entry) {
  for (SFreeDictSense& sense : entry.senses) CleanSense(sense);
}
