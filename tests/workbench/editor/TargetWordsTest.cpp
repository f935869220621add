// The words of translations in the target language: a new translation's
// word that the target language's dictionaries do not know is stored
// there, in the reverse direction's user dictionary, with the class an
// imported word of that language would take (its gender where the
// language has genders, its inflection pattern), so that it inflects in
// a translation; a word the dictionaries know is left as they have it.
#include "workbench/editor/TargetWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/NameLists.h"

namespace target_words_test {

std::string U(const CWideString& text) { return ToUtf8(CRefString::FromWide(text)); }

class TargetWordsTest : public CWorkbenchEngineTest {
 protected:
  // A new entry of one noun with one new translation line, as the editor
  // builds it, under root.
  static CTranslationSection* AddNoun(CPairSession& session, CEntrySection& root,
                                      const std::string& headword, int32_t gender,
                                      const std::string& translation) {
    auto* head = new CHeadwordSection(&session);
    head->SetText(FromUtf8(headword));
    head->SetAddMode(true);
    root.AppendChild(head);
    auto* wordClass = new CWordClassSection(&session);
    wordClass->SetWordClass(kWordClassNoun);
    wordClass->SetGender(gender);
    head->AppendChild(wordClass);
    auto* line = new CTranslationSection(&session);
    line->SetTranslation(FromUtf8(translation));
    wordClass->AppendChild(line);
    return line;
  }

  // The forms the reverse session's morphology gives the noun by the class.
  static std::vector<std::string> Forms(CPairSession& reverse, const std::string& word,
                                        uint8_t pattern) {
    const CWideString wide = FromUtf8(word).ToWide();
    std::vector<std::string> forms;
    const int32_t count = reverse.GetInflectedFormCount(wide, kWordClassNoun, pattern, nullptr);
    for (int32_t i = 0; i < count; ++i) {
      forms.push_back(U(reverse.GetInflectedForm(wide, kWordClassNoun, pattern, nullptr, i)));
    }
    return forms;
  }
};

TEST_F(TargetWordsTest, ANewTranslationsWordTakesTheTargetLanguagesClassAndInflects) {
  ASSERT_NO_FATAL_FAILURE(Start(SEngineInstallationOptions().Pairs({"ES", "EG", "EF", "EI", "EP"})));
  const struct {
    const char* direction;
    const char* headword;
    int32_t headwordGender;
    const char* translation;
    int32_t gender;  // the gender the target word takes (0: its language has none)
    const char* plural;
  } kCases[] = {
      {"SE", "ciberestafa", kGenderFeminine, "cyberscam", 0, "cyberscams"},
      {"ES", "cyberscam", 0, "ciberestafa", kGenderFeminine, "ciberestafas"},
      {"EG", "cyberattack", 0, "Cyberangriff", kGenderMasculine, "Cyberangriffe"},
      {"EF", "cyberscam", 0, "cyberarnaque", kGenderFeminine, "cyberarnaques"},
      {"EI", "cyberscam", 0, "ciberstruffa", kGenderFeminine, "ciberstruffe"},
      {"EP", "cyberscam", 0, "ciberburla", kGenderFeminine, "ciberburlas"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.direction);
    CPairSession session = OpenPair(c.direction);
    ASSERT_FALSE(session.IsEmpty());
    CPairSession reverse(session);
    ASSERT_TRUE(reverse.ReverseDirection());
    const CRefString word = FromUtf8(c.translation);
    CTargetWordClass before;
    ASSERT_FALSE(FindTargetWordClass(reverse, word, kWordClassNoun, before));

    CEntrySection root(&session);
    AddNoun(session, root, c.headword, c.headwordGender, c.translation);
    StoreTargetWords(session, root);

    CTargetWordClass stored;
    ASSERT_TRUE(FindTargetWordClass(reverse, word, kWordClassNoun, stored));
    EXPECT_EQ(stored.gender, c.gender);
    EXPECT_NE(stored.pattern, 0);
    EXPECT_NE(stored.pattern, 255);
    const std::vector<std::string> forms = Forms(reverse, c.translation, stored.pattern);
    EXPECT_NE(std::find(forms.begin(), forms.end(), c.plural), forms.end())
        << testing::PrintToString(forms);
    // The target word is translated back by the headword.
    const CWideString wide = word.ToWide();
    bool back = false;
    for (int32_t item = 0; item < reverse.GetDictionaryCount(); ++item) {
      if (!reverse.IsDictionaryWritable(item)) continue;
      const CDictionaryEntry entry = reverse.GetEntry(reverse.GetDictionaryMember(item), wide);
      for (uint32_t r = 0; r < entry.GetReadings().GetCount(); ++r) {
        back = back || ToUtf8(entry.GetReadings().GetAt(r).GetString1()) == c.headword;
      }
    }
    EXPECT_TRUE(back);
  }
}

TEST_F(TargetWordsTest, AWordTheTargetLanguageKnowsOrNoClassFitsKeepsTheReverseDictionaryAsItIs) {
  // "Haus" is a German headword of the installation, and a word of one
  // letter takes no class: storing lines that translate into them writes
  // no German user dictionary.
  ASSERT_NO_FATAL_FAILURE(Start(SEngineInstallationOptions().Pairs({"EG"})));
  CPairSession session = OpenPair("EG");
  ASSERT_FALSE(session.IsEmpty());
  CPairSession reverse(session);
  ASSERT_TRUE(reverse.ReverseDirection());
  CTargetWordClass known;
  ASSERT_TRUE(FindTargetWordClass(reverse, CRefString("Haus"), kWordClassNoun, known));
  EXPECT_EQ(known.gender, kGenderNeuter);

  CEntrySection root(&session);
  AddNoun(session, root, "dwelling", 0, "Haus");
  AddNoun(session, root, "ex", 0, "X");
  StoreTargetWords(session, root);
  std::string bytes;
  EXPECT_FALSE(Installation().ReadFile("GEUSER.CDS", bytes));
  CTargetWordClass after;
  ASSERT_TRUE(FindTargetWordClass(reverse, CRefString("Haus"), kWordClassNoun, after));
  EXPECT_EQ(after.pattern, known.pattern);

  // A phrase, or a word combination, is no one word of a class.
  CEntrySection other(&session);
  CTranslationSection* phrase = AddNoun(session, other, "front door", 0, "vordere Tür");
  EXPECT_FALSE(TakesTargetClass(*phrase));
  phrase->SetTranslation(FromUtf8("Haustür"));
  EXPECT_TRUE(TakesTargetClass(*phrase));
  phrase->SetSourcePhrase(FromUtf8("front door"));
  EXPECT_FALSE(TakesTargetClass(*phrase));
}

}  // namespace target_words_test
