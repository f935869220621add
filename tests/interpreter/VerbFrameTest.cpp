// Reading a clause into a verb frame, and the look-ups over its slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VerbFrameTestClauses.h"
#include "base/core/AllocationFailure.h"
#include "interpreter/machine/VerbFrame.h"

namespace verb_frame_test {

// The source language is part of what is tested: a prepositional object right after the verb is
// marked as a particle for an English source, but not for a German one.
CVerbFrame English(const CObjectRef& clause) {
  return CVerbFrame(clause, Analyser(kLanguageEnglish), Analyser(kLanguageGerman));
}

// Lists the kinds in slot order, so one comparison checks the number of slots, their order and how
// each was classified.
std::vector<int32_t> Kinds(const CVerbFrame& frame) {
  std::vector<int32_t> kinds;
  for (const CVerbFrameSlot& slot : frame.GetSlots()) kinds.push_back(slot.kind);
  return kinds;
}

// The same for object types. An object without a type shows up as 0 and is not skipped.
std::vector<int32_t> Types(const CVerbFrame& frame) {
  std::vector<int32_t> types;
  for (const CVerbFrameSlot& slot : frame.GetSlots()) types.push_back(slot.objectType);
  return types;
}

// "the man (, with whom) she spoke to the child": the statement inside a
// relative clause, its antecedent outside.
struct SRelative {
  // The nodes lie inside one another: outer is the noun phrase around antecedent and relative
  // clause, and clause and bar are neighbours inside that relative clause. The frame gets only the
  // inner statement and has to climb from it to the antecedent.
  CObjectRef outer;
  CObjectRef clause;
  CObjectRef bar;
};

SRelative RelativeClause(bool leadingComma, bool withPreposition, int32_t clauseType,
                         int32_t barType) {
  SRelative tree;
  tree.bar = withPreposition
                 ? Group(kNodeKindRelativeBar, {PrepBar({"with"}), Word("whom", kPosPronoun)})
                 : Group(kNodeKindRelativeBar, {Word("whom", kPosPronoun)});
  // A type of 0 stands for "none" and is not written, so the node stays as it would be without
  // one.
  if (barType != 0) SetNumber(tree.bar, kSlotObjectType, barType);
  tree.clause = Group(
      kNodeKindStatement,
      {Obj(kValueSxSubject, NounPhrase("she")),
       Group(kNodeKindVerbPhrase, {VerbBar("spoke"), PrepObj(kValueSxIndirect, {"to"}, "child")})});
  CObjectRef relative =
      leadingComma ? Group(kNodeKindRelativeClause, {MakePunctNode(","), tree.bar, tree.clause})
                   : Group(kNodeKindRelativeClause, {tree.bar, tree.clause});
  if (clauseType != 0) SetNumber(relative, kSlotObjectType, clauseType);
  // The antecedent "man" is a noun phrase of its own in front of the relative clause, both under
  // the outer noun phrase.
  tree.outer = Group(kNodeKindNounPhrase, {NounPhrase("man"), relative});
  return tree;
}

// The object type on the relative clause wins over the one on the bar: with direct on the clause
// and indirect on the bar, the slot is direct. The bar's type is used only when the clause has
// none. The comma row shows that the bar need not be the first child.
TEST(VerbFrameTest, RelativeAntecedentIsTheFirstSlot) {
  struct SCase {
    const char* name;
    bool comma;
    bool preposition;
    int32_t clauseType;
    int32_t barType;
    int32_t expectedType;
    const char* expectedText;
  };
  const SCase cases[] = {
      {"type from the relative clause", false, false, kValueSxDirect, kValueSxIndirect,
       kValueSxDirect, ""},
      {"type from the bar when the clause has none", false, false, 0, kValueSxIndirect,
       kValueSxIndirect, ""},
      {"a punctuation node ahead of the bar", true, false, kValueSxDirect, 0, kValueSxDirect, ""},
      {"a preposition bar heads the relative bar", false, true, kValueSxIndirect, 0,
       kValueSxIndirect, "with"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SRelative tree = RelativeClause(c.comma, c.preposition, c.clauseType, c.barType);
    const CVerbFrame frame = English(tree.clause);
    ASSERT_EQ(frame.GetStatus(), 0);
    // The antecedent comes ahead of the objects of the statement, so "she" moves to slot 1 and "to
    // the child" to slot 2.
    EXPECT_EQ(Kinds(frame),
              (std::vector<int32_t>{kSlotRelative, kSlotNounObject, kSlotPrepObject}));
    const CVerbFrameSlot& antecedent = frame.GetSlots().GetAt(0);
    // Unlike other slots, this one has no Object group. Its object is the whole outer noun phrase,
    // relative clause included, while its noun phrase is just the inner "man".
    EXPECT_TRUE(antecedent.object.IsSame(tree.outer));
    EXPECT_TRUE(antecedent.relativeBar.IsSame(tree.bar));
    EXPECT_EQ(Dump(antecedent.nounPhrase), "NounPhrase(man)");
    EXPECT_EQ(antecedent.relative, 1);
    EXPECT_EQ(antecedent.objectType, c.expectedType);
    EXPECT_EQ(Text(antecedent.preposition), c.expectedText);
    // The preposition bar is set only if one heads the relative bar, as in "with whom", and its
    // text is then the slot's preposition.
    EXPECT_EQ(antecedent.prepositionBar.IsEmpty(), !c.preposition);
  }
}

TEST(VerbFrameTest, ClausesThatDoNotFitLeaveStatusOne) {
  const CObjectRef verbPhrase = Group(kNodeKindVerbPhrase, {VerbBar("sleeps")});
  // A relative bar before a statement that is not inside a relative clause.
  const CObjectRef strayBar = Group(kNodeKindRelativeBar, {Word("whom", kPosPronoun)});
  const CObjectRef strayClause =
      Group(kNodeKindStatement, {Group(kNodeKindVerbPhrase, {VerbBar("ran")})});
  // The holder is not used by name again, but it is needed: it makes the relative bar the
  // neighbour right before the statement, with a noun phrase as parent where a relative clause
  // would be expected.
  const CObjectRef holder = Group(kNodeKindNounPhrase, {strayBar, strayClause});
  struct SCase {
    const char* name;
    CObjectRef clause;
  };
  const SCase cases[] = {
      {"no clause", CObjectRef()},
      {"not a statement", Group(kNodeKindNounPhrase, {verbPhrase})},
      {"no verb phrase", Group(kNodeKindStatement, {Obj(kValueSxSubject, NounPhrase("he"))})},
      {"a verb phrase inside the verb phrase",
       Group(kNodeKindStatement,
             {Group(kNodeKindVerbPhrase,
                    {VerbBar("is"), Group(kNodeKindVerbPhrase, {VerbBar("go")})})})},
      {"relative bar outside a relative clause", strayClause},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The constructor reports a clause it cannot use through the status alone, so callers have to
    // check the status before they rely on the slots.
    EXPECT_EQ(English(c.clause).GetStatus(), 1);
  }
  // A frame made without a clause starts out with status 1 as well.
  EXPECT_EQ(CVerbFrame().GetStatus(), 1);
}

// Slots follow the order of the clause: subject, then the objects inside the verb phrase, then the
// time after it. The comma gives no slot. The object around "so" has no type and no phrase that
// fits a known kind, but still gets a slot of kind other, so that no object is lost.
TEST(VerbFrameTest, ObjectsAreReadInClauseOrderInsideAndOutsideTheVerbPhrase) {
  const CObjectRef verb = VerbBar("gave");
  const CObjectRef clause = Group(
      kNodeKindStatement,
      {Obj(kValueSxSubject, NounPhrase("she")), MakePunctNode(","),
       Group(kNodeKindVerbPhrase, {verb, Obj(kValueSxDirect, NounPhrase("book")),
                                Obj(kValueSxPredicateAdjective,
                                    Group(kNodeKindAdjectivePhrase, {Word("red", kPosAdjective)})),
                                Obj(0, Word("so", kPosAdverb))}),
       Obj(kValueSxTime, NounPhrase("yesterday"))});
  CVerbFrame frame = English(clause);
  ASSERT_EQ(frame.GetStatus(), 0);
  EXPECT_EQ(Types(frame), (std::vector<int32_t>{kValueSxSubject, kValueSxDirect,
                                                kValueSxPredicateAdjective, 0, kValueSxTime}));
  // A second build reads the same slots, not twice as many.
  ASSERT_TRUE(frame.FindSlot(kValueSxTime, CRefString(), 0));
  EXPECT_TRUE(frame.Build());
  // Five and not ten: Build empties the list before it reads the clause again.
  EXPECT_EQ(frame.GetSlots().GetCount(), 5u);
  EXPECT_EQ(frame.GetCurrentSlot(), -1);
  EXPECT_EQ(Kinds(frame),
            (std::vector<int32_t>{kSlotNounObject, kSlotNounObject, kSlotAdjectiveObject,
                                  kSlotOtherObject, kSlotNounObject}));
  EXPECT_TRUE(frame.GetVerb().IsSame(verb));
  EXPECT_EQ(Dump(frame.GetVerbWord()), "gave");
  EXPECT_FALSE(frame.IsPassive());
}

TEST(VerbFrameTest, PassiveClauseFindsItsSubjectAsDirectObject) {
  // Both passive voices must count as passive. The agent "by him" has no object type, so it cannot
  // be what the search for a direct object finds.
  for (const int32_t voice : {kValuePassiveVoice, kValueTruePassiveVoice}) {
    const CObjectRef clause =
        Group(kNodeKindStatement,
              {Obj(kValueSxSubject, NounPhrase("letter")),
               Group(kNodeKindVerbPhrase, {VerbBar("sent", voice), PrepObj(0, {"by"}, "him")})});
    CVerbFrame frame = English(clause);
    ASSERT_TRUE(frame.IsPassive());
    // The only typed object is the subject "letter". In a passive clause it is what the verb acts
    // on, so a search for the direct object gives slot 0.
    EXPECT_TRUE(frame.FindSlot(kValueSxDirect, CRefString(), 0));
    EXPECT_EQ(frame.GetCurrentSlot(), 0);
    EXPECT_EQ(Dump(frame.GetCurrentSlotNode()), "Object(NounPhrase(letter))");
  }
  // The same clause in the active voice has no direct object.
  const CObjectRef active = Group(
      kNodeKindStatement, {Obj(kValueSxSubject, NounPhrase("he")),
                        Group(kNodeKindVerbPhrase, {VerbBar("sent"), PrepObj(0, {"by"}, "post")})});
  CVerbFrame frame = English(active);
  // A search that succeeds comes first, so that the -1 below shows that a failed search clears the
  // current slot and does not leave the old one in place.
  ASSERT_TRUE(frame.FindSlot(kValueSxSubject, CRefString(), 0));
  EXPECT_FALSE(frame.FindSlot(kValueSxDirect, CRefString(), 0));
  EXPECT_EQ(frame.GetCurrentSlot(), -1);
  EXPECT_TRUE(frame.GetCurrentSlotNode().IsEmpty());
}

// "look up ... up the tree": a bare preposition (the particle) and a
// prepositional object with the same preposition.
CObjectRef ParticleClause() {
  // Gives slot 0 for the bare "up", slot 1 for "up" with "tree" and slot 2 for "in front of" with
  // "house". Slots 0 and 1 share their preposition text, so a text search has to choose between
  // them.
  return Group(kNodeKindStatement,
               {Group(kNodeKindVerbPhrase,
                      {VerbBar("look"), Obj(kValueSxParticle, PrepBar({"up"})),
                       PrepObj(0, {"up"}, "tree"), PrepObj(0, {"in", "front", "of"}, "house")})});
}

TEST(VerbFrameTest, TextSearchNeverFindsABarePreposition) {
  CVerbFrame frame = English(ParticleClause());
  ASSERT_EQ(Kinds(frame),
            (std::vector<int32_t>{kSlotBarePreposition, kSlotPrepObject, kSlotPrepObject}));
  // Type 0 makes the search go by the text. It passes over slot 0, though its text is also "up",
  // and stops at slot 1.
  EXPECT_TRUE(frame.FindSlot(0, "up", 0));
  EXPECT_EQ(frame.GetCurrentSlot(), 1);
  EXPECT_TRUE(frame.FindSlot(0, "in front of", 0));
  EXPECT_EQ(frame.GetCurrentSlot(), 2);
  // The whole text has to match, with its case: "in front" does not find "in front of", and "Up"
  // does not find "up".
  EXPECT_FALSE(frame.FindSlot(0, "in front", 0));
  EXPECT_FALSE(frame.FindSlot(0, "Up", 0));
  // The bare preposition is asked for as the particle.
  EXPECT_TRUE(frame.HasParticle());
  EXPECT_EQ(frame.GetParticleSlot(), 0);
  EXPECT_TRUE(frame.IsParticle("up"));
  EXPECT_FALSE(frame.IsParticle("in front of"));
  // An object type wins over a text: the text is not looked at.
  EXPECT_TRUE(frame.FindSlot(kValueSxParticle, "down", 0));
  EXPECT_EQ(frame.GetCurrentSlot(), 0);
}

TEST(VerbFrameTest, EnglishParticleSlotIsThePrepositionalObjectRightAfterTheVerb) {
  struct SCase {
    const char* name;
    int32_t sourceLanguage;
    int32_t voice;
    int32_t objectKind;         // Object or Particle
    bool subjectFirstInPhrase;  // an object between verb and prepositional object
    bool expectedMark;
  };
  // An Object group is marked as the particle slot only with an English source, an active verb and
  // no other object in between; each of the false rows breaks one of these. A Particle group is
  // marked even in a passive clause.
  const SCase cases[] = {
      {"active English", kLanguageEnglish, 0, kNodeKindObject, false, true},
      {"another source language", kLanguageGerman, 0, kNodeKindObject, false, false},
      {"passive clause", kLanguageEnglish, kValuePassiveVoice, kNodeKindObject, false, false},
      {"passive clause, a Particle group", kLanguageEnglish, kValuePassiveVoice, kNodeKindParticle,
       false, true},
      {"not right after the verb", kLanguageEnglish, 0, kNodeKindObject, true, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The object gets no type here, so a later search for a direct object can reach it only
    // through the particle mark.
    CObjectRef prepositional =
        Group(c.objectKind,
              {Group(kNodeKindPrepositionPhrase, {PrepBar({"at"}), NounPhrase("picture")})});
    CObjectRef phrase =
        c.subjectFirstInPhrase
            ? Group(kNodeKindVerbPhrase, {VerbBar("look", c.voice),
                                          Obj(kValueSxDirect, NounPhrase("it")), prepositional})
            : Group(kNodeKindVerbPhrase, {VerbBar("look", c.voice), prepositional});
    CVerbFrame frame(Group(kNodeKindStatement, {phrase}), Analyser(c.sourceLanguage),
                     Analyser(kLanguageGerman));
    ASSERT_EQ(frame.GetStatus(), 0);
    EXPECT_EQ(frame.HasParticle(), c.expectedMark);
    EXPECT_EQ(frame.IsParticle("at"), c.expectedMark);
    // MatchParticleObject: the direct object behind the particle.
    const bool found = frame.FindSlot(kValueSxDirect, CRefString(), 1);
    EXPECT_EQ(found && frame.GetCurrentSlotNode().IsSame(prepositional), c.expectedMark);
  }
}

TEST(VerbFrameTest, AdverbsAreLookedForOnlyInTheGroupRightAfterTheVerb) {
  const CObjectRef now = Word("now", kPosAdverb);
  const CObjectRef clause =
      Group(kNodeKindStatement,
            {Group(kNodeKindAdverbGroup, {Word("often", kPosAdverb)}),
             Group(kNodeKindVerbPhrase,
                   {VerbBar("runs"), Group(kNodeKindAdverbGroup, {Word("fast", kPosAdverb), now}),
                    Obj(kValueSxDirect, NounPhrase("race")),
                    Group(kNodeKindAdverbGroup, {Word("again", kPosAdverb)})})});
  CVerbFrame frame = English(clause);
  // "now" is the second word of its group, so the search covers the whole group and not just the
  // first adverb.
  EXPECT_TRUE(frame.FindAdverb("now"));
  EXPECT_TRUE(frame.GetCurrentAdverb().IsSame(now));
  // "often" stands before the verb phrase and "again" behind the object, so both are outside the
  // group that is searched. "Now" differs in case only.
  for (const char* elsewhere : {"often", "again", "Now", ""}) {
    SCOPED_TRACE(elsewhere);
    EXPECT_FALSE(frame.FindAdverb(elsewhere));
    // The first failed search has to clear the "now" found above; a caller must not take an old
    // adverb for a new hit.
    EXPECT_TRUE(frame.GetCurrentAdverb().IsEmpty());
  }
}

TEST(VerbFrameTest, WordsTextJoinsChildrenAndRefusesOverlongTexts) {
  // The words of the children are joined by single spaces. A punctuation node counts as a word
  // here, so "-" and "x" give "- x" with a space between them.
  EXPECT_EQ(Text(CVerbFrameSlot::GetWordsText(PrepBar({"in", "front", "of"}))), "in front of");
  EXPECT_EQ(Text(CVerbFrameSlot::GetWordsText(
                Group(kNodeKindNounPhrase, {MakePunctNode("-"), Word("x")}))),
            "- x");
  EXPECT_EQ(Text(CVerbFrameSlot::GetWordsText(CObjectRef())), "");
  // Words of 1000 letters: four fit, five pass the limit.
  const std::string long1000(1000, 'a');
  CObjectRef bar = MakeGroupNode(kNodeKindPrepositionBar, CObjectRef());
  for (int i = 0; i < 4; ++i) bar.AppendChild(Word(long1000.c_str(), kPosPreposition));
  // Four words and three spaces make 4003 characters, which still fit.
  EXPECT_EQ(CVerbFrameSlot::GetWordsText(bar).GetLength(), 4u * 1000u + 3u);
  bar.AppendChild(Word(long1000.c_str(), kPosPreposition));
  // A fifth word would make 5 * 1000 + 4 = 5004 characters. The result is then empty and not cut
  // short, so a shortened text can never match a preposition by accident.
  EXPECT_TRUE(CVerbFrameSlot::GetWordsText(bar).IsEmpty());
}

TEST(VerbFrameTest, VerbWordFollowsPrimaryReferentsAndStopsWithoutAWord) {
  const CObjectRef verbWord = Word("gone", kPosVerb);
  // VerbBar -> inner group -> word; the word stands second in the tree.
  const CObjectRef inner = Group(kNodeKindVerbBar, {Word("has", kPosVerb), verbWord});
  // Makes the second word the primary referent. Going by the first child would give "has", so the
  // check below shows that references are followed and not child order.
  inner.SetGroupLink(verbWord);
  const CObjectRef outer = Group(kNodeKindVerbBar, {inner});
  CVerbFrame frame = English(Group(kNodeKindStatement, {Group(kNodeKindVerbPhrase, {outer})}));
  EXPECT_TRUE(frame.GetVerbWord().IsSame(verbWord));

  const CObjectRef empty = MakeGroupNode(kNodeKindVerbBar, CObjectRef());
  CVerbFrame without = English(Group(kNodeKindStatement, {Group(kNodeKindVerbPhrase, {empty})}));
  // The verb bar is still reported when it has no word under it. A verb that is present does not
  // mean that there is a verb word; the two have to be checked separately.
  EXPECT_TRUE(without.GetVerb().IsSame(empty));
  EXPECT_TRUE(without.GetVerbWord().IsEmpty());
  // An empty reference is allowed as a start and gives an empty result.
  EXPECT_TRUE(FollowPrimaryToWord(CObjectRef()).IsEmpty());
}

TEST(VerbFrameTest, SlotListOutOfMemoryFailsTheBuild) {
  const CObjectRef clause =
      Group(kNodeKindStatement,
            {Group(kNodeKindVerbPhrase, {VerbBar("sees"), Obj(kValueSxDirect, NounPhrase("it"))})});
  // Clause and analysers are made before the failure scope starts, so the failing allocations hit
  // the building of the frame and not the set-up of the test.
  const CWordAnalyserRef source = Analyser(kLanguageEnglish);
  const CWordAnalyserRef target = Analyser(kLanguageGerman);
  CAllocationFailureScope failing(kArrayBlockAllocations, 1000);
  CVerbFrame frame(clause, source, target);
  // The frame fails as a whole and keeps no partial slot list. Its own status only says 1; the
  // reason is found in the status of the list.
  EXPECT_EQ(frame.GetStatus(), 1);
  EXPECT_EQ(frame.GetSlots().GetCount(), 0u);
  EXPECT_EQ(frame.GetSlots().GetStatus(), kStatusOutOfMemory);
}

// An error within one object stays with its slot. The frame is still good, and only the slot's own
// status tells that its members are incomplete.
TEST(VerbFrameTest, SlotAnalysisStopsOnMissingChildrenButKeepsTheSlot) {
  // A prepositional phrase without its bar and noun phrase.
  const CObjectRef broken =
      Obj(kValueSxIndirect, Group(kNodeKindPrepositionPhrase, {NounPhrase("him")}));
  CVerbFrame frame =
      English(Group(kNodeKindStatement, {Group(kNodeKindVerbPhrase, {VerbBar("gave"), broken})}));
  ASSERT_EQ(frame.GetStatus(), 0);
  ASSERT_EQ(frame.GetSlots().GetCount(), 1u);
  const CVerbFrameSlot& slot = frame.GetSlots().GetAt(0);
  EXPECT_EQ(slot.status, 1);
  // Kind and object type are set although the analysis stopped, so the slot can still be found by
  // its type. Its noun phrase is empty, even though the tree has one in the place of the missing
  // bar.
  EXPECT_EQ(slot.kind, kSlotPrepObject);
  EXPECT_EQ(slot.objectType, kValueSxIndirect);
  EXPECT_TRUE(slot.nounPhrase.IsEmpty());
  EXPECT_TRUE(frame.FindSlot(kValueSxIndirect, CRefString(), 0));
  // Changing it would lose the noun phrase it did not find: it is left alone.
  frame.Make(kValueSxDirect, CRefString());
  EXPECT_EQ(Dump(broken), "Object(PrepositionPhrase(NounPhrase(him)))");
}

}  // namespace verb_frame_test
