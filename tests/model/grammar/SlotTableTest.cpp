/*
 * Checks a table of 67 numbered slots that hold tagged values, where copies behave as independent
 * tables although they may share one body. Up to three slots are kept without an allocated body,
 * and a fourth slot calls for one, so many tests work on both sides of that limit. The text form
 * is a run of pairs, slot number and then value, in rising slot order. Failed allocations are
 * provoked through CAllocationFailures and show up as a status that later writes do not clear.
 */
#include "model/grammar/SlotTable.h"

#include <gtest/gtest.h>

#include "base/containers/Arrays.h"
#include "support/RefStringText.h"

namespace slot_table_test {

class SlotTableTest : public ::testing::Test {
 protected:
  // Armed failures belong to the process and not to a table, so they must be cleared here or they
  // would strike allocations in the next test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

// A flag needs its own helper because constructing a value from a number gives an integer.
CTaggedValue Flag(int32_t number) {
  CTaggedValue value;
  value.SetFlag(number);
  return value;
}

// A text form built field by field.
CRefString Fields(std::initializer_list<const char*> fields) {
  CRefString text;
  // Expected texts are put together with AppendCountedField instead of being written as literals,
  // so a test states the fields and their order and leaves their encoding to CRefString.
  for (const char* field : fields) text.AppendCountedField(field);
  return text;
}

TEST_F(SlotTableTest, TableWithoutABodyHasSixtySevenEmptySlots) {
  const CSlotTable table;
  EXPECT_TRUE(table.IsNull());
  EXPECT_EQ(table.GetStatus(), 0);
  // Reading must work without a body, and each slot from 0 to 66 then answers an empty value.
  for (int32_t i = 0; i < CSlotTable::kSlotCount; ++i)
    EXPECT_EQ(table.GetSlot(i).GetType(), CTaggedValue::kTypeEmpty) << i;
  EXPECT_TRUE(table.Format().IsEmpty());
}

TEST_F(SlotTableTest, SetSlotStoresACopyInThatSlotOnly) {
  CSlotTable table;
  // Slots 0 and 66 are the two ends of the range; the loop below checks that nothing between them
  // was touched.
  table.SetSlot(0, CTaggedValue(7));
  table.SetSlot(66, CTaggedValue(CRefString("Noun")));
  EXPECT_FALSE(table.IsNull());
  EXPECT_EQ(table.GetSlot(0).GetNumber(), 7);
  EXPECT_EQ(Text(table.GetSlot(66).GetText()), "Noun");
  EXPECT_EQ(table.GetSlot(66).GetType(), CTaggedValue::kTypeText);
  for (int32_t i = 1; i < 66; ++i) {
    EXPECT_EQ(table.GetSlot(i).GetType(), CTaggedValue::kTypeEmpty) << i;
  }
}

TEST_F(SlotTableTest, SlotNumbersOutsideTheTableReadEmptyAndChangeNothing) {
  CSlotTable empty;
  // A write outside the range must not create content either, so the table still counts as null
  // afterwards.
  empty.SetSlot(67, CTaggedValue(1));
  empty.SetSlot(-1, CTaggedValue(1));
  EXPECT_TRUE(empty.IsNull());

  CSlotTable table;
  table.SetSlot(66, CTaggedValue(5));
  const CSlotTable sharer(table);
  const CRefString before = table.Format();
  // Such a write does not even unshare the body: no allocation is tried.
  CAllocationFailures::Arm(kSlotTableAllocations, 1);
  // 67 is the first number past the table, and -1 would slip through a check of the upper bound
  // alone.
  for (int32_t index : {67, 68, 100, -1, 0x7FFFFFFF}) {
    table.SetSlot(index, CTaggedValue(9));
    EXPECT_EQ(table.GetSlot(index).GetType(), CTaggedValue::kTypeEmpty) << index;
  }
  EXPECT_EQ(table.GetStatus(), 0);
  EXPECT_EQ(Text(table.Format()), Text(before));
  EXPECT_EQ(table.GetSlot(66).GetNumber(), 5);
}

TEST_F(SlotTableTest, WritingToACopyLeavesTheOriginalAlone) {
  CSlotTable original;
  original.SetSlot(4, CTaggedValue(40));
  CSlotTable copy(original);
  EXPECT_EQ(copy.GetSlot(4).GetNumber(), 40);
  // The first write changes a slot that both tables have and the second adds one that only the
  // copy has. Neither may reach the original, although the copy started with the same content.
  copy.SetSlot(4, CTaggedValue(41));
  copy.SetSlot(5, CTaggedValue(50));
  EXPECT_EQ(original.GetSlot(4).GetNumber(), 40);
  EXPECT_EQ(original.GetSlot(5).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(copy.GetSlot(4).GetNumber(), 41);
}

TEST_F(SlotTableTest, AssignSharesAndSelfAssignmentKeepsTheTable) {
  CSlotTable source;
  source.SetSlot(2, CTaggedValue(CRefString("x")));
  CSlotTable target;
  target.SetSlot(3, CTaggedValue(3));
  target.Assign(source);
  EXPECT_EQ(Text(target.GetSlot(2).GetText()), "x");
  EXPECT_EQ(target.GetSlot(3).GetType(), CTaggedValue::kTypeEmpty);
  // Assigning a table to itself must not give up its content before taking it again, or the text
  // "x" would be lost here.
  target.Assign(target);
  source = target;
  EXPECT_EQ(Text(source.GetSlot(2).GetText()), "x");
  // Releasing gives up this table's content only; the source still reads "x" although both held
  // the same content before.
  target.Release();
  EXPECT_TRUE(target.IsNull());
  EXPECT_EQ(Text(source.GetSlot(2).GetText()), "x");
}

TEST_F(SlotTableTest, FormatSkipsEmptySlotsAndIntegerZeros) {
  CSlotTable table;
  table.SetSlot(3, CTaggedValue(0));
  table.SetSlot(5, CTaggedValue(CRefString("Noun")));
  // An integer zero can be left out because an empty slot also reads as number 0. Only the type is
  // lost on the way: slot 3 comes back empty instead of integer.
  EXPECT_EQ(Text(table.Format()), Text(Fields({"5", "sNoun"})));

  CSlotTable parsed;
  // Filled beforehand to show that Parse replaces the whole table and does not merge into it: the
  // 33 is gone afterwards, although the text never mentions slot 3.
  parsed.SetSlot(3, CTaggedValue(33));
  parsed.Parse(table.Format());
  EXPECT_EQ(parsed.GetSlot(5).GetType(), CTaggedValue::kTypeText);
  EXPECT_EQ(Text(parsed.GetSlot(5).GetText()), "Noun");
  EXPECT_EQ(parsed.GetSlot(3).GetType(), CTaggedValue::kTypeEmpty);
}

TEST_F(SlotTableTest, FormatWritesSlotsInOrderAndParseReadsThemBack) {
  CSlotTable table;
  // Written in the order 66, 0, 12 so that the sorted output cannot come from the order of
  // writing. The empty text in slot 0 is kept as "s", unlike an integer zero, which would be
  // skipped.
  table.SetSlot(66, CTaggedValue(-7));
  table.SetSlot(0, CTaggedValue(CRefString("")));
  table.SetSlot(12, CTaggedValue(120));
  EXPECT_EQ(Text(table.Format()), Text(Fields({"0", "s", "12", "i120", "66", "i-7"})));

  CSlotTable parsed;
  parsed.Parse(table.Format());
  EXPECT_EQ(parsed.GetSlot(0).GetType(), CTaggedValue::kTypeText);
  EXPECT_EQ(parsed.GetSlot(12).GetNumber(), 120);
  EXPECT_EQ(parsed.GetSlot(66).GetNumber(), -7);
  EXPECT_EQ(Text(parsed.Format()), Text(table.Format()));
}

TEST_F(SlotTableTest, ParseDropsPairsNamingSlotsPastTheTable) {
  CSlotTable table;
  // The pairs for slots 70 and 67 are skipped together with their values, and reading goes on
  // behind them, so slot 2 is still found.
  table.Parse(Fields({"1", "i10", "70", "sLost", "67", "i9", "2", "sKept"}));
  EXPECT_EQ(table.GetSlot(1).GetNumber(), 10);
  EXPECT_EQ(Text(table.GetSlot(2).GetText()), "Kept");
  EXPECT_EQ(Text(table.Format()), Text(Fields({"1", "i10", "2", "sKept"})));
}

TEST_F(SlotTableTest, FlagSlotComesBackEmpty) {
  CSlotTable table;
  table.SetSlot(7, Flag(5));
  // A flag is written as "@", which carries no number and reads back as an empty value. The parsed
  // table is nevertheless not null, so IsNull does not tell whether a table has any filled slot.
  EXPECT_EQ(Text(table.Format()), Text(Fields({"7", "@"})));
  CSlotTable parsed;
  parsed.Parse(table.Format());
  EXPECT_FALSE(parsed.IsNull());
  EXPECT_EQ(parsed.GetSlot(7).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(parsed.Format().IsEmpty());
}

TEST_F(SlotTableTest, ParsingTheEmptyTextLeavesNoBody) {
  CSlotTable table;
  table.SetSlot(1, CTaggedValue(1));
  // In contrast to a text whose pairs are all empty values, a text with no pairs leaves the table
  // null, and the earlier content goes as well.
  table.Parse(CRefString());
  EXPECT_TRUE(table.IsNull());
  EXPECT_EQ(table.GetSlot(1).GetType(), CTaggedValue::kTypeEmpty);
}

TEST_F(SlotTableTest, ParseLeavesTheTablesSharersAlone) {
  CSlotTable table;
  table.SetSlot(1, CTaggedValue(1));
  const CSlotTable sharer(table);
  // Parse has to let go of the shared content and start anew; clearing it in place would empty the
  // sharer too.
  table.Parse(Fields({"2", "i2"}));
  EXPECT_EQ(sharer.GetSlot(1).GetNumber(), 1);
  EXPECT_EQ(sharer.GetSlot(2).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(table.GetSlot(1).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(table.GetSlot(2).GetNumber(), 2);
}

TEST_F(SlotTableTest, FailedAllocationSetsTheStatusAndEmptiesTheTable) {
  CSlotTable table;
  table.SetSlot(0, CTaggedValue(5));
  table.SetSlot(2, CTaggedValue(6));
  table.SetSlot(3, CTaggedValue(7));
  // Armed only after three slots are in, since those need no body; the single failure then meets
  // the allocation for the fourth.
  CAllocationFailures::Arm(kSlotTableAllocations, 1);
  // The fourth slot needs a body, which cannot be had.
  table.SetSlot(1, CTaggedValue(1));
  EXPECT_EQ(table.GetStatus(), kStatusOutOfMemory);
  // The failure costs the whole table and not just the new slot: the values 5, 6 and 7 written
  // before are gone too.
  EXPECT_TRUE(table.IsNull());
  for (int32_t slot : {0, 1, 2, 3}) {
    EXPECT_EQ(table.GetSlot(slot).GetType(), CTaggedValue::kTypeEmpty) << slot;
  }
  // The status stays, and copies carry it.
  table.SetSlot(1, CTaggedValue(1));
  // The one armed failure is used up, so this second write succeeds, yet success does not reset
  // the status.
  EXPECT_EQ(table.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(table.GetSlot(1).GetNumber(), 1);
  EXPECT_EQ(CSlotTable(table).GetStatus(), kStatusOutOfMemory);
}

TEST_F(SlotTableTest, ATableOfThreeSlotsNeedsNoBody) {
  // With this many failures armed, an attempt to allocate a body would fail and be counted, so the
  // zero count at the end proves that none was made.
  CAllocationFailures::Arm(kSlotTableAllocations, 100);
  CSlotTable table;
  table.SetSlot(3, CTaggedValue(CRefString("first")));
  table.SetSlot(1, CTaggedValue(1));
  table.SetSlot(60, CTaggedValue(6));
  // Slot 3 is already present, so this overwrites it and does not count as a fourth slot.
  table.SetSlot(3, CTaggedValue(CRefString("again")));
  CSlotTable copy(table);
  copy.SetSlot(3, CTaggedValue(30));
  EXPECT_EQ(table.GetStatus(), 0);
  EXPECT_EQ(copy.GetStatus(), 0);
  EXPECT_EQ(Text(table.GetSlot(3).GetText()), "again");
  EXPECT_EQ(Text(table.PeekSlot(3).GetText()), "again");
  EXPECT_EQ(table.PeekSlot(1).GetNumber(), 1);
  EXPECT_EQ(copy.GetSlot(3).GetNumber(), 30);
  EXPECT_EQ(copy.GetSlot(1).GetNumber(), 1);
  EXPECT_EQ(copy.GetSlot(60).GetNumber(), 6);
  EXPECT_EQ(table.GetSlot(2).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(Text(table.Format()), Text(Fields({"1", "i1", "3", "sagain", "60", "i6"})));
  EXPECT_EQ(CAllocationFailures::GetFailed(&kSlotTableAllocations), 0);
}

TEST_F(SlotTableTest, AFourthSlotKeepsTheOthersAndLeavesCopiesAlone) {
  CSlotTable three;
  three.SetSlot(9, CTaggedValue(9));
  three.SetSlot(7, CTaggedValue(7));
  three.SetSlot(5, CTaggedValue(5));
  CSlotTable four(three);
  // The fourth slot moves this table to an allocated body; the three values must come along, while
  // the table it was copied from stays at three.
  four.SetSlot(2, CTaggedValue(2));
  EXPECT_EQ(Text(three.Format()), Text(Fields({"5", "i5", "7", "i7", "9", "i9"})));
  EXPECT_EQ(Text(four.Format()), Text(Fields({"2", "i2", "5", "i5", "7", "i7", "9", "i9"})));
  // Assigning either way takes exactly the other's slots.
  CSlotTable assigned;
  assigned.SetSlot(4, CTaggedValue(4));
  // Goes from one slot without a body to four with one, and the next assignment goes back to
  // three. Slot 4 must not linger after either.
  assigned = four;
  EXPECT_EQ(Text(assigned.Format()), Text(Fields({"2", "i2", "5", "i5", "7", "i7", "9", "i9"})));
  assigned = three;
  EXPECT_EQ(Text(assigned.Format()), Text(Fields({"5", "i5", "7", "i7", "9", "i9"})));
  // The assigned table must not write through to its source, also when the content is small enough
  // to need no body.
  assigned.SetSlot(9, CTaggedValue(90));
  EXPECT_EQ(three.GetSlot(9).GetNumber(), 9);
  assigned = CSlotTable();
  EXPECT_TRUE(assigned.IsNull());
  three.Release();
  EXPECT_TRUE(three.IsNull());
  for (int32_t slot : {5, 7, 9}) {
    EXPECT_EQ(three.GetSlot(slot).GetType(), CTaggedValue::kTypeEmpty) << slot;
  }
}

TEST_F(SlotTableTest, FailedUnsharingDropsOnlyThisTablesShare) {
  // The body itself, or the block of its values, cannot be copied: the
  // original holds more values than a body keeps without a block.
  for (const CAllocationSite* site : {&kSlotTableAllocations, &kArrayBlockAllocations}) {
    CSlotTable original;
    // Ten slots from 20 to 29 and then slot 3 make eleven values, enough to need a separate block
    // beside the body.
    for (int32_t slot = 20; slot < 30; ++slot) original.SetSlot(slot, CTaggedValue(slot));
    original.SetSlot(3, CTaggedValue(3));
    ASSERT_EQ(original.GetStatus(), 0);
    CSlotTable copy(original);
    // Armed after the copy is made, so that the failure strikes the unsharing that the write below
    // causes.
    CAllocationFailures::Arm(*site, 1);
    copy.SetSlot(4, CTaggedValue(4));
    // Disarmed before the checks and the next round, so that no leftover failure disturbs building
    // the next original.
    CAllocationFailures::DisarmAll();
    // The copy loses its content and takes the status, while the original keeps its values and
    // does not receive slot 4.
    EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory) << site->GetName();
    EXPECT_TRUE(copy.IsNull()) << site->GetName();
    EXPECT_EQ(original.GetStatus(), 0);
    EXPECT_EQ(original.GetSlot(3).GetNumber(), 3);
    EXPECT_EQ(original.GetSlot(4).GetType(), CTaggedValue::kTypeEmpty);
  }
}

TEST_F(SlotTableTest, AValueThatCannotBeStoredLeavesTheOtherSlots) {
  CSlotTable table;
  // Each slot holds its own number as its value, which lets the loop further down check what was
  // kept without a list of expected values.
  table.SetSlot(0, CTaggedValue(0));
  ASSERT_EQ(table.GetStatus(), 0);
  // New slots are written while no block of values can be had, until one
  // needs a block: the values kept in the body itself and in blocks
  // already made still go in.
  CAllocationFailures::Arm(kArrayBlockAllocations, CSlotTable::kSlotCount);
  int32_t failed = -1;
  for (int32_t slot = 1; slot < CSlotTable::kSlotCount && failed < 0; ++slot) {
    table.SetSlot(slot, CTaggedValue(slot));
    if (table.GetStatus() != 0) failed = slot;
  }
  CAllocationFailures::DisarmAll();
  // Since the variable starts at -1, this proves both that a write did fail and that at least slot
  // 1 was stored before it.
  ASSERT_GT(failed, 1);
  EXPECT_EQ(table.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(table.GetSlot(failed).GetType(), CTaggedValue::kTypeEmpty);
  // Unlike a failed body allocation, a failed block for a new value loses only that value.
  for (int32_t slot = 0; slot < failed; ++slot) EXPECT_EQ(table.GetSlot(slot).GetNumber(), slot);
  // A slot already written is overwritten in place, without a new block.
  CAllocationFailures::Arm(kArrayBlockAllocations, CSlotTable::kSlotCount);
  table.SetSlot(0, CTaggedValue(100));
  // The slot before the failed one was the last to be stored, so together with slot 0 this
  // overwrites the first and the last stored value.
  table.SetSlot(failed - 1, CTaggedValue(120));
  CAllocationFailures::DisarmAll();
  EXPECT_EQ(table.GetSlot(0).GetNumber(), 100);
  EXPECT_EQ(table.GetSlot(failed - 1).GetNumber(), 120);
}

// A slot written with an empty value keeps what that value carries beside
// its type; reads in place and by copy agree on every slot, through copies
// and the text form alike.
TEST_F(SlotTableTest, WrittenSlotsReadTheSameInPlaceAndByCopy) {
  CTaggedValue emptyWithText(CRefString("kept"));
  // SetEmpty changes the type and leaves the text in place, so the slot reads as empty but still
  // carries "kept" and the status 4.
  emptyWithText.SetEmpty();
  emptyWithText.SetStatus(4);
  CSlotTable table;
  table.SetSlot(3, emptyWithText);
  table.SetSlot(63, CTaggedValue(12));
  table.SetSlot(64, CTaggedValue(CRefString("Verb")));
  CSlotTable parsed;
  parsed.Parse(table.Format());
  CSlotTable copy(table);
  // A fourth written slot, so the comparison covers a table past the limit of three as well as one
  // within it.
  copy.SetSlot(65, CTaggedValue(1));

  for (const CSlotTable* each : {&table, &parsed, &copy}) {
    // Runs from -1 to 67, one step beyond each end, so that reads outside the table are compared
    // too.
    for (int32_t i = -1; i <= CSlotTable::kSlotCount; ++i) {
      const CTaggedValue byCopy = each->GetSlot(i);
      const CTaggedValue& inPlace = each->PeekSlot(i);
      EXPECT_EQ(inPlace.GetType(), byCopy.GetType()) << i;
      EXPECT_EQ(inPlace.GetStoredNumber(), byCopy.GetStoredNumber()) << i;
      EXPECT_EQ(Text(inPlace.GetStoredText()), Text(byCopy.GetStoredText())) << i;
      EXPECT_EQ(inPlace.GetStatus(), byCopy.GetStatus()) << i;
    }
  }
  EXPECT_EQ(Text(table.GetSlot(3).GetStoredText()), "kept");
  EXPECT_EQ(table.GetSlot(3).GetStatus(), 4);
  EXPECT_EQ(copy.PeekSlot(63).GetNumber(), 12);
  EXPECT_EQ(copy.PeekSlot(65).GetNumber(), 1);
  EXPECT_EQ(table.PeekSlot(65).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(Text(parsed.PeekSlot(64).GetText()), "Verb");
  EXPECT_EQ(parsed.PeekSlot(63).GetNumber(), 12);
}

}  // namespace slot_table_test
