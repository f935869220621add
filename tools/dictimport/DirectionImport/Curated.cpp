// The curated bilingual dictionary of the direction: its entries, read
// from their pairs file, become the first readings of their keys.
#include <string>

#include "DirectionImport.h"
#include "PivotPairs.h"
#include "platform/Text.h"

// Pairs each headword of an entry with each of its translations. Headwords without a known class
// are passed over.
bool CDirectionImport::AddCurated(const std::string& pairs) {
  CPivotPairReader reader(reinterpret_cast<const uint8_t*>(pairs.data()), pairs.size());
  // AddReading runs with this flag set; the loop has no early return, so it is cleared even when
  // the reader fails.
  curating_ = true;
  SPivotEntry entry;
  while (reader.Next(entry)) {
    for (const SPivotTerm& head : entry.headwords) {
      ESkip skip = ESkip::kNone;
      std::string headword;
      if (!head.wordClass.known || !ConvertHeadword(Win1252ToUtf8(head.text), headword, skip)) {
        continue;
      }
      // The place restarts for each headword and moves only when a reading is added, so a refused
      // translation leaves no gap.
      curatedPlace_ = 0;
      for (const SPivotTerm& term : entry.translations) {
        std::string translation;
        if (!ConvertTranslation(Win1252ToUtf8(term.text), translation)) continue;
        if (AddReading(headword, head.wordClass.partOfSpeech, head.wordClass.attributes,
                       std::move(translation), std::string(), skip)) {
          ++curatedPlace_;
        }
      }
    }
  }
  curating_ = false;
  return reader.IsFailed() ? Fail("the curated pairs do not read to the end") : true;
}
