#include "graphics/CBackBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

std::uint32_t* CBackBuffer::s_pixels = nullptr;
int CBackBuffer::s_width = 0;
int CBackBuffer::s_height = 0;

namespace {
struct SDirty {
  int x[CBackBuffer::kMaxDirty], y[CBackBuffer::kMaxDirty], w[CBackBuffer::kMaxDirty], h[CBackBuffer::kMaxDirty];
  int count = 0;
  long long area = 0;
  bool full = true;
  bool fullRequested = true;
};
SDirty g_dirty;

inline std::uint32_t Rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r & 0xFF) << 16) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
         static_cast<std::uint32_t>(b & 0xFF);
}
}  // namespace

bool CBackBuffer::Create(int width, int height) {
  Destroy();
  if (width <= 0 || height <= 0) return false;
  // Two spare rows absorb vector reads past the last row; 64-byte alignment for vector loads.
  std::size_t bytes = static_cast<std::size_t>(height + 2) * width * 4;
  bytes = (bytes + 63) / 64 * 64;
  s_pixels = static_cast<std::uint32_t*>(std::aligned_alloc(64, bytes));
  if (!s_pixels) return false;
  std::memset(s_pixels, 0, bytes);
  s_width = width;
  s_height = height;
  ResetDirtyState();
  return true;
}

void CBackBuffer::Destroy() {
  std::free(s_pixels);
  s_pixels = nullptr;
  s_width = s_height = 0;
}

void CBackBuffer::ResetDirtyState() {
  g_dirty.count = 0;
  g_dirty.area = 0;
  g_dirty.full = true;
  g_dirty.fullRequested = true;
}

void CBackBuffer::BeginFrameDirty() {
  g_dirty.count = 0;
  g_dirty.area = 0;
  g_dirty.full = g_dirty.fullRequested;
  g_dirty.fullRequested = false;
}

void CBackBuffer::AddDirtyRect(int x, int y, int w, int h) {
  if (g_dirty.count >= kMaxDirty) {
    g_dirty.full = true;
    return;
  }
  // Overflow-safe comparisons: callers may pass any values.
  const long long lx = x, ly = y, lw = w, lh = h;
  if (lx + lw <= 0 || ly + lh <= 0 || x >= s_width || y >= s_height) return;
  long long cx = lx, cy = ly, cw = lw, ch = lh;
  if (cx < 0) cw += cx, cx = 0;
  if (cy < 0) ch += cy, cy = 0;
  if (cx + cw > s_width) cw = s_width - cx;
  if (cy + ch > s_height) ch = s_height - cy;
  if (cw <= 0 || ch <= 0) return;
  for (int i = 0; i < g_dirty.count; ++i) {
    if (g_dirty.x[i] <= cx && g_dirty.y[i] <= cy && cx + cw <= g_dirty.x[i] + g_dirty.w[i] &&
        cy + ch <= g_dirty.y[i] + g_dirty.h[i])
      return;
  }
  int n = g_dirty.count++;
  g_dirty.x[n] = static_cast<int>(cx);
  g_dirty.y[n] = static_cast<int>(cy);
  g_dirty.w[n] = static_cast<int>(cw);
  g_dirty.h[n] = static_cast<int>(ch);
  g_dirty.area += cw * ch;
  if (g_dirty.area >= static_cast<long long>(s_width) * s_height) g_dirty.full = true;
}

void CBackBuffer::RequestFullRedraw() {
  g_dirty.full = true;
  g_dirty.fullRequested = true;
}

void CBackBuffer::SetFullRedraw(bool flag) { g_dirty.full = flag; }
bool CBackBuffer::IsFullRedraw() { return g_dirty.full; }
int CBackBuffer::DirtyCount() { return g_dirty.count; }

int CBackBuffer::GetDirtyRect(int i, int& x, int& y, int& w, int& h) {
  if (i < 0 || i >= g_dirty.count) {
    x = 0, y = 0, w = 8, h = 8;
    return 0;
  }
  x = g_dirty.x[i], y = g_dirty.y[i], w = g_dirty.w[i], h = g_dirty.h[i];
  return 1;
}

void CBackBuffer::ClearScreen(int red, int green, int blue) {
  if (!s_pixels) return;
  std::fill_n(s_pixels, static_cast<std::size_t>(s_width) * s_height, Rgb(red, green, blue));
}

void CBackBuffer::FillScreenRect(int x, int y, int w, int h, int red, int green, int blue) {
  if (!s_pixels) return;
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  long long x1 = std::min<long long>(static_cast<long long>(x) + w, s_width);
  long long y1 = std::min<long long>(static_cast<long long>(y) + h, s_height);
  if (x1 <= x0 || y1 <= y0) return;
  const std::uint32_t col = Rgb(red, green, blue);
  for (long long row = y0; row < y1; ++row)
    std::fill(s_pixels + row * s_width + x0, s_pixels + row * s_width + x1, col);
}
