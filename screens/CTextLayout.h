#pragma once
// Splits a Shift-JIS text into lines of glyph cells the way the text printer shows it: the '#'
// control codes (names, colours, symbols, line breaks, annotations), half-width characters turned
// full-width, ellipses and runs of dashes turned into special glyphs, at most 50 cells a line.
// Nothing is read past the end of the text, whatever its bytes.
#include <cstdint>
#include <functional>

struct STextLine {
  static constexpr int kMaxCells = 50;
  std::uint16_t cells[kMaxCells] = {};  // lead << 8 | trail; 0x80nn is special glyph nn
  std::uint32_t colours[kMaxCells] = {};  // 0x00BBGGRR per cell
  int count = 0;
  // A colour code occurred in the line: its cells are drawn with their own colours.
  bool multiColour = false;
  // The colour in force at the end of the line (the whole line's colour when single-coloured).
  std::uint32_t colour = 0;
};

class CTextLayout {
 public:
  // The player's names substituted for #姓 and #名 (Shift-JIS, at most 15 bytes are used);
  // null stands for the placeholders "《◆姓》" and "《◆名》".
  struct SNames {
    const char* surname = nullptr;
    const char* givenName = nullptr;
  };

  // Walks the text and hands every line to the callback, including the one its end closes.
  // red -1 means 255, green -1 red, blue -1 green.
  static void Layout(const char* text, int red, int green, int blue, const SNames& names,
                     const std::function<void(const STextLine&)>& onLine);

  // The full-width cell shown for a single-byte character, 0 for bytes shown as nothing.
  static std::uint16_t FullWidthCell(unsigned char c);
  // The colour of a colour code's character (Shift-JIS, e.g. "赤"), as 0x00BBGGRR; -1 if none.
  static long long CodeColour(std::uint16_t code);
};
