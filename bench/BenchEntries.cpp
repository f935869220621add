/*
 * Builds the entries that keyed benchmarks share from one seeded generator, so each run stores the
 * same data and asks for it in the same order. The first call of the accessor makes them and later
 * calls return the same object. Two helpers create and remove the scratch directories.
 */
#include "BenchEntries.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>

namespace bench_entries {

SBenchEntries MakeEntries() {
  SBenchEntries entries;
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::uniform_int_distribution<int> keyLength(3, 18);
  std::uniform_int_distribution<int> recordLength(80, 100);
  for (int i = 0; i < kBenchKeyCount; ++i) {
    SBenchEntry entry;
    const int count = keyLength(random);
    for (int j = 0; j < count; ++j) entry.text += static_cast<char>(letter(random));
    entry.text += std::to_string(i);  // unique
    entry.key = entry.text;
    // Pads and does not cut: 18 letters and the 5 digits of 99999 make 23 characters at most, so
    // the serial number keeps padded keys distinct.
    entry.key.resize(kBenchKeyLength, ' ');
    entry.record = "record of " + entry.text;
    // The prefix and the longest text make 33 characters, so this too only lengthens.
    entry.record.resize(static_cast<size_t>(recordLength(random)), '.');
    entries.stored.push_back(entry);
  }
  for (int i = 0; i < kBenchKeyCount; ++i) entries.asked.push_back(static_cast<uint32_t>(i));
  std::shuffle(entries.asked.begin(), entries.asked.end(), random);
  return entries;
}

}  // namespace bench_entries

const SBenchEntries& BenchEntries() {
  static const SBenchEntries* const entries = new SBenchEntries(bench_entries::MakeEntries());
  return *entries;
}

std::string BenchScratchDirectory(const char* prefix) {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::temp_directory_path(error) /
                                          (prefix + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(directory, error);
  return error ? std::string() : directory.string();
}

void RemoveBenchScratchDirectory(const std::string& directory) {
  // An empty name is how a failed creation is reported.
  if (directory.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}
