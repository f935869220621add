// The root of a parse tree and what it holds for the whole sentence: the
// node registry (CObjectRefArray), by whose 1-based positions auxiliary
// nodes and rules refer to nodes, and the rule language's 32 global
// variables (CGlobalVariableTable). Also the START/END marker node and the
// factories of both.
//
// The registry keeps every node it is given alive while the root lives; a
// node registered twice takes two positions. It grows geometrically, so
// registering in a loop stays linear. When it cannot grow, the nodes
// already registered stay, the array's status (and its sink's) becomes
// 3000, and AddTopNode answers 0: no position that a later node would
// receive.
//
// The root's Format is the dump of the whole tree, walked along the links
// without nesting.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/strings/RefString.h"
#include "model/grammar/TaggedValue.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/ParseNode.h"

// Where registry blocks are allocated, for the allocation seam.
inline constexpr CAllocationSite kTreeRegistryAllocations{"parse tree registry"};

// A growable array of node handles. Reads past the end answer a shared
// empty handle. Owns its block; copying is not offered.
class CObjectRefArray {
 public:
  CObjectRefArray() = default;
  CObjectRefArray(const CObjectRefArray&) = delete;
  CObjectRefArray& operator=(const CObjectRefArray&) = delete;
  ~CObjectRefArray() { Clear(); }

  // Releases every handle and frees the block; the status stays.
  void Clear();
  // A copy of the handle at the end; false (nothing stored, the items kept,
  // status 3000) when the block cannot grow.
  [[nodiscard]] bool Append(const CObjectRef& node);
  const CObjectRef& GetAt(uint32_t index) const;
  // A block of exactly n handles keeping the first ones that fit; count
  // and capacity n. False with status 3000 (nothing changed) on failure.
  [[nodiscard]] bool Resize(uint32_t n);
  // Room for at least n handles; false with status 3000 (the items kept)
  // on failure.
  [[nodiscard]] bool Reserve(uint32_t n);

  uint32_t GetCount() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }
  int32_t GetStatus() const { return status_; }
  void SetStatusSink(int32_t* sink) { sink_ = sink; }

 private:
  friend class CTreeArchive;

  bool Fail();
  // A block of `capacity` handles with the items moved into it.
  bool Regrow(uint32_t capacity);

  int32_t status_ = 0;
  CObjectRef* items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  int32_t* sink_ = nullptr;
};

// The 32 global variables of a sentence; all empty when built. A number of
// 32 or more reads the empty value and stores nothing.
class CGlobalVariableTable {
 public:
  static constexpr uint32_t kCount = 32;

  CTaggedValue Get(uint32_t n) const { return n < kCount ? values_[n] : CTaggedValue(); }
  void Set(uint32_t n, const CTaggedValue& value) {
    if (n < kCount) values_[n] = value;
  }
  int32_t GetStatus() const { return status_; }

 private:
  friend class CTreeArchive;

  int32_t status_ = 0;
  CTaggedValue values_[kCount];
};

// The root (class id 7, kind 55).
class CParseTree final : public CParseNode {
 public:
  CParseTree() = default;

  uint8_t GetClassId() const override { return kClassIdRoot; }
  int32_t GetNodeType() const override { return kNodeKindRoot; }
  // Appends the node (also one already registered) and answers its 1-based
  // position; 0 when the registry could not grow.
  int32_t AddTopNode(const CObjectRef& node) override;
  // Position n from 1; empty for 0 and past the count.
  CObjectRef GetTopNode(uint32_t n) const override;
  CTaggedValue GetGlobalVariable(uint32_t n) const override { return globals_.Get(n); }
  void SetGlobalVariable(uint32_t n, const CTaggedValue& value) override { globals_.Set(n, value); }
  // The dump of the tree: "Tree", then one line per node indented four
  // blanks per level, each level opened by "/" and closed by "\". A node
  // below the root found without a parent ends the dump with "error".
  CRefString Format() const override;

  const CObjectRefArray& GetRegistry() const { return registry_; }

 private:
  friend class CTreeArchive;
  void DropHeldNodes() override { registry_.Clear(); }

  CObjectRefArray registry_;
  CGlobalVariableTable globals_;
};

// START (flag non-zero, kind 53) and END (kind 54) markers; class id 8.
class CMarkerNode final : public CParseNode {
 public:
  explicit CMarkerNode(uint8_t start) : start_(start) {}

  uint8_t GetClassId() const override { return kClassIdMarker; }
  int32_t GetNodeType() const override { return start_ != 0 ? kNodeKindStart : kNodeKindEnd; }
  CRefString Format() const override { return CRefString(start_ != 0 ? "START" : "END"); }

 private:
  friend class CTreeArchive;

  uint8_t start_;
};

// New nodes held by the handle (count 1); empty when memory runs out.
CObjectRef MakeParseTree();
CObjectRef MakeMarkerNode(int32_t start);
