// The entry view over a real engine: which panes it shows and where, the
// compound parts, the commands, switching to the entry editor and back,
// and what it does when it cannot be built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntryViewFixture.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/common/BaseApplication.h"
#include "workbench/common/Messages.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/editor/EntryEditorPane.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/SyntheticInput.h"

namespace entry_view_test {

using Strings = std::vector<std::string>;

// The corner is exclusive: it is the first pixel past the window on both axes. A body whose corner
// is at the bar's x + 1 therefore still covers column x, the bar's left one.
sv::Point RightBottom(const sv::Window& window) {
  const sv::Point pos = window.GetPosPixel();
  const sv::Size size = window.GetSizePixel();
  return sv::Point(pos.x + size.width, pos.y + size.height);
}

// There is no SetUp here, because a test chooses for itself whether the view gets an editor. The
// handlers are public so that the test classes derived from this one may take their addresses.
// OnEditorNotify stores the state at the moment of the call, since a later look at the editor
// would only give its latest state.
class EntryViewTest : public CEntryViewTest {
 public:
  long OnHeaderSelect(CEntryView*) { return ++headerSelects_; }
  long OnEditorNotify(CEntryEditor* editor) {
    editorStates_.push_back(editor->GetOwnerState());
    return 1;
  }

 protected:
  int headerSelects_ = 0;
  std::vector<int32_t> editorStates_;
};

TEST_F(EntryViewTest, APlainWordShowsTheBodyAloneFillingTheViewBesideItsBar) {
  ASSERT_NO_FATAL_FAILURE(StartView());
  Show("Haus");
  EXPECT_FALSE(Header().IsVisible());
  EXPECT_TRUE(Body().IsVisible());
  const sv::ScrollBar& bar = view_->GetVerticalBar();
  const sv::Size view = view_->GetOutputSizePixel();
  // The body covers the view's frame on three sides and the bar's left
  // pixel column; the bar runs along the right border.
  EXPECT_EQ(Body().GetPosPixel(), sv::Point(-1, -1));
  EXPECT_EQ(RightBottom(Body()), sv::Point(bar.GetPosPixel().x + 1, view.height + 1));
  EXPECT_EQ(RightBottom(bar), sv::Point(view.width + 1, view.height + 1));
  EXPECT_EQ(bar.GetPosPixel().y, -1);
  EXPECT_EQ(bar.GetSizePixel().width, TestApp().GetScrollBarThickness());
  EXPECT_FALSE(view_->GetHorizontalBar().IsVisible());
  EXPECT_EQ(Body().GetVerticalBar(), &bar);
  EXPECT_EQ(Body().GetHorizontalBar(), nullptr);
}

TEST_F(EntryViewTest, ACompoundShowsTheHeaderAbovePart1AndSelectingPart2ShowsItsTranslations) {
  ASSERT_NO_FATAL_FAILURE(StartView());
  view_->SetHeaderSelectHdl(sv::Link::Of<&EntryViewTest::OnHeaderSelect>(this));
  Show("Haustür");
  ASSERT_TRUE(view_->IsHeaderShown());
  EXPECT_TRUE(Header().IsVisible());
  EXPECT_TRUE(Header().IsEnabled());
  EXPECT_EQ(Header().GetPosPixel(), sv::Point(-1, -1));
  EXPECT_EQ(Header().GetSizePixel().height, 6 * Header().GetFontMetric().ascent);
  EXPECT_GE(Body().GetPosPixel().y, RightBottom(Header()).y);
  EXPECT_EQ(view_->GetSelectedPart(), 0);
  EXPECT_EQ(BodyTexts(), (Strings{"Haus", "house", "building"}));
  EXPECT_EQ(Body().GetSelectedItem(), 1);

  // The click goes to the header alone; the view itself rebuilds the body for the second part. The
  // handler's count of 1 below also shows that the first display of the compound did not call it.
  sv::SendClick(Header(), Inside(Header(), Header().GetRun(1).sourceRect));
  LayOut();
  EXPECT_EQ(view_->GetSelectedPart(), 1);
  EXPECT_EQ(BodyTexts(), (Strings{"Tür", "door"}));
  EXPECT_EQ(Body().GetSelectedItem(), 1);
  EXPECT_EQ(headerSelects_, 1);

  // Another plain word takes the header away again.
  Show("Bank");
  EXPECT_FALSE(Header().IsVisible());
  EXPECT_EQ(Body().GetPosPixel(), sv::Point(-1, -1));
}

TEST_F(EntryViewTest, PartCommandsWorkOnlyWhileACompoundIsShown) {
  ASSERT_NO_FATAL_FAILURE(StartView());
  Show("Bank");
  EXPECT_FALSE(view_->ExecuteCommand(kCmdNextPart));
  EXPECT_FALSE(view_->ExecuteCommand(kCmdPreviousPart));
  Show("Haustür");
  EXPECT_TRUE(view_->ExecuteCommand(kCmdNextPart));
  EXPECT_EQ(view_->GetSelectedPart(), 1);
  EXPECT_EQ(BodyTexts(), (Strings{"Tür", "door"}));
  EXPECT_TRUE(view_->ExecuteCommand(kCmdPreviousPart));
  EXPECT_EQ(BodyTexts(), (Strings{"Haus", "house", "building"}));
  EXPECT_FALSE(view_->ExecuteCommand(5015));
}

TEST_F(EntryViewTest, AnEmptyArrayHidesTheHeaderAndClearsTheBody) {
  ASSERT_NO_FATAL_FAILURE(StartView());
  Show("Haustür");
  const CTransWordArray none;
  view_->ShowEntries(&none, CObjectPath(), CRefString(), 0);
  EXPECT_FALSE(view_->IsHeaderShown());
  EXPECT_FALSE(Header().IsVisible());
  // Hiding the pane is not enough: its runs are dropped as well, so no part of the old compound
  // stays behind.
  EXPECT_EQ(Header().GetItemCount(), 0);
  EXPECT_FALSE(view_->GetHasEntries());
  EXPECT_EQ(Body().GetItemCount(), 0);
}

TEST_F(EntryViewTest, ARedrawKeepsTheSelectionHighlighted) {
  ASSERT_NO_FATAL_FAILURE(StartView());
  Show("Bank");
  const std::vector<uint32_t> shown = Body().CopyPixels();
  // The pictures must match pixel for pixel, which includes the highlight of the first translation
  // that Show selected.
  view_->Redraw();
  EXPECT_EQ(Body().CopyPixels(), shown);
}

TEST_F(EntryViewTest, EditingPutsTheEditorInTheBodysPlaceAndShowsTheWordThere) {
  ASSERT_NO_FATAL_FAILURE(StartView(true));
  CEntryEditor* editor = view_->GetEditor();
  // Fatal checks, because both pointers are dereferenced further down.
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(view_->GetEditorBar(), nullptr);
  // The editor is a part of the view, made from the window's resource.
  EXPECT_EQ(editor->GetParent(), view_.get());
  EXPECT_TRUE(editor->HasResource());
  EXPECT_FALSE(editor->IsVisible());
  Show("Bank");
  // editing_ is what OnIsEditing answers when the view asks its owner. It is set before the switch
  // so that the answer and the view agree; otherwise the view would be told that it is not editing
  // while the editor is in place.
  editing_ = true;
  ASSERT_TRUE(view_->SetEditing(true));
  EXPECT_TRUE(editor->IsVisible());
  EXPECT_TRUE(view_->GetEditorBar()->IsVisible());
  EXPECT_FALSE(Body().IsVisible());
  EXPECT_FALSE(view_->GetVerticalBar().IsVisible());
  EXPECT_EQ(editor->GetPosPixel(), sv::Point(-1, -1));
  EXPECT_EQ(RightBottom(*view_->GetEditorBar()).x, view_->GetOutputSizePixel().width + 1);

  // With editing on, the same Show has to reach the editor, and its current headword tells which
  // word arrived.
  Show("Bank");
  EXPECT_EQ(ToUtf8(CRefString::FromWide(editor->GetCurrentHeadword())), "Bank");
  // A compound while editing: the header above the editor, the editor on
  // the selected part.
  Show("Haustür");
  EXPECT_TRUE(Header().IsVisible());
  EXPECT_GE(editor->GetPosPixel().y, RightBottom(Header()).y);
  EXPECT_EQ(ToUtf8(CRefString::FromWide(editor->GetCurrentHeadword())), "Haus");
  // Changing the part also works while editing: the editor, not the hidden body, is checked for
  // the second part's headword.
  EXPECT_TRUE(view_->ExecuteCommand(kCmdNextPart));
  EXPECT_EQ(ToUtf8(CRefString::FromWide(editor->GetCurrentHeadword())), "Tür");
}

TEST_F(EntryViewTest, SwitchingEditingOffIsRefusedUntilTheEditorAgrees) {
  ASSERT_NO_FATAL_FAILURE(StartView(true));
  view_->SetEditorHdl(sv::Link::Of<&EntryViewTest::OnEditorNotify>(this));
  CEntryEditor* editor = view_->GetEditor();
  Show("Bank");
  editing_ = true;
  ASSERT_TRUE(view_->SetEditing(true));
  Show("Bank");
  // The modified mark is what makes the switch ask first. Cancel keeps the editor in place and
  // SetEditing returns false; No lets the switch go through and it returns true.
  editor->SetModified();
  {
    // The recorder lives in a block of its own, so that its queued answer and its count of boxes
    // belong to this one attempt.
    CMessBoxRecorder boxes;
    boxes.QueueAnswer(sv::RET_CANCEL);
    EXPECT_FALSE(view_->SetEditing(false));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
  }
  EXPECT_TRUE(editor->IsVisible());
  EXPECT_FALSE(Body().IsVisible());
  // States recorded up to the refused attempt are dropped, so the last one checked below comes
  // from the switch that went through.
  editorStates_.clear();
  {
    CMessBoxRecorder boxes;
    boxes.QueueAnswer(sv::RET_NO);
    EXPECT_TRUE(view_->SetEditing(false));
  }
  // Cleared only after the switch, so during the call the owner still answers that it is editing.
  editing_ = false;
  EXPECT_FALSE(editor->IsVisible());
  EXPECT_FALSE(view_->GetEditorBar()->IsVisible());
  EXPECT_TRUE(Body().IsVisible());
  EXPECT_TRUE(view_->GetVerticalBar().IsVisible());
  // The editor's notifications reach the owner, with the editor.
  ASSERT_FALSE(editorStates_.empty());
  EXPECT_EQ(editorStates_.back(), kEditorStateLoaded);
}

TEST_F(EntryViewTest, WithoutAnEditorEditingCannotBeSwitched) {
  ASSERT_NO_FATAL_FAILURE(StartView(false));
  // Both directions return false, even the one that asks for the state the view is already in, and
  // the body stays visible.
  EXPECT_FALSE(view_->SetEditing(true));
  EXPECT_FALSE(view_->SetEditing(false));
  EXPECT_TRUE(Body().IsVisible());
}

TEST_F(EntryViewTest, ALayoutThatCannotBeAllocatedLeavesTheViewUnwiredWithAMessage) {
  (void)TestApp();
  // The steps of StartView are written out here because it asserts that the view is wired, which
  // this test expects not to be so.
  ASSERT_NO_FATAL_FAILURE(Start(Options()));
  window_ = std::make_unique<sv::WorkWindow>(nullptr, sv::ResId(kDictionaryWindow));
  // The recorder must exist before the view, because the message appears while the view is being
  // constructed. The failure is disarmed right after construction, so that what follows allocates
  // normally.
  CMessBoxRecorder boxes;
  CAllocationFailures::Arm(kConstraintBlockAllocations, 4);
  view_ = std::make_unique<CEntryView>(window_.get(), kViewId, kHeaderPaneId, kBodyPaneId,
                                       kHorizontalBarId, kVerticalBarId, false);
  CAllocationFailures::Arm(kConstraintBlockAllocations, 0);
  EXPECT_FALSE(view_->IsWired());
  // The memory warning, in the interface language.
  EXPECT_EQ(boxes.Texts(), (Strings{ToUtf8(GetResString(kStrEngineMemoryLow))}));
  // Unwired: the body pane is not coupled to the bar and nothing is shown
  // through the layouts, but nothing fails either.
  EXPECT_EQ(Body().GetVerticalBar(), nullptr);
  EXPECT_FALSE(view_->SetEditing(true));
}

TEST_F(EntryViewTest, ScreenshotShowsTheViewWithWordCombinations) {
  ASSERT_NO_FATAL_FAILURE(StartView());
  Show("Haus");
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(*window_, "EntryView.png", 5000, shot));
  EXPECT_GT(shot.distinctColors, 4u);
  // Black, the value 0, is the colour of the text, so finding it shows that the body has drawn
  // words and not just a blank background.
  const std::vector<uint32_t> pixels = Body().CopyPixels();
  EXPECT_NE(std::find(pixels.begin(), pixels.end(), 0u), pixels.end());
}

}  // namespace entry_view_test
