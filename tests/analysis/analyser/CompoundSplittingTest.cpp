// Compound splitting at the split position: German compounds with linking
// letters, digits and suffix heads, hyphenated words, the group records a
// split leaves, the refusal of words whose parts a byte cannot place, and
// the pure rules the split uses.
#include "analysis/analyser/CompoundSplitting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "base/core/Status.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"

namespace compound_splitting_test {

using Strings = std::vector<std::string>;

// German inflection enough for nouns and adjectives that do not inflect.
const char* const kGermanTables = R"(language German
row g-plain    .       .     .     .     .     .     .
pos Unk.
class 1 none
pos Noun
class 1 plain   1=g-plain
)";

// The bytes of a feature vector (25 of them, 0 past its end).
std::vector<int> Bytes(const CFeatureVector& features) {
  // The result is a plain vector, so one EXPECT_EQ compares two feature vectors as a whole and
  // prints both when a byte differs.
  std::vector<int> bytes;
  for (uint32_t i = 0; i < 25; ++i) bytes.push_back(features.GetByte(i));
  return bytes;
}

// Each group as "start,length:readings" ("4,3:Tür/1").
Strings Parts(const CWordHandle& word) {
  // Start and length count single-byte letters of the word, while the entry text is turned into
  // UTF-8 for the comparison. "Tür" therefore shows length 3, though its UTF-8 text has four
  // bytes.
  Strings parts;
  for (int32_t g = 0; g < word.GetPairCount(); ++g) {
    const SReadingGroup group = SReadingGroup::FromPair(word.GetPair(static_cast<uint32_t>(g)));
    std::string text = std::to_string(group.start) + "," + std::to_string(group.length) + ":";
    // A byte counter could wrap before the end: a group whose last reading is 255 has the bound
    // 256, which a uint8_t never reaches. The cast to a byte comes inside the loop, where r is
    // still below the bound.
    for (uint32_t r = group.firstReading; r < uint32_t{group.firstReading} + group.readingCount;
         ++r) {
      if (r != group.firstReading) text += " ";
      const auto index = static_cast<uint8_t>(r);
      text += Utf8(word.GetReadingEntryText(index)) + "/" +
              std::to_string(word.GetReadingCategory(index, false));
    }
    parts.push_back(text);
  }
  return parts;
}

// A test first calls German() to get an analyser, then Split() for one call at a chosen position
// or LookUp() for the whole loop. Split() uses analyser_ without a check, so a test that skips
// German() must have made the analyser in another way, as HyphenatedWordTest does in its SetUp().
class CompoundSplittingTest : public CAnalysisTest {
 protected:
  // Morphology and dictionary are in place before the analyser is made. Each line is a
  // tab-separated row of headword, part of speech, translation and, if wanted, options.
  CSourceWordAnalyser& German(const std::vector<std::string>& lines) {
    InstallMorphology(kLanguageGerman, kGermanTables);
    AddDictionary(kLanguageGerman, kLanguageEnglish, lines);
    return MakeAnalyser();
  }
  // One call at the given split position, as the analyser's loop makes it.
  bool Split(const std::string& word, uint32_t position, CResolvedWordHandle& handle) {
    // SplitAtPosition takes the position from the analyser and may move it: "Haustür" at 8 leaves
    // 4, and a French word cut at its hyphen leaves 0. It is therefore set anew for each call.
    analyser_->SetSplitPosition(position);
    return analyser_->SplitAtPosition(Lang(word, analyser_->GetLanguage()), handle);
  }
};

const std::vector<std::string> kHouseWords = {
    "Haus\tNoun\thouse\t+Neuter",
    "Tür\tNoun\tdoor\t+Feminine",
};

// --- German compounds ------------------------------------------------------------------

TEST_F(CompoundSplittingTest, HaustuerIsCutIntoHouseAndDoorWithItsHeadsReading) {
  CSourceWordAnalyser& analyser = German(kHouseWords);
  CResolvedWordHandle door;
  // The head is looked up on its own, to have its mark, attributes and features at hand when
  // reading 0 of the compound is checked against them.
  ASSERT_TRUE(analyser.MakeWordHandle(Key("Tür", kLanguageGerman), door));

  CResolvedWordHandle word;
  // The position counts letters of the folded key, not of the written word: HAUSTUER has 8,
  // "Haustür" has 7. The group records go by the written word, hence "4,3" for "Tür" and not
  // "4,4".
  ASSERT_TRUE(Split("Haustür", 8, word));
  EXPECT_EQ(Parts(word), (Strings{"0,4:Haus/1", "4,3:Tür/1"}));
  // The first part found fixes how far the loop's next position may reach.
  EXPECT_EQ(analyser.GetSplitPosition(), 4u);
  EXPECT_EQ(analyser.GetStatus(), 0);

  const SReadingGroup house = SReadingGroup::FromPair(word.GetPair(0));
  const SReadingGroup doorPart = SReadingGroup::FromPair(word.GetPair(1));
  EXPECT_EQ(house.translationStart, 0);
  EXPECT_EQ(house.translationLength, 5);  // house
  EXPECT_EQ(house.firstReading, 1);
  EXPECT_EQ(house.firstReadingCopy, 1);
  // The starts are offsets into the joined translation "house-door*": house takes 0 to 4 and the
  // hyphen 5, so door starts at 6. The closing star at 10 belongs to neither part.
  EXPECT_EQ(doorPart.translationStart, 6);
  EXPECT_EQ(doorPart.translationLength, 4);  // door
  // Reading 0 is the compound and reading 1 belongs to "Haus", so the door's single reading is
  // number 2.
  EXPECT_EQ(doorPart.firstReading, 2);
  EXPECT_EQ(doorPart.readingCount, 1);
  EXPECT_EQ(doorPart.reserved, 0);

  // Reading 0 is the compound: the parts' translations joined, the head's
  // part of speech, mark, features and attributes; it is the selection.
  EXPECT_EQ(Utf8(word.GetReadingEntryText(0)), "Haustür");
  EXPECT_EQ(Utf8(word.GetReadingString(0)), "house-door*");
  EXPECT_EQ(word.GetReadingCategory(0, true), kPosNoun);
  EXPECT_EQ(word.GetReadingMark(0), door.GetReadingMark(0));
  EXPECT_EQ(word.GetReadingAttributes(0).GetMask(), door.GetReadingAttributes(0).GetMask());
  EXPECT_EQ(Bytes(word.GetReadingFeatures(0)), Bytes(door.GetReadingFeatures(0)));
  EXPECT_TRUE(word.HasSelection());
  EXPECT_EQ(Utf8(word.GetSelectedEntryText()), "Haustür");
  EXPECT_EQ(Utf8(word.GetAnalysisText()), "Haustür");
}

TEST_F(CompoundSplittingTest, LookUpFindsCompoundsThroughTheSplitLoop) {
  struct SCase {
    const char* word;
    // An empty list means that the look-up must fail, so this one field gives both the expected
    // parts and the expected result.
    Strings parts;
  };
  // In "Haustürhaus" the third part starts at 4 + 3 = 7. The parts of "haustür" show capitals
  // because a part carries its headword, not the letters of the word. "Hausbau" begins with a
  // known part, but "bau" is no headword, so the whole word is refused.
  const SCase cases[] = {
      {"Haustür", {"0,4:Haus/1", "4,3:Tür/1"}},
      {"haustür", {"0,4:Haus/1", "4,3:Tür/1"}},
      {"Türhaus", {"0,3:Tür/1", "3,4:Haus/1"}},
      {"Haustürhaus", {"0,4:Haus/1", "4,3:Tür/1", "7,4:Haus/1"}},
      {"Hausbau", {}},
  };
  German(kHouseWords);
  for (const SCase& c : cases) {
    EXPECT_EQ(LookUp(c.word), !c.parts.empty()) << c.word;
    // This is checked after a failed look-up too: the current word must then hold no groups from
    // the attempt.
    EXPECT_EQ(Parts(Analyser().GetCurrentWord()), c.parts) << c.word;
    EXPECT_EQ(Analyser().GetStatus(), 0) << c.word;
  }
}

// Arbeitszimmer: ARBEIT, then the rest SZIMMER, which is no word and loses
// its linking 's'.
void ExpectArbeitszimmer(const CWordHandle& word) {
  // Letter 6, the linking 's', lies in no group: ARBEIT ends at 5 and ZIMMER starts at 7. Code
  // that walks the groups must not expect each one to start where the last ended.
  EXPECT_EQ(Parts(word), (Strings{"0,6:Arbeit/1", "7,6:Zimmer/1"}));
  EXPECT_EQ(Utf8(word.GetReadingString(0)), "work-room*");
}

const std::vector<std::string> kWorkRoomWords = {"Arbeit\tNoun\twork\t+Feminine",
                                                 "Zimmer\tNoun\troom\t+Neuter"};

TEST_F(CompoundSplittingTest, ArbeitszimmerLosesItsLinkingSWhenNoHeadwordBeginsTheRest) {
  German(kWorkRoomWords);
  CResolvedWordHandle word;
  ASSERT_TRUE(Split("Arbeitszimmer", 13, word));
  ExpectArbeitszimmer(word);
  // The same cut must also come out of the loop, which chooses its positions itself.
  ASSERT_TRUE(LookUp("Arbeitszimmer"));
  EXPECT_EQ(Parts(Analyser().GetCurrentWord()), (Strings{"0,6:Arbeit/1", "7,6:Zimmer/1"}));
}

TEST_F(CompoundSplittingTest, ArbeitszimmerLosesItsLinkingSBeforeAWholeWord) {
  // SZ begins the rest; the 's' still goes, since ZIMMER is a whole word.
  std::vector<std::string> lines = kWorkRoomWords;
  // With this headword the rest SZIMMER has a known beginning. A split that simply took it would
  // be left with IMMER, which is no headword here, and would lose the word.
  lines.push_back("Sz\tNoun\tsz");
  German(lines);
  CResolvedWordHandle word;
  ASSERT_TRUE(Split("Arbeitszimmer", 13, word));
  ExpectArbeitszimmer(word);
}

TEST_F(CompoundSplittingTest, LeadingDigitsAreAPartOfTheirOwn) {
  German({"fach\tSufx\t-fold\t+Adjective"});
  ASSERT_TRUE(LookUp("3fach"));
  // The digits are not in the dictionary: their part carries their own text and category 0, while
  // "fach" keeps the suffix category 16.
  EXPECT_EQ(Parts(Analyser().GetCurrentWord()), (Strings{"0,1:3/0", "1,4:fach/16"}));
  EXPECT_EQ(Utf8(Analyser().GetCurrentWord().GetReadingString(0)), "3");

  CResolvedWordHandle word;
  ASSERT_TRUE(Split("3fach", 5, word));
  // The suffix head says through its options what the compound is.
  EXPECT_EQ(word.GetReadingCategory(0, true), kPosAdjective);
  // The joining hyphen meets the one that begins "-fold", so "3" + "-" + "-fold" + "*" has two in
  // a row.
  EXPECT_EQ(Utf8(word.GetReadingString(0)), "3--fold*");
  // Digits alone are no compound.
  EXPECT_FALSE(LookUp("300"));
}

TEST_F(CompoundSplittingTest, ASuffixHeadGivesTheCompoundItsPartOfSpeech) {
  struct SCase {
    const char* word;
    uint8_t category;
    uint32_t attributes;
  };
  // The first letter matters only where the suffix has no option: "heit" makes a feminine noun of
  // both spellings, while "ling" makes a masculine noun or an adjective depending on the capital.
  const SCase cases[] = {
      {"Schönheit", kPosNoun, 0x1000},  // Noun-Feminine: a feminine noun
      {"schönheit", kPosNoun, 0x1000},
      {"Schönling", kPosNoun, 0x800},   // no option, capital: a masculine noun
      {"schönling", kPosAdjective, 0},  // no option, lower case: an adjective
  };
  German({"schön\tAdj.\tbeautiful", "heit\tSufx\t-ness\t+Noun-Feminine", "ling\tSufx\t-ling"});
  for (const SCase& c : cases) {
    CResolvedWordHandle word;
    ASSERT_TRUE(Split(c.word, 10, word)) << c.word;
    EXPECT_EQ(Parts(word).size(), 2u) << c.word;
    EXPECT_EQ(word.GetReadingCategory(0, true), c.category) << c.word;
    EXPECT_EQ(word.GetReadingAttributes(0).GetMask(), c.attributes) << c.word;
    // A compound with one of these suffix heads has all-zero features, whereas one with the noun
    // head "Tür" takes over the head's own.
    EXPECT_EQ(Bytes(word.GetReadingFeatures(0)), Bytes(GetZeroFeatureVector())) << c.word;
  }
}

TEST_F(CompoundSplittingTest, RestsThatCannotHoldAWordEndTheSplit) {
  struct SCase {
    const char* word;
    uint32_t position;
  };
  // Each position is at least the length of the folded word, for instance 9 for HAUSTUER*, so no
  // case is refused merely because its position stops short.
  const SCase cases[] = {
      {"Hauser", 6},    // the rest ER
      {"Hausxyz", 7},   // a short rest without a vowel
      {"Haus", 4},      // a first part that is the whole word
      {"Haustür*", 9},  // a word marked for the phrase look-up
      {"Haus tür", 9},  // a blank
      {"Xylophon", 9},  // no headword begins it
  };
  German(kHouseWords);
  for (const SCase& c : cases) {
    CResolvedWordHandle word;
    // The old content shows that a refusal also clears the handle; a caller must not find the
    // previous word in it together with a false result.
    word.ResetToText(CRefString("earlier"));
    EXPECT_FALSE(Split(c.word, c.position, word)) << c.word;
    EXPECT_EQ(word.GetReadingCount(), 0) << c.word;
    EXPECT_EQ(word.GetPairCount(), 0) << c.word;
    // Not being a compound is an ordinary answer and no failure, so the status stays 0.
    EXPECT_EQ(Analyser().GetStatus(), 0) << c.word;
  }
}

TEST_F(CompoundSplittingTest, AFirstPrefixThatIsTheWholeWordLetsAShorterPositionTry) {
  German({"Haus\tNoun\thouse", "Tür\tNoun\tdoor", "Haustür\tNoun\tfront door"});
  CResolvedWordHandle word;
  EXPECT_FALSE(Split("Haustür", 8, word));
  // This refusal does not move the position, so the caller has to lower it. At 7 the headword
  // HAUSTUER no longer fits, and the longest one left is HAUS, which gives the cut.
  EXPECT_EQ(Analyser().GetSplitPosition(), 8u);
  ASSERT_TRUE(Split("Haustür", 7, word));
  EXPECT_EQ(Parts(word), (Strings{"0,4:Haus/1", "4,3:Tür/1"}));
}

TEST_F(CompoundSplittingTest, AHeadwordInCapitalsIsNoPartUnlessAHyphenFollowsIt) {
  German({"AG\tNoun\tcompany", "Tür\tNoun\tdoor"});
  CResolvedWordHandle word;
  // AG and TUER are both headwords and together make up the word; the capitals of "AG" alone get
  // it refused. In the hyphenated word "Tür" starts at 3, since the hyphen at 2 is in no group.
  EXPECT_FALSE(Split("Agtür", 6, word));
  ASSERT_TRUE(Split("AG-Tür", 7, word));
  EXPECT_EQ(Parts(word), (Strings{"0,2:AG/1", "3,3:Tür/1"}));
}

TEST_F(CompoundSplittingTest, ACapitalisedCompoundKeepsLowerCaseReadingsOnlyBeforeItsHead) {
  // Both keys have a capitalised and a lower-case reading. A capitalised German word is a noun, so
  // the head drops the adverb "band" and keeps "Band", while the part before it keeps "Arm" as
  // well as "arm".
  German({"Arm\tNoun\tarm", "arm\tAdj.\tpoor", "Band\tNoun\tribbon", "band\tAdv.\tx"});
  ASSERT_TRUE(LookUp("Armband"));
  EXPECT_EQ(Parts(Analyser().GetCurrentWord()), (Strings{"0,3:Arm/1 arm/4", "3,4:Band/1"}));
}

// --- Hyphenated words ---------------------------------------------------------------

class HyphenatedWordTest : public CompoundSplittingTest {
 protected:
  void SetUp() override {
    // Overriding replaces the base version, so it has to be called here or its preparation is
    // lost. The analyser is made last, and the tests of this class can call Split() without
    // German().
    CompoundSplittingTest::SetUp();
    InstallInstallationMorphology(kLanguageFrench);
    AddDictionary(kLanguageFrench, kLanguageEnglish,
                  {"porte\tNoun\tdoor\t+Feminine", "monnaie\tNoun\tchange\t+Feminine"});
    MakeAnalyser();
  }
};

TEST_F(HyphenatedWordTest, PorteMonnaieIsCutAtItsHyphenInOneCall) {
  CResolvedWordHandle word;
  ASSERT_TRUE(Split("porte-monnaie", 13, word));
  // The hyphen at index 5 is left out of both groups; the second starts at 6.
  EXPECT_EQ(Parts(word), (Strings{"0,5:porte/1", "6,7:monnaie/1"}));
  EXPECT_EQ(Utf8(word.GetReadingString(0)), "door-change*");
  // Other languages than German are cut once: the loop ends.
  EXPECT_EQ(Analyser().GetSplitPosition(), 0u);

  ASSERT_TRUE(LookUp("porte-monnaie"));
  EXPECT_EQ(Parts(Analyser().GetCurrentWord()), (Strings{"0,5:porte/1", "6,7:monnaie/1"}));
}

TEST_F(HyphenatedWordTest, UnknownPartsStandForThemselvesButOneMustBeKnown) {
  struct SCase {
    const char* word;
    Strings parts;
  };
  // "xyz/0" is a part the dictionary does not know, carrying its own text and category 0.
  // "abc-xyz" would consist of such parts alone and is refused. Each hyphen makes a cut, so two of
  // them give three parts.
  const SCase cases[] = {
      {"porte-xyz", {"0,5:porte/1", "6,3:xyz/0"}},
      {"xyz-monnaie", {"0,3:xyz/0", "4,7:monnaie/1"}},
      {"porte-monnaie-porte", {"0,5:porte/1", "6,7:monnaie/1", "14,5:porte/1"}},
      {"abc-xyz", {}},
      {"portemonnaie", {}},  // no hyphen: only German joins words
  };
  for (const SCase& c : cases) {
    CResolvedWordHandle word;
    // Position 20 lies past the end of the longest word, which has 19 letters, so the hyphens
    // alone decide where the cuts fall.
    EXPECT_EQ(Split(c.word, 20, word), !c.parts.empty()) << c.word;
    EXPECT_EQ(Parts(word), c.parts) << c.word;
    EXPECT_EQ(Analyser().GetStatus(), 0) << c.word;
  }
}

// Outside German only a hyphen lets a word be split, whatever the position:
// an unknown word without one is refused as a whole, at any length (the
// split loop would otherwise ask about each of its positions in turn).
TEST_F(HyphenatedWordTest, AnUnknownWordWithoutAHyphenIsNotFoundAtAnyLength) {
  // The ten letters added per round divide each length, so the words are exactly this long. The
  // status must stay 0 although they reach far past a byte: here the missing hyphen decides, not
  // the size of the records.
  for (const size_t length : {1000u, 10000u, 100000u}) {
    std::string word;
    while (word.size() < length) word += "qwertzuiop";
    EXPECT_FALSE(LookUp(word)) << length;
    EXPECT_EQ(Analyser().GetStatus(), 0) << length;
    EXPECT_EQ(Analyser().GetCurrentWord().GetReadingCount(), 0) << length;
  }
}

// --- Words the group records cannot describe ------------------------------------------

TEST_F(CompoundSplittingTest, AWordWhosePartsLiePastAByteIsRefused) {
  // Parts start at 0, 4, 8 and so on. Part 64, counted from 0, would start at 64 x 4 = 256, one
  // more than a byte holds, though it is only four letters long. The translations take two letters
  // each with their hyphen and stay well below the limit.
  std::string longWord = "Haus";
  for (int i = 0; i < 74; ++i) longWord += "haus";
  ASSERT_EQ(longWord.size(), 300u);
  CSourceWordAnalyser& analyser = German({"Haus\tNoun\th"});

  CResolvedWordHandle word;
  EXPECT_FALSE(Split(longWord, 300, word));
  EXPECT_EQ(analyser.GetStatus(), kStatusTooMany);
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_EQ(word.GetPairCount(), 0);

  // The status has to be cleared by hand. A pending one ends the next call at once, and the
  // look-up would then just show the old value.
  analyser.SetStatus(0);
  EXPECT_FALSE(LookUp(longWord));
  EXPECT_EQ(analyser.GetStatus(), kStatusTooMany);
}

TEST_F(CompoundSplittingTest, ATranslationPastAByteIsRefused) {
  // The length of 200 fits a byte, so only a start can go too far: with a hyphen between parts,
  // the third translation would start at 402.
  const std::string longTranslation(200, 'h');
  CSourceWordAnalyser& analyser = German({"Haus\tNoun\t" + longTranslation});
  CResolvedWordHandle word;
  // Two parts fit (the second translation starts at 201); the third not.
  ASSERT_TRUE(Split("Haushaus", 8, word));
  EXPECT_EQ(SReadingGroup::FromPair(word.GetPair(1)).translationStart, 201);
  // The handle still holds the two parts of "Haushaus"; the count of 0 below shows that the
  // refusal removes these too.
  EXPECT_FALSE(Split("Haushaushaus", 12, word));
  EXPECT_EQ(analyser.GetStatus(), kStatusTooMany);
  EXPECT_EQ(word.GetReadingCount(), 0);
}

TEST_F(CompoundSplittingTest, MoreReadingsThanAByteCountsAreRefused) {
  std::vector<std::string> lines = {"Haus\tNoun\th0"};
  // A row with an empty headword adds a reading to the entry above it, so "Haus" ends up with 60
  // readings.
  for (int i = 1; i < 60; ++i) lines.push_back("\tNoun\th" + std::to_string(i));
  CSourceWordAnalyser& analyser = German(lines);
  CResolvedWordHandle word;
  // 1 + 4 x 60 readings fit, a fifth part would make 301.
  ASSERT_TRUE(Split("Haushaushaushaus", 16, word));
  EXPECT_EQ(word.GetReadingCount(), 241);
  EXPECT_FALSE(Split("Haushaushaushaushaus", 20, word));
  EXPECT_EQ(analyser.GetStatus(), kStatusTooMany);
  EXPECT_EQ(word.GetReadingCount(), 0);
  // The word can still take readings afterwards.
  analyser.SetStatus(0);
  EXPECT_TRUE(Split("Haushaus", 8, word));
}

TEST_F(CompoundSplittingTest, AWordLongerThanAByteSplitsWhenEveryPartFits) {
  // 60 parts of four letters, then a last part that starts at 240 and
  // reaches to character 260.
  const std::string last = "Yacht" + std::string(15, 'y');
  German({"Haus\tNoun\th", last + "\tNoun\tyacht"});
  std::string longWord = "Haus";
  // The first "Haus" and 59 rounds make 60 x 4 = 240 letters; the last part adds 5 + 15 = 20.
  for (int i = 1; i < 60; ++i) longWord += "haus";
  longWord += "yacht" + std::string(15, 'y');
  ASSERT_EQ(longWord.size(), 260u);
  ASSERT_TRUE(LookUp(longWord));
  const Strings parts = Parts(Analyser().GetCurrentWord());
  ASSERT_EQ(parts.size(), 61u);
  EXPECT_EQ(parts[59], "236,4:Haus/1");
  EXPECT_EQ(parts[60], "240,20:" + last + "/1");
}

// --- Failures of the dictionary -------------------------------------------------------

// The chain, with a look-up of one key failing as a broken file would.
class CKeyFailingTable : public CDictionaryTable {
 public:
  // The wrapper holds the inner table by reference, so the inner one must live longer. Taking over
  // its languages lets an analyser use the wrapper in its place.
  CKeyFailingTable(CDictionaryTable& inner, std::string failingKey)
      : CDictionaryTable(inner.GetFirstLanguage(), inner.GetSecondLanguage()),
        inner_(inner),
        failingKey_(std::move(failingKey)) {}

  bool FindEntry(const CRefString& key, CWordHandle& entry) override {
    // The key arrives folded, so a test has to name "TUER" and not "Tür". A false alone would mean
    // that there is no such word; the status makes it a failure.
    if (Text(key) == failingKey_) {
      SetStatus(TBL_INDEX_FAILED);
      return false;
    }
    return inner_.FindEntry(key, entry);
  }
  bool FindNearest(const CRefString& key, CWordHandle& entry) override {
    // Nearest, prefix and key searches pass through unchanged, so the first part HAUS can still be
    // found and only the look-up of the rest as a whole fails.
    return inner_.FindNearest(key, entry);
  }
  bool FindLongestPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry) override {
    return inner_.FindLongestPrefix(text, length, entry);
  }
  bool ContainsKey(const CRefString& key) override { return inner_.ContainsKey(key); }
  bool StepEntry(int32_t direction, uint8_t filter, CWordHandle& entry) override {
    return inner_.StepEntry(direction, filter, entry);
  }
  int32_t TakeStatus() override {
    // Both tables are asked before one status is chosen, so the inner TakeStatus runs even when
    // the wrapper's own status wins. The class name in the call keeps the function from calling
    // itself.
    const int32_t own = CDictionaryTable::TakeStatus();
    const int32_t inner = inner_.TakeStatus();
    return own != 0 ? own : inner;
  }

 private:
  CDictionaryTable& inner_;
  std::string failingKey_;
};

TEST_F(CompoundSplittingTest, AFailedWholeRestLookUpLeavesNoHalfCutWord) {
  German(kHouseWords);
  // Declared before the analyser that takes its address, the wrapper is also destroyed after it.
  // The analyser made by German() is not the one tested here.
  CKeyFailingTable failing(*chain_, "TUER");
  CSourceWordAnalyser analyser(&provider_, kLanguageGerman, kLanguageEnglish, &failing);
  analyser.SetStatus(0);
  CResolvedWordHandle word;
  word.SetAnalysisText(CRefString("earlier"));
  // The position is set directly, because Split() works on the fixture's own analyser.
  analyser.SetSplitPosition(8);
  EXPECT_FALSE(analyser.SplitAtPosition(Lang("Haustür", kLanguageGerman), word));
  EXPECT_EQ(analyser.GetStatus(), TBL_INDEX_FAILED);
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_EQ(word.GetPairCount(), 0);
  EXPECT_TRUE(word.GetAnalysisText().IsEmpty());
  // A pending failure ends every further call at once.
  analyser.SetSplitPosition(7);
  EXPECT_FALSE(analyser.SplitAtPosition(Lang("Haustür", kLanguageGerman), word));
  EXPECT_EQ(analyser.GetStatus(), TBL_INDEX_FAILED);
}

// --- The pure rules -----------------------------------------------------------------

TEST(ReadingGroupTest, TheRecordRoundTripsLeastSignificantByteFirst) {
  SReadingGroup group;
  group.start = 1;
  group.length = 2;
  group.translationStart = 3;
  // This value lands in the top byte of the first number, where a signed 32-bit integer turns
  // negative. Unpacking must still give 255 and not a sign-extended number.
  group.translationLength = 0xFF;
  group.firstReading = 5;
  group.readingCount = 6;
  group.firstReadingCopy = 5;
  const SIntPair pair = group.ToPair();
  // From the lowest byte up: start 01, length 02, translationStart 03, translationLength FF.
  EXPECT_EQ(static_cast<uint32_t>(pair.first), 0xFF030201u);
  // From the lowest byte up: firstReading 05, readingCount 06, firstReadingCopy 05, and the
  // reserved byte 0 on top.
  EXPECT_EQ(static_cast<uint32_t>(pair.second), 0x00050605u);
  const SReadingGroup back = SReadingGroup::FromPair(pair);
  EXPECT_EQ(back.start, 1);
  EXPECT_EQ(back.length, 2);
  EXPECT_EQ(back.translationStart, 3);
  EXPECT_EQ(back.translationLength, 0xFF);
  EXPECT_EQ(back.firstReading, 5);
  EXPECT_EQ(back.readingCount, 6);
  EXPECT_EQ(back.firstReadingCopy, 5);
  EXPECT_EQ(back.reserved, 0);
}

TEST(CompoundRulesTest, AHyphenPartIsTheRestUpToItsHyphen) {
  struct SCase {
    const char* word;
    const char* rest;
    bool accepted;
    const char* part;
  };
  // The rest "monnaie" has no hyphen itself and is accepted because the whole word has one. A rest
  // that is empty or begins with a hyphen gives no part.
  const SCase cases[] = {
      {"porte-monnaie", "porte-monnaie", true, "porte"},
      {"porte-monnaie", "monnaie", true, "monnaie"},
      {"porte-monnaie", "-monnaie", false, ""},
      {"portemonnaie", "portemonnaie", false, ""},  // the word has no hyphen
      {"porte-", "", false, ""},
  };
  for (const SCase& c : cases) {
    CResolvedWordHandle handle;
    // No case expects 99, so a refusal that left the length alone would show; it must be set to 0.
    uint32_t length = 99;
    EXPECT_EQ(AcceptHyphenPart(Lang(c.word, kLanguageFrench), CRefString(c.rest), length, handle),
              c.accepted)
        << c.word << " / " << c.rest;
    EXPECT_EQ(length, std::string(c.part).size()) << c.rest;
    if (c.accepted) {
      EXPECT_EQ(ReadingDetails(handle), (Strings{std::string(c.part) + "|0|" + c.part})) << c.rest;
    } else {
      EXPECT_EQ(handle.GetReadingCount(), 0) << c.rest;
    }
  }
}

TEST(CompoundRulesTest, OnlyAnAbbreviationWithoutItsHyphenIsSuspect) {
  struct SCase {
    const char* part;
    const char* rest;
    bool suspect;
    const char* folded;
  };
  // A part is suspect for a capital after its first letter, as in "AG" and "McJob" but not in
  // "Haus". "ÖL" folds to the three letters OEL, so the place to look for a hyphen is index 3 of
  // the rest and not 2.
  const SCase cases[] = {
      {"AG", "AGTUER", true, "AG"},
      {"AG", "AG-TUER", false, "AG"},
      {"McJob", "MCJOBTUER", true, "MCJOB"},
      {"Haus", "HAUSTUER", false, "HAUS"},
      {"haus", "HAUSTUER", false, "HAUS"},
      {"ÖL", "OELTANK", true, "OEL"},
  };
  for (const SCase& c : cases) {
    // The part is a variable because the call also replaces it with its folded form, whether it is
    // suspect or not.
    CRefString part = Cp(c.part);
    EXPECT_EQ(IsSuspectCapitalPart(part, Cp(c.rest), kLanguageGerman), c.suspect) << c.part;
    EXPECT_EQ(Utf8(part), c.folded) << c.part;
  }
}

TEST(CompoundRulesTest, TheStemPrefixPrefersAStemThatBeginsTheText) {
  CResolvedWordHandle handle;
  handle.AssignFromWord(CAnalysisWordHandle(kLanguageGerman, kLanguageEnglish));
  // Each call appends one reading; a state goes to the one just added, at index count - 1. A
  // failing ASSERT leaves only the lambda, not the test.
  const auto add = [&handle](const char* entry, const char* stem, uint8_t state) {
    CEntryInfoHandle reading =
        MakeEntryInfoHandle(Cp(entry), kPosNoun, 0, GetZeroFeatureVector(), CAttributeSet(),
                            CRefString(), CRefString(), CRefString());
    if (*stem != '\0') reading.SetExtraText2(Cp(stem));
    ASSERT_TRUE(handle.AppendReading(reading));
    if (state != 0) handle.SetReadingState(static_cast<uint8_t>(handle.GetReadingCount() - 1), 1);
  };
  // Without readings there is no stem to fall back on, so the result is empty.
  EXPECT_TRUE(FindReadingStemPrefix(handle, CRefString("haus")).IsEmpty());
  add("Häuser", "", 1);    // excluded: never a stem
  add("Tür", "", 0);       // the first live stem
  add("Haus", "Häus", 0);  // its extra text 2 is its stem
  add("Haus", "", 0);
  // "Häuschen" passes over "Tür", which comes earlier but does not begin it, and "Hausbau" gets as
  // far as the last reading. "Fenster" fits none and falls back to the first live stem, so a
  // caller can't take the result for a prefix of its text.
  EXPECT_EQ(Utf8(FindReadingStemPrefix(handle, Cp("Häuschen"))), "Häus");
  EXPECT_EQ(Utf8(FindReadingStemPrefix(handle, Cp("Hausbau"))), "Haus");
  EXPECT_EQ(Utf8(FindReadingStemPrefix(handle, Cp("Fenster"))), "Tür");
}

TEST(CompoundRulesTest, AGermanRestMustBeAbleToHoldAWord) {
  struct SCase {
    const char* rest;
    bool holds;
  };
  // ER and EI are refused in spite of their vowels, while AB and even a lone E pass. Without a
  // vowel the length counts: XYZ and SCHR are refused, the six letters of SCHRNK pass.
  const SCase cases[] = {
      {"ER", false},  {"EI", false},   {"AB", true},     {"XYZ", false}, {"", false},
      {"TUER", true}, {"SCHR", false}, {"SCHRNK", true}, {"E", true},
  };
  for (const SCase& c : cases) EXPECT_EQ(CanHoldGermanPart(CRefString(c.rest)), c.holds) << c.rest;
  EXPECT_EQ(Text(LeadingDigits(CRefString("300FACH"))), "300");
  EXPECT_TRUE(LeadingDigits(CRefString("FACH3")).IsEmpty());
}

}  // namespace compound_splitting_test
