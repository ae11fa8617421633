#pragma once
// Numbers from a sheet of digit glyphs (glyph g at column g of a row), right-aligned in a field
// of a fixed number of cells.
class CPicture;

class CDigitPrinter {
 public:
  static constexpr int kCellStep = -9999;  // a step of this value means the cell width

  CDigitPrinter(CPicture* sheet, int cellWidth, int cellHeight, int digitCount, int step, bool leadingZeros,
                bool keyed, bool hidden);
  // Draws value with its ones digit in the last of count cells (-1: the digit count).
  void PrintNumber(int x, int y, int value, int count = -1, int row = 0);
  void PrintGlyph(int x, int y, int glyph, int row = 0);
  void SetHidden(bool hidden) { m_hidden = hidden; }

 private:
  CPicture* m_sheet;
  int m_cellWidth, m_cellHeight, m_digitCount, m_step;
  bool m_keyed, m_leadingZeros, m_hidden;
};
