#include "workbench/app/SplashWindow.h"

CSplashWindow::CSplashWindow()
    : sv::WorkWindow(nullptr, kSplashWindowResource), bitmap_(kSplashBitmapResource) {
  if (!bitmap_.IsEmpty()) SetOutputSizePixel(bitmap_.GetSizePixel());
}

void CSplashWindow::Paint(const sv::Rectangle&) { DrawBitmap(sv::Point(0, 0), bitmap_); }
