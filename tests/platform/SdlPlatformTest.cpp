// The SDL backend's presentation on the dummy video driver: what the window shows in every layout,
// what a frame of dirty rectangles touches, and how a surface lost to the window system comes back
// through the engine's activation path; and game controller events turned into key messages.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CBackBuffer.h"
#include "graphics/CGraphics.h"
#include "graphics/CScreen.h"
#include "platform/Geometry.h"
#include "platform/sdl/CSdlPlatform.h"

namespace {

// Every game pixel carries its own coordinates and a mark of the picture it belongs to, so that
// a window pixel tells which game pixel of which picture it shows. Black (0) is the border.
constexpr std::uint32_t kFirst = 0x800000, kSecond = 0x400000;
std::uint32_t Coded(std::uint32_t mark, int x, int y) { return mark | static_cast<std::uint32_t>(y) << 12 | x; }
int CodedX(std::uint32_t p) { return static_cast<int>(p & 0xFFF); }
int CodedY(std::uint32_t p) { return static_cast<int>((p >> 12) & 0x3FF); }

void PaintCoded(std::uint32_t mark) {
  std::uint32_t* px = CBackBuffer::Pixels();
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) px[y * 800 + x] = Coded(mark, x, y);
}

struct SMessage {
  std::uint32_t message;
  WPARAM wParam;
};

class SdlPlatformTest : public ::testing::Test {
 protected:
  void TearDown() override { Close(); }

  void Close() {
    screen.Destroy();
    if (m_graphics) GraphicsShutdown();
    m_graphics = false;
    InstallPlatform(nullptr);
    s_screen = nullptr;
    platform.reset();
  }

  void Open(int scale, bool fullScreen, bool streamingTexture = false) {
    SSdlOptions options;
    options.headless = true;
    options.scale = scale;
    options.streamingTexture = streamingTexture;
    platform = std::make_unique<CSdlPlatform>(options);
    std::string error;
    ASSERT_TRUE(platform->Init(error)) << error;
    InstallPlatform(platform.get());
    s_messages.clear();
    HWND window = platform->CreateMainWindow("test", 0, 0, kScreenWidth, kScreenHeight, fullScreen, &WindowProc);
    ASSERT_NE(window, nullptr);
    platform->ShowMainWindow(true);
    ASSERT_TRUE(GraphicsStartup(kScreenWidth, kScreenHeight));
    m_graphics = true;
    ASSERT_TRUE(screen.Create(window, nullptr, kScreenWidth, kScreenHeight, 32, fullScreen));
    screen.SetDisplaySize(1 << 20, 1 << 20);
    s_screen = &screen;
    Dispatch();
  }

  // Hands every queued message to the window procedure.
  void Dispatch() {
    SWindowMessage m;
    while (platform->PeekMessage() && platform->GetMessage(m)) platform->DispatchMessage(m);
  }

  void PresentWhole() {
    CBackBuffer::RequestFullRedraw();
    CBackBuffer::BeginFrameDirty();
    screen.PresentBackBuffer(32);
  }

  void PresentDirty(const std::vector<SPresentRect>& rects) {
    CBackBuffer::BeginFrameDirty();
    for (const SPresentRect& r : rects) CBackBuffer::AddDirtyRect(r.x, r.y, r.w, r.h);
    ASSERT_FALSE(CBackBuffer::IsFullRedraw());
    screen.PresentBackBuffer(32);
  }

  std::vector<std::uint32_t> Window() {
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(platform->ReadWindow(pixels, m_windowW, m_windowH));
    return pixels;
  }

  int ActivationsPosted() const {
    int n = 0;
    for (const SMessage& m : s_messages) n += m.message == WM_ACTIVATEAPP && m.wParam != 0;
    return n;
  }

  // The engine's handling: on activation restore a lost surface and redraw everything.
  static LRESULT WindowProc(HWND, std::uint32_t message, WPARAM wParam, LPARAM) {
    s_messages.push_back(SMessage{message, wParam});
    if (message == WM_ACTIVATEAPP && wParam && s_screen && s_screen->RestoreSurfaces(true)) CBackBuffer::RequestFullRedraw();
    return 0;
  }

  std::unique_ptr<CSdlPlatform> platform;
  CScreen screen;
  int m_windowW = 0, m_windowH = 0;
  bool m_graphics = false;
  static inline std::vector<SMessage> s_messages;
  static inline CScreen* s_screen = nullptr;
};

struct SLayoutCase {
  const char* name;
  int scale;
  bool fullScreen;
  bool streamingTexture;
  SPresentRect view;  // the dummy display is 1024x768
};

const SLayoutCase kLayouts[] = {
    {"window 1:1", 0, false, false, {0, 0, 800, 600}},
    {"full screen, stretched", 0, true, false, {0, 0, 1024, 768}},
    {"full screen, whole multiples", 1, true, false, {112, 84, 800, 600}},
    {"double-size window", 2, false, false, {0, 0, 1600, 1200}},
    {"streaming texture, full screen", 0, true, true, {0, 0, 1024, 768}},
};

TEST_F(SdlPlatformTest, DirtyRectanglesShowExactlyWhatAWholeFrameWould) {
  // A pointer-sized change, a pixel in the corner and a sliver on the far edge.
  const std::vector<SPresentRect> dirty = {{500, 300, 32, 32}, {0, 0, 1, 1}, {795, 597, 5, 3}};
  for (const SLayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    Open(c.scale, c.fullScreen, c.streamingTexture);
    if (HasFatalFailure()) return;
    PaintCoded(kFirst);
    PresentWhole();
    const SPresentRect v = platform->View();
    ASSERT_EQ(v.x, c.view.x);
    ASSERT_EQ(v.y, c.view.y);
    ASSERT_EQ(v.w, c.view.w);
    ASSERT_EQ(v.h, c.view.h);
    const std::vector<std::uint32_t> whole = Window();
    ASSERT_EQ(whole.size(), static_cast<size_t>(m_windowW) * m_windowH);
    // The picture fills the view with its aspect kept, corners to corners; the border is black.
    const auto at = [&](const std::vector<std::uint32_t>& p, int x, int y) { return p[static_cast<size_t>(y) * m_windowW + x]; };
    EXPECT_EQ(at(whole, v.x, v.y), Coded(kFirst, 0, 0));
    EXPECT_EQ(at(whole, v.x + v.w - 1, v.y + v.h - 1), Coded(kFirst, 799, 599));
    EXPECT_EQ(at(whole, v.x + v.w / 2, v.y + v.h / 2), Coded(kFirst, 400, 300));
    int wrong = 0;
    for (int y = 0; y < m_windowH; ++y)
      for (int x = 0; x < m_windowW; ++x) {
        const bool inside = x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h;
        const std::uint32_t p = at(whole, x, y);
        // Each window pixel shows the game pixel under its centre, give or take one for rounding.
        const double gx = (x - v.x + 0.5) * 800.0 / v.w, gy = (y - v.y + 0.5) * 600.0 / v.h;
        const bool ok = inside ? (p & kFirst) && CodedX(p) >= gx - 1 && CodedX(p) <= gx && CodedY(p) >= gy - 1 && CodedY(p) <= gy
                               : p == 0;
        wrong += !ok;
      }
    EXPECT_EQ(wrong, 0);

    // The whole back buffer changes, but only the dirty rectangles are presented: the window
    // shows the new picture exactly where a game pixel inside them is shown, the old one elsewhere.
    PaintCoded(kSecond);
    const int updatesBefore = platform->WindowUpdateCount();
    PresentDirty(dirty);
    const std::vector<std::uint32_t> after = Window();
    EXPECT_EQ(platform->WindowUpdateCount(), updatesBefore + 1);  // one hand-over for the frame
    int misplaced = 0, changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      const std::uint32_t old = whole[i];
      bool inDirty = false;
      for (const SPresentRect& r : dirty)
        inDirty |= old != 0 && CodedX(old) >= r.x && CodedX(old) < r.x + r.w && CodedY(old) >= r.y && CodedY(old) < r.y + r.h;
      const std::uint32_t expected = inDirty ? (old & ~kFirst) | kSecond : old;
      misplaced += after[i] != expected;
      changed += after[i] != old;
    }
    EXPECT_EQ(misplaced, 0);
    EXPECT_GT(changed, 0);

    if (c.streamingTexture) {
      // The renderer shows the whole window again for any change.
      ASSERT_EQ(platform->LastWindowUpdate().size(), 1u);
      EXPECT_EQ(platform->LastWindowUpdate()[0].w, m_windowW);
    } else if (v.w == 800 && v.x == 0) {
      // 1:1 the dirty rectangles themselves reach the window, nothing more.
      ASSERT_EQ(platform->LastWindowUpdate().size(), dirty.size());
      for (size_t i = 0; i < dirty.size(); ++i) {
        EXPECT_EQ(platform->LastWindowUpdate()[i].x, dirty[i].x);
        EXPECT_EQ(platform->LastWindowUpdate()[i].w, dirty[i].w);
        EXPECT_EQ(platform->LastWindowUpdate()[i].h, dirty[i].h);
      }
    } else {
      // Scaled: each hand-over rectangle covers no more than its dirty rectangle at the window's scale.
      ASSERT_EQ(platform->LastWindowUpdate().size(), dirty.size());
      for (size_t i = 0; i < dirty.size(); ++i) {
        const SPresentRect& u = platform->LastWindowUpdate()[i];
        EXPECT_LE(u.w, (dirty[i].w * v.w + 799) / 800 + 2);
        EXPECT_LE(u.h, (dirty[i].h * v.h + 599) / 600 + 2);
      }
    }
    Close();
  }
}

struct SLossCase {
  const char* name;
  void (*lose)(CSdlPlatform&);
  void (*regain)(CSdlPlatform&);  // nullptr: the window can be shown again at once
};

const SLossCase kLosses[] = {
    {"going full screen (new size)", [](CSdlPlatform& p) { p.SetFullScreen(true); }, nullptr},
    {"back to a window (new size)",
     [](CSdlPlatform& p) {
       p.SetFullScreen(true);
       p.SetFullScreen(false);
     },
     nullptr},
    {"hidden, then shown", [](CSdlPlatform& p) { p.ShowMainWindow(false); }, [](CSdlPlatform& p) { p.ShowMainWindow(true); }},
};

TEST_F(SdlPlatformTest, LostSurfaceComesBackThroughActivation) {
  for (const SLossCase& c : kLosses) {
    SCOPED_TRACE(c.name);
    Open(0, false);
    if (HasFatalFailure()) return;
    PaintCoded(kFirst);
    PresentWhole();
    ASSERT_FALSE(platform->IsSurfaceLost());
    s_messages.clear();

    c.lose(*platform);
    ASSERT_TRUE(platform->PeekMessage() || c.regain);  // SDL's events become messages
    EXPECT_TRUE(platform->IsSurfaceLost());
    if (c.regain) {
      Dispatch();
      // Nothing can be shown, and no activation comes before the window is back.
      EXPECT_EQ(ActivationsPosted(), 0);
      const int updates = platform->WindowUpdateCount();
      PresentWhole();
      EXPECT_EQ(platform->WindowUpdateCount(), updates);
      EXPECT_FALSE(screen.RestoreSurfaces(true));
      EXPECT_TRUE(platform->IsSurfaceLost());
      c.regain(*platform);
    }
    // The engine's activation path restores the surface and asks for a full redraw, which then
    // shows the picture in the new layout.
    PaintCoded(kSecond);
    CBackBuffer::BeginFrameDirty();
    Dispatch();
    EXPECT_EQ(ActivationsPosted(), 1);
    EXPECT_FALSE(platform->IsSurfaceLost());
    CBackBuffer::BeginFrameDirty();
    EXPECT_TRUE(CBackBuffer::IsFullRedraw());
    screen.PresentBackBuffer(32);
    const std::vector<std::uint32_t> shown = Window();
    const SPresentRect v = platform->View();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[static_cast<size_t>(v.y + v.h - 1) * m_windowW + v.x + v.w - 1], Coded(kSecond, 799, 599));
    Close();
  }
}

}  // namespace

namespace {

SDL_Event PadButtonEvent(std::uint8_t button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = 0;
  e.cbutton.button = button;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event PadAxisEvent(std::uint8_t axis, std::int16_t value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

}  // namespace

TEST_F(SdlPlatformTest, PadEventsArriveAsTheKeysTheyStandFor) {
  Open(0, false);
  if (HasFatalFailure()) return;
  s_messages.clear();
  // Synthetic events as SDL reports a pad's: buttons, the stick, and the pad unplugged while
  // its shoulder and stick are held (no pad is open, so the removal only lets go).
  std::vector<SDL_Event> events = {
      PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true),           PadButtonEvent(SDL_CONTROLLER_BUTTON_A, false),
      PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true),           PadButtonEvent(SDL_CONTROLLER_BUTTON_START, true),
      PadButtonEvent(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), PadButtonEvent(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
      PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, 3000),           PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, 32000),
      PadButtonEvent(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
  };
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 12345;
  events.push_back(removed);
  for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  Dispatch();
  std::vector<std::pair<std::uint32_t, WPARAM>> keys;
  for (const SMessage& m : s_messages)
    if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_MOUSEWHEEL)
      keys.emplace_back(m.message,
                        m.message == WM_MOUSEWHEEL ? static_cast<WPARAM>(HighWordSigned(m.wParam)) : m.wParam);
  const std::vector<std::pair<std::uint32_t, WPARAM>> expected = {
      {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, 'M'},
      {WM_MOUSEWHEEL, WHEEL_DELTA}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_CONTROL},
      {WM_KEYUP, VK_DOWN}, {WM_KEYUP, VK_LEFT}, {WM_KEYUP, VK_CONTROL},
  };
  EXPECT_EQ(keys, expected);
}

// A signal (SDL_QUIT) closes without asking; the window's close button is the player's and asks.
TEST_F(SdlPlatformTest, ASignalClosesAsTheSystemTheCloseButtonAsThePlayer) {
  Open(0, false);
  if (HasFatalFailure()) return;
  s_messages.clear();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&close), 1) << SDL_GetError();
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  Dispatch();
  std::vector<WPARAM> closes;
  for (const SMessage& m : s_messages)
    if (m.message == WM_CLOSE) closes.push_back(m.wParam);
  EXPECT_EQ(closes, (std::vector<WPARAM>{0, kCloseBySystem}));
}
