// The word-class, attribute, inflection-pattern, ending-rule and form
// queries: against small installations with the installation's morphology
// (English-Spanish, German-English), and against an analyser of the test's
// own where a case needs to count the requests that build a cached list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeAnalyser.h"
#include "WordOperationsFixture.h"
#include "model/grammar/FeatureSpec.h"

namespace word_class_operations_test {

using namespace word_operations;

// The part-of-speech codes are also positions in the list from GetPartOfSpeechNames, where "Noun"
// stands at 1 and "Verb" at 3.
constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;

// Joins a pattern's text and number so that one comparison checks both: "cat, cats" with 1 becomes
// "cat, cats,1", and the answer for no pattern becomes ",255". std::to_string takes the byte as an
// integer, so 255 comes out as digits and not as a character.
std::string Pattern(const CStringBytePair& pattern) {
  return Text(pattern.text) + "," + std::to_string(pattern.code);
}

// An analyser that counts the requests for its inflector, which the form
// lists are built from.
class CCountingAnalyser : public CFakeServices {
 public:
  explicit CCountingAnalyser(CDictionaryTable* chain) : CFakeServices(1002, chain) {}
  // Mutable because GetInflectorRef is const and still has to count.
  mutable int inflectorRequests = 0;
  // Counts the call and then hands on the base's inflector, so that counting doesn't change what
  // the engine receives.
  CInflectorRef GetInflectorRef() const override {
    ++inflectorRequests;
    return CFakeServices::GetInflectorRef();
  }
};

// Two set-ups share this fixture. StartPairs runs the engine on installed language pairs, for
// cases about real answers; OpenCounting puts the fake analyser behind a session, for cases about
// which requests are made. fake_ is null until OpenCounting has run, so MorphologyRequests and
// every direct use of fake_ must come after it.
class WordClassOperationsTest : public CWordOperationsFixture {
 protected:
  // English-Spanish and German-English, with the installation's text table
  // and its German names.
  void StartPairs() {
    Start(SEngineInstallationOptions().Pairs({"ES", "EG"}), [](CEngineInstallation& installation) {
      const std::string table = TextTableWith("");
      // A failed ASSERT returns from the lambda, so an empty table is never written; the test is
      // then already marked as failed.
      ASSERT_FALSE(table.empty());
      ASSERT_TRUE(installation.WriteFile("VXWIN.MNU", table));
    });
  }

  int32_t OpenCounting() {
    // The raw pointer stays in fake_ so that a test can set answers and read counters, while
    // fakeRef_ holds the ownership.
    fake_ = new CCountingAnalyser(&chain_);
    fakeRef_ = CWordAnalyserRef(fake_);
    return OpenWith(&fakeRef_, &fakeRef_);
  }

  int MorphologyRequests() const {
    int count = 0;
    // Each comparison adds 0 or 1. The log entry must be exactly this text, so requests for
    // anything else don't count.
    for (const std::string& request : fake_->requests) count += request == "MatchMorphologyRules";
    return count;
  }

  // Declared before fakeRef_ because the analyser is given its address: members are destroyed in
  // reverse order, so the chain outlives the reference.
  CFakeChain chain_;
  CCountingAnalyser* fake_ = nullptr;  // owned by fakeRef_
  CWordAnalyserRef fakeRef_;
};

// ---- Languages and parts of speech ------------------------------------------------

TEST_F(WordClassOperationsTest, LanguageFlagLooksAtThePrimaryLanguageOnly) {
  struct SCase {
    int32_t langId;
    int32_t flag;
  };
  // A LANGID keeps its primary language in the low ten bits: 0x0407 & 0x3FF is 7 and gives 1 just
  // as plain 7 does, while 0x0809 & 0x3FF is 9 and gives 0. 0x0413 reduces to 19, which shows that
  // a sublanguage alone doesn't raise the flag.
  const SCase cases[] = {{9, 0},  {0x0409, 0}, {0x0809, 0}, {7, 1},      {0x0407, 1}, {10, 1},
                         {12, 1}, {16, 1},     {22, 1},     {0x0413, 0}, {0, 0}};
  // The engine is neither started nor given a session, so the flag has to come from the language
  // number alone.
  CTranslationEngine engine;
  for (const SCase& c : cases) EXPECT_EQ(engine.GetLanguageFlag(c.langId), c.flag) << c.langId;
}

TEST_F(WordClassOperationsTest, PartOfSpeechCountIs21ForAnyArgument) {
  CTranslationEngine engine;
  // No session is open here, so even 0 names none; the count must not depend on finding one.
  for (const int32_t session : {-1, 0, 99}) EXPECT_EQ(engine.GetPartOfSpeechCount(session), 21);
}

// The workbench's word-class list holds the names of codes 0 to count - 1
// that are not empty: codes 1 to 20, named as the inflection window's list
// (slot 86) names them at the same index.
TEST_F(WordClassOperationsTest, WordClassListOffersCodes1To20AsTheNameListNamesThem) {
  StartPairs();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  const CRefStringArray nameList = engine_->GetPartOfSpeechNames(session);
  const int32_t count = engine_->GetPartOfSpeechCount(session);
  // The loop uses each code as an index into nameList, so a difference in length has to stop the
  // test before GetAt is called.
  ASSERT_EQ(static_cast<uint32_t>(count), nameList.GetCount());
  for (int32_t code = 0; code < count; ++code) {
    const CStringPair names = engine_->GetPartOfSpeechName(session, static_cast<uint8_t>(code));
    // Code 0 is where the two sources part: the name list has an entry at index 0, but the
    // single-name query answers empty, which keeps that code out of the list of classes to choose.
    if (code == 0) {
      EXPECT_EQ(Text(names.GetFirst()), "");
    } else {
      EXPECT_EQ(Text(names.GetFirst()), Text(nameList.GetAt(static_cast<uint32_t>(code)))) << code;
      EXPECT_NE(Text(names.GetFirst()), "") << code;
    }
  }
  // Code 21 is no class to choose but is still named.
  EXPECT_EQ(Text(engine_->GetPartOfSpeechName(session, 21).GetFirst()), "Note");
  EXPECT_EQ(Text(engine_->GetPartOfSpeechName(session, kNoun).GetSecond()), "Noun");
  engine_->SetSessionUiLanguage(session, kGerman);
  EXPECT_EQ(Text(engine_->GetPartOfSpeechName(session, kNoun).GetFirst()), "Substantiv");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(WordClassOperationsTest, CodesOutside1To21AreRefusedWithoutAskingTheAnalyser) {
  const int32_t session = OpenCounting();
  // The fake is primed with a matching rule and an ending class, so a code that slipped through
  // would give a count above 0 or a class of 7 instead of the refusals below.
  fake_->matchingRules = {3};
  fake_->endingClass = 7;
  // The codes are ints so that a failure message prints a number; streamed as uint8_t they would
  // print as characters. 0 and 22 are the nearest values outside the range, and 255 is the largest
  // a byte holds.
  for (const int code : {0, 22, 255}) {
    const auto c = static_cast<uint8_t>(code);
    const CStringPair names = engine_->GetPartOfSpeechName(session, c);
    EXPECT_EQ(Text(names.GetFirst()) + Text(names.GetSecond()), "") << code;
    EXPECT_EQ(engine_->GetAttributeCount(session, c), 0) << code;
    EXPECT_EQ(Text(engine_->GetAttributeInfo(session, c, 0).displayName), "") << code;
    EXPECT_FALSE(engine_->IsCapitalisedPartOfSpeech(session, c)) << code;
    EXPECT_EQ(engine_->GetInflectionPatternCount(session, Wide("Haus"), c, 3), 0) << code;
    EXPECT_EQ(Pattern(engine_->GetInflectionPattern(session, c, Wide("Haus"), 3, 0)), ",255")
        << code;
    EXPECT_EQ(engine_->MatchesEndingRule(session, Wide("Haus"), c, 3), 255) << code;
    EXPECT_EQ(engine_->GetInflectedFormCount(session, Wide("Haus"), c, 1, nullptr), 0) << code;
    EXPECT_EQ(W(engine_->GetInflectedForm(session, Wide("Haus"), c, 1, nullptr, 0)), "") << code;
  }
  EXPECT_TRUE(fake_->requests.empty());
  // The form lists start from the inflector, which has its own counter, so the request log alone
  // wouldn't prove that they were left unbuilt.
  EXPECT_EQ(fake_->inflectorRequests, 0);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(WordClassOperationsTest, BadSessionGetsTheEmptyAnswers) {
  // One valid session stays open so that its status can be read at the end: calls with a bad
  // number must not leave an error on it.
  const int32_t session = OpenCounting();
  // A class other than 0 makes the expected 0 below distinguishable from an answer fetched from
  // this analyser.
  fake_->endingClass = 7;
  for (const int32_t bad : {-1, 1, 99}) {
    EXPECT_EQ(Text(engine_->GetPartOfSpeechName(bad, kNoun).GetFirst()), "") << bad;
    EXPECT_EQ(engine_->GetAttributeCount(bad, kNoun), 0) << bad;
    EXPECT_EQ(engine_->GetAttributeInfo(bad, kNoun, 0).flag, 0) << bad;
    EXPECT_FALSE(engine_->IsCapitalisedPartOfSpeech(bad, kNoun)) << bad;
    EXPECT_EQ(engine_->GetInflectionPatternCount(bad, Wide("Haus"), kNoun, 3), 0) << bad;
    EXPECT_EQ(Pattern(engine_->GetInflectionPattern(bad, kNoun, Wide("Haus"), 3, 0)), ",255");
    // The class byte 0, not the "no rule" 255: what a bad session answers.
    EXPECT_EQ(engine_->MatchesEndingRule(bad, Wide("Haus"), kNoun, 3), 0) << bad;
    EXPECT_EQ(engine_->GetInflectedFormCount(bad, Wide("Haus"), kNoun, 1, nullptr), 0) << bad;
  }
  EXPECT_TRUE(fake_->requests.empty());
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// The three checks vary one condition at a time: a German source with a noun is true, changing the
// class to verb makes it false, and so does moving German to the target side.
TEST_F(WordClassOperationsTest, OnlyGermanSourceNounsAreCapitalised) {
  StartPairs();
  const int32_t germanSource = OpenIn(kGerman, kEnglish);
  const int32_t germanTarget = OpenIn(kEnglish, kGerman);
  EXPECT_TRUE(engine_->IsCapitalisedPartOfSpeech(germanSource, kNoun));
  EXPECT_FALSE(engine_->IsCapitalisedPartOfSpeech(germanSource, kVerb));
  EXPECT_FALSE(engine_->IsCapitalisedPartOfSpeech(germanTarget, kNoun));
}

// ---- Attributes ----------------------------------------------------------------------

TEST_F(WordClassOperationsTest, AttributesFollowThePairAndTheUiLanguage) {
  StartPairs();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  const int32_t count = engine_->GetAttributeCount(session, kNoun);
  // At least two attributes are required, so the loop below checks more than the first entry.
  ASSERT_GT(count, 1);
  EXPECT_EQ(Text(engine_->GetAttributeInfo(session, kNoun, 0).displayName), "Animate");
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_NE(Text(engine_->GetAttributeInfo(session, kNoun, i).displayName), "") << i;
  }
  // count and -1 are the indexes just outside the valid range 0 to count - 1; both must give a
  // blank record and not a neighbour's data.
  for (const int32_t outside : {count, -1}) {
    const CApplicableAttribute none = engine_->GetAttributeInfo(session, kNoun, outside);
    EXPECT_EQ(Text(none.displayName), "") << outside;
    EXPECT_EQ(none.flag, 0) << outside;
    EXPECT_EQ(none.secondByte, 0) << outside;
  }

  // The cached English list is not what a German UI gets.
  engine_->SetSessionUiLanguage(session, kGerman);
  EXPECT_EQ(Text(engine_->GetAttributeInfo(session, kNoun, 0).displayName), "Belebt");
  // Switching back shows that the German list did not replace the English one for later calls.
  engine_->SetSessionUiLanguage(session, kEnglish);
  EXPECT_EQ(Text(engine_->GetAttributeInfo(session, kNoun, 0).displayName), "Animate");

  // Nor is the list of another source language: "StressedA" is Spanish.
  const int32_t spanish = OpenIn(kSpanish, kEnglish);
  // Collects the names through the public calls, asking for the count again at each step, so it
  // also exercises repeated reads of the same list.
  const auto names = [&](int32_t s) {
    std::vector<std::string> list;
    for (int32_t i = 0; i < engine_->GetAttributeCount(s, kNoun); ++i) {
      list.push_back(Text(engine_->GetAttributeInfo(s, kNoun, i).displayName));
    }
    return list;
  };
  std::vector<std::string> english = names(session);
  std::vector<std::string> spanishSource = names(spanish);
  EXPECT_EQ(std::count(english.begin(), english.end(), "StressedA"), 0);
  // Exactly 1, not merely present: a list built twice into the same place would show the name
  // twice.
  EXPECT_EQ(std::count(spanishSource.begin(), spanishSource.end(), "StressedA"), 1);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// ---- Inflection patterns -----------------------------------------------------------

TEST_F(WordClassOperationsTest, PatternsOfAWordNameEachMatchingRuleWithItsNumber) {
  StartPairs();
  const int32_t english = OpenIn(kEnglish, kSpanish);
  std::vector<std::string> patterns;
  const int32_t count = engine_->GetInflectionPatternCount(english, Wide("country"), kNoun, 0);
  for (int32_t i = 0; i < count; ++i) {
    patterns.push_back(
        Pattern(engine_->GetInflectionPattern(english, kNoun, Wide("country"), 0, i)));
  }
  // Comparing whole vectors fixes the number of patterns, their order and the number that belongs
  // to each. For "country" all four are offered, not just the "city" pattern that its ending
  // suggests.
  EXPECT_EQ(patterns, (std::vector<std::string>{"cat, cats,1", "box, boxes,2", "city, cities,3",
                                                "sheep, sheep,4"}));
  // The valid indexes end at count - 1, so count itself must give the empty pattern with number
  // 255.
  EXPECT_EQ(Pattern(engine_->GetInflectionPattern(english, kNoun, Wide("country"), 0, count)),
            ",255");

  const int32_t german = OpenIn(kGerman, kEnglish);
  const int32_t neuter = engine_->GetInflectionPatternCount(german, Wide("Haus"), kNoun, 3);
  bool found = false;
  for (int32_t i = 0; i < neuter; ++i) {
    // Other patterns may match as well, so the loop looks for this one anywhere, and |= keeps an
    // earlier hit when later patterns differ. The umlaut is the single byte E4; the escape ends
    // there because the following "u" is not a hexadecimal digit.
    found |= Pattern(engine_->GetInflectionPattern(german, kNoun, Wide("Haus"), 3, i)) ==
             "Haus, H\xE4user,42";
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(engine_->TakeSessionStatus(english), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(german), 0);
}

TEST_F(WordClassOperationsTest, PatternListIsBuiltOncePerKey) {
  const int32_t session = OpenCounting();
  // Two rules match, so the list has two entries, in this order: index 0 names rule 3 and index 1
  // names rule 5.
  fake_->matchingRules = {3, 5};
  ASSERT_EQ(engine_->GetInflectionPatternCount(session, Wide("Haus"), kNoun, 3), 2);
  EXPECT_EQ(Pattern(engine_->GetInflectionPattern(session, kNoun, Wide("Haus"), 3, 0)),
            "rule3/1,3");
  EXPECT_EQ(Pattern(engine_->GetInflectionPattern(session, kNoun, Wide("Haus"), 3, 1)),
            "rule5/1,5");
  EXPECT_EQ(Pattern(engine_->GetInflectionPattern(session, kNoun, Wide("Haus"), 3, 2)), ",255");
  EXPECT_EQ(Pattern(engine_->GetInflectionPattern(session, kNoun, Wide("Haus"), 3, -1)), ",255");
  // One count and four pattern reads, two of them out of range, have used the same key, and
  // together they cost a single request.
  EXPECT_EQ(MorphologyRequests(), 1);
  // The argument 3 reaches the analyser as a mask with one bit, 0x400 << 3 = 0x2000; the argument
  // 2 gives 0x400 << 2 = 0x1000 below.
  EXPECT_EQ(fake_->ruleAttributes.GetMask(), 0x2000u);

  // Every part of the key makes a list of its own.
  (void)engine_->GetInflectionPatternCount(session, Wide("Haus"), kNoun, 2);
  EXPECT_EQ(fake_->ruleAttributes.GetMask(), 0x1000u);
  (void)engine_->GetInflectionPatternCount(session, Wide("Maus"), kNoun, 3);
  (void)engine_->GetInflectionPatternCount(session, Wide("Haus"), kVerb, 3);
  engine_->SetSessionUiLanguage(session, kGerman);
  (void)engine_->GetInflectionPatternCount(session, Wide("Haus"), kNoun, 3);
  // The first list plus four more: one each for another attribute argument, word, part of speech
  // and UI language.
  EXPECT_EQ(MorphologyRequests(), 5);
  engine_->SetSessionUiLanguage(session, kEnglish);
  (void)engine_->GetInflectionPatternCount(session, Wide("Haus"), kNoun, 3);
  // Back on the first key the count stays at 5, so that list was still held after four others had
  // been built.
  EXPECT_EQ(MorphologyRequests(), 5);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// ---- Ending rules ----------------------------------------------------------------------

TEST_F(WordClassOperationsTest, EndingRuleAnswersTheClassByteOfTheMatchingRule) {
  StartPairs();
  const int32_t english = OpenIn(kEnglish, kSpanish);
  // The answer 3 is also the number of the "city, cities" pattern among those offered for this
  // word.
  EXPECT_EQ(engine_->MatchesEndingRule(english, Wide("country"), kNoun, 0), 3);
  EXPECT_EQ(engine_->MatchesEndingRule(english, Wide("house"), kNoun, 0), 255);
  const int32_t german = OpenIn(kGerman, kEnglish);
  // For German the class byte and the pattern number differ: "Haus" answers 1 here, although its
  // "Haus, Häuser" pattern carries 42. One must not be used in place of the other.
  EXPECT_EQ(engine_->MatchesEndingRule(german, Wide("Haus"), kNoun, 3), 1);
  EXPECT_EQ(engine_->TakeSessionStatus(english), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(german), 0);
}

TEST_F(WordClassOperationsTest, EndingRuleClassPassesThroughUnchangedAndUncached) {
  const int32_t session = OpenCounting();
  // 0 and 255 are included because the engine also gives them itself, for a bad session and for no
  // rule; coming from the analyser they must pass through like 7.
  for (const uint8_t answer : {uint8_t{0}, uint8_t{7}, uint8_t{255}}) {
    fake_->endingClass = answer;
    EXPECT_EQ(engine_->MatchesEndingRule(session, Wide("Haus"), kNoun, 2), answer);
  }
  // Three calls with the same arguments made three requests. A cached answer would have kept
  // returning the first value after endingClass changed.
  EXPECT_EQ(fake_->requests.size(), 3u);
  EXPECT_EQ(fake_->requests.back(), "MatchEndingRuleTable Haus 1");
  EXPECT_EQ(fake_->endingAttributes.GetMask(), 0x1000u);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// ---- Inflected forms -------------------------------------------------------------------

TEST_F(WordClassOperationsTest, FormsOfAWordComeFromItsClass) {
  StartPairs();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  // The class found by the ending rule is the input for the form queries, so this order of calls
  // is needed: for "country" it is 3.
  const uint8_t cityClass = engine_->MatchesEndingRule(session, Wide("country"), kNoun, 0);
  const int32_t count =
      engine_->GetInflectedFormCount(session, Wide("country"), kNoun, cityClass, nullptr);
  std::vector<std::string> forms;
  // Runs one step past the last form on purpose, so four forms give five entries, and the final
  // empty string shows how an index out of range is answered.
  for (int32_t i = 0; i <= count; ++i) {
    forms.push_back(
        W(engine_->GetInflectedForm(session, Wide("country"), kNoun, cityClass, nullptr, i)));
  }
  EXPECT_EQ(forms,
            (std::vector<std::string>{"country", "countries", "country's", "countries'", ""}));
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(WordClassOperationsTest, FormListIsBuiltOncePerKeyWithTheSpecificationInIt) {
  const int32_t session = OpenCounting();
  // Two specifications that differ in content, so they must lead to separate lists.
  const CFeatureSpecSet plural(CRefString("+Plural"));
  const CFeatureSpecSet none;
  (void)engine_->GetInflectedFormCount(session, Wide("Haus"), kNoun, 1, &plural);
  (void)engine_->GetInflectedForm(session, Wide("Haus"), kNoun, 1, &plural, 0);
  // Asking for the count and then for a form uses one list, so the inflector was fetched once.
  EXPECT_EQ(fake_->inflectorRequests, 1);
  // No specification is the empty one.
  (void)engine_->GetInflectedFormCount(session, Wide("Haus"), kNoun, 1, nullptr);
  (void)engine_->GetInflectedFormCount(session, Wide("Haus"), kNoun, 1, &none);
  // The null pointer and the empty set together add one build, from 1 to 2, so they must produce
  // the same key.
  EXPECT_EQ(fake_->inflectorRequests, 2);
  (void)engine_->GetInflectedFormCount(session, Wide("Haus"), kNoun, 2, nullptr);
  // Changing just the class from 1 to 2 adds the third build, so the class is part of the key too.
  EXPECT_EQ(fake_->inflectorRequests, 3);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// ---- Without an analyser ------------------------------------------------------------------

TEST_F(WordClassOperationsTest, AnalyserQueriesOfADirectionWithoutAnalyserAnswerAsABadDirection) {
  const int32_t session = OpenWith(nullptr, nullptr);
  EXPECT_EQ(engine_->GetInflectionPatternCount(session, Wide("a"), kNoun, 3), 0);
  // The status is taken after every call, which clears it, so each 12 is proof that the call just
  // before it set the status itself.
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
  EXPECT_EQ(Pattern(engine_->GetInflectionPattern(session, kNoun, Wide("a"), 3, 0)), ",255");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
  // Here the answer is 255, whereas a bad session number gets 0 from the same query; callers can
  // tell the two apart.
  EXPECT_EQ(engine_->MatchesEndingRule(session, Wide("a"), kNoun, 3), 255);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
  EXPECT_EQ(engine_->GetInflectedFormCount(session, Wide("a"), kNoun, 1, nullptr), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
  EXPECT_EQ(W(engine_->GetInflectedForm(session, Wide("a"), kNoun, 1, nullptr, 0)), "");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
  // The queries that only name things need no analyser.
  (void)engine_->GetAttributeCount(session, kNoun);
  EXPECT_FALSE(engine_->IsCapitalisedPartOfSpeech(session, kNoun));
  // The earlier 12 has already been taken, so 0 here shows that neither naming query set a status.
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

}  // namespace word_class_operations_test
