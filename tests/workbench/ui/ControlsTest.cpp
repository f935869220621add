/*
 * Drives list boxes, a combo box, edits, a scroll bar, a tri-state box and the clipboard without a
 * user and reads their state back. The fixture builds a host window from a test resource, and
 * controls either take their contents from it by number or are created bare, some with style bits.
 * SHandlerLog is attached through links and tells changes made by the program, which must not be
 * counted, from those made by keys or DoScroll. Keys are sent only after the host is shown and the
 * control has taken the focus.
 */
#include "workbench/ui/Controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/SyntheticInput.h"

namespace {

using sv::Point;
using sv::Size;

// Counts how often each handler ran.
struct SHandlerLog {
  int selects = 0;
  int doubleClicks = 0;
  int modifies = 0;
  std::vector<int> scrollTypes;
  std::vector<int32_t> thumbs;

  void OnSelect(sv::ListBox*) { ++selects; }
  void OnDoubleClick(sv::ListBox*) { ++doubleClicks; }
  void OnModify(sv::Edit*) { ++modifies; }
  // Reads the bar from inside the handler, so the thumb must already have moved when the handler
  // is called. The two vectors grow together, and equal indexes belong to the same scroll.
  void OnScroll(sv::ScrollBar* bar) {
    scrollTypes.push_back(bar->GetType());
    thumbs.push_back(bar->GetThumbPos());
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  // The tests create their controls as locals, so these are destroyed before the host window and
  // the log they point to.
  ControlsTest() : host_(nullptr, kTestWindow) {}
  sv::WorkWindow host_;
  SHandlerLog log_;
};

TEST_F(ControlsTest, AListTakesItsResourceEntriesAndAnswersPositions) {
  sv::ListBox list(&host_, 1);
  ASSERT_EQ(list.GetEntryCount(), 2);
  EXPECT_EQ(ToUtf8(list.GetEntry(0)), "zwei");
  EXPECT_EQ(list.InsertEntry("drei"), 2);
  // Inserting in front shifts the rest by one: "drei" was given position 2 and is found at 3
  // afterwards.
  EXPECT_EQ(list.InsertEntry("null", 0), 0);
  EXPECT_EQ(list.GetEntryPos("drei"), 3);
  EXPECT_EQ(list.GetEntryPos("vier"), sv::LISTBOX_ENTRY_NOTFOUND);
  EXPECT_EQ(list.GetSelectEntryPos(), sv::LISTBOX_ENTRY_NOTFOUND);
  list.RemoveEntry(0);
  EXPECT_EQ(ToUtf8(list.GetEntry(0)), "zwei");
  // A position past the end reads as an empty text.
  EXPECT_EQ(list.GetEntry(9).GetLength(), 0u);
}

TEST_F(ControlsTest, SelectingFromTheProgramCallsNoHandlerButTheUserDoes) {
  sv::ListBox list(&host_, 1);
  list.ChangeSelectHdl(sv::Link::Of<&SHandlerLog::OnSelect>(&log_));
  list.ChangeDoubleClickHdl(sv::Link::Of<&SHandlerLog::OnDoubleClick>(&log_));
  list.SelectEntryPos(1);
  EXPECT_EQ(list.GetSelectEntryPos(), 1);
  EXPECT_EQ(ToUtf8(list.GetSelectEntry()), "eins");
  EXPECT_EQ(log_.selects, 0);
  list.SetNoSelection();
  EXPECT_EQ(list.GetSelectEntryPos(), sv::LISTBOX_ENTRY_NOTFOUND);
  host_.Show();
  list.GrabFocus();
  // Nothing is selected at this point. The test leaves open which entry Down picks and asks only
  // that one is picked and reported once.
  sv::SendKey(list, sv::KeyCode(sv::KEY_DOWN, 0));
  EXPECT_EQ(log_.selects, 1);
  EXPECT_NE(list.GetSelectEntryPos(), sv::LISTBOX_ENTRY_NOTFOUND);
}

TEST_F(ControlsTest, ASortedListPlacesNewEntriesInOrder) {
  sv::ListBox list(&host_, sv::WinBits(sv::WB_SORT));
  // No position is given, so the sort style alone decides the place, as when "Anfang" goes in
  // front of "Mitte".
  for (const char* word : {"Mitte", "Anfang", "Zeh", "Ende"}) list.InsertEntry(word);
  std::vector<std::string> entries;
  for (uint16_t i = 0; i < list.GetEntryCount(); ++i) entries.push_back(ToUtf8(list.GetEntry(i)));
  EXPECT_EQ(entries, (std::vector<std::string>{"Anfang", "Ende", "Mitte", "Zeh"}));
}

TEST_F(ControlsTest, AComboBoxKeepsItsTextWhileEntriesChange) {
  sv::ComboBox combo(&host_, 1);
  EXPECT_EQ(ToUtf8(combo.GetText()), "Anfang");
  ASSERT_EQ(combo.GetEntryCount(), 1);
  combo.InsertEntry("neu", 0);
  // The field's text is kept apart from the entries, so removing the entry it matches does not
  // empty it.
  combo.Clear();
  EXPECT_EQ(combo.GetEntryCount(), 0);
  EXPECT_EQ(ToUtf8(combo.GetText()), "Anfang");
}

TEST_F(ControlsTest, AnEditReportsUserChangesAndReplacesItsSelection) {
  sv::Edit edit(&host_, 1);
  edit.ChangeModifyHdl(sv::Link::Of<&SHandlerLog::OnModify>(&log_));
  edit.SetText(FromUtf8("Häuser"));
  EXPECT_EQ(log_.modifies, 0);
  // Positions count characters and the end is exclusive: {1, 3} covers the two letters after the
  // "H", although the umlaut takes two bytes in UTF-8.
  edit.SetSelection({1, 3});
  EXPECT_EQ(edit.GetSelection(), (sv::Selection{1, 3}));
  EXPECT_EQ(ToUtf8(edit.GetSelected()), "äu");
  edit.ReplaceSelected("au");
  EXPECT_EQ(ToUtf8(edit.GetText()), "Hauser");
  host_.Show();
  edit.GrabFocus();
  edit.SetSelection({6, 6});
  // KEY_A + 13 is the key of the fourteenth letter, 'n'. The cursor stands at 6, the end of
  // "Hauser", so the letter is appended.
  sv::SendKey(edit, sv::KeyCode(sv::KEY_A + 13, 0), 'n');
  EXPECT_EQ(ToUtf8(edit.GetText()), "Hausern");
  // The one call comes from the typed key; neither SetText nor ReplaceSelected was counted.
  EXPECT_EQ(log_.modifies, 1);
}

TEST_F(ControlsTest, AMultiLineEditReadsCarriageReturnsAsLineEnds) {
  sv::MultiLineEdit edit(&host_);
  edit.ChangeModifyHdl(sv::Link::Of<&SHandlerLog::OnModify>(&log_));
  edit.SetText("eins\r\nzwei");
  EXPECT_STREQ(edit.GetText().GetText(), "eins\nzwei");
  EXPECT_EQ(log_.modifies, 0);
  // Both ends are clamped to the length of the text, 4 + 1 + 4 = 9, with the line end counting as
  // one character.
  edit.SetSelection({0x7FFF, 0x7FFF});
  EXPECT_EQ(edit.GetSelection(), (sv::Selection{9, 9}));
}

TEST_F(ControlsTest, AScrollBarReportsTheKindOfScrollAndClampsItsThumb) {
  sv::ScrollBar bar(&host_, 1);
  EXPECT_FALSE(bar.IsHorizontal());
  EXPECT_TRUE(sv::ScrollBar(&host_, 2).IsHorizontal());
  bar.ChangeRange({0, 100});
  bar.ChangeLineSize(5);
  bar.ChangePageSize(40);
  bar.ChangeThumbPos(500);
  EXPECT_EQ(bar.GetThumbPos(), 100);
  bar.ChangeThumbPos(10);
  // Attached after the program's own thumb moves, so the log holds just the five scrolls below.
  bar.ChangeScrollHdl(sv::Link::Of<&SHandlerLog::OnScroll>(&log_));
  bar.DoScroll(sv::SCROLL_LINEDOWN);
  bar.DoScroll(sv::SCROLL_PAGEDOWN);
  bar.DoScroll(sv::SCROLL_LINEUP);
  bar.DoScroll(sv::SCROLL_PAGEUP);
  bar.DoScroll(sv::SCROLL_DRAG, 77);
  // The values of the scroll types in call order: line down 2, page down 4, line up 1, page up 3,
  // drag 5.
  EXPECT_EQ(log_.scrollTypes, (std::vector<int>{2, 4, 1, 3, 5}));
  // From 10 with a line of 5 and a page of 40: 10 + 5 = 15, 15 + 40 = 55, 55 - 5 = 50, 50 - 40 =
  // 10. The drag puts the thumb at the 77 it was given.
  EXPECT_EQ(log_.thumbs, (std::vector<int32_t>{15, 55, 50, 10, 77}));
}

TEST_F(ControlsTest, ATriStateBoxTakesTheThirdStateOnlyWhenAllowed) {
  sv::TriStateBox box(&host_, 1);
  EXPECT_EQ(ToUtf8(box.GetText()), "Attribut");
  box.SetState(sv::STATE_DONTKNOW);
  // Until the third state is enabled, asking for it leaves the box unchecked.
  EXPECT_EQ(box.GetState(), sv::STATE_NOCHECK);
  box.EnableTriState(true);
  box.SetState(sv::STATE_DONTKNOW);
  EXPECT_EQ(box.GetState(), sv::STATE_DONTKNOW);
  box.SetState(sv::STATE_CHECK);
  EXPECT_EQ(box.GetState(), sv::STATE_CHECK);
  EXPECT_TRUE(box.IsChecked());
}

TEST_F(ControlsTest, TheClipboardCarriesWindows1252Text) {
  sv::Clipboard::CopyString(FromUtf8("Grüße €"));
  EXPECT_EQ(ToUtf8(sv::Clipboard::PasteString()), "Grüße €");
  sv::Clipboard::Clear();
  EXPECT_TRUE(sv::Clipboard::PasteString().IsEmpty());
}

TEST_F(ControlsTest, APathNamedOutsideWindows1252IsShownAsTheSystemSpellsIt) {
  // "\x81C5\x8181" is the engine's spelling of the path bytes of "\u0141";
  // on the screen (here the clipboard) it is that one letter, which text
  // coming back from the screen can only give as '?'.
  sv::Clipboard::CopyString("/home/\x81" "C5\x81" "81ukasz/demo/");
  EXPECT_EQ(ToUtf8(sv::Clipboard::PasteString()), "/home/?ukasz/demo/");
  sv::Clipboard::Clear();
}

TEST_F(ControlsTest, ControlTextsAreMeasuredWithoutTheirMnemonicMark) {
  sv::PushButton button(&host_, 1);
  EXPECT_EQ(button.GetCtrlTextSize("~Knopf"), button.GetCtrlTextSize("Knopf"));
}

TEST_F(ControlsTest, AListMeasuresTheRoomALineNeedsAroundItsText) {
  sv::ListBox list(&host_, sv::WinBits(0));
  sv::FixedText label(&host_, sv::WinBits(0));
  const CRefString text("Partizip Perfekt als Adjektiv");
  const sv::Size plain = label.GetCtrlTextSize(text);
  const sv::Size inList = list.GetCtrlTextSize(text);
  // A label adds no margin of its own, which makes its size the baseline for the list's.
  EXPECT_EQ(plain, label.GetTextSize(text));
  // The frame and the line's margins on both sides.
  EXPECT_GE(inList.width, plain.width + 4);
  EXPECT_EQ(inList.height, plain.height);
  // An empty text measures a line's height, no width.
  EXPECT_EQ(list.GetCtrlTextSize(CRefString()).width, 0);
}

}  // namespace
