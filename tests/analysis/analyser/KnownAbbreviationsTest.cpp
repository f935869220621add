// The known abbreviations of a direction's source side: the abbreviation
// set decides which words the analyser is asked about at all (compared
// folded and upper-cased on both sides), the analyser's reading decides
// whether they are known, and a failure is kept for the caller to take.
#include "analysis/analyser/KnownAbbreviations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/rules/RuleLanguageNumbers.h"
#include "base/containers/WordSet.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/ObjectPath.h"
#include "support/InertWordAnalyser.h"
#include "support/RefStringText.h"

namespace known_abbreviations_test {

// A German analyser that reads the tokens it lists as words and gives any
// other token the reading of a word no dictionary knows. It notes each
// token it is asked about with the status it found, and sets `failWith`
// while it reads.
class CListedAnalyser final : public CInertWordAnalyser {
 public:
  explicit CListedAnalyser(std::set<std::string> read)
      : CInertWordAnalyser(kLanguageGerman, kLanguageEnglish, nullptr), read_(std::move(read)) {}

  CTransWordArray AnalyseToken(const CRefString& token, uint8_t, CAttributeRecordListRef*) override {
    asked.push_back(Text(token) + "@" + std::to_string(GetStatus()));
    if (failWith != 0) SetStatus(failWith);
    CTransWord word;
    word.SetSinglePair(token, kPosNoun, 0, token, GetLanguage(), GetOtherLanguage());
    if (read_.count(Text(token)) == 0) {
      word.SetSlotValue(CObjectPath(), kSlotUnknownWord, CTaggedValue(1008));
    }
    CTransWordArray words;
    EXPECT_TRUE(words.Add(word));
    return words;
  }

  std::vector<std::string> asked;
  int32_t failWith = 0;

 private:
  std::set<std::string> read_;
};

class KnownAbbreviationsTest : public ::testing::Test {
 protected:
  KnownAbbreviationsTest() { set_.AddList("usw.|z.B.|\xFC.a."); }

  CWordSet set_{kLanguageGerman};
};

TEST_F(KnownAbbreviationsTest, AWordIsKnownWhenTheSetHoldsItAndTheAnalyserReadsIt) {
  CListedAnalyser analyser({"usw.", "USW.", "UE.A."});
  CKnownAbbreviations known(set_, &analyser);
  const struct {
    const char* word;
    bool known;
    bool asked;
  } cases[] = {
      {"usw.", true, true},
      // Folded and upper-cased on both sides: umlauts become two letters.
      {"USW.", true, true},
      {"UE.A.", true, true},
      // In the set, but the analysis finds it in no dictionary.
      {"z.B.", false, true},
      // Not in the set: the analyser is not asked.
      {"Haus.", false, false},
      {"etc.", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    analyser.asked.clear();
    EXPECT_EQ(known.IsKnownWord(c.word), c.known);
    EXPECT_EQ(analyser.asked.size(), c.asked ? 1u : 0u);
    EXPECT_FALSE(known.TakeFailure());
  }
}

TEST_F(KnownAbbreviationsTest, WithoutAnAnalyserNothingIsKnownAndEveryQuestionFails) {
  CKnownAbbreviations known(set_, nullptr);
  for (const char* word : {"usw.", "Haus."}) {
    EXPECT_FALSE(known.IsKnownWord(word)) << word;
    EXPECT_TRUE(known.TakeFailure()) << word;
    EXPECT_FALSE(known.TakeFailure()) << "taking the failure clears it";
  }
}

// The analyser reads each word from a cleared status, and a status it
// sets while reading becomes the caller's failure and is cleared in it.
TEST_F(KnownAbbreviationsTest, TheAnalysersStatusIsClearedBeforeAndTakenAfterAReading) {
  CListedAnalyser analyser({"usw."});
  CKnownAbbreviations known(set_, &analyser);
  analyser.SetStatus(29);
  EXPECT_FALSE(known.IsKnownWord("Haus."));
  EXPECT_EQ(analyser.GetStatus(), 29) << "a word outside the set reaches no analysis";
  EXPECT_FALSE(known.TakeFailure());

  analyser.failWith = 3000;
  EXPECT_TRUE(known.IsKnownWord("usw."));
  EXPECT_EQ(analyser.asked, (std::vector<std::string>{"usw.@0"}));
  EXPECT_EQ(analyser.GetStatus(), 0);
  EXPECT_TRUE(known.TakeFailure());
}

}  // namespace known_abbreviations_test
