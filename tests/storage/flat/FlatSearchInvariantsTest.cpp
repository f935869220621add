// The flat file answers FindExact of most absent keys from a filter of its
// keys and leaves the search position to be found when asked; it lands a
// repeated search where the last one landed; the flat table makes no new
// key of a text that is one already and reads the longest prefix's record
// once. None of that may change an answer, a position or a status: a
// model of the sorted keys says what every search must answer, and a file
// with a damaged key block must fail exactly where a search meets the
// damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/strings/ByteCoding.h"
#include "dictionaries/DictionaryFixtures.h"
#include "model/grammar/LanguageTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/flat/FlatDictionaryWriter.h"

namespace flat_search_invariants_test {

using namespace flat_format;
using namespace dict_fixtures;

CRefString Ref(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

bool KeyLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
  });
}

// The search position of a text among sorted keys: the key itself, else
// the last key before it, else the first.
uint32_t SearchOrdinal(const std::vector<std::string>& keys, const std::string& text) {
  const auto it = std::lower_bound(keys.begin(), keys.end(), text, KeyLess);
  const auto index = static_cast<uint32_t>(it - keys.begin());
  if (it != keys.end() && *it == text) return index;
  return index == 0 ? 0 : index - 1;
}

// Sorted distinct keys of two to nine letters.
std::vector<std::string> RandomKeys(size_t count, std::mt19937& random) {
  std::set<std::string, decltype(&KeyLess)> keys(&KeyLess);
  while (keys.size() < count) {
    std::string key;
    const size_t length = 2 + random() % 8;
    for (size_t i = 0; i < length; ++i) key += static_cast<char>('A' + random() % 6);
    keys.insert(key);
  }
  return std::vector<std::string>(keys.begin(), keys.end());
}

CBlockDyn BuildImage(const std::vector<std::string>& keys, uint32_t blockSize) {
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  EXPECT_TRUE(writer.SetBlockSize(blockSize));
  for (const std::string& key : keys) {
    const std::string record = "rec:" + key + std::string(1, '\0');
    EXPECT_TRUE(writer.Add(Ref(key), reinterpret_cast<const uint8_t*>(record.data()),
                           static_cast<uint32_t>(record.size())));
  }
  CBlockDyn image;
  EXPECT_TRUE(writer.Build(image)) << Text(writer.GetMessage());
  return image;
}

// Where entry `index` of key block `block` starts in the image.
uint32_t EntryOffset(const CBlockDyn& image, uint32_t block, uint32_t index) {
  const uint8_t* data = image.GetData();
  const uint32_t n = GetUInt16Unchecked(data + kBlockSizeOffset);
  const uint32_t level2Blocks = GetUInt16Unchecked(data + kLevel2CountOffset);
  const uint32_t level2Start = kHeaderSize + kLevel1EntrySize * n;
  const uint32_t level3Start = level2Start + kLevel2EntrySize * n * level2Blocks;
  const uint32_t level2Block = data[kHeaderSize + kLevel1EntrySize * (block / n) +
                                    kLevel1BlockNumberOffset];
  const uint8_t* entry = data + level2Start + kLevel2EntrySize * (level2Block * n + block % n);
  uint32_t at = level3Start + GetUInt32Unchecked(entry + kLevel2BlockOffsetOffset);
  for (uint32_t i = 0; i < index; ++i) {
    const uint32_t own = data[at] - std::min(data[at], data[at + 1]);
    at += 2 + own + kEntryOffsetSize;
  }
  return at;
}

// Only a key the file lacks is told absent for certain, and it leaves the
// position a search would; before the filter is made nothing is told.
TEST(FlatSearchInvariantsTest, OnlyAbsentKeysAreToldAbsentForCertain) {
  std::mt19937 random(11);
  const std::vector<std::string> keys = RandomKeys(900, random);
  const CBlockDyn image = BuildImage(keys, 10);
  CFlatDictionaryFile file(image, "keys", nullptr, kFlatEntryRecords);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_FALSE(file.IsAbsentForCertain(Ref("ZZZZ")));
  // Searches enough to make the filter.
  for (const std::string& key : keys) ASSERT_TRUE(file.FindExact(Ref(key)));

  std::vector<std::string> probes = {"", "A", "ZZ"};
  for (const std::string& key : keys) {
    probes.push_back(key);
    probes.push_back(key + "A");
    probes.push_back(key.substr(0, key.size() - 1));
  }
  std::shuffle(probes.begin(), probes.end(), random);
  uint32_t absent = 0;
  uint32_t told = 0;
  for (const std::string& probe : probes) {
    SCOPED_TRACE(probe);
    const bool present = std::binary_search(keys.begin(), keys.end(), probe, KeyLess);
    if (!present) ++absent;
    if (!file.IsAbsentForCertain(Ref(probe))) continue;
    ASSERT_FALSE(present);
    ++told;
    EXPECT_EQ(file.GetOrdinal(), SearchOrdinal(keys, probe));
    EXPECT_EQ(file.GetStatus(), 0);
  }
  // The filter is worth asking: most absent keys are told.
  EXPECT_GT(told, absent / 2);
}

// Absent and present keys in random order, with reads between them: every
// FindExact answers as the model says and leaves the model's position,
// however the position is read and whatever comes after.
TEST(FlatSearchInvariantsTest, AbsentKeysLeaveTheSearchPositionOfASearch) {
  std::mt19937 random(7);
  const std::vector<std::string> keys = RandomKeys(900, random);
  const CBlockDyn image = BuildImage(keys, 10);
  CFlatDictionaryFile file(image, "keys", nullptr, kFlatEntryRecords);
  ASSERT_TRUE(file.IsOpen());

  std::vector<std::string> probes = {"", "A", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "ZZ"};
  for (const std::string& key : keys) {
    probes.push_back(key);
    probes.push_back(key + "A");
    probes.push_back(key.substr(0, key.size() - 1));
  }
  std::shuffle(probes.begin(), probes.end(), random);
  for (size_t i = 0; i < probes.size(); ++i) {
    const std::string& probe = probes[i];
    SCOPED_TRACE(probe);
    const bool present = std::binary_search(keys.begin(), keys.end(), probe, KeyLess);
    ASSERT_EQ(file.FindExact(Ref(probe)), present);
    const uint32_t expected = SearchOrdinal(keys, probe);
    switch (i % 4) {
      case 0:
        EXPECT_EQ(file.GetOrdinal(), expected);
        break;
      case 1: {
        // The walk goes on from the position the search left.
        SFlatPosition position = file.GetPosition();
        EXPECT_EQ(position, file.PositionOf(expected));
        if (expected + 1 < keys.size()) {
          ASSERT_TRUE(file.ReadNext(position));
          EXPECT_EQ(Text(file.GetKeyAt(file.GetOrdinal())), keys[expected + 1]);
        }
        break;
      }
      case 2: {
        // A later search decides the position, not the earlier one.
        const std::string& other = keys[random() % keys.size()];
        ASSERT_TRUE(file.ReadEntry(Ref(other)));
        EXPECT_EQ(file.GetOrdinal(), SearchOrdinal(keys, other));
        break;
      }
      default: {
        const std::string next = probes[(i + 1) % probes.size()];
        EXPECT_EQ(file.FindExact(Ref(next)),
                  std::binary_search(keys.begin(), keys.end(), next, KeyLess));
        EXPECT_EQ(file.GetOrdinal(), SearchOrdinal(keys, next));
        break;
      }
    }
    EXPECT_EQ(file.TakeStatus(), 0);
  }
}

// The same words asked again and again, as running text asks them, more
// distinct ones than the file keeps answers for, with reads elsewhere in
// between: every repeat answers and lands as the first search did, before
// and after the filter is made.
TEST(FlatSearchInvariantsTest, RepeatedSearchesAnswerAndLandAsTheFirst) {
  std::mt19937 random(23);
  std::vector<std::string> keys;
  {
    std::set<std::string, decltype(&KeyLess)> distinct(&KeyLess);
    while (distinct.size() < 6000) {
      std::string key;
      const size_t length = 2 + random() % 8;
      for (size_t i = 0; i < length; ++i) key += static_cast<char>('A' + random() % 8);
      distinct.insert(key);
    }
    keys.assign(distinct.begin(), distinct.end());
  }
  const CBlockDyn image = BuildImage(keys, 20);
  CFlatDictionaryFile file(image, "keys", nullptr, kFlatEntryRecords);
  ASSERT_TRUE(file.IsOpen());

  std::vector<std::string> probes;
  for (size_t i = 0; i < 300; ++i) {
    const std::string& key = keys[random() % keys.size()];
    probes.push_back(key);
    probes.push_back(key + "J");  // 'J' is in no key
  }
  for (int round = 0; round < 4; ++round) {
    std::shuffle(probes.begin(), probes.end(), random);
    for (size_t i = 0; i < probes.size(); ++i) {
      const std::string& probe = probes[i];
      SCOPED_TRACE(probe);
      const bool present = std::binary_search(keys.begin(), keys.end(), probe, KeyLess);
      ASSERT_EQ(file.FindExact(Ref(probe)), present);
      const uint32_t expected = SearchOrdinal(keys, probe);
      if (i % 3 == 0) {
        SFlatPosition position = file.GetPosition();
        EXPECT_EQ(position, file.PositionOf(expected));
        if (expected + 1 < keys.size()) {
          ASSERT_TRUE(file.ReadNext(position));
          EXPECT_EQ(Text(file.GetKeyAt(file.GetOrdinal())), keys[expected + 1]);
        }
      } else {
        EXPECT_EQ(file.GetOrdinal(), expected);
      }
      if (i % 5 == 0) {
        // Another key block held before the next search.
        const auto elsewhere = static_cast<uint32_t>(random() % keys.size());
        ASSERT_TRUE(file.ReadAt(file.PositionOf(elsewhere)));
        EXPECT_EQ(Text(file.GetKeyAt(elsewhere)), keys[elsewhere]);
      }
      ASSERT_EQ(file.TakeStatus(), 0);
    }
  }
}

// Entry 2 of key block 9 claims a key of length 0. Searches that stop
// before it succeed whether they come first or later; one that reaches it
// fails with status 6, and the block then stays failed for every search
// that reads it, also the repeat of one that succeeded before.
TEST(FlatSearchInvariantsTest, ADamagedKeyBlockFailsWhereASearchMeetsIt) {
  std::mt19937 random(11);
  const std::vector<std::string> keys = RandomKeys(64, random);
  CBlockDyn image = BuildImage(keys, 4);
  image.GetWritableData()[EntryOffset(image, 9, 2)] = 0;
  CFlatDictionaryFile file(image, "damaged", nullptr, kFlatEntryRecords);
  ASSERT_TRUE(file.IsOpen());

  const std::string before = keys[9 * 4 + 1];
  const std::string after = keys[9 * 4 + 3];
  EXPECT_TRUE(file.FindExact(Ref(keys[0])));
  EXPECT_EQ(file.TakeStatus(), 0);
  EXPECT_FALSE(file.FindExact(Ref(keys[0] + "Z")));
  EXPECT_EQ(file.GetOrdinal(), SearchOrdinal(keys, keys[0] + "Z"));
  EXPECT_EQ(file.TakeStatus(), 0);
  EXPECT_TRUE(file.FindExact(Ref(before)));
  EXPECT_EQ(file.GetOrdinal(), 9u * 4 + 1);
  EXPECT_EQ(file.TakeStatus(), 0);

  ASSERT_TRUE(file.ReadAt(file.PositionOf(5)));
  EXPECT_FALSE(file.FindExact(Ref(after)));
  EXPECT_EQ(file.TakeStatus(), CFlatDictionaryFile::kStatusBadKeyBlock);
  EXPECT_FALSE(file.FindExact(Ref(before)));
  EXPECT_EQ(file.TakeStatus(), CFlatDictionaryFile::kStatusBadKeyBlock);
  // A failed search moves nothing: the position is still the read's.
  EXPECT_EQ(file.GetOrdinal(), 5u);

  // Another block read, the damaged one is read afresh.
  EXPECT_TRUE(file.FindExact(Ref(keys[63])));
  EXPECT_TRUE(file.FindExact(Ref(before)));
  EXPECT_EQ(file.TakeStatus(), 0);
}

class FlatSearchTableTest : public CDictionaryTest {
 protected:
  void SetUp() override {
    CDictionaryTest::SetUp();
    std::vector<SHeadword> headwords;
    for (char c = 'A'; c <= 'Z'; ++c) headwords.push_back({std::string(1, c), 1, "letter"});
    // Windows-1252: Straße, Ärger, café.
    for (const char* word : {"Stra\xDF" "e", "Haus", "Haustier", "\xC4rger", "caf\xE9", "Ende",
                             "SS", "AE"}) {
      headwords.push_back({word, 1, "word"});
    }
    WriteFlatDictionary(Name("GEGEN.IDD"), headwords);
  }
};

// Whatever the text, the table's ContainsKey finds what the file finds for
// the text's dictionary key: every single character, and words in every
// spelling, in each language's table.
TEST_F(FlatSearchTableTest, TheTableLooksUpTheDictionaryKeyOfEveryText) {
  std::vector<std::string> texts = {
      "STRASSE", "Stra\xDF" "e", "strasse", "HAUS",   "haus", "\xC4rger", "AERGER", "\xE4rger",
      "CAFE",    "caf\xE9",      "Caf\xC9", "ende",   "SS",   "\xDF",     "\xC6",   "ae",
      "",        "A",            "a",       "\xE0"};
  for (int c = 1; c < 256; ++c) texts.emplace_back(1, static_cast<char>(c));
  for (const int32_t language : {kLanguageGerman, kLanguageEnglish, kLanguageSpanish,
                                 kLanguageFrench, kLanguageItalian, kLanguagePortuguese}) {
    CDict700Table table(language, kLanguageEnglish, Name("GEGEN"));
    ASSERT_EQ(table.TakeStatus(), 0);
    int found = 0;
    for (const std::string& text : texts) {
      const CRefString written = Ref(text);
      const bool expected = table.GetFlatFile()->FindExact(MakeDictionaryKey(written, language));
      EXPECT_EQ(table.ContainsKey(written), expected) << language << " " << text;
      found += expected ? 1 : 0;
    }
    EXPECT_GT(found, 26) << language;
  }
}

// The longest prefix answers the entry of its key and leaves the position
// on it, found by the walk (four letters or more) or by the short look-ups.
TEST_F(FlatSearchTableTest, TheLongestPrefixLeavesItsEntryAndPosition) {
  CDict700Table table(kLanguageGerman, kLanguageEnglish, Name("GEGEN"));
  ASSERT_EQ(table.TakeStatus(), 0);
  struct SCase {
    const char* text;
    uint8_t length;
    const char* headword;
  };
  // The second round finds every entry decoded by the first.
  for (int round = 0; round < 2; ++round) {
    for (const SCase& c : {SCase{"HAUSTUER", 4, "Haus"}, SCase{"HAUSTIERE", 8, "Haustier"},
                           SCase{"STRASSENBAHN", 7, "Stra\xDF" "e"}, SCase{"QUARK", 1, "Q"},
                           SCase{"ENDLOS", 1, "E"}}) {
      ASSERT_TRUE(table.GetFlatFile()->FindExact(Ref(std::string(c.text, c.length))));
      const int32_t ordinal = table.GetCurrentOrdinal();
      ASSERT_TRUE(table.GetFlatFile()->FindExact("A"));
      CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
      uint8_t length = 0;
      ASSERT_TRUE(table.FindLongestPrefix(Ref(c.text), length, entry)) << c.text;
      EXPECT_EQ(length, c.length) << c.text;
      EXPECT_EQ(Text(entry.GetReadingEntryText(0)), c.headword) << c.text;
      EXPECT_EQ(table.GetCurrentOrdinal(), ordinal) << c.text;
    }
  }
}

}  // namespace flat_search_invariants_test
