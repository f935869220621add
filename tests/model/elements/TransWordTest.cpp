/*
 * Checks a word that holds alternative translations, where an alternative is a source and target
 * pair or a compound and has an excluded flag and a score in arrays that run in step. Small
 * builders make words from short texts, set flags and scores straight in the body and read them
 * back as vectors. The tests address alternatives through a path, narrow, score, choose or write,
 * then compare the vectors. Words, elements and readings share their bodies until a write, so many
 * tests keep a second holder to see that it stays as it was. Allocation failures are armed through
 * static calls, so inputs are built before arming where their own allocations could use the
 * failure up.
 */
#include "model/elements/TransWord.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/elements/Compound.h"
#include "model/elements/WordAnalyserRef.h"
#include "support/RefStringText.h"

namespace trans_word_test {

// The proper-noun attribute bit a literal noun gets from a non-zero flag.
constexpr uint32_t kProperNoun = 0x100000;

// The tests fill this by position, as in {"c", kPosNoun, 0, 0, true}, so a new field belongs at
// the end; in the middle it would shift the meaning of the existing lists. The defaults make {"a"}
// a plain noun pair.
struct PairShape {
  const char* source;
  uint8_t category = kPosNoun;
  uint32_t attributes = 0;
  // The target's part of speech; 0 takes the source's.
  uint8_t targetCategory = 0;
  // A reading with the singular as its only form: removing it empties it.
  bool singleForm = false;
};

// A pairing of the English source word with its upper-cased German target.
CPairRef Pair(const PairShape& shape) {
  CTransInfoHandle source;
  CTransInfoHandle target;
  std::string upper(shape.source);
  // The shift holds only for the letters a to z: 'b' is 98, and 98 - 97 + 65 gives 66, 'B'. A
  // source text with a space, digit or capital would turn into some other character.
  for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
  source.SetLiteral(CRefString(shape.source), shape.category, 0, kLanguageEnglish);
  target.SetLiteral(CRefString(upper.c_str()),
                    shape.targetCategory != 0 ? shape.targetCategory : shape.category, 0,
                    kLanguageGerman);
  // Both sides get the same bits, so a test that depends on attributes finds them on whichever
  // side its path names.
  source.AttributesRef().SetMask(shape.attributes);
  target.AttributesRef().SetMask(shape.attributes);
  if (shape.singleForm) {
    source.FeaturesRef().SetByte(1, 0);
    source.FeaturesRef().SetByte(1, 0x1);
  }
  return CPairRef(source, target);
}

// The list order fixes the numbering: the first shape is item 0 of the flag and score arrays but
// trans index 1 in a path.
CTransWord Word(std::initializer_list<PairShape> shapes) {
  CTransWord word;
  for (const PairShape& shape : shapes) word.AddAlternative(Pair(shape));
  return word;
}

CTransWord Nouns(std::initializer_list<const char*> sources) {
  CTransWord word;
  for (const char* source : sources) word.AddAlternative(Pair({source}));
  return word;
}

// Test seam of the fixtures: sets the stored flags as they are.
void SetExcludedFlags(CTransWord& word, std::initializer_list<uint8_t> flags) {
  // MakeUnique first gives the word a body of its own, so copies taken earlier keep their flags. A
  // failed ASSERT in this helper returns from the helper only; the calling test goes on.
  CTransWordBody* body = word.MakeUnique();
  ASSERT_NE(body, nullptr);
  uint32_t i = 0;
  // Flags go in by position and the selection is not updated, so a word with one live alternative
  // left this way still has none selected. Give no more flags than there are alternatives.
  for (uint8_t flag : flags) body->ExcludedRef().ItemAt(i++) = flag;
}

// Writes the scores as given, which RaiseScore cannot do: this can lower a score and can set one
// on an excluded alternative.
void SetScores(CTransWord& word, std::initializer_list<int32_t> scores) {
  CTransWordBody* body = word.MakeUnique();
  ASSERT_NE(body, nullptr);
  uint32_t i = 0;
  for (int32_t score : scores) body->ScoresRef().ItemAt(i++) = score;
}

// Reduces each flag to 1 or 0, so that results compare equal to a literal list whatever non-zero
// value is stored.
std::vector<uint8_t> Flags(const CTransWord& word) {
  std::vector<uint8_t> flags;
  for (uint32_t i = 0; i < word.GetCount(); ++i) flags.push_back(word.IsExcluded(i) ? 1 : 0);
  return flags;
}

std::vector<int32_t> Scores(const CTransWord& word) {
  std::vector<int32_t> scores;
  for (uint32_t i = 0; i < word.GetCount(); ++i) scores.push_back(word.GetScore(i));
  return scores;
}

// Passes for the alternatives whose reading has this entry text.
CReadingOp EntryIs(const char* text) {
  return CReadingOp(ReadingOpEntryText, 0, CTaggedValue(CRefString(text)));
}
// Passes for every alternative.
CReadingOp Always() { return CReadingOp(ReadingOpCategory, 0, CTaggedValue()); }

// How the trans index chooses, as the tests below pin it down: 0 means the live alternatives
// together, 1 and up a single one counted from 1, -1 the first live one, -2 the last live one and
// -3 the live ones of the given part of speech. Other negative numbers name none.
CObjectPath Trans(int32_t transIndex, uint8_t partOfSpeech = 0, int32_t side = kPathSideSource) {
  CObjectPath path;
  path.transIndex = transIndex;
  path.partOfSpeech = partOfSpeech;
  path.side = side;
  return path;
}

// Gives the entry text of whatever handle it is passed, so after SwapSides it can show a former
// target.
std::string SourceText(const CTransInfoHandle& handle) { return Text(handle.GetEntryText()); }

// The cast gives null for a compound alternative. The pointer is only borrowed: a later write to
// the word may put another element in that place, so fetch it again after a change.
const CPair* PairAt(const CTransWord& word, uint32_t i) {
  return dynamic_cast<const CPair*>(word.GetAlternative(i).GetElement());
}

// A word of one compound alternative whose positions are the given nouns.
CTransWord CompoundWord(std::initializer_list<const char*> positions) {
  // The reference starts out empty and becomes a compound through the appends; each position is
  // itself a word with one noun alternative.
  CPairRef compound;
  for (const char* position : positions) compound.AppendCompound(Nouns({position}));
  CTransWord word;
  word.AddAlternative(compound);
  return word;
}

// --- Copy on write ---

TEST(TransWordTest, CopiesShareTheBodyUntilOneOfThemChanges) {
  CTransWord word = Nouns({"a", "b"});
  CTransWord copy(word);
  ASSERT_EQ(copy.GetBody(), word.GetBody());
  EXPECT_EQ(word.GetBody()->GetRefCount(), 2);

  // The add has to clone first, because the body has two holders. The copy then gives up its
  // share, which takes the count of the old body from 2 back to 1.
  copy.AddAlternative(Pair({"c"}));

  EXPECT_NE(copy.GetBody(), word.GetBody());
  EXPECT_EQ(word.GetCount(), 2u);
  EXPECT_EQ(copy.GetCount(), 3u);
  EXPECT_EQ(word.GetBody()->GetRefCount(), 1);
  EXPECT_EQ(copy.GetBody()->GetRefCount(), 1);
}

TEST(TransWordTest, AClonedBodySharesItsElementsUntilAnElementChanges) {
  CTransWord word = Nouns({"a", "b"});
  CTransWord copy(word);
  // A change of the word's own state clones the body but not the elements.
  copy.RaiseScore(Trans(0), Always(), 4);
  ASSERT_NE(copy.GetBody(), word.GetBody());
  EXPECT_EQ(copy.GetAlternative(0).GetElement(), word.GetAlternative(0).GetElement());
  EXPECT_EQ(Scores(word), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(Scores(copy), (std::vector<int32_t>{4, 4}));

  // The slot belongs to a reading inside the element, and the element is still shared although the
  // bodies are not. Without a second clone at this level the text would show up in the other word
  // too.
  copy.SetSlotValue(Trans(0), 40, CTaggedValue(CRefString("tail")));

  EXPECT_NE(copy.GetAlternative(0).GetElement(), word.GetAlternative(0).GetElement());
  EXPECT_EQ(Text(copy.GetSlotValue(Trans(0), 40).GetText()), "tail");
  EXPECT_EQ(word.GetSlotValue(Trans(0), 40).GetType(), CTaggedValue::kTypeEmpty);
}

TEST(TransWordTest, AssignReleasesTheOldBodyAndSharesTheNewOne) {
  CTransWord first = Nouns({"a"});
  // Holds the old body of the first word, so that its release can be seen: the count goes from 2
  // to 1 instead of the body going away.
  CTransWord keeper(first);
  CTransWord second = Nouns({"b", "c"});
  first.Assign(second);
  EXPECT_EQ(first.GetBody(), second.GetBody());
  EXPECT_EQ(second.GetBody()->GetRefCount(), 2);
  EXPECT_EQ(keeper.GetBody()->GetRefCount(), 1);
  // Assigning the same body again changes nothing.
  first = second;
  EXPECT_EQ(second.GetBody()->GetRefCount(), 2);
  // Gives up one share only; the second word keeps the body and becomes its single holder.
  first.Release();
  EXPECT_TRUE(first.IsNull());
  EXPECT_EQ(second.GetBody()->GetRefCount(), 1);
}

TEST(TransWordTest, ReadsOfAnEmptyWordAnswerDefaultsWithoutMakingABody) {
  const CTransWord word;
  const CObjectPath path;
  EXPECT_FALSE(word.TestOp(path, Always()));
  EXPECT_FALSE(word.TestOpEx(path, Always()));
  EXPECT_EQ(word.GetSlotValue(path, 0).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(word.GetInfoHandle(path).IsNull());
  EXPECT_EQ(word.GetFeatureValue(path, 0, CRefString("Gender")).GetType(),
            CTaggedValue::kTypeEmpty);
  EXPECT_EQ(Text(word.GetCompoundPrefix()), "");
  EXPECT_EQ(Text(word.GetFormNames(path)), "");
  EXPECT_EQ(word.GetAlternativeCount(path), 0);
  EXPECT_EQ(word.GetCompoundLength(), 0);
  // An empty word matches nothing from either side, so both the receiver and the argument are
  // tried empty.
  EXPECT_FALSE(word.MatchesAny(Nouns({"a"}), 64, 64));
  EXPECT_FALSE(Nouns({"a"}).MatchesAny(word, 64, 64));
  EXPECT_EQ(Text(word.Format()), "Word()");
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
  // Checked last on purpose: it shows that none of the reads above made a body as a side effect.
  EXPECT_TRUE(word.IsNull());
}

TEST(TransWordTest, AChangeToAnEmptyWordMakesABody) {
  CTransWord word;
  // Swapping adds no alternative, so what can be seen afterwards is the bare new body: count 0, no
  // selection, not resolved.
  word.SwapSides();
  ASSERT_FALSE(word.IsNull());
  EXPECT_EQ(word.GetCount(), 0u);
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
  EXPECT_FALSE(word.IsResolved());
}

TEST(TransWordTest, ABodyThatCannotBeMadeLeavesStatus3000AndNoBody) {
  CTransWord word;
  // The armed failure hits the first body allocation and is used up by it, which is why the second
  // add below works without disarming.
  CAllocationFailures::Arm(kTransWordBodyAllocations, 1);
  word.AddAlternative(Pair({"a"}));
  EXPECT_EQ(word.GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(word.IsNull());
  EXPECT_EQ(word.GetCount(), 0u);
  // The status stays and is carried into copies; later changes work again.
  word.AddAlternative(Pair({"a"}));
  EXPECT_EQ(word.GetCount(), 1u);
  EXPECT_EQ(CTransWord(word).GetStatus(), kStatusOutOfMemory);
}

TEST(TransWordTest, ACloneThatCannotBeMadeLeavesTheOtherSharerIntact) {
  CTransWord word = Nouns({"a", "b"});
  CTransWord copy(word);
  CAllocationFailures::Arm(kTransWordBodyAllocations, 1);
  copy.AddAlternative(Pair({"c"}));
  // The copy lets go of the shared body before it has a new one, so after the failure it holds
  // nothing and carries the status itself. The other word is left as sole holder with both
  // alternatives.
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(word.GetStatus(), 0);
  EXPECT_EQ(word.GetCount(), 2u);
  EXPECT_EQ(word.GetBody()->GetRefCount(), 1);
}

TEST(TransWordTest, ACloneThatCannotTakeEveryAlternativeCountsAsNoClone) {
  CTransWord word = Nouns({"a", "b"});
  CTransWord copy(word);
  // Here the new body itself can be had but a block for its arrays cannot. A clone with only part
  // of the alternatives would lose translations unnoticed, so it is given up whole and the word
  // ends up null.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  copy.RaiseScore(Trans(0), Always(), 1);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(Scores(word), (std::vector<int32_t>{0, 0}));
}

TEST(TransWordTest, AnAlternativeThatCannotBeStoredIsAddedToNoArray) {
  // Five alternatives fill the first block of each array.
  CTransWord word = Nouns({"a", "b", "c", "d", "e"});
  // Built before arming, so that only the add itself can meet the failure.
  const CPairRef sixth = Pair({"f"});
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  word.AddAlternative(sixth);
  // This failure is recorded on the body, which survives, unlike the failed clone above, where the
  // word has the status and no body.
  const CTransWordBody* body = word.GetBody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetStatus(), kStatusOutOfMemory);
  // The three arrays are read by one common index, so the add must leave them equally long: 5, 5
  // and 5, not 6, 5 and 5.
  EXPECT_EQ(body->Alternatives().GetCount(), 5u);
  EXPECT_EQ(body->Excluded().GetCount(), 5u);
  EXPECT_EQ(body->Scores().GetCount(), 5u);
  // A failed body is no longer narrowed.
  word.KeepPassing(Trans(0), EntryIs("a"));
  // On a body without a failure, keeping only "a" would have given 0, 1, 1, 1, 1.
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>(5, 0)));
}

TEST(TransWordTest, AWordCanTakeItsOwnAlternativeAgainAcrossAGrowth) {
  CTransWord word = Nouns({"a"});
  // The argument comes from the very array that grows. One alternative and 12 adds make 13, well
  // past the first block of five, so the element must survive the move to larger blocks.
  for (int i = 0; i < 12; ++i) word.AddAlternative(word.GetAlternative(0));
  ASSERT_EQ(word.GetCount(), 13u);
  EXPECT_EQ(word.GetAlternative(12).GetElement(), word.GetAlternative(0).GetElement());
  EXPECT_EQ(SourceText(word.GetInfoHandle(Trans(13))), "a");
}

TEST(TransWordTest, ReservingRoomLeavesTheSharersAloneAndLetsTheAddsNeedNoBlock) {
  CTransWord word = Nouns({"a", "b"});
  const CTransWord sharer(word);
  // The body is shared, so reserving counts as a change and clones it, although the number of
  // alternatives stays 2.
  ASSERT_TRUE(word.ReserveAlternatives(20));
  EXPECT_NE(word.GetBody(), sharer.GetBody());
  EXPECT_EQ(word.GetCount(), 2u);
  EXPECT_EQ(word.GetAlternative(1).GetElement(), sharer.GetAlternative(1).GetElement());
  std::vector<CPairRef> more;
  // These ten pairs are made ahead of the armed failure, so the adds below are the only steps that
  // could trigger it. With the two already present they come to 12, within the 20 reserved.
  for (const char* source : {"c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}) {
    more.push_back(Pair({source}));
  }
  // Every add up to the reserved count fits the blocks already made: a new
  // block would fail and fail the word.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  for (const CPairRef& pair : more) word.AddAlternative(pair);
  // Nothing used the armed failure up, so it has to be removed here or it would strike a later
  // allocation.
  CAllocationFailures::DisarmAll();
  EXPECT_EQ(word.GetBody()->GetStatus(), 0);
  EXPECT_EQ(word.GetCount(), 12u);
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>(12, 0)));
  EXPECT_EQ(SourceText(word.GetInfoHandle(Trans(12))), "l");
  EXPECT_EQ(sharer.GetCount(), 2u);
}

TEST(TransWordTest, AReservationThatCannotBeMadeFailsTheWord) {
  CTransWord word = Nouns({"a"});
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // A false result is not the only sign: the body keeps the failure status too, while the
  // alternative already held stays in place.
  EXPECT_FALSE(word.ReserveAlternatives(40));
  CAllocationFailures::DisarmAll();
  ASSERT_NE(word.GetBody(), nullptr);
  EXPECT_EQ(word.GetBody()->GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(word.GetCount(), 1u);
}

// --- Building ---

TEST(TransWordTest, ASingleCompoundIsSelectedAndASecondAlternativeClearsTheSelection) {
  CTransWord word = CompoundWord({"a", "b"});
  // A compound that stands alone is selected at once, with no choosing step; the next add makes
  // the word open again and drops the selection.
  EXPECT_EQ(word.GetSelected(), 0);
  word.AddAlternative(Pair({"c"}));
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(Scores(word), (std::vector<int32_t>{0, 0}));
  // A single pair is not selected.
  EXPECT_EQ(Nouns({"a"}).GetSelected(), kTransWordNoSelection);
}

TEST(TransWordTest, SetSinglePairReplacesTheWholeWordWithOneLiteralPair) {
  CTransWord word = Nouns({"a", "b"});
  word.RaiseScore(Trans(0), Always(), 3);
  // Shares the body that is about to be replaced, to show that the old alternatives and their
  // scores of 3 live on for other holders.
  const CTransWord before(word);
  word.SetSinglePair(CRefString("house"), kPosNoun, 0, CRefString("Haus"), kLanguageEnglish,
                     kLanguageGerman);
  ASSERT_EQ(word.GetCount(), 1u);
  // The score shown is 0, so the 3 raised earlier does not carry over to the new pair. The Unknown
  // wrapper appears because a single plain pair is not selected.
  EXPECT_EQ(Text(word.Format()), "Word(Unknown((house, Haus), 0))");
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
  const CPair* pair = PairAt(word, 0);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->GetSource().GetLanguage(), kLanguageEnglish);
  EXPECT_EQ(pair->GetTarget().GetLanguage(), kLanguageGerman);
  EXPECT_EQ(before.GetCount(), 2u);
  EXPECT_EQ(Scores(before), (std::vector<int32_t>{3, 3}));
}

// --- Tests of the alternatives ---

// Alternatives a (noun), b (verb, excluded), c (noun), d (verb), e (noun,
// excluded): the last live one is d, and e at the end is skipped.
CTransWord Mixed() {
  // Trans indexes 1 to 5 stand for a to e, so 2 and 5 name excluded ones. The live ones are the
  // nouns a and c and the verb d.
  CTransWord word = Word({{"a"}, {"b", kPosVerb}, {"c"}, {"d", kPosVerb}, {"e"}});
  SetExcludedFlags(word, {0, 1, 0, 0, 1});
  return word;
}

TEST(TransWordTest, TestOpReachesTheAlternativesTheTransIndexNames) {
  // One accepted text is enough to tell the two tests apart: with a, c and d live and only "a"
  // passing, TestOp over index 0 is false and TestOpEx is true.
  struct Case {
    int32_t transIndex;
    uint8_t partOfSpeech;
    const char* passing;  // the one entry text the test accepts
    bool testOp;
    bool testOpEx;
  };
  // An index for one place looks at that alternative and no further: for -1 and "c" the first live
  // one is a, so both answers are false although c is live. Index 2 names the excluded b and 6
  // lies past the end, so they fail as well.
  const Case cases[] = {
      // Every live one must pass (TestOp), or any (TestOpEx).
      {0, 0, "a", false, true},
      {0, 0, "b", false, false},
      {-1, 0, "a", true, true},
      {-1, 0, "c", false, false},
      {-2, 0, "d", true, true},
      {-2, 0, "e", false, false},
      {-3, kPosVerb, "d", true, true},
      {-3, kPosVerb, "b", false, false},
      {-3, kPosNoun, "a", false, true},
      {-3, kPosAdjective, "a", false, false},
      {2, 0, "b", false, false},
      {3, 0, "c", true, true},
      {6, 0, "a", false, false},
      {-4, 0, "a", false, false},
  };
  const CTransWord word = Mixed();
  for (const Case& c : cases) {
    const CObjectPath path = Trans(c.transIndex, c.partOfSpeech);
    EXPECT_EQ(word.TestOp(path, EntryIs(c.passing)), c.testOp) << c.transIndex << c.passing;
    EXPECT_EQ(word.TestOpEx(path, EntryIs(c.passing)), c.testOpEx) << c.transIndex << c.passing;
  }
  EXPECT_TRUE(word.TestOp(Trans(0), Always()));
  // Only the live nouns a and c are asked here; the verb d plays no part.
  EXPECT_TRUE(word.TestOp(Trans(-3, kPosNoun), Always()));
}

TEST(TransWordTest, TestOpOfAWordWithEveryAlternativeExcludedIsTrueAndOfNoneFalse) {
  CTransWord word = Nouns({"a", "b"});
  SetExcludedFlags(word, {1, 1});
  // With no live alternative there is none that could fail, so the test over all of them holds
  // even for a text that none has. TestOpEx needs one that passes and stays false.
  EXPECT_TRUE(word.TestOp(Trans(0), EntryIs("nothing")));
  EXPECT_FALSE(word.TestOpEx(Trans(0), Always()));
  // The first or last live alternative does not exist here, so these tests have nothing to ask and
  // answer false, unlike index 0.
  EXPECT_FALSE(word.TestOp(Trans(-1), Always()));
  EXPECT_FALSE(word.TestOp(Trans(-2), Always()));
  CTransWord empty;
  empty.SwapSides();  // a body without alternatives
  // True for all of none applies only if the word has alternatives; with a count of 0 the answer
  // is false.
  EXPECT_FALSE(empty.TestOp(Trans(0), Always()));
}

TEST(TransWordTest, WithASelectionOnlyTheSelectedAlternativeAnswers) {
  CTransWord word = Nouns({"a", "b", "c"});
  word.KeepPassing(Trans(0), EntryIs("b"));
  // Selected is a position from 0, so 1 means b, which a path calls index 2.
  ASSERT_EQ(word.GetSelected(), 1);
  // Excluded ones no longer answer; the selected one answers for every
  // index that does not name another alternative.
  EXPECT_TRUE(word.TestOp(Trans(0), EntryIs("b")));
  EXPECT_TRUE(word.TestOp(Trans(-1), EntryIs("b")));
  EXPECT_TRUE(word.TestOp(Trans(2), EntryIs("b")));
  // Index 1 names the excluded a, so the answer is false even though the operation fits a's own
  // text.
  EXPECT_FALSE(word.TestOp(Trans(1), EntryIs("a")));
  EXPECT_FALSE(word.TestOpEx(Trans(3), Always()));
  // Index -4 names no alternative, and without a selection such a test is false; here the selected
  // one answers in its place.
  EXPECT_TRUE(word.TestOpEx(Trans(-4), EntryIs("b")));
}

// --- Narrowing ---

TEST(TransWordTest, KeepPassingExcludesTheFailingOnesAndSelectsASingleSurvivor) {
  CTransWord word = Nouns({"a", "b", "c"});
  // Two exclusions happen in one call, and because exactly one alternative is left the call also
  // selects it.
  word.KeepPassing(Trans(0), EntryIs("b"));
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{1, 0, 1}));
  EXPECT_EQ(word.GetSelected(), 1);
}

TEST(TransWordTest, DropPassingThatLeavesTwoSurvivorsSelectsNone) {
  CTransWord word = Nouns({"a", "b", "c"});
  // The opposite of KeepPassing: passing is what excludes. With a and c left the word stays open.
  word.DropPassing(Trans(0), EntryIs("b"));
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
}

TEST(TransWordTest, NarrowingNeverExcludesTheLastLiveAlternative) {
  CTransWord word = Nouns({"a", "b"});
  SetExcludedFlags(word, {1, 0});
  word.KeepPassing(Trans(0), EntryIs("a"));  // b fails but is the last live one
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{1, 0}));
  // One live alternative alone is not enough for a selection: this call excluded nothing, so it
  // selected nothing.
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
  CTransWord all = Nouns({"a", "b"});
  // All alternatives pass and would go, and then none goes: a keeps its flag at 0 as well, so the
  // word does not depend on the order in which they were tried.
  all.DropPassing(Trans(0), Always());
  EXPECT_EQ(Flags(all), (std::vector<uint8_t>{0, 0}));
}

TEST(TransWordTest, NarrowingByPositionMarksOnlyTheFirstMatchFromThatEnd) {
  struct Case {
    int32_t transIndex;
    bool keep;
    std::vector<uint8_t> flags;
  };
  // With -1 and keep "b" the walk starts at a, which fails and is marked, and stops there; c fails
  // the test too but stays live. Index -2 does the same from c backwards.
  const Case cases[] = {
      // Keep "b": a fails first from the front, c first from the back.
      {-1, true, {1, 0, 0}},
      {-2, true, {0, 0, 1}},
      // Drop what passes: the first live one from each end.
      {-1, false, {1, 0, 0}},
      {-2, false, {0, 0, 1}},
      // A numbered alternative is narrowed inside (nothing for a pair).
      {2, true, {0, 0, 0}},
      {-4, true, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    CTransWord word = Nouns({"a", "b", "c"});
    if (c.keep) {
      word.KeepPassing(Trans(c.transIndex), EntryIs("b"));
    } else {
      word.DropPassing(Trans(c.transIndex), Always());
    }
    EXPECT_EQ(Flags(word), c.flags) << c.transIndex << c.keep;
    // At least two alternatives stay live in each case, so there is no single survivor to select.
    EXPECT_EQ(word.GetSelected(), kTransWordNoSelection) << c.transIndex;
  }
}

TEST(TransWordTest, KeepPassingByPartOfSpeechLeavesTheOtherPartsOfSpeechAlone) {
  CTransWord word = Word({{"a"}, {"b", kPosVerb}, {"c", kPosVerb}});
  // The noun a has not got the text "c" either, but it lies outside the part of speech asked for.
  // Only b goes, and a and c remain.
  word.KeepPassing(Trans(-3, kPosVerb), EntryIs("c"));
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
}

TEST(TransWordTest, ApplyOpExcludesAlternativesLeftWithoutForms) {
  CTransWord word = Word({{"a", kPosNoun, 0, 0, true}, {"b"}, {"c", kPosNoun, 0, 0, true}});
  // The operation takes the singular away from noun readings. For a and c that was the only form,
  // so nothing is left of them; b has further forms and lives on.
  const CReadingOp removeSingular(ReadingOpForm, kPosNoun, CTaggedValue(kFormSingular));
  word.ApplyOp(Trans(0), removeSingular);
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{1, 0, 1}));
  // Although b is the only live one now, ApplyOp does not select it, which differs from
  // KeepPassing with a single survivor.
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
  EXPECT_FALSE(word.GetInfoHandle(Trans(2)).GetFeatures().HasForm(kPosNoun, kFormSingular,
                                                                   kLanguageEnglish));
}

TEST(TransWordTest, ApplyOpThatExcludesTheLastLiveAlternativeRevivesAndSelectsIt) {
  CTransWord word = Word({{"a", kPosNoun, 0, 0, true}, {"b", kPosNoun, 0, 0, true}});
  const CReadingOp removeSingular(ReadingOpForm, kPosNoun, CTaggedValue(kFormSingular));
  word.ApplyOp(Trans(0), removeSingular);
  // Both readings lose their last form. Item 0 is excluded, but excluding item 1 too would leave
  // the word without a live alternative, so that one is brought back and selected. Narrowing by a
  // test would have left both live.
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(word.GetSelected(), 1);
}

TEST(TransWordTest, ApplyOpOnANumberedAlternativeReachesItEvenWhenExcluded) {
  CTransWord word = Word({{"a"}, {"b", kPosNoun, 0, 0, true}});
  SetExcludedFlags(word, {0, 1});
  const CReadingOp removeSingular(ReadingOpForm, kPosNoun, CTaggedValue(kFormSingular));
  word.ApplyOp(Trans(2), removeSingular);
  // Read through the element, because the word answers no reading for the index of an excluded
  // alternative.
  const CPair* pair = PairAt(word, 1);
  ASSERT_NE(pair, nullptr);
  EXPECT_FALSE(pair->GetSource().GetFeatures().HasForm(kPosNoun, kFormSingular,
                                                       kLanguageEnglish));
  // Changing an excluded alternative does not bring it back, and a keeps its place as the live
  // one.
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{0, 1}));
}

TEST(TransWordTest, RaiseScoreComparesSignedAndNeverLowers) {
  CTransWord word = Nouns({"a", "b", "c"});
  // The values sit on both sides of -3, so the larger of old and new is kept: 0 and -3 give 0, -10
  // and -3 give -3, 5 and -3 give 5.
  SetScores(word, {0, -10, 5});
  word.RaiseScore(Trans(0), Always(), -3);
  // 0 stays (an unsigned comparison would take -3 as a huge score).
  EXPECT_EQ(Scores(word), (std::vector<int32_t>{0, -3, 5}));
  word.RaiseScore(Trans(0), EntryIs("a"), 7);
  EXPECT_EQ(Scores(word), (std::vector<int32_t>{7, -3, 5}));
}

TEST(TransWordTest, RaiseScoreReachesOnlyLivePassingAlternatives) {
  struct Case {
    int32_t transIndex;
    uint8_t partOfSpeech;
    std::vector<int32_t> scores;
  };
  // Scores are raised only over all live alternatives or over one part of speech. A position or a
  // number such as -1, -2 or 1 leaves them as they were, although a test accepts those.
  const Case cases[] = {
      {0, 0, {4, 0, 4, 4}},
      {-3, kPosVerb, {0, 0, 0, 4}},
      {-1, 0, {0, 0, 0, 0}},
      {-2, 0, {0, 0, 0, 0}},
      {1, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CTransWord word = Word({{"a"}, {"b"}, {"c"}, {"d", kPosVerb}});
    SetExcludedFlags(word, {0, 1, 0, 0});
    word.RaiseScore(Trans(c.transIndex, c.partOfSpeech), Always(), 4);
    EXPECT_EQ(Scores(word), c.scores) << c.transIndex;
  }
  CTransWord selected = Nouns({"a", "b"});
  selected.KeepPassing(Trans(0), EntryIs("a"));
  // Once an alternative is selected its score no longer decides anything, and the call changes
  // nothing, even for the selected one.
  selected.RaiseScore(Trans(0), Always(), 4);
  EXPECT_EQ(Scores(selected), (std::vector<int32_t>{0, 0}));
}

// --- Choosing ---

TEST(TransWordTest, ChooseAlternativeKeepsOnlyWhatFitsTheBestOne) {
  // The best is a proper noun: nouns without the bit and the verb go.
  CTransWord word = Word({{"a"},
                          {"b", kPosNoun, kProperNoun},
                          {"c", kPosVerb, kProperNoun},
                          {"d", kPosNoun, kProperNoun | 0x4}});
  // The 9 belongs to the excluded c and does not count. The best live score is 5, held by b and d,
  // and b wins by coming first.
  SetScores(word, {0, 5, 9, 5});
  SetExcludedFlags(word, {0, 0, 1, 0});
  word.ChooseAlternative(CObjectPath(), CWordAnalyserRef());
  // Only a is newly excluded: it has not got the proper-noun bit of b. The extra bit 0x4 on d does
  // not matter for the fit, so d stays.
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{1, 0, 1, 0}));
  // Two alternatives fit the best one, so there is no selection, yet the word counts as resolved
  // from here on.
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
  EXPECT_TRUE(word.IsResolved());
}

TEST(TransWordTest, ChooseAlternativeTakesTheFirstOfEqualScoresAndLaterOnlySelects) {
  CTransWord word = Word({{"a", kPosVerb}, {"b", kPosVerb}, {"c"}});
  // b and c tie; b comes first, so the noun goes.
  SetScores(word, {-5, -2, -2});
  word.ChooseAlternative(CObjectPath(), CWordAnalyserRef());
  // The verb a stays although it scores -5 against -2: the part of speech decides what is kept,
  // not the distance from the best score.
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
  // Resolved once: later calls only select the best live one.
  SetScores(word, {3, 0, 9});
  word.ChooseAlternative(CObjectPath(), CWordAnalyserRef());
  EXPECT_EQ(word.GetSelected(), 0);
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{0, 0, 1}));
}

TEST(TransWordTest, ChooseAlternativeOnTheTargetSideKeepsTheBestAlive) {
  // Source nouns translated as a verb and as a noun: on the target side
  // the best (a verb there) must not be thrown out for being a noun at the
  // source.
  CTransWord word = Word({{"a", kPosNoun, 0, kPosVerb}, {"b", kPosNoun, 0, kPosNoun}});
  SetScores(word, {5, 0});
  // Seen from the target, the best is the verb a with score 5 and b is a noun, so b goes. Compared
  // at the source, where both are nouns, neither would have been excluded.
  word.ChooseAlternative(Trans(0, 0, kPathSideTarget), CWordAnalyserRef());
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(word.GetSelected(), 0);
}

TEST(TransWordTest, ChooseAlternativeTakesScoresBelowTheFloorAndKeepsThatOneAlive) {
  CTransWord word = Word({{"a"}, {"b", kPosVerb}});
  // Both scores lie under -32000, the number Format shows for a word with no live alternative. A
  // search that began there and took only higher scores would find no best one; here -35000 still
  // beats -40000.
  SetScores(word, {-40000, -35000});
  word.ChooseAlternative(CObjectPath(), CWordAnalyserRef());
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(word.GetSelected(), 1);
}

TEST(TransWordTest, ChooseAlternativeOnAWordWithoutAlternativesSelectsNothing) {
  CTransWord word;
  word.ChooseAlternative(CObjectPath(), CWordAnalyserRef());
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
  EXPECT_TRUE(word.IsResolved());
  // The second call takes the path of a word already resolved and must cope with having nothing to
  // select as well.
  word.ChooseAlternative(CObjectPath(), CWordAnalyserRef());
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
}

// --- Slots, readings and features ---

TEST(TransWordTest, SetSlotValueWithASelectionReachesItAndEveryOtherLiveOne) {
  CTransWord word = Nouns({"a", "b", "c"});
  SetExcludedFlags(word, {0, 1, 0});
  CTransWordBody* body = word.MakeUnique();
  // Set directly, because narrowing down to c would also exclude a, and the test needs a live
  // alternative beside the selected one.
  body->SetSelected(2);
  word.SetSlotValue(Trans(0), 40, CTaggedValue(7));
  // Read through a copy without the selection: every alternative answers.
  CTransWord plain(word);
  // The copy gets its own body here, so taking away the selection and the flags does not touch the
  // word that was written to.
  plain.MakeUnique()->SetSelected(kTransWordNoSelection);
  // Makes b readable again. An excluded alternative answers empty anyway, so only this shows that
  // the write really passed it by.
  SetExcludedFlags(plain, {0, 0, 0});
  EXPECT_EQ(plain.GetSlotValue(Trans(1), 40).GetNumber(), 7);
  EXPECT_EQ(plain.GetSlotValue(Trans(2), 40).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(plain.GetSlotValue(Trans(3), 40).GetNumber(), 7);
}

TEST(TransWordTest, SetSlotValueByPartOfSpeechReachesOnlyThatPartOfSpeech) {
  CTransWord word = Word({{"a"}, {"b", kPosVerb}});
  // The value goes to the verb alone; the noun's slot still answers empty when read by its number.
  word.SetSlotValue(Trans(-3, kPosVerb), 40, CTaggedValue(7));
  EXPECT_EQ(word.GetSlotValue(Trans(1), 40).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(word.GetSlotValue(Trans(2), 40).GetNumber(), 7);
}

// Alternatives made from one reading share its body; a slot write gives
// them one written copy between them, and the reading's other holders keep
// the body as it was.
TEST(TransWordTest, ASlotWriteLeavesTheAlternativesThatSharedAReadingOneCopy) {
  CTransInfoHandle house;
  house.SetLiteral(CRefString("house"), kPosNoun, 0, kLanguageEnglish);
  CTransInfoHandle home;
  home.SetLiteral(CRefString("home"), kPosNoun, 0, kLanguageEnglish);
  // A holder outside the word; its slot must stay empty when the word writes to the reading it
  // shares.
  const CTransInfoHandle outside = house;
  CTransWord word;
  for (const char* target : {"Haus", "Heim"}) {
    CTransInfoHandle german;
    german.SetLiteral(CRefString(target), kPosNoun, 0, kLanguageGerman);
    word.AddAlternative(CPairRef(house, german));
  }
  CTransInfoHandle german;
  german.SetLiteral(CRefString("Zuhause"), kPosNoun, 0, kLanguageGerman);
  word.AddAlternative(CPairRef(home, german));
  // Uses the first reading again after another one came between, so sharing the written copy
  // cannot rest on neighbours alone.
  word.AddAlternative(CPairRef(house, german));
  // The local handles let go, which leaves the word's own alternatives and the outside handle as
  // the holders that matter.
  house = CTransInfoHandle();
  home = CTransInfoHandle();

  word.SetSlotValue(Trans(0), 40, CTaggedValue(7));
  for (int32_t a = 1; a <= 4; ++a) EXPECT_EQ(word.GetSlotValue(Trans(a), 40).GetNumber(), 7) << a;
  EXPECT_EQ(outside.GetSlotTable().GetSlot(40).GetType(), CTaggedValue::kTypeEmpty);
  const CInfoBody* written = PairAt(word, 0)->GetSource().GetBody();
  EXPECT_NE(written, outside.GetBody());
  // Comparing bodies, not values, is the point: separate copies would give the same slot values
  // but lose the sharing.
  EXPECT_EQ(PairAt(word, 1)->GetSource().GetBody(), written);
  EXPECT_EQ(PairAt(word, 3)->GetSource().GetBody(), written);
  // The alternative of another reading keeps its own.
  EXPECT_EQ(SourceText(PairAt(word, 2)->GetSource()), "home");
  EXPECT_NE(PairAt(word, 2)->GetSource().GetBody(), written);
  for (uint32_t i : {0u, 1u, 3u}) EXPECT_EQ(SourceText(PairAt(word, i)->GetSource()), "house");
  // The targets were not reached.
  EXPECT_EQ(word.GetSlotValue(Trans(1, 0, kPathSideTarget), 40).GetType(),
            CTaggedValue::kTypeEmpty);

  // The shared copy is still copied on the next write of one alternative.
  CTransWordBody* body = word.MakeUnique();
  ASSERT_NE(body, nullptr);
  // Writes to item 1 only, which is trans index 2. Items 0 and 3 share its reading and must not
  // see slot 41 change.
  body->AlternativesRef().ItemAt(1).SetSlotValue(Trans(0), 41, CTaggedValue(8));
  EXPECT_EQ(word.GetSlotValue(Trans(2), 41).GetNumber(), 8);
  EXPECT_EQ(word.GetSlotValue(Trans(1), 41).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(word.GetSlotValue(Trans(4), 41).GetType(), CTaggedValue::kTypeEmpty);
}

// Several slots written at once read back as the writes one after the
// other, on every alternative reached, in one copy per shared reading,
// with or without a selection; the word's other holders and an excluded
// alternative keep what they had.
std::string SlotText(const CTransWord& word, uint32_t alternative, int32_t slot) {
  // Goes to the element directly, so a selection or an excluded flag does not hide the slot, and
  // compares the formatted value, so numbers and texts can be treated alike.
  return Text(PairAt(word, alternative)->GetSource().GetSlotTable().GetSlot(slot).Format());
}

TEST(TransWordTest, SlotsWrittenTogetherReadAsWrittenOneByOne) {
  CTransInfoHandle house;
  house.SetLiteral(CRefString("house"), kPosNoun, 0, kLanguageEnglish);
  // A value already in slot 41 shows two things later: that the write replaces it, and that the
  // excluded alternative and the original word keep 1.
  house.SlotTableRef().SetSlot(41, CTaggedValue(1));
  CTransWord word;
  for (const char* target : {"Haus", "Heim", "Bau"}) {
    CTransInfoHandle german;
    german.SetLiteral(CRefString(target), kPosNoun, 0, kLanguageGerman);
    word.AddAlternative(CPairRef(house, german));
  }
  house = CTransInfoHandle();
  ASSERT_NE(word.MakeUnique(), nullptr);
  word.MakeUnique()->ExcludedRef().ItemAt(2) = 1;
  // Slot 40 comes twice, so the order of the writes matters: its second value has to win, as it
  // would with separate calls.
  const int32_t slots[] = {40, 41, 40};
  const CTaggedValue values[] = {CTaggedValue(7), CTaggedValue(CRefString("x")),
                                 CTaggedValue(CRefString())};
  for (const int32_t selected : {kTransWordNoSelection, 1}) {
    // Both words start from the same body and are then separated, so the two ways of writing
    // cannot influence each other or the next round.
    CTransWord together = word;
    CTransWord oneByOne = word;
    ASSERT_NE(together.MakeUnique(), nullptr);
    ASSERT_NE(oneByOne.MakeUnique(), nullptr);
    together.MakeUnique()->SetSelected(selected);
    oneByOne.MakeUnique()->SetSelected(selected);
    together.SetSlotValues(Trans(0), slots, values, 3);
    for (uint32_t k = 0; k < 3; ++k) oneByOne.SetSlotValue(Trans(0), slots[k], values[k]);
    for (uint32_t a = 0; a < 3; ++a) {
      for (int32_t slot : {40, 41}) {
        EXPECT_EQ(SlotText(together, a, slot), SlotText(oneByOne, a, slot))
            << selected << " " << a << " " << slot;
      }
    }
    // Names an alternative that the write is known to reach: the first one without a selection,
    // otherwise the selected one at position 1.
    const uint32_t written = selected == kTransWordNoSelection ? 0 : 1;
    EXPECT_EQ(SlotText(together, written, 41), Text(values[1].Format()));
    // The first value for slot 40 was the number 7, so a text type proves that the later write
    // took its place.
    EXPECT_EQ(PairAt(together, written)->GetSource().GetSlotTable().GetSlot(40).GetType(),
              CTaggedValue::kTypeText);
    // The excluded one is not reached; the live ones share one copy.
    EXPECT_EQ(SlotText(together, 2, 41), SlotText(word, 2, 41));
    EXPECT_EQ(PairAt(together, 0)->GetSource().GetBody(),
              PairAt(together, 1)->GetSource().GetBody());
    // The word they were copied from is untouched.
    EXPECT_EQ(PairAt(word, 0)->GetSource().GetSlotTable().GetSlot(40).GetType(),
              CTaggedValue::kTypeEmpty);
    EXPECT_EQ(PairAt(word, 0)->GetSource().GetSlotTable().GetSlot(41).GetNumber(), 1);
  }
}

TEST(TransWordTest, AnAlternativeWhoseSlotWriteFailedIsNoModelForTheOthers) {
  CTransInfoHandle house;
  house.SetLiteral(CRefString("house"), kPosNoun, 0, kLanguageEnglish);
  // Two slots filled in advance, so that the copy made for the second alternative can be checked
  // for old content as well as for the new value.
  house.SlotTableRef().SetSlot(1, CTaggedValue(1));
  house.SlotTableRef().SetSlot(2, CTaggedValue(2));
  CTransWord word;
  for (const char* target : {"Haus", "Heim"}) {
    CTransInfoHandle german;
    german.SetLiteral(CRefString(target), kPosNoun, 0, kLanguageGerman);
    word.AddAlternative(CPairRef(house, german));
  }
  // Slots 0 to 2 are kept in the table; the fourth needs a body, and the
  // first alternative's cannot be had.
  CAllocationFailures::Arm(kSlotTableAllocations, 1);
  // The first alternative's copy fails. If it were then handed on as the finished copy, the second
  // would be left without the value too.
  word.SetSlotValue(Trans(0), 40, CTaggedValue(7));
  CAllocationFailures::DisarmAll();
  EXPECT_EQ(PairAt(word, 0)->GetSource().GetSlotTable().GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(word.GetSlotValue(Trans(1), 40).GetType(), CTaggedValue::kTypeEmpty);
  // The second made its own copy and holds the value.
  EXPECT_EQ(word.GetSlotValue(Trans(2), 40).GetNumber(), 7);
  // The separate copy was taken from the shared reading, so the earlier slot 1 came along with it.
  EXPECT_EQ(word.GetSlotValue(Trans(2), 1).GetNumber(), 1);
  EXPECT_EQ(house.GetSlotTable().GetSlot(40).GetType(), CTaggedValue::kTypeEmpty);
}

TEST(TransWordTest, ASlotWriteOnTheTargetSideSharesTheWrittenTarget) {
  CTransInfoHandle german;
  german.SetLiteral(CRefString("Bank"), kPosNoun, 0, kLanguageGerman);
  const CTransInfoHandle outside = german;
  CTransWord word;
  for (const char* source : {"bank", "bench"}) {
    CTransInfoHandle english;
    english.SetLiteral(CRefString(source), kPosNoun, 0, kLanguageEnglish);
    // The sources differ and the target is one shared reading, the reverse of the house test
    // above.
    word.AddAlternative(CPairRef(english, german));
  }
  german = CTransInfoHandle();
  word.SetSlotValue(Trans(0, 0, kPathSideTarget), 40, CTaggedValue(3));
  EXPECT_EQ(word.GetSlotValue(Trans(1, 0, kPathSideTarget), 40).GetNumber(), 3);
  EXPECT_EQ(word.GetSlotValue(Trans(2, 0, kPathSideTarget), 40).GetNumber(), 3);
  // One written target serves both alternatives, and it is a new body, so the outside holder keeps
  // its empty slot.
  EXPECT_EQ(PairAt(word, 0)->GetTarget().GetBody(), PairAt(word, 1)->GetTarget().GetBody());
  EXPECT_NE(PairAt(word, 0)->GetTarget().GetBody(), outside.GetBody());
  EXPECT_EQ(outside.GetSlotTable().GetSlot(40).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(SourceText(PairAt(word, 0)->GetSource()), "bank");
  EXPECT_EQ(SourceText(PairAt(word, 1)->GetSource()), "bench");
  EXPECT_EQ(word.GetSlotValue(Trans(1), 40).GetType(), CTaggedValue::kTypeEmpty);
}

TEST(TransWordTest, GetSlotValueAndGetInfoHandleFindTheirAlternative) {
  struct Case {
    int32_t transIndex;
    uint8_t partOfSpeech;
    const char* slotFrom;  // whose slot 0 (its text) answers; "" for none
    const char* handleOf;  // whose reading GetInfoHandle answers
  };
  // The two reads differ for an index that names no number. For -1, -2 and -5 the slot read
  // answers empty, while the handle read falls back to the first live alternative, so even -2
  // gives a and not d. Excluded numbers and those past the end give nothing from either.
  const Case cases[] = {
      {0, 0, "a", "a"},
      {-1, 0, "", "a"},
      {-2, 0, "", "a"},
      {-3, kPosVerb, "d", "d"},
      {-3, kPosAdjective, "", ""},
      {2, 0, "", ""},
      {3, 0, "c", "c"},
      {9, 0, "", ""},
      {-5, 0, "", "a"},
  };
  const CTransWord word = Mixed();
  for (const Case& c : cases) {
    const CObjectPath path = Trans(c.transIndex, c.partOfSpeech);
    EXPECT_EQ(Text(word.GetSlotValue(path, 0).GetText()), c.slotFrom) << c.transIndex;
    EXPECT_EQ(SourceText(word.GetInfoHandle(path)), c.handleOf) << c.transIndex;
    // A numbered alternative only: no index means no reading there.
    EXPECT_EQ(SourceText(word.GetSourceReading(c.transIndex)),
              c.transIndex > 0 ? c.handleOf : "")
        << c.transIndex;
  }
  // The same lookup on the other side: the first live alternative is a, and its target is the
  // upper-cased text.
  EXPECT_EQ(Text(word.GetInfoHandle(Trans(0, 0, kPathSideTarget)).GetEntryText()), "A");
}

TEST(TransWordTest, GetFeatureValueTakesTheFirstLiveAlternativeOfThePartOfSpeech) {
  CTransWord word;
  for (const char* featureText : {"+Gender=m", "+Gender=f", "+Gender=n"}) {
    CTransInfoHandle source;
    // "+Gender=" has eight characters, so index 8 is the letter of the value. The reading with n
    // becomes the verb, the other two are nouns.
    source.SetLiteral(CRefString("x"), featureText[8] == 'n' ? kPosVerb : kPosNoun, 0,
                      kLanguageEnglish);
    source.FeatureSpecsRef() = CFeatureSpecSet(CRefString(featureText));
    word.AddAlternative(CPairRef(source, CTransInfoHandle()));
  }
  // Excludes the reading with m, so the first live alternative is the one with f.
  SetExcludedFlags(word, {1, 0, 0});
  const CRefString gender("Gender");
  EXPECT_EQ(Text(word.GetFeatureValue(Trans(0), 0, gender).GetText()), "f");
  // A part of speech skips the live noun with f and reaches the verb; 0, as above, asks for no
  // particular one.
  EXPECT_EQ(Text(word.GetFeatureValue(Trans(0), kPosVerb, gender).GetText()), "n");
  EXPECT_EQ(word.GetFeatureValue(Trans(0), kPosAdverb, gender).GetType(),
            CTaggedValue::kTypeEmpty);
  word.MakeUnique()->SetSelected(2);
  EXPECT_EQ(Text(word.GetFeatureValue(Trans(0), 0, gender).GetText()), "n");
  // Index 2 names the reading with f, which is live but not the selected one, so it does not
  // answer.
  EXPECT_EQ(word.GetFeatureValue(Trans(2), 0, gender).GetType(), CTaggedValue::kTypeEmpty);
}

TEST(TransWordTest, CompoundPrefixAndLengthComeFromTheCompoundAlternative) {
  const CTransWord word = CompoundWord({"a", "b", "c"});
  // The prefix joins the target texts of the positions before the last, each followed by a hyphen:
  // three positions give "A-B-" and leave out C.
  EXPECT_EQ(Text(word.GetCompoundPrefix()), "A-B-");
  EXPECT_EQ(word.GetCompoundLength(), 3);
  EXPECT_EQ(Text(Nouns({"a"}).GetCompoundPrefix()), "");
  EXPECT_EQ(Nouns({"a"}).GetCompoundLength(), 0);
}

TEST(TransWordTest, GetAlternativeCountCountsExcludedOnesAndAsksASingleCompound) {
  const CTransWord word = Mixed();
  EXPECT_EQ(word.GetAlternativeCount(Trans(0)), 5);
  // The compound's head position has three alternatives of its own.
  CPairRef compound;
  compound.AppendCompound(Nouns({"a"}));
  // Appended last, so this is the head; its three alternatives are what the count should report.
  compound.AppendCompound(Nouns({"b", "c", "d"}));
  CTransWord single;
  single.AddAlternative(compound);
  // The word itself has one alternative. Because that is a compound, the question goes on to its
  // head and the answer is 3, not 1.
  EXPECT_EQ(single.GetAlternativeCount(CObjectPath()), 3);
}

TEST(TransWordTest, GetFormNamesAnswersTheNumberedOrTheFirstLiveAlternative) {
  // The last noun has the singular only, so its form names differ from those of b and the two
  // answers can be told apart.
  CTransWord word = Word({{"a", kPosVerb}, {"b"}, {"c", kPosNoun, 0, 0, true}});
  SetExcludedFlags(word, {1, 0, 0});
  const CRefString second = word.GetAlternative(1).GetFormNames(CObjectPath());
  const CRefString third = word.GetAlternative(2).GetFormNames(CObjectPath());
  ASSERT_NE(Text(second), "");
  // If the texts were equal or empty, the comparisons below would hold for the wrong alternative
  // as well.
  ASSERT_NE(Text(second), Text(third));
  EXPECT_EQ(Text(word.GetFormNames(Trans(0))), Text(second));
  EXPECT_EQ(Text(word.GetFormNames(Trans(3))), Text(third));
  // A number reaches its alternative even when it is excluded, while index 0 passes over it to b.
  EXPECT_EQ(Text(word.GetFormNames(Trans(1))),
            Text(word.GetAlternative(0).GetFormNames(CObjectPath())));
  EXPECT_EQ(Text(word.GetFormNames(Trans(4))), "");
  EXPECT_EQ(Text(word.GetFormNames(Trans(-1))), "");
}

// Alternatives whose source readings agree in the given agreement bits.
CTransWord Agreeing(std::initializer_list<uint8_t> agreementBits) {
  CTransWord word;
  for (uint8_t bits : agreementBits) {
    CTransInfoHandle source;
    source.SetLiteral(CRefString("x"), kPosNoun, 0, kLanguageEnglish);
    // Clears what the reading starts with, so that the bits passed in alone decide whether two
    // readings agree.
    source.AgreementFeaturesRef().Clear();
    source.AgreementFeaturesRef().SetByte(1, bits);
    word.AddAlternative(CPairRef(source, CTransInfoHandle()));
  }
  return word;
}

TEST(TransWordTest, MatchesAnyLooksForOneAgreeingPairOfLiveAlternatives) {
  const CTransWord word = Agreeing({0x1});
  CTransWord other = Agreeing({0x2, 0x1});
  // 0x1 has no bit in common with 0x2 but agrees with the second 0x1; one such pair is enough, in
  // either direction.
  EXPECT_TRUE(word.MatchesAny(other, 64, 64));
  EXPECT_TRUE(other.MatchesAny(word, 64, 64));
  SetExcludedFlags(other, {0, 1});
  // With the second alternative excluded only 0x1 against 0x2 is left, and those share no bit.
  EXPECT_FALSE(word.MatchesAny(other, 64, 64));
  // A selected alternative counts even when it is excluded.
  other.MakeUnique()->SetSelected(1);
  EXPECT_TRUE(word.MatchesAny(other, 64, 64));
  CTransWord failed = Agreeing({0x1});
  failed.MakeUnique()->SetStatus(kStatusOutOfMemory);
  // The bits would agree, so the false answer comes from the failure status alone.
  EXPECT_FALSE(word.MatchesAny(failed, 64, 64));
}

TEST(TransWordTest, SetTargetEntryTextReachesEveryLiveAlternative) {
  CTransWord word = Nouns({"a", "b", "c"});
  SetExcludedFlags(word, {0, 1, 0});
  // The path names index 2, the excluded b, yet the text goes to the live a and c: this call does
  // not use the index to choose.
  word.SetTargetEntryText(Trans(2), CRefString("neu"), CWordAnalyserRef());
  const CObjectPath target = Trans(0, 0, kPathSideTarget);
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < 3; ++i) {
    texts.push_back(Text(word.GetAlternative(i).GetSideHandle(target).GetEntryText()));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"neu", "B", "neu"}));
}

TEST(TransWordTest, SetFeatureVectorsReachesEveryLiveOrTheNumberedLiveAlternative) {
  struct Case {
    int32_t transIndex;
    std::vector<bool> changed;
  };
  // Index 3 reaches one live alternative; 2 names the excluded one and changes nothing, and -1 is
  // not taken as a position here.
  const Case cases[] = {
      {0, {true, false, true}},
      {3, {false, false, true}},
      {2, {false, false, false}},
      {-1, {false, false, false}},
  };
  CFeatureVector agreement(0, 0x5, 0);
  for (const Case& c : cases) {
    CTransWord word = Nouns({"a", "b", "c"});
    SetExcludedFlags(word, {0, 1, 0});
    // Only the middle vector has content, and it is the one GetAgreementFeatures reads back below.
    word.SetFeatureVectors(Trans(c.transIndex), CFeatureVector(), agreement, CFeatureVector());
    for (uint32_t i = 0; i < 3; ++i) {
      const bool isSet =
          word.GetAlternative(i).GetAgreementFeatures(CObjectPath()).IsEqual(agreement);
      EXPECT_EQ(isSet, c.changed[i]) << c.transIndex << " alternative " << i;
    }
  }
}

TEST(TransWordTest, AddEntryTextsToListsTheLiveAlternatives) {
  CTransWord word = Nouns({"a", "b", "c"});
  SetExcludedFlags(word, {0, 1, 0});
  CStringList list;
  word.AddEntryTextsTo(Trans(0), list);
  // The excluded b adds no entry, not even a blank one, so c moves up to position 1.
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(Text(list.GetAt(0)), "a");
  EXPECT_EQ(Text(list.GetAt(1)), "c");
}

TEST(TransWordTest, SwapSidesExchangesEveryAlternativeExcludedOrNot) {
  CTransWord word = Nouns({"a", "b"});
  SetExcludedFlags(word, {0, 1});
  const CTransWord before(word);
  word.SwapSides();
  // The empty path reads the source side, which now holds the former target.
  EXPECT_EQ(SourceText(word.GetAlternative(0).GetSideHandle(CObjectPath())), "A");
  EXPECT_EQ(SourceText(word.GetAlternative(1).GetSideHandle(CObjectPath())), "B");
  // The swap worked on the word's own elements; the copy taken before still has "b" as its source.
  EXPECT_EQ(SourceText(before.GetAlternative(1).GetSideHandle(CObjectPath())), "b");
}

// --- Text form ---

TEST(TransWordTest, FormatShowsTheSelectedOrTheBestScoredAlternative) {
  CTransWord word = Nouns({"a", "b"});
  word.RaiseScore(Trans(0), EntryIs("b"), 5);
  EXPECT_EQ(Text(word.Format()), "Word(Unknown((b, B), 5))");
  // Scores below zero must still produce a best one: -7 is higher than -9, so a is shown.
  SetScores(word, {-7, -9});
  EXPECT_EQ(Text(word.Format()), "Word(Unknown((a, A), -7))");
  word.KeepPassing(Trans(0), EntryIs("b"));
  // A selected alternative is printed bare, without the Unknown wrapper or the score.
  EXPECT_EQ(Text(word.Format()), "Word((b, B))");
  CTransWord excluded = Nouns({"a", "b"});
  SetExcludedFlags(excluded, {1, 1});
  // With no live alternative the first one stands in, and the score shown is -32000 instead of its
  // stored 0.
  EXPECT_EQ(Text(excluded.Format()), "Word(Unknown((a, A), -32000))");
  // The compound is selected because it stands alone, so the outer level has no wrapper; its
  // positions are plain single pairs and keep theirs.
  EXPECT_EQ(Text(CompoundWord({"a", "b"}).Format()),
            "Word(Compound(Word(Unknown((a, A), 0))Word(Unknown((b, B), 0))))");
}

// --- A failed body ---

TEST(TransWordTest, ABodyWithAFailureAnswersEmptyAndIgnoresNarrowing) {
  CTransWord word = Nouns({"a", "b"});
  // Sets the failure by hand while the alternatives stay whole, so the empty answers below are due
  // to the status and not to lost data.
  word.MakeUnique()->SetStatus(kStatusOutOfMemory);
  EXPECT_FALSE(word.TestOp(Trans(0), Always()));
  EXPECT_EQ(word.GetSlotValue(Trans(0), 0).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(word.GetInfoHandle(Trans(0)).IsNull());
  word.DropPassing(Trans(0), EntryIs("a"));
  word.RaiseScore(Trans(0), Always(), 3);
  word.SetSlotValue(Trans(0), 40, CTaggedValue(1));
  EXPECT_EQ(Flags(word), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(Scores(word), (std::vector<int32_t>{0, 0}));
  // Asks the alternative itself, since the word answers empty for a failed body whether or not the
  // slot was written.
  EXPECT_EQ(word.GetAlternative(0).GetSlotValue(CObjectPath(), 40).GetType(),
            CTaggedValue::kTypeEmpty);
}

// --- Arrays ---

TEST(TransWordTest, ArraysShareWordsAndElementsAndAnswerEmptyItemsPastTheEnd) {
  CTransWordArray words;
  const CTransWord word = Nouns({"a"});
  ASSERT_TRUE(words.Add(word));
  // Growing adds null words behind the existing one, which keeps its body; a read past the end
  // answers null in the same way.
  ASSERT_TRUE(words.SetSize(3));
  EXPECT_EQ(words.GetCount(), 3u);
  EXPECT_EQ(words.GetAt(0).GetBody(), word.GetBody());
  EXPECT_TRUE(words.GetAt(2).IsNull());
  EXPECT_TRUE(words.GetAt(7).IsNull());

  CPairRefArray alternatives;
  ASSERT_TRUE(alternatives.Add(word.GetAlternative(0)));
  EXPECT_EQ(alternatives.GetAt(0).GetElement(), word.GetAlternative(0).GetElement());
  EXPECT_TRUE(alternatives.GetAt(1).IsNull());

  CFlagArray flags;
  // Writing at position 2 of an empty array makes three items, with the gap before it filled with
  // 0.
  ASSERT_TRUE(flags.SetAtGrow(2, 1));
  EXPECT_EQ(flags.GetCount(), 3u);
  EXPECT_EQ(flags.GetAt(0), 0);
  EXPECT_EQ(flags.GetAt(2), 1);
  EXPECT_EQ(flags.GetAt(99), 0);
  // Shrinking also gives back room: the capacity drops to 1 along with the count, so code must not
  // count on earlier capacity after this call.
  ASSERT_TRUE(flags.SetSize(1));
  EXPECT_EQ(flags.GetCount(), 1u);
  EXPECT_EQ(flags.GetCapacity(), 1u);
}

}  // namespace trans_word_test
