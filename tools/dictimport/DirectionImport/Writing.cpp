// Writing: the readings ranked, each key's limits applied, the keys
// shared out into parts, and each part's readable source written as a
// flat main dictionary.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "DictionaryParts.h"
#include "DirectionImport.h"
#include "DirectionImport/ImportStrings.h"
#include "ImportText.h"
#include "TranslationRanking.h"
#include "base/files/FileRoles.h"
#include "base/strings/RefString.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "storage/TableStatus.h"
#include "storage/flat/FlatDictionaryFormat.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"

namespace {

// What the curated dictionary's naming of a translation counts as: one
// more dictionary that agrees.
constexpr uint32_t kCuratedAgreement = 2;
// What the direction's own entry counts for the translations of the first
// of several senses it numbers: as much as one more dictionary naming it
// (the reverse dictionary naming the headword later). Its authors put the main sense first, and routes
// through third languages alone gather around a sense of many words in
// every language ("erhalten": "conservar" through preserve, keep,
// conserver, conservare) as readily as around the main one.
constexpr uint32_t kFirstSenseAgreement = 1;

uint32_t ClassBit(uint8_t partOfSpeech) {
  return partOfSpeech < kPartOfSpeechCodeCount ? 1u << partOfSpeech : 0;
}

}  // namespace

bool CDirectionImport::Write(const std::string& path, std::string* sourceText) {
  FoldFormHeadwords();
  EstimateCodes();
  RankReadings();
  std::vector<uint8_t> kept;
  SelectReadings(kept);
  const std::vector<SPartKey> keys = PartKeys(kept);
  // The estimate is rough: a part that does not fit after all makes every
  // part smaller.
  for (uint64_t budget = partBudget_; budget >= partBudget_ / 4 && budget >= 8;
       budget -= budget / 8) {
    uint32_t partCount = 0;
    const std::vector<uint32_t> parts = AssignDictionaryParts(keys, budget, partCount);
    if (partCount > kMaxDictionaryParts) break;
    counts_.keys = 0;
    counts_.fileBytes = 0;
    std::string sources;
    bool tooLarge = false;
    for (uint32_t part = 0; part < partCount && !tooLarge; ++part) {
      std::string source = MakeSource(kept, parts, part);
      if (!WritePart(DictionaryPartPath(path, part), source, tooLarge) && !tooLarge) return false;
      if (sourceText != nullptr) sources += source;
    }
    if (tooLarge) continue;
    // Parts of an earlier import that needed more are no longer the
    // direction's.
    for (uint32_t part = partCount; part < kMaxDictionaryParts; ++part) {
      std::error_code error;
      std::filesystem::remove(DictionaryPartPath(path, part), error);
    }
    counts_.parts = partCount;
    CountWritten(kept);
    if (sourceText != nullptr) *sourceText = std::move(sources);
    return true;
  }
  return Fail("the readings do not fit " + std::to_string(kMaxDictionaryParts) + " files");
}

void CDirectionImport::RankReadings() {
  // The readings are sorted as numbers (their places), and moved once at
  // the end: a reading holds four texts, and moving hundreds of thousands
  // of them in each step of a sort cost more than the ranking itself.
  std::vector<uint32_t> order(readings_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    return readings_[a].key < readings_[b].key;
  });
  // The routes are asked once for each headword and class of a key: a
  // route supports only the readings of the class its pairs are noted in.
  // A class that the lexicons or a guess gave says nothing of the sense
  // ("last" -> "ultimo" taken for a noun): such a reading takes every route.
  std::unordered_map<std::string, std::unordered_map<std::string, uint32_t>> routes;
  // The translations the routes reach through a computing sense, likewise.
  std::unordered_map<std::string, std::unordered_set<std::string>> computingRoutes;
  computing_.assign(readings_.size(), 0);
  uint32_t keyClasses = 0;  // a bit per part of speech the key's readings have
  // The classes the word list gives the last headword asked about: a key's
  // readings mostly share their headword.
  const std::string* listedHeadword = nullptr;
  uint32_t listedClasses = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    SReading& reading = readings_[order[i]];
    if (i == 0 || readings_[order[i - 1]].key != reading.key) {
      routes.clear();
      computingRoutes.clear();
      keyClasses = 0;
      for (size_t j = i; j < order.size() && readings_[order[j]].key == reading.key; ++j) {
        keyClasses |= ClassBit(readings_[order[j]].partOfSpeech);
      }
    }
    uint32_t routeCount = 0;
    if (routes_ != nullptr) {
      const uint8_t routeClass = reading.classNoted ? reading.partOfSpeech : kPosUnknown;
      std::string asked = reading.headword;
      asked += static_cast<char>(routeClass);
      auto found = routes.find(asked);
      if (found == routes.end()) {
        found = routes
                    .emplace(std::move(asked), routes_->CountRoutes(reading.headword, routeClass))
                    .first;
      }
      const auto count = found->second.find(LowerWindows1252(reading.translation));
      if (count != found->second.end()) routeCount = count->second;
    }
    const bool otherClass = KnownInOtherClassOnly(reading.translation, reading.partOfSpeech);
    // A noun's or a verb's computing sense, as a route reaches it. The
    // direction's own label alone does not tell it: the English-German
    // dictionary labels computing senses of thousands of everyday words
    // ("abortion": "Abbruch" [comp.], "space": "Leerzeichen" [comp.]).
    // The reading's class is asked even where no note gave it, and a word
    // the target's lexicon knows in other classes only is no such sense
    // ("click" -> "cliquer" taken for a noun).
    if ((reading.partOfSpeech == kPosNoun || reading.partOfSpeech == kPosVerb) && !otherClass) {
      bool computing = false;
      if (routes_ != nullptr) {
        std::string asked = reading.headword;
        asked += static_cast<char>(reading.partOfSpeech);
        auto found = computingRoutes.find(asked);
        if (found == computingRoutes.end()) {
          found = computingRoutes
                      .emplace(std::move(asked), routes_->FindComputingTargets(
                                                     reading.headword, reading.partOfSpeech))
                      .first;
        }
        computing = found->second.count(LowerWindows1252(reading.translation)) != 0;
      }
      computing_[order[i]] = computing ? 1 : 0;
    }
    reading.nibbles = EstimateNibbles(reading);
    // The curated dictionary's further translations count as one more
    // dictionary that agrees. Its first translation of a class is placed
    // below; its own rank, without that, is what its class stands on where
    // the curated dictionary alone has the class: a class the other
    // dictionaries do not name ("communiste" the adjective) must not come
    // before the one they name on the curated word alone.
    const bool curatedFurther = reading.entry == kCuratedEntry && reading.curatedPlace != 0;
    // The word list names the class the word is used in, noun or verb; a
    // key that has readings in it puts those before the other's. The other
    // classes keep their places: an adjective often stands for its adverb.
    constexpr uint32_t kNounOrVerb = 1u << kPosNoun | 1u << kPosVerb;
    if (listedHeadword == nullptr || *listedHeadword != reading.headword) {
      listedHeadword = &reading.headword;
      listedClasses = classes_.FindListedClasses(reading.headword);
    }
    const uint32_t listed = listedClasses & keyClasses & kNounOrVerb;
    const uint32_t own = ClassBit(reading.partOfSpeech) & kNounOrVerb;
    const bool unlistedClass = own != 0 && listed != 0 && (listed & own) == 0;
    reading.rank = RankTranslation(confirmations_, reading.headword, reading.translation,
                                   reading.comment,
                                   routeCount + (curatedFurther ? kCuratedAgreement : 0) +
                                       (reading.firstOfSenses ? kFirstSenseAgreement : 0),
                                   otherClass, unlistedClass,
                                   IsOffensiveTarget(reading.translation),
                                   IsRegisterTarget(reading.translation));
  }
  RankComputing(order);
  RankCloseCalls(order);
  PlaceCuratedFirst(order);
  // Each headword's readings in the order of their rank; the sort is
  // stable, so equal ranks keep the dictionary's order.
  std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    const SReading& first = readings_[a];
    const SReading& second = readings_[b];
    return first.key != second.key ? first.key < second.key : first.rank < second.rank;
  });
  std::vector<SReading> sorted;
  sorted.reserve(readings_.size());
  for (const uint32_t i : order) sorted.push_back(std::move(readings_[i]));
  readings_ = std::move(sorted);
}

void CDirectionImport::RankComputing(const std::vector<uint32_t>& order) {
  std::vector<SComputingReading> key;
  size_t begin = 0;
  while (begin < order.size()) {
    size_t end = begin;
    key.clear();
    bool any = false;
    for (; end < order.size() && readings_[order[end]].key == readings_[order[begin]].key; ++end) {
      const SReading& reading = readings_[order[end]];
      const bool computing = computing_[order[end]] != 0;
      any = any || computing;
      key.push_back({reading.rank, reading.partOfSpeech, computing});
    }
    if (any) {
      RankComputingSenses(key);
      for (size_t i = begin; i < end; ++i) readings_[order[i]].rank = key[i - begin].rank;
    }
    begin = end;
  }
  computing_.clear();
}

void CDirectionImport::RankCloseCalls(const std::vector<uint32_t>& order) {
  if (routes_ == nullptr) return;
  std::vector<SRankedReading> key;
  size_t begin = 0;
  while (begin < order.size()) {
    size_t end = begin;
    key.clear();
    for (; end < order.size() && readings_[order[end]].key == readings_[order[begin]].key; ++end) {
      const SReading& reading = readings_[order[end]];
      key.push_back({reading.rank, reading.partOfSpeech,
                     routes_->CountTargetDictionaries(reading.translation)});
    }
    RankCloseCallsByFrequency(key);
    for (size_t i = begin; i < end; ++i) readings_[order[i]].rank = key[i - begin].rank;
    begin = end;
  }
}

void CDirectionImport::PlaceCuratedFirst(const std::vector<uint32_t>& order) {
  // The curated dictionary's first translation of a class is that class's
  // main sense: it takes the place of the class's best-ranked reading,
  // just before it. Where the key's classes stand among each other (the
  // verb "drink" before the noun) the other evidence still says: on equal
  // ranks a curated reading stands where the other dictionaries first give
  // its class, and one of a class the curated dictionary alone names after
  // them (it was read first, which says nothing of the classes' order).
  // A curated first translation whose confirmations (the curated
  // dictionary's own agreement counted) come to no more than two thirds
  // of the class's best keeps its own rank: the curated dictionary then
  // chose a narrower sense ("niño" -> "boy", where the other dictionaries
  // agree on "child"). Only a reading that a dictionary of the direction
  // names weighs against it: one that routes through third languages
  // alone brought has no dictionary of the direction behind it, and the
  // curated word is often a phrase, which such routes seldom spell
  // ("soler": "be used to" before "accustom"). A curated translation that
  // a dictionary labels vulgar or offensive, or that the dictionaries
  // mostly label with a register, keeps its own rank too.
  struct SClassPlace {
    uint64_t best = UINT64_MAX;
    uint64_t bestEveryday = UINT64_MAX;  // the best but a computing sense put first
    uint32_t firstOther = UINT16_MAX;  // the first reading of another source
    uint32_t confirmed = 0;  // the best confirmations of the class's named readings
  };
  std::unordered_map<uint8_t, SClassPlace> classes;
  size_t begin = 0;
  while (begin < order.size()) {
    size_t end = begin;
    classes.clear();
    const uint32_t key = readings_[order[begin]].key;
    for (; end < order.size() && readings_[order[end]].key == key; ++end) {
      const SReading& reading = readings_[order[end]];
      SClassPlace& place = classes[reading.partOfSpeech];
      place.best = std::min(place.best, reading.rank);
      if (!IsComputingRank(reading.rank)) {
        place.bestEveryday = std::min(place.bestEveryday, reading.rank);
      }
      if (NamedByDirection(reading)) {
        place.confirmed = std::max(place.confirmed, RankConfirmations(reading.rank));
      }
      if (reading.entry != kCuratedEntry) {
        place.firstOther = std::min<uint32_t>(place.firstOther,
                                              static_cast<uint32_t>(std::min<size_t>(end - begin, UINT16_MAX - 1)));
      }
    }
    for (size_t i = begin; i < end; ++i) {
      SReading& reading = readings_[order[i]];
      const SClassPlace& place = classes[reading.partOfSpeech];
      const bool curated = reading.entry == kCuratedEntry;
      const bool first = curated && reading.curatedPlace == 0 && !IsMarkedRank(reading.rank) &&
                         uint64_t{RankConfirmations(reading.rank) + kCuratedAgreement} * 3 >
                             uint64_t{place.confirmed} * 2;
      // A computing sense put first stays before a curated everyday one:
      // the curated dictionaries list the senses unlabelled ("file":
      // "lima, archivo").
      const uint64_t best = IsComputingRank(reading.rank) ? place.best : place.bestEveryday;
      const uint64_t rank = first ? best * 2 : reading.rank * 2 + 1;
      // The other readings keep their order on equal ranks; a curated one
      // stands where its class's first other reading does.
      const uint32_t tie =
          curated ? place.firstOther
                  : static_cast<uint32_t>(std::min<size_t>(i - begin, UINT16_MAX - 1));
      reading.rank = rank << 16 | tie;
    }
    begin = end;
  }
}

bool CDirectionImport::NamedByDirection(const SReading& reading) const {
  const bool routed = reading.entry == kPivotEntry || reading.entry == kLongPivotEntry;
  const bool passed = reading.entry == kLexiconEntry || reading.entry == kNameEntry;
  if (passed) return false;
  return !routed || (confirmations_ != nullptr &&
                     confirmations_->Place(reading.headword, reading.translation) !=
                         CTranslationConfirmations::kNotConfirmed);
}

void CDirectionImport::EstimateCodes() {
  // The bytes of the records as the record store lays them out, counted
  // the way the writer chooses its code table: texts, their length bytes,
  // class, pattern and the zero bytes of the empty fields.
  uint64_t counts[256] = {};
  auto countText = [&counts](const std::string& text) {
    ++counts[static_cast<uint8_t>(text.size())];
    for (const char c : text) ++counts[static_cast<uint8_t>(c)];
  };
  for (const SReading& reading : readings_) {
    countText(reading.headword);
    countText(reading.translation);
    countText(reading.attributes);
    countText(reading.comment);
    ++counts[reading.partOfSpeech];
    ++counts[reading.pattern];
    counts[0] += 4;  // entry byte, length high byte, form count, phrase key
  }
  uint8_t order[256];
  for (uint32_t i = 0; i < 256; ++i) order[i] = static_cast<uint8_t>(i);
  std::stable_sort(std::begin(order), std::end(order),
                   [&counts](uint8_t a, uint8_t b) { return counts[a] > counts[b]; });
  for (uint32_t rank = 0; rank < 256; ++rank) {
    nibbles_[order[rank]] = rank < flat_format::kOneNibbleCodes  ? 1
                            : rank < flat_format::kCodeTableSize ? 2
                                                                 : 4;
  }
}

uint32_t CDirectionImport::EstimateNibbles(const SReading& reading) const {
  uint32_t nibbles = 0;
  auto text = [&](const std::string& value) {
    nibbles += nibbles_[static_cast<uint8_t>(value.size())];
    for (const char c : value) nibbles += nibbles_[static_cast<uint8_t>(c)];
  };
  text(reading.headword);
  text(reading.translation);
  text(reading.attributes);
  text(reading.comment);
  return nibbles + nibbles_[reading.partOfSpeech] + nibbles_[reading.pattern] + 4 * nibbles_[0];
}

void CDirectionImport::SelectReadings(std::vector<uint8_t>& kept) const {
  // Per key: its readings and their bytes, the core's counted in.
  struct SUsed {
    uint32_t count;
    uint32_t bytes;
  };
  std::vector<SUsed> used;
  used.reserve(keyCores_.size());
  for (const SKeyCore& core : keyCores_) used.push_back({core.readings, core.bytes});
  kept.assign(readings_.size(), kDropped);
  for (size_t i = 0; i < readings_.size(); ++i) {
    const SReading& reading = readings_[i];
    SUsed& entry = used[reading.key];
    if (entry.count >= kMaxReadingsPerKey || entry.bytes + reading.bytes > kMaxReadingBytesPerKey) {
      kept[i] = kOverEntryLimit;
      continue;
    }
    kept[i] = kKept;
    ++entry.count;
    entry.bytes += reading.bytes;
  }
}

std::vector<SPartKey> CDirectionImport::PartKeys(const std::vector<uint8_t>& kept) const {
  std::vector<SPartKey> keys(keyCores_.size());
  for (const auto& [key, number] : keyNumbers_) {
    // A record's length, count and final zero, and the core's readings.
    keys[number] = {key, 4u + keyCores_[number].bytes, keyCores_[number].readings > 0};
  }
  for (size_t i = 0; i < readings_.size(); ++i) {
    if (kept[i] == kKept) keys[readings_[i].key].bytes += (readings_[i].nibbles + 1) / 2;
  }
  return keys;
}

std::string CDirectionImport::MakeSource(const std::vector<uint8_t>& kept,
                                         const std::vector<uint32_t>& keyParts,
                                         uint32_t part) const {
  std::string text;
  if (part != 0 || core_.find("@languages ") == std::string::npos) {
    text += "@languages ";
    text += GetLanguageLetter(source_);
    text += ' ';
    text += GetLanguageLetter(target_);
    text += '\n';
  }
  // The core's readings come first in their entries, so the core goes
  // with the first part, and so do the keys it holds.
  if (part == 0) text += core_;
  // "freedict-deu-eng" is described as "FreeDict deu-eng".
  const std::string name =
      sourceName_.compare(0, 9, "freedict-") == 0 ? sourceName_.substr(9) : sourceName_;
  std::string description = name.empty() ? "core dictionary"
                            : inverted_  ? "FreeDict " + name + " inverted"
                                         : "FreeDict " + name;
  if (part != 0) description += " part " + std::to_string(part + 1);
  if (description.size() > flat_format::kMaxDescriptionLength) {
    description.resize(flat_format::kMaxDescriptionLength);
  }
  text += "@description " + description + "\n";
  for (size_t i = 0; i < readings_.size(); ++i) {
    if (kept[i] != kKept || keyParts[readings_[i].key] != part) continue;
    const SReading& reading = readings_[i];
    text += Win1252ToUtf8(reading.headword);
    text += '\t';
    text += GetPartOfSpeechAbbreviation(reading.partOfSpeech).GetText();
    text += '\t';
    text += Win1252ToUtf8(reading.translation);
    text += '\t';
    text += reading.attributes;
    text += '\t';
    text += Win1252ToUtf8(reading.comment);
    text += "\t\t";
    text += std::to_string(reading.pattern);
    text += '\n';
  }
  return text;
}

bool CDirectionImport::WritePart(const std::string& path, const std::string& source,
                                 bool& tooLarge) {
  tooLarge = false;
  CFlatDictionarySource parsed;
  if (!parsed.Parse(source)) return Fail(Win1252ToUtf8(parsed.GetMessage().GetText()));
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  if (!parsed.WriteTo(writer)) return Fail(Win1252ToUtf8(parsed.GetMessage().GetText()));
  const CRefString name = ToRefString(FromNativePath(path)).MakeAbsolutePath();
  if (writer.Write(kRoleAsGiven, name)) {
    counts_.keys += writer.GetEntryCount();
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    counts_.fileBytes += error ? 0 : size;
    return true;
  }
  if (writer.GetStatus() == TBL_INDEX_FULL) {
    tooLarge = true;
    return false;
  }
  return Fail(Win1252ToUtf8(writer.GetMessage().GetText()));
}
