// One reading of the import: its headword and translation checked and
// converted, its key numbered, its repeats refused; and what the
// readings so far cover.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "DirectionImport.h"
#include "DirectionImport/ImportStrings.h"
#include "ImportText.h"
#include "storage/records/DictRecordStore.h"
#include "storage/flat/FlatDictionaryFormat.h"

bool CDirectionImport::ConvertHeadword(const std::string& utf8, std::string& headword,
                                       ESkip& skip) {
  if (!ConvertToWindows1252(utf8, headword)) {
    NoteSkip(skip, ESkip::kNotWindows1252);
    return false;
  }
  headword = StripPlaceholders(headword);
  if (sourceMends_ != nullptr && sourceMends_->Apply(headword)) ++counts_.headwordsMended;
  if (!IsUsableHeadword(headword)) {
    NoteSkip(skip, ESkip::kNoHeadword);
    return false;
  }
  const std::string key = KeyOf(headword, source_);
  if (key.empty() || key.size() > flat_format::kMaxKeyLength ||
      static_cast<uint8_t>(key[0]) == flat_format::kFillerByte) {
    NoteSkip(skip, ESkip::kLongKey);
    return false;
  }
  return true;
}

bool CDirectionImport::ConvertTranslation(const std::string& utf8, std::string& translation) {
  if (!ConvertToWindows1252(utf8, translation)) {
    ++counts_.translationsNotWindows1252;
    return false;
  }
  // "etw. sehen" for "see": the object placeholders would come out in a
  // translated sentence as they stand.
  translation = StripPlaceholders(translation);
  if (mends_ != nullptr && mends_->Apply(translation)) ++counts_.translationsMended;
  switch (CheckTranslation(translation)) {
    case ETranslationCheck::kFits:
      return true;
    case ETranslationCheck::kReservedCharacter:
      ++counts_.translationsReserved;
      return false;
    case ETranslationCheck::kTooLong:
      ++counts_.translationsTooLong;
      return false;
  }
  return false;
}

bool CDirectionImport::AddReading(std::string headword, uint8_t partOfSpeech, uint32_t attributes,
                                  std::string translation, std::string comment, ESkip& skip) {
  if (filling_ && !fillMainSense_ &&
      (fillCovered_.count(headword) != 0 ||
       fillCovered_.count(ClassKey(LowerWindows1252(headword), partOfSpeech)) != 0)) {
    return false;
  }
  // A closed-class word takes the class the cores give it (FreeDict's
  // "ella <pron>" is the personal pronoun), so that a repeat of a core
  // reading is found below.
  CCoreFeatures::SClosedWord closed;
  const bool closedClass = coreFeatures_.FindClosed(headword, partOfSpeech, closed);
  if (closedClass) partOfSpeech = closed.partOfSpeech;
  if (classes_.Contradicts(headword, partOfSpeech)) return false;
  std::string repeatKey = headword + '\t' + static_cast<char>(partOfSpeech) + '\t' + translation;
  if (!seen_.insert(std::move(repeatKey)).second) {
    ++counts_.readingsRepeated;
    NoteSkip(skip, ESkip::kRepeated);
    return false;
  }
  if (comment.size() > CDictRecordStore::kMaxCountedString ||
      comment.find('\t') != std::string::npos) {
    comment.clear();
  }
  // Made in its place: a reading's four texts cost a copy each time it moves.
  SReading& reading = readings_.emplace_back();
  const auto [number, added] =
      keyNumbers_.try_emplace(KeyOf(headword, source_), static_cast<uint32_t>(keyCores_.size()));
  if (added) {
    const auto core = coreKeyReadings_.find(number->first);
    keyCores_.push_back(core == coreKeyReadings_.end()
                            ? SKeyCore{}
                            : SKeyCore{core->second, coreKeyBytes_.at(number->first)});
  }
  reading.key = number->second;
  reading.headword = std::move(headword);
  reading.translation = std::move(translation);
  reading.comment = std::move(comment);
  reading.entry = curating_       ? kCuratedEntry
                  : pivoting_     ? kPivotEntry
                  : longPivoting_ ? kLongPivotEntry
                  : filling_      ? kFillEntry
                  : naming_       ? kNameEntry
                  : pooling_      ? kLexiconEntry
                                  : counts_.entriesRead - 1;
  reading.curatedPlace = curatedPlace_;
  reading.partOfSpeech = partOfSpeech;
  // A pivoted headword takes the class its first dictionary notes it in
  // for every translation the routes give it ("brave" the verb for
  // "coraggioso"): that is no note of the reading's class either.
  reading.classNoted = closedClass || (!unnotedClass_ && !pivoting_ && !longPivoting_);
  reading.firstOfSenses = firstOfSenses_;
  Classify(reading, attributes);
  reading.bytes = static_cast<uint32_t>(reading.headword.size() + reading.translation.size() +
                                        reading.attributes.size() + reading.comment.size() + 12);
  if (!curating_ && !pivoting_ && !longPivoting_ && !filling_ && !naming_ && !pooling_) {
    entrySkips_.back() = ESkip::kNone;
  }
  return true;
}

void CDirectionImport::ReserveReadings(size_t more) {
  const size_t wanted = readings_.size() + more;
  if (wanted <= readings_.capacity()) return;
  const size_t capacity = std::max(wanted, 2 * readings_.capacity());
  readings_.reserve(capacity);
  // The tables of the repeats and of the keys grow with the readings: made
  // as large at once, they are not rebuilt step by step.
  seen_.reserve(capacity);
  keyNumbers_.reserve(capacity);
}

std::string CDirectionImport::ClassKey(const std::string& lowerHeadword, uint8_t partOfSpeech) {
  return lowerHeadword + '\t' + static_cast<char>(partOfSpeech);
}

std::unordered_set<std::string> CDirectionImport::CoveredHeadwords() const {
  std::unordered_set<std::string> covered;
  auto cover = [&covered](const std::string& headword, uint8_t partOfSpeech) {
    covered.insert(headword);
    covered.insert(ClassKey(LowerWindows1252(headword), partOfSpeech));
  };
  for (const SReading& reading : readings_) cover(reading.headword, reading.partOfSpeech);
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    cover(classKey.substr(0, tab), static_cast<uint8_t>(classKey[tab + 1]));
  }
  return covered;
}

size_t CDirectionImport::CountTranslatedKeys() const {
  size_t count = keyNumbers_.size();
  for (const auto& [key, readings] : coreKeyReadings_) count += keyNumbers_.count(key) == 0;
  return count;
}
