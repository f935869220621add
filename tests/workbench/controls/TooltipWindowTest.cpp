/*
 * Checks the tooltip popup: where it is placed for a pointer position, how it sizes itself to its
 * text, and what it draws. Placement is a static calculation and is tested on plain numbers
 * without a window. The other tests create a tip, which stays hidden until ShowAt sizes, places
 * and shows it, and then read its pixels or take a screenshot.
 */
#include "workbench/controls/TooltipWindow.h"

#include <gtest/gtest.h>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/Services.h"

namespace {

using sv::Point;
using sv::Size;

struct SPlaceCase {
  Point pointer;
  Size size;
  int32_t screenWidth;
  Point expected;
};

TEST(TooltipWindowTest, ThePopupSitsBelowThePointerAndInsideTheRightEdge) {
  // A popup may end exactly at the edge, as 964 + 60 = 1024 does. One pixel more and it is moved
  // to 1024 - 60 - 2 = 962, which leaves 2 pixels free. Only x is corrected.
  const SPlaceCase cases[] = {
      {{100, 50}, {60, 20}, 1024, {100, 50 + kPointerHeight}},
      {{964, 50}, {60, 20}, 1024, {964, 50 + kPointerHeight}},           // ends exactly at the edge
      {{965, 50}, {60, 20}, 1024, {1024 - 60 - 2, 50 + kPointerHeight}},  // would pass it: moved left
      {{1020, 700}, {80, 18}, 1024, {942, 700 + kPointerHeight}},
  };
  for (const SPlaceCase& c : cases) {
    EXPECT_EQ(CTooltipWindow::PlaceBelowPointer(c.pointer, c.size, c.screenWidth), c.expected)
        << c.pointer.x << "," << c.pointer.y;
  }
}

TEST(TooltipWindowTest, ThePopupSizesItselfToItsTextAndDrawsAFramedYellowBox) {
  TestApp();
  sv::WorkWindow owner(nullptr);
  owner.ChangeOutputSizePixel(Size(200, 100));
  owner.Show();
  CTooltipWindow tip(&owner, "Wort bearbeiten");
  EXPECT_TRUE(tip.IsFloating());
  EXPECT_FALSE(tip.IsVisible());

  tip.ShowAt(Point(40, 30));
  EXPECT_TRUE(tip.IsVisible());
  const Size text = tip.GetTextSize("Wort bearbeiten");
  EXPECT_EQ(tip.GetTipSize(), Size(text.width + kTooltipPadding, text.height + kTooltipPadding));
  EXPECT_EQ(tip.GetOutputSizePixel(), tip.GetTipSize());
  EXPECT_EQ(tip.GetPosPixel(), Point(40, 30 + kPointerHeight));

  const Size size = tip.GetOutputSizePixel();
  EXPECT_EQ(tip.GetPixel(Point(0, 0)), 0x000000u);
  EXPECT_EQ(tip.GetPixel(Point(size.width - 1, size.height - 1)), 0x000000u);
  EXPECT_EQ(tip.GetPixel(Point(1, 1)), GetTooltipBackground().GetRgb());
  // The text is drawn in black (smoothed at its edges) inside the frame.
  int dark = 0;
  // The loops leave out the outermost pixels, since the black frame would otherwise be counted as
  // text.
  for (int32_t y = 1; y < size.height - 1; ++y) {
    for (int32_t x = 1; x < size.width - 1; ++x) {
      const uint32_t pixel = tip.GetPixel(Point(x, y));
      // A pixel counts as dark when its red, green and blue add up to less than 384, an average
      // below 128, so the darker smoothed edges count too.
      if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 0x80) ++dark;
    }
  }
  EXPECT_GT(dark, 40);
}

TEST(TooltipWindowTest, ScreenshotShowsTheTooltip) {
  TestApp();
  sv::WorkWindow owner(nullptr);
  owner.ChangeOutputSizePixel(Size(200, 100));
  owner.Show();
  CTooltipWindow tip(&owner, "Sprache wechseln");
  tip.ShowAt(Point(20, 20));
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(tip, "TooltipWindow.png", 5000, shot));
  EXPECT_EQ(shot.size, tip.GetOutputSizePixel());
  EXPECT_GT(shot.distinctColors, 2u);
}

}  // namespace
