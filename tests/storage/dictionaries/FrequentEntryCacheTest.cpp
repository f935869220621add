#include "storage/dictionaries/FrequentEntryCache.h"

#include <gtest/gtest.h>

#include <string>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "storage/records/DictRecordStore.h"
#include "support/RefStringText.h"

namespace frequent_entry_cache_test {

CEntryWordHandle Entry(const char* text) {
  CDictRecordStore maker(kLanguageGerman, kLanguageEnglish);
  CEntryWordHandle word;
  maker.GetEntry(word);
  // Any readings the store supplied go first, so that the text appended next is reading 0, the one
  // Found reads.
  word.ClearReadings();
  word.AppendReading(MakeEntryInfoExHandle(text, kPosNoun, 0, GetZeroFeatureVector(),
                                           CAttributeSet(), "", "", ""));
  return word;
}

std::string Found(const CFrequentEntryCache& cache, const char* key) {
  CEntryWordHandle entry;
  if (!cache.Find(key, entry)) return "<none>";
  return Text(entry.GetReadingEntryText(0));
}

TEST(FrequentEntryCacheTest, EntriesAreFoundByTheirExactKeyAndShared) {
  CFrequentEntryCache cache;
  EXPECT_EQ(Found(cache, "HAUS"), "<none>");
  const CEntryWordHandle haus = Entry("Haus");
  ASSERT_TRUE(cache.Add("HAUS", haus));
  ASSERT_TRUE(cache.Add("ZUG", Entry("Zug")));
  EXPECT_EQ(cache.GetCount(), 2u);
  CEntryWordHandle entry;
  ASSERT_TRUE(cache.Find("HAUS", entry));
  // Equal bodies show that the cache hands out the same entry that was added, not a copy of it.
  EXPECT_EQ(entry.GetBody(), haus.GetBody());
  EXPECT_EQ(Found(cache, "haus"), "<none>") << "keys compare exactly";
  // A key cached already keeps its entry.
  ASSERT_TRUE(cache.Add("HAUS", Entry("Hausboot")));
  EXPECT_EQ(Found(cache, "HAUS"), "Haus");
  EXPECT_EQ(cache.GetCount(), 2u);
}

TEST(FrequentEntryCacheTest, AForgottenKeyIsGoneAndTheOthersStay) {
  CFrequentEntryCache cache;
  for (const char* text : {"Apfel", "Baum", "Haus", "Zug"}) {
    ASSERT_TRUE(cache.Add(CRefString(text).GetUpper(), Entry(text)));
  }
  // This entry is built apart from the one cached under BAUM, so adding it later does not depend
  // on the forgotten one.
  const CEntryWordHandle baum = Entry("Baum");
  cache.Forget("BAUM");
  // Forgetting a key that was never added changes nothing: four entries less BAUM leave three.
  cache.Forget("NICHTDA");
  EXPECT_EQ(cache.GetCount(), 3u);
  EXPECT_FALSE(cache.Contains("BAUM"));
  EXPECT_EQ(Found(cache, "BAUM"), "<none>");
  EXPECT_EQ(Found(cache, "APFEL"), "Apfel");
  EXPECT_EQ(Found(cache, "HAUS"), "Haus");
  EXPECT_EQ(Found(cache, "ZUG"), "Zug");
  // The key may be cached again, with the entry as it is now.
  ASSERT_TRUE(cache.Add("BAUM", baum));
  EXPECT_EQ(Found(cache, "BAUM"), "Baum");
  cache.Clear();
  EXPECT_EQ(cache.GetCount(), 0u);
  EXPECT_EQ(Found(cache, "ZUG"), "<none>");
}

}  // namespace frequent_entry_cache_test
