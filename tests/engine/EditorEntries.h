// Entries as the workbench's editor hands them to the engine (an English
// headword with German translations, one record per translation), and the
// "headword=translation" texts of the records the engine hands back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "support/RefStringText.h"

namespace editor_entries {

inline CDictionaryEntry EditorEntry(const char* headword,
                                    const std::vector<std::string>& translations,
                                    uint8_t category = kPosNoun) {
  constexpr int32_t kEnglish = 9;
  constexpr int32_t kGerman = 7;
  CDictionaryEntry entry(kEnglish, kGerman);
  for (const std::string& translation : translations) {
    CEntryRecord record;
    CopyReadingToRecord(MakeEntryInfoExHandle(headword, category, 0, GetZeroFeatureVector(),
                                              CAttributeSet(), translation.c_str(), "", ""),
                        record);
    entry.GetReadings().Append(record);
  }
  return entry;
}

inline std::vector<std::string> RecordsOf(const CDictionaryEntry& entry) {
  std::vector<std::string> texts;
  const CEntryRecordArray& records = entry.GetReadings();
  for (uint32_t i = 0; i < records.GetCount(); ++i) {
    const CEntryInfoExHandle reading = MakeReadingFromRecord(records.GetAt(i));
    texts.push_back(Text(reading.GetEntryText()) + "=" + Text(reading.GetExtraText()));
  }
  return texts;
}

}  // namespace editor_entries
