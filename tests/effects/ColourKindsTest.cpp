// Whole-screen colour and brightness kinds, solid colours and flashes.
#include <cmath>

#include "effects/kinds/CNegativeEffect.h"
#include "tests/effects/EffectsFixture.h"

namespace {
std::uint32_t Ramp(int x, int y) { return static_cast<std::uint32_t>((x * 7 + y) & 0xFF) * 0x010101u + ((x & 0xF) << 20); }
int B(std::uint32_t p, int k) { return static_cast<int>((p >> (8 * k)) & 0xFF); }
int Clamp(long long v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v); }
}  // namespace

TEST_F(EffectsTest, SolidColourKindsFillTheScreen) {
  struct Case {
    std::vector<std::int32_t> ops;
    std::uint32_t colour;
  } cases[] = {{{128}, 0x00808080u}, {{1, 2}, 0x00010202u}, {{1, 2, 3}, 0x00010203u}, {{}, 0u}};
  for (int kind : {54, 61, 62, 88, 94, 95})
    for (const Case& c : cases) {
      fx->ResetLayers(false);
      ASSERT_TRUE(Start(6, kind, c.ops));
      EXPECT_EQ(L(6).Limit(), 9999);
      Draw();
      ASSERT_TRUE(ScreenIs([&](int, int) { return c.colour; })) << kind;
    }
}

TEST_F(EffectsTest, FlashBlinksAndLeavesItsColour) {
  ASSERT_TRUE(Start(6, 17, {12, 2, 3, 10, 20, 30}));
  std::vector<int> lit;
  for (int frame = 0; frame < 12; ++frame) {
    FillScreen([](int, int) { return 0x00FFFFFFu; });
    CBackBuffer::RequestFullRedraw();
    fx->DrawEffects(0);
    if (Px(0, 0) == 0x000A141Eu) lit.push_back(frame);
    fx->AdvanceEffects(1);
  }
  EXPECT_EQ(lit, (std::vector<int>{0, 1, 5, 6, 10, 11}));
  EXPECT_EQ(L(6)[EffectLayer::kKind], 54);
  // Zero frames on and off would divide by zero: nothing flashes, nothing breaks.
  ASSERT_TRUE(Start(7, 17, {5, 0, 0}));
  Frame();
}

TEST_F(EffectsTest, ColourCastAddsRoundedOffsets) {
  for (int reverse : {0, 1}) {
    fx->ResetLayers(false);
    ASSERT_TRUE(Start(6, 20, {8, 64, -30, 255, reverse}));
    L(6)[EffectLayer::kCounter] = 3;
    FillScreen(Ramp);
    CBackBuffer::RequestFullRedraw();
    fx->DrawEffects(1);  // layer 6 is drawn in pass 0; pass 1 leaves it
    fx->DrawEffects(0);
    // Layer 6 drew over a black screen (no layer fills it).
    const int s = reverse ? 5 : 3;
    const int r = static_cast<int>(std::lround(64.0 * s / 8)), g = -static_cast<int>(std::floor(30.0 * s / 8 + 0.5));
    const int b = static_cast<int>(std::lround(255.0 * s / 8));
    EXPECT_EQ(Px(3, 3), static_cast<std::uint32_t>(Clamp(r) << 16 | Clamp(g) << 8 | Clamp(b))) << reverse;
  }
}

// Kind 20 over grey 128, offsets worked out by hand.
TEST_F(EffectsTest, ColourCastHandPinned) {
  const struct {
    std::vector<std::int32_t> ops;
    int counter;
    std::uint32_t want;
  } cases[] = {
      {{8, 64, -30, 255, 0}, 0, 0x00808080u},  // nothing at the start
      {{8, 64, -30, 255, 0}, 3, 0x009875E0u},  // +24, -11.25 -> -11, +95.6 -> +96
      {{8, 64, -30, 255, 1}, 3, 0x00A86DFFu},  // reversed, s = 5: +40, -18.75 -> -19, +159 (saturates)
      {{8, 64, -30, 255, 0}, 8, 0x00C062FFu},  // the whole offsets: 192, 98, 383 -> 255
      {{2, 3, 0, 1}, 1, 0x00828081u},          // halves are rounded, not cut: 1.5 -> 2, 0.5 -> 1
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(6, 20, c.ops));
    L(6)[EffectLayer::kCounter] = c.counter;
    FillScreen([](int, int) { return 0x00808080u; });
    fx->Effect(20)->DrawOver(L(6), 6);
    EXPECT_EQ(Px(3, 3), c.want) << ::testing::PrintToString(c.ops) << " at " << c.counter;
    EXPECT_EQ(Px(799, 599), c.want);
  }
}

TEST_F(EffectsTest, NegativeFollowsItsByteFormula) {
  for (int s : {0, 7, 20}) {
    std::uint8_t table[256];
    CNegativeEffect::Table(s, 20, table);
    for (int v = 0; v < 256; ++v) {
      const long long k = 254 - s * 508 / 20;
      const double exact = std::floor(4.0 * (v - 128) * 64 * k / 65536) + 128;
      ASSERT_EQ(table[v], Clamp(static_cast<long long>(exact))) << s << " " << v;
    }
  }
  // At the end of the count the screen is the negative.
  ASSERT_TRUE(Start(6, 31, {20}));
  L(6)[EffectLayer::kCounter] = 20;
  WritePicture("bg", 800, 600, [](int x, int) { return x < 400 ? 0x00102030u : 0x00F0E0D0u; });
  Show(0, "bg");
  Draw();
  EXPECT_EQ(B(Px(1, 1), 0), Clamp(static_cast<long long>(std::floor(4.0 * (0x30 - 128) * 64 * -254 / 65536)) + 128));
}

// Kind 31's byte table at a few values worked out by hand, and the shape it must have at every
// step: rising before the middle of the count, flat grey at the middle, falling after it.
TEST_F(EffectsTest, NegativeHandPinned) {
  const struct {
    int s, v, want;
  } cases[] = {
      {0, 0, 1},      // k = 254: floor(-32768*254/65536) = -127, + 128
      {0, 127, 127},  // floor(-65024/65536) = -1
      {0, 128, 128},
      {0, 129, 128},  // floor(65024/65536) = 0
      {0, 255, 254},  // floor(8258048/65536) = 126
      {20, 0, 255},   // k = -254: +127
      {20, 255, 1},   // floor(-126.01) = -127
      {7, 0, 89},     // k = 254 - 3556/20 = 77: floor(-38.5) = -39
      {7, 200, 149},  // 18432*77/65536 = 21.66
  };
  std::uint8_t table[256];
  for (const auto& c : cases) {
    CNegativeEffect::Table(c.s, 20, table);
    EXPECT_EQ(table[c.v], c.want) << "step " << c.s << " byte " << c.v;
  }
  for (int s = 0; s <= 20; ++s) {
    CNegativeEffect::Table(s, 20, table);
    for (int v = 1; v < 256; ++v) {
      if (s < 10) {
        ASSERT_GE(table[v], table[v - 1]) << s << " " << v;
      } else if (s == 10) {
        ASSERT_EQ(table[v], 128) << v;
      } else {
        ASSERT_LE(table[v], table[v - 1]) << s << " " << v;
      }
    }
  }
  // The negative at the end of the count over (0x10, 0x20, 0x30) and a top byte of 0: 128 + 111,
  // 128 + 95, 128 + 79 and 128 + 127.
  ASSERT_TRUE(Start(6, 31, {20}));
  L(6)[EffectLayer::kCounter] = 20;
  FillScreen([](int, int) { return 0x00102030u; });
  fx->Effect(31)->DrawOver(L(6), 6);
  EXPECT_EQ(Px(1, 1), 0xFFEFDFCFu);
}

TEST_F(EffectsTest, ReliefBlendsTowardsTheEmbossedScreen) {
  ASSERT_TRUE(Start(15, 33, {16, 0}));
  L(15)[EffectLayer::kCounter] = 4;
  FillScreen(Ramp);
  std::vector<std::uint32_t> before(CBackBuffer::Pixels(), CBackBuffer::Pixels() + 800 * 600);
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  const int e = 4 * 256 / 16;
  for (int y : {0, 300, 599})
    for (int x : {0, 1, 57, 798, 799})
      for (int k = 0; k < 4; ++k) {
        const int v = B(before[y * 800 + x], k), next = x < 799 ? B(before[y * 800 + x + 1], k) : v;
        const int emboss = static_cast<int>(std::floor((v - next) / 2.0)) + 128;
        ASSERT_EQ(B(Px(x, y), k), (v * (256 - e) + emboss * e) >> 8) << x << "," << y << " byte " << k;
      }
}

// Kind 33 over columns of grey 100 and 50 in turn (top byte 0), worked out by hand: the embossed
// byte is (v - next)/2 + 128, so 153 for 100 beside 50, 103 for 50 beside 100, 128 for the top byte.
TEST_F(EffectsTest, ReliefHandPinned) {
  const struct {
    std::vector<std::int32_t> ops;
    int counter;
    std::uint32_t even, odd;
  } cases[] = {
      {{16, 0}, 0, 0x00646464u, 0x00323232u},   // e = 0: the screen as it was
      {{16, 0}, 4, 0x20717171u, 0x203F3F3Fu},   // e = 64: (100*192 + 153*64)/256 = 113, (50*192 + 103*64)/256 = 63,
                                                // top (0*192 + 128*64)/256 = 32
      {{16, 0}, 16, 0x80999999u, 0x80676767u},  // e = 256: the embossed bytes themselves
      {{16, 1}, 4, 0x608B8B8Bu, 0x60595959u},   // reversed, e = 192: (100*64 + 153*192)/256 = 139,
                                                // (50*64 + 103*192)/256 = 89, top 96
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(15, 33, c.ops));
    L(15)[EffectLayer::kCounter] = c.counter;
    FillScreen([](int x, int) { return x % 2 ? 0x00323232u : 0x00646464u; });
    fx->Effect(33)->DrawOver(L(15), 15);
    for (int x : {0, 2, 400})
      for (int y : {0, 599}) {
        EXPECT_EQ(Px(x, y), c.even) << ::testing::PrintToString(c.ops) << " at " << c.counter << ": " << x << ", " << y;
        EXPECT_EQ(Px(x + 1, y), c.odd) << ::testing::PrintToString(c.ops) << " at " << c.counter << ": " << x + 1 << ", " << y;
      }
  }
  // A flat screen stays flat: every byte moves towards 128 alike, (200*192 + 128*64)/256 = 182.
  ASSERT_TRUE(Start(15, 33, {16, 0}));
  L(15)[EffectLayer::kCounter] = 4;
  FillScreen([](int, int) { return 0x00C8C8C8u; });
  fx->Effect(33)->DrawOver(L(15), 15);
  EXPECT_TRUE(ScreenIs([](int, int) { return 0x20B6B6B6u; }));
}

TEST_F(EffectsTest, GradientCastScalesItsRowOffsets) {
  ASSERT_TRUE(Start(15, 50, {10, 0, 0, 0, 200, 100, -100}));
  L(15)[EffectLayer::kCounter] = 5;
  FillScreen([](int, int) { return 0x00808080u; });
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  EXPECT_EQ(Px(9, 0), 0x00808080u);
  EXPECT_EQ(Px(9, 599), static_cast<std::uint32_t>(Clamp(128 + 100) << 16 | Clamp(128 + 50) << 8 | Clamp(128 - 50)));
  ASSERT_TRUE(Start(15, 50, {10, 0, 0, 0, 200, 100, -100, 0, 0, 0, 0, 0, 0, 1}));  // switched off
  FillScreen([](int, int) { return 0x00808080u; });
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  EXPECT_EQ(Px(9, 599), 0x00808080u);
}

TEST_F(EffectsTest, LetterboxAndIrisStayInsideTheScreen) {
  ASSERT_TRUE(Start(15, 68, {10, 100, 50, 1, 2, 3}));
  L(15)[EffectLayer::kCounter] = 5;
  FillScreen(Ramp);
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  EXPECT_EQ(Px(0, 49), 0x00010203u);
  EXPECT_NE(Px(0, 50), 0x00010203u);
  EXPECT_EQ(Px(0, 575), 0x00010203u);
  EXPECT_NE(Px(0, 574), 0x00010203u);

  ASSERT_TRUE(Start(15, 28, {10, 400, 300, 100, 100, 9, 9, 9}));
  FillScreen(Ramp);
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  EXPECT_EQ(Px(0, 0), 0x00090909u);
  EXPECT_EQ(Px(400, 300), Ramp(400, 300));
  EXPECT_EQ(Px(500, 300), Ramp(500, 300));
  EXPECT_EQ(Px(501, 300), 0x00090909u);
  EXPECT_EQ(Px(300, 300), Ramp(300, 300));
  EXPECT_EQ(Px(299, 300), 0x00090909u);
  // Ending small leaves a solid colour; ending large gives the picture back (or switches off).
  ASSERT_TRUE(Start(15, 28, {2, 400, 300, 100, 1, 5, 6, 7}));
  fx->AdvanceEffects(2);
  EXPECT_EQ(L(15)[EffectLayer::kKind], 54);
  EXPECT_EQ(L(15).P(2), 7);
  ASSERT_TRUE(Start(15, 28, {2}));
  fx->AdvanceEffects(2);
  EXPECT_EQ(L(15)[EffectLayer::kActive], 0);
}
