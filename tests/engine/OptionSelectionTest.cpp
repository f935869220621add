/*
 * Checks how a selection of one value per option starts out, changes and is copied. The fixture
 * writes a small option file, loads it into one counted set and keeps a reference to it; the tests
 * build selections over that set in some language. Choices are made by index or by name and read
 * back as an index or as a name. An index of -1 and an empty text stand for "nothing selected".
 */
#include "engine/options/OptionSelection.h"

#include <gtest/gtest.h>

#include <string>

#include "support/FileLayerTest.h"
#include "support/OptionFileText.h"
#include "support/RefStringText.h"

namespace option_selection_test {

using namespace option_text;

constexpr int32_t kEnglish = 1000;
constexpr int32_t kGerman = 1002;
constexpr int32_t kFrench = 1003;

// Two options named in English and French: Audience (General, Expert;
// default Expert) and Address (Polite, Familiar; default Polite).
class OptionSelectionTest : public CFileLayerTest {
 protected:
  void SetUp() override {
    CFileLayerTest::SetUp();
    ASSERT_TRUE(scratch_.WriteFile(
        "EF.bop",
        File(Option({{"Audience", kEnglish}, {"Public", kFrench}},
                    {{{"General", kEnglish}, {"Grand public", kFrench}},
                     {{"Expert", kEnglish}, {"Expert", kFrench}}},
                    "1") +
             Option({{"Address", kEnglish}, {"Adresse", kFrench}},
                    {{{"Polite", kEnglish}, {"Vous", kFrench}},
                     {{"Familiar", kEnglish}, {"Tu", kFrench}}},
                    "0"))));
    // The status is checked on a local reference, so options_ takes over only a set that loaded.
    // When the local one goes out of scope, options_ holds the single reference left, which the
    // count checked in StartsFromTheDefaults relies on.
    const COptionSetRef loaded(CRefString("EF.bop"));
    ASSERT_EQ(loaded.GetStatus(), 0);
    options_ = loaded;
  }

  COptionSetRef options_;
};

TEST_F(OptionSelectionTest, StartsFromTheDefaults) {
  const COptionSelection selection(options_, kFrench);
  EXPECT_EQ(selection.GetStatus(), 0);
  EXPECT_EQ(selection.GetSelectedValue(0), 1);
  EXPECT_EQ(selection.GetSelectedValue(1), 0);
  EXPECT_EQ(Text(selection.GetSelectedValueName(1)), "Vous");
  // One reference is the fixture's and one the selection's, so the selection shares the set and
  // does not load or copy it.
  EXPECT_EQ(options_.GetRefCount(), 2);
}

TEST_F(OptionSelectionTest, SelectChangesOnlyForIndexesInRange) {
  COptionSelection selection(options_, kEnglish);
  selection.Select(1, 1);
  EXPECT_EQ(selection.GetSelectedValue(1), 1);
  // Address has the values 0 and 1 and the file the options 0 and 1, so {1, 2} and {2, 0} are each
  // one past the end.
  const struct {
    int32_t option;
    int32_t value;
  } refused[] = {{1, 2}, {1, -1}, {2, 0}, {-1, 0}};
  for (const auto& r : refused) {
    selection.Select(r.option, r.value);
    EXPECT_EQ(selection.GetSelectedValue(0), 1) << r.option << "," << r.value;
    EXPECT_EQ(selection.GetSelectedValue(1), 1) << r.option << "," << r.value;
  }
  EXPECT_EQ(selection.GetSelectedValue(2), -1);
  EXPECT_EQ(selection.GetSelectedValue(-1), -1);
  EXPECT_EQ(Text(selection.GetSelectedValueName(2)), "");
}

TEST_F(OptionSelectionTest, SelectByNameUsesTheSelectionsLanguage) {
  COptionSelection selection(options_, kFrench);
  selection.SelectByName("Adresse", "Tu");
  EXPECT_EQ(selection.GetSelectedValue(1), 1);
  // English names are no French names here: nothing changes.
  selection.SelectByName("Address", "Polite");
  EXPECT_EQ(selection.GetSelectedValue(1), 1);
  // The option is found but the value is not. The choice must stay at 1 and not drop back to the
  // default 0.
  selection.SelectByName("Adresse", "Toi");
  EXPECT_EQ(selection.GetSelectedValue(1), 1);
  selection.SetLanguage(kEnglish);
  selection.SelectByName("Address", "Polite");
  EXPECT_EQ(selection.GetSelectedValue(1), 0);
}

TEST_F(OptionSelectionTest, TranslationPassReadsEnglishNamesWhateverTheLanguage) {
  COptionSelection selection(options_, kFrench);
  // The names are both asked and answered in English, so the untouched Address reads "Polite" here
  // and not "Vous".
  EXPECT_EQ(Text(selection.GetSelectedValueNameOf("Audience")), "Expert");
  EXPECT_EQ(Text(selection.GetSelectedValueNameOf("Address")), "Polite");
  EXPECT_EQ(Text(selection.GetSelectedValueNameOf("Public")), "");
  selection.Select(1, 1);
  EXPECT_EQ(Text(selection.GetSelectedValueNameOf("Address")), "Familiar");
}

TEST_F(OptionSelectionTest, AssignSharesTheSetAndCopiesTheChoices) {
  COptionSelection original(options_, kGerman);
  original.Select(0, 0);
  COptionSelection copy;
  // A selection without a set speaks English. The original is German so that the copied language
  // can be told from this one.
  EXPECT_EQ(copy.GetLanguage(), kEnglish);
  EXPECT_EQ(copy.GetSelectedValue(0), -1);
  copy.Assign(original);
  EXPECT_EQ(copy.GetOptionSetRef().Get(), options_.Get());
  EXPECT_EQ(copy.GetLanguage(), kGerman);
  EXPECT_EQ(copy.GetSelectedValue(0), 0);
  // The copy's choices are its own.
  copy.Select(0, 1);
  EXPECT_EQ(original.GetSelectedValue(0), 0);
}

TEST_F(OptionSelectionTest, SelectionWithoutSetSelectsNothing) {
  COptionSelection selection;
  selection.Select(0, 0);
  selection.SelectByName("Audience", "General");
  EXPECT_EQ(selection.GetSelectedValue(0), -1);
  EXPECT_EQ(Text(selection.GetSelectedValueNameOf("Audience")), "");
}

}  // namespace option_selection_test
