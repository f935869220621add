// The readable source of a flat main dictionary, as the dictionary build
// tools read it. A source they take is written as a flat dictionary, which
// the engine's reader must open and find every entry of again.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "base/strings/BlockDyn.h"
#include "storage/records/DictRecordStore.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"

namespace flat_dictionary_source_fuzz {

WB_FUZZ_TARGET(FlatDictionarySource) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CFlatDictionarySource source;
  uint32_t sum = 0;
  if (source.Parse(text)) {
    CFlatDictionaryWriter writer(kFlatEntryRecords);
    CBlockDyn image;
    if (source.WriteTo(writer) && writer.Build(image)) {
      CDict700RecordStore store(source.GetLanguage(), source.GetOtherLanguage());
      CFlatDictionaryFile file(image, "source.IDD", &store, kFlatEntryRecords);
      FuzzCheck(file.IsOpen(), "the reader opens what the writer built");
      FuzzCheck(file.GetEntryCount() == writer.GetEntryCount(), "every entry is counted");
      for (uint32_t ordinal = 0; ordinal < file.GetEntryCount() && ordinal < 64; ++ordinal) {
        const CRefString key = file.GetKeyAt(ordinal);
        FuzzCheck(file.FindExact(key) && file.ReadEntry(key), "every key written is found");
        sum += TouchWord(store.GetEntryWord());
      }
      FuzzCheck(file.GetStatus() == 0, "a written dictionary reads without damage");
    }
    sum += TouchText(writer.GetMessage());
  }
  sum += TouchText(source.GetMessage());
  KeepResult(sum);
  return 0;
}

}  // namespace flat_dictionary_source_fuzz
