// The token cache's slots: made at the first store, grown once when a new
// token would evict an entry, and evicting the least recently used token
// after that.
#include "analysis/analyser/TokenCache.h"

#include <gtest/gtest.h>

#include <string>

#include "AnalysisFixtures.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace token_cache_test {

CTransWordArray WordsOf(const std::string& token) {
  CTransWord word;
  const CRefString text(token.c_str());
  word.SetSinglePair(text, kPosNoun, 0, text, kLanguageEnglish, kLanguageGerman);
  CTransWordArray words;
  EXPECT_TRUE(words.Add(word));
  return words;
}

// The described word the cache answers for the token, "-" on a miss.
std::string Cached(CTokenCache& cache, const std::string& token) {
  CTransWordArray words;
  const CTokenCache::EFound found = cache.Find(CRefString(token.c_str()), 1, words, nullptr);
  if (found != CTokenCache::EFound::kHit) return "-";
  if (words.GetCount() != 1) return "?";
  return DescribeWord(words.GetAt(0), SWordDescription{});
}

void Insert(CTokenCache& cache, const std::string& token) {
  ASSERT_TRUE(cache.Insert(CRefString(token.c_str()), 1, WordsOf(token), nullptr)) << token;
}

TEST(TokenCacheTest, FullSlotsGrowOnceBeforeATokenIsEvicted) {
  CTokenCache cache(2, 4);
  EXPECT_EQ(cache.GetCapacity(), 0u);
  Insert(cache, "one");
  Insert(cache, "two");
  EXPECT_EQ(cache.GetCapacity(), 2u);
  Insert(cache, "three");
  Insert(cache, "four");
  EXPECT_EQ(cache.GetCapacity(), 4u);
  EXPECT_EQ(cache.GetCount(), 4u);
  const std::string one = Cached(cache, "one");
  EXPECT_NE(one, "-");
  EXPECT_EQ(one, DescribeWord(WordsOf("one").GetAt(0), SWordDescription{}));
  for (const char* token : {"two", "three", "four"}) EXPECT_NE(Cached(cache, token), "-") << token;
  // Grown once: the next token evicts "one", the least recently used.
  Insert(cache, "five");
  EXPECT_EQ(cache.GetCapacity(), 4u);
  EXPECT_EQ(cache.GetCount(), 4u);
  EXPECT_EQ(Cached(cache, "one"), "-");
  for (const char* token : {"two", "three", "four", "five"}) {
    EXPECT_NE(Cached(cache, token), "-") << token;
  }
}

// A token keeps one entry, which answers only the flag it was stored
// with; storing the token under another flag replaces it.
TEST(TokenCacheTest, AnEntryAnswersOnlyTheFlagItWasStoredWith) {
  CTokenCache cache(4, 4);
  ASSERT_TRUE(cache.Insert(CRefString("one"), 1, WordsOf("one"), nullptr));
  CTransWordArray words;
  EXPECT_EQ(cache.Find(CRefString("one"), 0, words, nullptr), CTokenCache::EFound::kMiss);
  EXPECT_EQ(cache.Find(CRefString("one"), 2, words, nullptr), CTokenCache::EFound::kMiss);
  EXPECT_EQ(Cached(cache, "one"), DescribeWord(WordsOf("one").GetAt(0), SWordDescription{}));
  ASSERT_TRUE(cache.Insert(CRefString("one"), 0, WordsOf("uno"), nullptr));
  EXPECT_EQ(cache.GetCount(), 1u);
  EXPECT_EQ(Cached(cache, "one"), "-");
  ASSERT_EQ(cache.Find(CRefString("one"), 0, words, nullptr), CTokenCache::EFound::kHit);
  ASSERT_EQ(words.GetCount(), 1u);
  EXPECT_EQ(DescribeWord(words.GetAt(0), SWordDescription{}),
            DescribeWord(WordsOf("uno").GetAt(0), SWordDescription{}));
}

TEST(TokenCacheTest, ClearingKeepsTheGrownSlots) {
  CTokenCache cache(1, 3);
  for (const char* token : {"a", "b", "c"}) Insert(cache, token);
  cache.Clear();
  EXPECT_EQ(cache.GetCount(), 0u);
  EXPECT_EQ(cache.GetCapacity(), 3u);
  EXPECT_EQ(Cached(cache, "a"), "-");
  for (const char* token : {"d", "e", "f"}) Insert(cache, token);
  for (const char* token : {"d", "e", "f"}) EXPECT_NE(Cached(cache, token), "-") << token;
}

TEST(TokenCacheTest, WithoutRoomToGrowTheLeastRecentlyUsedTokenGoes) {
  CTokenCache cache(2, 2);
  Insert(cache, "one");
  Insert(cache, "two");
  EXPECT_NE(Cached(cache, "one"), "-");
  Insert(cache, "three");
  EXPECT_EQ(cache.GetCapacity(), 2u);
  EXPECT_EQ(Cached(cache, "two"), "-");
  EXPECT_NE(Cached(cache, "one"), "-");
  EXPECT_NE(Cached(cache, "three"), "-");
}

}  // namespace token_cache_test
