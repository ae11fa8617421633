/*
 * Turns characters into 5x7 dot patterns and uses them in two ways. Draw stamps each set dot as a
 * scale x scale square with Set. Glyph wraps a pattern in a shape, so Paint can antialias it at
 * any size. Rows is the lookup both share, and Width matches Draw's advance less the trailing gap.
 */
#include "demo/common/CPixelFont.h"

#include <algorithm>
#include <cstring>

const char* CPixelFont::Rows(char c) {
  static const char* const kLetters[26] = {
      "\x0E\x11\x11\x1F\x11\x11\x11", "\x1E\x11\x11\x1E\x11\x11\x1E", "\x0E\x11\x10\x10\x10\x11\x0E",  // A B C
      "\x1E\x11\x11\x11\x11\x11\x1E", "\x1F\x10\x10\x1E\x10\x10\x1F", "\x1F\x10\x10\x1E\x10\x10\x10",  // D E F
      "\x0E\x11\x10\x17\x11\x11\x0F", "\x11\x11\x11\x1F\x11\x11\x11", "\x0E\x04\x04\x04\x04\x04\x0E",  // G H I
      "\x07\x02\x02\x02\x02\x12\x0C", "\x11\x12\x14\x18\x14\x12\x11", "\x10\x10\x10\x10\x10\x10\x1F",  // J K L
      "\x11\x1B\x15\x15\x11\x11\x11", "\x11\x11\x19\x15\x13\x11\x11", "\x0E\x11\x11\x11\x11\x11\x0E",  // M N O
      "\x1E\x11\x11\x1E\x10\x10\x10", "\x0E\x11\x11\x11\x15\x12\x0D", "\x1E\x11\x11\x1E\x14\x12\x11",  // P Q R
      "\x0F\x10\x10\x0E\x01\x01\x1E", "\x1F\x04\x04\x04\x04\x04\x04", "\x11\x11\x11\x11\x11\x11\x0E",  // S T U
      "\x11\x11\x11\x11\x11\x0A\x04", "\x11\x11\x11\x15\x15\x15\x0A", "\x11\x11\x0A\x04\x0A\x11\x11",  // V W X
      "\x11\x11\x0A\x04\x04\x04\x04", "\x1F\x01\x02\x04\x08\x10\x1F",                                  // Y Z
  };
  static const char* const kDigits[10] = {
      "\x0E\x11\x13\x15\x19\x11\x0E", "\x04\x0C\x04\x04\x04\x04\x0E", "\x0E\x11\x01\x02\x04\x08\x1F",  // 0 1 2
      "\x1F\x02\x04\x02\x01\x11\x0E", "\x02\x06\x0A\x12\x1F\x02\x02", "\x1F\x10\x1E\x01\x01\x11\x0E",  // 3 4 5
      "\x06\x08\x10\x1E\x11\x11\x0E", "\x1F\x01\x02\x04\x08\x08\x08", "\x0E\x11\x11\x0E\x11\x11\x0E",  // 6 7 8
      "\x0E\x11\x11\x0F\x01\x02\x0C",                                                                  // 9
  };
  // Letters and digits are indexed by their offset from 'A' or '0'. Only capitals are covered, so
  // lowercase letters get the default box.
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  switch (c) {
    // Rows are read by index and never up to a terminator, so an embedded zero byte is simply a
    // row with no dots.
    case '.': return "\x00\x00\x00\x00\x00\x0C\x0C";
    case '-': return "\x00\x00\x00\x1F\x00\x00\x00";
    case ':': return "\x00\x0C\x0C\x00\x0C\x0C\x00";
    case '/': return "\x01\x02\x02\x04\x08\x08\x10";
    case ' ': return "\x00\x00\x00\x00\x00\x00\x00";
    default: return "\x1F\x11\x11\x11\x11\x11\x1F";
  }
}

void CPixelFont::Draw(CDemoCanvas& canvas, int x, int y, const char* text, int scale, std::uint32_t colour,
                      std::uint32_t shadow) {
  for (int pass = 0; pass < 2; ++pass) {
    // The shadow pass runs first, so the text covers it. Its offset is half the scale and at least
    // 1, so scale 3 gives 1.
    const int off = pass == 0 ? std::max(1, scale / 2) : 0;
    const std::uint32_t c = pass == 0 ? shadow : colour;
    int cx = x;
    // Each character advances 6 dots: five columns plus one gap.
    for (const char* p = text; *p; ++p, cx += 6 * scale) {
      const char* rows = Rows(*p);
      for (int r = 0; r < 7; ++r)
        for (int b = 0; b < 5; ++b)
          if (rows[r] & (0x10 >> b))
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx) canvas.Set(cx + b * scale + dx + off, y + r * scale + dy + off, c);
    }
  }
}

// For "AB" at scale 2 this gives 2*6*2 - 2 = 22, which is the advance without the final gap
// column.
int CPixelFont::Width(const char* text, int scale) { return static_cast<int>(std::strlen(text)) * 6 * scale - scale; }

DemoShapes::Shape CPixelFont::Glyph(char c, double x, double y, double w, double h) {
  const char* rows = Rows(c);
  return [=](double px, double py) {
    // Maps the point into dot units, u in [0, 5) and v in [0, 7). Points outside the box are not
    // inside.
    const double u = (px - x) / w * 5, v = (py - y) / h * 7;
    if (u < 0 || v < 0 || u >= 5 || v >= 7) return false;
    // Truncating picks the dot cell, so u 2.7 reads column 2.
    return (rows[int(v)] & (0x10 >> int(u))) != 0;
  };
}
