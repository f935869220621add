/*
 * Runs one set of tests over three result caches and then checks their keys and list handles
 * separately. A case struct supplies the key, the list content and the way to read it back, so the
 * fixture can query any of the caches alike: look up, and on a miss fill the new list and insert
 * it. Entries are kept from oldest to newest, a hit moves its entry to the end, and a full cache
 * drops the first. Handles and cache share the lists by reference count, so a list can outlive its
 * entry.
 */
#include "engine/caches/ResultCaches.h"

#include <gtest/gtest.h>

#include <string>

#include "support/RefStringText.h"

namespace {

// What each cache keys and holds, and how the engine fills a list: the
// tests query the caches the way the engine does (Find; on a miss build the
// list and Insert) and count the lists built.
struct SAttributeCase {
  using Cache = CAttributeCache;
  using Ref = CAttributeListRef;
  // Only the last field varies with i, which is enough to make the keys distinct: 9 for 0, 29 for
  // 20.
  static CAttributeListKey Key(int i) { return {1, 1000, 1001, 9 + i}; }
  // The number i becomes the item's text, so First can tell which query built a list. The handle
  // must have a list, as GetList is used unchecked.
  static void Fill(Ref& ref, int i) {
    ref.GetList()->Append(CApplicableAttribute{CRefString(std::to_string(i).c_str()), i, 0});
  }
  static std::string First(const Ref& ref) { return Text(ref.GetItem(0).displayName); }
};

struct SPatternCase {
  using Cache = CInflectionPatternCache;
  using Ref = CInflectionPatternListRef;
  // Here the word tells the keys apart, "word0" from "word1"; the other fields stay fixed.
  static CInflectionPatternKey Key(int i) {
    return {CRefString(("word" + std::to_string(i)).c_str()), 1, 3, 1000, 9};
  }
  static void Fill(Ref& ref, int i) {
    ref.GetList()->Append(CStringBytePair{CRefString(std::to_string(i).c_str()), 7});
  }
  static std::string First(const Ref& ref) { return Text(ref.GetItem(0).text); }
};

struct SFormCase {
  using Cache = CInflectedFormCache;
  using Ref = CInflectedFormListRef;
  static CInflectedFormKey Key(int i) {
    return {CRefString(("word" + std::to_string(i)).c_str()), 3, 0, 1000, CFeatureSpecSet()};
  }
  static void Fill(Ref& ref, int i) { ref.GetList()->Add(CRefString(std::to_string(i).c_str())); }
  static std::string First(const Ref& ref) { return Text(ref.GetItem(0)); }
};

template <typename Case>
class ResultCacheTest : public ::testing::Test {
 protected:
  using Ref = typename Case::Ref;

  // The engine's use of a cache; answers the list's handle.
  Ref Query(int i) {
    // The handle starts with a list of its own for the key. On a hit Find makes it refer to the
    // cached list instead, so Fill must be skipped or the item would be added twice.
    Ref ref(Case::Key(i));
    if (!cache_.Find(Case::Key(i), ref)) {
      ++built_;
      Case::Fill(ref, i);
      EXPECT_TRUE(cache_.Insert(ref));
    }
    return ref;
  }
  // Whether the key is cached, without changing the order.
  bool Holds(int i) const {
    // Walks the entries by index because Find would make a matching entry the newest and so alter
    // the eviction order under test.
    for (uint32_t e = 0; e < cache_.GetCount(); ++e) {
      if (cache_.GetEntry(e).Matches(Case::Key(i))) return true;
    }
    return false;
  }

  typename Case::Cache cache_;
  int built_ = 0;
};

using CacheCases = ::testing::Types<SAttributeCase, SPatternCase, SFormCase>;
TYPED_TEST_SUITE(ResultCacheTest, CacheCases);

TYPED_TEST(ResultCacheTest, TwentyFirstQueryEvictsTheOldest) {
  // Keys 0 to 20 are 21 lists for 20 places, so the last insertion drops key 0.
  for (int i = 0; i <= 20; ++i) this->Query(i);
  EXPECT_EQ(this->built_, 21);
  EXPECT_EQ(this->cache_.GetCount(), kResultCacheSize);
  EXPECT_FALSE(this->Holds(0));
  EXPECT_TRUE(this->Holds(1));
  // Asked again, the first is built anew and drops the then oldest.
  EXPECT_EQ(TypeParam::First(this->Query(0)), "0");
  EXPECT_EQ(this->built_, 22);
  // The entries were 1 to 20; putting 0 back pushes out 1 and leaves 2 as the oldest.
  EXPECT_FALSE(this->Holds(1));
  EXPECT_TRUE(this->Holds(2));
}

TYPED_TEST(ResultCacheTest, HitMakesTheEntryTheNewest) {
  for (int i = 0; i < 20; ++i) this->Query(i);
  // Repeated after 19 others: still there, now the newest.
  EXPECT_EQ(TypeParam::First(this->Query(0)), "0");
  EXPECT_EQ(this->built_, 20);
  // The last index holds the newest entry, and the order is now 1 to 19, then 0.
  EXPECT_TRUE(this->cache_.GetEntry(kResultCacheSize - 1).Matches(TypeParam::Key(0)));
  // So it survives 19 further new queries, and the entry after it goes.
  for (int i = 20; i < 39; ++i) this->Query(i);
  // Keys 20 to 38 are 19 insertions and drop exactly 1 to 19, which leaves 0 as the oldest entry
  // but still cached.
  EXPECT_TRUE(this->Holds(0));
  EXPECT_FALSE(this->Holds(1));
  this->Query(0);
  // The 20 first lists and 19 later ones make 39; the last query was a hit and built nothing.
  EXPECT_EQ(this->built_, 39);
}

TYPED_TEST(ResultCacheTest, HandleKeepsItsListAfterTheCacheDropsIt) {
  typename TypeParam::Ref kept = this->Query(0);
  // One reference is held by this handle and one by the cache.
  EXPECT_EQ(kept.GetRefCount(), 2);
  for (int i = 1; i <= 20; ++i) this->Query(i);
  EXPECT_FALSE(this->Holds(0));
  EXPECT_EQ(kept.GetRefCount(), 1);
  EXPECT_EQ(TypeParam::First(kept), "0");
}

TYPED_TEST(ResultCacheTest, HandleWithoutListIsNeitherCachedNorCounted) {
  // The failure must be armed before the handle is constructed, since the constructor is what
  // allocates the list.
  CAllocationFailures::Arm(kResultListAllocations, 1);
  const typename TypeParam::Ref starved(TypeParam::Key(0));
  EXPECT_FALSE(starved.HasList());
  EXPECT_EQ(starved.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(starved.GetCount(), 0u);
  EXPECT_EQ(starved.GetList(), nullptr);
  EXPECT_FALSE(this->cache_.Insert(starved));
  EXPECT_EQ(this->cache_.GetCount(), 0u);
}

TEST(ResultCacheKeyTest, AttributeKeysDifferInAnyField) {
  const CAttributeListKey key{1, 1000, 1001, 9};
  EXPECT_TRUE(key.Equals(CAttributeListKey{1, 1000, 1001, 9}));
  // Each of these differs from the key in exactly one field, so a field left out of the comparison
  // would show up as a false match.
  for (const CAttributeListKey& other :
       {CAttributeListKey{2, 1000, 1001, 9}, CAttributeListKey{1, 1002, 1001, 9},
        CAttributeListKey{1, 1000, 1002, 9}, CAttributeListKey{1, 1000, 1001, 7}}) {
    EXPECT_FALSE(key.Equals(other));
  }
}

TEST(ResultCacheKeyTest, PatternKeysCompareWordsExactly) {
  const CInflectionPatternKey key{"Haus", 1, 3, 1002, 7};
  EXPECT_TRUE(key.Equals(CInflectionPatternKey{"Haus", 1, 3, 1002, 7}));
  // The first three vary the word by case, by length and by a single byte; the other four change
  // one remaining field each.
  for (const CInflectionPatternKey& other :
       {CInflectionPatternKey{"haus", 1, 3, 1002, 7}, CInflectionPatternKey{"Hau", 1, 3, 1002, 7},
        CInflectionPatternKey{"H\xE4us", 1, 3, 1002, 7}, CInflectionPatternKey{"Haus", 4, 3, 1002, 7},
        CInflectionPatternKey{"Haus", 1, 2, 1002, 7}, CInflectionPatternKey{"Haus", 1, 3, 1000, 7},
        CInflectionPatternKey{"Haus", 1, 3, 1002, 9}}) {
    EXPECT_FALSE(key.Equals(other)) << Text(other.word);
  }
  EXPECT_EQ(CInflectionPatternKey().genderRequest, 3);
}

TEST(ResultCacheKeyTest, FormKeysCompareSpecificationsBothWays) {
  // The order of the specifications does not matter: "+A=1+B" equals "+B+A=1".
  const CInflectedFormKey key{"go", 3, 2, 1000, CFeatureSpecSet("+A=1+B")};
  EXPECT_TRUE(key.Equals(CInflectedFormKey{"go", 3, 2, 1000, CFeatureSpecSet("+B+A=1")}));
  // "+A=1+A=1" has as many specifications as the key, and each of them occurs in it. Only looking
  // the other way reveals that "+B" is missing, hence the check in both directions below.
  for (const CInflectedFormKey& other :
       {CInflectedFormKey{"go", 3, 2, 1000, CFeatureSpecSet("+A=1+A=1")},
        CInflectedFormKey{"go", 3, 2, 1000, CFeatureSpecSet("+A=2+B")},
        CInflectedFormKey{"go", 3, 2, 1000, CFeatureSpecSet()},
        CInflectedFormKey{"go", 3, 1, 1000, CFeatureSpecSet("+A=1+B")},
        CInflectedFormKey{"Go", 3, 2, 1000, CFeatureSpecSet("+A=1+B")}}) {
    EXPECT_FALSE(key.Equals(other));
    EXPECT_FALSE(other.Equals(key));
  }
}

TEST(ResultCacheItemTest, ItemsPastTheEndAreTheEmptyItems) {
  CAttributeListRef attributes(CAttributeListKey{});
  attributes.GetList()->Append(CApplicableAttribute{"Plural", 5, 2});
  EXPECT_EQ(Text(attributes.GetItem(0).displayName), "Plural");
  EXPECT_EQ(attributes.GetItem(1).flag, 0);
  EXPECT_EQ(Text(attributes.GetItem(1).displayName), "");

  CInflectionPatternListRef patterns(CInflectionPatternKey{});
  patterns.GetList()->Append(CStringBytePair{"-s", 0});
  EXPECT_EQ(patterns.GetItem(0).code, 0);
  // The code 255 marks the empty item, because 0 is a valid code, as the item just before shows.
  EXPECT_EQ(patterns.GetItem(1).code, 255);
  EXPECT_EQ(Text(patterns.GetItem(1).text), "");
  // A default-constructed handle gives the same empty item, so callers need not check the count
  // before reading.
  EXPECT_EQ(CInflectionPatternListRef().GetItem(0).code, 255);

  const CInflectedFormListRef forms;
  EXPECT_EQ(forms.GetCount(), 0u);
  EXPECT_EQ(Text(forms.GetItem(0)), "");
}

}  // namespace
