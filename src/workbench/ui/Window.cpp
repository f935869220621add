/*
 * Implements windows on top of Qt widgets. Construct creates a peer widget and puts a CEventRouter
 * on it as event filter, which turns the widget's events into calls of the Window's virtual
 * handlers. The base handlers leave marks in SWindowData, such as passToNative, from which the
 * router decides whether Qt gets the event too. Drawing goes into a picture in the device data:
 * PaintRegion has areas of it drawn, and RoutePaint copies it to the screen. An input handler may
 * delete its window, so the router tests owner_ before it touches the window's data again.
 */
#include "workbench/ui/Window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

#include "workbench/ui/Application.h"
#include "workbench/ui/WindowData.h"

namespace sv {

namespace {

// These kinds look up their resource globally, even with a parent, and stay unshown after
// construction.
bool IsTopLevel(EPeerKind peer) { return peer == EPeerKind::kWorkWindow || peer == EPeerKind::kDialog; }

// Keeps the old pixels at the top left: growing from 100x50 to 120x50 leaves a strip 20 pixels
// wide in the background colour, and shrinking cuts off the rest.
QImage NewPicture(const QSize& size, const Color& background, const QImage& old) {
  QImage picture(std::max(0, size.width()), std::max(0, size.height()), QImage::Format_RGB32);
  // An image with a zero side is null and cannot be painted on. Its rect() is empty, so later
  // intersections with it come out empty as well.
  if (picture.isNull()) return picture;
  picture.fill(ToQColor(background));
  if (!old.isNull()) {
    QPainter painter(&picture);
    painter.drawImage(0, 0, old);
  }
  return picture;
}

}  // namespace

// Returns false and leaves event as it was when the key has neither a known code nor a byte
// character, as with Shift pressed alone. The caller then leaves the key to the toolkit.
bool ToKeyEvent(const QKeyEvent& qt, KeyEvent& event) {
  const int key = qt.key();
  uint16_t code = 0;
  uint16_t modifiers = 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    code = uint16_t(KEY_A + (key - Qt::Key_A));
  } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    code = uint16_t(KEY_0 + (key - Qt::Key_0));
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    code = uint16_t(KEY_F1 + (key - Qt::Key_F1));
  } else {
    switch (key) {
      case Qt::Key_Down: code = KEY_DOWN; break;
      case Qt::Key_Up: code = KEY_UP; break;
      case Qt::Key_Left: code = KEY_LEFT; break;
      case Qt::Key_Right: code = KEY_RIGHT; break;
      case Qt::Key_Home: code = KEY_HOME; break;
      case Qt::Key_End: code = KEY_END; break;
      case Qt::Key_PageUp: code = KEY_PAGEUP; break;
      case Qt::Key_PageDown: code = KEY_PAGEDOWN; break;
      // The keypad's Enter and the main Return share one code, so handlers cannot tell them apart.
      case Qt::Key_Return:
      case Qt::Key_Enter: code = KEY_RETURN; break;
      case Qt::Key_Escape: code = KEY_ESCAPE; break;
      case Qt::Key_Tab: code = KEY_TAB; break;
      // Shift is set here as well, so the pair KEY_TAB and KEY_SHIFT comes out even when the
      // event's modifiers lack Shift.
      case Qt::Key_Backtab: code = KEY_TAB; modifiers |= KEY_SHIFT; break;
      case Qt::Key_Backspace: code = KEY_BACKSPACE; break;
      case Qt::Key_Space: code = KEY_SPACE; break;
      case Qt::Key_Insert: code = KEY_INSERT; break;
      case Qt::Key_Delete: code = KEY_DELETE; break;
      case Qt::Key_Plus: code = KEY_ADD; break;
      case Qt::Key_Minus: code = KEY_SUBTRACT; break;
      case Qt::Key_Asterisk: code = KEY_MULTIPLY; break;
      case Qt::Key_Slash: code = KEY_DIVIDE; break;
      case Qt::Key_Period: code = KEY_POINT; break;
      case Qt::Key_Comma: code = KEY_COMMA; break;
      case Qt::Key_Less: code = KEY_LESS; break;
      case Qt::Key_Greater: code = KEY_GREATER; break;
      case Qt::Key_Equal: code = KEY_EQUAL; break;
      default: break;
    }
  }
  const Qt::KeyboardModifiers qtModifiers = qt.modifiers();
  if (qtModifiers & Qt::ShiftModifier) modifiers |= KEY_SHIFT;
  if (qtModifiers & Qt::ControlModifier) modifiers |= KEY_MOD1;
  if (qtModifiers & Qt::AltModifier) modifiers |= KEY_MOD2;
  char character = 0;
  const QString text = qt.text();
  // Control characters are no typed text: Ctrl+C may bring 0x03 and Return 0x0D, and both are to
  // be known by their code alone.
  if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F) {
    uint8_t byte = 0;
    if (UnicodeToByte(text[0].unicode(), ECharTable::kAnsi, byte)) character = static_cast<char>(byte);
  }
  // Either one is enough: a letter outside A to Z has no code here but may have a byte, and an
  // arrow key has a code but no character.
  if (code == 0 && character == 0) return false;
  event = KeyEvent(KeyCode(code, modifiers), character);
  event.repeat = qt.isAutoRepeat() ? 1 : 0;
  return true;
}

namespace {

// Serves for a set of held buttons as well as for the single button of a press or release.
uint16_t ToButtons(Qt::MouseButtons buttons) {
  uint16_t result = 0;
  if (buttons & Qt::LeftButton) result |= MOUSE_LEFT;
  if (buttons & Qt::MiddleButton) result |= MOUSE_MIDDLE;
  if (buttons & Qt::RightButton) result |= MOUSE_RIGHT;
  return result;
}

uint16_t ToModifiers(Qt::KeyboardModifiers modifiers) {
  uint16_t result = 0;
  if (modifiers & Qt::ShiftModifier) result |= KEY_SHIFT;
  if (modifiers & Qt::ControlModifier) result |= KEY_MOD1;
  if (modifiers & Qt::AltModifier) result |= KEY_MOD2;
  return result;
}

// The keyboard focus of a window that draws itself, as the platform's
// style marks focus: over the picture, so the window's own drawing never
// has to leave room for it.
void DrawFocusFrame(QPainter& painter, QWidget& widget) {
  QStyleOptionFocusRect option;
  option.initFrom(&widget);
  // The workbench moves the focus by its own keys, which the style does not
  // count as a keyboard focus change; without the flag some styles draw
  // nothing.
  option.state |= QStyle::State_KeyboardFocusChange;
  // One pixel in from each edge: a 100x50 widget gets its frame at (1, 1) with size 98x48.
  option.rect = widget.rect().adjusted(1, 1, -1, -1);
  option.backgroundColor = widget.palette().color(QPalette::Window);
  widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &widget);
}

}  // namespace

// ---- event routing -------------------------------------------------------

bool SEventMark::Matches(const QInputEvent* e) const {
  return e == event && e->timestamp() == timestamp && int(e->type()) == type;
}

// The address alone would not do, since a later event may be created at the same place.
void SEventMark::Set(const QInputEvent* e) {
  event = e;
  timestamp = e->timestamp();
  type = int(e->type());
}

// Returning true keeps the event from the widget, false lets it through. The watched object may be
// the peer or a widget inside it; own tells them apart, because painting, geometry, closing and
// activation concern the peer alone, while keys, mouse and focus count from inner widgets too.
bool CEventRouter::eventFilter(QObject* watched, QEvent* event) {
  // Events can still arrive after the Window is gone, while its peer waits for deleteLater.
  if (owner_ == nullptr) return false;
  SWindowData& d = owner_->GetWindowData();
  const bool own = watched == d.widget.data();
  switch (event->type()) {
    case QEvent::Paint:
      return own && RoutePaint(event);
    case QEvent::KeyPress:
      return RouteKey(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      return RouteMouse(watched, event);
    case QEvent::FocusIn:
      // The count is above zero while a handler runs. The destructor asks IsDispatching and then
      // puts off deleting the peer, whose event is still being handled.
      ++depth_;
      owner_->GetFocus();
      --depth_;
      // owner_ must be tested before d, which refers to data that dies with the window. The
      // repaint makes the focus frame appear or go; a control in the toolkit's look draws its own.
      if (own && owner_ != nullptr && d.paintMode != EPaintMode::kNative) d.widget->update();
      return false;
    case QEvent::FocusOut:
      ++depth_;
      owner_->LoseFocus();
      --depth_;
      if (own && owner_ != nullptr && d.paintMode != EPaintMode::kNative) d.widget->update();
      return false;
    case QEvent::Resize:
    case QEvent::Move:
      if (own) {
        ++depth_;
        SyncWindowGeometry(*owner_);
        --depth_;
      }
      return false;
    case QEvent::Close:
      return own && RouteClose(event);
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      // Qt passes activation on to child widgets too, so without the isWindow test controls would
      // be told of it as well.
      if (own && d.widget->isWindow()) {
        ++depth_;
        if (event->type() == QEvent::WindowActivate) {
          owner_->Activate();
        } else {
          owner_->Deactivate();
        }
        --depth_;
      }
      return false;
    default:
      return false;
  }
}

// Returns false only when a native control is to draw itself in the toolkit's look. Such a control
// has its Paint tried on each paint event until one fails to reach Window::Paint; from then on it
// counts as self-drawn, and nothing here turns it back.
bool CEventRouter::RoutePaint(QEvent* event) {
  SWindowData& d = owner_->GetWindowData();
  const auto* paint = static_cast<QPaintEvent*>(event);
  if (IsNativePeer(d.peer) && d.paintMode != EPaintMode::kSelfDrawn) {
    // A control whose Paint does not reach the base draws itself from then
    // on; one that does is left to the toolkit's look.
    d.paintReachedBase = false;
    ++depth_;
    PaintRegion(*owner_, paint->region());
    --depth_;
    if (owner_ == nullptr) return true;
    if (d.paintReachedBase) {
      d.paintMode = EPaintMode::kNative;
      return false;
    }
    d.paintMode = EPaintMode::kSelfDrawn;
  } else {
    ++depth_;
    // Keeps Update from asking for another repaint while this one runs, which would bring paint
    // events without end. Update draws only what is pending, so a part merely exposed again is
    // copied from the picture without a call of Paint.
    d.inToolkitPaint = true;
    owner_->Update();
    --depth_;
    if (owner_ == nullptr) return true;
    d.inToolkitPaint = false;
  }
  QPainter painter(d.widget);
  const QImage& picture = owner_->GetDeviceData().picture;
  // Source and target rectangle are the same, as the picture has the peer's size. The focus frame
  // comes after, so it lies over the copied pixels and never gets into the picture.
  for (const QRect& r : paint->region()) painter.drawImage(r, picture, r);
  if (d.widget->hasFocus()) DrawFocusFrame(painter, *d.widget);
  return true;
}

// Gives the key to KeyInput and returns true when it is used up. A KeyInput override that does not
// call the base leaves passToNative false and so consumes the key.
bool CEventRouter::RouteKey(QEvent* event) {
  SWindowData& d = owner_->GetWindowData();
  const auto* qtKey = static_cast<QKeyEvent*>(event);
  // The same key, handed on by the toolkit from an inner widget of this
  // window that left it alone: the window has had it already.
  if (d.keyLeftToNative.Matches(qtKey)) return false;
  // In dialogs Tab moves the focus from control to control before any
  // control sees the key.
  const bool tab = qtKey->key() == Qt::Key_Tab || qtKey->key() == Qt::Key_Backtab;
  // Tab with Control or Alt is no focus move and still reaches KeyInput.
  if (tab && (qtKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && d.widget &&
      qobject_cast<QDialog*>(d.widget->window()) != nullptr) {
    return false;
  }
  KeyEvent key;
  if (!ToKeyEvent(*qtKey, key)) return false;
  d.currentEvent = event;
  d.passToNative = false;
  ++depth_;
  owner_->KeyInput(key);
  --depth_;
  if (owner_ == nullptr) return true;
  d.currentEvent = nullptr;
  if (!d.passToNative) return true;
  // Needed only for a key that goes on: the toolkit may offer it to the peer next, and this filter
  // would see it a second time.
  d.keyLeftToNative.Set(qtKey);
  return false;
}

// Turns a press, release or move into a MouseEvent in the peer's coordinates. One mark serves for
// the mouse events of all routers, so the first router to see an event is the only one to hand it
// to a window.
bool CEventRouter::RouteMouse(QObject* watched, QEvent* event) {
  SWindowData& d = owner_->GetWindowData();
  const auto* qtMouse = static_cast<QMouseEvent*>(event);
  // A click that a child window left alone is not the parent's.
  if (RoutedMouseMark().Matches(qtMouse)) return false;
  RoutedMouseMark().Set(qtMouse);
  MouseEvent mouse;
  QPoint at = qtMouse->position().toPoint();
  auto* source = static_cast<QWidget*>(watched);
  // With a viewport at (1, 1) in the peer, (9, 9) in the viewport becomes (10, 10): the reverse of
  // the mapping in MouseReceiver.
  if (source != d.widget.data() && d.widget) at = source->mapTo(d.widget.data(), at);
  mouse.position = Point(at.x(), at.y());
  mouse.modifiers = ToModifiers(qtMouse->modifiers());
  // The count outlives the press so that the release reports it too. A double click gives 1, 1, 2,
  // 2 for its four events, and the reset after each release makes later moves report 1 again.
  if (event->type() == QEvent::MouseButtonPress) d.clicks = 1;
  if (event->type() == QEvent::MouseButtonDblClick) d.clicks = 2;
  mouse.clicks = d.clicks;
  // A move has no button of its own, so it reports those held. A release must report the button
  // let go, which is no longer among the held ones.
  mouse.buttons = event->type() == QEvent::MouseMove ? ToButtons(qtMouse->buttons())
                                                      : ToButtons(qtMouse->button());
  d.currentEvent = event;
  d.passToNative = false;
  ++depth_;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      owner_->MouseButtonDown(mouse);
      break;
    case QEvent::MouseButtonRelease:
      owner_->MouseButtonUp(mouse);
      break;
    default:
      owner_->MouseMove(mouse);
      break;
  }
  --depth_;
  if (owner_ == nullptr) return true;
  d.currentEvent = nullptr;
  if (event->type() == QEvent::MouseButtonRelease) d.clicks = 1;
  // A plain window's base handlers never set passToNative, so its mouse input ends here; a native
  // control whose handler reached the base gets the event itself.
  return !d.passToNative;
}

bool CEventRouter::RouteClose(QEvent* event) {
  // Read before Close runs, since the window may be gone afterwards.
  const bool dialog = owner_->GetWindowData().peer == EPeerKind::kDialog;
  auto* close = static_cast<QCloseEvent*>(event);
  ++depth_;
  // The cast is unchecked: it needs an owner derived from SystemWindow, the class that declares
  // Close.
  const bool mayClose = static_cast<SystemWindow*>(owner_)->Close();
  --depth_;
  if (!mayClose) {
    // An ignored close event leaves the widget open, and returning true keeps QDialog's own
    // handling from closing it all the same.
    close->ignore();
    return true;
  }
  // Once accepted, the event is stopped here for a work window and Qt hides the widget. For a
  // dialog it goes on to QDialog, which rejects the dialog and so makes exec() return.
  close->accept();
  ScheduleLoopEndCheck();
  // A dialog's own close handling ends its loop.
  return !dialog || owner_ == nullptr;
}

// ---- painting and geometry -----------------------------------------------

void PaintRegion(Window& window, const QRegion& region) {
  SWindowData& d = window.GetWindowData();
  SDeviceData& device = window.GetDeviceData();
  const QRegion area = region.intersected(device.picture.rect());
  // Taken off before Erase and Paint run, so that what Paint itself invalidates stays pending for
  // the next turn.
  d.pending = d.pending.subtracted(area);
  if (area.isEmpty() || d.painting) return;
  d.painting = true;
  // Paint is told only the bounding rectangle, while the clip holds the exact region: for two
  // 10x10 squares at (0, 0) and (50, 50) Paint gets a 60x60 rectangle.
  device.clipping = true;
  device.clip = area;
  window.Erase();
  window.Paint(window.PixelToLogic(FromQRect(area.boundingRect())));
  device.clipping = false;
  device.clip = QRegion();
  d.painting = false;
}

// Compares the peer with the size and position last noted and calls Resize or Move only on a
// difference. It may therefore be called from an event and directly for the same change: the
// second call finds nothing to do.
void SyncWindowGeometry(Window& window) {
  SWindowData& d = window.GetWindowData();
  QWidget* widget = d.widget;
  if (widget == nullptr) return;
  const Size size(widget->width(), widget->height());
  if (!(size == d.outputSize)) {
    SDeviceData& device = window.GetDeviceData();
    // The picture, the pending region and the noted size are all in place before Resize runs, so
    // the handler can draw at the new size, and setting that same size again from within it does
    // not recurse.
    device.picture = NewPicture(widget->size(), device.state.background.color, device.picture);
    d.pending = QRegion(device.picture.rect());
    d.outputSize = size;
    window.Resize();
  }
  const Point position(widget->x(), widget->y());
  if (!(position == d.position)) {
    d.position = position;
    window.Move();
  }
}

// ---- Window --------------------------------------------------------------

Window::Window(Window* parent, const ResId& resId) : Window(parent, RSC_WINDOW, resId, EPeerKind::kPlain) {}

Window::Window(Window* parent, WinBits style) : Window(parent, style, EPeerKind::kPlain) {}

// The resource is looked up in one of three places: globally for top-level or parentless windows,
// else in the holder named by the ResId, else in the parent's own resource.
Window::Window(Window* parent, ERscType type, const ResId& resId, EPeerKind peer)
    : data_(std::make_unique<SWindowData>()) {
  // Windows and dialogs are resources of their own, also when they have a
  // parent; controls are children of their parent's resource.
  const SResource* resource = nullptr;
  if (IsTopLevel(peer) || parent == nullptr) {
    resource = GetResources().Find(type, resId.id);
  } else if (resId.holder != nullptr) {
    resource = CResourceSet::FindChild(*resId.holder, type, resId.id);
  } else if (parent->GetResource() != nullptr) {
    resource = CResourceSet::FindChild(*parent->GetResource(), type, resId.id);
  }
  // A control whose resource is not found still gets a peer, but an empty and hidden one.
  Construct(parent, resource, resource != nullptr ? resource->style : WB_HIDE, peer);
}

Window::Window(Window* parent, WinBits style, EPeerKind peer) : data_(std::make_unique<SWindowData>()) {
  Construct(parent, nullptr, style.bits, peer);
}

// The steps depend on their order: the peer must exist before the router can watch it, and the
// picture is made once the size from the resource is set.
void Window::Construct(Window* parent, const SResource* resource, uint32_t style, EPeerKind peer) {
  SWindowData& d = *data_;
  d.parent = parent;
  d.resource = resource;
  d.peer = peer;
  d.style = style;
  QWidget* parentWidget = parent != nullptr ? WidgetOf(*parent) : nullptr;
  QWidget* widget = CreatePeer(peer, parentWidget, style);
  d.widget = widget;
  auto* router = new CEventRouter(this);
  // The widget owns the router, which thus lives as long as events can come for the widget, even
  // past the Window itself.
  router->setParent(widget);
  d.router = router;
  widget->installEventFilter(router);
  // Without tracking Qt reports moves only while a button is held, and MouseMove would miss the
  // rest.
  widget->setMouseTracking(true);
  WatchInnerWidgets(d, router);
  // Without a size from its resource a window starts empty, not with the
  // toolkit's default size.
  widget->resize(0, 0);
  if (resource != nullptr) {
    d.text = resource->text;
    SetPeerText(d, d.text);
    if (resource->hasSize) widget->resize(resource->size.width, resource->size.height);
    if (resource->hasPos) widget->move(resource->pos.x, resource->pos.y);
  }
  // Noted before the widget is shown: the resize and move events that come with showing then find
  // nothing changed and call no handler.
  d.outputSize = Size(widget->width(), widget->height());
  d.position = Point(widget->x(), widget->y());
  SDeviceData& device = GetDeviceData();
  device.picture = NewPicture(widget->size(), device.state.background.color, QImage());
  d.pending = QRegion(device.picture.rect());
  if (!IsTopLevel(peer) && (style & WB_HIDE) == 0) widget->setVisible(true);
  // Hiding explicitly matters even for a widget not yet shown, because Qt shows a parent's other
  // children along with it.
  if (!IsTopLevel(peer) && (style & WB_HIDE) != 0) widget->setVisible(false);
}

// The router is detached first, since hiding or deleting the peer sends further events that must
// not reach a half-destroyed window. The peer may be gone already, as Qt deletes child widgets
// with their parent.
Window::~Window() {
  SWindowData& d = *data_;
  CEventRouter* router = d.router;
  if (router != nullptr) router->Detach();
  QWidget* widget = d.widget;
  if (widget == nullptr) return;
  if (d.mouseCaptured && QWidget::mouseGrabber() == widget) widget->releaseMouse();
  if (router != nullptr && router->IsDispatching()) {
    // Deleted from inside its own event: the peer goes when that is done.
    widget->hide();
    widget->deleteLater();
  } else {
    delete widget;
  }
}

Window* Window::GetParent() const { return data_->parent; }
const SResource* Window::GetResource() const { return data_->resource; }
uint32_t Window::GetStyle() const { return data_->style; }

// The mark by which RoutePaint learns that a control did not draw itself. An override that calls
// this base keeps the toolkit's look.
void Window::Paint(const Rectangle&) { data_->paintReachedBase = true; }
void Window::Resize() {}
void Window::Move() {}

// currentEvent is set only while the router delivers an event, so a direct call from the program
// marks nothing.
void Window::KeyInput(const KeyEvent&) {
  // Left to the peer: a control handles it, a plain window hands it on to
  // its parent.
  if (data_->currentEvent != nullptr && data_->currentEvent->type() == QEvent::KeyPress) {
    data_->passToNative = true;
  }
}

// Passes the event on only for native controls. A plain window's unhandled click stops here, where
// an unhandled key would go on to the parent.
void Window::MouseButtonDown(const MouseEvent&) {
  if (data_->currentEvent != nullptr && IsNativePeer(data_->peer)) data_->passToNative = true;
}

void Window::MouseMove(const MouseEvent&) {
  if (data_->currentEvent != nullptr && IsNativePeer(data_->peer)) data_->passToNative = true;
}

void Window::MouseButtonUp(const MouseEvent&) {
  if (data_->currentEvent != nullptr && IsNativePeer(data_->peer)) data_->passToNative = true;
}

void Window::GetFocus() {}
void Window::LoseFocus() {}
void Window::Activate() {}
void Window::Deactivate() {}

void Window::Show() {
  if (QWidget* widget = data_->widget) widget->setVisible(true);
}

void Window::Hide() {
  if (QWidget* widget = data_->widget) widget->setVisible(false);
}

// Tells whether the window itself is set to be shown: true also while its parent is hidden, when
// Qt's isVisible() would be false.
bool Window::IsVisible() const {
  const QWidget* widget = data_->widget;
  return widget != nullptr && !widget->isHidden();
}

void Window::Enable(bool enable) {
  if (QWidget* widget = data_->widget) widget->setEnabled(enable);
}

// Unlike IsVisible this depends on the ancestors: a control in a disabled window reports false.
bool Window::IsEnabled() const {
  const QWidget* widget = data_->widget;
  return widget != nullptr && widget->isEnabled();
}

void Window::GrabFocus() {
  if (QWidget* widget = data_->widget) widget->setFocus(Qt::OtherFocusReason);
}

// Goes by the focus widget of the top-level window, so it stays true while that window is
// inactive. An inner widget with the focus counts as well.
bool Window::HasFocus() const {
  const QWidget* widget = data_->widget;
  if (widget == nullptr) return false;
  const QWidget* focus = widget->window()->focusWidget();
  return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

// The wish is noted even when the peer is not visible, but the mouse is grabbed only for a visible
// widget. IsMouseCaptured reports the wish, not the grab.
void Window::CaptureMouse() {
  data_->mouseCaptured = true;
  QWidget* widget = data_->widget;
  if (widget != nullptr && widget->isVisible()) widget->grabMouse();
}

void Window::ReleaseMouse() {
  data_->mouseCaptured = false;
  QWidget* widget = data_->widget;
  // Released only when this peer holds the grab, so that another window's capture is left alone.
  if (widget != nullptr && QWidget::mouseGrabber() == widget) widget->releaseMouse();
}

bool Window::IsMouseCaptured() const { return data_->mouseCaptured; }

void Window::SetText(const String& text) {
  data_->text = text;
  SetPeerText(*data_, text);
}

String Window::GetText() const { return GetPeerText(*data_); }

// Draws nothing yet: update() asks for a paint event, and several calls before it arrives are
// painted in one go.
void Window::Invalidate() {
  SWindowData& d = *data_;
  d.pending = QRegion(GetDeviceData().picture.rect());
  if (QWidget* widget = d.widget) widget->update();
}

void Window::Invalidate(const Rectangle& rect) {
  SWindowData& d = *data_;
  // Clipped to the picture, so an area wholly outside asks for no repaint.
  const QRect area = ToQRect(LogicToPixel(rect)).intersected(GetDeviceData().picture.rect());
  if (area.isEmpty()) return;
  d.pending += area;
  if (QWidget* widget = d.widget) widget->update(area);
}

// Paints what is pending at once instead of waiting for the paint event. Does nothing when called
// from within Paint.
void Window::Update() {
  SWindowData& d = *data_;
  if (d.pending.isEmpty() || d.painting) return;
  // A copy, because PaintRegion takes the area off d.pending and the repaint request below still
  // needs it.
  const QRegion region = d.pending;
  PaintRegion(*this, region);
  // Inside the toolkit's own repaint the picture is shown right after.
  if (QWidget* widget = d.widget; widget != nullptr && !d.inToolkitPaint) widget->update(region);
}

bool Window::HasPendingPaint() const { return !data_->pending.isEmpty(); }

void Window::Scroll(int32_t dx, int32_t dy) {
  Scroll(dx, dy, PixelToLogic(FromQRect(GetDeviceData().picture.rect())));
}

// Moves the pixels within rect and marks what is uncovered as pending. rect is in logic units, dx
// and dy are in pixels. With an area 50 rows high and dy = -10, rows 10 to 49 move to rows 0 to
// 39, and rows 40 to 49 become pending.
void Window::Scroll(int32_t dx, int32_t dy, const Rectangle& rect) {
  SWindowData& d = *data_;
  QImage& picture = GetDeviceData().picture;
  const QRect area = ToQRect(LogicToPixel(rect)).intersected(picture.rect());
  if (area.isEmpty() || (dx == 0 && dy == 0)) return;
  const QRect target = area.translated(dx, dy).intersected(area);
  if (!target.isEmpty()) {
    // Source and target overlap in the same picture, so the pixels are copied out before they are
    // drawn back.
    const QImage moved = picture.copy(target.translated(-dx, -dy));
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target.topLeft(), moved);
  }
  // Pending areas move with the pixels; what the move uncovers is pending.
  const QRegion pendingInside = d.pending.intersected(area);
  // In the same example, rows 20 to 29 that were still to be painted become rows 10 to 19. A shift
  // by the area's whole height or more leaves no target, and all of it is pending.
  d.pending = d.pending.subtracted(area);
  d.pending += pendingInside.translated(dx, dy).intersected(area);
  d.pending += QRegion(area).subtracted(QRegion(target));
  if (QWidget* widget = d.widget) widget->update(area);
}

Size Window::GetOutputSizePixel() const {
  const QWidget* widget = data_->widget;
  return widget != nullptr ? Size(widget->width(), widget->height()) : Size();
}

// Syncs directly, since Qt holds back the resize event of a hidden widget until it is shown, and
// Resize would otherwise come late.
void Window::ChangeOutputSizePixel(const Size& size) {
  NotePeerSizeRequest(*data_, size);
  if (QWidget* widget = data_->widget) widget->resize(std::max(0, size.width), std::max(0, size.height));
  SyncWindowGeometry(*this);
}

Point Window::GetPosPixel() const {
  const QWidget* widget = data_->widget;
  return widget != nullptr ? Point(widget->x(), widget->y()) : Point();
}

void Window::ChangePosPixel(const Point& pos) {
  if (QWidget* widget = data_->widget) widget->move(pos.x, pos.y);
  SyncWindowGeometry(*this);
}

// Includes the frame for a top-level window; GetOutputSizePixel leaves it out.
Size Window::GetSizePixel() const {
  const QWidget* widget = data_->widget;
  if (widget == nullptr) return Size();
  if (widget->isWindow()) {
    const QRect frame = widget->frameGeometry();
    return Size(frame.width(), frame.height());
  }
  return Size(widget->width(), widget->height());
}

void Window::ChangeSizePixel(const Size& size) {
  QWidget* widget = data_->widget;
  if (widget == nullptr) return;
  Size output = size;
  if (widget->isWindow()) {
    const QRect frame = widget->frameGeometry();
    // Takes off what the frame adds now: with a 110x140 frame around a 100x110 widget, asking for
    // 300x200 gives an output size of 290x170.
    output.width -= frame.width() - widget->width();
    output.height -= frame.height() - widget->height();
  }
  ChangeOutputSizePixel(output);
}

// The move needs no sync of its own, as ChangeSizePixel ends in ChangeOutputSizePixel, which syncs
// size and position together.
void Window::SetPosSizePixel(const Point& pos, const Size& size) {
  if (QWidget* widget = data_->widget) widget->move(pos.x, pos.y);
  ChangeSizePixel(size);
}

void Window::ToTop() {
  QWidget* widget = data_->widget;
  if (widget == nullptr) return;
  widget->raise();
  if (widget->isWindow()) widget->activateWindow();
}

Point Window::ScreenToOutputPixel(const Point& point) const {
  const QWidget* widget = data_->widget;
  if (widget == nullptr) return point;
  const QPoint p = widget->mapFromGlobal(QPoint(point.x, point.y));
  return Point(p.x(), p.y());
}

Point Window::OutputToScreenPixel(const Point& point) const {
  const QWidget* widget = data_->widget;
  if (widget == nullptr) return point;
  const QPoint p = widget->mapToGlobal(QPoint(point.x, point.y));
  return Point(p.x(), p.y());
}

void Window::PixelsChanged(const Rectangle& pixelRect) {
  // During painting the picture is brought to the screen by whoever started it, so single drawing
  // calls need no repaint.
  if (data_->painting) return;
  if (QWidget* widget = data_->widget) widget->update(ToQRect(pixelRect));
}

// ---- Control -------------------------------------------------------------

Control::Control(Window* parent, const ResId& resId) : Window(parent, RSC_CONTROL, resId, EPeerKind::kPlain) {}

Control::Control(Window* parent, WinBits style) : Window(parent, style, EPeerKind::kPlain) {}

Size Control::GetCtrlTextSize(const String& text) const {
  Size size = GetTextSize(StripMnemonic(text));
  // A list shows its lines inside its frame and the items' text margins:
  // the width measured is what a line needs to be seen whole.
  const auto* list = qobject_cast<const QListWidget*>(GetWindowData().widget);
  if (list != nullptr && !text.IsEmpty()) {
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // With a frame width of 1 and a margin of 3 the text gets 2 * 1 + 2 * 3 = 8 pixels more. Empty
    // text is left without the extra width.
    size.width += 2 * list->frameWidth() + 2 * margin;
  }
  return size;
}

// ---- top-level windows ---------------------------------------------------

bool SystemWindow::Close() { return true; }

// Keeps the size as asked for, which the getter returns, while the peer gets negative sides as 0.
void SystemWindow::ChangeMinOutputSizePixel(const Size& size) {
  SWindowData& d = GetWindowData();
  d.minOutputSize = size;
  if (QWidget* widget = d.widget) widget->setMinimumSize(std::max(0, size.width), std::max(0, size.height));
}

Size SystemWindow::GetMinOutputSizePixel() const { return GetWindowData().minOutputSize; }

bool SystemWindow::IsMinimized() const {
  const QWidget* widget = GetWindowData().widget;
  return widget != nullptr && widget->isMinimized();
}

bool SystemWindow::IsMaximized() const {
  const QWidget* widget = GetWindowData().widget;
  return widget != nullptr && widget->isMaximized();
}

WorkWindow::WorkWindow(Window* parent, const ResId& resId)
    : SystemWindow(parent, RSC_WORKWINDOW, resId, EPeerKind::kWorkWindow) {
  NoteWorkWindowOpened(this);
}

WorkWindow::WorkWindow(Window* parent, WinBits style)
    : SystemWindow(parent, style, EPeerKind::kWorkWindow) {
  NoteWorkWindowOpened(this);
}

WorkWindow::~WorkWindow() {
  NoteWorkWindowGone(this);
  ScheduleLoopEndCheck();
}

// An empty icon is stored and returned by GetIcon, but the peer keeps showing the one it had.
void WorkWindow::ChangeIcon(const Icon& icon) {
  SWindowData& d = GetWindowData();
  d.icon = icon;
  QWidget* widget = d.widget;
  if (widget != nullptr && !icon.IsEmpty()) {
    widget->setWindowIcon(QIcon(QPixmap::fromImage(icon.GetData()->image)));
  }
}

const Icon& WorkWindow::GetIcon() const { return GetWindowData().icon; }

ModalDialog::ModalDialog(Window* parent, const ResId& resId)
    : SystemWindow(parent, RSC_MODALDIALOG, resId, EPeerKind::kDialog) {}

ModalDialog::ModalDialog(Window* parent, WinBits style) : SystemWindow(parent, style, EPeerKind::kDialog) {}

// Runs the dialog in a nested event loop and returns once it ends. It returns 0 without running
// when there is no dialog peer, when the dialog is running already or when the program is to end;
// 0 is also what a rejected QDialog gives.
short ModalDialog::Execute() {
  SWindowData& d = GetWindowData();
  auto* dialog = qobject_cast<QDialog*>(d.widget.data());
  if (dialog == nullptr || d.inExecute || IsTerminationRequested()) return 0;
  d.inExecute = true;
  const int result = dialog->exec();
  d.inExecute = false;
  return static_cast<short>(result);
}

void ModalDialog::EndDialog(short result) {
  // done() hides the dialog and makes a running exec() return result, which Execute passes to its
  // caller.
  if (auto* dialog = qobject_cast<QDialog*>(GetWindowData().widget.data())) dialog->done(result);
}

bool ModalDialog::IsInExecute() const { return GetWindowData().inExecute; }

}  // namespace sv
