// The language-pair dialog over a real engine: one pair in its two
// directions shows two radio buttons, more directions a list; choosing,
// double-clicking and cancelling.
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/dialogs/LanguagePairDialog.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/SyntheticInput.h"

namespace language_pair_dialog_test {

// Runs the language-pair dialog against a started engine installation and checks what it shows,
// what it returns and what it leaves open in the engine. Each test first starts an installation
// whose pairs fix the number of directions, builds the dialog over List(), and then hands a
// callback to the execution that clicks controls while the dialog is up. A result of 1 means a
// choice was made and 0 that it was cancelled. Chosen pairs are indexes into that same list, so
// expected names and languages are read from it.
std::string U(const CWideString& text) { return ToUtf8(CRefString::FromWide(text)); }

// Each action passed in finishes with the click that closes the dialog; the return value is the
// dialog's result.
short ExecuteWith(CLanguagePairDialog& dialog, const std::function<void()>& action) {
  return ExecuteAndAct(dialog, action);
}

class LanguagePairDialogTest : public CWorkbenchEngineTest {};

TEST_F(LanguagePairDialogTest, OnePairBothWaysShowsTwoRadioButtons) {
  // One installed pair counts as two list entries, one for each direction.
  Start(SEngineInstallationOptions().Pairs({"EG"}));
  ASSERT_EQ(List().GetPairCount(), 2);
  CLanguagePairDialog dialog(nullptr, kLanguagePairDialogResource, List());
  EXPECT_TRUE(dialog.IsRadioPresentation());
  EXPECT_EQ(ToUtf8(dialog.GetFirstRadio().GetText()), U(List().GetPairName(0)));
  EXPECT_EQ(ToUtf8(dialog.GetSecondRadio().GetText()), U(List().GetPairName(1)));
  EXPECT_TRUE(dialog.GetFirstRadio().IsChecked());
  // The first direction is already chosen before the dialog runs.
  EXPECT_EQ(dialog.GetChosenPair(), 0);
  EXPECT_EQ(dialog.GetList().GetEntryCount(), 0);

  const short result = ExecuteWith(dialog, [&] {
    EXPECT_TRUE(dialog.GetOkButton().IsVisible());
    EXPECT_TRUE(dialog.GetCancelButton().IsVisible());
    EXPECT_FALSE(dialog.GetHelpButton().IsVisible());
    EXPECT_FALSE(dialog.GetPrompt().IsVisible());
    dialog.GetSecondRadio().Click();
    dialog.GetOkButton().Click();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetChosenPair(), 1);
  EXPECT_EQ(dialog.GetChosenSource(), List().GetPairSource(1));
  CPairSession session = dialog.GetChosenSession();
  // Asserted, so that the language checks below never run on an empty session.
  ASSERT_FALSE(session.IsEmpty());
  EXPECT_EQ(session.GetSourceLanguage(), List().GetPairSource(1));
  EXPECT_EQ(session.GetTargetLanguage(), List().GetPairTarget(1));
}

TEST_F(LanguagePairDialogTest, MoreDirectionsAreListedInOrderAndADoubleClickChooses) {
  Start();  // two pairs, four directions
  ASSERT_EQ(List().GetPairCount(), 4);
  CLanguagePairDialog dialog(nullptr, kLanguagePairDialogResource, List());
  EXPECT_FALSE(dialog.IsRadioPresentation());
  sv::ListBox& list = dialog.GetList();
  ASSERT_EQ(list.GetEntryCount(), 4);
  for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(ToUtf8(list.GetEntry(i)), U(List().GetPairName(i)));
  EXPECT_EQ(list.GetSelectEntryPos(), 0);
  // The list shows whole lines only.
  const int32_t line = list.GetCtrlTextSize(CRefString("!")).height;
  // Guards the remainder below against a zero divisor. With lines of 16 pixels a height of 64
  // passes, while 70 leaves 6.
  ASSERT_GT(line, 0);
  EXPECT_EQ(list.GetSizePixel().height % line, 0);

  const short result = ExecuteWith(dialog, [&] {
    EXPECT_TRUE(list.IsVisible());
    EXPECT_TRUE(dialog.GetPrompt().IsVisible());
    // Entry 2 differs from the preselected 0, so the result can only come from this selection.
    list.SelectEntryPos(2);
    list.DoubleClick();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetChosenPair(), 2);
  EXPECT_EQ(dialog.GetChosenTarget(), List().GetPairTarget(2));
}

TEST_F(LanguagePairDialogTest, CancelEndsTheDialogWithoutOpeningASession) {
  Start(SEngineInstallationOptions().Pairs({"EG"}));
  // Counted before the dialog is built, so a session opened by its constructor would show as well.
  const int32_t sessionsBefore = Engine().GetSessionCount();
  CLanguagePairDialog dialog(nullptr, kLanguagePairDialogResource, List());
  EXPECT_EQ(ExecuteWith(dialog, [&] { dialog.GetCancelButton().Click(); }), 0);
  EXPECT_EQ(Engine().GetSessionCount(), sessionsBefore);
}

}  // namespace language_pair_dialog_test
