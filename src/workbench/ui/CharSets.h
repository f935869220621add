// The fixed 256-entry tables that carry 8-bit text across the boundary to
// the toolkit: Windows-1252 (the engine's text) and IBM PC code page 437
// (text of fonts with the DOS character set).
//
// Every byte has a Unicode character; the five codes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) travel as U+0081 etc., so bytes survive
// the way there and back. A Unicode character without a byte in the table
// comes back as '?'.
#pragma once

#include <cstdint>

namespace sv {

enum class ECharTable { kAnsi, kDos };

char16_t ByteToUnicode(uint8_t byte, ECharTable table);

// False (and '?') for a character the table has no byte for.
[[nodiscard]] bool UnicodeToByte(char16_t character, ECharTable table, uint8_t& byte);

}  // namespace sv
