// The name services and the editor's three list boxes: gender and status
// names, the gender attributes of a record, the word classes the engine
// names, the genders of a source language, and the dictionaries a word may
// be stored in, mapped to the chain members the stores take.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "support/EditorEntries.h"
#include "support/ScratchDir.h"
#include "workbench/common/Messages.h"
#include "workbench/controls/RowSizer.h"
#include "workbench/editor/NameLists.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/Window.h"

namespace name_lists_test {

// The user table of a pair as the editor names it.
std::string User() { return ToUtf8(GetResString(kStrUserDictionary)); }

CWideString Wide(const char* text) { return CWideString::FromText(text); }

std::vector<std::string> Entries(const sv::ListBox& box) {
  std::vector<std::string> texts;
  for (uint16_t i = 0; i < box.GetEntryCount(); ++i) texts.push_back(ToUtf8(box.GetEntry(i)));
  return texts;
}

// An English headword's entry with one translation, as the editor stores it.
CDictionaryEntry OneTranslation(const char* headword, const char* translation) {
  return MakeEditorEntry(kLangEnglish, kLangGerman, headword, {translation});
}

// ---- Names and gender attributes ---------------------------------------------

TEST(NameLists, GenderAndStatusNamesComeFromTheStringTable) {
  const char* const genders[] = {"", "Maskulin", "Feminin", "Neutrum", "M/F", ""};
  for (int32_t code = 0; code <= 5; ++code) EXPECT_EQ(ToUtf8(GetGenderName(code)), genders[code]);
  EXPECT_EQ(ToUtf8(GetGenderName(-1)), "");
  const char* const statuses[] = {"", "Hinzufügung", "Geändert", "Original", ""};
  for (int32_t status = 0; status <= 4; ++status) {
    EXPECT_EQ(ToUtf8(GetEntryStatusName(status)), statuses[status]);
  }
}

TEST(NameLists, TheGenderOfAttributesFollowsTheFixedOrderOfNames) {
  struct SCase {
    const char* attributes;
    int32_t gender;
  };
  const SCase cases[] = {
      {"", 0},
      {"+Human", 0},
      {"+Masculine", 1},
      {"+Feminine", 2},
      {"+Neuter", 3},
      {"+BothGenders", 4},
      {"+Masculine+Feminine", 1},
      {"+Feminine+Masculine", 1},
      {"+Human+Neuter+BothGenders", 3},
      {"+Feminine=1", 2},
      {"+masculine", 0},
  };
  for (const SCase& row : cases) {
    EXPECT_EQ(GetGenderFromAttributes(CFeatureSpecSet(CRefString(row.attributes))), row.gender)
        << row.attributes;
  }
}

TEST(NameLists, SettingAGenderReplacesEveryGenderSpec) {
  struct SCase {
    const char* before;
    int32_t code;
    const char* after;
  };
  const SCase cases[] = {
      {"+Human+Masculine+Feminine", 3, "+Human+Neuter"},
      {"+Masculine+Human+Masculine", 2, "+Human+Feminine"},
      {"+Neuter=1+Animate", 4, "+Animate+BothGenders"},
      {"+Human+BothGenders", 0, "+Human"},
      {"+Feminine", 5, ""},
      {"", 1, "+Masculine"},
  };
  for (const SCase& row : cases) {
    CFeatureSpecSet set{CRefString(row.before)};
    EXPECT_TRUE(SetGenderAttributes(row.code, set));
    EXPECT_EQ(ToUtf8(set.Format()), row.after) << row.before << " " << row.code;
    EXPECT_EQ(GetGenderFromAttributes(set), row.code >= 1 && row.code <= 4 ? row.code : 0);
  }
}

TEST(NameLists, SortingOrdersTheSpecsByName) {
  struct SCase {
    const char* before;
    const char* after;
  };
  const SCase cases[] = {
      {"", ""},
      {"+A", "+A"},
      {"+C+A+B", "+A+B+C"},
      {"+B=2+A+B=1+A", "+A+A+B=?+B=?"},
      {"+Separable+GerNounPl=3+ForceGE", "+ForceGE+GerNounPl=3+Separable"},
      {"+e+d+c+b+a+f", "+a+b+c+d+e+f"},
  };
  for (const SCase& row : cases) {
    CFeatureSpecSet set{CRefString(row.before)};
    SortFeatureSpecs(set);
    std::string names;
    for (uint32_t i = 0; i < set.GetCount(); ++i) {
      names += "+" + ToUtf8(set.GetAt(i).GetName());
      if (!set.GetAt(i).GetValues().IsEmpty()) names += "=?";
    }
    const std::string expected = row.after;
    // Equal names may come in either order; only names are compared when
    // values are masked.
    if (expected.find("=?") != std::string::npos) {
      EXPECT_EQ(names, expected) << row.before;
    } else {
      EXPECT_EQ(ToUtf8(set.Format()), expected) << row.before;
    }
  }
}

// ---- The list boxes on a real engine -----------------------------------------

class NameListBoxTest : public CWorkbenchEngineTest {
 protected:
  void SetUp() override {
    TestApp();
    window_ = std::make_unique<sv::WorkWindow>(nullptr, kTestWindow);
  }
  void TearDown() override {
    window_.reset();
    CWorkbenchEngineTest::TearDown();
  }

  sv::Window* Parent() { return window_.get(); }

 private:
  std::unique_ptr<sv::WorkWindow> window_;
};

TEST_F(NameListBoxTest, WordClassesAreTheClassesTheEngineNamesButEleven) {
  Start();
  CPairSession session = OpenPair("EG");
  // The engine serves codes 1 to its count; code 0 has no name.
  const int32_t count = session.GetPartOfSpeechCount();
  ASSERT_EQ(count, 21);
  EXPECT_TRUE(session.GetWordClassName(0).IsEmpty());
  EXPECT_TRUE(session.GetWordClassName(22).IsEmpty());
  std::vector<uint8_t> named;
  std::vector<std::string> names;
  for (int32_t code = 1; code <= count; ++code) {
    const CRefString name = session.GetWordClassName(static_cast<uint8_t>(code));
    if (code == 11 || name.IsEmpty()) continue;
    named.push_back(static_cast<uint8_t>(code));
    names.push_back(ToUtf8(name));
  }
  EXPECT_FALSE(session.GetWordClassName(21).IsEmpty()) << "the last code is named too";

  CWordClassListBox box(Parent());
  box.Fill(session);
  EXPECT_EQ(box.GetListedClasses(), named);
  EXPECT_EQ(Entries(box), names);
  // Nothing selected answers the noun.
  EXPECT_EQ(box.GetSelectedClass(), kWordClassNoun);
  box.SelectClass(21);
  EXPECT_EQ(box.GetSelectedClass(), 21);
  box.SelectClass(4);
  EXPECT_EQ(box.GetSelectedClass(), 4);
  EXPECT_EQ(ToUtf8(box.GetSelectEntry()), ToUtf8(session.GetWordClassName(4)));
  // A class the box does not hold leaves nothing selected.
  box.SelectClass(11);
  EXPECT_EQ(box.GetSelectedClass(), kWordClassNoun);

  box.Fill(session, true);
  EXPECT_EQ(box.GetEntryCount(), named.size() - 1);
  for (const uint8_t code : box.GetListedClasses()) EXPECT_NE(code, kWordClassVerb);
  box.Fill(session, false);
  EXPECT_EQ(box.GetListedClasses(), named);
}

TEST_F(NameListBoxTest, WordClassNamesFollowTheSessionsUiLanguage) {
  Start();
  CPairSession session = OpenPair("EG");
  CWordClassListBox box(Parent());
  box.Fill(session);
  const std::string english = ToUtf8(box.GetClassName(kWordClassNoun));
  session.SetUiLanguage(kLangGerman);
  const std::string german = ToUtf8(session.GetWordClassName(kWordClassNoun));
  ASSERT_NE(english, german) << "the text table names nouns alike in both languages";
  box.Fill(session);
  EXPECT_EQ(ToUtf8(box.GetClassName(kWordClassNoun)), german);
  EXPECT_EQ(Entries(box).front(), german);
}

TEST_F(NameListBoxTest, GendersAreThreeForFrenchAndFourForGerman) {
  Start(SEngineInstallationOptions().Pairs({"FG"}).Tiny());
  CPairSession french = OpenPair("FG");
  CPairSession german = OpenPair("GF");
  ASSERT_FALSE(french.IsEmpty());
  ASSERT_FALSE(german.IsEmpty());

  CGenderListBox box(Parent());
  // Nothing chosen is no gender, never a default one.
  EXPECT_EQ(box.GetSelectedGender(), kGenderNone);
  box.Fill(french);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"Maskulin", "Feminin", "M/F"}));
  box.SelectGender(kGenderBoth);
  EXPECT_EQ(box.GetSelectedGender(), kGenderBoth);
  EXPECT_EQ(ToUtf8(box.GetSelectEntry()), "M/F");
  box.SelectGender(kGenderNeuter);
  EXPECT_EQ(box.GetSelectedGender(), kGenderNone);

  box.Fill(german);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"Maskulin", "Feminin", "Neutrum", "M/F"}));
  box.SelectGender(kGenderNeuter);
  EXPECT_EQ(box.GetSelectedGender(), kGenderNeuter);
  // The same kind of language again keeps the box and its selection.
  box.Fill(german);
  EXPECT_EQ(box.GetSelectedGender(), kGenderNeuter);
  box.Fill(french);
  EXPECT_EQ(box.GetEntryCount(), 3);
}

TEST_F(NameListBoxTest, OnlyWritableDictionariesAreOfferedAndAMainTableSelectsItsUserTable) {
  Start();
  CPairSession session = OpenPair("EG");
  ASSERT_EQ(session.GetDictionaryCount(), 2);  // GEN and its USER
  CNameListBox box(Parent());
  box.FillDictionaries(session, CRefString(), false);
  EXPECT_EQ(Entries(box), std::vector<std::string>{User()});
  EXPECT_EQ(box.GetListedItems(), std::vector<int32_t>{1});
  // Nothing selected answers item 0.
  EXPECT_EQ(box.GetSelectedIndex(), 0);
  box.SelectIndex(0);
  EXPECT_EQ(box.GetSelectedIndex(), 1);
  EXPECT_EQ(GetStoreItem(session, 0), 1);
  EXPECT_EQ(GetStoreItem(session, 1), 1);
  EXPECT_EQ(GetStoreItem(session, 2), -1);

  // A new user dictionary renews the cache at the next fill.
  ASSERT_EQ(session.CreateUserDictionary(Wide("Mine"), false, Wide("my words")), 0);
  box.FillDictionaries(session, CRefString(), false);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{User(), "Mine"}));
  box.SelectIndex(2);
  EXPECT_EQ(box.GetSelectedIndex(), 2);
  EXPECT_EQ(ToUtf8(box.GetDictionaryName(2)), "Mine");
  EXPECT_EQ(ToUtf8(box.GetDictionaryName(0)), ToUtf8(GetResString(kStrMainDictionary)));
}

TEST_F(NameListBoxTest, AddModeLeavesOutTheDictionariesHoldingTheHeadword) {
  Start();
  CPairSession session = OpenPair("EG");
  ASSERT_EQ(session.CreateUserDictionary(Wide("Mine"), false, Wide("my words")), 0);
  ASSERT_EQ(session.GetDictionaryCount(), 3);
  ASSERT_TRUE(session.HasHeadword(0, Wide("house")));
  ASSERT_EQ(session.StoreEntry(1, Wide("gnu"), OneTranslation("gnu", "Gnu")), 0);

  CNameListBox box(Parent());
  // The installation's "house" is not the user table's own: the user table
  // stays (the word added there would be a change of the installation's).
  box.FillDictionaries(session, "house", true);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{User(), "Mine"}));
  box.FillDictionaries(session, "gnu", true);
  EXPECT_EQ(Entries(box), std::vector<std::string>{User()});
  // The section's dictionary was left out: no selection.
  box.SelectIndex(2);
  EXPECT_EQ(box.GetSelectEntryPos(), sv::LISTBOX_ENTRY_NOTFOUND);
  box.FillDictionaries(session, "qqqzzx", true);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{User(), "Mine"}));
  // Editing an existing word offers every store target.
  box.FillDictionaries(session, "house", false);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{User(), "Mine"}));

  // A store since the last fill is seen when the same word is added again.
  box.FillDictionaries(session, "yak", true);
  EXPECT_EQ(box.GetEntryCount(), 2);
  ASSERT_EQ(session.StoreEntry(1, Wide("yak"), OneTranslation("yak", "Yak")), 0);
  box.FillDictionaries(session, "yak", true);
  EXPECT_EQ(Entries(box), std::vector<std::string>{User()});
  // The user's change of the installation's word is the user table's own.
  ASSERT_EQ(session.StoreEntry(0, Wide("house"), OneTranslation("house", "Heim")), 0);
  box.FillDictionaries(session, "house", true);
  EXPECT_EQ(Entries(box), std::vector<std::string>{"Mine"});
}

TEST_F(NameListBoxTest, ABoxLeftWithoutEntriesStillCoversTheDictionarysName) {
  // The box stands over the painted name of the row's dictionary; a word
  // that every dictionary holds leaves it empty, not narrow.
  Start();
  CPairSession session = OpenPair("EG");
  ASSERT_EQ(session.StoreEntry(0, Wide("gnu"), OneTranslation("gnu", "Gnu")), 0);
  CNameListBox box(Parent());
  box.FillDictionaries(session, CRefString(), false);
  ASSERT_EQ(Entries(box), std::vector<std::string>{User()});
  const int32_t width = box.GetSizePixel().width;
  EXPECT_GE(width, box.LogicToPixel(box.GetCtrlTextSize(GetResString(kStrUserDictionary))).width);
  box.FillDictionaries(session, "gnu", true);
  EXPECT_EQ(box.GetEntryCount(), 0);
  EXPECT_EQ(box.GetSizePixel().width, width);
}

TEST_F(NameListBoxTest, StoresGoToTheChainMemberOfTheChosenDictionary) {
  Start();
  CPairSession session = OpenPair("EG");
  ASSERT_EQ(session.CreateUserDictionary(Wide("Mine"), false, Wide("my words")), 0);
  CNameListBox box(Parent());
  box.FillDictionaries(session, CRefString(), false);

  box.SelectIndex(2);
  const int32_t mine = session.GetDictionaryMember(box.GetSelectedIndex());
  ASSERT_EQ(session.StoreEntry(mine, Wide("gnu"), OneTranslation("gnu", "Gnu")), 0);
  EXPECT_EQ(session.TakeStatus(), 0);
  EXPECT_TRUE(session.HasHeadword(mine, Wide("gnu")));
  EXPECT_FALSE(session.HasHeadword(0, Wide("gnu")));

  box.SelectIndex(1);
  const int32_t user = session.GetDictionaryMember(box.GetSelectedIndex());
  ASSERT_EQ(session.StoreEntry(user, Wide("yak"), OneTranslation("yak", "Yak")), 0);
  const CDictionaryEntry stored = session.GetEntry(user, Wide("yak"));
  EXPECT_EQ(stored.GetReadings().GetCount(), 1u);
  // Only in the user table of the overlay.
  EXPECT_EQ(stored.GetEntryStatus(), kEntryStatusAdded);
  EXPECT_FALSE(session.HasHeadword(mine, Wide("yak")));
}

TEST_F(NameListBoxTest, AnotherDirectionRenewsTheDictionaryNames) {
  Start();
  CPairSession english = OpenPair("EG");
  CPairSession spanish = OpenPair("ES");
  ASSERT_EQ(spanish.CreateUserDictionary(Wide("Spanish"), false, Wide("palabras")), 0);
  CNameListBox box(Parent());
  box.FillDictionaries(english, "house", false);
  EXPECT_EQ(Entries(box), std::vector<std::string>{User()});
  box.FillDictionaries(spanish, "house", false);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{User(), "Spanish"}));
  box.SelectIndex(2);
  EXPECT_EQ(box.GetSelectedIndex(), 2);
}

// Two dictionaries of one name, one private and one in the shared
// directory: each entry stands for its own item.
TEST_F(NameListBoxTest, TwoDictionariesOfOneNameSelectByPosition) {
  CScratchDir shared;
  ASSERT_TRUE(shared.IsValid());
  Start(SEngineInstallationOptions().Registry(shared.PathText(), ""));
  CPairSession session = OpenPair("EG");
  ASSERT_EQ(session.CreateUserDictionary(Wide("Mine"), false, Wide("private")), 0);
  if (session.CreateUserDictionary(Wide("Mine"), true, Wide("shared")) != 0) {
    GTEST_SKIP() << "the installation has no separate shared directory";
  }
  ASSERT_EQ(session.GetDictionaryCount(), 4);
  CNameListBox box(Parent());
  box.FillDictionaries(session, CRefString(), false);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{User(), "Mine", "Mine"}));
  box.SelectIndex(3);
  EXPECT_EQ(box.GetSelectedIndex(), 3);
  EXPECT_EQ(box.GetSelectEntryPos(), 2);
  box.SelectIndex(2);
  EXPECT_EQ(box.GetSelectedIndex(), 2);

  const int32_t sharedMember = session.GetDictionaryMember(3);
  ASSERT_EQ(sharedMember, 2);
  ASSERT_EQ(session.StoreEntry(sharedMember, Wide("gnu"), OneTranslation("gnu", "Gnu")), 0);
  EXPECT_TRUE(session.HasHeadword(2, Wide("gnu")));
  EXPECT_FALSE(session.HasHeadword(1, Wide("gnu")));
}

TEST_F(NameListBoxTest, TheThreeBoxesShowTheirNamesOnScreen) {
  Start();
  CPairSession session = OpenPair("EG");
  Parent()->ChangeSizePixel(sv::Size(480, 220));
  CWordClassListBox classes(Parent());
  CGenderListBox genders(Parent());
  CNameListBox dictionaries(Parent());
  classes.Fill(session);
  genders.Fill(session);
  dictionaries.FillDictionaries(session, "house", false);
  classes.ChangePosPixel(sv::Point(8, 8));
  genders.ChangePosPixel(sv::Point(classes.GetSizePixel().width + 16, 8));
  dictionaries.ChangePosPixel(
      sv::Point(classes.GetSizePixel().width + genders.GetSizePixel().width + 24, 8));
  // Seven lines at most: the word classes scroll.
  EXPECT_LT(classes.GetSizePixel().height, classes.GetEntryCount() * GetSharedTextHeight());
  classes.SelectClass(kWordClassNoun);
  genders.SelectGender(kGenderFeminine);
  dictionaries.SelectIndex(1);
  classes.Show();
  genders.Show();
  dictionaries.Show();
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(*Parent(), "NameListBoxes.png", 5000, shot));
  EXPECT_GT(shot.distinctColors, 4u);
}

}  // namespace name_lists_test
