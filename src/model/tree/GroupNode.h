// CGroupNode: a phrase of the parse tree (class id 2, kind as created,
// typically 100 to 153). It carries no word of its own: tests, changes and
// attribute reads go to its CNodeRefSet, which passes them to the primary
// referent, to every referent or to the group's own values.
//
// References between groups never close a loop: a node is not taken into a
// group's set when that group can be reached from the node through group
// references (it would then answer through itself without end, and the
// counted references would keep each other alive). The search is bounded
// (kMaxReferenceSearch groups); a node that leads to more groups than that
// is refused as well. Only a failed allocation of the group's own values
// sets a status (the reference set's, 3000).
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/tree/NodeRefSet.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/ParseNode.h"

// The most groups a loop check visits before it refuses the reference.
inline constexpr uint32_t kMaxReferenceSearch = 1024;

class CGroupNode final : public CParseNode {
 public:
  // The primary referent may be empty. REQUIRES: this group is new, so the
  // primary cannot lead back to it.
  CGroupNode(int32_t kind, const CObjectRef& primary) : refs_(primary), kind_(kind) {}

  const CNodeRefSet& GetRefSet() const { return refs_; }
  // Whether `node` leads back to this group through group references (or
  // leads to more groups than the search visits).
  bool WouldCloseLoop(const CObjectRef& node) const;

  uint8_t GetClassId() const override { return kClassIdGroup; }
  int32_t GetNodeType() const override { return kind_; }
  bool TestOp(const CObjectPath& path, const CReadingOp& op) const override;
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const override;
  bool Matches(const CObjectRef& other, int32_t first, int32_t second) const override;
  bool CompareSlotValues(const CObjectRef& other, int32_t first, int32_t second) const override;
  void ApplyTextOp(const CObjectPath& path, const CRefString& text, const CWordAnalyserRef& source,
                   const CWordAnalyserRef& target) override;
  void ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op) override;
  void ApplyCompoundOp2(const CObjectPath& path, const CReadingOp& op) override;
  void ApplyOp(const CObjectPath& path, const CReadingOp& op) override;
  void TestKindOp(const CObjectPath& path, const CReadingOp& op, int32_t value) override;
  void ChooseAlternative(const CObjectPath& path, const CWordAnalyserRef& analyser) override;
  // Place 0 becomes the node (a count of 0 becomes 1), unless that would
  // close a loop.
  void SetGroupLink(const CObjectRef& node) override;
  // A non-empty node is added (a ninth is ignored), unless that would close
  // a loop.
  void AddGroupRef(const CObjectRef& node) override;
  // Place 0 while the count is not 0, else empty.
  CObjectRef GetGroupRefs() const override;
  void RemoveGroupRef(const CObjectRef& node) override { refs_.Remove(node); }
  void GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t attribute) const override;
  void SetSlotValue(const CObjectPath& path, int32_t attribute, const CTaggedValue& value) override;
  void QueryValue(CTaggedValue& out, const CObjectPath& path, int32_t kind,
                  const CRefString& value) const override;
  // The kind's name, ", ref=", the set's text.
  CRefString Format() const override;
  void SetOnPath(const CObjectPath& path, const CRefString& text,
                 const CWordAnalyserRef& analyser) override;

 private:
  friend class CTreeArchive;
  void DropHeldNodes() override { refs_.DropAll(); }

  CNodeRefSet refs_;
  int32_t kind_;
  // The loop check that last visited this group (see WouldCloseLoop).
  mutable uint32_t visitMark_ = 0;
};

// A new group of the kind with the primary node in place 0 (count 1), held
// by the handle; empty when memory runs out.
CObjectRef MakeGroupNode(int32_t kind, const CObjectRef& primary);
