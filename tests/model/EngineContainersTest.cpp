/*
 * Exercises the containers through which engine data is shared: arrays that grow on append, a
 * counted reference that runs a destroy function when its last holder goes, and list references
 * that can be kept in an LRU cache. Sharing is proved by comparing body or list pointers and by
 * reading reference counts. Short memory is simulated by arming a failure for one kind of
 * allocation. Destruction is observed through counters that live outside the destroyed objects.
 */
#include "model/EngineContainers.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <cstdint>
#include <memory>

#include "base/containers/Arrays.h"
#include "base/containers/LruObjectCache.h"

namespace {

class EngineContainersTest : public ::testing::Test {
 protected:
  // Arming is global state. A test that leaves early at a failed ASSERT would otherwise pass its
  // armed failure on to the next test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(EngineContainersTest, AttributeListAppendsCopiesThatShareTheirNames) {
  CApplicableAttributeList list;
  const CApplicableAttribute item{"Human", 1, 0};
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(list.Append(item));
  EXPECT_EQ(list.GetCount(), 6u);
  // Room for the sixth item made a block of the need plus five.
  EXPECT_EQ(list.GetCapacity(), 11u);
  // Equal body pointers prove that the stored copy shares the string; comparing the text would
  // also pass for a duplicate.
  EXPECT_EQ(list.GetAt(5).displayName.GetBody(), item.displayName.GetBody());
  EXPECT_EQ(list.GetAt(5).flag, 1);
  EXPECT_EQ(list.GetStatus(), 0);
}

TEST_F(EngineContainersTest, AttributeListStoresNothingWhenNoRoomCanBeMade) {
  CApplicableAttributeList list;
  // The list is still empty, so its first append has to ask for a block and meets the failure.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(list.Append(CApplicableAttribute{"Human", 1, 0}));
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetStatus(), kStatusOutOfMemory);
  // Reading past the end answers the empty item.
  EXPECT_EQ(Text(list.GetAt(0).displayName), "");
}

TEST_F(EngineContainersTest, StringBytePairCopySharesTheTextAndCopiesTheCode) {
  CStringBytePair original{"word", 0xC8};
  CStringBytePair copy = original;
  EXPECT_EQ(copy.text.GetBody(), original.text.GetBody());
  EXPECT_EQ(copy.code, 0xC8);
  copy.code = 3;
  // Appending to the shared text has to give the copy a body of its own first, or the original
  // would read "words" too.
  copy.text.AppendChar('s');
  EXPECT_EQ(Text(original.text), "word");
  EXPECT_EQ(original.code, 0xC8);
}

TEST_F(EngineContainersTest, StringBytePairArrayAppendsAtTheEndAndReportsShortMemory) {
  CStringBytePairArray pairs;
  ASSERT_TRUE(pairs.Append(CStringBytePair{"a", 1}));
  ASSERT_TRUE(pairs.Append(CStringBytePair{"b", 2}));
  ASSERT_EQ(pairs.GetCount(), 2u);
  EXPECT_EQ(Text(pairs.GetAt(1).text), "b");
  EXPECT_EQ(pairs.GetAt(1).code, 2);

  // A new array is needed here: `pairs` may have spare room left and could then append without
  // allocating.
  CStringBytePairArray starved;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(starved.Append(CStringBytePair{"a", 1}));
  EXPECT_EQ(starved.GetCount(), 0u);
  EXPECT_EQ(starved.GetStatus(), kStatusOutOfMemory);
}

// An object that counts how often it was destroyed.
struct SCounted {
  // Points at a counter owned by the test, so the count can still be read once the object is gone.
  int* destroyed;
};
// The count goes up before the delete because the pointer to it is stored in the object.
void DestroyCounted(SCounted* object) {
  ++*object->destroyed;
  delete object;
}

TEST_F(EngineContainersTest, CountedRefDestroysItsObjectWithTheLastReference) {
  int destroyed = 0;
  TCountedRef<SCounted> first;
  ASSERT_TRUE(first.Reset(new SCounted{&destroyed}, DestroyCounted));
  {
    TCountedRef<SCounted> second = first;
    TCountedRef<SCounted> third;
    third = second;
    const TCountedRef<SCounted>& sameThird = third;
    third = sameThird;  // assigning a reference to itself keeps it
    // `first`, `second` and `third` hold one share each, and the self-assignment left the count
    // alone. Leaving the block drops two shares, so 1 remains.
    EXPECT_EQ(first.GetRefCount(), 3);
    EXPECT_EQ(third.Get(), first.Get());
  }
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(first.GetRefCount(), 1);
  first.Release();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(first.GetRefCount(), 0);
  first.Release();  // nothing left to drop
  EXPECT_EQ(destroyed, 1);
}

TEST_F(EngineContainersTest, CountedRefAssignmentDropsTheOldObject) {
  // Both counters are declared before the references and so outlive them; the destroy function
  // still writes to them when `a` and `b` go out of scope.
  int destroyedA = 0;
  int destroyedB = 0;
  TCountedRef<SCounted> a;
  TCountedRef<SCounted> b;
  ASSERT_TRUE(a.Reset(new SCounted{&destroyedA}, DestroyCounted));
  ASSERT_TRUE(b.Reset(new SCounted{&destroyedB}, DestroyCounted));
  // `a` was the only holder of its object, so that count falls to 0 and the object is destroyed,
  // while the count of `b` rises from 1 to 2.
  a = b;
  EXPECT_EQ(destroyedA, 1);
  EXPECT_EQ(destroyedB, 0);
  EXPECT_EQ(b.GetRefCount(), 2);
  // Reset on a shared reference leaves the other holder its object.
  ASSERT_TRUE(a.Reset(new SCounted{&destroyedA}, DestroyCounted));
  EXPECT_EQ(b.GetRefCount(), 1);
  EXPECT_EQ(destroyedB, 0);
}

TEST_F(EngineContainersTest, AttributeListRefCopiesShareOneList) {
  CApplicableAttributeListRef ref;
  EXPECT_EQ(ref.GetList(), nullptr);
  ASSERT_TRUE(ref.Create());
  ASSERT_NE(ref.GetList(), nullptr);
  EXPECT_TRUE(ref.GetList()->IsEmpty());

  CApplicableAttributeListRef copy = ref;
  ASSERT_TRUE(copy.GetList()->Append(CApplicableAttribute{"City", 1, 0}));
  EXPECT_EQ(ref.GetList()->GetCount(), 1u);
  EXPECT_EQ(ref.GetRefCount(), 2);

  // A new list for one holder leaves the other its old one.
  ASSERT_TRUE(copy.Create());
  EXPECT_NE(copy.GetList(), ref.GetList());
  EXPECT_EQ(ref.GetList()->GetCount(), 1u);
  EXPECT_EQ(ref.GetRefCount(), 1);
}

TEST_F(EngineContainersTest, CachedAttributeListRefHandsOutTheSameList) {
  CLruObjectCache cache(4);
  CApplicableAttributeListRef ref;
  ASSERT_TRUE(ref.Create());
  ASSERT_TRUE(cache.Store("1|1000|1003|9", ref));
  EXPECT_EQ(ref.GetRefCount(), 2);

  std::unique_ptr<CCacheableObject> found;
  ASSERT_TRUE(cache.Lookup("1|1000|1003|9", found));
  // Lookup hands back the base type, so the cast also checks that the entry kept its concrete
  // type.
  auto* hit = dynamic_cast<CApplicableAttributeListRef*>(found.get());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetList(), ref.GetList());
  // The three shares are those of `ref`, the cache's entry and `found`; the last two are dropped
  // below, which brings the count back to 1.
  EXPECT_EQ(ref.GetRefCount(), 3);

  found.reset();
  cache.Clear();
  EXPECT_EQ(ref.GetRefCount(), 1);
}

// Stands in for the records' destroy function: the array is only ever
// compared, never read.
CAttributeRecordArray* gDestroyedArray = nullptr;
int gArrayDestroyCount = 0;
// Only records the call and frees nothing, because the pointer it gets is the address of a local
// variable.
void RecordArrayDestroyed(CAttributeRecordArray* array) {
  gDestroyedArray = array;
  ++gArrayDestroyCount;
}

TEST_F(EngineContainersTest, AttributeRecordListRefHoldsNoArrayUntilOneIsAttached) {
  CAttributeRecordListRef ref;
  EXPECT_EQ(ref.GetArray(), nullptr);
  CAttributeRecordListRef copy = ref;
  EXPECT_EQ(copy.GetArray(), nullptr);
  std::unique_ptr<CCacheableObject> clone(ref.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(static_cast<CAttributeRecordListRef*>(clone.get())->GetArray(), nullptr);
}

TEST_F(EngineContainersTest, AttributeRecordListRefDestroysTheArrayWithTheLastReference) {
  int storage = 0;
  auto* array = reinterpret_cast<CAttributeRecordArray*>(&storage);
  // The globals keep their values between tests, so they are reset before they are counted on.
  gDestroyedArray = nullptr;
  gArrayDestroyCount = 0;
  {
    CAttributeRecordListRef ref;
    ASSERT_TRUE(ref.Attach(array, RecordArrayDestroyed));
    CAttributeRecordListRef copy = ref;
    EXPECT_EQ(copy.GetArray(), array);
    EXPECT_EQ(ref.GetRefCount(), 2);
    // Releasing the reference that attached the array leaves `copy` as last holder, so the destroy
    // function must be shared along with the array and runs when `copy` leaves the block.
    ref.Release();
    EXPECT_EQ(gArrayDestroyCount, 0);
  }
  EXPECT_EQ(gArrayDestroyCount, 1);
  EXPECT_EQ(gDestroyedArray, array);
}

}  // namespace
