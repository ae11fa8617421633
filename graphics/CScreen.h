#pragma once
// Puts the back buffer on the display: converts the changed part into the platform's drawing
// surface and shows it, the whole frame or only the dirty rectangles.
#include <cstdint>

#include "platform/WinDefs.h"

class CScreen {
 public:
  CScreen() = default;
  ~CScreen() { Destroy(); }
  CScreen(const CScreen&) = delete;
  CScreen& operator=(const CScreen&) = delete;

  bool Create(HWND window, HINSTANCE instance, int width, int height, int depth, bool fullScreen);
  void Destroy();
  int Lock();
  int Unlock();
  int Present(int x, int y, int w, int h, bool waitForRetrace);
  int RestoreSurfaces(bool activating);
  void ReadWindowPosition() {}
  void SetDisplaySize(int w, int h) { m_displayWidth = w, m_displayHeight = h; }

  // One frame's presentation: convert and show the whole back buffer or its dirty rectangles.
  void PresentBackBuffer(int depth);

  bool IsReady() const { return m_ready; }
  bool IsFullScreen() const { return m_fullScreen; }

 private:
  void Convert(int depth, int x, int y, int w, int h);

  int m_width = 0, m_height = 0, m_depth = 0;
  bool m_fullScreen = false;
  bool m_ready = false;
  bool m_locked = false;
  std::uint8_t* m_lockedPixels = nullptr;
  int m_lockedPitch = 0;
  int m_displayWidth = 0, m_displayHeight = 0;
};
