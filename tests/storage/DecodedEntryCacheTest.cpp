#include "storage/dictionaries/DecodedEntryCache.h"

#include <gtest/gtest.h>

#include <string>

#include "DictionaryFixtures.h"

namespace decoded_entry_cache_test {

using dict_fixtures::EntriesOf;

CEntryWordHandle Entry(const char* text) { return EntriesOf({{text, kPosNoun, "x"}})[0]; }

// Ordinals a whole number of sets apart share a set of two slots: the two
// used most recently stay, a third pushes out the one used longer ago.
TEST(DecodedEntryCacheTest, ASetKeepsTheTwoEntriesUsedMostRecently) {
  CDecodedEntryCache cache;
  EXPECT_EQ(cache.Find(0), nullptr);  // nothing made yet
  const uint32_t kSets = CDecodedEntryCache::kSlotCount / CDecodedEntryCache::kWays;
  const auto textAt = [&cache](uint32_t ordinal) {
    const CEntryWordHandle* found = cache.Find(ordinal);
    return found != nullptr ? Text(found->GetReadingEntryText(0)) : std::string("-");
  };
  ASSERT_TRUE(cache.Store(7, Entry("Haus")));
  ASSERT_TRUE(cache.Store(8, Entry("Zug")));
  EXPECT_EQ(textAt(7), "Haus");
  EXPECT_EQ(textAt(7 + kSets), "-");
  EXPECT_EQ(textAt(0), "-");  // an empty slot never matches

  ASSERT_TRUE(cache.Store(7 + kSets, Entry("Baum")));
  EXPECT_EQ(textAt(7 + kSets), "Baum");
  EXPECT_EQ(textAt(7), "Haus");  // used last now
  ASSERT_TRUE(cache.Store(7 + 2 * kSets, Entry("Weg")));
  EXPECT_EQ(textAt(7 + kSets), "-");
  EXPECT_EQ(textAt(7), "Haus");
  EXPECT_EQ(textAt(7 + 2 * kSets), "Weg");
  // Storing an ordinal the set holds replaces it in place: both stay.
  ASSERT_TRUE(cache.Store(7, Entry("Hof")));
  EXPECT_EQ(textAt(7), "Hof");
  EXPECT_EQ(textAt(7 + 2 * kSets), "Weg");
  ASSERT_TRUE(cache.Store(7 + 3 * kSets, Entry("Tor")));
  EXPECT_EQ(textAt(7), "-");
  EXPECT_EQ(textAt(7 + 2 * kSets), "Weg");
  EXPECT_EQ(textAt(7 + 3 * kSets), "Tor");
  EXPECT_EQ(textAt(8), "Zug");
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
  ASSERT_TRUE(cache.Store(3 + 2 * kSets, Entry("Baum")));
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
  for (uint32_t i = 0; i + 1 < kBefore; ++i) {
    const uint32_t ordinal = i * 37;
    ASSERT_TRUE(cache.Store(ordinal, Entry(name(ordinal).c_str())));
  }
  EXPECT_EQ(cache.GetSlotCount(), kSlots);
  ASSERT_TRUE(cache.Store(5 * kSlots, Entry("Wort")));
  ASSERT_EQ(cache.GetSlotCount(), CDecodedEntryCache::kGrownSlotCount);
  // Everything the small cache held is still there.
  for (uint32_t i = 0; i + 1 < kBefore; ++i) {
    const uint32_t ordinal = i * 37;
    const CEntryWordHandle* found = cache.Find(ordinal);
    ASSERT_NE(found, nullptr) << ordinal;
    EXPECT_EQ(Text(found->GetReadingEntryText(0)), name(ordinal));
  }
  ASSERT_NE(cache.Find(5 * kSlots), nullptr);
  ASSERT_TRUE(cache.Store(7, Entry("Haus")));
  ASSERT_TRUE(cache.Store(7 + kSlots, Entry("Baum")));
  ASSERT_NE(cache.Find(7), nullptr);
  EXPECT_EQ(Text(cache.Find(7)->GetReadingEntryText(0)), "Haus");
  EXPECT_EQ(Text(cache.Find(7 + kSlots)->GetReadingEntryText(0)), "Baum");
}

}  // namespace decoded_entry_cache_test
