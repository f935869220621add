// The engine's word requests (analysed tokens, word combinations, entry
// inflection, part-of-speech names) against a small English-Spanish
// installation, and, where a case needs answers no dictionary gives (a
// first reading marked "not found", a failing analyser), against analysers
// of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeAnalyser.h"
#include "WordOperationsFixture.h"
#include "model/elements/AttributeRecords.h"
#include "model/rules/ObjectPath.h"

namespace word_analysis_operations_test {

using namespace word_operations;

constexpr int32_t kSlotNoReading = 60;

// A word of one alternative (source text -> target text), its slot 60 set
// to `mark` when that is not 0.
CTransWord MakeWord(const char* source, const char* target, int32_t mark = 0) {
  CTransWord word;
  word.SetSinglePair(source, 1, 0, target, 1000, 1001);
  if (mark != 0) word.SetSlotValue(CObjectPath(), kSlotNoReading, CTaggedValue(mark));
  return word;
}

// An analyser whose token analysis gives the test's words, and whose word
// analysis gives its own word plus one attribute record per phrase word.
class CScriptedAnalyser : public CFakeServices {
 public:
  explicit CScriptedAnalyser(CDictionaryTable* chain) : CFakeServices(1000, chain) {}

  std::vector<CTransWord> tokenWords;
  CTransWord ownWord;
  std::vector<CTransWord> phraseWords;

  CTransWordArray AnalyseToken(const CRefString& word, uint8_t flag,
                               CAttributeRecordListRef* records) override {
    (void)CFakeServices::AnalyseToken(word, flag, records);
    CTransWordArray words;
    for (const CTransWord& item : tokenWords) words.Add(item);
    return words;
  }
  CTransWord AnalyseWord(const CRefString& word, uint8_t flag,
                         CAttributeRecordListRef* records) override {
    (void)CFakeServices::AnalyseWord(word, flag, records);
    if (records != nullptr && !phraseWords.empty()) {
      auto* array = new CAttributeRecordArray();
      for (const CTransWord& phrase : phraseWords) {
        array->Append(CAttributeRecord(1000, word, 11, 0, "phrase:", phrase, 0));
      }
      EXPECT_TRUE(AttachAttributeRecordArray(*records, array));
    }
    return ownWord;
  }
};

class WordAnalysisOperationsTest : public CWordOperationsFixture {
 protected:
  // English-Spanish with a word combination under "house".
  void StartEnglishSpanish() {
    SEngineInstallationOptions options;
    options.Pairs({"ES"}).Entries(
        "ES", {"house\tNoun\tcasa de campo\t\t\tcountry house", "country\tNoun\tpaís"});
    Start(options);
  }

  // A session whose source analyser is the scripted one.
  int32_t OpenScripted() {
    scripted_ = new CScriptedAnalyser(&chain_);
    scriptedRef_ = CWordAnalyserRef(scripted_);
    return OpenWith(&scriptedRef_, &scriptedRef_);
  }

  CFakeChain chain_;
  CScriptedAnalyser* scripted_ = nullptr;  // owned by scriptedRef_
  CWordAnalyserRef scriptedRef_;
};

// ---- Tokens -----------------------------------------------------------------------

TEST_F(WordAnalysisOperationsTest, TokenOfAHeadwordGivesItsReadings) {
  StartEnglishSpanish();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  const CTransWordArray readings = engine_->AnalyseToken(session, Wide("house"));
  ASSERT_EQ(readings.GetCount(), 1u);
  EXPECT_EQ(Text(readings.GetAt(0).Format()), "Word(Unknown((house, casa), 0))");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(WordAnalysisOperationsTest, TokenFoundNowhereGivesNoReadingsAndNoStatus) {
  StartEnglishSpanish();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  EXPECT_EQ(engine_->AnalyseToken(session, Wide("xyzzyq")).GetCount(), 0u);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(WordAnalysisOperationsTest, OnlyAMarkOnTheFirstReadingEmptiesTheTokensReadings) {
  struct SCase {
    const char* name;
    std::vector<int32_t> marks;  // slot 60 of each reading
    uint32_t expected;
  };
  const SCase cases[] = {
      {"no mark", {0, 0}, 2},
      {"first marked not found", {1008, 0}, 0},
      {"first marked with another number", {7, 0}, 0},
      {"only the second marked", {0, 1008}, 2},
      {"no readings", {}, 0},
  };
  const int32_t session = OpenScripted();
  for (const SCase& c : cases) {
    scripted_->tokenWords.clear();
    for (const int32_t mark : c.marks) scripted_->tokenWords.push_back(MakeWord("a", "b", mark));
    EXPECT_EQ(engine_->AnalyseToken(session, Wide("a")).GetCount(), c.expected) << c.name;
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0) << c.name;
  }
  // The engine's analysis mode, and no record list.
  EXPECT_EQ(scripted_->requests.back(), "AnalyseToken a 1");
}

TEST_F(WordAnalysisOperationsTest, AnalyserFailureBecomesStatus11AndKeepsTheReadings) {
  const int32_t session = OpenScripted();
  scripted_->tokenWords = {MakeWord("a", "b")};
  scripted_->statusAfterRequest = 3000;
  EXPECT_EQ(engine_->AnalyseToken(session, Wide("a")).GetCount(), 1u);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 11);
  // The engine took the analyser's status: the next request starts clean.
  EXPECT_EQ(scripted_->GetStatus(), 0);
}

TEST_F(WordAnalysisOperationsTest, WideCharactersReachTheAnalyserAsDots) {
  const int32_t session = OpenScripted();
  const char16_t text[] = {u'a', 0x263A, 0};
  (void)engine_->AnalyseToken(session, CWideString::FromWideText(text));
  EXPECT_EQ(scripted_->requests.back(), "AnalyseToken a. 1");
}

// The direction's analyser and chain are shared by its sessions, each with
// its own dictionary order: what one session looked up must not answer
// another whose order leaves that dictionary out.
TEST_F(WordAnalysisOperationsTest, EachSessionsAnalysisFollowsItsOwnDictionaryOrder) {
  StartEnglishSpanish();
  const int32_t all = OpenIn(kEnglish, kSpanish);
  const int32_t none = OpenIn(kEnglish, kSpanish);
  const CDictionaryOrder order = engine_->GetDictionaryOrder(none);
  ASSERT_GT(order.GetCount(), 0u);
  CDictionaryOrder inactive;
  for (const CDictionaryOrderPair& pair : order) ASSERT_TRUE(inactive.Append(pair.memberIndex, 0));
  (void)engine_->SetDictionaryOrder(none, inactive);

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(engine_->AnalyseToken(all, Wide("house")).GetCount(), 1u) << round;
    EXPECT_EQ(engine_->AnalyseToken(none, Wide("house")).GetCount(), 0u) << round;
    EXPECT_EQ(engine_->AnalyseWord(all, Wide("house")).GetCount(), 1u) << round;
    EXPECT_EQ(engine_->AnalyseWord(none, Wide("house")).GetCount(), 0u) << round;
  }
}

// ---- Word combinations -----------------------------------------------------------

TEST_F(WordAnalysisOperationsTest, WordGivesItsWordCombinations) {
  StartEnglishSpanish();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  const CTransWordArray combinations = engine_->AnalyseWord(session, Wide("house"));
  ASSERT_EQ(combinations.GetCount(), 1u);
  EXPECT_EQ(Text(combinations.GetAt(0).Format()), "Word(Unknown((house, casa de campo), 0))");
  // A word without combinations gives none, though it has readings.
  EXPECT_EQ(engine_->AnalyseWord(session, Wide("country")).GetCount(), 0u);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(WordAnalysisOperationsTest, WordGivesOneElementPerRecordWhateverItsOwnAlternatives) {
  const int32_t session = OpenScripted();
  scripted_->ownWord = MakeWord("own", "one");
  scripted_->ownWord.AddAlternative(MakeWord("own", "two").GetAlternative(0));
  scripted_->ownWord.AddAlternative(MakeWord("own", "three").GetAlternative(0));
  scripted_->phraseWords = {MakeWord("first", "primero"), MakeWord("second", "segundo")};
  const CTransWordArray words = engine_->AnalyseWord(session, Wide("own"));
  ASSERT_EQ(words.GetCount(), 2u);
  EXPECT_EQ(Text(words.GetAt(0).Format()), "Word(Unknown((first, primero), 0))");
  EXPECT_EQ(Text(words.GetAt(1).Format()), "Word(Unknown((second, segundo), 0))");
  EXPECT_EQ(scripted_->requests.back(), "AnalyseWord own 1 list");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(WordAnalysisOperationsTest, WordAnalysisFailureBecomesStatus11) {
  const int32_t session = OpenScripted();
  scripted_->phraseWords = {MakeWord("first", "primero")};
  scripted_->statusAfterRequest = 7;
  EXPECT_EQ(engine_->AnalyseWord(session, Wide("own")).GetCount(), 1u);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 11);
}

// ---- Without an analyser ---------------------------------------------------------

TEST_F(WordAnalysisOperationsTest, DirectionWithoutAnalyserAnswersAsABadDirection) {
  const int32_t session = OpenWith(nullptr, nullptr);
  EXPECT_EQ(engine_->AnalyseToken(session, Wide("a")).GetCount(), 0u);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
  EXPECT_EQ(engine_->AnalyseWord(session, Wide("a")).GetCount(), 0u);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
  EXPECT_EQ(W(engine_->InflectEntry(session, MakeWord("a", "b"))), "");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
}

TEST_F(WordAnalysisOperationsTest, BadSessionAnswersEmptyAndSetsNoStatus) {
  const int32_t session = OpenScripted();
  scripted_->tokenWords = {MakeWord("a", "b")};
  for (const int32_t bad : {-1, 1, 99}) {
    EXPECT_EQ(engine_->AnalyseToken(bad, Wide("a")).GetCount(), 0u) << bad;
    EXPECT_EQ(engine_->AnalyseWord(bad, Wide("a")).GetCount(), 0u) << bad;
    EXPECT_EQ(W(engine_->InflectEntry(bad, MakeWord("a", "b"))), "") << bad;
    EXPECT_EQ(engine_->GetPartOfSpeechNames(bad).GetCount(), 0u) << bad;
  }
  EXPECT_TRUE(scripted_->requests.empty());
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// ---- Inflection of an entry --------------------------------------------------------

// The entry's own language's module inflects it: the answer is a form of
// the entry, never its translation, in the number the caller asks for.
// The rule-language number of `Number` and of its value `NUM_Plural`.
constexpr int32_t kAttributeNumber = 3;
constexpr int32_t kValuePlural = 1016;

TEST_F(WordAnalysisOperationsTest, AnEntryIsInflectedByTheModuleOfItsLanguage) {
  StartEnglishSpanish();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  const CTransWordArray readings = engine_->AnalyseToken(session, Wide("country"));
  ASSERT_EQ(readings.GetCount(), 1u);
  EXPECT_EQ(W(engine_->InflectEntry(session, readings.GetAt(0))), "country");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  CTransWord plural = readings.GetAt(0);
  plural.SetSlotValue(CObjectPath(), kAttributeNumber, CTaggedValue(kValuePlural));
  EXPECT_EQ(W(engine_->InflectEntry(session, plural)), "countries");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// ---- Part-of-speech names -----------------------------------------------------------

TEST_F(WordAnalysisOperationsTest, PartOfSpeechNamesListCodes0To20InTheUiLanguage) {
  Start(SEngineInstallationOptions().Pairs({"ES"}), [](CEngineInstallation& installation) {
    const std::string table = TextTableWith("");
    ASSERT_FALSE(table.empty());
    ASSERT_TRUE(installation.WriteFile("VXWIN.MNU", table));
  });
  const int32_t session = OpenIn(kEnglish, kSpanish);
  const CRefStringArray english = engine_->GetPartOfSpeechNames(session);
  ASSERT_EQ(english.GetCount(), 21u);
  EXPECT_EQ(Text(english.GetAt(0)), "Unknown");
  EXPECT_EQ(Text(english.GetAt(1)), "Noun");
  EXPECT_EQ(Text(english.GetAt(3)), "Verb");
  EXPECT_EQ(Text(english.GetAt(20)), "Quantifier");

  // A full LANGID names as its primary language.
  engine_->SetSessionUiLanguage(session, 0x0809);
  EXPECT_EQ(Text(engine_->GetPartOfSpeechNames(session).GetAt(1)), "Noun");
  engine_->SetSessionUiLanguage(session, 0x0407);
  const CRefStringArray german = engine_->GetPartOfSpeechNames(session);
  ASSERT_EQ(german.GetCount(), 21u);
  EXPECT_EQ(Text(german.GetAt(1)), "Substantiv");
  EXPECT_EQ(Text(german.GetAt(20)), "Zahlwort");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

}  // namespace word_analysis_operations_test
