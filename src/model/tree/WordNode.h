// CWordNode: the parse-tree node of one word position (class id 1, kind
// 50). It holds a CTransWord, the position's alternative translations, and
// answers the node operations by passing them to that word; its text is the
// word's surface form on the target side.
//
// The word is a copy-on-write handle: MakeWordNode shares the given word's
// body, and the first slot write through the node gives the node a body of
// its own, so the caller's word never sees the node's changes.
//
// The node operations forward to the word with the same arguments; the
// word node adds the surface text, the joined-verb test (TestNode) and the
// replacing of its word (ApplyTextOp). ApplyElementOp stops here: it does
// not go on to the node's children. Nothing sets a status.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/elements/TransWord.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/ParseNode.h"

class CWordNode final : public CParseNode {
 public:
  // Shares the word's body.
  explicit CWordNode(const CTransWord& word) : word_(word) {}

  uint8_t GetClassId() const override { return kClassIdWord; }
  int32_t GetNodeType() const override { return kNodeKindWord; }
  // The surface word: the target word unless `Hidden` is True, then a blank
  // and the trailing words; blanks trimmed at both ends; `Capitalized`
  // upper-cases the first letter (also the one after a leading backquote),
  // `AllCaps` the whole text.
  CRefString GetText() const override;
  bool TestOp(const CObjectPath& path, const CReadingOp& op) const override;
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const override;
  // False unless the other node is of kind 50; then whether one of the
  // other word's live alternatives matches one of this word's.
  bool Matches(const CObjectRef& other, int32_t first, int32_t second) const override;
  // The other node's Matches with this node and the two values swapped.
  bool CompareSlotValues(const CObjectRef& other, int32_t first, int32_t second) const override;
  // Whether this word and the other (a verb) are one verb written apart:
  // the analyser knows the joined text as a verb whose headword is this
  // word followed by the other's headword.
  bool TestNode(const CObjectRef& other, const CWordAnalyserRef& analyser) const override;
  // Target side: the target text is set (and resolved with the target
  // analyser). Source side: the text is analysed into a new word that keeps
  // only the parts of speech the old word had, takes over all 67 attribute
  // values of both sides and replaces the old word; then an alternative is
  // chosen with the target analyser.
  void ApplyTextOp(const CObjectPath& path, const CRefString& text, const CWordAnalyserRef& source,
                   const CWordAnalyserRef& target) override;
  void ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op) override;
  void ApplyCompoundOp2(const CObjectPath& path, const CReadingOp& op) override;
  void ApplyOp(const CObjectPath& path, const CReadingOp& op) override;
  void TestKindOp(const CObjectPath& path, const CReadingOp& op, int32_t value) override;
  void ChooseAlternative(const CObjectPath& path, const CWordAnalyserRef& analyser) override;
  void GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t attribute) const override;
  void SetSlotValue(const CObjectPath& path, int32_t attribute, const CTaggedValue& value) override;
  void QueryValue(CTaggedValue& out, const CObjectPath& path, int32_t kind,
                  const CRefString& value) const override;
  CTransInfoHandle GetInfoHandle(const CObjectPath& path) const override;
  CRefString GetFirstLiveValue() const override;
  // The word's description ("Word(...)").
  CRefString Format() const override;
  void ExpandAll() override;
  void ApplyElementOp(int32_t, int32_t) override {}
  void SetOnPath(const CObjectPath& path, const CRefString& text,
                 const CWordAnalyserRef& analyser) override;
  // A copy sharing the word's body.
  CTransWord GetTransWord() const override { return word_; }

 private:
  friend class CTreeArchive;

  CTransWord word_;
};

// A new word node sharing the word's body, held by the reference (count 1);
// an empty reference when memory runs out.
CObjectRef MakeWordNode(const CTransWord& word);
