#pragma once
// The thumbnail pages of the extras (CG thumbnails and scenes): twelve cells in a four by three
// grid, the scroll arrows turning pages, the group's banner and completion at the top. A cell
// that holds something unlocked lights under the pointer and, once chosen, blinks for a few
// frames before the screen acts on it.
#include <memory>
#include <string>

#include "screens/CDigitPrinter.h"
#include "screens/CMode.h"

class CBackButton;
class CGalleryControl;
class CSoundControl;
class UpDownButtonGroup;

class CThumbnailPageMode : public CMode {
 public:
  static constexpr int kCells = 12;
  static constexpr int kCellWidth = 133, kCellHeight = 100;
  static constexpr int kCountdown = 8;
  static int CellX(int cell) { return 85 + 166 * (cell % 4); }
  static int CellY(int cell) { return 113 + 124 * (cell / 4); }
  // The cell under a point, -1 for none.
  static int CellAt(int x, int y);
  // Pages for a number of items: at least one.
  static int PagesFor(int items) { return items <= 0 ? 1 : (items - 1) / kCells + 1; }

  ~CThumbnailPageMode() override;
  int Compute() override;
  void Draw() override;
  // The cells that hold something to open (ids 0..11), the arrows (100, 101) and back (200).
  bool ListFocusTargets(FocusTargets& out) override;

  int Page() const { return m_page; }
  int PageCount() const { return m_pageCount; }
  int Hovered() const { return m_hovered; }
  int Target() const { return m_target; }
  // The item shown in a cell of the current page.
  int ItemAt(int cell) const { return m_page * kCells + cell; }

 protected:
  CThumbnailPageMode(const SScreenServices& services, int mode, const char* background, const char* banners);

  // Sets the page (clamped to the pages of `items`), the arrows, and builds the page.
  void OpenPages(int items, int page, int percent, int group);
  // Whether an item exists and has something unlocked to show.
  virtual bool IsOpen(int item) const = 0;
  // Draws what a cell shows over the page background.
  virtual void DrawItem(int item, int x, int y) = 0;
  // Acts on a chosen item; answers the mode to switch to.
  virtual int Choose(int item) = 0;
  virtual int BackMode() const = 0;
  // The CG pages keep watching the back button while a cell blinks.
  bool m_pollBackWhileChosen = false;

  CGalleryControl* m_galleries;
  CSoundControl& m_sound;
  CPicture* m_lid = nullptr;
  // The small pictures drawn in the cells, loaded one after another.
  std::unique_ptr<CPicture> m_cellPicture;

 private:
  void BuildPage();
  void DrawCell(int cell);
  void RestoreUnder(int x, int y, int w, int h);

  CBackButton* m_backButton;
  UpDownButtonGroup* m_arrows;
  CPicture* m_highlight = nullptr;
  CPicture* m_banners = nullptr;
  std::string m_background;
  CDigitPrinter m_digits;
  int m_items = 0, m_page = 0, m_pageCount = 1, m_percent = 0, m_group = 0;
  int m_hovered = -1, m_hoveredBefore = -1;
  // -1 none, -2 back, or a cell.
  int m_target = -1;
  int m_countdown = 0;
};
