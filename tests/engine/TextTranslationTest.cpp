// Text translation through the engine: splitting a text into words, cutting
// it into sentences, one pass of the direction's driver per sentence (a
// test driver here), joining the translated words, and the language guess
// over the installed directions.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/sentence/TokenSpacing.h"
#include "model/sentence/WordLink.h"
#include "support/EmptyRuleBase.h"
#include "support/InstalledEngineTest.h"
#include "support/OptionFileText.h"
#include "support/RefStringText.h"

namespace text_translation_test {

CWideString Wide(const std::string& text) { return CWideString::FromText(text.c_str()); }
std::string Narrow(const CWideString& text) { return Text(CRefString::FromWide(text)); }

// The words of a list, each as separator + "|" + text, blank-separated.
std::string Words(const CSharedWordList& list, bool withSeparators = false) {
  std::string out;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    if (!out.empty()) out += ' ';
    if (withSeparators) out += Text(list.GetInfo(i)) + "|";
    out += Text(list.GetText(i));
  }
  return out;
}

CSharedWordList List(const std::vector<std::string>& words) {
  CSharedWordList list;
  for (const std::string& word : words) EXPECT_TRUE(list.AppendPair(word.c_str(), ""));
  return list;
}

// A word map as output assembly leaves it: one target entry per output
// word and one link per word, pointing at it; the words at the given
// positions were not found.
CSentenceContextRef WordMap(uint32_t count, const std::set<uint32_t>& unfound) {
  CSentenceContextRef map;
  CSharedWordList words;
  for (uint32_t i = 0; i < count; ++i) EXPECT_TRUE(words.AppendPair("w", ""));
  CTokenSourceMap target;
  EXPECT_TRUE(target.Build(words));
  map.SetTargetTokenMap(target);
  for (uint32_t i = 0; i < count; ++i) {
    CWordLinkRef link;
    link.SetTargetPosition(static_cast<int32_t>(i));
    link.SetFlag2(unfound.count(i) != 0);
    map.SetWordLink(i, link);
  }
  return map;
}

// ---- Joining ----------------------------------------------------------------------

TEST(TextJoinTest, PunctuationTakesItsBlanksFromTheSpacingTables) {
  const struct {
    std::vector<std::string> words;
    const char* joined;
  } cases[] = {
      {{"a", "(", "b", ")", ",", "c"}, "a (b), c"},
      {{"Hola", "!", "\xBF", "Qu\xE9", "tal", "?"}, "Hola! \xBFQu\xE9 tal?"},
      {{"He", "said", "-\"", "go", "\"-", "."}, "He said \"go\"."},
      {{"it", "'-", "s"}, "it' s"},
      {{"costs", "$", "5", "%", "more"}, "costs $5% more"},
      {{"\xAB", "oui", "\xBB", "..."}, "\xABoui\xBB..."},
      {{"x", "--", "y"}, "x--y"},
      {{"a", "\\062", "b", "\\060", "c"}, "a\\062 b \\060c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(CTranslationEngine::JoinTranslatedWords(List(c.words), CSentenceContextRef(),
                                                           "", "", false)),
              c.joined);
  }
}

TEST(TextJoinTest, SeparatorsGoRightBeforeTheirWordsWhenAsked) {
  CSharedWordList words;
  ASSERT_TRUE(words.AppendPair("Press", ""));
  ASSERT_TRUE(words.AppendPair("now", "<b>"));
  ASSERT_TRUE(words.AppendPair(".", "</b>"));
  EXPECT_EQ(Text(CTranslationEngine::JoinTranslatedWords(words, {}, "", "", true)),
            "Press <b>now</b>.");
  EXPECT_EQ(Text(CTranslationEngine::JoinTranslatedWords(words, {}, "", "", false)), "Press now.");
}

TEST(TextJoinTest, UnfoundWordsAreMarkedAsTheOptionSays) {
  const CSharedWordList words = List({"el", "gato", "(", "zorp", ")", "come"});
  const CSentenceContextRef map = WordMap(6, {3, 5});
  const struct {
    const char* option;
    const char* joined;
  } cases[] = {
      {"None", "el gato (zorp) come"},
      {"*", "el gato (*zorp) *come"},
      {"[]", "el gato ([zorp]) [come]"},
      {"Something else", "el gato (zorp) come"},
  };
  for (const auto& c : cases) {
    const SUnfoundMarkers markers = UnfoundMarkersFor(c.option);
    EXPECT_EQ(Text(CTranslationEngine::JoinTranslatedWords(words, map, markers.begin, markers.end,
                                                           false)),
              c.joined)
        << c.option;
  }
}

// The first link that points at a word decides; a link that points nowhere
// or past the map, and a word the map does not hold, mark nothing.
TEST(TextJoinTest, TheFirstLinkAtAWordsTargetPositionDecides) {
  CSentenceContextRef map = WordMap(3, {1});
  CWordLinkRef later;
  later.SetTargetPosition(1);
  later.SetFlag2(false);
  map.SetWordLink(3, later);
  CWordLinkRef earlier;
  earlier.SetTargetPosition(2);
  earlier.SetFlag2(true);
  map.SetWordLink(4, earlier);  // after the found link of word 2
  CWordLinkRef outside;
  outside.SetTargetPosition(7);
  outside.SetFlag2(true);
  map.SetWordLink(5, outside);
  const CUnfoundWordIndex index(map);
  EXPECT_FALSE(index.IsUnfound(0));
  EXPECT_TRUE(index.IsUnfound(1));
  EXPECT_FALSE(index.IsUnfound(2));
  EXPECT_FALSE(index.IsUnfound(7));
  EXPECT_FALSE(CUnfoundWordIndex(CSentenceContextRef()).IsUnfound(0));
}

// Output word i is found through the target token map: after a join of
// two collected words into one, the words behind it move up one position.
TEST(TextJoinTest, OutputWordsAreFoundThroughTheTargetTokenMap) {
  CSharedWordList collected = List({"de", "el", "libro"});
  CTokenSourceMap target;
  ASSERT_TRUE(target.Build(collected));
  ASSERT_TRUE(target.JoinWords(0, "del", 2, collected));
  CSentenceContextRef map;
  map.SetTargetTokenMap(target);
  CWordLinkRef link;
  link.SetTargetPosition(2);  // the collected "libro"
  link.SetFlag2(true);
  map.SetWordLink(0, link);
  const CSharedWordList output = List({"del", "libro"});
  EXPECT_EQ(Text(CTranslationEngine::JoinTranslatedWords(output, map, "[", "]", false)),
            "del [libro]");
}

TEST(TextJoinTest, VisibleTextIsTextOutsideMarkupOtherThanBlanksAndTabs) {
  const struct {
    const char* text;
    bool visible;
  } cases[] = {
      {"", false},          {" \t ", false},      {"<b> </b>\t", false}, {"<unclosed x", false},
      {"<b>x</b>", true},   {"  .", true},        {"a<b>", true},        {"<a>\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(HasVisibleText(c.text), c.visible) << c.text;
}

// ---- A test driver ------------------------------------------------------------------

// Translates by upper-casing each word (the separator rides along), leaves
// a word map like output assembly's with the words of `unknown` marked
// unfound, and counts its sentences in the referent memory. A sentence
// holding `runaway`, or longer than `longest` words, stops as a pass's
// budgets stop it: status 500, output untouched. As the rules may, it
// drops the words of `deleted` with their separators, gives the separator
// of a word of `doubled` to both of the two words it becomes, and, with
// `finalMarkAnew`, writes the sentence's final mark without its separator.
// Records what it was given.
class CTestDriver : public CRuleRunDriver {
 public:
  CTestDriver(CCompiledProcedureCache& compiled, CSecondProcedureCache& second)
      : CRuleRunDriver("test.VPR", 1000, 1001, compiled, second,
                       std::make_unique<CEmptyRuleBase>()) {}

  void RunSentence(CEngineSession*, CSharedWordList& input, CSharedWordList& output,
                   CSentenceContextRef& wordMap, const CObjectRef&, const COptionValueSource&,
                   ProgressCallback, void*) override {
    sentences.push_back(Words(input, true));
    const CReferentMemory* const memory = wordMap.GetReferentMemoryA().Get();
    memoryCounters.push_back(memory != nullptr ? memory->GetCounter() : 0);
    linksAtStart.push_back(wordMap.GetWordLinkCount());
    for (uint32_t i = 0; i < input.GetCount(); ++i) {
      if ((!runaway.empty() && Text(input.GetText(i)) == runaway) || i >= longest) {
        SetStatus(500);
        return;
      }
    }
    for (uint32_t i = 0; i < input.GetCount(); ++i) {
      const std::string word = Text(input.GetText(i));
      std::string text = word;
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const bool last = i + 1 == input.GetCount();
      if (deleted.count(word) != 0) continue;
      if (finalMarkAnew && last && (word == "." || word == "!" || word == "?")) {
        (void)output.AppendPair(text.c_str(), "");
        continue;
      }
      (void)output.AppendPair(text.c_str(), input.GetInfo(i));
      if (doubled.count(word) != 0) (void)output.AppendPair(text.c_str(), input.GetInfo(i));
    }
    CTokenSourceMap target;
    (void)target.Build(output);
    wordMap.SetTargetTokenMap(target);
    for (uint32_t i = 0; i < input.GetCount(); ++i) {
      CWordLinkRef link;
      link.SetSourcePosition(static_cast<int32_t>(i));
      link.SetTargetPosition(static_cast<int32_t>(i));
      link.SetFlag2(unknown.count(Text(input.GetText(i))) != 0);
      wordMap.SetWordLink(i, link);
    }
    CReferentMemoryRef referents = wordMap.GetReferentMemoryA();
    referents.Store(CReferentKey(), CObjectRef());
    wordMap.SetReferentMemoryA(referents);
  }
  void RunSentenceStepwise(CEngineSession*, CSharedWordList&, CSharedWordList&,
                           CSentenceContextRef&, const CObjectRef&, CRuleInterpreterHandle&,
                           const COptionValueSource&) override {}

  std::string runaway;
  uint32_t longest = 100000;
  std::set<std::string> deleted;
  std::set<std::string> doubled;
  bool finalMarkAnew = false;
  std::set<std::string> unknown;
  std::vector<std::string> sentences;
  std::vector<uint32_t> memoryCounters;
  std::vector<uint32_t> linksAtStart;
};

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " / ") + part;
  return out;
}

class TextTranslationTest : public CInstalledEngineTest {
 protected:
  // English to Spanish with the test driver; English knows "Dr." as an
  // abbreviation with a reading, and "etc." only as an abbreviation. The
  // option file offers the unfound-word markers.
  void StartWithDriver() {
    SEngineInstallationOptions options;
    options.pairs = {"ES"};
    options.tinyMorphology = true;
    options.entries["ES"] = {"@abbreviations Dr.", "Dr.\tNoun\tDr.\t"};
    Start(options, [](CEngineInstallation& installation) {
      using option_text::Option;
      const std::string file = option_text::File(Option(
          {{"Unfound Word Marker", 1000}},
          {{{"None", 1000}}, {{"*", 1000}}, {{"[]", 1000}}}, "0"));
      ASSERT_TRUE(installation.WriteFile("ES.bop", file));
    });
    session_ = engine_->OpenSession();
    ASSERT_GE(session_, 0);
    engine_->SetSessionDirection(session_, engine_->FindDirection(9, 10));
    ASSERT_EQ(engine_->TakeSessionStatus(session_), 0);
    CEngineSession& record = *CEngineInternals::GetSession(*engine_, session_);
    record.direction = CDirectionSettings(
        record.direction.GetSourceAnalyser(), record.direction.GetTargetAnalyser(),
        &record.direction.GetSourceAbbreviations(), &record.direction.GetTargetAbbreviations(),
        &driver_, record.direction.GetOptionSet());
  }

  std::string Translate(const std::string& text) {
    return Narrow(engine_->TranslateText(session_, Wide(text)));
  }

  CCompiledProcedureCache compiled_;
  CSecondProcedureCache second_;
  CTestDriver driver_{compiled_, second_};
  int32_t session_ = -1;
};

// ---- Splitting ----------------------------------------------------------------------

TEST_F(TextTranslationTest, APeriodStaysWithAWordOnlyForAnAnalysableAbbreviation) {
  StartWithDriver();
  const struct {
    const char* text;
    const char* words;
  } cases[] = {
      {"Dr. Smith", "Dr. Smith"},
      {"etc. and", "etc . and"},  // an abbreviation without a reading
      {"Smith. He", "Smith . He"},
      {"3.5 km.", "3.5 km ."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Words(engine_->SplitTextWords(session_, c.text)), c.words) << c.text;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
  }
  EXPECT_EQ(engine_->SplitTextWords(-1, "a b").GetCount(), 0u);
}

TEST_F(TextTranslationTest, ProtectedStretchesAreSeparatorsAndComeOutVerbatim) {
  StartWithDriver();
  ASSERT_TRUE(engine_->SetProtectedTextMarkers(session_, Wide("[["), Wide("]]")));
  EXPECT_EQ(Words(engine_->SplitTextWords(session_, "Press [[Ctrl+C]] now."), true),
            "|Press [[Ctrl+C]] |now [[Ctrl+C]] |.");
  EXPECT_EQ(Translate("Press [[Ctrl+C]] now."), "PRESS [[Ctrl+C]] NOW.");
  EXPECT_EQ(Translate("[[a.b]] Smith. Say [[x y]]"), "[[a.b]] SMITH. SAY [[x y]]");
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
}

// The pass may write a word's separator more than once (a word that
// becomes two), or not at all (a deleted word, a final mark written anew):
// a protected stretch still comes out once, near its word.
TEST_F(TextTranslationTest, AProtectedStretchComesOutOnceWhateverThePassDoesWithItsWord) {
  StartWithDriver();
  ASSERT_TRUE(engine_->SetProtectedTextMarkers(session_, Wide("[["), Wide("]]")));
  driver_.finalMarkAnew = true;
  driver_.deleted = {"do"};
  driver_.doubled = {"not"};
  const struct {
    const char* text;
    const char* translation;
  } cases[] = {
      {"Press now [[x]].", "PRESS NOW[[x]]."},
      {"I [[a]] do [[b]] not go.", "I [[a]] [[b]] NOT NOT GO."},
      {"do [[x]] do.", "[[x]] ."},
      {"Go [[x]] now [[x]] go [[y]].", "GO [[x]] NOW [[x]] GO[[y]]."},
  };
  for (const auto& c : cases) EXPECT_EQ(Translate(c.text), c.translation) << c.text;
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
}

// ---- Sentences ----------------------------------------------------------------------

TEST_F(TextTranslationTest, TextIsCutIntoSentencesAfterTheirFinalMarks) {
  StartWithDriver();
  const struct {
    const char* text;
    const char* sentences;
    const char* translation;
  } cases[] = {
      {"Dr. Smith came. He left.", "|Dr. |Smith |came |. / |He |left |.",
       "DR. SMITH CAME. HE LEFT."},
      {"He said \"Go.\" Then he left.", "|He |said |-\" |Go |. |\"- / |Then |he |left |.",
       "HE SAID \"GO.\" THEN HE LEFT."},
      {"It costs 3.5 euros. Fine.", "|It |costs |3.5 |euros |. / |Fine |.",
       "IT COSTS 3.5 EUROS. FINE."},
      {"Is it late? It is.", "|Is |it |late |? / |It |is |.", "IS IT LATE? IT IS."},
      {"One. (Two.) Three!", "|One |. / |( |Two |. |) / |Three |!", "ONE. (TWO.) THREE!"},
      {"One.Two and 1.2", "|One.Two |and |1.2", "ONE.TWO AND 1.2"},
  };
  for (const auto& c : cases) {
    driver_.sentences.clear();
    EXPECT_EQ(Translate(c.text), c.translation) << c.text;
    EXPECT_EQ(Joined(driver_.sentences), c.sentences) << c.text;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0) << c.text;
  }
}

// The middle sentence runs away: it comes out as its source words with
// status 11, the driver's status is taken, and the third is translated.
// The referent memory goes from sentence to sentence; the links do not.
TEST_F(TextTranslationTest, ARunawaySentenceStaysUntranslatedAndTheRestIsTranslated) {
  StartWithDriver();
  driver_.runaway = "loops";
  EXPECT_EQ(Translate("The cat sat. It loops forever! It slept."),
            "THE CAT SAT. It loops forever! IT SLEPT.");
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 11);
  EXPECT_EQ(driver_.GetStatus(), 0);
  ASSERT_EQ(driver_.sentences.size(), 3u);
  EXPECT_EQ(driver_.memoryCounters, (std::vector<uint32_t>{0, 1, 1}));
  EXPECT_EQ(driver_.linksAtStart, (std::vector<uint32_t>{0, 0, 0}));

  driver_.runaway.clear();
  EXPECT_EQ(Translate("It works."), "IT WORKS.");
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A sentence longer than a pass can take (here 1000 words) is cut into
// pieces that each translate; where the text has clause marks, every piece
// but the last ends at one.
TEST_F(TextTranslationTest, AnOverlongSentenceIsTranslatedInPiecesEndingAtClauseMarks) {
  StartWithDriver();
  driver_.longest = 1000;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "w" + std::to_string(i) + (i % 6 == 5 ? ", " : " ");
  text.pop_back();
  EXPECT_EQ(Translate(text), Upper(text));
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
  ASSERT_GT(driver_.sentences.size(), 1u);
  for (size_t i = 0; i + 1 < driver_.sentences.size(); ++i) {
    EXPECT_TRUE(driver_.sentences[i].ends_with("|,")) << i;
  }
}

// Without clause marks a piece ends before a word that stands apart: a
// bracket is never parted from the word inside it.
TEST_F(TextTranslationTest, WithoutClauseMarksAPieceEndsBeforeAWordThatStandsApart) {
  StartWithDriver();
  driver_.longest = 1000;
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "(w" + std::to_string(i) + ") ";
  text.pop_back();
  EXPECT_EQ(Translate(text), Upper(text));
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
  ASSERT_GT(driver_.sentences.size(), 1u);
  for (const std::string& piece : driver_.sentences) {
    EXPECT_TRUE(piece.starts_with("|( ")) << piece.substr(0, 20);
    EXPECT_TRUE(piece.ends_with("|)")) << piece.substr(piece.size() - 20);
  }
}

TEST_F(TextTranslationTest, TheSessionsOptionChoosesTheUnfoundMarkers) {
  StartWithDriver();
  driver_.unknown = {"zorp"};
  const char* const expected[] = {"THE ZORP. A ZORP!", "THE *ZORP. A *ZORP!",
                                  "THE [ZORP]. A [ZORP]!"};
  for (int32_t value = 0; value < 3; ++value) {
    engine_->SelectOptionValue(session_, 0, value);
    EXPECT_EQ(Translate("The zorp. A zorp!"), expected[value]) << value;
  }
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
}

TEST_F(TextTranslationTest, WithoutADriverTheTextComesBackUntranslatedWithStatus11) {
  StartWithDriver();
  CEngineSession& record = *CEngineInternals::GetSession(*engine_, session_);
  record.direction = CDirectionSettings(
      record.direction.GetSourceAnalyser(), record.direction.GetTargetAnalyser(),
      &record.direction.GetSourceAbbreviations(), &record.direction.GetTargetAbbreviations(),
      nullptr, record.direction.GetOptionSet());
  EXPECT_EQ(Translate("Dr. Smith came.  He left."), "Dr. Smith came. He left.");
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 11);
  EXPECT_EQ(Translate(""), "");
  EXPECT_EQ(Narrow(engine_->TranslateText(-1, Wide("x"))), "");
}

// ---- The language guess -------------------------------------------------------------

class LanguageGuessTest : public CInstalledEngineTest {
 protected:
  void SetUp() override {
    SEngineInstallationOptions options;
    options.pairs = {"EG", "EF", "GF"};
    options.tinyMorphology = true;
    Start(options);
  }
};

// The installed dictionaries know "book", "big" and "go" in English, "Buch",
// "groß" and "gehen" in German, "livre", "grand" and "aller" in French.
TEST_F(LanguageGuessTest, ALanguageMustLeadByTwoHitsUnlessThereAreFewerThanFourSamples) {
  const struct {
    const char* text;
    int32_t language;
  } cases[] = {
      {"qqq book zzz", 9},              // 3 samples, one hit
      {"qqq book zzz vvv", 0},          // 4 samples, one hit is no lead
      {"qqq book big zzz", 9},          // 4 samples, two hits
      {"Buch gehen qqq zzz", 7},
      {"livre grand aller", 12},
      {"book Buch", 0},                 // a tie
      {"qqq zzz", 0},
      {"", 0},
      {"12 , 34 !", 0},                 // no words
  };
  for (const auto& c : cases) EXPECT_EQ(engine_->GuessLanguage(Wide(c.text)), c.language) << c.text;
}

TEST_F(LanguageGuessTest, ASessionsGuessChoosesBetweenItsOwnTwoLanguages) {
  const int32_t session = engine_->OpenSession();
  engine_->SetSessionDirection(session, engine_->FindDirection(7, 12));
  EXPECT_EQ(engine_->GuessSessionLanguage(session, Wide("book big go")), 0);
  EXPECT_EQ(engine_->GuessLanguage(Wide("book big go")), 9);
  EXPECT_EQ(engine_->GuessSessionLanguage(session, Wide("Buch gehen qqq")), 7);
  EXPECT_EQ(engine_->GuessSessionLanguage(session, Wide("qqq livre")), 12);
  EXPECT_EQ(engine_->GuessSessionLanguage(-1, Wide("book")), 0);
}

// Only the first 256 segments count: a word far into a long text is never
// sampled.
TEST_F(LanguageGuessTest, OnlyTheFirstSegmentsOfALongTextAreSampled) {
  std::string unknown;
  std::string known;
  for (int i = 0; i < 300; ++i) {
    unknown += "qqq ";
    known += "book ";
  }
  EXPECT_EQ(engine_->GuessLanguage(Wide(unknown + known)), 0);
  EXPECT_EQ(engine_->GuessLanguage(Wide(known + unknown)), 9);
}

// ---- Spaced marks ------------------------------------------------------------------

// A mark writers set between blanks or against a word comes out as the
// text had it, in every sentence of the text; the sentence punctuation
// takes the target's spacing.
TEST_F(TextTranslationTest, SpacedMarksKeepTheBlanksTheTextGaveThem) {
  StartWithDriver();
  const struct {
    const char* text;
    const char* translation;
  } cases[] = {
      {"It costs $ 5.", "IT COSTS $ 5."},
      {"It costs $5.", "IT COSTS $5."},
      {"It costs 5 $ now.", "IT COSTS 5 $ NOW."},
      {"a -- b << c >> d.", "A -- B << C >> D."},
      {"a--b <<c>> d.", "A--B <<C>> D."},
      {"It is 5 % or 5% now.", "IT IS 5 % OR 5% NOW."},
      {"He came ( today ) and [ now ].", "HE CAME ( TODAY ) AND [ NOW ]."},
      {"He came (today) and [now].", "HE CAME (TODAY) AND [NOW]."},
      {"He said \" the house \" now.", "HE SAID \" THE HOUSE \" NOW."},
      {"Er sagte \x84" "das Haus\x93 jetzt.", "ER SAGTE \x84" "DAS HAUS\x93 JETZT."},
      {"Il dit \xAB oui \xBB et part.", "IL DIT \xABOUI\xBB ET PART."},
      {"Er sagt \xBBja\xAB und geht.", "ER SAGT \xBBJA\xAB UND GEHT."},
      {"\xAB Oui ? \xBB - \xAB Non. \xBB", "\xABOUI?\xBB - \xABNON.\xBB"},
      {"Go. ( Now ) go. $ 5 it is.", "GO. ( NOW ) GO. $ 5 IT IS."},
      {"Is it big ? Yes !", "IS IT BIG? YES!"},
  };
  for (const auto& c : cases) EXPECT_EQ(Translate(c.text), c.translation) << c.text;
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
}

}  // namespace text_translation_test
