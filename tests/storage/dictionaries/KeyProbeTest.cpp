// The key filters' shared reading of a key: a table that takes the reading
// another table left in the probe must answer as it does on its own, and
// no table may tell a key absent, or miss a key in the look-up after, that
// its full look-up finds, whatever the key's case or accents (the keys
// fold both away, and German and French fold umlauts differently).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DictionaryFixtures.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/KeyProbe.h"
#include "storage/dictionaries/OverlayTable.h"

namespace key_probe_test {

using namespace dict_fixtures;

using Strings = std::vector<std::string>;

// Windows-1252: a umlaut, o umlaut, u umlaut, sharp s, e acute, oe.
const std::vector<SHeadword> kGeneral = {
    {"Haus", kPosNoun, "house"},       {"H\xe4user", kPosNoun, "houses"},
    {"Stra\xdf" "e", kPosNoun, "street"}, {"Caf\xe9", kPosNoun, "cafe"},
    {"\xdc" "ber", kPosPreposition, "over"}, {"usw.", kPosAdverb, "etc."},
    {"L'Abbe", kPosTitle, "the abbot"}, {"Zug", kPosNoun, "train"},
};
const std::vector<SHeadword> kTechnical = {
    {"H\xe4user", kPosNoun, "housings"}, {"Kolben", kPosNoun, "piston"},
    {"\xd6l", kPosNoun, "oil"},          {"Zug", kPosNoun, "pull"},
};
const std::vector<SHeadword> kFrench = {
    {"H\xe4user", kPosNoun, "houses"}, {"Caf\xe9", kPosNoun, "coffee"},
    {"\x9cuvre", kPosNoun, "work"},    {"na\xefve", kPosAdjective, "naive"},
};

class KeyProbeTest : public CDictionaryTest {
 protected:
  void SetUp() override {
    CDictionaryTest::SetUp();
    WriteFlatDictionary(Name("GEGEN.IDD"), kGeneral, "usw.");
    WriteFlatDictionary(Name("GETECH.IDD"), kTechnical);
    WriteFlatDictionary(Name("FRGEN.IDD"), kFrench, "", kLanguageFrench);
    tables_.push_back(Open(kLanguageGerman, "GEGEN"));
    tables_.push_back(Open(kLanguageGerman, "GETECH"));
    tables_.push_back(Open(kLanguageFrench, "FRGEN"));
  }

  std::unique_ptr<CDict700Table> Open(int32_t language, const char* name) {
    auto table = std::make_unique<CDict700Table>(language, kLanguageEnglish, Name(name));
    EXPECT_EQ(table->TakeStatus(), 0) << name;
    // A file this small makes its key filter at its first search.
    EXPECT_FALSE(table->ContainsKey("A"));
    return table;
  }

  std::vector<std::unique_ptr<CDict700Table>> tables_;
};

TEST_F(KeyProbeTest, AReadingLeftByOtherTablesAnswersAsTheTablesOwnReading) {
  const Strings queries = QueriesOf({kGeneral, kTechnical, kFrench});
  // The tables in every order, each reading the probe the one before it
  // left: German after German, French after German and German after French.
  const std::vector<std::vector<size_t>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}};
  std::vector<int> toldAbsent(tables_.size(), 0);
  for (const std::string& query : queries) {
    const CRefString key = query.c_str();
    for (const auto& order : orders) {
      CKeyProbe shared(key);
      for (size_t t : order) {
        CDict700Table& table = *tables_[t];
        CKeyProbe own(key);
        const bool alone = table.MayHoldKey(own);
        const bool after = table.MayHoldKey(shared);
        EXPECT_EQ(after, alone) << query << " table " << t;
        // The full look-up: a key it finds is never told absent.
        EXPECT_TRUE(after || !table.ContainsKey(key)) << query << " table " << t;
        // The look-up that follows takes the same reading: it finds what
        // the table's own look-up finds.
        if (after) {
          CEntryWordHandle probed = NewEntryWord(table.GetFirstLanguage(), kLanguageEnglish);
          CEntryWordHandle plain = NewEntryWord(table.GetFirstLanguage(), kLanguageEnglish);
          EXPECT_EQ(table.FindProbedEntry(shared, probed), table.FindEntry(key, plain))
              << query << " table " << t;
          EXPECT_EQ(ReadingsOf(probed), ReadingsOf(plain)) << query << " table " << t;
        }
        toldAbsent[t] += !alone;
        EXPECT_EQ(table.TakeStatus(), 0);
      }
    }
  }
  // The filters did tell keys absent: the answers above were theirs.
  for (size_t t = 0; t < tables_.size(); ++t) EXPECT_GT(toldAbsent[t], 0) << "table " << t;
}

// A direction's chain as running text meets it: the main dictionary under
// a user dictionary not yet written, then a second flat dictionary of the
// same language. Whatever the chain's filters skip, its entry must be the
// members' own answers merged, in member order.
TEST_F(KeyProbeTest, AChainOfFlatTablesFindsWhatItsMembersFindThemselves) {
  auto user = Keyed("GEUSER", kCtreeDictOpenOrLater);
  ASSERT_EQ(user->TakeStatus(), 0);
  CDictionaryChain chain(kLanguageGerman, kLanguageEnglish);
  std::unique_ptr<CDictionaryTable> overlay =
      std::make_unique<COwningOverlayTable>(std::move(tables_[0]), std::move(user));
  ASSERT_TRUE(chain.AddMember(overlay, Name("GEGEN"), 0));
  std::unique_ptr<CDictionaryTable> technical = Open(kLanguageGerman, "GETECH");
  ASSERT_TRUE(chain.AddMember(technical, Name("GETECH"), 1));
  CDict700Table general(kLanguageGerman, kLanguageEnglish, Name("GEGEN"));
  CDict700Table alsoTechnical(kLanguageGerman, kLanguageEnglish, Name("GETECH"));
  int found = 0;
  for (const std::string& query : QueriesOf({kGeneral, kTechnical, kFrench})) {
    const CRefString key = query.c_str();
    Strings expected;
    for (CDict700Table* member : {&general, &alsoTechnical}) {
      CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
      if (!member->FindEntry(key, entry)) continue;
      for (const std::string& reading : ReadingsOf(entry)) expected.push_back(reading);
    }
    // A word that keeps its analysis text: a miss names it too.
    CAnalysedWordHandle merged;
    EXPECT_EQ(chain.FindEntry(key, merged), !expected.empty()) << query;
    EXPECT_EQ(ReadingsOf(merged), expected) << query;
    EXPECT_EQ(Text(merged.GetAnalysisText()), query);
    found += !expected.empty();
  }
  EXPECT_GT(found, 0);
  EXPECT_EQ(chain.TakeStatus(), 0);
}

}  // namespace key_probe_test
