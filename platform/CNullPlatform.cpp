/*
 * Keeps the headless backend's results where tests can read them back. Debug lines, dialogs and
 * notices go into vectors and are also printed to stderr as UTF-8 when echo is on. A dialog
 * answers the set answer or its style's default button. The window is a static token passed to the
 * base's SetWindow so the message queue works, and the surface is a game-sized buffer whose
 * presents are only counted.
 */
#include "platform/CNullPlatform.h"

#include <cstdio>

#include "platform/CTextCodec.h"
#include "platform/Geometry.h"

// Only the default-button-2 flag changes the answer: OK/Cancel then answers IDCANCEL and Yes/No
// answers IDNO; any other style, MB_OK included, answers IDOK.
int DefaultMessageBoxAnswer(unsigned type) {
  const bool second = (type & MB_DEFBUTTON2) != 0;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_YESNO: return second ? IDNO : IDYES;
    default: return IDOK;
  }
}

void CNullPlatform::DebugOutput(const char* text) {
  m_debug.emplace_back(text);
  // Keeps the record bounded: the 4097th line drops the oldest 2048, leaving 2049.
  if (m_debug.size() > 4096) m_debug.erase(m_debug.begin(), m_debug.begin() + 2048);
  if (m_echo) std::fprintf(stderr, "%s\n", Utf8FromSjis(text).c_str());
}

int CNullPlatform::MessageBox(const char* text, const char* caption, unsigned type) {
  m_boxes.push_back(SBox{text, caption, type});
  if (m_echo) std::fprintf(stderr, "[%s] %s\n", Utf8FromSjis(caption).c_str(), Utf8FromSjis(text).c_str());
  return m_answer ? m_answer : DefaultMessageBoxAnswer(type);
}

void CNullPlatform::Notice(const char* text) {
  m_notices.emplace_back(text);
  if (m_echo) std::fprintf(stderr, "%s\n", Utf8FromSjis(text).c_str());
}

bool CNullPlatform::GetDesktopInfo(int& width, int& height, int& bitsPerPixel) {
  width = m_desktopW;
  height = m_desktopH;
  bitsPerPixel = m_desktopBits;
  return true;
}

HWND CNullPlatform::CreateMainWindow(const char*, int x, int y, int, int, bool fullScreen, WindowProcFn proc) {
  // Only its address is used, as a unique non-null handle.
  static int token;
  m_windowX = x;
  m_windowY = y;
  m_fullScreen = fullScreen;
  SetWindow(reinterpret_cast<HWND>(&token), proc);
  return MainWindow();
}

void CNullPlatform::GetFrameMetrics(int& frameWidth, int& frameHeight, int& captionHeight) {
  frameWidth = 3;
  frameHeight = 3;
  captionHeight = 19;
}

bool CNullPlatform::GetCursorPos(int& x, int& y) {
  if (m_cursorSet) {
    x = m_cursorX;
    y = m_cursorY;
  } else {
    // Without SetCursor, the position is the one the last dispatched mouse message carried.
    LastPointer(x, y);
  }
  return true;
}

bool CNullPlatform::LockSurface(void*& pixels, int& pitchBytes) {
  // Allocated zero-filled on the first lock, one 32-bit pixel per game pixel, so the pitch is the
  // width times four bytes.
  if (m_surface.empty()) m_surface.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  pixels = m_surface.data();
  pitchBytes = kScreenWidth * 4;
  return true;
}

bool CNullPlatform::PresentRects(const SPresentRect*, int count, bool waitRetrace) {
  ++m_presents;
  m_lastRects = count;
  if (waitRetrace) ++m_waits;
  return true;
}
