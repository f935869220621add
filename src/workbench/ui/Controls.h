// The standard controls of the window layer, made from their parent's
// resource by (type, id): buttons, texts, pictures, group boxes, edits,
// list and combo boxes, scroll bars and spin buttons.
//
// The toolkit draws them and handles their input unless a derived class
// overrides Paint or an input operation without calling the base. Handlers
// are Links (Link.h), called with the control, and only for what the user
// did: setting a text, a selection or a thumb from the program calls none.
// Positions in lists are 16-bit; LISTBOX_APPEND inserts at the end and
// LISTBOX_ENTRY_NOTFOUND answers "none".
#pragma once

#include <cstdint>

#include "workbench/ui/Link.h"
#include "workbench/ui/Window.h"

namespace sv {

class Button : public Control {
 public:
  // Calls the click Link.
  virtual void Click();
  void ChangeClickHdl(const Link& link) { clickHdl_ = link; }
  const Link& GetClickHdl() const { return clickHdl_; }

 protected:
  Button(Window* parent, ERscType type, const ResId& resId, EPeerKind peer);
  Button(Window* parent, WinBits style, EPeerKind peer);

 private:
  void Wire();

  Link clickHdl_;
};

class PushButton : public Button {
 public:
  PushButton(Window* parent, const ResId& resId) : PushButton(parent, RSC_PUSHBUTTON, resId) {}
  explicit PushButton(Window* parent, WinBits style = WinBits()) : Button(parent, style, EPeerKind::kPushButton) {}

 protected:
  PushButton(Window* parent, ERscType type, const ResId& resId)
      : Button(parent, type, resId, EPeerKind::kPushButton) {}
};

// Without a click Link, ends the modal dialog it belongs to with 1. A
// resource without a text gives "OK".
class OKButton : public PushButton {
 public:
  OKButton(Window* parent, const ResId& resId);
  void Click() override;
};

// Without a click Link, ends the modal dialog it belongs to with 0. A
// resource without a text gives "Abbrechen".
class CancelButton : public PushButton {
 public:
  CancelButton(Window* parent, const ResId& resId);
  void Click() override;
};

class HelpButton : public PushButton {
 public:
  HelpButton(Window* parent, const ResId& resId) : PushButton(parent, RSC_HELPBUTTON, resId) {}
};

enum SymbolType : uint8_t {
  SYMBOL_NOSYMBOL = 0,
  SYMBOL_ARROW_UP,
  SYMBOL_ARROW_DOWN,
  SYMBOL_ARROW_LEFT,
  SYMBOL_ARROW_RIGHT,
};

// A push button showing a symbol instead of a text.
class SymbolButton : public PushButton {
 public:
  SymbolButton(Window* parent, const ResId& resId) : PushButton(parent, RSC_SYMBOLBUTTON, resId) {}
  void ChangeSymbol(SymbolType symbol);
  SymbolType GetSymbol() const { return symbol_; }

 private:
  SymbolType symbol_ = SYMBOL_NOSYMBOL;
};

// Radio buttons with the same parent exclude each other.
class RadioButton : public Button {
 public:
  RadioButton(Window* parent, const ResId& resId) : Button(parent, RSC_RADIOBUTTON, resId, EPeerKind::kRadioButton) {}
  void Check(bool check = true);
  bool IsChecked() const;
};

class CheckBox : public Button {
 public:
  CheckBox(Window* parent, const ResId& resId) : Button(parent, RSC_CHECKBOX, resId, EPeerKind::kCheckBox) {}
  explicit CheckBox(Window* parent, WinBits style = WinBits()) : Button(parent, style, EPeerKind::kCheckBox) {}
  void Check(bool check = true);
  bool IsChecked() const;

 protected:
  CheckBox(Window* parent, ERscType type, const ResId& resId) : Button(parent, type, resId, EPeerKind::kCheckBox) {}
};

enum TriState : uint8_t { STATE_NOCHECK = 0, STATE_CHECK = 1, STATE_DONTKNOW = 2 };

class TriStateBox : public CheckBox {
 public:
  TriStateBox(Window* parent, const ResId& resId) : CheckBox(parent, RSC_TRISTATEBOX, resId) {}
  explicit TriStateBox(Window* parent, WinBits style = WinBits()) : CheckBox(parent, style) {}
  void EnableTriState(bool enable = true);
  bool IsTriStateEnabled() const;
  // STATE_DONTKNOW is refused (ignored) while the third state is off.
  void SetState(TriState state);
  TriState GetState() const;
};

class FixedText : public Control {
 public:
  FixedText(Window* parent, const ResId& resId) : Control(parent, RSC_FIXEDTEXT, resId, EPeerKind::kFixedText) {}
  explicit FixedText(Window* parent, WinBits style = WinBits()) : Control(parent, style, EPeerKind::kFixedText) {}
};

class FixedBitmap : public Control {
 public:
  FixedBitmap(Window* parent, const ResId& resId);
  void ChangeBitmap(const Bitmap& bitmap);
  const Bitmap& GetBitmap() const { return bitmap_; }

 private:
  Bitmap bitmap_;
};

class GroupBox : public Control {
 public:
  GroupBox(Window* parent, const ResId& resId);
};

// A single-line edit; also the text part of ComboBox.
class Edit : public Control {
 public:
  Edit(Window* parent, const ResId& resId) : Edit(parent, RSC_EDIT, resId, EPeerKind::kEdit) {}
  explicit Edit(Window* parent, WinBits style = WinBits()) : Edit(parent, style, EPeerKind::kEdit) {}

  // Called when the user changed the text; calls the modify Link.
  virtual void Modify();
  void ChangeModifyHdl(const Link& link) { modifyHdl_ = link; }
  const Link& GetModifyHdl() const { return modifyHdl_; }

  // min < max for a selection; min == max is the caret.
  Selection GetSelection() const;
  void SetSelection(const Selection& selection);
  String GetSelected() const;
  // Without Modify; Cut and Paste stand for the user's commands and call it.
  void ReplaceSelected(const String& text);
  void Cut();
  void Copy();
  void Paste();
  void SetMaxTextLen(uint16_t length);
  // True when the text holds a character that 8-bit text cannot carry
  // (GetText shows each as '?').
  bool HasUnspellableText() const;

 protected:
  Edit(Window* parent, ERscType type, const ResId& resId, EPeerKind peer);
  Edit(Window* parent, WinBits style, EPeerKind peer);

 private:
  void Wire();

  Link modifyHdl_;
};

// Several lines; lines end in '\n' (a "\r\n" given to SetText reads as one).
class MultiLineEdit : public Edit {
 public:
  MultiLineEdit(Window* parent, const ResId& resId) : Edit(parent, RSC_MULTILINEEDIT, resId, EPeerKind::kMultiLineEdit) {}
  explicit MultiLineEdit(Window* parent, WinBits style = WinBits()) : Edit(parent, style, EPeerKind::kMultiLineEdit) {}
};

enum : uint16_t {
  LISTBOX_APPEND = 0xFFFF,
  LISTBOX_ENTRY_NOTFOUND = 0xFFFF,
};

// An open list of entries; with WB_DROPDOWN a closed one: one line high,
// showing the selected entry, whose list opens on a click, Alt+Down or F4
// and covers what lies below while it is open. Up and Down on the closed
// list change the selection as on the open one. A drop-down keeps one line
// whatever height it is given; the height beyond a field (text height + 9)
// is its open list's, in whole lines (a height of one line or less leaves
// the list as it was).
class ListBox : public Control {
 public:
  ListBox(Window* parent, const ResId& resId);
  explicit ListBox(Window* parent, WinBits style = WinBits());

  // Answers the position the entry got (sorted lists choose their own).
  uint16_t InsertEntry(const String& text, uint16_t pos = LISTBOX_APPEND);
  void RemoveEntry(uint16_t pos);
  void Clear();
  uint16_t GetEntryCount() const;
  String GetEntry(uint16_t pos) const;
  // The first entry equal to the text, or LISTBOX_ENTRY_NOTFOUND.
  uint16_t GetEntryPos(const String& text) const;
  void SelectEntryPos(uint16_t pos, bool select = true);
  void SelectEntry(const String& text, bool select = true);
  void SetNoSelection();
  uint16_t GetSelectEntryPos() const;
  String GetSelectEntry() const;

  bool IsDropDown() const;
  // The lines the open list shows (0 for an open list box).
  uint16_t GetDropDownLineCount() const;
  // True while a drop-down's list is open.
  bool IsInDropDown() const;

  // Called when the user changed the selection, or double-clicked.
  virtual void Select();
  virtual void DoubleClick();
  void ChangeSelectHdl(const Link& link) { selectHdl_ = link; }
  void ChangeDoubleClickHdl(const Link& link) { doubleClickHdl_ = link; }

 private:
  void Wire();

  Link selectHdl_;
  Link doubleClickHdl_;
  bool quiet_ = false;
};

// An edit with a list of entries that drops down.
class ComboBox : public Edit {
 public:
  ComboBox(Window* parent, const ResId& resId);
  explicit ComboBox(Window* parent, WinBits style = WinBits());

  uint16_t InsertEntry(const String& text, uint16_t pos = LISTBOX_APPEND);
  void RemoveEntry(uint16_t pos);
  void Clear();
  uint16_t GetEntryCount() const;
  String GetEntry(uint16_t pos) const;
  uint16_t GetEntryPos(const String& text) const;

  // Called when the user picked an entry; calls the select Link.
  virtual void Select();
  void ChangeSelectHdl(const Link& link) { selectHdl_ = link; }

 private:
  void Wire();

  Link selectHdl_;
};

// Scroll types, as GetType reports the last user action.
enum ScrollType : uint8_t {
  SCROLL_DONTKNOW = 0,
  SCROLL_LINEUP = 1,
  SCROLL_LINEDOWN = 2,
  SCROLL_PAGEUP = 3,
  SCROLL_PAGEDOWN = 4,
  SCROLL_DRAG = 5,
};

// The thumb stands between the range's ends, both included.
class ScrollBar : public Control {
 public:
  ScrollBar(Window* parent, const ResId& resId);
  explicit ScrollBar(Window* parent, WinBits style = WinBits(WB_VERT));

  void ChangeRange(const Range& range);
  Range GetRange() const;
  // Clamped into the range.
  void ChangeThumbPos(int32_t pos);
  int32_t GetThumbPos() const;
  void ChangeLineSize(int32_t size);
  int32_t GetLineSize() const;
  void ChangePageSize(int32_t size);
  int32_t GetPageSize() const;
  ScrollType GetType() const { return type_; }
  bool IsHorizontal() const;

  // Called after the user moved the thumb (GetType tells how), with the
  // thumb at its new place; calls the scroll Link.
  virtual void Scroll();
  void ChangeScrollHdl(const Link& link) { scrollHdl_ = link; }
  const Link& GetScrollHdl() const { return scrollHdl_; }

  // Acts as if the user had scrolled that way (line, page) or dragged the
  // thumb to pos.
  void DoScroll(ScrollType type, int32_t pos = 0);

 private:
  void Wire();

  Link scrollHdl_;
  ScrollType type_ = SCROLL_DONTKNOW;
};

class SpinButton : public Control {
 public:
  SpinButton(Window* parent, const ResId& resId);

  virtual void Up();
  virtual void Down();
  void ChangeUpHdl(const Link& link) { upHdl_ = link; }
  void ChangeDownHdl(const Link& link) { downHdl_ = link; }

 private:
  Link upHdl_;
  Link downHdl_;
};

}  // namespace sv
