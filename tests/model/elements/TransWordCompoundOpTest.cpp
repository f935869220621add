// The two word operations the entry inflection relies on: narrowing by a
// compound operation (ApplyCompoundOp) and taking private copies of every
// alternative (ExpandAll).
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "model/elements/Compound.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"

namespace trans_word_compound_op_test {

// A pairing of the source word with itself as target; the target carries
// the inflection class 7.
CPairRef Pair(const char* source, uint8_t category = kPosNoun) {
  CTransInfoHandle from;
  CTransInfoHandle to;
  from.SetLiteral(CRefString(source), category, 0, kLanguageGerman);
  to.SetLiteral(CRefString(source), category, 0, kLanguageEnglish);
  to.MarkRef() = 7;
  return CPairRef(from, to);
}

// A compound alternative whose positions are nouns; the last is its head.
CPairRef Compound(std::initializer_list<const char*> positions) {
  CPairRef compound;
  for (const char* position : positions) {
    CTransWord word;
    word.AddAlternative(Pair(position));
    compound.AppendCompound(word);
  }
  return compound;
}

CTransWord Word(std::initializer_list<CPairRef> alternatives) {
  CTransWord word;
  for (const CPairRef& alternative : alternatives) word.AddAlternative(alternative);
  return word;
}

std::vector<int> Excluded(const CTransWord& word) {
  std::vector<int> flags;
  for (uint32_t i = 0; i < word.GetCount(); ++i) flags.push_back(word.IsExcluded(i) ? 1 : 0);
  return flags;
}

CReadingOp IsCategory(uint8_t category) {
  return CReadingOp(ReadingOpCategory, category, CTaggedValue());
}
CReadingOp HeadwordIs(const char* text) {
  return CReadingOp(ReadingOpEntryText, 0, CTaggedValue(CRefString(text)));
}

class TransWordCompoundOpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CAllocationFailures::Arm(kElementAllocations, 0);
    CAllocationFailures::Arm(kTransWordBodyAllocations, 0);
  }
};

// ---- ApplyCompoundOp ---------------------------------------------------------------

TEST_F(TransWordCompoundOpTest, FailingAlternativesGoAndSeveralSurvivorsStayUnselected) {
  CTransWord word = Word({Pair("Lauf"), Pair("laufen", kPosVerb), Pair("rennen", kPosVerb)});
  word.ApplyCompoundOp(CObjectPath(), IsCategory(kPosVerb));
  EXPECT_EQ(Excluded(word), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
}

TEST_F(TransWordCompoundOpTest, ASingleSurvivorBecomesSelected) {
  CTransWord word = Word({Pair("Lauf"), Pair("laufen", kPosVerb), Pair("Gang")});
  word.ApplyCompoundOp(CObjectPath(), IsCategory(kPosVerb));
  EXPECT_EQ(Excluded(word), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(word.GetSelected(), 1);
}

TEST_F(TransWordCompoundOpTest, NothingChangesWhenNoReachedAlternativePasses) {
  const CTransWord word = Word({Pair("Lauf"), Pair("Gang")});
  CTransWord narrowed = word;
  narrowed.ApplyCompoundOp(CObjectPath(), IsCategory(kPosVerb));
  EXPECT_EQ(Excluded(narrowed), (std::vector<int>{0, 0}));
  EXPECT_EQ(narrowed.GetSelected(), kTransWordNoSelection);
  // Not even a private copy was made.
  EXPECT_EQ(narrowed.GetBody(), word.GetBody());
}

TEST_F(TransWordCompoundOpTest, AnExcludedAlternativeIsNoSurvivor) {
  CTransWord word = Word({Pair("laufen", kPosVerb), Pair("Lauf"), Pair("Gang")});
  word.DropPassing(CObjectPath(), IsCategory(kPosVerb));
  ASSERT_EQ(Excluded(word), (std::vector<int>{1, 0, 0}));
  ASSERT_EQ(word.GetSelected(), kTransWordNoSelection);
  // The verb would pass, but it is out already: nothing live passes.
  word.ApplyCompoundOp(CObjectPath(), IsCategory(kPosVerb));
  EXPECT_EQ(Excluded(word), (std::vector<int>{1, 0, 0}));
}

TEST_F(TransWordCompoundOpTest, ASelectedWordIsLeftAlone) {
  CTransWord word = Word({Compound({"Hund", "Haus"})});
  ASSERT_EQ(word.GetSelected(), 0);
  word.ApplyCompoundOp(CObjectPath(), IsCategory(kPosVerb));
  EXPECT_EQ(Excluded(word), (std::vector<int>{0}));
}

TEST_F(TransWordCompoundOpTest, AHeadwordTestReachesCompoundAlternativesOnly) {
  // Pairs alone: nothing is reached, nothing changes.
  CTransWord pairs = Word({Pair("Haus"), Pair("Hausen")});
  pairs.ApplyCompoundOp(CObjectPath(), HeadwordIs("Haus"));
  EXPECT_EQ(Excluded(pairs), (std::vector<int>{0, 0}));

  // The compound whose head fails goes; the pair is not tested and stays.
  CTransWord mixed =
      Word({Compound({"Hund", "Haus"}), Pair("Hundehaus"), Compound({"Hunde", "Huette"})});
  mixed.ApplyCompoundOp(CObjectPath(), HeadwordIs("Haus"));
  EXPECT_EQ(Excluded(mixed), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(mixed.GetSelected(), kTransWordNoSelection);

  // No compound passes: nothing changes, although the pair is there.
  CTransWord none = Word({Compound({"Hund", "Haus"}), Pair("Haus")});
  none.ApplyCompoundOp(CObjectPath(), HeadwordIs("Huette"));
  EXPECT_EQ(Excluded(none), (std::vector<int>{0, 0}));
}

TEST_F(TransWordCompoundOpTest, OnlyTheAlternativesTheTransIndexNamesAreTested) {
  CObjectPath second;
  second.transIndex = 2;
  CTransWord word = Word({Pair("Lauf"), Pair("laufen", kPosVerb), Pair("Gang")});
  word.ApplyCompoundOp(second, IsCategory(kPosVerb));
  // The nouns would fail, but only alternative 2 was tested.
  EXPECT_EQ(Excluded(word), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(word.GetSelected(), kTransWordNoSelection);
}

// ---- ExpandAll ---------------------------------------------------------------------

TEST_F(TransWordCompoundOpTest, ExpandingGivesEveryAlternativeAnElementOfItsOwn) {
  const CTransWord original = Word({Pair("Haus"), Compound({"Hund", "Haus"})});
  CTransWord word = original;
  word.ExpandAll();
  EXPECT_EQ(word.GetStatus(), 0);
  ASSERT_EQ(word.GetCount(), 2u);
  EXPECT_NE(word.GetBody(), original.GetBody());
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_NE(word.GetAlternative(i).GetElement(), original.GetAlternative(i).GetElement()) << i;
    EXPECT_EQ(word.GetAlternative(i).GetElement()->GetRefCount(), 1) << i;
  }
  // Down through the compound's positions as well.
  const auto* mine = dynamic_cast<const CCompound*>(word.GetAlternative(1).GetElement());
  const auto* theirs = dynamic_cast<const CCompound*>(original.GetAlternative(1).GetElement());
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  ASSERT_EQ(mine->GetPositions().GetCount(), 2u);
  for (uint32_t j = 0; j < 2; ++j) {
    const CTransWord& position = mine->GetPositions().GetAt(j);
    const CTransWord& shared = theirs->GetPositions().GetAt(j);
    EXPECT_NE(position.GetBody(), shared.GetBody()) << j;
    EXPECT_NE(position.GetAlternative(0).GetElement(), shared.GetAlternative(0).GetElement()) << j;
  }
  EXPECT_EQ(word.Format().GetLength(), original.Format().GetLength());
}

// Resolving targets changes the shared element in place; after ExpandAll
// that reaches only the expanded word.
TEST_F(TransWordCompoundOpTest, InPlaceChangesAfterExpandingDoNotReachTheOriginal) {
  const CObjectPath target = [] {
    CObjectPath path;
    path.side = kPathSideTarget;
    return path;
  }();
  const CTransWord original = Word({Pair("Haus")});
  ASSERT_EQ(original.GetInfoHandle(target).GetMark(), 7);

  CTransWord expanded = original;
  expanded.ExpandAll();
  expanded.ChooseAlternative(target, CWordAnalyserRef());
  // Without an analyser the target's class becomes "no class".
  EXPECT_EQ(expanded.GetInfoHandle(target).GetMark(), 255);
  EXPECT_EQ(original.GetInfoHandle(target).GetMark(), 7);

  // The same without expanding shows what ExpandAll prevents.
  CTransWord shared = original;
  shared.ChooseAlternative(target, CWordAnalyserRef());
  EXPECT_EQ(original.GetInfoHandle(target).GetMark(), 255);
}

TEST_F(TransWordCompoundOpTest, ExpandingWithoutMemoryKeepsTheAlternativesShared) {
  const CTransWord original = Word({Pair("Haus"), Pair("Hund")});
  CTransWord word = original;
  CAllocationFailures::Arm(kElementAllocations, 1);
  word.ExpandAll();
  EXPECT_EQ(word.GetStatus(), 3000);
  ASSERT_EQ(word.GetCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(word.GetAlternative(i).GetElement(), original.GetAlternative(i).GetElement()) << i;
  }
  EXPECT_EQ(word.GetInfoHandle(CObjectPath()).GetEntryText().GetLength(), 4u);
}

TEST_F(TransWordCompoundOpTest, ExpandingAWordWithoutABodyMakesNone) {
  CTransWord word;
  word.ExpandAll();
  EXPECT_TRUE(word.IsNull());
  EXPECT_EQ(word.GetStatus(), 0);
}

}  // namespace trans_word_compound_op_test
