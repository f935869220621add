#include "generation/GenerationModules.h"

#include <new>

#include "generation/EnglishModule.h"
#include "generation/FrenchModule.h"
#include "generation/GermanModule.h"
#include "generation/ItalianModule.h"
#include "generation/PortugueseModule.h"
#include "generation/SpanishModule.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/tree/ParseNode.h"
#include "morphology/Inflector.h"

// --- The maker ---------------------------------------------------------------------------

CLanguageModule* MakeGenerationModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                      int32_t language) {
  switch (language) {
    case kLanguageEnglish: return new (std::nothrow) CEnglishModule(host, provider);
    case kLanguageGerman: return new (std::nothrow) CGermanModule(host, provider);
    case kLanguageSpanish: return MakeSpanishModule(host, provider, language);
    case kLanguageFrench: return MakeFrenchModule(host, provider, language);
    case kLanguageItalian: return MakeItalianModule(host, provider, language);
    case kLanguagePortuguese: return MakePortugueseModule(host, provider, language);
    default: return MakeBaseLanguageModule(host, provider, language);
  }
}

// --- Node helpers ------------------------------------------------------------------------

namespace module_nodes {

namespace {

CObjectPath MakeTargetPath() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}

}  // namespace

bool IsWordNode(const CObjectRef& node) { return node.GetNodeType() == kNodeKindWord; }

bool IsNumberNode(const CObjectRef& node) { return node.GetClassId() == kClassIdNumber; }

const CObjectPath& TargetReadingPath() {
  // Built once and only read: every module call uses the same address.
  static const CObjectPath path = MakeTargetPath();
  return path;
}

CNodeAttributes::CNodeAttributes(const CObjectRef& node) : node_(node) {
  if (node.GetClassId() != kClassIdWord) return;
  word_ = true;
  reading_ = node.GetInfoHandleAt(TargetReadingPath());
  slots_ = reading_.GetSlotTable();
}

CTaggedValue CNodeAttributes::Value(int32_t attribute) const {
  return word_ ? slots_.GetSlot(attribute) : node_.GetSlotValueAt(TargetReadingPath(), attribute);
}

void CNodeAttributes::Release() {
  node_.Release();
  reading_ = CTransInfoHandle();
  slots_.Release();
  word_ = false;
}

// A word node's values are read in place from the slot table the snapshot
// holds; no value is copied for a number.
int32_t CNodeAttributes::Number(int32_t attribute) const {
  return word_ ? slots_.PeekSlot(attribute).GetNumber() : Value(attribute).GetNumber();
}

CRefString CNodeAttributes::Words(int32_t attribute) const {
  const CTaggedValue other = word_ ? CTaggedValue() : Value(attribute);
  const CTaggedValue& value = word_ ? slots_.PeekSlot(attribute) : other;
  if (value.GetType() != CTaggedValue::kTypeText) return CRefString();
  const CRefString& text = value.GetStoredText();
  if (text.IsEmpty() || text == "0") return CRefString();
  return text;
}

int32_t ReadNumber(const CObjectRef& node, int32_t attribute) {
  return node.GetSlotValueAt(TargetReadingPath(), attribute).GetNumber();
}

void WriteText(const CObjectRef& node, int32_t attribute, const CRefString& text) {
  node.SetSlotValueAt(TargetReadingPath(), attribute, CTaggedValue(text));
}

void WriteNumber(const CObjectRef& node, int32_t attribute, int32_t value) {
  node.SetSlotValueAt(TargetReadingPath(), attribute, CTaggedValue(value));
}

CObjectRef NodeNumbered(const CObjectRef& node, const CObjectRef& context, int32_t number) {
  if (number == 0) return node;
  if (number < 0) return CObjectRef();
  return context.GetTopNode(static_cast<uint32_t>(number));
}

CRefString VerbGroupLead(const CObjectRef& node, const CNodeAttributes& attributes) {
  CRefString lead = attributes.Words(kSlotPrecedingWords);
  if (!lead.IsEmpty()) lead.AppendChar(' ');
  lead += node.GetFirstLiveValue();
  return lead;
}

int32_t AgreementPersonNumber(const CNodeAttributes& agreement) {
  const int32_t person = agreement.Number(kSlotPerson);
  int32_t personNumber = 3;
  if (person == kValueFirstPerson) personNumber = 1;
  if (person == kValueSecondPerson) personNumber = 2;
  if (agreement.Number(kSlotNumber) == kValueNumPlural) personNumber += 3;
  return personNumber;
}

int32_t SubjectPersonNumber(const CObjectRef& node, const CObjectRef& context,
                            const CNodeAttributes& attributes) {
  const int32_t subject = attributes.Number(kSlotVerbSubject);
  return AgreementPersonNumber(
      subject == 0 ? attributes : CNodeAttributes(NodeNumbered(node, context, subject)));
}

int32_t VerbTenseIndex(int32_t tense) {
  switch (tense) {
    case kValueTnsInfinitive: return 7;
    case kValueTnsPastTense: return 2;
    case kValueTnsPreterite: return 3;
    case kValueTnsImperfect: return 4;
    case kValueTnsFuture: return 5;
    case kValueTnsConditional: return 6;
    case kValueTnsGerund: return 29;
    case kValueTnsPastParticiple: return 30;
    default: return 1;
  }
}

// --- Texts -------------------------------------------------------------------------------

CRefString TrimBlanks(const CRefString& text) {
  const uint32_t length = text.GetLength();
  if (length == 0 || (text.GetAt(0) != ' ' && text.GetAt(length - 1) != ' ')) return text;
  CRefString trimmed = text;
  trimmed.TrimRight(' ');
  trimmed.TrimLeft(' ');
  return trimmed;
}

CTransInfoHandle WithClass(const CTransInfoHandle& reading, uint8_t inflectionClass) {
  if (reading.GetMark() == inflectionClass) return reading;
  CTransInfoHandle copy = reading;
  copy.MarkRef() = inflectionClass;
  return copy;
}

bool GenerateWordForm(CInflector* inflector, CRefString& word, const CWordInfoHandle& reading,
                      int32_t group, int32_t form, CRefString& prefix) {
  prefix.Empty();
  if (inflector == nullptr || group <= 0 || group > 255 || form <= 0 || form > 255) return false;
  CRefString generated = word;
  bool ok = false;
  inflector->GenerateForm(generated, reading, static_cast<uint8_t>(group),
                          static_cast<uint8_t>(form), ok, prefix);
  if (!ok) {
    prefix.Empty();
    return false;
  }
  word = generated;
  return true;
}

}  // namespace module_nodes
