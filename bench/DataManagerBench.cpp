// Lookups in the keyed data manager: exact-key searches and next-key steps
// over an index of 100,000 keys kept in a superfile, the way the keyed-file
// dictionaries use it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "storage/keyed/DataManager.h"

namespace {

constexpr int kKeyCount = 100000;
constexpr uint32_t kKeyLength = 40;

// A set of 100,000 keyed records in a scratch directory, made once and
// removed when the program ends.
class CBenchSet {
 public:
  CBenchSet() {
    std::error_code error;
    directory_ = std::filesystem::temp_directory_path(error) /
                 ("wb-dmbench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(directory_, error);
    if (error || dm_.Initialise(30, 1000, 4) != kDmOk) return;
    const std::string super = (directory_ / "bench.sup").string();
    if (dm_.CreateDataFile(0, super.c_str(), 0, 0, kDmCreateSuperfileMode) != kDmOk ||
        dm_.CreateDataFile(1, (super + "!bench.dat").c_str(), 0, 0, kDmCreateDataMode) != kDmOk ||
        dm_.CreateIndexFile(2, (super + "!bench.idx").c_str(), kKeyLength, 0, 0, 0, 0,
                            kDmCreateIndexMode) != kDmOk) {
      return;
    }
    std::mt19937 random(20240601u);
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::uniform_int_distribution<int> length(3, 18);
    // Written in batches under the file lock, as one transaction each.
    for (int i = 0; i < kKeyCount; ++i) {
      if (i % 5000 == 0 && dm_.LockFile(0, 1) != kDmOk) return;
      std::string key;
      const int count = length(random);
      for (int j = 0; j < count; ++j) key += static_cast<char>(letter(random));
      key += std::to_string(i);  // unique
      const std::string record = "record of " + key;
      const uint32_t address = dm_.NewRecordSpace(1, static_cast<uint32_t>(record.size()));
      if (address == 0 ||
          dm_.WriteRecord(1, address, record.data(), static_cast<uint32_t>(record.size())) != 0 ||
          dm_.AddKey(2, key.data(), static_cast<uint32_t>(key.size()), address, 0) != 0) {
        return;
      }
      keys_.push_back(key);
      if (i % 5000 == 4999 && dm_.UnlockFile(0, 1) != kDmOk) return;
    }
    std::shuffle(keys_.begin(), keys_.end(), random);
    ready_ = true;
  }
  ~CBenchSet() {
    dm_.CloseFile(0, 0);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  CBenchSet(const CBenchSet&) = delete;
  CBenchSet& operator=(const CBenchSet&) = delete;

  bool IsReady() const { return ready_; }
  CDataManager& Dm() { return dm_; }
  const std::vector<std::string>& Keys() const { return keys_; }

 private:
  std::filesystem::path directory_;
  CDataManager dm_;
  std::vector<std::string> keys_;
  bool ready_ = false;
};

CBenchSet& Set() {
  static CBenchSet set;
  return set;
}

void BM_FindEqualKey(benchmark::State& state) {
  CBenchSet& set = Set();
  if (!set.IsReady()) {
    state.SkipWithError("the set could not be made");
    return;
  }
  CDataManager& dm = set.Dm();
  const std::vector<std::string>& keys = set.Keys();
  char found[kKeyLength];
  size_t next = 0;
  for (auto _ : state) {
    const std::string& key = keys[next];
    next = next + 1 == keys.size() ? 0 : next + 1;
    const uint32_t address =
        dm.FindEqualKey(2, key.data(), static_cast<uint32_t>(key.size()), found, kKeyLength);
    if (address == 0) state.SkipWithError("a stored key was not found");
    benchmark::DoNotOptimize(address);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindEqualKey);

void BM_FindEqualKeyAndReadRecord(benchmark::State& state) {
  CBenchSet& set = Set();
  if (!set.IsReady()) {
    state.SkipWithError("the set could not be made");
    return;
  }
  CDataManager& dm = set.Dm();
  const std::vector<std::string>& keys = set.Keys();
  char found[kKeyLength];
  char record[128];
  size_t next = 0;
  for (auto _ : state) {
    const std::string& key = keys[next];
    next = next + 1 == keys.size() ? 0 : next + 1;
    // What a dictionary lookup asks of the data manager.
    benchmark::DoNotOptimize(dm.KeyCount(2));
    const uint32_t address =
        dm.FindEqualKey(2, key.data(), static_cast<uint32_t>(key.size()), found, kKeyLength);
    const uint32_t length = dm.RecordLength(1, address);
    if (address == 0 || dm.ReadRecord(1, address, record, length + 1) != kDmOk) {
      state.SkipWithError("a stored record was not read");
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindEqualKeyAndReadRecord);

void BM_NextKeyStep(benchmark::State& state) {
  CBenchSet& set = Set();
  if (!set.IsReady()) {
    state.SkipWithError("the set could not be made");
    return;
  }
  CDataManager& dm = set.Dm();
  char found[kKeyLength];
  dm.FindFirstKey(2, found, kKeyLength);
  for (auto _ : state) {
    uint32_t address = dm.FindFirstKeyAbove(2, found, kKeyLength, found, kKeyLength);
    if (address == 0) address = dm.FindFirstKey(2, found, kKeyLength);  // wrap at the end
    benchmark::DoNotOptimize(address);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextKeyStep);

}  // namespace
