/*
 * Builds Qt key and mouse events from the program's own key codes, characters and pixel positions,
 * and delivers them to the widget behind a Window. Keys go through KeyReceiver, which picks the
 * widget, and MakeKey, which builds the event; mouse input goes through SendMouse, which moves the
 * position into the receiving widget's coordinates. SendText makes its own events, since its
 * characters have no key code. The Send functions look the receiver up again before each event,
 * because handling the last one may have moved the focus.
 */
#include "workbench/ui/SyntheticInput.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>

#include "workbench/ui/WindowData.h"

namespace sv {

namespace {

// Input made here counts its own time, so that two events never look alike.
quint64 NextTimestamp() {
  // SEventMark tells events apart by address, timestamp and type. Events made one after another
  // may share an address, so the count has to differ for each.
  static quint64 timestamp = 1;
  return ++timestamp;
}

// Returns 0 for a code without a Qt key. shiftTab says only that the key is Tab; MakeKey adds the
// test for Shift.
int ToQtKey(uint16_t code, bool& shiftTab) {
  shiftTab = false;
  // Relies on both sides numbering these keys consecutively: KEY_A + 2 becomes Qt::Key_A + 2,
  // which is Qt::Key_C.
  if (code >= KEY_A && code < KEY_A + 26) return Qt::Key_A + (code - KEY_A);
  if (code >= KEY_0 && code < KEY_0 + 10) return Qt::Key_0 + (code - KEY_0);
  if (code >= KEY_F1 && code < KEY_F1 + 24) return Qt::Key_F1 + (code - KEY_F1);
  switch (code) {
    case KEY_DOWN: return Qt::Key_Down;
    case KEY_UP: return Qt::Key_Up;
    case KEY_LEFT: return Qt::Key_Left;
    case KEY_RIGHT: return Qt::Key_Right;
    case KEY_HOME: return Qt::Key_Home;
    case KEY_END: return Qt::Key_End;
    case KEY_PAGEUP: return Qt::Key_PageUp;
    case KEY_PAGEDOWN: return Qt::Key_PageDown;
    case KEY_RETURN: return Qt::Key_Return;
    case KEY_ESCAPE: return Qt::Key_Escape;
    case KEY_TAB: shiftTab = true; return Qt::Key_Tab;
    case KEY_BACKSPACE: return Qt::Key_Backspace;
    case KEY_SPACE: return Qt::Key_Space;
    case KEY_INSERT: return Qt::Key_Insert;
    case KEY_DELETE: return Qt::Key_Delete;
    case KEY_ADD: return Qt::Key_Plus;
    case KEY_SUBTRACT: return Qt::Key_Minus;
    case KEY_MULTIPLY: return Qt::Key_Asterisk;
    case KEY_DIVIDE: return Qt::Key_Slash;
    case KEY_POINT: return Qt::Key_Period;
    case KEY_COMMA: return Qt::Key_Comma;
    case KEY_LESS: return Qt::Key_Less;
    case KEY_GREATER: return Qt::Key_Greater;
    case KEY_EQUAL: return Qt::Key_Equal;
    default: return 0;
  }
}

// The inverse of ToModifiers in Window.cpp; the two must change together.
Qt::KeyboardModifiers ToQtModifiers(uint16_t modifiers) {
  Qt::KeyboardModifiers result;
  if (modifiers & KEY_SHIFT) result |= Qt::ShiftModifier;
  if (modifiers & KEY_MOD1) result |= Qt::ControlModifier;
  if (modifiers & KEY_MOD2) result |= Qt::AltModifier;
  return result;
}

// An event names one button, so with several bits set right wins over middle, and middle over
// left.
Qt::MouseButton ToQtButton(uint16_t button) {
  if (button & MOUSE_RIGHT) return Qt::RightButton;
  if (button & MOUSE_MIDDLE) return Qt::MiddleButton;
  if (button & MOUSE_LEFT) return Qt::LeftButton;
  return Qt::NoButton;
}

// Asks the top-level widget for its focus widget, not the application, so the answer does not
// depend on the window being active. A focus outside this window is passed over.
QWidget* KeyReceiver(Window& window) {
  QWidget* widget = WidgetOf(window);
  if (widget == nullptr) return nullptr;
  QWidget* focus = widget->window()->focusWidget();
  if (focus != nullptr && (focus == widget || widget->isAncestorOf(focus))) return focus;
  return widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
}

// The caller owns the event: SendKey deletes it after delivery, PostKey hands it to the event
// queue.
QKeyEvent* MakeKey(QEvent::Type type, const KeyCode& key, char character) {
  bool tab = false;
  int qtKey = ToQtKey(key.GetCode(), tab);
  // Qt reports Shift+Tab as a key of its own; ToKeyEvent turns it back into KEY_TAB with
  // KEY_SHIFT.
  if (tab && key.IsShift()) qtKey = Qt::Key_Backtab;
  QString text;
  if (character != 0) text = QString(QChar(ByteToUnicode(static_cast<uint8_t>(character), ECharTable::kAnsi)));
  auto* event = new QKeyEvent(type, qtKey, ToQtModifiers(key.GetModifier()), text);
  event->setTimestamp(NextTimestamp());
  return event;
}

// Mouse input goes where the user's would: to the inner widget of a
// compound control (a list's viewport), else to the window's widget.
QWidget* MouseReceiver(Window& window, QPoint& at) {
  QWidget* widget = WidgetOf(window);
  if (widget == nullptr) return nullptr;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
    at = area->viewport()->mapFrom(widget, at);
    return area->viewport();
  }
  return widget;
}

// button is the one that changed, buttons those held afterwards.
void SendMouse(Window& window, QEvent::Type type, const Point& position, uint16_t button, uint16_t buttons) {
  QPoint at(position.x, position.y);
  QWidget* receiver = MouseReceiver(window, at);
  if (receiver == nullptr) return;
  Qt::MouseButtons held;
  if (buttons & MOUSE_LEFT) held |= Qt::LeftButton;
  if (buttons & MOUSE_MIDDLE) held |= Qt::MiddleButton;
  if (buttons & MOUSE_RIGHT) held |= Qt::RightButton;
  QMouseEvent event(type, QPointF(at), QPointF(receiver->mapToGlobal(at)), ToQtButton(button), held,
                    Qt::NoModifier);
  event.setTimestamp(NextTimestamp());
  QCoreApplication::sendEvent(receiver, &event);
}

}  // namespace

void SendKey(Window& window, const KeyCode& key, char character) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QWidget* receiver = KeyReceiver(window);
    if (receiver == nullptr) return;
    std::unique_ptr<QKeyEvent> event(MakeKey(type, key, character));
    QCoreApplication::sendEvent(receiver, event.get());
  }
}

void SendText(Window& window, const char* utf8) {
  const QString text = QString::fromUtf8(utf8);
  for (const QChar c : text) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QWidget* receiver = KeyReceiver(window);
      if (receiver == nullptr) return;
      // Without a known key ToKeyEvent has only the text to go by. A character that the byte table
      // lacks makes it return false, and the event goes on to the toolkit without KeyInput.
      QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, QString(c));
      event.setTimestamp(NextTimestamp());
      QCoreApplication::sendEvent(receiver, &event);
    }
  }
}

void PostKey(Window& window, const KeyCode& key, char character) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QWidget* receiver = KeyReceiver(window);
    if (receiver == nullptr) return;
    // The queue takes ownership of the event. Both receivers are chosen before either event is
    // handled, so a focus change made by the press does not redirect the release.
    QCoreApplication::postEvent(receiver, MakeKey(type, key, character));
  }
}

void SendMouseButtonDown(Window& window, const Point& position, uint16_t clicks, uint16_t button) {
  // Qt sends the second press as a double click event in place of a press.
  SendMouse(window, clicks >= 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, position, button,
            button);
}

void SendMouseButtonUp(Window& window, const Point& position, uint16_t button) {
  SendMouse(window, QEvent::MouseButtonRelease, position, button, 0);
}

void SendMouseMove(Window& window, const Point& position, uint16_t buttons) {
  SendMouse(window, QEvent::MouseMove, position, 0, buttons);
}

void SendClick(Window& window, const Point& position, uint16_t clicks) {
  // A double click arrives as press, release, double click, release, as Qt delivers the user's.
  SendMouseButtonDown(window, position, 1);
  SendMouseButtonUp(window, position);
  if (clicks < 2) return;
  SendMouseButtonDown(window, position, 2);
  SendMouseButtonUp(window, position);
}

void SendClose(Window& window) {
  if (QWidget* widget = WidgetOf(window)) widget->close();
}

void PostClose(Window& window) {
  // A queued call dies with its widget.
  if (QWidget* widget = WidgetOf(window)) {
    QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
  }
}

}  // namespace sv
