// The keyed data manager beside plain LMDB: exact lookups with and without
// the record, next-key steps, a lookup under the file lock, and replacing a
// record. Both sets hold the same 100,000 keys of 40 bytes (blank-padded)
// and records of 80 to 100 bytes at the same addresses, and both are asked
// in the same random order. The data manager's set is a superfile with a
// data and an index member, the way the keyed-file dictionaries keep it;
// the plain set is one LMDB file with a database of keys and one of
// records, read in a transaction kept open (or, where the benchmark says
// so, one per lookup).
#include <benchmark/benchmark.h>
#include <lmdb.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BenchEntries.h"
#include "base/strings/ByteCoding.h"
#include "storage/keyed/DataManager.h"

namespace data_manager_bench {

constexpr uint32_t kKeyLength = kBenchKeyLength;
// The entry count has to be a multiple of this, because the filling loop below unlocks at the last
// entry of a full batch: 100,000 entries make 20 batches, and entry 99,999 closes the last one.
constexpr int kWritesPerLock = 5000;
// The file numbers by which every data manager call below names the superfile and its two members.
constexpr int kSuperfile = 0;
constexpr int kData = 1;
constexpr int kIndex = 2;

using SEntry = SBenchEntry;
using CAsked = CBenchAsked;

const std::vector<SEntry>& Stored() { return BenchEntries().stored; }

// The data manager's set, made once and removed when the program ends.
class CBenchSet {
 public:
  // Each failure returns early and leaves ready_ false, which SetReady later turns into a skipped
  // benchmark instead of an abort of the whole program.
  CBenchSet() {
    directory_ = BenchScratchDirectory("wb-dmbench-");
    if (directory_.empty() || dm_.Initialise(30, 1000, 4) != kDmOk) return;
    const std::string super = directory_ + "/bench.sup";
    // The superfile comes first, since both members are named by its path, a '!' and their own
    // name.
    if (dm_.CreateDataFile(kSuperfile, super.c_str(), 0, 0, kDmCreateSuperfileMode) != kDmOk ||
        dm_.CreateDataFile(kData, (super + "!bench.dat").c_str(), 0, 0, kDmCreateDataMode) !=
            kDmOk ||
        dm_.CreateIndexFile(kIndex, (super + "!bench.idx").c_str(), kKeyLength, 0, 0, 0, 0,
                            kDmCreateIndexMode) != kDmOk) {
      return;
    }
    const std::vector<SEntry>& stored = Stored();
    // Written in batches under the file lock, as one transaction each.
    for (size_t i = 0; i < stored.size(); ++i) {
      if (i % kWritesPerLock == 0 && dm_.LockFile(0, kData) != kDmOk) return;
      const SEntry& entry = stored[i];
      const auto length = static_cast<uint32_t>(entry.record.size());
      const uint32_t address = dm_.NewRecordSpace(kData, length);
      // Addresses have to come out as 1, 2, 3 and so on: entry 0 at address 1, entry 99,999 at
      // 100,000. BM_ReplaceRecord computes an address from an entry's place by this rule, and the
      // plain set numbers its records the same way. Any other address ends the filling.
      if (address != i + 1 ||
          dm_.WriteRecord(kData, address, entry.record.data(), length) != kDmOk ||
          dm_.AddKey(kIndex, entry.key.data(), kKeyLength, address, 0) != kDmOk) {
        return;
      }
      if (i % kWritesPerLock == kWritesPerLock - 1 && dm_.UnlockFile(0, kData) != kDmOk) return;
    }
    ready_ = true;
  }
  // Runs after an incomplete filling as well, because a constructor that returns early has still
  // finished. The superfile is closed before its directory is removed.
  ~CBenchSet() {
    dm_.CloseFile(kSuperfile, 0);
    RemoveBenchScratchDirectory(directory_);
  }
  CBenchSet(const CBenchSet&) = delete;
  CBenchSet& operator=(const CBenchSet&) = delete;

  bool IsReady() const { return ready_; }
  CDataManager& Dm() { return dm_; }

 private:
  std::string directory_;
  CDataManager dm_;
  bool ready_ = false;
};

// The set is built at the first call, which SetReady makes before the timed loop, so the filling
// isn't measured. A run whose filter selects no data manager benchmark never builds it.
CBenchSet& Set() {
  static CBenchSet set;
  return set;
}

// The plain LMDB set, made once and removed when the program ends.
class CPlainSet {
 public:
  CPlainSet() {
    directory_ = BenchScratchDirectory("wb-lmdbbench-");
    if (directory_.empty() || mdb_env_create(&env_) != MDB_SUCCESS) return;
    // LMDB needs room for named databases declared before the environment is opened; two of the
    // four are used.
    mdb_env_set_maxdbs(env_, 4);
    // The map size is the upper limit of the file: 256 shifted by 20 bits is 268,435,456 bytes.
    // Puts fail once it is full, so a larger data set needs a larger map.
    mdb_env_set_mapsize(env_, size_t{256} << 20);
    const std::string path = directory_ + "/plain.mdb";
    // MDB_NOSUBDIR makes the path the data file itself and not a directory. MDB_NOTLS ties a
    // reader slot to its transaction object instead of to the thread.
    if (mdb_env_open(env_, path.c_str(), MDB_NOSUBDIR | MDB_NOTLS, 0644) != MDB_SUCCESS) return;
    const std::vector<SEntry>& stored = Stored();
    for (size_t i = 0; i < stored.size(); i += kWritesPerLock) {
      MDB_txn* txn = nullptr;
      if (mdb_txn_begin(env_, nullptr, 0, &txn) != MDB_SUCCESS) return;
      // Both databases are created in the first batch. Their handles become usable by later
      // transactions once this one commits, so they are opened once and kept.
      if (i == 0 && (mdb_dbi_open(txn, "keys", MDB_CREATE, &keys_) != MDB_SUCCESS ||
                     mdb_dbi_open(txn, "records", MDB_CREATE, &records_) != MDB_SUCCESS)) {
        mdb_txn_abort(txn);
        return;
      }
      for (size_t j = i; j < i + kWritesPerLock && j < stored.size(); ++j) {
        uint8_t address[4];
        // The same four bytes serve as the value under the text key and as the key of the record,
        // so a lookup can pass on what it found without decoding it.
        PutUInt32Unchecked(address, static_cast<uint32_t>(j + 1));
        // MDB_val has no const form; the put copies from these bytes and doesn't change them.
        MDB_val key{kKeyLength, const_cast<char*>(stored[j].key.data())};
        MDB_val addressValue{sizeof address, address};
        MDB_val record{stored[j].record.size(), const_cast<char*>(stored[j].record.data())};
        if (mdb_put(txn, keys_, &key, &addressValue, 0) != MDB_SUCCESS ||
            mdb_put(txn, records_, &addressValue, &record, 0) != MDB_SUCCESS) {
          mdb_txn_abort(txn);
          return;
        }
      }
      // A commit frees the transaction even when it fails, so there is nothing to abort here,
      // unlike after a failed put.
      if (mdb_txn_commit(txn) != MDB_SUCCESS) return;
    }
    ready_ = true;
  }
  ~CPlainSet() {
    // Closing comes before the removal, as the environment keeps the file mapped and open.
    if (env_ != nullptr) mdb_env_close(env_);
    RemoveBenchScratchDirectory(directory_);
  }
  CPlainSet(const CPlainSet&) = delete;
  CPlainSet& operator=(const CPlainSet&) = delete;

  bool IsReady() const { return ready_; }
  MDB_env* Env() const { return env_; }
  MDB_dbi Keys() const { return keys_; }
  MDB_dbi Records() const { return records_; }

 private:
  std::string directory_;
  MDB_env* env_ = nullptr;
  MDB_dbi keys_ = 0;
  MDB_dbi records_ = 0;
  bool ready_ = false;
};

CPlainSet& PlainSet() {
  static CPlainSet set;
  return set;
}

// Call this first in every benchmark that uses Set(), and return on false. It builds the set
// outside the timing and reports a failed build as a skipped run.
bool SetReady(benchmark::State& state) {
  if (Set().IsReady()) return true;
  state.SkipWithError("the data manager's set could not be made");
  return false;
}

bool PlainReady(benchmark::State& state) {
  if (PlainSet().IsReady()) return true;
  state.SkipWithError("the plain set could not be made");
  return false;
}

// A plain read transaction kept open for a whole benchmark.
class CPlainReader {
 public:
  // Needs a ready plain set, because the environment is used unchecked; callers test PlainReady
  // first.
  CPlainReader() { ok_ = mdb_txn_begin(PlainSet().Env(), nullptr, MDB_RDONLY, &txn_) == 0; }
  ~CPlainReader() {
    // A read transaction has nothing to commit, so aborting is its normal end. This also releases
    // one that was reset, as BM_PlainRenewedReadTransaction leaves it.
    if (ok_) mdb_txn_abort(txn_);
  }
  CPlainReader(const CPlainReader&) = delete;
  CPlainReader& operator=(const CPlainReader&) = delete;
  bool IsOk() const { return ok_; }
  MDB_txn* Txn() const { return txn_; }

 private:
  MDB_txn* txn_ = nullptr;
  bool ok_ = false;
};

// The plain lookup of the key and its record in one transaction: the
// record's bytes copied out, as a read does. False when something is missing.
bool PlainLookup(MDB_txn* txn, const SEntry& entry, char* record) {
  CPlainSet& plain = PlainSet();
  MDB_val key{kKeyLength, const_cast<char*>(entry.key.data())};
  MDB_val address;
  MDB_val bytes;
  if (mdb_get(txn, plain.Keys(), &key, &address) != MDB_SUCCESS ||
      mdb_get(txn, plain.Records(), &address, &bytes) != MDB_SUCCESS) {
    return false;
  }
  std::memcpy(record, bytes.mv_data, bytes.mv_size);
  return true;
}

// The data manager's lookup the way a dictionary asks it: the key count,
// the key, the record's length and the record.
bool DmLookup(CDataManager& dm, const SEntry& entry, char* record) {
  char found[kKeyLength];
  // The count isn't used; DoNotOptimize keeps the call, which is part of the cost being measured.
  benchmark::DoNotOptimize(dm.KeyCount(kIndex));
  const uint32_t address = dm.FindEqualKey(kIndex, entry.key.data(), kKeyLength, found, kKeyLength);
  const uint32_t length = dm.RecordLength(kData, address);
  // Address 0 means that the key was not found. The last argument is one more than the record's
  // length: 101 for a record of 100 bytes, still within the callers' 128.
  return address != 0 && dm.ReadRecord(kData, address, record, length + 1) == kDmOk;
}

// ---------------------------------------------------------------------------
// Exact lookups.

void BM_FindEqualKey(benchmark::State& state) {
  if (!SetReady(state)) return;
  CDataManager& dm = Set().Dm();
  CAsked asked;
  char found[kKeyLength];
  for (auto _ : state) {
    const SEntry& entry = asked.Next();
    const uint32_t address =
        dm.FindEqualKey(kIndex, entry.key.data(), kKeyLength, found, kKeyLength);
    if (address == 0) state.SkipWithError("a stored key was not found");
    benchmark::DoNotOptimize(address);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindEqualKey);

void BM_PlainGetKey(benchmark::State& state) {
  if (!PlainReady(state)) return;
  // Opened before the loop, so starting a transaction is not part of the measured time;
  // BM_PlainReadTransaction measures it.
  CPlainReader reader;
  CAsked asked;
  for (auto _ : state) {
    const SEntry& entry = asked.Next();
    MDB_val key{kKeyLength, const_cast<char*>(entry.key.data())};
    MDB_val value;
    if (mdb_get(reader.Txn(), PlainSet().Keys(), &key, &value) != MDB_SUCCESS) {
      state.SkipWithError("a stored key was not found");
    }
    // The value is just a pointer into the map; no bytes of it are copied here.
    benchmark::DoNotOptimize(value.mv_data);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainGetKey);

void BM_FindEqualKeyAndReadRecord(benchmark::State& state) {
  if (!SetReady(state)) return;
  CDataManager& dm = Set().Dm();
  CAsked asked;
  char record[128];
  for (auto _ : state) {
    if (!DmLookup(dm, asked.Next(), record)) state.SkipWithError("a stored record was not read");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindEqualKeyAndReadRecord);

void BM_PlainGetKeyAndRecord(benchmark::State& state) {
  if (!PlainReady(state)) return;
  CPlainReader reader;
  CAsked asked;
  char record[128];
  for (auto _ : state) {
    if (!PlainLookup(reader.Txn(), asked.Next(), record)) {
      state.SkipWithError("a stored record was not read");
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainGetKeyAndRecord);

// ---------------------------------------------------------------------------
// Next-key steps over the whole index.

void BM_NextKeyStep(benchmark::State& state) {
  if (!SetReady(state)) return;
  CDataManager& dm = Set().Dm();
  char found[kKeyLength];
  // Puts the first key into the buffer as the starting point of the walk.
  benchmark::DoNotOptimize(dm.FindFirstKey(kIndex, found, kKeyLength));
  for (auto _ : state) {
    // The buffer is both the key to pass and the place for the key found, so each step starts from
    // the result of the one before, without a cursor held here.
    uint32_t address = dm.FindFirstKeyAbove(kIndex, found, kKeyLength, found, kKeyLength);
    // With 100,000 keys, 99,999 steps lead from the first key to the last; the next one finds
    // nothing above and starts again.
    if (address == 0) address = dm.FindFirstKey(kIndex, found, kKeyLength);  // wrap at the end
    benchmark::DoNotOptimize(address);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextKeyStep);

// The plain step the data manager's has to match: a seek to the key just
// passed, then one step on.
void BM_PlainCursorReseek(benchmark::State& state) {
  if (!PlainReady(state)) return;
  CPlainReader reader;
  MDB_cursor* cursor = nullptr;
  if (mdb_cursor_open(reader.Txn(), PlainSet().Keys(), &cursor) != MDB_SUCCESS) return;
  char last[kKeyLength];
  MDB_val key;
  MDB_val value;
  mdb_cursor_get(cursor, &key, &value, MDB_FIRST);
  std::memcpy(last, key.mv_data, kKeyLength);
  for (auto _ : state) {
    // Set afresh for each step, because the cursor call points key at the bytes it found in the
    // map.
    key = MDB_val{kKeyLength, last};
    int result = mdb_cursor_get(cursor, &key, &value, MDB_SET_RANGE);
    // MDB_SET_RANGE stops at the first key not below the last one. If that is the last key itself,
    // one more step is needed; if it were gone, the cursor would already stand on its successor,
    // and stepping on would skip a key.
    if (result == MDB_SUCCESS && std::memcmp(key.mv_data, last, kKeyLength) == 0) {
      result = mdb_cursor_get(cursor, &key, &value, MDB_NEXT);
    }
    if (result != MDB_SUCCESS) mdb_cursor_get(cursor, &key, &value, MDB_FIRST);
    // Copied out, so that the next seek starts from a key of its own, as the data manager's step
    // does.
    std::memcpy(last, key.mv_data, kKeyLength);
    benchmark::DoNotOptimize(value.mv_data);
  }
  mdb_cursor_close(cursor);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainCursorReseek);

// The cursor keeps its place between steps, so no key is searched for. The difference from
// BM_PlainCursorReseek is the price of finding the place again.
void BM_PlainCursorStep(benchmark::State& state) {
  if (!PlainReady(state)) return;
  CPlainReader reader;
  MDB_cursor* cursor = nullptr;
  if (mdb_cursor_open(reader.Txn(), PlainSet().Keys(), &cursor) != MDB_SUCCESS) return;
  MDB_val key;
  MDB_val value;
  mdb_cursor_get(cursor, &key, &value, MDB_FIRST);
  for (auto _ : state) {
    if (mdb_cursor_get(cursor, &key, &value, MDB_NEXT) != MDB_SUCCESS) {
      mdb_cursor_get(cursor, &key, &value, MDB_FIRST);
    }
    benchmark::DoNotOptimize(value.mv_data);
  }
  mdb_cursor_close(cursor);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainCursorStep);

// ---------------------------------------------------------------------------
// A lookup under the file lock against a read transaction of its own.

void BM_LockFindReadUnlock(benchmark::State& state) {
  if (!SetReady(state)) return;
  CDataManager& dm = Set().Dm();
  CAsked asked;
  char record[128];
  for (auto _ : state) {
    // Lock, lookup and unlock all fall within the timing; BM_FindEqualKeyAndReadRecord does the
    // same lookup without the lock.
    const bool locked = dm.LockFile(0, kData) == kDmOk;
    const bool read = DmLookup(dm, asked.Next(), record);
    if (!locked || !read || dm.UnlockFile(0, kData) != kDmOk) {
      state.SkipWithError("a locked lookup failed");
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LockFindReadUnlock);

void BM_PlainReadTransaction(benchmark::State& state) {
  if (!PlainReady(state)) return;
  CAsked asked;
  char record[128];
  for (auto _ : state) {
    MDB_txn* txn = nullptr;
    // A new transaction object is made and freed for every lookup, the cost that the renewed form
    // below avoids.
    if (mdb_txn_begin(PlainSet().Env(), nullptr, MDB_RDONLY, &txn) != MDB_SUCCESS ||
        !PlainLookup(txn, asked.Next(), record)) {
      state.SkipWithError("a plain lookup failed");
    }
    mdb_txn_abort(txn);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainReadTransaction);

void BM_PlainRenewedReadTransaction(benchmark::State& state) {
  if (!PlainReady(state)) return;
  CPlainReader reader;
  // The reader's constructor has already begun the transaction, and only a reset one can be
  // renewed, so it is reset once before the loop.
  mdb_txn_reset(reader.Txn());
  CAsked asked;
  char record[128];
  for (auto _ : state) {
    // Renewing takes a new snapshot but reuses the transaction object and its reader slot, which a
    // reset keeps.
    if (mdb_txn_renew(reader.Txn()) != MDB_SUCCESS ||
        !PlainLookup(reader.Txn(), asked.Next(), record)) {
      state.SkipWithError("a plain lookup failed");
    }
    mdb_txn_reset(reader.Txn());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainRenewedReadTransaction);

// ---------------------------------------------------------------------------
// Replacing one record by bytes of the same length, committed to disk.

void BM_ReplaceRecord(benchmark::State& state) {
  if (!SetReady(state)) return;
  CDataManager& dm = Set().Dm();
  CAsked asked;
  uint32_t round = 0;
  for (auto _ : state) {
    const SEntry& entry = asked.Next();
    // LastPlace refers to the entry that Next gave last, so it has to be called after it. Place 41
    // was stored at address 42.
    const uint32_t address = asked.LastPlace() + 1;
    std::string record = entry.record;
    // Replaces the last byte by a digit that goes round from 0 to 9, so round 12 writes '2'. The
    // length stays the same, and the lookups don't compare record contents, so they still work
    // afterwards.
    record[record.size() - 1] = static_cast<char>('0' + round++ % 10);
    // Each record has a lock and unlock of its own, so every iteration pays for a whole
    // transaction, where the filling spread one over 5,000 records.
    if (dm.LockFile(0, kData) != kDmOk ||
        dm.WriteRecord(kData, address, record.data(), static_cast<uint32_t>(record.size())) !=
            kDmOk ||
        dm.UnlockFile(0, kData) != kDmOk) {
      state.SkipWithError("a record was not replaced");
    }
  }
  state.SetItemsProcessed(state.iterations());
}
// Waiting for the disk takes hardly any processor time, so the wall clock is what counts here.
BENCHMARK(BM_ReplaceRecord)->UseRealTime();

void BM_PlainPutAndCommit(benchmark::State& state) {
  if (!PlainReady(state)) return;
  CPlainSet& plain = PlainSet();
  CAsked asked;
  uint32_t round = 0;
  for (auto _ : state) {
    const SEntry& entry = asked.Next();
    uint8_t address[4];
    PutUInt32Unchecked(address, asked.LastPlace() + 1);
    std::string record = entry.record;
    record[record.size() - 1] = static_cast<char>('0' + round++ % 10);
    // The records are keyed by address, so the database of text keys needs no change.
    MDB_val key{sizeof address, address};
    MDB_val value{record.size(), record.data()};
    MDB_txn* txn = nullptr;
    if (mdb_txn_begin(plain.Env(), nullptr, 0, &txn) != MDB_SUCCESS) {
      state.SkipWithError("no write transaction");
      // Leaves the loop, as there is no transaction to put the record into.
      break;
    }
    if (mdb_put(txn, plain.Records(), &key, &value, 0) != MDB_SUCCESS) {
      mdb_txn_abort(txn);
      state.SkipWithError("a record was not put");
      break;
    }
    // The environment was opened without MDB_NOSYNC, so the commit flushes to disk; that is the
    // main cost compared with BM_ReplaceRecord.
    if (mdb_txn_commit(txn) != MDB_SUCCESS) state.SkipWithError("a commit failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainPutAndCommit)->UseRealTime();

}  // namespace data_manager_bench
