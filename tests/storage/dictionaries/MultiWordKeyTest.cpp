// Whether a multi-word key may begin with a word: the phrase look-up skips
// its searches when the dictionaries say no. A "no" must never be wrong,
// over front-coded keys that share their first word and blank with the key
// before, across key blocks, for words whose keys are not their spelling;
// and a chain must say "may" while any active member may.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DictionaryFixtures.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"

namespace multi_word_key_test {

using namespace dict_fixtures;

constexpr int kWords = 400;

std::string Word(int i) { return "wort" + std::to_string(i); }

// Every fifth word begins two multi-word headwords that share more than
// their first word ("wortN und mehr", "wortN und weiter"); the others are
// single words. The umlauted and the sharp-s headwords have keys that
// differ from their spelling.
std::vector<SHeadword> Headwords() {
  std::vector<SHeadword> words = {
      {"\xdc" "ber alles", kPosAdverb, "above all"},
      {"Stra\xdf" "e", kPosNoun, "street"},
      {"ab und zu", kPosAdverb, "now and then"},
      {"ab", kPosPreposition, "from"},
      {"abend", kPosNoun, "evening"},
  };
  for (int i = 0; i < kWords; ++i) {
    words.push_back({Word(i), kPosNoun, "word"});
    if (i % 5 == 0) {
      words.push_back({Word(i) + " und mehr", kPosNoun, "more"});
      words.push_back({Word(i) + " und weiter", kPosNoun, "further"});
    }
  }
  return words;
}

class MultiWordKeyTest : public CDictionaryTest {
 protected:
  void SetUp() override {
    CDictionaryTest::SetUp();
    WriteFlatDictionary(Name("GEPHRASE.IDD"), Headwords());
    WriteFlatDictionary(Name("GESINGLE.IDD"), {{"Haus", kPosNoun, "house"}});
  }

  std::unique_ptr<CDictionaryTable> Open(const char* name) {
    auto table = std::make_unique<CDict700Table>(kLanguageGerman, kLanguageEnglish, Name(name));
    EXPECT_EQ(table->TakeStatus(), 0) << name;
    return table;
  }

  // Searches every word's key, as often as the file needs to make its
  // key filter.
  static void SearchEveryWord(CDictionaryTable& table) {
    for (int i = 0; i < kWords; ++i) {
      EXPECT_TRUE(table.ContainsKey(MakeDictionaryKey(Word(i).c_str(), kLanguageGerman)));
    }
  }
};

TEST_F(MultiWordKeyTest, NeverDeniesTheFirstWordOfAMultiWordKey) {
  std::unique_ptr<CDictionaryTable> table = Open("GEPHRASE");
  // A file searched rarely has no filter and answers that it may.
  EXPECT_TRUE(table->MayBeginMultiWordKey("WORT1"));
  SearchEveryWord(*table);
  for (const char* first : {"AB", "UEBER", "\xdc" "ber"}) {
    EXPECT_TRUE(table->MayBeginMultiWordKey(first)) << first;
  }
  int denied = 0;
  for (int i = 0; i < kWords; ++i) {
    const CRefString key = MakeDictionaryKey(Word(i).c_str(), kLanguageGerman);
    const bool may = table->MayBeginMultiWordKey(key);
    if (i % 5 == 0) {
      EXPECT_TRUE(may) << Word(i);
    }
    if (!may) ++denied;
  }
  // The words that begin none are mostly told so.
  EXPECT_GT(denied, kWords * 4 / 5 * 9 / 10);
  for (const char* single : {"ABEND", "STRASSE", "UND", "MEHR"}) {
    EXPECT_FALSE(table->MayBeginMultiWordKey(single)) << single;
  }
  // A word key that holds a blank is answered as may.
  EXPECT_TRUE(table->MayBeginMultiWordKey("WORT1 UND"));
  EXPECT_EQ(table->TakeStatus(), 0);
}

TEST_F(MultiWordKeyTest, AChainMayWhileAnyActiveMemberMay) {
  CDictionaryChain chain(kLanguageGerman, kLanguageEnglish);
  std::unique_ptr<CDictionaryTable> single = Open("GESINGLE");
  EXPECT_FALSE(single->ContainsKey("A"));
  std::unique_ptr<CDictionaryTable> phrases = Open("GEPHRASE");
  SearchEveryWord(*phrases);
  ASSERT_TRUE(chain.AddMember(single, Name("GESINGLE"), 0));
  ASSERT_TRUE(chain.AddMember(phrases, Name("GEPHRASE"), 0));
  EXPECT_TRUE(chain.MayBeginMultiWordKey("AB"));
  EXPECT_FALSE(chain.MayBeginMultiWordKey("HAUS"));
  CDictionaryOrder order;
  order.Append(0, 1);
  order.Append(1, 0);
  ASSERT_TRUE(chain.SetMemberOrder(order));
  EXPECT_FALSE(chain.MayBeginMultiWordKey("AB"));
  EXPECT_EQ(chain.TakeStatus(), 0);
}

}  // namespace multi_word_key_test
