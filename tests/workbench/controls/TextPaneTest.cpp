/*
 * Checks selection in a pane of text items: how the highlight is drawn, which keys and clicks move
 * it, and when the pane calls Select and DoubleClick. CLinePane records those calls as the letters
 * S and D, so a test can compare both their number and their order. A pane starts with item 0
 * selected, and item rectangles exist only after a paint, which is why each test runs its pane
 * through Place before it clicks or reads pixels. Pictures are compared as whole pixel copies to
 * prove that nothing else was touched.
 */
#include "workbench/controls/TextPane.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestPanes.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/SyntheticInput.h"

namespace {

using sv::KeyCode;
using sv::Point;
using sv::Size;

// The panes' parent window; it collects the key codes that a pane passes on instead of handling.
class CKeyHost : public sv::WorkWindow {
 public:
  CKeyHost() : sv::WorkWindow(nullptr) { ChangeOutputSizePixel(Size(260, 140)); }
  void KeyInput(const sv::KeyEvent& event) override { keys.push_back(event.GetKeyCode().GetFullCode()); }
  std::vector<uint16_t> keys;
};

class TextPaneTest : public ::testing::Test {
 protected:
  // The order matters: the paint in LayOut fills the item rectangles and the extent, and
  // UpdateScrollBars then derives the bar's range from that extent.
  void Place(CLinePane& pane) {
    pane.SetPosSizePixel(Point(0, 0), Size(200, 100));
    pane.Show();
    bar_.SetPosSizePixel(Point(200, 0), Size(16, 100));
    pane.SetScrollBars(nullptr, &bar_);
    pane.LayOut();
    pane.UpdateScrollBars();
  }

  void Key(CLinePane& pane, uint16_t code) { sv::SendKey(pane, KeyCode(code, 0)); }

  Point Inside(const CLinePane& pane, size_t item) {
    // Item rectangles are in document coordinates; the conversion takes the scroll offset into
    // account, so the point is right for the pane's present position only.
    const sv::Rectangle r = pane.LogicToPixel(pane.RectOf(item));
    return Point(r.left + 1, r.top + 1);
  }

  CKeyHost host_;
  sv::ScrollBar bar_{&host_};
};

TEST_F(TextPaneTest, AHighlightToggledTwiceRestoresThePictureByteForByte) {
  for (const uint8_t mode : {kHighlightInvert, kHighlightOutline}) {
    CLinePane pane(&host_, 4);
    pane.SetHighlightMode(mode);
    Place(pane);
    const std::vector<uint32_t> first = pane.CopyPixels();
    // Moves the highlight from item 0 to item 2. Going back to 0 must undo both drawings exactly,
    // as a leftover pixel would make the copies differ.
    pane.SelectItem(2, false);
    const std::vector<uint32_t> moved = pane.CopyPixels();
    EXPECT_NE(moved, first) << int(mode);
    pane.SelectItem(0, false);
    EXPECT_EQ(pane.CopyPixels(), first) << int(mode);
    pane.LayOut();  // a repaint shows the same picture again
    EXPECT_EQ(pane.CopyPixels(), first) << int(mode);
  }
}

TEST_F(TextPaneTest, TheHighlightCoversTheSelectedItemOnly) {
  CLinePane pane(&host_, 3);
  Place(pane);
  const sv::Rectangle item = pane.LogicToPixel(pane.RectOf(0));
  const sv::Rectangle other = pane.LogicToPixel(pane.RectOf(1));
  // Inverted white background is black inside the item, untouched beside it.
  EXPECT_EQ(pane.GetPixel(Point(item.right, item.top)), 0x000000u);
  EXPECT_EQ(pane.GetPixel(Point(other.right, other.top)), 0xFFFFFFu);
  EXPECT_EQ(pane.GetPixel(Point(item.right + 1, item.top)), 0xFFFFFFu);
}

TEST_F(TextPaneTest, SelectingTheSelectedItemNeitherDrawsNorCallsSelect) {
  CLinePane pane(&host_, 3);
  Place(pane);
  const std::vector<uint32_t> before = pane.CopyPixels();
  // Item 0 is selected from the start, so even a call that asks for Select does nothing.
  pane.SelectItem(0, true);
  EXPECT_EQ(pane.CopyPixels(), before);
  EXPECT_EQ(pane.events, "");
}

TEST_F(TextPaneTest, CursorKeysMoveTheSelectionWithinTheItems) {
  struct SCase {
    uint16_t from;
    uint16_t key;
    uint16_t expected;
  };
  // Moves stop at the ends, so Down on item 4 stays there. Without a selection Down enters at item
  // 0, while Up leaves the pane without one.
  const SCase cases[] = {
      {1, sv::KEY_DOWN, 2},   {1, sv::KEY_RIGHT, 2},    {4, sv::KEY_DOWN, 4},
      {1, sv::KEY_UP, 0},     {1, sv::KEY_LEFT, 0},     {0, sv::KEY_UP, 0},
      {3, sv::KEY_HOME, 0},   {3, sv::KEY_PAGEUP, 0},   {1, sv::KEY_END, 4},
      {1, sv::KEY_PAGEDOWN, 4}, {2, sv::KEY_A, 2},      {kNoItem, sv::KEY_DOWN, 0},
      {kNoItem, sv::KEY_UP, kNoItem},
  };
  for (const SCase& c : cases) {
    CLinePane pane(&host_, 5);
    Place(pane);
    // Passing false sets the starting item without calling Select, so that what is recorded later
    // comes from the key.
    pane.SelectItem(c.from, false);
    pane.events.clear();
    pane.GrabFocus();
    Key(pane, c.key);
    EXPECT_EQ(pane.GetSelectedItem(), c.expected) << c.from << " key " << c.key;
    EXPECT_EQ(pane.events, c.expected != c.from ? "S" : "") << c.from << " key " << c.key;
  }
  // A key the pane does not move by goes on to the window it lies in
  // (Escape closes the inflection window from its table).
  EXPECT_EQ(host_.keys, std::vector<uint16_t>{sv::KEY_A});
}

TEST_F(TextPaneTest, AnEmptyPaneIgnoresClicksAndKeys) {
  CLinePane pane(&host_, 0);
  Place(pane);
  pane.GrabFocus();
  for (const uint16_t key : {sv::KEY_DOWN, sv::KEY_END, sv::KEY_PAGEDOWN, sv::KEY_HOME}) Key(pane, key);
  sv::SendClick(pane, Point(5, 5));
  // The selection reads 0 although there is no item 0, so an index from an empty pane must be
  // checked against the item count before use.
  EXPECT_EQ(pane.GetSelectedItem(), 0);
  EXPECT_EQ(pane.events, "");
}

TEST_F(TextPaneTest, AQuietPaneCallsSelectForClicksButNotForKeys) {
  CLinePane pane(&host_, 4, true);
  Place(pane);
  pane.GrabFocus();
  Key(pane, sv::KEY_DOWN);
  EXPECT_EQ(pane.GetSelectedItem(), 1);
  EXPECT_EQ(pane.events, "");
  sv::SendClick(pane, Inside(pane, 3));
  EXPECT_EQ(pane.GetSelectedItem(), 3);
  EXPECT_EQ(pane.events, "S");
}

TEST_F(TextPaneTest, ADoubleClickSelectsFirstThenCallsDoubleClick) {
  CLinePane pane(&host_, 4);
  Place(pane);
  // The last argument is the number of clicks; the first one selects item 2, so DoubleClick
  // already finds the new selection.
  sv::SendClick(pane, Inside(pane, 2), 2);
  EXPECT_EQ(pane.GetSelectedItem(), 2);
  EXPECT_EQ(pane.events, "SD");
  EXPECT_TRUE(pane.HasFocus());
}

TEST_F(TextPaneTest, AClickBesideEveryItemChangesNothing) {
  CLinePane pane(&host_, 2);
  Place(pane);
  sv::SendClick(pane, Point(190, 95));
  EXPECT_EQ(pane.GetSelectedItem(), 0);
  EXPECT_EQ(pane.events, "");
}

TEST_F(TextPaneTest, PanesHoldMoreThan255ItemsAndScrollToTheSelectedOne) {
  CLinePane pane(&host_, 300);
  Place(pane);
  ASSERT_GT(pane.GetExtent().height, 100);
  pane.GrabFocus();
  Key(pane, sv::KEY_END);
  EXPECT_EQ(pane.GetSelectedItem(), 299);
  Key(pane, sv::KEY_UP);
  EXPECT_EQ(pane.GetSelectedItem(), 298);
  // The item is in view, and the bar's thumb stands at the offset.
  const sv::Rectangle shown = pane.LogicToPixel(pane.RectOf(298));
  EXPECT_GE(shown.top, 0);
  EXPECT_LT(shown.bottom, 100);
  EXPECT_EQ(bar_.GetThumbPos(), pane.GetOffset().height);
  // An index cut to 8 bits would turn 298 into 42 and scroll to the wrong line.
  EXPECT_GT(pane.GetOffset().height, 255 * 10);
}

TEST_F(TextPaneTest, NoSelectionIsApartFromEveryItem) {
  CLinePane plain(&host_, 3);
  // Set before Place, because the paint there must already leave out the highlight; this picture
  // is the reference for a pane without a selection.
  plain.SetHighlightMode(kHighlightNone);
  Place(plain);
  const std::vector<uint32_t> unhighlighted = plain.CopyPixels();
  CLinePane pane(&host_, 3);
  Place(pane);
  pane.SelectItem(kNoItem, true);
  EXPECT_EQ(pane.GetSelectedItem(), kNoItem);
  EXPECT_EQ(pane.CopyPixels(), unhighlighted);
  EXPECT_EQ(pane.events, "S");
  // A repaint renews the highlight at its end, and with no selection that step must draw nothing.
  pane.LayOut();
  EXPECT_EQ(pane.CopyPixels(), unhighlighted);
}

}  // namespace
