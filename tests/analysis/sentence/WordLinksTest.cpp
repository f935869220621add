// The word links of the session's sentence context applied to a new
// sentence: links made, kept and replaced, literal words, the narrowing of
// a word to the part of speech, texts and forms its link records, the
// coded texts of compounds (well-formed and broken), the all-capitals
// flag, and the links of a Spanish question, whose inverted mark makes no
// node, each on its own word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "SentenceFixtures.h"
#include "analysis/sentence/WordLinks.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/sentence/WordLink.h"
#include "model/tree/ParseNode.h"

namespace word_links_test {

using Strings = std::vector<std::string>;

constexpr int32_t kTrue = 1008;
// Values the tests put in a link's features: kPreterite in feature 1, kPlural in feature 2,
// kFirstPerson in feature 3 and kDative in feature 4.
constexpr uint32_t kPreterite = 1003;
constexpr uint32_t kPlural = 1016;
constexpr uint32_t kFirstPerson = 1047;
constexpr uint32_t kDative = 1036;

const SWordDescription kDescription{false, true, true};

// German nouns that do not inflect, enough for compounds.
const char* const kGermanTables = R"(language German
row g-plain    .       .     .     .     .     .     .
pos Unk.
class 1 none
pos Noun
class 1 plain   1=g-plain
)";

// The live and excluded alternatives of the node of entry i.
std::string Alternatives(const CInputSentence& sentence, uint32_t entry) {
  // The entry counts from 0 over the sentence's entries, not over the children of the tree, where
  // START comes first. In the answer "~" stands before an excluded alternative:
  // "~can=pouvoir/3|can=boîte/1" leaves the noun live.
  return DescribeWord(sentence.GetEntryNodes().GetAt(entry).GetTransWord(), kDescription);
}

CObjectPath Side(int32_t side) {
  CObjectPath path;
  path.side = side;
  return path;
}

// Asks the target side unless told otherwise, because that is the side on which a link's features
// take forms away.
bool HasVerbForm(const CObjectRef& node, int32_t form, int32_t side = kPathSideTarget) {
  return node.TestOpExAt(Side(side), CReadingOp(ReadingOpForm, 3, CTaggedValue(form)));
}

bool HasAgreementForm(const CObjectRef& node, int32_t form, int32_t side = kPathSideTarget) {
  return node.TestOpExAt(Side(side), CReadingOp(ReadingOpVectorForm, 1, CTaggedValue(form)));
}

// A slot that was not set reads as an empty string, which is how the tests check that a mark is
// absent.
std::string Slot(const CObjectRef& node, int32_t slot) {
  return Utf8(node.GetSlotValueAt(CObjectPath(), slot).GetText());
}

// The links as "word@source>target", "+2" for flag 2, "/pos" when set.
Strings DescribeLinks(const CSentenceContextRef& context) {
  // A target position of -1 means the link has no target word yet, as after each build in these
  // tests. The word keeps the capitals it was typed with, so "Dónde" stays "Dónde" here although
  // its node is dumped as "dónde".
  Strings links;
  for (uint32_t i = 0; i < context.GetWordLinkCount(); ++i) {
    const CWordLinkRef link = context.GetWordLink(i);
    std::string text = Utf8(link.GetWord()) + "@" + std::to_string(link.GetSourcePosition()) + ">" +
                       std::to_string(link.GetTargetPosition());
    if (link.GetPartOfSpeech() != 0) text += "/" + std::to_string(link.GetPartOfSpeech());
    if (link.HasFlag2()) text += " +2";
    links.push_back(text);
  }
  return links;
}

// What output assembly leaves in a link: the target position, and what the
// test sets.
template <typename Change>
void ChangeLink(CSentenceContextRef& context, uint32_t index, Change change) {
  // Changes the fetched link and stores it back under the same index. The position index + 10
  // can't be mistaken for the -1 of a freed link: link 1 gets 11, and a following dump that says
  // "can@1>-1" shows that the build reset it.
  CWordLinkRef link = context.GetWordLink(index);
  link.SetTargetPosition(static_cast<int32_t>(index) + 10);
  change(link);
  context.SetWordLink(index, link);
}

// A test calls English or German, or adds its own dictionary, before its first Build, since the
// counted analyser is made then and kept for the later builds.
class WordLinksTest : public CSentenceTest {
 protected:
  void English() {
    InstallInstallationMorphology(kLanguageEnglish);
    // "can" is both verb and noun, so a link's part of speech has something to choose between;
    // "house" is a noun only, so a link that asks for a verb finds nothing. "xyzzy" and "not" are
    // left out and come back as unknown words.
    AddDictionary(kLanguageEnglish, kLanguageFrench,
                  {"can\tVerb\tpouvoir", "can\tNoun\tboîte", "the\tArt.\tle", "a\tArt.\tun",
                   "house\tNoun\tmaison", "see\tVerb\tvoir\t\t\t\t24",
                   "sheep\tNoun\tmouton\t\t\t\t4", "big\tAdj.\tgrand"});
  }
  void German() {
    InstallMorphology(kLanguageGerman, kGermanTables);
    // "Tür" has two translations of the same part of speech, so only the target text of a link can
    // tell "door" from "gate".
    AddDictionary(kLanguageGerman, kLanguageEnglish,
                  {"Haus\tNoun\thouse\t+Neuter", "Tür\tNoun\tdoor\t+Feminine",
                   "Tür\tNoun\tgate\t+Feminine", "Dach\tNoun\troof\t+Neuter"});
  }
};

}  // namespace word_links_test

using namespace word_links_test;

TEST_F(WordLinksTest, FirstTranslationGivesEveryEntryANewLink) {
  English();
  CInputSentence& sentence = Build({"the", "xyzzy", "can't", "."});
  // Four tokens make five links, because "can't" is split into "can" at 2 and "not" at 3, which
  // moves the full stop to 4. Flag 2 is on the two words the dictionary lacks, but not on the full
  // stop.
  EXPECT_EQ(DescribeLinks(context_),
            (Strings{"the@0>-1", "xyzzy@1>-1 +2", "can@2>-1", "not@3>-1 +2", ".@4>-1"}));
  EXPECT_EQ(context_.GetSourceTokenMap().GetEntryCount(), 5u);
  EXPECT_EQ(sentence.GetSourceTokenMap().GetEntryCount(), 5u);
}

TEST_F(WordLinksTest, RetranslationKeepsTheLinksAndNarrowsToTheirPartOfSpeech) {
  English();
  Build({"the", "can", "house"});
  EXPECT_EQ(Alternatives(Built(), 1), "can=pouvoir/3|can=boîte/1");
  ChangeLink(context_, 1, [](CWordLinkRef& link) { link.SetPartOfSpeech(1); });
  // No verb reading: the link cannot narrow "house", which keeps its own.
  ChangeLink(context_, 2, [](CWordLinkRef& link) { link.SetPartOfSpeech(3); });
  // Fetched before the rebuild to compare with afterwards. It still holds 1 + 10 = 11 at the end
  // while the context's link says -1, so the build does not write through a link that a caller
  // holds.
  const CWordLinkRef kept = context_.GetWordLink(1);

  CInputSentence& sentence = Build({"the", "can", "house"});
  // The verb mark stays in the link of "house" even though it could not be applied: a part of
  // speech that fits no reading is passed over, not erased.
  EXPECT_EQ(DescribeLinks(context_), (Strings{"the@0>-1", "can@1>-1/1", "house@2>-1/3"}));
  EXPECT_EQ(Alternatives(sentence, 1), "~can=pouvoir/3|can=boîte/1");
  EXPECT_EQ(Alternatives(sentence, 2), "house=maison/1");
  // The links are the old records, only freed from their target word.
  EXPECT_EQ(Utf8(context_.GetWordLink(1).GetWord()), Utf8(kept.GetWord()));
  EXPECT_EQ(kept.GetTargetPosition(), 11);
}

TEST_F(WordLinksTest, ChangedWordReplacesOnlyItsOwnLinkAndThoseThatMoved) {
  English();
  Build({"the", "can", "big"});
  // The 7 serves as a mark. A new link has no part of speech, so "/7" in the dump after the next
  // build means the old link was kept, and its absence means it was replaced.
  for (uint32_t i = 0; i < 3; ++i) {
    ChangeLink(context_, i, [](CWordLinkRef& link) { link.SetPartOfSpeech(7); });
  }
  Build({"a", "can", "big"});
  EXPECT_EQ(DescribeLinks(context_), (Strings{"a@0>-1", "can@1>-1/7", "big@2>-1/7"}));
  // Marks all three again, since the link of "a" is new and has none. In the next sentence "a"
  // goes from 0 to 1 and "can" from 1 to 2; a link is kept only for the same word at the same
  // position, so no mark survives.
  for (uint32_t i = 0; i < 3; ++i) {
    ChangeLink(context_, i, [](CWordLinkRef& link) { link.SetPartOfSpeech(7); });
  }
  // A word put in front moves every later word.
  Build({"the", "a", "can"});
  EXPECT_EQ(DescribeLinks(context_), (Strings{"the@0>-1", "a@1>-1", "can@2>-1"}));
}

TEST_F(WordLinksTest, LiteralWordTakesItsNodesPlaceUntranslated) {
  English();
  Build({"the", "can", "xyzzy", "house"});
  ChangeLink(context_, 1, [](CWordLinkRef& link) { link.SetFlag0(true); });
  ChangeLink(context_, 2, [](CWordLinkRef& link) { link.SetFlag0(true); });
  ChangeLink(context_, 3, [](CWordLinkRef& link) { link.SetFlag1(true); });
  CInputSentence& sentence = Build({"the", "can", "xyzzy", "house"});
  // Both dictionary readings of "can" are gone: the word is paired with itself under category 1,
  // just like "xyzzy", which had no reading to lose.
  EXPECT_EQ(Alternatives(sentence, 1), "can=can/1");
  EXPECT_EQ(Alternatives(sentence, 2), "xyzzy=xyzzy/1");
  EXPECT_EQ(DumpNodes(sentence.GetTree()), (Strings{"START", "Word the 45=1", "Word can 45=2",
                                                    "Word xyzzy 45=3", "Word house 45=4", "END"}));
  // The tree holds the literal nodes that the pairs name.
  const CObjectRef second = sentence.GetTree().GetChild(3);
  EXPECT_TRUE(second.IsSame(sentence.GetEntryNodes().GetAt(1)));
  EXPECT_EQ(Slot(second, kSlotPreventLexical), "1008");
  EXPECT_EQ(Slot(sentence.GetEntryNodes().GetAt(2), kSlotPreventLexical), "1008");
  // Flag 1 keeps lexical rules off a word that is still translated.
  EXPECT_EQ(Slot(sentence.GetEntryNodes().GetAt(3), kSlotPreventLexical), "1008");
  EXPECT_EQ(Alternatives(sentence, 3), "house=maison/1");
  EXPECT_EQ(Slot(sentence.GetEntryNodes().GetAt(0), kSlotPreventLexical), "");
  // A literal word is never an unknown one.
  EXPECT_EQ(DescribeLinks(context_), (Strings{"the@0>-1", "can@1>-1", "xyzzy@2>-1", "house@3>-1"}));
}

TEST(WordLinks, FeaturesOfTheLinkNarrowTheFormsOfTheTranslation) {
  // Every piece can take every form on both sides until a link narrows it.
  auto* analyser = new CPieceAnalyser(kLanguageEnglish, kLanguageEnglish);
  analyser->pieces = {
      {"saw", {"saw/3"}}, {"sheep", {"sheep/1"}}, {"are", {"are/3"}}, {"deer", {"deer/1"}}};
  const CWordAnalyserRef counted(analyser);
  CSentenceContextRef context;
  const CSharedWordList words = Words({"saw", "sheep", "are", "deer"});
  CInputSentenceRef first(kLanguageEnglish, kLanguageEnglish, counted, context);
  first.Get()->BuildSourceNodes(words);
  // Checks that the forms are there before a link exists; otherwise their absence in the second
  // sentence would prove nothing.
  ASSERT_TRUE(HasVerbForm(first.Get()->GetEntryNodes().GetAt(0), 20));
  ASSERT_TRUE(HasVerbForm(first.Get()->GetEntryNodes().GetAt(2), 15));
  ASSERT_TRUE(HasAgreementForm(first.Get()->GetEntryNodes().GetAt(1), 2));
  ChangeLink(context, 0, [](CWordLinkRef& link) {
    link.SetPartOfSpeech(3);
    link.SetFeature1(kPreterite, true);
  });
  ChangeLink(context, 1, [](CWordLinkRef& link) {
    link.SetPartOfSpeech(1);
    link.SetFeature2(kPlural, true);
  });
  ChangeLink(context, 2, [](CWordLinkRef& link) {
    link.SetPartOfSpeech(3);
    // The false does not hold this feature back: "are" is narrowed to forms 14 and 17 all the
    // same. For the number in feature 2 the second argument does decide, as "sheep" and "deer"
    // show.
    link.SetFeature3(kFirstPerson, false);
  });
  // A number without its set mark is not applied.
  ChangeLink(context, 3, [](CWordLinkRef& link) {
    link.SetPartOfSpeech(1);
    link.SetFeature2(kPlural, false);
  });

  // A second sentence over the same context, because links act while a sentence is built and leave
  // the first one as it is.
  CInputSentenceRef second(kLanguageEnglish, kLanguageEnglish, counted, context);
  second.Get()->BuildSourceNodes(words);
  const CEntryNodeArray& nodes = second.Get()->GetEntryNodes();
  const CObjectRef saw = nodes.GetAt(0);
  EXPECT_TRUE(HasVerbForm(saw, 27));
  for (const int32_t form : {20, 22, 23, 28}) EXPECT_FALSE(HasVerbForm(saw, form)) << form;
  EXPECT_TRUE(HasVerbForm(saw, 20, kPathSideSource));  // the source side keeps its forms
  EXPECT_TRUE(HasAgreementForm(nodes.GetAt(1), 1));
  EXPECT_FALSE(HasAgreementForm(nodes.GetAt(1), 2));
  const CObjectRef are = nodes.GetAt(2);
  EXPECT_TRUE(HasVerbForm(are, 14));
  EXPECT_TRUE(HasVerbForm(are, 17));
  for (const int32_t form : {15, 16, 18, 19}) EXPECT_FALSE(HasVerbForm(are, form)) << form;
  // "deer" keeps form 2, the one that "sheep" lost to the same number with its mark set.
  EXPECT_TRUE(HasAgreementForm(nodes.GetAt(3), 2));
}

TEST(WordLinks, CaseOfTheLinkKeepsOneCaseOfTheTranslation) {
  auto* analyser = new CPieceAnalyser(kLanguageGerman, kLanguageGerman);
  analyser->pieces = {{"dem", {"dem/9"}}};
  const CWordAnalyserRef counted(analyser);
  CSentenceContextRef context;
  CInputSentenceRef first(kLanguageGerman, kLanguageGerman, counted, context);
  first.Get()->BuildSourceNodes(Words({"dem"}));
  for (const int32_t form : {0, 4, 5, 6}) {
    ASSERT_TRUE(HasAgreementForm(first.Get()->GetEntryNodes().GetAt(0), form)) << form;
  }
  // No part of speech is set here, so the case narrows by itself: of the forms 0, 4, 5 and 6 that
  // were open before, 5 is left.
  ChangeLink(context, 0, [](CWordLinkRef& link) { link.SetFeature4(kDative, false); });
  CInputSentenceRef second(kLanguageGerman, kLanguageGerman, counted, context);
  second.Get()->BuildSourceNodes(Words({"dem"}));
  const CObjectRef node = second.Get()->GetEntryNodes().GetAt(0);
  EXPECT_TRUE(HasAgreementForm(node, 5));
  for (const int32_t form : {0, 4, 6}) EXPECT_FALSE(HasAgreementForm(node, form)) << form;
}

TEST_F(WordLinksTest, AllCapitalsFlagNeedsEveryFoundWordInCapitals) {
  English();
  // The flag needs at least one found word and no found word outside capitals. Punctuation and
  // numbers do not count either way: the full stop does not spoil "THE HOUSE .", while ", 3" and
  // the empty sentence have no found word and give 0.
  const struct {
    Strings tokens;
    int allCapitals;
  } cases[] = {
      {{"THE", "HOUSE", "."}, 1},
      // An unknown word has no found text and does not count.
      {{"THE", "xyzzy"}, 1},
      {{"THE", "house"}, 0},
      {{"house", "THE", "."}, 0},
      {{"xyzzy", "THE"}, 1},
      {{"the", "house"}, 0},
      {{",", "3"}, 0},
      {{}, 0},
  };
  // The cases share one context, so links of an earlier case may still be there; none of them was
  // changed, so they carry no choice into the next build.
  for (const auto& c : cases) {
    EXPECT_EQ(Build(c.tokens).GetAllCapitals(), c.allCapitals)
        << ::testing::PrintToString(c.tokens);
  }
}

TEST_F(WordLinksTest, SpanishQuestionKeepsEveryLinkOnItsOwnWord) {
  AddDictionary(kLanguageSpanish, kLanguageEnglish,
                {"dónde\tAdv.\twhere", "está\tVerb\tis", "la\tArt.\tthe", "la\tPron\ther",
                 "casa\tNoun\thouse", "casa\tVerb\tmarries"});
  // The first mark is entry 0 but has no node, so "Dónde" is entry 1, the first node after START,
  // and has 45=2. A link matched by node instead of by entry would land on a neighbouring word.
  const Strings question = {"¿", "Dónde", "está", "la", "casa", "\"-", "?"};
  // Pass 0 builds without earlier links and then sets the parts of speech of "la" and "casa"; pass
  // 1 shows them at work. The nodes and positions have to be the same both times.
  for (int pass = 0; pass < 2; ++pass) {
    CInputSentence& sentence = Build(question);
    EXPECT_EQ(DumpNodes(sentence.GetTree()),
              (Strings{"START", "Word dónde 45=2", "Word está 45=3", "Word la 45=4",
                       "Word casa 45=5", "Punct \"- 45=6", "END"}))
        << pass;
    const std::string la = pass == 0 ? "la@3>-1" : "la@3>-1/9";
    const std::string casa = pass == 0 ? "casa@4>-1" : "casa@4>-1/1";
    EXPECT_EQ(DescribeLinks(context_),
              (Strings{"¿@0>-1", "Dónde@1>-1", "está@2>-1", la, casa, "\"-@5>-1", "?@6>-1"}))
        << pass;
    // Each word's own link narrowed it, from the second pass on.
    EXPECT_EQ(Alternatives(sentence, 3), pass == 0 ? "la=the/9|la=her/2" : "la=the/9|~la=her/2");
    EXPECT_EQ(Alternatives(sentence, 4),
              pass == 0 ? "casa=house/1|casa=marries/3" : "casa=house/1|~casa=marries/3");
    ChangeLink(context_, 3, [](CWordLinkRef& link) { link.SetPartOfSpeech(9); });
    ChangeLink(context_, 4, [](CWordLinkRef& link) { link.SetPartOfSpeech(1); });
  }
}

TEST_F(WordLinksTest, CompoundTextsNarrowEachPartOnBothSides) {
  German();
  Build({"Haustür"});
  EXPECT_EQ(Alternatives(Built(), 0), "{Haus=house/1 + Tür=door/1|Tür=gate/1}");
  ChangeLink(context_, 0, [](CWordLinkRef& link) {
    // A letter for the category, the part's text, "--", and a last part with no letter. Text A
    // names the source parts and text B the target parts; "Tür" fits both translations, so it is
    // "gate" in text B that excludes "door".
    link.SetTextA(Cp("#BHaus--Tür"));
    link.SetTextB(Cp("#Bhouse--gate"));
  });
  Build({"Haustür"});
  EXPECT_EQ(Alternatives(Built(), 0), "{Haus=house/1 + ~Tür=door/1|Tür=gate/1}");
}

TEST_F(WordLinksTest, BrokenCodedTextsStopTheNarrowingOfTheirWordOnly) {
  German();
  const char* const broken[][2] = {
      {"#--Tür", "#Bhouse--gate"},             // no category letter
      {"#ZHaus--Tür", "#Bhouse--gate"},        // category 25
      {"#AHaus--Tür", "#Bhouse--gate"},        // category 0
      {"#BHaus--BTür--Tür", "#Bhouse--gate"},  // fewer target parts
      {"#BHaus--Tür", "#--gate"},              // no letter on the target side
      {"#BHaus--Tür", "#B"},                   // a target cut short
      {"#", "#Bhouse--gate"},                  // more target parts
      {"#BHaus--", "#Bhouse--"},               // well-formed, but empty last parts keep all
  };
  for (const auto& texts : broken) {
    // From the second round on, this build still meets the texts of the round before. Both links
    // get both texts anew below, so no round depends on the one before it.
    Build({"Haustür", "Haustür"});
    ChangeLink(context_, 0, [&](CWordLinkRef& link) {
      link.SetTextA(Cp(texts[0]));
      link.SetTextB(Cp(texts[1]));
    });
    // The second word's well-formed texts still narrow it.
    ChangeLink(context_, 1, [](CWordLinkRef& link) {
      link.SetTextA(Cp("#BHaus--Tür"));
      link.SetTextB(Cp("#Bhouse--gate"));
    });
    CInputSentence& sentence = Build({"Haustür", "Haustür"});
    // The result is the same as with no coded text at all: both "door" and "gate" stay live, and
    // no part is narrowed halfway.
    EXPECT_EQ(Alternatives(sentence, 0), "{Haus=house/1 + Tür=door/1|Tür=gate/1}") << texts[0];
    EXPECT_EQ(Alternatives(sentence, 1), "{Haus=house/1 + ~Tür=door/1|Tür=gate/1}") << texts[0];
  }
}

TEST(WordLinks, CodedTextsReadPartByPart) {
  const struct {
    const char* text;
    bool valid;
    Strings parts;  // "category:text", then the last part
  } cases[] = {
      {"Tür", true, {"Tür"}},
      {"BHaus--Tür", true, {"1:Haus", "Tür"}},
      {"BDach--BHaus--Tür", true, {"1:Dach", "1:Haus", "Tür"}},
      {"UHaus--", true, {"20:Haus", ""}},
      {"B--x", true, {"1:", "x"}},
      {"", true, {""}},
      {"a-b", true, {"a-b"}},
      {"BHaus---Tür", true, {"1:Haus", "-Tür"}},
      {"--Tür", false, {}},
      {"AHaus--Tür", false, {}},
      {"VHaus--Tür", false, {}},
      {"hHaus--Tür", false, {}},
      {"BHaus----", false, {}},
  };
  for (const auto& c : cases) {
    CCodedPartArray parts;
    CRefString last;
    const bool valid = ReadCompoundCodedText(Cp(c.text), parts, last);
    EXPECT_EQ(valid, c.valid) << c.text;
    // After a failure the outputs are not looked at, so a caller should not count on what they
    // hold.
    if (!valid) continue;
    Strings read;
    for (uint32_t i = 0; i < parts.GetCount(); ++i) {
      read.push_back(std::to_string(parts.GetAt(i).category) + ":" + Utf8(parts.GetAt(i).text));
    }
    read.push_back(Utf8(last));
    EXPECT_EQ(read, c.parts) << c.text;
  }
}
