/*
 * Exercises the reference-counted word handles: what a handle without a body answers, when a
 * change gives a handle its own body, which operations write into a shared body in place, and what
 * is left after an allocation fails. Most tests build a word with ThreeReadings, share its body
 * through a copy, act on one handle and then compare body pointers, reference counts and entry
 * texts on both. Failures are injected with CAllocationFailures::Arm, whose count is the number of
 * coming allocations of that kind that fail. Arm therefore has to follow the set-up, which
 * allocates as well, and the fixture disarms the seams after each test.
 */
#include "model/words/WordHandle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "WordFixtures.h"
#include "base/containers/Arrays.h"
#include "base/core/Status.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/DerivedWordBodies.h"
#include "support/RefStringText.h"

namespace word_handle_test {

// TEST_F takes the suite name from the fixture class, so this empty subclass names the suite while
// the inherited TearDown still runs after each test.
class WordHandleTest : public CWordTest {};

// Only a body constructor sets a word's languages; these handles start
// with such a body.
template <typename Handle, typename Body>
class CWordWithLanguages : public Handle {
 public:
  CWordWithLanguages(int32_t language, int32_t otherLanguage) {
    // The handle takes over the new body, so nothing here deletes it. The this-> is required
    // because AdoptBody comes from a base class that depends on a template parameter.
    this->AdoptBody(new Body(language, otherLanguage));
  }
};

// A word of the handle's class holding readings a, b (excluded) and c.
template <typename Handle>
Handle ThreeReadings() {
  // The excluded reading b keeps its place at index 1, so the count is 3 and c sits at index 2.
  // The append results are not checked, so a test must arm failures only after this call.
  Handle word;
  word.AppendReading(Reading("a", kPosNoun, "x"));
  word.AppendReading(Excluded("b", kPosVerb));
  word.AppendReading(Reading("c", kPosNoun, "z"));
  return word;
}

// The dynamic class of what a handle or a body points at, asked through a
// reference so that the call that fetched the pointer is not typeid's operand.
template <typename T>
const std::type_info& DynamicType(const T* object) {
  // For a polymorphic object typeid looks up the class at run time and throws std::bad_typeid on a
  // null pointer, so a handle passed through GetBody() must have a body.
  return typeid(*object);
}

// Excluded readings are listed too, because the loop runs over the plain reading count. A handle
// without a body has count 0 and gives an empty list.
std::vector<std::string> Entries(const CWordHandle& word) {
  std::vector<std::string> texts;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    texts.push_back(Text(word.GetReading(i).GetEntryText()));
  }
  return texts;
}

// Dereferences the body, so it may only be asked of a handle that is not null.
int32_t RefCount(const CWordHandle& word) { return word.GetBody()->GetRefCount(); }

TEST_F(WordHandleTest, AnEmptyHandleAnswersDefaultsAndReadingCreatesNoBody) {
  // Being const, the handle lets only const members be called below. The second IsNull check near
  // the end shows that none of them made a body behind the caller's back.
  const CResolvedWordHandle word;
  uint8_t index = 7;
  word.Touch();
  // With no body there is no reading count to check against, so the index 7 stays as it is.
  word.CheckReadingIndex(index);
  EXPECT_EQ(index, 7);
  EXPECT_TRUE(word.IsNull());
  EXPECT_EQ(word.GetLanguage(), kLanguageNone);
  EXPECT_EQ(word.GetOtherLanguage(), kLanguageNone);
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_EQ(word.FindCategory(kPosNoun), 0);
  EXPECT_EQ(word.FindFirstNonPhraseReading(), 0);
  // Compares addresses, not contents: the reference returned must be the one static empty reading
  // and not a temporary.
  EXPECT_EQ(&word.GetReading(0), &GetEmptyEntryReading());
  EXPECT_EQ(word.GetReadingState(0), 0);
  EXPECT_EQ(word.GetReadingFeatures(0).GetSize(), 0u);
  EXPECT_EQ(word.GetSelectedAttributes().GetMask(), 0u);
  EXPECT_TRUE(word.GetSelectedReading().IsNull());
  EXPECT_TRUE(Text(word.GetEntryText()).empty());
  EXPECT_TRUE(Text(word.GetEntryKey()).empty());
  EXPECT_FALSE(word.HasPairs());
  EXPECT_FALSE(word.HasSelection());
  EXPECT_FALSE(word.IsEnglish());
  EXPECT_EQ(word.GetPair(0).first, 0);
  EXPECT_TRUE(word.IsNull());
  EXPECT_EQ(word.GetStatus(), 0);
}

// An answer of 0 is ambiguous: it means either a match at index 0 or a handle without a body.
// Callers that need to tell them apart have to ask IsNull first.
TEST_F(WordHandleTest, FindCategoryAnswersZeroWithoutABodyAnd255WithoutAMatch) {
  CAnalysisWordHandle word;
  EXPECT_EQ(word.FindCategory(kPosVerb), 0);
  word.AppendReading(Reading("a", kPosNoun));
  EXPECT_EQ(word.FindCategory(kPosVerb), 255);
  EXPECT_EQ(word.FindCategory(kPosNoun), 0);
}

TEST_F(WordHandleTest, AChangeOnAnEmptyHandleFirstMakesTheClassesDefaultBody) {
  CAnalysisWordHandle plain;
  CAnalysedWordHandle analysed;
  CResolvedWordHandle resolved;
  CEntryWordHandle entry;
  // The calls go through base class pointers, so each body below must be chosen by the handle's
  // own class and not by the type of the pointer.
  std::vector<CWordHandle*> words = {&plain, &analysed, &resolved, &entry};
  for (CWordHandle* word : words) {
    // Index 0 is past the end of an empty word. The call still creates the body, but it stores no
    // text and adds no reading, hence the count of 0 below.
    word->SetReadingText(0, "x");
    ASSERT_FALSE(word->IsNull());
    EXPECT_EQ(word->GetReadingCount(), 0);
    EXPECT_EQ(word->GetLanguage(), kLanguageNone);
    EXPECT_EQ(word->GetOtherLanguage(), kLanguageNone);
    EXPECT_EQ(RefCount(*word), 1);
  }
  EXPECT_EQ(DynamicType(plain.GetBody()), typeid(CWordBody));
  EXPECT_EQ(DynamicType(analysed.GetBody()), typeid(CAnalysedWordBody));
  EXPECT_EQ(DynamicType(resolved.GetBody()), typeid(CResolvedWordBody));
  EXPECT_EQ(DynamicType(entry.GetBody()), typeid(CEntryWordBody));
}

TEST_F(WordHandleTest, CopiesShareTheBodyAndAssignmentMovesTheReference) {
  CEntryWordHandle word = ThreeReadings<CEntryWordHandle>();
  CEntryWordHandle copy(word);
  EXPECT_EQ(copy.GetBody(), word.GetBody());
  EXPECT_EQ(RefCount(word), 2);

  CEntryWordHandle other = ThreeReadings<CEntryWordHandle>();
  const CWordBodyBase* otherBody = other.GetBody();
  const CEntryWordHandle& sameOther = other;
  // Self-assignment with a single reference: if the old body were released before the new one was
  // taken, the count would reach 0 and the body would be gone.
  other = sameOther;
  EXPECT_EQ(other.GetBody(), otherBody);
  EXPECT_EQ(RefCount(other), 1);
  // The handle gives up its former body and joins the shared one, which is now held by word, copy
  // and other, so the count is 3.
  other = word;
  EXPECT_EQ(other.GetBody(), word.GetBody());
  EXPECT_EQ(RefCount(word), 3);
  // Gives up only this handle's reference: the count drops from 3 to 2 and the body lives on for
  // the others.
  copy.ReleaseBody();
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(RefCount(word), 2);
}

// The operations that change a word, each applied to a copy that shares its
// body: the copy must get a body of its own and the original stay as it was.
struct Change {
  // Streamed into each expectation, so a failure in the loop says which operation broke the rule.
  const char* name;
  bool entryWord;  // an entry word shows the change; else a resolved word
  // The second argument is a separate word with the single reading o, used by the operations that
  // merge or copy from another word.
  std::function<void(CWordHandle&, const CWordHandle& other)> apply;
};

// The table is built once, on the first call. An operation is covered by the copy-on-write test
// only if it is listed here, so a new one that changes a word needs its own entry. The lambdas
// drop return values, since the test judges the bodies alone.
const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"ClearReadings", false, [](CWordHandle& w, const CWordHandle&) { w.ClearReadings(); }},
      {"KeepCategory", false, [](CWordHandle& w, const CWordHandle&) { w.KeepCategory(kPosNoun); }},
      {"KeepReadingsWithAttributes", false,
       [](CWordHandle& w, const CWordHandle&) { w.KeepReadingsWithAttributes(kPosNoun, {}); }},
      {"MergeReadings", false, [](CWordHandle& w, const CWordHandle& o) { w.MergeReadings(o); }},
      {"MergeReadingsIfNew", false,
       [](CWordHandle& w, const CWordHandle& o) { w.MergeReadingsIfNew(o); }},
      {"ResetToText", false, [](CWordHandle& w, const CWordHandle&) { w.ResetToText("t"); }},
      {"AppendReading", false,
       [](CWordHandle& w, const CWordHandle&) { w.AppendReading(Reading("n", kPosNoun)); }},
      {"ReserveReadings", false,
       [](CWordHandle& w, const CWordHandle&) { w.ReserveReadings(40); }},
      {"SetReading", false,
       [](CWordHandle& w, const CWordHandle&) { w.SetReading(0, Reading("n", kPosNoun)); }},
      {"CopyReadingFrom", false,
       [](CWordHandle& w, const CWordHandle& o) { w.CopyReadingFrom(0, o, 0); }},
      {"SetReadingCount", false, [](CWordHandle& w, const CWordHandle&) { w.SetReadingCount(5); }},
      {"SetReadingText", false,
       [](CWordHandle& w, const CWordHandle&) { w.SetReadingText(0, "t"); }},
      {"SetReadingCategory", false,
       [](CWordHandle& w, const CWordHandle&) { w.SetReadingCategory(0, kPosAdverb); }},
      {"SetReadingMark", false, [](CWordHandle& w, const CWordHandle&) { w.SetReadingMark(0, 3); }},
      {"SetReadingFeatures", false,
       [](CWordHandle& w, const CWordHandle&) {
         w.SetReadingFeatures(0, GetAllFormsFeatureVector());
       }},
      {"SetReadingFeatureByte", false,
       [](CWordHandle& w, const CWordHandle&) { w.SetReadingFeatureByte(0, 1, 9); }},
      {"SetReadingAttributes", false,
       [](CWordHandle& w, const CWordHandle&) { w.SetReadingAttributes(0, CAttributeSet(1)); }},
      {"SetReadingString", false,
       [](CWordHandle& w, const CWordHandle&) { w.SetReadingString(0, "s"); }},
      {"SetReadingState", false,
       [](CWordHandle& w, const CWordHandle&) { w.SetReadingState(0, 1); }},
      {"SetAnalysisText", false,
       [](CWordHandle& w, const CWordHandle&) { w.SetAnalysisText("t"); }},
      {"SetAnalysisText2", false,
       [](CWordHandle& w, const CWordHandle&) { w.SetAnalysisText2("t"); }},
      {"SetPair", false, [](CWordHandle& w, const CWordHandle&) { w.SetPair(0, 1, 2); }},
      {"AppendPair", false, [](CWordHandle& w, const CWordHandle&) { w.AppendPair(1, 2); }},
      {"SelectByCategory", false,
       [](CWordHandle& w, const CWordHandle&) { w.SelectByCategory(kPosNoun); }},
      {"SelectReading", false, [](CWordHandle& w, const CWordHandle&) { w.SelectReading(2); }},
      {"SelectReadingByText", false,
       [](CWordHandle& w, const CWordHandle&) { w.SelectReadingByText("z"); }},
      {"SelectReadingByTextAndCategory", false,
       [](CWordHandle& w, const CWordHandle&) { w.SelectReadingByTextAndCategory("z", kPosNoun); }},
      {"ResetReadings", true, [](CWordHandle& w, const CWordHandle&) { w.ResetReadings(); }},
      {"CopyReadingsFrom", true,
       [](CWordHandle& w, const CWordHandle& o) { w.CopyReadingsFrom(o); }},
      {"RemoveReadingAt", true, [](CWordHandle& w, const CWordHandle&) { w.RemoveReadingAt(0); }},
      {"SetExReadingDefaults", true,
       [](CWordHandle& w, const CWordHandle&) { w.SetExReadingDefaults(0); }},
  };
  return changes;
}

TEST_F(WordHandleTest, EveryChangeFirstGivesTheHandleABodyOfItsOwn) {
  CAnalysisWordHandle other;
  other.AppendReading(Reading("o", kPosNoun));
  for (const Change& change : Changes()) {
    CResolvedWordHandle resolved = ThreeReadings<CResolvedWordHandle>();
    CEntryWordHandle entry = ThreeReadings<CEntryWordHandle>();
    // Binds to the chosen word itself and not to a copy of it; an extra handle would raise the
    // reference count that is checked below.
    CWordHandle& original = change.entryWord ? static_cast<CWordHandle&>(entry) : resolved;
    const CWordBodyBase* body = original.GetBody();
    // Word bodies can share reading bodies, so a change has two levels to unshare. Remembering
    // this pointer lets the test catch a setter that splits the word body but still writes through
    // to the reading it shares with the original.
    const CInfoBody* reading0 = original.GetReading(0).GetBody();

    // Clone keeps the class of the word, so the change runs on a resolved or an entry word
    // although only the base type is known here.
    std::unique_ptr<CWordHandle> copy(original.Clone());
    ASSERT_EQ(copy->GetBody(), body) << change.name;
    change.apply(*copy, other);

    // The split is expected even where the readings stay the same, as with ReserveReadings(40),
    // which only makes room.
    EXPECT_NE(copy->GetBody(), body) << change.name;
    EXPECT_EQ(original.GetBody(), body) << change.name;
    // The count was 2 while the clone shared the body. Back at 1, it shows that the clone gave up
    // its reference when it got its own body.
    EXPECT_EQ(RefCount(original), 1) << change.name;
    EXPECT_EQ(Entries(original), (std::vector<std::string>{"a", "b", "c"})) << change.name;
    EXPECT_EQ(original.GetReading(0).GetBody(), reading0) << change.name;
    EXPECT_EQ(original.GetReadingState(0), 0) << change.name;
    EXPECT_EQ(Text(original.GetReading(0).GetText()), "a") << change.name;
    // The remaining checks cover state outside the reading list: pairs for SetPair and AppendPair,
    // the analysis text for its setter, and the selection for the Select operations.
    EXPECT_EQ(original.GetPairCount(), 0) << change.name;
    EXPECT_TRUE(Text(original.GetAnalysisText()).empty()) << change.name;
    EXPECT_FALSE(original.HasSelection()) << change.name;
  }
}

TEST_F(WordHandleTest, ReservedRoomKeepsTheReadingsAndTakesTheAppendsWithoutABlock) {
  CResolvedWordHandle word = ThreeReadings<CResolvedWordHandle>();
  // Room for 30 covers the 3 readings held and the 20 appended below, 23 in all.
  ASSERT_TRUE(word.ReserveReadings(30));
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"a", "b", "c"}));
  // The exclusion mark of b must survive the move into the larger block, not just its text.
  EXPECT_EQ(word.GetReadingState(1), 1);
  std::vector<CEntryInfoHandle> more;
  // These readings are made before the failure is armed, so that only the appends themselves run
  // under it.
  for (int i = 0; i < 20; ++i) more.push_back(Reading("n", kPosNoun));
  // A new block would fail and refuse the append.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  bool stored = true;
  // The append stands left of && so that it runs for every reading. The other way round, one
  // failure would skip the rest and the count check would say less.
  for (const CEntryInfoHandle& reading : more) stored = word.AppendReading(reading) && stored;
  CAllocationFailures::DisarmAll();
  EXPECT_TRUE(stored);
  EXPECT_EQ(word.GetReadingCount(), 23);
}

TEST_F(WordHandleTest, ReadsNeverUnshare) {
  CResolvedWordHandle word = ThreeReadings<CResolvedWordHandle>();
  const CResolvedWordHandle copy(word);
  uint8_t index = 9;
  copy.Touch();
  // The word has 3 readings, so 9 is out of range, and between them the clamp and the check bring
  // it down to 0. On a handle without a body the check alone leaves the index as it is.
  copy.ClampReadingIndex(index);
  copy.CheckReadingIndex(index);
  EXPECT_EQ(index, 0);
  (void)copy.HasAtReading();
  (void)copy.HasCategory(kPosNoun);
  (void)copy.GetEntryKey();
  (void)copy.GetReadingEntryText(1);
  (void)copy.GetReadingMatchText(1);
  (void)copy.GetReadingCategory(1, true);
  (void)copy.GetReadingFeatures(1);
  (void)copy.GetReadingAttributes(1);
  (void)copy.ReadingMatchesAttributes(1, CAttributeSet(1));
  (void)copy.GetCommonCategory();
  (void)copy.GetSelectedAttributes();
  (void)copy.GetSelectedReadingString();
  (void)copy.OnlyFirstReadingCategorised();
  (void)copy.GetSelectedReading();
  (void)copy.HasPairs();
  EXPECT_EQ(copy.GetBody(), word.GetBody());
  EXPECT_EQ(RefCount(word), 2);
}

// Unlike the operations in Changes, this one does not unshare: every handle on the body sees the
// excluded reading disappear. Indexes held by another sharer shift too, as c moves from 2 to 1.
TEST_F(WordHandleTest, RemoveExcludedReadingsChangesTheSharedBodyInPlace) {
  CEntryWordHandle word = ThreeReadings<CEntryWordHandle>();
  CEntryWordHandle copy(word);
  const CWordBodyBase* body = word.GetBody();
  const CInfoBody* kept = word.GetReading(2).GetBody();
  copy.RemoveExcludedReadings();
  EXPECT_EQ(copy.GetBody(), body);
  // The kept readings are moved, not copied.
  EXPECT_EQ(word.GetReading(1).GetBody(), kept);
  EXPECT_EQ(word.GetBody(), body);
  EXPECT_EQ(RefCount(word), 2);
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Entries(copy), (std::vector<std::string>{"a", "c"}));

  CEntryWordHandle empty;
  // With no body there is nothing to remove, and the call must not create one.
  empty.RemoveExcludedReadings();
  EXPECT_TRUE(empty.IsNull());
}

TEST_F(WordHandleTest, CopyReadingsToWritesIntoTheOtherWordsSharedBodyInPlace) {
  CEntryWordHandle source = ThreeReadings<CEntryWordHandle>();
  const CEntryWordHandle sourceCopy(source);
  CEntryWordHandle target;
  target.AppendReading(Reading("old", kPosNoun));
  const CEntryWordHandle targetCopy(target);
  const CWordBodyBase* targetBody = target.GetBody();

  // Here the written word is the argument, and its shared body is filled in place, so targetCopy
  // sees the new readings as well. The former reading is replaced, not added to. CopyReadingsFrom
  // differs: it first gives its own handle a separate body.
  sourceCopy.CopyReadingsTo(target);
  EXPECT_EQ(target.GetBody(), targetBody);
  EXPECT_EQ(targetCopy.GetBody(), targetBody);
  EXPECT_EQ(RefCount(target), 2);
  EXPECT_EQ(Entries(targetCopy), (std::vector<std::string>{"a", "b", "c"}));
  // The source is read only: still shared, unchanged.
  EXPECT_EQ(source.GetBody(), sourceCopy.GetBody());
  EXPECT_EQ(RefCount(source), 2);
  EXPECT_EQ(Entries(source), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(WordHandleTest, AnOtherWordWithoutABodyCountsAsTheEmptyWord) {
  const CEntryWordHandle none;
  CEntryWordHandle word = ThreeReadings<CEntryWordHandle>();
  EXPECT_TRUE(word.MergeReadings(none));
  EXPECT_TRUE(word.MergeReadingsIfNew(none));
  EXPECT_EQ(word.GetReadingCount(), 3);
  // Copying from a word without a body succeeds and puts an empty reading into slot 0, which
  // overwrites a. It does not count as a failure.
  EXPECT_TRUE(word.CopyReadingFrom(0, none, 0));
  EXPECT_TRUE(word.GetReading(0).IsNull());
  // The whole list is replaced by that of an empty word, so the count falls from 3 to 0.
  word.CopyReadingsFrom(none);
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_TRUE(none.IsNull());

  // An empty target gets its own class's body and the readings.
  const CEntryWordHandle source = ThreeReadings<CEntryWordHandle>();
  CResolvedWordHandle target;
  // The source is an entry word, yet the body created belongs to the target's class. Only the
  // readings cross over.
  source.CopyReadingsTo(target);
  ASSERT_FALSE(target.IsNull());
  EXPECT_EQ(DynamicType(target.GetBody()), typeid(CResolvedWordBody));
  EXPECT_EQ(Entries(target), (std::vector<std::string>{"a", "b", "c"}));

  // A source without a body writes nothing and creates nothing.
  CEntryWordHandle untouched;
  none.CopyReadingsTo(untouched);
  EXPECT_TRUE(untouched.IsNull());
}

TEST_F(WordHandleTest, MergingAWordWithItselfOrItsCopyEnds) {
  CAnalysisWordHandle word = ThreeReadings<CAnalysisWordHandle>();
  // Source and destination are the same list, so the merge must stop at the three readings present
  // at the start, or it would go on reading what it has just appended. The excluded b is not
  // merged, which gives 3 + 2 = 5.
  EXPECT_TRUE(word.MergeReadings(word));
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"a", "b", "c", "a", "c"}));

  CAnalysisWordHandle first = ThreeReadings<CAnalysisWordHandle>();
  const CAnalysisWordHandle second(first);
  // The two handles share a body at first. The merge unshares first, so second keeps its three
  // readings while first grows to five.
  EXPECT_TRUE(first.MergeReadings(second));
  EXPECT_EQ(Entries(first), (std::vector<std::string>{"a", "b", "c", "a", "c"}));
  EXPECT_EQ(Entries(second), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(WordHandleTest, AFailedCopyOnWriteLeavesTheHandleEmptyAndTheOtherIntact) {
  CAnalysisWordHandle word = ThreeReadings<CAnalysisWordHandle>();
  CAnalysisWordHandle copy(word);
  // The next word allocation is the private body the append needs, since the current one is
  // shared.
  CAllocationFailures::Arm(kWordAllocations, 1);
  EXPECT_FALSE(copy.AppendReading(Reading("n", kPosNoun)));
  // A failed split does not fall back to the shared body: the handle has already let go of it and
  // loses its readings. The count of word drops to 1, and the error is kept in the failing handle,
  // not in the body.
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(RefCount(word), 1);
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(word.GetStatus(), 0);

  // The status travels with copies.
  const CAnalysisWordHandle copyOfFailed(copy);
  EXPECT_EQ(copyOfFailed.GetStatus(), kStatusOutOfMemory);
}

TEST_F(WordHandleTest, AFailedCreationAnswersFailureInEachOperationsOwnSense) {
  CAnalysedWordHandle word;
  // One failure for each of the three calls that follow. After a failed call the handle still has
  // no body, so the next call tries to create one again.
  CAllocationFailures::Arm(kWordAllocations, 3);
  EXPECT_FALSE(word.AppendReading(Reading("n", kPosNoun)));
  // Pair stores answer true on failure.
  EXPECT_TRUE(word.AppendPair(1, 2));
  EXPECT_TRUE(word.SetPair(0, 1, 2));
  EXPECT_TRUE(word.IsNull());
  EXPECT_EQ(word.GetStatus(), kStatusOutOfMemory);

  // The fourth attempt gets its body, and false is the success answer here, the reverse of
  // AppendReading.
  EXPECT_FALSE(word.AppendPair(1, 2));
  EXPECT_TRUE(word.HasPairs());
  // A later success does not clear the failure.
  EXPECT_EQ(word.GetStatus(), kStatusOutOfMemory);
}

TEST_F(WordHandleTest, HasPairsExactlyWhenTheAnalysedWordHoldsAPair) {
  CAnalysedWordHandle word = ThreeReadings<CAnalysedWordHandle>();
  EXPECT_FALSE(word.HasPairs());
  EXPECT_FALSE(word.AppendPair(4, 5));
  EXPECT_TRUE(word.HasPairs());
  // Clearing the readings drops the pairs as well.
  word.ClearReadings();
  EXPECT_FALSE(word.HasPairs());

  CResolvedWordHandle resolved;
  // Storing at index 3 of an empty pair list extends it to four pairs, 0 to 3, so the count is one
  // more than the index.
  EXPECT_FALSE(resolved.SetPair(3, 1, 1));
  EXPECT_TRUE(resolved.HasPairs());
  EXPECT_EQ(resolved.GetPairCount(), 4);
}

TEST_F(WordHandleTest, CloneMakesAHandleOfTheSameClassSharingTheBody) {
  CEntryWordHandle entry = ThreeReadings<CEntryWordHandle>();
  // Cloning through the root class shows that the call is virtual: the result is still an entry
  // word handle.
  std::unique_ptr<CWordHandleRoot> root(static_cast<const CWordHandleRoot&>(entry).Clone());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(DynamicType(root.get()), typeid(CEntryWordHandle));
  EXPECT_EQ(static_cast<CWordHandle&>(*root).GetBody(), entry.GetBody());
  EXPECT_EQ(RefCount(entry), 2);

  CResolvedWordHandle failed;
  CAllocationFailures::Arm(kWordAllocations, 1);
  // Clearing an empty handle has to create a body first, so this uses up the armed failure and
  // leaves a null handle that carries a status. The Clone below can then allocate normally.
  failed.ClearReadings();
  ASSERT_EQ(failed.GetStatus(), kStatusOutOfMemory);
  std::unique_ptr<CResolvedWordHandle> clone(failed.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(clone->IsNull());

  // The clone's handle object also comes from the word allocations. When it fails, the answer is a
  // null pointer, which callers must check, and no reference is taken: the count stays 2, for
  // entry and root.
  CAllocationFailures::Arm(kWordAllocations, 1);
  EXPECT_EQ(entry.Clone(), nullptr);
  EXPECT_EQ(RefCount(entry), 2);
}

TEST_F(WordHandleTest, AssignFromWordMakesAResolvedWordOverTheSameReadings) {
  const CWordWithLanguages<CAnalysisWordHandle, CWordBody> plain(kLanguageGerman,
                                                                 kLanguageEnglish);
  // Shares the body that has the languages. The first append splits it, and the private copy must
  // keep both languages for the checks below.
  CAnalysisWordHandle word(plain);
  word.AppendReading(Reading("a", kPosNoun));
  word.AppendReading(Reading("b", kPosVerb));
  word.AppendReading(Reading("c", kPosAdjective));

  CResolvedWordHandle resolved = ThreeReadings<CResolvedWordHandle>();
  // Gives the target a selection beforehand, so that HasSelection being false later proves the old
  // state was replaced and not merged.
  resolved.SelectReading(0);
  resolved.AssignFromWord(word);
  EXPECT_EQ(DynamicType(resolved.GetBody()), typeid(CResolvedWordBody));
  EXPECT_EQ(RefCount(resolved), 1);
  EXPECT_EQ(resolved.GetLanguage(), kLanguageGerman);
  EXPECT_EQ(resolved.GetOtherLanguage(), kLanguageEnglish);
  EXPECT_EQ(Entries(resolved), (std::vector<std::string>{"a", "b", "c"}));
  for (uint8_t i = 0; i < 3; ++i) {
    // The word body is new, but the readings are shared: each slot points at the same reading body
    // as in the source.
    EXPECT_EQ(resolved.GetReading(i).GetBody(), word.GetReading(i).GetBody());
  }
  EXPECT_FALSE(resolved.HasSelection());
  EXPECT_EQ(resolved.GetStatus(), 0);
}

TEST_F(WordHandleTest, AssignFromWordTakesTheOthersStatusAndSurvivesItself) {
  CResolvedWordHandle word = ThreeReadings<CResolvedWordHandle>();
  word.SelectReading(2);
  ASSERT_TRUE(word.HasSelection());
  // The readings must be taken over before the old body is released, as both belong to the same
  // handle. The selection is lost because the word gets a new body.
  word.AssignFromWord(word);
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(word.HasSelection());

  CAnalysisWordHandle failed;
  CAllocationFailures::Arm(kWordAllocations, 1);
  failed.ClearReadings();
  // A source without a body yields an empty body, not a null handle, while its out-of-memory
  // status is carried over. A handle that is not null is therefore no proof of success; the status
  // has to be read.
  word.AssignFromWord(failed);
  EXPECT_FALSE(word.IsNull());
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_EQ(word.GetStatus(), kStatusOutOfMemory);

  CResolvedWordHandle noMemory = ThreeReadings<CResolvedWordHandle>();
  const CAnalysisWordHandle source = ThreeReadings<CAnalysisWordHandle>();
  CAllocationFailures::Arm(kWordAllocations, 1);
  // When the new body cannot be made, the target's former readings are not kept either: it ends up
  // null with the failure as its status.
  noMemory.AssignFromWord(source);
  EXPECT_TRUE(noMemory.IsNull());
  EXPECT_EQ(noMemory.GetStatus(), kStatusOutOfMemory);
}

TEST_F(WordHandleTest, StaticEmptyValuesAreReadOnlyAndStayEmpty) {
  // Checked at compile time: returning a non-const reference would let a caller change the one
  // empty word that everybody shares.
  static_assert(std::is_same_v<decltype(CEntryWordHandle::Empty()), const CEntryWordHandle&>);
  static_assert(
      std::is_same_v<decltype(CResolvedWordHandle::Empty()), const CResolvedWordHandle&>);
  static_assert(std::is_same_v<decltype(std::declval<const CWordHandle&>().GetReading(0)),
                               const CEntryInfoHandle&>);

  CEntryWordHandle word = ThreeReadings<CEntryWordHandle>();
  CEntryWordHandle fromEmpty(CEntryWordHandle::Empty());
  fromEmpty.AppendReading(Reading("x", kPosNoun));
  // Index 200 is far past the three readings, so this copies the static empty reading. Setting the
  // state on the copy must not reach the static one.
  CEntryInfoHandle pastTheEnd(word.GetReading(200));
  pastTheEnd.SetState(0);
  // A store past the end is dropped and does not lengthen the list, so the count stays 3.
  word.SetReadingText(200, "x");
  EXPECT_TRUE(CEntryWordHandle::Empty().IsNull());
  EXPECT_TRUE(CResolvedWordHandle::Empty().IsNull());
  EXPECT_TRUE(word.GetReading(200).IsNull());
  EXPECT_TRUE(GetEmptyEntryReading().IsNull());
  EXPECT_EQ(word.GetReadingCount(), 3);
}

TEST_F(WordHandleTest, EntryWordArrayReadsTheStaticEmptyWordPastItsEnd) {
  CEntryWordHandleArray words;
  EXPECT_EQ(&words.GetAt(0), &CEntryWordHandle::Empty());
  CEntryWordHandle word = ThreeReadings<CEntryWordHandle>();
  ASSERT_TRUE(words.Append(word));
  // The argument is an element of the same array. If the append moves the elements to a larger
  // block, it must still store the right word, though the reference points into the old one.
  ASSERT_TRUE(words.Append(words.GetAt(0)));
  EXPECT_EQ(words.GetAt(1).GetBody(), word.GetBody());
  // One reference for word and one for each of the two elements; Clear gives both back.
  EXPECT_EQ(RefCount(word), 3);
  EXPECT_TRUE(words.GetAt(2).IsNull());
  EXPECT_EQ(&words.GetAt(2), &CEntryWordHandle::Empty());

  words.Clear();
  EXPECT_EQ(RefCount(word), 1);

  int32_t sink = 0;
  CEntryWordHandleArray failing;
  failing.SetStatusSink(&sink);
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(failing.Append(word));
  EXPECT_EQ(failing.GetCount(), 0u);
  EXPECT_EQ(sink, kStatusOutOfMemory);
  // The failed append must not keep a reference to the word it could not store.
  EXPECT_EQ(RefCount(word), 1);
}

TEST_F(WordHandleTest, HandleArraysReleaseEveryBodyWhenDestroyed) {
  CResolvedWordHandle word = ThreeReadings<CResolvedWordHandle>();
  // Slot 1 is left empty on purpose: delete[] has to cope with handles without a body between
  // those that hold one.
  CResolvedWordHandle* block = new CResolvedWordHandle[3];
  block[0] = word;
  block[2] = word;
  EXPECT_EQ(RefCount(word), 3);
  delete[] block;
  EXPECT_EQ(RefCount(word), 1);
}

TEST_F(WordHandleTest, ResolvedWordsAnswerForTheirSelectionThroughTheHandle) {
  CResolvedWordHandle word = ThreeReadings<CResolvedWordHandle>();
  // The search goes by the extra text, so z finds reading 2, whose entry text is c.
  EXPECT_TRUE(word.SelectReadingByText("z"));
  EXPECT_EQ(Text(word.GetEntryText()), "c");
  EXPECT_EQ(Text(word.GetSelectedEntryText()), "c");
  EXPECT_EQ(Text(word.GetSelectedReadingString()), "z");
  EXPECT_EQ(word.GetCommonCategory(), kPosNoun);
  // Marking the selected reading does not show: its state still reads 0, whereas the excluded b of
  // an unselected word reads 1.
  word.SetReadingState(2, 1);
  EXPECT_EQ(word.GetReadingState(2), 0);
  // The match text belongs to the reading asked for, here x of reading 0, and does not follow the
  // selection.
  EXPECT_EQ(Text(word.GetReadingMatchText(0)), "x");
}

TEST_F(WordHandleTest, AnAnalysisWordMadeForALanguagePairCarriesBothLanguages) {
  const CAnalysisWordHandle word(kLanguageGerman, kLanguageEnglish);
  ASSERT_FALSE(word.IsNull());
  EXPECT_EQ(word.GetLanguage(), kLanguageGerman);
  EXPECT_EQ(word.GetOtherLanguage(), kLanguageEnglish);
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_EQ(word.GetStatus(), 0);
  CAllocationFailures::Arm(kWordAllocations, 1);
  // A constructor has no return value, so a failed body shows only as a null handle with a status.
  const CAnalysisWordHandle failed(kLanguageGerman, kLanguageEnglish);
  EXPECT_TRUE(failed.IsNull());
  EXPECT_EQ(failed.GetStatus(), kStatusOutOfMemory);
}

// A reading whose first analysed form is (group, form, text).
CEntryInfoHandle WithForm(const char* entry, uint8_t category, uint8_t group, uint8_t form,
                          const char* text) {
  CEntryInfoHandle reading = Reading(entry, category);
  reading.CodedTextsRef().Append(CCodedText{0, group, form, CRefString(text)});
  return reading;
}

TEST_F(WordHandleTest, AddWordReadingsSkipsOnlyReadingsAlreadyThere) {
  CAnalysisWordHandle word(kLanguageGerman, kLanguageEnglish);
  word.AppendReading(WithForm("Haus", kPosNoun, 1, 4, "Häuser"));
  CAnalysisWordHandle other(kLanguageGerman, kLanguageEnglish);
  other.AppendReading(WithForm("Haus", kPosNoun, 1, 4, "Häuser"));  // already there
  other.AppendReading(WithForm("Haus", kPosNoun, 1, 2, "Hauses"));  // another form
  other.AppendReading(WithForm("Maus", kPosNoun, 1, 4, "Häuser"));  // another entry
  // Two alike readings of the other word (two translations of one entry)
  // are both new to the word.
  other.AppendReading(WithForm("kaufen", kPosVerb, 2, 1, "kaufe"));
  other.AppendReading(WithForm("kaufen", kPosVerb, 2, 1, "kaufe"));
  // Each reading is compared with those the word held before the call, not with those just added,
  // so both kaufen readings get in. One Haus is skipped and four are added to the one held, giving
  // five.
  EXPECT_TRUE(word.AddWordReadings(other));
  EXPECT_EQ(Entries(word),
            (std::vector<std::string>{"Haus", "Haus", "Maus", "kaufen", "kaufen"}));
  // Adding the same word again adds nothing; a word adds nothing to itself.
  EXPECT_TRUE(word.AddWordReadings(other));
  EXPECT_EQ(word.GetReadingCount(), 5);
  EXPECT_TRUE(word.AddWordReadings(word));
  EXPECT_EQ(word.GetReadingCount(), 5);
  // Readings without forms are alike when their entry texts are.
  CAnalysisWordHandle bare;
  bare.AppendReading(Reading("a", kPosNoun));
  CAnalysisWordHandle more;
  more.AppendReading(Reading("a", kPosVerb));
  more.AppendReading(Reading("b", kPosNoun));
  // The noun a and the verb a count as alike, because the category is not compared. Only b is
  // added.
  EXPECT_TRUE(bare.AddWordReadings(more));
  EXPECT_EQ(Entries(bare), (std::vector<std::string>{"a", "b"}));
}

TEST_F(WordHandleTest, AddWordReadingsThatOutgrowTheListKeepOrderAndShareTheReadings) {
  CAnalysisWordHandle word(kLanguageGerman, kLanguageEnglish);
  const char* held[] = {"a", "b", "c", "d", "e"};
  for (const char* entry : held) word.AppendReading(WithForm(entry, kPosNoun, 1, 1, entry));
  // The other word starts as a copy of this one, so it shares its readings
  // and, until it is changed, its reading list.
  CAnalysisWordHandle other(word);
  const char* added[] = {"f", "g", "h", "i", "j", "k", "l"};
  for (const char* entry : added) other.AppendReading(WithForm(entry, kPosNoun, 1, 1, entry));
  // The first five readings of other are already there and are skipped; the seven new ones follow
  // in their order, 5 + 7 = 12. The list must grow during this without losing or reordering what
  // it held.
  EXPECT_TRUE(word.AddWordReadings(other));
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                     "j", "k", "l"}));
  for (uint8_t i = 0; i < 12; ++i) {
    // Holds for a to e because both words still share them from the copy, and for f to l because
    // adding shares a reading body instead of duplicating it.
    EXPECT_EQ(word.GetReading(i).GetBody(), other.GetReading(i).GetBody());
  }
  EXPECT_EQ(other.GetReadingCount(), 12);
}

}  // namespace word_handle_test
