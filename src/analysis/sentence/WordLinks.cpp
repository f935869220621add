#include "analysis/sentence/WordLinks.h"

#include "base/strings/ExactText.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/sentence/WordLink.h"
#include "model/tree/ParseNode.h"
#include "model/tree/WordNode.h"

namespace word_links {

// The agreement vector, as the vector-form operation selects it.
constexpr uint8_t kCategoryAgreement = 1;
constexpr uint8_t kLastCompoundCategory = kPosQuantifier;

// The verb forms, and what a tense value of feature 1 keeps of them.
constexpr int32_t kVerbForms[] = {
    kFormPastPart,        kFormGerund,     kFormInfinitive,     kFormFuture,
    kFormConditional,     kFormImperfect,  kFormPreterite,      kFormPresent,
    kFormPluperfect,      kFormFutureSubj, kFormPersInfinitive, kFormAdjFromPresPart,
    kFormAdjFromPastPart,
};
struct STenseForm {
  uint32_t tense;
  int32_t form;
};
// The last two tense values are the form codes themselves.
constexpr STenseForm kTenseForms[] = {
    {kValueTnsPresent, kFormPresent},
    {kValueTnsInfinitive, kFormInfinitive},
    {kValueTnsPreterite, kFormPreterite},
    {kValueTnsImperfect, kFormImperfect},
    {kValueTnsFuture, kFormFuture},
    {kValueTnsConditional, kFormConditional},
    {kValueTnsGerund, kFormGerund},
    {kValueTnsPastParticiple, kFormPastPart},
    {kValueTnsPluperfect, kFormPluperfect},
    {kValueTnsFutureSubj, kFormFutureSubj},
    {kValueTnsPersInfinitive, kFormPersInfinitive},
    {kFormAdjFromPresPart, kFormAdjFromPresPart},
    {kFormAdjFromPastPart, kFormAdjFromPastPart},
};

// Person values of feature 3, the forms that show the person and the ones
// the others take.
struct SPersonForms {
  uint32_t person;
  int32_t own[2];
  int32_t others[4];
};
constexpr SPersonForms kPersons[] = {
    {kValueFirstPerson,
     {kFormFirstPlural, kFormFirstSingular},
     {kFormSecondSingular, kFormSecondPlural, kFormThirdSingular, kFormThirdPlural}},
    {kValueSecondPerson,
     {kFormSecondSingular, kFormSecondPlural},
     {kFormFirstPlural, kFormFirstSingular, kFormThirdSingular, kFormThirdPlural}},
    {kValueThirdPerson,
     {kFormThirdSingular, kFormThirdPlural},
     {kFormSecondSingular, kFormSecondPlural, kFormFirstPlural, kFormFirstSingular}},
};

// Case values of feature 4 and their agreement forms.
struct SCaseForm {
  uint32_t value;
  int32_t form;
};
constexpr SCaseForm kCases[] = {
    {kValueCaseNominative, kFormNominative},
    {kValueCaseAccusative, kFormAccusative},
    {kValueCaseDative, kFormDative},
    {kValueCaseGenitive, kFormGenitive},
};

bool Passes(const CObjectRef& node, const CObjectPath& path, int32_t kind, uint8_t category,
            const CTaggedValue& operand) {
  return node.TestOpExAt(path, CReadingOp(kind, category, operand));
}

bool FormPasses(const CObjectRef& node, const CObjectPath& path, int32_t kind, uint8_t category,
                int32_t form) {
  return Passes(node, path, kind, category, CTaggedValue(form));
}

void ClearForm(const CObjectRef& node, const CObjectPath& path, int32_t kind, uint8_t category,
               int32_t form) {
  node.ApplyOpAt(path, CReadingOp(kind, category, CTaggedValue(form)));
}

// Keeps the alternatives that pass when some do.
void KeepPassing(const CObjectRef& node, const CObjectPath& path, int32_t kind, uint8_t category,
                 const CTaggedValue& operand) {
  const CReadingOp op(kind, category, operand);
  if (node.TestOpExAt(path, op)) node.ApplyCompoundOpAt(path, op);
}

void KeepText(const CObjectRef& node, const CObjectPath& path, uint8_t category,
              const CRefString& text) {
  if (!text.IsEmpty()) KeepPassing(node, path, ReadingOpEntryText, category, CTaggedValue(text));
}

CRefString WithoutHash(const CRefString& text) {
  return text.GetAt(0) == '#' ? text.Mid(1, text.GetLength() - 1) : text;
}

// Texts of a compound, part by part on both sides. False when a coded text
// breaks the form; nothing is narrowed then.
bool NarrowCompoundTexts(const CObjectRef& node, CObjectPath& path, uint8_t category,
                         const CRefString& textA, const CRefString& textB) {
  CCodedPartArray partsA;
  CCodedPartArray partsB;
  CRefString lastA;
  CRefString lastB;
  if (!ReadCompoundCodedText(WithoutHash(textA), partsA, lastA)) return false;
  const CRefString target = WithoutHash(textB);
  const bool hasTarget = !target.IsEmpty();
  if (hasTarget && !ReadCompoundCodedText(target, partsB, lastB)) return false;
  // Parts are paired by position: a target of another count cannot be.
  if (hasTarget && partsB.GetCount() != partsA.GetCount()) return false;
  uint32_t n = 1;
  for (; n <= partsA.GetCount(); ++n) {
    path.pairIndex = static_cast<int32_t>(n);
    path.side = kPathSideSource;
    KeepText(node, path, partsA.GetAt(n - 1).category, partsA.GetAt(n - 1).text);
    if (hasTarget) {
      path.side = kPathSideTarget;
      KeepText(node, path, partsB.GetAt(n - 1).category, partsB.GetAt(n - 1).text);
    }
  }
  path.pairIndex = static_cast<int32_t>(n);
  path.side = kPathSideSource;
  KeepText(node, path, category, lastA);
  path.side = kPathSideTarget;
  KeepText(node, path, category, lastB);
  path.pairIndex = kPathIndexNone;
  return true;
}

// Step 6: the link's source and target texts. False when the narrowing of
// the word stops here.
bool NarrowTexts(const CObjectRef& node, CObjectPath& path, const CWordLinkRef& link,
                 uint8_t category) {
  const CRefString textA = link.GetTextA();
  const CRefString textB = link.GetTextB();
  if (!node.GetTransWord().GetAlternative(0).IsCompound()) {
    KeepText(node, path, category, textA);
    path.side = kPathSideTarget;
    KeepText(node, path, category, textB);
    return true;
  }
  // A compound without the coded form is left to the rules.
  if (textA.GetAt(0) != '#') return true;
  return NarrowCompoundTexts(node, path, category, textA, textB);
}

// Feature 1: one verb form kept, the twelve others cleared.
void NarrowTense(const CObjectRef& node, const CObjectPath& path, uint32_t tense) {
  for (const STenseForm& row : kTenseForms) {
    if (row.tense != tense) continue;
    if (!FormPasses(node, path, ReadingOpForm, kPosVerb, row.form)) return;
    for (const int32_t form : kVerbForms) {
      if (form != row.form) ClearForm(node, path, ReadingOpForm, kPosVerb, form);
    }
    return;
  }
}

// Feature 2: the number. A verb by its main forms, anything else by its
// agreement forms.
void NarrowNumber(const CObjectRef& node, const CObjectPath& path, uint32_t number,
                  uint8_t partOfSpeech) {
  const bool verb = partOfSpeech == kPosVerb;
  const int32_t kind = verb ? ReadingOpForm : ReadingOpVectorForm;
  const uint8_t category = verb ? kPosVerb : kCategoryAgreement;
  if (number == kValueNumSingular && FormPasses(node, path, kind, category, kFormSingular)) {
    ClearForm(node, path, kind, category, kFormPlural);
  } else if (number == kValueNumPlural && FormPasses(node, path, kind, category, kFormPlural)) {
    ClearForm(node, path, kind, category, kFormSingular);
  }
}

void NarrowPerson(const CObjectRef& node, const CObjectPath& path, uint32_t person) {
  for (const SPersonForms& row : kPersons) {
    if (row.person != person) continue;
    if (!FormPasses(node, path, ReadingOpForm, kPosVerb, row.own[0]) &&
        !FormPasses(node, path, ReadingOpForm, kPosVerb, row.own[1])) {
      return;
    }
    for (const int32_t form : row.others) ClearForm(node, path, ReadingOpForm, kPosVerb, form);
    return;
  }
}

void NarrowCase(const CObjectRef& node, const CObjectPath& path, uint32_t value) {
  for (const SCaseForm& row : kCases) {
    if (row.value != value) continue;
    if (!FormPasses(node, path, ReadingOpVectorForm, kCategoryAgreement, row.form)) return;
    for (const SCaseForm& other : kCases) {
      if (other.form != row.form) {
        ClearForm(node, path, ReadingOpVectorForm, kCategoryAgreement, other.form);
      }
    }
    return;
  }
}

// Step 7, on the path's current side.
void NarrowFeatures(const CObjectRef& node, const CObjectPath& path, const CWordLinkRef& link) {
  const uint8_t partOfSpeech = link.GetPartOfSpeech();
  if (link.IsFeature1Set()) NarrowTense(node, path, link.GetFeature1());
  if (link.IsFeature2Set()) NarrowNumber(node, path, link.GetFeature2(), partOfSpeech);
  if (link.GetFeature3() != 0 && partOfSpeech == kPosVerb) {
    NarrowPerson(node, path, link.GetFeature3());
  }
  if (link.GetFeature4() != 0) NarrowCase(node, path, link.GetFeature4());
}

// Step 3: a literal word of the text takes the node's place, in the tree
// and in the pairs. The new node; the old one when the new could not be
// made.
CObjectRef MakeLiteral(const SWordLinkSentence& sentence, uint32_t entry, const CObjectRef& node,
                       const CRefString& text) {
  CTransWord word;
  word.SetSinglePair(text, 1, 1, text, sentence.language, sentence.otherLanguage);
  const CObjectRef literal = MakeWordNode(word);
  const CObjectRef previous = node.GetPreviousSibling();
  if (literal.IsEmpty() || previous.IsEmpty()) return node;
  node.DetachFromTree();
  previous.InsertAfter(literal);
  sentence.entryNodes.ItemAt(entry) = literal;
  const CObjectPath path;
  literal.SetSlotValueAt(path, kSlotSupplementId, CTaggedValue(static_cast<int32_t>(entry) + 1));
  literal.SetSlotValueAt(path, kSlotPreventLexical, CTaggedValue(kValueTrue));
  return literal;
}

// A link that records nothing about its word: most links of a sentence
// that was not translated before.
bool IsBlank(const CWordLinkRef& link) {
  return !link.HasFlag0() && !link.HasFlag1() && link.GetPartOfSpeech() == 0 &&
         link.GetTextA().IsEmpty() && link.GetTextB().IsEmpty() && !link.IsFeature1Set() &&
         !link.IsFeature2Set() && link.GetFeature3() == 0 && link.GetFeature4() == 0;
}

// Steps 3 to 7 on a word node; the node that stands for the entry after.
CObjectRef ApplyLink(const SWordLinkSentence& sentence, uint32_t entry, CObjectRef node,
                     const CWordLinkRef& link, const CRefString& text) {
  CObjectPath path;
  if (link.HasFlag0()) node = MakeLiteral(sentence, entry, node, text);
  if (link.HasFlag1()) node.SetSlotValueAt(path, kSlotPreventLexical, CTaggedValue(kValueTrue));
  const uint8_t category = link.GetPartOfSpeech();
  if (category != 0) KeepPassing(node, path, ReadingOpCategory, category, CTaggedValue());
  if (NarrowTexts(node, path, link, category)) NarrowFeatures(node, path, link);
  return node;
}

bool IsTrue(const CTaggedValue& value) {
  return value.GetType() == CTaggedValue::kTypeInteger && value.GetNumber() == kValueTrue;
}

// Step 1: a new context with the old memories and the first `count` links
// of the old one, none of them tied to a target word yet.
void RenewContext(CSentenceContextRef& context, uint32_t count) {
  CSentenceContextRef fresh;
  if (!fresh.MakeUnique()) {
    // Without room for a new context the old one goes on, unshared.
    (void)context.MakeUnique();
    return;
  }
  fresh.SetReferentMemoryA(context.GetReferentMemoryA());
  fresh.SetReferentMemoryB(context.GetReferentMemoryB());
  for (uint32_t i = 0; i < count; ++i) {
    CWordLinkRef link = context.GetWordLink(i);
    if (link.HasLink() && link.GetTargetPosition() != -1) link.SetTargetPosition(-1);
    fresh.SetWordLink(i, link);
  }
  context = fresh;
}

}  // namespace word_links

bool ReadCompoundCodedText(const CRefString& text, CCodedPartArray& parts, CRefString& last) {
  parts.RemoveAll();
  const char* const bytes = text.GetText();
  const uint32_t length = text.GetLength();
  uint32_t start = 0;
  for (uint32_t at = 0; at + 1 < length; ++at) {
    if (bytes[at] != '-' || bytes[at + 1] != '-') continue;
    // A part needs its category letter before the "--".
    if (at == start) return false;
    const int32_t code = static_cast<uint8_t>(bytes[start]) - 'A';
    if (code < 1 || code > word_links::kLastCompoundCategory) return false;
    SCodedPart part;
    part.category = static_cast<uint8_t>(code);
    part.text = CRefString::FromBytes(bytes + start + 1, at - start - 1);
    if (!parts.Add(part)) return false;
    start = at + 2;
    at = start - 1;
  }
  last = CRefString::FromBytes(bytes + start, length - start);
  return true;
}

uint8_t ApplyWordLinks(const SWordLinkSentence& sentence, uint8_t allCapitals) {
  const uint32_t count = sentence.map.GetEntryCount();
  word_links::RenewContext(sentence.context, count);
  // A pairing that lost an entry (memory ran out while it was noted)
  // would put every later link on the wrong word: no node is touched then.
  const bool paired = sentence.entryNodes.GetCount() == count;
  bool anyCapitals = false;
  const CObjectPath path;
  for (uint32_t i = 0; i < count; ++i) {
    CObjectRef node = paired ? sentence.entryNodes.GetAt(i) : CObjectRef();
    const int32_t position = static_cast<int32_t>(i);
    if (!node.IsEmpty()) {
      node.SetSlotValueAt(path, kSlotSupplementId, CTaggedValue(position + 1));
    }
    const CRefString text = sentence.map.GetPieceText(position, sentence.words);
    CWordLinkRef link = sentence.context.GetWordLink(i);
    if (!SameText(link.GetWord(), text) || link.GetSourcePosition() != position) {
      link = CWordLinkRef();
      link.SetWord(text);
      link.SetSourcePosition(position);
      link.SetTargetPosition(-1);
    }
    if (!node.IsEmpty()) {
      const bool unknown = !link.HasFlag0() && word_links::IsTrue(node.GetSlotValueAt(
                                                   path, kSlotUnknownWord));
      if (link.HasFlag2() != unknown) link.SetFlag2(unknown);
    }
    sentence.context.SetWordLink(i, link);
    if (node.IsEmpty()) continue;
    if (node.GetNodeType() == kNodeKindWord && !word_links::IsBlank(link)) {
      node = word_links::ApplyLink(sentence, i, node, link, text);
    }
    // Once a word is not in capitals, the answer is 0 whatever follows.
    if (allCapitals == 0) continue;
    if (node.GetSlotValueAt(path, kSlotAllCaps).GetNumber() != 0) {
      anyCapitals = true;
    } else if (node.GetSlotValueAt(path, kSlotLiteralWord).GetText().GetLength() > 1) {
      allCapitals = 0;
    }
  }
  sentence.context.SetSourceTokenMap(sentence.map);
  return anyCapitals ? allCapitals : 0;
}
