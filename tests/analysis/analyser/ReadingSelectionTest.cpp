// Reading selection by case and accents: the two case-level tables as they
// expand from their compressed design, the accent-pattern tests, and the
// selection over words with and without reading groups.
#include "analysis/analyser/ReadingSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "analysis/analyser/CompoundSplitting.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/MorphologyText.h"
#include "support/VerbClassTables.h"

namespace reading_selection_test {

using Strings = std::vector<std::string>;

// --- The tables ---------------------------------------------------------------------

struct SLevelsCase {
  bool german;
  // Which classes occur among the readings: 32 for class 1, 16 for class 2, 8 for class 3, with 4
  // added when the sentence flag is 0. So 44 is 32 + 8 + 4: lower-case and capitalised readings
  // for a word inside a sentence.
  uint8_t bits;
  // The class of the typed part itself, numbered like the readings' classes: 1 for a part in lower
  // case, 3 for a capitalised one.
  uint8_t partClass;
  // A level of 0 drops the readings of that class; the other levels give the order of the kept
  // ones, lowest first. Bits 24 with part class 2 have {2, 1, 0} in the plain table: class 2
  // readings come first, class 3 readings follow, and class 1 has no place.
  SCaseLevels levels;  // (class 3, class 2, class 1)
};

TEST(CaseLevelTableTest, ExpandedRowsGiveTheDesignedLevels) {
  const SLevelsCase cases[] = {
      // A lower-case word with a lower-case and a capitalised reading keeps
      // only the lower-case one.
      {false, 40, 1, {0, 0, 1}},
      // A capitalised word: at a sentence start both, capitalised first;
      // inside a sentence (flag 0) only the capitalised reading.
      {false, 40, 3, {1, 0, 2}},
      {false, 44, 3, {1, 0, 0}},
      {false, 0, 1, {0, 0, 0}},
      {false, 4, 3, {0, 0, 0}},
      {false, 8, 1, {0, 0, 0}},
      {false, 12, 2, {1, 0, 0}},
      {false, 20, 2, {0, 1, 0}},
      {false, 16, 3, {0, 0, 0}},
      {false, 24, 2, {2, 1, 0}},
      {false, 28, 3, {1, 0, 0}},
      {false, 36, 2, {0, 0, 1}},
      {false, 44, 2, {2, 0, 1}},
      {false, 48, 2, {0, 1, 2}},
      {false, 52, 3, {0, 0, 1}},
      {false, 56, 2, {3, 1, 2}},
      {false, 56, 3, {1, 0, 2}},
      {false, 60, 1, {0, 0, 1}},
      {false, 60, 3, {1, 0, 0}},
      // German finds a capitalised reading for a word typed in lower case.
      {true, 8, 1, {1, 0, 0}},
      {true, 12, 1, {1, 0, 0}},
      {true, 24, 1, {1, 2, 0}},
      {true, 28, 1, {1, 2, 0}},
      {true, 40, 3, {1, 0, 2}},
      {true, 60, 2, {3, 1, 2}},
  };
  for (const SLevelsCase& c : cases) {
    EXPECT_EQ(LookUpCaseLevels(c.german, c.bits, c.partClass), c.levels)
        << "german " << c.german << " bits " << int{c.bits} << " class " << int{c.partClass};
  }
}

// Compares the two tables row by row instead of sampling them, so a German row that strays from
// the plain table anywhere but in the four expected places shows up with its index.
TEST(CaseLevelTableTest, GermanDiffersOnlyForLowerCasePartsAmongCapitalisedReadings) {
  const CCaseLevelTable& plain = GetCaseLevelTable();
  const CCaseLevelTable& german = GetGermanCaseLevelTable();
  std::vector<size_t> differing;
  for (size_t row = 0; row < plain.size(); ++row) {
    if (!(plain[row] == german[row])) differing.push_back(row);
  }
  // bits 8, 12, 24, 28 with part class 1: row bits + 2.
  EXPECT_EQ(differing, (std::vector<size_t>{10, 14, 26, 30}));
}

TEST(CaseLevelTableTest, UnusedRowsHoldZerosAndEveryReadRowIsDefined) {
  for (const CCaseLevelTable* table : {&GetCaseLevelTable(), &GetGermanCaseLevelTable()}) {
    // Each value of bits owns a block of four rows, but there are only three part classes, so the
    // fourth row of a block has no class that would read it.
    for (size_t bits = 0; bits < 64; bits += 4) {
      EXPECT_EQ((*table)[bits + 3], SCaseLevels{}) << "bits " << bits;
    }
  }
  // Some reading is always kept when the part's own class is among its
  // readings and the flag is set: the design leaves no hole there.
  for (const bool isGerman : {false, true}) {
    // Starting at 8 leaves out the empty set of readings, and the step of 8 keeps bit 4 clear,
    // which stands for a set flag. The sum is computed as int and cast back; the last value, 64,
    // still fits and ends the loop.
    for (uint8_t bits = 8; bits < 64; bits = static_cast<uint8_t>(bits + 8)) {
      for (uint8_t partClass = 1; partClass <= 3; ++partClass) {
        // The bit that stands for the part's own class among the readings. Without it a row may be
        // all zeros, as bits 8 with part class 1 are in the plain table, so such rows are passed
        // over.
        const uint8_t own = partClass == 1 ? 32 : partClass == 2 ? 16 : 8;
        if ((bits & own) == 0) continue;
        const SCaseLevels levels = LookUpCaseLevels(isGerman, bits, partClass);
        EXPECT_NE(levels.ForClass(partClass), 0)
            << "german " << isGerman << " bits " << int{bits} << " class " << int{partClass};
      }
    }
  }
}

// --- Accent patterns -----------------------------------------------------------------

TEST(AccentPatternTest, PatternsMatchAsDesigned) {
  // A pattern holds one character per letter: a space for a letter without an accent, a slash for
  // an accented one. The comparison is one-sided. A reading may carry an accent that the typed
  // part lacks, but an accent in the part must stand in the reading too.
  struct SCase {
    const char* reading;
    const char* part;
    bool matches;
    // True only when a missing accent on the first letter is the one difference. Patterns that
    // agree fully give false here, so this test picks out just the readings that the exact
    // comparison leaves over, such as école for Ecole.
    bool matchesButFirst;
  };
  const SCase cases[] = {
      {"      ", "      ", true, false},   // perche against perche
      {"     /", "      ", true, false},   // perché typed without its accent
      {"      ", "     /", false, false},  // perche typed as perché
      {"     /", "     /", true, false},
      {"/    ", "     ", true, true},   // école typed Ecole
      {"/  / ", "     ", true, false},  // a second accent the text lacks
      {"/    ", "/    ", true, false},
      {"     ", "/    ", false, false},
      {"    ", "     ", false, false},  // lengths differ
      {"", "", false, false},           // empty
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(MatchesAccentPattern(c.reading, c.part), c.matches)
        << "'" << c.reading << "' / '" << c.part << "'";
    EXPECT_EQ(MatchesAccentPatternButFirst(c.reading, c.part), c.matchesButFirst)
        << "'" << c.reading << "' / '" << c.part << "'";
  }
}

// --- The selection -------------------------------------------------------------------

struct SReading {
  // Becomes both the text and the entry text of the reading, so the two cannot disagree in these
  // tests.
  const char* text;  // UTF-8
  // Comes back after the slash in the expected strings: {"arme", 4} is listed as "arme/4".
  uint8_t category;
  const char* specs = "";
  // Only zero or non-zero counts: MakeWord writes state 1 for any non-zero value, which excludes
  // the reading from the selection.
  uint8_t state = 0;
};

// Builds by hand a word such as a look-up delivers, without dictionary or analyser. The readings
// keep the order of the list, which matters because the selection leaves readings of equal level
// in their given order. The inflection class is 0 and no recognised forms are attached, so there
// is no form text to judge besides the reading's own.
CResolvedWordHandle MakeWord(int32_t language, const std::vector<SReading>& readings) {
  CResolvedWordHandle word;
  word.AssignFromWord(CAnalysisWordHandle(language, kLanguageEnglish));
  for (const SReading& r : readings) {
    CEntryInfoHandle reading =
        MakeEntryInfoHandle(Cp(r.text), r.category, 0, GetZeroFeatureVector(), CAttributeSet(),
                            Cp(r.text), CRefString(), CRefString());
    if (*r.specs != '\0') reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString(r.specs));
    EXPECT_TRUE(word.AppendReading(reading));
    // The state is addressed by the reading's index in the word, so it can be set only after the
    // append; the new reading has the index count minus one.
    if (r.state != 0) word.SetReadingState(static_cast<uint8_t>(word.GetReadingCount() - 1), 1);
  }
  return word;
}

// Ties a stretch of the word, given by start and length in letters, to a run of readings that
// begins at index first. In "porte-monnaie" the second part has start 6 and length 7, since the
// hyphen at position 5 belongs to neither part. The copy index is set equal to the first reading,
// so these groups begin in a consistent state.
void AddGroup(CWordHandle& word, uint8_t start, uint8_t length, uint8_t first, uint8_t count) {
  SReadingGroup group;
  group.start = start;
  group.length = length;
  group.firstReading = first;
  group.readingCount = count;
  group.firstReadingCopy = first;
  const SIntPair pair = group.ToPair();
  // The answer runs the other way round from AppendReading: false is what is expected when the
  // pair goes in.
  EXPECT_FALSE(word.AppendPair(pair.first, pair.second));
}

struct SSelectionCase {
  const char* name;
  int32_t language;
  const char* word;  // UTF-8
  // 1 for a word at the start of a sentence, 0 for one inside it.
  uint8_t flag;
  std::vector<SReading> readings;
  // The expected return value. A part that no reading fits is handled by language: French "paris"
  // stays as an unknown word of class 0 and the call returns true, while German "haus" beside
  // "HAUS" returns false and leaves no readings.
  bool kept;
  Strings expected;
};

// Accents are sorted out before case. For "Ecole" at a sentence start the readings without an
// accent come first, "Ecole" and then "ecole" by their case levels, and "école" follows because
// only its first accent is missing. "perché" gets no such second chance beside "perche", as its
// accent is not on the first letter; it is kept only when no reading is spelled without the
// accent.
TEST(SelectReadingsByCaseTest, KeepsTheReadingsThatFitTheSpelling) {
  // clang-format off
  const SSelectionCase cases[] = {
      {"lower-case word keeps the lower-case reading",
       kLanguageFrench, "arme", 1, {{"Arme", 1}, {"arme", 4}}, true, {"arme/4"}},
      {"capital at a sentence start keeps both, capitalised first",
       kLanguageFrench, "Arme", 1, {{"arme", 4}, {"Arme", 1}}, true, {"Arme/1", "arme/4"}},
      {"capital inside a sentence keeps the capitalised reading",
       kLanguageFrench, "Arme", 0, {{"arme", 4}, {"Arme", 1}}, true, {"Arme/1"}},
      {"perche keeps the reading without accent",
       kLanguageItalian, "perche", 1, {{"perché", 7}, {"perche", 5}}, true, {"perche/5"}},
      {"perché keeps the accented reading",
       kLanguageItalian, "perché", 1, {{"perché", 7}, {"perche", 5}}, true, {"perché/7"}},
      {"perche without a plain reading keeps perché",
       kLanguageItalian, "perche", 1, {{"perché", 7}}, true, {"perché/7"}},
      {"Ecole keeps école",
       kLanguageFrench, "Ecole", 1, {{"école", 1}}, true, {"école/1"}},
      {"Ecole keeps école after a reading written as typed",
       kLanguageFrench, "Ecole", 1, {{"école", 1}, {"Ecole", 1}}, true, {"Ecole/1", "école/1"}},
      {"the passes by case come within those by accents",
       kLanguageFrench, "Ecole", 1, {{"école", 1}, {"ecole", 4}, {"Ecole", 1}}, true,
       {"Ecole/1", "ecole/4", "école/1"}},
      {"a part no reading fits stays as an unknown word",
       kLanguageFrench, "paris", 0, {{"Paris", 1}}, true, {"paris/0"}},
      {"excluded readings are never kept",
       kLanguageFrench, "arme", 1, {{"arme", 4, "", 1}, {"arme", 1}}, true, {"arme/1"}},
      {"a reading dropped between kept ones leaves the rest in order",
       kLanguageFrench, "arme", 1, {{"arme", 4}, {"Arme", 1}, {"arme", 5}}, true,
       {"arme/4", "arme/5"}},
      {"readings kept out of their order are reordered",
       kLanguageFrench, "Arme", 1, {{"Arme", 1}, {"arme", 4}, {"Arme", 5}}, true,
       {"Arme/1", "Arme/5", "arme/4"}},
      {"a word whose every reading fits keeps them all in order",
       kLanguageFrench, "arme", 1, {{"arme", 4}, {"arme", 1}, {"arme", 5}}, true,
       {"arme/4", "arme/1", "arme/5"}},
      {"German Essen keeps the noun before the verb",
       kLanguageGerman, "Essen", 1, {{"Essen", 1}, {"essen", 3}}, true, {"Essen/1", "essen/3"}},
      {"German Essen inside a sentence keeps the infinitive as a noun",
       kLanguageGerman, "Essen", 0, {{"essen", 3}, {"Essen", 1}}, true, {"essen/3", "Essen/1"}},
      {"German Essen with only the verb keeps the verb",
       kLanguageGerman, "Essen", 1, {{"essen", 3}}, true, {"essen/3"}},
      {"German capitalised lower-case adjective goes inside a sentence",
       kLanguageGerman, "Arm", 0, {{"arm", 4}, {"Arm", 1}}, true, {"Arm/1"}},
      {"German noun typed in lower case",
       kLanguageGerman, "haus", 0, {{"Haus", 1}}, true, {"Haus/1"}},
      {"German adjective used as a noun keeps the noun use",
       kLanguageGerman, "Alte", 0, {{"alte", 4, "+TPofS=Adj"}, {"alte", 4, "+TPofS=Noun"}}, true,
       {"alte/4"}},
      {"German part no reading fits fails",
       kLanguageGerman, "haus", 1, {{"HAUS", 1}}, false, {}},
  };
  // clang-format on
  for (const SSelectionCase& c : cases) {
    CResolvedWordHandle word = MakeWord(c.language, c.readings);
    // Starts at -1, so the 0 checked below must have been written by the selection, also in the
    // case where it returns false.
    int32_t status = -1;
    EXPECT_EQ(SelectReadingsByCase(c.language, c.flag, Lang(c.word, c.language), word, status),
              c.kept)
        << c.name;
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_EQ(Readings(word), c.expected) << c.name;
    // These words come without reading groups, and the selection must not add one of its own.
    EXPECT_TRUE(ReadingGroups(word).empty()) << c.name;
  }
}

TEST(SelectReadingsByCaseTest, KeepingEveryReadingStillDropsTheSelectionAndRenumbersGroups) {
  // Every reading fits, but the word holds a selected reading and a group
  // whose copy index points elsewhere: the selection writes both afresh.
  CResolvedWordHandle word = MakeWord(kLanguageFrench, {{"porte", 1}, {"monnaie", 1}});
  AddGroup(word, 0, 5, 0, 1);
  SReadingGroup second;
  second.start = 6;
  second.length = 7;
  second.firstReading = 1;
  second.readingCount = 1;
  // Differs from firstReading on purpose, which AddGroup cannot express, so this group is filled
  // in by hand. The selection has to write 1 here although it drops no reading.
  second.firstReadingCopy = 0;
  const SIntPair pair = second.ToPair();
  EXPECT_FALSE(word.AppendPair(pair.first, pair.second));
  word.SelectReading(1);
  // Makes sure there is a selected reading beforehand; otherwise the later check that it is gone
  // would prove nothing.
  ASSERT_TRUE(word.HasSelection());
  const CResolvedWordHandle before = word;
  int32_t status = 0;
  ASSERT_TRUE(SelectReadingsByCase(kLanguageFrench, 0, Lang("porte-monnaie", kLanguageFrench), word,
                                   status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Readings(word), (Strings{"porte/1", "monnaie/1"}));
  EXPECT_EQ(ReadingGroups(word), (Strings{"0+1", "1+1"}));
  EXPECT_EQ(SReadingGroup::FromPair(word.GetPair(1)).firstReadingCopy, 1);
  EXPECT_FALSE(word.HasSelection());
  // A copy taken before is not changed through the shared body.
  EXPECT_TRUE(before.HasSelection());
  EXPECT_EQ(SReadingGroup::FromPair(before.GetPair(1)).firstReadingCopy, 0);
}

// The counterpart of the test above, with consistent groups and no selected reading: here nothing
// needs rewriting, and readings, groups and both analysis texts have to come through unchanged.
TEST(SelectReadingsByCaseTest, KeepingEveryReadingLeavesTheWordAsItWas) {
  CResolvedWordHandle word =
      MakeWord(kLanguageFrench, {{"porte", 1}, {"porte", 3}, {"monnaie", 1}});
  // Two readings share the first part, so the second group begins at reading 2. Written as first
  // reading + count, the groups are "0+2" and "2+1", before the selection and after it.
  AddGroup(word, 0, 5, 0, 2);
  AddGroup(word, 6, 7, 2, 1);
  word.SetAnalysisText(CRefString("porte-monnaie"));
  word.SetAnalysisText2(CRefString("le"));
  int32_t status = 0;
  ASSERT_TRUE(SelectReadingsByCase(kLanguageFrench, 0, Lang("porte-monnaie", kLanguageFrench), word,
                                   status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Readings(word), (Strings{"porte/1", "porte/3", "monnaie/1"}));
  EXPECT_EQ(ReadingGroups(word), (Strings{"0+2", "2+1"}));
  EXPECT_EQ(Utf8(word.GetAnalysisText()), "porte-monnaie");
  EXPECT_EQ(Utf8(word.GetAnalysisText2()), "le");
}

TEST(SelectReadingsByCaseTest, TheNounUseOfAnAdjectiveIsTheOneKept) {
  // Both readings are class 1 under a capitalised part; the one whose
  // target is no noun counts as capitalised and has no level there.
  CResolvedWordHandle word =
      MakeWord(kLanguageGerman, {{"alte", 4, "+TPofS=Adj"}, {"alte", 4, "+TPofS=Noun"}});
  int32_t status = 0;
  ASSERT_TRUE(
      SelectReadingsByCase(kLanguageGerman, 0, Lang("Alte", kLanguageGerman), word, status));
  ASSERT_EQ(word.GetReadingCount(), 1);
  // Either reading would be listed as "alte/4", so the one that was kept is told apart by its
  // TPofS value.
  EXPECT_TRUE(
      IsText(word.GetReading(0).GetFeatureSpecs().GetFirstValue("TPofS").GetText(), "Noun"));
}

TEST(SelectReadingsByCaseTest, ACapitalisedGermanCompoundLetsOnlyLeadingPartsBeLowerCase) {
  // Armband as the split leaves it: the compound reading, then the parts.
  for (const uint8_t flag : {uint8_t{0}, uint8_t{1}}) {
    // Reading 0 is the compound as a whole and lies in no group, so it does not appear in the
    // result. The last part loses its lower-case "band" while the leading part keeps "arm", and
    // five readings become three. The flag makes no difference to this.
    CResolvedWordHandle word = MakeWord(
        kLanguageGerman, {{"Armband", 1}, {"Arm", 1}, {"arm", 4}, {"Band", 1}, {"band", 5}});
    // Readings 1 and 2 belong to the three letters "Arm", readings 3 and 4 to the four letters
    // "band" that begin at position 3.
    AddGroup(word, 0, 3, 1, 2);
    AddGroup(word, 3, 4, 3, 2);
    word.SetAnalysisText(CRefString("Armband"));
    int32_t status = 0;
    ASSERT_TRUE(
        SelectReadingsByCase(kLanguageGerman, flag, Lang("Armband", kLanguageGerman), word, status))
        << int{flag};
    EXPECT_EQ(Readings(word), (Strings{"Arm/1", "arm/4", "Band/1"})) << int{flag};
    // The second group moves from reading 3 to reading 2, because the compound's own reading in
    // front is gone, and its count falls from 2 to 1 with the loss of "band".
    EXPECT_EQ(ReadingGroups(word), (Strings{"0+2", "2+1"})) << int{flag};
    // The parts' places in the word stay with their groups.
    const SReadingGroup last = SReadingGroup::FromPair(word.GetPair(1));
    EXPECT_EQ(last.start, 3);
    EXPECT_EQ(last.length, 4);
    EXPECT_EQ(last.firstReadingCopy, 2);
    EXPECT_EQ(Utf8(word.GetAnalysisText()), "Armband");
  }
}

TEST(SelectReadingsByCaseTest, AGermanHeadWithOnlyLowerCaseReadingsFailsTheSplit) {
  CResolvedWordHandle word = MakeWord(kLanguageGerman, {{"Haustor", 1}, {"Haus", 1}, {"tor", 5}});
  AddGroup(word, 0, 4, 1, 1);
  AddGroup(word, 4, 3, 2, 1);
  int32_t status = 0;
  // The last part of a German compound has to have a reading that counts as capitalised. Here it
  // has only "tor", so the whole split is refused although "Haus" fits its part.
  EXPECT_FALSE(
      SelectReadingsByCase(kLanguageGerman, 1, Lang("Haustor", kLanguageGerman), word, status));
  // A refused split is an ordinary answer and no error, so the status is 0. Readings and groups
  // are both emptied, which leaves no half-selected word behind for the caller.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_EQ(word.GetPairCount(), 0);
}

TEST(SelectReadingsByCaseTest, AGermanInfinitiveInsideACompoundIsJudgedWithItsLinkingS) {
  // Lebensmittel: the part "Lebens" stands for the verb leben.
  CResolvedWordHandle word =
      MakeWord(kLanguageGerman,
               {{"Lebensmittel", 1}, {"leben", 3, "+GermanInfinitiveWithS"}, {"Mittel", 1}});
  // The group covers the six letters "Lebens", while the reading "leben" has five. Accent patterns
  // of unequal length do not match, so the mark +GermanInfinitiveWithS is needed to have the
  // reading judged as if it were written with the s.
  AddGroup(word, 0, 6, 1, 1);
  AddGroup(word, 6, 6, 2, 1);
  int32_t status = 0;
  ASSERT_TRUE(SelectReadingsByCase(kLanguageGerman, 1, Lang("Lebensmittel", kLanguageGerman), word,
                                   status));
  EXPECT_EQ(Readings(word), (Strings{"leben/3", "Mittel/1"}));
  EXPECT_EQ(ReadingGroups(word), (Strings{"0+1", "1+1"}));
}

TEST(SelectReadingsByCaseTest, AnUnfittingPartOfAHyphenatedWordBecomesItsOwnReading) {
  // The second part is typed in lower case but has only the capitalised reading "Monnaie", which
  // has no level outside German. The typed text takes its place as a reading of class 0, so the
  // group still has something to point to. The reading of the whole word, at index 0, lies in no
  // group and goes.
  CResolvedWordHandle word =
      MakeWord(kLanguageFrench, {{"porte-Monnaie", 1}, {"porte", 1}, {"Monnaie", 1}});
  AddGroup(word, 0, 5, 1, 1);
  AddGroup(word, 6, 7, 2, 1);
  word.SetAnalysisText2(CRefString("le"));
  int32_t status = 0;
  ASSERT_TRUE(SelectReadingsByCase(kLanguageFrench, 0, Lang("porte-monnaie", kLanguageFrench), word,
                                   status));
  EXPECT_EQ(Readings(word), (Strings{"porte/1", "monnaie/0"}));
  EXPECT_EQ(ReadingGroups(word), (Strings{"0+1", "1+1"}));
  // The clitic text of the word survives the selection.
  EXPECT_EQ(Utf8(word.GetAnalysisText2()), "le");
}

// The forms' texts of each kept reading, "|" between the forms.
Strings FormTexts(const CWordHandle& word) {
  Strings texts;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    const CCodedTextArray& forms = word.GetReading(i).GetFormCodes();
    std::string joined;
    // An accent shows up in the joined text, so the result tells which of a reading's forms were
    // kept and in which order; Readings shows only lemma and class.
    for (uint32_t f = 0; f < forms.GetCount(); ++f) {
      joined += (f == 0 ? "" : "|") + Utf8(forms.GetAt(f).text);
    }
    texts.push_back(joined);
  }
  return texts;
}

// Both parts' readings hold the very same two strings, in turn, so that
// the last form judged for the first part is the first judged for the
// second, whose accents differ: each part keeps the form written as it.
TEST(SelectReadingsByCaseTest, PartsWithOtherAccentsJudgeTheSameFormStringsAfresh) {
  const CRefString preterite = Cp("caminó");
  const CRefString present = Cp("camino");
  CResolvedWordHandle word =
      MakeWord(kLanguageSpanish, {{"caminar", kPosVerb}, {"caminar", kPosVerb}});
  // The outer index is the reading, the inner one the order of its forms. The first part ends on
  // camino, which it keeps; the second begins with that same string and must refuse it. A verdict
  // remembered by string alone and carried over to the next part would keep the wrong form there.
  const CRefString orders[2][2] = {{preterite, present}, {present, preterite}};
  for (uint8_t i = 0; i < 2; ++i) {
    CEntryInfoHandle reading = word.GetReading(i);
    // Detaches the handle from a body it may share before its forms are written. SetReading below
    // then puts the changed reading back into the word.
    ASSERT_NE(reading.MakeUnique(), nullptr);
    CCodedTextArray forms;
    for (const CRefString& text : orders[i]) {
      CCodedText form;
      form.text = text;
      ASSERT_TRUE(forms.Append(form));
    }
    reading.CodedTextsRef() = forms;
    ASSERT_TRUE(word.SetReading(i, reading));
  }
  AddGroup(word, 0, 6, 0, 1);
  // Start 7 skips the hyphen at position 6. Both parts have length 6, counted in letters: the
  // accented ó is one letter, though UTF-8 writes it in two bytes.
  AddGroup(word, 7, 6, 1, 1);
  int32_t status = 0;
  ASSERT_TRUE(SelectReadingsByCase(kLanguageSpanish, 1, Lang("camino-caminó", kLanguageSpanish),
                                   word, status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FormTexts(word), (Strings{"camino", "caminó"}));
  EXPECT_EQ(ReadingGroups(word), (Strings{"0+1", "1+1"}));
}

// --- Through the analyser's look-up ------------------------------------------------------

// Inflection tables with one uninflected class per part of speech used.
std::string PlainTables(const char* language) {
  // Entries have no inflected forms under these tables, so the cases that use them turn on case
  // and accents alone. Only the language name in the first line varies.
  return std::string("language ") + language + R"(
row plain    .       .     .     .     .     .     .
pos Unk.
class 1 none
pos Noun
class 1 plain   1=plain
pos Verb
class 1 plain   1=plain
)";
}

struct SLookUpCase {
  int32_t language;
  const char* tables;  // plain tables of that language; null: the installation's
  // Dictionary lines with tabs between the fields: headword, part of speech and translation, and
  // at the end the inflection class where the installation's tables are used.
  std::vector<std::string> lines;
  const char* word;  // UTF-8
  uint8_t flag;
  Strings expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it wherever it prints the
// parameter, which would otherwise appear as a dump of the struct's bytes.
void PrintTo(const SLookUpCase& c, std::ostream* out) {
  *out << c.word << " (flag " << int{c.flag} << ")";
}

// clang-format off
const SLookUpCase kLookUpCases[] = {
    {kLanguageGerman, "German", {"Essen\tNoun\tfood", "essen\tVerb\teat"}, "Essen", 1,
     {"Essen/1", "essen/3"}},
    {kLanguageGerman, "German", {"Essen\tNoun\tfood", "essen\tVerb\teat"}, "essen", 1,
     {"essen/3"}},
    {kLanguageGerman, "German", {"essen\tVerb\teat"}, "Essen", 0, {"essen/3"}},
    {kLanguageItalian, "Italian", {"perché\tConj\tbecause", "perche\tNoun\tperch"}, "perche", 1,
     {"perche/1"}},
    {kLanguageItalian, "Italian", {"perché\tConj\tbecause", "perche\tNoun\tperch"}, "perché", 1,
     {"perché/7"}},
    {kLanguageFrench, "French", {"école\tNoun\tschool"}, "Ecole", 1, {"école/1"}},
    // An inflected form is judged as the dictionary spells that form.
    {kLanguageEnglish, nullptr, {"bank\tNoun\tUfer\t\t\t\t1", "Bank\tNoun\tBank\t\t\t\t1"},
     "banks", 1, {"bank/1"}},
    {kLanguageEnglish, nullptr, {"bank\tNoun\tUfer\t\t\t\t1", "Bank\tNoun\tBank\t\t\t\t1"},
     "Banks", 1, {"Bank/1", "bank/1"}},
    // Recognition folds accents away, so caminar yields both camino and
    // caminó; the form written as the word decides, whichever came first,
    // and it beats a headword that the accent rules out.
    {kLanguageSpanish, nullptr,
     {"caminar\tVerb\twalk\t\t\t\t1", "camino\tNoun\tpath\t\t\t\t1"}, "caminó", 1,
     {"caminar/3"}},
    {kLanguageSpanish, nullptr,
     {"caminar\tVerb\twalk\t\t\t\t1", "camino\tNoun\tpath\t\t\t\t1"}, "camino", 1,
     {"camino/1", "caminar/3"}},
    {kLanguageSpanish, nullptr,
     {"hablar\tVerb\tspeak\t\t\t\t1", "habló\tNoun\tspoke\t\t\t\t1"}, "habló", 1,
     {"habló/1", "hablar/3"}},
};
// clang-format on

class ReadingSelectionLookUpTest : public CAnalysisTest,
                                   public testing::WithParamInterface<SLookUpCase> {};

// Runs the whole way from dictionary lines to kept readings. The inflection tables and the
// dictionary are installed before MakeAnalyser, and the result is read from the analyser's current
// word.
TEST_P(ReadingSelectionLookUpTest, LookUpKeepsTheReadingsThatFitTheTypedWord) {
  const SLookUpCase& c = GetParam();
  if (c.tables == nullptr) {
    InstallInstallationMorphology(c.language);
  } else {
    InstallMorphology(c.language, PlainTables(c.tables));
  }
  AddDictionary(c.language, kLanguageEnglish, c.lines);
  MakeAnalyser();
  // For "banks" both nouns are recognised through their plurals, and the lower-case spelling
  // leaves only "bank/1". "Banks" at a sentence start keeps both, with "Bank/1" in front, just as
  // the hand-built words do.
  EXPECT_TRUE(LookUp(c.word, c.flag));
  EXPECT_EQ(Current(), c.expected);
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

// Each row runs as a test with a fresh fixture, so the tables and dictionary of one row do not
// reach the next.
INSTANTIATE_TEST_SUITE_P(Words, ReadingSelectionLookUpTest, testing::ValuesIn(kLookUpCases));

// A plain fixture, since a TEST_F on the parameterised class above would have no parameter to run
// with.
class ReadingSelectionFormsTest : public CAnalysisTest {};

TEST_F(ReadingSelectionFormsTest, AnAccentedFormKeepsOnlyTheFormsWrittenSo) {
  InstallInstallationMorphology(kLanguageSpanish);
  AddDictionary(kLanguageSpanish, kLanguageEnglish, {"caminar\tVerb\twalk\t\t\t\t1"});
  MakeAnalyser();
  // caminó: the preterite alone, never the present camino.
  ASSERT_TRUE(LookUp("caminó"));
  const CWordHandle& word = Analyser().GetCurrentWord();
  ASSERT_EQ(word.GetReadingCount(), 1u);
  const CCodedTextArray& forms = word.GetReading(0).GetFormCodes();
  // An empty list would pass the loop below without a single check, so at least one form is
  // demanded first.
  ASSERT_GE(forms.GetCount(), 1u);
  // Every remaining form is checked and not just the first one: accents are folded away in
  // recognition, so one leftover camino anywhere in the list would mean that the forms were not
  // sifted.
  for (uint32_t f = 0; f < forms.GetCount(); ++f) {
    EXPECT_EQ(Utf8(forms.GetAt(f).text), "caminó");
    EXPECT_EQ(forms.GetAt(f).formGroup, 3u) << "the preterite";
    EXPECT_EQ(forms.GetAt(f).formNumber, 3u) << "of the third person singular";
  }
  // camino: the present alone.
  ASSERT_TRUE(LookUp("camino"));
  // Fetched anew from the analyser, because the second look-up has replaced the current word.
  const CCodedTextArray& present = Analyser().GetCurrentWord().GetReading(0).GetFormCodes();
  ASSERT_GE(present.GetCount(), 1u);
  for (uint32_t f = 0; f < present.GetCount(); ++f) {
    EXPECT_EQ(Utf8(present.GetAt(f).text), "camino");
  }
}

// --- The core installation's words written with and without accents ------------------

// A reading as "lemma/class", and for a form the tables recognised, the
// form cells its features keep as " group.form" each: what transfer and
// generation go by ("hablar/3 3.3", the third person of the preterite).
std::string DescribeReadingCells(const CEntryInfoHandle& reading) {
  std::string text = Utf8(reading.GetEntryText()) + "/" + std::to_string(reading.GetCategory());
  // A headword reading has no recognised forms and is described without cells, as "viaje/1" is
  // beside "viajar/3 7.1 7.3 9.3".
  if (reading.GetFormCodes().GetCount() == 0) return text;
  const CFeatureVector features = reading.GetFeatures();
  // Groups and forms are both counted from 1, in the byte index as well as in the text that comes
  // out.
  for (uint32_t g = 1; g <= CFeatureVector::kFormBytes; ++g) {
    for (uint32_t f = 1; f <= 8; ++f) {
      // Bit f - 1 of byte g stands for form f of group g. If byte 7 holds 5, bits 0 and 2 are set
      // and the text gains " 7.1 7.3"; byte 3 with the value 4 gives " 3.3".
      if ((features.GetByte(g) >> (f - 1) & 1u) != 0) {
        text += " " + std::to_string(g) + "." + std::to_string(f);
      }
    }
  }
  return text;
}

struct SAccentedWordCase {
  const char* word;  // UTF-8
  Strings readings;  // the kept readings, described as above, in order
};

using SAccentedWordTable = SCoreWordTable<SAccentedWordCase>;

// clang-format off
const SAccentedWordTable kAccentedWordTables[] = {
    {"Spanish", kLanguageSpanish, kLanguagePortuguese, {
        // A preterite with its accent is no present or subjunctive, and
        // the unaccented present or subjunctive no preterite.
        {"habló", {"hablar/3 3.3"}}, {"hablo", {"hablar/3 2.1"}},
        {"compré", {"comprar/3 3.1"}}, {"compre", {"comprar/3 7.1 7.3 9.3"}},
        {"viajé", {"viajar/3 3.1"}}, {"viaje", {"viaje/1", "viajar/3 7.1 7.3 9.3"}},
        {"está", {"estar/3 2.3 9.2"}}, {"esta", {"este/8 1.2"}},
        {"sé", {"ser/3 9.2", "saber/3 2.1"}},
        {"se", {"él/14 1.6", "ella/14 1.6", "usted/14 1.6", "ellos/14 1.6", "ellas/14 1.6",
                "ustedes/14 1.6"}},
        {"si", {"si/7"}}, {"él", {"él/14"}}, {"el", {"el/9"}}, {"tú", {"tú/14"}},
        {"tu", {"tu/12"}},
    }},
    {"Portuguese", kLanguagePortuguese, kLanguageSpanish, {
        {"é", {"ser/3 2.3"}}, {"e", {"e/7"}},
        {"falou", {"falar/3 3.3"}}, {"falo", {"falar/3 2.1"}},
        {"está", {"estar/3 2.3 9.2"}}, {"esta", {"esta/8"}},
        {"comprámos", {"comprar/3 3.4"}}, {"compramos", {"comprar/3 2.4"}},
    }},
    {"French", kLanguageFrench, kLanguageSpanish, {
        {"où", {"où/5"}}, {"ou", {"ou/7"}}, {"à", {"à/6"}}, {"a", {"avoir/3 2.3"}},
        {"là", {"là/5"}}, {"la", {"le/9 1.2", "elle/14 1.2"}},
        // A participle is its verb's form beside the adjective made from
        // it; the unaccented spelling is no participle.
        {"dû", {"devoir/3 1.2", "dû/4 1.1"}}, {"du", {"du/9"}},
        {"mange", {"manger/3 2.1 2.3 7.1 7.3 9.1 9.2 9.3"}},
    }},
    {"Italian", kLanguageItalian, kLanguageSpanish, {
        {"è", {"essere/3 2.3"}}, {"e", {"e/7"}},
        {"parlò", {"parlare/3 3.3"}}, {"parlo", {"parlare/3 2.1"}},
        {"perché", {"perché/7"}},
        // Without a reading of its own spelling a word missing its accent
        // takes the accented one.
        {"perche", {"perché/7"}},
        {"la", {"il/9 1.2", "lei/14 1.2"}}, {"ne", {"ne/14"}},
    }},
};
// clang-format on

class AccentedCoreWordsTest : public CAnalysisTest,
                              public testing::WithParamInterface<SAccentedWordTable> {};

TEST_P(AccentedCoreWordsTest, AWordKeepsTheReadingsAndFormsOfItsOwnAccents) {
  const SAccentedWordTable& table = GetParam();
  bool skip = false;
  const std::string why = InstallCoreWords(table.language, table.otherLanguage, skip);
  // Has to come before the check for an empty reason: a skip carries its reason in the same string
  // and would otherwise be reported as a failure.
  if (skip) GTEST_SKIP() << why;
  ASSERT_TRUE(why.empty()) << why;
  MakeAnalyser();
  for (const SAccentedWordCase& c : table.words) {
    // A word that is not found counts as a failure, but the loop goes on, so one run reports all
    // the wrong words of a language.
    if (!LookUp(c.word)) {
      ADD_FAILURE() << c.word << " not found";
      continue;
    }
    const CWordHandle& word = Analyser().GetCurrentWord();
    // The core dictionary and the word list may both hold a reading:
    // each description counts once.
    Strings readings;
    for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
      // Leaves out excluded and held-back readings alike: the expected lists name only readings
      // whose state is 0.
      if (word.GetReadingState(i) != 0) continue;
      const std::string reading = DescribeReadingCells(word.GetReading(i));
      // Keeps the first place of each description. The order of the readings is therefore still
      // part of the comparison, which sorting them to remove doubles would lose.
      if (std::find(readings.begin(), readings.end(), reading) == readings.end()) {
        readings.push_back(reading);
      }
    }
    EXPECT_EQ(readings, c.readings) << c.word;
  }
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, AccentedCoreWordsTest, testing::ValuesIn(kAccentedWordTables),
                         [](const testing::TestParamInfo<SAccentedWordTable>& info) {
                           // GoogleTest needs test names that are unique and made of letters and
                           // digits; the plain language names in the table meet both conditions.
                           return std::string(info.param.name);
                         });

// --- Headword readings the tables contradict ------------------------------------------

struct SLexReading {
  const char* lemma;  // UTF-8; text and entry text
  uint8_t category;
  // The cases use 255 for a reading without a class of its own, and the difference decides some of
  // them: beside the determiner "mein", the verb "meinen" stays live with class 1 and is held back
  // with 255.
  uint8_t mark;      // the inflection class
  bool recognised;   // a form the tables recognised, not the headword as looked up
  const char* specs = "";
  // Matters for the possessives: the pronoun reading "io/14" with form 5 goes beside "mio", which
  // has a class of its own, while "ils/14" with form 3 stays beside "leur".
  uint8_t formNumber = 2;  // the recognised form's number in group 1
};

// Does the work of MakeWord for the tests below, which need two things that MakeWord cannot give a
// reading: an inflection class and a recognised form. The states are left alone, so a test that
// wants an excluded reading sets it afterwards.
CResolvedWordHandle MakeLexWord(int32_t language, const std::vector<SLexReading>& readings) {
  CResolvedWordHandle word;
  word.AssignFromWord(CAnalysisWordHandle(language, kLanguageEnglish));
  for (const SLexReading& r : readings) {
    CEntryInfoHandle reading =
        MakeEntryInfoHandle(Cp(r.lemma), r.category, r.mark, GetZeroFeatureVector(),
                            CAttributeSet(), Cp(r.lemma), CRefString(), CRefString());
    if (*r.specs != '\0') reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString(r.specs));
    // Having a form at all is what sets a recognised reading apart from a headword as it was
    // looked up. The form takes the lemma as its text, so the spelling under analysis reaches the
    // tested function only through its word argument, where it has one.
    if (r.recognised) {
      CCodedText form;
      form.formGroup = 1;
      form.formNumber = r.formNumber;
      form.text = Cp(r.lemma);
      EXPECT_TRUE(reading.CodedTextsRef().Append(form));
    }
    EXPECT_TRUE(word.AppendReading(reading));
  }
  return word;
}

struct SContradictionCase {
  const char* name;
  // Reaches the word through MakeLexWord. Of the three functions tested with this struct, only
  // DropContradictedHeadwordReadings also takes the language as an argument.
  int32_t language;
  const char* word;  // UTF-8
  // Their order is part of the case, since the tested functions keep or change it: a reading that
  // is dropped must leave the others in their old sequence.
  std::vector<SLexReading> readings;
  Strings expected;
  // The readings held back for the sentence to choose, after the live ones.
  Strings heldBack = {};
};

// The held-back readings, as Readings describes the live ones; each must
// come after every live reading.
Strings HeldBackReadings(const CWordHandle& word) {
  Strings readings;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) != kReadingHeldBack) {
      EXPECT_TRUE(readings.empty()) << "a live reading after a held-back one";
      continue;
    }
    readings.push_back(Utf8(word.GetReadingEntryText(i)) + "/" +
                       std::to_string(word.GetReadingCategory(i, false)));
  }
  return readings;
}

// A contradicted reading meets one of two ends. For Spanish "la" the article and pronoun headwords
// vanish beside "el/9" and "ella/14". For English "is" the noun stays in the word but is held back
// behind "be/3".
TEST(DropContradictedHeadwordReadingsTest, DropsWhatTheTablesContradictAndKeepsOwnLemmas) {
  // clang-format off
  const SContradictionCase cases[] = {
      {"a form of an auxiliary is no noun",
       kLanguageEnglish, "is", {{"is", 1, 1, false}, {"be", 3, 32, true, "+Auxiliary"}},
       {"be/3"}, {"is/1"}},
      {"an article and a pronoun filed under other lemmas lose their doubles",
       kLanguageSpanish, "la",
       {{"la", 9, 255, false}, {"la", 14, 255, false}, {"el", 9, 1, true}, {"ella", 14, 4, true}},
       {"el/9", "ella/14"}},
      {"pronoun and personal pronoun count as one class",
       kLanguageEnglish, "him", {{"him", 2, 255, false}, {"he", 14, 3, true}}, {"he/14"}},
      {"a pronoun with an inflection class of its own stays",
       kLanguageGerman, "ihr",
       {{"ihr", 14, 7, false}, {"ihr", 2, 255, false}, {"sie", 14, 4, true}},
       {"ihr/14", "ihr/2", "sie/14"}},
      {"an article lemma stays beside the pronoun it is a form of",
       kLanguageFrench, "le", {{"le", 9, 1, false}, {"le", 14, 255, false}, {"il", 14, 3, true}},
       {"le/9", "il/14"}},
      {"a form of an open-class verb keeps its noun",
       kLanguageEnglish, "saw", {{"saw", 1, 1, false}, {"see", 3, 5, true}},
       {"saw/1", "see/3"}},
      {"a preposition is no noun plural, nor a form of a verb",
       kLanguageItalian, "di",
       {{"di", 6, 255, false}, {"do", 1, 1, true}, {"dire", 3, 5, true}},
       {"di/6"}, {"dire/3"}},
      {"a form of an article alone may be a noun plural, for a neighbour to choose",
       kLanguageItalian, "dei", {{"un", 9, 2, true}, {"dio", 1, 22, true}}, {"un/9"}, {"dio/1"}},
      {"... nor of another verb",
       kLanguagePortuguese, "para",
       {{"para", 6, 255, false}, {"parar", 3, 1, true}, {"parir", 3, 3, true}},
       {"para/6"}, {"parar/3", "parir/3"}},
      {"a form of an article is no form of a verb",
       kLanguageSpanish, "una",
       {{"una", 9, 255, false}, {"un", 9, 2, true}, {"unir", 3, 1, true}},
       {"un/9"}, {"unir/3"}},
      {"... nor is a form of a possessive",
       kLanguagePortuguese, "sua", {{"seu", 12, 2, true}, {"suar", 3, 1, true}}, {"seu/12"},
       {"suar/3"}},
      {"a form of a pronoun may be one of a verb",
       kLanguageSpanish, "vosotros",
       {{"vosotros", 14, 8, true}, {"vosotrar", 3, 1, true}},
       {"vosotros/14", "vosotrar/3"}},
      {"a preposition may be a form of an auxiliary",
       kLanguageFrench, "A", {{"à", 6, 255, false}, {"avoir", 3, 5, true, "+Auxiliary"}},
       {"à/6", "avoir/3"}},
      {"a preposition stays beside the article and the pronoun it is a form of",
       kLanguagePortuguese, "a",
       {{"a", 6, 255, false}, {"o", 9, 1, true}, {"ela", 14, 4, true}},
       {"a/6", "o/9", "ela/14"}},
      {"a conjunction stays beside a form of an auxiliary",
       kLanguagePortuguese, "e", {{"e", 7, 255, false}, {"ser", 3, 36, true, "+Auxiliary"}},
       {"e/7", "ser/3"}},
      {"a pronoun with no class goes beside the article it is a form of",
       kLanguageGerman, "den", {{"den", 2, 255, false}, {"der", 9, 1, true}}, {"der/9"}},
      {"... and beside a demonstrative",
       kLanguageItalian, "questa", {{"questa", 2, 255, false}, {"questo", 8, 1, true}},
       {"questo/8"}},
      {"... and beside a quantifier",
       kLanguageItalian, "tutti",
       {{"tutti", 2, 255, false}, {"tutto", 20, 1, true}, {"tutto", 4, 1, true}},
       {"tutto/20", "tutto/4"}},
      {"a form of a pronoun is no live noun plural",
       kLanguageSpanish, "nos", {{"no", 1, 1, true}, {"nosotros", 14, 6, true}},
       {"nosotros/14"}, {"no/1"}},
      {"a form of an auxiliary may be a noun plural",
       kLanguageSpanish, "estados",
       {{"estado", 1, 1, true}, {"estar", 3, 49, true, "+Auxiliary"}},
       {"estado/1", "estar/3"}},
      {"a possessive of its own is no possessive form of a personal pronoun",
       kLanguageItalian, "mio", {{"mio", 12, 3, false}, {"io", 14, 1, true, "", 5}},
       {"mio/12"}},
      {"... but the pronoun's other forms stay",
       kLanguageFrench, "leur", {{"leur", 12, 3, false}, {"ils", 14, 7, true, "", 3}},
       {"leur/12", "ils/14"}},
      {"... and a possessive without a class of its own keeps the pronoun's",
       kLanguageItalian, "vostro", {{"vostro", 12, 255, false}, {"voi", 14, 6, true, "", 5}},
       {"vostro/12", "voi/14"}},
      {"a German noun headword in lower case is a form with no class of its own",
       kLanguageGerman, "kam", {{"kam", 1, 1, false}, {"kommen", 3, 5, true}}, {"kommen/3"}},
      {"a German noun in lower case recognised as a form stays",
       kLanguageGerman, "kam", {{"kam", 1, 1, true}, {"kommen", 3, 5, true}},
       {"kam/1", "kommen/3"}},
      {"German lower-case nouns stay when they are all there is",
       kLanguageGerman, "bitte", {{"bitte", 1, 1, false}, {"bitte", 1, 2, false}},
       {"bitte/1", "bitte/1"}},
      {"a capitalised German noun stays beside the verb",
       kLanguageGerman, "essen", {{"Essen", 1, 1, false}, {"essen", 3, 3, false}},
       {"Essen/1", "essen/3"}},
      {"a word of open classes alone is left alone",
       kLanguageEnglish, "left", {{"left", 4, 1, false}, {"leave", 3, 7, true}},
       {"left/4", "leave/3"}},
      {"a verb with a class of its own stays beside the determiner it spells",
       kLanguageGerman, "meinen", {{"meinen", 3, 1, false}, {"mein", 12, 1, true}},
       {"meinen/3", "mein/12"}},
      {"a verb without a class goes beside the determiner it spells",
       kLanguageGerman, "meinen", {{"meinen", 3, 255, false}, {"mein", 12, 1, true}},
       {"mein/12"}, {"meinen/3"}},
      {"a noun headword is held back behind the auxiliary's form it spells, wherever it stood",
       kLanguageSpanish, "estado",
       {{"estado", 1, 1, false}, {"estar", 3, 49, true, "+Auxiliary"}, {"estado", 4, 1, false}},
       {"estar/3"}, {"estado/1", "estado/4"}},
      {"a form of a verb is held back beside a conjunction and a preposition",
       kLanguageSpanish, "como",
       {{"comer", 3, 1, true}, {"como", 7, 255, false}, {"como", 6, 255, false}},
       {"como/7", "como/6"}, {"comer/3"}},
  };
  // clang-format on
  for (const SContradictionCase& c : cases) {
    CResolvedWordHandle word = MakeLexWord(c.language, c.readings);
    // For Spanish "estado" the readings come in as estado/1, estar/3, estado/4. The auxiliary's
    // form becomes the only live reading, and the two headwords follow it as held back, still in
    // their old order.
    DropContradictedHeadwordReadings(c.language, Cp(c.word), word);
    EXPECT_EQ(Readings(word), c.expected) << c.name;
    // Compared apart from the live readings, so a case also fails when a reading that should be
    // gone is merely held back, or the other way round.
    EXPECT_EQ(HeldBackReadings(word), c.heldBack) << c.name;
  }
}

// Either side can lose. For Spanish "hace" the headword reading goes and the recognised form of
// "hacer" stays; for Portuguese "mais" the adverb headword stays and the recognised form of the
// noun "mal" goes.
TEST(DropAccidentalFormReadingsTest, FoldsVerbFormHeadwordsAndDropsFormsBesideParticles) {
  // clang-format off
  const SContradictionCase cases[] = {
      {"a verb headword that is a form of another verb is that form",
       kLanguageSpanish, "hace", {{"hace", 3, 1, false}, {"hacer", 3, 30, true}}, {"hacer/3"}},
      {"... in every Romance language",
       kLanguagePortuguese, "fiz", {{"fiz", 3, 1, false}, {"fazer", 3, 30, true}}, {"fazer/3"}},
      {"an infinitive headword stays beside another verb's form",
       kLanguageItalian, "dire", {{"dire", 3, 1, false}, {"dirare", 3, 1, true}},
       {"dire/3", "dirare/3"}},
      {"outside the Romance languages a verb headword may be a lemma of its own",
       kLanguageEnglish, "found", {{"found", 3, 1, false}, {"find", 3, 20, true}},
       {"found/3", "find/3"}},
      {"a noun headword spelled as another noun's plural keeps its own translations",
       kLanguageSpanish, "padres", {{"padres", 1, 1, false}, {"padre", 1, 1, true}},
       {"padres/1", "padre/1"}},
      {"a headword of another class than the form's stays",
       kLanguageSpanish, "dicho", {{"dicho", 1, 1, false}, {"decir", 3, 30, true}},
       {"dicho/1", "decir/3"}},
      {"an adverb of its own is no noun plural of a short lemma",
       kLanguagePortuguese, "mais", {{"mais", 5, 255, false}, {"mal", 1, 1, true}}, {"mais/5"}},
      {"a conjunction of its own is no noun form that changes the ending",
       kLanguageItalian, "come", {{"come", 7, 255, false}, {"coma", 1, 1, true}}, {"come/7"}},
      {"... but an adjective's comparative it may be",
       kLanguageEnglish, "later", {{"later", 5, 255, false}, {"late", 4, 1, true}},
       {"later/5", "late/4"}},
      {"... and a plural that adds an ending to a longer noun",
       kLanguageSpanish, "sábados", {{"sábados", 5, 255, false}, {"sábado", 1, 1, true}},
       {"sábados/5", "sábado/1"}},
      {"forms of lemmas alone are left alone",
       kLanguageSpanish, "casas", {{"casa", 1, 1, true}, {"casar", 3, 1, true}},
       {"casa/1", "casar/3"}},
  };
  // clang-format on
  for (const SContradictionCase& c : cases) {
    CResolvedWordHandle word = MakeLexWord(c.language, c.readings);
    // No language is passed, yet the outcome depends on it: "hace" is folded into "hacer" in
    // Spanish, while English "found" stays beside "find". The word has to carry its language,
    // which MakeLexWord gives it.
    DropAccidentalFormReadings(Cp(c.word), word);
    EXPECT_EQ(Readings(word), c.expected) << c.name;
  }
}

TEST(DropAccidentalFormReadingsTest, LeavesGroupsAndCliticsAlone) {
  // In the cases above the same two readings lose "mal/1". Finding both unchanged below shows that
  // the group, or the clitic text, kept the function from acting.
  const std::vector<SLexReading> mais = {{"mais", 5, 255, false}, {"mal", 1, 1, true}};
  // A word in reading groups belongs to the split that made them.
  CResolvedWordHandle grouped = MakeLexWord(kLanguagePortuguese, mais);
  AddGroup(grouped, 0, 2, 0, 2);
  DropAccidentalFormReadings(Cp("mais"), grouped);
  EXPECT_EQ(Readings(grouped), (Strings{"mais/5", "mal/1"}));
  // The readings of a host whose clitics were split off describe the host.
  CResolvedWordHandle host = MakeLexWord(kLanguagePortuguese, mais);
  // A text in this field is what tells the function that clitics were split off; the readings
  // themselves look the same as before.
  host.SetAnalysisText2(Cp("mais"));
  DropAccidentalFormReadings(Cp("mais"), host);
  EXPECT_EQ(Readings(host), (Strings{"mais/5", "mal/1"}));
}

// The moved forms go in front of the first other verb's form and not to the head of the list. For
// French "suis" the noun "suis/1" stays first, both "être/3" readings move ahead of "suivre/3",
// and "suif/1" remains last. Readings that do not move keep their order among themselves.
TEST(PutFrequentVerbFormsFirstTest, FormsOfAuxiliariesAndModalsComeBeforeOtherVerbs) {
  // clang-format off
  const SContradictionCase cases[] = {
      {"an auxiliary's form comes before a rare verb's regular form",
       kLanguageItalian, "sono",
       {{"sonare", 3, 1, true}, {"sonare", 3, 1, true}, {"essere", 3, 70, true, "+Auxiliary"}},
       {"essere/3", "sonare/3", "sonare/3"}},
      {"... so does a modal's",
       kLanguagePortuguese, "pode", {{"podar", 3, 1, true}, {"poder", 3, 42, true, "+Modal"}},
       {"poder/3", "podar/3"}},
      {"outside the Romance languages the order stays",
       kLanguageGerman, "wurde", {{"wurden", 3, 1, true}, {"werden", 3, 104, true, "+Auxiliary"}},
       {"wurden/3", "werden/3"}},
      {"... in its own order, after the readings standing before the other verb",
       kLanguageFrench, "suis",
       {{"suis", 1, 1, false}, {"suivre", 3, 40, true}, {"être", 3, 2, true, "+Auxiliary"},
        {"suif", 1, 1, true}, {"être", 3, 2, true, "+Auxiliary"}},
       {"suis/1", "être/3", "être/3", "suivre/3", "suif/1"}},
      {"an auxiliary already in front stays there",
       kLanguageSpanish, "ha", {{"haber", 3, 53, true, "+Auxiliary"}, {"har", 3, 1, true}},
       {"haber/3", "har/3"}},
      {"an auxiliary's own headword is no form and does not move",
       kLanguageItalian, "essere", {{"esserare", 3, 1, true}, {"essere", 3, 70, false, "+Auxiliary"}},
       {"esserare/3", "essere/3"}},
      {"forms of other verbs alone keep their order",
       kLanguageSpanish, "casas", {{"casar", 3, 1, true}, {"casa", 1, 1, true}, {"cazar", 3, 2, true}},
       {"casar/3", "casa/1", "cazar/3"}},
  };
  // clang-format on
  for (const SContradictionCase& c : cases) {
    CResolvedWordHandle word = MakeLexWord(c.language, c.readings);
    // True is expected also where nothing moves, as for German "wurde", so the return value does
    // not tell whether the order changed.
    EXPECT_TRUE(PutFrequentVerbFormsFirst(word)) << c.name;
    EXPECT_EQ(Readings(word), c.expected) << c.name;
  }
}

TEST(PutFrequentVerbFormsFirstTest, LeavesExcludedReadingsGroupsAndCliticsAlone) {
  // As a plain Italian word this pair would come out with "essere" in front, as the cases above
  // show for "sono", so an unchanged order below is due to the state, the group or the clitic
  // text.
  const std::vector<SLexReading> sono = {{"sonare", 3, 1, true},
                                         {"essere", 3, 70, true, "+Auxiliary"}};
  // The dictionary's own reading of the auxiliary's lemma is no other
  // verb's: it keeps its place in front.
  CResolvedWordHandle era = MakeLexWord(
      kLanguageItalian, {{"essere", 3, 1, true}, {"essere", 3, 70, true, "+Auxiliary"}});
  EXPECT_TRUE(PutFrequentVerbFormsFirst(era));
  // Both readings would be listed as "essere/3", so their inflection classes, 1 and 70, are what
  // shows that they kept their places.
  EXPECT_EQ(era.GetReading(0).GetMark(), 1);
  EXPECT_EQ(era.GetReading(1).GetMark(), 70);
  // An excluded auxiliary's form stays where it is.
  CResolvedWordHandle excluded = MakeLexWord(kLanguageItalian, sono);
  // State 1 excludes the second reading, the auxiliary's form. Its place and its state are both
  // checked afterwards, since a move would have to carry the state along to the new index.
  excluded.SetReadingState(1, 1);
  EXPECT_TRUE(PutFrequentVerbFormsFirst(excluded));
  EXPECT_EQ(Utf8(excluded.GetReadingEntryText(1)), "essere");
  EXPECT_EQ(excluded.GetReadingState(1), 1);
  // A word in reading groups belongs to the split that made them.
  CResolvedWordHandle grouped = MakeLexWord(kLanguageItalian, sono);
  // One group that covers both readings is enough to make the function leave the word alone.
  AddGroup(grouped, 0, 2, 0, 2);
  EXPECT_TRUE(PutFrequentVerbFormsFirst(grouped));
  EXPECT_EQ(Readings(grouped), (Strings{"sonare/3", "essere/3"}));
  // The readings of a host whose clitics were split off describe the host.
  CResolvedWordHandle host = MakeLexWord(kLanguageItalian, sono);
  host.SetAnalysisText2(Cp("ne"));
  EXPECT_TRUE(PutFrequentVerbFormsFirst(host));
  EXPECT_EQ(Readings(host), (Strings{"sonare/3", "essere/3"}));
}

TEST(DropContradictedHeadwordReadingsTest, LeavesExcludedReadingsGroupsAndCliticsAlone) {
  // In the cases above a recognised "el/9" makes the headword "la/9" vanish. Each block below adds
  // one condition under which the headword has to stay.
  const std::vector<SLexReading> la = {{"la", 9, 255, false}, {"el", 9, 1, true}};
  // An excluded form says nothing.
  CResolvedWordHandle excluded = MakeLexWord(kLanguageSpanish, la);
  excluded.SetReadingState(1, 1);
  DropContradictedHeadwordReadings(kLanguageSpanish, Cp("la"), excluded);
  // Two readings mean that nothing was dropped, and state 0 on the first means that the headword
  // was not held back either. The two checks are needed together to show that the excluded form
  // had no effect.
  EXPECT_EQ(excluded.GetReadingCount(), 2);
  EXPECT_EQ(excluded.GetReadingState(0), 0);
  // A word in reading groups belongs to the split that made them.
  CResolvedWordHandle grouped = MakeLexWord(kLanguageSpanish, la);
  AddGroup(grouped, 0, 2, 0, 2);
  DropContradictedHeadwordReadings(kLanguageSpanish, Cp("la"), grouped);
  EXPECT_EQ(Readings(grouped), (Strings{"la/9", "el/9"}));
  // The readings of a host whose clitics were split off describe the host.
  CResolvedWordHandle host = MakeLexWord(kLanguageSpanish, la);
  host.SetAnalysisText2(Cp("la"));
  DropContradictedHeadwordReadings(kLanguageSpanish, Cp("la"), host);
  EXPECT_EQ(Readings(host), (Strings{"la/9", "el/9"}));
}

}  // namespace reading_selection_test
