// Inside the window layer only: what a window keeps of its toolkit peer,
// and the event router that turns the peer's events into calls of the
// window's virtual operations.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "workbench/ui/QtBridge.h"
#include "workbench/ui/Window.h"

class QInputEvent;
class QKeyEvent;

namespace sv {

class WorkWindow;

// Watches a window's widgets (the peer and, for compound widgets, the
// inner widgets that take keys and clicks). Owned by the peer; forgets its
// window when the window goes first.
class CEventRouter final : public QObject {
 public:
  explicit CEventRouter(Window* owner) : owner_(owner) {}
  void Detach() { owner_ = nullptr; }
  bool HasOwner() const { return owner_ != nullptr; }
  bool IsDispatching() const { return depth_ > 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool RoutePaint(QEvent* event);
  bool RouteKey(QEvent* event);
  bool RouteMouse(QObject* watched, QEvent* event);
  bool RouteClose(QEvent* event);

  Window* owner_;
  int depth_ = 0;
};

// A toolkit window of the layer's own that is no Window (the help window)
// carries this property: its keys stay its own, the accelerators never
// see them.
constexpr char kKeepsOwnKeys[] = "wbKeepsOwnKeys";

enum class EPaintMode : uint8_t { kUnknown, kNative, kSelfDrawn };

// One input event recognised again when the toolkit hands the same event
// on to another widget.
struct SEventMark {
  const QEvent* event = nullptr;
  unsigned long long timestamp = 0;
  int type = 0;

  bool Matches(const QInputEvent* e) const;
  void Set(const QInputEvent* e);
};

struct SWindowData {
  Window* parent = nullptr;
  const SResource* resource = nullptr;
  EPeerKind peer = EPeerKind::kPlain;
  uint32_t style = 0;
  QPointer<QWidget> widget;
  QPointer<CEventRouter> router;
  String text;
  Size outputSize;  // as last reported to Resize
  Point position;   // as last reported to Move

  QRegion pending;  // pixels waiting for Paint
  bool painting = false;
  bool inToolkitPaint = false;
  EPaintMode paintMode = EPaintMode::kUnknown;
  bool paintReachedBase = false;

  // The toolkit event being routed, and whether the window's handler left
  // it to the peer's own behaviour.
  QEvent* currentEvent = nullptr;
  bool passToNative = false;
  SEventMark keyLeftToNative;
  uint16_t clicks = 1;
  bool mouseCaptured = false;

  bool settingText = false;  // the program, not the user, changes the text
  Size minOutputSize;
  Icon icon;
  bool inExecute = false;
};

inline QWidget* WidgetOf(const Window& window) { return window.GetWindowData().widget.data(); }

// The peer of a kind (Controls.cpp): made, given its text, and for
// compound widgets watched on the inner widgets that take keys and clicks.
QWidget* CreatePeer(EPeerKind peer, QWidget* parent, uint32_t style);
void WatchInnerWidgets(SWindowData& data, CEventRouter* router);
void SetPeerText(SWindowData& data, const String& text);
String GetPeerText(const SWindowData& data);
// Told every size the program asks for, before the peer takes it: a peer
// may keep a size of its own and use the request otherwise (a drop-down
// list keeps one line and opens to the rest).
void NotePeerSizeRequest(SWindowData& data, const Size& size);
// True for peers that draw and handle input themselves unless the window
// takes over (buttons, edits, lists); false for self-drawn windows.
bool IsNativePeer(EPeerKind peer);

// The layer's key for a toolkit key; false for keys it has no code or
// character for (a modifier alone).
bool ToKeyEvent(const QKeyEvent& qt, KeyEvent& event);

// Window.cpp: paints the pixel region into the window's picture at once;
// brings the picture and Resize/Move up to date with the peer's geometry.
void PaintRegion(Window& window, const QRegion& region);
void SyncWindowGeometry(Window& window);

// Bookkeeping of the application (Application.cpp).
void NoteWorkWindowOpened(WorkWindow* window);
void NoteWorkWindowGone(WorkWindow* window);
// After a close: ends Execute's loop once no work window is shown.
void ScheduleLoopEndCheck();
// The mark of the input event last routed to any window, so that one
// event handed on to parent widgets reaches one window only.
SEventMark& RoutedMouseMark();

}  // namespace sv
