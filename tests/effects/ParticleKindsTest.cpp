// The particle, noise, light and distortion kinds drawn procedurally.
#include <cmath>

#include "effects/kinds/CDiscsEffect.h"
#include "effects/kinds/CLightBandsEffect.h"
#include "effects/kinds/CLineDropsEffect.h"
#include "effects/kinds/CNoiseEffect.h"
#include "effects/kinds/CParticleEffect.h"
#include "effects/kinds/CReflectionEffect.h"
#include "effects/kinds/CSparkleEffect.h"
#include "effects/kinds/CSpriteSheetEffect.h"
#include "effects/kinds/CWaveGhostEffect.h"
#include "tests/effects/EffectsFixture.h"

namespace {
std::uint32_t Ramp(int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF) * 0x010101u; }
}  // namespace

TEST_F(EffectsTest, SpriteSheetsFollowTheirClassesFramesAndRebirth) {
  std::vector<int> frames;
  for (int phase = 0; phase < 32; phase += 4) frames.push_back(CSpriteSheetEffect::PetalFrame(phase, 32));
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1}));
  EXPECT_EQ(CSpriteSheetEffect::SnowClass(0), 0);
  EXPECT_EQ(CSpriteSheetEffect::SnowClass(9), 1);
  EXPECT_EQ(CSpriteSheetEffect::SnowClass(1999), 2);
  EXPECT_EQ(CSpriteSheetEffect::SnowClass(13999), 4);
  EXPECT_EQ(CSpriteSheetEffect::SnowClass(14000), 5);
  auto* petals = static_cast<CSpriteSheetEffect*>(fx->Effect(12));
  ASSERT_EQ(petals->Sprites().size(), 200u);
  EXPECT_EQ(petals->Sprites()[0].cls, 2);
  EXPECT_EQ(petals->Sprites()[84].cls, 1);
  EXPECT_EQ(petals->Sprites()[85].cls, 0);
  // A sprite that reaches the bottom comes back just above the top.
  CSpriteSheetEffect::SSprite& s = petals->Sprites()[199];
  s.Y = 600LL * 2560 / 32 + 1000;
  s.vy = 100;
  petals->Move(s);
  EXPECT_EQ(s.Y, -1000);
  EXPECT_EQ(s.y, -12);
  // The operands: classes and sprite counts; no sheet in this data tree, so nothing is drawn.
  ASSERT_TRUE(Start(8, 12, {0, 2, 500}));
  EXPECT_EQ(L(8).P(2), 200);
  EXPECT_EQ(L(8).Limit(), 99999);
  ASSERT_TRUE(Start(9, 14, {-1, -1}));
  EXPECT_EQ(L(9).P(0), 0);
  EXPECT_EQ(L(9).P(1), 5);
  EXPECT_EQ(L(9).Limit(), 9999);
  FillScreen(Ramp);
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  EXPECT_TRUE(ScreenIs(Ramp));
}

TEST_F(EffectsTest, SpriteSheetsDrawTheirCellsWhenTheSheetExists) {
  WritePicture("sys/eff_snow", 384, 192, [](int x, int y) { return (x % 64 == 0 && y % 64 == 0) ? 0u : 0x00FFFFFFu; });
  CEffectManager withSheet;
  ASSERT_TRUE(withSheet.StartEffect(9, 14, 0, nullptr));
  CBackBuffer::RequestFullRedraw();
  CBackBuffer::ClearScreen(0, 0, 0);
  withSheet.DrawEffects(0);
  long long white = 0;
  for (int i = 0; i < 800 * 600; ++i) white += CBackBuffer::Pixels()[i] == 0x00FFFFFFu;
  EXPECT_GT(white, 100);
}

TEST_F(EffectsTest, LineDropsStartAboveTheScreenShortened) {
  ASSERT_TRUE(Start(8, 13, {30, 400, 0, 0, 1, 2, 3}));
  EXPECT_EQ(L(8).P(1), 150);
  EXPECT_EQ(L(8).P(2), 1);
  auto* drops = static_cast<CLineDropsEffect*>(fx->Effect(13));
  ASSERT_TRUE(Start(8, 13, {256, 1, 60, 20, 9, 8, 7}));
  CLineDropsEffect::SDrop d;
  d.x = 100 * 256;
  d.y = -5;
  d.slant = 256;  // one pixel sideways per row
  d.length = 8;
  FillScreen([](int, int) { return 0u; });
  drops->DrawDrop(d);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(Px(105 + j, j), 0x00090807u) << j;
  EXPECT_EQ(Px(108, 3), 0u);
  EXPECT_EQ(Px(100, 0), 0u);
  for (int i = 0; i < 30; ++i) Frame();  // drops fall and are born again inside the arrays
}

TEST_F(EffectsTest, SparkleLevelsRiseAndFall) {
  std::vector<int> levels;
  for (int age = 0; age < 10; ++age) levels.push_back(CSparkleEffect::Level(age, 10));
  EXPECT_EQ(levels, (std::vector<int>{0, 14, 28, 42, 57, 71, 85, 100, 66, 33}));
  ASSERT_TRUE(Start(8, 42, {99, 0, 9999, -5, 100000}));
  EXPECT_EQ(L(8).P(0), 20);
  EXPECT_EQ(L(8).P(1), 32);
  EXPECT_EQ(L(8).P(2), 568);
  EXPECT_GE(L(8).P(3), 1);
  EXPECT_EQ(L(8).P(4), 1);
}

TEST_F(EffectsTest, SparklesAddTheirPictureInsideTheScreen) {
  WritePicture("sys/kirakira", 64, 64, [](int x, int y) { return static_cast<std::uint32_t>((x + y) * 2); });
  CEffectManager withPicture;
  auto* sparkles = static_cast<CSparkleEffect*>(withPicture.Effect(42));
  ASSERT_TRUE(sparkles->Loaded());
  ASSERT_TRUE(withPicture.StartEffect(8, 42, 0, nullptr));
  EffectLayer& layer = *withPicture.Layer(8);
  long long added = 0;
  for (int frame = 0; frame < 20; ++frame) {
    SCOPED_TRACE(frame);
    CBackBuffer::ClearScreen(10, 10, 10);
    std::vector<std::uint32_t> want(CBackBuffer::Pixels(), CBackBuffer::Pixels() + 800 * 600);
    sparkles->DrawOver(layer, 8);
    // Each sparkle, as it stands after this frame's ageing, adds max(t - (255 - v), 0) of its
    // table entry t (the picture's blue byte, here 2(x + y)) to all four bytes, cut to the screen.
    for (int i = 0; i < 20; ++i) {
      const CSparkleEffect::SSparkle& sp = sparkles->Sparkle(i);
      ASSERT_GE(sp.x, 32);
      ASSERT_LE(sp.x, 800 - 32);
      ASSERT_GE(sp.y, 32);
      ASSERT_LE(sp.y, 600 - 32);
      ASSERT_LT(sp.age, sp.life);
      const int v = CSparkleEffect::Level(sp.age, sp.life) * 255 / 100;
      for (int y = 0; y < 64 && sp.y + y < 600; ++y)
        for (int x = 0; x < 64 && sp.x + x < 800; ++x) {
          const int add = std::max((x + y) * 2 - (255 - v), 0);
          std::uint32_t& d = want[static_cast<std::size_t>(sp.y + y) * 800 + sp.x + x];
          std::uint32_t out = 0;
          for (int k = 0; k < 32; k += 8) out |= static_cast<std::uint32_t>(std::min(255, static_cast<int>((d >> k) & 0xFF) + add)) << k;
          d = out;
        }
    }
    EXPECT_TRUE(ScreenIs(want));
    for (int i = 0; i < 800 * 600; ++i) added += CBackBuffer::Pixels()[i] != 0x000A0A0Au;
  }
  EXPECT_GT(added, 0);
}

TEST_F(EffectsTest, WaveGhostWithoutAmplitudeBlendsRowsWithThemselves) {
  ASSERT_FALSE(Start(8, 22, {}));  // the duration is required
  ASSERT_TRUE(Start(15, 22, {20, 100, 200, 100, 100, 100, 0, 7, 11, 0, 17, -23, 0, 2, -5}));
  FillScreen(Ramp);
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  for (int y : {99, 100, 199, 200})
    for (int x : {0, 400, 799}) {
      const std::uint32_t v = Ramp(x, y) & 0xFF;
      const std::uint32_t expect = (y >= 100 && y < 200) ? (5 * v / 8 + 3 * v / 8) * 0x010101u : Ramp(x, y);
      EXPECT_EQ(Px(x, y), expect) << x << "," << y;
    }
  // A shifted row reads each partner before changing it, in both directions.
  for (int g : {3, -5}) {
    std::vector<std::uint32_t> row(64), ref(64);
    for (int i = 0; i < 64; ++i) row[i] = ref[i] = static_cast<std::uint32_t>(i * 0x01030507u);
    CWaveGhostEffect::BlendRow(row.data(), 64, g);
    for (int x = 0; x < 64; ++x) {
      if (x + g < 0 || x + g >= 64) {
        EXPECT_EQ(row[x], ref[x]);
        continue;
      }
      std::uint32_t e = 0;
      for (int k = 0; k < 32; k += 8) e |= ((((ref[x] >> k) & 0xFF) * 5 / 8) + (((ref[x + g] >> k) & 0xFF) * 3 / 8)) << k;
      EXPECT_EQ(row[x], e) << g << " " << x;
    }
  }
}

// Kind 22 worked out by hand on the grey ramp (7x + 3y) mod 256: with one wave of amplitude A and
// the others 0, every row of the range is shifted by G = T(A cos(...) + 0.5) and each byte becomes
// 5 own/8 + 3 partner/8, both cut.
TEST_F(EffectsTest, WaveGhostHandPinned) {
  // A row blended by hand, all four bytes alike.
  const int grey[6] = {200, 100, 8, 255, 1, 0};
  const struct {
    int g;
    int want[6];
  } rows[] = {
      {1, {162, 65, 100, 159, 0, 0}},   // 125 + 37, 62 + 3, 5 + 95, 159 + 0, 0 + 0; the last has no partner
      {-2, {200, 100, 80, 196, 3, 95}},  // from the right: 5 + 75, 159 + 37, 0 + 3, 0 + 95
  };
  for (const auto& r : rows) {
    std::uint32_t row[6];
    for (int i = 0; i < 6; ++i) row[i] = static_cast<std::uint32_t>(grey[i]) * 0x01010101u;
    CWaveGhostEffect::BlendRow(row, 6, r.g);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row[i], static_cast<std::uint32_t>(r.want[i]) * 0x01010101u) << r.g << " " << i;
  }
  const struct {
    std::vector<std::int32_t> ops;
    int counter, x, y, want;
  } cases[] = {
      {{20, 0, 600, 100, 100, 100, 4, 0, 0}, 0, 10, 0, 79},     // G = 4: 70 and 98: 43 + 36
      {{20, 0, 600, 100, 100, 100, 4, 0, 0}, 0, 795, 0, 199},   // 189 and 217: 118 + 81
      {{20, 0, 600, 100, 100, 100, 4, 0, 0}, 0, 796, 0, 196},   // the partner would be past the edge
      {{20, 0, 600, 100, 100, 100, -3, 0, 0}, 0, 10, 0, 64},    // G = T(-2.5) = -2: 70 and 56: 43 + 21
      {{20, 0, 600, 100, 100, 100, -3, 0, 0}, 0, 2, 0, 8},      // 14 and 0
      {{20, 0, 600, 100, 100, 100, -3, 0, 0}, 0, 1, 0, 7},      // no partner
      {{20, 0, 600, 50, 100, 100, 7, 0, 0}, 0, 10, 0, 79},      // 50 % of 7: T(3.5 + 0.5) = 4
      // Spatial frequency 300: cos(pi y) is +1 on even rows and -1 on odd ones: T(-3.5) = -3.
      {{20, 0, 600, 100, 100, 100, 4, 300, 0}, 0, 10, 0, 79},
      {{20, 0, 600, 100, 100, 100, 4, 300, 0}, 0, 10, 1, 64},   // 73 and 52: 45 + 19
      // Temporal frequency 150: a quarter turn per tick.
      {{20, 0, 600, 100, 100, 100, 4, 0, 150}, 1, 10, 0, 69},   // G = 0: 43 + 26
      {{20, 0, 600, 100, 100, 100, 4, 0, 150}, 2, 10, 0, 61},   // G = -3: 70 and 49: 43 + 18
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> ops = c.ops;
    ops.resize(15, 0);  // the other two waves without amplitude
    ASSERT_TRUE(Start(15, 22, ops));
    L(15)[EffectLayer::kCounter] = c.counter;
    FillScreen(Ramp);
    fx->Effect(22)->DrawOver(L(15), 15);
    EXPECT_EQ(Px(c.x, c.y), static_cast<std::uint32_t>(c.want) * 0x010101u)
        << ::testing::PrintToString(c.ops) << " at " << c.counter << ": " << c.x << ", " << c.y;
  }
}

TEST_F(EffectsTest, ReflectionMirrorsTheRowsAboveItsFirstRow) {
  std::vector<int> rows(600);
  CReflectionEffect::BuildRows(300, 600, 0, rows.data());
  for (int n = 0; n < 300; ++n) {
    EXPECT_GE(rows[n], 0);
    EXPECT_LE(rows[n], 299);
    EXPECT_NEAR(rows[n], 300 - 10 - n, 9) << n;
  }
  ASSERT_TRUE(Start(15, 24, {0, 300}));
  EXPECT_EQ(L(15).P(1), 300);
  FillScreen(Ramp);
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  CReflectionEffect::BuildRows(300, 600, 1, rows.data());
  for (int n : {0, 150, 299}) EXPECT_EQ(Px(5, 300 + n), Ramp(5, rows[n])) << n;
  ASSERT_TRUE(Start(15, 24, {0, -7}));  // first row 0: nothing above to mirror
  FillScreen(Ramp);
  fx->DrawEffects(1);
  EXPECT_TRUE(ScreenIs(Ramp));
}

// Kind 24's row table worked out by hand for a = 300 (m = 300): row 300 + n takes
// T(cos(k * 6.28318 * 0.01) * (300 + n) * 8 / 600 + 0.5) + 290 - n with k = ((300 - n)^2 div 300) * 4 - 3t.
TEST_F(EffectsTest, ReflectionHandPinned) {
  const struct {
    int t, n, row;
  } cases[] = {
      {0, 0, 294},    // k = 1200, 12 turns: T(4 + 0.5) = 4
      {0, 100, 189},  // k = 532 (0.32 turn, cos -0.426): T(-2.27 + 0.5) = -1 (towards zero)
      {0, 150, 146},  // k = 300: T(6 + 0.5) = 6
      {0, 200, 88},   // k = 132: T(-0.426 * 6.67 + 0.5) = T(-2.34) = -2
      {0, 299, 0},    // k = 0: 8 + 290 - 299 = -1, kept at 0
      {1, 0, 294},    // k = 1197 (0.97 turn, cos 0.982): T(3.93 + 0.5) = 4
      {1, 100, 190},  // k = 529 (0.29 turn, cos -0.249): T(-1.33 + 0.5) = 0
      {1, 200, 89},   // k = 129: T(-0.249 * 6.67 + 0.5) = T(-1.16) = -1
  };
  std::vector<int> rows(600);
  for (const auto& c : cases) {
    CReflectionEffect::BuildRows(300, 600, c.t, rows.data());
    EXPECT_EQ(rows[static_cast<std::size_t>(c.n)], c.row) << "t " << c.t << " n " << c.n;
  }
  // The first drawn frame is t = 1: screen row 500 copies row 89.
  ASSERT_TRUE(Start(15, 24, {0, 300}));
  FillScreen(Ramp);
  fx->Effect(24)->DrawOver(L(15), 15);
  EXPECT_EQ(Px(5, 500), 0x002E2E2Eu);  // (35 + 267) mod 256 = 46
  EXPECT_EQ(Px(5, 299), 0x00A4A4A4u);  // above the first row nothing moves: (35 + 897) mod 256 = 164
}

TEST_F(EffectsTest, NoiseWritesGreyBlocksOrNothing) {
  ASSERT_TRUE(Start(15, 29, {5, 3, 100, 50}));  // opaque: blocks of 2x2 grey from x 0, y 2
  FillScreen([](int, int) { return 0x00FF0000u; });
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  for (int y = 2; y < 52; y += 2)
    for (int x = 0; x < 96; x += 2) {
      const std::uint32_t g = Px(x, y);
      ASSERT_EQ(g, (g & 0xFF) * 0x010101u);
      ASSERT_EQ(Px(x + 1, y + 1), g);
    }
  EXPECT_EQ(Px(96, 2), 0x00FF0000u);
  EXPECT_EQ(Px(0, 1), 0x00FF0000u);
  ASSERT_TRUE(Start(15, 29, {0, 0, 800, 600, 1, 10, 0, 0}));  // blended at level 0: nothing
  FillScreen([](int, int) { return 0x00FF0000u; });
  fx->DrawEffects(1);
  EXPECT_TRUE(ScreenIs([](int, int) { return 0x00FF0000u; }));
  ASSERT_TRUE(Start(15, 29, {-50, 900, 99999, 99999}));  // clamped into the screen
  EXPECT_EQ(L(15).P(1), 599);
  EXPECT_EQ(L(15).P(3), 1);
  fx->DrawEffects(1);
}

TEST_F(EffectsTest, LightBandsBlinkDarkForAFrameOrTwo) {
  CLightBandsEffect::SBand band;
  band.on = true;
  band.frames = 3;
  CRandom::Seed(3);
  std::vector<bool> states;
  int offRun = 0;
  for (int i = 0; i < 2000; ++i) {
    CLightBandsEffect::Step(band);
    if (!band.on) {
      ++offRun;
    } else if (offRun) {
      EXPECT_LE(offRun, 2);
      offRun = 0;
    }
    if (band.on && band.frames > 1) {
      EXPECT_LE(band.frames, 219);
    }
  }
  ASSERT_TRUE(Start(15, 15, {10, 1}));
  EXPECT_EQ(static_cast<CLightBandsEffect*>(fx->Effect(15))->Band(0).left, 800 + 192);
  FillScreen([](int, int) { return 0x00101010u; });
  L(15)[EffectLayer::kCounter] = 10;
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  for (int y = 300; y < 600; y += 37) EXPECT_EQ(Px(400, y), 0x00101010u);  // only the top half
}

TEST_F(EffectsTest, DiscsStayWithinTheirCounts) {
  ASSERT_TRUE(Start(15, 51, {20, 300}));
  auto* discs = static_cast<CDiscsEffect*>(fx->Effect(51));
  EXPECT_EQ(discs->Count(), 20);
  int rings = 0;
  for (int i = 0; i < 20; ++i) rings += discs->Disc(i).ring;
  EXPECT_LE(rings, 2);
  ASSERT_TRUE(Start(15, 51, {20, 0}));  // no discs: no division by zero
  EXPECT_EQ(discs->Count(), 0);
  CDiscsEffect::SDisc ring;
  ring.ring = true;
  ring.radius = 10;
  ring.inner = 5;
  ring.red = 1;
  FillScreen([](int, int) { return 0u; });
  discs->DrawDisc(ring, 100, 100);
  EXPECT_EQ(Px(100, 100), 0u);         // the hole
  EXPECT_EQ(Px(92, 100), 0x00010000u);  // the band
  EXPECT_EQ(Px(111, 100), 0u);
  discs->DrawDisc(ring, 2, 598);  // cut at the screen's corner
}

// Kind 85 keeps drawing after its count, so its particles keep drifting: on every update each
// one moves sideways by its own speed (never up or down), or, once past the far side of its
// rectangle, is born again just outside the side it drifts in from, somewhere along its rows.
TEST_F(EffectsTest, DriftingParticlesDriftOnAfterTheCount) {
  auto* drift = static_cast<CParticleEffect*>(fx->Effect(85));
  const struct {
    std::vector<std::int32_t> ops;
    int left, top, width, height;
  } cases[] = {
      {{20, 10, 100, 3, 300}, 0, 0, 800, 600},                                      // to the right
      {{20, 10, 100, 3, -300}, 0, 0, 800, 600},                                     // to the left
      {{20, 12, 120, 3, 200, 255, 3, 3, 100, 200, 300, 50}, 100, 200, 300, 50},    // inside a rectangle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ops));
    ASSERT_TRUE(Start(6, 85, c.ops));
    const int count = L(6).P(1), size = L(6).P(2);
    const bool right = L(6).P(4) > 0;
    std::vector<std::uint32_t> before;
    int moved = 0, reborn = 0;
    for (int frame = 0; frame < 120; ++frame) {
      std::vector<CParticleEffect::SParticle> was;
      for (int i = 0; i < count; ++i) was.push_back(drift->Particle(6, i));
      Frame();
      for (int i = 0; i < count; ++i) {
        const CParticleEffect::SParticle& p = drift->Particle(6, i);
        const CParticleEffect::SParticle& q = was[static_cast<std::size_t>(i)];
        const int ahead = (q.x + q.vx) / 16;
        if (right ? ahead > c.left + c.width : ahead < c.left - size * 5 / 4) {
          ++reborn;
          EXPECT_EQ(p.x / 16, right ? c.left - p.size : c.left + c.width + p.size) << i;
          EXPECT_GE(p.y / 16, c.top);
          EXPECT_LT(p.y / 16, c.top + c.height);
          EXPECT_EQ(p.vy, 0);
        } else {
          ++moved;
          EXPECT_EQ(p.x, q.x + q.vx) << i;
          EXPECT_EQ(p.y, q.y) << i;
        }
      }
      // Long after the count (20 ticks) the picture still changes from frame to frame.
      if (frame >= 40) {
        std::vector<std::uint32_t> now(CBackBuffer::Pixels(), CBackBuffer::Pixels() + 800 * 600);
        if (!before.empty()) {
          EXPECT_FALSE(now == before) << frame;
        }
        before = std::move(now);
      }
    }
    EXPECT_EQ(L(6).Counter(), 20);
    EXPECT_EQ(L(6)[EffectLayer::kKind], 85);
    EXPECT_GT(moved, 0);
    EXPECT_GT(reborn, 0);
  }
}

TEST_F(EffectsTest, MagnifyAtOneHundredPercentAndFullLevelKeepsTheScreen) {
  ASSERT_TRUE(Start(15, 74, {10, 400, 300, 100, 100, 100}));
  FillScreen(Ramp);
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  EXPECT_TRUE(ScreenIs(Ramp));
  // Extreme centre (kept at 798, 1), 150 %, level 50: a = b = 128, so each pixel is the byte-wise
  // mean of itself and its source. Each quadrant's corner pixel is the first of its walk and
  // reads its source before anything is overwritten.
  ASSERT_TRUE(Start(15, 74, {10, 9999, -9, 150, 150, 50}));
  EXPECT_EQ(L(15).P(1), 798);
  EXPECT_EQ(L(15).P(2), 1);
  auto coord = [](int x, int y) { return static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 12; };
  auto mean = [](std::uint32_t p, std::uint32_t q) {
    std::uint32_t r = 0;
    for (int k = 0; k < 32; k += 8) r |= ((((p >> k) & 0xFF) * 128 + ((q >> k) & 0xFF) * 128) / 256) << k;
    return r;
  };
  FillScreen(coord);
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  // Top left: source (798 - 798/1.5, 1 - 1/1.5) = (266, 0.33).
  EXPECT_EQ(Px(0, 0), mean(coord(266, 0), coord(0, 0)));
  EXPECT_EQ(Px(0, 0), 0x00000005u);  // bytes 0x0A and 0x01 halved
  // Top right: 2 columns, 1 row; source (799.33, 0.33) is the corner itself.
  EXPECT_EQ(Px(799, 0), coord(799, 0));
  // Bottom left and right: sources (266, 400.33) and (799.33, 400.33).
  EXPECT_EQ(Px(0, 599), mean(coord(266, 400), coord(0, 599)));
  EXPECT_EQ(Px(799, 599), mean(coord(799, 400), coord(799, 599)));
  // Ends after the count unless kept.
  L(15)[EffectLayer::kCounter] = 10;
  FillScreen(Ramp);
  fx->DrawEffects(1);
  EXPECT_TRUE(ScreenIs(Ramp));
}

// Kind 74 worked out by hand: at level 100 and 200 % about (400, 300) each quadrant takes its
// picture from halfway to the centre; at the default level 20 a flat screen only loses a little,
// (51 * 200 + 204 * 200) / 256 = 199.
TEST_F(EffectsTest, MagnifyHandPinned) {
  auto coord = [](int x, int y) { return static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 12; };
  ASSERT_TRUE(Start(15, 74, {10, 400, 300, 200, 200, 100}));
  FillScreen(coord);
  fx->Effect(74)->DrawOver(L(15), 15);
  EXPECT_EQ(Px(0, 0), coord(200, 150));      // the top left corner takes (400 - 400/2, 300 - 300/2)
  EXPECT_EQ(Px(10, 20), coord(205, 160));    // half a pixel a column, half a row a row
  EXPECT_EQ(Px(789, 579), coord(595, 440));  // from (600, 450) towards the centre
  ASSERT_TRUE(Start(15, 74, {10}));
  FillScreen([](int, int) { return 0x00C8C8C8u; });
  fx->Effect(74)->DrawOver(L(15), 15);
  EXPECT_TRUE(ScreenIs([](int, int) { return 0x00C7C7C7u; }));
}
