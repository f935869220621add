#include "PivotTranslations.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "ImportText.h"
#include "base/strings/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// Adds the text to the list, or marks the dictionary that names it again;
// its place in the list.
size_t AddSource(std::vector<std::string>& list, std::vector<uint8_t>& sources,
                 const std::string& text, uint8_t source) {
  const auto at = std::find(list.begin(), list.end(), text);
  const auto index = static_cast<size_t>(at - list.begin());
  if (at == list.end()) {
    list.push_back(text);
    sources.push_back(source);
  } else {
    sources[index] |= source;
  }
  return index;
}

// Whether a term is noted as a proper noun: by its own class, or where it
// has none by the class of the word it pairs with (a pair of names).
bool IsName(const SWordClass& own, const SWordClass& other) {
  static const uint32_t kProper = FindAttributeMask(CRefString("Proper"), kPosNoun);
  const SWordClass& noted = own.known ? own : other;
  return noted.known && noted.partOfSpeech == kPosNoun && (noted.attributes & kProper) != 0;
}

// The classes a pair stands for, as a bit per part of speech: the class
// its dictionary notes the term in, or where it notes none the class of
// the term it pairs with; every class where neither is noted.
constexpr uint32_t kEveryClass = UINT32_MAX;
static_assert(kPartOfSpeechCodeCount <= 32, "a class is a bit of 32");

uint32_t PairClass(const SWordClass& own, const SWordClass& other) {
  const SWordClass& noted = own.known ? own : other;
  return noted.known && noted.partOfSpeech != kPosUnknown ? 1u << noted.partOfSpeech
                                                          : kEveryClass;
}

// Whether a pair of those classes may hold a reading of the part of
// speech. Only nouns and verbs are told apart: the dictionaries note the
// other classes each their own way (one's adverb "since" is another's
// preposition, an adjective stands for its adverb), so every pair may
// hold a reading of another class.
bool HoldsClass(uint32_t classes, uint8_t partOfSpeech) {
  if (partOfSpeech != kPosNoun && partOfSpeech != kPosVerb) return true;
  return (classes & (1u << partOfSpeech)) != 0;
}

}  // namespace

CPivotTranslations::EPivotKind CPivotTranslations::KindOf(const SWordClass& own,
                                                          const SWordClass& other) {
  return IsName(own, other) ? EPivotKind::kName
         : own.known        ? EPivotKind::kCommon
                            : EPivotKind::kUnnoted;
}

std::string CPivotTranslations::PivotKey(const std::string& word, EPivotKind kind) {
  return kind == EPivotKind::kCommon ? LowerWindows1252(word) : word;
}

const CPivotTranslations::SecondLeg::value_type* CPivotTranslations::FindPivot(
    const SecondLeg& leg, const std::string& key, EPivotKind kind) {
  const auto own = leg.find(key);
  if (own != leg.end()) return &*own;
  if (kind == EPivotKind::kCommon) return nullptr;
  const std::string lower = LowerWindows1252(key);
  if (lower == key) return nullptr;
  const auto common = leg.find(lower);
  if (common == leg.end()) return nullptr;
  if (kind == EPivotKind::kName &&
      (!common->second.oneSpelling || common->second.written != key)) {
    return nullptr;
  }
  return &*common;
}

void CPivotTranslations::AddFirst(SRoute& route, const std::string& from,
                                  const SWordClass& fromClass, const std::string& to,
                                  EPivotKind toKind, bool inverted, uint32_t pairClass) {
  auto [at, added] = route.first.try_emplace(from);
  if (added) {
    at->second.headword = from;
    at->second.headClass = fromClass;
  }
  SFirst& first = at->second;
  const size_t before = first.pivots.size();
  const size_t index =
      AddSource(first.pivots, first.sources, PivotKey(to, toKind), inverted ? kInverted : kDirect);
  if (first.pivots.size() > before) {
    first.kinds.push_back(toKind);
    first.classes.push_back(pairClass);
    return;
  }
  if (toKind == EPivotKind::kName) first.kinds[index] = toKind;
  first.classes[index] |= pairClass;
}

void CPivotTranslations::AddSecond(SecondLeg& leg, const std::string& from,
                                   EPivotKind fromKind, const std::string& to, EPivotKind toKind,
                                   bool inverted, bool newSense, uint32_t pairClass) {
  SSecond& second =
      leg[fromKind == EPivotKind::kName ? from : PivotKey(from, EPivotKind::kCommon)];
  if (second.written.empty()) {
    second.written = from;
  } else if (second.written != from) {
    second.oneSpelling = false;
  }
  uint32_t& senses = second.senses[inverted ? 1 : 0];
  if (newSense || senses == 0) ++senses;
  const size_t before = second.translations.size();
  const size_t at =
      AddSource(second.translations, second.sources, to, inverted ? kInverted : kDirect);
  if (second.translations.size() > before) {
    second.kinds.push_back(toKind);
    second.classes.push_back(pairClass);
    return;
  }
  if (toKind == EPivotKind::kName) second.kinds[at] = toKind;
  second.classes[at] |= pairClass;
}

void CPivotTranslations::AddComputingPairs(SRoute& route, const SPivotEntry& entry,
                                           bool firstLeg, bool inverted) {
  // The pivot's own entries: the first leg's read inverted, the second's
  // read as they stand.
  const bool pivotEntry = firstLeg == inverted;
  for (const SPivotTerm& head : entry.headwords) {
    const auto add = [&](const SPivotTerm& term) {
      const SPivotTerm& from = inverted ? term : head;
      const SPivotTerm& to = inverted ? head : term;
      const uint32_t pairClass = PairClass(from.wordClass, to.wordClass);
      if (pivotEntry) {
        std::vector<SPivotSenses>& dictionaries = route.pivotSenses[LowerWindows1252(head.text)];
        if (dictionaries.empty() || dictionaries.back().dictionary != legDictionary_) {
          dictionaries.push_back({legDictionary_, 0, 0});
        }
        (term.computing ? dictionaries.back().computing : dictionaries.back().plain) |= pairClass;
      }
      if (!term.computing) return;
      if (firstLeg) {
        const EPivotKind kind = KindOf(to.wordClass, from.wordClass);
        route.computingFirst[from.text].push_back({PivotKey(to.text, kind), pairClass, kind});
      } else {
        route.computingSecond[LowerWindows1252(from.text)].push_back(
            {to.text, pairClass, EPivotKind::kCommon});
      }
    };
    for (const SPivotTerm& term : entry.translations) add(term);
    for (const SPivotTerm& term : entry.computingTranslations) add(term);
  }
}

void CPivotTranslations::AddEntry(SRoute& route, const SPivotEntry& entry, bool firstLeg,
                                  bool inverted) {
  AddComputingPairs(route, entry, firstLeg, inverted);
  if (!firstLeg) {
    NoteOffensiveTargets(entry, inverted);
    if (entry.translations.empty()) return;
    AddSecondEntry(route.second, entry, inverted);
    CountTargetWords(entry, inverted);
    return;
  }
  for (const SPivotTerm& head : entry.headwords) {
    for (const SPivotTerm& term : entry.translations) {
      if (inverted) {
        AddFirst(route, term.text, term.wordClass.known ? term.wordClass : head.wordClass,
                 head.text, KindOf(head.wordClass, term.wordClass), true,
                 PairClass(term.wordClass, head.wordClass));
      } else {
        AddFirst(route, head.text, head.wordClass, term.text,
                 KindOf(term.wordClass, head.wordClass), false,
                 PairClass(head.wordClass, term.wordClass));
      }
    }
  }
}

void CPivotTranslations::AddSecondEntry(SecondLeg& leg, const SPivotEntry& entry, bool inverted) {
  // Direct: each sense of the entry is a sense of its headword. Inverted:
  // each entry that names a word is one sense of that word.
  for (const SPivotTerm& head : entry.headwords) {
    for (const SPivotTerm& term : entry.translations) {
      const EPivotKind headKind = KindOf(head.wordClass, term.wordClass);
      const EPivotKind termKind = KindOf(term.wordClass, head.wordClass);
      if (inverted) {
        AddSecond(leg, term.text, termKind, head.text, headKind, true, true,
                  PairClass(term.wordClass, head.wordClass));
      } else {
        AddSecond(leg, head.text, headKind, term.text, termKind, false, term.firstOfSense,
                  PairClass(head.wordClass, term.wordClass));
      }
    }
  }
}

void CPivotTranslations::CountTargetWords(const SPivotEntry& entry, bool inverted) {
  // Read inverted, the dictionary goes from the target language: its
  // headwords are the target's words.
  for (const SPivotTerm& term : inverted ? entry.headwords : entry.translations) {
    lower_.clear();
    AppendLowerWindows1252(term.text, lower_);
    auto found = targetWords_.find(lower_);
    if (found == targetWords_.end()) found = targetWords_.emplace(lower_, STargetWord{}).first;
    STargetWord& word = found->second;
    if (word.last == targetDictionary_) continue;
    word.last = targetDictionary_;
    ++word.dictionaries;
  }
}

void CPivotTranslations::NoteOffensiveTargets(const SPivotEntry& entry, bool inverted) {
  const auto note = [this](const SPivotTerm& term) {
    if (term.offensive) offensiveTargets_.insert(LowerWindows1252(term.text));
    lower_.clear();
    AppendLowerWindows1252(term.text, lower_);
    SRegisterCount& count = registerCounts_[lower_];
    ++(term.offensive || term.registerMarked ? count.marked : count.plain);
  };
  if (inverted) {
    for (const SPivotTerm& term : entry.headwords) note(term);
  } else {
    for (const SPivotTerm& term : entry.translations) note(term);
    for (const SPivotTerm& term : entry.offensiveTranslations) note(term);
    for (const SPivotTerm& term : entry.registerTranslations) note(term);
  }
}

SRegisterCount CPivotTranslations::CountRegisterLabels(const std::string& word) const {
  if (registerCounts_.empty()) return SRegisterCount();
  lower_.clear();
  AppendLowerWindows1252(word, lower_);
  const auto found = registerCounts_.find(lower_);
  return found == registerCounts_.end() ? SRegisterCount() : found->second;
}

bool CPivotTranslations::IsOffensiveTarget(const std::string& word) const {
  if (offensiveTargets_.empty()) return false;
  lower_.clear();
  AppendLowerWindows1252(word, lower_);
  return offensiveTargets_.count(lower_) != 0;
}

uint32_t CPivotTranslations::CountTargetDictionaries(const std::string& word) const {
  lower_.clear();
  AppendLowerWindows1252(word, lower_);
  const auto found = targetWords_.find(lower_);
  return found == targetWords_.end() ? 0 : found->second.dictionaries;
}

void CPivotTranslations::AddEntryText(SRoute& route, const std::string& utf8, bool firstLeg,
                                      bool inverted) {
  SPivotEntry entry;
  if (ExtractPivotEntry(utf8, entry)) AddEntry(route, entry, firstLeg, inverted);
}

bool CPivotTranslations::AddLeg(CDictdReader& reader, bool firstLeg, bool inverted,
                                std::string& message) {
  ++legDictionary_;
  if (!firstLeg) BeginTargetDictionary();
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
  ++legDictionary_;
  if (!firstLeg) BeginTargetDictionary();
  CPivotPairReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  SPivotEntry entry;
  while (reader.Next(entry)) AddEntry(routes_.back(), entry, firstLeg, inverted);
  return !reader.IsFailed();
}

void CPivotTranslations::AddLegEntries(const std::vector<std::string>& entries, bool firstLeg,
                                       bool inverted) {
  assert(!routes_.empty());
  ++legDictionary_;
  if (!firstLeg) BeginTargetDictionary();
  for (const std::string& entry : entries) AddEntryText(routes_.back(), entry, firstLeg, inverted);
}

void CPivotTranslations::AddRouteEntries(const std::vector<std::string>& first,
                                         bool firstInverted,
                                         const std::vector<std::string>& second,
                                         bool secondInverted) {
  routes_.emplace_back();
  ++legDictionary_;
  for (const std::string& entry : first) AddEntryText(routes_.back(), entry, true, firstInverted);
  ++legDictionary_;
  BeginTargetDictionary();
  for (const std::string& entry : second) AddEntryText(routes_.back(), entry, false, secondInverted);
}

bool CPivotTranslations::AddMiddleLeg(size_t middle, CDictdReader& reader, bool inverted,
                                      std::string& message) {
  assert(middle < middles_.size());
  return ForEachPivotEntry(reader, message, [&](const SPivotEntry& entry) {
    AddSecondEntry(middles_[middle], entry, inverted);
  });
}

bool CPivotTranslations::AddMiddleLegPairs(size_t middle, const std::string& bytes,
                                           bool inverted) {
  assert(middle < middles_.size());
  CPivotPairReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  SPivotEntry entry;
  while (reader.Next(entry)) AddSecondEntry(middles_[middle], entry, inverted);
  return !reader.IsFailed();
}

void CPivotTranslations::AddMiddleLegEntries(size_t middle,
                                             const std::vector<std::string>& entries,
                                             bool inverted) {
  assert(middle < middles_.size());
  SPivotEntry entry;
  for (const std::string& text : entries) {
    if (ExtractPivotEntry(text, entry)) AddSecondEntry(middles_[middle], entry, inverted);
  }
}

void CPivotTranslations::AddLongRoute(size_t firstRoute, size_t middle, size_t lastRoute) {
  assert(firstRoute < routes_.size() && lastRoute < routes_.size() && middle < middles_.size());
  longRoutes_.push_back({firstRoute, middle, lastRoute});
}

void CPivotTranslations::AddLongRouteEntries(int32_t firstPivot, const SLegEntries& first,
                                             int32_t secondPivot, const SLegEntries& middle,
                                             const SLegEntries& last) {
  BeginRoute(firstPivot);
  const size_t firstRoute = routes_.size() - 1;
  AddLegEntries(first.entries, true, first.inverted);
  BeginRoute(secondPivot);
  const size_t lastRoute = routes_.size() - 1;
  AddLegEntries(last.entries, false, last.inverted);
  const size_t leg = BeginMiddleLeg();
  AddMiddleLegEntries(leg, middle.entries, middle.inverted);
  AddLongRoute(firstRoute, leg, lastRoute);
}

std::vector<std::string> CPivotTranslations::Headwords(
    const std::function<bool(const std::string&)>& wanted) const {
  // Lower-cased and as written, sorted once: a headword of several routes
  // stands once.
  std::vector<std::pair<std::string, const std::string*>> ordered;
  for (const SRoute& route : routes_) {
    for (const auto& [headword, first] : route.first) {
      if (wanted(headword)) ordered.emplace_back(LowerWindows1252(headword), &headword);
    }
  }
  const auto less = [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : *a.second < *b.second;
  };
  const auto same = [](const auto& a, const auto& b) {
    return a.first == b.first && *a.second == *b.second;
  };
  std::sort(ordered.begin(), ordered.end(), less);
  ordered.erase(std::unique(ordered.begin(), ordered.end(), same), ordered.end());
  std::vector<std::string> headwords;
  headwords.reserve(ordered.size());
  for (const auto& [lower, headword] : ordered) headwords.push_back(*headword);
  return headwords;
}

std::unordered_map<std::string, uint32_t> CPivotTranslations::CountRoutes(
    const std::string& headword, uint8_t partOfSpeech) const {
  std::unordered_map<std::string, uint32_t> counts;
  // The translations this route reaches, by their counts, with the
  // strength of each chain: a route counts its best chain to a translation.
  std::vector<std::pair<uint32_t*, uint32_t>> reached;
  std::string lower;  // a translation lower-cased, its buffer kept
  for (const SRoute& route : routes_) {
    const auto first = route.first.find(headword);
    if (first == route.first.end()) continue;
    reached.clear();
    const SFirst& head = first->second;
    for (size_t p = 0; p < head.pivots.size(); ++p) {
      if (!HoldsClass(head.classes[p], partOfSpeech)) continue;
      const auto* second = FindPivot(route.second, head.pivots[p], head.kinds[p]);
      if (second == nullptr) continue;
      const SSecond& pivot = second->second;
      for (size_t i = 0; i < pivot.translations.size(); ++i) {
        if (!HoldsClass(pivot.classes[i], partOfSpeech)) continue;
        const uint32_t strength = 1 + (head.sources[p] == kBoth ? 1 : 0) +
                                  (pivot.sources[i] == kBoth ? 1 : 0);
        lower.clear();
        AppendLowerWindows1252(pivot.translations[i], lower);
        auto at = counts.find(lower);
        if (at == counts.end()) at = counts.emplace(lower, 0).first;
        reached.emplace_back(&at->second, strength);
      }
    }
    // Each translation's chains together, the strongest first.
    std::sort(reached.begin(), reached.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? std::less<>()(a.first, b.first) : a.second > b.second;
    });
    for (size_t i = 0; i < reached.size(); ++i) {
      if (i == 0 || reached[i].first != reached[i - 1].first) *reached[i].first += reached[i].second;
    }
  }
  return counts;
}

std::unordered_set<std::string> CPivotTranslations::FindComputingTargets(
    const std::string& headword, uint8_t partOfSpeech) const {
  std::unordered_set<std::string> targets;
  // A class the reading's dictionary did not note asks about every class.
  const uint32_t classMask = partOfSpeech == kPosNoun || partOfSpeech == kPosVerb
                                 ? 1u << partOfSpeech
                                 : kEveryClass;
  std::string lower;  // a word lower-cased, its buffer kept
  for (const SRoute& route : routes_) {
    // Whether a dictionary that labels a sense of the pivot computing
    // gives it in the class no other sense in its own entries ("Datei":
    // "computer file, file" [comp.]). A pivot of other senses besides
    // carries the headword to them as readily ("Menü": "set meal", "Maus"
    // the animal, "Tag": "day" beside "tag" [comp.]), whatever the
    // headword's own label says; a dictionary that labels nothing says
    // nothing of the pivot's senses.
    const auto computingOnly = [&](const std::string& pivotKey) {
      lower.clear();
      AppendLowerWindows1252(pivotKey, lower);
      const auto found = route.pivotSenses.find(lower);
      if (found == route.pivotSenses.end()) return false;
      return std::any_of(found->second.begin(), found->second.end(),
                         [classMask](const SPivotSenses& senses) {
                           return (senses.computing & classMask) != 0 &&
                                  (senses.plain & classMask) == 0;
                         });
    };
    const auto reachFrom = [&](const std::string& pivotKey, EPivotKind kind) {
      if (!computingOnly(pivotKey)) return;
      const auto* second = FindPivot(route.second, pivotKey, kind);
      if (second != nullptr) {
        const SSecond& pivot = second->second;
        for (size_t i = 0; i < pivot.translations.size(); ++i) {
          if (HoldsClass(pivot.classes[i], partOfSpeech)) {
            targets.insert(LowerWindows1252(pivot.translations[i]));
          }
        }
      }
      const auto labelled = route.computingSecond.find(lower);
      if (labelled == route.computingSecond.end()) return;
      for (const SComputingPair& pair : labelled->second) {
        if (HoldsClass(pair.classes, partOfSpeech)) targets.insert(LowerWindows1252(pair.word));
      }
    };
    // Only a first leg that gives the headword itself in a computing sense
    // leads to one ("file": "Datei" [comp.], "archivo": "Datei"
    // [Computer]). An unlabelled pair to a pivot of computing sense alone
    // is mostly the pivot's narrow sense of an everyday word ("consulta":
    // "Abfrage", read "query"; "núcleo": "Kernel"; "dossier": "Datei"),
    // and the everyday sense is what a text means by it.
    const auto labelled = route.computingFirst.find(headword);
    if (labelled == route.computingFirst.end()) continue;
    for (const SComputingPair& pair : labelled->second) {
      if (HoldsClass(pair.classes, partOfSpeech)) reachFrom(pair.word, pair.kind);
    }
  }
  return targets;
}

std::vector<CPivotTranslations::SPivoted> CPivotTranslations::Accept() const {
  std::vector<SPivoted> accepted;
  for (const std::string& key : Headwords([](const std::string&) { return true; })) {
    struct SFound {
      std::string translation;
      // Pivot language, pivot word, and which chain of dictionaries.
      // The pivot word is its entry's key in the route's second leg,
      // which names it once.
      std::set<std::tuple<size_t, const std::string*, uint8_t>> routes;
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
        const auto* second =
            FindPivot(routes_[r].second, first->second.pivots[p], first->second.kinds[p]);
        if (second == nullptr) continue;
        // The leg's word: one word however the dictionaries wrote it.
        const std::string& pivot = second->first;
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
          at->second.routes.insert({r, &pivot, kDirect});
          if (twoChains) at->second.routes.insert({r, &pivot, kInverted});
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

namespace {

// A pivot word on the longer routes, by its language and lower-cased text.
// Two words whose numbers collide count as one word: that can only refuse
// an agreement, never make one.
uint64_t PivotId(int32_t language, const std::string& lowerWord) {
  const uint64_t id = std::hash<std::string>{}(lowerWord) ^
                      (static_cast<uint64_t>(static_cast<uint32_t>(language)) *
                       0x9E3779B97F4A7C15ull);
  return id != 0 ? id : 1;
}

// One chain of pivot words from a headword to a translation.
struct SChain {
  uint32_t target;  // the translation's number
  uint32_t order;   // where it was first found
  uint64_t pivots[2];  // 0: no second pivot word
  int32_t languages[2];
  bool singleSense;  // every pivot word of the chain has one sense
};

bool SharesNoPivot(const SChain& a, const SChain& b) {
  for (const uint64_t pivot : a.pivots) {
    if (pivot != 0 && (pivot == b.pivots[0] || pivot == b.pivots[1])) return false;
  }
  return true;
}

// The most chains of one translation compared (and counted): a translation
// that many chains reach has two that share nothing among the first ones.
constexpr size_t kMostComparedChains = 48;

// A translation that the chains agree on: its number, where it was first
// found, the different chains of pivot words that reach it and their pivot
// languages.
struct SAgreed {
  uint32_t target;
  uint32_t order;
  uint32_t chains;
  uint32_t languages;
};

// The translations that one chain of single-sense pivot words reaches, or
// two chains that share no pivot word. Sorts the chains.
std::vector<SAgreed> AgreedTargets(std::vector<SChain>& chains) {
  std::sort(chains.begin(), chains.end(), [](const SChain& a, const SChain& b) {
    return a.target != b.target ? a.target < b.target : a.order < b.order;
  });
  std::vector<SAgreed> agreed;
  std::vector<const SChain*> distinct;
  std::set<int32_t> languages;
  for (size_t begin = 0; begin < chains.size();) {
    size_t end = begin;
    bool agree = false;
    distinct.clear();
    languages.clear();
    for (; end < chains.size() && chains[end].target == chains[begin].target; ++end) {
      const SChain& chain = chains[end];
      agree = agree || chain.singleSense;
      if (distinct.size() >= kMostComparedChains) continue;
      const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const SChain* other) {
        return other->pivots[0] == chain.pivots[0] && other->pivots[1] == chain.pivots[1];
      });
      if (seen) continue;
      for (size_t d = 0; d < distinct.size() && !agree; ++d) {
        agree = SharesNoPivot(*distinct[d], chain);
      }
      distinct.push_back(&chain);
      languages.insert(chain.languages[0]);
      if (chain.pivots[1] != 0) languages.insert(chain.languages[1]);
    }
    if (agree) {
      agreed.push_back({chains[begin].target, chains[begin].order,
                        static_cast<uint32_t>(distinct.size()),
                        static_cast<uint32_t>(languages.size())});
    }
    begin = end;
  }
  return agreed;
}

}  // namespace

std::vector<CPivotTranslations::SPivoted> CPivotTranslations::AcceptLong(
    const std::function<bool(const std::string&)>& wanted) const {
  using Node = SecondLeg::value_type;
  // What a pivot word of a second leg gives, worked out when a chain first
  // reaches it: its number and its translations' numbers.
  struct SNode {
    uint64_t pivot;
    int32_t language;
    std::vector<uint32_t> targets;
  };
  std::unordered_map<std::string, uint32_t> targetIds;  // lower-cased
  std::vector<const std::string*> targetTexts;           // as first written
  std::unordered_map<const Node*, SNode> nodes;
  const auto nodeOf = [&](const Node& node, int32_t language) -> const SNode& {
    auto [at, added] = nodes.try_emplace(&node);
    if (added) {
      at->second.pivot = PivotId(language, node.first);
      at->second.language = language;
      at->second.targets.reserve(node.second.translations.size());
      for (const std::string& translation : node.second.translations) {
        const auto [id, fresh] = targetIds.try_emplace(LowerWindows1252(translation),
                                                       static_cast<uint32_t>(targetTexts.size()));
        if (fresh) targetTexts.push_back(&translation);
        at->second.targets.push_back(id->second);
      }
    }
    return at->second;
  };
  // Per route of two pivots: each middle word's translations as words of
  // the last leg (null where it has none).
  std::vector<std::unordered_map<const Node*, std::vector<const Node*>>> links(
      longRoutes_.size());
  const auto linksOf = [&](size_t route, const Node& middle) -> const std::vector<const Node*>& {
    auto [at, added] = links[route].try_emplace(&middle);
    if (added) {
      const SecondLeg& last = routes_[longRoutes_[route].lastRoute].second;
      const SSecond& word = middle.second;
      for (size_t i = 0; i < word.translations.size(); ++i) {
        at->second.push_back(
            FindPivot(last, PivotKey(word.translations[i], word.kinds[i]), word.kinds[i]));
      }
    }
    return at->second;
  };

  std::vector<SPivoted> accepted;
  std::vector<SChain> chains;
  for (const std::string& key : Headwords(wanted)) {
    chains.clear();
    const SFirst* head = nullptr;
    for (const SRoute& route : routes_) {
      const auto first = route.first.find(key);
      if (first == route.first.end()) continue;
      if (head == nullptr || (!head->headClass.known && first->second.headClass.known)) {
        head = &first->second;
      }
      const SFirst& word = first->second;
      for (size_t p = 0; p < word.pivots.size(); ++p) {
        const auto* second = FindPivot(route.second, word.pivots[p], word.kinds[p]);
        if (second == nullptr) continue;
        const SNode& node = nodeOf(*second, route.language);
        for (size_t i = 0; i < node.targets.size(); ++i) {
          chains.push_back({node.targets[i], static_cast<uint32_t>(chains.size()),
                            {node.pivot, 0}, {route.language, 0},
                            second->second.OfSingleSense(i)});
        }
      }
    }
    for (size_t r = 0; r < longRoutes_.size(); ++r) {
      const SRoute& firstRoute = routes_[longRoutes_[r].firstRoute];
      const SecondLeg& middle = middles_[longRoutes_[r].middle];
      const int32_t lastLanguage = routes_[longRoutes_[r].lastRoute].language;
      const auto first = firstRoute.first.find(key);
      if (first == firstRoute.first.end()) continue;
      const SFirst& source = first->second;
      for (size_t p = 0; p < source.pivots.size(); ++p) {
        const auto* word = FindPivot(middle, source.pivots[p], source.kinds[p]);
        if (word == nullptr) continue;
        const uint64_t firstPivot = PivotId(firstRoute.language, word->first);
        const std::vector<const Node*>& link = linksOf(r, *word);
        for (size_t i = 0; i < link.size(); ++i) {
          if (link[i] == nullptr) continue;
          const SNode& node = nodeOf(*link[i], lastLanguage);
          const bool single = word->second.OfSingleSense(i);
          for (size_t j = 0; j < node.targets.size(); ++j) {
            chains.push_back({node.targets[j], static_cast<uint32_t>(chains.size()),
                              {firstPivot, node.pivot}, {firstRoute.language, lastLanguage},
                              single && link[i]->second.OfSingleSense(j)});
          }
        }
      }
    }
    if (chains.empty()) continue;
    std::vector<SAgreed> agreed = AgreedTargets(chains);
    std::sort(agreed.begin(), agreed.end(), [](const SAgreed& a, const SAgreed& b) {
      return a.chains != b.chains ? a.chains > b.chains : a.order < b.order;
    });
    if (agreed.size() > kMaxPerHeadword) agreed.resize(kMaxPerHeadword);
    for (const SAgreed& found : agreed) {
      accepted.push_back({head->headword, head->headClass, *targetTexts[found.target],
                          found.chains, found.languages});
    }
  }
  return accepted;
}
