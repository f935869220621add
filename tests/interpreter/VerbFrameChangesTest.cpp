// Changing a clause's objects through its verb frame: roles and
// prepositions, deletions, and adverbs given another word.
#include <gtest/gtest.h>

#include <string>

#include "VerbFrameTestClauses.h"

namespace verb_frame_changes_test {

using namespace verb_frame_test;

// German target words the changes look up.
CWordAnalyserRef GermanTarget() {
  // "zu" is listed twice, as a noun first and then as a preposition, so a look-up of it brings a
  // reading that a new preposition has to drop. "mit" and "vor" have a single reading each.
  return Analyser(kLanguageGerman, {{"zu", kPosNoun, "Zu"},
                                    {"zu", kPosPreposition, "zu"},
                                    {"mit", kPosPreposition, "mit"},
                                    {"vor", kPosPreposition, "vor"}});
}

// Both handles refer into one tree: the phrase is the second child of the clause. Tests keep the
// phrase to check that an object still hangs where it was put, or to dump the objects without the
// subject.
struct SClause {
  CObjectRef clause;
  CObjectRef phrase;
};

// "(he) gave <objects>" with the objects in the verb phrase.
SClause Gave(std::initializer_list<CObjectRef> objects) {
  SClause tree;
  tree.phrase = Group(kNodeKindVerbPhrase, {VerbBar("gave")});
  // Objects follow the verb bar in list order, and an empty list leaves a phrase with the verb bar
  // alone. The subject stands before the phrase, so in a frame built on this clause "he" is slot 0
  // and the first object is slot 1.
  for (const CObjectRef& object : objects) tree.phrase.AppendChild(object);
  tree.clause = Group(kNodeKindStatement, {Obj(kValueSxSubject, NounPhrase("he")), tree.phrase});
  return tree;
}

TEST(VerbFrameChangesTest, MakeTurnsObjectsToAndFromPrepositionalObjects) {
  // findType picks the slot, and newType and preposition go to Make. The type expected afterwards
  // has its own field because a refused change keeps the old one: asked for
  // kValueSxPredicateAdjective, the last case must still read kValueSxDirect.
  struct SCase {
    const char* name;
    CObjectRef object;
    int32_t findType;
    int32_t newType;
    const char* preposition;
    const char* expected;
    int32_t expectedType;
    const char* expectedSourcePrep;
    const char* expectedTargetPrep;
  };
  const SCase cases[] = {
      {"plain to prepositional", Obj(kValueSxDirect, NounPhrase("him")), kValueSxDirect,
       kValueSxIndirect, "zu", "Object(PrepositionPhrase(PrepositionBar(zu) NounPhrase(him)))",
       kValueSxIndirect, "", "zu"},
      {"prepositional to plain", PrepObj(kValueSxIndirect, {"to"}, "him"), kValueSxIndirect,
       kValueSxDirect, "", "Object(NounPhrase(him))", kValueSxDirect, "", ""},
      {"time with a preposition", Obj(kValueSxTime, NounPhrase("day")), kValueSxTime, kValueSxTime,
       "vor", "Object(PrepositionPhrase(PrepositionBar(vor) NounPhrase(day)))", kValueSxTime, "",
       "vor"},
      {"plain stays plain, type changed", Obj(kValueSxDirect, NounPhrase("him")), kValueSxDirect,
       kValueSxSubject, "", "Object(NounPhrase(him))", kValueSxSubject, "", ""},
      {"an adjective object is left alone", Obj(kValueSxDirect, NounPhrase("it")), kValueSxDirect,
       kValueSxPredicateAdjective, "", "Object(NounPhrase(it))", kValueSxDirect, "", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's object is a handle to a node, so changes made through the frame show up in
    // c.object. Each case's node is therefore good for one run and has to be built anew for
    // another.
    const SClause tree = Gave({c.object});
    CVerbFrame frame(tree.clause, Analyser(kLanguageEnglish), GermanTarget());
    // Make works on the current slot, which a successful FindSlot sets. Without this assertion a
    // failed search would show up later as a puzzling tree mismatch.
    ASSERT_TRUE(frame.FindSlot(c.findType, CRefString(), 0));
    frame.Make(c.newType, c.preposition);
    EXPECT_EQ(Dump(c.object), c.expected);
    EXPECT_EQ(GetNumber(c.object, kSlotObjectType), c.expectedType);
    // The two sides are checked apart: making "zu" from a plain object fills the target side and
    // leaves the source side empty.
    EXPECT_EQ(GetString(c.object, kSlotObjectPrep), c.expectedSourcePrep);
    EXPECT_EQ(GetString(c.object, kSlotObjectPrep, kPathSideTarget), c.expectedTargetPrep);
    // The object's head is the first child, all the way down.
    CObjectRef node = c.object;
    // Follows the head links down to the noun phrase. For
    // Object(PrepositionPhrase(PrepositionBar(zu) NounPhrase(him))) that is two rounds: the
    // object's head is its first child, but the preposition phrase begins with a bar, so its head
    // must be the last child. A plain object takes one round.
    while (node.GetNodeType() >= kNodeKindGroup && node.GetNodeType() != kNodeKindNounPhrase) {
      EXPECT_TRUE(node.GetGroupRefs().IsSame(
          node.GetFirstChild().GetNodeType() == kNodeKindPrepositionBar ? node.GetLastChild()
                                                                     : node.GetFirstChild()))
          << Dump(node);
      node = node.GetGroupRefs();
    }
    // The object still stands where it stood.
    EXPECT_TRUE(c.object.GetParent().IsSame(tree.phrase));
  }
}

TEST(VerbFrameChangesTest, SecondChangeOfOneSlotWorksFromTheObjectAsItStands) {
  struct SStep {
    int32_t objectType;
    const char* preposition;
  };
  struct SCase {
    const char* name;
    CObjectRef object;
    int32_t findType;
    SStep first;
    SStep second;
    const char* expected;
  };
  // The dumps tell a reworded preposition from a new one. "zu" followed by "mit" gives zu=mit, the
  // old word with a new target text. When a plain step comes between, the bar is gone, and the
  // later preposition is a fresh word that shows as "mit" alone.
  const SCase cases[] = {
      {"a new preposition replaces the one just made",
       Obj(kValueSxDirect, NounPhrase("him")),
       kValueSxDirect,
       {kValueSxIndirect, "zu"},
       {kValueSxIndirect, "mit"},
       "Object(PrepositionPhrase(PrepositionBar(zu=mit) NounPhrase(him)))"},
      {"made prepositional, then plain again",
       Obj(kValueSxDirect, NounPhrase("him")),
       kValueSxDirect,
       {kValueSxIndirect, "zu"},
       {kValueSxDirect, ""},
       "Object(NounPhrase(him))"},
      {"made plain, then prepositional again",
       PrepObj(kValueSxIndirect, {"to"}, "him"),
       kValueSxIndirect,
       {kValueSxDirect, ""},
       {kValueSxIndirect, "mit"},
       "Object(PrepositionPhrase(PrepositionBar(mit) NounPhrase(him)))"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVerbFrame frame(Gave({c.object}).clause, Analyser(kLanguageEnglish), GermanTarget());
    // One search serves both changes. After the first Make the object may have another type, so
    // the second relies on the slot still being current instead of looking it up by findType
    // again.
    ASSERT_TRUE(frame.FindSlot(c.findType, CRefString(), 0));
    frame.Make(c.first.objectType, c.first.preposition);
    frame.Make(c.second.objectType, c.second.preposition);
    EXPECT_EQ(Dump(c.object), c.expected);
    EXPECT_EQ(GetNumber(c.object, kSlotObjectType), c.second.objectType);
  }

  // A relative bar whose preposition was taken away gets a new one.
  const CObjectRef bar = Group(kNodeKindRelativeBar, {Word("whom", kPosPronoun)});
  const CObjectRef clause =
      Group(kNodeKindStatement, {Group(kNodeKindVerbPhrase, {VerbBar("met")})});
  const CObjectRef relative = Group(kNodeKindRelativeClause, {bar, clause});
  // The clause itself holds no direct object. The type on the relative clause is what lets the
  // search for kValueSxDirect find the antecedent's slot.
  SetNumber(relative, kSlotObjectType, kValueSxDirect);
  const CObjectRef outer = Group(kNodeKindNounPhrase, {NounPhrase("man"), relative});
  CVerbFrame frame(clause, Analyser(kLanguageEnglish), GermanTarget());
  ASSERT_TRUE(frame.FindSlot(kValueSxDirect, CRefString(), 0));
  frame.Make(kValueSxIndirect, "mit");
  // Taking the preposition away between the other two is the point of the sequence: the bar must
  // end with a new word "zu", not with mit=zu.
  frame.Make(kValueSxDirect, CRefString());
  frame.Make(kValueSxIndirect, "zu");
  EXPECT_EQ(Dump(bar), "RelativeBar(PrepositionBar(zu) whom)");
}

TEST(VerbFrameChangesTest, NewPrepositionKeepsOnlyItsPrepositionReading) {
  const CObjectRef object = Obj(kValueSxDirect, NounPhrase("him"));
  CVerbFrame frame(Gave({object}).clause, Analyser(kLanguageEnglish), GermanTarget());
  ASSERT_TRUE(frame.FindSlot(kValueSxDirect, CRefString(), 0));
  frame.Make(kValueSxIndirect, "zu");
  // Three steps down: object, preposition phrase, preposition bar, word. The type is asserted next
  // because a different tree shape would make the reading test meaningless.
  const CObjectRef word = object.GetFirstChild().GetFirstChild().GetFirstChild();
  ASSERT_EQ(word.GetNodeType(), kNodeKindWord);
  EXPECT_TRUE(word.TestOpAt(CObjectPath(),
                            CReadingOp(ReadingOpCategory, kPosPreposition, CTaggedValue(0))));
  // One Make costs one look-up in the target analyser, even though the lexicon has two entries for
  // "zu".
  EXPECT_EQ(LexiconOf(frame.GetTargetAnalyser()).looked, (std::vector<std::string>{"zu"}));
}

TEST(VerbFrameChangesTest, ObjectPrepIsWrittenOnTheTargetSideAndClearedOnTheSourceSide) {
  const CObjectRef object = PrepObj(kValueSxIndirect, {"at"}, "picture");
  SetNumber(object, kSlotObjectType, kValueSxIndirect);
  object.SetSlotValueAt(CObjectPath(), kSlotObjectPrep, CTaggedValue(CRefString("at")));
  CVerbFrame frame(Gave({object}).clause, Analyser(kLanguageEnglish), GermanTarget());
  // With type 0 the preposition alone finds the slot, although the object carries
  // kValueSxIndirect.
  ASSERT_TRUE(frame.FindSlot(0, "at", 0));
  frame.Make(kValueSxIndirect, "mit");
  // The sides change at different times. Making "mit" leaves the source "at" in place; the plain
  // change further down clears the source side but leaves "mit" on the target side. Code that
  // reads the target side after a plain change can thus still see the earlier preposition.
  EXPECT_EQ(GetString(object, kSlotObjectPrep), "at");
  EXPECT_EQ(GetString(object, kSlotObjectPrep, kPathSideTarget), "mit");
  frame.Make(kValueSxDirect, CRefString());
  EXPECT_EQ(Dump(object), "Object(NounPhrase(picture))");
  EXPECT_EQ(GetString(object, kSlotObjectPrep), "");
  EXPECT_EQ(GetString(object, kSlotObjectPrep, kPathSideTarget), "mit");
}

TEST(VerbFrameChangesTest, MultiWordPrepositionIsReplacedByOneWord) {
  // The old first word is reused when it is a preposition; otherwise a new
  // word is made.
  const CObjectRef reused = PrepObj(0, {"in", "front", "of"}, "house");
  // The first word, "ahead", is not marked as a preposition; "of" is, but it comes second. So no
  // word of this bar is reused.
  const CObjectRef notPreposition =
      Obj(0, Group(kNodeKindPrepositionPhrase,
                   {Group(kNodeKindPrepositionBar, {Word("ahead"), Word("of", kPosPreposition)}),
                    NounPhrase("door")}));
  // Taken before the change, so that the checks below can prove the same node survived and not
  // just a word with equal text.
  const CObjectRef firstWord = reused.GetFirstChild().GetFirstChild().GetFirstChild();
  CVerbFrame frame(Gave({reused, notPreposition}).clause, Analyser(kLanguageEnglish),
                   GermanTarget());
  // A preposition of several words is searched for as its words joined by single spaces.
  ASSERT_TRUE(frame.FindSlot(0, "in front of", 0));
  frame.Make(0, "vor");
  ASSERT_TRUE(frame.FindSlot(0, "ahead of", 0));
  frame.Make(0, "vor");
  EXPECT_EQ(Dump(reused), "Object(PrepositionPhrase(PrepositionBar(in=vor) NounPhrase(house)))");
  const CObjectRef bar = reused.GetFirstChild().GetFirstChild();
  // "front" and "of" are gone, and the bar's head link must point at the word that is left. A link
  // to a removed word would break code that walks by heads.
  EXPECT_TRUE(bar.GetFirstChild().IsSame(firstWord));
  EXPECT_TRUE(bar.GetGroupRefs().IsSame(firstWord));
  EXPECT_EQ(Dump(notPreposition),
            "Object(PrepositionPhrase(PrepositionBar(vor) NounPhrase(door)))");
  EXPECT_EQ(GetString(reused, kSlotObjectPrep, kPathSideTarget), "vor");
}

TEST(VerbFrameChangesTest, FindSlotAfterMakeSeesTheTextBuildRead) {
  const CObjectRef object = PrepObj(0, {"to"}, "him");
  CVerbFrame frame(Gave({object}).clause, Analyser(kLanguageEnglish), GermanTarget());
  ASSERT_TRUE(frame.FindSlot(0, "to", 0));
  frame.Make(0, "mit");
  EXPECT_EQ(Dump(object), "Object(PrepositionPhrase(PrepositionBar(to=mit) NounPhrase(him)))");
  // The search compares with the preposition read when the frame was built, not with the target
  // word written since. Rules can go on naming a slot by its source preposition after changing it:
  // "to" is found, "mit" is not.
  EXPECT_TRUE(frame.FindSlot(0, "to", 0));
  EXPECT_FALSE(frame.FindSlot(0, "mit", 0));
}

TEST(VerbFrameChangesTest, RelativeAntecedentGetsABarAndKeepsItsPlace) {
  const CObjectRef bar = Group(kNodeKindRelativeBar, {Word("whom", kPosPronoun)});
  const CObjectRef clause =
      Group(kNodeKindStatement,
            {Obj(kValueSxSubject, NounPhrase("she")),
             Group(kNodeKindVerbPhrase, {VerbBar("met"), Obj(kValueSxTime, NounPhrase("today"))})});
  const CObjectRef relative = Group(kNodeKindRelativeClause, {bar, clause});
  SetNumber(relative, kSlotObjectType, kValueSxDirect);
  const CObjectRef outer = Group(kNodeKindNounPhrase, {NounPhrase("man"), relative});
  // Gives the outer noun phrase a parent, so that the check after the delete can tell whether the
  // antecedent was taken out of the sentence.
  const CObjectRef sentence = Group(kNodeKindStatement, {outer});

  CVerbFrame frame(clause, Analyser(kLanguageEnglish), GermanTarget());
  ASSERT_TRUE(frame.FindSlot(kValueSxDirect, CRefString(), 0));
  // The antecedent comes before the clause's own objects: slot 0 is the antecedent, followed by
  // "she" and "today", which makes the three slots counted below.
  ASSERT_EQ(frame.GetCurrentSlot(), 0);
  frame.Make(kValueSxIndirect, "mit");
  EXPECT_EQ(Dump(bar), "RelativeBar(PrepositionBar(mit) whom)");
  // For an antecedent the new type and preposition are read from the relative bar, not from an
  // object node, since the clause has none for it.
  EXPECT_EQ(GetNumber(bar, kSlotObjectType), kValueSxIndirect);
  EXPECT_EQ(GetString(bar, kSlotObjectPrep, kPathSideTarget), "mit");
  // Back to a plain relative: the bar goes again.
  frame.Make(kValueSxDirect, CRefString());
  EXPECT_EQ(Dump(bar), "RelativeBar(whom)");
  EXPECT_EQ(GetNumber(bar, kSlotObjectType), kValueSxDirect);
  EXPECT_EQ(GetString(bar, kSlotObjectPrep), "");

  // DeleteObject never removes the antecedent; other objects go.
  frame.DeleteCurrentSlot();
  EXPECT_TRUE(outer.GetParent().IsSame(sentence));
  EXPECT_EQ(Dump(outer.GetFirstChild()), "NounPhrase(man)");
  ASSERT_TRUE(frame.FindSlot(kValueSxTime, CRefString(), 0));
  // The node is fetched before the delete because the next check needs it once it has left the
  // tree: a removed node has no parent but can still be asked.
  const CObjectRef time = frame.GetCurrentSlotNode();
  frame.DeleteCurrentSlot();
  EXPECT_TRUE(time.GetParent().IsEmpty());
  EXPECT_EQ(DumpChildren(clause), "Object(NounPhrase(she)) | VerbPhrase(VerbBar(met))");
  // The slot stays in the list, and without a current slot nothing goes.
  EXPECT_EQ(frame.GetSlots().GetCount(), 3u);
  // No slot has this type any more, and the failed search leaves no current slot. The delete and
  // the Make after it must then do nothing.
  EXPECT_FALSE(frame.FindSlot(kValueSxIndirect, CRefString(), 0));
  frame.DeleteCurrentSlot();
  frame.Make(kValueSxDirect, CRefString());
  EXPECT_EQ(DumpChildren(clause), "Object(NounPhrase(she)) | VerbPhrase(VerbBar(met))");
}

TEST(VerbFrameChangesTest, DeleteParticleLeavesAPlainDirectObject) {
  // The particle here is the preposition of an object with a noun phrase of its own. Deleting it
  // must strip "at" and keep "picture", unlike the bare particle further down, whose whole object
  // goes.
  const CObjectRef object = PrepObj(0, {"at"}, "picture");
  const SClause phrasal = Gave({object});
  CVerbFrame frame(phrasal.clause, Analyser(kLanguageEnglish), GermanTarget());
  ASSERT_TRUE(frame.HasParticle());
  frame.DeleteParticle();
  EXPECT_EQ(Dump(object), "Object(NounPhrase(picture))");
  EXPECT_EQ(GetNumber(object, kSlotObjectType), kValueSxDirect);
  // Slot 0 is the subject "he". The slot's own record has to change along with the tree, or the
  // search by kValueSxDirect below would miss the object.
  const CVerbFrameSlot& slot = frame.GetSlots().GetAt(1);
  EXPECT_EQ(slot.kind, kSlotNounObject);
  EXPECT_EQ(slot.objectType, kValueSxDirect);
  EXPECT_TRUE(slot.preposition.IsEmpty());
  EXPECT_TRUE(frame.FindSlot(kValueSxDirect, CRefString(), 0));
  EXPECT_TRUE(frame.GetCurrentSlotNode().IsSame(object));

  // A bare preposition particle is taken out of the tree.
  const CObjectRef particle = Obj(kValueSxParticle, PrepBar({"up"}));
  const SClause lookUp = Gave({particle, Obj(kValueSxDirect, NounPhrase("word"))});
  CVerbFrame bare(lookUp.clause, Analyser(kLanguageEnglish), GermanTarget());
  // No search comes first: DeleteParticle finds the particle itself and needs no current slot.
  bare.DeleteParticle();
  EXPECT_EQ(DumpChildren(lookUp.phrase), "VerbBar(gave) | Object(NounPhrase(word))");

  // Without a particle nothing happens.
  const SClause plain = Gave({Obj(kValueSxDirect, NounPhrase("word"))});
  CVerbFrame none(plain.clause, Analyser(kLanguageEnglish), GermanTarget());
  none.DeleteParticle();
  EXPECT_EQ(DumpChildren(plain.phrase), "VerbBar(gave) | Object(NounPhrase(word))");
}

TEST(VerbFrameChangesTest, AdverbIsRetextedOrDeleted) {
  const CObjectRef fast = Word("fast", kPosAdverb);
  // An adverb phrase whose word is two primary steps down.
  const CObjectRef often = Word("often", kPosAdverb);
  const CObjectRef phrase = Group(kNodeKindAdjectivePhrase, {Group(kNodeKindNounBar, {often})});
  const CObjectRef adverbs =
      Group(kNodeKindAdverbGroup, {fast, phrase, MakeGroupNode(kNodeKindNounBar, CObjectRef())});
  // The phrase is looked up by this text, "oft", and not by the word "often" inside it. The new
  // target text still has to land on that inner word.
  phrase.SetSlotValueAt(CObjectPath(), kSlotWord, CTaggedValue(CRefString("oft")));
  const SClause tree = Gave({});
  // The adverb group must be in the tree before the frame is built from it. It goes right behind
  // the verb bar, as there are no objects.
  tree.phrase.GetFirstChild().InsertAfter(adverbs);
  CVerbFrame frame(tree.clause, Analyser(kLanguageEnglish),
                   Analyser(kLanguageGerman, {{"schnell", kPosAdverb, "schnell"}}));

  ASSERT_TRUE(frame.FindAdverb("fast"));
  frame.MakeAdverb("schnell");
  EXPECT_EQ(Dump(fast), "fast=schnell");
  ASSERT_TRUE(frame.FindAdverb("oft"));
  // "oftmals" is not in the target lexicon, which holds "schnell" alone, yet it is written all the
  // same.
  frame.MakeAdverb("oftmals");
  EXPECT_EQ(Dump(often), "often=oftmals");

  // The delete takes the whole phrase out of the group, not just the inner word; "fast" and the
  // empty bar stay.
  frame.DeleteAdverb();
  EXPECT_EQ(Dump(adverbs), "AdverbGroup(fast=schnell NounBar)");
  // A deleted adverb's group stays the current adverb until the next look-up;
  // a second delete changes nothing.
  frame.DeleteAdverb();
  EXPECT_EQ(Dump(adverbs), "AdverbGroup(fast=schnell NounBar)");
  // The failed search also ends the hold on the deleted phrase, so "nie" has nowhere to go.
  EXPECT_FALSE(frame.FindAdverb("oft"));
  frame.MakeAdverb("nie");
  EXPECT_EQ(Dump(adverbs), "AdverbGroup(fast=schnell NounBar)");
}

TEST(VerbFrameChangesTest, ChangesAfterADeleteLeaveTheClauseAlone) {
  const CObjectRef object = PrepObj(0, {"at"}, "picture");
  const SClause tree = Gave({object, Group(kNodeKindAdverbGroup, {Word("soon", kPosAdverb)})});
  CVerbFrame frame(tree.clause, Analyser(kLanguageEnglish), GermanTarget());
  ASSERT_TRUE(frame.FindSlot(0, "at", 0));
  frame.DeleteCurrentSlot();
  // Taken after the delete, so it is the state that each later call must preserve.
  const std::string before = DumpChildren(tree.clause);
  // The slot still knows its nodes: they change outside the clause.
  frame.Make(kValueSxDirect, CRefString());
  frame.Make(kValueSxIndirect, "mit");
  // The calls before this made the detached object plain and then prepositional with "mit". It has
  // to end plain again, as the last check shows, while the clause stays as it was.
  frame.DeleteParticle();
  frame.DeleteCurrentSlot();
  EXPECT_EQ(DumpChildren(tree.clause), before);
  EXPECT_EQ(Dump(object), "Object(NounPhrase(picture))");
}

}  // namespace verb_frame_changes_test
