// The builders of translation alternatives read only the analyser's current
// word, so these tests fill that word by hand (readings, reading groups,
// exclusions) and check the words that come out: pairings, compounds, the
// part words of a cut word with their marks, and the phrase records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "analysis/analyser/CompoundSplitting.h"
#include "analysis/analyser/WordAnalyser.h"
#include "base/core/Status.h"
#include "model/elements/AttributeRecords.h"
#include "model/elements/Compound.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "support/RefStringText.h"

namespace trans_alternatives_test {

constexpr int32_t kTrue = 1008;

// Pairings and compounds as AnalysisFixtures spells them, texts as bytes.
const SWordDescription kDescription{false, false, false};

std::string DescribeWords(const CTransWordArray& words) {
  std::string text;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    if (i != 0) text += " ; ";
    text += DescribeWord(words.GetAt(i), kDescription);
  }
  return text;
}

bool SlotIsTrue(const CTransWord& word, int32_t slot) {
  return word.GetSlotValue(CObjectPath(), slot).GetNumber() == kTrue;
}

class TransAlternativesTest : public ::testing::Test {
 protected:
  // The builders need no dictionary and no tables: the analyser's failure
  // to find its language's tables is of no concern here.
  void Make(int32_t language, int32_t otherLanguage) {
    analyser_ = std::make_unique<CSourceWordAnalyser>(nullptr, language, otherLanguage, nullptr);
    analyser_->SetStatus(0);
    Word().SetAnalysisText(CRefString("word"));
  }
  void SetUp() override { Make(kLanguageGerman, kLanguageEnglish); }

  CResolvedWordHandle& Word() { return analyser_->GetCurrentWord(); }

  void AddReading(const char* text, uint8_t category, const char* translation,
                  const char* phraseKey = "") {
    ASSERT_TRUE(Word().AppendReading(MakeEntryInfoHandle(
        text, category, 0, GetZeroFeatureVector(), CAttributeSet(), translation, "", phraseKey)));
  }
  // A reading group as the compound split records it; the builders read
  // only its readings.
  void AddGroup(uint8_t firstReading, uint8_t readingCount) {
    SReadingGroup group;
    group.firstReading = firstReading;
    group.readingCount = readingCount;
    group.firstReadingCopy = firstReading;
    const SIntPair pair = group.ToPair();
    ASSERT_FALSE(Word().AppendPair(pair.first, pair.second));
  }

  std::unique_ptr<CSourceWordAnalyser> analyser_;
};

TEST_F(TransAlternativesTest, UsableReadingsWithTranslationsBecomePairings) {
  AddReading("Bank", 1, "bank");
  AddReading("Bank", 1, "bench");
  AddReading("Bank", 21, "a note, never a translation");
  AddReading("Bank", 4, "");  // no translation: no pairing
  AddReading("Bank", 1, "excluded");
  Word().SetReadingState(4, 1);

  const CTransWord word = analyser_->MakeTransWord(nullptr);
  EXPECT_EQ(DescribeWord(word, kDescription), "Bank=bank/1|Bank=bench/1");
  EXPECT_EQ(analyser_->GetStatus(), 0);

  const CTransWordArray words = analyser_->MakeTransWords(CRefString("Bank"), 1, nullptr);
  EXPECT_EQ(DescribeWords(words), "Bank=bank/1|Bank=bench/1");
}

TEST_F(TransAlternativesTest, HeldBackReadingsFollowAsExcludedAlternatives) {
  struct SCase {
    const char* name;
    std::vector<uint8_t> states;  // of readings "bank", "bench", "shoal"
    std::vector<bool> excluded;   // of the alternatives made, in order
    const char* description;      // of the word
  };
  // clang-format off
  const SCase cases[] = {
      {"held back behind the live ones, wherever they stood",
       {kReadingHeldBack, kReadingLive, kReadingLive}, {false, false, true},
       "Bank=bench/1|Bank=shoal/4|Bank=bank/1"},
      {"an excluded reading gives none",
       {kReadingLive, kReadingExcluded, kReadingHeldBack}, {false, true},
       "Bank=bank/1|Bank=shoal/4"},
      {"without a live one the held-back readings are the word's",
       {kReadingHeldBack, kReadingExcluded, kReadingHeldBack}, {false, false},
       "Bank=bank/1|Bank=shoal/4"},
  };
  // clang-format on
  for (const SCase& c : cases) {
    Make(kLanguageGerman, kLanguageEnglish);
    AddReading("Bank", 1, "bank");
    AddReading("Bank", 1, "bench");
    AddReading("Bank", 4, "shoal");
    for (uint8_t i = 0; i < 3; ++i) Word().SetReadingState(i, c.states[i]);
    CTransWord word = analyser_->MakeTransWord(nullptr);
    ASSERT_EQ(word.GetCount(), c.excluded.size()) << c.name;
    for (uint32_t i = 0; i < word.GetCount(); ++i) {
      EXPECT_EQ(word.IsExcluded(i), c.excluded[i]) << c.name << " " << i;
    }
    // Revived, an excluded alternative shows what it was made from.
    CTransWordBody* body = word.MakeUnique();
    ASSERT_NE(body, nullptr);
    for (uint32_t i = 0; i < word.GetCount(); ++i) body->ExcludedRef().ItemAt(i) = 0;
    EXPECT_EQ(DescribeWord(word, kDescription), c.description) << c.name;
    EXPECT_EQ(analyser_->GetStatus(), 0) << c.name;
  }
}

TEST_F(TransAlternativesTest, NeighbouringReadingsOfOneEntryShareTheirSourceUntilOneChanges) {
  AddReading("Bank", 1, "bank");
  AddReading("Bank", 1, "bench");
  AddReading("Bank", 4, "bank");
  AddReading("Bank", 1, "shoal");

  CTransWord word = analyser_->MakeTransWord(nullptr);
  ASSERT_EQ(DescribeWord(word, kDescription), "Bank=bank/1|Bank=bench/1|Bank=bank/4|Bank=shoal/1");
  const auto sourceBody = [&word](int32_t alternative) {
    return word.GetSourceReading(alternative).GetBody();
  };
  EXPECT_EQ(sourceBody(1), sourceBody(2));
  EXPECT_NE(sourceBody(2), sourceBody(3));
  EXPECT_NE(sourceBody(3), sourceBody(4));
  // Whatever is shared, each source is the reading it was made from.
  for (int32_t a = 1; a <= 4; ++a) {
    CTransInfoHandle fresh;
    fresh.AssignFrom(CRefString(), Word().GetReading(static_cast<uint8_t>(a - 1)), 1,
                     kLanguageGerman);
    const CTransInfoHandle made = word.GetSourceReading(a);
    EXPECT_EQ(made.GetCategory(), fresh.GetCategory()) << a;
    EXPECT_EQ(Text(made.GetEntryText()), Text(fresh.GetEntryText())) << a;
    EXPECT_EQ(Text(made.GetSlotTable().GetSlot(0).GetText()),
              Text(fresh.GetSlotTable().GetSlot(0).GetText()))
        << a;
  }

  // A change of one alternative's source stays its own.
  CTransWordBody* body = word.MakeUnique();
  ASSERT_NE(body, nullptr);
  body->AlternativesRef().ItemAt(0).SetSlotValue(CObjectPath(), 40, CTaggedValue(5));
  EXPECT_EQ(word.GetSourceReading(1).GetSlotTable().GetSlot(40).GetNumber(), 5);
  EXPECT_EQ(word.GetSourceReading(2).GetSlotTable().GetSlot(40).GetType(),
            CTaggedValue::kTypeEmpty);
}

TEST_F(TransAlternativesTest, ReadingsWithoutTranslationsGiveANounOfTheLookedUpText) {
  Word().SetAnalysisText(CRefString("Xyz"));
  AddReading("Xyz", 4, "");
  AddReading("Xyz", 21, "note");

  const CTransWord word = analyser_->MakeTransWord(nullptr);
  EXPECT_EQ(DescribeWord(word, kDescription), "Xyz=Xyz/1");
  // Not unknown: the look-up found the word.
  EXPECT_FALSE(SlotIsTrue(word, kSlotUnknownWord));
}

TEST_F(TransAlternativesTest, PhraseReadingsBecomeRecordsNotAlternatives) {
  AddReading("Hand", 1, "hand");
  AddReading("Hand", 1, "second-hand", "aus zweiter   Hand");
  AddReading("Hand", 3, "to act", "Hand anlegen");  // verb phrase: dropped
  AddReading("Hand", 11, "slot", "Hand SLOT");      // slot phrase: dropped
  CAttributeRecordListRef records;

  const CTransWord word = analyser_->MakeTransWord(&records);
  EXPECT_EQ(DescribeWord(word, kDescription), "Hand=hand/1");
  ASSERT_NE(records.GetArray(), nullptr);
  ASSERT_EQ(records.GetArray()->GetCount(), 1u);
  const CAttributeRecord& record = GetAttributeRecord(records, 0);
  // The phrase key's words, joined by single blanks, are the pairing's
  // entry text.
  EXPECT_EQ(DescribeWord(record.GetAlternatives(), kDescription), "aus zweiter Hand=second-hand/1");
  EXPECT_EQ(record.GetKind(), kLanguageGerman);
  EXPECT_EQ(Text(record.GetHeadword()), "Hand");
  EXPECT_EQ(record.GetStatus(), 0);
  // The current word keeps the reading as the look-up found it.
  EXPECT_EQ(Text(Word().GetReadingEntryText(1)), "Hand");
}

TEST_F(TransAlternativesTest, PhraseReadingsWithoutARecordListLeaveNoTrace) {
  AddReading("Hand", 1, "second-hand", "aus zweiter Hand");
  const CTransWord word = analyser_->MakeTransWord(nullptr);
  // Nothing was added, so the word is its own text.
  EXPECT_EQ(DescribeWord(word, kDescription), "word=word/1");
  EXPECT_EQ(analyser_->GetStatus(), 0);
}

TEST_F(TransAlternativesTest, ASharedRecordListIsCopiedBeforeARecordIsAppended) {
  AddReading("Hand", 1, "second-hand", "aus zweiter Hand");
  CAttributeRecordListRef records;
  ASSERT_TRUE(AttachAttributeRecordArray(records, new CAttributeRecordArray()));
  const CAttributeRecordListRef otherHolder = records;

  analyser_->MakeTransWord(&records);
  ASSERT_NE(records.GetArray(), otherHolder.GetArray());
  EXPECT_EQ(records.GetArray()->GetCount(), 1u);
  EXPECT_EQ(otherHolder.GetArray()->GetCount(), 0u);
}

// A cut word: "Haus" + "Tür" with the compound reading first, as the split
// leaves it.
class CutWordTest : public TransAlternativesTest {
 protected:
  void AddHausTuer(uint8_t headCategory, uint8_t secondCategory = 0) {
    AddReading("Haustuer", headCategory, "house-door*");
    AddReading("Haus", 1, "house");
    AddReading("Tuer", headCategory, "door");
    uint8_t lastCount = 1;
    if (secondCategory != 0) {
      AddReading("Tuer", secondCategory, "doorish");
      lastCount = 2;
    }
    AddGroup(1, 1);
    AddGroup(2, lastCount);
  }
};

TEST_F(CutWordTest, OneWordBuilderAlwaysGivesOneCompound) {
  for (const int32_t language : {kLanguageGerman, kLanguageFrench, kLanguageEnglish}) {
    Make(language, kLanguageItalian);
    AddHausTuer(1);
    const CTransWord word = analyser_->MakeTransWord(nullptr);
    EXPECT_EQ(DescribeWord(word, kDescription), "{Haus=house/1 + Tuer=door/1}") << language;
    // A word whose only alternative is a compound has it selected.
    EXPECT_EQ(word.GetSelected(), 0) << language;
  }
}

TEST_F(CutWordTest, GermanNounHeadGivesOneWordPerPartMarkedAsCompoundParts) {
  AddHausTuer(1);
  const CTransWordArray words = analyser_->MakeTransWords(CRefString("haustuer"), 1, nullptr);
  EXPECT_EQ(DescribeWords(words), "Haus=house/1 ; Tuer=door/1");
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    EXPECT_TRUE(SlotIsTrue(words.GetAt(i), kSlotIsFromCompound)) << i;
    EXPECT_FALSE(SlotIsTrue(words.GetAt(i), kSlotUnknownWord)) << i;
  }
}

TEST_F(CutWordTest, GermanHeadCategoryDecidesBetweenCompoundAndParts) {
  struct SCase {
    const char* text;
    uint8_t head;
    uint8_t second;
    const char* expected;
  };
  const SCase cases[] = {
      // Noun and adjective: lower case makes the adjective the head.
      {"haustuer", 1, 4, "{Haus=house/1 + Tuer=door/1|Tuer=doorish/4}"},
      {"Haustuer", 1, 4, "Haus=house/1 ; Tuer=door/1|Tuer=doorish/4"},
      // Adjective first, noun second: a capital initial still reads a noun.
      {"Haustuer", 4, 1, "Haus=house/1 ; Tuer=door/4|Tuer=doorish/1"},
      {"haustuer", 4, 1, "{Haus=house/1 + Tuer=door/4|Tuer=doorish/1}"},
      // One category only: the case of the word does not matter.
      {"Haustuer", 4, 0, "{Haus=house/1 + Tuer=door/4}"},
      {"3tuer", 1, 0, "Haus=house/1 ; Tuer=door/1"},
  };
  for (const SCase& c : cases) {
    Make(kLanguageGerman, kLanguageFrench);
    AddHausTuer(c.head, c.second);
    const CTransWordArray words = analyser_->MakeTransWords(CRefString(c.text), 1, nullptr);
    EXPECT_EQ(DescribeWords(words), c.expected) << c.text;
  }
}

TEST_F(CutWordTest, OtherLanguagesGiveOneWordPerPartWhateverTheHead) {
  Make(kLanguageFrench, kLanguageEnglish);
  AddReading("porte-monnaie", 4, "purse*");
  AddReading("porte", 3, "carry");
  AddReading("monnaie", 4, "change");
  AddGroup(1, 1);
  AddGroup(2, 1);
  const CTransWordArray words = analyser_->MakeTransWords(CRefString("porte-monnaie"), 1, nullptr);
  EXPECT_EQ(DescribeWords(words), "porte=carry/3 ; monnaie=change/4");
  EXPECT_TRUE(SlotIsTrue(words.GetAt(0), kSlotIsFromCompound));
  EXPECT_TRUE(SlotIsTrue(words.GetAt(1), kSlotIsFromCompound));
}

TEST_F(CutWordTest, UnknownPartBecomesANounMarkedNotFoundInsideOrOutsideTheCompound) {
  // Noun head: the unknown part is a word of its own.
  Make(kLanguageGerman, kLanguageFrench);
  AddReading("Xyztuer", 1, "xyz-door*");
  AddReading("xyz", 0, "xyz");
  AddReading("Tuer", 1, "door");
  AddGroup(1, 1);
  AddGroup(2, 1);
  CTransWordArray words = analyser_->MakeTransWords(CRefString("Xyztuer"), 1, nullptr);
  EXPECT_EQ(DescribeWords(words), "xyz=xyz/1 ; Tuer=door/1");
  EXPECT_TRUE(SlotIsTrue(words.GetAt(0), kSlotUnknownWord));
  EXPECT_TRUE(SlotIsTrue(words.GetAt(0), kSlotIsFromCompound));
  EXPECT_FALSE(SlotIsTrue(words.GetAt(1), kSlotUnknownWord));

  // Adjective head: the unknown part is a position of the compound.
  Make(kLanguageGerman, kLanguageFrench);
  AddReading("xyzgruen", 4, "xyz-green*");
  AddReading("xyz", 0, "xyz");
  AddReading("gruen", 4, "green");
  AddGroup(1, 1);
  AddGroup(2, 1);
  words = analyser_->MakeTransWords(CRefString("xyzgruen"), 1, nullptr);
  ASSERT_EQ(words.GetCount(), 1u);
  EXPECT_EQ(DescribeWords(words), "{xyz=xyz/1 + gruen=green/4}");
  const auto* compound =
      static_cast<const CCompound*>(words.GetAt(0).GetAlternative(0).GetElement());
  EXPECT_TRUE(SlotIsTrue(compound->GetPositions().GetAt(0), kSlotUnknownWord));
  EXPECT_FALSE(SlotIsTrue(words.GetAt(0), kSlotIsFromCompound));
}

TEST_F(CutWordTest, ExcludedReadingsOfAGroupGiveNoPairing) {
  AddHausTuer(1, 4);
  Word().SetReadingState(3, 1);
  const CTransWordArray words = analyser_->MakeTransWords(CRefString("Haustuer"), 1, nullptr);
  EXPECT_EQ(DescribeWords(words), "Haus=house/1 ; Tuer=door/1");
}

TEST_F(TransAlternativesTest, MemoryRunningOutIsReportedInTheAnalysersStatus) {
  AddReading("Bank", 1, "bank");
  AddReading("Bank", 1, "bench");
  // The body of the word being built cannot be had.
  CAllocationFailures::Arm(kTransWordBodyAllocations, 1);
  const CTransWord word = analyser_->MakeTransWord(nullptr);
  CAllocationFailures::Arm(kTransWordBodyAllocations, 0);
  EXPECT_EQ(analyser_->GetStatus(), kStatusOutOfMemory);
}

TEST_F(TransAlternativesTest, APendingFailureIsNotOverwritten) {
  analyser_->SetStatus(17);
  AddReading("Bank", 1, "bank");
  CAllocationFailures::Arm(kTransWordBodyAllocations, 1);
  analyser_->MakeTransWord(nullptr);
  CAllocationFailures::Arm(kTransWordBodyAllocations, 0);
  EXPECT_EQ(analyser_->GetStatus(), 17);
}

}  // namespace trans_alternatives_test
