// The compiled-procedure cache as frames use it: one fetch for many frames,
// a fresh fetch after a write to the rule base, and directions that keep
// their entries apart and go stale independently.
#include "interpreter/machine/ProcedureCache.h"

#include <gtest/gtest.h>

#include "support/MachineFixtures.h"

namespace procedure_cache_test {

using namespace machine_fixtures;

CBlockDyn Returning(const char* name) {
  CAssembler code(kProcedurePlain, name);
  code.Return();
  return code.Build();
}

// Builds a frame of `name` the way a run does and answers its status.
int32_t Open(CImageRuleBase& rules, CCompiledProcedureCache& cache, const char* name) {
  CSecondProcedureCache second;
  const CRuleFrame frame(&rules, name, nullptr, MakeTree({"a"}), &cache, &second);
  return frame.GetStatus();
}

TEST(ProcedureCacheTest, TwoFramesOfOneProcedureFetchItOnce) {
  CImageRuleBase rules;
  rules.Put("main", Returning("main"));
  CCompiledProcedureCache cache;
  EXPECT_EQ(Open(rules, cache, "main"), 0);
  EXPECT_EQ(Open(rules, cache, "main"), 0);
  EXPECT_EQ(rules.Fetches("main"), 1);
  EXPECT_EQ(cache.GetCount(), 1u);
  EXPECT_TRUE(cache.Contains("main", kLanguageEnglish, kLanguageSpanish));
  EXPECT_EQ(Text(CCompiledProcedureCache::MakeKey("main", kLanguageEnglish, kLanguageSpanish)),
            "mainES");
}

TEST(ProcedureCacheTest, WriteToTheRuleBaseMakesTheNextFrameFetchAgain) {
  CImageRuleBase rules;
  rules.Put("main", Returning("main"));
  CCompiledProcedureCache cache;
  EXPECT_EQ(Open(rules, cache, "main"), 0);
  rules.Write();
  EXPECT_EQ(Open(rules, cache, "main"), 0);
  EXPECT_EQ(rules.Fetches("main"), 2);
  EXPECT_EQ(cache.GetStamp(kLanguageEnglish, kLanguageSpanish), 1u);
  // An equal count keeps the entries.
  cache.ClearIfStale(kLanguageEnglish, kLanguageSpanish, 1);
  EXPECT_EQ(cache.GetCount(), 1u);
  EXPECT_EQ(Open(rules, cache, "main"), 0);
  EXPECT_EQ(rules.Fetches("main"), 2);
}

// The two rule bases of a pair count their writes independently: neither
// direction's count may clear the other's entries.
TEST(ProcedureCacheTest, EachDirectionGoesStaleOnItsOwnRuleBase) {
  CImageRuleBase forward(kLanguageEnglish, kLanguageSpanish);
  CImageRuleBase backward(kLanguageSpanish, kLanguageEnglish);
  forward.Put("main", Returning("main"));
  backward.Put("main", Returning("main"));
  for (int i = 0; i < 3; ++i) forward.Write();
  CCompiledProcedureCache cache;
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Open(forward, cache, "main"), 0);
    EXPECT_EQ(Open(backward, cache, "main"), 0);
  }
  EXPECT_EQ(forward.Fetches("main"), 1);
  EXPECT_EQ(backward.Fetches("main"), 1);
  EXPECT_EQ(cache.GetCount(), 2u);
  backward.Write();
  EXPECT_EQ(Open(forward, cache, "main"), 0);
  EXPECT_EQ(Open(backward, cache, "main"), 0);
  EXPECT_EQ(forward.Fetches("main"), 1);
  EXPECT_EQ(backward.Fetches("main"), 2);
  EXPECT_EQ(cache.GetCount(), 2u);
}

TEST(ProcedureCacheTest, AbsentKeyGivesAnEmptyReference) {
  CCompiledProcedureCache cache;
  EXPECT_FALSE(cache.Contains("main", kLanguageEnglish, kLanguageSpanish));
  EXPECT_TRUE(cache.Get("main", kLanguageEnglish, kLanguageSpanish).IsEmpty());
}

// The cache's share and a frame's share are counted apart: clearing the
// cache leaves a running frame its code.
TEST(ProcedureCacheTest, ClearingLeavesAFrameItsCode) {
  CImageRuleBase rules;
  rules.Put("main", Returning("main"));
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  const CRuleFrame frame(&rules, "main", nullptr, MakeTree({"a"}), &cache, &second);
  ASSERT_NE(frame.GetCode(), nullptr);
  EXPECT_EQ(frame.GetCode()->GetUseCount(), 2);
  cache.Clear();
  EXPECT_EQ(frame.GetCode()->GetUseCount(), 1);
  EXPECT_EQ(frame.GetKind(), kProcedurePlain);
}

}  // namespace procedure_cache_test
