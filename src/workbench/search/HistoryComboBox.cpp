/*
 * Adds the search field's own key handling to the base combo box. KeyInput sorts keys to
 * CycleAccent, the arrow Link or AddToHistory and leaves the others to the base class; a changed
 * letter is announced through Modify, an entered word through Select.
 */
#include "workbench/search/HistoryComboBox.h"

#include "workbench/controls/BitmapButton.h"

CHistoryComboBox::CHistoryComboBox(sv::Window* parent, const sv::ResId& resId)
    : sv::ComboBox(parent, resId) {
  tooltipTimer_.ChangeTimeout(kTooltipDelayMilliseconds);
}

void CHistoryComboBox::AddToHistory(const sv::String& text) {
  if (text.IsEmpty()) return;
  const uint16_t present = GetEntryPos(text);
  if (present != sv::LISTBOX_ENTRY_NOTFOUND) {
    // Moving the entry to the front keeps all the others.
    if (present != 0) {
      // Removal comes first because inserting at 0 would shift the position just found by one.
      RemoveEntry(present);
      InsertEntry(text, 0);
    }
    return;
  }
  // A limit of 0 must skip the loop, whose condition would then always hold. With a limit of 20
  // and 20 entries, entry 19 goes and the insertion makes 20 again.
  if (historyLimit_ > 0) {
    while (GetEntryCount() >= uint16_t(historyLimit_)) RemoveEntry(uint16_t(GetEntryCount() - 1));
  }
  InsertEntry(text, 0);
}

bool CHistoryComboBox::CycleAccent() {
  const sv::Selection selection = GetSelection();
  if (!selection.IsEmpty() || selection.min == 0) return false;
  sv::String text = GetText();
  const uint32_t at = uint32_t(selection.min) - 1;
  if (at >= text.GetLength()) return false;
  uint16_t found = 0;
  if (!accentClasses_.FindChar(text.GetAt(at), found, 0, 0)) return false;
  // In a group such as "aáàa" the character after à is the closing a, so the cycle returns to the
  // plain letter.
  const char next = accentClasses_.GetAt(uint32_t(found) + 1);
  if (next == '\0') return false;
  text.SetAt(at, next);
  SetText(text);
  // The caret goes back behind the replaced letter, so the same key can cycle it further.
  SetSelection(selection);
  // The user changed the word: it is looked up as if typed.
  Modify();
  return true;
}

void CHistoryComboBox::KeyInput(const sv::KeyEvent& event) {
  const uint16_t code = event.GetKeyCode().GetFullCode();
  if (code == (sv::KEY_A | sv::KEY_SHIFT | sv::KEY_MOD1)) {
    if (!CycleAccent()) sv::ComboBox::KeyInput(event);
    return;
  }
  if ((code == sv::KEY_DOWN || code == sv::KEY_UP) && arrowHdl_.IsSet()) {
    arrowHdl_.Call(this);
    return;
  }
  if (code == sv::KEY_RETURN && historyLimit_ != 0) {
    AddToHistory(GetText());
    Select();
    return;
  }
  sv::ComboBox::KeyInput(event);
}

void CHistoryComboBox::MouseButtonDown(const sv::MouseEvent& event) {
  tooltipTimer_.Stop();
  CloseTooltipWindow();
  SetTooltipTracking(false);
  sv::ComboBox::MouseButtonDown(event);
}

void CHistoryComboBox::MouseMove(const sv::MouseEvent& event) {
  // The field has no tooltip text: it never starts one.
  sv::ComboBox::MouseMove(event);
}

void CHistoryComboBox::Paint(const sv::Rectangle& rect) {
  if (IsTooltipTracking()) CloseTooltipWindow();
  sv::ComboBox::Paint(rect);
}
