// Small parse-node classes for tests of the counted references: a word node
// with 67 slots that records the operations it receives, a group node whose
// group reference can be pointed anywhere (cycles included), and a root
// with top nodes and 32 global variables. Every fake counts its
// constructions and destructions, so a test can check that dropping a tree
// frees each node exactly once.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/strings/RefString.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/reading/ReadingHandles.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/ParseNode.h"

struct SFakeNodeCounts {
  int made = 0;
  int destroyed = 0;
  int Alive() const { return made - destroyed; }
};

inline SFakeNodeCounts gFakeNodeCounts;

// A node of any kind with a name; answers its kind and name and nothing else.
class CFakeNode : public CParseNode {
 public:
  explicit CFakeNode(int32_t kind, const char* name = "") : kind_(kind), name_(name) {
    ++gFakeNodeCounts.made;
  }
  ~CFakeNode() override { ++gFakeNodeCounts.destroyed; }

  int32_t GetNodeType() const override { return kind_; }
  CRefString GetText() const override { return CRefString(name_.c_str()); }

  const std::string& Name() const { return name_; }

 private:
  int32_t kind_;
  std::string name_;
};

// A word node (kind 50). It keeps 67 slots and a word, and writes every
// operation it receives into Calls() as "Operation(path text,args...)"; the
// path text shows which part of the object path reached the node.
class CFakeWordNode : public CFakeNode {
 public:
  explicit CFakeWordNode(const char* name = "") : CFakeNode(kNodeKindWord, name) {}

  std::vector<std::string>& Calls() { return calls_; }
  // REQUIRES: 0 <= slot < 67.
  void SetSlot(int32_t slot, const CTaggedValue& value) { slots_[slot] = value; }
  const CTaggedValue& Slot(int32_t slot) const { return slots_[slot]; }
  CTransWord& Word() { return word_; }
  CTransInfoHandle& Reading() { return reading_; }
  void SetCompoundPrefix(const char* prefix) { prefix_ = prefix; }
  void SetPunctuationType(int32_t type) { punctuation_ = type; }
  void SetLinkedNode(const CObjectRef& node) { linked_ = node; }
  void SetTestAnswer(bool answer) { testAnswer_ = answer; }

  int32_t GetPunctuationType() const override { return punctuation_; }
  bool TestOp(const CObjectPath& path, const CReadingOp& op) const override {
    Record("TestOp", path, {op.GetKind(), op.GetCategory()});
    return testAnswer_;
  }
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const override {
    Record("TestOpEx", path, {op.GetKind(), op.GetCategory()});
    return testAnswer_;
  }
  // Matches another node of the same name.
  bool Matches(const CObjectRef& node, int32_t a, int32_t b) const override {
    Record("Matches", CObjectPath(), {a, b});
    return node.GetText() == GetText();
  }
  // The other node holds the same value in the attribute `first`.
  bool CompareSlotValues(const CObjectRef& node, int32_t first, int32_t second) const override {
    Record("CompareSlotValues", CObjectPath(), {first, second});
    return node.GetSlotValueAt(CObjectPath(), first).Equals(SlotOrEmpty(first));
  }
  // Analysers are recorded by their language.
  bool TestNode(const CObjectRef& node, const CWordAnalyserRef& analyser) const override {
    Record("TestNode", CObjectPath(), {node.GetNodeType(), analyser.GetLanguage()});
    return testAnswer_;
  }
  void ApplyTextOp(const CObjectPath& path, const CRefString& text, const CWordAnalyserRef& source,
                   const CWordAnalyserRef& target) override {
    calls_.push_back("ApplyTextOp(" + Text(path.Format()) + "," + Text(text) +
                     Args({source.GetLanguage(), target.GetLanguage()}) + ")");
  }
  void ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op) override {
    Record("ApplyCompoundOp", path, {op.GetKind(), op.GetCategory()});
  }
  void ApplyCompoundOp2(const CObjectPath& path, const CReadingOp& op) override {
    Record("ApplyCompoundOp2", path, {op.GetKind(), op.GetCategory()});
  }
  void ApplyOp(const CObjectPath& path, const CReadingOp& op) override {
    Record("ApplyOp", path, {op.GetKind(), op.GetCategory()});
  }
  void TestKindOp(const CObjectPath& path, const CReadingOp& op, int32_t value) override {
    Record("TestKindOp", path, {op.GetKind(), value});
  }
  void ChooseAlternative(const CObjectPath& path, const CWordAnalyserRef& analyser) override {
    Record("ChooseAlternative", path, {analyser.GetLanguage()});
  }
  void GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t slot) const override {
    Record("GetSlotValue", path, {slot});
    out = SlotOrEmpty(slot);
  }
  void SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) override {
    Record("SetSlotValue", path, {slot});
    if (IsSlot(slot)) slots_[slot] = value;
  }
  // Answers a value made of its arguments.
  void QueryValue(CTaggedValue& out, const CObjectPath& path, int32_t kind,
                  const CRefString& value) const override {
    Record("QueryValue", path, {kind, value.ToInt()});
    out = CTaggedValue(kind * 1000 + value.ToInt());
  }
  CObjectRef GetLinkedNode() const override { return linked_; }
  CTransInfoHandle GetInfoHandle(const CObjectPath& path) const override {
    Record("GetInfoHandle", path, {});
    return reading_;
  }
  CRefString GetFirstLiveValue() const override { return CRefString(prefix_.c_str()); }
  CRefString Format() const override { return CRefString(("Word(" + Name() + ")").c_str()); }
  void ApplyElementOp(int32_t a, int32_t b) override { Record("ApplyElementOp", CObjectPath(), {a, b}); }
  CTransWord GetTransWord() const override { return word_; }

 private:
  static std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }
  static std::string Args(std::initializer_list<int32_t> args) {
    std::string text;
    for (int32_t arg : args) text += "," + std::to_string(arg);
    return text;
  }
  void Record(const char* operation, const CObjectPath& path, std::initializer_list<int32_t> args) const {
    calls_.push_back(std::string(operation) + "(" + Text(path.Format()) + Args(args) + ")");
  }

  static bool IsSlot(int32_t slot) { return slot >= 0 && slot < CSlotTable::kSlotCount; }
  CTaggedValue SlotOrEmpty(int32_t slot) const { return IsSlot(slot) ? slots_[slot] : CTaggedValue(); }

  mutable std::vector<std::string> calls_;
  CTaggedValue slots_[CSlotTable::kSlotCount];
  CTransWord word_;
  CTransInfoHandle reading_;
  std::string prefix_;
  int32_t punctuation_ = 0;
  CObjectRef linked_;
  bool testAnswer_ = false;
};

// A group node (kind 100 and up). Its group reference is an ordinary
// counted reference, so a test that points groups at each other in a
// circle must clear them before the end. SetRelatedNode drops the group
// reference when it names the node, and is recorded in Related().
//
// GetGroupRefs calls are counted across all groups; past kGroupRefsCap
// calls every group answers empty, so that a walk along a circle of group
// references that fails to stop still ends (and the test sees the count).
class CFakeGroupNode : public CFakeNode {
 public:
  static constexpr int kGroupRefsCap = 100000;
  static int& GroupRefsCalls() {
    static int calls = 0;
    return calls;
  }

  explicit CFakeGroupNode(int32_t kind, const char* name = "") : CFakeNode(kind, name) {}

  void SetGroupRef(const CObjectRef& node) { groupRef_ = node; }
  const CObjectRef& GroupRef() const { return groupRef_; }
  const std::vector<std::string>& Related() const { return related_; }
  const std::vector<std::string>& Links() const { return links_; }
  const std::vector<std::string>& Refs() const { return refs_; }
  // The order in which group nodes were told of a related node, across all
  // of them.
  int RelatedOrder() const { return relatedOrder_; }

  CObjectRef GetGroupRefs() const override {
    return ++GroupRefsCalls() > kGroupRefsCap ? CObjectRef() : groupRef_;
  }
  void SetGroupLink(const CObjectRef& node) override { links_.push_back(Name(node)); }
  void AddGroupRef(const CObjectRef& node) override { refs_.push_back(Name(node)); }
  void RemoveGroupRef(const CObjectRef& node) override {
    static int order = 0;
    relatedOrder_ = ++order;
    const CRefString name = node.GetText();
    related_.push_back(std::string(name.GetText(), name.GetLength()));
    if (groupRef_.IsSame(node)) groupRef_.Release();
  }

 private:
  CObjectRef groupRef_;
  std::vector<std::string> related_;
  static std::string Name(const CObjectRef& node) {
    const CRefString text = node.GetText();
    return std::string(text.GetText(), text.GetLength());
  }

  std::vector<std::string> links_;
  std::vector<std::string> refs_;
  int relatedOrder_ = 0;
};

// The root (kind 55): a list of top nodes and 32 global variables.
class CFakeRoot : public CFakeNode {
 public:
  CFakeRoot() : CFakeNode(kNodeKindRoot, "root") {}

  int32_t AddTopNode(const CObjectRef& node) override {
    tops_.push_back(node);
    return static_cast<int32_t>(tops_.size());
  }
  CObjectRef GetTopNode(uint32_t n) const override {
    if (n < 1 || n > tops_.size()) return CObjectRef();
    return tops_[n - 1];
  }
  CTaggedValue GetGlobalVariable(uint32_t n) const override {
    return n < 32 ? globals_[n] : CTaggedValue();
  }
  void SetGlobalVariable(uint32_t n, const CTaggedValue& value) override {
    if (n < 32) globals_[n] = value;
  }

 private:
  std::vector<CObjectRef> tops_;
  CTaggedValue globals_[32];
};

// Wraps a new fake the way the node factories do: count 1 for the caller.
template <typename Node, typename... Args>
CObjectRef MakeFake(Args... args) {
  return CObjectRef(new Node(args...));
}
