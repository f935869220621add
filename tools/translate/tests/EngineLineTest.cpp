// A line on its way into the engine and back: what is held back, how
// malformed bytes are replaced, how a protected stretch gets its blanks
// back, and that a translation which lost or broke a code is refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineLine.h"

namespace {

// What comes back if the engine translates nothing.
std::string RoundTrip(const std::string& utf8) {
  const SEngineLine line = ToEngineLine(utf8);
  std::string back;
  EXPECT_TRUE(FromEngineLine(line.text, line, back)) << utf8;
  return back;
}

// The first held run as a protected stretch in the engine's text.
std::string FirstStretch() {
  return std::string(kProtectBegin) + "\x81\x8D\x81" + std::string(kProtectEnd);
}

}  // namespace

TEST(EngineLineTest, TextTheEngineCanReadCrossesAsWindows1252) {
  const SEngineLine line = ToEngineLine("caf\xC3\xA9 \xE2\x82\xAC 5\ttab \xE2\x80\x94 ok");
  EXPECT_EQ(line.text, "caf\xE9 \x80 5\ttab \x97 ok");
  EXPECT_TRUE(line.held.empty());
  EXPECT_EQ(line.firstBadByte, 0u);
}

// Letters stay inside their word; symbols, format characters and controls
// go between the protected-text markers. A run of one kind is held as one.
TEST(EngineLineTest, LettersAreHeldInTheirWordAndOtherCharactersAsProtectedStretches) {
  using SRuns = std::vector<std::pair<std::string, bool>>;  // text, protected
  const struct {
    std::string utf8;
    SRuns runs;
  } cases[] = {
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", {{"\xC5\x81", false}, {"\xC5\xBA", false}}},  // Łódź
      {"\xE6\x97\xA5\xE6\x9C\xAC!", {{"\xE6\x97\xA5\xE6\x9C\xAC", false}}},
      {"a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD b", {{"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", true}}},
      {"a\xE2\x80\x8B" "b", {{"\xE2\x80\x8B", true}}},  // a zero-width space
      {"Un\xC2\xA0informe", {{"\xC2\xA0", true}}},       // a no-break space parts two words
      {"mange\xE2\x80\xAF!", {{"\xE2\x80\xAF", true}}},  // a narrow one before a mark
      {"x\xCC\x81\xF0\x9F\x98\x80", {{"\xCC\x81", false}, {"\xF0\x9F\x98\x80", true}}},
      {"a\x01" "b", {{"\x01", true}}},
      // A zero would end the engine's text.
      {std::string("a\0b", 3), {{std::string(1, '\0'), true}}},
      // A run of blanks and a form feed lay the line out.
      {"mc     |V:54", {{"     ", true}}},
      {"a\f b\vc", {{"\f", true}, {"\v", true}}},
  };
  for (const auto& c : cases) {
    const SEngineLine line = ToEngineLine(c.utf8);
    SRuns runs;
    for (const SHeldRun& run : line.held) runs.emplace_back(run.utf8, run.stretch);
    EXPECT_EQ(runs, c.runs) << c.utf8;
    EXPECT_EQ(line.text.find('\0'), std::string::npos) << c.utf8;
    EXPECT_EQ(RoundTrip(c.utf8), c.utf8);
  }
}

// The bytes the codes are made of cannot come in as text: U+0081 is held
// like any other character the engine lacks, so a code is never forged.
TEST(EngineLineTest, TheCodesBytesNeverComeFromTheLine) {
  const std::string utf8 = "\xC2\x81\xC2\x8D\xC2\x81 {\xC2\x90 x \xC2\x90}";
  const SEngineLine line = ToEngineLine(utf8);
  EXPECT_EQ(line.held.size(), 3u);
  EXPECT_EQ(RoundTrip(utf8), utf8);
}

TEST(EngineLineTest, MalformedBytesBecomeOneReplacementPerMaximalPart) {
  const struct {
    std::string bytes;
    std::string utf8;
    size_t firstBadByte;
  } cases[] = {
      {"caf\xE9 au lait", "caf\xEF\xBF\xBD au lait", 4},
      {"a\xE6\x97" "b", "a\xEF\xBF\xBD" "b", 2},                    // a cut sequence: one
      {"\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD", 1},                  // stray continuations
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", 1},                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 1},  // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 1},
      {"ok\xF0\x9F\x98", "ok\xEF\xBF\xBD", 3},                      // cut at the end
      {"\xE2\x82\xAC\xFF", "\xE2\x82\xAC\xEF\xBF\xBD", 4},
  };
  for (const auto& c : cases) {
    const SEngineLine line = ToEngineLine(c.bytes);
    EXPECT_EQ(line.firstBadByte, c.firstBadByte) << c.utf8;
    EXPECT_EQ(line.utf8, c.utf8);
    EXPECT_EQ(RoundTrip(c.bytes), c.utf8);
  }
}

// Many held runs need codes of several digits; each comes back where the
// translation put it, and as often.
TEST(EngineLineTest, EveryCodeComesBackWhereTheTranslationPutIt) {
  std::string utf8;
  for (int i = 0; i < 40; ++i) utf8 += "w\xC5\x82 ";
  ASSERT_EQ(ToEngineLine(utf8).held.size(), 40u);
  EXPECT_EQ(RoundTrip(utf8), utf8);

  const SEngineLine pair = ToEngineLine("\xC5\x81 x \xF0\x9F\x98\x80 y");
  const size_t stretch = pair.text.find(kProtectBegin);
  ASSERT_NE(stretch, std::string::npos);
  const std::string letter = pair.text.substr(0, 3);
  const std::string moved = "Y " + pair.text.substr(stretch) + " | " + letter + letter;
  std::string back;
  ASSERT_TRUE(FromEngineLine(moved, pair, back));
  EXPECT_EQ(back, "Y \xF0\x9F\x98\x80 y | \xC5\x81\xC5\x81");
}

// The engine spaces a stretch as a word; it gets back the blanks it had.
TEST(EngineLineTest, AStretchGetsBackTheBlanksItHadInTheLine) {
  const std::string zwsp = "\xE2\x80\x8B";
  const std::string house = "\xF0\x9F\x8F\xA0";
  const std::string s = FirstStretch();
  const struct {
    std::string line;
    std::string translated;
    std::string back;
  } cases[] = {
      {"They" + zwsp + " go", "Ellos " + s + " van", "Ellos" + zwsp + " van"},
      {"house " + house + ".", "casa" + s + ".", "casa " + house + "."},
      {house + "I go", s + " Yo voy", house + "Yo voy"},
      {"go " + house, "va " + s, "va " + house},
      // A run of blanks stands in place of the blank before its word, and
      // lays nothing out before the translation's first word.
      {"big   house", "la " + s + " casa", "la   casa"},
      {"I  go", s + " Voy", "Voy"},
  };
  for (const auto& c : cases) {
    const SEngineLine line = ToEngineLine(c.line);
    std::string back;
    EXPECT_TRUE(FromEngineLine(c.translated, line, back)) << c.line;
    EXPECT_EQ(back, c.back) << c.line;
  }
}

TEST(EngineLineTest, ATranslationThatLostOrBrokeACodeIsRefused) {
  const SEngineLine line = ToEngineLine("a \xC5\x82 b \xC5\x82\xE2\x80\x8B");
  ASSERT_EQ(line.held.size(), 3u);
  const std::string first = line.text.substr(2, 3);
  const std::string refused[] = {
      "a b",                                // lost
      line.text.substr(0, 4),               // cut
      line.text + "\x8D",                   // a stray digit
      line.text + "\x81\x9D\x9D\x81",       // no such run
      line.text + first.substr(0, 2),       // not closed
  };
  std::string back;
  for (const std::string& translated : refused) {
    EXPECT_FALSE(FromEngineLine(translated, line, back)) << translated;
  }
  EXPECT_TRUE(FromEngineLine(line.text, line, back));
}
