/*
 * Draws text, shapes and bitmaps straight into a QImage the device owns, and reads pixels back
 * from it. A drawing call moves its logic coordinates by the map mode's origin, cuts the target
 * down with Reach, changes the pixels directly or through a short-lived QPainter, and reports the
 * changed rectangle to PixelsChanged unless a window's paint has set clipping. Picture, clip,
 * current state and the stack of saved states sit together in SDeviceData. The base class starts
 * without a picture, so nothing becomes visible until one is given a size, as VirtualDevice does
 * in its constructor.
 */
#include "workbench/ui/OutputDevice.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "workbench/ui/Bitmap.h"
#include "workbench/ui/QtBridge.h"

namespace sv {

namespace {

// Leaves the top byte out, so inverting 0xFF112233 gives 0xFFEEDDCC and the unused byte of
// Format_RGB32 stays 0xFF.
constexpr uint32_t kRgbMask = 0x00FFFFFF;

// What drawing inside the pixel rectangle may touch: the part inside the
// picture and, while a window paints, inside the area being painted.
QRegion Reach(const SDeviceData& d, const QRect& rect) {
  // FillPixels and XorPixels index scan lines without checks of their own; this cut to the picture
  // is what keeps them inside it.
  QRegion region = QRegion(rect).intersected(d.picture.rect());
  if (d.clipping) region = region.intersected(d.clip);
  return region;
}

// The rectangles of a QRegion do not overlap, so each pixel is changed once and a second call with
// the same region and mask restores it.
void XorPixels(QImage& picture, const QRegion& region, uint32_t mask) {
  for (const QRect& r : region) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) line[x] ^= mask;
    }
  }
}

void FillPixels(QImage& picture, const QRegion& region, const Color& color) {
  // Format_RGB32 expects 0xFF in the top byte.
  const uint32_t value = 0xFF000000u | color.GetRgb();
  for (const QRect& r : region) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
      // right() is the last column inside the rectangle, so the end needs + 1: with left 2 and
      // width 3, right() is 4 and columns 2, 3 and 4 are filled.
      std::fill(line + r.left(), line + r.right() + 1, value);
    }
  }
}

// Combines a solid colour with the pixels of the region by the raster op.
void Apply(QImage& picture, const QRegion& region, const Color& color, RasterOp op) {
  switch (op) {
    case ROP_OVERPAINT:
      FillPixels(picture, region, color);
      break;
    case ROP_XOR:
      XorPixels(picture, region, color.GetRgb());
      break;
    case ROP_INVERT:
      // The colour plays no part in inverting; only the mask counts.
      XorPixels(picture, region, kRgbMask);
      break;
  }
}

String Part(const String& text, uint16_t index, uint16_t length) {
  // With the default arguments (0, 0xFFFF) a text of up to 65535 characters comes back as it is,
  // without going through Mid.
  if (index == 0 && length >= text.GetLength()) return text;
  return text.Mid(index, length);
}

}  // namespace

OutputDevice::OutputDevice() : device_(std::make_unique<SDeviceData>()) {}

// Defined here because the header only declares SDeviceData, and unique_ptr needs the complete
// type to delete it.
OutputDevice::~OutputDevice() = default;

void OutputDevice::PixelsChanged(const Rectangle&) {}

void OutputDevice::ChangeFont(const Font& font) { device_->state.font = font; }
const Font& OutputDevice::GetFont() const { return device_->state.font; }
void OutputDevice::ChangePen(const Pen& pen) { device_->state.pen = pen; }
const Pen& OutputDevice::GetPen() const { return device_->state.pen; }
void OutputDevice::ChangeFillInBrush(const Brush& brush) { device_->state.fillInBrush = brush; }
const Brush& OutputDevice::GetFillInBrush() const { return device_->state.fillInBrush; }
void OutputDevice::ChangeBackgroundBrush(const Brush& brush) { device_->state.background = brush; }
const Brush& OutputDevice::GetBackgroundBrush() const { return device_->state.background; }
void OutputDevice::ChangeRasterOp(RasterOp op) { device_->state.rasterOp = op; }
RasterOp OutputDevice::GetRasterOp() const { return device_->state.rasterOp; }
void OutputDevice::ChangeMapMode(const MapMode& mapMode) { device_->state.mapMode = mapMode; }
const MapMode& OutputDevice::GetMapMode() const { return device_->state.mapMode; }

// Copies the state and leaves it in force, so nested Pushes are undone innermost first. The
// picture and the clip are not part of it.
void OutputDevice::Push() { device_->saved.push_back(device_->state); }

void OutputDevice::Pop() {
  if (device_->saved.empty()) return;
  device_->state = device_->saved.back();
  device_->saved.pop_back();
}

FontMetric OutputDevice::GetFontMetric() const {
  const Font& font = device_->state.font;
  const QFontMetrics metrics(ToQFont(font));
  FontMetric m;
  m.ascent = metrics.ascent();
  m.descent = metrics.descent();
  // A negative leading is raised to 0.
  m.leading = std::max(0, metrics.leading());
  m.align = font.GetAlign();
  m.charSet = font.GetCharSet();
  return m;
}

Size OutputDevice::GetTextSize(const String& text, uint16_t index, uint16_t length) const {
  const Font& font = device_->state.font;
  const QFontMetrics metrics(ToQFont(font));
  const QString shown = ToQString(Part(text, index, length), TableOf(font));
  // The height comes from the font alone, and DrawText uses the same sum for the area it fills.
  return Size(metrics.horizontalAdvance(shown), metrics.ascent() + metrics.descent());
}

void OutputDevice::DrawText(const Point& point, const String& text, uint16_t index, uint16_t length) {
  SDeviceData& d = *device_;
  const Font& font = d.state.font;
  const QFont qfont = ToQFont(font);
  const QFontMetrics metrics(qfont);
  const QString shown = ToQString(Part(text, index, length), TableOf(font));
  const Point at = LogicToPixel(point);
  int top = at.y;
  // With ascent 12, descent 3 and y = 100, the top is 100 for other alignments, 88 for the
  // baseline and 85 for the bottom; the baseline is then drawn at top + 12.
  if (font.GetAlign() == ALIGN_BASELINE) top -= metrics.ascent();
  if (font.GetAlign() == ALIGN_BOTTOM) top -= metrics.ascent() + metrics.descent();
  const QRect area(at.x, top, metrics.horizontalAdvance(shown), metrics.ascent() + metrics.descent());
  // Two more pixels on either side leave room for glyphs that lean out of their advance width; the
  // background below fills only the area itself.
  const QRegion reach = Reach(d, area.adjusted(-2, 0, 2, 0));
  if (reach.isEmpty()) return;
  // Has to come before the glyphs, which it would otherwise cover.
  if (!font.IsTransparent()) FillPixels(d.picture, Reach(d, area), font.GetFillColor());
  {
    // The inner block ends the painter before PixelsChanged runs, so no painter is still active on
    // the picture by then.
    QPainter painter(&d.picture);
    painter.setClipRegion(reach);
    painter.setFont(qfont);
    painter.setPen(ToQColor(font.GetColor()));
    painter.drawText(QPoint(at.x, top + metrics.ascent()), shown);
  }
  if (!d.clipping) PixelsChanged(FromQRect(reach.boundingRect()));
}

void OutputDevice::DrawRect(const Rectangle& rect) {
  SDeviceData& d = *device_;
  const QRect outer = ToQRect(LogicToPixel(rect));
  if (outer.isEmpty()) return;
  const RasterOp op = d.state.rasterOp;
  // The fill takes in the border pixels too. Under exclusive-or they get both colours, and an
  // identical second call still cancels both.
  if (d.state.fillInBrush.style != BRUSH_NULL) Apply(d.picture, Reach(d, outer), d.state.fillInBrush.color, op);
  if (d.state.pen.style != PEN_NULL) {
    // The outline as a region, so that every border pixel is touched once.
    const QRegion border = QRegion(outer).subtracted(QRegion(outer.adjusted(1, 1, -1, -1)));
    // The outline is built from the whole rectangle and cut afterwards, so no false edge appears
    // along the clip. A 5 by 4 rectangle has 20 - 3 * 2 = 14 border pixels; one only 2 high is all
    // border.
    Apply(d.picture, border.intersected(Reach(d, outer)), d.state.pen.color, op);
  }
  if (!d.clipping) PixelsChanged(FromQRect(outer));
}

void OutputDevice::DrawLine(const Point& from, const Point& to) {
  SDeviceData& d = *device_;
  if (d.state.pen.style == PEN_NULL) return;
  const Point a = LogicToPixel(from);
  const Point b = LogicToPixel(to);
  // QRect counts both corners as inside, so a level line from (3, 5) to (9, 5) has bounds of 7 by
  // 1 and not an empty rectangle.
  const QRect bounds = QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized();
  const QRegion reach = Reach(d, bounds);
  if (reach.isEmpty()) return;
  {
    QPainter painter(&d.picture);
    painter.setClipRegion(reach);
    switch (d.state.rasterOp) {
      case ROP_OVERPAINT:
        painter.setPen(ToQColor(d.state.pen.color));
        break;
      case ROP_XOR:
        // The raster modes combine bits and do not blend, which is what lets a second identical
        // line restore the picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(ToQColor(d.state.pen.color));
        break;
      case ROP_INVERT:
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        // This mode ignores the source colour; the pen only decides which pixels are touched.
        painter.setPen(Qt::black);
        break;
    }
    painter.drawLine(a.x, a.y, b.x, b.y);
  }
  if (!d.clipping) PixelsChanged(FromQRect(bounds));
}

void OutputDevice::DrawBitmap(const Point& point, const Bitmap& bitmap) {
  DrawBitmap(point, bitmap.GetSizePixel(), bitmap);
}

void OutputDevice::DrawBitmap(const Point& point, const Size& size, const Bitmap& bitmap) {
  SDeviceData& d = *device_;
  if (bitmap.IsEmpty() || size.width <= 0 || size.height <= 0) return;
  const Point at = LogicToPixel(point);
  // The size is taken as pixels, since the map mode only moves and does not scale. The image is
  // stretched to this rectangle.
  const QRect target(at.x, at.y, size.width, size.height);
  const QRegion reach = Reach(d, target);
  if (reach.isEmpty()) return;
  {
    QPainter painter(&d.picture);
    painter.setClipRegion(reach);
    painter.drawImage(target, bitmap.GetData()->image);
  }
  if (!d.clipping) PixelsChanged(FromQRect(target));
}

void OutputDevice::HighlightRect(const Rectangle& rect) {
  SDeviceData& d = *device_;
  const QRect area = ToQRect(LogicToPixel(rect));
  if (area.isEmpty()) return;
  XorPixels(d.picture, Reach(d, area), kRgbMask);
  if (!d.clipping) PixelsChanged(FromQRect(area));
}

void OutputDevice::Erase() {
  SDeviceData& d = *device_;
  FillPixels(d.picture, Reach(d, d.picture.rect()), d.state.background.color);
  if (!d.clipping) PixelsChanged(FromQRect(d.picture.rect()));
}

void OutputDevice::Erase(const Rectangle& rect) {
  SDeviceData& d = *device_;
  const QRect area = ToQRect(LogicToPixel(rect));
  // An empty rectangle gives an empty region: no pixel changes, though PixelsChanged is still
  // called with an empty Rectangle.
  FillPixels(d.picture, Reach(d, area), d.state.background.color);
  if (!d.clipping) PixelsChanged(FromQRect(area));
}

// With the origin at (10, 20), logic (5, 5) is pixel (15, 25); PixelToLogic subtracts the origin
// again.
Point OutputDevice::LogicToPixel(const Point& point) const { return point + device_->state.mapMode.origin; }

Rectangle OutputDevice::LogicToPixel(const Rectangle& rect) const {
  const Point o = device_->state.mapMode.origin;
  return rect.Moved(o.x, o.y);
}

Point OutputDevice::PixelToLogic(const Point& point) const { return point - device_->state.mapMode.origin; }

Rectangle OutputDevice::PixelToLogic(const Rectangle& rect) const {
  const Point o = device_->state.mapMode.origin;
  return rect.Moved(-o.x, -o.y);
}

Size OutputDevice::GetPictureSizePixel() const {
  return Size(device_->picture.width(), device_->picture.height());
}

uint32_t OutputDevice::GetPixel(const Point& pixel) const {
  const QImage& picture = device_->picture;
  // Must precede the scan line access; a device without a picture ends here as well.
  if (!picture.rect().contains(pixel.x, pixel.y)) return 0;
  return reinterpret_cast<const uint32_t*>(picture.constScanLine(pixel.y))[pixel.x] & kRgbMask;
}

std::vector<uint32_t> OutputDevice::CopyPixels() const {
  const QImage& picture = device_->picture;
  std::vector<uint32_t> pixels;
  pixels.reserve(size_t(picture.width()) * size_t(picture.height()));
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
    // Pixel (x, y) lands at index y * width + x.
    for (int x = 0; x < picture.width(); ++x) pixels.push_back(line[x] & kRgbMask);
  }
  return pixels;
}

VirtualDevice::VirtualDevice(const Size& size) { SetOutputSizePixel(size); }

void VirtualDevice::SetOutputSizePixel(const Size& size) {
  SDeviceData& d = GetDeviceData();
  // Negative sizes count as 0, which makes a null image.
  QImage picture(std::max(0, size.width), std::max(0, size.height), QImage::Format_RGB32);
  picture.fill(ToQColor(d.state.background.color));
  // The old picture is laid over the background at the top left. Going from 4 x 4 to 6 x 3 keeps
  // columns 0 to 3 of the first three rows and leaves columns 4 and 5 in the background colour.
  if (!d.picture.isNull()) {
    QPainter painter(&picture);
    painter.drawImage(0, 0, d.picture);
  }
  d.picture = picture;
}

}  // namespace sv
