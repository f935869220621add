/*
 * Checks records that share a counted body until one of them is changed, the array that holds such
 * records, and the dictionary entry that owns an array of them. Reading a record without a body
 * gives default answers; a setter first makes sure that the record has a private body and then
 * writes. Reference counts and body pointers are compared to show who shares what at each point.
 * The out-of-memory tests show that a failure ends up in a status, which copies of a record take
 * along.
 */
#include "model/reading/EntryRecord.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include "base/containers/Arrays.h"
#include "base/core/Status.h"

namespace {

class EntryRecordTest : public ::testing::Test {
 protected:
  // A failure that no allocation has used up would stay armed after the test, so both kinds are
  // reset here.
  void TearDown() override {
    CAllocationFailures::Arm(kEntryRecordAllocations, 0);
    CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  }

  // A record with every field set to something other than its default.
  static CEntryRecord FilledRecord() {
    CEntryRecord record;
    record.SetText("house");
    record.SetCategory(1);
    record.SetMark(7);
    // Two specs, one with a value and one without. The tests compare both this count of 2 and the
    // formatted text.
    record.SetAttributes(CFeatureSpecSet(CRefString("+Gender=f+TPofS")));
    record.SetString1("casa");
    record.SetString2("second");
    record.SetString3("phrase key");
    record.SetFlag('1');
    record.SetString4("record text");
    record.SetNumber(1234567);
    return record;
  }
};

TEST_F(EntryRecordTest, RecordWithoutBodyReadsAsTheEmptyRecord) {
  const CEntryRecord record;
  EXPECT_TRUE(record.IsNull());
  EXPECT_EQ(record.GetStatus(), 0);
  EXPECT_EQ(Text(record.GetText()), "");
  EXPECT_EQ(Text(record.GetString1()), "");
  EXPECT_EQ(Text(record.GetString2()), "");
  EXPECT_EQ(Text(record.GetString3()), "");
  EXPECT_EQ(Text(record.GetString4()), "");
  EXPECT_TRUE(record.GetAttributes().IsEmpty());
  EXPECT_EQ(record.GetCategory(), 0);
  // 255 is what a record without a body answers. It tells such a record apart from one whose body
  // has just been created, where the mark is 0.
  EXPECT_EQ(record.GetMark(), 255);
  EXPECT_EQ(record.GetFlag(), '*');
  EXPECT_EQ(record.GetNumber(), 0);
  // Reading never creates a body.
  EXPECT_TRUE(record.IsNull());
}

TEST_F(EntryRecordTest, SetterOnEmptyRecordCreatesBodyInTheInitialState) {
  CEntryRecord record;
  // The first setter creates the body, and the fields it does not touch get their initial values.
  record.SetString2("two");
  ASSERT_FALSE(record.IsNull());
  EXPECT_EQ(record.GetBody()->GetRefCount(), 1);
  EXPECT_EQ(Text(record.GetString2()), "two");
  EXPECT_EQ(record.GetCategory(), 0);
  // A new body's mark is 0, unlike the 255 a record without body answers.
  EXPECT_EQ(record.GetMark(), 0);
  EXPECT_EQ(record.GetFlag(), '*');
  EXPECT_EQ(record.GetNumber(), 0);
  EXPECT_EQ(record.GetBody()->GetReserved(), 0);
  EXPECT_EQ(Text(record.GetText()), "");
}

TEST_F(EntryRecordTest, EveryFieldReadsBackWhatWasSet) {
  const CEntryRecord record = FilledRecord();
  EXPECT_EQ(Text(record.GetText()), "house");
  EXPECT_EQ(record.GetCategory(), 1);
  EXPECT_EQ(record.GetMark(), 7);
  // Format gives back the text that was parsed: the order is kept, and a spec without a value gets
  // no '='.
  EXPECT_EQ(Text(record.GetAttributes().Format()), "+Gender=f+TPofS");
  EXPECT_EQ(Text(record.GetString1()), "casa");
  EXPECT_EQ(Text(record.GetString2()), "second");
  EXPECT_EQ(Text(record.GetString3()), "phrase key");
  EXPECT_EQ(record.GetFlag(), '1');
  EXPECT_EQ(Text(record.GetString4()), "record text");
  EXPECT_EQ(record.GetNumber(), 1234567);
}

TEST_F(EntryRecordTest, CopySharesTheBodyAndAChangeUnsharesIt) {
  CEntryRecord first = FilledRecord();
  CEntryRecord copy(first);
  ASSERT_EQ(copy.GetBody(), first.GetBody());
  EXPECT_EQ(first.GetBody()->GetRefCount(), 2);

  // With two holders, the setter clones the body, gives up one reference to the old one and writes
  // into the clone. The count of 2 thus becomes 1 and 1.
  copy.SetText("home");
  EXPECT_NE(copy.GetBody(), first.GetBody());
  EXPECT_EQ(first.GetBody()->GetRefCount(), 1);
  EXPECT_EQ(copy.GetBody()->GetRefCount(), 1);
  EXPECT_EQ(Text(first.GetText()), "house");
  EXPECT_EQ(Text(copy.GetText()), "home");
  // The private copy kept every other field, its texts sharing their bodies.
  EXPECT_EQ(copy.GetString1().GetBody(), first.GetString1().GetBody());
  EXPECT_EQ(copy.GetNumber(), 1234567);
  EXPECT_EQ(copy.GetMark(), 7);
  EXPECT_EQ(Text(copy.GetAttributes().Format()), "+Gender=f+TPofS");
}

TEST_F(EntryRecordTest, EachSetterUnsharesBeforeItWrites) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(CEntryRecord&);
  };
  // Reset is listed with the setters because it writes to the body as well and must not clear the
  // fields of another holder.
  const Case cases[] = {
      {"category", [](CEntryRecord& r) { r.SetCategory(9); }},
      {"mark", [](CEntryRecord& r) { r.SetMark(0); }},
      {"flag", [](CEntryRecord& r) { r.SetFlag('x'); }},
      {"number", [](CEntryRecord& r) { r.SetNumber(-1); }},
      {"string 1", [](CEntryRecord& r) { r.SetString1("x"); }},
      {"string 2", [](CEntryRecord& r) { r.SetString2("x"); }},
      {"string 3", [](CEntryRecord& r) { r.SetString3("x"); }},
      {"string 4", [](CEntryRecord& r) { r.SetString4("x"); }},
      {"attributes", [](CEntryRecord& r) { r.SetAttributes(CFeatureSpecSet()); }},
      {"reset", [](CEntryRecord& r) { r.Reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CEntryRecord original = FilledRecord();
    // A fresh pair for each row, so the sharing being broken is not left over from an earlier
    // change.
    CEntryRecord copy = original;
    c.change(copy);
    EXPECT_NE(copy.GetBody(), original.GetBody());
    EXPECT_EQ(original.GetBody()->GetRefCount(), 1);
    EXPECT_EQ(original.GetCategory(), 1);
    EXPECT_EQ(original.GetMark(), 7);
    EXPECT_EQ(original.GetFlag(), '1');
    EXPECT_EQ(original.GetNumber(), 1234567);
    EXPECT_EQ(Text(original.GetString1()), "casa");
    EXPECT_EQ(Text(original.GetString2()), "second");
    EXPECT_EQ(Text(original.GetString3()), "phrase key");
    EXPECT_EQ(Text(original.GetString4()), "record text");
    EXPECT_EQ(original.GetAttributes().GetCount(), 2u);
  }
}

TEST_F(EntryRecordTest, EditorWritesTheCodesIntoThePrivateBodyMakeUniqueGives) {
  const CEntryRecord original = FilledRecord();
  CEntryRecord edited = original;
  // The setters of the body write directly and do not look at the reference count. Taking the
  // pointer from MakeUnique is what keeps the writes below out of the original.
  CEntryRecordBody* body = edited.MakeUnique();
  ASSERT_NE(body, nullptr);
  EXPECT_NE(body, original.GetBody());
  body->SetCategory(4);
  body->SetMark(2);
  body->SetFlag('+');
  body->SetNumber(-9);
  EXPECT_EQ(edited.GetCategory(), 4);
  EXPECT_EQ(edited.GetMark(), 2);
  EXPECT_EQ(edited.GetFlag(), '+');
  EXPECT_EQ(edited.GetNumber(), -9);
  EXPECT_EQ(original.GetCategory(), 1);
  EXPECT_EQ(original.GetMark(), 7);
  EXPECT_EQ(original.GetFlag(), '1');
  EXPECT_EQ(original.GetNumber(), 1234567);
  // A body that is already private is handed back as it is.
  EXPECT_EQ(edited.MakeUnique(), body);
  EXPECT_EQ(body->GetRefCount(), 1);
}

TEST_F(EntryRecordTest, SettingTheStringAlreadyHeldKeepsIt) {
  CEntryRecord record = FilledRecord();
  // This copy holds its own reference to the string, so the body pointer compared below stays
  // valid whatever the setter does.
  const CRefString held = record.GetString3();
  const SBody* body = held.GetBody();
  record.SetString3(held);
  EXPECT_EQ(record.GetString3().GetBody(), body);
  EXPECT_EQ(Text(record.GetString3()), "phrase key");
}

TEST_F(EntryRecordTest, AttributesAreCopiedInAndOut) {
  CFeatureSpecSet given(CRefString("+A=1"));
  CEntryRecord record;
  record.SetAttributes(given);
  // Changes the caller's set after it was handed over. The record must not see the new spec, and
  // in the same way clearing the set it returns must leave its own alone.
  given.Append(CFeatureSpec(CRefString("+B")));
  EXPECT_EQ(Text(record.GetAttributes().Format()), "+A=1");

  CFeatureSpecSet out = record.GetAttributes();
  out.Clear();
  EXPECT_EQ(record.GetAttributes().GetCount(), 1u);
}

TEST_F(EntryRecordTest, ResetPutsTheBodyBackInTheInitialState) {
  CEntryRecord record = FilledRecord();
  record.Reset();
  // Reset keeps a body, so the mark reads 0 below and not the 255 of a record without one.
  ASSERT_FALSE(record.IsNull());
  EXPECT_EQ(Text(record.GetText()), "");
  EXPECT_EQ(record.GetCategory(), 0);
  EXPECT_EQ(record.GetMark(), 0);
  EXPECT_TRUE(record.GetAttributes().IsEmpty());
  EXPECT_EQ(Text(record.GetString1()), "");
  EXPECT_EQ(Text(record.GetString4()), "");
  EXPECT_EQ(record.GetFlag(), '*');
  EXPECT_EQ(record.GetNumber(), 0);
}

TEST_F(EntryRecordTest, CloneCopiesEveryFieldIntoAFreshBody) {
  CEntryRecord record = FilledRecord();
  // The reserved value is initially 0, so 42 shows that Clone copies it too.
  record.MakeUnique()->SetReserved(42);
  CEntryRecordBody* clone = record.GetBody()->Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetRefCount(), 1);
  EXPECT_EQ(clone->GetReserved(), 42);
  EXPECT_EQ(clone->GetText().GetBody(), record.GetText().GetBody());
  EXPECT_EQ(clone->GetString4().GetBody(), record.GetString4().GetBody());
  EXPECT_EQ(clone->GetCategory(), 1);
  EXPECT_EQ(clone->GetMark(), 7);
  EXPECT_EQ(clone->GetFlag(), '1');
  EXPECT_EQ(clone->GetNumber(), 1234567);
  EXPECT_TRUE(clone->AttributesRef().Equals(record.GetBody()->AttributesRef()));
  // The clone was made outside a record, so its one reference belongs to this test and has to be
  // given back by hand.
  clone->Release();
}

TEST_F(EntryRecordTest, FailedBodyAllocationLeavesEmptyRecordWithStatus) {
  CEntryRecord record;
  // One failure is armed: the first SetText uses it up and stores nothing, and the second one
  // finds memory again.
  CAllocationFailures::Arm(kEntryRecordAllocations, 1);
  record.SetText("lost");
  EXPECT_TRUE(record.IsNull());
  EXPECT_EQ(record.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(Text(record.GetText()), "");
  // A later change succeeds, but the failure stays recorded.
  record.SetText("kept");
  EXPECT_EQ(Text(record.GetText()), "kept");
  EXPECT_EQ(record.GetStatus(), kStatusOutOfMemory);
}

TEST_F(EntryRecordTest, FailedUnshareKeepsTheOtherHoldersBodyIntact) {
  const CEntryRecord first = FilledRecord();
  CEntryRecord copy = first;
  ASSERT_EQ(first.GetBody()->GetRefCount(), 2);
  CAllocationFailures::Arm(kEntryRecordAllocations, 1);
  copy.SetNumber(5);
  // The copy ends up without a body and does not keep reading the old values. The failure is
  // recorded in the copy alone, and the other record's status stays 0.
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(first.GetBody()->GetRefCount(), 1);
  EXPECT_EQ(first.GetNumber(), 1234567);
  EXPECT_EQ(first.GetStatus(), 0);
}

// The attribute list is shared by the unshared copy, so unsharing needs no
// block for it, and each record keeps its own list from its first write on.
TEST_F(EntryRecordTest, UnshareSharesTheAttributeListUntilOneIsWritten) {
  const CEntryRecord first = FilledRecord();
  CEntryRecord copy = first;
  // This failure is meant not to be reached. If unsharing copied the attribute list, it would need
  // a block and the copy would end up with an error.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  copy.SetFlag('2');
  // Disarmed before the attributes are changed below, since writing to a shared list does need a
  // block.
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  ASSERT_FALSE(copy.IsNull());
  EXPECT_EQ(copy.GetStatus(), 0);
  EXPECT_EQ(first.GetBody()->GetRefCount(), 1);
  // Equal addresses of the first spec mean that both bodies still use the same list storage.
  EXPECT_EQ(&copy.GetBody()->AttributesRef().GetAt(0), &first.GetBody()->AttributesRef().GetAt(0));

  CFeatureSpecSet attributes = copy.GetAttributes();
  attributes.RemoveAt(0);
  copy.SetAttributes(attributes);
  EXPECT_EQ(copy.GetAttributes().GetCount(), 1u);
  EXPECT_EQ(first.GetAttributes().GetCount(), 2u);
}

TEST_F(EntryRecordTest, CopyTakesTheStatusAlong) {
  CEntryRecord failed;
  CAllocationFailures::Arm(kEntryRecordAllocations, 1);
  failed.SetText("x");
  CEntryRecord copy = FilledRecord();
  // The target holds a full record before. Assignment drops that body and takes over both the
  // empty state and the error status.
  copy = failed;
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
}

TEST_F(EntryRecordTest, SelfAssignmentKeepsTheBody) {
  CEntryRecord record = FilledRecord();
  const CEntryRecordBody* body = record.GetBody();
  CEntryRecord& alias = record;
  // The record is the only holder of its body, so an assignment that released the old body before
  // taking the new reference would destroy it. The alias makes the self-assignment less plain to
  // the compiler, which may warn about a direct one.
  record = alias;
  EXPECT_EQ(record.GetBody(), body);
  EXPECT_EQ(body->GetRefCount(), 1);
}

// --- CEntryRecordArray ---

TEST_F(EntryRecordTest, ArrayItemsShareTheBodiesOfTheRecordsAdded) {
  CEntryRecordArray array;
  const CEntryRecord first = FilledRecord();
  CEntryRecord second;
  second.SetText("second");
  ASSERT_TRUE(array.Append(first));
  ASSERT_TRUE(array.Append(second));
  // Inserting at 0 moves the others up, giving the order second, first, second.
  ASSERT_TRUE(array.InsertAt(0, second));
  ASSERT_EQ(array.GetCount(), 3u);
  EXPECT_EQ(array.GetAt(0).GetBody(), second.GetBody());
  EXPECT_EQ(array.GetAt(1).GetBody(), first.GetBody());
  EXPECT_EQ(array.GetAt(2).GetBody(), second.GetBody());
  // Two array items and the variable itself. RemoveAll gives back the two, which leaves 1.
  EXPECT_EQ(second.GetBody()->GetRefCount(), 3);

  array.RemoveAll();
  EXPECT_EQ(second.GetBody()->GetRefCount(), 1);
  EXPECT_EQ(first.GetBody()->GetRefCount(), 1);
}

TEST_F(EntryRecordTest, ArrayTakesOneOfItsOwnItemsWhileTheBlockGrows) {
  CEntryRecordArray array;
  for (int i = 0; i < 5; ++i) {
    CEntryRecord record;
    record.SetNumber(i);
    array.Append(record);
  }
  // The next item needs a new block.
  ASSERT_EQ(array.GetCapacity(), array.GetCount() + 1);
  // Five items in a block of six: the sixth forces a new block while the argument is a reference
  // into the old one. The new capacity is 6 + 5 = 11.
  ASSERT_TRUE(array.Append(array.GetAt(0)));
  ASSERT_EQ(array.GetCapacity(), array.GetCount() + 5);
  for (int i = 0; i < 4; ++i) array.Append(CEntryRecord());
  ASSERT_EQ(array.GetCapacity(), array.GetCount() + 1);
  // Ten items with a capacity of 11, so the block is replaced again, and the items also move up by
  // one. The item at index 4 must be taken before either happens.
  ASSERT_TRUE(array.InsertAt(0, array.GetAt(4)));
  ASSERT_EQ(array.GetCount(), 11u);
  EXPECT_EQ(array.GetAt(0).GetNumber(), 4);
  // The copy of item 0 that was appended at index 5 now stands at 6, and the original item 0
  // stands at 1. Both still share one body.
  EXPECT_EQ(array.GetAt(6).GetNumber(), 0);
  EXPECT_EQ(array.GetAt(6).GetBody(), array.GetAt(1).GetBody());
}

TEST_F(EntryRecordTest, ArrayAnswersAnEmptyRecordPastTheEnd) {
  CEntryRecordArray array;
  array.Append(FilledRecord());
  // The answer is a reference to a record without a body, so it gives the same defaults as a new
  // record, including the mark 255.
  const CEntryRecord& past = array.GetAt(1);
  EXPECT_TRUE(past.IsNull());
  EXPECT_EQ(past.GetMark(), 255);
  EXPECT_EQ(Text(past.GetString2()), "");
  EXPECT_TRUE(array.GetAt(500).IsNull());
}

TEST_F(EntryRecordTest, ArrayStoresNothingWhenNoRoomCanBeMade) {
  CEntryRecordArray array;
  const CEntryRecord record = FilledRecord();
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(array.Append(record));
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetStatus(), kStatusOutOfMemory);
  // A failed Append must not leave a reference behind, or the body would not be freed with its
  // last record.
  EXPECT_EQ(record.GetBody()->GetRefCount(), 1);
}

// --- CDictionaryEntry ---

TEST_F(EntryRecordTest, NewEntryHoldsItsLanguagesAndNoReadings) {
  const CDictionaryEntry entry(1033, 1034);
  EXPECT_EQ(entry.GetStatus(), 0);
  EXPECT_EQ(entry.GetFirstLanguageId(), 1033);
  EXPECT_EQ(entry.GetSecondLanguageId(), 1034);
  // The entry status is a value stored by the caller. GetStatus is something else: it reports
  // errors such as running out of memory.
  EXPECT_EQ(entry.GetEntryStatus(), 0);
  EXPECT_EQ(entry.GetExtraValue(), 0);
  EXPECT_EQ(GetEntryRecordArray(entry).GetCount(), 0u);
}

TEST_F(EntryRecordTest, EntryRecordArrayIsTheEntrysOwnArray) {
  CDictionaryEntry entry(1033, 1034);
  GetEntryRecordArray(entry).Append(FilledRecord());
  // The same address, so what is appended through the function lands in the entry itself and not
  // in a copy.
  EXPECT_EQ(&GetEntryRecordArray(entry), &entry.GetReadings());
  EXPECT_EQ(Text(entry.GetReadings().GetAt(0).GetText()), "house");
}

TEST_F(EntryRecordTest, EntryCopySharesTheRecordBodies) {
  CDictionaryEntry entry(1033, 1031);
  entry.SetEntryStatus(2);
  entry.SetExtraValue(-7);
  const CEntryRecord record = FilledRecord();
  entry.GetReadings().Append(record);

  CDictionaryEntry copy(entry);
  EXPECT_EQ(copy.GetFirstLanguageId(), 1033);
  EXPECT_EQ(copy.GetSecondLanguageId(), 1031);
  EXPECT_EQ(copy.GetEntryStatus(), 2);
  EXPECT_EQ(copy.GetExtraValue(), -7);
  ASSERT_EQ(copy.GetReadings().GetCount(), 1u);
  EXPECT_EQ(copy.GetReadings().GetAt(0).GetBody(), record.GetBody());

  CDictionaryEntry assigned;
  assigned = entry;
  EXPECT_EQ(assigned.GetReadings().GetAt(0).GetBody(), record.GetBody());
  // The four holders are the variable and one array item in each of entry, copy and assigned.
  EXPECT_EQ(record.GetBody()->GetRefCount(), 4);

  // Changing a record in the copy leaves the original's record alone.
  copy.GetReadings().ItemAt(0).SetText("changed");
  EXPECT_EQ(Text(entry.GetReadings().GetAt(0).GetText()), "house");
}

TEST_F(EntryRecordTest, ClearZeroesEveryFieldAndDropsTheReadings) {
  CDictionaryEntry entry(1033, 1034);
  entry.SetEntryStatus(3);
  entry.SetExtraValue(9);
  const CEntryRecord record = FilledRecord();
  entry.GetReadings().Append(record);
  entry.Clear();
  EXPECT_EQ(entry.GetFirstLanguageId(), 0);
  EXPECT_EQ(entry.GetSecondLanguageId(), 0);
  EXPECT_EQ(entry.GetEntryStatus(), 0);
  EXPECT_EQ(entry.GetExtraValue(), 0);
  EXPECT_EQ(entry.GetReadings().GetCount(), 0u);
  // The entry's array has given up its reference, and the variable here is the last holder.
  EXPECT_EQ(record.GetBody()->GetRefCount(), 1);
}

TEST_F(EntryRecordTest, EntryCopyShortOfMemoryReportsTheStatus) {
  CDictionaryEntry entry(1033, 1034);
  entry.GetReadings().Append(FilledRecord());
  // Armed after the source is filled, so the failing block is the one for the copied array.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  CDictionaryEntry copy(entry);
  // A constructor cannot return a result, so the status is where a caller learns that the readings
  // were not copied.
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(copy.GetReadings().GetCount(), 0u);
  EXPECT_EQ(entry.GetStatus(), 0);
}

TEST_F(EntryRecordTest, EntryShortOfMemoryWhileAppendingReportsTheStatus) {
  CDictionaryEntry entry(1033, 1034);
  const CEntryRecord record = FilledRecord();
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(entry.GetReadings().Append(record));
  // The array was the one that failed, yet the entry reports it, so a caller can check the entry
  // once after adding several readings.
  EXPECT_EQ(entry.GetStatus(), kStatusOutOfMemory);
}

}  // namespace
