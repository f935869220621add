// CParseNode: the base of every parse-tree node. It carries what the
// counted references rely on (the reference count, the internal count and
// the four links: parent, previous sibling, next sibling, first child) and
// the node operations that CObjectRef forwards. The node kinds (word,
// group, root and the others) derive from it and override the operations
// they answer; the base answers false, 0 or an empty value, or does
// nothing.
//
// Nodes own resources through their links and are never copied. They live
// on the heap, are held only through CObjectRef, and are freed by the last
// reference (a node's parent link to its own parent does not keep it
// alive, but its children's parent links do until CObjectRef cuts them).
// Only CObjectRef changes the links, so the internal count always equals
// the number of children. Nothing here sets a status.
#pragma once

#include <cstdint>

#include "base/RefString.h"
#include "model/grammar/TaggedValue.h"
#include "model/elements/TransWord.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ObjectRef.h"

class CObjectPath;
class CReadingOp;

// Node kinds, as GetNodeType answers them.
enum : int32_t {
  kNodeKindNone = 0,      // the base node
  kNodeKindWord = 50,     // `WordNode`
  kNodeKindPunct = 52,    // `PunctNode`
  kNodeKindStart = 53,    // `Start`
  kNodeKindEnd = 54,      // `End`
  kNodeKindRoot = 55,     // the root of a parse tree
  kNodeKindString = 56,   // `StringNode`
  kNodeKindAux = 57,      // `AuxNode`
  kNodeKindGroup = 100,   // the group kinds are 100 and up
};

class CParseNode : public CCountedObject {
 public:
  CParseNode() = default;
  // Releases the node's own links.
  ~CParseNode() override;
  CParseNode(const CParseNode&) = delete;
  CParseNode& operator=(const CParseNode&) = delete;

  // Links: a copy of the link, empty when there is none.
  CObjectRef GetParent() const { return parent_; }
  CObjectRef GetPreviousSibling() const { return previous_; }
  CObjectRef GetNextSibling() const { return next_; }
  CObjectRef GetFirstChild() const { return firstChild_; }
  // The n-th child counted from 1 along the sibling chain; empty for 0 and
  // when there are fewer children.
  CObjectRef GetChild(uint32_t n) const;
  // The end of the sibling chain that starts at the first child.
  CObjectRef GetLastChild() const;

  // Node operations, in their table order.
  // The node kind (kNodeKind...); base 0.
  virtual int32_t GetNodeType() const;
  // The punctuation type of a punctuation node; base 0.
  virtual int32_t GetPunctuationType() const;
  // The node's text; base empty.
  virtual CRefString GetText() const;
  // A word node tests the addressed alternatives of its word (every one
  // must pass, or some one); base false.
  virtual bool TestOp(const CObjectPath& path, const CReadingOp& op) const;
  virtual bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const;
  // A word node tests a live alternative against another word node; a group
  // node tests its reference set; base false.
  virtual bool Matches(const CObjectRef& node, int32_t a, int32_t b) const;
  // The node comparison for every attribute id but 66; base false.
  virtual bool CompareNodeSlot(const CObjectRef& node, int32_t attribute, int32_t value) const;
  // Base false.
  virtual bool TestNode(int32_t a, int32_t b) const;
  // Base nothing.
  virtual void ApplyTextOp(const CObjectPath& path, const CRefString& text, int32_t i, int32_t j);
  // A word node applies its word's operation of the same name to the
  // addressed alternatives; base nothing.
  virtual void KeepPassing(const CObjectPath& path, int32_t op);
  virtual void DropPassing(const CObjectPath& path, int32_t op);
  virtual void ApplyOp(const CObjectPath& path, int32_t op);
  virtual void ChooseAlternative(const CObjectPath& path, int32_t analyser);
  virtual void RaiseScore(const CObjectPath& path, int32_t op, int32_t score);
  // A group node stores a linked node and marks it set, or adds a node to
  // its reference set; base nothing.
  virtual void SetGroupLink(int32_t link);
  virtual void AddGroupRef(int32_t ref);
  // The node a group node's reference leads to; base empty.
  virtual CObjectRef GetGroupRefs() const;
  // Told to every former ancestor of a node taken out of the tree: drop
  // what is held of it. Base nothing.
  virtual void SetRelatedNode(const CObjectRef& node);
  // Slot `slot` of the addressed side (the path's tree part is already
  // resolved); base: `out` becomes the empty value, or nothing is stored.
  virtual void GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t slot) const;
  virtual void SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value);
  virtual void QueryValue(CTaggedValue& out, const CObjectPath& path, int32_t a, int32_t b) const;
  // Base empty.
  virtual CObjectRef GetLinkedNode() const;
  // The root's list of top nodes: AddTopNode answers the new count,
  // GetTopNode counts from 1. Base 0 or empty.
  virtual int32_t AddTopNode(const CObjectRef& node);
  virtual CObjectRef GetTopNode(int32_t n) const;
  // The root's 32 global variables (an index outside 0 to 31 reads empty and
  // is not stored). Base empty or nothing.
  virtual CTaggedValue GetGlobalVariable(int32_t n) const;
  virtual void SetGlobalVariable(int32_t n, const CTaggedValue& value);
  // The side of the addressed alternative of a word node; base empty.
  virtual CTransInfoHandle GetInfoHandle(const CObjectPath& path) const;
  // A word node's compound prefix; base empty.
  virtual CRefString GetCompoundPrefix() const;
  // A text description (the root prints the whole tree); base empty.
  virtual CRefString Format() const;
  // A word node passes it to its alternatives; base nothing.
  virtual void ApplyElementOp(int32_t a, int32_t b);
  // A copy of a word node's word; base an empty word.
  virtual CTransWord GetTransWord() const;

 private:
  friend class CObjectRef;

  CObjectRef parent_;
  CObjectRef previous_;
  CObjectRef next_;
  CObjectRef firstChild_;
};
