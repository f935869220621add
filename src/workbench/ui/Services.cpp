/*
 * Wraps Qt's clipboard, beep, screen and pointer in static calls, and runs modal message boxes. A
 * box's style bits decide both its buttons and its default answer, while its text is reflowed
 * before display. Execute turns to an installed hook first, then to a pending termination, and
 * only then builds a Qt box, labels its buttons from the resources and translates the button
 * pressed into a RET_ value. The hook and the beep counter are shared by the whole process.
 */
#include "workbench/ui/Services.h"

#include <string>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "workbench/ui/Application.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/WindowData.h"

namespace sv {

// ---- Clipboard, Sound, System, Pointer -------------------------------------

void Clipboard::CopyString(const String& text) { QGuiApplication::clipboard()->setText(ToQString(text)); }

String Clipboard::PasteString() { return FromQString(QGuiApplication::clipboard()->text()); }

void Clipboard::Clear() { QGuiApplication::clipboard()->clear(); }

namespace {
uint32_t gBeepCount = 0;
// Borrowed and never deleted here, so a hook must stay alive until it is replaced or removed.
IMessBoxHook* gMessBoxHook = nullptr;
}  // namespace

void Sound::Beep() {
  // Counted before the toolkit is asked, so the number tells the beeps requested, whether or not
  // one was heard.
  ++gBeepCount;
  QApplication::beep();
}

uint32_t Sound::GetBeepCount() { return gBeepCount; }

Size System::GetScreenSizePixel() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return Size();
  const QSize size = screen->size();
  return Size(size.width(), size.height());
}

Point Pointer::GetPosPixel() {
  const QPoint at = QCursor::pos();
  return Point(at.x(), at.y());
}

void Pointer::SetPosPixel(const Point& position) { QCursor::setPos(position.x, position.y); }

// ---- message boxes ---------------------------------------------------------

IMessBoxHook* SetMessBoxHook(IMessBoxHook* hook) {
  IMessBoxHook* previous = gMessBoxHook;
  gMessBoxHook = hook;
  return previous;
}

MessBox::MessBox(Window* parent, uint32_t style, const String& text)
    : MessBox(parent, style, text, EMessBoxKind::kMessage) {}

// The kind picks just the icon and is passed on to a hook; buttons and default answer come from
// the style. The parent is kept as a plain pointer and must still exist when Execute runs.
MessBox::MessBox(Window* parent, uint32_t style, const String& text, EMessBoxKind kind)
    : parent_(parent), style_(style), text_(text), kind_(kind) {}

// An explicit default wins, tested in the order Yes, No, Cancel. Without one, a box with Yes and
// No defaults to Yes and the others to OK: WB_OK_CANCEL alone gives RET_OK, WB_OK_CANCEL with
// WB_DEF_CANCEL gives RET_CANCEL.
short MessBox::GetDefaultAnswer() const {
  if (style_ & WB_DEF_YES) return RET_YES;
  if (style_ & WB_DEF_NO) return RET_NO;
  if (style_ & WB_DEF_CANCEL) return RET_CANCEL;
  if (style_ & (WB_YES_NO | WB_YES_NO_CANCEL)) return RET_YES;
  return RET_OK;
}

String GetMessBoxButtonLabel(short answer) {
  uint16_t id = 0;
  switch (answer) {
    case RET_OK: id = kSvStrButtonOk; break;
    case RET_CANCEL: id = kSvStrButtonCancel; break;
    case RET_YES: id = kSvStrButtonYes; break;
    case RET_NO: id = kSvStrButtonNo; break;
    default: return String();
  }
  String label;
  return GetResources().GetString(id, label) ? label : String();
}

namespace {

// Ctrl+C copies the box's title, text and buttons as plain text, one part
// between two rules, so that the user can take a message along (and a
// program driving the workbench can read it).
class CCopyableMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  // Keys other than the copy shortcut go on to QMessageBox, which needs them for Enter, Escape and
  // the mnemonics.
  void keyPressEvent(QKeyEvent* event) override {
    if (!event->matches(QKeySequence::Copy)) {
      QMessageBox::keyPressEvent(event);
      return;
    }
    const QString rule = QStringLiteral("---------------------------\n");
    const QString lineEnd = QStringLiteral("\n");
    QString buttonTexts;
    for (QAbstractButton* button : buttons()) {
      // The '&' that marks a mnemonic is dropped, so buttons "&Yes" and "&No" are copied as "Yes"
      // and "No", each followed by three blanks.
      buttonTexts += button->text().remove(QLatin1Char('&')) + QStringLiteral("   ");
    }
    QGuiApplication::clipboard()->setText(rule + windowTitle() + lineEnd + rule + text() + lineEnd +
                                          rule + buttonTexts + lineEnd + rule);
    event->accept();
  }
};

// The buttons speak the installation's language when its resources name
// them.
void LabelButtons(QMessageBox& box) {
  static constexpr std::pair<QMessageBox::StandardButton, short> kButtons[] = {
      {QMessageBox::Ok, RET_OK},
      {QMessageBox::Cancel, RET_CANCEL},
      {QMessageBox::Yes, RET_YES},
      {QMessageBox::No, RET_NO},
  };
  for (const auto& [which, answer] : kButtons) {
    QAbstractButton* button = box.button(which);
    const String label = GetMessBoxButtonLabel(answer);
    // A box has just some of these buttons, and button() gives null for the others, so the
    // standard buttons must be set before this runs. An empty label keeps the caption Qt chose.
    if (button != nullptr && !label.IsEmpty()) button->setText(ToQtLabel(label));
  }
}

}  // namespace

// Copies ordinary characters and replaces each run of line ends by one separator. For example
// "a\nb\n \nc" becomes "a b\n\nc": the first run holds one '\n', the second holds two.
String FlowMessageText(const String& text) {
  std::string flowed;
  const char* const begin = text.GetText();
  const uint32_t length = text.GetLength();
  for (uint32_t i = 0; i < length;) {
    if (begin[i] != '\n' && begin[i] != '\r') {
      flowed += begin[i++];
      continue;
    }
    // A run of line ends and the blanks around them: one blank inside a
    // paragraph, the paragraph break itself where the run holds an empty
    // line.
    uint32_t breaks = 0;
    // Only '\n' is counted, so a "\r\n" pair is one break, not an empty line. Blanks before the
    // run were already copied and are taken off the result afterwards.
    while (i < length && (begin[i] == '\n' || begin[i] == '\r' || begin[i] == ' ')) {
      if (begin[i] == '\n') ++breaks;
      ++i;
    }
    while (!flowed.empty() && flowed.back() == ' ') flowed.pop_back();
    // A run at the start or the end of the text separates nothing and is dropped.
    if (flowed.empty() || i == length) continue;
    flowed += breaks >= 2 ? "\n\n" : " ";
  }
  return String(flowed.c_str());
}

short MessBox::Execute() {
  // The application's title in the interface language, not the toolkit's
  // default (the program file's name).
  const String title = GetpApp() != nullptr ? GetpApp()->GetAppName() : String();
  // The hook comes before anything that needs a display or an event loop. It receives the text as
  // given, before reflowing, and its answer is returned unchecked.
  if (gMessBoxHook != nullptr) {
    SMessBoxRecord record;
    record.kind = kind_;
    record.style = style_;
    record.text = text_;
    record.hasParent = parent_ != nullptr;
    record.title = title;
    return gMessBoxHook->Answer(record);
  }
  // Once the program is to end, no new modal loop is entered; the caller gets RET_CANCEL even from
  // a box without a Cancel button.
  if (IsTerminationRequested()) return RET_CANCEL;
  QWidget* parentWidget = parent_ != nullptr ? WidgetOf(*parent_) : nullptr;
  CCopyableMessageBox box(parentWidget);
  switch (kind_) {
    case EMessBoxKind::kError: box.setIcon(QMessageBox::Critical); break;
    case EMessBoxKind::kQuery: box.setIcon(QMessageBox::Question); break;
    case EMessBoxKind::kInfo: box.setIcon(QMessageBox::Information); break;
    case EMessBoxKind::kWarning: box.setIcon(QMessageBox::Warning); break;
    case EMessBoxKind::kMessage: box.setIcon(QMessageBox::NoIcon); break;
  }
  box.setText(ToQString(FlowMessageText(text_)));
  if (!title.IsEmpty()) box.setWindowTitle(ToQString(title));
  // Later tests override earlier ones, so the widest choice wins if several button bits are set;
  // with none of them the box has a lone OK.
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (style_ & WB_OK_CANCEL) buttons = QMessageBox::Ok | QMessageBox::Cancel;
  if (style_ & WB_YES_NO) buttons = QMessageBox::Yes | QMessageBox::No;
  if (style_ & WB_YES_NO_CANCEL) buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  box.setStandardButtons(buttons);
  LabelButtons(box);
  // The default is chosen among the buttons the box already has, hence after setStandardButtons.
  switch (GetDefaultAnswer()) {
    case RET_YES: box.setDefaultButton(QMessageBox::Yes); break;
    case RET_NO: box.setDefaultButton(QMessageBox::No); break;
    case RET_CANCEL: box.setDefaultButton(QMessageBox::Cancel); break;
    default: box.setDefaultButton(QMessageBox::Ok); break;
  }
  // exec() blocks until the box closes; any result other than OK, Yes or No is answered as
  // RET_CANCEL.
  switch (box.exec()) {
    case QMessageBox::Ok: return RET_OK;
    case QMessageBox::Yes: return RET_YES;
    case QMessageBox::No: return RET_NO;
    default: return RET_CANCEL;
  }
}

}  // namespace sv
