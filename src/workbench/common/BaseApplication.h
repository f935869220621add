// CBaseApplication: what every workbench window relies on of the
// application: the standard scroll-bar thickness, the nested wait pointer
// and the count of open dialogs; and the size operations on windows.
//
// The windows also tell the application which of them is active and which
// accelerator set it wants, and ask it for help. The windows know the
// application only as this class, so those requests are declared here; a
// bare application ignores them, the dictionary editor carries them out.
//
// BeginWait and EndWait pair up; the wait pointer is on while at least one
// BeginWait is open (an EndWait without a BeginWait changes nothing). The
// scroll-bar thickness is derived from the default font, not asked of the
// system: every work window recomputes it when it is made.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Window.h"

class CBaseWorkWindow;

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

  // The document window that is active, or null: the document windows set
  // themselves when activated and null when deactivated or destroyed.
  virtual void SetActiveWindow(CBaseWorkWindow*) {}
  virtual CBaseWorkWindow* GetActiveWindow() const { return nullptr; }
  // Puts the accelerator set of the active kind of window in place.
  virtual void SelectAccelerators(int) {}
  // Help: the dictionary help file, or the grammar help file of a language
  // given by its four-letter code ("germ" for German); then a request by
  // topic id or keyword.
  virtual void SetDictionaryHelp() {}
  virtual void SetGrammarHelp(const CRefString&) {}
  virtual void StartHelp(uint32_t) {}
  virtual void StartHelp(const CRefString&) {}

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
