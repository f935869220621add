// Drawing values of the window layer: colours, fonts and their metrics,
// pens, brushes, map modes and raster operations; and String, the layer's
// text, which is the engine's Windows-1252 CRefString itself, so texts pass
// between the windows and the engine unchanged.
//
// All plain values. Font sizes and metrics are in pixels; a font height of
// 0 means the application font's height.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "workbench/ui/Geometry.h"

namespace sv {

using String = ::CRefString;

// The classic sixteen colours, then colours of the desktop's look.
enum ColorName : uint8_t {
  COL_BLACK = 0,
  COL_BLUE = 1,
  COL_GREEN = 2,
  COL_CYAN = 3,
  COL_RED = 4,
  COL_MAGENTA = 5,
  COL_BROWN = 6,
  COL_GRAY = 7,
  COL_LIGHTGRAY = 8,
  COL_LIGHTBLUE = 9,
  COL_LIGHTGREEN = 10,
  COL_LIGHTCYAN = 11,
  COL_LIGHTRED = 12,
  COL_LIGHTMAGENTA = 13,
  COL_YELLOW = 14,
  COL_WHITE = 15,
  COL_DIALOG = 16,         // dialog and window face
  COL_WINDOWTEXT = 17,
  COL_HIGHLIGHT = 18,
  COL_HIGHLIGHTTEXT = 19,
  COL_BUTTONFACE = 20,
  COL_BUTTONTEXT = 21,
  COL_BUTTONSHADOW = 22,
  COL_BUTTONLIGHT = 23,
  COL_DISABLEDTEXT = 24,
  COL_WINDOW = 25,         // background of fields and panes
  COL_NAME_COUNT = 26,
};

class Color {
 public:
  constexpr Color() = default;
  Color(ColorName name);  // implicit, as colours are mostly named
  constexpr Color(uint8_t red, uint8_t green, uint8_t blue)
      : rgb_((uint32_t(red) << 16) | (uint32_t(green) << 8) | blue) {}

  constexpr uint8_t GetRed() const { return uint8_t(rgb_ >> 16); }
  constexpr uint8_t GetGreen() const { return uint8_t(rgb_ >> 8); }
  constexpr uint8_t GetBlue() const { return uint8_t(rgb_); }
  // 0x00RRGGBB
  constexpr uint32_t GetRgb() const { return rgb_; }
  constexpr bool operator==(const Color&) const = default;

 private:
  uint32_t rgb_ = 0;
};

enum FontFamily : uint8_t {
  FAMILY_DONTKNOW = 0,
  FAMILY_DECORATIVE = 1,
  FAMILY_MODERN = 2,  // fixed pitch
  FAMILY_ROMAN = 3,   // serif
  FAMILY_SCRIPT = 4,
  FAMILY_SWISS = 5,   // sans serif
  FAMILY_SYSTEM = 6,  // the desktop's own face
};

enum FontWeight : uint8_t {
  WEIGHT_DONTKNOW = 0,
  WEIGHT_LIGHT = 1,
  WEIGHT_NORMAL = 2,
  WEIGHT_BOLD = 3,
};

// Where a text's drawing point lies: at its top, on its base line, or at
// its bottom (below the descent).
enum FontAlign : uint8_t {
  ALIGN_TOP = 0,
  ALIGN_BASELINE = 1,
  ALIGN_BOTTOM = 2,
};

// How the font reads the text's bytes: Windows-1252, or IBM PC code page
// 437 for the DOS character set.
enum CharSet : uint8_t {
  CHARSET_DONTKNOW = 0,
  CHARSET_ANSI = 1,
  CHARSET_MAC = 2,
  CHARSET_SYMBOL = 3,
  CHARSET_IBMPC = 4,  // DOS
};

class Font {
 public:
  Font() = default;
  Font(FontFamily family, const Size& size) : family_(family), size_(size) {}
  Font(const String& name, const Size& size) : name_(name), size_(size) {}

  void ChangeFamily(FontFamily family) { family_ = family; }
  void ChangeName(const String& name) { name_ = name; }
  void ChangeSize(const Size& size) { size_ = size; }
  void ChangeWeight(FontWeight weight) { weight_ = weight; }
  void ChangeItalic(bool italic) { italic_ = italic; }
  void ChangeUnderline(bool underline) { underline_ = underline; }
  void ChangeAlign(FontAlign align) { align_ = align; }
  void ChangeTransparent(bool transparent) { transparent_ = transparent; }
  void ChangeColor(const Color& color) { color_ = color; }
  void ChangeFillColor(const Color& color) { fillColor_ = color; }
  void ChangeCharSet(CharSet charSet) { charSet_ = charSet; }

  FontFamily GetFamily() const { return family_; }
  const String& GetName() const { return name_; }
  const Size& GetSize() const { return size_; }
  FontWeight GetWeight() const { return weight_; }
  bool IsItalic() const { return italic_; }
  bool IsUnderline() const { return underline_; }
  FontAlign GetAlign() const { return align_; }
  bool IsTransparent() const { return transparent_; }
  const Color& GetColor() const { return color_; }
  const Color& GetFillColor() const { return fillColor_; }
  CharSet GetCharSet() const { return charSet_; }

  bool operator==(const Font& o) const;

 private:
  FontFamily family_ = FAMILY_SYSTEM;
  String name_;
  Size size_;
  FontWeight weight_ = WEIGHT_NORMAL;
  bool italic_ = false;
  bool underline_ = false;
  FontAlign align_ = ALIGN_TOP;
  bool transparent_ = true;
  Color color_ = Color(0, 0, 0);
  Color fillColor_ = Color(255, 255, 255);
  CharSet charSet_ = CHARSET_ANSI;
};

struct FontMetric {
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t leading = 0;  // the gap the font asks for between lines
  FontAlign align = ALIGN_TOP;
  CharSet charSet = CHARSET_ANSI;

  int32_t GetAscent() const { return ascent; }
  int32_t GetDescent() const { return descent; }
  int32_t GetLeading() const { return leading; }
  int32_t GetLineHeight() const { return ascent + descent; }
};

enum PenStyle : uint8_t { PEN_NULL = 0, PEN_SOLID = 1 };
enum BrushStyle : uint8_t { BRUSH_NULL = 0, BRUSH_SOLID = 1 };

struct Pen {
  Color color = Color(0, 0, 0);
  PenStyle style = PEN_SOLID;
  Pen() = default;
  Pen(const Color& c, PenStyle s = PEN_SOLID) : color(c), style(s) {}
  explicit Pen(PenStyle s) : style(s) {}
};

struct Brush {
  Color color = Color(255, 255, 255);
  BrushStyle style = BRUSH_SOLID;
  Brush() = default;
  Brush(const Color& c, BrushStyle s = BRUSH_SOLID) : color(c), style(s) {}
  explicit Brush(BrushStyle s) : style(s) {}
};

// Logic coordinates are pixels moved by the origin: pixel = logic + origin.
struct MapMode {
  Point origin;
  MapMode() = default;
  explicit MapMode(const Point& o) : origin(o) {}
};

// How drawing combines with the picture. Exclusive-or and invert undo
// themselves: drawing the same shape twice restores every pixel.
enum RasterOp : uint8_t {
  ROP_OVERPAINT = 0,
  ROP_XOR = 1,     // pixel ^= colour
  ROP_INVERT = 2,  // pixel = ~pixel
};

}  // namespace sv
