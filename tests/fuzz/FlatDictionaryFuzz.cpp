// A flat main dictionary, opened by name as the dictionary tables open it,
// then searched, walked and read entry by entry.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "model/grammar/LanguageTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/flat/FlatDictionaryFile.h"

namespace flat_dictionary_fuzz {

namespace {

constexpr const char* kFileName = "FUZZGEN.IDD";

uint32_t ReadStoreEntry(const CDict700RecordStore& store) {
  return TouchWord(store.GetEntryWord());
}

uint32_t Search(CFlatDictionaryFile& file, const CDict700RecordStore& store, const CRefString& key) {
  uint32_t sum = 0;
  if (file.FindExact(key)) sum += file.GetOrdinal();
  if (file.ReadEntry(key)) sum += ReadStoreEntry(store);
  sum += TouchText(file.FindNextKey(key));
  sum += TouchText(file.FindPreviousKey(key));
  uint8_t length = 0;
  if (file.FindLongestPrefix(key, length)) sum += length + ReadStoreEntry(store);
  CBlockDyn bytes;
  if (file.FindRecordBytes(key, bytes)) sum += bytes.GetLength();
  return sum;
}

}  // namespace

WB_FUZZ_TARGET(FlatDictionary) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kFileName, data, size)) return 0;
  uint32_t sum = 0;
  {
    CDict700RecordStore store(kLanguageEnglish, kLanguageFrench);
    CFlatDictionaryFile file(environment.Name(kFileName), &store, kFlatEntryRecords);
    sum += TouchText(file.GetDescription()) + TouchText(file.GetAbbreviations());
    if (file.IsOpen()) {
      // The keys the file holds, then keys it may lack.
      const uint32_t count = file.GetEntryCount();
      for (uint32_t ordinal = 0; ordinal < count && ordinal < 24; ++ordinal) {
        const CRefString key = file.GetKeyAt(ordinal);
        sum += Search(file, store, key);
        // A longer text that begins with the key, for the prefix search.
        sum += Search(file, store, CRefString((std::string(key.GetText() ? key.GetText() : "") + "S").c_str()));
      }
      for (const char* key : {"", "A", "THE", "ZZZZ", "\xFF\xFF"}) sum += Search(file, store, key);
      // Walks in both directions, as the headword list does.
      SFlatPosition position = file.PositionOf(0);
      if (file.ReadAt(position)) {
        sum += ReadStoreEntry(store);
        for (int step = 0; step < 256 && file.ReadNext(position); ++step) {
          sum += ReadStoreEntry(store) + static_cast<uint32_t>(file.IsAtEnd(position));
        }
        for (int step = 0; step < 64 && file.ReadPrevious(position); ++step) {
          sum += ReadStoreEntry(store) + static_cast<uint32_t>(file.IsAtStart(position));
        }
      }
      CBlockDyn bytes;
      if (count > 0 && file.ReadRecordBytesAt(file.PositionOf(count - 1), bytes)) sum += bytes.GetLength();
    }
    sum += static_cast<uint32_t>(file.TakeStatus());
  }
  environment.RemoveFile(kFileName);
  KeepResult(sum);
  return 0;
}

}  // namespace flat_dictionary_fuzz
