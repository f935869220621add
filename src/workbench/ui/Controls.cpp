/*
 * Builds the toolkit widgets behind the window layer's controls and translates between the two
 * sides. A control's constructor has its peer made by kind, then its Wire method connects the
 * peer's signals to virtual-style methods such as Click, Modify or Select, which call the handler
 * the program set. The accessors look the peer up again on each call and cast it, so a control
 * whose peer is gone or of another kind mostly answers with an empty value. Changes made by the
 * program must not look like the user's: settingText guards the edits, quiet_ the list boxes, and
 * a signal blocker the scroll thumb.
 */
#include "workbench/ui/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "workbench/ui/CharSets.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/WindowData.h"

namespace sv {

// ---- peers -----------------------------------------------------------------

namespace {

// Centering wins when a style carries both WB_CENTER and WB_RIGHT; without either the text is
// left-aligned. The vertical part is the middle in each case, which a word-wrapped label replaces
// later.
Qt::Alignment TextAlignment(uint32_t style) {
  if (style & WB_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
  if (style & WB_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The peer of a spin button: two arrow buttons stacked without gaps that share the height. The
// object names "up" and "down" are the link to the SpinButton constructor, which finds the buttons
// by them, so they must be changed in both places.
QWidget* CreateSpinPeer(QWidget* parent) {
  auto* peer = new QWidget(parent);
  auto* layout = new QVBoxLayout(peer);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const char* name : {"up", "down"}) {
    auto* button = new QToolButton(peer);
    button->setObjectName(name);
    button->setArrowType(name[0] == 'u' ? Qt::UpArrow : Qt::DownArrow);
    // While the mouse button is held the toolkit repeats clicked, so one long press runs Up or
    // Down many times.
    button->setAutoRepeat(true);
    // A click on an arrow must not take the focus from the field the user is working in.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
  }
  return peer;
}

// A closed list: one line showing the selected entry, whose list opens on
// a click, Alt+Down or F4. It keeps that one line whatever height the
// program gives it; the rest of the height is the open list's (see
// NotePeerSizeRequest).
QWidget* CreateDropDownPeer(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // A plain list below the field, of the lines asked for: the style's own
  // popup would show every entry, over the whole window.
  combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  // This maximum is also the measure NotePeerSizeRequest compares with to tell a one-line height
  // from a request for an open list, so it has to be set when the peer is made.
  combo->setMaximumHeight(combo->sizeHint().height());
  return combo;
}

// The text field of an edit or inside an editable combo box. A drop-down list has no field, so
// lineEdit() gives null for it, as the cast does for the multi-line edit; callers then try
// PlainTextOf.
QLineEdit* LineEditOf(const Window& window) {
  QWidget* widget = WidgetOf(window);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(widget);
}

QPlainTextEdit* PlainTextOf(const Window& window) { return qobject_cast<QPlainTextEdit*>(WidgetOf(window)); }

// Connects a toolkit signal to a handler of the window that runs only while
// the window lives: the peer may outlive it for the rest of an event.
template <class Sender, class Signal, class Handler>
void ConnectToWindow(Window& window, Sender* sender, Signal signal, Handler handler) {
  // The router is the context object of the connection: when it is destroyed the toolkit drops the
  // connection, and while it still exists without an owner HasOwner keeps the handler from
  // reaching a dead window. The handler is captured by value because it outlives this call.
  CEventRouter* router = window.GetWindowData().router;
  // A null sender is an accepted case: a control whose peer lacks the expected part simply stays
  // unconnected.
  if (sender == nullptr || router == nullptr) return;
  QObject::connect(sender, signal, router, [router, handler](auto... arguments) {
    if (router->HasOwner()) handler(arguments...);
  });
}

}  // namespace

// Makes the widget for a control kind and reads from the style only the bits that matter to that
// kind. The new widget belongs to the parent in the toolkit's object tree when there is one. No
// signals are connected here; the controls' Wire methods do that afterwards.
QWidget* CreatePeer(EPeerKind peer, QWidget* parent, uint32_t style) {
  switch (peer) {
    case EPeerKind::kPlain: {
      auto* widget = new QWidget(parent);
      // The toolkit no longer clears the background before a paint, which avoids flicker but
      // leaves the painting code to cover the whole exposed area. The work window and the dialog
      // below follow the same rule.
      widget->setAttribute(Qt::WA_OpaquePaintEvent);
      widget->setFocusPolicy(Qt::StrongFocus);
      return widget;
    }
    case EPeerKind::kWorkWindow: {
      auto* widget = new QWidget(parent, Qt::Window);
      widget->setAttribute(Qt::WA_OpaquePaintEvent);
      return widget;
    }
    case EPeerKind::kDialog: {
      auto* dialog = new QDialog(parent);
      dialog->setAttribute(Qt::WA_OpaquePaintEvent);
      return dialog;
    }
    case EPeerKind::kPushButton: {
      auto* button = new QPushButton(parent);
      // Inside a dialog the toolkit makes push buttons auto-default, so the default would wander
      // with the focus. Switched off, Enter stays with the button that has WB_DEFBUTTON.
      button->setAutoDefault(false);
      button->setDefault((style & WB_DEFBUTTON) != 0);
      return button;
    }
    case EPeerKind::kRadioButton:
      return new QRadioButton(parent);
    case EPeerKind::kCheckBox:
      return new QCheckBox(parent);
    case EPeerKind::kFixedText: {
      auto* label = new QLabel(parent);
      // Without this the label guesses the format, and a text that looks like markup would be
      // rendered as rich text.
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(TextAlignment(style));
      if (style & WB_WORDBREAK) {
        // A wrapped text starts at the top, line after line.
        label->setWordWrap(true);
        // Keeps the horizontal choice and swaps only the vertical one: a centered style ends as
        // AlignHCenter with AlignTop.
        label->setAlignment((TextAlignment(style) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
      }
      return label;
    }
    case EPeerKind::kFixedBitmap:
      return new QLabel(parent);
    case EPeerKind::kGroupBox: {
      auto* group = new QGroupBox(parent);
      // Its neighbours stand on it, so it lies beneath them and lets their
      // clicks through.
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      // Lowering works on the stacking order of this moment; siblings made later are placed above
      // the group anyway.
      group->lower();
      return group;
    }
    case EPeerKind::kEdit: {
      auto* edit = new QLineEdit(parent);
      edit->setReadOnly((style & WB_READONLY) != 0);
      edit->setAlignment(TextAlignment(style));
      return edit;
    }
    case EPeerKind::kMultiLineEdit: {
      auto* edit = new QPlainTextEdit(parent);
      edit->setReadOnly((style & WB_READONLY) != 0);
      return edit;
    }
    case EPeerKind::kListBox: {
      if (style & WB_DROPDOWN) return CreateDropDownPeer(parent);
      auto* list = new QListWidget(parent);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      // The order of the entries is kept by ListBox::InsertEntry, which computes the place itself
      // for WB_SORT. A list that sorted on its own would make the returned positions wrong.
      list->setSortingEnabled(false);
      return list;
    }
    case EPeerKind::kComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(true);
      // Enter in the field must not add the typed text to the list; entries come in through
      // InsertEntry alone.
      combo->setInsertPolicy(QComboBox::NoInsert);
      return combo;
    }
    case EPeerKind::kScrollBar: {
      // A style without WB_HORZ gives a vertical bar at first; the resource constructor of
      // ScrollBar may still turn it by its shape.
      auto* bar = new QScrollBar((style & WB_HORZ) ? Qt::Horizontal : Qt::Vertical, parent);
      bar->setFocusPolicy(Qt::NoFocus);
      // The toolkit's own default range is 0 to 99. An empty range leaves nothing to scroll until
      // ChangeRange is called.
      bar->setRange(0, 0);
      return bar;
    }
    case EPeerKind::kSpinButton:
      return CreateSpinPeer(parent);
  }
  return new QWidget(parent);
}

// Puts the router's event filter on the part of a compound peer that really receives the input:
// the field of an editable combo box, or the viewport of a list or multi-line edit. The two casts
// exclude each other, and a peer without such a part, a drop-down list included, is left alone.
void WatchInnerWidgets(SWindowData& data, CEventRouter* router) {
  QWidget* inner = nullptr;
  if (auto* combo = qobject_cast<QComboBox*>(data.widget.data())) inner = combo->lineEdit();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(data.widget.data())) inner = area->viewport();
  if (inner == nullptr) return;
  inner->installEventFilter(router);
  // With tracking on, mouse moves are delivered even while no button is pressed.
  inner->setMouseTracking(true);
}

// True for the ready-made toolkit controls, false for the three bare kinds, which CreatePeer marks
// as painting their whole area.
bool IsNativePeer(EPeerKind peer) {
  return peer != EPeerKind::kPlain && peer != EPeerKind::kWorkWindow && peer != EPeerKind::kDialog;
}

// Shows the text on the peer in the form its kind understands: buttons get a converted label,
// titles and fixed texts lose the mnemonic mark, edits take the text as it is. It does not store
// the text in data.text, from which GetPeerText answers for the kinds without a field.
void SetPeerText(SWindowData& data, const String& text) {
  QWidget* widget = data.widget;
  if (widget == nullptr) return;
  switch (data.peer) {
    case EPeerKind::kWorkWindow:
    case EPeerKind::kDialog:
      widget->setWindowTitle(ToQString(StripMnemonic(text)));
      break;
    case EPeerKind::kPushButton:
    case EPeerKind::kRadioButton:
    case EPeerKind::kCheckBox:
      static_cast<QAbstractButton*>(widget)->setText(ToQtLabel(text));
      break;
    case EPeerKind::kFixedText:
      static_cast<QLabel*>(widget)->setText(ToQString(StripMnemonic(text)));
      break;
    case EPeerKind::kGroupBox:
      static_cast<QGroupBox*>(widget)->setTitle(ToQString(StripMnemonic(text)));
      break;
    case EPeerKind::kEdit:
      // setText does not emit textEdited, the signal Edit::Wire listens to, so this case needs no
      // settingText guard; the same holds for the combo box's setEditText.
      static_cast<QLineEdit*>(widget)->setText(ToQString(text));
      break;
    case EPeerKind::kComboBox:
      static_cast<QComboBox*>(widget)->setEditText(ToQString(text));
      break;
    case EPeerKind::kMultiLineEdit: {
      QString plain = ToQString(text);
      // Line ends become a single character, so "a\r\nb" is held as three characters and reads
      // back from GetPeerText with "\n".
      plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      // The document reports this change like typing; the flag makes the handler from Edit::Wire
      // skip Modify while it runs.
      data.settingText = true;
      static_cast<QPlainTextEdit*>(widget)->setPlainText(plain);
      data.settingText = false;
      break;
    }
    default:
      break;
  }
}

// For the three kinds the user can type into, the widget holds the current text and is asked
// directly. The others answer with the stored text, mnemonic mark included, and so does a window
// whose widget is gone.
String GetPeerText(const SWindowData& data) {
  const QWidget* widget = data.widget;
  if (widget == nullptr) return data.text;
  switch (data.peer) {
    case EPeerKind::kEdit:
      return FromQString(static_cast<const QLineEdit*>(widget)->text());
    case EPeerKind::kComboBox:
      return FromQString(static_cast<const QComboBox*>(widget)->currentText());
    case EPeerKind::kMultiLineEdit:
      return FromQString(static_cast<const QPlainTextEdit*>(widget)->toPlainText());
    default:
      return data.text;
  }
}

// Tells whether the field holds a character that Windows-1252 has no byte for and that would
// therefore come back as '?'. It has to look at the widget's Unicode text, since after the
// conversion the loss can't be told from a typed question mark.
bool Edit::HasUnspellableText() const {
  const QWidget* widget = WidgetOf(*this);
  if (widget == nullptr) return false;
  QString text;
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
    text = line->text();
  } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
    text = combo->currentText();
  } else if (const auto* multi = qobject_cast<const QPlainTextEdit*>(widget)) {
    text = multi->toPlainText();
  }
  uint8_t byte = 0;
  // The test goes by UTF-16 units; a character outside the basic plane arrives as two surrogates,
  // neither of which has a byte, so it counts as unspellable.
  for (const QChar c : text) {
    if (!UnicodeToByte(c.unicode(), ECharTable::kAnsi, byte)) return true;
  }
  return false;
}

// ---- buttons ---------------------------------------------------------------

Button::Button(Window* parent, ERscType type, const ResId& resId, EPeerKind peer)
    : Control(parent, type, resId, peer) {
  Wire();
}

Button::Button(Window* parent, WinBits style, EPeerKind peer) : Control(parent, style, peer) { Wire(); }

void Button::Wire() {
  auto* button = qobject_cast<QAbstractButton*>(WidgetOf(*this));
  // The toolkit sends clicked for mouse, keyboard and click(), but not for setChecked or
  // setCheckState, so a program that sets a check mark does not trigger its own handler.
  ConnectToWindow(*this, button, &QAbstractButton::clicked, [this](bool) { Click(); });
}

void Button::Click() { clickHdl_.Call(static_cast<Button*>(this)); }

// A dialog's OK and Cancel buttons without a text of their own read as the
// message boxes' buttons do, in the language of the installation's
// resources (so that the help, which names them, names what they show).
OKButton::OKButton(Window* parent, const ResId& resId) : PushButton(parent, RSC_OKBUTTON, resId) {
  // A text from the resource takes precedence; then comes the message box label, and the built-in
  // word only when the resources have no label either.
  if (GetText().IsEmpty()) {
    const String label = GetMessBoxButtonLabel(RET_OK);
    SetText(label.IsEmpty() ? String("OK") : label);
  }
}

CancelButton::CancelButton(Window* parent, const ResId& resId) : PushButton(parent, RSC_CANCELBUTTON, resId) {
  if (GetText().IsEmpty()) {
    const String label = GetMessBoxButtonLabel(RET_CANCEL);
    SetText(label.IsEmpty() ? String("Abbrechen") : label);
  }
}

// A set handler replaces the default action entirely, so it has to end the dialog itself. Without
// one the button ends a modal dialog with 1, and under another kind of parent it does nothing.
void OKButton::Click() {
  if (GetClickHdl().IsSet()) {
    Button::Click();
  } else if (auto* dialog = dynamic_cast<ModalDialog*>(GetParent())) {
    dialog->EndDialog(1);
  }
}

// The counterpart of OKButton::Click: the same choice between handler and default, with 0 as the
// dialog's answer.
void CancelButton::Click() {
  if (GetClickHdl().IsSet()) {
    Button::Click();
  } else if (auto* dialog = dynamic_cast<ModalDialog*>(GetParent())) {
    dialog->EndDialog(0);
  }
}

void SymbolButton::ChangeSymbol(SymbolType symbol) {
  symbol_ = symbol;
  // Indexed by the SymbolType value, so the order must match the enumeration. A value past
  // SYMBOL_ARROW_RIGHT falls back to entry 0, which shows no symbol.
  static const char16_t* const kSymbols[] = {u"", u"\u25B2", u"\u25BC", u"\u25C0", u"\u25B6"};
  if (auto* button = qobject_cast<QPushButton*>(WidgetOf(*this))) {
    button->setText(QString::fromUtf16(kSymbols[symbol <= SYMBOL_ARROW_RIGHT ? symbol : 0]));
  }
}

void RadioButton::Check(bool check) {
  // Radio buttons under one parent exclude each other in the toolkit, so checking one unchecks its
  // sibling without further code here.
  if (auto* button = qobject_cast<QRadioButton*>(WidgetOf(*this))) button->setChecked(check);
}

bool RadioButton::IsChecked() const {
  const auto* button = qobject_cast<const QRadioButton*>(WidgetOf(*this));
  return button != nullptr && button->isChecked();
}

void CheckBox::Check(bool check) {
  if (auto* box = qobject_cast<QCheckBox*>(WidgetOf(*this))) box->setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

bool CheckBox::IsChecked() const {
  const auto* box = qobject_cast<const QCheckBox*>(WidgetOf(*this));
  return box != nullptr && box->checkState() == Qt::Checked;
}

void TriStateBox::EnableTriState(bool enable) {
  if (auto* box = qobject_cast<QCheckBox*>(WidgetOf(*this))) box->setTristate(enable);
}

bool TriStateBox::IsTriStateEnabled() const {
  const auto* box = qobject_cast<const QCheckBox*>(WidgetOf(*this));
  return box != nullptr && box->isTristate();
}

void TriStateBox::SetState(TriState state) {
  auto* box = qobject_cast<QCheckBox*>(WidgetOf(*this));
  // The toolkit would switch three-state mode on by itself when given PartiallyChecked. The guard
  // prevents that: STATE_DONTKNOW is ignored until EnableTriState(true) has been called.
  if (box == nullptr || (state == STATE_DONTKNOW && !box->isTristate())) return;
  box->setCheckState(state == STATE_CHECK     ? Qt::Checked
                     : state == STATE_DONTKNOW ? Qt::PartiallyChecked
                                               : Qt::Unchecked);
}

TriState TriStateBox::GetState() const {
  const auto* box = qobject_cast<const QCheckBox*>(WidgetOf(*this));
  if (box == nullptr) return STATE_NOCHECK;
  switch (box->checkState()) {
    case Qt::Checked: return STATE_CHECK;
    case Qt::PartiallyChecked: return STATE_DONTKNOW;
    default: return STATE_NOCHECK;
  }
}

// ---- texts and pictures ----------------------------------------------------

FixedBitmap::FixedBitmap(Window* parent, const ResId& resId)
    : Control(parent, RSC_FIXEDBITMAP, resId, EPeerKind::kFixedBitmap) {}

void FixedBitmap::ChangeBitmap(const Bitmap& bitmap) {
  bitmap_ = bitmap;
  if (auto* label = qobject_cast<QLabel*>(WidgetOf(*this))) {
    // An empty Bitmap has no data to dereference, so it is turned into a null pixmap, which clears
    // the label.
    label->setPixmap(bitmap.IsEmpty() ? QPixmap() : QPixmap::fromImage(bitmap.GetData()->image));
  }
}

GroupBox::GroupBox(Window* parent, const ResId& resId) : Control(parent, RSC_GROUPBOX, resId, EPeerKind::kGroupBox) {}

// ---- edits -----------------------------------------------------------------

Edit::Edit(Window* parent, ERscType type, const ResId& resId, EPeerKind peer) : Control(parent, type, resId, peer) {
  // This also runs for a ComboBox, while its Edit part is constructed, and connects the combo's
  // inner field. ComboBox::Wire adds the list's signal afterwards.
  Wire();
}

Edit::Edit(Window* parent, WinBits style, EPeerKind peer) : Control(parent, style, peer) { Wire(); }

// Turns the user's changes into Modify. Single-line fields use textEdited, the multi-line edit its
// document's change signal; both handlers stay silent while settingText is set.
void Edit::Wire() {
  if (QLineEdit* edit = LineEditOf(*this)) {
    ConnectToWindow(*this, edit, &QLineEdit::textEdited, [this](const QString&) {
      if (!GetWindowData().settingText) Modify();
    });
  } else if (QPlainTextEdit* plain = PlainTextOf(*this)) {
    // The plain-text widget reports the program's own SetText too.
    ConnectToWindow(*this, plain->document(), &QTextDocument::contentsChange, [this](int, int, int) {
      if (!GetWindowData().settingText) Modify();
    });
  }
}

void Edit::Modify() { modifyHdl_.Call(static_cast<Edit*>(this)); }

// Answers character positions with the end exclusive: "cd" marked in "abcdef" gives {2, 4}.
// Without a selection both values are the caret position.
Selection Edit::GetSelection() const {
  if (const QLineEdit* edit = LineEditOf(*this)) {
    // selectionStart() is -1 when nothing is selected, so the caret has to be asked for
    // separately.
    if (edit->hasSelectedText()) {
      const int start = edit->selectionStart();
      return {uint16_t(start), uint16_t(start + edit->selectedText().size())};
    }
    const auto caret = uint16_t(edit->cursorPosition());
    return {caret, caret};
  }
  if (const QPlainTextEdit* plain = PlainTextOf(*this)) {
    const QTextCursor cursor = plain->textCursor();
    return {uint16_t(cursor.selectionStart()), uint16_t(cursor.selectionEnd())};
  }
  return {};
}

// Accepts the two ends in either order and cuts them to the text. On a five-character text, {9, 2}
// becomes 2 to 5 and selects three characters; equal ends just place the caret.
void Edit::SetSelection(const Selection& selection) {
  const int low = std::min(selection.min, selection.max);
  const int high = std::max(selection.min, selection.max);
  if (QLineEdit* edit = LineEditOf(*this)) {
    const int length = int(edit->text().size());
    const int from = std::min(low, length);
    const int to = std::min(high, length);
    if (from == to) {
      edit->setCursorPosition(from);
    } else {
      edit->setSelection(from, to - from);
    }
  } else if (QPlainTextEdit* plain = PlainTextOf(*this)) {
    // characterCount() includes the paragraph separator that ends each document, so an empty text
    // counts 1 and its last valid position is 0.
    const int length = int(plain->document()->characterCount()) - 1;
    QTextCursor cursor = plain->textCursor();
    cursor.setPosition(std::min(low, length));
    // The first setPosition placed the anchor as well; KeepAnchor leaves it there, so the text
    // between becomes the selection and the caret stands at its high end.
    cursor.setPosition(std::min(high, length), QTextCursor::KeepAnchor);
    plain->setTextCursor(cursor);
  }
}

String Edit::GetSelected() const {
  if (const QLineEdit* edit = LineEditOf(*this)) return FromQString(edit->selectedText());
  if (const QPlainTextEdit* plain = PlainTextOf(*this)) {
    QString text = plain->textCursor().selectedText();
    // The toolkit's cursor separates paragraphs with U+2029 instead of a newline, and the 8-bit
    // character table has no byte for that character.
    text.replace(QChar(0x2029), QChar(u'\n'));
    return FromQString(text);
  }
  return {};
}

void Edit::ReplaceSelected(const String& text) {
  // The program's change, not the user's: no Modify.
  SWindowData& data = GetWindowData();
  // Set around the insertion for the handlers from Edit::Wire. With nothing selected, both widgets
  // insert the text at the caret.
  data.settingText = true;
  if (QLineEdit* edit = LineEditOf(*this)) {
    edit->insert(ToQString(text));
  } else if (QPlainTextEdit* plain = PlainTextOf(*this)) {
    plain->insertPlainText(ToQString(text));
  }
  data.settingText = false;
}

// Cut and Paste leave settingText alone, so unlike ReplaceSelected their change reaches Modify as
// typing does. A control has either a line edit or a plain-text peer, so at most one of the two
// lines acts.
void Edit::Cut() {
  if (QLineEdit* edit = LineEditOf(*this)) edit->cut();
  if (QPlainTextEdit* plain = PlainTextOf(*this)) plain->cut();
}

void Edit::Copy() {
  if (const QLineEdit* edit = LineEditOf(*this)) edit->copy();
  if (QPlainTextEdit* plain = PlainTextOf(*this)) plain->copy();
}

void Edit::Paste() {
  if (QLineEdit* edit = LineEditOf(*this)) edit->paste();
  if (QPlainTextEdit* plain = PlainTextOf(*this)) plain->paste();
}

void Edit::SetMaxTextLen(uint16_t length) {
  // Zero means no limit of the program's own and restores the line edit's default of 32767. A
  // multi-line edit has no line edit and ignores the call.
  if (QLineEdit* edit = LineEditOf(*this)) edit->setMaxLength(length == 0 ? 32767 : length);
}

// ---- lists -----------------------------------------------------------------

namespace {

QListWidget* ListOf(const Window& window) { return qobject_cast<QListWidget*>(WidgetOf(window)); }
QComboBox* ComboOf(const Window& window) { return qobject_cast<QComboBox*>(WidgetOf(window)); }

// Where a sorted list takes a new entry: after every entry not greater.
template <class Count, class Entry>
uint16_t SortedPosition(const String& text, Count count, Entry entry) {
  // Stops at the first greater entry, so the list must be sorted already. Putting "b" into "a",
  // "c" passes "a", stops at "c" and gives 1; an equal text goes behind those already there, and
  // an empty list gives 0.
  uint16_t pos = 0;
  while (pos < count() && entry(pos).Compare(text, 0) != kCompareGreater) ++pos;
  return pos;
}

}  // namespace

// A list box's peer is an open list or, for a drop-down, a combo box
// without a text field; the helpers below serve both. "Current" is the
// selected entry, -1 for none.
namespace {

int PeerCount(const Window& window) {
  if (const QListWidget* list = ListOf(window)) return list->count();
  if (const QComboBox* combo = ComboOf(window)) return combo->count();
  return 0;
}

// A position outside the list gives an empty string; for the open list, item() reports it with
// null.
QString PeerItem(const Window& window, int pos) {
  if (const QListWidget* list = ListOf(window)) {
    const QListWidgetItem* item = list->item(pos);
    return item != nullptr ? item->text() : QString();
  }
  if (const QComboBox* combo = ComboOf(window)) return pos < combo->count() ? combo->itemText(pos) : QString();
  return QString();
}

int PeerCurrent(const Window& window) {
  if (const QListWidget* list = ListOf(window)) return list->currentRow();
  if (const QComboBox* combo = ComboOf(window)) return combo->currentIndex();
  return -1;
}

void PeerSetCurrent(Window& window, int pos) {
  if (QListWidget* list = ListOf(window)) {
    list->setCurrentRow(pos);
    // The list widget keeps the current row and the selection apart, so having no current row does
    // not by itself guarantee that no entry stays highlighted.
    if (pos < 0) list->clearSelection();
  } else if (QComboBox* combo = ComboOf(window)) {
    combo->setCurrentIndex(pos);
  }
}

void PeerInsert(Window& window, int pos, const QString& text) {
  if (QListWidget* list = ListOf(window)) {
    list->insertItem(pos, text);
  } else if (QComboBox* combo = ComboOf(window)) {
    // A combo box selects the first entry that comes into an empty list;
    // a list box does not.
    const bool none = combo->currentIndex() < 0;
    combo->insertItem(pos, text);
    if (none) combo->setCurrentIndex(-1);
  }
}

void PeerRemove(Window& window, int pos) {
  if (QListWidget* list = ListOf(window)) {
    // takeItem only detaches the entry and hands its ownership to the caller; deleting null for an
    // invalid row is harmless.
    delete list->takeItem(pos);
  } else if (QComboBox* combo = ComboOf(window)) {
    combo->removeItem(pos);
  }
}

void PeerClear(Window& window) {
  if (QListWidget* list = ListOf(window)) {
    list->clear();
  } else if (QComboBox* combo = ComboOf(window)) {
    combo->clear();
  }
}

// Text height of the peer's font: the unit of a drop-down's open list.
int PeerLineHeight(const QWidget& widget) { return std::max(1, widget.fontMetrics().height()); }

}  // namespace

// Turns the height a program gives a drop-down into the number of lines its open list shows, as
// the widget itself stays one line high. Other peers are left untouched.
void NotePeerSizeRequest(SWindowData& data, const Size& size) {
  if (data.peer != EPeerKind::kListBox || (data.style & WB_DROPDOWN) == 0) return;
  auto* combo = qobject_cast<QComboBox*>(data.widget.data());
  if (combo == nullptr) return;
  // The height the row sizer gives a drop-down: its lines and a field of
  // text height + 9 above them. A layout that gives the control back its
  // own one-line height says nothing about the list.
  if (size.height <= combo->maximumHeight()) return;
  const int h = PeerLineHeight(*combo);
  // With a text height of 16 the field takes 25, so a height of 105 leaves 80 and shows 5 lines. A
  // remainder smaller than one line still gives 1.
  combo->setMaxVisibleItems(std::max(1, (size.height - (h + 9)) / h));
}

ListBox::ListBox(Window* parent, const ResId& resId) : Control(parent, RSC_LISTBOX, resId, EPeerKind::kListBox) {
  Wire();
  if (const SResource* resource = GetResource()) {
    // The peer's own height is capped at one line, so the list height from the resource has to be
    // noted here for a drop-down.
    if (resource->hasSize) NotePeerSizeRequest(GetWindowData(), resource->size);
    for (const String& entry : resource->entries) InsertEntry(entry);
  }
}

ListBox::ListBox(Window* parent, WinBits style) : Control(parent, style, EPeerKind::kListBox) { Wire(); }

// Connects the selection signals of whichever peer the style produced. Both kinds report changes
// made by the program too, so each method that alters the list or the selection sets quiet_ around
// the call.
void ListBox::Wire() {
  if (QComboBox* combo = ComboOf(*this)) {
    // A pick from the open list and Up/Down on the closed one both move
    // the current entry.
    ConnectToWindow(*this, combo, &QComboBox::currentIndexChanged, [this](int) {
      if (!quiet_) Select();
    });
    // A drop-down has no double click to report; DoubleClick is connected for the open list only.
    return;
  }
  QListWidget* list = ListOf(*this);
  ConnectToWindow(*this, list, &QListWidget::currentRowChanged, [this](int) {
    if (!quiet_) Select();
  });
  ConnectToWindow(*this, list, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) { DoubleClick(); });
}

// Returns the position the entry really got. With WB_SORT the given position is ignored; otherwise
// one past the end means append, so 10 in a list of 3 becomes 3.
uint16_t ListBox::InsertEntry(const String& text, uint16_t pos) {
  if (WidgetOf(*this) == nullptr) return LISTBOX_ENTRY_NOTFOUND;
  const uint16_t count = GetEntryCount();
  if (GetStyle() & WB_SORT) {
    pos = SortedPosition(text, [this] { return GetEntryCount(); }, [this](uint16_t i) { return GetEntry(i); });
  } else if (pos > count) {
    pos = count;
  }
  // An entry inserted above the current one shifts its index, which a combo box reports as a
  // change although the user chose nothing.
  quiet_ = true;
  PeerInsert(*this, pos, ToQString(text));
  quiet_ = false;
  return pos;
}

void ListBox::RemoveEntry(uint16_t pos) {
  if (pos >= GetEntryCount()) return;
  // Removing the selected entry can make the toolkit move to a neighbour; that is not a choice of
  // the user either.
  quiet_ = true;
  PeerRemove(*this, pos);
  quiet_ = false;
}

void ListBox::Clear() {
  quiet_ = true;
  PeerClear(*this);
  quiet_ = false;
}

// Capped at 0xFFFE so that the count fits 16 bits and the loops with a uint16_t counter come to an
// end.
uint16_t ListBox::GetEntryCount() const { return uint16_t(std::min(PeerCount(*this), 0xFFFE)); }

String ListBox::GetEntry(uint16_t pos) const { return FromQString(PeerItem(*this, pos)); }

// Searches from the front, so the first of several equal entries is found.
uint16_t ListBox::GetEntryPos(const String& text) const {
  for (uint16_t i = 0; i < GetEntryCount(); ++i) {
    if (GetEntry(i).Compare(text, 0) == kCompareEqual) return i;
  }
  return LISTBOX_ENTRY_NOTFOUND;
}

// Positions past the end are ignored. Deselecting acts only if the entry is the selected one, so
// it can't clear another entry's selection; Select is not called in either case.
void ListBox::SelectEntryPos(uint16_t pos, bool select) {
  if (pos >= GetEntryCount()) return;
  quiet_ = true;
  if (select) {
    PeerSetCurrent(*this, pos);
  } else if (PeerCurrent(*this) == pos) {
    PeerSetCurrent(*this, -1);
  }
  quiet_ = false;
}

void ListBox::SelectEntry(const String& text, bool select) {
  const uint16_t pos = GetEntryPos(text);
  if (pos != LISTBOX_ENTRY_NOTFOUND) SelectEntryPos(pos, select);
}

void ListBox::SetNoSelection() {
  quiet_ = true;
  PeerSetCurrent(*this, -1);
  quiet_ = false;
}

uint16_t ListBox::GetSelectEntryPos() const {
  const int row = PeerCurrent(*this);
  return row < 0 ? uint16_t(LISTBOX_ENTRY_NOTFOUND) : uint16_t(row);
}

String ListBox::GetSelectEntry() const {
  const uint16_t pos = GetSelectEntryPos();
  return pos == LISTBOX_ENTRY_NOTFOUND ? String() : GetEntry(pos);
}

bool ListBox::IsDropDown() const { return ComboOf(*this) != nullptr; }

// The number of lines noted by NotePeerSizeRequest or the toolkit's default; 0 tells that the list
// box is an open one.
uint16_t ListBox::GetDropDownLineCount() const {
  const QComboBox* combo = ComboOf(*this);
  return combo != nullptr ? uint16_t(std::clamp(combo->maxVisibleItems(), 0, 0xFFFF)) : 0;
}

bool ListBox::IsInDropDown() const {
  const QComboBox* combo = ComboOf(*this);
  return combo != nullptr && combo->view() != nullptr && combo->view()->isVisible();
}

void ListBox::Select() { selectHdl_.Call(static_cast<ListBox*>(this)); }
void ListBox::DoubleClick() { doubleClickHdl_.Call(static_cast<ListBox*>(this)); }

ComboBox::ComboBox(Window* parent, const ResId& resId) : Edit(parent, RSC_COMBOBOX, resId, EPeerKind::kComboBox) {
  Wire();
  if (const SResource* resource = GetResource()) {
    for (const String& entry : resource->entries) InsertEntry(entry);
    // The field's text comes last, after the entries; InsertEntry preserves whatever the field
    // holds.
    SetText(resource->text);
  }
}

ComboBox::ComboBox(Window* parent, WinBits style) : Edit(parent, style, EPeerKind::kComboBox) { Wire(); }

void ComboBox::Wire() {
  QComboBox* combo = ComboOf(*this);
  // The toolkit also activates an entry when the field loses the focus
  // holding that entry's text; only a pick from the list (or Up/Down on
  // the field) is the user's choice.
  if (combo != nullptr && combo->lineEdit() != nullptr) {
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
  }
  // activated is sent for the user's choice only, not for changes by the program, so a combo box
  // needs no counterpart to the list box's quiet_.
  ConnectToWindow(*this, combo, &QComboBox::activated, [this](int) { Select(); });
}

// Chooses the place as ListBox::InsertEntry does, but also has to protect the text field, which
// the toolkit ties to the current entry.
uint16_t ComboBox::InsertEntry(const String& text, uint16_t pos) {
  QComboBox* combo = ComboOf(*this);
  if (combo == nullptr) return LISTBOX_ENTRY_NOTFOUND;
  const QString kept = combo->currentText();
  const uint16_t count = GetEntryCount();
  if (GetStyle() & WB_SORT) {
    pos = SortedPosition(text, [this] { return GetEntryCount(); }, [this](uint16_t i) { return GetEntry(i); });
  } else if (pos > count) {
    pos = count;
  }
  combo->insertItem(pos, ToQString(text));
  // Inserting into an empty list would put the entry into the field.
  combo->setEditText(kept);
  return pos;
}

void ComboBox::RemoveEntry(uint16_t pos) {
  QComboBox* combo = ComboOf(*this);
  if (combo == nullptr || pos >= GetEntryCount()) return;
  // Removing the current entry would put another entry's text, or none, into the field. What the
  // user typed is saved and put back, and setEditText does so without causing Modify.
  const QString kept = combo->currentText();
  combo->removeItem(pos);
  combo->setEditText(kept);
}

void ComboBox::Clear() {
  QComboBox* combo = ComboOf(*this);
  if (combo == nullptr) return;
  // The toolkit's clear() empties the field along with the list, while here only the entries are
  // to go.
  const QString kept = combo->currentText();
  combo->clear();
  combo->setEditText(kept);
}

uint16_t ComboBox::GetEntryCount() const {
  const QComboBox* combo = ComboOf(*this);
  return combo != nullptr ? uint16_t(std::min(combo->count(), 0xFFFE)) : 0;
}

String ComboBox::GetEntry(uint16_t pos) const {
  const QComboBox* combo = ComboOf(*this);
  return combo != nullptr && pos < combo->count() ? FromQString(combo->itemText(pos)) : String();
}

uint16_t ComboBox::GetEntryPos(const String& text) const {
  for (uint16_t i = 0; i < GetEntryCount(); ++i) {
    if (GetEntry(i).Compare(text, 0) == kCompareEqual) return i;
  }
  return LISTBOX_ENTRY_NOTFOUND;
}

void ComboBox::Select() { selectHdl_.Call(static_cast<ComboBox*>(this)); }

// ---- scroll bars and spin buttons ------------------------------------------

namespace {

QScrollBar* BarOf(const Window& window) { return qobject_cast<QScrollBar*>(WidgetOf(window)); }

}  // namespace

ScrollBar::ScrollBar(Window* parent, const ResId& resId) : Control(parent, RSC_SCROLLBAR, resId, EPeerKind::kScrollBar) {
  // Without an orientation in its style a bar lies the way it is longer.
  const SResource* resource = GetResource();
  // Only a missing orientation is derived: 100 x 16 becomes horizontal, while a square or taller
  // bar keeps the vertical default from CreatePeer.
  if (resource != nullptr && (resource->style & (WB_HORZ | WB_VERT)) == 0 &&
      resource->size.width > resource->size.height) {
    if (QScrollBar* bar = BarOf(*this)) bar->setOrientation(Qt::Horizontal);
  }
  Wire();
}

ScrollBar::ScrollBar(Window* parent, WinBits style) : Control(parent, style, EPeerKind::kScrollBar) { Wire(); }

void ScrollBar::Wire() {
  QScrollBar* bar = BarOf(*this);
  // The toolkit names the action before it moves the thumb; the handler
  // sees the thumb at its new place.
  ConnectToWindow(*this, bar, &QAbstractSlider::actionTriggered, [this](int action) {
    // Records the kind of movement in type_ before Scroll runs, so that a handler can ask for it.
    // Actions outside these cases return without a call.
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: type_ = SCROLL_LINEUP; break;
      case QAbstractSlider::SliderSingleStepAdd: type_ = SCROLL_LINEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: type_ = SCROLL_PAGEUP; break;
      case QAbstractSlider::SliderPageStepAdd: type_ = SCROLL_PAGEDOWN; break;
      case QAbstractSlider::SliderMove:
      case QAbstractSlider::SliderToMinimum:
      case QAbstractSlider::SliderToMaximum: type_ = SCROLL_DRAG; break;
      default: return;
    }
    Scroll();
  });
}

void ScrollBar::ChangeRange(const Range& range) {
  // A maximum below the minimum collapses to it: 5 to 2 becomes 5 to 5. If the thumb has to move
  // into the new range, no action is triggered, so Scroll is not called.
  if (QScrollBar* bar = BarOf(*this)) bar->setRange(range.min, std::max(range.min, range.max));
}

Range ScrollBar::GetRange() const {
  const QScrollBar* bar = BarOf(*this);
  return bar != nullptr ? Range{bar->minimum(), bar->maximum()} : Range{};
}

void ScrollBar::ChangeThumbPos(int32_t pos) {
  if (QScrollBar* bar = BarOf(*this)) {
    // Moving the thumb from the program must not be announced to listeners as a change.
    const QSignalBlocker blocker(bar);
    bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
  }
}

int32_t ScrollBar::GetThumbPos() const {
  const QScrollBar* bar = BarOf(*this);
  // sliderPosition() and not value(): while actionTriggered is being handled the position is
  // already the new one, but value() still holds the old.
  return bar != nullptr ? bar->sliderPosition() : 0;
}

void ScrollBar::ChangeLineSize(int32_t size) {
  // A step of at least 1 keeps the arrows effective when the program passes zero or a negative
  // size.
  if (QScrollBar* bar = BarOf(*this)) bar->setSingleStep(std::max(1, size));
}

int32_t ScrollBar::GetLineSize() const {
  const QScrollBar* bar = BarOf(*this);
  return bar != nullptr ? bar->singleStep() : 0;
}

void ScrollBar::ChangePageSize(int32_t size) {
  if (QScrollBar* bar = BarOf(*this)) bar->setPageStep(std::max(1, size));
}

int32_t ScrollBar::GetPageSize() const {
  const QScrollBar* bar = BarOf(*this);
  return bar != nullptr ? bar->pageStep() : 0;
}

bool ScrollBar::IsHorizontal() const {
  const QScrollBar* bar = BarOf(*this);
  return bar != nullptr && bar->orientation() == Qt::Horizontal;
}

void ScrollBar::Scroll() { scrollHdl_.Call(static_cast<ScrollBar*>(this)); }

// Scrolls as if the user had done it: the toolkit action moves the thumb and emits
// actionTriggered, so the handler from Wire sets type_ and calls Scroll. The position matters for
// SCROLL_DRAG only.
void ScrollBar::DoScroll(ScrollType type, int32_t pos) {
  QScrollBar* bar = BarOf(*this);
  if (bar == nullptr) return;
  switch (type) {
    case SCROLL_LINEUP: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case SCROLL_LINEDOWN: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case SCROLL_PAGEUP: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case SCROLL_PAGEDOWN: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case SCROLL_DRAG: {
      // Moving the slider with tracking on names the action itself.
      const int target = std::clamp(pos, bar->minimum(), bar->maximum());
      // setSliderPosition returns silently when the thumb is already there. Triggering the move
      // directly makes the handler run in that case too.
      if (target == bar->sliderPosition()) {
        bar->triggerAction(QAbstractSlider::SliderMove);
      } else {
        bar->setSliderPosition(target);
      }
      break;
    }
    default: break;
  }
}

SpinButton::SpinButton(Window* parent, const ResId& resId)
    : Control(parent, RSC_SPINBUTTON, resId, EPeerKind::kSpinButton) {
  QWidget* peer = WidgetOf(*this);
  // The names are those CreateSpinPeer gives its two buttons.
  auto* up = peer->findChild<QToolButton*>(QStringLiteral("up"));
  auto* down = peer->findChild<QToolButton*>(QStringLiteral("down"));
  ConnectToWindow(*this, up, &QToolButton::clicked, [this](bool) { Up(); });
  ConnectToWindow(*this, down, &QToolButton::clicked, [this](bool) { Down(); });
}

void SpinButton::Up() { upHdl_.Call(static_cast<SpinButton*>(this)); }
void SpinButton::Down() { downHdl_.Call(static_cast<SpinButton*>(this)); }

}  // namespace sv
