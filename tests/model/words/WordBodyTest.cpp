/*
 * Checks how a plain word keeps its readings: searching, filtering, merging, editing, growing and
 * cloning, and what the abstract base answers when nothing is overridden. Reading bodies are
 * reference counted and shared between words, so a merge or a clone hands over the same body, and
 * a setter gives its word a separate copy before changing it. Filters and merges depend on the
 * state of a reading, which can be live, held back or excluded. The count is a byte, which limits
 * a word to 255 readings; refused growth shows in the return value and in the list's status.
 */
#include "model/words/WordBody.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "WordFixtures.h"
#include "base/containers/Arrays.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/DerivedWordBodies.h"
#include "support/RefStringText.h"

namespace word_body_test {

// The answer of a plain word's searches when no reading fits. The abstract base answers 0 instead,
// which on a plain word would be a valid index.
constexpr uint8_t kNone = CWordBodyBase::kNoReading;

class WordBodyTest : public CWordTest {};

// Appending allocates, so this has to run before a test arms an allocation failure. A failed
// append ends the helper but not the test that called it.
void Fill(CWordBody& word, const std::vector<CEntryInfoHandle>& readings) {
  for (const CEntryInfoHandle& reading : readings) ASSERT_TRUE(word.AppendReading(reading));
}

// The entry texts of the readings, in order.
std::vector<std::string> Entries(const CWordBodyBase& word) {
  std::vector<std::string> texts;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    texts.push_back(Text(word.GetReading(i).GetEntryText()));
  }
  return texts;
}

// A body with nothing of its own: every operation answers the base's way.
class CBareBody : public CWordBodyBase {
 public:
  // Touch() is the one function that must be supplied before the class can be instantiated; the
  // other answers in the next test come from the base.
  void Touch() const override {}
};

TEST_F(WordBodyTest, TheAbstractBodyAnswersTheDefaultsOfAWordWithoutReadings) {
  CBareBody bare;
  EXPECT_EQ(bare.Clone(), nullptr);
  EXPECT_EQ(bare.GetLanguage(), kLanguageNone);
  EXPECT_EQ(bare.GetOtherLanguage(), kLanguageNone);
  EXPECT_EQ(bare.GetReadingCount(), 0);
  // Zero here does not mean that reading 0 matches, as the body has no readings. Code working
  // through a base pointer has to look at the count as well.
  EXPECT_EQ(bare.FindCategory(kPosNoun), 0);
  EXPECT_EQ(bare.FindFirstNonPhraseReading(), 0);
  // Comparing addresses shows that the base hands out one lasting empty reading, so the returned
  // reference does not dangle.
  EXPECT_EQ(&bare.GetReading(0), &GetEmptyEntryReading());
  // False from the reading operations means that nothing was stored. From the pair operations
  // below, false is also the success answer of an analysed word, yet here nothing is stored
  // either.
  EXPECT_FALSE(bare.AppendReading(Reading("a", kPosNoun)));
  EXPECT_FALSE(bare.KeepCategory(kPosNoun));
  EXPECT_FALSE(bare.SetPair(0, 1, 2));
  EXPECT_FALSE(bare.AppendPair(1, 2));
  EXPECT_EQ(bare.GetPair(0).first, 0);
  EXPECT_TRUE(bare.GetSelectedReading().IsNull());
  EXPECT_EQ(bare.GetReadingFeatures(0).GetSize(), 0u);
  EXPECT_FALSE(bare.QueryExtra());
  EXPECT_EQ(bare.QueryExtraCount(), 0);
  EXPECT_TRUE(Text(bare.GetEntryKey()).empty());
}

TEST_F(WordBodyTest, ConstructionStoresTheLanguagePair) {
  const CWordBody word(kLanguageEnglish, kLanguageGerman);
  EXPECT_EQ(word.GetLanguage(), kLanguageEnglish);
  EXPECT_EQ(word.GetOtherLanguage(), kLanguageGerman);
  EXPECT_TRUE(word.IsEnglish());
  // The first language alone decides: German paired with English is not an English word.
  EXPECT_FALSE(CWordBody(kLanguageGerman, kLanguageEnglish).IsEnglish());
  EXPECT_EQ(CWordBody().GetLanguage(), kLanguageNone);
}

TEST_F(WordBodyTest, FindCategoryCountsPhraseReadingsAsCode11) {
  CWordBody empty;
  EXPECT_EQ(empty.FindCategory(kPosNoun), kNone);
  EXPECT_EQ(empty.FindFirstNonPhraseReading(), kNone);

  CWordBody onlyPhrase;
  Fill(onlyPhrase, {Phrase("in spite of")});
  EXPECT_EQ(onlyPhrase.FindCategory(kPosPhrase), 0);
  // The phrase has kPosNoun as its plain code, but a search sees it as kPosPhrase, so looking for
  // a noun must pass it by.
  EXPECT_EQ(onlyPhrase.FindCategory(kPosNoun), kNone);
  EXPECT_EQ(onlyPhrase.FindFirstNonPhraseReading(), kNone);
  EXPECT_FALSE(onlyPhrase.HasCategory(kPosNoun));

  CWordBody word;
  Fill(word, {Phrase("run up"), Reading("run", kPosNoun), Reading("run", kPosVerb)});
  EXPECT_EQ(word.FindCategory(kPosVerb), 2);
  EXPECT_EQ(word.FindCategory(kPosNoun), 1);
  // The phrase at index 0 is stepped over, so the first reading that is no phrase is the noun at
  // index 1.
  EXPECT_EQ(word.FindFirstNonPhraseReading(), 1);
  EXPECT_TRUE(word.HasCategory(kPosVerb));
  EXPECT_FALSE(word.HasCategory(kPosAdjective));
}

TEST_F(WordBodyTest, ReadingCategoryAsksForPhrasesOnlyWhenTold) {
  CWordBody word;
  Fill(word, {Reading("run", kPosVerb), Phrase("run up")});
  ASSERT_TRUE(word.SetReadingCount(4));  // readings 2 and 3 have no body
  struct Case {
    uint8_t index;
    uint8_t plain;
    uint8_t phrasesAs11;
  };
  // Reading 1 shows the difference: its stored code is kPosNoun, and kPosPhrase appears only when
  // the flag asks for it. Null readings (2 and 3) and an index past the end (4) both give 0.
  const Case cases[] = {
      {0, kPosVerb, kPosVerb}, {1, kPosNoun, kPosPhrase}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(word.GetReadingCategory(c.index, false), c.plain) << int{c.index};
    EXPECT_EQ(word.GetReadingCategory(c.index, true), c.phrasesAs11) << int{c.index};
  }
}

TEST_F(WordBodyTest, KeepCategoryLeavesExactlyTheQualifyingReadings) {
  struct Case {
    const char* name;
    std::vector<CEntryInfoHandle> readings;
    uint8_t code;
    bool answer;
    std::vector<std::string> left;
  };
  // True means that a live reading with the code itself remained. False has two outcomes: with
  // nothing qualifying the list is untouched, as in the second row, but in the fourth row the list
  // shrinks to the phrase. A caller must therefore not take false to mean that the word is
  // unchanged.
  const std::vector<Case> cases = {
      {"code, other code, phrase",
       {Reading("c", kPosNoun), Reading("d", kPosVerb), Phrase("p")},
       kPosNoun,
       true,
       {"c", "p"}},
      {"only another code",
       {Reading("d", kPosVerb)},
       kPosNoun,
       false,
       {"d"}},
      {"excluded reading of the code goes",
       {Excluded("c1", kPosNoun), Reading("c2", kPosNoun), Reading("d", kPosVerb)},
       kPosNoun,
       true,
       {"c2"}},
      // The reading of the code is excluded: the phrase alone qualifies, and
      // it must stand once, not in front of the old readings.
      {"only reading of the code excluded",
       {Excluded("c", kPosNoun), Phrase("p"), Reading("d", kPosVerb)},
       kPosNoun,
       false,
       {"p"}},
      {"phrase reading of plain code 255 goes",
       {Reading("c", kPosNoun), Reading("p", 255, "", "key")},
       kPosNoun,
       true,
       {"c"}},
  };
  for (const Case& c : cases) {
    CWordBody word;
    Fill(word, c.readings);
    EXPECT_EQ(word.KeepCategory(c.code), c.answer) << c.name;
    EXPECT_EQ(Entries(word), c.left) << c.name;
  }
}

TEST_F(WordBodyTest, KeepReadingsWithAttributesKeepsMatchesOfTheCodeOrChangesNothing) {
  CWordBody word;
  Fill(word, {Reading("a", kPosNoun, "", "", 0x1), Reading("b", kPosNoun, "", "", 0x2),
              Reading("c", kPosVerb, "", "", 0x1), Reading("d", kPosNoun, "", "key", 0x1),
              Excluded("e", kPosNoun)});
  // The excluded reading gets its mask through the word, so "e" matches on code and attributes and
  // its state is the one thing that sets it apart.
  word.SetReadingAttributes(4, CAttributeSet(0x1));

  CWordBody none;
  Fill(none, {Reading("a", kPosNoun, "", "", 0x1)});
  // No reading has bit 0x4, so the answer is false and the list stays whole. This filter never
  // empties a word.
  EXPECT_FALSE(none.KeepReadingsWithAttributes(kPosNoun, CAttributeSet(0x4)));
  EXPECT_EQ(Entries(none), (std::vector<std::string>{"a"}));

  // Phrase readings never match; an excluded reading that matches stays.
  EXPECT_TRUE(word.KeepReadingsWithAttributes(kPosNoun, CAttributeSet(0x1)));
  // "b" fails on its mask 0x2, "c" on its verb code and "d" because its key makes it a phrase.
  // KeepCategory, by contrast, would drop the excluded "e".
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"a", "e"}));

  CWordBody all;
  Fill(all, {Reading("a", kPosNoun, "", "", 0x1), Reading("b", kPosNoun),
             Reading("c", kPosVerb)});
  // An empty set asks for no attribute, so both nouns stay, with or without a mask of their own,
  // and only the verb goes.
  EXPECT_TRUE(all.KeepReadingsWithAttributes(kPosNoun, CAttributeSet()));
  EXPECT_EQ(Entries(all), (std::vector<std::string>{"a", "b"}));
}

TEST_F(WordBodyTest, RemoveExcludedReadingsKeepsTheLiveOnesInOrder) {
  CWordBody word;
  Fill(word, {Reading("kept1", kPosNoun), Excluded("gone", kPosNoun), Reading("kept2", kPosVerb)});
  word.RemoveExcludedReadings();
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"kept1", "kept2"}));

  CWordBody allGone;
  // With nothing but excluded readings the word ends up empty. There is no fallback to the old
  // list as there is in the category filters.
  Fill(allGone, {Excluded("a", kPosNoun), Excluded("b", kPosNoun)});
  allGone.RemoveExcludedReadings();
  EXPECT_EQ(allGone.GetReadingCount(), 0);

  // A held-back reading is no excluded one: it stays, held back.
  CWordBody held;
  Fill(held, {Excluded("gone", kPosNoun), Reading("held", kPosNoun), Reading("kept", kPosVerb)});
  held.SetReadingState(1, kReadingHeldBack);
  held.RemoveExcludedReadings();
  EXPECT_EQ(Entries(held), (std::vector<std::string>{"held", "kept"}));
  // The state moves with its reading: "held" was at index 1 and is now at index 0, still held
  // back.
  EXPECT_EQ(held.GetReadingState(0), kReadingHeldBack);
  EXPECT_EQ(held.GetReadingState(1), kReadingLive);
}

TEST_F(WordBodyTest, ReadingMatchesAttributesTreatsTheAllOnesSetAsAWildcard) {
  CWordBody word;
  Fill(word, {Reading("plain", kPosNoun), Reading("marked", kPosNoun, "", "", 0x10)});
  // Matching otherwise needs at least one shared bit: 0x10 against 0x11 matches, against 0x01 it
  // does not. The plain reading has no bits and could never overlap, so the all-ones set needs a
  // rule of its own to match it.
  const CAttributeSet allOnes(0xFFFFFFFFu);
  EXPECT_TRUE(word.ReadingMatchesAttributes(0, allOnes));
  EXPECT_FALSE(word.ReadingMatchesAttributes(0, CAttributeSet(0x10)));
  EXPECT_TRUE(word.ReadingMatchesAttributes(1, CAttributeSet(0x10)));
  EXPECT_TRUE(word.ReadingMatchesAttributes(1, CAttributeSet(0x11)));
  EXPECT_FALSE(word.ReadingMatchesAttributes(1, CAttributeSet(0x01)));
}

TEST_F(WordBodyTest, MergeReadingsSkipsKnownCrossReferencesAndExcludedReadings) {
  CWordBody known;
  Fill(known, {Reading("house", kPosNoun)});
  CWordBody crossReference;
  // The third argument is the extra text. A leading @ makes the reading a cross-reference, here to
  // the entry "house".
  Fill(crossReference, {Reading("houses", kPosNoun, "@house")});
  // True says that no append failed, not that something was added: the target already has "house",
  // so the reference to it is left out.
  EXPECT_TRUE(known.MergeReadings(crossReference));
  EXPECT_EQ(Entries(known), (std::vector<std::string>{"house"}));

  CWordBody unknown;
  Fill(unknown, {Reading("home", kPosNoun)});
  // This target has no entry "house", so the cross-reference brings something new and is taken
  // over.
  EXPECT_TRUE(unknown.MergeReadings(crossReference));
  EXPECT_EQ(Entries(unknown), (std::vector<std::string>{"home", "houses"}));
  // The merged reading is shared, not copied.
  EXPECT_EQ(unknown.GetReading(1).GetBody(), crossReference.GetReading(0).GetBody());

  CWordBody withExcluded;
  Fill(withExcluded, {Excluded("gone", kPosNoun), Reading("live", kPosVerb)});
  CWordBody target;
  EXPECT_TRUE(target.MergeReadings(withExcluded));
  EXPECT_EQ(Entries(target), (std::vector<std::string>{"live"}));
}

// A word that is no plain word: its readings are only reached through the
// operations, one index at a time.
class CListedBody : public CWordBodyBase {
 public:
  explicit CListedBody(std::vector<CEntryInfoHandle> readings) : readings_(std::move(readings)) {}
  void Touch() const override {}
  uint8_t GetReadingCount() const override { return static_cast<uint8_t>(readings_.size()); }
  // There is no range check, so the index must be below GetReadingCount(). Merging from such a
  // word has to respect the count, where a plain word would answer a bad index with the empty
  // reading.
  const CEntryInfoHandle& GetReading(uint8_t index) const override { return readings_[index]; }
  // Cross-references are recognised by the same library function for this word as for others; the
  // merge learns of them through this virtual call.
  bool IsAtReading(uint8_t index) const override {
    return IsCrossReferenceReading(readings_[index]);
  }
  uint8_t GetReadingState(uint8_t index) const override { return readings_[index].GetState(); }
  CRefString GetReadingString(uint8_t index) const override {
    return readings_[index].GetExtraText();
  }

 private:
  std::vector<CEntryInfoHandle> readings_;
};

TEST_F(WordBodyTest, MergeReadingsTakesTheSameReadingsFromEveryKindOfWord) {
  // The cross-reference to "house" is known only once the source's own
  // "house" has been merged; "home" is known from the start.
  const std::vector<CEntryInfoHandle> readings = {
      Reading("house", kPosNoun), Excluded("gone", kPosNoun),
      Reading("houses", kPosNoun, "@house"), Reading("homes", kPosNoun, "@home"),
      Reading("hut", kPosNoun, "@hall"), Reading("live", kPosVerb)};
  CWordBody plain;
  Fill(plain, readings);
  CAnalysedWordBody analysed;
  for (const CEntryInfoHandle& reading : readings) ASSERT_TRUE(analysed.AppendReading(reading));
  const CListedBody listed(readings);
  for (const CWordBodyBase* source : {static_cast<const CWordBodyBase*>(&plain),
                                      static_cast<const CWordBodyBase*>(&analysed),
                                      static_cast<const CWordBodyBase*>(&listed)}) {
    // Each source needs a fresh target, since entries merged from one source would make references
    // in the next one known from the start.
    CWordBody target;
    Fill(target, {Reading("home", kPosNoun)});
    EXPECT_TRUE(target.MergeReadings(*source));
    // Traced from "home": "house" is added, "gone" is excluded, "houses" refers to the "house"
    // just added and "homes" to "home", so both are skipped. "hut" stays because "hall" is
    // unknown, and "live" has no reference. References must be checked against the growing target,
    // not against its state at the start.
    EXPECT_EQ(Entries(target), (std::vector<std::string>{"home", "house", "hut", "live"}));
    // The merged readings are shared with the source.
    EXPECT_EQ(target.GetReading(3).GetBody(), readings[5].GetBody());
  }
}

TEST_F(WordBodyTest, MergingAWordIntoItselfAddsEachLiveReadingOnce) {
  CWordBody word;
  Fill(word, {Reading("a", kPosNoun), Excluded("x", kPosNoun), Reading("b", kPosVerb)});
  // The list grows while it is being read, so the merge must stop at the three readings present at
  // the start; otherwise it would go on to read those it had just added. The excluded "x" keeps
  // its old place but is not added again.
  EXPECT_TRUE(word.MergeReadings(word));
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"a", "x", "b", "a", "b"}));
}

TEST_F(WordBodyTest, MergeReadingsStopsWithFalseWhenAnAppendFails) {
  CWordBody source;
  Fill(source, {Reading("a", kPosNoun), Reading("b", kPosNoun)});
  CWordBody target;
  // The arming comes after both words are set up, and the target has no block yet, so the very
  // first append of the merge fails.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(target.MergeReadings(source));
  EXPECT_EQ(target.GetReadings().GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(target.GetReadingCount(), 0);
}

TEST_F(WordBodyTest, MergeReadingsIfNewComparesEntryTextAndFirstCodedText) {
  auto withForm = [](const char* entry, const char* form) {
    CEntryInfoHandle reading = Reading(entry, kPosNoun);
    // An empty form leaves the list of coded texts empty, which is not the same as storing a coded
    // text that happens to be empty.
    if (*form != '\0') reading.CodedTextsRef().Append(CCodedText{0, 1, 2, form});
    return reading;
  };
  CWordBody word;
  Fill(word, {withForm("house", "houses")});

  CWordBody same;
  Fill(same, {withForm("house", "houses")});
  // The entry text and the first coded text both agree, so nothing is added, and the answer is
  // still true.
  EXPECT_TRUE(word.MergeReadingsIfNew(same));
  EXPECT_EQ(word.GetReadingCount(), 1);

  CWordBody otherForm;
  Fill(otherForm, {withForm("house", "housing")});
  // The entry is the same, but "housing" differs from "houses", and one difference is enough to
  // make a reading new.
  EXPECT_TRUE(word.MergeReadingsIfNew(otherForm));
  EXPECT_EQ(word.GetReadingCount(), 2);

  CWordBody noForm;
  Fill(noForm, {withForm("house", "")});
  // A missing coded text counts as a value of its own: it differs from both forms already there,
  // so the reading is added once.
  EXPECT_TRUE(word.MergeReadingsIfNew(noForm));
  EXPECT_EQ(word.GetReadingCount(), 3);
  // Now one reading without a coded text is there: the same again is known.
  EXPECT_TRUE(word.MergeReadingsIfNew(noForm));
  EXPECT_EQ(word.GetReadingCount(), 3);
}

TEST_F(WordBodyTest, ResetToTextLeavesOneLiveReadingOfTheText) {
  CWordBody word;
  Fill(word, {Reading("a", kPosNoun), Reading("b", kPosVerb)});
  // Both old readings go, and the new one carries the text in all three text fields. Its category
  // is 0, so it counts as uncategorised until somebody sets a code.
  word.ResetToText("walk");
  ASSERT_EQ(word.GetReadingCount(), 1);
  const CEntryInfoHandle& reading = word.GetReading(0);
  EXPECT_EQ(Text(reading.GetText()), "walk");
  EXPECT_EQ(Text(reading.GetEntryText()), "walk");
  EXPECT_EQ(Text(reading.GetExtraText()), "walk");
  EXPECT_EQ(reading.GetCategory(), 0);
  EXPECT_EQ(reading.GetMark(), 255);
  EXPECT_EQ(reading.GetState(), 0);
  EXPECT_FALSE(word.IsPhraseReading(0));
  // A count of one shows that the body was made for this word alone and is not shared with another
  // holder.
  EXPECT_EQ(reading.GetBody()->GetRefCount(), 1);
}

TEST_F(WordBodyTest, IndexesPastTheEndReadDefaultsAndWriteNothing) {
  CWordBody word;
  // Reading 0 gets recognisable values so that a setter which moved index 7 back to 0 would leave
  // a visible change. The extra text, mask and feature byte are all checked again further down.
  Fill(word, {Reading("first", kPosNoun, "@x", "", 0x3), Reading("second", kPosVerb)});
  word.SetReadingFeatureByte(0, 2, 7);

  EXPECT_TRUE(Text(word.GetReadingEntryText(7)).empty());
  EXPECT_EQ(word.GetReadingCategory(7, false), 0);
  EXPECT_EQ(word.GetReadingMark(7), 0);
  EXPECT_EQ(word.GetReadingFeatureByte(7, 2), 0);
  EXPECT_EQ(word.GetReadingFeatures(7).GetSize(), 0u);
  EXPECT_EQ(word.GetReadingAttributes(7).GetMask(), 0u);
  EXPECT_TRUE(Text(word.GetReadingString(7)).empty());
  EXPECT_EQ(word.GetReadingState(7), 0);
  EXPECT_FALSE(word.IsPhraseReading(7));
  EXPECT_FALSE(word.IsAtReading(7));
  // Even the all-ones wildcard does not match a reading that is not there: the index is judged
  // before the set.
  EXPECT_FALSE(word.ReadingMatchesAttributes(7, CAttributeSet(0xFFFFFFFFu)));
  EXPECT_TRUE(word.GetReading(7).IsNull());

  // The pointer is kept to show afterwards that reading 0 still has the very same body, not an
  // equal replacement.
  const CInfoBody* firstBody = word.GetReading(0).GetBody();
  word.SetReadingText(7, "changed");
  word.SetReadingCategory(7, kPosAdverb);
  word.SetReadingMark(7, 9);
  word.SetReadingFeatures(7, GetAllFormsFeatureVector());
  word.SetReadingFeatureByte(7, 2, 1);
  word.SetReadingAttributes(7, CAttributeSet(0x80));
  word.SetReadingString(7, "changed");
  word.SetReadingState(7, 1);
  EXPECT_EQ(word.GetReadingCount(), 2);
  EXPECT_EQ(word.GetReading(0).GetBody(), firstBody);
  EXPECT_EQ(Text(word.GetReading(0).GetText()), "first");
  EXPECT_EQ(word.GetReadingCategory(0, false), kPosNoun);
  EXPECT_EQ(word.GetReadingFeatureByte(0, 2), 7);
  EXPECT_EQ(word.GetReadingAttributes(0).GetMask(), 0x3u);
  EXPECT_EQ(Text(word.GetReadingString(0)), "@x");
  EXPECT_EQ(word.GetReadingState(0), 0);
  EXPECT_TRUE(word.GetReading(7).IsNull());
}

TEST_F(WordBodyTest, ClampAndCheckMoveAnIndexPastTheEndToZero) {
  CWordBody word;
  Fill(word, {Reading("a", kPosNoun), Reading("b", kPosNoun)});
  uint8_t inside = 1;
  uint8_t outside = 2;
  // The index is passed by reference and corrected in place. With two readings 1 is valid and
  // stays, while 2 becomes 0.
  word.CheckReadingIndex(inside);
  word.CheckReadingIndex(outside);
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 0);
  uint8_t clamped = 200;
  // The index goes to 0 and not to the last valid one, so 200 gives 0 and not 1.
  word.ClampReadingIndex(clamped);
  EXPECT_EQ(clamped, 0);
}

TEST_F(WordBodyTest, ReadingsAreHandedOutReadOnly) {
  // Checked at compile time: readings leave the word as const references, so changes have to go
  // through the setters, which separate a shared body before writing. A mutable reference would
  // let one word change another's readings.
  static_assert(std::is_same_v<decltype(std::declval<const CWordBody&>().GetReading(0)),
                               const CEntryInfoHandle&>);
  static_assert(std::is_same_v<decltype(CWordBody::Empty()), const CWordBody&>);
  const CWordBody word;
  EXPECT_TRUE(word.GetReading(0).IsNull());
  EXPECT_EQ(CWordBody::Empty().GetReadingCount(), 0);
}

TEST_F(WordBodyTest, SettersChangeOnlyThisWordsCopyOfASharedReading) {
  // Three holders share this body: the local handle and the two words. Each of the other two must
  // keep its old values when the first word writes.
  const CEntryInfoHandle shared = Reading("walk", kPosVerb);
  CWordBody first;
  CWordBody second;
  Fill(first, {shared});
  Fill(second, {shared});
  ASSERT_EQ(first.GetReading(0).GetBody(), second.GetReading(0).GetBody());

  // This first write gives the word a body of its own; the six setters after it have to keep
  // building on that copy without losing the earlier changes.
  first.SetReadingText(0, "walked");
  first.SetReadingCategory(0, kPosNoun);
  first.SetReadingMark(0, 4);
  first.SetReadingFeatureByte(0, 1, 0x20);
  first.SetReadingAttributes(0, CAttributeSet(0x8));
  first.SetReadingString(0, "@walk");
  first.SetReadingState(0, 2);

  EXPECT_NE(first.GetReading(0).GetBody(), second.GetReading(0).GetBody());
  EXPECT_EQ(Text(first.GetReading(0).GetText()), "walked");
  EXPECT_EQ(first.GetReadingCategory(0, false), kPosNoun);
  EXPECT_EQ(first.GetReadingMark(0), 4);
  EXPECT_EQ(first.GetReadingFeatureByte(0, 1), 0x20);
  EXPECT_EQ(first.GetReadingAttributes(0).GetMask(), 0x8u);
  EXPECT_EQ(Text(first.GetReadingString(0)), "@walk");
  EXPECT_TRUE(first.IsAtReading(0));
  EXPECT_EQ(first.GetReadingState(0), 2);

  EXPECT_EQ(Text(second.GetReading(0).GetText()), "walk");
  EXPECT_EQ(second.GetReadingCategory(0, false), kPosVerb);
  EXPECT_EQ(second.GetReadingMark(0), 0);
  EXPECT_EQ(second.GetReadingFeatureByte(0, 1), 0);
  EXPECT_EQ(second.GetReadingAttributes(0).GetMask(), 0u);
  EXPECT_TRUE(Text(second.GetReadingString(0)).empty());
  EXPECT_EQ(second.GetReadingState(0), 0);
  // The local handle is checked as well, since the body it shares with the second word must not
  // have been written to.
  EXPECT_EQ(Text(shared.GetText()), "walk");
}

TEST_F(WordBodyTest, SetReadingFeaturesReplacesTheMainVector) {
  CWordBody word;
  Fill(word, {Reading("a", kPosNoun)});
  word.SetReadingFeatures(0, GetAllFormsFeatureVector());
  EXPECT_EQ(word.GetReadingFeatureByte(0, 24), 255);
  EXPECT_EQ(word.GetReadingFeatures(0).GetByte(0), 255);
}

TEST_F(WordBodyTest, SetReadingCountGrowsWithEmptyReadingsThatCountAsExcluded) {
  CWordBody word;
  Fill(word, {Reading("a", kPosNoun)});
  EXPECT_TRUE(word.SetReadingCount(3));
  ASSERT_EQ(word.GetReadingCount(), 3);
  EXPECT_TRUE(word.GetReading(1).IsNull());
  EXPECT_TRUE(word.GetReading(2).IsNull());
  // A null reading has no body to hold a state, yet it reports 1, the excluded state. That is why
  // RemoveExcludedReadings() clears the gaps away below.
  EXPECT_EQ(word.GetReadingState(1), 1);
  EXPECT_EQ(word.GetReadingState(2), 1);
  // A smaller number is accepted with true but does not shrink the list. Readings have to be
  // removed by other means.
  EXPECT_TRUE(word.SetReadingCount(1));
  EXPECT_EQ(word.GetReadingCount(), 3);
  word.RemoveExcludedReadings();
  EXPECT_EQ(Entries(word), (std::vector<std::string>{"a"}));
}

TEST_F(WordBodyTest, SetReadingAndCopyReadingFromGrowTheListWithEmptyGaps) {
  CWordBody word;
  // Storing at index 2 of an empty word raises the count to 3 and leaves null readings at 0 and 1.
  // The field setters differ here: past the end they write nothing.
  EXPECT_TRUE(word.SetReading(2, Reading("c", kPosNoun)));
  EXPECT_EQ(word.GetReadingCount(), 3);
  EXPECT_TRUE(word.GetReading(0).IsNull());

  CWordBody other;
  Fill(other, {Reading("x", kPosVerb)});
  // The handle is copied into the gap at index 0, so both words now share the body.
  EXPECT_TRUE(word.CopyReadingFrom(0, other, 0));
  EXPECT_EQ(word.GetReading(0).GetBody(), other.GetReading(0).GetBody());
  // Past the other's end the empty reading is stored.
  EXPECT_TRUE(word.CopyReadingFrom(2, other, 5));
  EXPECT_TRUE(word.GetReading(2).IsNull());
}

TEST_F(WordBodyTest, TheTwoHundredFiftySixthReadingIsRefusedWithTheListsStatus) {
  CWordBody word;
  const CEntryInfoHandle reading = Reading("a", kPosNoun);
  // 255 is the largest count a byte can report. One more reading would make GetReadingCount() wrap
  // to 0 and the word look empty.
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(word.AppendReading(reading)) << i;
  EXPECT_EQ(word.GetReadingCount(), 255);
  EXPECT_EQ(word.GetReadings().GetStatus(), 0);

  EXPECT_FALSE(word.AppendReading(reading));
  EXPECT_EQ(word.GetReadingCount(), 255);
  EXPECT_EQ(word.GetReadings().GetCount(), 255u);
  // The limit is reported with the same status as a real shortage of memory, so the status alone
  // does not tell the two apart.
  EXPECT_EQ(word.GetReadings().GetStatus(), kStatusOutOfMemory);

  CWordBody other;
  // Index 255 would need 256 readings. It is refused before any growth, so the list stays empty
  // and not partly filled with null readings.
  EXPECT_FALSE(other.SetReading(255, reading));
  EXPECT_EQ(other.GetReadingCount(), 0);
  EXPECT_EQ(other.GetReadings().GetStatus(), kStatusOutOfMemory);

  // A full word merges nothing more in and says so.
  CWordBody full;
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(full.AppendReading(reading));
  CWordBody more;
  Fill(more, {Reading("b", kPosNoun)});
  EXPECT_FALSE(full.MergeReadings(more));
  EXPECT_EQ(full.GetReadingCount(), 255);
}

TEST_F(WordBodyTest, AFailedGrowthAnswersFalseAndKeepsTheReadings) {
  CWordBody word;
  Fill(word, {Reading("a", kPosNoun)});
  // Together with "a" this makes five readings, which use up the current block, so the sixth has
  // to allocate. If the array's growth steps change, this number has to change too, or the armed
  // failure will not be reached.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(word.AppendReading(Reading("b", kPosNoun)));
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(word.AppendReading(Reading("c", kPosNoun)));
  EXPECT_EQ(word.GetReadingCount(), 5);
  EXPECT_EQ(word.GetReadings().GetStatus(), kStatusOutOfMemory);
}

TEST_F(WordBodyTest, GetEntryKeyFoldsAndUpperCasesInTheWordsLanguage) {
  CWordBody german(kLanguageGerman, kLanguageEnglish);
  // The hex escape ends at the r because r is no hex digit. A letter from a to f right after it
  // would be read as part of the escape.
  Fill(german, {Reading("B\xE4r", kPosNoun)});
  // The language decides how an accent is folded: the German umlaut becomes two letters, AE, while
  // the French accented e below becomes a plain E.
  EXPECT_EQ(Text(german.GetEntryKey()), "BAER");

  CWordBody french(kLanguageFrench, kLanguageEnglish);
  Fill(french, {Reading("\xE9t\xE9", kPosNoun)});
  EXPECT_EQ(Text(french.GetEntryKey()), "ETE");

  EXPECT_TRUE(Text(CWordBody(kLanguageGerman, kLanguageEnglish).GetEntryKey()).empty());
  // The key is worked out on the side; the stored entry text keeps its case and its umlaut.
  EXPECT_EQ(Text(german.GetEntryText()), "B\xE4r");
}

TEST_F(WordBodyTest, CrossReferenceReadingsAreFoundByTheirExtraText) {
  CWordBody word;
  // Neither ordinary extra text nor an empty one makes a cross-reference. An empty text has no
  // first character to look at and must simply answer no.
  Fill(word, {Reading("a", kPosNoun, "plain"), Reading("b", kPosNoun, "")});
  EXPECT_FALSE(word.HasAtReading());
  EXPECT_TRUE(word.AppendReading(Reading("c", kPosNoun, "@a")));
  // The only cross-reference is the last of three readings, so the whole list has to be searched.
  EXPECT_TRUE(word.HasAtReading());
  EXPECT_FALSE(word.IsAtReading(1));
  EXPECT_TRUE(word.IsAtReading(2));
}

TEST_F(WordBodyTest, CloneSharesTheReadingsAndCarriesTheLanguages) {
  CWordBody word(kLanguageSpanish, kLanguageEnglish);
  Fill(word, {Reading("a", kPosNoun), Reading("b", kPosVerb)});
  CWordBodyBase* copy = word.Clone();
  ASSERT_NE(copy, nullptr);
  // A fresh clone starts with one reference, whatever the count of the original was.
  EXPECT_EQ(copy->GetRefCount(), 1);
  EXPECT_EQ(copy->GetLanguage(), kLanguageSpanish);
  EXPECT_EQ(copy->GetOtherLanguage(), kLanguageEnglish);
  EXPECT_EQ(Entries(*copy), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(copy->GetReading(1).GetBody(), word.GetReading(1).GetBody());
  // One reference is held by each word. The temporary handles passed to Fill are gone by now,
  // otherwise the count would be higher.
  EXPECT_EQ(word.GetReading(1).GetBody()->GetRefCount(), 2);
  // Writing through the clone separates its reading 1 from the original, which still reads "b".
  // The clone then no longer holds the shared body.
  copy->SetReadingText(1, "changed");
  EXPECT_EQ(Text(word.GetReading(1).GetText()), "b");
  delete copy;
  EXPECT_EQ(word.GetReading(1).GetBody()->GetRefCount(), 1);
}

TEST_F(WordBodyTest, CloneAnswersNullWhenMemoryRunsOut) {
  CWordBody word;
  Fill(word, {Reading("a", kPosNoun)});
  // This fails the allocation of the word itself; the second arming below lets the word be made
  // and fails its list. Both must give null, as a clone with missing readings would look like a
  // valid shorter word.
  CAllocationFailures::Arm(kWordAllocations, 1);
  EXPECT_EQ(word.Clone(), nullptr);
  // The body is there but its reading list could not be copied.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_EQ(word.Clone(), nullptr);
  // Each arming covers a single failure, so the third attempt succeeds. It also shows that the two
  // failed ones did not harm the original.
  CWordBodyBase* copy = word.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetReadingCount(), 1);
  delete copy;
}

TEST_F(WordBodyTest, ThePlainWordLeavesTheDerivedOperationsAtTheirDefaults) {
  CWordBody word;
  Fill(word, {Reading("a", kPosNoun, "x")});
  word.SetAnalysisText("text");
  word.SelectReading(0);
  // On an entry word this call and the next two would replace, remove and clear readings. A plain
  // word ignores them, so its single reading must still be there at the end.
  word.SetExReadingDefaults(0);
  word.RemoveReadingAt(0);
  word.ResetReadings();
  EXPECT_TRUE(Text(word.GetAnalysisText()).empty());
  EXPECT_FALSE(word.HasSelection());
  // The reading does have the extra text "x", but a plain word does not offer it for matching.
  EXPECT_TRUE(Text(word.GetReadingMatchText(0)).empty());
  EXPECT_FALSE(word.OnlyFirstReadingCategorised());
  EXPECT_EQ(word.GetCommonCategory(), 0);
  EXPECT_EQ(word.GetPairCount(), 0);
  EXPECT_EQ(word.GetReadingCount(), 1);
  // A blank is the flag of an ordinary reading. Had SetExReadingDefaults taken effect, it would be
  // '*'.
  EXPECT_EQ(word.GetReading(0).GetRecordFlag(), ' ');
}

}  // namespace word_body_test
