#include "storage/dictionaries/DecodedEntryCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "DictionaryFixtures.h"

namespace decoded_entry_cache_test {

using dict_fixtures::EntriesOf;

CEntryWordHandle Entry(const char* text) { return EntriesOf({{text, kPosNoun, "x"}})[0]; }

// Ordinals a whole number of sets apart share a set of kWays slots: the
// ones used most recently stay, one more pushes out the one used longest
// ago, and storing an ordinal the set holds replaces it in place. Checked
// against a model of that rule over a long run of stores and look-ups in
// a few sets, each look-up counting as a use.
TEST(DecodedEntryCacheTest, ASetKeepsTheEntriesUsedMostRecently) {
  CDecodedEntryCache cache;
  EXPECT_EQ(cache.Find(0), nullptr);  // nothing made yet
  const uint32_t kSets = CDecodedEntryCache::kSlotCount / CDecodedEntryCache::kWays;
  // Per set, the ordinals held, used most recently first; and their texts.
  std::map<uint32_t, std::deque<uint32_t>> held;
  std::map<uint32_t, std::string> texts;
  const auto use = [&](uint32_t ordinal) {
    std::deque<uint32_t>& set = held[ordinal % kSets];
    set.erase(std::remove(set.begin(), set.end(), ordinal), set.end());
    set.push_front(ordinal);
    if (set.size() > CDecodedEntryCache::kWays) set.pop_back();
  };
  const auto isHeld = [&](uint32_t ordinal) {
    const std::deque<uint32_t>& set = held[ordinal % kSets];
    return std::find(set.begin(), set.end(), ordinal) != set.end();
  };
  // Seven ordinals in each of sets 7 and 8; set 8 starts with an entry in
  // its first slot only, so empty slots are met too.
  std::vector<uint32_t> ordinals;
  for (uint32_t n = 0; n < 7; ++n) {
    ordinals.push_back(7 + n * kSets);
    ordinals.push_back(8 + n * kSets);
  }
  uint32_t state = 12345;
  uint32_t evictions = 0;
  for (int step = 0; step < 400; ++step) {
    state = state * 1103515245u + 12345u;
    const uint32_t ordinal = ordinals[(state >> 16) % ordinals.size()];
    if ((state >> 8) % 3 == 0) {
      const std::string text = "w" + std::to_string(step);
      evictions += !isHeld(ordinal) && held[ordinal % kSets].size() == CDecodedEntryCache::kWays;
      ASSERT_TRUE(cache.Store(ordinal, Entry(text.c_str())));
      use(ordinal);
      texts[ordinal] = text;
    } else {
      const CEntryWordHandle* found = cache.Find(ordinal);
      ASSERT_EQ(found != nullptr, isHeld(ordinal)) << "step " << step << " ordinal " << ordinal;
      if (found == nullptr) continue;
      EXPECT_EQ(Text(found->GetReadingEntryText(0)), texts[ordinal]) << "step " << step;
      use(ordinal);
    }
  }
  EXPECT_GT(evictions, 10u);
  EXPECT_EQ(cache.Find(9), nullptr);  // an empty slot never matches
  // The largest ordinal marks an empty slot and is never stored.
  EXPECT_FALSE(cache.Store(UINT32_MAX, Entry("Weg")));
  EXPECT_EQ(cache.Find(UINT32_MAX), nullptr);
}

// The key kept with an entry is the entry's own, and a new entry under the
// ordinal gets its own key, not the one worked out for the entry before.
TEST(DecodedEntryCacheTest, TheKeptKeyIsTheCurrentEntrysKey) {
  CDecodedEntryCache cache;
  EXPECT_EQ(cache.FindEntryKey(3), nullptr);
  ASSERT_TRUE(cache.Store(3, Entry("Stra\xDF" "e")));
  ASSERT_NE(cache.FindEntryKey(3), nullptr);
  EXPECT_EQ(Text(*cache.FindEntryKey(3)), Text(cache.Find(3)->GetEntryKey()));
  EXPECT_EQ(Text(*cache.FindEntryKey(3)), "STRASSE");
  ASSERT_TRUE(cache.Store(3, Entry("Zug")));
  EXPECT_EQ(Text(*cache.FindEntryKey(3)), "ZUG");
  // Pushed out of its set with its entry.
  const uint32_t kSets = CDecodedEntryCache::kSlotCount / CDecodedEntryCache::kWays;
  ASSERT_TRUE(cache.Store(3 + kSets, Entry("Haus")));
  for (uint32_t n = 2; n <= CDecodedEntryCache::kWays; ++n) {
    ASSERT_TRUE(cache.Store(3 + n * kSets, Entry("Baum")));
  }
  EXPECT_EQ(cache.FindEntryKey(3), nullptr);
  EXPECT_EQ(Text(*cache.FindEntryKey(3 + kSets)), "HAUS");
}

// Once it has stored enough entries, the cache grows and
// keeps every entry under its own ordinal; ordinals that shared a slot
// before no longer push each other out.
TEST(DecodedEntryCacheTest, AFullCacheGrowsAndKeepsWhatItHeld) {
  CDecodedEntryCache cache;
  const uint32_t kSlots = CDecodedEntryCache::kSlotCount;
  const auto name = [](uint32_t ordinal) { return "w" + std::to_string(ordinal); };
  // Every 37th ordinal: each has a slot of its own in either size, most
  // at another place in the grown cache. Each entry is told by its text.
  const uint32_t kBefore = CDecodedEntryCache::kStoresBeforeGrowing;
  // A set full in both sizes, 1 its entry used longest ago: set 37, which
  // none of the 37th ordinals below reaches (they start at the kWays-th).
  constexpr uint32_t kWays = CDecodedEntryCache::kWays;
  constexpr uint32_t kGrownSets = CDecodedEntryCache::kGrownSlotCount / kWays;
  const auto shared = [](uint32_t n) { return 37 + n * kGrownSets; };
  for (uint32_t n = 0; n < kWays; ++n) ASSERT_TRUE(cache.Store(shared(n), Entry(name(n).c_str())));
  ASSERT_NE(cache.Find(shared(0)), nullptr);
  for (uint32_t i = kWays; i + 1 < kBefore; ++i) {
    const uint32_t ordinal = i * 37;
    ASSERT_TRUE(cache.Store(ordinal, Entry(name(ordinal).c_str())));
  }
  EXPECT_EQ(cache.GetSlotCount(), kSlots);
  ASSERT_TRUE(cache.Store(5 * kSlots, Entry("Wort")));
  ASSERT_EQ(cache.GetSlotCount(), CDecodedEntryCache::kGrownSlotCount);
  // Everything the small cache held is still there.
  for (uint32_t i = kWays; i + 1 < kBefore; ++i) {
    const uint32_t ordinal = i * 37;
    const CEntryWordHandle* found = cache.Find(ordinal);
    ASSERT_NE(found, nullptr) << ordinal;
    EXPECT_EQ(Text(found->GetReadingEntryText(0)), name(ordinal));
  }
  ASSERT_NE(cache.Find(5 * kSlots), nullptr);
  // The order of use came along: one more entry of the set pushes out 1.
  ASSERT_TRUE(cache.Store(shared(kWays), Entry("Weg")));
  EXPECT_EQ(cache.Find(shared(1)), nullptr);
  for (uint32_t n : {0u, 2u, 3u}) EXPECT_NE(cache.Find(shared(n)), nullptr) << n;
  ASSERT_TRUE(cache.Store(7, Entry("Haus")));
  ASSERT_TRUE(cache.Store(7 + kSlots, Entry("Baum")));
  ASSERT_NE(cache.Find(7), nullptr);
  EXPECT_EQ(Text(cache.Find(7)->GetReadingEntryText(0)), "Haus");
  EXPECT_EQ(Text(cache.Find(7 + kSlots)->GetReadingEntryText(0)), "Baum");
}

}  // namespace decoded_entry_cache_test
