// The attribute dialog and its name translation over a real engine whose
// text table names the German noun attributes in English (the internal
// names) and in German: the boxes and texts it shows for two sets, the
// merge of box clicks and text edits on OK, scrolling the box grid, and
// the translation between internal and display names.
#include "workbench/dialogs/AttributeDialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "base/files/TextTableWriter.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/Services.h"

namespace attribute_dialog_test {

constexpr uint8_t kNoun = 1;

std::string U(const CRefString& text) { return ToUtf8(text); }
CFeatureSpecSet Set(const char* text) { return CFeatureSpecSet(FromUtf8(text)); }
std::string Text(const CFeatureSpecSet& set) { return U(set.Format()); }

TEST(MergeAttributesTest, AdditionsFromEitherSideComeInAndRemovalsWin) {
  struct SCase {
    const char* shown;
    const char* edited;
    const char* boxesBefore;
    const char* boxesAfter;
    const char* expected;
  };
  const SCase cases[] = {
      // Nothing changed: what was shown and what was checked.
      {"+A+B=1", "+A+B=1", "+A", "+A", "+A+B=1"},
      // A line typed, a box checked.
      {"+A", "+A+C=2", "+A", "+A+D", "+A+C=2+D"},
      // A box unchecked while its line stays: the box wins.
      {"+A+B", "+A+B", "+A+B", "+B", "+B"},
      // A line deleted while its box stays checked: the text wins.
      {"+A+B", "+B", "+A+B", "+A+B", "+B"},
      // A value changed in the text: the old one goes, the new one comes.
      {"+A=1", "+A=2", "", "", "+A=2"},
      // A box checked that already had its line: one specification.
      {"+A", "+A", "", "+A", "+A"},
      // Added in the text, removed by the box: the removal wins.
      {"", "+A", "+A", "", ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Text(MergeAttributes(Set(c.shown), Set(c.edited), Set(c.boxesBefore),
                                   Set(c.boxesAfter))),
              c.expected)
        << c.shown << " | " << c.edited << " | " << c.boxesBefore << " | " << c.boxesAfter;
  }
}

// English display names that are the internal names, and German ones, for
// the noun attributes of a German-English pair.
const std::map<int, std::pair<const char*, const char*>> kNounNames = {
    {55, {"Animate", "Belebt"}},   {56, {"Human", "Menschlich"}},
    {57, {"Family", "Familienname"}}, {58, {"Occupation", "Beruf"}},
    {59, {"Nationality", "Nationalität"}}, {60, {"Proper", "Eigenname"}},
    {67, {"Mass", "Stoffname"}},  {68, {"Time", "Zeit"}},
    {70, {"Day", "Tag"}},         {71, {"City", "Stadt"}},
    {72, {"Place", "Ort"}},       {73, {"Country", "Land"}},
    {75, {"Literal", "Wörtlich"}}, {78, {"Unit", "Einheit"}},
    {81, {"Language", "Sprache"}}, {82, {"Material", "Stoff"}},
};

class AttributeDialogTest : public CWorkbenchEngineTest {
 protected:
  void SetUp() override {
    TestApp();
    Start();
    ASSERT_TRUE(WriteTextTable());
    session_ = OpenPair("GE");
    ASSERT_FALSE(session_.IsEmpty());
    session_.SetUiLanguage(kLangGerman);
    ASSERT_EQ(session_.GetAttributeCount(kNoun), static_cast<int32_t>(kNounNames.size()));
  }
  void TearDown() override {
    session_ = CPairSession();
    CWorkbenchEngineTest::TearDown();
  }

  // The installation's text table with the noun attributes named as above;
  // loaded before any attribute list is built.
  bool WriteTextTable() {
    std::ifstream file(std::string(WB_DATA_DIR) + "/texts.txt", std::ios::binary);
    std::stringstream source;
    std::string line;
    while (std::getline(file, line)) {
      int column = 0;
      int row = 0;
      if (std::sscanf(line.c_str(), "%d %d", &column, &row) == 2 &&
          (column == 9 || column == 7) && kNounNames.count(row) != 0) {
        continue;
      }
      source << line << "\n";
    }
    for (const auto& [row, names] : kNounNames) {
      source << "9 " << row << " " << names.first << "\n";
      source << "7 " << row << " " << names.second << "\n";
    }
    CTextTableWriter writer;
    uint32_t badLine = 0;
    if (ParseTextTableSource(source.str(), writer, badLine) != kTextTableOk) return false;
    const CRefString name = Installation().FileName("VXWIN.MNU");
    if (writer.Write(kRoleAsGiven, name) != kTextTableOk) return false;
    return TheTextTable().Load(name);
  }

  std::unique_ptr<CAttributeDialog> Make(const char* common, const char* varying,
                                         uint8_t partOfSpeech = kNoun) {
    return std::make_unique<CAttributeDialog>(nullptr, kAttributeDialogResource, session_,
                                              partOfSpeech, Set(common), Set(varying));
  }
  // The box of the attribute with that internal name.
  static sv::TriStateBox* Box(CAttributeDialog& dialog, const char* internal) {
    for (uint32_t i = 0; i < dialog.GetBoxCount(); ++i) {
      if (U(dialog.GetInternalName(i)) == internal) return dialog.GetBox(i);
    }
    return nullptr;
  }

  CPairSession session_;
};

TEST_F(AttributeDialogTest, NamesTranslateThroughTheEnglishListAndTheUiLanguageComesBack) {
  struct SCase {
    const char* internal;
    const char* display;
  };
  const SCase cases[] = {
      {"Family", "Familienname"},
      {"Nationality=1,x", "Nationalität=1,x"},
      {"Mass=", "Stoffname="},
      {"Unknown", "Unknown"},
      {"Unknown=Family", "Unknown=Family"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(U(ToDisplayName(FromUtf8(c.internal), session_, kNoun)), c.display);
    EXPECT_EQ(session_.GetUiLanguage(), kLangGerman);
    EXPECT_EQ(U(ToInternalName(FromUtf8(c.display), session_, kNoun)), c.internal);
    EXPECT_EQ(session_.GetUiLanguage(), kLangGerman);
  }
  // Names compare exactly; an internal name is no display name.
  EXPECT_EQ(U(ToInternalName(CRefString("Family"), session_, kNoun)), "Family");
  EXPECT_EQ(U(ToInternalName(CRefString("familienname"), session_, kNoun)), "familienname");
  // With an English interface nothing is translated.
  session_.SetUiLanguage(kLangEnglish);
  EXPECT_EQ(U(ToDisplayName(CRefString("Familienname"), session_, kNoun)), "Familienname");
  EXPECT_EQ(U(ToInternalName(CRefString("Familienname"), session_, kNoun)), "Familienname");
  EXPECT_EQ(session_.GetUiLanguage(), kLangEnglish);
}

TEST_F(AttributeDialogTest, TypedTextBecomesOneSpecificationPerLineUnderInternalNames) {
  struct SCase {
    const char* text;
    const char* expected;
  };
  const SCase cases[] = {
      {"Familienname\r\nStoffname=2\r\n", "+Family+Mass=2"},
      {"Zeit\n\nBelebt", "+Time+Animate"},        // an empty line, a last line without LF
      {"Zeit+Ort\r\n", "+Zeit+Ort"},  // '+' starts another specification; the line is no name
      {"Eigenname=a,1\r\nFoo\r", "+Proper=a,1+Foo\r"},  // only a CR before LF goes
      {"", ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Text(ParseAttributeText(session_, kNoun, FromUtf8(c.text))), c.expected) << c.text;
  }
}

TEST_F(AttributeDialogTest, BoxesAndTextsShowTheTwoSetsInTheUiLanguage) {
  auto dialog = Make("+Family+Mass=1+Human", "+Animate");
  ASSERT_EQ(dialog->GetBoxCount(), kNounNames.size());
  EXPECT_EQ(dialog->GetStatus(), 0);
  // In the engine's order, with the German names as texts.
  EXPECT_EQ(U(dialog->GetBox(0)->GetText()), "Belebt");
  EXPECT_EQ(U(dialog->GetInternalName(0)), "Animate");
  struct SCase {
    const char* name;
    sv::TriState state;
    bool triState;
  };
  const SCase cases[] = {
      {"Family", sv::STATE_CHECK, false},
      {"Human", sv::STATE_CHECK, false},
      {"Mass", sv::STATE_NOCHECK, false},  // it has a value: only its line shows it
      {"Animate", sv::STATE_DONTKNOW, true},
      {"City", sv::STATE_NOCHECK, false},
  };
  for (const SCase& c : cases) {
    sv::TriStateBox* box = Box(*dialog, c.name);
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_EQ(box->GetState(), c.state) << c.name;
    EXPECT_EQ(box->IsTriStateEnabled(), c.triState) << c.name;
  }
  EXPECT_EQ(U(dialog->GetCommonText().GetText()), "Familienname\nStoffname=1\nMenschlich\n");
  EXPECT_EQ(U(dialog->GetVaryingText().GetText()), "Belebt\n");
  EXPECT_TRUE(dialog->GetVaryingText().IsVisible());
  EXPECT_TRUE(dialog->GetVaryingLabel().IsVisible());
  // The common text takes the upper half when a varying text is shown.
  const sv::Rectangle common(dialog->GetCommonText().GetPosPixel(),
                             dialog->GetCommonText().GetSizePixel());
  EXPECT_LE(common.bottom, dialog->GetOutputSizePixel().height / 2);
  EXPECT_GT(dialog->GetVaryingText().GetPosPixel().y, common.bottom);

  auto plain = Make("+Family", "");
  EXPECT_FALSE(plain->GetVaryingText().IsVisible());
  EXPECT_FALSE(plain->GetVaryingLabel().IsVisible());
  EXPECT_GT(plain->GetCommonText().GetSizePixel().height, common.GetHeight());
}

TEST_F(AttributeDialogTest, OkMergesTheBoxesAndTheTextsAndARemovalWins) {
  auto dialog = Make("+Family+Human+Mass=1", "+Animate+City");
  // Unchecked while its line stays; its line deleted while it stays checked.
  Box(*dialog, "Family")->SetState(sv::STATE_NOCHECK);
  dialog->GetCommonText().SetText(FromUtf8("Familienname\nStoffname=2\nZeit\n"));
  // Undecided to checked: from the varying set to the common set.
  sv::TriStateBox* animate = Box(*dialog, "Animate");
  animate->SetState(sv::STATE_CHECK);
  // A line typed into the varying text.
  dialog->GetVaryingText().SetText(FromUtf8("Belebt\nStadt\nOrt\n"));
  dialog->OnButton(&dialog->GetOkButton());
  EXPECT_EQ(Text(dialog->GetCommonSet()), "+Mass=2+Time+Animate");
  EXPECT_EQ(Text(dialog->GetVaryingSet()), "+City+Place");
}

TEST_F(AttributeDialogTest, CancelEndsWithZeroAndLeavesBothSets) {
  auto dialog = Make("+Family", "+Animate");
  EXPECT_EQ(ExecuteAndAct(*dialog,
                          [&] {
                            dialog->GetCommonText().SetText(CRefString("Zeit\n"));
                            dialog->GetCancelButton().Click();
                          }),
            0);
  EXPECT_EQ(Text(dialog->GetCommonSet()), "+Family");
  EXPECT_EQ(Text(dialog->GetVaryingSet()), "+Animate");
  EXPECT_EQ(ExecuteAndAct(*dialog, [&] { dialog->GetOkButton().Click(); }), 1);

  sv::Help& help = TestApp().GetHelp();
  help.ClearRequests();
  dialog->GetHelpButton().Click();
  ASSERT_EQ(help.GetRequests().size(), 1u);
  EXPECT_EQ(help.GetRequests()[0].id, 24u);
}

TEST_F(AttributeDialogTest, HelpAskedForWhileTheDialogRunsAnswersOverIt) {
  ASSERT_TRUE(Installation().WriteFile("LEXWORKS.HLP", ShippedHelpText()));
  TestApp().SetDictionaryHelp();
  auto dialog = Make("+Family", "+Animate");
  sv::SHelpWindowState during;
  EXPECT_EQ(ExecuteAndAct(*dialog,
                          [&] {
                            dialog->GetHelpButton().Click();
                            during = sv::GetHelpWindowState();
                            sv::CloseHelpWindow();
                            dialog->GetCancelButton().Click();
                          }),
            0);
  EXPECT_TRUE(during.open);
  EXPECT_EQ(during.pageId, 24u);
  // A dialog blocks the windows that were there before it: the help stands
  // over the dialog instead of under it.
  EXPECT_TRUE(during.answers);
  EXPECT_TRUE(during.modal);

  // Without a dialog the help stands beside the windows and holds none.
  TestApp().StartHelp(24);
  const sv::SHelpWindowState after = sv::GetHelpWindowState();
  EXPECT_TRUE(after.open);
  EXPECT_TRUE(after.answers);
  EXPECT_FALSE(after.modal);
  sv::CloseHelpWindow();
}

TEST_F(AttributeDialogTest, TheOkButtonReadsAsTheMessageBoxesOkOfTheInterfaceLanguage) {
  // The dialog's OK button has no text of its own: it reads as the message
  // boxes' OK of the resources (Spanish "Aceptar", as the help names it),
  // here a text no language has.
  sv::CResourceSet& resources = sv::GetResources();
  ASSERT_TRUE(resources.LoadTranslation("String 65001 \"Annehmen\"\n", "test"));
  auto dialog = Make("+Family", "+Animate");
  ASSERT_TRUE(resources.LoadTranslation("String 65001 \"OK\"\n", "test"));
  EXPECT_EQ(ToUtf8(dialog->GetOkButton().GetText()), "Annehmen");
}

TEST_F(AttributeDialogTest, TheScrollBarMovesTheBoxesByWholeRows) {
  auto dialog = Make("", "");
  const uint16_t rows = dialog->GetVisibleRows();
  const int32_t h = dialog->GetRowHeight();
  ASSERT_GT(rows, 0);
  ASSERT_LT(rows, dialog->GetAttributeCount()) << "the grid shows every box";
  sv::ScrollBar& bar = dialog->GetScrollBar();
  EXPECT_TRUE(bar.IsEnabled());
  EXPECT_EQ(bar.GetRange().max, dialog->GetAttributeCount() - rows);
  EXPECT_EQ(bar.GetPageSize(), rows - 1);
  EXPECT_EQ(dialog->GetBox(1)->GetPosPixel(), sv::Point(h / 4, h + h / 4));
  EXPECT_EQ(dialog->GetBox(0)->GetSizePixel().width, dialog->GetGrid().GetOutputSizePixel().width);

  bar.DoScroll(sv::SCROLL_LINEDOWN);
  EXPECT_EQ(dialog->GetFirstVisibleRow(), 1);
  EXPECT_FALSE(dialog->GetBox(0)->IsVisible());
  EXPECT_TRUE(dialog->GetBox(1)->IsVisible());
  EXPECT_EQ(dialog->GetBox(1)->GetPosPixel(), sv::Point(h / 4, h / 4));
  bar.DoScroll(sv::SCROLL_LINEUP);
  EXPECT_EQ(dialog->GetFirstVisibleRow(), 0);
  EXPECT_TRUE(dialog->GetBox(0)->IsVisible());
  EXPECT_EQ(dialog->GetBox(0)->GetPosPixel(), sv::Point(h / 4, h / 4));
}

TEST_F(AttributeDialogTest, APartOfSpeechWithoutAttributesGivesAnEmptyGrid) {
  uint8_t none = 0;
  for (uint8_t pos = 4; pos <= 21 && none == 0; ++pos) {
    if (session_.GetAttributeCount(pos) == 0) none = pos;
  }
  ASSERT_NE(none, 0);
  auto dialog = Make("+Family", "", none);
  EXPECT_EQ(dialog->GetBoxCount(), 0u);
  EXPECT_FALSE(dialog->GetScrollBar().IsEnabled());
  // A name no attribute of the class has is shown and kept as it is.
  EXPECT_EQ(U(dialog->GetCommonText().GetText()), "Family\n");
  dialog->OnButton(&dialog->GetOkButton());
  EXPECT_EQ(Text(dialog->GetCommonSet()), "+Family");
}

TEST_F(AttributeDialogTest, TheDialogReachesTheScreen) {
  auto dialog = Make("+Family+Mass=1", "+Animate");
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(*dialog, "AttributeDialog.png", 5000, shot));
  EXPECT_GT(shot.distinctColors, 8u);
  dialog->Hide();
}

}  // namespace attribute_dialog_test
