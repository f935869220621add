// Inside the window layer only: the toolkit's side of the layer's values.
// Text conversions through the fixed character tables, colours, fonts and
// rectangles for Qt, and the records that hold a device's picture and a
// picture resource's image. No header outside src/workbench/ui includes
// this one.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

#include <vector>

#include "workbench/ui/CharSets.h"
#include "workbench/ui/Geometry.h"
#include "workbench/ui/Graphics.h"

namespace sv {

// Windows-1252 (or code page 437) bytes to Unicode and back; a character
// without a byte becomes '?'.
QString ToQString(const String& text, ECharTable table = ECharTable::kAnsi);
String FromQString(const QString& text, ECharTable table = ECharTable::kAnsi);
// A text with '~' before its mnemonic letter, as Qt wants it ('&').
QString ToQtLabel(const String& text);
// The text as it is shown, without the mnemonic mark.
String StripMnemonic(const String& text);

ECharTable TableOf(const Font& font);
QColor ToQColor(const Color& color);
QFont ToQFont(const Font& font);
// The application font's pixel height, for fonts that leave theirs 0.
int DefaultFontPixelHeight();

inline QRect ToQRect(const Rectangle& r) {
  return r.IsEmpty() ? QRect() : QRect(r.left, r.top, r.GetWidth(), r.GetHeight());
}
inline Rectangle FromQRect(const QRect& r) {
  return r.isEmpty() ? Rectangle() : Rectangle(r.left(), r.top(), r.right(), r.bottom());
}

struct SDeviceState {
  Font font;
  Pen pen;
  Brush fillInBrush;
  Brush background = Brush(Color(COL_DIALOG));
  RasterOp rasterOp = ROP_OVERPAINT;
  MapMode mapMode;
};

struct SDeviceData {
  QImage picture;  // Format_RGB32
  // While a window paints, drawing is limited to the area being painted.
  bool clipping = false;
  QRegion clip;
  SDeviceState state;
  std::vector<SDeviceState> saved;
};

struct SPictureData {
  QImage image;  // Format_ARGB32_Premultiplied
  String fileName;
};

// Renders a picture resource; a null image when it has no size.
QImage RenderPicture(const struct SResource& resource);

}  // namespace sv
