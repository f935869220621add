/*
 * Moves the keyboard focus round a list of windows: the public moves look up the focused member
 * afresh and MoveFrom walks on from it to the first visible one.
 */
#include "workbench/controls/FocusList.h"

int32_t CFocusList::FindFocused() const {
  for (uint32_t i = 0; i < windows_.GetCount(); ++i) {
    const sv::Window* window = windows_.GetAt(i);
    if (window != nullptr && window->HasFocus()) return int32_t(i);
  }
  return -1;
}

void CFocusList::MoveFrom(uint32_t start, bool forward) {
  const uint32_t count = windows_.GetCount();
  // One round at most: with no visible member the focus stays.
  for (uint32_t step = 1; step <= count; ++step) {
    // Backwards, the count is added before subtracting so that the unsigned index cannot wrap.
    // With 4 members and start 1, the steps give 0, 3, 2 and then 1 itself.
    const uint32_t index = forward ? (start + step) % count : (start + count - step % count) % count;
    sv::Window* window = windows_.GetAt(index);
    if (window != nullptr && window->IsVisible()) {
      window->GrabFocus();
      return;
    }
  }
}

void CFocusList::EnsureFocusVisible() {
  const int32_t focused = FindFocused();
  if (focused < 0 || windows_.GetAt(uint32_t(focused))->IsVisible()) return;
  MoveFrom(uint32_t(focused), true);
}

void CFocusList::FocusNext() {
  if (windows_.GetCount() == 0) return;
  const int32_t focused = FindFocused();
  // With no focused member the walk starts at index 0 but tries index 1 first.
  MoveFrom(focused < 0 ? 0 : uint32_t(focused), true);
}

void CFocusList::FocusPrevious() {
  if (windows_.GetCount() == 0) return;
  const int32_t focused = FindFocused();
  MoveFrom(focused < 0 ? 0 : uint32_t(focused), false);
}
