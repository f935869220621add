// Input made by the program as if the user had given it: keys and mouse
// actions delivered through the toolkit, so that accelerators, the windows'
// handlers and the controls see them as they see the user's. For tests,
// and for demonstrations that drive a window.
//
// Send* delivers at once and returns when the handlers are done; Post*
// queues the input behind what is waiting (AnyInput then finds it).
#pragma once

#include <cstdint>

#include "workbench/ui/Geometry.h"
#include "workbench/ui/KeyCodes.h"

namespace sv {

class Window;

// To the window's focused control when it holds the focus, else to the
// window itself: a key press and its release.
void SendKey(Window& window, const KeyCode& key, char character = 0);
void PostKey(Window& window, const KeyCode& key, char character = 0);
// Types UTF-8 text into the window's focused control, one character a key,
// also characters that 8-bit text cannot carry.
void SendText(Window& window, const char* utf8);

// Positions in the window's output pixels. clicks 2 is the second press of
// a double click.
void SendMouseButtonDown(Window& window, const Point& position, uint16_t clicks = 1,
                         uint16_t button = MOUSE_LEFT);
void SendMouseButtonUp(Window& window, const Point& position, uint16_t button = MOUSE_LEFT);
void SendMouseMove(Window& window, const Point& position, uint16_t buttons = 0);
// Down and up; with clicks 2 a whole double click.
void SendClick(Window& window, const Point& position, uint16_t clicks = 1);

// The user closes a top-level window (its Close decides).
void SendClose(Window& window);
// The same once the events waiting now have been handled, so that a window
// may ask for its own closing from inside one of its handlers. Nothing
// happens when the window is gone by then.
void PostClose(Window& window);

}  // namespace sv
