#pragma once
// The real platform on SDL2: one resizable window whose client area shows the 800x600 game with
// its aspect kept (letterboxed, optionally in whole multiples), desktop full screen, native input
// turned into window messages, dialogs, and a virtual clock when running headless.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CPlatform.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

struct SSdlOptions {
  bool headless = false;  // dummy drivers, no dialogs, virtual clock and local time
  int scale = 0;          // window scale; with a scale, full screen uses whole multiples only
  bool verbose = false;   // diagnostic lines on stderr
};

class CSdlPlatform : public CPlatform {
 public:
  explicit CSdlPlatform(const SSdlOptions& options);
  ~CSdlPlatform() override;

  // False with a message when SDL cannot start.
  bool Init(std::string& error);

  std::uint32_t GetTime() override;
  void Sleep(std::uint32_t ms) override;
  SLocalTime GetLocalTime() override;
  void DebugOutput(const char* text) override;
  int MessageBox(const char* text, const char* caption, unsigned type) override;
  bool GetDesktopInfo(int& width, int& height, int& bitsPerPixel) override;
  HWND CreateMainWindow(const char* title, int x, int y, int clientWidth, int clientHeight, bool fullScreen,
                        WindowProcFn proc) override;
  void DestroyMainWindow() override;
  void ShowMainWindow(bool show) override;
  void SetFullScreen(bool fullScreen) override;
  bool IsMaximized() override;
  void MoveMainWindow(int outerX, int outerY) override;
  void GetFrameMetrics(int& frameWidth, int& frameHeight, int& captionHeight) override;
  bool GetCursorPos(int& x, int& y) override;
  void SetSystemCursorVisible(bool visible) override;
  bool LockSurface(void*& pixels, int& pitchBytes) override;
  void UnlockSurface() override;
  bool PresentRects(const SPresentRect* rects, int count, bool waitRetrace) override;

 protected:
  void PumpEvents() override;

 private:
  void Translate(const SDL_Event& event);
  void UpdateLayout();
  LPARAM PointerLParam(int windowX, int windowY);
  WPARAM ButtonBits() const;

  SSdlOptions m_options;
  bool m_initialised = false;
  SDL_Window* m_window = nullptr;
  SDL_Surface* m_staging = nullptr;  // the 800x600 drawing surface when the window is not 1:1
  bool m_direct = false;             // the window surface itself is the drawing surface
  bool m_locked = false;
  int m_gameWidth = 800, m_gameHeight = 600;
  // Where the game picture sits inside the window (window pixels).
  int m_viewX = 0, m_viewY = 0, m_viewW = 800, m_viewH = 600;
  bool m_layoutDirty = true;
  bool m_fullScreen = false;
  std::uint32_t m_virtualTime = 0;
  int m_pointerX = -1, m_pointerY = -1;  // last pointer position in game pixels
  WPARAM m_buttons = 0;
};
