// Application: the one object that runs the program on the window layer,
// and CToolkit, the toolkit's life in the process.
//
// A program makes one CToolkit (before any window), loads the resources
// and calls its application's Main; RunApplication does all three. Execute
// runs the event loop until the last work window has been closed or
// deleted. AnyInput tells whether input is waiting that no window has had
// yet: asking lets the toolkit handle what has arrived (timers and paints
// run meanwhile), holds the input back and hands it on once the caller has
// returned to the event loop, so a handler can skip work while the user is
// still typing. Accelerators are
// described in Accelerator.h. Wait turns the wait pointer on and off (not
// counted: callers that nest count themselves).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workbench/ui/Graphics.h"
#include "workbench/ui/KeyCodes.h"

class QApplication;

namespace sv {

class Accelerator;
class Window;
class CInputFilter;

enum AccelType : uint8_t { ACCEL_NORMAL = 0, ACCEL_FRONT = 1 };

class Application {
 public:
  // REQUIRES: no other Application exists.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The program's life; the answer is its exit code.
  virtual int Main(int argc, char** argv);
  // Called by RunApplication once the resources are read and before the
  // toolkit starts (so before any window, box or message can be shown):
  // the place to choose the texts of the interface language, which even
  // the advice without a display speaks.
  virtual void PrepareTexts() {}

  // The application's title: message boxes carry it (empty: the toolkit's
  // own, the program's file name).
  void SetAppName(const String& name) { appName_ = name; }
  const String& GetAppName() const { return appName_; }

  void Execute();
  void Quit();
  bool IsInExecute() const { return loopRunning_; }
  // Handles the events that are waiting now, then returns.
  void Reschedule();
  // Runs the event loop (sleeping while nothing happens) until the
  // condition holds or the time is up; answers the condition. For code
  // and tests that wait for a timer or a repaint.
  bool RunEventsUntil(const std::function<bool()>& done, uint32_t timeoutMilliseconds);

  void EnableSVLook();
  // The window message boxes stand over when no parent is named: the one
  // set, else the first work window still open.
  Window* GetAppWindow() const;
  void SetAppWindow(Window* window) { appWindow_ = window; }
  Font GetAppFont() const;

  // INPUT_KEYBOARD, INPUT_MOUSE or both.
  bool AnyInput(uint16_t inputMask = INPUT_ANY);

  // Inserted accelerators are asked front first. A normal insertion puts
  // the accelerator at the back, ACCEL_FRONT before all others; inserting
  // one that is in already moves it.
  void InsertAccel(Accelerator* accel, AccelType type = ACCEL_NORMAL);
  void RemoveAccel(Accelerator* accel);
  bool IsAccelInserted(const Accelerator* accel) const;
  // Offers the key to the inserted accelerators; true when one took it.
  bool HandleAccelKey(const KeyCode& key);

  void Wait(bool on);
  bool IsWait() const { return waiting_; }

 private:
  friend void ScheduleLoopEndCheck();
  void EndLoopWhenNoWindowIsOpen();

  Window* appWindow_ = nullptr;
  String appName_;
  std::vector<Accelerator*> accelerators_;  // front first
  bool waiting_ = false;
  bool loopRunning_ = false;
  bool quitRequested_ = false;
};

// The application, or null before it is made.
Application* GetpApp();

class CToolkit {
 public:
  // REQUIRES: argc outlives the toolkit; no other CToolkit exists.
  CToolkit(int& argc, char** argv);
  ~CToolkit();
  CToolkit(const CToolkit&) = delete;
  CToolkit& operator=(const CToolkit&) = delete;

  static bool IsRunning();

 private:
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<CInputFilter> filter_;
};

// True once the process was asked to terminate: from then on a message
// box or modal dialog answers "cancel" without being shown, so that
// nothing holds the end back waiting for the user.
bool IsTerminationRequested();

// Reads the resources of the directory (UTF-8 path), lets the application
// prepare its texts, starts the toolkit and runs the application's Main.
// Without a display the program ends with 1 and advice on standard error,
// in the language the resources give it (string kSvStrNoDisplay, '%' the
// program). A termination request cancels the modal boxes and dialogs that
// are open and ends the event loop. A resource error goes to the message
// hook and ends the program with 2; without an application the answer is 1.
int RunApplication(int argc, char** argv, const std::string& resourceDirectory);

}  // namespace sv
