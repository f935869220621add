// Reading a clause into slots, and the look-ups over them.
#include "interpreter/machine/VerbFrame.h"

#include "base/core/NeverDestroyed.h"
#include "model/grammar/LanguageTable.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/NodeRefSet.h"
#include "model/tree/ParseNode.h"

using namespace verb_frame;

namespace {

int32_t ReadNumber(const CObjectRef& node, int32_t attribute) {
  return node.GetSlotValueAt(CObjectPath(), attribute).GetNumber();
}

bool IsKind(const CObjectRef& node, int32_t kind) { return node.GetNodeType() == kind; }

}  // namespace

// Only type 0, the indirect object and the time depend on the preposition: an indirect object with
// "to" is a prepositional object, without one a noun object. The other types ignore the text.
int32_t SlotKindForObjectType(int32_t objectType, const CRefString& preposition) {
  switch (objectType) {
    case 0:
    case kValueSxIndirect:
    case kValueSxTime:
      return preposition.IsEmpty() ? kSlotNounObject : kSlotPrepObject;
    case kValueSxDirect:
    case kValueSxSubject:
    case kValueSxPredicateNominative:
      return kSlotNounObject;
    case kValueSxPredicateAdjective:
      return kSlotAdjectiveObject;
    case kValueSxParticle:
      return kSlotBarePreposition;
    default:
      return kSlotOtherObject;
  }
}

// --- Slots ---

CVerbFrameSlot::CVerbFrameSlot(const CObjectRef& node) : object(node) { Analyse(); }

// The constructor drops this result, so status is what tells a caller that the reading failed.
// Members set before the failure keep their values.
bool CVerbFrameSlot::Analyse() {
  if (object.IsEmpty()) {
    status = 1;
    return false;
  }
  const int32_t nodeKind = object.GetNodeType();
  bool read = true;
  if (nodeKind == kNodeKindObject || nodeKind == kNodeKindParticle) {
    read = AnalyseObject();
  } else if (nodeKind == kNodeKindNounPhrase) {
    // A noun phrase comes here as the outer phrase around a relative clause, passed in by
    // ReadRelativeAntecedent.
    read = AnalyseAntecedent();
  } else {
    kind = kSlotOtherObject;
    objectType = 0;
  }
  if (!read) status = 1;
  return read;
}

// The first child alone decides the slot's kind; objectType is read from the object node itself.
bool CVerbFrameSlot::AnalyseObject() {
  objectType = ReadNumber(object, kSlotObjectType);
  const CObjectRef first = object.GetFirstChild();
  switch (first.GetNodeType()) {
    case kNodeKindNounPhrase:
      kind = kSlotNounObject;
      nounPhrase = first;
      return true;
    case kNodeKindAdjectivePhrase:
      kind = kSlotAdjectiveObject;
      // An adjective phrase is kept in nounPhrase too, so a reader of that member must look at
      // kind first.
      nounPhrase = first;
      preposition.Empty();
      return true;
    case kNodeKindPrepositionPhrase: {
      kind = kSlotPrepObject;
      prepositionPhrase = first;
      const CObjectRef bar = first.GetFirstChild();
      const CObjectRef noun = bar.GetNextSibling();
      // A preposition phrase must open with its bar directly followed by a noun phrase. Otherwise
      // the reading fails, with kind and prepositionPhrase already set.
      if (!IsKind(bar, kNodeKindPrepositionBar) || !IsKind(noun, kNodeKindNounPhrase)) return false;
      prepositionBar = bar;
      nounPhrase = noun;
      preposition = GetWordsText(bar);
      return true;
    }
    case kNodeKindPrepositionBar:
      kind = kSlotBarePreposition;
      prepositionBar = first;
      preposition = GetWordsText(first);
      return true;
    default:
      kind = kSlotOtherObject;
      return true;
  }
}

// Expects a noun phrase whose first two children are the antecedent and the relative clause, with
// the relative bar at the head of that clause.
bool CVerbFrameSlot::AnalyseAntecedent() {
  const CObjectRef antecedent = object.GetFirstChild();
  const CObjectRef clause = antecedent.GetNextSibling();
  if (!IsKind(antecedent, kNodeKindNounPhrase) || !IsKind(clause, kNodeKindRelativeClause)) {
    return false;
  }
  nounPhrase = antecedent;
  kind = kSlotRelative;
  objectType = ReadNumber(clause, kSlotObjectType);
  CObjectRef bar = clause.GetFirstChild();
  // One punctuation mark, such as the comma before "which", may precede the bar; a second one
  // makes the reading fail.
  if (IsKind(bar, kNodeKindPunct)) bar = bar.GetNextSibling();
  if (!IsKind(bar, kNodeKindRelativeBar)) return false;
  // The type on the clause takes precedence, and the bar's is used only where the clause has none.
  if (objectType == 0) objectType = ReadNumber(bar, kSlotObjectType);
  relativeBar = bar;
  const CObjectRef head = bar.GetFirstChild();
  // In "the house in which he lives" a preposition bar heading the relative bar gives the slot the
  // preposition "in".
  if (IsKind(head, kNodeKindPrepositionBar)) {
    prepositionBar = head;
    preposition = GetWordsText(head);
  } else {
    preposition.Empty();
  }
  relative = 1;
  return true;
}

// Joins the children's texts with single spaces: "out" and "of" build " out of", and trimming
// gives "out of". A text that would pass kMaxVerbFrameText yields an empty string, not a shortened
// one, so callers then see no preposition.
CRefString CVerbFrameSlot::GetWordsText(const CObjectRef& node) {
  CRefString text;
  for (CObjectRef child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    const CRefString part = child.GetNodeType() == kNodeKindWord
                                ? child.GetSlotValueAt(CObjectPath(), kSlotWord).GetText()
                                : child.GetText();
    // Checked before appending, so that a bar of many long words never
    // makes the frame hold more than the limit.
    if (text.GetLength() + 1 + part.GetLength() > kMaxVerbFrameText) return CRefString();
    text += ' ';
    text += part;
  }
  text.TrimLeft(' ');
  text.TrimRight(' ');
  return text;
}

// --- The frame ---

CVerbFrame::CVerbFrame() : status_(1) {}

CVerbFrame::CVerbFrame(const CObjectRef& clause, const CWordAnalyserRef& source,
                       const CWordAnalyserRef& target)
    : clause_(clause), source_(source), target_(target) {
  if (!Build()) status_ = 1;
}

CVerbFrame::~CVerbFrame() = default;

// Reads the clause's children and those of its verb phrase as one sequence, in tree order. A
// clause of object A, a verb phrase holding the verb bar and object B, then particle C gives the
// slots A, B, C. False leaves what was read so far in place.
bool CVerbFrame::Build() {
  // A second build reads the clause afresh rather than adding to what the
  // first one read.
  slots_.Clear();
  verbPhrase_.Release();
  verb_.Release();
  passive_ = 0;
  currentSlot_ = -1;
  currentAdverb_.Release();
  particleMark_ = 0;
  particleSlot_ = -1;
  if (!IsKind(clause_, kNodeKindStatement)) return false;
  // The antecedent of a relative clause goes in first, as slot 0, so the searches meet it before
  // the clause's own objects.
  if (IsKind(clause_.GetPreviousSibling(), kNodeKindRelativeBar) && !ReadRelativeAntecedent()) {
    return false;
  }
  bool hasVerbPhrase = false;
  for (CObjectRef child = clause_.GetFirstChild(); !child.IsEmpty();
       child = child.GetNextSibling()) {
    if (IsKind(child, kNodeKindVerbPhrase)) hasVerbPhrase = true;
  }
  // The main loop would also end successfully on a clause without a verb phrase, so this is ruled
  // out before it starts.
  if (!hasVerbPhrase) return false;

  bool inside = false;
  bool justAfterVerb = false;
  CObjectRef node = clause_.GetFirstChild();
  for (;;) {
    if (node.IsEmpty()) {
      // The end of a child list means one of two things: inside the verb phrase the walk returns
      // to the sibling after it, outside it the clause is done.
      if (!inside) return true;
      inside = false;
      node = verbPhrase_.GetNextSibling();
      continue;
    }
    switch (node.GetNodeType()) {
      case kNodeKindVerbBar:
        verb_ = node;
        // Stays set until the next object or particle, so an adverb group between the verb and its
        // object does not clear it.
        justAfterVerb = true;
        {
          const int32_t voice = ReadNumber(node, kSlotVoice);
          // AppendSlot reads passive_, so the voice only affects the particle marking of objects
          // that come after the verb bar.
          if (voice == kValuePassiveVoice || voice == kValueTruePassiveVoice) passive_ = 1;
        }
        node = node.GetNextSibling();
        break;
      case kNodeKindVerbPhrase:
        // verbPhrase_ is the single place to return to, so a verb phrase directly inside another
        // cannot be walked and fails the build.
        if (inside) return false;
        inside = true;
        verbPhrase_ = node;
        node = node.GetFirstChild();
        break;
      case kNodeKindObject:
      case kNodeKindParticle:
        if (!AppendSlot(node, justAfterVerb)) return false;
        justAfterVerb = false;
        node = node.GetNextSibling();
        break;
      default:
        node = node.GetNextSibling();
        break;
    }
  }
}

bool CVerbFrame::ReadRelativeAntecedent() {
  const CObjectRef relativeClause = clause_.GetParent();
  const CObjectRef outer = relativeClause.GetParent();
  if (!IsKind(relativeClause, kNodeKindRelativeClause) || !IsKind(outer, kNodeKindNounPhrase)) {
    return false;
  }
  return slots_.Append(CVerbFrameSlot(outer));
}

// Adds the slot and, for an English source, notes which slot may hold the verb's particle. In
// "look at the house" the slot of "at the house" follows the verb and is marked. In a passive
// clause a prepositional slot there counts only if its node is a particle; a bare preposition
// counts anywhere.
bool CVerbFrame::AppendSlot(const CObjectRef& node, bool justAfterVerb) {
  const CVerbFrameSlot slot(node);
  if (!slots_.Append(slot)) return false;
  if (source_.GetLanguage() != kLanguageEnglish) return true;
  const bool behindVerb = justAfterVerb && (passive_ == 0 || IsKind(node, kNodeKindParticle)) &&
                          slot.kind == kSlotPrepObject;
  if (behindVerb || slot.kind == kSlotBarePreposition) {
    particleMark_ = 1;
    // The index is taken after the append, and a later candidate replaces an earlier one.
    particleSlot_ = static_cast<int32_t>(slots_.GetCount()) - 1;
  }
  return true;
}

// Success leaves the slot found in currentSlot_ for GetCurrentSlotNode; failure sets -1, so that
// no result of an earlier search remains.
bool CVerbFrame::FindSlot(int32_t objectType, const CRefString& preposition, uint8_t particle) {
  if (FindSlotOnce(objectType, preposition, particle)) return true;
  // In a passive clause the subject plays the direct object.
  if (passive_ != 0 && objectType == kValueSxDirect &&
      FindSlotOnce(kValueSxSubject, preposition, 0)) {
    return true;
  }
  currentSlot_ = -1;
  return false;
}

// Returns the first slot that fits by type, by preposition or as the marked particle slot. Type 0
// with an empty preposition matches nothing. On failure currentSlot_ is left alone, which is why
// FindSlot clears it.
bool CVerbFrame::FindSlotOnce(int32_t objectType, const CRefString& preposition, uint8_t particle) {
  const uint32_t count = slots_.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    const CVerbFrameSlot& slot = slots_.GetAt(i);
    const bool byType = objectType != 0 && slot.objectType == objectType;
    const bool byText = !preposition.IsEmpty() && objectType == 0 &&
                        slot.preposition == preposition && slot.kind != kSlotBarePreposition;
    // Lets the noun behind a particle serve as direct object: with "at" marked in "look at the
    // house", a search for a direct object with particle set and no preposition finds that slot.
    const bool behindParticle = objectType == kValueSxDirect && preposition.IsEmpty() &&
                                particle != 0 && particleMark_ != 0 &&
                                static_cast<int32_t>(i) == particleSlot_ &&
                                (slot.kind == kSlotPrepObject || slot.kind == kSlotRelative);
    if (byType || byText || behindParticle) {
      currentSlot_ = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}

const CObjectRef& CVerbFrame::GetCurrentSlotNode() const {
  // The method returns a reference, so the empty answer needs an object that outlives the call.
  // Other results refer into slots_, which Build clears.
  static const CNeverDestroyed<CObjectRef> empty;
  if (currentSlot_ < 0) return empty.Get();
  return slots_.GetAt(static_cast<uint32_t>(currentSlot_)).object;
}

bool CVerbFrame::FindAdverb(const CRefString& text) {
  // Released first, so a failed search leaves no adverb from an earlier one.
  currentAdverb_.Release();
  // Only a group standing directly after the verb bar is searched; adverbs elsewhere in the clause
  // are not found.
  const CObjectRef group = verb_.GetNextSibling();
  if (!IsKind(group, kNodeKindAdverbGroup)) return false;
  for (CObjectRef child = group.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    if (child.GetSlotValueAt(CObjectPath(), kSlotWord).GetText() == text) {
      currentAdverb_ = child;
      return true;
    }
  }
  return false;
}

// Compares with the whole preposition text of the marked slot, so "out" does not match "out of".
bool CVerbFrame::IsParticle(const CRefString& text) const {
  if (particleMark_ == 0 || particleSlot_ < 0) return false;
  return slots_.GetAt(static_cast<uint32_t>(particleSlot_)).preposition == text;
}

CObjectRef CVerbFrame::GetVerbWord() const { return FollowPrimaryToWord(verb_); }

// Follows group references until a word turns up. An empty result means that the chain broke off
// or that none of its first kMaxReferentDepth nodes, the start included, was a word.
CObjectRef FollowPrimaryToWord(const CObjectRef& start) {
  CObjectRef node = start;
  // Groups refuse loops of references, but a chain is still walked only
  // as far as any reference walk goes, so that one step of a rule stays
  // bounded whatever the tree holds.
  for (int32_t depth = 0; depth < kMaxReferentDepth; ++depth) {
    if (node.IsEmpty() || node.GetNodeType() == kNodeKindWord) return node;
    node = node.GetGroupRefs();
  }
  return CObjectRef();
}

// Gives the last node of the verb together with its adverbs: the adverb group if one directly
// follows the verb bar, else the bar itself, and an empty reference without a verb.
CObjectRef CVerbFrame::GetVerbAnchor() const {
  if (verb_.IsEmpty()) return CObjectRef();
  CObjectRef next = verb_.GetNextSibling();
  return IsKind(next, kNodeKindAdverbGroup) ? next : verb_;
}
