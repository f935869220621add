/*
 * Checks the three steps that bring a rule text to the scanner: escaping, wrapping in a procedure
 * header, and handing out in chunks.
 */
#include "compiler/syntax/RuleText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/RefStringText.h"

namespace rule_text_test {

CRefString Bytes(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

TEST(RuleTextTest, EscapesTildeAndHighBytesAndUnescapesThemBack) {
  // A byte from 128 up becomes a tilde and its three-digit code, as E9 becomes ~233. The tilde
  // itself turns into ~126, or a written ~233 could not be told from an escape.
  const std::pair<std::string, std::string> cases[] = {
      {"abc~", "abc~126"},       {"caf\xE9", "caf~233"}, {"\xFF\x80", "~255~128"},
      {"plain text", "plain text"}, {"", ""},
  };
  for (const auto& [plain, escaped] : cases) {
    EXPECT_EQ(Text(EscapeRuleText(Bytes(plain))), escaped);
    EXPECT_EQ(Text(UnescapeRuleText(Bytes(escaped))), plain);
  }
  std::string all;
  // Starts at 1, because a code of 0 does not survive unescaping.
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Text(UnescapeRuleText(EscapeRuleText(Bytes(all)))), all);
  // A tilde without three digits stays; a code of 0 is dropped.
  EXPECT_EQ(Text(UnescapeRuleText("~12 ~x ~000~256a")), "~12 ~x a");
}

TEST(RuleTextTest, WrapsTheTextWithTheKindsHeaderWord) {
  EXPECT_EQ(Text(WrapRuleText(11, "x")), "Procedure XXXYYYZZZ()\n    {\nx\n}\n");
  const std::pair<int32_t, const char*> words[] = {
      {10, "Procedure"},   {12, "DepthTraverse"}, {13, "RightReduce"}, {14, "TopTraverse"},
      {15, "VERBFRAME"},   {16, "REDUCESETXXX"},  {0, "Procedure"},
  };
  for (const auto& [kind, word] : words) EXPECT_STREQ(GetRuleKindWord(kind), word);
}

TEST(RuleTextTest, TheFeedHandsOutAtMostTheAskedCountUntilEmpty) {
  SetRuleSourceText(CRefString::FromFill('x', 300));
  char buffer[128];
  uint32_t counts[4] = {};
  // The reference stores each count in the array. 300 characters give 128, 128 and 44, then 0.
  for (uint32_t& count : counts) ReadRuleSourceChunk(buffer, count, 128);
  EXPECT_EQ(counts[0], 128u);
  EXPECT_EQ(counts[1], 128u);
  EXPECT_EQ(counts[2], 44u);
  EXPECT_EQ(counts[3], 0u);
  SetRuleSourceText(CRefString());
}

}  // namespace rule_text_test
