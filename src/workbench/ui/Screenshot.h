// A picture of a window as the display shows it: the window is shown,
// given time to reach the screen, and the screen's pixels of its area are
// saved as a PNG file. Used to check that the layer's pictures reach a real
// display (an X server).
#pragma once

#include <cstdint>
#include <string>

#include "workbench/ui/Geometry.h"

namespace sv {

class Window;

struct SScreenshot {
  Size size;
  // How many different colours the picture holds (counted up to 4096).
  uint32_t distinctColors = 0;
};

// False when the window never reached the screen within the time, or the
// picture could not be taken or saved.
[[nodiscard]] bool TakeScreenshot(Window& window, const std::string& pngPath, int timeoutMilliseconds,
                                  SScreenshot& shot);

}  // namespace sv
