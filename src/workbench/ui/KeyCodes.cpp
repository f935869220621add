/*
 * Turns a written key name into a key code. ParseKeyName strips modifiers from the front one by
 * one and collects their bits, then ParseBareKey resolves what is left as a letter, digit,
 * function key or table name. Names match with exact case.
 */
#include "workbench/ui/KeyCodes.h"

#include <array>

namespace sv {

namespace {

struct SNamedKey {
  std::string_view name;
  uint16_t code;
};

constexpr std::array<SNamedKey, 24> kNamedKeys = {{
    {"Down", KEY_DOWN},       {"Up", KEY_UP},           {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT},     {"Home", KEY_HOME},       {"End", KEY_END},
    {"PageUp", KEY_PAGEUP},   {"PageDown", KEY_PAGEDOWN}, {"Return", KEY_RETURN},
    {"Escape", KEY_ESCAPE},   {"Tab", KEY_TAB},         {"Backspace", KEY_BACKSPACE},
    {"Space", KEY_SPACE},     {"Insert", KEY_INSERT},   {"Delete", KEY_DELETE},
    {"Add", KEY_ADD},         {"Subtract", KEY_SUBTRACT}, {"Multiply", KEY_MULTIPLY},
    {"Divide", KEY_DIVIDE},   {"Point", KEY_POINT},     {"Comma", KEY_COMMA},
    {"Less", KEY_LESS},       {"Greater", KEY_GREATER}, {"Equal", KEY_EQUAL},
}};

bool ParseModifier(std::string_view name, uint16_t& modifier) {
  if (name == "Shift") {
    modifier = KEY_SHIFT;
  } else if (name == "Ctrl") {
    modifier = KEY_MOD1;
  } else if (name == "Alt") {
    modifier = KEY_MOD2;
  } else {
    return false;
  }
  return true;
}

// The name must not be empty, since name[0] is read; ParseKeyName checks that first.
bool ParseBareKey(std::string_view name, uint16_t& code) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') {
      code = uint16_t(KEY_A + (c - 'A'));
      return true;
    }
    if (c >= '0' && c <= '9') {
      code = uint16_t(KEY_0 + (c - '0'));
      return true;
    }
    return false;
  }
  // A lone "F" was taken as a letter above. "F12" gives n = 12 and the code 0x0300 + 11 = 0x030B.
  if (name[0] == 'F' && name.size() <= 3) {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return false;
      n = n * 10 + (name[i] - '0');
    }
    if (n < 1 || n > 24) return false;
    code = uint16_t(KEY_F1 + n - 1);
    return true;
  }
  for (const SNamedKey& key : kNamedKeys) {
    if (key.name == name) {
      code = key.code;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseKeyName(std::string_view name, KeyCode& key) {
  uint16_t modifiers = 0;
  for (;;) {
    const size_t plus = name.find('+');
    // A '+' at the very end is not split off, so "Ctrl+" reaches ParseBareKey whole and fails
    // there.
    if (plus == std::string_view::npos || plus + 1 >= name.size()) break;
    uint16_t modifier = 0;
    if (!ParseModifier(name.substr(0, plus), modifier)) return false;
    // "Ctrl+Shift+A" collects 0x2000 and 0x1000, and with the letter's 0x0200 becomes 0x3200.
    // Order and repeats make no difference.
    modifiers |= modifier;
    name.remove_prefix(plus + 1);
  }
  if (name.empty()) return false;
  uint16_t code = 0;
  if (!ParseBareKey(name, code)) return false;
  // Written only on success; a failed name leaves the caller's key alone.
  key = KeyCode(code, modifiers);
  return true;
}

}  // namespace sv
