// Lookups in a flat main dictionary made from the benchmark entries
// (BenchEntries.h), the same 100,000 keys and records the keyed benchmarks
// store, so the figures stand side by side with KeyedFileBench.cpp: exact
// finds, exact finds with the record read into a store, the next key of a
// text, and steps to the neighbouring entry (key only, and with the record
// decoded). The file is written once to a scratch directory and mapped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchEntries.h"
#include "base/files/FileRoles.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/flat/FlatDictionaryWriter.h"

namespace flat_dictionary_bench {

// A store whose value is the record's bytes as a text.
class CBenchRecordStore : public CRecordCodec {
 public:
  uint8_t* GetBuffer() override { return RecordBuffer(); }
  void Clear() override { value.SetNull(); }
  void SetKey(const CRefString& key) override { key_ = key; }
  bool Decode(uint32_t recordLength) override {
    value = CRefString::FromBytes(reinterpret_cast<const char*>(RecordBuffer()), recordLength);
    return !HasFailed();
  }

  CRefString value;

 private:
  CRefString key_;
};

class CBenchFlatFile {
 public:
  CBenchFlatFile() {
    directory_ = BenchScratchDirectory("wb-flatbench-");
    if (directory_.empty()) return;
    const std::vector<SBenchEntry>& stored = BenchEntries().stored;
    std::vector<uint32_t> order(stored.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&stored](uint32_t a, uint32_t b) { return stored[a].text < stored[b].text; });
    CFlatDictionaryWriter writer(kFlatEntryRecords);
    for (const uint32_t i : order) {
      const std::string record = stored[i].record + std::string(1, '\0');
      if (!writer.Add(stored[i].text.c_str(), reinterpret_cast<const uint8_t*>(record.data()),
                      static_cast<uint32_t>(record.size()))) {
        return;
      }
    }
    const CRefString name((directory_ + "/BENCH.IDD").c_str());
    if (!writer.Write(kRoleAsGiven, name)) return;
    file_ = std::make_unique<CFlatDictionaryFile>(name, &store_, kFlatEntryRecords);
    for (const uint32_t place : BenchEntries().asked) {
      asked_.push_back(CRefString(stored[place].text.c_str()));
    }
    ready_ = file_->IsOpen() && file_->GetEntryCount() == stored.size();
  }
  ~CBenchFlatFile() {
    file_.reset();
    RemoveBenchScratchDirectory(directory_);
  }
  CBenchFlatFile(const CBenchFlatFile&) = delete;
  CBenchFlatFile& operator=(const CBenchFlatFile&) = delete;

  bool IsReady() const { return ready_; }
  CFlatDictionaryFile& File() { return *file_; }
  CBenchRecordStore& Store() { return store_; }
  // The keys in the benchmarks' asking order, made before timing starts.
  const std::vector<CRefString>& Asked() const { return asked_; }

 private:
  std::string directory_;
  CBenchRecordStore store_;
  std::unique_ptr<CFlatDictionaryFile> file_;
  std::vector<CRefString> asked_;
  bool ready_ = false;
};

CBenchFlatFile& Flat() {
  static CBenchFlatFile flat;
  return flat;
}

// Takes the asked keys in turn, round and round.
class CAskedKeys {
 public:
  explicit CAskedKeys(const std::vector<CRefString>& keys) : keys_(keys) {}
  const CRefString& Next() {
    const CRefString& key = keys_[next_];
    next_ = next_ + 1 == keys_.size() ? 0 : next_ + 1;
    return key;
  }

 private:
  const std::vector<CRefString>& keys_;
  size_t next_ = 0;
};

void BM_FlatFindExact(benchmark::State& state) {
  CBenchFlatFile& flat = Flat();
  if (!flat.IsReady()) {
    state.SkipWithError("the flat file could not be made");
    return;
  }
  CFlatDictionaryFile& file = flat.File();
  CAskedKeys asked(flat.Asked());
  for (auto _ : state) {
    if (!file.FindExact(asked.Next())) state.SkipWithError("a stored key was not found");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlatFindExact);

void BM_FlatFindExactAndRead(benchmark::State& state) {
  CBenchFlatFile& flat = Flat();
  if (!flat.IsReady()) {
    state.SkipWithError("the flat file could not be made");
    return;
  }
  CFlatDictionaryFile& file = flat.File();
  CAskedKeys asked(flat.Asked());
  for (auto _ : state) {
    if (!file.ReadEntry(asked.Next())) state.SkipWithError("a stored record was not read");
    benchmark::DoNotOptimize(flat.Store().value.GetText());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlatFindExactAndRead);

void BM_FlatFindNextKey(benchmark::State& state) {
  CBenchFlatFile& flat = Flat();
  if (!flat.IsReady()) {
    state.SkipWithError("the flat file could not be made");
    return;
  }
  CFlatDictionaryFile& file = flat.File();
  CAskedKeys asked(flat.Asked());
  for (auto _ : state) {
    const CRefString next = file.FindNextKey(asked.Next());
    benchmark::DoNotOptimize(next.GetText());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlatFindNextKey);

// The neighbour step of a headword list: the next entry's key.
void BM_FlatStepKey(benchmark::State& state) {
  CBenchFlatFile& flat = Flat();
  if (!flat.IsReady()) {
    state.SkipWithError("the flat file could not be made");
    return;
  }
  CFlatDictionaryFile& file = flat.File();
  const uint32_t count = file.GetEntryCount();
  uint32_t ordinal = 0;
  for (auto _ : state) {
    const CRefString key = file.GetKeyAt(ordinal);
    benchmark::DoNotOptimize(key.GetText());
    ordinal = ordinal + 1 == count ? 0 : ordinal + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlatStepKey);

// The neighbour step of a cursor: the next entry with its record decoded
// into the store.
void BM_FlatReadNext(benchmark::State& state) {
  CBenchFlatFile& flat = Flat();
  if (!flat.IsReady()) {
    state.SkipWithError("the flat file could not be made");
    return;
  }
  CFlatDictionaryFile& file = flat.File();
  SFlatPosition position;
  if (!file.ReadAt(position)) state.SkipWithError("the first entry was not read");
  for (auto _ : state) {
    if (!file.ReadNext(position)) {
      position = SFlatPosition{};  // wrap at the end
      if (!file.ReadAt(position)) state.SkipWithError("the first entry was not read");
    }
    benchmark::DoNotOptimize(flat.Store().value.GetText());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlatReadNext);

}  // namespace flat_dictionary_bench
