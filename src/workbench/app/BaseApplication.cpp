/*
 * Keeps the count behind the nested wait pointer and gives windows and controls their standard
 * sizes. Only the outermost BeginWait and the EndWait that closes it reach Wait. The two bar
 * functions take their thickness from the running application and leave the window as it is when
 * that is no workbench application.
 */
#include "workbench/app/BaseApplication.h"

#include <algorithm>

#include "workbench/controls/RowSizer.h"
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
  // The count is unsigned: without this return a stray EndWait would wrap it to 65535.
  if (waitCount_ == 0) return;
  if (--waitCount_ == 0) Wait(false);
}

CBaseApplication* GetBaseApp() { return dynamic_cast<CBaseApplication*>(sv::GetpApp()); }

uint16_t ComputeScrollBarThickness(const sv::Window& window) {
  const sv::FontMetric metric = window.GetFontMetric();
  const int32_t height = window.LogicToPixel(sv::Size(0, metric.ascent + metric.descent)).height;
  // Adding 3 and clearing the two low bits rounds up: 13 gives 16, 16 stays 16, 17 gives 20.
  return uint16_t((height + 3) & ~3);
}

void CenterWindow(sv::Window& window) { CentreOnScreen(window); }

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

void SizeButton(sv::Control& button) {
  CRowSizer sizer;
  sizer.Start(kSizeKindButton, kSizeKindButton);
  sizer.SetMinimumSize(sv::Size(button.GetSizePixel().width, 0));
  sizer.Add(button, 0, 0);
  sizer.Equalize();
}
