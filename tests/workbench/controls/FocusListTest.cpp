/*
 * Checks how focus moves through a list of edit fields: forward and back with wraparound, past
 * hidden members, and away from a member that gets hidden while it has the focus. The fixture puts
 * four visible edits into the list, and each test hides some, sets a starting focus, moves it and
 * reads the result back as an index through FindFocused, where -1 means that no member has it.
 */
#include "workbench/controls/FocusList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Controls.h"

namespace {

class FocusListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.ChangeOutputSizePixel(sv::Size(200, 200));
    for (int i = 0; i < 4; ++i) {
      auto edit = std::make_unique<sv::Edit>(&host_);
      edit->SetPosSizePixel(sv::Point(0, i * 30), sv::Size(100, 24));
      edit->Show();
      ASSERT_TRUE(list_.Add(edit.get()));
      edits_.push_back(std::move(edit));
    }
  }

  int Focused() const { return list_.FindFocused(); }

  sv::WorkWindow host_{nullptr};
  std::vector<std::unique_ptr<sv::Edit>> edits_;
  // Declared last and so destroyed first: the list was handed plain pointers to the edits, which
  // edits_ owns, and they in turn are children of host_.
  CFocusList list_;
};

TEST_F(FocusListTest, NextAndPreviousWrapAroundAndSkipHiddenMembers) {
  edits_[0]->GrabFocus();
  ASSERT_EQ(Focused(), 0);
  edits_[1]->Hide();
  list_.FocusNext();
  EXPECT_EQ(Focused(), 2);
  list_.FocusNext();
  list_.FocusNext();
  EXPECT_EQ(Focused(), 0);  // wrapped
  list_.FocusPrevious();
  EXPECT_EQ(Focused(), 3);
  list_.FocusPrevious();
  list_.FocusPrevious();
  EXPECT_EQ(Focused(), 0);  // 3, 2, then 1 is hidden: 0
}

TEST_F(FocusListTest, WithoutAFocusedMemberTheMoveStartsAtTheFirst) {
  sv::Edit outsider(&host_);
  outsider.Show();
  outsider.GrabFocus();
  ASSERT_EQ(Focused(), -1);
  list_.FocusNext();
  // A missing focus counts as index 0, so the first move lands on 1 and not on 0.
  EXPECT_EQ(Focused(), 1);
}

TEST_F(FocusListTest, AMoveWithNoVisibleMemberStopsAfterOneRound) {
  edits_[2]->GrabFocus();
  // With every member hidden, a search that ran until it found a visible one would never return.
  for (auto& edit : edits_) edit->Hide();
  list_.FocusNext();
  list_.FocusPrevious();
  list_.EnsureFocusVisible();
  // The moves end, and with no visible member none of the others took the
  // focus.
  for (size_t i = 0; i < edits_.size(); ++i) {
    if (i != 2) {
      EXPECT_FALSE(edits_[i]->HasFocus()) << i;
    }
  }
}

TEST_F(FocusListTest, TheOnlyVisibleMemberKeepsTheFocus) {
  edits_[2]->GrabFocus();
  edits_[0]->Hide();
  edits_[1]->Hide();
  edits_[3]->Hide();
  list_.FocusNext();
  EXPECT_EQ(Focused(), 2);
  list_.FocusPrevious();
  EXPECT_EQ(Focused(), 2);
}

TEST_F(FocusListTest, AHiddenFocusedMemberHandsTheFocusOn) {
  edits_[1]->GrabFocus();
  ASSERT_EQ(Focused(), 1);
  edits_[1]->Hide();
  list_.EnsureFocusVisible();
  EXPECT_EQ(Focused(), 2);
}

}  // namespace
