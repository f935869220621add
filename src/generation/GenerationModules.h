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
#include "base/RefString.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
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

// --- Node attributes the modules use (rule-language numbers and values) -------------

enum : int32_t {
  kGenAttrWord = 0,
  kGenAttrTargetWord = 1,
  kGenAttrTense = 2,
  kGenAttrNumber = 3,
  kGenAttrMood = 4,
  kGenAttrPerfect = 5,
  kGenAttrNegative = 6,
  kGenAttrVoice = 8,
  kGenAttrMorphologyDone = 9,
  kGenAttrCapitalized = 10,
  kGenAttrComparison = 12,
  kGenAttrPerson = 13,
  kGenAttrIsPossessive = 14,
  kGenAttrStrength = 15,
  kGenAttrModal = 16,
  kGenAttrProgressive = 17,
  kGenAttrAux = 20,
  kGenAttrAux2 = 21,
  kGenAttrAux3 = 22,
  kGenAttrCase = 23,
  kGenAttrGender = 24,
  kGenAttrVerbSubject = 28,
  kGenAttrAgreeWith = 29,
  kGenAttrTrailingWords = 40,
  kGenAttrVerbOrder = 41,
  kGenAttrModal2 = 52,
  kGenAttrPrecedingWords = 57,
  kGenAttrUnknownWord = 60,
  kGenAttrSynthOrdinal = 62,
};

enum : int32_t {
  kGenTnsPresent = 1000,
  kGenTnsInfinitive = 1001,
  kGenTnsPastTense = 1002,
  kGenTnsPreterite = 1003,
  kGenTnsImperfect = 1004,
  kGenMoodImperative = 1006,
  kGenMoodIndicative = 1007,
  kGenTrue = 1008,
  kGenFalse = 1009,
  kGenPassiveVoice = 1011,
  kGenTruePassiveVoice = 1012,
  kGenComparative = 1013,
  kGenSuperlative = 1014,
  kGenNumPlural = 1016,
  kGenWeak = 1017,
  kGenMixed = 1018,
  kGenStrong = 1019,
  kGenModalBe = 1020,
  kGenModalHave = 1021,
  kGenModalWill = 1022,
  kGenModalWould = 1023,
  kGenModalShould = 1024,
  kGenModalMight = 1025,
  kGenModalMay = 1026,
  kGenModalCan = 1027,
  kGenModalCould = 1028,
  kGenModalDo = 1029,
  kGenModalMust = 1030,
  kGenModalUsedTo = 1031,
  kGenModalTo = 1032,
  kGenModalWollen = 1033,
  kGenCaseNominative = 1034,
  kGenCaseAccusative = 1035,
  kGenCaseDative = 1036,
  kGenCaseGenitive = 1037,
  kGenCaseUndeclined = 1038,
  kGenCaseFifthForm = 1039,
  kGenCaseReflexive = 1040,
  kGenCaseObjOfPrep = 1041,
  kGenGenFeminine = 1042,
  kGenGenMasculine = 1043,
  kGenGenNeuter = 1044,
  kGenTnsFuture = 1045,
  kGenTnsConditional = 1046,
  kGenFirstPerson = 1047,
  kGenSecondPerson = 1048,
  kGenMoodSubjunctive = 1050,
  kGenTnsGerund = 1060,
  kGenTnsPastParticiple = 1062,
  kGenVerbFirst = 1063,
  kGenVerbLast = 1065,
  kGenModalGoingTo = 1084,
  kGenTnsAdjFromPresPart = 1098,
  kGenTnsAdjFromPastPart = 1099,
};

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
  bool IsTrue(int32_t attribute) const { return Number(attribute) == kGenTrue; }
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
