// The entries every keyed benchmark stores and asks for: 100,000 unique keys
// of 3 to 18 capital letters and a serial number, each with a record of 80
// to 100 bytes, made from one fixed seed, and one fixed random order to ask
// for them in. Built once per program; never destroyed before its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kBenchKeyCount = 100000;
constexpr uint32_t kBenchKeyLength = 40;

struct SBenchEntry {
  std::string text;    // the key as written
  std::string key;     // the key padded with blanks to kBenchKeyLength
  std::string record;  // 80 to 100 bytes
};

struct SBenchEntries {
  std::vector<SBenchEntry> stored;  // in the order they are stored
  std::vector<uint32_t> asked;      // places in `stored`, in the order asked
};

const SBenchEntries& BenchEntries();

// Takes the asked entries in turn, round and round.
class CBenchAsked {
 public:
  const SBenchEntry& Next() {
    const SBenchEntries& entries = BenchEntries();
    const SBenchEntry& entry = entries.stored[entries.asked[next_]];
    next_ = next_ + 1 == entries.asked.size() ? 0 : next_ + 1;
    return entry;
  }
  // The place in `stored` of the entry Next gave last.
  uint32_t LastPlace() const {
    const SBenchEntries& entries = BenchEntries();
    return entries.asked[next_ == 0 ? entries.asked.size() - 1 : next_ - 1];
  }

 private:
  size_t next_ = 0;
};

// A fresh scratch directory under the temporary directory; empty on failure.
std::string BenchScratchDirectory(const char* prefix);
// Removes the directory and what is in it.
void RemoveBenchScratchDirectory(const std::string& directory);
