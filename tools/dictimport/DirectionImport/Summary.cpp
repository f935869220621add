// The counts of what was written and left out, and the summary line
// that reports them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DirectionImport.h"
#include "LanguageNames.h"
#include "model/grammar/LanguageTable.h"

// Tallies which readings and entries reached the written dictionary, and turns the counts into one
// line of text. CountWritten walks readings_ beside kept, which must match it index for index, and
// then gives each entry one outcome; CountFeatures makes a like walk for genders and closed words,
// and CountSkip books the entries left without a reading. They meet in counts_, which the import
// steps have partly filled and FormatSummary only reads. Write calls CountWritten after ranking,
// selection and the writing of all parts. It adds to entriesImported and the skip counts without
// resetting them, so it belongs once in an import.
void CDirectionImport::CountWritten(const std::vector<uint8_t>& kept) {
  // One state per entry read: 0 no reading left, 1 at least one reading kept, 2 readings there but
  // none kept so far.
  std::vector<uint8_t> entryKept(counts_.entriesRead, 0);
  counts_.importedReadings = 0;
  counts_.pivotedReadings = 0;
  counts_.pivotedHeadwords = 0;
  counts_.longPivotedReadings = 0;
  counts_.longPivotedHeadwords = 0;
  counts_.nameReadings = 0;
  counts_.lexiconReadings = 0;
  counts_.filledReadings = 0;
  counts_.filledHeadwords = 0;
  counts_.curatedReadings = 0;
  counts_.curatedHeadwords = 0;
  CountFeatures(kept);
  uint32_t lastCuratedKey = UINT32_MAX;
  // The readings are in key order: a kept reading of a new key is a new
  // headword.
  uint32_t lastKey = UINT32_MAX;
  for (size_t i = 0; i < readings_.size(); ++i) {
    // For readings from the direction's own dictionary, entry is the number of the entry they came
    // from; for the others it is a marker of their source. The markers must all be sorted out
    // before entryKept is indexed below.
    const uint32_t entry = readings_[i].entry;
    if (entry == kNameEntry || entry == kLexiconEntry) {
      if (kept[i] == kKept) ++(entry == kNameEntry ? counts_.nameReadings : counts_.lexiconReadings);
      continue;
    }
    if (entry == kCuratedEntry) {
      if (kept[i] != kKept) continue;
      ++counts_.curatedReadings;
      // Curated readings have a last key of their own because a key's readings stand in rank
      // order, with the sources mixed. For a key ranked curated, pivoted, curated, the pivoted one
      // does not disturb this count, and the headword counts once.
      if (readings_[i].key != lastCuratedKey) ++counts_.curatedHeadwords;
      lastCuratedKey = readings_[i].key;
      continue;
    }
    if (entry == kPivotEntry || entry == kLongPivotEntry || entry == kFillEntry) {
      if (kept[i] != kKept) continue;
      // Pivoted and filled readings share lastKey, so a key with both counts as a headword only
      // for the one ranked first. Dropped readings have been passed over already and never claim a
      // key. Key numbers start at 0, so the initial UINT32_MAX matches none.
      const bool newKey = readings_[i].key != lastKey;
      lastKey = readings_[i].key;
      const bool pivoted = entry != kFillEntry;
      ++(pivoted ? counts_.pivotedReadings : counts_.filledReadings);
      if (newKey) ++(pivoted ? counts_.pivotedHeadwords : counts_.filledHeadwords);
      // A key's two-pivot readings are all it has: it had none before.
      if (entry == kLongPivotEntry) {
        ++counts_.longPivotedReadings;
        if (newKey) ++counts_.longPivotedHeadwords;
      }
      continue;
    }
    uint8_t& state = entryKept[readings_[i].entry];
    if (kept[i] == kKept) {
      ++counts_.importedReadings;
      state = 1;
    } else {
      // Only readings of the dictionary's own entries get here, so pivoted, filled, curated, name
      // and lexicon readings over the limit are not in this count.
      if (kept[i] == kOverEntryLimit) ++counts_.readingsOverEntryLimit;
      // A kept reading outweighs dropped ones in whatever order they come: over, kept, over takes
      // the state through 2, 1, 1, and the entry counts as imported.
      if (state == 0) state = 2;
    }
  }
  // Each entry lands in exactly one of the counts. The reason in entrySkips_ is asked only where
  // no reading of the entry is left in readings_.
  for (uint32_t e = 0; e < counts_.entriesRead; ++e) {
    if (entryKept[e] == 1) {
      ++counts_.entriesImported;
    } else if (entryKept[e] == 2) {
      ++counts_.skippedEntryLimit;
    } else {
      CountSkip(entrySkips_[e]);
    }
  }
}

void CDirectionImport::CountFeatures(const std::vector<uint8_t>& kept) {
  std::fill(std::begin(counts_.nounGenders), std::end(counts_.nounGenders), 0u);
  counts_.closedFromCore = 0;
  // A noun headword counts once, by the best source among its readings.
  std::unordered_map<std::string, EGenderSource> nouns;
  for (size_t i = 0; i < readings_.size(); ++i) {
    const SReading& reading = readings_[i];
    if (kept[i] != kKept) continue;
    if (reading.closedFromCore) ++counts_.closedFromCore;
    // Besides leaving out readings without a gender, this keeps kNone from being used as an index
    // into nounGenders below.
    if (reading.gender == EGenderSource::kNone) continue;
    const auto [found, added] = nouns.try_emplace(reading.headword, reading.gender);
    // The sources are numbered from best to worst, so the smaller wins: a headword with one
    // reading guessed by ending (3) and one with a gender from its entry's note (0) counts under
    // 0.
    if (!added) found->second = std::min(found->second, reading.gender);
  }
  for (const auto& [headword, source] : nouns) ++counts_.nounGenders[static_cast<uint32_t>(source)];
}

// There is no default case: a reason added to ESkip needs a case here and a row in the table of
// FormatSummary, or its entries vanish from the summary.
void CDirectionImport::CountSkip(ESkip reason) {
  switch (reason) {
    // An entry that has no reading left and no reason noted is booked as one without a usable
    // translation.
    case ESkip::kNone:
    case ESkip::kNoTranslation:
      ++counts_.skippedNoTranslation;
      break;
    case ESkip::kNoHeadword:
      ++counts_.skippedNoHeadword;
      break;
    case ESkip::kNotWindows1252:
      ++counts_.skippedNotWindows1252;
      break;
    case ESkip::kPluralForm:
      ++counts_.skippedPluralForm;
      break;
    // ConvertHeadword gives this reason also for an empty key and for one that begins with the
    // filler byte, not for long keys alone.
    case ESkip::kLongKey:
      ++counts_.skippedLongKey;
      break;
    case ESkip::kRepeated:
      ++counts_.skippedRepeated;
      break;
    case ESkip::kFormHeadword:
      ++counts_.skippedFormHeadword;
      break;
  }
}

// Clauses are joined by semicolons, and most are left out when their counts are zero. The caller
// measures the seconds; the rest comes from the finished counts, so this is of use only after
// Write.
std::string CDirectionImport::FormatSummary(double seconds) const {
  const SImportCounts& c = counts_;
  std::string text;
  text += GetLanguageLetter(source_);
  text += GetLanguageLetter(target_);
  text += " (" + LanguageName(source_) + " to " + LanguageName(target_) + "): ";
  if (sourceName_.empty()) {
    text += "core dictionary only";
  } else {
    text += std::to_string(c.entriesRead) + " entries read from " + sourceName_ +
            (inverted_ ? " (inverted)" : "") + ", " + std::to_string(c.entriesImported) +
            " imported, " + std::to_string(c.Skipped()) + " skipped";
    // These rows count entries, not readings. With 3 plural forms and 2 repeats the text gains "
    // (3 plural forms, 2 repeating other entries)". The 40 here and the 255 further down are plain
    // text and do not follow the constants that set the limits.
    const std::pair<uint32_t, const char*> reasons[] = {
        {c.skippedNoHeadword, "without a headword"},
        {c.skippedNotWindows1252, "outside Windows-1252"},
        {c.skippedPluralForm, "plural forms"},
        {c.skippedLongKey, "keys over 40 characters"},
        {c.skippedNoTranslation, "without a usable translation"},
        {c.skippedRepeated, "repeating other entries"},
        {c.skippedEntryLimit, "whose readings were all over an entry's limit"},
        {c.skippedFormHeadword, "forms of another headword"},
    };
    std::string why;
    for (const auto& [count, reason] : reasons) {
      if (count == 0) continue;
      why += (why.empty() ? "" : ", ") + std::to_string(count) + " " + reason;
    }
    if (!why.empty()) text += " (" + why + ")";
  }
  // The total takes in the core's readings and those of the dictionary's own entries: 10 and 90
  // give "100 readings (10 from the core)" even if 20 more were pivoted, which have their own
  // clause. The keys are the entries of all written parts, whatever their source.
  text += "; " + std::to_string(c.coreReadings + c.importedReadings) + " readings (" +
          std::to_string(c.coreReadings) + " from the core) under " + std::to_string(c.keys) +
          " keys";
  // These are single translations or readings, so an entry may lose one here and still count as
  // imported. Repeats are counted in AddReading for every source, pivoted and pooled ones
  // included.
  const std::pair<uint32_t, const char*> dropped[] = {
      {c.translationsNotWindows1252, "outside Windows-1252"},
      {c.translationsReserved, "with reserved characters"},
      {c.translationsTooLong, "over 255 bytes"},
      {c.readingsRepeated, "repeated"},
      {c.readingsOverEntryLimit, "over an entry's limit"},
  };
  std::string lost;
  for (const auto& [count, reason] : dropped) {
    if (count == 0) continue;
    lost += (lost.empty() ? "" : ", ") + std::to_string(count) + " " + reason;
  }
  if (!lost.empty()) text += "; translations dropped: " + lost;
  if (c.cutPhraseSenses != 0) {
    text += "; senses whose words were a phrase cut up, their single words dropped: " +
            std::to_string(c.cutPhraseSenses);
  }
  // Mends are counted as they are applied, before the text is checked for use, so a mended word
  // that was dropped later is still in these numbers.
  if (c.translationsMended + c.headwordsMended != 0) {
    text += "; words the speller's mends split or respelled: in " +
            std::to_string(c.translationsMended) + " translations, " +
            std::to_string(c.headwordsMended) + " headwords";
  }
  if (c.curatedReadings != 0) {
    text += "; from the curated dictionary, ranked first: " + std::to_string(c.curatedReadings) +
            " readings for " + std::to_string(c.curatedHeadwords) + " headwords";
  }
  if (c.filledReadings != 0) {
    text += "; the reverse direction's dictionary inverted for the headwords it lacks: " +
            std::to_string(c.filledReadings) + " readings for " +
            std::to_string(c.filledHeadwords) + " headwords";
  }
  if (c.pivotedReadings != 0) {
    text += "; pivoted through a third language: " + std::to_string(c.pivotedReadings) +
            " readings for " + std::to_string(c.pivotedHeadwords) + " headwords";
    // The readings through two pivot languages are part of the pivoted count just given, not an
    // addition to it: 50 pivoted with 8 of them here means 42 through one.
    if (c.longPivotedReadings != 0) {
      text += " (through two pivot languages: " + std::to_string(c.longPivotedReadings) +
              " readings for " + std::to_string(c.longPivotedHeadwords) + " headwords)";
    }
  }
  if (c.formHeadwords != 0) {
    text += "; headwords that are regular forms of another headword of their class: " +
            std::to_string(c.formHeadwords) + ", " + std::to_string(c.formHeadwordsFolded) +
            " of them now its forms alone (" + std::to_string(c.formReadings) +
            " readings their lemmas cover dropped)";
  }
  // Testing the sum prints the clause when either count is set, so one of its two numbers may be
  // 0.
  if (c.pluralsNamedBySingular + c.pluralsCoveredBySingular != 0) {
    text += "; nouns noted plural that are their singular's forms: " +
            std::to_string(c.pluralsNamedBySingular) + " named by its entry, " +
            std::to_string(c.pluralsCoveredBySingular) + " covered by its readings";
  }
  if (c.otherClassFormReadings != 0) {
    text += "; readings of no named class that are forms of a word of another class dropped: " +
            std::to_string(c.otherClassFormReadings);
  }
  if (c.lexiconReadings != 0) {
    text += "; common words of the language's other dictionaries passed through: " +
            std::to_string(c.lexiconReadings);
  }
  // Pivoted verbs are counted for each translation offered, not for each headword: an unknown verb
  // that comes with three translations can add 3.
  if (c.unspelledVerbs != 0) {
    text += "; pivoted and pooled verbs the language's speller does not know left out: " +
            std::to_string(c.unspelledVerbs);
  }
  if (c.nameReadings != 0) {
    text += "; proper names passed through: " + std::to_string(c.nameReadings);
  }
  if (c.classesFromLexicon + c.classesGuessed != 0) {
    text += "; classes from the lexicons " + std::to_string(c.classesFromLexicon) + ", guessed " +
            std::to_string(c.classesGuessed);
  }
  // The places match the values of EGenderSource that CountFeatures used as indexes, so reordering
  // the enumeration would put the numbers beside the wrong words.
  const uint32_t* genders = c.nounGenders;
  if (genders[0] + genders[1] + genders[2] + genders[3] != 0) {
    text += "; noun genders: " + std::to_string(genders[0]) + " from the entries' notes, " +
            std::to_string(genders[1]) + " from the core, " + std::to_string(genders[2]) +
            " from the language's other dictionaries, " + std::to_string(genders[3]) +
            " guessed by ending";
  }
  if (c.closedFromCore != 0) {
    text += "; closed-class readings with the core's class and features: " +
            std::to_string(c.closedFromCore);
  }
  if (c.closedWithoutNote != 0) {
    text += "; closed-class readings no note names dropped: " + std::to_string(c.closedWithoutNote);
  }
  if (c.functionWordsMisclassed != 0) {
    text += "; function-word readings in a class no note names dropped: " +
            std::to_string(c.functionWordsMisclassed);
  }
  text += "; " + classes_.FormatCounts();
  // snprintf cuts the text at the buffer's size rather than running past it. 3145728 bytes in one
  // part after 2.04 seconds give "; 3.0 MB in 1 file, 2.0 s".
  char tail[80];
  std::snprintf(tail, sizeof tail, "; %.1f MB in %u file%s, %.1f s",
                static_cast<double>(c.fileBytes) / (1024.0 * 1024.0), c.parts,
                c.parts == 1 ? "" : "s", seconds);
  return text + tail;
}
