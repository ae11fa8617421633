#include "graphics/CScreen.h"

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

void CScreen::PresentBackBuffer(int depth) {
  if (!CBackBuffer::Exists()) return;
  // The surface's own format decides how many bytes a pixel takes there.
  if (depth != m_surfaceDepth) depth = m_surfaceDepth;
  const bool full = CBackBuffer::IsFullRedraw();
  const int count = CBackBuffer::DirtyCount();
  // An unchanged frame is not shown again: the display still holds it (an exposed or resized
  // window asks for a full redraw).
  if (!full && count == 0) return;
  if (Lock()) {
    m_converter.SetSource(CBackBuffer::Pixels(), CBackBuffer::Width() * 4, CBackBuffer::Width(), CBackBuffer::Height());
    m_converter.SetDestination(m_lockedPixels, m_lockedPitch);
    if (full) {
      m_converter.Convert(depth, 0, 0, CBackBuffer::Width(), CBackBuffer::Height());
    } else {
      for (int i = 0; i < count; ++i) {
        int x, y, w, h;
        CBackBuffer::GetDirtyRect(i, x, y, w, h);
        m_converter.Convert(depth, x, y, w, h);
      }
    }
    Unlock();
  }
  if (full) {
    Present(0, 0, m_width, m_height, true);
  } else {
    for (int i = 0; i < count; ++i) {
      int x, y, w, h;
      CBackBuffer::GetDirtyRect(i, x, y, w, h);
      Present(x, y, w, h, i == 0);
    }
  }
  Platform().FinishPresent();
}
