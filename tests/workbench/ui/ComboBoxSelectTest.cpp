// When a combo box calls its select handler: for a pick the user made (Up
// or Down in the field, or a choice from the list), never because the
// focus left a field that holds an entry's text. The search panel runs its
// lookup from that handler and takes the focus back for a word that is not
// an entry, so a select on leaving the field kept the focus in it.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/SyntheticInput.h"

namespace {

// Counts the focus the toolkit really gives it: focus moves show as events
// only in the active window.
class CFocusComboBox : public sv::ComboBox {
 public:
  using sv::ComboBox::ComboBox;
  void GetFocus() override { ++focusEvents; }
  int focusEvents = 0;
};

struct SSelectCount {
  int selects = 0;
  void OnSelect(sv::ComboBox*) { ++selects; }
};

class ComboBoxSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    host_ = std::make_unique<sv::WorkWindow>(nullptr, kTestWindow);
    combo_ = std::make_unique<CFocusComboBox>(host_.get(), 1);
    edit_ = std::make_unique<sv::Edit>(host_.get(), 1);
    combo_->Clear();
    combo_->InsertEntry("gehen");
    combo_->InsertEntry("Zwergpudel");
    combo_->ChangeSelectHdl(sv::Link::Of<&SSelectCount::OnSelect>(&count_));
    host_->Show();
    host_->ToTop();
  }

  // The field takes the focus as the user's click would give it.
  void FocusField() {
    const int before = combo_->focusEvents;
    combo_->GrabFocus();
    ASSERT_TRUE(sv::GetpApp()->RunEventsUntil([&] { return combo_->focusEvents > before; }, 2000));
  }
  void TearDown() override {
    edit_.reset();
    combo_.reset();
    host_.reset();
  }

  std::unique_ptr<sv::WorkWindow> host_;
  std::unique_ptr<CFocusComboBox> combo_;
  std::unique_ptr<sv::Edit> edit_;
  SSelectCount count_;
};

TEST_F(ComboBoxSelectTest, LeavingTheFieldWithAnEntrysTextSelectsNothing) {
  ASSERT_NO_FATAL_FAILURE(FocusField());
  // The second entry's text, its last letter typed by the user.
  combo_->SetText("Zwergpude");
  sv::SendKey(*combo_, sv::KeyCode(sv::KEY_END, 0));
  sv::SendKey(*combo_, sv::KeyCode(uint16_t(sv::KEY_A + ('l' - 'a')), 0), 'l');
  ASSERT_EQ(ToUtf8(combo_->GetText()), "Zwergpudel");
  edit_->GrabFocus();
  ASSERT_TRUE(edit_->HasFocus());
  EXPECT_EQ(count_.selects, 0);
  EXPECT_EQ(ToUtf8(combo_->GetText()), "Zwergpudel");
  // Back, typing again, and away: still nothing.
  ASSERT_NO_FATAL_FAILURE(FocusField());
  sv::SendKey(*combo_, sv::KeyCode(sv::KEY_BACKSPACE, 0));
  sv::SendKey(*combo_, sv::KeyCode(uint16_t(sv::KEY_A + ('l' - 'a')), 0), 'l');
  edit_->GrabFocus();
  EXPECT_EQ(count_.selects, 0);
}

TEST_F(ComboBoxSelectTest, UpAndDownInTheFieldAreTheUsersPick) {
  ASSERT_NO_FATAL_FAILURE(FocusField());
  sv::SendKey(*combo_, sv::KeyCode(sv::KEY_DOWN, 0));
  EXPECT_EQ(count_.selects, 1);
  EXPECT_EQ(ToUtf8(combo_->GetText()), "Zwergpudel");
  sv::SendKey(*combo_, sv::KeyCode(sv::KEY_UP, 0));
  EXPECT_EQ(count_.selects, 2);
  EXPECT_EQ(ToUtf8(combo_->GetText()), "gehen");
}

}  // namespace
