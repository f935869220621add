/*
 * Shows a short text in a popup below the pointer. The constructor sets the font that GetTipSize
 * later measures with; ShowAt turns that size into a position and shows the window, and Paint
 * fills whatever size the window then has.
 */
#include "workbench/controls/TooltipWindow.h"

#include "workbench/ui/Services.h"

sv::Color GetTooltipBackground() { return sv::Color(255, 255, 100); }

sv::Font GetTooltipFont() {
  sv::Font font(sv::FAMILY_SWISS, sv::Size(0, 12));
  font.ChangeTransparent(true);
  font.ChangeColor(sv::Color(0, 0, 0));
  return font;
}

CTooltipWindow::CTooltipWindow(sv::Window* owner, const sv::String& text)
    : sv::PopupWindow(owner), text_(text) {
  ChangeFont(GetTooltipFont());
  ChangeBackgroundBrush(sv::Brush(GetTooltipBackground()));
}

CTooltipWindow::~CTooltipWindow() = default;

sv::Size CTooltipWindow::GetTipSize() const {
  const sv::Size text = GetTextSize(text_);
  return sv::Size(text.width + kTooltipPadding, text.height + kTooltipPadding);
}

sv::Point CTooltipWindow::PlaceBelowPointer(const sv::Point& pointer, const sv::Size& size,
                                            int32_t screenWidth) {
  sv::Point place(pointer.x, pointer.y + kPointerHeight);
  // On a screen 1024 wide, a popup 100 wide at x 1000 would reach 1100, so x becomes 1024 - 100 -
  // 2 = 922. One that ends exactly at the edge stays where it is.
  if (place.x + size.width > screenWidth) place.x = screenWidth - size.width - kTooltipEdgeGap;
  return place;
}

void CTooltipWindow::ShowAtPointer() { ShowAt(sv::Pointer::GetPosPixel()); }

void CTooltipWindow::ShowAt(const sv::Point& pointer) {
  const sv::Size size = GetTipSize();
  const int32_t screenWidth = sv::System::GetScreenSizePixel().width;
  SetPosSizePixel(PlaceBelowPointer(pointer, size, screenWidth), size);
  Show();
  // Update carries out the repaint requested here at once instead of leaving it to a later paint
  // event.
  Invalidate();
  Update();
}

void CTooltipWindow::Paint(const sv::Rectangle&) {
  const sv::Size size = GetOutputSizePixel();
  const sv::Rectangle all(sv::Point(0, 0), size);
  Push();
  ChangePen(sv::Pen(sv::PEN_NULL));
  ChangeFillInBrush(sv::Brush(GetTooltipBackground()));
  DrawRect(all);
  DrawText(sv::Point(kTooltipTextOffset, kTooltipTextOffset), text_);
  // The frame is drawn last and without a fill, so it does not cover the text.
  ChangePen(sv::Pen(sv::Color(0, 0, 0)));
  ChangeFillInBrush(sv::Brush(sv::BRUSH_NULL));
  DrawRect(all);
  Pop();
}
