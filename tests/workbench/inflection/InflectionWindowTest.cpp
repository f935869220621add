// The inflection window over a real engine with German and English: the
// forms of a German verb and noun, the table of one form, the searched
// form, searching, copying, switching to the other language, reusing the
// pair's window, scrolling long paradigms and a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "model/grammar/PartOfSpeech.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/common/WindowPlacement.h"
#include "workbench/inflection/InflectionWindow.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/SyntheticInput.h"

namespace inflection_window_test {

// Runs the inflection window as a user would and compares what it then shows. The fixture starts
// an engine with German and English, Open looks a word up in a pair's session and shows it, and
// the tests then call the window's handlers or send keys. Forms, Rows and History turn the lists
// of the window into UTF-8 strings, so that a whole list is compared in one step. The windows
// belong to a registry outside the fixture, which reuses a pair's window, so two calls of Open can
// return the same pointer and TearDown has to delete what is left.
std::string U(const CWideString& text) { return ToUtf8(CRefString::FromWide(text)); }
CWideString W(const char* utf8) { return FromUtf8(utf8).ToWide(); }

// The entries added in SetUp are not the only words in use: Hund and house, which some tests open,
// have to come from the data the engine fixture brings along.
class InflectionWindowTest : public CWorkbenchEngineTest {
 protected:
  void SetUp() override {
    TestApp();
    // The fields of an entry are parted by tabs: headword, word class, translation, and for a noun
    // its gender. The gender decides which forms the noun lists, and the two words of "bath towel"
    // are what the test of the disabled switch needs.
    Start(SEngineInstallationOptions()
              .Pairs({"EG"})
              .Entries("GE", {"kaufen\tVerb\tbuy\t", "Tisch\tNoun\ttable\t+Masculine",
                              "Handtuch\tNoun\tbath towel\t+Neuter"}));
    // The language definitions are written before a test opens a pair. A write that fails ends
    // SetUp, and the body of the test is then not run.
    ASSERT_TRUE(Installation().WriteFile("German.idf", ShippedLanguageDefinition("german", "German")));
    ASSERT_TRUE(Installation().WriteFile("English.idf", ShippedLanguageDefinition("english", "English")));
  }

  // Deleting a window takes it out of the registry, so index 0 is a different window on each pass
  // and the count falls to 0. This happens before the base class takes the engine down, because
  // the windows work on its sessions.
  void TearDown() override {
    while (GetInflectionWindowCount() > 0) delete GetInflectionWindow(0);
    CWorkbenchEngineTest::TearDown();
  }

  // The pair's window showing the word's first reading.
  CInflectionWindow* Open(const CPairSession& session, const char* word) {
    const CTransWordArray readings = session.FindEntries(W(word));
    EXPECT_GT(readings.GetCount(), 0u) << word;
    // The last argument counts readings from 1, unlike the index of GetAt, so 1 is the first
    // reading.
    return OpenInflectionWindow(session, readings.GetAt(0), 1);
  }

  // An index into the result is a position in the list, the same number that ChooseForm takes.
  static std::vector<std::string> Forms(CInflectionWindow& window) {
    std::vector<std::string> names;
    for (uint16_t i = 0; i < window.GetFormsList().GetEntryCount(); ++i) {
      names.push_back(ToUtf8(window.GetFormsList().GetEntry(i)));
    }
    return names;
  }

  // An index into the result is the pane's item index, so Rows()[3] and GetRow(3) mean the same
  // row.
  static std::vector<std::string> Rows(CInflectionWindow& window) {
    std::vector<std::string> rows;
    CInflectionPane& pane = window.GetPane();
    for (uint16_t i = 0; i < pane.GetItemCount(); ++i) rows.push_back(U(pane.GetRow(i).text));
    return rows;
  }

  // Picks a list position as the user does.
  static void ChooseForm(CInflectionWindow& window, uint16_t position) {
    // The handler is given just the list and no position, so the entry has to be selected before
    // the call.
    window.GetFormsList().SelectEntryPos(position);
    window.OnFormSelect(&window.GetFormsList());
  }

  // Reads the entries of the drop-down list, not the text in the field. An empty result means that
  // there is no history.
  static std::vector<std::string> History(CInflectionWindow& window) {
    std::vector<std::string> entries;
    CHistoryComboBox& field = window.GetSearchPanel().GetSearchField();
    for (uint16_t i = 0; i < field.GetEntryCount(); ++i) entries.push_back(ToUtf8(field.GetEntry(i)));
    return entries;
  }
};

TEST_F(InflectionWindowTest, AGermanVerbListsItsFormsAndEachFormItsRows) {
  CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
  EXPECT_EQ(U(window->GetHeadword()), "kaufen");
  EXPECT_EQ(Forms(*window),
            (std::vector<std::string>{"Non-finite forms", "Present", "Present subjunctive",
                                      "Past subjunctive", "Preterite", "Imperative",
                                      "Past participle as adjective", "Present participle as adjective"}));
  // The searched word is the infinitive: the first form, its first row.
  EXPECT_EQ(window->GetFormsList().GetSelectEntryPos(), 0);
  // A table need not hold persons or cases: here it has the infinitive and the two participles.
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"kaufen", "gekauft", "kaufend"}));
  EXPECT_EQ(window->GetPane().GetSelectedItem(), 0);

  ChooseForm(*window, 1);
  // For this verb the list position and the form number agree. Nouns are checked through
  // GetFormOfPosition instead.
  EXPECT_EQ(window->GetPane().GetForm(), 1);
  // The three persons of the singular come before those of the plural. Equal forms keep a row of
  // their own, so "kauft" and "kaufen" both appear twice.
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"kaufe", "kaufst", "kauft", "kaufen", "kauft", "kaufen"}));
  // Positions count from 0, so 4 is the fifth entry, the preterite.
  ChooseForm(*window, 4);
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"kaufte", "kauftest", "kaufte", "kauften", "kauftet", "kauften"}));
}

TEST_F(InflectionWindowTest, ALaterReadingOfAWordShowsItsOwnForms) {
  // A word of two readings, a verb and then a noun, as a dictionary window
  // hands one over with the reading the user chose.
  const CPairSession& session = OpenPair("GE");
  const CTransWordArray verb = session.FindEntries(W("kaufen"));
  const CTransWordArray noun = session.FindEntries(W("Tisch"));
  ASSERT_EQ(verb.GetCount(), 1u);
  ASSERT_EQ(noun.GetCount(), 1u);
  CTransWord word;
  word.AddAlternative(verb.GetAt(0).GetAlternative(0));
  word.AddAlternative(noun.GetAt(0).GetAlternative(0));
  // The empty path asks for the readings of the word itself; 2 proves that both were taken in
  // before the window is tested.
  ASSERT_EQ(word.GetAlternativeCount(CObjectPath()), 2);

  // The noun shown alone gives the rows to expect, so the test does not have to spell them out.
  CInflectionWindow* alone = OpenInflectionWindow(session, noun.GetAt(0), 1);
  const std::vector<std::string> nounRows = Rows(*alone);
  // Without this the next call would reuse the pair's window, and rows left from the noun shown
  // alone could pass for the right answer.
  delete alone;
  // Two empty lists would compare as equal and prove nothing.
  ASSERT_FALSE(nounRows.empty());

  // Readings count from 1: 1 would be the verb and 2 is the noun, added second.
  CInflectionWindow* window = OpenInflectionWindow(session, word, 2);
  EXPECT_EQ(window->GetPartOfSpeech(), kPosNoun);
  EXPECT_EQ(Rows(*window), nounRows);
}

TEST_F(InflectionWindowTest, RowsWithoutAFormAreLeftOutAndNotSelectable) {
  // The imperative has no third person singular; the short form of du
  // stands before the long one.
  CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
  // Position 5 is the imperative, the sixth entry of the verb's list.
  ChooseForm(*window, 5);
  EXPECT_EQ(window->GetFormOfPosition(5), 5);
  // Five rows remain: two for du, then one each for wir, ihr and the polite form. Valid item
  // indexes are therefore 0 to 4.
  EXPECT_EQ(Rows(*window),
            (std::vector<std::string>{"kauf", "kaufe", "kaufen", "kauft", "kaufen"}));
  // Row 3, "kauft", is selected first. The empty answer at the end then has to come from item 7,
  // which does not exist, and not from a table in which nothing was selected.
  window->GetPane().SelectItem(3, true);
  window->GetPane().SelectItem(7, true);
  EXPECT_TRUE(window->GetSelectedInflection().GetLength() == 0);
}

TEST_F(InflectionWindowTest, AGermanNounShowsItsCasesGroupedByGenderAndNumber) {
  CInflectionWindow* window = Open(OpenPair("GE"), "Tisch");
  const std::vector<std::string> forms = Forms(*window);
  // Guards the two indexes that follow; a shorter list ends the test here.
  ASSERT_GE(forms.size(), 2u);
  EXPECT_EQ(forms[0], "Masculine singular");
  EXPECT_EQ(forms[1], "Masculine plural");
  // The cases stand in the order nominative, accusative, dative, genitive: "Tisches" is the last
  // row here, and in the plural the dative "Tischen" is the third.
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"Tisch", "Tisch", "Tisch", "Tisches"}));
  ChooseForm(*window, 1);
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"Tische", "Tische", "Tischen", "Tische"}));
  // Every list position names the form it shows.
  for (uint16_t p = 0; p < forms.size(); ++p) {
    // The position in the list and the number of the form are two different counts, since a noun
    // lists only some of the forms. GetFormOfPosition leads from one to the other and has to agree
    // with what the pane shows.
    ChooseForm(*window, p);
    EXPECT_EQ(window->GetPane().GetForm(), window->GetFormOfPosition(p));
  }
}

TEST_F(InflectionWindowTest, ANounOfOneGenderListsOnlyTheFormsOfItsGender) {
  const struct {
    const char* word;
    std::vector<std::string> forms;
  } kCases[] = {
      {"Tisch", {"Masculine singular", "Masculine plural"}},
      {"Handtuch", {"Neuter singular", "Neuter plural"}},
  };
  // Both words belong to the same pair, so the second pass reuses the window of the first. The
  // neuter forms therefore have to replace the masculine ones and not be added to them.
  for (const auto& c : kCases) {
    CInflectionWindow* window = Open(OpenPair("GE"), c.word);
    EXPECT_EQ(Forms(*window), c.forms) << c.word;
    // The searched word's row is found in its own gender's forms.
    EXPECT_EQ(window->GetFormsList().GetSelectEntryPos(), 0) << c.word;
    EXPECT_EQ(Rows(*window).front(), c.word);
  }
}

TEST_F(InflectionWindowTest, F1AndTheHelpButtonOpenTheWindowsOwnHelpPage) {
  ASSERT_TRUE(Installation().WriteFile("LEXWORKS.HLP", ShippedHelpText()));
  CInflectionWindow* window = Open(OpenPair("GE"), "Tisch");
  // Collects the message boxes shown while it lives, so that the last check can tell that neither
  // way of opening the help raised one.
  CMessBoxRecorder boxes;
  // The key and the button; the resources of the tests speak German.
  const std::function<void()> ways[] = {[&] { EXPECT_TRUE(window->ExecuteCommand(5008)); },
                                        [&] { window->GetHelpButton().Click(); }};
  for (const auto& open : ways) {
    // The requests of the pass before are dropped, so the count of 1 below belongs to this way
    // alone.
    TestApp().GetHelp().ClearRequests();
    open();
    const auto& requests = TestApp().GetHelp().GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Just the end of the name is compared, because the folder in front of it is that of the
    // test's installation.
    EXPECT_TRUE(requests[0].file.EndsWith("LEXWORKS.HLP", 0));
    // The page is asked for by its number and not by a keyword, which is why the number can be
    // compared with that of the open page below.
    EXPECT_FALSE(requests[0].byKeyword);
    const sv::SHelpWindowState state = sv::GetHelpWindowState();
    EXPECT_TRUE(state.open);
    EXPECT_EQ(state.pageId, requests[0].id);
    EXPECT_EQ(ToUtf8(state.title), "Hilfe zum Wörterbuch: Das Beugungsfenster");
    // Closed again so that on the next pass an open help window is the work of that pass.
    sv::CloseHelpWindow();
  }
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(InflectionWindowTest, TheRowOfTheSearchedWordIsDrawnBoldAndSelected) {
  CInflectionWindow* window = Open(OpenPair("GE"), "Tisch");
  CInflectionPane& pane = window->GetPane();
  ASSERT_EQ(pane.GetSelectedItem(), 0);
  EXPECT_EQ(U(window->GetSearchedWord()), "Tisch");
  // Rows equal to the searched word are drawn in the bold match font, the
  // others in the plain form font: their rectangles have those widths.
  ASSERT_EQ(Rows(*window)[3], "Tisches");
  // GetTextSize measures with the font the pane has at the moment, so each font is set before its
  // text is measured. The rectangles of the rows were laid out earlier and are compared with these
  // widths.
  pane.ChangeFont(pane.GetFonts().match);
  const int32_t bold = pane.GetTextSize(CRefString("Tisch")).width;
  pane.ChangeFont(pane.GetFonts().form);
  const int32_t plain = pane.GetTextSize(CRefString("Tisches")).width;
  // Row 0 equals the searched word and gets the bold width; row 3, "Tisches", differs from it and
  // gets the plain one.
  EXPECT_EQ(pane.GetRow(0).rect.GetWidth(), bold);
  EXPECT_EQ(pane.GetRow(3).rect.GetWidth(), plain);
  EXPECT_EQ(pane.GetFonts().match.GetWeight(), sv::WEIGHT_BOLD);
}

TEST_F(InflectionWindowTest, ChangingTheSelectedRowAddsTheHeadwordToTheHistory) {
  CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
  CHistoryComboBox& field = window->GetSearchPanel().GetSearchField();
  // Removes what opening the window may have entered, so whatever is found later comes from the
  // calls of SelectItem.
  field.Clear();
  window->GetPane().SelectItem(0, true);  // already selected: nothing
  EXPECT_TRUE(History(*window).empty());
  // Row 2 is "kaufend", yet the history gets "kaufen": it keeps the headword, not the form that
  // was picked.
  window->GetPane().SelectItem(2, true);
  EXPECT_EQ(History(*window), (std::vector<std::string>{"kaufen"}));
}

TEST_F(InflectionWindowTest, SearchingAnotherWordShowsItsForms) {
  CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
  CHistoryComboBox& field = window->GetSearchPanel().GetSearchField();
  field.SetText(CRefString("Hund"));
  // The handler is called by hand, as a change made by typing would do it, and works on the text
  // set just before.
  window->GetSearchPanel().OnSearchModify(&field);
  EXPECT_EQ(U(window->GetHeadword()), "Hund");
  EXPECT_EQ(U(window->GetTranslation()), "dog");
  EXPECT_EQ(Forms(*window)[0], "Masculine singular");
  // The genitive is the fourth row, as it is for Tisch.
  EXPECT_EQ(Rows(*window)[3], "Hundes");

  // A text that is no entry leaves the word as it was.
  window->ShowWord(W("Qwertz"), true);
  EXPECT_EQ(U(window->GetHeadword()), "Hund");
}

TEST_F(InflectionWindowTest, CopyPutsTheSelectedFormOnTheClipboard) {
  CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
  ChooseForm(*window, 1);
  // OnCopy chooses its source by the focus, so the pane has to have it for a row to be copied.
  window->GetPane().GrabFocus();
  // The present runs kaufe, kaufst, kauft, so item 2 is "kauft".
  window->GetPane().SelectItem(2, true);
  window->OnCopy(&window->GetCopyButton());
  EXPECT_EQ(ToUtf8(sv::Clipboard::PasteString()), "kauft");

  // With the focus in the search field its selection is copied instead.
  CHistoryComboBox& field = window->GetSearchPanel().GetSearchField();
  field.GrabFocus();
  // The selection goes from 0 up to but not including 3, which makes "kau" of "kaufen". The pane
  // still has "kauft" selected, so a copy from the wrong source would show.
  field.SetSelection(sv::Selection{0, 3});
  window->OnCopy(&window->GetCopyButton());
  EXPECT_EQ(ToUtf8(sv::Clipboard::PasteString()), "kau");
}

TEST_F(InflectionWindowTest, SwitchingTheLanguageShowsTheTranslationAndBack) {
  CInflectionWindow* window = Open(OpenPair("GE"), "Hund");
  // Kept to show that the title changes with the language and comes back unchanged.
  const std::string germanTitle = ToUtf8(window->GetText());
  // Gives the German side a history; without an entry the check for an empty one after the switch
  // would prove nothing.
  window->GetSearchPanel().GetSearchField().AddToHistory(CRefString("Haus"));

  window->OnSwitchLanguage(&window->GetSwitchButton());
  EXPECT_EQ(window->GetCurrentSession().GetSourceLanguage(), kLangEnglish);
  EXPECT_EQ(U(window->GetHeadword()), "dog");
  EXPECT_EQ(ToUtf8(window->GetSearchPanel().GetSearchField().GetText()), "dog");
  EXPECT_TRUE(History(*window).empty());
  EXPECT_NE(ToUtf8(window->GetText()), germanTitle);
  // The table is English's now.
  EXPECT_EQ(Forms(*window), (std::vector<std::string>{"Number and case"}));
  ASSERT_FALSE(Rows(*window).empty());
  EXPECT_EQ(Rows(*window)[0], "dog");

  // The second switch starts from "dog" and has to arrive at Hund with the German title again.
  window->OnSwitchLanguage(&window->GetSwitchButton());
  EXPECT_EQ(window->GetCurrentSession().GetSourceLanguage(), kLangGerman);
  EXPECT_EQ(U(window->GetHeadword()), "Hund");
  EXPECT_EQ(ToUtf8(window->GetText()), germanTitle);
}

TEST_F(InflectionWindowTest, AMultiWordTranslationDisablesTheSwitch) {
  CInflectionWindow* window = Open(OpenPair("GE"), "Handtuch");
  // The translation of Handtuch is "bath towel", and two words are no headword to switch to.
  EXPECT_EQ(window->GetSwitchButton().GetState(), kBitmapButtonDisabled);
  // A direct call passes by the disabled button, so the handler itself has to refuse: the session
  // stays German.
  window->OnSwitchLanguage(&window->GetSwitchButton());
  EXPECT_EQ(window->GetCurrentSession().GetSourceLanguage(), kLangGerman);
  // The button follows the word shown: Hund is translated by the single word "dog", so it works
  // again.
  window->ShowWord(W("Hund"), true);
  EXPECT_EQ(window->GetSwitchButton().GetState(), kBitmapButtonNormal);
}

TEST_F(InflectionWindowTest, ThePairsWindowIsReusedAndTheReversePairGetsItsOwn) {
  const CPairSession german = OpenPair("GE");
  CInflectionWindow* first = Open(german, "kaufen");
  CInflectionWindow* again = Open(german, "Tisch");
  // The pointers are compared: the second word goes into the window that is already open.
  EXPECT_EQ(first, again);
  EXPECT_EQ(U(first->GetHeadword()), "Tisch");
  EXPECT_EQ(GetInflectionWindowCount(), 1u);

  CInflectionWindow* english = Open(OpenPair("EG"), "house");
  EXPECT_NE(english, first);
  EXPECT_EQ(GetInflectionWindowCount(), 2u);
  // Switched to English, the first window is the one for English-German.
  first->ShowWord(W("Hund"), true);
  // Hund was shown just before because its one-word translation allows the switch.
  first->OnSwitchLanguage(&first->GetSwitchButton());
  // Two windows now stand for English-German, the one opened for it and the switched one. The
  // search returns the switched one, which was opened first.
  EXPECT_EQ(FindInflectionWindow(OpenPair("EG")), first);
  delete english;
  EXPECT_EQ(GetInflectionWindowCount(), 1u);
}

TEST_F(InflectionWindowTest, HidingAndShowingTheSearchPanelKeepsTheWindowSize) {
  CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
  const sv::Size size = window->GetOutputSizePixel();
  const int32_t listTop = window->GetFormsList().GetPosPixel().y;
  // The state is set by hand before the handler runs: normal stands for a hidden panel and latched
  // for a shown one.
  window->GetSearchToggle().SetState(kBitmapButtonNormal);
  window->OnSearchToggle(&window->GetSearchToggle());
  EXPECT_FALSE(window->IsSearchPanelShown());
  EXPECT_FALSE(window->GetSearchPanel().GetFrame().IsVisible());
  // The list moves up into the room the panel leaves, while the window keeps its size.
  EXPECT_LT(window->GetFormsList().GetPosPixel().y, listTop);
  EXPECT_EQ(window->GetOutputSizePixel(), size);
  window->GetSearchToggle().SetState(kBitmapButtonLatched);
  window->OnSearchToggle(&window->GetSearchToggle());
  EXPECT_TRUE(window->IsSearchPanelShown());
  EXPECT_EQ(window->GetFormsList().GetPosPixel().y, listTop);
  EXPECT_EQ(window->GetOutputSizePixel(), size);
}

TEST_F(InflectionWindowTest, TheWindowOpensAtItsRememberedPlaceAndRemembersItsSize) {
  CWindowPlacement placement;
  placement.inflectionWidth = 620;
  placement.inflectionHeight = 430;
  placement.inflectionX = 20;
  placement.inflectionY = 30;
  // The window class keeps a pointer to this local record. It has to be set before the window
  // opens, because place and size are taken from it then.
  CInflectionWindow::SetPlacementRecord(&placement);
  CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
  EXPECT_EQ(window->GetOutputSizePixel(), sv::Size(620, 430));
  EXPECT_EQ(window->GetPosPixel(), sv::Point(20, 30));
  window->ChangeOutputSizePixel(sv::Size(700, 500));
  // Resize is called directly, so the new size reaches the record without waiting for an event.
  window->Resize();
  // The record ends with this test while the window lives on until TearDown, so the pointer is
  // taken back first. The sizes checked below were written before that.
  CInflectionWindow::SetPlacementRecord(nullptr);
  EXPECT_EQ(placement.inflectionWidth, 700);
  EXPECT_EQ(placement.inflectionHeight, 500);
}

TEST_F(InflectionWindowTest, WithoutARememberedSizeTheWindowOpensBesideTheOtherWindow) {
  const sv::Size screen = sv::System::GetScreenSizePixel();
  // The other window is 100 pixels wide. At x = 10 it ends at 110 and leaves room on its right; at
  // the screen's width less 100 it touches the right edge, so only its left side is free.
  const struct {
    int32_t x;        // the other window's left edge
    bool toTheRight;  // where the inflection window goes
  } kCases[] = {{10, true}, {screen.width - 100, false}};
  for (const auto& c : kCases) {
    sv::WorkWindow other(nullptr, sv::WinBits(0));
    other.SetPosSizePixel(sv::Point(c.x, 40), sv::Size(100, 200));
    const CPairSession session = OpenPair("GE");
    const CTransWordArray readings = session.FindEntries(W("kaufen"));
    ASSERT_GT(readings.GetCount(), 0u);
    // The fourth argument is the window to open beside; it matters here because no placement
    // record is set.
    CInflectionWindow* window = OpenInflectionWindow(session, readings.GetAt(0), 1, &other);
    const sv::Point at = window->GetPosPixel();
    const int32_t width = window->GetSizePixel().width;
    if (c.toTheRight) {
      // c.x + 100 is the right edge of the other window, 110 in this case.
      EXPECT_GE(at.x, c.x + 100) << c.x;
    } else {
      EXPECT_LE(at.x + width, c.x) << c.x;
    }
    EXPECT_GE(at.x, 0);
    EXPECT_LE(at.x + width, screen.width);
    // Both windows have their top edge at the same height.
    EXPECT_EQ(at.y, 40);
    // The next pass has to open a window of its own at a new place; a window left open would be
    // reused where it stands.
    delete window;
  }
}

TEST_F(InflectionWindowTest, EscapeClosesTheWindowFromEachOfItsControls) {
  // The search field, the forms list and the table, which takes the keys
  // it moves by and hands the others on.
  const std::function<sv::Window&(CInflectionWindow&)> controls[] = {
      [](CInflectionWindow& w) -> sv::Window& { return w.GetSearchPanel().GetSearchField(); },
      [](CInflectionWindow& w) -> sv::Window& { return w.GetFormsList(); },
      [](CInflectionWindow& w) -> sv::Window& { return w.GetPane(); },
  };
  for (size_t i = 0; i < std::size(controls); ++i) {
    // Adds the index of the control to a failure message, as the checks are the same for all
    // three.
    SCOPED_TRACE(i);
    CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
    window->Show();
    sv::Window& control = controls[i](*window);
    control.GrabFocus();
    sv::SendKey(control, sv::KeyCode(sv::KEY_ESCAPE, 0));
    // The window need not be gone when SendKey returns, so events are handled until it is, for 20
    // seconds at most. Without the limit a window that stays open would hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (GetInflectionWindowCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      sv::GetpApp()->Reschedule();
    }
    // A failure here does not end the test. The loop below then removes the window, so that the
    // next control does not start with the old one.
    EXPECT_EQ(GetInflectionWindowCount(), 0u);
    while (GetInflectionWindowCount() > 0) delete GetInflectionWindow(0);
  }
}

TEST_F(InflectionWindowTest, RowsBelowThePanesEdgeScrollIntoView) {
  CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
  CInflectionPane& pane = window->GetPane();
  sv::ScrollBar& bar = window->GetPaneScrollBar();
  // A short window: the present tense's six rows do not fit.
  window->ChangeOutputSizePixel(sv::Size(window->GetOutputSizePixel().width, 1));
  // A height of 1 is merely asked for; what the pane really gets is read below and not assumed.
  window->Resize();
  ChooseForm(*window, 1);
  ASSERT_EQ(pane.GetItemCount(), 6);
  const int32_t height = pane.GetOutputSizePixel().height;
  ASSERT_GT(pane.GetExtent().height, height);
  EXPECT_TRUE(bar.IsEnabled());
  // The bar runs to the part that does not fit: an extent of 120 over a height of 50 would give
  // 70.
  EXPECT_EQ(bar.GetRange().max, pane.GetExtent().height - height);

  // The last row, chosen with the keyboard, comes into view.
  pane.GrabFocus();
  // End moves the selection to the last of six rows, item 5, which lies below the visible part.
  pane.KeyInput(sv::KeyEvent(sv::KeyCode(sv::KEY_END), 0));
  ASSERT_EQ(pane.GetSelectedItem(), 5);
  const sv::Rectangle last = pane.GetRow(5).rect;
  const int32_t offset = pane.GetOffset().height;
  EXPECT_GT(offset, 0);
  // Row rectangles are measured from the top of the whole table, not of the pane. The visible part
  // runs from offset to offset plus height, and the row has to lie inside it.
  EXPECT_GE(last.top, offset);
  EXPECT_LE(last.bottom, offset + height);
  // Thumb and offset use the same pixels, so they are equal without any scaling.
  EXPECT_EQ(bar.GetThumbPos(), offset);

  // The bar scrolls back to the top, and another form starts there.
  bar.DoScroll(sv::SCROLL_DRAG, 0);
  EXPECT_EQ(pane.GetOffset().height, 0);
  // Scrolls away from the top once more, so that the 0 after the change of form is a real reset.
  bar.DoScroll(sv::SCROLL_PAGEDOWN);
  EXPECT_GT(pane.GetOffset().height, 0);
  ChooseForm(*window, 4);
  EXPECT_EQ(pane.GetOffset().height, 0);
}

TEST_F(InflectionWindowTest, ScreenshotShowsTheWindow) {
  CInflectionWindow* window = Open(OpenPair("GE"), "kaufen");
  ChooseForm(*window, 1);
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(*window, "InflectionWindow.png", 5000, shot));
  EXPECT_GT(shot.distinctColors, 4u);
  // The table itself is drawn: the pane holds the bar's colour and text.
  const std::vector<uint32_t> pixels = window->GetPane().CopyPixels();
  // The colour is taken from the pane's own fonts, so another bar colour does not break the test.
  const uint32_t bar = window->GetPane().GetFonts().bar.GetRgb();
  EXPECT_NE(std::find(pixels.begin(), pixels.end(), bar), pixels.end());
  EXPECT_NE(std::find(pixels.begin(), pixels.end(), 0u), pixels.end());
}

}  // namespace inflection_window_test
