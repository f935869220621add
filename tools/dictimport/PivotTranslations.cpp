#include "PivotTranslations.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "FreeDictEntry.h"
#include "HeadwordVariants.h"
#include "ImportText.h"
#include "TranslationCleaning.h"

namespace {

bool ToWindows1252(const std::string& utf8, std::string& text) {
  return ConvertToWindows1252(StripPlaceholders(utf8), text) && !text.empty();
}

void AddUnique(std::vector<std::string>& list, const std::string& text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

}  // namespace

void CPivotTranslations::AddFirst(SRoute& route, const std::string& from,
                                  const SWordClass& fromClass, const std::string& to) {
  auto [at, added] = route.first.try_emplace(LowerWindows1252(from));
  if (added) {
    at->second.headword = from;
    at->second.headClass = fromClass;
  }
  AddUnique(at->second.pivots, LowerWindows1252(to));
}

void CPivotTranslations::AddSecond(SRoute& route, const std::string& from, const std::string& to,
                                   bool inverted, bool newSense) {
  SSecond& second = route.second[LowerWindows1252(from)];
  uint32_t& senses = second.senses[inverted ? 1 : 0];
  if (newSense || senses == 0) ++senses;
  AddUnique(second.translations, to);
}

void CPivotTranslations::AddEntry(SRoute& route, const std::string& utf8, bool firstLeg,
                                  bool inverted) {
  SFreeDictEntry entry = ParseFreeDictEntry(utf8);
  SplitHeadwordVariants(entry.headwords);
  CleanSenses(entry);
  for (const SFreeDictTerm& head : entry.headwords) {
    const SWordClass headClass = ClassFromGrammar(head.grammar);
    std::string headText;
    if (head.variant || headClass.pluralForm || !ToWindows1252(head.text, headText)) continue;
    // Direct: each sense of the entry is a sense of its headword. Inverted:
    // each entry that names a word is one sense of that word.
    for (const SFreeDictSense& sense : entry.senses) {
      bool firstOfSense = true;
      for (const SFreeDictTerm& term : sense.translations) {
        const SWordClass termClass = ClassFromGrammar(term.grammar);
        std::string termText;
        if (termClass.pluralForm || !term.labels.empty() || !ToWindows1252(term.text, termText)) {
          continue;
        }
        if (firstLeg) {
          if (inverted) {
            AddFirst(route, termText, termClass.known ? termClass : headClass, headText);
          } else {
            AddFirst(route, headText, headClass, termText);
          }
        } else if (inverted) {
          AddSecond(route, termText, headText, true, true);
        } else {
          AddSecond(route, headText, termText, false, firstOfSense);
        }
        firstOfSense = false;
      }
    }
  }
}

bool CPivotTranslations::AddLeg(CDictdReader& reader, bool firstLeg, bool inverted,
                                std::string& message) {
  std::string text;
  for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
    if (!reader.ReadEntry(i, text)) {
      message = reader.GetMessage();
      return false;
    }
    AddEntry(routes_.back(), text, firstLeg, inverted);
  }
  return true;
}

void CPivotTranslations::AddRouteEntries(const std::vector<std::string>& first,
                                         bool firstInverted,
                                         const std::vector<std::string>& second,
                                         bool secondInverted) {
  routes_.emplace_back();
  for (const std::string& entry : first) AddEntry(routes_.back(), entry, true, firstInverted);
  for (const std::string& entry : second) AddEntry(routes_.back(), entry, false, secondInverted);
}

std::vector<CPivotTranslations::SPivoted> CPivotTranslations::Accept() const {
  // Every headword of a first leg, in key order, so the output is stable.
  std::set<std::string> headwords;
  for (const SRoute& route : routes_) {
    for (const auto& [key, first] : route.first) headwords.insert(key);
  }
  std::vector<SPivoted> accepted;
  for (const std::string& key : headwords) {
    struct SFound {
      std::string translation;
      std::set<std::pair<size_t, std::string>> routes;  // pivot language, pivot word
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
      for (const std::string& pivot : first->second.pivots) {
        const auto second = routes_[r].second.find(pivot);
        if (second == routes_[r].second.end()) continue;
        for (const std::string& translation : second->second.translations) {
          auto [at, added] = found.try_emplace(LowerWindows1252(translation));
          if (added) {
            at->second.translation = translation;
            at->second.order = found.size();
          }
          at->second.routes.insert({r, pivot});
          at->second.singleSense = at->second.singleSense || second->second.SingleSense();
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
      accepted.push_back({head->headword, head->headClass, candidate->translation,
                          static_cast<uint32_t>(candidate->routes.size())});
    }
  }
  return accepted;
}
