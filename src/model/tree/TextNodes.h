// The nodes that carry a text of their own beside the word and group
// nodes: punctuation (class id 3, kind 52), literal strings (4, kind 56),
// auxiliary verbs and subject pronouns (5, kind 57) and numerals (6, which
// answer kind 50 and rule tests as a word of part of speech 20). The
// punctuation, string and number nodes keep attribute values in a source
// and a target table of their own; attribute numbers outside 0 to 66 read
// the empty value and store nothing.
//
// Punctuation codes come from one table of 128 (text, code) rows, searched
// in order, which GetPunctuationText reads the other way. No row has code
// 0: an unknown text has code 0 and an unknown code has the empty text.
//
// Texts never change after construction (a string node's also through
// FromTextForm). Nothing sets a status; the factories answer an empty
// handle when memory runs out.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/SlotTable.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/ParseNode.h"

// The auxiliary kinds of an auxiliary node.
enum : int32_t {
  kAuxKindAuxiliary = 1,
  kAuxKindAuxiliary2 = 2,
  kAuxKindAuxiliary3 = 3,
  kAuxKindSubjectPronoun = 4,
};

// The first row's text for the code; empty when no row has it.
CRefString GetPunctuationText(int32_t code);
// The first row's code for the text (compared exactly); 0 when none.
int32_t FindPunctuationCode(const CRefString& text);
// The number of rows of the table.
inline constexpr uint32_t kPunctuationRows = 128;

// What the punctuation, string and number nodes share: the text and the
// two tables, chosen by the path's side.
class CTextNode : public CParseNode {
 public:
  const CRefString& GetOwnText() const { return text_; }
  void GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t attribute) const override;
  void SetSlotValue(const CObjectPath& path, int32_t attribute, const CTaggedValue& value) override;

 protected:
  explicit CTextNode(const CRefString& text) : text_(text) {}
  // The table of the side (target for any non-zero side).
  CSlotTable& Table(int32_t side) { return side != 0 ? target_ : source_; }
  const CSlotTable& Table(int32_t side) const { return side != 0 ? target_ : source_; }

  CRefString text_;
  CSlotTable source_;
  CSlotTable target_;

 private:
  friend class CTreeArchive;
};

class CPunctNode final : public CTextNode {
 public:
  // Attribute 0 of both tables holds the text.
  explicit CPunctNode(const CRefString& text);

  uint8_t GetClassId() const override { return kClassIdPunct; }
  int32_t GetNodeType() const override { return kNodeKindPunct; }
  int32_t GetPunctuationType() const override { return FindPunctuationCode(text_); }
  // Target attribute 1 when it holds a text value, else the node's text.
  CRefString GetText() const override;
  // Punct "text".
  CRefString Format() const override;

 private:
  friend class CTreeArchive;
  CPunctNode() : CTextNode(CRefString()) {}
};

class CStringNode final : public CTextNode {
 public:
  explicit CStringNode(const CRefString& text) : CTextNode(text) {}

  uint8_t GetClassId() const override { return kClassIdString; }
  int32_t GetNodeType() const override { return kNodeKindString; }
  CRefString GetText() const override { return text_; }
  // String("text").
  CRefString Format() const override;
  // Counted fields: kind, text, source table, target table.
  CRefString ToTextForm() const override;
  // Takes text, source table and target table off the front of the text
  // (which starts after the kind). A field whose count runs past the text
  // ends the reading; what was read before stays.
  void FromTextForm(const CRefString& text) override;
};

class CAuxNode final : public CParseNode {
 public:
  // The node is registered with the root (when the root is not empty) and
  // its position kept; without a root the position is 0.
  CAuxNode(const CObjectRef& root, const CObjectRef& node, int32_t kind);

  int32_t GetPosition() const { return position_; }
  int32_t GetAuxKind() const { return kind_; }

  uint8_t GetClassId() const override { return kClassIdAux; }
  int32_t GetNodeType() const override { return kNodeKindAux; }
  // The registry entry of the root above this node; empty when the top of
  // the tree is no root.
  CObjectRef GetLinkedNode() const override;
  // Kinds 1 to 3: the linked node's `Aux`, `Aux2` or `Aux3` text (target
  // side). Kind 4: the subject pronoun of the linked node's antecedent, or
  // the persons its verb forms allow ("I", "you", "he/she", "we", "they"
  // joined by "/").
  CRefString GetText() const override;
  // Auxiliary("text"), Auxiliary2(, Auxiliary3(, SubjectPPro(.
  CRefString Format() const override;

 private:
  friend class CTreeArchive;
  CAuxNode() = default;

  int32_t position_ = 0;
  int32_t kind_ = 0;
};

class CNumberNode final : public CTextNode {
 public:
  // Ordinal and time features are taken from the text (which may be
  // rewritten); attribute 0 of both tables and target attribute 1 hold the
  // text, attributes 62 and 63 the ordinal and hour flags.
  CNumberNode(const CRefString& text, int32_t language);

  int32_t GetLanguage() const { return language_; }

  uint8_t GetClassId() const override { return kClassIdNumber; }
  int32_t GetNodeType() const override { return kNodeKindWord; }
  // Target attribute 1.
  CRefString GetText() const override;
  // The number as a reading of part of speech 20.
  bool TestOp(const CObjectPath& path, const CReadingOp& op) const override;
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const override;
  bool Matches(const CObjectRef& other, int32_t first, int32_t second) const override;
  // Whether the other node agrees with the numeral: in number (forms 1 and
  // 2) or, for the first value 65, in person (forms 16 and 19).
  bool CompareSlotValues(const CObjectRef& other, int32_t first, int32_t second) const override;
  // Kinds 148 and (with part of speech 20) 151 clear the operand's form in
  // the three vectors.
  void ApplyOp(const CObjectPath& path, const CReadingOp& op) override;
  // Number("text").
  CRefString Format() const override;

 private:
  friend class CTreeArchive;
  CNumberNode() : CTextNode(CRefString()) {}

  CFeatureVector agreement_;
  CFeatureVector person_;
  CFeatureVector main_;
  int32_t language_ = 0;
};

// New nodes held by the handle (count 1); empty when memory runs out.
CObjectRef MakePunctNode(const CRefString& text);
CObjectRef MakeStringNode(const CRefString& text);
CObjectRef MakeAuxNode(const CObjectRef& root, const CObjectRef& node, int32_t kind);
CObjectRef MakeNumberNode(const CRefString& text, int32_t language);
