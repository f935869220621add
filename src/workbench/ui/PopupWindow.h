// PopupWindow: a small frameless window that floats above the others, as
// tooltips and similar hints need: it never takes the focus, is shown
// without activating anything, and lets the mouse through to what lies
// beneath it. It is drawn like any window (Paint into its own picture).
//
// Made hidden at (0, 0) with size 0 x 0; its position is in screen pixels.
// When an owner is given the popup stays above the owner's top-level
// window and goes with it. Not copyable (a Window).
#pragma once

#include "workbench/ui/Window.h"

namespace sv {

class PopupWindow : public Window {
 public:
  explicit PopupWindow(Window* owner);
  ~PopupWindow() override;

  // True when the popup was made as a floating, non-activating window.
  bool IsFloating() const;
};

}  // namespace sv
