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

// What cannot be read is reported on the way on: a half without its
// partner and an odd byte at the end become a byte no UTF-8 holds, which
// the line's reading names and writes as U+FFFD; bytes that are not UTF-8
// become U+FFFD in UTF-16.
TEST(Utf16TextTest, WhatCannotBeReadIsNoUtf8) {
  const struct {
    std::string little;
    std::string utf8;
  } cases[] = {
      {std::string("\x3D\xD8x\0", 4), "\xFFx"},
      {std::string("\x00\xDEx\0", 4), "\xFFx"},
      {std::string("x\0y", 3), "x\xFF"},
      {std::string("x\0\x3D\xD8", 4), "x\xFF"},
      {std::string("\x3D\xD8\x3D\xD8\x00\xDE", 6), "\xFF\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.little, EUtf16Order::kLittleEndian), c.utf8);
  EXPECT_EQ(Utf8ToUtf16("\xC3x", EUtf16Order::kLittleEndian), std::string("\xFD\xFFx\0", 4));
}

}  // namespace
