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
