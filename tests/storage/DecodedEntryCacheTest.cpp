#include "storage/dictionaries/DecodedEntryCache.h"

#include <gtest/gtest.h>

#include <string>

#include "DictionaryFixtures.h"

namespace decoded_entry_cache_test {

using dict_fixtures::EntriesOf;

CEntryWordHandle Entry(const char* text) { return EntriesOf({{text, kPosNoun, "x"}})[0]; }

TEST(DecodedEntryCacheTest, AnOrdinalFindsItsEntryUntilAnotherOfItsSlotReplacesIt) {
  CDecodedEntryCache cache;
  EXPECT_EQ(cache.Find(0), nullptr);  // nothing made yet
  const uint32_t kSlots = CDecodedEntryCache::kSlotCount;
  ASSERT_TRUE(cache.Store(7, Entry("Haus")));
  ASSERT_TRUE(cache.Store(8, Entry("Zug")));
  ASSERT_NE(cache.Find(7), nullptr);
  EXPECT_EQ(Text(cache.Find(7)->GetReadingEntryText(0)), "Haus");
  EXPECT_EQ(cache.Find(7 + kSlots), nullptr);
  EXPECT_EQ(cache.Find(0), nullptr);  // an empty slot never matches

  ASSERT_TRUE(cache.Store(7 + kSlots, Entry("Baum")));
  EXPECT_EQ(cache.Find(7), nullptr);
  ASSERT_NE(cache.Find(7 + kSlots), nullptr);
  EXPECT_EQ(Text(cache.Find(7 + kSlots)->GetReadingEntryText(0)), "Baum");
  EXPECT_EQ(Text(cache.Find(8)->GetReadingEntryText(0)), "Zug");
  // The largest ordinal marks an empty slot and is never stored.
  EXPECT_FALSE(cache.Store(UINT32_MAX, Entry("Weg")));
  EXPECT_EQ(cache.Find(UINT32_MAX), nullptr);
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
