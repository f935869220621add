#include "storage/dictionaries/DecodedEntryCache.h"

#include <gtest/gtest.h>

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

}  // namespace decoded_entry_cache_test
