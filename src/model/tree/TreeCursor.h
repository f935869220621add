// CTreeCursor: a position in a parse tree, as rule frames and target
// generation move through it. It stands on a node (position 0), before the
// first child of a node (position 1, the list may be empty) or after a node
// that is the last of its siblings (position 2). The scope node, on which
// the cursor was opened, bounds the pre-order walk and anchors Rewind.
//
// A value: copies share the nodes (counted handles), so a detached current
// node lives on while a cursor stands on it. The cursor changes the tree
// only through InsertNode and DetachAt. The status is 0, or 5000 once the
// cursor was opened without a scope node or asked Down from position 1;
// nothing resets it. Lookups that find no node answer the empty handle.
#pragma once

#include <cstdint>

#include "model/tree/ObjectRef.h"

enum : int32_t {
  kCursorStatusMisused = 5000,
};

enum : int32_t {
  kCursorOnNode = 0,
  kCursorBeforeFirstChild = 1,
  kCursorAfterLast = 2,
};

class CTreeCursor {
 public:
  // Scope := the scope node (status 5000 when empty). With a node: before
  // its first child. Without: on the scope's first child, else before the
  // scope's (empty) child list.
  CTreeCursor(const CObjectRef& scope, const CObjectRef& node);
  CTreeCursor(const CTreeCursor& other) = default;
  CTreeCursor& operator=(const CTreeCursor& other) = default;
  void Assign(const CTreeCursor& other) { *this = other; }

  int32_t GetStatus() const { return status_; }
  int32_t GetPosition() const { return position_; }
  // The current node in position 0; empty in positions 1 and 2.
  CObjectRef GetCurrentNode() const;
  // The node the cursor refers to in any position, for callers that know
  // the position.
  const CObjectRef& GetAnchor() const { return current_; }
  CObjectRef GetScopeNode() const { return scope_; }

  // Onto the node (which need not lie under the scope).
  void MoveTo(const CObjectRef& node);
  void Down();
  void Up();
  void StepForward();
  void StepBack();
  // Position 1: the node becomes the first child; positions 0 and 2: the
  // next sibling. The cursor then stands on it. An empty node, or one the
  // tree refuses (a cycle or too deep), changes nothing.
  void InsertNode(const CObjectRef& node);

  // The node the steps lead to from the current node: the first step
  // counts siblings from the current node itself, each further step
  // descends to the first child and counts from there (1-based; 0 and 1
  // do not move). Empty off a node or when a step runs off the tree.
  // `Path` is any type with GetSteps() and GetLength() (the compiled
  // pattern paths).
  template <typename Path>
  CObjectRef ResolvePatternPath(const Path& path) const {
    return ResolveSteps(path.GetSteps(), path.GetLength());
  }
  CObjectRef ResolveSteps(const uint8_t* steps, uint32_t count) const;
  // Resolves the steps and takes the node found out of the tree; when it is
  // the current node the cursor first steps back off it (to the previous
  // sibling, else before the parent's first child).
  template <typename Path>
  CObjectRef DetachAt(const Path& path) {
    return DetachSteps(path.GetSteps(), path.GetLength());
  }
  CObjectRef DetachSteps(const uint8_t* steps, uint32_t count);

  // One pre-order step inside the scope's subtree; false at its end.
  bool NextPreorder();
  // On the scope's first child, else before the scope's child list.
  void Rewind();

 private:
  int32_t status_ = 0;
  CObjectRef current_;
  CObjectRef scope_;
  int32_t position_ = kCursorOnNode;
};
