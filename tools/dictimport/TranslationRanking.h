// The order of a headword's translations. FreeDict lists senses in the
// order its sources had them, so a rare sense often comes first (house:
// "Geschlecht" before "Haus"), and some dictionaries give every sense an
// entry of its own, so no entry's order says which sense is the main one.
// The ranking is general, never a list of words. Before every step, a
// translation that some dictionary read labels vulgar or offensive comes
// after every one that none labels so: routes through dictionaries that
// give the word unlabelled ("Titten" for "tits" beside "Brust") would
// otherwise confirm it as often as the neutral word. Next, a translation
// that the dictionaries read mostly label with a register (colloquial,
// slang, dated: "hunky-dory" [coll.]) comes after the everyday ones, in
// every direction it reaches, whatever dictionary or route brought it.
//   0. of a noun and a verb of one key, first the class the language's
//      word list gives the headword where it gives one of them: the list
//      names the class the word is used in most often ("water" the noun,
//      "drink" the verb), which the dictionaries' evidence cannot tell, as
//      each class gathers routes and confirmations of its own senses;
//   1. the translation that more dictionaries confirm first: the reverse
//      direction's dictionary (it gives the headword as a translation of
//      it) counts two where it names the headword first, as a route whose
//      legs both dictionaries name does, and one where it names it later
//      ("verspeisen" gives "manger" second, "essen" first);
//      each third language through which the headword reaches the
//      translation (Haus -> maison -> house) counts one to three
//      (CPivotTranslations::CountRoutes). Independent dictionaries agree on
//      main senses and rarely on the same rare one. This comes before the
//      labels below: some dictionaries put a domain on main senses too
//      ("Hund [zool.]" for "dog"). Nouns whose confirmations come within
//      an eighth of each other are a close call, which the target word
//      that more of the dictionaries know wins (RankCloseCallsByFrequency);
//   2. among those, a translation that the target language's dictionaries
//      know in the reading's class before one they know only in others:
//      the noun "eau" is "agua", not the verb "regar" that the same pivot
//      word "water" also gives;
//   3. then plain translations first, then phrases of more words than the
//      headword, then those with a label (a domain, a register: "ugs.",
//      "slang", "Bot.", or a gloss);
//   4. then a translation the reverse dictionary does not name, whose
//      equal confirmations are all routes, before those it names; among
//      these the earlier place among the confirming reverse entry's
//      translations: a main sense is named first there too (each word of
//      an alphabetical list of four or more takes the list's middle
//      place, as its order says nothing: "ouvrier" lists "hand" first);
//   5. last the order of the dictionary: its authors name a main sense
//      first. How often a word translates others is no guide here: it
//      favours the words of many senses ("novel" for "nouveau" before
//      "new", "infant" for "enfant" before "child"). A sense whose three
//      translations or more stand in alphabetical order says nothing by
//      its order ("pequeño": "diminutive, little, small"): its words are
//      taken shortest first, as the everyday word of a sense is usually
//      the short one (OrderAlphabeticalSenses).
// CTranslationConfirmations holds the pairs of the reverse dictionary,
// keyed by the lower-cased Windows-1252 texts. Not copyable.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "DictdReader.h"
#include "FreeDictEntry.h"

class CTranslationConfirmations {
 public:
  static constexpr uint32_t kNotConfirmed = 255;

  CTranslationConfirmations() = default;
  CTranslationConfirmations(const CTranslationConfirmations&) = delete;
  CTranslationConfirmations& operator=(const CTranslationConfirmations&) = delete;

  // One entry of the reverse direction's dictionary (UTF-8).
  void AddReverseEntry(const std::string& utf8);
  // Every entry of the reader; false (with the reader's message) when one
  // cannot be read.
  [[nodiscard]] bool AddReverseDictionary(CDictdReader& reader, std::string& message);

  // The place (0 the first) at which the reverse dictionary names
  // `headword` among the translations of `translation` (both Windows-1252);
  // kNotConfirmed when it does not.
  uint32_t Place(const std::string& headword, const std::string& translation) const;
  size_t GetPairCount() const { return places_.size(); }

 private:
  std::unordered_map<std::string, uint8_t> places_;  // lower translation '\t' lower headword
  mutable std::string key_;  // Place's key, its buffer kept between the calls
};

// Puts the translations of each sense that lists three or more in
// alphabetical order (letters compared without regard to case) shortest
// first, keeping the order of those of one length; other senses stay.
void OrderAlphabeticalSenses(SFreeDictEntry& entry);
// Whether the first of the entry's several senses is the one its authors
// took for the main one: it says what it means (a definition), or its
// words are no list in alphabetical order (two or more), whose place among
// the senses says no more than the order of its words does ("halten":
// "1. demorar-se, deter-se, parar 2. manter, segurar"). Call before
// OrderAlphabeticalSenses.
bool FirstSenseIsMain(const SFreeDictEntry& entry);

// The rank of a reading (lower first): the steps above but the last in
// one number (a stable sort keeps the dictionary's order among equals).
// `routes`: how strongly third languages lead from the headword to it in
// the reading's class; `otherClass`: the target language's lexicon knows
// the translation, but never in the reading's class; `unlistedClass`: a noun
// or verb reading where the word list gives the headword the key's other
// of the two classes only (step 0); `offensive`: a dictionary labels the
// translation vulgar or offensive (before step 0); `registerMarked`: the
// dictionaries mostly label it with a register (after `offensive`);
// `confirmations` may be null (no reverse dictionary).
uint64_t RankTranslation(const CTranslationConfirmations* confirmations,
                         const std::string& headword, const std::string& translation,
                         const std::string& comment, uint32_t routes, bool otherClass,
                         bool unlistedClass = false, bool offensive = false,
                         bool registerMarked = false);
// Whether the rank is that of a translation labelled vulgar or offensive.
bool IsOffensiveRank(uint64_t rank);
// Whether it is that of an offensive or a register-marked translation.
bool IsMarkedRank(uint64_t rank);
// Whether it is that of a computing sense RankComputingSenses put first.
bool IsComputingRank(uint64_t rank);

// The confirmations (step 1) a rank holds.
uint32_t RankConfirmations(uint64_t rank);

// One reading of a key for the close calls below.
struct SRankedReading {
  uint64_t rank;           // from RankTranslation
  uint8_t partOfSpeech;
  uint32_t targetDictionaries;  // CPivotTranslations::CountTargetDictionaries of its translation
};
// The close calls of a key's noun readings: those whose confirmations
// come within an eighth of the best noun's count as equally confirmed,
// and share out the ranks they hold so that the target word that more of
// the dictionaries know comes first, the everyday word before the rare or
// narrow one ("child" before "infant" for "enfant", 12 routes against 13);
// on equal counts their order stays. The readings of other classes keep
// their places. Further apart the confirmations decide alone.
void RankCloseCallsByFrequency(std::vector<SRankedReading>& readings);

// One reading of a key for the computing senses below.
struct SComputingReading {
  uint64_t rank;  // from RankTranslation
  uint8_t partOfSpeech;
  bool computing;  // a dictionary or a route gives it as the headword's computing sense
};
// The manuals users translate speak of files, folders and windows in
// their computing sense: where a route reaches the translation through a
// pivot word the dictionaries give in that sense alone
// (CPivotTranslations::FindComputingTargets), that reading comes first in
// its class, after step 0 and before step 1 ("file": "archivo" before
// "lima"). Only where the dictionaries confirm it (step 1) at least half
// as strongly as the class's best everyday sense: a narrow sense stays
// where the evidence puts it.
void RankComputingSenses(std::vector<SComputingReading>& readings);
