/*
 * Checks how a source/target pair of readings behaves as a translation element, how its target
 * text is looked up in a lexicon, and how the counted analyser reference manages ownership. The
 * plain pair tests address a side through an object path and compare what is read, changed or
 * shared between the two handles. The look-up tests fill a fake analyser with readings, resolve
 * the target against it, then check both the outcome and the look-ups the fake recorded. Armed
 * allocation failures are state outside the fixtures, so they are disarmed after each test that
 * uses these fixtures. The look-up fixtures hold one analyser at a time, and looping tests call
 * SetUp again for a new one.
 */
#include "model/elements/TransElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeWordAnalyser.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/ReadingOp.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace trans_element_test {

class TransElementTest : public ::testing::Test {
 protected:
  // Arm is a static call, so a failure left armed would outlive the fixture object and could hit
  // an unrelated later test. Both counters are set to 0 even for tests that never armed one.
  void TearDown() override {
    CAllocationFailures::Arm(kElementAllocations, 0);
    CAllocationFailures::Arm(kReadingBodyAllocations, 0);
  }
};

// A literal reading of the text: text and entry text, the part of speech
// and the language.
CTransInfoHandle Literal(const char* text, uint8_t category, int32_t language) {
  CTransInfoHandle reading;
  reading.SetLiteral(text, category, 0, language);
  return reading;
}

// Sets the side alone; the other members keep what the default constructor of the path gives them.
CObjectPath PathTo(int32_t side) {
  CObjectPath path;
  path.side = side;
  return path;
}

// The value is left empty because the category itself travels as the second argument of the
// operation.
CReadingOp CategoryTest(uint8_t category) {
  return CReadingOp(ReadingOpCategory, category, CTaggedValue());
}

// --- The pair as an element ---

TEST_F(TransElementTest, PairAnswersAsOneAlternativeWithoutPositions) {
  const CPair pair(Literal("casa", kPosNoun, kLanguageSpanish),
                   Literal("house", kPosNoun, kLanguageEnglish));
  EXPECT_EQ(pair.GetKind(), kElementKindPair);
  EXPECT_FALSE(pair.IsCompound());
  EXPECT_EQ(pair.GetPositionCount(), 0);
  EXPECT_EQ(pair.GetAlternativeCount(CObjectPath()), 1);
  EXPECT_EQ(Text(pair.GetText()), "");
  EXPECT_EQ(Text(pair.GetCompoundPrefix()), "");
}

TEST_F(TransElementTest, FormatPrintsBothSidesAndNullForAnEmptySide) {
  const CPair full(Literal("casa", kPosNoun, kLanguageSpanish),
                   Literal("house", kPosNoun, kLanguageEnglish));
  EXPECT_EQ(Text(full.Format()), "(casa, house)");
  // A default-constructed handle has no reading, and that is what prints as NULL. The check on
  // CPair() below shows that a default pair has both sides in this state.
  const CPair noTarget(Literal("casa", kPosNoun, kLanguageSpanish), CTransInfoHandle());
  EXPECT_EQ(Text(noTarget.Format()), "(casa, NULL)");
  EXPECT_EQ(Text(CPair().Format()), "(NULL, NULL)");
}

TEST_F(TransElementTest, AnyNonZeroSideReachesTheTargetForTheReadsAndTests) {
  const CPair pair(Literal("correr", kPosVerb, kLanguageSpanish),
                   Literal("run", kPosNoun, kLanguageEnglish));
  struct Case {
    int32_t side;
    uint8_t expected;
  };
  // Source and target have different categories, so each answer tells which side was reached. Side
  // 0 gives the verb of "correr"; 1, 2 and -1 all give the noun of "run". A check for side == 1 in
  // these reads would break the last two cases.
  for (const Case& c :
       {Case{0, kPosVerb}, Case{1, kPosNoun}, Case{2, kPosNoun}, Case{-1, kPosNoun}}) {
    SCOPED_TRACE(c.side);
    const CObjectPath path = PathTo(c.side);
    EXPECT_EQ(pair.GetCategory(path), c.expected);
    EXPECT_TRUE(pair.TestOp(path, CategoryTest(c.expected)));
    EXPECT_TRUE(pair.TestOpEx(path, CategoryTest(c.expected)));
    EXPECT_EQ(pair.GetSideHandle(path).GetCategory(), c.expected);
  }
}

// The counterpart of the reads above: here side 2 falls back to the source instead of reaching the
// target. The two rules differ on purpose in the expectations, so merging them into one side test
// would fail one of the tests.
TEST_F(TransElementTest, FormNamesEntryTextsAndFeatureVectorsTakeTheTargetOnlyForSideOne) {
  const CFeatureVector main(0x11);
  // Each vector carries its own value in a different place, so a mix-up between the three shows.
  // Below, 0x11 is read from byte 0 of the main features, 0x22 from byte 1 of the agreement
  // features and 0x33 from byte 9 of the person features.
  const CFeatureVector agreement(0, 0x22, 0);
  const CFeatureVector person(0, 0, 0x33);
  for (const int32_t side : {0, 1, 2}) {
    SCOPED_TRACE(side);
    // Built anew for each side, since SetFeatureVectors changes the pair and the previous round
    // would otherwise show up in the comparison.
    CPair fresh(Literal("correr", kPosVerb, kLanguageSpanish),
                Literal("run", kPosVerb, kLanguageEnglish));
    // Copies by value, taken before the change, so that the side not addressed can be compared
    // with its earlier state.
    const CFeatureVector sourceBefore = fresh.GetSource().GetFeatures();
    const CFeatureVector targetBefore = fresh.GetTarget().GetFeatures();
    fresh.SetFeatureVectors(PathTo(side), main, agreement, person);
    const CTransInfoHandle& changed = side == 1 ? fresh.GetTarget() : fresh.GetSource();
    const CTransInfoHandle& untouched = side == 1 ? fresh.GetSource() : fresh.GetTarget();
    EXPECT_EQ(changed.GetFeatures().GetByte(0), 0x11);
    EXPECT_EQ(changed.GetAgreementFeatures().GetByte(1), 0x22);
    EXPECT_EQ(changed.GetPersonFeatures().GetByte(9), 0x33);
    EXPECT_TRUE(untouched.GetFeatures().IsEqual(side == 1 ? sourceBefore : targetBefore));

    CStringList list(false);
    fresh.AddEntryTextTo(PathTo(side), list);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Text(list.GetAt(0)), side == 1 ? "run" : "correr");
    EXPECT_EQ(Text(fresh.GetFormNames(PathTo(side))), Text(changed.GetFormNames()));
  }
}

TEST_F(TransElementTest, SlotValuesAreReadAndWrittenOnTheAddressedSide) {
  CPair pair(Literal("casa", kPosNoun, kLanguageSpanish),
             Literal("house", kPosNoun, kLanguageEnglish));
  // The same slot number gets a text on the target and a number on the source. If both writes
  // landed on one side, the second would replace the first and one of the reads below would fail.
  pair.SetSlotValue(PathTo(1), 40, CTaggedValue(CRefString("behind")));
  pair.SetSlotValue(PathTo(0), 40, CTaggedValue(7));
  EXPECT_EQ(Text(pair.GetSlotValue(PathTo(1), 40).GetText()), "behind");
  EXPECT_EQ(pair.GetSlotValue(PathTo(0), 40).GetNumber(), 7);
  EXPECT_EQ(Text(pair.GetTarget().GetSlotTable().GetSlot(40).GetText()), "behind");
}

TEST_F(TransElementTest, SettingASlotUnsharesTheReadingFromItsOtherHolders) {
  const CTransInfoHandle target = Literal("house", kPosNoun, kLanguageEnglish);
  CPair pair(Literal("casa", kPosNoun, kLanguageSpanish), target);
  // Before any write, the pair and the outside handle point to the very same body. This has to
  // hold first, or the inequality after the write would prove nothing about unsharing.
  EXPECT_EQ(pair.GetTarget().GetBody(), target.GetBody());
  pair.SetSlotValue(PathTo(1), 40, CTaggedValue(CRefString("behind")));
  EXPECT_NE(pair.GetTarget().GetBody(), target.GetBody());
  // The outside handle must not see the write: its slot 40 is still of the empty type, although
  // the pair's target now holds "behind" there.
  EXPECT_EQ(target.GetSlotTable().GetSlot(40).GetType(), CTaggedValue::kTypeEmpty);
}

TEST_F(TransElementTest, FeatureValueIsTheFirstValueOfTheNamedSpec) {
  CTransInfoHandle source = Literal("casa", kPosNoun, kLanguageSpanish);
  // Gender lists two values, f and m, and the read gives "f", the first. The target has no such
  // spec, so the same question there yields an empty value, not an error.
  source.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Gender=f,m+Other=1"));
  const CPair pair(source, Literal("house", kPosNoun, kLanguageEnglish));
  EXPECT_EQ(Text(pair.GetFeatureValue(PathTo(0), 99, "Gender").GetText()), "f");
  EXPECT_EQ(pair.GetFeatureValue(PathTo(1), 0, "Gender").GetType(), CTaggedValue::kTypeEmpty);
}

TEST_F(TransElementTest, ApplyOpChangesTheAddressedSideAndTellsWhenNoFormIsLeft) {
  // English nouns in the singular only.
  CTransInfoHandle source = Literal("Paris", kPosNoun, kLanguageEnglish);
  source.FeaturesRef().SetByte(1, 0x1);
  // Source, target and both sides of the pair come from one reading, so the operation below must
  // separate the target before it changes it. Otherwise the singular would vanish from the other
  // holders too.
  CTransInfoHandle target = source;
  CPair pair(source, target);
  const CReadingOp removeSingular(ReadingOpForm, kPosNoun, CTaggedValue(kFormSingular));
  // The singular is the one form this noun has, so removing it leaves none, and true is the answer
  // for that outcome. It is not a plain sign of success.
  EXPECT_TRUE(pair.ApplyOp(PathTo(1), removeSingular));
  EXPECT_FALSE(pair.GetTarget().GetFeatures().HasForm(kPosNoun, kFormSingular, kLanguageEnglish));
  EXPECT_TRUE(pair.GetSource().GetFeatures().HasForm(kPosNoun, kFormSingular, kLanguageEnglish));
  // The handles the pair was built from keep their forms.
  EXPECT_TRUE(target.GetFeatures().HasForm(kPosNoun, kFormSingular, kLanguageEnglish));
}

TEST_F(TransElementTest, CloneSharesTheReadingsAndCopiesTheStatus) {
  CPair pair(Literal("casa", kPosNoun, kLanguageSpanish),
             Literal("house", kPosNoun, kLanguageEnglish));
  pair.SetStatus(kStatusOutOfMemory);
  // The clone comes back through the base type with a reference count of 0, as checked below. No
  // reference holds it, so the test deletes it by hand at the end.
  CTransElement* clone = pair.Clone();
  ASSERT_NE(clone, nullptr);
  const CPair* copy = static_cast<const CPair*>(clone);
  EXPECT_EQ(copy->GetSource().GetBody(), pair.GetSource().GetBody());
  EXPECT_EQ(copy->GetTarget().GetBody(), pair.GetTarget().GetBody());
  EXPECT_EQ(copy->GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(copy->GetRefCount(), 0);
  delete clone;
}

TEST_F(TransElementTest, CloneAnswersNullWhenMemoryRunsOut) {
  const CPair pair(Literal("casa", kPosNoun, kLanguageSpanish), CTransInfoHandle());
  // Armed after the pair is built, so that the element allocation that fails is the one made by
  // Clone. The caller gets a null pointer and has to test for it.
  CAllocationFailures::Arm(kElementAllocations, 1);
  EXPECT_EQ(pair.Clone(), nullptr);
}

TEST_F(TransElementTest, SwapSidesTradesBodiesAndStatuses) {
  CTransInfoHandle failed;
  // The failure is armed for the first body allocation and used up by TextRef. The source reading
  // is made afterwards, so that it still gets a body; with the order turned round, the source
  // would be the one to fail.
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  failed.TextRef();  // no body can be made: status 3000
  ASSERT_EQ(failed.GetStatus(), kStatusOutOfMemory);
  const CTransInfoHandle source = Literal("casa", kPosNoun, kLanguageSpanish);
  CPair pair(source, failed);
  pair.SwapSides();
  // Body and status must move together. The source starts with a body and status 0, the failed
  // handle with no body and an out-of-memory status; after the swap each combination is found
  // whole on the other side.
  EXPECT_EQ(pair.GetTarget().GetBody(), source.GetBody());
  EXPECT_EQ(pair.GetTarget().GetStatus(), 0);
  EXPECT_TRUE(pair.GetSource().IsNull());
  EXPECT_EQ(pair.GetSource().GetStatus(), kStatusOutOfMemory);
}

TEST_F(TransElementTest, SetLiteralMakesBothSidesAndAnEmptyTargetTakesTheSourceText) {
  CPair pair;
  // The empty target text is replaced by the source text, while the target still gets its own
  // language. "Madrid" therefore stands on both sides, Spanish in one and English in the other.
  pair.SetLiteral("Madrid", kPosNoun, 1, "", kLanguageSpanish, kLanguageEnglish);
  EXPECT_EQ(Text(pair.GetSource().GetText()), "Madrid");
  EXPECT_EQ(Text(pair.GetTarget().GetText()), "Madrid");
  EXPECT_EQ(pair.GetSource().GetLanguage(), kLanguageSpanish);
  EXPECT_EQ(pair.GetTarget().GetLanguage(), kLanguageEnglish);
  EXPECT_EQ(pair.GetTarget().GetCategory(), kPosNoun);

  // Called on the pair that was filled just before: the new literal replaces the old one, and a
  // target text that is given is used as it is.
  pair.SetLiteral("casa", kPosNoun, 0, "house", kLanguageSpanish, kLanguageEnglish);
  EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), "house");
}

TEST_F(TransElementTest, AppendCompoundOnAPairReportsAndChangesNothing) {
  CPair pair(Literal("casa", kPosNoun, kLanguageSpanish),
             Literal("house", kPosNoun, kLanguageEnglish));
  // Has to exist before the call, to catch its message. The comparison with a vector of one string
  // also means that building the word reports nothing.
  CRecordingMessageHook hook;
  CTransWord word;
  word.SetSinglePair("a", kPosNoun, 0, "b", kLanguageSpanish, kLanguageEnglish);
  pair.AppendCompound(word);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"AppendCompound called on base class!"});
  EXPECT_EQ(Text(pair.Format()), "(casa, house)");
}

// --- Looking the target up ---

class ResolveTargetTest : public TransElementTest {
 protected:
  // Also called by hand inside tests that loop over cases. Each call gives an analyser without
  // entries or recorded look-ups, and assigning ref_ drops the reference to the previous one, so
  // analyser_ must be set again with it.
  void SetUp() override {
    analyser_ = new CFakeWordAnalyser(kLanguageGerman);
    ref_ = CWordAnalyserRef(analyser_);
  }

  // A pairing of a source reading with a target whose entry text is `text`.
  static CPair Pairing(const char* text, uint8_t category = kPosNoun,
                       const char* sourceText = "source") {
    // The text starts as "old" while the entry text is the one to resolve. A test can thus tell
    // whether ResolveTarget wrote the text: it is either still "old" or the whole dictionary text.
    CTransInfoHandle target = Literal("old", category, kLanguageGerman);
    target.EntryTextRef() = text;
    return CPair(Literal(sourceText, category, kLanguageEnglish), target);
  }

  // Keeps the order of the calls and any repeats, so the expectations fix how often the analyser
  // is asked as well as for what.
  std::vector<std::string> LookedUp() const {
    std::vector<std::string> texts;
    for (const auto& lookup : analyser_->lookups) texts.push_back(lookup.text);
    return texts;
  }

  // Gives the text alone. Where it matters whether a slot was written at all, the tests look at
  // GetType of the slot instead.
  static std::string Slot(const CPair& pair, int32_t slot) {
    return Text(pair.GetTarget().GetSlotTable().GetSlot(slot).GetText());
  }

  CFakeWordAnalyser* analyser_ = nullptr;  // owned by ref_
  CWordAnalyserRef ref_;
};

TEST_F(ResolveTargetTest, SplitsTheTargetTextAroundTheHead) {
  struct Case {
    const char* text;
    const char* head;
    const char* before;
    const char* after;
    bool marked;
  };
  // A star at the end of a word marks the head: "A B* C" gives head B, A before it and C after it.
  // Without a mark the first word is the head, so "A B C D" leaves "B C D" behind it. A star
  // inside a word is no mark: it is dropped before the hyphen in "A*-B" but kept in "A*B C".
  // Blanks at either end do not reach the slots.
  const Case cases[] = {
      {"A B* C", "B", "A", "C", true},
      {"A B", "A", "", "B", false},
      {"A*-B", "A-B", "", "", false},
      {"A*B C", "A*B", "", "C", false},
      {"A B*", "B", "A", "", true},
      {"  A B C*  ", "C", "A B", "", true},
      {"A B C D", "A", "", "B C D", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    analyser_->Add(c.head, LexiconReading(c.head, kPosNoun));
    CPair pair = Pairing(c.text);
    pair.ResolveTarget(ref_);
    EXPECT_EQ(LookedUp(), std::vector<std::string>{c.head});
    EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), c.head);
    EXPECT_EQ(Slot(pair, kSlotPrecedingWords), c.before);
    EXPECT_EQ(Slot(pair, kSlotTrailingWords), c.after);
    // The slot records that a mark chose the head, so "A B" and "A*B C" read as 0 here.
    EXPECT_EQ(pair.GetTarget().GetSlotTable().GetSlot(kSlotModal2).GetNumber(),
              c.marked ? 1 : 0);
    // The reading keeps the whole dictionary text as its text.
    EXPECT_EQ(Text(pair.GetTarget().GetText()), c.text);
  }
}

TEST_F(ResolveTargetTest, AFirstMarkedWordIsTheHeadOnlyWhenTheLexiconKnowsItInThatCategory) {
  // Known as a noun: the first marked word wins.
  analyser_->Add("A", LexiconReading("A", kPosNoun));
  CPair known = Pairing("A* B* C");
  known.ResolveTarget(ref_);
  // "A" is asked for twice: once to find out whether the first marked word is known as a noun, and
  // once more as the head itself.
  EXPECT_EQ(LookedUp(), (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(Text(known.GetTarget().GetEntryText()), "A");
  EXPECT_EQ(Slot(known, kSlotPrecedingWords), "");
  // The marks of later words are not removed; the second star stays in the trailing text as "B*
  // C".
  EXPECT_EQ(Slot(known, kSlotTrailingWords), "B* C");

  // Known only as a verb: the last marked word is the head, the first one
  // stays in front of it with its mark.
  SetUp();
  analyser_->Add("A", LexiconReading("A", kPosVerb));
  analyser_->Add("B", LexiconReading("B", kPosNoun));
  CPair other = Pairing("A* B* C");
  other.ResolveTarget(ref_);
  // The first request finds "A" as a verb only, which does not fit the noun wanted, so "B" becomes
  // the head and is looked up next.
  EXPECT_EQ(LookedUp(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Text(other.GetTarget().GetEntryText()), "B");
  EXPECT_EQ(Slot(other, kSlotPrecedingWords), "A*");
  EXPECT_EQ(Slot(other, kSlotTrailingWords), "C");
}

TEST_F(ResolveTargetTest, AnUnknownHeadOnlyGetsTheMarkOfTheEndingRules) {
  // A number set by the test, so that the mark found on the target below can come from nowhere but
  // the ending rules.
  analyser_->endingCode = 17;
  CPair pair = Pairing("Haus");
  // A copy of all slots before the call. An unknown head must leave each of them as it was, since
  // no reading was found to take over.
  const CSlotTable before = pair.GetTarget().GetSlotTable();
  pair.ResolveTarget(ref_);
  EXPECT_EQ(LookedUp(), std::vector<std::string>{"Haus"});
  ASSERT_EQ(analyser_->endingRequests.size(), 1u);
  EXPECT_EQ(analyser_->endingRequests[0].text, "Haus");
  EXPECT_EQ(analyser_->endingRequests[0].category, kPosNoun);
  EXPECT_EQ(analyser_->endingRequests[0].genderRequest, 0);
  EXPECT_EQ(pair.GetTarget().GetMark(), 17);
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    EXPECT_TRUE(pair.GetTarget().GetSlotTable().GetSlot(slot).Equals(before.GetSlot(slot)));
  }
  // Unlike a head that is found, an unknown one does not get the dictionary text as its text, so
  // "old" is still there.
  EXPECT_EQ(Text(pair.GetTarget().GetText()), "old");
}

TEST_F(ResolveTargetTest, AnEmptyAnalyserFindsNothing) {
  CPair pair = Pairing("Haus");
  // Set to a value beforehand, so that the check can see the mark being overwritten with
  // kNoEndingCode and not merely left alone.
  pair.TargetRef().MarkRef() = 3;
  pair.ResolveTarget(CWordAnalyserRef());
  EXPECT_EQ(pair.GetTarget().GetMark(), CWordAnalyserRef::kNoEndingCode);
  EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), "Haus");
}

TEST_F(ResolveTargetTest, TheLookupWordCarriesBothLanguagesAndTheNonHeadwordFlag) {
  CPair pair = Pairing("Haus");
  // The flag is set on the source reading, yet it is carried by the word looked up for the target.
  // That word has the target's German as its language and the source's English as the other one.
  pair.SourceRef().FeatureSpecsRef() = CFeatureSpecSet(CRefString("+NonHeadwordInTrans"));
  pair.ResolveTarget(ref_);
  ASSERT_EQ(analyser_->lookups.size(), 1u);
  EXPECT_EQ(analyser_->lookups[0].nonHeadword, 1);
  EXPECT_EQ(analyser_->lookups[0].wordLanguage, kLanguageGerman);
  EXPECT_EQ(analyser_->lookups[0].wordOtherLanguage, kLanguageEnglish);

  SetUp();
  CPair plain = Pairing("Haus");
  plain.ResolveTarget(ref_);
  EXPECT_EQ(analyser_->lookups[0].nonHeadword, 0);
}

TEST_F(ResolveTargetTest, TheReadingThatTranslatesBackToTheSourceIsPreferred) {
  // Both readings are nouns, so the category cannot decide. The source text is "bank", which
  // matches the second reading's translation; taking the first one filed would give "Sitzbank".
  analyser_->Add("Bank", LexiconReading("Sitzbank", kPosNoun, "bench"));
  analyser_->Add("Bank", LexiconReading("Geldinstitut", kPosNoun, "bank"));
  CPair pair = Pairing("Bank", kPosNoun, "bank");
  pair.ResolveTarget(ref_);
  EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), "Geldinstitut");
  EXPECT_EQ(pair.GetTarget().GetLanguage(), kLanguageGerman);
}

TEST_F(ResolveTargetTest, WithoutABackTranslationTheFirstReadingOfTheCategoryIsTaken) {
  // Neither "walk" nor "running" is the source text "run", so the category decides. The verb is
  // filed first but skipped, because the pair asks for a noun.
  analyser_->Add("laufen", LexiconReading("laufen", kPosVerb, "walk"));
  analyser_->Add("laufen", LexiconReading("Laufen", kPosNoun, "running"));
  CPair pair = Pairing("laufen", kPosNoun, "run");
  pair.ResolveTarget(ref_);
  EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), "Laufen");
  EXPECT_EQ(pair.GetTarget().GetCategory(), kPosNoun);
}

TEST_F(ResolveTargetTest, FoundWithoutAReadingOfTheCategoryLeavesTheReadingButSetsItsText) {
  analyser_->Add("laufen", LexiconReading("laufen", kPosVerb));
  // The head "laufen" is found, but only as a verb, and no verb reading may replace the noun. The
  // entry text stays whole as "laufen sehr", no trailing word is split off, and the text still
  // changes from "old", which an unknown head would not cause.
  CPair pair = Pairing("laufen sehr", kPosNoun);
  pair.ResolveTarget(ref_);
  EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), "laufen sehr");
  EXPECT_EQ(Text(pair.GetTarget().GetText()), "laufen sehr");
  EXPECT_EQ(pair.GetTarget().GetSlotTable().GetSlot(kSlotTrailingWords).GetType(),
            CTaggedValue::kTypeEmpty);
  EXPECT_EQ(pair.GetTarget().GetCategory(), kPosNoun);
}

TEST_F(ResolveTargetTest, TheSourcesTargetPartOfSpeechNameChoosesTheReading) {
  analyser_->Add("gut", LexiconReading("gut", kPosAdjective));
  analyser_->Add("gut", LexiconReading("Gut", kPosNoun));
  struct Case {
    const char* spec;
    uint8_t expected;
  };
  // A name of the table, then one that names nothing (the source's own
  // part of speech stays).
  for (const Case& c : {Case{"+TPofS=Noun", kPosNoun}, Case{"+TPofS=Nothing", kPosAdjective}}) {
    SCOPED_TRACE(c.spec);
    CPair pair = Pairing("gut", kPosAdjective, "good");
    pair.SourceRef().FeatureSpecsRef() = CFeatureSpecSet(CRefString(c.spec));
    pair.ResolveTarget(ref_);
    EXPECT_EQ(pair.GetTarget().GetCategory(), c.expected);
  }
}

// Repeats the look-up set-up with Spanish, where an infinitive can end in "se". Its SetUp replaces
// the inherited one without calling it, which works because it assigns both fields itself.
class ReflexiveResolveTest : public ResolveTargetTest {
 protected:
  void SetUp() override {
    analyser_ = new CFakeWordAnalyser(kLanguageSpanish);
    ref_ = CWordAnalyserRef(analyser_);
  }
  // Both sides are verbs, since the reflexive slot is filled for verbs and left empty for a noun,
  // as a test below checks.
  static CPair VerbPairing(const char* text) {
    CTransInfoHandle target = Literal("old", kPosVerb, kLanguageSpanish);
    target.EntryTextRef() = text;
    return CPair(Literal("wash", kPosVerb, kLanguageEnglish), target);
  }
};

TEST_F(ReflexiveResolveTest, AVerbFoundOnlyWithoutItsReflexiveEndingIsMarkedReflexive) {
  analyser_->Add("lavar", LexiconReading("lavar", kPosVerb));
  CPair pair = VerbPairing("lavarse");
  pair.SourceRef().FeatureSpecsRef() = CFeatureSpecSet(CRefString("+NonHeadwordInTrans"));
  pair.ResolveTarget(ref_);
  // "lavarse" is asked for first and is unknown, then "lavar" is tried with the ending taken off.
  // The text keeps the full form, so the ending is lost from the looked-up word alone.
  ASSERT_EQ(analyser_->lookups.size(), 2u);
  EXPECT_EQ(analyser_->lookups[1].text, "lavar");
  // The second look-up drops the non-headword flag.
  EXPECT_EQ(analyser_->lookups[1].nonHeadword, 0);
  EXPECT_EQ(pair.GetTarget().GetSlotTable().GetSlot(kSlotVerbReflexive).GetNumber(), kValueTrue);
  EXPECT_EQ(Text(pair.GetTarget().GetText()), "lavarse");
}

TEST_F(ReflexiveResolveTest, AVerbFoundDirectlyIsMarkedNotReflexive) {
  analyser_->Add("lavar", LexiconReading("lavar", kPosVerb));
  CPair pair = VerbPairing("lavar");
  pair.ResolveTarget(ref_);
  // The slot is written with an explicit false, not left empty, so later readers can tell a plain
  // verb from a word that was never checked.
  EXPECT_EQ(pair.GetTarget().GetSlotTable().GetSlot(kSlotVerbReflexive).GetNumber(),
            kValueFalse);
}

// A pronominal infinitive that the lexicon knows as written too ("levantarse"
// filed as a headword of its own) is still its plain verb with the reflexive
// pronoun, which the generator conjugates; where the plain form is no verb,
// the word stays as written.
TEST_F(ReflexiveResolveTest, AKnownPronominalInfinitiveIsItsPlainVerbWhereThatIsAVerb) {
  const struct {
    const char* plainCategory;  // "verb", "noun" or "" (unknown)
    int32_t reflexive;
    const char* head;
  } cases[] = {
      {"verb", kValueTrue, "levantar"},
      {"noun", kValueFalse, "levantarse"},
      {"", kValueFalse, "levantarse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plainCategory);
    SetUp();
    analyser_->Add("levantarse", LexiconReading("levantarse", kPosVerb));
    // The third case adds nothing, so "levantar" is unknown there. All three cases file
    // "levantarse" as a verb, which leaves the plain form as the one thing that differs between
    // them.
    if (std::string(c.plainCategory) == "verb") {
      analyser_->Add("levantar", LexiconReading("levantar", kPosVerb));
    } else if (std::string(c.plainCategory) == "noun") {
      analyser_->Add("levantar", LexiconReading("levantar", kPosNoun));
    }
    CPair pair = VerbPairing("levantarse");
    pair.ResolveTarget(ref_);
    EXPECT_EQ(pair.GetTarget().GetSlotTable().GetSlot(kSlotVerbReflexive).GetNumber(),
              c.reflexive);
    EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), c.head);
    EXPECT_EQ(pair.GetTarget().GetCategory(), kPosVerb);
    EXPECT_EQ(Text(pair.GetTarget().GetText()), "levantarse");
  }
}

TEST_F(ReflexiveResolveTest, ANonVerbGetsNoReflexiveSlot) {
  analyser_->Add("casa", LexiconReading("casa", kPosNoun));
  CPair pair(Literal("house", kPosNoun, kLanguageEnglish),
             Literal("old", kPosNoun, kLanguageSpanish));
  pair.TargetRef().EntryTextRef() = "casa";
  pair.ResolveTarget(ref_);
  EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), "casa");
  // For a noun the slot stays of the empty type, which is different from the false that a plain
  // verb receives.
  EXPECT_EQ(pair.GetTarget().GetSlotTable().GetSlot(kSlotVerbReflexive).GetType(),
            CTaggedValue::kTypeEmpty);
}

TEST_F(ReflexiveResolveTest, AReflexiveVerbPrefersTheReadingWithTheReflexiveAttribute) {
  // The two readings differ in their attribute mask alone, 0 and then 128. Taking the first verb
  // would give 0, so the expected 128 shows that the reflexive form "lavarse" steered the choice.
  analyser_->Add("lavar", LexiconReading("lavar", kPosVerb, "", 0));
  analyser_->Add("lavar", LexiconReading("lavar", kPosVerb, "", 128));
  CPair pair = VerbPairing("lavarse");
  pair.ResolveTarget(ref_);
  EXPECT_EQ(pair.GetTarget().GetAttributes().GetMask(), 128u);
}

TEST_F(ResolveTargetTest, AFrenchElidedReflexivePrefixIsWrittenOutInTheText) {
  // Owned by frenchRef, not by the fixture, whose own analyser is German and takes no part here.
  CFakeWordAnalyser* french = new CFakeWordAnalyser(kLanguageFrench);
  const CWordAnalyserRef frenchRef(french);
  french->Add("se appeler", LexiconReading("appeler", kPosVerb));
  CPair pair(Literal("be called", kPosVerb, kLanguageEnglish),
             Literal("old", kPosVerb, kLanguageFrench));
  pair.TargetRef().EntryTextRef() = "s'appeler";
  pair.ResolveTarget(frenchRef);
  // The prefix is written out before the look-up, so "s'appeler" is never asked for itself. A
  // single request also shows that the form with "se" was found directly, without a second try for
  // the bare verb.
  ASSERT_EQ(french->lookups.size(), 1u);
  EXPECT_EQ(french->lookups[0].text, "se appeler");
  EXPECT_EQ(Text(pair.GetTarget().GetText()), "se appeler");
}

TEST_F(ResolveTargetTest, SetTargetEntryTextClearsTheWordsAroundAndResolvesAgain) {
  analyser_->Add("Haus", LexiconReading("Haus", kPosNoun));
  CPair pair = Pairing("A B* C");
  // A leftover from an earlier split. Without clearing, "x" would stay in front of the new word
  // "Haus".
  pair.TargetRef().SlotTableRef().SetSlot(kSlotPrecedingWords, CTaggedValue(CRefString("x")));
  pair.SetTargetEntryText(CObjectPath(), "Haus", ref_);
  EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), "Haus");
  EXPECT_EQ(Slot(pair, kSlotPrecedingWords), "");
  // The cleared slot holds a text value of no length; it has not gone back to the empty type. Code
  // that tests the type will see a slot that was written.
  EXPECT_EQ(pair.GetTarget().GetSlotTable().GetSlot(kSlotPrecedingWords).GetType(),
            CTaggedValue::kTypeText);
  EXPECT_EQ(LookedUp(), std::vector<std::string>{"Haus"});
}

// A target is resolved again when its word's reading is chosen after a
// rule gave it a new text: the second time splits the same whole text, so
// the words around the head stay (a rule's "in punto" had said "in").
TEST_F(ResolveTargetTest, ResolvingAgainKeepsTheWordsAroundTheHead) {
  const struct {
    const char* text;
    const char* head;
    const char* before;
    const char* after;
  } cases[] = {
      {"A B", "A", "", "B"},
      {"A B* C", "B", "A", "C"},
      {"  A B C*  ", "C", "A B", ""},
      {"A B C D", "A", "", "B C D"},
  };
  for (const auto& c : cases) {
    for (const bool given : {false, true}) {
      SCOPED_TRACE(std::string(c.text) + (given ? " given by a rule" : " from the dictionary"));
      SetUp();
      analyser_->Add(c.head, LexiconReading(c.head, kPosNoun));
      CPair pair = Pairing(given ? "old" : c.text);
      if (given) {
        // SetTargetEntryText resolves by itself, so both branches have looked up the head once
        // when the common call below makes the second look-up.
        pair.SetTargetEntryText(CObjectPath(), c.text, ref_);
      } else {
        pair.ResolveTarget(ref_);
      }
      // After the first round the entry text is the head alone. For "A B* C" it is "B", and
      // splitting that again would empty both slots; the whole text kept in the reading is what
      // makes the second split give A and C once more.
      pair.ResolveTarget(ref_);
      // Both times the head is what is looked up.
      EXPECT_EQ(LookedUp(), (std::vector<std::string>{c.head, c.head}));
      EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), c.head);
      EXPECT_EQ(Slot(pair, kSlotPrecedingWords), c.before);
      EXPECT_EQ(Slot(pair, kSlotTrailingWords), c.after);
      EXPECT_EQ(Text(pair.GetTarget().GetText()), c.text);
    }
  }
  // A text of one word given after a split has no words around its head.
  analyser_->Add("Haus", LexiconReading("Haus", kPosNoun));
  CPair pair = Pairing("A B");
  analyser_->Add("A", LexiconReading("A", kPosNoun));
  pair.ResolveTarget(ref_);
  // Stops the test here unless the first split left "B" behind the head, since the final check for
  // an empty slot would otherwise pass without proving anything.
  ASSERT_EQ(Slot(pair, kSlotTrailingWords), "B");
  pair.SetTargetEntryText(CObjectPath(), "Haus", ref_);
  // The second round must work from the new text "Haus"; going back to "A B" would bring the
  // trailing word back.
  pair.ResolveTarget(ref_);
  EXPECT_EQ(Text(pair.GetTarget().GetEntryText()), "Haus");
  EXPECT_EQ(Slot(pair, kSlotTrailingWords), "");
}

// --- The analyser reference ---

TEST(WordAnalyserRefTest, CopiesShareTheAnalyserAndTheLastOneDeletesIt) {
  // Declared outside the block so that it can still be read once the last reference, and the
  // analyser with it, is gone.
  bool destroyed = false;
  {
    CWordAnalyserRef first(new CFakeWordAnalyser(kLanguageItalian, &destroyed));
    EXPECT_EQ(first.GetAnalyser()->GetRefCount(), 1);
    {
      const CWordAnalyserRef copy(first);
      CWordAnalyserRef assigned;
      assigned = copy;
      // Three holders: first, copy and assigned. Leaving the inner block ends two of them, which
      // brings the count back to 1.
      EXPECT_EQ(first.GetAnalyser()->GetRefCount(), 3);
      EXPECT_EQ(assigned.GetLanguage(), kLanguageItalian);
    }
    EXPECT_EQ(first.GetAnalyser()->GetRefCount(), 1);
    const CWordAnalyserRef& alias = first;
    // Assigns the reference to itself while it is the sole holder. Releasing the old analyser
    // before taking the new one would drop the count from 1 to 0 and delete the object still in
    // use.
    first = alias;
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

TEST(WordAnalyserRefTest, AnEmptyReferenceAnswersNoLanguageAndNoEndingCode) {
  // No analyser stands behind this reference, so both answers must come from the reference itself.
  // The resolve test with an empty reference relies on the same ending code.
  const CWordAnalyserRef empty;
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(empty.GetLanguage(), kLanguageNone);
  EXPECT_EQ(empty.MatchEndingRules("Haus", kPosNoun, 0), CWordAnalyserRef::kNoEndingCode);
}

}  // namespace trans_element_test
