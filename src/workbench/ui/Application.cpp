#include "workbench/ui/Application.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "platform/Environment.h"
#include "platform/Termination.h"
#include "workbench/ui/Accelerator.h"
#include "workbench/ui/QtBridge.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/WindowData.h"

namespace sv {

namespace {

Application* gApp = nullptr;
CInputFilter* gFilter = nullptr;
SEventMark gRoutedMouse;

std::vector<WorkWindow*>& WorkWindows() {
  static CNeverDestroyed<std::vector<WorkWindow*>> windows;
  return windows.Get();
}

uint16_t InputKind(const QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return INPUT_KEYBOARD;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return INPUT_MOUSE;
    default:
      return 0;
  }
}

bool AnyWorkWindowShown() {
  const auto& windows = WorkWindows();
  return std::any_of(windows.begin(), windows.end(), [](const WorkWindow* w) {
    const QWidget* widget = WidgetOf(*w);
    return widget != nullptr && widget->isVisible();
  });
}

}  // namespace

// Sees every event of the application before its receiver: offers keys to
// the accelerators, and holds input back while AnyInput looks for it.
class CInputFilter final : public QObject {
 public:
  bool IsHolding() const { return holding_; }
  void SetHolding(bool holding) { holding_ = holding; }

  bool HasHeld(uint16_t mask) const {
    return std::any_of(held_.begin(), held_.end(), [mask](const SHeld& h) { return (h.kind & mask) != 0; });
  }

  // Hands the held input on, in its order, once the event loop runs again.
  void ScheduleReplay() {
    if (replayScheduled_ || held_.empty()) return;
    replayScheduled_ = true;
    QTimer::singleShot(0, this, [this] { Replay(); });
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    const uint16_t kind = InputKind(event);
    if (kind != 0 && holding_ && (receiver->isWidgetType() || receiver->isWindowType())) {
      held_.push_back({QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone()), kind});
      return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    // A key is offered once, where it first arrives; the toolkit hands the
    // same event on to the focus widget and its parents.
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (keyMark_.Matches(key)) return false;
    keyMark_.Set(key);
    // Dialogs, drop-down lists and the help window keep their keys.
    if (gApp == nullptr || QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
      return false;
    }
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (widget != nullptr && widget->window()->property(kKeepsOwnKeys).toBool()) return false;
    KeyEvent converted;
    return ToKeyEvent(*key, converted) && gApp->HandleAccelKey(converted.key);
  }

 private:
  struct SHeld {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
    uint16_t kind;
  };

  void Replay() {
    replayScheduled_ = false;
    std::vector<SHeld> held = std::move(held_);
    held_.clear();
    for (SHeld& h : held) {
      if (h.receiver != nullptr) QCoreApplication::postEvent(h.receiver, h.event.release());
    }
  }

  bool holding_ = false;
  bool replayScheduled_ = false;
  std::vector<SHeld> held_;
  SEventMark keyMark_;
};

SEventMark& RoutedMouseMark() { return gRoutedMouse; }

void NoteWorkWindowOpened(WorkWindow* window) { WorkWindows().push_back(window); }

void NoteWorkWindowGone(WorkWindow* window) {
  auto& windows = WorkWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
  if (gApp != nullptr && gApp->GetAppWindow() == window) gApp->SetAppWindow(nullptr);
}

void ScheduleLoopEndCheck() {
  if (gApp == nullptr || !gApp->loopRunning_ || QCoreApplication::instance() == nullptr) return;
  // After the event: a closed window is hidden only once its close is done.
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    if (gApp != nullptr) gApp->EndLoopWhenNoWindowIsOpen();
  });
}

// ---- Application -----------------------------------------------------------

Application::Application() {
  assert(gApp == nullptr);
  gApp = this;
}

Application::~Application() {
  if (gApp == this) gApp = nullptr;
}

Application* GetpApp() { return gApp; }

int Application::Main(int, char**) { return 0; }

void Application::Execute() {
  if (loopRunning_ || !CToolkit::IsRunning()) return;
  quitRequested_ = false;
  if (!AnyWorkWindowShown()) return;
  QEventLoop loop;
  loopRunning_ = true;
  while (!quitRequested_) loop.processEvents(QEventLoop::WaitForMoreEvents);
  loopRunning_ = false;
}

void Application::Quit() { quitRequested_ = true; }

void Application::EndLoopWhenNoWindowIsOpen() {
  if (loopRunning_ && !AnyWorkWindowShown()) quitRequested_ = true;
}

void Application::Reschedule() {
  if (CToolkit::IsRunning()) QCoreApplication::processEvents();
}

bool Application::RunEventsUntil(const std::function<bool()>& done, uint32_t timeoutMilliseconds) {
  if (done()) return true;
  if (!CToolkit::IsRunning()) return false;
  // The deadline wakes the waiting loop even when nothing else happens; its
  // own event, not a clock, ends the wait, so the loop never sleeps on
  // after it.
  bool expired = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, [&expired] { expired = true; });
  deadline.start(static_cast<int>(timeoutMilliseconds));
  while (!done()) {
    if (expired) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void Application::EnableSVLook() {
  if (CToolkit::IsRunning()) QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

Window* Application::GetAppWindow() const {
  if (appWindow_ != nullptr) return appWindow_;
  const auto& windows = WorkWindows();
  return windows.empty() ? nullptr : windows.front();
}

Font Application::GetAppFont() const {
  return Font(FAMILY_SYSTEM, Size(0, CToolkit::IsRunning() ? DefaultFontPixelHeight() : 0));
}

bool Application::AnyInput(uint16_t inputMask) {
  CInputFilter* filter = gFilter;
  if (filter == nullptr) return false;
  if (!filter->IsHolding()) {
    filter->SetHolding(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    filter->SetHolding(false);
    filter->ScheduleReplay();
  }
  return filter->HasHeld(inputMask);
}

void Application::InsertAccel(Accelerator* accel, AccelType type) {
  if (accel == nullptr) return;
  RemoveAccel(accel);
  if (type == ACCEL_FRONT) {
    accelerators_.insert(accelerators_.begin(), accel);
  } else {
    accelerators_.push_back(accel);
  }
}

void Application::RemoveAccel(Accelerator* accel) {
  accelerators_.erase(std::remove(accelerators_.begin(), accelerators_.end(), accel), accelerators_.end());
}

bool Application::IsAccelInserted(const Accelerator* accel) const {
  return std::find(accelerators_.begin(), accelerators_.end(), accel) != accelerators_.end();
}

bool Application::HandleAccelKey(const KeyCode& key) {
  // A handler may insert or remove accelerators: walk a copy.
  const std::vector<Accelerator*> accelerators = accelerators_;
  for (Accelerator* accel : accelerators) {
    if (IsAccelInserted(accel) && accel->GetItemId(key) != 0) return accel->HandleKey(key);
  }
  return false;
}

void Application::Wait(bool on) {
  if (on == waiting_) return;
  waiting_ = on;
  if (!CToolkit::IsRunning()) return;
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

// ---- Without a display -----------------------------------------------------

namespace no_display {

// The program's name as the user started it, for the advice.
std::string gProgram;
QtMessageHandler gPreviousHandler = nullptr;

// The advice in the language of the resources (read before the toolkit
// starts), or in English when they lack it.
std::string Advice() {
  const std::string program = gProgram.empty() ? std::string("workbench") : gProgram;
  String text;
  if (GetResources().GetString(kSvStrNoDisplay, text) && !text.IsEmpty()) {
    std::string advice = ToQString(text).toStdString();
    const size_t at = advice.find('%');
    if (at != std::string::npos) advice.replace(at, 1, program);
    return advice + "\n";
  }
  return "The workbench needs a graphical display, and none could be opened.\n"
         "Start it on a desktop, or where there is none under a virtual display:\n"
         "  xvfb-run -a " + program + "\n";
}

[[noreturn]] void ExitWithAdvice() {
  const std::string advice = Advice();
  std::fputs(advice.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

// While the toolkit starts, its only fatal message is a window system that
// could not be opened; the user then learns what to do instead of seeing
// the toolkit abort.
void StartUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) ExitWithAdvice();
  if (gPreviousHandler != nullptr) gPreviousHandler(type, context, message);
}

// The window system the toolkit will open: the -platform argument, else
// the environment's choice; empty for the toolkit's default.
std::string RequestedPlatform(int argc, char** argv) {
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const std::string argument = argv[i];
    if (argument == "-platform" && i + 1 < argc && argv[i + 1] != nullptr) return argv[i + 1];
    if (argument.starts_with("-platform=")) return argument.substr(10);
  }
  std::string platform;
  return PlatformGetEnv("QT_QPA_PLATFORM", platform) ? platform : std::string();
}

bool IsSet(const char* variable) {
  std::string value;
  return PlatformGetEnv(variable, value) && !value.empty();
}

// False when the window system asked for is an X or Wayland one and the
// environment names no display of it.
bool DisplayNamed(int argc, char** argv) {
  const std::string platform = RequestedPlatform(argc, argv);
  if (platform.empty()) return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
  if (platform.starts_with("xcb")) return IsSet("DISPLAY");
  return true;
}

QApplication* StartToolkit(int& argc, char** argv) {
  gProgram = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  if (!DisplayNamed(argc, argv)) ExitWithAdvice();
  gPreviousHandler = qInstallMessageHandler(&StartUpMessageHandler);
  auto* application = new QApplication(argc, argv);
  (void)qInstallMessageHandler(gPreviousHandler);
  gPreviousHandler = nullptr;
  return application;
}

}  // namespace no_display

// ---- CToolkit --------------------------------------------------------------

CToolkit::CToolkit(int& argc, char** argv)
    : application_(no_display::StartToolkit(argc, argv)), filter_(std::make_unique<CInputFilter>()) {
  assert(gFilter == nullptr);
  QApplication::setQuitOnLastWindowClosed(false);
  application_->installEventFilter(filter_.get());
  gFilter = filter_.get();
}

CToolkit::~CToolkit() {
  CloseHelpWindow();
  gFilter = nullptr;
  application_->removeEventFilter(filter_.get());
  filter_.reset();
  application_.reset();
}

bool CToolkit::IsRunning() { return gFilter != nullptr; }

namespace {

bool gTerminationRequested = false;

// A modal box or dialog runs an event loop of its own, inside the
// application's: until it returns, the application's loop cannot end.
void CancelModalDialogs() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible() && dialog->isModal()) dialog->reject();
  }
}

}  // namespace

bool IsTerminationRequested() { return gTerminationRequested; }

int RunApplication(int argc, char** argv, const std::string& resourceDirectory) {
  // The resources come before the toolkit: a program that finds no display
  // says so in the interface language.
  const bool resourcesRead = GetResources().LoadDirectory(resourceDirectory);
  if (resourcesRead && GetpApp() != nullptr) GetpApp()->PrepareTexts();
  CToolkit toolkit(argc, argv);
  // A request to terminate ends the event loop; the application then tears
  // down as after its last window closed.
  std::unique_ptr<QSocketNotifier> termination;
  const int descriptor = PlatformTerminationDescriptor();
  if (descriptor >= 0) {
    termination = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(termination.get(), &QSocketNotifier::activated, [] {
      if (!PlatformTakeTerminationRequest() || GetpApp() == nullptr) return;
      gTerminationRequested = true;
      CancelModalDialogs();
      GetpApp()->Quit();
    });
  }
  if (!resourcesRead) {
    CallMessageHook(GetResources().GetError().c_str());
    return 2;
  }
  Application* application = GetpApp();
  return application != nullptr ? application->Main(argc, argv) : 1;
}

}  // namespace sv
