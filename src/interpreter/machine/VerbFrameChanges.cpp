// Changing the objects of a clause: another role or preposition for a slot,
// and the deletions and adverb changes of verb-frame rules.
#include "interpreter/machine/VerbFrame.h"

#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseNode.h"
#include "model/tree/WordNode.h"

using namespace verb_frame;

namespace {

CObjectPath SourceSide() { return CObjectPath(); }

CReadingOp EntryTextTest(uint8_t category, const CRefString& text) {
  return CReadingOp(ReadingOpEntryText, category, CTaggedValue(text));
}

// A word keeps the target text: the reading with that entry text when the
// word has one, otherwise the text is given to the word.
void Retext(const CObjectRef& word, uint8_t category, const CRefString& text,
            const CWordAnalyserRef& source, const CWordAnalyserRef& target) {
  const CReadingOp op = EntryTextTest(category, text);
  if (word.TestOpExAt(TargetSidePath(), op)) {
    word.ApplyCompoundOpAt(TargetSidePath(), op);
  } else {
    word.ApplyTextOp(TargetSidePath(), text, source, target);
  }
}

// The bar's words are replaced by one preposition: its old first word when
// that is a preposition (retexted), else a new word for x.
void ReplacePreposition(const CObjectRef& bar, const CRefString& text,
                        const CWordAnalyserRef& source, const CWordAnalyserRef& target) {
  // The first word is taken out and kept, then the loop empties the bar. It rereads the first
  // child after each detach, since a detached node no longer leads to its old siblings.
  CObjectRef first = bar.GetFirstChild();
  first.DetachFromTree();
  for (CObjectRef rest = bar.GetFirstChild(); !rest.IsEmpty(); rest = bar.GetFirstChild()) {
    rest.DetachFromTree();
  }
  // With a bar reading "out of" and the new text "from", "out" is retexted if it has a preposition
  // reading, while "of" is already gone. A bar that had no words gets a new word too.
  if (!first.IsEmpty() && first.TestOpAt(SourceSide(), ReadingCategoryTest(kPosPreposition))) {
    Retext(first, kPosPreposition, text, source, target);
  } else {
    first = MakePrepositionWordNode(text, source, target);
  }
  bar.PrependChild(first);
  bar.SetGroupLink(first);
}

// The object type goes to the source side, but the caller picks the side for the preposition:
// MakePlain clears it on the source side, MakePrepositional writes the new text on the target
// side.
void SetObjectAttributes(const CObjectRef& node, int32_t objectType, const CObjectPath& prepSide,
                         const CRefString& preposition) {
  node.SetSlotValueAt(SourceSide(), kSlotObjectType, CTaggedValue(objectType));
  node.SetSlotValueAt(prepSide, kSlotObjectPrep, CTaggedValue(preposition));
}

}  // namespace

CObjectRef MakePrepositionWordNode(const CRefString& text, const CWordAnalyserRef& source,
                                   const CWordAnalyserRef& target) {
  CTransWord word = target.AnalyseWord(text);
  const CObjectPath path;
  word.ApplyCompoundOp(path, ReadingCategoryTest(kPosPreposition));
  word.ChooseAlternative(path, source);
  word.ChooseAlternative(path, source);
  word.ExpandAll();
  return MakeWordNode(word);
}

// --- Slots ---

bool CVerbFrameSlot::Restructure(int32_t newType, int32_t newKind, const CRefString& text,
                                 const CWordAnalyserRef& source, const CWordAnalyserRef& target) {
  // A slot read only in part does not know all the nodes it would move;
  // rebuilding it from what it knows would drop the rest of the object.
  if (status != 0) return true;
  if (newKind == kSlotNounObject) {
    MakePlain(newType);
  } else if (newKind == kSlotPrepObject) {
    MakePrepositional(newType, text, source, target);
  }
  return true;
}

// Goes by the present parent links, not by the stored kind. A slot read as 201 that MakePlain
// flattened has its noun phrase directly under the object and answers 200; one read as 200 that
// MakePrepositional wrapped answers 201.
int32_t CVerbFrameSlot::GetShape() const {
  if (kind != kSlotNounObject && kind != kSlotPrepObject) return kind;
  const bool underPhrase = !prepositionPhrase.IsEmpty() &&
                           nounPhrase.GetParent().IsSame(prepositionPhrase) &&
                           prepositionPhrase.GetParent().IsSame(object);
  return underPhrase ? kSlotPrepObject : kSlotNounObject;
}

void CVerbFrameSlot::MakePlain(int32_t newType) {
  switch (GetShape()) {
    case kSlotPrepObject:
      // The noun phrase has to leave the phrase before the phrase is detached, or it would go out
      // of the tree with it. The slot keeps its handles to the detached bar and phrase, which is
      // why GetShape compares parents.
      nounPhrase.Unlink();
      prepositionBar.DetachFromTree();
      prepositionPhrase.DetachFromTree();
      object.PrependChild(nounPhrase);
      object.SetGroupLink(nounPhrase);
      SetObjectAttributes(object, newType, SourceSide(), CRefString(""));
      break;
    case kSlotRelative:
      if (!prepositionBar.IsEmpty()) prepositionBar.DetachFromTree();
      // For an antecedent the attributes sit on the relative bar; the antecedent's own node is not
      // touched.
      SetObjectAttributes(relativeBar, newType, SourceSide(), CRefString(""));
      break;
    default:
      // There is no phrase to take apart here, so only the type changes and the preposition
      // attribute stays.
      object.SetSlotValueAt(SourceSide(), kSlotObjectType, CTaggedValue(newType));
      break;
  }
}

void CVerbFrameSlot::MakePrepositional(int32_t newType, const CRefString& text,
                                       const CWordAnalyserRef& source,
                                       const CWordAnalyserRef& target) {
  switch (GetShape()) {
    case kSlotNounObject: {
      const CObjectRef word = MakePrepositionWordNode(text, source, target);
      CObjectRef bar = MakeGroupNode(kNodeKindPrepositionBar, word);
      CObjectRef phrase = MakeGroupNode(kNodeKindPrepositionPhrase, CObjectRef());
      // The new nodes are made before the tree is touched, so giving up here leaves the object as
      // it was.
      if (bar.IsEmpty() || phrase.IsEmpty()) return;
      bar.PrependChild(word);
      phrase.PrependChild(bar);
      nounPhrase.Unlink();
      phrase.AppendChild(nounPhrase);
      // The bar stands first in word order, but the noun phrase is the primary referent, so a walk
      // down the referents reaches the noun and not the preposition.
      phrase.SetGroupLink(nounPhrase);
      object.PrependChild(phrase);
      object.SetGroupLink(phrase);
      prepositionBar = bar;
      prepositionPhrase = phrase;
      SetObjectAttributes(object, newType, TargetSidePath(), text);
      break;
    }
    case kSlotPrepObject:
      ReplacePreposition(prepositionBar, text, source, target);
      SetObjectAttributes(object, newType, TargetSidePath(), text);
      break;
    case kSlotRelative:
      // A bar an earlier change took away is not put back: a new one is.
      if (prepositionBar.IsEmpty() || !prepositionBar.GetParent().IsSame(relativeBar)) {
        prepositionBar = MakeGroupNode(kNodeKindPrepositionBar, CObjectRef());
        relativeBar.PrependChild(prepositionBar);
      }
      ReplacePreposition(prepositionBar, text, source, target);
      SetObjectAttributes(relativeBar, newType, TargetSidePath(), text);
      break;
    default:
      break;
  }
}

// --- The frame ---

void CVerbFrame::Make(int32_t objectType, const CRefString& preposition) {
  if (currentSlot_ < 0 || static_cast<uint32_t>(currentSlot_) >= slots_.GetCount()) return;
  // `SX_Indirect` with "to" gives the prepositional kind and wraps the object; with an empty text
  // it does not. The kind is only passed on, and the slot's own fields stay as read.
  const int32_t kind = SlotKindForObjectType(objectType, preposition);
  slots_.ItemAt(static_cast<uint32_t>(currentSlot_))
      .Restructure(objectType, kind, preposition, source_, target_);
}

void CVerbFrame::DeleteCurrentSlot() {
  if (currentSlot_ < 0) return;
  const CVerbFrameSlot& slot = slots_.GetAt(static_cast<uint32_t>(currentSlot_));
  if (slot.relative != 0) return;
  // The slot stays in the list with its handle, so the indexes of the other slots remain valid.
  slot.object.DetachFromTree();
}

void CVerbFrame::DeleteAdverb() { currentAdverb_.DetachFromTree(); }

void CVerbFrame::DeleteParticle() {
  if (particleMark_ == 0 || particleSlot_ < 0 ||
      static_cast<uint32_t>(particleSlot_) >= slots_.GetCount()) {
    return;
  }
  CVerbFrameSlot& slot = slots_.ItemAt(static_cast<uint32_t>(particleSlot_));
  // Restructure leaves a partly read slot alone, so such a slot must not be relabelled below
  // either.
  if (slot.kind == kSlotPrepObject && slot.status == 0) {
    slot.Restructure(kValueSxDirect, kSlotNounObject, CRefString(), source_, target_);
    // Unlike Make, this also updates the slot's own fields: later look-ups find it as the direct
    // object and no longer by the particle's text, and a second call matches neither branch.
    slot.objectType = kValueSxDirect;
    slot.kind = kSlotNounObject;
    slot.preposition.Empty();
  } else if (slot.kind == kSlotBarePreposition) {
    slot.object.DetachFromTree();
  }
}

void CVerbFrame::MakeAdverb(const CRefString& text) {
  const CObjectRef word = FollowPrimaryToWord(currentAdverb_);
  if (word.IsEmpty()) return;
  Retext(word, kPosAdverb, text, source_, target_);
}
