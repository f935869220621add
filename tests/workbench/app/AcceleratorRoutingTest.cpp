/*
 * Checks how a key press travels from the window it is typed in, through the application's
 * accelerator sets, to the active window. Typically a test selects one of the three sets, makes a
 * window active and sends keys, then reads from CCommandWindow whether a key arrived as a command,
 * arrived as plain input or was swallowed. The application is shared by the whole test program, so
 * the active window and the sets are cleared again after use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/controls/BaseWorkWindow.h"
#include "workbench/ui/Accelerator.h"
#include "workbench/ui/SyntheticInput.h"

namespace {

// A document window that records the commands it carries out and the keys
// that reach it.
class CCommandWindow : public CBaseWorkWindow {
 public:
  CCommandWindow() : CBaseWorkWindow(kTestWindow) {}
  bool ExecuteCommand(uint16_t commandId) override {
    commands.push_back(commandId);
    return true;
  }
  // Filled only by keys that no accelerator took, so an empty list together with empty commands
  // means that the key was swallowed.
  void KeyInput(const sv::KeyEvent& event) override { keys.push_back(event.GetKeyCode().GetFullCode()); }
  bool Close() override { return false; }  // the test deletes it

  std::vector<uint16_t> commands;
  std::vector<uint16_t> keys;
};

struct SEditorLog {
  std::vector<uint16_t> commands;
  long OnSelect(sv::Accelerator* accelerator) {
    commands.push_back(accelerator->GetCurItemId());
    return 1;
  }
};

const sv::KeyCode kCtrlDown(sv::KEY_DOWN, sv::KEY_MOD1);
const sv::KeyCode kTab(sv::KEY_TAB, 0);
const sv::KeyCode kReturn(sv::KEY_RETURN, 0);

class AcceleratorRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = &TestApp();
    ASSERT_TRUE(app_->CreateAccelerators());
    first_ = std::make_unique<CCommandWindow>();
    second_ = std::make_unique<CCommandWindow>();
  }
  void TearDown() override {
    // The two windows are destroyed after this, with the fixture, so the shared application must
    // let go of its pointer to them here.
    app_->SetActiveWindow(nullptr);
    app_->DeleteAccelerators();
  }

  CDictionaryEditorApp* app_ = nullptr;
  std::unique_ptr<CCommandWindow> first_;
  std::unique_ptr<CCommandWindow> second_;
};

TEST_F(AcceleratorRoutingTest, TheSetsHoldTheirKeys) {
  const sv::Accelerator* main = app_->GetAccelerator(0);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetItemCount(), 21);
  EXPECT_EQ(main->GetItemId(kCtrlDown), 5030);
  // F1 asks the window in use for its help page, in both windows' sets.
  EXPECT_EQ(main->GetItemId(sv::KeyCode(sv::KEY_F1, 0)), 5008);
  EXPECT_EQ(app_->GetAccelerator(2)->GetItemId(sv::KeyCode(sv::KEY_F1, 0)), 5008);
  // Letter codes count on from KEY_A: adding 23 gives X and adding 2 gives C, so these lines check
  // Ctrl+X and Ctrl+C.
  EXPECT_EQ(main->GetItemId(sv::KeyCode(sv::KEY_A + 23, sv::KEY_MOD1)), 1302);
  EXPECT_EQ(app_->GetAccelerator(1)->GetItemId(sv::KeyCode(sv::KEY_A + 2, sv::KEY_MOD1)), 5005);
  EXPECT_EQ(app_->GetAccelerator(2)->GetItemCount(), 4);
  EXPECT_EQ(app_->GetAccelerator(2)->GetItemId(kReturn), 5023);
}

TEST_F(AcceleratorRoutingTest, AKeyOfTheSelectedSetReachesTheActiveWindow) {
  app_->SelectAccelerators(0);
  app_->SetActiveWindow(second_.get());
  sv::SendKey(*first_, kCtrlDown);  // typed in one window, carried out by the active one
  sv::SendKey(*first_, kTab);
  EXPECT_TRUE(first_->commands.empty());
  EXPECT_EQ(second_->commands, (std::vector<uint16_t>{5030, 5015}));
  EXPECT_TRUE(first_->keys.empty());
}

TEST_F(AcceleratorRoutingTest, KeysOutsideTheSelectedSetReachTheWindowItself) {
  app_->SelectAccelerators(2);
  app_->SetActiveWindow(first_.get());
  // Set 2 has no item for Ctrl+Down, so the key passes through to KeyInput, while Return is in the
  // set and becomes command 5023.
  sv::SendKey(*first_, kCtrlDown);
  sv::SendKey(*first_, kReturn);
  EXPECT_EQ(first_->commands, std::vector<uint16_t>{5023});
  EXPECT_EQ(first_->keys, std::vector<uint16_t>{kCtrlDown.GetFullCode()});
}

TEST_F(AcceleratorRoutingTest, WithoutAnActiveWindowTheKeyIsTakenAndNothingRuns) {
  app_->SelectAccelerators(0);
  // The selected set takes the key before anyone asks who will carry it out, so the key is lost to
  // the window it was typed in as well.
  sv::SendKey(*first_, kCtrlDown);
  EXPECT_TRUE(first_->commands.empty());
  EXPECT_TRUE(first_->keys.empty());
  EXPECT_FALSE(app_->ExecuteActiveCommand(5030));
}

TEST_F(AcceleratorRoutingTest, TheEditorsSetInFrontTakesItsKeysFirst) {
  app_->SelectAccelerators(0);
  app_->SetActiveWindow(first_.get());
  SEditorLog editor;
  // Made from the same resource as set 0, so both claim Ctrl+Down and only their order decides
  // which one gets it.
  sv::Accelerator editorKeys(kAcceleratorResourceMain);
  editorKeys.PushSelectHdl(sv::Link::Of<&SEditorLog::OnSelect>(&editor));
  app_->InsertAccel(&editorKeys, sv::ACCEL_FRONT);
  // The window selects its set again when it is activated; the editor's
  // stays in front.
  app_->SelectAccelerators(0);
  sv::SendKey(*first_, kCtrlDown);
  EXPECT_EQ(editor.commands, std::vector<uint16_t>{5030});
  EXPECT_TRUE(first_->commands.empty());
  // The application was handed the address of a local object, so it has to be removed before the
  // test returns. With it gone, the same key falls to set 0 and reaches the window.
  app_->RemoveAccel(&editorKeys);
  sv::SendKey(*first_, kCtrlDown);
  EXPECT_EQ(first_->commands, std::vector<uint16_t>{5030});
}

TEST_F(AcceleratorRoutingTest, SelectingASetReplacesTheOtherTwo) {
  app_->SelectAccelerators(1);
  app_->SelectAccelerators(2);
  EXPECT_EQ(app_->GetAcceleratorSet(), 2);
  EXPECT_FALSE(app_->IsAccelInserted(app_->GetAccelerator(0)));
  EXPECT_FALSE(app_->IsAccelInserted(app_->GetAccelerator(1)));
  EXPECT_TRUE(app_->IsAccelInserted(app_->GetAccelerator(2)));
}

// Stands outside the fixture, whose SetUp demands that all the sets can be made.
TEST(AcceleratorSetsTest, AMissingSetLeavesTheLaterOnesUnmadeAndNoKeyReachesAWindow) {
  CDictionaryEditorApp& app = TestApp();
  CCommandWindow window;
  app.SetActiveWindow(&window);
  // No accelerator resource has the id 4242. Making the sets stops there, so the third stays
  // unmade although its own id is valid.
  const uint16_t missingSecond[3] = {kAcceleratorResourceMain, 4242, kAcceleratorResourceTabs};
  EXPECT_FALSE(app.CreateAccelerators(missingSecond));
  ASSERT_NE(app.GetAccelerator(0), nullptr);
  EXPECT_EQ(app.GetAccelerator(1), nullptr);
  EXPECT_EQ(app.GetAccelerator(2), nullptr);
  app.SelectAccelerators(0);  // made but not connected: it takes its keys
  sv::SendKey(window, kCtrlDown);
  EXPECT_TRUE(window.commands.empty());
  EXPECT_TRUE(window.keys.empty());
  app.SelectAccelerators(2);  // not made: inserts nothing
  EXPECT_FALSE(app.IsAccelInserted(app.GetAccelerator(0)));
  sv::SendKey(window, kCtrlDown);
  EXPECT_EQ(window.keys, std::vector<uint16_t>{kCtrlDown.GetFullCode()});
  // The window is a local of this test, so the application must forget it before it goes.
  app.SetActiveWindow(nullptr);
  app.DeleteAccelerators();
}

}  // namespace
