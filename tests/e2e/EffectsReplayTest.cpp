#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoInput.h"
#include "tests/support/Replay.h"

namespace {

// The first day played to its end (the opening messages, the third answer of the first choice,
// which goes home, and the messages after it); the system script then loads the effects scene,
// whose twenty-frame pauses run on without the player. Snow with sparkles, the iris to the
// harbour and the spiral rule back to the garden are compared halfway through.
TEST(EffectsReplay, TheEffectsSceneFollowsTheFirstDay) {
  Replay replay;
  replay.Arg("--new-game").Arg("--trace");
  replay.Input(demo_input::FirstDayHome()).Frames(395).Shot(330, "snow").Shot(350, "iris").Shot(390, "rule");
  SReplayResult r = replay.Run();
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("] "), std::string::npos) << "no dialog: " << r.stderrText;
  const std::string& t = r.stdoutText;
  EXPECT_EQ(FrameOf(t, "sys load \"fx\""), 199) << t;
  // Every pause of the scene is twenty frames.
  EXPECT_EQ(FrameOf(t, "layer.effect layer 15 kind 10 (20)"), 199) << t;
  EXPECT_EQ(FrameOf(t, "layer.effect layer 13 kind 14 (2, 5)"), 199 + 6 * 20) << t;
  EXPECT_EQ(FrameOf(t, "layer.effect layer 0 kind 59 (6, 1, 20)"), 199 + 7 * 20) << t;
  EXPECT_EQ(FrameOf(t, "layer.effect layer 1 kind 60 (2, 3, 20, 0, 0, 2)"), 199 + 9 * 20) << t;
  EXPECT_TRUE(replay.MatchesGolden("snow", "fx_replay_snow"));
  EXPECT_TRUE(replay.MatchesGolden("iris", "fx_replay_iris"));
  EXPECT_TRUE(replay.MatchesGolden("rule", "fx_replay_rule"));
}

}  // namespace
