/*
 * Exercises a memory that files the latest node for each combination of person, number, gender and
 * human value, stamped with the number of the store that put it there. A key may leave fields
 * open, so one store can fill many cells and one search can cover many, with the highest stamp
 * winning. The handle class adds sharing: copies use one memory until one of them stores, which
 * first gives that handle its own copy.
 */
#include "model/tree/ReferentMemory.h"

#include <gtest/gtest.h>

#include "FakeParseNodes.h"
#include "base/core/Status.h"
#include "support/RefStringText.h"

namespace {

class ReferentMemoryTest : public ::testing::Test {
 protected:
  // A failure that was armed but not reached would otherwise stay armed and hit an allocation of a
  // later test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }

  static CObjectRef Node(const char* name) { return CObjectRef(new CFakeNode(50, name)); }
};

// A zero field stands for any value. Three persons, two numbers, three genders and two human
// values make 36 cells: kSheHuman names one of them, while kThirdSingular and kThirdPlural cover 3
// * 2 = 6 each and share none.
const CReferentKey kSheHuman(kValueThirdPerson, kValueNumSingular, kValueGenFeminine, kValueHuman);
const CReferentKey kThirdSingular(kValueThirdPerson, kValueNumSingular, 0, 0);
const CReferentKey kThirdPlural(kValueThirdPerson, kValueNumPlural, 0, 0);

TEST_F(ReferentMemoryTest, OpenStoreOverwritesTheCellsOfANarrowerOne) {
  CReferentMemory memory;
  const CObjectRef a = Node("A");
  const CObjectRef b = Node("B");
  memory.Store(kSheHuman, a);
  memory.Store(kThirdSingular, b);
  EXPECT_TRUE(memory.FindLatest(kSheHuman).IsSame(b));

  uint32_t stamp = 99;
  EXPECT_TRUE(memory.FindLatest(kThirdPlural, &stamp).IsEmpty());
  EXPECT_EQ(stamp, 0u);
}

TEST_F(ReferentMemoryTest, AnyKeyFindsTheLastStore) {
  CReferentMemory memory;
  const CObjectRef a = Node("A");
  const CObjectRef b = Node("B");
  memory.Store(CReferentKey(kValueFirstPerson, kValueNumPlural, 0, 0), a);
  memory.Store(kSheHuman, b);
  uint32_t stamp = 0;
  EXPECT_TRUE(memory.FindLatest(CReferentKey(), &stamp).IsSame(b));
  EXPECT_EQ(stamp, 2u);
  EXPECT_EQ(memory.GetCounter(), 2u);
}

TEST_F(ReferentMemoryTest, UnknownCodesCountAsAnyValue) {
  CReferentMemory memory;
  const CObjectRef a = Node("A");
  // 1099 is no gender code: the store covers all three genders.
  memory.Store(CReferentKey(kValueThirdPerson, kValueNumSingular, 1099, kValueHuman), a);
  EXPECT_TRUE(memory.FindLatest(CReferentKey(kValueThirdPerson, kValueNumSingular,
                                             kValueGenMasculine, kValueHuman))
                  .IsSame(a));
  // The neuter cell was filled too, but for human only, so the human field alone makes this search
  // miss.
  EXPECT_TRUE(memory.FindLatest(CReferentKey(kValueThirdPerson, kValueNumSingular,
                                             kValueGenNeuter, kValueNonHuman))
                  .IsEmpty());
}

TEST_F(ReferentMemoryTest, PersonNumberSearchTakesTheLatestAndALaterComboWinsATie) {
  CReferentMemory memory;
  const CObjectRef first = Node("first");
  const CObjectRef third = Node("third");
  memory.Store(CReferentKey(kValueFirstPerson, kValueNumSingular, 0, 0), first);
  memory.Store(kThirdPlural, third);
  // The first flag asks for first person singular, the sixth for third person plural. Both were
  // stored, with stamps 1 and 2, so the later one is returned.
  EXPECT_TRUE(memory.FindLatestByPersonNumber(true, false, false, false, false, true)
                  .IsSame(third));
  EXPECT_TRUE(memory.FindLatestByPersonNumber(true, false, false, false, false, false)
                  .IsSame(first));
  // A later combination that finds nothing (stamp 0) replaces an earlier
  // one that found nothing either; with a hit first it does not.
  EXPECT_TRUE(memory.FindLatestByPersonNumber(true, false, true, false, false, false)
                  .IsSame(first));
  EXPECT_TRUE(memory.FindLatestByPersonNumber(false, false, false, false, false, false)
                  .IsEmpty());
}

TEST_F(ReferentMemoryTest, PronounTextsFollowTheTable) {
  struct SCase {
    CReferentKey key;
    int32_t caseCode;
    const char* expected;
  };
  const SCase cases[] = {
      {kThirdSingular, 0, "he/she/it"},
      {kThirdSingular, kValueCaseAccusative, "him/her/it"},
      {kThirdSingular, kValueCaseObjOfPrep, "him/her/it"},
      {CReferentKey(kValueSecondPerson, kValueNumSingular, 0, 0), 0, ""},
      {CReferentKey(kValueSecondPerson, 0, 0, 0), 0, "you"},
      {CReferentKey(kValueFirstPerson, 0, 0, 0), kValueCaseAccusative, "me/us"},
      {kSheHuman, 0, "she"},
      {CReferentKey(), 0, ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Text(c.key.GetPronounText(c.caseCode)), c.expected)
        << c.key.person << " " << c.key.number << " " << c.caseCode;
  }
}

TEST_F(ReferentMemoryTest, CloneChangesIndependently) {
  CReferentMemory memory;
  const CObjectRef a = Node("A");
  const CObjectRef b = Node("B");
  memory.Store(kSheHuman, a);
  // The caller owns the clone. It takes the counter over as well, so its next store is number 2
  // while the source stays at 1.
  CReferentMemory* const copy = memory.Clone();
  ASSERT_NE(copy, nullptr);
  copy->Store(kSheHuman, b);
  EXPECT_TRUE(memory.FindLatest(kSheHuman).IsSame(a));
  EXPECT_TRUE(copy->FindLatest(kSheHuman).IsSame(b));
  EXPECT_EQ(memory.GetCounter(), 1u);
  EXPECT_EQ(copy->GetCounter(), 2u);
  delete copy;
}

TEST_F(ReferentMemoryTest, StoreThroughASharedHandleLeavesTheOtherUnchanged) {
  const CObjectRef a = Node("A");
  const CObjectRef b = Node("B");
  CReferentMemoryRef first;
  first.Store(kSheHuman, a);
  CReferentMemoryRef second(first);
  EXPECT_EQ(first.GetRefCount(), 2);
  // Two handles share the memory here, so this store first gives second a copy of its own and lets
  // go of the shared one, which brings the count back from 2 to 1.
  second.Store(kSheHuman, b);
  EXPECT_TRUE(first.FindLatest(kSheHuman).IsSame(a));
  EXPECT_TRUE(second.FindLatest(kSheHuman).IsSame(b));
  EXPECT_EQ(first.GetRefCount(), 1);
}

TEST_F(ReferentMemoryTest, NodesLiveAsLongAsAMemoryHoldsThem) {
  const int before = gFakeNodeCounts.Alive();
  {
    CReferentMemoryRef memory;
    memory.Store(CReferentKey(), Node("everywhere"));
    EXPECT_EQ(gFakeNodeCounts.Alive(), before + 1);
    EXPECT_EQ(memory.FindLatest(kThirdPlural).GetRefCount(), 37);  // 36 cells + this one
  }
  EXPECT_EQ(gFakeNodeCounts.Alive(), before);
}

TEST_F(ReferentMemoryTest, HandleWithoutMemoryFindsNothingAndOutOfMemoryIsStatus3000) {
  CReferentMemoryRef empty;
  EXPECT_TRUE(empty.FindLatest(CReferentKey()).IsEmpty());
  // The failure hits one allocation and is then used up: the store through the empty handle needs
  // a memory and fails, while the one through first below succeeds.
  CAllocationFailures::Arm(kReferentMemoryAllocations, 1);
  empty.Store(kSheHuman, Node("lost"));
  EXPECT_EQ(empty.Get(), nullptr);
  EXPECT_EQ(empty.GetStatus(), kStatusOutOfMemory);

  CReferentMemoryRef first;
  first.Store(kSheHuman, Node("kept"));
  CReferentMemoryRef second(first);
  CAllocationFailures::Arm(kReferentMemoryAllocations, 1);
  // This store needs a private copy, which fails. The handle then gives up its share and holds no
  // memory, and the one that first uses stays as it was.
  second.Store(kSheHuman, Node("lost"));
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(second.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(Text(first.FindLatest(kSheHuman).GetText()), "kept");
}

}  // namespace
