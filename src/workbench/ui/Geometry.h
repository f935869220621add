// Points, sizes and rectangles of the window layer, in pixels or in the
// logic units of a window's map mode.
//
// Coordinates are 32-bit: a document taller than 32767 units is drawn and
// scrolled without wrapping. A Rectangle holds its four edges inclusive
// (left..right, top..bottom); a right or bottom edge of kRectEmpty marks an
// empty rectangle, which contains nothing and measures 0 on that side.
// Plain values, cheap to copy.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sv {

struct Point {
  int32_t x = 0;
  int32_t y = 0;

  constexpr Point() = default;
  constexpr Point(int32_t px, int32_t py) : x(px), y(py) {}
  constexpr bool operator==(const Point&) const = default;
  constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
  int32_t width = 0;
  int32_t height = 0;

  constexpr Size() = default;
  constexpr Size(int32_t w, int32_t h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

// The edge value of an empty side.
inline constexpr int32_t kRectEmpty = -32767;

struct Rectangle {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = kRectEmpty;
  int32_t bottom = kRectEmpty;

  constexpr Rectangle() = default;
  constexpr Rectangle(int32_t l, int32_t t, int32_t r, int32_t b)
      : left(l), top(t), right(r), bottom(b) {}
  // A rectangle of the size at the point; a zero side gives the empty marker.
  constexpr Rectangle(const Point& p, const Size& s)
      : left(p.x), top(p.y),
        right(s.width > 0 ? p.x + s.width - 1 : kRectEmpty),
        bottom(s.height > 0 ? p.y + s.height - 1 : kRectEmpty) {}
  constexpr bool operator==(const Rectangle&) const = default;

  constexpr bool IsEmpty() const {
    return right == kRectEmpty || bottom == kRectEmpty || right < left || bottom < top;
  }
  // right - left + 1, or 0 for an empty side.
  constexpr int32_t GetWidth() const { return right == kRectEmpty || right < left ? 0 : right - left + 1; }
  constexpr int32_t GetHeight() const {
    return bottom == kRectEmpty || bottom < top ? 0 : bottom - top + 1;
  }
  constexpr Point TopLeft() const { return {left, top}; }
  constexpr Size GetSize() const { return {GetWidth(), GetHeight()}; }
  constexpr bool IsInside(const Point& p) const {
    return !IsEmpty() && p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  constexpr bool IsInside(const Rectangle& r) const {
    return !r.IsEmpty() && IsInside(r.TopLeft()) && IsInside(Point(r.right, r.bottom));
  }
  constexpr Rectangle Moved(int32_t dx, int32_t dy) const {
    if (IsEmpty()) return *this;
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr Rectangle Intersection(const Rectangle& o) const {
    if (IsEmpty() || o.IsEmpty()) return {};
    const Rectangle r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                      std::min(bottom, o.bottom));
    return r.IsEmpty() ? Rectangle() : r;
  }
  constexpr Rectangle Union(const Rectangle& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
};

// A closed range of values, as scroll bars use it.
struct Range {
  int32_t min = 0;
  int32_t max = 0;
  constexpr bool operator==(const Range&) const = default;
};

// A text selection: positions of its two ends (equal when it is a caret).
struct Selection {
  uint16_t min = 0;
  uint16_t max = 0;
  constexpr bool operator==(const Selection&) const = default;
  constexpr bool IsEmpty() const { return min == max; }
};

}  // namespace sv
