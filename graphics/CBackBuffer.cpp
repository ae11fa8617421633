/*
 * Holds the program's single pixel buffer and the list of rectangles changed in the current frame.
 * Create allocates the buffer; every drawing function clips to it and passes whole rows to the
 * active pixel kernels. None of the drawing functions records dirty rectangles; callers add them
 * with AddDirtyRect. At the start of a frame, BeginFrameDirty empties the list and turns a pending
 * full-redraw request into this frame's full flag. The full flag is also set when the list fills
 * or the summed area reaches the screen's.
 */
#include "graphics/CBackBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/CPixelKernels.h"
#include "platform/Geometry.h"

// The buffer stays null until Create; every drawing function checks for this and does nothing.
std::uint32_t* CBackBuffer::s_pixels = nullptr;
int CBackBuffer::s_width = 0;
int CBackBuffer::s_height = 0;

namespace {
struct SDirty {
  SRect rects[CBackBuffer::kMaxDirty];
  int count = 0;
  long long area = 0;
  // Both flags start true, so the first frame is presented whole.
  bool full = true;
  // A request that outlives the current frame: BeginFrameDirty moves it into full for the next
  // frame.
  bool fullRequested = true;
};
SDirty g_dirty;

// Only the low 8 bits of each channel are kept, so Rgb(256, 0, 0) is black and Rgb(255, 0, 0) is
// 0x00FF0000.
inline std::uint32_t Rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r & 0xFF) << 16) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
         static_cast<std::uint32_t>(b & 0xFF);
}
}  // namespace

bool CBackBuffer::Create(int width, int height) {
  // Any earlier buffer is freed first, so Create can be called again to resize.
  Destroy();
  if (width <= 0 || height <= 0) return false;
  // Two spare rows absorb vector reads past the last row; 64-byte alignment for vector loads.
  std::size_t bytes = static_cast<std::size_t>(height + 2) * width * 4;
  // aligned_alloc takes a size that is a multiple of the alignment, hence the rounding up.
  bytes = (bytes + 63) / 64 * 64;
  s_pixels = static_cast<std::uint32_t*>(std::aligned_alloc(64, bytes));
  if (!s_pixels) return false;
  std::memset(s_pixels, 0, bytes);
  s_width = width;
  s_height = height;
  // A new buffer starts with a full redraw pending.
  ResetDirtyState();
  return true;
}

void CBackBuffer::Destroy() {
  // free on null does nothing, so Destroy is harmless before Create or when called twice.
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
  // Once 255 rectangles are listed, further ones just force a full redraw.
  if (g_dirty.count >= kMaxDirty) {
    g_dirty.full = true;
    return;
  }
  // Overflow-safe comparisons: callers may pass any values.
  const long long lx = x, ly = y, lw = w, lh = h;
  if (lx + lw <= 0 || ly + lh <= 0 || x >= s_width || y >= s_height) return;
  long long cx = lx, cy = ly, cw = lw, ch = lh;
  // Clipping example: x = -10, w = 30 becomes x = 0, w = 20.
  if (cx < 0) cw += cx, cx = 0;
  if (cy < 0) ch += cy, cy = 0;
  if (cx + cw > s_width) cw = s_width - cx;
  if (cy + ch > s_height) ch = s_height - cy;
  if (cw <= 0 || ch <= 0) return;
  // A rectangle wholly inside one already listed is dropped; rectangles that merely overlap are
  // both kept.
  for (int i = 0; i < g_dirty.count; ++i) {
    const SRect& r = g_dirty.rects[i];
    if (r.x <= cx && r.y <= cy && cx + cw <= r.x + r.w && cy + ch <= r.y + r.h) return;
  }
  g_dirty.rects[g_dirty.count++] =
      SRect{static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cw), static_cast<int>(ch)};
  g_dirty.area += cw * ch;
  // Overlaps are counted twice in area, so full can be set before every pixel is covered.
  if (g_dirty.area >= static_cast<long long>(s_width) * s_height) g_dirty.full = true;
}

void CBackBuffer::RequestFullRedraw() {
  g_dirty.full = true;
  g_dirty.fullRequested = true;
}

void CBackBuffer::SetFullRedraw(bool flag) { g_dirty.full = flag; }
bool CBackBuffer::IsFullRedraw() { return g_dirty.full; }
int CBackBuffer::DirtyCount() { return g_dirty.count; }

bool CBackBuffer::GetDirtyRect(int i, int& x, int& y, int& w, int& h) {
  if (i < 0 || i >= g_dirty.count) {
    x = 0, y = 0, w = 8, h = 8;
    return false;
  }
  const SRect& r = g_dirty.rects[i];
  x = r.x, y = r.y, w = r.w, h = r.h;
  return true;
}

// On success the rectangle is cut to the screen: x = 790, w = 20 on an 800-wide buffer becomes w =
// 10. It returns false with no buffer or nothing left.
bool CBackBuffer::ClipRect(int& x, int& y, int& w, int& h) {
  if (!s_pixels) return false;
  const long long x0 = std::max(x, 0), y0 = std::max(y, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(x) + w, s_width);
  const long long y1 = std::min<long long>(static_cast<long long>(y) + h, s_height);
  if (x1 <= x0 || y1 <= y0) return false;
  x = static_cast<int>(x0), y = static_cast<int>(y0), w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
  return true;
}

void CBackBuffer::ClearScreen(int red, int green, int blue) {
  if (!s_pixels) return;
  // Only the visible rows are filled; the two spare rows are left as they are.
  CPixelKernels::Active().fill(s_pixels, s_width * s_height, Rgb(red, green, blue));
}

void CBackBuffer::FillScreenRect(int x, int y, int w, int h, int red, int green, int blue) {
  if (!ClipRect(x, y, w, h)) return;
  const SPixelKernels& k = CPixelKernels::Active();
  const std::uint32_t col = Rgb(red, green, blue);
  for (int row = y; row < y + h; ++row) k.fill(s_pixels + static_cast<std::size_t>(row) * s_width + x, w, col);
}

void CBackBuffer::TintScreenRect(int x, int y, int w, int h, int red, int green, int blue, int level) {
  if (!ClipRect(x, y, w, h)) return;
  // Level 50 gives t = 128.
  const int t = std::clamp(level, 0, 100) * 256 / 100;
  const SPixelKernels& k = CPixelKernels::Active();
  const std::uint32_t col = Rgb(red, green, blue);
  for (int row = y; row < y + h; ++row) k.tint(s_pixels + static_cast<std::size_t>(row) * s_width + x, w, col, t);
}

void CBackBuffer::MixScreenRect(int x, int y, int w, int h, int red, int green, int blue, int level) {
  if (!ClipRect(x, y, w, h)) return;
  // The weights are unsigned 16-bit factors: held to 0..65535 for any level.
  auto weight = [](long long l) {
    // Positive values round down and negative ones away from zero before the clamp. Level 50 gives
    // 16384 for both weights; level 150 gives k1 = 0 and k2 = 49152.
    const long long v = l * 32768;
    return static_cast<int>(std::clamp<long long>(v >= 0 ? v / 100 : -((-v + 99) / 100), 0, 65535));
  };
  const int k1 = weight(100LL - level), k2 = weight(level);
  const SPixelKernels& k = CPixelKernels::Active();
  const std::uint32_t col = Rgb(red, green, blue);
  for (int row = y; row < y + h; ++row) k.mix(s_pixels + static_cast<std::size_t>(row) * s_width + x, w, col, k1, k2);
}

void CBackBuffer::AdjustScreen(int keep, int add, int red, int green, int blue) {
  if (!s_pixels) return;
  // 100 percent maps to 32767.
  const int ka = std::clamp(keep, 0, 100) * 32767 / 100, kb = std::clamp(add, 0, 100) * 32767 / 100;
  CPixelKernels::Active().adjust(s_pixels, s_width * s_height, Rgb(red, green, blue), ka, kb);
}

void CBackBuffer::ContrastScreen(int k) {
  if (!s_pixels) return;
  CPixelKernels::Active().contrast(s_pixels, s_width * s_height, k);
}

// x and w are not used: whole screen rows are toned.
void CBackBuffer::GradientRows(int, int y, int, int rows, int red0, int green0, int blue0, int red1, int green1, int blue1) {
  if (!s_pixels || rows <= 0) return;
  const SPixelKernels& k = CPixelKernels::Active();
  // With one row the span is 1, so only i = 0 is used and the start colour is applied.
  const long long span = rows > 1 ? rows - 1 : 1;
  auto lerp = [&](long long a, long long b, long long i) {
    return static_cast<int>(std::clamp<long long>(a + (b - a) * i / span, -256, 256));
  };
  // Rows above the screen are skipped by starting i later: y = -5 gives first = 5.
  const long long first = std::max(0LL, -static_cast<long long>(y));
  const long long last = std::min<long long>(rows - 1, static_cast<long long>(s_height) - 1 - y);
  for (long long i = first; i <= last; ++i)
    k.tone(s_pixels + static_cast<std::size_t>(y + i) * s_width, s_width, lerp(red0, red1, i), lerp(green0, green1, i),
           lerp(blue0, blue1, i));
}

void CBackBuffer::FillSpans(int x0, int y0, int w0, int x1, int y1, int w1, int red, int green, int blue) {
  if (!s_pixels) return;
  const long long n = static_cast<long long>(y1) - y0 + 1;
  if (n <= 0) return;  // no rows (and no division by zero)
  const SPixelKernels& k = CPixelKernels::Active();
  const std::uint32_t col = Rgb(red, green, blue);
  const long long leftStep = static_cast<long long>(x1) - x0;
  const long long rightStep = (static_cast<long long>(x1) + w1) - (static_cast<long long>(x0) + w0);
  const long long kFirst = std::max(0LL, -static_cast<long long>(y0));
  const long long kLast = std::min(n - 1, static_cast<long long>(s_height) - 1 - y0);
  for (long long i = kFirst; i <= kLast; ++i) {
    // Each edge moves from its start by its full step scaled by i / n, using integer division, and
    // is then clipped to the screen.
    const long long left = std::max(0LL, x0 + leftStep * i / n);
    const long long right = std::min<long long>(s_width - 1, static_cast<long long>(x0) + w0 - 1 + rightStep * i / n);
    if (left <= right)
      k.fill(s_pixels + static_cast<std::size_t>(y0 + i) * s_width + left, static_cast<int>(right - left + 1), col);
  }
}

// Rows at or beyond ry give 0 because the radicand is held at 0. For rx = ry = 10 and dy = 6:
// sqrt(1 - 0.36) = 0.8, so the half-width is 8.
int CBackBuffer::EllipseHalfWidth(int rx, int ry, int dy) {
  const double q = static_cast<double>(dy) / ry;
  const double radicand = 1.0 - q * q;
  return static_cast<int>(rx * std::sqrt(radicand < 0 ? 0.0 : radicand) + 0.5);
}

// Only clips horizontally; callers keep y on the screen.
void CBackBuffer::ToneSpan(int y, long long left, long long right, int red, int green, int blue) {
  left = std::max(left, 0LL);
  right = std::min<long long>(right, s_width - 1);
  if (left <= right)
    CPixelKernels::Active().tone(s_pixels + static_cast<std::size_t>(y) * s_width + left, static_cast<int>(right - left + 1),
                                 red, green, blue);
}

void CBackBuffer::ToneEllipse(int cx, int cy, int rx, int ry, int red, int green, int blue) {
  // The second ellipse's radii are passed as 1 only to pass the guard in ToneRows; it is not used
  // when ring is false.
  ToneRows(false, cx, cy, rx, ry, 0, 0, 1, 1, red, green, blue);
}

void CBackBuffer::ToneRing(int cx, int cy, int rx, int ry, int cx2, int cy2, int rx2, int ry2, int red, int green,
                           int blue) {
  ToneRows(true, cx, cy, rx, ry, cx2, cy2, rx2, ry2, red, green, blue);
}

void CBackBuffer::ToneRows(bool ring, int cx, int cy, int rx, int ry, int cx2, int cy2, int rx2, int ry2, int red,
                           int green, int blue) {
  if (!s_pixels || rx < 1 || ry < 1 || rx2 < 1 || ry2 < 1) return;
  const long long top = std::max(static_cast<long long>(cy) - ry, 0LL);
  const long long bottom = std::min(static_cast<long long>(cy) + ry, static_cast<long long>(s_height) - 1);
  for (long long y = top; y <= bottom; ++y) {
    const long long hw = EllipseHalfWidth(rx, ry, static_cast<int>(y - cy));
    const long long left = static_cast<long long>(cx) - hw, right = static_cast<long long>(cx) + hw;
    const long long dy2 = y - cy2;
    // Only rows within the inner ellipse's vertical range are split; other rows of the outer
    // ellipse are toned across their full width.
    if (ring && dy2 >= -static_cast<long long>(ry2) && dy2 <= ry2) {
      const long long hw2 = EllipseHalfWidth(rx2, ry2, static_cast<int>(dy2));
      // The inner row's span, from cx2 - hw2 to cx2 + hw2, is left out; the two parts end one
      // pixel either side of it.
      ToneSpan(static_cast<int>(y), left, std::min(right, cx2 - hw2 - 1), red, green, blue);
      ToneSpan(static_cast<int>(y), std::max(left, cx2 + hw2 + 1), right, red, green, blue);
    } else {
      ToneSpan(static_cast<int>(y), left, right, red, green, blue);
    }
  }
}
