#pragma once
// A platform without a display: a virtual clock that only moves when slept, dialogs that are
// recorded and answered with their default button, and a window that exists only as a queue.
// Unit tests use it to see what the engine would have shown.
#include <string>
#include <vector>

#include "platform/CPlatform.h"

class CNullPlatform : public CPlatform {
 public:
  struct SBox {
    std::string text, caption;
    unsigned type;
  };

  std::uint32_t GetTime() override { return m_time; }
  void Sleep(std::uint32_t ms) override { m_time += ms; }
  SLocalTime GetLocalTime() override { return m_localTime; }
  void DebugOutput(const char* text) override;
  int MessageBox(const char* text, const char* caption, unsigned type) override;
  void Notice(const char* text) override;
  bool GetDesktopInfo(int& width, int& height, int& bitsPerPixel) override;
  HWND CreateMainWindow(const char* title, int x, int y, int clientWidth, int clientHeight, bool fullScreen,
                        WindowProcFn proc) override;
  void ShowMainWindow(bool) override {}
  void SetFullScreen(bool fullScreen) override { m_fullScreen = fullScreen; }
  bool IsMaximized() override { return false; }
  void MoveMainWindow(int outerX, int outerY) override { m_windowX = outerX, m_windowY = outerY; }
  void GetFrameMetrics(int& frameWidth, int& frameHeight, int& captionHeight) override;
  bool GetCursorPos(int& x, int& y) override;
  void SetSystemCursorVisible(bool) override {}
  bool LockSurface(void*& pixels, int& pitchBytes) override;
  void UnlockSurface() override {}
  bool PresentRects(const SPresentRect* rects, int count, bool waitRetrace) override;
  const std::uint32_t* Surface() const { return m_surface.data(); }

  // Test controls
  void SetTime(std::uint32_t ms) { m_time = ms; }
  void SetLocalTime(const SLocalTime& t) { m_localTime = t; }
  void SetDesktop(int width, int height, int bits) { m_desktopW = width, m_desktopH = height, m_desktopBits = bits; }
  void SetCursor(int x, int y) { m_cursorX = x, m_cursorY = y, m_cursorSet = true; }
  void SetAnswer(int answer) { m_answer = answer; }  // 0: take the default button
  void SetEcho(bool echo) { m_echo = echo; }
  const std::vector<SBox>& Boxes() const { return m_boxes; }
  const std::vector<std::string>& DebugLines() const { return m_debug; }
  const std::vector<std::string>& Notices() const { return m_notices; }
  void ClearRecords() { m_boxes.clear(), m_debug.clear(), m_notices.clear(); }
  int PresentCount() const { return m_presents; }
  int LastPresentRects() const { return m_lastRects; }
  int RetraceWaits() const { return m_waits; }
  bool IsFullScreen() const { return m_fullScreen; }
  int WindowX() const { return m_windowX; }
  int WindowY() const { return m_windowY; }

 private:
  std::uint32_t m_time = 0;
  SLocalTime m_localTime{2001, 4, 1, 0, 12, 0, 0, 0};
  std::vector<SBox> m_boxes;
  std::vector<std::string> m_debug;
  std::vector<std::string> m_notices;
  int m_desktopW = 1024, m_desktopH = 768, m_desktopBits = 32;
  int m_cursorX = -1, m_cursorY = -1;
  bool m_cursorSet = false;
  int m_answer = 0;
  bool m_echo = false;
  bool m_fullScreen = false;
  int m_windowX = 0, m_windowY = 0;
  int m_presents = 0, m_lastRects = 0, m_waits = 0;
  std::vector<std::uint32_t> m_surface;
};

// The button a dialog of the given style answers when nobody is there to choose.
int DefaultMessageBoxAnswer(unsigned type);
