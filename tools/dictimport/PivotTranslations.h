// Translations found through a third language, for the headwords a
// direction's own dictionary lacks (and, where routes through two pivot
// languages agree, for those it has: CDirectionImport::AddPivoted).
// FreeDict's directions are very uneven
// (Spanish to Portuguese a few hundred entries, German to English hundreds
// of thousands); a word the direction lacks is looked up in the source
// language's dictionary to a pivot language, and each pivot word in that
// language's dictionary to the target.
//
// A pivoted translation is accepted only when it is safe:
//   - two independent routes agree on it (two pivot words, or two pivot
//     languages, lead to the same target word; or the pivot word is found
//     in both dictionaries of each leg, so that two chains of dictionaries
//     that share none lead to it: "eau" -> "water" in French-English and
//     English-French, "water" -> "agua" in English-Spanish and
//     Spanish-English), or
//   - the pivot word has a single sense in its dictionary (its own entry
//     where it has one), so the sense cannot have changed on the way.
// Each route's dictionaries may be of either direction: a dictionary of the
// other direction is read inverted (its translations become headwords; a
// pivot word read that way has as many senses as entries name it).
// Texts are Windows-1252; words it cannot spell are left out. Nothing
// throws; a reader that fails is a false answer with its message. Not
// copyable.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "DictdReader.h"
#include "PivotPairs.h"
#include "WordClasses.h"

class CPivotTranslations {
 public:
  // The most translations a headword takes through pivots.
  static constexpr size_t kMaxPerHeadword = 6;

  struct SPivoted {
    std::string headword;    // as the first dictionary writes it
    SWordClass headClass;    // from the first dictionary's grammar note
    std::string translation;
    uint32_t routes;         // the independent routes that agree
    uint32_t languages;      // the pivot languages of those routes
  };

  CPivotTranslations() = default;
  CPivotTranslations(const CPivotTranslations&) = delete;
  CPivotTranslations& operator=(const CPivotTranslations&) = delete;

  // Starts the route through the next pivot language.
  void BeginRoute() { routes_.emplace_back(); }
  // A dictionary of the route's first leg (from the source language to the
  // pivot language, or with `inverted` from the pivot to the source) or of
  // its second leg (pivot to target, or inverted target to pivot). A leg
  // may have both dictionaries; their words join, so they are one route.
  // REQUIRES: BeginRoute was called.
  [[nodiscard]] bool AddLeg(CDictdReader& reader, bool firstLeg, bool inverted,
                            std::string& message);
  // The same from the dictionary's pairs file (PivotPairs.h); false when
  // its bytes do not read to the end (the entries before count).
  // REQUIRES: BeginRoute was called.
  [[nodiscard]] bool AddLegPairs(const std::string& bytes, bool firstLeg, bool inverted);
  // The same from entry texts (UTF-8), for small fixtures: one
  // dictionary of the current route's leg, or a whole route of one
  // dictionary a leg.
  // REQUIRES (AddLegEntries): BeginRoute was called.
  void AddLegEntries(const std::vector<std::string>& entries, bool firstLeg, bool inverted);
  void AddRouteEntries(const std::vector<std::string>& first, bool firstInverted,
                       const std::vector<std::string>& second, bool secondInverted);
  size_t GetRouteCount() const { return routes_.size(); }

  // The accepted translations, by headword (in key order of the lower-cased
  // headword), the best agreed first.
  std::vector<SPivoted> Accept() const;
  // How strongly the routes lead from the headword (as written) to each
  // translation they reach, by lower-cased translation: each route (pivot
  // language) that reaches it counts one, and one more for each of its
  // legs that both of the leg's dictionaries name (a pair that each
  // language's dictionary gives for the other is a main sense: "see" ->
  // "voir" -> "sehen", where "voir" -> "erkennen" is named one way only).
  // A translation that several languages give independently is a main
  // sense: the ranking of a direction's own readings asks this for every
  // headword.
  std::unordered_map<std::string, uint32_t> CountRoutes(const std::string& headword) const;

 private:
  // Which of a leg's two dictionaries name a pair: read as it stands,
  // read inverted.
  enum : uint8_t { kDirect = 1, kInverted = 2, kBoth = 3 };
  struct SFirst {
    std::string headword;
    SWordClass headClass;
    std::vector<std::string> pivots;  // lower-cased
    std::vector<uint8_t> sources;     // per pivot
  };
  struct SSecond {
    std::vector<std::string> translations;
    std::vector<uint8_t> sources;  // per translation
    // The senses each of the leg's two dictionaries gives the word (read
    // as it stands, read inverted): the same sense is in both, so they are
    // never added up.
    uint32_t senses[2] = {0, 0};
    // Whether translation `i` belongs to the word's only sense. Where the
    // word is a headword, its own entry says how many senses it has; read
    // inverted, every entry that names it counts as a sense, so synonyms
    // ("house", "home" for "maison") look like senses there and decide
    // only for a word that has no entry of its own.
    bool OfSingleSense(size_t i) const {
      return senses[0] > 0 ? senses[0] == 1 && (sources[i] & kDirect) != 0 : senses[1] == 1;
    }
  };
  struct SRoute {
    // By headword as written: "essen" and "Essen" are two words.
    std::unordered_map<std::string, SFirst> first;
    std::unordered_map<std::string, SSecond> second;  // by lower-cased pivot word
  };
  // Adds a pair of one leg: `from` translates as `to`.
  static void AddFirst(SRoute& route, const std::string& from, const SWordClass& fromClass,
                       const std::string& to, bool inverted);
  static void AddSecond(SRoute& route, const std::string& from, const std::string& to,
                        bool inverted, bool newSense);
  static void AddEntry(SRoute& route, const SPivotEntry& entry, bool firstLeg, bool inverted);
  static void AddEntryText(SRoute& route, const std::string& utf8, bool firstLeg, bool inverted);

  std::vector<SRoute> routes_;
};
