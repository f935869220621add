// The engine list and pair sessions over a real engine on a small
// installation: pair numbering, opening pairs, session copies, direction
// reversal and the look-ups the windows make.
#include <gtest/gtest.h>

#include <vector>

#include "base/strings/RefString.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/common/Messages.h"

namespace pair_session_test {

// Gives UTF-8 in a std::string, which the test framework can compare and print.
std::string U(const CWideString& text) { return ToUtf8(CRefString::FromWide(text)); }
CWideString Wide(const char* text) { return CWideString::FromText(text); }

// Each test starts its own engine, so sessions and user dictionaries created in one test do not
// reach the next.
class PairSessionTest : public CWorkbenchEngineTest {
 protected:
  void SetUp() override { Start(); }

  // The engine's open sessions, asked through its operations alone:
  // OpenSession hands out every closed record before it adds one, so the
  // records it hands out below the count were the closed ones. They are
  // closed again.
  int32_t OpenSessions() {
    // The count is read before the first OpenSession, because the loop itself adds a record at its
    // end.
    const int32_t count = Engine().GetSessionCount();
    std::vector<int32_t> closed;
    for (;;) {
      const int32_t session = Engine().OpenSession();
      if (session < 0) break;
      // A number at or above the old count is a fresh record, so no closed one is left. It is
      // closed at once and stays out of the tally. With 5 records of which 2 are closed, the loop
      // collects two numbers below 5, then gets a new one, and the answer is 5 - 2 = 3.
      if (session >= count) {
        Engine().CloseSession(session);
        break;
      }
      closed.push_back(session);
    }
    // Closing waits until the loop is over; a record closed inside it would be handed out again
    // and the loop would not end.
    for (const int32_t session : closed) Engine().CloseSession(session);
    return count - static_cast<int32_t>(closed.size());
  }
};

// The list holds a single engine here, so pair numbers and the engine's direction numbers
// coincide.
TEST_F(PairSessionTest, PairsAreNumberedAcrossTheDirectionsAndNamed) {
  ASSERT_EQ(List().GetPairCount(), Engine().GetDirectionCount());
  for (int32_t pair = 0; pair < List().GetPairCount(); ++pair) {
    EXPECT_EQ(List().GetPairSource(pair), Engine().GetDirectionSource(pair));
    EXPECT_EQ(List().GetPairTarget(pair), Engine().GetDirectionTarget(pair));
    EXPECT_FALSE(U(List().GetPairName(pair)).empty());
  }
  // The first number past the end and -1 are both answered without a failure: -1 for a language,
  // an empty name, and an empty session from OpenPair.
  const int32_t past = List().GetPairCount();
  EXPECT_EQ(List().GetPairSource(past), -1);
  EXPECT_EQ(List().GetPairTarget(-1), -1);
  EXPECT_TRUE(U(List().GetPairName(past)).empty());
  EXPECT_TRUE(List().OpenPair(past).IsEmpty());
}

TEST_F(PairSessionTest, PairsOfOneEngineOpenItOnceWithTheirOwnSessions) {
  CPairSession first = OpenPair("EG");
  CPairSession second = OpenPair("GE");
  ASSERT_FALSE(first.IsEmpty());
  ASSERT_FALSE(second.IsEmpty());
  // Two sessions are open, but the engine behind them counts once.
  EXPECT_EQ(List().GetOpenEngineCount(), 1);
  EXPECT_NE(first.GetSession(), second.GetSession());
  EXPECT_EQ(first.GetSourceLanguage(), kLangEnglish);
  EXPECT_EQ(first.GetTargetLanguage(), kLangGerman);
  EXPECT_EQ(second.GetSourceLanguage(), kLangGerman);
  EXPECT_EQ(first.GetUiLanguage(), kLangEnglish);
}

TEST_F(PairSessionTest, EveryCopyHoldsItsOwnSessionAndClosesIt) {
  // The numbers below are compared with this starting value, so sessions that the fixture may
  // already hold do not matter.
  const int32_t before = OpenSessions();
  {
    CPairSession original = OpenPair("EG");
    CPairSession copy1(original);
    CPairSession copy2(copy1);
    CPairSession copy3;
    copy3 = copy2;
    // Four sessions: the original, the two copy-constructed ones, and copy3, which was empty until
    // the assignment gave it a session of its own.
    EXPECT_EQ(OpenSessions(), before + 4);
    EXPECT_NE(copy1.GetSession(), original.GetSession());
    EXPECT_NE(copy3.GetSession(), copy2.GetSession());
    EXPECT_EQ(copy3.GetTargetLanguage(), kLangGerman);
    // Assigning a session to itself neither closes nor duplicates.
    CPairSession& self = copy3;
    const int32_t number = copy3.GetSession();
    // Going through the reference puts the same object on both sides of the assignment. If the
    // operator closed its own session before copying, the number or the count would change.
    copy3 = self;
    EXPECT_EQ(copy3.GetSession(), number);
    EXPECT_EQ(OpenSessions(), before + 4);
  }
  EXPECT_EQ(OpenSessions(), before);
}

TEST_F(PairSessionTest, AnEmptySessionAnswersNeutralValues) {
  CPairSession empty;
  // The questions go to a copy, so copying has to cope with a missing session too.
  CPairSession copy(empty);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(copy.GetSourceLanguage(), -1);
  EXPECT_FALSE(copy.ReverseDirection());
  EXPECT_FALSE(copy.HasHeadword(0, Wide("house")));
  EXPECT_EQ(copy.LookupEntries(Wide("house")).GetCount(), 0u);
  EXPECT_TRUE(U(copy.GetTitle()).empty());
}

TEST_F(PairSessionTest, TheTitleNamesBothLanguagesInTheUiLanguage) {
  CPairSession session = OpenPair("EG");
  // The second argument is the language in which the name is given. Both names are asked for in
  // English, the interface language of this session.
  const std::string expected = U(Engine().GetLanguageName(kLangEnglish, kLangEnglish)) + " / " +
                               U(Engine().GetLanguageName(kLangGerman, kLangEnglish));
  EXPECT_EQ(U(session.GetTitle()), expected);
}

TEST_F(PairSessionTest, ReversingSwitchesToTheOppositeDirectionWhereOneExists) {
  CPairSession session = OpenPair("EG");
  // The session object is changed in place; its source and target swap from English-German to
  // German-English.
  ASSERT_TRUE(session.ReverseDirection());
  EXPECT_EQ(session.GetSourceLanguage(), kLangGerman);
  EXPECT_EQ(session.GetTargetLanguage(), kLangEnglish);
}

TEST_F(PairSessionTest, SessionsCompareByLanguagesEngineAndDictionaryOrder) {
  CPairSession first = OpenPair("EG");
  CPairSession second = OpenPair("EG");
  CPairSession other = OpenPair("ES");
  // CompareEngine looks at the engine alone, so it holds for EG and ES although their target
  // languages differ.
  EXPECT_TRUE(first.CompareEngine(other));
  EXPECT_TRUE(first.IsSameLanguages(second));
  EXPECT_FALSE(first.IsSameLanguages(other));
  CDictionaryOrder order = Engine().GetDictionaryOrder(second.GetSession());
  ASSERT_GT(order.GetCount(), 0u);
  CDictionaryOrder changed;
  // Copies the order member by member and changes one thing: the first member's active value
  // becomes 0.
  for (uint32_t i = 0; i < order.GetCount(); ++i) {
    ASSERT_TRUE(changed.Append(order.GetAt(i).memberIndex, i == 0 ? 0 : order.GetAt(i).active));
  }
  EXPECT_EQ(Engine().SetDictionaryOrder(second.GetSession(), changed), 0);
  EXPECT_FALSE(first.IsSameDictionaryOrder(second));
  // IsSameLanguages also takes the dictionary order into account: it was true for these two
  // sessions before the order of the second one changed.
  EXPECT_FALSE(first.IsSameLanguages(second));
}

TEST_F(PairSessionTest, LookupEntriesGivesTheEntryThenTheWordsReadings) {
  CPairSession session = OpenPair("EG");
  const CTransWordArray entries = session.FindEntries(Wide("house"));
  ASSERT_GT(entries.GetCount(), 0u);
  const CTransWordArray shown = session.LookupEntries(Wide("house"));
  const CTransWordArray readings = Engine().AnalyseWord(session.GetSession(), Wide("house"));
  // One element stands for the entry itself and is followed by one for each reading from
  // AnalyseWord, so a word with 2 readings gives 3.
  EXPECT_EQ(shown.GetCount(), 1 + readings.GetCount());
  // For an unknown word the list is completely empty.
  EXPECT_EQ(session.LookupEntries(Wide("qqqzzx")).GetCount(), 0u);
}

TEST_F(PairSessionTest, TheDictionaryNameIsTheFirstTextOfItsItem) {
  CPairSession session = OpenPair("EG");
  ASSERT_GT(session.GetDictionaryCount(), 0);
  EXPECT_EQ(ToUtf8(session.GetDictionaryName(0)),
            ToUtf8(Engine().GetDictionaryInfo(session.GetSession(), 0).GetName()));
}

TEST_F(PairSessionTest, TheInstallationsTablesAreTitledByWhatTheyAreAndTheUsersByTheirNames) {
  CPairSession session = OpenPair("EG");
  ASSERT_EQ(session.CreateUserDictionary(Wide("Mine"), false, Wide("my words")), 0);
  ASSERT_EQ(session.CreateUserDictionary(Wide("GEN2"), false, Wide("")), 0);
  // Two dictionaries belong to the installation and two were just created. "GEN2" has to appear
  // under its own name, like "Mine", and not under one of the general titles.
  ASSERT_EQ(session.GetDictionaryCount(), 4);
  const std::string main = ToUtf8(GetResString(kStrMainDictionary));
  const std::string user = ToUtf8(GetResString(kStrUserDictionary));
  ASSERT_FALSE(main.empty());
  ASSERT_FALSE(user.empty());
  const std::string expected[] = {main, user, "Mine", "GEN2"};
  for (int32_t item = 0; item < 4; ++item) {
    EXPECT_EQ(ToUtf8(session.GetDictionaryTitle(item)), expected[item]) << item;
  }
}

TEST_F(PairSessionTest, AccentClassesAndSeparablePrefixes) {
  CPairSession session = OpenPair("GE");
  CRefString source;
  CRefString target;
  session.GetAccentClasses(source, target);
  EXPECT_GT(source.GetLength(), 0);
  // The result is the prefix itself, not a yes or no: "an" for "anfangen", and an empty text where
  // nothing can be split off.
  EXPECT_EQ(ToUtf8(session.IsSeparablePrefix(FromUtf8("anfangen"))), "an");
  EXPECT_EQ(ToUtf8(session.IsSeparablePrefix(FromUtf8("gehen"))), "");
}

TEST_F(PairSessionTest, DictionaryItemsMapToTheMembersTheEditorStoresIn) {
  CPairSession session = OpenPair("EG");
  ASSERT_EQ(session.CreateUserDictionary(Wide("Mine"), false, Wide("my words")), 0);
  ASSERT_EQ(session.GetDictionaryCount(), 3);
  EXPECT_EQ(ToUtf8(session.GetDictionaryName(1)), "USER");
  // Item and member numbers differ. Items 0 and 1 both map to member 0 and are told apart by being
  // writable or not; the new dictionary, item 2, maps to member 1.
  const int32_t expectedMembers[] = {0, 0, 1};
  const bool expectedWritable[] = {false, true, true};
  for (int32_t item = 0; item < 3; ++item) {
    EXPECT_EQ(session.GetDictionaryMember(item), expectedMembers[item]) << item;
    EXPECT_EQ(session.IsDictionaryWritable(item), expectedWritable[item]) << item;
  }
  // An item outside 0 to 2 has no member and gives -1.
  EXPECT_EQ(session.GetDictionaryMember(3), -1);
  EXPECT_EQ(session.GetDictionaryMember(-1), -1);
}

}  // namespace pair_session_test
