// The search panel in the dictionary window's resource over a real engine:
// typing shows the nearest headword, pending keys are looked up once, the
// list's selection reaches the field, the history keeps its 20 entries,
// accent cycling, the buttons and the layout.
#include "workbench/search/SearchPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SearchFixture.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/SyntheticInput.h"

namespace search_panel_test {

CWideString Wide(const std::string& text) { return FromUtf8(text).ToWide(); }
std::string U(const CWideString& text) { return ToUtf8(CRefString::FromWide(text)); }

class SearchPanelTest : public CSearchEngineTest {
 protected:
  void SetUp() override { StartWithHeadwords(); }

  void TearDown() override {
    panel_.reset();
    CSearchEngineTest::TearDown();
  }

  // The panel as the dictionary window makes it, its frame stretched over
  // the window's width, shown.
  CSearchPanel& MakePanel(CPairSession& session) {
    panel_ = std::make_unique<CSearchPanel>(Harness(), CWideString(), 16, 17, 18, 19, 20, 21, 9, 10);
    panel_->SetChangeHdl(sv::Link::Of<&SearchPanelTest::OnChange>(this));
    panel_->GetFrame().SetPosSizePixel(sv::Point(4, 32), sv::Size(632, 150));
    panel_->SetPairSession(&session);
    panel_->ShowLayout();
    // A frame tall enough for a list of ten lines.
    const int32_t line = List().GetTextSize(CRefString("Xg")).height;
    const int32_t grow = 10 * line + line / 2 - List().GetOutputSizePixel().height;
    panel_->GetFrame().ChangeSizePixel(sv::Size(632, 150 + grow));
    Harness().Show();
    panel_->GetSearchField().GrabFocus();
    changes_.clear();
    return *panel_;
  }

  CHistoryComboBox& Field() { return panel_->GetSearchField(); }
  CHeadwordList& List() { return panel_->GetHeadwordList(); }
  std::string Current() const { return U(panel_->GetCurrentWord()); }

  void Type(const std::string& text) {
    for (const char c : text) sv::SendKey(Field(), sv::KeyCode(uint16_t(sv::KEY_A + (c - 'a')), 0), c);
  }
  void PostType(const std::string& text) {
    for (const char c : text) sv::PostKey(Field(), sv::KeyCode(uint16_t(sv::KEY_A + (c - 'a')), 0), c);
  }

  std::vector<std::string> History() {
    std::vector<std::string> entries;
    for (uint16_t i = 0; i < Field().GetEntryCount(); ++i) entries.push_back(ToUtf8(Field().GetEntry(i)));
    return entries;
  }

  long OnChange(CSearchPanel* panel) {
    changes_.push_back(U(panel->GetCurrentWord()));
    return 0;
  }

  std::unique_ptr<CSearchPanel> panel_;
  std::vector<std::string> changes_;
};

TEST_F(SearchPanelTest, TypingShowsTheNearestHeadwordUntilTheWordIsAnEntry) {
  MakePanel(session_);
  Type("ca");
  EXPECT_EQ(Current(), "cake");
  EXPECT_EQ(ToUtf8(Field().GetText()), "ca");
  Type("t");
  EXPECT_EQ(Current(), "cat");
  EXPECT_EQ(ToUtf8(List().GetCurrentText()), "cat");
  EXPECT_EQ(List().FindCurrentLine(), 4);
  // One notification per change of the current word: c and ca both show
  // "cake".
  EXPECT_EQ(changes_, (std::vector<std::string>{"cake", "cat"}));
}

TEST_F(SearchPanelTest, KeysTypedQuicklyAreLookedUpOnceAfterTheLast) {
  sv::CManualClock clock;
  MakePanel(session_);
  const uint32_t fills = List().GetFillCount();
  // The keys arrive while the program is busy: all of them are queued
  // before the first reaches the field.
  PostType("horse");
  ASSERT_TRUE(sv::GetpApp()->AnyInput(sv::INPUT_KEYBOARD));
  ASSERT_TRUE(sv::GetpApp()->RunEventsUntil([&] { return ToUtf8(Field().GetText()) == "horse"; }, 10000));
  // A pause that ends while input still waits puts the look-up off again.
  // The loop hands input held back by the panel's question on in two turns
  // (the hand-over, then the input itself); a pause after that ends in the
  // one look-up.
  for (int pause = 0; pause < 10 && panel_->IsLookupPending(); ++pause) {
    sv::GetpApp()->Reschedule();
    sv::GetpApp()->Reschedule();
    clock.Advance(kSearchPauseMilliseconds);
  }
  EXPECT_FALSE(panel_->IsLookupPending());
  EXPECT_EQ(ToUtf8(Field().GetText()), "horse");
  EXPECT_EQ(List().GetFillCount(), fills + 1);
  EXPECT_EQ(changes_, (std::vector<std::string>{"horse"}));
}

TEST_F(SearchPanelTest, ATextThatIsNoEntryKeepsTheFieldAndEnterBringsTheFocusBack) {
  MakePanel(session_);
  Type("cax");
  EXPECT_EQ(Current(), "chair");
  EXPECT_EQ(ToUtf8(Field().GetText()), "cax");
  List().GrabFocus();
  // A pick from the drop-down, as Enter in the field would do.
  Field().Select();
  EXPECT_TRUE(Field().HasFocus());
  EXPECT_EQ(Current(), "chair");
  EXPECT_EQ(Field().GetSelection(), (sv::Selection{0, 3}));
  EXPECT_EQ(changes_.back(), "chair");
  // Enter in the field also keeps the text in the history.
  sv::SendKey(Field(), sv::KeyCode(sv::KEY_RETURN));
  EXPECT_EQ(History(), (std::vector<std::string>{"cax"}));
  EXPECT_EQ(changes_.size(), 4u) << "Enter notifies even without a change";
}

TEST_F(SearchPanelTest, TheLabelSaysWhenTheTypedTextIsNoEntryAndWhichWordIsShown) {
  MakePanel(session_);
  const std::string label = ToUtf8(panel_->GetLabel().GetText());
  ASSERT_EQ(label, "Suchen:");
  Type("cax");
  EXPECT_FALSE(panel_->IsExact());
  EXPECT_EQ(Current(), "chair");
  EXPECT_EQ(ToUtf8(panel_->GetLabel().GetText()), "Nicht im Wörterbuch. Gezeigt wird: chair");
  // The mark stays above the field.
  const sv::Point field = Field().GetPosPixel();
  EXPECT_LE(panel_->GetLabel().GetPosPixel().x + panel_->GetLabel().GetSizePixel().width,
            field.x + Field().GetSizePixel().width);
  sv::SendKey(Field(), sv::KeyCode(sv::KEY_BACKSPACE, 0));
  Type("t");
  EXPECT_TRUE(panel_->IsExact());
  EXPECT_EQ(ToUtf8(panel_->GetLabel().GetText()), label);
  // A word the owner puts into the field was not typed: no mark.
  panel_->SetSearchText(Wide("cax"), false);
  EXPECT_EQ(ToUtf8(panel_->GetLabel().GetText()), label);
}

TEST_F(SearchPanelTest, TheLabelNamesTheHeadwordOfATypedForm) {
  MakePanel(session_);
  const std::string label = ToUtf8(panel_->GetLabel().GetText());
  Type("horses");
  EXPECT_TRUE(panel_->IsExact());
  EXPECT_EQ(ToUtf8(List().GetCurrentText()), "horse");
  EXPECT_EQ(ToUtf8(panel_->GetLabel().GetText()), "horses: eine Form von horse");
  // The headword itself, in whatever capitals, is no form of it.
  sv::SendKey(Field(), sv::KeyCode(sv::KEY_BACKSPACE, 0));
  EXPECT_EQ(ToUtf8(panel_->GetLabel().GetText()), label);
  Field().SetText(CRefString());
  sv::SendText(Field(), "Horse");
  EXPECT_EQ(ToUtf8(panel_->GetLabel().GetText()), label);
}

TEST_F(SearchPanelTest, TextOutsideTheDictionarysAlphabetHasNoNeighbour) {
  MakePanel(session_);
  sv::SendText(Field(), "дом");
  EXPECT_TRUE(panel_->HasNoNeighbour());
  EXPECT_FALSE(panel_->IsExact());
  EXPECT_EQ(Current(), "");
  EXPECT_EQ(ToUtf8(panel_->GetMark()), "Dieser Text hat keine Nachbarn im Alphabet des Wörterbuchs.");
  for (int i = 0; i < 3; ++i) sv::SendKey(Field(), sv::KeyCode(sv::KEY_BACKSPACE, 0));
  Type("cat");
  EXPECT_FALSE(panel_->HasNoNeighbour());
  EXPECT_EQ(Current(), "cat");
}

TEST_F(SearchPanelTest, AMarkWiderThanTheFieldKeepsItsMessageWholeAndShortensTheHeadword) {
  // The label stays above the field: a mark that does not fit keeps its
  // message whole and the first whole characters of the headword it names,
  // behind them an ellipsis; a mark without a headword is never cut. A
  // long headword of the user's dictionary is one of them.
  int32_t user = -1;
  for (int32_t item = 0; item < session_.GetDictionaryCount() && user < 0; ++item) {
    if (session_.IsDictionaryWritable(item)) user = session_.GetDictionaryMember(item);
  }
  ASSERT_GE(user, 0);
  const CWideString longWord = Wide("cyberpsychologist");
  CDictionaryEntry entry(kLangEnglish, kLangGerman);
  CEntryRecord record;
  record.SetText(CRefString("cyberpsychologist"));
  record.SetCategory(1);
  record.SetMark(255);
  record.SetString1(CRefString("Cyberpsychologe"));
  record.SetFlag('*');
  ASSERT_TRUE(entry.GetReadings().Append(record));
  static_cast<void>(session_.GetEntryForEdit(user, longWord));
  ASSERT_EQ(session_.TakeStatus(), 0);
  ASSERT_EQ(session_.StoreEntry(user, longWord, entry), 0);
  static_cast<void>(session_.ReleaseEntry(user, longWord));
  ASSERT_EQ(session_.TakeStatus(), 0);
  MakePanel(session_);
  const struct {
    const char* typed;
    const char* message;
    const char* word;  // the headword the mark names
  } kCases[] = {
      {"cax", "Nicht im Wörterbuch. Gezeigt wird: ", "chair"},
      {"cyberpsychologis", "Nicht im Wörterbuch. Gezeigt wird: ", "cyberpsychologist"},
      {"horses", "horses: eine Form von ", "horse"},
      {"дом", "Dieser Text hat keine Nachbarn im Alphabet des Wörterbuchs.", ""},
  };
  const std::string ellipsis = "…";
  sv::FixedText& label = panel_->GetLabel();
  const auto room = [&] {
    return Field().GetPosPixel().x + Field().GetSizePixel().width - label.GetPosPixel().x;
  };
  bool shortened = false;
  for (const auto& c : kCases) {
    Field().SetText(CRefString());
    sv::SendText(Field(), c.typed);
    const std::string mark = std::string(c.message) + c.word;
    ASSERT_EQ(ToUtf8(panel_->GetMark()), mark) << c.typed;
    const std::string shown = ToUtf8(label.GetText());
    const int32_t needed = label.LogicToPixel(label.GetCtrlTextSize(label.GetText())).width;
    EXPECT_LE(needed, label.GetSizePixel().width) << shown;
    EXPECT_TRUE(shown.starts_with(c.message)) << shown;
    if (shown == mark) continue;
    EXPECT_LE(label.GetSizePixel().width, room()) << c.typed;
    ASSERT_NE(*c.word, '\0') << "a mark without a headword was cut: " << shown;
    ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
    const std::string kept =
        shown.substr(std::strlen(c.message), shown.size() - std::strlen(c.message) - ellipsis.size());
    EXPECT_LT(kept.size(), std::strlen(c.word)) << shown;
    EXPECT_TRUE(std::string(c.word).starts_with(kept)) << shown;
    shortened = true;
  }
  // The long headword did not fit whole.
  EXPECT_TRUE(shortened);
}

TEST_F(SearchPanelTest, UpAndDownInTheFieldMoveTheFocusIntoTheList) {
  const sv::KeyCode kKeys[] = {sv::KeyCode(sv::KEY_DOWN, 0), sv::KeyCode(sv::KEY_UP, 0)};
  for (const sv::KeyCode& key : kKeys) {
    MakePanel(session_);
    Type("ca");
    ASSERT_TRUE(Field().HasFocus());
    sv::SendKey(Field(), key);
    EXPECT_TRUE(List().HasFocus()) << key.GetCode();
    // The word shown does not change until the user moves in the list.
    EXPECT_EQ(Current(), "cake");
    sv::SendKey(List(), sv::KeyCode(sv::KEY_DOWN, 0));
    const std::string next = headwords_[size_t(IndexOf("cake") + 1)];
    EXPECT_EQ(Current(), next);
    EXPECT_EQ(ToUtf8(Field().GetText()), next);
  }
}

TEST_F(SearchPanelTest, ChoosingAHeadwordInTheListPutsItIntoTheField) {
  MakePanel(session_);
  Type("cat");
  const sv::Rectangle line = List().GetLineRect(6);
  const std::string chosen = ToUtf8(List().GetLine(6));
  sv::SendClick(List(), sv::Point(line.left + 2, line.top + 1));
  EXPECT_EQ(ToUtf8(Field().GetText()), chosen);
  EXPECT_EQ(Current(), chosen);
  EXPECT_TRUE(History().empty());
  const sv::Rectangle other = List().GetLineRect(2);
  const std::string doubled = ToUtf8(List().GetLine(2));
  sv::SendClick(List(), sv::Point(other.left + 2, other.top + 1), 2);
  EXPECT_EQ(Current(), doubled);
  EXPECT_EQ(History(), (std::vector<std::string>{doubled}));
  // Home and End in the list reach the field too.
  sv::SendKey(List(), sv::KeyCode(sv::KEY_END));
  EXPECT_EQ(ToUtf8(Field().GetText()), headwords_.back());
  EXPECT_EQ(Current(), headwords_.back());
  sv::SendKey(List(), sv::KeyCode(sv::KEY_HOME));
  EXPECT_EQ(Current(), headwords_.front());
  EXPECT_EQ(changes_.back(), headwords_.front());
}

TEST_F(SearchPanelTest, TheHistoryKeepsTwentyWordsNewestFirst) {
  MakePanel(session_);
  EXPECT_EQ(Field().GetHistoryLimit(), kSearchHistoryLimit);
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) {
    Field().AddToHistory(FromUtf8(headwords_[i]));
    expected.insert(expected.begin(), headwords_[i]);
  }
  ASSERT_EQ(History(), expected);
  // A new word drops the oldest and comes first.
  Field().AddToHistory(FromUtf8(headwords_[20]));
  expected.pop_back();
  expected.insert(expected.begin(), headwords_[20]);
  EXPECT_EQ(History(), expected);
  // A word already there moves to the front; nothing else is lost.
  const std::string again = expected[10];
  Field().AddToHistory(FromUtf8(again));
  expected.erase(expected.begin() + 10);
  expected.insert(expected.begin(), again);
  EXPECT_EQ(History(), expected);
  // The front word and the empty text change nothing.
  Field().AddToHistory(FromUtf8(again));
  Field().AddToHistory(CRefString());
  EXPECT_EQ(History(), expected);
}

TEST_F(SearchPanelTest, EnterAddsTheTypedWordToTheHistory) {
  MakePanel(session_);
  const char* const words[] = {"cat", "dog", "cat"};
  for (const char* word : words) {
    Field().SetText(CRefString());
    Type(word);
    sv::SendKey(Field(), sv::KeyCode(sv::KEY_RETURN));
  }
  EXPECT_EQ(History(), (std::vector<std::string>{"cat", "dog"}));
  // An empty field adds nothing.
  Field().SetText(CRefString());
  sv::SendKey(Field(), sv::KeyCode(sv::KEY_RETURN));
  EXPECT_EQ(History().size(), 2u);
}

TEST_F(SearchPanelTest, SetSearchTextShowsTheWordAndMayClearTheHistory) {
  MakePanel(session_);
  Field().AddToHistory(CRefString("dog"));
  panel_->SetSearchText(Wide("bigger"), false);
  EXPECT_EQ(ToUtf8(Field().GetText()), "bigger");
  EXPECT_EQ(Field().GetSelection(), (sv::Selection{0, 6}));
  // An entry's inflected form stays in the field and is the current word;
  // the list shows the entry.
  EXPECT_EQ(Current(), "bigger");
  EXPECT_EQ(ToUtf8(List().GetCurrentText()), "big");
  EXPECT_EQ(History().size(), 1u);
  panel_->SetSearchText(Wide("cax"), true);
  EXPECT_EQ(Current(), "chair");
  EXPECT_TRUE(History().empty());
  CRefString source;
  CRefString target;
  session_.GetAccentClasses(source, target);
  EXPECT_EQ(ToUtf8(Field().GetAccentClasses()), ToUtf8(source));
}

class SearchPanelFrenchTest : public SearchPanelTest {
 protected:
  void SetUp() override { StartWithHeadwords({"EG", "EF"}); }
};

TEST_F(SearchPanelFrenchTest, ShiftCtrlACyclesTheLetterBeforeTheCaretThroughItsVariants) {
  CPairSession french = OpenPair("FE");
  ASSERT_FALSE(french.IsEmpty());
  MakePanel(french);
  panel_->SetSearchText(CWideString(), false);
  const CRefString classes = Field().GetAccentClasses();
  uint16_t start = 0;
  ASSERT_TRUE(classes.FindChar('e', start, 0, 0));
  Field().SetText(CRefString("caf"));
  Field().SetSelection(sv::Selection{3, 3});
  Type("e");
  const sv::KeyCode cycle(sv::KEY_A, sv::KEY_SHIFT | sv::KEY_MOD1);
  // Through every variant and back to the plain letter.
  std::string expected = "cafe";
  for (uint16_t step = 1;; ++step) {
    sv::SendKey(Field(), cycle);
    expected.back() = classes.GetAt(uint32_t(start) + step);
    EXPECT_EQ(Field().GetText(), CRefString(expected.c_str())) << step;
    EXPECT_EQ(Field().GetSelection(), (sv::Selection{4, 4}));
    if (expected.back() == 'e') break;
    ASSERT_LT(step, 10);
  }
  // A letter without variants stays.
  Type("t");
  sv::SendKey(Field(), cycle);
  EXPECT_EQ(Field().GetText(), CRefString("cafet"));
  // With a selection nothing is replaced.
  Field().SetSelection(sv::Selection{0, 4});
  sv::SendKey(Field(), cycle);
  EXPECT_EQ(Field().GetText(), CRefString("cafet"));
}

TEST_F(SearchPanelTest, TheButtonsStayHiddenUntilTheOwnerShowsThem) {
  MakePanel(session_);
  EXPECT_FALSE(panel_->GetAcceptButton().IsVisible());
  EXPECT_FALSE(panel_->GetRejectButton().IsVisible());
  EXPECT_TRUE(Field().IsVisible());
  panel_->ShowButtons();
  EXPECT_TRUE(panel_->GetAcceptButton().IsVisible());
  panel_->HideLayout();
  EXPECT_FALSE(Field().IsVisible());
  EXPECT_FALSE(List().IsVisible());
  panel_->ShowLayout();
  EXPECT_TRUE(panel_->GetRejectButton().IsVisible());
  panel_->HideButtons();
  panel_->ShowLayout();
  EXPECT_FALSE(panel_->GetAcceptButton().IsVisible());
  EXPECT_TRUE(List().IsVisible());
}

TEST_F(SearchPanelTest, TheFieldFillsTheLeftHalfAndTheListTheRight) {
  MakePanel(session_);
  ASSERT_TRUE(panel_->GetLayout().IsSolved());
  const int32_t centre = Harness().GetOutputSizePixel().width / 2;
  const sv::Point field = Field().GetPosPixel();
  const sv::Size fieldSize = Field().GetSizePixel();
  const sv::Point list = List().GetPosPixel();
  const sv::Point bar = panel_->GetScrollBar().GetPosPixel();
  const sv::Size barSize = panel_->GetScrollBar().GetSizePixel();
  const sv::Point frame = panel_->GetFrame().GetPosPixel();
  const sv::Size frameSize = panel_->GetFrame().GetSizePixel();
  EXPECT_GT(field.x, frame.x);
  EXPECT_LE(field.x + fieldSize.width, centre);
  EXPECT_GT(fieldSize.height, 0);
  EXPECT_GE(list.x, centre);
  EXPECT_EQ(list.x + List().GetSizePixel().width - 1, bar.x) << "one pixel under the bar";
  EXPECT_LT(bar.x + barSize.width, frame.x + frameSize.width);
  EXPECT_EQ(bar.y, list.y);
  EXPECT_LT(list.y + List().GetSizePixel().height, frame.y + frameSize.height);
  // A new frame size lays the controls out anew.
  panel_->GetFrame().ChangeSizePixel(sv::Size(500, 150));
  EXPECT_LT(panel_->GetScrollBar().GetPosPixel().x, bar.x);
}

TEST_F(SearchPanelTest, ThePanelIsDrawnOnTheScreen) {
  MakePanel(session_);
  Type("horse");
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(Harness(), "SearchPanel.png", 5000, shot));
  EXPECT_GT(shot.distinctColors, 2u);
}

}  // namespace search_panel_test
