#pragma once
// Prints Shift-JIS text with the program's '#' control codes into the back buffer: each line is
// laid out into glyph cells (CTextLayout), rendered by the font into its canvas and the wanted
// range of cells is drawn with the canvas mask and marked dirty. Lines of a text with line breaks
// go lineStep pixels apart.
class CFont;
class CSettings;

class CTextPrinter {
 public:
  explicit CTextPrinter(CFont* font);

  // Where the player's names come from (#姓, #名); without one the placeholders are shown.
  void SetNameSource(const CSettings* names) { m_names = names; }
  CFont* Font() const { return m_font; }

  // Shows, on every line of the text, only the cells start .. start + count - 1. Answers the
  // cells of the last line minus (start + count): positive when cells remain, 0 when the range
  // ended exactly at the end, negative by what was left of the range. red/green/blue -1: 255,
  // then the previous component. shadow is a 0x00BBGGRR colour or -1. lineStep -1 is size + 4.
  int PrintRange(int start, int count, int x, int y, const char* text, int size, int red, int green, int blue,
                 int spacing, int lineStep, int shadow);
  int PrintLine(int x, int y, const char* text, int size, int red, int green, int blue, int spacing, int lineStep,
                int shadow);
  // Whole lines, but only their pixel rows firstRow .. firstRow + rowCount - 1.
  int PrintRows(int firstRow, int rowCount, int x, int y, const char* text, int size, int red, int green, int blue,
                int spacing, int lineStep, int shadow);

 private:
  int Print(int start, int count, int firstRow, int rowCount, int x, int y, const char* text, int size, int red,
            int green, int blue, int spacing, int lineStep, int shadow);

  CFont* m_font = nullptr;
  const CSettings* m_names = nullptr;
};
