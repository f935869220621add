// The dictionary editor carries out what the windows ask of the
// application, which they know only as the base application.
#include "workbench/app/DictionaryEditorApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/WorkbenchTestSupport.h"

namespace {

TEST(DictionaryEditorAppTest, HelpFilesLieInTheProgramDirectory) {
  CDictionaryEditorApp& editor = TestApp();
  CBaseApplication& application = editor;
  editor.GetHelp().ClearRequests();
  CMessBoxRecorder boxes;
  application.SetDictionaryHelp();
  application.StartHelp(6);
  application.SetGrammarHelp("germ");
  application.StartHelp(CRefString("Verb"));
  // The tests' program directory holds no help file: the user is told so,
  // by its name.
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Die Hilfe ist nicht installiert: LEXWORKS.HLP",
                                                      "Die Hilfe ist nicht installiert: germGRAM.HLP"}));
  const auto& requests = editor.GetHelp().GetRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].file.EndsWith("LEXWORKS.HLP", 0));
  EXPECT_EQ(requests[0].id, 6u);
  EXPECT_TRUE(requests[1].file.EndsWith("germGRAM.HLP", 0));
  EXPECT_STREQ(requests[1].keyword.GetText(), "Verb");
}

}  // namespace
