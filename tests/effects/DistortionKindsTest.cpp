// Shakes, wobbles, smears, tiles, mosaics and the falling jitter.
#include "effects/kinds/CShakeEffect.h"
#include "tests/effects/EffectsFixture.h"

namespace {
std::uint32_t Grid(int x, int y) { return static_cast<std::uint32_t>((x / 16) * 3 + (y / 16) * 5) & 0xFF; }
}  // namespace

// Each count moves layer 4 sideways by one of four offsets, and every pixel is checked against the
// picture column it came from; blocks 16 pixels wide make a wrong shift show.
TEST_F(EffectsTest, ShakeMovesTheScreenByItsFourOffsets) {
  WritePicture("bg", 800, 600, Grid);
  Show(0, "bg");
  ASSERT_TRUE(Start(4, 18, {8}));
  std::vector<int> offsets;
  for (int frame = 0; frame < 8; ++frame) {
    offsets.push_back(CShakeEffect::Offset(L(4)));
    Draw();
    const int d = offsets.back();
    EXPECT_EQ(Px(400, 300), Grid(400 - d, 300)) << frame;
    // A positive offset moves the screen right and uncovers column 0; a negative one uncovers
    // column 799.
    EXPECT_EQ(Px(d > 0 ? 0 : 799, 10), 0u);  // the uncovered strip is black
    fx->AdvanceEffects(1);
  }
  // The four offsets repeat from the fifth count on, and the shake ends with the eight-frame
  // count.
  EXPECT_EQ(offsets, (std::vector<int>{-16, 12, 16, -12, -16, 12, 16, -12}));
  EXPECT_EQ(L(4)[EffectLayer::kActive], 0);  // no picture of its own
  ASSERT_TRUE(Start(4, 18, {8, 1}));          // vertical
  L(4)[EffectLayer::kCounter] = 4;           // (8 - 4) mod 4 = 0: -16
  Draw();
  // An offset of -16 on the vertical axis moves the picture up, so row 300 shows picture row 316.
  EXPECT_EQ(Px(400, 300), Grid(400, 316));
}

TEST_F(EffectsTest, SmearCopiesOneRowDownwards) {
  WritePicture("bg", 800, 600, Grid);
  Show(0, "bg");
  ASSERT_TRUE(Start(4, 32, {10, 1}));
  L(4)[EffectLayer::kCounter] = 5;  // r = 5 * 479 / 10 = 239
  Draw();
  EXPECT_EQ(Px(100, 239), Grid(100, 239));
  // Every row below row 239 repeats it, while the rows above are left alone.
  EXPECT_EQ(Px(100, 599), Grid(100, 239));
  EXPECT_EQ(Px(100, 238), Grid(100, 238));
  fx->AdvanceEffects(5);
  EXPECT_EQ(L(4)[EffectLayer::kActive], 0);
}

TEST_F(EffectsTest, ScrollTileWrapsThePicture) {
  WritePicture("bg", 800, 600, Grid);
  Show(0, "bg");
  ASSERT_TRUE(Start(0, 39, {10, 32, 7}));
  L(0)[EffectLayer::kCounter] = 7;  // offset (3 * 32, 3 * 7) = (96, 21)
  Draw();
  // Adding 800 and 600 before the modulo keeps the source index non-negative as the picture wraps.
  EXPECT_TRUE(ScreenIs([](int x, int y) { return Grid((x - 96 + 800) % 800, (y - 21 + 600) % 600); }));
  fx->AdvanceEffects(3);
  // Three more counts reach the end of ten, and the layer's kind goes back to 0.
  EXPECT_EQ(L(0)[EffectLayer::kKind], 0);
}

TEST_F(EffectsTest, MosaicFillsEachBlockWithOneOfItsPixels) {
  WritePicture("bg", 800, 600, [](int x, int y) { return static_cast<std::uint32_t>(x * 3 + y * 5) & 0xFF; });
  Show(0, "bg");
  // The test reads the rectangle as starting at (5, 7) and reaching 100 on both axes, in blocks 10
  // wide and 20 high.
  ASSERT_TRUE(Start(4, 43, {100, 10, 20, 5, 7, 95, 93}));
  Draw();
  for (int by = 7; by < 100; by += 20)
    for (int bx = 5; bx < 100; bx += 10) {
      const std::uint32_t c = Px(bx, by);
      bool found = false;
      for (int y = by; y < std::min(by + 20, 100); ++y)
        for (int x = bx; x < std::min(bx + 10, 100); ++x) {
          ASSERT_EQ(Px(x, y), c);
          // Each pixel of the picture has a different value inside a block, so the block's colour
          // must come from one of its own pixels.
          found |= ((x * 3 + y * 5) & 0xFF) == c;
        }
      EXPECT_TRUE(found);
    }
  EXPECT_EQ(Px(4, 6), static_cast<std::uint32_t>(4 * 3 + 6 * 5));  // outside the rectangle
  ASSERT_TRUE(Start(4, 43, {100, 0, -5}));  // empty blocks count as one pixel
  Draw();
}

TEST_F(EffectsTest, WobbleAndJitterKeepToTheScreen) {
  WritePicture("bg", 800, 600, Grid);
  Show(0, "bg");
  ASSERT_TRUE(Start(4, 23, {10, 0, 0}));  // no amplitude: nothing moves
  Draw();
  EXPECT_TRUE(ScreenIs(Grid));
  ASSERT_TRUE(Start(4, 23, {10, 2000, 2000}));  // wider than the screen
  Draw();
  // The jitter moves layer 4's own picture, so the layers are cleared and the picture is shown on
  // that layer.
  fx->ResetLayers(false);
  Show(4, "bg");
  ASSERT_TRUE(Start(4, 48, {10}));
  L(4)[EffectLayer::kCounter] = 5;
  Draw();
  EXPECT_EQ(Px(400, 100), 0u);  // rows above the falling picture are cleared
  bool rowFromTop = false;
  // The row can arrive shifted by 8 or unshifted, so either match counts.
  for (int x = 300; x < 500; ++x) rowFromTop |= Px(x, 300) == Grid(x + 8, 0) || Px(x, 300) == Grid(x, 0);
  EXPECT_TRUE(rowFromTop);
  fx->AdvanceEffects(5);
  EXPECT_EQ(L(4)[EffectLayer::kActive], 0);
}
