/*
 * Exercises compounds, elements made of several word positions with one of them as head, and the
 * counted references that hold such elements. Operations carry a path whose pair index picks the
 * position: 0 means the head, 1 and -1 the first position, 2 and -2 the second. Two probes tell
 * which position an operation reached, one by testing for a noun or a verb, the other by looking
 * for an excluded alternative. The later tests cover sharing: most changes through a copied
 * reference give it an element of its own first, while resolving and appending to a compound act
 * on the shared one.
 */
#include "model/elements/Compound.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "FakeWordAnalyser.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/ReadingOp.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace compound_test {

class CompoundTest : public ::testing::Test {
 protected:
  // Elements and array blocks have separate failure counters, and a test that stops early can
  // leave either one armed.
  void TearDown() override {
    CAllocationFailures::Arm(kElementAllocations, 0);
    CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  }
};

CTransInfoHandle Literal(const char* text, uint8_t category, int32_t language) {
  CTransInfoHandle reading;
  reading.SetLiteral(text, category, 0, language);
  return reading;
}

// A word position with one literal pair of the part of speech.
CTransWord WordOf(const char* source, const char* target, uint8_t category = kPosNoun) {
  CTransWord word;
  // Source and target get the same part of speech, so a category test gives the same answer on
  // both sides of the pair.
  word.SetSinglePair(source, category, 0, target, kLanguageSpanish, kLanguageGerman);
  return word;
}

// A word position with a noun and a verb alternative.
CTransWord NounOrVerb(const char* text) {
  CTransWord word;
  // The order matters: the noun becomes alternative 0 and the verb alternative 1, and
  // NarrowedPosition asks about alternative 1.
  word.AddAlternative(CPairRef(Literal(text, kPosNoun, kLanguageSpanish),
                               Literal(text, kPosNoun, kLanguageGerman)));
  word.AddAlternative(CPairRef(Literal(text, kPosVerb, kLanguageSpanish),
                               Literal(text, kPosVerb, kLanguageGerman)));
  return word;
}

// Words become positions in the order given, and the source and target counts grow with them.
// Tests that need uneven counts set them afterwards.
void Append(CCompound& compound, std::initializer_list<CTransWord> words) {
  for (const CTransWord& word : words) compound.AppendCompound(word);
}

// Side 0 is the source and side 1 the target. Fields of the path not set here keep their defaults.
CObjectPath PathTo(int32_t pairIndex, int32_t side) {
  CObjectPath path;
  path.pairIndex = pairIndex;
  path.side = side;
  return path;
}

CReadingOp CategoryTest(uint8_t category) {
  return CReadingOp(ReadingOpCategory, category, CTaggedValue());
}

// The cast is not checked, so the reference must hold a compound. Callers make sure of it with
// IsCompound or by building the reference themselves.
const CCompound& CompoundOf(const CPairRef& ref) {
  return static_cast<const CCompound&>(*ref.GetElement());
}

// The position a test reaches: 0 (noun), 1 (verb), or -1 for none.
int32_t TestedPosition(const CCompound& compound, int32_t pairIndex, int32_t side) {
  const CObjectPath path = PathTo(pairIndex, side);
  // The answer can be trusted only if position 0 is a noun and position 1, where there is one, a
  // verb. If neither test passes, no position was reached.
  const bool noun = compound.TestOp(path, CategoryTest(kPosNoun));
  const bool verb = compound.TestOp(path, CategoryTest(kPosVerb));
  EXPECT_EQ(noun, compound.TestOpEx(path, CategoryTest(kPosNoun)));
  // A position here has a single reading, so both tests passing would mean that they reached
  // different positions.
  EXPECT_FALSE(noun && verb);
  return noun ? 0 : verb ? 1 : -1;
}

// --- Building ---

TEST_F(CompoundTest, AppendingToAnEmptyReferenceMakesACompoundOfOnePosition) {
  CPairRef ref;
  ref.AppendCompound(WordOf("casa", "Haus"));
  // Stops the test before CompoundOf casts an element of another kind.
  ASSERT_TRUE(ref.IsCompound());
  const CCompound& compound = CompoundOf(ref);
  EXPECT_EQ(compound.GetType(), kCompoundAppended);
  EXPECT_EQ(compound.GetPositionCount(), 1);
  EXPECT_EQ(compound.GetSourceCount(), 1);
  EXPECT_EQ(compound.GetTargetCount(), 1);
  EXPECT_EQ(compound.GetRefCount(), 1);
  EXPECT_EQ(compound.GetKind(), kElementKindCompound);

  // The second word goes into the element already held, so the reference taken above stays valid
  // and shows the new counts.
  ref.AppendCompound(WordOf("de", "von"));
  EXPECT_EQ(compound.GetPositionCount(), 2);
  EXPECT_EQ(compound.GetSourceCount(), 2);
  EXPECT_EQ(compound.GetTargetCount(), 2);
}

TEST_F(CompoundTest, AppendedPositionsShareTheWordBodies) {
  const CTransWord word = WordOf("casa", "Haus");
  CCompound compound;
  compound.AppendCompound(word);
  // The position shares the body of the word passed in and does not hold a duplicate.
  EXPECT_EQ(compound.GetPositions().GetAt(0).GetBody(), word.GetBody());
}

// --- Which position an operation reaches ---

TEST_F(CompoundTest, TestsReachThePositionTheCPairIndexNamesOrTheHead) {
  struct Case {
    int32_t type;
    int32_t pairIndex;
    int32_t side;
    int32_t expected;
  };
  // Both sides count two positions here. On side 0 an index out of range, such as 5 or -7, falls
  // back to position 0. Side 2 is neither source nor target: it gives position 0 for the head, but
  // nothing for 2 or -7. The head is position 1 in the types that have it last and position 0 in
  // kCompoundHeadFirst.
  const Case cases[] = {
      // Head last.
      {kCompoundAppended, 0, 0, 1},
      {kCompoundAppended, 0, 1, 1},
      {kCompoundAppended, 0, 2, 0},  // neither side: position 0
      {kCompoundAppended, -1, 0, 0},
      {kCompoundAppended, -2, 0, 1},
      {kCompoundAppended, 1, 0, 0},
      {kCompoundAppended, 2, 1, 1},
      {kCompoundAppended, 5, 0, 0},  // beyond the count: position 0
      {kCompoundAppended, 2, 2, -1},
      {kCompoundAppended, -7, 0, 0},
      {kCompoundAppended, -7, 2, -1},
      {kCompoundType2, 0, 0, 1},
      {kCompoundFixedTarget, 0, 1, 1},
      // Head first.
      {kCompoundHeadFirst, 0, 0, 0},
      {kCompoundHeadFirst, -1, 0, 0},
      {kCompoundHeadFirst, -2, 0, 1},
      {kCompoundHeadFirst, 2, 0, 1},
      {kCompoundHeadFirst, 2, 2, -1},
      // A type no operation knows.
      {kCompoundNew, 0, 0, -1},
      {kCompoundNew, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " index " << c.pairIndex << " side "
                                    << c.side);
    CCompound compound;
    Append(compound, {WordOf("a", "a", kPosNoun), WordOf("b", "b", kPosVerb)});
    // Set after the words are added, because appending to a new compound makes its type
    // kCompoundAppended.
    compound.SetType(c.type);
    EXPECT_EQ(TestedPosition(compound, c.pairIndex, c.side), c.expected);
  }
}

TEST_F(CompoundTest, TestsOfTheHeadFollowTheSideCount) {
  CCompound compound;
  Append(compound, {WordOf("a", "a", kPosNoun), WordOf("b", "b", kPosVerb)});
  // The head of a side is the last position that side counts. With a source count of 1 that is
  // position 0, while the target still counts 2 and has its head at position 1.
  compound.SetSourceCount(1);
  EXPECT_EQ(TestedPosition(compound, 0, 0), 0);
  EXPECT_EQ(TestedPosition(compound, 0, 1), 1);
  // With nothing counted there is no last position, and both the head and index 2 fall back to
  // position 0.
  compound.SetSourceCount(0);
  EXPECT_EQ(TestedPosition(compound, 0, 0), 0);
  EXPECT_EQ(TestedPosition(compound, 2, 0), 0);
}

// Which position KeepPassing reached: the one whose verb alternative it
// excluded; -1 when none changed.
int32_t NarrowedPosition(const CCompound& compound) {
  int32_t narrowed = -1;
  for (uint32_t i = 0; i < compound.GetPositions().GetCount(); ++i) {
    // Alternative 1 is the verb in words made by NounOrVerb. The probe sees nothing in words built
    // otherwise.
    if (compound.GetPositions().GetAt(i).IsExcluded(1)) {
      EXPECT_EQ(narrowed, -1) << "more than one position narrowed";
      narrowed = static_cast<int32_t>(i);
    }
  }
  return narrowed;
}

TEST_F(CompoundTest, NarrowingReachesTheLastPositionOfTheSideForTheHead) {
  struct Case {
    int32_t pairIndex;
    int32_t side;
    int32_t expected;
  };
  // Narrowing is stricter than testing: an index out of range, 3 or -5 with two positions, changes
  // nothing, where a test would fall back to position 0.
  const Case cases[] = {
      {0, 0, 1},  // the head: the last position, not one past it
      {0, 1, 1},
      {0, 2, 1},  // any side but 0 counts on the target side
      {-2, 0, 1},
      {-1, 0, 0},
      {1, 0, 0},
      {2, 0, 1},
      {3, 0, -1},   // beyond the count: nothing
      {-5, 0, -1},  // no position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.pairIndex << " side " << c.side);
    CCompound compound;
    Append(compound, {NounOrVerb("a"), NounOrVerb("b")});
    // Keeping the nouns excludes the verb in the position reached, and that exclusion is what the
    // probe looks for.
    compound.KeepPassing(PathTo(c.pairIndex, c.side), CategoryTest(kPosNoun));
    EXPECT_EQ(NarrowedPosition(compound), c.expected);
  }
}

TEST_F(CompoundTest, DropPassingReachesTheHeadToo) {
  CCompound compound;
  Append(compound, {NounOrVerb("a"), NounOrVerb("b")});
  // The reverse of KeepPassing: what passes is excluded. The test must name the verb here for the
  // same alternative to drop out.
  compound.DropPassing(PathTo(0, 0), CategoryTest(kPosVerb));
  EXPECT_EQ(NarrowedPosition(compound), 1);
}

TEST_F(CompoundTest, NarrowingOfAnEmptySideTakesPositionZero) {
  CCompound compound;
  Append(compound, {NounOrVerb("a")});
  // Count minus one would give -1 for the head, so an empty side has to be caught and sent to
  // position 0.
  compound.SetTargetCount(0);
  compound.KeepPassing(PathTo(0, 1), CategoryTest(kPosNoun));
  EXPECT_EQ(NarrowedPosition(compound), 0);
}

TEST_F(CompoundTest, NarrowingIgnoresATypeNoOperationKnows) {
  CCompound compound;
  Append(compound, {NounOrVerb("a")});
  // The type is changed after the append, so the position exists and it is the type that keeps the
  // operation from reaching it.
  compound.SetType(7);
  compound.KeepPassing(PathTo(0, 0), CategoryTest(kPosNoun));
  EXPECT_EQ(NarrowedPosition(compound), -1);
}

TEST_F(CompoundTest, NarrowingAClonedCompoundLeavesTheOriginalsWordsAlone) {
  CCompound compound;
  Append(compound, {NounOrVerb("a"), NounOrVerb("b")});
  CTransElement* clone = compound.Clone();
  ASSERT_NE(clone, nullptr);
  // The clone starts out sharing its word bodies with the original, so narrowing has to give the
  // word in the clone a body of its own before it excludes anything.
  clone->KeepPassing(PathTo(0, 0), CategoryTest(kPosNoun));
  EXPECT_EQ(NarrowedPosition(static_cast<const CCompound&>(*clone)), 1);
  EXPECT_EQ(NarrowedPosition(compound), -1);
  // Clone hands the element to the caller, and no reference counts it here, so it is deleted by
  // hand.
  delete clone;
}

TEST_F(CompoundTest, SideHandleComesFromThePositionTheIndexNames) {
  CCompound compound;
  Append(compound, {WordOf("a", "x"), WordOf("b", "y")});
  struct Case {
    int32_t pairIndex;
    const char* expected;
  };
  // An index out of range, 9 or -9, takes the last position here, whereas a test operation takes
  // position 0.
  for (const Case& c : {Case{0, "y"}, Case{-1, "x"}, Case{-2, "y"}, Case{1, "x"}, Case{2, "y"},
                        Case{9, "y"}, Case{-9, "y"}}) {
    SCOPED_TRACE(c.pairIndex);
    EXPECT_EQ(Text(compound.GetSideHandle(PathTo(c.pairIndex, 1)).GetEntryText()), c.expected);
  }
  compound.SetType(kCompoundHeadFirst);
  // Index 0 still gives the last position, so for this call the head-first type does not move the
  // head.
  EXPECT_EQ(Text(compound.GetSideHandle(PathTo(0, 1)).GetEntryText()), "y");
  compound.SetType(kCompoundType2);
  EXPECT_TRUE(compound.GetSideHandle(PathTo(0, 1)).IsNull());
  compound.SetType(kCompoundAppended);
  // A status other than 0 hides the reading even though the positions are intact.
  compound.SetStatus(kStatusOutOfMemory);
  EXPECT_TRUE(compound.GetSideHandle(PathTo(0, 1)).IsNull());
  // Without positions there is no last one to fall back to, so the handle is null.
  EXPECT_TRUE(CCompound().GetSideHandle(PathTo(0, 1)).IsNull());
}

TEST_F(CompoundTest, AlternativeCountComesFromThePositionTheIndexNames) {
  CCompound compound;
  Append(compound, {WordOf("a", "x"), NounOrVerb("b")});
  struct Case {
    int32_t pairIndex;
    int32_t expected;
  };
  // The words have one and two alternatives, so the number shows which position was asked. Out of
  // range, 3 or -3, the answer is 0 and not the count of another position.
  for (const Case& c : {Case{0, 2}, Case{-1, 1}, Case{-2, 2}, Case{1, 1}, Case{2, 2}, Case{3, 0},
                        Case{-3, 0}}) {
    SCOPED_TRACE(c.pairIndex);
    EXPECT_EQ(compound.GetAlternativeCount(PathTo(c.pairIndex, 0)), c.expected);
  }
}

// --- The head's reading ---

TEST_F(CompoundTest, SlotsAreReadAndWrittenOnTheHeadsReading) {
  CPairRef ref;
  ref.AppendCompound(WordOf("a", "x"));
  ref.AppendCompound(WordOf("b", "y"));
  const CObjectPath target = PathTo(0, 1);
  // Index 0 on side 1 addresses the target of the head, so the value must turn up in position 1
  // and leave position 0 empty.
  ref.SetSlotValue(target, 40, CTaggedValue(CRefString("tail")));
  const CCompound& compound = CompoundOf(ref);
  EXPECT_EQ(Text(compound.GetSlotValue(target, 40).GetText()), "tail");
  EXPECT_EQ(Text(compound.GetPositions().GetAt(1).GetSlotValue(target, 40).GetText()), "tail");
  EXPECT_EQ(compound.GetPositions().GetAt(0).GetSlotValue(target, 40).GetType(),
            CTaggedValue::kTypeEmpty);
}

TEST_F(CompoundTest, ACompoundWithAStatusOrWithoutAHeadReadingAnswersDefaults) {
  const CObjectPath target = PathTo(0, 1);
  for (const int32_t type : {kCompoundType2, kCompoundNew}) {
    SCOPED_TRACE(type);
    CCompound compound;
    // The word is a verb on purpose: the noun answered below must then be the default and cannot
    // have been read from the word.
    Append(compound, {WordOf("a", "x", kPosVerb)});
    compound.SetType(type);
    compound.SetSlotValue(target, 40, CTaggedValue(7));
    // Switches to a type whose slots can be read, to show that the write above was dropped and not
    // merely hidden.
    compound.SetType(kCompoundAppended);
    EXPECT_EQ(compound.GetSlotValue(target, 40).GetType(), CTaggedValue::kTypeEmpty);
    compound.SetType(type);
    EXPECT_EQ(compound.GetCategory(target), kPosNoun);
    EXPECT_TRUE(compound.GetAgreementFeatures(target).IsEmpty());
    EXPECT_EQ(Text(compound.GetFormNames(target)), "");
  }
  CCompound failed;
  Append(failed, {WordOf("a", "x", kPosVerb)});
  failed.SetStatus(kStatusOutOfMemory);
  failed.SetSlotValue(target, 40, CTaggedValue(7));
  // The status is cleared for the same reason: reading under a status would give an empty value
  // whether or not the write had been stored.
  failed.SetStatus(0);
  EXPECT_EQ(failed.GetSlotValue(target, 40).GetType(), CTaggedValue::kTypeEmpty);
  failed.SetSlotValue(target, 40, CTaggedValue(7));
  // This time the value was stored while the status was 0, and the status now hides it from
  // reading.
  failed.SetStatus(kStatusOutOfMemory);
  EXPECT_EQ(failed.GetSlotValue(target, 40).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(failed.GetCategory(target), kPosNoun);
}

TEST_F(CompoundTest, CategoryAndVectorsComeFromTheHead) {
  CTransInfoHandle verb = Literal("b", kPosVerb, kLanguageGerman);
  // The constructor's arguments are read back as separate bytes: the first as byte 0, the second
  // as byte 1 and the third as byte 9. So 0x5 is looked for at byte 1 below, and 0x9 at byte 9.
  verb.AgreementFeaturesRef() = CFeatureVector(0, 0x5, 0);
  verb.PersonFeaturesRef() = CFeatureVector(0, 0, 0x9);
  CTransWord head;
  head.AddAlternative(CPairRef(verb, verb));
  CCompound compound;
  Append(compound, {WordOf("a", "x", kPosNoun), head});
  // Position 0 is a noun, so answering verb proves that the head, position 1, was read.
  EXPECT_EQ(compound.GetCategory(PathTo(0, 0)), kPosVerb);
  EXPECT_EQ(compound.GetAgreementFeatures(PathTo(0, 0)).GetByte(1), 0x5);
  EXPECT_EQ(compound.GetPersonFeatures(PathTo(0, 0)).GetByte(9), 0x9);
}

TEST_F(CompoundTest, FeatureVectorsAreSetOnTheHead) {
  CCompound compound;
  Append(compound, {WordOf("a", "x"), WordOf("b", "y")});
  // Held by value from before the change, so that the last check compares position 0 with its
  // earlier state.
  const CFeatureVector firstBefore =
      compound.GetPositions().GetAt(0).GetInfoHandle(PathTo(0, 1)).GetAgreementFeatures();
  compound.SetFeatureVectors(PathTo(0, 1), CFeatureVector(0x3), CFeatureVector(0, 0x1, 0),
                             CFeatureVector(0, 0, 0x2));
  const CTransInfoHandle head = compound.GetPositions().GetAt(1).GetInfoHandle(PathTo(0, 1));
  EXPECT_EQ(head.GetFeatures().GetByte(0), 0x3);
  EXPECT_EQ(head.GetAgreementFeatures().GetByte(1), 0x1);
  EXPECT_EQ(head.GetPersonFeatures().GetByte(9), 0x2);
  const CTransInfoHandle first = compound.GetPositions().GetAt(0).GetInfoHandle(PathTo(0, 1));
  EXPECT_TRUE(first.GetAgreementFeatures().IsEqual(firstBefore));
}

TEST_F(CompoundTest, AFixedTargetWordLandsInTheHeadsTarget) {
  CPairRef ref;
  ref.AppendCompound(WordOf("a", "x"));
  ref.AppendCompound(WordOf("b", "y"));
  ref.SetFixedTargetWord("fixed");
  const CCompound& compound = CompoundOf(ref);
  // Setting a fixed target word also changes the type, and that in turn is what empties the
  // compound prefix in a later test.
  EXPECT_EQ(compound.GetType(), kCompoundFixedTarget);
  const CTransWord& head = compound.GetPositions().GetAt(1);
  EXPECT_EQ(Text(head.GetSlotValue(PathTo(0, 1), kSlotTargetWord).GetText()), "fixed");
  // The head's target is marked as finished in its morphology along with getting the word. The
  // source side below stays without the word.
  EXPECT_EQ(head.GetSlotValue(PathTo(0, 1), kSlotMorphologyDone).GetNumber(), kValueTrue);
  EXPECT_EQ(head.GetSlotValue(PathTo(0, 0), kSlotTargetWord).GetType(), CTaggedValue::kTypeEmpty);
}

TEST_F(CompoundTest, ApplyOpChangesTheHeadAndAnswersFalse) {
  // English nouns in the singular only: removing the singular empties them.
  const auto singularNoun = [](const char* text) {
    CTransInfoHandle reading = Literal(text, kPosNoun, kLanguageEnglish);
    reading.FeaturesRef().SetByte(1, 0x1);
    CTransWord word;
    word.AddAlternative(CPairRef(reading, reading));
    return word;
  };
  CCompound compound;
  Append(compound, {singularNoun("a"), singularNoun("b")});
  const CReadingOp removeSingular(ReadingOpForm, kPosNoun, CTaggedValue(kFormSingular));
  // ApplyOp answers false although it changes the head, and false again for an empty compound
  // further down. The result therefore says nothing about a change, and the test reads the forms
  // back.
  EXPECT_FALSE(compound.ApplyOp(PathTo(0, 0), removeSingular));
  // Captures the compound by reference and fetches the reading on each call, so it sees the state
  // after the operation.
  const auto hasSingular = [&](uint32_t position) {
    const CTransInfoHandle reading =
        compound.GetPositions().GetAt(position).GetInfoHandle(PathTo(0, 0));
    return reading.GetFeatures().HasForm(kPosNoun, kFormSingular, kLanguageEnglish);
  };
  EXPECT_TRUE(hasSingular(0));
  EXPECT_FALSE(hasSingular(1));
  CCompound empty;
  EXPECT_FALSE(empty.ApplyOp(PathTo(0, 0), removeSingular));
}

// --- Texts ---

TEST_F(CompoundTest, FormatPrintsEveryPositionWithNothingBetween) {
  CCompound compound;
  const CTransWord first = WordOf("a", "x");
  const CTransWord second = WordOf("b", "y");
  Append(compound, {first, second});
  EXPECT_EQ(Text(compound.Format()),
            "Compound(" + Text(first.Format()) + Text(second.Format()) + ")");
  // Searching backwards from offset 0 can match at the start alone, so this checks how the text
  // begins. The comparison above is built from the words' own Format and would not notice a change
  // in their form.
  EXPECT_EQ(Text(compound.Format()).rfind("Compound(Word(", 0), 0u);
  EXPECT_EQ(Text(CCompound().Format()), "Compound()");
}

TEST_F(CompoundTest, PrefixJoinsTheTargetsOfAllButTheLastPosition) {
  CCompound compound;
  Append(compound, {WordOf("a", "A"), WordOf("b", "B"), WordOf("c", "C")});
  // Each target before the last position is followed by a hyphen. The head "C" is left out, so the
  // text ends in a hyphen, ready for the head to follow.
  EXPECT_EQ(Text(compound.GetCompoundPrefix()), "A-B-");
}

TEST_F(CompoundTest, PrefixTakesTheWordsAroundEachHeadWhenTheyAreTexts) {
  CTransWord first = WordOf("a", "A");
  // Preceding and trailing words stand around the target with a blank between them, which makes "x
  // A y" before the hyphen.
  first.SetSlotValue(PathTo(0, 1), kSlotPrecedingWords, CTaggedValue(CRefString("x")));
  first.SetSlotValue(PathTo(0, 1), kSlotTrailingWords, CTaggedValue(CRefString("y")));
  CTransWord second = WordOf("b", "B");
  // A number in the slot is not a text and is passed over, and the empty trailing text adds no
  // blank, so this position gives plain "B-".
  second.SetSlotValue(PathTo(0, 1), kSlotPrecedingWords, CTaggedValue(7));
  second.SetSlotValue(PathTo(0, 1), kSlotTrailingWords, CTaggedValue(CRefString("")));
  CCompound compound;
  Append(compound, {first, second, WordOf("c", "C")});
  EXPECT_EQ(Text(compound.GetCompoundPrefix()), "x A y-B-");
}

TEST_F(CompoundTest, PrefixIsEmptyForOnePositionAnotherTypeOrAStatus) {
  CCompound single;
  Append(single, {WordOf("a", "A")});
  // The one position is the head itself, so nothing stands before it.
  EXPECT_EQ(Text(single.GetCompoundPrefix()), "");

  CCompound fixed;
  Append(fixed, {WordOf("a", "A"), WordOf("b", "B")});
  fixed.SetFixedTargetWord("AB");
  EXPECT_EQ(Text(fixed.GetCompoundPrefix()), "");

  CCompound failed;
  Append(failed, {WordOf("a", "A"), WordOf("b", "B")});
  failed.SetStatus(kStatusOutOfMemory);
  EXPECT_EQ(Text(failed.GetCompoundPrefix()), "");
}

// --- Cloning, resolving, matching ---

TEST_F(CompoundTest, CloneSharesTheWordsAndCopiesTypeCountsAndStatus) {
  CCompound compound;
  Append(compound, {WordOf("a", "A"), WordOf("b", "B")});
  compound.SetType(kCompoundHeadFirst);
  // Makes the source count differ from the number of positions, so a clone that worked its counts
  // out anew from the positions would be caught.
  compound.SetSourceCount(1);
  compound.SetStatus(kStatusOutOfMemory);
  CTransElement* clone = compound.Clone();
  ASSERT_NE(clone, nullptr);
  const CCompound& copy = static_cast<const CCompound&>(*clone);
  EXPECT_EQ(copy.GetType(), kCompoundHeadFirst);
  EXPECT_EQ(copy.GetSourceCount(), 1);
  EXPECT_EQ(copy.GetTargetCount(), 2);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  ASSERT_EQ(copy.GetPositionCount(), 2);
  // The clone has an array of its own, but the words in it share their bodies with the original.
  EXPECT_EQ(copy.GetPositions().GetAt(1).GetBody(), compound.GetPositions().GetAt(1).GetBody());
  delete clone;
}

TEST_F(CompoundTest, CloneAnswersNullWhenThePositionsCannotBeCopied) {
  CCompound compound;
  Append(compound, {WordOf("a", "A")});
  // Armed after the append, so the failure meets the copying of the positions. The counter for
  // array blocks is used, not the one for elements.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_EQ(compound.Clone(), nullptr);
}

TEST_F(CompoundTest, ResolvingChoosesAnAlternativeInEveryPosition) {
  // The pointer is kept to read the recorded lookups. The reference made from it takes care of the
  // object, so the test does not delete it.
  CFakeWordAnalyser* analyser = new CFakeWordAnalyser(kLanguageGerman);
  const CWordAnalyserRef ref(analyser);
  CCompound compound;
  Append(compound, {WordOf("a", "Haus"), WordOf("b", "Tür")});
  compound.ResolveTarget(ref);
  std::vector<std::string> looked;
  for (const auto& lookup : analyser->lookups) looked.push_back(lookup.text);
  // The target texts are looked up, not the sources, and in the order of the positions.
  EXPECT_EQ(looked, (std::vector<std::string>{"Haus", "Tür"}));
  EXPECT_TRUE(compound.GetPositions().GetAt(0).IsResolved());
  EXPECT_TRUE(compound.GetPositions().GetAt(1).IsResolved());

  CCompound failed;
  Append(failed, {WordOf("a", "Haus")});
  // With a status set, ResolveTarget leaves the positions alone.
  failed.SetStatus(kStatusOutOfMemory);
  failed.ResolveTarget(ref);
  EXPECT_FALSE(failed.GetPositions().GetAt(0).IsResolved());
}

// A pair reference whose source has the part of speech and the agreement
// and person bytes given.
CPairRef Agreeing(uint8_t category, uint8_t agreement, uint8_t person) {
  CTransInfoHandle source = Literal("w", category, kLanguageSpanish);
  // Both values go into byte 1, each in its own vector, so agreement and person can be made to
  // match independently of each other.
  source.AgreementFeaturesRef() = CFeatureVector(0, agreement, 0);
  source.PersonFeaturesRef() = CFeatureVector(0, person, 0);
  return CPairRef(source, Literal("w", category, kLanguageGerman));
}

TEST_F(CompoundTest, PairsMatchOnTheVectorsTheCodesChoose) {
  struct Case {
    uint8_t thisCategory;
    uint8_t otherCategory;
    int32_t a;
    int32_t b;
    bool agreementShared;
    bool personShared;
    bool expected;
  };
  // Code a applies to this pair and b to the other. 64 and 65 accept any part of speech and choose
  // the agreement or the person vector. Smaller codes name the part of speech the pair must have,
  // 1 for noun and 3 for verb in these rows.
  const Case cases[] = {
      {kPosNoun, kPosNoun, 64, 64, true, false, true},    // any: agreement
      {kPosNoun, kPosNoun, 64, 64, false, true, false},
      {kPosNoun, kPosNoun, 65, 65, false, true, true},    // any: person
      {kPosNoun, kPosNoun, 64, 65, true, true, false},    // mixed "any" never matches
      {kPosNoun, kPosNoun, 65, 64, true, true, false},
      {kPosVerb, kPosNoun, 3, 1, true, false, false},     // a verb: person
      {kPosVerb, kPosNoun, 3, 1, false, true, true},
      {kPosVerb, kPosVerb, 3, 64, true, false, true},     // ... unless b asks for agreement
      {kPosNoun, kPosNoun, 1, 1, true, false, true},      // otherwise agreement
      {kPosNoun, kPosNoun, 1, 65, false, true, true},     // ... unless b asks for person
      {kPosNoun, kPosVerb, 1, 1, true, true, false},      // the other is no noun
      {kPosVerb, kPosNoun, 1, 1, true, true, false},      // this one is no noun
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a " << c.a << " b " << c.b);
    // This side has 0x3 in both vectors. The other side shares a bit with 0x1 or 0x2 and has none
    // in common with 0x4 or 0x8, and one shared bit is enough for a match.
    const CPairRef mine = Agreeing(c.thisCategory, 0x3, 0x3);
    const CPairRef theirs = Agreeing(c.otherCategory, c.agreementShared ? 0x1 : 0x4,
                                     c.personShared ? 0x2 : 0x8);
    EXPECT_EQ(mine.Matches(theirs, c.a, c.b), c.expected);
  }
}

TEST_F(CompoundTest, MatchingWithoutAnElementIsFalse) {
  const CPairRef pair = Agreeing(kPosNoun, 0x1, 0x1);
  EXPECT_FALSE(CPairRef().Matches(pair, 64, 64));
  // An empty reference does not match on either side, even with codes that accept any part of
  // speech.
  EXPECT_FALSE(pair.Matches(CPairRef(), 64, 64));
}

TEST_F(CompoundTest, ACompoundMatchesThroughItsHeadOnEitherSide) {
  CTransWord head;
  head.AddAlternative(Agreeing(kPosNoun, 0x1, 0x0));
  CPairRef compound;
  // A verb in front that must not take part: if it were asked in place of the head, the agreement
  // bits of the head would not decide the result.
  compound.AppendCompound(WordOf("a", "x", kPosVerb));
  compound.AppendCompound(head);
  const CPairRef agreeing = Agreeing(kPosNoun, 0x1, 0x0);
  const CPairRef other = Agreeing(kPosNoun, 0x2, 0x0);
  EXPECT_TRUE(compound.Matches(agreeing, 64, 64));
  // The head has 0x1 and the other pair 0x2, with no bit in common, so they do not agree.
  EXPECT_FALSE(compound.Matches(other, 64, 64));
  // The pair asks the compound, with the codes swapped.
  EXPECT_TRUE(agreeing.Matches(compound, kPosNoun, 64));
  // The first code applies to the pair the call is made on, which is a noun, so asking for a verb
  // fails whatever the compound holds.
  EXPECT_FALSE(agreeing.Matches(compound, kPosVerb, 64));
  // A compound without positions has no head to compare.
  EXPECT_FALSE(CCompound().Matches(agreeing, 64, 64));
}

// --- The reference ---

TEST_F(CompoundTest, CopiesShareTheElementAndCountIt) {
  const CPairRef first(Literal("a", kPosNoun, kLanguageSpanish),
                       Literal("b", kPosNoun, kLanguageGerman));
  ASSERT_NE(first.GetElement(), nullptr);
  EXPECT_EQ(first.GetElement()->GetRefCount(), 1);
  {
    CPairRef copy(first);
    CPairRef assigned;
    assigned = copy;
    EXPECT_EQ(copy.GetElement(), first.GetElement());
    // One count each for first, copy and assigned. Releasing one brings it to 2, and the end of
    // the block takes away the other.
    EXPECT_EQ(first.GetElement()->GetRefCount(), 3);
    assigned.ReleaseElement();
    EXPECT_TRUE(assigned.IsNull());
    EXPECT_EQ(first.GetElement()->GetRefCount(), 2);
  }
  EXPECT_EQ(first.GetElement()->GetRefCount(), 1);
}

// The state of a reference that the tests below compare before and after.
std::string Snapshot(const CPairRef& ref) {
  const CObjectPath source = PathTo(0, 0);
  const CObjectPath target = PathTo(0, 1);
  // Joins the parts that the changes below can touch: the printed pair, slot 40, the target text,
  // the first feature byte of the source and the mark of the target. A write that leaked into the
  // original would alter one of them.
  return Text(ref.Format()) + "|" + Text(ref.GetSlotValue(target, 40).GetText()) + "|" +
         Text(ref.GetSideHandle(target).GetEntryText()) + "|" +
         std::to_string(ref.GetSideHandle(source).GetFeatures().GetByte(0)) + "|" +
         std::to_string(ref.GetSideHandle(target).GetMark());
}

TEST_F(CompoundTest, EveryChangeThroughACopyUnsharesFirst) {
  const CWordAnalyserRef noAnalyser;
  const CReadingOp op = CategoryTest(kPosNoun);
  const CObjectPath target = PathTo(0, 1);
  // The changes are kept as named functions so that one loop can run them under the same
  // conditions, each on a new pair.
  const std::vector<std::pair<const char*, std::function<void(CPairRef&)>>> changes = {
      {"KeepPassing", [&](CPairRef& r) { r.KeepPassing(target, op); }},
      {"DropPassing", [&](CPairRef& r) { r.DropPassing(target, op); }},
      {"ApplyOp", [&](CPairRef& r) { r.ApplyOp(target, op); }},
      {"SetSlotValue",
       [&](CPairRef& r) { r.SetSlotValue(target, 40, CTaggedValue(CRefString("t"))); }},
      {"SwapSides", [&](CPairRef& r) { r.SwapSides(); }},
      {"SetTargetEntryText", [&](CPairRef& r) { r.SetTargetEntryText(target, "neu", noAnalyser); }},
      {"SetFeatureVectors",
       [&](CPairRef& r) {
         r.SetFeatureVectors(PathTo(0, 0), CFeatureVector(0x7), CFeatureVector(), CFeatureVector());
       }},
      {"SetFixedTargetWord", [&](CPairRef& r) { r.SetFixedTargetWord("fixed"); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const CPairRef original(Literal("casa", kPosNoun, kLanguageSpanish),
                            Literal("Haus", kPosNoun, kLanguageGerman));
    const std::string before = Snapshot(original);
    // Raises the count to 2, the condition under which a change has to make an element of its own
    // first.
    CPairRef copy(original);
    change(copy);
    // Holds even for KeepPassing, whose noun test the pair already passes: the element is
    // separated before it is known whether anything will change.
    EXPECT_NE(copy.GetElement(), original.GetElement());
    // The copy has given up its share of the old element, so the original is its one holder again.
    EXPECT_EQ(original.GetElement()->GetRefCount(), 1);
    EXPECT_EQ(copy.GetElement()->GetRefCount(), 1);
    EXPECT_EQ(Snapshot(original), before);
  }
}

TEST_F(CompoundTest, ReadsThroughACopyLeaveTheElementShared) {
  const CPairRef original(Literal("casa", kPosNoun, kLanguageSpanish),
                          Literal("Haus", kPosNoun, kLanguageGerman));
  CPairRef copy(original);
  const CObjectPath target = PathTo(0, 1);
  CStringList list(false);
  // The results are ignored on purpose. What counts is that none of these calls, made on a
  // reference that is not const, gives the copy a new element.
  copy.TestOp(target, CategoryTest(kPosNoun));
  copy.TestOpEx(target, CategoryTest(kPosNoun));
  copy.GetSlotValue(target, 40);
  copy.GetSideHandle(target);
  copy.GetFeatureValue(target, 0, "x");
  copy.GetCategory(target);
  copy.GetAgreementFeatures(target);
  copy.GetPersonFeatures(target);
  copy.GetFormNames(target);
  copy.GetAlternativeCount(target);
  copy.GetCompoundPrefix();
  copy.Format();
  copy.AddEntryTextTo(target, list);
  EXPECT_EQ(copy.GetElement(), original.GetElement());
  EXPECT_EQ(original.GetElement()->GetRefCount(), 2);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(Text(list.GetAt(0)), "Haus");
}

TEST_F(CompoundTest, ResolvingThroughACopyChangesTheSharedElement) {
  CFakeWordAnalyser* analyser = new CFakeWordAnalyser(kLanguageGerman);
  const CWordAnalyserRef ref(analyser);
  // The fake analyser hands this code back on a lookup, and it ends up as the mark of the target
  // reading.
  analyser->endingCode = 9;
  const CPairRef original(Literal("casa", kPosNoun, kLanguageSpanish),
                          Literal("Haus", kPosNoun, kLanguageGerman));
  CPairRef copy(original);
  copy.ResolveTarget(ref);
  // Resolving does not separate the element first, so holders of the same element see the result,
  // here through the original.
  EXPECT_EQ(copy.GetElement(), original.GetElement());
  EXPECT_EQ(original.GetSideHandle(PathTo(0, 1)).GetMark(), 9);
}

TEST_F(CompoundTest, AppendingThroughACopyOfACompoundChangesTheSharedCompound) {
  CPairRef original;
  original.AppendCompound(WordOf("a", "x"));
  CPairRef copy(original);
  copy.AppendCompound(WordOf("b", "y"));
  // Appending to a compound also works on the shared element, so the position added through the
  // copy counts for the original too.
  EXPECT_EQ(copy.GetElement(), original.GetElement());
  EXPECT_EQ(original.GetPositionCount(), 2);
}

TEST_F(CompoundTest, AppendingToAPairReportsAndChangesNothing) {
  CPairRef pair(Literal("casa", kPosNoun, kLanguageSpanish),
                Literal("Haus", kPosNoun, kLanguageGerman));
  // Remembered to show that the refused call does not replace the element either.
  const CTransElement* element = pair.GetElement();
  // Has to exist before the call so that the message is caught. The whole list is compared below,
  // which also rules out a second message.
  CRecordingMessageHook hook;
  pair.AppendCompound(WordOf("b", "y"));
  EXPECT_EQ(hook.Messages(),
            std::vector<std::string>{"AppendCompound called on a non-compound type."});
  EXPECT_EQ(pair.GetElement(), element);
  EXPECT_FALSE(pair.IsCompound());
}

TEST_F(CompoundTest, AnEmptyReferenceAnswersDefaults) {
  const CPairRef empty;
  const CObjectPath path = PathTo(0, 1);
  EXPECT_FALSE(empty.IsCompound());
  // The test fails even for part of speech 0, the value GetCategory answers for an empty
  // reference: with no element there is nothing that could pass.
  EXPECT_FALSE(empty.TestOp(path, CategoryTest(0)));
  EXPECT_FALSE(empty.TestOpEx(path, CategoryTest(0)));
  EXPECT_EQ(empty.GetPositionCount(), 0);
  EXPECT_EQ(empty.GetCategory(path), 0);
  EXPECT_EQ(empty.GetAlternativeCount(path), 0);
  EXPECT_EQ(Text(empty.Format()), "");
  EXPECT_EQ(Text(empty.GetText()), "");
  EXPECT_EQ(Text(empty.GetCompoundPrefix()), "");
  EXPECT_EQ(Text(empty.GetFormNames(path)), "");
  EXPECT_EQ(empty.GetSlotValue(path, 0).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(empty.GetFeatureValue(path, 0, "x").GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(empty.GetSideHandle(path).IsNull());
  EXPECT_TRUE(empty.GetAgreementFeatures(path).IsEmpty());
  EXPECT_TRUE(empty.GetPersonFeatures(path).IsEmpty());
  EXPECT_EQ(empty.Clone(), nullptr);
  EXPECT_EQ(empty.GetKind(), kElementKindNone);
  EXPECT_TRUE(CPairRef::Empty().IsNull());
}

TEST_F(CompoundTest, AChangeOfAnEmptyReferenceMakesANewPairFirst) {
  CPairRef ref;
  // The reference has no element to change, so a pair is made first. It is a pair and not a
  // compound: a compound starts with AppendCompound.
  ref.SetSlotValue(PathTo(0, 1), 40, CTaggedValue(5));
  ASSERT_NE(ref.GetElement(), nullptr);
  EXPECT_EQ(ref.GetElement()->GetKind(), kElementKindPair);
  EXPECT_EQ(ref.GetElement()->GetRefCount(), 1);
  EXPECT_EQ(ref.GetSlotValue(PathTo(0, 1), 40).GetNumber(), 5);
}

TEST_F(CompoundTest, SetLiteralReplacesASharedElementByANewPair) {
  CPairRef original;
  original.AppendCompound(WordOf("a", "x"));
  CPairRef copy(original);
  // Makes a new pair and does not write into the compound, so the original keeps its compound and
  // becomes the one holder of it.
  copy.SetLiteral("Madrid", kPosNoun, 1, "", kLanguageSpanish, kLanguageGerman);
  EXPECT_TRUE(original.IsCompound());
  EXPECT_EQ(original.GetElement()->GetRefCount(), 1);
  ASSERT_FALSE(copy.IsCompound());
  EXPECT_EQ(Text(copy.Format()), "(Madrid, Madrid)");
  EXPECT_EQ(copy.GetElement()->GetRefCount(), 1);
}

TEST_F(CompoundTest, RunningOutOfMemoryLeavesTheReferenceEmptyWithStatus3000) {
  const CPairRef original(Literal("casa", kPosNoun, kLanguageSpanish),
                          Literal("Haus", kPosNoun, kLanguageGerman));
  CPairRef copy(original);
  // Armed after the pair is built, so the failure meets the new element that the copy needs before
  // it can change anything.
  CAllocationFailures::Arm(kElementAllocations, 1);
  copy.SetSlotValue(PathTo(0, 1), 40, CTaggedValue(1));
  // The copy ends up empty with a status. It neither writes into the shared element nor keeps its
  // hold on it, as the count of 1 below shows.
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(original.GetElement()->GetRefCount(), 1);
  EXPECT_EQ(original.GetSlotValue(PathTo(0, 1), 40).GetType(), CTaggedValue::kTypeEmpty);

  CAllocationFailures::Arm(kElementAllocations, 1);
  const CPairRef built(Literal("a", kPosNoun, kLanguageSpanish), CTransInfoHandle());
  // A reference built from readings fails in the same way: no element and the reason in the
  // status.
  EXPECT_TRUE(built.IsNull());
  EXPECT_EQ(built.GetStatus(), kStatusOutOfMemory);

  CPairRef appended;
  // Built before the failure is armed, so that making the word cannot use it up and it is left for
  // the compound.
  const CTransWord word = WordOf("a", "x");
  CAllocationFailures::Arm(kElementAllocations, 1);
  appended.AppendCompound(word);
  EXPECT_TRUE(appended.IsNull());
  EXPECT_EQ(appended.GetStatus(), kStatusOutOfMemory);
}

}  // namespace compound_test
