// The drop-down list box of the window layer: the same entries, selection
// and handlers as the open list, one line high whatever height it is given
// (the rest is its open list's), opened from the keyboard; and the entry
// editor's three lists, which are drop-downs, seen in a screenshot of the
// editor over its rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/EditorFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/controls/RowSizer.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/SyntheticInput.h"

namespace drop_down_list_box_test {

constexpr uint16_t kDropDownWindow = 9311;

// A window with a drop-down list from a resource, tall as an open list.
constexpr const char kDropDownResources[] = R"(
WorkWindow 9311 "Aufklappliste" {
  size 300 240
  ListBox 1 {
    pos 10 10
    size 140 120
    style DropDown
    entry "Nomen"
    entry "Verb"
    entry "Adjektiv"
  }
  Edit 2 {
    pos 10 150
    size 140 24
  }
}
)";

void LoadDropDownResources() {
  static const bool loaded = [] {
    sv::CResourceSet& resources = sv::GetResources();
    return resources.Find(sv::RSC_WORKWINDOW, kDropDownWindow) != nullptr ||
           resources.LoadText(kDropDownResources, "drop-down test resources");
  }();
  ASSERT_TRUE(loaded) << sv::GetResources().GetError();
}

struct SSelectLog {
  int selects = 0;
  void OnSelect(sv::ListBox*) { ++selects; }
};

std::vector<std::string> Entries(const sv::ListBox& list) {
  std::vector<std::string> entries;
  for (uint16_t i = 0; i < list.GetEntryCount(); ++i) entries.push_back(ToUtf8(list.GetEntry(i)));
  return entries;
}

class DropDownListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ASSERT_NO_FATAL_FAILURE(LoadDropDownResources());
    window_ = std::make_unique<sv::WorkWindow>(nullptr, kDropDownWindow);
    list_ = std::make_unique<sv::ListBox>(window_.get(), 1);
    edit_ = std::make_unique<sv::Edit>(window_.get(), 2);
    list_->ChangeSelectHdl(sv::Link::Of<&SSelectLog::OnSelect>(&log_));
  }
  void TearDown() override {
    edit_.reset();
    list_.reset();
    window_.reset();
  }

  int32_t TextHeight() const { return list_->GetCtrlTextSize("Xg").height; }

  std::unique_ptr<sv::WorkWindow> window_;
  std::unique_ptr<sv::ListBox> list_;
  std::unique_ptr<sv::Edit> edit_;
  SSelectLog log_;
};

TEST_F(DropDownListBoxTest, AResourceListWithTheStyleIsADropDownWithItsEntries) {
  EXPECT_TRUE(list_->IsDropDown());
  EXPECT_FALSE(sv::ListBox(window_.get()).IsDropDown());
  EXPECT_EQ(Entries(*list_), (std::vector<std::string>{"Nomen", "Verb", "Adjektiv"}));
  // Like the open list, it starts without a selection.
  EXPECT_EQ(list_->GetSelectEntryPos(), sv::LISTBOX_ENTRY_NOTFOUND);
  EXPECT_EQ(list_->GetSelectEntry().GetLength(), 0u);
}

// The same steps on an open list and on a drop-down end in the same
// entries and selection, and the program's changes call no handler.
TEST_F(DropDownListBoxTest, EntriesAndSelectionBehaveAsOnTheOpenList) {
  struct SStep {
    const char* what;
    std::function<void(sv::ListBox&)> act;
  };
  const std::vector<SStep> steps = {
      {"select by position", [](sv::ListBox& l) { l.SelectEntryPos(1); }},
      {"insert before the selection", [](sv::ListBox& l) { l.InsertEntry("Artikel", 0); }},
      {"append", [](sv::ListBox& l) { l.InsertEntry("Zahlwort"); }},
      {"select by text", [](sv::ListBox& l) { l.SelectEntry("Adjektiv"); }},
      {"deselect another entry", [](sv::ListBox& l) { l.SelectEntryPos(0, false); }},
      {"remove before the selection", [](sv::ListBox& l) { l.RemoveEntry(0); }},
      {"deselect the selected entry", [](sv::ListBox& l) { l.SelectEntryPos(2, false); }},
      {"select past the end", [](sv::ListBox& l) { l.SelectEntryPos(40); }},
      {"select again", [](sv::ListBox& l) { l.SelectEntryPos(3); }},
      {"no selection", [](sv::ListBox& l) { l.SetNoSelection(); }},
      {"clear", [](sv::ListBox& l) { l.Clear(); }},
      {"fill an empty list", [](sv::ListBox& l) { l.InsertEntry("eins"); l.InsertEntry("zwei"); }},
  };
  sv::ListBox open(window_.get(), sv::WinBits());
  for (const char* entry : {"Nomen", "Verb", "Adjektiv"}) open.InsertEntry(entry);
  SSelectLog openLog;
  open.ChangeSelectHdl(sv::Link::Of<&SSelectLog::OnSelect>(&openLog));
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(open);
    step.act(*list_);
    EXPECT_EQ(Entries(*list_), Entries(open));
    EXPECT_EQ(list_->GetSelectEntryPos(), open.GetSelectEntryPos());
    EXPECT_EQ(ToUtf8(list_->GetSelectEntry()), ToUtf8(open.GetSelectEntry()));
  }
  EXPECT_EQ(log_.selects, 0);
  EXPECT_EQ(openLog.selects, 0);
}

TEST_F(DropDownListBoxTest, ItIsOneLineHighAndOpensToTheLinesOfItsHeight) {
  const int32_t h = TextHeight();
  // The resource's 120 pixels: one line on screen, the rest for the list.
  EXPECT_LT(list_->GetSizePixel().height, 2 * h + 4);
  EXPECT_GE(list_->GetSizePixel().height, h);
  EXPECT_EQ(list_->GetDropDownLineCount(), (120 - (h + 9)) / h);
  EXPECT_EQ(list_->GetSizePixel().width, 140);

  // Sized by the row sizer for seven lines, as the editor sizes its lists.
  for (int i = 0; i < 6; ++i) list_->InsertEntry("Eintrag");
  CRowSizer sizer;
  sizer.Start(kSizeKindListBox, kSizeKindListBox);
  sizer.SetRows(7);
  sizer.Add(*list_, kSizeKindListBox, kSizeKindListBox);
  EXPECT_EQ(list_->GetDropDownLineCount(), 7);
  EXPECT_LT(list_->GetSizePixel().height, 2 * h + 4);
  // A layout placing it again at its own size keeps the seven lines.
  list_->SetPosSizePixel(sv::Point(20, 30), list_->GetSizePixel());
  EXPECT_EQ(list_->GetDropDownLineCount(), 7);
  EXPECT_EQ(list_->GetPosPixel(), sv::Point(20, 30));

  // The open list takes the whole height.
  sv::ListBox open(window_.get(), sv::WinBits());
  open.SetPosSizePixel(sv::Point(160, 10), sv::Size(120, 7 * h + h + 9));
  EXPECT_EQ(open.GetSizePixel().height, 7 * h + h + 9);
  EXPECT_EQ(open.GetDropDownLineCount(), 0);
}

TEST_F(DropDownListBoxTest, UpAndDownOnTheClosedListSelectAndCallTheHandler) {
  window_->Show();
  list_->SelectEntryPos(0);
  list_->GrabFocus();
  ASSERT_TRUE(list_->HasFocus());
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_DOWN, 0));
  EXPECT_EQ(list_->GetSelectEntryPos(), 1);
  EXPECT_EQ(log_.selects, 1);
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_DOWN, 0));
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_DOWN, 0));  // at the end: stays
  EXPECT_EQ(list_->GetSelectEntryPos(), 2);
  EXPECT_EQ(log_.selects, 2);
  sv::SendKey(*list_, sv::KeyCode(sv::KEY_UP, 0));
  EXPECT_EQ(ToUtf8(list_->GetSelectEntry()), "Verb");
  EXPECT_EQ(log_.selects, 3);
  EXPECT_FALSE(list_->IsInDropDown());
}

TEST_F(DropDownListBoxTest, AltDownAndF4OpenTheList) {
  struct SCase {
    const char* what;
    sv::KeyCode key;
  };
  const SCase cases[] = {
      {"Alt+Down", sv::KeyCode(sv::KEY_DOWN, sv::KEY_MOD2)},
      {"F4", sv::KeyCode(uint16_t(sv::KEY_F1 + 3), 0)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    window_->Show();
    list_->SelectEntryPos(1);
    list_->GrabFocus();
    ASSERT_FALSE(list_->IsInDropDown());
    sv::SendKey(*list_, c.key);
    EXPECT_TRUE(list_->IsInDropDown());
    // Opening changes nothing yet.
    EXPECT_EQ(list_->GetSelectEntryPos(), 1);
    EXPECT_EQ(log_.selects, 0);
  }
}

// The editor over a word: the word-class row current shows its class and
// gender as closed lists, one row high, and the rows below stay visible.
class DropDownEditorTest : public CEditorTest {};

TEST_F(DropDownEditorTest, TheEditorsListsAreClosedDropDownsOfOneRow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quill");
  ASSERT_GE(editor_->CountRows(), 4);
  editor_->SelectRow(1, false, true);
  ASSERT_EQ(editor_->GetCurrentSection()->GetKind(), kSectionWordClass);
  sv::ListBox& classes = editor_->GetWordClassRow().GetClassList();
  const int32_t rowHeight = editor_->GetHeadwordRow().GetRowHeight();
  EXPECT_TRUE(classes.IsDropDown());
  EXPECT_TRUE(classes.IsVisible());
  EXPECT_EQ(classes.GetDropDownLineCount(), kNameListLines);
  // Within its row, so the lines below are not covered.
  EXPECT_LE(classes.GetSizePixel().height, rowHeight + 4);
  EXPECT_GT(classes.GetEntryCount(), 5);
  EXPECT_EQ(ToUtf8(classes.GetSelectEntry()), ToUtf8(session_.GetWordClassName(kWordClassNoun)));
  // English marks no gender: the gender list stays hidden, but is a
  // drop-down too, as is the dictionary list of a new word.
  EXPECT_TRUE(editor_->GetWordClassRow().GetGenderList().IsDropDown());
  EXPECT_TRUE(editor_->GetHeadwordRow().GetDictionaryList().IsDropDown());

  const std::string picture = (std::filesystem::current_path() / "EntryEditorDropDowns.png").string();
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(*window_, picture, 5000, shot));
  EXPECT_GT(shot.distinctColors, 8u);
  EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace drop_down_list_box_test
