// CBaseApplication: what every workbench window relies on of the
// application: the standard scroll-bar thickness, the nested wait pointer
// and the count of open dialogs; and the size operations on windows.
//
// BeginWait and EndWait pair up; the wait pointer is on while at least one
// BeginWait is open (an EndWait without a BeginWait changes nothing). The
// scroll-bar thickness is derived from the default font, not asked of the
// system: every work window recomputes it when it is made.
#pragma once

#include <cstdint>

#include "workbench/ui/Application.h"
#include "workbench/ui/Window.h"

class CBaseApplication : public sv::Application {
 public:
  CBaseApplication() = default;

  // Turns the toolkit's look on; the program's life is the derived
  // application's.
  int Main(int argc, char** argv) override;

  uint16_t GetScrollBarThickness() const { return scrollBarThickness_; }
  void SetScrollBarThickness(uint16_t thickness) { scrollBarThickness_ = thickness; }

  void BeginWait();
  void EndWait();
  uint16_t GetWaitCount() const { return waitCount_; }

  uint16_t GetModalDialogCount() const { return modalDialogCount_; }
  void NoteDialogMade() { ++modalDialogCount_; }
  void NoteDialogGone() {
    if (modalDialogCount_ > 0) --modalDialogCount_;
  }

 private:
  uint16_t scrollBarThickness_ = 16;
  uint16_t waitCount_ = 0;
  uint16_t modalDialogCount_ = 0;
};

// The application when it is a workbench application, else null.
CBaseApplication* GetBaseApp();

// The thickness for scroll bars of a window: the height (ascent plus
// descent) of its default font, rounded up to a multiple of 4.
uint16_t ComputeScrollBarThickness(const sv::Window& window);

// Places the window in the middle of the screen, never above or left of it.
void CenterWindow(sv::Window& window);
void SetWindowSize(sv::Window& window, int32_t width, int32_t height);
// The standard thickness as width (vertical bars) or height (horizontal).
void SetBarWidth(sv::Window& window);
void SetBarHeight(sv::Window& window);
// Re-measures one push button with the row sizer, its current width the
// minimum.
void SizeButton(sv::Control& button);
