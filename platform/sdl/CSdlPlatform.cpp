/*
 * Runs the game's Windows-style platform layer on SDL. SDL events become posted window messages:
 * keys as virtual-key codes, the mouse mapped into game pixels, and pads through m_pad. The game
 * draws into a game-sized staging surface, or straight into the window surface when the layout
 * lets it. PresentRects then scales the changed rectangles into the window surface or uploads them
 * to a streaming texture, and FinishPresent shows the whole frame once. When SDL drops the window
 * surface the picture is marked lost, lock and present refuse until RestoreSurface, and a
 * WM_ACTIVATEAPP is posted to prompt it. Headless runs use dummy drivers and a virtual clock that
 * moves only when the game sleeps or waits.
 */
#include "platform/sdl/CSdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/CNullPlatform.h"
#include "platform/ExtraKeys.h"
#include "platform/WindowFit.h"
#include "platform/CTextCodec.h"

namespace {

// Only these pad buttons are passed on; any other button yields false and its event is dropped.
bool PadButton(std::uint8_t button, EPadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = EPadButton::kA; return true;
    case SDL_CONTROLLER_BUTTON_B: out = EPadButton::kB; return true;
    case SDL_CONTROLLER_BUTTON_X: out = EPadButton::kX; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = EPadButton::kY; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = EPadButton::kBack; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = EPadButton::kGuide; return true;
    case SDL_CONTROLLER_BUTTON_START: out = EPadButton::kStart; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = EPadButton::kLeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = EPadButton::kRightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = EPadButton::kLeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = EPadButton::kRightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = EPadButton::kUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = EPadButton::kDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = EPadButton::kLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = EPadButton::kRight; return true;
    default: return false;
  }
}

// Maps to Windows virtual-key codes; letters become 'A'..'Z' (SDLK_c gives 'C'), digits '0'..'9',
// F1..F12 run consecutively, and an unmapped key gives 0, which Translate drops.
int VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_1: return VK_NUMPAD1;
    case SDLK_KP_2: return VK_NUMPAD2;
    case SDLK_KP_3: return VK_NUMPAD3;
    case SDLK_KP_4: return VK_NUMPAD4;
    case SDLK_KP_5: return VK_NUMPAD5;
    case SDLK_KP_6: return VK_NUMPAD6;
    case SDLK_KP_7: return VK_NUMPAD7;
    case SDLK_KP_8: return VK_NUMPAD8;
    case SDLK_KP_9: return VK_NUMPAD9;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    default: return 0;
  }
}

// Window surfaces whose pixels are laid out as the drawing surface's 0x00RRGGBB words.
bool IsXrgbWord(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

// Nearest neighbour sampling at the centre of each target pixel.
void BuildSourceMap(std::vector<int>& map, int target, int source) {
  // Target pixel i samples source floor((2i+1)*source / (2*target)); at 1280 from 640 the map
  // starts 0, 0, 1, 1, 2. The map never decreases and stays below source, which ScaleToWindow's
  // binary search and row lookups rely on.
  map.resize(static_cast<size_t>(target));
  for (int i = 0; i < target; ++i)
    map[i] = static_cast<int>((2LL * i + 1) * source / (2LL * target));
}


}  // namespace

CSdlPlatform::CSdlPlatform(const SSdlOptions& options) : m_options(options) {}

CSdlPlatform::~CSdlPlatform() {
  // Presentation objects go before the window, and pads are closed before SDL_Quit.
  DestroyPresentation();
  if (m_window) SDL_DestroyWindow(m_window);
  ClosePads();
  if (m_initialised) SDL_Quit();
}

void CSdlPlatform::DestroyPresentation() {
  if (m_texture) SDL_DestroyTexture(m_texture);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_scaled) SDL_FreeSurface(m_scaled);
  if (m_staging) SDL_FreeSurface(m_staging);
  // Cleared so a later call (DestroyMainWindow, then the destructor) frees nothing twice.
  m_texture = nullptr;
  m_renderer = nullptr;
  m_scaled = m_staging = nullptr;
  // Pending rectangles belong to the window surface being dropped.
  m_pending.clear();
}

bool CSdlPlatform::Init(std::string& error) {
  if (m_options.headless) {
    // These hints must be set before SDL_Init to choose the drivers.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  // The game draws its own pointer; the desktop compositor must not be turned off for us.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The close button arrives as the window's own event; SDL_QUIT is then only ever a signal.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The window surface is the display's own shared-memory picture. Left to itself SDL may back it
  // with an OpenGL texture, which with software GL costs tens of milliseconds a frame and some
  // 90 MB for the rasteriser. The environment variable still overrides this.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError() +
            (m_options.headless ? "" : " (no display? try --headless)");
    return false;
  }
  m_initialised = true;
  // Keys arrive only as key events; no text-input events are produced.
  SDL_StopTextInput();
  // Pads are optional: without the subsystem the game is played as before. Headless runs take
  // their pad from scripted input only, so a pad on the machine cannot disturb them. The pads
  // already plugged in arrive as added-device events.
  if (!m_options.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0 && m_options.verbose)
    std::fprintf(stderr, "orvalle: no game controller support: %s\n", SDL_GetError());
  return true;
}

// Headless time is virtual and moves only through Sleep and WaitForEvents, so scripted runs do not
// depend on the host's speed.
std::uint32_t CSdlPlatform::GetTime() { return m_options.headless ? m_virtualTime : SDL_GetTicks(); }

void CSdlPlatform::Sleep(std::uint32_t ms) {
  if (m_options.headless)
    m_virtualTime += ms;
  else
    SDL_Delay(ms);
}

void CSdlPlatform::WaitForEvents(std::uint32_t ms) {
  if (m_options.headless) {
    m_virtualTime += ms;
    return;
  }
  // Wakes for the next event without taking it; the message queue pumps it.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::uint32_t>(ms, 1000)));
}

SLocalTime CSdlPlatform::GetLocalTime() {
  SLocalTime out;
  std::time_t now;
  int ms = 0;
  if (m_options.headless) {
    // A fixed calendar for reproducible runs: 2001-04-01 12:00:00 plus the virtual clock.
    std::tm base{};
    base.tm_year = 101, base.tm_mon = 3, base.tm_mday = 1, base.tm_hour = 12;
    // timegm and gmtime_r work in UTC, so the headless calendar is the same whatever the host's
    // time zone.
    now = timegm(&base) + m_virtualTime / 1000;
    // The virtual clock supplies both the seconds added and the milliseconds.
    ms = static_cast<int>(m_virtualTime % 1000);
    std::tm t{};
    gmtime_r(&now, &t);
    out = SLocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec, ms};
    return out;
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  now = ts.tv_sec;
  // The sub-second part of the real clock in milliseconds, which localtime_r does not carry.
  ms = static_cast<int>(ts.tv_nsec / 1000000);
  std::tm t{};
  localtime_r(&now, &t);
  return SLocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec, ms};
}

void CSdlPlatform::DebugOutput(const char* text) {
  // Game text is Shift-JIS and is converted to UTF-8 for the terminal.
  if (m_options.verbose) std::fprintf(stderr, "orvalle: %s\n", Utf8FromSjis(text).c_str());
}

bool CSdlPlatform::SetClipboardText(const std::string& utf8) {
  // The base class is called first on every path, including headless and failed ones.
  CPlatform::SetClipboardText(utf8);
  if (m_options.headless) {
    if (m_options.verbose) std::fprintf(stderr, "orvalle: clipboard: %s\n", utf8.c_str());
    return true;
  }
  if (SDL_SetClipboardText(utf8.c_str()) == 0) return true;
  DebugOutputf("clipboard: %s", SDL_GetError());
  return false;
}

int CSdlPlatform::MessageBox(const char* text, const char* caption, unsigned type) {
  const std::string utfText = Utf8FromSjis(text), utfCaption = Utf8FromSjis(caption);
  // Worked out before the dialog, so every path that shows nothing still has an answer.
  const int fallback = DefaultMessageBoxAnswer(type);
  // Echoed even when shown: a player who started from a terminal keeps it there.
  std::fprintf(stderr, "orvalle: [%s] %s\n", utfCaption.c_str(), utfText.c_str());
  if (!m_options.headless) {
    // Two entries suffice: each case below adds at most two buttons.
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    const bool second = (type & MB_DEFBUTTON2) != 0;
    auto add = [&](int id, const char* label, bool isDefault) {
      buttons[count++] = SDL_MessageBoxButtonData{
          static_cast<Uint32>(isDefault ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0), id, label};
    };
    switch (type & MB_TYPEMASK) {
      case MB_YESNO:
        add(IDYES, "Yes", !second);
        add(IDNO, "No", second);
        // Escape answers No; the second button is the cancelling one.
        buttons[1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        break;
      case MB_OKCANCEL:
        add(IDOK, "OK", !second);
        add(IDCANCEL, "Cancel", second);
        buttons[1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        break;
      default:
        add(IDOK, "OK", true);
        // A lone OK answers both Return and Escape.
        buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        break;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & MB_ICONMASK) == MB_ICONHAND) flags = SDL_MESSAGEBOX_ERROR;
    if ((type & MB_ICONMASK) == MB_ICONEXCLAMATION) flags = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxData data{flags, nullptr, utfCaption.c_str(), utfText.c_str(), count, buttons, nullptr};
    int answer = 0;
    // A dialog closed without a button gives no positive id and falls to the default answer.
    if (SDL_ShowMessageBox(&data, &answer) == 0 && answer > 0) return answer;
  }
  // No display, or the dialog could not be shown: the default button.
  return fallback;
}

bool CSdlPlatform::GetDesktopInfo(int& width, int& height, int& bitsPerPixel) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    // Without a display mode the game's own size and 32 bits are reported, and false tells the
    // caller they are guesses.
    width = kScreenWidth, height = kScreenHeight, bitsPerPixel = 32;
    return false;
  }
  width = mode.w;
  height = mode.h;
  // Formats with padding report the bits they carry; a 32-bit word per pixel counts as 32.
  bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
  // Formats with no byte size fall back to their bit count.
  if (bitsPerPixel == 0) bitsPerPixel = SDL_BITSPERPIXEL(mode.format);
  return true;
}

HWND CSdlPlatform::CreateMainWindow(const char* title, int x, int y, int clientWidth, int clientHeight,
                                    bool fullScreen, WindowProcFn proc) {
  m_gameWidth = clientWidth;
  m_gameHeight = clientHeight;
  // A scale of 0 or less in the options means 1x here.
  int scale = m_options.scale > 0 ? m_options.scale : 1;
  SDL_Rect usable{};
  if (scale > 1 && !m_options.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // The decoration is not known before the window exists; a typical frame and caption.
    const int fitted = FitWindowScale(scale, clientWidth, clientHeight, usable.w, usable.h, 16, 48);
    if (fitted < scale)
      std::fprintf(stderr, "orvalle: --scale %d does not fit the desktop (%dx%d usable); using %d\n", scale, usable.w,
                   usable.h, fitted);
    // Only lowered by the fit; a warning above says so.
    scale = fitted;
  }
  // The windowed size to return to from full screen or maximised, and the one reported at exit.
  m_windowedW = clientWidth * scale;
  m_windowedH = clientHeight * scale;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m_fullScreen = fullScreen;
  m_window = SDL_CreateWindow(Utf8FromSjis(title).c_str(), x, y, clientWidth * scale, clientHeight * scale, flags);
  if (!m_window) {
    std::fprintf(stderr, "orvalle: cannot open the window: %s\n", SDL_GetError());
    return nullptr;
  }
  // The window may shrink to half the game size; the layout then shows it scaled down.
  SDL_SetWindowMinimumSize(m_window, clientWidth / 2, clientHeight / 2);
  // Game-sized and RGB888, where the game draws whenever it cannot draw straight into the window
  // surface.
  m_staging = SDL_CreateRGBSurfaceWithFormat(0, clientWidth, clientHeight, 32, SDL_PIXELFORMAT_RGB888);
  if (m_options.streamingTexture) {
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer)
      m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, clientWidth,
                                    clientHeight);
    // Without a texture the window-surface path is used instead.
    if (!m_texture) std::fprintf(stderr, "orvalle: no streaming texture: %s\n", SDL_GetError());
  }
  m_lost = m_activationPosted = false;
  // The layout is worked out on the first lock or present, once the window surface exists.
  m_layoutDirty = true;
  // The SDL window pointer itself serves as the HWND handle.
  SetWindow(reinterpret_cast<HWND>(m_window), proc);
  return reinterpret_cast<HWND>(m_window);
}

void CSdlPlatform::DestroyMainWindow() {
  CPlatform::DestroyMainWindow();
  // Presentation objects are freed before the window they draw into.
  DestroyPresentation();
  if (m_window) {
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
  }
}

void CSdlPlatform::ShowMainWindow(bool show) {
  if (!m_window) return;
  if (show) {
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
  } else {
    SDL_HideWindow(m_window);
  }
}

void CSdlPlatform::SetFullScreen(bool fullScreen) {
  if (!m_window) return;
  m_fullScreen = fullScreen;
  // A maximised window is restored first, so the stored windowed size is applied to a plain
  // window.
  if (!fullScreen && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED)) SDL_RestoreWindow(m_window);
  SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Leaving full screen puts back the last plain size.
  if (!fullScreen) SDL_SetWindowSize(m_window, m_windowedW, m_windowedH);
  m_layoutDirty = true;
}

bool CSdlPlatform::GetWindowedSize(int& width, int& height) {
  // Still known after the window closed: the program keeps it at exit.
  if (m_windowedW <= 0 || m_windowedH <= 0) return false;
  width = m_windowedW;
  height = m_windowedH;
  return true;
}

void CSdlPlatform::SetWindowedSize(int width, int height) {
  // The size is stored even in full screen or maximised; SetFullScreen(false) applies it later.
  if (!m_window || width <= 0 || height <= 0) return;
  m_windowedW = width;
  m_windowedH = height;
  if (!m_fullScreen && !IsMaximized()) {
    SDL_SetWindowSize(m_window, width, height);
    m_layoutDirty = true;
  }
}

bool CSdlPlatform::IsMaximized() {
  return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) != 0;
}

void CSdlPlatform::MoveMainWindow(int outerX, int outerY) {
  if (!m_window) return;
  int frameW = 0, frameH = 0, caption = 0;
  GetFrameMetrics(frameW, frameH, caption);
  // Converts an outer position to the client position SDL expects: top 30, bottom 4 and left 4
  // give caption 26, so the client lands at (outerX + 4, outerY + 30).
  SDL_SetWindowPosition(m_window, outerX + frameW, outerY + frameH + caption);
}

void CSdlPlatform::GetFrameMetrics(int& frameWidth, int& frameHeight, int& captionHeight) {
  int top = 0, left = 0, bottom = 0, right = 0;
  frameWidth = frameHeight = captionHeight = 0;
  if (m_window && SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) == 0) {
    frameWidth = left;
    frameHeight = bottom;
    // The caption is the part of the top border beyond the bottom frame, never negative; all three
    // stay 0 when SDL cannot tell the borders.
    captionHeight = std::max(top - bottom, 0);
  }
}

void CSdlPlatform::UpdateLayout() {
  if (!m_window) return;
  m_layoutDirty = false;
  // The rectangles were drawn for the old layout and would land in the wrong place.
  m_pending.clear();
  int ww = 0, wh = 0;
  SDL_Surface* surface = nullptr;
  if (m_texture) {
    if (SDL_GetRendererOutputSize(m_renderer, &ww, &wh) != 0) return;
  } else {
    surface = SDL_GetWindowSurface(m_window);
    if (!surface) {
      m_direct = false;
      return;
    }
    ww = surface->w;
    wh = surface->h;
  }
  int w = ww, h = wh;
  // Fits the game's aspect: a 1000x600 window with a 640x480 game gives an 800x600 view at (100,
  // 0).
  if (static_cast<long long>(ww) * m_gameHeight > static_cast<long long>(wh) * m_gameWidth)
    w = static_cast<int>(static_cast<long long>(wh) * m_gameWidth / m_gameHeight);
  else
    h = static_cast<int>(static_cast<long long>(ww) * m_gameHeight / m_gameWidth);
  if (m_options.scale > 0) {
    // Whole multiples only (never below 1x), centred.
    int k = std::max(1, std::min(ww / m_gameWidth, wh / m_gameHeight));
    w = m_gameWidth * k;
    h = m_gameHeight * k;
  }
  m_viewW = std::max(w, 1);
  m_viewH = std::max(h, 1);
  m_viewX = (ww - w) / 2;
  m_viewY = (wh - h) / 2;
  BuildSourceMap(m_sourceX, m_viewW, m_gameWidth);
  BuildSourceMap(m_sourceY, m_viewH, m_gameHeight);
  if (m_scaled) SDL_FreeSurface(m_scaled);
  m_scaled = nullptr;
  // On the texture path the renderer scales, so no surface is prepared; the flag forces the next
  // FinishPresent to redraw.
  if (!surface) {
    m_direct = false;
    m_textureChanged = true;
    return;
  }
  // Direct only when the game fills the window surface 1:1 at its origin in the staging surface's
  // own format, so the game can draw straight into it.
  m_direct = w == m_gameWidth && h == m_gameHeight && m_viewX == 0 && m_viewY == 0 &&
             surface->format->format == SDL_PIXELFORMAT_RGB888;
  if (!m_direct) {
    if (!IsXrgbWord(surface->format->format))
      m_scaled = SDL_CreateRGBSurfaceWithFormat(0, m_viewW, m_viewH, 32, SDL_PIXELFORMAT_RGB888);
    // Clears the letterbox borders, which presentation never writes.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(m_window);
  }
}

int CSdlPlatform::SurfaceDepth() {
  // The drawing surface is the staging surface or a window surface of the same format.
  return m_staging ? m_staging->format->BytesPerPixel * 8 : 32;
}

bool CSdlPlatform::LockSurface(void*& pixels, int& pitchBytes) {
  // A lost picture cannot be drawn until RestoreSurface succeeds.
  if (!m_window || m_lost) return false;
  // A presentation nobody finished is shown before the surface is drawn over.
  if (!m_pending.empty()) FinishPresent();
  if (m_layoutDirty) UpdateLayout();
  // Direct layouts hand out the window surface itself; otherwise the game draws into the staging
  // surface.
  SDL_Surface* target = m_direct ? SDL_GetWindowSurface(m_window) : m_staging;
  if (!target) return false;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  m_locked = true;
  pixels = target->pixels;
  pitchBytes = target->pitch;
  return true;
}

void CSdlPlatform::UnlockSurface() {
  if (!m_locked || !m_window) return;
  // Picks the target the same way as LockSurface, so m_direct must not change between lock and
  // unlock.
  SDL_Surface* target = m_direct ? SDL_GetWindowSurface(m_window) : m_staging;
  if (target && SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  m_locked = false;
}

SPresentRect CSdlPlatform::ScaleToWindow(SDL_Surface* window, const SPresentRect& rect) {
  // Exactly the window pixels that sample the rectangle, so that a frame shown piece by piece
  // looks the same as one shown whole.
  auto first = [](const std::vector<int>& map, int value) {
    // Index of the first window pixel whose source is at or after value.
    return static_cast<int>(std::lower_bound(map.begin(), map.end(), value) - map.begin());
  };
  // Whole multiples keep 1x in a window smaller than the game, so the picture may pass its edges.
  const int i0 = std::max(first(m_sourceX, rect.x), -m_viewX);
  // At 2x (640 to 1280), a rectangle at x 10 of width 5 gives columns 20 up to 30: ten window
  // pixels for five game pixels.
  const int i1 = std::min(first(m_sourceX, rect.x + rect.w), window->w - m_viewX);
  const int j0 = std::max(first(m_sourceY, rect.y), -m_viewY);
  const int j1 = std::min(first(m_sourceY, rect.y + rect.h), window->h - m_viewY);
  if (i1 <= i0 || j1 <= j0) return SPresentRect{};
  const int w = i1 - i0;
  SDL_Surface* target = m_scaled ? m_scaled : window;
  const int left = m_scaled ? 0 : m_viewX, top = m_scaled ? 0 : m_viewY;
  // ARGB8888 windows need an opaque alpha byte; RGB888 ignores the top byte.
  const std::uint32_t alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0u;
  // A 1:1 width with no alpha lets whole rows be copied rather than sampled pixel by pixel.
  const bool sameWidth = m_viewW == m_gameWidth && alpha == 0;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return SPresentRect{};
  auto* base = static_cast<std::uint8_t*>(target->pixels);
  const auto* source = static_cast<const std::uint8_t*>(m_staging->pixels);
  const std::uint32_t* previous = nullptr;
  for (int j = j0; j < j1; ++j) {
    auto* out = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(top + j) * target->pitch) + left + i0;
    // Window rows that sample the same game row copy the row just written; previous is only set
    // once a row exists, so j - 1 is always in range.
    if (previous && m_sourceY[j] == m_sourceY[j - 1]) {
      std::memcpy(out, previous, static_cast<size_t>(w) * 4);
    } else {
      const auto* in = reinterpret_cast<const std::uint32_t*>(source + static_cast<size_t>(m_sourceY[j]) * m_staging->pitch);
      if (sameWidth) {
        std::memcpy(out, in + i0, static_cast<size_t>(w) * 4);
      } else {
        const int* column = m_sourceX.data() + i0;
        for (int i = 0; i < w; ++i) out[i] = in[column[i]] | alpha;
      }
    }
    previous = out;
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SPresentRect shown{m_viewX + i0, m_viewY + j0, w, j1 - j0};
  if (m_scaled) {
    // The intermediate surface has the view's origin, so the same rectangle is blitted from view
    // space into window space.
    SDL_Rect from{i0, j0, shown.w, shown.h}, to{shown.x, shown.y, shown.w, shown.h};
    SDL_BlitSurface(m_scaled, &from, window, &to);
  }
  return shown;
}

bool CSdlPlatform::PresentRects(const SPresentRect* rects, int count, bool) {
  if (!m_window || count <= 0 || m_lost) return false;
  if (m_layoutDirty) UpdateLayout();
  if (m_texture) {
    for (int i = 0; i < count; ++i) {
      const SDL_Rect r{rects[i].x, rects[i].y, rects[i].w, rects[i].h};
      // The staging surface is 4 bytes per pixel, so this points at the rectangle's first pixel.
      const auto* at = static_cast<const std::uint8_t*>(m_staging->pixels) + static_cast<size_t>(r.y) * m_staging->pitch + r.x * 4;
      if (SDL_UpdateTexture(m_texture, &r, at, m_staging->pitch) == 0) m_textureChanged = true;
    }
    // True once any upload has succeeded and FinishPresent has not yet shown it.
    return m_textureChanged;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(m_window);
  if (!surface) return false;
  // Drawn now, handed to the display once for the whole frame by FinishPresent.
  for (int i = 0; i < count; ++i) {
    if (m_direct) {
      // In direct mode the game already drew into the window surface; the rectangle only needs
      // showing.
      m_pending.push_back(rects[i]);
      continue;
    }
    const SPresentRect shown = ScaleToWindow(surface, rects[i]);
    // Rectangles scaled entirely off-window come back empty and are skipped.
    if (shown.w > 0) m_pending.push_back(shown);
  }
  return true;
}

void CSdlPlatform::FinishPresent() {
  if (!m_window || m_lost) return;
  if (m_texture) {
    if (!m_textureChanged) return;
    m_textureChanged = false;
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ww, &wh);
    const SDL_Rect view{m_viewX, m_viewY, m_viewW, m_viewH};
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    // The whole output is cleared and redrawn each time, so the borders stay black and the last
    // update covers the full output.
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &view);
    SDL_RenderPresent(m_renderer);
    m_lastUpdate.assign(1, SPresentRect{0, 0, ww, wh});
    ++m_updateCount;
    return;
  }
  if (m_pending.empty()) return;
  std::vector<SDL_Rect> list(m_pending.size());
  for (size_t i = 0; i < m_pending.size(); ++i) list[i] = SDL_Rect{m_pending[i].x, m_pending[i].y, m_pending[i].w, m_pending[i].h};
  // One update for every rectangle of the frame, so it reaches the display at once.
  SDL_UpdateWindowSurfaceRects(m_window, list.data(), static_cast<int>(list.size()));
  // The shown rectangles become m_lastUpdate, and the pending list is left empty for the next
  // frame.
  m_lastUpdate.swap(m_pending);
  m_pending.clear();
  ++m_updateCount;
}

void CSdlPlatform::PostActivation() {
  // The engine restores lost surfaces when the application is activated; one message is enough.
  if (m_activationPosted) return;
  // Cleared by RestoreSurface, so each loss posts at most one activation.
  m_activationPosted = true;
  PostMessage(WM_ACTIVATEAPP, 1, 0);
}

bool CSdlPlatform::RestoreSurface() {
  // Cleared first, so a loss after a failed restore can post again.
  m_activationPosted = false;
  // A hidden or minimised window has no usable surface; the picture stays lost.
  if (!m_window || (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) return false;
  if (!m_texture && !SDL_GetWindowSurface(m_window)) return false;
  // The new surface may differ in size or format, so the layout is worked out again before drawing
  // resumes.
  UpdateLayout();
  m_lost = false;
  return true;
}

bool CSdlPlatform::ReadWindow(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  if (!m_window) return false;
  if (m_texture) {
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0) return false;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) != 0) return false;
  } else {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const int result = SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                                         SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (result != 0) return false;
  }
  // Both paths yield RGB888 words; masking the top byte leaves plain 0x00RRGGBB whatever the
  // source held there.
  for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
  return true;
}

LPARAM CSdlPlatform::PointerLParam(int windowX, int windowY) {
  // Window pixels (which may be larger than the logical size on high-density displays) back to game pixels.
  int logicalW = 1, logicalH = 1, pixelW = 1, pixelH = 1;
  SDL_GetWindowSize(m_window, &logicalW, &logicalH);
  SDL_GetWindowSizeInPixels(m_window, &pixelW, &pixelH);
  // Logical 800 wide but 1600 pixels: logical x 100 becomes pixel x 200.
  const long long px = static_cast<long long>(windowX) * pixelW / std::max(logicalW, 1);
  const long long py = static_cast<long long>(windowY) * pixelH / std::max(logicalH, 1);
  // With the view at x 100, 800 wide, and a 640-wide game, pixel x 200 gives (100 * 640) / 800 =
  // 80.
  const long long gx = (px - m_viewX) * m_gameWidth;
  const long long gy = (py - m_viewY) * m_gameHeight;
  // Round toward minus infinity so the pixel just left of the picture is -1, not 0.
  auto floorDiv = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // Stored as well as returned; GetCursorPos and wheel messages reuse the last position.
  m_pointerX = static_cast<int>(floorDiv(gx, std::max(m_viewW, 1)));
  m_pointerY = static_cast<int>(floorDiv(gy, std::max(m_viewH, 1)));
  return MakeLParam(m_pointerX, m_pointerY);
}

WPARAM CSdlPlatform::ButtonBits() const { return m_buttons; }

bool CSdlPlatform::GetCursorPos(int& x, int& y) {
  // The live position is read only while the mouse is over the window; otherwise the last mapped
  // position stands.
  if (!m_options.headless && m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MOUSE_FOCUS)) {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    PointerLParam(wx, wy);
  }
  if (m_options.headless) {
    // Headless input arrives as messages only; the pointer is where the last one put it.
    LastPointer(x, y);
    return true;
  }
  x = m_pointerX;
  y = m_pointerY;
  return true;
}

void CSdlPlatform::SetSystemCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void CSdlPlatform::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
  // The pad's Tick is given the current time, virtual when headless.
  m_pad.Tick(GetTime(), m_padMessages);
  PostPadMessages();
}

void CSdlPlatform::PostPadMessages() {
  // Queued pad messages are posted in order, then the queue is emptied for the next event.
  for (const SWindowMessage& m : m_padMessages) PostMessage(m.message, m.wParam, m.lParam);
  m_padMessages.clear();
}

void CSdlPlatform::ClosePads() {
  for (SDL_GameController* pad : m_pads) SDL_GameControllerClose(pad);
  m_pads.clear();
}

void CSdlPlatform::TranslatePad(const SDL_Event& e) {
  const std::uint32_t now = GetTime();
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is the device index here; the pads already open are known by instance id.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
      for (SDL_GameController* pad : m_pads)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        m_pads.push_back(pad);
        if (m_options.verbose) std::fprintf(stderr, "orvalle: game controller %s\n", SDL_GameControllerName(pad));
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // `which` is the instance id.
      for (size_t i = 0; i < m_pads.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pads[i])) != e.cdevice.which) continue;
        SDL_GameControllerClose(m_pads[i]);
        m_pads.erase(m_pads.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      // What the pad held must not stay held (a skip that never ends, an arrow that repeats).
      m_pad.ReleaseAll(m_padMessages);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      EPadButton button;
      if (PadButton(e.cbutton.button, button))
        m_pad.Button(button, e.type == SDL_CONTROLLERBUTTONDOWN, now, m_padMessages);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const EPadAxis axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX   ? EPadAxis::kLeftX
                            : e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? EPadAxis::kLeftY
                                                                        : EPadAxis::kOther;
      m_pad.Axis(axis, e.caxis.value, now, m_padMessages);
      break;
    }
    default: break;
  }
  // Anything the pad queued for this event is posted at once.
  PostPadMessages();
}

void CSdlPlatform::Translate(const SDL_Event& e) {
  switch (e.type) {
    // kCloseBySystem tells a signal apart from the close button, which arrives as
    // SDL_WINDOWEVENT_CLOSE below.
    case SDL_QUIT: PostMessage(WM_CLOSE, kCloseBySystem, 0); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: PostMessage(WM_CLOSE, 0, 0); break;
        // The new position travels in lParam.
        case SDL_WINDOWEVENT_MOVED: PostMessage(WM_MOVE, 0, MakeLParam(e.window.data1, e.window.data2)); break;
        case SDL_WINDOWEVENT_MAXIMIZED: PostMessage(WM_SIZE, SIZE_MAXIMIZED, 0); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          // The size a plain window returns to (and the next run starts with).
          if (!m_fullScreen && !(SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)))
            SDL_GetWindowSize(m_window, &m_windowedW, &m_windowedH);
          // SDL has dropped the window surface; its successor is empty and can be shown at once.
          m_layoutDirty = true;
          m_lost = true;
          // Posts at most one activation; the surface comes back through RestoreSurface.
          PostActivation();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        // The surface is unusable until the window is shown or restored again.
        case SDL_WINDOWEVENT_HIDDEN: m_lost = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED:
          // A lost picture is restored through an activation; a visible one is only repainted on
          // exposure.
          if (m_lost)
            PostActivation();
          else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            PostMessage(WM_PAINT, 0, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          PostMessage(WM_ACTIVATEAPP, 1, 0);
          // This activation also serves for the loss, so PostActivation adds none until
          // RestoreSurface.
          if (m_lost) m_activationPosted = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: PostMessage(WM_ACTIVATEAPP, 0, 0); break;
        case SDL_WINDOWEVENT_ENTER: PostMessage(WM_SETCURSOR, 0, 0); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int vk = VirtualKey(e.key.keysym.sym);
      if (!vk) break;
      const bool down = e.type == SDL_KEYDOWN;
      // Alt and its combinations are system keys, which the game ignores.
      const bool system = vk == VK_MENU || (e.key.keysym.mod & KMOD_ALT);
      LPARAM l = 1;
      // Windows keystroke lParam: a repeat count of 1, with bit 30 set on autorepeat because the
      // key was already down.
      if (down && e.key.repeat) l |= LPARAM{0x40000000};
      // Key-up sets bits 30 and 31 (was down, now released) with a count of 1; releases are always
      // WM_KEYUP, even with Alt held.
      if (!down) l = static_cast<LPARAM>(0xC0000001u);
      PostMessage(down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : WM_KEYUP, static_cast<WPARAM>(vk), l);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: TranslatePad(e); break;
    case SDL_MOUSEMOTION:
      PostMessage(WM_MOUSEMOVE, ButtonBits(), PointerLParam(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                    : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      // Buttons other than left, right and middle are dropped.
      if (b < 0) break;
      const WPARAM bits[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The button bits change before posting, so a down message already includes the button and
      // an up message no longer does.
      if (down)
        m_buttons |= bits[b];
      else
        m_buttons &= ~bits[b];
      static constexpr std::uint32_t downMsg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
      static constexpr std::uint32_t upMsg[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
      PostMessage(down ? downMsg[b] : upMsg[b], m_buttons, PointerLParam(e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      int steps = e.wheel.y;
      // Flipped wheels report inverted, so the sign is restored to the usual direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) break;
      // Clamped to a signed 16-bit range; a negative delta keeps its two's-complement low word.
      const int delta = std::clamp(steps * WHEEL_DELTA, -32768, 32767);
      // The delta fills the high word of wParam above the button bits, and lParam carries the last
      // mapped pointer in game pixels.
      PostMessage(WM_MOUSEWHEEL, (static_cast<WPARAM>(delta & 0xFFFF) << 16) | m_buttons,
                  MakeLParam(m_pointerX, m_pointerY));
      break;
    }
    default: break;
  }
}
