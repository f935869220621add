// The language modules of target generation and what they share.
//
// MakeGenerationModule is the module maker the engine hands its pair
// configuration for the word analysers' holders: each of the six languages
// gets its own module, which puts words into surface form; any other
// language code falls back to the base module (which generates nothing).
//
// The node helpers below (namespace module_nodes) are how every module
// reads and writes a word node: always on the target reading of the node's
// selected alternative, the reading the rules built for the output
// sentence. Reads of a missing attribute answer 0 or an empty text; writes
// to an empty node do nothing.
// Nothing here fails or sets a status.
#pragma once

#include <cstdint>

#include "analysis/module/LanguageModule.h"
#include "base/strings/RefString.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ObjectRef.h"

class CDictionaryTable;
class CInflector;
class CLanguageTableProvider;

// --- The maker ---------------------------------------------------------------------------

// The module of the language: each of the six languages its own, any
// other language the base module. Null when memory runs out or the
// code is none of the six.
CLanguageModule* MakeGenerationModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                      int32_t language);

// --- Node helpers ------------------------------------------------------------------------

namespace module_nodes {

// A word node (numbers are word nodes too).
bool IsWordNode(const CObjectRef& node);
// A number node (its class).
bool IsNumberNode(const CObjectRef& node);
// The address of the node's target reading.
const CObjectPath& TargetReadingPath();

// The attributes of a node's target reading, read once (later writes to
// the node do not change them). An empty node has every attribute 0 and an
// empty reading. A copy shares what it read.
class CNodeAttributes {
 public:
  CNodeAttributes() = default;
  explicit CNodeAttributes(const CObjectRef& node);

  const CTransInfoHandle& Reading() const { return reading_; }
  int32_t Number(int32_t attribute) const;
  bool IsTrue(int32_t attribute) const { return Number(attribute) == kValueTrue; }
  // A text attribute; "0" counts as empty.
  CRefString Words(int32_t attribute) const;
  // Whether the attribute holds any value (a number 0 or an empty text
  // included).
  bool IsSet(int32_t attribute) const {
    return word_ ? slots_.PeekSlot(attribute).GetType() != CTaggedValue::kTypeEmpty
                 : Value(attribute).GetType() != CTaggedValue::kTypeEmpty;
  }
  // Lets go of what was read. Writing to a node whose reading a snapshot
  // still shares would copy the whole reading first: release before
  // writing.
  void Release();

 private:
  CTaggedValue Value(int32_t attribute) const;

  CObjectRef node_;
  CTransInfoHandle reading_;
  CSlotTable slots_;
  // A word node's slots are those of its reading; other nodes are asked.
  bool word_ = false;
};

// One attribute of the node's target reading, asked of the node.
int32_t ReadNumber(const CObjectRef& node, int32_t attribute);
void WriteText(const CObjectRef& node, int32_t attribute, const CRefString& text);
void WriteNumber(const CObjectRef& node, int32_t attribute, int32_t value);
// The sentence node of the number (through the context), or the node
// itself for 0. A number that names no node (also a negative one) gives an
// empty node: its attributes read as 0 and nothing can be written to it.
CObjectRef NodeNumbered(const CObjectRef& node, const CObjectRef& context, int32_t number);
// The text a verb group puts before its lexical verb: the verb's
// `PrecedingWords`, a blank, and the node's first live value.
CRefString VerbGroupLead(const CObjectRef& node, const CNodeAttributes& attributes);
// Person-number 1 to 6 of an agreement node: 1 first, 2 second, 3 any
// other person, plus 3 for the plural.
int32_t AgreementPersonNumber(const CNodeAttributes& agreement);
// The person-number of a verb's subject: the node its VerbSubject names,
// or the verb's own attributes when it names none.
int32_t SubjectPersonNumber(const CObjectRef& node, const CObjectRef& context,
                            const CNodeAttributes& attributes);
// The tense index of a `Tense` value in the English and German verb
// tables: 2 past, 3 preterite, 4 imperfect, 5 future, 6 conditional, 7
// infinitive, 29 gerund, 30 past participle, 1 for the present and any
// other value.
int32_t VerbTenseIndex(int32_t tense);

// --- Texts -------------------------------------------------------------------------------

// The text without blanks at either end.
CRefString TrimBlanks(const CRefString& text);
// A copy of the reading that carries another inflection class.
CTransInfoHandle WithClass(const CTransInfoHandle& reading, uint8_t inflectionClass);
// Form (group, form) of the word through the inflector. True, with the form
// in `word` and the separable prefix in `prefix`, when the form exists;
// false leaves `word` as it was (also without an inflector, or for a group
// or form of 0).
bool GenerateWordForm(CInflector* inflector, CRefString& word, const CWordInfoHandle& reading,
                      int32_t group, int32_t form, CRefString& prefix);

}  // namespace module_nodes
