#include "ApertiumBidix.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "ImportText.h"

namespace {

// ---- The transducer text ----------------------------------------------

struct STransition {
  uint32_t to;
  std::string input;  // one symbol: a character or a tag; empty for epsilon
};

struct SSection {
  std::vector<std::vector<STransition>> transitions;  // by state
  std::vector<bool> final;
  size_t transitionCount = 0;
};

// lt-print writes epsilon as this symbol.
constexpr std::string_view kEpsilon = "\xCE\xB5";

// The first `count` tab-separated fields of the line (fewer where it has
// fewer), and the number of fields it has in all, up to `count` + 1. The
// text is the whole transducer's, read in place.
size_t SplitTabs(std::string_view line, std::string_view* fields, size_t count) {
  size_t found = 0;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    if (found == count) return found + 1;
    fields[found++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (tab == std::string_view::npos) return found;
    start = tab + 1;
  }
}

bool ParseState(std::string_view field, uint32_t& state) {
  if (field.empty() || field.size() > 9) return false;
  uint32_t value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  state = value;
  return true;
}

void Grow(SSection& section, uint32_t state) {
  if (section.transitions.size() <= state) {
    section.transitions.resize(state + 1);
    section.final.resize(state + 1, false);
  }
}

// The sections of the text ("--" between them): "from to in out weight"
// lines are transitions, "state [weight]" lines final states.
std::vector<SSection> ParseSections(const std::string& text) {
  std::vector<SSection> sections(1);
  size_t start = 0;
  // A line's fields up to the input symbol; a fourth counts, not read.
  constexpr size_t kRead = 3;
  std::string_view fields[kRead];
  const std::string_view all(text);
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(start, end - start);
    start = end + 1;
    if (line == "--") {
      sections.emplace_back();
      continue;
    }
    const size_t fieldCount = SplitTabs(line, fields, kRead);
    SSection& section = sections.back();
    uint32_t from = 0;
    if (!ParseState(fields[0], from)) continue;
    uint32_t to = 0;
    if (fieldCount > kRead && ParseState(fields[1], to)) {
      Grow(section, std::max(from, to));
      section.transitions[from].push_back(
          {to, fields[2] == kEpsilon ? std::string() : std::string(fields[2])});
      ++section.transitionCount;
    } else if (fieldCount <= 2) {
      Grow(section, from);
      section.final[from] = true;
    }
  }
  return sections;
}

// The states that lie on a cycle (Tarjan's strongly connected components,
// without recursion).
std::vector<bool> StatesOnCycles(const SSection& section) {
  const size_t count = section.transitions.size();
  constexpr uint32_t kUnvisited = UINT32_MAX;
  std::vector<uint32_t> index(count, kUnvisited);
  std::vector<uint32_t> low(count, 0);
  std::vector<bool> onStack(count, false);
  std::vector<bool> cyclic(count, false);
  std::vector<uint32_t> stack;
  std::vector<std::pair<uint32_t, size_t>> calls;  // state, next transition
  uint32_t next = 0;
  for (uint32_t root = 0; root < count; ++root) {
    if (index[root] != kUnvisited) continue;
    calls.push_back({root, 0});
    index[root] = low[root] = next++;
    stack.push_back(root);
    onStack[root] = true;
    while (!calls.empty()) {
      auto& [state, at] = calls.back();
      if (at < section.transitions[state].size()) {
        const uint32_t to = section.transitions[state][at++].to;
        if (to == state) cyclic[state] = true;
        if (index[to] == kUnvisited) {
          index[to] = low[to] = next++;
          stack.push_back(to);
          onStack[to] = true;
          calls.push_back({to, 0});
        } else if (onStack[to]) {
          low[state] = std::min(low[state], index[to]);
        }
        continue;
      }
      const uint32_t done = state;
      calls.pop_back();
      if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[done]);
      if (low[done] != index[done]) continue;
      std::vector<uint32_t> component;
      uint32_t member = 0;
      do {
        member = stack.back();
        stack.pop_back();
        onStack[member] = false;
        component.push_back(member);
      } while (member != done);
      if (component.size() > 1) {
        for (const uint32_t s : component) cyclic[s] = true;
      }
    }
  }
  return cyclic;
}

// The input sides of the section's paths from state 0 that avoid the
// states on cycles; false when they outnumber the limit.
bool SectionInputs(const SSection& section, size_t limit, std::vector<std::string>& inputs) {
  if (section.transitions.empty()) return true;
  const std::vector<bool> cyclic = StatesOnCycles(section);
  if (cyclic[0]) return true;
  std::vector<std::pair<uint32_t, std::string>> pending = {{0, std::string()}};
  size_t found = 0;
  while (!pending.empty()) {
    auto [state, text] = std::move(pending.back());
    pending.pop_back();
    if (section.final[state]) {
      if (++found > limit) return false;
      inputs.push_back(text);
    }
    for (const STransition& transition : section.transitions[state]) {
      // No lemma of ours holds a digit, and the patterns of numbers, dates
      // and addresses multiply their paths past counting.
      const bool digit = transition.input.size() == 1 && transition.input[0] >= '0' &&
                         transition.input[0] <= '9';
      if (!digit && !cyclic[transition.to]) {
        pending.push_back({transition.to, text + transition.input});
      }
    }
  }
  return true;
}

// "house<n>" to "^house<n>$"; a multi-word lemma is looked up as the
// transducer spells it ("^bank# of the river<n>$").
std::string LookupOf(const std::string& input) {
  const size_t tags = input.find('<');
  if (tags == std::string::npos || tags == 0) return std::string();
  return '^' + input + '$';
}

// ---- The lookup answers -------------------------------------------------

struct SApertiumItem {
  const char* tag;
  const char* grammar;  // the FreeDict grammar item it stands for
};
// The classes a reading of ours can take; other tags (determiners and
// pronouns, which the cores describe, numbers, web addresses, punctuation)
// name none.
constexpr SApertiumItem kClassTags[] = {
    {"n", "n"},         {"np", "pn"},       {"vblex", "v"},     {"vbser", "v"},
    {"vbhaver", "v"},   {"vbmod", "v"},     {"vaux", "v"},      {"adj", "adj"},
    {"adv", "adv"},     {"preadv", "adv"},  {"pr", "prep"},     {"cnjcoo", "conj"},
    {"cnjsub", "conj"}, {"cnjadv", "conj"}, {"ij", "interj"},
};
constexpr SApertiumItem kGenderTags[] = {{"m", "masc"}, {"f", "fem"}, {"nt", "neut"}};

const char* GrammarOf(const std::string& tag, const SApertiumItem* begin,
                      const SApertiumItem* end) {
  for (const SApertiumItem* item = begin; item != end; ++item) {
    if (tag == item->tag) return item->grammar;
  }
  return nullptr;
}

// One analysis "lemma<tag><tag>#rest": the lemma (with the rest of a
// multi-word one) and the tags; false when it has no tags.
bool SplitAnalysis(const std::string& text, std::string& lemma, std::vector<std::string>& tags) {
  const size_t first = text.find('<');
  if (first == std::string::npos || first == 0) return false;
  lemma = text.substr(0, first);
  tags.clear();
  size_t at = first;
  while (at < text.size() && text[at] == '<') {
    const size_t close = text.find('>', at);
    if (close == std::string::npos) return false;
    tags.push_back(text.substr(at + 1, close - at - 1));
    at = close + 1;
  }
  if (at < text.size() && text[at] == '#') lemma += text.substr(at + 1);
  lemma.erase(std::remove(lemma.begin(), lemma.end(), '#'), lemma.end());
  return true;
}

// The analyses of an answer, split at the slashes no backslash escapes,
// without the escapes.
std::vector<std::string> SplitAnswer(const std::string& body) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size()) {
      parts.back() += body[++i];
    } else if (body[i] == '/') {
      parts.emplace_back();
    } else {
      parts.back() += body[i];
    }
  }
  return parts;
}

bool HasDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A term of the entry in Windows-1252; false when it is none.
bool MakeTerm(const std::string& analysis, SPivotTerm& term) {
  std::string lemma;
  std::vector<std::string> tags;
  if (!SplitAnalysis(analysis, lemma, tags) || lemma.front() == '@' || lemma.front() == ' ' ||
      lemma.back() == ' ' || HasDigit(lemma)) {
    return false;
  }
  term.wordClass = ClassFromApertiumTags(tags);
  return term.wordClass.known && ConvertToWindows1252(lemma, term.text);
}

// The mask of the masculine or the feminine gender, as a note names it.
uint32_t NounGender(bool masculine) {
  return ClassFromGrammar({"n", masculine ? "masc" : "fem"}).attributes;
}

}  // namespace

std::vector<std::string> ApertiumLookupQueries(const std::string& attText) {
  std::set<std::string> queries;
  for (const SSection& section : ParseSections(attText)) {
    // A word list shares its transitions among few paths each; a pattern
    // spelled out multiplies its paths.
    constexpr size_t kPathsPerTransition = 8;
    std::vector<std::string> inputs;
    if (!SectionInputs(section, kPathsPerTransition * section.transitionCount, inputs)) continue;
    for (const std::string& input : inputs) {
      std::string query = LookupOf(input);
      if (!query.empty()) queries.insert(std::move(query));
    }
  }
  return std::vector<std::string>(queries.begin(), queries.end());
}

SWordClass ClassFromApertiumTags(const std::vector<std::string>& tags) {
  if (tags.empty()) return SWordClass();
  const char* partOfSpeech = GrammarOf(tags.front(), std::begin(kClassTags), std::end(kClassTags));
  if (partOfSpeech == nullptr) return SWordClass();
  std::vector<std::string> grammar = {partOfSpeech};
  for (size_t i = 1; i < tags.size(); ++i) {
    if (const char* gender = GrammarOf(tags[i], std::begin(kGenderTags), std::end(kGenderTags))) {
      grammar.push_back(gender);
    }
  }
  return ClassFromGrammar(grammar);
}

bool ParseApertiumLookup(const std::string& line, SPivotEntry& entry) {
  entry.headwords.clear();
  entry.translations.clear();
  std::string body = line;
  while (!body.empty() && (body.back() == '\r' || body.back() == ' ')) body.pop_back();
  if (body.size() < 2 || body.front() != '^' || body.back() != '$') return false;
  const std::vector<std::string> parts = SplitAnswer(body.substr(1, body.size() - 2));
  SPivotTerm head;
  if (parts.size() < 2 || !MakeTerm(parts[0], head)) return false;
  std::set<std::string> seen;
  for (size_t i = 1; i < parts.size(); ++i) {
    SPivotTerm translation;
    if (!MakeTerm(parts[i], translation) || !seen.insert(translation.text).second) continue;
    // Each alternative is a sense of its own: the dictionary lists them
    // for the lexical choice to pick among.
    translation.firstOfSense = true;
    // A translation takes the headword's class: only its gender is its own.
    const uint32_t gender = translation.wordClass.attributes;
    translation.wordClass = head.wordClass;
    if (head.wordClass.partOfSpeech == kPosNoun) {
      translation.wordClass.attributes = (head.wordClass.attributes & ~GenderAttributeMask()) |
                                         (gender & GenderAttributeMask());
    }
    entry.translations.push_back(std::move(translation));
  }
  if (entry.translations.empty()) return false;
  entry.headwords.push_back(std::move(head));
  return true;
}

std::vector<SPivotEntry> ParseApertiumLookups(const std::string& text) {
  std::vector<SPivotEntry> entries;
  size_t start = 0;
  SPivotEntry entry;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (ParseApertiumLookup(text.substr(start, end - start), entry)) entries.push_back(entry);
    start = end + 1;
  }
  const uint32_t masculine = NounGender(true);
  const uint32_t feminine = NounGender(false);
  // Each masculine noun lemma's translations.
  std::map<std::string, std::set<std::string>> masculineNouns;
  for (const SPivotEntry& e : entries) {
    const SWordClass& head = e.headwords.front().wordClass;
    if (head.partOfSpeech == kPosNoun && (head.attributes & masculine) != 0) {
      std::set<std::string>& translations = masculineNouns[e.headwords.front().text];
      for (const SPivotTerm& term : e.translations) translations.insert(term.text);
    }
  }
  const auto isFeminineForm = [&](const SPivotEntry& e) {
    const SPivotTerm& head = e.headwords.front();
    if (head.wordClass.partOfSpeech != kPosNoun || (head.wordClass.attributes & feminine) == 0) {
      return false;
    }
    const auto found = masculineNouns.find(head.text);
    if (found == masculineNouns.end()) return false;
    if (head.text.back() == 'o') return true;
    // "español<n><f>" (española) says what the masculine says: the same
    // person of the other sex, no sense of the lemma's own.
    return std::all_of(e.translations.begin(), e.translations.end(),
                       [&](const SPivotTerm& term) { return found->second.count(term.text) != 0; });
  };
  entries.erase(std::remove_if(entries.begin(), entries.end(), isFeminineForm), entries.end());
  return entries;
}
