/*
 * Checks the dictionary journal against real files in a scratch directory: how a key is made from
 * a key text and a time stamp, when the files come into being, and how failures are answered. Most
 * tests pass a one-reading word from Entry to AddEntry and read the files back with ReadJournal,
 * through a second data manager and while the journal is still open. Where a journalled key is
 * compared with a fixed text, the stamp comes from gFakeNow by way of FakeClock. That variable is
 * shared by the whole process, so SetUp resets it before each test.
 */
#include "storage/dictionaries/DictJournal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "storage/TableStatus.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"
#include "support/TextRecordCodec.h"

namespace dict_journal_test {

// 2024-01-01 00:00 as local ticks since 1601: a count far past 2^53.
constexpr uint64_t kNewYear2024 = 133485408000000000ULL;
constexpr uint64_t kMillisecond = 10000;

uint64_t gFakeNow = kNewYear2024;
uint64_t FakeClock() { return gFakeNow; }

// An entry of the German-English pair with one noun reading.
CEntryWordHandle Entry(const char* text, const char* translation) {
  // The record store only supplies an entry word for the language pair. Its readings are cleared
  // so that the one appended here is reading 0, the one ReadJournal reports.
  CDictRecordStore maker(kLanguageGerman, kLanguageEnglish);
  CEntryWordHandle word;
  maker.GetEntry(word);
  word.ClearReadings();
  word.AppendReading(MakeEntryInfoExHandle(text, kPosNoun, 0, GetZeroFeatureVector(),
                                           CAttributeSet(), translation, "", ""));
  return word;
}

struct SJournalled {
  std::string key;
  std::string text;
  std::string translation;
};

class DictJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_EQ(inspector_.Initialise(30, 100, 4), kDmOk);
    root_ = FromNativePath(scratch_.PathText());
    gFakeNow = kNewYear2024;
  }
  // A failure armed by one test would otherwise stay armed for the next, even when an assertion
  // ended the test early.
  void TearDown() override { CAllocationFailures::DisarmAll(); }

  CRefString Name(const char* leaf) const { return CRefString((root_ + leaf).c_str()); }
  CRefString Base() const { return Name("dict"); }

  // Every record of the journal set, read back through a data manager of
  // its own and decoded with the dictionary codec.
  std::vector<SJournalled> ReadJournal(bool& inSuperfile) {
    CDictRecordStore codec(kLanguageGerman, kLanguageEnglish);
    // The set decodes through this codec, so each ReadCurrent refills the codec's entry word; the
    // codec is declared first because it must outlive the set.
    CCtreeKeyedFile set(inspector_, Name("dict.CJS"), Name("dict.CJD"), Name("dict.CJI"), &codec);
    std::vector<SJournalled> records;
    inSuperfile = set.GetSuperfileNumber() >= 0;
    if (!set.IsOpen()) return records;
    // Moving past the last record leaves a status other than 0 and ends the loop. A failed read
    // ends it too, so the caller then sees too few records.
    for (set.FindFirst(); set.TakeStatus() == 0; set.FindNext()) {
      const CRefString key = set.GetCurrentKey();
      set.ReadCurrent();
      if (set.TakeStatus() != 0) break;
      const CEntryWordHandle& entry = codec.GetEntryWord();
      records.push_back({Text(key), Text(entry.GetReadingEntryText(0)),
                         Text(entry.GetReading(0).GetExtraText())});
    }
    return records;
  }
  std::vector<SJournalled> ReadJournal() {
    bool inSuperfile = false;
    return ReadJournal(inSuperfile);
  }

  CScratchDir scratch_;
  CDataManager inspector_;
  std::string root_;
};

// The stamp is the low 32 bits of ticks minus origin in a field 10 wide, which 4294967295 just
// fills, so a key has at most 29 + 10 = 39 characters. For kNewYear2024 the low 32 bits are
// 1988739072; less 1196026560 that leaves 792712512. As 2^32 ticks last about 429 seconds, stamps
// start over after some seven minutes and cannot order a journal by time.
TEST(JournalKeyTest, KeysAreTheKeyTextsFirst29CharactersAndARightAlignedStamp) {
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD";
  const uint64_t origin = 1196026560;
  const struct {
    std::string keyText;
    uint64_t ticks;
    std::string key;
  } cases[] = {
      {"HAUS", origin + 12345, "HAUS     12345"},
      {"HAUS", origin, "HAUS         0"},
      {"HAUS", origin + 0xFFFFFFFFULL, "HAUS4294967295"},
      // Only the low 32 bits count.
      {"HAUS", origin + (5ULL << 32) + 7, "HAUS         7"},
      {forty, origin + 1, forty.substr(0, 29) + "         1"},
      {"", origin + 42, "        42"},
      // Today's counts are exact to the tick: no rounding through a double.
      {"HAUS", kNewYear2024, "HAUS 792712512"},
      {"HAUS", kNewYear2024 + kMillisecond, "HAUS 792722512"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(CDictJournalStore::MakeJournalKey(CRefString(c.keyText.c_str()), c.ticks)),
              c.key)
        << c.keyText << " at " << c.ticks;
  }
}

TEST_F(DictJournalTest, TheFirstEntryCreatesTheSuperfileWithOneRecord) {
  CDictJournalStore journal(Base(), kLanguageGerman, kLanguageEnglish);
  EXPECT_EQ(journal.GetStatus(), 0) << "a missing journal is no failure";
  EXPECT_FALSE(journal.IsOpen());
  EXPECT_FALSE(scratch_.Exists("dict.CJS"));
  journal.SetClock(&FakeClock);

  EXPECT_TRUE(journal.AddEntry(Entry("Haus", "house")));
  EXPECT_EQ(journal.GetStatus(), 0);
  EXPECT_TRUE(journal.IsOpen());
  EXPECT_TRUE(scratch_.Exists("dict.CJS"));
  // The superfile contains both data and index, so neither may appear as a file of its own.
  EXPECT_FALSE(scratch_.Exists("dict.CJD"));
  EXPECT_FALSE(scratch_.Exists("dict.CJI"));
  bool inSuperfile = false;
  const std::vector<SJournalled> records = ReadJournal(inSuperfile);
  EXPECT_TRUE(inSuperfile);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].key, "HAUS 792712512");
  EXPECT_EQ(records[0].text, "Haus");
  EXPECT_EQ(records[0].translation, "house");
}

// Only the key is cut. The record keeps all 40 letters, so the full text must be taken from there
// and not from the key.
TEST_F(DictJournalTest, ALongKeyTextIsJournalledUnderItsFirst29Characters) {
  CDictJournalStore journal(Base(), kLanguageGerman, kLanguageEnglish);
  journal.SetClock(&FakeClock);
  const std::string word = "Donaudampfschifffahrtsgesellschaftskapit";
  ASSERT_EQ(word.size(), 40u);
  ASSERT_TRUE(journal.AddEntry(Entry(word.c_str(), "captain")));
  const std::vector<SJournalled> records = ReadJournal();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].key, "DONAUDAMPFSCHIFFFAHRTSGESELLS 792712512");
  EXPECT_EQ(records[0].text, word);
}

TEST_F(DictJournalTest, WritesInDifferentMillisecondsStandSideBySideAndWithinOneTheLaterWins) {
  CDictJournalStore journal(Base(), kLanguageGerman, kLanguageEnglish);
  journal.SetClock(&FakeClock);
  ASSERT_TRUE(journal.AddEntry(Entry("Haus", "house")));
  // 10000 ticks later the stamp is 792722512 instead of 792712512, so the second entry gets a key
  // of its own. The third is stamped like the second, meets that key and takes its place: home is
  // gone, building stays.
  gFakeNow += kMillisecond;
  ASSERT_TRUE(journal.AddEntry(Entry("Haus", "home")));
  // The clock has not moved on: the same millisecond.
  ASSERT_TRUE(journal.AddEntry(Entry("Haus", "building")));
  const std::vector<SJournalled> records = ReadJournal();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].key, "HAUS 792712512");
  EXPECT_EQ(records[0].translation, "house");
  EXPECT_EQ(records[1].key, "HAUS 792722512");
  EXPECT_EQ(records[1].translation, "building");
}

TEST_F(DictJournalTest, TheRealClockStampsWithTheCurrentLocalTime) {
  CDictJournalStore journal(Base(), kLanguageGerman, kLanguageEnglish);
  const uint64_t before = GetLocalFileTime();
  ASSERT_TRUE(journal.AddEntry(Entry("Haus", "house")));
  const uint64_t after = GetLocalFileTime();
  const std::vector<SJournalled> records = ReadJournal();
  ASSERT_EQ(records.size(), 1u);
  bool stampedWithin = false;
  // The moment of the write is unknown, so each millisecond from before to after is tried. That
  // relies on clock readings lying whole milliseconds apart; a finer clock could give a stamp the
  // loop steps over.
  for (uint64_t now = before; now <= after && !stampedWithin; now += kMillisecond) {
    stampedWithin = records[0].key == Text(CDictJournalStore::MakeJournalKey("HAUS", now));
  }
  EXPECT_TRUE(stampedWithin) << records[0].key;
}

TEST_F(DictJournalTest, AJournalOfTwoPlainFilesIsOpenedAndWrittenAsItIs) {
  {
    // The block closes the set before the journal opens the same files.
    CTextRecordCodec codec;
    CCtreeKeyedFile plain(inspector_, Name("dict.CJS"), Name("dict.CJD"), Name("dict.CJI"), &codec);
    ASSERT_TRUE(plain.Create(CRefString(), Name("dict.CJD"), Name("dict.CJI"), false));
  }
  CDictJournalStore journal(Base(), kLanguageGerman, kLanguageEnglish);
  EXPECT_EQ(journal.GetStatus(), 0);
  EXPECT_TRUE(journal.IsOpen());
  journal.SetClock(&FakeClock);
  ASSERT_TRUE(journal.AddEntry(Entry("Baum", "tree")));
  EXPECT_FALSE(scratch_.Exists("dict.CJS"));
  bool inSuperfile = true;
  const std::vector<SJournalled> records = ReadJournal(inSuperfile);
  EXPECT_FALSE(inSuperfile);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "Baum");
}

TEST_F(DictJournalTest, ADamagedJournalKeepsItsStatusAndRefusesEntries) {
  // A file that is no journal must not be replaced by a new one: the refused entry has to leave
  // all 4096 bytes as they are.
  ASSERT_TRUE(scratch_.WriteFile("dict.CJS", std::string(4096, 'x')));
  CDictJournalStore journal(Base(), kLanguageGerman, kLanguageEnglish);
  EXPECT_EQ(journal.TakeStatus(), TBL_NOT_CTREE_FILE);
  EXPECT_FALSE(journal.AddEntry(Entry("Haus", "house")));
  EXPECT_NE(journal.TakeStatus(), 0);
  EXPECT_EQ(scratch_.ReadFile("dict.CJS"), std::string(4096, 'x'));
}

TEST_F(DictJournalTest, AJournalWithoutAKeyedFileAnswersOutOfMemory) {
  // Armed ahead of the constructor, which already opens a journal it finds. The object must then
  // answer AddEntry without a keyed file and give TBL_MEMORY as the reason.
  CAllocationFailures::Arm(kJournalFileAllocations, 1);
  CDictJournalStore journal(Base(), kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(journal.IsOpen());
  EXPECT_FALSE(journal.AddEntry(Entry("Haus", "house")));
  EXPECT_EQ(journal.TakeStatus(), TBL_MEMORY);
  EXPECT_FALSE(scratch_.Exists("dict.CJS"));
}

}  // namespace dict_journal_test
