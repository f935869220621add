// CTextPane: a scrolling, self-drawn pane of selectable items. Each item
// owns up to eight rectangles in document coordinates (a fixed number per
// pane); one item at a time is selected and highlighted, and a click or
// the cursor keys move the selection.
//
// Item indexes are 16-bit, so a pane holds up to 65535 items; kNoItem is
// "none selected", apart from every real item. The highlight is drawn by
// inverting (mode 2, the default) or as an outline in exclusive-or (mode
// 1): drawing it twice restores the picture, and the pane relies on that,
// so every layout ends with RefreshHighlight. Select runs after every
// change of the selection made by the user, and after changes made by the
// program unless the pane is quiet for the keyboard.
#pragma once

#include <algorithm>
#include <cstdint>

#include "workbench/controls/ScrollControl.h"

inline constexpr uint16_t kNoItem = 0xFFFF;

enum : uint8_t {
  kHighlightNone = 0,
  kHighlightOutline = 1,
  kHighlightInvert = 2,
};

class CTextPane : public CScrollControl {
 public:
  static constexpr uint8_t kMaxRectsPerItem = 8;

  // rectsPerItem is cut to 1..8.
  CTextPane(sv::Window* parent, const sv::ResId& resId, uint8_t rectsPerItem, bool quietKeyboard);

  virtual uint16_t GetItemCount() const = 0;
  // Fills slots[0 .. rects per item - 1]; by default, for one rectangle
  // per item, through GetItemRect.
  virtual void GetItemRects(uint16_t index, sv::Rectangle* slots);
  virtual void GetItemRect(uint16_t index, sv::Rectangle& slot);
  // After the selection changed.
  virtual void Select() = 0;
  virtual void DoubleClick();

  // Moves the selection to the item (kNoItem for none): the old highlight
  // goes, the item is scrolled into view and highlighted, and Select runs
  // when the user made the move or the pane is not quiet. The item already
  // selected changes nothing.
  void SelectItem(uint16_t index, bool byUser);
  // Toggles the selected item's highlight; layouts call it last.
  void RefreshHighlight();
  uint16_t GetSelectedItem() const { return selected_; }
  uint8_t GetHighlightMode() const { return highlightMode_; }
  void SetHighlightMode(uint8_t mode) { highlightMode_ = std::min<uint8_t>(mode, kHighlightInvert); }
  uint8_t GetRectsPerItem() const { return rectsPerItem_; }

  // The first item a click hits: the focus comes here, the item is
  // selected by the user, and a double click then calls DoubleClick.
  void MouseButtonUp(const sv::MouseEvent& event) override;
  // Down and Right: next item; Up and Left: previous; Home and Page Up:
  // the first; End and Page Down: the last. From no selection, Down and
  // Right go to the first item. Other keys go on to the window the pane lies in.
  void KeyInput(const sv::KeyEvent& event) override;

 protected:
  // A new content names its selection before it is laid out: nothing is
  // drawn and Select does not run.
  void SetSelectedItemQuietly(uint16_t index) { selected_ = index; }

 private:
  // The item's rectangles into the slots; an item beyond the count leaves
  // them as they were.
  bool FetchRects(uint16_t index);
  void ToggleHighlight(uint16_t index);

  uint16_t selected_ = 0;
  uint8_t highlightMode_ = kHighlightInvert;
  uint8_t rectsPerItem_;
  bool quietKeyboard_;
  sv::Rectangle slots_[kMaxRectsPerItem];
};
