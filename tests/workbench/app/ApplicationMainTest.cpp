// The start-up's choice of interface language from the string table's
// letter, and the splash window.
#include <gtest/gtest.h>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/app/SplashWindow.h"
#include "workbench/common/Messages.h"

namespace {

TEST(ApplicationMainTest, TheInterfaceLetterChoosesTheLanguage) {
  const struct {
    const char* letter;
    int32_t language;
  } cases[] = {{"E", 9}, {"S", 10}, {"G", 7}, {"F", 12}, {"I", 16}, {"P", 22},
               {"", 9},  {"GE", 9}, {"g", 9}, {"X", 9}};
  for (const auto& c : cases) EXPECT_EQ(UiLanguageFromLetter(CRefString(c.letter)), c.language) << c.letter;
  // The shipped resources speak German.
  EXPECT_EQ(UiLanguageFromLetter(GetResString(kStrUiLanguageLetter)), 7);
}

TEST(ApplicationMainTest, TheSplashWindowIsTheSizeOfItsPicture) {
  CSplashWindow splash;
  ASSERT_FALSE(splash.GetBitmap().IsEmpty());
  EXPECT_EQ(splash.GetOutputSizePixel(), splash.GetBitmap().GetSizePixel());
}

}  // namespace
