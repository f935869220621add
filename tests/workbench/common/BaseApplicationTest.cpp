/*
 * Checks the state that windows and dialogs keep in the application object: the nested wait count,
 * the scroll bar thickness and the number of open modal dialogs. The tests reach that object
 * through TestApp(), so each one sets its starting value, compares against a baseline or leaves
 * its counter balanced. The remaining cases cover window centring, key handling in a running
 * dialog and the route of a message from the hook to a message box.
 */
#include "workbench/common/BaseApplication.h"

#include <gtest/gtest.h>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/controls/BaseWorkWindow.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/SyntheticInput.h"

namespace {

TEST(BaseApplicationTest, TheWaitPointerStaysOnUntilEveryBeginWaitIsEnded) {
  CBaseApplication& application = TestApp();
  application.BeginWait();
  application.BeginWait();
  application.EndWait();
  // Two begins less one end leave a count of 1, so the pointer must still be on.
  EXPECT_TRUE(application.IsWait());
  EXPECT_EQ(application.GetWaitCount(), 1);
  application.EndWait();
  EXPECT_FALSE(application.IsWait());
  application.EndWait();  // unpaired: ignored
  EXPECT_EQ(application.GetWaitCount(), 0);
  EXPECT_FALSE(application.IsWait());
}

TEST(BaseApplicationTest, AWorkWindowSetsTheScrollBarThicknessFromItsFont) {
  CBaseApplication& application = TestApp();
  // Cleared first, so that the value read below can only come from the window's constructor.
  application.SetScrollBarThickness(0);
  auto* window = new CBaseWorkWindow(kTestWindow);
  const sv::FontMetric metric = window->GetFontMetric();
  // Rounds up to a multiple of 4: a font height of 14 gives 17 & ~3 = 16, while 16 stays 16.
  const int expected = (metric.ascent + metric.descent + 3) & ~3;
  EXPECT_EQ(application.GetScrollBarThickness(), expected);
  EXPECT_EQ(expected % 4, 0);
  EXPECT_GE(expected, metric.ascent + metric.descent);
  EXPECT_EQ(window->GetMinOutputSizePixel(), sv::Size(1, 1));
  sv::ScrollBar bar(window, 1);
  SetBarWidth(bar);
  EXPECT_EQ(bar.GetSizePixel(), sv::Size(expected, 300));
  SetBarHeight(bar);
  EXPECT_EQ(bar.GetSizePixel(), sv::Size(expected, expected));
  EXPECT_TRUE(window->Close());  // deletes the window
}

TEST(BaseApplicationTest, CenteredWindowsStayOnTheScreen) {
  sv::WorkWindow window(nullptr);
  const sv::Size screen = sv::System::GetScreenSizePixel();
  window.ChangeOutputSizePixel(sv::Size(200, 100));
  CenterWindow(window);
  EXPECT_EQ(window.GetPosPixel(), sv::Point((screen.width - 200) / 2, (screen.height - 100) / 2));
  // Plain centring would give x = -50 / 2 = -25; the position is held at 0 so that the left edge
  // stays visible.
  window.ChangeOutputSizePixel(sv::Size(screen.width + 50, 40));
  CenterWindow(window);
  EXPECT_EQ(window.GetPosPixel().x, 0);
}

TEST(BaseApplicationTest, DialogsCountThemselvesWhileTheyExist) {
  // Compared as a difference, so dialogs counted earlier do not matter.
  const uint16_t before = TestApp().GetModalDialogCount();
  {
    CBaseDialog outer(nullptr, kTestDialog);
    CBaseDialog inner(&outer, kTestDialog);
    EXPECT_TRUE(inner.HasResource());  // a dialog over a window is a resource of its own
    EXPECT_EQ(TestApp().GetModalDialogCount(), before + 2);
  }
  EXPECT_EQ(TestApp().GetModalDialogCount(), before);
}

TEST(BaseApplicationTest, ADialogIgnoresKeysTypedWithCtrl) {
  CBaseDialog dialog(nullptr, kTestDialog);
  bool stillOpen = false;
  EXPECT_EQ(ExecuteAndAct(dialog,
                          [&] {
                            sv::SendKey(dialog, sv::KeyCode(sv::KEY_ESCAPE, sv::KEY_MOD1));
                            // Has to be read between the two keys, since the second one ends the
                            // dialog.
                            stillOpen = dialog.IsVisible();
                            sv::SendKey(dialog, sv::KeyCode(sv::KEY_ESCAPE, 0));
                          }),
            0);  // Escape without Ctrl cancels
  EXPECT_TRUE(stillOpen);
}

TEST(BaseApplicationTest, TheApplicationIsTheMessageHook) {
  CMessBoxRecorder recorder;
  // The recorder must already exist here to catch the text.
  CallMessageHook("Hallo");
  EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Hallo"});
}

}  // namespace
