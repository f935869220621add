// The test instructions and their twins, the value pushes and the changes
// to the current word, run from hand-assembled code over small trees.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "InstructionFixtures.h"
#include "VerbFrameTestClauses.h"
#include "interpreter/machine/Instructions.h"
#include "model/elements/TransWord.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/reading/ReadingOp.h"
#include "support/RecordingMessageHook.h"

namespace instructions_test {

using namespace instruction_fixtures;
using verb_frame_test::Group;
using verb_frame_test::Word;
using namespace verb_frame;

// root → NounPhrase(dog, "--"), the working cursor on the group: [1] is the
// group, [1,1] the word, [1,2] the punctuation, [1,3] and [2] nothing.
CObjectRef MakeNounPhrase() {
  // A new tree is built on each call, so a run that changes its tree or sets a global leaves
  // nothing behind for the next run.
  CObjectRef root = MakeParseTree();
  // The punctuation node gets its text from the table under code 2, the same code the PunctNode
  // cases ask for; the two must stay in step.
  root.AppendChild(Group(kNodeKindNounPhrase, {Word("dog"), MakePunctNode(GetPunctuationText(2))}));
  return root;
}

// The writer adds just the instruction and whatever it needs on the stack. The code that runs the
// case appends the probe and the Return, so a writer must leave the value to be probed on top and
// must not return.
struct STestCase {
  const char* what;
  std::function<void(CCode&)> test;  // writes one test instruction
  const char* pushed;                // what it and its twin push
};

// Runs the case's code and probes what it pushed.
std::string RunTest(const STestCase& c) {
  // The probe opcode is known only to a machine built with the probe, which is why it is handed to
  // SMachine below.
  CProbe probe;
  CCode main;
  c.test(main);
  main.Op(kProbeOp).Return();
  SMachine run(probe);
  // EXPECT_EQ lets the function go on to its return value; an ASSERT_ macro would not compile
  // here, because it returns void from the function it stands in.
  EXPECT_EQ(run.Run(main, MakeNounPhrase()), 0);
  // Joined writes the probed values in the order they were taken, with a space between them:
  // numbers bare, text in single quotes and an empty value as a dash. Three probes that take 5,
  // empty and empty give "5 - -".
  return Joined(Probed());
}

// A reading operand: op(kind, category, value).
void Reading(CCode& code, int32_t kind, int32_t category, const CTaggedValue& value) {
  // The encoded order is not the parameter order: the value goes before the category. Reading(c,
  // ReadingOpEntryText, kPosNoun, dog) writes ReadingOpEntryText, then "dog", then kPosNoun.
  // Instructions with a further operand, such as GuessAttr, write it after this call.
  code.Word(kind).Value(value).Word(category);
}

// A test and its twin are opposites only where the node exists. On a missing node both push 0, so
// a rule cannot take a 0 from the twin as proof that the test holds.
TEST(InstructionsTest, EachTestAndItsTwinAnswerAndMissingNodesAnswerFalseOnBothSides) {
  using Writer = std::function<void(CCode&, uint8_t)>;
  // The operands writer puts down everything after the opcode byte. Test and twin share one
  // writer, which fixes the rule that both read the same operand layout.
  struct SPair {
    const char* what;
    uint8_t test;
    uint8_t twin;
    Writer operands;
    const char* test_pushes;
    const char* twin_pushes;
  };
  // The operand writers capture these two by reference, so they must live as long as the cases do.
  const CTaggedValue dog(CRefString("dog"));
  const CTaggedValue cat(CRefString("cat"));
  // An empty path names the node under the working cursor, here the noun phrase, which is why
  // GroupNode finds its kind there. The GlobalEqual rows count on a new tree in which nobody has
  // set global 3; a tree shared between runs could break them.
  const SPair cases[] = {
      {"HasAttr, the word's entry text", kOpHasAttr, kOpNotHasAttr,
       [&](CCode& c, uint8_t) { c.Path({1, 1}).NoObject(); Reading(c, ReadingOpEntryText, kPosNoun, dog); },
       "1", "0"},
      {"HasAttr, another text", kOpHasAttr, kOpNotHasAttr,
       [&](CCode& c, uint8_t) { c.Path({1, 1}).NoObject(); Reading(c, ReadingOpEntryText, kPosNoun, cat); },
       "0", "1"},
      {"HasAttr off the tree", kOpHasAttr, kOpNotHasAttr,
       [&](CCode& c, uint8_t) { c.Path({1, 3}).NoObject(); Reading(c, ReadingOpEntryText, kPosNoun, dog); },
       "0", "0"},
      {"IsAttr, the word's category", kOpIsAttr, kOpNotIsAttr,
       [&](CCode& c, uint8_t) { c.Path({1, 1}).NoObject(); Reading(c, ReadingOpCategory, kPosNoun, CTaggedValue(0)); },
       "1", "0"},
      {"IsAttr, another category", kOpIsAttr, kOpNotIsAttr,
       [&](CCode& c, uint8_t) { c.Path({1, 1}).NoObject(); Reading(c, ReadingOpCategory, kPosVerb, CTaggedValue(0)); },
       "0", "1"},
      {"IsAttr off the tree", kOpIsAttr, kOpNotIsAttr,
       [&](CCode& c, uint8_t) { c.Path({2}).NoObject(); Reading(c, ReadingOpCategory, kPosNoun, CTaggedValue(0)); },
       "0", "0"},
      {"GroupNode of the group's kind", kOpGroupNode, kOpNotGroupNode,
       [](CCode& c, uint8_t) { c.Path({}).NoObject().Word(kNodeKindNounPhrase); }, "1", "0"},
      {"GroupNode of another kind", kOpGroupNode, kOpNotGroupNode,
       [](CCode& c, uint8_t) { c.Path({}).NoObject().Word(kNodeKindVerbBar); }, "0", "1"},
      {"GroupNode of a missing node", kOpGroupNode, kOpNotGroupNode,
       [](CCode& c, uint8_t) { c.Path({1, 3}).NoObject().Word(kNodeKindNounPhrase); }, "0", "0"},
      {"PunctNode of code 2", kOpPunctNode, kOpNotPunctNode,
       [](CCode& c, uint8_t) { c.Path({1, 2}).NoObject().Word(2); }, "1", "0"},
      {"PunctNode of another code", kOpPunctNode, kOpNotPunctNode,
       [](CCode& c, uint8_t) { c.Path({1, 2}).NoObject().Word(3); }, "0", "1"},
      {"PunctNode of a missing node", kOpPunctNode, kOpNotPunctNode,
       [](CCode& c, uint8_t) { c.Path({2}).NoObject().Word(2); }, "0", "0"},
      {"GlobalEqual of an unset global and the empty value", kOpGlobalEqual, kOpNotGlobalEqual,
       [](CCode& c, uint8_t) { c.Word(3).Word(0); }, "1", "0"},
      {"GlobalEqual of an unset global and 7", kOpGlobalEqual, kOpNotGlobalEqual,
       [](CCode& c, uint8_t) { c.Word(3).Int(7); }, "0", "1"},
      {"AgreesWith a missing node", kOpAgreesWith, kOpNotAgreesWith,
       [](CCode& c, uint8_t) { c.Path({2}).Path({1, 1}).Word(3).Word(3); }, "0", "0"},
      {"IsParticleOf a missing node", kOpIsParticleOf, kOpNotIsParticleOf,
       [](CCode& c, uint8_t) { c.Path({1, 3}).Path({1, 1}); }, "0", "0"},
  };
  for (const SPair& c : cases) {
    SCOPED_TRACE(c.what);
    // Each side gets its own probe, code, machine and tree, so the twin's answer cannot depend on
    // what the test did before it.
    for (const bool twin : {false, true}) {
      CProbe probe;
      CCode main;
      const uint8_t opcode = twin ? c.twin : c.test;
      main.Op(opcode);
      c.operands(main, opcode);
      main.Op(kProbeOp).Return();
      SMachine run(probe);
      // The status is checked besides the value because a run that stops early, at an opcode
      // without a handler for example, never reaches the probe.
      EXPECT_EQ(run.Run(main, MakeNounPhrase()), 0);
      EXPECT_EQ(Joined(Probed()), twin ? c.twin_pushes : c.test_pushes);
    }
  }
}

// A word of one reading whose agreement features are the one byte given.
CObjectRef AgreeingWord(const char* text, uint8_t category, uint8_t agreement) {
  // The same text serves as source and target entry; only the category and the agreement byte
  // matter to the comparison.
  CTransWord word;
  word.SetSinglePair(text, category, 0, text, kLanguageEnglish, kLanguageGerman);
  const CFeatureVector features(0xFF);
  // The agreement byte is the middle of the three arguments. Both vectors carry the same byte, so
  // the expected answer does not depend on which of the two is read.
  word.SetFeatureVectors(CObjectPath(), features, CFeatureVector(0, agreement, 0),
                         CFeatureVector(0, agreement, 0));
  return MakeWordNode(word);
}

// AgreesWith compares the agreement features of node(P), of category A, and
// node(P2), of category B; the twin answers the opposite on two words.
TEST(InstructionsTest, AgreesWithComparesTheAgreementOfTheTwoWords) {
  // The "any category" code of the agreement comparison.
  constexpr int32_t kAnyAgreement = 64;
  struct SCase {
    const char* what;
    uint8_t nounAgreement;
    uint8_t adjectiveAgreement;
    int32_t first;
    int32_t second;
    const char* test_pushes;
    const char* twin_pushes;
  };
  // The bytes are compared as sets of bits, and one common bit is enough: 0x03 and 0x06 share 0x02
  // and agree, while 0x01 and 0x02 share none. A category the word lacks makes the test push 0
  // even when the bytes are equal. The twin then pushes 1, unlike on a missing node, because both
  // words are there.
  const SCase cases[] = {
      {"the same agreement", 0x01, 0x01, kPosNoun, kPosAdjective, "1", "0"},
      {"agreements that share a form", 0x03, 0x06, kPosNoun, kPosAdjective, "1", "0"},
      {"agreements without a common form", 0x01, 0x02, kPosNoun, kPosAdjective, "0", "1"},
      {"the first word of another category", 0x01, 0x01, kPosPronoun, kPosAdjective, "0", "1"},
      {"the second word of another category", 0x01, 0x01, kPosNoun, kPosNoun, "0", "1"},
      {"any category", 0x01, 0x01, kAnyAgreement, kPosAdjective, "1", "0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool twin : {false, true}) {
      CProbe probe;
      CCode main;
      main.Op(twin ? kOpNotAgreesWith : kOpAgreesWith).Path({1, 1}).Path({1, 2});
      // The categories follow in the order of the paths: the first belongs to node [1,1], the
      // noun, the second to node [1,2], the adjective.
      main.Word(c.first).Word(c.second).Op(kProbeOp).Return();
      CObjectRef root = MakeParseTree();
      root.AppendChild(Group(kNodeKindNounPhrase,
                             {AgreeingWord("dog", kPosNoun, c.nounAgreement),
                              AgreeingWord("big", kPosAdjective, c.adjectiveAgreement)}));
      SMachine run(probe);
      EXPECT_EQ(run.Run(main, root), 0);
      EXPECT_EQ(Joined(Probed()), twin ? c.twin_pushes : c.test_pushes);
    }
  }
}

TEST(InstructionsTest, TestsWithoutTwinsCountChildrenAndFindNodes) {
  // A missing node counts as having 0 children, so ChildCount with 0 cannot tell a childless node
  // from no node at all; a rule that needs the difference has to ask for existence as well.
  // ChildCount stands here without a twin because kOpNotChildCount has no handler and would stop
  // the run.
  const STestCase cases[] = {
      {"ChildCount of the group", [](CCode& c) { c.Op(kOpChildCount).Path({}).Word(2); }, "1"},
      {"ChildCount of the group, wrong count", [](CCode& c) { c.Op(kOpChildCount).Path({}).Word(1); }, "0"},
      {"ChildCount of a missing node is 0", [](CCode& c) { c.Op(kOpChildCount).Path({2}).Word(0); }, "1"},
      {"existence of the word", [](CCode& c) { c.Op(kOpExistence).Path({1, 1}); }, "1"},
      {"existence off the tree", [](CCode& c) { c.Op(kOpExistence).Path({1, 3}); }, "0"},
      {"CompareEqual of 3 and 3", [](CCode& c) { c.PushInt(3).PushInt(3).Op(kOpCompareEqual); }, "1"},
      {"CompareEqual of 3 and 4", [](CCode& c) { c.PushInt(3).PushInt(4).Op(kOpCompareEqual); }, "0"},
      {"CompareNotEqual of 3 and 4", [](CCode& c) { c.PushInt(3).PushInt(4).Op(kOpCompareNotEqual); }, "1"},
      {"PushRuleAllowed above the first allowed rule", [](CCode& c) { c.Op(kOpPushRuleAllowed).Word(4); }, "1"},
  };
  for (const STestCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunTest(c), c.pushed);
  }
}

// CompareEqual leaves one value where there were two: a sixth push after
// it would overflow only if it left both.
TEST(InstructionsTest, CompareEqualLeavesOneValueWhereThereWereTwo) {
  CProbe probe;
  CCode main;
  // The first five pushes fill the stack with 1 1 1 3 3. The comparison takes both threes and
  // leaves a 1, which makes four values, and the 9 brings it back to five.
  main.PushInt(1).PushInt(1).PushInt(1).PushInt(3).PushInt(3).Op(kOpCompareEqual).PushInt(9);
  // Each probe takes the top value, so the stack comes out from the top down: the 9, the
  // comparison's 1, then the three ones pushed first.
  for (int i = 0; i < 5; ++i) main.Op(kProbeOp);
  main.Return();
  SMachine run(probe);
  EXPECT_EQ(run.Run(main, MakeNounPhrase()), 0);
  EXPECT_EQ(Joined(Probed()), "9 1 1 1 1");
}

// A verb whose source reading carries the feature "Aux=haben".
CObjectRef VerbWithAuxiliary() {
  CTransInfoHandle source;
  source.CreateBody();
  source.SetLiteral("go", kPosVerb, 0, kLanguageEnglish);
  // Name and value are stored as one text split at the equals sign: asking for "Aux" gives
  // "haben".
  source.FeatureSpecsRef().Append(CFeatureSpec(CRefString("Aux=haben")));
  // The target reading gets no feature, so a value that PushStringAttr finds can only come from
  // the source reading.
  CTransInfoHandle target;
  target.CreateBody();
  target.SetLiteral("gehen", kPosVerb, 0, kLanguageGerman);
  CTransWord word;
  // This is the word's only alternative and it is a verb, which is why asking for the noun
  // category finds nothing.
  word.AddAlternative(CPairRef(source, target));
  return MakeWordNode(word);
}

// PushStringAttr reads a feature's value from the reading of the category
// its operand A names; PushCValue pushes a pool value as PushConstant does;
// RemoveReferenced does nothing and the next instruction runs.
TEST(InstructionsTest, ValuePushesReadFeaturesAndConstants) {
  // The category is cut to its low byte before the lookup: 0x100 | kPosVerb becomes kPosVerb and
  // still finds the feature. A missing node, category or feature does not stop the run; it pushes
  // one empty value, so the stack depth is the same either way.
  const STestCase cases[] = {
      {"PushStringAttr of the verb's feature",
       [](CCode& c) { c.Op(kOpPushStringAttr).Path({1, 1}).NoObject().Word(kPosVerb).Str("Aux"); },
       "'haben'"},
      {"PushStringAttr takes the low byte of A",
       [](CCode& c) { c.Op(kOpPushStringAttr).Path({1, 1}).NoObject().Word(0x100 | kPosVerb).Str("Aux"); },
       "'haben'"},
      {"PushStringAttr of a category the word lacks",
       [](CCode& c) { c.Op(kOpPushStringAttr).Path({1, 1}).NoObject().Word(kPosNoun).Str("Aux"); },
       "-"},
      {"PushStringAttr of a feature the word lacks",
       [](CCode& c) { c.Op(kOpPushStringAttr).Path({1, 1}).NoObject().Word(kPosVerb).Str("Tense"); },
       "-"},
      {"PushStringAttr off the tree",
       [](CCode& c) { c.Op(kOpPushStringAttr).Path({1, 3}).NoObject().Word(kPosVerb).Str("Aux"); },
       "-"},
      {"PushCValue", [](CCode& c) { c.Op(kOpPushCValue).Str("text"); }, "'text'"},
      {"RemoveReferenced, then a push",
       [](CCode& c) { c.Op(kOpRemoveReferenced).PushInt(6); }, "6"},
  };
  for (const STestCase& c : cases) {
    SCOPED_TRACE(c.what);
    CProbe probe;
    CCode main;
    c.test(main);
    main.Op(kProbeOp).Return();
    CObjectRef root = MakeParseTree();
    // These cases need a word with a feature, so they build their own tree instead of going
    // through RunTest. Here [1,1] is the verb, and [1,3] again names nothing.
    root.AppendChild(Group(kNodeKindVerbBar, {VerbWithAuxiliary()}));
    SMachine run(probe);
    EXPECT_EQ(run.Run(main, root), 0);
    EXPECT_EQ(Joined(Probed()), c.pushed);
  }
}

// The opcodes that have a name but no handler, and one whose table name is
// "Unknown", stop the run with status 5 before the next instruction.
TEST(InstructionsTest, NamedOpcodesWithoutAHandlerStopTheRunWithStatusFive) {
  constexpr uint8_t kSecondHasAttr = 31;
  constexpr uint8_t kRemoveParentRef = 198;
  constexpr uint8_t kUnknown = 113;
  // An opcode that is given a handler has to leave this list, since the test expects status 5 for
  // every entry.
  const uint8_t opcodes[] = {kOpSynthEquals,    kOpStringAttrEqual,    kSecondHasAttr,
                             kOpNotChildCount,  kOpNotSynthEquals,     kOpNotStringAttrEqual,
                             kRemoveParentRef,  kOpEndOfOptional,      kUnknown};
  for (const uint8_t opcode : opcodes) {
    SCOPED_TRACE(static_cast<int>(opcode));
    CCode main;
    // The two instructions behind the opcode show whether the run went on: they would put a string
    // node "after" next to the group, where the last check looks for a sibling.
    main.Op(opcode).PushStr("after").Op(kOpAddStringNode).Return();
    SMachine run;
    const CObjectRef root = MakeNounPhrase();
    EXPECT_EQ(run.Run(main, root), 5);
    EXPECT_TRUE(root.GetFirstChild().GetNextSibling().IsEmpty());
  }
}

TEST(InstructionsTest, JumpsFollowTheValueTheyPop) {
  CProbe probe;
  CCode main;
  // 1 jumps over 100; 0 does not jump over 200; 0 jumps over 300; the
  // plain jump always jumps over 400.
  main.PushInt(1);
  // JumpForward writes the jump before its target is known and answers the place to fill in; Patch
  // then stores the position reached by Here. Every forward jump needs its Patch before the code
  // is run.
  uint16_t at = main.JumpForward(kOpJumpIfTrue);
  main.PushInt(100);
  main.Patch(at, main.Here());
  main.PushInt(0);
  at = main.JumpForward(kOpJumpIfTrue);
  main.PushInt(200);
  main.Patch(at, main.Here());
  main.PushInt(0);
  // JumpIfFalse is taken on the same 0 that let JumpIfTrue fall through above, so the push of 300
  // is passed over.
  at = main.JumpForward(kOpJumpIfFalse);
  main.PushInt(300);
  main.Patch(at, main.Here());
  at = main.JumpForward(kOpJump);
  main.PushInt(400);
  main.Patch(at, main.Here());
  main.Op(kProbeOp).Return();
  SMachine run(probe);
  EXPECT_EQ(run.Run(main, MakeNounPhrase()), 0);
  // One probe takes only the top of the stack. Had a conditional jump left its 0 there, or had 300
  // or 400 been pushed, that later value would come out in place of 200.
  EXPECT_EQ(Joined(Probed()), "200");
}

TEST(InstructionsTest, GlobalsOutsideTheirRangeReadEmpty) {
  CProbe probe;
  CCode main;
  // 31 is the last valid number, 32 the first above the range and -1 the first below it. Reading
  // outside pushes an empty value and the run goes on.
  main.Op(kOpPushGlobal).Word(31).Op(kProbeOp);
  main.Op(kOpPushGlobal).Word(32).Op(kProbeOp);
  main.Op(kOpPushGlobal).Word(-1).Op(kProbeOp).Return();
  SMachine run(probe);
  const CObjectRef root = MakeNounPhrase();
  // Globals are kept with the tree, so the value is set on the root that is passed to the run, and
  // before the run starts.
  root.SetGlobalVariable(31, CTaggedValue(5));
  EXPECT_EQ(run.Run(main, root), 0);
  EXPECT_EQ(Joined(Probed()), "5 - -");
}

TEST(InstructionsTest, SetGlobalReportsAndTheNextInstructionRuns) {
  // The hook has to exist before the run so that it catches the message the instruction reports.
  CRecordingMessageHook messages;
  CProbe probe;
  CCode main;
  // The operand is itself the number of the Return opcode. If SetGlobal did not step over its
  // operand, those bytes would be run as instructions and the run could end before 8 is pushed.
  main.Op(kOpSetGlobal).Word(kOpReturn).PushInt(8).Op(kProbeOp).Return();
  SMachine run(probe);
  EXPECT_EQ(run.Run(main, MakeNounPhrase()), 0);
  EXPECT_EQ(Joined(Probed()), "8");
  EXPECT_EQ(messages.Messages(), std::vector<std::string>{"not yet supported"});
}

// Attribute slots through the current word: stored values read back, and
// numbers outside 0 to 66 store nothing and read empty.
TEST(InstructionsTest, SynthAttributesStoreAndReadOnlyInsideTheSlotTable) {
  struct SCase {
    int32_t attribute;
    const char* read;
  };
  // The rows sit on the edge of the slot table: 66 is the last slot, 67 the first number past it,
  // and -1 lies below it. An outside number is ignored by the store and reads empty, and neither
  // ends the run.
  const SCase cases[] = {{5, "42"}, {66, "42"}, {67, "-"}, {-1, "-"}, {200, "-"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.attribute);
    CProbe probe;
    CCode main;
    // SetSynthAttr writes to the node under the cursor, so the cursor first has to go from the
    // group down to the word.
    main.Op(kOpDescendInto);
    main.PushInt(42).Op(kOpSetSynthAttr).NoObject().Word(c.attribute);
    main.Op(kOpPushSynthAttr).Path({}).NoObject().Word(c.attribute).Op(kProbeOp);
    // Paths count from the cursor. After the descent, [2] is the punctuation node beside the word,
    // whose slot nobody wrote, so this second probe reads empty in every row.
    main.Op(kOpPushSynthAttr).Path({2}).NoObject().Word(c.attribute).Op(kProbeOp).Return();
    SMachine run(probe);
    const CObjectRef root = MakeNounPhrase();
    EXPECT_EQ(run.Run(main, root), 0);
    EXPECT_EQ(Joined(Probed()), std::string(c.read) + " -");
    // The stored value is also read straight from the tree, without the push instruction, so a
    // store and a read that were wrong in the same way would still show. Only valid slot numbers
    // are asked for.
    if (c.attribute >= 0 && c.attribute <= 66) {
      EXPECT_EQ(root.GetFirstChild().GetFirstChild().GetSlotValueAt(CObjectPath(), c.attribute).GetNumber(), 42);
    }
  }
}

TEST(InstructionsTest, PushProdSynthReadsTheRackEntry) {
  CProbe probe;
  CCode main;
  // Racking takes the word out of the tree, so PushProdSynth must read it through rack entry 7 and
  // not by a path. Entry 8 was never filled and reads empty.
  main.Op(kOpSetNodeRack).Path({1, 1}).Byte(7);
  main.Op(kOpPushProdSynth).Byte(7).NoObject().Word(kSlotWord).Op(kProbeOp);
  main.Op(kOpPushProdSynth).Byte(8).NoObject().Word(kSlotWord).Op(kProbeOp).Return();
  SMachine run(probe);
  EXPECT_EQ(run.Run(main, MakeNounPhrase()), 0);
  EXPECT_EQ(Joined(Probed()), "'dog' -");
}

// Each change through an instruction leaves the word as the same change
// made directly, and off a node changes nothing.
TEST(InstructionsTest, WordChangesActOnTheCurrentWordAsTheirOperandsSay) {
  using Direct = std::function<void(const CObjectRef&)>;
  struct SCase {
    const char* what;
    std::function<void(CCode&)> code;
    Direct direct;
  };
  const CObjectPath empty;
  // This is the same operation the instruction cases encode through Reading; the two must be
  // changed together.
  const CReadingOp toVerb(ReadingOpCategory, kPosVerb, CTaggedValue(0));
  // Each row ties an opcode to the node method it must match. The method names do not show the
  // pairing: SetAttr goes with ApplyCompoundOpAt, ExcludeAttr with ApplyCompoundOp2At and
  // SubtractAttr with ApplyOpAt. GuessAttr has one more operand after the reading, the 1 that
  // TestKindOpAt takes last. The direct calls pass empty analysers because the machine below is
  // given none.
  const SCase cases[] = {
      {"SetAttr", [](CCode& c) { c.Op(kOpSetAttr).NoObject(); Reading(c, ReadingOpCategory, kPosVerb, CTaggedValue(0)); },
       [&](const CObjectRef& n) { n.ApplyCompoundOpAt(empty, toVerb); }},
      {"ExcludeAttr", [](CCode& c) { c.Op(kOpExcludeAttr).NoObject(); Reading(c, ReadingOpCategory, kPosVerb, CTaggedValue(0)); },
       [&](const CObjectRef& n) { n.ApplyCompoundOp2At(empty, toVerb); }},
      {"SubtractAttr", [](CCode& c) { c.Op(kOpSubtractAttr).NoObject(); Reading(c, ReadingOpCategory, kPosVerb, CTaggedValue(0)); },
       [&](const CObjectRef& n) { n.ApplyOpAt(empty, toVerb); }},
      {"GuessAttr", [](CCode& c) { c.Op(kOpGuessAttr).NoObject(); Reading(c, ReadingOpCategory, kPosVerb, CTaggedValue(0)); c.Word(1); },
       [&](const CObjectRef& n) { n.TestKindOpAt(empty, toVerb, 1); }},
      {"Disambiguate", [](CCode& c) { c.Op(kOpDisambiguate).NoObject(); },
       [&](const CObjectRef& n) { n.ChooseAlternativeAt(empty, CWordAnalyserRef()); }},
      {"CD_ChangeWord", [](CCode& c) { c.PushStr("cat").Op(kOpCDChangeWord).NoObject(); },
       [&](const CObjectRef& n) { n.ApplyTextOp(empty, "cat", CWordAnalyserRef(), CWordAnalyserRef()); }},
      {"CD_CombineParticle", [](CCode& c) { c.PushStr("up").Op(kOpCDCombineParticle).NoObject(); },
       [&](const CObjectRef& n) { n.ApplyTextOpWithSlotValue(empty, "up", CWordAnalyserRef(), CWordAnalyserRef()); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected word is a separate "dog" changed directly, so it must start out equal to the
    // word in MakeNounPhrase.
    const CObjectRef expected = Word("dog");
    c.direct(expected);
    for (const bool onNode : {true, false}) {
      CCode main;
      main.Op(kOpDescendInto);
      // With this second descent the cursor has no current node, and the same code has to leave
      // the word as it was.
      if (!onNode) main.Op(kOpDescendInto);  // before the word's (empty) child list
      c.code(main);
      main.Return();
      SMachine run;
      const CObjectRef root = MakeNounPhrase();
      // The run changes the tree in place, so the text form is taken beforehand.
      const CRefString before = root.GetFirstChild().GetFirstChild().ToTextForm();
      EXPECT_EQ(run.Run(main, root), 0);
      const CRefString after = root.GetFirstChild().GetFirstChild().ToTextForm();
      EXPECT_EQ(Text(after), Text(onNode ? expected.ToTextForm() : before));
    }
  }
}

// Texts above the limit are refused: the word keeps what it had.
TEST(InstructionsTest, OverlongTextsChangeNothing) {
  // One character above the limit is the shortest text that must be refused.
  const std::string longText(instructions::kMaxBuiltText + 1, 'a');
  CCode main;
  main.Op(kOpDescendInto);
  // All four instructions are run one after the other, and a refusal does not end the run: the
  // status is still 0 after the last one.
  main.PushStr(longText.c_str()).Op(kOpSetSynthAttr).NoObject().Word(5);
  main.PushStr(longText.c_str()).Op(kOpCDChangeWord).NoObject();
  main.PushStr(longText.c_str()).Op(kOpCDCombineParticle).NoObject();
  main.PushStr(longText.c_str()).Op(kOpAddStringNode).Return();
  SMachine run;
  const CObjectRef root = MakeNounPhrase();
  const CObjectRef word = root.GetFirstChild().GetFirstChild();
  const CRefString before = word.ToTextForm();
  EXPECT_EQ(run.Run(main, root), 0);
  EXPECT_EQ(Text(word.ToTextForm()), Text(before));
  // The count is that of the group's children: the word and the punctuation. A third would mean
  // that AddStringNode had accepted the long text.
  EXPECT_EQ(root.GetFirstChild().GetInternalRefCount(), 2);
}

}  // namespace instructions_test
