#include "workbench/ui/CharSets.h"

#include <array>
#include <cstddef>

#include "base/strings/CharTables.h"
#include "base/core/NeverDestroyed.h"

namespace sv {

namespace {

// The engine's character sets behind the two tables. A code the set leaves
// undefined travels as the Unicode control of the same number.
char16_t HighCharacter(uint8_t byte, ECharTable table) {
  const char16_t character =
      CharSetToUnicode(table == ECharTable::kDos ? kCharSetDos : kCharSetAnsi, byte);
  return character == kNoUnicodeChar ? char16_t(byte) : character;
}

// The way back for the upper half: pairs (character, byte) sorted by
// character, built once and never destroyed.
struct SReverseTable {
  std::array<char16_t, 128> characters{};
  std::array<uint8_t, 128> bytes{};

  explicit SReverseTable(ECharTable table) {
    std::array<char16_t, 128> high{};
    for (int i = 0; i < 128; ++i) high[std::size_t(i)] = HighCharacter(uint8_t(0x80 + i), table);
    std::array<uint8_t, 128> order{};
    for (int i = 0; i < 128; ++i) order[std::size_t(i)] = uint8_t(i);
    // Insertion sort: 128 entries, once per process.
    for (int i = 1; i < 128; ++i) {
      const uint8_t item = order[std::size_t(i)];
      int j = i - 1;
      while (j >= 0 && high[order[std::size_t(j)]] > high[item]) {
        order[std::size_t(j + 1)] = order[std::size_t(j)];
        --j;
      }
      order[std::size_t(j + 1)] = item;
    }
    for (std::size_t i = 0; i < 128; ++i) {
      characters[i] = high[order[i]];
      bytes[i] = uint8_t(0x80 + order[i]);
    }
  }

  bool Find(char16_t character, uint8_t& byte) const {
    std::size_t low = 0;
    std::size_t high = characters.size();
    while (low < high) {
      const std::size_t middle = (low + high) / 2;
      if (characters[middle] < character) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low == characters.size() || characters[low] != character) return false;
    byte = bytes[low];
    return true;
  }
};

const SReverseTable& Reverse(ECharTable table) {
  static CNeverDestroyed<SReverseTable> ansi(ECharTable::kAnsi);
  static CNeverDestroyed<SReverseTable> dos(ECharTable::kDos);
  return table == ECharTable::kDos ? dos.Get() : ansi.Get();
}

}  // namespace

char16_t ByteToUnicode(uint8_t byte, ECharTable table) {
  return byte < 0x80 ? char16_t(byte) : HighCharacter(byte, table);
}

bool UnicodeToByte(char16_t character, ECharTable table, uint8_t& byte) {
  if (character < 0x80) {
    byte = uint8_t(character);
    return true;
  }
  if (Reverse(table).Find(character, byte)) return true;
  byte = '?';
  return false;
}

}  // namespace sv
