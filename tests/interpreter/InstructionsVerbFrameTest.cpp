// The verb-frame instructions over a hand-built clause: each leaves the
// clause as the same calls of the verb frame made directly, and pushes
// what the frame answers; without a frame the tests push false.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "InstructionFixtures.h"
#include "VerbFrameTestClauses.h"

namespace instructions_verb_frame_test {

using namespace instruction_fixtures;
using namespace verb_frame_test;

// He gave soon him: Statement(subject, VerbPhrase(VerbBar, adverb group,
// direct object)).
CObjectRef GaveHimSoon() {
  // The adverb group stands between the verb bar and the object, so Adv has something to find
  // after the verb and AddParticle has a group to place its particle behind.
  const CObjectRef phrase =
      Group(kNodeKindVerbPhrase,
            {VerbBar("gave"), Group(kNodeKindAdverbGroup, {Word("soon", kPosAdverb)}),
             Obj(kValueSxDirect, NounPhrase("him"))});
  return Group(kNodeKindStatement, {Obj(kValueSxSubject, NounPhrase("he")), phrase});
}

// The entries cover zu and bald, the texts that the cases write as preposition, particle or
// adverb. The verb text gab from the ChangeVerb case has no entry.
CWordAnalyserRef Target() {
  return Analyser(kLanguageGerman, {{"zu", kPosPreposition, "zu"}, {"bald", kPosAdverb, "bald"}});
}

// One row of a test table. The code runs through the machine on one clause, direct is applied to a
// second clause built the same way, and the two dumps must agree. An empty direct therefore also
// checks that the instruction leaves its clause unchanged.
struct SCase {
  const char* what;
  // Appends to a procedure to which the loop later adds the Return, so a row must not end the code
  // itself.
  std::function<void(CCode&)> code;        // after InitFrame
  std::function<void(CVerbFrame&)> direct;  // the same on a frame of its own
  // The probe results in the order they were taken, joined by blanks. An empty text marks the row
  // as a change, and the loop then demands that the clause differs from a fresh one.
  const char* probed;
};

TEST(InstructionsVerbFrameTest, InstructionsCallTheVerbFrameAsTheirOperandsSay) {
  const SCase cases[] = {
      {"Obj finds the direct object and moves onto it",
       [](CCode& c) {
         // The first probe takes the answer of Obj. The path 1.1 then starts at the current node,
         // so reading 'him' there shows that the cursor moved onto the object and that Obj did not
         // merely push 1.
         c.Op(kOpObj)
             .Int(kValueSxDirect)
             .Op(kProbeOp)
             .Op(kOpPushSynthAttr)
             .Path({1, 1})
             .NoObject()
             .Word(0)
             .Op(kProbeOp);
       },
       [](CVerbFrame&) {}, "1 'him'"},
      {"Obj of a missing type", [](CCode& c) { c.Op(kOpObj).Int(kValueSxIndirect).Op(kProbeOp); },
       [](CVerbFrame&) {}, "0"},
      {"Make gives the direct object a preposition",
       [](CCode& c) { c.PushInt(kValueSxDirect).Op(kOpMake).Str("zu"); },
       [](CVerbFrame& f) {
         // The instruction takes the slot type from the stack and the new text from its operand.
         // As frame calls this is a search followed by the change, and a failed search changes
         // nothing.
         if (f.FindSlot(kValueSxDirect, CRefString(), 0)) f.Make(0, "zu");
       },
       ""},
      {"MatchVerb of the verb's text",
       [](CCode& c) { c.Op(kOpMatchVerb).Str("gave").Op(kProbeOp); }, [](CVerbFrame&) {}, "1"},
      {"MatchVerb of another text", [](CCode& c) { c.Op(kOpMatchVerb).Str("took").Op(kProbeOp); },
       [](CVerbFrame&) {}, "0"},
      {"Adv finds the adverb after the verb",
       [](CCode& c) { c.Op(kOpAdv).Str("soon").Op(kProbeOp); }, [](CVerbFrame&) {}, "1"},
      {"Adv of a number is false", [](CCode& c) { c.Op(kOpAdv).Int(3).Op(kProbeOp); },
       [](CVerbFrame&) {}, "0"},
      {"DeleteObject of the adverb's text", [](CCode& c) { c.Op(kOpDeleteObject).Str("soon"); },
       [](CVerbFrame& f) {
         // A text operand makes DeleteObject look for an adverb. DeleteAdverb takes no argument,
         // so FindAdverb has to come first to select the one to remove.
         if (f.FindAdverb("soon")) f.DeleteAdverb();
       },
       ""},
      {"DeleteObject of the direct object",
       [](CCode& c) { c.Op(kOpDeleteObject).Int(kValueSxDirect); },
       [](CVerbFrame& f) {
         // The same instruction with a number operand removes an object slot instead: FindSlot
         // makes the slot current, and DeleteCurrentSlot relies on that.
         if (f.FindSlot(kValueSxDirect, CRefString(), 0)) f.DeleteCurrentSlot();
       },
       ""},
      {"MakeAdverb", [](CCode& c) { c.PushStr("soon").Op(kOpMakeAdverb).Str("bald"); },
       [](CVerbFrame& f) {
         // The old adverb comes from the stack and the new one from the operand, so soon is
         // searched for and bald replaces it.
         if (f.FindAdverb("soon")) f.MakeAdverb("bald");
       },
       ""},
      {"GotoVerb lands on the verb's word",
       [](CCode& c) {
         // An empty path means the current node itself, so the probe shows the word on which
         // GotoVerb left the cursor.
         c.Op(kOpGotoVerb).Op(kOpPushSynthAttr).Path({}).NoObject().Word(0).Op(kProbeOp);
       },
       [](CVerbFrame&) {}, "'gave'"},
      {"Particle without an English particle",
       [](CCode& c) { c.Op(kOpParticle).Str("up").Op(kProbeOp); }, [](CVerbFrame&) {}, "0"},
      {"AddObj builds an indirect object",
       [](CCode& c) { c.PushStr("the").PushStr("man").Op(kOpAddObj).Int(kValueSxIndirect); },
       [](CVerbFrame& f) { f.AddObject(kValueSxIndirect, CRefString(), "the", "man"); }, ""},
      {"ChangeVerb gives the verb another target text",
       [](CCode& c) { c.Op(kOpChangeVerb).Str("gab"); },
       [](CVerbFrame& f) {
         // The path has no steps and only its part is set, so the text is written to the primary
         // part of the verb node itself.
         CObjectPath path;
         path.part = kPathPartPrimary;
         f.GetVerb().SetOnPath(path, "gab", f.GetTargetAnalyser());
       },
       ""},
      {"AddParticle places a particle after the adverb group",
       [](CCode& c) { c.Op(kOpAddParticle).Str("zu"); }, [](CVerbFrame& f) { f.AddParticle("zu"); },
       ""},
      {"FinishFrameRule drops the frame",
       [](CCode& c) { c.Op(kOpFinishFrameRule).Op(kOpObj).Int(kValueSxDirect).Op(kProbeOp); },
       [](CVerbFrame&) {}, "0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CProbe probe;
    CCode main;
    main.Op(kOpInitFrame);
    c.code(main);
    main.Return();
    SMachine run(probe, Analyser(kLanguageEnglish), Target());
    CObjectRef root = MakeParseTree();
    // The handle is kept because the machine changes the tree in place, and the clause is dumped
    // through it after the run.
    const CObjectRef clause = GaveHimSoon();
    root.AppendChild(clause);
    EXPECT_EQ(run.Run(main, root), 0);
    EXPECT_EQ(Joined(Probed()), c.probed);
    const CObjectRef expected = GaveHimSoon();
    CVerbFrame frame(expected, Analyser(kLanguageEnglish), Target());
    // A failed assertion ends the whole test here, so no direct call is made on a frame that could
    // not be built.
    ASSERT_EQ(frame.GetStatus(), 0);
    c.direct(frame);
    EXPECT_EQ(Dump(clause), Dump(expected));
    // The cases that probe nothing are changes: the clause must show one.
    if (*c.probed == '\0') {
      // If the instruction and the direct call both did nothing, the comparison above would still
      // pass. A third, untouched clause rules that out.
      EXPECT_NE(Dump(clause), Dump(GaveHimSoon()));
    }
  }
}

// He looked up the word: the prepositional object right after the verb is
// an English particle.
CObjectRef LookedUpTheWord() {
  const CObjectRef phrase =
      Group(kNodeKindVerbPhrase, {VerbBar("looked"), PrepObj(kValueSxDirect, {"up"}, "word")});
  return Group(kNodeKindStatement, {Obj(kValueSxSubject, NounPhrase("he")), phrase});
}

TEST(InstructionsVerbFrameTest, ParticleInstructionsWorkOnTheEnglishParticle) {
  const SCase cases[] = {
      {"Particle of the particle's text", [](CCode& c) { c.Op(kOpParticle).Str("up").Op(kProbeOp); },
       [](CVerbFrame&) {}, "1"},
      {"Particle of another text", [](CCode& c) { c.Op(kOpParticle).Str("down").Op(kProbeOp); },
       [](CVerbFrame&) {}, "0"},
      {"MatchParticleObject finds the object behind the particle",
       [](CCode& c) {
         // Two probes in one row: the first takes the answer of the match, the second reads the
         // object type slot of the node the cursor now stands on.
         c.Op(kOpMatchParticleObject).Int(kValueSxDirect).Op(kProbeOp);
         c.Op(kOpPushSynthAttr).Path({}).NoObject().Word(kSlotObjectType).Op(kProbeOp);
       },
       [](CVerbFrame&) {}, "1 1051"},
      {"DeleteParticle leaves a plain direct object", [](CCode& c) { c.Op(kOpDeleteParticle); },
       [](CVerbFrame& f) { f.DeleteParticle(); }, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CProbe probe;
    CCode main;
    main.Op(kOpInitFrame);
    c.code(main);
    main.Return();
    SMachine run(probe, Analyser(kLanguageEnglish), Target());
    CObjectRef root = MakeParseTree();
    const CObjectRef clause = LookedUpTheWord();
    root.AppendChild(clause);
    EXPECT_EQ(run.Run(main, root), 0);
    EXPECT_EQ(Joined(Probed()), c.probed);
    const CObjectRef expected = LookedUpTheWord();
    CVerbFrame frame(expected, Analyser(kLanguageEnglish), Target());
    ASSERT_EQ(frame.GetStatus(), 0);
    // The rows only mean something if the frame took up as a particle and not as an ordinary
    // preposition.
    ASSERT_TRUE(frame.HasParticle());
    c.direct(frame);
    EXPECT_EQ(Dump(clause), Dump(expected));
    if (*c.probed == '\0') {
      EXPECT_NE(Dump(clause), Dump(LookedUpTheWord()));
    }
  }
}

// GotoVerb follows the verb's primary nodes down to a word, also one that
// is not the first child; a chain without a word leaves the cursor on no
// node, where a path of the current node finds nothing.
TEST(InstructionsVerbFrameTest, GotoVerbFollowsTheChainOfPrimaryNodes) {
  const CObjectRef word = Word("gone", kPosVerb);
  // The link makes the second child the primary one. From chain the way leads to inner and then to
  // gone, whereas following first children would end at has.
  const CObjectRef inner = Group(kNodeKindVerbBar, {Word("has", kPosVerb), word});
  inner.SetGroupLink(word);
  const CObjectRef chain = Group(kNodeKindVerbBar, {inner});
  // A group without a child gives GotoVerb nothing to follow, which is the case of a chain without
  // a word.
  const CObjectRef empty = MakeGroupNode(kNodeKindVerbBar, CObjectRef());
  struct SVerbCase {
    CObjectRef verb;
    const char* probed;
  };
  for (const SVerbCase& c : {SVerbCase{chain, "1 'gone'"}, SVerbCase{empty, "0 -"}}) {
    SCOPED_TRACE(c.probed);
    CProbe probe;
    CCode main;
    // Existence with an empty path asks whether the cursor is on a node at all: 1 for the chain, 0
    // for the empty group. The slot read after it then gives 'gone' or the dash.
    main.Op(kOpInitFrame).Op(kOpGotoVerb).Op(kOpExistence).Path({}).Op(kProbeOp);
    main.Op(kOpPushSynthAttr).Path({}).NoObject().Word(kSlotWord).Op(kProbeOp).Return();
    SMachine run(probe, Analyser(kLanguageEnglish), Target());
    CObjectRef root = MakeParseTree();
    root.AppendChild(Group(kNodeKindStatement, {Group(kNodeKindVerbPhrase, {c.verb})}));
    EXPECT_EQ(run.Run(main, root), 0);
    EXPECT_EQ(Joined(Probed()), c.probed);
  }
}

// Without a verb frame the tests push false, the changes do nothing, and
// AddObj still takes its two texts off the stack.
TEST(InstructionsVerbFrameTest, WithoutAFrameTestsAreFalseAndAddObjStillPopsItsTexts) {
  CProbe probe;
  // This procedure has no InitFrame, which is why every instruction below runs without a frame.
  CCode main;
  // Four rounds push eight texts, and each AddObj has to take its two off again before the five
  // tests push their answers.
  for (int i = 0; i < 4; ++i) main.PushStr("a").PushStr("b").Op(kOpAddObj).Int(kValueSxDirect);
  main.Op(kOpMatchVerb).Str("gave").Op(kOpObj).Int(kValueSxDirect).Op(kOpAdv).Str("soon");
  main.Op(kOpParticle).Str("up").Op(kOpMatchParticleObject).Int(kValueSxDirect);
  // One probe for each of the five tests above. They run after all the answers are on the stack,
  // which does not matter for the result since all five are 0.
  for (int i = 0; i < 5; ++i) main.Op(kProbeOp);
  main.PushInt(kValueSxDirect).Op(kOpMake).Str("zu").Op(kOpGotoVerb).Op(kOpDeleteParticle);
  main.Op(kOpAddParticle).Str("up").Op(kOpChangeVerb).Str("nahm").Return();
  SMachine run(probe, Analyser(kLanguageEnglish), Target());
  CObjectRef root = MakeParseTree();
  const CObjectRef clause = GaveHimSoon();
  root.AppendChild(clause);
  // The dump is taken before the run because the clause would be changed in place, leaving nothing
  // to compare with afterwards.
  const std::string before = Dump(clause);
  EXPECT_EQ(run.Run(main, root), 0);
  EXPECT_EQ(Joined(Probed()), "0 0 0 0 0");
  EXPECT_EQ(Dump(clause), before);
}

}  // namespace instructions_verb_frame_test
