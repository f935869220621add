// The chain's key filters answer most missed look-ups without asking a
// member. Whatever they answer must be what the members answer themselves,
// whatever the key's case or accents, and they must stop answering alone
// the moment a member changes while the chain is in use: a user dictionary
// written, edited or emptied, a member switched on or off, the order
// changed, a member that has failed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DictionaryFixtures.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/OverlayTable.h"
#include "support/ChildOutcome.h"

namespace chain_key_filters_test {

using namespace dict_fixtures;

using Strings = std::vector<std::string>;

// Windows-1252: a umlaut, sharp s, e acute, U umlaut, O umlaut.
const std::vector<SHeadword> kGeneral = {
    {"Haus", kPosNoun, "house"},       {"H\xe4user", kPosNoun, "houses"},
    {"Stra\xdf" "e", kPosNoun, "street"}, {"Caf\xe9", kPosNoun, "cafe"},
    {"\xdc" "ber", kPosPreposition, "over"}, {"usw.", kPosAdverb, "etc."},
    {"Zug", kPosNoun, "train"},
};
const std::vector<SHeadword> kTechnical = {
    {"H\xe4user", kPosNoun, "housings"}, {"Kolben", kPosNoun, "piston"},
    {"\xd6l", kPosNoun, "oil"},          {"Zug", kPosNoun, "pull"},
};
// Headwords the user writes, in no flat dictionary.
const std::vector<SHeadword> kUserWords = {
    {"Fenster", kPosNoun, "window"}, {"M\xf6hre", kPosNoun, "carrot"}};

// A direction's chain as the engine has it: the main dictionary under a
// user dictionary not yet written (member 0), a second flat dictionary of
// the same language (member 1). Both flat files have made their filters.
class ChainKeyFiltersTest : public CDictionaryTest {
 protected:
  void SetUp() override {
    CDictionaryTest::SetUp();
    WriteFlatDictionary(Name("GEGEN.IDD"), kGeneral, "usw.");
    WriteFlatDictionary(Name("GETECH.IDD"), kTechnical);
    auto user = Keyed("GEUSER", kCtreeDictOpenOrLater);
    ASSERT_EQ(user->TakeStatus(), 0);
    std::unique_ptr<CDictionaryTable> overlay =
        std::make_unique<COwningOverlayTable>(Open("GEGEN"), std::move(user));
    ASSERT_TRUE(chain_.AddMember(overlay, Name("GEGEN"), 0));
    std::unique_ptr<CDictionaryTable> technical = Open("GETECH");
    ASSERT_TRUE(chain_.AddMember(technical, Name("GETECH"), 1));
  }

  std::unique_ptr<CDict700Table> Open(const char* name) {
    auto table = std::make_unique<CDict700Table>(kLanguageGerman, kLanguageEnglish, Name(name));
    EXPECT_EQ(table->TakeStatus(), 0) << name;
    // A file this small makes its key filter at its first search.
    EXPECT_FALSE(table->ContainsKey("A"));
    return table;
  }

  void Order(const std::vector<std::pair<int32_t, uint8_t>>& pairs) {
    CDictionaryOrder order;
    for (const auto& [index, active] : pairs) order.Append(index, active);
    ASSERT_TRUE(chain_.SetMemberOrder(order));
  }

  // The chain's readings of the key.
  Strings Found(const char* key) {
    CAnalysedWordHandle entry;
    const bool found = chain_.FindEntry(key, entry);
    EXPECT_EQ(found, entry.GetReadingCount() != 0) << key;
    return ReadingsOf(entry);
  }

  // Every spelling of every headword, and of the user's words, looked up
  // through the chain and through the named members themselves, merged in
  // that order. Answers how many look-ups the filters answered alone.
  uint32_t ExpectChainAnswersAsMembers(const std::vector<int32_t>& members) {
    const uint32_t before = chain_.GetFilteredMisses();
    for (const std::string& query : QueriesOf({kGeneral, kTechnical, kUserWords})) {
      const CRefString key = query.c_str();
      Strings expected;
      for (int32_t index : members) {
        CEntryWordHandle own = NewEntryWord(kLanguageGerman, kLanguageEnglish);
        if (!chain_.GetMember(index)->FindEntry(key, own)) continue;
        for (const std::string& reading : ReadingsOf(own)) expected.push_back(reading);
      }
      // A word that keeps its analysis text: a miss names the key too.
      CAnalysedWordHandle merged;
      EXPECT_EQ(chain_.FindEntry(key, merged), !expected.empty()) << query;
      EXPECT_EQ(ReadingsOf(merged), expected) << query;
      EXPECT_EQ(Text(merged.GetAnalysisText()), query);
    }
    EXPECT_EQ(chain_.TakeStatus(), 0);
    return chain_.GetFilteredMisses() - before;
  }

  CDictionaryChain chain_{kLanguageGerman, kLanguageEnglish};
  CCodedTextArray none_;
};

TEST_F(ChainKeyFiltersTest, AnswersAsItsMembersForEverySpellingOfAKey) {
  EXPECT_GT(ExpectChainAnswersAsMembers({0, 1}), 0u);
  EXPECT_EQ(Found("ZUG"), (Strings{"Zug=train", "Zug=pull"}));
  EXPECT_EQ(Found("HAEUSER"), (Strings{"H\xe4user=houses", "H\xe4user=housings"}));
}

TEST_F(ChainKeyFiltersTest, SeesEveryEditOfTheUserDictionaryAtOnce) {
  EXPECT_GT(ExpectChainAnswersAsMembers({0, 1}), 0u);
  EXPECT_TRUE(Found("FENSTER").empty());
  // The first word written creates the user dictionary.
  ASSERT_EQ(chain_.AddReadings(0, "Fenster", EditorEntry("Fenster", {"window"}), none_), 0);
  EXPECT_EQ(Found("FENSTER"), Strings{"Fenster=window"});
  ASSERT_EQ(chain_.AddReadings(0, "M\xf6hre", EditorEntry("M\xf6hre", {"carrot"}), none_), 0);
  EXPECT_EQ(Found("MOEHRE"), Strings{"M\xf6hre=carrot"});
  ExpectChainAnswersAsMembers({0, 1});

  CDictionaryEntry edited;
  chain_.GetEntryForEdit(edited, 0, "Fenster");
  ASSERT_EQ(chain_.ReplaceReadingsAndRelease(0, "Fenster", EditorEntry("Fenster", {"pane"}), none_,
                                             none_),
            0);
  EXPECT_EQ(Found("FENSTER"), Strings{"Fenster=pane"});
  // A main dictionary's word edited: the user's version hides the main one.
  chain_.GetEntryForEdit(edited, 0, "Zug");
  ASSERT_EQ(
      chain_.ReplaceReadingsAndRelease(0, "Zug", EditorEntry("Zug", {"procession"}), none_, none_),
      0);
  EXPECT_EQ(Found("ZUG"), (Strings{"Zug=procession", "Zug=pull"}));
  ExpectChainAnswersAsMembers({0, 1});

  ASSERT_EQ(chain_.DeleteHeadword(0, "Fenster", none_), 0);
  ASSERT_EQ(chain_.DeleteHeadword(0, "M\xf6hre", none_), 0);
  EXPECT_TRUE(Found("FENSTER").empty());
  ExpectChainAnswersAsMembers({0, 1});
}

TEST_F(ChainKeyFiltersTest, SeesAMemberSwitchedOnOrOffAndEveryOrder) {
  EXPECT_GT(ExpectChainAnswersAsMembers({0, 1}), 0u);
  chain_.GetMember(1)->SetActive(false);
  EXPECT_TRUE(Found("KOLBEN").empty());
  EXPECT_GT(ExpectChainAnswersAsMembers({0}), 0u);
  chain_.GetMember(1)->SetActive(true);
  EXPECT_EQ(Found("KOLBEN"), Strings{"Kolben=piston"});
  ExpectChainAnswersAsMembers({0, 1});

  Order({{1, 1}, {0, 1}});
  EXPECT_EQ(Found("ZUG"), (Strings{"Zug=pull", "Zug=train"}));
  EXPECT_GT(ExpectChainAnswersAsMembers({1, 0}), 0u);
  Order({{0, 0}, {1, 1}});
  EXPECT_TRUE(Found("HAUS").empty());
  EXPECT_GT(ExpectChainAnswersAsMembers({1}), 0u);
  Order({{0, 1}, {1, 0}});
  EXPECT_EQ(Found("HAUS"), Strings{"Haus=house"});
  EXPECT_GT(ExpectChainAnswersAsMembers({0}), 0u);
}

// A look-up fails on a member that has failed, active or not, whether or
// not any member holds the key; once the code is taken, the filters answer
// again.
TEST_F(ChainKeyFiltersTest, FailsOnAMemberThatHasFailedAsAFullLookUpDoes) {
  EXPECT_GT(ExpectChainAnswersAsMembers({0, 1}), 0u);
  for (const bool active : {true, false}) {
    Order({{0, 1}, {1, static_cast<uint8_t>(active ? 1 : 0)}});
    ExpectChainAnswersAsMembers(active ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{0});
    chain_.GetMember(0)->SetStatus(TBL_CORRUPT_FILE);
    EXPECT_TRUE(Found("FENSTERN").empty());
    // The look-up took the member's code.
    EXPECT_EQ(chain_.GetMember(0)->GetStatus(), 0) << active;
    EXPECT_EQ(chain_.TakeStatus(), TBL_CORRUPT_FILE) << active;
    EXPECT_GT(ExpectChainAnswersAsMembers(active ? std::vector<int32_t>{0, 1}
                                                 : std::vector<int32_t>{0}),
              0u);
  }
  // The member that fails is the one switched off.
  Order({{0, 1}, {1, 0}});
  auto* technical = dynamic_cast<CDict700Table*>(chain_.GetMember(1));
  ASSERT_NE(technical, nullptr);
  ExpectChainAnswersAsMembers({0});
  technical->SetStatus(TBL_CORRUPT_FILE);
  EXPECT_TRUE(Found("FENSTERN").empty());
  EXPECT_EQ(technical->GetStatus(), 0);
  EXPECT_EQ(chain_.TakeStatus(), TBL_CORRUPT_FILE);
  EXPECT_GT(ExpectChainAnswersAsMembers({0}), 0u);
}

// A user dictionary that exists answers every key itself: the chain asks
// it for each look-up, and still answers as its members do.
TEST_F(ChainKeyFiltersTest, AsksAUserDictionaryThatIsOpenForEveryKey) {
  ASSERT_EQ(chain_.AddReadings(0, "Fenster", EditorEntry("Fenster", {"window"}), none_), 0);
  EXPECT_EQ(ExpectChainAnswersAsMembers({0, 1}), 0u);
  chain_.GetMember(0)->SetActive(false);
  EXPECT_GT(ExpectChainAnswersAsMembers({1}), 0u);
}

// A user dictionary another process makes after the chain was opened is
// found by the chain's look-ups, though its filters answered for it empty.
TEST_F(ChainKeyFiltersTest, FindsWhatAnotherProcessStoredInAUserDictionaryThatWasNotThere) {
  // The filters have answered for the user dictionary while nobody had
  // written it.
  EXPECT_GT(ExpectChainAnswersAsMembers({0, 1}), 0u);
  const CRefString userName = Name("GEUSER");
  CChildProcess child;
  ASSERT_TRUE(child.Start([userName](const CChildChannel&) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    CCtreeDictTable user(kLanguageGerman, kLanguageEnglish, userName, kCtreeDictOpenOrLater, "",
                         dm);
    return user.AddReadings(0, "Fenster", EditorEntry("Fenster", {"window"}), CCodedTextArray()) ==
                   0
               ? kChildDone
               : kChildStepFailed;
  }));
  ExpectChildEnds(child);
  // The chain looks for the new file between look-ups, a moment apart.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Strings found;
  while (found.empty() && std::chrono::steady_clock::now() < deadline) found = Found("FENSTER");
  EXPECT_EQ(found, (Strings{"Fenster=window"}));
  EXPECT_EQ(chain_.TakeStatus(), 0);
}

// An order may name a member more often than a chain holds members; the
// filters keep room for that many positions only, and such an order is
// asked member by member. A user dictionary not yet written lists no
// filter, so every one of its positions is gone through.
TEST_F(ChainKeyFiltersTest, AsksMemberByMemberAnOrderLongerThanTheMembers) {
  CDictionaryChain chain(kLanguageGerman, kLanguageEnglish);
  std::unique_ptr<CDictionaryTable> user = Keyed("GEMORE", kCtreeDictOpenOrLater);
  ASSERT_EQ(user->TakeStatus(), 0);
  ASSERT_TRUE(chain.AddMember(user, Name("GEMORE"), 0));
  std::unique_ptr<CDictionaryTable> technical = Open("GETECH");
  ASSERT_TRUE(chain.AddMember(technical, Name("GETECH"), 1));
  CDictionaryOrder order;
  for (int32_t p = 0; p < CDictionaryChain::kMaxMembers + 10; ++p) order.Append(0, 1);
  order.Append(1, 1);
  ASSERT_TRUE(chain.SetMemberOrder(order));
  CAnalysedWordHandle entry;
  EXPECT_FALSE(chain.FindEntry("FENSTERN", entry));
  ASSERT_TRUE(chain.FindEntry("ZUG", entry));
  EXPECT_EQ(ReadingsOf(entry), Strings{"Zug=pull"});
  EXPECT_EQ(chain.GetFilteredMisses(), 0u);
  EXPECT_EQ(chain.TakeStatus(), 0);
}

}  // namespace chain_key_filters_test
