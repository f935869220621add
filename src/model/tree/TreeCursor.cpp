/*
 * Moves a cursor by rewriting a node handle, a position, or both. In position 1 the handle is the
 * parent whose child list lies ahead, in position 2 still the last sibling, so the two must be
 * read together. Among the moves only Rewind and NextPreorder consult the scope; the others can
 * leave it.
 */
#include "model/tree/TreeCursor.h"

#include <utility>

CTreeCursor::CTreeCursor(const CObjectRef& scope, const CObjectRef& node) : scope_(scope) {
  if (scope_.IsEmpty()) status_ = kCursorStatusMisused;
  if (!node.IsEmpty()) {
    current_ = node;
    position_ = kCursorBeforeFirstChild;
    return;
  }
  Rewind();
}

CObjectRef CTreeCursor::GetCurrentNode() const {
  return position_ == kCursorOnNode ? current_ : CObjectRef();
}

void CTreeCursor::MoveTo(const CObjectRef& node) {
  current_ = node;
  position_ = kCursorOnNode;
}

void CTreeCursor::Down() {
  if (position_ == kCursorBeforeFirstChild) {
    status_ = kCursorStatusMisused;
    return;
  }
  // On a leaf the handle stays and only the position changes, so an InsertNode that follows gives
  // this node its first child.
  CObjectRef child = current_.GetFirstChild();
  if (!child.IsEmpty()) {
    current_ = std::move(child);
    position_ = kCursorOnNode;
  } else {
    position_ = kCursorBeforeFirstChild;
  }
}

void CTreeCursor::Up() {
  if (position_ == kCursorBeforeFirstChild) {
    // The handle already is the parent here; climbing as well would skip a level.
    position_ = kCursorOnNode;
    return;
  }
  current_ = current_.GetParent();
}

void CTreeCursor::StepForward() {
  if (position_ == kCursorBeforeFirstChild) {
    CObjectRef child = current_.GetFirstChild();
    if (!child.IsEmpty()) {
      current_ = std::move(child);
      position_ = kCursorOnNode;
    }
    return;
  }
  if (position_ != kCursorOnNode) return;
  CObjectRef next = current_.GetNextSibling();
  if (!next.IsEmpty()) {
    current_ = std::move(next);
  } else {
    position_ = kCursorAfterLast;
  }
}

void CTreeCursor::StepBack() {
  if (position_ == kCursorAfterLast) {
    position_ = kCursorOnNode;
    return;
  }
  if (position_ != kCursorOnNode) return;
  CObjectRef previous = current_.GetPreviousSibling();
  if (!previous.IsEmpty()) {
    current_ = std::move(previous);
  } else {
    // Position 1 is anchored on the parent, so handle and position change together; StepForward
    // then returns to the same first child.
    current_ = current_.GetParent();
    position_ = kCursorBeforeFirstChild;
  }
}

void CTreeCursor::InsertNode(const CObjectRef& node) {
  if (node.IsEmpty()) return;
  const CObjectRef item = node;
  if (position_ == kCursorBeforeFirstChild) {
    current_.PrependChild(item);
    // The insertion reports nothing here, so a refusal shows only in the link read back; the
    // cursor must not move onto a node that was not linked.
    if (!current_.GetFirstChild().IsSame(item)) return;
  } else {
    current_.InsertAfter(item);
    if (!current_.GetNextSibling().IsSame(item)) return;
  }
  current_ = item;
  position_ = kCursorOnNode;
}

// Steps {2, 3} go to the next sibling, then to its first child and two siblings on: its third
// child. A count of 0 answers the current node.
CObjectRef CTreeCursor::ResolveSteps(const uint8_t* steps, uint32_t count) const {
  if (position_ != kCursorOnNode) return CObjectRef();
  CObjectRef node = current_;
  for (uint32_t i = 0; i < count && !node.IsEmpty(); ++i) {
    if (i != 0) node = node.GetFirstChild();
    for (uint32_t move = 1; move < steps[i] && !node.IsEmpty(); ++move) {
      node = node.GetNextSibling();
    }
  }
  return node;
}

CObjectRef CTreeCursor::DetachSteps(const uint8_t* steps, uint32_t count) {
  CObjectRef node = ResolveSteps(steps, count);
  if (node.IsEmpty()) return node;
  // Stepping back has to come before Unlink, while the node's sibling and parent links still lead
  // somewhere.
  if (node.IsSame(current_)) {
    CObjectRef previous = current_.GetPreviousSibling();
    if (!previous.IsEmpty()) {
      current_ = std::move(previous);
      position_ = kCursorOnNode;
    } else {
      current_ = current_.GetParent();
      position_ = kCursorBeforeFirstChild;
    }
  }
  node.Unlink();
  return node;
}

bool CTreeCursor::NextPreorder() {
  switch (position_) {
    case kCursorOnNode: {
      CObjectRef child = current_.GetFirstChild();
      if (!child.IsEmpty()) {
        current_ = std::move(child);
        return true;
      }
      for (;;) {
        CObjectRef next = current_.GetNextSibling();
        if (!next.IsEmpty()) {
          current_ = std::move(next);
          return true;
        }
        // A walk begun outside the scope, which MoveTo allows, climbs past its root to the empty
        // handle and ends here.
        if (current_.IsEmpty()) return false;
        CObjectRef parent = current_.GetParent();
        // With scope S over A(A1) and B, the walk from A goes to A1, climbs to A, and takes B; B's
        // parent is S, so it ends. The climb may have moved the cursor to an ancestor by then, so
        // callers stop at the first false.
        if (parent.IsSame(scope_)) return false;
        current_ = std::move(parent);
      }
    }
    case kCursorBeforeFirstChild: {
      CObjectRef child = current_.GetFirstChild();
      if (!child.IsEmpty()) current_ = std::move(child);
      position_ = kCursorOnNode;
      return true;
    }
    case kCursorAfterLast: {
      CObjectRef parent = current_.GetParent();
      if (parent.IsSame(scope_)) return false;
      current_ = std::move(parent);
      position_ = kCursorOnNode;
      return true;
    }
    default:
      return false;
  }
}

void CTreeCursor::Rewind() {
  CObjectRef child = scope_.GetFirstChild();
  if (!child.IsEmpty()) {
    current_ = std::move(child);
    position_ = kCursorOnNode;
  } else {
    current_ = scope_;
    position_ = kCursorBeforeFirstChild;
  }
}
