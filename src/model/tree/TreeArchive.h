// CTreeArchive: parse trees on the byte stream of a CParseArchive. Every
// node is written once: a node reference is the handle's tag and an
// identity, and the first time an identity is met the node's class id and
// record follow in place. The records, all numbers little-endian:
//   base part   status; child-link count; references to the parent, the
//               next sibling, the previous sibling and the first child
//   0 base      the base part
//   1 word      base part; the word (model/elements/TransWordArchive.h)
//   2 group     base part; reference set (status; count n <= 8; n
//               references; source table; source mask; target table;
//               target mask); kind
//   3 punct     base part; text; source table; target table
//   4 string    the same
//   5 aux       base part; registry position; auxiliary kind
//   6 number    base part; text; source table; target table; agreement,
//               person and main vectors (bit sets); language
//   7 root      base part; registry (count; status; references); globals
//               (status; 32 tagged values)
//   8 marker    base part; start flag byte
//
// Records nest as the links are met (a node's parent, siblings and
// children follow inside its record), so a tree of n nodes nests n deep in
// the byte order. Reading and writing follow that order with a work stack
// of their own, never by nested calls, so no tree is too long to read.
//
// One archive is one stored collection of trees: the map from identities
// to nodes is kept across calls, and holds a counted handle on each node
// until the archive goes, so an identity never comes to mean another node.
// The identities written are the order in which nodes were first written,
// from 1.
//
// Reading trusts nothing. After each outermost read, the nodes it built
// must form trees: parent, first-child and sibling links agree, every
// child's parent holds it in its chain exactly once, the stored child-link
// count is the chain's length, no cycle, no deeper than kMaxTreeDepth;
// group references close no loop and run no deeper than
// kMaxReferenceSearch; and the counted references besides the tree's own
// links (a group's referents, a root's registry) close no cycle with the
// links down the tree: a root that registers itself, or a group that
// refers to its root or another ancestor, would keep every node on the
// cycle alive for good. Class ids outside 0 to 8, a reference set of more
// than eight places and everything the value readers refuse are damage
// too. A damaged read hands out nothing: every link and held handle of the
// nodes it built is cut, so they are all freed with the archive, and the
// archive's status stays kArchiveStatusDamaged (3000 when memory ran out).
#pragma once

#include <cstdint>

#include "model/elements/ParseArchive.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/ParseTree.h"

class CParseNode;

class CTreeArchive {
 public:
  // Works on the stream, which must outlive it.
  explicit CTreeArchive(CParseArchive& stream) : stream_(stream) {}
  CTreeArchive(const CTreeArchive&) = delete;
  CTreeArchive& operator=(const CTreeArchive&) = delete;
  ~CTreeArchive();

  CParseArchive& GetStream() { return stream_; }
  int32_t GetStatus() const { return stream_.GetStatus(); }
  bool IsOk() const { return stream_.IsOk(); }
  // The number of nodes written or read so far.
  uint32_t GetNodeCount() const { return held_.GetCount(); }

  // The handle's tag and identity, and the node's record when this archive
  // has not written it yet (with everything it links to).
  bool WriteRef(const CObjectRef& handle);
  // The tag into the handle and the node of the identity (empty for 0),
  // read with everything it links to when the identity is new. False, with
  // the handle emptied, when the archive is damaged.
  [[nodiscard]] bool ReadRef(CObjectRef& handle);

  // The record of one node, base part first (CParseNode::Store and Load).
  // REQUIRES for LoadNode: the node is new and empty, of the class whose
  // record follows.
  bool StoreNode(const CParseNode& node);
  [[nodiscard]] bool LoadNode(CParseNode& node);

 private:
  // One node whose record is being read or written, and how far.
  struct SFrame {
    CParseNode* node;
    uint8_t classId;
    uint32_t step;
    uint32_t index;
  };
  class CFrameStack;
  class CKeyIndex;
  class CIdentityIndex;

  // Runs the work stack until the frames above `floor` are done.
  bool RunWrites(CFrameStack& stack, uint32_t floor);
  bool RunReads(CFrameStack& stack, uint32_t floor);
  // Writes fields of the frame's record up to its next node reference;
  // answers that reference in `next` (null when the record is done).
  bool WriteFields(SFrame& frame, const CObjectRef*& next);
  bool ReadFields(SFrame& frame, CObjectRef*& next);
  // The sibling or child link that a link step after the parent names
  // (kStepNext, kStepPrevious, kStepFirstChild), in archive order.
  static CObjectRef* LinkOfStep(CParseNode* node, uint32_t step);
  // One reference; a new node's frame is pushed.
  bool WriteOneRef(const CObjectRef& handle, CFrameStack& stack);
  bool ReadOneRef(CObjectRef& handle, CFrameStack& stack);
  // A new empty node of the class, held by the map; null on damage or
  // exhaustion (the status set).
  CParseNode* Build(uint8_t classId, uint32_t identity);
  // The checks after an outermost read of the nodes held from `first` on;
  // false (status set) when they fail. CheckRead runs the others and, when
  // they pass, gives every node read its depth bound.
  bool CheckRead(uint32_t first);
  // The node's index among the nodes of the read being checked; false for
  // a node of an earlier read.
  static bool IndexInRead(const CParseNode* node, uint32_t& index);
  // Calls visit(node, level) over the tree under `top` in pre-order, until
  // visit answers false (then false).
  template <typename Visit>
  static bool VisitTree(CParseNode* top, Visit visit);
  bool CheckTrees(uint32_t first);
  bool CheckReferences(uint32_t first);
  // No cycle of the links that keep nodes alive (children, a group's
  // referents, a root's registry): the counts of its nodes would never
  // reach the point where a tree is cut, and none of them would be freed.
  bool CheckHolding(uint32_t first);
  // Cuts every link and held handle of the nodes held from `first` on.
  void Discard(uint32_t first);
  bool Fail(int32_t status);

  CParseArchive& stream_;
  // Written or read nodes in order; the maps give their index.
  CObjectRefArray held_;
  CKeyIndex* byNode_ = nullptr;      // node address -> index (writing)
  CIdentityIndex* byIdentity_ = nullptr;  // stored identity -> index (reading)
  CFrameStack* stack_ = nullptr;
};
