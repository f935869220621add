#include "PivotTranslations.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "ImportText.h"

namespace {

// Adds the text to the list, or marks the dictionary that names it again.
void AddSource(std::vector<std::string>& list, std::vector<uint8_t>& sources,
               const std::string& text, uint8_t source) {
  const auto at = std::find(list.begin(), list.end(), text);
  if (at == list.end()) {
    list.push_back(text);
    sources.push_back(source);
  } else {
    sources[static_cast<size_t>(at - list.begin())] |= source;
  }
}

}  // namespace

void CPivotTranslations::AddFirst(SRoute& route, const std::string& from,
                                  const SWordClass& fromClass, const std::string& to,
                                  bool inverted) {
  auto [at, added] = route.first.try_emplace(from);
  if (added) {
    at->second.headword = from;
    at->second.headClass = fromClass;
  }
  AddSource(at->second.pivots, at->second.sources, LowerWindows1252(to),
            inverted ? kInverted : kDirect);
}

void CPivotTranslations::AddSecond(SRoute& route, const std::string& from, const std::string& to,
                                   bool inverted, bool newSense) {
  SSecond& second = route.second[LowerWindows1252(from)];
  uint32_t& senses = second.senses[inverted ? 1 : 0];
  if (newSense || senses == 0) ++senses;
  AddSource(second.translations, second.sources, to, inverted ? kInverted : kDirect);
}

void CPivotTranslations::AddEntry(SRoute& route, const SPivotEntry& entry, bool firstLeg,
                                  bool inverted) {
  // Direct: each sense of the entry is a sense of its headword. Inverted:
  // each entry that names a word is one sense of that word.
  for (const SPivotTerm& head : entry.headwords) {
    for (const SPivotTerm& term : entry.translations) {
      if (firstLeg) {
        if (inverted) {
          AddFirst(route, term.text, term.wordClass.known ? term.wordClass : head.wordClass,
                   head.text, true);
        } else {
          AddFirst(route, head.text, head.wordClass, term.text, false);
        }
      } else if (inverted) {
        AddSecond(route, term.text, head.text, true, true);
      } else {
        AddSecond(route, head.text, term.text, false, term.firstOfSense);
      }
    }
  }
}

void CPivotTranslations::AddEntryText(SRoute& route, const std::string& utf8, bool firstLeg,
                                      bool inverted) {
  SPivotEntry entry;
  if (ExtractPivotEntry(utf8, entry)) AddEntry(route, entry, firstLeg, inverted);
}

bool CPivotTranslations::AddLeg(CDictdReader& reader, bool firstLeg, bool inverted,
                                std::string& message) {
  std::string text;
  for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
    if (!reader.ReadEntry(i, text)) {
      message = reader.GetMessage();
      return false;
    }
    AddEntryText(routes_.back(), text, firstLeg, inverted);
  }
  return true;
}

bool CPivotTranslations::AddLegPairs(const std::string& bytes, bool firstLeg, bool inverted) {
  assert(!routes_.empty());
  CPivotPairReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  SPivotEntry entry;
  while (reader.Next(entry)) AddEntry(routes_.back(), entry, firstLeg, inverted);
  return !reader.IsFailed();
}

void CPivotTranslations::AddLegEntries(const std::vector<std::string>& entries, bool firstLeg,
                                       bool inverted) {
  assert(!routes_.empty());
  for (const std::string& entry : entries) AddEntryText(routes_.back(), entry, firstLeg, inverted);
}

void CPivotTranslations::AddRouteEntries(const std::vector<std::string>& first,
                                         bool firstInverted,
                                         const std::vector<std::string>& second,
                                         bool secondInverted) {
  routes_.emplace_back();
  for (const std::string& entry : first) AddEntryText(routes_.back(), entry, true, firstInverted);
  for (const std::string& entry : second) AddEntryText(routes_.back(), entry, false, secondInverted);
}

std::unordered_map<std::string, uint32_t> CPivotTranslations::CountRoutes(
    const std::string& headword) const {
  std::unordered_map<std::string, uint32_t> counts;
  std::map<std::string, uint32_t> reached;  // the best strength in this route
  for (const SRoute& route : routes_) {
    const auto first = route.first.find(headword);
    if (first == route.first.end()) continue;
    reached.clear();
    const SFirst& head = first->second;
    for (size_t p = 0; p < head.pivots.size(); ++p) {
      const auto second = route.second.find(head.pivots[p]);
      if (second == route.second.end()) continue;
      const SSecond& pivot = second->second;
      for (size_t i = 0; i < pivot.translations.size(); ++i) {
        const uint32_t strength = 1 + (head.sources[p] == kBoth ? 1 : 0) +
                                  (pivot.sources[i] == kBoth ? 1 : 0);
        uint32_t& best = reached[LowerWindows1252(pivot.translations[i])];
        best = std::max(best, strength);
      }
    }
    for (const auto& [translation, strength] : reached) counts[translation] += strength;
  }
  return counts;
}

std::vector<CPivotTranslations::SPivoted> CPivotTranslations::Accept() const {
  // Every headword of a first leg, in key order, so the output is stable.
  std::set<std::pair<std::string, std::string>> ordered;  // lower-cased, as written
  for (const SRoute& route : routes_) {
    for (const auto& [headword, first] : route.first) {
      ordered.insert({LowerWindows1252(headword), headword});
    }
  }
  std::vector<std::string> headwords;
  headwords.reserve(ordered.size());
  for (const auto& [lower, headword] : ordered) headwords.push_back(headword);
  std::vector<SPivoted> accepted;
  for (const std::string& key : headwords) {
    struct SFound {
      std::string translation;
      // Pivot language, pivot word, and which chain of dictionaries.
      std::set<std::tuple<size_t, std::string, uint8_t>> routes;
      bool singleSense = false;
      size_t order;
    };
    std::map<std::string, SFound> found;  // by lower-cased translation
    const SFirst* head = nullptr;
    for (size_t r = 0; r < routes_.size(); ++r) {
      const auto first = routes_[r].first.find(key);
      if (first == routes_[r].first.end()) continue;
      if (head == nullptr || (!head->headClass.known && first->second.headClass.known)) {
        head = &first->second;
      }
      for (size_t p = 0; p < first->second.pivots.size(); ++p) {
        const std::string& pivot = first->second.pivots[p];
        const auto second = routes_[r].second.find(pivot);
        if (second == routes_[r].second.end()) continue;
        const std::vector<std::string>& translations = second->second.translations;
        for (size_t i = 0; i < translations.size(); ++i) {
          const std::string& translation = translations[i];
          auto [at, added] = found.try_emplace(LowerWindows1252(translation));
          if (added) {
            at->second.translation = translation;
            at->second.order = found.size();
          }
          // Both dictionaries of both legs: two chains that share no
          // dictionary (direct with direct, inverted with inverted).
          const bool twoChains =
              first->second.sources[p] == kBoth && second->second.sources[i] == kBoth;
          at->second.routes.insert({r, pivot, kDirect});
          if (twoChains) at->second.routes.insert({r, pivot, kInverted});
          at->second.singleSense = at->second.singleSense || second->second.OfSingleSense(i);
        }
      }
    }
    std::vector<const SFound*> agreed;
    for (const auto& [lower, candidate] : found) {
      if (candidate.routes.size() >= 2 || candidate.singleSense) agreed.push_back(&candidate);
    }
    std::sort(agreed.begin(), agreed.end(), [](const SFound* a, const SFound* b) {
      return a->routes.size() != b->routes.size() ? a->routes.size() > b->routes.size()
                                                  : a->order < b->order;
    });
    if (agreed.size() > kMaxPerHeadword) agreed.resize(kMaxPerHeadword);
    for (const SFound* candidate : agreed) {
      std::set<size_t> languages;
      for (const auto& route : candidate->routes) languages.insert(std::get<0>(route));
      accepted.push_back({head->headword, head->headClass, candidate->translation,
                          static_cast<uint32_t>(candidate->routes.size()),
                          static_cast<uint32_t>(languages.size())});
    }
  }
  return accepted;
}
