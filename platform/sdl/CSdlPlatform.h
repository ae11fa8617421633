#pragma once
// The real platform on SDL2: one resizable window whose client area shows the 800x600 game with
// its aspect kept (letterboxed, optionally in whole multiples), desktop full screen, native input
// turned into window messages, dialogs, and a virtual clock when running headless.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CPadTranslator.h"
#include "platform/CPlatform.h"
#include "platform/Geometry.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_GameController;
union SDL_Event;

struct SSdlOptions {
  bool headless = false;  // dummy drivers, no dialogs, virtual clock and local time
  int scale = 0;          // window scale; with a scale, full screen uses whole multiples only
  bool verbose = false;   // diagnostic lines on stderr
  // Present through a streaming texture of SDL's software renderer instead of the window
  // surface. Slower (docs/performance.md); kept so that the two paths can be measured side by side.
  bool streamingTexture = false;
};

class CSdlPlatform : public CPlatform {
 public:
  explicit CSdlPlatform(const SSdlOptions& options);
  ~CSdlPlatform() override;

  // False with a message when SDL cannot start.
  bool Init(std::string& error);

  std::uint32_t GetTime() override;
  void Sleep(std::uint32_t ms) override;
  void WaitForEvents(std::uint32_t ms) override;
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
  bool GetWindowedSize(int& width, int& height) override;
  void SetWindowedSize(int width, int height) override;
  void GetFrameMetrics(int& frameWidth, int& frameHeight, int& captionHeight) override;
  bool GetCursorPos(int& x, int& y) override;
  void SetSystemCursorVisible(bool visible) override;
  bool LockSurface(void*& pixels, int& pitchBytes) override;
  void UnlockSurface() override;
  int SurfaceDepth() override;
  bool PresentRects(const SPresentRect* rects, int count, bool waitRetrace) override;
  void FinishPresent() override;
  bool IsSurfaceLost() override { return m_lost; }
  bool RestoreSurface() override;
  // The desktop's clipboard; headless runs keep the text (and say it with --verbose).
  bool SetClipboardText(const std::string& utf8) override;

  // What the window shows, 0x00RRGGBB in window pixels.
  bool ReadWindow(std::vector<std::uint32_t>& pixels, int& width, int& height);
  // Where the game picture sits in the window (window pixels).
  SPresentRect View() const { return SPresentRect{m_viewX, m_viewY, m_viewW, m_viewH}; }
  // The window rectangles the last FinishPresent handed to the display, and how many hand-overs
  // there have been.
  const std::vector<SPresentRect>& LastWindowUpdate() const { return m_lastUpdate; }
  int WindowUpdateCount() const { return m_updateCount; }

 protected:
  void PumpEvents() override;

 private:
  void Translate(const SDL_Event& event);
  // Game controllers come and go while the game runs; their events become key messages.
  void TranslatePad(const SDL_Event& event);
  void PostPadMessages();
  void ClosePads();
  void UpdateLayout();
  SPresentRect ScaleToWindow(SDL_Surface* window, const SPresentRect& rect);
  void PostActivation();
  void DestroyPresentation();
  LPARAM PointerLParam(int windowX, int windowY);
  WPARAM ButtonBits() const;

  SSdlOptions m_options;
  std::vector<_SDL_GameController*> m_pads;
  CPadTranslator m_pad;
  CPadTranslator::Messages m_padMessages;
  bool m_initialised = false;
  SDL_Window* m_window = nullptr;
  SDL_Surface* m_staging = nullptr;  // the 800x600 drawing surface when the window is not 1:1
  SDL_Surface* m_scaled = nullptr;   // the scaled picture, for window surfaces of another format
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;  // with streamingTexture only
  bool m_textureChanged = false;
  bool m_direct = false;             // the window surface itself is the drawing surface
  bool m_locked = false;
  bool m_lost = false;               // nothing can be shown until RestoreSurface
  bool m_activationPosted = false;
  // For each window column (row) of the picture, the game column (row) it shows.
  std::vector<int> m_sourceX, m_sourceY;
  std::vector<SPresentRect> m_pending;  // window rectangles drawn but not yet handed over
  std::vector<SPresentRect> m_lastUpdate;
  int m_updateCount = 0;
  int m_gameWidth = kScreenWidth, m_gameHeight = kScreenHeight;
  // Where the game picture sits inside the window (window pixels).
  int m_viewX = 0, m_viewY = 0, m_viewW = kScreenWidth, m_viewH = kScreenHeight;
  bool m_layoutDirty = true;
  bool m_fullScreen = false;
  int m_windowedW = 0, m_windowedH = 0;  // the plain window's client size (desktop pixels)
  std::uint32_t m_virtualTime = 0;
  int m_pointerX = -1, m_pointerY = -1;  // last pointer position in game pixels
  WPARAM m_buttons = 0;
};
