/*
 * Runs the back-log page over a CBackLogStore. Story text and pending voice names come in through
 * the CBacklog calls, and OnEnter jumps to the newest page. Each frame, Compute turns wheel, keys
 * and clicks into scrolls, a voice replay or a return to the calling mode, while Draw paints the
 * visible rows. The layout comes from the BackLog settings, with the font size and row height
 * clamped.
 */
#include "screens/CBackLogMode.h"

#include <algorithm>

#include <cstdio>

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "platform/CInputState.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "screens/CSoundControl.h"

CBackLogMode::CBackLogMode(const SScreenServices& services)
    : CMode(services), m_sound(*services.sound), m_printer(services.font) {
  m_modeNumber = kModeBackLog;
  m_printer.SetNameSource(services.settings);
  ReadSettings("BackLog", 32);
  int pageLines = m_store.PageLines();
  GetInt(m_fontSize, "fontSize");
  GetInt(pageLines, "printLines");
  GetInt(m_printX, "printX");
  GetInt(m_printY, "printY");
  GetInt(m_nextY, "nextY");
  // Hostile sizes are held to what a page can show; the row height stays positive.
  m_fontSize = std::clamp(m_fontSize, 1, 200);
  m_nextY = std::clamp(m_nextY, 1, kScreenHeight);
  m_store.SetPageLines(pageLines);
  Reset();
}

void CBackLogMode::Reset() {
  m_store.Clear();
  m_store.AddLine(SJ("#赤#猫#白　花と虫と、ひと夏の記録　#赤#猫"), 255, 255, 255);
  m_store.AddLine(SJ("―――――――――――――――――――――――"), 255, 255, 255);
}

void CBackLogMode::AddText(const char* text, int red, int green, int blue) {
  // The stored name goes into the cell that the next AddLine fills, so a voice set before a line
  // belongs to that line.
  if (m_pendingVoice[0]) {
    m_store.SetVoice(m_pendingVoice);
    m_pendingVoice[0] = '\0';
  }
  m_store.AddLine(text, red, green, blue);
}

void CBackLogMode::SetPendingVoice(const char* name) {
  // %.14s keeps at most 14 bytes of the name, within the 16-byte buffer.
  std::snprintf(m_pendingVoice, sizeof m_pendingVoice, "%.14s", name ? name : "");
}

// A parameter of 0 or less returns to the message printing mode.
int CBackLogMode::Caller() const { return Param() > 0 ? Param() : kModePrintMessage; }

bool CBackLogMode::InBox(int x, int y, int bx, int by, int bw, int bh) const {
  return x >= bx && x < bx + bw && y >= by && y < by + bh;
}

void CBackLogMode::OnEnter() {
  m_store.ShowLastPage();
  // There is no guard on an empty store.
  m_guard = m_store.Count() > 0 ? kInputGuard : 0;
  CBackBuffer::RequestFullRedraw();
}

int CBackLogMode::Compute() {
  if (m_guard > 0) {
    --m_guard;
    return -1;
  }
  const int wheel = m_input ? m_input->GetWheel() : 0;
  // A scroll step that moves nothing falls through to the keys and clicks below, while wheel-down
  // on the newest page leaves instead.
  if (wheel > 0 && m_store.ScrollUp(2)) return -1;
  if (wheel < 0) {
    if (!m_store.CanMoveDown()) return Caller();
    if (m_store.ScrollDown(2)) return -1;
  }

  if (m_input->IsKeyPressed(EKey::kRight)) {
    if (!m_store.CanMoveDown()) return Caller();
    if (m_store.ScrollDown(5)) return -1;
  }
  if (m_input->IsKeyPressed(EKey::kLeft) && m_store.ScrollUp(5)) return -1;
  if (m_input->IsKeyPressed(EKey::kPageDown)) {
    if (!m_store.CanMoveDown()) return Caller();
    if (m_store.ScrollDown(10)) return -1;
  }
  if (m_input->IsKeyPressed(EKey::kPageUp) && m_store.ScrollUp(10)) return -1;

  // Button 1 going down returns to the caller wherever it is clicked.
  if (ButtonWentDown(1)) return Caller();

  if (ButtonWentDown(0) && m_input) {
    const int x = m_input->X(), y = m_input->Y();
    if (InBox(x, y, kArrowX, UpArrowY(), kArrowW, kArrowH)) {
      m_store.ScrollUp(1);
    } else if (InBox(x, y, kArrowX, DownArrowY(), kArrowW, kArrowH)) {
      m_store.ScrollDown(1);
    } else {
      // Only rows with a voice are hit-tested, against a font-sized square at the icon's place,
      // kIconDX left of the text.
      for (int r = 0; r < m_store.ShownRows(); ++r) {
        const int slot = m_store.SlotOfRow(r);
        if (m_store.HasVoice(slot) && InBox(x, y, m_printX - kIconDX, RowY(r), m_fontSize, m_fontSize)) {
          m_sound.PlayVoice(m_store.Voice(slot));
          break;
        }
      }
    }
  }
  return -1;
}

void CBackLogMode::Draw() {
  // The page is small; drawing it whole every frame keeps scrolling simple.
  CBackBuffer::RequestFullRedraw();
  CBackBuffer::ClearScreen(0, 0, 0);
  m_printer.PrintLine(kHeadingX, m_printY, SJ("オルヴァルの記録"), m_fontSize, 255, 128, 0, 1, m_nextY, 0);
  if (m_store.CanMoveUp()) m_printer.PrintLine(kArrowX, UpArrowY(), SJ("#水▲"), m_fontSize, 255, 255, 255, 1, m_nextY, 0);
  const int rows = m_store.ShownRows();
  for (int r = 0; r < rows; ++r) {
    const int slot = m_store.SlotOfRow(r);
    const int y = RowY(r);
    if (m_store.HasVoice(slot)) m_printer.PrintLine(m_printX - kIconDX, y, SJ("♪"), m_fontSize, 255, 255, 255, 1, m_nextY, 0);
    // The colour is packed as 0xRRGGBB and split back into three channels.
    const std::uint32_t c = m_store.Colour(slot);
    m_printer.PrintLine(m_printX, y, m_store.Text(slot), m_fontSize, static_cast<int>(c >> 16 & 0xFF),
                        static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF), 1, m_nextY, 0);
  }
  // The down arrow takes the row after the last shown one.
  if (m_store.CanMoveDown()) m_printer.PrintLine(kArrowX, RowY(rows), SJ("#水▼"), m_fontSize, 255, 255, 255, 1, m_nextY, 0);
}
