#pragma once
// The one interface through which the engine reaches the machine: clock, dialogs, debugger output,
// the window with its message queue, presentation and the desktop. The engine library only ever
// sees this class; the SDL backend (platform/sdl) and the null backend implement it.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/WinDefs.h"

// WM_CLOSE's wParam when the system, not the player, ends the program (SIGTERM at logout or
// shutdown, Ctrl+C in a terminal): it is not asked about, as the window's close button is.
constexpr WPARAM kCloseBySystem = 1;

struct SLocalTime {
  int year = 0, month = 0, day = 0, dayOfWeek = 0;
  int hour = 0, minute = 0, second = 0, milliseconds = 0;
};

struct SWindowMessage {
  std::uint32_t message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct SPresentRect {
  int x = 0, y = 0, w = 0, h = 0;
};

using WindowProcFn = LRESULT (*)(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);

class CPlatform {
 public:
  CPlatform() = default;
  virtual ~CPlatform() = default;
  CPlatform(const CPlatform&) = delete;
  CPlatform& operator=(const CPlatform&) = delete;

  // Clock: milliseconds that wrap like a 32-bit multimedia timer, and a sleep.
  virtual std::uint32_t GetTime() = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
  // Waits until a native event arrives or ms have passed, without spinning (a plain sleep where
  // there are no native events).
  virtual void WaitForEvents(std::uint32_t ms) { Sleep(ms); }
  virtual SLocalTime GetLocalTime() = 0;

  // Diagnostics. Texts are Shift-JIS; the backend converts them for the host.
  virtual void DebugOutput(const char* text) = 0;
  // Shows a dialog without an owner and answers IDOK/IDCANCEL/IDYES/IDNO. Headless backends
  // print the text and take the default button; they never block.
  virtual int MessageBox(const char* text, const char* caption, unsigned type) = 0;
  // A line for the player that needs no answer and no dialog: stderr (the log), whatever the
  // verbosity.
  virtual void Notice(const char* text);

  // Desktop and processor.
  virtual bool GetDesktopInfo(int& width, int& height, int& bitsPerPixel) = 0;
  virtual bool HasMmx();

  // The main window. Its client area is always addressed in game pixels (800x600).
  virtual HWND CreateMainWindow(const char* title, int x, int y, int clientWidth, int clientHeight,
                                bool fullScreen, WindowProcFn proc) = 0;
  virtual void DestroyMainWindow();
  virtual void ShowMainWindow(bool show) = 0;
  virtual void SetFullScreen(bool fullScreen) = 0;
  virtual bool IsMaximized() = 0;
  virtual void MoveMainWindow(int outerX, int outerY) = 0;
  // The client size the window has (and returns to from full screen) when it is a plain window,
  // in desktop pixels. False when the backend has no such window.
  virtual bool GetWindowedSize(int& width, int& height) { (void)width; (void)height; return false; }
  virtual void SetWindowedSize(int width, int height) { (void)width; (void)height; }
  // Sizes of the window decoration: left/right frame, top/bottom frame, caption.
  virtual void GetFrameMetrics(int& frameWidth, int& frameHeight, int& captionHeight) = 0;
  // Pointer position in client (game) coordinates; may lie outside 0..799 x 0..599.
  virtual bool GetCursorPos(int& x, int& y) = 0;
  virtual void SetSystemCursorVisible(bool visible) = 0;
  // The drawing surface: a width x height area in the display's pixel format that presentation
  // converts the back buffer into (classic lock / convert / blit). 32 bits, 0x00RRGGBB, unless
  // the backend says otherwise.
  virtual bool LockSurface(void*& pixels, int& pitchBytes) = 0;
  virtual void UnlockSurface() = 0;
  virtual int SurfaceDepth() { return 32; }
  virtual bool SurfaceRedFirst() { return false; }  // 24/32-bit surfaces with red in the lowest byte
  // Shows the listed rectangles of the drawing surface (game coordinates). Answers false when
  // nothing could be shown (no window, surface lost).
  virtual bool PresentRects(const SPresentRect* rects, int count, bool waitRetrace) = 0;
  // The frame's last PresentRects has been issued: a backend that gathers the rectangles of a
  // frame hands them to the display now, in one go.
  virtual void FinishPresent() {}
  // The display took the surface away (window hidden, minimised, resized): nothing is shown until
  // RestoreSurface, which the engine calls when the application is activated (WM_ACTIVATEAPP);
  // a backend posts that message when the window can be shown again.
  virtual bool IsSurfaceLost() { return false; }
  virtual bool RestoreSurface() { return false; }
  // Plain overlay text drawn over the presented frame (developer panel); Shift-JIS.
  virtual void DrawOverlayText(int x, int y, const char* text, std::uint32_t rgb) { (void)x; (void)y; (void)text; (void)rgb; }
  // The desktop's clipboard, UTF-8. This base keeps the text itself: the stand-in that headless
  // runs and tests read back.
  virtual bool SetClipboardText(const std::string& utf8) {
    m_clipboard = utf8;
    return true;
  }
  const std::string& ClipboardText() const { return m_clipboard; }

  // Message queue, shaped like the classic one so that the engine's message handling stays as designed.
  bool PeekMessage();
  bool GetMessage(SWindowMessage& message);  // false when the quit message was taken
  LRESULT DispatchMessage(const SWindowMessage& message);
  LRESULT SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
  void PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
  void PostQuitMessage(int exitCode);
  virtual LRESULT DefWindowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
  HWND MainWindow() const { return m_window; }
  // The pointer position carried by the last mouse message handed to the window (-1, -1 before any).
  void LastPointer(int& x, int& y) const { x = m_pointerX, y = m_pointerY; }
  bool HasQueuedMessages() const { return !m_queue.empty(); }

 protected:
  // Moves native events into the queue as window messages.
  virtual void PumpEvents() {}
  // A new window starts with an empty queue.
  void SetWindow(HWND window, WindowProcFn proc) {
    m_window = window;
    m_proc = proc;
    m_queue.clear();
    m_quitPosted = false;
  }

 private:
  std::deque<SWindowMessage> m_queue;
  HWND m_window = nullptr;
  WindowProcFn m_proc = nullptr;
  bool m_quitPosted = false;
  int m_pointerX = -1, m_pointerY = -1;
  std::string m_clipboard;
};

// The process-wide platform. A null backend stands in until the program installs its own,
// so the engine library and its tests run without any display.
CPlatform& Platform();
void InstallPlatform(CPlatform* platform);  // nullptr restores the null backend

// Short forms used all over the engine.
int ShowMessageBox(const char* text, const char* caption, unsigned type = MB_OK);
void DebugOutput(const char* text);
void DebugOutputf(const char* format, ...) __attribute__((format(printf, 1, 2)));
