/*
 * Checks the path from tab-separated dictionary text to a readable binary image and back. Text
 * goes through Parse, then WriteTo fills a writer, whose Build produces the image that a
 * CFlatDictionaryFile opens; reading an entry puts its readings into the record store the file was
 * given. Line-level mistakes make Parse fail, while limits on a key or an entry show up only in
 * WriteTo. Both leave their reason in GetMessage, and the tests compare it word for word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "storage/records/DictRecordStore.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/flat/FlatDictionarySource.h"
#include "support/RefStringText.h"

namespace flat_dictionary_source_test {

// UTF-8 source text; the dictionary reads Windows-1252.
const char* const kSource =
    "\xEF\xBB\xBF# a German-English sample\r\n"
    "@languages G engl\n"
    "@description Deutsch-Englisch\n"
    "@abbreviations z.B.|usw.\n"
    "@abbreviations bzw.\n"
    "\n"
    "Haus\tNoun\thouse\t+Neuter\n"
    "\tNoun\thome\t+Neuter\tfigurative\n"
    "Stra\xC3\x9F"
    "e\tnoun\tstreet\t+Feminine\n"
    "sch\xC3\xB6n\tAdj.\tbeautiful\n"
    "HAUS\t17\tHAUS\t\t\tphrase\t7\n"
    "sch\xC3\xB6n\t5\tnicely\n";

// The strings are copies in Windows-1252 bytes, so a list stays usable after another entry is read
// into the store.
struct SReadingText {
  std::string headword;
  uint8_t category;
  std::string translation;
};

class FlatDictionarySourceTest : public ::testing::Test {
 protected:
  // Parses, writes and opens the source; the entries' readings by key.
  void Build(const std::string& text) {
    // ASSERT_TRUE returns from the enclosing function, so Build has to stay void, and a failed
    // step keeps the later ones from running.
    ASSERT_TRUE(source_.Parse(text)) << Text(source_.GetMessage());
    CFlatDictionaryWriter writer(kFlatEntryRecords);
    ASSERT_TRUE(source_.WriteTo(writer)) << Text(source_.GetMessage());
    ASSERT_TRUE(writer.Build(image_));
  }
  // The file must have been opened with &store_, because the readings are taken from there and not
  // from the file. EXPECT is used since ASSERT does not compile in a function that returns a
  // value.
  std::vector<SReadingText> Readings(CFlatDictionaryFile& file, const char* key) {
    std::vector<SReadingText> readings;
    EXPECT_TRUE(file.FindExact(key)) << key;
    EXPECT_TRUE(file.ReadEntry(key));
    const CEntryWordHandle& word = store_.GetEntryWord();
    // A uint8_t index is wide enough because an entry holds at most 255 readings.
    for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
      const CEntryInfoHandle& reading = word.GetReading(i);
      readings.push_back(
          {Text(reading.GetEntryText()), reading.GetCategory(), Text(reading.GetExtraText())});
    }
    return readings;
  }

  CFlatDictionarySource source_;
  CBlockDyn image_;
  CDict700RecordStore store_{kLanguageGerman, kLanguageEnglish};
};

// EXPECT_EQ on two vectors needs this; it sits in the namespace of SReadingText so that
// argument-dependent lookup finds it.
bool operator==(const SReadingText& a, const SReadingText& b) {
  return a.headword == b.headword && a.category == b.category && a.translation == b.translation;
}
// GoogleTest calls this by name to show a mismatch. The cast to int prints the category as a
// number, where a uint8_t would come out as a character.
void PrintTo(const SReadingText& r, std::ostream* out) {
  *out << r.headword << "/" << int(r.category) << "/" << r.translation;
}

TEST_F(FlatDictionarySourceTest, ReadingsWithOneKeyBecomeOneEntryInKeyOrder) {
  Build(kSource);
  EXPECT_EQ(source_.GetLanguage(), kLanguageGerman);
  EXPECT_EQ(source_.GetOtherLanguage(), kLanguageEnglish);
  // Six readings fall under three keys: three for HAUS, two for SCHOEN, one for STRASSE. The line
  // with an empty headword counts too, taking "Haus" from the line before it.
  EXPECT_EQ(source_.GetReadingCount(), 6u);
  CFlatDictionaryFile file(image_, "DEEN.IDD", &store_, kFlatEntryRecords);
  ASSERT_EQ(file.GetEntryCount(), 3u);
  // Keys are upper case with umlauts and sharp s spelled out, so "Haus" and "HAUS" share a key and
  // "schön" becomes SCHOEN.
  EXPECT_EQ(Text(file.GetKeyAt(0)), "HAUS");
  EXPECT_EQ(Text(file.GetKeyAt(1)), "SCHOEN");
  EXPECT_EQ(Text(file.GetKeyAt(2)), "STRASSE");
  EXPECT_EQ(Text(file.GetDescription()), "Deutsch-Englisch");
  // The two @abbreviations lines add up, joined by a bar.
  EXPECT_EQ(Text(file.GetAbbreviations()), "z.B.|usw.|bzw.");

  // German entries show the capitalised readings first, then the others,
  // each group in the order of the source lines.
  const std::vector<SReadingText> haus = {{"Haus", kPosNoun, "house"},
                                          {"Haus", kPosNoun, "home"},
                                          {"HAUS", kPosNonGrammatical, "HAUS"}};
  EXPECT_EQ(Readings(file, "HAUS"), haus);
  const std::vector<SReadingText> schoen = {{"sch\xF6n", kPosAdjective, "beautiful"},
                                            {"sch\xF6n", kPosAdverb, "nicely"}};
  EXPECT_EQ(Readings(file, "SCHOEN"), schoen);
  // The literal is split because "\xDFe" would be read as one longer hex escape.
  const std::vector<SReadingText> strasse = {
      {"Stra\xDF"
       "e",
       kPosNoun, "street"}};
  EXPECT_EQ(Readings(file, "STRASSE"), strasse);
}

TEST_F(FlatDictionarySourceTest, EveryFieldOfAReadingIsStored) {
  Build(kSource);
  CFlatDictionaryFile file(image_, "DEEN.IDD", &store_, kFlatEntryRecords);
  // ReadEntry has to come first, as it fills the store that the handles below look into.
  ASSERT_TRUE(file.ReadEntry("HAUS"));
  const CEntryWordHandle& word = store_.GetEntryWord();
  ASSERT_EQ(word.GetReadingCount(), 3);
  EXPECT_EQ(Text(word.GetReading(1).GetFeatureSpecs().Format()), "+Neuter");
  EXPECT_EQ(Text(word.GetReading(1).GetString2()), "figurative");
  // This reading's line stops after its fifth field, and the absent number reads as 0.
  EXPECT_EQ(word.GetReading(1).GetMark(), 0);
  EXPECT_EQ(Text(word.GetReading(2).GetPhraseKey()), "phrase");
  EXPECT_EQ(word.GetReading(2).GetMark(), 7);
}

struct SBadSource {
  const char* name;
  std::string text;
  const char* message;
};

TEST_F(FlatDictionarySourceTest, ABadLineIsRefusedWithItsNumber) {
  const std::string pair = "@languages E G\n";
  const SBadSource cases[] = {
      {"NoLanguages", "house\tNoun\tHaus\n",
       "line 1: @languages must come before the first reading"},
      {"UnknownLanguage", "@languages E X\n",
       "line 1: @languages takes two languages, by letter (E S G F I P) or code"},
      {"LanguagesTwice", pair + pair, "line 2: the languages are given twice"},
      {"UnknownClass", pair + "house\tThing\tHaus\n", "line 2: \"Thing\" is no word class"},
      {"ClassCodeTooHigh", pair + "house\t22\tHaus\n", "line 2: \"22\" is no word class"},
      {"TooFewFields", pair + "house\tNoun\n",
       "line 2: a reading is headword, class and translation, then up to four more fields, "
       "separated by tabs"},
      {"TooManyFields", pair + "a\tNoun\tb\t\t\t\t1\tx\n",
       "line 2: a reading is headword, class and translation, then up to four more fields, "
       "separated by tabs"},
      {"PatternTooHigh", pair + "a\tNoun\tb\t\t\t\t256\n",
       "line 2: the pattern is a number from 0 to 255"},
      {"AttributesWithoutPlus", pair + "a\tNoun\tb\tNeuter\n",
       "line 2: the attributes \"Neuter\" do not read back as written (+Name or "
       "+Name=value,value)"},
      {"NotInWindows1252", pair + "\xC5\x82\tNoun\tb\n",
       "line 2: a character that Windows-1252 lacks"},
      {"NoFirstHeadword", pair + "\tNoun\tb\n", "line 2: the first reading has no headword"},
      {"UnknownDirective", "@language E G\n", "line 1: @language is no directive"},
      {"LongDescription", "@description " + std::string(42, 'd') + "\n",
       "line 1: the description is longer than 41 bytes"},
  };
  for (const SBadSource& c : cases) {
    SCOPED_TRACE(c.name);
    // A new source for each case keeps languages or headwords from an earlier one out of the
    // result.
    CFlatDictionarySource source;
    EXPECT_FALSE(source.Parse(c.text));
    EXPECT_EQ(Text(source.GetMessage()), c.message);
  }
}

TEST_F(FlatDictionarySourceTest, AnEntryTheFileCannotHoldIsNamedWithItsLine) {
  CFlatDictionarySource source;
  // One character over the limit of 40. Parse still accepts it, and WriteTo refuses it.
  const std::string longWord(41, 'w');
  ASSERT_TRUE(source.Parse("@languages E G\nshort\tNoun\tkurz\n" + longWord + "\tNoun\tlang\n"));
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  EXPECT_FALSE(source.WriteTo(writer));
  EXPECT_EQ(Text(source.GetMessage()), "line 3: entry 2 \"" + std::string(41, 'W') +
                                           "\": the key is longer than 40 characters");
}

TEST_F(FlatDictionarySourceTest, MoreReadingsThanARecordHoldsAreRefused) {
  std::string text = "@languages E G\n";
  for (int i = 0; i < 256; ++i) text += "go\tVerb\tgehen\n";
  CFlatDictionarySource source;
  ASSERT_TRUE(source.Parse(text));
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  EXPECT_FALSE(source.WriteTo(writer));
  EXPECT_EQ(Text(source.GetMessage()), "line 2: the entry \"GO\" has more than 255 readings");
}

}  // namespace flat_dictionary_source_test
