// Picture-to-picture transitions: the transition layer and its wipes, the rule transition, the
// masked cross-fade between two layers, and the overlap screen's transitions.
#include <functional>

#include "effects/kinds/CMaskCrossFadeEffect.h"
#include "effects/kinds/CTransitionEffect.h"
#include "tests/effects/EffectsFixture.h"

namespace {
std::uint32_t From(int x, int y) { return ((x / 10 + y / 10) & 1) ? 0x00FF0000u : 0x00800000u; }
std::uint32_t To(int x, int y) { return ((x / 20) & 1) ? 0x000000FFu : 0x0000FF00u + ((y / 100) & 0xF); }
std::uint32_t Mix(std::uint32_t f, std::uint32_t t, int wf, int wt) {
  std::uint32_t r = 0;
  for (int k = 0; k < 32; k += 8) r |= ((((f >> k) & 0xFF) * wf + ((t >> k) & 0xFF) * wt) / 256) << k;
  return r;
}
}  // namespace

class TransitionTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    WritePicture("from", 800, 600, From);
    WritePicture("to", 800, 600, To);
    Show(4, "from");
    Show(5, "to");
    fx->SetLayerKind(5, 66);
  }
};

TEST_F(TransitionTest, CrossFadeStepsToTheTargetAndHandsTheSceneOver) {
  ASSERT_TRUE(Start(4, 59, {0, 5}));  // defaults: 20 ticks, steps 0..19 of 19
  for (int s = 0; s < 20; ++s) {
    Draw();
    const int level = s * 100 / 19;
    const int wf = (100 - level) * 256 / 100, wt = level * 256 / 100;
    ASSERT_TRUE(ScreenIs([&](int x, int y) { return Mix(From(x, y), To(x, y), wf, wt); })) << s;
    fx->AdvanceEffects(1);
  }
  EXPECT_EQ(L(4)[EffectLayer::kKind], 66);
  EXPECT_EQ(L(5)[EffectLayer::kKind], 0);
  Draw();
  for (int x : {1, 25, 799}) EXPECT_EQ(Px(x, 300), To(x, 300)) << x;
}

// The cross-fade on a few pixels worked out by hand; the first step is the source, the last the
// target.
TEST_F(TransitionTest, CrossFadeHandPinned) {
  ASSERT_TRUE(Start(4, 59, {0, 5}));  // steps 0..19 of 19
  Draw();
  EXPECT_TRUE(ScreenIs(From));
  L(4)[EffectLayer::kCounter] = 10;  // level 1000/19 = 52: weights 48*256/100 = 122 and 52*256/100 = 133
  Draw();
  EXPECT_EQ(Px(0, 0), 0x003D8400u);   // (0x80, 0) to (0, 0xFF): 128*122/256 = 61, 255*133/256 = 132
  EXPECT_EQ(Px(25, 0), 0x003D0084u);  // (0x80, 0, 0) to (0, 0, 0xFF)
  L(4)[EffectLayer::kCounter] = 19;
  Draw();
  EXPECT_TRUE(ScreenIs(To));
  // The overlap at 10 of 20: level 50, weights 128 and 128: 128*128/256 = 64, 255*128/256 = 127.
  FillScreen([](int, int) { return 0x00777777u; });
  fx->DrawOverlap(0, fx->GetPicture(4), fx->GetPicture(5), 10, 20);
  EXPECT_EQ(Px(3, 3), 0x00407F00u);
}

// Descending parts of a curve round to the nearest percent: curve 3 over 101 ticks (n = 100, so the
// step is the percent), split 10, from 0 to 100 and back.
TEST_F(TransitionTest, CurveStepsHandPinned) {
  ASSERT_TRUE(Start(4, 59, {0, 5, 101, 3, 10, 100, 0}));
  const struct {
    int counter, step;
  } cases[] = {
      {5, 50},    // 500/10 = 50
      {10, 100},  // from the split on: 100 + (-100)(s - 10)/90
      {20, 89},   // -1000/90 = -11.1 rounds to -11
      {55, 50},   // -4500/90 = -50
      {64, 40},   // -5400/90 = -60
      {65, 39},   // -5500/90 = -61.1 rounds to -61
      {100, 0},
  };
  for (const auto& c : cases) {
    L(4)[EffectLayer::kCounter] = c.counter;
    int s, n;
    CTransitionEffect::Step(L(4), s, n);
    EXPECT_EQ(n, 100);
    EXPECT_EQ(s, c.step) << c.counter;
  }
}

TEST_F(TransitionTest, CurvesChangeTheStepAndTheEnding) {
  ASSERT_TRUE(Start(4, 59, {0, 5, 41, 4, 10, 100, 0}));
  struct Case {
    int counter, step;
  } cases[] = {{0, 0}, {5, 20}, {9, 36}, {10, 40}, {29, 40}, {35, 20}, {40, 0}};
  for (const Case& c : cases) {
    L(4)[EffectLayer::kCounter] = c.counter;
    int s, n;
    CTransitionEffect::Step(L(4), s, n);
    EXPECT_EQ(n, 40);
    EXPECT_EQ(s, c.step) << c.counter;
  }
  fx->AdvanceEffects(1);  // counter 40 -> 41: the end; final percent is the start (0)
  EXPECT_EQ(L(4)[EffectLayer::kKind], 0);
  EXPECT_EQ(L(5)[EffectLayer::kKind], 66);
  // Keep: nothing changes at the end.
  ASSERT_TRUE(Start(4, 59, {0, 5, 2, 0, 0, 100, 0, 0, 1}));
  fx->AdvanceEffects(2);
  EXPECT_EQ(L(4)[EffectLayer::kKind], 59);
}

TEST_F(TransitionTest, CrossFadeFromTheScreenBlendsWhatTheLayersBelowDrew) {
  fx->ResetLayer(4);
  WritePicture("grey", 800, 600, [](int, int) { return 0x00404040u; });
  Show(0, "grey");
  ASSERT_TRUE(Start(9, 59, {0, 5, 3, 0, 0, 100, 0, 1}));
  L(9)[EffectLayer::kCounter] = 1;  // step 1 of 2: level 50
  Draw();
  EXPECT_TRUE(ScreenIs([](int x, int y) { return Mix(0x00404040u, To(x, y), 128, 128); }));
}

TEST_F(TransitionTest, WipesDrawTheirShapes) {
  auto run = [&](int wipe, int s, int n) {
    FillScreen([](int, int) { return 0x00777777u; });
    fx->DrawOverlap(wipe, fx->GetPicture(4), fx->GetPicture(5), s, n);
  };
  run(1, 0, 20);
  EXPECT_EQ(Px(0, 5), To(0, 5));  // one column of target per half block
  EXPECT_EQ(Px(1, 5), From(1, 5));
  EXPECT_EQ(Px(16, 5), To(16, 5));
  EXPECT_EQ(Px(40, 5), From(40, 5));
  run(1, 10, 20);  // a = 10*41/20 = 20: blocks 0..4 the target, 5..20 partial (k2 = 15 - k), 21..24 the source
  EXPECT_EQ(Px(159, 5), To(159, 5));
  EXPECT_EQ(Px(174, 5), To(174, 5));
  EXPECT_EQ(Px(175, 5), From(175, 5));
  EXPECT_EQ(Px(19 * 32, 5), To(19 * 32, 5));  // k2 = 1
  EXPECT_EQ(Px(19 * 32 + 1, 5), From(19 * 32 + 1, 5));
  EXPECT_EQ(Px(20 * 32, 5), From(20 * 32, 5));  // k2 = 0
  EXPECT_EQ(Px(799, 5), From(799, 5));
  run(2, 17, 20);  // a = 17*34/20 = 28: 13 blocks of rows, then 15, 14, ... 10 rows in each half of the next 6
  EXPECT_EQ(Px(5, 13 * 32 - 1), To(5, 13 * 32 - 1));
  EXPECT_EQ(Px(5, 13 * 32 + 14), To(5, 13 * 32 + 14));
  EXPECT_EQ(Px(5, 13 * 32 + 15), From(5, 13 * 32 + 15));
  EXPECT_EQ(Px(5, 18 * 32 + 9), To(5, 18 * 32 + 9));
  EXPECT_EQ(Px(5, 18 * 32 + 10), From(5, 18 * 32 + 10));
  EXPECT_EQ(Px(5, 599), To(5, 599));  // the last block is cut at the bottom: 8 rows of its second half
  run(3, 10, 20);  // interlace half way: r = 150
  EXPECT_EQ(Px(5, 0), From(5, 0));      // pair 300 from the top: upper row still the source
  EXPECT_EQ(Px(5, 598), To(5, 598));    // pair 1: upper row filled from the bottom
  EXPECT_EQ(Px(5, 1), To(5, 1));        // lower rows fill from the top
  EXPECT_EQ(Px(5, 599), From(5, 599));
  run(4, 10, 20);  // slide-in: e = 700 - y
  EXPECT_EQ(Px(699, 0), From(699, 0));
  EXPECT_EQ(Px(700, 0), To(0, 0));
  EXPECT_EQ(Px(0, 0), From(0, 0));
  run(5, 10, 20);  // push: the source leaves to the left
  EXPECT_EQ(Px(0, 0), From(100, 0));
  EXPECT_EQ(Px(700, 0), To(0, 0));
  run(6, 10, 20);  // iris open, radius 250 of the 500 that reach the corners
  EXPECT_EQ(Px(150, 300), To(150, 300));
  EXPECT_EQ(Px(149, 300), From(149, 300));
  EXPECT_EQ(Px(649, 300), To(649, 300));
  EXPECT_EQ(Px(650, 300), From(650, 300));
  EXPECT_EQ(Px(400, 51), To(400, 51));    // d = -249: half-width T(sqrt(499) + 0.5) = 22
  EXPECT_EQ(Px(421, 51), To(421, 51));
  EXPECT_EQ(Px(422, 51), From(422, 51));
  EXPECT_EQ(Px(400, 50), From(400, 50));  // d = -250: the radicand is 0
  run(7, 10, 20);  // iris close: inside the source
  EXPECT_EQ(Px(400, 300), From(400, 300));
  EXPECT_EQ(Px(0, 0), To(0, 0));
  run(9, 5, 20);  // clock at a quarter: the top right quarter
  EXPECT_EQ(Px(700, 10), To(700, 10));
  EXPECT_EQ(Px(100, 10), From(100, 10));
  EXPECT_EQ(Px(700, 590), From(700, 590));
  run(9, 10, 20);  // half: the right half
  EXPECT_EQ(Px(700, 590), To(700, 590));
  EXPECT_EQ(Px(100, 590), From(100, 590));
  for (int s : {0, 20}) {
    run(9, s, 20);
    EXPECT_TRUE(ScreenIs(s ? To : From)) << s;
  }
  run(0, 10, 20);  // cross-fade at level 50: weights 128 and 128
  EXPECT_EQ(Px(3, 3), Mix(From(3, 3), To(3, 3), 128, 128));
}

// Every wipe covers the whole screen: at the first step the new picture shows only where the
// wipe's shape begins (one column or row per half block of the curtains), at the last step it
// is everywhere. The screen is painted grey first, so a pixel that no wipe touches shows.
TEST_F(TransitionTest, EveryWipeStartsOnTheOldPictureAndEndsOnTheNewOne) {
  auto none = [](int, int) { return false; };
  const struct {
    int wipe;
    std::function<bool(int, int)> newAtFirst;
  } cases[] = {
      {0, none},
      {1, [](int x, int) { return x == 0 || x == 16; }},
      {2, [](int, int y) { return y == 0 || y == 16; }},
      {3, none},  {4, none},  {5, none},  {6, none},  {7, none}, {8, none},
      {9, none},  {10, none}, {11, none}, {12, none}, {13, none},
  };
  for (const auto& c : cases) {
    for (int n : {1, 20, 37}) {
      SCOPED_TRACE(::testing::Message() << "wipe " << c.wipe << " over " << n);
      FillScreen([](int, int) { return 0x00777777u; });
      fx->DrawOverlap(c.wipe, fx->GetPicture(4), fx->GetPicture(5), 0, n);
      EXPECT_TRUE(ScreenIs([&](int x, int y) { return c.newAtFirst(x, y) ? To(x, y) : From(x, y); }));
      FillScreen([](int, int) { return 0x00777777u; });
      fx->DrawOverlap(c.wipe, fx->GetPicture(4), fx->GetPicture(5), n, n);
      EXPECT_TRUE(ScreenIs(To));
    }
  }
  // The same through the transition layer: its first and its last frame.
  for (int wipe : {1, 2, 6, 7}) {
    SCOPED_TRACE(wipe);
    ASSERT_TRUE(Start(4, 59, {wipe, 5}));
    L(4)[EffectLayer::kCounter] = 19;
    FillScreen([](int, int) { return 0x00777777u; });
    Draw();
    EXPECT_TRUE(ScreenIs(To));
  }
}

// A curve outside 0..4 stands at 100 percent: the step is the last one from the start, and the
// count ends on the target.
TEST_F(TransitionTest, CurvesOutsideTheTableShowTheTarget) {
  for (int curve : {5, -1, 99}) {
    SCOPED_TRACE(curve);
    ASSERT_TRUE(Start(4, 59, {6, 5, 21, curve, 5, 100, 0}));
    for (int counter : {0, 7, 20}) {
      L(4)[EffectLayer::kCounter] = counter;
      int s, n;
      CTransitionEffect::Step(L(4), s, n);
      EXPECT_EQ(n, 20);
      EXPECT_EQ(s, 20) << counter;
    }
    L(4)[EffectLayer::kCounter] = 0;
    Draw();
    EXPECT_TRUE(ScreenIs(To));
    fx->AdvanceEffects(21);
    EXPECT_EQ(L(4)[EffectLayer::kKind], 66);
    EXPECT_EQ(L(5)[EffectLayer::kKind], 0);
    fx->SetLayerKind(5, 66);
  }
}

TEST_F(TransitionTest, OverlapNeedsScreenSizedPictures) {
  CPicture small(320, 240);
  FillScreen([](int, int) { return 0x00777777u; });
  fx->DrawOverlap(0, &small, fx->GetPicture(5), 5, 10);
  fx->DrawOverlap(14, fx->GetPicture(4), fx->GetPicture(5), 5, 10);  // no wipe 14
  fx->DrawOverlap(300, fx->GetPicture(4), fx->GetPicture(5), 5, 10);
  EXPECT_TRUE(ScreenIs([](int, int) { return 0x00777777u; }));
  fx->DrawOverlap(0, fx->GetPicture(4), fx->GetPicture(5), 99, 0);  // time 0 counts as 1, step clamped
  EXPECT_TRUE(ScreenIs(To));
}

TEST_F(TransitionTest, RuleTransitionFollowsTheRulePicture) {
  WritePicture("rule", 800, 600, [](int x, int) { return static_cast<std::uint32_t>(x * 255 / 799) * 0x010101u; });
  ASSERT_TRUE(fx->GetPicture(7)->Load("rule"));
  ASSERT_FALSE(Start(4, 60, {5, 7}));  // needs three operands
  ASSERT_TRUE(Start(4, 60, {5, 7, 11, 0, 0, 1}));
  std::vector<std::uint32_t> rule(fx->GetPicture(7)->Pixels(), fx->GetPicture(7)->Pixels() + 800 * 600);
  for (int s : {0, 4, 10}) {
    L(4)[EffectLayer::kCounter] = s;
    Draw();
    const int t = std::min(512, 512 * s / 10) - 256;
    ASSERT_TRUE(ScreenIs([&](int x, int y) {
      std::uint32_t r = 0, a = From(x, y), b = To(x, y), u = rule[y * 800 + x];
      for (int k = 0; k < 32; k += 8) {
        const int kk = std::clamp(static_cast<int>((u >> k) & 0xFF) + t, 0, 256);
        r |= (((256 - kk) * ((a >> k) & 0xFF) + kk * ((b >> k) & 0xFF)) >> 8) << k;
      }
      return r;
    })) << s;
  }
  Draw();
  EXPECT_TRUE(ScreenIs(To));  // the last step shows the target exactly
  fx->AdvanceEffects(20);
  EXPECT_EQ(L(4)[EffectLayer::kKind], 66);
  EXPECT_EQ(L(5)[EffectLayer::kKind], 0);
}

// The rule transition on a few pixels worked out by hand: softness 1, step 4 of 10, so
// t = 512*4/10 - 256 = -52 and each byte takes k = clamp(rule + t) of the target.
TEST_F(TransitionTest, RuleTransitionHandPinned) {
  WritePicture("rule", 800, 600, [](int x, int) { return static_cast<std::uint32_t>(x * 255 / 799) * 0x010101u; });
  ASSERT_TRUE(fx->GetPicture(7)->Load("rule"));
  ASSERT_TRUE(Start(4, 60, {5, 7, 11, 0, 0, 1}));
  L(4)[EffectLayer::kCounter] = 0;
  Draw();
  EXPECT_TRUE(ScreenIs(From));  // t = -256: every k is 0
  L(4)[EffectLayer::kCounter] = 4;
  Draw();
  EXPECT_EQ(Px(0, 0), 0x00800000u);    // rule 0: k = 0, the source
  EXPECT_EQ(Px(400, 0), 0x005A4A00u);  // rule 127: k = 75; (0x80, 0) to (0, 0xFF): 181*128/256 = 90, 75*255/256 = 74
  EXPECT_EQ(Px(799, 0), 0x003400CAu);  // rule 255: k = 203; (0xFF, 0) to (0, 0xFF): 53*255/256 = 52, 203*255/256 = 202
}

TEST_F(EffectsTest, MaskedCrossFadeBlendsTwoMaskedPicturesAndSwapsThem) {
  WritePicture("a", 100, 100, [](int, int) { return 0x00FF0000u; }, [](int x, int) { return x < 50 ? 255 : 100; });
  WritePicture("b", 100, 100, [](int, int) { return 0x000000FFu; }, [](int, int y) { return y < 50 ? 255 : 0; });
  Show(6, "a");
  Show(7, "b");
  ASSERT_FALSE(Start(6, 40, {10}));
  ASSERT_TRUE(Start(6, 40, {10, 7}));
  L(6)[EffectLayer::kCounter] = 4;
  fx->SetLayerKind(7, 66);
  FillScreen([](int, int) { return 0x00202020u; });
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  fx->DrawEffects(0);  // cleared to black, then blended
  int a, b;
  CMaskCrossFadeEffect::Weights(L(6), a, b);
  EXPECT_EQ(a, 154);  // r = 60: e = 60, f = 40
  EXPECT_EQ(b, 102);
  const long long u = 64LL * a, v = 64LL * b;
  EXPECT_EQ(Px(10, 10), static_cast<std::uint32_t>((255 * u / 16384) << 16 | (255 * v / 16384)));
  const long long u2 = 100LL * a / 4;
  EXPECT_EQ(Px(80, 80), static_cast<std::uint32_t>((255 * u2 / 16384) << 16));
  // By hand: u = 64*154 = 9856 and v = 64*102 = 6528 make 16384, so nothing of the screen is kept:
  // 255*9856/16384 = 153, 255*6528/16384 = 101. Below the other picture's mask, u = 100*154/4 = 3850
  // over black: 255*3850/16384 = 59.
  EXPECT_EQ(Px(10, 10), 0x00990065u);
  EXPECT_EQ(Px(80, 80), 0x003B0000u);
  CPicture* first = fx->GetPicture(6);
  fx->AdvanceEffects(6);
  EXPECT_EQ(fx->GetPicture(7), first);  // the pictures changed places
  EXPECT_EQ(L(6)[EffectLayer::kKind], 0);
  EXPECT_EQ(L(7)[EffectLayer::kKind], 66);
  // Ending below 100 leaves kind 8 at that level, with no curve left over.
  ASSERT_TRUE(Start(6, 40, {2, 7, 100, 50}));
  fx->AdvanceEffects(2);
  EXPECT_EQ(L(6)[EffectLayer::kKind], 8);
  EXPECT_EQ(L(6).P(0), 50);
  EXPECT_EQ(L(6).P(1), 50);
  EXPECT_EQ(L(6).P(3), 0);
}
