/*
 * Draws whole numbers from a digit sheet, cutting glyph g at column g of the chosen row; a null
 * sheet or the hidden flag turns every call into nothing, and negative values are skipped.
 */
#include "screens/CDigitPrinter.h"

#include "graphics/CPicture.h"

CDigitPrinter::CDigitPrinter(CPicture* sheet, int cellWidth, int cellHeight, int digitCount, int step,
                             bool leadingZeros, bool keyed, bool hidden)
    : m_sheet(sheet),
      m_cellWidth(cellWidth),
      m_cellHeight(cellHeight),
      m_digitCount(digitCount),
      m_step(step == kCellStep ? cellWidth : step),
      m_keyed(keyed),
      m_leadingZeros(leadingZeros),
      m_hidden(hidden) {}

void CDigitPrinter::PrintGlyph(int x, int y, int glyph, int row) {
  if (!m_sheet || m_hidden) return;
  m_sheet->Draw(x, y, glyph * m_cellWidth, row * m_cellHeight, m_cellWidth, m_cellHeight, m_keyed);
}

void CDigitPrinter::PrintNumber(int x, int y, int value, int count, int row) {
  if (!m_sheet || m_hidden || value < 0) return;
  const int n = count < 0 ? m_digitCount : count;
  int remaining = value;
  for (int i = 0; i < n; ++i) {
    // Digits go right to left: 307 in three cells with step 16 draws 7 at x+32, 0 at x+16 and 3 at
    // x. Without leading zeros the loop stops once the digits run out, but only after drawing, so
    // 0 still shows one "0".
    PrintGlyph(x + m_step * (n - 1 - i), y, remaining % 10, row);
    remaining /= 10;
    if (remaining == 0 && !m_leadingZeros) break;
  }
}
