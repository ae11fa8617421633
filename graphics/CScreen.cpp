#include "graphics/CScreen.h"

#include <algorithm>
#include <cstring>

#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"

bool CScreen::Create(HWND window, HINSTANCE instance, int width, int height, int depth, bool fullScreen) {
  Destroy();
  m_window = window;
  m_instance = instance;
  m_width = width;
  m_height = height;
  m_depth = depth;
  m_fullScreen = fullScreen;
  m_is555 = m_is565 = false;
  m_standard24 = m_standard32 = true;
  m_displayWidth = width;
  m_displayHeight = height;
  // The pixel format comes from the platform's drawing surface. A 16-bit surface is taken as 565:
  // the platform layer has no 555 surfaces.
  m_surfaceDepth = Platform().SurfaceDepth();
  const bool redFirst = Platform().SurfaceRedFirst();
  if (m_surfaceDepth == 16) m_is565 = true;
  if (m_surfaceDepth == 24 && redFirst) m_standard24 = false;
  if (m_surfaceDepth == 32 && redFirst) m_standard32 = false;
  m_converter.SetMmx(Platform().HasMmx());
  m_converter.SetFormat(Use565(), m_standard24, m_standard32);
  m_ready = true;
  ReadWindowPosition();
  return true;
}

void CScreen::Destroy() {
  if (m_locked) Unlock();
  m_ready = false;
  m_shown.clear();
}

bool CScreen::Lock() {
  void* pixels = nullptr;
  int pitch = 0;
  if (!m_ready || !Platform().LockSurface(pixels, pitch)) {
    m_locked = false;
    return false;
  }
  m_lockedPixels = static_cast<std::uint8_t*>(pixels);
  m_lockedPitch = pitch;
  m_locked = true;
  return true;
}

bool CScreen::Unlock() {
  if (!m_locked) return false;
  Platform().UnlockSurface();
  m_locked = false;
  return true;
}

void CScreen::ReadWindowPosition() {
  if (m_fullScreen) return;
  Platform().GetFrameMetrics(m_frameWidth, m_frameHeight, m_captionHeight);
}

bool CScreen::Present(int x, int y, int w, int h, bool waitForRetrace) {
  if (!m_ready || Platform().IsSurfaceLost()) return false;
  // Where the rectangle lands on the display, cut to the display; the source is cut alike.
  long long sx0 = x, sy0 = y, sx1 = static_cast<long long>(x) + w, sy1 = static_cast<long long>(y) + h;
  long long dx = x, dy = y;
  if (!m_fullScreen) {
    dx = static_cast<long long>(m_windowLeft) + m_frameWidth + x;
    dy = static_cast<long long>(m_windowTop) + m_frameHeight + m_captionHeight + y;
  }
  if (dx < 0) sx0 -= dx, dx = 0;
  if (dy < 0) sy0 -= dy, dy = 0;
  const long long dx1 = dx + (sx1 - sx0), dy1 = dy + (sy1 - sy0);
  if (dx1 > m_displayWidth) sx1 -= dx1 - m_displayWidth;
  if (dy1 > m_displayHeight) sy1 -= dy1 - m_displayHeight;
  // The drawing surface itself ends at the screen size.
  if (sx0 < 0) sx0 = 0;
  if (sy0 < 0) sy0 = 0;
  if (sx1 > m_width) sx1 = m_width;
  if (sy1 > m_height) sy1 = m_height;
  if (sx1 <= sx0 || sy1 <= sy0) return false;
  SPresentRect r{static_cast<int>(sx0), static_cast<int>(sy0), static_cast<int>(sx1 - sx0), static_cast<int>(sy1 - sy0)};
  return Platform().PresentRects(&r, 1, waitForRetrace);
}

bool CScreen::RestoreSurfaces(bool activating) {
  if (!activating || !m_ready || !Platform().IsSurfaceLost()) return false;
  return Platform().RestoreSurface();
}

bool CScreen::DiffersFromShown(int x, int y, int w, int h) const {
  const int bw = CBackBuffer::Width(), bh = CBackBuffer::Height();
  if (m_shown.size() != static_cast<std::size_t>(bw) * bh) return true;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, bw), y1 = std::min(y + h, bh);
  if (x1 <= x0 || y1 <= y0) return true;  // as before: the converter decides
  const std::uint32_t* pixels = CBackBuffer::Pixels();
  for (int row = y0; row < y1; ++row) {
    const std::size_t at = static_cast<std::size_t>(row) * bw + x0;
    if (std::memcmp(pixels + at, m_shown.data() + at, static_cast<std::size_t>(x1 - x0) * 4) != 0) return true;
  }
  return false;
}

void CScreen::RememberShown(int x, int y, int w, int h) {
  const int bw = CBackBuffer::Width(), bh = CBackBuffer::Height();
  const std::size_t size = static_cast<std::size_t>(bw) * bh;
  if (m_shown.size() != size) {
    // Only a whole frame starts the copy; until then nothing is left out.
    if (x > 0 || y > 0 || x + w < bw || y + h < bh) return;
    m_shown.assign(size, 0);
  }
  const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, bw), y1 = std::min(y + h, bh);
  if (x1 <= x0 || y1 <= y0) return;
  const std::uint32_t* pixels = CBackBuffer::Pixels();
  for (int row = y0; row < y1; ++row) {
    const std::size_t at = static_cast<std::size_t>(row) * bw + x0;
    std::memcpy(m_shown.data() + at, pixels + at, static_cast<std::size_t>(x1 - x0) * 4);
  }
}

void CScreen::PresentBackBuffer(int depth) {
  if (!CBackBuffer::Exists()) return;
  // The surface's own format decides how many bytes a pixel takes there.
  if (depth != m_surfaceDepth) depth = m_surfaceDepth;
  const bool full = CBackBuffer::IsFullRedraw();
  const int count = CBackBuffer::DirtyCount();
  // An unchanged frame is not shown again: the display still holds it (an exposed or resized
  // window asks for a full redraw).
  if (!full && count == 0) return;
  m_changed.clear();
  if (full) {
    m_changed.push_back({0, 0, CBackBuffer::Width(), CBackBuffer::Height()});
  } else {
    for (int i = 0; i < count; ++i) {
      SArea a{};
      CBackBuffer::GetDirtyRect(i, a.x, a.y, a.w, a.h);
      if (DiffersFromShown(a.x, a.y, a.w, a.h)) m_changed.push_back(a);
    }
    if (m_changed.empty()) return;
  }
  if (Lock()) {
    m_converter.SetSource(CBackBuffer::Pixels(), CBackBuffer::Width() * 4, CBackBuffer::Width(), CBackBuffer::Height());
    m_converter.SetDestination(m_lockedPixels, m_lockedPitch);
    for (const SArea& a : m_changed) {
      m_converter.Convert(depth, a.x, a.y, a.w, a.h);
      RememberShown(a.x, a.y, a.w, a.h);
    }
    Unlock();
  } else {
    m_shown.clear();
  }
  bool shown = true;
  if (full) {
    shown = Present(0, 0, m_width, m_height, true);
  } else {
    for (std::size_t i = 0; i < m_changed.size(); ++i) {
      const SArea& a = m_changed[i];
      shown = Present(a.x, a.y, a.w, a.h, i == 0) && shown;
    }
  }
  // What did not reach the display is not known to be there.
  if (!shown) m_shown.clear();
  Platform().FinishPresent();
}
