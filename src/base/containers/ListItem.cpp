/*
 * Links, unlinks, swaps and walks elements through pointers stored in the elements themselves,
 * first as plain doubly linked chains and then as ordered trees. The tree operations leave the
 * sibling links to the list code and add what it knows nothing about: each node's parent link and
 * the parent's link to its first child. Ownership runs downwards, so deleting a node deletes its
 * whole subtree. The depth-first walk needs no stack, because it climbs back through the parent
 * links.
 */
#include "base/containers/ListItem.h"

#include <cassert>

// ---- CListItem ------------------------------------------------------------

CListItem::CListItem() : next_(nullptr), previous_(nullptr) {}

CListItem::~CListItem() { CListItem::Unlink(); }

bool CListItem::IsAlive() { return true; }

void CListItem::Unlink() {
  if (previous_ != nullptr) previous_->next_ = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
  next_ = nullptr;
  previous_ = nullptr;
}

void ListInsertAfter(CListItem* element, CListItem* newElement) {
  if (element == nullptr || newElement == nullptr || element == newElement) return;
  // Checked only where assert is compiled in. An element still linked elsewhere would leave its
  // old neighbours pointing at it.
  assert(newElement->next_ == nullptr && newElement->previous_ == nullptr);
  CListItem* after = element->next_;
  newElement->previous_ = element;
  newElement->next_ = after;
  if (after != nullptr) after->previous_ = newElement;
  element->next_ = newElement;
}

void ListInsertBefore(CListItem* element, CListItem* newElement) {
  if (element == nullptr || newElement == nullptr || element == newElement) return;
  assert(newElement->next_ == nullptr && newElement->previous_ == nullptr);
  CListItem* before = element->previous_;
  newElement->next_ = element;
  newElement->previous_ = before;
  if (before != nullptr) before->next_ = newElement;
  element->previous_ = newElement;
}

CListItem* ListLast(CListItem* element) {
  if (element == nullptr) return nullptr;
  while (element->GetNext() != nullptr) element = element->GetNext();
  return element;
}

void CListItem::AppendToList(CListItem* newElement) {
  // The tail is found by walking the chain, so an append costs time in proportion to the elements
  // behind this one. When newElement already is the tail, ListInsertAfter gets the same element
  // twice and does nothing.
  ListInsertAfter(ListLast(this), newElement);
}

void CListItem::Append(CListItem* newElement) { AppendToList(newElement); }

void CListItem::Swap(CListItem* other) {
  if (other == nullptr || other == this) return;

  // Adjacent elements: the outer neighbours stay, the pair turns round.
  // Handled apart because the general exchange would link each to itself.
  CListItem* first = nullptr;
  CListItem* second = nullptr;
  if (next_ == other) {
    first = this;
    second = other;
  } else if (other->next_ == this) {
    first = other;
    second = this;
  }
  // With the chain P A B N, first is A and second is B, and the result is P B A N whichever of the
  // two the call was made on.
  if (first != nullptr) {
    CListItem* outerPrevious = first->previous_;
    CListItem* outerNext = second->next_;
    if (outerPrevious != nullptr) outerPrevious->next_ = second;
    if (outerNext != nullptr) outerNext->previous_ = first;
    second->previous_ = outerPrevious;
    second->next_ = first;
    first->previous_ = second;
    first->next_ = outerNext;
    return;
  }

  // All four links are read before any is written. The two elements may share a neighbour: in A X
  // B, X is both myNext and otherPrevious, and the writes below point its next link at A and its
  // previous link at B, giving B X A.
  CListItem* myPrevious = previous_;
  CListItem* myNext = next_;
  CListItem* otherPrevious = other->previous_;
  CListItem* otherNext = other->next_;
  previous_ = otherPrevious;
  next_ = otherNext;
  other->previous_ = myPrevious;
  other->next_ = myNext;
  if (otherPrevious != nullptr) otherPrevious->next_ = this;
  if (otherNext != nullptr) otherNext->previous_ = this;
  if (myPrevious != nullptr) myPrevious->next_ = other;
  if (myNext != nullptr) myNext->previous_ = other;
}

// ---- CListOwner -----------------------------------------------------------

CListOwner::CListOwner() : firstChild_(nullptr) {}

// For a tree item the chain is already empty here, since its own destructor has run first.
CListOwner::~CListOwner() {
  DeleteChildren();
  CListItem::Unlink();
}

bool CListOwner::IsAlive() { return true; }

void CListOwner::DeleteChildren() {
  // The head moves on before each delete, so a child that repairs its
  // owner's first-child link on the way out finds nothing to repair.
  while (CListItem* child = firstChild_) {
    // The next link has to be read before the delete, which clears it and frees the child.
    firstChild_ = child->GetNext();
    delete child;
  }
}

// ---- CTreeItem ------------------------------------------------------------

CTreeItem::CTreeItem() : parent_(nullptr) {}

CTreeItem::~CTreeItem() {
  // Needs the next link intact, so it comes before the unlinking at the end.
  DetachFromParentHead();
  parent_ = nullptr;
  // Children are deleted here rather than by the owner's destructor: they
  // look at their parent as a tree item, which it no longer is once this
  // destructor has returned.
  DeleteChildren();
  CListItem::Unlink();
}

bool CTreeItem::IsAlive() { return true; }

// Uses the list owner's setter, which moves only the head link; the tree version would also walk
// the remaining siblings to set a parent they already have.
void CTreeItem::DetachFromParentHead() {
  if (parent_ != nullptr && parent_->GetFirstChild() == this)
    parent_->CListOwner::SetFirstChild(GetNext());
}

void CTreeItem::Unlink() {
  // Must come first: once the links are cleared GetNext is null, and the parent would lose its
  // remaining children along with this node.
  DetachFromParentHead();
  CListItem::Unlink();
  parent_ = nullptr;
}

// The cast is unchecked, here and in the two sibling getters, so a tree's chains must hold tree
// items only.
CTreeItem* CTreeItem::GetFirstChild() const {
  return static_cast<CTreeItem*>(CListOwner::GetFirstChild());
}

CTreeItem* CTreeItem::GetNextSibling() const {
  return static_cast<CTreeItem*>(GetNext());
}

CTreeItem* CTreeItem::GetPreviousSibling() const {
  return static_cast<CTreeItem*>(GetPrevious());
}

void CTreeItem::InsertBefore(CTreeItem* node) {
  if (node == nullptr || node == this) return;
  ListInsertBefore(this, node);
  node->parent_ = parent_;
  if (parent_ != nullptr && parent_->GetFirstChild() == this)
    parent_->CListOwner::SetFirstChild(node);
}

void CTreeItem::InsertAfter(CTreeItem* node) {
  if (node == nullptr || node == this) return;
  ListInsertAfter(this, node);
  node->parent_ = parent_;
}

void CTreeItem::AppendSibling(CTreeItem* node) {
  if (node == nullptr) return;
  CListItem* last = ListLast(this);
  // A node that already ends the chain is left as it is, its parent link included.
  if (last == node) return;
  ListInsertAfter(last, node);
  node->parent_ = parent_;
}

void CTreeItem::SetFirstChild(CTreeItem* node) {
  CListOwner::SetFirstChild(node);
  for (CTreeItem* child = node; child != nullptr; child = child->GetNextSibling())
    child->parent_ = this;
}

void CTreeItem::Swap(CTreeItem* other) {
  if (other == nullptr || other == this) return;
  CTreeItem* myParent = parent_;
  CTreeItem* otherParent = other->parent_;
  // Recorded before anything moves, because the parent links are exchanged below. The nodes' own
  // first-child links are not touched, so each subtree travels with its node.
  const bool iWasFirst = myParent != nullptr && myParent->GetFirstChild() == this;
  const bool otherWasFirst =
    otherParent != nullptr && otherParent->GetFirstChild() == other;

  CListItem::Swap(other);
  parent_ = otherParent;
  other->parent_ = myParent;

  // Each node has taken the other's place, so whichever headed a chain is
  // replaced there by its partner.
  if (iWasFirst) myParent->CListOwner::SetFirstChild(other);
  if (otherWasFirst) otherParent->CListOwner::SetFirstChild(this);
}

CTreeItem* CTreeItem::GetRoot() {
  CTreeItem* node = this;
  // A node that is its own parent is taken as a root rather than looped on.
  while (node->parent_ != nullptr && node->parent_ != node) node = node->parent_;
  return node;
}

// In a tree where R has children A and B, and A has child A1, the order is R, A, A1, B. From A1
// the climb reaches A and finds B; from B it reaches R, which has no sibling, and the walk ends.
CTreeItem* CTreeItem::GetNextInTree() const {
  if (CTreeItem* child = GetFirstChild()) return child;
  if (CTreeItem* sibling = GetNextSibling()) return sibling;
  const CTreeItem* node = this;
  while (node->parent_ != nullptr && node->parent_ != node) {
    node = node->parent_;
    if (CTreeItem* sibling = node->GetNextSibling()) return sibling;
  }
  return nullptr;
}

CTreeItem* CTreeItem::Advance(int count, bool stopAtLast) {
  CTreeItem* node = this;
  for (int step = 0; step < count; ++step) {
    CTreeItem* next = node->GetNextInTree();
    // In the order R, A, A1, B, three steps from A run out at B, so the answer is B with
    // stopAtLast and null without.
    if (next == nullptr) return stopAtLast ? node : nullptr;
    node = next;
  }
  return node;
}

int32_t CTreeItem::GetTreeIndex() {
  int32_t index = 0;
  // Counts nodes from the root on every call, so the cost grows with the node's position.
  for (CTreeItem* node = GetRoot(); node != nullptr; node = node->GetNextInTree()) {
    if (node == this) return index;
    ++index;
  }
  return -1;
}
