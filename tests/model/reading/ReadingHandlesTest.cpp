/*
 * Exercises the reading handles, small objects that share a counted body, and the array that holds
 * them. The tests write through a handle, then look at body identity and reference count to tell
 * sharing from copying. An empty handle has no body until its first change, and a change to a
 * shared body gives the writer a body of its own. Most tests start from the same sample reading,
 * so its literal values reappear in the expectations. Allocation failures are armed just before
 * the call that is meant to fail, because the armed count is used up by the allocations that
 * follow.
 */
#include "model/reading/ReadingHandles.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingBodies.h"
#include "support/RefStringText.h"

namespace reading_handles_test {

// Zero skips SetByte altogether, so the result is then a plain default-constructed vector rather
// than one with byte 1 written as zero.
CFeatureVector Features(uint8_t byte1) {
  CFeatureVector features;
  if (byte1 != 0) features.SetByte(1, byte1);
  return features;
}

// Each call makes a separate body, so two samples are equal by value while their body pointers
// differ. The equality and member-value tests repeat these literals; change them together.
CEntryInfoHandle Sample() {
  return MakeEntryInfoHandle(CRefString("Haus"), kPosNoun, 4, Features(0x3), CAttributeSet(0x20),
                             CRefString("house"), CRefString("two"), CRefString("key"));
}

// An empty handle counts as 0, so 1 means exactly one handle holds the body.
int32_t Count(const CModelHandle& h) { return h.GetBody() ? h.GetBody()->GetRefCount() : 0; }

// Reading the feature specifications in place answers what the copy
// answers, and neither unshares nor creates a body.
TEST(ReadingHandlesTest, FeatureSpecsReadInPlaceAreTheCopiedOnes) {
  CTransInfoHandle reading;
  reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+SelectPofs=1,2+AspiratedH"));
  // The second handle has to be taken after the specs are written, since a later write would
  // unshare the two. With both on one body the count is 2; a read that unshared would leave
  // different bodies and a count of 1.
  const CTransInfoHandle sharer = reading;
  const CFeatureSpecSet& inPlace = reading.PeekFeatureSpecs();
  EXPECT_EQ(Text(inPlace.Format()), Text(reading.GetFeatureSpecs().Format()));
  EXPECT_EQ(inPlace.FindValues(CRefString("SelectPofs")).GetCount(), 2u);
  // Values keep their written order: "SelectPofs=1,2" gives two values, and index 1 holds the
  // number 2.
  EXPECT_EQ(inPlace.FindValues(CRefString("SelectPofs")).GetAt(1).GetNumber(), 2);
  EXPECT_EQ(reading.GetBody(), sharer.GetBody());
  EXPECT_EQ(Count(reading), 2);

  // On a handle without a body the lookup finds no values, and the handle must still be null
  // afterwards.
  const CTransInfoHandle none;
  EXPECT_EQ(none.PeekFeatureSpecs().FindValues(CRefString("SelectPofs")).GetCount(), 0u);
  EXPECT_TRUE(none.IsNull());
  const CEntryInfoHandle entry = Sample();
  EXPECT_EQ(Text(entry.PeekFeatureSpecs().Format()), Text(entry.GetFeatureSpecs().Format()));
}

// ---------------------------------------------------------------------------
// Body factories: each class makes its own body on the first change.

TEST(ReadingHandlesTest, EachHandleMakesTheBodyOfItsClass) {
  // SetState serves here only as a first change that forces a body into being. It does so even for
  // the plain and side handles, which do not keep a state value.
  CWordInfoHandle plain;
  plain.SetState(0);
  CTransInfoHandle side;
  side.SetState(0);
  CEntryInfoHandle entry;
  entry.SetState(0);
  CEntryInfoExHandle ex;
  ex.SetState(0);
  // dynamic_cast on a null pointer gives null, so the not-null checks also prove that a body was
  // created. The null checks make sure a base handle did not get a more derived body.
  EXPECT_NE(dynamic_cast<const CWordInfoBody*>(plain.GetBody()), nullptr);
  EXPECT_EQ(dynamic_cast<const CTransInfoBody*>(plain.GetBody()), nullptr);
  EXPECT_EQ(dynamic_cast<const CEntryInfoBody*>(plain.GetBody()), nullptr);
  EXPECT_NE(dynamic_cast<const CTransInfoBody*>(side.GetBody()), nullptr);
  EXPECT_NE(dynamic_cast<const CEntryInfoBody*>(entry.GetBody()), nullptr);
  EXPECT_EQ(dynamic_cast<const CEntryInfoBodyEx*>(entry.GetBody()), nullptr);
  EXPECT_NE(dynamic_cast<const CEntryInfoBodyEx*>(ex.GetBody()), nullptr);
  // The casts are needed because a braced list in a range-for must have a single element type.
  for (const CModelHandle* h : {static_cast<const CModelHandle*>(&plain),
                                static_cast<const CModelHandle*>(&side),
                                static_cast<const CModelHandle*>(&entry),
                                static_cast<const CModelHandle*>(&ex)})
    EXPECT_EQ(Count(*h), 1);
}

// Each case writes through the base handle interface and reads back, returning whether the value
// stuck. A class lacking the member must accept the write without keeping it, so the four flags
// record which classes have it.
TEST(ReadingHandlesTest, EachBodyKeepsOnlyTheMembersOfItsClass) {
  struct Case {
    const char* name;
    std::function<bool(CModelHandle&)> keeps;
    bool plain, side, entry, ex;
  };
  // Each value written must differ from what a class lacking the member answers; otherwise a
  // dropped write would look like a kept one. State uses 3 because 0 and 1 are the answers of a
  // new entry body and an empty entry handle.
  const Case cases[] = {
      {"text",
       [](CModelHandle& h) {
         h.TextRef() = CRefString("t");
         return Text(h.GetText()) == "t";
       },
       true, true, true, true},
      {"slot table",
       [](CModelHandle& h) {
         h.SlotTableRef().SetSlot(2, CTaggedValue(5));
         return h.GetSlotTable().GetSlot(2).GetNumber() == 5;
       },
       false, true, false, false},
      {"agreement",
       [](CModelHandle& h) {
         h.AgreementFeaturesRef().SetByte(1, 1);
         return h.GetAgreementFeatures().GetByte(1) == 1;
       },
       false, true, false, false},
      {"state",
       [](CModelHandle& h) {
         h.SetState(3);
         return h.GetState() == 3;
       },
       false, false, true, true},
      {"record value",
       [](CModelHandle& h) {
         h.SetRecordValue(77);
         return h.GetRecordValue() == 77;
       },
       false, false, false, true},
  };
  for (const Case& c : cases) {
    // New handles for each case keep a body or value left by an earlier case from influencing the
    // result.
    CWordInfoHandle plain;
    CTransInfoHandle side;
    CEntryInfoHandle entry;
    CEntryInfoExHandle ex;
    EXPECT_EQ(c.keeps(plain), c.plain) << c.name;
    EXPECT_EQ(c.keeps(side), c.side) << c.name;
    EXPECT_EQ(c.keeps(entry), c.entry) << c.name;
    EXPECT_EQ(c.keeps(ex), c.ex) << c.name;
  }
}

TEST(ReadingHandlesTest, FailedCreationLeavesTheHandleEmpty) {
  CEntryInfoExHandle ex;
  // Armed with 1, the next body allocation fails. The setter returns nothing, so the failure shows
  // only in the handle's status, and the flag reads as a blank instead of 'x'.
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  ex.SetRecordFlag('x');
  EXPECT_TRUE(ex.IsNull());
  EXPECT_EQ(ex.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(ex.GetRecordFlag(), ' ');
}

TEST(ReadingHandlesTest, PairSideFormNamesNeedABody) {
  // Asking an empty handle for its form names answers with an empty result and must not create a
  // body.
  const CTransInfoHandle empty;
  EXPECT_TRUE(empty.GetFormNames().IsEmpty());
  EXPECT_TRUE(empty.IsNull());
}

// ---------------------------------------------------------------------------
// Member-value construction.

TEST(ReadingHandlesTest, MemberValueReadingHoldsTheValues) {
  const CEntryInfoHandle reading = Sample();
  ASSERT_FALSE(reading.IsNull());
  EXPECT_EQ(Count(reading), 1);
  EXPECT_EQ(reading.GetStatus(), 0);
  // The first factory argument fills both the text and the entry text.
  EXPECT_EQ(Text(reading.GetText()), "Haus");
  EXPECT_EQ(Text(reading.GetEntryText()), "Haus");
  EXPECT_EQ(reading.GetCategory(), kPosNoun);
  EXPECT_EQ(reading.GetMark(), 4);
  EXPECT_EQ(reading.GetFeatures().GetByte(1), 0x3);
  EXPECT_EQ(reading.GetAttributes().GetMask(), 0x20u);
  EXPECT_EQ(Text(reading.GetExtraText()), "house");
  EXPECT_EQ(Text(reading.GetString2()), "two");
  EXPECT_EQ(Text(reading.GetPhraseKey()), "key");
  // These three are not factory arguments, so they show the starting values of a new body. State 0
  // also sets it apart from an empty entry handle, which answers 1.
  EXPECT_EQ(reading.GetState(), 0);
  EXPECT_EQ(reading.GetIndex(), -1);
  EXPECT_EQ(reading.GetLanguage(), kLanguageNone);
}

TEST(ReadingHandlesTest, ExReadingHasTheRecordMembers) {
  CEntryInfoExHandle ex = MakeEntryInfoExHandle(CRefString("Haus"), kPosNoun, 4, Features(0x3),
                                                CAttributeSet(), CRefString("house"),
                                                CRefString(), CRefString());
  ASSERT_NE(dynamic_cast<const CEntryInfoBodyEx*>(ex.GetBody()), nullptr);
  EXPECT_EQ(Text(ex.GetText()), "Haus");
  // The record text is not among the factory arguments; it starts empty and is set separately.
  EXPECT_TRUE(ex.GetRecordText().IsEmpty());
  ex.SetRecordText(CRefString("four"));
  EXPECT_EQ(Text(ex.GetRecordText()), "four");
}

TEST(ReadingHandlesTest, MemberValueReadingThatCannotBeAllocatedIsEmpty) {
  // The count of 2 covers one body allocation in each factory call. Unlike a failed setter, a
  // failed factory returns a handle with status 0, so callers have to test IsNull to notice it.
  CAllocationFailures::Arm(kReadingBodyAllocations, 2);
  const CEntryInfoHandle reading = Sample();
  const CEntryInfoExHandle ex = MakeEntryInfoExHandle(
      CRefString("x"), 1, 0, CFeatureVector(), CAttributeSet(), CRefString(), CRefString(),
      CRefString());
  EXPECT_TRUE(reading.IsNull());
  EXPECT_EQ(reading.GetStatus(), 0);
  EXPECT_TRUE(ex.IsNull());
  EXPECT_EQ(ex.GetStatus(), 0);
}

// ---------------------------------------------------------------------------
// Equals.

TEST(ReadingHandlesTest, ReadingsOfTheSameValuesAreEqual) {
  const CEntryInfoHandle a = Sample();
  CEntryInfoHandle b = Sample();
  // Different bodies show that the equality below comes from comparing values, not from a shared
  // pointer.
  EXPECT_NE(a.GetBody(), b.GetBody());
  EXPECT_TRUE(a.Equals(b));
  EXPECT_TRUE(b.Equals(a));
  EXPECT_TRUE(a.Equals(a));
  // State, index, feature specs, number list and coded texts do not count.
  b.SetState(1);
  b.SetIndex(5);
  b.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Extra"));
  CCodedText form;
  // The hex escape ends at 'u' because that is not a hex digit; a digit or a letter from a to f
  // there would be read as part of the escape.
  form.text = CRefString("H\xE4user");
  b.CodedTextsRef().Append(form);
  EXPECT_TRUE(a.Equals(b));
}

// Every case changes one member of a new sample, for example the mark from 4 to 5 or the mask from
// 0x20 to 0x21. Comparing in both directions catches a check that looks at one side only.
TEST(ReadingHandlesTest, ReadingsDifferingInAComparedMemberAreNotEqual) {
  struct Case {
    const char* name;
    std::function<void(CEntryInfoHandle&)> change;
  };
  const Case cases[] = {
      {"text", [](CEntryInfoHandle& h) { h.TextRef() = CRefString("haus"); }},
      {"entry text", [](CEntryInfoHandle& h) { h.EntryTextRef() = CRefString("H\xE4us"); }},
      {"mark", [](CEntryInfoHandle& h) { h.MarkRef() = 5; }},
      {"attributes", [](CEntryInfoHandle& h) { h.AttributesRef().SetMask(0x21); }},
      {"main features", [](CEntryInfoHandle& h) { h.FeaturesRef().SetByte(1, 0x1); }},
      {"category", [](CEntryInfoHandle& h) { h.CategoryRef() = kPosVerb; }},
      {"extra flag", [](CEntryInfoHandle& h) { h.SetExtraFlag(1); }},
      {"extra text 2", [](CEntryInfoHandle& h) { h.SetExtraText2(CRefString("2")); }},
  };
  const CEntryInfoHandle original = Sample();
  for (const Case& c : cases) {
    CEntryInfoHandle changed = Sample();
    c.change(changed);
    EXPECT_FALSE(original.Equals(changed)) << c.name;
    EXPECT_FALSE(changed.Equals(original)) << c.name;
  }
}

// Each variant differs from the sample in one string argument: "House" for "house", "Two" for
// "two", and an empty key for "key". The comparison is therefore case-sensitive.
TEST(ReadingHandlesTest, TheDictionaryStringsAreCompared) {
  const CEntryInfoHandle original = Sample();
  const CEntryInfoHandle extra =
      MakeEntryInfoHandle(CRefString("Haus"), kPosNoun, 4, Features(0x3), CAttributeSet(0x20),
                          CRefString("House"), CRefString("two"), CRefString("key"));
  const CEntryInfoHandle second =
      MakeEntryInfoHandle(CRefString("Haus"), kPosNoun, 4, Features(0x3), CAttributeSet(0x20),
                          CRefString("house"), CRefString("Two"), CRefString("key"));
  const CEntryInfoHandle key =
      MakeEntryInfoHandle(CRefString("Haus"), kPosNoun, 4, Features(0x3), CAttributeSet(0x20),
                          CRefString("house"), CRefString("two"), CRefString());
  EXPECT_FALSE(original.Equals(extra));
  EXPECT_FALSE(original.Equals(second));
  EXPECT_FALSE(original.Equals(key));
}

TEST(ReadingHandlesTest, ChangingExtraText2OfOneOfTwoEqualReadingsMakesThemDiffer) {
  const CEntryInfoHandle a = Sample();
  CEntryInfoHandle b = Sample();
  // The state already differs while the readings are still equal, so the later inequality can come
  // only from the extra text.
  b.SetState(1);
  EXPECT_TRUE(a.Equals(b));
  b.SetExtraText2(CRefString("changed"));
  EXPECT_FALSE(a.Equals(b));
}

// Equals is not reflexive for empty readings: even the same object compared with itself gives
// false. Use IsNull to find out whether two readings are both empty.
TEST(ReadingHandlesTest, AnEmptyReadingEqualsNothing) {
  const CEntryInfoHandle empty;
  EXPECT_FALSE(empty.Equals(Sample()));
  EXPECT_FALSE(Sample().Equals(empty));
  EXPECT_FALSE(empty.Equals(empty));
  EXPECT_FALSE(empty.Equals(CEntryInfoHandle()));
}

// ---------------------------------------------------------------------------
// Shared values.

TEST(ReadingHandlesTest, SharedEmptyReadingIsEmptyAndCannotBeWrittenThrough) {
  // The reference is stripped first because is_const is false for any reference type. Losing the
  // const on the return type then stops compilation.
  static_assert(std::is_const_v<std::remove_reference_t<decltype(GetEmptyEntryReading())>>);
  const CEntryInfoHandle& empty = GetEmptyEntryReading();
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(empty.GetState(), 1);
  // The same address on a second call shows there is one shared object, not a new one per call.
  EXPECT_EQ(&GetEmptyEntryReading(), &empty);
  // A copy can be changed; the shared value stays empty.
  CEntryInfoHandle copy(empty);
  copy.TextRef() = CRefString("mine");
  EXPECT_TRUE(GetEmptyEntryReading().IsNull());
}

TEST(ReadingHandlesTest, DefaultVectorsAreAllZeroAndAllForms) {
  const CFeatureVector& zero = GetZeroFeatureVector();
  const CFeatureVector& all = GetAllFormsFeatureVector();
  EXPECT_EQ(zero.GetByteCount(), CFeatureVector::kFormBytes);
  EXPECT_EQ(all.GetByteCount(), CFeatureVector::kFormBytes);
  for (uint32_t pos = 0; pos < CFeatureVector::kFormBytes; ++pos) {
    EXPECT_EQ(zero.GetByte(pos), 0) << pos;
    EXPECT_EQ(all.GetByte(pos), 255) << pos;
  }
  // A reading given the all-forms default changes its own copy only.
  CEntryInfoHandle reading = Sample();
  reading.FeaturesRef() = all;
  reading.FeaturesRef().SetByte(1, 0);
  EXPECT_EQ(GetAllFormsFeatureVector().GetByte(1), 255);
}

// ---------------------------------------------------------------------------
// The reading array.

TEST(ReadingHandlesTest, ReadPastTheEndGivesAnEmptyReadingNobodyCanChange) {
  static_assert(std::is_const_v<
                std::remove_reference_t<decltype(CEntryInfoHandleArray().GetAt(0))>>);
  CEntryInfoHandleArray readings;
  EXPECT_TRUE(readings.GetAt(0).IsNull());
  EXPECT_EQ(readings.GetAt(0).GetState(), 1);
  readings.Append(Sample());
  EXPECT_TRUE(readings.GetAt(1).IsNull());
  // The largest 32-bit index is tried because adding 1 to it wraps to 0, which would slip past a
  // bounds check written as index + 1.
  EXPECT_TRUE(readings.GetAt(0xFFFFFFFFu).IsNull());
  // A copy of it is a reading of its own.
  CEntryInfoHandle copy(readings.GetAt(7));
  // State 0 differs from the 1 an empty reading answers, so reading it back proves that the copy
  // got its own body.
  copy.SetState(0);
  EXPECT_EQ(copy.GetState(), 0);
  EXPECT_TRUE(readings.GetAt(7).IsNull());
  EXPECT_TRUE(CEntryInfoHandleArray().GetAt(0).IsNull());
}

TEST(ReadingHandlesTest, AppendSharesTheReading) {
  CEntryInfoHandleArray readings;
  const CEntryInfoHandle reading = Sample();
  ASSERT_TRUE(readings.Append(reading));
  EXPECT_EQ(readings.GetCount(), 1u);
  EXPECT_EQ(readings.GetCapacity(), 6u);
  EXPECT_EQ(readings.GetAt(0).GetBody(), reading.GetBody());
  // One share belongs to the local handle and one to the array. Clear gives back the array's share
  // and its block, which is why the capacity drops to 0.
  EXPECT_EQ(Count(reading), 2);
  readings.Clear();
  EXPECT_EQ(Count(reading), 1);
  EXPECT_EQ(readings.GetCount(), 0u);
  EXPECT_EQ(readings.GetCapacity(), 0u);
}

TEST(ReadingHandlesTest, AppendingAnItemOfTheArrayItselfSurvivesGrowth) {
  CEntryInfoHandleArray readings;
  // Append asks for room at count + 1, so five fill a block of six.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(readings.Append(Sample()));
  ASSERT_EQ(readings.GetCapacity(), 6u);
  // The sixth needs a new block; the item appended lives in the old one.
  ASSERT_TRUE(readings.Append(readings.GetAt(2)));
  // The capacities fit a block of the requested position plus five: the first append asks for 1
  // and gets 6, the sixth asks for 6 and gets 11.
  EXPECT_EQ(readings.GetCapacity(), 11u);
  EXPECT_EQ(readings.GetCount(), 6u);
  // The argument is a reference into the old block, so it must be copied before that block is
  // released; otherwise it would dangle.
  EXPECT_EQ(readings.GetAt(5).GetBody(), readings.GetAt(2).GetBody());
  EXPECT_EQ(Text(readings.GetAt(5).GetText()), "Haus");
}

TEST(ReadingHandlesTest, GrowingAndClosingUpLeaveEveryReadingCountedOnce) {
  // Readings held outside the list too: each is counted once by the list.
  CEntryInfoHandle held[12];
  CEntryInfoHandleArray readings;
  for (CEntryInfoHandle& reading : held) {
    reading = Sample();
    ASSERT_TRUE(readings.Append(reading));
  }
  // The sixth append moves the block from 6 to 11 and the eleventh moves it again. A share taken
  // twice during a move would show as a count of 3 below, a lost one as 1.
  ASSERT_GT(readings.GetCapacity(), 6u);  // grown twice on the way
  for (uint32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(readings.GetAt(i).GetBody(), held[i].GetBody());
    EXPECT_EQ(Count(held[i]), 2);
  }
  readings.RemoveAt(3);
  EXPECT_EQ(readings.GetCount(), 11u);
  EXPECT_EQ(Count(held[3]), 1);
  for (uint32_t i = 0; i < 11; ++i) {
    // Items after the removed index 3 move down by one: position 2 still matches held[2], position
    // 3 matches held[4], and position 10 matches held[11].
    const CEntryInfoHandle& expected = held[i < 3 ? i : i + 1];
    EXPECT_EQ(readings.GetAt(i).GetBody(), expected.GetBody());
    EXPECT_EQ(Count(expected), 2);
  }
  readings.Clear();
  for (const CEntryInfoHandle& reading : held) EXPECT_EQ(Count(reading), 1);
}

TEST(ReadingHandlesTest, SetAtPastTheEndFillsWithEmptyReadings) {
  CEntryInfoHandleArray readings;
  ASSERT_TRUE(readings.SetAt(5, Sample()));
  // Storing at index 5 makes the count 6, with positions 0 to 4 filled by null readings.
  EXPECT_EQ(readings.GetCount(), 6u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_TRUE(readings.GetAt(i).IsNull()) << i;
  EXPECT_EQ(Text(readings.GetAt(5).GetText()), "Haus");
  // Storing over an item replaces it without changing the count.
  CEntryInfoHandle other = Sample();
  other.TextRef() = CRefString("Maus");
  ASSERT_TRUE(readings.SetAt(5, other));
  EXPECT_EQ(readings.GetCount(), 6u);
  EXPECT_EQ(Text(readings.GetAt(5).GetText()), "Maus");
  // The argument refers to the very slot being overwritten. The count must stay at 2, one share
  // for the local handle and one for the slot.
  ASSERT_TRUE(readings.SetAt(5, readings.GetAt(5)));
  EXPECT_EQ(Count(other), 2);
}

TEST(ReadingHandlesTest, SetSizeKeepsTheFirstItems) {
  CEntryInfoHandleArray readings;
  CEntryInfoHandle first = Sample();
  CEntryInfoHandle second = Sample();
  second.TextRef() = CRefString("second");
  readings.Append(first);
  readings.Append(second);
  ASSERT_TRUE(readings.SetSize(1));
  EXPECT_EQ(readings.GetCount(), 1u);
  // SetSize fits the block exactly, without the spare room Append leaves, and drops the array's
  // share of the item cut off.
  EXPECT_EQ(readings.GetCapacity(), 1u);
  EXPECT_EQ(readings.GetAt(0).GetBody(), first.GetBody());
  EXPECT_EQ(Count(second), 1);
  // Growing again keeps the first item and fills the new positions with null readings; the item
  // cut off earlier does not come back.
  ASSERT_TRUE(readings.SetSize(3));
  EXPECT_EQ(readings.GetCount(), 3u);
  EXPECT_EQ(readings.GetAt(0).GetBody(), first.GetBody());
  EXPECT_TRUE(readings.GetAt(2).IsNull());
}

TEST(ReadingHandlesTest, SetSizeZeroLeavesNoBlock) {
  CEntryInfoHandleArray readings;
  const CEntryInfoHandle reading = Sample();
  readings.Append(reading);
  ASSERT_TRUE(readings.SetSize(0));
  EXPECT_EQ(readings.GetCount(), 0u);
  EXPECT_EQ(readings.GetCapacity(), 0u);
  EXPECT_TRUE(readings.GetAt(0).IsNull());
  EXPECT_EQ(Count(reading), 1);
}

TEST(ReadingHandlesTest, CopiesOfTheArrayShareTheReadings) {
  CEntryInfoHandleArray readings;
  readings.Append(Sample());
  // A null reading is a real item: it adds to the count and is still null in the copied array.
  readings.Append(CEntryInfoHandle());
  const CEntryInfoHandleArray copy(readings);
  ASSERT_EQ(copy.GetCount(), 2u);
  EXPECT_EQ(copy.GetAt(0).GetBody(), readings.GetAt(0).GetBody());
  // The temporary passed to Append is gone by now, so the two shares are those of the two arrays.
  EXPECT_EQ(Count(readings.GetAt(0)), 2);
  EXPECT_TRUE(copy.GetAt(1).IsNull());
  // Changing a reading of one array unshares it from the other.
  readings.ItemAt(0).SetState(1);
  EXPECT_EQ(copy.GetAt(0).GetState(), 0);
  EXPECT_EQ(readings.GetAt(0).GetState(), 1);
}

TEST(ReadingHandlesTest, FailedGrowthReportsThroughTheStatusAndSink) {
  CEntryInfoHandleArray readings;
  int32_t sink = 0;
  readings.SetStatusSink(&sink);
  const CEntryInfoHandle reading = Sample();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(readings.Append(reading));
  // Arm only after the five appends, or the first block allocation would use up the failure. The
  // sixth append is the one that needs a new block.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(readings.Append(reading));
  EXPECT_EQ(readings.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(sink, kStatusOutOfMemory);
  // The readings already held are kept.
  EXPECT_EQ(readings.GetCount(), 5u);
  // One local share plus five in the array makes 6; a refused append must not leave a seventh.
  EXPECT_EQ(Count(reading), 6);

  // The earlier failure has been used up, so it is armed again. Size 10 exceeds the capacity of 6
  // and forces an allocation.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(readings.SetSize(10));
  EXPECT_EQ(readings.GetCount(), 5u);
  // The armed count is static and outlives this test, so it is set back to 0 to keep it from
  // reaching later ones.
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
}

}  // namespace reading_handles_test
