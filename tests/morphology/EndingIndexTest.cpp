// The ending index visits, in ascending record number and each record
// once, the records without a key and those one of whose keys the word
// ends with. A record may be filed under several keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "morphology/EndingIndex.h"

namespace ending_index_test {

struct SFiledKey {
  const char* key;
  uint32_t record;
};

// The index built from (key, record) pairs in the order given.
bool BuildIndex(CEndingIndex& index, const std::vector<SFiledKey>& filed) {
  CRefStringArray keys;
  CUIntArray owners;
  for (const SFiledKey& item : filed) {
    if (!keys.Add(CRefString(item.key)) || !owners.Add(item.record)) return false;
  }
  return index.Build(keys, owners);
}

std::vector<uint32_t> Visited(const CEndingIndex& index, const char* word,
                              const CUIntArray* extra = nullptr) {
  std::vector<uint32_t> records;
  index.ForEachRecord(CRefString(word), extra, [&records](uint32_t m) { records.push_back(m); });
  return records;
}

// Record 2 stands for an adjective ending that meets the word with or
// without -e and -en; record 4 has no key; record 5 a key longer than the
// index keeps, filed twice.
const std::vector<SFiledKey> kFiled = {
    {"ST", 1},
    {"ASSE", 2},
    {"ASSEN", 2},
    {"SSE", 2},
    {"T", 3},
    {"", 4},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG", 5},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH", 5},
    {"EN", 6},
};

TEST(EndingIndexTest, VisitsEachRecordOnceInOrderWhateverKeysReachIt) {
  CEndingIndex index;
  ASSERT_TRUE(BuildIndex(index, kFiled));
  struct SCase {
    const char* word;
    std::vector<uint32_t> records;
  };
  const SCase cases[] = {
      {"GEGESSEN", {4, 5, 6}},
      // Two of record 2's keys end the word: it is still visited once.
      {"FRASSE", {2, 4, 5}},
      {"GRASSEN", {2, 4, 5, 6}},
      {"FASST", {1, 3, 4, 5}},
      {"X", {4, 5}},
      {"", {4, 5}},
  };
  for (const SCase& c : cases) EXPECT_EQ(Visited(index, c.word), c.records) << c.word;
}

TEST(EndingIndexTest, ExtraRecordsMergeIntoTheVisitWithoutRepeats) {
  CEndingIndex index;
  ASSERT_TRUE(BuildIndex(index, kFiled));
  CUIntArray extra;
  for (const uint32_t m : {2u, 3u, 7u}) ASSERT_TRUE(extra.Add(m));
  EXPECT_EQ(Visited(index, "FASST", &extra), (std::vector<uint32_t>{1, 2, 3, 4, 5, 7}));
}

// Leaving records out as the runs are walked visits what the full visit
// visits less those records, in the same order and each once, whichever
// runs (keys, the unkeyed records, the extra list) held them.
TEST(EndingIndexTest, AdmittedRecordsAreTheFullVisitLessTheRefused) {
  CEndingIndex index;
  ASSERT_TRUE(BuildIndex(index, kFiled));
  CUIntArray extra;
  for (const uint32_t m : {2u, 3u, 7u}) ASSERT_TRUE(extra.Add(m));
  const std::vector<std::vector<uint32_t>> refusals = {{}, {2}, {4}, {1, 3, 5, 7}, {2, 4, 6}};
  for (const char* word : {"GEGESSEN", "FRASSE", "GRASSEN", "FASST", "X", ""}) {
    const CUIntArray* const extras[] = {nullptr, &extra};
    for (const CUIntArray* withExtra : extras) {
      for (const std::vector<uint32_t>& refused : refusals) {
        std::vector<uint32_t> expected;
        for (const uint32_t m : Visited(index, word, withExtra)) {
          if (std::find(refused.begin(), refused.end(), m) == refused.end()) expected.push_back(m);
        }
        std::vector<uint32_t> admitted;
        index.ForEachAdmittedRecord(
            CRefString(word), withExtra,
            [&refused](uint32_t m) {
              return std::find(refused.begin(), refused.end(), m) == refused.end();
            },
            [&admitted](uint32_t m) { admitted.push_back(m); });
        EXPECT_EQ(admitted, expected) << word << " refusing " << refused.size();
      }
    }
  }
}

// Many records under keys of every length up to four, some under several
// keys and some under none: every word of up to four letters meets runs
// that run out in every order, and must be visited exactly the records a
// key of which ends it (or that have none) and the extra ones, ascending,
// each once, less those refused.
TEST(EndingIndexTest, VisitsWhatEveryKeyTriedInTurnReaches) {
  const std::string alphabet = "ABC";
  std::vector<std::string> texts = {""};
  for (size_t from = 0; texts.back().size() < 4;) {
    const size_t to = texts.size();
    for (size_t i = from; i < to; ++i) {
      for (const char c : alphabet) texts.push_back(texts[i] + c);
    }
    from = to;
  }
  // Record m's keys: picked from the texts by a fixed walk.
  std::vector<std::vector<std::string>> keysOf(1);
  CRefStringArray keys;
  CUIntArray owners;
  uint32_t pick = 7;
  for (uint32_t m = 1; m <= 200; ++m) {
    std::vector<std::string> own;
    const uint32_t count = m % 7 == 0 ? 0 : 1 + m % 3;
    for (uint32_t k = 0; k < count; ++k) {
      pick = (pick * 37 + 11) % static_cast<uint32_t>(texts.size() - 1);
      const std::string& key = texts[pick + 1];
      if (std::find(own.begin(), own.end(), key) == own.end()) own.push_back(key);
    }
    if (own.empty()) own.push_back("");
    for (const std::string& key : own) {
      ASSERT_TRUE(keys.Add(CRefString(key.c_str())) && owners.Add(m));
    }
    keysOf.push_back(own);
  }
  CEndingIndex index;
  ASSERT_TRUE(index.Build(keys, owners));
  CUIntArray extra;
  for (const uint32_t m : {3u, 50u, 51u, 140u, 201u, 250u}) ASSERT_TRUE(extra.Add(m));
  auto refused = [](uint32_t m) { return m % 5 == 0; };
  for (const std::string& word : texts) {
    std::vector<uint32_t> expected;
    for (uint32_t m = 1; m < keysOf.size(); ++m) {
      for (const std::string& key : keysOf[m]) {
        const bool ends = key.size() <= word.size() &&
                          word.compare(word.size() - key.size(), key.size(), key) == 0;
        if (ends) {
          expected.push_back(m);
          break;
        }
      }
    }
    EXPECT_EQ(Visited(index, word.c_str()), expected) << word;
    for (const uint32_t m : extra) {
      if (std::find(expected.begin(), expected.end(), m) == expected.end()) expected.push_back(m);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Visited(index, word.c_str(), &extra), expected) << word;
    std::vector<uint32_t> admittedExpected;
    for (const uint32_t m : expected) {
      if (!refused(m)) admittedExpected.push_back(m);
    }
    std::vector<uint32_t> admitted;
    index.ForEachAdmittedRecord(
        CRefString(word.c_str()), &extra, [&refused](uint32_t m) { return !refused(m); },
        [&admitted](uint32_t m) { admitted.push_back(m); });
    EXPECT_EQ(admitted, admittedExpected) << word;
  }
}

TEST(EndingIndexTest, OneKeyPerRecordFilesByRecordNumber) {
  CRefStringArray keys;
  for (const char* key : {"EN", "", "N"}) ASSERT_TRUE(keys.Add(CRefString(key)));
  CEndingIndex index;
  ASSERT_TRUE(index.Build(keys));
  EXPECT_EQ(Visited(index, "LAUFEN"), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(Visited(index, "LAUF"), (std::vector<uint32_t>{2}));
  EXPECT_EQ(index.GetUnkeyedCount(), 1u);
}

TEST(EndingIndexTest, KeysWithoutTheirOwnersAreRefused) {
  CRefStringArray keys;
  ASSERT_TRUE(keys.Add(CRefString("EN")));
  const CUIntArray noOwners;
  CEndingIndex index;
  EXPECT_FALSE(index.Build(keys, noOwners));
  EXPECT_EQ(Visited(index, "LAUFEN"), std::vector<uint32_t>{});
}

}  // namespace ending_index_test
