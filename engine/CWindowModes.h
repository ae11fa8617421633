#pragma once
// The game's window: the screen it presents through, switching between a window and full screen,
// and the window's remembered position. After a switch the wheel rests for two frames.
#include <memory>

#include "platform/WinDefs.h"
#include "screens/CWindowControl.h"

class CInput;
class CScreen;
class CSettings;

class CWindowModes : public CWindowControl {
 public:
  CWindowModes(HWND window, HINSTANCE instance, int width, int height, int depth, CSettings& settings, CInput& input);
  ~CWindowModes() override;

  // --- CWindowControl ---
  void SwitchToWindow() override;
  void SwitchToFullScreen() override;
  void RequestQuit() override;

  void ToggleFullScreen();
  [[nodiscard]] bool IsFullScreen() const { return m_fullScreen; }
  void SetDesktopSize(int width, int height);
  // Shows the back buffer (or its dirty rectangles) in the window.
  void Present();

  // The window moved: its client corner is at (x, y) on the desktop.
  void OnMove(LPARAM clientCorner);
  void OnActivate(bool active);
  // Presentation needs no check here: SDL has a display or a dummy driver.
  [[nodiscard]] bool IsDisplayReady() const { return true; }
  void GetWindowPos(int& x, int& y) const { x = m_windowX, y = m_windowY; }

 private:
  void Switch(bool fullScreen);

  HWND m_window;
  HINSTANCE m_instance;
  int m_width, m_height, m_depth;
  CSettings& m_settings;
  CInput& m_input;
  std::unique_ptr<CScreen> m_screen;
  bool m_fullScreen = false;
  int m_windowX = 0, m_windowY = 0;
  int m_desktopWidth = 0, m_desktopHeight = 0;
};
