/*
 * Checks the scrolling drawing surface that the panes build on: line layout with a pen and a
 * growing extent, text rectangles and fields, and the link between extent, offset and scroll bars.
 * Layout works in document coordinates, and the offset is subtracted when something reaches the
 * window. The extent grows as lines are added, but the bars take it over only when
 * UpdateScrollBars is called, so the tests lay out or set the extent first and update the bars
 * afterwards. Most tests draw directly on a blank canvas; the user's scrolling is tried on a pane
 * with real lines.
 */
#include "workbench/controls/ScrollControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestPanes.h"
#include "fixtures/WorkbenchTestSupport.h"

namespace {

using sv::Point;
using sv::Rectangle;
using sv::Size;

// A scroll control that draws nothing of its own.
class CCanvas : public CScrollControl {
 public:
  explicit CCanvas(sv::Window* parent) : CScrollControl(parent, sv::ResId(0)) {
    SetPosSizePixel(Point(0, 0), Size(200, 100));
    Show();
  }
  void Paint(const Rectangle&) override {}
};

// Plays the part of a handler that the bar's owner had installed, and counts how often it is still
// reached.
struct SSavedLink {
  int calls = 0;
  void OnScroll(sv::ScrollBar*) { ++calls; }
};

class ScrollControlTest : public ::testing::Test {
 protected:
  sv::WorkWindow host_{nullptr};
};

TEST_F(ScrollControlTest, LinesAdvanceByDescentLeadingAndGapAndGrowTheExtent) {
  CCanvas canvas(&host_);
  CLineMetrics metrics;
  metrics.Add(sv::FontMetric{10, 3, 1});
  metrics.Add(sv::FontMetric{8, 4, 0});
  // Each value is the maximum taken separately, so the line mixes both fonts: ascent 10 from the
  // first, descent 4 from the second, leading 1 from the first, together 15.
  EXPECT_EQ(metrics.ascent, 10);
  EXPECT_EQ(metrics.descent, 4);
  EXPECT_EQ(metrics.height, 15);
  canvas.SetMargin(Point(4, 5));
  canvas.StartLines(10);
  // The pen starts at the left margin, and its y is the top margin 5 plus the ascent 10.
  EXPECT_EQ(canvas.GetPen(), Point(4, 15));
  canvas.SetPen(Point(50, 15));
  canvas.NewLine(metrics, metrics.ascent);
  EXPECT_EQ(canvas.GetPen(), Point(4, 15 + 4 + 1 + 10));
  // The width is the pen's furthest x before the line break, 50, even though the pen is back at 4.
  // The height is the new baseline 30 plus the descent 4.
  EXPECT_EQ(canvas.GetExtent(), Size(50, 30 + 4));
  canvas.NewLineBy(7);
  EXPECT_EQ(canvas.GetPen(), Point(4, 37));
  EXPECT_EQ(canvas.GetExtent(), Size(50, 37 + 14));
}

TEST_F(ScrollControlTest, DocumentCoordinatesBeyond16BitsDoNotWrap) {
  CCanvas canvas(&host_);
  CLineMetrics metrics;
  metrics.Add(sv::FontMetric{10, 3, 0});
  canvas.StartLines(0);
  // Each line advances by 10 + 3 = 13, so the pen ends at 65000, past the signed 16-bit limit of
  // 32767. The offset of 70000 below passes the unsigned limit of 65535 too.
  for (int i = 0; i < 5000; ++i) canvas.NewLine(metrics, metrics.ascent);
  EXPECT_EQ(canvas.GetPen().y, 5000 * 13);
  EXPECT_EQ(canvas.GetExtent().height, 5000 * 13 + 3);
  canvas.SetOffset(Size(0, 70000));
  canvas.Erase();
  canvas.HighlightRect(Rectangle(0, 70010, 9, 70019));
  // Document rows 70010 to 70019 lie at window rows 10 to 19 under this offset, so row 15 is
  // inverted to black and row 25 stays white.
  EXPECT_EQ(canvas.GetPixel(Point(5, 15)), 0x000000u);
  EXPECT_EQ(canvas.GetPixel(Point(5, 25)), 0xFFFFFFu);
  EXPECT_EQ(canvas.PixelToLogic(Point(0, 10)), Point(0, 70010));
}

TEST_F(ScrollControlTest, TextRectanglesFollowTheFontsAlignment) {
  CCanvas canvas(&host_);
  const sv::FontMetric metric = canvas.GetFontMetric();
  const int32_t width = canvas.GetTextSize("Haus").width;
  const int32_t height = metric.ascent + metric.descent;
  struct SCase {
    sv::FontAlign align;
    int32_t top;
  };
  // The pen's y of 40 is the top, the baseline or the bottom of the text, depending on the font's
  // alignment; the rectangle's top shifts accordingly.
  const SCase cases[] = {{sv::ALIGN_TOP, 40}, {sv::ALIGN_BASELINE, 40 - metric.ascent}, {sv::ALIGN_BOTTOM, 40 - height}};
  for (const SCase& c : cases) {
    sv::Font font = canvas.GetFont();
    font.ChangeAlign(c.align);
    canvas.ChangeFont(font);
    canvas.SetPen(Point(10, 40));
    Rectangle rect;
    canvas.DrawTextRect("Haus", rect);
    EXPECT_EQ(rect, Rectangle(10, c.top, 10 + width - 1, c.top + height - 1)) << int(c.align);
    EXPECT_EQ(canvas.GetPen(), Point(10 + width, 40));
  }
  canvas.SetPen(Point(10, 40));
  Rectangle empty;
  canvas.DrawTextRect("", empty);
  // An empty text yields an empty rectangle, marked by its right edge, and leaves the pen where it
  // was.
  EXPECT_EQ(empty.right, sv::kRectEmpty);
  EXPECT_EQ(canvas.GetPen(), Point(10, 40));
}

TEST_F(ScrollControlTest, FieldsAlignTheirTextAndMoveThePenPastTheField) {
  CCanvas canvas(&host_);
  const sv::FontMetric metric = canvas.GetFontMetric();
  const int32_t w = canvas.GetTextSize("ab").width;
  struct SCase {
    int alignment;
    int32_t x;
  };
  // 0 is left, 1 centred and 2 right within the 100 pixels; an unknown value such as 7 falls back
  // to left.
  const SCase cases[] = {{0, 10}, {1, 10 + (100 - w) / 2}, {2, 10 + 100 - w}, {7, 10}};
  for (const SCase& c : cases) {
    canvas.SetPen(Point(10, 20));
    Rectangle rect;
    canvas.DrawTextField("ab", 100, rect, c.alignment);
    // The right and bottom edges lie one pixel further out than those DrawTextRect reports, which
    // subtract 1.
    EXPECT_EQ(rect, Rectangle(c.x, 20, c.x + w, 20 + metric.ascent + metric.descent)) << c.alignment;
    EXPECT_EQ(canvas.GetPen(), Point(110, 20));
  }
  canvas.SetPen(Point(10, 20));
  Rectangle rect;
  canvas.DrawTextField("ab", 1, rect, 2);  // a text wider than its field widens it
  EXPECT_EQ(canvas.GetPen(), Point(10 + w, 20));
}

TEST_F(ScrollControlTest, BarsFollowTheExtentAndAFittingContentDisablesThem) {
  CCanvas canvas(&host_);
  sv::ScrollBar horizontal(&host_, sv::WinBits(sv::WB_HORZ));
  sv::ScrollBar vertical(&host_);
  canvas.SetScrollBars(&horizontal, &vertical);
  canvas.SetExtent(Size(500, 700));
  canvas.UpdateScrollBars();
  EXPECT_TRUE(horizontal.IsEnabled());
  // The range is the extent less the output size: 500 - 200 = 300 across and 700 - 100 = 600 down.
  EXPECT_EQ(horizontal.GetRange(), (sv::Range{0, 300}));
  EXPECT_EQ(horizontal.GetPageSize(), 200);
  EXPECT_EQ(vertical.GetRange(), (sv::Range{0, 600}));
  canvas.ScrollTo(Size(120, 900));
  EXPECT_EQ(canvas.GetOffset(), Size(120, 600));  // clamped by the bar
  canvas.SetExtent(Size(150, 100));
  canvas.UpdateScrollBars();
  EXPECT_FALSE(horizontal.IsEnabled());
  // Once the content fits, the old offset of 120 has to go back to 0, or the left part would stay
  // out of reach behind a disabled bar.
  EXPECT_EQ(canvas.GetOffset().width, 0);
  EXPECT_TRUE(vertical.IsEnabled());  // equal to the output: enabled, nothing to scroll
  EXPECT_EQ(vertical.GetRange(), (sv::Range{0, 0}));
  canvas.SetLineStep(30);
  canvas.SetExtent(Size(150, 400));
  canvas.UpdateScrollBars();
  // Three whole steps of 30 fit into the 100 visible pixels, so a page is 90.
  EXPECT_EQ(vertical.GetPageSize(), 90);
}

TEST_F(ScrollControlTest, ANarrowRectangleNeverScrollsTheView) {
  CCanvas canvas(&host_);
  sv::ScrollBar vertical(&host_);
  canvas.SetScrollBars(nullptr, &vertical);
  canvas.SetExtent(Size(200, 1000));
  canvas.UpdateScrollBars();
  // Left and right are both 10, and such a rectangle is ignored although it lies far below the
  // view.
  canvas.MakeVisible(Rectangle(10, 500, 10, 540), 1);
  EXPECT_EQ(canvas.GetOffset(), Size(0, 0));
  canvas.MakeVisible(Rectangle(10, 500, 30, 540), 0);
  // Scrolling down goes just far enough to put the rectangle's bottom at the view's lower edge;
  // scrolling up, below, puts its top at the upper edge.
  EXPECT_EQ(canvas.GetOffset().height, 540 - 100);
  EXPECT_EQ(vertical.GetThumbPos(), 440);
  canvas.MakeVisible(Rectangle(10, 20, 30, 40), 0);
  EXPECT_EQ(canvas.GetOffset().height, 20);
}

TEST_F(ScrollControlTest, TheUsersScrollMovesTheViewThenCallsTheBarsOwnHandler) {
  CLinePane pane(&host_, 40);
  pane.SetPosSizePixel(Point(0, 0), Size(200, 100));
  pane.Show();
  sv::ScrollBar vertical(&host_);
  SSavedLink saved;
  vertical.ChangeScrollHdl(sv::Link::Of<&SSavedLink::OnScroll>(&saved));
  pane.SetScrollBars(nullptr, &vertical);
  // The paint sets the extent, so it must run before UpdateScrollBars reads it.
  pane.LayOut();
  pane.UpdateScrollBars();
  pane.SetLineSize(1, 7);
  const std::vector<uint32_t> top = pane.CopyPixels();
  vertical.DoScroll(sv::SCROLL_LINEDOWN);
  EXPECT_EQ(pane.GetOffset().height, 7);
  EXPECT_EQ(saved.calls, 1);
  vertical.DoScroll(sv::SCROLL_DRAG, 0);
  // Carries out any pending paint before the pixels are compared.
  pane.Update();
  EXPECT_EQ(pane.GetOffset().height, 0);
  EXPECT_EQ(pane.CopyPixels(), top);  // scrolled away and back: the same picture
  EXPECT_EQ(saved.calls, 2);
}

TEST_F(ScrollControlTest, TheDosCharacterSetShowsAccentsThroughItsTable) {
  CCanvas ansi(&host_);
  CCanvas dos(&host_);
  sv::Font font = dos.GetFont();
  font.ChangeCharSet(sv::CHARSET_IBMPC);
  dos.ChangeFont(font);
  // The bytes are accented letters in the ANSI set. The canvas with the DOS font must map them, so
  // that width, pixels and pen match the plain one.
  const CRefString word("Caf\xE9 na\xEFve");
  EXPECT_EQ(dos.MeasureText(word, 0, 0xFFFF), ansi.MeasureText(word, 0, 0xFFFF));
  ansi.Erase();
  dos.Erase();
  ansi.SetPen(Point(2, 2));
  dos.SetPen(Point(2, 2));
  ansi.DrawText(word);
  dos.DrawText(word);
  EXPECT_EQ(dos.CopyPixels(), ansi.CopyPixels());
  EXPECT_EQ(dos.GetPen(), ansi.GetPen());
}

}  // namespace
