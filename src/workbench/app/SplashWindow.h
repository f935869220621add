// CSplashWindow: the picture shown while the engine starts. A window from
// resource 256 ("Lädt...") exactly the size of the splash picture (bitmap
// resource 257), which it paints at its origin, with the program's name and
// the window's text written on it in the interface language.
#pragma once

#include <cstdint>

#include "workbench/ui/Bitmap.h"
#include "workbench/ui/Window.h"

enum : uint16_t {
  kSplashWindowResource = 256,
  kSplashBitmapResource = 257,
};

class CSplashWindow : public sv::WorkWindow {
 public:
  CSplashWindow();
  void Paint(const sv::Rectangle& rect) override;
  const sv::Bitmap& GetBitmap() const { return bitmap_; }
  // The two lines written on the picture.
  CRefString GetTitleText() const;
  CRefString GetNoticeText() const;

 private:
  sv::Bitmap bitmap_;
};
