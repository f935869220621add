#include "base/containers/StringHashTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

namespace {

CRefString Numbered(const char* stem, uint32_t n) {
  const std::string text = stem + std::to_string(n);
  return CRefString(text.c_str());
}

// `count` keys that all fall into the bucket of the first one tried.
std::vector<CRefString> CollidingKeys(const CStringHashTable& table, uint32_t count) {
  std::vector<CRefString> keys;
  const uint32_t bucket = table.Hash(Numbered("key", 0));
  for (uint32_t n = 0; keys.size() < count && n < 1000000; ++n) {
    CRefString key = Numbered("key", n);
    if (table.Hash(key) == bucket) keys.push_back(key);
  }
  return keys;
}

struct SHashCase {
  const char* key;
  uint32_t hash;
};

// Worked through by hand: h = h * 16 + c with c sign-extended; whenever the
// top nibble g is set, h ^= g >> 24 and the nibble is cleared.
//   "ab":   0x61 -> 0x610 + 0x62 = 0x672
//   "a\xE9": 0x610 + (-23) = 0x5F9 (unsigned bytes would give 0x6F9)
//   "\xE9": 0xFFFFFFE9 -> ^ 0xF0 = 0xFFFFFF19 -> & ~0xF0000000 = 0x0FFFFF19
//   "abcdefgh": ... 0x6789ABC7 -> 0x0789ABA7; 0x789ABAD8 -> 0x089ABAA8
//   "caf\xE9s": 0x6976 -> 0x69760 - 23 = 0x69749 -> 0x697490 + 0x73
const SHashCase kHashCases[] = {
    {"", 0},
    {"ab", 0x672},
    {"a\xE9", 0x5F9},
    {"\xE9", 0x0FFFFF19},
    {"abcdefgh", 0x089ABAA8},
    {"caf\xE9s", 0x697503},
};

TEST(StringHashTableTest, HashValueIsTheElfHashOfSignExtendedBytes) {
  for (const SHashCase& c : kHashCases) {
    EXPECT_EQ(CStringHashTable::HashValue(CRefString(c.key)), c.hash) << c.key;
  }
}

TEST(StringHashTableTest, BucketIsTheUnsignedRemainderOfTheHash) {
  CStringHashTable table(kDefaultHashBuckets);
  // 268435225 = 4001 * 67092 + 133; 144358056 = 4001 * 36080 + 1976.
  EXPECT_EQ(table.Hash(CRefString("\xE9")), 133u);
  EXPECT_EQ(table.Hash(CRefString("abcdefgh")), 1976u);
  EXPECT_EQ(table.Hash(CRefString("ab")), 1650u);
}

TEST(StringHashTableTest, NewTableHasEveryBucketEmptyAndFindsNothing) {
  CStringHashTable table(7);
  EXPECT_EQ(table.GetNodeCount(), 7u);
  for (uint32_t bucket = 0; bucket < 7; ++bucket) EXPECT_TRUE(table.IsBucketEmpty(bucket));
  EXPECT_EQ(table.Find(CRefString("absent")), kHashNone);
  EXPECT_EQ(table.Find(CRefString()), kHashNone);
  EXPECT_FALSE(table.Remove(CRefString("absent")));
}

TEST(StringHashTableTest, FindOfAnAbsentKeyAnswersNone) {
  CStringHashTable table(kDefaultHashBuckets);
  ASSERT_TRUE(table.Insert(CRefString("present"), 5));
  EXPECT_EQ(table.Find(CRefString("present")), 5u);
  EXPECT_EQ(table.Find(CRefString("absent")), kHashNone);
}

TEST(StringHashTableTest, InsertingAnExistingKeyKeepsTheFirstValue) {
  CStringHashTable table(kDefaultHashBuckets);
  EXPECT_TRUE(table.Insert(CRefString("word"), 1));
  EXPECT_TRUE(table.Insert(CRefString("word"), 2));
  EXPECT_EQ(table.Find(CRefString("word")), 1u);
  EXPECT_EQ(table.GetKeySlotCount(), 1u);
}

TEST(StringHashTableTest, KeysDifferingOnlyInCaseAreDifferentKeys) {
  CStringHashTable table(kDefaultHashBuckets);
  ASSERT_TRUE(table.Insert(CRefString("Abc"), 1));
  ASSERT_TRUE(table.Insert(CRefString("abc"), 2));
  EXPECT_EQ(table.Find(CRefString("Abc")), 1u);
  EXPECT_EQ(table.Find(CRefString("abc")), 2u);
  EXPECT_EQ(table.Find(CRefString("ABC")), kHashNone);
  EXPECT_TRUE(table.Remove(CRefString("abc")));
  EXPECT_EQ(table.Find(CRefString("Abc")), 1u);
}

TEST(StringHashTableTest, RemovingAnyKeyOfAChainOfThreeKeepsTheOtherTwo) {
  // 0 is the bucket head, 1 the middle, 2 the tail of the chain.
  for (uint32_t removed = 0; removed < 3; ++removed) {
    CStringHashTable table(kDefaultHashBuckets);
    const std::vector<CRefString> keys = CollidingKeys(table, 3);
    ASSERT_EQ(keys.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(table.Insert(keys[i], 10 + i));
    ASSERT_EQ(table.GetNodeCount(), kDefaultHashBuckets + 2);

    EXPECT_TRUE(table.Remove(keys[removed])) << removed;
    EXPECT_FALSE(table.Remove(keys[removed])) << removed;
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(table.Find(keys[i]), i == removed ? kHashNone : 10 + i) << removed << " " << i;
    }
  }
}

TEST(StringHashTableTest, RemovingAllKeysOfABucketLeavesItEmpty) {
  CStringHashTable table(kDefaultHashBuckets);
  const std::vector<CRefString> keys = CollidingKeys(table, 3);
  ASSERT_EQ(keys.size(), 3u);
  const uint32_t bucket = table.Hash(keys[0]);
  for (const CRefString& key : keys) ASSERT_TRUE(table.Insert(key, 1));
  EXPECT_FALSE(table.IsBucketEmpty(bucket));

  // Middle, then head, then the last one left.
  EXPECT_TRUE(table.Remove(keys[1]));
  EXPECT_TRUE(table.Remove(keys[0]));
  EXPECT_FALSE(table.IsBucketEmpty(bucket));
  EXPECT_TRUE(table.Remove(keys[2]));
  EXPECT_TRUE(table.IsBucketEmpty(bucket));
  for (const CRefString& key : keys) EXPECT_EQ(table.Find(key), kHashNone);

  // The emptied bucket takes keys again.
  EXPECT_TRUE(table.Insert(keys[2], 7));
  EXPECT_EQ(table.Find(keys[2]), 7u);
}

TEST(StringHashTableTest, FreedKeySlotsAreReusedLastFreedFirstBeforeTheArraysGrow) {
  CStringHashTable table(kDefaultHashBuckets);
  for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(table.Insert(CRefString(key), 1));
  ASSERT_TRUE(table.Remove(CRefString("a")));
  ASSERT_TRUE(table.Remove(CRefString("c")));
  EXPECT_TRUE(table.GetKeyAt(0).IsEmpty());

  ASSERT_TRUE(table.Insert(CRefString("d"), 4));
  ASSERT_TRUE(table.Insert(CRefString("e"), 5));
  EXPECT_EQ(table.GetKeySlotCount(), 3u);
  EXPECT_TRUE(table.GetKeyAt(2) == "d");
  EXPECT_TRUE(table.GetKeyAt(0) == "e");
  EXPECT_EQ(table.Find(CRefString("b")), 1u);
  EXPECT_EQ(table.Find(CRefString("d")), 4u);
  EXPECT_EQ(table.Find(CRefString("e")), 5u);

  ASSERT_TRUE(table.Insert(CRefString("f"), 6));
  EXPECT_EQ(table.GetKeySlotCount(), 4u);
}

TEST(StringHashTableTest, FreedOverflowNodesAreReusedBeforeTheArraysGrow) {
  CStringHashTable table(kDefaultHashBuckets);
  const std::vector<CRefString> keys = CollidingKeys(table, 4);
  ASSERT_EQ(keys.size(), 4u);
  for (uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(table.Insert(keys[i], i));
  const uint32_t nodes = table.GetNodeCount();
  ASSERT_EQ(nodes, kDefaultHashBuckets + 2);

  // Removing the middle key frees an overflow node, which the next key of
  // the chain takes instead of a new one.
  ASSERT_TRUE(table.Remove(keys[1]));
  ASSERT_TRUE(table.Insert(keys[3], 3));
  EXPECT_EQ(table.GetNodeCount(), nodes);
  EXPECT_EQ(table.GetKeySlotCount(), 3u);
  EXPECT_EQ(table.Find(keys[0]), 0u);
  EXPECT_EQ(table.Find(keys[1]), kHashNone);
  EXPECT_EQ(table.Find(keys[2]), 2u);
  EXPECT_EQ(table.Find(keys[3]), 3u);
}

TEST(StringHashTableTest, AChainStopsGrowingAtTheIndexLimit) {
  // Buckets 0-2 are heads; only nodes 3 and 4 lie below the limit of 5.
  CStringHashTable table(3, 5);
  const std::vector<CRefString> keys = CollidingKeys(table, 4);
  ASSERT_EQ(keys.size(), 4u);
  for (uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(table.Insert(keys[i], i));

  EXPECT_FALSE(table.Insert(keys[3], 3));
  EXPECT_EQ(table.Find(keys[3]), kHashNone);
  EXPECT_EQ(table.GetKeySlotCount(), 3u);
  EXPECT_EQ(table.GetNodeCount(), 5u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(table.Find(keys[i]), i);
  EXPECT_EQ(table.GetStatus(), 0);

  ASSERT_TRUE(table.Remove(keys[2]));
  EXPECT_TRUE(table.Insert(keys[3], 3));
  EXPECT_EQ(table.Find(keys[3]), 3u);
}

TEST(StringHashTableTest, AnArrayThatCannotGrowRefusesTheInsertAndKeepsTheKeys) {
  CStringHashTable table(kDefaultHashBuckets);
  // The key arrays first grow to 5 slots; the sixth key needs a new block.
  for (uint32_t n = 0; n < 5; ++n) ASSERT_TRUE(table.Insert(Numbered("w", n), n));
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(table.Insert(Numbered("w", 5), 5));
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);

  EXPECT_EQ(table.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(table.Find(Numbered("w", 5)), kHashNone);
  EXPECT_EQ(table.GetKeySlotCount(), 5u);
  for (uint32_t n = 0; n < 5; ++n) EXPECT_EQ(table.Find(Numbered("w", n)), n);
}

TEST(StringHashTableTest, BucketHeadsAreLaidOutByTheFirstInsert) {
  // A new table takes no memory for its buckets until its first key, and
  // reads as empty until then.
  CStringHashTable table(kDefaultHashBuckets);
  EXPECT_EQ(table.Find(CRefString("first")), kHashNone);
  EXPECT_FALSE(table.Remove(CRefString("first")));
  EXPECT_TRUE(table.Insert(CRefString("first"), 1));
  EXPECT_TRUE(table.Insert(CRefString("second"), 2));
  EXPECT_EQ(table.Find(CRefString("first")), 1u);
  EXPECT_EQ(table.Find(CRefString("second")), 2u);
  EXPECT_EQ(table.GetNodeCount(), kDefaultHashBuckets);

  // Without memory for the heads the table refuses keys, as a table that
  // could not be set up always did.
  CStringHashTable starved(kDefaultHashBuckets);
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(starved.Insert(CRefString("first"), 1));
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  EXPECT_EQ(starved.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(starved.Find(CRefString("first")), kHashNone);
  EXPECT_FALSE(starved.Insert(CRefString("first"), 1));
}

TEST(StringHashTableTest, ClearForgetsEveryKeyAndEmptiesEveryBucket) {
  // Many keys for few buckets empty every head; few keys for many buckets
  // empty only their own, chains included.
  struct Case {
    uint32_t buckets;
    uint32_t keys;
  };
  for (const Case c : {Case{5, 20}, Case{401, 40}}) {
    CStringHashTable table(c.buckets);
    for (uint32_t round = 0; round < 2; ++round) {
      for (uint32_t n = 0; n < c.keys; ++n) ASSERT_TRUE(table.Insert(Numbered("k", n), n));
      ASSERT_GT(table.GetNodeCount(), c.buckets) << "no chain to clear";
      table.Clear();
      EXPECT_EQ(table.GetKeySlotCount(), 0u);
      EXPECT_EQ(table.GetNodeCount(), c.buckets);
      for (uint32_t bucket = 0; bucket < c.buckets; ++bucket) {
        EXPECT_TRUE(table.IsBucketEmpty(bucket)) << c.buckets << " buckets, bucket " << bucket;
      }
      for (uint32_t n = 0; n < c.keys; ++n) EXPECT_EQ(table.Find(Numbered("k", n)), kHashNone);
    }
    EXPECT_TRUE(table.Insert(Numbered("k", 3), 33));
    EXPECT_EQ(table.Find(Numbered("k", 3)), 33u);
    EXPECT_EQ(table.Find(Numbered("k", 4)), kHashNone);
  }
}

TEST(StringHashTableTest, AgreesWithAMapUnderRandomInsertsAndRemoves) {
  // Few buckets for many keys: long chains, every kind of removal.
  CStringHashTable table(7);
  std::map<std::string, uint32_t> model;
  std::mt19937 random(1234);
  size_t mostKeys = 0;
  for (uint32_t step = 0; step < 4000; ++step) {
    const uint32_t n = random() % 60;
    const std::string text = "k" + std::to_string(n);
    const CRefString key(text.c_str());
    if (random() % 3 != 0) {
      ASSERT_TRUE(table.Insert(key, step));
      model.emplace(text, step);  // keeps the first value, as the table does
    } else {
      ASSERT_EQ(table.Remove(key), model.erase(text) == 1) << step;
    }
    mostKeys = std::max(mostKeys, model.size());
    if (step % 50 == 0) {
      for (uint32_t k = 0; k < 60; ++k) {
        const std::string probe = "k" + std::to_string(k);
        const auto found = model.find(probe);
        ASSERT_EQ(table.Find(CRefString(probe.c_str())),
                  found == model.end() ? kHashNone : found->second)
            << step << " " << probe;
      }
    }
  }
  // Slots are reused before the array grows: it never holds more slots
  // than there were keys at the fullest moment.
  EXPECT_EQ(table.GetKeySlotCount(), mostKeys);
}

TEST(StringHashRefTest, CopiesShareOneTableUntilTheLastIsReleased) {
  CStringHashRef first(kDefaultHashBuckets);
  ASSERT_NE(first.GetTable(), nullptr);
  EXPECT_EQ(first.GetRefCount(), 1);
  {
    CStringHashRef second = first;
    EXPECT_EQ(second.GetTable(), first.GetTable());
    EXPECT_EQ(first.GetRefCount(), 2);
    EXPECT_TRUE(second.Add(CRefString("shared")));
  }
  EXPECT_EQ(first.GetRefCount(), 1);
  EXPECT_TRUE(first.Contains(CRefString("shared")));
  EXPECT_EQ(first.Find(CRefString("shared")), 1u);

  CStringHashRef third;
  third = first;
  first.Release();
  EXPECT_EQ(first.GetTable(), nullptr);
  EXPECT_EQ(third.GetRefCount(), 1);
  EXPECT_TRUE(third.Contains(CRefString("shared")));
}

TEST(StringHashRefTest, AssigningAHandleToItselfKeepsTheTable) {
  CStringHashRef ref(11);
  ref.Add(CRefString("x"));
  CStringHashRef& alias = ref;
  ref = alias;
  ASSERT_NE(ref.GetTable(), nullptr);
  EXPECT_EQ(ref.GetRefCount(), 1);
  EXPECT_TRUE(ref.Contains(CRefString("x")));
}

TEST(StringHashRefTest, AHandleWithoutATableAnswersFalse) {
  CStringHashRef ref;
  EXPECT_FALSE(ref.Add(CRefString("a")));
  EXPECT_FALSE(ref.Insert(CRefString("a"), 2));
  EXPECT_FALSE(ref.Remove(CRefString("a")));
  EXPECT_FALSE(ref.RemoveKey(CRefString("a")));
  EXPECT_FALSE(ref.Contains(CRefString("a")));
  EXPECT_EQ(ref.Find(CRefString("a")), kHashNone);
  EXPECT_EQ(ref.GetRefCount(), 0);
}

TEST(StringHashRefTest, RemoveKeyTakesAKeyReadOutOfTheTable) {
  CStringHashRef ref(kDefaultHashBuckets);
  ASSERT_TRUE(ref.Add(CRefString("word")));
  EXPECT_TRUE(ref.RemoveKey(ref.GetTable()->GetKeyAt(0)));
  EXPECT_FALSE(ref.Contains(CRefString("word")));
}

TEST(StringHashRefTest, AStoredValueOfNoneReadsAsAbsent) {
  CStringHashRef ref(kDefaultHashBuckets);
  EXPECT_TRUE(ref.Insert(CRefString("hidden"), kHashNone));
  EXPECT_FALSE(ref.Contains(CRefString("hidden")));
  // It is stored all the same: a second insert keeps the first value and
  // a remove finds it.
  EXPECT_EQ(ref.GetTable()->GetKeySlotCount(), 1u);
  EXPECT_TRUE(ref.Remove(CRefString("hidden")));
}

}  // namespace
