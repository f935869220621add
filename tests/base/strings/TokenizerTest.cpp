/*
 * Checks two ways of cutting text at delimiter characters. CStringPair looks a field up by number
 * and treats a run of delimiters as one gap, while CTokenizer walks forward from a stored position
 * and also yields empty tokens. Assign loads text and delimiters and sets the position to 0;
 * NextToken is then called until it answers false.
 */
#include "base/strings/Tokenizer.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> AllTokens(const char* text, const char* delimiters) {
  CTokenizer tokenizer;
  tokenizer.Assign(text, delimiters);
  std::vector<std::string> tokens;
  CRefString token;
  while (tokenizer.NextToken(token)) {
    tokens.push_back(Text(token));
    if (tokens.size() > 10000) break;  // a runaway position would loop for ever
  }
  // The call that answers false must also clear the token, which until then held the last one
  // found.
  EXPECT_TRUE(token.IsEmpty());
  return tokens;
}

// Fields count from 1. In " a,,b c" the leading space is skipped and the two commas are one gap,
// so field 2 is b; zero, negative and too large numbers find nothing.
TEST(StringPairTest, GetFieldPicksMaximalRunsBetweenDelimiters) {
  struct Case {
    const char* text;
    const char* delimiters;
    int32_t n;
    const char* expected;
  };
  const Case cases[] = {
      {" a,,b c", " ,", 1, "a"},
      {" a,,b c", " ,", 2, "b"},
      {" a,,b c", " ,", 3, "c"},
      {" a,,b c", " ,", 4, ""},
      {" a,,b c", " ,", 0, ""},
      {" a,,b c", " ,", -1, ""},
      {"word", " ", 1, "word"},
      {"word", "", 1, "word"},
      {"  ", " ", 1, ""},
      {"", " ", 1, ""},
      {"alpha beta  ", " ", 2, "beta"},
  };
  for (const Case& c : cases) {
    const CStringPair pair(c.text, c.delimiters);
    // The old value shows that a failed lookup empties the field instead of leaving it alone.
    CRefString field = "stale";
    EXPECT_EQ(pair.GetField(field, c.n), *c.expected != '\0')
        << '"' << c.text << "\" field " << c.n;
    EXPECT_EQ(Text(field), c.expected) << '"' << c.text << "\" field " << c.n;
  }
}

TEST(StringPairTest, AssignCopiesBothStrings) {
  CStringPair pair("text", "info");
  CStringPair other;
  other.Assign(pair);
  EXPECT_EQ(Text(other.GetFirst()), "text");
  EXPECT_EQ(Text(other.GetSecond()), "info");
  EXPECT_EQ(other.GetFirst().GetBody(), pair.GetFirst().GetBody());
  pair.Assign(pair);
  EXPECT_EQ(Text(pair.GetFirst()), "text");
  EXPECT_EQ(Text(pair.GetSecond()), "info");
}

// A delimiter ends the token before it but opens none at the end of the text: "a," gives one token
// and "," a single empty one.
TEST(TokenizerTest, NextTokenCutsAtEveryDelimiter) {
  struct Case {
    const char* text;
    const char* delimiters;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a,,b", ",", {"a", "", "b"}},
      {"", ",", {}},
      {"abc", ",", {"abc"}},
      {",a", ",", {"", "a"}},
      {"a,", ",", {"a"}},
      {",", ",", {""}},
      {"a;b,c", ";,", {"a", "b", "c"}},
      {"ES,EF", "", {"ES,EF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllTokens(c.text, c.delimiters), c.expected) << c.text;
}

TEST(TokenizerTest, LongTextIsWalkedToItsEnd) {
  // 60 tokens of four letters, each followed by a comma, make 300
  // characters; one more token lies past them.
  std::string text;
  for (int i = 0; i < 60; ++i) text += std::string(1, static_cast<char>('a' + i % 26)) + "xyz,";
  ASSERT_EQ(text.size(), 300u);
  text += "last";
  const std::vector<std::string> tokens = AllTokens(text.c_str(), ",");
  ASSERT_EQ(tokens.size(), 61u);
  EXPECT_EQ(tokens[0], "axyz");
  // 59 % 26 is 7, so the token at index 59 starts with h.
  EXPECT_EQ(tokens[59], "hxyz");
  EXPECT_EQ(tokens[60], "last");
}

TEST(TokenizerTest, LongTokenWithoutDelimitersComesOutWhole) {
  const std::string text(300, 'w');
  EXPECT_EQ(AllTokens(text.c_str(), ","), (std::vector<std::string>{text}));
}

// NextToken steps over the delimiter that ended the token, so the position moves 0, 1, 3, 4: on
// the comma, on x, on y and at the end. A blank is the answer where no delimiter stands.
TEST(TokenizerTest, GetDelimiterNamesTheDelimiterAtThePosition) {
  CTokenizer tokenizer;
  tokenizer.Assign(",x;y", ",;");
  EXPECT_EQ(tokenizer.GetDelimiter(), ',');
  CRefString token;
  ASSERT_TRUE(tokenizer.NextToken(token));
  EXPECT_EQ(Text(token), "");
  EXPECT_EQ(tokenizer.GetDelimiter(), ' ');  // 'x' is no delimiter
  ASSERT_TRUE(tokenizer.NextToken(token));
  EXPECT_EQ(Text(token), "x");
  EXPECT_EQ(tokenizer.GetDelimiter(), ' ');
  ASSERT_TRUE(tokenizer.NextToken(token));
  EXPECT_EQ(Text(token), "y");
  EXPECT_EQ(tokenizer.GetDelimiter(), ' ');  // at the end
  EXPECT_FALSE(tokenizer.NextToken(token));
}

// The walk is taken to its end first, so position 0 proves the restart.
TEST(TokenizerTest, AssignStartsOver) {
  CTokenizer tokenizer("a,b", ",");
  CRefString token;
  ASSERT_TRUE(tokenizer.NextToken(token));
  ASSERT_TRUE(tokenizer.NextToken(token));
  ASSERT_FALSE(tokenizer.NextToken(token));
  tokenizer.Assign("c d", " ");
  EXPECT_EQ(tokenizer.GetPosition(), 0u);
  ASSERT_TRUE(tokenizer.NextToken(token));
  EXPECT_EQ(Text(token), "c");
}

}  // namespace
