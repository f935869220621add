// The dictionary chain over a user overlay (user + flat main) and found
// dictionaries: member order, merged lookups and neighbour walks, merged
// abbreviations, and requests by member index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictionaryFixtures.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/OverlayTable.h"

namespace dictionary_chain_test {

using namespace dict_fixtures;

using Strings = std::vector<std::string>;

// Gives each test a chain of three members with overlapping keys: Haus is in the main, user and
// GETECH dictionaries, Bank in the main one and GEBIO. Within member 0 the user's Haus=home hides
// the main Haus=house. The order of the Add calls fixes the indexes 0, 1 and 2 that the tests use.
class DictionaryChainTest : public CDictionaryTest {
 protected:
  void SetUp() override {
    CDictionaryTest::SetUp();
    // Member 0: the user overlay over the main dictionary.
    WriteFlatDictionary(Name("GEGEN.IDD"),
                        {{"Bank", kPosNoun, "bench"},
                         {"Haus", kPosNoun, "house"},
                         {"Zug", kPosNoun, "train"},
                         {"usw.", kPosAdverb, "etc."}},
                        "usw.");
    auto main = std::make_unique<CDict700Table>(kLanguageGerman, kLanguageEnglish, Name("GEGEN"));
    ASSERT_EQ(main->TakeStatus(), 0);
    auto user = Keyed("GEUSER", kCtreeDictOpenOrLater);
    ASSERT_EQ(user->TakeStatus(), 0);
    ASSERT_EQ(user->AddReadings(0, "Haus", EditorEntry("Haus", {"home"}), none_), 0);
    ASSERT_EQ(user->AddReadings(0, "Dach", EditorEntry("Dach", {"roof"}), none_), 0);
    Add(std::make_unique<COwningOverlayTable>(std::move(main), std::move(user)), "GEGEN", 0);
    // Members 1 and 2: found dictionaries, overlapping and disjoint keys.
    auto found =
        KeyedWith("GETECH", {{"Haus", kPosNoun, "housing"}, {"Kolben", kPosNoun, "piston"}});
    ASSERT_EQ(found->AddReadings(0, "z.B.", EditorEntry("z.B.", {"e.g."}), none_), 0);
    Add(std::move(found), "GETECH", 1);
    Add(KeyedWith("GEBIO", {{"Zelle", kPosNoun, "cell"}, {"Bank", kPosNoun, "seed bank"}}), "GEBIO",
        1);
  }
  void TearDown() override {
    // The members hold files open through dm_, so they must close before the base class tears
    // down.
    chain_.reset();
    CDictionaryTest::TearDown();
  }

  template <typename T>
  void Add(std::unique_ptr<T> table, const char* name, int32_t mode) {
    // AddMember takes the pointer by reference, so a table of a derived type first needs a
    // variable of the base pointer type.
    std::unique_ptr<CDictionaryTable> member(std::move(table));
    ASSERT_TRUE(chain_->AddMember(member, Name(name), mode));
  }
  void Order(const std::vector<std::pair<int32_t, uint8_t>>& pairs) {
    CDictionaryOrder order;
    for (const auto& [index, active] : pairs) order.Append(index, active);
    ASSERT_TRUE(chain_->SetMemberOrder(order));
  }
  // "text=translation@member" of the merged entry.
  Strings Found(const char* key) {
    CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
    // A key that no active member holds leaves the new entry without readings, so the list comes
    // back empty.
    chain_->FindEntry(key, entry);
    Strings texts = ReadingsOf(entry);
    for (uint8_t i = 0; i < entry.GetReadingCount(); ++i) {
      texts[i] += "@" + std::to_string(entry.GetReading(i).GetIndex());
    }
    return texts;
  }
  Strings WalkForward() {
    Strings walked;
    // Each answer becomes the next question, so the walk ends only because the chain moves
    // strictly past the text it is given.
    for (CRefString text = chain_->GetNextHeadword(""); !text.IsEmpty();
         text = chain_->GetNextHeadword(text)) {
      walked.push_back(Text(text));
    }
    return walked;
  }

  std::unique_ptr<CDictionaryChain> chain_ =
      std::make_unique<CDictionaryChain>(kLanguageGerman, kLanguageEnglish);
  const CCodedTextArray none_{};
};

TEST_F(DictionaryChainTest, FindEntryMergesTheActiveMembersInOrderMarkingEachReading) {
  EXPECT_EQ(Found("HAUS"), (Strings{"Haus=home@0", "Haus=housing@1"}));
  // GEBIO is switched off here, so BANK lacks its seed bank until the next order brings it back.
  Order({{1, 1}, {0, 1}, {2, 0}});
  EXPECT_EQ(Found("HAUS"), (Strings{"Haus=housing@1", "Haus=home@0"}));
  EXPECT_EQ(Found("BANK"), (Strings{"Bank=bench@0"}));
  Order({{2, 1}, {0, 1}});
  EXPECT_EQ(Found("BANK"), (Strings{"Bank=seed bank@2", "Bank=bench@0"}));
  Order({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(Found("HAUS"), Strings{});
  EXPECT_EQ(Text(chain_->GetNextHeadword("")), "");
}

// A user dictionary not yet written and the main dictionary's key filter
// tell most keys absent before any entry is made: the keys each member
// holds must still be found, in member order, whatever was asked before.
TEST_F(DictionaryChainTest, KeysToldAbsentByMembersDoNotHideTheKeysOthersHold) {
  // The new chain puts GEGEN under the unwritten GENEW, so HAUS now gives the main reading house.
  // KOLBEN and DACH were held only by GETECH and GEUSER, which this chain lacks, and must come
  // back empty.
  chain_ = std::make_unique<CDictionaryChain>(kLanguageGerman, kLanguageEnglish);
  auto main = std::make_unique<CDict700Table>(kLanguageGerman, kLanguageEnglish, Name("GEGEN"));
  ASSERT_EQ(main->TakeStatus(), 0);
  auto user = Keyed("GENEW", kCtreeDictOpenOrLater);
  ASSERT_EQ(user->TakeStatus(), 0);
  Add(std::make_unique<COwningOverlayTable>(std::move(main), std::move(user)), "GEGEN", 0);
  Add(KeyedWith("GEMED", {{"Zelle", kPosNoun, "cell"}, {"Bank", kPosNoun, "seed bank"}}), "GEMED",
      1);
  const struct {
    const char* key;
    Strings found;
  } cases[] = {
      {"HAUS", {"Haus=house@0"}},
      {"KOLBEN", {}},
      {"ZELLE", {"Zelle=cell@1"}},
      {"BANK", {"Bank=bench@0", "Bank=seed bank@1"}},
      {"DACH", {}},
      {"ZUG", {"Zug=train@0"}},
      {"USW.", {"usw.=etc.@0"}},
      {"HAUSE", {}},
  };
  // Twice over: the second round meets the main dictionary's filter.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) EXPECT_EQ(Found(c.key), c.found) << c.key << " " << round;
  }
  EXPECT_EQ(chain_->TakeStatus(), 0);
}

TEST_F(DictionaryChainTest, HeadwordWalksMergeOverlayMainAndFoundDictionaries) {
  // Headwords follow their keys, whatever the letter case: z.B. precedes Zelle because the full
  // stop sorts before E. Haus and Bank are held by more than one dictionary but are walked once.
  const Strings all = {"Bank", "Dach", "Haus", "Kolben", "usw.", "z.B.", "Zelle", "Zug"};
  EXPECT_EQ(WalkForward(), all);
  Strings back;
  for (CRefString text = chain_->GetPreviousHeadword("zzz"); !text.IsEmpty();
       text = chain_->GetPreviousHeadword(text)) {
    back.insert(back.begin(), Text(text));
  }
  EXPECT_EQ(back, all);
  // The list departs from the present order at its second place, so the unlisted member 1 drops
  // out and takes Kolben and z.B. with it. A list that agrees but stops early drops nobody, as the
  // next test shows.
  Order({{0, 1}, {2, 1}});
  EXPECT_EQ(WalkForward(), (Strings{"Bank", "Dach", "Haus", "usw.", "Zelle", "Zug"}));
}

// The count staying at 1 shows that the equal list, the shorter one and the refused one all left
// the chain alone. Index 3 is refused because the members end at 2.
TEST_F(DictionaryChainTest, AnUnchangedOrderRebuildsNothing) {
  Order({{0, 1}, {1, 1}, {2, 1}});
  EXPECT_EQ(chain_->GetOrderChanges(), 1u);
  Order({{0, 1}, {1, 1}, {2, 1}});
  Order({{0, 1}, {1, 1}});  // a shorter list that agrees keeps the order
  EXPECT_EQ(chain_->GetOrderChanges(), 1u);
  EXPECT_EQ(chain_->GetOrder().GetCount(), 3u);
  CDictionaryOrder bad;
  bad.Append(3, 1);
  EXPECT_FALSE(chain_->SetMemberOrder(bad));
  EXPECT_EQ(chain_->GetOrderChanges(), 1u);
}

// The flat dictionary brings usw. in its own list, while z.B. came from an edit to GETECH. The
// last step edits member 2 without setting a new order, so the merged set has to pick up a
// member's change by itself.
TEST_F(DictionaryChainTest, AbbreviationsAreTheActiveMembersMergedAndFollowEdits) {
  EXPECT_TRUE(chain_->GetAbbreviations().Contains("usw."));
  EXPECT_TRUE(chain_->GetAbbreviations().Contains("Z.B."));
  Order({{0, 1}, {1, 0}, {2, 1}});
  EXPECT_TRUE(chain_->GetAbbreviations().Contains("usw."));
  EXPECT_FALSE(chain_->GetAbbreviations().Contains("Z.B."));
  EXPECT_EQ(chain_->AddReadings(2, "bzw.", EditorEntry("bzw.", {"or"}), none_), 0);
  EXPECT_TRUE(chain_->GetAbbreviations().Contains("BZW."));
}

TEST_F(DictionaryChainTest, RequestsByIndexGoToThatMemberWhateverTheOrder) {
  // With every member inactive a merged lookup finds nothing, so the answers below can only come
  // from addressing a member by index.
  Order({{0, 0}, {1, 0}, {2, 0}});
  CDictionaryEntry entry;
  chain_->GetEntry(entry, 1, "Haus");
  EXPECT_EQ(RecordsOf(entry), (Strings{"Haus=housing"}));
  // There is no member 5: the call answers 0 and stores nothing that can be found, so 0 alone does
  // not prove a write.
  EXPECT_EQ(chain_->AddReadings(5, "Auto", EditorEntry("Auto", {"car"}), none_), 0);
  EXPECT_FALSE(chain_->HasHeadword(5, "Auto"));
  EXPECT_EQ(Text(chain_->FindNextHeadword(1, "Haus")), "Kolben");
  CDictionaryInfoArray list;
  EXPECT_TRUE(chain_->CollectInfo(list));
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(chain_->FindMember(Name("GETECH").GetFileName()), 1);
  EXPECT_EQ(chain_->FindMember("GE"), -1);
}

// Haus is a prefix of length 4 in members 0 and 1 alike, so position alone decides: first home,
// then housing once member 1 leads.
TEST_F(DictionaryChainTest, TheLongestPrefixTiesGoToTheEarliestPosition) {
  CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
  uint8_t length = 0;
  ASSERT_TRUE(chain_->FindLongestPrefix("HAUSTIER", length, entry));
  EXPECT_EQ(length, 4);
  EXPECT_EQ(ReadingsOf(entry), (Strings{"Haus=home"}));
  Order({{1, 1}, {0, 1}});
  ASSERT_TRUE(chain_->FindLongestPrefix("HAUSTIER", length, entry));
  EXPECT_EQ(ReadingsOf(entry), (Strings{"Haus=housing"}));
}

// The chain asks each member once and keeps the earliest of the longest
// answers: that member's own answer, handed to a word of any kind.
TEST_F(DictionaryChainTest, TheLongestPrefixIsTheEarliestLongestMembersOwnAnswer) {
  // A later member with a longer prefix than the overlay's.
  Add(KeyedWith("GEBAU", {{"Haustuer", kPosNoun, "front door"}, {"Bankett", kPosNoun, "banquet"},
                          {"Zu", kPosAdverb, "too"}}),
      "GEBAU", 1);
  // The expected answer is worked out member by member. In the first order HAUSTUERGRIFF gets
  // length 4 from member 0, an equal length from member 1 that is passed over, and length 8 from
  // Haustuer in member 3, which wins. QUARK and H match nothing, so winner stays -1 and longest 0.
  const char* texts[] = {"HAUSTIER",  "HAUSTUERGRIFF", "BANKETTSAAL", "BANKNOTE", "KOLBENRING",
                         "ZELLENWAND", "ZUGANG",       "ZUR",         "DACHS",    "USW.",
                         "QUARK",     "H"};
  const std::vector<std::vector<std::pair<int32_t, uint8_t>>> orders = {
      {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{3, 1}, {2, 1}, {1, 1}, {0, 1}},
      {{1, 1}, {0, 1}, {3, 0}, {2, 1}}, {{2, 1}, {3, 1}, {0, 0}, {1, 1}}};
  int longerLater = 0;
  for (const auto& order : orders) {
    Order(order);
    for (const char* text : texts) {
      // Each active member on its own, in position order.
      uint8_t longest = 0;
      int32_t winner = -1;
      Strings expected;
      for (const auto& [index, active] : order) {
        if (!active) continue;
        CAnalysedWordHandle own;
        uint8_t length = 0;
        if (!chain_->GetMember(index)->FindLongestPrefix(text, length, own) || length <= longest) {
          continue;
        }
        // Counts how often a later member beats a winner already found. Without such cases the
        // test could not tell the longest answer from the first.
        longerLater += winner >= 0;
        longest = length;
        winner = index;
        expected = ReadingsOf(own);
      }
      for (bool entryWord : {false, true}) {
        CAnalysedWordHandle analysed;
        CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
        CWordHandle& word = entryWord ? static_cast<CWordHandle&>(entry) : analysed;
        // No text here is this long, so a miss that left length untouched would not pass for 0.
        uint8_t length = 99;
        EXPECT_EQ(chain_->FindLongestPrefix(text, length, word), winner >= 0) << text;
        EXPECT_EQ(length, longest) << text;
        EXPECT_EQ(ReadingsOf(word), expected) << text;
        for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
          EXPECT_EQ(word.GetReading(i).GetIndex(), winner) << text;
        }
      }
    }
  }
  // Some answers were a later member's longer prefix, not the first found.
  EXPECT_GT(longerLater, 0);
  EXPECT_EQ(chain_->TakeStatus(), 0);
}

TEST_F(DictionaryChainTest, AFiftyFirstMemberIsRefused) {
  // SetUp has added three members, so counting from 3 fills the chain exactly to its limit. The
  // repeated name GEX is accepted.
  for (int i = 3; i < CDictionaryChain::kMaxMembers; ++i) {
    Add(Keyed("GEX" + std::to_string(i), kCtreeDictOpenOrLater), "GEX", 1);
  }
  std::unique_ptr<CDictionaryTable> extra = Keyed("GEEXTRA", kCtreeDictOpenOrLater);
  EXPECT_FALSE(chain_->AddMember(extra, Name("GEEXTRA"), 1));
  // A refused table stays with the caller.
  EXPECT_NE(extra, nullptr);
  EXPECT_EQ(chain_->GetMemberCount(), CDictionaryChain::kMaxMembers);
}

}  // namespace dictionary_chain_test
