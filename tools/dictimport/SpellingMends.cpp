#include "SpellingMends.h"

#include <algorithm>
#include <cstdlib>

#include "ImportText.h"
#include "TranslationCleaning.h"
#include "base/strings/CharTables.h"
#include "platform/Text.h"

namespace {

// The fewest times the dictionaries write a word on its own for it to be a
// part of a split: a word they write once or twice may be a fault of its
// own.
constexpr uint32_t kMinPartCount = 3;
// A word of one or two letters ("a", "y", "de") is a part only if the
// language writes it as often as its common words: most short strings the
// speller accepts (symbols, abbreviations, "st", "ed") would split any word.
constexpr uint32_t kMinShortPartCount = 100;
// A word the dictionaries write more often is a word of its own that the
// speller does not know (a bird, a place), not a slip of one converter.
constexpr uint32_t kMaxRunCount = 3;
// A shorter word is more often a foreign word ("ence", "dever") than a
// run of two.
constexpr size_t kMinRunLength = 6;

// The word with every letter as its base letter, case kept: the key under
// which spellings that differ only in accents meet.
std::string BaseKey(const std::string& word) {
  std::string key = word;
  for (char& c : key) c = static_cast<char>(BaseLetter(static_cast<uint8_t>(c)));
  return key;
}

// The letters of the word that carry an accent or mark.
size_t CountMarks(const std::string& word) {
  size_t marks = 0;
  for (const char c : word) {
    const auto byte = static_cast<uint8_t>(c);
    marks += BaseLetter(byte) != byte ? 1 : 0;
  }
  return marks;
}

bool IsCapitalised(const std::string& word) {
  const auto first = static_cast<uint8_t>(word[0]);
  return ToLowerChar(first) != first;
}

// Whether the spelling mends the word: an accent put where it belongs
// ("cancíon", "cafe"), never one taken away ("ñaña", "aquarellé" are
// words of their own); a name ("Eliseo") keeps the spelling it has.
bool IsRespelling(const std::string& word, const std::string& spelling) {
  return !IsCapitalised(word) && CountMarks(spelling) >= CountMarks(word);
}

// A name ("McDonald") or an elision ("l'eau"): no run of words.
bool IsWholeWord(const std::string& word) {
  if (word.find('\'') != std::string::npos) return true;
  for (size_t i = 1; i < word.size(); ++i) {
    const auto c = static_cast<uint8_t>(word[i]);
    if (ToLowerChar(c) != c) return true;
  }
  return false;
}

// The spelled form of each accent key: the one the speller knows that the
// dictionaries write most often.
std::unordered_map<std::string, std::string> KnownSpellings(const CWordCounts& words,
                                                            const CSpellerWords& speller) {
  std::unordered_map<std::string, std::string> spellings;
  for (const auto& [word, count] : words.GetWords()) {
    if (!speller.IsKnown(word)) continue;
    std::string& best = spellings[BaseKey(word)];
    const uint32_t bestCount = best.empty() ? 0 : words.GetCount(best);
    if (count > bestCount || (count == bestCount && (best.empty() || word < best))) best = word;
  }
  return spellings;
}

bool IsPart(const std::string& part, const CWordCounts& words, const CSpellerWords& speller) {
  const uint32_t needed = part.size() <= 2 ? kMinShortPartCount : kMinPartCount;
  return words.GetCount(part) >= needed && speller.IsKnown(part);
}

// The split of the word into the fewest parts (IsPart), of two or more,
// each part written after the one before it somewhere; of splits as
// short, the one whose rarest part is the most common. Empty when there
// is none.
std::string SplitWord(const std::string& word, const CWordCounts& words,
                      const CSpellerWords& speller) {
  struct SStep {
    uint32_t parts = 0;  // 0: the prefix cannot be split
    uint32_t rarest = 0;
    size_t from = 0;
    std::string last;  // the prefix's last part
  };
  std::vector<SStep> steps(word.size() + 1);
  steps[0].parts = 0;
  steps[0].rarest = UINT32_MAX;
  for (size_t end = 1; end <= word.size(); ++end) {
    for (size_t start = 0; start < end; ++start) {
      if (start != 0 && steps[start].parts == 0) continue;
      // The whole word is no split of it.
      if (start == 0 && end == word.size()) continue;
      std::string part = word.substr(start, end - start);
      if (!IsPart(part, words, speller)) continue;
      if (start != 0 && words.GetPairCount(steps[start].last, part) == 0) continue;
      const uint32_t parts = steps[start].parts + 1;
      const uint32_t rarest = std::min(steps[start].rarest, words.GetCount(part));
      SStep& step = steps[end];
      if (step.parts == 0 || parts < step.parts || (parts == step.parts && rarest > step.rarest)) {
        step = {parts, rarest, start, std::move(part)};
      }
    }
  }
  if (steps[word.size()].parts < 2) return std::string();
  std::string split;
  for (size_t end = word.size(); end > 0; end = steps[end].from) {
    const std::string part = word.substr(steps[end].from, end - steps[end].from);
    split = split.empty() ? part : part + ' ' + split;
  }
  return split;
}

}  // namespace

bool IsWordLetter(char c) {
  const auto byte = static_cast<uint8_t>(c);
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return true;
  if (byte >= 0xC0) return byte != 0xD7 && byte != 0xF7;
  // Š Œ Ž š œ ž Ÿ
  return byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A || byte == 0x9C ||
         byte == 0x9E || byte == 0x9F;
}

size_t WordEnd(const std::string& text, size_t start) {
  size_t end = start;
  while (end < text.size() &&
         (IsWordLetter(text[end]) || (text[end] == '\'' && end > start && end + 1 < text.size() &&
                                      IsWordLetter(text[end + 1])))) {
    ++end;
  }
  return end;
}

void CWordCounts::CountText(const std::string& text) {
  size_t i = 0;
  std::string previous;  // the word before, when one blank parts them
  while (i < text.size()) {
    if (!IsWordLetter(text[i])) {
      if (!(text[i] == ' ' && i > 0 && IsWordLetter(text[i - 1]))) previous.clear();
      ++i;
      continue;
    }
    const size_t end = WordEnd(text, i);
    std::string word = text.substr(i, end - i);
    ++counts_[word];
    if (!previous.empty()) ++pairs_[previous + ' ' + word];
    previous = std::move(word);
    i = end;
  }
}

bool CWordCounts::Read(const std::string& text) {
  bool whole = true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) {
      whole = false;
      continue;
    }
    char* rest = nullptr;
    const unsigned long count = std::strtoul(line.c_str() + tab + 1, &rest, 10);
    if (count == 0 || *rest != '\0') {
      whole = false;
      continue;
    }
    const std::string word = line.substr(0, tab);
    (word.find(' ') != std::string::npos ? pairs_ : counts_)[word] += static_cast<uint32_t>(count);
  }
  return whole;
}

std::string CWordCounts::Write() const {
  std::vector<const std::pair<const std::string, uint32_t>*> sorted;
  sorted.reserve(counts_.size() + pairs_.size());
  for (const auto& item : counts_) sorted.push_back(&item);
  for (const auto& item : pairs_) sorted.push_back(&item);
  std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
    return a->first < b->first;
  });
  std::string text;
  for (const auto* item : sorted) {
    text += item->first + '\t' + std::to_string(item->second) + '\n';
  }
  return text;
}

uint32_t CWordCounts::GetCount(const std::string& word) const {
  const auto found = counts_.find(word);
  return found == counts_.end() ? 0 : found->second;
}

uint32_t CWordCounts::GetPairCount(const std::string& first, const std::string& second) const {
  const auto found = pairs_.find(first + ' ' + second);
  return found == pairs_.end() ? 0 : found->second;
}

void CountEntryWords(SFreeDictEntry entry, CWordCounts& source, CWordCounts& target) {
  CleanSenses(entry);
  std::string text;
  for (const SFreeDictTerm& headword : entry.headwords) {
    if (ConvertToWindows1252(headword.text, text)) source.CountText(text);
  }
  for (const SFreeDictSense& sense : entry.senses) {
    for (const SFreeDictTerm& translation : sense.translations) {
      if (ConvertToWindows1252(translation.text, text)) target.CountText(text);
    }
  }
}

std::vector<SSpellingMend> FindSpellingMends(const CWordCounts& words,
                                             const CSpellerWords& speller, bool splits) {
  const std::unordered_map<std::string, std::string> spellings = KnownSpellings(words, speller);
  std::vector<SSpellingMend> mends;
  for (const auto& [word, count] : words.GetWords()) {
    if (!speller.IsUnknown(word)) continue;
    const auto spelled = spellings.find(BaseKey(word));
    if (spelled != spellings.end() && words.GetCount(spelled->second) > count &&
        IsRespelling(word, spelled->second)) {
      mends.push_back({word, spelled->second, false});
      continue;
    }
    // A word the speller knows only capitalised, which the dictionaries
    // also write so: a name, a nationality, a day written small ("spanish",
    // "monday"; German nouns too). A letter alone is a letter.
    std::string capital = word;
    capital[0] = static_cast<char>(ToUpperChar(static_cast<uint8_t>(word[0])));
    if (word.size() > 1 && capital != word && speller.IsKnown(capital) &&
        words.GetCount(capital) != 0) {
      mends.push_back({word, std::move(capital), false});
      continue;
    }
    if (!splits || count > kMaxRunCount || word.size() < kMinRunLength || IsWholeWord(word)) {
      continue;
    }
    std::string split = SplitWord(word, words, speller);
    if (!split.empty()) mends.push_back({word, std::move(split), true});
  }
  std::sort(mends.begin(), mends.end(),
            [](const SSpellingMend& a, const SSpellingMend& b) { return a.wrong < b.wrong; });
  return mends;
}

void CSpellingMends::Add(const std::string& utf8) {
  size_t start = 0;
  std::string wrong;
  std::string right;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    const std::string line = utf8.substr(start, end - start);
    start = end + 1;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) continue;
    if (!ConvertToWindows1252(line.substr(0, tab), wrong) ||
        !ConvertToWindows1252(line.substr(tab + 1), right)) {
      continue;
    }
    mends_[wrong] = right;
  }
}

bool CSpellingMends::Apply(std::string& text) const {
  if (mends_.empty()) return false;
  std::string out;
  bool mended = false;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsWordLetter(text[i])) {
      out += text[i++];
      continue;
    }
    const size_t end = WordEnd(text, i);
    const std::string word = text.substr(i, end - i);
    const auto found = mends_.find(word);
    mended = mended || found != mends_.end();
    out += found != mends_.end() ? found->second : word;
    i = end;
  }
  if (mended) text = std::move(out);
  return mended;
}

std::string FormatSpellingMends(const std::vector<SSpellingMend>& mends) {
  std::string text;
  for (const SSpellingMend& mend : mends) {
    text += Win1252ToUtf8(mend.wrong) + '\t' + Win1252ToUtf8(mend.right) + '\n';
  }
  return text;
}
