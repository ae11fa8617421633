/*
 * Keeps the back log's lines in fixed cells that are reused in a ring. m_next is the cell the next
 * line takes, m_count how many lines are held (up to kMaxCount) and m_top the first cell shown.
 * Each cell holds text, a packed colour and an optional voice name. Scrolling moves m_top one step
 * at a time while CanMoveUp or CanMoveDown allows.
 */
#include "screens/CBackLogStore.h"

#include <algorithm>
#include <cstring>

namespace {
std::uint32_t Pack(int red, int green, int blue) {
  auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  // Each channel is clamped to 0..255 and packed as 0xRRGGBB; 300, 128, -5 gives 0xFF8000.
  return c(red) << 16 | c(green) << 8 | c(blue);
}

// Copies at most `room` bytes of the text and fills the rest of the cell with zeros.
template <int N>
void CopyCut(char (&cell)[N], const char* text, int room) {
  std::memset(cell, 0, N);
  if (text) std::memcpy(cell, text, strnlen(text, static_cast<std::size_t>(room)));
}
}  // namespace

CBackLogStore::CBackLogStore(int pageLines) { SetPageLines(pageLines); }

void CBackLogStore::SetPageLines(int lines) { m_pageLines = std::clamp(lines, 1, kMaxPageLines); }

void CBackLogStore::Clear() {
  m_count = m_next = m_top = 0;
  std::memset(m_voice, 0, sizeof m_voice);
}

void CBackLogStore::AddLine(const char* text, int red, int green, int blue) {
  CopyCut(m_text[m_next], text, kMaxText);
  m_colour[m_next] = Pack(red, green, blue);
  // Clears the voice names of the cells 4 to 3 + m_pageLines after the new line's cell.
  for (int k = 4; k < 4 + m_pageLines; ++k) m_voice[Wrap(m_next + k)][0] = '\0';
  m_next = Wrap(m_next + 1);
  if (m_count < kMaxCount) ++m_count;
}

void CBackLogStore::SetVoice(const char* name) {
  if (!name) {
    m_voice[m_next][0] = '\0';
    return;
  }
  CopyCut(m_voice[m_next], name, kMaxVoice);
  for (int k = 1; k < m_pageLines; ++k) m_voice[Wrap(m_next + k)][0] = '\0';
}

void CBackLogStore::RecolourLine(int back, int red, int green, int blue) {
  // back 1 is the newest line, in the cell just before m_next.
  if (back < 1 || back > m_count) return;
  m_colour[Wrap(m_next - back)] = Pack(red, green, blue);
}

bool CBackLogStore::CanMoveUp() const { return m_count > m_pageLines && Wrap(m_top + m_count) != m_next; }

bool CBackLogStore::CanMoveDown() const { return m_count > m_pageLines && Wrap(m_top + m_pageLines) != m_next; }

bool CBackLogStore::ScrollUp(int lines) {
  bool moved = false;
  for (int i = 0; i < lines && CanMoveUp(); ++i) {
    m_top = Wrap(m_top - 1);
    moved = true;
  }
  return moved;
}

bool CBackLogStore::ScrollDown(int lines) {
  bool moved = false;
  for (int i = 0; i < lines && CanMoveDown(); ++i) {
    m_top = Wrap(m_top + 1);
    moved = true;
  }
  return moved;
}

// An empty store keeps m_top at 0.
void CBackLogStore::ShowLastPage() { m_top = m_count > 0 ? Wrap(m_next - ShownRows()) : 0; }
