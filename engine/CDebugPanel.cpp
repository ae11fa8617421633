#include "engine/CDebugPanel.h"

#include <cstdio>

#include "config/CTextList.h"
#include "engine/CSpriteList.h"
#include "graphics/CBackBuffer.h"
#include "platform/CDataPaths.h"
#include "platform/CTextCodec.h"
#include "platform/WinDefs.h"
#include "screens/CTextPrinter.h"
#include "script/CVariableStore.h"

namespace {
// The panel keeps what lies under it in this sprite entry.
constexpr int kPanelSprite = 15;
constexpr int kPanelX = 365, kPanelY = 0, kPanelW = 435, kPanelH = 420;
// Variables below this show their computed value ("rnd" changes every frame).
constexpr int kComputedBelow = 100;
}  // namespace

CDebugPanel::CDebugPanel(CVariableStore& variables, const CTextList& names, CSpriteList& sprites)
    : m_variables(variables), m_names(names), m_sprites(sprites) {
  // The panel is switched on by a marker file beside the data.
  m_on = CDataPaths::Exists("debug666.txt");
}

bool CDebugPanel::OnKey(int key, bool shiftHeld, bool ctrlHeld) {
  if (key == VK_SUBTRACT) {
    m_pageTest = !m_pageTest;
    return false;
  }
  if (!m_on) return false;
  const int count = CVariableStore::kCount;
  switch (key) {
    case VK_PRIOR:
    case VK_INSERT:
      m_first -= kRows;
      if (m_first < 0) m_first = (count - 1) / kRows * kRows;
      return true;
    case VK_NEXT:
      m_first += kRows;
      if (m_first >= count) m_first = 0;
      return true;
    case VK_LEFT:
    case VK_NUMPAD4:
    case VK_RIGHT:
    case VK_NUMPAD6: {
      const bool left = key == VK_LEFT || key == VK_NUMPAD4;
      const int v = m_first + m_row;
      const int step = 1 + (shiftHeld ? 10 : 0) + (ctrlHeld ? 100 : 0);
      if (v >= 0 && v < count) m_variables.Set(v, m_variables.Stored(v) + (left ? -step : step));
      return true;
    }
    case VK_UP:
    case VK_NUMPAD8:
      m_row = m_row <= 0 ? kRows - 1 : m_row - 1;
      return true;
    case VK_DOWN:
    case VK_NUMPAD2:
      m_row = m_row >= kRows - 1 ? 0 : m_row + 1;
      return true;
    default: return false;
  }
}

void CDebugPanel::Draw(CTextPrinter* printer) {
  if (m_pageTest) {
    CBackBuffer::RequestFullRedraw();
    CBackBuffer::ClearScreen(48, 128, 64);
    m_pageTestCounter = (m_pageTestCounter + 1) % 10;
    if (printer) DrawPageTest(*printer);
  }
  if (m_on && printer) DrawPanel(*printer);
}

void CDebugPanel::DrawPageTest(CTextPrinter& printer) {
  // The mark blinks with the counter 0..9.
  const char* text =
      m_pageTestCounter < 5 ? SJ("Ｈｏｗ　Ｍａｎｙ　Ｐａｇｅｓ？■") : SJ("Ｈｏｗ　Ｍａｎｙ　Ｐａｇｅｓ？");
  printer.PrintLine(2, 2, text, 24, 255, 255, 255, 1, -1, 0);
}

// Drawn with the game's font into the back buffer over the finished frame, like the pointer: the
// area under it is kept and put back at the start of the next frame.
void CDebugPanel::DrawPanel(CTextPrinter& printer) {
  if (!m_spriteReady) {
    m_sprites.Create(kPanelSprite, kPanelW, kPanelH);
    m_spriteReady = true;
  }
  m_sprites.Place(kPanelSprite, kPanelX, kPanelY);
  for (int i = 0; i < kRows; ++i) {
    const int v = m_first + i;
    const int y = 17 + 20 * i;
    const std::int32_t stored = m_variables.Stored(v);
    const std::int32_t value = v < kComputedBelow ? m_variables.Eval(v) : stored;
    const char* name = m_names.GetCell(v);
    char line[128];
    // "number name:【value】" with the brackets in Shift-JIS; the number finds a variable that has
    // no name in the list.
    std::snprintf(line, sizeof line, "%03d %s:\x81\x79%d\x81\x7a", v, name ? name : "", static_cast<int>(value));
    printer.PrintLine(381, y, line, 16, 0, 0, 0, 0, -1, -1);
    int r = 0, g = 128, b = 255;
    if (stored == 0) r = g = b = 79;
    else if (stored == 1) r = g = b = 255;
    else if (stored == 2) r = 255, g = 128, b = 0;
    printer.PrintLine(380, y - 1, line, 16, r, g, b, 0, -1, -1);
    if (i == m_row) printer.PrintLine(365, y, "\x81\x9c", 16, r, g, b, 0, -1, -1);
  }
}
