// Lookups and writes through the keyed-file backend (CCtreeKeyedFile) over
// a set of the benchmark entries (BenchEntries.h) in a superfile, the way a
// keyed-file dictionary makes them: exact finds, exact finds with the record
// read and decoded under the file lock, next-key steps, and replacing the
// record of a key (committed to disk). DataManagerBench.cpp measures plain
// LMDB on the same entries.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "BenchEntries.h"
#include "storage/keyed/CtreeKeyedFile.h"

namespace keyed_file_bench {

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
    directory_ = BenchScratchDirectory("wb-kfbench-");
    if (directory_.empty() || dm_.Initialise(30, 1000, 4) != kDmOk) return;
    const std::string base = directory_ + "/bench";
    const CRefString super((base + ".CDS").c_str());
    const CRefString data((base + ".CDD").c_str());
    const CRefString index((base + ".CDI").c_str());
    file_ = std::make_unique<CCtreeKeyedFile>(dm_, super, data, index, &codec_);
    file_->TakeStatus();
    if (!file_->Create(super, data, index, false)) return;
    const std::vector<SBenchEntry>& stored = BenchEntries().stored;
    // Written in batches under one file lock each, so that each batch is one
    // transaction.
    for (size_t i = 0; i < stored.size(); ++i) {
      if (i % kWritesPerLock == 0 && !file_->LockFile()) return;
      codec_.SetKey(stored[i].text.c_str());
      codec_.value = CRefString::FromBytes(stored[i].record.data(),
                                           static_cast<uint32_t>(stored[i].record.size()));
      file_->WriteRecord();
      if (file_->TakeStatus() != 0) return;
      if (i % kWritesPerLock == kWritesPerLock - 1) file_->UnlockFile();
    }
    if (file_->TakeStatus() != 0 || file_->GetRecordCount() != kBenchKeyCount) return;
    ready_ = true;
  }
  ~CBenchKeyedSet() {
    file_.reset();
    RemoveBenchScratchDirectory(directory_);
  }
  CBenchKeyedSet(const CBenchKeyedSet&) = delete;
  CBenchKeyedSet& operator=(const CBenchKeyedSet&) = delete;

  bool IsReady() const { return ready_; }
  CCtreeKeyedFile& File() { return *file_; }
  CBenchCodec& Codec() { return codec_; }

 private:
  std::string directory_;
  CDataManager dm_;
  CBenchCodec codec_;
  std::unique_ptr<CCtreeKeyedFile> file_;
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
  CBenchAsked asked;
  for (auto _ : state) {
    file.FindExact(asked.Next().text.c_str());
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
  CBenchAsked asked;
  for (auto _ : state) {
    // A dictionary lookup: under the file lock, find and read.
    file.LockFile();
    file.FindExact(asked.Next().text.c_str());
    file.ReadCurrent();
    file.UnlockFile();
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

void BM_KeyedReplace(benchmark::State& state) {
  CBenchKeyedSet& set = Set();
  if (!set.IsReady()) {
    state.SkipWithError("the set could not be made");
    return;
  }
  CCtreeKeyedFile& file = set.File();
  CBenchCodec& codec = set.Codec();
  CBenchAsked asked;
  uint32_t round = 0;
  for (auto _ : state) {
    // A new record for a stored key, as an editor writes it: the record of
    // the same length goes in, the old one goes.
    const SBenchEntry& entry = asked.Next();
    std::string record = entry.record;
    record[record.size() - 1] = static_cast<char>('0' + round++ % 10);
    codec.SetKey(entry.text.c_str());
    codec.value = CRefString::FromBytes(record.data(), static_cast<uint32_t>(record.size()));
    file.WriteRecord();
    if (file.TakeStatus() != 0) state.SkipWithError("a record was not replaced");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyedReplace)->UseRealTime();

}  // namespace keyed_file_bench
