// Plain and hidden layers, opacity fades and fades to and from a colour.
#include "tests/effects/EffectsFixture.h"

namespace {
// A 64x64 picture whose top-left pixel (the transparent key) differs from the rest.
std::uint32_t Sprite(int x, int y) { return (x == 0 && y == 0) ? 0x00010203u : 0x00FF8040u; }
std::uint32_t Faded(std::uint32_t s, std::uint32_t d, int level) {
  const int t = level * 256 / 100;
  std::uint32_t r = 0;
  for (int k = 0; k < 32; k += 8) r |= ((((s >> k) & 0xFF) * t + ((d >> k) & 0xFF) * (256 - t)) / 256) << k;
  return r;
}
std::uint32_t Adjusted(std::uint32_t d, int keep, int add, std::uint32_t c) {
  const long long ka = keep * 32767 / 100, kb = add * 32767 / 100;
  std::uint32_t r = 0;
  for (int k = 0; k < 32; k += 8) {
    const long long v = 2 * ((d >> k) & 0xFF) * ka / 65536 + 2 * ((c >> k) & 0xFF) * kb / 65536;
    r |= static_cast<std::uint32_t>(v > 255 ? 255 : v) << k;
  }
  return r;
}
}  // namespace

TEST_F(EffectsTest, PlainAndHiddenKindsKeepTheirCountsAndDrawChoice) {
  WritePicture("sp", 64, 64, Sprite);
  struct Case {
    int kind, limit;
    bool drawn;
  } cases[] = {{0, 99999, true}, {55, 9999, true}, {66, 20, false}, {52, 20, true}};
  for (const Case& c : cases) {
    fx->ResetLayers(false);
    Show(5, "sp");
    ASSERT_TRUE(Start(5, c.kind, {}));
    EXPECT_EQ(L(5).Limit(), c.limit) << c.kind;
    Draw();
    EXPECT_EQ(Px(10, 10), c.drawn ? 0x00FF8040u : 0u) << c.kind;
  }
}

TEST_F(EffectsTest, TimedPlainPictureTakesItsEndRectangles) {
  WritePicture("sp", 64, 64, Sprite);
  Show(5, "sp");
  fx->SetLayerRect(5, CEffectManager::kRectSource2, 8, 8, 32, 32);
  const std::int32_t rect[8] = {0, 0, 64, 64, 100, 100, 64, 64};
  fx->LayerRectCommand(5, rect);
  ASSERT_TRUE(Start(5, 52, {3}));
  for (int i = 0; i < 3; ++i) fx->AdvanceEffects(1);
  EXPECT_EQ(L(5)[EffectLayer::kSource], 8);
  EXPECT_EQ(L(5)[EffectLayer::kDest], 100);
}

TEST_F(EffectsTest, VisibilityWindowShowsThePictureInsideItsTicks) {
  WritePicture("sp", 64, 64, Sprite);
  Show(5, "sp");
  ASSERT_TRUE(Start(5, 75, {10, 3, 2}));
  std::vector<bool> shown;
  for (int frame = 0; frame < 7; ++frame) {
    Frame();
    shown.push_back(Px(10, 10) == 0x00FF8040u);
  }
  // Drawn before the first tick (frame 0 ticks before drawing), then on counters 3 and 4.
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, true, false, false}));
}

TEST_F(EffectsTest, OpacityFadeRunsItsLevelAndHandsTheLayerOn) {
  WritePicture("sp", 64, 64, Sprite);
  Show(5, "sp");
  ASSERT_TRUE(Start(5, 8, {0}));
  Frame();
  EXPECT_EQ(L(5)[EffectLayer::kActive], 0);  // level 0: switched off at once
  Show(5, "sp");
  ASSERT_TRUE(Start(5, 9, {20, 100, 0}));  // fade in from 0
  for (int s = 0; s < 20; ++s) {
    Draw();
    const int level = (s * 100 + 10) / 20;
    ASSERT_EQ(Px(10, 10), Faded(0x00FF8040u, 0, level)) << s;
    ASSERT_EQ(Px(0, 0), 0u);  // the key stays transparent
    fx->AdvanceEffects(1);
  }
  EXPECT_EQ(L(5)[EffectLayer::kKind], 0);
  // A fade to 40 stays at 40; the next fade starts from there.
  ASSERT_TRUE(Start(5, 9, {4, 40}));
  for (int i = 0; i < 4; ++i) fx->AdvanceEffects(1);
  EXPECT_EQ(L(5)[EffectLayer::kKind], 9);
  Draw();
  EXPECT_EQ(Px(10, 10), Faded(0x00FF8040u, 0, 40));
  ASSERT_TRUE(Start(5, 9, {4, 0}));
  EXPECT_EQ(L(5).P(0), 40);
  for (int i = 0; i < 4; ++i) fx->AdvanceEffects(1);
  EXPECT_EQ(L(5)[EffectLayer::kActive], 0);
}

// Kind 9's linear ramp rounds each step to the nearest level (halves up); the sprite's 0xFF8040
// over black shows the level through t = level*256/100.
TEST_F(EffectsTest, OpacityFadeHandPinned) {
  WritePicture("sp", 64, 64, Sprite);
  Show(5, "sp");
  const struct {
    std::vector<std::int32_t> ops;
    int counter;
    std::uint32_t want;
  } cases[] = {
      {{30, 0, 100}, 1, 0x00F77C3Eu},  // 100 - 100/30 = 100 - 3.3 -> 97, t = 248: 247, 124, 62
      {{40, 0, 100}, 1, 0x00F97D3Eu},  // 100 - 2.5 -> 98 (half up), t = 250: 249, 125, 62
      {{40, 100, 0}, 1, 0x00060301u},  // 2.5 -> 3, t = 7: 6, 3, 1
      {{30, 100, 0}, 2, 0x00100804u},  // 6.7 -> 7, t = 17: 16.9, 8.5, 4.25
      {{30, 100, 0}, 0, 0u},           // level 0
      {{30, 0, 100}, 0, 0x00FF8040u},  // level 100
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(5, 9, c.ops));
    L(5)[EffectLayer::kCounter] = c.counter;
    Draw();
    EXPECT_EQ(Px(10, 10), c.want) << ::testing::PrintToString(c.ops) << " at " << c.counter;
  }
}

TEST_F(EffectsTest, OpacityCurvesFollowTheTransitionCurves) {
  WritePicture("sp", 64, 64, Sprite);
  Show(1, "sp");  // an opaque layer: drawn faded without a key
  // Curve 4, 41 ticks, split 10: up over 0..9, hold, down again; ends at its start level.
  ASSERT_TRUE(Start(1, 9, {41, 100, 0, 4, 10}));
  const int expect[][2] = {{0, 0}, {5, 50}, {10, 100}, {31, 100}, {36, 50}, {40, 10}};
  for (const auto& e : expect) {
    L(1)[EffectLayer::kCounter] = e[0];
    FillScreen([](int, int) { return 0u; });  // layer 1 fills the screen: no clear of its own
    Draw();
    EXPECT_EQ(Px(0, 0), Faded(0x00010203u, 0, e[1])) << e[0];
  }
  L(1)[EffectLayer::kCounter] = 40;
  fx->AdvanceEffects(1);
  EXPECT_EQ(L(1)[EffectLayer::kActive], 0);
}

TEST_F(EffectsTest, ColourFadesBlendTheWholeScreen) {
  WritePicture("bg", 800, 600, [](int x, int) { return x < 400 ? 0x00FFFFFFu : 0x00204080u; });
  Show(0, "bg");
  ASSERT_TRUE(Start(4, 10, {20, 255, 0}));  // fade in from magenta
  EXPECT_EQ(L(4).P(3), 0);
  L(4)[EffectLayer::kCounter] = 5;
  Draw();
  EXPECT_EQ(Px(10, 10), Adjusted(0x00FFFFFFu, 25, 75, 0x00FF0000u));
  EXPECT_EQ(Px(500, 10), Adjusted(0x00204080u, 25, 75, 0x00FF0000u));
  // By hand, keep 25 and add 75: ka = 8191, kb = 24575; 2*255*8191 >> 16 = 63 and 2*255*24575 >> 16
  // = 191, so white becomes (254, 63, 63); (0x20, 0x40, 0x80) keeps 7, 15, 31 and red adds 191.
  EXPECT_EQ(Px(10, 10), 0x00FE3F3Fu);
  EXPECT_EQ(Px(500, 10), 0x00C60F1Fu);
  L(4)[EffectLayer::kCounter] = 20;
  fx->AdvanceEffects(1);
  Frame();
  EXPECT_EQ(L(4)[EffectLayer::kActive], 0);  // no picture of its own: switched off
  ASSERT_TRUE(Start(4, 11, {10, 10, 20, 30}));
  L(4)[EffectLayer::kCounter] = 3;
  Draw();
  EXPECT_EQ(Px(500, 10), Adjusted(0x00204080u, 70, 30, 0x000A141Eu));
  // By hand, keep 70 and add 30: ka = 22936, kb = 9830; red 22 + 2, green 44 + 5, blue 89 + 8.
  EXPECT_EQ(Px(500, 10), 0x00183161u);
  L(4)[EffectLayer::kCounter] = 9;
  fx->AdvanceEffects(1);
  EXPECT_EQ(L(4)[EffectLayer::kKind], 54);
  Draw();
  EXPECT_TRUE(ScreenIs([](int, int) { return 0x000A141Eu; }));
}
