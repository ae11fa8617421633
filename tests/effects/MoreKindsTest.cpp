// Spotlights and rings, silhouettes, glass, rainbow, row fades, blur and directional smear; and
// every kind started with its defaults and with extreme operands staying inside the screen.
#include <algorithm>

#include "effects/CEffect.h"
#include "effects/kinds/CBlurEffect.h"
#include "effects/kinds/CDirectionalSmearEffect.h"
#include "effects/kinds/CRainbowEffect.h"
#include "effects/kinds/CRowFadeEffect.h"
#include "tests/effects/EffectsFixture.h"

namespace {
std::uint32_t Ramp(int x, int y) { return static_cast<std::uint32_t>((x * 3 + y * 5) & 0xFF) * 0x010101u; }
std::uint32_t Soft(int x, int y) { return static_cast<std::uint32_t>((x / 4 + y / 4) % 16) * 0x00100804u; }
}  // namespace

TEST_F(EffectsTest, EveryKindStaysInsideTheScreen) {
  WritePicture("bg", 800, 600, Soft);
  WritePicture("ch", 120, 200, Soft, [](int x, int y) { return static_cast<std::uint8_t>((x * 2 + y) & 0xFF); });
  const std::vector<std::vector<std::int32_t>> operands = {
      {}, std::vector<std::int32_t>(30, -1), std::vector<std::int32_t>(30, 100000), std::vector<std::int32_t>(30, -100000),
      {5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
  // The back buffer's two spare rows take vector reads past the last row, never writes.
  std::uint32_t* spare = CBackBuffer::Pixels() + 800 * 600;
  constexpr std::uint32_t kGuard = 0xA5C3E187u;
  // The pictures' pixels, in any slot order (kind 40 exchanges two slots).
  auto pictures = [&] {
    std::uint64_t sum = 0;
    for (int slot = 0; slot < 16; ++slot) {
      const CPicture* p = fx->GetPicture(slot);
      if (!p->IsLoaded() || !p->Pixels()) continue;
      std::uint64_t h = 1469598103934665603ull;
      for (int i = 0; i < p->Width() * p->Height(); ++i) h = (h ^ p->Pixels()[i]) * 1099511628211ull;
      sum += h;
    }
    return sum;
  };
  for (int kind = 0; kind < 256; ++kind) {
    if (!fx->Effect(kind)) continue;
    for (const auto& ops : operands) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " with " << ops.size() << " operands");
      fx->ResetLayers(false);
      Show(0, "bg");
      Show(1, "bg");
      Show(5, "ch");
      Show(6, "ch");
      fx->SetLayerKind(1, 66);
      const int layer = kind % 2 ? 5 : 15;
      if (layer == 15) Show(15, "ch");
      std::fill(spare, spare + 2 * 800, kGuard);
      const std::uint64_t before = pictures();
      const bool started = Start(layer, kind, ops);
      for (int frame = 0; frame < 2; ++frame) Frame();
      fx->FinishEffects();
      Draw();
      EXPECT_EQ(std::count(spare, spare + 2 * 800, kGuard), 2 * 800) << "written past the last row";
      EXPECT_EQ(pictures(), before) << "a picture was drawn into";
      // At its end a kind leaves the layer to a kind that exists, or switches it off.
      const EffectLayer& l = L(layer);
      if (started && l.Active()) {
        EXPECT_NE(fx->Effect(l[EffectLayer::kKind]), nullptr) << "left as kind " << l[EffectLayer::kKind];
      }
    }
  }
}

TEST_F(EffectsTest, SpotlightAndRingToneTheirEllipses) {
  FillScreen([](int, int) { return 0x00404040u; });
  ASSERT_TRUE(Start(15, 87, {10, 2, 2, 50, 30, 50, 30, 16, 0, -16, 16, 0, -16, 400, 300}));
  L(15)[EffectLayer::kCounter] = 1;  // before the delay
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  EXPECT_EQ(Px(400, 300), 0x00404040u);
  L(15)[EffectLayer::kCounter] = 3;
  fx->DrawEffects(1);
  EXPECT_EQ(Px(400, 300), 0x00504030u);
  EXPECT_EQ(Px(400, 331), 0x00404040u);
  FillScreen([](int, int) { return 0x00404040u; });
  ASSERT_TRUE(Start(15, 89, {10, 0, 0, 100, 100, 100, 100, 16, 16, 16, 16, 16, 16, 400, 300, 400, 300, 40, 40}));
  L(15)[EffectLayer::kCounter] = 5;
  fx->DrawEffects(1);
  EXPECT_EQ(Px(400, 300), 0x00404040u);  // inside the inner ellipse
  EXPECT_EQ(Px(470, 300), 0x00505050u);  // in the ring
}

TEST_F(EffectsTest, SilhouetteGlassRainbowAndRowFadeDrawInsideThePictureShape) {
  WritePicture("ch", 100, 100, [](int x, int) { return x < 50 ? 0x00FF0000u : 0x0000FF00u; },
               [](int x, int y) { return static_cast<std::uint8_t>(y < 50 && x > 0 ? 255 : 0); });
  Show(6, "ch");
  const std::int32_t rect[8] = {100, 100, 100, 100, 100, 100, 100, 100};
  fx->LayerRectCommand(6, rect);
  ASSERT_TRUE(Start(6, 90, {10, 1, 2, 3}));
  L(6)[EffectLayer::kCounter] = 1;
  Draw();
  EXPECT_EQ(Px(120, 120), 0x00010203u);
  EXPECT_EQ(Px(120, 170), 0u);
  L(6)[EffectLayer::kCounter] = 2;
  Draw();
  EXPECT_EQ(Px(120, 120), 0x00FF0000u);

  ASSERT_TRUE(Start(6, 72, {10, 7, 0, 7}));
  FillScreen(Ramp);
  CBackBuffer::RequestFullRedraw();
  fx->DrawEffects(1);
  fx->UpdateEffects();
  fx->DrawEffects(0);  // over a cleared screen the glass shifts black onto black
  FillScreen(Ramp);
  fx->Effect(72)->DrawOver(L(6), 6);
  EXPECT_EQ(Px(110, 110), Ramp(117, 110));
  EXPECT_EQ(Px(110, 160), Ramp(110, 160));

  ASSERT_TRUE(Start(6, 96, {10, 0, 0, 0, 0, 3}));
  fx->UpdateEffects();
  auto* rainbow = static_cast<CRainbowEffect*>(fx->Effect(96));
  EXPECT_EQ(rainbow->RowColour(3), 0xFF0000u);
  EXPECT_EQ(rainbow->RowColour(103), 0xFFFF00u);
  EXPECT_EQ(rainbow->RowColour(203), 0x00FF00u);
  FillScreen(Ramp);
  fx->Effect(96)->DrawOver(L(6), 6);
  EXPECT_EQ(Px(120, 120), rainbow->RowColour(120));
  EXPECT_EQ(Px(120, 170), Ramp(120, 170));

  ASSERT_TRUE(Start(6, 80, {10, 0, 100, 100, 100, 100, 0, 100, 100, 150, 150}));
  auto* rows = static_cast<CRowFadeEffect*>(fx->Effect(80));
  EXPECT_EQ(rows->RowLevel(0), 0);
  EXPECT_EQ(rows->RowLevel(50), 128);
  EXPECT_EQ(rows->RowLevel(120), 256);
  EXPECT_EQ(rows->RowLevel(599), 2);  // (100 - 449 * 100 / 450) * 256 / 100
  FillScreen([](int, int) { return 0u; });
  fx->Effect(80)->DrawOver(L(6), 6);
  EXPECT_EQ(Px(160, 120), 0x0000FF00u);  // key colour (its first pixel) skipped on the left
  EXPECT_EQ(Px(120, 120), 0u);
}

TEST_F(EffectsTest, BlurAveragesItsSlidingBox) {
  EXPECT_EQ(CBlurEffect::Curve(0, 0, 0, 5, 10, 0, 100), 50);
  EXPECT_EQ(CBlurEffect::Curve(1, 4, 0, 2, 10, 0, 100), 0);
  EXPECT_EQ(CBlurEffect::Curve(4, 3, 1, 2, 10, 0, 90), 40);
  EXPECT_EQ(CBlurEffect::Curve(0, 0, 2, 1, 4, 0, 100), 50);
  WritePicture("bg", 800, 600, Soft);
  Show(0, "bg");
  ASSERT_TRUE(Start(0, 77, {10, 8, 64, 0, 100}));
  EXPECT_EQ(L(0).P(2), 32);  // 8 x 64 is more than 256 pixels
  L(0)[EffectLayer::kCounter] = 5;
  int g, h;
  CBlurEffect::Box(L(0), g, h);
  EXPECT_EQ(g, 4);
  EXPECT_EQ(h, 16);
  Draw();
  const std::uint32_t q = 65536 / (g * h);
  for (int y : {0, 7, 300, 599})
    for (int x : {0, 1, 400, 799}) {
      const int left = std::clamp(x - g / 2, 0, 800 - g), top = std::clamp(y - h / 2, 0, 600 - h);
      std::uint32_t expect = 0;
      for (int k = 0; k < 32; k += 8) {
        std::uint32_t sum = 0;
        for (int r = top; r < top + h; ++r)
          for (int c = left; c < left + g; ++c) sum += (Soft(c, r) >> k) & 0xFF;
        expect |= (sum * q >> 16) << k;
      }
      ASSERT_EQ(Px(x, y), expect) << x << "," << y;
    }
}

// Kind 77 with a 3 x 4 box (q = 65536/12 = 5461), worked out by hand.
TEST_F(EffectsTest, BlurHandPinned) {
  // A flat picture comes out one lower: 200*12*5461/65536 = 199.99.
  WritePicture("flat", 800, 600, [](int, int) { return 0x00C8C8C8u; });
  Show(0, "flat");
  ASSERT_TRUE(Start(0, 77, {10, 3, 4, 100, 100}));
  Draw();
  EXPECT_TRUE(ScreenIs([](int, int) { return 0x00C7C7C7u; }));
  // Columns of grey 0, 10, 20, 30 in turn: the first and the last output columns take the boxes at
  // the picture's edges, columns 0..2 and 797..799.
  auto stripes = [](int x, int) { return static_cast<std::uint32_t>(10 * (x % 4)) * 0x010101u; };
  WritePicture("stripes", 800, 600, stripes);
  Show(0, "stripes");
  ASSERT_TRUE(Start(0, 77, {10, 3, 4, 100, 100}));
  Draw();
  EXPECT_EQ(Px(0, 0), 0x00090909u);      // 4*(0 + 10 + 20) = 120, 120*5461 >> 16 = 9
  EXPECT_EQ(Px(0, 599), 0x00090909u);
  EXPECT_EQ(Px(799, 0), 0x00131313u);    // 4*(10 + 20 + 30) = 240, 240*5461 >> 16 = 19
  EXPECT_EQ(Px(799, 599), 0x00131313u);
  // A box of 0 percent is 1 x 1: the picture as it is.
  ASSERT_TRUE(Start(0, 77, {10, 3, 4, 0, 0}));
  Draw();
  EXPECT_TRUE(ScreenIs(stripes));
}

TEST_F(EffectsTest, DirectionalSmearDisplacesAndAverages) {
  WritePicture("bg", 800, 600, Ramp);
  Show(0, "bg");
  ASSERT_TRUE(Start(0, 76, {10, 0, 0, 0, 32}));
  EXPECT_EQ(L(0).P(5), 36);
  Draw();  // counter 0: no window, the picture as it is
  EXPECT_TRUE(ScreenIs(Ramp));
  L(0)[EffectLayer::kCounter] = 5;  // 50 %: window 16 rows, displaced by 282 rows
  EXPECT_EQ(CDirectionalSmearEffect::Percent(L(0)), 50);
  Draw();
  const int A = 16, D = 50 * (600 - 36) / 100;
  const std::uint32_t q = 65536 / A;
  for (int k : {0, 1, 300, 599}) {
    const int start = k == 0 ? D : D + (k - 1) * ((600 - A) - D) / 600;
    std::uint32_t sum = 0;
    for (int r = start; r < start + A; ++r) sum += Ramp(10, r) & 0xFF;
    EXPECT_EQ(Px(10, k) & 0xFF, 2 * ((sum / 2) * q >> 16)) << k;
  }
  ASSERT_TRUE(Start(0, 76, {10, 2, 1, 2, 32}));  // across, reversed, square-root progress
  L(0)[EffectLayer::kCounter] = 9;
  EXPECT_EQ(CDirectionalSmearEffect::Percent(L(0)), 32);  // f = 10, rounded sqrt(1000)
  Draw();
  // Window 32*32/100 = 10 columns (q = 6553), displaced by 32*(800 - 36)/100 = 244: column k
  // averages the columns from 244 + (k - 1)*546/800 (244 for k = 0), along its own row.
  const int A2 = 10, D2 = 244;
  const std::uint32_t q2 = 65536 / A2;
  for (int y : {0, 100, 599})
    for (int k : {0, 1, 400, 799}) {
      const int start = k == 0 ? D2 : D2 + (k - 1) * ((800 - A2) - D2) / 800;
      std::uint32_t sum = 0;
      for (int c = start; c < start + A2; ++c) sum += Ramp(c, y) & 0xFF;
      EXPECT_EQ(Px(k, y), 2 * ((sum / 2) * q2 >> 16) * 0x010101u) << k << ", " << y;
    }
  EXPECT_EQ(Px(0, 0), 0x00E8E8E8u);    // columns 244..253: 220..247, S = 2335 -> 2*116 = 232
  EXPECT_EQ(Px(799, 0), 0x00484848u);  // columns 788..797: 60..87, S = 735 -> 2*36 = 72
  EXPECT_EQ(Px(400, 100), 0x000C0C0Cu);  // columns 516..525 on row 100: 0..27, S = 135 -> 2*6 = 12
}

// A window of one row or column is the picture itself (displaced), never a halved copy: a flat
// picture stays flat in every direction, forwards and reversed, at the progress that makes the
// window 1 (4..6 % of the default width 32).
TEST_F(EffectsTest, DirectionalSmearWindowOfOneIsThePicture) {
  constexpr std::uint32_t kFlat = 0x00C8A064u;
  WritePicture("flat", 800, 600, [](int, int) { return kFlat; });
  WritePicture("bg", 800, 600, Ramp);
  for (int direction = 0; direction < 4; ++direction)
    for (int reverse : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "direction " << direction << (reverse ? ", reversed" : ""));
      Show(0, "flat");
      ASSERT_TRUE(Start(0, 76, {100, direction, reverse}));
      for (int f : {4, 5, 6}) {
        L(0)[EffectLayer::kCounter] = reverse ? 100 - f : f;
        ASSERT_EQ(CDirectionalSmearEffect::Percent(L(0)), f);
        FillScreen([](int, int) { return 0u; });
        Draw();
        EXPECT_TRUE(ScreenIs([](int, int) { return kFlat; })) << f;
      }
    }
  // On the ramp at 5 %: down, displaced by 5*564/100 = 28 rows; row k shows picture row
  // 28 + (k - 1)*571/600.
  Show(0, "bg");
  ASSERT_TRUE(Start(0, 76, {100, 0}));
  L(0)[EffectLayer::kCounter] = 5;
  Draw();
  EXPECT_EQ(Px(10, 0), 0x00AAAAAAu);    // row 28: 30 + 140 = 170
  EXPECT_EQ(Px(10, 300), 0x00363636u);  // row 28 + 284 = 312: (30 + 1560) mod 256 = 54
  EXPECT_TRUE(ScreenIs([](int x, int k) { return Ramp(x, k == 0 ? 28 : 28 + (k - 1) * 571 / 600); }));
}

// Kind 76 at 50 % (window A = 16 rows, q = 4096) on a few pixels of the grey ramp (3x + 5y) mod 256
// worked out by hand: each is 2 * floor(floor(S/2) * 4096 / 65536) of its window's sum S.
TEST_F(EffectsTest, DirectionalSmearHandPinned) {
  WritePicture("bg", 800, 600, Ramp);
  Show(0, "bg");
  const struct {
    int direction, x, y;
    std::uint32_t want;
  } cases[] = {
      // Down: D = 50*(600 - 36)/100 = 282, windows start at 282 + (k - 1)*302/600.
      {0, 10, 0, 0x00C4C4C4u},    // rows 282..297 at x = 10: 160..235, S = 3160 -> 2*98 = 196
      {0, 10, 1, 0x00C4C4C4u},    // the same window
      {0, 10, 300, 0x00B2B2B2u},  // start 282 + 150 = 432: 142..217, S = 2872 -> 2*89 = 178
      {0, 10, 599, 0x00A0A0A0u},  // start 282 + 300 = 582: 124..199, S = 2584 -> 2*80 = 160
      // Up: windows start at 0 + (k - 1)*302/600.
      {1, 10, 0, 0x00424242u},    // rows 0..15: 30..105, S = 1080 -> 2*33 = 66
      {1, 10, 300, 0x00303030u},  // start 150: 12..87, S = 792 -> 2*24 = 48
      // Across: D = 50*(800 - 36)/100 = 382.
      {2, 0, 0, 0x00909090u},     // columns 382..397 at y = 0: 122..167, S = 2312 -> 2*72 = 144
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(0, 76, {10, c.direction, 0, 0, 32}));
    L(0)[EffectLayer::kCounter] = 5;
    Draw();
    EXPECT_EQ(Px(c.x, c.y), c.want) << "direction " << c.direction << ": " << c.x << ", " << c.y;
  }
}
