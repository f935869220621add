// CTooltipWindow: the small yellow popup that names a toolbar button after
// the pointer has rested on it.
//
// A floating window of the layer (no frame, never activated, never takes
// the mouse) owned by the button's window. It keeps its own copy of the
// text. ShowAtPointer places it just below the pointer, sized to its text
// (the text's extent plus kTooltipPadding in each direction); a popup that
// would reach past the screen's right edge is moved left so that it ends
// kTooltipEdgeGap pixels before that edge. Deleting the object removes the
// popup. Not copyable (a window).
#pragma once

#include <cstdint>

#include "workbench/ui/Geometry.h"
#include "workbench/ui/Graphics.h"
#include "workbench/ui/PopupWindow.h"

inline constexpr int32_t kTooltipPadding = 6;     // added to the text's width and height
inline constexpr int32_t kTooltipTextOffset = 2;  // the text's top-left inside the popup
inline constexpr int32_t kTooltipEdgeGap = 2;     // kept free before the screen's right edge
// How far below the pointer's hot spot the popup starts: the height of the
// usual arrow pointer, which the toolkit does not tell.
inline constexpr int32_t kPointerHeight = 20;

// The popup's look.
sv::Color GetTooltipBackground();  // RGB (255, 255, 100)
sv::Font GetTooltipFont();         // a small sans-serif face

class CTooltipWindow : public sv::PopupWindow {
 public:
  CTooltipWindow(sv::Window* owner, const sv::String& text);
  ~CTooltipWindow() override;

  const sv::String& GetTipText() const { return text_; }
  // The popup's size for its text.
  sv::Size GetTipSize() const;
  // Where a popup of that size goes for a pointer at that screen point on
  // a screen of that width: below the pointer, kept inside the right edge.
  static sv::Point PlaceBelowPointer(const sv::Point& pointer, const sv::Size& size,
                                     int32_t screenWidth);

  // Sizes the popup to its text, places it below the pointer and shows it
  // without activating anything.
  void ShowAtPointer();
  // The same at an explicit pointer position (screen pixels).
  void ShowAt(const sv::Point& pointer);

  void Paint(const sv::Rectangle& rect) override;

 private:
  sv::String text_;
};
