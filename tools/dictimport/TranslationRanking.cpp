#include "TranslationRanking.h"

#include <algorithm>
#include <vector>

#include "FreeDictEntry.h"
#include "HeadwordVariants.h"
#include "ImportText.h"
#include "TranslationCleaning.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// The key of a pair, made in `key` (kept from call to call: the pairs
// are many, and a key seldom fits a string's own buffer).
void MakePairKey(const std::string& first, const std::string& second, std::string& key) {
  key.clear();
  AppendLowerWindows1252(first, key);
  key += '\t';
  AppendLowerWindows1252(second, key);
}

// Characters of a UTF-8 text.
size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

unsigned char AsciiLower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Whether `first` comes before `second` with ASCII letters lower-cased,
// bytes compared as unsigned (as std::string compares them).
bool AsciiLowerLess(const std::string& first, const std::string& second) {
  return std::lexicographical_compare(
      first.begin(), first.end(), second.begin(), second.end(),
      [](char a, char b) { return AsciiLower(a) < AsciiLower(b); });
}

// Whether the sense lists at least `shortest` translations in
// alphabetical order (letters compared without regard to case): its order
// then says nothing of which is the main one.
bool IsAlphabeticalSense(const std::vector<SFreeDictTerm>& terms, size_t shortest) {
  if (terms.size() < shortest) return false;
  for (size_t i = 1; i < terms.size(); ++i) {
    if (!AsciiLowerLess(terms[i - 1].text, terms[i].text)) return false;
  }
  return true;
}


}  // namespace

void CTranslationConfirmations::AddReverseEntry(const std::string& utf8) {
  SFreeDictEntry entry = ParseFreeDictEntry(utf8);
  SplitHeadwordVariants(entry.headwords);
  CleanSenses(entry);
  std::string key;
  for (const SFreeDictTerm& head : entry.headwords) {
    std::string translation;
    if (!ConvertToWindows1252(head.text, translation)) continue;
    uint32_t place = 0;
    for (const SFreeDictSense& sense : entry.senses) {
      // Each word of an alphabetical list ("ouvrier": "hand, laborer, ...,
      // workman") stands at the list's middle: the order gives "hand" no
      // claim to be the main sense that "main" -> "hand" has.
      // Three words fall into that order by chance once in six ("Haus":
      // "casa, habitação, vivenda"), four once in 24.
      constexpr size_t kShortestUnorderedList = 4;
      const bool alphabetical = IsAlphabeticalSense(sense.translations, kShortestUnorderedList);
      const uint32_t middle =
          alphabetical ? place + static_cast<uint32_t>(sense.translations.size() - 1) / 2 : 0;
      for (const SFreeDictTerm& term : sense.translations) {
        std::string headword;
        if (ConvertToWindows1252(StripPlaceholders(term.text), headword)) {
          const auto value = static_cast<uint8_t>(
              std::min<uint32_t>(alphabetical ? middle : place, kNotConfirmed - 1));
          MakePairKey(headword, translation, key);
          auto [at, added] = places_.try_emplace(key, value);
          if (!added && at->second > value) at->second = value;
        }
        ++place;
      }
    }
  }
}

bool CTranslationConfirmations::AddReverseDictionary(CDictdReader& reader, std::string& message) {
  // An entry gives two pairs or so: the table is made about as large as it
  // will be rather than rebuilt step by step as it grows.
  places_.reserve(places_.size() + 2 * size_t{reader.GetEntryCount()});
  std::string text;
  for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
    if (!reader.ReadEntry(i, text)) {
      message = reader.GetMessage();
      return false;
    }
    AddReverseEntry(text);
  }
  return true;
}

uint32_t CTranslationConfirmations::Place(const std::string& headword,
                                          const std::string& translation) const {
  MakePairKey(headword, translation, key_);
  const auto found = places_.find(key_);
  return found == places_.end() ? kNotConfirmed : found->second;
}

bool FirstSenseIsMain(const SFreeDictEntry& entry) {
  if (entry.senses.size() < 2) return false;
  const SFreeDictSense& first = entry.senses.front();
  constexpr size_t kShortestGroup = 2;
  return !first.definition.empty() || !IsAlphabeticalSense(first.translations, kShortestGroup);
}

void OrderAlphabeticalSenses(SFreeDictEntry& entry) {
  for (SFreeDictSense& sense : entry.senses) {
    std::vector<SFreeDictTerm>& terms = sense.translations;
    constexpr size_t kShortestList = 3;
    if (!IsAlphabeticalSense(terms, kShortestList)) continue;
    std::stable_sort(terms.begin(), terms.end(), [](const SFreeDictTerm& a, const SFreeDictTerm& b) {
      return CharacterCount(a.text) < CharacterCount(b.text);
    });
  }
}

namespace {

constexpr uint64_t kMostConfirmations = 0xFF;
constexpr int kConfirmedShift = 24;
constexpr int kCloseOrderShift = 17;
// Set for every reading but a computing sense that RankComputingSenses
// puts first.
constexpr int kEverydayShift = 32;
constexpr int kUnlistedShift = 33;
constexpr int kRegisterShift = 34;
constexpr int kOffensiveShift = 35;
// A computing sense comes first where the dictionaries confirm it at least
// this share of the class's best everyday sense.
constexpr uint64_t kComputingShareNumerator = 1;
constexpr uint64_t kComputingShareDenominator = 2;

}  // namespace

uint64_t RankTranslation(const CTranslationConfirmations* confirmations,
                         const std::string& headword, const std::string& translation,
                         const std::string& comment, uint32_t routes, bool otherClass,
                         bool unlistedClass, bool offensive, bool registerMarked) {
  // A phrase for a single word is a paraphrase or a narrower sense; a
  // label (a domain, a register, a gloss) narrows it further.
  const uint32_t tier = !comment.empty()                                ? 2
                        : CountWords(translation) > CountWords(headword) ? 1
                                                                         : 0;
  const uint32_t place = confirmations != nullptr ? confirmations->Place(headword, translation)
                                                  : CTranslationConfirmations::kNotConfirmed;
  const uint64_t confirmed = std::min<uint64_t>(
      uint64_t{routes} + (place == 0                                        ? 2
                          : place != CTranslationConfirmations::kNotConfirmed ? 1
                                                                               : 0),
      kMostConfirmations);
  // At equal confirmations, a translation the reverse dictionary does not
  // name has one or two routes more than one it names, whose lead that
  // dictionary's one entry makes up: more languages agree on it, and a
  // dictionary that gives each sense an entry of its own names a narrow
  // sense first in its entry as readily as a main one ("einnehmen": "take"
  // beside "nehmen", which more routes lead to). It goes first; then the
  // earlier place.
  const uint32_t order =
      place == CTranslationConfirmations::kNotConfirmed ? 0 : std::min<uint32_t>(place + 1, 0xFF);
  return uint64_t{offensive ? 1u : 0u} << kOffensiveShift |
         uint64_t{registerMarked ? 1u : 0u} << kRegisterShift |
         uint64_t{unlistedClass ? 1u : 0u} << kUnlistedShift | uint64_t{1} << kEverydayShift |
         (kMostConfirmations - confirmed) << kConfirmedShift |
         uint64_t{otherClass ? 1u : 0u} << 16 | uint64_t{tier} << 8 | uint64_t{order};
}

bool IsOffensiveRank(uint64_t rank) { return (rank >> kOffensiveShift & 1u) != 0; }

bool IsMarkedRank(uint64_t rank) { return (rank >> kRegisterShift & 3u) != 0; }

bool IsComputingRank(uint64_t rank) { return (rank >> kEverydayShift & 1u) == 0; }

uint32_t RankConfirmations(uint64_t rank) {
  return static_cast<uint32_t>(kMostConfirmations -
                               (rank >> kConfirmedShift & kMostConfirmations));
}

void RankCloseCallsByFrequency(std::vector<SRankedReading>& readings) {
  // Only nouns: the verbs and the function words that more dictionaries
  // know are the ones of more senses ("conhecer" beside "saber", "dentro"
  // for "a"), while the nouns they know are the everyday ones.
  uint32_t best = 0;
  for (const SRankedReading& reading : readings) {
    // An offensive or register word stays behind the everyday ones, close
    // or not.
    if (reading.partOfSpeech == kPosNoun && !IsMarkedRank(reading.rank) &&
        !IsComputingRank(reading.rank)) {
      best = std::max(best, RankConfirmations(reading.rank));
    }
  }
  // Within an eighth of the best, a route more or less is chance: a word
  // of many senses gathers routes through each of them.
  std::vector<size_t> close;
  for (size_t i = 0; i < readings.size(); ++i) {
    const SRankedReading& reading = readings[i];
    if (reading.partOfSpeech == kPosNoun && !IsMarkedRank(reading.rank) &&
        !IsComputingRank(reading.rank) &&
        uint64_t{RankConfirmations(reading.rank)} * 8 >= uint64_t{best} * 7) {
      close.push_back(i);
    }
  }
  if (close.size() < 2) return;
  // The close readings share out the ranks they hold among themselves, the
  // better known words taking the better ranks, so that the readings of
  // the other classes keep their places between them. Their order among
  // themselves goes into bits no other step uses (above the tier and the
  // place, below the confirmations), as two of them may hold equal ranks.
  std::vector<uint64_t> ranks;
  for (const size_t i : close) ranks.push_back(readings[i].rank);
  std::sort(ranks.begin(), ranks.end());
  std::vector<size_t> byKnown = close;
  std::stable_sort(byKnown.begin(), byKnown.end(), [&readings](size_t a, size_t b) {
    return readings[a].targetDictionaries != readings[b].targetDictionaries
               ? readings[a].targetDictionaries > readings[b].targetDictionaries
               : readings[a].rank < readings[b].rank;
  });
  constexpr uint64_t kMostCloseOrder = 0x7F;
  for (size_t k = 0; k < byKnown.size(); ++k) {
    readings[byKnown[k]].rank =
        ranks[k] | std::min<uint64_t>(k, kMostCloseOrder) << kCloseOrderShift;
  }
}

void RankComputingSenses(std::vector<SComputingReading>& readings) {
  for (SComputingReading& candidate : readings) {
    if (!candidate.computing || IsMarkedRank(candidate.rank)) continue;
    const uint32_t confirmed = RankConfirmations(candidate.rank);
    if (confirmed == 0) continue;
    // The class's best everyday sense, by the same evidence.
    uint32_t everyday = 0;
    for (const SComputingReading& other : readings) {
      if (other.partOfSpeech == candidate.partOfSpeech && !other.computing &&
          !IsMarkedRank(other.rank)) {
        everyday = std::max(everyday, RankConfirmations(other.rank));
      }
    }
    if (uint64_t{confirmed} * kComputingShareDenominator >=
        uint64_t{everyday} * kComputingShareNumerator) {
      candidate.rank &= ~(uint64_t{1} << kEverydayShift);
    }
  }
}
