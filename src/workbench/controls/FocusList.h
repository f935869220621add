// The focus list of a window: the controls the keyboard focus moves among
// with Tab and Shift+Tab, in order. Only visible members take the focus;
// moves wrap around at either end, and a move that finds no visible member
// in one whole round leaves the focus where it is.
//
// A growable array of window pointers (status 3000 when memory runs out; a
// null entry past the end); the windows must outlive the list.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "workbench/ui/Window.h"

class CFocusList {
 public:
  // False when the list could not grow.
  [[nodiscard]] bool Add(sv::Window* window) { return windows_.Add(window); }
  // When the member with the focus is hidden, the focus goes to the next
  // visible member after it.
  void EnsureFocusVisible();
  // From the member with the focus (the first member when none has it) to
  // the next (previous) visible member.
  void FocusNext();
  void FocusPrevious();

  uint32_t GetCount() const { return windows_.GetCount(); }
  sv::Window* GetAt(uint32_t index) const { return windows_.GetAt(index); }
  int32_t GetStatus() const { return windows_.GetStatus(); }
  // The index of the member with the focus, or -1.
  int32_t FindFocused() const;

 private:
  void MoveFrom(uint32_t start, bool forward);

  CGrowableArray<sv::Window*> windows_;
};
