#include "engine/COnScreenNotes.h"

#include <algorithm>
#include <cstring>

#include "graphics/CBackBuffer.h"
#include "graphics/CFont.h"
#include "platform/CTextCodec.h"
#include "screens/CTextLayout.h"
#include "screens/CTextPrinter.h"

namespace {
// 60 % black over the picture.
constexpr int kBoxShade = 60;

SRect Union(const SRect& a, const SRect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return SRect{x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const SRect& a, int x, int y, int w, int h) {
  return x < a.x + a.w && a.x < x + w && y < a.y + a.h && a.y < y + h;
}
}  // namespace

void COnScreenNotes::Show(std::string utf8Text) {
  // '#' starts the printer's control codes; a note shows it as it is.
  std::string text;
  for (char c : utf8Text) {
    if (c == '#')
      text += "\xEF\xBC\x83";  // full-width number sign
    else if (c == '\n' || c == '\r' || c == '\t')
      text += ' ';
    else
      text += c;
  }
  m_erase = Union(m_erase, m_rect);
  m_text = std::move(utf8Text);
  m_shown = SjisFromUtf8(text);
  m_remainingMs = kShowMs;
  m_changed = true;
  Layout();
}

void COnScreenNotes::Layout() {
  // Plain ASCII is set closer than the font's full-width cells; other text keeps them.
  const bool ascii = std::all_of(m_text.begin(), m_text.end(), [](char c) { return (c & 0x80) == 0; });
  m_spacing = ascii ? -6 : 0;
  const int advance = kTextSize + m_spacing;
  // Lines of as many characters as the font's canvas holds (a Shift-JIS double-byte character
  // is one cell), less one for the last glyph's overhang.
  const int perLine = std::min(kCellsPerLine, CFont::kCanvasWidth / advance - 1);
  m_lines.clear();
  std::string line;
  int cells = 0;
  for (std::size_t i = 0; i < m_shown.size(); ++i) {
    const auto c = static_cast<unsigned char>(m_shown[i]);
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (cells == perLine) {
      m_lines.push_back(line);
      line.clear();
      cells = 0;
    }
    line += static_cast<char>(c);
    if (lead && i + 1 < m_shown.size()) line += m_shown[++i];
    ++cells;
  }
  if (!line.empty() || m_lines.empty()) m_lines.push_back(line);
  // One blank cell more on each line: a full-width glyph reaches past a narrowed advance, and
  // the font cuts the line at its last advance.
  for (std::string& text : m_lines) text += ' ';

  int widest = 0;
  for (const std::string& text : m_lines) {
    CTextLayout::Layout(text.c_str(), 255, 255, 255, CTextLayout::SNames{},
                        [&](const STextLine& laid) { widest = std::max(widest, laid.count); });
  }
  const int lineStep = kTextSize + 4;
  const int w = std::min(widest * advance + 2 * kPadding, kScreenWidth - 2 * kMargin);
  const int h = std::min(static_cast<int>(m_lines.size()) * lineStep - 4 + 2 * kPadding, kScreenHeight - 2 * kMargin);
  m_rect = SRect{kMargin, kMargin, std::max(w, 2 * kPadding), h};
}

void COnScreenNotes::Advance(int elapsedMs) {
  if (m_remainingMs <= 0) return;
  m_remainingMs -= std::max(elapsedMs, 0);
  if (m_remainingMs > 0) return;
  m_remainingMs = 0;
  m_erase = Union(m_erase, m_rect);
  m_rect = SRect{};
  m_text.clear();
  m_shown.clear();
  m_lines.clear();
  m_changed = false;
}

void COnScreenNotes::DrawOver(bool force) {
  if (!CBackBuffer::Exists()) return;
  if (m_erase.w > 0 && !force) {
    CBackBuffer::AddDirtyRect(m_erase.x, m_erase.y, m_erase.w, m_erase.h);
    m_erase = SRect{};
  }
  if (!IsVisible() || m_rect.w <= 0) return;
  // Nothing of the note changes on the display when it is the same and nothing under it was
  // drawn: an idle frame stays idle.
  bool needed = force || m_changed || CBackBuffer::IsFullRedraw();
  for (int i = 0; !needed && i < CBackBuffer::DirtyCount(); ++i) {
    int x, y, w, h;
    CBackBuffer::GetDirtyRect(i, x, y, w, h);
    needed = Overlaps(m_rect, x, y, w, h);
  }
  if (!needed) return;
  if (!force) {
    CBackBuffer::AddDirtyRect(m_rect.x, m_rect.y, m_rect.w, m_rect.h);
    m_changed = false;
  }

  // Keep what the box covers.
  const int stride = CBackBuffer::Width();
  const SRect r = m_rect;
  m_under.resize(static_cast<std::size_t>(r.w) * r.h);
  for (int row = 0; row < r.h; ++row)
    std::memcpy(m_under.data() + static_cast<std::size_t>(row) * r.w,
                CBackBuffer::Pixels() + static_cast<std::size_t>(r.y + row) * stride + r.x,
                static_cast<std::size_t>(r.w) * 4);
  m_covered = r;

  CBackBuffer::TintScreenRect(r.x, r.y, r.w, r.h, 0, 0, 0, kBoxShade);
  if (m_printer)
    for (std::size_t i = 0; i < m_lines.size(); ++i)
      m_printer->PrintLine(r.x + kPadding, r.y + kPadding + static_cast<int>(i) * (kTextSize + 4), m_lines[i].c_str(),
                           kTextSize, 255, 255, 255, m_spacing, -1, 0x000000);
}

void COnScreenNotes::Restore() {
  if (m_covered.w <= 0 || !CBackBuffer::Exists()) return;
  const int stride = CBackBuffer::Width();
  const SRect r = m_covered;
  for (int row = 0; row < r.h; ++row)
    std::memcpy(CBackBuffer::Pixels() + static_cast<std::size_t>(r.y + row) * stride + r.x,
                m_under.data() + static_cast<std::size_t>(row) * r.w, static_cast<std::size_t>(r.w) * 4);
  m_covered = SRect{};
}
