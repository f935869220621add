// Lookups through the keyed-file backend (CCtreeKeyedFile) over a set of
// 100,000 keys in a superfile, the way a keyed-file dictionary makes them:
// exact finds, exact finds with the record read and decoded, and next-key
// steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "storage/keyed/CtreeKeyedFile.h"

namespace {

constexpr int kKeyCount = 100000;
constexpr int kWritesPerLock = 5000;

// A codec whose value is one text, stored as its bytes.
class CBenchCodec : public CRecordCodec {
 public:
  uint8_t* GetBuffer() override { return RecordBuffer(); }
  uint32_t GetRecordLength() const override { return length_; }
  void Clear() override { value.SetNull(); }
  void MakeKey(CRefString& key) override { key = key_; }
  void SetKey(const CRefString& key) override { key_ = key; }
  bool Decode(uint32_t recordLength) override {
    value = CRefString::FromBytes(reinterpret_cast<const char*>(RecordBuffer()), recordLength);
    return !HasFailed();
  }
  bool Encode() override {
    length_ = 0;
    if (!ReserveForEncode(value.GetLength())) return false;
    std::memcpy(RecordBuffer(), value.GetText(), value.GetLength());
    length_ = value.GetLength();
    return true;
  }

  CRefString value;

 private:
  CRefString key_;
  uint32_t length_ = 0;
};

// The set, made once in a scratch directory and removed when the program
// ends.
class CBenchKeyedSet {
 public:
  CBenchKeyedSet() {
    std::error_code error;
    directory_ = std::filesystem::temp_directory_path(error) /
                 ("wb-kfbench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(directory_, error);
    if (error || dm_.Initialise(30, 1000, 4) != kDmOk) return;
    const std::string base = (directory_ / "bench").string();
    const CRefString super((base + ".CDS").c_str());
    const CRefString data((base + ".CDD").c_str());
    const CRefString index((base + ".CDI").c_str());
    file_ = std::make_unique<CCtreeKeyedFile>(dm_, super, data, index, &codec_);
    file_->TakeStatus();
    if (!file_->Create(super, data, index, false)) return;
    std::mt19937 random(20240601u);
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::uniform_int_distribution<int> length(3, 18);
    // Written in batches under one file lock each, so that each batch is one
    // transaction.
    for (int i = 0; i < kKeyCount; ++i) {
      if (i % kWritesPerLock == 0 && !file_->LockFile()) return;
      std::string key;
      const int count = length(random);
      for (int j = 0; j < count; ++j) key += static_cast<char>(letter(random));
      key += std::to_string(i);  // unique
      codec_.SetKey(key.c_str());
      codec_.value = ("record of " + key).c_str();
      file_->WriteRecord();
      if (file_->TakeStatus() != 0) return;
      keys_.push_back(key);
      if (i % kWritesPerLock == kWritesPerLock - 1) file_->UnlockFile();
    }
    if (file_->TakeStatus() != 0 || file_->GetRecordCount() != kKeyCount) return;
    std::shuffle(keys_.begin(), keys_.end(), random);
    ready_ = true;
  }
  ~CBenchKeyedSet() {
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  CBenchKeyedSet(const CBenchKeyedSet&) = delete;
  CBenchKeyedSet& operator=(const CBenchKeyedSet&) = delete;

  bool IsReady() const { return ready_; }
  CCtreeKeyedFile& File() { return *file_; }
  CBenchCodec& Codec() { return codec_; }
  const std::vector<std::string>& Keys() const { return keys_; }

 private:
  std::filesystem::path directory_;
  CDataManager dm_;
  CBenchCodec codec_;
  std::unique_ptr<CCtreeKeyedFile> file_;
  std::vector<std::string> keys_;
  bool ready_ = false;
};

CBenchKeyedSet& Set() {
  static CBenchKeyedSet set;
  return set;
}

void BM_KeyedFindExact(benchmark::State& state) {
  CBenchKeyedSet& set = Set();
  if (!set.IsReady()) {
    state.SkipWithError("the set could not be made");
    return;
  }
  CCtreeKeyedFile& file = set.File();
  const std::vector<std::string>& keys = set.Keys();
  size_t next = 0;
  for (auto _ : state) {
    file.FindExact(keys[next].c_str());
    next = next + 1 == keys.size() ? 0 : next + 1;
    if (file.TakeStatus() != 0) state.SkipWithError("a stored key was not found");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyedFindExact);

void BM_KeyedFindExactAndRead(benchmark::State& state) {
  CBenchKeyedSet& set = Set();
  if (!set.IsReady()) {
    state.SkipWithError("the set could not be made");
    return;
  }
  CCtreeKeyedFile& file = set.File();
  const std::vector<std::string>& keys = set.Keys();
  size_t next = 0;
  for (auto _ : state) {
    // A dictionary lookup: under the file lock, find and read.
    file.LockFile();
    file.FindExact(keys[next].c_str());
    file.ReadCurrent();
    file.UnlockFile();
    next = next + 1 == keys.size() ? 0 : next + 1;
    if (file.TakeStatus() != 0) state.SkipWithError("a stored record was not read");
    benchmark::DoNotOptimize(set.Codec().value.GetText());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyedFindExactAndRead);

void BM_KeyedFindNext(benchmark::State& state) {
  CBenchKeyedSet& set = Set();
  if (!set.IsReady()) {
    state.SkipWithError("the set could not be made");
    return;
  }
  CCtreeKeyedFile& file = set.File();
  file.FindFirst();
  for (auto _ : state) {
    file.FindNext();
    if (file.TakeStatus() != 0) file.FindFirst();  // wrap at the end
    benchmark::DoNotOptimize(file.GetCurrentPosition());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyedFindNext);

}  // namespace
