/*
 * Cuts marked-up text into tokens and checks the kind and exact text of each. The lexer pulls
 * characters from a source, in memory or a file, and Next returns 0 for plain text, 1 to 6 for
 * elements by category, 7 for a whole style definition and -1 at the end. Since -1 also stands for
 * a failure, GetStatus has to be read afterwards to tell the two apart. Long input is bounded:
 * plain text is split, while oversized markup is refused.
 */
#include "documents/mdf/MdfLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "documents/mdf/MdfStatus.h"
#include "support/FileLayerTest.h"
#include "support/RecordingMessageHook.h"

namespace mdf_lexer_test {

using Tokens = std::vector<std::pair<int32_t, std::string>>;

// The closing -1 token is stored too, so expected lists end with it. The limit keeps a lexer that
// never reports an end from hanging the test.
Tokens Lex(CMdfMarkupLexer& lexer, int limit = 100000) {
  Tokens tokens;
  for (int i = 0; i < limit; ++i) {
    const int32_t kind = lexer.Next();
    tokens.emplace_back(kind, lexer.TokenText());
    if (kind < 0) break;
  }
  return tokens;
}

Tokens Lex(const std::string& text, int32_t* status = nullptr) {
  CMdfMemorySource source(text);
  CMdfMarkupLexer lexer(&source);
  Tokens tokens = Lex(lexer);
  if (status != nullptr) *status = lexer.GetStatus();
  return tokens;
}

TEST(MdfLexerTest, TokenKinds) {
  // Neighbouring c elements join into one token, and so do x elements, until another category or
  // text begins. Elements of d, p and e stand alone, except that de opens a definition running
  // through its df. A run of s elements closes after sZ, so <sa1><sZ1><sb1> gives two tokens.
  struct Case {
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"Hi <pa1n0000>there", {{0, "Hi "}, {3, "<pa1n0000>"}, {0, "there"}, {-1, ""}}},
      {"<cb1l1><ci1l0>text", {{6, "<cb1l1><ci1l0>"}, {0, "text"}, {-1, ""}}},
      {"<pa1n0000><pb1l1>", {{3, "<pa1n0000>"}, {3, "<pb1l1>"}, {-1, ""}}},
      {"<cb1l1><pb1l1>", {{6, "<cb1l1>"}, {3, "<pb1l1>"}, {-1, ""}}},
      {"<pb1l1><pa1n0000>", {{3, "<pb1l1>"}, {3, "<pa1n0000>"}, {-1, ""}}},
      {"<da0s\"x\"><dh0n0001>", {{1, "<da0s\"x\">"}, {1, "<dh0n0001>"}, {-1, ""}}},
      {"<eq1><er1>", {{4, "<eq1>"}, {4, "<er1>"}, {-1, ""}}},
      {"<sa1><sZ1><sb1>", {{2, "<sa1><sZ1>"}, {2, "<sb1>"}, {-1, ""}}},
      {"<xa1><xb0>", {{5, "<xa1><xb0>"}, {-1, ""}}},
      {"<de0n0003><cb1l1><ci1l0><df0>x",
       {{7, "<de0n0003><cb1l1><ci1l0><df0>"}, {0, "x"}, {-1, ""}}},
      {"<dh0><de0n0001><pb1><df0>", {{1, "<dh0>"}, {7, "<de0n0001><pb1><df0>"}, {-1, ""}}},
      // Inside a style definition a pa element ends nothing: the definition runs to its df.
      {"<de0n0001><pa1n0000><sZ1><df0>", {{7, "<de0n0001><pa1n0000><sZ1><df0>"}, {-1, ""}}},
      {"", {{-1, ""}}},
  };
  for (const Case& c : cases) {
    int32_t status = -1;
    EXPECT_EQ(Lex(c.text, &status), c.tokens) << c.text;
    EXPECT_EQ(status, 0) << c.text;
  }
}

TEST(MdfLexerTest, MalformedMarkupEndsWithStatus) {
  // Text before the fault is still delivered, as with ok in the second case. A group is not: in
  // <cb1l1>< the complete first element is lost with the broken one, and the only token is -1.
  struct Case {
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"<cb2l1>", {{-1, "<cb"}}},
      {"ok<cb1l1", {{0, "ok"}, {-1, "<cb1l1"}}},
      {"<c", {{-1, "<c"}}},
      {"<de0n0001><df0n0001>", {{-1, "<de0n0001><df0"}}},
      {"<de0n0001><cb1>", {{-1, "<de0n0001><cb1>"}}},
      {"<cb1l1><", {{-1, "<cb1l1>"}}},
  };
  for (const Case& c : cases) {
    int32_t status = 0;
    Tokens tokens = Lex(c.text, &status);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().first, -1) << c.text;
    EXPECT_EQ(tokens.size(), c.tokens.size()) << c.text;
    EXPECT_EQ(status, kMdfStatusMalformed) << c.text;
  }
}

TEST(MdfLexerTest, UnterminatedStyleReportsAndStops) {
  // The recorder has to exist before the lexing starts, or the message would be reported with
  // nobody listening.
  CRecordingMessageHook hook;
  int32_t status = 0;
  Tokens tokens = Lex("<de0n0003>Body text", &status);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].first, -1);
  EXPECT_EQ(status, kMdfStatusMalformed);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0], "begin style not terminated with an end style");
}

TEST(MdfLexerTest, BackUpReadsTheSameTokenAgain) {
  CMdfMemorySource source("<cb1l1><ci1l0>tail");
  CMdfMarkupLexer lexer(&source);
  EXPECT_EQ(lexer.Next(), 6);
  lexer.BackUp(1);
  lexer.BackUp(1);  // a second back-up without a token between does nothing
  EXPECT_EQ(lexer.Next(), 6);
  EXPECT_EQ(lexer.TokenText(), "<cb1l1><ci1l0>");
  EXPECT_EQ(lexer.Next(), 0);
  // Unlike BackUp, which returns one token, this goes to the start of the source, so the group
  // comes again after the tail was read.
  lexer.Rewind();
  EXPECT_EQ(lexer.Next(), 6);
}

TEST(MdfLexerTest, LongTextIsCutIntoBoundedTokens) {
  const std::string body(1024 * 1024, 'a');
  CMdfMemorySource source(body + "<pa1n0000>");
  CMdfMarkupLexer lexer(&source);
  size_t total = 0;
  int32_t kind;
  // Pieces of one long text arrive as consecutive tokens of kind 0, so a caller must join them.
  // The loop leaves on the first other kind, which should be the pa element, and the lengths must
  // add up to the whole body.
  while ((kind = lexer.Next()) == 0) {
    EXPECT_LE(lexer.TokenText().size(), kMdfMaxTextToken);
    total += lexer.TokenText().size();
  }
  EXPECT_EQ(total, body.size());
  EXPECT_EQ(kind, 3);
}

TEST(MdfLexerTest, OversizedMarkupIsRefused) {
  // A style definition that never closes, and a group past the bound.
  std::string style = "<de0n0001>";
  std::string group;
  // One element is 7 bytes. The division drops at most 6 bytes and the two extra elements add 14,
  // so the text passes the bound by at least 8 whatever its value.
  for (uint32_t i = 0; i < kMdfMaxMarkupToken / 7 + 2; ++i) {
    style += "<cb1l1>";
    group += "<cb1l1>";
  }
  for (const std::string& text : {style, group}) {
    int32_t status = 0;
    Tokens tokens = Lex(text, &status);
    EXPECT_EQ(tokens.back().first, -1);
    EXPECT_EQ(status, kMdfStatusOutOfRoom);
  }
  // Large but within the bound: 40,000 elements stay one group.
  std::string fits;
  for (int i = 0; i < 40000; ++i) fits += "<cb1l1>";
  Tokens tokens = Lex(fits + "x");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].first, 6);
  // 40000 elements of 7 bytes each.
  EXPECT_EQ(tokens[0].second.size(), 280000u);
}

TEST(MdfLexerTest, BigBytesValueIsOneToken) {
  const std::string element = "<eb1bPREFIX00" + std::string(70000, 'x') + ">";
  Tokens tokens = Lex(element + "after");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0], std::make_pair(4, element));
}

class MdfFileSourceTest : public CFileLayerTest {};

TEST_F(MdfFileSourceTest, LexesAFileAndBacksUp) {
  ASSERT_TRUE(scratch_.WriteFile("in.mdf", "One\r\n<pa1n0000>Two"));
  CMdfFileSource source(Name("in.mdf"));
  ASSERT_EQ(source.GetStatus(), 0);
  // 3 letters, 2 bytes of line end, 10 of element and 3 letters. The carriage return counts, so
  // the file must be read without line end translation.
  EXPECT_EQ(source.GetSize(), 18);
  CMdfMarkupLexer lexer(&source);
  Tokens tokens = Lex(lexer);
  Tokens expected = {{0, "One\r\n"}, {3, "<pa1n0000>"}, {0, "Two"}, {-1, ""}};
  EXPECT_EQ(tokens, expected);
  EXPECT_EQ(lexer.GetStatus(), 0);
}

TEST_F(MdfFileSourceTest, MissingFileGivesStatus) {
  CMdfFileSource source(Name("missing.mdf"));
  EXPECT_EQ(source.GetStatus(), kMdfStatusNoSource);
  EXPECT_EQ(source.Next(), -1);
  CMdfMarkupLexer lexer(&source);
  // The lexer takes over the status of its source on construction, so the failure shows before the
  // first Next.
  EXPECT_EQ(lexer.GetStatus(), kMdfStatusNoSource);
  EXPECT_EQ(lexer.Next(), -1);
}

}  // namespace mdf_lexer_test
