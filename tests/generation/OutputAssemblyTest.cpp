// Output assembly on small hand-built trees: opening marks, quote groups,
// first-word capitals, final punctuation, word links, joining and the
// surface rules, all capitals.
#include "generation/OutputAssembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/sentence/InputSentence.h"
#include "generation/SurfaceRuleApplier.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace output_assembly_test {

using Words = std::vector<std::string>;

// Builds small sentence trees by hand, runs output assembly on them and compares the words, infos,
// token map and word links with expected values. Word and Nothing make the nodes, Tree sets them
// between markers and writes the globals, and Assemble runs the assembly and copies its result
// into plain strings. Word links go another way: they are written into a context that the test
// passes in and reads afterwards. Assembly also changes the tree, as quote marks become nodes in
// it, so the tests build a new tree for each run.
constexpr int32_t kTrue = 1008;
constexpr int32_t kSlotSourceWordNumber = 45;
constexpr int32_t kSlotNumberOfWord = 3;

// The defaults give a noun without quote group or info. sourceNumber counts from 1, so number 1
// belongs to word link 0, and 0 leaves the slot unwritten for a word that has no source word.
struct SWordSpec {
  const char* target;
  uint8_t category = kPosNoun;
  int32_t sourceNumber = 0;
  const char* quote = nullptr;
  const char* info = nullptr;
};

// Stores the translation twice, in the language pair and in the target-side word slot. The source
// text is the target with "src-" in front, so a link that swaps the two texts fails the
// comparison.
CObjectRef Word(const SWordSpec& spec) {
  CTransWord word;
  const std::string source = std::string("src-") + spec.target;
  word.SetSinglePair(source.c_str(), spec.category, 0, spec.target, kLanguageGerman,
                     kLanguageEnglish);
  CObjectPath target;
  target.side = kPathSideTarget;
  word.SetSlotValue(target, kSlotTargetWord, CTaggedValue(CRefString(spec.target)));
  const CObjectRef node = MakeWordNode(word);
  const CObjectPath source_side;
  if (spec.sourceNumber != 0) {
    node.SetSlotValueAt(source_side, kSlotSourceWordNumber, CTaggedValue(spec.sourceNumber));
  }
  if (spec.quote != nullptr) {
    node.SetSlotValueAt(source_side, kSlotQuoteMark, CTaggedValue(CRefString(spec.quote)));
  }
  if (spec.info != nullptr) {
    node.SetSlotValueAt(source_side, kSlotFormatData, CTaggedValue(CRefString(spec.info)));
  }
  return node;
}

CObjectRef Word(const char* target) { return Word(SWordSpec{target}); }

// A word whose translation is empty.
CObjectRef Nothing(int32_t sourceNumber) {
  // The node keeps the target text "gone" and is hidden by a slot, so an output without "gone"
  // shows that the hidden mark was obeyed.
  CObjectRef node = Word(SWordSpec{"gone", kPosAdverb, sourceNumber});
  CObjectPath target;
  target.side = kPathSideTarget;
  node.SetSlotValueAt(target, kSlotHidden, CTaggedValue(kTrue));
  return node;
}

// A root with START, the nodes and END, and the two globals.
CObjectRef Tree(const std::vector<CObjectRef>& nodes, const char* end, bool firstWordCaps) {
  // Global 1, the final punctuation, is written even when it is an empty string. Global 2 is
  // written for true alone, so tests without capitals run with it unset.
  const CObjectRef root = MakeParseTree();
  root.AppendChild(MakeMarkerNode(1));
  for (const CObjectRef& node : nodes) root.AppendChild(node);
  root.AppendChild(MakeMarkerNode(0));
  root.SetGlobalVariable(1, CTaggedValue(CRefString(end)));
  if (firstWordCaps) root.SetGlobalVariable(2, CTaggedValue(kTrue));
  return root;
}

struct SResult {
  Words words;
  Words infos;
  CTokenSourceMap map;
  SOutputAssemblyStats stats;
};

// A null context is allowed, for tests that look at no word links. The list lives inside this
// call, so its texts are copied out before it goes.
SResult Assemble(const CObjectRef& root, int32_t language, bool allCapitals = false,
                 CSentenceContextRef* context = nullptr) {
  SOutputAssemblyInput input;
  input.root = root;
  input.targetLanguage = language;
  input.allCapitals = allCapitals;
  input.context = context;
  CSharedWordList list;
  SResult result;
  AssembleOutput(input, list, result.map, &result.stats);
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    result.words.push_back(Text(list.GetText(i)));
    result.infos.push_back(Text(list.GetInfo(i)));
  }
  return result;
}

// A context holding n empty links, as step 1 leaves one per source word.
CSentenceContextRef ContextWithLinks(uint32_t n) {
  // Source positions count from 0 while the source word numbers on nodes count from 1, so the node
  // with number 1 meets the link with position 0.
  CSentenceContextRef context;
  for (uint32_t i = 0; i < n; ++i) {
    CWordLinkRef link;
    link.SetSourcePosition(static_cast<int32_t>(i));
    context.SetWordLink(i, link);
  }
  return context;
}

}  // namespace output_assembly_test

using namespace output_assembly_test;

TEST(OutputAssembly, SpanishQuestionsOpenWithTheInvertedMark) {
  const Words plain = Assemble(Tree({Word("qu\xE9"), Word("hora")}, "?", false), kLanguageSpanish).words;
  EXPECT_EQ(plain, (Words{"\xBF", "qu\xE9", "hora", "?"}));

  // A leading quotation token stays in front of the inserted mark, which opens the first real word
  // and not the whole output.
  const Words quoted =
      Assemble(Tree({MakePunctNode("-\""), Word("hola")}, "!", false), kLanguageSpanish).words;
  EXPECT_EQ(quoted, (Words{"-\"", "\xA1", "hola", "!"}));

  // The same "?" brings no opening mark in Italian, and a full stop brings none in Spanish:
  // language and final punctuation must both ask for it.
  const Words italian = Assemble(Tree({Word("che"), Word("ora")}, "?", false), kLanguageItalian).words;
  EXPECT_EQ(italian, (Words{"che", "ora", "?"}));

  const Words statement = Assemble(Tree({Word("hola")}, ".", false), kLanguageSpanish).words;
  EXPECT_EQ(statement, (Words{"hola", "."}));
}

TEST(OutputAssembly, QuoteGroupsBecomePunctuationAroundTheirWords) {
  // The text before the bar opens a group and the text after it closes it. "yes" and "please"
  // carry the same group and share one pair of marks, with the comma between them inside although
  // it has no group itself.
  const char* group = "\x93|\x94";
  const CObjectRef root = Tree({Word("say"), Word(SWordSpec{"yes", kPosNoun, 0, group}),
                                MakePunctNode(","), Word(SWordSpec{"please", kPosNoun, 0, group}),
                                Word("now")},
                               ".", false);
  EXPECT_EQ(Assemble(root, kLanguageEnglish).words,
            (Words{"say", "\x93", "yes", ",", "please", "\x94", "now", "."}));
  // The marks now stand in the tree: START, 5 nodes, 2 marks, END.
  EXPECT_EQ(root.GetInternalRefCount(), 9);

  // This group is still open at END, so its closing mark follows the last word, and the full stop
  // is then placed inside that mark.
  const CObjectRef toTheEnd =
      Tree({Word("say"), Word(SWordSpec{"yes", kPosNoun, 0, group})}, ".", false);
  EXPECT_EQ(Assemble(toTheEnd, kLanguageEnglish).words, (Words{"say", "\x93", "yes", ".", "\x94"}));

  // Without a bar there is no opening and closing part, so not even the \x93 is put out. The text
  // "0" below counts as no group either.
  const CObjectRef noBar = Tree({Word(SWordSpec{"yes", kPosNoun, 0, "\x93"}), Word("no")}, "", false);
  EXPECT_EQ(Assemble(noBar, kLanguageEnglish).words, (Words{"yes", "no"}));

  const CObjectRef zero = Tree({Word(SWordSpec{"yes", kPosNoun, 0, "0"})}, "", false);
  EXPECT_EQ(Assemble(zero, kLanguageEnglish).words, (Words{"yes"}));
}

TEST(OutputAssembly, TwoGroupsInARowCloseTheFirstBeforeOpeningTheSecond) {
  // These groups differ, so they do not merge as equal ones did above. Closing the first pair
  // before opening the second keeps the two from overlapping.
  const CObjectRef root = Tree({Word(SWordSpec{"one", kPosNoun, 0, "\x93|\x94"}),
                                Word(SWordSpec{"two", kPosNoun, 0, "-'|'-"})},
                               "", false);
  EXPECT_EQ(Assemble(root, kLanguageEnglish).words,
            (Words{"\x93", "one", "\x94", "-'", "two", "'-"}));
}

TEST(OutputAssembly, TheFirstWordIsCapitalisedAfterLeadingPunctuation) {
  // The capital passes over both the comma and the backquote to the first letter: "`ecole" becomes
  // "`Ecole", and "x" after it stays small.
  EXPECT_EQ(Assemble(Tree({MakePunctNode(","), Word("`ecole"), Word("x")}, "", true),
                     kLanguageEnglish)
                .words,
            (Words{",", "`Ecole", "x"}));
  EXPECT_EQ(Assemble(Tree({Word("house"), Word("cat")}, ".", true), kLanguageEnglish).words,
            (Words{"House", "cat", "."}));
  EXPECT_EQ(Assemble(Tree({Word("house")}, ".", false), kLanguageEnglish).words,
            (Words{"house", "."}));
  EXPECT_EQ(Assemble(Tree({Word("`")}, "", true), kLanguageEnglish).words, (Words{"`"}));
}

TEST(OutputAssembly, AFinalMarkGoesInsideAClosingQuotationToken) {
  // In these rows ".", "?" and "!" move in front of a closing quotation token, while ";" stays
  // behind it and the opening \x93 lets nothing in. A trailing comma gives way to the final mark,
  // so "yes", "," and "." leave two words.
  const struct {
    const char* last;
    const char* end;
    Words expected;
  } cases[] = {
      {"\"-", ".", {"yes", ".", "\"-"}},
      {"'-", "?", {"yes", "?", "'-"}},
      {"\x94", "!", {"yes", "!", "\x94"}},
      {"\x93", ".", {"yes", "\x93", "."}},
      {"\"-", ";", {"yes", "\"-", ";"}},
      {",", ".", {"yes", "."}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Assemble(Tree({Word("yes"), MakePunctNode(c.last)}, c.end, false), kLanguageGerman)
                  .words,
              c.expected)
        << c.last << " " << c.end;
  }
}

TEST(OutputAssembly, WordLinksRecordWhereEachSourceWordWent) {
  CSentenceContextRef context = ContextWithLinks(3);
  const CObjectRef root = Tree({Word(SWordSpec{"look up", kPosVerb, 1}), Nothing(2),
                                Word(SWordSpec{"house", kPosNoun, 3}), Word("extra")},
                               "", false);
  EXPECT_EQ(Assemble(root, kLanguageEnglish, false, &context).words,
            (Words{"look", "up", "house", "extra"}));
  // Three links existed and two are added: one because "look up" falls into two output words, and
  // one for "extra", which has no source number.
  ASSERT_EQ(context.GetWordLinkCount(), 5u);

  // The last piece keeps the source word's own link.
  const CWordLinkRef own = context.GetWordLink(0);
  EXPECT_EQ(Text(own.GetTextC()), "up");
  EXPECT_EQ(own.GetTargetPosition(), 1);
  EXPECT_EQ(Text(own.GetTextA()), "src-look up");
  EXPECT_EQ(Text(own.GetTextB()), "look up");
  EXPECT_EQ(own.GetPartOfSpeech(), kPosVerb);

  // A word translated to nothing.
  const CWordLinkRef gone = context.GetWordLink(1);
  // Position -1 with an empty text C marks a word that left no output, but its part of speech is
  // still recorded.
  EXPECT_EQ(gone.GetTargetPosition(), -1);
  EXPECT_EQ(Text(gone.GetTextC()), "");
  EXPECT_EQ(gone.GetPartOfSpeech(), kPosAdverb);

  EXPECT_EQ(context.GetWordLink(2).GetTargetPosition(), 2);

  // New links: the earlier piece of "look up", then the word without a
  // source word.
  const CWordLinkRef earlier = context.GetWordLink(3);
  EXPECT_EQ(Text(earlier.GetTextC()), "look");
  EXPECT_EQ(earlier.GetSourcePosition(), 0);
  EXPECT_EQ(earlier.GetTargetPosition(), 0);
  const CWordLinkRef extra = context.GetWordLink(4);
  EXPECT_EQ(extra.GetSourcePosition(), -1);
  EXPECT_EQ(extra.GetTargetPosition(), 3);
}

TEST(OutputAssembly, FeaturesAreWrittenOnlyWhereStepOneLeftThemOpen) {
  CSentenceContextRef context;
  CWordLinkRef link;
  link.SetFeature2(1016, true);
  context.SetWordLink(0, link);
  const CObjectRef node = Word(SWordSpec{"houses", kPosNoun, 1});
  CObjectPath target;
  target.side = kPathSideTarget;
  node.SetSlotValueAt(CObjectPath(), kSlotNumberOfWord, CTaggedValue(1015));
  // The 0x8000 bit does not reach the link: 0x8000 | 1016 is 33784, and feature 6 ends as 1016,
  // without its set flag. Feature 2 was already set and keeps 1016, although the source side now
  // says 1015.
  node.SetSlotValueAt(target, kSlotNumberOfWord, CTaggedValue(0x8000 | 1016));
  (void)Assemble(Tree({node}, "", false), kLanguageEnglish, false, &context);
  const CWordLinkRef after = context.GetWordLink(0);
  EXPECT_EQ(after.GetFeature2(), 1016u);
  EXPECT_TRUE(after.IsFeature2Set());
  EXPECT_EQ(after.GetFeature6(), 1016u);
  EXPECT_FALSE(after.IsFeature6Set());
}

TEST(OutputAssembly, ASourceWordNumberOutsideTheLinksGetsANewLink) {
  for (const int32_t number : {7, -3, 1000000}) {
    CSentenceContextRef context = ContextWithLinks(1);
    const CObjectRef root = Tree({Word(SWordSpec{"house", kPosNoun, number}), Nothing(number)}, "", false);
    EXPECT_EQ(Assemble(root, kLanguageEnglish, false, &context).words, (Words{"house"}));
    // One old link plus one for each of the two nodes, the hidden one included. The number itself
    // must not stretch the list, so 1000000 also gives 3.
    ASSERT_EQ(context.GetWordLinkCount(), 3u) << number;
    EXPECT_EQ(context.GetWordLink(0).GetTargetPosition(), -1) << number;
    EXPECT_EQ(context.GetWordLink(1).GetSourcePosition(), -1) << number;
    EXPECT_EQ(Text(context.GetWordLink(1).GetTextC()), "house") << number;
    EXPECT_EQ(context.GetWordLink(2).GetSourcePosition(), -1) << number;
    EXPECT_EQ(context.GetWordLink(2).GetTargetPosition(), -1) << number;
  }
}

TEST(OutputAssembly, JoiningAndSurfaceRulesShapeTheFinalWords) {
  // First-word capitals are on, so the capital must land on the finished word: "in dem" gives "Im"
  // and "lo amico" the single word "L'amico". The English article follows sound and not spelling,
  // hence "An hour" but "A European". The French backquote allows elision after "le" and is gone
  // from the output after "un" as well.
  const struct {
    int32_t language;
    std::vector<const char*> words;
    Words expected;
  } cases[] = {
      {kLanguageEnglish, {"the", "cat", "eats", "a", "apple"}, {"The", "cat", "eats", "an", "apple", "."}},
      {kLanguageEnglish, {"a", "hour"}, {"An", "hour", "."}},
      {kLanguageEnglish, {"a", "European"}, {"A", "European", "."}},
      {kLanguageEnglish, {"a", "honest", "man"}, {"An", "honest", "man", "."}},
      {kLanguageGerman, {"in", "dem", "Haus"}, {"Im", "Haus", "."}},
      {kLanguageItalian, {"lo", "amico"}, {"L'amico", "."}},
      {kLanguageItalian, {"il", "studente"}, {"Lo", "studente", "."}},
      {kLanguageFrench, {"le", "`homme"}, {"L'homme", "."}},
      {kLanguageFrench, {"un", "`homme"}, {"Un", "homme", "."}},
      {kLanguageSpanish, {"de", "el", "libro"}, {"Del", "libro", "."}},
  };
  for (const auto& c : cases) {
    std::vector<CObjectRef> nodes;
    for (const char* w : c.words) nodes.push_back(Word(w));
    CSentenceContextRef context;
    const SResult result = Assemble(Tree(nodes, ".", true), c.language, false, &context);
    EXPECT_EQ(result.words, c.expected) << c.language << " " << c.words[0];
    // The map counts words after joining, with the final punctuation: "lo", "amico" and "." go in
    // as three and come out as two.
    EXPECT_EQ(result.map.GetWordCount(), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(context.GetTargetTokenMap().GetWordCount(), result.map.GetWordCount());
  }
}

TEST(OutputAssembly, AllCapitalsComeLastAndInfosFollowTheirWords) {
  // "a" has to become "an" and then "AN", and the info "<b>" must stay at index 0 through both
  // changes.
  const CObjectRef root =
      Tree({Word(SWordSpec{"a", kPosArticle, 0, nullptr, "<b>"}), Word("apple")}, ".", false);
  const SResult result = Assemble(root, kLanguageEnglish, true);
  EXPECT_EQ(result.words, (Words{"AN", "APPLE", "."}));
  EXPECT_EQ(result.infos, (Words{"<b>", "", ""}));
}

TEST(OutputAssembly, AnEmptyTreeGivesOnlyItsFinalPunctuation) {
  // With no word present the capitals flag has nothing to act on. The last case passes an empty
  // root handle, which gives an empty list.
  EXPECT_EQ(Assemble(Tree({}, ".", true), kLanguageEnglish).words, (Words{"."}));
  EXPECT_EQ(Assemble(Tree({}, "", true), kLanguageEnglish).words, Words{});
  EXPECT_EQ(Assemble(CObjectRef(), kLanguageEnglish).words, Words{});
}

TEST(OutputAssembly, TreePiecesCarryTheirNodesClass) {
  const CObjectRef root =
      Tree({Word(SWordSpec{"look up", kPosVerb}), MakePunctNode(","), Word("house")}, "", false);
  std::vector<uint8_t> classes;
  // There is one class per output piece and not per node: "look up" counts twice as a verb, the
  // comma gives 0 and the markers give nothing.
  CollectTreePieceClasses(root, classes);
  EXPECT_EQ(classes, (std::vector<uint8_t>{kPosVerb, kPosVerb, 0, kPosNoun}));
}

TEST(OutputAssembly, ACompoundWordIsLinkedByItsPartsTexts) {
  CPairRef compound;
  const struct {
    const char* source;
    const char* target;
    uint8_t category;
  } parts[] = {{"Haupt", "main", kPosNoun}, {"bahn", "rail", kPosAdjective}, {"hof", "station", kPosNoun}};
  for (const auto& part : parts) {
    CTransWord position;
    position.SetSinglePair(part.source, part.category, 0, part.target, kLanguageGerman,
                           kLanguageEnglish);
    compound.AppendCompound(position);
  }
  CTransWord word;
  word.AddAlternative(compound);
  CObjectPath target;
  target.side = kPathSideTarget;
  // This slot supplies the output word and text C. Text B is built from the parts instead, so it
  // still lists "rail", which "mainstation" does not contain.
  word.SetSlotValue(target, kSlotTargetWord, CTaggedValue(CRefString("mainstation")));
  const CObjectRef node = MakeWordNode(word);
  node.SetSlotValueAt(CObjectPath(), kSlotSourceWordNumber, CTaggedValue(1));

  CSentenceContextRef context = ContextWithLinks(1);
  EXPECT_EQ(Assemble(Tree({node}, "", false), kLanguageEnglish, false, &context).words,
            (Words{"mainstation"}));
  const CWordLinkRef link = context.GetWordLink(0);
  // The parts are joined by "--" after a leading "#". The noun "Haupt" has a B before it, the
  // adjective "bahn" an E, and the last part no letter.
  EXPECT_EQ(Text(link.GetTextA()), "#BHaupt--Ebahn--hof");
  EXPECT_EQ(Text(link.GetTextB()), "#Bmain--Erail--station");
  EXPECT_EQ(Text(link.GetTextC()), "mainstation");
}

TEST(OutputAssembly, AnInputSentenceIsAssembledWithItsOwnLanguageCapitalsAndContext) {
  CSentenceContextRef context;
  CInputSentence sentence(kLanguageGerman, kLanguageEnglish, CWordAnalyserRef(), context);
  const CObjectRef root = sentence.GetTree();
  root.AppendChild(MakeMarkerNode(1));
  root.AppendChild(Word("a"));
  root.AppendChild(Word("hour"));
  root.AppendChild(MakeMarkerNode(0));
  root.SetGlobalVariable(1, CTaggedValue(CRefString(".")));
  root.SetGlobalVariable(2, CTaggedValue(kTrue));
  CSharedWordList list;
  // This overload takes its settings from the sentence: the target language English turns "a hour"
  // into "An hour", and the token map lands in the context that the sentence was given and the
  // local handle still shares.
  AssembleOutput(sentence, list);
  Words words;
  for (uint32_t i = 0; i < list.GetCount(); ++i) words.push_back(Text(list.GetText(i)));
  EXPECT_EQ(words, (Words{"An", "hour", "."}));
  EXPECT_EQ(context.GetTargetTokenMap().GetWordCount(), 3);
}
