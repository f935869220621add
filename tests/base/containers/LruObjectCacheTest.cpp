/*
 * Exercises an object cache that evicts its least recently used entry, checking slot order,
 * ownership, growth, clearing and behavior when memory or a clone fails. Test objects report their
 * clones and deletions to counters that outlive the cache, so ownership is checked by arithmetic:
 * callers' objects plus clones minus deletions is the number still alive. Small helpers reduce a
 * lookup to one integer and read the recency links as a list of slots. The hand-written cases come
 * first; two later ones replay random operations against a plain list that models the expected
 * order. Simulated allocation failures are armed just before the call that must fail and disarmed
 * right after it.
 */
#include "base/containers/LruObjectCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

namespace {

// What happened to one object and every copy made of it.
struct SCounters {
  // Raised before the allocation in Clone(), and by lookups as well as stores, since both hand
  // over a copy.
  int clones = 0;
  // Includes the callers' own objects, so a test that passes temporaries has to add their number
  // to the clones before comparing.
  int deletions = 0;
  // Read through the shared pointer, so setting it also affects copies that are already in a
  // cache.
  bool failClones = false;
};

// A cacheable integer that reports its copies and its death. The constructor counts nothing, so
// tests keep track themselves of how many objects they built directly.
class CTestObject : public CCacheableObject {
 public:
  CTestObject(int value, SCounters* counters) : value_(value), counters_(counters) {}
  ~CTestObject() override { ++counters_->deletions; }
  // Null stands for a copy that could not be made; that path leaves the clone count alone, so the
  // balance of clones and deletions still holds.
  CCacheableObject* Clone() const override {
    if (counters_->failClones) return nullptr;
    ++counters_->clones;
    return new (std::nothrow) CTestObject(*this);
  }
  int GetValue() const { return value_; }
  void SetValue(int value) { value_ = value; }

 private:
  // Private, so outside code can copy an object only through Clone(), where it is counted. The
  // copy takes over the counters pointer and reports to the same place.
  CTestObject(const CTestObject&) = default;

  int value_;
  // Not owned. The destructor writes through it, so the counters must be declared before any cache
  // that holds the object, to be destroyed after it.
  SCounters* counters_;
};

// The value of the clone a lookup hands out, -1 on a miss.
int LookupValue(CLruObjectCache& cache, const char* key) {
  // Owns the clone until the function returns, so a hit adds one clone and one deletion and leaves
  // the number of live objects unchanged.
  std::unique_ptr<CCacheableObject> object;
  const bool hit = cache.Lookup(CRefString(key), object);
  // The result and the out pointer must agree. No test expects -2, so a hit without an object, or
  // a miss with one, fails at the caller's comparison.
  if (hit != (object != nullptr)) return -2;
  return hit ? static_cast<CTestObject*>(object.get())->GetValue() : -1;
}

// The slots from the most to the least recently used, following the
// older links; checks that the newer links walk the same chain back.
std::vector<uint32_t> RecencyOrder(const CLruObjectCache& cache) {
  std::vector<uint32_t> order;
  // The size bound ends the walk after 65536 slots, so links that form a ring give a failed test
  // rather than an endless loop.
  for (uint32_t slot = cache.GetMostRecent(); slot != kHashNone && order.size() <= 0xFFFF;
       slot = cache.GetOlder(slot)) {
    order.push_back(slot);
  }
  std::vector<uint32_t> backward;
  for (uint32_t slot = cache.GetLeastRecent(); slot != kHashNone && backward.size() <= 0xFFFF;
       slot = cache.GetNewer(slot)) {
    // Inserting at the front turns the walk from oldest to newest around, so both vectors should
    // list the slots in the same order.
    backward.insert(backward.begin(), slot);
  }
  // An EXPECT because the fatal ASSERT macros can only be used in functions that return void.
  EXPECT_EQ(order, backward);
  return order;
}

TEST(LruObjectCacheTest, CapacityTwoEvictsTheLeastRecentlyUsedAndDeletesItsObject) {
  // One set of counters per object shows whose copy was deleted, not merely that one was.
  SCounters a, b, c;
  CTestObject objectA(1, &a), objectB(2, &b), objectC(3, &c);
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Store(CRefString("A"), objectA));
  ASSERT_TRUE(cache.Store(CRefString("B"), objectB));
  // A is in slot 0 and B in slot 1. This hit puts A in front, which leaves B to be evicted
  // although it was stored later.
  EXPECT_EQ(LookupValue(cache, "A"), 1);
  EXPECT_EQ(b.deletions, 0);

  ASSERT_TRUE(cache.Store(CRefString("C"), objectC));
  EXPECT_EQ(b.clones, 1);
  EXPECT_EQ(b.deletions, 1);  // the cached copy of B, not the caller's
  EXPECT_EQ(LookupValue(cache, "B"), -1);
  EXPECT_EQ(LookupValue(cache, "A"), 1);
  EXPECT_EQ(LookupValue(cache, "C"), 3);
  EXPECT_EQ(cache.GetSlotsInUse(), 2u);
  // C took B's slot, 1.
  EXPECT_EQ(RecencyOrder(cache), (std::vector<uint32_t>{1, 0}));
}

TEST(LruObjectCacheTest, AnEmptyKeyIsCachedAndForgottenLikeAnyOther) {
  SCounters counters;
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Store(CRefString(), CTestObject(1, &counters)));
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(2, &counters)));
  // The hit makes A the older of the two, so B takes A's slot on the next store.
  EXPECT_EQ(LookupValue(cache, ""), 1);
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(3, &counters)));
  EXPECT_EQ(LookupValue(cache, "A"), -1);
  // The empty key is now the least recently used: its slot goes to C, and
  // the key must not lead there.
  ASSERT_TRUE(cache.Store(CRefString("C"), CTestObject(4, &counters)));
  EXPECT_EQ(LookupValue(cache, ""), -1);
  EXPECT_EQ(LookupValue(cache, "B"), 3);
  EXPECT_EQ(LookupValue(cache, "C"), 4);
  // B was looked up before C, so B is the older one when the key returns and it is B that has to
  // go.
  ASSERT_TRUE(cache.Store(CRefString(), CTestObject(5, &counters)));
  EXPECT_EQ(LookupValue(cache, ""), 5);
  EXPECT_EQ(LookupValue(cache, "B"), -1);
  EXPECT_EQ(LookupValue(cache, "C"), 4);
}

TEST(LruObjectCacheTest, StoreKeepsTheCallersObjectAndLookupHandsOutAnOwnedClone) {
  SCounters counters;
  CTestObject original(5, &counters);
  CLruObjectCache cache(4);
  ASSERT_TRUE(cache.Store(CRefString("k"), original));
  EXPECT_EQ(counters.deletions, 0);
  // Changes the caller's object only after the store; the cached copy must still read 5.
  original.SetValue(6);

  std::unique_ptr<CCacheableObject> first;
  ASSERT_TRUE(cache.Lookup(CRefString("k"), first));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), &original);
  auto* clone = static_cast<CTestObject*>(first.get());
  EXPECT_EQ(clone->GetValue(), 5);
  // Changing a clone that was handed out must not reach the cached copy either, so the next lookup
  // reads 5 and not 9.
  clone->SetValue(9);
  EXPECT_EQ(LookupValue(cache, "k"), 5);

  first.reset();
  // Three clones were made: one by the store and one by each of the two lookups. Both lookup
  // clones are gone, so 2 deletions equal 3 - 1; the original is still alive and not counted.
  EXPECT_EQ(counters.deletions, counters.clones - 1);  // only the cached copy lives
}

// The object under a key, lent without a clone; -1 on a miss.
int FindValue(CLruObjectCache& cache, const char* key) {
  // The cache keeps ownership, so the value is read at once, before a later store could delete the
  // object.
  const CCacheableObject* object = cache.Find(CRefString(key));
  return object != nullptr ? static_cast<const CTestObject*>(object)->GetValue() : -1;
}

// Builds an object in the form Adopt() takes. If the allocation fails the pointer is null, which
// Adopt() answers with false, so the calling test stops at its assertion.
std::unique_ptr<CCacheableObject> NewObject(int value, SCounters* counters) {
  return std::unique_ptr<CCacheableObject>(new (std::nothrow) CTestObject(value, counters));
}

TEST(LruObjectCacheTest, AdoptKeepsTheObjectItselfAndFindLendsItWithoutAClone) {
  SCounters counters;
  std::unique_ptr<CCacheableObject> object = NewObject(5, &counters);
  // The address is noted first because the move below empties the owning pointer.
  const CCacheableObject* const given = object.get();
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Adopt(CRefString("k"), std::move(object)));
  EXPECT_EQ(cache.Find(CRefString("k")), given);
  // Keys are compared with case, and the hit count of 1 below shows that this miss is not counted.
  EXPECT_EQ(cache.Find(CRefString("K")), nullptr);
  EXPECT_EQ(counters.clones, 0);
  EXPECT_EQ(counters.deletions, 0);
  EXPECT_EQ(cache.GetHitCount(), 1u);
  EXPECT_EQ(cache.GetStoreCount(), 1u);
}

TEST(LruObjectCacheTest, FindMovesItsSlotToTheFrontAsLookupDoes) {
  SCounters counters;
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Adopt(CRefString("A"), NewObject(1, &counters)));
  ASSERT_TRUE(cache.Adopt(CRefString("B"), NewObject(2, &counters)));
  EXPECT_EQ(FindValue(cache, "A"), 1);
  // B is now the least recently used, so C takes its slot and deletes it.
  ASSERT_TRUE(cache.Adopt(CRefString("C"), NewObject(3, &counters)));
  // Adopting makes no clones or temporaries, so the single deletion can only be B's object.
  EXPECT_EQ(counters.deletions, 1);
  EXPECT_EQ(FindValue(cache, "B"), -1);
  EXPECT_EQ(FindValue(cache, "A"), 1);
  EXPECT_EQ(FindValue(cache, "C"), 3);
  EXPECT_EQ(RecencyOrder(cache), (std::vector<uint32_t>{1, 0}));
}

TEST(LruObjectCacheTest, AdoptingACachedKeyReplacesItsObjectButNotItsPlace) {
  SCounters old, other, replacement;
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Adopt(CRefString("A"), NewObject(1, &old)));
  ASSERT_TRUE(cache.Adopt(CRefString("B"), NewObject(2, &other)));
  ASSERT_TRUE(cache.Adopt(CRefString("A"), NewObject(10, &replacement)));
  EXPECT_EQ(old.deletions, 1);
  // A keeps slot 0 at the old end: replacing an object does not count as using it.
  EXPECT_EQ(RecencyOrder(cache), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(FindValue(cache, "A"), 10);
  // A null object stands for a clone that failed: the key's old object
  // goes too, and a new key stores nothing.
  EXPECT_FALSE(cache.Adopt(CRefString("A"), nullptr));
  EXPECT_EQ(replacement.deletions, 1);
  EXPECT_EQ(FindValue(cache, "A"), -1);
  EXPECT_FALSE(cache.Adopt(CRefString("N"), nullptr));
  EXPECT_EQ(FindValue(cache, "B"), 2);
  // A's slot stays in use without an object, and the refused key N took none, so the count is
  // still 2.
  EXPECT_EQ(cache.GetSlotsInUse(), 2u);
}

TEST(LruObjectCacheTest, AdoptedObjectsDieWithTheCacheAndACacheWithoutSlotsDropsThem) {
  SCounters counters;
  {
    CLruObjectCache cache(2);
    ASSERT_TRUE(cache.Adopt(CRefString("A"), NewObject(1, &counters)));
    ASSERT_TRUE(cache.Adopt(CRefString("B"), NewObject(2, &counters)));
  }
  EXPECT_EQ(counters.deletions, 2);
  CLruObjectCache none(0);
  // Ownership is given away even though the cache refuses the object, so it is gone by the end of
  // this statement and the deletions go from 2 to 3.
  EXPECT_FALSE(none.Adopt(CRefString("A"), NewObject(1, &counters)));
  EXPECT_EQ(counters.deletions, 3);
  EXPECT_EQ(FindValue(none, "A"), -1);
}

TEST(LruObjectCacheTest, AMissLeavesTheOutObjectNull) {
  SCounters counters;
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Store(CRefString("k"), CTestObject(1, &counters)));
  // The pointer starts out holding an object, so the test can tell a miss that resets it from one
  // that leaves it untouched.
  std::unique_ptr<CCacheableObject> object(new (std::nothrow) CTestObject(7, &counters));
  EXPECT_FALSE(cache.Lookup(CRefString("K"), object));
  EXPECT_EQ(object, nullptr);
}

TEST(LruObjectCacheTest, LookingUpTheMostRecentlyUsedKeyChangesNoLinks) {
  SCounters counters;
  CLruObjectCache cache(3);
  for (const char* key : {"A", "B", "C"}) ASSERT_TRUE(cache.Store(CRefString(key), CTestObject(0, &counters)));
  // The newer and older link of each slot before the lookup, taken slot by slot so that a change
  // in any one of them is named.
  std::vector<std::pair<uint32_t, uint32_t>> links;
  for (uint32_t slot = 0; slot < 3; ++slot) links.emplace_back(cache.GetNewer(slot), cache.GetOlder(slot));

  EXPECT_EQ(LookupValue(cache, "C"), 0);
  EXPECT_EQ(cache.GetMostRecent(), 2u);
  EXPECT_EQ(cache.GetLeastRecent(), 0u);
  for (uint32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(cache.GetNewer(slot), links[slot].first) << slot;
    EXPECT_EQ(cache.GetOlder(slot), links[slot].second) << slot;
  }
  // The hit is counted even though the slot was already in front and nothing had to move.
  EXPECT_EQ(cache.GetHitCount(), 1u);
}

TEST(LruObjectCacheTest, ALookupMovesItsSlotToTheFrontFromAnyPlace) {
  struct SCase {
    const char* key;
    std::vector<uint32_t> order;  // most recent first
  };
  // A, B, C sit in slots 0, 1, 2; the order before the lookup is 2, 1, 0.
  const SCase cases[] = {
      {"A", {0, 2, 1}},  // the least recently used
      {"B", {1, 2, 0}},  // the middle
      {"C", {2, 1, 0}},  // already in front
  };
  // A fresh cache for each case, since a lookup changes the order that the next case would start
  // from.
  for (const SCase& c : cases) {
    SCounters counters;
    CLruObjectCache cache(3);
    for (const char* key : {"A", "B", "C"}) ASSERT_TRUE(cache.Store(CRefString(key), CTestObject(0, &counters)));
    ASSERT_EQ(RecencyOrder(cache), (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(LookupValue(cache, c.key), 0);
    EXPECT_EQ(RecencyOrder(cache), c.order) << c.key;
  }
}

TEST(LruObjectCacheTest, StoringACachedKeyReplacesItsObjectButNotItsPlace) {
  SCounters first, second, other, third;
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &first)));
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(2, &other)));
  // The temporary passed to the first store is already deleted and counted here, so only the rise
  // from this point belongs to the cached copy.
  const int firstDeletionsBefore = first.deletions;
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(10, &second)));
  EXPECT_EQ(first.deletions, firstDeletionsBefore + 1);  // the old cached copy
  EXPECT_EQ(RecencyOrder(cache), (std::vector<uint32_t>{1, 0}));

  // A is still the least recently used, so C pushes it out.
  ASSERT_TRUE(cache.Store(CRefString("C"), CTestObject(3, &third)));
  EXPECT_EQ(LookupValue(cache, "A"), -1);
  EXPECT_EQ(LookupValue(cache, "B"), 2);
  EXPECT_EQ(LookupValue(cache, "C"), 3);
  // Four stores for three keys: replacing A's object counts as a store too.
  EXPECT_EQ(cache.GetStoreCount(), 4u);
}

TEST(LruObjectCacheTest, CapacityOneRecyclesItsOnlySlot) {
  SCounters a, b;
  CLruObjectCache cache(1);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &a)));
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(2, &b)));
  // The store made one clone of A's temporary, so 2 deletions account for both the clone and the
  // temporary.
  EXPECT_EQ(a.deletions, a.clones + 1);  // every copy of A is gone
  EXPECT_EQ(LookupValue(cache, "A"), -1);
  EXPECT_EQ(LookupValue(cache, "B"), 2);
  // A lone slot is both ends of the chain and has no neighbor on either side, also after it was
  // reused.
  EXPECT_EQ(cache.GetMostRecent(), 0u);
  EXPECT_EQ(cache.GetLeastRecent(), 0u);
  EXPECT_EQ(cache.GetNewer(0), kHashNone);
  EXPECT_EQ(cache.GetOlder(0), kHashNone);
}

TEST(LruObjectCacheTest, CapacityZeroStoresNothing) {
  SCounters counters;
  CLruObjectCache cache(0);
  EXPECT_FALSE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
  EXPECT_EQ(LookupValue(cache, "A"), -1);
  EXPECT_EQ(cache.GetSlotsInUse(), 0u);
}

TEST(LruObjectCacheTest, ClearAndDestructionDeleteEveryCachedObject) {
  SCounters counters;
  {
    CLruObjectCache cache(3);
    for (const char* key : {"A", "B"}) ASSERT_TRUE(cache.Store(CRefString(key), CTestObject(1, &counters)));
    // Two clones plus two temporaries minus the two deleted temporaries leaves 2, the cached
    // copies.
    const int liveBefore = counters.clones + 2 - counters.deletions;  // 2 callers' objects
    ASSERT_EQ(liveBefore, 2);
    cache.Clear();
    EXPECT_EQ(counters.clones + 2 - counters.deletions, 0);
    EXPECT_EQ(cache.GetSlotsInUse(), 0u);
    EXPECT_EQ(cache.GetMostRecent(), kHashNone);
    EXPECT_EQ(cache.GetLeastRecent(), kHashNone);
    EXPECT_EQ(LookupValue(cache, "A"), -1);

    // Clear() must leave a cache that still takes keys, not one that is finished.
    ASSERT_TRUE(cache.Store(CRefString("C"), CTestObject(3, &counters)));
    EXPECT_EQ(LookupValue(cache, "C"), 3);
  }
  // By now there were 4 clones, three from stores and one from the lookup of C, and 3 callers'
  // temporaries: 7 objects and 7 deletions.
  EXPECT_EQ(counters.clones + 3, counters.deletions);
}

TEST(LruObjectCacheTest, AFailedCloneOfANewKeyStoresNothing) {
  SCounters kept, failing;
  CLruObjectCache cache(1);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &kept)));
  failing.failClones = true;
  EXPECT_FALSE(cache.Store(CRefString("B"), CTestObject(2, &failing)));
  // The cache is full with one entry, so this hit shows that the failed clone was noticed before
  // A's slot was given up.
  EXPECT_EQ(LookupValue(cache, "A"), 1);  // nothing was evicted for it
  EXPECT_EQ(LookupValue(cache, "B"), -1);
}

TEST(LruObjectCacheTest, AFailedCloneOnReplaceDropsTheOldObjectUntilTheNextStore) {
  SCounters old, failing, fresh;
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &old)));
  failing.failClones = true;
  EXPECT_FALSE(cache.Store(CRefString("A"), CTestObject(2, &failing)));
  // The temporary and the cached copy of the old value are both gone, although no new object took
  // their place.
  EXPECT_EQ(old.deletions, old.clones + 1);
  EXPECT_EQ(LookupValue(cache, "A"), -1);  // the replaced value is never served

  EXPECT_TRUE(cache.Store(CRefString("A"), CTestObject(3, &fresh)));
  EXPECT_EQ(LookupValue(cache, "A"), 3);
  // The later store of A found the slot the key already had, so still only one is in use.
  EXPECT_EQ(cache.GetSlotsInUse(), 1u);
}

TEST(LruObjectCacheTest, ACloneThatCannotBeMadeOnLookupIsAMiss) {
  SCounters counters;
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(2, &counters)));
  // The cached copies share these counters, so from here on they refuse to be cloned for a lookup.
  counters.failClones = true;
  EXPECT_EQ(LookupValue(cache, "A"), -1);
  EXPECT_EQ(cache.GetHitCount(), 0u);
  // Slot 1 is B's. A lookup that hands out nothing must neither count as a hit nor touch the
  // order.
  EXPECT_EQ(cache.GetMostRecent(), 1u);  // A did not move
  counters.failClones = false;
  // The failed lookup did not cost the cache its object: once cloning works again, the same key
  // hits.
  EXPECT_EQ(LookupValue(cache, "A"), 1);
}

TEST(LruObjectCacheTest, ACacheWhoseTableCannotBeMadeReportsAndStoresNothing) {
  SCounters counters;
  // Armed around the constructor alone. A constructor returns nothing, so the failure has to be
  // read from the status afterwards.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  CLruObjectCache cache(2);
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  EXPECT_EQ(cache.GetStatus(), kStatusOutOfMemory);
  EXPECT_FALSE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
  EXPECT_EQ(LookupValue(cache, "A"), -1);
}

TEST(LruObjectCacheTest, GrowingKeepsTheObjectsAndFillsTheNewSlotsBeforeEvicting) {
  SCounters counters;
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(2, &counters)));
  ASSERT_TRUE(cache.Grow(4));
  EXPECT_EQ(cache.GetCapacity(), 4u);
  // Growing must carry the recency links over as well as the objects, or the wrong key would be
  // evicted later.
  EXPECT_EQ(RecencyOrder(cache), (std::vector<uint32_t>{1, 0}));
  ASSERT_TRUE(cache.Store(CRefString("C"), CTestObject(3, &counters)));
  ASSERT_TRUE(cache.Store(CRefString("D"), CTestObject(4, &counters)));
  EXPECT_EQ(cache.GetSlotsInUse(), 4u);
  // C and D took the new slots 2 and 3, so nothing was evicted to make room for them.
  EXPECT_EQ(RecencyOrder(cache), (std::vector<uint32_t>{3, 2, 1, 0}));
  for (const auto& [key, value] : {std::pair{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}) {
    EXPECT_EQ(LookupValue(cache, key), value) << key;
  }
  // A was looked up first, so it is now the least recently used.
  ASSERT_TRUE(cache.Store(CRefString("E"), CTestObject(5, &counters)));
  EXPECT_EQ(LookupValue(cache, "A"), -1);
  EXPECT_EQ(LookupValue(cache, "E"), 5);
  EXPECT_EQ(cache.GetSlotsInUse(), 4u);
}

TEST(LruObjectCacheTest, GrowingToNoMoreSlotsChangesNothing) {
  SCounters counters;
  CLruObjectCache cache(3);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
  // Equal, smaller and zero requests all succeed and leave the capacity at 3: Grow() never shrinks
  // the cache, and zero does not empty it.
  for (const uint32_t capacity : {3u, 2u, 0u}) {
    EXPECT_TRUE(cache.Grow(capacity)) << capacity;
    EXPECT_EQ(cache.GetCapacity(), 3u) << capacity;
  }
  EXPECT_EQ(LookupValue(cache, "A"), 1);
  EXPECT_EQ(cache.GetSlotsInUse(), 1u);
}

TEST(LruObjectCacheTest, AGrowthWithoutMemoryLeavesTheCacheWorkingAsItWas) {
  SCounters counters;
  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(2, &counters)));
  // The third of the four per-slot arrays cannot grow.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1, 2);
  // Two arrays have already grown when the third fails, so the cache has to go on working at its
  // old capacity with arrays of unequal size.
  EXPECT_FALSE(cache.Grow(8));
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  // Unlike a failure in the constructor, a failed growth is reported only by the return value; the
  // status stays clean and stores go on.
  EXPECT_EQ(cache.GetStatus(), 0);
  EXPECT_EQ(cache.GetCapacity(), 2u);
  ASSERT_TRUE(cache.Store(CRefString("C"), CTestObject(3, &counters)));
  EXPECT_EQ(LookupValue(cache, "A"), -1);
  EXPECT_EQ(LookupValue(cache, "B"), 2);
  EXPECT_EQ(LookupValue(cache, "C"), 3);
  // No second try: the cache stays at the capacity it has.
  EXPECT_FALSE(cache.Grow(8));
  // Memory was available again for this second call, yet the capacity is still 2.
  EXPECT_EQ(cache.GetCapacity(), 2u);
  EXPECT_EQ(LookupValue(cache, "B"), 2);
}

TEST(LruObjectCacheTest, ACacheThatStoresNothingDoesNotGrow) {
  SCounters counters;
  CLruObjectCache cache(0);
  // A cache made without slots stays that way, so the request for more is refused rather than
  // ignored with success.
  EXPECT_FALSE(cache.Grow(4));
  EXPECT_FALSE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
}

// Cleared after every slot was in use, and after only some were, a grown
// cache fills all its slots again and evicts as a fresh one.
TEST(LruObjectCacheTest, AClearedCacheWorksAsNewWithEverySlot) {
  SCounters counters;
  // Each store passes one temporary that dies with its statement, so this is the number of
  // callers' objects to add to the clones.
  int stores = 0;
  {
    // Starts with 2 slots and may go to 5 when a new key would otherwise evict.
    CLruObjectCache cache(2, 5);
    // The first round grows the cache while filling it. The 0 round clears a cache that is already
    // empty, and the last 5 fills every slot once more.
    for (const int filled : {5, 3, 0, 5}) {
      for (int i = 0; i < filled; ++i) {
        const std::string key = "K" + std::to_string(i);
        ASSERT_TRUE(cache.Store(CRefString(key.c_str()), CTestObject(i, &counters)));
        ++stores;
      }
      cache.Clear();
      // Each copy and each temporary made so far, in all rounds, must be gone after the clear.
      EXPECT_EQ(counters.clones + stores, counters.deletions) << filled;
      EXPECT_TRUE(RecencyOrder(cache).empty()) << filled;
      // Goes over the whole capacity, not only the slots that were filled, since a stale link in
      // any of them would show up once the slot is used again.
      for (uint32_t slot = 0; slot < cache.GetCapacity(); ++slot) {
        EXPECT_EQ(cache.GetNewer(slot), kHashNone) << filled << " " << slot;
        EXPECT_EQ(cache.GetOlder(slot), kHashNone) << filled << " " << slot;
      }
      // Six keys for five slots: the sixth store evicts N0, and N1 to N5 remain.
      for (int i = 0; i < 6; ++i) {
        const std::string key = "N" + std::to_string(i);
        ASSERT_TRUE(cache.Store(CRefString(key.c_str()), CTestObject(10 + i, &counters)));
        ++stores;
      }
      EXPECT_EQ(cache.GetCapacity(), 5u);
      EXPECT_EQ(RecencyOrder(cache).size(), 5u) << filled;
      EXPECT_EQ(LookupValue(cache, "N0"), -1) << filled;
      for (int i = 1; i < 6; ++i) {
        const std::string key = "N" + std::to_string(i);
        EXPECT_EQ(LookupValue(cache, key.c_str()), 10 + i) << filled << " " << key;
      }
      cache.Clear();
    }
  }
  EXPECT_EQ(counters.clones + stores, counters.deletions);
}

TEST(LruObjectCacheTest, AGrowingCacheGrowsOnceWhenANewKeyWouldFirstEvict) {
  SCounters counters;
  CLruObjectCache cache(2, 3);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(2, &counters)));
  // A cached key replaced takes no new slot, so nothing grows.
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(3, &counters)));
  EXPECT_EQ(cache.GetCapacity(), 2u);
  // Adopting a new key into a full cache triggers growth just as storing one does.
  ASSERT_TRUE(cache.Adopt(CRefString("C"), std::make_unique<CTestObject>(4, &counters)));
  EXPECT_EQ(cache.GetCapacity(), 3u);
  EXPECT_EQ(LookupValue(cache, "A"), 1);
  EXPECT_EQ(LookupValue(cache, "B"), 3);
  EXPECT_EQ(LookupValue(cache, "C"), 4);
  // Grown once; now A, the least recently used, goes.
  ASSERT_TRUE(cache.Store(CRefString("D"), CTestObject(5, &counters)));
  EXPECT_EQ(cache.GetCapacity(), 3u);
  EXPECT_EQ(LookupValue(cache, "A"), -1);
  EXPECT_EQ(LookupValue(cache, "D"), 5);
  EXPECT_EQ(RecencyOrder(cache).size(), 3u);
}

TEST(LruObjectCacheTest, AGrowthWithoutMemoryOnStoreEvictsAsBefore) {
  SCounters counters;
  CLruObjectCache cache(2, 8);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(2, &counters)));
  // Armed before the store, because here it is the store of a third key that tries to grow the
  // cache.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  ASSERT_TRUE(cache.Store(CRefString("C"), CTestObject(3, &counters)));
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  // The failed growth is not an error of the cache: the store above succeeded by evicting A, and
  // the status stays 0.
  EXPECT_EQ(cache.GetStatus(), 0);
  EXPECT_EQ(cache.GetCapacity(), 2u);
  EXPECT_EQ(LookupValue(cache, "A"), -1);
  EXPECT_EQ(LookupValue(cache, "C"), 3);
  // No second attempt: the next new key evicts too.
  ASSERT_TRUE(cache.Store(CRefString("D"), CTestObject(4, &counters)));
  EXPECT_EQ(cache.GetCapacity(), 2u);
  // C was looked up last, so B was the oldest entry when D arrived.
  EXPECT_EQ(LookupValue(cache, "B"), -1);
}

TEST(LruObjectCacheTest, AgreesWithAListModelUnderRandomStoresAndLookups) {
  constexpr uint32_t kCapacity = 4;
  SCounters counters;
  int stores = 0;  // each store passes a temporary that is deleted too
  {
    CLruObjectCache cache(kCapacity);
    std::list<std::pair<std::string, int>> model;  // most recent first
    // A fixed seed gives the same sequence in every run, so a failing step can be reproduced.
    std::mt19937 random(99);
    uint32_t hits = 0;
    for (int step = 0; step < 3000; ++step) {
      // Nine keys for four slots give hits, misses, replacements and evictions in one run.
      const std::string key = "w" + std::to_string(random() % 9);
      auto found = model.begin();
      while (found != model.end() && found->first != key) ++found;
      if (random() % 2 == 0) {
        ASSERT_TRUE(cache.Store(CRefString(key.c_str()), CTestObject(step, &counters)));
        ++stores;
        if (found != model.end()) {
          // Only the value changes. The entry stays where it is in the list, as a replaced key
          // keeps its place in the cache.
          found->second = step;
        } else {
          if (model.size() == kCapacity) model.pop_back();
          model.emplace_front(key, step);
        }
      } else {
        // Stored values are step numbers from 0 up, so -1 cannot be mistaken for one of them.
        const int expected = found == model.end() ? -1 : found->second;
        ASSERT_EQ(LookupValue(cache, key.c_str()), expected) << step << " " << key;
        if (found != model.end()) {
          // Splicing relinks the node in front without copying it, the list's version of moving a
          // slot to the front.
          model.splice(model.begin(), model, found);
          ++hits;
        }
      }
      // Besides the length, this compares the links in both directions after every step.
      ASSERT_EQ(RecencyOrder(cache).size(), model.size()) << step;
    }
    EXPECT_EQ(cache.GetHitCount(), hits);
    // Besides the callers' temporaries, only the cached copies are alive.
    EXPECT_EQ(counters.clones + stores - counters.deletions, static_cast<int>(model.size()));
  }
  // Destroying the cache gave back every copy it held.
  EXPECT_EQ(counters.clones + stores, counters.deletions);
}

// Many keys through small and grown caches: every eviction takes a key out
// of the middle of some probe run of the index, and the keys behind it
// must stay reachable. Keys differ only in their last bytes or in their
// length, past eight bytes and below.
TEST(LruObjectCacheTest, AgreesWithAListModelWhileKeysComeAndGoThroughGrowth) {
  // One setup for the random run: slots at the start, slots after growth, and how many different
  // keys are drawn. A grown capacity of 0 means the cache never grows.
  struct SCase {
    uint32_t capacity;
    uint32_t grownCapacity;
    uint32_t keyCount;
  };
  for (const SCase& c : {SCase{1, 0, 3}, SCase{5, 0, 40}, SCase{16, 64, 300}, SCase{64, 0, 90}}) {
    SCounters counters;
    CLruObjectCache cache(c.capacity, c.grownCapacity);
    // The capacity the cache should have at this point; the model raises it itself, and it is
    // compared with the cache at the end.
    uint32_t capacity = c.capacity;
    std::list<std::pair<std::string, int>> model;  // most recent first
    std::mt19937 random(c.keyCount);
    for (int step = 0; step < 6000; ++step) {
      const uint32_t n = random() % c.keyCount;
      // The number after the mark keeps keys distinct while the prefix varies their length: 25
      // gives three letters and "#25", and 10 gives ten letters and "#10".
      const std::string key = std::string(n % 11, 'k') + "#" + std::to_string(n);
      auto found = model.begin();
      while (found != model.end() && found->first != key) ++found;
      if (random() % 2 == 0) {
        auto object = std::make_unique<CTestObject>(step, &counters);
        ASSERT_TRUE(cache.Adopt(CRefString(key.c_str()), std::move(object))) << step;
        if (found != model.end()) {
          found->second = step;
        } else {
          // Growth comes before eviction, and only for a new key. With 16 and 64, the 17th key
          // raises the capacity, so the next line removes nothing.
          if (model.size() == capacity && c.grownCapacity > capacity) capacity = c.grownCapacity;
          if (model.size() == capacity) model.pop_back();
          model.emplace_front(key, step);
        }
      } else {
        const auto* cached = static_cast<const CTestObject*>(cache.Find(CRefString(key.c_str())));
        ASSERT_EQ(cached != nullptr, found != model.end())
            << c.capacity << " " << step << " " << key;
        // On a miss both sides agree that there is no object, so there is no value to compare and
        // nothing to move.
        if (found == model.end()) continue;
        EXPECT_EQ(cached->GetValue(), found->second) << c.capacity << " " << step;
        model.splice(model.begin(), model, found);
      }
    }
    ASSERT_EQ(cache.GetCapacity(), capacity);
    // Every key the model keeps is found, and no other.
    for (uint32_t n = 0; n < c.keyCount; ++n) {
      const std::string key = std::string(n % 11, 'k') + "#" + std::to_string(n);
      bool kept = false;
      for (const auto& entry : model) kept = kept || entry.first == key;
      // Find() reorders slots but evicts nothing, so scanning all keys does not change which of
      // them are kept.
      EXPECT_EQ(cache.Find(CRefString(key.c_str())) != nullptr, kept) << c.capacity << " " << key;
    }
  }
}

TEST(LruObjectCacheTest, AnIndexThatCannotBeMadeFailsTheCacheOrItsGrowthAlone) {
  SCounters counters;
  // The key index has its own failure switch, apart from the per-slot arrays, so this failure can
  // be tested by itself.
  CAllocationFailures::Arm(&kLruIndexAllocations, 1);
  CLruObjectCache broken(2);
  CAllocationFailures::Arm(&kLruIndexAllocations, 0);
  EXPECT_EQ(broken.GetStatus(), kStatusOutOfMemory);
  EXPECT_FALSE(broken.Store(CRefString("A"), CTestObject(1, &counters)));

  CLruObjectCache cache(2);
  ASSERT_TRUE(cache.Store(CRefString("A"), CTestObject(1, &counters)));
  ASSERT_TRUE(cache.Store(CRefString("B"), CTestObject(2, &counters)));
  CAllocationFailures::Arm(&kLruIndexAllocations, 1);
  // The index for the larger cache cannot be made, so the old one must go on serving both keys at
  // the old capacity.
  EXPECT_FALSE(cache.Grow(100));
  CAllocationFailures::Arm(&kLruIndexAllocations, 0);
  EXPECT_EQ(cache.GetStatus(), 0);
  EXPECT_EQ(cache.GetCapacity(), 2u);
  EXPECT_EQ(LookupValue(cache, "A"), 1);
  // The lookup of A put it in front, so C takes B's slot; the index must drop B and still lead to
  // A.
  ASSERT_TRUE(cache.Store(CRefString("C"), CTestObject(3, &counters)));
  EXPECT_EQ(LookupValue(cache, "B"), -1);
  EXPECT_EQ(LookupValue(cache, "A"), 1);
  EXPECT_EQ(LookupValue(cache, "C"), 3);
}

}  // namespace
