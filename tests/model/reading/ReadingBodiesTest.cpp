/*
 * Checks what reading bodies store, how they are cloned and how a pairing side is built from an
 * entry reading. AssignFrom is the centre: flag 0 takes the entry's extra text as the new text,
 * flag 1 takes the whole reading, and the language decides how an English verb gets its forms.
 * MakesSameWholeReading predicts whether two entries would give the same side, so its answers are
 * held against the archived bytes of sides that were really built. MadeFrom is compared with
 * AssignFrom in the same way. The last tests cover literal readings, whose starting bits depend on
 * the language.
 */
#include "model/reading/ReadingBodies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/containers/Arrays.h"
#include "model/elements/ParseArchive.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/ReadingHandles.h"
#include "support/RefStringText.h"

namespace reading_bodies_test {

// Clone hands its caller a new body with a count of 1. No handle takes it over here, so the
// unique_ptr deletes it directly without going through the count; a failed clone becomes an empty
// pointer.
std::unique_ptr<CInfoBody> CloneOf(const CInfoBody& body) {
  return std::unique_ptr<CInfoBody>(body.Clone());
}

// A pairing side with something in every member.
void Fill(CTransInfoBody& body) {
  // The values differ from those of a new body, such as index 3 against -1 and mark 5 against 0,
  // so a member that Clone left out would show.
  body.TextRef() = CRefString("H\xE4user");
  body.EntryTextRef() = CRefString("Haus");
  body.MarkRef() = 5;
  body.CategoryRef() = kPosNoun;
  body.AttributesRef().SetMask(0x8000);
  body.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Gender=n+Suffix"));
  body.FeaturesRef().SetByte(1, 0x2);
  body.SetIndex(3);
  body.SlotTableRef().SetSlot(4, CTaggedValue(44));
  body.AgreementFeaturesRef().SetByte(1, 0x2);
  body.PersonFeaturesRef().SetByte(1, 0x20);
}

// An entry reading as the dictionary gives it.
CEntryInfoHandle EntryReading(const char* text, const char* extraText, uint8_t category) {
  // The tests below look for these fixed values: mark 2, feature byte 1 at 0x3, attribute mask 0x1
  // and "second" as string 2. A test that needs a particular entry text sets it afterwards.
  CFeatureVector features;
  features.SetByte(1, 0x3);
  return MakeEntryInfoHandle(CRefString(text), category, 2, features, CAttributeSet(0x1),
                             CRefString(extraText), CRefString("second"), CRefString());
}

TEST(ReadingBodiesTest, DefaultBodiesHoldTheEmptyReading) {
  CTransInfoBody body;
  EXPECT_TRUE(body.TextRef().IsEmpty());
  EXPECT_TRUE(body.EntryTextRef().IsEmpty());
  EXPECT_EQ(body.CategoryRef(), 0);
  EXPECT_EQ(body.MarkRef(), 0);
  EXPECT_EQ(body.GetIndex(), -1);
  EXPECT_EQ(body.GetLanguage(), 999);
  EXPECT_TRUE(body.FeaturesRef().IsEmpty());
  EXPECT_TRUE(body.SlotTableRef().IsNull());
  EXPECT_TRUE(body.AgreementFeaturesRef().IsEmpty());
  EXPECT_TRUE(body.PersonFeaturesRef().IsEmpty());
  EXPECT_TRUE(body.GetDisplayText().IsEmpty());
  EXPECT_TRUE(body.GetString2().IsEmpty());
  // A body starts out with one share belonging to whoever created it, even when no handle is
  // involved.
  EXPECT_EQ(body.GetRefCount(), 1);
  EXPECT_EQ(body.GetStatus(), 0);
}

TEST(ReadingBodiesTest, DisplayTextIsTheTextAndEmptyTextIsAlwaysEmpty) {
  CWordInfoBody body;
  body.TextRef() = CRefString("Maus");
  EXPECT_EQ(Text(body.GetDisplayText()), "Maus");
  EXPECT_TRUE(body.GetEmptyText().IsEmpty());
}

TEST(ReadingBodiesTest, CloneCopiesEveryMemberAndTheStatus) {
  CTransInfoBody source;
  Fill(source);
  // The status is set to something other than the default 0, and the source's count is then raised
  // to 2. A clone that lost the status or took over the count would fail the checks below.
  source.SetStatus(7);
  source.AddRef();  // the clone starts its own count

  std::unique_ptr<CInfoBody> clone = CloneOf(source);
  ASSERT_NE(clone, nullptr);
  // The clone is made through the base type, so this makes sure it is still a pairing side. A
  // plain reading would have no place for the slot table or the agreement and person vectors.
  ASSERT_NE(dynamic_cast<CTransInfoBody*>(clone.get()), nullptr);
  EXPECT_EQ(clone->GetRefCount(), 1);
  EXPECT_EQ(clone->GetStatus(), 7);
  EXPECT_EQ(Text(clone->TextRef()), "H\xE4user");
  EXPECT_EQ(Text(clone->EntryTextRef()), "Haus");
  EXPECT_EQ(clone->MarkRef(), 5);
  EXPECT_EQ(clone->CategoryRef(), kPosNoun);
  EXPECT_EQ(clone->AttributesRef().GetMask(), 0x8000u);
  EXPECT_EQ(Text(clone->FeatureSpecsRef().Format()), "+Gender=n+Suffix");
  EXPECT_EQ(clone->FeaturesRef().GetByte(1), 0x2);
  EXPECT_EQ(clone->GetIndex(), 3);
  EXPECT_EQ(clone->SlotTableRef().GetSlot(4).GetNumber(), 44);
  EXPECT_EQ(clone->AgreementFeaturesRef().GetByte(1), 0x2);
  EXPECT_EQ(clone->PersonFeaturesRef().GetByte(1), 0x20);

  // The copy is the clone's own: changing it leaves the source alone.
  clone->TextRef().Append(CRefString("!"));
  clone->FeaturesRef().SetByte(1, 0x1);
  clone->SlotTableRef().SetSlot(4, CTaggedValue(1));
  clone->FeatureSpecsRef().Clear();
  clone->AgreementFeaturesRef().SetByte(1, 0);
  EXPECT_EQ(Text(source.TextRef()), "H\xE4user");
  EXPECT_EQ(source.FeaturesRef().GetByte(1), 0x2);
  EXPECT_EQ(source.SlotTableRef().GetSlot(4).GetNumber(), 44);
  // Clearing the clone's specs must not empty the source's, although the two share storage until
  // one is written. "+Gender=n+Suffix" makes two specs, and both are still there.
  EXPECT_EQ(source.FeatureSpecsRef().GetCount(), 2u);
  EXPECT_EQ(source.AgreementFeaturesRef().GetByte(1), 0x2);
}

TEST(ReadingBodiesTest, PlainReadingClonesAsAPlainReading) {
  CWordInfoBody source;
  source.TextRef() = CRefString("word");
  std::unique_ptr<CInfoBody> clone = CloneOf(source);
  ASSERT_NE(clone, nullptr);
  // The opposite check: a plain reading must not turn into a pairing side when it is cloned.
  EXPECT_EQ(dynamic_cast<CTransInfoBody*>(clone.get()), nullptr);
  EXPECT_EQ(Text(clone->TextRef()), "word");
}

TEST(ReadingBodiesTest, CloneAnswersNullWhenMemoryRunsOut) {
  CTransInfoBody source;
  Fill(source);
  // One failure is armed. The first clone uses it up and gives null; the second succeeds, which
  // shows that the failed attempt left the source usable.
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  EXPECT_EQ(CloneOf(source), nullptr);

  EXPECT_NE(CloneOf(source), nullptr);
}

// A clone shares its source's feature specs instead of copying them, so it
// needs no block for them; writing the clone's specs leaves the source's.
TEST(ReadingBodiesTest, CloneSharesTheFeatureSpecsUntilOneIsWritten) {
  CTransInfoBody source;
  Fill(source);
  // The next array block request would fail, so a clone that copied the specs could not get
  // storage for them. Since the clone is expected to request none, the failure is still pending
  // afterwards and has to be switched off before the write below needs a block.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  std::unique_ptr<CInfoBody> clone = CloneOf(source);
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  ASSERT_NE(clone, nullptr);
  // The same address for the first element shows that both sets use one block, which equal
  // contents alone would not.
  EXPECT_EQ(&clone->FeatureSpecsRef().GetAt(0), &source.FeatureSpecsRef().GetAt(0));

  // This write splits the storage. It replaces the value of the spec with the same name, so n
  // becomes f in the clone, while Suffix and the source's set stay as they were.
  ASSERT_TRUE(clone->FeatureSpecsRef().SetValues(CFeatureSpec(CRefString("+Gender=f"))));
  EXPECT_EQ(Text(clone->FeatureSpecsRef().Format()), "+Gender=f+Suffix");
  EXPECT_EQ(Text(source.FeatureSpecsRef().Format()), "+Gender=n+Suffix");
}

TEST(ReadingBodiesTest, AssignFromWithoutFlagTakesTheEntryReadingsExtraText) {
  const CEntryInfoHandle entry = EntryReading("H\xE4user", "house", kPosNoun);
  CTransInfoHandle side;
  side.MarkRef() = 9;
  // Flag 0 makes "house", the entry's extra text, both text and entry text of the side. The
  // entry's own text goes to slot 0, and the first argument turns up in none of the members
  // checked here.
  side.AssignFrom(CRefString("ignored"), entry, 0, kLanguageGerman);
  EXPECT_EQ(Text(side.GetText()), "house");
  EXPECT_EQ(Text(side.GetEntryText()), "house");
  EXPECT_EQ(side.GetCategory(), kPosNoun);
  EXPECT_EQ(side.GetLanguage(), kLanguageGerman);
  // Only those: the rest stays as it was.
  EXPECT_EQ(side.GetMark(), 9);
  EXPECT_TRUE(side.GetFeatures().IsEmpty());
  EXPECT_TRUE(side.GetString2().IsEmpty());
  // Slot 0 holds the other's text; lower-cased, as "house" is.
  EXPECT_EQ(Text(side.GetSlotTable().GetSlot(0).GetText()), "h\xE4user");
}

TEST(ReadingBodiesTest, AssignFromWithFlagTakesTheWholeReading) {
  CEntryInfoHandle entry = EntryReading("houses", "x", kPosNoun);
  // The entry text is made different from the text "houses", so a mix-up of the two members would
  // show.
  entry.EntryTextRef() = CRefString("house");
  entry.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Count"));
  entry.SetIndex(8);

  CTransInfoHandle side;
  side.AssignFrom(CRefString(), entry, 1, kLanguageEnglish);
  EXPECT_EQ(Text(side.GetText()), "houses");
  EXPECT_EQ(Text(side.GetEntryText()), "house");
  EXPECT_EQ(side.GetMark(), 2);
  EXPECT_EQ(side.GetCategory(), kPosNoun);
  EXPECT_EQ(side.GetLanguage(), kLanguageEnglish);
  EXPECT_EQ(side.GetAttributes().GetMask(), 0x1u);
  EXPECT_EQ(Text(side.GetFeatureSpecs().Format()), "+Count");
  EXPECT_EQ(Text(side.GetString2()), "second");
  EXPECT_EQ(side.GetIndex(), 8);
  EXPECT_EQ(side.GetFeatures().GetByte(1), 0x3);
  // A noun of both numbers agrees with both, in the third person.
  const CFeatureVector agreement = side.GetAgreementFeatures();
  EXPECT_TRUE(agreement.HasAgreementForm(kFormSingular, kLanguageEnglish));
  EXPECT_TRUE(agreement.HasAgreementForm(kFormPlural, kLanguageEnglish));
  const CFeatureVector person = side.GetPersonFeatures();
  EXPECT_TRUE(person.HasPersonForm(kFormThirdSingular, kLanguageEnglish));
  EXPECT_TRUE(person.HasPersonForm(kFormThirdPlural, kLanguageEnglish));
  EXPECT_FALSE(person.HasPersonForm(kFormFirstSingular, kLanguageEnglish));
  EXPECT_EQ(Text(side.GetSlotTable().GetSlot(0).GetText()), "houses");
}

TEST(ReadingBodiesTest, EnglishVerbsTakeTheirFormsFromLemmaAndSurface) {
  CEntryInfoHandle verb = EntryReading("is", "x", kPosVerb);
  verb.EntryTextRef() = CRefString("be");
  CTransInfoHandle english;
  // For an English verb the entry's feature byte 0x3 is not copied. The forms are worked out from
  // the lemma "be" and the surface "is", which gives third person singular and not first.
  english.AssignFrom(CRefString(), verb, 1, kLanguageEnglish);
  EXPECT_TRUE(english.GetFeatures().HasForm(kPosVerb, kFormThirdSingular, kLanguageEnglish));
  EXPECT_FALSE(english.GetFeatures().HasForm(kPosVerb, kFormFirstSingular, kLanguageEnglish));

  // Other languages keep the reading's own forms.
  CTransInfoHandle spanish;
  spanish.AssignFrom(CRefString(), verb, 1, kLanguageSpanish);
  EXPECT_TRUE(spanish.GetFeatures().IsEqual(verb.GetFeatures()));
}

TEST(ReadingBodiesTest, ARecognisedFormOfBeIsToldByItsMatchedForm) {
  // A recognised reading carries its headword as its text; the surface it
  // was recognised as is its first matched form.
  CEntryInfoHandle verb = EntryReading("be", "x", kPosVerb);
  verb.EntryTextRef() = CRefString("be");
  // Text and entry text are both "be", which on their own would point to the infinitive. The
  // matched form "were" takes the place of the surface, so the third person plural is set and the
  // infinitive is not.
  verb.CodedTextsRef().Append(CCodedText{0, 1, 2, CRefString("were")});
  CTransInfoHandle english;
  english.AssignFrom(CRefString(), verb, 1, kLanguageEnglish);
  EXPECT_TRUE(english.GetFeatures().HasForm(kPosVerb, kFormThirdPlural, kLanguageEnglish));
  EXPECT_FALSE(english.GetFeatures().HasForm(kPosVerb, kFormInfinitive, kLanguageEnglish));
}

TEST(ReadingBodiesTest, SlotZeroIsLowerCasedOnlyForACapitalOverALowerCaseEntryText) {
  struct Case {
    const char* text;
    const char* entryText;
    const char* slot;
  };
  // Only the first characters decide, but the whole text is lowered: "HAUS" over "haus" gives
  // "haus", while "hAUS" stays. A digit or a missing entry text gives no lower-case letter to
  // compare with, so "Paris" over "" is kept. The 0xC9 row shows that letters beyond ASCII count
  // too; its literal is split because the C that follows would be read as part of the hex escape.
  const Case cases[] = {
      {"Haus", "haus", "haus"},      {"HAUS", "haus", "haus"},
      {"Haus", "Haus", "Haus"},      {"haus", "haus", "haus"},
      {"hAUS", "haus", "hAUS"},      {"\xC9" "COLE", "\xE9" "cole", "\xE9" "cole"},
      {"1st", "first", "1st"},       {"Paris", "", "Paris"},
      {"", "leer", ""},              {"Haus", "1haus", "Haus"},
  };
  for (const Case& c : cases) {
    CEntryInfoHandle entry = EntryReading(c.text, "x", kPosNoun);
    entry.EntryTextRef() = CRefString(c.entryText);
    CTransInfoHandle side;
    side.AssignFrom(CRefString(), entry, 1, kLanguageGerman);
    EXPECT_EQ(Text(side.GetSlotTable().GetSlot(0).GetText()), c.slot)
        << c.text << " / " << c.entryText;
    EXPECT_EQ(Text(side.GetText()), c.text);  // the text itself is kept
  }
}

// Every member of the reading AssignFrom made, as the archive writes it.
std::vector<uint8_t> ArchiveOf(const CTransInfoHandle& side) {
  // Comparing archived bytes covers the members the archive writes in one step, without a getter
  // for each.
  CParseArchive archive;
  // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile in
  // a function that returns one.
  EXPECT_TRUE(WriteInfoHandle(archive, side));
  // The bytes belong to the local archive, so they are copied out before it ends.
  return std::vector<uint8_t>(archive.GetBytes(), archive.GetBytes() + archive.GetSize());
}

std::vector<uint8_t> WholeReadingOf(const CEntryInfoHandle& entry, int32_t language) {
  // Starts from an empty side each time, so nothing from an earlier assignment can get into the
  // bytes being compared.
  CTransInfoHandle side;
  side.AssignFrom(CRefString(), entry, 1, language);
  return ArchiveOf(side);
}

// A reading of "House" with something in every member a whole-reading
// assignment takes.
CEntryInfoHandle HouseReading(const char* translation) {
  // The translation goes in as the extra text, which flag 1 does not take. Two such readings can
  // therefore differ in it and still give the same side.
  CEntryInfoHandle entry = EntryReading("House", translation, kPosNoun);
  entry.EntryTextRef() = CRefString("house");
  entry.SetIndex(4);
  return entry;
}

TEST(ReadingBodiesTest, ReadingsThatDifferOnlyInTheirTranslationMakeTheSameWholeReading) {
  const CEntryInfoHandle first = HouseReading("Haus");
  const CEntryInfoHandle second = HouseReading("Geb\xE4ude");
  // English is tried next to German because it has its own way of finding verb forms; for a noun
  // both must agree.
  for (int32_t language : {kLanguageEnglish, kLanguageGerman}) {
    EXPECT_TRUE(CTransInfoHandle::MakesSameWholeReading(first, second, language));
    EXPECT_EQ(WholeReadingOf(first, language), WholeReadingOf(second, language));
  }
  EXPECT_TRUE(CTransInfoHandle::MakesSameWholeReading(first, first, kLanguageEnglish));
  // An entry without a body matches no filled one, whichever side it stands on.
  EXPECT_FALSE(CTransInfoHandle::MakesSameWholeReading(first, CEntryInfoHandle(), 1000));
  EXPECT_FALSE(CTransInfoHandle::MakesSameWholeReading(CEntryInfoHandle(), first, 1000));
}

TEST(ReadingBodiesTest, AnyMemberTheWholeReadingTakesTellsTwoReadingsApart) {
  struct Case {
    const char* name;
    std::function<void(CEntryInfoHandle&)> change;
  };
  // Each case changes one member and leaves the others alone, often by the smallest step: "House"
  // to "house", mark 2 to 3, index 4 to 5. The feature case writes byte 2, so comparing byte 1
  // alone would not be enough.
  const Case cases[] = {
      {"text", [](CEntryInfoHandle& r) { r.TextRef() = CRefString("house"); }},
      {"entry text", [](CEntryInfoHandle& r) { r.EntryTextRef() = CRefString("House"); }},
      {"mark", [](CEntryInfoHandle& r) { r.MarkRef() = 3; }},
      {"category", [](CEntryInfoHandle& r) { r.CategoryRef() = kPosVerb; }},
      {"attributes", [](CEntryInfoHandle& r) { r.AttributesRef().SetMask(0x3); }},
      {"features", [](CEntryInfoHandle& r) { r.FeaturesRef().SetByte(2, 0x1); }},
      {"index", [](CEntryInfoHandle& r) { r.SetIndex(5); }},
      {"feature specs",
       [](CEntryInfoHandle& r) { r.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Count")); }},
  };
  for (const Case& c : cases) {
    const CEntryInfoHandle first = HouseReading("Haus");
    CEntryInfoHandle second = HouseReading("Haus");
    c.change(second);
    EXPECT_FALSE(CTransInfoHandle::MakesSameWholeReading(first, second, kLanguageGerman))
        << c.name;
    // The same pair is asked the other way round, because the answer must not depend on which
    // reading comes first.
    EXPECT_FALSE(CTransInfoHandle::MakesSameWholeReading(second, first, kLanguageGerman))
        << c.name;
  }
  // String 2 is only set at creation.
  const CEntryInfoHandle other = MakeEntryInfoHandle(
      CRefString("House"), kPosNoun, 2, HouseReading("x").GetFeatures(), CAttributeSet(0x1),
      CRefString("Haus"), CRefString("third"), CRefString());
  // The reading was built with "third" instead of "second". Entry text and index are now brought
  // to HouseReading's values, so string 2 is the only compared member left that can make the
  // answer false.
  CEntryInfoHandle sameButString2 = other;
  sameButString2.EntryTextRef() = CRefString("house");
  sameButString2.SetIndex(4);
  EXPECT_FALSE(CTransInfoHandle::MakesSameWholeReading(HouseReading("Haus"), sameButString2,
                                                       kLanguageGerman));
}

// Feature specs make the same reading only when they are identical as
// stored: same order, names and values, and a value's type counts.
TEST(ReadingBodiesTest, OnlyIdenticalFeatureSpecsMakeTheSameReading) {
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  // The rows that differ do so in one respect each: a spec missing on one side, order, letter
  // case, number of values, and a name that appears twice. The first two rows show that equal
  // specs are still accepted, with and without values.
  const Case cases[] = {
      {"+Count", "+Count", true},
      {"+Gender=f+Suffix=ung,3", "+Gender=f+Suffix=ung,3", true},
      {"+Count", "", false},
      {"+A+B", "+B+A", false},
      {"+Gender=f", "+Gender=F", false},
      {"+Suffix=ung,3", "+Suffix=ung", false},
      {"+Count", "+Count+Count", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    CEntryInfoHandle first = HouseReading("Haus");
    // A different translation from the first reading's, so a true answer also confirms that the
    // extra text is left out of the comparison.
    CEntryInfoHandle second = HouseReading("Heim");
    first.FeatureSpecsRef() = CFeatureSpecSet(CRefString(c.first));
    second.FeatureSpecsRef() = CFeatureSpecSet(CRefString(c.second));
    EXPECT_EQ(CTransInfoHandle::MakesSameWholeReading(first, second, kLanguageGerman), c.same);
    EXPECT_EQ(CTransInfoHandle::MakesSameWholeReading(second, first, kLanguageGerman), c.same);
    // Only a true answer promises equal results, so the unequal rows end here without building any
    // sides.
    if (!c.same) continue;
    // What the assignment makes from either is then the same reading.
    CTransInfoHandle fromFirst;
    fromFirst.AssignFrom(CRefString(), first, 1, kLanguageGerman);
    CTransInfoHandle fromSecond;
    fromSecond.AssignFrom(CRefString(), second, 1, kLanguageGerman);
    EXPECT_EQ(Text(fromFirst.GetFeatureSpecs().Format()),
              Text(fromSecond.GetFeatureSpecs().Format()));
  }
  // A value's type counts even where the stored members and the texts
  // agree: an integer 1 and a flag 1 are different values.
  CEntryInfoHandle number = HouseReading("Haus");
  CEntryInfoHandle flag = HouseReading("Heim");
  CTaggedValue flagValue;
  flagValue.SetFlag(1);
  CTaggedValueArray one;
  one.Append(CTaggedValue(1));
  number.FeatureSpecsRef().Append(CFeatureSpec(CRefString("A"), one));
  CTaggedValueArray oneFlag;
  oneFlag.Append(flagValue);
  flag.FeatureSpecsRef().Append(CFeatureSpec(CRefString("A"), oneFlag));
  // Makes sure the two specs really read alike as text. Otherwise the false below could come from
  // a difference in the text rather than from the type of the value.
  ASSERT_EQ(Text(number.GetFeatureSpecs().Format()), Text(flag.GetFeatureSpecs().Format()));
  EXPECT_FALSE(CTransInfoHandle::MakesSameWholeReading(number, flag, kLanguageGerman));
}

TEST(ReadingBodiesTest, AFeatureVectorWithoutABodyDiffersFromAnAllZeroOne) {
  CEntryInfoHandle first = HouseReading("Haus");
  CEntryInfoHandle second = HouseReading("Heim");
  first.FeaturesRef() = CFeatureVector();
  second.FeaturesRef() = CFeatureVector();
  // Writing a zero still gives the vector a body. Both vectors now hold nothing but zeros, yet
  // only one of them is null, which the two ASSERT lines confirm before the comparison.
  second.FeaturesRef().SetByte(1, 0);
  ASSERT_TRUE(first.GetFeatures().IsNull());
  ASSERT_FALSE(second.GetFeatures().IsNull());
  // The readings made from them differ in what they report.
  ASSERT_NE(WholeReadingOf(first, kLanguageGerman), WholeReadingOf(second, kLanguageGerman));
  EXPECT_FALSE(CTransInfoHandle::MakesSameWholeReading(first, second, kLanguageGerman));
}

TEST(ReadingBodiesTest, EnglishFormsOfBeAreTheSameOnlyForTheSameMatchedForm) {
  CEntryInfoHandle were = EntryReading("be", "sein", kPosVerb);
  were.EntryTextRef() = CRefString("be");
  were.CodedTextsRef().Append(CCodedText{0, 1, 2, CRefString("were")});
  CEntryInfoHandle was = EntryReading("be", "sein", kPosVerb);
  was.EntryTextRef() = CRefString("be");
  was.CodedTextsRef().Append(CCodedText{0, 1, 2, CRefString("was")});
  // Text, entry text and category are the same in both; only the matched form differs. The English
  // sides come out different, so the comparison has to look at that form as well.
  ASSERT_NE(WholeReadingOf(were, kLanguageEnglish), WholeReadingOf(was, kLanguageEnglish));
  EXPECT_FALSE(CTransInfoHandle::MakesSameWholeReading(were, was, kLanguageEnglish));
  // Other languages do not read the matched forms.
  EXPECT_TRUE(CTransInfoHandle::MakesSameWholeReading(were, was, kLanguageGerman));
  EXPECT_EQ(WholeReadingOf(were, kLanguageGerman), WholeReadingOf(was, kLanguageGerman));

  CEntryInfoHandle wereAgain = were;
  // Asking for the reference splits the shared body, and 2 is the mark it already had. The true
  // answer below must therefore come from comparing members, not from finding the same body.
  wereAgain.MarkRef() = 2;  // a private copy with the same members
  EXPECT_TRUE(CTransInfoHandle::MakesSameWholeReading(were, wereAgain, kLanguageEnglish));
}

TEST(ReadingBodiesTest, AReadingMadeFromAnotherIsWhatAssigningItToAnEmptyOneMakes) {
  CEntryInfoHandle verb = EntryReading("is", "sein", kPosVerb);
  verb.EntryTextRef() = CRefString("be");
  CEntryInfoHandle recognised = EntryReading("be", "sein", kPosVerb);
  recognised.CodedTextsRef().Append(CCodedText{0, 1, 2, CRefString("were")});
  // The five readings cover a noun, a noun with an umlaut, a verb known by its surface, a verb
  // known by its matched form and a reading without a body. With two flags and three languages
  // that makes 30 combinations.
  const CEntryInfoHandle readings[] = {HouseReading("Haus"),
                                       EntryReading("H\xE4user", "house", kPosNoun), verb,
                                       recognised, CEntryInfoHandle()};
  const int32_t languages[] = {kLanguageEnglish, kLanguageGerman, kLanguageFrench};
  for (const CEntryInfoHandle& reading : readings) {
    for (const uint8_t flag : {uint8_t{0}, uint8_t{1}}) {
      for (const int32_t language : languages) {
        CTransInfoHandle assigned;
        assigned.AssignFrom(CRefString(), reading, flag, language);
        const CTransInfoHandle made = CTransInfoHandle::MadeFrom(reading, flag, language);
        // Holds for the reading without a body too: making a side from it still gives a body, only
        // an empty one.
        ASSERT_FALSE(made.IsNull());
        EXPECT_EQ(made.GetStatus(), 0);
        EXPECT_EQ(ArchiveOf(made), ArchiveOf(assigned))
            << Text(reading.GetText()) << " flag " << int{flag} << " language " << language;
        // The new side is the sole holder of its body, so it can be changed without a split and
        // has no tie to the reading it came from.
        EXPECT_EQ(made.GetBody()->GetRefCount(), 1);
      }
    }
  }
}

TEST(ReadingBodiesTest, AReadingThatCannotBeMadeHasNoBodyAndTheFailedStatus) {
  const CEntryInfoHandle entry = HouseReading("Haus");
  // Armed once the entry exists, so the failure strikes the body of the new side.
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  const CTransInfoHandle made = CTransInfoHandle::MadeFrom(entry, 1, kLanguageEnglish);
  EXPECT_TRUE(made.IsNull());
  EXPECT_EQ(made.GetStatus(), kStatusOutOfMemory);
  // The failed attempt must not leave a share of the source behind; its count is 1 as before.
  EXPECT_EQ(entry.GetBody()->GetRefCount(), 1);
}

TEST(ReadingBodiesTest, AssignFromAnEmptyReadingGivesAnEmptyReading) {
  CTransInfoHandle side;
  // Fills the side first, so the checks below show that the old text, category, features and slot
  // are cleared and not just blank from the start.
  side.SetLiteral(CRefString("Haus"), kPosNoun, 0, kLanguageGerman);
  // The source is a handle without a body. The side keeps a body all the same, and the language
  // passed in is still set.
  side.AssignFrom(CRefString(), CTransInfoHandle(), 1, kLanguageEnglish);
  EXPECT_FALSE(side.IsNull());
  EXPECT_TRUE(side.GetText().IsEmpty());
  EXPECT_EQ(side.GetCategory(), 0);
  EXPECT_TRUE(side.GetFeatures().IsEmpty());
  EXPECT_TRUE(side.GetSlotTable().GetSlot(0).GetText().IsEmpty());
  EXPECT_EQ(side.GetLanguage(), kLanguageEnglish);
}

TEST(ReadingBodiesTest, LiteralReadingsStartWithTheirLanguagesFormBits) {
  struct Case {
    int32_t language;
    uint8_t featureBytes[9];    // bytes 0 to 8 of the main vector
    uint8_t agreementBytes[5];  // bytes 0 to 4
    uint8_t personByte1;
  };
  // The first language starts with 3 in byte 1, the others up to 1005 with 15, and 1002 repeats
  // its 15 through byte 8 of the main vector and byte 4 of the agreement vector. Person byte 1 is
  // 36 for all six. For 998 and 999 nothing is set in any of the three vectors.
  const Case cases[] = {
      {1000, {0, 3, 0, 0, 0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, 36},
      {1001, {0, 15, 0, 0, 0, 0, 0, 0, 0}, {0, 15, 0, 0, 0}, 36},
      {1002, {0, 15, 15, 15, 15, 15, 15, 15, 15}, {0, 15, 15, 15, 15}, 36},
      {1003, {0, 15, 0, 0, 0, 0, 0, 0, 0}, {0, 15, 0, 0, 0}, 36},
      {1004, {0, 15, 0, 0, 0, 0, 0, 0, 0}, {0, 15, 0, 0, 0}, 36},
      {1005, {0, 15, 0, 0, 0, 0, 0, 0, 0}, {0, 15, 0, 0, 0}, 36},
      {998, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
      {999, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    CTransInfoHandle side;
    side.SetLiteral(CRefString("X-17"), kPosAdjective, 0, c.language);
    EXPECT_EQ(Text(side.GetText()), "X-17") << c.language;
    EXPECT_EQ(Text(side.GetEntryText()), "X-17") << c.language;
    // SetLiteral is given no mark; 255 is what it puts there itself, whatever the language.
    EXPECT_EQ(side.GetMark(), 255) << c.language;
    EXPECT_EQ(side.GetCategory(), kPosAdjective) << c.language;
    EXPECT_EQ(side.GetLanguage(), c.language);
    EXPECT_EQ(Text(side.GetSlotTable().GetSlot(0).GetText()), "X-17") << c.language;
    const CFeatureVector features = side.GetFeatures();
    for (uint32_t pos = 0; pos < 9; ++pos)
      EXPECT_EQ(features.GetByte(pos), c.featureBytes[pos]) << c.language << " byte " << pos;
    // One byte past the table: even for 1002, which fills bytes 1 to 8, the bits have to stop
    // there.
    EXPECT_EQ(features.GetByte(9), 0) << c.language;
    const CFeatureVector agreement = side.GetAgreementFeatures();
    for (uint32_t pos = 0; pos < 5; ++pos)
      EXPECT_EQ(agreement.GetByte(pos), c.agreementBytes[pos]) << c.language << " byte " << pos;
    EXPECT_EQ(side.GetPersonFeatures().GetByte(1), c.personByte1) << c.language;
  }
}

TEST(ReadingBodiesTest, LiteralLeavesTheVectorsAsTheyWereForAnUnknownLanguage) {
  CTransInfoHandle side;
  // A bit set beforehand shows that 998 leads to no write at all. A side that is used again for
  // such a language keeps its old 0x40 instead of being cleared.
  side.FeaturesRef().SetByte(1, 0x40);
  side.SetLiteral(CRefString("x"), kPosNoun, 0, 998);
  EXPECT_EQ(side.GetFeatures().GetByte(1), 0x40);
  EXPECT_TRUE(side.GetAgreementFeatures().IsEmpty());
  EXPECT_TRUE(side.GetPersonFeatures().IsEmpty());
}

TEST(ReadingBodiesTest, LiteralNounsMayBeProperAndLoseTheirLiteralValues) {
  // Bit 20, which is 0x100000. The first check compares the whole mask with it, so no other
  // attribute may be set along with it.
  constexpr uint32_t kProper = 1u << 20;
  CTransInfoHandle noun;
  // The specs are set before the literal because SetLiteral works on what is already there. Of
  // "Literal=a,b" the name stays and both values go, while "Other=c" keeps its value.
  noun.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Literal=a,b+Other=c"));
  noun.SetLiteral(CRefString("NATO"), kPosNoun, 1, kLanguageEnglish);
  EXPECT_EQ(noun.GetAttributes().GetMask(), kProper);
  const CFeatureSpecSet specs = noun.GetFeatureSpecs();
  EXPECT_TRUE(specs.Contains(CRefString("Literal")));
  EXPECT_EQ(specs.FindValues(CRefString("Literal")).GetCount(), 0u);
  EXPECT_EQ(specs.FindValues(CRefString("Other")).GetCount(), 1u);

  CTransInfoHandle plainNoun;
  plainNoun.SetLiteral(CRefString("nato"), kPosNoun, 0, kLanguageEnglish);
  EXPECT_EQ(plainNoun.GetAttributes().GetMask(), 0u);

  // The flag and the feature spec only mean something for nouns.
  CTransInfoHandle verb;
  verb.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Literal=a"));
  // The flag is 1 here as well, but for a verb it sets no attribute, and the value of Literal
  // survives.
  verb.SetLiteral(CRefString("go"), kPosVerb, 1, kLanguageEnglish);
  EXPECT_EQ(verb.GetAttributes().GetMask(), 0u);
  EXPECT_EQ(verb.GetFeatureSpecs().FindValues(CRefString("Literal")).GetCount(), 1u);
}

TEST(ReadingBodiesTest, EntryTextIsAddedToAStringList) {
  CTransInfoHandle side;
  side.SetLiteral(CRefString("Haus"), kPosNoun, 0, kLanguageGerman);
  // A list made with true refuses a text it already has, so two additions leave one entry. The
  // list made with false below keeps both.
  CStringList unique(true);
  side.AddEntryTextTo(unique);
  side.AddEntryTextTo(unique);
  ASSERT_EQ(unique.GetCount(), 1u);
  EXPECT_EQ(Text(unique.GetAt(0)), "Haus");

  CStringList all(false);
  side.AddEntryTextTo(all);
  side.AddEntryTextTo(all);
  EXPECT_EQ(all.GetCount(), 2u);

  // Neither an empty reading nor a plain one adds anything.
  CTransInfoHandle().AddEntryTextTo(all);
  CWordInfoHandle plain;
  plain.EntryTextRef() = CRefString("word");
  // The plain reading does have an entry text, "word", but adds nothing, so the count stays at the
  // 2 left by the pairing side.
  plain.AddEntryTextTo(all);
  EXPECT_EQ(all.GetCount(), 2u);
}

TEST(ReadingBodiesTest, FormNamesAreThoseOfTheMainForms) {
  CTransInfoHandle side;
  EXPECT_TRUE(side.GetFormNames().IsEmpty());
  side.SetLiteral(CRefString("house"), kPosNoun, 0, kLanguageEnglish);
  EXPECT_EQ(Text(side.GetFormNames()), "Singular, Plural");
  // The byte is overwritten, not added to: 0x3 becomes 0x4 and Plural disappears from the names.
  // They follow the current bits and are not fixed when the literal is set.
  side.FeaturesRef().SetByte(1, 0x4);
  EXPECT_EQ(Text(side.GetFormNames()), "Singular, Possessive");
}

}  // namespace reading_bodies_test
