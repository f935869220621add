// CObjectRef: the counted reference through which everybody outside the
// node classes holds a parse-tree node. It does three things:
//   - keeps the node's reference count right, including the cycle that a
//     parent and its children form (a child's parent link counts for the
//     parent): when the only references left to a node are its children's
//     parent links, Release cuts the children loose and the node is freed;
//   - is the one place where the tree's links change (Unlink,
//     DetachFromTree, InsertAfter, InsertBefore, PrependChild, AppendChild),
//     so that each node's internal count stays equal to its number of
//     children;
//   - gives every node operation a safe form that answers a fixed default
//     (false, 0, an empty value, an empty reference) when the reference is
//     empty, and resolves the tree part of an object path from a node.
//
// A value: copying costs one count increment and never allocates. Like a
// pointer, a const reference still reaches a changeable node, so the node
// operations and tree edits are const members. The key word travels with
// the reference on copy and assignment and is read by nobody here.
//
// The operations that answer a CTaggedValue, CTransWord or CTransInfoHandle
// are declared with those types incomplete; callers include their headers
// (model/tree/ParseNode.h brings all of them).
//
// Nothing fails with a status: empty references and failed path steps give
// the defaults. A tree path whose status is not 0 (refused as too long, or
// short of memory) reaches no node, and GetPathTo answers such a refused path, with no steps and
// status 3050, when the route from one node to another does not fit in a
// path. Edits that would make a node its own ancestor, or a tree deeper than
// kMaxTreeDepth, are ignored.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/rules/RuleLanguageNumbers.h"

struct CObjectPath;
class CParseNode;
class CReadingOp;
class CTaggedValue;
class CTransInfoHandle;
class CTransWord;
class CTreePath;
class CWordAnalyserRef;

// The deepest a tree may be: the number of parent steps from its deepest
// node to its top. Sentences stay below 100 levels; the limit keeps freeing
// (which nests once per level) and every walk to the top bounded. An edit
// that would pass it is refused like one that would make a cycle.
inline constexpr int32_t kMaxTreeDepth = 1000;

// The two counts every parse node carries. They live in this small base so
// that a reference can be copied and released inline; only CParseNode
// derives from it, so every counted object is a parse node.
class CCountedObject {
 public:
  virtual ~CCountedObject() = default;
  CCountedObject(const CCountedObject&) = delete;
  CCountedObject& operator=(const CCountedObject&) = delete;

  // The number of references that point to the object, its own children's
  // parent links included.
  int32_t GetRefCount() const { return refCount_; }
  // The number of the object's children (each holds a parent link to it).
  int32_t GetInternalRefCount() const { return internalCount_; }

 private:
  friend class CObjectRef;
  friend class CParseNode;
  friend class CTreeArchive;
  CCountedObject() = default;

  int32_t refCount_ = 0;
  int32_t internalCount_ = 0;
};

class CObjectRef {
 public:
  // Life of a reference.
  CObjectRef() = default;
  // Refers to the node (count + 1) with key 0; empty for a null node. The
  // node factories wrap each new node this way.
  explicit CObjectRef(CParseNode* node);
  CObjectRef(const CObjectRef& other) : key_(other.key_), object_(other.object_) {
    if (object_ != nullptr) ++object_->refCount_;
  }
  // Hands the count over; the other reference is left empty.
  CObjectRef(CObjectRef&& other) noexcept : key_(other.key_), object_(other.object_) {
    other.object_ = nullptr;
  }
  CObjectRef& operator=(const CObjectRef& other) {
    Assign(other);
    return *this;
  }
  CObjectRef& operator=(CObjectRef&& other) noexcept {
    if (this != &other) {
      CCountedObject* old = object_;
      key_ = other.key_;
      object_ = other.object_;
      other.object_ = nullptr;
      Drop(old);
    }
    return *this;
  }
  ~CObjectRef() { Release(); }

  // Nothing when both refer to the same object; otherwise takes the other's
  // object (count + 1) and key, then lets go of its own.
  void Assign(const CObjectRef& other);
  // Refers to the node (count + 1), letting go of the old object; the key
  // stays. A null node empties the reference.
  void Attach(CParseNode* node);
  // Count - 1; the object is freed at 0, and its children are cut loose
  // when only their parent links are left. The reference becomes empty; the
  // key stays.
  void Release() {
    CCountedObject* object = object_;
    object_ = nullptr;
    Drop(object);
  }

  int32_t GetKey() const { return key_; }
  void SetKey(int32_t key) { key_ = key; }
  bool IsEmpty() const { return object_ == nullptr; }
  // The node itself, null when empty. The reference keeps it alive; do not
  // keep the pointer beyond the reference.
  CParseNode* GetObject() const;
  // The same object (keys are not compared; two empty references are the
  // same).
  bool IsSame(const CObjectRef& other) const { return object_ == other.object_; }
  // The object's number of children; 0 when empty.
  int32_t GetInternalRefCount() const { return object_ != nullptr ? object_->internalCount_ : 0; }
  // The number of references to the object; 0 when empty.
  int32_t GetRefCount() const { return object_ != nullptr ? object_->refCount_ : 0; }

  // Navigation; each answers a new reference, empty when there is none.
  CObjectRef GetParent() const;
  CObjectRef GetPreviousSibling() const;
  CObjectRef GetNextSibling() const;
  CObjectRef GetFirstChild() const;
  CObjectRef GetLastChild() const;
  // The n-th child counted from 1 (0 also gives the first); empty when
  // there are fewer.
  CObjectRef GetChild(uint32_t n) const;
  // This reference becomes the other node's next sibling (empty when the
  // other is empty or has none).
  void SetToNextSiblingOf(const CObjectRef& other);
  // The top of the node's tree (the node itself when it has no parent).
  CObjectRef GetRoot() const;
  // Position among the parent's children counted from 1; 0 without a
  // parent or when the parent's chain does not hold the node.
  int32_t GetChildIndex() const;
  // The child positions from the top of the tree down to the node, joined
  // with '.' ("2.3"); empty for a node without a parent and when empty.
  CRefString FormatTreeAddress() const;
  // The number of parent steps from the node to the top; 0 when empty.
  static int32_t CountAncestors(const CObjectRef& node);

  // Tree edits. Each does nothing when this reference or the node given is
  // empty, nothing when the node given is this node or one of its ancestors
  // (the tree would become a cycle), and nothing when the node's subtree
  // would then reach deeper than kMaxTreeDepth.
  // Takes the node out of its parent's chain; its own children stay.
  void Unlink() const;
  // Unlink, then every former ancestor, lowest first, is told through
  // SetRelatedNode to drop what it holds of the node.
  void DetachFromTree() const;
  // The node is detached from wherever it is, then linked in as this node's
  // next (previous) sibling when this node has a parent.
  void InsertAfter(const CObjectRef& node) const;
  void InsertBefore(const CObjectRef& node) const;
  // The node becomes this node's first (last) child.
  void PrependChild(const CObjectRef& node) const;
  void AppendChild(const CObjectRef& node) const;

  // Paths. ResolvePath answers the node the steps lead to from this one,
  // empty when a step fails or the path has a status (refused as too long,
  // or short of memory while it was built). GetPathTo answers the
  // route from this node up to the common ancestor and down by child
  // numbers; the empty path when the nodes are the same or either is empty;
  // a refused path (no steps, status 3050) when the route needs more steps
  // than a path holds or a child number above 255.
  CObjectRef ResolvePath(const CTreePath& path) const;
  CTreePath GetPathTo(const CObjectRef& node) const;

  // Node operations, each answering the default given when empty.
  uint8_t GetClassId() const;           // 0
  int32_t GetNodeType() const;          // 0
  int32_t GetPunctuationType() const;   // 0
  CRefString GetText() const;           // empty
  CObjectRef GetLinkedNode() const;     // empty
  bool Matches(const CObjectRef& node, int32_t first, int32_t second) const;  // false
  bool TestNode(const CObjectRef& node, const CWordAnalyserRef& analyser) const;  // false
  void ApplyTextOp(const CObjectPath& path, const CRefString& text, const CWordAnalyserRef& source,
                   const CWordAnalyserRef& target) const;
  void SetGroupLink(const CObjectRef& node) const;
  void AddGroupRef(const CObjectRef& node) const;
  CObjectRef GetGroupRefs() const;      // empty
  void RemoveGroupRef(const CObjectRef& node) const;
  // Told to every former ancestor of a node taken out of the tree: a group
  // removes the node from its references (RemoveGroupRef).
  void SetRelatedNode(const CObjectRef& node) const { RemoveGroupRef(node); }
  CRefString GetFirstLiveValue() const;  // empty
  CRefString Format() const;             // empty
  int32_t AddTopNode(const CObjectRef& node) const;  // 0
  CObjectRef GetTopNode(uint32_t n) const;            // empty
  CTaggedValue GetGlobalVariable(uint32_t n) const;   // the all-zero value
  void SetGlobalVariable(uint32_t n, const CTaggedValue& value) const;
  void ApplyElementOp(int32_t first, int32_t second) const;
  void SetOnPath(const CObjectPath& path, const CRefString& text,
                 const CWordAnalyserRef& analyser) const;
  void ExpandAll() const;
  CTransWord GetTransWord() const;  // an empty word
  CRefString ToTextForm() const;    // empty
  void FromTextForm(const CRefString& text) const;

  // Operations at a path: the path's tree part is resolved from this node,
  // then the node reached is called with a copy of the path whose tree path
  // is empty. The default when no node is reached.
  bool TestOpAt(const CObjectPath& path, const CReadingOp& op) const;    // false
  bool TestOpExAt(const CObjectPath& path, const CReadingOp& op) const;  // false
  CTaggedValue GetSlotValueAt(const CObjectPath& path, int32_t slot) const;  // empty
  void SetSlotValueAt(const CObjectPath& path, int32_t slot, const CTaggedValue& value) const;
  CTaggedValue QueryValueAt(const CObjectPath& path, int32_t kind,
                            const CRefString& value) const;  // empty
  CTransInfoHandle GetInfoHandleAt(const CObjectPath& path) const;  // empty handle
  void ApplyCompoundOpAt(const CObjectPath& path, const CReadingOp& op) const;
  void ApplyCompoundOp2At(const CObjectPath& path, const CReadingOp& op) const;
  void ApplyOpAt(const CObjectPath& path, const CReadingOp& op) const;
  void TestKindOpAt(const CObjectPath& path, const CReadingOp& op, int32_t value) const;
  void ChooseAlternativeAt(const CObjectPath& path, const CWordAnalyserRef& analyser) const;

  // Attribute id 66: true when both nodes hold `True` in one and the same
  // of the slots 34 to 39 (person and number agree); any other value: the
  // node's own CompareSlotValues. False when empty.
  bool CompareSlotValues(const CObjectRef& node, int32_t first, int32_t second) const;
  // Appends the text of slot 0 of the node the path addresses to the text,
  // then calls ApplyTextOp on this node with the path and the combined text.
  void ApplyTextOpWithSlotValue(const CObjectPath& path, const CRefString& text,
                                const CWordAnalyserRef& source,
                                const CWordAnalyserRef& target) const;

 private:
  // Gives up one count of the object (null: nothing). The reference that
  // held it must already have let go, since freeing may run arbitrary
  // destructors.
  static void Drop(CCountedObject* object) {
    if (object == nullptr) return;
    if (--object->refCount_ > object->internalCount_) return;
    ReleaseSlow(object);
  }
  // Drop after the count fell to the internal count or below.
  static void ReleaseSlow(CCountedObject* object);
  // Frees a node whose only references are its children's parent links.
  static void CutChildren(CParseNode* node);
  // True when `node` may come under the node `parent`: it is neither
  // `parent` nor one of its ancestors, and its subtree stays within
  // kMaxTreeDepth there.
  static bool CanPlaceUnder(const CObjectRef& parent, const CObjectRef& node);
  // The nodes from `node` up to the top of its tree, counted (which makes
  // the node's depth bound exact).
  static int32_t CountLevels(CParseNode* node);
  // The depth bounds of the node's subtree, the node at `depth`.
  static void SetDepthBounds(CParseNode* node, int32_t depth);
  // Links `node` (which has no parent) as the only child of this node, or
  // as the sibling after (before) `sibling` under `parent`; the checks are
  // done.
  void LinkOnlyChild(const CObjectRef& node) const;
  static void LinkAfter(const CObjectRef& parent, const CObjectRef& sibling,
                        const CObjectRef& node);
  static void LinkBefore(const CObjectRef& parent, const CObjectRef& sibling,
                         const CObjectRef& node);

  int32_t key_ = 0;
  CCountedObject* object_ = nullptr;
};
