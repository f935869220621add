/*
 * Drives the text splitters directly, from byte classes and mark lists up to whole scans. A scan
 * call returns the kind of the token it read and leaves the token and the gap before it in the
 * splitter. ScanAll calls one scanner through a member pointer until it answers kTokenEnd and
 * writes the three parts as one string. The expected lists have that form, with the kind as a
 * number: 0 is a word, 7 the end. Other tests move a splitter's place by restoring, cloning or
 * resetting it and compare what is read from there.
 */
#include "analysis/text/TextSplitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/containers/CountedHandle.h"
#include "support/RefStringText.h"

namespace text_splitter_test {

// Passes the length explicitly, so an empty text reaches the test as length 0.
bool Check(bool (*test)(const char*, uint32_t), const std::string& text) {
  return test(text.data(), static_cast<uint32_t>(text.size()));
}

// Every token a scanner gives, as "[gap]token:kind", the end included.
std::vector<std::string> ScanAll(CTextSplitter& splitter, int (CTextSplitter::*scan)(),
                                 size_t textLength) {
  std::vector<std::string> tokens;
  // A scanner that uses up at least one byte per token needs at most textLength + 1 calls, the end
  // included. The loop allows one more, so a scanner that stays in place gives a list that fails
  // to compare instead of a test that hangs.
  for (size_t i = 0; i <= textLength + 1; ++i) {
    const int kind = (splitter.*scan)();
    tokens.push_back("[" + Text(splitter.GetGap()) + "]" + Text(splitter.GetToken()) + ":" +
                     std::to_string(kind));
    // The end is stored before the loop is left, so a gap that runs up to the end of the text is
    // compared too.
    if (kind == kTokenEnd) break;
  }
  return tokens;
}

}  // namespace text_splitter_test

using namespace text_splitter_test;

// Samples lie on both sides of class borders, such as 0x7F as punctuation beside 0x80 as a letter.
// '_' and '+' count as letters, while blank, tab, hyphen and the two angle brackets have classes
// of their own.
TEST(TextSplitter, EveryByteHasItsClass) {
  const struct {
    uint8_t byte;
    uint8_t expected;
  } cases[] = {
      {'a', kCharLetter},      {'Z', kCharLetter},      {'_', kCharLetter},
      {'+', kCharLetter},      {0xE9, kCharLetter},     {0x80, kCharLetter},
      {0x8A, kCharLetter},     {0xFF, kCharLetter},     {'0', kCharDigit},
      {'9', kCharDigit},       {'!', kCharPunctuation}, {'/', kCharPunctuation},
      {':', kCharPunctuation}, {'@', kCharPunctuation}, {'[', kCharPunctuation},
      {'`', kCharPunctuation}, {'{', kCharPunctuation}, {0x7F, kCharPunctuation},
      {0x82, kCharPunctuation}, {0x85, kCharPunctuation}, {0x91, kCharPunctuation},
      {0x94, kCharPunctuation}, {0x97, kCharPunctuation}, {0xA1, kCharPunctuation},
      {0xA5, kCharPunctuation}, {0xAB, kCharPunctuation}, {0xBB, kCharPunctuation},
      {0xBF, kCharPunctuation}, {0xA4, kCharLetter},     {0x95, kCharPunctuation},
      {0xB6, kCharPunctuation}, {0xA7, kCharPunctuation}, {0xA9, kCharPunctuation},
      {0x99, kCharLetter},     {0xAE, kCharLetter},     {0x86, kCharLetter},
      {0xB4, kCharLetter},     {0xBA, kCharLetter},
      {0x00, kCharControl},    {0x01, kCharControl},    {'\n', kCharControl},
      {0x1F, kCharControl},    {'<', kCharOpenAngle},   {' ', kCharBlank},
      {'\t', kCharTab},        {'-', kCharHyphen},      {'>', kCharCloseAngle},
  };
  for (const auto& c : cases) {
    // The cast makes the message show a number; a uint8_t would be printed as a character.
    EXPECT_EQ(GetCharClass(c.byte), c.expected) << "byte " << static_cast<int>(c.byte);
  }
  // Checks the upper half as a whole: of its 128 bytes, 20 must not be letters. The table above
  // names 14 of these, so in this test a change to one of the other six shows only in the count.
  int letters = 0;
  for (int byte = 0x80; byte <= 0xFF; ++byte) letters += GetCharClass(static_cast<uint8_t>(byte)) == kCharLetter;
  EXPECT_EQ(letters, 128 - 20);
}

// The whole text is judged, not its first byte: "(" is an opening mark, "((" is not. Prefixes let
// a symbol be built up byte by byte: "=" is a prefix but no symbol yet, "==" is both, "==>" is a
// symbol, and "==>>" is no prefix any more. The empty text is a prefix, though neither an opening
// nor a closing mark.
TEST(TextSplitter, MarkListsAnswerForTheirTexts) {
  const struct {
    bool (*test)(const char*, uint32_t);
    const char* name;
    std::string text;
    bool expected;
  } cases[] = {
      {IsClosingMark, "closing", ")", true},      {IsClosingMark, "closing", "?", true},
      {IsClosingMark, "closing", "\x92", true},   {IsClosingMark, "closing", "''", true},
      {IsClosingMark, "closing", "\x92\x92", true}, {IsClosingMark, "closing", "(", false},
      {IsClosingMark, "closing", ",", false},     {IsClosingMark, "closing", "", false},
      {IsOpeningMark, "opening", "(", true},      {IsOpeningMark, "opening", "\"", true},
      {IsOpeningMark, "opening", "\xBF", true},   {IsOpeningMark, "opening", "\xAB", true},
      {IsOpeningMark, "opening", "--", true},     {IsOpeningMark, "opening", "\x91\x91", true},
      {IsOpeningMark, "opening", ")", false},     {IsOpeningMark, "opening", "-", false},
      {IsOpeningMark, "opening", "((", false},    {IsOpeningMark, "opening", "", false},
      {IsWordBreakMark, "break", "<", true},      {IsWordBreakMark, "break", "...", true},
      {IsWordBreakMark, "break", "..", true},     {IsWordBreakMark, "break", ".", false},
      {IsWordBreakMark, "break", "-", false},     {IsWordBreakMark, "break", "....", false},
      {IsSymbol, "symbol", "==>", true},          {IsSymbol, "symbol", ":\\", true},
      {IsSymbol, "symbol", "||", true},           {IsSymbol, "symbol", "==", true},
      {IsSymbol, "symbol", "=", false},           {IsSymbol, "symbol", "--->", false},
      {IsSymbolPrefix, "prefix", "=", true},      {IsSymbolPrefix, "prefix", "==", true},
      {IsSymbolPrefix, "prefix", "", true},       {IsSymbolPrefix, "prefix", "\x91", true},
      {IsSymbolPrefix, "prefix", "?", false},     {IsSymbolPrefix, "prefix", "==>>", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Check(c.test, c.text), c.expected) << c.name << " \"" << c.text << "\"";
  }
}

TEST(TextSplitter, RestoredPositionScansTheSameTokensAgain) {
  const CRefString text("First <b>second</b>, third.");
  CTaggedTextSplitter splitter(text);
  ASSERT_EQ(splitter.NextToken(), kTokenWord);
  CSplitterState saved;
  splitter.SavePosition(saved);
  const std::vector<std::string> rest = ScanAll(splitter, &CTextSplitter::NextToken, text.GetLength());
  EXPECT_EQ(rest, (std::vector<std::string>{"[<b>]second:0", "[</b>],:2", "[]third.:6", "[]:7"}));
  // The splitter stands at the end here. Scanning on must not have changed the saved state, and
  // the gaps have to come back along with the tokens.
  splitter.RestorePosition(saved);
  EXPECT_EQ(ScanAll(splitter, &CTextSplitter::NextToken, text.GetLength()), rest);
}

// The same text tells the two kinds apart. A plain splitter gives each bracket as a token, while
// an extended one puts the marked stretch into the gap, so "[[[two]]]three:0" is the gap "[[two]]"
// inside the brackets ScanAll adds, then the word. A clone that lost its kind would give the wrong
// list.
TEST(TextSplitter, CloneKeepsTheKindAndThePlace) {
  const CRefString start("[[");
  const CRefString end("]]");
  const CRefString text("one [[two]] three");
  const struct {
    // The markers are passed by address and declared before this table, so they outlive the
    // splitters it holds.
    TCountedHandle<CTextSplitter> splitter;
    std::vector<std::string> rest;
  } cases[] = {
      {TCountedHandle<CTextSplitter>(MakeTextSplitter(kSplitterPlain, text, &start, &end)),
       {"[][:2", "[][:2", "[]two:0", "[]]:2", "[]]:2", "[]three:0", "[]:7"}},
      {TCountedHandle<CTextSplitter>(MakeTextSplitter(kSplitterExtended, text, &start, &end)),
       {"[[[two]]]three:0", "[]:7"}},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.splitter.IsNull());
    ASSERT_EQ(c.splitter->NextToken(), kTokenWord);
    TCountedHandle<CTextSplitter> copy(c.splitter->Clone());
    ASSERT_FALSE(copy.IsNull());
    EXPECT_EQ(copy.GetRefCount(), 1);
    // The copy runs to its end first. The original must then still give the full rest, which shows
    // that the two share no position.
    EXPECT_EQ(ScanAll(*copy, &CTextSplitter::NextToken, text.GetLength()), c.rest);
    EXPECT_EQ(ScanAll(*c.splitter, &CTextSplitter::NextToken, text.GetLength()), c.rest);
  }
}

TEST(TextSplitter, ResetStartsOverAndRenewsTheText) {
  const CRefString first("alpha beta");
  const CRefString second("gamma");
  CPlainTextSplitter splitter(first);
  ASSERT_EQ(splitter.NextToken(), kTokenWord);
  splitter.Reset(second);
  // Checked before the next scan: the word read from the first text must be gone as soon as Reset
  // returns.
  EXPECT_EQ(splitter.GetPosition(), 0u);
  EXPECT_EQ(Text(splitter.GetToken()), "");
  EXPECT_EQ(ScanAll(splitter, &CTextSplitter::NextToken, second.GetLength()),
            (std::vector<std::string>{"[]gamma:0", "[]:7"}));
}

// Here a blank is a token of kind 3 and a tag one of kind 5, not part of a gap. The first byte
// decides the kind of a run: "ab12" is a word, "34x" a number. The escape \065 is read as decimal
// 65, so it joins the run as 'A', and a tag left open runs to the end.
TEST(TextSplitter, CharacterScannerGivesRunsAndSingleMarks) {
  const struct {
    std::string text;
    bool tagged;
    std::vector<std::string> tokens;
  } cases[] = {
      {"ab12 34x,.", false,
       {"[]ab12:0", "[] :3", "[]34x:1", "[],:2", "[].:2", "[]:7"}},
      {std::string("a\0\n", 3), false, {"[]a:0", std::string("[]\0:4", 5), "[]\n:4", "[]:7"}},
      {"<b>x\\065</b", true, {"[]<b>:5", "[]xA:0", "[]</b:5", "[]:7"}},
  };
  for (const auto& c : cases) {
    // The length is given because one of the texts holds a zero byte, where a plain C string would
    // stop.
    const CRefString text = CRefString::FromBytes(c.text.data(), static_cast<uint32_t>(c.text.size()));
    TCountedHandle<CTextSplitter> splitter(
        MakeTextSplitter(c.tagged ? kSplitterTagged : kSplitterPlain, text, nullptr, nullptr));
    ASSERT_FALSE(splitter.IsNull());
    EXPECT_EQ(ScanAll(*splitter, &CTextSplitter::ScanCharToken, c.text.size()), c.tokens) << c.text;
  }
}

// A tab closes a field, so two in a row give an empty field, but a tab at the very end adds none
// after it. The escape \009 yields a tab inside the field and does not cut it. Tags from anywhere
// in the field are gathered in its gap.
TEST(TextSplitter, TabFieldScannerCutsAtTabs) {
  const struct {
    std::string text;
    bool tagged;
    std::vector<std::string> tokens;
  } cases[] = {
      {"", false, {"[]:7"}},
      {"a b\t\tc\t", false, {"[]a b:8", "[]:8", "[]c:8", "[]:7"}},
      {"\tx", false, {"[]:8", "[]x:8", "[]:7"}},
      {"<i>a\\009b</i>\tc", true, {"[<i></i>]a\tb:8", "[]c:8", "[]:7"}},
  };
  for (const auto& c : cases) {
    const CRefString text = CRefString::FromBytes(c.text.data(), static_cast<uint32_t>(c.text.size()));
    TCountedHandle<CTextSplitter> splitter(
        MakeTextSplitter(c.tagged ? kSplitterTagged : kSplitterPlain, text, nullptr, nullptr));
    ASSERT_FALSE(splitter.IsNull());
    EXPECT_EQ(ScanAll(*splitter, &CTextSplitter::ScanTabField, c.text.size()), c.tokens) << c.text;
  }
}

// "\r\n" is one line end, while "\r\r" is two. Blanks are tokens and "..." stays whole. A <br>
// goes into the gap like other tags and gives no line end.
TEST(TextSplitter, LineScannerGivesWordsRunsAndLineEnds) {
  const struct {
    std::string text;
    bool tagged;
    std::vector<std::string> tokens;
  } cases[] = {
      {"Hi, you...\r\nok\n", false,
       {"[]Hi:0", "[],:2", "[] :3", "[]you:0", "[]...:2", "[]\r\n:9", "[]ok:0", "[]\n:9",
        "[]:7"}},
      {"\r\r9a", false, {"[]\r:9", "[]\r:9", "[]9a:1", "[]:7"}},
      {"<p>one<br>two", true, {"[<p>]one:0", "[<br>]two:0", "[]:7"}},
  };
  for (const auto& c : cases) {
    const CRefString text = CRefString::FromBytes(c.text.data(), static_cast<uint32_t>(c.text.size()));
    TCountedHandle<CTextSplitter> splitter(
        MakeTextSplitter(c.tagged ? kSplitterTagged : kSplitterPlain, text, nullptr, nullptr));
    ASSERT_FALSE(splitter.IsNull());
    EXPECT_EQ(ScanAll(*splitter, &CTextSplitter::ScanLineToken, c.text.size()), c.tokens) << c.text;
  }
}
