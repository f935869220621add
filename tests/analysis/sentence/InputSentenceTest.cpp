// The source side of a sentence: the nodes, globals and token map that
// step 1 builds from a segmented word list, written as dumps for a table of
// word lists over a small English dictionary; the pieces of a word the
// analyser cuts into many; the readings of a capitalised first word; and
// the token classes; a contracted token read whole where the word before
// it says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "SentenceFixtures.h"
#include "analysis/analyser/AnalysisServices.h"
#include "analysis/sentence/InputSentence.h"
#include "base/core/AllocationFailure.h"
#include "base/core/Status.h"
#include "model/elements/AttributeRecords.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"

namespace input_sentence_test {

using Strings = std::vector<std::string>;

const Strings kEnglish = {
    "can\tVerb\tpouvoir", "can\tNoun\tboîte",    "not\tAdv.\tne pas",
    "the\tArt.\tle",      "house\tNoun\tmaison", "is\tVerb\test",
    "big\tAdj.\tgrand",   "he\tPron\til",        "said\tVerb\tdit",
};

struct STreeCase {
  const char* name;
  Strings tokens;
  Strings nodes;
  std::string globals;
  Strings map;
};

void PrintTo(const STreeCase& c, std::ostream* out) { *out << c.name; }

const STreeCase kTreeCases[] = {
    {"empty", {}, {"START", "END"}, "", {}},
    {"question mark at the end",
     {"is", "he", "big", "?|<q>"},
     {"START", "Word is 45=1", "Word he 45=2", "Word big 45=3", "END"},
     "IsQuestion=1008 EndPunctuation=?",
     {"0:0+2=is", "1:0+2=he", "2:0+3=big", "3:0+1=?"}},
    {"inverted marks",
     {"¡", "the", "house", "!"},
     {"START", "Word the 45=2", "Word house 45=3", "END"},
     "EndPunctuation=!",
     {"0:0+1=¡", "1:0+3=the", "2:0+5=house", "3:0+1=!"}},
    {"final period after the closing quote",
     {"he", "said", "-\"", "house", ".|<b>", "\"-|</b>"},
     {"START", "Word he 45=1", "Word said 45=2", "Punct -\" 45=3", "Word house 45=4",
      "Punct \"- 45=6 55=</b>", "END"},
     "EndPunctuation=.",
     {"0:0+2=he", "1:0+4=said", "2:0+2=-\"", "3:0+5=house", "4:0+1=.", "5:0+2=\"-"}},
    {"period inside the sentence, after a closing quote",
     {"house", ".|<i>", "\"-", "big"},
     {"START", "Word house 45=1", "Punct \"- 45=3", "Punct . 45=2 55=<i>", "Word big 45=4", "END"},
     "",
     {"0:0+5=house", "1:0+1=.", "2:0+2=\"-", "3:0+3=big"}},
    {"two pieces",
     {"He", "can't|<u>", "."},
     {"START", "Word he 45=1", "Word can 45=2 55=<u> 65=can't", "Word not 45=3 55=<u> 65=can't",
      "END"},
     "EndPunctuation=. FirstWordCaps=1008",
     {"0:0+2=He", "1:0+2=can", "1:2+3=not", "2:0+1=."}},
    {"numbers",
     {"256's", "256", "0"},
     {"START", "Number 256 45=1 65=256's", "Word 's 45=2 65=256's", "Number 256 45=3",
      "Number 0 45=4", "END"},
     "FirstWordCaps=1008",
     {"0:0+3=256", "0:3+2='s", "1:0+3=256", "2:0+1=0"}},
    {"only the first word counts for capitals",
     {"the", "House"},
     {"START", "Word the 45=1", "Word house 45=2", "END"},
     "",
     {"0:0+3=the", "1:0+5=House"}},
    {"a number before the first word",
     {"3", "Houses"},
     {"START", "Number 3 45=1", "Word Houses 45=2", "END"},
     "FirstWordCaps=1008",
     {"0:0+1=3", "1:0+6=Houses"}},
};

class SourceTreeTest : public CSentenceTest, public ::testing::WithParamInterface<STreeCase> {};

}  // namespace input_sentence_test

using namespace input_sentence_test;

TEST_P(SourceTreeTest, WordListGivesItsNodesGlobalsAndTokenMap) {
  const STreeCase& c = GetParam();
  AddDictionary(kLanguageEnglish, kLanguageFrench, kEnglish);
  CInputSentence& sentence = Build(c.tokens);
  EXPECT_EQ(DumpNodes(sentence.GetTree()), c.nodes);
  EXPECT_EQ(DumpGlobals(sentence.GetTree()), c.globals);
  EXPECT_EQ(DumpMap(sentence.GetSourceTokenMap(), sentence.GetSourceWords()), c.map);
  // The context holds the same map, and one link per entry.
  EXPECT_EQ(DumpMap(context_.GetSourceTokenMap(), sentence.GetSourceWords()), c.map);
  EXPECT_EQ(context_.GetWordLinkCount(), c.map.size());
  EXPECT_EQ(sentence.GetSourceTokenMap().GetStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(WordLists, SourceTreeTest, ::testing::ValuesIn(kTreeCases));

TEST(InputSentence, EveryPieceOfAManyPieceWordGetsItsNodeAndEntry) {
  auto* analyser = new CPieceAnalyser(kLanguageSpanish, kLanguageEnglish);
  analyser->pieces = {{"dígaselotodo", {"diga", "se", "lo", "to", "do"}},
                      {"dímelo", {"di", "me", "lo"}}};
  const CWordAnalyserRef counted(analyser);
  CSentenceContextRef context;
  CInputSentenceRef ref(kLanguageSpanish, kLanguageEnglish, counted, context);
  ASSERT_EQ(ref.GetStatus(), 0);
  CInputSentence& sentence = *ref.Get();
  sentence.BuildSourceNodes(Words({"dígaselotodo", "y", "dímelo"}));
  EXPECT_EQ(DumpNodes(sentence.GetTree()),
            (Strings{"START", "Word diga 45=1 65=dígaselotodo", "Word se 45=2 65=dígaselotodo",
                     "Word lo 45=3 65=dígaselotodo", "Word to 45=4 65=dígaselotodo",
                     "Word do 45=5 65=dígaselotodo", "Word y 45=6", "Word di 45=7 65=dímelo",
                     "Word me 45=8 65=dímelo", "Word lo 45=9 65=dímelo", "END"}));
  // Twelve letters over pieces of 4, 2, 2, 2 and 2 letters.
  EXPECT_EQ(DumpMap(sentence.GetSourceTokenMap(), sentence.GetSourceWords()),
            (Strings{"0:0+4=diga", "0:4+2=se", "0:6+2=lo", "0:8+2=to", "0:10+2=do", "1:0+1=y",
                     "2:0+2=di", "2:2+2=me", "2:4+2=lo"}));
  ASSERT_EQ(context.GetWordLinkCount(), 9u);
  EXPECT_EQ(Utf8(context.GetWordLink(4).GetWord()), "do");
  EXPECT_EQ(context.GetWordLink(4).GetSourcePosition(), 4);
}

// The rules tell a piece of a split word from a whole word by comparing its
// source word with "": a whole word must hold an empty text, not no value,
// which compares unequal to every text.
TEST(InputSentence, AWholeWordHoldsAnEmptySourceWordAndAPieceItsWord) {
  auto* analyser = new CPieceAnalyser(kLanguageSpanish, kLanguageEnglish);
  analyser->pieces = {{"dímelo", {"di", "me", "lo"}}};
  const CWordAnalyserRef counted(analyser);
  CSentenceContextRef context;
  CInputSentenceRef ref(kLanguageSpanish, kLanguageEnglish, counted, context);
  ASSERT_EQ(ref.GetStatus(), 0);
  CInputSentence& sentence = *ref.Get();
  sentence.BuildSourceNodes(Words({"toca", "dímelo"}));
  const CObjectRef tree = sentence.GetTree();
  // Children count from 1, the sentence's start first.
  ASSERT_EQ(DumpNodes(tree)[1], "Word toca 45=1");
  const CObjectRef whole = tree.GetChild(2);
  const CObjectRef piece = tree.GetChild(3);
  const CTaggedValue wholeWord = whole.GetSlotValueAt(CObjectPath(), kSlotFromContraction);
  EXPECT_EQ(wholeWord.GetType(), CTaggedValue::kTypeText);
  EXPECT_EQ(Utf8(wholeWord.GetText()), "");
  EXPECT_TRUE(wholeWord.Equals(CTaggedValue(CRefString())));
  const CTaggedValue pieceWord = piece.GetSlotValueAt(CObjectPath(), kSlotFromContraction);
  EXPECT_EQ(Utf8(pieceWord.GetText()), "dímelo");
  EXPECT_FALSE(pieceWord.Equals(CTaggedValue(CRefString())));
}

TEST(InputSentence, UnknownPieceBecomesANumberNodeOnlyForANonZeroNumber) {
  auto* analyser = new CPieceAnalyser(kLanguageSpanish, kLanguageEnglish);
  analyser->pieces = {{"x", {"!256", "!0", "!-7", "!12abc", "!abc", "0", "15"}}};
  const CWordAnalyserRef counted(analyser);
  CSentenceContextRef context;
  CInputSentenceRef ref(kLanguageSpanish, kLanguageEnglish, counted, context);
  CInputSentence& sentence = *ref.Get();
  sentence.BuildSourceNodes(Words({"x"}));
  // A known piece stays a word whatever its text.
  EXPECT_EQ(DumpNodes(sentence.GetTree()),
            (Strings{"START", "Number 256 45=1 65=x", "Word 0 45=2 65=x", "Number -7 45=3 65=x",
                     "Number 12abc 45=4 65=x", "Word abc 45=5 65=x", "Word 0 45=6 65=x",
                     "Word 15 45=7 65=x", "END"}));
}

TEST(InputSentence, PieceStartsOfAVeryLongTokenDoNotWrap) {
  // 46,000 characters times a length of 46,000 before the last piece
  // passes 32 bits.
  const std::string first(46000, 'a');
  const std::string second(46000, 'b');
  auto* analyser = new CPieceAnalyser(kLanguageSpanish, kLanguageEnglish);
  analyser->pieces = {{first + second, {first, second}}};
  const CWordAnalyserRef counted(analyser);
  CSentenceContextRef context;
  CInputSentenceRef ref(kLanguageSpanish, kLanguageEnglish, counted, context);
  CInputSentence& sentence = *ref.Get();
  sentence.BuildSourceNodes(Words({first + second}));
  const CTokenSourceMap& map = sentence.GetSourceTokenMap();
  ASSERT_EQ(map.GetEntryCount(), 2u);
  EXPECT_EQ(map.GetEntry(1).start, 46000u);
  EXPECT_EQ(map.GetEntry(1).length, 46000u);
}

TEST(InputSentence, AnEmptyAnalysisMakesNoNodeAndKeepsTheEntry) {
  // Without an analyser every analysis is empty.
  CSentenceContextRef context;
  CInputSentenceRef ref(kLanguageEnglish, kLanguageFrench, CWordAnalyserRef(), context);
  CInputSentence& sentence = *ref.Get();
  sentence.BuildSourceNodes(Words({"the", ",", "house", "2"}));
  EXPECT_EQ(DumpNodes(sentence.GetTree()),
            (Strings{"START", "Punct , 45=2", "Number 2 45=4", "END"}));
  EXPECT_EQ(sentence.GetSourceTokenMap().GetEntryCount(), 4u);
  ASSERT_EQ(context.GetWordLinkCount(), 4u);
  EXPECT_EQ(Utf8(context.GetWordLink(2).GetWord()), "house");
  EXPECT_EQ(sentence.GetAnalyserLanguage(), kLanguageNone);
}

TEST(InputSentence, TokenClassesFollowLettersThenDigitsThenMarks) {
  const struct {
    const char* text;
    int32_t tokenClass;
  } cases[] = {
      {"word", kTokenClassWord},
      {"3d", kTokenClassWord},
      {"256", kTokenClassNumber},
      {"3.5", kTokenClassNumber},
      {"-5", kTokenClassNumber},
      {"?", kTokenClassPunctuation},
      {"-\"", kTokenClassPunctuation},
      {"+", kTokenClassPunctuation},
      {"<", kTokenClassPunctuation},
      {">", kTokenClassPunctuation},
      // A single quote is a letter as an apostrophe in a word, and the
      // closing quote it looks like alone.
      {"\x92", kTokenClassPunctuation},
      {"\x91", kTokenClassPunctuation},
      {"o\x92" "clock", kTokenClassWord},
      {"\xA3", kTokenClassWord},
      {"", kTokenClassWord},
      {" ", kTokenClassWord},
      {"\xBF", kTokenClassPunctuation},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyToken(CRefString(c.text)), c.tokenClass) << c.text;
  }
}

TEST(InputSentence, HandleWithoutMemoryHasStatusAndNoSentence) {
  CSentenceContextRef context;
  CAllocationFailureScope failure(kInputSentenceAllocations, 1);
  CInputSentenceRef ref(kLanguageEnglish, kLanguageFrench, CWordAnalyserRef(), context);
  EXPECT_EQ(ref.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_TRUE(ref.GetTreeNode().IsEmpty());
}

namespace input_sentence_test {

// A capitalised noun and a verb and noun of the lower-case spelling: at
// the start of a sentence all stay, and the neighbours decide which go
// first.
const Strings kNounAndVerb = {
    "Mark\tNoun\tMarc", "mark\tVerb\tmarquer", "mark\tNoun\tmarque", "you\tPPro\tvous",
    "the\tArt.\tle",    "page\tNoun\tpage",    "is\tVerb\test",       "big\tAdj.\tgrand",
};

struct SStartCase {
  const char* name;
  Strings tokens;
  Strings alternatives;  // of the word "Mark", as headword/part of speech
};

void PrintTo(const SStartCase& c, std::ostream* out) { *out << c.name; }

const Strings kNameFirst = {"Mark/1", "mark/3", "mark/1"};
const Strings kLowerCaseFirst = {"mark/3", "mark/1", "Mark/1"};

const SStartCase kStartCases[] = {
    {"a subject pronoun follows", {"Mark", "you", "?"}, kLowerCaseFirst},
    {"a request without a verb behind", {"Mark", "the", "page", "!"}, kLowerCaseFirst},
    {"a question without a verb behind", {"Mark", "the", "page", "?"}, kLowerCaseFirst},
    {"a statement keeps the name first", {"Mark", "the", "page", "."}, kNameFirst},
    {"a verb behind makes the word its subject", {"Mark", "is", "big", "!"}, kNameFirst},
    {"a comma behind says nothing", {"Mark", ",", "the", "page", "!"}, kNameFirst},
    // Inside a sentence the capital is the name's alone.
    {"only the first word of the sentence", {"the", "Mark", "you", "?"}, {"Mark/1"}},
};

class SentenceStartVerbTest : public CSentenceTest,
                              public ::testing::WithParamInterface<SStartCase> {};

Strings SourceAlternatives(const CTransWord& word) {
  Strings alternatives;
  for (uint32_t a = 1; a <= word.GetCount(); ++a) {
    const CTransInfoHandle source = word.GetSourceReading(static_cast<int32_t>(a));
    alternatives.push_back(Utf8(source.GetEntryText()) + "/" +
                           std::to_string(source.GetCategory()));
  }
  return alternatives;
}

}  // namespace input_sentence_test

TEST_P(SentenceStartVerbTest, NeighboursDecideWhetherTheLowerCaseReadingsGoFirst) {
  const SStartCase& c = GetParam();
  AddDictionary(kLanguageEnglish, kLanguageFrench, kNounAndVerb);
  CInputSentence& sentence = Build(c.tokens);
  // The word "Mark" wherever it stands.
  CObjectRef node = sentence.GetTree().GetFirstChild();
  while (!node.IsEmpty() && DescribeNode(node).rfind("Word mark", 0) != 0 &&
         DescribeNode(node).rfind("Word Mark", 0) != 0) {
    node = node.GetNextSibling();
  }
  ASSERT_FALSE(node.IsEmpty());
  EXPECT_EQ(SourceAlternatives(node.GetTransWord()), c.alternatives);
}

INSTANTIATE_TEST_SUITE_P(FirstWords, SentenceStartVerbTest, ::testing::ValuesIn(kStartCases));

namespace input_sentence_test {

// "cannot", which the contraction rules cut into "can" and "not", is a
// noun of its own here, and "can" is only a verb: after a definite article
// the sentence reads the token whole.
const Strings kWholeToken = {
    "cannot\tNoun\tnonpouvoir", "can\tVerb\tpouvoir", "not\tAdv.\tne pas",
    "the\tArt.\tle\t+Definite", "a\tArt.\tun",       "is\tVerb\test",
};

struct SWholeCase {
  const char* name;
  Strings tokens;
  Strings nodes;
};

void PrintTo(const SWholeCase& c, std::ostream* out) { *out << c.name; }

const SWholeCase kWholeCases[] = {
    {"after a definite article the noun",
     {"the", "cannot", "is"},
     {"START", "Word the 45=1", "Word cannot 45=2", "Word is 45=3", "END"}},
    {"after an indefinite article the pieces",
     {"a", "cannot", "is"},
     {"START", "Word a 45=1", "Word can 45=2 65=cannot", "Word not 45=3 65=cannot",
      "Word is 45=4", "END"}},
    {"at the start the pieces",
     {"cannot", "is"},
     {"START", "Word can 45=1 65=cannot", "Word not 45=2 65=cannot", "Word is 45=3", "END"}},
};

class WholeTokenTest : public CSentenceTest, public ::testing::WithParamInterface<SWholeCase> {};

}  // namespace input_sentence_test

TEST_P(WholeTokenTest, TheWordBeforeAContractedTokenChoosesTheWholeWordOrItsPieces) {
  const SWholeCase& c = GetParam();
  AddDictionary(kLanguageEnglish, kLanguageFrench, kWholeToken);
  CInputSentence& sentence = Build(c.tokens);
  EXPECT_EQ(DumpNodes(sentence.GetTree()), c.nodes);
  EXPECT_EQ(context_.GetWordLinkCount(), sentence.GetSourceTokenMap().GetEntryCount());
}

INSTANTIATE_TEST_SUITE_P(Tokens, WholeTokenTest, ::testing::ValuesIn(kWholeCases));

namespace input_sentence_test {

// "dai", which the contraction rules cut into "da" and the article "i", is
// also a verb of its own here: no article follows another, so before one
// the sentence reads the token whole.
const Strings kItalianContraction = {
    "dai\tVerb\tdonner", "da\tPrep\tde",     "i\tArt.\tles\t+Definite",
    "il\tArt.\tle\t+Definite", "libro\tNoun\tlivre", "libri\tNoun\tlivres",
};

const SWholeCase kArticleCases[] = {
    {"before an article the verb",
     {"dai", "il", "libro"},
     {"START", "Word dai 45=1", "Word il 45=2", "Word libro 45=3", "END"}},
    {"at the start too, read in lower case",
     {"Dai", "il", "libro"},
     {"START", "Word dai 45=1", "Word il 45=2", "Word libro 45=3", "END"}},
    {"before a noun the pieces",
     {"dai", "libri"},
     {"START", "Word da 45=1 65=dai", "Word i 45=2 65=dai", "Word libri 45=3", "END"}},
    {"at the sentence's end the pieces",
     {"dai"},
     {"START", "Word da 45=1 65=dai", "Word i 45=2 65=dai", "END"}},
};

class ArticleAfterContractionTest : public CSentenceTest,
                                    public ::testing::WithParamInterface<SWholeCase> {};

}  // namespace input_sentence_test

TEST_P(ArticleAfterContractionTest, AContractionEndingInAnArticleBeforeAnotherIsTheWholeWord) {
  const SWholeCase& c = GetParam();
  AddDictionary(kLanguageItalian, kLanguageFrench, kItalianContraction);
  CInputSentence& sentence = Build(c.tokens);
  EXPECT_EQ(DumpNodes(sentence.GetTree()), c.nodes);
  EXPECT_EQ(context_.GetWordLinkCount(), sentence.GetSourceTokenMap().GetEntryCount());
}

INSTANTIATE_TEST_SUITE_P(Tokens, ArticleAfterContractionTest,
                         ::testing::ValuesIn(kArticleCases));

namespace input_sentence_test {

const Strings kSpanishFormula = {
    "s\xC3\xAD\tAdv.\toui",        "estoy\tVerb\tsuis", "bien\tAdv.\tbien",
    "estoy bien\tNGrm\tje vais bien", "dice\tVerb\tdit",   "que\tConj\tque",
};

struct SFormulaCase {
  const char* name;
  Strings tokens;
  std::string expression;  // the one record's words; empty when none is filed
};

void PrintTo(const SFormulaCase& c, std::ostream* out) { *out << c.name; }

const SFormulaCase kFormulaCases[] = {
    {"opening the sentence", {"Estoy", "bien"}, "Estoy bien"},
    {"after a comma", {"s\xC3\xAD", ",", "estoy", "bien"}, "estoy bien"},
    {"inside a clause", {"dice", "que", "estoy", "bien"}, ""},
};

class FormulaRecordTest : public CSentenceTest,
                          public ::testing::WithParamInterface<SFormulaCase> {};

}  // namespace input_sentence_test

// A formula whose words hold a verb form is filed as one unit where it
// opens the sentence or a part of it after a punctuation mark, and left to
// its words inside a clause.
TEST_P(FormulaRecordTest, AFormulaWithAVerbIsOneUnitAtTheStartOrAfterAPunctuationMark) {
  const SFormulaCase& c = GetParam();
  AddDictionary(kLanguageSpanish, kLanguageFrench, kSpanishFormula);
  CInputSentence& sentence = Build(c.tokens);
  const CAttributeRecordListRef records = sentence.GetNodeList();
  if (c.expression.empty()) {
    EXPECT_TRUE(records.GetArray() == nullptr || records.GetArray()->GetCount() == 0);
    return;
  }
  ASSERT_NE(records.GetArray(), nullptr);
  ASSERT_EQ(records.GetArray()->GetCount(), 1u);
  CAttributeRecord record = GetAttributeRecord(records, 0);
  std::string text;
  while (record.NextToken()) text += (text.empty() ? "" : " ") + Utf8(record.GetToken());
  EXPECT_EQ(text, c.expression);
}

INSTANTIATE_TEST_SUITE_P(Places, FormulaRecordTest, ::testing::ValuesIn(kFormulaCases));
