#include "workbench/ui/Application.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/SyntheticInput.h"
#include "workbench/ui/Window.h"

namespace {

class CKeyWindow : public sv::Window {
 public:
  explicit CKeyWindow(sv::Window* parent) : sv::Window(parent) {}
  void KeyInput(const sv::KeyEvent& event) override { keys.push_back(event.GetKeyCode().GetFullCode()); }
  std::vector<uint16_t> keys;
};

TEST(ApplicationTest, AnyInputFindsQueuedKeysAndHandsThemOnAfterwards) {
  sv::WorkWindow host(nullptr);
  CKeyWindow window(&host);
  window.ChangeOutputSizePixel(sv::Size(20, 20));
  window.Show();
  window.GrabFocus();
  sv::Application& application = *sv::GetpApp();
  application.Reschedule();
  EXPECT_FALSE(application.AnyInput(sv::INPUT_KEYBOARD));
  sv::PostKey(window, sv::KeyCode(sv::KEY_A, 0), 'a');
  EXPECT_TRUE(application.AnyInput(sv::INPUT_KEYBOARD));
  EXPECT_FALSE(application.AnyInput(sv::INPUT_MOUSE));
  EXPECT_TRUE(window.keys.empty());  // held back while the caller works
  application.Reschedule();
  application.Reschedule();
  EXPECT_EQ(window.keys, std::vector<uint16_t>{sv::KEY_A});
  EXPECT_FALSE(application.AnyInput(sv::INPUT_ANY));
}

TEST(ApplicationTest, HelpRecordsEachRequestAndOpensNothing) {
  sv::Help help;
  help.SetHelpFile("LEXWORKS.HLP");
  EXPECT_TRUE(help.Start(6));
  EXPECT_TRUE(help.Start(CRefString("Verb")));
  ASSERT_EQ(help.GetRequests().size(), 2u);
  EXPECT_STREQ(help.GetRequests()[0].file.GetText(), "LEXWORKS.HLP");
  EXPECT_EQ(help.GetRequests()[0].id, 6u);
  EXPECT_FALSE(help.GetRequests()[0].byKeyword);
  EXPECT_TRUE(help.GetRequests()[1].byKeyword);
  EXPECT_STREQ(help.GetRequests()[1].keyword.GetText(), "Verb");
}

TEST(ApplicationTest, AMessageBoxAsksTheHookAndAnswersItsAnswer) {
  CMessBoxRecorder recorder;
  recorder.QueueAnswer(sv::RET_NO);
  sv::QueryBox question(nullptr, sv::WB_YES_NO | sv::WB_DEF_YES, "Sicher?");
  EXPECT_EQ(question.Execute(), sv::RET_NO);
  EXPECT_EQ(question.Execute(), sv::RET_YES);  // the queue is empty: the default
  ASSERT_EQ(recorder.Boxes().size(), 2u);
  EXPECT_EQ(recorder.Boxes()[0].kind, sv::EMessBoxKind::kQuery);
  EXPECT_EQ(recorder.Boxes()[0].style, uint32_t(sv::WB_YES_NO | sv::WB_DEF_YES));
}

TEST(ApplicationTest, DefaultAnswersFollowTheStyle) {
  struct SCase {
    uint32_t style;
    short answer;
  };
  const SCase cases[] = {
      {sv::WB_OK | sv::WB_DEF_OK, sv::RET_OK},
      {sv::WB_YES_NO | sv::WB_DEF_YES, sv::RET_YES},
      {sv::WB_YES_NO | sv::WB_DEF_NO, sv::RET_NO},
      {sv::WB_YES_NO_CANCEL | sv::WB_DEF_YES, sv::RET_YES},
      {sv::WB_OK_CANCEL | sv::WB_DEF_CANCEL, sv::RET_CANCEL},
  };
  for (const SCase& c : cases) EXPECT_EQ(sv::MessBox(nullptr, c.style, "x").GetDefaultAnswer(), c.answer);
}

TEST(ApplicationTest, TheWaitPointerFollowsWait) {
  sv::Application& application = *sv::GetpApp();
  application.Wait(true);
  EXPECT_TRUE(application.IsWait());
  application.Wait(false);
  EXPECT_FALSE(application.IsWait());
}

}  // namespace
