/*
 * Owns the screen and rebuilds it whenever the game switches between a window and full screen,
 * keeping that choice in the settings and the window's outer corner in the system file. Full
 * screen shows at the game's own size; a window gets a display size too large to cut anything.
 * Each switch, move and restored activation asks for a full redraw, and a switch also rests the
 * wheel.
 */
#include "engine/CWindowModes.h"

#include "engine/CInput.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CScreen.h"
#include "platform/CPlatform.h"
#include "save/CSettings.h"
#include "save/CSystemFile.h"

namespace {
// In a window the window system clips what we show; presentation need not cut to the desktop.
constexpr int kUnclippedDisplay = 1 << 20;
// Frames during which the wheel is ignored after a switch.
constexpr int kSwitchCoolDown = 2;
}  // namespace

CWindowModes::CWindowModes(HWND window, HINSTANCE instance, int width, int height, int depth, CSettings& settings,
                           CInput& input)
    : m_window(window),
      m_instance(instance),
      m_width(width),
      m_height(height),
      m_depth(depth),
      m_settings(settings),
      m_input(input),
      m_screen(std::make_unique<CScreen>()) {
  // The saved corner is only read here; the window is moved to it when a later switch goes back to
  // a window.
  if (CSystemFile* file = m_settings.File()) file->GetWindowPos(m_windowX, m_windowY);
  m_fullScreen = m_settings.Get(ESetting::kFullScreen) != 0;
  m_screen->Create(window, instance, width, height, depth, m_fullScreen);
  if (m_fullScreen) m_screen->SetDisplaySize(width, height);
}

CWindowModes::~CWindowModes() = default;

void CWindowModes::SwitchToFullScreen() {
  // Does nothing when already in full screen, so the setting and the screen are not rebuilt for
  // nothing.
  if (!m_fullScreen) Switch(true);
}

void CWindowModes::SwitchToWindow() {
  if (m_fullScreen) Switch(false);
}

// The screen is made anew in the other form; the wheel rests for a moment after.
void CWindowModes::Switch(bool fullScreen) {
  m_fullScreen = fullScreen;
  m_settings.Set(ESetting::kFullScreen, fullScreen ? 1 : 0);
  m_screen->Destroy();
  Platform().Sleep(100);
  Platform().SetFullScreen(fullScreen);
  m_screen->Create(m_window, m_instance, m_width, m_height, m_depth, fullScreen);
  if (fullScreen) {
    m_screen->SetDisplaySize(m_width, m_height);
  } else {
    // The window goes back to its remembered corner before the screen reads its position, so the
    // screen reads the restored place.
    Platform().MoveMainWindow(m_windowX, m_windowY);
    m_screen->SetDisplaySize(kUnclippedDisplay, kUnclippedDisplay);
    m_screen->ReadWindowPosition();
  }
  CBackBuffer::RequestFullRedraw();
  m_input.SetWheelCoolDown(kSwitchCoolDown);
}

void CWindowModes::ToggleFullScreen() {
  if (m_fullScreen)
    SwitchToWindow();
  else
    SwitchToFullScreen();
}

void CWindowModes::RequestQuit() { Platform().PostMessage(WM_CLOSE, 0, 0); }

// The size is stored, but in full screen the display keeps the game's size.
void CWindowModes::SetDesktopSize(int width, int height) {
  m_desktopWidth = width;
  m_desktopHeight = height;
  if (!m_fullScreen) m_screen->SetDisplaySize(kUnclippedDisplay, kUnclippedDisplay);
}

void CWindowModes::Present() { m_screen->PresentBackBuffer(m_depth); }

// Example: client corner (100, 80) with a frame of 4 by 4 and a 20-pixel caption gives the outer
// corner (96, 56). The corner is not recorded in full screen or while maximized, but the screen
// still reads its position again.
void CWindowModes::OnMove(LPARAM clientCorner) {
  if (!m_fullScreen && !Platform().IsMaximized()) {
    // The position kept is the window's outer corner, as start-up places the window.
    int frameW = 0, frameH = 0, caption = 0;
    Platform().GetFrameMetrics(frameW, frameH, caption);
    m_windowX = LowWordSigned(clientCorner) - frameW;
    m_windowY = HighWordSigned(clientCorner) - frameH - caption;
    if (CSystemFile* file = m_settings.File()) file->SetWindowPos(m_windowX, m_windowY);
    CBackBuffer::RequestFullRedraw();
  }
  m_screen->ReadWindowPosition();
  CBackBuffer::RequestFullRedraw();
}

void CWindowModes::OnActivate(bool active) {
  // Only on activation, and the redraw comes only when RestoreSurfaces returns true.
  if (active && m_screen->RestoreSurfaces(true)) CBackBuffer::RequestFullRedraw();
}
