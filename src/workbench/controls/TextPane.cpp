/*
 * Keeps one item of a pane selected and shows it by toggling a highlight over its rectangles.
 * Clicks and movement keys both end in SelectItem, which takes the old highlight away, changes the
 * index, scrolls the item into view and highlights it. The rectangles come from the derived class
 * through FetchRects into one shared slot array, so each successful fetch overwrites the one
 * before.
 */
#include "workbench/controls/TextPane.h"

#include <algorithm>

CTextPane::CTextPane(sv::Window* parent, const sv::ResId& resId, uint8_t rectsPerItem, bool quietKeyboard)
    : CScrollControl(parent, resId),
      rectsPerItem_(std::clamp<uint8_t>(rectsPerItem, 1, kMaxRectsPerItem)),
      quietKeyboard_(quietKeyboard) {}

void CTextPane::GetItemRects(uint16_t index, sv::Rectangle* slots) {
  // With two or more rectangles per item this default leaves the slots as FetchRects cleared them,
  // so such a pane overrides it.
  if (rectsPerItem_ == 1) GetItemRect(index, slots[0]);
}

void CTextPane::GetItemRect(uint16_t, sv::Rectangle&) {}

void CTextPane::DoubleClick() {}

bool CTextPane::FetchRects(uint16_t index) {
  if (index == kNoItem || index >= GetItemCount()) return false;
  // Fresh slots: a pane that fills fewer than all must not show the
  // rectangles of the item fetched before.
  std::fill(std::begin(slots_), std::end(slots_), sv::Rectangle());
  GetItemRects(index, slots_);
  return true;
}

void CTextPane::ToggleHighlight(uint16_t index) {
  // kNoItem or an index past the count ends here, so callers can pass an old selection unchecked.
  if (highlightMode_ == kHighlightNone || !FetchRects(index)) return;
  for (uint8_t k = 0; k < rectsPerItem_; ++k) {
    if (highlightMode_ == kHighlightOutline) {
      Push();
      ChangeRasterOp(sv::ROP_XOR);
      // White in exclusive-or inverts the outline's pixels.
      ChangePen(sv::Pen(sv::Color(sv::COL_WHITE), sv::PEN_SOLID));
      ChangeFillInBrush(sv::Brush(sv::BRUSH_NULL));
      DrawRect(slots_[k]);
      Pop();
    } else {
      HighlightRect(slots_[k]);
    }
  }
}

void CTextPane::SelectItem(uint16_t index, bool byUser) {
  if (index == selected_) return;
  // The old highlight has to be toggled while selected_ still names the old item.
  ToggleHighlight(selected_);
  selected_ = index;
  if (FetchRects(index)) {
    // Copied: scrolling paints, and the layout may fetch rectangles again.
    sv::Rectangle rects[kMaxRectsPerItem];
    std::copy(std::begin(slots_), std::end(slots_), std::begin(rects));
    for (uint8_t k = 0; k < rectsPerItem_; ++k) MakeVisible(rects[k], 1);
  }
  ToggleHighlight(selected_);
  if (byUser || !quietKeyboard_) Select();
}

void CTextPane::RefreshHighlight() { ToggleHighlight(selected_); }

void CTextPane::MouseButtonUp(const sv::MouseEvent& event) {
  const uint16_t count = GetItemCount();
  if (count == 0) return;
  const sv::Point at = PixelToLogic(event.GetPosPixel());
  // Where rectangles of different items overlap, the lowest index wins.
  for (uint16_t i = 0; i < count; ++i) {
    if (!FetchRects(i)) continue;
    for (uint8_t k = 0; k < rectsPerItem_; ++k) {
      if (!slots_[k].IsInside(at)) continue;
      GrabFocus();
      SelectItem(i, true);
      // SelectItem does nothing for an item already selected, but the double click still gets
      // through.
      if (event.GetClicks() == 2) DoubleClick();
      return;
    }
  }
}

void CTextPane::KeyInput(const sv::KeyEvent& event) {
  const uint16_t count = GetItemCount();
  const bool none = selected_ == kNoItem || selected_ >= count;
  uint16_t next = selected_;
  switch (event.GetKeyCode().GetCode()) {
    case sv::KEY_DOWN:
    case sv::KEY_RIGHT:
      if (none) {
        next = 0;
      } else if (selected_ + 1 < count) {
        next = uint16_t(selected_ + 1);
      }
      break;
    case sv::KEY_UP:
    case sv::KEY_LEFT:
      // Without a selection next stays equal to selected_, and SelectItem then returns at once.
      if (!none && selected_ > 0) next = uint16_t(selected_ - 1);
      break;
    case sv::KEY_HOME:
    case sv::KEY_PAGEUP:
      next = 0;
      break;
    case sv::KEY_END:
    case sv::KEY_PAGEDOWN:
      // With no items this wraps to 65535; the count check below returns before it can reach
      // SelectItem.
      next = uint16_t(count - 1);
      break;
    default:
      // Keys the pane does not move by (Escape, the window's accelerators)
      // go on to the window it lies in.
      CScrollControl::KeyInput(event);
      return;
  }
  if (count == 0) return;
  SelectItem(next, false);
}
