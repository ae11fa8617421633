#pragma once
// Puts the back buffer on the display: converts the changed part into the platform's drawing
// surface under one lock and shows it, the whole frame or each dirty rectangle, waiting for the
// retrace before the first only.
#include <cstdint>
#include <vector>

#include "graphics/CPixelConverter.h"
#include "platform/WinDefs.h"

class CScreen {
 public:
  CScreen() = default;
  ~CScreen() { Destroy(); }
  CScreen(const CScreen&) = delete;
  CScreen& operator=(const CScreen&) = delete;

  bool Create(HWND window, HINSTANCE instance, int width, int height, int depth, bool fullScreen);
  void Destroy();
  // False when the surface cannot be written now: nothing may be converted into it then.
  [[nodiscard]] bool Lock();
  bool Unlock();  // false when nothing was locked
  // Shows (x, y, w, h) of the drawing surface; true when something was shown.
  bool Present(int x, int y, int w, int h, bool waitForRetrace);
  // On activation brings a lost surface back; true when one was restored (the caller then
  // requests a full redraw).
  [[nodiscard]] bool RestoreSurfaces(bool activating);
  // Windowed: the decoration sizes and the window's outer corner, for placing presentations.
  void ReadWindowPosition();
  // The window's outer corner on the desktop (the platform reports moves through the engine).
  void SetWindowPosition(int left, int top) { m_windowLeft = left, m_windowTop = top; }
  void SetDisplaySize(int w, int h) { m_displayWidth = w, m_displayHeight = h; }

  // One frame's presentation: convert and show the whole back buffer or its dirty rectangles.
  // A dirty rectangle whose pixels equal what was last shown there is left out (the game's
  // pointer is erased and drawn again every frame, unchanged while it rests), so a frame that
  // changed nothing costs no presentation.
  void PresentBackBuffer(int depth);

  bool IsReady() const { return m_ready; }
  bool IsFullScreen() const { return m_fullScreen; }
  bool Use565() const { return !m_is555; }
  bool Is24StandardOrder() const { return m_standard24; }
  bool Is32StandardOrder() const { return m_standard32; }
  int Depth() const { return m_depth; }
  CPixelConverter& Converter() { return m_converter; }

 private:
  int m_width = 0, m_height = 0, m_depth = 0;
  int m_windowLeft = 0, m_windowTop = 0;
  int m_frameWidth = 0, m_frameHeight = 0, m_captionHeight = 0;
  bool m_fullScreen = false;
  HWND m_window = nullptr;
  HINSTANCE m_instance = nullptr;
  bool m_ready = false;
  std::uint8_t* m_lockedPixels = nullptr;
  int m_lockedPitch = 0;
  bool m_locked = false;
  bool m_is555 = false, m_is565 = false;
  bool m_standard24 = true, m_standard32 = true;
  int m_surfaceDepth = 32;
  int m_displayWidth = 0, m_displayHeight = 0;
  CPixelConverter m_converter;
  // What the display shows, as back-buffer pixels; empty until a whole frame has been shown.
  std::vector<std::uint32_t> m_shown;
  struct SArea {
    int x, y, w, h;
  };
  std::vector<SArea> m_changed;
  bool DiffersFromShown(int x, int y, int w, int h) const;
  void RememberShown(int x, int y, int w, int h);
};
