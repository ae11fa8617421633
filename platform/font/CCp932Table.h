#pragma once
// Shift-JIS as Windows writes it (code page 932: JIS X 0208, the NEC special rows, the NEC-chosen
// and IBM extension rows, half-width katakana) to Unicode, one character code at a time.
#include <cstdint>

class CCp932Table {
 public:
  // The code point of a one-byte code (0x00..0xFF) or a two-byte one (lead << 8 | trail);
  // 0 when the code stands for no character.
  static char32_t ToUnicode(std::uint16_t code);
};
