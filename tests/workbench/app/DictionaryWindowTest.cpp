// The dictionary window over a real engine on a small installation: the
// first window, looking words up, the window limit, the commands on the
// search field, switching the direction and the views.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "support/EditorEntries.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/app/DictionaryWindow.h"
#include "workbench/common/EngineList.h"
#include "workbench/common/Messages.h"
#include "workbench/common/StringIds.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/SyntheticInput.h"

namespace dictionary_window_test {

// Brings the engine's wide text into the same UTF-8 form as the windows' text, so that the two can
// be compared.
std::string U(const CWideString& text) { return ToUtf8(CRefString::FromWide(text)); }

// Gives the application an engine list over the fixture's engine. Sessions from Pair and windows
// opened through the application thus work on the same dictionaries, and what one stores or
// deletes the other can see.
class DictionaryWindowTest : public CWorkbenchEngineTest {
 protected:
  void StartWith(const SEngineInstallationOptions& options) {
    Start(options);
    // The application takes ownership of its list, so it gets a second one instead of the list the
    // fixture keeps for OpenPair.
    auto list = std::make_unique<CEngineList>(new CSingleEngineDirectory(&Engine()));
    list->SetUiLanguage(kLangEnglish);
    list->CountPairs();
    TestApp().SetEngineList(std::move(list));
  }

  // Takes things down from the top: the windows first, then the application's list, and last the
  // engine beneath both. Deleting a window also takes it out of the count, which is what ends the
  // loop.
  void TearDown() override {
    while (GetDictionaryWindowCount() > 0) delete GetDictionaryWindow(0);
    TestApp().SetEngineList(nullptr);
    CWorkbenchEngineTest::TearDown();
  }

  static SEngineInstallationOptions EnglishGerman() {
    return SEngineInstallationOptions().Pairs({"EG"}).Entries(
        "EG", {"English\tNoun\tEnglisch\t", "cat\tNoun\tKatze\t", "ice cream\tNoun\tEis\t"});
  }

  // Opens a new session on each call, so a check made through it does not lean on the session a
  // window holds.
  CPairSession Pair() { return OpenPair("EG"); }
};

// Calls the start of CInstalledEngineTest directly, because the one in CWorkbenchEngineTest
// insists on at least one pair and would fail here by design. The list under test is therefore a
// local one.
TEST_F(DictionaryWindowTest, NoPairMessageNamesTheDirectorySearched) {
  // An installation without main dictionaries, and a dictionary directory
  // without a single one: no pair loads.
  ASSERT_NO_FATAL_FAILURE(CInstalledEngineTest::Start(SEngineInstallationOptions()
                                                          .Pairs({"EG"})
                                                          .Omit("EGGEN.IDD")
                                                          .Omit("GEGEN.IDD")
                                                          .EngineCfg("-Q dicts")));
  CEngineList list(new CSingleEngineDirectory(&Engine()));
  EXPECT_EQ(list.CountPairs(), 0);
  const std::string directory = ToUtf8(Engine().GetDictionaryDirectory());
  // Shows that the -Q setting took effect, so the comparison below is made with the configured
  // directory and not with a default one.
  EXPECT_NE(directory.find("dicts/"), std::string::npos) << directory;
  EXPECT_EQ(ToUtf8(NoEnginesMessage(list)),
            ToUtf8(GetResString(kStrNoEngines)) + "\n" + directory);
}

TEST_F(DictionaryWindowTest, TheFirstWindowShowsTheSourceLanguagesOwnNameSilently) {
  StartWith(EnglishGerman());
  CMessBoxRecorder boxes;
  // The empty word leaves the choice to the window, which starts at the source language's own
  // name. That is why EnglishGerman holds an entry for "English".
  CDictionaryWindow* window = OpenOrActivateDictionaryWindow(Pair(), CRefString(), false, false);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(ToUtf8(window->GetCurrentWord()), "English");
  EXPECT_GT(window->GetEntries().GetCount(), 0u);
  // The title mixes two sources: its first word comes from the German test resources, while the
  // language names are asked for in English, the language set on the engine list.
  EXPECT_EQ(ToUtf8(window->GetText()),
            "Wörterbuch " + U(Engine().GetLanguageName(kLangEnglish, kLangEnglish)) + " / " +
                U(Engine().GetLanguageName(kLangGerman, kLangEnglish)));
  EXPECT_TRUE(window->IsFullView());
  EXPECT_FALSE(window->IsEditing());
}

TEST_F(DictionaryWindowTest, AWordThatIsNoEntryShowsTheNearestHeadword) {
  StartWith(EnglishGerman());
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("house"), false);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ToUtf8(window->GetCurrentWord()), "house");
  {
    CMessBoxRecorder boxes;
    // The last argument decides whether a miss is reported. With false the window moves quietly to
    // a near headword; with true, as for "zzzq" below, it also shows a box. The answer is false
    // both times, because it tells whether the word itself was found.
    EXPECT_FALSE(window->LookUpWord(FromUtf8("cau"), false));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_NE(ToUtf8(window->GetCurrentWord()), "cau");
    EXPECT_GT(window->GetEntries().GetCount(), 0u);
  }
  CMessBoxRecorder boxes;
  EXPECT_FALSE(window->LookUpWord(FromUtf8("zzzq"), true));
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "Das Wort 'zzzq' wurde nicht im Wörterbuch gefunden.");
}

TEST_F(DictionaryWindowTest, TextOutsideTheDictionarysAlphabetShowsNoEntry) {
  StartWith(EnglishGerman());
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("cat"), false);
  ASSERT_NE(window, nullptr);
  ASSERT_GT(window->GetEntries().GetCount(), 0u);
  CHistoryComboBox& field = window->GetSearchPanel().GetSearchField();
  field.SetText(CRefString());
  field.GrabFocus();
  CMessBoxRecorder boxes;
  // Cyrillic letters have no place in Windows-1252. Typing them has to empty both the word and the
  // entries, in contrast to "cau" in the test above, which ends at a neighbouring headword.
  sv::SendText(field, "дом");
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(window->GetEntries().GetCount(), 0u);
  EXPECT_EQ(ToUtf8(window->GetCurrentWord()), "");
  // A word of the alphabet brings the entries back.
  field.SetText(CRefString());
  sv::SendText(field, "cat");
  EXPECT_EQ(ToUtf8(window->GetCurrentWord()), "cat");
  EXPECT_GT(window->GetEntries().GetCount(), 0u);
}

TEST_F(DictionaryWindowTest, HelpSaysThatItIsNotInstalled) {
  StartWith(EnglishGerman());
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("cat"), false);
  ASSERT_NE(window, nullptr);
  // The help object belongs to the shared application and keeps its log from test to test, so the
  // log is cleared before requests are counted.
  TestApp().GetHelp().ClearRequests();
  CMessBoxRecorder boxes;
  // The command counts as handled even though the help file is absent, and the request is logged
  // all the same with page 6, the page for browsing.
  EXPECT_TRUE(window->ExecuteCommand(5008));
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "Die Hilfe ist nicht installiert: LEXWORKS.HLP");
  ASSERT_EQ(TestApp().GetHelp().GetRequests().size(), 1u);
  EXPECT_EQ(TestApp().GetHelp().GetRequests()[0].id, 6u);
}

TEST_F(DictionaryWindowTest, HelpOpensAtThePageOfBrowsingOrEditing) {
  StartWith(EnglishGerman());
  // Without this file the same command ends in the "nicht installiert" box of the test above.
  ASSERT_TRUE(Installation().WriteFile("LEXWORKS.HLP", ShippedHelpText()));
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("cat"), false);
  ASSERT_NE(window, nullptr);
  CMessBoxRecorder boxes;
  // The help key; the resources of the tests speak German.
  EXPECT_TRUE(window->ExecuteCommand(5008));
  // The state is a copy taken at this moment, so it has to be fetched again after the next click.
  sv::SHelpWindowState state = sv::GetHelpWindowState();
  EXPECT_TRUE(state.open);
  EXPECT_EQ(state.pageId, 6u);
  EXPECT_EQ(ToUtf8(state.title), "Hilfe zum Wörterbuch: Das Wörterbuchfenster");
  // The toolbar's Edit button opens the editor; its Help button then opens
  // the editing page.
  window->GetButton(4).Click();
  ASSERT_TRUE(window->IsEditing());
  window->GetButton(7).Click();
  state = sv::GetHelpWindowState();
  EXPECT_EQ(state.pageId, 8u);
  EXPECT_EQ(ToUtf8(state.title), "Hilfe zum Wörterbuch: Einen Eintrag bearbeiten");
  EXPECT_TRUE(boxes.Texts().empty());
  // TearDown deletes only dictionary windows, so the help window is closed here and does not stay
  // open for later tests.
  sv::CloseHelpWindow();
}

TEST_F(DictionaryWindowTest, AfterADeleteTheWindowShowsTheNeighbourInItsPlaceWithItsEntry) {
  StartWith(EnglishGerman());
  {
    CPairSession session = Pair();
    // The word must be new to member 0: the test stores it, deletes it and then expects no entry
    // for it to be left.
    ASSERT_FALSE(session.HasHeadword(0, CWideString::FromText("gnu")));
    ASSERT_EQ(session.StoreEntry(0, CWideString::FromText("gnu"),
                                 MakeEditorEntry(kLangEnglish, kLangGerman, "gnu", {"Gnu"})),
              0);
  }
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("gnu"), false);
  ASSERT_NE(window, nullptr);
  ASSERT_GT(window->GetEntries().GetCount(), 0u);
  // The list stood elsewhere before: the word shown afterwards must come
  // from the deleted word, not from where the list last was.
  ASSERT_TRUE(window->LookUpWord(FromUtf8("ice cream"), false));
  ASSERT_TRUE(window->LookUpWord(FromUtf8("gnu"), false));
  // Worked out while "gnu" still exists and through a session of its own, so the expected word
  // does not depend on what the window does during the delete.
  const std::string neighbour = U(Pair().GetNextHeadword(CWideString::FromText("gnu")));
  // An empty neighbour, or "gnu" itself, would make the comparisons at the end meaningless.
  ASSERT_FALSE(neighbour.empty());
  ASSERT_NE(neighbour, "gnu");

  // Deleting is done from the editor here: button 4 opens it, and button 6 then asks before it
  // removes the entry.
  window->GetButton(4).Click();
  ASSERT_TRUE(window->IsEditing());
  CMessBoxRecorder boxes;
  // Without a queued answer the recorder would press the box's default button, which need not be
  // Yes.
  boxes.QueueAnswer(sv::RET_YES);
  window->GetButton(6).Click();
  ASSERT_EQ(boxes.Texts().size(), 1u) << "the question";
  // Both checks use fresh sessions and show that the word is gone from the dictionary, not merely
  // from the window.
  ASSERT_FALSE(Pair().HasHeadword(0, CWideString::FromText("gnu")));
  ASSERT_EQ(Pair().FindEntries(CWideString::FromText("gnu")).GetCount(), 0u);
  EXPECT_FALSE(window->IsEditing());
  EXPECT_EQ(ToUtf8(window->GetCurrentWord()), neighbour);
  EXPECT_EQ(ToUtf8(window->GetSearchPanel().GetSearchField().GetText()), neighbour);
  EXPECT_GT(window->GetEntries().GetCount(), 0u) << "the neighbour's entry is shown";
}

TEST_F(DictionaryWindowTest, MessageBoxesCarryTheApplicationsTitle) {
  StartWith(EnglishGerman());
  TestApp().PrepareTexts();
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("cat"), false);
  ASSERT_NE(window, nullptr);
  CMessBoxRecorder boxes;
  EXPECT_FALSE(window->LookUpWord(FromUtf8("zzzq"), true));
  // Texts gives only the message, so the title is read from the full record.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(ToUtf8(boxes.Boxes()[0].title), "Wörterbuch-Werkbank");
}

TEST_F(DictionaryWindowTest, OnePairBothWaysAllowsFourWindowsAndNotAFifth) {
  StartWith(EnglishGerman());
  // Four windows with the same direction and the same word are accepted, so duplicates do not
  // matter to the limit, only the number of windows.
  for (int i = 0; i < 4; ++i) ASSERT_NE(OpenDictionaryWindow(Pair(), FromUtf8("dog"), false), nullptr);
  CMessBoxRecorder boxes;
  EXPECT_EQ(OpenDictionaryWindow(Pair(), FromUtf8("dog"), false), nullptr);
  // The refused window leaves no trace in the count, which a window made and then abandoned would.
  EXPECT_EQ(GetDictionaryWindowCount(), 4u);
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"Es können keine zusätzlichen Wörterbuchfenster geöffnet werden."});
  // Closing one makes room again.
  delete GetDictionaryWindow(0);
  EXPECT_NE(OpenDictionaryWindow(Pair(), FromUtf8("dog"), false), nullptr);
}

TEST_F(DictionaryWindowTest, ReuseFindsAWindowOfTheSameLanguages) {
  StartWith(EnglishGerman());
  CDictionaryWindow* first = OpenDictionaryWindow(Pair(), FromUtf8("dog"), false);
  ASSERT_NE(first, nullptr);
  // With true as the last argument an open window for the same languages is used again: the same
  // pointer comes back and only its word changes from "dog" to "cat".
  EXPECT_EQ(OpenOrActivateDictionaryWindow(Pair(), FromUtf8("cat"), false, true), first);
  EXPECT_EQ(ToUtf8(first->GetCurrentWord()), "cat");
  EXPECT_EQ(GetDictionaryWindowCount(), 1u);
  CPairSession reversed = Pair();
  // The languages are the same two, but source and target have changed places, so the first window
  // no longer matches and a second one opens.
  ASSERT_TRUE(reversed.ReverseDirection());
  CDictionaryWindow* other = OpenOrActivateDictionaryWindow(reversed, FromUtf8("Hund"), false, true);
  EXPECT_NE(other, first);
  EXPECT_EQ(GetDictionaryWindowCount(), 2u);
}

// The selection and the delete-forward rule of the search field, as a
// table: text, selection, what is left.
TEST_F(DictionaryWindowTest, DeleteForwardInTheSearchFieldRemovesOneCharacterOrOneLineEnd) {
  StartWith(EnglishGerman());
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("dog"), false);
  ASSERT_NE(window, nullptr);
  // The window is shown first because the cases below need the field to take the focus.
  window->Show();
  struct SCase {
    const char* text;
    uint16_t from;
    uint16_t to;
    const char* left;
  } cases[] = {
      {"ab\r\ncd", 2, 2, "abcd"},     // before a line end: both characters
      {"ab\r\ncd", 1, 1, "a\r\ncd"},  // before an ordinary character: that one only
      {"abcdef", 1, 4, "aef"},        // a selection: just the selection
      {"abc", 3, 3, "abc"},           // at the end: nothing
  };
  CHistoryComboBox& field = window->GetSearchPanel().GetSearchField();
  for (const SCase& c : cases) {
    field.SetText(CRefString(c.text));
    field.GrabFocus();
    ASSERT_TRUE(field.HasFocus());
    // Equal ends stand for a bare caret. In the first case it lies after "ab", directly before the
    // line end, so one command removes both of its characters and "abcd" is left.
    field.SetSelection(sv::Selection{c.from, c.to});
    EXPECT_TRUE(window->ExecuteCommand(kCmdDeleteForward));
    EXPECT_EQ(std::string(field.GetText().GetText()), c.left) << c.text << " " << c.from;
  }
}

TEST_F(DictionaryWindowTest, PasteLooksUpTheClipboardWordWithoutItsBlanks) {
  StartWith(EnglishGerman());
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("dog"), false);
  ASSERT_NE(window, nullptr);
  window->Show();
  sv::Clipboard::CopyString(CRefString("  cat  "));
  // Elsewhere the field's commands do nothing but still answer handled.
  window->GetEntryView().GetBodyPane().GrabFocus();
  // With the focus in the entry text these commands must not touch the search field. The clipboard
  // already holds "cat", so a paste that ignored the focus would show up as a changed word.
  for (uint16_t command : {kCmdCut, kCmdPaste, kCmdDeleteForward}) {
    EXPECT_TRUE(window->ExecuteCommand(command));
  }
  EXPECT_EQ(ToUtf8(window->GetCurrentWord()), "dog");
  window->GetSearchPanel().GetSearchField().GrabFocus();
  EXPECT_TRUE(window->ExecuteCommand(kCmdPaste));
  EXPECT_EQ(ToUtf8(window->GetCurrentWord()), "cat");
  // An unknown command answers false, which sets it apart from a known one that merely had nothing
  // to do.
  EXPECT_FALSE(window->ExecuteCommand(4711));
}

TEST_F(DictionaryWindowTest, SwitchLanguageFollowsTheSelectedTranslation) {
  StartWith(EnglishGerman());
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("dog"), false);
  ASSERT_NE(window, nullptr);
  window->Show();
  CEntryBodyPane& body = window->GetEntryView().GetBodyPane();
  // Find the heading and a translation line among the body's items.
  int heading = -1;
  int translation = -1;
  for (uint16_t i = 0; i < body.GetItemCount(); ++i) {
    if (body.GetItem(i).kind == 1 && heading < 0) heading = i;
    if (body.GetItem(i).kind == 3 && translation < 0) translation = i;
  }
  ASSERT_GE(heading, 0);
  ASSERT_GE(translation, 0);
  // A heading gives no word to look up in the other direction, so switching is greyed until a
  // translation is selected. The toolbar is brought up to date by hand after each selection.
  body.SelectItem(static_cast<uint16_t>(heading), true);
  window->UpdateToolbar(true);
  EXPECT_EQ(window->GetButton(1).GetState(), kBitmapButtonDisabled);
  body.SelectItem(static_cast<uint16_t>(translation), true);
  window->UpdateToolbar(true);
  EXPECT_EQ(window->GetButton(1).GetState(), kBitmapButtonNormal);
  window->OnSwitchLanguage(nullptr);
  EXPECT_TRUE(window->IsReversed());
  EXPECT_EQ(window->GetCurrentSession().GetSourceLanguage(), kLangGerman);
  // The selected translation of "dog" becomes the headword looked up in the reversed direction.
  EXPECT_EQ(ToUtf8(window->GetCurrentWord()), "Hund");
  EXPECT_GT(window->GetEntries().GetCount(), 0u);
  // And back.
  body.SelectItem(static_cast<uint16_t>(translation), true);
  window->OnSwitchLanguage(nullptr);
  // Only the direction is checked on the way back, not the word that comes up.
  EXPECT_FALSE(window->IsReversed());
  EXPECT_EQ(window->GetCurrentSession().GetSourceLanguage(), kLangEnglish);
}

// The index of the first body item of that kind (1 heading, 3 translation).
int FirstItemOfKind(CEntryBodyPane& body, int kind) {
  for (uint16_t i = 0; i < body.GetItemCount(); ++i) {
    if (body.GetItem(i).kind == kind) return i;
  }
  // No match gives -1, which would become 65535 if cast to uint16_t.
  return -1;
}

TEST_F(DictionaryWindowTest, AGreyedButtonsTooltipSaysWhyItCannotBeUsed) {
  // The entries are chosen for their word counts: "tomcat" is one word with a translation of two,
  // and "ice cream" is a headword of two.
  StartWith(SEngineInstallationOptions().Pairs({"EG"}).Entries(
      "EG", {"tomcat\tNoun\tmännliche Katze\t", "ice cream\tNoun\tEis\t"}));
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("tomcat"), false);
  ASSERT_NE(window, nullptr);
  window->Show();
  CEntryBodyPane& body = window->GetEntryView().GetBodyPane();
  const int heading = FirstItemOfKind(body, 1);
  const int translation = FirstItemOfKind(body, 3);
  ASSERT_GE(heading, 0);
  ASSERT_GE(translation, 0);
  // GetTooltipText gives the plain text and GetShownTooltipText what the user sees, which has the
  // reason in brackets after it while the button is grey for one.
  const std::string switchText = ToUtf8(window->GetButton(1).GetTooltipText());
  const auto because = [&](EStringId reason) {
    return switchText + " (" + ToUtf8(GetResString(reason)) + ")";
  };
  struct SCase {
    int item;
    EStringId reason;
  };
  // Both selections grey the same button, so its state alone cannot tell them apart; only the
  // reason in the tooltip does.
  for (const SCase& c : {SCase{heading, kStrNoTranslationChosen}, SCase{translation, kStrTranslationOfSeveralWords}}) {
    body.SelectItem(static_cast<uint16_t>(c.item), true);
    window->UpdateToolbar(true);
    EXPECT_EQ(window->GetButton(1).GetState(), kBitmapButtonDisabled) << c.item;
    EXPECT_EQ(ToUtf8(window->GetButton(1).GetShownTooltipText()), because(c.reason)) << c.item;
  }
  // Inactive, every button is grey for no reason of its own.
  window->UpdateToolbar(false);
  EXPECT_EQ(ToUtf8(window->GetButton(1).GetShownTooltipText()), switchText);
  // A headword of several words cannot be inflected; one word can.
  window->LookUpWord(FromUtf8("ice cream"), false);
  body.SelectItem(static_cast<uint16_t>(FirstItemOfKind(body, 1)), true);
  window->UpdateToolbar(true);
  const std::string inflectText = ToUtf8(window->GetButton(2).GetTooltipText());
  EXPECT_EQ(ToUtf8(window->GetButton(2).GetShownTooltipText()),
            inflectText + " (" + ToUtf8(GetResString(kStrWordOfSeveralWords)) + ")");
  window->LookUpWord(FromUtf8("tomcat"), false);
  body.SelectItem(static_cast<uint16_t>(FirstItemOfKind(body, 1)), true);
  window->UpdateToolbar(true);
  // Selecting the heading of a one-word entry frees the button, and the reason has to vanish from
  // the tooltip along with the grey state.
  EXPECT_EQ(window->GetButton(2).GetState(), kBitmapButtonNormal);
  EXPECT_EQ(ToUtf8(window->GetButton(2).GetShownTooltipText()), inflectText);
}

TEST_F(DictionaryWindowTest, TheCompactViewHidesTheSearchPanelAndMovesTheFocusOn) {
  StartWith(EnglishGerman());
  CDictionaryWindow* window = OpenDictionaryWindow(Pair(), FromUtf8("dog"), false);
  ASSERT_NE(window, nullptr);
  window->Show();
  CHistoryComboBox& field = window->GetSearchPanel().GetSearchField();
  field.GrabFocus();
  ASSERT_TRUE(field.HasFocus());
  // Button 0 mirrors the view: latched while the search panel is shown, normal in the compact
  // view.
  EXPECT_EQ(window->GetButton(0).GetState(), kBitmapButtonLatched);
  EXPECT_TRUE(window->ExecuteCommand(kCmdSearch));
  EXPECT_FALSE(window->IsFullView());
  EXPECT_FALSE(field.IsVisible());
  // A hidden field that kept the focus would go on receiving the user's keys unseen.
  EXPECT_FALSE(field.HasFocus());
  EXPECT_EQ(window->GetButton(0).GetState(), kBitmapButtonNormal);
  EXPECT_EQ(window->GetButton(5).GetState(), kBitmapButtonDisabled);  // Add needs the full view
  // The same command switches back, so it works as a toggle and needs no second command for the
  // full view.
  EXPECT_TRUE(window->ExecuteCommand(kCmdSearch));
  EXPECT_TRUE(window->IsFullView());
  EXPECT_TRUE(field.IsVisible());
}

}  // namespace dictionary_window_test
