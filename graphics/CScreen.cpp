#include "graphics/CScreen.h"

#include <cstring>

#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"

bool CScreen::Create(HWND, HINSTANCE, int width, int height, int depth, bool fullScreen) {
  m_width = width;
  m_height = height;
  m_depth = depth;
  m_fullScreen = fullScreen;
  m_displayWidth = width;
  m_displayHeight = height;
  m_ready = true;
  return true;
}

void CScreen::Destroy() {
  if (m_locked) Unlock();
  m_ready = false;
}

int CScreen::Lock() {
  void* pixels = nullptr;
  int pitch = 0;
  if (!m_ready || !Platform().LockSurface(pixels, pitch)) {
    m_locked = false;
    return 0;
  }
  m_lockedPixels = static_cast<std::uint8_t*>(pixels);
  m_lockedPitch = pitch;
  m_locked = true;
  return 1;
}

int CScreen::Unlock() {
  if (!m_locked) return 0;
  Platform().UnlockSurface();
  m_locked = false;
  return 1;
}

int CScreen::Present(int x, int y, int w, int h, bool waitForRetrace) {
  if (!m_ready || Platform().IsSurfaceLost()) return 0;
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (x + w > m_width) w = m_width - x;
  if (y + h > m_height) h = m_height - y;
  if (w <= 0 || h <= 0) return 0;
  SPresentRect r{x, y, w, h};
  return Platform().PresentRects(&r, 1, waitForRetrace) ? 1 : 0;
}

int CScreen::RestoreSurfaces(bool activating) {
  if (!activating || !Platform().IsSurfaceLost()) return 0;
  return Platform().RestoreSurface() ? 1 : 0;
}

void CScreen::Convert(int, int x, int y, int w, int h) {
  const std::uint32_t* src = CBackBuffer::Pixels();
  if (!src || !m_lockedPixels) return;
  for (int row = y; row < y + h; ++row)
    std::memcpy(m_lockedPixels + static_cast<std::size_t>(row) * m_lockedPitch + static_cast<std::size_t>(x) * 4,
                src + static_cast<std::size_t>(row) * CBackBuffer::Width() + x, static_cast<std::size_t>(w) * 4);
}

void CScreen::PresentBackBuffer(int depth) {
  if (!CBackBuffer::Exists()) return;
  const bool full = CBackBuffer::IsFullRedraw();
  if (Lock()) {
    if (full) {
      Convert(depth, 0, 0, m_width, m_height);
    } else {
      for (int i = 0; i < CBackBuffer::DirtyCount(); ++i) {
        int x, y, w, h;
        CBackBuffer::GetDirtyRect(i, x, y, w, h);
        Convert(depth, x, y, w, h);
      }
    }
    Unlock();
  }
  if (full) {
    Present(0, 0, m_width, m_height, true);
  } else {
    for (int i = 0; i < CBackBuffer::DirtyCount(); ++i) {
      int x, y, w, h;
      CBackBuffer::GetDirtyRect(i, x, y, w, h);
      Present(x, y, w, h, i == 0);
    }
  }
}
