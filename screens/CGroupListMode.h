#pragma once
// The eleven-cell group screens of the extras (CG and scene groups, one per character): each cell
// shows its group's completion percentage, the total stands in the corner; choosing a cell
// blinks it for a few frames and opens that group.
#include <string>

#include "screens/CDigitPrinter.h"
#include "screens/CMode.h"

class CBackButton;
class CGalleryControl;
class CSoundControl;

class CGroupListMode : public CMode {
 public:
  static constexpr int kGroups = 11;
  static constexpr int kCellSize = 127;
  static constexpr int kCountdown = 8;
  // Cells 0..4 in the first row, 5..9 in the second shifted one column right, 10 alone below.
  static int CellX(int group) { return 130 * (group % 5 + (group > 4 ? 1 : 0)) + 18; }
  static int CellY(int group) { return 144 * (group / 5) + 89; }
  // The cell under a point, -1 for none.
  static int CellAt(int x, int y);

  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  // The eleven cells (ids 0..10) and back (100).
  bool ListFocusTargets(FocusTargets& out) override;

  int Hovered() const { return m_hovered; }
  int Target() const { return m_target; }

 protected:
  CGroupListMode(const SScreenServices& services, int mode, const char* background);
  virtual int GroupPercent(int group) const = 0;
  virtual int TotalPercent() const = 0;
  // Remembers the chosen group for the next screen and answers that screen.
  virtual int OpenGroup(int group) = 0;
  // What else the screen does as it opens.
  virtual void OnOpened() {}

  CGalleryControl* m_galleries;
  CSoundControl& m_sound;

 private:
  void DrawCell(int group);

  CBackButton* m_backButton;
  std::string m_background;
  CDigitPrinter m_digits;
  int m_hovered = -1, m_hoveredBefore = -1;
  // -1 none, -2 back, or a group.
  int m_target = -1;
  int m_countdown = 0;
};
