/*
 * Checks copying a keyed dictionary into a flat one by writing real keyed files, copying them
 * through the flat writer and reading the built image back. The keyed table creates the files, the
 * keyed file fills them under a lock, and a second table opens them as the source of the copy.
 * Record stores carry each entry between the files and the words, so an entry is set before a
 * write and fetched after a read. The failing and the empty copy are covered as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/dictionaries/FlatDictionaryCopy.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace flat_dictionary_copy_test {

constexpr int kPoolSize = 1000;

struct SReadingText {
  std::string headword;
  uint8_t category;
  std::string translation;

  bool operator==(const SReadingText&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. The category
// is cast because a uint8_t would print as a character.
void PrintTo(const SReadingText& r, std::ostream* out) {
  *out << r.headword << "/" << int(r.category) << "/" << r.translation;
}

std::vector<SReadingText> ReadingsOf(const CWordHandle& word) {
  std::vector<SReadingText> readings;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    const CEntryInfoHandle& reading = word.GetReading(i);
    readings.push_back(
        {Text(reading.GetEntryText()), reading.GetCategory(), Text(reading.GetExtraText())});
  }
  return readings;
}

class FlatDictionaryCopyTest : public CFileLayerTest {
 protected:
  // The data manager must be initialised before a table or keyed file is built on it.
  void SetUp() override {
    CFileLayerTest::SetUp();
    ASSERT_EQ(dm_.Initialise(30, kPoolSize, 4), kDmOk);
  }

  // A keyed German-English dictionary holding the readings, one entry per
  // key, made by the table and filled through its keyed file.
  void MakeKeyedDictionary(const std::vector<SReadingText>& readings, const char* description) {
    // The table is a temporary and is gone at the end of this statement, before the keyed file
    // opens the same files below.
    ASSERT_EQ(Table(kCtreeDictCreate, description)->TakeStatus(), 0);
    std::map<std::string, std::vector<SReadingText>> byKey;
    for (const SReadingText& reading : readings) {
      // Readings are grouped by folded key, because an entry holds all headwords of its key. The
      // map also puts the keys in order.
      byKey[Text(MakeDictionaryKey(reading.headword.c_str(), kLanguageGerman))].push_back(reading);
    }
    // Declared before the file, which keeps a pointer to it, so that it is destroyed after the
    // file.
    CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
    CCtreeKeyedFile file(dm_, Name("DEGEN.CDS"), Name("DEGEN.CDD"), Name("DEGEN.CDI"), &store);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.LockFile());
    for (const auto& [key, entryReadings] : byKey) {
      CEntryWordHandle word;
      store.GetEntry(word);
      // The word comes from the store and may still hold readings, which would otherwise be
      // written under this key too.
      word.ClearReadings();
      for (const SReadingText& reading : entryReadings) {
        word.AppendReading(MakeEntryInfoExHandle(reading.headword.c_str(), reading.category, 0,
                                                 GetZeroFeatureVector(), CAttributeSet(),
                                                 reading.translation.c_str(), "", ""));
      }
      // WriteRecord takes no argument and writes what the store holds, so the entry has to be set
      // first.
      store.SetEntry(word);
      file.WriteRecord();
      ASSERT_EQ(file.TakeStatus(), 0);
    }
    file.UnlockFile();
  }

  std::unique_ptr<CCtreeDictTable> Table(int32_t mode, const char* description = "") {
    return std::make_unique<CCtreeDictTable>(kLanguageGerman, kLanguageEnglish, Name("DEGEN"), mode,
                                             description, dm_);
  }

  CDataManager dm_;
};

TEST_F(FlatDictionaryCopyTest, EveryEntryOfAKeyedDictionaryReadsBackFromTheFlatFile) {
  const std::vector<SReadingText> readings = {
      {"Haus", kPosNoun, "house"},
      {"Apfel", kPosNoun, "apple"},
      {"gehen", kPosVerb, "go"},
      {"Stra\xDF"
       "e",
       kPosNoun, "street"},
      {"strasse", kPosVerb, "stroll"},
      {"Zug", kPosNoun, "train"},
  };
  MakeKeyedDictionary(readings, "Deutsch-Englisch");
  auto keyed = Table(kCtreeDictOpen);
  ASSERT_EQ(keyed->TakeStatus(), 0);

  CFlatDictionaryWriter writer(kFlatEntryRecords);
  CRefString message;
  ASSERT_TRUE(CopyTableToFlatWriter(*keyed, writer, message)) << Text(message);
  // Six readings make five entries, as the street and stroll readings both fold to STRASSE.
  EXPECT_EQ(writer.GetEntryCount(), 5u);
  CBlockDyn image;
  ASSERT_TRUE(writer.Build(image));

  CDict700RecordStore store(kLanguageGerman, kLanguageEnglish);
  CFlatDictionaryFile flat(image, "DEGEN.IDD", &store, kFlatEntryRecords);
  EXPECT_EQ(Text(flat.GetDescription()), "Deutsch-Englisch");
  const char* const keys[] = {"APFEL", "GEHEN", "HAUS", "STRASSE", "ZUG"};
  for (uint32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(Text(flat.GetKeyAt(i)), keys[i]);
    CEntryWordHandle fromKeyed;
    ASSERT_TRUE(keyed->FindEntry(keys[i], fromKeyed));
    // ReadEntry answers only success; the decoded entry is left in the store, and the next read
    // replaces it.
    ASSERT_TRUE(flat.ReadEntry(keys[i]));
    EXPECT_EQ(ReadingsOf(store.GetEntryWord()), ReadingsOf(fromKeyed));
  }
}

TEST_F(FlatDictionaryCopyTest, AnEntryTheFlatFileCannotHoldFailsTheCopyByName) {
  // The keyed file keeps the first 40 characters of a longer key; the flat
  // file refuses it.
  MakeKeyedDictionary({{std::string(45, 'l'), kPosNoun, "long"}, {"kurz", kPosAdjective, "short"}},
                      "");
  auto keyed = Table(kCtreeDictOpen);
  ASSERT_EQ(keyed->TakeStatus(), 0);
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  CRefString message;
  EXPECT_FALSE(CopyTableToFlatWriter(*keyed, writer, message));
  // The message counts entries in key order, so KURZ is entry 1 and the long key entry 2, although
  // it was listed first. All 45 letters appear, not just the 40 that the keyed file keeps.
  EXPECT_EQ(Text(message),
            "entry 2 \"" + std::string(45, 'L') + "\": the key is longer than 40 characters");
}

TEST_F(FlatDictionaryCopyTest, AnEmptyKeyedDictionaryMakesAnEmptyFlatFile) {
  MakeKeyedDictionary({}, "");
  auto keyed = Table(kCtreeDictOpen);
  ASSERT_EQ(keyed->TakeStatus(), 0);
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  CRefString message;
  // Having no entries is a success and not an error, so a false answer from the copy always means
  // a real failure.
  ASSERT_TRUE(CopyTableToFlatWriter(*keyed, writer, message)) << Text(message);
  EXPECT_EQ(writer.GetEntryCount(), 0u);
}

}  // namespace flat_dictionary_copy_test
