/*
 * Turns Shift-JIS text into pixels on the back buffer. PrintRange, PrintLine and PrintRows all go
 * through Print. Print selects the font size, lays the text out with the player's names, renders
 * each line into the font's canvas and copies only the wanted cells or pixel rows. Without a font,
 * lines are only stepped over and nothing is drawn. The answer reflects the last line alone.
 */
#include "screens/CTextPrinter.h"

#include <algorithm>

#include "save/CSettings.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CFont.h"
#include "graphics/CPicture.h"
#include "screens/CTextLayout.h"

CTextPrinter::CTextPrinter(CFont* font) : m_font(font) {}

int CTextPrinter::PrintRange(int start, int count, int x, int y, const char* text, int size, int red, int green,
                             int blue, int spacing, int lineStep, int shadow) {
  return Print(start, count, 0, -1, x, y, text, size, red, green, blue, spacing, lineStep, shadow);
}

int CTextPrinter::PrintLine(int x, int y, const char* text, int size, int red, int green, int blue, int spacing,
                            int lineStep, int shadow) {
  // A count of 1000 is more than the 50 cells a line can hold, so every cell of every line is
  // shown.
  return Print(0, 1000, 0, -1, x, y, text, size, red, green, blue, spacing, lineStep, shadow);
}

int CTextPrinter::PrintRows(int firstRow, int rowCount, int x, int y, const char* text, int size, int red, int green,
                            int blue, int spacing, int lineStep, int shadow) {
  return Print(0, 1000, firstRow, rowCount, x, y, text, size, red, green, blue, spacing, lineStep, shadow);
}

int CTextPrinter::Print(int start, int count, int firstRow, int rowCount, int x, int y, const char* text, int size,
                        int red, int green, int blue, int spacing, int lineStep, int shadow) {
  // Same advance as the font's: at least one pixel, so the cell count below never divides by zero.
  const int advance = std::max(1, size + spacing);
  // Summed in 64 bits so that start + count cannot overflow int; for example start 0 and count
  // 1000 give 1000.
  const long long end = static_cast<long long>(start) + count;
  if (lineStep == -1) lineStep = size + 4;
  int lastCells = 0;
  if (m_font) m_font->SelectSize(size);
  CTextLayout::SNames names;
  if (m_names) names.surname = m_names->PlayerName(0), names.givenName = m_names->PlayerName(1);
  CTextLayout::Layout(text, red, green, blue, names, [&](const STextLine& line) {
    int n = 0;
    if (m_font) {
      // Every cell carries the colour it was laid out in: the line's, or its own after a colour code.
      const int drawn = m_font->RenderLine(line.cells, line.count, red, green, blue, spacing, shadow,
                                           line.colours) & 0xFFFF;
      // The low 16 bits of the render answer are the drawn width in pixels, and dividing by the
      // advance gives the cell count. For example, size 24 and spacing 2 give an advance of 26, so
      // a width of 208 means n = 8.
      n = drawn / advance;
      const int height = rowCount < 0 ? size : rowCount;
      if (start < n && drawn > 0) {
        // With start 2, count 3 and n = 8, last is 5, so cells 2..4 are copied: sx = 52 and w =
        // 78. In row mode sy is firstRow held to 0..size, and h never reaches past the glyph
        // height.
        const int last = static_cast<int>(std::min<long long>(end, n));
        const int sx = start * advance, w = (last - start) * advance;
        const int sy = rowCount < 0 ? 0 : std::clamp(firstRow, 0, size);
        const int h = std::min(height, size - sy);
        if (w > 0 && h > 0) {
          m_font->GetCanvas()->Draw(x + sx, y + sy, sx, sy, w, h, 1);
          CBackBuffer::AddDirtyRect(x + sx, y + sy, w, h);
        }
      }
    }
    // Each line overwrites this, so only the last line's cell count reaches the answer.
    lastCells = n;
    y += lineStep;
  });
  if (m_font) m_font->EndText();
  // For example, 8 cells against an end of 5 answers 3. The clamp is needed because lastCells -
  // end can fall outside int.
  return static_cast<int>(std::clamp<long long>(lastCells - end, -0x7FFFFFFF, 0x7FFFFFFF));
}
