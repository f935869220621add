/*
 * Draws on off-screen VirtualDevices and checks the result pixel by pixel through GetPixel and
 * CopyPixels. Brushes, pens, raster operation, map mode and font are state of the device, so each
 * test sets them before the drawing calls that depend on them. Several tests compare whole
 * pictures, either before and after a pair of drawings that must cancel out or between two devices
 * that must draw alike.
 */
#include "workbench/ui/OutputDevice.h"

#include <gtest/gtest.h>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Bitmap.h"

namespace {

using sv::Brush;
using sv::Color;
using sv::Pen;
using sv::Point;
using sv::Rectangle;
using sv::Size;
using sv::VirtualDevice;

// A device with a picture that is not uniform, so that a wrong restore shows.
void DrawSomething(VirtualDevice& device) {
  // Erase fills with the background brush, so the brush has to be changed first for the picture to
  // start out white.
  device.ChangeBackgroundBrush(Brush(Color(sv::COL_WHITE)));
  device.Erase();
  device.ChangeFillInBrush(Brush(Color(200, 30, 30)));
  device.ChangePen(Pen(Color(0, 0, 120)));
  device.DrawRect(Rectangle(5, 5, 40, 30));
  device.DrawText(Point(10, 35), "Wörter");
}

TEST(OutputDeviceTest, InvertingTwiceRestoresEveryPixel) {
  VirtualDevice device(Size(80, 60));
  DrawSomething(device);
  const std::vector<uint32_t> before = device.CopyPixels();
  // The area cuts through the filled rectangle, its outline and the text, so several colours get
  // inverted. Pixel (0, 10) lies left of the rectangle that starts at x = 5 and is therefore plain
  // white before.
  device.HighlightRect(Rectangle(0, 10, 50, 45));
  const std::vector<uint32_t> inverted = device.CopyPixels();
  EXPECT_NE(inverted, before);
  EXPECT_EQ(device.GetPixel(Point(0, 10)), 0x000000u);  // white inverted
  device.HighlightRect(Rectangle(0, 10, 50, 45));
  EXPECT_EQ(device.CopyPixels(), before);
}

TEST(OutputDeviceTest, ExclusiveOrShapesTwiceRestoreEveryPixel) {
  VirtualDevice device(Size(80, 60));
  DrawSomething(device);
  const std::vector<uint32_t> before = device.CopyPixels();
  // Exclusive-or with the same value twice gives the old value back, and a white pen flips every
  // colour bit. The null brush keeps the inside of the rectangle out of it.
  device.ChangeRasterOp(sv::ROP_XOR);
  device.ChangePen(Pen(Color(255, 255, 255)));
  device.ChangeFillInBrush(Brush(sv::BRUSH_NULL));
  device.DrawRect(Rectangle(2, 3, 60, 50));
  device.DrawLine(Point(0, 0), Point(79, 59));
  EXPECT_NE(device.CopyPixels(), before);
  // The shapes are repeated in reverse order, which makes no difference: exclusive-or is
  // commutative, so pixels where line and outline cross come back too.
  device.DrawLine(Point(0, 0), Point(79, 59));
  device.DrawRect(Rectangle(2, 3, 60, 50));
  EXPECT_EQ(device.CopyPixels(), before);
}

TEST(OutputDeviceTest, AnOutlineTouchesOnlyTheBorder) {
  VirtualDevice device(Size(20, 20));
  device.ChangeBackgroundBrush(Brush(Color(sv::COL_WHITE)));
  device.Erase();
  device.ChangeFillInBrush(Brush(sv::BRUSH_NULL));
  device.ChangePen(Pen(Color(0, 0, 0)));
  // Both corners belong to the rectangle: (10, 8) is still border, while x = 11 is already
  // outside.
  device.DrawRect(Rectangle(2, 2, 10, 8));
  EXPECT_EQ(device.GetPixel(Point(2, 2)), 0u);
  EXPECT_EQ(device.GetPixel(Point(10, 8)), 0u);
  EXPECT_EQ(device.GetPixel(Point(6, 2)), 0u);
  EXPECT_EQ(device.GetPixel(Point(6, 5)), 0xFFFFFFu);
  EXPECT_EQ(device.GetPixel(Point(11, 5)), 0xFFFFFFu);
}

TEST(OutputDeviceTest, TheMapModeMovesDrawingAndConvertsBothWays) {
  VirtualDevice device(Size(40, 40));
  device.ChangeBackgroundBrush(Brush(Color(sv::COL_WHITE)));
  device.Erase();
  // The origin is added to logical coordinates to get pixels, so 100005 - 100000 lands on pixel 5.
  // PixelToLogic subtracts it again, which takes pixel 3 to 100003.
  device.ChangeMapMode(sv::MapMode(Point(-100000, -100000)));
  device.HighlightRect(Rectangle(100005, 100005, 100009, 100009));
  EXPECT_EQ(device.GetPixel(Point(5, 5)), 0u);
  EXPECT_EQ(device.GetPixel(Point(4, 5)), 0xFFFFFFu);
  EXPECT_EQ(device.PixelToLogic(Point(3, 4)), Point(100003, 100004));
  EXPECT_EQ(device.LogicToPixel(Point(100003, 100004)), Point(3, 4));
}

TEST(OutputDeviceTest, TextMeasuresOneLineEvenWhenEmptyAndGrowsWithItsLength) {
  VirtualDevice device(Size(10, 10));
  const sv::FontMetric metric = device.GetFontMetric();
  EXPECT_GT(metric.ascent, 0);
  EXPECT_EQ(device.GetTextSize("").height, metric.ascent + metric.descent);
  EXPECT_EQ(device.GetTextSize("").width, 0);
  EXPECT_GT(device.GetTextSize("WW").width, device.GetTextSize("W").width);
  // The two numbers are start and length: from index 1, two characters of "Haus" are "au".
  EXPECT_EQ(device.GetTextSize("Haus", 1, 2).width, device.GetTextSize("au").width);
}

TEST(OutputDeviceTest, TheDosCharacterSetReadsBytesThroughCodePage437) {
  VirtualDevice ansi(Size(60, 30));
  VirtualDevice dos(Size(60, 30));
  // Starting from the device's own font and changing just the character set keeps face and size
  // equal on both devices, so any difference in the pixels comes from how the bytes are read.
  sv::Font font = dos.GetFont();
  font.ChangeCharSet(sv::CHARSET_IBMPC);
  dos.ChangeFont(font);
  ansi.DrawText(Point(2, 2), "\xE9t\xE9");  // "été" in 1252
  dos.DrawText(Point(2, 2), "\x82t\x82");   // "été" in 437
  EXPECT_EQ(dos.CopyPixels(), ansi.CopyPixels());
  EXPECT_EQ(dos.GetTextSize("\x82t\x82"), ansi.GetTextSize("\xE9t\xE9"));
}

TEST(OutputDeviceTest, PushAndPopRestoreTheState) {
  VirtualDevice device(Size(10, 10));
  device.ChangeRasterOp(sv::ROP_OVERPAINT);
  device.Push();
  device.ChangeRasterOp(sv::ROP_XOR);
  device.ChangeMapMode(sv::MapMode(Point(3, 4)));
  device.Pop();
  EXPECT_EQ(device.GetRasterOp(), sv::ROP_OVERPAINT);
  // The map mode was still the default when Push ran, so its origin returns to (0, 0).
  EXPECT_EQ(device.GetMapMode().origin, Point());
  device.Pop();  // nothing pushed: nothing happens
  EXPECT_EQ(device.GetRasterOp(), sv::ROP_OVERPAINT);
}

TEST(OutputDeviceTest, BitmapsFromResourcesDrawAtTheirSize) {
  const sv::Bitmap square(654);
  ASSERT_FALSE(square.IsEmpty());
  EXPECT_EQ(square.GetSizePixel(), Size(16, 16));
  EXPECT_EQ(ToUtf8(square.GetFileName()), "square.bmp");
  VirtualDevice device(Size(40, 40));
  device.ChangeBackgroundBrush(Brush(Color(sv::COL_WHITE)));
  device.Erase();
  // The 16 by 16 picture covers pixels 10 to 25 in both directions, so device pixel (18, 18) is
  // the picture's own pixel (8, 8).
  device.DrawBitmap(Point(10, 10), square);
  EXPECT_EQ(device.GetPixel(Point(10, 10)), 0xFFFFFFu);  // transparent corner
  EXPECT_EQ(device.GetPixel(Point(18, 18)), 0x1F4E9Au);  // the mark
  EXPECT_TRUE(sv::Bitmap(4711).IsEmpty());
}

}  // namespace
