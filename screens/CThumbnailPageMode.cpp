/*
 * Runs a paged grid of thumbnails. OpenPages sets the items, page, percentage and banner group.
 * BuildPage paints the background, each cell's item, the percentage and the banner, then captures
 * the result. Compute polls the back button first, then the arrows, then the pointer over the
 * cells. Choosing a cell or back starts a countdown, and after it Choose or BackMode gives the
 * next mode. Draw repaints from the captured page: every cell on a full redraw, otherwise only the
 * cells whose highlight may have changed.
 */
#include "screens/CThumbnailPageMode.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/Geometry.h"
#include "screens/CBackButton.h"
#include "screens/CKeyFocus.h"
#include "screens/CSoundControl.h"
#include "screens/UpDownButtonGroup.h"

namespace {
// The glyph of the digit sheet drawn after the percentage number.
constexpr int kPercentSign = 12;
constexpr int kPercentX = 688, kPercentY = 25, kPercentSignX = 736;
constexpr int kBannerX = 217, kBannerY = 26, kBannerWidth = 355, kBannerHeight = 22;
constexpr int kArrowX = 378, kUpArrowY = 78, kDownArrowY = 475, kArrowWidth = 41, kArrowHeight = 20;
constexpr int kBackX = 687, kBackY = 524, kBackWidth = 55, kBackHeight = 38;
}  // namespace

CThumbnailPageMode::CThumbnailPageMode(const SScreenServices& services, int mode, const char* background,
                                       const char* banners)
    : CMode(services),
      m_galleries(services.galleries),
      m_sound(*services.sound),
      m_cellPicture(std::make_unique<CPicture>()),
      m_backButton(services.backButton),
      m_arrows(services.scrollBar),
      m_background(background),
      m_digits(services.pictures ? services.pictures->Get("ta_font_cg1") : nullptr, 16, 22, 3, 16, false, true,
               false) {
  // Without a pictures service the lid, highlight and banners stay null, and each drawing step
  // that uses them is skipped.
  m_modeNumber = mode;
  if (CSystemPictures* pictures = services.pictures) {
    m_lid = pictures->Get("ta_futa1");
    m_highlight = pictures->Get("ta_cg_cur");
    m_banners = pictures->Get(banners);
  }
}

CThumbnailPageMode::~CThumbnailPageMode() = default;

int CThumbnailPageMode::CellAt(int x, int y) {
  for (int k = 0; k < kCells; ++k)
    if (SRect{CellX(k), CellY(k), kCellWidth, kCellHeight}.Contains(x, y)) return k;
  return -1;
}

void CThumbnailPageMode::OpenPages(int items, int page, int percent, int group) {
  m_items = items;
  m_pageCount = PagesFor(items);
  // PagesFor answers at least one page, so the clamp range 0..m_pageCount - 1 is never empty.
  m_page = std::clamp(page, 0, m_pageCount - 1);
  m_percent = percent;
  m_group = group;
  if (m_arrows) {
    m_arrows->SetRange(m_pageCount, m_page);
    m_arrows->Reset(m_page);
  }
  if (m_backButton) m_backButton->Reset();
  // Hover and any pending choice from an earlier visit are dropped before the page is drawn.
  m_hovered = m_hoveredBefore = m_target = -1;
  BuildPage();
}

void CThumbnailPageMode::BuildPage() {
  // When there is no work picture or the load fails, the page is built over a black screen.
  if (m_workPicture && m_workPicture->Load(m_background.c_str())) m_workPicture->DrawAt(0, 0, 0);
  else CBackBuffer::ClearScreen(0, 0, 0);
  // The loop stops at the first cell past the last item, so the final page shows only the rest.
  // For example, 14 items on page 1 draw cells 0 and 1 (items 12 and 13).
  for (int k = 0; k < kCells && ItemAt(k) < m_items; ++k) DrawItem(ItemAt(k), CellX(k), CellY(k));
  m_digits.PrintNumber(kPercentX, kPercentY, m_percent);
  m_digits.PrintGlyph(kPercentSignX, kPercentY, kPercentSign);
  // Each group's banner is a kBannerHeight strip of the banner sheet; group 2 reads from y 44.
  if (m_banners) m_banners->Draw(kBannerX, kBannerY, 0, kBannerHeight * m_group, kBannerWidth, kBannerHeight, 1);
  // The finished page is kept so RestoreUnder can copy parts of it back when highlights or buttons
  // change.
  if (m_workPicture) m_workPicture->CaptureScreen();
  CBackBuffer::RequestFullRedraw();
}

bool CThumbnailPageMode::ListFocusTargets(FocusTargets& out) {
  for (int k = 0; k < kCells; ++k)
    if (ItemAt(k) < m_items && IsOpen(ItemAt(k)))
      out.push_back(RectTarget(SRect{CellX(k), CellY(k), kCellWidth, kCellHeight}, k));
  CKeyFocus::AddArrows(out, m_arrows, 100);
  CKeyFocus::AddBack(out, m_backButton, 200);
  return true;
}

int CThumbnailPageMode::Compute() {
  if (m_target != -1) {
    // While a choice is pending, the back button is still polled on pages that ask for it, but its
    // result is unused.
    if (m_pollBackWhileChosen && m_backButton) m_backButton->Poll(m_input);
    // From 8, the checks that see 8 down to 2 return -1 (seven frames). The check that sees 1 acts
    // and leaves the countdown at 0.
    if (m_countdown-- >= 2) return -1;
    const int target = m_target;
    m_target = -1;
    // -2 stands for back; any other target is a cell, turned into the item it shows on the current
    // page.
    return target == -2 ? BackMode() : Choose(ItemAt(target));
  }
  const ButtonResult r = m_backButton ? m_backButton->Poll(m_input) : kButtonNothing;
  if (IsButtonActivation(r)) return BackMode();
  // A press only plays a sound. On pages watching back during the blink, it also starts the same
  // countdown with target -2.
  if (IsButtonPress(r)) {
    m_sound.PlaySystemSoundMapped(1);
    if (m_pollBackWhileChosen) {
      m_target = -2;
      m_countdown = kCountdown;
    }
    return -1;
  }
  // Any other state of the back button ends the frame here, so the arrows and cells do not react
  // under it.
  if (r != kButtonNothing) return -1;

  const ButtonResult a = m_arrows ? m_arrows->Poll(m_input) : kButtonNothing;
  if (IsButtonActivation(a)) {
    // The arrow group's index is taken as the page, held to the valid range.
    const int page = std::clamp(ButtonIndex(a), 0, m_pageCount - 1);
    m_arrows->Reset(-1);
    // The page is rebuilt only when it changes, with hover cleared because the cells now show
    // other items.
    if (page != m_page) {
      m_page = page;
      m_sound.PlaySystemSoundMapped(2);
      m_hovered = m_hoveredBefore = -1;
      BuildPage();
    }
    return -1;
  }
  if (a != kButtonNothing) return -1;

  // The old hover is kept so that Draw can restore the cell the pointer left.
  m_hoveredBefore = m_hovered;
  const int cell = m_input ? CellAt(m_input->X(), m_input->Y()) : -1;
  // Only a cell holding an existing, open item can be hovered or chosen.
  m_hovered = cell >= 0 && ItemAt(cell) < m_items && IsOpen(ItemAt(cell)) ? cell : -1;
  // The choice starts the countdown, and from now on Compute takes the pending branch until it
  // runs out.
  if (m_hovered >= 0 && ButtonWentDown(0)) {
    m_target = m_hovered;
    m_countdown = kCountdown;
    m_sound.PlaySystemSoundMapped(3);
  }
  return -1;
}

void CThumbnailPageMode::RestoreUnder(int x, int y, int w, int h) {
  // Copies the same rectangle of the captured page back to the screen and marks it dirty.
  if (m_workPicture) m_workPicture->Draw(x, y, x, y, w, h, 0);
  CBackBuffer::AddDirtyRect(x, y, w, h);
}

void CThumbnailPageMode::DrawCell(int cell) {
  if (cell < 0 || cell >= kCells) return;
  const int x = CellX(cell), y = CellY(cell);
  // The highlight reaches a pixel beyond the cell on its top and left.
  RestoreUnder(x - 1, y - 1, kCellWidth + 2, kCellHeight + 1);
  if (ItemAt(cell) >= m_items || !IsOpen(ItemAt(cell))) return;
  // While a choice is pending, hover lighting is off and the chosen cell is lit on odd countdown
  // values, so it blinks frame by frame.
  const bool lit = (cell == m_hovered && m_target == -1) || (cell == m_target && m_countdown % 2 == 1);
  if (lit && m_highlight) m_highlight->DrawAdditive(x - 1, y - 1, 0, 0, kCellWidth + 2, kCellHeight + 1);
}

void CThumbnailPageMode::Draw() {
  const bool full = CBackBuffer::IsFullRedraw();
  if (full && m_workPicture) m_workPicture->DrawAt(0, 0, 0);
  if (m_backButton) {
    RestoreUnder(kBackX, kBackY, kBackWidth, kBackHeight);
    m_backButton->Draw(true);
  }
  if (m_arrows) {
    // The arrows animate; what lay under their old frames goes back first.
    RestoreUnder(kArrowX, kUpArrowY, kArrowWidth, kArrowHeight);
    RestoreUnder(kArrowX, kDownArrowY, kArrowWidth, kArrowHeight);
    m_arrows->Draw(true);
  }
  if (full) {
    for (int k = 0; k < kCells; ++k) DrawCell(k);
    return;
  }
  // DrawCell returns at once for -1 and -2, so "none" and "back" draw nothing. The checks below
  // keep any cell from being drawn twice.
  DrawCell(m_hoveredBefore);
  if (m_hovered != m_hoveredBefore) DrawCell(m_hovered);
  if (m_target != m_hovered && m_target != m_hoveredBefore) DrawCell(m_target);
}
