// CHistoryComboBox: the search field, a combo box whose drop-down list is
// the history of the words looked up, newest first.
//
// The history holds at most its limit of entries (0, as made, sets no
// limit) and never an empty text. A text already in it moves to the front
// instead of being added twice, so re-entering a word keeps every other
// entry; a new text in a full history pushes out the oldest.
//
// Enter (without modifiers, while a limit is set) adds the field's text to
// the history and selects it, which runs the select Link. Shift+Ctrl+A
// cycles the letter before the caret through its accented variants, read
// from the accent-classes string (groups of a letter, its variants and the
// letter again); it takes the key only when it replaced a letter. Up and
// Down without modifiers call the arrow Link when one is set (the panel
// moves the focus into its headword list); the history drops down with
// Alt+Down or F4.
//
// The field shares the tooltip window of the bitmap buttons: a click or a
// repaint closes an open tooltip. It has no tooltip of its own. A window:
// not copyable.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Link.h"
#include "workbench/ui/Services.h"

class CHistoryComboBox : public sv::ComboBox {
 public:
  CHistoryComboBox(sv::Window* parent, const sv::ResId& resId);

  void SetHistoryLimit(int16_t limit) { historyLimit_ = limit; }
  int16_t GetHistoryLimit() const { return historyLimit_; }
  // Puts the text first in the history (see above); an empty text is
  // ignored. sv::String is the engine's CRefString.
  void AddToHistory(const sv::String& text);
  void AddToHistory(const CWideString& text) { AddToHistory(CRefString::FromWide(text)); }

  void SetAccentClasses(const CRefString& classes) { accentClasses_ = classes; }
  void SetArrowHdl(const sv::Link& link) { arrowHdl_ = link; }
  const CRefString& GetAccentClasses() const { return accentClasses_; }

  // Events.
  void KeyInput(const sv::KeyEvent& event) override;
  void MouseButtonDown(const sv::MouseEvent& event) override;
  void MouseMove(const sv::MouseEvent& event) override;
  void Paint(const sv::Rectangle& rect) override;

 private:
  // Replaces the letter before the caret by its next accent variant; false
  // when there is a selection, no letter before the caret or no variant.
  bool CycleAccent();

  int16_t historyLimit_ = 0;
  CRefString accentClasses_;
  sv::Link arrowHdl_;
  // The tooltip timer the bitmap buttons have; without a tooltip text of
  // its own the field never starts it, a click stops it all the same.
  sv::Timer tooltipTimer_;
};
