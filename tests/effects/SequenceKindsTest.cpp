// Picture sequences, movies, the captured screen and the backdrop that shows it.
#include "effects/kinds/CMovieEffect.h"
#include "effects/kinds/CSequenceEffect.h"
#include "tests/effects/EffectsFixture.h"

TEST_F(EffectsTest, SequenceCyclesItsSlots) {
  const std::uint32_t colours[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFF00u};
  for (int k = 0; k < 4; ++k) {
    WritePicture("f" + std::to_string(k), 32, 32, [&](int, int) { return colours[k]; });
    ASSERT_TRUE(fx->GetPicture(8 + k)->Load(("f" + std::to_string(k)).c_str()));
    fx->AttachPicture(8 + k, 8 + k);
    fx->SetLayerKind(8 + k, 66);
  }
  ASSERT_TRUE(Start(2, 19, {12, 4, 1, 1, 0, 100, 100, 8, 9, 10, 11}));
  for (int frame = 0; frame < 12; ++frame) {
    Frame();
    EXPECT_EQ(Px(5, 5), colours[frame % 4]) << frame;
  }
  // Without looping the last frame stays; a slot outside the table draws nothing.
  ASSERT_TRUE(Start(2, 19, {12, 2, 3, 0, 0, 100, 100, 8, 9}));
  L(2)[EffectLayer::kCounter] = 5;
  EXPECT_EQ(CSequenceEffect::Frame(L(2)), 1);
  L(2)[EffectLayer::kCounter] = 7;
  EXPECT_EQ(CSequenceEffect::Frame(L(2)), -1);
  ASSERT_TRUE(Start(2, 19, {12, 4, 1, 1, 0, 100, 100, 40}));
  Frame();
  // The counter period wraps the count on every update.
  ASSERT_TRUE(Start(2, 19, {100, 4, 1, 1, 0, 100, 100, 8, 9, 10, 11, 0, 0, 0, 0, 0, 3}));
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_LT(L(2).Counter(), 3);
}

TEST_F(EffectsTest, MovieReadsItsNumberedFrames) {
  char path[64];
  CMovieEffect::FramePath(12, 7, path, sizeof path);
  EXPECT_STREQ(path, "dwq\\an\\an012007.dwq");
  for (int f = 0; f < 2; ++f)
    WritePicture("an/an01200" + std::to_string(f), 800, 600,
                 [&](int x, int y) { return static_cast<std::uint32_t>(((x + y + f * 40) / 40) % 8) * 0x00201008u; });
  ASSERT_TRUE(Start(0, 79, {4, 12, 2}));  // two ticks per frame
  for (int tick = 0; tick < 4; ++tick) {
    FillScreen([](int, int) { return 0x00FFFFFFu; });
    Frame();
    const int f = tick / 2;
    if (f < 2) {
      ASSERT_TRUE(ScreenIs([&](int x, int y) { return static_cast<std::uint32_t>(((x + y + f * 40) / 40) % 8) * 0x00201008u; }))
          << tick;
    }
  }
  // A missing frame draws nothing (movie 13 has no files).
  ASSERT_TRUE(Start(0, 79, {4, 13}));
  FillScreen([](int, int) { return 0x00FFFFFFu; });
  Frame();
  EXPECT_EQ(Px(3, 3), 0x00FFFFFFu);
  // A truncated frame is not shown either.
  dir.Write("dwq/an/an014000.dwq", std::string(200, '\0'));
  ASSERT_TRUE(Start(0, 79, {4, 14}));
  Frame();
  EXPECT_EQ(Px(3, 3), 0x00FFFFFFu);
}

TEST_F(EffectsTest, CapturedScreenBacksTheSavedScreenKind) {
  ASSERT_FALSE(Start(3, 2, {}));  // no saved screen yet
  WritePicture("bg", 800, 600, [](int x, int) { return x < 400 ? 0x00336699u : 0x00996633u; });
  Show(0, "bg");
  ASSERT_TRUE(Start(14, 73, {5}));
  Draw();
  ASSERT_NE(fx->SavedScreen(), nullptr);
  EXPECT_EQ(fx->SavedScreen()->Pixels()[10], 0x00336699u);
  fx->ResetLayers(false);
  ASSERT_TRUE(Start(3, 2, {10, 1, 2, 3}));
  Draw();
  EXPECT_TRUE(ScreenIs([](int, int) { return 0x00010203u; }));  // no picture: the colour
  fx->AdvanceEffects(1);
  Draw();
  EXPECT_EQ(Px(10, 10), 0x00336699u);
  EXPECT_EQ(Px(500, 10), 0x00996633u);
}
