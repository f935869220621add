#include "model/sentence/TokenSpacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A source written as its tokens: a blank between two tokens stood in the
// text, a "|" parts two tokens that stood against each other.
CSpacedMarks MarksOf(const std::string& source) {
  CSpacedMarks marks;
  std::string token;
  bool blankBefore = false;
  bool nextBlank = false;
  const auto flush = [&] {
    if (token.empty()) return;
    marks.NoteToken(token, blankBefore);
    token.clear();
  };
  for (const char c : source) {
    if (c == ' ' || c == '|') {
      flush();
      nextBlank = c == ' ';
      continue;
    }
    if (token.empty()) blankBefore = nextBlank;
    token += c;
  }
  flush();
  return marks;
}

std::string Joined(const std::string& source, const std::vector<std::string>& output) {
  CSharedWordList words;
  for (const std::string& word : output) EXPECT_TRUE(words.AppendPair(word.c_str(), ""));
  CSpacedMarks marks = MarksOf(source);
  CTokenSpacing spacing;
  std::string out;
  AppendJoinedWords(out, spacing, words, CSentenceContextRef(), SUnfoundMarkers(), false, &marks);
  return out;
}

TEST(TokenSpacingTest, ASpacedMarkKeepsTheBlanksItHadInTheSource) {
  const struct {
    const char* source;
    std::vector<std::string> output;
    const char* joined;
  } cases[] = {
      {"costs $ 5|.", {"cuesta", "$", "5", "."}, "cuesta $ 5."},
      {"costs $|5|.", {"cuesta", "$", "5", "."}, "cuesta $5."},
      {"costs 5 $ now", {"cuesta", "5", "$", "ahora"}, "cuesta 5 $ ahora"},
      {"came -- and", {"vino", "--", "y"}, "vino -- y"},
      {"came|--|and", {"vino", "--", "y"}, "vino--y"},
      {"the << house >> is", {"la", "<<", "casa", ">>", "es"}, "la << casa >> es"},
      {"is 5 % now", {"es", "5", "%", "ahora"}, "es 5 % ahora"},
      {"is 5|% now", {"es", "5", "%", "ahora"}, "es 5% ahora"},
      {"came ( today ) and", {"vino", "(", "hoy", ")", "y"}, "vino ( hoy ) y"},
      {"came (|today|) and", {"vino", "(", "hoy", ")", "y"}, "vino (hoy) y"},
      {"f|(|x|)", {"f", "(", "x", ")"}, "f(x)"},
      {"[ a ]", {"[", "A", "]"}, "[ A ]"},
      // Straight quotes the splitter read both as closing ones.
      {"said \"- the house \"- now", {"dijo", "\"-", "la", "casa", "\"-", "ahora"}, "dijo \" la casa \" ahora"},
      // Low and curly quotes open and close by the source language's use.
      {"sagte \x84|Haus|\x93 jetzt", {"said", "\x84", "house", "\x93", "now"}, "said \x84house\x93 now"},
      // The blanks inside a pair of chevrons are the source's typography.
      {"dit \xAB maison \xBB et", {"said", "\xAB", "house", "\xBB", "and"}, "said \xABhouse\xBB and"},
      {"Er \xBB|Haus|\xAB jetzt", {"He", "\xBB", "house", "\xAB", "now"}, "He \xBBhouse\xAB now"},
      {"\xAB Oui ? \xBB|\xAB Non|. \xBB", {"\xAB", "Yes", "?", "\xBB", "\xAB", "No", ".", "\xBB"},
       "\xABYes?\xBB\xABNo.\xBB"},
      {"waited ... and", {"esper\xF3", "...", "y"}, "esper\xF3 ... y"},
      {"waited|... and", {"esper\xF3", "...", "y"}, "esper\xF3... y"},
      {"a \x97 b", {"a", "\x97", "b"}, "a \x97 b"},
      // Marks of one text are matched in order.
      {"$ 5 or $|6", {"$", "5", "o", "$", "6"}, "$ 5 o $6"},
      // Punctuation after a mark follows the target's spacing.
      {"( a ) , b", {"(", "a", ")", ",", "b"}, "( a ), b"},
      // A mark the translation made itself follows the tables.
      {"x (|y|)", {"x", "(", "y", ")", "(", "z", ")"}, "x (y) (z)"},
      {"a b", {"a", "(", "b", ")", "$", "5"}, "a (b) $5"},
      // An inverted mark the target sets keeps its mark's blank off.
      {"is $ 5|?", {"\xBF", "es", "$", "5", "?"}, "\xBF" "es $ 5?"},
      {"$ 5|?", {"\xBF", "$", "5", "?"}, "\xBF$ 5?"},
      // Punctuation the translation moves across a mark keeps the blanks
      // around the pair of them.
      {"Frage|\"-|. - -\"|Gibt", {"Frage", ".", "\"-", "-", "-\"", "Gibt"}, "Frage.\" - \"Gibt"},
      {"est-ce ?|\"-|-\"|C'est", {"este", "\"-", "?", "-\"", "Ce"}, "este\"? \"Ce"},
      {"is 5|% .", {"es", "5", "%", "."}, "es 5%."},
      {"H\xE4nde|?|\x93 \x96 \x84|Ja", {"hands", "?", "\x93", "\x96", "\x84", "yes"}, "hands?\x93 \x96 \x84yes"},
      // Sentence punctuation is the target's: a blank before it goes.
      {"house !", {"casa", "!"}, "casa!"},
      {"big ; the", {"grande", ";", "el"}, "grande; el"},
  };
  for (const auto& c : cases) EXPECT_EQ(Joined(c.source, c.output), c.joined) << c.source;
}

TEST(TokenSpacingTest, WithoutTheSourcesMarksTheTablesSpaceEveryToken) {
  CSharedWordList words;
  for (const char* word : {"costs", "(", "$", "5", ")", "--", "x"}) ASSERT_TRUE(words.AppendPair(word, ""));
  CTokenSpacing spacing;
  std::string out;
  AppendJoinedWords(out, spacing, words, CSentenceContextRef(), SUnfoundMarkers(), false);
  EXPECT_EQ(out, "costs ($5)--x");
}

TEST(TokenSpacingTest, AMarkIsTakenOnceAndOnlyByItsOwnText) {
  CSpacedMarks marks;
  EXPECT_TRUE(marks.IsEmpty());
  marks.NoteToken("word", false);
  marks.NoteToken("(", true);
  marks.NoteToken("x", false);
  marks.NoteToken(")", false);
  EXPECT_FALSE(marks.IsEmpty());
  EXPECT_EQ(marks.Take("word"), nullptr);
  EXPECT_EQ(marks.Take("["), nullptr);
  const SSpacedMark* const open = marks.Take("(");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->before);
  EXPECT_FALSE(open->after);
  EXPECT_EQ(marks.Take("("), nullptr);
  const SSpacedMark* const close = marks.Take(")");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->before);
  // The last token's blank after it is the blank before the next sentence.
  EXPECT_TRUE(close->after);
}

// A sentence may end inside a quotation: the chevron that starts the next
// one closes the pair, and the one after it opens the next.
TEST(TokenSpacingTest, AChevronPairOpenAtASentencesEndIsClosedInTheNext) {
  CSpacedMarks marks;
  marks.NoteToken("\xAB", false);
  marks.NoteToken("Oui", true);
  marks.NoteToken("?", true);
  marks.StartSentence();
  marks.NoteToken("\xBB", true);
  marks.NoteToken("\xAB", true);
  marks.NoteToken("Non", true);
  const SSpacedMark* const closing = marks.Take("\xBB");
  ASSERT_NE(closing, nullptr);
  EXPECT_FALSE(closing->before);
  EXPECT_TRUE(closing->after);
  const SSpacedMark* const opening = marks.Take("\xAB");
  ASSERT_NE(opening, nullptr);
  EXPECT_TRUE(opening->before);
  EXPECT_FALSE(opening->after);
}

}  // namespace
