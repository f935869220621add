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
  // The tests' installation has German chosen.
  EXPECT_EQ(UiLanguageFromLetter(GetResString(kStrUiLanguageLetter)), 7);
}

TEST(ApplicationMainTest, TheSplashWindowIsTheSizeOfItsPicture) {
  CSplashWindow splash;
  ASSERT_FALSE(splash.GetBitmap().IsEmpty());
  EXPECT_EQ(splash.GetOutputSizePixel(), splash.GetBitmap().GetSizePixel());
}

TEST(ApplicationMainTest, TheSplashWritesTheProgramsNameAndItsNoticeInTheInterfaceLanguage) {
  // The tests' resources speak German: the texts are the window's own and
  // the dictionary's name, not words drawn into the picture.
  CSplashWindow splash;
  EXPECT_EQ(ToUtf8(splash.GetNoticeText()), ToUtf8(splash.GetText()));
  EXPECT_EQ(ToUtf8(splash.GetTitleText()), ToUtf8(GetResString(kStrDictionaryWindowName)));
  EXPECT_FALSE(splash.GetNoticeText().IsEmpty());
  // Painted, both lines stand on the picture, which is plain colour in
  // each row of pixels (it holds no words): in the band of each line,
  // pixels differ from their row's left edge.
  splash.Show();
  splash.Invalidate();
  splash.Update();
  const int32_t width = splash.GetOutputSizePixel().width;
  auto written = [&](int32_t top, int32_t bottom) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      const uint32_t edge = splash.GetPixel(sv::Point(0, y));
      for (int32_t x = 0; x < width; ++x) count += splash.GetPixel(sv::Point(x, y)) != edge;
    }
    return count;
  };
  EXPECT_GT(written(20, 56), 50);   // the name
  EXPECT_GT(written(86, 108), 20);  // the notice
  EXPECT_EQ(written(60, 84), 0);    // nothing between them
}

}  // namespace
