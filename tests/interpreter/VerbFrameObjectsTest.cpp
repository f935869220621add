// New objects and particles added to a clause through its verb frame: the
// subtree of each kind, where each lands, reflexives and agreement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VerbFrameTestClauses.h"

namespace verb_frame_objects_test {

using namespace verb_frame_test;

// The target lexicon the new words come from.
std::vector<SLexiconEntry> TargetLexicon() {
  // Several words are listed under two categories on purpose: "book" as noun and verb, "the" as
  // adjective and article, "to" as preposition and adverb. A test can then tell which reading was
  // chosen for the place the word takes. If the second entry of a pair were dropped, those checks
  // would pass without any choice being made.
  return {
      {"letter", kPosNoun, "letter"},
      {"letters", kPosNoun, "letters", {}, kValueNumPlural, 0, kAllForms},
      {"book", kPosNoun, "book", {}, kValueNumSingular, kValueGenFeminine, kNoForms},
      {"book", kPosVerb, "book"},
      {"red", kPosAdjective, "red"},
      {"run", kPosVerb, "run"},
      {"him", kPosPersonalPronoun, "him"},
      {"the", kPosAdjective, "the"},
      {"the", kPosArticle, "the"},
      {"to", kPosPreposition, "to"},
      {"to", kPosAdverb, "to"},
      {"up", kPosPreposition, "up"},
  };
}

// Holds each word the reflexive table below can expect, "oneself" included. A missing entry would
// leave the noun bar empty, as for the unknown word "zzz", and the dump comparison would fail even
// if the right word had been asked for.
std::vector<SLexiconEntry> Reflexives() {
  std::vector<SLexiconEntry> lexicon;
  for (const char* text : {"myself", "ourselves", "yourself", "yourselves", "themselves", "himself",
                           "herself", "itself", "oneself"}) {
    lexicon.push_back({text, kPosPronoun, text});
  }
  return lexicon;
}

// The features belong to one reading of the verb, so they are passed with the alternative and not
// set on the group. The particle tests control placement through this list alone.
CObjectRef FeaturedVerbBar(const char* verb, const std::vector<std::string>& features) {
  CTransWord word;
  word.AddAlternative(MakePair(verb, kPosVerb, verb, kLanguageEnglish, kLanguageEnglish, features));
  return Group(kNodeKindVerbBar, {MakeWordNode(word)});
}

// The members refer to nodes of one tree. The frame is given only the clause, yet what it inserts
// shows up in the phrase, which is how the tests read the result.
struct SClause {
  CObjectRef clause;
  CObjectRef phrase;
  CObjectRef subject;
};

// "<subject> , <verb> <rest of the verb phrase>"
SClause Clause(const CObjectRef& verb, std::initializer_list<CObjectRef> rest,
               bool withSubject = true) {
  // The verb phrase is filled before it is put into the statement. The verb always comes first in
  // it, so nodes in the rest argument stand after the verb in the given order.
  SClause tree;
  tree.phrase = Group(kNodeKindVerbPhrase, {verb});
  for (const CObjectRef& node : rest) tree.phrase.AppendChild(node);
  tree.subject = Obj(kValueSxSubject, NounPhrase("she"));
  // Without a subject the statement starts with the comma. The subject member is still built then,
  // but it is not part of the clause and the frame cannot find it.
  tree.clause = withSubject
                    ? Group(kNodeKindStatement, {tree.subject, MakePunctNode(","), tree.phrase})
                    : Group(kNodeKindStatement, {MakePunctNode(","), tree.phrase});
  return tree;
}

CReadingOp Category(uint8_t category) {
  return CReadingOp(ReadingOpCategory, category, CTaggedValue(0));
}

// Pins the shape for each slot kind. A preposition text adds a PrepositionPhrase around the noun
// phrase, and with an empty text that layer is left out, so a prepositional object without a
// preposition looks just like a noun object. A determiner becomes the first child of the noun
// phrase. A bare preposition gets the word directly under Object, with no phrase or bar between.
TEST(VerbFrameObjectsTest, CreateObjectBuildsTheSubtreeOfEachKind) {
  struct SCase {
    const char* name;
    int32_t objectType;
    int32_t kind;
    const char* preposition;
    const char* determiner;
    const char* expected;
  };
  const SCase cases[] = {
      {"noun object", kValueSxDirect, kSlotNounObject, "", "",
       "Object(NounPhrase(NounBar(letter)))"},
      {"with a determiner", kValueSxDirect, kSlotNounObject, "", "the",
       "Object(NounPhrase(Determiner(the) NounBar(letter)))"},
      {"prepositional", kValueSxIndirect, kSlotPrepObject, "to", "",
       "Object(PrepositionPhrase(PrepositionBar(to) NounPhrase(NounBar(letter))))"},
      {"prepositional without a preposition", kValueSxIndirect, kSlotPrepObject, "", "",
       "Object(NounPhrase(NounBar(letter)))"},
      {"adjective object", kValueSxPredicateAdjective, kSlotAdjectiveObject, "", "",
       "Object(NounPhrase(NounBar(letter)))"},
      {"bare preposition", kValueSxParticle, kSlotBarePreposition, "", "", "Object(letter)"},
  };
  const CWordAnalyserRef source = Analyser(kLanguageEnglish);
  const CWordAnalyserRef target = Analyser(kLanguageEnglish, TargetLexicon());
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVerbFrameSlot slot;
    // Called without a frame: it only fills the slot passed in. Finding a place in a clause is the
    // work of AddObject, which is why the new object must still be without a parent here.
    CVerbFrameSlot::CreateObject(slot, c.objectType, c.kind, c.preposition, c.determiner, "letter",
                                 source, target);
    EXPECT_EQ(Dump(slot.object), c.expected);
    EXPECT_TRUE(slot.object.GetParent().IsEmpty());
    // Type and preposition are also stored on the Object node itself. They are stored even when
    // empty, so the comparison holds for the rows without a preposition too.
    EXPECT_EQ(GetNumber(slot.object, kSlotObjectType), c.objectType);
    EXPECT_EQ(GetString(slot.object, kSlotObjectPrep), c.preposition);
    // Each group's primary referent is its head: the last child of a
    // phrase, the only child of every other group.
    for (CObjectRef node = slot.object; node.GetNodeType() >= kNodeKindGroup;
         node = node.GetGroupRefs()) {
      EXPECT_TRUE(node.GetGroupRefs().IsSame(node.GetLastChild())) << Dump(node);
    }
    // The slot's phrase members must match the tree. Only the bare preposition lacks a noun
    // phrase, and a preposition phrase is present exactly when a preposition text was given.
    EXPECT_EQ(slot.nounPhrase.IsEmpty(), c.kind == kSlotBarePreposition);
    EXPECT_EQ(slot.prepositionPhrase.IsEmpty(), *c.preposition == 0);
  }
  CVerbFrameSlot other;
  CVerbFrameSlot::CreateObject(other, 999, kSlotOtherObject, "", "", "letter", source, target);
  EXPECT_TRUE(other.object.IsEmpty());
}

TEST(VerbFrameObjectsTest, HeadWordTakesTheFirstCategoryInOrderAndItsForms) {
  const CWordAnalyserRef source = Analyser(kLanguageEnglish);
  const CWordAnalyserRef target = Analyser(kLanguageEnglish, TargetLexicon());
  // Goes from the noun phrase to its last child, the noun bar, and from there to the word. Taking
  // the last child keeps this right even if a determiner stood in front.
  const auto head = [&](const char* text) {
    CVerbFrameSlot slot;
    CVerbFrameSlot::CreateObject(slot, kValueSxDirect, kSlotNounObject, "", "", text, source,
                                 target);
    return slot.nounPhrase.GetLastChild().GetFirstChild();
  };
  // Noun before verb.
  const CObjectRef book = head("book");
  // The lexicon offers "book" as noun and verb. The noun test passes and the verb test fails, so
  // just the noun reading was taken, and the tense of 0 shows that it did not get the infinitive
  // mark that "run" gets.
  EXPECT_TRUE(book.TestOpAt(CObjectPath(), Category(kPosNoun)));
  EXPECT_FALSE(book.TestOpExAt(CObjectPath(), Category(kPosVerb)));
  EXPECT_EQ(GetNumber(book, kSlotTense), 0);
  // A verb is an infinitive.
  EXPECT_EQ(GetNumber(head("run"), kSlotTense), kValueTnsInfinitive);
  // Number and gender from the forms.
  EXPECT_EQ(GetNumber(book, kSlotNumber), kValueNumSingular);
  // The entry for "book" is feminine, but a read without a side gives 0. The determiner test below
  // does find the feminine gender, on the target side, so the two reads must not be mixed up.
  EXPECT_EQ(GetNumber(book, kSlotGender), 0);
  const CObjectRef letters = head("letters");
  EXPECT_EQ(GetNumber(letters, kSlotNumber), kValueNumPlural);
  // An unknown word still gives the whole subtree.
  CVerbFrameSlot unknown;
  // A failed look-up must not stop the building: callers still get an Object, a noun phrase and a
  // noun bar, the last one without children.
  CVerbFrameSlot::CreateObject(unknown, kValueSxDirect, kSlotNounObject, "", "", "zzz", source,
                               target);
  EXPECT_EQ(Dump(unknown.object), "Object(NounPhrase(NounBar()))");
  // One look-up for each call of head, in call order. "book" appears once although it has two
  // readings, and the empty preposition and determiner texts cause no look-up of their own.
  EXPECT_EQ(LexiconOf(target).looked, (std::vector<std::string>{"book", "run", "letters", "zzz"}));
}

TEST(VerbFrameObjectsTest, DeterminerAgreesWithTheNounsTargetNumberAndGender) {
  const CWordAnalyserRef source = Analyser(kLanguageEnglish);
  const CWordAnalyserRef target = Analyser(kLanguageEnglish, TargetLexicon());
  CVerbFrameSlot slot;
  CVerbFrameSlot::CreateObject(slot, kValueSxDirect, kSlotNounObject, "", "the", "book", source,
                               target);
  // With a determiner the noun phrase has two children, Determiner first and NounBar last.
  const CObjectRef determiner = slot.nounPhrase.GetFirstChild();
  ASSERT_EQ(Dump(determiner), "Determiner(the)");
  const CObjectRef article = determiner.GetFirstChild();
  // Singular and feminine come from the noun entry "book"; neither entry for "the" names a number
  // or gender. They are written to the target side of the article.
  EXPECT_EQ(GetNumber(article, kSlotNumber, kPathSideTarget), kValueNumSingular);
  EXPECT_EQ(GetNumber(article, kSlotGender, kPathSideTarget), kValueGenFeminine);
  // "the" is listed as an adjective before it is listed as an article. The article reading must
  // win all the same, so the choice follows the determiner's category and not the order of the
  // lexicon.
  EXPECT_TRUE(article.TestOpAt(CObjectPath(), Category(kPosArticle)));
  // The noun phrase refers to its noun bar first, then to the determiner.
  const CNodeRefSet& refs =
      static_cast<const CGroupNode*>(slot.nounPhrase.GetObject())->GetRefSet();
  // The order of references is the reverse of the order of children: the determiner is the first
  // child but the second referent. This keeps the noun bar as the head, in line with the primary
  // referent check in the first test.
  ASSERT_EQ(refs.GetCount(), 2u);
  EXPECT_TRUE(refs.GetAt(0).IsSame(slot.nounPhrase.GetLastChild()));
  EXPECT_TRUE(refs.GetAt(1).IsSame(determiner));

  CVerbFrameSlot plural;
  // A second noun with another number shows that the article's number is taken from the noun:
  // "letters" gives plural where "book" gave singular.
  CVerbFrameSlot::CreateObject(plural, kValueSxDirect, kSlotNounObject, "", "the", "letters",
                               source, target);
  EXPECT_EQ(GetNumber(plural.nounPhrase.GetFirstChild().GetFirstChild(), kSlotNumber,
                      kPathSideTarget),
            kValueNumPlural);
}

// The place depends on the type and, for an indirect object, on the preposition. Direct objects
// and indirect ones without a preposition go in front of the existing object, right after the verb
// or after the adverb group that follows it. With "to" the indirect object goes behind the direct
// object, and a time goes to the end of the verb phrase.
TEST(VerbFrameObjectsTest, AddObjectPlacesTheObjectByItsType) {
  struct SCase {
    const char* name;
    int32_t objectType;
    const char* preposition;
    bool adverbs;
    const char* expected;  // the verb phrase's children after the change
  };
  const SCase cases[] = {
      {"direct after the verb", kValueSxDirect, "", false,
       "VerbBar(gave) | Object(NounPhrase(NounBar(letter))) | Object(NounPhrase(book))"},
      {"direct after the adverb group", kValueSxDirect, "", true,
       "VerbBar(gave) | AdverbGroup(soon) | Object(NounPhrase(NounBar(letter))) | "
       "Object(NounPhrase(book))"},
      {"indirect with a preposition after the direct object", kValueSxIndirect, "to", true,
       "VerbBar(gave) | AdverbGroup(soon) | Object(NounPhrase(book)) | "
       "Object(PrepositionPhrase(PrepositionBar(to) NounPhrase(NounBar(letter))))"},
      {"indirect without a preposition after the adverb group", kValueSxIndirect, "", true,
       "VerbBar(gave) | AdverbGroup(soon) | Object(NounPhrase(NounBar(letter))) | "
       "Object(NounPhrase(book))"},
      {"time at the end of the verb phrase", kValueSxTime, "", false,
       "VerbBar(gave) | Object(NounPhrase(book)) | Object(NounPhrase(NounBar(letter)))"},
      {"an unknown type adds nothing", 999, "", false, "VerbBar(gave) | Object(NounPhrase(book))"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tree for each row, because AddObject changes the clause it was given.
    const SClause tree =
        c.adverbs
            ? Clause(VerbBar("gave"), {Group(kNodeKindAdverbGroup, {Word("soon", kPosAdverb)}),
                                       Obj(kValueSxDirect, NounPhrase("book"))})
            : Clause(VerbBar("gave"), {Obj(kValueSxDirect, NounPhrase("book"))});
    CVerbFrame frame(tree.clause, Analyser(kLanguageEnglish),
                     Analyser(kLanguageEnglish, TargetLexicon()));
    frame.AddObject(c.objectType, c.preposition, "", "letter");
    EXPECT_EQ(DumpChildren(tree.phrase), c.expected);
    // The frame's slots stay as Build read them.
    EXPECT_EQ(frame.GetSlots().GetCount(), 2u);
  }
}

TEST(VerbFrameObjectsTest, SubjectGoesRightBeforeTheVerbPhrase) {
  const SClause tree = Clause(VerbBar("gave"), {});
  CVerbFrame frame(tree.clause, Analyser(kLanguageEnglish),
                   Analyser(kLanguageEnglish, TargetLexicon()));
  frame.AddObject(kValueSxSubject, "", "", "him");
  // The new subject goes into the statement and not into the verb phrase, behind the comma. The
  // old subject "she" is kept: AddObject adds and does not replace.
  EXPECT_EQ(DumpChildren(tree.clause),
            "Object(NounPhrase(she)) | ',' | Object(NounPhrase(NounBar(him))) | "
            "VerbPhrase(VerbBar(gave))");
}

TEST(VerbFrameObjectsTest, WithoutAVerbObjectsAfterTheVerbAreNotAdded) {
  // The verb phrase has an object but no verb bar. Build accepts that with status 0, so the adding
  // methods themselves must cope with a missing verb.
  const CObjectRef phrase = Group(kNodeKindVerbPhrase, {Obj(kValueSxDirect, NounPhrase("book"))});
  const CObjectRef clause = Group(kNodeKindStatement, {phrase});
  CVerbFrame frame(clause, Analyser(kLanguageEnglish), Analyser(kLanguageEnglish, TargetLexicon()));
  ASSERT_EQ(frame.GetStatus(), 0);
  // The types tried here, and the particle, are placed relative to the verb. With no verb there is
  // no anchor, and the clause must come out unchanged, without a half-placed object.
  for (const int32_t type :
       {kValueSxDirect, kValueSxIndirect, kValueSxPredicateNominative, kValueSxParticle}) {
    frame.AddObject(type, "to", "", "letter");
  }
  frame.AddParticle("up");
  EXPECT_EQ(DumpChildren(clause), "VerbPhrase(Object(NounPhrase(book)))");
}

// The subject's target person, number and gender, and the reflexive they
// give "oneself".
TEST(VerbFrameObjectsTest, OneselfBecomesTheReflexiveOfTheSubject) {
  struct SCase {
    int32_t person;
    int32_t number;
    int32_t gender;
    const char* expected;
  };
  // Gender matters only for the third person singular: a feminine second person still gives
  // "yourself" and a masculine third person plural gives "themselves". A third person without
  // number or gender falls back to "itself". Without a person the word stays "oneself", even
  // though number and gender are set.
  const SCase cases[] = {
      {kValueFirstPerson, kValueNumSingular, 0, "myself"},
      {kValueFirstPerson, kValueNumPlural, 0, "ourselves"},
      {kValueSecondPerson, kValueNumSingular, kValueGenFeminine, "yourself"},
      {kValueSecondPerson, kValueNumPlural, 0, "yourselves"},
      {kValueThirdPerson, kValueNumPlural, kValueGenMasculine, "themselves"},
      {kValueThirdPerson, kValueNumSingular, kValueGenMasculine, "himself"},
      {kValueThirdPerson, kValueNumSingular, kValueGenFeminine, "herself"},
      {kValueThirdPerson, kValueNumSingular, kValueGenNeuter, "itself"},
      {kValueThirdPerson, 0, 0, "itself"},
      {0, kValueNumPlural, kValueGenFeminine, "oneself"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.expected);
    const SClause tree = Clause(VerbBar("washed"), {});
    // The values are set on the target side of the subject's Object node, because the reflexive
    // has to agree with the subject as it stands in the translation.
    SetNumber(tree.subject, kSlotPerson, c.person, kPathSideTarget);
    SetNumber(tree.subject, kSlotNumber, c.number, kPathSideTarget);
    SetNumber(tree.subject, kSlotGender, c.gender, kPathSideTarget);
    CVerbFrame frame(tree.clause, Analyser(kLanguageGerman),
                     Analyser(kLanguageEnglish, Reflexives()));
    frame.AddObject(kValueSxDirect, "", "", "oneself");
    // The replacement comes before the look-up. The analyser is asked once, for the final word, so
    // "oneself" itself is looked up only in the last row.
    EXPECT_EQ(LexiconOf(frame.GetTargetAnalyser()).looked, (std::vector<std::string>{c.expected}));
    EXPECT_EQ(Dump(tree.phrase.GetLastChild()),
              "Object(NounPhrase(NounBar(" + std::string(c.expected) + ")))");
    // The subject search moved the current slot.
    EXPECT_EQ(frame.GetCurrentSlot(), 0);
  }
}

TEST(VerbFrameObjectsTest, OneselfStaysWithoutSubjectOrEnglishTarget) {
  // No subject: the search fails and leaves no current slot.
  const SClause bare = Clause(VerbBar("washed"), {Obj(kValueSxDirect, NounPhrase("car"))}, false);
  CVerbFrame frame(bare.clause, Analyser(kLanguageGerman), Analyser(kLanguageEnglish));
  // Makes slot 0 current first, so that the -1 below can only come from the failed subject search
  // inside AddObject.
  ASSERT_TRUE(frame.FindSlot(kValueSxDirect, CRefString(), 0));
  frame.AddObject(kValueSxIndirect, "", "", "oneself");
  EXPECT_EQ(LexiconOf(frame.GetTargetAnalyser()).looked, (std::vector<std::string>{"oneself"}));
  EXPECT_EQ(frame.GetCurrentSlot(), -1);

  // Another target language: looked up unchanged, the current slot kept.
  const SClause german = Clause(VerbBar("washed"), {Obj(kValueSxDirect, NounPhrase("car"))});
  // With a third person and no number or gender, an English target would give "itself", so here
  // only the target language keeps the word unchanged.
  SetNumber(german.subject, kSlotPerson, kValueThirdPerson, kPathSideTarget);
  CVerbFrame other(german.clause, Analyser(kLanguageEnglish), Analyser(kLanguageGerman));
  ASSERT_TRUE(other.FindSlot(kValueSxDirect, CRefString(), 0));
  other.AddObject(kValueSxIndirect, "", "", "oneself");
  EXPECT_EQ(LexiconOf(other.GetTargetAnalyser()).looked, (std::vector<std::string>{"oneself"}));
  // Slot 1 is the direct object, behind the subject. It stays current because no subject search is
  // made for a target other than English.
  EXPECT_EQ(other.GetCurrentSlot(), 1);
}

// The particle goes behind the object only if three things hold: the verb is "Separable", the
// object is a direct one, and the object is a pronoun or the verb is also "AlwaysSeparated".
// Otherwise it goes in front of the object, as in "pick up the car" against "pick it up".
// "AlwaysSeparated" without "Separable" has no effect.
TEST(VerbFrameObjectsTest, ParticleIsPlacedBySeparabilityAndTheObject) {
  struct SCase {
    const char* name;
    std::vector<std::string> verbFeatures;
    bool pronoun;
    int32_t objectType;
    bool adverbs;
    bool afterObject;
  };
  const std::vector<std::string> separable = {"Separable"};
  const std::vector<std::string> always = {"Separable", "AlwaysSeparated"};
  const SCase cases[] = {
      {"not separable", {}, false, kValueSxDirect, false, false},
      {"not separable, pronoun", {}, true, kValueSxDirect, false, false},
      {"separable, noun", separable, false, kValueSxDirect, false, false},
      {"separable, pronoun", separable, true, kValueSxDirect, false, true},
      {"always separated, noun", always, false, kValueSxDirect, false, true},
      {"always separated, pronoun", always, true, kValueSxDirect, false, true},
      {"always separated but not separable",
       {"AlwaysSeparated"},
       false,
       kValueSxDirect,
       false,
       false},
      {"no direct object", always, false, kValueSxIndirect, false, false},
      {"separable, pronoun, after the adverbs", separable, true, kValueSxDirect, true, true},
      {"always separated, after the adverbs", always, false, kValueSxDirect, true, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CObjectRef object = Obj(
        c.objectType,
        Group(kNodeKindNounPhrase, {c.pronoun ? Word("it", kPosPersonalPronoun) : Word("car")}));
    const SClause tree =
        c.adverbs ? Clause(FeaturedVerbBar("pick", c.verbFeatures),
                           {Group(kNodeKindAdverbGroup, {Word("soon", kPosAdverb)}), object})
                  : Clause(FeaturedVerbBar("pick", c.verbFeatures), {object});
    CVerbFrame frame(tree.clause, Analyser(kLanguageEnglish),
                     Analyser(kLanguageEnglish, TargetLexicon()));
    frame.AddParticle("up");
    // The anchor leaves its last bracket open, and the text joined to it closes it. With adverbs,
    // "VerbBar(" plus the anchor plus ")" gives "VerbBar(pick) | AdverbGroup(soon)"; without them
    // it gives "VerbBar(pick)".
    const std::string anchor = c.adverbs ? "pick) | AdverbGroup(soon" : "pick";
    const std::string noun = c.pronoun ? "it" : "car";
    const std::string expected =
        c.afterObject ? "VerbBar(" + anchor + ") | Object(NounPhrase(" + noun +
                            ")) | Object(PrepositionBar(up))"
                      : "VerbBar(" + anchor +
                            ") | Object(PrepositionBar(up)) | Object(NounPhrase(" + noun + "))";
    EXPECT_EQ(DumpChildren(tree.phrase), expected);
  }
}

TEST(VerbFrameObjectsTest, PronounParticleTestReadsThroughPlainPronouns) {
  // "this" is a plain pronoun, not a personal one. The verb is "Separable" but not
  // "AlwaysSeparated", so the particle can land behind the object only if a plain pronoun counts
  // as a pronoun too.
  const CObjectRef object =
      Obj(kValueSxDirect, Group(kNodeKindNounPhrase, {Word("this", kPosPronoun)}));
  const SClause tree = Clause(FeaturedVerbBar("pick", {"Separable"}), {object});
  CVerbFrame frame(tree.clause, Analyser(kLanguageEnglish),
                   Analyser(kLanguageEnglish, TargetLexicon()));
  frame.AddParticle("up");
  EXPECT_EQ(DumpChildren(tree.phrase),
            "VerbBar(pick) | Object(NounPhrase(this)) | Object(PrepositionBar(up))");
  // The particle word keeps only its preposition reading.
  const CObjectRef word = tree.phrase.GetLastChild().GetFirstChild().GetFirstChild();
  EXPECT_TRUE(word.TestOpAt(CObjectPath(), Category(kPosPreposition)));
}

}  // namespace verb_frame_objects_test
