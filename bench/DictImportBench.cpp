// Look-ups in the largest main dictionary of the demo installation (the
// build's demo folder, beside this program's folder): exact finds of keys
// spread over the whole file with the entry decoded, and finds of keys it
// does not hold. Skipped with a message while the installation is not
// built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/strings/RefString.h"
#include "model/grammar/LanguageTable.h"
#include "platform/Environment.h"
#include "platform/Path.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/FlatDictTable.h"

namespace dict_import_bench {

// Every letter is tried as source and as target: 6 x 6 = 36 pairs, of which the 6 with equal
// letters are dropped.
constexpr char kLetters[] = "ESGFIP";
// Sets the stride through the file and is no upper limit: 25,000 entries give a step of 2 and up
// to 12,500 keys.
constexpr uint32_t kSampledKeys = 10000;

// The constructor does all the work and returns early on failure. Keys are collected last, so a
// non-empty key list proves that a file was found, opened and read.
class CLargestDictionary {
 public:
  CLargestDictionary() {
    const std::filesystem::path program(PlatformModulePath());
    const std::filesystem::path demo = program.parent_path().parent_path() / "demo";
    uintmax_t largest = 0;
    for (const char s : std::string(kLetters)) {
      for (const char t : std::string(kLetters)) {
        std::error_code error;
        const std::string letters{s, t};
        // On failure file_size returns the largest uintmax_t, which would beat every real file, so
        // the error has to be tested before the size is used. Empty files lose as well, because
        // largest starts at 0.
        const uintmax_t size = std::filesystem::file_size(demo / (letters + "GEN.IDD"), error);
        if (s == t || error || size <= largest) continue;
        largest = size;
        letters_ = letters;
      }
    }
    if (letters_.empty()) return;
    const std::string directory = FromNativePath(demo.string() + "/");
    source_ = LanguageIdFromLetter(letters_[0]);
    target_ = LanguageIdFromLetter(letters_[1]);
    table_ = std::make_unique<CDict700Table>(source_, target_,
                                             CRefString((directory + letters_ + "GEN").c_str()));
    if (table_->TakeStatus() != 0 || table_->GetEntryCount() == 0) return;
    const auto count = static_cast<uint32_t>(table_->GetEntryCount());
    // The lower bound of 1 matters below 10,000 entries, where the division gives 0 and the loop
    // would not advance.
    const uint32_t step = std::max(1u, count / kSampledKeys);
    for (uint32_t position = 0; position < count; position += step) {
      const CRefString key = table_->GetKeyAtPosition(static_cast<int32_t>(position));
      if (!key.IsEmpty()) keys_.push_back(key);
    }
    // Keys were collected in file order; shuffling makes successive finds jump about the file. The
    // fixed seed repeats the same order from run to run.
    std::shuffle(keys_.begin(), keys_.end(), std::mt19937(7));
    // Built after the shuffle, so both lists have the same length and order, and each missing key
    // sorts close to a held one.
    for (const CRefString& key : keys_) missing_.push_back(CRefString::ConcatText(key, "QQX"));
  }
  ~CLargestDictionary() = default;
  CLargestDictionary(const CLargestDictionary&) = delete;
  CLargestDictionary& operator=(const CLargestDictionary&) = delete;

  bool IsReady() const { return !keys_.empty(); }
  // The pointer is null when no dictionary was found, so call this after IsReady has returned
  // true.
  CDict700Table& Table() { return *table_; }
  CEntryWordHandle NewWord() const { return NewEntryWord(source_, target_); }
  const std::vector<CRefString>& Keys() const { return keys_; }
  const std::vector<CRefString>& Missing() const { return missing_; }
  const std::string& Letters() const { return letters_; }

 private:
  std::string letters_;
  int32_t source_ = 0;
  int32_t target_ = 0;
  std::unique_ptr<CDict700Table> table_;
  std::vector<CRefString> keys_;
  std::vector<CRefString> missing_;
};

// Built once, on the first call. Both benchmarks make that call before their timed loops, so
// opening and sampling are not measured.
CLargestDictionary& Largest() {
  static CLargestDictionary dictionary;
  return dictionary;
}

// Needs a non-empty key list, since keys[next] is read unchecked. One entry handle is reused for
// all finds.
void RunFinds(benchmark::State& state, const std::vector<CRefString>& keys) {
  CLargestDictionary& dictionary = Largest();
  CEntryWordHandle entry = dictionary.NewWord();
  size_t next = 0;
  int64_t found = 0;
  for (auto _ : state) {
    found += dictionary.Table().FindEntry(keys[next], entry) ? 1 : 0;
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
  // The share of the keys found: 1 for the file's keys, 0 for the others.
  state.counters["found"] =
      state.iterations() != 0 ? static_cast<double>(found) / static_cast<double>(state.iterations())
                              : 0;
  state.SetLabel(dictionary.Letters() + "GEN.IDD, " +
                 std::to_string(dictionary.Table().GetEntryCount()) + " entries");
}

void BM_LargestMainDictionaryFindEntry(benchmark::State& state) {
  // The return is needed as well as the skip: RunFinds reads the table for its label even when its
  // loop does not run.
  if (!Largest().IsReady()) {
    state.SkipWithError("the demo installation's main dictionaries are not built");
    return;
  }
  RunFinds(state, Largest().Keys());
}
BENCHMARK(BM_LargestMainDictionaryFindEntry);

void BM_LargestMainDictionaryFindMissingKey(benchmark::State& state) {
  if (!Largest().IsReady()) {
    state.SkipWithError("the demo installation's main dictionaries are not built");
    return;
  }
  RunFinds(state, Largest().Missing());
}
BENCHMARK(BM_LargestMainDictionaryFindMissingKey);

}  // namespace dict_import_bench
