/*
 * Pins down how reading handles share, split and lose their reference-counted bodies. Most tests
 * build SampleReading, copy or move the handle, make one change, then compare body addresses, the
 * counts from Count and the text from Fingerprint. Changes fall into two groups: those that first
 * give the handle a body of its own, and in-place ones such as SetIndex that every holder of the
 * body sees. Out-of-memory paths are forced by arming CAllocationFailures just before the call
 * under test, after the sample readings exist. A test that arms more failures than it uses has to
 * set the number back to 0.
 */
#include "model/reading/ModelHandle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/reading/EntryContainers.h"
#include "model/reading/ReadingHandles.h"
#include "model/reading/ReadingOp.h"
#include "support/RefStringText.h"

namespace model_handle_test {

// A reading with something in every member an entry reading holds.
CEntryInfoExHandle SampleReading() {
  // Byte 1 is the one feature byte Fingerprint prints, so the sample's bits go there. A write of
  // 0x8 that leaked into the original would change that field from 3 to 8.
  CFeatureVector features;
  features.SetByte(1, 0x3);
  CEntryInfoExHandle reading = MakeEntryInfoExHandle(
      CRefString("Haus"), 1, 7, features, CAttributeSet(0x10), CRefString("extra"),
      CRefString("second"), CRefString());
  // The factory call takes neither feature specs nor a record flag, so both are set afterwards.
  // The handle is the sole holder here, so it goes out with a count of 1, which the tests build
  // on.
  reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Gender=n"));
  reading.SetRecordFlag('*');
  return reading;
}

// What a reader can see of a reading, in one text.
std::string Fingerprint(const CModelHandle& h) {
  // Reads through a const handle, so taking a fingerprint neither makes a body nor splits a shared
  // one. The slot table, the agreement and person vectors, the language and the second record flag
  // and value are not in it; a change to those has to be caught by other checks.
  return Text(h.GetText()) + "|" + Text(h.GetEntryText()) + "|" + std::to_string(h.GetMark()) +
         "|" + std::to_string(h.GetCategory()) + "|" + std::to_string(h.GetState()) + "|" +
         std::to_string(h.GetExtraFlag()) + "|" + h.GetRecordFlag() + "|" +
         std::to_string(h.GetFeatures().GetByte(1)) + "|" +
         std::to_string(h.GetAttributes().GetMask()) + "|" + Text(h.GetFeatureSpecs().Format()) +
         "|" + Text(h.GetExtraText2()) + "|" + std::to_string(h.GetIndex()) + "|" +
         Text(h.GetRecordText()) + "|" + std::to_string(h.GetRecordValue());
}

// The count includes h itself. A handle without a body gives 0, so a test expecting 1 fails with a
// message instead of following a null pointer.
int32_t Count(const CModelHandle& h) { return h.GetBody() ? h.GetBody()->GetRefCount() : 0; }

TEST(ModelHandleTest, EmptyHandleAnswersTheFixedDefaults) {
  const CEntryInfoExHandle empty;
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(Text(empty.GetDisplayText()), "NULL");
  EXPECT_EQ(empty.GetLanguage(), 999);
  EXPECT_EQ(empty.GetIndex(), -1);
  // State 1 is the answer of a handle without a body; a plain body answers 0, as the next test
  // shows. The language 999 above does not tell the two apart, since a fresh CTransInfoBody
  // reports it too.
  EXPECT_EQ(empty.GetState(), 1);
  EXPECT_EQ(empty.GetRecordFlag(), ' ');
  EXPECT_EQ(empty.GetRecordFlag2(), ' ');
  EXPECT_EQ(empty.GetRecordValue(), 0);
  EXPECT_EQ(empty.GetRecordValue2(), 0);
  EXPECT_TRUE(empty.GetText().IsEmpty());
  EXPECT_TRUE(empty.GetEntryText().IsEmpty());
  EXPECT_TRUE(empty.GetExtraText().IsEmpty());
  EXPECT_TRUE(empty.GetPhraseKey().IsEmpty());
  EXPECT_EQ(empty.GetMark(), 0);
  EXPECT_EQ(empty.GetCategory(), 0);
  EXPECT_EQ(empty.GetExtraFlag(), 0);
  EXPECT_EQ(empty.GetAttributes().GetMask(), 0u);
  EXPECT_TRUE(empty.GetFeatures().IsEmpty());
  EXPECT_TRUE(empty.GetSlotTable().IsNull());
  EXPECT_TRUE(empty.GetFeatureSpecs().IsEmpty());
  EXPECT_TRUE(empty.CopyFeatureSpecs().IsEmpty());
  EXPECT_TRUE(empty.GetNumberList().IsEmpty());
  EXPECT_FALSE(empty.TestOp(CReadingOp(ReadingOpCategory, 0, CTaggedValue())));
  EXPECT_EQ(empty.GetStatus(), 0);
  // None of the reads made a body.
  EXPECT_TRUE(empty.IsNull());
}

TEST(ModelHandleTest, DisplayTextAndStateOfABodyDifferFromTheEmptyHandle) {
  // A body that holds neither answers the interface's own defaults.
  CWordInfoHandle plain;
  // The call makes a body, but a plain reading has no place for the 5. GetState then gives 0: not
  // the 5 just set, and not the 1 of an empty handle.
  plain.SetState(5);
  ASSERT_FALSE(plain.IsNull());
  EXPECT_EQ(plain.GetState(), 0);
  EXPECT_TRUE(plain.GetDisplayText().IsEmpty());
}

TEST(ModelHandleTest, InPlaceSettersDoNothingWithoutABody) {
  CEntryInfoHandle empty;
  // These setters skip the unsharing step, and that step is where other changes make a missing
  // body. The values are dropped, so the index stays -1 instead of becoming 4.
  empty.SetExtraText2(CRefString("x"));
  empty.SetIndex(4);
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(empty.GetIndex(), -1);
}

TEST(ModelHandleTest, CopiesShareOneBody) {
  const CEntryInfoExHandle original = SampleReading();
  EXPECT_EQ(Count(original), 1);
  {
    // The count runs 1, 2, 3 and back to 1. Copy construction and assignment each add a share, and
    // the end of the inner scope gives both back.
    const CEntryInfoExHandle copy(original);
    EXPECT_EQ(copy.GetBody(), original.GetBody());
    EXPECT_EQ(Count(original), 2);
    CEntryInfoExHandle assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetBody(), original.GetBody());
    EXPECT_EQ(Count(original), 3);
  }
  EXPECT_EQ(Count(original), 1);
}

TEST(ModelHandleTest, SelfAssignmentKeepsTheBody) {
  CEntryInfoExHandle reading = SampleReading();
  const std::string before = Fingerprint(reading);
  // Assigning through a second name makes it a true self-assignment. If the old share were given
  // up before the new one was taken, the count would go from 1 to 0 and the body would be freed
  // while still needed.
  CEntryInfoExHandle& alias = reading;
  reading = alias;
  EXPECT_EQ(Count(reading), 1);
  EXPECT_EQ(Fingerprint(reading), before);
}

TEST(ModelHandleTest, MovingHandsTheBodyOverWithoutCountingIt) {
  CEntryInfoExHandle source = SampleReading();
  // A plain pointer that adds no share. It is kept only to compare addresses after the moves.
  const CInfoBody* body = source.GetBody();
  CEntryInfoExHandle moved(std::move(source));
  EXPECT_EQ(moved.GetBody(), body);
  EXPECT_EQ(Count(moved), 1);
  // The moved-from handle holds nothing, so its end cannot free the body.
  EXPECT_TRUE(source.IsNull());  // NOLINT(bugprone-use-after-move)
  CEntryInfoExHandle target;
  // Here the target already exists but is empty. The source must be left null as well, or two
  // handles would hold a body that was counted once and the second one to end would free it again.
  target = std::move(moved);
  EXPECT_EQ(target.GetBody(), body);
  EXPECT_EQ(Count(target), 1);
  EXPECT_TRUE(moved.IsNull());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(Text(target.GetText()), "Haus");
}

TEST(ModelHandleTest, MoveAssignmentReleasesTheBodyHeldBefore) {
  const CEntryInfoExHandle kept = SampleReading();
  CEntryInfoExHandle target(kept);
  ASSERT_EQ(Count(kept), 2);
  // The status travels with the body, as a copy's would.
  CEntryInfoExHandle failed;
  // Exactly one failure is armed, and the SetState below uses it up. That leaves the handle empty
  // with a failed status, while SampleReading further down gets its body as usual.
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  failed.SetState(1);
  ASSERT_EQ(failed.GetStatus(), kStatusOutOfMemory);
  CEntryInfoExHandle other = SampleReading();
  // The target gives up its share of kept's body, taking that count from 2 to 1, and takes over
  // the other body without adding to its count.
  target = std::move(other);
  EXPECT_EQ(Count(kept), 1);
  EXPECT_EQ(Count(target), 1);
  // The target was the last holder of its body, so this move frees it. What arrives in exchange is
  // no body plus the out-of-memory status.
  target = std::move(failed);
  EXPECT_TRUE(target.IsNull());
  EXPECT_EQ(target.GetStatus(), kStatusOutOfMemory);
}

TEST(ModelHandleTest, MoveAssignmentBetweenHoldersOfOneBodyKeepsItAlive) {
  CEntryInfoExHandle first = SampleReading();
  CEntryInfoExHandle second(first);
  ASSERT_EQ(Count(first), 2);
  // Both handles hold the same body at a count of 2. The target drops its own share and takes over
  // the other's, ending at 1; the body survives because the second share is still counted in
  // between.
  first = std::move(second);
  EXPECT_EQ(Count(first), 1);
  EXPECT_EQ(Text(first.GetText()), "Haus");
  CEntryInfoExHandle& alias = first;
  // A move onto itself has to be noticed. At a count of 1, releasing first would free the body
  // about to be taken over.
  first = std::move(alias);
  EXPECT_EQ(Count(first), 1);
  EXPECT_EQ(Text(first.GetText()), "Haus");
}

TEST(ModelHandleTest, SetStateGivesTheChangedCopyAPrivateBody) {
  const CEntryInfoExHandle original = SampleReading();
  CEntryInfoExHandle copy(original);
  // The body is shared, so the handle clones it, leaves the old one to the original and writes 2
  // only into the clone. The count of 2 turns into two bodies with 1 each.
  copy.SetState(2);
  EXPECT_NE(copy.GetBody(), original.GetBody());
  EXPECT_EQ(Count(original), 1);
  EXPECT_EQ(Count(copy), 1);
  EXPECT_EQ(copy.GetState(), 2);
  EXPECT_EQ(original.GetState(), 0);
  // The private copy carries every other member along.
  EXPECT_EQ(Text(copy.GetText()), "Haus");
  EXPECT_EQ(Text(copy.GetFeatureSpecs().Format()), "+Gender=n");
}

TEST(ModelHandleTest, EveryChangingOperationUnsharesFirst) {
  struct Case {
    const char* name;
    std::function<void(CEntryInfoExHandle&)> change;
  };
  // Where Fingerprint can see the member, the new value differs from the sample's, for example
  // mark 7 becomes 3 and category 1 becomes 4. SlotTableRef and the agreement and person cases
  // write nothing: asking for the reference must already split the body, because the handle cannot
  // know when the caller writes through it.
  const Case cases[] = {
      {"SetState", [](CEntryInfoExHandle& h) { h.SetState(1); }},
      {"SetExtraFlag", [](CEntryInfoExHandle& h) { h.SetExtraFlag(9); }},
      {"SetRecordFlag", [](CEntryInfoExHandle& h) { h.SetRecordFlag('x'); }},
      {"SetRecordFlag2", [](CEntryInfoExHandle& h) { h.SetRecordFlag2('y'); }},
      {"SetRecordValue", [](CEntryInfoExHandle& h) { h.SetRecordValue(11); }},
      {"SetRecordValue2", [](CEntryInfoExHandle& h) { h.SetRecordValue2(12); }},
      {"SetRecordText", [](CEntryInfoExHandle& h) { h.SetRecordText(CRefString("r")); }},
      {"TextRef", [](CEntryInfoExHandle& h) { h.TextRef() = CRefString("Maus"); }},
      {"EntryTextRef", [](CEntryInfoExHandle& h) { h.EntryTextRef() = CRefString("maus"); }},
      {"MarkRef", [](CEntryInfoExHandle& h) { h.MarkRef() = 3; }},
      {"CategoryRef", [](CEntryInfoExHandle& h) { h.CategoryRef() = 4; }},
      {"AttributesRef", [](CEntryInfoExHandle& h) { h.AttributesRef().SetMask(0x1); }},
      {"FeatureSpecsRef", [](CEntryInfoExHandle& h) { h.FeatureSpecsRef().Clear(); }},
      {"FeaturesRef", [](CEntryInfoExHandle& h) { h.FeaturesRef().SetByte(1, 0x8); }},
      {"SlotTableRef", [](CEntryInfoExHandle& h) { h.SlotTableRef(); }},
      {"AgreementFeaturesRef", [](CEntryInfoExHandle& h) { h.AgreementFeaturesRef(); }},
      {"PersonFeaturesRef", [](CEntryInfoExHandle& h) { h.PersonFeaturesRef(); }},
      {"ApplyOp",
       [](CEntryInfoExHandle& h) { h.ApplyOp(CReadingOp(ReadingOpForm, 1, CTaggedValue(1))); }},
      {"SetLiteral",
       [](CEntryInfoExHandle& h) { h.SetLiteral(CRefString("lit"), 1, 0, 1000); }},
      {"AssignFrom",
       [](CEntryInfoExHandle& h) { h.AssignFrom(CRefString(), CEntryInfoHandle(), 1, 1000); }},
  };
  for (const Case& c : cases) {
    // A new original for each case keeps one change from influencing the next; the case name in
    // the messages tells which operation failed.
    const CEntryInfoExHandle original = SampleReading();
    const std::string before = Fingerprint(original);
    CEntryInfoExHandle copy(original);
    c.change(copy);
    EXPECT_NE(copy.GetBody(), original.GetBody()) << c.name;
    // The copy's old share must be given back during the split. If it were forgotten, the
    // addresses would differ but this count would stay at 2 and the original's body would not be
    // freed.
    EXPECT_EQ(Count(original), 1) << c.name;
    EXPECT_EQ(Count(copy), 1) << c.name;
    EXPECT_EQ(Fingerprint(original), before) << c.name;
  }
}

TEST(ModelHandleTest, ChangesThroughAnUnsharedBodyKeepIt) {
  CEntryInfoExHandle reading = SampleReading();
  const CInfoBody* body = reading.GetBody();
  reading.SetState(3);
  reading.TextRef() = CRefString("Maus");
  // With a count of 1 there is nobody to protect, so MakeUnique returns the body already held
  // instead of cloning it.
  EXPECT_EQ(reading.MakeUnique(), body);
  EXPECT_EQ(reading.GetBody(), body);
  EXPECT_EQ(Text(reading.GetText()), "Maus");
}

TEST(ModelHandleTest, InPlaceOperationsChangeTheSharedBodyForEveryCopy) {
  const CEntryInfoExHandle original = SampleReading();
  CEntryInfoExHandle copy(original);
  // The setters for extra text 2 and the index, and the list from CodedTextsRef, go straight to
  // the body that is held, shared or not. Use them only where the other holders are meant to see
  // the change.
  copy.SetExtraText2(CRefString("both"));
  copy.SetIndex(42);
  CCodedText form;
  form.text = CRefString("H\xE4user");
  copy.CodedTextsRef().Append(form);

  EXPECT_EQ(copy.GetBody(), original.GetBody());
  EXPECT_EQ(Count(original), 2);
  EXPECT_EQ(Text(original.GetExtraText2()), "both");
  EXPECT_EQ(original.GetIndex(), 42);
  // A third holder made after the append reads the list. It finds the form because the list
  // belongs to the body and not to the handle that added it.
  CEntryInfoExHandle reader(original);
  ASSERT_EQ(reader.CodedTextsRef().GetCount(), 1u);
  EXPECT_EQ(Text(reader.CodedTextsRef().GetAt(0).text), "H\xE4user");
  // ... and nothing else of the shared body moved.
  EXPECT_EQ(original.GetState(), 0);
  EXPECT_EQ(Text(original.GetText()), "Haus");
}

TEST(ModelHandleTest, TextRefOnAnEmptyHandleCreatesABody) {
  CEntryInfoHandle reading;
  // The body has to exist before the reference is handed out, since the reference points into it.
  // The text assigned afterwards then shows up in GetText.
  CRefString& text = reading.TextRef();
  ASSERT_FALSE(reading.IsNull());
  EXPECT_EQ(Count(reading), 1);
  text = CRefString("new");
  EXPECT_EQ(Text(reading.GetText()), "new");
  EXPECT_EQ(reading.GetStatus(), 0);
}

TEST(ModelHandleTest, ReleaseBodyLeavesTheOtherHoldersAndTheStatus) {
  CEntryInfoExHandle original = SampleReading();
  CEntryInfoExHandle copy(original);
  // Gives back only this handle's share, so the count goes from 2 to 1 and the original keeps
  // reading its text. The original's own release then drops the last share.
  copy.ReleaseBody();
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(Count(original), 1);
  EXPECT_EQ(Text(original.GetText()), "Haus");
  original.ReleaseBody();
  EXPECT_TRUE(original.IsNull());
  original.ReleaseBody();  // a second release is harmless
  EXPECT_TRUE(original.IsNull());
}

TEST(ModelHandleTest, FailedCopyOnWriteLeavesTheOthersIntactAndThisHandleEmpty) {
  const CEntryInfoExHandle original = SampleReading();
  const std::string before = Fingerprint(original);
  const CEntryInfoExHandle second(original);
  CEntryInfoExHandle failing(original);
  ASSERT_EQ(Count(original), 3);

  // Armed only after the three holders exist, so the failure hits the clone that SetState needs.
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  failing.SetState(4);

  EXPECT_TRUE(failing.IsNull());
  EXPECT_EQ(failing.GetStatus(), kStatusOutOfMemory);
  // The failing handle gives up its share although it got no clone, hence 3 becomes 2. Holding on
  // to the shared body would have let state 4 reach the two other holders. The failed status stays
  // with this handle alone.
  EXPECT_EQ(Count(original), 2);
  EXPECT_EQ(second.GetBody(), original.GetBody());
  EXPECT_EQ(Fingerprint(original), before);
  EXPECT_EQ(original.GetStatus(), 0);
}

TEST(ModelHandleTest, OutOfMemoryStatusStaysAndTravelsWithCopies) {
  CEntryInfoHandle reading;
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  reading.SetState(2);
  EXPECT_TRUE(reading.IsNull());
  EXPECT_EQ(reading.GetStatus(), kStatusOutOfMemory);

  // The next change gets a body, but the failure is not forgotten.
  reading.SetState(2);
  ASSERT_FALSE(reading.IsNull());
  EXPECT_EQ(reading.GetState(), 2);
  EXPECT_EQ(reading.GetStatus(), kStatusOutOfMemory);
  // The copied handle has a body and still reports the failure. A non-zero status therefore does
  // not mean an empty handle, and callers have to ask for IsNull and GetStatus separately.
  const CEntryInfoHandle copy(reading);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
}

TEST(ModelHandleTest, ApplyOpAnswersFalseWhenNoBodyCanBeMade) {
  CTransInfoHandle reading;
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  // Without a body there is nothing to apply the operation to. False tells the caller so at once,
  // and the status keeps the reason.
  EXPECT_FALSE(reading.ApplyOp(CReadingOp(ReadingOpVectorForm, 1, CTaggedValue(1))));
  EXPECT_TRUE(reading.IsNull());
  EXPECT_EQ(reading.GetStatus(), kStatusOutOfMemory);
}

TEST(ModelHandleTest, WritesIntoTheStandInOfAFailedHandleReachNoLaterReader) {
  // Every reference operation tries to make a body; all of them fail here.
  CAllocationFailures::Arm(kReadingBodyAllocations, 100);
  CTransInfoHandle first;
  // With no body to point into, each Ref call must still return a reference that can be written
  // to. The writes land outside any reading and are lost to this handle, which stays null.
  first.TextRef() = CRefString("junk");
  first.MarkRef() = 99;
  first.CategoryRef() = 3;
  first.SlotTableRef().SetSlot(0, CTaggedValue(7));
  first.FeaturesRef().SetByte(1, 0xFF);
  first.AttributesRef().SetMask(0x4);
  first.FeatureSpecsRef().Append(CFeatureSpec(CRefString("+Junk")));
  EXPECT_TRUE(first.IsNull());
  EXPECT_EQ(first.GetStatus(), kStatusOutOfMemory);

  CTransInfoHandle second;
  // The second handle fails in the same way and must be given blank objects. If the first handle's
  // writes were still there, it would read the mark 99 or the text "junk" as its own.
  EXPECT_TRUE(second.TextRef().IsEmpty());
  EXPECT_EQ(second.MarkRef(), 0);
  EXPECT_EQ(second.CategoryRef(), 0);
  EXPECT_TRUE(second.SlotTableRef().IsNull());
  EXPECT_TRUE(second.FeaturesRef().IsEmpty());
  EXPECT_EQ(second.AttributesRef().GetMask(), 0u);
  EXPECT_TRUE(second.FeatureSpecsRef().IsEmpty());
  EXPECT_EQ(second.FeatureSpecsRef().GetStatus(), 0);
  EXPECT_TRUE(second.IsNull());
  // The calls above use up far fewer than the 100 armed failures. Without this the rest would hit
  // the bodies that later tests need.
  CAllocationFailures::Arm(kReadingBodyAllocations, 0);
}

TEST(ModelHandleTest, WritesIntoMembersABodyLacksReachNoOtherReading) {
  // A plain reading has no slot table, agreement or person vector.
  CWordInfoHandle first;
  // Each call makes or keeps the body, but a plain body has no such member to return, so the
  // writes go to an object outside it.
  first.SlotTableRef().SetSlot(0, CTaggedValue(CRefString("kept?")));
  first.AgreementFeaturesRef().SetByte(1, 0x3);
  first.PersonFeaturesRef().SetByte(1, 0x4);
  ASSERT_FALSE(first.IsNull());

  CWordInfoHandle second;
  second.SetState(0);  // gives it a body
  EXPECT_TRUE(second.GetSlotTable().GetSlot(0).GetText().IsEmpty());
  EXPECT_TRUE(second.GetAgreementFeatures().IsEmpty());
  EXPECT_TRUE(second.GetPersonFeatures().IsEmpty());
  // Even the reading that was written to does not keep the slot: its table still reads as null.
  EXPECT_TRUE(first.GetSlotTable().IsNull());
}

TEST(ModelHandleTest, CodedTextsOfAReadingWithoutThemAreAlwaysEmpty) {
  CTransInfoHandle empty;
  CCodedText form;
  form.text = CRefString("junk");
  empty.CodedTextsRef().Append(form);
  EXPECT_TRUE(empty.IsNull());  // no unsharing, so no body either
  EXPECT_EQ(empty.CodedTextsRef().GetCount(), 0u);

  CTransInfoHandle pairSide;
  // Now the handle has a body, but one of a kind that keeps no coded texts. The append below is
  // dropped just like the one on the empty handle.
  pairSide.SetLiteral(CRefString("x"), 1, 0, 1000);
  pairSide.CodedTextsRef().Append(form);
  EXPECT_EQ(CEntryInfoHandle().CodedTextsRef().GetCount(), 0u);
  EXPECT_EQ(pairSide.CodedTextsRef().GetCount(), 0u);
}

TEST(ModelHandleTest, AssignCloneMakesAPrivateCopy) {
  const CEntryInfoExHandle source = SampleReading();
  CEntryInfoExHandle target = SampleReading();
  // Makes the target differ from the source, so the equal fingerprints below can only come from
  // the clone.
  target.SetState(9);
  EXPECT_TRUE(target.AssignClone(source));
  EXPECT_NE(target.GetBody(), source.GetBody());
  EXPECT_EQ(Count(source), 1);
  EXPECT_EQ(Count(target), 1);
  EXPECT_EQ(Fingerprint(target), Fingerprint(source));
  target.SetRecordText(CRefString("own"));
  EXPECT_TRUE(source.GetRecordText().IsEmpty());
}

TEST(ModelHandleTest, AssignCloneOfItselfChangesNothing) {
  CEntryInfoExHandle reading = SampleReading();
  const CInfoBody* body = reading.GetBody();
  EXPECT_TRUE(reading.AssignClone(reading));
  EXPECT_EQ(reading.GetBody(), body);
  EXPECT_EQ(Text(reading.GetText()), "Haus");

  CEntryInfoExHandle empty;
  // The answer says whether the handle holds a body afterwards, not whether anything was copied:
  // true for a filled handle cloned onto itself, false for an empty one.
  EXPECT_FALSE(empty.AssignClone(empty));
  EXPECT_TRUE(empty.IsNull());
}

TEST(ModelHandleTest, AssignCloneFromAnEmptyHandleEmptiesTheTarget) {
  CEntryInfoExHandle target = SampleReading();
  // A second holder shows that emptying the target only gives back its share; the count goes from
  // 2 to 1 and the keeper's body lives on.
  const CEntryInfoExHandle keeper(target);
  EXPECT_FALSE(target.AssignClone(CEntryInfoExHandle()));
  EXPECT_TRUE(target.IsNull());
  EXPECT_EQ(Count(keeper), 1);
}

TEST(ModelHandleTest, AssignCloneThatRunsOutOfMemoryAnswersFalse) {
  const CEntryInfoExHandle source = SampleReading();
  CEntryInfoExHandle target;
  // Armed after the source is built, so the failure strikes the clone and not the sample.
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  EXPECT_FALSE(target.AssignClone(source));
  EXPECT_TRUE(target.IsNull());
  EXPECT_EQ(target.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(Count(source), 1);
}

TEST(ModelHandleTest, AssignFromItselfReadsTheOldValues) {
  CTransInfoHandle side;
  side.SetLiteral(CRefString("Paris"), 1, 0, 1000);
  // The second holder makes the body shared. AssignFrom must then split the very reading it also
  // reads from, and the text "Paris" has to survive that, while the keeper stays at language 1000.
  const CTransInfoHandle keeper(side);
  side.AssignFrom(CRefString(), side, 1, 1001);
  EXPECT_EQ(Text(side.GetText()), "Paris");
  EXPECT_EQ(side.GetLanguage(), 1001);
  EXPECT_EQ(keeper.GetLanguage(), 1000);
  EXPECT_EQ(Count(side), 1);
  EXPECT_EQ(Count(keeper), 1);
}

TEST(ModelHandleTest, GetFormCodesReadsTheFormsWithoutUnsharing) {
  CEntryInfoExHandle reading = SampleReading();
  // Appended while the reading is the sole holder; the copy made next shares the body and so the
  // form as well. In the braces, 5 is the code and 2 the form number.
  reading.CodedTextsRef().Append(CCodedText{5, 1, 2, CRefString("Häuser")});
  const CEntryInfoExHandle copy = reading;
  const CCodedTextArray& forms = copy.GetFormCodes();
  ASSERT_EQ(forms.GetCount(), 1u);
  EXPECT_EQ(forms.GetAt(0).code, 5);
  EXPECT_EQ(forms.GetAt(0).formNumber, 2);
  EXPECT_EQ(Count(reading), 2);  // still shared
  // No body, or a body that keeps no forms: the static empty list.
  EXPECT_EQ(CEntryInfoHandle().GetFormCodes().GetCount(), 0u);
  CWordInfoHandle plain;
  plain.TextRef() = CRefString("x");
  EXPECT_EQ(plain.GetFormCodes().GetCount(), 0u);
  // Equal addresses show that both cases answer with one and the same list. Since that list is
  // static, the reference stays valid although the handle on the right is a temporary.
  EXPECT_EQ(&plain.GetFormCodes(), &CEntryInfoHandle().GetFormCodes());
}

}  // namespace model_handle_test
