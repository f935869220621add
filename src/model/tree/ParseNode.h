// CParseNode: the base of every parse-tree node. It carries what the
// counted references rely on (the reference count, the child-link count and
// the four links: parent, previous sibling, next sibling, first child), the
// status the archive keeps, and the 39 node operations that CObjectRef
// forwards. The node kinds (word, group, punctuation, string, auxiliary,
// number, root, marker) derive from it and override the operations they
// answer; the base answers false, 0 or an empty value, or does nothing.
//
// Nodes own resources through their links and are never copied. They live
// on the heap, are held only through CObjectRef, and are freed by the last
// reference (children's parent links keep a node alive until CObjectRef
// cuts them). Only CObjectRef changes the links, so the child-link count
// always equals the number of children, and no tree is ever deeper than
// kMaxTreeDepth. Nothing here sets a status.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/strings/RefString.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ObjectRef.h"

struct CObjectPath;
class CReadingOp;
class CTreeArchive;

// Class ids, the byte the tree archive writes before a node's record.
enum : uint8_t {
  kClassIdBase = 0,
  kClassIdWord = 1,
  kClassIdGroup = 2,
  kClassIdPunct = 3,
  kClassIdString = 4,
  kClassIdAux = 5,
  kClassIdNumber = 6,
  kClassIdRoot = 7,
  kClassIdMarker = 8,
  kClassIdCount = 9,
};

// Where the node factories allocate, for the allocation seam.
inline constexpr CAllocationSite kTreeNodeAllocations{"parse tree nodes"};

class CParseNode : public CCountedObject {
 public:
  CParseNode() = default;
  // Releases the node's links; children are detached one at a time, so a
  // long sibling chain is freed without nesting.
  ~CParseNode() override;
  CParseNode(const CParseNode&) = delete;
  CParseNode& operator=(const CParseNode&) = delete;

  int32_t GetStatus() const { return status_; }

  // Links: a copy of the link, empty when there is none.
  CObjectRef GetParent() const { return parent_; }
  CObjectRef GetPreviousSibling() const { return previous_; }
  CObjectRef GetNextSibling() const { return next_; }
  CObjectRef GetFirstChild() const { return firstChild_; }
  // 0 and 1 give the first child, n > 1 follows n - 1 sibling links; empty
  // when there are fewer children.
  CObjectRef GetChild(uint32_t n) const;
  // The end of the sibling chain that starts at the first child.
  CObjectRef GetLastChild() const;

  // --- Node operations, in their table order ---
  // The node's record in a tree archive (model/tree/TreeArchive.h); false
  // when the archive is damaged or short of memory.
  virtual bool Load(CTreeArchive& archive);
  virtual bool Store(CTreeArchive& archive) const;
  virtual uint8_t GetClassId() const;
  virtual int32_t GetNodeType() const;
  virtual int32_t GetPunctuationType() const;
  virtual CRefString GetText() const;
  // Reading tests on the value the (resolved) path names.
  virtual bool TestOp(const CObjectPath& path, const CReadingOp& op) const;
  virtual bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const;
  // Comparisons with another node.
  virtual bool Matches(const CObjectRef& other, int32_t first, int32_t second) const;
  virtual bool CompareSlotValues(const CObjectRef& other, int32_t first, int32_t second) const;
  // The joined-verb test of a word node.
  virtual bool TestNode(const CObjectRef& other, const CWordAnalyserRef& analyser) const;
  // Replaces (source side) or retexts (target side) the word.
  virtual void ApplyTextOp(const CObjectPath& path, const CRefString& text,
                           const CWordAnalyserRef& source, const CWordAnalyserRef& target);
  // Narrowing and changes of the addressed alternatives: keep those that
  // pass, drop those that pass, apply the op, raise the score of those that
  // pass, pick one.
  virtual void ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op);
  virtual void ApplyCompoundOp2(const CObjectPath& path, const CReadingOp& op);
  virtual void ApplyOp(const CObjectPath& path, const CReadingOp& op);
  virtual void TestKindOp(const CObjectPath& path, const CReadingOp& op, int32_t value);
  virtual void ChooseAlternative(const CObjectPath& path, const CWordAnalyserRef& analyser);
  // A group's references: the primary (place 0), further referents, the
  // primary again, and removal of a node from every place.
  virtual void SetGroupLink(const CObjectRef& node);
  virtual void AddGroupRef(const CObjectRef& node);
  virtual CObjectRef GetGroupRefs() const;
  virtual void RemoveGroupRef(const CObjectRef& node);
  // Attribute values 0 to 66 of the addressed side; any other number reads
  // the empty value and stores nothing.
  virtual void GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t attribute) const;
  virtual void SetSlotValue(const CObjectPath& path, int32_t attribute, const CTaggedValue& value);
  // A feature value of the addressed reading: part of speech and name.
  virtual void QueryValue(CTaggedValue& out, const CObjectPath& path, int32_t kind,
                          const CRefString& value) const;
  // The node an auxiliary node belongs to.
  virtual CObjectRef GetLinkedNode() const;
  // The root's registry (positions from 1) and its 32 global variables.
  virtual int32_t AddTopNode(const CObjectRef& node);
  virtual CObjectRef GetTopNode(uint32_t n) const;
  virtual CTaggedValue GetGlobalVariable(uint32_t n) const;
  virtual void SetGlobalVariable(uint32_t n, const CTaggedValue& value);
  virtual CTransInfoHandle GetInfoHandle(const CObjectPath& path) const;
  // The text a compound alternative puts ahead of its head word.
  virtual CRefString GetFirstLiveValue() const;
  virtual CRefString Format() const;
  virtual void ExpandAll();
  // Base: passed on to every child in order, so it reaches the word nodes
  // below that have no other word node between.
  virtual void ApplyElementOp(int32_t first, int32_t second);
  virtual void SetOnPath(const CObjectPath& path, const CRefString& text,
                         const CWordAnalyserRef& analyser);
  virtual CTransWord GetTransWord() const;
  // Counted fields: the kind in decimal, then what the kind adds.
  virtual CRefString ToTextForm() const;
  virtual void FromTextForm(const CRefString& text);

 protected:
  // Lets go of every node handle the kind keeps beside the links (group
  // references, the root's registry). The archive calls it on the nodes of
  // a damaged read so that crafted cycles of handles cannot leak.
  virtual void DropHeldNodes();

 private:
  friend class CObjectRef;
  friend class CTreeArchive;

  int32_t status_ = 0;
  // Never fewer than the node's parent steps to the top of its tree: set
  // exactly when the node is linked in (or read), and only ever too large
  // after a tree above it was cut loose. The depth check of a tree edit
  // trusts it while it leaves room and counts the steps when it does not.
  int32_t depthBound_ = 0;
  CObjectRef parent_;
  CObjectRef previous_;
  CObjectRef next_;
  CObjectRef firstChild_;
};
