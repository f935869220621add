// CSplashWindow: the picture shown while the engine starts. A window from
// resource 256 ("Lädt...") exactly the size of the splash picture (bitmap
// resource 257), which it paints at its origin.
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

 private:
  sv::Bitmap bitmap_;
};
