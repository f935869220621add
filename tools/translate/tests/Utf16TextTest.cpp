#include "Utf16Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf16TextTest, TheMarkSaysTheByteOrder) {
  const struct {
    std::string bytes;
    EUtf16Order order;
  } cases[] = {
      {"\xFF\xFEh\0", EUtf16Order::kLittleEndian},
      {std::string("\xFE\xFF\0h", 4), EUtf16Order::kBigEndian},
      {"\xEF\xBB\xBFh", EUtf16Order::kNone},
      {"\xFF", EUtf16Order::kNone},
      {"", EUtf16Order::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16OrderOfMark(c.bytes), c.order) << c.bytes;
}

// Text of every width (ASCII, Latin, the arrow, an emoji as a pair of
// halves, CR LF) goes both ways in both byte orders.
TEST(Utf16TextTest, TextGoesBothWaysInBothOrders) {
  const std::string utf8 = "a \xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80\r\n";
  const std::string little("a\0 \0\xE9\0 \0\x92\x21 \0\x3D\xD8\x00\xDE\r\0\n\0", 20);
  std::string big;
  for (size_t at = 0; at < little.size(); at += 2) big += std::string{little[at + 1], little[at]};
  EXPECT_EQ(Utf8ToUtf16(utf8, EUtf16Order::kLittleEndian), little);
  EXPECT_EQ(Utf8ToUtf16(utf8, EUtf16Order::kBigEndian), big);
  EXPECT_EQ(Utf16ToUtf8(little, EUtf16Order::kLittleEndian), utf8);
  EXPECT_EQ(Utf16ToUtf8(big, EUtf16Order::kBigEndian), utf8);
}

// What cannot be read becomes U+FFFD: a half without its partner, an odd
// byte at the end, bytes that are not UTF-8.
TEST(Utf16TextTest, WhatCannotBeReadBecomesTheReplacementCharacter) {
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    std::string little;
    std::string utf8;
  } cases[] = {
      {std::string("\x3D\xD8x\0", 4), replacement + "x"},
      {std::string("\x00\xDEx\0", 4), replacement + "x"},
      {std::string("x\0y", 3), "x" + replacement},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.little, EUtf16Order::kLittleEndian), c.utf8);
  EXPECT_EQ(Utf8ToUtf16("\xC3x", EUtf16Order::kLittleEndian), std::string("\xFD\xFFx\0", 4));
}

}  // namespace
