/*
 * Switches the wait pointer for nested waits and measures, centres and resizes windows in pixels.
 * The bar functions reach the running application through GetBaseApp and apply the thickness
 * stored there, so a newly computed thickness takes effect only after it has been stored. Without
 * a workbench application they leave the window as it is.
 */
#include "workbench/common/BaseApplication.h"

#include <algorithm>

#include "workbench/ui/Services.h"

int CBaseApplication::Main(int, char**) {
  EnableSVLook();
  return 0;
}

void CBaseApplication::BeginWait() {
  if (waitCount_ == 0) Wait(true);
  ++waitCount_;
}

void CBaseApplication::EndWait() {
  if (waitCount_ == 0) return;
  if (--waitCount_ == 0) Wait(false);
}

CBaseApplication* GetBaseApp() { return dynamic_cast<CBaseApplication*>(sv::GetpApp()); }

uint16_t ComputeScrollBarThickness(const sv::Window& window) {
  const sv::FontMetric metric = window.GetFontMetric();
  const int32_t height = window.LogicToPixel(sv::Size(0, metric.ascent + metric.descent)).height;
  // Adding 3 and clearing the two low bits rounds up: a height of 13 gives 16, and 16 stays 16.
  return uint16_t((height + 3) & ~3);
}

void CenterWindow(sv::Window& window) {
  const sv::Size screen = sv::System::GetScreenSizePixel();
  const sv::Size size = window.GetSizePixel();
  window.ChangePosPixel(
      sv::Point(std::max(0, (screen.width - size.width) / 2), std::max(0, (screen.height - size.height) / 2)));
}

void SetWindowSize(sv::Window& window, int32_t width, int32_t height) {
  window.ChangeSizePixel(sv::Size(width, height));
}

void SetBarWidth(sv::Window& window) {
  const CBaseApplication* application = GetBaseApp();
  if (application == nullptr) return;
  window.ChangeSizePixel(sv::Size(application->GetScrollBarThickness(), window.GetSizePixel().height));
}

void SetBarHeight(sv::Window& window) {
  const CBaseApplication* application = GetBaseApp();
  if (application == nullptr) return;
  window.ChangeSizePixel(sv::Size(window.GetSizePixel().width, application->GetScrollBarThickness()));
}
