/*
 * Drives a toolbar button's pictures, clicks and tooltip from its window events and one timer. A
 * press sets pressed_ in MouseButtonDown, and MouseButtonUp uses it up through TakePressed before
 * it calls the click Link. Hovering runs beside this: MouseMove captures the mouse and starts the
 * timer, and OnTooltipTimeout opens the tooltip once the pointer is calm. The tracking flag and
 * the tooltip window are shared by the whole program, so one button's handlers can end what
 * another began.
 */
#include "workbench/controls/BitmapButton.h"

#include "workbench/controls/TooltipWindow.h"

namespace {

// Shared by every button and the history combo box. The tooltip window is
// owned here and deleted by CloseTooltipWindow; it is never left to the
// end of the program, as the buttons close it when they go.
bool g_tooltipTracking = false;
CTooltipWindow* g_tooltipWindow = nullptr;

}  // namespace

bool IsTooltipTracking() { return g_tooltipTracking; }
void SetTooltipTracking(bool tracking) { g_tooltipTracking = tracking; }
CTooltipWindow* GetOpenTooltipWindow() { return g_tooltipWindow; }

void CloseTooltipWindow() {
  // The shared pointer is cleared before the delete, so code that runs during the window's
  // destruction already finds no open tooltip and cannot delete it twice.
  CTooltipWindow* window = g_tooltipWindow;
  g_tooltipWindow = nullptr;
  delete window;
}

// ---- CBitmapButton -----------------------------------------------------------

CBitmapButton::CBitmapButton(sv::Window* parent, const sv::ResId& resId, uint16_t normalId,
                             uint16_t pressedId, uint16_t disabledId)
    : sv::PushButton(parent, resId),
      pictures_{sv::Bitmap(normalId), sv::Bitmap(pressedId), sv::Bitmap(disabledId)},
      tooltipText_(GetText()),
      owner_(parent),
      resourceId_(resId.id) {
  ChangeOutputSizePixel(pictures_[0].GetSizePixel());
  g_tooltipTracking = false;
  timer_.ChangeTimeout(kTooltipDelayMilliseconds);
  timer_.ChangeTimeoutHdl(sv::Link::Of<&CBitmapButton::OnTooltipTimeout>(this));
  tooltipEnabled_ = !tooltipText_.IsEmpty();
}

CBitmapButton::~CBitmapButton() {
  // The timer stops before the window closes, so that no timeout can open a new tooltip for a
  // button that is going.
  timer_.Stop();
  CloseTooltipWindow();
  if (IsMouseCaptured()) {
    ReleaseMouse();
    g_tooltipTracking = false;
  }
}

const sv::Bitmap& CBitmapButton::GetPicture(int state) const {
  switch (state) {
    case kBitmapButtonPressed:
      return pictures_[1];
    case kBitmapButtonDisabled:
      return pictures_[2];
    default:
      // The latched state also lands here; the toggle button answers it in its own override.
      return pictures_[0];
  }
}

void CBitmapButton::DrawPicture(int state) {
  DrawBitmap(sv::Point(0, 0), GetOutputSizePixel(), GetPicture(state));
  shownPicture_ = state;
}

bool CBitmapButton::IsInside(const sv::Point& point) const {
  return sv::Rectangle(sv::Point(0, 0), GetOutputSizePixel()).IsInside(point);
}

void CBitmapButton::EndTracking() {
  ReleaseMouse();
  g_tooltipTracking = false;
}

void CBitmapButton::StopTooltip() {
  timer_.Stop();
  CloseTooltipWindow();
}

// Answers true once per press: clearing pressed_ makes a second button-up do nothing, and a
// button-up without a press on this button is ignored.
bool CBitmapButton::TakePressed() {
  if (!pressed_ || state_ == kBitmapButtonDisabled) return false;
  pressed_ = false;
  return true;
}

void CBitmapButton::Paint(const sv::Rectangle&) {
  // A repaint during tracking ends the tooltip, except the first one after OnTooltipTimeout opened
  // it. Without that exception a paint caused by showing the tooltip would close it at once.
  if (g_tooltipTracking && !tooltipJustShown_) {
    StopTooltip();
  } else {
    tooltipJustShown_ = false;
  }
  DrawPicture(state_);
}

void CBitmapButton::MouseButtonDown(const sv::MouseEvent& event) {
  // Stands before the tests below, so that a right click or a click on a disabled button also puts
  // the tooltip away.
  if (g_tooltipTracking) StopTooltip();
  if (!event.IsLeft() || state_ == kBitmapButtonDisabled) return;
  pressed_ = true;
  CaptureMouse();
  // Only the picture changes; state_ keeps its value, which the release and the drag out of the
  // button rely on.
  DrawPicture(kBitmapButtonPressed);
}

void CBitmapButton::MouseButtonUp(const sv::MouseEvent& event) {
  if (!TakePressed()) return;
  DrawPicture(kBitmapButtonNormal);
  if (!IsInside(event.GetPosPixel())) {
    EndTracking();
    return;
  }
  // The mouse stays captured so that leaving the button ends the tooltip
  // tracking; without a tooltip nothing would ever let it go.
  if (!IsTooltipEnabled()) EndTracking();
  Click();  // the owner may delete the button here: nothing follows
}

void CBitmapButton::MouseMove(const sv::MouseEvent& event) {
  const bool inside = IsInside(event.GetPosPixel());
  if (pressed_) {
    if (!inside) {
      // Dragging out shows what a release there would leave; dragging back in shows the pressed
      // picture again.
      DrawPicture(state_ == kBitmapButtonLatched ? kBitmapButtonLatched : kBitmapButtonNormal);
    } else if (state_ == kBitmapButtonNormal || state_ == kBitmapButtonLatched) {
      DrawPicture(kBitmapButtonPressed);
    }
    return;
  }
  if (!tooltipEnabled_) return;
  // The capture brings moves outside the button here too, which is how leaving is noticed.
  // StopTooltip leaves the tracking flag set, so after it further moves inside are merely counted
  // and no new tooltip starts until tracking has ended.
  if (!g_tooltipTracking && !timer_.IsActive()) {
    moveCount_ = 0;
    CaptureMouse();
    g_tooltipTracking = true;
    timer_.Start();
  } else if (inside) {
    ++moveCount_;
  } else {
    timer_.Stop();
    EndTracking();
    CloseTooltipWindow();
  }
}

void CBitmapButton::KeyInput(const sv::KeyEvent& event) {
  const uint16_t code = event.GetKeyCode().GetCode();
  if (code != sv::KEY_RETURN && code != sv::KEY_SPACE) {
    sv::PushButton::KeyInput(event);
    return;
  }
  if (state_ == kBitmapButtonDisabled) return;
  DrawPicture(kBitmapButtonPressed);
  Click();
  // Replaces the pressed picture with that of the state the button has after the click.
  Invalidate();
  Update();
}

sv::String CBitmapButton::GetShownTooltipText() const {
  // With the text "Save" and the reason "no document", a disabled button shows "Save (no
  // document)".
  if (state_ != kBitmapButtonDisabled || disabledReason_.IsEmpty()) return tooltipText_;
  return tooltipText_ + " (" + disabledReason_ + ")";
}

long CBitmapButton::OnTooltipTimeout(sv::Timer*) {
  // Ten moves within the delay still let the tooltip show; the eleventh costs another full delay.
  if (moveCount_ > kTooltipMaxMoves) {
    // The pointer is still on its way: wait for it to rest.
    moveCount_ = 0;
    timer_.Start();
    return 0;
  }
  timer_.Stop();
  if (g_tooltipWindow != nullptr) return 0;
  const sv::Point pointer = ScreenToOutputPixel(sv::Pointer::GetPosPixel());
  if (!IsInside(pointer)) return 0;
  g_tooltipWindow = new CTooltipWindow(owner_, GetShownTooltipText());
  // Set before the window shows, since Paint may run as a result and must find the flag.
  tooltipJustShown_ = true;
  g_tooltipWindow->ShowAtPointer();
  return 0;
}

// ---- CBitmapClickButton ------------------------------------------------------

void CBitmapClickButton::MouseButtonUp(const sv::MouseEvent& event) {
  if (!TakePressed()) return;
  DrawPicture(kBitmapButtonNormal);
  // The mouse is let go before the click Link runs, whether or not the release was inside.
  EndTracking();
  if (IsInside(event.GetPosPixel())) Click();
}

// ---- CBitmapToggleButton -----------------------------------------------------

CBitmapToggleButton::CBitmapToggleButton(sv::Window* parent, const sv::ResId& resId,
                                         uint16_t normalId, uint16_t pressedId,
                                         uint16_t disabledId, uint16_t latchedId)
    : CBitmapButton(parent, resId, normalId, pressedId, disabledId), latched_(latchedId) {}

const sv::Bitmap& CBitmapToggleButton::GetPicture(int state) const {
  return state == kBitmapButtonLatched ? latched_ : CBitmapButton::GetPicture(state);
}

void CBitmapToggleButton::MouseButtonUp(const sv::MouseEvent& event) {
  if (!TakePressed()) return;
  if (!IsInside(event.GetPosPixel())) {
    DrawPicture(state_);
    EndTracking();
    return;
  }
  // The state switches before Click, so the owner's handler already reads the new value from
  // IsLatched.
  if (state_ == kBitmapButtonNormal) {
    state_ = kBitmapButtonLatched;
  } else if (state_ == kBitmapButtonLatched) {
    state_ = kBitmapButtonNormal;
  }
  DrawPicture(state_);
  if (!IsTooltipEnabled()) EndTracking();
  Click();
}
