// Bitmap buttons: the push buttons of the toolbars, drawn from pictures
// instead of text, that show their resource text as a tooltip once the
// pointer has rested on them for 500 ms.
//
// CBitmapButton draws a normal, a pressed and a disabled picture (states
// 1, 2, 3); CBitmapClickButton also lets the mouse go after a click;
// CBitmapToggleButton adds a latched picture (state 4) that each click
// switches on and off. The owner enables and disables a button by setting
// state 1 or 3 and repainting it; a click reaches the owner through the
// button's click Link, as for any push button.
//
// Tooltips: at most one tooltip window is open in the program. It is
// shared with the history combo box, which closes it and clears the
// tracking flag through the functions below. A button whose text is empty
// never shows one; the owner turns a button's tooltip off while its window
// is inactive. Buttons own their pictures and their timer: not copyable.
#pragma once

#include <cstdint>

#include "workbench/ui/Bitmap.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Services.h"

class CTooltipWindow;

// The states of a bitmap button.
enum EBitmapButtonState : int {
  kBitmapButtonNormal = 1,
  kBitmapButtonPressed = 2,   // the pressed picture is drawn while the state stays 1
  kBitmapButtonDisabled = 3,
  kBitmapButtonLatched = 4,   // toggle buttons only
};

// The rest time before a tooltip shows, and the pointer moves within it
// that put the tooltip off by another rest time.
inline constexpr uint32_t kTooltipDelayMilliseconds = 500;
inline constexpr int32_t kTooltipMaxMoves = 10;

// What the buttons and the history combo box share.
bool IsTooltipTracking();
void SetTooltipTracking(bool tracking);
// The one open tooltip window, or null.
CTooltipWindow* GetOpenTooltipWindow();
// Closes (deletes) the open tooltip window, if any.
void CloseTooltipWindow();

class CBitmapButton : public sv::PushButton {
 public:
  // The push button of that id in the parent's resource, with the pictures
  // of those bitmap resources. The output size becomes the normal picture's
  // size; the tooltip is the button's text.
  CBitmapButton(sv::Window* parent, const sv::ResId& resId, uint16_t normalId, uint16_t pressedId,
                uint16_t disabledId);
  // Closes an open tooltip window.
  ~CBitmapButton() override;

  // 1 normal, 3 disabled (4 latched for toggle buttons). The owner repaints
  // the button after a change (Invalidate and Update).
  int GetState() const { return state_; }
  void SetState(int state) { state_ = state; }

  const sv::String& GetTooltipText() const { return tooltipText_; }
  // Why the button cannot be used now (empty: no reason given). While the
  // button is disabled its tooltip names the reason after its text.
  void SetDisabledReason(const sv::String& reason) { disabledReason_ = reason; }
  // The text the tooltip shows in the button's present state.
  sv::String GetShownTooltipText() const;
  // Turning a button's tooltip on has no effect when its text is empty.
  void EnableTooltip(bool enable) { tooltipEnabled_ = enable && !tooltipText_.IsEmpty(); }
  bool IsTooltipEnabled() const { return tooltipEnabled_; }
  bool IsTooltipTimerRunning() const { return timer_.IsActive(); }
  uint16_t GetResourceId() const { return resourceId_; }
  // True while the left button that went down on the button is held.
  bool IsPressed() const { return pressed_; }

  // The picture of a state (1, 2, 3; 4 for toggle buttons), and the state
  // whose picture was drawn last.
  virtual const sv::Bitmap& GetPicture(int state) const;
  int GetShownPicture() const { return shownPicture_; }

  // Events.
  void Paint(const sv::Rectangle& rect) override;
  void MouseButtonDown(const sv::MouseEvent& event) override;
  void MouseButtonUp(const sv::MouseEvent& event) override;
  void MouseMove(const sv::MouseEvent& event) override;
  void KeyInput(const sv::KeyEvent& event) override;

  // The timer's handler: shows the tooltip when the pointer has rested on
  // the button.
  long OnTooltipTimeout(sv::Timer* timer);

 protected:
  // Draws the picture of that state scaled to the button's output size.
  void DrawPicture(int state);
  // The button's rectangle (0, 0, width - 1, height - 1) holds the point.
  bool IsInside(const sv::Point& point) const;
  // Releases the mouse and ends tooltip tracking.
  void EndTracking();
  void StopTooltip();
  bool TakePressed();

  int state_ = kBitmapButtonNormal;
  bool pressed_ = false;

 private:
  sv::Bitmap pictures_[3];
  sv::String tooltipText_;
  sv::String disabledReason_;
  bool tooltipEnabled_ = false;
  bool tooltipJustShown_ = false;
  sv::Timer timer_;
  int32_t moveCount_ = 0;
  sv::Window* owner_;
  uint16_t resourceId_;
  int shownPicture_ = 0;
};

// Releases the mouse after every click.
class CBitmapClickButton : public CBitmapButton {
 public:
  using CBitmapButton::CBitmapButton;
  void MouseButtonUp(const sv::MouseEvent& event) override;
};

// A click switches between the normal (1) and the latched (4) state; both
// clicks call the click Link.
class CBitmapToggleButton : public CBitmapButton {
 public:
  CBitmapToggleButton(sv::Window* parent, const sv::ResId& resId, uint16_t normalId,
                      uint16_t pressedId, uint16_t disabledId, uint16_t latchedId);

  bool IsLatched() const { return state_ == kBitmapButtonLatched; }

  const sv::Bitmap& GetPicture(int state) const override;
  void MouseButtonUp(const sv::MouseEvent& event) override;

 private:
  sv::Bitmap latched_;
};
