// CWordNode: the parse-tree node of one word position (class id 1, kind
// 50). It holds a CTransWord, the position's alternative translations, and
// answers the node operations by passing them to that word; its text is the
// word's surface form on the target side.
//
// The word is a copy-on-write handle: MakeWordNode shares the given word's
// body, and the first slot write through the node gives the node a body of
// its own, so the caller's word never sees the node's changes.
//
// Node operations the word answers: the kind, the surface text, the reading
// tests, matching against another word node, the slot reads and writes, the
// reading of an alternative, the compound prefix, the description and a
// copy of the word. Left to the base: the operations whose base form
// carries a bare number where the word needs a reading operation or a word
// analyser (the narrowing operations, ChooseAlternative, TestNode,
// ApplyTextOp), since a number cannot stand for either, and QueryValue and
// ApplyElementOp, which the word does not offer. Nothing sets a status.
#pragma once

#include <cstdint>

#include "base/RefString.h"
#include "model/elements/TransWord.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/ParseNode.h"

// The class id the tree archive writes before a word node.
inline constexpr uint8_t kWordNodeClassId = 1;

// Attribute slots of a word node (rule-language ids) beyond those the
// pairing fills: the ones the surface form reads, and the auxiliaries a
// language module writes when it builds a verb group around the verb's own
// form (`TargetWord`).
enum : int32_t {
  kSlotHidden = 7,        // `Hidden`: the target word is not written
  kSlotCapitalized = 10,  // `Capitalized`
  kSlotAllCaps = 11,      // `AllCaps`
  kSlotAux = 20,          // `Aux`
  kSlotAux2 = 21,         // `Aux2`
  kSlotAux3 = 22,         // `Aux3`
};

class CWordNode final : public CParseNode {
 public:
  // Shares the word's body.
  explicit CWordNode(const CTransWord& word) : word_(word) {}

  int32_t GetNodeType() const override { return kNodeKindWord; }
  // The surface word: the target word unless `Hidden` is True, then a blank
  // and the trailing words; blanks trimmed at both ends; `Capitalized`
  // upper-cases the first letter (also the one after a leading backquote),
  // `AllCaps` the whole text.
  CRefString GetText() const override;
  bool TestOp(const CObjectPath& path, const CReadingOp& op) const override;
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const override;
  // False unless the other node is a word node; then whether one of the
  // other word's live alternatives matches one of this word's.
  bool Matches(const CObjectRef& node, int32_t a, int32_t b) const override;
  // The other node's Matches with this node and the two values swapped.
  bool CompareNodeSlot(const CObjectRef& node, int32_t attribute, int32_t value) const override;
  void GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t slot) const override;
  void SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) override;
  CTransInfoHandle GetInfoHandle(const CObjectPath& path) const override;
  CRefString GetCompoundPrefix() const override;
  // The word's description ("Word(...)").
  CRefString Format() const override;
  // A copy sharing the word's body.
  CTransWord GetTransWord() const override { return word_; }

 private:
  CTransWord word_;
};

// A new word node sharing the word's body, held by the reference (count 1);
// an empty reference when memory runs out.
CObjectRef MakeWordNode(const CTransWord& word);
