/*
 * Checks the token class names in both directions and the number of entries the keywords make in a
 * symbol table.
 */
#include "model/rules/TokenClasses.h"

#include <gtest/gtest.h>

#include <string>

#include "model/rules/RuleSymbolTable.h"

namespace token_classes_test {

TEST(TokenClassesTest, NamesEveryClassFrom258To355) {
  const std::pair<int32_t, const char*> cases[] = {
      {kTokComma, "TokComma"},       {kTokPartOfSpeech, "TokPartOfSpeech"},
      {kTokConstant, "TokConstant"}, {kTokIdentifier, "TokIdentifier"},
      {kTokArrow, "TokArrow"},       {kTokScanError, "TokScanError"},
      {kTokOr, "TokOr"},             {kTokEndOfInput, "TokEnd"},
  };
  for (const auto& [tokenClass, name] : cases) {
    EXPECT_STREQ(GetTokenClassName(tokenClass), name);
    EXPECT_EQ(FindTokenClass(name), tokenClass);
  }
  EXPECT_EQ(kTokComma, 258);
  EXPECT_EQ(kTokOr, 355);
  // 355 - 258 + 1 = 98, with both ends included.
  EXPECT_EQ(kTokenClassCount, 98);
  // The numbers just outside the range give a null pointer and not an empty name.
  EXPECT_EQ(GetTokenClassName(257), nullptr);
  EXPECT_EQ(GetTokenClassName(356), nullptr);
  EXPECT_EQ(FindTokenClass("TokNothing"), -1);
  for (int32_t c = kFirstTokenClass; c <= kLastTokenClass; ++c) {
    // The way back to the same number also proves that no two classes share a name.
    EXPECT_EQ(FindTokenClass(GetTokenClassName(c)), c);
  }
}

TEST(TokenClassesTest, KeywordRegistrationMakesTheCountedRegistrations) {
  // A table of its own, so the count starts without names entered by other tests.
  CRuleSymbolTable table;
  const SKeywordRegistrations made = table.AddKeywords();
  EXPECT_EQ(made.frame, 14u);
  EXPECT_EQ(made.partOfSpeech, 42u);
  EXPECT_EQ(made.rest, 478u);
  // Without a text table every part-of-speech name reads "***", one entry
  // beside the 491 distinct keywords.
  EXPECT_EQ(table.GetEntryCount(), 492u);
  // 14 + 478 = 492 registrations give 491 distinct keywords, so a repeated name adds no entry.
  int32_t tokenClass = 0;
  CParseValue value;
  ASSERT_TRUE(table.Find("Question", tokenClass, value));
  EXPECT_EQ(tokenClass, kTokAttributeName);
  EXPECT_EQ(value.GetInteger(), 18);
  ASSERT_TRUE(table.Find("RefAttr", tokenClass, value));
  EXPECT_EQ(tokenClass, kTokRefAttr);
}

}  // namespace token_classes_test
