#include "analysis/text/TextSegmenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/AllocationFailure.h"
#include "base/core/Status.h"
#include "support/RefStringText.h"

namespace text_segmenter_test {

CRefString Bytes(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// One segment as "[gap]token:kind".
std::string Segment(const CRefString& gap, const CRefString& token, int kind) {
  return "[" + Text(gap) + "]" + Text(token) + ":" + std::to_string(kind);
}

// Every segment of the text, the end included. Stops after more segments
// than the text has bytes, which only a scan that loops would reach.
std::vector<std::string> SegmentAll(CTextSegmenter& segmenter, size_t textLength) {
  std::vector<std::string> segments;
  CRefString gap;
  CRefString token;
  int kind = -1;
  for (size_t i = 0; i <= textLength + 1; ++i) {
    const bool more = segmenter.NextSegment(gap, token, kind);
    segments.push_back(Segment(gap, token, kind));
    if (!more) break;
  }
  return segments;
}

std::vector<std::string> SegmentText(const std::string& text, int type,
                                     const char* start = "{{", const char* end = "}}") {
  const CRefString bytes = Bytes(text);
  const CRefString startMarker(start);
  const CRefString endMarker(end);
  CTextSegmenter segmenter(bytes, type, &startMarker, &endMarker);
  return SegmentAll(segmenter, text.size());
}

struct SSegmentCase {
  std::string text;
  int type;
  std::vector<std::string> segments;
};

}  // namespace text_segmenter_test

using namespace text_segmenter_test;

TEST(TextSegmenter, TokensGapsAndKindsFollowTheTokenRules) {
  const SSegmentCase cases[] = {
      {"", kSplitterPlain, {"[]:7"}},
      {"   \t\r\n", kSplitterPlain, {"[]:7"}},
      {"Hello, world.", kSplitterPlain, {"[]Hello:0", "[],:2", "[]world.:6", "[]:7"}},
      {"don't stop", kSplitterPlain, {"[]don't:0", "[]stop:0", "[]:7"}},
      {"well-known", kSplitterPlain, {"[]well-known:1", "[]:7"}},
      {"word--word", kSplitterPlain, {"[]word:0", "[]--:2", "[]word:0", "[]:7"}},
      // Paths, addresses and options are one token each, as written; a
      // quote before one opens it.
      {"Open \"~/.bashrc\" now.", kSplitterPlain,
       {"[]Open:0", "[]-\":2", "[]~/.bashrc:1", "[]\"-:2", "[]now.:6", "[]:7"}},
      {"Use --no-floppy.", kSplitterPlain, {"[]Use:0", "[]--no-floppy:1", "[].:2", "[]:7"}},
      {"(/var/run/) ./configure ../a", kSplitterPlain,
       {"[](:2", "[]/var/run/:1", "[]):2", "[]./configure:1", "[]../a:1", "[]:7"}},
      {"a <b>--no-floppy</b> x", kSplitterTagged, {"[]a:0", "[<b>]--no-floppy:1", "[</b>]x:0", "[]:7"}},
      {"a / b -- c", kSplitterPlain, {"[]a:0", "[]/:2", "[]b:0", "[]--:2", "[]c:0", "[]:7"}},
      // Options of one hyphen, symbols of code, names with number signs
      // and marks between quotes are one token each, as written, a
      // sentence's marks after them apart; a hyphen after a word, a minus
      // and a dash stay what they were.
      {"Run ls -la now.", kSplitterPlain, {"[]Run:0", "[]ls:0", "[]-la:1", "[]now.:6", "[]:7"}},
      {"(-x), -rf;", kSplitterPlain, {"[](:2", "[]-x:1", "[]):2", "[],:2", "[]-rf:1", "[];:2", "[]:7"}},
      {"The root is \"/\".", kSplitterPlain,
       {"[]The:0", "[]root:0", "[]is:0", "[]-\":2", "[]/:1", "[]\"-:2", "[].:2", "[]:7"}},
      {"Type '.' or \"-\"", kSplitterPlain,
       {"[]Type:0", "[]-':2", "[].:1", "[]'-:2", "[]or:0", "[]-\":2", "[]-:1", "[]\"-:2", "[]:7"}},
      // Single quotes are quote tokens around a token kept as written; one
      // glued to a word opens it, one after a word stays in it unless it
      // closes a pair.
      {"Open '~/.bashrc' or 'x' 'em", kSplitterPlain,
       {"[]Open:0", "[]-':2", "[]~/.bashrc:1", "[]'-:2", "[]or:0", "[]-':2", "[]x':0", "[]-':2", "[]em:0", "[]:7"}},
      {"Use // and ::, a->b.", kSplitterPlain,
       {"[]Use:0", "[]//:1", "[]and:0", "[]:::1", "[],:2", "[]a->b:1", "[].:2", "[]:7"}},
      {"Use C# and F#.", kSplitterPlain, {"[]Use:0", "[]C#:1", "[]and:0", "[]F#:1", "[].:2", "[]:7"}},
      {"<i>C#</i> <b>x</b>-y", kSplitterTagged, {"[<i>]C#:1", "[</i><b>]x-y:1", "[</b>]:7"}},
      {"Use *.txt now", kSplitterPlain, {"[]Use:0", "[]*.txt:1", "[]now:0", "[]:7"}},
      {"a - b -5 x-y ... ?!", kSplitterPlain,
       {"[]a:0", "[]-:2", "[]b:0", "[]-5:1", "[]x-y:1", "[]...:2", "[]?:2", "[]!:2", "[]:7"}},
      {"etc.,", kSplitterPlain, {"[]etc.:6", "[],:2", "[]:7"}},
      {"wait...", kSplitterPlain, {"[]wait:0", "[]...:2", "[]:7"}},
      {"3.5.", kSplitterPlain, {"[]3.5:1", "[].:2", "[]:7"}},
      {"(word)", kSplitterPlain, {"[](:2", "[]word:0", "[]):2", "[]:7"}},
      {"\"Hi\" he said", kSplitterPlain,
       {"[]-\":2", "[]Hi:0", "[]\"-:2", "[]he:0", "[]said:0", "[]:7"}},
      {"\x93Hi\x94", kSplitterPlain, {"[]\x93:2", "[]Hi:0", "[]\x94:2", "[]:7"}},
      {"What?!", kSplitterPlain, {"[]What:0", "[]?:2", "[]!:2", "[]:7"}},
      {"a ==> b", kSplitterPlain, {"[]a:0", "[]==>:2", "[]b:0", "[]:7"}},
      {"J.R.R. Tolkien", kSplitterPlain, {"[]J.R.R.:6", "[]Tolkien:0", "[]:7"}},
      {"$5 and 10%", kSplitterPlain, {"[]$5:1", "[]and:0", "[]10:1", "[]%:2", "[]:7"}},
      {"abc123", kSplitterPlain, {"[]abc123:1", "[]:7"}},
      {"x := y", kSplitterPlain, {"[]x:0", "[]:=:2", "[]y:0", "[]:7"}},
      {"x:=y", kSplitterPlain, {"[]x:=y:1", "[]:7"}},
      {std::string("x\0y", 3), kSplitterPlain, {"[]x:0", "[]y:0", "[]:7"}},
      // A plain text reads tags as punctuation.
      {"<b>word", kSplitterPlain, {"[]<:2", "[]b>word:1", "[]:7"}},
      // Tags before, inside and after words.
      {"<b>word</b> next<br>", kSplitterTagged,
       {"[<b>]word:0", "[</b>]next:0", "[<br>]:7"}},
      {"wo<i>rd next", kSplitterTagged, {"[]word:0", "[<i>]next:0", "[]:7"}},
      {"Stop.<p> Go", kSplitterTagged, {"[]Stop.:6", "[<p>]Go:0", "[]:7"}},
      {"Stop.<p>Go", kSplitterTagged, {"[]Stop.Go:0", "[<p>]:7"}},
      {"\\060a", kSplitterTagged, {"[]<:2", "[]a:0", "[]:7"}},
      {"a\\046b", kSplitterTagged, {"[]a.b:0", "[]:7"}},
      {"\\034Hi\\034", kSplitterTagged, {"[]-\":2", "[]Hi:0", "[]\"-:2", "[]:7"}},
      // An escape cut by the end reads no further than the text.
      {"x\\06", kSplitterTagged, {"[]x:0", "[]:7"}},
      // A tag left open at the end goes into the end's gap.
      {"word <b", kSplitterTagged, {"[]word:0", "[<b]:7"}},
      {"word<b", kSplitterTagged, {"[]word:0", "[<b]:7"}},
      {"end.<b", kSplitterTagged, {"[]end.:6", "[<b]:7"}},
      // So does a nested one; the splitter status tells it from a real end.
      {"word <a<", kSplitterTagged, {"[]word:0", "[<a]:7"}},
      // A protected stretch with its markers is the gap of what follows.
      {"{{keep this}} word", kSplitterExtended, {"[{{keep this}}]word:0", "[]:7"}},
      {"word {{x}}", kSplitterExtended, {"[]word:0", "[{{x}}]:7"}},
      {"{{a}} {{b}} c", kSplitterExtended, {"[{{a}} {{b}}]c:0", "[]:7"}},
      {"a {{b}}, c", kSplitterExtended, {"[]a:0", "[{{b}}],:2", "[]c:0", "[]:7"}},
      // A start marker without an end marker is ordinary text.
      {"{{ open", kSplitterExtended, {"[]{:2", "[]{:2", "[]open:0", "[]:7"}},
      {"{x} a {", kSplitterExtended,
       {"[]{:2", "[]x:0", "[]}:2", "[]a:0", "[]{:2", "[]:7"}},
      // Words, numbers and single marks closed by tabs, controls or the
      // end; a lone quotation mark before a blank closes a quotation.
      {"a\t7\x01,\t\" b", kSplitterPlain,
       {"[]a:0", "[]7:1", "[],:2", "[]\"-:2", "[]b:0", "[]:7"}},
      {"a < b", kSplitterPlain, {"[]a:0", "[]<:2", "[]b:0", "[]:7"}},
      {"a <b> \\046 b", kSplitterTagged, {"[]a:0", "[<b>].:2", "[]b:0", "[]:7"}},
      // Straight single quotes that pair around words in one sentence are
      // quote tokens; an unpaired one stays in its word as an apostrophe.
      {"He said 'big house' now.", kSplitterPlain,
       {"[]He:0", "[]said:0", "[]-':2", "[]big:0", "[]house:0", "[]'-:2", "[]now.:6", "[]:7"}},
      {"('yes'), 'no'.", kSplitterPlain,
       {"[](:2", "[]-':2", "[]yes:0", "[]'-:2", "[]):2", "[],:2", "[]-':2", "[]no:0", "[]'-:2", "[].:2", "[]:7"}},
      {"The students' rock 'n' roll, don't tell 'em.", kSplitterPlain,
       {"[]The:0", "[]students':0", "[]rock:0", "[]-':2", "[]n':0", "[]roll:0", "[],:2", "[]don't:0", "[]tell:0",
        "[]-':2", "[]em.:6", "[]:7"}},
      {"l'homme dell'acqua c'est 'a. b'", kSplitterPlain,
       {"[]l'homme:0", "[]dell'acqua:0", "[]c'est:0", "[]-':2", "[]a.:6", "[]b':0", "[]:7"}},
      {"'<b>big</b> house'", kSplitterTagged, {"[]-':2", "[<b>]big:0", "[</b>]house:0", "[]'-:2", "[]:7"}},
      {"<b>'big</b> house'", kSplitterTagged, {"[<b>]-':2", "[]big:0", "[</b>]house:0", "[]'-:2", "[]:7"}},
  };
  for (const SSegmentCase& c : cases) {
    EXPECT_EQ(SegmentText(c.text, c.type), c.segments) << "text \"" << c.text << "\" kind " << c.type;
  }
}

TEST(TextSegmenter, NestedTagEndsTheTextWithTheSplitterStatusSet) {
  const CRefString text("word <a<b> rest of the paragraph");
  CTextSegmenter segmenter(text, kSplitterTagged);
  EXPECT_EQ(SegmentAll(segmenter, text.GetLength()),
            (std::vector<std::string>{"[]word:0", "[<a]:7"}));
  EXPECT_EQ(segmenter.GetSplitterStatus(), kSplitterBrokenTag);
  EXPECT_EQ(segmenter.GetStatus(), 0);
  // The end stays the end.
  CRefString gap("x");
  CRefString token("x");
  int kind = -1;
  EXPECT_FALSE(segmenter.NextSegment(gap, token, kind));
  EXPECT_EQ(kind, kTokenEnd);
  EXPECT_EQ(Text(token), "");

  // A well-formed text ends with status 0, so the two ends differ.
  const CRefString good("word <a> rest");
  CTextSegmenter goodSegmenter(good, kSplitterTagged);
  EXPECT_EQ(SegmentAll(goodSegmenter, good.GetLength()).size(), 3u);
  EXPECT_EQ(goodSegmenter.GetSplitterStatus(), 0);

  // Restart reads the text again from the start.
  segmenter.Restart();
  EXPECT_EQ(segmenter.GetSplitterStatus(), 0);
  EXPECT_TRUE(segmenter.NextSegment(gap, token, kind));
  EXPECT_EQ(Text(token), "word");
}

// Tokens of one character share their string: a caller that changes the
// one it holds changes no other token.
TEST(TextSegmenter, ChangedTokenLeavesLaterTokensAlone) {
  const CRefString text("a, b, c.");
  CTextSegmenter segmenter(text, kSplitterPlain);
  CRefString gap;
  CRefString token;
  int kind = -1;
  std::vector<CRefString> kept;
  while (segmenter.NextSegment(gap, token, kind)) {
    kept.push_back(token);
    kept.back().SetAt(0, 'x');
  }
  segmenter.Restart();
  EXPECT_EQ(SegmentAll(segmenter, text.GetLength()),
            (std::vector<std::string>{"[]a:0", "[],:2", "[]b:0", "[],:2", "[]c.:6", "[]:7"}));
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(Text(kept[1]), "x");
}

TEST(TextSegmenter, UnknownTypeReadsPlainText) {
  const CRefString text("<b>x");
  CTextSegmenter segmenter(text, 17);
  EXPECT_EQ(segmenter.GetType(), kSplitterPlain);
  EXPECT_EQ(SegmentAll(segmenter, text.GetLength()).front(), "[]<:2");
}

TEST(TextSegmenter, RestartGivesTheSameSegmentsAgain) {
  const CRefString text("<i>One</i> two, \\034three\\034.");
  CTextSegmenter segmenter(text, kSplitterTagged);
  const std::vector<std::string> first = SegmentAll(segmenter, text.GetLength());
  segmenter.Restart();
  EXPECT_EQ(SegmentAll(segmenter, text.GetLength()), first);
  EXPECT_EQ(first.size(), 8u);
}

TEST(TextSegmenter, CopiesGoOnFromTheSamePlaceIndependently) {
  const CRefString start("{{");
  const CRefString end("}}");
  const CRefString text("alpha {{kept}} beta gamma. delta");
  CTextSegmenter segmenter(text, kSplitterExtended, &start, &end);
  CRefString gap;
  CRefString token;
  int kind = -1;
  ASSERT_TRUE(segmenter.NextSegment(gap, token, kind));
  EXPECT_EQ(Text(token), "alpha");

  CTextSegmenter lookAhead(segmenter);
  const std::vector<std::string> ahead = SegmentAll(lookAhead, text.GetLength());
  EXPECT_EQ(ahead, (std::vector<std::string>{"[{{kept}}]beta:0", "[]gamma.:6", "[]delta:0",
                                             "[]:7"}));
  // The original has not moved.
  EXPECT_EQ(SegmentAll(segmenter, text.GetLength()), ahead);
}

TEST(TextSegmenter, SplitterMadeLaterStartsAtTheBeginning) {
  const CRefString text("one two");
  CAllocationFailureScope failure(kTextSplitterAllocation, 1);
  CTextSegmenter segmenter(text, kSplitterTagged);
  EXPECT_EQ(failure.GetFailed(), 1);
  EXPECT_EQ(SegmentAll(segmenter, text.GetLength()),
            (std::vector<std::string>{"[]one:0", "[]two:0", "[]:7"}));
  EXPECT_EQ(segmenter.GetStatus(), 0);
}

TEST(TextSegmenter, FailedCopyEndsOnlyTheScanThatNeededIt) {
  const CRefString text("one two three");
  CTextSegmenter segmenter(text, kSplitterPlain);
  CRefString gap;
  CRefString token;
  int kind = -1;
  ASSERT_TRUE(segmenter.NextSegment(gap, token, kind));
  CTextSegmenter other(segmenter);
  {
    CAllocationFailureScope failure(kTextSplitterAllocation, 1);
    EXPECT_FALSE(segmenter.NextSegment(gap, token, kind));
    EXPECT_EQ(failure.GetFailed(), 1);
  }
  EXPECT_EQ(kind, kTokenEnd);
  EXPECT_EQ(segmenter.GetStatus(), kStatusOutOfMemory);
  // It does not start over on its own...
  EXPECT_FALSE(segmenter.NextSegment(gap, token, kind));
  // ...while the copy keeps its place.
  EXPECT_EQ(SegmentAll(other, text.GetLength()),
            (std::vector<std::string>{"[]two:0", "[]three:0", "[]:7"}));
  segmenter.Restart();
  EXPECT_EQ(segmenter.GetStatus(), 0);
  EXPECT_EQ(SegmentAll(segmenter, text.GetLength()).size(), 4u);
}

TEST(TextSegmenter, NoSplitterAtAllEndsWithTheStatusSet) {
  const CRefString text("one");
  CAllocationFailureScope failure(kTextSplitterAllocation, 2);
  CTextSegmenter segmenter(text, kSplitterPlain);
  CRefString gap;
  CRefString token;
  int kind = -1;
  EXPECT_FALSE(segmenter.NextSegment(gap, token, kind));
  EXPECT_EQ(kind, kTokenEnd);
  EXPECT_EQ(segmenter.GetStatus(), kStatusOutOfMemory);
}

TEST(TextSegmenter, LongTokensAndManyUnmatchedMarkersAreRead) {
  // A document run without blanks: one token of 70,000 letters.
  std::string text(70000, 'a');
  text += ". next";
  EXPECT_EQ(SegmentText(text, kSplitterPlain),
            (std::vector<std::string>{"[]" + std::string(70000, 'a') + ".:6", "[]next:0", "[]:7"}));
  // Thousands of start markers that no end marker follows, then a word.
  std::string markers;
  for (int i = 0; i < 5000; ++i) markers += "<P> ";
  markers += "word";
  const std::vector<std::string> segments = SegmentText(markers, kSplitterExtended, "<P>", "</P>");
  ASSERT_EQ(segments.size(), 5000u * 3 + 2);
  EXPECT_EQ(segments[0], "[]<:2");
  EXPECT_EQ(segments[segments.size() - 2], "[]word:0");
}

TEST(TextSegmenter, MarkersAreReadAtEveryCall) {
  CRefString start("[");
  CRefString end("]");
  const CRefString text("[a] word <b> next [c]");
  CTextSegmenter segmenter(text, kSplitterExtended, &start, &end);
  CRefString gap;
  CRefString token;
  int kind = -1;
  ASSERT_TRUE(segmenter.NextSegment(gap, token, kind));
  EXPECT_EQ(Segment(gap, token, kind), "[[a]]word:0");
  // The session changes its markers between two calls.
  start = "<";
  end = ">";
  EXPECT_EQ(SegmentAll(segmenter, text.GetLength()),
            (std::vector<std::string>{"[<b>]next:0", "[][:2", "[]c:0", "[]]:2", "[]:7"}));
}
