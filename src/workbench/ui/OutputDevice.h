// OutputDevice: what can be drawn on, and the drawing state it keeps.
//
// Every device draws into a picture of its own at once; drawing outside a
// window's Paint changes that picture immediately, and the window shows it
// on its next repaint. Exclusive-or and invert are exact: drawing the same
// shape twice restores the picture bit for bit. Drawing takes logic
// coordinates (pixels moved by the map mode's origin) and is clipped to the
// picture, and during a window's Paint to the area being painted.
// Texts are Windows-1252, read through code page 437 when the font's
// character set is the DOS one. Push and Pop save and restore the state
// (font, pen, brushes, raster operation, map mode).
//
// Owns its picture; not copyable.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "workbench/ui/Geometry.h"
#include "workbench/ui/Graphics.h"

namespace sv {

class Bitmap;
struct SDeviceData;

class OutputDevice {
 public:
  OutputDevice(const OutputDevice&) = delete;
  OutputDevice& operator=(const OutputDevice&) = delete;
  virtual ~OutputDevice();

  // Drawing state.
  void ChangeFont(const Font& font);
  const Font& GetFont() const;
  void ChangePen(const Pen& pen);
  const Pen& GetPen() const;
  void ChangeFillInBrush(const Brush& brush);
  const Brush& GetFillInBrush() const;
  void ChangeBackgroundBrush(const Brush& brush);
  const Brush& GetBackgroundBrush() const;
  void ChangeRasterOp(RasterOp op);
  RasterOp GetRasterOp() const;
  void ChangeMapMode(const MapMode& mapMode);
  const MapMode& GetMapMode() const;
  void Push();
  // A Pop without a Push changes nothing.
  void Pop();

  // Text. Sizes are (width, ascent + descent); an empty text still
  // measures one line high.
  FontMetric GetFontMetric() const;
  Size GetTextSize(const String& text, uint16_t index = 0, uint16_t length = 0xFFFF) const;
  void DrawText(const Point& point, const String& text, uint16_t index = 0,
                uint16_t length = 0xFFFF);

  // Shapes. DrawRect fills with the fill-in brush and outlines with the
  // pen (either may be null), honouring the raster operation.
  void DrawRect(const Rectangle& rect);
  void DrawLine(const Point& from, const Point& to);
  void DrawBitmap(const Point& point, const Bitmap& bitmap);
  void DrawBitmap(const Point& point, const Size& size, const Bitmap& bitmap);
  // Inverts every pixel of the rectangle.
  void HighlightRect(const Rectangle& rect);
  void InvertRect(const Rectangle& rect) { HighlightRect(rect); }
  // Fills with the background brush.
  void Erase();
  void Erase(const Rectangle& rect);

  // Coordinates.
  Point LogicToPixel(const Point& point) const;
  Size LogicToPixel(const Size& size) const { return size; }
  Rectangle LogicToPixel(const Rectangle& rect) const;
  Point PixelToLogic(const Point& point) const;
  Size PixelToLogic(const Size& size) const { return size; }
  Rectangle PixelToLogic(const Rectangle& rect) const;

  // The picture, for those that look at what was drawn: 0x00RRGGBB of one
  // pixel (0 outside), or all of them row by row.
  Size GetPictureSizePixel() const;
  uint32_t GetPixel(const Point& pixel) const;
  std::vector<uint32_t> CopyPixels() const;

  // The toolkit's side, for the layer's own code.
  SDeviceData& GetDeviceData() { return *device_; }
  const SDeviceData& GetDeviceData() const { return *device_; }

 protected:
  OutputDevice();
  // Tells the device that pixels of this rectangle changed outside a
  // paint; a window shows them.
  virtual void PixelsChanged(const Rectangle& pixelRect);

 private:
  std::unique_ptr<SDeviceData> device_;
};

// A device of its own size, not shown anywhere.
class VirtualDevice : public OutputDevice {
 public:
  explicit VirtualDevice(const Size& size);
  // Keeps what fits; new pixels take the background brush.
  void SetOutputSizePixel(const Size& size);
};

}  // namespace sv
