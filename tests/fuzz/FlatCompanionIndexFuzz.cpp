// A flat companion index of word forms, opened by name, its records decoded
// by the companion codec as the recognition of inflected words asks for
// them.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/flat/FlatDictionaryFile.h"

namespace flat_companion_index_fuzz {

namespace {

constexpr const char* kFileName = "FUZZGEN.IID";

// Must follow a successful read through the file, because the codec then holds the record this
// takes out. An empty list adds nothing beyond the key's bytes.
uint32_t ReadList(const CSecondaryIndexCodec& codec) {
  CRefString key;
  CCodedTextArray list;
  codec.GetRecord(key, list);
  uint32_t sum = TouchText(key);
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    const CCodedText& item = list.GetAt(i);
    sum += TouchText(item.text) + item.formGroup + item.formNumber;
  }
  return sum;
}

}  // namespace

WB_FUZZ_TARGET(FlatCompanionIndex) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kFileName, data, size)) return 0;
  uint32_t sum = 0;
  {
    // The file keeps a pointer to the codec, so the codec is declared first and outlives it. The
    // inner block ends both before RemoveFile below deletes the file they read.
    CSecondaryIndexCodec codec;
    CFlatDictionaryFile file(environment.Name(kFileName), &codec, kFlatCompanionRecords);
    if (file.IsOpen()) {
      const uint32_t count = file.GetEntryCount();
      // The entry count comes from the fuzzed file, so the cap of 32 bounds the time one input can
      // take.
      for (uint32_t ordinal = 0; ordinal < count && ordinal < 32; ++ordinal) {
        const CRefString key = file.GetKeyAt(ordinal);
        codec.SetKey(key);
        // The codec is read only when both calls succeed; the raw bytes and the next key are still
        // asked for when they fail.
        if (file.FindExact(key) && file.ReadEntry(key)) sum += ReadList(codec);
        CBlockDyn bytes;
        if (file.FindRecordBytes(key, bytes)) sum += bytes.GetLength();
        sum += TouchText(file.FindNextKey(key));
      }
      SFlatPosition position = file.PositionOf(0);
      // The second route to the codec goes by position instead of by key, and stops at the first
      // failed read or after 256 steps.
      for (int step = 0; step < 256 && file.ReadNext(position); ++step) sum += ReadList(codec);
    }
    sum += static_cast<uint32_t>(file.TakeStatus());
  }
  environment.RemoveFile(kFileName);
  KeepResult(sum);
  return 0;
}

}  // namespace flat_companion_index_fuzz
