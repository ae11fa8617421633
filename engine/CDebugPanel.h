#pragma once
// The author's displays: the variable panel (switched on by the marker file "debug666.txt"),
// which shows twenty variables at a time, from variable 0, each with its number, and changes them
// with the keys, and the page test.
// Both are drawn into the frame over the overlays, like the pointer.
class CSpriteList;
class CTextList;
class CTextPrinter;
class CVariableStore;

class CDebugPanel {
 public:
  static constexpr int kRows = 20;

  CDebugPanel(CVariableStore& variables, const CTextList& names, CSpriteList& sprites);

  [[nodiscard]] bool IsOn() const { return m_on; }
  void SetOn(bool on) { m_on = on; }
  [[nodiscard]] int FirstVariable() const { return m_first; }
  [[nodiscard]] int SelectedRow() const { return m_row; }
  [[nodiscard]] bool IsPageTestOn() const { return m_pageTest; }
  void SetPageTest(bool on) { m_pageTest = on; }

  // A key went down; the held modifiers make the variable steps larger. Answers whether the
  // screen must be redrawn.
  bool OnKey(int key, bool shiftHeld, bool ctrlHeld);
  // Draws the page test (when on) and the panel (when on) over the finished frame.
  void Draw(CTextPrinter* printer);

 private:
  void DrawPageTest(CTextPrinter& printer);
  void DrawPanel(CTextPrinter& printer);

  CVariableStore& m_variables;
  const CTextList& m_names;
  CSpriteList& m_sprites;
  bool m_on = false;
  int m_first = 0, m_row = 0;
  bool m_pageTest = false;
  int m_pageTestCounter = 0;
  bool m_spriteReady = false;
};
