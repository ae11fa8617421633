// Kinds whose every pixel is fixed: the zoom from a rectangle (36), the zoom in (37), the sprite
// animation (63), the stretched picture's modes (65), the colour through two masks (78), the
// receding scroll (91), the swinging rows (92) and the row-shift draw beneath them. Each expected screen is worked out here, from the
// kinds' formulas, by small reference loops that share nothing with the code under test; next to
// each, a few pixels are pinned by hand, so that a formula misread in both places still fails.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "effects/CEffect.h"
#include "effects/CEffectPixels.h"
#include "tests/effects/EffectsFixture.h"

namespace {
constexpr int W = 800, H = 600;
constexpr double kPi = 3.14159265358979323846;
using Pixels = std::vector<std::uint32_t>;

struct Pic {
  int w, h;
  std::function<std::uint32_t(int, int)> px;
  std::function<std::uint8_t(int, int)> alpha;  // empty: no mask
};

int Byte(std::uint32_t p, int k) { return static_cast<int>((p >> (8 * k)) & 0xFF); }
template <class F>
std::uint32_t PerByte(F f) {
  std::uint32_t r = 0;
  for (int k = 0; k < 4; ++k) r |= static_cast<std::uint32_t>(f(k)) << (8 * k);
  return r;
}
// Draw through a mask byte a.
std::uint32_t MaskBlend(std::uint32_t s, std::uint32_t d, int a) {
  return PerByte([&](int k) { return Byte(s, k) * a / 256 + Byte(d, k) * (256 - a) / 256; });
}
// The row-shift draw's blend, with 255 - t where Draw has 256 - a.
std::uint32_t RowBlend(std::uint32_t s, std::uint32_t d, int t) {
  return PerByte([&](int k) { return Byte(s, k) * t / 256 + Byte(d, k) * (255 - t) / 256; });
}
// DrawFaded at t in 256ths.
std::uint32_t Faded(std::uint32_t s, std::uint32_t d, int t) {
  return PerByte([&](int k) { return (Byte(s, k) * t + Byte(d, k) * (256 - t)) / 256; });
}
// DrawKeyedFaded on a partial mask byte a at t in 256ths.
std::uint32_t KeyedFaded(std::uint32_t s, std::uint32_t d, int a, int t) {
  const int m = a * t / 256;
  return PerByte([&](int k) { return (Byte(s, k) * m + Byte(d, k) * (255 - m)) / 256; });
}

std::uint32_t Backdrop(int x, int y) { return Noise(x + 811, y + 397); }
Pixels BackdropScreen() {
  Pixels s(static_cast<std::size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) s[static_cast<std::size_t>(y) * W + x] = Backdrop(x, y);
  return s;
}
// A mask with runs of 0 and 255 and every partial value between them.
std::uint8_t Alpha(int x, int y) {
  const int v = (x * 11 + y * 17) % 300;
  return static_cast<std::uint8_t>(v < 255 ? v : v < 280 ? 255 : 0);
}
int Op(const std::vector<std::int32_t>& ops, int i, int fallback) { return i < static_cast<int>(ops.size()) ? ops[i] : fallback; }
// Every pixel names its own place, so a pinned pixel says where it was taken from.
std::uint32_t Coord(int x, int y) { return static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 12; }
constexpr std::uint32_t Grey(int v) { return static_cast<std::uint32_t>(v) * 0x010101u; }

// The row-shift draw: row r of the source rectangle to screen row dy + r from column dx + off[r].
void RowShift(Pixels& screen, const Pic& pic, int sx, int sy, int w, int h, int dx, int dy, const std::vector<int>& off,
              bool masked) {
  if (masked && !pic.alpha) return;
  for (int r = 0; r < h; ++r) {
    const int y = dy + r;
    if (y < 0 || y >= H) continue;
    for (int i = 0; i < w; ++i) {
      const long long x = static_cast<long long>(dx) + off[r] + i;
      if (x < 0 || x >= W) continue;
      std::uint32_t& d = screen[static_cast<std::size_t>(y) * W + x];
      const std::uint32_t s = pic.px(sx + i, sy + r);
      const int t = masked ? pic.alpha(sx + i, sy + r) : 255;
      if (t == 255)
        d = s;
      else if (t != 0)
        d = RowBlend(s, d, t);
    }
  }
}
}  // namespace

TEST_F(EffectsTest, RowShiftDrawMovesEachRowAndBlendsThroughTheMask) {
  const Pic sprite{160, 90, Noise, Alpha};
  ShowExact(6, sprite.w, sprite.h, sprite.px, sprite.alpha);
  ShowExact(7, sprite.w, sprite.h, sprite.px);
  const struct {
    int sx, sy, w, h, dx, dy;
    std::function<int(int)> offset;
    bool masked;
    int slot;
  } cases[] = {
      // Rows above the top are dropped with their own offsets; the left edge is cut.
      {10, 5, 150, 80, -20, -30, [](int r) { return (r * 7) % 61 - 30; }, true, 6},
      // Opaque rows cut at the right and at the bottom.
      {0, 0, 160, 90, 700, 550, [](int r) { return -3 * r; }, false, 6},
      // Rows pushed far out to either side, others in place.
      {4, 2, 120, 70, 300, 200, [](int r) { return r % 3 == 0 ? 700 : r % 3 == 1 ? -350 : r; }, true, 6},
      // The mask of a picture without one: nothing.
      {0, 0, 160, 90, 100, 100, [](int r) { return r; }, true, 7},
  };
  for (const auto& c : cases) {
    std::vector<int> offsets(static_cast<std::size_t>(c.h));
    for (int r = 0; r < c.h; ++r) offsets[static_cast<std::size_t>(r)] = c.offset(r);
    FillScreen(Backdrop);
    Pixels want = BackdropScreen();
    RowShift(want, c.slot == 6 ? sprite : Pic{160, 90, Noise, nullptr}, c.sx, c.sy, c.w, c.h, c.dx, c.dy, offsets, c.masked);
    CEffectPixels::RowShiftDraw(*fx->GetPicture(c.slot), c.sx, c.sy, c.w, c.h, c.dx, c.dy, offsets.data(), c.masked);
    EXPECT_TRUE(ScreenIs(want)) << "draw at " << c.dx << ", " << c.dy;
  }
}

// The same draw on a handful of pixels worked out by hand: grey 200 over grey 100.
TEST_F(EffectsTest, RowShiftDrawPinnedPixels) {
  static const std::uint8_t kAlpha[2][4] = {{255, 128, 0, 1}, {128, 255, 255, 255}};
  ShowExact(6, 4, 2, [](int, int) { return Grey(200); }, [](int x, int y) { return kAlpha[y][x]; });
  const int offsets[2] = {3, -2};
  FillScreen([](int, int) { return Grey(100); });
  CEffectPixels::RowShiftDraw(*fx->GetPicture(6), 0, 0, 4, 2, 10, 10, offsets, true);
  const struct {
    int x, y;
    std::uint32_t want;
  } cases[] = {
      {12, 10, Grey(100)},  // row 0 starts at 10 + 3
      {13, 10, Grey(200)},  // t = 255 copies
      {14, 10, Grey(149)},  // t = 128: 200*128/256 + 100*127/256 = 100 + 49 (Draw's 256 - a would give 150)
      {15, 10, Grey(100)},  // t = 0 keeps the screen
      {16, 10, Grey(99)},   // t = 1: 200*1/256 + 100*254/256 = 0 + 99
      {17, 10, Grey(100)},
      {7, 11, Grey(100)},   // row 1 starts at 10 - 2
      {8, 11, Grey(149)},
      {11, 11, Grey(200)},
      {12, 11, Grey(100)},
  };
  for (const auto& c : cases) EXPECT_EQ(Px(c.x, c.y), c.want) << c.x << ", " << c.y;
}

namespace {
// Kind 36 on an opaque layer over its own screen-sized picture src.
Pixels ZoomFromRect(const Pic& src, int counter, int limit, int L, int T, int R, int B, int dir) {
  Pixels out(static_cast<std::size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) out[static_cast<std::size_t>(y) * W + x] = src.px(x, y);  // the standard draw
  L = std::max(L, 0), T = std::max(T, 0), R = std::min(R, W), B = std::min(B, H);
  if (L >= R || T >= B) return out;
  int n = limit, k = counter;
  if (n < 1) n = k = 1;
  if (dir == 0) k = n - k;
  const int h = (256 * k + n / 2) / n;
  const int left = std::max(0, L - L * h / 256), top = std::max(0, T - T * h / 256);
  const int right = std::min(W, R + h * (W - R) / 256), bottom = std::min(H, B + (H - B) * h / 256);
  const int dw = right - left, dh = bottom - top;
  const bool atRest = dir == 0 && k == 0;
  for (int j = 0; j < dh; ++j)
    for (int i = 0; i < dw; ++i) {
      std::uint32_t v = 0;
      if (atRest && dw == W / 2 && dh == H / 2) {
        const std::uint32_t a = src.px(2 * i, 2 * j), b = src.px(2 * i + 1, 2 * j), c = src.px(2 * i, 2 * j + 1);
        v = PerByte([&](int q) { return (Byte(a, q) + Byte(b, q) + 2 * Byte(c, q)) / 4; });
      } else if (atRest && dw == W / 4 && dh == H / 4) {
        for (int ch = 0; ch < 3; ++ch) {
          int sum = 0;
          for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) sum += Byte(src.px(4 * i + col, 4 * j + r), ch);
          v |= static_cast<std::uint32_t>(sum / 16) << (8 * ch);
        }
      } else {
        v = src.px(W * i / dw, j * (256 * H / dh) / 256);
      }
      out[static_cast<std::size_t>(top + j) * W + left + i] = v;
    }
  return out;
}
}  // namespace

TEST_F(EffectsTest, ZoomFromARectangleSamplesOrFiltersAsItsFormulaSays) {
  // Every byte differs, the top byte too, so the filtered means show which bytes they take.
  const Pic bg{W, H, [](int x, int y) { return Noise(x, y) | (static_cast<std::uint32_t>(x * 5 + y * 3) & 0xFF) << 24; }, nullptr};
  ShowExact(0, W, H, bg.px);
  const struct {
    std::vector<std::int32_t> ops;
    int counter;
  } cases[] = {
      {{}, 2},                            // defaults: 160, 120 .. 640, 480 over 5 ticks, sampled
      {{8, 200, 150, 600, 450, 0}, 8},    // at the rectangle, half the screen: filtered
      {{8, 300, 225, 500, 375, 0}, 8},    // a quarter of the screen: means of 4 x 4
      {{8, 200, 150, 600, 450, 1}, 0},    // the same rectangle outwards is sampled
      {{0, 200, 150, 600, 450, 0}, 0},    // no count: n = k = 1, so at the rectangle
      {{8, 300, 225, 500, 375, 0}, 7},    // one tick before the rest: sampled
      {{6, -40, 100, 900, 500, 1}, 3},    // cut to the screen
      {{7, 10, 20, 790, 590, 0}, 5},      // halves rounded up in the progress
      {{5, 500, 100, 400, 300, 0}, 2},    // empty: the picture alone
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(0, 36, c.ops));
    EXPECT_EQ(L(0).Limit(), Op(c.ops, 0, 5));
    L(0)[EffectLayer::kCounter] = c.counter;
    Draw();
    const Pixels want = ZoomFromRect(bg, c.counter, Op(c.ops, 0, 5), Op(c.ops, 1, 160), Op(c.ops, 2, 120), Op(c.ops, 3, 640),
                                     Op(c.ops, 4, 480), Op(c.ops, 5, 0));
    EXPECT_TRUE(ScreenIs(want)) << "operands " << ::testing::PrintToString(c.ops) << " at " << c.counter;
  }
  // Only a picture of the screen's size is zoomed.
  ShowExact(0, 400, 300, bg.px);
  ASSERT_TRUE(Start(0, 36, {8, 200, 150, 600, 450, 0}));
  L(0)[EffectLayer::kCounter] = 8;
  FillScreen(Backdrop);
  Draw();
  EXPECT_TRUE(ScreenIs([&](int x, int y) { return x < 400 && y < 300 ? bg.px(x, y) : Backdrop(x, y); }));
}

// Kind 36 on a few pixels worked out by hand.
TEST_F(EffectsTest, ZoomFromARectangleHandPinned) {
  ShowExact(0, W, H, Coord);
  const struct {
    std::vector<std::int32_t> ops;
    int counter, x, y;
    std::uint32_t want;
  } sampled[] = {
      // Defaults at 2 of 5 towards the rectangle: k = 5 - 2 = 3, h = (768 + 2) / 5 = 154 (153.6 rounded);
      // left 160 - 160*154/256 = 64, top 120 - 72 = 48, right 640 + 96 = 736, bottom 480 + 72 = 552.
      {{}, 2, 64, 48, Coord(0, 0)},
      {{}, 2, 63, 48, Coord(63, 48)},      // outside: the picture as drawn
      {{}, 2, 100, 100, Coord(42, 61)},    // 800*36/672 = 42; q = 153600/504 = 304, 52*304/256 = 61
      {{}, 2, 735, 551, Coord(798, 597)},  // 800*671/672 = 798; 503*304/256 = 597
      {{}, 2, 736, 552, Coord(736, 552)},
      // At the rectangle going outwards nothing is filtered: 400 x 300, every second pixel.
      {{8, 200, 150, 600, 450, 1}, 0, 205, 157, Coord(10, 14)},
  };
  for (const auto& c : sampled) {
    ASSERT_TRUE(Start(0, 36, c.ops));
    L(0)[EffectLayer::kCounter] = c.counter;
    Draw();
    EXPECT_EQ(Px(c.x, c.y), c.want) << ::testing::PrintToString(c.ops) << " at " << c.counter << ": " << c.x << ", " << c.y;
  }
  // h = 256 is the whole screen sampled one to one: the picture unchanged.
  for (const auto& [dir, counter] : {std::pair{0, 0}, std::pair{1, 8}}) {
    ASSERT_TRUE(Start(0, 36, {8, 200, 150, 600, 450, dir}));
    L(0)[EffectLayer::kCounter] = counter;
    Draw();
    EXPECT_TRUE(ScreenIs(Coord)) << dir;
  }

  // The filters, on bytes small enough to add by hand: blue 8(x mod 4) + 64(y mod 4), green 128,
  // red x, top byte y.
  ShowExact(0, W, H, [](int x, int y) {
    return static_cast<std::uint32_t>(8 * (x & 3) + 64 * (y & 3)) | 0x8000u | static_cast<std::uint32_t>(x & 0xFF) << 16 |
           static_cast<std::uint32_t>(y & 0x7F) << 24;
  });
  const struct {
    std::vector<std::int32_t> ops;
    int x, y;
    std::uint32_t want;
  } filtered[] = {
      // Half size from (0, 0), (1, 0) and twice (0, 1): blue (0 + 8 + 2*64)/4 = 34.
      {{8, 200, 150, 600, 450, 0}, 200, 150, 0x00008022u},
      // (10, 14), (11, 14), 2 x (10, 15): blue (144 + 152 + 2*208)/4 = 178, red (10 + 11 + 20)/4 = 10,
      // top (14 + 14 + 30)/4 = 14.
      {{8, 200, 150, 600, 450, 0}, 205, 157, 0x0E0A80B2u},
      // Quarter size, block (40..43, 20..23): blue 4*(8*6) + 4*(64*6) = 1728, /16 = 108; red 4*166/16 = 41; top 0.
      {{8, 300, 225, 500, 375, 0}, 310, 230, 0x0029806Cu},
  };
  for (const auto& c : filtered) {
    ASSERT_TRUE(Start(0, 36, c.ops));
    L(0)[EffectLayer::kCounter] = 8;
    Draw();
    EXPECT_EQ(Px(c.x, c.y), c.want) << ::testing::PrintToString(c.ops) << ": " << c.x << ", " << c.y;
  }
}

TEST_F(EffectsTest, ZoomInScalesTheMovingRectangleToTheScreen) {
  ShowExact(0, W, H, Noise);
  const struct {
    std::vector<std::int32_t> ops;
    int counter;
    int x, y, w, h;  // the target rectangle as stored
  } cases[] = {
      {{}, 0, 200, 150, 400, 300},                      // the whole screen at the start
      {{}, 7, 200, 150, 400, 300},
      {{}, 20, 200, 150, 400, 300},                     // the rectangle at the end
      {{7, 100, 50, 300, 200, 1}, 3, 100, 50, 300, 200}, // backwards; (300 - 800) * 4 / 7 truncates
      {{10, 700, 500, 300, 200}, 4, 500, 400, 300, 200}, // kept inside the screen
      {{5, 10, 10, 0, 5000}, 2, 10, 0, 1, 600},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(0, 37, c.ops));
    EXPECT_EQ(L(0).P(1), c.x);
    EXPECT_EQ(L(0).P(2), c.y);
    EXPECT_EQ(L(0).P(3), c.w);
    EXPECT_EQ(L(0).P(4), c.h);
    EXPECT_FALSE(fx->Effect(37)->DrawPicture(L(0), 0));
    L(0)[EffectLayer::kCounter] = c.counter;
    Draw();
    const int n = std::max(1, L(0).Limit());
    const int s = Op(c.ops, 5, 0) ? n - c.counter : c.counter;
    const int x = c.x * s / n, y = c.y * s / n, w = W + (c.w - W) * s / n, h = H + (c.h - H) * s / n;
    const long long stepX = (static_cast<long long>(w) << 16) / W, stepY = (static_cast<long long>(h) << 16) / H;
    EXPECT_TRUE(ScreenIs([&](int X, int Y) {
      return Noise(x + static_cast<int>(X * stepX >> 16), y + static_cast<int>(Y * stepY >> 16));
    })) << "operands " << ::testing::PrintToString(c.ops) << " at " << c.counter;
  }
}

// Kind 37 on a few pixels worked out by hand.
TEST_F(EffectsTest, ZoomInHandPinned) {
  ShowExact(0, W, H, Coord);
  ASSERT_TRUE(Start(0, 37, {}));
  Draw();  // counter 0: the whole picture, one to one
  EXPECT_TRUE(ScreenIs(Coord));
  const struct {
    std::vector<std::int32_t> ops;
    int counter, x, y;
    std::uint32_t want;
  } cases[] = {
      // Half way to (200, 150, 400, 300): (100, 75, 600, 450), steps of 0.75.
      {{}, 10, 0, 0, Coord(100, 75)},
      {{}, 10, 3, 5, Coord(102, 78)},      // 100 + 2.25, 75 + 3.75, truncated
      {{}, 10, 799, 599, Coord(699, 524)},  // 100 + 599.25, 75 + 449.25
      // At the end the rectangle is doubled.
      {{}, 20, 0, 0, Coord(200, 150)},
      {{}, 20, 799, 599, Coord(599, 449)},
      // Backwards at 3 of 7 is s = 4: x 400/7 = 57, y 200/7 = 28, w 800 - 2000/7 = 515 and
      // h 600 - 1600/7 = 372 (towards zero); steps 515*65536/800 = 42188 and 372*65536/600 = 40632;
      // 799*42188 >> 16 = 514, 599*40632 >> 16 = 371.
      {{7, 100, 50, 300, 200, 1}, 3, 799, 599, Coord(571, 399)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(0, 37, c.ops));
    L(0)[EffectLayer::kCounter] = c.counter;
    Draw();
    EXPECT_EQ(Px(c.x, c.y), c.want) << ::testing::PrintToString(c.ops) << " at " << c.counter << ": " << c.x << ", " << c.y;
  }
}

// Kind 65 at 100 % places a 100 x 80 picture's centre on the screen's: (350, 260). Mode 0 copies
// it, mode 1 skips the pixels of its first pixel's colour whether or not it has a mask, mode 2
// goes through the mask (the colour key without one).
TEST_F(EffectsTest, StretchedPictureModesKeyOrMask) {
  constexpr std::uint32_t kKey = 0x00FF00FFu;
  auto px = [](int x, int y) { return ((x / 10 + y / 10) & 1) ? Coord(x, y) + 1 : kKey; };
  auto alpha = [](int x, int) { return static_cast<std::uint8_t>(x < 50 ? 0 : 255); };
  auto keyed = [&](int x, int y, std::uint32_t d) { return px(x, y) == kKey ? d : px(x, y); };
  auto masked = [&](int x, int y, std::uint32_t d) { return alpha(x, y) ? px(x, y) : d; };
  auto copied = [&](int x, int y, std::uint32_t) { return px(x, y); };
  const struct {
    int mode;
    bool hasMask;
    std::function<std::uint32_t(int, int, std::uint32_t)> want;
  } cases[] = {
      {0, false, copied}, {1, false, keyed}, {2, false, keyed},
      {0, true, copied},  {2, true, masked}, {1, true, keyed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.hasMask ? " with a mask" : " without a mask"));
    fx = std::make_unique<CEffectManager>();
    if (c.hasMask)
      ShowExact(6, 100, 80, px, alpha);
    else
      ShowExact(6, 100, 80, px);
    ASSERT_TRUE(Start(6, 65, {20, 0, 0, 100, 100, 100, 100, c.mode}));
    FillScreen(Backdrop);
    fx->Effect(65)->DrawOver(L(6), 6);
    EXPECT_TRUE(ScreenIs([&](int x, int y) {
      const bool inside = x >= 350 && x < 450 && y >= 260 && y < 340;
      return inside ? c.want(x - 350, y - 260, Backdrop(x, y)) : Backdrop(x, y);
    }));
  }
  // Mode 1 with a mask, pinned: (0, 0) is the key, (10, 0) a coloured pixel where the mask is 0.
  EXPECT_EQ(Px(350, 260), Backdrop(350, 260));
  EXPECT_EQ(Px(360, 260), 0x0000000Bu);
}

TEST_F(EffectsTest, SpriteAnimationPlaysItsCellsAlongItsPath) {
  // Sheets of 4 x 2 cells of 32 x 32: layer 6 with a mask, layer 7 keyed on its top-left pixel.
  const Pic masked{128, 64, Noise, Alpha};
  const std::uint32_t key = Noise(0, 0);
  const Pic keyed{128, 64, [&](int x, int y) { return (x + y) % 5 == 0 ? key : Noise(x, y); }, nullptr};
  ShowExact(6, masked.w, masked.h, masked.px, masked.alpha);
  ShowExact(7, keyed.w, keyed.h, keyed.px);
  const struct {
    int layer;
    std::vector<std::int32_t> ops;
    int counter;
  } cases[] = {
      {6, {12, 32, 32, 2, 10, 20, 110, 60}, 5},                        // opaque, moving: cell 2
      {6, {12, 32, 32, 1, 0, 0, 0, 0, 1, 3, 2}, 7},                    // through the mask, cells wrap at 3
      {6, {10, 32, 32, 1, 700, 580, 700, 580, 2, 0, 3, 30, 90}, 4},    // level 90 -> 30 at 4 of 10, cut at the bottom
      {6, {10, 32, 32, 3, 400, 300, 200, 100, 2, 0, 0, 100, 100}, 9},  // level 100 draws through the mask
      {7, {10, 32, 32, 1, -10, 200, -10, 200, 1, 0, 1}, 4},            // keyed, cut at the left
      {7, {10, 32, 32, 1, 300, 300, 300, 300, 2, 0, 0, 40, 40}, 2},    // keyed and faded
  };
  for (const auto& c : cases) {
    const Pic& sheet = c.layer == 6 ? masked : keyed;
    ASSERT_TRUE(Start(c.layer, 63, c.ops));
    EXPECT_FALSE(fx->Effect(63)->DrawPicture(L(c.layer), c.layer));
    L(c.layer)[EffectLayer::kCounter] = c.counter;
    FillScreen(Backdrop);
    CBackBuffer::BeginFrameDirty();
    fx->Effect(63)->DrawOver(L(c.layer), c.layer);

    auto op = [&](int i) { return c.ops[static_cast<std::size_t>(i)]; };
    const int n = op(0), s = c.counter, cw = op(1), ch = op(2), mode = Op(c.ops, 8, 0);
    int cell = s / op(3) + Op(c.ops, 10, 0);
    if (Op(c.ops, 9, 0) > 0) cell %= op(9);
    const int sx = cell % (sheet.w / cw) * cw, sy = cell / (sheet.w / cw) * ch;
    const int x = op(4) + (op(6) - op(4)) * s / n, y = op(5) + (op(7) - op(5)) * s / n;
    const int level = Op(c.ops, 12, 100) + (Op(c.ops, 11, 100) - Op(c.ops, 12, 100)) * s / n;
    const int t = level * 256 / 100;
    Pixels want = BackdropScreen();
    for (int r = 0; r < ch; ++r)
      for (int i = 0; i < cw; ++i) {
        if (x + i < 0 || x + i >= W || y + r < 0 || y + r >= H) continue;
        std::uint32_t& d = want[static_cast<std::size_t>(y + r) * W + x + i];
        const std::uint32_t p = sheet.px(sx + i, sy + r);
        if (mode == 0) {
          d = p;
        } else if (!sheet.alpha) {
          if (p != key) d = mode == 1 || level == 100 ? p : Faded(p, d, t);
        } else {
          const int a = sheet.alpha(sx + i, sy + r);
          if (a == 0) continue;
          if (mode == 1 || level == 100)
            d = a == 255 ? p : MaskBlend(p, d, a);
          else
            d = a == 255 ? Faded(p, d, t) : KeyedFaded(p, d, a, t);
        }
      }
    EXPECT_TRUE(ScreenIs(want)) << "operands " << ::testing::PrintToString(c.ops) << " at " << c.counter;
    // A cell that stays in place marks what it drew.
    const bool still = op(4) == op(6) && op(5) == op(7);
    ASSERT_EQ(CBackBuffer::DirtyCount(), still ? 1 : 0);
    if (still) {
      int rx, ry, rw, rh;
      CBackBuffer::GetDirtyRect(0, rx, ry, rw, rh);
      EXPECT_EQ(rx, std::max(x, 0));
      EXPECT_EQ(ry, y);
      EXPECT_EQ(rx + rw, std::min(x + cw, W));
      EXPECT_EQ(ry + rh, std::min(y + ch, H));
    }
  }
  // The counter period wraps the count at every update.
  ASSERT_TRUE(Start(6, 63, {100, 32, 32, 1, 0, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 4}));
  L(6)[EffectLayer::kCounter] = 10;
  fx->UpdateEffects();
  EXPECT_EQ(L(6).Counter(), 2);
}

// Kind 63 on a few pixels worked out by hand, over a flat screen.
TEST_F(EffectsTest, SpriteAnimationHandPinned) {
  constexpr std::uint32_t kFlat = 0x00204060u;
  ShowExact(7, 128, 64, Coord);  // 4 x 2 cells of 32 x 32, no mask
  // Flat (200, 100, 50) keyed on its top-left pixel.
  ShowExact(8, 128, 64, [](int x, int y) { return x == 0 && y == 0 ? 0x00010101u : 0x00C86432u; });
  const struct {
    int layer;
    std::vector<std::int32_t> ops;
    int counter, x, y;
    std::uint32_t want;
  } cases[] = {
      // Cell 5/2 = 2 at (64, 0), placed at 10 + 100*5/12 = 51, 20 + 40*5/12 = 36.
      {7, {12, 32, 32, 2, 10, 20, 110, 60}, 5, 51, 36, Coord(64, 0)},
      {7, {12, 32, 32, 2, 10, 20, 110, 60}, 5, 82, 67, Coord(95, 31)},
      {7, {12, 32, 32, 2, 10, 20, 110, 60}, 5, 50, 36, kFlat},
      {7, {12, 32, 32, 2, 10, 20, 110, 60}, 5, 83, 36, kFlat},
      // The first cell is added before wrapping: (7 + 2) mod 3 = 0.
      {7, {12, 32, 32, 1, 0, 0, 0, 0, 0, 3, 2}, 7, 5, 5, Coord(5, 5)},
      // Cell 5 is the second of the second row.
      {7, {12, 32, 32, 1, 40, 40, 40, 40, 0, 0, 5}, 0, 40, 40, Coord(32, 32)},
      // Level 90 - 50*3/7 = 90 - 21 = 69 (towards zero), t = 69*256/100 = 176: red (200*176 + 32*80)/256
      // = 147, green (100*176 + 64*80)/256 = 88, blue (50*176 + 96*80)/256 = 64.
      {8, {7, 32, 32, 100, 300, 300, 300, 300, 2, 0, 0, 40, 90}, 3, 301, 300, 0x00935840u},
      {8, {7, 32, 32, 100, 300, 300, 300, 300, 2, 0, 0, 40, 90}, 3, 300, 300, kFlat},  // the key
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(c.layer, 63, c.ops));
    L(c.layer)[EffectLayer::kCounter] = c.counter;
    FillScreen([](int, int) { return kFlat; });
    fx->Effect(63)->DrawOver(L(c.layer), c.layer);
    EXPECT_EQ(Px(c.x, c.y), c.want) << ::testing::PrintToString(c.ops) << " at " << c.counter << ": " << c.x << ", " << c.y;
  }
}

TEST_F(EffectsTest, TwoMaskColourAddsItsColourWeightedByBothMasks) {
  const Pic a{300, 200, Noise, [](int x, int y) { return static_cast<std::uint8_t>((x / 30 + y / 20) % 3 ? Alpha(x, y) : 255); }};
  const Pic b{320, 240, Noise, [](int x, int y) { return static_cast<std::uint8_t>((x / 40 + y / 30) % 4 ? Alpha(y, x) : 255); }};
  const Pic c{260, 260, Noise, [](int x, int y) { return static_cast<std::uint8_t>(x < 130 ? 255 : Alpha(x + 3, y)); }};
  ShowExact(6, a.w, a.h, a.px, a.alpha);  // this layer: the mask layer unless p8 names another
  ShowExact(7, b.w, b.h, b.px, b.alpha);  // the other layer
  ShowExact(8, c.w, c.h, c.px, c.alpha);
  const std::int32_t at6[8] = {-40, 80, 300, 200, -40, 80, 300, 200}, at7[8] = {60, 120, 320, 240, 60, 120, 320, 240},
                     at8[8] = {100, -50, 260, 260, 100, -50, 260, 260};
  fx->LayerRectCommand(6, at6);
  fx->LayerRectCommand(7, at7);
  fx->LayerRectCommand(8, at8);

  ASSERT_TRUE(Start(6, 78, {}));
  EXPECT_EQ(L(6).Limit(), 20);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(L(6).P(k), k == 1 ? 0 : k == 8 ? -1 : 128) << k;
  ASSERT_TRUE(Start(6, 78, {5, 20, 1, 2, 3, 4, 5, 6, 99}));
  EXPECT_EQ(L(6).P(1), 15);
  EXPECT_EQ(L(6).P(8), 15);
  ASSERT_TRUE(Start(6, 78, {5, -3, 1, 2, 3, 4, 5, 6, -9}));
  EXPECT_EQ(L(6).P(1), 0);
  EXPECT_EQ(L(6).P(8), -1);

  const struct {
    std::vector<std::int32_t> ops;
    int counter;
  } cases[] = {
      {{8, 7, 100, -60, 30, -20, 40, 0}, 3},      // red 25, green 40 - 37 (toward zero), blue 11
      {{4, 7, 300, -300, 128}, 4},                // beyond a byte: whole where both masks are 255
      {{8, 7, 100, -60, 30, -20, 40, 0, 8}, 8},   // layer 8's mask instead of this layer's
      {{0, 7, 50, 60, 70, 10, 20, 30}, 5},        // no count: the start colour
  };
  for (const auto& cs : cases) {
    ASSERT_TRUE(Start(6, 78, cs.ops));
    L(6)[EffectLayer::kCounter] = cs.counter;
    FillScreen(Backdrop);
    fx->Effect(78)->DrawOver(L(6), 6);

    long long e = Op(cs.ops, 0, 20), s = cs.counter;
    if (e < 1) e = 1, s = 0;
    s = std::clamp(s, 0LL, e);
    const int p2 = Op(cs.ops, 2, 128), p3 = Op(cs.ops, 3, p2), p4 = Op(cs.ops, 4, p3);
    const int p5 = Op(cs.ops, 5, p2), p6 = Op(cs.ops, 6, p3), p7 = Op(cs.ops, 7, p4);
    const long long colour[3] = {p7 + (p4 - p7) * s / e, p6 + (p3 - p6) * s / e, p5 + (p2 - p5) * s / e};  // blue, green, red
    const bool byLayer8 = Op(cs.ops, 8, -1) == 8;
    const Pic& m = byLayer8 ? c : a;
    const int mx = byLayer8 ? 100 : -40, my = byLayer8 ? -50 : 80;
    Pixels want = BackdropScreen();
    for (int y = std::max({0, 120, my}); y < std::min({H, 120 + b.h, my + m.h}); ++y)
      for (int x = std::max({0, 60, mx}); x < std::min({W, 60 + b.w, mx + m.w}); ++x) {
        const int V = b.alpha(x - 60, y - 120), M = m.alpha(x - mx, y - my);
        if (!V || !M) continue;
        const long long f = V == 255 ? M : M == 255 ? V : V * M / 256;
        std::uint32_t& d = want[static_cast<std::size_t>(y) * W + x];
        d = PerByte([&](int k) {
          if (k == 3) return Byte(d, 3);
          const long long col = colour[k];
          const long long add = V == 255 && M == 255 ? col : col >= 0 ? (col * f) >> 8 : -((-col * f) >> 8);
          return static_cast<int>(std::clamp(Byte(d, k) + add, 0LL, 255LL));
        });
      }
    EXPECT_TRUE(ScreenIs(want)) << "operands " << ::testing::PrintToString(cs.ops) << " at " << cs.counter;
  }
}

// Kind 78 on one row worked out by hand, over grey 128: this layer's mask M and the other layer's
// mask V, column by column.
TEST_F(EffectsTest, TwoMaskColourHandPinned) {
  static const std::uint8_t kM[8] = {255, 255, 128, 0, 255, 200, 64, 255}, kV[8] = {255, 128, 255, 255, 0, 100, 64, 255};
  ShowExact(6, 8, 1, [](int, int) { return 0u; }, [](int x, int) { return kM[x]; });
  ShowExact(7, 8, 1, [](int, int) { return 0u; }, [](int x, int) { return kV[x]; });
  const std::int32_t at[8] = {100, 100, 8, 1, 100, 100, 8, 1};
  fx->LayerRectCommand(6, at);
  fx->LayerRectCommand(7, at);
  const struct {
    std::vector<std::int32_t> ops;
    int counter;
    std::uint32_t want[8];
  } cases[] = {
      // Red -20 + 120*3/8 = 25, green 40 - 300/8 = 40 - 37 = 3 (towards zero), blue 30*3/8 = 11.
      {{8, 7, 100, -60, 30, -20, 40, 0},
       3,
       {0x0099838Bu,    // both 255: the colour whole
        0x008C8185u,    // M 255: f = V = 128: 25*128 >> 8 = 12, 3*128 >> 8 = 1, 11*128 >> 8 = 5
        0x008C8185u,    // V 255: f = M = 128
        0x00808080u,    // M 0
        0x00808080u,    // V 0
        0x00878083u,    // f = 200*100/256 = 78: 1950 >> 8 = 7, 234 >> 8 = 0, 858 >> 8 = 3
        0x00818080u,    // f = 64*64/256 = 16: 400 >> 8 = 1, 0, 176 >> 8 = 0
        0x0099838Bu}},
      // The end colour (300, -300, 128): negative parts subtracted as -((300*f) >> 8).
      {{4, 7, 300, -300, 128},
       4,
       {0x00FF00FFu,    // 128 + 300, 128 - 300, 128 + 128, each kept in a byte
        0x00FF00C0u,    // f = 128: +150, -150, +64
        0x00FF00C0u,
        0x00808080u,
        0x00808080u,
        0x00DB25A7u,    // f = 78: 23400 >> 8 = 91 up and down, 9984 >> 8 = 39
        0x00926E88u,    // f = 16: 4800 >> 8 = 18 up and down, 2048 >> 8 = 8
        0x00FF00FFu}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(6, 78, c.ops));
    L(6)[EffectLayer::kCounter] = c.counter;
    FillScreen([](int, int) { return Grey(128); });
    fx->Effect(78)->DrawOver(L(6), 6);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Px(100 + x, 100), c.want[x]) << ::testing::PrintToString(c.ops) << " column " << x;
    EXPECT_EQ(Px(99, 100), Grey(128));
    EXPECT_EQ(Px(108, 100), Grey(128));
    EXPECT_EQ(Px(100, 101), Grey(128));
  }
}

TEST_F(EffectsTest, RecedingScrollCrowdsItsRowsAndFadesThem) {
  const Pic strip{300, 100, Noise, [](int x, int y) { return static_cast<std::uint8_t>(x % 7 == 3 || y % 11 == 5 ? 0 : 255); }};
  ShowExact(6, strip.w, strip.h, strip.px, strip.alpha);
  const struct {
    std::vector<std::int32_t> ops;
    int counter;
  } cases[] = {
      {{40, 600, 100, 24, -1, 150, 30, 2}, 7},   // cut at the right edge
      {{40, -50, 590, 24, -1, 100, 20, 2}, 0},   // cut at the left and at the bottom
      {{40, 100, -10, 40, -1, 80, 35, 2}, 23},   // rows above the screen are skipped
      {{}, 5},                                   // defaults: from (0, 0), 24 rows, o = 1, a = 0.2
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(6, 91, c.ops));
    EXPECT_FALSE(fx->Effect(91)->DrawPicture(L(6), 6));
    L(6)[EffectLayer::kCounter] = c.counter;
    FillScreen(Backdrop);
    fx->Effect(91)->DrawOver(L(6), 6);

    const int x0 = Op(c.ops, 1, 0), y0 = Op(c.ops, 2, 0), rows = Op(c.ops, 3, 24);
    const double o = Op(c.ops, 5, 100) / 100.0, a = Op(c.ops, 6, 20) / 100.0;
    Pixels want = BackdropScreen();
    for (int j = 0; j < rows; ++j) {
      const int y = y0 + j;
      if (y < 0 || y >= H) continue;
      const double u = std::sqrt(o * o + 2 * a * j);
      const long long shown = static_cast<long long>(o * (u - o) / a - o * c.counter + 0.5);
      const int row = static_cast<int>((shown % strip.h + strip.h) % strip.h);
      const int opacity = std::clamp(static_cast<int>(o / u * 256 + 0.5), 0, 256);
      for (int i = 0; i < strip.w; ++i) {
        if (x0 + i < 0 || x0 + i >= W || strip.alpha(i, row) == 0) continue;
        std::uint32_t& d = want[static_cast<std::size_t>(y) * W + x0 + i];
        d = Faded(strip.px(i, row), d, opacity);
      }
    }
    EXPECT_TRUE(ScreenIs(want)) << "operands " << ::testing::PrintToString(c.ops) << " at " << c.counter;
  }
  // Once the rows travelled reach the picture's height the count starts over where it is.
  ASSERT_TRUE(Start(6, 91, {200, 0, 0, 24, -1, 150}));
  L(6)[EffectLayer::kCounter] = 66;  // 99 rows
  fx->UpdateEffects();
  EXPECT_EQ(L(6).Counter(), 66);
  L(6)[EffectLayer::kCounter] = 70;  // 105 rows
  fx->UpdateEffects();
  EXPECT_EQ(L(6).Counter(), 3);  // (105 mod 100) * 100 / 150
}

// Kind 91 with its defaults (o = 1, a = 0.2) on a few rows worked out by hand, over black: the
// picture is red 255 (which shows the opacity t as 255t/256) with blue 2y + 50 on row y (which
// then shows the picture row).
TEST_F(EffectsTest, RecedingScrollHandPinned) {
  ShowExact(6, 300, 100, [](int, int y) { return 0x00FF0000u | static_cast<std::uint32_t>(2 * y + 50); },
            [](int, int) { return static_cast<std::uint8_t>(255); });
  const struct {
    int counter, x, y;
    std::uint32_t want;
  } cases[] = {
      {0, 10, 0, 0x00FF0032u},   // u = 1: row T(0.5) = 0 at opacity 256
      {0, 10, 4, 0x009E0022u},   // u = sqrt(2.6) = 1.6125: row T(3.06 + 0.5) = 3, t = T(158.76 + 0.5) = 159;
                                 // 255*159/256 = 158, 56*159/256 = 34
      {0, 10, 12, 0x0069001Au},  // u = sqrt(5.8) = 2.4083: row T(7.04 + 0.5) = 7, t = T(106.3 + 0.5) = 106;
                                 // 255*106/256 = 105, 64*106/256 = 26
      {0, 10, 23, 0x004F0016u},  // u = sqrt(10.2) = 3.1937: row T(10.97 + 0.5) = 11, t = T(80.16 + 0.5) = 80;
                                 // 255*80/256 = 79, 72*80/256 = 22
      {0, 10, 24, 0u},           // below the 24 rows
      {0, 300, 0, 0u},           // right of the picture
      {5, 10, 0, 0x00FF00F2u},   // T(0.5 - 5) = -4 (towards zero), mod 100 = 96: blue 242
      {5, 10, 4, 0x009E009Au},   // T(3.06 - 5 + 0.5) = -1, row 99: 248*159/256 = 154
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(6, 91, {}));
    L(6)[EffectLayer::kCounter] = c.counter;
    FillScreen([](int, int) { return 0u; });
    fx->Effect(91)->DrawOver(L(6), 6);
    EXPECT_EQ(Px(c.x, c.y), c.want) << "at " << c.counter << ": " << c.x << ", " << c.y;
  }
}

namespace {
// Kind 92's swing at a count; m is a whole number of ticks.
double Swing(int counter, int limit, int period, int right, int left, int split) {
  const int g = std::clamp(counter % period, 0, limit - 1);
  const int m = period * split / 100;
  if (g < m) return (1 - std::cos(kPi * g / m)) / 2 * (right + left) - left;
  return right - (1 - std::cos(kPi * (g - m) / (period - m))) / 2 * (right + left);
}
}  // namespace

TEST_F(EffectsTest, SwingingRowsFollowTheSwingAndTheRipple) {
  const Pic own{200, 120, Noise, Alpha};
  const Pic other{200, 120, [](int x, int y) { return Noise(x + 7, y + 3); }, [](int x, int y) { return Alpha(x + 40, y); }};
  ShowExact(6, own.w, own.h, own.px, own.alpha);
  ShowExact(8, other.w, other.h, other.px, other.alpha);
  const struct {
    std::vector<std::int32_t> ops;
    int counter, dx, dy;
  } cases[] = {
      {{40, 15, 30, 10, 50}, 3, 300, 200},                                 // first part of the swing (m = 7)
      {{40, 15, 30, 10, 50}, 11, 300, 200},                                // second part
      {{8, 20, 30, 10, 50}, 15, 300, 200},                                 // g kept below the limit
      {{40, 15, 30, 10, 50, 2, 1, -1, 1, 6, 16, 1, 5}, 33, -30, -40},      // growing downwards, rippled, off the top left
      {{40, 20, 12, 40, 30, 2, 0, 8}, 19, 650, 520},                       // slot 8's picture, off the bottom right
      {{40, 20, 12, 40, 30, 1}, 5, 300, 200},                              // mode 1 draws nothing
  };
  for (const auto& c : cases) {
    const std::int32_t rect[8] = {c.dx, c.dy, 200, 120, c.dx, c.dy, 200, 120};
    fx->LayerRectCommand(6, rect);
    ASSERT_TRUE(Start(6, 92, c.ops));
    EXPECT_FALSE(fx->Effect(92)->DrawPicture(L(6), 6));
    L(6)[EffectLayer::kCounter] = c.counter;
    FillScreen(Backdrop);
    fx->Effect(92)->DrawOver(L(6), 6);

    const double t = Swing(c.counter, Op(c.ops, 0, 20), Op(c.ops, 1, 20), Op(c.ops, 2, 10), Op(c.ops, 3, 10), Op(c.ops, 4, 50));
    const int h = 120, ripple = Op(c.ops, 9, 0), length = std::max(1, Op(c.ops, 10, 1)), phase = Op(c.ops, 12, 0);
    std::vector<int> offsets(h);
    for (int i = 0; i < h; ++i) {
      const double w = 1 - std::sin(kPi * (Op(c.ops, 8, 0) ? h - i : i) / (2.0 * h));
      const double A = ripple > 0 ? ripple * std::cos(2 * kPi * ((i + phase) % length) / length) : 0;
      offsets[static_cast<std::size_t>(i)] = static_cast<int>(w * (t + A) + 0.5);
    }
    Pixels want = BackdropScreen();
    if (Op(c.ops, 5, 2) == 2) RowShift(want, Op(c.ops, 7, -1) == 8 ? other : own, 0, 0, 200, h, c.dx, c.dy, offsets, true);
    EXPECT_TRUE(ScreenIs(want)) << "operands " << ::testing::PrintToString(c.ops) << " at " << c.counter;
  }
  // Each update wraps the count at the period and moves the ripple's phase on.
  ASSERT_TRUE(Start(6, 92, {40, 15, 30, 10, 50, 2, 1, -1, 0, 6, 16, 3, 14}));
  L(6)[EffectLayer::kCounter] = 17;
  fx->UpdateEffects();
  EXPECT_EQ(L(6).Counter(), 2);
  EXPECT_EQ(L(6).P(12), 1);
  ASSERT_TRUE(Start(6, 92, {40, 15, 30, 10, 50, 2, 0}));
  L(6)[EffectLayer::kCounter] = 17;
  fx->UpdateEffects();
  EXPECT_EQ(L(6).Counter(), 17);
}

// Kind 92 on a few rows worked out by hand: where row r of a picture that is opaque throughout
// starts on the screen (the layer sits at 300, 200; the picture is 120 rows high).
TEST_F(EffectsTest, SwingingRowsHandPinned) {
  constexpr std::uint32_t kFlat = 0x00ABCDEFu;
  ShowExact(6, 200, 120, Coord, [](int, int) { return static_cast<std::uint8_t>(255); });
  const std::int32_t rect[8] = {300, 200, 200, 120, 300, 200, 200, 120};
  fx->LayerRectCommand(6, rect);
  const std::vector<std::int32_t> plain = {40, 15, 30, 10, 50};  // period 15, split 7 ticks, swing -10 .. 30
  const std::vector<std::int32_t> rippled = {40, 15, 30, 10, 50, 2, 1, -1, 0, 6, 16, 1, 5};
  const std::vector<std::int32_t> downwards = {40, 15, 30, 10, 50, 2, 1, -1, 1};
  const struct {
    const std::vector<std::int32_t>* ops;
    int counter, row, first;  // the screen column of the row's first pixel
  } cases[] = {
      // g = 3 < 7: t = (1 - cos(3pi/7))/2 * 40 - 10 = 5.55; row 0 has w = 1: T(6.05) = 6.
      {&plain, 3, 0, 306},
      {&plain, 3, 60, 302},   // w = 1 - sin(pi/4) = 0.293: T(1.63 + 0.5) = 2
      {&plain, 3, 119, 300},  // w = 1 - sin(119pi/240) = 0.0001
      // g = 11: 4 of 8 ticks into the way back: t = 30 - 20 = 10.
      {&plain, 11, 0, 310},
      {&plain, 11, 60, 303},  // 2.93 + 0.5
      // g = 0: t = -10, T(-9.5) = -9 (towards zero).
      {&plain, 0, 0, 291},
      {&plain, 0, 60, 298},  // T(-2.93 + 0.5) = -2
      // Ripple 6 cos(2pi ((r + 5) mod 16)/16): -6 on row 3, +6 on row 11.
      {&rippled, 11, 3, 304},   // (1 - sin(3pi/240)) * (10 - 6) = 3.84
      {&rippled, 11, 11, 314},  // (1 - sin(11pi/240)) * (10 + 6) = 13.70
      // Growing downwards: w = 1 - sin((120 - r)pi/240).
      {&downwards, 11, 0, 300},
      {&downwards, 11, 119, 310},  // 0.987 * 10 = 9.87
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(6, 92, *c.ops));
    L(6)[EffectLayer::kCounter] = c.counter;
    FillScreen([](int, int) { return kFlat; });
    fx->Effect(92)->DrawOver(L(6), 6);
    const int y = 200 + c.row;
    SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(*c.ops) << " at " << c.counter << ", row " << c.row);
    EXPECT_EQ(Px(c.first - 1, y), kFlat);
    EXPECT_EQ(Px(c.first, y), Coord(0, c.row));
    EXPECT_EQ(Px(c.first + 199, y), Coord(199, c.row));
    EXPECT_EQ(Px(c.first + 200, y), kFlat);
  }
}

// Kind 92's ripple length below 1 (a loaded record, as Start keeps it at least 1) counts as 1:
// every row gets the whole ripple amplitude, 6 cos 0. At g = 11 the swing is 10, so row 0
// starts at 300 + 16 and row 60 at 300 + T(0.293 * 16 + 0.5) = 305.
TEST_F(EffectsTest, SwingingRowsRippleLengthBelowOneCountsAsOne) {
  constexpr std::uint32_t kFlat = 0x00ABCDEFu;
  ShowExact(6, 200, 120, Coord, [](int, int) { return static_cast<std::uint8_t>(255); });
  const std::int32_t rect[8] = {300, 200, 200, 120, 300, 200, 200, 120};
  fx->LayerRectCommand(6, rect);
  for (int length : {1, 0, -5, static_cast<int>(0x80000000u)}) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(Start(6, 92, {40, 15, 30, 10, 50, 2, 1, -1, 0, 6, 1, 3, 0}));
    L(6).P(10) = length;
    L(6).P(12) = 4;
    L(6)[EffectLayer::kCounter] = 11;
    fx->Effect(92)->Update(L(6), 6);
    EXPECT_EQ(L(6).P(12), 0);  // the phase wraps at one row
    EXPECT_EQ(L(6).Counter(), 11);
    FillScreen([](int, int) { return kFlat; });
    fx->Effect(92)->DrawOver(L(6), 6);
    for (const auto& [row, first] : {std::pair{0, 316}, std::pair{60, 305}}) {
      EXPECT_EQ(Px(first - 1, 200 + row), kFlat) << row;
      EXPECT_EQ(Px(first, 200 + row), Coord(0, row)) << row;
      EXPECT_EQ(Px(first + 199, 200 + row), Coord(199, row)) << row;
    }
  }
}
