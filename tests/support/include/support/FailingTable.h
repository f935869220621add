// A dictionary table whose every look-up fails with a damaged-file status,
// counting the accesses and the store requests that reach it (a store
// answers 0, so a caller that stores after a failed look-up shows up).
#pragma once

#include <cstdint>

#include "model/grammar/LanguageTable.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/DictionaryTable.h"

class CFailingTable : public CDictionaryTable {
 public:
  explicit CFailingTable(int32_t language = kLanguageEnglish,
                         int32_t otherLanguage = kLanguageGerman)
      : CDictionaryTable(language, otherLanguage) {}

  bool FindEntry(const CRefString&, CWordHandle&) override { return Fail(); }
  bool FindNearest(const CRefString&, CWordHandle&) override { return Fail(); }
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    length = 0;
    return Fail();
  }
  bool ContainsKey(const CRefString&) override { return Fail(); }
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return Fail(); }
  int32_t ReplaceReadings(int32_t, const CRefString&, const CDictionaryEntry&,
                          const CCodedTextArray&, const CCodedTextArray&) override {
    ++stores;
    return 0;
  }
  int32_t ReplaceReadingsAndRelease(int32_t, const CRefString&, const CDictionaryEntry&,
                                    const CCodedTextArray&, const CCodedTextArray&) override {
    ++stores;
    return 0;
  }

  int accesses = 0;
  int stores = 0;

 private:
  bool Fail() {
    ++accesses;
    SetStatus(TBL_CORRUPT_FILE);
    return false;
  }
};
