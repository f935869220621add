#include "workbench/app/SplashWindow.h"

#include "workbench/common/Messages.h"
#include "workbench/ui/Graphics.h"

namespace splash_window {

// Where the picture leaves room for its two lines, and their sizes and
// colours: the program's name large and white, the window's own text
// (the loading notice) small and grey on the darker band.
constexpr int32_t kTextLeft = 20;
constexpr int32_t kTitleTop = 24;
constexpr int32_t kTitleHeight = 28;
constexpr int32_t kNoticeTop = 90;
constexpr int32_t kNoticeHeight = 14;

sv::Font CaptionFont(int32_t height, const sv::Color& color) {
  sv::Font font(sv::FAMILY_SWISS, sv::Size(0, height));
  font.ChangeWeight(sv::WEIGHT_BOLD);
  font.ChangeTransparent(true);
  font.ChangeAlign(sv::ALIGN_TOP);
  font.ChangeColor(color);
  return font;
}

}  // namespace splash_window

CSplashWindow::CSplashWindow()
    : sv::WorkWindow(nullptr, kSplashWindowResource), bitmap_(kSplashBitmapResource) {
  if (!bitmap_.IsEmpty()) SetOutputSizePixel(bitmap_.GetSizePixel());
}

CRefString CSplashWindow::GetTitleText() const { return GetResString(kStrDictionaryWindowName); }

CRefString CSplashWindow::GetNoticeText() const { return GetText(); }

void CSplashWindow::Paint(const sv::Rectangle&) {
  using namespace splash_window;
  DrawBitmap(sv::Point(0, 0), bitmap_);
  // The picture holds no words: they come from the texts of the interface
  // language, as every other window's do.
  Push();
  ChangeFont(CaptionFont(kTitleHeight, sv::Color(0xFF, 0xFF, 0xFF)));
  DrawText(sv::Point(kTextLeft, kTitleTop), GetTitleText());
  ChangeFont(CaptionFont(kNoticeHeight, sv::Color(0xD4, 0xD0, 0xC8)));
  DrawText(sv::Point(kTextLeft, kNoticeTop), GetNoticeText());
  Pop();
}
