#pragma once
// A fill-bar slider: the bar shows value / maximum of its width; a press on it sets the value at
// the pointer and dragging follows the pointer while the left button is held.
class CInputState;
class CPicture;

class CSlider {
 public:
  void Setup(CPicture* bar, int maximum, int x, int y, int width, int height, int sourceX, int sourceY, bool keyed,
             CPicture* background);
  void SetValue(int value);
  int GetValue() const { return m_value; }
  // The value while it changes (pressed or dragged), else -1.
  int Poll(const CInputState* input);
  void Draw(bool force);
  bool IsDragging() const { return m_dragging; }
  int ValueAt(int px) const;
  int Maximum() const { return m_maximum; }
  int X() const { return m_x; }
  int Y() const { return m_y; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  CPicture* m_bar = nullptr;
  CPicture* m_background = nullptr;
  int m_x = 0, m_y = 0, m_width = 1, m_height = 1, m_sourceX = 0, m_sourceY = 0;
  bool m_keyed = false;
  int m_maximum = 1;
  int m_value = 0, m_previous = -1;
  bool m_dragging = false;
  bool m_redraw = true;
};
