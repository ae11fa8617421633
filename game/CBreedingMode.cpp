/*
 * Runs the breeding screen: each frame Compute reads the pointer, tracks which slot it rests on
 * and for how long, counts down the harvest and completion shows, and turns a click into a menu
 * choice, the decide action or a care point spent through CBreedingRules. Draw then paints either
 * the whole screen, when a full redraw was requested, or only the slots whose looks may have
 * changed, restoring each from the work picture captured in OnEnter and marking it dirty. Compute
 * and Draw share the hover slot, hover count, frame counter and the two shows, and Draw clears
 * each show's pending flag once it has drawn it. OnEnter has to run before the first frame so the
 * pictures are fetched and the background is captured.
 */
#include "game/CBreedingMode.h"

#include <algorithm>
#include <cstdio>

#include "config/CLayoutCheck.h"
#include "config/CTextList.h"
#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/CPlatform.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"
#include "screens/CDigitPrinter.h"
#include "screens/COverlayControl.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"
#include "screens/CTextPrinter.h"
#include "script/CVariableStore.h"

namespace {

// The slot buttons: three rows of four, 134 x 62, 142 and 100 pixels apart.
constexpr int kSlotLeft = 23, kSlotTop = 260, kSlotPitchX = 142, kSlotPitchY = 100;
constexpr int kButtonW = 134, kButtonH = 62;
// What a slot redraws on an ordinary frame: from 20 pixels above the button (where the insect
// of a show flies) down to the next row, so the stock digits under the button are included.
constexpr int kSlotAreaAbove = 20, kSlotAreaH = kSlotPitchY;
// A show's insect is a 96 x 50 picture drawn 18 pixels in from the button's left edge.
constexpr int kInsectW = 96, kInsectH = 50, kInsectDX = 18;
// The growth bar sits 21 in and 45 down from the button's corner; at 100 pixels wide, one pixel
// stands for one growth point, so the lit part is drawn Growth pixels wide.
constexpr int kBarDX = 21, kBarDY = 45, kBarW = 100, kBarH = 9;
constexpr int kLabelDY = 57, kStockLabelDX = 51, kStockDX = 111, kGrowingLabelDX = 71;
// Stock digits come from a strip of 10 x 18 cells, two at most, which is enough for the stock
// limit of 99.
constexpr int kDigitW = 10, kDigitH = 18, kStockDigits = 2;

// The decide picture holds the plain look at source x 0 and the hovered look at source x 58.
constexpr SRect kDecide{731, 551, 58, 38};
constexpr SRect kCompanion{534, 22, 266, 578};

constexpr SRect kWindow{26, 135, 544, 108};
// The three description lines share one x and are spaced 26 pixels apart.
constexpr int kTextX = 49, kTextY[] = {154, 180, 206}, kTextSize = 24;
// The hover counts that bring the description and the companion's marks.
constexpr int kDescriptionCount = 10, kFirstMarkCount = 6, kMarkCount = 5;
// Hover counts stop here; only the thresholds above matter.
constexpr int kHoverCountLimit = 1000;
// Mark k is cut from source x 54 * k of the marks picture and drawn at kMarkX[k], kMarkY[k].
constexpr int kMarkSize = 54;
constexpr int kMarkX[kMarkCount] = {631, 616, 595, 559, 512}, kMarkY[kMarkCount] = {137, 154, 175, 191, 198};
// Restored before the marks are drawn anew while they appear one by one.
constexpr SRect kMarksArea{559, 137, 126, 108};

constexpr int kPointsBarX = 36, kPointsBarY = 559;
constexpr int kPointX = 31, kPointStep = 32, kPointY = 555;

// The hover tint pulses with a period of 20 frames.
constexpr int kFrameCycle = 20;
constexpr int kTintRed = 192, kTintGreen = 192, kTintBlue = 64;
constexpr int kNotGrowableLevel = 50;

const char* const kDescriptionFile = "init\\Breeding.xtx";
constexpr int kDescriptionCells = 256;

// A disjoint pair yields zero width or height rather than a negative one: {0,0,10,10} and
// {20,0,5,5} give x0 20 and x1 10, so the width is 0.
SRect Intersect(const SRect& a, const SRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return SRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The part of a keyed blit of (sx, sy, w, h) at (dx, dy) that lies inside clip (all of it
// without one).
void DrawKeyedIn(CPicture* picture, int dx, int dy, int sx, int sy, int w, int h, const SRect* clip) {
  if (!picture) return;
  SRect part{dx, dy, w, h};
  if (clip) part = Intersect(part, *clip);
  if (part.IsEmpty()) return;
  // The source origin moves by as much as the destination was cut: a blit at dx 512 clipped to
  // start at 559 reads from sx + 47.
  picture->Draw(part.x, part.y, sx + part.x - dx, sy + part.y - dy, part.w, part.h, 1);
}

}  // namespace

CBreedingMode::CBreedingMode(const SScreenServices& services, CVariableStore& variables)
    : CMode(services),
      m_rules(variables),
      m_variables(variables),
      m_menuKeys(services, kModeBreeding),
      m_story(*services.story),
      m_sound(*services.sound),
      m_overlays(*services.overlays),
      m_pictures(services.pictures),
      m_printer(services.printer) {
  m_modeNumber = kModeBreeding;
  // A negative index from Find makes OnEnter treat the companion as absent.
  m_companionVariable = m_variables.Find(SJ("育成画面紫愛"));
  ReadDescriptions();
}

CBreedingMode::~CBreedingMode() = default;

void CBreedingMode::ReadDescriptions() {
  // The descriptions are game content: "desc<slot>_<line>" keys with the line's text as value.
  // Without the file (or a key) the lines stay empty; the screen works without them.
  CTextList list(kDescriptionCells);
  CProblemList problems;
  if (!list.Read(kDescriptionFile, problems)) {
    DebugOutputf("breeding: no descriptions in %s", kDescriptionFile);
    return;
  }
  // A line too long for its cell is the author's fault: reported like a layout file's, and so is
  // a key the screen does not read.
  CLayoutCheck::CheckSettingsFile(kDescriptionFile, "Breeding", CTextList::kCellSize * std::size_t{kDescriptionCells} - 2,
                                  problems);
  // The problems are passed on only when the mode has a problem list; otherwise they are dropped.
  if (m_problems)
    for (const auto& p : problems) m_problems->Add(p);
  for (int slot = 0; slot < CBreedingRules::kSlotCount; ++slot)
    for (int line = 0; line < kDescriptionLines; ++line) {
      char key[32];
      std::snprintf(key, sizeof key, "desc%d_%d", slot, line);
      list.GetString(m_descriptions[slot][line], key);
    }
}

// A slot or line out of range gets one shared empty string instead of an index past the array, so
// a caller may pass the -1 of "no hover".
const std::string& CBreedingMode::Description(int slot, int line) const {
  static const std::string kNone;
  if (slot < 0 || slot >= CBreedingRules::kSlotCount || line < 0 || line >= kDescriptionLines) return kNone;
  return m_descriptions[slot][line];
}

void CBreedingMode::ResetBreeding(bool easy) { m_rules.Reset(easy); }

void CBreedingMode::PrepareBreeding() { m_rules.Prepare(); }

// Column is slot % 4 and row is slot / 4: slot 5 is column 1, row 1, so its button is at (165,
// 360).
SRect CBreedingMode::SlotButton(int slot) {
  return SRect{kSlotLeft + kSlotPitchX * (slot % CBreedingRules::kSlotsPerRow),
               kSlotTop + kSlotPitchY * (slot / CBreedingRules::kSlotsPerRow), kButtonW, kButtonH};
}

// This inverts SlotButton and leaves out the gaps. For (300, 300), u is 277 and v is 40, which
// gives column 1 and row 0, but 277 % 142 is 135, at least the width of 134, so the point is in
// the gap and the result is -1.
int CBreedingMode::SlotAt(int x, int y) {
  const int u = x - kSlotLeft, v = y - kSlotTop;
  if (u < 0 || v < 0) return -1;
  const int column = u / kSlotPitchX, row = v / kSlotPitchY;
  // The grid has 12 / 4 = 3 rows.
  if (column >= CBreedingRules::kSlotsPerRow || row >= CBreedingRules::kSlotCount / CBreedingRules::kSlotsPerRow)
    return -1;
  if (u % kSlotPitchX >= kButtonW || v % kSlotPitchY >= kButtonH) return -1;
  return column + CBreedingRules::kSlotsPerRow * row;
}

void CBreedingMode::FetchPictures() {
  // m_fetched is set only when a picture source exists, so without one the lookup is tried again
  // on the next entry.
  if (m_fetched || !m_pictures) return;
  m_fetched = true;
  m_companion = m_pictures->Get("ta_ikujin1");
  m_window = m_pictures->Get("ta_iku_meswin");
  m_marks = m_pictures->Get("ta_iku_maru");
  m_buttons = m_pictures->Get("ta_iku_bt");
  m_stockLabel = m_pictures->Get("ta_iku_syoyu");
  m_growingLabel = m_pictures->Get("ta_ikusei");
  m_barOff = m_pictures->Get("ta_iku_baroff");
  m_barOn = m_pictures->Get("ta_iku_baron");
  m_pointsBar = m_pictures->Get("ta_iku_bar");
  m_pointOn = m_pictures->Get("ta_iku_on");
  m_pointOff = m_pictures->Get("ta_iku_off");
  m_decide = m_pictures->Get("ta_iku_kettei");
  m_insect = m_pictures->Get("ta_iku_mushi");
  m_digits = std::make_unique<CDigitPrinter>(m_pictures->Get("ta_font_iku"), kDigitW, kDigitH, kStockDigits,
                                             CDigitPrinter::kCellStep, false, true, false);
}

void CBreedingMode::OnEnter() {
  FetchPictures();
  if (m_workPicture) m_workPicture->Load("sys\\ikusei_bg");
  // Read on every entry, so a script change to the variable shows up on the next visit.
  m_companionShown = m_companionVariable >= 0 && m_variables.Get(m_companionVariable) != 0;
  if (m_companionShown && m_workPicture) {
    // The companion becomes part of the background, so every restore keeps her.
    m_workPicture->DrawAt(0, 0, 0);
    if (m_companion) m_companion->Draw(kCompanion.x, kCompanion.y, 0, 0, kCompanion.w, kCompanion.h, 1);
    m_workPicture->CaptureScreen();
  }
  // Hover state and both shows start fresh on each entry.
  m_hoverSlot = m_previousSlot = -1;
  m_hoverCount = 0;
  m_onDecide = false;
  m_harvest = SShow{};
  m_complete = SShow{};
}

int CBreedingMode::Compute() {
  // Without input the position is (-1, -1), which lies in no slot and no button.
  const int x = m_input ? m_input->X() : -1, y = m_input ? m_input->Y() : -1;
  m_onDecide = kDecide.Contains(x, y);

  // The old hover slot is kept so that Draw can repaint the slot the pointer just left.
  m_previousSlot = m_hoverSlot;
  const int slot = SlotAt(x, y);
  // A change of slot restarts the count and asks for a full frame, so the old description and
  // marks are cleared.
  if (slot != m_hoverSlot) {
    m_hoverCount = 0;
    CBackBuffer::RequestFullRedraw();
  } else if (slot < 0) {
    m_hoverCount = 0;
  } else if (m_hoverCount < kHoverCountLimit && ++m_hoverCount == kDescriptionCount) {
    CBackBuffer::RequestFullRedraw();
  }
  m_hoverSlot = slot;

  // A harvest show of 10 frames counts 10 down to 0 over ten Compute calls and is then pending for
  // one last Draw, which takes the insect away.
  for (SShow* show : {&m_harvest, &m_complete})
    if (show->count > 0 && --show->count == 0) show->pending = true;
  // m_frame cycles through 0..19.
  m_frame = (m_frame + 1) % kFrameCycle;

  // A click acts only on the frame the button goes down; on every other frame the menu keys are
  // polled.
  if (ButtonWentDown(0)) return Click(x, y);
  return m_menuKeys.PollKeys();
}

int CBreedingMode::Click(int x, int y) {
  // A menu button takes the click before the decide button and the slots.
  const int menu = m_menuKeys.PollMenuButton(x, y);
  if (menu >= 0) return menu;
  if (m_onDecide) {
    m_sound.PlaySystemSoundMapped(0);
    // Decide hands control back to the script and returns -1, like an ordinary frame.
    m_story.SetScriptRunning(true);
    return -1;
  }
  if (m_hoverSlot >= 0) ActOnSlot(m_hoverSlot);
  return -1;
}

void CBreedingMode::ActOnSlot(int slot) {
  // An ungrown slot is grown and a grown one is harvested; when no point was spent, the early
  // return leaves the sound, the show and the screen unchanged.
  if (!m_rules.IsGrown(slot)) {
    switch (m_rules.Grow(slot)) {
      case CBreedingRules::EGrowth::kNone: return;
      case CBreedingRules::EGrowth::kGrowing: m_sound.PlaySystemSoundMapped(0); break;
      case CBreedingRules::EGrowth::kComplete:
        m_sound.PlaySystemSoundMapped(2);
        m_complete = SShow{slot, kShowCompleteFrames, false};
        break;
    }
  } else {
    if (!m_rules.Harvest(slot)) return;
    m_sound.PlaySystemSoundMapped(2);
    m_harvest = SShow{slot, kShowHarvestFrames, false};
  }
  // The point marks, the next slot of the row and the looks of the others follow the point
  // just spent.
  CBackBuffer::RequestFullRedraw();
}

bool CBreedingMode::ShowsDescription() const { return m_hoverSlot >= 0 && m_hoverCount >= kDescriptionCount; }

// For example, count 6 gives 1 mark, 8 gives 3, and 10 or more gives all 5; below 6, no hover or
// no companion gives none.
int CBreedingMode::MarksShown() const {
  if (!m_companionShown || m_hoverSlot < 0) return 0;
  return std::clamp(m_hoverCount - kFirstMarkCount + 1, 0, kMarkCount);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CBreedingMode::Restore(const SRect& area) {
  // Copies the same rectangle from the work picture, which holds the background (with the
  // companion when shown).
  if (m_workPicture) m_workPicture->Draw(area.x, area.y, area.x, area.y, area.w, area.h, 0);
}

void CBreedingMode::DrawDescription() {
  if (m_window) m_window->Draw(kWindow.x, kWindow.y, 0, 0, kWindow.w, kWindow.h, 1);
  if (!m_printer) return;
  for (int line = 0; line < kDescriptionLines; ++line) {
    // Called only when ShowsDescription holds, so m_hoverSlot is a valid index here.
    const std::string& text = m_descriptions[m_hoverSlot][line];
    if (!text.empty()) m_printer->PrintLine(kTextX, kTextY[line], text.c_str(), kTextSize, 255, 255, 255, 1, -1, -1);
  }
}

void CBreedingMode::DrawMarks(const SRect* clip) {
  const int shown = MarksShown();
  for (int k = 0; k < shown; ++k)
    DrawKeyedIn(m_marks, kMarkX[k], kMarkY[k], kMarkSize * k, 0, kMarkSize, kMarkSize, clip);
}

void CBreedingMode::RedrawOverlaysIn(const SRect& area) {
  // The description's lines end above the slots; only the window's edge and the lowest mark
  // reach into them.
  if (ShowsDescription()) DrawKeyedIn(m_window, kWindow.x, kWindow.y, 0, 0, kWindow.w, kWindow.h, &area);
  DrawMarks(&area);
}

void CBreedingMode::DrawSlot(int slot, bool full) {
  const SRect b = SlotButton(slot);
  if (!full) {
    // From 20 pixels above the button down to the next row's top: what the insect and the stock
    // digits can cover.
    const SRect area{b.x, b.y - kSlotAreaAbove, b.w, kSlotAreaH};
    Restore(area);
    RedrawOverlaysIn(area);
    CBackBuffer::AddDirtyRect(area.x, area.y, area.w, area.h);
  }
  const bool grown = m_rules.IsGrown(slot);
  const bool actionable = m_rules.IsActionable(slot);
  const bool pointsLeft = m_rules.Points() > 0;
  if (m_buttons) {
    // Grown slots take source column 0 and ungrown ones column 134; each slot has its own 62-pixel
    // row.
    const int sx = grown ? 0 : kButtonW, sy = kButtonH * slot;
    // The looks are: faded for a slot that can neither grow nor be harvested, grey for a grown
    // slot at full stock, plain for one a point can act on, and red when no points are left.
    if (!grown && !actionable)
      m_buttons->DrawKeyedFaded(b.x, b.y, sx, sy, b.w, b.h, kNotGrowableLevel);
    else if (grown && !actionable)
      m_buttons->DrawGrey(b.x, b.y, sx, sy, b.w, b.h, 1);
    else if (pointsLeft)
      m_buttons->Draw(b.x, b.y, sx, sy, b.w, b.h, 1);
    else
      m_buttons->DrawRed(b.x, b.y, sx, sy, b.w, b.h, 1);
  }
  if (grown) {
    if (m_stockLabel) m_stockLabel->DrawAt(b.x + kStockLabelDX, b.y + kLabelDY, 1);
    // A stock the script set out of range is shown within it.
    if (m_digits)
      m_digits->PrintNumber(b.x + kStockDX, b.y + kLabelDY, std::clamp(m_rules.Stock(slot), 0, CBreedingRules::kMaxStock));
  } else if (m_growingLabel) {
    m_growingLabel->DrawAt(b.x + kGrowingLabelDX, b.y + kLabelDY, 1);
  }
  // Growth is clamped so the lit bar never exceeds the 100-pixel bar.
  const int growth = std::clamp(m_rules.Growth(slot), 0, CBreedingRules::kFullGrowth);
  if (m_barOff) m_barOff->Draw(b.x + kBarDX, b.y + kBarDY, 0, 0, kBarW, kBarH, 1);
  if (m_barOn && growth > 0) m_barOn->Draw(b.x + kBarDX, b.y + kBarDY, 0, 0, growth, kBarH, 1);
  if (slot == m_hoverSlot && actionable && pointsLeft) {
    const int t = m_frame;
    // The tint rises from 25 at frame 0 to 52 at frame 9, peaks at 55 at frame 10, and falls back
    // to 28 at frame 19.
    const int level = (t < kFrameCycle / 2 ? t : kFrameCycle - t) * 3 + 25;
    CBackBuffer::MixScreenRect(b.x, b.y, b.w, b.h, kTintRed, kTintGreen, kTintBlue, level);
  }
  DrawShows(slot);
}

void CBreedingMode::DrawShows(int slot) {
  if (!m_insect) return;
  const SRect b = SlotButton(slot);
  if (m_harvest.slot == slot && m_harvest.count > 0) {
    const int n = m_harvest.count;
    // As the count falls from 10 to 1, the insect moves from 20 to 2 pixels above the button and
    // fades from level 70 to 25.
    m_insect->DrawKeyedFaded(b.x + kInsectDX, b.y - 2 * n, 0, 0, kInsectW, kInsectH, std::clamp(n * 50 / 10 + 20, 1, 99));
  }
  if (m_complete.slot == slot && m_complete.count > 0) {
    const int n = m_complete.count;
    // Counts with n % 4 equal to 0, 1, 2 and 3 give phases 0, 1, 2 and 1, so the level steps
    // through 30, 60, 90 and 60 while the insect rises 1 pixel a frame.
    const int phase = n % 4 == 3 ? 1 : n % 4;
    m_insect->DrawKeyedFaded(b.x + kInsectDX, b.y + n - 20, 0, 0, kInsectW, kInsectH, (phase * 3 + 3) * 10);
  }
}

void CBreedingMode::DrawPoints() {
  if (m_pointsBar) m_pointsBar->DrawAt(kPointsBarX, kPointsBarY, 1);
  const int points = m_rules.Points();
  // Ten marks, lit for the first Points(): 3 points light 3 and leave 7 unlit, any count above 10
  // lights them all, and a negative count lights none.
  for (int k = 0; k < CBreedingRules::kMaxPoints; ++k)
    if (CPicture* mark = k < points ? m_pointOn : m_pointOff) mark->DrawAt(kPointX + kPointStep * k, kPointY, 1);
}

void CBreedingMode::DrawDecideButton(bool full) {
  if (!full) {
    Restore(kDecide);
    CBackBuffer::AddDirtyRect(kDecide.x, kDecide.y, kDecide.w, kDecide.h);
  }
  // The hovered look is read 58 pixels to the right in the source.
  if (m_decide) m_decide->Draw(kDecide.x, kDecide.y, m_onDecide ? kDecide.w : 0, 0, kDecide.w, kDecide.h, 1);
}

void CBreedingMode::Draw() {
  const bool full = CBackBuffer::IsFullRedraw();
  if (full && m_workPicture) m_workPicture->DrawAt(0, 0, 0);

  if (full && ShowsDescription()) DrawDescription();
  if (full) {
    DrawMarks(nullptr);
  } else if (m_hoverSlot >= 0 && m_hoverCount >= kFirstMarkCount && m_hoverCount <= kDescriptionCount) {
    // The marks appear one a frame; drawn over a restored area so their soft edges stay soft.
    Restore(kMarksArea);
    DrawMarks(&kMarksArea);
    CBackBuffer::AddDirtyRect(kMarksArea.x, kMarksArea.y, kMarksArea.w, kMarksArea.h);
  }

  if (full) {
    for (int slot = 0; slot < CBreedingRules::kSlotCount; ++slot) DrawSlot(slot, true);
  } else {
    // The slot under the pointer and the one before, and a slot whose show runs (or just ended)
    // though the pointer left it.
    int drawn[4], count = 0;
    auto add = [&](int slot) {
      if (slot < 0 || std::find(drawn, drawn + count, slot) != drawn + count) return;
      drawn[count++] = slot;
    };
    add(m_hoverSlot);
    add(m_previousSlot);
    for (const SShow* show : {&m_harvest, &m_complete})
      if (show->count > 0 || show->pending) add(show->slot);
    for (int i = 0; i < count; ++i) DrawSlot(drawn[i], false);
  }
  // A pending show gets exactly one more draw, so the flag is cleared once the slots have been
  // drawn.
  m_harvest.pending = m_complete.pending = false;

  if (full) DrawPoints();
  DrawDecideButton(full);
  // The calendar and menu overlays are asked to redraw on every frame, after the screen's own
  // drawing.
  m_overlays.SetCalendarRedraw(true);
  m_overlays.SetMenuRedraw(true);
}
