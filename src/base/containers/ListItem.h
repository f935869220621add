// Intrusive lists and ordered trees.
//
// CListItem is an element of a doubly linked list: there is no list object,
// a list is the chain of elements reachable through the links, and an element
// with both links null is alone. Deleting an element unlinks it.
// CListOwner owns a chain of children and deletes every one of them with
// itself. CTreeItem adds a parent link: siblings are the list chain and the
// parent's first-child link points at the first sibling, which every tree
// operation here keeps right. All three own their links and delete copying.
// Nothing here allocates, so nothing here can fail.
#pragma once

#include <cstdint>

class CListItem {
 public:
  CListItem();
  virtual ~CListItem();

  CListItem(const CListItem&) = delete;
  CListItem& operator=(const CListItem&) = delete;

  // Every class of the family answers true; derived classes may refine it.
  virtual bool IsAlive();
  // Joins the previous and next elements and clears this element's links.
  virtual void Unlink();

  CListItem* GetNext() const { return next_; }
  CListItem* GetPrevious() const { return previous_; }

  // Both link newElement behind the last element of this element's chain.
  // REQUIRES: newElement is alone (not on any list).
  void AppendToList(CListItem* newElement);
  void Append(CListItem* newElement);

  // Exchanges the places of two elements, adjacent in either order or apart;
  // the neighbours' links are repaired. Swapping with itself or null does
  // nothing.
  void Swap(CListItem* other);

 private:
  friend void ListInsertAfter(CListItem* element, CListItem* newElement);
  friend void ListInsertBefore(CListItem* element, CListItem* newElement);

  CListItem* next_;
  CListItem* previous_;
};

// Link newElement directly behind / in front of element; nothing when either
// is null or both are the same element.
// REQUIRES: newElement is alone (not on any list).
void ListInsertAfter(CListItem* element, CListItem* newElement);
void ListInsertBefore(CListItem* element, CListItem* newElement);
// The last element of the chain that element belongs to (null for null).
CListItem* ListLast(CListItem* element);

// An element that owns a chain of children and deletes them with itself.
class CListOwner : public CListItem {
 public:
  CListOwner();
  ~CListOwner() override;

  bool IsAlive() override;

  CListItem* GetFirstChild() const { return firstChild_; }
  // Makes the chain starting at child the owned children (null: none).
  // REQUIRES: the former children, if any, have been taken by the caller.
  void SetFirstChild(CListItem* child) { firstChild_ = child; }

 protected:
  // Deletes every child, following the next links from the first child.
  void DeleteChildren();

 private:
  CListItem* firstChild_;
};

// A node of an ordered tree. Its children are tree items too.
class CTreeItem : public CListOwner {
 public:
  CTreeItem();
  // Detaches the node from its parent, deletes its children, unlinks it.
  ~CTreeItem() override;

  bool IsAlive() override;
  // Leaves the sibling chain and the parent, repairing the parent's
  // first-child link when this node was the first child.
  void Unlink() override;

  CTreeItem* GetParent() const { return parent_; }
  CTreeItem* GetFirstChild() const;
  CTreeItem* GetNextSibling() const;
  CTreeItem* GetPreviousSibling() const;

  // REQUIRES for the four below: node is alone (no siblings, no parent).
  // Links node in front of this one with the same parent; when this node
  // was the parent's first child, node becomes it.
  void InsertBefore(CTreeItem* node);
  // Links node behind this one with the same parent.
  void InsertAfter(CTreeItem* node);
  // Appends node at the end of this node's sibling chain, same parent.
  void AppendSibling(CTreeItem* node);
  // Makes the chain starting at node this node's children (null: none).
  // REQUIRES: the former children, if any, have been taken by the caller.
  void SetFirstChild(CTreeItem* node);

  // Exchanges the places of two nodes; each parent's first-child link
  // ends on the node that now comes first. Parents are exchanged too, so
  // nodes of different parents may be swapped.
  void Swap(CTreeItem* other);

  // The topmost ancestor (this node when it has no parent).
  CTreeItem* GetRoot();
  // Depth-first successor: first child, else next sibling, else the next
  // sibling of the nearest ancestor that has one; null at the end.
  CTreeItem* GetNextInTree() const;
  // Steps count times through GetNextInTree (0 or less: this node). When the
  // tree ends first: the last node reached if stopAtLast, else null.
  CTreeItem* Advance(int count, bool stopAtLast);
  // Depth-first position counted from the root (root = 0); -1 when the node
  // cannot be reached from its root.
  int32_t GetTreeIndex();

 private:
  // Moves the parent's first-child link off this node onto its successor.
  void DetachFromParentHead();

  CTreeItem* parent_;
};
