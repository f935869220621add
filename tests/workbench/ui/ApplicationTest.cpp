/*
 * Checks the application's event queue, the help window, message box answers and the wait pointer
 * through state that can be read back afterwards. The help tests share one help window that
 * belongs to the process, so the first closes it before it starts and the second when it is done.
 * Keys are posted to a window and arrive there only after Reschedule has run, while the message
 * box that is executed gets its answer from a recorder, so no test waits for a user.
 */
#include "workbench/ui/Application.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/WorkbenchTestSupport.h"
#include "support/ScratchDir.h"
#include "workbench/ui/HelpFile.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/SyntheticInput.h"
#include "workbench/ui/Window.h"

namespace {

// Keeps the full code of each key that reaches the window, in order of arrival, so a test can tell
// a key still queued from one delivered.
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
  // Handles what Show and GrabFocus may have left pending, so that the check below starts with no
  // key waiting.
  application.Reschedule();
  EXPECT_FALSE(application.AnyInput(sv::INPUT_KEYBOARD));
  sv::PostKey(window, sv::KeyCode(sv::KEY_A, 0), 'a');
  EXPECT_TRUE(application.AnyInput(sv::INPUT_KEYBOARD));
  EXPECT_FALSE(application.AnyInput(sv::INPUT_MOUSE));
  EXPECT_TRUE(window.keys.empty());  // held back while the caller works
  // The key gets two rounds to arrive. The exact comparison afterwards also shows that it is
  // delivered once and not repeated.
  application.Reschedule();
  application.Reschedule();
  EXPECT_EQ(window.keys, std::vector<uint16_t>{sv::KEY_A});
  EXPECT_FALSE(application.AnyInput(sv::INPUT_ANY));
}

TEST(ApplicationTest, HelpRecordsEachRequestAndRefusesAMissingFile) {
  // The state checked below is not tied to this Help object, so a window left open by an earlier
  // test would spoil it.
  sv::CloseHelpWindow();
  sv::Help help;
  help.SetHelpFile("no such directory/LEXWORKS.HLP");
  EXPECT_FALSE(help.Start(6));
  EXPECT_FALSE(help.Start(CRefString("Verb")));
  EXPECT_EQ(help.GetError(), "the file cannot be read");
  EXPECT_FALSE(sv::GetHelpWindowState().open);
  // Both requests are kept although neither opened a window, in the order they were made: number 6
  // first, then the keyword.
  ASSERT_EQ(help.GetRequests().size(), 2u);
  EXPECT_STREQ(help.GetRequests()[0].file.GetText(), "no such directory/LEXWORKS.HLP");
  EXPECT_EQ(help.GetRequests()[0].id, 6u);
  EXPECT_FALSE(help.GetRequests()[0].byKeyword);
  EXPECT_TRUE(help.GetRequests()[1].byKeyword);
  EXPECT_STREQ(help.GetRequests()[1].keyword.GetText(), "Verb");
}

TEST(ApplicationTest, HelpOpensItsWindowAtThePageAskedForInTheLanguageSet) {
  CScratchDir scratch;
  // Page 6 carries its keyword in lower case while the cases ask for "Verb", so the lookup has to
  // ignore case.
  ASSERT_TRUE(scratch.WriteFile("help.hlp",
                                "@language E\n@title Help\n@page 2\n= Contents\nSee [[6]].\n"
                                "@page 6 verb\n= Browsing\n"
                                "@language G\n@title Hilfe\n@page 2\n= Inhalt\nSiehe [[6]].\n"
                                "@page 6 verb\n= Nachschlagen\n"));
  sv::Help help;
  help.SetHelpFile(CRefString(scratch.FilePathText("help.hlp").c_str()));
  struct SCase {
    char language;
    uint32_t id;
    const char* keyword;
    uint32_t page;
    const char* title;
  };
  const SCase cases[] = {
      {'E', 6, nullptr, 6, "Help: Browsing"},
      {'G', sv::kHelpContentsId, nullptr, 2, "Hilfe: Inhalt"},
      {'G', 0, "Verb", 6, "Hilfe: Nachschlagen"},
      // A keyword no page names opens the contents; a language the file
      // lacks reads in English.
      {'G', 0, "Noun", 2, "Hilfe: Inhalt"},
      {'S', 2, nullptr, 2, "Help: Contents"},
  };
  // One Help object serves all the cases, so each Start has to move the window on from the page
  // before. Where a keyword is given the id of 0 is not used. The expected title joins the
  // language's title and the page's, as "Hilfe" and "Inhalt" give "Hilfe: Inhalt".
  for (const SCase& c : cases) {
    help.SetLanguage(c.language);
    EXPECT_TRUE(c.keyword != nullptr ? help.Start(CRefString(c.keyword)) : help.Start(c.id)) << help.GetError();
    const sv::SHelpWindowState state = sv::GetHelpWindowState();
    EXPECT_TRUE(state.open);
    EXPECT_EQ(state.pageId, c.page);
    EXPECT_STREQ(state.title.GetText(), c.title);
  }
  // A page the file lacks opens nothing new and says so.
  EXPECT_FALSE(help.Start(9));
  EXPECT_EQ(help.GetError(), "the file has no page 9");
  // Page 2 is what the last case opened; the refused request leaves it in place.
  EXPECT_EQ(sv::GetHelpWindowState().pageId, 2u);
  sv::CloseHelpWindow();
  EXPECT_FALSE(sv::GetHelpWindowState().open);
}

TEST(ApplicationTest, AMessageBoxAsksTheHookAndAnswersItsAnswer) {
  CMessBoxRecorder recorder;
  // RET_NO differs from the box's own default, so the first result can only come from this queue.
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
  // The default bit decides, not the set of buttons: the two WB_YES_NO rows differ in nothing else
  // and give RET_YES and RET_NO.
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
  // The application object outlives this test, so the wait state has to be taken back for the
  // tests that follow.
  application.Wait(false);
  EXPECT_FALSE(application.IsWait());
}

}  // namespace
