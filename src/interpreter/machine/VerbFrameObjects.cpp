// New objects and particles: words looked up in the target language,
// given the group subtree of an object, and placed in the clause.
#include "interpreter/machine/VerbFrame.h"

#include <cstddef>
#include <utility>

#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseNode.h"
#include "model/tree/WordNode.h"

using namespace verb_frame;

namespace {

CObjectPath PrimaryTarget() {
  CObjectPath path;
  path.part = kPathPartPrimary;
  path.side = kPathSideTarget;
  return path;
}

CReadingOp FormTest(uint8_t category, int32_t form) {
  return CReadingOp(ReadingOpForm, category, CTaggedValue(form));
}

CReadingOp FeatureTest(uint8_t category, const char* name) {
  return CReadingOp(ReadingOpFeatureSpec, category, CTaggedValue(CRefString(name)));
}

// Keeps the word to the readings of the first category it has, in the order
// given; answers that category's index, or -1 when it has none of them.
template <size_t N>
int Restrict(CTransWord& word, const uint8_t (&categories)[N]) {
  const CObjectPath path;
  for (size_t i = 0; i < N; ++i) {
    const CReadingOp op = ReadingCategoryTest(categories[i]);
    // The first hit ends the search, so the order of the list decides: a word with noun and verb
    // readings, tested for noun first, loses its verb readings. Without a hit the word keeps all
    // its readings.
    if (word.TestOpEx(path, op)) {
      word.ApplyCompoundOp(path, op);
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Choose(CTransWord& word, const CWordAnalyserRef& source) {
  const CObjectPath path;
  word.ChooseAlternative(path, source);
  word.ChooseAlternative(path, source);
}

// The head word of a new object: category, number and gender from its
// forms.
CObjectRef MakeHeadWord(const CRefString& text, const CWordAnalyserRef& source,
                        const CWordAnalyserRef& target) {
  // The index Restrict answers is used for both tables, so they must keep the same length and
  // order. Index 3, a personal pronoun, gives kPosPronoun as the category for the form tests
  // below.
  static constexpr uint8_t kOrder[] = {kPosNoun, kPosAdjective, kPosPronoun, kPosPersonalPronoun,
                                       kPosVerb};
  // A personal pronoun counts as a pronoun.
  static constexpr uint8_t kWorking[] = {kPosNoun, kPosAdjective, kPosPronoun, kPosPronoun,
                                         kPosVerb};
  const CObjectPath path;
  CTransWord word = target.AnalyseWord(text);
  const int found = Restrict(word, kOrder);
  const uint8_t category = found < 0 ? kPosNoun : kWorking[found];
  if (category == kPosVerb) word.SetSlotValue(path, kSlotTense, CTaggedValue(kValueTnsInfinitive));
  Choose(word, source);
  const bool plural = word.TestOp(path, FormTest(category, kFormPlural));
  word.SetSlotValue(path, kSlotNumber, CTaggedValue(plural ? kValueNumPlural : kValueNumSingular));
  static constexpr std::pair<int32_t, int32_t> kGenders[] = {
      {kFormMasculineMorph, kValueGenMasculine},
      {kFormFeminineMorph, kValueGenFeminine},
      {kFormNeuterMorph, kValueGenNeuter},
  };
  // The first form found wins, masculine before feminine before neuter; with none of them the
  // gender is not set here.
  for (const auto& [form, gender] : kGenders) {
    if (word.TestOp(path, FormTest(category, form))) {
      word.SetSlotValue(path, kSlotGender, CTaggedValue(gender));
      break;
    }
  }
  word.ExpandAll();
  return MakeWordNode(word);
}

// A determiner that agrees with the head word's target number and gender.
CObjectRef MakeDeterminerWord(const CRefString& text, const CObjectRef& head,
                              const CWordAnalyserRef& source, const CWordAnalyserRef& target) {
  static constexpr uint8_t kOrder[] = {kPosArticle, kPosPossessiveAdjective, kPosDemonstrative,
                                       kPosAdjective};
  CTransWord word = target.AnalyseWord(text);
  // The answer is not needed: a word with none of these categories keeps all its readings and
  // still becomes the determiner.
  Restrict(word, kOrder);
  Choose(word, source);
  word.ExpandAll();
  // The head has to be finished first, as its number and gender are copied here: a plural feminine
  // head makes the determiner plural and feminine.
  for (const int32_t attribute : {kSlotNumber, kSlotGender}) {
    word.SetSlotValue(TargetSidePath(), attribute,
                      head.GetSlotValueAt(TargetSidePath(), attribute));
  }
  return MakeWordNode(word);
}

// A group of the kind with the node as its only child and primary
// referent.
CObjectRef MakeGroupOver(int32_t kind, const CObjectRef& node) {
  CObjectRef group = MakeGroupNode(kind, node);
  group.AppendChild(node);
  return group;
}

}  // namespace

// Builds from the inside out: head word, noun bar, noun phrase, then the object above them. For
// "with", "the", "knife" and kind 201 the result is an object over a preposition phrase that holds
// the preposition bar ("with") and the noun phrase, in which the determiner group ("the") stands
// before the noun bar ("knife").
CVerbFrameSlot& CVerbFrameSlot::CreateObject(CVerbFrameSlot& slot, int32_t objectType, int32_t kind,
                                             const CRefString& preposition,
                                             const CRefString& determiner, const CRefString& text,
                                             const CWordAnalyserRef& source,
                                             const CWordAnalyserRef& target) {
  slot = CVerbFrameSlot();
  slot.objectType = objectType;
  slot.kind = kind;
  slot.preposition = preposition;
  const CObjectRef head = MakeHeadWord(text, source, target);
  const CObjectRef nounBar = MakeGroupOver(kNodeKindNounBar, head);
  slot.nounPhrase = MakeGroupOver(kNodeKindNounPhrase, nounBar);
  if (!determiner.IsEmpty()) {
    const CObjectRef article = MakeDeterminerWord(determiner, head, source, target);
    const CObjectRef group = MakeGroupOver(kNodeKindDeterminer, article);
    // The determiner goes before the noun bar but is only added as a further referent, so the noun
    // bar that MakeGroupOver linked stays the primary one.
    slot.nounPhrase.PrependChild(group);
    slot.nounPhrase.AddGroupRef(group);
  }
  slot.object = MakeGroupNode(kNodeKindObject, CObjectRef());
  switch (kind) {
    case kSlotPrepObject:
      // A prepositional kind without a text falls through and gives a plain object, so no word is
      // looked up for an empty preposition.
      if (!preposition.IsEmpty()) {
        slot.prepositionBar = MakeGroupOver(kNodeKindPrepositionBar,
                                            MakePrepositionWordNode(preposition, source, target));
        slot.prepositionPhrase = MakeGroupOver(kNodeKindPrepositionPhrase, slot.prepositionBar);
        slot.prepositionPhrase.AppendChild(slot.nounPhrase);
        // MakeGroupOver made the bar the phrase's primary referent; the link is moved to the noun
        // phrase so that the referents lead to the noun.
        slot.prepositionPhrase.SetGroupLink(slot.nounPhrase);
        slot.object.AppendChild(slot.prepositionPhrase);
        slot.object.SetGroupLink(slot.prepositionPhrase);
        break;
      }
      [[fallthrough]];
    case kSlotNounObject:
    case kSlotAdjectiveObject:
      slot.object.AppendChild(slot.nounPhrase);
      slot.object.SetGroupLink(slot.nounPhrase);
      break;
    case kSlotBarePreposition:
      // Only the word is wanted here. It is taken out of the noun bar before the noun phrase, with
      // any determiner, is given up.
      head.DetachFromTree();
      slot.object.AppendChild(head);
      slot.object.SetGroupLink(head);
      slot.nounPhrase.Release();
      break;
    default:
      // Other kinds, such as 206, have no shape to build. The empty object tells AddObject to
      // insert nothing.
      slot.object.Release();
      return slot;
  }
  slot.object.SetSlotValueAt(CObjectPath(), kSlotObjectType, CTaggedValue(objectType));
  slot.object.SetSlotValueAt(CObjectPath(), kSlotObjectPrep, CTaggedValue(preposition));
  return slot;
}

void CVerbFrame::AddObject(int32_t objectType, const CRefString& preposition,
                           const CRefString& determiner, const CRefString& word) {
  const int32_t kind = SlotKindForObjectType(objectType, preposition);
  CRefString text = word;
  // FindSlot moves the current slot, so it stands last and runs only for "oneself" with an English
  // target. Without a subject the text stays "oneself".
  if (text == "oneself" && target_.GetLanguage() == kLanguageEnglish &&
      FindSlot(kValueSxSubject, CRefString(), 0)) {
    const CObjectRef& subject = GetCurrentSlotNode();
    const int32_t person = subject.GetSlotValueAt(TargetSidePath(), kSlotPerson).GetNumber();
    const int32_t gender = subject.GetSlotValueAt(TargetSidePath(), kSlotGender).GetNumber();
    const bool plural =
        subject.GetSlotValueAt(TargetSidePath(), kSlotNumber).GetNumber() == kValueNumPlural;
    // A third person singular feminine subject gives "herself", a plural one "themselves" whatever
    // its gender. A person that is none of the three leaves "oneself".
    if (person == kValueFirstPerson) {
      text = plural ? "ourselves" : "myself";
    } else if (person == kValueSecondPerson) {
      text = plural ? "yourselves" : "yourself";
    } else if (person == kValueThirdPerson) {
      text = plural                    ? "themselves"
             : gender == kValueGenMasculine ? "himself"
             : gender == kValueGenFeminine  ? "herself"
                                       : "itself";
    }
  }
  CVerbFrameSlot slot;
  CVerbFrameSlot::CreateObject(slot, objectType, kind, preposition, determiner, text, source_,
                               target_);
  const CObjectRef& object = slot.object;
  if (object.IsEmpty()) return;
  switch (objectType) {
    case kValueSxDirect:
    case kValueSxPredicateNominative:
    case kValueSxPredicateAdjective:
    case kValueSxParticle:
      // The new object comes right behind the verb or its adverb group, and so before objects
      // already there.
      GetVerbAnchor().InsertAfter(object);
      break;
    case kValueSxIndirect: {
      CObjectRef anchor = GetVerbAnchor();
      const CObjectRef next = anchor.GetNextSibling();
      // Only the next sibling is looked at. With a preposition the new object goes behind a direct
      // object ("give the book to her"); without one it goes before it ("give her the book").
      if (!preposition.IsEmpty() && next.GetNodeType() == kNodeKindObject &&
          next.GetSlotValueAt(CObjectPath(), kSlotObjectType).GetNumber() == kValueSxDirect) {
        anchor = next;
      }
      anchor.InsertAfter(object);
      break;
    }
    case kValueSxSubject:
      verbPhrase_.InsertBefore(object);
      break;
    default:
      verbPhrase_.AppendChild(object);
      break;
  }
}

void CVerbFrame::AddParticle(const CRefString& text) {
  const CObjectRef anchor = GetVerbAnchor();
  const CObjectRef direct = anchor.GetNextSibling();
  const CObjectRef word = MakePrepositionWordNode(text, source_, target_);
  const CObjectRef particle =
      MakeGroupOver(kNodeKindObject, MakeGroupOver(kNodeKindPrepositionBar, word));
  // The particle stays next to the verb unless a direct object follows at once and the verb is
  // marked "Separable".
  const bool beforeObject =
      direct.GetNodeType() != kNodeKindObject ||
      direct.GetSlotValueAt(CObjectPath(), kSlotObjectType).GetNumber() != kValueSxDirect ||
      !verb_.TestOpExAt(PrimaryTarget(), FeatureTest(kPosVerb, "Separable"));
  bool afterObject = false;
  if (!beforeObject) {
    // With a separable verb, a noun object keeps the particle before it ("pick up the book"),
    // while a pronoun puts it behind ("pick it up"). "AlwaysSeparated" puts it behind either sort
    // of direct object.
    afterObject = verb_.TestOpExAt(PrimaryTarget(), FeatureTest(kPosVerb, "AlwaysSeparated")) ||
                  direct.TestOpExAt(PrimaryTarget(), ReadingCategoryTest(kPosPersonalPronoun)) ||
                  direct.TestOpExAt(PrimaryTarget(), ReadingCategoryTest(kPosPronoun));
  }
  (afterObject ? direct : anchor).InsertAfter(particle);
}
