// Dictionary entries as the workbench's editor hands them to the engine
// and the tables (a headword's entry with one record per translation), and
// the "headword=translation" texts of an entry's records, which the tests
// compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "support/RefStringText.h"

// The entry of the headword, from the source to the target language (both
// LANGIDs), with one record per translation.
inline CDictionaryEntry MakeEditorEntry(int32_t sourceLangId, int32_t targetLangId,
                                        const char* headword,
                                        const std::vector<std::string>& translations,
                                        uint8_t category = kPosNoun) {
  CDictionaryEntry entry(sourceLangId, targetLangId);
  for (const std::string& translation : translations) {
    CEntryRecord record;
    CopyReadingToRecord(MakeEntryInfoExHandle(headword, category, 0, GetZeroFeatureVector(),
                                              CAttributeSet(), translation.c_str(), "", ""),
                        record);
    entry.GetReadings().Append(record);
  }
  return entry;
}

// "headword=translation" of every record, in order.
inline std::vector<std::string> RecordTexts(const CDictionaryEntry& entry) {
  std::vector<std::string> texts;
  const CEntryRecordArray& records = entry.GetReadings();
  for (uint32_t i = 0; i < records.GetCount(); ++i) {
    const CEntryInfoExHandle reading = MakeReadingFromRecord(records.GetAt(i));
    texts.push_back(Text(reading.GetEntryText()) + "=" + Text(reading.GetExtraText()));
  }
  return texts;
}
