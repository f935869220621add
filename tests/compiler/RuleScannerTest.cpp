/*
 * Scans raw texts, neither wrapped nor escaped beforehand, and compares the tokens, the
 * stray-character messages, the line count and the error text. ScanToText does the work for nearly
 * all cases: it sets the source, resets the scanner, clears the error text, and joins the tokens
 * into one string until the end token comes. Several tests put a varying number of blanks in front
 * of a text, which moves the places where the scanner's input chunks end. The limits are tried on
 * both sides: 127 characters pass and 128 overflow.
 */
#include "compiler/syntax/RuleScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuleSyntaxHelpers.h"
#include "support/RecordingMessageHook.h"

namespace rule_scanner_test {

// The message goes on with the first 128 characters of the refused token.
const std::string kOverflowText =
    "pclex input buffer overflowed: more than 127 characters in one string, name or number: ";

struct SScanCase {
  // A std::string and not a char pointer, because some cases hold a zero byte and need an explicit
  // length.
  std::string text;
  std::string tokens;
  size_t strayMessages;
};

TEST(RuleScannerTest, TakesTheLongestMatchAndReportsStrayCharacters) {
  // The longest operator wins: a==>b holds one arrow and not == and >, while <= is no operator and
  // falls into two tokens. A character that starts no token costs one message, so the row of ten
  // signs gives 10. A zero byte inside quotes breaks the string, and both quotes and the zero byte
  // are stray, which makes 3. The literal before "b" is split because C++ would otherwise read the
  // b as a further hex digit.
  const SScanCase cases[] = {
      {"a==>b", "Identifier=a Arrow Identifier=b", 0},
      {"x<=y", "Identifier=x Less Assign Identifier=y", 0},
      {"!==", "NotEqual Assign", 0},
      {"! = == ==> !=", "Not Assign Equal Arrow NotEqual", 0},
      {"-5", "Constant=5", 1},
      {"_a", "Identifier=a", 1},
      {"a_b1", "Identifier=a_b1", 0},
      {"&x", "Identifier=x", 1},
      {"|x", "Identifier=x", 1},
      {"&&||", "And Or", 0},
      {"12ab", "Constant=12 Identifier=ab", 0},
      {"(),;:+{}[]\\./<>", "LeftParen RightParen Comma Semicolon Colon Plus LeftBrace RightBrace "
                           "LeftBracket RightBracket Backslash Dot Slash Less Greater", 0},
      {"#$%'*?@^`~", "", 10},
      // A string with a line break: the opening and the closing quote are
      // stray, the text between is scanned as tokens.
      {"\"ab\ncd\"", "Identifier=ab Identifier=cd", 2},
      {"\"ab\\x\"", "Identifier=ab Backslash Identifier=x", 2},
      {"\"a\\\"b\"", "String=a\\\"b", 0},
      {"\"a\\\\\"", "String=a\\\\", 0},
      {"\"\"", "String=", 0},
      {"\"caf~233\"", "String=caf\xE9", 0},
      {"\"~126~12\"", "String=~~12", 0},
      {"// note\nx", "Identifier=x", 0},
      {"/* a\n*b */x", "Identifier=x", 0},
      {"/* **/x", "Identifier=x", 0},
      {"/* never closed\n x", "", 0},
      {"*/", "Slash", 1},
      {"/", "Slash", 0},
      {"//", "Slash Slash", 0},
      {"// note", "Slash Slash Identifier=note", 0},
      {"TNS_Present", "Constant=1000", 0},
      {"if If", "If Identifier=If", 0},
      {"Question", "AttributeName", 0},
      {"~233", "Constant=233", 1},
      {"2147483647", "Constant=2147483647", 0},
      {std::string("a\0b", 3), "Identifier=a Identifier=b", 1},
      {"a\x80\xFF" "b", "Identifier=a Identifier=b", 2},
      {"\"a\xE9\"", "String=a\xE9", 0},
      {std::string("\"a\0\"", 4), "Identifier=a", 3},
  };
  for (const SScanCase& c : cases) {
    // A new hook for each case, so the messages of one are not counted in the next.
    CRecordingMessageHook hook;
    EXPECT_EQ(ScanToText(c.text), c.tokens) << c.text;
    // Builds a list of strayMessages equal texts, which checks the number and the wording at once.
    EXPECT_EQ(hook.Messages(), std::vector<std::string>(c.strayMessages, "Error in lex\n")) << c.text;
  }
}

TEST(RuleScannerTest, CountsEveryLineBreak) {
  // A break counts once wherever it stands: between tokens, in a comment, closed or not, or in a
  // string that it breaks apart. A carriage return adds nothing.
  const std::pair<std::string, int32_t> cases[] = {
      {"a\nb\n", 2},           {"// note\n", 1},         {"/* a\n*b */x", 1},
      {"\"ab\ncd\"\n", 2},     {"a\r\n\r\nb", 2},        {"/*\n\n\n", 3},
  };
  for (const auto& [text, lines] : cases) {
    CRecordingMessageHook hook;
    int32_t counted = -1;
    ScanToText(text, &counted);
    EXPECT_EQ(counted, lines) << text;
  }
}

TEST(RuleScannerTest, AnswersZeroForEverAfterTheEnd) {
  SetRuleSourceText("a");
  ResetRuleScanner();
  EXPECT_EQ(ScanRuleToken(), kTokIdentifier);
  // Calls the scanner directly, because ScanToText stops at the first end token.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ScanRuleToken(), kTokEndOfInput);
  SetRuleSourceText(CRefString());
}

TEST(RuleScannerTest, TokensAreTheSameWhereverTheChunksBreak) {
  const std::string body = "a==>b // c\n\"s\\\"t\" /* x */ 42 && TNS_Present ||";
  const std::string expected = "Identifier=a Arrow Identifier=b String=s\\\"t Constant=42 And "
                               "Constant=1000 Or";
  // Every further blank moves the body by one character, so chunk ends fall inside operators,
  // strings, comments and names in turn.
  for (size_t blanks = 100; blanks < 300; ++blanks) {
    EXPECT_EQ(ScanToText(std::string(blanks, ' ') + body), expected) << blanks;
  }
}

// A "//" with no line break before the end of input is no comment while
// its text is short enough to be scanned again (256 characters); a longer
// one is a comment whatever follows. Wherever the chunks break.
TEST(RuleScannerTest, ALineCommentWithoutItsBreakIsScannedAgainUpToTheHold) {
  for (size_t blanks = 0; blanks < 140; blanks += 7) {
    // Each word adds two characters, so these give 254, 256 and 258, and the tail makes them 255,
    // 257 and 259. Up to 256 the slashes and words come back as tokens; from 257 on the text is a
    // comment.
    for (size_t words : {127, 128, 129}) {
      std::string after;
      std::string tokens = "Slash Slash";
      for (size_t i = 0; i < words; ++i) {
        after += " x";
        tokens += " Identifier=x";
      }
      // 254, 256 or 258 characters after the slashes; one blank more each.
      for (const std::string& tail : {std::string(), std::string(" ")}) {
        const std::string text = std::string(blanks, ' ') + "//" + after + tail;
        const bool held = after.size() + tail.size() <= 256;
        // With the line break present the length does not matter: the comment is skipped and only
        // y is left.
        EXPECT_EQ(ScanToText(text + "\ny"), "Identifier=y") << text.size();
        EXPECT_EQ(ScanToText(text), held ? tokens : "") << blanks << " " << after.size() + tail.size();
      }
    }
  }
}

TEST(RuleScannerTest, RefusesNumbersAboveTheLargestInteger) {
  // One above the largest 32-bit integer, one that would wrap to 1, and one too large for 64 bits.
  for (const char* digits : {"2147483648", "4294967297", "99999999999999999999"}) {
    RuleCompileErrorText() = CRefString();
    // A refused number costs one ScanError token and scanning goes on with y, unlike an overflow,
    // which ends the input.
    EXPECT_EQ(ScanToText(std::string("x ") + digits + " y"), "Identifier=x ScanError Identifier=y");
    EXPECT_EQ(Text(RuleCompileErrorText()), std::string("number too large: ") + digits);
  }
}

TEST(RuleScannerTest, OnlyTokensOfOneHundredTwentyEightCharactersOverflow) {
  const std::string name127 = "a" + std::string(126, 'b');
  const std::string name128 = name127 + "c";
  EXPECT_EQ(ScanToText(name127 + " x"), "Identifier=" + name127 + " Identifier=x");
  EXPECT_EQ(ScanToText("1" + std::string(126, '0')), "ScanError");  // 127 digits: too large
  // The quotes count: 125 letters and two quotes make 127.
  const std::string string127 = "\"" + std::string(125, 's') + "\"";
  EXPECT_EQ(ScanToText(string127), "String=" + std::string(125, 's'));
  // White space and comments of any length are skipped.
  EXPECT_EQ(ScanToText("// " + std::string(300, 'c') + "\nx"), "Identifier=x");
  EXPECT_EQ(ScanToText("/*" + std::string(1000, '*') + "*/x"), "Identifier=x");
  EXPECT_EQ(ScanToText(std::string(1000, ' ') + std::string(1000, '\n') + "x"), "Identifier=x");

  // 128 digits are reported as an overflow and not as a number too large. The last string is never
  // closed and still overflows at 128.
  const std::string overflowing[] = {name128, std::string(128, '7'), "\"" + std::string(126, 's') + "\"",
                                     "\"" + std::string(200, 's')};
  for (const std::string& text : overflowing) {
    // No x or y follows the ScanError, so an overflow ends the scan.
    EXPECT_EQ(ScanToText(std::string(50, ' ') + text + " x y"), "ScanError") << text;
    EXPECT_EQ(Text(RuleCompileErrorText()), kOverflowText + text.substr(0, 128));
  }
}

TEST(RuleScannerTest, NamesACompileEntersAreDroppedWhenItEnds) {
  // ScanToText registers the keywords too; doing it first keeps them out of the comparison of the
  // two counts.
  CRuleSymbolTable::RegisterKeywords();
  const uint32_t before = RuleSymbols().GetEntryCount();
  std::string text;
  for (int i = 0; i < 500; ++i) text += " name" + std::to_string(i);
  const std::string tokens = ScanToText(text);
  EXPECT_EQ(tokens.substr(0, 30), "Identifier=name0 Identifier=na");
  // The 500 new names were entered inside the symbol scope that ScanToText opens, and they left
  // the table with it.
  EXPECT_EQ(RuleSymbols().GetEntryCount(), before);
  // A name another reader entered with the empty value still reads as
  // itself in a compile.
  EXPECT_EQ(RuleSymbols().GetToken("EnteredBeforeCompiling"), kTokIdentifier);
  EXPECT_EQ(ScanToText("EnteredBeforeCompiling"), "Identifier=EnteredBeforeCompiling");
}

// A letter of code 128 or more reaches the scanner as four characters
// ("~233") and counts as the one the rule writer wrote: a string of them
// is as long as one of plain letters may be, and the message shows what was
// written.
TEST(RuleScannerTest, EscapedLettersCountAsTheOnesWritten) {
  std::string escaped125;
  for (int i = 0; i < 125; ++i) escaped125 += "~233";
  // Counted as written, the first string is 125 letters and two quotes, 127 in all, and the second
  // is 4 + 122 + 1, also 127. The third has 126 letters and overflows at 128, shown whole. The
  // fourth holds 128 letters and no closing quote, so the message shows the quote and 127 of them.
  const struct {
    std::string text;
    std::string tokens;
    std::string shown;  // after the overflow's text
  } cases[] = {
      {"\"" + escaped125 + "\" x", "String=" + std::string(125, '\xE9') + " Identifier=x", ""},
      {"\"a\\\"" + escaped125.substr(0, 4 * 122) + "\"", "String=a\\\"" + std::string(122, '\xE9'), ""},
      {"\"" + escaped125 + "~233\" x", "ScanError", "\"" + std::string(126, '\xE9') + "\""},
      {"\"" + escaped125 + "~233~233~233", "ScanError", "\"" + std::string(127, '\xE9')},
  };
  // The different starts let chunk ends fall at different places within the four-character
  // escapes.
  for (size_t blanks : {0, 50, 127}) {
    for (const auto& c : cases) {
      RuleCompileErrorText() = CRefString();
      EXPECT_EQ(ScanToText(std::string(blanks, ' ') + c.text), c.tokens) << blanks << " " << c.text.substr(0, 20);
      EXPECT_EQ(Text(RuleCompileErrorText()), c.shown.empty() ? "" : kOverflowText + c.shown);
    }
  }
}

}  // namespace rule_scanner_test
