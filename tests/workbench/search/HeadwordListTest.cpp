// The headword list over a real engine: the neighbourhood around a word,
// moving and scrolling past either end, Home and End, the two-letter keys
// of the scroll bar, the mouse with its auto-scroll, the highlight, and a
// line height that never reaches 0.
#include "workbench/search/HeadwordList.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SearchFixture.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/SyntheticInput.h"

namespace headword_list_test {

// Checks the headword list against the engine's own order of headwords. A test makes a list of a
// known number of lines, moves it with SelectWord, keys, mouse or scroll bar, and compares its
// lines with a slice of that order. Two things are followed separately: the current headword, and
// the lines shown, which can move away from it. The handlers of the fixture count selections and
// double clicks, and the highlight is read from the pixels drawn.
CWideString Wide(const std::string& text) { return FromUtf8(text).ToWide(); }

// The list with "aardvark" first and "zzz" last, so that the thumb of the
// first and the last headword are 0 and 675.
std::vector<std::string> BoundaryWords() { return {"aardvark\tNoun\tErdferkel\t", "zzz\tNoun\tSchlaf\t"}; }

class HeadwordListTest : public CSearchEngineTest {
 protected:
  void SetUp() override { StartWithHeadwords(); }

  // A list of the dictionary window, sized to hold exactly `lines` lines,
  // over the English-German session.
  CHeadwordList& MakeList(int lines) {
    // List and bar are made anew on each call, so a test can go through several heights. The
    // counts of selections are not reset by it.
    list_ = std::make_unique<CHeadwordList>(&Harness(), sv::ResId(20));
    bar_ = std::make_unique<sv::ScrollBar>(&Harness(), sv::ResId(21));
    list_->SetPairSession(&session_, bar_.get());
    list_->SetSelectHdl(sv::Link::Of<&HeadwordListTest::OnSelect>(this));
    list_->SetDoubleClickHdl(sv::Link::Of<&HeadwordListTest::OnDoubleClick>(this));
    // The height is measured with the list's own font, so the number of lines does not depend on
    // the font installed.
    const int32_t height = list_->GetTextSize(CRefString("Xg")).height;
    const sv::Size size = list_->GetOutputSizePixel();
    // Half a line more, which does not make one more line.
    list_->ChangeOutputSizePixel(sv::Size(size.width, lines * height + height / 2));
    return *list_;
  }

  // List and bar are children of the harness window and use the session, so they go before the
  // base class ends both.
  void TearDown() override {
    list_.reset();
    bar_.reset();
    CSearchEngineTest::TearDown();
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < list_->GetLineCount(); ++i) lines.push_back(ToUtf8(list_->GetLine(i)));
    return lines;
  }
  // `count` headwords of the engine's order from `first`.
  std::vector<std::string> Headwords(int first, int count) const {
    return std::vector<std::string>(headwords_.begin() + first, headwords_.begin() + first + count);
  }
  std::string Current() const { return ToUtf8(list_->GetCurrentText()); }
  // Slightly inside the corner, so that the point belongs to this line and not to the one above.
  sv::Point PointOfLine(int line) const {
    const sv::Rectangle rect = list_->GetLineRect(line);
    return sv::Point(rect.left + 2, rect.top + 1);
  }

  // Whether line i is drawn inverted: its far right end, where no text
  // reaches, differs from the background left of the lines.
  bool IsInverted(int line) const {
    // Compares two pixels of the same height, so no colour has to be known.
    const sv::Rectangle rect = list_->GetLineRect(line);
    const int32_t y = (rect.top + rect.bottom) / 2;
    return list_->GetPixel(sv::Point(rect.right - 1, y)) != list_->GetPixel(sv::Point(0, y));
  }
  // Exactly the current headword's line is highlighted, once painting is
  // done.
  void ExpectOnlyCurrentHighlighted() {
    // Finishes pending painting first; otherwise the pixels could still show the state before.
    list_->Update();
    // When the current headword is not among the lines this is -1, and then no line may be
    // inverted.
    const int32_t current = list_->FindCurrentLine();
    for (int i = 0; i < int(list_->GetLineCount()); ++i) EXPECT_EQ(IsInverted(i), i == current) << "line " << i;
  }

  long OnSelect(CHeadwordList*) { return ++selects_; }
  long OnDoubleClick(CHeadwordList*) { return ++doubleClicks_; }

  std::unique_ptr<CHeadwordList> list_;
  std::unique_ptr<sv::ScrollBar> bar_;
  int selects_ = 0;
  int doubleClicks_ = 0;
};

TEST_F(HeadwordListTest, LinesAboveTheWordLeaveItJustAboveTheMiddle) {
  const struct {
    int32_t lines;
    int32_t above;
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {10, 4}, {11, 4}};
  // The cases fit half the lines, rounded down, less 1, but at least 0: 11 gives 5 - 1 = 4, 4
  // gives 2 - 1 = 1, and 1 gives 0.
  for (const auto& c : cases) EXPECT_EQ(CHeadwordList::GetLinesAbove(c.lines), c.above) << c.lines;
}

TEST_F(HeadwordListTest, AWordFoundIsShownBelowItsNeighbours) {
  const int horse = IndexOf("horse");
  // Up to 4 headwords are shown above the word, so it must not stand too near the start of the
  // dictionary.
  ASSERT_GE(horse, 5);
  const struct {
    int lines;
    int above;
  } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {10, 4}, {11, 4}};
  for (const auto& c : cases) {
    MakeList(c.lines);
    EXPECT_TRUE(list_->SelectWord(Wide("horse"))) << c.lines;
    EXPECT_EQ(Current(), "horse");
    EXPECT_EQ(Lines(), Headwords(horse - c.above, c.lines)) << c.lines << " lines";
    EXPECT_EQ(list_->FindCurrentLine(), c.above);
  }
}

TEST_F(HeadwordListTest, NearTheEndTheWindowIsFilledFromAbove) {
  MakeList(10);
  const int last = int(headwords_.size()) - 1;
  // Only two headwords follow this one, where ten lines would want five below it. The lines are
  // therefore the last ten, and the word stands at (last - 2) - (last - 9) = 7.
  EXPECT_TRUE(list_->SelectWord(Wide(headwords_[last - 2])));
  EXPECT_EQ(Lines(), Headwords(last - 9, 10));
  EXPECT_EQ(list_->FindCurrentLine(), 7);
}

TEST_F(HeadwordListTest, AnUnknownTextShowsTheNearestHeadword) {
  MakeList(10);
  const struct {
    const char* typed;
    std::string shown;
  } cases[] = {
      {"cax", "chair"},                  // the next headword after it
      {"zzzzz", headwords_.back()},      // beyond the last: the one before it
      {"", headwords_.front()},          // before the first
  };
  for (const auto& c : cases) {
    // The answer is false because the text is no headword, yet a neighbour becomes the current
    // one. An unknown text thus leaves the list with a selection.
    EXPECT_FALSE(list_->SelectWord(Wide(c.typed))) << c.typed;
    EXPECT_EQ(Current(), c.shown) << c.typed;
    EXPECT_FALSE(list_->IsExact());
    EXPECT_GE(list_->FindCurrentLine(), 0);
  }
}

TEST_F(HeadwordListTest, AnInflectedFormShowsTheDictionarysSpelling) {
  MakeList(10);
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"bigger", "big"}, {"House", "house"}, {"horse", "horse"}};
  for (const auto& c : cases) {
    // True also where the spelling differs: "bigger" is found under "big", and the list counts
    // this as exact.
    EXPECT_TRUE(list_->SelectWord(Wide(c.typed))) << c.typed;
    EXPECT_EQ(Current(), c.shown);
    EXPECT_TRUE(list_->IsExact());
    EXPECT_EQ(list_->FindCurrentLine(), 4);
  }
}

TEST_F(HeadwordListTest, DownOnTheLastLineFetchesOneMoreHeadword) {
  MakeList(10);
  const int cat = IndexOf("cat");
  ASSERT_TRUE(list_->SelectWord(Wide("cat")));
  for (int i = 0; i < 5; ++i) sv::SendKey(*list_, sv::KeyCode(sv::KEY_DOWN));
  EXPECT_EQ(Current(), headwords_[cat + 5]);
  EXPECT_EQ(list_->FindCurrentLine(), 9);
  EXPECT_EQ(Lines(), Headwords(cat - 4, 10));
  const uint32_t fills = list_->GetFillCount();
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_DOWN));
  // The sixth step moves the lines by one: they began at cat - 4 and now begin at cat - 3.
  EXPECT_EQ(Current(), headwords_[cat + 6]);
  EXPECT_EQ(Lines(), Headwords(cat - 3, 10));
  EXPECT_EQ(list_->GetFillCount(), fills) << "one line is fetched, not a new window";
  // Each key reports a selection, six in all; SelectWord reports none.
  EXPECT_EQ(selects_, 6);
  ExpectOnlyCurrentHighlighted();
}

TEST_F(HeadwordListTest, UpOnTheFirstLineFetchesOneMoreHeadword) {
  MakeList(10);
  const int cat = IndexOf("cat");
  ASSERT_TRUE(list_->SelectWord(Wide("cat")));
  for (int i = 0; i < 5; ++i) sv::SendKey(*list_, sv::KeyCode(sv::KEY_UP));
  EXPECT_EQ(Current(), headwords_[cat - 5]);
  EXPECT_EQ(Lines(), Headwords(cat - 5, 10));
  ExpectOnlyCurrentHighlighted();
}

TEST_F(HeadwordListTest, HomeAndEndShowTheFirstAndLastHeadwords) {
  MakeList(10);
  ASSERT_TRUE(list_->SelectWord(Wide("horse")));
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_HOME));
  EXPECT_EQ(Current(), headwords_.front());
  EXPECT_EQ(Lines(), Headwords(0, 10));
  EXPECT_EQ(bar_->GetThumbPos(), CHeadwordList::ThumbOfLine(list_->GetLine(4)));
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_END));
  const int count = int(headwords_.size());
  EXPECT_EQ(Current(), headwords_.back());
  EXPECT_EQ(Lines(), Headwords(count - 10, 10));
  EXPECT_EQ(selects_, 2);
  // On the last headword Down changes nothing.
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_DOWN));
  EXPECT_EQ(Current(), headwords_.back());
  EXPECT_EQ(Lines(), Headwords(count - 10, 10));
  ExpectOnlyCurrentHighlighted();
  // Shifted keys are not the list's.
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_HOME, sv::KEY_SHIFT));
  EXPECT_EQ(Current(), headwords_.back());
  // The third report comes from Down on the last headword, which is reported although nothing
  // moved. The shifted Home adds none.
  EXPECT_EQ(selects_, 3);
}

TEST_F(HeadwordListTest, PagesMoveTheSelectionByAWindowLessOneLine) {
  MakeList(10);
  const int cat = IndexOf("cat");
  ASSERT_TRUE(list_->SelectWord(Wide("cat")));
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_PAGEDOWN));
  // A page is 10 - 1 = 9 headwords. The new word lands on the last line, so the lines run from cat
  // to cat + 9.
  EXPECT_EQ(Current(), headwords_[cat + 9]);
  EXPECT_EQ(list_->FindCurrentLine(), 9);
  ExpectOnlyCurrentHighlighted();
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_PAGEUP));
  EXPECT_EQ(Current(), "cat");
  // Nine back is the first of the lines already shown, so nothing has to scroll.
  EXPECT_EQ(list_->FindCurrentLine(), 0);
  ExpectOnlyCurrentHighlighted();
}

TEST_F(HeadwordListTest, TheScrollBarMovesTheLinesButNotTheSelection) {
  MakeList(10);
  const int cat = IndexOf("cat");
  ASSERT_TRUE(list_->SelectWord(Wide("cat")));
  // Painted before the bar moves, so that the highlight is already on the screen and has to travel
  // with its line.
  list_->Update();
  bar_->DoScroll(sv::SCROLL_LINEDOWN);
  EXPECT_EQ(Lines(), Headwords(cat - 3, 10));
  ExpectOnlyCurrentHighlighted();
  bar_->DoScroll(sv::SCROLL_PAGEDOWN);
  // The bar's page is the full ten lines, from cat - 3 to cat + 7, while the page keys move by
  // nine.
  EXPECT_EQ(Lines(), Headwords(cat + 7, 10));
  // -1 says that the current headword lies outside the lines; the check after it then expects no
  // highlight at all.
  EXPECT_EQ(list_->FindCurrentLine(), -1);
  ExpectOnlyCurrentHighlighted();
  bar_->DoScroll(sv::SCROLL_LINEUP);
  EXPECT_EQ(Lines(), Headwords(cat + 6, 10));
  EXPECT_EQ(Current(), "cat");
  EXPECT_EQ(selects_, 0);
  EXPECT_EQ(bar_->GetThumbPos(), CHeadwordList::ThumbOfLine(list_->GetLine(4)));
  // Down from a current headword above the lines fetches from it.
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_DOWN));
  // The step counts from "cat" and not from the lines on view, so the list comes back to it, with
  // "cat" on the first line.
  EXPECT_EQ(Current(), headwords_[cat + 1]);
  EXPECT_EQ(list_->GetLine(0), FromUtf8("cat"));
  ExpectOnlyCurrentHighlighted();
}

TEST_F(HeadwordListTest, TheThumbStandsForTheTwoLettersOfALine) {
  // The position is 26 times the first letter plus the second, counted from a = 0: "Zoo" is 25 *
  // 26 + 14 = 664. Case and accent do not count, and a missing second letter is taken as a. The
  // literal with \xe9 is split because the c after it would be read as one more hex digit.
  const struct {
    const char* line;
    int32_t position;
  } lines[] = {{"", 0},        {"a", 0},   {"aa", 0},   {"ab", 1},     {"ca", 52},    {"Cat", 52},
               {"\xe9" "clair", 4 * 26 + 2}, {"z", 650}, {"zz", 675}, {"Zoo", 25 * 26 + 14}};
  for (const auto& c : lines) EXPECT_EQ(CHeadwordList::ThumbOfLine(CRefString(c.line)), c.position) << c.line;
  // The way back: 25 is still "az", and 26 begins the next first letter with "ba".
  const struct {
    int32_t position;
    const char* key;
  } keys[] = {{0, "aa"}, {1, "ab"}, {25, "az"}, {26, "ba"}, {52, "ca"}, {675, "zz"}};
  for (const auto& c : keys) EXPECT_EQ(ToUtf8(CHeadwordList::KeyOfThumb(c.position)), c.key) << c.position;
}

TEST_F(HeadwordListTest, DraggingTheThumbRefillsAroundItsKeyAndKeepsTheSelection) {
  MakeList(10);
  ASSERT_TRUE(list_->SelectWord(Wide("horse")));
  EXPECT_EQ(bar_->GetRange(), (sv::Range{0, kHeadwordThumbRange}));
  // The key "ca" is no headword, so the lines are filled around the next one, "cake", with four
  // lines above it.
  bar_->DoScroll(sv::SCROLL_DRAG, CHeadwordList::ThumbOfLine("ca"));
  const int cake = IndexOf("cake");
  EXPECT_EQ(Lines(), Headwords(cake - 4, 10));
  EXPECT_EQ(Current(), "horse");
  EXPECT_EQ(selects_, 0);
  EXPECT_EQ(bar_->GetThumbPos(), CHeadwordList::ThumbOfLine("cake"));
  ExpectOnlyCurrentHighlighted();
}

class HeadwordListEdgeTest : public HeadwordListTest {
 protected:
  void SetUp() override {
    // Start takes the finished list of entries, so the lambda is called on the spot to join the
    // usual lines with the two outermost words.
    Start(SEngineInstallationOptions().Entries("EG", [] {
      std::vector<std::string> lines = ExtraEnglishGermanLines();
      for (const std::string& line : BoundaryWords()) lines.push_back(line);
      return lines;
    }()));
    session_ = OpenPair("EG");
    ASSERT_FALSE(session_.IsEmpty());
  }
};

TEST_F(HeadwordListEdgeTest, TheThumbDraggedToEitherEndStaysInsideTheRange) {
  // With one line, the middle line is the headword found for the key.
  MakeList(1);
  ASSERT_TRUE(list_->SelectWord(Wide("horse")));
  // The thumb ends between 1 and 675: dragged to 0 it goes to 1, although "aardvark" itself counts
  // as 0, and from 676 it goes back to 675, the place of "zzz".
  const struct {
    int32_t dragged;
    const char* shown;
    int32_t thumb;
  } cases[] = {{0, "aardvark", 1}, {676, "zzz", 675}, {52, "cake", 52}};
  for (const auto& c : cases) {
    bar_->DoScroll(sv::SCROLL_DRAG, c.dragged);
    EXPECT_EQ(ToUtf8(list_->GetLine(0)), c.shown) << c.dragged;
    EXPECT_EQ(bar_->GetThumbPos(), c.thumb) << c.dragged;
  }
}

TEST_F(HeadwordListTest, AClickSelectsTheLineAndADoubleClickReportsIt) {
  MakeList(10);
  ASSERT_TRUE(list_->SelectWord(Wide("cat")));
  Harness().Show();
  sv::SendClick(*list_, PointOfLine(2));
  EXPECT_EQ(Current(), ToUtf8(list_->GetLine(2)));
  EXPECT_EQ(selects_, 1);
  EXPECT_EQ(doubleClicks_, 0);
  EXPECT_TRUE(list_->HasFocus());
  // The button is up again, so the list must have given the mouse back.
  EXPECT_FALSE(list_->IsMouseCaptured());
  sv::SendClick(*list_, PointOfLine(7), 2);
  EXPECT_EQ(Current(), ToUtf8(list_->GetLine(7)));
  EXPECT_EQ(doubleClicks_, 1);
  // Below the last line there is nothing to select.
  const std::string before = Current();
  // The lowest pixel row lies in the spare half line that MakeList leaves under the tenth line.
  sv::SendClick(*list_, sv::Point(5, list_->GetOutputSizePixel().height - 1));
  EXPECT_EQ(Current(), before);
  ExpectOnlyCurrentHighlighted();
}

TEST_F(HeadwordListTest, DraggingAboveTheListScrollsOnATimerUntilThePointerMoves) {
  // Time passes only through Advance, so the auto-scroll runs exactly when the test wants it to
  // and no real waiting is needed.
  sv::CManualClock clock;
  MakeList(10);
  const int cat = IndexOf("cat");
  ASSERT_TRUE(list_->SelectWord(Wide("cat")));
  Harness().Show();
  // The button stays down from here to the release at the end, which makes the moves between them
  // a drag.
  sv::SendMouseButtonDown(*list_, PointOfLine(4));
  // The move returns at once after one line: the rest runs on the timer.
  sv::SendMouseMove(*list_, sv::Point(10, -5), sv::MOUSE_LEFT);
  EXPECT_EQ(Current(), headwords_[cat - 1]);
  EXPECT_TRUE(list_->IsAutoScrolling());
  clock.Advance(kHeadwordAutoScrollMilliseconds * 8);
  const int reached = IndexOf(Current());
  // At least two more steps after the first one; the exact number for eight intervals is left
  // open.
  EXPECT_LT(reached, cat - 2);
  // Moving the pointer back into the list ends it.
  sv::SendMouseMove(*list_, PointOfLine(5), sv::MOUSE_LEFT);
  EXPECT_FALSE(list_->IsAutoScrolling());
  const std::string settled = Current();
  EXPECT_EQ(settled, ToUtf8(list_->GetLine(5)));
  // The clock runs on to show that the timer is stopped and not just waiting for its next turn.
  clock.Advance(kHeadwordAutoScrollMilliseconds * 4);
  EXPECT_EQ(Current(), settled);
  // Below the list it runs the other way; a key ends it.
  sv::SendMouseMove(*list_, sv::Point(10, list_->GetOutputSizePixel().height + 3), sv::MOUSE_LEFT);
  // The first step is made by the move itself, without the clock, just as above the list.
  EXPECT_EQ(IndexOf(Current()), IndexOf(settled) + 1);
  EXPECT_TRUE(list_->IsAutoScrolling());
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_ESCAPE));
  EXPECT_FALSE(list_->IsAutoScrolling());
  const std::string stopped = Current();
  clock.Advance(kHeadwordAutoScrollMilliseconds * 4);
  EXPECT_EQ(Current(), stopped);
  sv::SendMouseButtonUp(*list_, PointOfLine(3));
  EXPECT_FALSE(list_->IsMouseCaptured());
  ExpectOnlyCurrentHighlighted();
}

TEST_F(HeadwordListTest, AutoScrollStopsAtTheDictionarysStart) {
  sv::CManualClock clock;
  MakeList(10);
  // The second headword is one step from the start, so the move alone reaches it and the timer has
  // nowhere left to go.
  ASSERT_TRUE(list_->SelectWord(Wide(headwords_[1])));
  Harness().Show();
  sv::SendMouseButtonDown(*list_, PointOfLine(list_->FindCurrentLine()));
  sv::SendMouseMove(*list_, sv::Point(10, -5), sv::MOUSE_LEFT);
  clock.Advance(kHeadwordAutoScrollMilliseconds * 4);
  EXPECT_EQ(Current(), headwords_.front());
  EXPECT_FALSE(list_->IsAutoScrolling());
  sv::SendMouseButtonUp(*list_, sv::Point(10, -5));
}

// A font that measures 0 pixels high.
class CFlatFontList : public CHeadwordList {
 public:
  using CHeadwordList::CHeadwordList;

 protected:
  // Only the measuring is replaced; the list still has to turn the 0 into a height it can divide
  // by.
  int32_t MeasureLineHeight(const CRefString&) const override { return 0; }
};

TEST_F(HeadwordListTest, ALineHeightOfZeroIsTakenAsOnePixel) {
  CFlatFontList list(&Harness(), sv::ResId(20));
  // The list also works without a scroll bar.
  list.SetPairSession(&session_, nullptr);
  list.ChangeOutputSizePixel(sv::Size(200, 30));
  ASSERT_TRUE(list.SelectWord(Wide("horse")));
  EXPECT_EQ(list.GetLineHeight(), 1);
  EXPECT_EQ(list.GetIndent(), 0);
  EXPECT_EQ(list.GetLineCount(), 30u);
  Harness().Show();
  sv::SendClick(list, sv::Point(5, 3));
  EXPECT_EQ(list.GetCurrentText(), list.GetLine(3));
  list.ChangeOutputSizePixel(sv::Size(200, 0));
  EXPECT_TRUE(list.SelectWord(Wide("horse")));
  // Even with no height at all one line is kept, so the current headword still has a place.
  EXPECT_EQ(list.GetLineCount(), 1u);
}

TEST_F(HeadwordListTest, TheListIsDrawnOnTheScreen) {
  MakeList(10);
  ASSERT_TRUE(list_->SelectWord(Wide("cat")));
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(Harness(), "HeadwordList.png", 5000, shot));
  EXPECT_GT(shot.distinctColors, 2u);
}

// With an empty dictionary every answer is empty, as an empty session's.
TEST_F(HeadwordListTest, WhenEveryAnswerIsEmptyOneEmptyLineIsShownHighlighted) {
  CPairSession empty;
  MakeList(10);
  // Replaces the session MakeList has set; the bar stays the same.
  list_->SetPairSession(&empty, bar_.get());
  EXPECT_FALSE(list_->SelectWord(Wide("house")));
  ASSERT_EQ(list_->GetLineCount(), 1u);
  EXPECT_EQ(Current(), "");
  EXPECT_EQ(list_->FindCurrentLine(), 0);
  // Names for the failure messages, in the same order as the codes below.
  const char* const keys[] = {"down", "up", "page up", "page down", "home", "end"};
  const uint16_t codes[] = {sv::KEY_DOWN, sv::KEY_UP, sv::KEY_PAGEUP, sv::KEY_PAGEDOWN, sv::KEY_HOME, sv::KEY_END};
  for (size_t i = 0; i < std::size(codes); ++i) {
    sv::SendKey(*list_, sv::KeyCode(codes[i]));
    EXPECT_EQ(list_->GetLineCount(), 1u) << keys[i];
    EXPECT_EQ(list_->FindCurrentLine(), 0) << keys[i];
  }
  bar_->DoScroll(sv::SCROLL_LINEDOWN);
  bar_->DoScroll(sv::SCROLL_DRAG, 300);
  EXPECT_EQ(list_->GetLineCount(), 1u);
  // The empty line would count as 0, but the thumb stops at 1 here too.
  EXPECT_EQ(bar_->GetThumbPos(), 1);
  ExpectOnlyCurrentHighlighted();
}

}  // namespace headword_list_test
