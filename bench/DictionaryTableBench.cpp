// Reads of a 100,000-entry dictionary in its two shipped forms, side by
// side: the keyed-file dictionary (CCtreeDictTable over its keyed set) and
// the flat main dictionary made from the same entries (CFlatDictionaryFile
// with the flat record store). An exact lookup finds a key and decodes its
// entry; a neighbour step moves to the next entry in key order and decodes
// it. Keys are asked in one fixed random order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "base/files/FileRoles.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "storage/keyed/CtreeKeyedFile.h"

namespace dictionary_table_bench {

// Has to be a multiple of kWritesPerLock: 100,000 / 5,000 gives 20 full batches. With a remainder,
// the last batch in MakeKeyed would never reach its UnlockFile. Both opened dictionaries must also
// report exactly this count.
constexpr int kEntryCount = 100000;
constexpr int kWritesPerLock = 5000;
constexpr int32_t kLanguage = kLanguageGerman;
constexpr int32_t kOtherLanguage = kLanguageEnglish;

// Headwords of 3 to 18 letters and a serial number, so every key is unique.
std::vector<std::string> MakeHeadwords() {
  // The fixed seed gives the same headwords on every run with the same standard library, so
  // timings of separate runs can be compared.
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<int> length(3, 18);
  std::vector<std::string> headwords;
  headwords.reserve(kEntryCount);
  for (int i = 0; i < kEntryCount; ++i) {
    // The capital counts towards the length, which is why the loop below starts at 1: a length of
    // 3 gives one capital and two small letters.
    std::string text(1, static_cast<char>(letter(random) - 'a' + 'A'));
    const int count = length(random);
    for (int j = 1; j < count; ++j) text += static_cast<char>(letter(random));
    // The letters hold no digits, so the digits at the end are exactly i, and two words with the
    // same letters still differ.
    headwords.push_back(text + std::to_string(i));
  }
  return headwords;
}

// Starts from the entry the given store hands out and clears its readings, so the noun reading
// appended here is the only one. Both dictionaries are filled through this function, which keeps
// their contents equal.
CEntryWordHandle MakeEntry(CDictRecordStore& maker, const std::string& headword) {
  CEntryWordHandle word;
  maker.GetEntry(word);
  word.ClearReadings();
  const std::string translation = "the translation of " + headword;
  word.AppendReading(MakeEntryInfoExHandle(headword.c_str(), kPosNoun, 0, GetZeroFeatureVector(),
                                           CAttributeSet(), translation.c_str(), "", ""));
  return word;
}

// Both dictionaries, made once in a scratch directory that goes when the
// program ends.
class CBenchDictionaries {
 public:
  // Each failed step returns early and leaves ready_ false. The order matters: the data manager is
  // initialised before the keyed files are made, and both sets of files are complete before they
  // are opened for reading.
  CBenchDictionaries() {
    std::error_code error;
    // The random suffix keeps runs at the same time out of each other's directory.
    directory_ = std::filesystem::temp_directory_path(error) /
                 ("wb-dictbench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(directory_, error);
    if (error || dm_.Initialise(30, 1000, 4) != kDmOk) return;
    const std::vector<std::string> headwords = MakeHeadwords();
    const std::string base = (directory_ / "GEGEN").string();
    if (!MakeKeyed(base, headwords) || !MakeFlat(base + ".IDD", headwords)) return;
    table_ = std::make_unique<CCtreeDictTable>(kLanguage, kOtherLanguage, base.c_str(),
                                               kCtreeDictOpen, "", dm_);
    // A lost or merged entry would show here as a wrong count, and the two sides would no longer
    // be measured on the same data.
    if (table_->TakeStatus() != 0 || table_->GetEntryCount() != kEntryCount) return;
    flat_ = std::make_unique<CFlatDictionaryFile>((base + ".IDD").c_str(), &flatStore_,
                                                  kFlatEntryRecords);
    if (flat_->TakeStatus() != 0 || flat_->GetEntryCount() != kEntryCount) return;
    for (const std::string& headword : headwords) {
      // The same key function orders the flat file in MakeFlat, so these keys match the stored
      // ones.
      keys_.push_back(MakeDictionaryKey(headword.c_str(), kLanguage));
    }
    // Shuffled once, with a fixed seed: both lookup benchmarks ask in the same order, and that
    // order does not simply follow the files.
    std::shuffle(keys_.begin(), keys_.end(), std::mt19937(7u));
    ready_ = true;
  }
  // Both dictionaries are closed before their directory is removed. The error code overload keeps
  // a failed removal from throwing out of the destructor.
  ~CBenchDictionaries() {
    table_.reset();
    flat_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  CBenchDictionaries(const CBenchDictionaries&) = delete;
  CBenchDictionaries& operator=(const CBenchDictionaries&) = delete;

  bool IsReady() const { return ready_; }
  // Valid only when IsReady() is true; before that the pointer may be null. The same holds for
  // Flat().
  CCtreeDictTable& Table() { return *table_; }
  CFlatDictionaryFile& Flat() { return *flat_; }
  CDict700RecordStore& FlatStore() { return flatStore_; }
  const std::vector<CRefString>& Keys() const { return keys_; }

 private:
  // The keyed set as the table creates it, filled through its keyed file
  // in batches, each under one file lock (one transaction).
  bool MakeKeyed(const std::string& base, const std::vector<std::string>& headwords) {
    {
      // The inner block ends the creating table before the keyed file below opens the same files.
      CCtreeDictTable created(kLanguage, kOtherLanguage, base.c_str(), kCtreeDictCreate, "", dm_);
      if (created.TakeStatus() != 0) return false;
    }
    // Declared before the file, which is given its address, so the store is destroyed after it.
    CDictRecordStore store(kLanguage, kOtherLanguage);
    CCtreeKeyedFile file(dm_, (base + ".CDS").c_str(), (base + ".CDD").c_str(),
                         (base + ".CDI").c_str(), &store);
    if (!file.IsOpen()) return false;
    for (int i = 0; i < kEntryCount; ++i) {
      // Locks at 0, 5,000, 10,000 and so on; the matching unlocks come after 4,999, 9,999 and
      // finally 99,999.
      if (i % kWritesPerLock == 0 && !file.LockFile()) return false;
      // The record passes through the store: SetEntry must come before WriteRecord, which takes no
      // entry of its own.
      store.SetEntry(MakeEntry(store, headwords[i]));
      file.WriteRecord();
      if (file.TakeStatus() != 0) return false;
      if (i % kWritesPerLock == kWritesPerLock - 1) file.UnlockFile();
    }
    // Asked once more, since the last unlock comes after the last check in the loop.
    return file.TakeStatus() == 0;
  }

  // The flat file of the same entries, in key order.
  bool MakeFlat(const std::string& name, const std::vector<std::string>& headwords) {
    // Holds pointers into headwords rather than copies, so that vector must not change while this
    // one is in use.
    std::vector<std::pair<std::string, const std::string*>> sorted;
    for (const std::string& headword : headwords) {
      const CRefString key = MakeDictionaryKey(headword.c_str(), kLanguage);
      sorted.emplace_back(std::string(key.GetText(), key.GetLength()), &headword);
    }
    std::sort(sorted.begin(), sorted.end());
    CFlatDictionaryWriter writer(kFlatEntryRecords);
    CDict700RecordStore store(kLanguage, kOtherLanguage);
    for (const auto& [key, headword] : sorted) {
      if (!writer.AddEntry(store, MakeEntry(store, *headword))) return false;
    }
    return writer.Write(kRoleAsGiven, name.c_str());
  }

  std::filesystem::path directory_;
  CDataManager dm_;
  std::unique_ptr<CCtreeDictTable> table_;
  // Declared before flat_, which is given its address, so it also outlives it. ReadEntry, ReadAt
  // and ReadNext leave their record here for GetEntry to decode.
  CDict700RecordStore flatStore_{kLanguage, kOtherLanguage};
  std::unique_ptr<CFlatDictionaryFile> flat_;
  std::vector<CRefString> keys_;
  bool ready_ = false;
};

// Built on the first call, which each benchmark makes before its timed loop. Repeated runs of a
// benchmark reuse the same dictionaries.
CBenchDictionaries& Dictionaries() {
  static CBenchDictionaries dictionaries;
  return dictionaries;
}

void BM_ExactLookupKeyed(benchmark::State& state) {
  CBenchDictionaries& dictionaries = Dictionaries();
  if (!dictionaries.IsReady()) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  const std::vector<CRefString>& keys = dictionaries.Keys();
  CEntryWordHandle entry;
  size_t next = 0;
  for (auto _ : state) {
    if (!dictionaries.Table().FindEntry(keys[next], entry)) {
      state.SkipWithError("a stored key was not found");
      return;
    }
    // Wraps to the first key after the last: with 100,000 keys, 99,999 is followed by 0.
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ExactLookupFlat(benchmark::State& state) {
  CBenchDictionaries& dictionaries = Dictionaries();
  if (!dictionaries.IsReady()) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  const std::vector<CRefString>& keys = dictionaries.Keys();
  CEntryWordHandle entry;
  size_t next = 0;
  for (auto _ : state) {
    if (!dictionaries.Flat().ReadEntry(keys[next])) {
      state.SkipWithError("a stored key was not read");
      return;
    }
    // FindEntry fills the entry in one call; here decoding is a second call, kept inside the timed
    // loop so that both benchmarks cover the same work.
    dictionaries.FlatStore().GetEntry(entry);
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_NeighbourStepKeyed(benchmark::State& state) {
  CBenchDictionaries& dictionaries = Dictionaries();
  if (!dictionaries.IsReady()) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  CCtreeDictTable& table = dictionaries.Table();
  CEntryWordHandle entry;
  // Positions the table before timing starts, so the loop measures steps alone.
  if (!table.SeekEntry("", entry)) {
    state.SkipWithError("the first entry was not read");
    return;
  }
  for (auto _ : state) {
    if (!table.NextEntry(entry)) {
      // At the end: start again from the first entry.
      state.PauseTiming();
      // Reached about once in 100,000 steps. The failed NextEntry is timed, the new seek is not,
      // and the iteration still counts as one item.
      const bool again = table.SeekEntry("", entry);
      state.ResumeTiming();
      if (!again) {
        state.SkipWithError("the walk could not start again");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_NeighbourStepFlat(benchmark::State& state) {
  CBenchDictionaries& dictionaries = Dictionaries();
  if (!dictionaries.IsReady()) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  CFlatDictionaryFile& flat = dictionaries.Flat();
  CEntryWordHandle entry;
  // The caller keeps the place in the walk; ReadNext moves it on.
  SFlatPosition position;
  if (!flat.ReadAt(position)) {
    state.SkipWithError("the first entry was not read");
    return;
  }
  for (auto _ : state) {
    if (!flat.ReadNext(position)) {
      state.PauseTiming();
      // A fresh position leads ReadAt back to the first entry, as before the loop.
      position = SFlatPosition();
      const bool again = flat.ReadAt(position);
      state.ResumeTiming();
      if (!again) {
        state.SkipWithError("the walk could not start again");
        return;
      }
    }
    // Also runs after a restart, so every completed iteration decodes one entry within the timing.
    dictionaries.FlatStore().GetEntry(entry);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ExactLookupKeyed);
BENCHMARK(BM_ExactLookupFlat);
BENCHMARK(BM_NeighbourStepKeyed);
BENCHMARK(BM_NeighbourStepFlat);

}  // namespace dictionary_table_bench
