/*
 * Exercises the word classes for analysed, resolved and entry words, and the integer pair array
 * that holds an analysed word's pairs. The tests build a word from fixture readings, call its
 * operations and check the answers through getters. Comparing reading body pointers tells a shared
 * reading from a copied one. Out-of-memory paths are reached by arming CAllocationFailures just
 * before the call that must allocate, so the word has to be filled before the arming. Clones come
 * back as base pointers that the test owns and deletes.
 */
#include "model/words/DerivedWordBodies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WordFixtures.h"
#include "base/containers/Arrays.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "support/RefStringText.h"

namespace derived_word_bodies_test {

class DerivedWordBodiesTest : public CWordTest {};

// The suffix mark is written into a finished reading, which keeps its plain category code. A noun
// suffix therefore still reports kPosNoun, and the selection tests use this to see whether a
// language goes by the code or by the +Suffix spec.
CEntryInfoHandle SuffixReading(const char* text, uint8_t category) {
  CEntryInfoHandle reading = Reading(text, category);
  reading.FeatureSpecsRef() = CFeatureSpecSet("+Suffix");
  return reading;
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves just this helper. The
// calling test then goes on, already marked as failed, with the readings appended so far.
void Fill(CWordBody& word, const std::vector<CEntryInfoHandle>& readings) {
  for (const CEntryInfoHandle& reading : readings) ASSERT_TRUE(word.AppendReading(reading));
}

std::vector<std::string> Entries(const CWordBodyBase& word) {
  std::vector<std::string> texts;
  // The byte index cannot wrap round: the count is itself a byte, so i reaches it at 255 at the
  // latest and the loop ends.
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    texts.push_back(Text(word.GetReading(i).GetEntryText()));
  }
  return texts;
}

// ---------------------------------------------------------------------------
// CIntPairArray

TEST_F(DerivedWordBodiesTest, PairArrayStoresAppendsAndReadsZeroPastTheEnd) {
  CIntPairArray pairs;
  EXPECT_TRUE(pairs.Append(1, 2));
  // Storing at index 3 while one pair is present grows the array to four. The skipped slots 1 and
  // 2 read as zero pairs.
  EXPECT_TRUE(pairs.SetAt(3, 7, 8));
  ASSERT_EQ(pairs.GetCount(), 4u);
  EXPECT_EQ(pairs.GetAt(0).first, 1);
  EXPECT_EQ(pairs.GetAt(0).second, 2);
  EXPECT_EQ(pairs.GetAt(1).first, 0);
  EXPECT_EQ(pairs.GetAt(2).second, 0);
  EXPECT_EQ(pairs.GetAt(3).first, 7);
  EXPECT_EQ(pairs.GetAt(3).second, 8);
  // Index 4 is one past the end. Reading it gives a zero pair and does not grow the array, as the
  // later count of 4 shows.
  EXPECT_EQ(pairs.GetAt(4).first, 0);
  EXPECT_EQ(pairs.GetAt(4).second, 0);
  EXPECT_TRUE(pairs.SetAt(0, 5, 6));
  EXPECT_EQ(pairs.GetCount(), 4u);
  EXPECT_EQ(pairs.GetAt(0).first, 5);

  // The copy is taken before Clear(), so its four pairs can survive only if it has storage of its
  // own.
  CIntPairArray copy(pairs);
  pairs.Clear();
  EXPECT_EQ(pairs.GetCount(), 0u);
  EXPECT_EQ(copy.GetCount(), 4u);
  EXPECT_EQ(copy.GetAt(3).second, 8);
}

TEST_F(DerivedWordBodiesTest, PairArrayReportsExhaustionThroughItsStatusAndSink) {
  int32_t sink = 0;
  CIntPairArray pairs;
  // The sink has to be attached before the failing call. The status is then written to both
  // places, and the array still answers GetStatus() for itself.
  pairs.SetStatusSink(&sink);
  // A new array has no block yet, so the first Append must allocate one and runs straight into the
  // armed failure.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(pairs.Append(1, 2));
  EXPECT_EQ(pairs.GetCount(), 0u);
  EXPECT_EQ(pairs.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(sink, kStatusOutOfMemory);
}

// ---------------------------------------------------------------------------
// CAnalysedWordBody

TEST_F(DerivedWordBodiesTest, AnalysedWordKeepsItsTextsAndPairsUntilClearReadings) {
  CAnalysedWordBody word;
  Fill(word, {Reading("a", kPosNoun)});
  word.SetAnalysisText("worked on");
  EXPECT_FALSE(word.HasAnalysisText2());
  word.SetAnalysisText2("second");
  EXPECT_TRUE(word.HasAnalysisText2());
  // False means the pair was stored. This is the reverse of AppendReading and of
  // CIntPairArray::Append, which answer true on success.
  EXPECT_FALSE(word.AppendPair(1, 2));
  EXPECT_EQ(Text(word.GetAnalysisText()), "worked on");
  EXPECT_EQ(Text(word.GetAnalysisText2()), "second");
  EXPECT_EQ(word.GetPairCount(), 1);

  // On an analysed word this clears more than the readings: both analysis texts and the pair list
  // go too. Callers who still need those must fetch them first.
  word.ClearReadings();
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_TRUE(Text(word.GetAnalysisText()).empty());
  EXPECT_FALSE(word.HasAnalysisText2());
  EXPECT_EQ(word.GetPairCount(), 0);
}

TEST_F(DerivedWordBodiesTest, SetPairAndAppendPairAnswerTrueOnlyOnFailure) {
  CAnalysedWordBody word;
  EXPECT_FALSE(word.AppendPair(10, 20));
  // One pair is present, so storing at index 2 makes the count 3 and leaves a zero pair at index
  // 1.
  EXPECT_FALSE(word.SetPair(2, 30, 40));
  ASSERT_EQ(word.GetPairCount(), 3);
  EXPECT_EQ(word.GetPair(0).first, 10);
  EXPECT_EQ(word.GetPair(1).first, 0);
  EXPECT_EQ(word.GetPair(2).second, 40);
  EXPECT_EQ(word.GetPair(3).first, 0);

  // Fill the block; the next append needs a new one, and that one fails.
  while (word.GetPairs().GetCount() + 1 < word.GetPairs().GetCapacity()) {
    // The assertion also guards the loop: a failed append would leave the count unchanged and the
    // condition true for good. The loop stops one short of the capacity, so a block of 8, for
    // example, would hold 7 pairs when the next append asks for a new one.
    ASSERT_FALSE(word.AppendPair(5, 5));
  }
  const int32_t full = word.GetPairCount();
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_TRUE(word.AppendPair(1, 1));
  EXPECT_EQ(word.GetPairCount(), full);
  EXPECT_EQ(word.GetPairs().GetStatus(), kStatusOutOfMemory);

  CAnalysedWordBody other;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // The same failure on a word without pairs: SetPair reports it with true, and no half-grown list
  // is left behind.
  EXPECT_TRUE(other.SetPair(0, 1, 1));
  EXPECT_EQ(other.GetPairCount(), 0);
}

TEST_F(DerivedWordBodiesTest, OnlyFirstReadingCategorisedLooksFromTheSecondReadingOn) {
  struct Case {
    std::vector<CEntryInfoHandle> readings;
    bool answer;
  };
  // A word with fewer than two readings passes, as there is no second one to look at. The third
  // and fifth rows both give reading 1 the code kPosUnknown; the key in the fifth makes it a
  // phrase, which is enough to turn the answer to false.
  const std::vector<Case> cases = {
      {{}, true},
      {{Reading("a", kPosNoun)}, true},
      {{Reading("a", kPosNoun), Reading("b", kPosUnknown)}, true},
      {{Reading("a", kPosNoun), Reading("b", kPosVerb)}, false},
      // A phrase reading counts as code 11.
      {{Reading("a", kPosNoun), Reading("b", kPosUnknown, "", "key")}, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    CAnalysedWordBody word;
    Fill(word, cases[i].readings);
    EXPECT_EQ(word.OnlyFirstReadingCategorised(), cases[i].answer) << i;
  }
}

TEST_F(DerivedWordBodiesTest, AnalysedCloneCopiesPairsAndTexts) {
  CAnalysedWordBody word;
  Fill(word, {Reading("a", kPosNoun)});
  word.SetAnalysisText("t1");
  word.SetAnalysisText2("t2");
  word.AppendPair(3, 4);
  CWordBodyBase* copy = word.Clone();
  ASSERT_NE(copy, nullptr);
  // Clone() is declared to return the base type, so the cast is what proves that an analysed word
  // was made and not a plain one without room for texts and pairs.
  ASSERT_NE(dynamic_cast<CAnalysedWordBody*>(copy), nullptr);
  EXPECT_EQ(Text(copy->GetAnalysisText()), "t1");
  EXPECT_EQ(Text(copy->GetAnalysisText2()), "t2");
  EXPECT_EQ(copy->GetPair(0).second, 4);
  EXPECT_EQ(copy->GetReading(0).GetBody(), word.GetReading(0).GetBody());
  // Readings are shared between the two words but the pair lists are separate, so a pair added to
  // the copy must not raise the original's count.
  copy->AppendPair(5, 6);
  EXPECT_EQ(word.GetPairCount(), 1);
  delete copy;

  // Reading list copied, pair list not: the clone is refused.
  CAnalysedWordBody noReadings;
  noReadings.AppendPair(1, 1);
  // The word has no readings, so copying that list needs no block and the one armed failure falls
  // on the pair list.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_EQ(noReadings.Clone(), nullptr);
}

// ---------------------------------------------------------------------------
// CResolvedWordBody

TEST_F(DerivedWordBodiesTest, ResolvedWordAnswersForItsSelectedReading) {
  CResolvedWordBody word(kLanguageEnglish, kLanguageGerman);
  Fill(word, {Reading("run", kPosNoun, "running"), Reading("run", kPosVerb, "runs", "", 0x4)});
  EXPECT_FALSE(word.HasSelection());
  EXPECT_TRUE(Text(word.GetSelectedEntryText()).empty());
  // Without a selection the category question goes to the whole reading list. Once reading 1 is
  // selected, that reading alone answers, and the noun at index 0 is no longer found.
  EXPECT_TRUE(word.HasCategory(kPosNoun));

  word.SelectReading(1);
  EXPECT_TRUE(word.HasSelection());
  EXPECT_EQ(word.GetSelectedReading().GetBody(), word.GetReading(1).GetBody());
  EXPECT_EQ(Text(word.GetSelectedEntryText()), "run");
  EXPECT_EQ(Text(word.GetEntryText()), "run");
  EXPECT_TRUE(word.HasCategory(kPosVerb));
  EXPECT_FALSE(word.HasCategory(kPosNoun));
  EXPECT_EQ(word.GetSelectedAttributes().GetMask(), 0x4u);
  EXPECT_EQ(Text(word.GetSelectedReadingString()), "runs");
  // The list holds a noun and a verb, which have no code in common. The verb code comes back
  // because the selected reading decides.
  EXPECT_EQ(word.GetCommonCategory(), kPosVerb);

  // Clearing drops the selection together with the readings it came from, while the language pair
  // stays.
  word.ClearReadings();
  EXPECT_FALSE(word.HasSelection());
  EXPECT_TRUE(word.GetSelectedReading().IsNull());
  EXPECT_EQ(word.GetLanguage(), kLanguageEnglish);
}

TEST_F(DerivedWordBodiesTest, ASelectedReadingWithoutEntryTextIsNoSelection) {
  CResolvedWordBody word;
  Fill(word, {Reading("first", kPosNoun), Reading("", kPosVerb)});
  // The handle is stored even though its entry text is empty, so GetSelectedReading() is not null
  // while HasSelection() says no. Entry text and category then fall back to the reading list,
  // which gives "first" and its noun code.
  word.SelectReading(1);
  EXPECT_FALSE(word.GetSelectedReading().IsNull());
  EXPECT_FALSE(word.HasSelection());
  EXPECT_EQ(Text(word.GetEntryText()), "first");
  EXPECT_TRUE(word.HasCategory(kPosNoun));
}

TEST_F(DerivedWordBodiesTest, SelectingPastTheEndDropsTheSelection) {
  CResolvedWordBody word;
  Fill(word, {Reading("a", kPosNoun)});
  word.SelectReading(0);
  ASSERT_TRUE(word.HasSelection());
  // Index 5 of a one-reading word is not ignored, as it would be in the reading setters: it
  // replaces the earlier choice with a null handle. A caller who wants to keep the old selection
  // must check the count first.
  word.SelectReading(5);
  EXPECT_FALSE(word.HasSelection());
  EXPECT_TRUE(word.GetSelectedReading().IsNull());
}

TEST_F(DerivedWordBodiesTest, CommonCategoryIgnoresPhrasesAndNeedsOneCode) {
  struct Case {
    std::vector<CEntryInfoHandle> readings;
    uint8_t common;
  };
  // A phrase is skipped when it comes after a coded reading, so noun, phrase, noun gives kPosNoun.
  // A phrase in first place gives 0, even though the one coded reading after it is a noun.
  const std::vector<Case> cases = {
      {{Reading("a", kPosNoun), Phrase("b"), Reading("c", kPosNoun)}, kPosNoun},
      {{Reading("a", kPosNoun), Reading("b", kPosVerb)}, 0},
      {{}, 0},
      {{Phrase("a"), Reading("b", kPosNoun)}, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    CResolvedWordBody word;
    Fill(word, cases[i].readings);
    EXPECT_EQ(word.GetCommonCategory(), cases[i].common) << i;
  }
}

TEST_F(DerivedWordBodiesTest, GermanSelectByCategoryTellsSuffixReadingsApart) {
  CResolvedWordBody german(kLanguageGerman, kLanguageEnglish);
  Fill(german, {SuffixReading("-heit", kPosNoun), Reading("Heit", kPosNoun),
                SuffixReading("-ung", kPosVerb)});
  // The suffix "-heit" at index 0 has the noun code as well, but German passes over suffix
  // readings when asked for a noun and takes "Heit" at index 1.
  EXPECT_TRUE(german.SelectByCategory(kPosNoun));
  EXPECT_EQ(german.GetSelectedReading().GetBody(), german.GetReading(1).GetBody());
  // Here the +Suffix spec decides and not the code, so "-heit" is chosen although its code is
  // kPosNoun.
  EXPECT_TRUE(german.SelectByCategory(kPosSuffix));
  EXPECT_EQ(german.GetSelectedReading().GetBody(), german.GetReading(0).GetBody());
  // Only suffix readings carry the verb code: none may be chosen for it.
  EXPECT_FALSE(german.SelectByCategory(kPosVerb));
  // A search that finds nothing leaves the previous selection standing, so the return value must
  // be checked before the selection is used.
  EXPECT_EQ(german.GetSelectedReading().GetBody(), german.GetReading(0).GetBody());

  CResolvedWordBody noSuffix(kLanguageGerman, kLanguageEnglish);
  // "haus" has the plain code kPosSuffix but no +Suffix spec, and in German that does not make it
  // a suffix.
  Fill(noSuffix, {Reading("Haus", kPosNoun), Reading("haus", kPosSuffix)});
  EXPECT_FALSE(noSuffix.SelectByCategory(kPosSuffix));
  EXPECT_FALSE(noSuffix.HasSelection());
}

TEST_F(DerivedWordBodiesTest, OtherLanguagesSelectByPlainCodeSkippingPhrases) {
  CResolvedWordBody english(kLanguageEnglish, kLanguageGerman);
  // The fixture's phrases have the plain code kPosNoun, so "in" would match at index 0 if phrases
  // were not skipped. The spec plays no part outside German: "-ness" is taken as an ordinary noun,
  // and asking for kPosSuffix finds nothing.
  Fill(english, {Phrase("in"), SuffixReading("-ness", kPosNoun), Reading("noun", kPosNoun)});
  EXPECT_TRUE(english.SelectByCategory(kPosNoun));
  EXPECT_EQ(english.GetSelectedReading().GetBody(), english.GetReading(1).GetBody());
  EXPECT_FALSE(english.SelectByCategory(kPosSuffix));
}

TEST_F(DerivedWordBodiesTest, SelectByTextMatchesTheExtraTextExactly) {
  CResolvedWordBody word;
  Fill(word, {Reading("a", kPosNoun, "House"), Reading("b", kPosVerb, "house"),
              Reading("c", kPosNoun, "house")});
  EXPECT_EQ(Text(word.GetReadingMatchText(1)), "house");
  EXPECT_TRUE(Text(word.GetReadingMatchText(9)).empty());
  // The first match in list order wins. "House" at index 0 differs in case, so reading "b" is
  // taken; adding the noun code in the next search passes over "b" and reaches "c".
  EXPECT_TRUE(word.SelectReadingByText("house"));
  EXPECT_EQ(Text(word.GetSelectedEntryText()), "b");
  EXPECT_TRUE(word.SelectReadingByTextAndCategory("house", kPosNoun));
  EXPECT_EQ(Text(word.GetSelectedEntryText()), "c");
  EXPECT_FALSE(word.SelectReadingByText("HOUSE"));
  EXPECT_FALSE(word.SelectReadingByTextAndCategory("House", kPosVerb));
  // Both failed searches left "c" selected.
  EXPECT_EQ(Text(word.GetSelectedEntryText()), "c");
}

TEST_F(DerivedWordBodiesTest, TheSelectedReadingCannotBeExcluded) {
  CResolvedWordBody word;
  Fill(word, {Reading("a", kPosNoun), Reading("b", kPosNoun)});
  word.SelectReading(0);
  // Excluding the selected reading is silently refused: its state stays 0 and the call reports
  // nothing. The unselected reading at index 1 accepts the same state.
  word.SetReadingState(0, 1);
  EXPECT_EQ(word.GetReadingState(0), 0);
  word.SetReadingState(1, 1);
  EXPECT_EQ(word.GetReadingState(1), 1);
  word.SetReadingState(1, 0);
  EXPECT_EQ(word.GetReadingState(1), 0);
  // Setting state 0 is always done, also on the selected reading.
  word.SetReadingState(0, 0);
  EXPECT_EQ(word.GetReadingState(0), 0);
  word.SetReadingState(9, 1);
  EXPECT_EQ(word.GetReadingState(0), 0);
}

TEST_F(DerivedWordBodiesTest, ResolvedCloneCarriesTheSelection) {
  CResolvedWordBody word(kLanguageItalian, kLanguageEnglish);
  Fill(word, {Reading("a", kPosNoun)});
  word.SelectReading(0);
  word.AppendPair(1, 2);
  CWordBodyBase* copy = word.Clone();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(dynamic_cast<CResolvedWordBody*>(copy), nullptr);
  EXPECT_TRUE(copy->HasSelection());
  // The copy's selection must point at the same reading body as the original's, not merely at an
  // equal one.
  EXPECT_EQ(copy->GetSelectedReading().GetBody(), word.GetSelectedReading().GetBody());
  EXPECT_EQ(copy->GetPairCount(), 1);
  EXPECT_EQ(copy->GetLanguage(), kLanguageItalian);
  delete copy;
}

// ---------------------------------------------------------------------------
// CEntryWordBody

TEST_F(DerivedWordBodiesTest, RemoveReadingAtClosesTheGap) {
  struct Case {
    uint8_t index;
    std::vector<std::string> left;
  };
  // Removing index 0 from A, B, C moves the others down to give B, C. Index 3 equals the count, so
  // nothing is removed.
  const std::vector<Case> cases = {
      {0, {"B", "C"}}, {1, {"A", "C"}}, {2, {"A", "B"}}, {3, {"A", "B", "C"}}};
  for (const Case& c : cases) {
    CEntryWordBody word;
    Fill(word, {Reading("A", kPosNoun), Reading("B", kPosNoun), Reading("C", kPosNoun)});
    word.RemoveReadingAt(c.index);
    EXPECT_EQ(Entries(word), c.left) << int(c.index);
  }
}

TEST_F(DerivedWordBodiesTest, SetExReadingDefaultsStoresAnExtendedReadingWithItsFiveValues) {
  CEntryWordBody word;
  Fill(word, {Reading("a", kPosNoun), Reading("b", kPosVerb)});
  // The reading "b" is replaced as a whole, not amended: its entry text is empty afterwards.
  // Reading 0 is left alone.
  word.SetExReadingDefaults(1);
  const CEntryInfoHandle& reading = word.GetReading(1);
  ASSERT_FALSE(reading.IsNull());
  EXPECT_NE(dynamic_cast<const CEntryInfoBodyEx*>(reading.GetBody()), nullptr);
  EXPECT_EQ(reading.GetRecordFlag(), '*');
  EXPECT_EQ(reading.GetRecordFlag2(), '1');
  EXPECT_EQ(reading.GetRecordValue2(), 0);
  EXPECT_EQ(reading.GetRecordValue(), 0);
  EXPECT_TRUE(Text(reading.GetRecordText()).empty());
  EXPECT_TRUE(Text(reading.GetEntryText()).empty());
  EXPECT_EQ(reading.GetState(), 0);
  EXPECT_EQ(Text(word.GetReading(0).GetEntryText()), "a");

  // The extended body survives copy on write of the reading.
  word.SetReadingText(1, "x");
  EXPECT_EQ(word.GetReading(1).GetRecordFlag2(), '1');

  // Index 2 equals the count and is ignored. Unlike SetReading, this call does not grow the list.
  word.SetExReadingDefaults(2);
  EXPECT_EQ(word.GetReadingCount(), 2);

  // Without memory for the extended reading, reading i stays as it was.
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  // The old reading may be given up only once the new body exists, otherwise a failed allocation
  // would lose "a".
  word.SetExReadingDefaults(0);
  EXPECT_EQ(Text(word.GetReading(0).GetEntryText()), "a");
}

TEST_F(DerivedWordBodiesTest, EntryWordCopiesWholeReadingLists) {
  CEntryWordBody source;
  Fill(source, {Reading("a", kPosNoun), Reading("b", kPosVerb)});
  CEntryWordBody target;
  Fill(target, {Reading("old", kPosNoun)});
  // Copying replaces the list and does not append to it, so "old" disappears. The handles are
  // copied and the reading bodies shared.
  target.CopyReadingsFrom(source);
  EXPECT_EQ(Entries(target), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(target.GetReading(1).GetBody(), source.GetReading(1).GetBody());

  // Into a body of another class: only the readings change.
  CResolvedWordBody resolved;
  resolved.SetAnalysisText("kept");
  source.CopyReadingsTo(resolved);
  EXPECT_EQ(Entries(resolved), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Text(resolved.GetAnalysisText()), "kept");

  // Copying a word onto itself must keep its readings; emptying the target first would empty the
  // source as well.
  target.CopyReadingsFrom(target);
  EXPECT_EQ(Entries(target), (std::vector<std::string>{"a", "b"}));

  target.ResetReadings();
  EXPECT_EQ(target.GetReadingCount(), 0);
  EXPECT_EQ(source.GetReadingCount(), 2);
}

TEST_F(DerivedWordBodiesTest, EntryWordHasNoAnalysisMembers) {
  CEntryWordBody word(kLanguagePortuguese, kLanguageEnglish);
  Fill(word, {Reading("a", kPosNoun), Reading("b", kPosUnknown)});
  word.SetAnalysisText("t");
  // False does not mean success here: an entry word stores no pairs, and its count stays 0. The
  // analysed word answers the same false after storing one.
  EXPECT_FALSE(word.AppendPair(1, 2));
  EXPECT_TRUE(Text(word.GetAnalysisText()).empty());
  EXPECT_EQ(word.GetPairCount(), 0);
  // A noun followed by an uncategorised reading would give true on an analysed word. An entry word
  // answers false whatever its readings are like.
  EXPECT_FALSE(word.OnlyFirstReadingCategorised());
  EXPECT_FALSE(word.SelectByCategory(kPosNoun));
  EXPECT_EQ(word.GetLanguage(), kLanguagePortuguese);
  CWordBodyBase* copy = word.Clone();
  ASSERT_NE(dynamic_cast<CEntryWordBody*>(copy), nullptr);
  EXPECT_EQ(Entries(*copy), (std::vector<std::string>{"a", "b"}));
  delete copy;
}

}  // namespace derived_word_bodies_test
