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
//
// Routes through two pivot languages (Italian -> French -> German ->
// English) reach the words that no single third language links, for the
// directions that stay thin after the one-pivot fill (AcceptLong). Each
// pivot word on such a route is a place where the sense may change, and
// two routes that pass through the same pivot word (the same word of the
// same language, on any leg) inherit the same change: "pianta" -> "plante"
// -> "Pflanze" -> "plant" and "pianta" -> "plante" -> "planta" -> "plant"
// share their first leg, so both only repeat what "plante" means, never
// whether the Italian word meant that. Routes are therefore independent
// only when they share no pivot word at all; pivot words of different
// languages, or different words of one language, count as different. A
// route of one pivot agrees with one of two the same way. A translation
// of the longer routes is accepted when
//   - two independent routes lead to it (of one or two pivots), or
//   - every pivot word of one route has a single sense in its leg (the
//     rule of the one-pivot routes, held at each pivot word).
// One chain of words is never enough however many dictionaries name its
// pairs: on a longer chain both directions' dictionaries follow the same
// words, so a shift of sense at a pivot word goes unnoticed by either.
// A name keeps its spelling on the way: a pivot word that a dictionary
// notes as a proper noun ("Tom" in Spanish-Portuguese) meets only a word of
// the next leg spelled the same, case and all, that is noted as a name or
// that every dictionary of the leg writes so, never the common noun of
// another case ("tom", a tone); a pivot word noted in another class meets
// only words that no dictionary notes as names; one noted as nothing meets
// a name of its spelling and any other word of its letters.
// Texts are Windows-1252; words it cannot spell are left out. Nothing
// throws; a reader that fails is a false answer with its message. Not
// copyable.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DictdReader.h"
#include "UsageLabels.h"
#include "PivotPairs.h"
#include "WordClasses.h"
#include "model/grammar/PartOfSpeech.h"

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

  // Starts the route through the next pivot language (a language code;
  // 0: a language of its own, another than every other route's).
  void BeginRoute(int32_t pivotLanguage = 0) {
    routes_.emplace_back();
    routes_.back().language =
        pivotLanguage != 0 ? pivotLanguage : -static_cast<int32_t>(routes_.size());
  }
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

  // ---- Routes through two pivot languages ---------------------------------
  // A middle leg, from the first pivot language to the second: its number.
  // Its dictionaries are added as a second leg's are (`inverted`: a
  // dictionary from the second pivot language to the first).
  size_t BeginMiddleLeg() {
    middles_.emplace_back();
    return middles_.size() - 1;
  }
  // REQUIRES (all three): middle < the number of middle legs begun.
  [[nodiscard]] bool AddMiddleLeg(size_t middle, CDictdReader& reader, bool inverted,
                                  std::string& message);
  [[nodiscard]] bool AddMiddleLegPairs(size_t middle, const std::string& bytes, bool inverted);
  void AddMiddleLegEntries(size_t middle, const std::vector<std::string>& entries, bool inverted);
  // The route that takes the first leg of route `firstRoute` (source to the
  // first pivot language), the middle leg, and the second leg of route
  // `lastRoute` (the second pivot language to the target). A route begun
  // for one of its legs alone gives nothing of its own.
  // REQUIRES: both routes begun, the middle leg begun.
  void AddLongRoute(size_t firstRoute, size_t middle, size_t lastRoute);
  // For fixtures: a route of three legs, each of one dictionary's entries,
  // through the two pivot languages given (codes, as BeginRoute takes).
  struct SLegEntries {
    std::vector<std::string> entries;
    bool inverted = false;
  };
  void AddLongRouteEntries(int32_t firstPivot, const SLegEntries& first, int32_t secondPivot,
                           const SLegEntries& middle, const SLegEntries& last);
  size_t GetLongRouteCount() const { return longRoutes_.size(); }
  // The translations of the headwords `wanted` names (as written) that the
  // rule at the top accepts, from every route of one pivot and of two; in
  // the order of Accept. `routes` counts the different chains of pivot
  // words that lead to the translation, `languages` the pivot languages
  // they pass through.
  std::vector<SPivoted> AcceptLong(const std::function<bool(const std::string&)>& wanted) const;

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
  // For a noun or a verb, only the chains that may hold a reading of that
  // class count: a leg's pair whose dictionaries note it in other classes
  // only is another sense ("water" the verb -> "regar" -> "abreuver"
  // says nothing of the noun "water"); a pair noted in no class counts for
  // every class. The other classes take every chain.
  std::unordered_map<std::string, uint32_t> CountRoutes(const std::string& headword,
                                                        uint8_t partOfSpeech = kPosUnknown) const;
  // The translations (lower-cased) that the routes reach from the
  // headword (as written), a noun or a verb, through a pair of a first leg
  // that gives the headword a sense it labels computing, to a pivot word
  // whose own entries give it in the class the computing sense alone,
  // which some dictionary labels so: "file" -> "Datei" [comp.] ->
  // "archivo", where the English-Spanish dictionaries give "lima" first
  // and label nothing, and "archivo" -> "Datei" [Computer] -> "file". The
  // class is taken as CountRoutes takes it.
  std::unordered_set<std::string> FindComputingTargets(const std::string& headword,
                                                       uint8_t partOfSpeech = kPosUnknown) const;
  // In how many of the dictionaries of the routes' last legs (each read
  // between a pivot language and the target) the target word (Windows-1252,
  // any case) stands, as a headword or a translation: every dictionary
  // knows an everyday word ("child", "tree"), while a rare or narrow one
  // ("infant", "bairn") is missing from some. A dictionary read for two
  // routes counts for each.
  uint32_t CountTargetDictionaries(const std::string& word) const;
  // Whether a dictionary of the routes' last legs labels the target word
  // (Windows-1252, any case) vulgar or offensive, as a headword or as a
  // translation: one dictionary's label is enough, as the others often
  // give the word unlabelled beside a neutral one ("tits" and "breasts").
  bool IsOffensiveTarget(const std::string& word) const;
  // How often the routes' last legs give the target word (Windows-1252,
  // any case) with a label of register or a vulgar one, and without.
  SRegisterCount CountRegisterLabels(const std::string& word) const;

 private:
  // Which of a leg's two dictionaries name a pair: read as it stands,
  // read inverted.
  enum : uint8_t { kDirect = 1, kInverted = 2, kBoth = 3 };
  // What the dictionaries note a pivot word as: a class other than a
  // name's, a name, nothing.
  enum class EPivotKind : uint8_t { kCommon, kName, kUnnoted };
  struct SFirst {
    std::string headword;
    SWordClass headClass;
    std::vector<std::string> pivots;  // their keys (PivotKey)
    std::vector<uint8_t> sources;     // per pivot
    std::vector<EPivotKind> kinds;    // per pivot
    std::vector<uint32_t> classes;    // per pivot: its pairs' classes (PairClass)
  };
  struct SSecond {
    std::vector<std::string> translations;
    std::vector<uint8_t> sources;  // per translation
    std::vector<EPivotKind> kinds;  // per translation
    std::vector<uint32_t> classes;  // per translation: its pairs' classes (PairClass)
    // The word as its first dictionary wrote it, and whether every
    // dictionary of the leg wrote it so: a name that no note marks
    // ("Mary") is found by its spelling.
    std::string written;
    bool oneSpelling = true;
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
  // By lower-cased word; a word noted as a name by its spelling (PivotKey).
  using SecondLeg = std::unordered_map<std::string, SSecond>;
  // A pair of a sense labelled computing: the word it leads to (a pivot's
  // key, PivotKey, on the first leg; a target word as written on the
  // second) and the classes it stands for (PairClass).
  struct SComputingPair {
    std::string word;
    uint32_t classes;
    EPivotKind kind;  // a pivot's (first leg)
  };
  struct SPivotSenses {
    uint32_t dictionary;  // the leg's dictionary that gives them (legDictionary_)
    uint32_t computing;
    uint32_t plain;
  };
  struct SRoute {
    // By headword as written: "essen" and "Essen" are two words.
    std::unordered_map<std::string, SFirst> first;
    SecondLeg second;
    // The pairs of computing senses, apart from the counted ones: by
    // headword as written on the first leg, by lower-cased pivot on the
    // second.
    std::unordered_map<std::string, std::vector<SComputingPair>> computingFirst;
    std::unordered_map<std::string, std::vector<SComputingPair>> computingSecond;
    // The classes of the senses a pivot's own entries give it (the first
    // leg's read inverted, the second's as they stand), computing and
    // other, per dictionary, by lower-cased pivot.
    std::unordered_map<std::string, std::vector<SPivotSenses>> pivotSenses;
    int32_t language = 0;  // the pivot language's code, or a negative one of its own
  };
  struct SLongRoute {
    size_t firstRoute;
    size_t middle;
    size_t lastRoute;
  };
  // The kind of a term whose class is `own`, paired with one of `other`.
  static EPivotKind KindOf(const SWordClass& own, const SWordClass& other);
  // The key of a pivot word: lower-cased for a word noted in another class
  // than a name's, else as written.
  static std::string PivotKey(const std::string& word, EPivotKind kind);
  // The entry of the leg that a pivot word's key (PivotKey) meets, or
  // null: its own; else that of the lower-cased word, for a name only
  // where every dictionary of the leg spells it as the name is spelled.
  static const SecondLeg::value_type* FindPivot(const SecondLeg& leg, const std::string& key,
                                                EPivotKind kind);
  // Adds a pair of one leg: `from` translates as `to`, each of its kind.
  // The second leg keys a word by its letters alone, a name by its
  // spelling.
  // `pairClass`: the classes the pair stands for, a bit per part of
  // speech: the one its dictionary notes it in, every one where it notes
  // none (PairClass in the source); a word's pairs add up.
  static void AddFirst(SRoute& route, const std::string& from, const SWordClass& fromClass,
                       const std::string& to, EPivotKind toKind, bool inverted,
                       uint32_t pairClass);
  static void AddSecond(SecondLeg& leg, const std::string& from, EPivotKind fromKind,
                        const std::string& to, EPivotKind toKind, bool inverted, bool newSense,
                        uint32_t pairClass);
  void AddEntry(SRoute& route, const SPivotEntry& entry, bool firstLeg, bool inverted);
  // Notes the entry's pairs of computing senses (FindComputingTargets).
  void AddComputingPairs(SRoute& route, const SPivotEntry& entry, bool firstLeg, bool inverted);
  static void AddSecondEntry(SecondLeg& leg, const SPivotEntry& entry, bool inverted);
  void AddEntryText(SRoute& route, const std::string& utf8, bool firstLeg, bool inverted);
  // The headwords of the first legs that `wanted` names, in key order (of
  // the lower-cased headword), so that the output is stable.
  std::vector<std::string> Headwords(const std::function<bool(const std::string&)>& wanted) const;

  // The target side of one entry of a last leg: its words are known to
  // the dictionary being read.
  void CountTargetWords(const SPivotEntry& entry, bool inverted);
  // A last leg's next dictionary begins.
  void BeginTargetDictionary() { ++targetDictionary_; }
  // Keeps the target words the last leg's entry labels vulgar or offensive.
  void NoteOffensiveTargets(const SPivotEntry& entry, bool inverted);
  struct STargetWord {
    uint32_t dictionaries = 0;
    uint32_t last = 0;  // the dictionary that counted it last
  };

  std::vector<SRoute> routes_;
  std::vector<SecondLeg> middles_;
  std::unordered_map<std::string, STargetWord> targetWords_;  // by lower-cased word
  std::unordered_set<std::string> offensiveTargets_;          // lower-cased
  std::unordered_map<std::string, SRegisterCount> registerCounts_;  // by lower-cased word
  uint32_t legDictionary_ = 0;  // the number of the leg's dictionary being read
  uint32_t targetDictionary_ = 0;  // the number of the last leg's dictionary being read
  std::vector<SLongRoute> longRoutes_;
  mutable std::string lower_;  // a look-up's lower-cased word, its buffer kept
};
