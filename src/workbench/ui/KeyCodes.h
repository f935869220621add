// Key codes and input events of the window layer.
//
// A key code is 16 bits: the key in the low 12 bits, grouped by kind
// (digits 0x100, letters 0x200, function keys 0x300, cursor keys 0x400,
// other keys 0x500, where Enter is 1280 and Space 1284), and the modifiers
// Shift 0x1000, Ctrl 0x2000 and Alt 0x4000 above. Codes compare exactly, so
// a handler that wants a key "with exactly these modifiers" compares the
// whole code. Text typed with a key comes as its Windows-1252 byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "workbench/ui/Geometry.h"

namespace sv {

enum : uint16_t {
  KEY_0 = 0x0100,  // KEY_0 + n for the digit n
  KEY_A = 0x0200,  // KEY_A + n for the n-th letter
  KEY_F1 = 0x0300,  // KEY_F1 + n - 1 for Fn, n up to 24

  KEY_DOWN = 0x0400,
  KEY_UP = 0x0401,
  KEY_LEFT = 0x0402,
  KEY_RIGHT = 0x0403,
  KEY_HOME = 0x0404,
  KEY_END = 0x0405,
  KEY_PAGEUP = 0x0406,
  KEY_PAGEDOWN = 0x0407,

  KEY_RETURN = 0x0500,  // 1280
  KEY_ESCAPE = 0x0501,
  KEY_TAB = 0x0502,
  KEY_BACKSPACE = 0x0503,
  KEY_SPACE = 0x0504,  // 1284
  KEY_INSERT = 0x0505,
  KEY_DELETE = 0x0506,
  KEY_ADD = 0x0507,
  KEY_SUBTRACT = 0x0508,
  KEY_MULTIPLY = 0x0509,
  KEY_DIVIDE = 0x050A,
  KEY_POINT = 0x050B,
  KEY_COMMA = 0x050C,
  KEY_LESS = 0x050D,
  KEY_GREATER = 0x050E,
  KEY_EQUAL = 0x050F,

  KEY_CODE_MASK = 0x0FFF,
  KEY_SHIFT = 0x1000,
  KEY_MOD1 = 0x2000,  // Ctrl
  KEY_MOD2 = 0x4000,  // Alt
  KEY_MODIFIERS_MASK = 0x7000,
};

class KeyCode {
 public:
  constexpr KeyCode() = default;
  constexpr explicit KeyCode(uint16_t fullCode) : code_(fullCode) {}
  constexpr KeyCode(uint16_t key, uint16_t modifiers) : code_(uint16_t(key | modifiers)) {}

  constexpr uint16_t GetFullCode() const { return code_; }
  constexpr uint16_t GetCode() const { return code_ & KEY_CODE_MASK; }
  constexpr uint16_t GetModifier() const { return code_ & KEY_MODIFIERS_MASK; }
  constexpr bool IsShift() const { return (code_ & KEY_SHIFT) != 0; }
  constexpr bool IsMod1() const { return (code_ & KEY_MOD1) != 0; }
  constexpr bool IsMod2() const { return (code_ & KEY_MOD2) != 0; }
  constexpr bool operator==(const KeyCode&) const = default;

 private:
  uint16_t code_ = 0;
};

// Reads a key written as in the resource files: modifiers joined with '+'
// before the key ("Ctrl+Shift+A", "F5", "PageUp", "Return", "Delete").
// False for a name it does not know.
[[nodiscard]] bool ParseKeyName(std::string_view name, KeyCode& key);

struct KeyEvent {
  KeyCode key;
  char character = 0;  // the typed Windows-1252 character, 0 for none
  uint16_t repeat = 0;

  constexpr KeyEvent() = default;
  constexpr KeyEvent(KeyCode k, char c) : key(k), character(c) {}
  constexpr const KeyCode& GetKeyCode() const { return key; }
  constexpr char GetCharCode() const { return character; }
};

enum : uint16_t {
  MOUSE_LEFT = 0x0001,
  MOUSE_MIDDLE = 0x0002,
  MOUSE_RIGHT = 0x0004,
};

struct MouseEvent {
  Point position;          // in the window's output pixels
  uint16_t clicks = 1;     // 2 for the second click of a double click
  uint16_t buttons = 0;    // MOUSE_* of the button that changed, or held while moving
  uint16_t modifiers = 0;  // KEY_SHIFT, KEY_MOD1, KEY_MOD2

  constexpr const Point& GetPosPixel() const { return position; }
  constexpr uint16_t GetClicks() const { return clicks; }
  constexpr bool IsLeft() const { return (buttons & MOUSE_LEFT) != 0; }
  constexpr bool IsRight() const { return (buttons & MOUSE_RIGHT) != 0; }
};

// Kinds of input that Application::AnyInput asks about.
enum : uint16_t {
  INPUT_MOUSE = 0x0001,
  INPUT_KEYBOARD = 0x0002,
  INPUT_ANY = INPUT_MOUSE | INPUT_KEYBOARD,
};

}  // namespace sv
