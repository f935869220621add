/*
 * Pins the numeric values of a few key codes and checks how ParseKeyName turns a written name into
 * a KeyCode. A full code is one key value with modifier bits set above it, so parsing, combining
 * and splitting are tested against the same constants.
 */
#include "workbench/ui/KeyCodes.h"

#include <gtest/gtest.h>

namespace {

using sv::KeyCode;

TEST(KeyCodesTest, EnterAndSpaceKeepTheirFixedCodes) {
  EXPECT_EQ(sv::KEY_RETURN, 1280);
  EXPECT_EQ(sv::KEY_SPACE, 1284);
  EXPECT_EQ(sv::KEY_SHIFT, 0x1000);
  EXPECT_EQ(sv::KEY_MOD1, 0x2000);
}

TEST(KeyCodesTest, KeyNamesReadAsCodesWithModifiers) {
  struct SCase {
    const char* name;
    uint16_t code;
  };
  // Letters, digits and function keys are numbered consecutively, so X is KEY_A + 23 and F12 is
  // KEY_F1 + 11.
  const SCase cases[] = {
      {"A", sv::KEY_A},
      {"Ctrl+X", uint16_t(sv::KEY_A + 23 + sv::KEY_MOD1)},
      {"Shift+Tab", uint16_t(sv::KEY_TAB | sv::KEY_SHIFT)},
      {"Ctrl+Shift+A", uint16_t(sv::KEY_A | sv::KEY_SHIFT | sv::KEY_MOD1)},
      {"Alt+I", uint16_t(sv::KEY_A + 8 + sv::KEY_MOD2)},
      {"F5", uint16_t(sv::KEY_F1 + 4)},
      {"F12", uint16_t(sv::KEY_F1 + 11)},
      {"PageUp", sv::KEY_PAGEUP},
      {"Ctrl+Return", uint16_t(sv::KEY_RETURN | sv::KEY_MOD1)},
      {"Delete", sv::KEY_DELETE},
      {"7", uint16_t(sv::KEY_0 + 7)},
  };
  for (const SCase& c : cases) {
    KeyCode key;
    ASSERT_TRUE(sv::ParseKeyName(c.name, key)) << c.name;
    EXPECT_EQ(key.GetFullCode(), c.code) << c.name;
  }
}

TEST(KeyCodesTest, UnknownNamesAreRefused) {
  // Matching is case-sensitive, so "a" fails although "A" parses, and a modifier without a key is
  // no name.
  for (const char* name : {"", "Ctrl+", "Meta+A", "F0", "F25", "Enter", "a", "Ctrl+Foo"}) {
    KeyCode key;
    EXPECT_FALSE(sv::ParseKeyName(name, key)) << name;
  }
}

TEST(KeyCodesTest, CodeAndModifierSplitTheFullCode) {
  const KeyCode key(sv::KEY_DOWN, sv::KEY_MOD1 | sv::KEY_SHIFT);
  EXPECT_EQ(key.GetCode(), sv::KEY_DOWN);
  EXPECT_TRUE(key.IsMod1());
  EXPECT_TRUE(key.IsShift());
  EXPECT_FALSE(key.IsMod2());
}

}  // namespace
