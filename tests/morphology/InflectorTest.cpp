/*
 * Tests the inflection engine: selecting and naming classes, counting syllables, preparing ending
 * texts, and the counted reference that holds an engine. CInflectorTest starts each test with the
 * English tables and a fresh engine, while the tests on CMorphologyTest install their own tables
 * or none. In both, tables have to be installed before MakeEngine, because an engine made without
 * them reports failed tables. Class selection leaves state in the engine, so the order of calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorphologyFixtures.h"
#include "base/core/Status.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/Inflector.h"

namespace inflector_test {

class CInflectorTest : public CMorphologyTest {
 protected:
  void SetUp() override {
    CMorphologyTest::SetUp();
    Install(kEnglishSource, kLanguageEnglish);
    engine_ = MakeEngine(kLanguageEnglish);
    ASSERT_EQ(engine_.GetStatus(), 0);
  }
  CInflector& Engine() { return *engine_.Get(); }

  CInflectorRef engine_;
};

// An ending record by its stored text.
const CEndingRecord* FindRecord(const CInflector& engine, const CRefString& text) {
  const CEndingRecordArray& records = engine.GetEndingRecords();
  // The pointer returned leads into the engine's own array, so it must not be used after the
  // engine is gone. The first record with this stored text wins.
  for (uint32_t i = 0; i < records.GetCount(); ++i) {
    if (records.GetAt(i).text == text) return &records.GetAt(i);
  }
  return nullptr;
}

TEST_F(CInflectorTest, SelectsOnlyClassesItsPartOfSpeechHas) {
  struct SCase {
    uint8_t partOfSpeech;
    int32_t inflectionClass;
    bool selected;
  };
  // Noun has the classes 1 to 5, so 6 must be refused and not run on into the next part of speech.
  // Pronoun has none, and code 22 lies past the known parts of speech.
  const SCase cases[] = {
      {kPosUnknown, 1, true},   {kPosNoun, 1, true},       {kPosNoun, 5, true},
      {kPosNoun, 6, false},  // would be class 1 of Verb in the global numbering
      {kPosPronoun, 1, false},  {kPosNoun, 0, false},      {kPosNoun, 255, false},
      {kPosAdjective, 1, true}, {kPosAdjective, 2, false}, {22, 1, false},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Engine().SelectClass(c.partOfSpeech, c.inflectionClass), c.selected)
        << int(c.partOfSpeech) << "/" << c.inflectionClass;
  }
}

TEST_F(CInflectorTest, ClassZeroKeepsTheFeatureVectorAndAnUnknownClassClearsIt) {
  ASSERT_TRUE(Engine().SelectClass(kPosNoun, 1));
  EXPECT_EQ(Engine().GetCurrentFeatureVector().GetByte(1), 0x0F);
  // Class 0 is refused, but the 0x0F set by class 1 stays; only the unknown class 40 below sets
  // the byte to 0.
  EXPECT_FALSE(Engine().SelectClass(kPosNoun, 0));
  EXPECT_EQ(Engine().GetCurrentFeatureVector().GetByte(1), 0x0F);
  EXPECT_FALSE(Engine().SelectClass(kPosNoun, 40));
  EXPECT_EQ(Engine().GetCurrentFeatureVector().GetByte(1), 0);
  // Asked twice so that a remembered pair cannot turn a refusal into a success.
  EXPECT_FALSE(Engine().SelectClass(kPosNoun, 40));
  // The cache was forgotten: the same pair as before is looked up again.
  EXPECT_TRUE(Engine().SelectClass(kPosNoun, 1));
  EXPECT_EQ(Engine().GetCurrentFeatureVector().GetByte(1), 0x0F);
}

TEST_F(CInflectorTest, ClassNamesComeFromTheHeader) {
  // Whatever SelectClass would refuse has an empty name: class 0, a class past the last, a part of
  // speech without classes, or a code out of range.
  EXPECT_EQ(Text(Engine().GetClassName(kPosNoun, 1)), "regular");
  EXPECT_EQ(Text(Engine().GetClassName(kPosNoun, 5)), "no-forms");
  EXPECT_EQ(Text(Engine().GetClassName(kPosNoun, 6)), "");
  EXPECT_EQ(Text(Engine().GetClassName(kPosNoun, 0)), "");
  EXPECT_EQ(Text(Engine().GetClassName(kPosVerb, 4)), "go");
  EXPECT_EQ(Text(Engine().GetClassName(kPosPronoun, 1)), "");
  EXPECT_EQ(Text(Engine().GetClassName(22, 1)), "");
  EXPECT_EQ(Text(Engine().GetClassName(255, 1)), "");
  EXPECT_EQ(Text(engine_.GetClassName(kPosVerb, 3)), "doubling");
}

TEST_F(CInflectorTest, CountsVowelGroupsThatANonVowelFollows) {
  const std::pair<const char*, int> cases[] = {
      {"", 0},          {"a", 0},      {"go", 0},        {"stop", 1}, {"table", 1},
      {"beautiful", 3}, {"rhythm", 0}, {"\xE9t\xE9", 1},  // été: accented vowels count
  };
  // "beautiful" gives 3 for eau, i and u, each followed by a consonant. In "table" only the a
  // counts, since nothing follows the final e, and "go" gives 0 for the same reason.
  for (const auto& [word, count] : cases) EXPECT_EQ(Engine().CountSyllables(word), count) << word;
}

TEST_F(CMorphologyTest, EndingTextsAreMadeReadyForBothDirections) {
  Install(R"(language German
row r Fuß! en{d|t} `ab Äpfel ie,o s\_ .
pos Unk.
class 1 none
)",
          kLanguageGerman);
  CInflectorRef engine = MakeEngine(kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  ASSERT_EQ(engine.Get()->GetStemTable().GetCount(), 1u);
  // The first text keeps the stem as written; the second is the folded one, in capitals with ß as
  // SS.
  EXPECT_EQ(Utf8(engine.Get()->GetStemTable().GetAt(0).GetFirst()), "Fuß!");
  EXPECT_EQ(Text(engine.Get()->GetStemTable().GetAt(0).GetSecond()), "FUSS!");

  const CEndingRecord* braced = FindRecord(*engine.Get(), "en{d|t}");
  ASSERT_NE(braced, nullptr);
  EXPECT_EQ(Text(braced->recognitionText), "EN");
  // The brace position is the length of the text before it: "en" gives 2. The alternatives are
  // split at the bar and folded like the rest.
  EXPECT_EQ(braced->bracePosition, 2);
  ASSERT_EQ(braced->alternatives.GetCount(), 2u);
  EXPECT_EQ(Text(braced->alternatives.GetAt(0)), "D");
  EXPECT_EQ(Text(braced->alternatives.GetAt(1)), "T");
  EXPECT_EQ(braced->stemNumber, 1);

  const CEndingRecord* grave = FindRecord(*engine.Get(), "`ab");
  ASSERT_NE(grave, nullptr);
  EXPECT_EQ(Text(grave->recognitionText), "AB");

  const CEndingRecord* umlaut = FindRecord(*engine.Get(), Cp("Äpfel"));
  ASSERT_NE(umlaut, nullptr);
  EXPECT_EQ(Text(umlaut->recognitionText), "AEPFEL");

  const CEndingRecord* twoPart = FindRecord(*engine.Get(), "ie,o");
  ASSERT_NE(twoPart, nullptr);
  // Masked, because the record may carry other flags besides this one.
  EXPECT_EQ(twoPart->flags & kEndingTwoPart, kEndingTwoPart);
  EXPECT_EQ(Text(twoPart->firstPart), "IE");
  EXPECT_EQ(Text(twoPart->secondPart), "O");

  // A final blank marks a record recognition never uses.
  const CEndingRecord* blank = FindRecord(*engine.Get(), "s ");
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->lastCharacter, ' ');
  // The word has the same letters and the same blank, so only the rule for final blanks can refuse
  // it.
  EXPECT_FALSE(engine.Get()->MatchEndingEntry(1, CLangString("S ", kLanguageGerman), *blank));

  // The packed texts are gone once converted.
  EXPECT_FALSE(engine.Get()->GetTableImage().Block(kBlockPool).IsAllocated());
}

TEST_F(CMorphologyTest, TheReferenceTakesTheEnginesStatus) {
  CInflectorRef failed = MakeEngine(kLanguageEnglish);  // no tables installed
  ASSERT_NE(failed.Get(), nullptr);
  // The reference takes the failure over and the engine's own status is back at 0, so ask the
  // reference whether the tables loaded. The engine itself still exists.
  EXPECT_EQ(failed.GetStatus(), kInflectorTablesFailed);
  EXPECT_EQ(failed.Get()->GetStatus(), 0);

  Install(kEnglishSource, kLanguageEnglish);
  CInflectorRef engine = MakeEngine(kLanguageEnglish);
  EXPECT_EQ(engine.Get()->GetRefCount(), 1);
  {
    const CInflectorRef copy = engine;
    EXPECT_EQ(copy.Get(), engine.Get());
    EXPECT_EQ(engine.Get()->GetRefCount(), 2);
  }
  EXPECT_EQ(engine.Get()->GetRefCount(), 1);

  // Armed only now, so that the engine above is already made and the next one is hit. Here there
  // is no engine at all, and the status alone tells why.
  CAllocationFailures::Arm(kInflectorAllocations, 1);
  const CInflectorRef none = MakeEngine(kLanguageEnglish);
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_EQ(none.GetStatus(), kStatusOutOfMemory);
}

TEST_F(CMorphologyTest, NoClassOneOfUnknownFailsTheCheck) {
  // Written by hand past the builder, which refuses such tables: part of
  // speech 0 claims no classes.
  SBuiltTables built = BuildTables(kEnglishSource);
  ASSERT_EQ(built.status, kMorphBuildOk);
  // Part of speech 0 has the first entry, so its class count is found without adding an entry
  // offset.
  built.ver[kVerPartOfSpeechOffset + kVerClassCountOffset] = 0;
  InstallBytes(kLanguageEnglish, "VER", built.ver);
  CInflectorRef engine = MakeEngine(kLanguageEnglish);
  EXPECT_EQ(engine.GetStatus(), kInflectorTablesFailed);
  // The tables themselves loaded: the other classes still work.
  EXPECT_TRUE(engine.Get()->SelectClass(kPosNoun, 1));
}

}  // namespace inflector_test
